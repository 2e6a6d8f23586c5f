/*
 * Pairs each waiting request with its reply under one mutex. After add, returned and resume may
 * come in either order, and the second of them reports the reply as due. take_due then removes the
 * finished waits and hands them over, including those whose time ran out.
 */
#include "server/waits.hpp"

namespace vimbo::server {

void Waits::add(std::uint64_t id, Clock::time_point until, Reply give_up) {
    std::lock_guard lock(mutex_);
    waits_[id] = Wait{until, std::move(give_up), {}, std::nullopt};
}

Waits::Returned Waits::returned(Arrived a) {
    std::lock_guard lock(mutex_);
    const auto it = waits_.find(a.id);
    if (it == waits_.end()) return Returned::unknown;
    it->second.request = std::move(a);
    return it->second.reply ? Returned::due : Returned::waiting;
}

bool Waits::resume(std::uint64_t id, Reply reply) {
    std::lock_guard lock(mutex_);
    const auto it = waits_.find(id);
    if (it == waits_.end() || it->second.reply) return false;
    it->second.reply = std::move(reply);
    return it->second.request.has_value();
}

std::vector<Waits::Due> Waits::take_due(Clock::time_point past) {
    std::vector<Due> due;
    std::lock_guard lock(mutex_);
    for (auto it = waits_.begin(); it != waits_.end();) {
        Wait& w = it->second;
        // Nothing leaves before its handler has returned the request, even when the time is up.
        if (!w.request || (!w.reply && w.until > past)) {
            ++it;
            continue;
        }
        // A reply that has come is preferred to give_up, even after the deadline.
        due.push_back({std::move(*w.request), w.reply ? std::move(w.reply) : std::move(w.give_up)});
        it = waits_.erase(it);
    }
    return due;
}

bool Waits::empty() const {
    std::lock_guard lock(mutex_);
    return waits_.empty();
}

}  // namespace vimbo::server
