// What the benchmarks share: medians and percentiles, a figure printed
// beside its goal, the benchmark's own folder and a fresh save.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vimbo::bench {

double median(std::vector<double> v);
// The value below which a share `p` (0..1) of the values lie.
double percentile(std::vector<double> v, double p);
// One line: what, the value, its goal and whether it is met.
void row(const std::string& what, double value, const char* unit, double goal, bool at_most);
// The folder of the running program.
std::filesystem::path own_folder();
// A save folder holding only the tour's save (every screen open, no name).
void fresh_save(const std::filesystem::path& dir);

}  // namespace vimbo::bench
