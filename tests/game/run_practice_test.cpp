// Practice from the challenge sheet: a tap on a row opens that challenge, and
// only that one, with the run's timings; a practice run is counted nowhere,
// writes nothing and posts nothing, and its banner leads back to the sheet.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/run/beard.hpp"
#include "game/shell/clues.hpp"
#include "run_practice_helpers.hpp"

namespace vimbo::test {
namespace {

using game::kSheetListTop;
using game::kSheetRowHeight;
using game::kSheetVisibleRows;

// What a row's practice puts on the field, whatever its draws: any of these.
const std::vector<std::set<std::string>> kRowPieces = {
    {"game_can", "game_can_distraction"},
    {"game_cat"},
    {"game_can", "game_can_falsecat", "game_cat", "game_cat_tail", "game_cat_eyes_piju",
     "game_cat_eyes_pichi", "game_catncan", "game_cat_falsecan", "game_smoke_can",
     "game_toxic_can"},
    {"game_cat_eyes_piju", "game_cat_eyes_pichi"},
    {"game_catncan"},
    {"game_cat_tail"},
    {"game_can_falsecat", "game_cat_falsecan"},
    {"game_appear", "game_appearcat"},
    {"game_colours_master"},
    {"game_camo", "game_cat_camo"},
    {"game_golden", "game_goldenfake"},
    {"game_horizontal", "game_horizoncat"},
    {"game_maths_master"},
    {"game_russian_master"},
    {"game_timer_can"},
    {"game_can_away_cat"},
    {"game_can_shit"},
    {"game_smoke_can", "game_toxic_can"},
    {"game_chuck"},
    {"game_repeat"},
    {"game_bigsmall"},
    {"game_can_minus"},
    {"game_ovni"},
    {"game_can_beard"},
    {"game_abc_master"},
};

// Ties the rows of the sheet to kRowPieces by their index alone, so a row added or moved in the
// one has to be added or moved in the other. The sheet is looked up at each call and is null on
// other screens.
class SheetTest : public PracticeTest {
protected:
    game::MenuCluesSheet* sheet() { return gw.world().first<game::MenuCluesSheet>(); }
    int pieces_of(int row) {
        int n = 0;
        for (const std::string& kind : kRowPieces[static_cast<std::size_t>(row)])
            n += counted(kind);
        return n;
    }
    // Drags the list by `dy` pixels (up is negative: later rows come into view).
    void drag(double x, double from_y, double dy) {
        // Press, move and release get a frame each, so that the sheet sees where the finger went
        // down, how far it went and that it was lifted.
        gw.press(x, from_y);
        gw.step();
        gw.move(x, from_y + dy);
        gw.step();
        gw.release();
        gw.step();
    }
    // Scrolls `row` into view on the sheet and taps it.
    void tap_row(int row) {
        // The list cannot scroll past its end, so the last rows share one scroll position and lie
        // further down the screen. Row 0 needs no drag, and one of no length would be a plain tap.
        const int first = std::clamp(row, 0, game::run::kPracticeRows - kSheetVisibleRows);
        if (first > 0) drag(240, 560, -kSheetRowHeight * first);
        ASSERT_NE(sheet(), nullptr);
        ASSERT_EQ(sheet()->first_row, first);
        // The half aims at the middle of the row, away from its neighbours' edges.
        gw.tap(240, kSheetListTop + kSheetRowHeight * (row - first + 0.5));
    }
};

TEST_F(SheetTest, EveryRowOpensItsChallengeAndOnlyThatOneComesAgain) {
    // Checked before the loop, which uses the row number as an index into kRowPieces.
    ASSERT_EQ(kRowPieces.size(), static_cast<std::size_t>(game::run::kPracticeRows));
    for (int row = 0; row < game::run::kPracticeRows; ++row) {
        SCOPED_TRACE(std::string(game::run::practice_rows()[static_cast<std::size_t>(row)].name));
        fresh_launch();
        gw.start("rm_clues");
        tap_row(row);
        // The tap only asks for the practice screen; one more frame brings it.
        gw.step();
        ASSERT_TRUE(screen_is("rm_practice"));
        EXPECT_EQ(gw.game.practice_row, row);
        gw.run(kOpening - 1);
        EXPECT_EQ(pieces_of(row), 0) << "the run's opening is kept";
        gw.step();
        EXPECT_GE(pieces_of(row), 1);
        // The director, asked for the next challenge, sends the same one.
        gw.world().each("game_MASTER", [](Entity& d) { d.set_timer(0, 1); });
        // The timer set to 1 runs out in these two frames, and the director sends its next
        // challenge.
        gw.run(2);
        EXPECT_GE(pieces_of(row), 1);
        // The plain can and cat stand for the ordinary challenges: seen in a row that does not
        // list them, they would mean that the director had fallen back on the arcade's choice.
        for (const char* kind : {"game_can", "game_cat"}) {
            if (!kRowPieces[static_cast<std::size_t>(row)].count(kind)) {
                EXPECT_EQ(counted(kind), 0) << kind;
            }
        }
    }
}

TEST_F(SheetTest, ThePracticeOnlyRowsAreMarked) {
    gw.start("rm_clues");
    drag(240, 560, -kSheetRowHeight * 20);
    const std::vector<std::string> texts = gw.drawn_texts();
    // The seven are the rows from kToughRow, 18, to kLettersRow, 24, all in view after the drag.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "SOLO PRÁCTICA"), 7);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "LETRAS"), texts.end());
}

TEST_F(SheetTest, TheBeardedRowShowsTheCanWithItsBeardAndNoRuleAsksForCleaning) {
    gw.start("rm_clues");
    drag(240, 560, -kSheetRowHeight * 20);
    const RecordingCanvas drawn = gw.draw();
    auto sprites_named = [&drawn](const std::string& name) {
        return std::count_if(drawn.lines.begin(), drawn.lines.end(), [&name](const std::string& l) {
            // The space after the name keeps it from matching a longer sprite name that starts the
            // same way.
            return l.starts_with("sprite " + name + " ");
        });
    };
    EXPECT_EQ(sprites_named("spr_can_beard"), 1);
    EXPECT_EQ(sprites_named("spr_beard_faces"), 1);
    EXPECT_EQ(sprites_named("spr_can_hair"), game::run::beard_hairs()) << "the whole beard";
    // The droppings cannot be cleaned: the rule says what the can leaves.
    for (const game::run::PracticeRow& row : game::run::practice_rows()) {
        EXPECT_EQ(std::string(row.rule).find("LIMPIA"), std::string::npos) << row.name;
    }
}

TEST_F(SheetTest, ADragScrollsByWholeRowsWithinTheListAndOpensNothing) {
    gw.start("rm_clues");
    EXPECT_EQ(sheet()->first_row, 0);
    // The 10 px beyond two rows do not count, so the list stands at row 2. The two later drags go
    // far past either end and stop at the first and at the last full view.
    drag(240, 500, -2 * kSheetRowHeight - 10);
    EXPECT_EQ(sheet()->first_row, 2);
    EXPECT_TRUE(screen_is("rm_clues"));
    drag(240, 100, 2000);
    EXPECT_EQ(sheet()->first_row, 0);
    drag(240, 580, -5000);
    EXPECT_EQ(sheet()->first_row, game::run::kPracticeRows - kSheetVisibleRows);
    // A row opened by mistake would change the screen only in the following frame, so one is run
    // before looking.
    gw.step();
    EXPECT_TRUE(screen_is("rm_clues"));
}

TEST_F(SheetTest, TheMenuButtonOpensTheSheet) {
    gw.start("rm_menu");
    gw.run(25);
    const Entity* button = gw.first("menu_clues");
    ASSERT_NE(button, nullptr);
    const Box b = button->box();
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.right, 480);
    EXPECT_GE(b.top, 0);
    // No other piece of the menu shares its corner.
    for (const char* kind :
         {"menu_button_start", "menu_button_tuto", "menu_button_music", "menu_button_score",
          "menu_button_stats", "menu_button_credits", "music_onoff", "menu_can_start"}) {
        for (Entity* e : gw.world().all(kind)) EXPECT_FALSE(e->box().overlaps(b)) << kind;
    }
    // The middle is worked out from the button's own box, so the tap still meets it if the button
    // is moved.
    gw.tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    gw.step();
    EXPECT_TRUE(screen_is("rm_clues"));
}

// ---------------------------------------------------------------- counted nowhere
class PracticeCountsTest : public PracticeTest {
protected:
    // The files are written before the relaunch, so that the game starts with these figures. None
    // is 0, so a total put back to 0 would show as well as one counted up.
    void SetUp() override {
        gw.ini.put_text("stats_115.ini",
                        "[game_stats]\ntotalgames=7\ntotalpoints=40\n[death_stats]\ncounter_can=3\n"
                        "counter_cat=2\n");
        gw.ini.put_text("vimbo_data_115.ini", "[scores]\nhiscore=12\n");
        gw.relaunch();
    }
    // Expects the figures of SetUp, no write since writes_before_ was taken, and nothing posted.
    void expect_nothing_counted() {
        EXPECT_EQ(gw.g().totalgames, 7);
        EXPECT_EQ(gw.g().totalpoints, 40);
        EXPECT_EQ(gw.g().counter_can, 3);
        EXPECT_EQ(gw.g().counter_cat, 2);
        EXPECT_EQ(gw.g().hiscore, 12);
        EXPECT_EQ(gw.ini.writes, writes_before_);
        EXPECT_TRUE(gw.http.posted.empty());
    }
    int writes_before_ = 0;
    void start_counted_practice(int row) {
        gw.game.practice_row = row;
        gw.start("rm_practice");
        // Taken after the start, so that writes made while launching or opening the screen are not
        // blamed on the run.
        writes_before_ = gw.ini.writes;
        gw.run(kOpening);
    }
};

TEST_F(PracticeCountsTest, ALostPracticeWritesNothingAndLeadsBackToTheSheet) {
    gw.g().current_song = "snd_music_happyalley";
    start_counted_practice(0);
    ASSERT_EQ(counted("game_can") + counted("game_can_distraction"), 1);
    // Scoring a point first makes this a run that would raise totalpoints from 40 to 41 if it were
    // counted.
    gw.tap(kSpawnX, kSpawnY);  // a point first, then let the next can go
    ASSERT_TRUE(gw.run_until([this] { return counted("game_gameover") == 1; }, 120));
    EXPECT_EQ(gw.g().gamescore, 1);
    expect_nothing_counted();
    ASSERT_TRUE(reach_banner());
    expect_nothing_counted();
    // The banner is given its fade before the tap that leaves it. The figures are checked again
    // after the return to the sheet, since leaving could write too.
    gw.run(kBannerFade + 1);
    gw.tap(240, 400);
    gw.step();
    EXPECT_TRUE(screen_is("rm_clues"));
    EXPECT_FALSE(gw.sound.paused("snd_music_happyalley")) << "the music goes on";
    expect_nothing_counted();
    EXPECT_EQ(gw.world().first<game::MenuCluesSheet>()->first_row, 0);
}

// Pressing the cat is the other way to lose, and in a counted run it would take counter_cat from 2
// to 3.
TEST_F(PracticeCountsTest, APressedCatCountsNoDeath) {
    start_counted_practice(1);
    ASSERT_EQ(counted("game_cat"), 1);
    gw.tap(kSpawnX, kSpawnY);
    ASSERT_TRUE(reach_banner());
    expect_nothing_counted();
}

// A practice state left over would keep the figures where they were. The arcade run, left
// untouched, takes the games from 7 to 8 and the cans let go from 3 to 4, in memory and in the
// file.
TEST_F(PracticeCountsTest, TheArcadeAfterAPracticeCountsAsAlways) {
    start_counted_practice(1);
    gw.tap(kSpawnX, kSpawnY);
    ASSERT_TRUE(reach_banner());
    gw.start("rm_game");
    ASSERT_TRUE(gw.run_until([this] { return counted("game_gameover") == 1; }, 120));
    EXPECT_EQ(gw.g().totalgames, 8);
    EXPECT_EQ(gw.g().counter_can, 4);
    EXPECT_EQ(gw.ini.number("stats_115.ini", "death_stats", "counter_can"), 4);
}

// ---------------------------------------------------------------- overlays
TEST_F(PracticeTest, PauseAndTheExitQuestionWorkAsInTheArcade) {
    gw.start("rm_menu");
    gw.run(25);
    ASSERT_EQ(counted("exit_game"), 1);
    gw.game.practice_row = 0;
    // Goes on from the menu, where exit_game has been found, instead of starting on the practice
    // screen. The extra frame after the opening is for the change of screen.
    gw.world().goto_screen("rm_practice");
    gw.run(kOpening + 1);
    // The back key does nothing during the run.
    gw.key_down(Key::back);
    gw.step();
    gw.key_up(Key::back);
    gw.step();
    EXPECT_EQ(counted("exit_yes"), 0);
    // The system's pause freezes it; a tap resumes exactly where it was.
    Entity* can = gw.first("game_can");
    if (can == nullptr) can = gw.first("game_can_distraction");
    ASSERT_NE(can, nullptr);
    const int left = can->timer(0);
    gw.background();
    gw.step();
    ASSERT_EQ(counted("pause"), 1);
    // 40 frames paused are far more than the 2 allowed below, so a timer that kept running would
    // show. The 2 leave room for frames counted as the pause comes and goes.
    gw.run(40);
    gw.tap(240, 400);
    EXPECT_EQ(counted("pause"), 0);
    EXPECT_NEAR(can->timer(0), left, 2);
    ASSERT_TRUE(reach_banner());
    // The same key, press and release as during the run, now with the banner up, so the difference
    // comes from the banner.
    gw.key_down(Key::back);
    gw.step();
    gw.key_up(Key::back);
    gw.step();
    EXPECT_GE(counted("exit_yes"), 1) << "the banner wakes the exit question";
}

}  // namespace
}  // namespace vimbo::test
