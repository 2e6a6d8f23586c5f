// The main menu: the growing can, the buttons and where they lead, the
// record gates, the credits' wait and the lock message.
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixture.hpp"

namespace vimbo::test {
namespace {

// Runs the menu frame by frame from a saved record and checks which entities exist, what they show
// and which screen a tap leads to. Most tests save the data file, start on the menu, wait for the
// growing can to bring out the buttons and then tap fixed points. What the menu offers depends on
// the saved record, the runs played, the tutorial courses passed and the frames spent on the
// screen, so the tests vary these one step around each limit. Frames count from 0, and the start
// itself runs frame 0.
constexpr const char* kDataFile = "vimbo_data_115.ini";

struct Point {
    double x, y;
};
constexpr Point kStart{240, 515}, kTuto{125, 610}, kMusic{355, 610}, kScore{125, 690},
    kStats{355, 690}, kMini{240, 150}, kCredits{240, 750}, kSwitch{48, 752}, kBack{410, 760};

// A launch on the menu with a record and a name already saved.
void start_menu(GameWorld& w, double record) {
    // The record goes through int because to_string on a double would write 50.000000. The file
    // must be in place before the start, which loads it.
    w.ini.put_text(kDataFile, "[player]\nplayername=TESTER\n[scores]\nhiscore=" +
                                  std::to_string(static_cast<int>(record)) + "\n");
    w.start("rm_menu");
}

void tap(GameWorld& w, Point p) {
    w.tap(p.x, p.y);
}

// Returns at the first frame that has the start button. It does not wait for the layout to settle,
// so a test that needs the final places has to run on.
bool buttons_up(GameWorld& w) {
    return w.run_until([&] { return w.count("menu_button_start") > 0; }, 100);
}

// One tap presses one button: no two press areas of the menu meet, edges
// included, once the buttons have spread (with every gate open).
TEST(ShellMenu, NoTwoButtonsShareAPress) {
    GameWorld w;
    // A record of 100 is above every gate, so the mini-games button is there to be compared as
    // well.
    start_menu(w, 100);
    ASSERT_TRUE(buttons_up(w));
    w.run(60);
    const char* kinds[] = {"menu_button_start",   "menu_button_tuto",  "menu_button_music",
                           "menu_button_score",   "menu_button_stats", "menu_button_mini",
                           "menu_button_credits", "music_onoff",       "menu_clues"};
    std::vector<std::pair<std::string, Box>> boxes;
    for (const char* kind : kinds) {
        Entity* e = w.first(kind);
        ASSERT_NE(e, nullptr) << kind;
        boxes.emplace_back(kind, e->box());
    }
    // Starting j at i + 1 compares each pair once and no box with itself: nine boxes make 36
    // pairs.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].second.overlaps(boxes[j].second))
                << boxes[i].first << " and " << boxes[j].first;
        }
    }
}

TEST(ShellMenu, CanGrowsThenSpreadsTheButtons) {
    GameWorld w;
    start_menu(w, 0);
    Entity* can = w.first("menu_can_start");
    ASSERT_NE(can, nullptr);
    EXPECT_EQ(w.count("draw_name"), 1);
    // The credits button does not wait for the can: it is there from the first frame.
    EXPECT_EQ(w.count("menu_button_credits"), 1);
    EXPECT_EQ(w.count("exit_game"), 1);
    w.run(18);  // frames 1..18: 19 steps of growth
    EXPECT_EQ(w.count("menu_button_start"), 0);
    w.step();  // frame 19: the twentieth step reaches full size
    EXPECT_EQ(w.count("menu_button_start"), 1);
    EXPECT_EQ(w.count("menu_button_tuto"), 1);
    EXPECT_EQ(w.count("menu_button_music"), 1);
    EXPECT_EQ(w.count("menu_button_score"), 1);
    EXPECT_EQ(w.count("menu_button_stats"), 1);
    // On the frame it is created the button is still at (240, 330), not at the place where the
    // tests tap it.
    EXPECT_EQ(w.first("menu_button_stats")->x, 240);
    EXPECT_EQ(w.first("menu_button_stats")->y, 330);
    EXPECT_TRUE(w.draw().has_text("TESTER"));
}

TEST(ShellMenu, MusicSwitchAfter15Frames) {
    GameWorld w;
    start_menu(w, 0);
    // With frame 0 run by the start, this ends after frame 14; the next step is frame 15, which
    // creates the switch.
    w.run(14);
    EXPECT_EQ(w.count("music_onoff"), 0);
    w.step();
    ASSERT_EQ(w.count("music_onoff"), 1);
    EXPECT_EQ(w.first("music_onoff")->x, 48);
    EXPECT_EQ(w.first("music_onoff")->y, 752);
}

struct NavCase {
    const char* button;
    Point at;
    const char* screen;
};

class ShellMenuNav : public ::testing::TestWithParam<NavCase> {};

