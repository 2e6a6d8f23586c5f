// The shrinking can: every tap takes it down by 0.4 of its size and gives it
// five more frames; it is beaten once it has shrunk away.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameBigsmall final : public Actor {
public:
    double image_scale = 1;  // its starting size
    double bigsmall_ok = 0;  // 1 once it has shrunk away

protected:
    void on_create() override;
    void on_press() override;
    void on_frame() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::run
