// What a saved value may be. A value loaded outside its range becomes the
// nearest valid one, with one line on stderr, so that a tampered or damaged
// save can neither break a screen nor be posted as it stands.
#pragma once

#include <string>

namespace vimbo::game {

// Records, totals and counters are whole numbers from 0 to this (nine digits
// fit every screen that shows one).
inline constexpr double kMaxSavedCount = 999999999;

// The saved number of `key`: flags (the offline flag, the tutorial courses)
// are 0 or 1, every other number a whole count from 0 to kMaxSavedCount.
double within_range(const char* file, const char* section, const char* key, double value);

// The saved name as the name keyboard could have typed it: only its
// characters (upper-case letters and digits), at most as many as it takes.
// A name with none of them left is the name of a file without one, "0".
std::string typable_name(const char* file, const char* section, const char* key,
                         const std::string& name);

}  // namespace vimbo::game
