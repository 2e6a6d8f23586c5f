// Input scripts for headless runs: one event a line, "F word args", where F
// is the frame (from 0) in which the event arrives.
//
//   0 tap 240 540        down at frame 0, up at frame 1 at the same point
//   12 down 100 200      the touch goes down and stays down
//   13 move 110 210
//   14 up                the touch goes up where it is
//   20 key back down     keys: back, m, space, enter, shift
//   21 key back up
//   25 type ABC          letters and digits typed in that frame, in order
//   30 background        the system sent the game to the background
//
// '#' starts a comment; blank lines are ignored.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/world.hpp"

namespace vimbo {

// A letter or digit typed on a keyboard as the game gets it: upper case.
// Nothing for any other character.
std::optional<char> typed_character(char c);
InputEvent typed_event(char c);

using InputScript = std::map<std::int64_t, std::vector<InputEvent>>;

// The events of every frame, in file order. A malformed line is reported on
// `err` with its number and text, and nothing is returned.
std::optional<InputScript> parse_input_script(std::istream& in, std::ostream& err);

// One event as a line of an input script ("12 down 100 200\n"), coordinates
// written so that reading them back gives the same numbers bit for bit. The
// line of a typed character other than a letter or digit, which no script can
// hold, is "".
std::string input_script_line(std::int64_t frame, const InputEvent& e);

}  // namespace vimbo
