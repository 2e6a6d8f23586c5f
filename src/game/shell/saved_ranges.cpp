/*
 * Turns whatever a save file yields into a value the game can show. Both functions receive a value
 * that has already been read, correct it and return the result, printing a line to stderr only if
 * the correction changed something. They never touch the file, so a bad value is reported again at
 * each load until its key is rewritten.
 */
#include "game/shell/saved_ranges.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string_view>

#include "core/number.hpp"
#include "core/text.hpp"
#include "game/shell/keyboard.hpp"
#include "game/shell/saved_data.hpp"

namespace vimbo::game {

namespace {

// The saved numbers that are flags, 0 or 1.
constexpr std::string_view kFlags[] = {"score_http", "tuto_a", "tuto_b", "tuto_c"};

// number_text is kept for finite values; an infinity of either sign is shown as "inf".
std::string shown(double v) {
    return std::isfinite(v) ? number_text(v) : std::string(std::isnan(v) ? "nan" : "inf");
}

}  // namespace

double within_range(const char* file, const char* section, const char* key, double value) {
    // The table holds string_views, so the key is compared by its text and not by its address.
    const bool flag = std::find(std::begin(kFlags), std::end(kFlags), key) != std::end(kFlags);
    const double top = flag ? 1 : kMaxSavedCount;
    // A store that reads "inf" or "nan" as a number gives what a value that is
    // not a number gives: 0.
    double valid = std::isfinite(value) ? std::clamp(std::round(value), 0.0, top) : 0;
    // A value of -0.3 rounds to -0.0, which clamp lets through because it is not below 0; this
    // assignment drops the sign.
    if (valid == 0) valid = 0;  // no "-0"
    // NaN differs from every number, so it is reported too. A count of 2.6 becomes 3, a count of
    // -4 becomes 0 and a flag of 7 becomes 1, each with a message.
    if (valid != value) {
        std::cerr << "vimbo: " << file << " [" << section << "] " << key << " holds "
                  << shown(value) << ", " << (flag ? "not 0 or 1" : "not a whole count from 0 to ")
                  << (flag ? "" : number_text(top)) << "; using " << number_text(valid) << "\n";
    }
    return valid;
}

std::string typable_name(const char* file, const char* section, const char* key,
                         const std::string& name) {
    std::string kept;
    for (const char c : name) {
        // Unfit characters are skipped without using up room, so the length limit counts only
        // those that are kept: "-B7" gives "B7".
        if (is_name_character(c) && kept.size() < kNameMax) kept += c;
    }
    if (kept.empty()) kept = saved::kNameKeyMissing;
    // An empty name has become "0" by now, so it differs and is reported as well.
    if (kept != name) {
        std::cerr << "vimbo: " << file << " [" << section << "] " << key << " holds '"
                  << quoted_for_message(name) << "', which the name keyboard cannot type; using '"
                  << kept << "'\n";
    }
    return kept;
}

}  // namespace vimbo::game
