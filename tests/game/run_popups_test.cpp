// The score popups: each changes the score once, at its creation, and fades
// out over 28 frames; the score display keeps the score at 0 or above.
#include <algorithm>
#include <string>
#include <vector>

#include "core/number.hpp"
#include "game/run/popups.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

using game::run::divide_rounded;

// Halves come up only with divisor 2 here, where 9 / 2 = 4.5 goes down to 4. Thirds are never a
// tie: 7 / 3 = 2.33 goes down to 2 and 8 / 3 = 2.67 goes up to 3.
TEST(DivideRounded, RoundsToTheNearestAndExactHalvesDown) {
    struct Case {
        double score, divisor, expected;
    };
    const std::vector<Case> cases = {
        {9, 2, 4},  // the tie rule: an exact half rounds down,
        {1, 2, 0},  // so that halving a score of 1 costs it its point
        {7, 2, 3}, {8, 2, 4}, {0, 2, 0}, {7, 3, 2}, {8, 3, 3},
        {1, 3, 0}, {2, 3, 1}, {9, 3, 3}, {0, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(divide_rounded(c.score, c.divisor), c.expected) << c.score << " / " << c.divisor;
    }
}

// `after` is the popup's bare result, before the display has floored it, so it may be negative:
// minus5 on 3 gives -2. Several kinds share one sprite and differ in the frame shown.
struct PopupCase {
    std::string kind;
    double before, after;  // the score at once after the creation
    std::string sprite;
    int frame;
};

TEST_F(RunTest, EachPopupChangesTheScoreOnceAtItsCreation) {
    const std::vector<PopupCase> cases = {
        {"game_points_plus1", 3, 4, "spr_points_plus", 0},
        {"game_points_plus2", 3, 5, "spr_points_plus", 1},
        {"game_points_plus3", 3, 6, "spr_points_plus", 2},
        {"game_points_plus5", 3, 8, "spr_points_plus", 3},
        {"game_points_minus1", 3, 2, "spr_points_minus", 0},
        {"game_points_minus2", 3, 1, "spr_points_minus", 1},
        {"game_points_minus3", 3, 0, "spr_points_minus", 2},
        {"game_points_minus5", 3, -2, "spr_points_minus", 3},
        {"game_points_divide2", 9, 4, "spr_points_divide", 1},
        {"game_points_divide2", 1, 0, "spr_points_divide", 1},
        {"game_points_divide2", 8, 4, "spr_points_divide", 1},
        {"game_points_divide2", 0, 0, "spr_points_divide", 1},
        {"game_points_divide3", 7, 2, "spr_points_divide", 2},
        {"game_points_divide3", 8, 3, "spr_points_divide", 2},
        {"game_points_divide3", 1, 0, "spr_points_divide", 2},
        {"game_points_zero", 12, 0, "spr_points_zero", 0},
        {"game_points_zero_over", 12, 0, "spr_points_zero_over", 0},
    };
    start_run();
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.kind + " on " + number_text(c.before));
        gw.world().restart_screen();
        gw.step();
        hold_director();
        // The score has to be set before the popup is placed: the change happens inside place(),
        // and a later assignment would wipe it out.
        gw.g().gamescore = c.before;
        Entity* p = place(c.kind, 300, 50);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(gw.g().gamescore, c.after);
        EXPECT_EQ(p->sprite_name(), c.sprite);
        EXPECT_EQ(p->shown_frame(), c.frame);
        EXPECT_EQ(p->anim_speed, 0);
        gw.run(5);
        // A change made again in these five frames would show: plus5 would go on from 8 to 13.
        // Where the creation left -2, the display has raised it to 0 by now, hence the max.
        EXPECT_EQ(gw.g().gamescore, std::max(c.after, 0.0)) << "changed once, floored at 0";
    }
}

