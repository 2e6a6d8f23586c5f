// The tutorial's frame: the course menu, the drill steps, saving a pass once,
// the failure sequence and the way back.
#include <string>
#include <vector>

#include "game/tutorial/director.hpp"
#include "tutorial_helpers.hpp"

namespace vimbo::test {
namespace {

TEST_F(TutorialTest, EachButtonStartsItsCourseThirtyFramesAfterTheRelease) {
    struct Case {
        int course;
        const char* first_piece;
        const char* banner_set;
    };
    const std::vector<Case> cases = {{1, "tuto_can_1_0", "spr_tuto_banners_1"},
                                     {2, "tuto_falsecat_2_0", "spr_tuto_banners_2"},
                                     {3, "tuto_away_3a_0", "spr_tuto_banners_3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_piece);
        open_tutorial();
        EXPECT_EQ(counted("back_room"), 1);
        gw.tap(kButtonX, kCourseY[c.course]);
        EXPECT_EQ(gw.g().button_score, c.course);
        EXPECT_EQ(counted("tuto_buttons"), 0);
        EXPECT_EQ(counted("tuto_back"), 1);
        EXPECT_EQ(gw.first("tuto_back")->sprite_name(), "spr_tuto_back") << "it says: the courses";
        EXPECT_EQ(counted("back_room"), 0);
        EXPECT_EQ(banner_frame(), 0);
        EXPECT_TRUE(gw.draw().has_text("0"));
        gw.run(kCourseStart - 1);
        EXPECT_EQ(counted(c.first_piece), 0);
        gw.step();
        EXPECT_EQ(counted(c.first_piece), 1);
        EXPECT_EQ(gw.first("tuto_banners")->sprite_name(), c.banner_set);
    }
}

TEST_F(TutorialTest, DrillTablesNameEveryPieceOfTheirCourse) {
    struct Row {
        int course, azar;
        std::string kind;
    };
    const std::vector<Row> rows = {
        {1, 0, "tuto_can_1"},          {1, 1, "tuto_can_1"},      {1, 2, "tuto_cat_1"},
        {1, 3, "tuto_appear_1"},       {1, 4, "tuto_golden_1"},   {1, 5, "tuto_horizontal_1"},
        {2, 0, "tuto_can_2"},          {2, 1, "tuto_can_2"},      {2, 2, "tuto_cat_2"},
        {2, 3, "tuto_falsecat_2"},     {2, 4, "tuto_eyes_2a"},    {2, 5, "tuto_tail_2"},
        {2, 6, "tuto_catncan_2a"},     {2, 7, "tuto_russian_2a"}, {2, 8, "tuto_pairs_master_2"},
        {2, 9, "tuto_pairs_master_2"}, {3, 0, "tuto_away_3a"},    {3, 1, "tuto_camo_3a"},
        {3, 2, "tuto_colours_3a"},     {3, 3, "tuto_maths_3a"},   {3, 4, "tuto_smoke_3a"},
        {3, 5, "tuto_shit_3a"},        {3, 6, "tuto_timer_3a"}};
    open_tutorial();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind + " " + std::to_string(r.azar));
        EXPECT_TRUE(gw.world().has_kind(r.kind));
        Random random;
        random.force({1, 0});
        const auto s = game::tutorial::drill_spawn(r.course, r.azar, random);
        EXPECT_EQ(s.kind, r.kind);
    }
    // Whatever a drill step makes is its course's challenge in play: the next
    // step waits for it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        open_tutorial();
        EXPECT_FALSE(game::tutorial::challenge_in_play(gw.world(), r.course));
        place(r.kind);
        EXPECT_TRUE(game::tutorial::challenge_in_play(gw.world(), r.course));
    }
    Random random;
    random.force({0, 300});
    const auto crossing = game::tutorial::drill_spawn(1, 5, random);
    EXPECT_EQ(crossing.x, -80);
    EXPECT_EQ(crossing.y, 300);
}

