// The title screen's time line, the first launch against later launches,
// and the way on to the menu.
#include <algorithm>
#include <string>
#include <vector>

#include "core/number.hpp"
#include "fixture.hpp"

namespace vimbo::test {
namespace {

// Runs the title screen frame by frame and checks its events on the frame before they are due and
// on the frame itself, then what a skipping tap does to the rest of the time line. The later tests
// launch straight into other screens and check that the same loading and music start take place.
// Saved files decide much of this, so they are written before the start: with a saved name the
// last stage leads to the menu, while without a data file the keyboard opens first.
constexpr const char* kDataFile = "vimbo_data_115.ini";
constexpr double kStageX = 240, kStageY = 470;

// Searches the whole log, so it tells neither when nor how often a line came; the tests use the
// play count or the last line for that.
bool logged(const GameWorld& w, const std::string& line) {
    return std::find(w.sound.log.begin(), w.sound.log.end(), line) != w.sound.log.end();
}

// Runs until the frame `f` (counted from the start) has run.
void through(GameWorld& w, std::int64_t f) {
    while (w.world().frame() <= f) w.step();
}

class ShellTitle : public ::testing::Test {
protected:
    GameWorld w;
    // Call it before the start, which loads the name. A saved name keeps the keyboard closed, so a
    // tap on the last stage can reach the menu.
    void with_saved_name() { w.ini.put_text(kDataFile, "[player]\nplayername=PLAYER1\n"); }
};

TEST_F(ShellTitle, JinglesAtFramesZeroAnd68) {
    w.start();
    EXPECT_TRUE(logged(w, "play snd_intro1_happyalley"));
    // Returns once frame 67 has run, the last one before the second jingle is due. A call for a
    // frame that has already run does nothing.
    through(w, 67);
    EXPECT_FALSE(logged(w, "play snd_intro2_happyalley"));
    through(w, 68);
    EXPECT_TRUE(logged(w, "play snd_intro2_happyalley"));
    EXPECT_EQ(w.sound.plays("snd_intro1_happyalley"), 1);
}

TEST_F(ShellTitle, TitleGrowsFrom77ToFullSize) {
    w.start();
    Entity* title = w.first("title_title");
    ASSERT_NE(title, nullptr);
    through(w, 76);
    EXPECT_EQ(title->xscale, 0);
    through(w, 77);
    // The scale grows by 0.05 a frame, and frames 77 to 96 are 20 steps, which makes 1; frame 95
    // stands at 0.95. Repeated sums of 0.05 are not exact in binary, hence near and reached
    // instead of an equality.
    EXPECT_TRUE(near(title->xscale, 0.05));
    through(w, 95);
    EXPECT_FALSE(reached(title->xscale, 1));
    through(w, 96);
    EXPECT_TRUE(reached(title->xscale, 1));
    EXPECT_TRUE(reached(title->yscale, 1));
    through(w, 140);
    // Growth that did not stop would be at 64 times 0.05, or 3.2, by this frame.
    EXPECT_TRUE(near(title->xscale, 1));  // and stays there
}

TEST_F(ShellTitle, FirstStageAt99AndMusicAt102) {
    w.start();
    through(w, 98);
    EXPECT_EQ(w.count("title_animation_1"), 0);
    through(w, 99);
    ASSERT_EQ(w.count("title_animation_1"), 1);
    EXPECT_EQ(w.first("title_animation_1")->x, kStageX);
    EXPECT_EQ(w.first("title_animation_1")->y, kStageY);
    through(w, 101);
    EXPECT_FALSE(logged(w, "loop snd_music_happyalley"));
    through(w, 102);
    // Checking the last line also shows that no other sound followed the loop on this frame.
    EXPECT_EQ(w.sound.log.back(), "loop snd_music_happyalley");
    EXPECT_EQ(w.g().current_song, "snd_music_happyalley");
    EXPECT_EQ(w.g().music_onoff, 1);
    EXPECT_EQ(w.g().song[8], "snd_music_sunset");
}

TEST_F(ShellTitle, LastStageOnlyAfterTheFirstStagesAnimation) {
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("title_animation_2") > 0; }));
    // The last stage waits for the first one's animation, so the test gives a lower bound rather
    // than an exact frame.
    EXPECT_GT(w.world().frame(), 120);
    EXPECT_EQ(w.first("title_animation_1")->sprite_name(), "spr_title_animation_1c");
    EXPECT_EQ(w.first("title_animation_2")->x, kStageX);
}

