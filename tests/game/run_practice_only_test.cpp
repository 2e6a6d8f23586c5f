// The challenges only practice sends: the tough, repeating, shrinking and
// minus cans, the UFO, the bearded can and the arcade letters, each played
// through the practice screen as a player would.
#include <algorithm>
#include <string>
#include <vector>

#include "game/run/beard.hpp"
#include "game/run/tough.hpp"
#include "game/run/ufo.hpp"
#include "run_practice_helpers.hpp"

namespace vimbo::test {
namespace {

// The x expected of the popup of each challenge below except the letters, whose popup stands at
// 300.
constexpr double kOwnPopupX = 280;

// A popup of `kind` stands at (x, 50).
bool popup_at(GameWorld& gw, const std::string& kind, double x) {
    // Looks at the first popup of the kind only, and a missing one gives false. An older popup of
    // the same kind elsewhere would hide the one meant.
    const Entity* p = gw.first(kind);
    return p != nullptr && p->x == x && p->y == 50;
}

// ---------------------------------------------------------------- tough can
class ToughCanTest : public PracticeTest {
protected:
    // Looked up afresh at each call and null once the can has gone, so a test can ask again after
    // a tap without keeping a pointer to a removed can.
    game::run::GameChuck* can() { return gw.world().first<game::run::GameChuck>(); }
    // Each tap takes two frames, one for the press and one for the release, which the tests below
    // count against the can's time: 11 taps are 22 frames.
    void taps(int n) {
        for (int i = 0; i < n; ++i) gw.tap(kSpawnX, kSpawnY);
    }
};

TEST_F(ToughCanTest, TwelveTapsInTimeBreakIt) {
    start_practice(kToughRow);
    ASSERT_NE(can(), nullptr);
    EXPECT_EQ(counted("game_chuck_health"), 1);
    taps(11);
    ASSERT_NE(can(), nullptr);
    EXPECT_EQ(can()->current_canhealth, 1);
    // Pressed without the release, so that the checks see the very frame in which the health goes
    // from 1 to 0.
    gw.press(kSpawnX, kSpawnY);
    gw.step();
    EXPECT_EQ(counted("game_chuck"), 0) << "the twelfth tap breaks it at once";
    EXPECT_EQ(counted("game_chuck_health"), 0);
    EXPECT_EQ(counted("game_hit"), 1);
    EXPECT_TRUE(popup_at(gw, "game_points_plus1", kOwnPopupX));
    expect_paid("game_points_plus1", 1);
}

TEST_F(ToughCanTest, ElevenTapsSetTheScoreToZeroAndEndTheRun) {
    start_practice(kToughRow);
    gw.g().gamescore = 6;
    taps(11);
    // The can has 60 frames. The taps used 22 of them, and 37 more lead to the last frame before
    // its time is up.
    gw.run(60 - 22 - 1);
    EXPECT_EQ(counted("game_points_zero_over"), 0);
    gw.step();
    EXPECT_TRUE(popup_at(gw, "game_points_zero_over", kOwnPopupX));
    EXPECT_EQ(gw.g().gamescore, 0);
    ASSERT_NE(can(), nullptr) << "the can stays until the run has ended";
    EXPECT_EQ(can()->alpha, 0.5);
    // The gate is shut and the director gone as soon as the popup appears; the banner follows only
    // later.
    EXPECT_TRUE(run_over());
    EXPECT_TRUE(reach_banner());
}

// The can breaks at zero or less. A test for exactly zero would leave a can at -1 standing until
// its time ran out.
TEST_F(ToughCanTest, HealthBelowZeroStillBreaksIt) {
    start_practice(kToughRow);
    can()->current_canhealth = -1;
    gw.step();
    EXPECT_EQ(counted("game_chuck"), 0);
    expect_paid("game_points_plus1", 1);
}

// Each pair of values stands on either side of a change: 10 still gives -1, no crack, and 9 gives
// frame 0; 7 and 6 part frames 0 and 1, 4 and 3 part frames 1 and 2.
TEST(ToughCanCracks, SpreadAtNineSixAndThreeTapsLeft) {
    const std::vector<std::pair<double, int>> cases = {{12, -1}, {10, -1}, {9, 0}, {7, 0},
                                                       {6, 1},   {4, 1},   {3, 2}, {0, 2}};
    for (const auto& [health, frame] : cases) {
        EXPECT_EQ(game::run::crack_frame(health), frame) << health << " taps left";
    }
}

// ---------------------------------------------------------------- repeating can
class RepeatTest : public PracticeTest {
protected:
    // Taps the can; the splash decides `chain` 8 frames later.
    void tap_can_then(int chain) {
        gw.tap(kSpawnX, kSpawnY);
        EXPECT_EQ(counted("game_repeat"), 0);
        ASSERT_EQ(counted("game_repeat_hit"), 1);
        // Forced after the tap, so that nothing drawn during the tap can use the number up. The
        // release frame and the 7 below make the 8 frames from the press to the decision.
        gw.world().random().force({chain});
        gw.run(7);
        EXPECT_EQ(counted("game_repeat_hit"), 0);
    }
};

// The forced number picks what follows the splash: 3 brings the can back, 4 ends the challenge
// with its point. The 8 and 9 of the next tests bring a cat test instead.
TEST_F(RepeatTest, TheCanComesBackWonOrEndsWithACatTest) {
    start_practice(kRepeatRow);
    ASSERT_EQ(counted("game_repeat"), 1);
    tap_can_then(3);
    ASSERT_EQ(counted("game_repeat"), 1) << "it comes back";
    EXPECT_EQ(gw.first("game_repeat")->timer(0), 25) << "with its full time";
    tap_can_then(4);
    EXPECT_EQ(counted("game_repeat"), 0);
    expect_paid("game_points_plus1", 1);
    EXPECT_TRUE(popup_at(gw, "game_points_plus1", kOwnPopupX));
}

TEST_F(RepeatTest, ACatTestPaysOnceTheCatHasGoneItsWay) {
    start_practice(kRepeatRow);
    gw.tap(kSpawnX, kSpawnY);
    // The first number chooses the cat test and the next ones its cat, so their order has to
    // follow the order in which the game draws them.
    gw.world().random().force({9, 0, 0});  // a cat test, with the tail's cat
    gw.run(7);
    ASSERT_EQ(counted("game_repeat_cats"), 1);
    EXPECT_EQ(counted("game_cat_tail"), 1);
    // The cat test lasts 25 frames: after 24 nothing is paid, and the next one pays the point and
    // removes the test together.
    gw.run(24);
    EXPECT_EQ(gw.g().gamescore, 0);
    gw.step();
    EXPECT_EQ(gw.g().gamescore, 1);
    EXPECT_EQ(counted("game_repeat_cats"), 0);
    EXPECT_EQ(counted("game_gameover"), 0);
}

TEST_F(RepeatTest, ACatPressedInTheTestEndsTheRunWithoutItsPoint) {
    start_practice(kRepeatRow);
    gw.tap(kSpawnX, kSpawnY);
    gw.world().random().force({8, 3, 0});  // a cat test with the eyes
    gw.run(7);
    ASSERT_EQ(counted("game_cat_eyes_piju"), 1);
    gw.tap(kSpawnX, kSpawnY);
    ASSERT_TRUE(gw.run_until([this] { return counted("game_gameover") == 1; }, 20));
    EXPECT_EQ(counted("game_repeat_cats"), 1);
    // The cat test outlives the game over, so its end still comes; 30 frames are more than its 25
    // and would show a point paid late.
    gw.run(30);
    EXPECT_EQ(counted("game_repeat_cats"), 0);
    EXPECT_EQ(counted("game_points_plus1"), 0) << "no point once the run has been counted";
    EXPECT_EQ(gw.g().gamescore, 0);
}

TEST_F(RepeatTest, ACanLeftAloneEndsTheRun) {
    start_practice(kRepeatRow);
    // The can's timer starts at 25, so 24 frames leave it one, and the next frame dims the can and
    // ends the run.
    gw.run(24);
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    EXPECT_EQ(gw.first("game_repeat")->alpha, 0.5);
    EXPECT_TRUE(run_over());
}

// ---------------------------------------------------------------- shrinking can
class ShrinkTest : public PracticeTest {
protected:
    // Practice of the shrinking can at its starting size number `size`
    // (0.8, 1.2, 1.6, 2 or 2.4).
    void start_at(int size) {
        gw.game.practice_row = kShrinkRow;
        gw.start("rm_practice");
        // Stops one frame short of the first challenge, because the can draws its look and size in
        // the frame it is sent. The two numbers must be waiting by then, in that order.
        gw.run(kOpening - 1);
        gw.world().random().force({0, size});  // its look, its size
        gw.step();
        ASSERT_EQ(counted("game_bigsmall"), 1);
    }
};

TEST_F(ShrinkTest, EachSizeNeedsItsTapsAndNotOneLess) {
    for (int size = 0; size < 5; ++size) {
        SCOPED_TRACE(size);
        fresh_launch();
        start_at(size);
        // One tap for each 0.4 of the size: number 0 is 0.8 and needs 2 taps, number 4 is 2.4 and
        // needs 6.
        const int needed = size + 2;
        for (int t = 1; t < needed; ++t) gw.tap(kSpawnX, kSpawnY);
        EXPECT_EQ(counted("game_bigsmall"), 1) << "one tap short";
        gw.tap(kSpawnX, kSpawnY);
        EXPECT_EQ(counted("game_bigsmall"), 0);
        // The last tap ran on for its release frame after the press that paid, so the wait for the
        // next challenge is one frame shorter.
        expect_paid("game_points_plus1", 1, kRearm - 1);
        EXPECT_TRUE(popup_at(gw, "game_points_plus1", kOwnPopupX));
    }
}

TEST_F(ShrinkTest, EachTapGivesFiveMoreFrames) {
    start_at(1);  // 1.2: three taps
    gw.tap(kSpawnX, kSpawnY);
    gw.tap(kSpawnX, kSpawnY);
    Entity* can = gw.first("game_bigsmall");
    ASSERT_NE(can, nullptr);
    // 25 frames to start with, 5 more for each of the two taps, less the 4 frames the taps took:
    // 31. The third tap is left out so that the can is still there to run out of time.
    EXPECT_EQ(can->timer(0), 25 + 10 - 4);
    gw.run(can->timer(0) - 1);
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    EXPECT_EQ(can->alpha, 0.5);
    EXPECT_TRUE(run_over());
}

// ---------------------------------------------------------------- minus can
TEST_F(PracticeTest, MinusCanCostsAPointWhenTappedAndNothingWhenLeftAlone) {
    // The same can is played twice, once tapped and once left to go. Tapping takes the score from
    // 3 to 2; waiting out its 25 frames costs nothing and does not end the run.
    start_practice(kMinusRow);
    gw.g().gamescore = 3;
    gw.press(kSpawnX, kSpawnY);
    gw.step();
    EXPECT_EQ(counted("game_can_minus"), 0);
    EXPECT_TRUE(popup_at(gw, "game_points_minus1", kOwnPopupX));
    expect_paid("game_points_minus1", 2);

    fresh_launch();
    start_practice(kMinusRow);
    gw.run(24);
    EXPECT_EQ(counted("game_can_minus"), 1);
    gw.step();
    EXPECT_EQ(counted("game_can_minus"), 0);
    expect_passed_without_points();
}

// ---------------------------------------------------------------- UFO
class UfoTest : public PracticeTest {
protected:
    game::run::GameOvni* ufo() { return gw.world().first<game::run::GameOvni>(); }
    void start_ufo() {
        // The song has to be set before the practice starts, so that there is music for the UFO to
        // fade out and bring back.
        gw.g().current_song = "snd_music_happyalley";
        start_practice(kUfoRow);
        ASSERT_NE(ufo(), nullptr);
    }
    // Runs until the script's position reaches `moment`.
    void run_to(int moment) {
        // A UFO that has gone does not satisfy the condition, so the wait then ends at its frame
        // limit and fails here instead of reading a null pointer. The >= also accepts a position
        // that passes the moment in one stride.
        ASSERT_TRUE(
            gw.run_until([this, moment] { return ufo() && ufo()->script_position() >= moment; }));
    }
    // Aims at where the UFO is now, since it moves between frames. The release gets no frame of
    // its own, so hits in a row take one frame each.
    void hit() {
        gw.press(ufo()->x, ufo()->y);
        gw.step();
        gw.release();
    }
};

TEST_F(UfoTest, HitsCountOnlyWithTheShieldDownAndEightWin) {
    start_ufo();
    EXPECT_EQ(gw.sound.volume("snd_music_happyalley"), 0) << "the music fades out";
    EXPECT_EQ(counted("game_ovni_health"), 1);
    run_to(55);
    EXPECT_EQ(ufo()->shield, 1);
    hit();
    EXPECT_EQ(ufo()->current_ovnihealth, 8) << "the shield is up";
    run_to(71);
    ASSERT_EQ(ufo()->shield, 0);
    // Seven hits take the health from 8 to 1. The UFO must still be there then, so that the eighth
    // is shown to be the one that wins.
    for (int i = 0; i < 7; ++i) hit();
    gw.step();
    ASSERT_NE(ufo(), nullptr);
    EXPECT_EQ(ufo()->current_ovnihealth, 1);
    hit();
    EXPECT_EQ(ufo(), nullptr);
    // Counts cannot be negative, so a sum of 0 means that all three are gone.
    EXPECT_EQ(counted("game_ovni_wall") + counted("solid_wall") + counted("game_ovni_health"), 0);
    EXPECT_EQ(counted("game_hit"), 1);
    EXPECT_TRUE(popup_at(gw, "game_points_plus1", kOwnPopupX));
    EXPECT_EQ(gw.sound.volume("snd_music_happyalley"), 1) << "the music comes back";
}

TEST_F(UfoTest, FencedOnFourSidesWhileItDashesAndGoneOffTheTopItEndsTheRun) {
    start_ufo();
    gw.g().gamescore = 4;
    run_to(51);
    EXPECT_EQ(counted("game_ovni_wall"), 2);
    EXPECT_EQ(counted("solid_wall"), 2) << "the sides are closed as the bars appear";
    // The extremes start at the opposite ends, so the first position already replaces them. From
    // then on they hold the furthest the UFO has been on each side.
    double left = 480, right = 0, top = 800, bottom = 0;
    while (ufo() != nullptr && ufo()->script_position() < 220) {
        left = std::min(left, ufo()->x);
        right = std::max(right, ufo()->x);
        top = std::min(top, ufo()->y);
        bottom = std::max(bottom, ufo()->y);
        gw.step();
    }
    // The loop also ends when the UFO has gone, which would leave the extremes looking good; this
    // tells the two endings apart.
    ASSERT_NE(ufo(), nullptr) << "it never left while fenced in";
    EXPECT_GT(left, 0);
    EXPECT_LT(right, 480);
    EXPECT_GT(top, 150);
    EXPECT_LT(bottom, 750);
    // The fence comes down in the frame after position 220. From then on nothing holds the UFO,
    // and its leaving costs the whole score.
    gw.step();
    EXPECT_EQ(counted("game_ovni_wall") + counted("solid_wall"), 0);
    ASSERT_TRUE(gw.run_until([this] { return ufo() == nullptr; }, 200));
    EXPECT_TRUE(popup_at(gw, "game_points_zero_over", kOwnPopupX));
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(counted("game_ovni_health"), 0);
    EXPECT_EQ(gw.sound.volume("snd_music_happyalley"), 1);
    EXPECT_TRUE(reach_banner());
}

TEST_F(UfoTest, ABounceStepsBackAndTurnsOnce) {
    start_ufo();
    run_to(51);
    // Headed straight at the left wall, one step from it.
    ufo()->x = 100;
    ufo()->y = 400;
    ufo()->set_motion(180, 25);
    // With the script paused nothing but the wall can change the motion, so the direction read at
    // the end is the work of the bounce alone.
    ufo()->pause_script();
    std::vector<double> xs;
    for (int i = 0; i < 12; ++i) {
        gw.step();
        xs.push_back(ufo()->x);
    }
    EXPECT_GT(*std::min_element(xs.begin(), xs.end()), 20 - 1);
    // Turned once, 180 becomes 0. A second turn, from still touching the wall in the next frame,
    // would send it back to 180 and into the wall again.
    EXPECT_NEAR(ufo()->direction(), 0, 1e-6) << "turned back once, not twice";
    EXPECT_GT(xs.back(), 100);
}

// ---------------------------------------------------------------- bearded can
class BeardTest : public PracticeTest {
protected:
    game::run::GameCanBeard* can() { return gw.world().first<game::run::GameCanBeard>(); }
    // Holds the finger over `n` hairs, one a frame.
    void shave(int n) {
        for (int i = 0; i < n; ++i) {
            // The first hair is asked for anew each time, because the one pressed before has been
            // removed. The finger stays down from hair to hair, so n hairs take n frames, and
            // letting go takes one more.
            Entity* hair = gw.first("game_can_hair");
            ASSERT_NE(hair, nullptr);
            gw.press(hair->x, hair->y);
            gw.step();
        }
        gw.release();
        gw.step();
    }
};

TEST_F(BeardTest, AllHairsShavedSmileThenPay) {
    start_practice(kBeardRow);
    ASSERT_NE(can(), nullptr);
    EXPECT_EQ(game::run::beard_hairs(), 83);
    EXPECT_EQ(counted("game_can_hair"), 83);
    EXPECT_EQ(gw.g().beard, 83);
    shave(83);
    EXPECT_EQ(counted("game_can_hair"), 0);
    // Taking off the last hair alone would leave 0; the count stands at -1 once the beard is done
    // and the can smiles.
    EXPECT_EQ(gw.g().beard, -1);
    ASSERT_NE(can(), nullptr);
    EXPECT_EQ(can()->face, 1);
    // The can's time is stopped while it smiles, so it cannot run out in the 29 frames before the
    // point is paid.
    EXPECT_EQ(can()->timer(0), -1);
    gw.run(28);
    EXPECT_EQ(gw.g().gamescore, 0);
    gw.step();
    EXPECT_EQ(can(), nullptr);
    EXPECT_TRUE(popup_at(gw, "game_points_plus1", kOwnPopupX));
    expect_paid("game_points_plus1", 1);
    EXPECT_EQ(counted("game_hit"), 0);
}

TEST_F(BeardTest, AFingerDraggedAlongARowShavesEveryHairItPasses) {
    start_practice(kBeardRow);
    const double row_y = can()->y - 56;
    gw.press(can()->x - 50, row_y);
    gw.step();
    // Twenty moves of 5 px lead from 50 px left of the can to 50 px right of it. The row has 11
    // hairs, so 72 of the 83 are left.
    for (double dx = -45; dx <= 50; dx += 5) {
        gw.move(can()->x + dx, row_y);
        gw.step();
    }
    EXPECT_EQ(gw.g().beard, 83 - 11);
}

TEST_F(BeardTest, RubbingAlongTheRowsAtTwentyPixelsAFrameShavesEveryHair) {
    start_practice(kBeardRow);
    // Row by row, to and fro, 20 px a frame from beyond one end of a row to
    // beyond the other, then 10 px down to the next row.
    const double left = can()->x - 60, right = can()->x + 60;
    // Ten rows from 96 px above the can's position down to 6 px above it. Each takes 6 frames
    // along and 1 down, which with the first press and the release makes 72 frames, well below
    // 115.
    double y = can()->y - 96;
    gw.press(left, y);
    gw.step();
    bool rightward = true;
    for (int row = 0; row < 10; ++row) {
        for (int k = 1; k <= 6; ++k) {
            gw.move(rightward ? left + 20 * k : right - 20 * k, y);
            gw.step();
        }
        // Turned before the step down: the finger already stands at the end where the next row
        // starts, so the move below goes straight down.
        rightward = !rightward;
        y += 10;
        gw.move(rightward ? left : right, y);
        gw.step();
    }
    gw.release();
    gw.step();
    EXPECT_EQ(counted("game_can_hair"), 0);
    EXPECT_EQ(gw.g().beard, -1) << "shaved well within the 115 frames";
    // The smile comes between the last hair and the point, so the popup is waited for; 40 frames
    // are more than the 29 it lasts.
    ASSERT_TRUE(gw.run_until([this] { return counted("game_points_plus1") == 1; }, 40));
    EXPECT_EQ(gw.g().gamescore, 1);
}

TEST_F(BeardTest, OneHairLeftAtTheEndSetsTheScoreToZeroAndHairsStayUnshaven) {
    start_practice(kBeardRow);
    gw.g().gamescore = 5;
    // Leaves one hair of the 83. That is enough to lose: when the time is up the face is 2 instead
    // of the smile's 1, and the score of 5 is gone.
    shave(82);
    ASSERT_TRUE(gw.run_until([this] { return counted("game_points_zero_over") == 1; }, 115));
    EXPECT_EQ(can()->face, 2);
    EXPECT_EQ(gw.g().gamescore, 0);
    Entity* last = gw.first("game_can_hair");
    ASSERT_NE(last, nullptr);
    gw.press(last->x, last->y);
    gw.step();
    EXPECT_EQ(counted("game_can_hair"), 1) << "the gate is closed";
    EXPECT_EQ(gw.g().beard, 1);
}

// ---------------------------------------------------------------- arcade letters
class LettersTest : public PracticeTest {
protected:
    // Practice of the letters with the board given: the shuffle's swaps keep
    // the letters in place, so that tiles 1, 2, ... hold A, B, ...; then the
    // size. Each case then puts its own letters on the tiles.
    void start_letters(int size) {
        gw.game.practice_row = kLettersRow;
        gw.start("rm_practice");
        gw.run(kOpening - 1);
        std::vector<int> draws;
        // The shuffle draws a partner for places 25 down to 1. Giving each place its own number
        // swaps it with itself and moves no letter. The size is drawn after these 25, so it goes
        // last.
        for (int i = 25; i > 0; --i) draws.push_back(i);
        draws.push_back(size);
        gw.world().random().force(draws);
        gw.step();
    }
    Entity* tile(int k) { return gw.first("game_abc" + std::to_string(k)); }
};

TEST_F(LettersTest, InOrderPaysAndTheTargetIsSetAtOnce) {
    start_letters(3);
    // All 26 forced numbers have been used. One left over would mean that the board is drawn in
    // another way than start_letters assumes, and the tiles would hold other letters.
    EXPECT_EQ(gw.world().random().forced_left(), 0u);
    EXPECT_EQ(gw.g().abc_ok, 1);
    EXPECT_EQ(counted("game_abc3"), 1);
    EXPECT_EQ(counted("game_abc4"), 0);
    EXPECT_EQ(gw.g().abecedario, 0) << "A, known from the start";
    ASSERT_NE(tile(3), nullptr);
    EXPECT_EQ(tile(3)->x, 240);
    EXPECT_EQ(tile(3)->y, 410);
    // Pressed before any further frame has run: a target set one frame late would make this right
    // letter count as wrong.
    gw.press(tile(1)->x, tile(1)->y);  // A, in the first frame of the challenge
    gw.step();
    gw.release();
    EXPECT_EQ(counted("game_abc1"), 0);
    gw.tap(tile(2)->x, tile(2)->y);
    gw.tap(tile(3)->x, tile(3)->y);
    EXPECT_EQ(counted("game_abc_master"), 0);
    EXPECT_TRUE(popup_at(gw, "game_points_plus1", 300));
    EXPECT_EQ(gw.g().gamescore, 1);
    ASSERT_NE(director(), nullptr);
    // The director is still there with its timer running, so the run goes on to another challenge.
    EXPECT_GT(director()->timer(0), 0);
}

TEST_F(LettersTest, ALetterOutOfOrderEndsTheRunAtOnce) {
    start_letters(4);
    gw.press(tile(3)->x, tile(3)->y);  // C before A
    gw.step();
    gw.release();
    gw.step();
    EXPECT_EQ(counted("game_abc_master"), 0);
    EXPECT_EQ(counted("game_abc1") + counted("game_abc3"), 0);
    EXPECT_EQ(counted("game_points_plus1"), 0);
    EXPECT_TRUE(run_over());
}

// Two letters get 2 x 25 - 5 = 45 frames, five get 120. Each size is checked one frame before its
// end and at it, on a fresh launch so that the lost run before it leaves nothing behind.
TEST_F(LettersTest, TheTimeIsTwentyFiveFramesALetterLessFive) {
    for (int size = 2; size <= 5; ++size) {
        SCOPED_TRACE(size);
        fresh_launch();
        start_letters(size);
        EXPECT_EQ(counted("game_abc5"), size == 5 ? 1 : 0);
        gw.run(25 * size - 5 - 1);
        EXPECT_EQ(counted("game_abc_master"), 1);
        gw.step();
        EXPECT_EQ(counted("game_abc_master"), 0);
        EXPECT_EQ(counted("game_abc1"), 0);
        EXPECT_TRUE(run_over());
    }
}

}  // namespace
}  // namespace vimbo::test
