/*
 * Condenses timing samples, prints them against goals and prepares folders; the statistics sort
 * their own copies, so callers' samples keep their order.
 */
#include "bench/figures.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "bench/tour.hpp"
#include "platform/ini_store.hpp"

namespace vimbo::bench {

namespace fs = std::filesystem;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // An even count yields the upper middle value, unaveraged: {1, 2, 3, 4} gives 3.
    return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Truncates without interpolating: 1000 values at 0.999 give 998.001, so index 998, the second
    // largest.
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    return v[i];
}

void row(const std::string& what, double value, const char* unit, double goal, bool at_most) {
    const bool ok = at_most ? value <= goal : value >= goal;
    std::printf("  %-58s %10.2f %-3s goal %s %.1f %s  %s\n", what.c_str(), value, unit,
                at_most ? "<=" : ">=", goal, unit, ok ? "ok" : "MISSED");
}

fs::path own_folder() {
    std::error_code ec;
    // A failed read yields an empty path instead of throwing.
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

void fresh_save(const fs::path& dir) {
    // Deletes everything in the folder first, so no earlier save carries over.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream quiet;
    SimpleIniStore store(dir.string(), quiet);
    plant_unlocked_save(store);
}

}  // namespace vimbo::bench
