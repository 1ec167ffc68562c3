#include "data/trigdeg.h"

#include <cmath>
#include <limits>

namespace zelkor::data {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Sine and cosine of y in [-45, 45] degrees. The angles whose values a double
// holds exactly, or that callers compare against, are looked up; the rest are
// computed in extended precision and rounded once.
void sinCosOctant(double y, double& s, double& c) {
    const double a = std::fabs(y);
    double sa, ca;
    if (a == 0) {
        sa = 0;
        ca = 1;
    } else if (a == 30) {
        sa = 0.5;
        ca = double(std::sqrt(3.0L) / 2);
    } else if (a == 45) {
        sa = ca = double(std::sqrt(0.5L));
    } else {
        const long double r = a * kPi / 180.0L;
        sa = double(std::sin(r));
        ca = double(std::cos(r));
    }
    s = y < 0 ? -sa : sa;
    c = ca;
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
    // r's last place no larger than r.
    const double r = std::fmod(deg, 360.0);
    const double q = std::nearbyint(r / 90.0);
    double sy, cy;
    sinCosOctant(r - 90.0 * q, sy, cy);
    switch ((static_cast<int>(q) % 4 + 4) % 4) {
    case 0:
        s = sy;
        c = cy;
        break;
    case 1:
        s = cy;
        c = -sy;
        break;
    case 2:
        s = -sy;
        c = -cy;
        break;
    default:
        s = -cy;
        c = sy;
        break;
    }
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