TEST_F(RunTest, PopupIsOpaqueTenFramesThenFadesAndGoesAfterTwentyEight) {
    start_run();
    first_can();
    gw.press(kSpawnX, kSpawnY);
    gw.step();  // the popup is created in this frame
    Entity* p = gw.first("game_points_plus1");
    ASSERT_NE(p, nullptr);
    gw.release();
    gw.run(9);
    EXPECT_EQ(p->alpha, 1);
    gw.step();  // 10 frames later: 0.95, and 0.90 by the end of the frame
    EXPECT_NEAR(p->alpha, 0.90, 1e-9);
    // 28 - 11 = 17 more frames take 17 x 0.05 = 0.85 off the 0.90, which leaves 0.05 for the 28th
    // frame to use up.
    gw.run(kPopupLife - 11);
    // Compared before p is read again, because a removed popup could no longer be read through it.
    ASSERT_EQ(gw.first("game_points_plus1"), p);
    EXPECT_NEAR(p->alpha, 0.05, 1e-9);
    gw.step();
    EXPECT_EQ(counted("game_points_plus1"), 0);
    EXPECT_EQ(gw.g().gamescore, 1);
}

TEST_F(RunTest, ScoreNeverShowsBelowZero) {
    start_run();
    hold_director();
    gw.g().gamescore = 0;
    place("game_points_minus1", 300, 50);
    place("game_points_minus1", 300, 50);
    // No frame has run yet, so both popups count in full: 0 - 1 - 1 = -2. The floor comes with the
    // next step.
    EXPECT_EQ(gw.g().gamescore, -2);
    gw.step();
    EXPECT_EQ(gw.g().gamescore, 0);
    const auto texts = gw.drawn_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "-2"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "-1"), texts.end());
}

TEST_F(RunTest, ScoreDisplayDrawsLabelAndValue) {
    start_run();
    gw.g().gamescore = 14;
    // No step runs between the assignment and the drawing, so the value has to be read from the
    // score as it is drawn.
    const RecordingCanvas c = gw.draw();
    auto has = [&c](const std::string& line) {
        return std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
    };
    EXPECT_TRUE(has("text fnt_score 50 30 left 1 Score:"));
    EXPECT_TRUE(has("text fnt_score 225 30 left 1 14"));
}

// Divided first, 5 / 2 = 2.5 is an exact half and goes down to 2 before the point is added; with
// the point first, 6 / 2 is 3 without rounding. The popups of the first pair still stand during
// the second and do not act again.
TEST_F(RunTest, PopupsOfOneFrameApplyInTheirOrder) {
    start_run();
    hold_director();
    gw.g().gamescore = 5;
    place("game_points_divide2", 300, 50);  // 5 -> 2
    place("game_points_plus1", 300, 50);    // 2 -> 3
    EXPECT_EQ(gw.g().gamescore, 3);
    gw.g().gamescore = 5;
    place("game_points_plus1", 300, 50);    // 5 -> 6
    place("game_points_divide2", 300, 50);  // 6 -> 3
    EXPECT_EQ(gw.g().gamescore, 3);
}

TEST_F(RunTest, ZeroOverStopsTheRunAtOnceAndEndsItWhenFaded) {
    start_run();
    hold_director();
    Entity* can = place("game_can", kSpawnX, kSpawnY);
    ASSERT_NE(can, nullptr);
    gw.g().gamescore = 12;
    place("game_points_zero_over", 300, 50);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(gw.g().click, 0);
    EXPECT_EQ(counted("game_MASTER"), 0);
    gw.tap(kSpawnX, kSpawnY);  // the gate is closed: nothing
    EXPECT_EQ(counted("game_points_plus1"), 0);
    EXPECT_EQ(gw.g().gamescore, 0);
    can->remove();  // only the popup ends this run
    // The tap took two frames, so with these 26 the popup has stood for 28 and is still there; the
    // next frame removes it and brings the game over.
    gw.run(kPopupLife - 2);
    EXPECT_EQ(counted("game_gameover"), 0);
    EXPECT_EQ(counted("game_points_zero_over"), 1);
    gw.step();
    EXPECT_EQ(counted("game_points_zero_over"), 0);
    EXPECT_EQ(counted("game_gameover"), 1);
    // The run is counted once the popup has gone, with the score it was set to, so none of the 12
    // points reach the total.
    EXPECT_EQ(gw.g().totalgames, 1);
    EXPECT_EQ(gw.g().totalpoints, 0);
}

}  // namespace
}  // namespace vimbo::test
