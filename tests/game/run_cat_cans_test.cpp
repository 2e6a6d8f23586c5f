// The cans with a cat inside: the eyes in the dark, the can'n'cat and the tail.
// Each must be left alone for 25 frames; pressed, it ends the run (through
// the zero-and-end popup for its pichi variant) and raises its own counter.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/run/catncan.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

// Checks the cans that must not be pressed, from their first picture to the saved statistics. A
// test queues the random draws for variant and colour, places the object at the usual spot, and
// either lets its time run out or presses it and follows the run to the game over banner. The
// kinds differ in when they count: the eyes raise their counter after the glare, the can'n'cat and
// the tail at the press itself. The checks made after the end make sure that a counter rises once
// and no more. Drawing order is read from the recorded draw output, not from the objects.
constexpr int kPatience = 25;
constexpr int kWait = 10;  // the press to the end, for the eyes and the tail

class CatCanTest : public RunTest {
protected:
    void SetUp() override { begin(); }
    // Kept apart from SetUp because the loops call it again after each fresh_launch, which needs a
    // new run and a held director.
    void begin() {
        start_run();
        hold_director();
    }
    // The pictures drawn, as "name frame", in drawing order.
    std::vector<std::string> pictures() {
        // Takes the first three words of each drawn line and keeps the sprites, so the result can
        // be compared with text such as "spr_cat_tail 0".
        std::vector<std::string> out;
        for (const std::string& line : gw.draw().lines) {
            std::istringstream in(line);
            std::string what, name, frame;
            in >> what >> name >> frame;
            if (what == "sprite") out.push_back(name + " " + frame);
        }
        return out;
    }
    bool drawn_before(const std::string& first, const std::string& second) {
        const std::vector<std::string> p = pictures();
        // Compares the first place of each picture in the list. Drawn earlier means lying
        // underneath; if either picture is missing the answer is false, so a failure can also mean
        // that one was not drawn at all.
        const auto a = std::find(p.begin(), p.end(), first);
        const auto b = std::find(p.begin(), p.end(), second);
        return a != p.end() && b != p.end() && a < b;
    }
    // Either object counts, so the check holds both early in the ending and once the banner is up.
    bool ended() { return counted("game_gameover") > 0 || counted("game_over_banner") > 0; }
};

// ---------------------------------------------------------------- left alone
TEST_F(CatCanTest, EachLeftAloneLeavesAfterItsTimeWithNoPoints) {
    for (const char* kind :
         {"game_cat_eyes_piju", "game_cat_eyes_pichi", "game_catncan", "game_cat_tail"}) {
        SCOPED_TRACE(kind);
        fresh_launch();
        begin();
        gw.g().gamescore = 3;
        gw.world().random().force({1, 1});  // no pichi variant where one is drawn
        place(kind, kSpawnX, kSpawnY);
        // The first of these 25 steps is the object's frame 0, so it is still there afterwards and
        // leaves on the next step, frame 25.
        gw.run(kPatience);
        EXPECT_EQ(counted(kind), 1);
        gw.step();
        EXPECT_EQ(counted(kind), 0);
        EXPECT_EQ(director()->timer(0), kRearm);
        EXPECT_EQ(gw.g().gamescore, 3);
        EXPECT_FALSE(ended());
    }
}

// ---------------------------------------------------------------- eyes
TEST_F(CatCanTest, TheEyesMasterPicksThePichiEyesOneTimeInSix) {
    // 0 is the one draw that gives the pichi eyes; 1 and 5 are the two ends of the range that
    // gives the ordinary ones.
    for (int draw : {0, 1, 5}) {
        fresh_launch();
        begin();
        gw.world().random().force({draw});
        // Placed at 0, 0 on purpose: the eyes must come up at the usual spot, wherever their
        // master stands.
        place("game_cat_eyes_master", 0, 0);
        const std::string kind = draw == 0 ? "game_cat_eyes_pichi" : "game_cat_eyes_piju";
        Entity* eyes = gw.first(kind);
        ASSERT_NE(eyes, nullptr) << kind;
        EXPECT_EQ(eyes->x, kSpawnX);
        EXPECT_EQ(eyes->y, kSpawnY);
        EXPECT_EQ(counted("game_cat_eyes_master"), 0);
        EXPECT_EQ(gw.g().pichi, draw == 0 ? 1 : 0);
    }
}

