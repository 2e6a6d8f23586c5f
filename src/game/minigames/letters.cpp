/*
 * Deals boards of three to five different letters, judges the taps and runs the clock that can end
 * the play. The director writes the letters into the shared fields letter1 to letter5 and creates
 * a tile for each; a right tap puts 99 back into the tile's field and removes the tile. Three more
 * shared fields steer this: abecedario holds the letter due, click lets taps count, and abc_on
 * marks a right tap. A cleared board leads to the next deal, while a wrong tap or a spent clock
 * leads to the end actor, which removes the director.
 */
#include "game/minigames/letters.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace vimbo::game::mini {

namespace {

constexpr const char* kLoop = "snd_mini_abc";
constexpr const char* kOver = "mini_abcover";
constexpr const char* kHit = "game_hit";

// Above every real letter, 0 to 25, so an empty slot loses the search for the smallest.
constexpr double kNoLetter = 99;
constexpr int kLetters = 26;

constexpr int kTimerCleared = 0;
constexpr int kTimerDeal = 1;
constexpr int kTimerBoard = 2;
constexpr int kTimerOver = 3;
constexpr int kBetweenBoards = 30;
constexpr int kJudgeNextFrame = 1;
constexpr int kLostToOver = 30;
constexpr int kFewest = 3, kMost = 5;
// The board's time for 3, 4 and 5 letters: 35 frames more for each letter
// beyond the second.
constexpr std::array<int, 3> kBoardFrames = {70, 105, 140};

// The time bar, between the chalk tray and the floor.
constexpr double kBarLeft = 60, kBarRight = 420, kBarTop = 658, kBarBottom = 678;
constexpr double kBarInset = 3;
constexpr double kBarShortShare = 1.0 / 3;  // red from here down
constexpr Color kBarFrame = Color::rgb(0x2B1D33);
constexpr Color kBarFull = Color::rgb(0xFFD23F);
constexpr Color kBarShort = Color::rgb(0xE8483B);

constexpr double kFadedAlpha = 0.5;
constexpr double kHitRise = 60;

// The pairs must match those in register_minigames(): deal() writes the field named here, while
// the tile reads the one it was built with.
struct TileSlot {
    const char* kind;
    double GlobalState::*letter;
};
constexpr std::array<TileSlot, 5> kTiles{{
    {"mini_abc1", &GlobalState::letter1},
    {"mini_abc2", &GlobalState::letter2},
    {"mini_abc3", &GlobalState::letter3},
    {"mini_abc4", &GlobalState::letter4},
    {"mini_abc5", &GlobalState::letter5},
}};

struct Point {
    double x, y;
};
// Where tiles 1 to 5 stand on boards of 3, 4 and 5 letters.
constexpr std::array<std::array<Point, 5>, 3> kLayouts{{
    {{{180, 540}, {300, 540}, {240, 410}, {0, 0}, {0, 0}}},
    {{{180, 540}, {300, 540}, {180, 410}, {300, 410}, {0, 0}}},
    {{{180, 540}, {300, 540}, {180, 410}, {300, 410}, {240, 290}}},
}};

bool any_tile(const World& w) {
    return std::any_of(kTiles.begin(), kTiles.end(),
                       [&w](const TileSlot& t) { return w.exists(t.kind); });
}

void each_tile(World& w, void (*f)(Entity&)) {
    for (const TileSlot& t : kTiles) w.each(t.kind, f);
}

}  // namespace

double next_letter(const GlobalState& g) {
    double least = kNoLetter;
    for (const TileSlot& t : kTiles) least = std::min(least, g.*t.letter);
    return least;
}

// ---------------------------------------------------------------- director
void MiniAbcMaster::start() {
    for (const TileSlot& t : kTiles) g().*t.letter = kNoLetter;
    g().click = 1;
    // With abc_on at 0, the empty field before the first deal does not count as a cleared board.
    g().abc_on = 0;
    set_timer(kTimerDeal, kBetweenBoards);
}

