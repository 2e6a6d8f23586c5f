// Suspension: the game's own, and the overlays' freezes in layers.
#include <algorithm>

#include "core/world.hpp"

namespace vimbo {

// Calling again with the same keeper reuses the top layer, so one resume_all() still undoes it;
// another keeper stacks a new layer. Keeper 0 stands for none.
void World::suspend_all_except(const Entity* keep) {
    const int keeper = keep ? keep->id() : 0;
    if (overlay_layers_.empty() || overlay_layers_.back().keeper != keeper) {
        overlay_layers_.push_back({next_layer_token_++, keeper});
    }
    const int token = overlay_layers_.back().token;
    // Only what is awake joins the layer: what the game holds stays the game's.
    for (auto& e : entities_) {
        if (e.get() != keep && live(e.get())) e->overlay_layer_ = token;
    }
}

// Undoes the top layer only: with tokens 4 and 5 stacked, members of 5 wake and those of 4 stay
// frozen.
void World::resume_all() {
    if (overlay_layers_.empty()) return;
    const int token = overlay_layers_.back().token;
    overlay_layers_.pop_back();
    for (auto& e : entities_) {
        if (e->overlay_layer_ == token) e->overlay_layer_ = 0;
    }
}

int World::layer_members(int token) const {
    return static_cast<int>(std::count_if(
        entities_.begin(), entities_.end(),
        [token](const auto& e) { return !e->removed_ && e->overlay_layer_ == token; }));
}

// A layer whose members are all gone would otherwise use up a resume_all() that wakes nobody.
void World::drop_empty_layers() {
    std::erase_if(overlay_layers_,
                  [this](const OverlayLayer& l) { return layer_members(l.token) == 0; });
}

// Goes through each entity's suspend() and pushes no layer, so resume_all() has nothing to pop for
// it.
void World::suspend_kind(std::string_view kind, CallSite at) {
    const int k = checked_kind(kind, "suspend_kind", at);
    if (k < 0) return;
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) e->suspend();
}

void World::resume_kind(std::string_view kind, CallSite at) {
    const int k = checked_kind(kind, "resume_kind", at);
    if (k < 0) return;
    for (Entity* e : by_kind_[static_cast<std::size_t>(k)]) e->resume();
}

}  // namespace vimbo
