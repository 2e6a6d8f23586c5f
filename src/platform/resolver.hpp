// Host-name resolution that never waits longer than it was asked to: the
// system resolver runs on a worker thread that is left to finish on its own
// when the time runs out.
#pragma once

#include <cstddef>
#include <iostream>
#include <string>

#include "core/ports.hpp"

namespace vimbo {

// The longest host name DNS allows.
inline constexpr std::size_t kMaxHostName = 253;
// Workers still waiting for the system resolver after their caller gave up;
// beyond this many, new questions get no answer until some finish.
inline constexpr int kMaxStrayResolvers = 8;

// Letters, digits, '.' and '-' only, 1 to 253 characters.
bool is_valid_host_name(const std::string& host);

class SystemResolver final : public Resolver {
public:
    explicit SystemResolver(std::ostream& err = std::cerr) : err_(err) {}
    std::string resolve(const std::string& host, int timeout_ms) override;

private:
    std::ostream& err_;
};

}  // namespace vimbo
