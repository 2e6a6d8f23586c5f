/*
 * Tests doubles for wholeness and formats them as text, with infinities and NaN shown as 0.
 */
#include "core/number.hpp"

#include <cmath>
#include <cstdio>

namespace vimbo {

bool is_whole(double v) {
    return std::isfinite(v) && std::floor(v) == v;
}

std::string number_text(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    if (is_whole(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    std::string s = buf;
    // Negative zero is whole and prints as "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace vimbo
