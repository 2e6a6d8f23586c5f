// The HTTP client against a real server on the loopback interface.
//
// The server is cpp-httplib, which the system ships as a compiled library:
// the tests that need it run when the suite is linked with it (pkg-config
// cpp-httplib) and VIMBO_HAVE_HTTPLIB is defined.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/http_curl.hpp"

#ifdef VIMBO_HAVE_HTTPLIB
#include <httplib.h>
#endif

namespace vimbo {
namespace {

// How long a test is willing to wait for a reply before calling it lost:
// a bound on a loop, not a measured speed.
constexpr int kPollRounds = 500;
// With 500 rounds this makes about five seconds of sleep before a reply counts as lost.
constexpr auto kPollPause = std::chrono::milliseconds(10);

#ifdef VIMBO_HAVE_HTTPLIB
// One request as the server received it. The handler fills it on a server thread, and tests
// compare it with what they asked the client to send.
struct Seen {
    std::string method, target, body, content_length;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // All routes are registered before the listening thread starts, so no request can meet a
        // half-built table.
        server.Post(
            "/handle_score.php", [this](const httplib::Request& req, httplib::Response& res) {
                {
                    // Handlers run on the server's own threads while the test thread reads `seen`,
                    // so both sides take this mutex.
                    std::lock_guard<std::mutex> lock(mutex);
                    seen.push_back(
                        {req.method, req.target, req.body, req.get_header_value("Content-Length")});
                }
                res.set_content(R"({"status":"ok"})", "application/json");
            });
        server.Post("/error", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("the server broke", "text/plain");
        });
        server.Post("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // The target is the route that records into `seen`, so a client that followed the redirect
        // would leave an entry there.
        server.Post("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/handle_score.php?moved=1", 301);
        });
        // Twice the cap, sent with a Content-Length, so the client can tell from the header alone
        // that it is too large.
        server.Post("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 * kHttpMaxBody, 'x'), "text/plain");
        });
        server.Post("/huge_chunked", [](const httplib::Request&, httplib::Response& res) {
            // No Content-Length: only counting the bytes as they come stops it.
            res.set_chunked_content_provider("text/plain",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // offset counts the bytes sent so far. The stream
                                                 // ends by itself past twice the cap, so even a
                                                 // client that failed to stop would not read forever.
                                                 if (offset >= 2 * kHttpMaxBody) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string block(64 * 1024, 'y');
                                                 return sink.write(block.data(), block.size());
                                             });
        });
        // Holds its server thread until TearDown sets `release`. Without that flag the handler
        // would never return and the join in TearDown would hang.
        server.Post("/silent", [this](const httplib::Request&, httplib::Response& res) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
        // Binding here and not in the thread makes the port known before any test builds a url;
        // the system picks a free one, so parallel runs do not collide.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < kPollRounds && !server.is_running(); ++i) {
            std::this_thread::sleep_for(kPollPause);
        }
        ASSERT_TRUE(server.is_running());
    }
    void TearDown() override {
        // The order matters: first the /silent handlers are let go, then the server is told to
        // stop, and only then can the thread be joined.
        release = true;
        server.stop();
        // TearDown also runs when SetUp stopped at an assertion, possibly before the thread was
        // started, and joining a thread that never ran would throw.
        if (thread.joinable()) thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Polls until the reply to `id` comes, within a bound.
    static std::optional<HttpReply> wait_for(CurlHttp& http, int id) {
        // Replies to other ids met on the way are dropped, so this suits tests that wait for one
        // request at a time.
        for (int i = 0; i < kPollRounds; ++i) {
            for (auto& r : http.poll()) {
                if (r.id == id) return r;
            }
            std::this_thread::sleep_for(kPollPause);
        }
        return std::nullopt;
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> release{false};
    std::mutex mutex;
    std::vector<Seen> seen;
    std::ostringstream err;
};

TEST_F(HttpTest, APostArrivesAsSentAndItsReplyComesBackThroughPoll) {
    const std::string query =
        "/handle_score.php?tagid=0123456789abcdef0123456789a&player=ABCDE1"
        "&score=15&hash=3f786850e387550fdab836ed7e6dc881de23001b";
    CurlHttp http(err);
    const int id = http.post(url(query));
    EXPECT_EQ(id, 1);
    const auto reply = wait_for(http, id);
    ASSERT_TRUE(reply.has_value());
    // status and http_code are separate: 0 means the request as a whole succeeded, while 200 is
    // what the server said.
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->http_code, 200);
    EXPECT_EQ(reply->body, R"({"status":"ok"})");
    EXPECT_EQ(http.in_flight(), 0U);
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_EQ(seen.size(), 1U);
        EXPECT_EQ(seen[0].method, "POST");
        EXPECT_EQ(seen[0].target, query);
        EXPECT_EQ(seen[0].body, "");
        // The POST has no body, and the client must say so with an explicit length of 0 instead of
        // leaving the header out.
        EXPECT_EQ(seen[0].content_length, "0");
    }
    EXPECT_EQ(http.post(url("/handle_score.php?tagid=1&getscore=10")), 2);
    EXPECT_TRUE(wait_for(http, 2).has_value());
    EXPECT_EQ(err.str(), "");
}

