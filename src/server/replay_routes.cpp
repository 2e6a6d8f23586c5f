/*
 * Takes in replays of runs, has them played again and keeps those whose play bears out the claimed
 * result; it also serves kept replays and hands out run seeds. An upload passes the address limit,
 * the board lookup and check() on the request thread, then verify_later() leaves the reply open
 * and queues the play. When the verdict arrives, settle() turns it into a stored record or a
 * refusal. The claim is shared between those two stages, while the configuration and the store are
 * held by reference and must outlive the routes.
 */
#include "server/replay_routes.hpp"

#include <openssl/evp.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/replay/rules.hpp"

namespace vimbo::server {

namespace {

using nlohmann::json;

// A body without a "status" gets 0, the success value. Error texts can quote an upload, such as
// its rules name, so invalid UTF-8 is replaced; the default handler of dump() would throw on it.
ReplayRoutes::Answer answer(int http, json body, std::string outcome) {
    if (!body.contains("status")) body["status"] = 0;
    return {http, body.dump(-1, ' ', false, json::error_handler_t::replace), std::move(outcome)};
}

ReplayRoutes::Answer refused(int http, const std::string& why, std::string outcome = "refused") {
    return answer(http, {{"status", kRefusedStatus}, {"verified", false}, {"error", why}},
                  std::move(outcome));
}

ReplayRoutes::Answer busy(const char* why) {
    return answer(503, {{"status", 8}, {"error", why}}, "busy");
}

ReplayRoutes::Answer too_many() {
    return answer(
        429, {{"status", 6}, {"error", "too many submissions from this address; try again later"}},
        "rate-limited");
}

void send(httplib::Response& res, const ReplayRoutes::Answer& a) {
    res.status = a.http;
    res.set_header("Cache-Control", "no-store");
    res.set_content(a.json, "application/json");
}

std::int64_t unix_now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Each byte gives two lowercase digits, high half first: 0xA7 becomes "a7". The 32 bytes of a
// SHA-256 digest make 64 characters.
std::string sha256_hex(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[md[i] >> 4];
        out += kHex[md[i] & 0x0F];
    }
    return out;
}

}  // namespace

// The player's name and the claimed score stay out of the text that is hashed, so the same run
// sent under another name has the same fingerprint. Changing this text or the format of
// input_script_line would give runs already stored a different digest.
std::string run_fingerprint(const game::replay::Replay& r) {
    std::string canonical = std::to_string(r.seed) + "\n";
    for (const auto& [frame, events] : r.input) {
        for (const InputEvent& e : events) canonical += input_script_line(frame, e);
    }
    return sha256_hex(canonical);
}

// `wait` is read and `play` moved out of the same by-value argument; each member is used once, so
// the order does no harm.
ReplayRoutes::ReplayRoutes(const Config& config, ScoreStore& store, Verifying verifying)
    : config_(config),
      store_(store),
      wait_(verifying.wait),
      verifier_(config.replays.workers, config.replays.queue, config.replays.cpu_ms,
                std::move(verifying.play)) {}

// The handlers capture `this` and their own copy of `allow`, so this object must live as long as
// the server can call them.
void ReplayRoutes::add_to(Routes& server,
                          const std::function<bool(const httplib::Request&)>& allow) {
    server.set_payload_max_length(kMaxReplayBody);
    server.Post(
        kReplayPath,
        Routes::deferrable([this, allow](const httplib::Request& req, httplib::Response& res) {
            // The limit comes first, so an address that is out of tokens costs no lookup, parsing
            // or play.
            if (!allow(req)) return send(res, too_many());
            // A missing or repeated tagid counts as an unknown board and gets the 404. That reply
            // is not added to any board's refusals, as there is no board to count it for.
            const Board* board = req.get_param_value_count("tagid") == 1
                                     ? config_.board_by_tag(req.get_param_value("tagid"))
                                     : nullptr;
            if (board == nullptr) {
                return send(
                    res,
                    answer(404, {{"status", 2}, {"error", "no scoreboard has this tag identifier"}},
                           "unknown-board"));
            }
            auto checked = check(*board, req.body);
            if (auto* refusal = std::get_if<Answer>(&checked)) return send(res, *refusal);
            verify_later(std::get<Claim>(std::move(checked)));
        }));
    // Page paths are letters, digits, "_" and "-": no board's page is "/replay/...".
    server.Get(
        R"(/replay/(\d{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
            // The route admits at most 18 digits, and the largest such number is below 2^63, so
            // stoll cannot overflow here.
            const auto r = store_.replay(std::stoll(req.matches[1].str()));
            if (!r)
                return send(res, answer(404, {{"status", 9}, {"error", "no such replay"}}, "-"));
            // Only a found replay may be cached, for 86400 seconds, which is one day. The 404 goes
            // through send(), which forbids storing it.
            res.set_header("Cache-Control", "public, max-age=86400");
            res.set_content(r->text, "text/plain; charset=utf-8");
        });
    server.Post("/ticket", [this, allow](const httplib::Request& req, httplib::Response& res) {
        send(res, allow(req) ? post_ticket() : too_many());
    });
}

// Goes through the store so that the board's count of refused runs grows; rate-limited and busy
// replies bypass it and leave the count alone.
ReplayRoutes::Answer ReplayRoutes::refuse(const Board& board, int http, const std::string& why) {
    store_.count_refusal(board.id);
    return refused(http, why);
}

