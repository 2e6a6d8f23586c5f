// Western: the can, its kicks and bounces, the landing and the end; and the
// two stopwatches.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/minigames/western.hpp"
#include "minigames_helpers.hpp"

namespace vimbo::test {
namespace {

using game::mini::MiniWesternTimer;

Entity* can(GameWorld& w) {
    return w.first("mini_can_western");
}

void can_ready(GameWorld& w) {
    ASSERT_TRUE(w.run_until([&] { return can(w) != nullptr; }, 40));
}

// Taps the can where it is now.
void kick(GameWorld& w) {
    Entity* c = can(w);
    ASSERT_NE(c, nullptr);
    w.tap(c->x, c->y);
}

TEST(MiniWestern, OneTapFliesLandsAndEndsInRedWhenNoRecord) {
    GameWorld w;
    start_mini(w, "rm_mini_western", 20, 0, 0, 1);
    w.run(29);
    EXPECT_EQ(can(w), nullptr);
    w.step();
    ASSERT_NE(can(w), nullptr);
    const double look = w.g().image_index_western;
    EXPECT_EQ(can(w)->shown_frame(), look);
    w.run(100);  // untapped, it waits
    EXPECT_EQ(can(w)->y, 540);
    kick(w);
    EXPECT_EQ(w.g().westernscore, 1);
    EXPECT_EQ(w.g().counter_western, 1);
    EXPECT_EQ(w.sound.plays("snd_hit"), 1);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_can_over") == 1; }, 300));
    Entity* fallen = w.first("mini_can_over");
    EXPECT_EQ(fallen->y, 730);
    EXPECT_TRUE(fallen->angle == 90 || fallen->angle == 270);
    EXPECT_EQ(fallen->shown_frame(), look);
    EXPECT_DOUBLE_EQ(fallen->speed(), 0);
    w.run(19);
    EXPECT_EQ(w.count("mini_westernover"), 0);
    w.step();
    ASSERT_EQ(w.count("mini_westernover"), 1);
    EXPECT_EQ(w.count("mini_western_master"), 0);
    EXPECT_TRUE(w.sound.is_playing("snd_gameover"));  // 1 only equals the record
    EXPECT_EQ(w.ini.number(kMiniStatsFile, "mini_stats", "counter_western"), 1);
    auto* over = dynamic_cast<game::mini::MiniWesternover*>(w.first("mini_westernover"));
    w.run(30);
    EXPECT_EQ(over->western_draw, 1);
    RecordingCanvas c = w.draw();
    EXPECT_TRUE(c.has_text("GAME OVER"));
    const auto texts = c.texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == "1" && c.text_colors[i] == Color::rgb(0xFF0000)) return;
    }
    ADD_FAILURE() << "the score is not drawn in red";
}

TEST(MiniWestern, TapInFlightRelaunchesAndANewRecordShowsGreenWithoutGameOver) {
    GameWorld w;
    start_mini(w, "rm_mini_western", 20, 0, 0, 1);
    can_ready(w);
    kick(w);
    ASSERT_TRUE(w.run_until([&] { return can(w) && can(w)->vspeed > 5; }, 100));
    kick(w);
    ASSERT_NE(can(w), nullptr);
    EXPECT_LT(can(w)->vspeed, 0);  // going up again
    EXPECT_EQ(w.g().westernscore, 2);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_westernover") == 1; }, 400));
    EXPECT_TRUE(w.sound.is_playing("snd_newrecord"));
    EXPECT_EQ(w.g().hiwestern, 2);
    EXPECT_EQ(w.ini.number(kMiniDataFile, "minigames", "hiwestern"), 2);
    w.run(30);
    RecordingCanvas c = w.draw();
    EXPECT_FALSE(c.has_text("GAME OVER"));
    const auto texts = c.texts();
    bool green = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        green = green || (texts[i] == "2" && c.text_colors[i] == Color::rgb(0x00FF00));
    }
    EXPECT_TRUE(green);
    w.run(150);
    EXPECT_EQ(w.count("mini_stats_master"), 1);
    w.relaunch();
    w.start("rm_minigames");
    EXPECT_EQ(w.g().hiwestern, 2);
    EXPECT_EQ(w.g().counter_western, 2);
}

// Kicks toward the corners at the fastest speed, again and again, each as
// soon as the can is back within a finger's reach: the can may rise above
// the top, but the side barriers keep it over the field and it still lands.
TEST(MiniWestern, CanNeverLeavesTheFieldAtTheSidesHoweverItIsKicked) {
    GameWorld w;
    start_mini(w, "rm_mini_western");
    can_ready(w);
    double highest = 540;
    auto watch = [&] {
        Entity* c = can(w);
        if (c == nullptr) return;
        EXPECT_GE(c->x, 0);
        EXPECT_LE(c->x, 480);
        highest = std::min(highest, c->y);
    };
    for (int k = 0; k < 40; ++k) {
        ASSERT_TRUE(w.run_until(
            [&] {
                watch();
                return can(w) == nullptr || can(w)->y >= 0;
            },
            200));
        Entity* c = can(w);
        ASSERT_NE(c, nullptr) << k;
        w.world().random().force({k % 2 == 0 ? 20 : 450, 35});
        w.tap(c->x, c->y);
        watch();
    }
    ASSERT_TRUE(w.run_until(
        [&] {
            watch();
            return w.count("mini_can_over") == 1;
        },
        400));
    EXPECT_EQ(w.first("mini_can_over")->y, 730);
    EXPECT_EQ(w.g().westernscore, 40);
    EXPECT_LT(highest, 0);      // the open sky
    EXPECT_GT(highest, -1100);  // under the top of the barriers
}

