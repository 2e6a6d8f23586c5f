/*
 * Expands one 64-bit seed into four state words and turns them into draws. next() advances the
 * state, below() makes it uniform and range() shifts it into an interval; one_in() and pick() go
 * through range(). Forced values are taken ahead of the generator and leave its state alone.
 */
#include "core/random.hpp"

#include <algorithm>

namespace vimbo {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::seed_with(std::uint64_t seed) {
    std::uint64_t x = seed;
    // splitmix() moves x on and mixes it one-to-one, so the four words differ and cannot all be
    // zero, a state next() would never leave.
    for (auto& s : s_) s = splitmix(x);
}

void Random::reseed(std::uint64_t clock_value) {
    seed_with(fixed_ ? *fixed_ : clock_value);
}

// xoshiro256**
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

std::uint64_t Random::below(std::uint64_t n) {
    if (n <= 1) return 0;
    // limit is a multiple of n, so v % n favours no remainder.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t v;
    do {
        v = next();
    } while (v >= limit);
    return v % n;
}

int Random::range(int a, int b) {
    if (b < a) std::swap(a, b);
    if (!forced_.empty()) {
        const int v = forced_.front();
        forced_.pop_front();
        return std::clamp(v, a, b);
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a + 1);
    return static_cast<int>(a + static_cast<std::int64_t>(below(span)));
}

bool Random::one_in(int n) {
    if (n <= 1) {
        // A certain outcome still uses up a forced value, as a real draw would.
        if (!forced_.empty()) forced_.pop_front();
        return true;
    }
    return range(0, n - 1) == 0;
}

double Random::pick(const std::vector<double>& values) {
    if (values.empty()) return 0;
    return values[static_cast<std::size_t>(range(0, static_cast<int>(values.size()) - 1))];
}

void Random::force(const std::vector<int>& values) {
    for (int v : values) forced_.push_back(v);
}

}  // namespace vimbo
