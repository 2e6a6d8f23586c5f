// The can under the cat: a cat lies over a can; the player drags the cat
// sideways off the can and taps the can, all within 30 frames. One time in
// five the can holds eyes instead, which must be left alone.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameCanAwayCat final : public Actor {
public:
    double mouse_on = 0;  // 1 while the cat follows the touch

protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_frame() override;
    void on_press() override;
    void on_release() override;
};

class GameCanAway final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
};

// The can turned out to hold eyes: they are the challenge now; the cat goes
// and the gate opens again once they have gone.
class GameCatEyesAway final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
};

}  // namespace vimbo::game::run
