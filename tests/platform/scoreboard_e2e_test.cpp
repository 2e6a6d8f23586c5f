// The scoreboard client end to end: the real HTTP client and resolver
// against a scoreboard service on the loopback interface.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/scores/scoreboard.hpp"
#include "platform/networked_game.hpp"

namespace vimbo::test {
namespace {

// A stand-in for the scoreboard service. It answers in one of three ways.
class LoopbackService {
public:
    // In silent mode the handler holds its request open until the destructor sets release_; the
    // other two modes reply at once.
    enum class Mode { json, garbage, silent };
    // Atomic because the test's thread switches it while the server's threads read it. A change
    // takes effect from the next request whose handler reaches the switch, so a test sets the mode
    // before causing that request.
    std::atomic<Mode> mode{Mode::json};

    LoopbackService() {
        server_.Post("/handle_score.php",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         {
                             // The request is noted before the mode is looked at, so seen() also
                             // counts a request that has had no reply yet. The silent test depends
                             // on this order. The inner block lets go of the lock before the wait;
                             // held through it, the lock would block the test's own call to
                             // seen().
                             std::lock_guard<std::mutex> lock(mutex_);
                             targets_.push_back(req.target);
                             players_.push_back(req.get_param_value("player"));
                         }
                         switch (mode.load()) {
                             case Mode::json:
                                 res.set_content(R"({"status":"success"})", "application/json");
                                 break;
                             case Mode::garbage:
                                 // The length is given because the first byte is a NUL: built from
                                 // the bare literal, the string would be empty. The 13 are the
                                 // NUL, the 0xff and eleven printable characters.
                                 res.set_content(std::string("\x00\xff{{<not json", 13),
                                                 "application/octet-stream");
                                 break;
                             case Mode::silent:
                                 while (!release_) std::this_thread::sleep_for(kPause);
                                 res.set_content("late", "text/plain");
                                 break;
                         }
                     });
        // Binding happens here, before the thread starts, so the port is known to base_url() as
        // soon as the constructor returns. The loop below then waits for the listener for at most
        // kRounds pauses, 500 of 10 ms or about 5 seconds; it reports no failure itself, so a test
        // has to ask running().
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < kRounds && !server_.is_running(); ++i)
            std::this_thread::sleep_for(kPause);
    }
    ~LoopbackService() {
        // Must come before the join: a handler in silent mode loops until it sees this flag, and
        // the listening thread does not end while one of its handlers still runs.
        release_ = true;
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    bool running() const { return port_ > 0 && server_.is_running(); }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy taken under the lock, since a handler may append to the vector, and move its
    // elements, while the test is reading.
    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }
    std::vector<std::string> players() {
        std::lock_guard<std::mutex> lock(mutex_);
        return players_;
    }
    std::size_t seen() { return targets().size(); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> release_{false};
    std::mutex mutex_;
    std::vector<std::string> targets_, players_;
};

// The service belongs to the fixture and each NetworkedGame is local to a test body, so the client
// is gone before the service shuts down. A failed assertion in SetUp keeps the test body from
// running.
class ScoreboardEndToEnd : public ::testing::Test {
protected:
    LoopbackService service;
    void SetUp() override { ASSERT_TRUE(service.running()); }
};

TEST_F(ScoreboardEndToEnd, TheScoreScreenPostsTheRecordOnce) {
    NetworkedGame net(service.base_url());
    net.game.g.playername = "ABCDE1";
    net.game.g.gamescore = 3;
    net.game.g.hiscore = 15;
    net.go("rm_score");
    ASSERT_DOUBLE_EQ(net.game.g.score_http, 0) << "localhost did not resolve to an address";

    // Both conditions are needed. The handler counts the request before it replies, so seen() can
    // be 1 while the client is still waiting for the answer.
    ASSERT_TRUE(net.run_until([&] { return service.seen() == 1 && net.http.in_flight() == 0; }));
    const std::string target = service.targets()[0];
    EXPECT_EQ(target.rfind("/handle_score.php?", 0), 0u) << target;
    const auto q = query_of(target);
    ASSERT_EQ(q.size(), 4u) << target;
    EXPECT_EQ(q[0], (std::pair<std::string, std::string>{"tagid", kTagId}));
    EXPECT_EQ(q[1], (std::pair<std::string, std::string>{"player", "ABCDE1"}));
    // The record is sent, not the score of the game just played: hiscore is 15 and gamescore is 3.
    // Name and score are joined without a separator for the hash, so "ABCDE1" and "15" give
    // "ABCDE115".
    EXPECT_EQ(q[2], (std::pair<std::string, std::string>{"score", "15"}));
    // sha1sum of the game's key followed by "ABCDE115".
    EXPECT_EQ(q[3], (std::pair<std::string, std::string>{
                        "hash", "31afc2f7e6b7d9e65c12056f604c07be9773bb95"}));
    EXPECT_EQ(target.find(kHashKey), std::string::npos);

    // Further frames on the same screen, in which a second post would show up.
    for (int i = 0; i < 10; ++i) net.step();
    EXPECT_EQ(service.seen(), 1u);
    EXPECT_TRUE(net.dialogs.waited.empty());  // the entry never shows its reply
}

TEST_F(ScoreboardEndToEnd, ARecordOfZeroIsNeverPosted) {
    NetworkedGame net(service.base_url());
    net.game.g.gamescore = 0;
    net.game.g.hiscore = 0;
    net.go("rm_score");
    for (int i = 0; i < 10; ++i) net.step();
    net.world->drain_http(200);
    // The two checks complement each other: in_flight() would show a request begun but not
    // finished, seen() one that has reached the service.
    EXPECT_EQ(net.http.in_flight(), 0u);
    EXPECT_EQ(service.seen(), 0u);
}

TEST_F(ScoreboardEndToEnd, AnUnresolvableHostSetsTheOfflineFlagAndSendsNothing) {
    // The top-level domain .invalid is reserved and never resolves. Only the connectivity host is
    // bad; base_url still leads to a running service, so a count of zero means the client held
    // back, not that the post got lost.
    NetworkedGame net(service.base_url(), "no-such-host.invalid");
    net.game.g.gamescore = 2;
    net.game.g.hiscore = 15;
    net.go("rm_score");
    EXPECT_DOUBLE_EQ(net.game.g.score_http, 1);
    EXPECT_DOUBLE_EQ(net.ini.number("vimbo_data_115.ini", "scores", "score_http"), 1);
    for (int i = 0; i < 10; ++i) net.step();
    EXPECT_EQ(net.http.in_flight(), 0u);
    EXPECT_EQ(service.seen(), 0u);
}

TEST_F(ScoreboardEndToEnd, AServerThatNeverAnswersStallsNoFrame) {
    // Set before the game opens the score screen, so that its very first request is the one held.
    service.mode = LoopbackService::Mode::silent;
    NetworkedGame net(service.base_url());
    net.game.g.gamescore = 1;
    net.game.g.hiscore = 15;
    net.go("rm_score");
    ASSERT_TRUE(net.run_until([&] { return service.seen() == 1; }));
    // The request is stuck at the server; the frames keep coming.
    const std::int64_t before = net.world->frame();
    for (int i = 0; i < 30; ++i) net.step();
    EXPECT_EQ(net.world->frame(), before + 30);
    // Still 1 after thirty frames: the request was neither finished nor dropped, so the frames
    // above really ran beside an open transfer.
    EXPECT_EQ(net.http.in_flight(), 1u);
    // The screen still answers the player meanwhile.
    net.step({{InputEvent::Type::down, 350, 720, Key::back}});
    net.step({{InputEvent::Type::up, 350, 720, Key::back}});
    net.step();
    EXPECT_EQ(net.world->screen_name(), "rm_menu");
}

TEST_F(ScoreboardEndToEnd, TheConsoleShowsRawAndGarbageRepliesAndGoesOn) {
    NetworkedGame net(service.base_url());
    net.game.g.hiscore = 0;
    net.go(kConsoleScreen);
    auto* console = dynamic_cast<game::ScoreboardConsole*>(net.world->first("scoreboard_console"));
    ASSERT_NE(console, nullptr);

    // The two answers serve the console's two questions, name and then score. The name has
    // two-byte UTF-8 letters, a space, and the characters & and =, which would split the query
    // into other parameters if they were sent unescaped.
    net.dialogs.answers = {"JOS\xC3\x89 \xC3\x91&=", "42"};
    net.press_key(Key::enter);
    ASSERT_TRUE(net.run_until([&] { return net.dialogs.waited.size() == 1; }));
    EXPECT_EQ(net.dialogs.waited[0], R"({"status":"success"})");
    // The status keeps its JSON quotes, so a string reads as "success" with the quotes included.
    EXPECT_EQ(console->last_status(), "\"success\"");
    // The service decodes the name exactly as typed.
    EXPECT_EQ(service.players().back(), "JOS\xC3\x89 \xC3\x91&=");

    service.mode = LoopbackService::Mode::garbage;
    net.press_key(Key::space);
    ASSERT_TRUE(net.run_until([&] { return net.dialogs.waited.size() == 2; }));
    // The dialog gets the body byte for byte, the leading NUL included, while the status falls
    // back to empty instead of keeping the "success" of the reply before.
    EXPECT_EQ(net.dialogs.waited[1], std::string("\x00\xff{{<not json", 13));
    EXPECT_EQ(console->last_status(), "");
    EXPECT_EQ(query_of(service.targets().back())[1].first, "getscore");
    const std::int64_t before = net.world->frame();
    for (int i = 0; i < 5; ++i) net.step();
    EXPECT_EQ(net.world->frame(), before + 5);
}

// ---------------------------------------------------------------- a hostile service
// A scoreboard service that answers as badly as it can: nested without
// bound, huge, slow, garbage, cut short, or sending the client round in
// circles.
class HostileService {
public:
    enum class Mode { deep, huge, too_big, slow, garbage, truncated, redirect_loop };
    std::atomic<Mode> mode{Mode::deep};

