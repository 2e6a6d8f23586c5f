// The UFO: it descends, hovers between two bars that fence it in, and dashes
// about twice with its shield down; eight hits then bring it down. If it is
// still flying when it rises away off the top, the run ends with a score of
// zero. The music fades out while it is here.
#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace vimbo::game::run {

class GameOvni final : public Actor {
public:
    double shield = 1;  // 1 while hits do not count
    double current_ovnihealth = 8;
    double max_ovnihealth = 8;

protected:
    void on_create() override;
    void on_press() override;
    void on_frame() override;
    void on_touch(Entity& other) override;
    void on_leave_field() override;
    void on_draw(Canvas& c) override;

private:
    std::int64_t last_bounce_ = -1;  // the frame of the last turn
};

// Draws the UFO's health bar.
class GameOvniHealth final : public Actor {
protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

// A bar across the whole field that turns the UFO back.
class GameOvniWall final : public Actor {
protected:
    void on_create() override;
};

// The UFO's flight: its moments, in frames from its creation.
Script ovni_script();

}  // namespace vimbo::game::run