void MiniAbcMaster::deal() {
    // Taking the first few of a shuffled alphabet gives letters without repeats, so just one tile
    // is right at a time.
    std::vector<int> letters(kLetters);
    std::iota(letters.begin(), letters.end(), 0);
    world().random().shuffle(letters);
    const int size = world().random().range(kFewest, kMost);
    for (std::size_t k = 0; k < kTiles.size(); ++k) {
        // The fields are filled before the tiles are made, since a tile picks its picture from its
        // field on creation.
        g().*kTiles[k].letter = static_cast<int>(k) < size ? letters[k] : kNoLetter;
    }
    // The letter to tap is the new board's from the frame it appears in.
    g().abecedario = next_letter(g());
    const auto board = static_cast<std::size_t>(size - kFewest);
    board_frames_ = kBoardFrames[board];
    set_timer(kTimerBoard, board_frames_);
    const auto& layout = kLayouts[board];
    for (std::size_t k = 0; k < static_cast<std::size_t>(size); ++k) {
        create(kTiles[k].kind, layout[k].x, layout[k].y);
    }
}

void MiniAbcMaster::on_timer(int i) {
    switch (i) {
        case kTimerCleared:
            // A clock left running could run out during the pause and end the play after a cleared
            // board.
            set_timer(kTimerBoard, -1);
            g().abcscore += 1;
            g().counter_abc += 1;
            set_timer(kTimerDeal, kBetweenBoards);
            break;
        case kTimerDeal:
            deal();
            break;
        case kTimerBoard:
            g().click = 0;
            each_tile(world(), [](Entity& t) { t.alpha = kFadedAlpha; });
            set_timer(kTimerOver, kLostToOver);
            break;
        case kTimerOver:
            each_tile(world(), [](Entity& t) { t.remove(); });
            create(kOver, 0, 0);
            break;
        default:
            break;
    }
}

double MiniAbcMaster::time_left() const {
    // A negative timer is not running; the zero test keeps the division below from dividing by 0
    // before the first deal.
    if (g().click != 1 || board_frames_ == 0 || timer(kTimerBoard) < 0) return 0;
    return static_cast<double>(timer(kTimerBoard)) / board_frames_;
}

void MiniAbcMaster::on_draw(Canvas& c) {
    if (timer(kTimerBoard) < 0) return;
    const double share = time_left();
    c.rect(kBarLeft, kBarTop, kBarRight, kBarBottom, kBarFrame, 1, false);
    // The inner bar is 354 wide when full: with half the time left its right edge is at 63 + 177 =
    // 240.
    const double right = kBarLeft + kBarInset + (kBarRight - kBarLeft - 2 * kBarInset) * share;
    if (share > 0) {
        c.rect(kBarLeft + kBarInset, kBarTop + kBarInset, right, kBarBottom - kBarInset,
               share > kBarShortShare ? kBarFull : kBarShort, 1, false);
    }
}

void MiniAbcMaster::on_frame() {
    g().abecedario = next_letter(g());
    // abc_on tells a board just cleared from the pause before a deal; resetting it here makes the
    // board count once.
    if (!any_tile(world()) && g().abc_on == 1) {
        set_timer(kTimerCleared, kJudgeNextFrame);
        g().abc_on = 0;
    }
}

// ---------------------------------------------------------------- tiles
void MiniAbcTile::on_create() {
    frame = g().*letter_;
    anim_speed = 0;
}

void MiniAbcTile::on_press() {
    if (g().click != 1) return;
    if (g().*letter_ == g().abecedario) {
        g().*letter_ = kNoLetter;
        create(kHit, x, y - kHitRise);
        remove();
        g().abc_on = 1;
    } else {
        g().abc_on = 0;
        // A mistake cuts the clock to one frame, so it ends the play by the same path as time
        // running out.
        world().each(kAbcMaster, [](Entity& d) { d.set_timer(kTimerBoard, kJudgeNextFrame); });
    }
}

// ---------------------------------------------------------------- the end
void MiniAbcover::on_create() {
    each_tile(world(), [](Entity& t) { t.remove(); });
    // With the director gone, played() finds no game, so the back key no longer brings up the
    // question about leaving.
    world().each(kAbcMaster, [](Entity& e) { e.remove(); });
    finish_play(Minigame::abc, kLoop);
}

void MiniAbcover::on_draw(Canvas& c) {
    if (abc_draw != 1) return;
    draw_game_over(c);
    draw_final_score(c, font(), g().abcscore, kGreen, kDarkGreen);
}

}  // namespace vimbo::game::mini
