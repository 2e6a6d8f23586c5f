// The headless host: runs a number of frames without a window, fed by an
// input script, writing the trace and taking screenshots of chosen frames.
#pragma once

#include "platform/cli.hpp"

namespace vimbo {

// Returns the exit code: 0 done, 1 a screenshot could not be written,
// 2 bad input (a message went to stderr).
int run_headless(const Options& options);

}  // namespace vimbo
