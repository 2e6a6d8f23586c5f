/*
 * Plays replays on a fixed set of threads that share one queue under mutex_. submit appends a job
 * and wakes a worker; work takes the oldest, plays it with the lock released and hands the outcome
 * to the job's callback. Destruction lets the queue run dry before it joins the threads.
 */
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

ReplayVerifier::Play ReplayVerifier::default_play() {
    return [](const game::replay::Replay& r, const std::function<bool()>& out_of_time) {
        return game::replay::verify(r, out_of_time);
    };
}

ReplayVerifier::ReplayVerifier(int workers, int queue, int cpu_ms, Play play)
    : queue_limit_(static_cast<std::size_t>(queue)), cpu_ms_(cpu_ms), play_(std::move(play)) {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

ReplayVerifier::~ReplayVerifier() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : workers_) t.join();
}

bool ReplayVerifier::submit(game::replay::Replay replay, Done done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || jobs_.size() >= queue_limit_) return false;
        jobs_.push_back({std::move(replay), std::move(done)});
    }
    queued_.notify_one();
    return true;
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
        // Counts this thread's CPU time since the job began, so waiting for a processor is not
        // charged to the replay. It interrupts nothing by itself: play_ has to call it.
        const auto out_of_time = [this, started] { return thread_cpu_ms() - started > cpu_ms_; };
        std::promise<game::replay::Verdict> verdict;
        try {
            verdict.set_value(play_(job.replay, out_of_time));
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it travels inside
            // the future instead.
            verdict.set_exception(std::current_exception());
        }
        job.done(verdict.get_future());
    }
}

}  // namespace vimbo::server
