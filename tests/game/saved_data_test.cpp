// The saved data: what the three loaders read at game start from present,
// missing, partial and corrupt files, and what the writers leave behind.
#include "game/shell/saved_data.hpp"

#include <string>
#include <vector>

#include "game/fixture.hpp"

namespace vimbo::test {
namespace {

// This file holds the sections player, scores, tutorial and minigames. The one below holds
// game_stats, death_stats and mini_stats. A best result of a mini-game therefore sits in the first
// file, while its running total sits in the second.
constexpr const char* kData = "vimbo_data_115.ini";
constexpr const char* kStats = "stats_115.ini";

// The ini files in gw outlive a relaunch, which lets a test save, launch again and see what the
// loaders bring back. It also means that a file stays in place until a test removes it.
class SavedDataTest : public ::testing::Test {
protected:
    GameWorld gw;

    // A launch whose first screen holds only the three loaders.
    void launch() {
        gw.relaunch();
        start_loaders();
    }
    // The screen has to be added before it is started by name. The values are checked after one
    // step, with no run or menu object in the room to change them.
    void start_loaders() {
        gw.world().add_screen(Screen{"test_loaders",
                                     {{"title_score_load", 0, 0},
                                      {"title_playername_load", 0, 0},
                                      {"title_stats_load", 0, 0}},
                                     {}});
        gw.world().start("test_loaders");
        gw.step();
    }
    // Asked for at each use, so that no test holds a reference to the record across a relaunch.
    game::GlobalState& g() { return gw.g(); }
};

// Values that a launch must replace.
void stale(game::GlobalState& g) {
    // Each value differs from what the loaders must leave ("000" and 0), so a field that a loader
    // forgets shows up as STALE1 or 9.
    g.playername = "STALE1";
    g.hiscore = g.score_http = g.tuto_b = g.hiwestern = 9;
    g.gamescore = g.basketscore = g.abcscore = g.westernscore = 9;
    g.totalgames = g.totalpoints = g.counter_tail = g.counter_abc = 9;
}

TEST_F(SavedDataTest, FirstLaunchWithoutFiles) {
    gw.relaunch();
    stale(g());
    // launch() starts over from a fresh record; the loaders themselves must
    // also reset what they own, so plant stale values through a loader-only world.
    gw.world().add_screen(Screen{
        "test_loaders",
        {{"title_score_load", 0, 0}, {"title_playername_load", 0, 0}, {"title_stats_load", 0, 0}},
        {}});
    gw.world().start("test_loaders");
    gw.step();
    // With no data file the name is "000". A data file that lacks the key gives "0" instead, as
    // the cases further down show.
    EXPECT_EQ(g().playername, "000");
    for (double v : {g().hiscore, g().score_http, g().tuto_b, g().hiwestern, g().gamescore,
                     g().basketscore, g().abcscore, g().westernscore, g().totalgames,
                     g().totalpoints, g().counter_tail, g().counter_abc}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(gw.ini.writes, 0) << "loading writes nothing";
}

// The cases fill these fields by position, so their order matters. An empty string is not the same
// as "-": it makes a file with nothing in it, and the name then loads as "0", not "000".
struct FileCase {
    std::string name;
    std::string data, stats;  // file contents; "-" for a missing file
    std::string playername;
    double hiscore, score_http, tuto_c, hiabc;
    double totalgames, counter_cat, counter_western;
};

TEST_F(SavedDataTest, LoadersReadWhatIsThereAndDefaultTheRest) {
    // Damage stays local. In "corrupt values" hiscore=lots, score_http=nan and hiabc=1e999 all
    // load as 0, yet tuto_c=1 beside them and counter_cat=6 in the other file still count.
    const std::vector<FileCase> cases = {
        {"complete",
         "[player]\nplayername=ANNA77\n[scores]\nhiscore=42\nscore_http=1\n"
         "[tutorial]\ntuto_a=1\ntuto_b=1\ntuto_c=1\n[minigames]\nhibasket=3\nhiabc=8\n",
         "[game_stats]\ntotalgames=12\ntotalpoints=99\n[death_stats]\ncounter_cat=4\n"
         "[mini_stats]\ncounter_western=17\n",
         "ANNA77", 42, 1, 1, 8, 12, 4, 17},
        {"only the name", "[player]\nplayername=BORIS\n", "-", "BORIS", 0, 0, 0, 0, 0, 0, 0},
        {"no name key", "[scores]\nhiscore=7\n", "-", "0", 7, 0, 0, 0, 0, 0, 0},
        {"empty data file", "", "-", "0", 0, 0, 0, 0, 0, 0, 0},
        {"stats without mini_stats", "-",
         "[game_stats]\ntotalgames=5\n[death_stats]\ncounter_cat=2\n", "000", 0, 0, 0, 0, 5, 2, 0},
        {"offline flag 0", "[scores]\nscore_http=0\nhiscore=1\n", "-", "0", 1, 0, 0, 0, 0, 0, 0},
        {"corrupt values",
         "[player]\nplayername=CARLA\n[scores]\nhiscore=lots\nscore_http=nan\n"
         "[tutorial]\ntuto_c=1\n[minigames]\nhiabc=1e999\n",
         "[game_stats]\ntotalgames=\ntotalpoints=3x\n[death_stats]\ncounter_cat=6\n", "CARLA", 0, 0,
         1, 0, 0, 6, 0},
        // A broken section header: its keys belong to no section and count for nothing.
        {"corrupt structure", "garbage\n[scores\nhiscore=5\n=3\n[player]\nplayername=DIEGO\n",
         "\x01\x02 binary ]]\n[death_stats]\ncounter_cat=1\n", "DIEGO", 0, 0, 0, 0, 0, 1, 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without these removals a case would read the files of the one before: "only the name"
        // would find totalgames=12 from "complete" where it expects 0.
        gw.ini.remove(kData);
        gw.ini.remove(kStats);
        if (c.data != "-") gw.ini.put_text(kData, c.data);
        if (c.stats != "-") gw.ini.put_text(kStats, c.stats);
        launch();
        EXPECT_EQ(g().playername, c.playername);
        EXPECT_EQ(g().hiscore, c.hiscore);
        EXPECT_EQ(g().score_http, c.score_http);
        EXPECT_EQ(g().tuto_c, c.tuto_c);
        EXPECT_EQ(g().hiabc, c.hiabc);
        EXPECT_EQ(g().totalgames, c.totalgames);
        EXPECT_EQ(g().counter_cat, c.counter_cat);
        EXPECT_EQ(g().counter_western, c.counter_western);
        // None of the files supplies a score for the current run, so it starts at 0 in every case,
        // even with hiscore=42.
        EXPECT_EQ(g().gamescore, 0);
    }
}

// The writers get their values in two ways. The name and the mini-game total come from the record,
// so the test sets those fields first. The hiscore and the mini-game record come as arguments, and
// the field must then hold the new value too.
TEST_F(SavedDataTest, WritersThatReadBackLeaveTheFieldAsTheFileHoldsIt) {
    launch();
    g().playername = "ELENA5";
    game::save_playername(gw.world(), g());
    EXPECT_EQ(gw.ini.value(kData, "player", "playername"), "ELENA5");
    EXPECT_EQ(g().playername, "ELENA5");

    game::save_hiscore(gw.world(), g(), 23);
    EXPECT_EQ(gw.ini.number(kData, "scores", "hiscore"), 23);
    EXPECT_EQ(g().hiscore, 23);

    // Courses count from 1, so course 2 marks tuto_b.
    game::save_tutorial_passed(gw.world(), g(), 2);
    EXPECT_EQ(gw.ini.number(kData, "tutorial", "tuto_b"), 1);
    EXPECT_EQ(g().tuto_b, 1);
    // The saves above have already raised the counter, so the rejected course is measured against
    // this value and not against 0.
    const int writes = gw.ini.writes;
    game::save_tutorial_passed(gw.world(), g(), 4);  // no such course: reported, nothing written
    EXPECT_EQ(gw.ini.writes, writes);

    game::save_minigame_record(gw.world(), g(), game::Minigame::western, 31);
    EXPECT_EQ(gw.ini.number(kData, "minigames", "hiwestern"), 31);
    EXPECT_EQ(g().hiwestern, 31);
    g().counter_abc = 14;
    game::save_minigame_total(gw.world(), g(), game::Minigame::abc);
    EXPECT_EQ(gw.ini.number(kStats, "mini_stats", "counter_abc"), 14);

    // Every key survives the others' writes, and the next launch reads them all.
    launch();
    // The launch has started a fresh record, so these values can only have come from the two
    // files.
    EXPECT_EQ(g().playername, "ELENA5");
    EXPECT_EQ(g().hiscore, 23);
    EXPECT_EQ(g().tuto_b, 1);
    EXPECT_EQ(g().hiwestern, 31);
    EXPECT_EQ(g().counter_abc, 14);
}

// The saver takes no record, so the flag reaches it only through the next launch. The order 1, 0
// matters: the second pass begins with a 1 in the file, which an explicit 0 must replace.
TEST_F(SavedDataTest, OfflineFlagSurvivesTheNextLaunchInBothValues) {
    for (double flag : {1.0, 0.0}) {
        SCOPED_TRACE(flag);
        launch();
        game::save_score_http(gw.world(), flag);
        EXPECT_EQ(gw.ini.number(kData, "scores", "score_http"), flag);
        launch();
        EXPECT_EQ(g().score_http, flag);
    }
}

TEST_F(SavedDataTest, RunStatisticsKeepTheMiniGameTotals) {
    // The file starts with a mini-game total alone; saving the run must add the other two sections
    // and leave the 40 as it is.
    gw.ini.put_text(kStats, "[mini_stats]\ncounter_basket=40\n");
    launch();
    g().totalgames = 3;
    g().totalpoints = 8;
    g().counter_eyes = 2;
    game::save_run_stats(gw.world(), g());
    EXPECT_EQ(gw.ini.number(kStats, "game_stats", "totalgames"), 3);
    EXPECT_EQ(gw.ini.number(kStats, "game_stats", "totalpoints"), 8);
    EXPECT_EQ(gw.ini.number(kStats, "death_stats", "counter_eyes"), 2);
    EXPECT_EQ(gw.ini.number(kStats, "death_stats", "counter_can"), 0);
    EXPECT_EQ(gw.ini.number(kStats, "mini_stats", "counter_basket"), 40);
}

TEST_F(SavedDataTest, ConsoleMarksGoToTheirOwnFiles) {
    launch();
    game::save_console_offline(gw.world());
    game::save_legacy_offline(gw.world());
    EXPECT_EQ(gw.ini.number("gamescore.ini", "score_http", "score_http"), 1);
    EXPECT_EQ(gw.ini.number("vimbo_data.ini", "scores", "score_http"), 1);
    // Both marks go to files named differently from the main data file, and neither they nor the
    // launch may create that one.
    EXPECT_FALSE(gw.ini.exists(kData));
}

}  // namespace
}  // namespace vimbo::test
