// The rules a submission must pass, the per-address limit and the service's
// settings file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "server/config.hpp"
#include "server/rate_limiter.hpp"
#include "server/submission.hpp"
#include "temp_folder.hpp"

namespace vimbo::test {
namespace {

using namespace server;

TEST(SubmissionRules, NamesAreWhatTheNameKeyboardCanType) {
    struct Case {
        std::string name;
        bool ok;
    };
    // Both ends of the length range are tried: 5 and 12 characters pass, 4 and 13 do not. The
    // bytes \xFF\xFE stand in a literal of their own because the A, B and C after them are hex
    // digits and would be read into the escape. The name with a zero byte is built with an
    // explicit length of 6; without it the string would end at "ABC" and be refused for its length
    // instead of for the zero byte.
    const Case cases[] = {
        {"ABCDE", true},
        {"ABCDE1", true},
        {"Q1W2E3R4T5Y6", true},
        {"00000", true},
        {"ABCD", false},
        {"ABCDEFGHIJKLM", false},
        {"abcde", false},
        {"ABC DE", false},
        {"ABCDE\n", false},
        {"<b>ABC</b>", false},
        {"AB'CD", false},
        {"JOS\xC3\x89Z", false},
        {"\xFF\xFE"
         "ABC",
         false},
        {std::string("ABC\0DE", 6), false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_player_name(c.name), c.ok) << c.name;
}

TEST(SubmissionRules, ScoresAreWholeNumbersAsTheGameWritesThem) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // Nine digits is the upper limit: 999999999 passes and 1000000000 is the first number refused.
    // The 23-digit text does not fit in 64 bits, so it must come back empty instead of wrapping or
    // throwing. The text has to be the plain form of its number, which is why "015" and " 15" fail
    // although they could be read as 15.
    const Case cases[] = {
        {"1", 1},
        {"15", 15},
        {"999999999", 999999999},
        {"0", std::nullopt},
        {"015", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"1000000000", std::nullopt},
        {" 15", std::nullopt},
        {"", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_score(c.text), c.value) << c.text;
}

TEST(SubmissionRules, TheDigestIsTheSha1OfKeyNameAndScore) {
    const std::string key = "fedcba9876543210fedcba98765";
    // sha1sum of the key followed by "ABCDE115".
    const std::string digest = "31afc2f7e6b7d9e65c12056f604c07be9773bb95";
    // Name "ABCDE1" and score "15" are joined with nothing between them, hence "ABCDE115".
    EXPECT_EQ(sha1_hex(key + "ABCDE115"), digest);
    EXPECT_TRUE(digest_matches(key, "ABCDE1", "15", digest));
    EXPECT_TRUE(digest_matches(key, "ABCDE1", "15", "31AFC2F7E6B7D9E65C12056F604C07BE9773BB95"));
    EXPECT_FALSE(digest_matches(key, "ABCDE1", "16", digest));
    // "ABCDE" with "115" joins to the same text, so the digest is altered in its last digit, from
    // 5 to 0, to make this a mismatch.
    EXPECT_FALSE(digest_matches(key, "ABCDE", "115", digest.substr(0, 39) + "0"));
    // One character short: a matching beginning is not enough.
    EXPECT_FALSE(digest_matches(key, "ABCDE1", "15", digest.substr(0, 39)));
    EXPECT_FALSE(digest_matches(key, "ABCDE1", "15", ""));
}

TEST(RateLimit, ABurstThenASteadyRatePerAddress) {
    RateLimiter limit(60, 3);  // one a second after a burst of three
    // The test passes its own times to allow(), so the outcome does not depend on how fast it
    // runs.
    const auto t0 = RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("10.0.0.1", t0));
    EXPECT_FALSE(limit.allow("10.0.0.1", t0));
    EXPECT_TRUE(limit.allow("10.0.0.2", t0));  // another address has its own bucket
    // The bucket was empty at t0 and gains one request a second. After 900 ms it holds 0.9 and
    // refuses; after 1100 ms it holds 1.1 and allows one, which leaves 0.1; after 1200 ms it holds
    // 0.2 and refuses again. The refusal at 900 ms must not use up what has been refilled.
    EXPECT_FALSE(limit.allow("10.0.0.1", t0 + std::chrono::milliseconds(900)));
    EXPECT_TRUE(limit.allow("10.0.0.1", t0 + std::chrono::milliseconds(1100)));
    EXPECT_FALSE(limit.allow("10.0.0.1", t0 + std::chrono::milliseconds(1200)));
    // A long pause refills to the burst, never beyond.
    const auto later = t0 + std::chrono::hours(1);
    // An hour at one a second would make 3600, yet the fourth request is refused.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("10.0.0.1", later));
    EXPECT_FALSE(limit.allow("10.0.0.1", later));
}

TEST(RateLimit, ZeroPerMinuteIsNoLimit) {
    // With a burst of 1 an active limiter would refuse the second call, so a hundred passes show
    // that a rate of 0 switches it off. No address is remembered either, so nothing piles up in
    // memory.
    RateLimiter limit(0, 1);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(limit.allow("10.0.0.1"));
    EXPECT_EQ(limit.addresses(), 0u);
}

TEST(ServiceSettings, ReadsEveryKeyAndResolvesTheFileNextToTheSettings) {
    const TempFolder f;
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before load_config reads it.
    std::ofstream(f.path("s.ini"))
        << "[server]\naddress=0.0.0.0\nport=9000\nthreads=16\nsqlite_file=data/s.sqlite\n"
           "submissions_per_minute=5\nsubmission_burst=2\ntrusted_proxies=127.0.0.1, ::1\n"
           "cors_origins=https://a.example https://b.example:8443\nlog_requests=0\n"
           "[board.vimbo]\nname=Vimbo\npage=/Vimbo\ntag_id=0123456789abcdef0123456789a\n"
           "hash_key=fedcba9876543210fedcba98765\n"
           "[board.example]\nname=Example\npage=/Example-Scoreboard-Secure\n"
           "tag_id=00112233445566778899aabb\nhash_key=ffeeddccbbaa998877665544\n";
    std::ostringstream err;
    const auto c = load_config(f.path("s.ini"), err);
    ASSERT_TRUE(c) << err.str();
    EXPECT_EQ(c->address, "0.0.0.0");
    EXPECT_EQ(c->port, 9000);
    EXPECT_EQ(c->threads, 16);
    // The relative path is taken from the folder of the settings file, not from the working
    // directory.
    EXPECT_EQ(c->sqlite_file, f.path("data/s.sqlite"));
    EXPECT_EQ(c->submissions_per_minute, 5);
    EXPECT_EQ(c->trusted_proxies, (std::vector<std::string>{"127.0.0.1", "::1"}));
    EXPECT_EQ(c->cors_origins,
              (std::vector<std::string>{"https://a.example", "https://b.example:8443"}));
    EXPECT_FALSE(c->log_requests);
    ASSERT_EQ(c->boards.size(), 2u);
    EXPECT_EQ(c->boards[1].id, "example");
    // The comparison is of addresses: the lookup points into the boards vector itself, so its
    // result is valid only as long as the configuration. The tag that finds nothing differs in its
    // last character alone.
    EXPECT_EQ(c->board_by_tag("00112233445566778899aabb"), &c->boards[1]);
    EXPECT_EQ(c->board_by_tag("00112233445566778899aabc"), nullptr);

    const std::string lines = game_settings_text(*c);
    EXPECT_NE(lines.find("base_url=http://127.0.0.1:9000\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("tag_id=0123456789abcdef0123456789a\n"), std::string::npos);
    EXPECT_NE(lines.find("test_hash_key=ffeeddccbbaa998877665544\n"), std::string::npos);
}

TEST(ServiceSettings, RefusesValuesOutOfForm) {
    struct Case {
        const char* what;
        std::string text;
        const char* named;
    };
    // A valid board to add to a case, so that the one bad value is what gets the settings refused.
    const std::string board =
        "[board.vimbo]\nname=Vimbo\npage=/Vimbo\ntag_id=0123456789abcdef0123456789a\n"
        "hash_key=fedcba9876543210fedcba98765\n";
    const Case cases[] = {
        {"no board", "[server]\nport=80\n", "no board"},
        {"postgresql without a connection", "[server]\nstorage=postgresql\n" + board,
         "[server] postgresql"},
        {"a page with a path",
         board + "[board.x]\nname=X\npage=/a/b\ntag_id=" + std::string(24, '1') +
             "\nhash_key=" + std::string(24, '2') + "\n",
         "[board.x] page"},
        {"the score path as a page", board + "[board.x]\nname=X\npage=/handle_score.php\n",
         "[board.x] page"},
        {"a key of upper-case hex",
         board + "[board.x]\nname=X\npage=/X\ntag_id=" + std::string(24, 'A') +
             "\nhash_key=" + std::string(24, '2') + "\n",
         "[board.x] tag_id"},
        {"an origin with a path", "[server]\ncors_origins=https://a.example/game\n" + board,
         "[server] cors_origins"},
        {"threads", "[server]\nthreads=0\n" + board, "[server] threads"},
    };
    for (const Case& c : cases) {
        const TempFolder f;
        std::ofstream(f.path("s.ini")) << c.text;
        std::ostringstream err;
        EXPECT_FALSE(load_config(f.path("s.ini"), err)) << c.what;
        // The message must name the section and key at fault, so a refusal for some other reason
        // does not pass.
        EXPECT_NE(err.str().find(c.named), std::string::npos) << c.what << ": " << err.str();
    }
}

TEST(ServiceSettings, RandomKeysAreLowerHexOfTheLengthAsked) {
    // 27 hex digits are 108 bits, so two random draws will not be equal by chance in practice.
    const std::string a = random_hex(27), b = random_hex(27);
    EXPECT_TRUE(is_board_key(a));
    EXPECT_NE(a, b);
    EXPECT_TRUE(is_board_key(random_hex(24)));
}

}  // namespace
}  // namespace vimbo::test
