// Host-name resolution through the system resolver, bounded in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/resolver.hpp"

namespace vimbo {
namespace {

// Generous: a bound on the wait, not a speed requirement.
constexpr int kWaitMs = 3000;

TEST(SystemResolver, LocalhostGivesAnAddress) {
    std::ostringstream err;
    SystemResolver resolver(err);
    const std::string a = resolver.resolve("localhost", kWaitMs);
    // The system may map localhost to IPv4 or IPv6, so either a dot or a colon is accepted as the
    // sign of an address.
    EXPECT_TRUE(a.find('.') != std::string::npos || a.find(':') != std::string::npos) << a;
    EXPECT_EQ(err.str(), "");
}

TEST(SystemResolver, ANumericAddressComesBackAsItIs) {
    SystemResolver resolver;
    EXPECT_EQ(resolver.resolve("127.0.0.1", kWaitMs), "127.0.0.1");
}

TEST(SystemResolver, MalformedNamesAreRefusedWithOneLine) {
    // Covers the empty name, separators, non-ASCII bytes, a line break and a name one character
    // over the limit. "::1" is refused as well: colons are not part of a host name's form, even
    // though a resolved address may contain them.
    for (const std::string& host :
         {std::string(), std::string("bad host"), std::string("a;b"), std::string("x/y"),
          std::string("\xC3\xBC.example"), std::string("exa$mple.com"), std::string("a\nb"),
          std::string(kMaxHostName + 1, 'a'), std::string("::1")}) {
        SCOPED_TRACE(host);
        std::ostringstream err;
        SystemResolver resolver(err);
        EXPECT_EQ(resolver.resolve(host, kWaitMs), "");
        const std::string e = err.str();
        // Exactly one newline matters most for "a\nb": a message repeating that name unaltered
        // would span two lines.
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        EXPECT_NE(err.str().find("refused"), std::string::npos) << err.str();
    }
}

TEST(SystemResolver, ANameWithoutAnAddressGivesNothing) {
    // ".invalid" is reserved: no resolver may answer it.
    std::ostringstream err;
    SystemResolver resolver(err);
    // The short limit keeps the test quick. An empty string is the only sign of failure in the
    // result, so the reason has to be looked for in err.
    EXPECT_EQ(resolver.resolve("vimbo-scores.invalid", 300), "");
    EXPECT_NE(err.str().find("vimbo-scores.invalid"), std::string::npos) << err.str();
}

TEST(SystemResolver, InTheBackgroundNobodyWaitsAndTheAnswersComeLater) {
    std::ostringstream err;
    SystemResolver waits(err);
    // An id of 0 means that no background lookup was started, so real ids must be above it.
    EXPECT_EQ(waits.start("localhost", 2000), 0) << "the headless host's resolver always waits";

    // The second argument turns on background mode, in which start returns an id and the result is
    // collected later through answers().
    SystemResolver background(err, true);
    const int local = background.start("localhost", 2000);
    // A malformed name still gets an id of its own and an answer with an empty address, so a
    // caller can wait for one answer per start without a special case.
    const int refused = background.start("bad host!", 2000);
    EXPECT_GT(local, 0);
    EXPECT_NE(refused, local);
    std::vector<Resolver::Answer> got;
    // Polls up to 400 times with 5 ms pauses, about 2 seconds in all and in line with the limit
    // given to start, and stops as soon as both answers are in.
    for (int i = 0; i < 400 && got.size() < 2; ++i) {
        for (auto& a : background.answers()) got.push_back(a);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Must be an ASSERT: the lines below index got[0] and got[1].
    ASSERT_EQ(got.size(), 2u);
    // The refused name may well be answered before the lookup ends, so arrival order proves
    // nothing. Sorting by id puts local first, which also requires ids to grow with each start.
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_EQ(got[0].id, local);
    EXPECT_FALSE(got[0].address.empty());
    EXPECT_EQ(got[1].id, refused);
    EXPECT_EQ(got[1].address, "");
    // Answers are handed over once: after both have been collected, nothing is left to report.
    EXPECT_TRUE(background.answers().empty());
}

// The limit itself is allowed and one character more is not. The underscore is refused too.
TEST(HostName, FormIsLettersDigitsDotsAndDashes) {
    EXPECT_TRUE(is_valid_host_name("scores.example-1.org"));
    EXPECT_TRUE(is_valid_host_name(std::string(kMaxHostName, 'a')));
    EXPECT_FALSE(is_valid_host_name(std::string(kMaxHostName + 1, 'a')));
    EXPECT_FALSE(is_valid_host_name("under_score.org"));
}

}  // namespace
}  // namespace vimbo
