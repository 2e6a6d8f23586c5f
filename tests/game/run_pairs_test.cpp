// Two halves of a pair side by side, as the pairs challenge places them: a
// pressed cat-like half freezes the other, and a run is counted once however
// many of its pieces fail.
#include <string>
#include <string_view>
#include <vector>

#include "game/run/challenge.hpp"
#include "run_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr const char* kStats = "stats_115.ini";
constexpr int kLongWait = 200;
constexpr int kLookFrames = 12;  // long enough for every half to change its look once  // the
                                 // director's timer, armed as if a challenge were due

class PairTest : public RunTest {
protected:
    // A run whose director waits, with two halves placed by hand.
    void place_pair(const std::string& left, const std::string& right) {
        start_run();
        hold_director();
        director()->set_timer(0, kLongWait);
        gw.world().random().force({1, 1});  // neither half is a rare variant
        ASSERT_NE(place(left, kLeftX, kSpawnY), nullptr);
        ASSERT_NE(place(right, kRightX, kSpawnY), nullptr);
    }
    // Runs the end through to the banner and a while beyond it.
    void finish_run() {
        ASSERT_TRUE(gw.run_until([this] { return counted("game_over_banner") > 0; }, 150));
        gw.run(30);
    }
    int challenges() {
        int n = 0;
        for (const char* k : {"game_can", "game_cat", "game_can_falsecat", "game_cat_falsecan"}) {
            n += counted(k);
        }
        return n;
    }
};

TEST_F(PairTest, PressedCatLikeHalfFreezesTheOtherKind) {
    struct Case {
        std::string left, right;
        double press_x;
        std::string other;  // the kind of the half that is not pressed
        double game::GlobalState::*counter;
    };
    const std::vector<Case> cases = {
        {"game_can", "game_cat", kRightX, "game_can", &game::GlobalState::counter_cat},
        {"game_cat", "game_can_falsecat", kLeftX, "game_can_falsecat",
         &game::GlobalState::counter_cat},
        {"game_cat_falsecan", "game_can", kLeftX, "game_can", &game::GlobalState::counter_catncan},
        {"game_cat", "game_cat_falsecan", kRightX, "game_cat", &game::GlobalState::counter_catncan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + " + " + c.right);
        fresh_launch();
        place_pair(c.left, c.right);
        gw.tap(c.press_x, kSpawnY);
        EXPECT_EQ(counted(c.other), 0) << "frozen: neither counted, drawn nor pressed";
        finish_run();
        EXPECT_EQ(gw.g().*(c.counter), 1);
        EXPECT_EQ(gw.g().counter_can + gw.g().counter_cat + gw.g().counter_falsecat +
                      gw.g().counter_catncan,
                  1)
            << "only the pressed half counts";
        EXPECT_EQ(gw.g().totalgames, 1);
        EXPECT_EQ(counted("game_over_banner"), 1);
        EXPECT_EQ(counted("game_MASTER"), 0) << "no challenge after the end";
    }
}

TEST_F(PairTest, TwoCatsOnePressedTheOtherStillLeaves) {
    place_pair("game_cat", "game_cat");
    gw.tap(kLeftX, kSpawnY);
    EXPECT_EQ(counted("game_cat"), 2) << "a cat does not freeze its own kind";
    gw.tap(kRightX, kSpawnY);  // the gate is closed: ignored
    EXPECT_EQ(gw.g().counter_cat, 1);
    gw.run(kCanLife);
    EXPECT_EQ(counted("game_cat"), 1) << "the calm cat has left";
    finish_run();
    EXPECT_EQ(gw.g().counter_cat, 1);
    EXPECT_EQ(gw.g().totalgames, 1);
    EXPECT_EQ(counted("game_over_banner"), 1);
}

// Both cans missed in the same frame: each raises its counter and ends the
// run, the run is counted once, the statistics are saved by each end.
TEST_F(PairTest, TwoCansMissedTogetherCountTheRunOnce) {
    place_pair("game_can", "game_can");
    gw.g().gamescore = 3;
    const int writes_before = gw.ini.writes;
    ASSERT_TRUE(gw.run_until([this] { return counted("game_gameover") > 0; }, 40));
    EXPECT_EQ(counted("game_gameover"), 2);
    EXPECT_EQ(gw.g().counter_can, 2);
    EXPECT_EQ(gw.g().totalgames, 1);
    EXPECT_EQ(gw.g().totalpoints, 3);
    EXPECT_EQ(gw.ini.writes - writes_before, 2);
    EXPECT_EQ(gw.ini.number(kStats, "death_stats", "counter_can"), 2);
    EXPECT_EQ(gw.ini.number(kStats, "game_stats", "totalgames"), 1);
    EXPECT_EQ(gw.sound.plays("snd_gameover"), 1) << "never restarted while playing";
    finish_run();
    EXPECT_EQ(counted("game_over_banner"), 1);
    EXPECT_EQ(counted("game_gameover"), 0);
    EXPECT_EQ(challenges(), 0);
}

TEST_F(PairTest, ATappedHalfScoresAndTheOtherStillCounts) {
    place_pair("game_can", "game_can_falsecat");
    gw.tap(kLeftX, kSpawnY);
    EXPECT_EQ(gw.g().gamescore, 1);
    EXPECT_EQ(director()->timer(0), kRearm - 1) << "the success re-arms the director";
    gw.tap(kRightX, kSpawnY);
    EXPECT_EQ(gw.g().gamescore, 2);
    EXPECT_EQ(challenges(), 0);
}

// Two halves stand 120 px apart: a tap anywhere, the line between them
// included, reaches at most one of them, whatever looks they take.
TEST_F(PairTest, HalvesOfEveryPairNeverShareAPress) {
    for (std::string_view left : game::run::kPairKinds) {
        for (std::string_view right : game::run::kPairKinds) {
            SCOPED_TRACE(std::string(left) + " + " + std::string(right));
            fresh_launch();
            place_pair(std::string(left), std::string(right));
            for (int frame = 0; frame < kLookFrames; ++frame) {
                Entity* l = gw.world().find_at(left, kLeftX, kSpawnY);
                Entity* r = gw.world().find_at(right, kRightX, kSpawnY);
                if (l == nullptr || r == nullptr) break;
                ASSERT_FALSE(l->box().overlaps(r->box())) << "frame " << frame;
                gw.step();
            }
        }
    }
}

}  // namespace
}  // namespace vimbo::test
