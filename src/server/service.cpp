/*
 * Turns HTTP requests into score store calls and JSON or HTML replies. The constructor wires the
 * parts: the front hands a request it has read to the routes, a pre-routing hook resets the
 * thread's outcome and start time, a handler checks its input, asks the store and fills the
 * response, and the logger reads that outcome on the same thread. Refusals travel as a Status,
 * which three switches turn into an HTTP code, a text for the client and a word for the log.
 * Handlers report a store call that worked through store_worked; a StoreError thrown through them
 * ends in the exception handler as a 503.
 */
#include "server/service.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "server/page.hpp"
#include "server/submission.hpp"

namespace vimbo::server {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kScorePath = "/handle_score.php";
constexpr const char* kJson = "application/json";
constexpr const char* kHtml = "text/html; charset=utf-8";
// Given to both the front and httplib in the constructor, so the two work to one limit.
constexpr int kKeepAliveRequests = 1000;
constexpr std::size_t kMaxLoggedPath = 80;
// In seconds: a browser may reuse the answer to a preflight for up to a day before it asks again.
constexpr const char* kPreflightMaxAge = "86400";
// The page may use inline styles and nothing else: no scripts, images or form targets, and no site
// may frame it. Anything of that kind added to the page stays blocked until this is widened.
constexpr const char* kPageSecurity =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

// What the request came to: set by the handlers, written by the log line.
// The log line runs on the thread that handled the request.
thread_local std::string t_outcome;
// Taken from Routes::started(), not from the clock, so a request routed a second time for its
// deferred reply is still timed from its first start.
thread_local Clock::time_point t_started;

// Several statuses share a code, so a client tells bad_name from bad_score, both 400, by the
// "status" number in the body. There is no default case, which lets a compiler warn when a new
// Status has no code here.
int http_code(Status s) {
    switch (s) {
        case Status::ok:
            return 200;
        case Status::bad_request:
        case Status::bad_name:
        case Status::bad_score:
            return 400;
        case Status::bad_digest:
            return 403;
        case Status::unknown_board:
        case Status::not_found:
            return 404;
        case Status::too_many:
            return 429;
        case Status::too_large:
            return 413;
        case Status::unavailable:
            return 503;
    }
    return 500;
}

// The "error" text sent to the client. The limits in it are written out by hand and have to be
// changed together with the checks that submit() makes.
const char* message(Status s) {
    switch (s) {
        case Status::ok:
            return "ok";
        case Status::bad_request:
            return "the request lacks a key, repeats one or holds a malformed value";
        case Status::unknown_board:
            return "no scoreboard has this tag identifier";
        case Status::bad_name:
            return "the player's name must be 5 to 12 upper-case letters and digits";
        case Status::bad_score:
            return "the score must be a whole number from 1 to 999999999";
        case Status::bad_digest:
            return "the hash does not match the submission";
        case Status::too_many:
            return "too many submissions from this address; try again later";
        case Status::too_large:
            return "the request is too large";
        case Status::unavailable:
            return "the scoreboard is unavailable; try again later";
        case Status::not_found:
            return "no such page";
    }
    return "error";
}

// Words without spaces, because the log line separates its fields by spaces.
const char* outcome_word(Status s) {
    switch (s) {
        case Status::ok:
            return "ok";
        case Status::bad_request:
            return "bad-request";
        case Status::unknown_board:
            return "unknown-board";
        case Status::bad_name:
            return "bad-name";
        case Status::bad_score:
            return "bad-score";
        case Status::bad_digest:
            return "bad-digest";
        case Status::too_many:
            return "rate-limited";
        case Status::too_large:
            return "too-large";
        case Status::unavailable:
            return "unavailable";
        case Status::not_found:
            return "not-found";
    }
    return "error";
}

// Adds the status to whatever fields the handler passed in, overwriting "status" and, on failure,
// "error". It also sets the HTTP code, so a caller that wants another one, such as 405, must set
// it after this call.
void reply(httplib::Response& res, Status s, json body = json::object()) {
    body["status"] = static_cast<int>(s);
    if (s != Status::ok) body["error"] = message(s);
    res.status = http_code(s);
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(), kJson);
    // An outcome set by the handler, such as "new-best", survives a reply of ok, so it is set
    // before the call. A failure overwrites it, so a finer word such as "other-split" must be set
    // after the call.
    if (t_outcome.empty() || s != Status::ok) t_outcome = outcome_word(s);
}

