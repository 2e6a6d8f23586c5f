// The fakes that the headless host runs on must not grow with the length of a run.
#include "core/fakes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vimbo {
namespace {

TEST(FakeSoundLog, KeepsItsNewestLinesWithinTheLimitAndNoneWhenTheLimitIsZero) {
    FakeSound bounded({}, 10);
    FakeSound silent({}, 0);
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "snd_" + std::to_string(i);
        bounded.play(name, 0, false);
        silent.play(name, 0, false);
    }
    EXPECT_LE(bounded.log.size(), 10u);
    EXPECT_EQ(bounded.log.back(), "play snd_999");
    EXPECT_TRUE(silent.log.empty());
    EXPECT_EQ(silent.plays("snd_999"), 1) << "the answers do not depend on the log";
    EXPECT_TRUE(silent.is_playing("snd_999"));
}

}  // namespace
}  // namespace vimbo
