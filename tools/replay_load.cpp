// Replays under load: real runs played by a rule-following player, their
// replays verified one by one (the CPU time of a five-minute run) and then
// posted to a service on the loopback interface (replays verified a second).
//
//   vimbo_replay_load [RUNS]      400 runs by default
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/fakes.hpp"
#include "game/game.hpp"
#include "game/replay/playback.hpp"
#include "game/run/countdown.hpp"
#include "server/service.hpp"
#include "server/sqlite_store.hpp"

namespace {

using namespace vimbo;
using Steady = std::chrono::steady_clock;

// Taken when no usable run count is given; main also scales the seed limit and the service's rate
// limits from the count.
constexpr int kDefaultRuns = 400;
constexpr std::int64_t kFiveMinutes = std::int64_t{5} * 60 * kFramesPerSecond;
// Four times five minutes, so twenty minutes of game time.
constexpr std::int64_t kMostFrames = 4 * kFiveMinutes;  // a run the player cannot end is cut
constexpr double kFiveMinuteGoalMs = 20;
constexpr double kRateGoal = 200;
constexpr int kWorkers = 4;
constexpr int kClients = 16;

// A player who taps what must be tapped and leaves cats and fakes alone.
std::vector<InputEvent> rule_player(const World& w) {
    using T = InputEvent::Type;
    // A tap takes two steps: down in one, up in the next. Releasing first means a finger never
    // stays down while another target is chosen.
    if (w.touch_down()) return {{T::up}};
    auto at = [](double x, double y) { return std::vector<InputEvent>{{T::down, x, y}}; };
    // The order is a priority: one target is tapped at a time, and a kind later in the list waits
    // until none of the earlier kinds is present.
    for (const char* kind :
         {"game_can", "game_can_falsecat", "game_camo", "game_golden", "game_russian_big",
          "game_russian_med", "game_russian_sma", "game_maths_a1", "game_horizontal"}) {
        if (Entity* e = w.first(kind)) return at(e->x, e->y);
    }
    // The tap lands beside the entity's origin, on the side its xscale points to. At x 300, y 400
    // with a negative xscale it goes to 180, 330.
    if (Entity* e = w.first("game_appear")) {
        return at(e->x + (e->xscale < 0 ? -120 : 120), e->y - 70);
    }
    // The cast gives null both when there is no such entity and when it is of another class, so
    // touch is read only from a real GameTimerCan.
    if (auto* e = dynamic_cast<game::run::GameTimerCan*>(w.first("game_timer_can"))) {
        if (e->touch == 1) return at(e->x, e->y);
    }
    // The first entity's frame is the reference. If a shows 2, b shows 2 and c shows 4, c is
    // tapped; a itself can only be tapped on frame 5, since it never differs from itself.
    Entity* a = w.first("game_colours_a");
    if (a != nullptr && w.first("game_colours_master") != nullptr) {
        for (const char* kind : {"game_colours_a", "game_colours_b", "game_colours_c"}) {
            Entity* e = w.first(kind);
            if (e && (e->shown_frame() == 5 || e->shown_frame() != a->shown_frame())) {
                return at(e->x, e->y);
            }
        }
    }
    return {};
}

// One run from launch seed `seed`, played to its end: its replay.
std::string played_run(std::uint64_t seed) {
    // The world holds pointers to these locals, so they are declared before it and destroyed after
    // it.
    FakeSound sound(game::sound_lengths());
    FakeIniStore ini;
    FakeReplays replays;
    game::Game g;
    World world(Ports{&sound, &ini, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &replays},
                &g);
    game::install(world);
    world.random().fix_seed(seed);
    world.random().seed_with(seed);
    game::start(world, "rm_game");
    for (std::int64_t f = 0; f < kMostFrames && !g.run_log.ended; ++f)
        world.step(rule_player(world));
    // A run cut at kMostFrames gives an empty text instead of a replay.
    return g.run_log.ended ? g.run_log.replay : "";
}

// User plus system time of the whole process, all threads together, so only the difference between
// two calls means something. 1 s and 250000 us make 1250 ms.
double cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number reads as 0 and is raised to 1 run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
    std::vector<std::string> texts;
    std::vector<std::int64_t> frames;
    // Seeds start at 1, and a seed without a readable replay is replaced by the next. The limit
    // ends the search: for 400 runs the last seed tried is 1599, so fewer texts than asked for are
    // possible.
    for (int i = 1; static_cast<int>(texts.size()) < runs && i < runs * 4; ++i) {
        std::string t = played_run(static_cast<std::uint64_t>(i));
        const auto r = game::replay::read_replay(t);
        if (!r.replay) continue;
        frames.push_back(r.replay->frames);
        texts.push_back(std::move(t));
    }
    std::vector<std::int64_t> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "replays: %zu real runs by a rule-following player, %lld to %lld frames (median %lld)\n",
        texts.size(), static_cast<long long>(sorted.front()), static_cast<long long>(sorted.back()),
        static_cast<long long>(sorted[sorted.size() / 2]));

    // One by one: CPU time per frame, and a five-minute run's share.
    std::int64_t all_frames = 0;
    // Read before any service thread exists, so the difference below is the cost of verifying
    // alone.
    const double before = cpu_ms();
    bool all_ok = true;
    for (const std::string& t : texts) {
        const auto v = game::replay::verify_text(t);
        all_ok = all_ok && v.claimed_ok;
        all_frames += v.frames;
    }
    // Milliseconds to microseconds, then shared over all frames: 2000 ms for 4,000,000 frames is
    // 0.5 us each. Multiplying by kFiveMinutes then gives the five-minute figure without needing a
    // run of that length.
    const double us_per_frame = (cpu_ms() - before) * 1000.0 / static_cast<double>(all_frames);
    const double five_minutes_ms = us_per_frame * kFiveMinutes / 1000.0;
    std::printf(
        "verify: %.2f us of CPU a frame; a five-minute run (%lld frames) %.1f ms "
        "(goal <= %.0f ms)%s\n",
        us_per_frame, static_cast<long long>(kFiveMinutes), five_minutes_ms, kFiveMinuteGoalMs,
        all_ok ? "" : "; SOME REPLAYS DID NOT VERIFY");

    // Over HTTP: every replay posted once by 16 clients to 4 workers.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vimbo_replay_load_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    server::Config config;
    // Port 0 lets the system choose a free one; bind() below returns which.
    config.port = 0;
    config.threads = kClients + 4;
    config.log_requests = false;
    // Every client posts from the one loopback address.
    config.submissions_per_minute = 1000 * runs;
    // Every text is posted once, so the burst alone covers the whole load.
    config.submission_burst = runs;
    config.replays.workers = kWorkers;
    // Each client waits for its reply before posting again, so at most 16 replays are outstanding
    // and a queue of 32 has room for them.
    config.replays.queue = kClients * 2;
    // The 27 letters "a" are the tag that the clients put in their request path; the two must stay
    // equal.
    config.boards = {{"vimbo", "Vimbo", std::string(27, 'a'), std::string(27, 'b'), "/Vimbo"}};
    int verified = 0;
    double rate = 0;
    {
        // Declared before the service so that it outlives it. Both are gone at the end of this
        // block, before the folder is removed.
        server::SqliteStore store((folder / "scores.sqlite").string());
        server::Service service(config, store, std::cerr);
        // Binding comes first so the port is known here; listen() then blocks, which is why it has
        // a thread of its own.
        const int port = service.bind();
        std::thread serving([&service] { service.listen(); });
        while (!service.running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::atomic<std::size_t> next{0};
        std::atomic<int> ok{0};
        const auto start = Steady::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&] {
                httplib::Client cli("127.0.0.1", port);
                // The atomic increment hands each index to one client only, so no replay is posted
                // twice.
                for (std::size_t i; (i = next++) < texts.size();) {
                    const auto res = cli.Post(("/replay?tagid=" + std::string(27, 'a')).c_str(),
                                              texts[i], "text/plain");
                    // A lost connection or another status is not retried, so it leaves verified
                    // below the number of texts and misses the goal.
                    if (res && res->status == 200) ++ok;
                }
            });
        }
        for (std::thread& t : clients) t.join();
        const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
        // Stopping makes listen() return, so the thread can be joined before the service it uses
        // is destroyed.
        service.stop();
        serving.join();
        verified = ok.load();
        rate = verified / seconds;
    }
    std::filesystem::remove_all(folder);
    std::printf(
        "service: %d of %zu replays verified and kept, %.0f a second with %d workers "
        "(goal >= %.0f)\n",
        verified, texts.size(), rate, kWorkers, kRateGoal);
    const bool met = all_ok && five_minutes_ms <= kFiveMinuteGoalMs && rate >= kRateGoal &&
                     verified == static_cast<int>(texts.size());
    std::printf("replay load: %s\n", met ? "every goal met" : "A GOAL WAS MISSED");
    return met ? 0 : 1;
}
