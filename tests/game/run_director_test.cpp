// The director: the opening of a run, the first can, the re-arming by a
// success, and the spawn table.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/registry.hpp"
#include "game/run/director.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

using game::run::spawn_for;
using game::run::SpawnDraws;

TEST_F(RunTest, OpeningSetsTheRunUp) {
    gw.g().gamescore = 7;
    gw.g().click = 0;
    start_run();
    EXPECT_EQ(gw.g().click, 1);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(counted("game_MASTER"), 1);
    EXPECT_EQ(counted("game_score_draw"), 1);
    EXPECT_EQ(gw.world().background(0), "spr_game_bkg");
    // The exit question exists (the start-up made it) but sleeps during the run.
    ASSERT_TRUE(gw.world().has_kind("exit_game"));
    EXPECT_EQ(counted("exit_game"), 0);
}

// The pause thaws the run but not the exit question the run holds asleep:
// the back key keeps doing nothing until the game-over picture.
TEST_F(RunTest, APauseDuringTheRunLeavesTheExitQuestionAsleep) {
    start_run();
    gw.run(5);
    gw.background();
    gw.step();
    ASSERT_EQ(counted("pause"), 1);
    EXPECT_EQ(counted("game_MASTER"), 0);
    gw.press(240, 400);
    gw.release();
    gw.step();
    ASSERT_EQ(counted("pause"), 0);
    EXPECT_EQ(counted("game_MASTER"), 1);
    EXPECT_EQ(counted("exit_game"), 0);
    gw.key_down(Key::back);
    gw.step();
    EXPECT_EQ(counted("exit_yes"), 0);
    EXPECT_EQ(counted("game_MASTER"), 1);
}

TEST_F(RunTest, FirstCanComesThirtyFramesAfterTheScreenStarts) {
    start_run();
    gw.run(kOpening - 1);
    EXPECT_EQ(counted("game_can"), 0);
    gw.step();
    Entity* can = gw.first("game_can");
    ASSERT_NE(can, nullptr);
    EXPECT_EQ(can->x, kSpawnX);
    EXPECT_EQ(can->y, kSpawnY);
    EXPECT_EQ(counted("game_can"), 1);
}

TEST_F(RunTest, TapScoresAndBringsTheNextChallengeThirtyFramesLater) {
    start_run();
    Entity* can = first_can();
    ASSERT_NE(can, nullptr);
    gw.press(kSpawnX, kSpawnY);
    gw.step();  // the frame of the tap
    EXPECT_EQ(counted("game_can"), 0);
    Entity* hit = gw.first("game_hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->x, kSpawnX);
    EXPECT_EQ(hit->y, kSpawnY - 60);
    EXPECT_EQ(hit->anim_speed, 0);
    EXPECT_EQ(gw.sound.plays("snd_hit"), 1);
    Entity* popup = gw.first("game_points_plus1");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->x, 300);
    EXPECT_EQ(popup->y, 50);
    EXPECT_EQ(gw.g().gamescore, 1);
    EXPECT_EQ(director()->timer(0), kRearm);

    gw.release();
    gw.run(8);  // the hit shows for 8 frames
    EXPECT_EQ(counted("game_hit"), 0);
    gw.run(kRearm - 9);
    EXPECT_EQ(counted("game_can"), 0);
    gw.world().random().force({0, 0, 0, 0});  // case 0: a plain can
    gw.step();
    ASSERT_NE(gw.first("game_can"), nullptr);
    EXPECT_EQ(gw.first("game_can")->x, kSpawnX);
}

TEST_F(RunTest, SecondSuccessRestartsTheDelayAndOnlyOneChallengeComes) {
    start_run();
    hold_director();
    place("game_can", kLeftX, kSpawnY);
    place("game_can", kRightX, kSpawnY);
    gw.tap(kLeftX, kSpawnY);
    gw.run(10);
    gw.tap(kRightX, kSpawnY);  // 12 frames after the first success
    EXPECT_EQ(gw.g().gamescore, 2);
    EXPECT_EQ(director()->timer(0), kRearm - 1);
    gw.run(kRearm - 2);  // past the moment the first success alone would have spawned
    EXPECT_EQ(counted("game_can"), 0);
    EXPECT_EQ(counted("game_cat"), 0);
    gw.world().random().force({1, 0, 0, 0});  // case 1: a cat
    gw.step();
    EXPECT_EQ(counted("game_cat"), 1);
    gw.run(3);
    EXPECT_EQ(counted("game_cat"), 1) << "one spawn only";
}

// ------------------------------------------------------------ spawn table
struct SpawnRow {
    std::vector<int> forced;  // azar, azar_can, azar_false, azar_camo, then the table's own draws
    std::string kind;
    double x, y;
};

