// What the game keeps of the arcade run in play for its replay: the run seed
// it was dealt from, the ticket that seed came with, and how it ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vimbo::game::replay {

struct RunLog {
    // The seed (and its ticket) that the next run starts from, when someone
    // chose it: a ticket of the scoreboard, or a replay being played again.
    // Without one the run draws its seed from the game's generator.
    std::optional<std::uint64_t> next_seed;
    std::string next_ticket;

    // The run in play, or the last one.
    std::uint64_t seed = 0;
    std::string ticket;  // "" for a run on its own seed
    bool ended = false;  // the run has ended and been counted
    double score = 0;
    std::int64_t frames = 0;   // from the run's first frame to the one it ended in
    std::string replay;        // the ended run's replay text
    bool replay_sent = false;  // to the scoreboard, as a record's
    // The scoreboard said it takes replays (its reply to a record says so).
    bool scoreboard_takes_replays = false;

    // Frames from each piece's appearance to the first press after it.
    std::int64_t piece_sent = -1;  // the recorded frame of a piece not yet pressed for
    std::vector<int> reactions;
};

}  // namespace vimbo::game::replay
