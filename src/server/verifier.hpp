// The replays' re-play, off the request threads: a bounded queue served by a
// pool of workers, each replay within a CPU-time limit. The game's own core
// and game library play it (game/replay/playback.hpp), on fakes. Nobody
// waits for a verdict: it is handed, on the worker, to whoever submitted.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "game/replay/playback.hpp"
#include "game/replay/replay.hpp"

namespace vimbo::server {

class ReplayVerifier {
public:
    // How a replay is played: the game's rules (tests may slow them down).
    using Play = std::function<game::replay::Verdict(const game::replay::Replay&,
                                                     const std::function<bool()>& out_of_time)>;
    // Takes the verdict, ready (get() rethrows what the play threw).
    using Done = std::function<void(std::future<game::replay::Verdict>)>;

    ReplayVerifier(int workers, int queue, int cpu_ms, Play play = default_play());
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // False when the queue is full; otherwise `done` is called once, on a
    // worker, even when the verifier is being destroyed.
    bool submit(game::replay::Replay replay, Done done);

    static Play default_play();

private:
    struct Job {
        game::replay::Replay replay;
        Done done;
    };
    void work();

    std::size_t queue_limit_;
    int cpu_ms_;
    Play play_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace vimbo::server
