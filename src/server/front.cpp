/*
 * Accepts connections, collects whole HTTP requests without blocking and hands them to a pool of
 * workers. The thread in run() owns connections_, per_peer_, jobs_ and counts_, which therefore
 * need no lock. A request passes from read_from() through examine() and hand_over() into jobs_ and
 * on to a worker, which reports back through finished(); answered_, busy_ and the state flags
 * cross threads under mutex_, and wake() ends the loop's sleep. While a request is being answered,
 * or its reply waits, the loop neither reads nor closes its descriptor. bind() must succeed before
 * run().
 */
#include "server/front.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace vimbo::server {
namespace {

using Clock = std::chrono::steady_clock;

// How often deadlines are checked; a deadline is kept to within this.
constexpr int kSweepMs = 100;
constexpr int kEvents = 256;
constexpr std::size_t kReadChunk = 4096;
// Reads of one connection in a turn, so that a fast sender waits its turn.
constexpr int kReadRounds = 16;
constexpr int kBacklog = 512;
// A refused connection is read (and what it sends thrown away) this long
// after its refusal, so that the client sees the refusal rather than a reset.
constexpr auto kClosingTime = std::chrono::seconds(2);
// Descriptors kept free for the store, the log and the workers.
constexpr int kSpareDescriptors = 100;
// Refusals are summed up in one log line at most this often.
constexpr auto kReportEvery = std::chrono::seconds(60);

// Header names compare without regard to case. The cast matters because tolower() is undefined for
// negative values other than EOF, and a char may be negative.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string address_text(const sockaddr_storage& a, int& port) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (a.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(a);
        port = ntohs(in6.sin6_port);
        inet_ntop(AF_INET6, &in6.sin6_addr, text.data(), text.size());
    } else {
        const auto& in4 = reinterpret_cast<const sockaddr_in&>(a);
        port = ntohs(in4.sin_port);
        inet_ntop(AF_INET, &in4.sin_addr, text.data(), text.size());
    }
    return text.data();
}

