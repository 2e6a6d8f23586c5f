// Our own trigonometry against the C library's: within a few units in the
// last place over the angles the game uses, and the same special values.
#include "core/maths.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vimbo {
namespace {

// Allowed gap between our result and the C library's, counted in units in the last place of the
// library's result.
constexpr double kUlps = 4;

// One unit in the last place is the step from the library's magnitude to the next double above it,
// so the bound grows and shrinks with the result. The added 1e-300 keeps a small allowance where
// the result is zero. The library result must be finite: for infinity the step is infinity minus
// infinity, and the check fails.
void expect_close(double ours, double libc, const char* what, double arg) {
    const double ulp = std::nextafter(std::fabs(libc), INFINITY) - std::fabs(libc);
    EXPECT_LE(std::fabs(ours - libc), kUlps * ulp + 1e-300) << what << "(" << arg << ")";
}

TEST(Maths, SineAndCosineMatchTheLibraryOverManyTurns) {
    // Four whole turns each way. A step of 0.37 degrees visits a different set of angles in each
    // turn.
    for (double deg = -1440; deg <= 1440; deg += 0.37) {
        const double r = deg * 3.14159265358979323846 / 180.0;
        expect_close(maths::sin(r), std::sin(r), "sin", r);
        expect_close(maths::cos(r), std::cos(r), "cos", r);
    }
    // Far turns, as an angle that grows for a long run reaches them.
    for (const double r : {1.0e5, 123456.789, 2.0e6, -9.9e6}) {
        // Far turns are held to a fixed absolute error, not to units in the last place.
        EXPECT_NEAR(maths::sin(r), std::sin(r), 1e-9) << r;
        EXPECT_NEAR(maths::cos(r), std::cos(r), 1e-9) << r;
    }
}

TEST(Maths, Atan2CoversEveryQuadrantAndTheAxes) {
    for (double y = -5; y <= 5; y += 0.25) {
        for (double x = -5; x <= 5; x += 0.25) {
            // Packs both arguments into one number for the message: y 1.25 and x -2 print as 123.
            expect_close(maths::atan2(y, x), std::atan2(y, x), "atan2", y * 100 + x);
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (const auto& [y, x] : {std::pair{0.0, -1.0},
                               {-0.0, -1.0},
                               {1.0, 0.0},
                               {-1.0, 0.0},
                               {inf, inf},
                               {-inf, -inf},
                               {1.0, -inf},
                               {inf, 3.0},
                               {1e300, 1e-300}}) {
        EXPECT_EQ(maths::atan2(y, x), std::atan2(y, x)) << y << "," << x;
    }
    EXPECT_TRUE(std::isnan(maths::atan2(NAN, 1.0)));
}

TEST(Maths, HypotIsExactOnWholeTrianglesAndSafeOnHugeOnes) {
    EXPECT_EQ(maths::hypot(3, 4), 5);
    EXPECT_EQ(maths::hypot(-5, 12), 13);
    EXPECT_EQ(maths::hypot(0, 0), 0);
    expect_close(maths::hypot(1e200, 1e200), std::hypot(1e200, 1e200), "hypot", 1e200);
    // As in C, an infinite side wins even over a NaN one.
    EXPECT_TRUE(std::isinf(maths::hypot(INFINITY, NAN)));
}

TEST(Maths, NonFiniteAnglesGiveNotANumber) {
    EXPECT_TRUE(std::isnan(maths::sin(INFINITY)));
    EXPECT_TRUE(std::isnan(maths::cos(-INFINITY)));
    EXPECT_TRUE(std::isnan(maths::sin(NAN)));
}

}  // namespace
}  // namespace vimbo
