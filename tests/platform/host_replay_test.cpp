// A headless run of the built game writes its run's replay beside the saves,
// and `vimbo --verify` plays it again to its score.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Output {
    int code = -1;
    std::string out;
};

// Runs the game with `args` (no quoting needed: the test's own paths).
Output vimbo(const std::string& args) {
    const std::string cmd = std::string(VIMBO_BINARY_DIR) + "/vimbo " + args + " 2>/dev/null";
    Output o;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) return o;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.out.append(buf, n);
    const int status = ::pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReplayHost : public ::testing::Test {
protected:
    fs::path dir_ = fs::temp_directory_path() / ("vimbo_replay_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "saves");
        std::ofstream(dir_ / "settings.ini") << "; no scoreboard here\n";
        // The first can of a run comes after 30 frames, in the middle.
        std::ofstream(dir_ / "taps.txt") << "31 tap 240 540\n";
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    nlohmann::json verified(const std::string& text, int expected_code) {
        std::ofstream(dir_ / "check.replay", std::ios::binary) << text;
        const Output o = vimbo("--verify " + at("check.replay"));
        EXPECT_EQ(o.code, expected_code) << o.out;
        return nlohmann::json::parse(o.out, nullptr, false);
    }
};

TEST_F(ReplayHost, AHeadlessRunsReplayVerifiesToItsScore) {
    const Output run =
        vimbo("--headless --frames 400 --seed 11 --room rm_game --settings " + at("settings.ini") +
              " --input " + at("taps.txt") + " --save-dir " + at("saves"));
    ASSERT_EQ(run.code, 0);
    const std::string text = slurp(dir_ / "saves" / "last_run.replay");
    ASSERT_NE(text.find("format: 1\n"), std::string::npos) << text;
    ASSERT_NE(text.find(" down 240 540\n"), std::string::npos) << text;

    const auto good = verified(text, 0);
    EXPECT_EQ(good["ok"], true);
    EXPECT_EQ(good["claimed_ok"], true);
    EXPECT_GT(good["score"].get<int>(), 0);
    EXPECT_NE(text.find("score: " + std::to_string(good["score"].get<int>()) + "\n"),
              std::string::npos);
    // The record's run is the best run too.
    EXPECT_EQ(slurp(dir_ / "saves" / "best_run.replay"), text);

    // Without its one tap it is another run, and not the claimed one.
    std::string untapped = text;
    untapped.erase(untapped.find("31 down 240 540\n"), 16);
    const auto other = verified(untapped, 0);
    EXPECT_EQ(other["ok"], true);
    EXPECT_EQ(other["claimed_ok"], false);
    EXPECT_NE(other["score"], good["score"]);

    // Not a replay: said so, with exit code 1.
    const auto bad = verified("hello\n", 1);
    EXPECT_EQ(bad["ok"], false);
    EXPECT_FALSE(bad["error"].get<std::string>().empty());
    const Output missing = vimbo("--verify " + at("nothing.replay"));
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("does not exist"), std::string::npos) << missing.out;
}

}  // namespace
