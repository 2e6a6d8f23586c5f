// The portable SHA-1 the browser build and the fakes use.
#include <gtest/gtest.h>

#include "core/digest_vectors.hpp"
#include "core/fakes.hpp"
#include "core/world.hpp"

namespace vimbo::test {
namespace {

TEST(PortableDigest, MatchesKnownSha1Answers) {
    const Sha1Digest sha1;
    for (const DigestVector& v : digest_vectors()) {
        EXPECT_EQ(sha1.sha1_hex(v.message), v.sha1) << v.label;
    }
}

TEST(PortableDigest, IsTheWorldsStandInWhenTheHostNamesNone) {
    World world(Ports{}, nullptr, nullptr);
    EXPECT_EQ(world.digest().sha1_hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
}  // namespace vimbo::test
