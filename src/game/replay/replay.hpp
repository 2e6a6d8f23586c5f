// A replay: the text that lets anyone play an arcade run again. Header lines
// "key: value" (format, rules, seed, ticket, player, score, frames, date),
// then the run's input in the syntax of input scripts, its frames counted
// from the run's first frame:
//
//   format: 1
//   rules: 3f2a9c0d1e7b6a55
//   seed: 1234567890123
//   player: ANA
//   score: 12
//   frames: 913
//   date: 2026-12-26T10:00:00Z
//
//   45 down 240 540
//   46 up
//
// Reading bounds everything: the text's size, the frames (at most an hour),
// every field's form; whatever is off is refused with a message naming it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_script.hpp"
#include "core/world.hpp"

namespace vimbo::game::replay {

inline constexpr int kFormat = 1;
inline constexpr std::int64_t kMaxFrames = std::int64_t{60} * 60 * kFramesPerSecond;  // an hour
inline constexpr std::size_t kMaxBytes = std::size_t{4} * 1024 * 1024;
inline constexpr std::size_t kMaxPlayerBytes = 32;
inline constexpr std::size_t kMaxTicketBytes = 200;

// The names the game keeps its replays under, beside its saves.
inline constexpr const char* kLastRun = "last_run.replay";
inline constexpr const char* kBestRun = "best_run.replay";

struct Replay {
    int format = kFormat;
    std::string rules;
    std::uint64_t seed = 0;
    std::string ticket;  // "" for a run on its own seed
    std::string player;
    std::int64_t score = 0;
    std::int64_t frames = 0;
    std::string date;
    InputScript input;  // by frame from the run's first
};

// The replay's text.
std::string replay_text(const Replay& r);
// The recorded input as a replay's input.
InputScript input_of(const std::vector<World::RecordedInput>& recorded);

// What kind of text a reading refuses: the player's page says it in its
// own words (the `error` is for the service's replies and the logs).
enum class Fault { none, not_a_replay, damaged, too_large, too_long, other_version };

struct Reading {
    std::optional<Replay> replay;
    std::string error;  // why there is none, for a person to read
    Fault fault = Fault::none;
};
Reading read_replay(std::string_view text);

// A player's name as a header can hold it: printable ASCII, at most 32 bytes.
std::string header_safe(std::string_view text, std::size_t max_bytes);

}  // namespace vimbo::game::replay
