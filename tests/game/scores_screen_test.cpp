// The score screen: the new-record banner, the record, the two ways on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/scores_world.hpp"

namespace vimbo::test {
namespace {

// Score and record are set before the screen is entered, and comparing them picks one of two
// states. A score above the record is saved at once and brings up the banner, which holds back
// everything else; a tap after its 60 locked frames removes it, and ten frames later the normal
// display follows. Otherwise the six normal objects come up directly. The tests read the outcome
// from object counts, the sound log, the stored file and the recorded drawing.
constexpr const char* kDataFile = "vimbo_data_115.ini";
constexpr double kBannerX = 240, kBannerY = 350;
// The two buttons share one height, so a single y serves for both.
constexpr double kRetryX = 130, kBackX = 350, kButtonY = 720;

// The whole recorded line must match, with its font, position and alignment, so moving a text on
// the screen breaks the tests that use this.
bool has_line(const RecordingCanvas& c, const std::string& line) {
    return std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
}

// Index of the first log entry equal to `entry` at or after `from`, or -1.
int log_index(const std::vector<std::string>& log, const std::string& entry, std::size_t from = 0) {
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i] == entry) return static_cast<int>(i);
    }
    return -1;
}

// True when each of the six objects exists exactly once, so a doubled object fails as a missing
// one does. A false result does not mean that all six are absent; tests that need this count the
// objects themselves.
bool normal_display(ScoreWorld& w) {
    return w.count("draw_name") == 1 && w.count("score_highscore") == 1 &&
           w.count("score_newscore") == 1 && w.count("score_http") == 1 &&
           w.count("score_retry") == 1 && w.count("score_back") == 1;
}

TEST(ScoreScreen, OnlyAScoreAboveTheRecordIsANewRecord) {
    struct Case {
        double gamescore, hiscore;
        bool record;
    };
    const Case cases[] = {
        {15, 15, false},  // equal to the record
        {0, 0, false},    // first run after a fresh install
        {3, 20, false},  {16, 15, true}, {1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.gamescore) + " record " +
                     std::to_string(c.hiscore));
        ScoreWorld w;
        w.boot();
        w.g().gamescore = c.gamescore;
        w.g().hiscore = c.hiscore;
        // The writes are counted from here, so those made while booting do not matter. A new
        // record costs exactly one write.
        const int writes_before = w.ini.writes;
        w.go("rm_score");

        EXPECT_EQ(w.count("score_banner"), c.record ? 1 : 0);
        EXPECT_EQ(w.sound.plays("snd_newrecord"), c.record ? 1 : 0);
        EXPECT_EQ(w.ini.writes - writes_before, c.record ? 1 : 0);
        EXPECT_EQ(normal_display(w), !c.record);
        // After a new record the stored value in memory is already the new score: with 16 against
        // 15 it is 16.
        EXPECT_DOUBLE_EQ(w.g().hiscore, c.record ? c.gamescore : c.hiscore);
    }
}

TEST(ScoreScreen, BannerLocksForSixtyFramesThenHandsOverAfterTen) {
    ScoreWorld w;
    w.arrive(25, 10);
    ASSERT_EQ(w.count("score_banner"), 1);
    // The buttons are held while the banner is up.
    EXPECT_EQ(w.count("score_retry"), 0);
    EXPECT_EQ(w.count("score_back"), 0);
    // These taps fall where the buttons will be later. The screen must stay rm_score, so the
    // places are dead and not just empty to look at.
    w.click(kRetryX, kButtonY);
    w.click(kBackX, kButtonY);
    EXPECT_EQ(w.world().screen_name(), "rm_score");

    // The frames already used on arrival are taken off, so the screen stands at frame 59 whatever
    // arriving cost. The click then runs the 60th frame itself.
    w.run(59 - static_cast<int>(w.world().screen_frame()));
    w.click(kBannerX, kBannerY);  // the screen's 60th frame: still locked
    EXPECT_EQ(w.count("score_banner"), 1);
    w.click(kBannerX, kBannerY);  // 60 frames after the start: dismissed
    EXPECT_EQ(w.count("score_banner"), 0);

    // Nine frames must show nothing yet and the tenth everything, which pins the delay from both
    // sides.
    w.run(9);
    EXPECT_EQ(w.count("score_highscore"), 0);
    EXPECT_EQ(w.count("score_retry"), 0);
    w.step();  // 10 frames after the release
    EXPECT_TRUE(normal_display(w));
}

