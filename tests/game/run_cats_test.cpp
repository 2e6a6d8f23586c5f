// The cat and the false can: left alone they pass, pressed they end the run;
// their pichi variants end it with a score of 0.
#include <algorithm>
#include <string>
#include <vector>

#include "game/run/cats.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

using game::run::GameCat;
using game::run::GameCatFalsecan;

// True if some drawn line begins with the prefix. rfind with position 0 can match only at the very
// start, so the same text further along a line does not count.
bool drew(const RecordingCanvas& c, const std::string& prefix) {
    return std::any_of(c.lines.begin(), c.lines.end(),
                       [&prefix](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Both kinds go through the same frames: still there after kCanLife of them, gone one step later.
// The director's timer is read in that very step, before it has begun to count down from kRearm.
TEST_F(RunTest, CatOrFalseCanLeftAloneLeavesWithoutPoints) {
    for (const std::string kind : {"game_cat", "game_cat_falsecan"}) {
        SCOPED_TRACE(kind);
        fresh_launch();
        start_run();
        hold_director();
        gw.world().random().force({1});  // not the pichi variant
        Entity* cat = place(kind, kSpawnX, kSpawnY);
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(cat->anim_speed, 0.2);
        gw.run(kCanLife);
        EXPECT_EQ(counted(kind), 1);
        gw.step();
        EXPECT_EQ(counted(kind), 0);
        EXPECT_EQ(director()->timer(0), kRearm);
        EXPECT_EQ(gw.g().gamescore, 0);
        EXPECT_EQ(counted("game_hit"), 0);
        EXPECT_EQ(counted("game_gameover"), 0);
    }
}

// The forced draw has to be queued before place, because the piece picks its variant while it is
// being made.
TEST_F(RunTest, PressedCatEndsTheRunByItsVariant) {
    struct Case {
        int draw;  // the one-in-six draw: 0 gives the pichi cat
        double pichi;
        std::string look;
        int angry_frame;
        std::string end;
        double score_after;
    };
    const std::vector<Case> cases = {
        {1, 0, "spr_cat", 0, "game_gameover", 4},
        {0, 1, "spr_pichi_normal", 1, "game_points_zero_over", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        fresh_launch();
        start_run();
        hold_director();
        // A score above zero tells the two ends apart: game_gameover leaves the 4 alone,
        // game_points_zero_over wipes it to 0.
        gw.g().gamescore = 4;
        gw.world().random().force({c.draw});
        auto* cat = dynamic_cast<GameCat*>(place("game_cat", kSpawnX, kSpawnY));
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(cat->pichi, c.pichi);
        EXPECT_EQ(cat->sprite_name(), c.look);
        EXPECT_EQ(cat->anim_speed, 0.2);

        const int hisses = gw.sound.plays("snd_cat_angry");  // the mixer outlives launches
        gw.tap(kSpawnX, kSpawnY);
        EXPECT_EQ(cat->sprite_name(), "spr_cats_angry");
        EXPECT_EQ(cat->shown_frame(), c.angry_frame);
        EXPECT_EQ(cat->anim_speed, 0);
        EXPECT_EQ(cat->timer(0), -1) << "an angry cat stays";
        EXPECT_EQ(gw.sound.plays("snd_cat_angry") - hisses, 1);
        EXPECT_EQ(gw.g().counter_cat, 1);
        EXPECT_EQ(gw.g().click, 0);
        EXPECT_EQ(counted(c.end), 1);
        EXPECT_EQ(gw.g().gamescore, c.score_after);

        gw.tap(kSpawnX, kSpawnY);  // a second press changes nothing
        EXPECT_EQ(gw.g().counter_cat, 1);
        EXPECT_EQ(gw.sound.plays("snd_cat_angry") - hisses, 1);
        EXPECT_EQ(counted(c.end), 1);

        // The totals are read only once the banner is up. Both cases expect one game, so the
        // second relies on fresh_launch dropping what the first one counted.
        gw.run_until([this] { return counted("game_over_banner") > 0; }, 120);
        EXPECT_EQ(gw.g().totalgames, 1);
        EXPECT_EQ(gw.g().totalpoints, c.score_after);
    }
}

// The pressed piece is replaced by another kind, so everything after the press is checked through
// out and no longer through falsecan.
TEST_F(RunTest, PressedFalseCanBurstsOutAndEndsTheRunAfterItsAnimation) {
    struct Case {
        int draw;  // the one-in-eight draw: 0 gives the pichi variant
        // Runs opposite to the draw: draw 0 gives marker 1. It is compared with the pichi field
        // and with the number drawn after the sprite name, as in "sprite spr_cat_empty 1 200 500".
        int marker;
        std::string outcome, end;
    };
    const std::vector<Case> cases = {
        {1, 0, "game_cat_falsecan_piju", "game_gameover"},
        {0, 1, "game_cat_falsecan_pichi", "game_points_zero_over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        fresh_launch();
        start_run();
        hold_director();
        gw.g().gamescore = 3;
        gw.world().random().force({c.draw});
        auto* falsecan = dynamic_cast<GameCatFalsecan*>(place("game_cat_falsecan", 200, 500));
        ASSERT_NE(falsecan, nullptr);
        EXPECT_EQ(falsecan->pichi, c.marker);
        EXPECT_TRUE(
            drew(gw.draw(), "sprite spr_cat_empty " + std::to_string(c.marker) + " 200 500"));

        const int hisses = gw.sound.plays("snd_cat_angry");  // the mixer outlives launches
        // Press and step are separate here, with the release further down, so that the checks
        // between them see the frame of the press itself.
        gw.press(200, 500);
        gw.step();
        EXPECT_EQ(counted("game_cat_falsecan"), 0);
        Entity* out = gw.first(c.outcome);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->x, 200);
        EXPECT_EQ(out->y, 500);
        // substr(5) cuts off "game_", so game_cat_falsecan_piju must show spr_cat_falsecan_piju.
        EXPECT_EQ(out->sprite_name(), "spr_" + c.outcome.substr(5));
        // Without a number the prefix matches the empty can of either variant.
        EXPECT_FALSE(drew(gw.draw(), "sprite spr_cat_empty")) << "the outcome shows itself only";
        EXPECT_EQ(gw.g().click, 0);
        // The press is booked on counter_catncan alone; counter_falsecat has to stay at 0.
        EXPECT_EQ(gw.g().counter_catncan, 1);
        EXPECT_EQ(gw.g().counter_falsecat, 0);
        EXPECT_EQ(gw.sound.plays("snd_cat_angry") - hisses, 1);
        EXPECT_EQ(counted(c.end), 0) << "not before the animation has played";
        gw.release();
        gw.step();

        gw.tap(200, 500);  // the outcome takes no press
        EXPECT_EQ(gw.g().counter_catncan, 1);

        // An animation speed of 0 marks the end of the animation, and by then the end piece must
        // exist. Without that stop within 40 frames the checks below would mean nothing, hence the
        // ASSERT.
        ASSERT_TRUE(gw.run_until([out] { return out->anim_speed == 0; }, 40));
        EXPECT_EQ(out->shown_frame(), 4);
        EXPECT_EQ(counted(c.end), 1);
        gw.run(10);
        EXPECT_EQ(out->shown_frame(), 4) << "it rests";
        // Summing both kinds shows that the resting outcome makes neither a second end nor the
        // other variant's.
        EXPECT_EQ(counted("game_gameover") + counted("game_points_zero_over"), 1);
    }
}

}  // namespace
}  // namespace vimbo::test