// What one send can take at once without waiting; the rest is dropped.
void send_now(int fd, const std::string& text) {
    (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

int descriptor_limit() {
    rlimit r{};
    // No limit, or none that can be learned, becomes 1048576, which leaves the constructor a
    // finite number to subtract from.
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 1 << 20;
    return static_cast<int>(r.rlim_cur);
}

}  // namespace

// Returns the head's length with its empty line included, or 0 while the end has not arrived. For
// "GET / HTTP/1.1\r\nHost: a\r\n\r\n" the newline at 24 is followed by "\r\n" at 25 and 26, so the
// result is 27.
std::size_t head_length(const std::string& bytes) {
    // The head ends at the first empty line ("\r\n\r\n", or bare "\n"s).
    for (std::size_t at = bytes.find('\n'); at != std::string::npos;
         at = bytes.find('\n', at + 1)) {
        if (at + 1 < bytes.size() && bytes[at + 1] == '\n') return at + 2;
        if (at + 2 < bytes.size() && bytes[at + 1] == '\r' && bytes[at + 2] == '\n') {
            return at + 3;
        }
    }
    return 0;
}

// Decides from the head alone how many body bytes to wait for, or with which status to refuse, so
// that a body that is too large is turned away before it is collected. A head without
// Content-Length has a body of length 0.
BodyPlan plan_body(std::string_view head, const FrontLimits& limits) {
    // The path: the request line's target without its query.
    const std::size_t target = head.find(' ') + 1;
    // Without a blank, find() gives npos and adding 1 wraps to 0, so a target of 0 means there is
    // none and the path stays empty. For "GET /a?b HTTP/1.1" the target is 4 and the path "/a".
    const std::string_view path =
        target == 0 ? std::string_view{}
                    : head.substr(target, head.find_first_of(" ?\r\n", target) - target);
    std::size_t most = limits.body_bytes;
    for (const auto& [larger_path, bytes] : limits.larger_bodies) {
        if (path == larger_path) most = bytes;
    }
    BodyPlan plan;
    std::size_t headers = 0;
    bool has_length = false;
    bool chunked = false;
    // The request line first, then one header a line.
    std::size_t at = head.find('\n');
    while (at != std::string_view::npos && at + 1 < head.size()) {
        const std::size_t end = head.find('\n', at + 1);
        const std::string_view line =
            trimmed(head.substr(at + 1, end == std::string_view::npos ? end : end - at - 1));
        at = end;
        if (line.empty()) break;
        if (++headers > limits.header_count) return {0, 431};
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;  // httplib refuses it
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (same_name(name, "Transfer-Encoding")) chunked = true;
        if (!same_name(name, "Content-Length")) continue;
        std::size_t n = 0;
        const auto [end_of_number, ec] =
            std::from_chars(value.data(), value.data() + value.size(), n);
        // A second Content-Length is refused even when it repeats the same number, because two
        // lengths would leave the end of the request open to doubt. An empty value, a sign or
        // trailing characters such as "12x" are refused too.
        if (has_length || ec != std::errc() || end_of_number != value.data() + value.size()) {
            return {0, 400};
        }
        has_length = true;
        plan.length = n;
    }
    // Bodies are taken by their announced length only, so any Transfer-Encoding is answered with
    // 411, even beside a valid length. This is checked after the loop, so a header problem found
    // there comes first.
    if (chunked) return {0, 411};
    if (plan.length > most) return {0, 413};
    return plan;
}

Front::Front(FrontLimits limits, int workers, Answer answer, Refusal refusal, std::ostream& log,
             std::mutex& log_mutex)
    : limits_(std::move(limits)),
      workers_(std::max(1, workers)),
      answer_(std::move(answer)),
      refusal_(std::move(refusal)),
      log_(log),
      log_mutex_(log_mutex),
      reported_(Clock::now() - kReportEvery) {
    // With 1024 descriptors and 64 workers at most 1024 - 100 - 64 = 860 connections are held,
    // whatever the settings ask. The next line keeps at least one when the subtraction goes below
    // that.
    limits_.total = std::min(limits_.total, descriptor_limit() - kSpareDescriptors - workers_);
    limits_.total = std::max(limits_.total, 1);
    limits_.per_address = std::min(limits_.per_address, limits_.total);
    // The largest body any path may have. read_from() uses it to stop collecting, since the path
    // may not be known at that point.
    most_body_ = limits_.body_bytes;
    for (const auto& [path, bytes] : limits_.larger_bodies)
        most_body_ = std::max(most_body_, bytes);
}

Front::~Front() {
    for (const auto& [fd, c] : connections_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
}

int Front::bind(const std::string& address, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Only numeric addresses are accepted, so no name lookup can block here; a name such as
    // "localhost" makes bind() return -1.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return -1;
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    for (addrinfo* a = found; a != nullptr && listener_ < 0; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, kBacklog) != 0) {
            ::close(fd);
            continue;
        }
        listener_ = fd;
    }
    if (listener_ < 0) return -1;
    // The port is read back from the socket because port 0 lets the kernel choose; the number
    // returned is the real one.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    int bound_port = 0;
    address_text(bound, bound_port);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) return -1;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
    ev.data.fd = listener_;
    listener_watched_ = ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &ev) == 0;
    return bound_port;
}

bool Front::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void Front::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
}

void Front::wake() {
    // The counter adds up, so several calls before the loop reads it cost one turn. Workers and
    // stop() call this from other threads, and it needs no lock.
    if (wake_ >= 0) (void)!::eventfd_write(wake_, 1);
}

// A worker calls this before it returns Answered::later; finished() closes the connection of a
// request that says later but is unknown to waits_.
void Front::wait(const Arrived& a, std::chrono::steady_clock::time_point until, Reply give_up) {
    waits_.add(a.id, until, std::move(give_up));
}

void Front::resume(std::uint64_t id, Reply reply) {
    if (waits_.resume(id, std::move(reply))) wake();
}

