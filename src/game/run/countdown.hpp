// The countdown can shows itself three times, each time at a new place and a
// little shorter, with a badge counting 3, 2, 1; between the showings it is
// invisible. It must be tapped while it shows.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameTimerCan final : public Actor {
public:
    double touch = 1;  // 1 while it shows and a press counts
    double count = 3;  // the number on the badge

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
};

// The badge over the can: frame 1, 2 or 3 shows the number 3, 2 or 1.
class GameTimer321 final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
};

}  // namespace vimbo::game::run