TEST_F(ShellTitle, BackgroundAlternatesEvery15Frames) {
    w.start();
    EXPECT_EQ(w.world().background(4), "spr_title_bkg_2");
    through(w, 15);
    EXPECT_EQ(w.world().background(4), "spr_title_bkg_3");
    // Frame 29 is the last of the second picture's 15 frames; frame 30 begins the cycle again.
    through(w, 29);
    EXPECT_EQ(w.world().background(4), "spr_title_bkg_3");
    through(w, 30);
    EXPECT_EQ(w.world().background(4), "spr_title_bkg_2");
}

TEST_F(ShellTitle, VersionLabel) {
    w.start();
    EXPECT_TRUE(w.draw().has_text("v: 1.0"));
}

TEST_F(ShellTitle, ATapDuringTheIntroOnlySkipsIt) {
    // With a name saved nothing but the skip holds the menu back, so a release that leaked through
    // to the last stage would show up as a change of screen.
    with_saved_name();
    w.start();
    // Early enough that the first jingle has started while the second, the first stage and the
    // music are still to come.
    w.run(10);
    // Over the first stage's place: the press skips, its release leads nowhere.
    w.tap(kStageX, kStageY);
    // One more frame lets a wrongly requested screen change happen before the screen is checked.
    w.step();
    ASSERT_EQ(w.world().screen_name(), "rm_title");
    ASSERT_EQ(w.count("title_animation_2"), 1);
    EXPECT_EQ(w.count("title_skip"), 0);
    EXPECT_TRUE(near(w.first("title_title")->xscale, 1));
    EXPECT_EQ(w.first("title_animation_1")->sprite_name(), "spr_title_animation_1c");
    // The skip keeps the first stage in its final sprite but hides it, with the last stage
    // standing at the same place.
    EXPECT_FALSE(w.first("title_animation_1")->visible);
    EXPECT_TRUE(logged(w, "stop snd_intro1_happyalley"));
    EXPECT_TRUE(w.sound.is_playing("snd_music_happyalley"));
    EXPECT_EQ(w.g().current_song, "snd_music_happyalley");
    // Nothing of the intro comes later: no second jingle, no second start of
    // the music, no second stage.
    w.run(200);
    // The run has passed frames 68, 99 and 102, where the second jingle, the first stage and the
    // music would have come.
    EXPECT_EQ(w.sound.plays("snd_intro2_happyalley"), 0);
    EXPECT_EQ(w.sound.plays("snd_music_happyalley"), 1);
    EXPECT_EQ(w.count("title_animation_2"), 1);
    EXPECT_EQ(w.count("title_animation_1"), 1);
    // The same point that led nowhere during the intro now opens the menu.
    w.tap(kStageX, kStageY);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_menu");
}

TEST_F(ShellTitle, AReturningPlayerReachesTheMenuWithinASecondAndAHalf) {
    with_saved_name();
    w.start();
    // The first tap skips the intro and the second lands on the last stage, which unskipped would
    // not appear until after frame 120.
    w.tap(30, 700);  // anywhere
    w.tap(kStageX, kStageY);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_menu");
    EXPECT_LE(w.world().frame(), 90);  // 1.5 s at 60 frames a second
}

TEST_F(ShellTitle, ASkipAfterTheMusicStartedLeavesItPlaying) {
    with_saved_name();
    w.start();
    // Frame 110 lies between the music's start at 102 and the last stage, so the skip has only the
    // stage left to bring forward.
    through(w, 110);  // the jingles are over, the music plays, no last stage yet
    ASSERT_EQ(w.count("title_animation_2"), 0);
    w.tap(400, 100);
    EXPECT_EQ(w.count("title_animation_2"), 1);
    // A skip that started the music again would make this 2.
    EXPECT_EQ(w.sound.plays("snd_music_happyalley"), 1);
    EXPECT_TRUE(w.sound.is_playing("snd_music_happyalley"));
    EXPECT_EQ(w.sound.plays("snd_intro2_happyalley"), 1);
}

TEST_F(ShellTitle, APressAndReleaseInOneFrameSkipsAndGoesNoFurther) {
    with_saved_name();
    w.start();
    // Press and release are both given before the step, so one frame receives the two together and
    // the release meets a last stage that has only just come.
    w.press(kStageX, kStageY);
    w.release();
    w.step();
    w.step();
    EXPECT_EQ(w.count("title_animation_2"), 1);
    EXPECT_EQ(w.world().screen_name(), "rm_title");
}

TEST_F(ShellTitle, OnceTheLastStageStandsATapAnywhereElseDoesNothing) {
    with_saved_name();
    w.start();
    ASSERT_TRUE(w.run_until([&] { return w.count("title_animation_2") > 0; }));
    // Kept for comparison: the taps below must not play the jingle again.
    const int jingles = w.sound.plays("snd_intro1_happyalley");
    w.tap(240, 180);
    w.tap(30, 700);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_title");
    EXPECT_EQ(w.sound.plays("snd_intro1_happyalley"), jingles);
    // A skip during the first jingle logs this stop, so its absence shows that the late taps were
    // not taken as skips.
    EXPECT_FALSE(logged(w, "stop snd_intro1_happyalley"));
    w.tap(kStageX, kStageY);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_menu");
}

