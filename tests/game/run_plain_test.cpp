// The plain can and its decoys: the distraction and the false cat.
#include <string>
#include <vector>

#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

// Each pass forces the single draw that picks the look, so draw 3 must show frame 3. The zero
// animation speed keeps the can on that frame, and the timer is read before any step, while it
// still holds the full life.
TEST_F(RunTest, CanShowsOneOfSixStillLooks) {
    start_run();
    hold_director();
    for (int look = 0; look <= 5; ++look) {
        gw.world().random().force({look});
        Entity* can = place("game_can", kSpawnX, kSpawnY);
        ASSERT_NE(can, nullptr);
        EXPECT_EQ(can->shown_frame(), look);
        EXPECT_EQ(can->anim_speed, 0);
        EXPECT_EQ(can->timer(0), kCanLife);
        can->remove();
    }
}

TEST_F(RunTest, PressOnACanCountsOnlyWhileTheGateIsOpen) {
    start_run();
    hold_director();
    place("game_can", kSpawnX, kSpawnY);
    // Closing the gate by hand makes the tap land on a can it would otherwise clear. The can must
    // stay, with no hit, popup or point.
    gw.g().click = 0;
    gw.tap(kSpawnX, kSpawnY);
    EXPECT_EQ(counted("game_can"), 1);
    EXPECT_EQ(counted("game_points_plus1"), 0);
    EXPECT_EQ(counted("game_hit"), 0);
    EXPECT_EQ(gw.g().gamescore, 0);
}

TEST_F(RunTest, DistractionPutsTheRealCanHigherAndTakesNoPress) {
    struct Case {
        int x_draw, y_draw;
        double x, y;
    };
    // A forced draw beyond its range lands on the nearest end: x stays within 55 to 425 and y
    // within 200 to 350, so 0, 0 gives 55, 200. The last row's pieces remain for the checks after
    // the loop, with the real can at 425, 350, away from the tap.
    const std::vector<Case> cases = {{100, 300, 100, 300}, {0, 0, 55, 200}, {999, 999, 425, 350}};
    start_run();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x_draw) + "," + std::to_string(c.y_draw));
        // Restarting clears the previous row's pieces, so the can found below belongs to this row.
        // The director is then held again.
        gw.world().restart_screen();
        gw.step();
        hold_director();
        gw.world().random().force({c.x_draw, c.y_draw});
        Entity* decoy = place("game_can_distraction", kSpawnX, kSpawnY);
        ASSERT_NE(decoy, nullptr);
        EXPECT_EQ(decoy->anim_speed, 0.25);
        Entity* can = gw.first("game_can");
        ASSERT_NE(can, nullptr);
        EXPECT_EQ(can->x, c.x);
        EXPECT_EQ(can->y, c.y);
    }

    // The decoy pressed: nothing; it leaves after 24 frames, and the real
    // can still fails after its own 25.
    gw.tap(kSpawnX, kSpawnY);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(counted("game_hit"), 0);
    EXPECT_EQ(counted("game_gameover"), 0);
    // The tap itself ran one frame, so these 22 reach frame 23 with the decoy still there. The
    // next step is its 24th, and the one after is the real can's 25th.
    gw.run(22);
    EXPECT_EQ(counted("game_can_distraction"), 1);
    gw.step();
    EXPECT_EQ(counted("game_can_distraction"), 0);
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    EXPECT_EQ(counted("game_gameover"), 1);
    EXPECT_EQ(gw.g().counter_can, 1);
}

TEST_F(RunTest, FalseCatIsTappedLikeACan) {
    start_run();
    hold_director();
    Entity* falsecat = place("game_can_falsecat", kSpawnX, kSpawnY);
    ASSERT_NE(falsecat, nullptr);
    EXPECT_EQ(falsecat->anim_speed, 0);
    gw.tap(kSpawnX, kSpawnY);
    EXPECT_EQ(counted("game_can_falsecat"), 0);
    EXPECT_EQ(gw.g().gamescore, 1);
    ASSERT_NE(gw.first("game_hit"), nullptr);
    EXPECT_EQ(gw.first("game_hit")->y, kSpawnY - 60);
    // The hit re-arms the director, and the tap's own frame already counts one off.
    EXPECT_EQ(director()->timer(0), kRearm - 1);
}

TEST_F(RunTest, FalseCatLeftAloneEndsTheRunByItsLook) {
    struct Case {
        int draw;  // the one-in-eight draw: 0 gives the rare look
        int look;
        std::string end;
        double final_score;
    };
    // Draw 1 gives look 0, which ends the run with the score of 6 kept. Draw 0 gives look 1, which
    // wipes the score to 0 before it is added to the total points.
    const std::vector<Case> cases = {{1, 0, "game_gameover", 6},
                                     {0, 1, "game_points_zero_over", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        // A new launch for each row resets the counters, so one game and one false cat are
        // expected both times.
        fresh_launch();
        start_run();
        hold_director();
        gw.g().gamescore = 6;
        gw.world().random().force({c.draw});
        Entity* falsecat = place("game_can_falsecat", kSpawnX, kSpawnY);
        ASSERT_NE(falsecat, nullptr);
        EXPECT_EQ(falsecat->shown_frame(), c.look);
        gw.run(24);
        EXPECT_EQ(counted(c.end), 0);
        gw.step();
        // The failed piece stays in the world at half opacity, so the pointer is still valid here.
        EXPECT_EQ(falsecat->alpha, 0.5);
        EXPECT_EQ(gw.first("game_can_falsecat"), falsecat);
        EXPECT_EQ(counted(c.end), 1);
        EXPECT_EQ(gw.g().counter_falsecat, 1);
        EXPECT_EQ(gw.g().counter_can, 0);
        EXPECT_EQ(gw.g().gamescore, c.final_score);
        gw.run_until([this] { return counted("game_over_banner") > 0; }, 100);
        EXPECT_EQ(gw.g().totalgames, 1);
        EXPECT_EQ(gw.g().totalpoints, c.final_score);
    }
}

}  // namespace
}  // namespace vimbo::test
