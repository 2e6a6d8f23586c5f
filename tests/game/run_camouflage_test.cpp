// Camouflage and golden cans: the can that slowly shows itself and its cat,
// the golden can worth three and its fake that divides the score by three.
#include <string>
#include <vector>

#include "run_challenge_helpers.hpp"

namespace vimbo::test {
namespace {

// Drives the camouflaged can, its cat, the golden can and its fake through a tap and through being
// left alone, counting frames exactly. In the camouflage pair, the placed object is replaced by an
// outcome object, which waits some frames before the run is paid, passed or lost. The tests
// therefore look up the outcome by name, check that nothing is settled one frame early, then take
// the deciding step. The golden can settles at once, while its fake keeps the gate closed for a
// while.
constexpr double kX = 200, kY = 650;

class CamoTest : public ChallengeTest {
protected:
    // The press is handled by the step that follows it, so a tap costs one frame of the counts
    // below. The finger is not lifted.
    void tap_at(double x, double y) {
        gw.press(x, y);
        gw.step();
    }
};

TEST_F(CamoTest, CanTappedAtOnceIsPaidTwentyFramesLater) {
    start_quiet_run();
    // Closed by hand, so that the check after the placing proves the can opened it.
    gw.g().click = 0;
    Entity* can = place("game_camo", kX, kY);
    EXPECT_EQ(gw.g().click, 1) << "it opens the gate for itself";
    EXPECT_NEAR(can->alpha, 0.04, 1e-9);
    tap_at(kX, kY);
    Entity* found = gw.first("game_camo_yes");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(counted("game_camo"), 0);
    EXPECT_EQ(gw.g().gamescore, 0);
    // The tap made the outcome object; 19 frames and the single step below make the 20 of the
    // delay.
    gw.run(19);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_NEAR(found->alpha, 1, 1e-9);
    gw.step();
    EXPECT_EQ(counted("game_camo_yes"), 0);
    ASSERT_NE(gw.first("game_hit"), nullptr);
    EXPECT_EQ(gw.first("game_hit")->y, kY - 60);
    expect_paid("game_points_plus1", 1);
}

TEST_F(CamoTest, MissedCanShowsItselfAndEndsTheRun) {
    start_quiet_run();
    Entity* can = place("game_camo", kX, kY);
    gw.run(40);
    // The can starts at 0.04 and gains 0.005 a frame: 40 frames add 0.2. The comparison allows a
    // tolerance because the fractions are summed in floating point.
    EXPECT_NEAR(can->alpha, 0.24, 1e-9);
    gw.step();
    Entity* missed = gw.first("game_camo_no");
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(missed->shown_frame(), 1);
    tap_at(kX, kY);  // too late
    EXPECT_EQ(counted("game_camo_yes"), 0);
    // The late tap used one frame, so these 18 and the step below make 20 since game_camo_no
    // appeared.
    gw.run(18);
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    EXPECT_EQ(gw.first("game_camo_no"), missed) << "it stays";
    expect_lost_on("counter_camocan", gw.g().counter_camocan, "CAMUFLADA:   ");
}

TEST_F(CamoTest, CatLeftAloneLeavesAndAPressAfterItsTimeDoesNothing) {
    start_quiet_run();
    Entity* cat = place("game_cat_camo", kX, kY);
    EXPECT_NEAR(cat->alpha, 0.05, 1e-9);
    EXPECT_EQ(cat->anim_speed, 0.2);
    gw.run(39);
    // For the cat, the _yes object comes from leaving it alone; for the can, it comes from a tap.
    ASSERT_NE(gw.first("game_cat_camo_yes"), nullptr);
    tap_at(kX, kY);
    EXPECT_EQ(counted("game_cat_camo_no"), 0);
    gw.run(28);
    EXPECT_EQ(counted("game_cat_camo_yes"), 1);
    gw.step();
    EXPECT_EQ(counted("game_cat_camo_yes"), 0);
    expect_passed_without_points();
    EXPECT_EQ(gw.g().counter_camocat, 0);
}

TEST_F(CamoTest, CatPressedEvenWithTheGateClosedEndsTheRunThirtyFramesLater) {
    start_quiet_run();
    place("game_cat_camo", kX, kY);
    // Closed after the placing, so that nothing the cat does at its creation can open it again
    // before the press.
    gw.g().click = 0;  // it has a flag of its own
    const int hisses = gw.sound.plays("snd_cat_angry");
    gw.run(5);
    tap_at(kX, kY);
    Entity* angry = gw.first("game_cat_camo_no");
    ASSERT_NE(angry, nullptr);
    EXPECT_EQ(angry->sprite_name(), "spr_cat_camo_angry");
    EXPECT_EQ(angry->shown_frame(), 0);
    EXPECT_EQ(gw.sound.plays("snd_cat_angry"), hisses + 1);
    gw.run(29);
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    ASSERT_NE(gw.first("game_gameover"), nullptr);
    EXPECT_EQ(gw.first("game_gameover")->y, kY - 70);
    expect_lost_on("counter_camocat", gw.g().counter_camocat, "GATO CAMO:   ");
}

TEST_F(CamoTest, GoldenCanTappedIsWorthThreeAndMissedCostsNothing) {
    start_quiet_run();
    gw.g().gamescore = 2;
    Entity* golden = place("game_golden", 240, 540);
    EXPECT_EQ(golden->anim_speed, 0.2);
    tap_at(240, 540);
    // The second value is the resulting score: the 2 already held plus 3.
    expect_paid("game_points_plus3", 5);
    ASSERT_NE(gw.first("game_hit"), nullptr);

    fresh_launch();
    start_quiet_run();
    place("game_golden", 240, 540);
    gw.run(14);
    EXPECT_EQ(counted("game_golden"), 1);
    gw.step();
    EXPECT_EQ(counted("game_golden"), 0);
    expect_passed_without_points();
}

TEST_F(CamoTest, FakeGoldenTappedDividesTheScoreAndHoldsTheGateForThirtyFrames) {
    start_quiet_run();
    gw.g().gamescore = 8;
    place("game_goldenfake", 240, 540);
    gw.run(3);
    const int dents = gw.sound.plays("snd_hit_minus");
    tap_at(240, 540);
    // 8 / 3 is about 2.67, so rounding gives 3 where cutting off would give 2.
    EXPECT_EQ(gw.g().gamescore, 3);  // 8 thirds, rounded
    EXPECT_EQ(counted("game_points_divide3"), 1);
    EXPECT_EQ(gw.sound.plays("snd_hit_minus"), dents + 1);
    ASSERT_NE(gw.first("game_goldenfake_no"), nullptr);
    EXPECT_EQ(gw.first("game_goldenfake_no")->anim_speed, 0.5);
    EXPECT_EQ(gw.g().click, 0);
    tap_at(240, 540);  // ignored
    EXPECT_EQ(counted("game_goldenfake_no"), 1);
    EXPECT_EQ(counted("game_points_divide3"), 1);
    // The ignored tap took one frame; with these 28 and the step below, the gate has been held for
    // 30. The fake and its outcome object then go together.
    gw.run(28);
    EXPECT_EQ(counted("game_goldenfake"), 1);
    gw.step();
    EXPECT_EQ(counted("game_goldenfake"), 0);
    EXPECT_EQ(counted("game_goldenfake_no"), 0);
    EXPECT_EQ(gw.g().click, 1);
    EXPECT_EQ(director()->timer(0), kRearm);  // the next one 60 frames after the tap
    EXPECT_EQ(counted("game_gameover"), 0);
}

TEST_F(CamoTest, FakeGoldenLeftAloneCostsNothing) {
    start_quiet_run();
    // The score must not be 0 here: dividing 9 by mistake would leave 3, but dividing 0 would go
    // unnoticed.
    gw.g().gamescore = 9;
    place("game_goldenfake", 240, 540);
    gw.run(20);
    EXPECT_EQ(counted("game_goldenfake"), 1);
    gw.step();
    EXPECT_EQ(counted("game_goldenfake"), 0);
    EXPECT_EQ(gw.g().gamescore, 9);
    EXPECT_EQ(gw.g().click, 1);
    EXPECT_EQ(director()->timer(0), kRearm);
}

}  // namespace
}  // namespace vimbo::test
