// The replays' re-play, off the request threads: a bounded queue served by a
// pool of workers, each replay within a CPU-time limit. The game's own core
// and game library play it (game/replay/playback.hpp), on fakes.
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "game/replay/playback.hpp"
#include "game/replay/replay.hpp"

namespace vimbo::server {

class ReplayVerifier {
public:
    ReplayVerifier(int workers, int queue, int cpu_ms);
    ~ReplayVerifier();
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    // The verdict to come; nothing when the queue is full.
    std::optional<std::future<game::replay::Verdict>> submit(game::replay::Replay replay);

private:
    struct Job {
        game::replay::Replay replay;
        std::promise<game::replay::Verdict> verdict;
    };
    void work();

    std::size_t queue_limit_;
    int cpu_ms_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace vimbo::server
