#include "server/verifier.hpp"

#include <ctime>

namespace vimbo::server {

namespace {

// CPU time this thread has used, in milliseconds.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

ReplayVerifier::ReplayVerifier(int workers, int queue, int cpu_ms)
    : queue_limit_(static_cast<std::size_t>(queue)), cpu_ms_(cpu_ms) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

ReplayVerifier::~ReplayVerifier() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : workers_) t.join();
}

std::optional<std::future<game::replay::Verdict>> ReplayVerifier::submit(
    game::replay::Replay replay) {
    std::future<game::replay::Verdict> verdict;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || jobs_.size() >= queue_limit_) return std::nullopt;
        jobs_.push_back({std::move(replay), {}});
        verdict = jobs_.back().verdict.get_future();
    }
    queued_.notify_one();
    return verdict;
}

void ReplayVerifier::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and every replay has been played
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        const double started = thread_cpu_ms();
        const auto out_of_time = [this, started] { return thread_cpu_ms() - started > cpu_ms_; };
        try {
            job.verdict.set_value(game::replay::verify(job.replay, out_of_time));
        } catch (...) {
            job.verdict.set_exception(std::current_exception());
        }
    }
}

}  // namespace vimbo::server