// The value of a key that appears exactly once; nullopt when it is missing
// or repeated.
std::optional<std::string> single(const httplib::Request& req, const char* key) {
    // httplib keeps the query and a url-encoded form body in one set of parameters, so a key sent
    // once in each counts as repeated. Without the count, get_param_value would quietly take the
    // first value.
    if (req.get_param_value_count(key) != 1) return std::nullopt;
    return req.get_param_value(key);
}

// The whole text must be a number of at least 1: "10" gives 10, while "10x", "+10", "0" and an
// empty text give nullopt, as does a number too big for an int. Too long a list is cut rather than
// refused, so "500" gives 100.
std::optional<int> list_length(const std::string& v) {
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < 1) return std::nullopt;
    return std::min(n, kMaxListLength);
}

// A path as it may appear in a log line: printable ASCII only, cut short.
std::string loggable(const std::string& path) {
    std::string out;
    // A line break in a path becomes "?", so one request cannot spread over two log lines. The
    // test works whether char is signed or not: a byte above 0x7E fails one half of it or the
    // other.
    for (const char c : path.substr(0, kMaxLoggedPath)) {
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    if (path.size() > kMaxLoggedPath) out += "...";
    return out;
}

// Uses gmtime_r with a local tm, since several threads may build log lines at once and std::gmtime
// shares one buffer.
std::string utc_now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::ostringstream o;
    o << std::put_time(&tm, "%Y-%m-%dT%H:%M:%SZ");
    return o.str();
}

// The text of a refusal that the front sends before any handler sees the
// request: the same JSON as every other reply, and the connection closes.
std::string refusal_text(int code) {
    struct Refusal {
        int code;
        const char* reason;
        Status status;
        const char* error;
    };
    static constexpr Refusal kRefusals[] = {
        {400, "Bad Request", Status::bad_request, "the request is malformed"},
        {408, "Request Timeout", Status::bad_request, "the request did not arrive in time"},
        {411, "Length Required", Status::bad_request, "a request's body needs a Content-Length"},
        {413, "Payload Too Large", Status::too_large, "the request is too large"},
        {429, "Too Many Requests", Status::too_many,
         "too many connections from this address at once; try again later"},
        {431, "Request Header Fields Too Large", Status::too_large,
         "the request's headers are too large"},
        {503, "Service Unavailable", Status::unavailable,
         "the scoreboard is busy; try again later"},
    };
    // A code that is not in the table falls back to the first entry and is sent as a 400, so that
    // entry has to stay first.
    const Refusal* r = &kRefusals[0];
    for (const Refusal& each : kRefusals) {
        if (each.code == code) r = &each;
    }
    const std::string body =
        json{{"status", static_cast<int>(r->status)}, {"error", r->error}}.dump();
    // The front sends this text without httplib, so the default headers set on server_ are not
    // added and nosniff is written out here. The body is built first because its size in bytes
    // goes into Content-Length.
    return "HTTP/1.1 " + std::to_string(r->code) + " " + r->reason +
           "\r\nContent-Type: application/json\r\nCache-Control: no-store\r\n"
           "X-Content-Type-Options: nosniff\r\nConnection: close\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Overwrites four fields of the caller's limits and keeps the rest. The replay path needs its
// larger size here as well, because the front reads the body before any route sees the request.
// Proxies are listed as unlimited since the connections of many clients arrive from their
// addresses.
FrontLimits front_limits(FrontLimits limits, const Config& config) {
    limits.body_bytes = kMaxBody;
    limits.larger_bodies = {{kReplayPath, kMaxReplayBody}};
    limits.requests_per_connection = kKeepAliveRequests;
    limits.unlimited_addresses = config.trusted_proxies;
    return limits;
}

}  // namespace

