// The service's routes: cpp-httplib's server with its handlers, fed with the
// requests the front has read whole. httplib never reads from a socket here;
// it parses the request from memory and writes the reply on the connection.
//
// A handler that must wait for something (a replay's verdict) does not hold
// its worker: it calls defer() and returns, its response is thrown away, and
// the connection waits in the front. When the reply is made (Later::reply,
// from any thread) the request is routed again on a worker, its handler is
// skipped for the reply it was given, and httplib writes it as it writes
// every other: the same status line, headers and log line.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "server/front.hpp"

namespace vimbo::server {

class Routes : public httplib::Server {
public:
    using Clock = std::chrono::steady_clock;
    // Fills a response as a handler would.
    using Fill = std::function<void(httplib::Response&)>;

    // A reply left for later, to be made once, from any thread.
    class Later {
    public:
        // Ignored when the request waits no more (it was given up).
        void reply(Fill fill) const;

    private:
        friend class Routes;
        Reply writer(Fill fill) const;
        Later(Routes& routes, Front& front, std::uint64_t id, Clock::time_point started)
            : routes_(&routes), front_(&front), id_(id), started_(started) {}
        Routes* routes_;
        Front* front_;
        std::uint64_t id_;
        Clock::time_point started_;
    };

    // Answers one request, or leaves its reply for later.
    Front::Answered answer(Front& front, const Arrived& arrived);

    // Called by a handler of a route made `deferrable`: its reply is made by
    // the Later, or by `give_up` once `wait` has passed or the service stops.
    static Later defer(std::chrono::milliseconds wait, Fill give_up);
    static Handler deferrable(Handler handler);
    // When the request being answered first reached its handler.
    static Clock::time_point started();
    // A request whose reply was left for later is logged once, with its reply.
    Routes& set_logger(httplib::Logger logger);

    struct Pass;  // the request a thread is answering (routes.cpp)

private:
    bool process(const Arrived& arrived, Pass& pass);
};

}  // namespace vimbo::server
