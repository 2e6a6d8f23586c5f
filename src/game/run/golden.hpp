// The golden can is worth three points if tapped in time and costs nothing
// if missed; its fake must be left alone: tapping it divides the score by 3.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameGolden final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
};

class GameGoldenfake final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_press() override;
};

// The mark a tapped fake leaves: it takes the score's two thirds and fades.
class GameGoldenfakeNo final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::run
