// The smoke and toxic cans: a press on the valve pays a point, a press lower
// down or no press lets out two clouds; the toxic cloud drains the score, but
// only while the run goes on.
#include <string>
#include <vector>

#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr double kValveY = 464;  // the lowest press that hits the valve
constexpr int kPayDelay = 10;
constexpr int kSmokeHold = 300, kToxicHold = 200;
constexpr int kDrainEvery = 30;
constexpr int kCloudBuildUp = 19;  // frames from 0.05 to full

struct CanCase {
    std::string kind;
    int patience;
    std::string left_cloud, right_cloud;
};
const std::vector<CanCase> kCans = {
    {"game_smoke_can", 20, "game_smokegas", "game_smokegas"},
    {"game_toxic_can", 30, "game_toxicgas1", "game_toxicgas2"},
};

class SmokeTest : public RunTest {
protected:
    void SetUp() override { begin(); }
    void begin() {
        start_run();
        hold_director();
    }
    // The left and the right cloud of a release, wherever the can stood.
    // Checked in the frame of the release, once the clouds have drifted 2 px.
    void expect_clouds_at_the_top(const CanCase& c) {
        Entity* left = gw.first(c.left_cloud);
        Entity* right = gw.world().all(c.right_cloud).back();
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(left->x, -240 + 2);
        EXPECT_EQ(right->x, 240 + 2);
        EXPECT_EQ(left->y, 0);
        EXPECT_EQ(right->y, 0);
    }
    int clouds() {
        return counted("game_smokegas") + counted("game_toxicgas1") + counted("game_toxicgas2");
    }
};

TEST_F(SmokeTest, APressOnTheValvePaysAPointTenFramesLater) {
    for (const CanCase& c : kCans) {
        SCOPED_TRACE(c.kind);
        fresh_launch();
        begin();
        place(c.kind, kSpawnX, kSpawnY);
        gw.press(kSpawnX, kValveY);
        gw.step();
        Entity* ok = gw.first("game_smoke_ok");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(counted(c.kind), 0);
        EXPECT_EQ(gw.g().gamescore, 0) << "not yet";
        gw.release();
        gw.run(kPayDelay - 1);
        EXPECT_EQ(gw.g().gamescore, 0);
        gw.step();
        EXPECT_EQ(gw.g().gamescore, 1);
        EXPECT_EQ(counted("game_smoke_ok"), 0);
        Entity* hit = gw.first("game_hit");
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->y, kSpawnY - 60);
        EXPECT_EQ(director()->timer(0), kRearm);
        EXPECT_EQ(clouds(), 0);
        EXPECT_EQ(gw.sound.plays("snd_hit_minus"), 0);
    }
}

TEST_F(SmokeTest, APressBelowTheValveLetsTheGasOut) {
    for (const CanCase& c : kCans) {
        SCOPED_TRACE(c.kind);
        fresh_launch();
        begin();
        place(c.kind, kSpawnX, kSpawnY);
        const int dents = gw.sound.plays("snd_hit_minus"), gas = gw.sound.plays("snd_gas");
        gw.press(kSpawnX, kValveY + 1);
        gw.step();
        EXPECT_EQ(gw.sound.plays("snd_hit_minus"), dents + 1);
        EXPECT_EQ(gw.sound.plays("snd_gas"), gas + 1);
        EXPECT_EQ(counted("game_smoke_ok"), 0);
        expect_clouds_at_the_top(c);
        gw.release();
        ASSERT_TRUE(gw.run_until(
            [this] { return counted("game_smoke_out") + counted("game_toxic_out") == 0; }, 60));
        EXPECT_EQ(director()->timer(0), kRearm) << "re-armed when the release has played";
        EXPECT_EQ(gw.g().totalgames, 0) << "no end of the run";
    }
}