bool Front::run() {
    if (listener_ < 0 || epoll_ < 0) return false;
    httplib::ThreadPool pool(static_cast<std::size_t>(workers_));
    // Declared after the pool, so whichever way run() is left the threads are joined before the
    // pool is destroyed; destroying threads that still run would end the program.
    std::unique_ptr<httplib::ThreadPool, void (*)(httplib::ThreadPool*)> ending(
        &pool, [](httplib::ThreadPool* p) { p->shutdown(); });
    {
        std::lock_guard lock(mutex_);
        // A stop() that came before run() counts as well: the flag stays set and run() ends at
        // once.
        if (stopping_) return true;
        running_ = true;
    }
    std::array<epoll_event, kEvents> events{};
    auto next_sweep = Clock::now();
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        // The timeout bounds the sleep, so that deadlines are checked even when nothing arrives.
        const int n = ::epoll_wait(epoll_, events.data(), kEvents, kSweepMs);
        for (int i = 0; i < n; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            if (fd == wake_) {
                eventfd_t ignored = 0;
                (void)::eventfd_read(wake_, &ignored);
            } else if (fd == listener_) {
                accept_all();
            } else if (const auto it = connections_.find(fd); it != connections_.end()) {
                // The descriptor was looked up anew because an earlier event of the same batch may
                // have closed its connection, as make_room() does.
                read_from(fd, it->second);
            }
        }
        // This precedes start_jobs() so that a next request already sitting in a returned
        // connection's buffer starts in the same turn.
        take_back_answered();
        take_due(Clock::time_point::min());
        if (Clock::now() >= next_sweep) {
            sweep();
            take_due(Clock::now());
            next_sweep = Clock::now() + std::chrono::milliseconds(kSweepMs);
        }
        start_jobs(pool);
    }
    ::close(listener_);
    // Keeps the destructor from closing the number a second time, and makes another run() return
    // false.
    listener_ = -1;
    // The requests being answered are finished, and the replies that wait
    // are given up.
    for (;;) {
        take_due(Clock::time_point::max());
        start_jobs(pool);
        {
            std::lock_guard lock(mutex_);
            // Both must hold at once: a busy worker may still leave a request waiting, and a
            // waiting one becomes a job again.
            if (busy_ == 0 && waits_.empty()) break;
        }
        pollfd woken{wake_, POLLIN, 0};
        (void)::poll(&woken, 1, kSweepMs);
        eventfd_t ignored = 0;
        (void)::eventfd_read(wake_, &ignored);
    }
    // Joins the workers before the connections are closed below. A descriptor closed while a
    // worker still writes could be given to another file.
    ending.reset();
    take_back_answered();
    for (const auto& [fd, c] : connections_) ::close(fd);
    connections_.clear();
    per_peer_.clear();
    report(true);
    std::lock_guard lock(mutex_);
    running_ = false;
    return true;
}

void Front::take_due(Clock::time_point past) {
    for (Waits::Due& d : waits_.take_due(past)) {
        // The time for the reply starts anew here, because the wait may have used up what
        // hand_over() granted.
        d.request.reply_by = Clock::now() + limits_.reply_time;
        jobs_.push_back({std::move(d.request), std::move(d.reply)});
    }
}

void Front::start_jobs(httplib::ThreadPool& pool) {
    // They wait in the pool's queue for a worker.
    for (Job& job : jobs_) {
        {
            // Raised before the job is queued; otherwise a quick worker could lower the count
            // first, and the final loop of run() could miss a running job.
            std::lock_guard lock(mutex_);
            ++busy_;
        }
        pool.enqueue([this, job = std::move(job)]() mutable {
            Answered how = Answered::closed;
            // A job without a reply is a fresh request for answer_. One with a reply has waited,
            // and its function writes the answer and tells whether the connection stays.
            if (!job.reply) {
                how = answer_(job.arrived);
            } else if (job.reply(job.arrived)) {
                how = Answered::kept;
            }
            finished(std::move(job.arrived), how);
        });
    }
    jobs_.clear();
}

void Front::finished(Arrived a, Answered how) {
    const int fd = a.fd;
    bool due = false;
    if (how == Answered::later) {
        // The request goes back to waits_ before busy_ is lowered, so that the final loop of run()
        // does not see an idle pool while this request is still on its way.
        const Waits::Returned r = waits_.returned(std::move(a));
        due = r == Waits::Returned::due;
        // A request that was not made to wait gets no reply.
        if (r == Waits::Returned::unknown) how = Answered::closed;
    }
    {
        std::lock_guard lock(mutex_);
        --busy_;
        // The worker does not close the descriptor; it leaves a note, and the loop closes or
        // resumes the connection in take_back_answered().
        if (how != Answered::later) answered_.emplace_back(fd, how == Answered::kept);
    }
    if (due || how != Answered::later) wake();
}

void Front::accept_all() {
    for (;;) {
        sockaddr_storage from{};
        socklen_t length = sizeof from;
        const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&from), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // These concern a single attempt, so the next client is tried. When no client is left,
            // accept4() gives EAGAIN and the function returns.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: the listener rests until the next sweep.
                if (!make_room()) {
                    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
                    // epoll reports a waiting client again and again until it is accepted, so a
                    // listener left in the set would spin the loop. sweep() puts it back when it
                    // sees this flag.
                    listener_watched_ = false;
                }
            }
            return;
        }
        int port = 0;
        const std::string peer = address_text(from, port);
        admit(fd, peer, port);
    }
}

