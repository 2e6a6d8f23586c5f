// The service's front door: one thread that accepts every connection and
// reads each request whole (its line, headers and body) without a worker,
// under limits of time and size, before a worker answers it. A client that
// sends slowly, or never finishes, holds a few kilobytes here and no worker;
// one address can hold only so many connections, and all of them together
// only so many. Only complete requests reach the handlers.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// A request read whole, handed to a worker.
struct Arrived {
    int fd = -1;        // the connection: the worker writes the reply on it
    std::string peer;   // the peer's address
    int peer_port = 0;  // and port
    std::string request;
    bool last = false;  // the reply must close the connection
    std::chrono::steady_clock::time_point reply_by;
};

class Front {
public:
    // Answers a request on a worker thread; true when the connection stays
    // open for another request.
    using Answer = std::function<bool(const Arrived&)>;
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
        bool ended = false;  // the client has shut its side
    };
    struct Counts {
        long over_address = 0, over_total = 0, evicted = 0, too_slow = 0, too_large = 0;
    };

    void accept_all();
    void admit(int fd, const std::string& peer, int port);
    void read_from(int fd, Connection& c);
    // Hands a complete request to a worker, refuses a bad one, or waits.
    void examine(int fd, Connection& c);
    void refuse(int fd, Connection& c, int status);
    void hand_over(int fd, Connection& c, std::size_t length);
    void take_back_answered();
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
    std::vector<Arrived> pending_;  // read whole, for the workers
    std::size_t most_body_ = 0;     // of every path

    mutable std::mutex mutex_;                   // guards what follows
    std::deque<std::pair<int, bool>> answered_;  // fd, kept open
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
