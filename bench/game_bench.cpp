// vimbo_bench: what a player feels, measured on the real game.
//
//   1. The window as a player gets it (window_bench.cpp): the game binary
//      under Xvfb at 2x and at 1x, the first frame from before exec, a
//      scripted tour of every screen at the game's pace, per screen the game
//      thread's processor time per frame, and the peak memory.
//   2. Headless runs of the real command line on a real disk: speed against
//      real time, and memory over a short and a long run.
//   3. The game thread's share of a save on a real disk.
//   4. Per screen, the cost of the game's logic and of drawing a frame in
//      software at 1x (the headless screenshots) and 2x (the window's frame),
//      on frames of the tour: the arcade's busiest moments, the game-over
//      banner's fade, the score screen, the menu and the rest.
//
// Each figure is printed beside its goal. The machine may be shared and
// noisy: medians are printed where one slow moment says nothing.
//
//   vimbo_bench [--quick] [--window] [--at 1|2] [--tour] [--first]
//      --quick runs shorter headless runs, --window only the window's
//      figures, --at the window at one density, --tour only prints the
//      tour's screens, --first only the window's first frames (of more
//      launches, for a median on a loaded machine)
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/figures.hpp"
#include "bench/tour.hpp"
#include "bench/window_bench.hpp"
#include "platform/ini_store.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_host.hpp"

extern char** environ;

namespace vimbo::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Goals.
constexpr double kLogicGoalUs = 333;          // 1% of a 30 fps frame
constexpr double kDraw1xGoalMs = 3.3;         // a software frame at 1x
constexpr double kDraw2xGoalMs = 6.0;         // a software frame at 2x
constexpr double kStallGoalMs = 33.3;         // no frame longer than one frame's time
constexpr double kSaveGoalMs = 2.0;           // the game thread's part of a save
constexpr double kHeadlessSpeedGoal = 20000;  // times real time, on a real disk
constexpr double kHeadlessGrowthGoalMb = 1;   // memory a long run may add to a short one

constexpr int kWarmDraws = 5;  // drawings of a sampled frame, after the first
constexpr int kWindowWidth = 600, kWindowHeight = 1000;
constexpr std::uint64_t kSeed = 1;
constexpr int kLaunches = 7;
constexpr int kFirstOnlyLaunches = 15;

// ------------------------------------------------------------ drawing
// Draws world frames in software the way the hosts do.
class Painters {
public:
    Painters() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        one_surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFieldWidth, kFieldHeight, 32,
                                                      SDL_PIXELFORMAT_RGBA32);
        one_ = SDL_CreateSoftwareRenderer(one_surface_);
        one_canvas_ = std::make_unique<SdlCanvas>(one_, find_asset_dir(), 1.0);
        window_surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWindowWidth, kWindowHeight, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
        two_ = SDL_CreateSoftwareRenderer(window_surface_);
        SDL_RenderSetLogicalSize(two_, kFieldWidth, kFieldHeight);
        frame_ = make_frame_texture(two_, kFieldWidth * 2, kFieldHeight * 2);
        two_canvas_ = std::make_unique<SdlCanvas>(two_, find_asset_dir(), 2.0);
    }
    ~Painters() {
        one_canvas_.reset();
        two_canvas_.reset();
        frame_.reset();
        SDL_DestroyRenderer(one_);
        SDL_DestroyRenderer(two_);
        SDL_FreeSurface(one_surface_);
        SDL_FreeSurface(window_surface_);
    }
    SdlCanvas& one() { return *one_canvas_; }
    SdlCanvas& two() { return *two_canvas_; }

    double draw_1x(const World& w) {
        const auto t0 = Clock::now();
        one_canvas_->clear(kBlack);
        w.draw(*one_canvas_);
        SDL_RenderFlush(one_);
        return Ms(Clock::now() - t0).count();
    }
    // Into the frame texture at twice the field's size, then onto the window.
    double draw_2x(const World& w) {
        const auto t0 = Clock::now();
        SDL_SetRenderTarget(two_, frame_.get());
        SDL_RenderSetScale(two_, 2, 2);
        w.draw(*two_canvas_);
        SDL_SetRenderTarget(two_, nullptr);
        SDL_SetRenderDrawColor(two_, 0, 0, 0, 255);
        SDL_RenderClear(two_);
        SDL_RenderCopy(two_, frame_.get(), nullptr, nullptr);
        SDL_RenderPresent(two_);
        return Ms(Clock::now() - t0).count();
    }

private:
    SDL_Surface* one_surface_ = nullptr;
    SDL_Renderer* one_ = nullptr;
    std::unique_ptr<SdlCanvas> one_canvas_;
    SDL_Surface* window_surface_ = nullptr;
    SDL_Renderer* two_ = nullptr;
    TexturePtr frame_;
    std::unique_ptr<SdlCanvas> two_canvas_;
};

