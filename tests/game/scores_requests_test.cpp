// URL building, percent-encoding and the submission digest.
#include <gtest/gtest.h>

#include <string>

#include "game/scores/requests.hpp"
#include "game/scores_world.hpp"

namespace vimbo::test {
namespace {

using game::scores::example_page_url;
using game::scores::percent_encode;
using game::scores::public_page_url;
using game::scores::score_list_url;
using game::scores::submission_digest;
using game::scores::submission_url;

TEST(ScoreRequests, PercentEncodingKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"ABCDE1", "ABCDE1"},  // names from the keyboard pass unchanged
        {"", ""},
        {"-._~", "-._~"},               // the other unreserved characters
        {"A B", "A%20B"},               // space is never '+'
        {"a&b=c", "a%26b%3Dc"},         // query separators
        {"+/?#%", "%2B%2F%3F%23%25"},   // reserved characters and the escape itself
        {"JOS\xC3\x89", "JOS%C3%89"},   // UTF-8, byte by byte, upper-case hex
        {"\xE2\x82\xAC", "%E2%82%AC"},  // a three-byte character
        {"\x7F\x01", "%7F%01"},         // control bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percent_encode(c.text), c.encoded) << "text: " << c.text;
    }
}

TEST(ScoreRequests, DigestIsSha1OfKeyNameAndScoreInLowerCaseHex) {
    // Known SHA-1 test vectors: the three parts are joined without separators.
    const Sha1Digest sha1;
    EXPECT_EQ(submission_digest(sha1, "", "", ""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(submission_digest(sha1, "a", "b", "c"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(submission_digest(sha1, "", "abc", ""), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Computed independently (sha1sum) over the key followed by "ABCDE1" and "15".
    EXPECT_EQ(submission_digest(sha1, kHashKey, "ABCDE1", "15"),
              "31afc2f7e6b7d9e65c12056f604c07be9773bb95");
    // UTF-8 text is digested as its bytes.
    EXPECT_EQ(submission_digest(sha1, kTestHashKey, "JOS\xC3\x89 \xC3\x91&=", "42"),
              "1f274f914f071683d15b17bccf74293f91d2303c");
}

TEST(ScoreRequests, SubmissionCarriesItsFourKeysInOrder) {
    EXPECT_EQ(submission_url(kBaseUrl, kTagId, "ABCDE1", "15", "abc123"),
              std::string(kBaseUrl) + "/handle_score.php?tagid=" + kTagId +
                  "&player=ABCDE1&score=15&hash=abc123");
}

TEST(ScoreRequests, OddNamesCannotBreakTheQuery) {
    const std::string url =
        submission_url(kBaseUrl, kTagId, "A B&score=99=\xC3\x91", "7", "d1g35t");
    const auto q = query_of(url);
    ASSERT_EQ(q.size(), 4u) << url;
    EXPECT_EQ(q[0].first, "tagid");
    EXPECT_EQ(q[1].first, "player");
    EXPECT_EQ(q[1].second, "A%20B%26score%3D99%3D%C3%91");
    EXPECT_EQ(q[2].first, "score");
    EXPECT_EQ(q[2].second, "7");
    EXPECT_EQ(q[3].first, "hash");
}

TEST(ScoreRequests, ScoreListAndPages) {
    EXPECT_EQ(score_list_url(kBaseUrl, kTestTagId),
              std::string(kBaseUrl) + "/handle_score.php?tagid=" + kTestTagId + "&getscore=10");
    EXPECT_EQ(public_page_url(kBaseUrl), std::string(kBaseUrl) + "/Vimbo");
    EXPECT_EQ(example_page_url(kBaseUrl), std::string(kBaseUrl) + "/Example-Scoreboard-Secure");
}

}  // namespace
}  // namespace vimbo::test
