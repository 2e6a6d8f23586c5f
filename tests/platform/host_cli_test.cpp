/*
 * Feeds argument lists to parse_cli and checks the options it returns or the message it writes. No
 * game is started: parsing takes a plain list of strings and an error stream, and gives an empty
 * optional when it refuses. The last test holds the refusals together, each with exactly one line
 * of explanation.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cli.hpp"

namespace vimbo {
namespace {

// Passes the arguments without a program name. The error text is copied out only when the caller
// asks for it.
std::optional<Options> parse(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::ostringstream e;
    auto o = parse_cli(args, e);
    if (err) *err = e.str();
    return o;
}

TEST(Cli, NoArgumentsPlaysInAWindowWithDefaults) {
    const auto o = parse({});
    ASSERT_TRUE(o.has_value());
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->help);
    // An absent seed stays distinct from every number, 0 included.
    EXPECT_FALSE(o->seed.has_value());
    EXPECT_EQ(o->save_dir, "");
    EXPECT_EQ(o->settings, "");
    EXPECT_EQ(o->room, "");
}

TEST(Cli, ReadsTheWindowOptions) {
    const auto o =
        parse({"--save-dir", "/tmp/s", "--settings", "a.ini", "--seed", "42", "--room", "rm_menu"});
    ASSERT_TRUE(o.has_value());
    EXPECT_FALSE(o->headless);
    EXPECT_EQ(o->save_dir, "/tmp/s");
    EXPECT_EQ(o->settings, "a.ini");
    ASSERT_TRUE(o->seed.has_value());
    EXPECT_EQ(*o->seed, 42U);
    EXPECT_EQ(o->room, "rm_menu");
}

TEST(Cli, ReadsTheHeadlessOptions) {
    // A screenshot is split at its first colon only, so "299:dir:with:colons.png" gives frame 299
    // and a file name that keeps its own colons. The seed is the largest 64-bit unsigned value,
    // and frame 299 is the last of a run of 300.
    const auto o = parse({"--headless", "--frames", "300", "--input", "-", "--trace", "out.jsonl",
                          "--screenshot", "0:a.png", "--screenshot", "299:dir:with:colons.png",
                          "--seed", "18446744073709551615"});
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 300);
    EXPECT_EQ(o->input, "-");
    EXPECT_EQ(o->trace, "out.jsonl");
    ASSERT_EQ(o->screenshots.size(), 2U);
    EXPECT_EQ(o->screenshots[0].frame, 0);
    EXPECT_EQ(o->screenshots[0].file, "a.png");
    EXPECT_EQ(o->screenshots[1].frame, 299);
    EXPECT_EQ(o->screenshots[1].file, "dir:with:colons.png");
    EXPECT_EQ(*o->seed, 18446744073709551615ULL);
}

TEST(Cli, OptionsComeInAnyOrder) {
    // The options that need --headless come before it, so whether they belong together can be
    // judged only after the whole list is read. Zero frames is a valid run.
    const auto o = parse({"--trace", "-", "--frames", "0", "--headless"});
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 0);
    EXPECT_EQ(o->trace, "-");
}

// Two of these lists would be refused without the help option: one lacks --frames, the other holds
// an unknown option.
TEST(Cli, HelpWinsOverEverythingElse) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--headless", "--help"}, {"--help", "--bogus"}}) {
        const auto o = parse(args);
        ASSERT_TRUE(o.has_value());
        EXPECT_TRUE(o->help);
    }
    EXPECT_NE(usage_text().find("--headless"), std::string::npos);
}

TEST(Cli, VersionIsTheBuildsProjectVersion) {
    const auto o = parse({"--version", "--bogus"});
    ASSERT_TRUE(o.has_value());
    EXPECT_TRUE(o->version);
    EXPECT_FALSE(parse({})->version);
    // The whole text must match, with its newline, and the number needs at least two parts, as in
    // "1.2".
    EXPECT_TRUE(std::regex_match(version_text(), std::regex("vimbo [0-9]+(\\.[0-9]+)+\n")))
        << version_text();
    EXPECT_NE(usage_text().find("--version"), std::string::npos);
}

TEST(Cli, RejectsBadArgumentsWithOneLine) {
    // Frames count from 0, so a run of 10 ends with frame 9 and a screenshot at 10 is refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"play"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--seed", "99999999999999999999999"},
        {"--room"},
        {"--room", ""},
        {"--save-dir"},
        {"--settings"},
        {"--headless"},              // no --frames
        {"--headless", "--frames"},  // missing value
        {"--headless", "--frames", "ten"},
        {"--headless", "--frames", "-5"},
        {"--headless", "--frames", "10", "--input"},
        {"--headless", "--frames", "10", "--trace", ""},
        {"--headless", "--frames", "10", "--screenshot", "a.png"},
        {"--headless", "--frames", "10", "--screenshot", "x:a.png"},
        {"--headless", "--frames", "10", "--screenshot", "3:"},
        {"--headless", "--frames", "10", "--screenshot", "10:a.png"},  // beyond the run
        {"--frames", "10"},                                            // needs --headless
        {"--trace", "t.jsonl"},
        {"--screenshot", "0:a.png"},
    };
    for (const auto& args : bad) {
        std::string err;
        std::string joined;
        // Only labels a failure with the arguments that caused it.
        for (const auto& a : args) joined += a + " ";
        EXPECT_FALSE(parse(args, &err).has_value()) << joined;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << joined << "-> " << err;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix.
        EXPECT_EQ(err.rfind("vimbo: ", 0), 0U) << err;
    }
}

}  // namespace
}  // namespace vimbo
