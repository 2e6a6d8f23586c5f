// The scoreboard service over HTTP: the game's requests on
// "/handle_score.php" (a submission, or the list of a board's best scores)
// answered in JSON, and each board's public page. The front reads each
// request whole (src/server/front.hpp); the routes answer it.
#pragma once

#include <atomic>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include "server/config.hpp"
#include "server/front.hpp"
#include "server/rate_limiter.hpp"
#include "server/replay_routes.hpp"
#include "server/routes.hpp"
#include "server/store.hpp"

namespace vimbo::server {

// The "status" of a reply: 0 for success, otherwise what was wrong.
enum class Status {
    ok = 0,
    bad_request = 1,    // a key is missing, repeated or malformed
    unknown_board = 2,  // no board has this tag identifier
    bad_name = 3,       // not 5 to 12 upper-case letters and digits
    bad_score = 4,      // not a whole number from 1 to 999999999
    bad_digest = 5,     // the digest does not prove the board's key
    too_many = 6,       // this address sent too many submissions
    too_large = 7,      // the request is larger than the service takes
    unavailable = 8,    // the store cannot be reached
    not_found = 9,      // no such page or method
};

// Requests longer than these are refused before anything is read from them.
inline constexpr std::size_t kMaxTarget = 1024;
inline constexpr std::size_t kMaxBody = 1024;
// The longest list one request may ask for.
inline constexpr int kMaxListLength = 100;

class Service {
public:
    // `log` takes one line per request (never a key, a digest or a query),
    // a line when the store starts failing and one when it works again, and
    // a sum of the connections turned away at most once a minute.
    Service(Config config, ScoreStore& store, std::ostream& log = std::cerr,
            FrontLimits limits = {}, Verifying verifying = {});
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Binds the configured address and port (port 0: any free port).
    // Returns the port, or -1 when it cannot bind.
    int bind();
    // Serves until stop(); requests in progress are finished first.
    bool listen();
    void stop() { front_->stop(); }
    bool running() const { return front_->running(); }

private:
    void handle_score(const httplib::Request& req, httplib::Response& res);
    void submit(const Board& board, const httplib::Request& req, httplib::Response& res);
    void list(const Board& board, const httplib::Request& req, httplib::Response& res);
    void page(const Board& board, httplib::Response& res);
    void preflight(const httplib::Request& req, httplib::Response& res);
    void allow_origin(const httplib::Request& req, httplib::Response& res) const;
    std::string client_address(const httplib::Request& req) const;
    void log_request(const httplib::Request& req, const httplib::Response& res);
    void report_store_failure(const StoreError& e);
    // After a store call that worked: says once that the store works again.
    void store_worked();

    Config config_;
    ScoreStore& store_;
    std::ostream& log_;
    std::mutex log_mutex_;
    RateLimiter limiter_;
    // Store calls failed since it last worked (0: it works).
    long store_failures_ = 0;
    std::atomic<bool> store_failing_{false};
    Routes server_;
    std::unique_ptr<Front> front_;
    std::unique_ptr<ReplayRoutes> replays_;  // POST /replay, GET /replay/ID, POST /ticket
};

}  // namespace vimbo::server
