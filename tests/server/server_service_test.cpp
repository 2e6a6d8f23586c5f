// The service's answers over HTTP: every refusal has its JSON status and
// stores nothing, the best score is kept, and the rate limit, the cross-origin
// headers, the pages and the request log do what they should.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/fakes.hpp"
#include "game/scores/requests.hpp"
#include "running_service.hpp"
#include "server/page.hpp"
#include "server/submission.hpp"

namespace vimbo::test {
namespace {

using nlohmann::json;
using server::Status;

// The game's digest as a host without a crypto library computes it.
const Sha1Digest kSha1;

// The path and query of a request the game builds.
std::string target(const std::string& url) {
    // A URL without the path makes find return npos, and substr then throws, so a changed URL
    // fails the test instead of posting to a wrong path.
    return url.substr(url.find("/handle_score.php"));
}

std::string submission(const std::string& tag, const std::string& key, const std::string& name,
                       const std::string& score) {
    // The game's own request code builds the URL and the digest, so these tests also check that
    // game and service agree on the format. Tag and key are separate parameters, which lets a case
    // sign for one board with another board's key. The base address is empty because the test
    // client already knows the host.
    return target(game::scores::submission_url(
        "", tag, name, score, game::scores::submission_digest(kSha1, key, name, score)));
}

struct Answer {
    // Stays 0 when no response arrived, which no HTTP status equals.
    int code = 0;
    json body;
    httplib::Headers headers;
};

Answer post(RunningService& s, const std::string& path, const httplib::Headers& headers = {}) {
    auto cli = s.client();
    // The body is empty: the fields travel in the query of the path.
    const auto res = cli.Post(path.c_str(), headers, "", "application/x-www-form-urlencoded");
    if (!res) return {};
    // The last argument turns parse exceptions off. A page or an empty body gives a discarded
    // value, which status_of then reports as -1.
    return {res->status, json::parse(res->body, nullptr, false), res->headers};
}

int status_of(const Answer& a) {
    // The checks run from left to right, so a body that is not an object, or has no status, yields
    // -1 without being indexed.
    return a.body.is_object() && a.body.contains("status") ? a.body["status"].get<int>() : -1;
}

class Service : public ::testing::Test {
protected:
    RunningService service;
    // A fatal failure here keeps the test body from running, so no test talks to a service that
    // did not start.
    void SetUp() override { ASSERT_TRUE(service.running()); }
    std::int64_t stored() {
        // Adds up both boards, so a submission filed under the wrong one is noticed too.
        return service.store().count("vimbo") + service.store().count("example");
    }
};

TEST_F(Service, AcceptsASubmissionAndKeepsTheBest) {
    Answer a = post(service, submission(kTagId, kHashKey, "ABCDE1", "15"));
    EXPECT_EQ(a.code, 200);
    EXPECT_EQ(status_of(a), 0);
    EXPECT_EQ(a.body["best"], 15);
    EXPECT_EQ(a.body["new_best"], true);

    // A lower score is still a valid submission and gets status 0. The answer carries the stored
    // best, 15, not the 9 just sent.
    a = post(service, submission(kTagId, kHashKey, "ABCDE1", "9"));
    EXPECT_EQ(status_of(a), 0);
    EXPECT_EQ(a.body["best"], 15);
    EXPECT_EQ(a.body["new_best"], false);
    EXPECT_EQ(service.store().best("vimbo", "ABCDE1"), 15);

    // The digest may come in upper case too.
    std::string upper = submission(kTagId, kHashKey, "ABCDE1", "20");
    // The 5 is the length of "hash=". The loop runs to the end of the string, which is right only
    // while the hash is the last parameter; a parameter after it would be turned to upper case as
    // well. The cast to unsigned char is needed because toupper is undefined for negative values.
    for (auto i = upper.find("hash=") + 5; i < upper.size(); ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    EXPECT_EQ(status_of(post(service, upper)), 0);
    EXPECT_EQ(service.store().best("vimbo", "ABCDE1"), 20);
}

TEST_F(Service, RefusesWhatIsNotAValidSubmissionAndStoresNothing) {
    // Valid for "ABCDE1" with 15, so the cases that use it are refused for their form and not for
    // their digest.
    const std::string good_digest =
        game::scores::submission_digest(kSha1, kHashKey, "ABCDE1", "15");
    struct Case {
        const char* what;
        std::string path;
        int code;
        Status status;
    };
    // The bad names and scores are signed with the board's right key, so the digest cannot be the
    // reason for refusing them. The order of the checks shows in the codes: the 5000-letter name
    // gets 413 and not the 400 of a bad name, so size is judged before form. In the repeated key
    // the first player matches the digest; the request is refused instead of one of the two names
    // being picked.
    const std::vector<Case> cases = {
        {"a wrong digest", submission(kTagId, "0123456789abcdef0123456789a", "ABCDE1", "15"), 403,
         Status::bad_digest},
        {"the other board's key", submission(kTagId, kTestHashKey, "ABCDE1", "15"), 403,
         Status::bad_digest},
        {"an unknown tag", submission("aaaaaaaaaaaaaaaaaaaaaaaaaaa", kHashKey, "ABCDE1", "15"), 404,
         Status::unknown_board},
        {"HTML in the name", submission(kTagId, kHashKey, "<b>ABCDE</b>", "15"), 400,
         Status::bad_name},
        {"SQL in the name", submission(kTagId, kHashKey, "X');DROP TABLE scores;--", "15"), 400,
         Status::bad_name},
        {"lower case", submission(kTagId, kHashKey, "abcde1", "15"), 400, Status::bad_name},
        {"a short name", submission(kTagId, kHashKey, "ABCD", "15"), 400, Status::bad_name},
        {"a 13-letter name", submission(kTagId, kHashKey, "ABCDEFGHIJKLM", "15"), 400,
         Status::bad_name},
        {"non-UTF-8 bytes",
         submission(kTagId, kHashKey,
                    "\xFF\xFE"
                    "ABCDE",
                    "15"),
         400, Status::bad_name},
        {"a very long name", submission(kTagId, kHashKey, std::string(5000, 'A'), "15"), 413,
         Status::too_large},
        {"a negative score", submission(kTagId, kHashKey, "ABCDE1", "-5"), 400, Status::bad_score},
        {"a fraction", submission(kTagId, kHashKey, "ABCDE1", "1.5"), 400, Status::bad_score},
        {"a zero score", submission(kTagId, kHashKey, "ABCDE1", "0"), 400, Status::bad_score},
        {"a leading zero", submission(kTagId, kHashKey, "ABCDE1", "015"), 400, Status::bad_score},
        {"a huge score", submission(kTagId, kHashKey, "ABCDE1", "1000000000"), 400,
         Status::bad_score},
        {"no hash", "/handle_score.php?tagid=" + std::string(kTagId) + "&player=ABCDE1&score=15",
         400, Status::bad_request},
        {"a repeated key",
         "/handle_score.php?tagid=" + std::string(kTagId) +
             "&player=ABCDE1&player=ZZZZZ9&score=15&hash=" + good_digest,
         400, Status::bad_request},
        {"no tag", "/handle_score.php?player=ABCDE1&score=15&hash=" + good_digest, 400,
         Status::bad_request},
    };
    for (const Case& c : cases) {
        const Answer a = post(service, c.path);
        EXPECT_EQ(a.code, c.code) << c.what;
        EXPECT_EQ(status_of(a), static_cast<int>(c.status)) << c.what;
        EXPECT_TRUE(a.body.contains("error")) << c.what;
    }
    // Checked once after the loop: a single case that slipped through to either board would make
    // this more than 0.
    EXPECT_EQ(stored(), 0);
}

TEST_F(Service, RefusesAnOversizedBody) {
    auto cli = service.client();
    // The query is a complete, correctly signed submission, so the body, one byte over the limit,
    // is the sole reason to refuse.
    const auto res = cli.Post(submission(kTagId, kHashKey, "ABCDE1", "15").c_str(),
                              std::string(server::kMaxBody + 1, 'x'), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_EQ(json::parse(res->body, nullptr, false).value("status", -1),
              static_cast<int>(Status::too_large));
    EXPECT_EQ(stored(), 0);
}

TEST_F(Service, ListsABoardsBestScoresFirst) {
    // The scores go in as 5, 50, 20 under names in alphabetical order, so neither the order of
    // arrival nor the order of names gives the expected 50, 20, 5.
    for (const auto& [name, score] : std::vector<std::pair<std::string, std::string>>{
             {"AAAAA1", "5"}, {"BBBBB2", "50"}, {"CCCCC3", "20"}}) {
        ASSERT_EQ(status_of(post(service, submission(kTagId, kHashKey, name, score))), 0);
    }
    Answer a = post(service, target(game::scores::score_list_url("", kTagId)));
    EXPECT_EQ(a.code, 200);
    EXPECT_EQ(status_of(a), 0);
    ASSERT_EQ(a.body["scores"].size(), 3u);
    EXPECT_EQ(a.body["scores"][0], (json{{"player", "BBBBB2"}, {"score", 50}}));
    EXPECT_EQ(a.body["scores"][2]["player"], "AAAAA1");

    // The value of getscore caps the list: three scores are stored and two come back. A value that
    // is not a number, as "lots" below, is a 400 and not a default length.
    a = post(service, "/handle_score.php?tagid=" + std::string(kTagId) + "&getscore=2");
    EXPECT_EQ(a.body["scores"].size(), 2u);
    // This board has no scores yet, and that is a success, unlike the unknown tag further down.
    EXPECT_EQ(status_of(post(service, target(game::scores::score_list_url("", kTestTagId)))), 0);
    EXPECT_EQ(
        post(service, "/handle_score.php?tagid=" + std::string(kTagId) + "&getscore=lots").code,
        400);
    EXPECT_EQ(status_of(post(service,
                             target(game::scores::score_list_url("", "bbbbbbbbbbbbbbbbbbbbbbbb")))),
              static_cast<int>(Status::unknown_board));
}

TEST(ServiceRateLimit, RefusesSubmissionsPastTheBurstButStillLists) {
    server::Config c = test_config();
    // At one a minute a new request is earned after 60 seconds, far longer than the test takes, so
    // the burst of three is all there is.
    c.submissions_per_minute = 1;
    c.submission_burst = 3;
    RunningService service(c);
    ASSERT_TRUE(service.running());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(
            status_of(post(service, submission(kTagId, kHashKey, "ABCDE1", std::to_string(i)))), 0);
    }
    // The submission is valid and would be a new best, so the stored 3 below shows that it was
    // turned away before it reached the store.
    const Answer a = post(service, submission(kTagId, kHashKey, "ABCDE1", "99"));
    EXPECT_EQ(a.code, 429);
    EXPECT_EQ(status_of(a), static_cast<int>(Status::too_many));
    EXPECT_EQ(service.store().best("vimbo", "ABCDE1"), 3);
    // Reading the list is not charged to the limit: it works right after a refused submission from
    // the same address.
    EXPECT_EQ(status_of(post(service, target(game::scores::score_list_url("", kTagId)))), 0);
}

TEST(ServiceRateLimit, BelievesForwardedAddressesOnlyFromTrustedProxies) {
    server::Config c = test_config();
    c.submissions_per_minute = 1;
    c.submission_burst = 1;
    // The test's own client connects from this address, so the service takes its X-Forwarded-For
    // header into account.
    c.trusted_proxies = {"127.0.0.1"};
    RunningService service(c);
    ASSERT_TRUE(service.running());
    const auto from = [](const char* a) { return httplib::Headers{{"X-Forwarded-For", a}}; };
    EXPECT_EQ(status_of(post(service, submission(kTagId, kHashKey, "ABCDE1", "1"),
                             from("198.51.100.7, 203.0.113.1"))),
              0);
    EXPECT_EQ(
        status_of(post(service, submission(kTagId, kHashKey, "ABCDE1", "2"), from("203.0.113.2"))),
        0);
    EXPECT_EQ(status_of(post(service, submission(kTagId, kHashKey, "ABCDE1", "3"),
                             from("198.51.100.9, 203.0.113.1"))),
              static_cast<int>(Status::too_many));
}

TEST_F(Service, AllowsOnlyTheConfiguredPageOrigins) {
    const std::string path = target(game::scores::score_list_url("", kTagId));
    Answer a = post(service, path, {{"Origin", kPageOrigin}});
    EXPECT_EQ(httplib::detail::get_header_value(a.headers, "Access-Control-Allow-Origin", 0, ""),
              std::string(kPageOrigin));
    a = post(service, path, {{"Origin", "https://evil.example"}});
    // The header must be absent: without it a browser does not let the page's script read the
    // answer.
    EXPECT_FALSE(a.headers.count("Access-Control-Allow-Origin"));

    auto cli = service.client();
    // This is the preflight a browser sends before some cross-origin requests. It expects
    // permission in the headers alone, hence 204 without a body.
    const auto pre = cli.Options(
        path.c_str(), {{"Origin", kPageOrigin}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), kPageOrigin);
    EXPECT_NE(pre->get_header_value("Access-Control-Allow-Methods").find("POST"),
              std::string::npos);
}

TEST_F(Service, ServesEachBoardsPageEscapedAndBestFirst) {
    // The rows go straight into the store the service reads from, because the submission rules
    // would refuse the second name.
    service.store().submit("vimbo", "LOWER1", 3);
    service.store().submit("vimbo", "<script>alert(1)</script>", 9);  // behind the checks' back
    service.store().submit("example", "OTHER1", 99);
    auto cli = service.client();
    const auto res = cli.Get("/Vimbo");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_NE(res->get_header_value("Content-Type").find("text/html"), std::string::npos);
    // With this default the browser loads nothing that the policy does not list separately, a
    // second barrier should the escaping ever miss something.
    EXPECT_NE(res->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    const std::string& html = res->body;
    // Searching without the closing bracket also catches a script tag with attributes, so the page
    // cannot have a script of its own either.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    const auto escaped = html.find("&lt;script&gt;alert(1)&lt;/script&gt;");
    const auto lower = html.find("LOWER1");
    ASSERT_NE(escaped, std::string::npos);
    ASSERT_NE(lower, std::string::npos);
    // Both values are offsets in the page, so the smaller one is listed first: 9 comes before 3.
    EXPECT_LT(escaped, lower);
    EXPECT_EQ(html.find("OTHER1"), std::string::npos);

    const auto example = cli.Get("/Example-Scoreboard-Secure");
    ASSERT_TRUE(example);
    EXPECT_NE(example->body.find("OTHER1"), std::string::npos);
    EXPECT_EQ(cli.Get("/Nothing")->status, 404);
    // The path exists but does not answer GET, so this is 405 and not the 404 of an unknown path.
    EXPECT_EQ(cli.Get("/handle_score.php")->status, 405);
}

TEST(ServicePage, EscapesTheBoardsNameAndSaysWhenEmpty) {
    // The name holds the five characters with a meaning in HTML: angle brackets, ampersand, double
    // and single quote. render_page is called directly, without a service, and gets an empty list
    // of scores.
    const server::Board b{"x", "<i>Tom & \"Jerry's\"</i>", kTagId, kHashKey, "/X"};
    const std::string html = server::render_page(b, {});
    EXPECT_EQ(html.find("<i>"), std::string::npos);
    EXPECT_NE(html.find("&lt;i&gt;Tom &amp; &quot;Jerry&#39;s&quot;&lt;/i&gt;"), std::string::npos);
    EXPECT_NE(html.find("class=\"empty\""), std::string::npos);
}

TEST(ServiceLog, NamesTheBoardAndTheOutcomeButNeverAKeyATagOrADigest) {
    RunningService service;
    ASSERT_TRUE(service.running());
    const std::string ok = submission(kTagId, kHashKey, "ABCDE1", "15");
    post(service, ok);
    // Signed with the other board's key. The tag is known even so, which is why the log can name
    // the board next to bad-digest.
    post(service, submission(kTagId, kTestHashKey, "ABCDE1", "16"));
    post(service, target(game::scores::score_list_url("", kTestTagId)));
    const std::string log = service.log_after_stop();
    EXPECT_NE(log.find("POST /handle_score.php 200 new-best board=vimbo"), std::string::npos)
        << log;
    EXPECT_NE(log.find("403 bad-digest board=vimbo"), std::string::npos) << log;
    EXPECT_NE(log.find("200 list board=example"), std::string::npos) << log;
    // The tag and the digest arrive in the query, so writing the full request target to the log
    // would give them away; the expected line above ends the path before the query.
    for (const std::string& secret :
         {std::string(kHashKey), std::string(kTagId), std::string(kTestTagId),
          std::string(kTestHashKey),
          game::scores::submission_digest(kSha1, kHashKey, "ABCDE1", "15")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

// A store whose database is gone.
class BrokenStore final : public server::ScoreStore {
public:
    // The message is the one the failure test later looks for in the log.
    server::Kept submit(const std::string&, const std::string&, std::int64_t) override {
        throw server::StoreError("SQLite: disk I/O error");
    }
    std::vector<server::ScoreRow> top(const std::string&, int) override {
        throw server::StoreError("SQLite: disk I/O error");
    }
    // Returns normally, since the failure test judges by the HTTP answers and the log and does not
    // ask this store for a best.
    std::optional<std::int64_t> best(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::int64_t count(const std::string&) override { return 0; }
    std::optional<std::int64_t> add_replay(const server::ReplayRecord&) override {
        throw server::StoreError("SQLite: disk I/O error");
    }
    std::optional<server::ReplayRecord> replay(std::int64_t) override {
        throw server::StoreError("SQLite: disk I/O error");
    }
    std::vector<server::VerifiedRow> verified(const std::string&, int, bool) override {
        throw server::StoreError("SQLite: disk I/O error");
    }
    bool spend_ticket(const std::string&) override {
        throw server::StoreError("SQLite: disk I/O error");
    }
    void count_refusal(const std::string&) override {
        throw server::StoreError("SQLite: disk I/O error");
    }
    std::int64_t refusals(const std::string&) override { return 0; }
};

// A captured submission's digits moved between its name and its score keep
// the digest: "SPLIT9" with 50 would count as "SPLIT" with 950.
TEST_F(Service, ADigestReplayedWithItsDigitsMovedIsRefused) {
    const std::string captured = submission(kTagId, kHashKey, "SPLIT9", "50");
    // The hash is the last parameter, so the rest of the string is the digest.
    const std::string hash = captured.substr(captured.find("hash=") + 5);
    EXPECT_EQ(post(service, captured).code, 200);
    // The digest is correct for this text too, so comparing digests cannot refuse it. What does is
    // the store's memory that "SPLIT950" was first accepted as "SPLIT9" with 50, which is why the
    // captured submission has to go first.
    const Answer moved = post(service, "/handle_score.php?tagid=" + std::string(kTagId) +
                                           "&player=SPLIT&score=950&hash=" + hash);
    EXPECT_EQ(moved.code, 403);
    EXPECT_EQ(status_of(moved), static_cast<int>(Status::bad_digest));
    EXPECT_EQ(service.store().best("vimbo", "SPLIT"), std::nullopt);
    // Names that end in digits are still taken with any other score.
    EXPECT_EQ(post(service, submission(kTagId, kHashKey, "SPLIT9", "51")).code, 200);
    // A name made of digits alone is no special case: "12345" with 6 gives the text "123456",
    // which is still free.
    EXPECT_EQ(post(service, submission(kTagId, kHashKey, "12345", "6")).code, 200);
    // The sender is told bad-digest, while the log keeps the real reason apart as other-split.
    EXPECT_NE(service.log_after_stop().find("403 other-split board=vimbo"), std::string::npos);
}

TEST(ServiceStoreFailure, AnswersUnavailableAndSaysWhyInTheLog) {
    // Declared before the service, which holds a pointer to it: locals are destroyed in reverse
    // order, so the store outlives the service.
    BrokenStore broken;
    RunningService service(test_config(), &broken);
    ASSERT_TRUE(service.running());
    const Answer a = post(service, submission(kTagId, kHashKey, "ABCDE1", "15"));
    // A failing store is answered as a temporary condition, for submissions and for the board's
    // page alike, and the exception does not bring the service down.
    EXPECT_EQ(a.code, 503);
    EXPECT_EQ(status_of(a), static_cast<int>(Status::unavailable));
    EXPECT_EQ(service.client().Get("/Vimbo")->status, 503);
    EXPECT_NE(service.log_after_stop().find("the store failed: SQLite: disk I/O error"),
              std::string::npos);
}

}  // namespace
}  // namespace vimbo::test