// Runs from the cheapest test to the dearest and stops at the first failure. The returned claim
// keeps a pointer to `board`, which therefore has to outlast the play.
std::variant<ReplayRoutes::Answer, ReplayRoutes::Claim> ReplayRoutes::check(
    const Board& board, const std::string& body) {
    if (body.size() > kMaxReplayBody) return refuse(board, 413, "the replay is too large");
    auto reading = game::replay::read_replay(body);
    if (!reading.replay) return refuse(board, 400, reading.error);
    game::replay::Replay& r = *reading.replay;
    if (r.rules != game::replay::rules_version()) {
        return refuse(board, 422,
                      "the replay's rules \"" + r.rules + "\" are not this scoreboard's");
    }
    std::optional<Ticket> ticket;
    if (!r.ticket.empty()) {
        auto check = check_ticket(config_.replays.ticket_secret, r.ticket, unix_now());
        if (!check.ticket) return refuse(board, 422, check.error);
        // Ties the ticket to this run: a valid ticket for one seed cannot vouch for a run played
        // on another.
        if (check.ticket->seed != r.seed) {
            return refuse(board, 422, "the run was not dealt from its ticket");
        }
        ticket = std::move(check.ticket);
    }
    // `r` refers into `reading`, so it is moved out only here, after the last check has read it.
    // The body is kept as received, because that text is what gets stored and served.
    return Claim{&board, std::move(r), std::move(ticket), body};
}

void ReplayRoutes::verify_later(Claim claim) {
    // The claim is shared because it must outlive the handler: both the verifier's callback and
    // the reply made from it still read it.
    const auto c = std::make_shared<const Claim>(std::move(claim));
    // Deferring has to come before submit(), since the verdict's callback needs `later` and may
    // run before submit() returns.
    const Routes::Later later = Routes::defer(wait_, [](httplib::Response& res) {
        send(res, busy("the replay could not be played in time"));
    });
    const bool queued =
        verifier_.submit(c->replay, [this, c, later](std::future<game::replay::Verdict> v) {
            // A std::future can only be moved, and its get() is not const; the shared one can be
            // copied and read inside this lambda.
            later.reply([this, c, verdict = v.share()](httplib::Response& res) {
                send(res, settle(*c, verdict.get()));  // what the play threw, the service's 503
            });
        });
    // The reply is already deferred, so anything written to the handler's own response would be
    // dropped; even this refusal has to go through `later`.
    if (!queued) {
        later.reply([](httplib::Response& res) {
            send(res, busy("too many replays at once; try again later"));
        });
    }
}

// Refusals are tried before anything is written to the store as a run, and the score and frames
// recorded are those of the play.
ReplayRoutes::Answer ReplayRoutes::settle(const Claim& c, const game::replay::Verdict& v) {
    const Board& board = *c.board;
    const game::replay::Replay& r = c.replay;
    if (!v.ok) return refuse(board, 422, v.error);
    if (!v.claimed_ok) {
        return refuse(board, 422,
                      "the replay plays to " + std::to_string(v.score) + " points in " +
                          std::to_string(v.frames) + " frames, not the claimed " +
                          std::to_string(r.score) + " in " + std::to_string(r.frames));
    }
    // With no reactions there is no median to judge, so the run is not quick. The bound is strict:
    // a median of 4 is quick, 5 is not.
    const bool quick = !v.reactions.empty() && v.median_reaction < kQuickReactionFrames;
    if (quick && config_.replays.refuse_quick) {
        return refuse(board, 422, "the run's reactions are quicker than a person's");
    }
    // The ticket is spent only after the play has passed, so a replay refused above leaves its
    // ticket unspent.
    if (c.ticket && !store_.spend_ticket(c.ticket->id)) {
        return refuse(board, 409, "the ticket was used before");
    }
    ReplayRecord record;
    record.board = board.id;
    record.player = r.player;
    record.score = v.score;
    record.frames = v.frames;
    record.rules = r.rules;
    // Without a ticket the seed was the player's own choice, and the board's page marks the run
    // for it.
    record.own_seed = !c.ticket;
    record.quick = quick;
    record.fingerprint = run_fingerprint(r);
    record.text = c.text;
    const auto id = store_.add_replay(record);
    if (!id) return refuse(board, 409, "this run is stored already");
    return answer(200,
                  {{"verified", true},
                   {"score", v.score},
                   {"id", *id},
                   {"own_seed", record.own_seed},
                   {"quick", quick}},
                  "verified");
}

// An empty secret turns tickets off with a 404, while a failure to issue one is a 503, which a
// client may try again.
ReplayRoutes::Answer ReplayRoutes::post_ticket() {
    if (config_.replays.ticket_secret.empty()) {
        return answer(404, {{"status", 9}, {"error", "this scoreboard gives no tickets"}}, "-");
    }
    const auto t = issue_ticket(config_.replays.ticket_secret, unix_now());
    if (!t) return answer(503, {{"status", 8}, {"error", "no ticket can be made now"}}, "-");
    // The seed travels as a string so that clients reading JSON numbers as doubles cannot round
    // it.
    return answer(200,
                  {{"ticket", t->text}, {"seed", std::to_string(t->seed)}, {"expires", t->expires}},
                  "ticket");
}

}  // namespace vimbo::server
