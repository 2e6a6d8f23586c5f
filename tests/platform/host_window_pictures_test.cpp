// The window decodes ahead what a screen draws: playing any screen,
// including what appears only later (the banner, the popups, the score
// screen's pieces), loads no picture while the frames go on, given the
// workers the time they need between frames. The overlays that any screen
// may call up are the exception: they are decoded when called.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/input_script.hpp"
#include "core/world.hpp"
#include "game/game.hpp"
#include "platform/sdl_host.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

// Frames each screen is played: the title's intro to its last stage, a
// lost run to its banner, a glance at the rest.
constexpr std::int64_t kTitleFrames = 240;
constexpr std::int64_t kRunFrames = 300;
constexpr std::int64_t kGlanceFrames = 30;

// The window on SDL's dummy drivers, its saves in a fresh folder (empty
// when it cannot be made).
std::string window_on_dummy_drivers() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("VIMBO_ASSETS", VIMBO_BINARY_DIR "/assets", 1);
    std::string tmpl = (fs::temp_directory_path() / "vimbo-pictures-XXXXXX").string();
    return ::mkdtemp(tmpl.data()) != nullptr ? tmpl : std::string();
}

TEST(WindowPictures, NoScreenLoadsAPictureWhilePlaying) {
    const std::string tmpl = window_on_dummy_drivers();
    ASSERT_FALSE(tmpl.empty());

    World names(Ports{}, nullptr);
    game::install(names);
    for (const std::string& room : names.screen_names()) {
        SCOPED_TRACE(room);
        Options o;
        o.save_dir = tmpl;
        o.seed = 3;
        o.room = room;
        WindowDrive drive;
        drive.settle = true;
        drive.frames = room == "rm_title"  ? kTitleFrames
                       : room == "rm_game" ? kRunFrames  // the can is left alone: a loss
                                           : kGlanceFrames;
        ASSERT_EQ(run_window(o, &drive), 0);
        EXPECT_EQ(drive.late_picture_loads, 0);
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

// In English the window draws the English pictures of the sprites that hold
// words, and decodes those ahead in their place (on screens that call up no
// overlay, which is decoded when called).
TEST(WindowPictures, InEnglishTheEnglishPicturesAreDecodedAhead) {
    const std::string tmpl = window_on_dummy_drivers();
    ASSERT_FALSE(tmpl.empty());
    for (const char* room : {"rm_title", "rm_menu", "rm_tutorial", "rm_score", "rm_music"}) {
        SCOPED_TRACE(room);
        Options o;
        o.save_dir = tmpl;
        o.seed = 3;
        o.room = room;
        o.lang = "en";
        WindowDrive drive;
        drive.settle = true;
        drive.frames = std::string_view(room) == "rm_title" ? kTitleFrames : kGlanceFrames;
        ASSERT_EQ(run_window(o, &drive), 0);
        EXPECT_EQ(drive.late_picture_loads, 0);
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

// From a screen to one it leads to, with a tap where the player taps: the
// first frame of the next screen finds its pictures ready, and the pictures
// held stay within the window's budget all the while.
struct Way {
    const char* from;
    double x, y;  // the tap that leads on
    const char* to;
};
constexpr Way kWays[] = {{"rm_menu", 240, 515, "rm_game"},
                         {"rm_clues", 240, 106, "rm_practice"},
                         {"rm_score", 130, 720, "rm_game"}};
constexpr std::int64_t kTapAt = 90;       // frames on the first screen before the tap
constexpr std::int64_t kWayFrames = 240;  // frames of the whole way

TEST(WindowPictures, TheNextScreensPicturesAreReadyAndTheBudgetHolds) {
    const std::string tmpl = window_on_dummy_drivers();
    ASSERT_FALSE(tmpl.empty());
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.from);
        InputScript script;
        InputEvent down{InputEvent::Type::down, way.x, way.y, Key::back};
        InputEvent up{InputEvent::Type::up, way.x, way.y, Key::back};
        script[kTapAt].push_back(down);
        script[kTapAt + 1].push_back(up);
        Options o;
        o.save_dir = tmpl;
        o.seed = 3;
        o.room = way.from;
        WindowDrive drive;
        drive.script = &script;
        drive.frames = kWayFrames;
        drive.keep_frames = true;
        ASSERT_EQ(run_window(o, &drive), 0);
        ASSERT_FALSE(drive.frame_screens.empty());
        EXPECT_EQ(drive.frame_screens.back(), way.to);
        EXPECT_EQ(drive.screen_entry_late_loads, 0);
        EXPECT_GT(drive.picture_budget, 0U);
        EXPECT_LE(drive.peak_picture_bytes, drive.picture_budget);
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

}  // namespace
}  // namespace vimbo
