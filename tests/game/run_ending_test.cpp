// The end of a run: counted and saved at once, frozen 50 frames later under
// the game-over banner, whose release leads to the score screen.
#include <string>
#include <vector>

#include "game/run/ending.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr const char* kStats = "stats_115.ini";

class EndingTest : public RunTest {
protected:
    // Runs until the banner is there (the frame of its creation has run).
    game::run::GameOverBanner* run_to_banner() {
        gw.run_until([this] { return gw.first("game_over_banner") != nullptr; }, 200);
        return dynamic_cast<game::run::GameOverBanner*>(gw.first("game_over_banner"));
    }
    // A press and a release over the banner within one frame.
    void release_on_banner() {
        gw.press(240, 400);
        gw.release();
        gw.step();
    }
    double saved(const char* section, const char* key) {
        return gw.ini.number(kStats, section, key);
    }
};

TEST_F(EndingTest, MissedFirstCanEndsTheRunAndSavesTheStatistics) {
    start_run();
    Entity* can = first_can();
    ASSERT_NE(can, nullptr);
    gw.run(kCanLife - 1);
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    EXPECT_EQ(can->alpha, 0.5);
    EXPECT_EQ(gw.first("game_can"), can) << "a missed can stays on screen";
    EXPECT_EQ(counted("game_gameover"), 1);
    EXPECT_EQ(counted("game_MASTER"), 0);
    EXPECT_EQ(gw.g().click, 0);
    EXPECT_EQ(gw.g().counter_can, 1);
    EXPECT_EQ(gw.g().totalgames, 1);
    EXPECT_EQ(gw.g().totalpoints, 0);
    EXPECT_EQ(gw.sound.plays("snd_gameover"), 1);
    if (!gw.g().current_song.empty()) {
        EXPECT_TRUE(gw.sound.paused(gw.g().current_song));
    }

    EXPECT_EQ(saved("game_stats", "totalgames"), 1);
    EXPECT_EQ(saved("game_stats", "totalpoints"), 0);
    EXPECT_EQ(saved("death_stats", "counter_can"), 1);
    for (const char* key :
         {"counter_appear", "counter_camocan", "counter_colours", "counter_falsecat",
          "counter_horizontal", "counter_timer", "counter_cat", "counter_camocat",
          "counter_catncan", "counter_eyes", "counter_tail"}) {
        EXPECT_EQ(saved("death_stats", key), 0) << key;
    }
    EXPECT_EQ(gw.ini.value(kStats, "mini_stats", "counter_basket"), "")
        << "the run saves only its own statistics";
}

TEST_F(EndingTest, FiftyFramesLaterTheScreenFreezesUnderTheBanner) {
    start_run();
    first_can();
    gw.run(kCanLife);  // the can is missed in the last of these frames
    ASSERT_EQ(counted("game_gameover"), 1);
    EXPECT_EQ(counted("exit_game"), 0);
    gw.run(kEndPause - 1);
    EXPECT_EQ(counted("game_over_banner"), 0);
    gw.step();
    Entity* banner = gw.first("game_over_banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->x, 0);
    EXPECT_EQ(banner->y, 0);
    EXPECT_EQ(counted("game_gameover"), 0);
    EXPECT_EQ(counted("game_can"), 0) << "the failed can is frozen";
    EXPECT_EQ(counted("game_score_draw"), 0);
    EXPECT_EQ(counted("exit_game"), 1) << "the back key asks again";
}

TEST_F(EndingTest, BannerTakesAReleaseOnlyOnceFullyShown) {
    start_run();
    first_can();
    auto* banner = run_to_banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_NEAR(banner->alpha, 0.05, 1e-9);
    gw.run(kBannerFade - 1);  // its 20th frame: fully shown
    EXPECT_NEAR(banner->alpha, 1, 1e-9);
    EXPECT_EQ(banner->click_on, 0);
    // In its 21st frame the release comes before the banner notices that it is
    // shown; from the next frame on a release leads to the score screen.
    release_on_banner();
    EXPECT_EQ(banner->click_on, 1);
    release_on_banner();
    EXPECT_TRUE(screen_is("rm_game")) << "the first release was ignored";
    gw.step();
    EXPECT_TRUE(screen_is("rm_score"));
}

TEST_F(EndingTest, ZeroScoreJingleNeedsARecordOfTen) {
    struct Case {
        double score, record;
        int plays;
    };
    const std::vector<Case> cases = {{0, 10, 1}, {0, 9, 0}, {1, 50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score) + " record " + std::to_string(c.record));
        fresh_launch();
        start_run();
        hold_director();
        gw.g().gamescore = c.score;
        gw.g().hiscore = c.record;
        place("game_gameover", 0, 0);
        auto* banner = run_to_banner();
        ASSERT_NE(banner, nullptr);
        gw.run(kBannerFade + 1);
        const int before = gw.sound.plays("snd_gameover_zero");
        release_on_banner();
        EXPECT_EQ(gw.sound.plays("snd_gameover_zero") - before, c.plays);
    }
}

TEST_F(EndingTest, StatisticsGrowRunByRunAndComeBackAtTheNextLaunch) {
    start_run();
    first_can();
    gw.tap(kSpawnX, kSpawnY);  // 1 point
    hold_director();
    place("game_gameover", 0, 0);
    EXPECT_EQ(gw.g().totalgames, 1);
    EXPECT_EQ(gw.g().totalpoints, 1);

    gw.relaunch();
    start_run();
    EXPECT_EQ(gw.g().totalgames, 1);
    EXPECT_EQ(gw.g().totalpoints, 1);
    first_can();
    gw.run(kCanLife);
    EXPECT_EQ(gw.g().totalgames, 2);
    EXPECT_EQ(gw.g().counter_can, 1);
    EXPECT_EQ(saved("game_stats", "totalgames"), 2);
    EXPECT_EQ(saved("game_stats", "totalpoints"), 1);
}

}  // namespace
}  // namespace vimbo::test
