/*
 * Runs HTTP requests already held in memory through httplib, and lets a handler leave its reply
 * for later without holding its thread. In a deferred first pass, the output is discarded and the
 * front is given a writer to call when the reply is ready or the wait runs out. That writer
 * processes the same request again, and deferrable() then calls the stored fill in place of the
 * handler. A thread-local pointer to the current pass connects these steps, since httplib's
 * callbacks carry no such context.
 */
#include "server/routes.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vimbo::server {

// The request a thread is answering: its first pass, or the pass that
// writes a reply made later.
struct Routes::Pass {
    Routes* routes = nullptr;
    // Null in the pass that writes a later reply, which never uses it because defer() throws there
    // first.
    Front* front = nullptr;
    const Arrived* arrived = nullptr;
    // Carried over from the first pass, so a time measured from it includes the wait for the
    // reply.
    Clock::time_point started;
    const Fill* reply = nullptr;  // the reply made later
    bool deferred = false;        // the handler left the reply for later
};

namespace {

using Clock = std::chrono::steady_clock;

// Set only while process_request runs on this thread; it points to a Pass on the caller's stack.
thread_local Routes::Pass* t_pass = nullptr;

// A request held in memory; the reply goes to the connection, within the
// time the front allows for it. A reply left for later is thrown away.
class ArrivedStream final : public httplib::Stream {
public:
    // `deferred` is held by reference because the handler sets it after the stream is built, and
    // write() must see the change.
    ArrivedStream(const Arrived& a, const bool& deferred) : a_(a), deferred_(deferred) {}

    bool is_readable() const override { return at_ < a_.request.size(); }
    bool is_writable() const override { return Clock::now() < a_.reply_by; }

    // Gives at most what is left: with 10 bytes remaining, a read of 64 returns 10, and the next
    // returns 0, the end of the stream.
    ssize_t read(char* ptr, size_t size) override {
        const std::size_t n = std::min(size, a_.request.size() - at_);
        std::memcpy(ptr, a_.request.data() + at_, n);
        at_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        // Reports full success so that httplib finishes the discarded reply as usual and nothing
        // reaches the client.
        if (deferred_) return static_cast<ssize_t>(size);
        std::size_t done = 0;
        while (done < size) {
            // MSG_NOSIGNAL makes a closed connection an error here instead of a SIGPIPE that could
            // end the process. MSG_DONTWAIT leaves the waiting to poll(), which has a time limit.
            const ssize_t n = ::send(a_.fd, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            // The client reads slowly: wait, but no longer than the reply may take.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(a_.reply_by - Clock::now());
            // Also keeps a negative value from poll(), which would take it as no time limit.
            if (left.count() <= 0) return -1;
            pollfd p{a_.fd, POLLOUT, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return -1;
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = a_.peer;
        port = a_.peer_port;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip.clear();
        port = 0;
    }
    socket_t socket() const override { return a_.fd; }

private:
    const Arrived& a_;
    const bool& deferred_;
    std::size_t at_ = 0;
};

}  // namespace

Front::Answered Routes::answer(Front& front, const Arrived& arrived) {
    Pass pass{this, &front, &arrived, Clock::now()};
    const bool keep = process(arrived, pass);
    // Tested before `keep`, because a deferred pass has written nothing and its result says
    // nothing about the connection.
    if (pass.deferred) return Front::Answered::later;
    return keep ? Front::Answered::kept : Front::Answered::closed;
}

bool Routes::process(const Arrived& arrived, Pass& pass) {
    ArrivedStream stream(arrived, pass.deferred);
    t_pass = &pass;
    bool closed = false;
    const bool written = process_request(stream, arrived.last, closed, nullptr);
    t_pass = nullptr;
    // The connection is kept only if the reply was written, httplib did not close it and this was
    // not its last request.
    return written && !closed && !arrived.last;
}

Routes::Later Routes::defer(std::chrono::milliseconds wait, Fill give_up) {
    Pass* pass = t_pass;
    // A pass that is already writing a later reply cannot defer again.
    if (pass == nullptr || pass->reply != nullptr) {
        throw std::logic_error("a reply can be left for later only by a deferrable handler");
    }
    pass->deferred = true;
    const Later later(*pass->routes, *pass->front, pass->arrived->id, pass->started);
    // Registered before the handler starts what it waits for, which may end at once.
    later.front_->wait(*pass->arrived, Clock::now() + wait, later.writer(std::move(give_up)));
    return later;
}

void Routes::Later::reply(Fill fill) const {
    front_->resume(id_, writer(std::move(fill)));
}

Reply Routes::Later::writer(Fill fill) const {
    return [routes = routes_, started = started_, fill = std::move(fill)](const Arrived& a) {
        // The request comes in as an argument when the writer runs, so no pointer to the first
        // pass is kept. `fill` lives in the lambda for the whole call.
        Pass pass{routes, nullptr, &a, started, &fill};
        return routes->process(a, pass);
    };
}

httplib::Server::Handler Routes::deferrable(Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        // In the second pass the handler is skipped, so its effects, such as spending a token,
        // happen once.
        if (t_pass != nullptr && t_pass->reply != nullptr) return (*t_pass->reply)(res);
        handler(req, res);
    };
}

Routes::Clock::time_point Routes::started() {
    return t_pass != nullptr ? t_pass->started : Clock::now();
}

Routes& Routes::set_logger(httplib::Logger logger) {
    httplib::Server::set_logger(
        [logger = std::move(logger)](const httplib::Request& req, const httplib::Response& res) {
            // The discarded first pass is left out, so a deferred request is logged when its real
            // reply is made.
            if (t_pass == nullptr || !t_pass->deferred) logger(req, res);
        });
    return *this;
}

}  // namespace vimbo::server
