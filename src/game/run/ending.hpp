// The end of a run: the statistics are counted and saved at once, the screen
// freezes 50 frames later and the game-over banner leads to the score screen.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameGameover final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

class GameOverBanner final : public Actor {
public:
    double click_on = 0;  // 1 once the banner is fully shown: a release leads on

protected:
    void on_create() override;
    void on_frame() override;
    void on_release() override;
};

}  // namespace vimbo::game::run
