// The countdown can: three showings at new places with a badge counting
// 3, 2, 1, invisible in between; the third showing missed ends the run.
#include <string>
#include <vector>

#include "run_challenge_helpers.hpp"

namespace vimbo::test {
namespace {

class CountdownTest : public ChallengeTest {
protected:
    Entity* can = nullptr;
    // A countdown can at (100, 300) whose gaps and later places are drawn as
    // given: gap 1, place 2, gap 2, place 3.
    void start_countdown(int gap1, double x2, double y2, int gap2, double x3, double y3) {
        start_quiet_run();
        can = place("game_timer_can", 100, 300);
        gw.world().random().force({gap1, static_cast<int>(x2), static_cast<int>(y2), gap2,
                                   static_cast<int>(x3), static_cast<int>(y3)});
    }
    Entity* badge() { return gw.first("game_timer_321"); }
    void tap_at(double x, double y) {
        gw.press(x, y);
        gw.step();
    }
};

TEST_F(CountdownTest, ThreeShowingsEachShorterWithTheBadgeCountingDown) {
    start_countdown(20, 440, 750, 30, 40, 180);
    gw.step();
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge()->shown_frame(), 1) << "3";
    EXPECT_EQ(can->alpha, 1);
    gw.run(14);
    EXPECT_EQ(counted("game_timer_321"), 0);
    EXPECT_EQ(can->alpha, 0);
    tap_at(100, 300);  // a press in the gap, where it stood
    EXPECT_EQ(counted("game_timer_can"), 1);
    EXPECT_EQ(gw.g().gamescore, 0);
    gw.run(19);
    EXPECT_EQ(can->x, 408);  // the can and its badge wholly on the field
    EXPECT_EQ(can->y, 725);
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge()->x, 408);
    EXPECT_EQ(badge()->shown_frame(), 2) << "2";
    gw.run(13);
    EXPECT_EQ(can->alpha, 0);
    gw.run(30);
    EXPECT_EQ(can->x, 55);
    EXPECT_EQ(can->y, 182);  // the badge below the score line
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge()->shown_frame(), 3) << "1";
    gw.run(11);
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    // Missed: the can and its badge stay where they were last shown, faded,
    // and a press on them counts for nothing.
    ASSERT_EQ(gw.first("game_timer_can"), can);
    EXPECT_EQ(can->alpha, 0.5);
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge()->alpha, 0.5);
    EXPECT_EQ(badge()->shown_frame(), 3) << "1";
    tap_at(55, 182);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(counted("game_hit"), 0);
    expect_lost_on("counter_timer", gw.g().counter_timer, "LATA 321:    ");
}

TEST_F(CountdownTest, TapInAnyShowingScoresOne) {
    struct Case {
        std::string name;
        int frames_before;  // after the can was made
        double x, y;
    };
    const std::vector<Case> cases = {
        {"first showing", 5, 100, 300},
        {"second showing", 1 + 14 + 25 + 5, 300, 200},
        {"third showing", 1 + 14 + 25 + 13 + 25 + 5, 400, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_launch();
        start_countdown(25, 300, 200, 25, 400, 700);
        gw.g().click = 0;  // the press gate does not matter to it
        gw.run(c.frames_before);
        tap_at(c.x, c.y);
        EXPECT_EQ(counted("game_timer_can"), 0);
        EXPECT_EQ(counted("game_timer_321"), 0);
        ASSERT_NE(gw.first("game_hit"), nullptr);
        EXPECT_EQ(gw.first("game_hit")->y, c.y - 60);
        expect_paid("game_points_plus1", 1);
    }
}

}  // namespace
}  // namespace vimbo::test
