// Nesting cans: big, two medium, four small pieces (a small cat one time in
// eight); the whole nest in 85 frames is worth one point.
#include <string>
#include <vector>

#include "run_challenge_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr int kSplit = 5;  // frames between a tap and the next layer
constexpr double kBigX = 240, kBigY = 545;
constexpr double kMedLeft = 180, kMedRight = 300, kY = 540;

// The draws of one landing of small pieces: a cat (0) or a can (else) and
// the can's look, for the left piece then the right one.
std::vector<int> smalls(bool left_cat, bool right_cat) {
    std::vector<int> d;
    for (bool cat : {left_cat, right_cat}) {
        d.push_back(cat ? 0 : 1);
        d.push_back(cat ? 1 : 2);  // the cat's pichi draw (1: not pichi), or the can's look
    }
    return d;
}

class NestingTest : public ChallengeTest {
protected:
    void start_nest(double score = 0) {
        start_quiet_run();
        gw.g().gamescore = score;
        place("game_russian_master", 0, 0);
    }
    void tap_at(double x, double y) {
        gw.press(x, y);
        gw.step();
    }
    // Taps the big can and lets the two medium cans land.
    void open_big() {
        tap_at(kBigX, kBigY);
        gw.run(kSplit);
    }
    // Taps a medium can and lets its two small pieces land as drawn.
    void open_med(double x, bool left_cat = false, bool right_cat = false) {
        tap_at(x, kY);
        gw.world().random().force(smalls(left_cat, right_cat));
        gw.run(kSplit);
    }
};

TEST_F(NestingTest, EveryLayerSplitsIntoTheNextAndTheNestPaysOnce) {
    start_nest(3);
    Entity* big = gw.first("game_russian_big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->x, kBigX);
    EXPECT_EQ(big->y, kBigY);
    EXPECT_EQ(big->xscale, 2);
    EXPECT_EQ(gw.g().russian, 0);

    tap_at(kBigX, kBigY);
    EXPECT_EQ(gw.g().russian, 1);
    Entity* split = gw.first("game_russian_hit1");
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->y, kBigY - 60);
    EXPECT_LE(split->shown_frame(), 10);
    gw.run(kSplit - 1);
    EXPECT_EQ(counted("game_russian_med"), 0);
    gw.step();
    EXPECT_EQ(counted("game_russian_med"), 2);
    EXPECT_NE(gw.world().find_at("game_russian_med", kMedLeft, kY), nullptr);
    EXPECT_NE(gw.world().find_at("game_russian_med", kMedRight, kY), nullptr);

    open_med(kMedLeft);
    open_med(kMedRight);
    const std::vector<double> small_x = {150, 210, 270, 330};
    for (double x : small_x) {
        Entity* piece = gw.world().find_at("game_russian_sma", x, kY);
        ASSERT_NE(piece, nullptr) << x;
        EXPECT_EQ(piece->x, x);
        EXPECT_EQ(piece->xscale, 0.6);
    }
    // One tap presses one small piece: 60 pixels apart, their areas stay apart.
    for (std::size_t k = 0; k + 1 < small_x.size(); ++k) {
        EXPECT_LT(area(gw.world().find_at("game_russian_sma", small_x[k], kY)).right,
                  area(gw.world().find_at("game_russian_sma", small_x[k + 1], kY)).left);
    }
    for (double x : small_x) tap_at(x, kY);
    EXPECT_EQ(gw.g().russian, 7);
    EXPECT_EQ(counted("game_russian_master"), 0);
    expect_paid("game_points_plus1", 4, 32);
}

TEST_F(NestingTest, FourSmallCatsFinishTheNestAsSoonAsTheSecondSplitLands) {
    start_nest();
    open_big();
    open_med(kMedLeft, true, true);
    EXPECT_EQ(gw.g().russian, 4);
    EXPECT_EQ(counted("game_russian_master"), 1);
    tap_at(kMedRight, kY);
    gw.world().random().force(smalls(true, true));
    gw.run(kSplit);
    EXPECT_EQ(counted("game_russian_cat"), 4);
    EXPECT_EQ(counted("game_russian_master"), 0);
    expect_paid("game_points_plus1", 1, 32);
    gw.run(30);
    EXPECT_EQ(counted("game_russian_cat"), 0) << "the cats leave on their own";
}