TEST_P(ShellMenuNav, ButtonLeadsToItsScreen) {
    GameWorld w;
    // A record of 5 is the lowest that brings out the mini-games button, which one of the cases
    // taps.
    start_menu(w, 5);
    ASSERT_TRUE(buttons_up(w));
    tap(w, GetParam().at);
    w.step();
    EXPECT_EQ(w.world().screen_name(), GetParam().screen);
}

// The last argument names each case after its button, so a failure reads "start" or "tuto" instead
// of an index. The names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    ShellButtons, ShellMenuNav,
    ::testing::Values(NavCase{"start", kStart, "rm_game"}, NavCase{"tuto", kTuto, "rm_tutorial"},
                      NavCase{"music", kMusic, "rm_music"}, NavCase{"score", kScore, "rm_score"},
                      NavCase{"stats", kStats, "rm_stats"}, NavCase{"mini", kMini, "rm_minigames"}),
    [](const auto& p) { return std::string(p.param.button); });

struct GateCase {
    double record;
    bool mini;
    int can_frame;
    bool credits_open;  // after 1800 frames on the menu
};

class ShellMenuGates : public ::testing::TestWithParam<GateCase> {};

// Each case checks three gates in one run: the mini-games button, the can's picture and the
// credits. The credits need both the record and the wait, so the button must still look locked
// after frame 1799, even with a record of 50.
TEST_P(ShellMenuGates, RecordGates) {
    const GateCase& c = GetParam();
    GameWorld w;
    start_menu(w, c.record);
    EXPECT_EQ(w.g().hiscore, c.record);
    ASSERT_TRUE(buttons_up(w));
    EXPECT_EQ(w.count("menu_button_mini"), c.mini ? 1 : 0);
    EXPECT_EQ(w.first("menu_can_start")->shown_frame(), c.can_frame);
    Entity* credits = w.first("menu_button_credits");
    ASSERT_NE(credits, nullptr);
    while (w.world().screen_frame() < 1800) w.step();  // frames 0..1799
    EXPECT_EQ(credits->sprite_name(), "spr_credits_button_locked");
    w.step();  // frame 1800
    EXPECT_EQ(credits->sprite_name(),
              c.credits_open ? "spr_credits_button" : "spr_credits_button_locked");
    tap(w, kCredits);
    w.step();
    if (c.credits_open) {
        EXPECT_EQ(w.world().screen_name(), "rm_credits");
    } else {
        EXPECT_EQ(w.world().screen_name(), "rm_menu");
        ASSERT_EQ(w.count("locked_messages"), 1);
        // Picture 0 is the message for a record that is too low; the wait is already over here.
        EXPECT_EQ(w.first("locked_messages")->shown_frame(), 0);
    }
}

// The records sit on both sides of each limit: 4 and 5 for the mini-games, 9 and 10 for the can's
// picture, 49 and 50 for the credits.
INSTANTIATE_TEST_SUITE_P(ShellRecords, ShellMenuGates,
                         ::testing::Values(GateCase{4, false, 0, false},
                                           GateCase{5, true, 0, false}, GateCase{9, true, 0, false},
                                           GateCase{10, true, 1, false},
                                           GateCase{49, true, 1, false},
                                           GateCase{50, true, 1, true}));

TEST(ShellMenu, CreditsBeforeTheWaitShowTheLock) {
    GameWorld w;
    start_menu(w, 50);
    ASSERT_TRUE(buttons_up(w));
    tap(w, kCredits);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_menu");
    ASSERT_EQ(w.count("locked_messages"), 1);
    // The points are won: the message asks for the minute on the menu only.
    EXPECT_EQ(w.first("locked_messages")->shown_frame(), 8);
}

