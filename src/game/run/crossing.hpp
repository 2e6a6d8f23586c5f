// The crossing can shoots across the screen from one side to the other and
// must be tapped before it has left; one time in four it is a cat of the same
// motion instead, to be left alone until it has crossed.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameHorizontal final : public Actor {
protected:
    void on_create() override;
    void on_frame() override;
    void on_press() override;
};

class GameHorizoncat final : public Actor {
public:
    double pichi = 0;

protected:
    void on_create() override;
    void on_frame() override;
    void on_press() override;
};

}  // namespace vimbo::game::run
