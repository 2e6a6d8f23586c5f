// The three courses: their demonstration chains and the mended rules of
// their pieces.
#include <set>
#include <string>
#include <vector>

#include "tutorial_helpers.hpp"

namespace vimbo::test {
namespace {

// Course 1's demonstration: a can left alone comes back as a fresh can after
// 5 + 120 + 45 + 30 frames; tapped, the cat follows; the cat left alone, the
// golden can; then the drill starts with 1 + 3 points.
TEST_F(TutorialTest, CourseOneDemonstrationStepByStep) {
    open_tutorial();
    pick(1);
    Entity* can = gw.first("tuto_can_1_0");
    ASSERT_NE(can, nullptr);
    const int first_id = can->id();
    EXPECT_EQ(gw.g().click, 1) << "a press counts from the start";
    gw.run(5);
    EXPECT_EQ(banner_frame(), 1);
    gw.run(120);
    EXPECT_EQ(banner_frame(), 2);
    EXPECT_EQ(gw.g().click, 0);
    gw.run(45 + 30);
    Entity* again = gw.first("tuto_can_1_0");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->id(), first_id) << "a fresh can, 200 frames after the first";
    EXPECT_EQ(banner_frame(), 0);

    tap_now(kSpawnX, kSpawnY);
    EXPECT_EQ(gw.g().tuto_1, 1);
    EXPECT_EQ(counted("tuto_hit"), 1);
    EXPECT_EQ(counted("tuto_points"), 1);
    gw.run(30);
    ASSERT_EQ(counted("tuto_cat_1_0"), 1);
    gw.run(5 + 120 + 30);
    ASSERT_EQ(counted("tuto_golden_1_0"), 1);
    gw.run(5);
    EXPECT_EQ(banner_frame(), 5);
    tap_now(kSpawnX, kSpawnY);
    EXPECT_EQ(gw.g().tuto_1, 4);
    EXPECT_EQ(gw.first("tuto_points")->shown_frame(), 2) << "the three-point popup";
    gw.run(15);
    EXPECT_EQ(banner_frame(), 7);
    gw.run(60);
    EXPECT_EQ(master()->timer(0), 30);
}

// Mended: a side-entry can that timed out takes no press and is gone at the
// latest 15 frames later.
TEST_F(TutorialTest, AMissedSideEntryCanTakesNoPressAndGoes) {
    open_tutorial();
    pick(1);
    hold_master();
    gw.world().each("tuto_can_1_0", [](Entity& e) { e.remove(); });
    gw.world().random().force({1, 0, 1, 400});  // not a cat, colour 0, from the right
    Entity* can = place("tuto_appear_1");
    ASSERT_NE(can, nullptr);
    ASSERT_TRUE(can->is("tuto_appear_1"));
    const int id = can->id();
    gw.run(46);
    ASSERT_EQ(counted("tuto_gameover"), 1);
    Entity* missed = gw.first("tuto_appear_1");
    if (missed) {
        const Box b = missed->box();
        tap_now((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        EXPECT_EQ(gw.g().tuto_1, 0) << "no point after the failure";
        EXPECT_EQ(counted("tuto_hit"), 0);
    }
    gw.run(15);
    bool still_there = false;
    gw.world().each("tuto_appear_1", [&](Entity& e) { still_there |= e.id() == id; });
    EXPECT_FALSE(still_there);
}

// Mended: the pieces of a pair stand 120 pixels apart, the colour cans 90:
// their press areas never overlap.
TEST_F(TutorialTest, PressAreasOfPiecesSideBySideNeverOverlap) {
    open_tutorial();
    pick(2);
    hold_master();
    const std::vector<std::string> halves = {"tuto_can_2", "tuto_cat_2", "tuto_falsecat_2"};
    for (int left = 0; left < 7; ++left) {
        for (int right = 0; right < 7; ++right) {
            gw.world().random().force({left, right});
            place("tuto_pairs_master_2", 0, 0);
            std::vector<Entity*> made;
            for (const auto& k : halves) {
                for (Entity* e : gw.world().all(k)) made.push_back(e);
            }
            ASSERT_EQ(made.size(), 2u);
            EXPECT_FALSE(made[0]->box().overlaps(made[1]->box())) << left << " " << right;
            for (Entity* e : made) e->remove();
        }
    }
    Entity* catncan = place("tuto_catncan_2_0a", 180, 540);
    Entity* eyes = place("tuto_eyes_2_0a", 300, 540);
    EXPECT_FALSE(catncan->box().overlaps(eyes->box()));
    Entity* a = place("tuto_colours_3c", 150, 540);
    Entity* b = place("tuto_colours_3b", 240, 540);
    Entity* c = place("tuto_colours_3d", 330, 540);
    EXPECT_FALSE(a->box().overlaps(b->box()));
    EXPECT_FALSE(b->box().overlaps(c->box()));
}

// Mended: a reveal plays from its first frame and rests on frame 4.
TEST_F(TutorialTest, TheCatncanRevealPlaysThroughAndRests) {
    open_tutorial();
    pick(2);
    hold_master();
    gw.world().each("tuto_falsecat_2_0", [](Entity& e) { e.remove(); });
    gw.g().click = 1;
    place("tuto_catncan_2a");
    gw.run(13);  // well into its animation
    tap_now(kSpawnX, kSpawnY);
    Entity* reveal = gw.first("tuto_catncan_2b");
    ASSERT_NE(reveal, nullptr);
    EXPECT_LT(reveal->frame, 0.5);
    ASSERT_TRUE(gw.run_until([&] { return counted("tuto_gameover") == 1; }, 60));
    EXPECT_EQ(gw.first("tuto_catncan_2b")->shown_frame(), 4);
    EXPECT_GT(gw.world().frame(), 25) << "the whole reveal played";
}

// Mended: a cat-like drill piece pressed in the very frame the director
// makes it fails as any pressed cat does: its wake no longer runs on into the
// cat that comes out, so the course does not stop there.
TEST_F(TutorialTest, ACatLikePiecePressedInItsFirstFrameFails) {
    struct Case {
        const char* kind;
        int azar;  // its draw in the course 2 table
    };
    const std::vector<Case> cases = {
        {"tuto_catncan_2a", 6}, {"tuto_eyes_2a", 4}, {"tuto_tail_2", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        drill_only(2);
        drill_step_with(2, {c.azar});
        ASSERT_EQ(counted(c.kind), 0);
        gw.press(kSpawnX, kSpawnY);  // and so does the press
        gw.release();
        gw.step();
        const bool changed = counted("tuto_catncan_2b") + counted("tuto_eyes_2b") == 1;
        ASSERT_TRUE(changed || gw.first("tuto_tail_2") != nullptr)
            << "made, and pressed as it came";
        ASSERT_TRUE(gw.run_until([&] { return counted("tuto_gameover") == 1; }, 60));
        if (std::string(c.kind) == "tuto_tail_2") {
            Entity* tail = gw.first("tuto_tail_2");
            ASSERT_NE(tail, nullptr);
            EXPECT_EQ(tail->sprite_name(), "spr_cat_tail_angry");
            EXPECT_EQ(tail->shown_frame(), 0) << "the ordinary angry tail, still";
            EXPECT_EQ(tail->anim_speed, 0);
        }
        // The failure runs its course and the drill goes on.
        gw.run(kBannerDelay + kBannerFadeIn);
        EXPECT_EQ(master()->timer(1), kRestart - 1);
    }
}

// Mended: one challenge at a time. The halves of a pair report each on its
// own, and the next challenge comes 30 frames after the later one, never
// while a half still stands.
TEST_F(TutorialTest, APairIsOneChallengeUntilItsLaterHalfReports) {
    constexpr double kLeftX = 180, kRightX = 300;  // the halves
    constexpr int kRearm = 30;                     // a report to the next drill step
    struct Case {
        const char* name;
        int left, right;                           // pair draws: 0 a can, 4 a cat
        std::vector<std::pair<double, int>> taps;  // (x, frames after the pair came)
        int last_report;                           // frames after the pair came
    };
    const std::vector<Case> cases = {
        {"two cans tapped 7 and 39 frames in", 0, 0, {{kLeftX, 7}, {kRightX, 39}}, 39},
        {"a can tapped 3 frames in beside a cat", 0, 4, {{kLeftX, 3}}, 35},
        {"a cat left alone beside a can tapped 20 frames in", 4, 0, {{kRightX, 20}}, 35}};
    const std::vector<std::string> pieces = {
        "tuto_can_2",  "tuto_cat_2",      "tuto_falsecat_2", "tuto_eyes_2a",
        "tuto_tail_2", "tuto_catncan_2a", "tuto_russian_2a", "tuto_pairs_master_2"};
    auto in_play = [&] {
        std::set<const Entity*> all;
        for (const std::string& k : pieces) {
            for (Entity* e : gw.world().all(k)) all.insert(e);
        }
        return all;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drill_only(2);
        drill_step_with(2, {8, c.left, c.right});
        gw.step();
        const std::set<const Entity*> pair = in_play();
        ASSERT_EQ(pair.size(), 2u);
        for (int f = 1; f <= c.last_report + kRearm; ++f) {
            for (const auto& [x, at] : c.taps) {
                if (at == f) {
                    gw.press(x, kSpawnY);
                    gw.release();
                }
            }
            gw.step();
            if (f == c.last_report + kRearm) break;
            for (const Entity* e : in_play()) {
                EXPECT_TRUE(f < c.last_report && pair.contains(e))
                    << e->kind() << " in play at frame " << f;
            }
        }
        EXPECT_EQ(counted("tuto_gameover"), 0);
        EXPECT_FALSE(in_play().empty()) << "the next challenge, 30 frames after the later report";
    }
}

// Mended: once the can-under-cat step has run out, the gate is closed, so a
// can uncovered again cannot pass the step during the missed frames.
TEST_F(TutorialTest, AnExpiredCanUnderTheCatCannotBePassed) {
    open_tutorial();
    pick(3);
    Entity* cat = gw.first("tuto_away_3a_0");
    ASSERT_NE(cat, nullptr);
    gw.press(cat->x, cat->y);
    gw.move(130, cat->y);
    gw.release();
    gw.step();
    EXPECT_EQ(gw.g().click, 1);
    gw.run(100);
    EXPECT_EQ(gw.g().click, 0);
    tap_now(kSpawnX, kSpawnY);
    EXPECT_EQ(gw.g().tuto_3, 0);
    EXPECT_EQ(counted("tuto_camo_3a_0"), 0);
}

// Mended: in the drill, dragging the cat aside reopens the gate only while
// the can still waits for its tap.
TEST_F(TutorialTest, TheDrillCatOpensTheGateOnlyWhileItsCanWaits) {
    for (int wait : {10, 46}) {
        SCOPED_TRACE(wait);
        open_tutorial();
        pick(3);
        hold_master();
        gw.world().each("tuto_away_3a_0", [](Entity& e) { e.remove(); });
        gw.world().each("tuto_away_3b_0", [](Entity& e) { e.remove(); });
        Entity* cat = place("tuto_away_3a");
        gw.press(cat->x, cat->y);  // taken hold of in time
        gw.step();
        gw.run(wait);
        gw.move(130, kSpawnY);
        gw.step();
        EXPECT_EQ(gw.g().click, wait < 45 ? 1 : 0);
        gw.release();
        gw.step();
    }
}

// Mended: the demonstration's smoke step is passable: a press at y 460 or
// above reaches the can at y 540; 461 to 464 do nothing; 465 releases it.
TEST_F(TutorialTest, TheSmokeCanIsTappedOnItsTop) {
    struct Case {
        double y;
        const char* becomes;
    };
    const std::vector<Case> cases = {{455, "tuto_smoke_3c_0"},
                                     {460, "tuto_smoke_3c_0"},
                                     {462, "tuto_smoke_3a_0"},
                                     {465, "tuto_smoke_3b_0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        open_tutorial();
        pick(3);
        hold_master();
        gw.world().each("tuto_away_3a_0", [](Entity& e) { e.remove(); });
        gw.world().each("tuto_away_3b_0", [](Entity& e) { e.remove(); });
        place("tuto_smoke_3a_0");
        tap_now(kSpawnX, c.y);
        EXPECT_EQ(counted(c.becomes), 1);
    }
}

TEST_F(TutorialTest, TheCountdownCanCountsOnlyWhileItShows) {
    open_tutorial();
    pick(3);
    hold_master();
    gw.world().each("tuto_away_3a_0", [](Entity& e) { e.remove(); });
    gw.world().each("tuto_away_3b_0", [](Entity& e) { e.remove(); });
    Entity* can = place("tuto_timer_3a", 200, 400);
    EXPECT_EQ(gw.first("tuto_timer_3b")->shown_frame(), 1);
    gw.run(17);  // between the first two showings
    tap_now(can->x, can->y);
    EXPECT_EQ(gw.g().tuto_3, 0);
    ASSERT_TRUE(gw.run_until([&] { return counted("tuto_gameover") == 1; }, 100));
    EXPECT_EQ(counted("tuto_timer_3a"), 0);
}

}  // namespace
}  // namespace vimbo::test
