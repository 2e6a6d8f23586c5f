// The mini-game menu and the pieces the three games share: the record gates
// and lock messages, the records panel, the score display and the back button.
#include <string>
#include <vector>

#include "minigames_helpers.hpp"

namespace vimbo::test {
namespace {

// Each test builds its own GameWorld with chosen records saved before the launch, taps at fixed
// field positions and checks the screen, the entity counts and the sounds; nothing passes from one
// test to the next. The Entry constants tie an entry's kind and position to its screen and lock
// picture, and the gate, lock message and animation tests draw on them. Menu tests launch on
// rm_minigames; the shared ones launch inside a game, where start_mini has dismissed the rule card
// before the first check. Suspended entities are not counted, so a count of 0 can mean frozen or
// hidden as well as removed.
struct Entry {
    const char* kind;
    double x, y;
    double threshold;
    const char* screen;
    int lock_frame;
};
// The last number is the picture the lock message shows, different for each entry, so a test can
// tell which entry was refused and not just that one was.
constexpr Entry kBasket{"mini_01", 90, 170, 10, "rm_mini_basket", 2};
constexpr Entry kAbc{"mini_02", 240, 170, 15, "rm_mini_abc", 3};
constexpr Entry kWestern{"mini_03", 390, 170, 20, "rm_mini_western", 4};

// One launch with `hiscore` saved and one tap on `entry`; `opens` is the outcome expected.
struct GateCase {
    double hiscore;
    Entry entry;
    bool opens;
};

class MiniMenuGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(MiniMenuGates, AnEntryOpensAtItsRecordAndShowsItsLockBelow) {
    const GateCase& c = GetParam();
    GameWorld w;
    start_mini(w, "rm_minigames", c.hiscore);
    w.tap(c.entry.x, c.entry.y);
    if (c.opens) {
        // The change of screen may take a few frames after the tap; reach_screen allows 5.
        EXPECT_TRUE(reach_screen(w, c.entry.screen));
        return;
    }
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_minigames");
    ASSERT_EQ(w.count("locked_messages"), 1);
    EXPECT_EQ(w.first("locked_messages")->frame, c.entry.lock_frame);
}

// The cases stand on both sides of each gate: 9 and 10 for basket, 14 and 15 for abc, 19 and 20
// for western. A record equal to the gate opens it, and 10 opens basket while abc stays locked, so
// the gates are judged one by one.
INSTANTIATE_TEST_SUITE_P(Records, MiniMenuGates,
                         ::testing::Values(GateCase{9, kBasket, false}, GateCase{9, kAbc, false},
                                           GateCase{9, kWestern, false},
                                           GateCase{10, kBasket, true}, GateCase{10, kAbc, false},
                                           GateCase{14, kAbc, false}, GateCase{15, kAbc, true},
                                           GateCase{19, kWestern, false},
                                           GateCase{20, kBasket, true}, GateCase{20, kAbc, true},
                                           GateCase{20, kWestern, true}));

TEST(MiniMenu, OneLockMessageAtATimeAndAgainOnceItHasGone) {
    GameWorld w;
    start_mini(w, "rm_minigames", 9);
    w.tap(kBasket.x, kBasket.y);
    ASSERT_EQ(w.count("locked_messages"), 1);
    // Taps land on the message itself, which starts to hide; none makes a second.
    w.tap(kWestern.x, kWestern.y);
    // At most one, not exactly one: the first message may still be hiding or already be gone.
    EXPECT_LE(w.count("locked_messages"), 1);
    ASSERT_TRUE(w.run_until([&] { return w.count("locked_messages") == 0; }, 100));
    w.tap(kAbc.x, kAbc.y);
    ASSERT_EQ(w.count("locked_messages"), 1);
    EXPECT_EQ(w.first("locked_messages")->frame, kAbc.lock_frame);
    // Left alone, it goes by itself after 90 + 5 frames.
    w.run(94);
    // The two runs bracket the message's 95 frames: after 94 it must still be there, after 96 it
    // must be gone. The frame between them is left unchecked.
    EXPECT_EQ(w.count("locked_messages"), 1);
    w.run(2);
    EXPECT_EQ(w.count("locked_messages"), 0);
}

TEST(MiniMenu, EntriesStartLockedAndUnlockedOnesAnimateFromTheirFirstFrame) {
    GameWorld w;
    start_mini(w, "rm_minigames", 15);
    // A record of 15 meets the gates at 10 and 15 but not the one at 20, so a single launch shows
    // both looks: full alpha and moving, or half alpha and still.
    for (const Entry& e : {kBasket, kAbc}) {
        Entity* entry = w.first(e.kind);
        ASSERT_NE(entry, nullptr);
        EXPECT_DOUBLE_EQ(entry->alpha, 1) << e.kind;
        EXPECT_DOUBLE_EQ(entry->anim_speed, 0.2) << e.kind;
    }
    Entity* western = w.first(kWestern.kind);
    EXPECT_DOUBLE_EQ(western->alpha, 0.5);
    EXPECT_DOUBLE_EQ(western->anim_speed, 0);
    EXPECT_EQ(western->shown_frame(), 0);
}

TEST(MiniMenu, RecordsPanelShowsEveryGameAndTheBackButtonLeadsToTheMenu) {
    GameWorld w;
    start_mini(w, "rm_minigames", 20, 7, 4, 12);
    // The launch saves records but no totals, so this total is set in memory, before the texts are
    // drawn.
    w.g().counter_abc = 31;
    const std::vector<std::string> texts = w.drawn_texts();
    // Compares whole strings, so "4" is not found inside a longer text. Where a text stands on the
    // panel is not checked.
    auto shows = [&](const std::string& s) {
        return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    for (const char* label :
         {"MINI GAMES", "BASKET RECORD:", "BASKET TOTAL:", "ABC RECORD:", "ABC TOTAL:",
          "WESTERN RECORD:", "WESTERN TOTAL:", "7", "4", "12", "31"}) {
        EXPECT_TRUE(shows(label)) << label;
    }
    // On the menu the button is back_room, in the games it is mini_back; both answer a tap at the
    // same position.
    EXPECT_EQ(w.count("back_room"), 1);
    w.tap(kMiniBackX, kMiniBackY);
    EXPECT_TRUE(reach_screen(w, "rm_menu"));
}

TEST(MiniShared, ScoreDisplayIsYellowAndShowsTheScreensOwnScore) {
    GameWorld w;
    start_mini(w, "rm_mini_abc");
    w.g().abcscore = 4;
    // Another game's score, with a digit of its own: if the display read the wrong field, "9"
    // would be drawn.
    w.g().basketscore = 9;
    RecordingCanvas c = w.draw();
    const std::vector<std::string> texts = c.texts();
    bool label = false, value = false;
    // texts and text_colors run in parallel, one colour for each text. A "Score:" or "4" in
    // another colour is passed over, so both flags need a yellow one.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] != "Score:" && texts[i] != "4") continue;
        if (c.text_colors[i] != Color::rgb(0xFFFF00)) continue;
        (texts[i] == "Score:" ? label : value) = true;
    }
    EXPECT_TRUE(label);
    EXPECT_TRUE(value);
    EXPECT_FALSE(c.has_text("9"));
}

TEST(MiniShared, DirectorHidesTheBackButtonAndSwapsTheMusicForItsLoop) {
    GameWorld w;
    start_mini(w, "rm_mini_western");
    const std::string song = w.g().current_song;
    // Stops here if no song was chosen, since the next check would then ask about an empty name.
    ASSERT_FALSE(song.empty());
    // Paused rather than stopped, because leaving after the result has to resume this same song.
    EXPECT_TRUE(w.sound.paused(song));
    EXPECT_TRUE(w.sound.is_playing("snd_mini_western"));
    EXPECT_EQ(w.count("mini_back"), 0);  // suspended: not found, not drawn
    EXPECT_EQ(w.count("mini_score"), 1);
    EXPECT_EQ(w.g().westernscore, 0);
}

// Overlays during play: the pause and the exit question's "no" bring back
// what they froze, but the back button stays hidden, and even where it is
// awake it never leaves a game still being played (its loop would go on
// over the menu music and its points would never be saved).
TEST(MiniShared, LeavingMidPlayThroughThePauseDoesNothing) {
    GameWorld w;
    start_mini(w, "rm_mini_basket");
    // mini_basket321 is still on the field after 20 frames, so the pause freezes it and its return
    // can be checked below.
    w.run(20);
    w.background();
    w.step();
    ASSERT_EQ(w.count("pause"), 1);
    w.tap(10, 10);  // the pause overlay resumes what it froze
    ASSERT_EQ(w.count("pause"), 0);
    // The resume must be selective: waking everything suspended would bring the back button too.
    EXPECT_EQ(w.count("mini_back"), 0);
    EXPECT_EQ(w.count("mini_basket321"), 1);
    w.tap(kMiniBackX, kMiniBackY);
    w.run(2);
    EXPECT_EQ(w.world().screen_name(), "rm_mini_basket");
    EXPECT_TRUE(w.sound.is_playing("snd_mini_basket"));
}

TEST(MiniShared, LeavingMidPlayThroughTheBackKeysNoDoesNothing) {
    GameWorld w;
    start_mini(w, "rm_mini_western");
    // Past the 30 frames the can needs to appear. Untapped, it waits in place, so the game cannot
    // end by itself during the test.
    w.run(40);
    w.key_down(Key::back);
    w.step();
    w.key_up(Key::back);
    w.step();
    EXPECT_EQ(w.count("exit_no"), 0);  // not the question that quits the game
    ASSERT_EQ(w.count("mini_leave_no"), 1);
    EXPECT_EQ(w.count("mini_western_master"), 0);  // frozen
    w.tap(290, 500);                               // "no"
    EXPECT_EQ(w.count("mini_western_master"), 1);
    EXPECT_EQ(w.count("mini_back"), 0);
    w.tap(kMiniBackX, kMiniBackY);
    w.run(2);
    EXPECT_EQ(w.world().screen_name(), "rm_mini_western");
    EXPECT_TRUE(w.sound.is_playing("snd_mini_western"));
}

TEST(MiniShared, BackButtonAwakeDuringPlayStillDoesNotLeave) {
    GameWorld w;
    start_mini(w, "rm_mini_abc");
    // The first board is dealt at frame 30, so no tile is on the field to take the tap.
    w.run(20);
    w.world().resume_kind("mini_back");  // whatever woke it
    // Makes sure that the button is really there to be tapped; otherwise the test would pass just
    // because it was hidden.
    ASSERT_EQ(w.count("mini_back"), 1);
    w.tap(kMiniBackX, kMiniBackY);
    w.run(2);
    EXPECT_EQ(w.world().screen_name(), "rm_mini_abc");
    EXPECT_TRUE(w.sound.is_playing("snd_mini_abc"));
}

TEST(MiniShared, BackButtonAfterTheResultStopsTheJinglesAndResumesTheMusic) {
    GameWorld w;
    start_mini(w, "rm_mini_western", 20, 0, 0, 5);
    const std::string song = w.g().current_song;
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_can_western") == 1; }, 40));
    // The can waits at this spot. One tap scores 1 against a record of 5, so the run ends with the
    // game over jingle.
    w.tap(240, 540);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_westernover") == 1; }, 400));
    EXPECT_TRUE(w.sound.is_playing("snd_gameover"));
    // Until the panel the back button stays hidden.
    w.tap(kMiniBackX, kMiniBackY);
    EXPECT_EQ(w.world().screen_name(), "rm_mini_western");
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_stats_master") == 1; }, 200));
    ASSERT_EQ(w.count("mini_back"), 1);
    w.tap(kMiniBackX, kMiniBackY);
    // Checked straight after the tap: the sounds change with the tap itself, before the change of
    // screen is waited for.
    EXPECT_FALSE(w.sound.is_playing("snd_gameover"));
    EXPECT_FALSE(w.sound.is_playing("snd_newrecord"));
    EXPECT_FALSE(w.sound.paused(song));
    EXPECT_TRUE(reach_screen(w, "rm_minigames"));
}

}  // namespace
}  // namespace vimbo::test
