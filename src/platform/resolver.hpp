// Host-name resolution that never waits longer than it was asked to: the
// system resolver runs on a worker thread that is left to finish on its own
// when the time runs out. In the background, nobody waits at all.
#pragma once

#include <chrono>
#include <cstddef>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/ports.hpp"

namespace vimbo {

// The longest host name DNS allows.
inline constexpr std::size_t kMaxHostName = 253;
// Workers still waiting for the system resolver after their caller gave up;
// beyond this many, new questions get no answer until some finish.
inline constexpr int kMaxStrayResolvers = 8;

// Letters, digits, '.' and '-' only, 1 to 253 characters.
bool is_valid_host_name(const std::string& host);

// With `background`, start() looks up without waiting (the window host, so
// that a slow lookup never freezes the screen); without it, start() declines
// and every lookup waits (the headless host, so that traces stay the same).
class SystemResolver final : public Resolver {
public:
    explicit SystemResolver(std::ostream& err = std::cerr, bool background = false)
        : err_(err), background_(background) {}
    std::string resolve(const std::string& host, int timeout_ms) override;
    int start(const std::string& host, int timeout_ms) override;
    std::vector<Answer> answers() override;

private:
    // The system resolver's answer, on a worker thread; nothing (after a
    // line on err) when the name is refused or no worker can start.
    std::optional<std::future<std::string>> ask(const std::string& host);

    struct Pending {
        int id = 0;
        std::string host;
        std::future<std::string> answer;
        std::chrono::steady_clock::time_point deadline;
        int timeout_ms = 0;
    };
    std::ostream& err_;
    bool background_;
    int next_id_ = 1;
    std::vector<Pending> pending_;
    std::vector<Answer> ready_;
};

}  // namespace vimbo