void Front::admit(int fd, const std::string& peer, int port) {
    // Addresses are compared as text, so the list must spell them as inet_ntop() does. The
    // exemption covers the limit per address only; the total still applies.
    const bool unlimited =
        std::find(limits_.unlimited_addresses.begin(), limits_.unlimited_addresses.end(), peer) !=
        limits_.unlimited_addresses.end();
    // Checked before the total, so that an address over its own share cannot push out another's
    // connection through make_room().
    if (!unlimited && per_peer_[peer] >= limits_.per_address) {
        ++counts_.over_address;
        send_now(fd, refusal_(429));
        ::close(fd);
        return;
    }
    if (static_cast<int>(connections_.size()) >= limits_.total && !make_room()) {
        ++counts_.over_total;
        send_now(fd, refusal_(503));
        ::close(fd);
        return;
    }
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    Connection& c = connections_[fd];
    c.peer = peer;
    c.peer_port = port;
    c.since = Clock::now();
    c.deadline = c.since + limits_.request_time;
    ++per_peer_[peer];
    watch(fd, true);
    report(false);
}

void Front::read_from(int fd, Connection& c) {
    std::array<char, kReadChunk> chunk{};
    for (int round = 0; round < kReadRounds; ++round) {
        const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // close_connection() erases the entry that `c` refers to, so nothing may touch `c`
        // afterwards.
        if (n < 0) return close_connection(fd);  // broken
        if (n == 0 && c.phase != Phase::reading) return close_connection(fd);
        if (n == 0) {
            c.ended = true;  // it sent all it will: what came is still answered
            break;
        }
        if (c.phase == Phase::closing) continue;  // thrown away
        c.bytes.append(chunk.data(), static_cast<std::size_t>(n));
        // Enough for one whole request: the rest waits in the socket.
        if (c.bytes.size() > limits_.head_bytes + most_body_) break;
    }
    // Runs after the rounds end, on whatever has been collected, and may move the phase on. If the
    // client has ended and the phase is still reading, the request can no longer become whole and
    // the connection is closed.
    if (c.phase == Phase::reading) examine(fd, c);
    if (c.ended && c.phase == Phase::reading) close_connection(fd);
}

void Front::examine(int fd, Connection& c) {
    const std::size_t head = head_length(c.bytes);
    if (head == 0 || head > limits_.head_bytes) {
        // The first test catches a head whose end has not come within the limit, the second one
        // that ended beyond it. Otherwise the head is merely unfinished, and the next bytes bring
        // another call.
        if (c.bytes.size() > limits_.head_bytes || head > limits_.head_bytes) refuse(fd, c, 431);
        return;
    }
    const BodyPlan plan = plan_body(std::string_view(c.bytes).substr(0, head), limits_);
    if (plan.refusal != 0) return refuse(fd, c, plan.refusal);
    // examine() runs again as more of the body arrives, so held_for marks that the room is already
    // taken; without it one body would be counted several times. let_go() gives the room back.
    if (plan.length > limits_.body_bytes && c.held_for == 0) {
        if (larger_held_ + plan.length > limits_.larger_bodies_at_once) return refuse(fd, c, 503);
        c.held_for = plan.length;
        larger_held_ += plan.length;
    }
    // Bytes beyond this length belong to a following request and stay in the buffer.
    if (c.bytes.size() >= head + plan.length) hand_over(fd, c, head + plan.length);
}

void Front::refuse(int fd, Connection& c, int status) {
    if (status == 408) {
        ++counts_.too_slow;
    } else {
        ++counts_.too_large;
    }
    send_now(fd, refusal_(status));
    ::shutdown(fd, SHUT_WR);
    let_go(c);
    // The sending side is shut, but the descriptor stays in epoll: read_from() discards what still
    // comes until the client ends or the deadline passes.
    c.phase = Phase::closing;
    c.bytes.clear();
    c.bytes.shrink_to_fit();
    c.deadline = Clock::now() + kClosingTime;
}

void Front::let_go(Connection& c) {
    larger_held_ -= c.held_for;
    c.held_for = 0;
}

void Front::hand_over(int fd, Connection& c, std::size_t length) {
    // From here the worker writes on the descriptor, so it leaves epoll until take_back_answered()
    // puts it back. Further bytes wait in the socket.
    watch(fd, false);
    // The room for large bodies covers only those still being collected; once handed over, a body
    // no longer counts.
    let_go(c);
    c.phase = Phase::answering;
    Arrived a;
    a.fd = fd;
    a.id = next_id_++;
    a.peer = c.peer;
    a.peer_port = c.peer_port;
    a.request = c.bytes.substr(0, length);
    c.bytes.erase(0, length);  // the start of a next request, sent early
    // A client that has shut its side gets the replies to what it sent.
    a.last =
        ++c.requests >= limits_.requests_per_connection || (c.ended && head_length(c.bytes) == 0);
    a.reply_by = Clock::now() + limits_.reply_time;
    jobs_.push_back({std::move(a), {}});
}

