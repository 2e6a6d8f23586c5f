// The window makes every picture ready before its first frame: playing any
// screen, including what appears only later (the banner, the popups, the
// score screen's pieces), loads no picture while the frames go on.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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

TEST(WindowPictures, NoScreenLoadsAPictureWhilePlaying) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("VIMBO_ASSETS", VIMBO_BINARY_DIR "/assets", 1);
    std::string tmpl = (fs::temp_directory_path() / "vimbo-pictures-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);

    World names(Ports{}, nullptr);
    game::install(names);
    for (const std::string& room : names.screen_names()) {
        SCOPED_TRACE(room);
        Options o;
        o.save_dir = tmpl;
        o.seed = 3;
        o.room = room;
        WindowDrive drive;
        drive.frames = room == "rm_title"  ? kTitleFrames
                       : room == "rm_game" ? kRunFrames  // the can is left alone: a loss
                                           : kGlanceFrames;
        ASSERT_EQ(run_window(o, &drive), 0);
        EXPECT_EQ(drive.late_picture_loads, 0);
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

}  // namespace
}  // namespace vimbo
