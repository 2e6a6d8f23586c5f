// Clients that try to stop the service: slow ones that hold connections
// open, floods of headers, requests past every limit; and a store that fails
// for a while, which the log tells once, not once a request.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/scores_world.hpp"
#include "program.hpp"
#include "raw_client.hpp"
#include "running_service.hpp"
#include "server/front.hpp"

namespace vimbo::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A player's request is answered within this, whatever else goes on.
constexpr milliseconds kAnswerWithin{3000};
constexpr const char* kSlowAddress = "127.0.0.1";
constexpr const char* kPlayerAddress = "127.0.0.2";
constexpr const char* kProxyAddress = "127.0.0.3";

std::string page_request(const std::string& path, const std::string& headers = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// `count` connections from one address that each send the start of a
// request and then one more header byte every `drip`, for `seconds`; a
// connection the service closes is opened again. `ready` is set once the
// first round is out.
void hold_slowly(int port, int count, int seconds, milliseconds drip, std::atomic<bool>& ready) {
    const std::string start = "POST /handle_score.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    std::vector<int> fds(static_cast<std::size_t>(count), -1);
    std::vector<bool> started(fds.size(), false);
    const auto t0 = Clock::now();
    auto until = Clock::time_point::max();
    while (Clock::now() < until) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i] < 0) fds[i] = connect_from(kSlowAddress, port), started[i] = false;
            if (fds[i] < 0) continue;
            const std::string& bytes = started[i] ? std::string("a") : start;
            if (::send(fds[i], bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0) {
                started[i] = true;
            } else if (errno != EAGAIN) {
                ::close(fds[i]);
                fds[i] = -1;
            }
        }
        if (!ready) {
            std::cout << "the slow connections were opened in "
                      << std::chrono::duration<double>(Clock::now() - t0).count() << " s\n";
            until = Clock::now() + std::chrono::seconds(seconds);
        }
        ready = true;
        std::this_thread::sleep_for(drip);
    }
    for (const int fd : fds) {
        if (fd >= 0) ::close(fd);
    }
}

// What players saw while the slow clients held on.
struct Played {
    int asked = 0;
    int answered = 0;  // 200 within kAnswerWithin
    double slowest_ms = 0;
};

Played play_meanwhile(int port, const std::string& path, const std::atomic<bool>& done) {
    Played p;
    while (!done) {
        const auto t0 = Clock::now();
        const std::string reply = exchange(kPlayerAddress, port, page_request(path), kAnswerWithin);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        ++p.asked;
        if (http_status(reply) == 200 && ms <= static_cast<double>(kAnswerWithin.count())) {
            ++p.answered;
        }
        p.slowest_ms = std::max(p.slowest_ms, ms);
        std::this_thread::sleep_for(milliseconds(100));
    }
    return p;
}

// ./run scoreboard-load holds them on for 20 s; the tests for a few.
int slow_seconds() {
    const char* s = std::getenv("VIMBO_SLOW_CLIENT_SECONDS");
    const int n = s != nullptr ? std::atoi(s) : 0;
    return n > 0 ? std::min(n, 120) : 5;
}

TEST(HostileClients, SlowClientsFromOneAddressNeverKeepPlayersWaiting) {
    const TempFolder f;
    ServingProgram program(f);
    ASSERT_TRUE(program.up()) << program.errors();
    std::atomic<bool> ready{false};
    std::atomic<bool> done{false};
    constexpr int kSlow = 300;
    std::thread slow([&] {
        hold_slowly(program.port(), kSlow, slow_seconds(), milliseconds(1000), ready);
        ready = true;
        done = true;
    });
    while (!ready) std::this_thread::sleep_for(milliseconds(10));
    const Played p = play_meanwhile(program.port(), program.config().boards[0].page, done);
    slow.join();
    std::cout << kSlow << " slow connections for " << slow_seconds() << " s: " << p.answered
              << " of " << p.asked << " players' requests answered, the slowest in " << p.slowest_ms
              << " ms\n";
    EXPECT_GT(p.asked, 0);
    EXPECT_EQ(p.answered, p.asked) << "slowest " << p.slowest_ms << " ms";
    EXPECT_EQ(program.stop(), 0);
    EXPECT_NE(program.errors().find("over the 128 one address may hold"), std::string::npos)
        << program.errors();
}

// The largest amount of memory the process has held so far, in KiB.
long peak_kib(pid_t pid) {
    const std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
    const auto at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

// Sends a request with `headers` header lines as fast as the service takes
// them; the service's reply as it came meanwhile.
std::string flood_of_headers(int port, int headers) {
    const int fd = connect_from(kSlowAddress, port);
    if (fd < 0) return "";
    std::thread sender([fd, headers] {
        std::string chunk = "GET /Vimbo HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (int i = 0; i < headers; ++i) {
            chunk += "X-Flood: " + std::to_string(i) + "\r\n";
            if (chunk.size() > 60000 && !send_text(fd, chunk)) return;
            if (chunk.size() > 60000) chunk.clear();
        }
        send_text(fd, chunk + "\r\n");
    });
    std::string reply = read_reply(fd, milliseconds(10000));
    ::shutdown(fd, SHUT_RDWR);
    sender.join();
    ::close(fd);
    return reply;
}

