// The player of the benchmarks: taps every can, leaves every cat alone and
// retries on the score screen, over and over. Shared by the desktop's
// benchmark and the browser page's, so that both time the very same scene.
#pragma once

#include <vector>

#include "core/world.hpp"

namespace vimbo::bench {

// The input of the next frame: a release when the finger is down, else a
// press on the first thing worth pressing.
inline std::vector<InputEvent> autoplay_input(const World& world) {
    std::vector<InputEvent> input;
    if (world.touch_down()) {
        input.push_back({InputEvent::Type::up, 0, 0, Key::back});
        return input;
    }
    for (const char* kind :
         {"game_can", "game_can_falsecat", "score_banner", "game_over_banner", "score_retry"}) {
        if (Entity* target = world.first(kind)) {
            const Box b = target->box();
            input.push_back({InputEvent::Type::down, (b.left + b.right) / 2, (b.top + b.bottom) / 2,
                             Key::back});
            break;
        }
    }
    return input;
}

}  // namespace vimbo::bench
