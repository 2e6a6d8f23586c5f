// The connectivity test of the online scoreboard and the offline flag it keeps.
#pragma once

#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::game::scores {

// Resolves the test host, waiting at most a couple of seconds (the frame
// waits with it). Online when the answer is a dotted address.
bool device_online(World& world, const ScoreboardSettings& settings);

// The score screen's update of the offline flag: a flag of 1 that finds the
// device online becomes 0, any other flag that finds it offline becomes 1;
// each change is saved at once, and nothing is written otherwise. Does
// nothing at all while the scoreboard settings are not usable.
void update_offline_flag(World& world, GlobalState& g, const ScoreboardSettings& settings);

}  // namespace vimbo::game::scores
