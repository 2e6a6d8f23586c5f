// The credits: the song of their own, the 2,600-frame scroll and the two
// ways the scroll ends.
#include <algorithm>
#include <string>

#include "fixture.hpp"

namespace vimbo::test {
namespace {

// The fixture takes a player's way in: it saves a record, waits in the menu, taps the credits
// button and stops after the first credits frame, where its tests begin. From there time passes
// only by stepping, and the tests read entity counts and positions, the sound log and a recorded
// drawing. The song's length is checked against the scroll without a world.
constexpr const char* kDataFile = "vimbo_data_115.ini";
constexpr const char* kSong = "snd_song_discochino";
constexpr const char* kFirst = "snd_music_happyalley";
constexpr int kScrollFrames = 2600;

// Compares whole log lines, so the action and the sound's name must be all that the line holds.
bool logged(const GameWorld& w, const std::string& line) {
    return std::find(w.sound.log.begin(), w.sound.log.end(), line) != w.sound.log.end();
}

// Through the menu with a record of 50: the credits open after 1800 frames.
class ScreensCredits : public ::testing::Test {
protected:
    GameWorld w;
    void SetUp() override {
        w.ini.put_text(kDataFile, "[player]\nplayername=TESTER\n[scores]\nhiscore=50\n");
        w.start("rm_menu");
        // The start has already run frame 0, so this runs frames 1 to 1801, one past the frame
        // that unlocks the button.
        w.run(1801);
        w.tap(240, 750);
        w.step();  // the credits' first frame
        ASSERT_EQ(w.world().screen_name(), "rm_credits");
    }
    // Frame n is run too: the loop ends with the counter at n + 1.
    void through_screen_frame(int n) {
        while (w.world().screen_frame() <= n) w.step();
    }
};

TEST_F(ScreensCredits, PauseTheMusicAndPlayTheirSongOnce) {
    EXPECT_TRUE(logged(w, "pause " + std::string(kFirst)));
    EXPECT_TRUE(logged(w, "play " + std::string(kSong)));
    EXPECT_EQ(w.sound.plays(kSong), 1);
    ASSERT_EQ(w.count("credits"), 1);
    EXPECT_EQ(w.first("credits")->x, 240);
    EXPECT_EQ(w.first("credits")->y, 1250 - 2.5);
    through_screen_frame(kScrollFrames);
    EXPECT_EQ(w.sound.plays(kSong), 1);
}

// The song lasts as long as the scroll: the screen is never left silent.
TEST(ScreensCreditsSong, LastsAsLongAsTheScroll) {
    const int song_ms = game::sound_lengths().at(kSong);
    // Multiplied before the integer division, so that no more than a fraction of a millisecond is
    // lost.
    const int scroll_ms = kScrollFrames * 1000 / kFramesPerSecond;
    EXPECT_GE(song_ms, scroll_ms - 500);
    EXPECT_LE(song_ms, scroll_ms + 2000);
}

TEST_F(ScreensCredits, LinesAtTheirOffsets) {
    const RecordingCanvas c = w.draw();
    const double y = w.first("credits")->y;
    // The expected line is drawn on a canvas of its own and compared as recorded, so font,
    // position and text must all match.
    auto line = [&](const std::string& font, double top, const std::string& text) {
        RecordingCanvas one;
        one.text(font, text, 240, top, Align::center, kWhite, 1, 1);
        return std::find(c.lines.begin(), c.lines.end(), one.lines[0]) != c.lines.end();
    };
    EXPECT_TRUE(line("fnt_credits_title", y - 450, "VIMBO!"));
    EXPECT_TRUE(line("fnt_credits_up", y, "produced by"));
    EXPECT_TRUE(line("fnt_credits_down", y + 50, "The Vimbo team"));
    EXPECT_TRUE(line("fnt_credits_up", y + 2500, "tested by"));
    EXPECT_TRUE(line("fnt_credits_down", y + 2650, "Players like you"));
    EXPECT_TRUE(line("fnt_credits_up", y + 3000, "special thanks to"));
    EXPECT_TRUE(line("fnt_credits_down", y + 3150, "DejaVu & FreeFont"));
    EXPECT_TRUE(line("fnt_credits_up", y + 4700, "created by"));
    EXPECT_TRUE(line("fnt_credits_down", y + 4750, "The Vimbo team"));
    const auto texts = c.texts();
    // Lines far below the screen count as well: the drawing records even the one at y + 4750.
    EXPECT_EQ(texts.size(), 1u + 10u + 14u);  // title, headings, name lines
}

TEST_F(ScreensCredits, BackButtonOnlyAfter2600Frames) {
    through_screen_frame(kScrollFrames - 1);
    EXPECT_EQ(w.count("credits"), 1);
    EXPECT_EQ(w.count("back_credits"), 0);
    // Frames 0 to 2599 make 2600 moves of 2.5: 1250 - 6500 = -5250.
    EXPECT_EQ(w.first("credits")->y, -5250);
    through_screen_frame(kScrollFrames);
    EXPECT_EQ(w.count("credits"), 0);
    ASSERT_EQ(w.count("back_credits"), 1);
    EXPECT_EQ(w.first("back_credits")->x, 240);
    EXPECT_EQ(w.first("back_credits")->y, 400);
    w.tap(240, 400);
    w.step();
    // Only the beginning of the last log line is compared; more may follow the sound's name.
    EXPECT_EQ(w.sound.log.back().rfind("resume " + std::string(kFirst), 0), 0u);
    EXPECT_FALSE(w.sound.paused(kFirst));
    EXPECT_EQ(w.world().screen_name(), "rm_menu");
}

TEST_F(ScreensCredits, NoBackButtonWhenABackRoomStandsInTheCorner) {
    ASSERT_NE(w.world().create("back_room", 410, 760), nullptr);
    through_screen_frame(kScrollFrames);
    EXPECT_EQ(w.count("credits"), 0);
    EXPECT_EQ(w.count("back_credits"), 0);
}

}  // namespace
}  // namespace vimbo::test
