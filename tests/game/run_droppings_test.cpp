// The droppings can: a tap pays two points and leaves three droppings that
// sink and fade; left alone it costs nothing and ends nothing.
#include <string>

#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr int kPatience = 20;    // frames to tap the droppings can
constexpr int kDropDelay = 4;    // the tap to the droppings
constexpr int kOutFrames = 16;   // the tapped can's four pictures at a quarter speed
constexpr int kRest = 15;        // on its last picture before the next challenge
constexpr int kFullFrames = 45;  // a dropping's fully opaque frames

class DroppingsTest : public RunTest {
protected:
    void SetUp() override {
        start_run();
        hold_director();
    }
    int sounds_played() {
        int n = 0;
        for (int k = 1; k <= 6; ++k) n += gw.sound.plays("snd_shit_" + std::to_string(k));
        return n;
    }
};

TEST_F(DroppingsTest, ATapPaysTwoAndLeavesThreeDroppings) {
    gw.g().gamescore = 4;
    place("game_can_shit", kSpawnX, kSpawnY);
    gw.tap(kSpawnX, kSpawnY);  // two frames: the press and the release
    EXPECT_EQ(counted("game_can_shit"), 0);
    ASSERT_EQ(counted("game_shit_out"), 1);
    EXPECT_EQ(gw.g().gamescore, 6) << "+2 at once";
    EXPECT_EQ(counted("game_points_plus2"), 1);
    EXPECT_EQ(sounds_played(), 1) << "one of the six droppings sounds";
    EXPECT_EQ(counted("game_shit"), 0);
    gw.run(kDropDelay - 1);  // the tap's own frame counted one
    ASSERT_EQ(counted("game_shit"), 3);
    for (Entity* s : gw.world().all("game_shit")) {
        EXPECT_GE(s->x, 10);
        EXPECT_LE(s->x, 470);
        EXPECT_GE(s->y, 200);
        EXPECT_LE(s->y, 750 + 1);  // it has sunk by at most a frame
        EXPECT_EQ(s->xscale, 3.5);
        EXPECT_EQ(s->yscale, 3.5);
        EXPECT_EQ(s->anim_speed, 0);
    }
    ASSERT_TRUE(gw.run_until([this] { return gw.first("game_shit_out")->anim_speed == 0; }, 40));
    EXPECT_EQ(gw.first("game_shit_out")->shown_frame(), 3) << "it rests on its last picture";
    EXPECT_EQ(director()->timer(0), -1);
    gw.run(kRest);
    EXPECT_EQ(counted("game_shit_out"), 0);
    EXPECT_EQ(director()->timer(0), kRearm);
    EXPECT_EQ(gw.g().gamescore, 6);
    EXPECT_EQ(counted("game_shit"), 3) << "the droppings outlive the challenge";
}

TEST_F(DroppingsTest, LeftAloneItGoesAndCostsNothing) {
    gw.g().gamescore = 4;
    place("game_can_shit", kSpawnX, kSpawnY);  // between frames: counts from the next
    gw.run(kPatience);
    EXPECT_EQ(counted("game_can_shit"), 1);
    gw.step();
    EXPECT_EQ(counted("game_can_shit"), 0);
    EXPECT_EQ(director()->timer(0), kRearm);
    EXPECT_EQ(gw.g().gamescore, 4);
    EXPECT_EQ(counted("game_gameover"), 0);
    EXPECT_EQ(counted("game_shit"), 0);
    EXPECT_EQ(gw.g().totalgames, 0);
}

TEST_F(DroppingsTest, APressWhileTheGateIsClosedDoesNothing) {
    place("game_can_shit", kSpawnX, kSpawnY);
    gw.g().click = 0;
    gw.tap(kSpawnX, kSpawnY);
    EXPECT_EQ(counted("game_can_shit"), 1);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(sounds_played(), 0);
}

TEST_F(DroppingsTest, ADroppingHoldsThenSinksAndFadesAway) {
    Entity* s = place("game_shit", 100, 300);
    ASSERT_NE(s, nullptr);
    EXPECT_GE(s->shown_frame(), 0);
    EXPECT_LE(s->shown_frame(), 3);
    gw.run(kFullFrames);
    EXPECT_EQ(s->alpha, 1) << "fully opaque for 45 frames";
    gw.step();
    EXPECT_LT(s->alpha, 1);
    EXPECT_NEAR(s->y, 300 + 0.2 * (kFullFrames + 1), 1e-6);
    ASSERT_TRUE(gw.run_until([this] { return counted("game_shit") == 0; }, 500));
    // 45 frames opaque, then 0.9975 falls by 0.0025 a frame: about 400 more.
    EXPECT_NEAR(static_cast<double>(gw.world().screen_frame()), 2 + kFullFrames + 399, 2);
}

TEST_F(DroppingsTest, ADroppingDoesNotShieldTheCanUnderIt) {
    place("game_can", kSpawnX, kSpawnY);
    place("game_shit", kSpawnX, kSpawnY);
    gw.tap(kSpawnX, kSpawnY);
    EXPECT_EQ(counted("game_can"), 0);
    EXPECT_EQ(gw.g().gamescore, 1);
}

TEST_F(DroppingsTest, TheDirectorSendsItAtTheUsualPlace) {
    director()->set_timer(0, 1);
    gw.world().random().force({16, 0, 0, 0});
    gw.run(2);
    Entity* can = gw.first("game_can_shit");
    ASSERT_NE(can, nullptr);
    EXPECT_EQ(can->x, kSpawnX);
    EXPECT_EQ(can->y, kSpawnY);
    EXPECT_EQ(can->anim_speed, 0.25);
}

}  // namespace
}  // namespace vimbo::test
