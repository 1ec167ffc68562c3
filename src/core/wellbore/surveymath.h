#pragma once

// Geometry shared by the survey engine and the survey calculations: unit
// direction vectors, the dogleg angle and the minimum-curvature step. Everything is double precision: single precision
// loses hundredths of a foot over a long well.
//
// Co-ordinates are (north, east, down); inclination is measured from the
// vertical, azimuth clockwise from north, both in degrees.

#include "data/trigdeg.h"

#include <cmath>
#include <numbers>

namespace zelkor::wellbore::survey {

inline constexpr double kPi = std::numbers::pi;

// Degree trigonometry is the program's one version (data/trigdeg.h).
using data::cosd;
using data::dtr;
using data::rtd;
using data::sincosd;
using data::sind;

// An angle in degrees brought into -180..180 (W4: azimuth differences are
// used as turns, never as raw differences of compass readings).
inline double wrap180(double deg) {
    return deg - 360.0 * std::round(deg / 360.0);
}

// An azimuth brought into 0 <= azi < 360; -0 becomes 0.
inline double wrap360(double deg) {
    double a = std::fmod(deg, 360.0);
    if (a < 0.0)
        a += 360.0;
    if (a >= 360.0)
        a -= 360.0;
    return a + 0.0;
}

// A direction written the way the path tables hold it: inclination 0 to 180,
// azimuth 0 to 360. An inclination past either end is the same direction as
// its reflection with the azimuth turned half a circle.
inline void foldDirection(double& inc, double& azi) {
    double i = std::fmod(inc, 360.0);
    if (i < 0.0)
        i += 360.0;
    if (i > 180.0) {
        i = 360.0 - i;
        azi += 180.0;
    }
    inc = i + 0.0;
    azi = wrap360(azi);
}

struct Vec3 {
    double n = 0.0; // north
    double e = 0.0; // east
    double v = 0.0; // down

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.n + b.n, a.e + b.e, a.v + b.v}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.n - b.n, a.e - b.e, a.v - b.v}; }
    friend Vec3 operator*(Vec3 a, double k) { return {a.n * k, a.e * k, a.v * k}; }
    friend Vec3 operator*(double k, Vec3 a) { return a * k; }
};

inline double dot(Vec3 a, Vec3 b) {
    return a.n * b.n + a.e * b.e + a.v * b.v;
}
inline double norm(Vec3 a) {
    return std::sqrt(dot(a, a));
}

// The unit tangent of a survey direction.
inline Vec3 direction(double inc, double azi) {
    double si, ci, sa, ca;
    sincosd(inc, si, ci);
    sincosd(azi, sa, ca);
    return {si * ca, si * sa, ci};
}

// A unit vector at right angles to t, used where two directions do not fix the
// plane of the curve between them (exactly opposite directions): the plane is
// then the vertical plane through t, or the north-south plane when t is
// vertical.
inline Vec3 fallbackNormal(Vec3 t) {
    const Vec3 down{0.0, 0.0, 1.0};
    Vec3 p = down - t * dot(down, t);
    double len = norm(p);
    if (len < 1e-6) {
        const Vec3 north{1.0, 0.0, 0.0};
        p = north - t * dot(north, t);
        len = norm(p);
    }
    return p * (1.0 / len);
}

// The dogleg angle in radians between two directions, 0 to pi.
//
// The textbook form is the arc cosine of
//   cos(I2 - I1) - sin I1 sin I2 (1 - cos(A2 - A1)),
// which loses most of its digits for small doglegs and needs its argument
// clamped (W1). With h = (1 - c) / 2 = sin^2(beta/2) the same angle is
// 2 atan2(sqrt(h), sqrt(1 - h)), and both h and 1 - h can be written as sums
// of squares, so neither side cancels and no clamp is needed:
//   h     = sin^2(dI/2) cos^2(dA/2) + sin^2(sI/2) sin^2(dA/2)
//   1 - h = cos^2(dI/2) cos^2(dA/2) + cos^2(sI/2) sin^2(dA/2)
// with dI = I2 - I1, sI = I1 + I2, dA = A2 - A1.
inline double doglegRadians(double inc1, double azi1, double inc2, double azi2) {
    double sd, cd, ss, cs, sa, ca;
    sincosd((inc2 - inc1) / 2.0, sd, cd);
    sincosd((inc1 + inc2) / 2.0, ss, cs);
    sincosd((azi2 - azi1) / 2.0, sa, ca);
    const double h = sd * sd * ca * ca + ss * ss * sa * sa;
    const double g = cd * cd * ca * ca + cs * cs * sa * sa;
    return 2.0 * std::atan2(std::sqrt(h), std::sqrt(g));
}

// Below this dogleg (radians) the ratio factor is taken as 1: the series
// 1 + beta^2/12 differs from 1 by less than 1e-11 there.
inline constexpr double kRatioFactorThreshold = 1e-5;

// The minimum-curvature ratio factor tan(beta/2) / (beta/2).
inline double ratioFactor(double betaRad) {
    const double b = std::abs(betaRad);
    if (!(b >= kRatioFactorThreshold))
        return 1.0;
    return std::tan(b / 2.0) / (b / 2.0);
}

// sin(x)/x and (1 - cos x)/x, the two components of a circular arc of turn x
// per unit length; written without cancellation.
inline double arcAlong(double x) {
    return x == 0.0 ? 1.0 : std::sin(x) / x;
}
inline double arcAcross(double x) {
    if (x == 0.0)
        return 0.0;
    const double s = std::sin(x / 2.0);
    return 2.0 * s * s / x;
}

// The minimum-curvature displacement over a length between unit tangents t1
// and t2 that are beta radians apart.
//
// The textbook step length/2 (t1 + t2) tan(beta/2)/(beta/2) is the same vector
// as length sin(beta/2)/(beta/2) times the unit vector along t1 + t2; the
// second form stays finite and accurate up to a half turn, where t1 + t2
// vanishes and the ratio factor has no finite value.
inline Vec3 minCurveStep(Vec3 t1, Vec3 t2, double beta, double length) {
    const Vec3 sum = t1 + t2;
    const double sumLen = norm(sum);
    const double half = beta / 2.0;
    const double scale = length * (half == 0.0 ? 1.0 : std::sin(half) / half);
    if (sumLen > 1e-12)
        return sum * (scale / sumLen);
    // A half turn: the chord lies along the normal of the (chosen) plane.
    return fallbackNormal(t1) * scale;
}

} // namespace zelkor::wellbore::survey
