// The score screen's card after a run: the challenge that ended it, with its
// picture and rule from the challenge sheet; a tap on it practises that
// challenge, and that practice's end leads back to the score screen.
#pragma once

#include <string_view>

#include "core/canvas.hpp"
#include "game/game.hpp"

namespace vimbo::game {

// Where the card stands: between the name and the record's box.
inline constexpr double kCauseCardX = 240, kCauseCardY = 98;

// The sheet's pictures serve the card too: the score screen keeps them.
void keep_sheet_pictures_for(World& world, std::string_view screen);

class ScoreCause final : public Actor {
public:
    int row = -1;  // the sheet's row shown

protected:
    void on_create() override;
    void on_release() override;
    void on_draw(Canvas& c) override;
};

}  // namespace vimbo::game
