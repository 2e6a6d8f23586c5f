// The window run a benchmark asks for through the environment, and the
// figures it writes back (see sdl_host.hpp).
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/sdl_host.hpp"

namespace vimbo {

namespace {

// The peak of the process's resident memory in kilobytes (0 when unknown).
long peak_memory_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The prefix is six characters long, so the number is read from just after the colon:
        // "VmHWM:   5120 kB" gives 5120, as strtol skips the blanks and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace

// False leaves `out` untouched, and run_window() then opens the ordinary window.
bool drive_from_environment(EnvironmentDrive& out, std::ostream& err) {
    const char* report = std::getenv("VIMBO_BENCH_REPORT");
    if (report == nullptr || *report == '\0') return false;
    out.report = report;
    const char* frames = std::getenv("VIMBO_BENCH_FRAMES");
    out.drive.frames = frames != nullptr ? std::strtoll(frames, nullptr, 10) : 1;
    // Text that is no number reads as 0, so "abc", "0" and "-5" all give one frame.
    if (out.drive.frames <= 0) out.drive.frames = 1;
    if (const char* input = std::getenv("VIMBO_BENCH_INPUT"); input != nullptr && *input != '\0') {
        std::ifstream in(input);
        auto parsed = parse_input_script(in, err);
        if (!parsed) {
            err << "vimbo: VIMBO_BENCH_INPUT " << input << " cannot be read; no input\n";
        } else {
            out.script = std::move(*parsed);
            // Points into `out` itself, which must therefore stay in place until the run ends.
            out.drive.script = &out.script;
        }
    }
    out.drive.paced = true;
    // Makes run_driven() fill the per-frame lists that write_drive_report() walks.
    out.drive.keep_frames = true;
    return true;
}

void write_drive_report(const EnvironmentDrive& d, std::ostream& err) {
    std::ofstream out(d.report, std::ios::trunc);
    const WindowDrive& w = d.drive;
    out << "first " << w.first_present_monotonic_ns << '\n'
        << "density " << w.density << '\n'
        << "late " << w.late_picture_loads << '\n'
        << "hwm " << peak_memory_kb() << '\n';
    // The four lists grow together, once a frame, so one index fits them all; a run closed early
    // has fewer lines.
    for (std::size_t i = 0; i < w.frame_cpu_us.size(); ++i) {
        out << "frame " << w.frame_screens[i] << ' ' << w.frame_cpu_us[i] << ' '
            << w.frame_resident_kb[i] << ' ' << w.frame_picture_kb[i] << '\n';
    }
    if (!out) err << "vimbo: cannot write " << d.report << '\n';
}

}  // namespace vimbo