TEST_F(NestingTest, NestNotDoneInTimeEndsTheRunWithItsCansHalfSeen) {
    start_nest();
    open_big();
    open_med(kMedLeft, true, false);
    gw.run(85 - 2 * (kSplit + 1));
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    for (Entity* can : gw.world().all("game_russian_med")) EXPECT_EQ(can->alpha, 0.5);
    for (Entity* can : gw.world().all("game_russian_sma")) EXPECT_EQ(can->alpha, 0.5);
    EXPECT_EQ(counted("game_russian_master"), 0);
    EXPECT_EQ(gw.g().counter_cat, 0);
    expect_lost_on("counter_can", gw.g().counter_can, "LATA NORMAL: ");
}

TEST_F(NestingTest, PressedCatEndsTheRunAndNothingOfTheNestPaysAfterIt) {
    struct Case {
        bool pichi;
        int angry_frame;
        std::string end;
        double end_x;
    };
    for (const Case& c : std::vector<Case>{{false, 0, "game_gameover", 0},
                                           {true, 1, "game_points_zero_over", 280}}) {
        SCOPED_TRACE(c.end);
        fresh_launch();
        start_nest(6);
        open_big();
        tap_at(kMedLeft, kY);
        gw.world().random().force({0, c.pichi ? 0 : 1, 0, 1});  // two cats
        gw.run(kSplit);
        ASSERT_EQ(counted("game_russian_cat"), 2);
        // The right medium can is tapped: its split is still to land when the
        // cat is pressed.
        tap_at(kMedRight, kY);
        EXPECT_EQ(gw.g().russian, 5);
        ASSERT_EQ(counted("game_russian_hit2"), 1);
        Entity* cat = gw.world().find_at("game_russian_cat", 150, kY);
        ASSERT_NE(cat, nullptr);
        tap_at(150, kY);
        EXPECT_EQ(cat->sprite_name(), "spr_russian_cat_angry");
        EXPECT_EQ(cat->shown_frame(), c.angry_frame);
        EXPECT_EQ(gw.g().counter_cat, 1);
        EXPECT_EQ(gw.g().counter_can, 0);
        ASSERT_EQ(counted(c.end), 1);
        EXPECT_EQ(gw.first(c.end)->x, c.end_x);
        for (const char* kind :
             {"game_russian_master", "game_russian_hit2", "game_russian_med", "game_russian_sma"}) {
            EXPECT_EQ(counted(kind), 0) << kind;
        }
        const double score = gw.g().gamescore;
        gw.run(10);
        EXPECT_EQ(gw.g().russian, 5) << "no split lands after the press";
        EXPECT_EQ(counted("game_points_plus1"), 0);
        EXPECT_EQ(gw.g().gamescore, score);
        tap_at(210, kY);  // the other cat: the gate is closed
        EXPECT_EQ(gw.g().counter_cat, 1);
        // The angry cat stays on screen until the banner covers the run.
        EXPECT_TRUE(gw.run_until(
            [&] { return gw.world().find_at("game_russian_cat", 150, kY) == nullptr; }, 200));
        EXPECT_NE(gw.first("game_over_banner"), nullptr);
    }
}

TEST_F(NestingTest, ANestThatTimesOutLandsNothingAfterTheEnd) {
    start_nest();
    open_big();
    open_med(kMedLeft);
    gw.run(85 - 2 * (kSplit + 1) - 3);
    tap_at(kMedRight, kY);  // its split is still to land when the time is up
    ASSERT_EQ(counted("game_russian_hit2"), 1);
    ASSERT_TRUE(gw.run_until([this] { return counted("game_gameover") == 1; }, 5));
    EXPECT_EQ(counted("game_russian_hit2"), 0);
    gw.run(kSplit + 2);
    EXPECT_EQ(counted("game_russian_sma"), 2) << "only the two that landed in time";
    EXPECT_EQ(counted("game_russian_cat"), 0);
}

TEST_F(NestingTest, SplashesStandBehindThePiecesStillToTap) {
    start_nest();
    open_big();
    tap_at(kMedLeft, kY);
    Entity* split = gw.first("game_russian_hit2");
    ASSERT_NE(split, nullptr);
    EXPECT_GT(split->depth, gw.first("game_russian_med")->depth) << "behind the other medium can";
    gw.world().random().force(smalls(false, false));
    gw.run(kSplit);
    tap_at(150, kY);
    Entity* splash = gw.first("game_hit");
    ASSERT_NE(splash, nullptr);
    Entity* neighbour = gw.world().find_at("game_russian_sma", 210, kY);
    ASSERT_NE(neighbour, nullptr);
    EXPECT_GT(splash->depth, neighbour->depth) << "drawn behind its neighbour";
    EXPECT_EQ(splash->xscale, neighbour->xscale) << "as small as the can it came from";
}

}  // namespace
}  // namespace vimbo::test
