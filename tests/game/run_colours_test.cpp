// Three colours: each press colours a can or moves it on; the three showing
// one colour in 85 frames score, and the next challenge comes 40 frames later.
#include <array>
#include <string>
#include <vector>

#include "game/run/colours.hpp"
#include "run_challenge_helpers.hpp"

namespace vimbo::test {
namespace {

constexpr int kUncoloured = 5;
constexpr int kTimeLimit = 85;
// a, b and c stand at these places.
constexpr std::array<double, 3> kX = {240, 150, 330};
constexpr double kY = 540;

class ColoursTest : public ChallengeTest {
protected:
    std::array<Entity*, 3> cans{};
    void start_challenge() {
        start_quiet_run();
        place("game_colours_master", 240, 540);
        cans = {gw.first("game_colours_a"), gw.first("game_colours_b"), gw.first("game_colours_c")};
    }
    // One tap on can k (0 a, 1 b, 2 c).
    void press(int k) {
        gw.press(kX[static_cast<std::size_t>(k)], kY);
        gw.step();
    }
    int colour(int k) { return cans[static_cast<std::size_t>(k)]->shown_frame(); }
};

TEST_F(ColoursTest, ThreeUncolouredCansSideBySideAreNoMatch) {
    start_challenge();
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(cans[static_cast<std::size_t>(k)], nullptr);
        EXPECT_EQ(cans[static_cast<std::size_t>(k)]->x, kX[static_cast<std::size_t>(k)]);
        EXPECT_EQ(colour(k), kUncoloured);
        EXPECT_EQ(cans[static_cast<std::size_t>(k)]->anim_speed, 0);
    }
    gw.run(5);
    EXPECT_EQ(counted("game_colours_master"), 1);
    EXPECT_EQ(gw.g().gamescore, 0);
    // One tap presses one can: the areas of neighbours stay apart.
    EXPECT_LT(area(cans[1]).right, area(cans[0]).left);
    EXPECT_LT(area(cans[0]).right, area(cans[2]).left);
}

TEST_F(ColoursTest, FirstPressPicksAColourAndLaterPressesStepRound) {
    start_challenge();
    gw.world().random().force({3});
    press(1);
    EXPECT_EQ(colour(1), 3);
    EXPECT_EQ(colour(0), kUncoloured);
    EXPECT_EQ(colour(2), kUncoloured);
    for (int expected : {4, 0, 1}) {
        press(1);
        EXPECT_EQ(colour(1), expected);
    }
    gw.g().click = 0;
    press(1);
    EXPECT_EQ(colour(1), 1) << "the press gate closed";
}

TEST_F(ColoursTest, MatchingInAnyOrderScoresAndTheNextChallengeComesFortyFramesLater) {
    struct Case {
        std::string name;
        std::array<int, 3> first;       // the colours the first presses give a, b, c
        std::vector<int> more_presses;  // then these cans, one tap each
        int colour;
    };
    const std::vector<Case> cases = {
        {"alike at once", {2, 2, 2}, {}, 2},
        {"last can stepped round", {4, 4, 3}, {2}, 4},
        {"the first can four times round to colour 0", {2, 0, 0}, {0, 0, 0}, 0},
        {"middle and side stepped", {1, 0, 4}, {1, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_launch();
        start_challenge();
        for (int k = 0; k < 3; ++k) {
            gw.world().random().force({c.first[static_cast<std::size_t>(k)]});
            press(k);
        }
        for (int k : c.more_presses) press(k);
        EXPECT_EQ(colour(0), c.colour);
        EXPECT_EQ(counted("game_colours_master"), 0);
        EXPECT_EQ(counted("game_hit"), 0) << "no hit effect";
        expect_paid("game_points_plus1", 1, 40);
        for (Entity* can : cans) {
            EXPECT_EQ(can->timer(0), 10);
            auto* colours = dynamic_cast<game::run::ColoursCan*>(can);
            ASSERT_NE(colours, nullptr);
            EXPECT_EQ(colours->changeable(), 0);
        }
        // Presses while the matched cans stay change nothing.
        press(0);
        EXPECT_EQ(colour(0), c.colour);
        gw.run(9);
        EXPECT_EQ(counted("game_colours_b"), 0);
        EXPECT_EQ(gw.g().gamescore, 1);
    }
}

TEST_F(ColoursTest, NoMatchInTimeEndsTheRunWithTheCansHalfSeen) {
    start_challenge();
    gw.world().random().force({0, 1});
    press(0);
    press(1);
    gw.run(kTimeLimit - 2);
    EXPECT_EQ(counted("game_gameover"), 0);
    gw.step();
    for (Entity* can : cans) EXPECT_EQ(can->alpha, 0.5);
    EXPECT_EQ(counted("game_colours_master"), 1) << "it stays until the end freezes it";
    expect_lost_on("counter_colours", gw.g().counter_colours, "3 COLORES:   ");
}

}  // namespace
}  // namespace vimbo::test