const std::vector<SpawnRow> kSpawnRows = {
    {{0, 0, 4, 6}, "game_can", 240, 540},
    {{0, 6, 0, 0}, "game_can", 240, 540},
    {{0, 7, 0, 0}, "game_can_distraction", 240, 540},
    {{1, 7, 4, 6}, "game_cat", 240, 540},
    {{2, 0, 0, 0}, "game_pairs_master", 0, 0},
    {{3, 0, 0, 0}, "game_cat_eyes_master", 0, 0},
    {{4, 0, 0, 0}, "game_catncan", 240, 540},
    {{5, 0, 0, 0}, "game_cat_tail", 240, 540},
    {{6, 7, 3, 6}, "game_can_falsecat", 240, 540},
    {{6, 0, 4, 0}, "game_cat_falsecan", 240, 540},
    {{7, 0, 0, 0}, "game_appear", 240, 540},
    {{8, 0, 0, 0}, "game_colours_master", 240, 540},
    {{9, 0, 0, 5, 80, 750}, "game_camo", 80, 725},  // whole on the field
    {{9, 0, 0, 6, 370, 370}, "game_cat_camo", 370, 370},
    {{10, 0, 0, 0, 0}, "game_golden", 240, 540},
    {{10, 0, 0, 0, 1}, "game_golden", 240, 540},
    {{10, 0, 0, 0, 2}, "game_goldenfake", 240, 540},
    {{11, 0, 0, 0, 0, 250}, "game_horizontal", -80, 250},
    {{11, 0, 0, 0, 1, 750}, "game_horizontal", 560, 725},
    {{12, 0, 0, 0}, "game_maths_master", 0, 0},
    {{13, 0, 0, 0}, "game_russian_master", 0, 0},
    {{14, 0, 0, 0, 50, 750}, "game_timer_can", 55, 725},  // the can and its badge
    {{14, 0, 0, 0, 430, 250}, "game_timer_can", 408, 250},
    {{15, 0, 0, 0}, "game_can_away_cat", 240, 540},
    {{16, 0, 0, 0}, "game_can_shit", 240, 540},
    {{17, 0, 0, 0, 0}, "game_smoke_can", 240, 540},
    {{17, 0, 0, 0, 2}, "game_smoke_can", 240, 540},
    {{17, 0, 0, 0, 3}, "game_toxic_can", 240, 540},
};

std::string row_name(const SpawnRow& row) {
    std::string s;
    for (int v : row.forced) s += std::to_string(v) + " ";
    return s + "-> " + row.kind;
}

TEST(SpawnTable, EachCaseNamesItsChallengeAndPlace) {
    for (const SpawnRow& row : kSpawnRows) {
        SCOPED_TRACE(row_name(row));
        const SpawnDraws d{row.forced[0], row.forced[1], row.forced[2], row.forced[3]};
        Random r;
        r.force(std::vector<int>(row.forced.begin() + 4, row.forced.end()));
        const auto s = spawn_for(d, r);
        EXPECT_EQ(s.kind, row.kind);
        EXPECT_EQ(s.x, row.x);
        EXPECT_EQ(s.y, row.y);
        EXPECT_EQ(r.forced_left(), 0u) << "every draw of the case is used";
    }
}

// A world holding only the run: its spine and every challenge family.
class SpineWorld : public ::testing::Test {
protected:
    GameWorld gw;
    void SetUp() override {
        gw.world_ptr = std::make_unique<World>(
            Ports{&gw.sound, &gw.ini, &gw.http, &gw.resolver, &gw.browser, &gw.dialogs, &gw.clock},
            &gw.game, nullptr);
        gw.world().set_strict_names(false);  // the shell's kinds are missing on purpose
        game::add_run_sprites(gw.world());
        game::register_saved_data(gw.world());
        game::register_run(gw.world());
        gw.world().random().fix_seed(7);
        gw.world().random().seed_with(7);
        gw.world().start("rm_game");
        gw.step();
    }
};

// Every case plays its real challenge: no plain can stands in for any.
TEST_F(SpineWorld, DirectorCreatesTheDrawnChallengeOfEveryCase) {
    // These two place or move themselves as soon as they are made.
    const std::vector<std::string> on_the_move = {"game_appear", "game_horizontal"};
    // Masters that place their pieces and go at once: what one of them leaves,
    // with the draws it makes.
    struct Placed {
        std::string kind;
        double x, y;
        std::vector<int> draws;
    };
    const std::map<std::string, Placed> masters = {
        {"game_pairs_master", {"game_can", 180, 540, {0, 0, 0, 0, 0}}},
        {"game_cat_eyes_master", {"game_cat_eyes_piju", 240, 540, {1, 0}}},
    };
    for (const SpawnRow& row : kSpawnRows) {
        SCOPED_TRACE(row_name(row));
        ASSERT_TRUE(gw.world().has_kind(row.kind));
        gw.world().restart_screen();
        gw.step();
        Entity* d = gw.first("game_MASTER");
        ASSERT_NE(d, nullptr);
        d->set_timer(1, -1);
        d->set_timer(0, 1);
        gw.world().random().force(row.forced);
        const auto master = masters.find(row.kind);
        if (master != masters.end()) gw.world().random().force(master->second.draws);
        const bool moves =
            std::find(on_the_move.begin(), on_the_move.end(), row.kind) != on_the_move.end();
        if (moves) gw.world().random().force({1});  // the can, not the cat of one in four
        gw.run(2);
        EXPECT_EQ(gw.world().random().forced_left(), 0u);
        std::string kind = row.kind;
        double x = row.x, y = row.y;
        if (master != masters.end()) {
            EXPECT_EQ(gw.count(row.kind), 0) << "the master has placed its pieces and gone";
            kind = master->second.kind;
            x = master->second.x;
            y = master->second.y;
        } else {
            EXPECT_EQ(gw.count(kind), 1) << kind;
        }
        if (kind != "game_can") {
            EXPECT_EQ(gw.world().find_at("game_can", 240, 540), nullptr) << "no stand-in";
        }
        if (moves) continue;
        Entity* made = gw.world().find_at(kind, x, y);
        ASSERT_NE(made, nullptr) << kind;
        EXPECT_EQ(made->x, x);
        EXPECT_EQ(made->y, y);
    }
}

}  // namespace
}  // namespace vimbo::test
