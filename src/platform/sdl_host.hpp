// The window host: plays the game at 30 frames per second in a resizable
// window, the 480x800 field scaled to fit.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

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
    bool paced = false;        // frames wait for the clock, as when playing
    bool keep_frames = false;  // fills the `frame_` figures below
    // Before each frame, the pictures' workers finish what they were given
    // (as on a machine fast enough for them), so that only what the window
    // does not decode ahead loads while playing.
    bool settle = false;

    double renderer_ms = 0;        // creating the window's renderer
    double first_present_ms = 0;   // from `launched` to the first frame on screen
    double worst_logic_ms = 0;     // the slowest step of the game, after the first
    double worst_frame_ms = 0;     // the slowest frame, logic and drawing, after the first
    std::int64_t slow_frames = 0;  // frames, after the first, over one frame's time
    int late_picture_loads = 0;    // pictures loaded after the first frame (0: all were ready)
    int density = 0;               // pixels per field unit the window chose
    // Pictures loaded in the first frame of a screen after the first screen
    // (0: each was ready before its screen drew).
    int screen_entry_late_loads = 0;
    std::size_t picture_budget = 0;      // bytes of pictures the window may hold
    std::size_t peak_picture_bytes = 0;  // the most it held
    // The first frame's end on the system's monotonic clock, in nanoseconds
    // (for a parent process that started its clock before launching this one).
    std::int64_t first_present_monotonic_ns = 0;
    // Per frame: the game thread's processor time for the whole frame (its
    // events, the step, the drawing and the present), and the screen shown.
    std::vector<double> frame_cpu_us;
    std::vector<std::string> frame_screens;
    // Per frame, after it: the resident memory and the pictures' bytes, in
    // kilobytes.
    std::vector<long> frame_resident_kb;
    std::vector<long> frame_picture_kb;
};

// A run driven by the environment, for a benchmark that launches the game:
// VIMBO_BENCH_REPORT names the file the figures go to, VIMBO_BENCH_INPUT the
// input script, VIMBO_BENCH_FRAMES the frames to run (paced as when playing).
// Nothing without VIMBO_BENCH_REPORT; on a bad setting, a message.
struct EnvironmentDrive {
    WindowDrive drive;
    InputScript script;
    std::string report;
};
bool drive_from_environment(EnvironmentDrive& out, std::ostream& err);
// Writes the drive's figures to its report file (one figure a line).
void write_drive_report(const EnvironmentDrive& d, std::ostream& err);

// Runs the game in a window until it quits or the window is closed.
// Returns the exit code.
int run_window(const Options& options, WindowDrive* drive = nullptr);

}  // namespace vimbo
