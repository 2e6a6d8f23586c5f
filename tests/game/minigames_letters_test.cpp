// Letters: dealing boards, tapping in alphabetical order, the board's time,
// losing and the end.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/minigames/letters.hpp"
#include "minigames_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr int kFirstDeal = 30;
constexpr std::array<const char*, 5> kTileKinds = {"mini_abc1", "mini_abc2", "mini_abc3",
                                                   "mini_abc4", "mini_abc5"};

// The next deal shuffles with every swap drawn as 0 (letters B, C, D, E, F
// on tiles 1 to 5) and has `size` letters.
void force_board(GameWorld& w, int size) {
    std::vector<int> draws(25, 0);
    draws.push_back(size);
    w.world().random().force(draws);
}

int tiles(GameWorld& w) {
    int n = 0;
    for (const char* k : kTileKinds) n += w.count(k);
    return n;
}

// The tile that holds the letter to tap next.
Entity* next_tile(GameWorld& w) {
    const std::array<double, 5> letters = {w.g().letter1, w.g().letter2, w.g().letter3,
                                           w.g().letter4, w.g().letter5};
    const double next = game::mini::next_letter(w.g());
    for (std::size_t k = 0; k < 5; ++k) {
        if (letters[k] == next) return w.first(kTileKinds[k]);
    }
    return nullptr;
}

void deal(GameWorld& w) {
    ASSERT_TRUE(w.run_until([&] { return tiles(w) > 0; }, 100));
}

TEST(MiniAbc, ThreeLettersClearedInOrderScoreAPointAndTheNextBoardFollows) {
    GameWorld w;
    start_mini(w, "rm_mini_abc", 15);
    EXPECT_EQ(w.g().click, 1);
    deal(w);
    // C, K and A on tiles 1, 2 and 3 (as the game's letters fields).
    w.g().letter1 = 2;
    w.g().letter2 = 10;
    w.g().letter3 = 0;
    for (const char* k : kTileKinds) {
        if (Entity* t = w.first(k)) t->remove();
    }
    w.first("mini_abc_master")->create("mini_abc1", 180, 540);
    w.first("mini_abc_master")->create("mini_abc2", 300, 540);
    w.first("mini_abc_master")->create("mini_abc3", 240, 410);
    w.step();
    w.first("mini_abc_master")->set_timer(2, 200);  // plenty of time
    EXPECT_EQ(w.first("mini_abc1")->shown_frame(), 2);
    w.tap(240, 410);  // A
    EXPECT_EQ(w.g().letter3, 99);
    EXPECT_EQ(w.count("game_hit"), 1);
    w.tap(180, 540);    // C
    w.press(300, 540);  // K, the last
    w.step();
    EXPECT_EQ(tiles(w), 0);
    EXPECT_EQ(w.g().abcscore, 0);
    w.step();  // one frame later the point
    EXPECT_EQ(w.g().abcscore, 1);
    EXPECT_EQ(w.g().counter_abc, 1);
    EXPECT_EQ(w.first("mini_abc_master")->timer(2), -1);
    w.run(29);
    EXPECT_EQ(tiles(w), 0);
    w.step();
    EXPECT_GT(tiles(w), 0);
}

TEST(MiniAbc, TapOutOfOrderLosesTheBoardAndEndsTheGame) {
    GameWorld w;
    start_mini(w, "rm_mini_abc", 15, 0, 3);
    w.g().counter_abc = 8;
    force_board(w, 3);
    deal(w);
    w.tap(300, 540);  // C while B is still there
    EXPECT_EQ(w.g().click, 0);
    for (const char* k : {"mini_abc1", "mini_abc2", "mini_abc3"}) {
        ASSERT_NE(w.first(k), nullptr) << k;
        EXPECT_DOUBLE_EQ(w.first(k)->alpha, 0.5) << k;
    }
    w.tap(180, 540);  // taps no longer count
    EXPECT_EQ(w.g().letter1, 1);
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_abcover") == 1; }, 40));
    EXPECT_EQ(tiles(w), 0);
    EXPECT_EQ(w.count("mini_abc_master"), 0);
    EXPECT_EQ(w.g().abcscore, 0);
    EXPECT_TRUE(w.sound.is_playing("snd_gameover"));
    EXPECT_FALSE(w.sound.is_playing("snd_mini_abc"));
    EXPECT_EQ(w.ini.number(kMiniStatsFile, "mini_stats", "counter_abc"), 8);
    EXPECT_EQ(w.ini.number(kMiniDataFile, "minigames", "hiabc"), 3);
    w.run(30);
    EXPECT_TRUE(w.draw().has_text("GAME OVER"));
    w.run(150);
    EXPECT_EQ(w.count("mini_stats_master"), 1);
    EXPECT_EQ(w.count("mini_back"), 1);
}

