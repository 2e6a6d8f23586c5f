// The window host: plays the game at 30 frames per second in a resizable
// window, the 480x800 field scaled to fit.
#pragma once

#include <deque>
#include <vector>

#include "core/world.hpp"
#include "platform/cli.hpp"

namespace vimbo {

// Input gathered between frames. A press and a release that arrive before
// the same frame would cancel out, so the release (and what follows it)
// waits for the next frame: every tap is seen as a press, then a release.
class FrameInput {
public:
    void push(const InputEvent& e);
    // The events of the next frame (empty when nothing came).
    std::vector<InputEvent> take();
    bool empty() const { return frames_.empty(); }

private:
    std::deque<std::vector<InputEvent>> frames_;
};

// Runs the game in a window until it quits or the window is closed.
// Returns the exit code.
int run_window(const Options& options);

}  // namespace vimbo
