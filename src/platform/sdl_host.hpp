// The window host: plays the game at 30 frames per second in a resizable
// window, the 480x800 field scaled to fit.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/input_script.hpp"
#include "platform/cli.hpp"
#include "platform/frame_input.hpp"

namespace vimbo {

// A window run driven by a script instead of a player (the benchmarks):
// frames follow one another without waiting for the clock, their events come
// from the script, and the run ends after `frames` frames. The run fills in
// the figures.
struct WindowDrive {
    const InputScript* script = nullptr;
    std::int64_t frames = 0;
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();

    double renderer_ms = 0;        // creating the window's renderer
    double first_present_ms = 0;   // from `launched` to the first frame on screen
    double worst_logic_ms = 0;     // the slowest step of the game, after the first
    double worst_frame_ms = 0;     // the slowest frame, logic and drawing, after the first
    std::int64_t slow_frames = 0;  // frames, after the first, over one frame's time
    int late_picture_loads = 0;    // pictures loaded while playing (0: all were ready)
};

// Runs the game in a window until it quits or the window is closed.
// Returns the exit code.
int run_window(const Options& options, WindowDrive* drive = nullptr);

}  // namespace vimbo
