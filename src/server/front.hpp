// The service's front door: one thread that accepts every connection and
// reads each request whole (its line, headers and body) without a worker,
// under limits of time and size, before a worker answers it. A client that
// sends slowly, or never finishes, holds a few kilobytes here and no worker;
// one address can hold only so many connections, and all of them together
// only so many. Only complete requests reach the handlers. A handler that
// waits for something (a replay's verdict) leaves its reply for later and
// frees its worker; the connection waits here (server/waits.hpp).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/arrived.hpp"
#include "server/waits.hpp"

namespace httplib {
class ThreadPool;
}

namespace vimbo::server {

struct FrontLimits {
    // A request's line, headers and body must all arrive within this time,
    // counted from the connection (or the end of the previous reply on it),
    // however the bytes trickle in. An idle kept-alive connection is closed
    // after it too.
    std::chrono::milliseconds request_time{5000};
    // A reply must be written within this time.
    std::chrono::milliseconds reply_time{5000};
    // The request line and the headers, with their line breaks (431 beyond).
    std::size_t head_bytes = 16 * 1024;
    std::size_t header_count = 100;
    // The body (413 beyond), and larger ones for these paths (the target
    // without its query).
    std::size_t body_bytes = 1024;
    std::vector<std::pair<std::string, std::size_t>> larger_bodies;
    // The larger bodies being read at once, by their lengths (beyond: 503).
    std::size_t larger_bodies_at_once = std::size_t{64} * 1024 * 1024;
    // Connections open at once from one peer address (beyond: refused with
    // 429), and from all (beyond: the connection that has waited longest
    // for its request is closed to make room; 503 when every one is being
    // answered). The total is lowered to what the descriptor limit allows.
    int per_address = 128;
    int total = 900;
    // Peers limited by the total alone: the trusted proxies, whose every
    // client arrives from their one address.
    std::vector<std::string> unlimited_addresses;
    // Requests on one connection before the reply closes it.
    int requests_per_connection = 1000;
};

class Front {
public:
    // What answering a request came to: the connection stays open for
    // another request, or closes, or the reply waits (the handler has
    // called wait() first).
    enum class Answered { kept, closed, later };
    // Answers a request on a worker thread.
    using Answer = std::function<Answered(const Arrived&)>;
    // The reply text (status line, headers and body) for a request refused
    // with this HTTP status before any handler saw it.
    using Refusal = std::function<std::string(int status)>;

    Front(FrontLimits limits, int workers, Answer answer, Refusal refusal, std::ostream& log,
          std::mutex& log_mutex);
    ~Front();
    Front(const Front&) = delete;
    Front& operator=(const Front&) = delete;

    // Listens on the address and port (0: any free port); the port, or -1.
    int bind(const std::string& address, int port);
    // Serves until stop(); the requests being answered are finished first.
    bool run();
    void stop();
    bool running() const;

    // For a handler that will leave request `a`'s reply for later: the reply
    // is made on a worker by resume()'s `reply`, or by `give_up` once
    // `until` has passed or the front stops. The connection is neither read
    // nor closed meanwhile. Any thread.
    void wait(const Arrived& a, std::chrono::steady_clock::time_point until, Reply give_up);
    // What request `id` waited for has come; ignored when it waits no more.
    // Any thread.
    void resume(std::uint64_t id, Reply reply);

private:
    enum class Phase { reading, answering, closing };
    struct Connection {
        std::string peer;
        int peer_port = 0;
        std::string bytes;  // read and not yet handed over
        Phase phase = Phase::reading;
        std::chrono::steady_clock::time_point since;     // waiting for its request since
        std::chrono::steady_clock::time_point deadline;  // of the phase
        int requests = 0;
        bool ended = false;        // the client has shut its side
        std::size_t held_for = 0;  // the larger body it is reading
    };
    struct Counts {
        long over_address = 0, over_total = 0, evicted = 0, too_slow = 0, too_large = 0;
    };
    // A request for a worker: answered anew, or its waiting reply made.
    struct Job {
        Arrived arrived;
        Reply reply;  // empty: a new request
    };

    void accept_all();
    void admit(int fd, const std::string& peer, int port);
    void read_from(int fd, Connection& c);
    // Hands a complete request to a worker, refuses a bad one, or waits.
    void examine(int fd, Connection& c);
    void refuse(int fd, Connection& c, int status);
    void let_go(Connection& c);  // of its larger body
    void hand_over(int fd, Connection& c, std::size_t length);
    void take_back_answered();
    // The replies that waited and are due: now, past their time, or all.
    void take_due(std::chrono::steady_clock::time_point past);
    // Runs the jobs on the workers; each reports back through answered_.
    void start_jobs(httplib::ThreadPool& pool);
    void finished(Arrived a, Answered how);
    void wake();
    void sweep();
    bool make_room();
    void close_connection(int fd);
    void watch(int fd, bool on);
    void report(bool force);

    FrontLimits limits_;
    int workers_;
    Answer answer_;
    Refusal refusal_;
    std::ostream& log_;
    std::mutex& log_mutex_;

    int listener_ = -1;
    int epoll_ = -1;
    int wake_ = -1;  // an eventfd: answered connections and stop()
    bool listener_watched_ = false;
    std::unordered_map<int, Connection> connections_;
    std::unordered_map<std::string, int> per_peer_;
    std::vector<Job> jobs_;  // for the workers
    std::uint64_t next_id_ = 1;
    std::size_t most_body_ = 0;  // of every path
    Waits waits_;
    std::size_t larger_held_ = 0;  // by the connections reading one

    mutable std::mutex mutex_;                   // guards what follows
    std::deque<std::pair<int, bool>> answered_;  // fd, kept open
    int busy_ = 0;                               // jobs started and not finished
    bool stopping_ = false;
    bool running_ = false;

    Counts counts_;
    std::chrono::steady_clock::time_point reported_;
};

// Where a request's head ends in `bytes` (past its empty line), 0 while it
// has not ended.
std::size_t head_length(const std::string& bytes);

// What the head says of the body: its length from Content-Length, or the
// HTTP status that refuses the request (400: a malformed or repeated length,
// 411: a body without a length, 413: too long for its path, 431: too many
// headers).
struct BodyPlan {
    std::size_t length = 0;
    int refusal = 0;
};
BodyPlan plan_body(std::string_view head, const FrontLimits& limits);

}  // namespace vimbo::server
