// Basket: the clock, the cans and their pattern, dragging and throwing,
// catches and misses, the end and the saved totals and records.
#include <algorithm>
#include <string>

#include "game/minigames/basket.hpp"
#include "minigames_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr double kCanX = 240, kCanY = 540;
constexpr int kGameFrames = 2100;

Entity* waiting_can(GameWorld& w) {
    Entity* c = w.first("mini_basketcan_1");
    return c ? c : w.first("mini_basketcan_2");
}

bool can_ready(GameWorld& w) {
    return w.run_until([&] { return waiting_can(w) != nullptr; }, 100);
}

// Holds the basket still under x, so that a shot falling there is caught.
void park_basket(GameWorld& w, double x) {
    Entity* b = w.first("mini_basketbasket");
    ASSERT_NE(b, nullptr);
    b->x = x;
    b->stop();
}

// Drags the waiting can from its place up to (x, y) and lets go there.
void drag(GameWorld& w, double x, double y) {
    w.press(kCanX, kCanY);
    w.step();
    w.move(x, y);
    w.step();
    w.release();
    w.step();
}

TEST(MiniBasket, StartsWithTheClockAt60TheBasketTheArrowAndTheFirstCanAfter10Frames) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    Entity* clock = w.first("mini_basket321");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(w.drawn_texts().size() > 0, true);
    Entity* basket = w.first("mini_basketbasket");
    ASSERT_NE(basket, nullptr);
    EXPECT_DOUBLE_EQ(basket->speed(), 5);
    EXPECT_EQ(basket->y, 590);
    EXPECT_EQ(w.count("mini_basketarrow"), 1);
    w.run(9);
    EXPECT_EQ(waiting_can(w), nullptr);
    w.step();
    ASSERT_NE(w.first("mini_basketcan_1"), nullptr);
    // The hint stays, stretching upward again and again, until the first throw.
    double tallest = 0;
    for (int f = 0; f < 200; ++f) {
        ASSERT_EQ(w.count("mini_basketarrow"), 1) << f;
        tallest = std::max(tallest, w.first("mini_basketarrow")->yscale);
        EXPECT_LE(w.first("mini_basketarrow")->yscale, 3.01);
        w.step();
    }
    EXPECT_GT(tallest, 2.5);
    drag(w, 240, 100);
    EXPECT_EQ(w.count("mini_basketarrow"), 0);
    ASSERT_TRUE(w.run_until([&] { return waiting_can(w) != nullptr; }, 100));
    EXPECT_EQ(w.count("mini_basketarrow"), 0);
}

TEST(MiniBasket, ClockCountsSecondsOf35FramesAndTheGameEndsAt00) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    w.run(34);
    auto digits = [&] {
        RecordingCanvas c = w.draw();
        const auto t = c.texts();
        return t;
    };
    EXPECT_TRUE(w.draw().has_text("6"));
    w.step();  // frame 35
    const auto t = digits();
    EXPECT_NE(std::find(t.begin(), t.end(), "5"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "9"), t.end());
    w.run(kGameFrames - 36);
    EXPECT_EQ(w.count("mini_basketover"), 0);
    w.step();  // frame 2100: 00
    EXPECT_EQ(w.count("mini_basketover"), 1);
    EXPECT_EQ(w.count("mini_basket321"), 0);
    EXPECT_EQ(w.count("mini_basket_master"), 0);
    EXPECT_EQ(w.count("mini_basketbasket"), 0);
    EXPECT_EQ(waiting_can(w), nullptr);
    EXPECT_EQ(w.sound.plays("snd_basket_horn"), 1);
    EXPECT_TRUE(w.sound.is_playing("snd_gameover"));  // 0 does not beat a record of 0
    EXPECT_FALSE(w.sound.is_playing("snd_mini_basket"));
    EXPECT_EQ(w.ini.number(kMiniStatsFile, "mini_stats", "counter_basket"), 0);
    w.run(50);
    EXPECT_EQ(waiting_can(w), nullptr);  // no further can
}

TEST(MiniBasket, CanDraggedToTheTopIsThrownAndCaughtForAPoint) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    ASSERT_TRUE(can_ready(w));
    park_basket(w, 200);
    drag(w, 200, 100);
    ASSERT_EQ(waiting_can(w), nullptr);
    Entity* shot = w.first("mini_basketshoot_1");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->x, 200);
    EXPECT_LE(shot->y, 50 + 12 * 2);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_basketshoot_1") == 0; }, 100));
    EXPECT_EQ(w.g().basketscore, 1);
    EXPECT_EQ(w.g().counter_basket, 1);
    EXPECT_EQ(w.first("mini_basketbasket")->sprite_name(), "spr_basketok_1");
    EXPECT_EQ(w.sound.plays("snd_basket_swish"), 1);
    // 15 frames later the rim comes back at a new pace, and 5 more the next can.
    w.run(15);
    Entity* b = w.first("mini_basketbasket");
    EXPECT_EQ(b->sprite_name(), "spr_basketrim");
    EXPECT_GE(b->speed(), 1);
    EXPECT_LE(b->speed(), 10);
    EXPECT_TRUE(can_ready(w));
}

