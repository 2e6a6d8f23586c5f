// The clue sheet of rm_clues: what every arcade challenge asks of the player.
#pragma once

#include "game/game.hpp"

namespace vimbo::game {

class MenuCluesSheet final : public Actor {
protected:
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game