void Front::take_back_answered() {
    std::deque<std::pair<int, bool>> answered;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short. The connections are then handled without it, and workers
        // can go on reporting.
        answered.swap(answered_);
    }
    for (const auto& [fd, keep] : answered) {
        const auto it = connections_.find(fd);
        if (it == connections_.end()) continue;
        if (!keep) {
            close_connection(fd);
            continue;
        }
        Connection& c = it->second;
        c.phase = Phase::reading;
        c.since = Clock::now();
        c.deadline = c.since + limits_.request_time;
        watch(fd, true);
        // epoll tells only of new bytes in the socket, so a request already in the buffer has to
        // be looked for here. It may be handed over at once, which is why the phase is tested
        // again below.
        examine(fd, c);
        if (c.ended && c.phase == Phase::reading) close_connection(fd);
    }
}

void Front::sweep() {
    const auto now = Clock::now();
    // Collected first, because close_connection() erases from the map that the loop above the
    // closing walks through.
    std::vector<std::pair<int, bool>> late;  // fd, was reading a request
    for (const auto& [fd, c] : connections_) {
        if (c.phase != Phase::answering && now >= c.deadline) {
            late.emplace_back(fd, c.phase == Phase::reading && !c.bytes.empty());
        }
    }
    for (const auto& [fd, partial] : late) {
        // An idle kept-alive connection just ends; a request that did not
        // arrive in time is told so.
        if (partial) {
            ++counts_.too_slow;
            send_now(fd, refusal_(408));
        }
        close_connection(fd);
    }
    if (!listener_watched_) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = listener_;
        listener_watched_ = ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &ev) == 0;
    }
    report(false);
}

bool Front::make_room() {
    // The connection that has waited longest for its request, or that is
    // closing anyway.
    int oldest = -1;
    Clock::time_point since = Clock::time_point::max();
    for (const auto& [fd, c] : connections_) {
        if (c.phase == Phase::answering) continue;
        // A closing connection gets the earliest time there is, so it goes before one that may
        // still bring a request. One being answered is skipped, and if all are, there is no room
        // to make.
        const auto t = c.phase == Phase::closing ? Clock::time_point::min() : c.since;
        if (t < since) since = t, oldest = fd;
    }
    if (oldest < 0) return false;
    ++counts_.evicted;
    close_connection(oldest);
    return true;
}

void Front::close_connection(int fd) {
    const auto it = connections_.find(fd);
    if (it == connections_.end()) return;
    // A connection being answered has already left epoll in hand_over().
    if (it->second.phase != Phase::answering) watch(fd, false);
    let_go(it->second);
    // The entry goes with the address's last connection, so that the map does not keep addresses
    // that have left.
    if (const auto p = per_peer_.find(it->second.peer); p != per_peer_.end() && --p->second <= 0) {
        per_peer_.erase(p);
    }
    // The entry goes before the descriptor is closed, since the system may hand out the same
    // number again right after.
    connections_.erase(it);
    ::close(fd);
}

void Front::watch(int fd, bool on) {
    if (!on) {
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        return;
    }
    epoll_event ev{};
    // EPOLLRDHUP wakes the loop when the client shuts its side; recv() then gives 0 once the
    // remaining bytes are read.
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
}

void Front::report(bool force) {
    const auto now = Clock::now();
    if (!force && now - reported_ < kReportEvery) return;
    const Counts c = counts_;
    // With nothing to tell, the time of the last report stays as it is, so the first refusal after
    // a quiet minute is logged without delay.
    if (c.over_address + c.over_total + c.evicted + c.too_slow + c.too_large == 0) return;
    reported_ = now;
    counts_ = Counts{};
    // The counts are copied and reset before this lock, which guards only the log that other
    // threads may share.
    std::lock_guard lock(log_mutex_);
    log_ << "vimbo-scoreboard: connections turned away lately: " << c.over_address << " over the "
         << limits_.per_address << " one address may hold, " << c.over_total << " over the "
         << limits_.total << " in all, " << c.evicted << " closed to make room, " << c.too_slow
         << " whose request was too slow, " << c.too_large
         << " whose request was too large or malformed\n";
}

}  // namespace vimbo::server
