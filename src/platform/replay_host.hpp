// `vimbo --verify FILE`: a replay played through without a window.
#pragma once

#include <ostream>
#include <string>

namespace vimbo {

// Prints the verdict as one JSON line on `out`. Returns 0 when the replay
// could be played, 1 when not (the line says why).
int run_verify(const std::string& file, std::ostream& out);

}  // namespace vimbo