// The limiter reads config_, not the parameter, which has been moved from by then; this relies on
// config_ being declared before limiter_ in the class.
Service::Service(Config config, ScoreStore& store, std::ostream& log, FrontLimits limits,
                 Verifying verifying)
    : config_(std::move(config)),
      store_(store),
      log_(log),
      limiter_(config_.submissions_per_minute, config_.submission_burst) {
    // The callback looks up front_ when a request arrives, not now, so the front must not start
    // serving before this assignment is done; bind() and listen() are separate calls for later.
    // The front writes to the same log and therefore shares its mutex.
    front_ = std::make_unique<Front>(
        front_limits(std::move(limits), config_), config_.threads,
        [this](const Arrived& a) { return server_.answer(*front_, a); }, refusal_text, log_,
        log_mutex_);
    server_.set_payload_max_length(kMaxBody);
    server_.set_keep_alive_max_count(kKeepAliveRequests);
    server_.set_default_headers({{"X-Content-Type-Options", "nosniff"}});

    server_.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // The thread still holds the outcome of the request it handled before; left in place, a
        // later reply of ok would keep that old word.
        t_outcome.clear();
        t_started = Routes::started();
        // The target includes the query, so a long query counts towards the limit as well as the
        // path. Exactly kMaxTarget bytes still pass.
        if (req.target.size() > kMaxTarget) {
            reply(res, Status::too_large);
            return httplib::Server::HandlerResponse::Handled;
        }
        // Only a replay's body may be larger than kMaxBody (server/replay_routes.hpp).
        if (req.path != kReplayPath &&
            req.get_header_value<std::uint64_t>("Content-Length") > kMaxBody) {
            // A request without the header reads as 0 and goes on, as a plain GET does; a length
            // of exactly kMaxBody passes too.
            reply(res, Status::too_large);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // httplib runs this just before it writes a reply, errors included, so a script on an allowed
    // origin can read the JSON of a refusal as well.
    server_.set_post_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { allow_origin(req, res); });
    // Replies that httplib makes itself (too large, no such path) get a
    // JSON body too; the handlers' own error replies are left as they are.
    server_.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // httplib calls this for replies of 400 and above, also those made by reply(), and the
            // body tells the two kinds apart.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            // Saved because reply() sets the code that belongs to its status: a 414 would
            // otherwise go out as the 413 of too_large.
            const int code = res.status;
            reply(res, code == 413 || code == 414   ? Status::too_large
                       : code == 404 || code == 405 ? Status::not_found
                                                    : Status::bad_request);
            res.status = code;
            return httplib::Server::HandlerResponse::Handled;
        }));
    server_.set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, const std::exception_ptr& ep) {
            // The exception arrives only as a pointer, so it is rethrown to be sorted by type. A
            // store failure is logged once per run of failures, other exceptions each time; the
            // client gets the same 503 for both, without the exception's text.
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const StoreError& e) {
                report_store_failure(e);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(log_mutex_);
                log_ << "vimbo-scoreboard: a request failed: " << e.what() << "\n";
            }
            reply(res, Status::unavailable);
        });
    if (config_.log_requests) {
        server_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            log_request(req, res);
        });
    }

    server_.Post(kScorePath, [this](const httplib::Request& req, httplib::Response& res) {
        handle_score(req, res);
    });
    server_.Options(kScorePath, [this](const httplib::Request& req, httplib::Response& res) {
        preflight(req, res);
    });
    server_.Get(kScorePath, [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Allow", "POST, OPTIONS");
        reply(res, Status::not_found);
        // After reply(), which has just set the 404 of not_found. Without this route httplib would
        // answer a GET here as an unknown path.
        res.status = 405;
    });
    replays_ = std::make_unique<ReplayRoutes>(config_, store_, std::move(verifying));
    // The callback spends from the same limiter as handle_score, so a client's scores and replays
    // draw on one allowance.
    replays_->add_to(server_, [this](const httplib::Request& req) {
        return limiter_.allow(client_address(req));
    });
    // The handlers keep references into config_.boards, so that list must not change while the
    // service lives.
    for (const Board& b : config_.boards) {
        // Page paths are letters, digits, "_" and "-": nothing a pattern reads.
        server_.Get(b.page,
                    [this, &b](const httplib::Request&, httplib::Response& res) { page(b, res); });
    }
}

// Closes the report that report_store_failure began, as no later store call will do so. The lock
// is released at the end of this body, before the members are destroyed, among them the front that
// shares the mutex.
Service::~Service() {
    std::lock_guard<std::mutex> lock(log_mutex_);
    if (store_failures_ > 0) {
        log_ << "vimbo-scoreboard: the store was still failing at the end (" << store_failures_
             << " failed request" << (store_failures_ == 1 ? "" : "s") << ")\n";
    }
}