TEST(MiniBasket, MissPlaysTheBooAndTheNextCanComes5FramesLater) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    ASSERT_TRUE(can_ready(w));
    park_basket(w, 420);
    drag(w, 60, 100);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_basketshoot_1") == 0; }, 100));
    EXPECT_EQ(w.g().basketscore, 0);
    EXPECT_EQ(w.sound.plays("snd_basket_boo"), 1);
    w.run(4);
    EXPECT_EQ(waiting_can(w), nullptr);
    w.step();
    EXPECT_NE(waiting_can(w), nullptr);
}

TEST(MiniBasket, EveryFifthCanIsATwoPointCan) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(can_ready(w)) << k;
        const bool two = k == 5;
        ASSERT_NE(w.first(two ? "mini_basketcan_2" : "mini_basketcan_1"), nullptr) << k;
        if (two) {
            EXPECT_EQ(w.first("mini_basketcan_2")->shown_frame(), 1);
        }
        park_basket(w, 240);
        drag(w, 240, 100);
        ASSERT_TRUE(w.run_until(
            [&] {
                return w.count("mini_basketshoot_1") == 0 && w.count("mini_basketshoot_2") == 0;
            },
            100));
    }
    EXPECT_EQ(w.g().basketscore, 6);
    EXPECT_EQ(w.g().counter_basket, 6);
    EXPECT_EQ(w.first("mini_basketbasket")->sprite_name(), "spr_basketok_2");
}

// Only a can that drops through the ring's opening is caught: its middle
// within 40 of the basket's middle as it passes the rim at y 590. Beside the
// net, or past the rim, it is a miss however much the pictures overlap.
struct RimCase {
    double shot_x;  // where the can is thrown, the basket held at x 240
    bool caught;
};

class MiniBasketRim : public ::testing::TestWithParam<RimCase> {};

TEST_P(MiniBasketRim, CatchesOnlyThroughTheRim) {
    const RimCase& c = GetParam();
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    ASSERT_TRUE(can_ready(w));
    park_basket(w, 240);
    drag(w, c.shot_x, 100);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_basketshoot_1") == 0; }, 100));
    EXPECT_EQ(w.g().basketscore, c.caught ? 1 : 0);
    EXPECT_EQ(w.sound.plays("snd_basket_swish"), c.caught ? 1 : 0);
    EXPECT_EQ(w.sound.plays("snd_basket_boo"), c.caught ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Opening, MiniBasketRim,
                         ::testing::Values(RimCase{240, true}, RimCase{205, true},
                                           RimCase{280, true}, RimCase{195, false},
                                           RimCase{290, false}, RimCase{160, false},
                                           RimCase{330, false}));

// The basket sliding under a can that has already fallen past its rim does
// not catch it (seed 1, a flick to (230, 100) gave a point this way).
TEST(MiniBasket, CanPastTheRimIsNotCaughtByTheBasketSlidingIntoIt) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    ASSERT_TRUE(can_ready(w));
    park_basket(w, 420);
    drag(w, 240, 100);
    ASSERT_TRUE(w.run_until([&] {
        Entity* s = w.first("mini_basketshoot_1");
        return s != nullptr && s->y > 640;
    }));
    park_basket(w, 240);  // the net now stands around the can
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_basketshoot_1") == 0; }, 100));
    EXPECT_EQ(w.g().basketscore, 0);
    EXPECT_EQ(w.sound.plays("snd_basket_boo"), 1);
}

struct ClampCase {
    double to_x, to_y, want_x, want_y;
};

class MiniBasketClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(MiniBasketClamp, DraggedCanStaysWithinItsLimits) {
    const ClampCase& c = GetParam();
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    ASSERT_TRUE(can_ready(w));
    drag(w, c.to_x, c.to_y);
    Entity* can = waiting_can(w);
    ASSERT_NE(can, nullptr);
    EXPECT_EQ(can->x, c.want_x);
    EXPECT_EQ(can->y, c.want_y);
}

INSTANTIATE_TEST_SUITE_P(Limits, MiniBasketClamp,
                         ::testing::Values(ClampCase{20, 400, 40, 400},
                                           ClampCase{436, 400, 440, 400},
                                           ClampCase{240, 700, 240, 580},
                                           ClampCase{300, 300, 300, 300}));