TEST_F(SmokeTest, LeftAloneTheCanLetsTheGasOutInItsTime) {
    for (const CanCase& c : kCans) {
        SCOPED_TRACE(c.kind);
        fresh_launch();
        begin();
        place(c.kind, kSpawnX, kSpawnY);
        gw.run(c.patience);
        EXPECT_EQ(clouds(), 0);
        const int dents = gw.sound.plays("snd_hit_minus");
        gw.step();
        expect_clouds_at_the_top(c);
        EXPECT_EQ(gw.sound.plays("snd_hit_minus"), dents);
        EXPECT_EQ(gw.g().counter_can + gw.g().counter_cat, 0);
    }
}

TEST_F(SmokeTest, AHalfOfAPairReleasesAtTheSamePlaces) {
    for (double x : {kLeftX, kRightX}) {
        fresh_launch();
        begin();
        place("game_smoke_can", x, kSpawnY);
        gw.run(21);
        expect_clouds_at_the_top(kCans[0]);
    }
}

TEST_F(SmokeTest, PressesCountOnlyWhileTheGateIsOpen) {
    place("game_smoke_can", kSpawnX, kSpawnY);
    gw.g().click = 0;
    gw.tap(kSpawnX, kValveY);
    gw.tap(kSpawnX, kSpawnY);
    EXPECT_EQ(counted("game_smoke_can"), 1);
    EXPECT_EQ(counted("game_smoke_ok"), 0);
    EXPECT_EQ(clouds(), 0);
}

TEST_F(SmokeTest, CloudsBuildUpDriftWrapAndFade) {
    struct Cloud {
        std::string kind;
        int hold;
    };
    for (const Cloud& c : std::vector<Cloud>{{"game_smokegas", kSmokeHold},
                                             {"game_toxicgas1", kToxicHold},
                                             {"game_toxicgas2", kToxicHold}}) {
        SCOPED_TRACE(c.kind);
        fresh_launch();
        begin();
        Entity* left = place(c.kind, -240, 0);
        Entity* right = place(c.kind, 240, 0);
        EXPECT_NEAR(left->alpha, 0.05, 1e-9);
        gw.run(kCloudBuildUp - 1);
        EXPECT_LT(left->alpha, 1 - 1e-6);
        gw.step();
        EXPECT_NEAR(left->alpha, 1, 1e-6);
        // They drift right at 2 px a frame and wrap (the right one after some
        // 120 frames), staying one field apart so that the two pictures always
        // cover the whole width; checked while the shorter-lived clouds last.
        for (int i = 0; i < kToxicHold - kCloudBuildUp; ++i) {
            const double lo = std::min(left->x, right->x);
            const double hi = std::max(left->x, right->x);
            ASSERT_NEAR(hi - lo, 480, 1e-6) << "frame " << i;
            ASSERT_LE(lo, 0);
            ASSERT_GE(lo, -480);
            gw.step();
        }
        fresh_launch();
        begin();
        place(c.kind, 0, 0);
        ASSERT_TRUE(gw.run_until([&] { return counted(c.kind) == 0; }, 400));
        EXPECT_NEAR(static_cast<double>(gw.world().screen_frame()), 1 + c.hold + 20, 1);
    }
}

TEST_F(SmokeTest, ToxicGasTakesAPointAtOnceAndOneEveryThirtyFrames) {
    gw.g().gamescore = 3;
    place("game_toxic_can", kSpawnX, kSpawnY);
    gw.press(kSpawnX, kSpawnY);
    gw.step();
    EXPECT_EQ(gw.g().gamescore, 2);
    EXPECT_EQ(counted("game_points_minus1"), 1);
    gw.release();
    gw.run(kDrainEvery);
    EXPECT_EQ(gw.g().gamescore, 1);
    gw.run(kDrainEvery);
    EXPECT_EQ(gw.g().gamescore, 0);
    gw.run(kDrainEvery);
    EXPECT_EQ(gw.g().gamescore, 0) << "the score display raises -1 back to 0";
    EXPECT_EQ(counted("game_points_minus1"), 0) << "the drain makes no popup";
}

TEST_F(SmokeTest, TwoToxicReleasesDrainTogether) {
    gw.g().gamescore = 20;
    place("game_toxicgas1", -240, 0);
    gw.run(10);
    place("game_toxicgas1", -240, 0);
    EXPECT_EQ(gw.g().gamescore, 18);
    gw.run(kDrainEvery - 10 + 1);
    EXPECT_EQ(gw.g().gamescore, 17) << "the first drain";
    gw.run(10);
    EXPECT_EQ(gw.g().gamescore, 16) << "the second";
}