TEST(HostileClients, FloodsOfHeadersAreRefusedEarlyAndCostLittleMemory) {
    const TempFolder f;
    ServingProgram program(f);
    ASSERT_TRUE(program.up()) << program.errors();
    const long before = peak_kib(program.pid());
    constexpr int kFloods = 8;
    constexpr int kHeaders = 250000;  // some 4 MB each
    std::vector<std::string> replies(kFloods);
    std::vector<std::thread> floods;
    for (int i = 0; i < kFloods; ++i) {
        floods.emplace_back([&, i] {
            replies[static_cast<std::size_t>(i)] = flood_of_headers(program.port(), kHeaders);
        });
    }
    for (auto& t : floods) t.join();
    for (const std::string& r : replies) EXPECT_EQ(http_status(r), 431) << r.substr(0, 200);
    const long grown = peak_kib(program.pid()) - before;
    std::cout << kFloods << " floods of " << kHeaders << " headers: the service's peak memory grew "
              << grown << " KiB\n";
    EXPECT_LT(grown, 16 * 1024);
    const std::string after =
        exchange(kPlayerAddress, program.port(), page_request("/Vimbo"), kAnswerWithin);
    EXPECT_EQ(http_status(after), 200);
}

// Header lines of `bytes` each, `count` of them.
std::string headers_of(int count, std::size_t bytes = 12) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::string line = "X-H" + std::to_string(i) + ": ";
        line.resize(bytes - 2, 'v');
        out += line + "\r\n";
    }
    return out;
}

TEST(HostileClients, RequestsPastTheLimitsAreRefusedWithTheirStatus) {
    RunningService service;
    ASSERT_TRUE(service.running());
    const std::string post = "POST /handle_score.php?tagid=" + std::string(kTagId) +
                             "&getscore=5 HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // A replay may be larger: this one reaches its route, which finds no header in it.
    const std::string replay =
        "POST /replay?tagid=" + std::string(kTagId) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::size_t two_mib = std::size_t{2} * 1024 * 1024;
    const struct {
        const char* what;
        std::string request;
        int status;
    } kCases[] = {
        {"100 headers", page_request("/Vimbo", headers_of(99)), 200},
        {"101 headers", page_request("/Vimbo", headers_of(100)), 431},
        {"16 KB of head", page_request("/Vimbo", headers_of(15, 1000)), 200},
        {"17 KB of head", page_request("/Vimbo", headers_of(17, 1000)), 431},
        {"a body of 1,024 bytes", post + "Content-Length: 1024\r\n\r\n" + std::string(1024, 'a'),
         200},
        {"a body past 1,024 bytes", post + "Content-Length: 1025\r\n\r\n", 413},
        {"a replay of 64 KB", replay + "Content-Length: 65536\r\n\r\n" + std::string(65536, 'a'),
         400},
        {"a replay past 2 MB",
         replay + "Content-Length: " + std::to_string(two_mib + 1) + "\r\n\r\n", 413},
        {"a body without a length", post + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 411},
        {"two lengths", post + "Content-Length: 0\r\nContent-Length: 0\r\n\r\n", 400},
        {"a length that is no number", post + "Content-Length: 1e3\r\n\r\n", 400},
    };
    for (const auto& c : kCases) {
        const std::string reply =
            exchange(kPlayerAddress, service.port(), c.request, kAnswerWithin);
        EXPECT_EQ(http_status(reply), c.status) << c.what << "\n" << reply.substr(0, 300);
        if (c.status != 200) {
            EXPECT_NE(reply.find("\"status\":"), std::string::npos) << c.what;
        }
    }
    // Two requests sent at once on one connection, which the client then
    // shuts, get their two replies before it closes.
    const int fd = connect_from(kPlayerAddress, service.port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(send_text(fd, page_request("/Vimbo") + page_request("/Example-Scoreboard-Secure")));
    ::shutdown(fd, SHUT_WR);
    const std::string both = read_until_closed(fd, kAnswerWithin);
    ::close(fd);
    const auto second = both.find("HTTP/1.1 200", 1);
    ASSERT_NE(second, std::string::npos) << both.substr(0, 300);
    EXPECT_EQ(http_status(both), 200);
    EXPECT_NE(both.substr(0, second).find("<title>Vimbo"), std::string::npos);
    EXPECT_NE(both.find("Example Scoreboard Secure", second), std::string::npos);
}

// Small limits, to show each one at work.
server::FrontLimits small_limits() {
    server::FrontLimits l;
    l.request_time = milliseconds(1000);
    l.per_address = 4;
    l.total = 8;
    return l;
}

// Replays may be larger than other requests; the front reads only so many
// of them at once, by the lengths they announce.
TEST(HostileClients, TheLargerBodiesReadAtOnceAreBounded) {
    server::FrontLimits limits;
    limits.larger_bodies_at_once = 100 * 1024;
    RunningService service(test_config(), nullptr, limits);
    ASSERT_TRUE(service.running());
    const std::size_t length = 60 * 1024;
    const std::string head =
        "POST /replay?tagid=" + std::string(kTagId) +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    // One sends its head and holds back its body: a second does not fit beside it.
    const int holding = connect_from(kPlayerAddress, service.port());
    ASSERT_GE(holding, 0);
    ASSERT_TRUE(send_text(holding, head));
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(http_status(exchange(kPlayerAddress, service.port(), head, kAnswerWithin)), 503);
    // Once the first has come whole, there is room again (each is no replay: 400).
    ASSERT_TRUE(send_text(holding, std::string(length, 'a')));
    EXPECT_EQ(http_status(read_reply(holding, kAnswerWithin)), 400);
    ::close(holding);
    const std::string whole = head + std::string(length, 'a');
    EXPECT_EQ(http_status(exchange(kPlayerAddress, service.port(), whole, kAnswerWithin)), 400);
}

TEST(HostileClients, ConnectionsAreCappedPerAddressAndInAll) {
    server::Config config = test_config();
    config.trusted_proxies = {kProxyAddress};
    RunningService service(config, nullptr, small_limits());
    ASSERT_TRUE(service.running());
    const int port = service.port();
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) held.push_back(connect_from(kSlowAddress, port));
    // The fifth from one address is turned away at once.
    EXPECT_EQ(http_status(exchange(kSlowAddress, port, page_request("/Vimbo"), kAnswerWithin)),
              429);
    // A trusted proxy carries many clients: only the total bounds it.
    for (int i = 0; i < 4; ++i) held.push_back(connect_from(kProxyAddress, port));
    EXPECT_EQ(http_status(exchange(kProxyAddress, port, page_request("/Vimbo"), kAnswerWithin)),
              200);
    // All eight places are held: the one that waited longest makes room.
    EXPECT_EQ(http_status(exchange(kPlayerAddress, port, page_request("/Vimbo"), kAnswerWithin)),
              200);
    char byte = 0;
    EXPECT_EQ(::recv(held.front(), &byte, 1, 0), 0) << "the oldest idle connection is closed";
    for (const int fd : held) ::close(fd);
}

