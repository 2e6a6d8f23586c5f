// Per-address limits on submissions: each address holds a bucket of
// `burst` tokens that refills at `per_minute` tokens a minute; a submission
// spends one.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vimbo::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // per_minute 0: no limit.
    RateLimiter(int per_minute, int burst) : per_minute_(per_minute), burst_(burst) {}

    // True when the address may submit now (and spends its token).
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

    std::size_t addresses() const;

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    double refill(Bucket& b, Clock::time_point now) const;
    void forget_full_buckets(Clock::time_point now);

    int per_minute_;
    int burst_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace vimbo::server