TEST(ShellTitleSkip, AFirstLaunchStillOpensTheKeyboardAndTheTapTypesNothing) {
    GameWorld w;
    w.start();
    // Where the keyboard's first key will be: the skipping touch reaches no key.
    w.tap(42, 571);
    w.step();
    EXPECT_EQ(w.count("title_kb_master"), 1);
    EXPECT_EQ(w.count("title_kb_full"), 1);
    // Loading without a file gives the name 000; the keyboard empties it, and a letter typed by
    // the skipping tap would show here.
    EXPECT_EQ(w.g().playername, "");
    w.tap(kStageX, kStageY);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_title");  // the name comes first
}

// A launch on another screen performs the same start-up.
TEST(ShellBoot, DirectLaunchLoadsBeforeTheScreenAndStartsTheMusic) {
    GameWorld w;
    // The name and the record come from this file and the game count from the next one, so both
    // must be read before the checks, which follow the start without a further step.
    w.ini.put_text(kDataFile, "[player]\nplayername=ABCDE\n[scores]\nhiscore=12\n");
    w.ini.put_text("stats_115.ini", "[game_stats]\ntotalgames=4\n");
    w.start("rm_stats");
    EXPECT_EQ(w.g().playername, "ABCDE");
    EXPECT_EQ(w.g().hiscore, 12);
    EXPECT_EQ(w.g().totalgames, 4);
    EXPECT_EQ(w.g().music_onoff, 1);
    EXPECT_EQ(w.g().current_song, "snd_music_happyalley");
    EXPECT_TRUE(logged(w, "loop snd_music_happyalley"));
    // The start-up piece has done its work and is gone by the time the start returns.
    EXPECT_EQ(w.count("shell_boot"), 0);
    EXPECT_EQ(w.count("exit_game"), 1);  // the back key asks here too
}

TEST(ShellBoot, MenuOnADirectLaunchSeesTheRecord) {
    GameWorld w;
    w.ini.put_text(kDataFile, "[scores]\nhiscore=10\n");
    w.start("rm_menu");
    // The frame depends on the record, so this fails if the menu is built before the record of 10
    // is loaded.
    EXPECT_EQ(w.first("menu_can_start")->shown_frame(), 1);
    EXPECT_EQ(w.count("exit_game"), 1);  // the menu adds none of its own
}

TEST(ShellBoot, CreditsOnADirectLaunchPauseTheFirstTrack) {
    GameWorld w;
    w.start("rm_credits");
    // The whole log is compared, so the first track must start before it is paused, and an extra
    // sound would fail the test.
    const std::vector<std::string> expected{
        "loop snd_music_happyalley", "pause snd_music_happyalley", "play snd_song_discochino"};
    EXPECT_EQ(w.sound.log, expected);
}

struct LaunchCase {
    // Becomes part of the test's name, so it must be unique and use letters, digits and
    // underscores only.
    const char* what;
    const char* data_file;  // nullptr: no file
    const char* name;       // the name after loading
    bool keyboard;
};

class ShellTitleLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(ShellTitleLaunch, KeyboardOpensOnlyWithoutAName) {
    const LaunchCase& c = GetParam();
    GameWorld w;
    if (c.data_file) w.ini.put_text(kDataFile, c.data_file);
    w.start();
    // Checked before the last stage comes, because an opening keyboard empties the name.
    EXPECT_EQ(w.g().playername, c.name);
    ASSERT_TRUE(w.run_until([&] { return w.count("title_animation_2") > 0; }));
    // Comparing with the expected flag lets one line check both that the keyboard opens and that
    // it stays closed.
    EXPECT_EQ(w.count("title_kb_master") == 1, c.keyboard);
    EXPECT_EQ(w.count("title_kb_full") == 1, c.keyboard);
    if (c.keyboard) {
        EXPECT_EQ(w.g().playername, "");  // emptied for typing
    }
    // The music starts whether or not the keyboard is open.
    EXPECT_TRUE(w.sound.is_playing("snd_music_happyalley"));
}

// A missing file and a missing key differ: no file gives 000 and opens the keyboard, while a file
// without the key gives 0, which counts as a name and keeps it closed.
INSTANTIATE_TEST_SUITE_P(
    ShellLaunches, ShellTitleLaunch,
    ::testing::Values(LaunchCase{"first", nullptr, "000", true},
                      LaunchCase{"named", "[player]\nplayername=ABCDE\n", "ABCDE", false},
                      LaunchCase{"no_name_key", "[scores]\nhiscore=3\n", "0", false}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace vimbo::test