TEST(HostileClients, ARequestMustArriveWholeInTimeHoweverItTrickles) {
    RunningService service(test_config(), nullptr, small_limits());
    ASSERT_TRUE(service.running());
    const int fd = connect_from(kSlowAddress, service.port());
    ASSERT_GE(fd, 0);
    const std::string request = page_request("/Vimbo", headers_of(10));
    const auto t0 = Clock::now();
    std::string reply;
    // A byte every 50 ms would take some 8 s in all; each gap is short.
    for (const char c : request) {
        if (!send_text(fd, std::string(1, c))) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
            reply = read_reply(fd, kAnswerWithin);
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    ::close(fd);
    EXPECT_EQ(http_status(reply), 408) << reply;
    EXPECT_LT(seconds, 3.0);
}

// A store that fails while `failing` is set, as a full disk does.
class FlakyStore final : public server::ScoreStore {
public:
    std::atomic<bool> failing{true};
    server::Kept submit(const std::string&, const std::string&, std::int64_t score) override {
        check();
        return {true, score};
    }
    std::vector<server::ScoreRow> top(const std::string&, int) override {
        check();
        return {};
    }
    std::optional<std::int64_t> best(const std::string&, const std::string&) override {
        check();
        return std::nullopt;
    }
    std::int64_t count(const std::string&) override { return 0; }
    std::optional<std::int64_t> add_replay(const server::ReplayRecord&) override {
        check();
        return std::nullopt;
    }
    std::optional<server::ReplayRecord> replay(std::int64_t) override {
        check();
        return std::nullopt;
    }
    std::vector<server::VerifiedRow> verified(const std::string&, int, bool) override {
        check();
        return {};
    }
    bool spend_ticket(const std::string&) override {
        check();
        return false;
    }
    void count_refusal(const std::string&) override { check(); }
    std::int64_t refusals(const std::string&) override { return 0; }

private:
    void check() const {
        if (failing) throw server::StoreError("SQLite: database or disk is full");
    }
};

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ServiceStoreFailure, TheLogSaysOnceWhenTheStoreFailsAndOnceWhenItWorksAgain) {
    FlakyStore store;
    RunningService service(test_config(), &store);
    ASSERT_TRUE(service.running());
    auto cli = service.client();
    constexpr int kFailed = 40;
    for (int i = 0; i < kFailed; ++i) EXPECT_EQ(cli.Get("/Vimbo")->status, 503);
    store.failing = false;
    EXPECT_EQ(cli.Get("/Vimbo")->status, 200);
    store.failing = true;
    EXPECT_EQ(cli.Get("/Vimbo")->status, 503);
    const std::string log = service.log_after_stop();
    EXPECT_EQ(occurrences(log, "the store failed: SQLite: database or disk is full"), 2u) << log;
    EXPECT_EQ(occurrences(log, "the store works again, after 40 failed requests"), 1u) << log;
}

}  // namespace
}  // namespace vimbo::test
