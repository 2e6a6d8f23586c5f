#include "game/shell/clues.hpp"

#include <algorithm>
#include <cmath>

#include "game/run/beard.hpp"
#include "game/run/practice.hpp"
#include "game/shell/menu.hpp"

namespace vimbo::game {

namespace {

constexpr const char* kFont = "fnt_ui";
constexpr Color kHeading = Color::rgb(0xFFD23F);
constexpr Color kPracticeMark = Color::rgb(0xFF8FB8);
constexpr Color kLine = Color::rgb(0xFFFFFF);

constexpr double kTitleX = 240, kTitleY = 14;
constexpr double kHintY = 44, kHintScale = 0.6;

// A row: its picture on the left, its name and rule beside it, the mark of
// a practice-only challenge on the right of the name.
constexpr double kPictureLeft = 16, kPictureWidth = 76, kPictureHeight = 56;
constexpr double kPictureGap = 4;  // between the two pictures of a row
constexpr double kTextX = 102;
constexpr double kNameDown = 8, kNameScale = 0.75;
constexpr double kRuleDown = 34, kRuleScale = 0.68;
constexpr double kMarkX = 440, kMarkDown = 11, kMarkScale = 0.55;
constexpr const char* kPracticeOnly = "SOLO PRÁCTICA";
constexpr double kLineLeft = 16, kLineRight = 446, kLineAlpha = 0.18;

// The scroll bar, right of the rows.
constexpr double kBarLeft = 452, kBarRight = 458;
constexpr double kTrackAlpha = 0.2, kThumbAlpha = 0.8;

// A finger that moves this far before it lifts scrolls instead of tapping.
constexpr double kDragThreshold = 12;

// The scoreboard console's three lines, between the list and the back
// button, when the settings name a test board.
constexpr double kConsoleX = 240, kConsoleY = 604;

constexpr int kRows = run::kPracticeRows;
constexpr int kLastFirstRow = kRows - kSheetVisibleRows;

int clamp_first(int row) {
    return std::clamp(row, 0, kLastFirstRow);
}

double row_top(int shown) {
    return kSheetListTop + kSheetRowHeight * shown;
}

// The picture fitted into its box, its middle on the box's middle.
void draw_picture(Canvas& c, const SpriteInfo& s, int frame, double cx, double cy, double w,
                  double h) {
    if (s.width <= 0 || s.height <= 0) return;
    const double k = std::min(w / s.width, h / s.height);
    c.sprite(s, frame, cx + (s.origin_x - s.width / 2) * k, cy + (s.origin_y - s.height / 2) * k, k,
             k, 0, 1);
}

// The beard over a bearded can fitted into the box: each hair where the run
// puts it on the can, drawn a little bolder so that it reads at this size.
constexpr const char* kHair = "spr_can_hair";
constexpr double kHairBolder = 2.5;

void draw_beard(const World& world, Canvas& c, const SpriteInfo& can, double cx, double cy,
                double w, double h) {
    const SpriteInfo* hair = world.find_sprite(kHair);
    if (hair == nullptr || can.width <= 0 || can.height <= 0) return;
    const double k = std::min(w / can.width, h / can.height);
    const double left = cx - can.width / 2 * k, top = cy - can.height / 2 * k;
    const double per_pixel = k / run::kBeardDrawScale;  // the run's pixels, in the box
    int n = 0;
    for (const auto& [dx, dy] : run::beard_offsets()) {
        c.sprite(*hair, n++ % hair->frames, left + (dx - run::kBeardDrawLeft) * per_pixel,
                 top + (dy - run::kBeardDrawTop) * per_pixel, per_pixel * kHairBolder,
                 per_pixel * kHairBolder, 0, 1);
    }
}

}  // namespace

void draw_sheet_row(const World& world, Canvas& c, const run::PracticeRow& row, double left,
                    double top) {
    const bool two = !row.pictures[1].sprite.empty();
    const double w = two ? (kPictureWidth - kPictureGap) / 2 : kPictureWidth;
    const double cy = top + kSheetRowHeight / 2;
    for (int k = 0; k < (two ? 2 : 1); ++k) {
        const run::Picture& p = row.pictures[static_cast<std::size_t>(k)];
        const double cx = left + w / 2 + k * (w + kPictureGap);
        if (const SpriteInfo* s = p.under.empty() ? nullptr : world.find_sprite(p.under)) {
            draw_picture(c, *s, 0, cx, cy, w, kPictureHeight);
        }
        if (const SpriteInfo* s = world.find_sprite(p.sprite)) {
            draw_picture(c, *s, p.frame, cx, cy, w, kPictureHeight);
            if (p.beard) draw_beard(world, c, *s, cx, cy, w, kPictureHeight);
        }
    }
    const double text_x = left + (kTextX - kPictureLeft);
    c.text(kFont, std::string(row.name), text_x, top + kNameDown, Align::left, kHeading, 1,
           kNameScale);
    c.text(kFont, std::string(row.rule), text_x, top + kRuleDown, Align::left, kWhite, 1,
           kRuleScale);
}

void draw_sheet_mark(Canvas& c, std::string_view mark, double right, double top) {
    c.text(kFont, std::string(mark), right, top + kMarkDown, Align::right, kPracticeMark, 1,
           kMarkScale);
}

namespace {

void draw_row(const World& world, Canvas& c, const run::PracticeRow& row, double top) {
    draw_sheet_row(world, c, row, kPictureLeft, top);
    if (row.practice_only()) draw_sheet_mark(c, kPracticeOnly, kMarkX, top);
}

}  // namespace

std::vector<std::string_view> clue_sheet_sprites() {
    std::vector<std::string_view> out;
    for (const run::PracticeRow& row : run::practice_rows()) {
        for (const run::Picture& p : row.pictures) {
            if (!p.sprite.empty()) out.push_back(p.sprite);
            if (!p.under.empty()) out.push_back(p.under);
            if (p.beard) out.push_back(kHair);
        }
    }
    return out;
}

std::vector<SpriteFrame> clue_sheet_opening() {
    std::vector<SpriteFrame> out;
    const auto& rows = run::practice_rows();
    for (std::size_t r = 0; r < rows.size() && r < kSheetVisibleRows; ++r) {
        for (const run::Picture& p : rows[r].pictures) {
            if (!p.under.empty()) out.push_back({std::string(p.under), 0});
            if (!p.sprite.empty()) out.push_back({std::string(p.sprite), p.frame});
        }
    }
    return out;
}

int MenuCluesSheet::row_at(double py) const {
    if (py < kSheetListTop || py >= row_top(kSheetVisibleRows)) return -1;
    const int shown = static_cast<int>((py - kSheetListTop) / kSheetRowHeight);
    const int row = first_row + shown;
    return row < kRows ? row : -1;
}

void MenuCluesSheet::on_create() {
    anim_speed = 0;
    if (game().scoreboard.names_test_board()) create("scoreboard_console", kConsoleX, kConsoleY);
    // Back from practice, the row just practised is in view.
    first_row =
        game().practice_row >= 0 ? clamp_first(game().practice_row - kSheetVisibleRows / 2) : 0;
}

void MenuCluesSheet::on_press() {
    grabbed_ = true;
    dragged_ = false;
    grab_y_ = world().touch_y();
    grab_first_row_ = first_row;
}

void MenuCluesSheet::on_release() {
    if (!grabbed_ || dragged_ || !no_lock_message(world())) return;
    const int row = row_at(world().touch_y());
    if (row < 0) return;
    game().practice_row = row;
    game().practice_from_score = false;
    world().goto_screen(run::kPracticeScreen);
}

void MenuCluesSheet::on_frame() {
    if (!grabbed_) return;
    if (!world().touch_down()) {
        grabbed_ = false;
        return;
    }
    // The list follows the finger a whole row at a time.
    const double moved = grab_y_ - world().touch_y();
    if (std::fabs(moved) >= kDragThreshold) dragged_ = true;
    if (dragged_) {
        first_row =
            clamp_first(grab_first_row_ + static_cast<int>(std::lround(moved / kSheetRowHeight)));
    }
}

void MenuCluesSheet::on_draw(Canvas& c) {
    draw_self(c);
    c.text(kFont, "PISTAS", kTitleX, kTitleY, Align::center, kHeading, 1, 1);
    c.text(kFont, "TOCA UN RETO PARA PRACTICARLO", kTitleX, kHintY, Align::center, kWhite, 1,
           kHintScale);
    const auto& rows = run::practice_rows();
    for (int shown = 0; shown < kSheetVisibleRows; ++shown) {
        const int row = first_row + shown;
        if (row >= kRows) break;
        const double top = row_top(shown);
        if (shown > 0) c.rect(kLineLeft, top, kLineRight, top + 1, kLine, kLineAlpha, false);
        draw_row(world(), c, rows[static_cast<std::size_t>(row)], top);
    }
    // Where the shown rows lie in the whole list.
    const double track_top = kSheetListTop, track_bottom = row_top(kSheetVisibleRows);
    const double span = track_bottom - track_top;
    const double thumb_top = track_top + span * first_row / kRows;
    const double thumb_bottom = track_top + span * (first_row + kSheetVisibleRows) / kRows;
    c.rect(kBarLeft, track_top, kBarRight, track_bottom, kWhite, kTrackAlpha, false);
    c.rect(kBarLeft, thumb_top, kBarRight, thumb_bottom, kHeading, kThumbAlpha, false);
}

}  // namespace vimbo::game