// The overlays thaw only what they froze: the buttons the banner holds stay
// held through a pause and through the exit question, so neither lets the
// player skip the banner.
TEST(ScoreScreen, OverlaysOverTheBannerDoNotWakeTheButtons) {
    constexpr double kNoX = 290, kAnswerY = 500;
    enum class Overlay { pause, exit_question };
    for (Overlay overlay : {Overlay::pause, Overlay::exit_question}) {
        SCOPED_TRACE(overlay == Overlay::pause ? "pause" : "exit question");
        ScoreWorld w;
        w.boot();
        // The exit question needs this object, and it is created before the change of screen
        // because in the game it comes along from the menu.
        w.world().create("exit_game", 240, 400);  // carried over from the menu
        w.g().gamescore = 25;
        w.g().hiscore = 10;
        w.go("rm_score");
        ASSERT_EQ(w.count("score_banner"), 1);
        if (overlay == Overlay::pause) {
            // Going to the background brings up the pause at the next step, and the tap below
            // takes it away again.
            w.background();
            w.step();
            ASSERT_EQ(w.count("pause"), 1);
            w.click(400, 100);
            ASSERT_EQ(w.count("pause"), 0);
        } else {
            w.key_down(Key::back);
            w.step();
            w.key_up(Key::back);
            w.step();
            ASSERT_EQ(w.count("exit_no"), 1);
            w.click(kNoX, kAnswerY);
            w.step();
            ASSERT_EQ(w.count("exit_no"), 0);
        }
        EXPECT_EQ(w.count("score_banner"), 1);  // the screen is awake again
        EXPECT_EQ(w.count("score_retry"), 0);
        EXPECT_EQ(w.count("score_back"), 0);
        // This tap would start a new game if waking the screen had also woken the retry button.
        w.click(kRetryX, kButtonY);
        w.step();
        EXPECT_EQ(w.world().screen_name(), "rm_score");
        // Dismissing the banner still hands over.
        w.run(60);
        w.click(kBannerX, kBannerY);
        w.run(10);
        EXPECT_TRUE(normal_display(w));
    }
}

TEST(ScoreScreen, BannerStopsTheGameOverJingleThenPlaysTheFanfare) {
    ScoreWorld w;
    w.boot();
    w.world().sound().play("snd_gameover", 20, false);
    w.g().gamescore = 12;
    w.g().hiscore = 4;
    // The log is marked after the jingle has started, so the searches below see what the arrival
    // itself did.
    const std::size_t from = w.sound.log.size();
    w.go("rm_score");
    const int stop = log_index(w.sound.log, "stop snd_gameover", from);
    const int play = log_index(w.sound.log, "play snd_newrecord", from);
    ASSERT_GE(stop, 0);
    // The stop was found at 0 or later, so a greater index also proves that the fanfare was
    // played, since a missing entry gives -1.
    EXPECT_GT(play, stop);
    EXPECT_FALSE(w.sound.is_playing("snd_gameover"));
    EXPECT_TRUE(w.sound.is_playing("snd_newrecord"));
}

TEST(ScoreScreen, RecordSurvivesAKillWhileTheBannerIsUp) {
    ScoreWorld w;
    w.arrive(25, 10);
    ASSERT_EQ(w.count("score_banner"), 1);
    EXPECT_DOUBLE_EQ(w.ini.number(kDataFile, "scores", "hiscore"), 25);
    EXPECT_DOUBLE_EQ(w.g().hiscore, 25);

    // The files are carried into the next launch while the banner is still up, so the record read
    // after booting must have been saved on arrival and not when the banner was dismissed.
    w.next_launch();  // the game was killed with the banner still up
    w.boot();
    EXPECT_DOUBLE_EQ(w.g().hiscore, 25);
}

TEST(ScoreScreen, AfterANewRecordBothDisplaysShowTheSameNumber) {
    ScoreWorld w;
    w.arrive(31, 30);
    w.run(60);
    w.click(kBannerX, kBannerY);
    w.run(10);
    ASSERT_TRUE(normal_display(w));
    const RecordingCanvas c = w.draw();
    // The record is drawn at y 295 and the score of the run at y 470. Both read 31, as the old
    // record of 30 was replaced before the display was made.
    EXPECT_TRUE(has_line(c, "text fnt_score 240 295 center 1 31"));
    EXPECT_TRUE(has_line(c, "text fnt_score 240 470 center 1 31"));
}

