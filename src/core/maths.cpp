// Polynomial kernels after the classic freely distributable libm of Sun
// Microsystems (fdlibm), written out here so that no C library's variant of
// them is used.
#include "core/maths.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vimbo::maths {
namespace {

constexpr double kPi = 3.14159265358979311600e+00;
// What rounding pi to kPi left off. atan2() adds it back where it subtracts from pi.
constexpr double kPiLo = 1.22464679914735317720e-16;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kQuarterPi = 7.85398163397448278999e-01;
constexpr double kTwoPi = 6.28318530717958623200e+00;
// Beyond this, the argument is first brought near zero with fmod (exact, and
// the same everywhere), since the three-part reduction below loses bits.
constexpr double kReduceLimit = 1.0e6;
// Below this, x * x + y * y cannot overflow.
constexpr double kUnscaledLimit = 1.0e150;

// pi/2 as 33 bits, 33 more bits and the rest.
constexpr double kInvPio2 = 6.36619772367581382433e-01;
// With 33 bits, this part and the next can be multiplied exactly by a whole number of up to 20
// bits. kReduceLimit gives at most about 636620 quarter turns, which is below 2^20.
constexpr double kPio2_1 = 1.57079632673412561417e+00;
constexpr double kPio2_2 = 6.07710050630396597660e-11;
constexpr double kPio2_2t = 2.02226624879595063154e-21;

// Close to the series of the sine, -1/6, 1/120 and so on, but fitted to the range up to pi/4.
constexpr double kS1 = -1.66666666666666324348e-01;
constexpr double kS2 = 8.33333333332248946124e-03;
constexpr double kS3 = -1.98412698298579493134e-04;
constexpr double kS4 = 2.75573137070700676789e-06;
constexpr double kS5 = -2.50507602534068634195e-08;
constexpr double kS6 = 1.58969099521155010221e-10;

// Likewise for the cosine, starting near 1/24 and -1/720; the terms 1 and -x*x/2 are written out
// in kernel_cos().
constexpr double kC1 = 4.16666666666666019037e-02;
constexpr double kC2 = -1.38888888888741095749e-03;
constexpr double kC3 = 2.48015872894767294178e-05;
constexpr double kC4 = -2.75573143513906633035e-07;
constexpr double kC5 = 2.08757232129817482790e-09;
constexpr double kC6 = -1.13596475577881948265e-11;

// The arctangents of 0.5, 1, 1.5 and infinity, indexed by id in atan(). kAtanLo holds what their
// rounding left off.
constexpr double kAtanHi[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                              9.82793723247329054082e-01, 1.57079632679489655800e+00};
constexpr double kAtanLo[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                              1.39033110312309984516e-17, 6.12323399573676603587e-17};
constexpr double kAT[] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};

// The upper 32 bits of a double, sign cleared.
std::uint32_t high_word(double x) {
    std::uint64_t bits = 0;
    // Copies the bytes, since reading a double through an integer pointer is undefined. The result
    // grows with the size of x, so it can be compared with bounds: 1.0 gives 0x3ff00000.
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<std::uint32_t>(bits >> 32) & 0x7fffffffU;
}

// sin(x + y) for |x| <= pi/4, y the tail of x.
double kernel_sin(double x, double y) {
    const double z = x * x;
    const double v = z * x;
    const double r = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
    // The small terms are summed first and taken from x last, which keeps the rounding error
    // small.
    return x - ((z * (0.5 * y - v * r) - y) - v * kS1);
}

// cos(x + y) for |x| <= pi/4.
double kernel_cos(double x, double y) {
    const double z = x * x;
    const double w = z * z;
    const double r = z * (kC1 + z * (kC2 + z * kC3)) + w * w * (kC4 + z * (kC5 + z * kC6));
    const double hz = 0.5 * z;
    const double one_minus = 1.0 - hz;
    // one_minus has been rounded; (1.0 - one_minus) - hz recovers what was lost. The term x * y
    // accounts for the tail.
    return one_minus + (((1.0 - one_minus) - hz) + (z * r - x * y));
}

// x = n * pi/2 + (y0 + y1) with |y0 + y1| <= pi/4; returns n.
int reduce(double x, double& y0, double& y1) {
    // The nearest whole number of quarter turns. For x = 3 it is 2, which leaves about -0.1416,
    // and sin() then returns -sin(-0.1416), about 0.1411.
    const double fn = std::nearbyint(x * kInvPio2);
    const double t = x - fn * kPio2_1;
    double w = fn * kPio2_2;
    const double r = t - w;
    // Adds the third part of pi/2 and the rounding error made in t - w.
    w = fn * kPio2_2t - ((t - r) - w);
    y0 = r - w;
    // The part of the remainder that y0 could not hold.
    y1 = (r - y0) - w;
    // Only the quadrant matters. The mask works for negative counts too: -1 gives 3.
    return static_cast<int>(static_cast<long long>(fn) & 3);
}

// The result keeps the sign of x. Large angles are taken modulo the rounded kTwoPi, not the exact
// 2 pi.
double near_zero(double x) {
    return std::fabs(x) > kReduceLimit ? std::fmod(x, kTwoPi) : x;
}

