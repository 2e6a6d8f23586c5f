// The short hit effect where a challenge was solved.
#pragma once

#include "game/game.hpp"

namespace vimbo::game::run {

class GameHit final : public Actor {
protected:
    void on_create() override;
    void on_timer(int i) override;
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game::run
