// Where the scores live: one best score per player and board. The service
// holds a store behind this interface; SQLite keeps them in one file on this
// machine, PostgreSQL in a database that any number of servers can share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/config.hpp"

namespace vimbo::server {

struct ScoreRow {
    std::string player;
    std::int64_t score = 0;
};

struct Kept {
    bool improved = false;  // the submission is the player's new best
    std::int64_t best = 0;  // the best now stored
    // Refused: the player's name and score, one after the other, are the
    // text of a submission accepted before under another name (its digest
    // proves that one, not this: "SPLIT9" with 50 is not "SPLIT" with 950).
    bool other_split = false;
};

// A verified replay as the store keeps it (schema 3).
struct ReplayRecord {
    std::int64_t id = 0;  // given by the store
    std::string board, player;
    std::int64_t score = 0, frames = 0;
    std::string rules;
    bool own_seed = true;     // played on a seed of its own, not a ticket's
    bool quick = false;       // its median reaction was under 5 frames
    std::string fingerprint;  // a digest of its seed and input: each run is stored once
    std::string text;         // the replay itself
};

// A line of a board's verified list: each player's best verified run.
struct VerifiedRow {
    std::int64_t replay_id = 0;
    std::string player;
    std::int64_t score = 0;
    bool own_seed = true;
    bool quick = false;
};

// A store that cannot do what it was asked; the message names what failed,
// never a secret.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // Keeps the player's best on the board: a higher score replaces it, a
    // lower or equal one changes nothing. Durable when it returns. The text
    // of name and score is bound to the first name accepted with it: the
    // same text split another way changes nothing and is other_split.
    virtual Kept submit(const std::string& board, const std::string& player,
                        std::int64_t score) = 0;
    // The board's best scores, highest first; equal scores in the order they
    // were reached.
    virtual std::vector<ScoreRow> top(const std::string& board, int count) = 0;
    // One player's best on a board.
    virtual std::optional<std::int64_t> best(const std::string& board,
                                             const std::string& player) = 0;
    // How many players a board holds.
    virtual std::int64_t count(const std::string& board) = 0;

    // Replays (server/replay_routes.cpp). Keeps a verified replay and returns
    // its id; nothing when a replay of the same fingerprint is stored already.
    virtual std::optional<std::int64_t> add_replay(const ReplayRecord& r) = 0;
    virtual std::optional<ReplayRecord> replay(std::int64_t id) = 0;
    // Each player's best verified run on the board, highest first; runs on
    // their own seed only when `own_seed` is true.
    virtual std::vector<VerifiedRow> verified(const std::string& board, int count,
                                              bool own_seed) = 0;
    // Spends a ticket: false when it was spent before. Durable when it returns.
    virtual bool spend_ticket(const std::string& ticket_id) = 0;
    // Replays refused on the board (not the claimed run, or not a replay).
    virtual void count_refusal(const std::string& board) = 0;
    virtual std::int64_t refusals(const std::string& board) = 0;
};

// The schema's version this build writes; older databases are migrated on
// opening.
inline constexpr int kSchemaVersion = 3;

// Opens the store the settings name, creating or migrating its schema.
// Throws StoreError when it cannot.
std::unique_ptr<ScoreStore> open_store(const Config& config);

}  // namespace vimbo::server
