// The challenge sheet of rm_clues: one row per challenge family, with its
// picture and its rule; a tap on a row practises that challenge, a drag
// scrolls the rows that do not fit.
#pragma once

#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "game/run/practice.hpp"

namespace vimbo::game {

// The sprites the sheet pictures, in its order.
std::vector<std::string_view> clue_sheet_sprites();
// The sprite frames of the rows the sheet shows as it opens.
std::vector<SpriteFrame> clue_sheet_opening();

// One row of the sheet, `left` and `top` its top-left corner: its picture,
// and its name and rule beside it, as the sheet draws it.
void draw_sheet_row(const World& world, Canvas& c, const run::PracticeRow& row, double left,
                    double top);
// A small mark at the right of a row's name line, ending at `right`.
void draw_sheet_mark(Canvas& c, std::string_view mark, double right, double top);

// Where the sheet's rows stand: the top of the list, a row's height and how
// many rows show at once.
inline constexpr double kSheetListTop = 74;
inline constexpr double kSheetRowHeight = 64;
inline constexpr int kSheetVisibleRows = 8;

class MenuCluesSheet final : public Actor {
public:
    int first_row = 0;  // the row shown at the top of the list

    // The row shown at a height of the field, -1 for none.
    int row_at(double y) const;

protected:
    void on_create() override;
    void on_press() override;
    void on_release() override;
    void on_frame() override;
    void on_draw(Canvas& c) override;

private:
    bool grabbed_ = false;  // a finger went down on the list
    bool dragged_ = false;  // and has moved far enough to scroll it
    double grab_y_ = 0;
    int grab_first_row_ = 0;
};

}  // namespace vimbo::game