int Service::bind() {
    return front_->bind(config_.address, config_.port);
}

bool Service::listen() {
    return front_->run();
}

// The presence of "getscore", whatever its value, makes the request a list; anything else is taken
// as a submission.
void Service::handle_score(const httplib::Request& req, httplib::Response& res) {
    const auto tag = single(req, "tagid");
    if (!tag) return reply(res, Status::bad_request);
    const Board* board = config_.board_by_tag(*tag);
    if (req.has_param("getscore")) {
        if (!board) return reply(res, Status::unknown_board);
        return list(*board, req, res);
    }
    // Every submission attempt spends a token, so guessing digests is slow.
    if (!limiter_.allow(client_address(req))) return reply(res, Status::too_many);
    // Told only after the limiter, so a submission to an unknown board costs a token too. Lists
    // are answered without spending one.
    if (!board) return reply(res, Status::unknown_board);
    submit(*board, req, res);
}

// The first check that fails decides the reply, so a client with several mistakes hears of one at
// a time. The store is reached only once the digest has matched.
void Service::submit(const Board& board, const httplib::Request& req, httplib::Response& res) {
    const auto player = single(req, "player");
    const auto score_text = single(req, "score");
    const auto digest = single(req, "hash");
    if (!player || !score_text || !digest) return reply(res, Status::bad_request);
    if (!is_player_name(*player)) return reply(res, Status::bad_name);
    const auto score = parse_score(*score_text);
    if (!score) return reply(res, Status::bad_score);
    // The score goes in as the text that was sent, not as the parsed number, because a hash covers
    // characters rather than a value.
    if (!digest_matches(board.hash_key, *player, *score_text, *digest)) {
        return reply(res, Status::bad_digest);
    }
    // With SqliteStore this blocks until the submission is committed. If it throws, the lines
    // below are skipped and the exception handler replies.
    const Kept kept = store_.submit(board.id, *player, *score);
    store_worked();
    if (kept.other_split) {
        // A digest seen before, replayed with its digits moved across.
        reply(res, Status::bad_digest);
        // Set after reply(), which would overwrite it. The client sees an ordinary digest refusal;
        // only the log tells the two apart.
        t_outcome = "other-split";
        return;
    }
    // "best" is the score on record after the call: 500 sent against a stored 800 answers score
    // 500, best 800 and new_best false.
    t_outcome = kept.improved ? "new-best" : "kept-best";
    reply(res, Status::ok,
          {{"board", board.name},
           {"player", *player},
           {"score", *score},
           {"best", kept.best},
           {"new_best", kept.improved},
           {"replays", true}});  // POST /replay and /ticket are served too
}

void Service::list(const Board& board, const httplib::Request& req, httplib::Response& res) {
    const auto length = single(req, "getscore");
    const auto n = length ? list_length(*length) : std::nullopt;
    if (!n) return reply(res, Status::bad_request);
    // Made an array from the start, so that a board without scores answers [] and not null.
    json scores = json::array();
    for (const ScoreRow& r : store_.top(board.id, *n)) {
        scores.push_back({{"player", r.player}, {"score", r.score}});
    }
    store_worked();
    t_outcome = "list";
    reply(res, Status::ok, {{"board", board.name}, {"scores", std::move(scores)}});
}

void Service::page(const Board& board, httplib::Response& res) {
    res.set_header("Content-Security-Policy", kPageSecurity);
    // A browser may keep the page but has to ask again before it shows it; the JSON replies are
    // not to be stored at all.
    res.set_header("Cache-Control", "no-cache");
    // The page is put together from three separate reads, not one snapshot, so a score stored
    // between them may show in one part only.
    const auto verified = store_.verified(board.id, kPageRows, config_.replays.list_own_seed);
    res.set_content(render_page(board, store_.top(board.id, kPageRows),
                                verified_section(verified, store_.refusals(board.id))),
                    kHtml);
    store_worked();
    t_outcome = "page";
}

