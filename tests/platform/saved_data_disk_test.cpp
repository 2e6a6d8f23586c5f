// The saved data through the real INI files: what a player's damaged or
// tampered save folder gives the game, and what reaches stderr.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/world.hpp"
#include "game/game.hpp"
#include "game/shell/saved_data.hpp"
#include "game/shell/saved_ranges.hpp"
#include "platform/ini_store.hpp"

namespace vimbo {
namespace {

namespace fs = std::filesystem;

int line_count(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

class SavedDataOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "vimbo-saves-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        folder = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << content;
    }
    // Runs the three loaders over the folder; returns what they said on stderr.
    std::string load() {
        ::testing::internal::CaptureStderr();
        {
            SimpleIniStore store(folder, std::cerr);
            game::Game game;
            World world(Ports{nullptr, &store}, &game, nullptr);
            game::load_player_name(world, game.g);
            game::load_scores(world, game.g);
            game::load_stats(world, game.g);
            g = game.g;
        }
        return ::testing::internal::GetCapturedStderr();
    }

    std::string folder;
    game::GlobalState g;
};

// A value that is not a number once reached the terminal raw, twice.
TEST_F(SavedDataOnDisk, ABadValueIsReportedOnceWithItsControlBytesEscaped) {
    put("stats_115.ini", "[game_stats]\ntotalgames=\x1b]0;owned\x07\x1b[2J12\ntotalpoints=40\n");
    const std::string err = load();
    EXPECT_EQ(line_count(err), 1) << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_EQ(err.find('\x07'), std::string::npos) << err;
    EXPECT_NE(err.find("\\x1B]0;owned\\x07\\x1B[2J12"), std::string::npos) << err;
    EXPECT_NE(err.find("totalgames"), std::string::npos) << err;
    EXPECT_EQ(g.totalgames, 0);
    EXPECT_EQ(g.totalpoints, 40);
}

// Values out of their range once loaded without a word: negative or huge
// counters, flags of 2 or 0.5, names with control bytes or of 60,000
// characters that were then drawn as boxes and posted.
TEST_F(SavedDataOnDisk, ValuesOutOfRangeLoadAsTheNearestValidOneWithOneLineEach) {
    put("vimbo_data_115.ini",
        "[player]\nplayername=ab\x1b[31mC D\xC3\x89" + std::string(60000, 'N') +
            "\n[scores]\nhiscore=-5\nscore_http=0.5\n[tutorial]\ntuto_a=2\ntuto_b=1\n"
            "tuto_c=-0.25\n[minigames]\nhibasket=12.6\nhiabc=7\nhiwestern=1e308\n");
    put("stats_115.ini", "[game_stats]\ntotalgames=-1e308\ntotalpoints=40\n");
    const std::string err = load();
    EXPECT_EQ(g.playername, "31CDNNNNNNNN");  // the digits of the escape code are typable
    EXPECT_EQ(g.hiscore, 0);
    EXPECT_EQ(g.score_http, 1);
    EXPECT_EQ(g.tuto_a, 1);
    EXPECT_EQ(g.tuto_b, 1);
    EXPECT_EQ(g.tuto_c, 0);
    EXPECT_EQ(g.hibasket, 13);
    EXPECT_EQ(g.hiabc, 7);
    EXPECT_EQ(g.hiwestern, game::kMaxSavedCount);
    EXPECT_EQ(g.totalgames, 0);
    EXPECT_EQ(g.totalpoints, 40);
    // One line for each of the eight values out of range, none for the good ones.
    EXPECT_EQ(line_count(err), 8) << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_LT(err.size(), 2000u) << "a long name is not echoed whole";
    for (const char* key : {"playername", "hiscore", "score_http", "tuto_a", "tuto_c", "hibasket",
                            "hiwestern", "totalgames"}) {
        EXPECT_NE(err.find(std::string("] ") + key + " holds"), std::string::npos) << key;
    }
}

TEST_F(SavedDataOnDisk, ANameWithNothingTypableIsTheNameOfAFileWithoutOne) {
    put("vimbo_data_115.ini", "[player]\nplayername=\x01\x02 ..\n");
    const std::string err = load();
    EXPECT_EQ(g.playername, "0");
    EXPECT_EQ(line_count(err), 1) << err;
}

}  // namespace
}  // namespace vimbo
