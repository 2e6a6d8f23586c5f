// The clue sheet of rm_clues: what every arcade challenge asks of the player.
#pragma once

#include <string_view>
#include <vector>

#include "game/game.hpp"

namespace vimbo::game {

// The sprites the sheet pictures, in its order.
std::vector<std::string_view> clue_sheet_sprites();

class MenuCluesSheet final : public Actor {
protected:
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game
