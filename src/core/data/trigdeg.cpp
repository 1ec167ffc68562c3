#include "data/trigdeg.h"

#include <cmath>
#include <limits>

namespace zelkor::data {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// pi/180 as the sum of two doubles: the first rounded, the second what the
// first leaves over, so an angle of up to 45 degrees becomes radians to more
// than a hundred bits.
constexpr double kRadHi = 0x1.1df46a2529d39p-6;
constexpr double kRadLo = 0x1.5c1d8becdd291p-62;

// The Taylor coefficients of sine (x^3 to x^17) and cosine (x^4 to x^16): on
// |x| <= pi/4 the first term left out is below 1e-19 of the value.
constexpr double kS3 = -1.0 / 6, kS5 = 1.0 / 120, kS7 = -1.0 / 5040, kS9 = 1.0 / 362880, kS11 = -1.0 / 39916800,
                 kS13 = 1.0 / 6227020800, kS15 = -1.0 / 1307674368000, kS17 = 1.0 / 355687428096000;
constexpr double kC4 = 1.0 / 24, kC6 = -1.0 / 720, kC8 = 1.0 / 40320, kC10 = -1.0 / 3628800, kC12 = 1.0 / 479001600,
                 kC14 = -1.0 / 87178291200, kC16 = 1.0 / 20922789888000;

// Sine and cosine of y in [-45, 45] degrees (a hair beyond is fine), both
// from one evaluation. The angle becomes radians x + xl exactly enough that
// only the polynomials' last roundings remain; each result is within about
// 0.6 of a unit in its last place. The exact values a double holds (0, 0.5,
// 1) and the equal sine and cosine of 45 degrees are looked up.
inline void sinCosOctant(double y, double& s, double& c) {
    const double a = std::fabs(y);
    if (a == 30 || a == 45) {
        const double half = a == 45 ? 0x1.6a09e667f3bcdp-1 : 0.5; // sqrt(1/2) rounded, or 1/2
        s = y < 0 ? -half : half;
        c = a == 45 ? half : 0x1.bb67ae8584caap-1; // sqrt(3)/2 rounded
        return;
    }
    // y * pi/180 as x + xl: the product's rounding error comes back by fma.
    const double p = y * kRadHi;
    const double t = std::fma(y, kRadHi, -p) + y * kRadLo;
    const double x = p + t;
    const double xl = t - (x - p);

    const double z = x * x;
    const double zl = std::fma(x, x, -z); // x^2 = z + zl exactly
    const double sp = kS5 + z * (kS7 + z * (kS9 + z * (kS11 + z * (kS13 + z * (kS15 + z * kS17)))));
    const double cp = kC6 + z * (kC8 + z * (kC10 + z * (kC12 + z * (kC14 + z * kC16))));

    // sin(x + xl) = x + x^3 (S3 + ...) + xl (1 - x^2/2)
    s = x + std::fma(z * x, kS3 + z * sp, xl - 0.5 * z * xl);
    // cos(x + xl) = 1 - x^2/2 + x^4 (C4 + ...) - x xl, with 1 - z/2 split so
    // its rounding error is added back.
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    c = w + (((1.0 - w) - hz) + (z * z * (kC4 + z * cp) - (0.5 * zl + x * xl)));
}

} // namespace

double dtr(double deg) {
    return double(deg * kPi / 180.0L);
}

double rtd(double rad) {
    return double(rad / kPi * 180.0L);
}

void sincosd(double deg, double& s, double& c) {
    if (!std::isfinite(deg)) {
        s = c = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // Both reductions are exact: fmod always is, and r - 90q is a multiple of
    // r's last place no larger than r. Adding and taking away 1.5 * 2^52
    // rounds r/90 to the nearest whole number, ties to even (45 stays 45).
    const double r = std::fabs(deg) < 360.0 ? deg : std::fmod(deg, 360.0);
    constexpr double kRound = 0x1.8p52;
    const double q = (r / 90.0 + kRound) - kRound;
    double sy, cy;
    sinCosOctant(r - 90.0 * q, sy, cy);
    // The quarter turns: an odd one swaps sine and cosine, and the signs
    // follow the quadrant (q is -4..4, and two's complement keeps the bits
    // right for the negative ones).
    const int qi = static_cast<int>(q);
    const double s1 = (qi & 1) ? cy : sy;
    const double c1 = (qi & 1) ? sy : cy;
    s = (qi & 2) ? -s1 : s1;
    c = ((qi + 1) & 2) ? -c1 : c1;
    // No negative zero at the quarter turns: sin 180 and cos 90 are plain 0.
    s += 0.0;
    c += 0.0;
}

double sind(double deg) {
    double s, c;
    sincosd(deg, s, c);
    return s;
}

double cosd(double deg) {
    double s, c;
    sincosd(deg, s, c);
    return c;
}

double tand(double deg) {
    double s, c;
    sincosd(deg, s, c);
    if (c == 0)
        return s >= 0 ? 999999999.99 : -9999999999.99;
    // s and c are equal at 45 degrees, so the tangent there is exactly 1.
    return double(static_cast<long double>(s) / c);
}

double asind(double x) {
    if (x >= 1)
        return 90.0;
    if (x <= -1)
        return 270.0;
    if (x == 0.5 || x == -0.5)
        return x * 60.0;
    const long double lx = x;
    return double(std::atan(lx / std::sqrt(1.0L - lx * lx)) / kPi * 180.0L);
}

double acosd(double x) {
    if (x >= 1)
        return 0.0;
    if (x <= -1)
        return 180.0;
    // The cosines cosd gives at the multiples of 30 and 45 find their angle
    // back exactly.
    static const double kHalfRoot2 = double(std::sqrt(0.5L)), kHalfRoot3 = double(std::sqrt(3.0L) / 2);
    const double a = std::fabs(x);
    double deg = -1;
    if (a == 0)
        deg = 90;
    else if (a == 0.5)
        deg = 60;
    else if (a == kHalfRoot2)
        deg = 45;
    else if (a == kHalfRoot3)
        deg = 30;
    if (deg >= 0)
        return x < 0 ? 180.0 - deg : deg;
    return double(std::acos(static_cast<long double>(x)) / kPi * 180.0L);
}

double atand(double x) {
    return double(std::atan(static_cast<long double>(x)) / kPi * 180.0L);
}

double atan2d(double y, double x) {
    const double r = double(std::atan2(static_cast<long double>(y), static_cast<long double>(x)) / kPi * 180.0L);
    return r <= -180.0 ? 180.0 : r; // -0 on the negative x axis is still 180
}

} // namespace zelkor::data