TEST_F(HttpTest, RepliesOtherThanSuccessGiveAFailureWithoutBody) {
    struct Case {
        const char* path;
        int code;
    };
    for (const Case& c : {Case{"/error", 500}, Case{"/missing", 404}, Case{"/moved", 301}}) {
        SCOPED_TRACE(c.path);
        err.str("");
        CurlHttp http(err);
        // "secret" is a marker in the query. The line on stderr must name the host but not contain
        // the marker.
        const auto reply = wait_for(http, http.post(url(std::string(c.path) + "?hash=secret")));
        ASSERT_TRUE(reply.has_value());
        // The server did answer here, yet any code other than success has to show up as a failed
        // status too, with the page's text withheld.
        EXPECT_NE(reply->status, 0);
        EXPECT_EQ(reply->http_code, c.code);
        EXPECT_EQ(reply->body, "");
        EXPECT_NE(err.str().find("127.0.0.1"), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("secret"), std::string::npos) << "the query is never logged";
    }
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(seen.empty()) << "a redirect is not followed";
}

TEST_F(HttpTest, AReplyLargerThanTheCapIsRefused) {
    // The first path announces its size, the second does not, so the two exercise the early check
    // and the running count of bytes.
    for (const char* path : {"/huge", "/huge_chunked"}) {
        SCOPED_TRACE(path);
        err.str("");
        CurlHttp http(err);
        const auto reply = wait_for(http, http.post(url(path)));
        ASSERT_TRUE(reply.has_value());
        EXPECT_NE(reply->status, 0);
        EXPECT_EQ(reply->body, "");
        EXPECT_NE(err.str().find("failed"), std::string::npos) << err.str();
        EXPECT_EQ(http.in_flight(), 0U);
    }
}

TEST_F(HttpTest, AServerThatNeverAnswersDoesNotHoldUpPollOrDrain) {
    CurlHttp http(err);
    const int id = http.post(url("/silent"));
    // Twenty rounds of 10 ms keep the request open for at least 0.2 seconds, and each poll() must
    // return with nothing in that time.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(http.poll().empty());
        std::this_thread::sleep_for(kPollPause);
    }
    EXPECT_EQ(http.in_flight(), 1U);
    EXPECT_TRUE(http.drain(200).empty());
    EXPECT_EQ(http.in_flight(), 1U) << "still waiting for " << id;
}  // the client is destroyed with the request still in flight

TEST_F(HttpTest, RequestsStillInFlightAtExitAreNamedInOneLine) {
    {
        // The inner scope ends the client while both requests wait: the line is written by its
        // destructor, so err is empty before the brace and filled after it.
        CurlHttp http(err);
        http.post(url("/silent"));
        http.post(url("/silent?again=1"));
        for (int i = 0; i < 5; ++i) http.poll();
        ASSERT_EQ(http.in_flight(), 2U);
        EXPECT_EQ(err.str(), "");
    }
    EXPECT_EQ(err.str(),
              "vimbo: 2 HTTP requests were still in flight at exit: 1 to host \"127.0.0.1\", 2 to "
              "host \"127.0.0.1\"\n");
}

TEST_F(HttpTest, DrainCollectsWhatFinishesMeanwhile) {
    CurlHttp http(err);
    const int a = http.post(url("/handle_score.php?a=1"));
    const int b = http.post(url("/error"));
    std::vector<int> ids;
    // One drain() may bring one reply, both or none, so the rounds add up the ids. The replies can
    // finish in either order, which is why they are sorted before the comparison.
    for (int i = 0; i < 100 && ids.size() < 2; ++i) {
        for (const auto& r : http.drain(100)) ids.push_back(r.id);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{a, b}));
    EXPECT_EQ(http.in_flight(), 0U);
}

#else
// Takes the place of the server cases, so a run without them reports a skipped test instead of
// silently having fewer.
TEST(Http, ServerCasesNeedCppHttplib) {
    GTEST_SKIP() << "this suite is not linked with cpp-httplib, so the cases against a "
                    "loopback server are left out";
}
#endif

TEST(Http, ARefusedConnectionGivesAFailure) {
    // A port that is bound but not listening refuses every connection.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
    // sin_port was left 0, so bind() chose a free port, and this reads back which one. The socket
    // stays open until the reply is in, so no other program can start listening there meanwhile.
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const int port = ntohs(addr.sin_port);

    std::ostringstream err;
    CurlHttp http(err);
    const int id =
        http.post("http://127.0.0.1:" + std::to_string(port) + "/handle_score.php?hash=x");
    std::optional<HttpReply> reply;
    for (int i = 0; i < kPollRounds && !reply; ++i) {
        for (auto& r : http.drain(10)) reply = r;
    }
    ::close(fd);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->id, id);
    EXPECT_NE(reply->status, 0);
    // No HTTP answer was ever received, so there is no code to give; the failure shows in status
    // alone.
    EXPECT_EQ(reply->http_code, 0);
    EXPECT_EQ(reply->body, "");
}

TEST(Http, OnlyHttpAndHttpsAreSpoken) {
    std::ostringstream err;
    CurlHttp http(err);
    // post() still gives each of these an id, and the refusal comes back as a reply like any
    // other, so a caller needs only one way to learn of failures.
    const int a = http.post("file:///etc/passwd");
    const int b = http.post("ftp://127.0.0.1/x");
    const int c = http.post("not a url at all");
    std::vector<HttpReply> got;
    for (int i = 0; i < kPollRounds && got.size() < 3; ++i) {
        for (auto& r : http.drain(10)) got.push_back(r);
    }
    ASSERT_EQ(got.size(), 3U);
    for (const auto& r : got) {
        SCOPED_TRACE(r.id);
        EXPECT_TRUE(r.id == a || r.id == b || r.id == c);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.body, "");
    }
    EXPECT_EQ(err.str().find("passwd"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace vimbo
