// The requests whose replies wait for something their handler started (a
// replay's verdict), with no thread waiting with them. Each reply is made
// once: by what resumes it, or by the handler's own "given up" reply when
// it has not been resumed in time. A reply is due only once its handler
// has returned, so that one request is never answered on two threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "server/arrived.hpp"

namespace vimbo::server {

class Waits {
public:
    using Clock = std::chrono::steady_clock;
    struct Due {
        Arrived request;
        Reply reply;
    };

    // Request `id` will wait, at the latest until `until`.
    void add(std::uint64_t id, Clock::time_point until, Reply give_up);
    // Its handler has returned the request: its reply is due now, or
    // waits; unknown when it was not made to wait.
    enum class Returned { unknown, waiting, due };
    Returned returned(Arrived a);
    // What it waited for has come; true when its reply is due now. Ignored
    // when it waits no more, or was resumed before.
    bool resume(std::uint64_t id, Reply reply);
    // The replies due: those resumed, and those given up by `past`.
    std::vector<Due> take_due(Clock::time_point past);
    bool empty() const;

private:
    struct Wait {
        Clock::time_point until;
        Reply give_up;
        Reply reply;
        std::optional<Arrived> request;  // once its handler has returned
    };

    mutable std::mutex mutex_;
    std::unordered_map<std::uint64_t, Wait> waits_;
};

}  // namespace vimbo::server