// A drill step with the counter at 25 or more passes the course once.
TEST_F(TutorialTest, ACourseIsSavedOnceAtTwentyFivePointsOrMore) {
    for (double points : {25.0, 27.0}) {
        SCOPED_TRACE(points);
        gw.ini.remove(kData);
        gw.relaunch();
        open_tutorial();
        pick(1);
        hold_master();
        gw.world().each("tuto_can_1_0", [](Entity& e) { e.remove(); });
        gw.g().tuto_1 = points;
        const int writes = gw.ini.writes;
        master()->set_timer(0, 1);
        gw.run(2);
        EXPECT_EQ(gw.ini.writes, writes + 1);
        EXPECT_EQ(gw.g().tuto_a, 1);
        EXPECT_EQ(counted("tuto_success"), 1);
        EXPECT_EQ(counted("tuto_MASTER"), 0);
        EXPECT_EQ(gw.g().click, 0);
    }

    // Passed before: nothing is saved and no success is shown, but the course
    // is done, and the display says so and leads back to the course menu.
    open_tutorial();
    pick(1);
    hold_master();
    gw.world().each("tuto_can_1_0", [](Entity& e) { e.remove(); });
    gw.g().tuto_1 = 25;
    const int writes = gw.ini.writes;
    master()->set_timer(0, 1);
    gw.run(2);
    EXPECT_EQ(gw.ini.writes, writes);
    EXPECT_EQ(counted("tuto_success"), 0);
    EXPECT_EQ(counted("tuto_done"), 1);
    EXPECT_EQ(counted("tuto_MASTER"), 0) << "nothing more is spawned";
    EXPECT_EQ(gw.first("tuto_done")->sprite_name(), "spr_tuto_done");
    gw.run(211);
    EXPECT_EQ(counted("tuto_done"), 0);
    EXPECT_EQ(counted("tuto_buttons"), 3);
    EXPECT_EQ(gw.g().tuto_a, 1);
}

// Mended: whatever closes a display that ends a course (a press on it, or its
// own time while a finger is held over it), the touch ends there: its release
// starts no course on the menu that comes in its place.
TEST_F(TutorialTest, TheTouchThatClosesACourseDisplayStartsNothingOnTheMenu) {
    struct Case {
        const char* display;
        int press_at;  // frames after the display came
        int release_after;
    };
    // The course 1 button stands where the display stood (240, 200).
    const std::vector<Case> cases = {{"tuto_success", 121, 1},
                                     {"tuto_success", 150, 6},
                                     {"tuto_done", 121, 6},
                                     {"tuto_success", 10, 205},
                                     {"tuto_done", 100, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " pressed at " + std::to_string(c.press_at));
        open_tutorial();
        pick(1);
        gw.world().each("tuto_MASTER", [](Entity& e) { e.remove(); });
        gw.world().each("tuto_can_1_0", [](Entity& e) { e.remove(); });
        place(c.display, 240, 300);
        gw.run(c.press_at - 1);
        gw.press(240, 200);
        gw.run(c.release_after);
        gw.release();
        gw.run(kCourseStart + 2);
        EXPECT_EQ(counted(c.display), 0);
        EXPECT_EQ(counted("tuto_buttons"), 3) << "back on the menu, and still there";
        EXPECT_EQ(gw.g().button_score, 0);
        EXPECT_EQ(counted("tuto_can_1_0"), 0);
        EXPECT_EQ(counted("back_room"), 1);
        gw.tap(240, 200);  // the next touch is a touch again
        EXPECT_EQ(gw.g().button_score, 1);
    }
}

TEST_F(TutorialTest, SuccessDisplayWaitsThenTakesAPressThenLeavesByItself) {
    open_tutorial();
    const std::string song = gw.g().current_song;
    ASSERT_FALSE(song.empty());
    Entity* s = place("tuto_success", 240, 300);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(gw.sound.paused(song));
    EXPECT_EQ(gw.sound.plays("snd_newrecord"), 1);
    tap_now(240, 300);
    EXPECT_EQ(counted("tuto_success"), 1) << "no press in the first 120 frames";
    gw.run(119);
    EXPECT_EQ(gw.g().click, 1);
    tap_now(240, 300);
    gw.step();
    EXPECT_EQ(counted("tuto_success"), 0);
    EXPECT_EQ(counted("tuto_buttons"), 3);
    EXPECT_FALSE(gw.sound.paused(song));
}

