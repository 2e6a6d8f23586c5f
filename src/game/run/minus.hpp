// The minus can: leave it alone; a tap costs a point, but the run goes on.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameCanMinus final : public Actor {
protected:
    void on_create() override;
    void on_press() override;
    void on_timer(int i) override;
};

}  // namespace vimbo::game::run
