// Shared helpers of the practice tests: a practice run of one sheet row,
// started as the sheet starts it.
#pragma once

#include <string>

#include "game/run/practice.hpp"
#include "run_challenge_helpers.hpp"

namespace vimbo::test {

// The sheet's rows of the challenges only practice sends.
enum PracticeOnlyRow {
    kToughRow = 18,
    kRepeatRow,
    kShrinkRow,
    kMinusRow,
    kUfoRow,
    kBeardRow,
    kLettersRow
};

class PracticeTest : public ChallengeTest {
protected:
    // Practice of `row`, run until its first challenge has just been sent.
    void start_practice(int row) {
        gw.game.practice_row = row;
        gw.start("rm_practice");
        gw.run(kOpening);
    }
    // The press gate and the director as a practice run leaves them.
    bool run_over() { return counted("game_MASTER") == 0 && gw.g().click == 0; }
    // Runs to the game-over banner (at most `limit` frames).
    bool reach_banner(int limit = 200) {
        return gw.run_until([this] { return gw.first("game_over_banner") != nullptr; }, limit);
    }
    void hold_at(double x, double y) {
        gw.press(x, y);
        gw.step();
    }
};

}  // namespace vimbo::test
