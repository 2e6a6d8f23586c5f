// Load and durability checks of vimbo-scoreboard on the loopback interface.
//
//   vimbo_scoreboard_load load SERVER_BINARY [CLIENTS [SUBMISSIONS]]
//     64 clients (keep-alive connections) send 50,000 valid submissions, each
//     for a player of its own; reports the rate and the median and 99th
//     percentile latency, then checks that every one is stored exactly once.
//   vimbo_scoreboard_load durability SERVER_BINARY [ROUNDS]
//     20 times: start the server on the same SQLite file, load it, SIGKILL it
//     at a random moment, then open the file and check that it is whole and
//     holds every submission that was answered with success.
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/config.hpp"
#include "server/sqlite_store.hpp"
#include "server/submission.hpp"

// Runs a scoreboard server as a child process, sends it signed scores over HTTP from many threads,
// then opens its SQLite file directly and compares the contents with what was sent. A folder with
// settings is prepared first; the server is spawned from them and polled until it answers. The
// load check ends the server with SIGTERM and expects every score in the file. The durability
// check kills it in mid-load, round after round on one file, and expects at least what was
// acknowledged. In both, the server has been stopped and waited for before the file is read.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace srv = vimbo::server;

constexpr int kDefaultClients = 64;
constexpr int kDefaultSubmissions = 50000;
constexpr int kDefaultRounds = 20;
constexpr int kScoresPerPlayer = 10;  // durability: each player climbs ten times
// Both ends are included in the random choice of the kill moment.
constexpr int kMinKillMs = 300, kMaxKillMs = 1500;
// With kPause between tries this allows about 10 s for the server to answer, plus the time the
// requests take.
constexpr int kStartWaitRounds = 1000;
constexpr auto kPause = std::chrono::milliseconds(10);

// prepare() must fill in the strings and the port before start(). There is no destructor to end
// the child, so a successful start() needs a stop(); pid is -1 again after that.
struct Server {
    std::string binary, folder, ini, tag, key;
    int port = 0;
    pid_t pid = -1;

    bool start() {
        posix_spawn_file_actions_t a;
        posix_spawn_file_actions_init(&a);
        const std::string log = folder + "/server.log";
        // Descriptor 2 is the child's stderr. Appending keeps the log of earlier rounds when the
        // server is started again on the same folder.
        posix_spawn_file_actions_addopen(&a, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        std::vector<std::string> args = {binary, "--config", ini};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay alive and unchanged until the
        // spawn; the list has to end with a null pointer.
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid, binary.c_str(), &a, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&a);
        if (rc != 0) return false;
        httplib::Client cli("127.0.0.1", port);
        for (int i = 0; i < kStartWaitRounds; ++i) {
            // Any HTTP response counts as started, whatever its status; only a failed connection
            // or exchange leads to another try.
            if (cli.Get("/Vimbo")) return true;
            std::this_thread::sleep_for(kPause);
        }
        return false;
    }
    int stop(int sig) {
        kill(pid, sig);
        int st = 0;
        // Blocks until the child has exited and reaps it, so afterwards it no longer has the
        // database open. The raw wait status is returned.
        waitpid(pid, &st, 0);
        pid = -1;
        return st;
    }
};

// Fixed width of 12 characters, which fits the buffer: 'L', 1, 0, 23456 gives L01T00N23456. The
// remainders keep the width, so numbers beyond them repeat earlier names.
std::string player_name(char prefix, int a, int b, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02dT%02dN%05d", prefix, a % 100, b % 100, n % 100000);
    return buf;
}

// The hash covers key, player and score joined without separators, and uses the same score text as
// the URL. The player goes in unescaped, which works because player_name() yields only letters and
// digits.
std::string submission_path(const Server& s, const std::string& player, std::int64_t score) {
    const std::string text = std::to_string(score);
    return "/handle_score.php?tagid=" + s.tag + "&player=" + player + "&score=" + text +
           "&hash=" + srv::sha1_hex(s.key + player + text);
}

