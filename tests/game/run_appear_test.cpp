// The side-entry can and cat: in from an edge at a slant, tapped in 30
// frames or missed with an arrow; the cat of one time in four left alone.
#include <string>
#include <vector>

#include "game/run/challenge.hpp"
#include "run_challenge_helpers.hpp"

namespace vimbo::test {
namespace {

// Plays the side-entry challenge in the simulated game, one frame per step, and checks where its
// objects stand, what the run has paid and which counters moved. A test starts a quiet run, queues
// the random draws that settle can or cat, side and height, places game_appear, then steps to a
// chosen frame to press or to watch a deadline pass. Deadlines are checked on both sides: nothing
// has happened one frame earlier, and the outcome is there one step later. Loops over sides or
// variants relaunch the game on each turn, so that no score, counter or leftover object carries
// over.
constexpr int kCanTime = 30, kCatTime = 25;
constexpr int kGlide = 18;  // frames of the slant entry before the stop

// One edge of the screen and what an entry from it should look like. side_draw and y_draw are fed
// to the random source, while start_x and tilt are expected results: changing those two does not
// move the piece.
struct Side {
    std::string name;
    int side_draw;  // left_right
    double start_x;
    int y_draw;
    // Lets one formula serve both edges: x + inward * 250 lies to the right of a can from the left
    // and to the left of a can from the right.
    double inward;  // +1 from the left edge, -1 from the right
    double tilt;
};

// The starting places mirror each other around the 480-wide screen: -75 is 75 outside the left
// edge and 555 is 75 outside the right one.
const std::vector<Side> kCanSides = {{"left", 0, -75, 500, 1, 315}, {"right", 1, 555, 600, -1, 45}};

class AppearTest : public ChallengeTest {
protected:
    // A side-entry can from `side`, as the director would make it. Made
    // between two frames, its first frame is the next one.
    Entity* can_from(const Side& side, int look = 2) {
        // The values must stand in the order the object draws them: 1 chooses the can, then come
        // its look, its side and its height.
        gw.world().random().force({1, look, side.side_draw, side.y_draw});
        return place("game_appear", 240, 540);
    }
    Entity* cat_from(const Side& side, bool pichi) {
        // A first draw of 0 chooses the cat. It has no look to draw, and its variant comes last,
        // with 0 for pichi.
        gw.world().random().force({0, side.side_draw, side.y_draw, pichi ? 0 : 1});
        place("game_appear", 240, 540);
        // game_appear does not remain when the cat comes, so the cat is looked up by its own name.
        return gw.first("game_appearcat");
    }
    // Runs the piece's frames 1 to n after the frame it was made in.
    void run_frames(int n) { gw.run(n + 1); }
};

TEST_F(AppearTest, CanEntersTiltedFromItsSideAndIsFullyInViewLongBeforeItsTime) {
    for (const Side& side : kCanSides) {
        SCOPED_TRACE(side.name);
        fresh_launch();
        start_quiet_run();
        Entity* can = can_from(side, 4);
        ASSERT_NE(can, nullptr);
        EXPECT_EQ(can->shown_frame(), 4);
        EXPECT_EQ(can->x, side.start_x);
        EXPECT_EQ(can->y, side.y_draw);
        EXPECT_EQ(can->angle, side.tilt);
        EXPECT_EQ(can->timer(0), kCanTime);
        run_frames(kGlide);
        EXPECT_EQ(can->speed(), 0) << "it waits after gliding in";
        // From here to its time limit, 12 frames, the whole can is on screen.
        for (int f = kGlide; f < kCanTime; ++f) {
            // The box is read before the step, so frames 18 to 29 are checked and the last step,
            // into frame 30, is not.
            const Box b = area(can);
            EXPECT_GE(b.left, 0);
            EXPECT_LE(b.right, 480);
            gw.step();
        }
    }
}

TEST_F(AppearTest, TappedCanScoresWithItsSplashOnItsBody) {
    for (const Side& side : kCanSides) {
        SCOPED_TRACE(side.name);
        fresh_launch();
        start_quiet_run();
        Entity* can = can_from(side);
        run_frames(kGlide + 2);
        // The press lands 120 toward the middle and 70 above the can's position. The splash must
        // appear at this very point, not at the can's own x and y.
        const double hx = can->x + side.inward * 120, hy = can->y - 70;
        gw.press(hx, hy);
        gw.step();
        EXPECT_EQ(counted("game_appear"), 0);
        Entity* hit = gw.first("game_hit");
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->x, hx);
        EXPECT_EQ(hit->y, hy);
        expect_paid("game_points_plus1", 1);
    }
}

TEST_F(AppearTest, MissedCanLeavesAnArrowToItsSideAndEndsTheRun) {
    for (const Side& side : kCanSides) {
        SCOPED_TRACE(side.name);
        fresh_launch();
        start_quiet_run();
        Entity* can = can_from(side);
        run_frames(kCanTime - 1);
        EXPECT_EQ(counted("game_gameover"), 0);
        // Read before the deadline frame, because the arrow is placed from where the can waited
        // and the can moves off afterwards.
        const double x = can->x, y = can->y;
        gw.step();
        Entity* arrow = gw.first("game_appear_arrow");
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->x, x + side.inward * 250);
        EXPECT_EQ(arrow->y, y - 200);
        // The picture number tells the side, 0 for left and 1 for right, so the arrow must not
        // animate.
        EXPECT_EQ(arrow->shown_frame(), side.side_draw);
        EXPECT_EQ(arrow->anim_speed, 0);
        EXPECT_EQ(gw.first("game_appear"), can) << "the can stays and withdraws";
        gw.step();
        EXPECT_GT(can->speed(), 0);
        expect_lost_on("counter_appear", gw.g().counter_appear, "LATA ASOMA:  ");
    }
}

