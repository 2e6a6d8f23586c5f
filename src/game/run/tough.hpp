// The tough can: twelve taps within 60 frames break it; its bar shows the
// taps still needed and cracks spread over it as it weakens.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameChuck final : public Actor {
public:
    double current_canhealth = 12;  // taps still needed
    double max_canhealth = 12;

protected:
    void on_create() override;
    void on_press() override;
    void on_frame() override;
    void on_timer(int i) override;
};

// Draws the tough can's health bar and its cracks.
class GameChuckHealth final : public Actor {
protected:
    void on_create() override;
    void on_draw(Canvas& c) override;
};

// The crack frame of spr_chuckbreak for the taps still needed, -1 for none.
int crack_frame(double health);

}  // namespace vimbo::game::run
