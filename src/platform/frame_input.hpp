// Input gathered between frames, for the hosts that take it from a window
// or a page.
#pragma once

#include <deque>
#include <vector>

#include "core/world.hpp"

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

}  // namespace vimbo