TEST_F(CatCanTest, TheEyesBlinkOnceThenRestOverTheirCan) {
    // The eyes' only forced draw is the colour of the can under them, which is then checked both
    // in the globals and in the drawing.
    gw.world().random().force({3});
    Entity* eyes = place("game_cat_eyes_piju", kSpawnX, kSpawnY);
    EXPECT_EQ(gw.g().image_index_eyes, 3);
    EXPECT_EQ(eyes->anim_speed, 0);
    gw.run(2);
    EXPECT_EQ(eyes->anim_speed, 0.4);
    gw.run(10);  // four pictures at 0.4 a frame
    EXPECT_EQ(eyes->anim_speed, 0);
    EXPECT_EQ(eyes->shown_frame(), 0);
    // The can has to be drawn first, or it would cover the eyes.
    EXPECT_TRUE(drawn_before("spr_can_normal 3", "spr_cat_eyes_piju 0"));
}

TEST_F(CatCanTest, PressedEyesGlareTenFramesThenEndTheRun) {
    struct Case {
        std::string kind;
        std::string end;
        double final_score;
    };
    for (const Case& c : std::vector<Case>{{"game_cat_eyes_piju", "game_gameover", 4},
                                           {"game_cat_eyes_pichi", "game_points_zero_over", 0}}) {
        SCOPED_TRACE(c.kind);
        fresh_launch();
        begin();
        gw.g().gamescore = 4;
        place(c.kind, kSpawnX, kSpawnY);
        // Earlier plays may already be counted, so the test compares with the number just before
        // the press.
        const int angry = gw.sound.plays("snd_cat_angry");
        gw.press(kSpawnX, kSpawnY);
        gw.step();
        EXPECT_EQ(gw.sound.plays("snd_cat_angry"), angry + 1);
        ASSERT_EQ(counted("game_cat_eyes_fail"), 1);
        EXPECT_EQ(counted(c.kind), 0);
        EXPECT_EQ(gw.g().counter_eyes, 0) << "not yet";
        EXPECT_EQ(gw.g().click, 1) << "the gate stays open during the glare";
        gw.release();
        // With the step below, this makes the 10 frames of the glare. The counter and the end of
        // the run must come together in the last of them.
        gw.run(kWait - 1);
        EXPECT_EQ(gw.g().counter_eyes, 0);
        gw.step();
        EXPECT_EQ(gw.g().counter_eyes, 1);
        EXPECT_EQ(counted(c.end), 1);
        // The pichi variant takes the whole score of 4 away, while the ordinary one leaves it.
        EXPECT_EQ(gw.g().gamescore, c.final_score);
        EXPECT_EQ(counted("game_cat_eyes_fail"), 1) << "it stays on screen";
        EXPECT_TRUE(gw.run_until([this] { return counted("game_over_banner") > 0; }, 120));
        EXPECT_EQ(gw.g().counter_eyes, 1);
        // The raised counter must also reach the saved file by the time the banner is up, since
        // the statistics are read from there on a later launch.
        EXPECT_EQ(gw.ini.number("stats_115.ini", "death_stats", "counter_eyes"), 1);
    }
}

// ---------------------------------------------------------------- can'n'cat
TEST_F(CatCanTest, ThePichiCanncanLooksOrdinaryUntilPressed) {
    for (int draw : {0, 1}) {
        fresh_launch();
        begin();
        // The first draw is the variant, with 0 for pichi, and the second is the can's colour.
        gw.world().random().force({draw, 2});
        Entity* c = place("game_catncan", kSpawnX, kSpawnY);
        // The variant is read from the object itself, as the picture must not give it away: the
        // sprite name below is the same for both draws.
        EXPECT_EQ(gw.world().first<game::run::GameCatncan>()->pichi, draw == 0 ? 1 : 0);
        EXPECT_EQ(c->sprite_name(), "spr_catncan");
        EXPECT_EQ(gw.g().image_index_can, 2);
        // The animation starts after a short delay, so the speed is checked two frames in. The
        // picture number is then read from the object, not fixed.
        gw.run(2);
        EXPECT_EQ(c->anim_speed, 0.2);
        EXPECT_TRUE(
            drawn_before("spr_catncan " + std::to_string(c->shown_frame()), "spr_only_colours 2"))
            << "the colour goes over the can'n'cat";
    }
}

