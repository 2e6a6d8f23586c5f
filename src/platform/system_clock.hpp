// The real clock: milliseconds of the wall clock, so that every launch
// reseeds the generator differently.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/ports.hpp"

namespace vimbo {

class SystemClock final : public Clock {
public:
    std::uint64_t now_ms() const override {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
};

}  // namespace vimbo
