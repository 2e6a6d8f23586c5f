// Shared checks of the challenge families' tests: how a success and a lost
// run look to the player and in the saved statistics.
#pragma once

#include <algorithm>
#include <string>

#include "run_helpers.hpp"

namespace vimbo::test {

class ChallengeTest : public RunTest {
protected:
    // A run with the director waiting, for pieces placed by hand.
    void start_quiet_run() {
        start_run();
        hold_director();
    }
    // The score went to `score` through a popup of `popup`, and the next
    // challenge comes `rearm` frames later.
    void expect_paid(const std::string& popup, double score, int rearm = kRearm) {
        EXPECT_EQ(counted(popup), 1) << popup;
        EXPECT_EQ(gw.g().gamescore, score);
        ASSERT_NE(director(), nullptr);
        EXPECT_EQ(director()->timer(0), rearm);
        EXPECT_EQ(counted("game_gameover"), 0);
    }
    // Left alone: no points, and the next challenge 30 frames later.
    void expect_passed_without_points() {
        EXPECT_EQ(gw.g().gamescore, 0);
        ASSERT_NE(director(), nullptr);
        EXPECT_EQ(director()->timer(0), kRearm);
        EXPECT_EQ(counted("game_gameover") + counted("game_points_zero_over"), 0);
    }
    // The run was lost on this challenge: its death counter grew by one and
    // was saved, the run ends under the banner, and the statistics screen of
    // the next launch shows it in its row.
    void expect_lost_on(const std::string& key, double counter, const std::string& label) {
        EXPECT_EQ(counter, 1) << key;
        EXPECT_EQ(counted("game_gameover"), 1);
        EXPECT_EQ(counted("game_MASTER"), 0);
        EXPECT_EQ(gw.g().click, 0);
        EXPECT_EQ(gw.ini.number("stats_115.ini", "death_stats", key), 1) << key;
        EXPECT_TRUE(gw.run_until([this] { return gw.first("game_over_banner") != nullptr; },
                                 kEndPause + 5));
        gw.relaunch();
        gw.start("rm_stats");
        const auto texts = gw.drawn_texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), label + "1"), texts.end()) << label;
    }
    // Where a piece takes presses.
    static Box area(const Entity* e) { return e ? e->box() : Box{}; }
};

}  // namespace vimbo::test
