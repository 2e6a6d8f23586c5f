// The one random generator of the game. Seeded from the clock unless a seed
// is fixed; tests can force the next draws.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace vimbo {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { seed_with(seed); }

    void seed_with(std::uint64_t seed);
    // With a fixed seed every reseed goes back to it, so that a seeded run is
    // the same from launch to launch; otherwise the clock's value is used.
    void fix_seed(std::optional<std::uint64_t> seed) { fixed_ = seed; }
    void reseed(std::uint64_t clock_value);

    // A seed for another generator (64 bits of the sequence).
    std::uint64_t draw_seed() { return next(); }

    // A whole number from a to b, both included.
    int range(int a, int b);
    // True one time in n.
    bool one_in(int n);
    // One of the listed values, each entry equally likely.
    double pick(const std::vector<double>& values);
    // Puts the values in a random order (Fisher–Yates), every order equally
    // likely; drawn from this generator, so a seeded run deals the same.
    template <class T>
    void shuffle(std::vector<T>& values) {
        for (std::size_t i = values.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(range(0, static_cast<int>(i) - 1));
            std::swap(values[i - 1], values[j]);
        }
    }

    // The next draws return these (each clamped to the asked range), in order,
    // before the generator is used again. For tests.
    void force(const std::vector<int>& values);
    std::size_t forced_left() const { return forced_.size(); }

private:
    std::uint64_t next();
    std::uint64_t below(std::uint64_t n);  // uniform in [0, n)
    std::uint64_t s_[4] = {};
    std::optional<std::uint64_t> fixed_;
    std::deque<int> forced_;
};

}  // namespace vimbo
