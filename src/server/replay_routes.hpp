// The replays' part of the service: POST /replay?tagid=ID (a replay, re-played
// with the game's own rules and kept only when it is the claimed run),
// GET /replay/ID (a kept replay) and POST /ticket (a signed run seed).
#pragma once

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "server/config.hpp"
#include "server/store.hpp"
#include "server/tickets.hpp"
#include "server/verifier.hpp"

namespace vimbo::server {

inline constexpr const char* kReplayPath = "/replay";
// The "status" of a refused replay or ticket (the service's own come first).
inline constexpr int kRefusedStatus = 10;
// A replay body larger than this is refused unread.
inline constexpr std::size_t kMaxReplayBody = std::size_t{2} * 1024 * 1024;
// The longest a request waits for its replay's verdict.
inline constexpr int kVerdictWaitSeconds = 30;
// Runs whose median reaction is under this many frames are marked.
inline constexpr double kQuickReactionFrames = 5;

class ReplayRoutes {
public:
    ReplayRoutes(const Config& config, ScoreStore& store);
    // `allow` spends one of the sending address's tokens (the service's
    // per-address limit): false refuses the request.
    void add_to(httplib::Server& server, const std::function<bool(const httplib::Request&)>& allow);

    // What a replay's text comes to, as POST /replay answers it: the HTTP
    // code and the JSON reply. Exposed for the load benchmark.
    struct Answer {
        int http = 200;
        std::string json;
        std::string outcome;  // one word for the log
    };
    Answer post_replay(const Board& board, const std::string& body);

private:
    Answer post_ticket();

    const Config& config_;
    ScoreStore& store_;
    ReplayVerifier verifier_;
};

// The digest that names a run: its seed and its input, whatever its header.
std::string run_fingerprint(const game::replay::Replay& r);

}  // namespace vimbo::server