struct ScreenFigures {
    std::vector<double> logic_us;
    std::vector<double> draw1, draw2;  // warm drawings of sampled frames
    double worst_frame_ms = 0;         // logic and drawing at 2x, cold pictures included
};

// Which frames of the tour are drawn: the first of each screen, the arcade's
// busiest moments and every frame of the banner's fade, and now and then.
class Sampler {
public:
    explicit Sampler(Painters& p) : painters_(p) {}

    void frame(World& w, double logic_us) {
        std::string name = w.screen_name();
        const Entity* banner = w.first("game_over_banner");
        const bool fading = banner != nullptr && banner->alpha < 1;
        if (fading) name = "rm_game: banner fade";
        ScreenFigures& f = screens_[name];
        f.logic_us.push_back(logic_us);
        const bool fresh = w.screen_name() != last_screen_;
        last_screen_ = w.screen_name();
        const int live = w.live_count();
        bool sample = fresh || fading || w.screen_frame() % kEvery == 0;
        if (w.screen_name() == "rm_game" && live > busiest_) {
            busiest_ = live;
            sample = true;
        }
        // A picture loaded on first use shows here, in the frame that needs it.
        const double cold = painters_.draw_2x(w);
        f.worst_frame_ms = std::max(f.worst_frame_ms, cold + logic_us / 1000);
        painters_.draw_1x(w);
        if (!sample) return;
        for (int i = 0; i < kWarmDraws; ++i) {
            f.draw1.push_back(painters_.draw_1x(w));
            f.draw2.push_back(painters_.draw_2x(w));
        }
    }
    const std::map<std::string, ScreenFigures>& screens() const { return screens_; }
    int busiest() const { return busiest_; }

private:
    static constexpr int kEvery = 30;
    Painters& painters_;
    std::map<std::string, ScreenFigures> screens_;
    std::string last_screen_;
    int busiest_ = 0;
};

void per_screen() {
    std::printf("\n4. Logic and software drawing per screen, on the tour's frames\n");
    Painters painters;
    Sampler sampler(painters);
    Player player(kSeed);
    const auto t0 = Clock::now();
    painters.one().prepare(player.world().sprites());
    const auto t1 = Clock::now();
    painters.two().prepare(player.world().sprites());
    std::printf("  (every picture prepared before the first frame: %.0f ms at 1x, %.0f ms at 2x)\n",
                Ms(t1 - t0).count(), Ms(Clock::now() - t1).count());
    player.on_frame([&](World& w, double us) { sampler.frame(w, us); });
    std::ostringstream log;
    player.tour(log);
    std::cout << log.str();
    std::printf("  (the arcade's busiest moment held %d entities)\n", sampler.busiest());
    double worst_stall = 0;
    std::string worst_at;
    for (const auto& [screen, f] : sampler.screens()) {
        std::printf(" %s (%zu frames)\n", screen.c_str(), f.logic_us.size());
        row("logic, 99.9th percentile", percentile(f.logic_us, 0.999), "us", kLogicGoalUs, true);
        if (!f.draw1.empty()) {
            row("drawing at 1x, median / worst of the sampled frames", median(f.draw1), "ms",
                kDraw1xGoalMs, true);
            row("                 worst", *std::max_element(f.draw1.begin(), f.draw1.end()), "ms",
                kDraw1xGoalMs, true);
            row("drawing at 2x, median", median(f.draw2), "ms", kDraw2xGoalMs, true);
            row("                 worst", *std::max_element(f.draw2.begin(), f.draw2.end()), "ms",
                kDraw2xGoalMs, true);
        }
        if (f.worst_frame_ms > worst_stall) {
            worst_stall = f.worst_frame_ms;
            worst_at = screen;
        }
    }
    row("slowest frame of the tour at 2x, first drawings included (" + worst_at + ")", worst_stall,
        "ms", kStallGoalMs, true);
}

// ------------------------------------------------------------ saves
void saves(const fs::path& dir) {
    std::printf("\n3. Saves on a real disk (%s)\n", dir.c_str());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<double> ms;
    {
        std::ostringstream err;
        // As the hosts keep them: committed by the writer thread.
        SimpleIniStore store(dir.string(), err, Commits::in_background);
        for (int i = 0; i < 40; ++i) {
            const auto t0 = Clock::now();
            // What the end of a run writes: the statistics, then the record.
            auto stats = store.open("stats_115.ini");
            stats->write_number("game_stats", "totalgames", i);
            stats->write_number("game_stats", "totalpoints", i * 7);
            stats->close();
            auto data = store.open("vimbo_data_115.ini");
            data->write_number("scores", "hiscore", i);
            data->close();
            ms.push_back(Ms(Clock::now() - t0).count());
        }
        std::cout << err.str();
    }
    row("the game thread's time for a run's saves, median", median(ms), "ms", kSaveGoalMs, true);
    row("                                          worst", *std::max_element(ms.begin(), ms.end()),
        "ms", kSaveGoalMs, true);
}

