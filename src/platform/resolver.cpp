/*
 * Looks host names up on detached threads, each handing its result back through a promise and
 * future. Both ways in share ask(), which checks the name and the number of live workers:
 * resolve() waits on the future, while start() files it under an id for answers() to poll. A
 * lookup that fails, is refused or runs out of time ends as an empty address.
 */
#include "platform/resolver.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace vimbo {
namespace {

// Workers alive right now; static, so that a worker outliving its resolver
// still counts itself out of valid memory.
std::atomic<int> g_workers{0};

// The first IPv4 address as dotted text, else the first IPv6 one, else "".
std::string lookup(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return "";
    std::string v4;
    std::string v6;
    char text[INET6_ADDRSTRLEN] = {};
    // The loop ends at the first IPv4 address but goes on past an IPv6 one, since an IPv4 address
    // may still follow.
    for (const addrinfo* a = found; a != nullptr && v4.empty(); a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addr != nullptr) {
            sockaddr_in sin{};
            // Copied into a real sockaddr_in rather than read through a cast pointer, which avoids
            // alignment and aliasing trouble.
            std::copy_n(reinterpret_cast<const unsigned char*>(a->ai_addr), sizeof sin,
                        reinterpret_cast<unsigned char*>(&sin));
            if (::inet_ntop(AF_INET, &sin.sin_addr, text, sizeof text) != nullptr) v4 = text;
        } else if (a->ai_family == AF_INET6 && a->ai_addr != nullptr && v6.empty()) {
            sockaddr_in6 sin6{};
            std::copy_n(reinterpret_cast<const unsigned char*>(a->ai_addr), sizeof sin6,
                        reinterpret_cast<unsigned char*>(&sin6));
            if (::inet_ntop(AF_INET6, &sin6.sin6_addr, text, sizeof text) != nullptr) v6 = text;
        }
    }
    ::freeaddrinfo(found);
    return v4.empty() ? v6 : v4;
}

}  // namespace

bool is_valid_host_name(const std::string& host) {
    if (host.empty() || host.size() > kMaxHostName) return false;
    // Plain ranges rather than isalnum(), whose answer depends on the locale.
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
    });
}

std::optional<std::future<std::string>> SystemResolver::ask(const std::string& host) {
    if (!is_valid_host_name(host)) {
        err_ << "vimbo: refused to resolve a host name that is empty, longer than " << kMaxHostName
             << " characters or holds characters other than letters, digits, '.' and '-'\n";
        return std::nullopt;
    }
    // Counts the live workers of all resolvers, including those still being waited for: with eight
    // running, a ninth question is refused.
    if (g_workers.load() >= kMaxStrayResolvers) {
        err_ << "vimbo: too many host-name lookups still waiting; \"" << host
             << "\" is not resolved\n";
        return std::nullopt;
    }
    // The worker owns the promise and its own copy of the name; the shared
    // state of promise and future stays alive until both sides let go, so a
    // worker that finishes after we stopped waiting touches nothing freed.
    std::promise<std::string> promise;
    std::future<std::string> answer = promise.get_future();
    try {
        // Counted before the thread exists, so the worker's own decrement cannot come first; if
        // the thread cannot start, the handler takes the count back.
        ++g_workers;
        std::thread([p = std::move(promise), name = host]() mutable {
            p.set_value(lookup(name));
            --g_workers;
        }).detach();
    } catch (const std::system_error&) {
        --g_workers;
        err_ << "vimbo: no thread for resolving \"" << host << "\"\n";
        return std::nullopt;
    }
    return answer;
}

std::string SystemResolver::resolve(const std::string& host, int timeout_ms) {
    auto answer = ask(host);
    if (!answer) return "";
    const auto wait = std::chrono::milliseconds(std::max(timeout_ms, 0));
    // On a timeout the future is simply dropped. One that comes from a promise does not block when
    // destroyed, unlike one from std::async, so the caller returns on time. A negative timeout
    // counts as 0.
    if (answer->wait_for(wait) != std::future_status::ready) {
        err_ << "vimbo: no address for \"" << host << "\" within " << std::max(timeout_ms, 0)
             << " ms\n";
        return "";
    }
    std::string address = answer->get();
    if (address.empty()) err_ << "vimbo: no address for \"" << host << "\"\n";
    return address;
}

// Ids begin at 1, which leaves 0 to mean that the lookup was declined and the caller should not
// expect an answer.
int SystemResolver::start(const std::string& host, int timeout_ms) {
    if (!background_) return 0;
    const int id = next_id_++;
    auto answer = ask(host);
    if (!answer) {
        // A refused lookup still gets an id, and its empty answer comes with the next answers()
        // call, so callers handle failure in one place.
        ready_.push_back({id, ""});
        return id;
    }
    const int wait = std::max(timeout_ms, 0);
    // The steady clock keeps the deadline right when the system time is changed.
    pending_.push_back({id, host, std::move(*answer),
                        std::chrono::steady_clock::now() + std::chrono::milliseconds(wait), wait});
    return id;
}

// Never blocks, and reports each id once: ready_ is emptied by the exchange, and a pending entry
// is erased as soon as it is answered or expires.
std::vector<Resolver::Answer> SystemResolver::answers() {
    std::vector<Answer> out = std::exchange(ready_, {});
    const auto now = std::chrono::steady_clock::now();
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Readiness is tested before the deadline: with a 500 ms limit, an address that arrived at
        // 600 ms is still delivered by a poll at 700 ms.
        if (it->answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            std::string address = it->answer.get();
            if (address.empty()) err_ << "vimbo: no address for \"" << it->host << "\"\n";
            out.push_back({it->id, std::move(address)});
        } else if (now >= it->deadline) {
            err_ << "vimbo: no address for \"" << it->host << "\" within " << it->timeout_ms
                 << " ms\n";
            out.push_back({it->id, ""});
        } else {
            ++it;
            continue;
        }
        // erase() returns the entry after the removed one, so only the still-waiting branch
        // advances the iterator itself.
        it = pending_.erase(it);
    }
    return out;
}

}  // namespace vimbo
