// The sequencer's notation: note names, chord symbols, tokens with lengths,
// voicings and the hold marks of rhythm patterns.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "audio/sequencer.hpp"

namespace vimbo::audio::notation {

// 0..11 for a note letter (c, d, e, f, g, a, b in either case), -1 otherwise.
int pitch_class(char letter);
// The words of `text`, split at white space.
std::vector<std::string_view> split(std::string_view text);
// Splits "x:1.5" into its head and its length, keeping `len` when none is given.
std::string_view head_and_length(std::string_view token, double& len);
// The chord's tones placed within an octave around `center`, low to high.
std::vector<int> voicing(const Chord& c, int center);
// The first pitch at or above `low` that is the chord's root.
int root_from(const Chord& c, int low);
// The chord's interval at `index`, or `fallback` when it has fewer.
int interval_or(const Chord& c, std::size_t index, int fallback);
// Number of steps a strike at `i` lasts: itself and the holds (-) that follow it.
int held_steps(std::string_view pattern, std::size_t i, int limit);

}  // namespace vimbo::audio::notation
