// The overlays: the exit question on the back key, the pause after the
// operating system sent the game away, and the music switch.
#include <string>

#include "fixture.hpp"

namespace vimbo::test {
namespace {

constexpr double kYesX = 190, kNoX = 290, kAnswerY = 500;
constexpr double kSwitchX = 48, kSwitchY = 752;
constexpr double kCreditsX = 240, kCreditsY = 750;

class ShellOverlays : public ::testing::Test {
protected:
    GameWorld w;
    void SetUp() override {
        w.start("rm_menu");
        ASSERT_TRUE(w.run_until([&] { return w.count("music_onoff") > 0; }, 100));
        w.run(10);  // the buttons are up too
    }
    void hold_back(int frames) {
        w.key_down(Key::back);
        w.run(frames);
        w.key_up(Key::back);
        w.step();
    }
};

TEST_F(ShellOverlays, ExitQuestionIsHiddenUntilTheBackKey) {
    Entity* question = w.first("exit_game");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->alpha, 0);
    EXPECT_TRUE(question->persistent);
    hold_back(1);
    EXPECT_EQ(question->alpha, 1);
    EXPECT_EQ(w.count("exit_yes"), 1);
    EXPECT_EQ(w.count("exit_no"), 1);
    EXPECT_EQ(w.count("menu_can_start"), 0);  // frozen
    EXPECT_EQ(w.first("exit_yes")->shown_frame(), 0);
    EXPECT_EQ(w.first("exit_no")->shown_frame(), 1);
}

// Held for thousands of frames, the key once added a pair of buttons each
// frame without bound; the question is asked once while it is up.
TEST_F(ShellOverlays, HeldBackKeyAsksOnce) {
    const int before = w.world().live_count();
    hold_back(2000);
    EXPECT_EQ(w.count("exit_yes"), 1);
    EXPECT_EQ(w.count("menu_can_start"), 0);  // frozen
    w.world().resume_all();                   // nothing waits under the pair either
    EXPECT_EQ(w.count("exit_yes"), 1);
    EXPECT_EQ(w.count("exit_no"), 1);
    EXPECT_EQ(w.count("exit_game"), 1);
    EXPECT_EQ(w.world().live_count(), before + 2);
}

TEST_F(ShellOverlays, OneNoClosesTheQuestion) {
    hold_back(3);
    w.tap(kNoX, kAnswerY);
    w.world().resume_all();  // nothing is left waiting either
    EXPECT_EQ(w.count("exit_yes"), 0);
    EXPECT_EQ(w.count("exit_no"), 0);
    EXPECT_EQ(w.first("exit_game")->alpha, 0);
    EXPECT_EQ(w.count("menu_can_start"), 1);
    EXPECT_FALSE(w.world().quit_requested());
    // The question asks again afterwards.
    hold_back(1);
    EXPECT_EQ(w.count("exit_yes"), 1);
}

TEST_F(ShellOverlays, YesQuits) {
    hold_back(2);
    w.tap(kYesX, kAnswerY);
    EXPECT_TRUE(w.world().quit_requested());
}

TEST_F(ShellOverlays, SuspendedQuestionIgnoresTheBackKey) {
    w.world().suspend_kind("exit_game");
    hold_back(2);
    EXPECT_EQ(w.count("exit_yes"), 0);
    EXPECT_EQ(w.count("menu_can_start"), 1);
}

TEST_F(ShellOverlays, PauseOverlayOnceAndATapResumes) {
    w.background();
    w.step();
    EXPECT_EQ(w.count("pause"), 1);
    EXPECT_EQ(w.count("menu_can_start"), 0);
    w.background();  // reported again while the overlay is up
    w.step();
    EXPECT_EQ(w.count("pause"), 1);
    w.tap(400, 100);  // anywhere over the overlay
    EXPECT_EQ(w.count("pause"), 0);
    EXPECT_EQ(w.count("menu_can_start"), 1);
    // Watching again.
    w.background();
    w.step();
    EXPECT_EQ(w.count("pause"), 1);
}

TEST_F(ShellOverlays, MusicSwitchMutesEverything) {
    Entity* sw = w.first("music_onoff");
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->shown_frame(), 0);
    w.tap(kSwitchX, kSwitchY);
    EXPECT_EQ(w.sound.master_volume(), 0);  // effects and music alike
    EXPECT_EQ(w.g().music_onoff, 0);
    EXPECT_EQ(sw->shown_frame(), 1);
    w.tap(kSwitchX, kSwitchY);
    EXPECT_EQ(w.sound.master_volume(), 1);
    EXPECT_EQ(w.g().music_onoff, 1);
    EXPECT_EQ(sw->shown_frame(), 0);
}

TEST_F(ShellOverlays, MusicSwitchShowsTheMuteWhenTheMenuReturns) {
    w.tap(kSwitchX, kSwitchY);
    w.world().goto_screen("rm_menu");
    ASSERT_TRUE(w.run_until([&] { return w.count("music_onoff") > 0; }, 100));
    EXPECT_EQ(w.first("music_onoff")->shown_frame(), 1);
}

TEST_F(ShellOverlays, MusicSwitchDoesNothingUnderALockMessage) {
    w.tap(kCreditsX, kCreditsY);
    ASSERT_EQ(w.count("locked_messages"), 1);
    w.tap(kSwitchX, kSwitchY);
    EXPECT_EQ(w.sound.master_volume(), 1);
    EXPECT_EQ(w.g().music_onoff, 1);
}

}  // namespace
}  // namespace vimbo::test