TEST_F(CatCanTest, APressedCanncanBurstsOutAndThenEndsTheRun) {
    struct Case {
        int draw;
        std::string outcome, end;
    };
    for (const Case& c : std::vector<Case>{{1, "game_catncan_piju", "game_gameover"},
                                           {0, "game_catncan_pichi", "game_points_zero_over"}}) {
        SCOPED_TRACE(c.outcome);
        fresh_launch();
        begin();
        gw.g().gamescore = 5;
        gw.world().random().force({c.draw, 4});
        place("game_catncan", kSpawnX, kSpawnY);
        gw.press(kSpawnX, kSpawnY);
        gw.step();
        EXPECT_EQ(gw.g().counter_catncan, 1) << "at once";
        Entity* out = gw.first(c.outcome);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(gw.g().click, 0);
        // The order turns round at the press: before it the colour lies over the sprite, now it
        // must lie under it, or it would paint over the cat that bursts out.
        EXPECT_TRUE(drawn_before("spr_only_colours 4", c.outcome == "game_catncan_piju"
                                                           ? "spr_catncan_piju 0"
                                                           : "spr_catncan_pichi 0"))
            << "the colour goes under the outcome";
        gw.release();
        // The burst takes its time before the run ends, so the test waits for the ending object,
        // for 60 frames at the most.
        ASSERT_TRUE(gw.run_until([&] { return counted(c.end) > 0; }, 60));
        EXPECT_EQ(out->shown_frame(), 4);
        EXPECT_EQ(out->anim_speed, 0);
        // A second tap on the same spot, now with the run already lost, must not count again.
        gw.tap(kSpawnX, kSpawnY);
        EXPECT_EQ(gw.g().counter_catncan, 1);
        EXPECT_EQ(gw.g().counter_falsecat, 0);
        ASSERT_TRUE(gw.run_until([this] { return counted("game_over_banner") > 0; }, 120));
        EXPECT_EQ(gw.ini.number("stats_115.ini", "death_stats", "counter_catncan"), 1);
    }
}

// ---------------------------------------------------------------- tail
TEST_F(CatCanTest, TheTailShowsItsCanColourUnderIt) {
    gw.world().random().force({1, 5});  // ordinary, colour 5
    Entity* t = place("game_cat_tail", kSpawnX, kSpawnY);
    EXPECT_EQ(t->sprite_name(), "spr_cat_tail");
    EXPECT_EQ(t->anim_speed, 0);
    EXPECT_TRUE(drawn_before("spr_only_colours 5", "spr_cat_tail 0"));
    // The ordinary tail lies still at first and moves two frames later, unlike the pichi tail
    // below, which moves from the start.
    gw.run(2);
    EXPECT_EQ(t->anim_speed, 0.2);

    fresh_launch();
    begin();
    // A variant draw of 0 gives the pichi tail, which shows itself at once by its own sprite,
    // unlike the pichi can'n'cat.
    gw.world().random().force({0, 0});  // the pichi tail
    t = place("game_cat_tail", kSpawnX, kSpawnY);
    EXPECT_EQ(t->sprite_name(), "spr_cat_tail_pichi");
    EXPECT_EQ(t->anim_speed, 0.2);
}

TEST_F(CatCanTest, APressedTailBristlesAndEndsTheRunTenFramesLater) {
    struct Case {
        int draw;
        int angry_frame;
        std::string end;
    };
    for (const Case& c :
         std::vector<Case>{{1, 0, "game_gameover"}, {0, 1, "game_points_zero_over"}}) {
        SCOPED_TRACE(c.end);
        fresh_launch();
        begin();
        gw.world().random().force({c.draw, 2});
        Entity* t = place("game_cat_tail", kSpawnX, kSpawnY);
        // A few frames pass first, so the tail is already moving and the press has an animation to
        // stop.
        gw.run(3);
        gw.press(kSpawnX, kSpawnY);
        gw.step();
        EXPECT_EQ(gw.g().counter_tail, 1);
        EXPECT_EQ(t->sprite_name(), "spr_cat_tail_angry");
        // Both variants share the angry sprite; the picture number alone tells them apart, 0 for
        // ordinary and 1 for pichi.
        EXPECT_EQ(t->shown_frame(), c.angry_frame);
        EXPECT_EQ(t->anim_speed, 0);
        gw.release();
        gw.step();
        gw.tap(kSpawnX, kSpawnY);  // pressed again during the wait
        EXPECT_EQ(gw.g().counter_tail, 1) << "one counter step";
        // 10 less 4 leaves 6: the step after the release, the second tap and the step below take
        // up the other 4. Changing the steps above means changing this 4.
        gw.run(kWait - 4);
        EXPECT_EQ(counted(c.end), 0);
        gw.step();
        EXPECT_EQ(counted(c.end), 1);
        ASSERT_TRUE(gw.run_until([this] { return counted("game_over_banner") > 0; }, 120));
        EXPECT_EQ(counted("game_over_banner"), 1) << "the run ends once";
        EXPECT_EQ(gw.g().totalgames, 1);
        EXPECT_EQ(gw.g().counter_tail, 1);
        EXPECT_EQ(gw.ini.number("stats_115.ini", "death_stats", "counter_tail"), 1);
    }
}

