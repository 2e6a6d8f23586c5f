// Numbers are doubles that mostly hold whole numbers.
#pragma once

#include <string>

namespace vimbo {

inline constexpr double kTolerance = 1e-6;

// Whole numbers without decimals, anything else with two: 3, 3.50, -0.25.
std::string number_text(double v);
bool is_whole(double v);
// a >= b, allowing for steps of 0.05 that never land exactly.
inline bool reached(double a, double b) {
    return a >= b - kTolerance;
}
inline bool near(double a, double b) {
    return a - b < kTolerance && b - a < kTolerance;
}

}  // namespace vimbo
