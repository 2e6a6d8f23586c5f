// The can under the cat: drag the cat off the centre band, then tap the can,
// within 30 frames; one time in five the can holds eyes that must be left
// alone. The challenge's frames count from the cat's creation.
#include <string>

#include "game/run/can_away.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr double kCatY = kSpawnY;
constexpr double kCanOnlyX = 280, kCanOnlyY = 605;  // a point of the can the dragged cat leaves

class CanAwayTest : public RunTest {
protected:
    int steps = 0;
    void SetUp() override { begin(); }
    void begin() {
        start_run();
        hold_director();
        steps = 0;
    }
    // Places the cat (and so the can); `eyes` decides the can's one-in-five.
    Entity* place_cat(bool eyes, bool pichi = false) {
        gw.world().random().force(eyes ? std::vector<int>{2, 0, pichi ? 0 : 1}
                                       : std::vector<int>{2, 1});
        return place("game_can_away_cat", kSpawnX, kCatY);
    }
    game::run::GameCanAwayCat* cat() { return gw.world().first<game::run::GameCanAwayCat>(); }
    // One frame of the challenge (frame k is the k-th after the cat's creation).
    void step() {
        gw.step();
        ++steps;
    }
    void run_to(int k) {
        while (steps < k + 1) step();
    }
    // Presses the cat and drags it to x, a move per frame.
    void drag_to(double x) {
        gw.press(kSpawnX, kCatY);
        step();
        gw.move(x, kCatY);
        step();
    }
    void let_go() {
        gw.release();
        step();
    }
    void tap(double x, double y) {
        gw.press(x, y);
        step();
        gw.release();
        step();
    }
};

TEST_F(CanAwayTest, TheCatLiesOnTheCanAndShakesOnce) {
    Entity* c = place_cat(false);
    ASSERT_NE(gw.first("game_can_away"), nullptr);
    EXPECT_EQ(gw.first("game_can_away")->x, kSpawnX);
    EXPECT_EQ(gw.first("game_can_away")->shown_frame(), 2);
    EXPECT_EQ(c->xscale, 1.02);
    EXPECT_EQ(gw.g().click, 0);
    EXPECT_EQ(gw.g().click_away, 1);
    const std::vector<std::pair<int, double>> shake = {{1, 240}, {2, 236}, {4, 244}, {6, 240}};
    for (const auto& [frame, x] : shake) {
        run_to(frame);
        EXPECT_EQ(c->x, x) << "frame " << frame;
    }
}

TEST_F(CanAwayTest, ATapWhileTheCatCoversTheBandDoesNothing) {
    place_cat(false);
    run_to(8);
    tap(kSpawnX, 600);  // over the cat and the can: the cat follows, but stays in the band
    EXPECT_EQ(counted("game_can_away"), 1);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(gw.g().click, 0);
}

TEST_F(CanAwayTest, DragTheCatAsideThenTapTheCan) {
    place_cat(false);
    run_to(5);
    drag_to(150);
    EXPECT_EQ(cat()->x, 150);
    EXPECT_EQ(gw.g().click, 1) << "outside the band the gate opens";
    let_go();
    EXPECT_EQ(cat()->mouse_on, 0);
    gw.move(400, 100);
    step();
    EXPECT_EQ(cat()->x, 150) << "released, it stays";
    tap(kCanOnlyX, kCanOnlyY);
    EXPECT_EQ(gw.g().gamescore, 1);
    EXPECT_EQ(counted("game_can_away"), 0);
    EXPECT_EQ(counted("game_can_away_cat"), 0);
    EXPECT_EQ(counted("game_hit"), 1);
    EXPECT_EQ(director()->timer(0), kRearm - 1);
    run_to(45);
    EXPECT_EQ(counted("game_gameover"), 0);
}

TEST_F(CanAwayTest, TheGateStaysOpenWhenTheCatIsDraggedBack) {
    place_cat(false);
    run_to(4);
    drag_to(300);
    gw.move(kSpawnX, kCatY);
    step();
    EXPECT_EQ(cat()->x, kSpawnX);
    EXPECT_EQ(gw.g().click, 1);
}

TEST_F(CanAwayTest, ADragStopsAtEitherEndAndNeedsANewPress) {
    for (double end : {100.0, 380.0}) {
        SCOPED_TRACE(end);
        fresh_launch();
        begin();
        place_cat(false);
        run_to(6);
        drag_to(end == 100 ? 20 : 460);
        EXPECT_EQ(cat()->x, end);
        EXPECT_EQ(cat()->mouse_on, 0);
        gw.move(kSpawnX, kCatY);
        step();
        EXPECT_EQ(cat()->x, end) << "no longer following";
    }
}

// The fault: a drag under way went on after the challenge said the cat could
// no longer be dragged.
TEST_F(CanAwayTest, ADragUnderWayStopsWhenTheTimeIsUp) {
    place_cat(false);
    run_to(25);
    drag_to(200);  // held, the finger still down
    run_to(29);
    gw.move(160, kCatY);
    step();  // frame 30: the time is up
    EXPECT_EQ(gw.g().click_away, 0);
    EXPECT_EQ(cat()->mouse_on, 0);
    EXPECT_EQ(cat()->alpha, 0.5);
    const double x = cat()->x;
    gw.move(120, kCatY);
    step();
    EXPECT_EQ(cat()->x, x) << "the cat no longer follows the finger";
    EXPECT_EQ(gw.g().click, 1) << "opened by the drag, the gate stays open to the limit";
    gw.release();
    step();
    gw.press(cat()->x - 80, kCatY);  // a new press on the cat (off the can) does nothing either
    step();
    EXPECT_EQ(cat()->mouse_on, 0);
}

