// The desktop digest (OpenSSL) gives the same answers as the portable one.
#include <gtest/gtest.h>

#include "core/digest_vectors.hpp"
#include "platform/openssl_digest.hpp"

namespace vimbo::test {
namespace {

TEST(OpenSslDigest, MatchesKnownSha1Answers) {
    const OpenSslDigest sha1;
    for (const DigestVector& v : digest_vectors()) {
        EXPECT_EQ(sha1.sha1_hex(v.message), v.sha1) << v.label;
    }
}

}  // namespace
}  // namespace vimbo::test
