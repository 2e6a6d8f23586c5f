/*
 * Measures the game from outside, as a separate process on a private X server. For each density,
 * window_figures starts an Xvfb of the matching display size, has play launch the game several
 * times for one frame, then once more for the tour if asked. The game is told what to do through
 * environment variables and leaves its figures in a text report, which play parses into a Report
 * once the process has exited. Launches run one after the other because they share the save
 * folder, the report path and the log.
 */
#include "bench/window_bench.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "bench/figures.hpp"

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace vimbo::bench {

namespace {

namespace fs = std::filesystem;

// Goals.
constexpr double kFirstFrameGoalMs = 150;
// A frame counts as slow only above this value, so one of exactly 33 ms passes.
constexpr double kStallGoalMs = 33;  // no frame's processor time over one frame's
constexpr double kMedian1xGoalMs = 3.3;
constexpr double kMedian2xGoalMs = 6.0;
constexpr double kMemory1xGoalMb = 80;
constexpr double kMemory2xGoalMb = 120;

constexpr int kDisplayWaitMs = 10000;

// One display size to test and the goals that hold there. The game is never told the density: it
// gets only a display, and what it picked is read back and compared with pixels.
struct Density {
    int pixels;  // per field unit, as the window should pick it
    int display_w, display_h;
    double median_goal_ms, memory_goal_mb;
};
constexpr Density kDensities[] = {{2, 1280, 1024, kMedian2xGoalMs, kMemory2xGoalMb},
                                  {1, 1024, 768, kMedian1xGoalMs, kMemory1xGoalMb}};

// CLOCK_MONOTONIC is shared by all processes of the machine and does not jump when the wall clock
// is set, so a time taken here can be subtracted from one taken in the game.
std::int64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    constexpr std::int64_t kNsPerS = 1000000000;
    // Widened before multiplying, so that seconds times a billion is computed in 64 bits.
    return static_cast<std::int64_t>(t.tv_sec) * kNsPerS + t.tv_nsec;
}

// The environment with these variables set (replacing any of the same name).
std::vector<std::string> environment_with(const std::vector<std::string>& set) {
    // The new variables go in first; inherited entries follow only if none of these has their
    // name.
    std::vector<std::string> env(set);
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(set.begin(), set.end(), [&](const std::string& s) {
            // The equals sign is part of the comparison so that a name cannot match a longer one.
            // For the inherited "DISPLAY=:0" the first 8 characters of each new entry are compared
            // with "DISPLAY=", so "DISPLAY=:5" replaces it while "DISPLAYS=1" would not.
            return s.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced) env.push_back(entry);
    }
    return env;
}

// Starts a program (found on PATH) with its output in `log`; `fd3` becomes
// its descriptor 3 when not negative. 0 when it cannot start.
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& log, int fd3 = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened for appending, so the launches that share a log add to it instead of erasing each
    // other's messages. Standard error is then pointed at the same file.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
    // These arrays only point into the strings of args and env, which outlive the spawn call. Both
    // lists must end in a null pointer.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    // The result is an error number, not -1 with errno, so zero is the success case.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// An X server of its own on a free display, `w` x `h` pixels.
class Xvfb {
public:
    // Leaves display() empty when the pipe, the launch or the reading of the number fails; the
    // caller tests that before use.
    Xvfb(int w, int h, const fs::path& log) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        // -displayfd: the server picks a free display and tells its number.
        pid_ = start({"Xvfb", "-displayfd", "3", "-screen", "0",
                      std::to_string(w) + "x" + std::to_string(h) + "x24", "-nolisten", "tcp"},
                     environment_with({}), log, fds[1]);
        ::close(fds[1]);
        // The write end had to be closed in this process first: with it open, a server that dies
        // without printing a number would never cause an end of file, and the read below would not
        // return.
        std::string number;
        // The 64-bit factor matters: 10000 ms is 10,000,000,000 ns, too large for a 32-bit int.
        const std::int64_t until = monotonic_ns() + kDisplayWaitMs * std::int64_t{1000000};
        char c = 0;
        while (pid_ != 0 && monotonic_ns() < until && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        // The server prints a bare number, and X clients expect a colon before it: "99" becomes
        // ":99".
        if (!number.empty()) display_ = ":" + number;
    }
    // Waiting after the signal reaps the child and makes sure this server has ended before the
    // next density starts its own.
    ~Xvfb() {
        if (pid_ == 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would signal and wait for the same process a second time.
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// The figures of one run, converted to milliseconds and megabytes. A figure the report does not
// mention stays at zero.
struct Report {
    double first_ms = 0;  // from before the launch to the first frame's end
    int density = 0;
    int late = 0;
    double peak_mb = 0;
    struct Frame {
        std::string screen;
        double cpu_ms = 0;
        double resident_mb = 0, pictures_mb = 0;  // after it
    };
    std::vector<Frame> frames;
};

// Launches the game for `frames` frames of `script` (paced as when playing)
// and reads back its figures.
std::optional<Report> play(const fs::path& game, const std::string& display, const fs::path& save,
                           const std::string& script, std::int64_t frames, const fs::path& work) {
    fresh_save(save);
    const fs::path report = work / "window-report.txt";
    // Without this, a game that exits without writing a report would be credited with the figures
    // of the previous launch.
    fs::remove(report);
    // The x11 driver makes SDL use the display given here, and the dummy audio driver means no
    // sound device is needed. An empty script is passed on as an empty variable.
    const auto env =
        environment_with({"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                          "VIMBO_BENCH_REPORT=" + report.string(), "VIMBO_BENCH_INPUT=" + script,
                          "VIMBO_BENCH_FRAMES=" + std::to_string(frames)});
    const std::vector<std::string> args = {game.string(), "--save-dir", save.string(), "--seed",
                                           "1"};
    // Taken as the last thing before the spawn, so the first-frame figure includes process
    // creation and loading but not the preparation above.
    const std::int64_t before = monotonic_ns();
    const pid_t pid = start(args, env, work / "window.log");
    if (pid == 0) return std::nullopt;
    // The report is opened only after the game has ended. A missing report, a death by signal or a
    // nonzero exit code all discard the run.
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(report);
    if (!in || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    Report r;
    // The report is a stream of keywords, each followed by its values; line breaks mean nothing
    // and unknown words are skipped. For example "frame rm_game 2500 51200 10240" becomes 2.5 ms,
    // 50 MB resident and 10 MB of pictures. A screen name must not contain spaces.
    for (std::string word; in >> word;) {
        if (word == "first") {
            std::int64_t ns = 0;
            in >> ns;
            r.first_ms = static_cast<double>(ns - before) / 1e6;
        } else if (word == "density") {
            in >> r.density;
        } else if (word == "late") {
            in >> r.late;
        } else if (word == "hwm") {
            double kb = 0;
            in >> kb;
            r.peak_mb = kb / 1024;
        } else if (word == "frame") {
            Report::Frame f;
            double us = 0, resident_kb = 0, pictures_kb = 0;
            in >> f.screen >> us >> resident_kb >> pictures_kb;
            f.cpu_ms = us / 1000;
            f.resident_mb = resident_kb / 1024;
            f.pictures_mb = pictures_kb / 1024;
            r.frames.push_back(f);
        }
    }
    return r;
}

}  // namespace

bool window_figures(const fs::path& work, const std::string& tour_script, std::int64_t tour_frames,
                    int launches, int only, bool tour_too) {
    const fs::path game = own_folder() / "vimbo";
    // Turns false when a figure could not be obtained; a missed goal leaves it alone.
    bool ok = true;
    for (const Density& d : kDensities) {
        if (only != 0 && only != d.pixels) continue;
        std::printf("\n1. The window at %dx: the game under Xvfb on a %dx%d display\n", d.pixels,
                    d.display_w, d.display_h);
        // Lives for one pass of the loop, so every continue or return below also stops the server.
        const Xvfb x(d.display_w, d.display_h, work / "xvfb.log");
        if (x.display().empty()) {
            std::printf("  Xvfb did not start (%s)\n", (work / "xvfb.log").c_str());
            return false;
        }
        std::vector<double> first;
        int density = 0;
        for (int i = 0; i < launches; ++i) {
            // A failed launch is left out of the sample, and only a complete lack of successes
            // counts as failure. The density kept is that of the last successful launch.
            if (const auto r = play(game, x.display(), work / "window-save", "", 1, work)) {
                first.push_back(r->first_ms);
                density = r->density;
            }
        }
        if (first.empty()) {
            std::printf("  the game did not start (%s)\n", (work / "window.log").c_str());
            ok = false;
            continue;
        }
        if (density != d.pixels) std::printf("  (the window picked %dx)\n", density);
        // Sorted so that front and back are the minimum and maximum printed next.
        std::sort(first.begin(), first.end());
        std::printf("  first frame of the title from before exec: min %.0f, max %.0f ms of %zu\n",
                    first.front(), first.back(), first.size());
        row("first frame of the title from before exec, median", median(first), "ms",
            kFirstFrameGoalMs, true);
        if (!tour_too) continue;

        const auto tour =
            play(game, x.display(), work / "window-save", tour_script, tour_frames, work);
        if (!tour) {
            std::printf("  the tour failed (%s)\n", (work / "window.log").c_str());
            ok = false;
            continue;
        }
        std::printf(
            "  the tour at the game's pace: %zu frames; whole-frame processor time of the "
            "game thread per screen (ms):\n",
            tour->frames.size());
        std::printf("  %-16s %7s %8s %8s %8s %12s %12s   goal: median <= %.1f\n", "screen",
                    "frames", "median", "p99", "worst", "resident MB", "pictures MB",
                    d.median_goal_ms);
        std::map<std::string, std::vector<double>> per_screen;
        std::map<std::string, std::pair<double, double>> most;  // resident, pictures
        int slow = 0;
        double worst = 0;
        std::string worst_at;
        for (std::size_t i = 0; i < tour->frames.size(); ++i) {
            // Binds by position, so these names must follow the order of the fields in
            // Report::Frame.
            const auto& [screen, ms, resident, pictures] = tour->frames[i];
            // The very first frame is included here, so the worst column of its screen can exceed
            // the "worst frame after the first" row.
            per_screen[screen].push_back(ms);
            auto& [most_resident, most_pictures] = most[screen];
            most_resident = std::max(most_resident, resident);
            most_pictures = std::max(most_pictures, pictures);
            if (i == 0) continue;  // the first frame is counted from exec, above
            if (ms > kStallGoalMs) ++slow;
            if (ms > worst) {
                worst = ms;
                worst_at = screen + " frame " + std::to_string(i);
            }
        }
        // The row after the table judges the slowest screen, so one slow screen cannot hide behind
        // many fast ones.
        double worst_median = 0;
        for (const auto& [screen, ms] : per_screen) {
            const double m = median(ms);
            worst_median = std::max(worst_median, m);
            std::printf("  %-16s %7zu %8.2f %8.2f %8.2f %12.1f %12.1f   %s\n", screen.c_str(),
                        ms.size(), m, percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()),
                        most[screen].first, most[screen].second,
                        m <= d.median_goal_ms ? "ok" : "MISSED");
        }
        row("worst median of a screen", worst_median, "ms", d.median_goal_ms, true);
        row("frames over 33 ms after the first (worst " + worst_at + ")", slow, "", 0, true);
        row("worst frame after the first", worst, "ms", kStallGoalMs, true);
        row("peak memory (VmHWM) after every screen and song", tour->peak_mb, "MB",
            d.memory_goal_mb, true);
        std::printf("  pictures loaded while a frame waited: %d\n", tour->late);
    }
    return ok;
}

}  // namespace vimbo::bench