// The failure: 10 frames to the banner, 67 to full, then the counter is 0
// and the next drill piece comes 50 frames later.
TEST_F(TutorialTest, AFailureRestartsTheDrillFromZeroAtTheRightFrames) {
    open_tutorial();
    pick(1);
    hold_master();
    gw.world().each("tuto_can_1_0", [](Entity& e) { e.remove(); });
    gw.g().tuto_1 = 7;
    gw.g().click = 1;
    gw.world().random().force({0});
    place("tuto_can_1");  // placed between frames: its 40 frames start with the next
    gw.run(40);
    EXPECT_EQ(counted("tuto_gameover"), 0);
    gw.step();
    EXPECT_EQ(counted("tuto_gameover"), 1);
    EXPECT_EQ(gw.g().click, 0);
    EXPECT_EQ(gw.first("tuto_can_1")->alpha, 0.5);
    gw.run(kBannerDelay);
    // The banner is made by a timer and rises in the same frame: 67 rises
    // end 10 + 66 frames after the failure.
    EXPECT_EQ(counted("tuto_gameover_banner"), 1);
    EXPECT_EQ(counted("tuto_can_1"), 1);
    gw.run(5);
    EXPECT_EQ(counted("tuto_can_1"), 0) << "removed 15 frames after its failure";
    gw.run(kBannerFadeIn - 2 - 5);
    EXPECT_EQ(counted("tuto_gameover_banner"), 1);
    EXPECT_EQ(gw.g().tuto_1, 7);
    gw.step();
    EXPECT_EQ(counted("tuto_gameover_banner"), 0);
    EXPECT_EQ(gw.g().tuto_1, 0);
    gw.world().random().force({0, 0});
    gw.run(kRestart - 1);
    EXPECT_EQ(counted("tuto_can_1"), 0);
    gw.step();
    EXPECT_EQ(counted("tuto_can_1"), 1);
    EXPECT_EQ(gw.g().click, 1);
}

TEST_F(TutorialTest, AWrongSumBelowZeroShowsOnTheScoreLineAndAFailureResetsIt) {
    open_tutorial();
    pick(3);
    hold_master();
    gw.g().tuto_3 = -1;
    EXPECT_TRUE(gw.draw().has_text("-1"));
    place("tuto_gameover", 0, 0);
    gw.run(kBannerDelay + kBannerFadeIn);
    EXPECT_EQ(gw.g().tuto_3, 0);
}

// Mended: leaving during a failure or a success stops their jingles and
// resumes the music, or the menu would be silent.
TEST_F(TutorialTest, LeavingDuringAFailureOrASuccessResumesTheMusic) {
    for (const char* outcome : {"tuto_gameover", "tuto_success"}) {
        SCOPED_TRACE(outcome);
        open_tutorial();
        const std::string song = gw.g().current_song;
        pick(1);
        place(outcome, 0, 0);
        EXPECT_TRUE(gw.sound.paused(song));
        gw.step();
        Entity* back = gw.first("tuto_back");
        ASSERT_NE(back, nullptr);
        tap_now(back->x, back->y);
        gw.step();
        EXPECT_EQ(counted("tuto_buttons"), 3);
        EXPECT_FALSE(gw.sound.paused(song));
        EXPECT_FALSE(gw.sound.is_playing("snd_gameover"));
        EXPECT_FALSE(gw.sound.is_playing("snd_newrecord"));
    }
}

// Mended: one challenge at a time. A piece that reports during a failure
// calls nothing; only the failure banner calls the next drill step.
TEST_F(TutorialTest, NoChallengeIsSpawnedWhileAFailureIsOnScreen) {
    open_tutorial();
    pick(2);
    hold_master();
    gw.world().each("tuto_falsecat_2_0", [](Entity& e) { e.remove(); });
    gw.g().click = 1;
    // A pair of a can and a cat: the can times out at 40, the cat leaves at 35
    // of its own, started 10 frames later, in the middle of the failure.
    place("tuto_can_2", 180, 540);
    gw.run(10);
    place("tuto_cat_2", 300, 540);
    gw.run(31);
    ASSERT_EQ(counted("tuto_gameover"), 1);
    gw.run(10);
    EXPECT_EQ(counted("tuto_cat_2"), 0) << "the cat left, reporting during the failure";
    EXPECT_EQ(master()->timer(1), -1);
    const int pieces_before = gw.world().live_count();
    gw.run(kBannerDelay + kBannerFadeIn - 1 - 10);
    EXPECT_EQ(counted("tuto_gameover_banner"), 0);
    EXPECT_EQ(master()->timer(1), kRestart);
    EXPECT_LE(gw.world().live_count(), pieces_before);
    for (const char* kind :
         {"tuto_can_2", "tuto_cat_2", "tuto_falsecat_2", "tuto_pairs_master_2"}) {
        EXPECT_EQ(counted(kind), 0) << kind;
    }
}

}  // namespace
}  // namespace vimbo::test