struct TimeCase {
    int size;
    int frames;
};

class MiniAbcTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(MiniAbcTime, BoardLeftAloneIsLostAfterItsTime) {
    const TimeCase& c = GetParam();
    GameWorld w;
    start_mini(w, "rm_mini_abc", 15);
    force_board(w, c.size);
    deal(w);
    EXPECT_EQ(tiles(w), c.size);
    EXPECT_EQ(w.count("mini_abc5"), c.size == 5 ? 1 : 0);
    w.run(c.frames - 1);
    EXPECT_EQ(w.g().click, 1);
    w.step();
    EXPECT_EQ(w.g().click, 0);
    EXPECT_DOUBLE_EQ(w.first("mini_abc1")->alpha, 0.5);
    w.run(29);
    EXPECT_EQ(w.count("mini_abcover"), 0);
    w.step();
    EXPECT_EQ(w.count("mini_abcover"), 1);
    EXPECT_EQ(tiles(w), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MiniAbcTime,
                         ::testing::Values(TimeCase{3, 70}, TimeCase{4, 105}, TimeCase{5, 140}));

// The tiles appear in the timer phase and take taps in the same frame: such
// a tap is judged against the board it lands on.
TEST(MiniAbc, TapInTheFrameTheBoardAppearsIsJudgedAgainstThatBoard) {
    GameWorld w;
    start_mini(w, "rm_mini_abc", 15);
    w.run(kFirstDeal - 1);
    ASSERT_EQ(tiles(w), 0);
    force_board(w, 3);
    w.press(180, 540);  // B, the first letter, as the board is dealt
    w.step();
    EXPECT_EQ(w.count("mini_abc1"), 0);
    EXPECT_EQ(w.g().click, 1);
    EXPECT_EQ(w.g().abc_on, 1);
}

TEST(MiniAbc, BoardsHoldDifferentLettersAndABeatenRecordIsSavedAndReadBack) {
    GameWorld w;
    start_mini(w, "rm_mini_abc", 15, 0, 2);
    std::set<int> sizes;
    for (int board = 0; board < 12; ++board) {
        deal(w);
        const std::array<double, 5> l = {w.g().letter1, w.g().letter2, w.g().letter3, w.g().letter4,
                                         w.g().letter5};
        std::set<double> seen;
        int size = 0;
        for (double v : l) {
            if (v == 99) continue;
            ++size;
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 25);
            EXPECT_TRUE(seen.insert(v).second) << "letter " << v << " twice";
        }
        sizes.insert(size);
        EXPECT_EQ(tiles(w), size);
        while (Entity* t = next_tile(w)) w.tap(t->x, t->y);
        ASSERT_TRUE(w.run_until([&] { return w.g().abcscore == board + 1; }, 5)) << board;
    }
    EXPECT_EQ(sizes, (std::set<int>{3, 4, 5}));
    deal(w);
    w.run(150);  // lost by time
    ASSERT_TRUE(w.run_until([&] { return w.count("mini_abcover") == 1; }, 40));
    EXPECT_EQ(w.g().hiabc, 12);
    EXPECT_TRUE(w.sound.is_playing("snd_newrecord"));
    EXPECT_EQ(w.ini.number(kMiniDataFile, "minigames", "hiabc"), 12);
    w.relaunch();
    w.start("rm_minigames");
    EXPECT_EQ(w.g().hiabc, 12);
    EXPECT_EQ(w.g().counter_abc, 12);
}

}  // namespace
}  // namespace vimbo::test