    // Well-formed JSON, 100,000 arrays deep. These reply builders are static so that the test's
    // table can use the same bytes as the text it expects to be shown.
    static std::string deep_reply() {
        std::string nested(100000, '[');
        nested += std::string(100000, ']');
        return "{\"status\":" + nested + "}";
    }
    // The wrapping around the padding takes 29 bytes, so the whole body is 71 bytes below
    // kHttpMaxBody and must still be accepted.
    static std::string huge_reply() {
        std::string pad(kHttpMaxBody - 100, 'x');
        return "{\"status\":\"success\",\"pad\":\"" + pad + "\"}";
    }
    static std::string slow_reply() { return "{\"status\":\"slow\"}"; }

    HostileService() {
        server_.Post("/handle_score.php", [this](const httplib::Request&, httplib::Response& res) {
            switch (mode.load()) {
                case Mode::deep:
                    res.set_content(deep_reply(), "application/json");
                    break;
                case Mode::huge:
                    res.set_content(huge_reply(), "application/json");
                    break;
                case Mode::too_big:
                    res.set_content(std::string(2 * kHttpMaxBody, '['), "application/json");
                    break;
                case Mode::slow:
                    // A byte at a time, a little apart.
                    res.set_chunked_content_provider(
                        "application/json", [this](size_t offset, httplib::DataSink& sink) {
                            const std::string body = slow_reply();
                            // The library calls this again and again with the number of bytes sent
                            // so far. The 17-byte reply therefore takes at least 17 times 40 ms,
                            // about 0.7 seconds; stop_ ends it early so that the destructor need
                            // not wait for the rest.
                            if (offset >= body.size() || stop_) {
                                sink.done();
                                return true;
                            }
                            std::this_thread::sleep_for(std::chrono::milliseconds(40));
                            return sink.write(body.data() + offset, 1);
                        });
                    break;
                case Mode::garbage:
                    res.set_content(std::string("\x1b[2J\x00\xff\xfe{\"status\":", 16),
                                    "text/plain");
                    break;
                case Mode::truncated:
                    // Promises 1000 bytes, sends 20 and hangs up.
                    res.set_content_provider(1000, "application/json",
                                             [](size_t offset, size_t, httplib::DataSink& sink) {
                                                 // The first call, at offset 0, writes the fragment.
                                                 // The second returns false, which makes the library
                                                 // drop the connection with the promised length
                                                 // unmet.
                                                 if (offset > 0) return false;
                                                 const std::string part = "{\"status\":\"succ...";
                                                 sink.write(part.data(), part.size());
                                                 return true;
                                             });
                    break;
                case Mode::redirect_loop:
                    res.set_redirect("/handle_score.php?again=1", 302);
                    break;
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < kRounds && !server_.is_running(); ++i)
            std::this_thread::sleep_for(kPause);
    }
    ~HostileService() {
        stop_ = true;
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    HostileService(const HostileService&) = delete;
    HostileService& operator=(const HostileService&) = delete;

    bool running() const { return port_ > 0 && server_.is_running(); }
    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::atomic<bool> stop_{false};
};

// One game and one console go through all the cases in turn, so each reply also meets whatever the
// one before it left behind. For instance, the case over the size cap must clear the "success"
// read just before it.
TEST(ScoreboardHostile, NoReplyCrashesOrStallsTheConsole) {
    HostileService service;
    ASSERT_TRUE(service.running());
    using M = HostileService::Mode;
    struct Case {
        const char* name;
        M mode;
        std::string shown;  // "null" for a failed request
        std::string status_read;
    };
    const Case cases[] = {
        {"nested 100,000 deep", M::deep, HostileService::deep_reply(), ""},
        {"just under the size cap", M::huge, HostileService::huge_reply(), "\"success\""},
        {"over the size cap", M::too_big, "null", ""},
        {"a byte at a time", M::slow, HostileService::slow_reply(), "\"slow\""},
        {"garbage", M::garbage, std::string("\x1b[2J\x00\xff\xfe{\"status\":", 16), ""},
        {"cut short", M::truncated, "null", ""},
        {"a redirect loop", M::redirect_loop, "null", ""},
    };
    NetworkedGame net(service.base_url());
    net.game.g.hiscore = 0;
    net.go(kConsoleScreen);
    auto* console = dynamic_cast<game::ScoreboardConsole*>(net.world->first("scoreboard_console"));
    ASSERT_NE(console, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.mode = c.mode;
        // The list of shown dialogs grows over the cases, so a new reply is recognised by the
        // growth and read from the back.
        const std::size_t shown_before = net.dialogs.waited.size();
        const std::int64_t frame_before = net.world->frame();
        net.press_key(Key::space);
        ASSERT_TRUE(net.run_until([&] { return net.dialogs.waited.size() > shown_before; }));
        EXPECT_GT(net.world->frame(), frame_before);
        EXPECT_EQ(net.dialogs.waited.back().size(), c.shown.size());
        EXPECT_EQ(net.dialogs.waited.back(), c.shown);
        EXPECT_EQ(console->last_status(), c.status_read);
        // With nothing left in flight, no request of this case can run into the mode set for the
        // next one.
        EXPECT_EQ(net.http.in_flight(), 0u);
    }
    // A service that is not there at all.
    NetworkedGame refused("http://127.0.0.1:1");
    refused.go(kConsoleScreen);
    refused.press_key(Key::space);
    ASSERT_TRUE(refused.run_until([&] { return refused.dialogs.waited.size() == 1; }));
    EXPECT_EQ(refused.dialogs.waited[0], "null");
}

}  // namespace
}  // namespace vimbo::test
