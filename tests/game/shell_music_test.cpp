// The music screen: silence, switching slots, the record that opens each
// slot and the lock message of a locked one.
#include <algorithm>
#include <sstream>
#include <string>

#include "fixture.hpp"

namespace vimbo::test {
namespace {

// Plays the music screen in a simulated game and checks what a tap does to the sound log, the
// current song, the buttons and the lock message. A test builds its own GameWorld and calls
// start_music, which saves a record, opens the screen and runs one frame, so the buttons already
// know the record before the first tap. The slot tests then work on both sides of a limit: the
// smallest record that opens a slot, and one point less. Later tests cover taps while a lock
// message is up and the marks drawn on the buttons.
constexpr const char* kDataFile = "vimbo_data_115.ini";
constexpr const char* kFirst = "snd_music_happyalley";

struct Point {
    double x, y;
};
// Slot 0 silences; slots 1..8 play.
constexpr Point kSlot[9] = {{240, 120}, {125, 250}, {125, 360}, {125, 470}, {125, 580},
                            {355, 250}, {355, 360}, {355, 470}, {355, 580}};

// The record must be in the data file before the start, because the start-up loads it. Any
// fraction is cut off, so pass whole points.
void start_music(GameWorld& w, double record) {
    w.ini.put_text(kDataFile, "[player]\nplayername=TESTER\n[scores]\nhiscore=" +
                                  std::to_string(static_cast<int>(record)) + "\n");
    w.start("rm_music");
    w.step();  // the buttons look at the record every frame
}

void tap(GameWorld& w, Point p) {
    w.tap(p.x, p.y);
}

TEST(ShellMusic, ScreenHoldsItsButtons) {
    GameWorld w;
    start_music(w, 0);
    for (const char* kind : {"music_song00", "music_song01", "music_song02", "music_song03",
                             "music_song04", "music_song05", "music_song06", "music_song07",
                             "music_song08", "back_room", "master_pause"}) {
        EXPECT_EQ(w.count(kind), 1) << kind;
    }
    // Slot nine is not part of the screen; the message box test further down creates it by hand.
    EXPECT_EQ(w.count("music_song09"), 0);
    EXPECT_EQ(w.g().current_song, kFirst);  // the start-up ran
}

TEST(ShellMusic, SwitchingStopsRestoresAndLoops) {
    GameWorld w;
    start_music(w, 40);
    // The start-up has already logged the loop of the first track; without the clearing, the exact
    // comparison below would fail.
    w.sound.log.clear();
    tap(w, kSlot[5]);
    // The order counts: the old track stops, its own volume goes back to 1, and then the new one
    // loops. The reset matters after slot 0, which leaves a track at volume 0.
    const std::vector<std::string> expected{"stop " + std::string(kFirst),
                                            "fade " + std::string(kFirst) + " 1 0",
                                            "loop snd_music_nightmarket"};
    EXPECT_EQ(w.sound.log, expected);
    EXPECT_EQ(w.g().current_song, "snd_music_nightmarket");
    EXPECT_TRUE(w.sound.is_playing("snd_music_nightmarket"));
    EXPECT_FALSE(w.sound.is_playing(kFirst));
}

TEST(ShellMusic, SilenceThenSlotOneStartsAgainAtFullVolume) {
    GameWorld w;
    start_music(w, 0);
    tap(w, kSlot[0]);
    EXPECT_EQ(w.sound.log.back(), "fade " + std::string(kFirst) + " 0 500");
    EXPECT_EQ(w.sound.volume(kFirst), 0);
    EXPECT_TRUE(w.sound.is_playing(kFirst));  // silent, still playing
    EXPECT_EQ(w.g().current_song, kFirst);
    // Slot 0 turns down the track's own volume and leaves the master volume alone, which belongs
    // to the music switch.
    EXPECT_EQ(w.sound.master_volume(), 1);
    tap(w, kSlot[1]);
    EXPECT_EQ(w.sound.volume(kFirst), 1);
    // The start-up's loop is the first play and this tap the second. Merely raising the volume
    // again would leave the count at 1.
    EXPECT_EQ(w.sound.plays(kFirst), 2);  // from the beginning
    EXPECT_EQ(w.sound.log.back(), "loop " + std::string(kFirst));
}

// One row feeds both tests below, at the record and one under it. Slot 1 has no row because it is
// open with a record of 0.
struct SlotCase {
    int slot;
    double record;  // the smallest that opens it
    int lock_frame;
    const char* track;
};

class ShellMusicSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(ShellMusicSlots, OpensAtItsRecord) {
    const SlotCase& c = GetParam();
    GameWorld w;
    start_music(w, c.record);
    const std::string kind = "music_song0" + std::to_string(c.slot);
    // Full alpha means open and 0.5 means locked. The value is already right here because
    // start_music ran a frame.
    EXPECT_EQ(w.first(kind)->alpha, 1);
    tap(w, kSlot[c.slot]);
    EXPECT_EQ(w.g().current_song, c.track);
    EXPECT_EQ(w.count("locked_messages"), 0);
}

TEST_P(ShellMusicSlots, LockedOneBelowShowsItsLock) {
    const SlotCase& c = GetParam();
    GameWorld w;
    // For slot 2 this saves 4, one short of the 5 it needs, so the tap must leave the first track
    // as the current song.
    start_music(w, c.record - 1);
    const std::string kind = "music_song0" + std::to_string(c.slot);
    EXPECT_EQ(w.first(kind)->alpha, 0.5);
    tap(w, kSlot[c.slot]);
    EXPECT_EQ(w.g().current_song, kFirst);
    ASSERT_EQ(w.count("locked_messages"), 1);
    EXPECT_EQ(w.first("locked_messages")->shown_frame(), c.lock_frame);
}

// The limits rise by 5 up to slot 7 at 30, then jump to 40 for slot 8, so a record of 35 opens
// nothing new. The lock frame is the slot number less one.
INSTANTIATE_TEST_SUITE_P(ShellSlots, ShellMusicSlots,
                         ::testing::Values(SlotCase{2, 5, 1, "snd_music_chase"},
                                           SlotCase{3, 10, 2, "snd_music_bossa"},
                                           SlotCase{4, 15, 3, "snd_music_waltz"},
                                           SlotCase{5, 20, 4, "snd_music_nightmarket"},
                                           SlotCase{6, 25, 5, "snd_music_rainy"},
                                           SlotCase{7, 30, 6, "snd_music_tincan"},
                                           SlotCase{8, 40, 7, "snd_music_sunset"}));

TEST(ShellMusic, SlotEightShowsItsOpenLook) {
    GameWorld locked, open;
    start_music(locked, 39);
    start_music(open, 40);
    EXPECT_EQ(locked.first("music_song08")->shown_frame(), 8);
    EXPECT_EQ(open.first("music_song08")->shown_frame(), 9);
}

TEST(ShellMusic, UnderALockMessageOnlyOpenSlotsAnswer) {
    GameWorld w;
    // A record of 15 opens slots 1 to 4 and leaves slot 5, which needs 20, locked.
    start_music(w, 15);
    tap(w, kSlot[5]);  // locked: the message comes up
    ASSERT_EQ(w.count("locked_messages"), 1);
    tap(w, kSlot[0]);
    tap(w, kSlot[1]);
    // Both checks are needed. Slot 0 answering alone would leave volume 0; slot 1 answering as
    // well would bring back volume 1 but raise the plays to 2.
    EXPECT_EQ(w.sound.volume(kFirst), 1);
    EXPECT_EQ(w.sound.plays(kFirst), 1);
    tap(w, kSlot[4]);  // open, beside the message: switches all the same
    EXPECT_EQ(w.g().current_song, "snd_music_waltz");
}

// A tap on the message hides it and nothing else: the open slot under its
// picture keeps still.
TEST(ShellMusic, ATapOnTheMessageReachesNothingUnderIt) {
    GameWorld w;
    start_music(w, 15);
    tap(w, kSlot[5]);
    ASSERT_EQ(w.count("locked_messages"), 1);
    Entity* message = w.first("locked_messages");
    // Makes sure the tap point really lies under the message. If the picture moved away, the test
    // would no longer be about a covered slot.
    ASSERT_TRUE(message->mask_contains(kSlot[3].x, kSlot[3].y));
    w.sound.log.clear();
    tap(w, kSlot[3]);  // open, under the message
    EXPECT_EQ(w.g().current_song, kFirst);
    EXPECT_TRUE(w.sound.log.empty());
    EXPECT_EQ(message->alpha, 0);  // hiding
    // The hidden message still exists for a few frames. After this run it is gone, so the message
    // pointer must not be used again.
    w.run(5);
    ASSERT_EQ(w.count("locked_messages"), 0);
    tap(w, kSlot[3]);  // once it has gone, the slot answers
    EXPECT_EQ(w.g().current_song, "snd_music_bossa");
}

TEST(ShellMusic, LockedSlotNineShowsAMessageBox) {
    GameWorld w;
    start_music(w, 39);
    Entity* nine = w.world().create("music_song09", 240, 700);
    ASSERT_NE(nine, nullptr);
    // The new button needs a frame to look at the record, as the others had in start_music.
    w.step();
    // Slot 8 also needs 40, so at 39 it brings up the lock message that must still be the single
    // one after slot nine is tapped.
    tap(w, kSlot[8]);  // the lock message first
    ASSERT_EQ(w.count("locked_messages"), 1);
    w.tap(240, 700);
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0], "BLOQUEADO, CONSIGUE 40 PUNTOS");
    EXPECT_EQ(w.count("locked_messages"), 1);  // no second message
    EXPECT_EQ(nine->shown_frame(), 8);
}

