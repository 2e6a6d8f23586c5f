// The pairs challenge: the pair table and its odds, the two halves it places,
// and how the halves of this game's cat-like cans behave side by side.
#include <map>
#include <string>
#include <vector>

#include "game/run/challenge.hpp"
#include "game/run/pairs.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

using game::run::pair_half;

struct TableRow {
    int draw, eyes;
    std::vector<int> further;  // the smoke-or-toxic draw
    std::string kind;
};

TEST(PairTable, EachDrawNamesItsHalf) {
    const std::vector<TableRow> rows = {
        {0, 0, {}, "game_can"},
        {5, 7, {}, "game_can"},
        {6, 0, {}, "game_can_falsecat"},
        {7, 0, {}, "game_can_falsecat"},
        {8, 0, {}, "game_cat"},
        {9, 0, {}, "game_cat"},
        {10, 0, {}, "game_cat_tail"},
        {11, 0, {}, "game_cat_eyes_piju"},
        {11, 6, {}, "game_cat_eyes_piju"},
        {11, 7, {}, "game_cat_eyes_pichi"},
        {12, 0, {}, "game_catncan"},
        {13, 0, {}, "game_cat_falsecan"},
        {14, 0, {0}, "game_smoke_can"},
        {14, 0, {1}, "game_toxic_can"},
    };
    for (const TableRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.draw) + "/" + std::to_string(row.eyes));
        Random r;
        r.force(row.further);
        EXPECT_EQ(pair_half(row.draw, row.eyes, r), row.kind);
        EXPECT_EQ(r.forced_left(), 0u);
    }
}

TEST(PairTable, OddsOverManyDraws) {
    const std::map<std::string, double> expected = {
        {"game_can", 6.0 / 15},
        {"game_can_falsecat", 2.0 / 15},
        {"game_cat", 2.0 / 15},
        {"game_cat_tail", 1.0 / 15},
        {"game_cat_eyes_piju", 7.0 / 120},
        {"game_cat_eyes_pichi", 1.0 / 120},
        {"game_catncan", 1.0 / 15},
        {"game_cat_falsecan", 1.0 / 15},
        {"game_smoke_can", 1.0 / 30},
        {"game_toxic_can", 1.0 / 30},
    };
    constexpr int kDraws = 120000;
    Random r(2024);
    std::map<std::string, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const int draw = r.range(0, game::run::kLastPairDraw);
        const int eyes = r.range(0, game::run::kLastPairEyes);
        seen[std::string(pair_half(draw, eyes, r))] += 1;
    }
    EXPECT_EQ(seen.size(), expected.size());
    for (const auto& [kind, p] : expected) {
        EXPECT_NEAR(static_cast<double>(seen[kind]) / kDraws, p, 0.006) << kind;
    }
}

class PairsMasterTest : public RunTest {
protected:
    void SetUp() override { begin(); }
    void begin() {
        start_run();
        hold_director();
        director()->set_timer(0, 200);  // as if a challenge were due; no spawn meanwhile
    }
    // Runs until the end of the run has put up its banner.
    void finish_run() {
        ASSERT_TRUE(gw.run_until([this] { return counted("game_over_banner") > 0; }, 150));
    }
};

TEST_F(PairsMasterTest, PlacesTheTwoHalves120PxApartAndGoes) {
    // left a can, right a cat: the can's look, then the cat's pichi draw
    gw.world().random().force({0, 8, 3, 2, 1});
    place("game_pairs_master", 0, 0);
    EXPECT_EQ(counted("game_pairs_master"), 0);
    Entity* can = gw.first("game_can");
    Entity* cat = gw.first("game_cat");
    ASSERT_NE(can, nullptr);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(can->x, kLeftX);
    EXPECT_EQ(cat->x, kRightX);
    EXPECT_EQ(can->y, kSpawnY);
    EXPECT_EQ(cat->y, kSpawnY);
}

TEST_F(PairsMasterTest, SmokeOrToxicIsDrawnAnewForEachSide) {
    // 14 on both sides; left smoke (colour 3), right toxic (colour 2)
    gw.world().random().force({14, 14, 0, 0, 3, 1, 2});
    place("game_pairs_master", 0, 0);
    ASSERT_NE(gw.first("game_smoke_can"), nullptr);
    ASSERT_NE(gw.first("game_toxic_can"), nullptr);
    EXPECT_EQ(gw.first("game_smoke_can")->x, kLeftX);
    EXPECT_EQ(gw.first("game_toxic_can")->x, kRightX);
    EXPECT_EQ(gw.world().random().forced_left(), 0u);
}

TEST_F(PairsMasterTest, TwoEyesShareOneVariantAndTheSecondOnesCan) {
    gw.world().random().force({11, 11, 7, 2, 4});
    place("game_pairs_master", 0, 0);
    EXPECT_EQ(counted("game_cat_eyes_pichi"), 2);
    EXPECT_EQ(counted("game_cat_eyes_piju"), 0);
    EXPECT_EQ(gw.g().image_index_eyes, 4);
}

