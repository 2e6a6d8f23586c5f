/*
 * Collects input events, each stamped with its frame counted from where recording started.
 */
#include "core/world.hpp"

namespace vimbo {

void World::start_recording() {
    recording_ = true;
    recording_start_ = frame_;
    recorded_.clear();
}

void World::record(const std::vector<InputEvent>& events) {
    for (const InputEvent& e : events) recorded_.push_back({frame_ - recording_start_, e});
}

}  // namespace vimbo
