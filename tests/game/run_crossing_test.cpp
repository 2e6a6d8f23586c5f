// The crossing can and cat: across the screen at speed, the can tapped
// before it has left, the cat left alone until it has crossed.
#include <string>
#include <vector>

#include "run_challenge_helpers.hpp"

namespace vimbo::test {
namespace {

// The two starting places mirror each other about x = 240, so a given speed needs the same number
// of moves from either side.
struct Crossing {
    double start_x;
    int speed;
    int moves;  // the move after which it has gone
};

// Trace label such as "-80 at 16"; the cast keeps decimals out of it.
std::string name(const Crossing& c) {
    return std::to_string(static_cast<int>(c.start_x)) + " at " + std::to_string(c.speed);
}

class CrossingTest : public ChallengeTest {
protected:
    // The draws are used in this order: 1 keeps the piece a can, 3 is the frame it shows, and the
    // last is its speed.
    Entity* can(double x, int speed, double y = 400) {
        gw.world().random().force({1, 3, speed});
        return place("game_horizontal", x, y);
    }
    // A first draw of 0 turns the piece into a cat, the second picks the variant (0 is pichi), the
    // third is the speed. The cat is a kind of its own, so it is looked up by name and the result
    // of place is ignored.
    Entity* cat(double x, int speed, bool pichi = false, double y = 400) {
        gw.world().random().force({0, pichi ? 0 : 1, speed});
        place("game_horizontal", x, y);
        return gw.first("game_horizoncat");
    }
};

TEST_F(CrossingTest, MissedCanFailsOnceItHasLeftOnTheFarSide) {
    // At speed 16 from -80, move 47 reaches 672 and move 48 reaches 688; from 560 the same moves
    // reach -192 and -208. The can still exists after the last move and goes in the step that
    // follows.
    const std::vector<Crossing> cases = {
        {-80, 16, 48}, {-80, 30, 26}, {560, 16, 48}, {560, 30, 26}};
    for (const Crossing& c : cases) {
        SCOPED_TRACE(name(c));
        fresh_launch();
        start_quiet_run();
        Entity* piece = can(c.start_x, c.speed);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->shown_frame(), 3);
        EXPECT_EQ(piece->anim_speed, 0);
        gw.run(c.moves);
        EXPECT_EQ(counted("game_horizontal"), 1);
        EXPECT_EQ(counted("game_gameover"), 0);
        gw.step();
        EXPECT_EQ(counted("game_horizontal"), 0);
        EXPECT_EQ(gw.g().counter_cat, 0);
        // Has to come last in the loop, since it relaunches the game and opens the statistics
        // screen.
        expect_lost_on("counter_horizontal", gw.g().counter_horizontal, "HORIZONTAL:  ");
    }
}

TEST_F(CrossingTest, TappedCanScoresWhileItCrosses) {
    start_quiet_run();
    Entity* piece = can(-80, 20);
    // Fifteen moves of 20 bring the can from -80 to 220, so the tap lands at 240.
    gw.run(15);
    const double x = piece->x + 20;  // where it is in the frame of the tap
    gw.press(x, 400);
    gw.step();
    EXPECT_EQ(counted("game_horizontal"), 0);
    ASSERT_NE(gw.first("game_hit"), nullptr);
    EXPECT_EQ(gw.first("game_hit")->y, 400 - 60);
    expect_paid("game_points_plus1", 1);
}

TEST_F(CrossingTest, CatPassesOnceItHasCrossedWithoutPoints) {
    // The cat goes sooner than the can: at speed 15 from -80, move 43 reaches 565 and move 44
    // reaches 580.
    const std::vector<Crossing> cases = {
        {-80, 15, 44}, {-80, 28, 24}, {560, 15, 44}, {560, 28, 24}};
    for (const Crossing& c : cases) {
        SCOPED_TRACE(name(c));
        fresh_launch();
        start_quiet_run();
        Entity* piece = cat(c.start_x, c.speed);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(counted("game_horizontal"), 0);
        EXPECT_EQ(piece->anim_speed, 0.2);
        // Holds for the cats from 560 too, which move left: speed() carries no direction.
        EXPECT_EQ(piece->speed(), c.speed);
        gw.run(c.moves);
        EXPECT_EQ(counted("game_horizoncat"), 1);
        gw.step();
        EXPECT_EQ(counted("game_horizoncat"), 0);
        expect_passed_without_points();
        EXPECT_EQ(gw.g().counter_horizontal, 0);
    }
}

TEST_F(CrossingTest, PressedCatStopsAngryAndEndsTheRunByItsVariant) {
    struct Case {
        bool pichi;
        std::string idle_look;
        int angry_frame;
        std::string end;
    };
    for (const Case& c :
         std::vector<Case>{{false, "spr_cat", 0, "game_gameover"},
                           {true, "spr_pichi_normal", 1, "game_points_zero_over"}}) {
        SCOPED_TRACE(c.end);
        fresh_launch();
        start_quiet_run();
        Entity* piece = cat(560, 15, c.pichi);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->sprite_name(), c.idle_look);
        gw.run(10);
        // The cat moves before the press is tested, so the press leads it by one move: after ten
        // moves it is at 410 and the press goes to 395. Once it has stopped, the second press
        // needs no lead.
        gw.press(piece->x - 15, 400);
        gw.step();
        EXPECT_EQ(piece->sprite_name(), "spr_cats_angry");
        EXPECT_EQ(piece->shown_frame(), c.angry_frame);
        EXPECT_EQ(piece->speed(), 0);
        EXPECT_EQ(gw.g().counter_cat, 1);
        EXPECT_EQ(counted(c.end), 1);
        EXPECT_EQ(gw.g().click, 0);
        gw.press(piece->x, 400);  // a second press changes nothing
        gw.step();
        EXPECT_EQ(gw.g().counter_cat, 1);
        EXPECT_EQ(counted(c.end), 1);
    }
}

}  // namespace
}  // namespace vimbo::test