// A tapper as fast as a finger allows, tapping the can whenever its middle
// is on the field. Under a ceiling the can stayed pinned just below the
// score line and took 7 taps a second; under the open sky each kick sends
// it above the top for a second or so.
TEST(MiniWestern, FastTapperCannotPinTheCanUnderTheScore) {
    GameWorld w;
    start_mini(w, "rm_mini_western");
    can_ready(w);
    const std::int64_t begin = w.world().frame();
    constexpr int kFrames = 44 * 30;
    bool above = false;
    while (w.world().frame() - begin < kFrames && can(w) != nullptr) {
        Entity* c = can(w);
        above = above || c->y < 0;
        if (c->y >= 0 && c->y <= 800) {
            w.tap(c->x, c->y);
        } else {
            w.step();
        }
    }
    const double seconds = static_cast<double>(w.world().frame() - begin) / 30;
    EXPECT_TRUE(above);
    EXPECT_LT(w.g().westernscore / seconds, 2.5)
        << w.g().westernscore << " taps in " << seconds << " s";
}

// Whatever it touched or missed, a can below the ground line has landed: a
// game must never be left without its end.
TEST(MiniWestern, CanBelowTheGroundLandsEvenWithoutTouchingTheFloor) {
    GameWorld w;
    start_mini(w, "rm_mini_western");
    can_ready(w);
    w.world().each("mini_western_floor", [](Entity& e) { e.remove(); });
    kick(w);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_can_over") == 1; }, 300));
    EXPECT_EQ(w.first("mini_can_over")->y, 730);
    EXPECT_TRUE(w.run_until([&] { return w.count("mini_westernover") == 1; }, 30));
}

// ---------------------------------------------------------------- stopwatches
MiniWesternTimer* stopwatch(GameWorld& w, const char* kind) {
    return dynamic_cast<MiniWesternTimer*>(w.world().create(kind, 0, 0));
}

TEST(MiniWesternStopwatch, ShowsZeroUntilStartedThenCountsSecondsIntoMinutes) {
    GameWorld w;
    start_mini(w, "rm_mini_western");
    MiniWesternTimer* t = stopwatch(w, "mini_western_timer");
    ASSERT_NE(t, nullptr);
    w.run(100);
    EXPECT_EQ(t->reading(), "0:00:0");
    t->western_seconds_a = 5;
    t->western_seconds_b = 8;
    t->set_timer(0, 30);
    w.step();  // set between frames: the count starts with the next one
    std::vector<std::string> seen;
    for (int s = 0; s < 3; ++s) {
        w.run(30);
        seen.push_back(t->reading().substr(0, 4));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0:59", "1:00", "1:01"}));
}

TEST(MiniWesternStopwatch, TenthsRunThroughTheirDigitsIn31FramesExactly) {
    GameWorld w;
    start_mini(w, "rm_mini_western");
    MiniWesternTimer* t = stopwatch(w, "mini_western_timer");
    ASSERT_NE(t, nullptr);
    t->chrono = 1;
    // Hundreds of cycles: added up 0.33 at a time the counter would drift
    // off 9.9 and never come back to 0.
    for (int cycle = 0; cycle < 300; ++cycle) {
        for (int f = 1; f <= 30; ++f) {
            w.step();
            ASSERT_EQ(t->tenths_digit(), f * 33 / 100) << cycle << " " << f;
        }
        EXPECT_DOUBLE_EQ(t->western_decimals, 9.9);
        w.step();
        ASSERT_EQ(t->tenths_digit(), 0) << cycle;
        ASSERT_EQ(t->western_decimals, 0);
    }
}

TEST(MiniWesternStopwatch, SpaceCapturesTheTimeAndEnterShowsTheRunningClock) {
    GameWorld w;
    start_mini(w, "rm_mini_western");
    MiniWesternTimer* t = stopwatch(w, "object202");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(w.run_until(
        [&] { return t->reading().substr(0, 4) == "0:07" && t->tenths_digit() == 3; }, 300));
    w.key_down(Key::space);
    w.step();
    w.key_up(Key::space);
    w.step();
    EXPECT_EQ(w.g().chronowestern, "0:07:3");
    EXPECT_EQ(t->chrono, 1);
    EXPECT_TRUE(w.draw().has_text("0:07:3"));
    w.run(40);
    w.key_down(Key::space);  // a second Space changes nothing
    w.step();
    w.key_up(Key::space);
    w.step();
    EXPECT_EQ(w.g().chronowestern, "0:07:3");
    w.key_down(Key::enter);
    w.step();
    EXPECT_EQ(t->chrono, 0);
    EXPECT_FALSE(w.draw().has_text("0:07:3"));
    EXPECT_GT(t->reading().substr(0, 4), "0:07");
}

}  // namespace
}  // namespace vimbo::test
