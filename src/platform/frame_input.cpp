#include "platform/frame_input.hpp"

#include <algorithm>
#include <utility>

namespace vimbo {

void FrameInput::push(const InputEvent& e) {
    using T = InputEvent::Type;
    if (frames_.empty()) frames_.emplace_back();
    auto* open = &frames_.back();
    if (e.type == T::up) {
        const bool pressed_here = std::any_of(
            open->begin(), open->end(), [](const InputEvent& o) { return o.type == T::down; });
        if (pressed_here) open = &frames_.emplace_back();
    }
    if (!open->empty()) {
        const InputEvent& last = open->back();
        // Only the newest position of a drag matters within one frame, and
        // one report of being sent away is enough.
        if ((e.type == T::move && last.type == T::move) ||
            (e.type == T::background && last.type == T::background)) {
            open->back() = e;
            return;
        }
    }
    open->push_back(e);
}

std::vector<InputEvent> FrameInput::take() {
    if (frames_.empty()) return {};
    std::vector<InputEvent> out = std::move(frames_.front());
    frames_.pop_front();
    return out;
}

}  // namespace vimbo