double atan(double x) {
    const std::uint32_t ix = high_word(x);
    const bool negative = std::signbit(x);
    if (ix >= 0x44100000U) {  // |x| >= 2^66
        // NaN has a high word above this bound as well, so it is sorted out here.
        if (std::isnan(x)) return x + x;
        return negative ? -(kAtanHi[3] + kAtanLo[3]) : kAtanHi[3] + kAtanLo[3];
    }
    int id = -1;
    if (ix < 0x3fdc0000U) {              // |x| < 0.4375
        if (ix < 0x3e400000U) return x;  // |x| < 2^-27
    } else {
        x = std::fabs(x);
        if (ix < 0x3ff30000U) {      // |x| < 1.1875
            if (ix < 0x3fe60000U) {  // 7/16 <= |x| < 11/16
                id = 0;
                x = (2.0 * x - 1.0) / (2.0 + x);
            } else {
                id = 1;
                x = (x - 1.0) / (x + 1.0);
            }
        } else if (ix < 0x40038000U) {  // |x| < 2.4375
            id = 2;
            x = (x - 1.5) / (1.0 + 1.5 * x);
        } else {
            id = 3;
            x = -1.0 / x;
        }
    }
    const double z = x * x;
    const double w = z * z;
    const double s1 =
        z * (kAT[0] + w * (kAT[2] + w * (kAT[4] + w * (kAT[6] + w * (kAT[8] + w * kAT[10])))));
    const double s2 = w * (kAT[1] + w * (kAT[3] + w * (kAT[5] + w * (kAT[7] + w * kAT[9]))));
    // x still has its sign on this path, while the others worked on its absolute value and restore
    // the sign at the end.
    if (id < 0) return x - x * (s1 + s2);
    const double r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
    return negative ? -r : r;
}

}  // namespace

double sin(double x) {
    // Infinity minus itself is NaN, and NaN stays NaN.
    if (!std::isfinite(x)) return x - x;
    x = near_zero(x);
    // Below 2^-26 the sine rounds to x itself.
    if (std::fabs(x) <= kQuarterPi) return high_word(x) < 0x3e500000U ? x : kernel_sin(x, 0.0);
    double y0 = 0, y1 = 0;
    // Each quarter turn moves on one place in the cycle sin, cos, -sin, -cos.
    switch (reduce(x, y0, y1)) {
        case 0:
            return kernel_sin(y0, y1);
        case 1:
            return kernel_cos(y0, y1);
        case 2:
            return -kernel_sin(y0, y1);
        default:
            return -kernel_cos(y0, y1);
    }
}

double cos(double x) {
    if (!std::isfinite(x)) return x - x;
    x = near_zero(x);
    if (std::fabs(x) <= kQuarterPi) return kernel_cos(x, 0.0);
    double y0 = 0, y1 = 0;
    // The same cycle as in sin(), begun one place later.
    switch (reduce(x, y0, y1)) {
        case 0:
            return kernel_cos(y0, y1);
        case 1:
            return -kernel_sin(y0, y1);
        case 2:
            return -kernel_cos(y0, y1);
        default:
            return kernel_sin(y0, y1);
    }
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    // Also true of -0, whose sign counts: atan2(-0.0, -1) is -pi and atan2(0.0, -1) is pi.
    if (y == 0) {
        if (x > 0 || (x == 0 && !std::signbit(x))) return y;
        return std::signbit(y) ? -kPi : kPi;
    }
    if (x == 0) return y > 0 ? kHalfPi : -kHalfPi;
    // Infinity over infinity would be NaN, so infinite arguments are answered before the division.
    if (std::isinf(x)) {
        if (std::isinf(y)) {
            const double a = x > 0 ? kQuarterPi : 3 * kQuarterPi;
            return y > 0 ? a : -a;
        }
        const double a = x > 0 ? 0.0 : kPi;
        return y > 0 ? a : -a;
    }
    if (std::isinf(y)) return y > 0 ? kHalfPi : -kHalfPi;
    // The quotient may still overflow to infinity, for which atan() gives pi/2.
    const double z = atan(std::fabs(y / x));
    if (x > 0) return y > 0 ? z : -z;
    // Reflects the angle into the left half: for y = 1, x = -1, z is pi/4 and the result 3/4 pi.
    return y > 0 ? kPi - (z - kPiLo) : (z - kPiLo) - kPi;
}

double hypot(double x, double y) {
    x = std::fabs(x);
    y = std::fabs(y);
    // Before the NaN test, so an infinite side wins even when the other is NaN.
    if (std::isinf(x) || std::isinf(y)) return INFINITY;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double big = x > y ? x : y;
    // Two zeros return here, so the division below never has a zero divisor.
    if (big < kUnscaledLimit) return std::sqrt(x * x + y * y);
    // Scaled by the larger part, so that neither square overflows.
    const double a = x / big, b = y / big;
    // For 3e200 and 4e200 the parts are 0.75 and 1, the root is 1.25 and the result 5e200.
    return big * std::sqrt(a * a + b * b);
}

}  // namespace vimbo::maths
