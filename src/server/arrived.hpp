// A request as the front has read it whole, for a worker to answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vimbo::server {

struct Arrived {
    int fd = -1;           // the connection: the worker writes the reply on it
    std::uint64_t id = 0;  // this request's number, never given twice
    std::string peer;      // the peer's address
    int peer_port = 0;     // and port
    std::string request;
    bool last = false;  // the reply must close the connection
    std::chrono::steady_clock::time_point reply_by;
};

// Makes and writes a reply that waited, on a worker: true when the
// connection stays open for another request.
using Reply = std::function<bool(const Arrived&)>;

}  // namespace vimbo::server