// An origin that is not on the list gets the 204 too; what it lacks are the Access-Control
// headers, and so its browser blocks the real request. Access-Control-Allow-Origin is added
// afterwards by allow_origin, the post-routing handler.
void Service::preflight(const httplib::Request& req, httplib::Response& res) {
    res.status = 204;
    res.set_header("Allow", "POST, OPTIONS");
    const std::string origin = req.get_header_value("Origin");
    if (std::find(config_.cors_origins.begin(), config_.cors_origins.end(), origin) !=
        config_.cors_origins.end()) {
        res.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", kPreflightMaxAge);
    }
    t_outcome = "preflight";
}

void Service::allow_origin(const httplib::Request& req, httplib::Response& res) const {
    if (!req.has_header("Origin")) return;
    const std::string origin = req.get_header_value("Origin");
    // Sent for an origin that is not on the list as well, since the reply depends on the header
    // either way and a cache must not hand one origin's reply to another.
    res.set_header("Vary", "Origin");
    if (std::find(config_.cors_origins.begin(), config_.cors_origins.end(), origin) !=
        config_.cors_origins.end()) {
        // Echoes the one origin that matched, because this header cannot carry a list.
        res.set_header("Access-Control-Allow-Origin", origin);
    }
}

// The address that the limiter and the log use. X-Forwarded-For counts only on a connection from a
// configured proxy, as any client can write that header itself.
std::string Service::client_address(const httplib::Request& req) const {
    const bool trusted = std::find(config_.trusted_proxies.begin(), config_.trusted_proxies.end(),
                                   req.remote_addr) != config_.trusted_proxies.end();
    if (!trusted || !req.has_header("X-Forwarded-For")) return req.remote_addr;
    // The last hop is the one our own proxy added.
    const std::string chain = req.get_header_value("X-Forwarded-For");
    // From "a, b" this takes " b", which the next two lines trim to "b"; without a comma it takes
    // the whole text.
    std::string last =
        chain.substr(chain.rfind(',') == std::string::npos ? 0 : chain.rfind(',') + 1);
    // For a blank hop find_first_not_of gives npos and everything is erased; npos + 1 then wraps
    // to 0, which is valid on the empty string, and the proxy's own address is returned.
    last.erase(0, last.find_first_not_of(" \t"));
    last.erase(last.find_last_not_of(" \t") + 1);
    return last.empty() ? req.remote_addr : last;
}

void Service::log_request(const httplib::Request& req, const httplib::Response& res) {
    // The board by its name in the settings, never its tag; the path without
    // its query, which carries the digest.
    std::string board = "-";
    if (req.get_param_value_count("tagid") == 1) {
        if (const Board* b = config_.board_by_tag(req.get_param_value("tagid"))) board = b->id;
    }
    // For a deferred reply this includes the time spent waiting.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t_started).count();
    std::ostringstream line;
    line << utc_now() << ' ' << client_address(req) << ' ' << loggable(req.method) << ' '
         << loggable(req.path) << ' ' << res.status << ' ' << (t_outcome.empty() ? "-" : t_outcome)
         << " board=" << board << ' ' << std::fixed << std::setprecision(2) << ms << "ms\n";
    // The line is complete before the lock is taken, so threads hold it for one write only and
    // their lines do not mix.
    std::lock_guard<std::mutex> lock(log_mutex_);
    log_ << line.str();
}

void Service::report_store_failure(const StoreError& e) {
    std::lock_guard<std::mutex> lock(log_mutex_);
    store_failing_ = true;
    // The first failure of a run finds 0 here and is logged; later ones only raise the count,
    // which store_worked or the destructor reports.
    if (store_failures_++ > 0) return;  // said when it began
    log_ << "vimbo-scoreboard: the store failed: " << e.what()
         << "; requests that need it are answered 503 until it works again\n";
}

void Service::store_worked() {
    // Read without the lock, so a request costs no locking while the store works. Several threads
    // may get past this after a failure; the count, read under the lock, lets only the first of
    // them print and reset.
    if (!store_failing_) return;
    std::lock_guard<std::mutex> lock(log_mutex_);
    if (store_failures_ == 0) return;
    log_ << "vimbo-scoreboard: the store works again, after " << store_failures_
         << " failed request" << (store_failures_ == 1 ? "" : "s") << "\n";
    store_failures_ = 0;
    store_failing_ = false;
}

}  // namespace vimbo::server
