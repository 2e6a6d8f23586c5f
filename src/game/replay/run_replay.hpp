// The arcade run's replay as the game keeps it: the run starts from a run
// seed of its own with the input recorded, and its end writes the replay
// beside the saves (last_run.replay, and best_run.replay for a record).
#pragma once

#include "core/world.hpp"
#include "game/game.hpp"

namespace vimbo::game::replay {

// At the start of an arcade run: reseeds the generator from the run's seed
// (the one chosen for it, else one drawn from the generator) and starts
// recording the input.
void begin_run(World& world, Game& game);
// Not an arcade run after all (practice): nothing is recorded.
void no_run(World& world);
// A piece the player is to deal with has appeared.
void piece_sent(World& world, Game& game);
// The run has ended with its score final: writes its replay.
void end_run(World& world, Game& game);

// A clock's milliseconds since 1970 as "2026-12-26T10:00:00Z".
std::string utc_date(std::uint64_t ms);

}  // namespace vimbo::game::replay