// The fault: a tail pressed in its very first frame turned angry, then its
// frame timer set it moving, flickering between the two angry faces.
TEST_F(CatCanTest, ATailPressedInItsFirstFrameKeepsItsAngryFace) {
    // The director has to send this tail, because place would make it between two frames and the
    // press could not fall in its first one.
    director()->set_timer(0, 1);
    gw.world().random().force({5, 0, 0, 0, 1, 0});  // case 5: an ordinary tail
    gw.step();
    gw.press(kSpawnX, kSpawnY);
    gw.step();  // the director sends the tail; the press lands in the same frame
    Entity* t = gw.first("game_cat_tail");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->sprite_name(), "spr_cat_tail_angry");
    gw.release();
    // An untouched ordinary tail starts to move within two frames, so 8 frames are enough to show
    // that its delayed start no longer acts.
    for (int i = 0; i < 8; ++i) {
        gw.step();
        EXPECT_EQ(t->anim_speed, 0);
        EXPECT_EQ(t->shown_frame(), 0);
    }
}

TEST_F(CatCanTest, PressesWhileTheGateIsClosedChangeNothing) {
    for (const char* kind : {"game_cat_eyes_piju", "game_catncan", "game_cat_tail"}) {
        SCOPED_TRACE(kind);
        fresh_launch();
        begin();
        gw.world().random().force({1, 1});
        place(kind, kSpawnX, kSpawnY);
        // Closed after the placing, so that whatever the object does to the gate at its creation
        // is overruled.
        gw.g().click = 0;
        gw.tap(kSpawnX, kSpawnY);
        EXPECT_EQ(counted(kind), 1);
        EXPECT_EQ(gw.g().counter_eyes + gw.g().counter_catncan + gw.g().counter_tail, 0);
        // Runs past the 10-frame wait, so an end that was wrongly set going by the tap would have
        // come by now.
        gw.run(kWait + 2);
        EXPECT_FALSE(ended());
    }
}

}  // namespace
}  // namespace vimbo::test

namespace vimbo::test {
namespace {

// A run lost on each of these counts on the statistics screen of the next
// launch: counted, saved, loaded and shown.
TEST_F(CatCanTest, ALostRunShowsOnTheNextLaunchsStatistics) {
    struct Case {
        std::string kind, row;
    };
    for (const Case& c : std::vector<Case>{{"game_cat_tail", "LATA y COLA: 1"},
                                           {"game_cat_eyes_piju", "LATA y OJOS: 1"},
                                           {"game_catncan", "GATO'n'LATA: 1"}}) {
        SCOPED_TRACE(c.kind);
        fresh_launch();
        begin();
        // The 1 in front keeps to the ordinary variants, whose loss goes straight to the game
        // over.
        gw.world().random().force({1, 1});
        place(c.kind, kSpawnX, kSpawnY);
        gw.tap(kSpawnX, kSpawnY);
        // The limit is longer than the 120 used above because this wait starts at the press and
        // includes the glare, the burst or the bristling.
        ASSERT_TRUE(gw.run_until([this] { return counted("game_over_banner") > 0; }, 150));
        // Unlike fresh_launch, this has to keep what was saved, or the row could not read 1. The 1
        // also shows that nothing came over from the kind before.
        gw.relaunch();
        gw.start("rm_stats");
        gw.step();
        const std::vector<std::string> texts = gw.drawn_texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.row), texts.end());
    }
}

}  // namespace
}  // namespace vimbo::test
