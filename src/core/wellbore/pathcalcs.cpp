#include "wellbore/pathcalcs.h"

#include <cmath>

namespace zelkor::wellbore {

using survey::Vec3;

namespace {

// A given dogleg this close to a half turn (radians) no longer defines the
// blended curve of setdoglegsev: its weights divide by sin(beta).
constexpr double kHalfTurnMargin = 1e-9;

// The unit normal of the plane in which t1 turns towards t2. Gram-Schmidt is
// applied twice so the normal stays at right angles to t1 even when the two
// directions are nearly equal; exactly opposite directions fix no plane.
Vec3 normalTowards(Vec3 t1, Vec3 t2) {
    Vec3 v = t2 - t1 * survey::dot(t1, t2);
    v = v - t1 * survey::dot(t1, v);
    const double len = survey::norm(v);
    if (len > 1e-300)
        return v * (1.0 / len);
    return survey::fallbackNormal(t1);
}

// Inclination and azimuth of a unit tangent. A vertical tangent has no
// azimuth of its own; it gets the given one (that of the nearer station).
void anglesOf(Vec3 t, double verticalAzi, double& inc, double& azi) {
    const double horizontal = std::hypot(t.n, t.e);
    inc = survey::rtd(std::atan2(horizontal, t.v));
    azi = survey::wrap360(horizontal < 1e-12 ? verticalAzi : survey::rtd(std::atan2(t.e, t.n)));
}

} // namespace

void PathCalcs::setstation1(double md, double inc, double azi, double tvd, double north, double east) {
    s_.station1 = {md, inc, azi, tvd, north, east};
}

void PathCalcs::setstation2(double md, double inc, double azi, double tvd, double north, double east) {
    s_.station2 = {md, inc, azi, tvd, north, east};
}

void PathCalcs::nextstation() {
    s_.station1 = s_.station2;
}

// A vertical station takes the other's azimuth, so a kick-off from vertical is
// a pure build; then the azimuths are brought within 180 degrees of each other
// by moving one of them by whole turns (W4), so the stored azimuths of a turn
// across north face each other (350 and 10 become 350 and 370).
void PathCalcs::applyAzimuthRules() {
    double& a1 = s_.station1.azi;
    double& a2 = s_.station2.azi;
    if (s_.station1.inc == 0.0)
        a1 = a2;
    if (s_.station2.inc == 0.0)
        a2 = a1;
    const double diff = a1 - a2;
    if (std::abs(diff) > 180.0) {
        const double turns = 360.0 * std::round(diff / 360.0);
        if (a1 > a2) {
            if (a1 > 360.0)
                a1 -= turns;
            else
                a2 += turns;
        } else {
            if (a2 > 360.0)
                a2 += turns;
            else
                a1 -= turns;
        }
    }
}

void PathCalcs::takeTrigonometry() {
    survey::sincosd(s_.station1.inc, s_.sinInc1, s_.cosInc1);
    survey::sincosd(s_.station1.azi, s_.sinAzi1, s_.cosAzi1);
    survey::sincosd(s_.station2.inc, s_.sinInc2, s_.cosInc2);
    survey::sincosd(s_.station2.azi, s_.sinAzi2, s_.cosAzi2);
    s_.tangent1 = {s_.sinInc1 * s_.cosAzi1, s_.sinInc1 * s_.sinAzi1, s_.cosInc1};
    s_.tangent2 = {s_.sinInc2 * s_.cosAzi2, s_.sinInc2 * s_.sinAzi2, s_.cosInc2};
    s_.normal = normalTowards(s_.tangent1, s_.tangent2);
}

double PathCalcs::mincurve() {
    applyAzimuthRules();
    takeTrigonometry();
    const SurveyPoint& a = s_.station1;
    const SurveyPoint& b = s_.station2;
    s_.doglegRad = survey::doglegRadians(a.inc, a.azi, b.inc, b.azi);
    s_.dogleg = survey::rtd(s_.doglegRad);
    s_.length = b.md - a.md;
    s_.severity = s_.length == 0.0 ? 0.0 : s_.dogleg / s_.length * 100.0;
    s_.ratioFactor = survey::ratioFactor(s_.doglegRad);
    s_.curveRad = s_.doglegRad;
    s_.curve = s_.severity == 0.0 ? PathCalcsState::Curve::Straight : PathCalcsState::Curve::Arc;
    return s_.severity;
}

void PathCalcs::setdoglegsev(double dls) {
    applyAzimuthRules();
    takeTrigonometry();
    s_.severity = dls;
    s_.length = s_.station2.md - s_.station1.md;
    s_.dogleg = dls * s_.length / 100.0;
    s_.doglegRad = survey::dtr(s_.dogleg);
    s_.ratioFactor = survey::ratioFactor(s_.doglegRad);
    s_.curveRad = std::abs(s_.doglegRad);
    if (dls == 0.0 || s_.curveRad == 0.0)
        s_.curve = PathCalcsState::Curve::Straight;
    else if (s_.curveRad < survey::kPi - kHalfTurnMargin)
        s_.curve = PathCalcsState::Curve::Blend;
    else
        // Half a turn or more over the interval: blending the two directions
        // means nothing any more, so the curve turns from station 1 towards
        // station 2 at the given severity, a true arc.
        s_.curve = PathCalcsState::Curve::Arc;
}

SurveyPoint PathCalcs::interpstation(double md) const {
    const SurveyPoint& a = s_.station1;
    const SurveyPoint& b = s_.station2;
    SurveyPoint r;
    r.md = md;
    const double length = b.md - a.md;
    if (length == 0.0) {
        r.inc = a.inc;
        r.azi = survey::wrap360(a.azi);
        r.tvd = a.tvd;
        r.north = a.north;
        r.east = a.east;
        return r;
    }
    const double d = md - a.md;
    const double f = d / length;

    if (s_.curve == PathCalcsState::Curve::Straight) {
        r.inc = b.inc;
        r.azi = survey::wrap360(b.azi);
        r.tvd = a.tvd + f * (b.tvd - a.tvd);
        r.north = a.north + f * (b.north - a.north);
        r.east = a.east + f * (b.east - a.east);
        return r;
    }

    const Vec3 t1 = s_.tangent1;
    const Vec3 n = s_.normal;
    const double theta = f * s_.curveRad;
    const double st = std::sin(theta);
    const double ct = std::cos(theta);
    const Vec3 arcTangent = t1 * ct + n * st;
    Vec3 t;
    Vec3 step;

    if (s_.curve == PathCalcsState::Curve::Arc) {
        // Minimum curvature between two stations is a circular arc, so the
        // point at turn theta lies exactly on it; this form holds for any
        // theta, including the continuation beyond station 2 past a half turn.
        t = arcTangent;
        step = (t1 * survey::arcAlong(theta) + n * survey::arcAcross(theta)) * d;
    } else {
        // Spherical interpolation of the two directions over the given
        // dogleg, then the minimum-curvature step from station 1 with the
        // ratio factor of the part of the dogleg turned so far.
        const double beta = s_.curveRad;
        const double sb = std::sin(beta);
        const double w1 = std::sin((1.0 - f) * beta) / sb;
        const double w2 = std::sin(f * beta) / sb;
        t = t1 * w1 + s_.tangent2 * w2;
        const double len = survey::norm(t);
        t = len > 1e-12 ? t * (1.0 / len) : arcTangent;
        if (std::abs(theta) < survey::kPi - 1e-6) {
            step = (t1 + t) * (d / 2.0 * survey::ratioFactor(theta));
        } else {
            // Beyond half a turn the ratio factor of theta has no finite
            // value; the point is put where minimum curvature from station 1
            // to its direction puts it.
            const double turned = 2.0 * std::atan2(survey::norm(t - t1), survey::norm(t + t1));
            step = survey::minCurveStep(t1, t, turned, d);
        }
    }

    anglesOf(t, f <= 0.5 ? a.azi : b.azi, r.inc, r.azi);
    r.tvd = a.tvd + step.v;
    r.north = a.north + step.n;
    r.east = a.east + step.e;
    return r;
}

void PathCalcs::interpstation(double md, double& inc, double& azi, double& tvd, double& north, double& east) const {
    const SurveyPoint p = interpstation(md);
    inc = p.inc;
    azi = p.azi;
    tvd = p.tvd;
    north = p.north;
    east = p.east;
}

PathCalcs& pathcalcs() {
    static PathCalcs engine;
    return engine;
}

void setstation1(double md, double inc, double azi, double tvd, double north, double east) {
    pathcalcs().setstation1(md, inc, azi, tvd, north, east);
}

void setstation2(double md, double inc, double azi, double tvd, double north, double east) {
    pathcalcs().setstation2(md, inc, azi, tvd, north, east);
}

void nextstation() {
    pathcalcs().nextstation();
}

double mincurve() {
    return pathcalcs().mincurve();
}

void setdoglegsev(double dls) {
    pathcalcs().setdoglegsev(dls);
}

void interpstation(double md, double& inc, double& azi, double& tvd, double& north, double& east) {
    pathcalcs().interpstation(md, inc, azi, tvd, north, east);
}

void setplanpars(const std::array<double, 16>& pars) {
    pathcalcs().setplanpars(pars);
}

void setplanflags(const std::array<bool, 18>& flags) {
    pathcalcs().setplanflags(flags);
}

} // namespace zelkor::wellbore
