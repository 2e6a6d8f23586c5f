// The replays' part of the service: POST /replay?tagid=ID (a replay, re-played
// with the game's own rules and kept only when it is the claimed run),
// GET /replay/ID (a kept replay) and POST /ticket (a signed run seed). A
// replay's reply waits for its verdict without a request thread waiting
// (server/routes.hpp): the cheap checks are made at once, the rest when the
// verdict comes.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "server/config.hpp"
#include "server/routes.hpp"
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
inline constexpr std::chrono::seconds kVerdictWait{30};
// Runs whose median reaction is under this many frames are marked.
inline constexpr double kQuickReactionFrames = 5;

// How replays are verified: the game's own rules, and the longest a reply
// waits for its verdict. Tests slow them down.
struct Verifying {
    ReplayVerifier::Play play = ReplayVerifier::default_play();
    std::chrono::milliseconds wait = kVerdictWait;
};

class ReplayRoutes {
public:
    ReplayRoutes(const Config& config, ScoreStore& store, Verifying verifying = {});
    // `allow` spends one of the sending address's tokens (the service's
    // per-address limit): false refuses the request.
    void add_to(Routes& server, const std::function<bool(const httplib::Request&)>& allow);

    // What POST /replay answers: the HTTP code and the JSON reply.
    struct Answer {
        int http = 200;
        std::string json;
        std::string outcome;  // one word for the log
    };

private:
    // A replay that passed the cheap checks, for its verdict to settle.
    struct Claim {
        const Board* board = nullptr;
        game::replay::Replay replay;
        std::optional<Ticket> ticket;
        std::string text;
    };
    // The refusal of a replay's text, or its claim.
    std::variant<Answer, Claim> check(const Board& board, const std::string& body);
    // Re-plays the claim; the reply waits for its verdict.
    void verify_later(Claim claim);
    // What the verdict comes to: the run kept, or refused.
    Answer settle(const Claim& claim, const game::replay::Verdict& v);
    Answer refuse(const Board& board, int http, const std::string& why);
    Answer post_ticket();

    const Config& config_;
    ScoreStore& store_;
    std::chrono::milliseconds wait_;
    ReplayVerifier verifier_;
};

// The digest that names a run: its seed and its input, whatever its header.
std::string run_fingerprint(const game::replay::Replay& r);

}  // namespace vimbo::server