// A folder with settings for one board on a free port, no rate limit, and
// the request log into server.log.
bool prepare(Server& s, const std::string& binary) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/vimbo-load-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    s.binary = binary;
    s.folder = pattern;
    s.ini = s.folder + "/scoreboard.ini";
    s.port = srv::free_loopback_port();
    s.tag = srv::random_hex(27);
    s.key = srv::random_hex(27);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before start() can have the server read it.
    std::ofstream(s.ini) << "[server]\naddress=127.0.0.1\nport=" << s.port
                         << "\nthreads=96\nsubmissions_per_minute=0\n"
                            "[board.vimbo]\nname=Vimbo\npage=/Vimbo\ntag_id="
                         << s.tag << "\nhash_key=" << s.key << "\n";
    return true;
}

// Reorders v but keeps its values, so it can be called again on the same vector. The index is
// rounded down: for 50,000 values and p 0.99 it is 49499.
double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

int load(const std::string& binary, int clients, int total) {
    Server s;
    if (!prepare(s, binary) || !s.start()) {
        std::cerr << "the server did not start (see " << s.folder << "/server.log)\n";
        return 1;
    }
    std::atomic<int> next{0}, failed{0};
    // One list for each thread, sized before the threads start, so they can append without a lock.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    const auto t0 = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client cli("127.0.0.1", s.port);
            cli.set_keep_alive(true);
            cli.set_tcp_nodelay(true);
            // Each number goes to one client and decides both player and score: i 1234 is player
            // L00T00N01234 with score 235. The check below works both out again from i.
            for (int i = next++; i < total; i = next++) {
                const std::string path =
                    submission_path(s, player_name('L', i / 100000, 0, i), 1 + i % 1000);
                const auto t = Clock::now();
                const auto res = cli.Post(path.c_str(), "", "text/plain");
                // Failed requests are timed too, so they are part of the percentiles.
                latencies[static_cast<std::size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                if (!res || res->status != 200) ++failed;
            }
        });
    }
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    // Returns only when the server has exited, so the counts below are of a file it has finished
    // with.
    s.stop(SIGTERM);

    std::vector<double> all;
    for (auto& v : latencies) all.insert(all.end(), v.begin(), v.end());
    srv::SqliteStore store(s.folder + "/scoreboard.sqlite");
    const std::int64_t stored = store.count("vimbo");
    int wrong = 0;
    for (int i = 0; i < total; ++i) {
        // A missing player has no best score and so compares as wrong. With the total count equal
        // as well, there is no room for extra entries.
        if (store.best("vimbo", player_name('L', i / 100000, 0, i)) != 1 + i % 1000) ++wrong;
    }
    std::cout << "clients " << clients << ", submissions " << total << " in " << seconds
              << " s: " << static_cast<int>(total / seconds) << " accepted a second\n"
              << "latency median " << percentile(all, 0.5) << " ms, p99 " << percentile(all, 0.99)
              << " ms\n"
              << "failed replies " << failed << ", stored " << stored << ", missing or wrong "
              << wrong << ", integrity " << store.integrity_check() << "\n";
    std::filesystem::remove_all(s.folder);
    return failed == 0 && stored == total && wrong == 0 ? 0 : 1;
}