// The slot that plays wears the playing mark; every locked slot, slot 8
// included, wears the same padlock.
TEST(ShellMusic, MarksThePlayingSlotAndEveryLockedOne) {
    GameWorld w;
    start_music(w, 10);  // slots 1 to 3 open
    // Draws afresh at each call, so it sees the state after the latest tap. The space after the
    // name keeps a longer sprite name with the same beginning from being counted.
    auto count_marks = [&](const std::string& mark) {
        const RecordingCanvas c = w.draw();
        return std::count_if(c.lines.begin(), c.lines.end(), [&](const std::string& l) {
            return l.rfind("sprite " + mark + " ", 0) == 0;
        });
    };
    EXPECT_EQ(count_marks("spr_music_playing"), 1);
    EXPECT_EQ(count_marks("spr_music_lock"), 5);  // slots 4 to 8
    EXPECT_EQ(w.first("music_song08")->shown_frame(), 8);
    tap(w, kSlot[3]);
    // Still one after the switch: the mark has moved from slot 1 to slot 3 and was not added to
    // it.
    EXPECT_EQ(count_marks("spr_music_playing"), 1);
    const Box three = w.first("music_song03")->box();
    // The canvas is kept in a variable because the iterator found below points into its lines.
    const RecordingCanvas c = w.draw();
    const auto mark = std::find_if(c.lines.begin(), c.lines.end(), [](const std::string& l) {
        return l.rfind("sprite spr_music_playing ", 0) == 0;
    });
    ASSERT_NE(mark, c.lines.end());
    // A sprite line reads as the word sprite, the name, the frame, then x and y; the position must
    // fall inside slot 3's box.
    std::istringstream words(*mark);
    std::string word, name;
    double frame = 0, x = 0, y = 0;
    words >> word >> name >> frame >> x >> y;
    EXPECT_TRUE(three.contains(x, y)) << *mark;
}

TEST(ShellMusic, ChosenTrackOutlivesTheScreen) {
    GameWorld w;
    // A record of 5 is just enough for slot 2, so the track playing on the menu is a chosen one
    // and not the start-up's.
    start_music(w, 5);
    tap(w, kSlot[2]);
    w.tap(410, 760);
    w.step();
    EXPECT_EQ(w.world().screen_name(), "rm_menu");
    EXPECT_TRUE(w.sound.is_playing("snd_music_chase"));
    EXPECT_EQ(w.g().current_song, "snd_music_chase");
}

}  // namespace
}  // namespace vimbo::test
