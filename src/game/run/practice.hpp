// Practice: any one challenge, again and again, with the run's timings,
// score display, popups and end, but counted nowhere. The challenge sheet
// lists the challenges in this order, one row per family: the eighteen cases
// the run draws from, then those that only practice sends.
#pragma once

#include <array>
#include <string_view>

#include "core/random.hpp"
#include "game/game.hpp"
#include "game/run/director.hpp"

namespace vimbo::game::run {

inline constexpr std::string_view kPracticeScreen = "rm_practice";
inline constexpr std::string_view kSheetScreen = "rm_clues";

// A picture of the sheet: a sprite's frame, over frame 0 of another sprite
// for the pieces that draw the can they sit in, and for the bearded can its
// beard over both.
struct Picture {
    constexpr Picture(std::string_view s = {}, int f = 0, std::string_view u = {}, bool b = false)
        : sprite(s), frame(f), under(u), beard(b) {}
    std::string_view sprite;
    int frame;
    std::string_view under;
    bool beard;
};

// One challenge family as the sheet shows it and practice sends it.
struct PracticeRow {
    std::string_view name;            // its title on the sheet
    std::string_view rule;            // what the player must do
    std::array<Picture, 2> pictures;  // the second's sprite empty for one picture
    int spawn_case;                   // its case of the spawn table, -1 for none
    Spawn only;                       // what a practice-only row sends
    bool practice_only() const { return spawn_case < 0; }
};

inline constexpr int kPracticeRows = 25;
const std::array<PracticeRow, kPracticeRows>& practice_rows();

// The row to practise: the sheet's choice, the first row when none was made.
int practice_row(const Game& game);

// The sheet's row of a spawn case (the family a run's challenge belongs to),
// -1 for a case that has none.
int row_of_case(int spawn_case);

// What practice of `row` sends next; the spawn cases draw their sub-choices
// and places as the run does.
Spawn practice_spawn(int row, Random& random);

// A practice run begins: the statistics are kept aside; they are put back
// whenever a piece of the run may have counted something.
void begin_practice(Game& game);
void undo_practice_counts(Game& game);

// A practice run's banner was released: it is over. True when it leads back
// to the score screen it was started from, which then shows the arcade run's
// score again; false when it leads back to the sheet.
bool finish_practice(Game& game);

}  // namespace vimbo::game::run
