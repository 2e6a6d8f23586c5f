#include "server/rate_limiter.hpp"

#include <algorithm>

namespace vimbo::server {
namespace {

// Past this many addresses, the ones whose bucket is full again are
// forgotten (they are as good as new), so a flood of addresses cannot grow
// the table without end.
constexpr std::size_t kForgetAbove = 100000;
constexpr double kSecondsPerMinute = 60.0;

}  // namespace

double RateLimiter::refill(Bucket& b, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - b.last).count();
    if (seconds > 0) {
        b.tokens = std::min<double>(burst_, b.tokens + seconds * per_minute_ / kSecondsPerMinute);
        b.last = now;
    }
    return b.tokens;
}

void RateLimiter::forget_full_buckets(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (refill(it->second, now) >= burst_) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
    if (per_minute_ <= 0) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (buckets_.size() >= kForgetAbove && !buckets_.count(address)) forget_full_buckets(now);
    auto [it, fresh] = buckets_.try_emplace(address, Bucket{static_cast<double>(burst_), now});
    Bucket& b = it->second;
    if (!fresh) refill(b, now);
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

std::size_t RateLimiter::addresses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return buckets_.size();
}

}  // namespace vimbo::server
