// A replay's reply waits for its verdict without holding a request worker:
// with one worker and a verifier held at a gate, other requests are answered
// meanwhile; the reply comes with the verdict on its own connection, which
// stays open; a client that hangs up, a verdict that comes too late and a
// service that stops leave no reply written where it does not belong.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "game/replay_player.hpp"
#include "raw_client.hpp"
#include "running_service.hpp"

namespace vimbo::test {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kWithin{3000};
constexpr const char* kAddress = "127.0.0.1";

// Replays are played by the game's rules, each only once the test opens the
// gate (or after a long while, so that a failing test still ends).
class Gate {
public:
    server::Verifying verifying(milliseconds wait = server::kVerdictWait) {
        return {[this](const game::replay::Replay& r, const std::function<bool()>& out_of_time) {
                    {
                        std::unique_lock lock(mutex_);
                        ++waiting_;
                        changed_.notify_all();
                        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
                        --waiting_;
                    }
                    auto v = game::replay::verify(r, out_of_time);
                    ++played_;
                    return v;
                },
                wait};
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // True once `n` replays wait at the gate.
    bool await_waiting(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kWithin, [&] { return waiting_ >= n; });
    }
    bool await_played(int n) {
        const auto until = Clock::now() + kWithin;
        while (played_ < n && Clock::now() < until) std::this_thread::sleep_for(milliseconds(5));
        return played_ >= n;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
    std::atomic<int> played_{0};
};

server::Config one_worker() {
    server::Config c = test_config();
    c.threads = 1;
    c.replays.workers = 1;
    c.replays.ticket_secret = std::string(64, 'a');
    return c;
}

std::string replay_request(const std::string& text) {
    return "POST /replay?tagid=" + std::string(kTagId) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(text.size()) + "\r\n\r\n" + text;
}

std::string page_request() {
    return "GET /Vimbo HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

json body_of(const std::string& reply) {
    const auto at = reply.find("\r\n\r\n");
    return json::parse(at == std::string::npos ? "" : reply.substr(at + 4), nullptr, false);
}

std::size_t kept(RunningService& s) {
    return s.store().verified("vimbo", 100, true).size();
}

// The ends of a test: the gate is opened before the service goes, whose
// verifier finishes what it holds.
struct GatedService {
    explicit GatedService(milliseconds wait = server::kVerdictWait)
        : service(one_worker(), nullptr, {}, gate.verifying(wait)) {}
    ~GatedService() { gate.open(); }
    // A replay posted on a connection of its own, held at the gate: the
    // connection, or -1.
    int post_held_replay() {
        const int fd = connect_from(kAddress, service.port());
        if (fd < 0) return -1;
        if (!send_text(fd, replay_request(quick_replay())) || !gate.await_waiting(1)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    Gate gate;
    RunningService service;
};

TEST(ReplayWait, OtherRequestsAreAnsweredWhileAReplayWaitsThenItsReplyComesOnItsConnection) {
    GatedService g;
    ASSERT_TRUE(g.service.running());
    const int fd = g.post_held_replay();
    ASSERT_GE(fd, 0);

    // The one request worker is free.
    auto cli = g.service.client();
    cli.set_read_timeout(std::chrono::seconds(3));
    const auto page = cli.Get("/Vimbo");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    const auto ticket = cli.Post("/ticket");
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->status, 200);
    EXPECT_EQ(read_reply(fd, milliseconds(100)), "");

    g.gate.open();
    const std::string reply = read_reply(fd, kWithin);
    ASSERT_EQ(http_status(reply), 200) << reply;
    EXPECT_EQ(body_of(reply).value("verified", false), true) << reply;
    for (const char* header : {"Content-Type: application/json", "Cache-Control: no-store",
                               "X-Content-Type-Options: nosniff", "Keep-Alive: "}) {
        EXPECT_NE(reply.find(header), std::string::npos) << header << "\n" << reply;
    }
    EXPECT_EQ(kept(g.service), 1u);
    // The connection went back to the front, kept alive.
    ASSERT_TRUE(send_text(fd, page_request()));
    EXPECT_EQ(http_status(read_reply(fd, kWithin)), 200);
    ::close(fd);

    const std::string log = g.service.log_after_stop();
    std::size_t lines = 0;
    for (auto at = log.find("POST /replay 200"); at != std::string::npos;
         at = log.find("POST /replay", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << log;
}

// Its run is kept all the same: the verdict is the player's, whatever
// became of the connection, as when a worker waited for it.
TEST(ReplayWait, AClientThatHangsUpWhileItsReplayIsPlayedStillHasItsRunKept) {
    GatedService g;
    ASSERT_TRUE(g.service.running());
    const int fd = g.post_held_replay();
    ASSERT_GE(fd, 0);
    ::close(fd);
    g.gate.open();
    const auto until = Clock::now() + kWithin;
    while (kept(g.service) == 0 && Clock::now() < until) {
        std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_EQ(kept(g.service), 1u);
    auto cli = g.service.client();
    const auto page = cli.Get("/Vimbo");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

// Given up, it is answered 503 and not kept; the connection that took its
// descriptor afterwards never sees the late verdict's reply.
TEST(ReplayWait, AVerdictPastItsTimeIsGivenUpAndNeverWrittenOnAReusedConnection) {
    GatedService g(milliseconds(300));
    ASSERT_TRUE(g.service.running());
    const int late = g.post_held_replay();
    ASSERT_GE(late, 0);
    const std::string given_up = read_reply(late, kWithin);
    EXPECT_EQ(http_status(given_up), 503) << given_up;
    EXPECT_EQ(body_of(given_up).value("error", ""), "the replay could not be played in time");
    ::close(late);

    const int next = connect_from(kAddress, g.service.port());
    ASSERT_GE(next, 0);
    ASSERT_TRUE(send_text(next, page_request()));
    ASSERT_EQ(http_status(read_reply(next, kWithin)), 200);
    g.gate.open();
    ASSERT_TRUE(g.gate.await_played(1));
    EXPECT_EQ(read_reply(next, milliseconds(300)), "");
    ASSERT_TRUE(send_text(next, page_request()));
    EXPECT_EQ(http_status(read_reply(next, kWithin)), 200);
    ::close(next);
    EXPECT_EQ(kept(g.service), 0u);
}

TEST(ReplayWait, StoppingTheServiceAnswersTheRepliesThatWait) {
    GatedService g;
    ASSERT_TRUE(g.service.running());
    const int fd = g.post_held_replay();
    ASSERT_GE(fd, 0);
    const auto started = Clock::now();
    g.service.stop();
    EXPECT_LT(Clock::now() - started, kWithin);
    const std::string reply = read_until_closed(fd, kWithin);
    ::close(fd);
    EXPECT_EQ(http_status(reply), 503) << reply;
    EXPECT_EQ(body_of(reply).value("status", -1), 8) << reply;
}

}  // namespace
}  // namespace vimbo::test