int durability(const std::string& binary, int rounds) {
    Server s;
    // Done once, so all rounds share the folder, database, port and key.
    if (!prepare(s, binary)) return 1;
    std::mt19937 rng(std::random_device{}());
    // The best score each player was told was stored, over every round.
    std::map<std::string, std::int64_t> acknowledged;
    int bad_rounds = 0;
    std::atomic<long> replies_ok{0};
    for (int r = 0; r < rounds; ++r) {
        if (!s.start()) {
            std::cerr << "round " << r + 1 << ": the server did not start\n";
            return 1;
        }
        std::atomic<bool> dead{false};
        std::mutex m;
        std::vector<std::thread> threads;
        for (int c = 0; c < kDefaultClients; ++c) {
            threads.emplace_back([&, c] {
                httplib::Client cli("127.0.0.1", s.port);
                cli.set_keep_alive(true);
                cli.set_tcp_nodelay(true);
                std::map<std::string, std::int64_t> mine;
                for (int i = 0; !dead; ++i) {
                    // A thread gives one player ten rising scores and then moves on: i 23 is
                    // player number 2 with score 4. Round and thread are part of the name, which
                    // keeps threads from sharing a player.
                    const std::string player = player_name('R', r, c, i / kScoresPerPlayer);
                    const std::int64_t score = 1 + i % kScoresPerPlayer;
                    const auto res =
                        cli.Post(submission_path(s, player, score).c_str(), "", "text/plain");
                    // Without a reply it is unknown whether the score was stored, so it is not
                    // recorded as acknowledged.
                    if (!res) break;
                    if (res->status == 200) {
                        // Scores only rise for a player, so the latest success is also the best.
                        mine[player] = score;
                        ++replies_ok;
                    }
                }
                // Threads keep their own map while sending and merge it once at the end, so the
                // lock does not slow the load.
                std::lock_guard<std::mutex> lock(m);
                for (const auto& [p, sc] : mine) acknowledged[p] = std::max(acknowledged[p], sc);
            });
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution(kMinKillMs, kMaxKillMs)(rng)));
        // Killed before dead is set, so the clients are still sending when it happens. Setting the
        // flag first would let the load drain away before the kill.
        s.stop(SIGKILL);
        dead = true;
        // After the joins every thread has merged its map, and acknowledged can be read without
        // the lock.
        for (auto& t : threads) t.join();

        // Lives for this round only, so the file is closed again before the next start.
        srv::SqliteStore store(s.folder + "/scoreboard.sqlite");
        const std::string integrity = store.integrity_check();
        long lost = 0;
        for (const auto& [p, sc] : acknowledged) {
            const auto best = store.best("vimbo", p);
            // More than was acknowledged is fine, as a score can be stored and its reply lost in
            // the kill. With 4 acknowledged, a stored 5 passes and a stored 3 is lost. Players of
            // earlier rounds are checked again each time.
            if (!best || *best < sc) ++lost;
        }
        std::cout << "round " << r + 1 << ": integrity " << integrity << ", players acknowledged "
                  << acknowledged.size() << ", stored " << store.count("vimbo") << ", lost " << lost
                  << "\n";
        if (integrity != "ok" || lost != 0) ++bad_rounds;
    }
    if (bad_rounds != 0) std::cout << bad_rounds << " rounds lost data or a whole file\n";
    std::cout << rounds << " SIGKILL restarts: " << (rounds - bad_rounds) << " whole, "
              << replies_ok << " submissions answered with success, " << acknowledged.size()
              << " players" << (bad_rounds == 0 ? ", none lost" : "") << "\n";
    std::filesystem::remove_all(s.folder);
    return bad_rounds == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Writing to a connection whose server was just killed would otherwise end this tool by
    // signal; ignored, the write fails and the client reports no result.
    signal(SIGPIPE, SIG_IGN);
    if (argc < 3) {
        std::cerr << "usage: vimbo_scoreboard_load load SERVER [CLIENTS [SUBMISSIONS]]\n"
                     "       vimbo_scoreboard_load durability SERVER [ROUNDS]\n";
        // Wrong usage returns 2, to be told apart from a failed check, which returns 1.
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "load") {
        return load(argv[2], argc > 3 ? std::atoi(argv[3]) : kDefaultClients,
                    argc > 4 ? std::atoi(argv[4]) : kDefaultSubmissions);
    }
    if (mode == "durability")
        return durability(argv[2], argc > 3 ? std::atoi(argv[3]) : kDefaultRounds);
    std::cerr << "unknown mode " << mode << "\n";
    return 2;
}