// ------------------------------------------------------------ processes
struct Finished {
    int status = -1;
    double wall_ms = 0;
    double peak_mb = 0;
    std::string out;
};

Finished spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env) {
    Finished r;
    int pipe_fd[2];
    if (::pipe(pipe_fd) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fd[0]);
    std::vector<std::string> env_text(extra_env);
    for (char** e = environ; *e != nullptr; ++e) env_text.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env_text) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fd[1]);
    if (rc != 0) {
        ::close(pipe_fd[0]);
        std::fprintf(stderr, "vimbo_bench: cannot start %s\n", args[0].c_str());
        return r;
    }
    char buf[4096];
    for (ssize_t n; (n = ::read(pipe_fd[0], buf, sizeof buf)) > 0;) {
        r.out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipe_fd[0]);
    rusage usage{};
    int status = 0;
    ::wait4(pid, &status, 0, &usage);
    r.wall_ms = Ms(Clock::now() - t0).count();
    r.status = status;
    r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return r;
}

void headless(const fs::path& work, std::int64_t long_frames) {
    std::printf("\n2. Headless runs of the real command line on a real disk (%s)\n", work.c_str());
    const std::int64_t short_frames = long_frames / 4;
    Player player(kSeed, "rm_game");
    std::ostringstream log;
    player.runs(long_frames, log);
    std::cout << log.str();
    const std::string script = (work / "runs.txt").string();
    {
        std::ofstream out(script);
        write_script(player.script(), out);
    }
    const std::string vimbo = (own_folder() / "vimbo").string();
    double short_mb = 0;
    for (const std::int64_t frames : {short_frames, long_frames}) {
        fresh_save(work / "headless-save");
        const Finished f =
            spawn({vimbo, "--headless", "--frames", std::to_string(frames), "--input", script,
                   "--save-dir", (work / "headless-save").string(), "--seed", std::to_string(kSeed),
                   "--room", "rm_game"},
                  {});
        if (f.status != 0) std::printf("  the run ended with status %d\n", f.status);
        const double times = static_cast<double>(frames) / kFramesPerSecond / (f.wall_ms / 1000);
        std::printf("  %lld frames: %.0f ms, peak %.1f MB\n", static_cast<long long>(frames),
                    f.wall_ms, f.peak_mb);
        if (frames == short_frames) {
            short_mb = f.peak_mb;
        } else {
            row("speed of the long run against real time", times, "x", kHeadlessSpeedGoal, false);
            row("memory the long run adds to one a quarter as long", f.peak_mb - short_mb, "MB",
                kHeadlessGrowthGoalMb, true);
        }
    }
}

}  // namespace
}  // namespace vimbo::bench

int main(int argc, char** argv) {
    using namespace vimbo::bench;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto given = [&](const char* flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    const bool quick = given("--quick");
    const fs::path work = own_folder() / "bench-data";
    fs::create_directories(work);

    // The tour as an input script, for the window.
    Player tour(kSeed);
    std::vector<std::pair<std::string, std::int64_t>> visits;  // screen, frames on it
    tour.on_frame([&](vimbo::World& w, double) {
        if (visits.empty() || visits.back().first != w.screen_name()) {
            visits.emplace_back(w.screen_name(), 0);
        }
        ++visits.back().second;
    });
    std::ostringstream log;
    tour.tour(log);
    std::cout << log.str();
    const std::string tour_script = (work / "tour.txt").string();
    {
        std::ofstream out(tour_script);
        write_script(tour.script(), out);
    }
    const std::int64_t tour_frames = tour.world().frame();
    std::printf("The tour: %lld frames (%.0f s of play):", static_cast<long long>(tour_frames),
                static_cast<double>(tour_frames) / vimbo::kFramesPerSecond);
    for (const auto& [screen, frames] : visits) {
        std::printf(" %s %lld,", screen.c_str(), static_cast<long long>(frames));
    }
    std::printf("\n");
    if (given("--tour")) return 0;

    // The processes first, while this one is small: a spawned child starts
    // its memory count from its parent's.
    int only = 0;  // --at N: the window at one density
    if (const auto at = std::find(args.begin(), args.end(), "--at");
        at != args.end() && at + 1 != args.end()) {
        only = std::atoi(at[1].c_str());
    }
    if (given("--first")) {
        return window_figures(work, tour_script, tour_frames, kFirstOnlyLaunches, only, false) ? 0
                                                                                               : 1;
    }
    const bool window_ok = window_figures(work, tour_script, tour_frames, kLaunches, only);
    if (given("--window")) return window_ok ? 0 : 1;
    headless(work, quick ? 30000 : 120000);
    saves(work / "saves");
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vimbo_bench: cannot start SDL (%s)\n", SDL_GetError());
        return 1;
    }
    per_screen();
    SDL_Quit();
    return window_ok ? 0 : 1;
}
