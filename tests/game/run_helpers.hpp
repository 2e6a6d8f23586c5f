// Shared helpers of the run's tests: a game screen started headless, with
// the director at hand.
#pragma once

#include <string>

#include "game/fixture.hpp"
#include "game/game.hpp"

namespace vimbo::test {

// Frames of the run's rules, as the player sees them.
inline constexpr int kOpening = 30;     // screen start to the first can
inline constexpr int kCanLife = 25;     // a can's time to be tapped
inline constexpr int kRearm = 30;       // a success to the next challenge
inline constexpr int kPopupLife = 28;   // a popup's creation to its removal
inline constexpr int kEndPause = 50;    // the end of a run to the banner
inline constexpr int kBannerFade = 20;  // the banner's frames to full opacity
inline constexpr double kSpawnX = 240, kSpawnY = 540;
inline constexpr double kLeftX = 180, kRightX = 300;  // the two halves of a pair

class RunTest : public ::testing::Test {
protected:
    GameWorld gw;

    // A new launch with no saved files, for each case of a table.
    void fresh_launch() {
        gw.ini.remove("stats_115.ini");
        gw.ini.remove("vimbo_data_115.ini");
        gw.relaunch();
    }
    // Starts the game screen (its first frame runs: the director exists).
    void start_run() { gw.start("rm_game"); }
    Entity* director() { return gw.first("game_MASTER"); }
    // The director sends nothing by itself: for pieces placed by hand.
    void hold_director() {
        Entity* d = director();
        ASSERT_NE(d, nullptr);
        d->set_timer(0, -1);
        d->set_timer(1, -1);
    }
    // Creates a piece as a challenge of the run would, between two frames.
    Entity* place(const std::string& kind, double x, double y) {
        return gw.world().create(kind, x, y);
    }
    // Runs until the first can of the run is there.
    Entity* first_can() {
        gw.run(kOpening);
        return gw.first("game_can");
    }
    bool screen_is(const std::string& name) { return gw.world().screen_name() == name; }
    int counted(const std::string& kind) { return gw.count(kind); }
};

}  // namespace vimbo::test