// The fault: a toxic cloud alive at the end of a run kept draining the score
// after the run had been counted and saved.
TEST_F(SmokeTest, AToxicCloudChangesNothingOnceTheRunHasEnded) {
    gw.g().gamescore = 10;
    place("game_toxicgas1", -240, 0);
    EXPECT_EQ(gw.g().gamescore, 9);
    place("game_gameover", 0, 0);  // the run ends with 9
    EXPECT_EQ(gw.g().totalpoints, 9);
    gw.run(3 * kDrainEvery);
    EXPECT_EQ(gw.g().gamescore, 9);
    // A release after the end (a can that times out beside a failed half)
    // costs nothing either.
    place("game_toxicgas1", -240, 0);
    EXPECT_EQ(gw.g().gamescore, 9);
    EXPECT_EQ(counted("game_points_minus1"), 0);
    EXPECT_EQ(gw.ini.number("stats_115.ini", "game_stats", "totalpoints"), 9);
}

// The fault: a valve hit just before the other half of a pair failed paid its
// point after the run had ended.
TEST_F(SmokeTest, AValvePressPaysNothingOnceThePartnerHasFailed) {
    director()->set_timer(0, 200);
    gw.world().random().force({0});
    place("game_smoke_can", kLeftX, kSpawnY);
    Entity* can = place("game_can", kRightX, kSpawnY);
    can->set_timer(0, 4);  // the can times out before the point is paid
    gw.press(kLeftX, kValveY);
    gw.step();
    ASSERT_EQ(counted("game_smoke_ok"), 1);
    gw.release();
    ASSERT_TRUE(gw.run_until([this] { return counted("game_gameover") > 0; }, 10));
    gw.run(kPayDelay);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(counted("game_points_plus1"), 0);
    EXPECT_EQ(gw.g().counter_can, 1);
    // And once the gate has closed, the valve takes no press at all.
    fresh_launch();
    begin();
    place("game_smoke_can", kLeftX, kSpawnY);
    place("game_gameover", 0, 0);
    gw.tap(kLeftX, kValveY);
    EXPECT_EQ(counted("game_smoke_ok"), 0);
    EXPECT_EQ(gw.g().gamescore, 0);
}

TEST_F(SmokeTest, AFrozenCanNeverReleasesGas) {
    for (const CanCase& c : kCans) {
        SCOPED_TRACE(c.kind);
        fresh_launch();
        begin();
        director()->set_timer(0, 200);
        gw.world().random().force({0, 1});  // the smoke can's colour; an ordinary cat
        place(c.kind, kLeftX, kSpawnY);
        place("game_cat", kRightX, kSpawnY);
        gw.tap(kRightX, kSpawnY);
        EXPECT_EQ(counted(c.kind), 0) << "frozen";
        gw.run(60);
        EXPECT_EQ(clouds(), 0);
        EXPECT_EQ(gw.g().counter_cat, 1);
    }
}

TEST_F(SmokeTest, TheDirectorSendsSmokeThreeTimesInFour) {
    const std::vector<std::pair<int, std::string>> slots = {
        {0, "game_smoke_can"}, {1, "game_smoke_can"}, {2, "game_smoke_can"}, {3, "game_toxic_can"}};
    for (const auto& [slot, kind] : slots) {
        SCOPED_TRACE(kind);
        fresh_launch();
        begin();
        director()->set_timer(0, 1);
        gw.world().random().force({17, 0, 0, 0, slot});
        gw.run(2);
        Entity* can = gw.first(kind);
        ASSERT_NE(can, nullptr);
        EXPECT_EQ(can->x, kSpawnX);
        EXPECT_EQ(can->anim_speed, 0.4);
        EXPECT_GE(gw.g().image_index_can, 0);
        EXPECT_LE(gw.g().image_index_can, 5);
    }
}

}  // namespace
}  // namespace vimbo::test