// Until course 1 is passed or three runs are played, the tutorial button
// glows and a line points to it.
TEST(ShellMenu, ANewcomerIsPointedToTheTutorial) {
    struct Case {
        const char* what;
        const char* saved;  // extra lines of the data file
        int games;
        bool hint;
    };
    // Two and three runs stand on either side of the limit. The last case shows that passing
    // course 2 does not count as passing course 1.
    const Case cases[] = {
        {"first launch", "", 0, true},
        {"two runs played", "", 2, true},
        {"three runs played", "", 3, false},
        {"course 1 passed", "[tutorial]\ntuto_a=1\n", 0, false},
        {"course 2 passed only", "[tutorial]\ntuto_b=1\n", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld w;
        w.ini.put_text(kDataFile, std::string("[player]\nplayername=TESTER\n") + c.saved);
        // The runs played are kept in a file of their own, apart from the name and the courses.
        w.ini.put_text("stats_115.ini",
                       "[game_stats]\ntotalgames=" + std::to_string(c.games) + "\n");
        w.start("rm_menu");
        ASSERT_TRUE(buttons_up(w));
        w.step();
        EXPECT_EQ(w.count("menu_tuto_hint"), c.hint ? 1 : 0);
        EXPECT_EQ(w.draw().has_text("¿NUEVO? EMPIEZA POR EL TUTORIAL"), c.hint);
        // It only draws: the tutorial button leads on as ever.
        tap(w, kTuto);
        w.step();
        EXPECT_EQ(w.world().screen_name(), "rm_tutorial");
    }
}

TEST(ShellMenu, TheNewcomersGlowBreathesAroundTheTutorialButton) {
    GameWorld w;
    start_menu(w, 0);
    ASSERT_TRUE(buttons_up(w));
    w.step();
    // A copy taken once, so the button has to stay in place for the 60 frames in which rings are
    // matched against it.
    const Box tuto = w.first("menu_button_tuto")->box();
    std::vector<double> alphas;
    for (int f = 0; f < 60; ++f) {
        // The first ring: an outline just round the button, in the glow's yellow.
        for (const std::string& line : w.draw().lines) {
            std::istringstream in(line);
            std::string what, colour;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0, alpha = 0;
            in >> what >> x1 >> y1 >> x2 >> y2 >> colour >> alpha;
            // The ring's left edge must lie less than 6 outside the button's left edge, and its
            // lower edge less than 6 below the button, which leaves out wider rings.
            if (what == "outline" && colour == "255,210,63" && x1 < tuto.left &&
                x1 > tuto.left - 6 && y2 > tuto.bottom && y2 < tuto.bottom + 6) {
                alphas.push_back(alpha);
                // One alpha a frame at most, so the count of 60 below proves that the ring was
                // drawn in every frame. It also means the list is not empty when the extremes are
                // read.
                break;
            }
        }
        w.step();
    }
    ASSERT_EQ(alphas.size(), 60u);
    const auto [lo, hi] = std::minmax_element(alphas.begin(), alphas.end());
    // The two bounds together rule out a steady glow: the alpha has to swing from under 0.4 to
    // over 0.8.
    EXPECT_LT(*lo, 0.4);
    EXPECT_GT(*hi, 0.8);
}

TEST(ShellMenu, LockMessageBlocksTheButtonsUntilItHasGone) {
    GameWorld w;
    start_menu(w, 0);
    ASSERT_TRUE(buttons_up(w));
    tap(w, kCredits);
    ASSERT_EQ(w.count("locked_messages"), 1);
    Entity* lock = w.first("locked_messages");
    EXPECT_EQ(lock->x, 240);
    EXPECT_EQ(lock->y, 400);
    // The start button lies under the message: the release hides it only.
    tap(w, kStart);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_menu");
    // Hidden is not gone: the entity lives on for a few frames with alpha 0, so the pointer can
    // still be read, and until it has gone a tap on the credits adds no second message.
    EXPECT_EQ(lock->alpha, 0);
    // A second lock is not stacked.
    tap(w, kCredits);
    EXPECT_EQ(w.count("locked_messages"), 1);
    ASSERT_TRUE(w.run_until([&] { return w.count("locked_messages") == 0; }, 10));
    // The same tap as before now starts the game, which shows that only the message had held it
    // back.
    tap(w, kStart);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_game");
}

TEST(ShellMenu, LockMessageGoesAfter90FramesAnd5More) {
    GameWorld w;
    start_menu(w, 0);
    ASSERT_TRUE(buttons_up(w));
    tap(w, kCredits);  // created in frame F
    Entity* lock = w.first("locked_messages");
    ASSERT_NE(lock, nullptr);
    w.run(89);  // F + 89
    EXPECT_EQ(lock->alpha, 1);
    w.step();  // F + 90
    // The last read through the pointer. The entity is removed five frames later, so from here on
    // the test only counts.
    EXPECT_EQ(lock->alpha, 0);
    w.run(4);
    EXPECT_EQ(w.count("locked_messages"), 1);
    w.step();  // F + 95
    EXPECT_EQ(w.count("locked_messages"), 0);
}

TEST(ShellMenu, MKeyOpensTheClues) {
    GameWorld w;
    start_menu(w, 0);
    // The buttons come out in frame 19, so the key works while the can is still growing.
    w.run(3);
    w.key_down(Key::m);
    w.step();
    w.key_up(Key::m);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_clues");
    EXPECT_EQ(w.count("back_room"), 1);
    EXPECT_EQ(w.count("master_pause"), 1);
    EXPECT_TRUE(w.draw().has_text("GATO"));
}

TEST(ShellMenu, BackRoomReturnsWithoutSecondOverlays) {
    GameWorld w;
    start_menu(w, 0);
    ASSERT_TRUE(buttons_up(w));
    tap(w, kStats);
    w.step();
    ASSERT_EQ(w.world().screen_name(), "rm_stats");
    tap(w, kBack);
    w.step();
    ASSERT_EQ(w.world().screen_name(), "rm_menu");
    // Long enough for the returning menu to create its switch (frame 15) and its buttons (frame
    // 19) again. A count of exactly 1 then fails both for a missing entity and for one left over
    // from the first visit.
    w.run(30);
    EXPECT_EQ(w.count("exit_game"), 1);
    EXPECT_EQ(w.count("music_onoff"), 1);
    EXPECT_EQ(w.count("menu_button_start"), 1);
}

}  // namespace
}  // namespace vimbo::test
