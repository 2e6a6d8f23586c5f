// Maths cans: four cans in a square, one tap reveals what the can does to
// the score; tapping none sets the score to 0. The run always goes on.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/run/maths.hpp"
#include "run_challenge_helpers.hpp"

namespace vimbo::test {
namespace {

using game::run::maths_layout;
using game::run::MathsLayout;

struct Place {
    double x, y;
};
// Indexed by the place numbers in a MathsLayout, so index 0 is P1. P1 and P2 form the lower row
// and P3 and P4 the upper one, because y grows downwards.
constexpr std::array<Place, 4> kPlaces = {{{180, 540}, {300, 540}, {180, 410}, {300, 410}}};
// Same order as the {l.a1, l.a2, l.b, l.c} arrays built in the tests: index k must mean the same
// can in both.
const std::array<std::string, 4> kCans = {"game_maths_a1", "game_maths_a2", "game_maths_b",
                                          "game_maths_c"};

// The minus and half cans can take 4 * 3 = 12 ordered pairs of places, and the two plus cans fill
// what is left. Each place then holds a plus can 6 times, the minus can 3 times and the half can 3
// times.
TEST(MathsLayouts, TwelveLayoutsPutEveryOutcomeOnEveryPlaceEquallyOften) {
    std::set<std::pair<int, int>> minus_and_half;
    std::array<std::array<int, 4>, 4> on_place{};  // [can][place]
    for (int i = 0; i < game::run::kMathsLayouts; ++i) {
        const MathsLayout l = maths_layout(i);
        const std::array<int, 4> places = {l.a1, l.a2, l.b, l.c};
        EXPECT_EQ(std::set<int>(places.begin(), places.end()).size(), 4u) << i;
        // The plus cans pay alike, so a fixed order between them keeps one arrangement from
        // counting as two layouts.
        EXPECT_LT(l.a1, l.a2) << "a1 takes the earlier place";
        minus_and_half.insert({l.b, l.c});
        for (std::size_t k = 0; k < 4; ++k) ++on_place[k][static_cast<std::size_t>(places[k])];
    }
    EXPECT_EQ(minus_and_half.size(), 12u);
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(on_place[0][p] + on_place[1][p], 6) << "a plus can on P" << p + 1;
        EXPECT_EQ(on_place[2][p], 3) << "the minus can on P" << p + 1;
        EXPECT_EQ(on_place[3][p], 3) << "the half can on P" << p + 1;
    }
}

class MathsTest : public ChallengeTest {
protected:
    // A challenge with layout 0: b on P1, c on P2, a1 on P3, a2 on P4.
    void start_challenge(double score = 0) {
        start_quiet_run();
        gw.g().gamescore = score;
        // The draw has to be queued before the master is placed: the cans already stand when place
        // returns, with no frame run in between.
        gw.world().random().force({0});
        place("game_maths_master", 0, 0);
    }
    Entity* can(const std::string& kind) { return gw.first(kind); }
};

TEST_F(MathsTest, FourClosedCansStandApartOnTheirPlaces) {
    start_challenge();
    EXPECT_EQ(gw.g().click, 1);
    const MathsLayout l = maths_layout(0);
    const std::array<int, 4> places = {l.a1, l.a2, l.b, l.c};
    for (std::size_t k = 0; k < 4; ++k) {
        Entity* e = can(kCans[k]);
        ASSERT_NE(e, nullptr) << kCans[k];
        // With layout 0, a1 has place index 2 and so must stand at (180, 410).
        const Place p = kPlaces[static_cast<std::size_t>(places[k])];
        EXPECT_EQ(e->x, p.x);
        EXPECT_EQ(e->y, p.y);
        EXPECT_EQ(e->shown_frame(), 0);
        EXPECT_EQ(e->sprite_name(), "spr_can_maths");
    }
    // One tap presses one can: side by side 120 apart, one above the other 130.
    const Box p1 = area(gw.world().find_at("game_maths_b", 180, 540));
    const Box p2 = area(gw.world().find_at("game_maths_c", 300, 540));
    const Box p3 = area(gw.world().find_at("game_maths_a1", 180, 410));
    EXPECT_LT(p1.right, p2.left);
    EXPECT_LT(p3.bottom, p1.top);
    EXPECT_LE(p1.bottom - p1.top, 130);
}

TEST_F(MathsTest, TappedCanRevealsItsOutcomeAndTheRunGoesOn) {
    // The score goes from before to after, and frame is the picture the tapped can shows once
    // opened. A minus at 0 stays at 0, and half of 7 is 3.
    struct Case {
        std::string kind;
        double before, after;
        std::string sound, popup;
        int frame;
    };
    const std::vector<Case> cases = {
        {"game_maths_a1", 4, 5, "snd_hit", "game_points_plus1", 1},
        {"game_maths_a2", 4, 5, "snd_hit", "game_points_plus1", 1},
        {"game_maths_b", 4, 3, "snd_hit_minus", "game_points_minus1", 2},
        {"game_maths_b", 0, 0, "snd_hit_minus", "game_points_minus1", 2},
        {"game_maths_c", 7, 3, "snd_hit_minus", "game_points_divide2", 3},  // a half rounds down
        {"game_maths_c", 9, 4, "snd_hit_minus", "game_points_divide2", 3},
        {"game_maths_c", 1, 0, "snd_hit_minus", "game_points_divide2", 3},
        {"game_maths_c", 8, 4, "snd_hit_minus", "game_points_divide2", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " from " + std::to_string(static_cast<int>(c.before)));
        fresh_launch();
        start_challenge(c.before);
        Entity* tapped = can(c.kind);
        // Compared as a difference, so plays from earlier cases of the table don't matter.
        const int sounds = gw.sound.plays(c.sound);
        gw.press(tapped->x, tapped->y);
        gw.press(tapped->x, tapped->y);  // a second press in the same frame finds nothing
        gw.step();
        EXPECT_EQ(counted("game_maths_master"), 0);
        EXPECT_EQ(gw.sound.plays(c.sound), sounds + 1);
        EXPECT_EQ(counted(c.popup), 1);
        EXPECT_EQ(tapped->shown_frame(), c.frame);
        // The three other cans go in the frame of the press, while the tapped one stays to show
        // its outcome.
        for (const std::string& kind : kCans) {
            EXPECT_EQ(counted(kind), kind == c.kind ? 1 : 0) << kind;
        }
        EXPECT_EQ(gw.g().click, 0);
        gw.step();
        EXPECT_EQ(gw.g().gamescore, c.after);
        // Eleven frames after the press the can is gone and the gate is open. The timer still at
        // its full kRearm shows that it was armed in the last of these frames.
        gw.run(9);
        EXPECT_EQ(counted(c.kind), 0);
        EXPECT_EQ(gw.g().click, 1);
        EXPECT_EQ(director()->timer(0), kRearm);
        EXPECT_EQ(counted("game_gameover"), 0);
    }
}

TEST_F(MathsTest, NoTapSetsTheScoreToZeroAndTheNextChallengeComesWithTheGateOpen) {
    start_challenge(12);
    // The cans can be tapped for 25 frames; the 26th closes the gate, clears the score and fades
    // them to half.
    gw.run(25);
    EXPECT_EQ(gw.g().click, 1);
    gw.step();
    EXPECT_EQ(gw.g().click, 0);
    EXPECT_EQ(gw.g().gamescore, 0);
    EXPECT_EQ(counted("game_points_zero"), 1);
    for (const std::string& kind : kCans) EXPECT_EQ(can(kind)->alpha, 0.5);
    // The minus can still stands here at half opacity, but the closed gate keeps the press from
    // opening it.
    gw.press(180, 540);  // too late
    gw.step();
    EXPECT_EQ(counted("game_maths_b"), 1);
    gw.run(14);
    for (const std::string& kind : kCans) EXPECT_EQ(counted(kind), 0);
    EXPECT_EQ(gw.g().click, 1);
    EXPECT_EQ(director()->timer(0), kRearm);
    // The next challenge can be tapped.
    gw.world().random().force({0, 0, 0, 0, 0});
    gw.run(kRearm);
    ASSERT_NE(gw.first("game_can"), nullptr);
    // The score was cleared to 0, so reaching 1 shows both that the gate is open and that the
    // plain can pays as usual.
    gw.tap(240, 540);
    EXPECT_EQ(gw.g().gamescore, 1);
}

}  // namespace
}  // namespace vimbo::test