TEST(ScoreScreen, DisplaysFrameTheirPictureAndValue) {
    ScoreWorld w;
    w.arrive(7, 18);
    const RecordingCanvas c = w.draw();
    EXPECT_TRUE(has_line(c, "text fnt_score 240 295 center 1 18"));
    EXPECT_TRUE(has_line(c, "text fnt_score 240 470 center 1 7"));
    for (const char* picture : {"spr_score_highscore", "spr_score_newscore"}) {
        const auto it = std::find_if(c.lines.begin(), c.lines.end(), [&](const std::string& l) {
            return l.rfind(std::string("sprite ") + picture + " ", 0) == 0;
        });
        // At least three lines must come before the picture, or the steps back from it would leave
        // the list.
        ASSERT_NE(it, c.lines.end()) << picture;
        // A filled box and two outlines come before the picture.
        ASSERT_GE(it - c.lines.begin(), 3);
        EXPECT_EQ((it - 3)->rfind("rect ", 0), 0u) << *(it - 3);
        EXPECT_EQ((it - 2)->rfind("outline ", 0), 0u) << *(it - 2);
        EXPECT_EQ((it - 1)->rfind("outline ", 0), 0u) << *(it - 1);
    }
}

TEST(ScoreScreen, LeavingSilencesTheScreenAndResumesTheMusic) {
    struct Case {
        double x;
        const char* screen;
        bool with_song;
    };
    const Case cases[] = {
        {kRetryX, "rm_game", true},
        {kBackX, "rm_menu", true},
        {kBackX, "rm_menu", false},  // no track chosen yet: nothing to resume
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ScoreWorld w;
        w.arrive(3, 9);
        // The song is cleared after arriving and before leaving, so the screen finds no track when
        // it comes to resume one.
        if (!c.with_song) w.g().current_song.clear();
        const std::string song = w.g().current_song;
        if (c.with_song) {
            ASSERT_FALSE(song.empty());
            // Resuming shows in the log and in paused() because the song is paused here first.
            w.world().sound().pause(song);  // as the end of a run leaves it
        }
        const std::size_t from = w.sound.log.size();
        w.click(c.x, kButtonY);
        w.step();
        EXPECT_EQ(w.world().screen_name(), c.screen);
        EXPECT_GE(log_index(w.sound.log, "stop snd_gameover", from), 0);
        EXPECT_GE(log_index(w.sound.log, "stop snd_newrecord", from), 0);
        if (c.with_song) {
            EXPECT_GE(log_index(w.sound.log, "resume " + song, from), 0);
            EXPECT_FALSE(w.sound.paused(song));
        } else {
            for (std::size_t i = from; i < w.sound.log.size(); ++i) {
                EXPECT_NE(w.sound.log[i].rfind("resume", 0), 0u) << w.sound.log[i];
            }
        }
    }
}

TEST(ScoreScreen, ArrivalFromTheMenuNeverShowsTheBannerAndPostsEveryVisit) {
    ScoreWorld w;
    // The record is put into the file before the start, so the game loads it as it would from an
    // earlier session. No run is played, so there is no score above 30 to bring up the banner.
    w.ini.put_text(kDataFile, "[player]\nplayername=ABCDE1\n[scores]\nhiscore=30\n");
    w.start("rm_menu");
    ASSERT_TRUE(w.run_until([&] { return w.count("menu_button_score") == 1; }, 200));
    w.run(5);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        w.tap(125, 690);
        ASSERT_TRUE(w.run_until([&] { return w.world().screen_name() == "rm_score"; }, 60));
        w.step();
        EXPECT_EQ(w.count("score_banner"), 0);
        EXPECT_TRUE(normal_display(w));
        EXPECT_TRUE(w.draw().has_text("30"));
        // The total grows by one with each visit, to 1 and then 2: a visit that posted twice or
        // not at all would fail.
        ASSERT_EQ(w.http.posted.size(), static_cast<std::size_t>(visit));
        // The third pair of the query is the score.
        EXPECT_EQ(query_of(w.http.posted.back())[2].second, "30");
        w.click(kBackX, kButtonY);
        // The menu must be back with its button before the loop taps it again.
        ASSERT_TRUE(w.run_until([&] { return w.count("menu_button_score") == 1; }, 200));
        w.run(5);
    }
}

// The banner says what it is and what to do: the new record's number at
// once, and "TOCA PARA SEGUIR" from the moment a tap dismisses it.
TEST(ScoreScreen, BannerShowsTheNewRecordAndTheWayOn) {
    ScoreWorld w;
    w.arrive(27, 10);
    ASSERT_EQ(w.count("score_banner"), 1);
    auto texts = w.drawn_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "27"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "TOCA PARA SEGUIR"), texts.end());
    // The target is 61 because the count starts with the frames spent on arrival: this is the
    // first frame after the 60 locked ones, when a tap is accepted and the hint is drawn.
    w.run(61 - static_cast<int>(w.world().screen_frame()));  // the lock's 60 frames are over
    texts = w.drawn_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "27"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "TOCA PARA SEGUIR"), texts.end());
    w.click(kBannerX, kBannerY);
    EXPECT_EQ(w.count("score_banner"), 0);
    EXPECT_FALSE(w.draw().has_text("TOCA PARA SEGUIR"));
}

}  // namespace
}  // namespace vimbo::test