// The fault: from frame 30 a cat left aside closed the gate, so a late tap
// lost where the same tap won with the cat dragged back over the can.
TEST_F(CanAwayTest, AnyTapOnTheCanBeforeItsLimitWins) {
    struct Case {
        const char* name;
        double cat_left_at;
        int tap_frame;
    };
    for (const Case& c : {Case{"cat left aside", 150, 34}, Case{"cat dragged back", kSpawnX, 34},
                          Case{"cat left aside, last frame", 380, 38}}) {
        SCOPED_TRACE(c.name);
        fresh_launch();
        begin();
        place_cat(false);
        run_to(5);
        drag_to(300);
        gw.move(c.cat_left_at, kCatY);
        step();
        let_go();
        run_to(c.tap_frame - 1);
        tap(kCanOnlyX, kCanOnlyY);
        EXPECT_EQ(gw.g().gamescore, 1);
        EXPECT_EQ(counted("game_can_away"), 0);
        run_to(45);
        EXPECT_EQ(counted("game_gameover"), 0);
    }
}

TEST_F(CanAwayTest, TheCanNotTappedByFrameFortyEndsTheRunWithoutACounter) {
    gw.g().gamescore = 6;
    place_cat(false);
    run_to(30);
    EXPECT_EQ(gw.first("game_can_away")->alpha, 0.5);
    run_to(39);
    EXPECT_EQ(counted("game_gameover"), 0);
    run_to(40);
    EXPECT_EQ(counted("game_gameover"), 1);
    EXPECT_EQ(counted("game_can_away"), 0);
    EXPECT_EQ(counted("game_can_away_cat"), 0);
    EXPECT_EQ(gw.g().totalgames, 1);
    EXPECT_EQ(gw.g().totalpoints, 6);
    const game::GlobalState& g = gw.g();
    EXPECT_EQ(g.counter_can + g.counter_cat + g.counter_eyes + g.counter_catncan + g.counter_tail,
              0);
}

TEST_F(CanAwayTest, EyesLeftAloneLeaveAtFrame33AndTheGateOpens) {
    place_cat(true);
    run_to(3);
    EXPECT_EQ(counted("game_can_away"), 0);
    ASSERT_EQ(counted("game_cat_eyes_piju"), 1);
    EXPECT_EQ(gw.g().click, 0);
    EXPECT_EQ(gw.first("game_cat_eyes_piju")->x, kSpawnX);
    run_to(32);
    EXPECT_EQ(counted("game_cat_eyes_piju"), 1);
    run_to(33);
    EXPECT_EQ(counted("game_cat_eyes_piju"), 0);
    EXPECT_EQ(director()->timer(0), kRearm);
    EXPECT_EQ(counted("game_can_away_cat"), 0);
    EXPECT_EQ(gw.g().click, 1);
    EXPECT_EQ(counted("game_cat_eyes_away"), 0);
    run_to(50);
    EXPECT_EQ(counted("game_gameover"), 0);
    EXPECT_EQ(gw.g().gamescore, 0);
}

TEST_F(CanAwayTest, ACatDraggedAsideBeforeTheEyesOpensTheGateAgainAtOnce) {
    place_cat(true);
    drag_to(150);  // frames 0 and 1
    EXPECT_EQ(gw.g().click, 1);
    run_to(3);  // the eyes close the gate, the cat outside the band opens it again
    ASSERT_EQ(counted("game_cat_eyes_piju"), 1);
    EXPECT_EQ(gw.g().click, 1);
}

TEST_F(CanAwayTest, PressedEyesEndTheRunAndTheCatGoesAtOnce) {
    for (bool pichi : {false, true}) {
        SCOPED_TRACE(pichi);
        fresh_launch();
        begin();
        gw.g().gamescore = 4;
        place_cat(true, pichi);
        drag_to(120);
        let_go();
        run_to(6);
        tap(kCanOnlyX, kCanOnlyY);  // the eyes, where the cat no longer is
        ASSERT_EQ(counted("game_cat_eyes_fail"), 1);
        EXPECT_EQ(counted("game_can_away_cat"), 0);
        EXPECT_EQ(gw.g().counter_eyes, 0);
        run_to(20);
        EXPECT_EQ(gw.g().counter_eyes, 1);
        EXPECT_EQ(counted(pichi ? "game_points_zero_over" : "game_gameover"), 1);
        EXPECT_EQ(gw.g().gamescore, pichi ? 0 : 4);
    }
}

TEST_F(CanAwayTest, TheDirectorSendsTheCatAtTheUsualPlace) {
    director()->set_timer(0, 1);
    gw.world().random().force({15, 0, 0, 0, 0, 1});
    gw.run(2);
    Entity* c = gw.first("game_can_away_cat");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, kSpawnX);
    EXPECT_EQ(c->y, kSpawnY);
    EXPECT_EQ(counted("game_can_away"), 1);
}

}  // namespace
}  // namespace vimbo::test
