// The window as a player gets it: the real game binary launched under Xvfb
// on a display of a real size, its clock started before the launch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace vimbo::bench {

// The window's figures at 2x (a 1280x1024 display) and at 1x (a 1024x768
// one): the first frame of the title from before exec, then, over the tour
// played at the game's pace, each screen's median, 99th percentile and worst
// whole-frame processor time of the game thread, the frames over one frame's
// time, and the peak memory. `tour_script` is the tour's input script.
// `only` picks one density (0: both); `tour` false: the first frames only.
// Prints each figure beside its goal; false when a figure could not be had.
bool window_figures(const std::filesystem::path& work, const std::string& tour_script,
                    std::int64_t tour_frames, int launches, int only = 0, bool tour = true);

}  // namespace vimbo::bench