// A finger lifted away from the can (a fast flick ends below it) lets go of
// it all the same; it must not jump to the next touch.
TEST(MiniBasket, LiftingTheFingerAnywhereLetsGoOfTheCan) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    ASSERT_TRUE(can_ready(w));
    w.press(kCanX, kCanY);
    w.step();
    w.move(240, 790);  // the lift comes before the can follows
    w.release();
    w.step();
    Entity* can = waiting_can(w);
    ASSERT_NE(can, nullptr);
    const double x = can->x, y = can->y;
    w.press(100, 200);  // a touch elsewhere
    w.step();
    w.step();
    EXPECT_EQ(can->x, x);
    EXPECT_EQ(can->y, y);
    EXPECT_EQ(dynamic_cast<game::mini::MiniBasketcan*>(can)->mouse_on, 0);
}

TEST(MiniBasket, ShotStillFallingAtTheEndScoresNothing) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    ASSERT_TRUE(can_ready(w));
    w.run(kGameFrames - 20 - static_cast<int>(w.world().frame()));
    drag(w, 240, 100);
    ASSERT_EQ(w.count("mini_basketshoot_1"), 1);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_basketover") == 1; }, 40));
    EXPECT_EQ(w.count("mini_basketshoot_1"), 1);  // shots are not removed
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_basketshoot_1") == 0; }, 100));
    EXPECT_EQ(w.g().basketscore, 0);
    EXPECT_EQ(w.sound.plays("snd_basket_boo"), 1);
}

TEST(MiniBasket, EndSavesTheTotalAndABeatenRecordShowsTheResultThenThePanel) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10, 0);
    w.g().counter_basket = 40;
    ASSERT_TRUE(can_ready(w));
    park_basket(w, 240);
    drag(w, 240, 100);
    ASSERT_TRUE(w.run_until([&] { return w.g().basketscore == 1; }, 100));
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_basketover") == 1; }, kGameFrames));
    EXPECT_EQ(w.ini.number(kMiniStatsFile, "mini_stats", "counter_basket"), 41);
    EXPECT_EQ(w.ini.number(kMiniDataFile, "minigames", "hibasket"), 1);
    EXPECT_EQ(w.g().hibasket, 1);
    EXPECT_TRUE(w.sound.is_playing("snd_newrecord"));
    auto* over = dynamic_cast<game::mini::MiniBasketover*>(w.first("mini_basketover"));
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->basket_draw, 0);
    EXPECT_FALSE(w.draw().has_text("GAME OVER"));
    w.run(30);
    EXPECT_EQ(over->basket_draw, 1);
    RecordingCanvas c = w.draw();
    EXPECT_TRUE(c.has_text("GAME OVER"));
    EXPECT_TRUE(c.has_text("1"));
    EXPECT_EQ(w.count("mini_back"), 0);
    w.run(149);
    EXPECT_EQ(w.count("mini_stats_master"), 0);
    w.step();
    EXPECT_EQ(w.count("mini_stats_master"), 1);
    EXPECT_EQ(w.count("mini_basketover"), 0);
    EXPECT_EQ(w.count("mini_back"), 1);

    // The next launch reads both back.
    w.relaunch();
    w.start("rm_minigames");
    EXPECT_EQ(w.g().hibasket, 1);
    EXPECT_EQ(w.g().counter_basket, 41);
}

TEST(MiniBasket, ScoreEqualToTheRecordIsNoNewRecord) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10, 1);
    ASSERT_TRUE(can_ready(w));
    park_basket(w, 240);
    drag(w, 240, 100);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_basketover") == 1; }, kGameFrames));
    EXPECT_EQ(w.g().basketscore, 1);
    EXPECT_TRUE(w.sound.is_playing("snd_gameover"));
    EXPECT_EQ(w.sound.plays("snd_newrecord"), 0);
    EXPECT_EQ(w.ini.number(kMiniStatsFile, "mini_stats", "counter_basket"), 1);
}

TEST(MiniBasket, BasketTurnsBackAtTheSides) {
    GameWorld w;
    start_mini(w, "rm_mini_basket", 10);
    Entity* b = w.first("mini_basketbasket");
    b->x = 452;
    b->set_motion(0, 5);
    w.step();
    EXPECT_DOUBLE_EQ(b->x, 442);  // put 5 back, then a step of 5 to the left
    EXPECT_LT(b->hspeed, 0);
    b->x = 28;
    b->set_motion(180, 5);
    w.step();
    EXPECT_DOUBLE_EQ(b->x, 38);
    EXPECT_GT(b->hspeed, 0);
}

}  // namespace
}  // namespace vimbo::test
