// The statistics screen: the totals, the average and the runs lost by
// challenge, as drawn.
#include <algorithm>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace vimbo::test {
namespace {

// Checks the statistics screen through the texts it draws, compared as whole strings, padding
// included. The first test saves its numbers before the start and so covers the loading too. The
// others start the screen and then overwrite the globals, which works because the drawing reads
// them afresh. A value drawn apart from its label is found by its place after the label in the
// drawing order.
constexpr const char* kStatsFile = "stats_115.ini";

bool has(const std::vector<std::string>& texts, const std::string& s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
}

TEST(ScreensStats, AfterOneRunLostOnAPlainCan) {
    GameWorld w;
    w.ini.put_text(kStatsFile,
                   "[game_stats]\ntotalgames=1\ntotalpoints=3\n[death_stats]\ncounter_can=1\n");
    w.start("rm_stats");
    EXPECT_EQ(w.count("stats_master"), 1);
    EXPECT_EQ(w.count("back_room"), 1);
    EXPECT_EQ(w.count("master_pause"), 1);
    const auto texts = w.drawn_texts();
    for (const char* s :
         {"TOTALES", "PARTIDAS JUGADAS:", "PUNTOS ACUMULADOS:", "PUNTOS/PARTIDA:", "GAME OVER",
          "LATA NORMAL: 1", "GATO NORMAL: 0", "LATA ASOMA:  0", "FALSO GATO:  0", "CAMUFLADA:   0",
          "GATO'n'LATA: 0", "3 COLORES:   0", "GATO CAMO:   0", "HORIZONTAL:  0", "LATA y OJOS: 0",
          "LATA 321:    0", "LATA y COLA: 0"}) {
        EXPECT_TRUE(has(texts, s)) << s;
    }
    // Values in order: runs, points, average.
    const auto games = std::find(texts.begin(), texts.end(), "PARTIDAS JUGADAS:");
    // Labels and values alternate from here: the runs are at +1, the points at +3 and the average
    // at +5, here 3 / 1 = 3.
    ASSERT_NE(games, texts.end());
    ASSERT_LT(games + 5, texts.end());
    EXPECT_EQ(*(games + 1), "1");
    EXPECT_EQ(*(games + 3), "3");
    EXPECT_EQ(*(games + 5), "3");
}

TEST(ScreensStats, EveryCounterInItsRow) {
    GameWorld w;
    w.start("rm_stats");
    // Set after the start, so that loading cannot replace them. Each counter gets a number of its
    // own, so two swapped rows would fail.
    auto& g = w.g();
    g.counter_can = 1, g.counter_cat = 2, g.counter_appear = 3, g.counter_falsecat = 4;
    g.counter_camocan = 5, g.counter_catncan = 6, g.counter_colours = 7, g.counter_camocat = 8;
    g.counter_horizontal = 9, g.counter_eyes = 10, g.counter_timer = 11, g.counter_tail = 12;
    // None of the twelve row counters contains 77, so the search below can look for it inside any
    // text.
    g.counter_basket = 77;
    const auto texts = w.drawn_texts();
    for (const char* s :
         {"LATA NORMAL: 1", "GATO NORMAL: 2", "LATA ASOMA:  3", "FALSO GATO:  4", "CAMUFLADA:   5",
          "GATO'n'LATA: 6", "3 COLORES:   7", "GATO CAMO:   8", "HORIZONTAL:  9", "LATA y OJOS: 10",
          "LATA 321:    11", "LATA y COLA: 12"}) {
        EXPECT_TRUE(has(texts, s)) << s;
    }
    // The mini-games' totals belong to the mini-games.
    for (const auto& t : texts) EXPECT_EQ(t.find("77"), std::string::npos) << t;
}

struct AverageCase {
    double games, points;
    const char* shown;
};

class ScreensStatsAverage : public ::testing::TestWithParam<AverageCase> {};

TEST_P(ScreensStatsAverage, PointsPerRun) {
    const AverageCase& c = GetParam();
    GameWorld w;
    w.start("rm_stats");
    w.g().totalgames = c.games;
    w.g().totalpoints = c.points;
    const auto texts = w.drawn_texts();
    const auto label = std::find(texts.begin(), texts.end(), "PUNTOS/PARTIDA:");
    ASSERT_NE(label, texts.end());
    ASSERT_NE(label + 1, texts.end());
    EXPECT_EQ(*(label + 1), c.shown);
}

// A whole average is drawn without decimals, another with two: 10 / 3 gives 3.33 and 7 / 2 gives
// 3.50. With no runs there is nothing to divide by, and 0 is drawn.
INSTANTIATE_TEST_SUITE_P(ScreensRuns, ScreensStatsAverage,
                         ::testing::Values(AverageCase{1, 3, "3"}, AverageCase{3, 10, "3.33"},
                                           AverageCase{2, 7, "3.50"},
                                           AverageCase{0, 0, "0"},  // before any run
                                           AverageCase{4, 0, "0"}));

}  // namespace
}  // namespace vimbo::test