// Every look that can be half of a pair keeps its press area within 120 px,
// so the two halves never take each other's press.
TEST_F(PairsMasterTest, HalvesSideBySideNeverShareAPress) {
    gw.world().random().force({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    const std::vector<std::string> kinds(game::run::kPairKinds.begin(),
                                         game::run::kPairKinds.end());
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        Entity* left = place(kind, kLeftX, kSpawnY);
        Entity* right = place(kind, kRightX, kSpawnY);
        EXPECT_LT(left->box().right, right->box().left);
        left->remove();
        right->remove();
    }
    // The smoke can's valve stands high enough to be pressed at all.
    Entity* smoke = place("game_smoke_can", kSpawnX, kSpawnY);
    EXPECT_LE(smoke->box().top, kSpawnY - 80);
}

TEST_F(PairsMasterTest, PressedEyesFreezeTheCanBesideThem) {
    place("game_cat_eyes_piju", kLeftX, kSpawnY);
    place("game_can", kRightX, kSpawnY);
    gw.tap(kLeftX, kSpawnY);
    EXPECT_EQ(counted("game_can"), 0) << "frozen at once";
    gw.run(kCanLife + 5);
    EXPECT_EQ(gw.g().counter_eyes, 1);
    EXPECT_EQ(gw.g().counter_can, 0) << "the frozen can never times out";
    finish_run();
    EXPECT_EQ(gw.g().totalgames, 1);
}

TEST_F(PairsMasterTest, EachCatLikeHalfFreezesTheOther) {
    struct Case {
        std::string pressed, other;
    };
    const std::vector<Case> cases = {{"game_cat_tail", "game_smoke_can"},
                                     {"game_catncan", "game_cat_tail"},
                                     {"game_cat_eyes_pichi", "game_cat_eyes_piju"},
                                     {"game_cat_tail", "game_can_falsecat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed + " beside " + c.other);
        fresh_launch();
        begin();
        gw.world().random().force({1, 1, 1, 1});
        place(c.pressed, kLeftX, kSpawnY);
        place(c.other, kRightX, kSpawnY);
        gw.tap(kLeftX, kSpawnY);
        EXPECT_EQ(counted(c.other), 0);
        finish_run();
        EXPECT_EQ(gw.g().totalgames, 1);
        EXPECT_EQ(gw.g().counter_can + gw.g().counter_falsecat, 0);
    }
}

// Two tails pressed one after the other inside the first one's wait: each
// counts, the run is counted once.
TEST_F(PairsMasterTest, TwoHalvesFailingTogetherCountOneRunAndTwoCounters) {
    for (const char* kind : {"game_cat_tail", "game_cat_eyes_piju"}) {
        SCOPED_TRACE(kind);
        fresh_launch();
        begin();
        gw.g().gamescore = 7;
        gw.world().random().force({1, 1, 1, 1});
        place(kind, kLeftX, kSpawnY);
        place(kind, kRightX, kSpawnY);
        gw.tap(kLeftX, kSpawnY);
        gw.tap(kRightX, kSpawnY);
        finish_run();
        EXPECT_EQ(gw.g().counter_tail + gw.g().counter_eyes, 2);
        EXPECT_EQ(gw.g().totalgames, 1);
        EXPECT_EQ(gw.g().totalpoints, 7);
        EXPECT_EQ(counted("game_over_banner"), 1);
    }
}

// The fault: the pause and the exit question's "no" woke everything, so a
// half that a pressed cat had frozen came back, timed out, raised a second
// counter and saved the run again.
TEST_F(PairsMasterTest, AFrozenHalfStaysFrozenThroughPauseAndTheExitQuestion) {
    constexpr double kNoX = 290, kAnswerY = 500;
    for (const char* frozen : {"game_can", "game_smoke_can"}) {
        SCOPED_TRACE(frozen);
        fresh_launch();
        begin();
        gw.world().random().force({1, 1, 1, 1});
        place("game_cat_tail", kLeftX, kSpawnY);
        place(frozen, kRightX, kSpawnY);
        gw.tap(kLeftX, kSpawnY);
        ASSERT_EQ(counted(frozen), 0);
        // The game is sent away during the tail's wait, and comes back.
        gw.background();
        gw.step();
        ASSERT_EQ(counted("pause"), 1);
        gw.tap(240, 400);
        ASSERT_EQ(counted("pause"), 0);
        EXPECT_EQ(counted(frozen), 0) << "the pause wakes only what it froze";
        EXPECT_EQ(counted("game_cat_tail"), 1);
        finish_run();
        const int writes = gw.ini.writes;
        // Over the banner: back, then "no".
        gw.key_down(Key::back);
        gw.step();
        gw.key_up(Key::back);
        gw.step();
        ASSERT_EQ(counted("exit_no"), 1);
        gw.tap(kNoX, kAnswerY);
        EXPECT_EQ(counted("exit_no"), 0);
        EXPECT_EQ(counted(frozen), 0) << "the question wakes only what it froze";
        gw.run(60);
        EXPECT_EQ(gw.g().counter_can, 0);
        EXPECT_EQ(counted("game_smokegas"), 0);
        EXPECT_EQ(gw.g().counter_tail, 1);
        EXPECT_EQ(gw.g().totalgames, 1);
        EXPECT_EQ(gw.ini.writes, writes) << "nothing saved again";
        EXPECT_EQ(counted("game_gameover"), 0);
    }
}

TEST_F(PairsMasterTest, BothHalvesLeftAloneBringTheNextChallengeAfterTheLater) {
    gw.world().random().force({1, 1});
    place("game_cat_tail", kLeftX, kSpawnY);
    gw.run(5);
    place("game_catncan", kRightX, kSpawnY);
    gw.run(26 - 5);
    EXPECT_EQ(counted("game_cat_tail"), 0);
    EXPECT_EQ(director()->timer(0), kRearm);
    gw.run(5);
    EXPECT_EQ(counted("game_catncan"), 0);
    EXPECT_EQ(director()->timer(0), kRearm) << "set again by the later half";
}

}  // namespace
}  // namespace vimbo::test
