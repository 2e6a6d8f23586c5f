// The window host: plays the game at 30 frames per second in a resizable
// window, the 480x800 field scaled to fit.
#pragma once

#include "platform/cli.hpp"
#include "platform/frame_input.hpp"

namespace vimbo {

// Runs the game in a window until it quits or the window is closed.
// Returns the exit code.
int run_window(const Options& options);

}  // namespace vimbo