TEST_F(AppearTest, TheArrowOfACanFromHighUpStaysBelowTheScore) {
    for (const Side& side : kCanSides) {
        SCOPED_TRACE(side.name);
        fresh_launch();
        start_quiet_run();
        Side high = side;
        high.y_draw = 0;  // the highest place its range allows
        Entity* can = can_from(high);
        run_frames(kCanTime - 1);
        const double x = can->x;
        gw.step();
        Entity* arrow = gw.first("game_appear_arrow");
        ASSERT_NE(arrow, nullptr);
        const Box b = area(arrow);
        // Placed 200 above a can this high, the arrow would reach into the score line, so its
        // height is limited while x keeps the full 250.
        EXPECT_GE(b.top, game::run::kScoreLineBottom);
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 480);
        EXPECT_EQ(arrow->x, x + side.inward * 250) << "still toward the middle";
    }
}

TEST_F(AppearTest, CanTappedWhileItWithdrawsAfterTheEndScoresNothing) {
    start_quiet_run();
    Entity* can = can_from(kCanSides[0]);
    // This includes frame 30 itself, so the run is already lost when the press comes.
    run_frames(kCanTime);
    ASSERT_EQ(counted("game_gameover"), 1);
    const double saved_points = gw.g().totalpoints;
    gw.press(can->x + 120, can->y - 70);  // still on screen, on its way out
    gw.step();
    EXPECT_EQ(gw.first("game_appear"), can);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(counted("game_points_plus1"), 0);
    EXPECT_EQ(counted("game_hit"), 0);
    EXPECT_EQ(gw.g().totalpoints, saved_points);
}

TEST_F(AppearTest, CatOfOneInFourComesUntiltedAndWithdrawsAfterItsTime) {
    const std::vector<Side> cat_sides = {{"left", 0, -70, 620, 1, 0},
                                         {"right", 1, 550, 294, -1, 0}};
    for (const Side& side : cat_sides) {
        SCOPED_TRACE(side.name);
        fresh_launch();
        start_quiet_run();
        Entity* cat = cat_from(side, false);
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(counted("game_appear"), 0);
        EXPECT_EQ(cat->x, side.start_x);
        EXPECT_EQ(cat->y, side.y_draw);
        EXPECT_EQ(cat->angle, 0);
        EXPECT_EQ(cat->shown_frame(), 0);
        run_frames(kCatTime - 1);
        const Box b = area(cat);
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 480);
        EXPECT_EQ(counted("game_appearcat"), 1);
        gw.step();
        // Its time is up: the next challenge is on its way, and the cat glides
        // back out the way it came, down and toward its side, before it goes.
        expect_passed_without_points();
        ASSERT_EQ(gw.first("game_appearcat"), cat);
        const double x = cat->x, y = cat->y;
        const Box body = area(cat);
        gw.press((body.left + body.right) / 2, (body.top + body.bottom) / 2);
        gw.step();
        // Negative means outward for either side: a cat from the left has a falling x times +1,
        // one from the right a rising x times -1.
        EXPECT_EQ((cat->x - x) * side.inward < 0, true);
        EXPECT_GT(cat->y, y);
        EXPECT_EQ(counted("game_gameover"), 0) << "a press on it as it goes does nothing";
        gw.release();
        EXPECT_TRUE(gw.run_until([this] { return counted("game_appearcat") == 0; }, 20));
        EXPECT_EQ(counted("game_gameover"), 0);
        EXPECT_EQ(gw.g().counter_appear, 0);
        EXPECT_EQ(gw.g().counter_cat, 0);
    }
}

TEST_F(AppearTest, PressedCatStopsAngryAndEndsTheRunByItsVariant) {
    struct Case {
        bool pichi;
        int idle_frame, angry_frame;
        std::string end;
    };
    for (const Case& c :
         std::vector<Case>{{false, 0, 2, "game_gameover"}, {true, 1, 3, "game_points_zero_over"}}) {
        SCOPED_TRACE(c.end);
        fresh_launch();
        start_quiet_run();
        gw.g().gamescore = 5;
        // cat_from reads just side_draw and y_draw, so a can's entry serves here; its start_x and
        // tilt are not checked against the cat.
        Entity* cat = cat_from(kCanSides[0], c.pichi);
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(cat->shown_frame(), c.idle_frame);
        // Frame 6 is well inside the 18-frame glide, so the press has a movement to stop.
        run_frames(6);
        const int hisses = gw.sound.plays("snd_cat_angry");
        gw.press(cat->x + 105, cat->y - 45);
        gw.step();
        EXPECT_EQ(cat->shown_frame(), c.angry_frame);
        EXPECT_EQ(cat->speed(), 0);
        EXPECT_EQ(cat->timer(0), -1);
        EXPECT_EQ(gw.sound.plays("snd_cat_angry"), hisses + 1);
        EXPECT_EQ(gw.g().counter_cat, 1);
        EXPECT_EQ(gw.g().counter_appear, 0);
        EXPECT_EQ(counted(c.end), 1);
        EXPECT_EQ(gw.g().click, 0);
        const double x = cat->x, y = cat->y;
        // These 38 frames reach past the end of the glide and past the cat's time of 25, so any
        // movement left in its script would show.
        gw.run(kGlide + 20);
        EXPECT_EQ(cat->x, x) << "its script does not resume";
        EXPECT_EQ(cat->y, y);
        EXPECT_EQ(gw.g().counter_cat, 1);
    }
}

}  // namespace
}  // namespace vimbo::test
