// The connectivity test of the online scoreboard and the offline flag it keeps.
#pragma once

#include <functional>

#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::game::scores {

// Resolves the test host, waiting at most a couple of seconds, and hands
// `then` whether the device is online (the answer is a dotted address). Where
// the host can only wait for the answer (headless), the frame waits and
// `then` runs at once; in the window the frames go on and `then` runs when
// the answer comes, provided `asker` is still there.
void check_online(Entity& asker, const ScoreboardSettings& settings,
                  std::function<void(bool online)> then);

// The score screen's update of the offline flag: a flag of 1 that finds the
// device online becomes 0, any other flag that finds it offline becomes 1;
// each change is saved at once, and nothing is written otherwise. Does
// nothing at all while the scoreboard settings are not usable.
void update_offline_flag(Entity& asker, GlobalState& g, const ScoreboardSettings& settings);

}  // namespace vimbo::game::scores
