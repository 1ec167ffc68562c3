#include "pathplan/solve2d.h"

#include "data/trigdeg.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelkor::pathplan {

using data::acosd;
using data::asind;
using data::atan2d;
using data::atand;
using data::cosd;
using data::dtr;
using data::sind;
using data::tand;

double vert2d(double d, double b, double inc) {
    const double r = kRadiusConstant / b;
    return r * sind(inc) + (d - r * (1.0 - cosd(inc))) / tand(inc);
}

double inc2dv(double v, double d, double b) {
    const double r = kRadiusConstant / b;
    const double q = r / std::sqrt((d - r) * (d - r) + v * v);
    if (q > 1.0)
        return -q;
    if (d < r)
        return 90.0 - atand((r - d) / v) - acosd(q);
    return atand((d - r) / v) + asind(q);
}

double inc2dl(double l, double d, double b) {
    const double r = kRadiusConstant / b;
    const double h = std::sqrt(r * r + l * l);
    const double x = d < r ? (r - d) / h : (d - r) / h;
    if (x > 1.0)
        return -1.0;
    if (d < r)
        return 90.0 - asind(x) - acosd(r / h);
    return asind(x) + asind(r / h);
}

double length2d(double d, double b, double inc) {
    const double r = kRadiusConstant / b;
    return (d - r * (1.0 - cosd(inc))) / sind(inc);
}

double build2dv(double v, double d, double inc) {
    const double t = tand(inc);
    const double rb = (d - t * v) / ((1.0 - cosd(inc)) - t * sind(inc));
    return kRadiusConstant / rb;
}

double build2dl(double l, double d, double inc) {
    const double rb = (d - sind(inc) * l) / (1.0 - cosd(inc));
    return kRadiusConstant / rb;
}

namespace {

template <class F> double bracket(F f, double finalInc) {
    double lo = 0.0;
    double hi = finalInc == 0.0 ? 45.0 : finalInc;
    double flo = f(lo), fhi = f(hi);
    for (int round = 0; round < 100; ++round) {
        if (!std::isfinite(flo) || !std::isfinite(fhi))
            return -1.0;
        if (std::abs(flo) < 0.001)
            return lo;
        if (std::abs(fhi) < 0.001)
            return hi;
        if (flo == fhi)
            return -1.0; // the steps divide by the difference: no progress possible
        if (std::abs(fhi) > std::abs(flo)) {
            hi = hi - std::abs(fhi / (flo - fhi)) * (hi - lo);
            fhi = f(hi);
        } else if (std::abs(fhi) < std::abs(flo)) {
            lo = lo + std::abs(flo / (flo - fhi)) * (hi - lo);
            flo = f(lo);
        }
    }
    return -1.0;
}

// a sin x - b cos x - c: the closure of a build (or drop) to x, a hold at x
// and a second curve onto a fixed point, as a function of the hold angle x.
struct Closure {
    double a, b, c;
    double operator()(double x) const { return a * sind(x) - b * cosd(x) - c; }

    // Every x in [0, 360) where it is zero, smallest first: a sin x - b cos x is
    // m sin(x - phi) with m = hypot(a, b) and phi = atan2(b, a).
    std::vector<double> roots() const {
        const double m = std::hypot(a, b);
        if (!(m > 0.0) || !(std::abs(c) <= m))
            return {};
        const double phi = atan2d(b, a);
        const double s = asind(std::clamp(c / m, -1.0, 1.0));
        std::vector<double> out;
        for (double x : {phi + s, phi + 180.0 - s})
            out.push_back(std::fmod(std::fmod(x, 360.0) + 360.0, 360.0));
        std::sort(out.begin(), out.end());
        return out;
    }
};

Closure doubleBuildClosure(double v, double d, double r1, double r2) {
    return {v - r2, d - r1, r1 - r2};
}

Closure sShapeClosure(double v, double d, double r1, double r2) {
    return {v, d - r1 - r2, r1 + r2};
}

} // namespace

double inc2dbb(double v, double d, double r1, double r2, double finalInc) {
    return bracket(doubleBuildClosure(v, d, r1, r2), finalInc);
}

double inc2dbd(double v, double d, double r1, double r2, double finalInc) {
    return bracket(sShapeClosure(v, d, r1, r2), finalInc);
}

namespace {

// A kick-off solved this close above the surface is at the surface.
constexpr double kAtSurface = 0.001;

bool horizontal(double inc) {
    return std::abs(inc - 90.0) < 0.001;
}

Status fail(const char* a, const char* b = nullptr) {
    QString m = QString::fromUtf8(a);
    if (b)
        m += QStringLiteral(" - ") + QString::fromUtf8(b);
    return Status::error(m);
}

bool finite(std::initializer_list<double> v) {
    for (double x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

Status tdStep(Plan2d& p, double incF) {
    const double c = cosd(incF);
    if (p.tdByLength) {
        p.dz = p.offIsTvd ? p.tz + p.off : p.tz + p.off * c;
    } else if (p.offIsTvd) {
        p.off = p.dz - p.tz;
    } else if (std::abs(p.dz - p.tz) <= 0.001) {
        p.off = 0.0;
    } else if (!horizontal(incF)) {
        p.off = (p.dz - p.tz) / c;
    }
    if (p.profile == Profile2d::SShape)
        p.az = atan2d(p.te, p.tn);
    if (p.az < 0.0)
        p.az += 360.0;
    const double dZ = p.dz - p.tz;
    if (horizontal(incF) && std::abs(dZ) > 0.001)
        return fail("Target and TD TVDs must match when hold angle=90");
    if (!horizontal(incF) && std::abs(dZ) <= 0.001) {
        p.dn = p.tn;
        p.de = p.te;
    } else {
        const double s = horizontal(incF) ? p.off : tand(incF) * dZ;
        p.dn = p.tn + s * cosd(p.az);
        p.de = p.te + s * sind(p.az);
    }
    p.vsazi = p.az;
    return Status::success();
}

// TD lies on the last hold beyond the target, never before it: a negative
// length, a TD TVD on the near side of the target, or a TVD length below a
// hold that rises (above 90 degrees) would put it back up the hole.
Status tdBeyondTarget(const Plan2d& p, double incF) {
    if (p.dmd >= p.tmd - 0.001)
        return Status::success();
    if (p.tdByLength && p.offIsTvd && incF > 90.0)
        return fail("TD cannot be given as a TVD length below target when the final hold is above 90 degrees",
                    "Give the length drilled below target as MD");
    if (p.tdByLength)
        return fail("Length drilled below target must not be negative");
    return incF > 90.0 ? fail("TD TVD must be above the target TVD when the final hold is above 90 degrees")
                       : fail("TD TVD must be below the target TVD");
}

void eob(Plan2d& p, double r1) {
    p.eobMd = p.kop + r1 * dtr(p.inc1);
    p.eobTvd = p.kop + r1 * sind(p.inc1);
    p.eobH = r1 * (1.0 - cosd(p.inc1));
}

void targetFromH(Plan2d& p) {
    p.tn = p.th * cosd(p.az);
    p.te = p.th * sind(p.az);
}

// Whether TD, as typed, can lie beyond the target on a last hold at incF:
// where two angles reach the target, this picks the one the TD fits.
bool tdFits(const Plan2d& p, double incF) {
    if (p.tdByLength)
        return p.off >= 0.0 && (!p.offIsTvd || p.off == 0.0 || incF < 90.0);
    const double dZ = p.dz - p.tz;
    return std::abs(dZ) <= 0.001 || (!horizontal(incF) && dZ * cosd(incF) > 0.0);
}

// The hold angle of a build and hold through the point vz below and th
// beside the kick-off. The closed form first; where it has no angle, or one
// whose hold would run away from the target (the closed form assumes the
// target below the kick-off), every root of the closure that leaves a hold of
// no negative length within 0 to 180 degrees is tried, one that TD fits
// first. -1 when none.
double buildHoldAngle(const Plan2d& p, double vz) {
    const double r1 = kRadiusConstant / p.br1;
    const Closure f{vz, p.th - r1, r1};
    std::vector<double> tries{vz > 0.0 ? inc2dv(vz, p.th, p.br1) : -1.0};
    const std::vector<double> roots = f.roots();
    tries.insert(tries.end(), roots.begin(), roots.end());
    for (bool needTd : {true, false})
        for (double x : tries) {
            const double hold = (vz - r1 * sind(x)) * cosd(x) + (p.th - r1 * (1.0 - cosd(x))) * sind(x);
            if (x > 0.0 && x < 180.0 && hold >= -0.001 && std::abs(f(x)) < 0.01 && (!needTd || tdFits(p, x)))
                return x;
        }
    return -1.0;
}

Status solveBuildHold(Plan2d& p) {
    const double vz = p.tz - p.kop;
    switch (p.unknown) {
    case Unknown2d::Kickoff: {
        if (p.br1 <= 0.0)
            return fail("Unable to calculate kickoff", "Increase build rate or hold angle");
        const double v = vert2d(p.th, p.br1, p.inc1);
        // A hold beyond horizontal may rise to a target above the kick-off.
        if (!(std::isfinite(v) && (v > 0.0 || p.inc1 > 90.0) && v <= p.tz + kAtSurface))
            return fail("Unable to calculate kickoff", "Increase build rate or hold angle");
        p.kop = std::max(p.tz - v, 0.0);
        break;
    }
    case Unknown2d::Build1:
        p.br1 = build2dv(vz, p.th, p.inc1);
        if (!(p.br1 > 0.0) || !std::isfinite(p.br1))
            return fail("Unable to calculate build rate", "Increase hold angle or Decrease kick off");
        break;
    case Unknown2d::Hold:
        p.inc1 = p.br1 > 0.0 ? buildHoldAngle(p, vz) : -1.0;
        if (!(p.inc1 > 0.0))
            return fail("Unable to calculate hold angle", "Increase build rate or Decrease kick off");
        break;
    case Unknown2d::Target: {
        if (p.br1 <= 0.0)
            return fail("Unable to calculate build rate", "Increase hold angle or Decrease kick off");
        eob(p, kRadiusConstant / p.br1);
        if (p.targetByTangent)
            p.tz = p.eobTvd + p.lt * cosd(p.inc1);
        else if (!horizontal(p.inc1))
            p.lt = (p.tz - p.eobTvd) / cosd(p.inc1);
        else if (std::abs(p.tz - p.eobTvd) > 0.1)
            return fail("Unable to calculate target", "A horizontal hold needs the tangent length, not the target TVD");
        p.th = p.eobH + p.lt * sind(p.inc1);
        targetFromH(p);
        break;
    }
    default:
        break;
    }
    if (p.br1 <= 0.0)
        return fail("Unable to calculate build rate", "Increase hold angle or Decrease kick off");
    if (Status st = tdStep(p, p.inc1); !st)
        return st;
    eob(p, kRadiusConstant / p.br1);
    p.th = std::hypot(p.tn, p.te);
    const bool hz = horizontal(p.inc1);
    // Along the hold: exact however near horizontal the hold is.
    p.tmd = p.eobMd + (p.th - p.eobH) * sind(p.inc1) + (hz ? 0.0 : (p.tz - p.eobTvd) * cosd(p.inc1));
    p.lt = p.tmd - p.eobMd;
    const double dh = std::hypot(p.dn, p.de);
    p.dmd = hz ? p.tmd + (dh - p.th) : p.tmd + (p.dz - p.tz) / cosd(p.inc1);
    if (p.lt < -0.001)
        return fail("Unable to calculate hold angle", "Increase build rate or Decrease kick off");
    return tdBeyondTarget(p, p.inc1);
}

// The second kick-off and end of curve from the final hold back up.
void secondCurve(Plan2d& p, double r2, bool drop) {
    p.eoc2Tvd = p.tz - p.l * cosd(p.inc2);
    p.eoc2H = p.th - p.l * sind(p.inc2);
    if (drop) {
        p.kop2Tvd = p.eoc2Tvd - r2 * (sind(p.inc1) - sind(p.inc2));
        p.kop2H = p.eoc2H - r2 * (cosd(p.inc2) - cosd(p.inc1));
    } else {
        p.kop2Tvd = p.eoc2Tvd - r2 * (sind(p.inc2) - sind(p.inc1));
        p.kop2H = p.eoc2H - r2 * (cosd(p.inc1) - cosd(p.inc2));
    }
}

// The first hold, from the end of the first build to the second kick-off,
// measured along the hold: negative when the second curve would start
// behind the end of the first, whichever way the hold points.
double firstHold(const Plan2d& p) {
    return (p.kop2H - p.eobH) * sind(p.inc1) + (p.kop2Tvd - p.eobTvd) * cosd(p.inc1);
}

// Whether the profile with these two angles keeps a first hold of no
// negative length.
bool holdFits(const Plan2d& p, double inc1, double inc2, double r1, double r2, bool drop) {
    Plan2d q = p;
    q.inc1 = inc1;
    q.inc2 = inc2;
    eob(q, r1);
    secondCurve(q, r2, drop);
    return firstHold(q) >= -0.001;
}

// The hold angle of a double build or an S shape. The bracketing search
// comes first; where it finds no root, or one the profile cannot use, every
// root of the closure is tried. A usable root lies below the final angle (a
// double build) or between the final angle and 180 (an S shape) and leaves a
// first hold of no negative length.
Status solveHold(Plan2d& p, const Closure& f, double r1, double r2, bool drop) {
    std::vector<double> tries{bracket(f, p.inc2)};
    const std::vector<double> roots = f.roots();
    tries.insert(tries.end(), roots.begin(), roots.end());
    const double lo = drop ? p.inc2 : 0.0;
    const double hi = drop ? 180.0 : p.inc2;
    bool inRange = false;
    for (double x : tries) {
        if (!(x > lo && x < hi))
            continue;
        inRange = true;
        if (holdFits(p, x, p.inc2, r1, r2, drop)) {
            p.inc1 = x;
            return Status::success();
        }
    }
    if (inRange)
        return fail("Unable to calculate hold angle",
                    "Every hold angle that reaches the target needs a first hold of negative length");
    if (roots.empty())
        return drop ? fail("Unable to calculate hold angle", "Increase build rate or Decrease kick off")
                    : fail("Unable to calculate hold angle - Increase build rate or Decrease kick off");
    return drop ? fail("Unable to calculate hold angle", "A hold below the final angle cannot drop to it")
                : fail("Unable to calculate hold angle", "A hold above the final angle cannot build to it");
}

// The final angle of a double build or an S shape whose second curve and
// final hold move the target pd across the first hold. The closed form
// first; where it has no angle, or one that leaves the final angle outside
// 0 to 180 or needs a first hold of negative length, every root of the
// closure (l sin a - r2 cos a = pd - r2 for the angle change a) is tried,
// one that TD fits first.
Status solveFinal(Plan2d& p, double pd, double r1, bool drop) {
    const double r2 = kRadiusConstant / p.br2;
    std::vector<double> tries{inc2dl(p.l, pd, p.br2)};
    const std::vector<double> roots = Closure{p.l, r2, pd - r2}.roots();
    tries.insert(tries.end(), roots.begin(), roots.end());
    std::vector<double> fitting;
    for (double d2 : tries)
        if (tdFits(p, drop ? p.inc1 - d2 : p.inc1 + d2))
            fitting.push_back(d2);
    tries.insert(tries.begin(), fitting.begin(), fitting.end());
    bool inRange = false;
    for (double d2 : tries) {
        if (!(d2 > 0.0))
            continue;
        double inc2 = drop ? p.inc1 - d2 : p.inc1 + d2;
        // A drop to vertical comes back a rounding error off zero.
        if (std::abs(inc2) < 1e-9)
            inc2 = 0.0;
        if (inc2 < 0.0 || inc2 > 180.0)
            continue;
        inRange = true;
        if (holdFits(p, p.inc1, inc2, r1, r2, drop)) {
            p.inc2 = inc2;
            return Status::success();
        }
    }
    if (inRange)
        return fail("Unable to calculate final angle",
                    "Every final angle that reaches the target needs a first hold of negative length");
    return drop ? fail("Unable to calculate final angle - Increase build rate or hold length or Decrease kick off, "
                       "hold angle or second build rate")
                : fail("Unable to calculate final angle", "Increase build rate or hold length or Decrease kick off, "
                                                          "hold angle or second build rate");
}

Status solveTwoCurves(Plan2d& p) {
    const bool drop = p.profile == Profile2d::SShape;
    // The S shape has no relation that gives the target: with the target
    // boxes as typed the profile would be over-determined and miss it.
    if (drop && p.unknown == Unknown2d::Target)
        return fail("Unable to calculate target",
                    "The target of an S shaped path cannot be calculated; calculate another quantity");
    if (drop || p.byCoordinates)
        p.th = std::hypot(p.tn, p.te);
    if (p.br1 <= 0.0 && p.unknown != Unknown2d::Build1)
        return fail("Unable to initial build rate", "Increase hold angle or Decrease kick off");
    if (p.br2 <= 0.0 && p.unknown != Unknown2d::Build2)
        return fail(drop ? "Unable to calculate drop build - Increase build rate or Decrease kick off"
                         : "Unable to calculate second build",
                    drop ? nullptr : "Increase build rate or Decrease kick off");
    const double r1 = p.br1 > 0.0 ? kRadiusConstant / p.br1 : 0.0;
    const bool groupA = p.unknown == Unknown2d::Length || p.unknown == Unknown2d::Build2 ||
                        p.unknown == Unknown2d::Final || (!drop && p.unknown == Unknown2d::Target);
    if (groupA) {
        eob(p, r1);
        if (p.unknown == Unknown2d::Target) {
            const double r2 = kRadiusConstant / p.br2;
            if (p.targetByTangent) {
                p.kop2Tvd = p.eobTvd + p.lt * cosd(p.inc1);
                p.kop2H = p.eobH + p.lt * sind(p.inc1);
                p.eoc2Tvd = p.kop2Tvd + r2 * (sind(p.inc2) - sind(p.inc1));
                p.eoc2H = p.kop2H + r2 * (cosd(p.inc1) - cosd(p.inc2));
                p.tz = p.eoc2Tvd + p.l * cosd(p.inc2);
            } else {
                p.eoc2Tvd = p.tz - p.l * cosd(p.inc2);
                p.kop2Tvd = p.eoc2Tvd - r2 * (sind(p.inc2) - sind(p.inc1));
                p.lt = (p.kop2Tvd - p.eobTvd) / cosd(p.inc1);
                p.kop2H = p.eobH + p.lt * sind(p.inc1);
                p.eoc2H = p.kop2H + r2 * (cosd(p.inc1) - cosd(p.inc2));
            }
            p.th = p.eoc2H + p.l * sind(p.inc2);
            targetFromH(p);
        } else {
            const double v = p.tz - p.eobTvd;
            const double h = p.th - p.eobH;
            // The full circle of directions: a target above the end of the
            // build lies beyond horizontal from it, not below it.
            const double across = drop ? p.inc1 - atan2d(h, v) : atan2d(h, v) - p.inc1;
            const double pd = std::hypot(h, v) * sind(across);
            double d2 = drop ? p.inc1 - p.inc2 : p.inc2 - p.inc1;
            if (p.unknown == Unknown2d::Length) {
                p.l = length2d(pd, p.br2, d2);
                if (!(p.l > 0.0) || !std::isfinite(p.l))
                    return fail("Unable to calculate final hold length", "Increase build rate or Decrease kick off");
            } else if (p.unknown == Unknown2d::Build2) {
                p.br2 = build2dl(p.l, pd, d2);
                if (!(p.br2 > 0.0) || !std::isfinite(p.br2))
                    return drop ? fail("Unable to calculate drop build - Increase build rate or "
                                       "Decrease kick off")
                                : fail("Unable to calculate second build", "Increase build rate or Decrease kick off");
            } else {
                if (Status st = solveFinal(p, pd, r1, drop); !st)
                    return st;
            }
        }
    } else {
        const double r2 = kRadiusConstant / p.br2;
        p.eoc2Tvd = p.tz - p.l * cosd(p.inc2);
        p.eoc2H = p.th - p.l * sind(p.inc2);
        if (p.unknown == Unknown2d::Hold) {
            const Closure f =
                drop ? sShapeClosure(p.eoc2Tvd - p.kop + r2 * sind(p.inc2), p.eoc2H + r2 * (1.0 - cosd(p.inc2)), r1, r2)
                     : doubleBuildClosure(p.eoc2Tvd - p.kop + r2 * (1.0 - sind(p.inc2)), p.eoc2H + r2 * cosd(p.inc2),
                                          r1, r2);
            if (Status st = solveHold(p, f, r1, r2, drop); !st)
                return st;
        } else if (p.unknown == Unknown2d::Kickoff || p.unknown == Unknown2d::Build1) {
            secondCurve(p, r2, drop);
            if (p.unknown == Unknown2d::Kickoff) {
                const double v = vert2d(p.kop2H, p.br1, p.inc1);
                // A kick-off above the surface is no kick-off either; a hold
                // beyond horizontal may rise above the kick-off.
                if (!(v > 0.0 || p.inc1 > 90.0) || !std::isfinite(v) || v > p.kop2Tvd + kAtSurface)
                    return fail("Unable to calculate kick off",
                                "Increase first or second build rates or hold angle or Decrease "
                                "final angle");
                p.kop = std::max(p.kop2Tvd - v, 0.0);
            } else {
                p.br1 = build2dv(p.kop2Tvd - p.kop, p.kop2H, p.inc1);
                if (!(p.br1 > 0.0) || !std::isfinite(p.br1))
                    return fail("Unable to initial build rate", "Increase hold angle or Decrease kick off");
            }
        }
    }

    if (Status st = tdStep(p, p.inc2); !st)
        return st;
    if (!(p.inc1 > 0.0))
        return fail("Unable to calculate hold angle", "Increase build rate or Decrease kick off");
    const double r2 = kRadiusConstant / p.br2;
    eob(p, kRadiusConstant / p.br1);
    p.th = std::hypot(p.tn, p.te);
    secondCurve(p, r2, drop);
    // Measured along the hold, so a hold beyond horizontal (rising towards
    // the second kick-off) is not taken for a negative one.
    p.lt = firstHold(p);
    if (p.lt < -0.001)
        return drop ? fail("Second kick off would occur before end of first build")
                    : fail("Second kick off would occur before end of first build",
                           "Increase hold angle or decrease kickoff");
    // Beyond horizontal a second build rightly ends above its start.
    if (!drop && p.inc2 <= 90.0 && p.eoc2Tvd < p.kop2Tvd)
        return fail("Second kick off would occur below end of second build.",
                    "Increase hold angle or decrease kickoff");
    p.kop2Md = p.eobMd + p.lt;
    p.eoc2Md = p.kop2Md + r2 * dtr(drop ? p.inc1 - p.inc2 : p.inc2 - p.inc1);
    // A horizontal final hold runs along the plane, never through a zero cosine.
    const bool hz = drop ? horizontal(p.inc2) : p.inc2 == 90.0 || horizontal(p.inc2);
    p.tmd = hz ? p.eoc2Md + p.l : p.eoc2Md + (p.tz - p.eoc2Tvd) / cosd(p.inc2);
    p.dmd = hz ? p.tmd + std::hypot(p.dn - p.tn, p.de - p.te) : p.tmd + (p.dz - p.tz) / cosd(p.inc2);
    if (p.tmd < p.eoc2Md - 0.001)
        return fail("Unable to calculate final hold length", "Increase build rate or Decrease kick off");
    return tdBeyondTarget(p, p.inc2);
}

void writeStations(const Plan2d& p, PlanPath& path) {
    const bool two = p.profile != Profile2d::BuildHold;
    const double incF = two ? p.inc2 : p.inc1;
    const double az = p.az;
    const double ca = cosd(az), sa = sind(az);
    auto n = [&](double h) { return h * ca; };
    auto e = [&](double h) { return h * sa; };
    path.stations().clear();
    path.plpadd(QStringLiteral("Surface"), true, 0, 0, az, 0, 0, 0);
    path.plpadd(QStringLiteral("Kick off 1"), true, p.kop, 0, az, p.kop, 0, 0);
    path.plpadd(QStringLiteral("End build 1"), true, p.eobMd, p.inc1, az, p.eobTvd, e(p.eobH), n(p.eobH));
    if (two) {
        path.plpadd(QStringLiteral("Kick off 2"), true, p.kop2Md, p.inc1, az, p.kop2Tvd, e(p.kop2H), n(p.kop2H));
        path.plpadd(p.profile == Profile2d::SShape ? QStringLiteral("End drop 2") : QStringLiteral("End build 2"), true,
                    p.eoc2Md, p.inc2, az, p.eoc2Tvd, e(p.eoc2H), n(p.eoc2H));
    }
    path.plpadd(QStringLiteral("Target"), true, p.tmd, incF, az, p.tz, p.te, p.tn);
    // TD with no length beyond the target keeps the target as well: a key
    // point of its own at the same MD, after it.
    path.plpaddafter(QStringLiteral("TD"), true, p.dmd, incF, az, p.dz, p.de, p.dn);
    path.addline(QStringLiteral("Vert Point"), false, 0, p.kop, 0, az, 0, 0, 0);
    path.addcrv(QStringLiteral("Curve 1"), false, p.kop, 0, az, p.kop, 0, 0, p.eobMd, p.inc1, az, p.eobTvd, e(p.eobH),
                n(p.eobH));
    path.addline(QStringLiteral("Tangent 1"), false, p.eobMd, two ? p.kop2Md : p.tmd, p.inc1, az, p.eobTvd, e(p.eobH),
                 n(p.eobH));
    if (two) {
        path.addcrv(QStringLiteral("Curve 2"), false, p.kop2Md, p.inc1, az, p.kop2Tvd, e(p.kop2H), n(p.kop2H), p.eoc2Md,
                    p.inc2, az, p.eoc2Tvd, e(p.eoc2H), n(p.eoc2H));
        path.addline(QStringLiteral("Tangent 2"), false, p.eoc2Md, p.tmd, p.inc2, az, p.eoc2Tvd, e(p.eoc2H),
                     n(p.eoc2H));
    }
    path.addline(QStringLiteral("Extension"), false, p.tmd, p.dmd, incF, az, p.tz, p.te, p.tn);

    path.aim(QStringLiteral("Kick off 1"), p.kop, 0, 0, p.kop);
    path.aim(QStringLiteral("End build 1"), p.eobMd, n(p.eobH), e(p.eobH), p.eobTvd);
    if (two) {
        path.aim(QStringLiteral("Kick off 2"), p.kop2Md, n(p.kop2H), e(p.kop2H), p.kop2Tvd);
        path.aim(p.profile == Profile2d::SShape ? QStringLiteral("End drop 2") : QStringLiteral("End build 2"),
                 p.eoc2Md, n(p.eoc2H), e(p.eoc2H), p.eoc2Tvd);
    }
    path.aim(QStringLiteral("Target"), p.tmd, p.tn, p.te, p.tz);
    path.aim(QStringLiteral("TD"), p.dmd, p.dn, p.de, p.dz);
}

} // namespace

Status check2d(const Plan2d& p) {
    const bool angleUnknown = p.unknown == Unknown2d::Hold || p.unknown == Unknown2d::Final;
    if (p.profile == Profile2d::DoubleBuild && !angleUnknown && !(p.inc1 < p.inc2))
        return fail("Hold angle must be less than final angle");
    if (p.profile == Profile2d::SShape && !angleUnknown && !(p.inc1 > p.inc2))
        return fail("Hold angle must be greater than final angle");
    return Status::success();
}

Status planVertical(double dz, PlanPath& path) {
    if (!(dz > 0.0) || !std::isfinite(dz))
        return fail("TD TVD must be above 0");
    PlanPath out(path.planint());
    out.plpadd(QStringLiteral("Surface"), true, 0, 0, 0, 0, 0, 0);
    out.plpadd(QStringLiteral("TD"), true, dz, 0, 0, dz, 0, 0);
    out.addline(QStringLiteral("Vert point"), false, 0, dz, 0, 0, 0, 0, 0);
    out.aim(QStringLiteral("TD"), dz, 0, 0, dz);
    path = std::move(out);
    return Status::success();
}

Status solve2d(Plan2d& plan, PlanPath& path) {
    if (Status st = check2d(plan); !st)
        return st;
    Plan2d p = plan;
    if (p.byCoordinates) {
        p.th = std::hypot(p.tn, p.te);
        p.az = atan2d(p.te, p.tn);
    } else {
        targetFromH(p);
    }
    if (p.profile == Profile2d::BuildHold) {
        if (Status st = solveBuildHold(p); !st)
            return st;
    } else if (Status st = solveTwoCurves(p); !st) {
        return st;
    }
    if (!finite({p.kop, p.br1, p.inc1, p.tmd, p.dmd, p.tz, p.tn, p.te, p.dn, p.de, p.dz, p.lt, p.eobMd, p.kop2Md,
                 p.eoc2Md}))
        return fail("Unable to calculate the path", "Check the rates, angles and depths");
    PlanPath out(path.planint());
    writeStations(p, out);
    path = std::move(out);
    plan = p;
    return Status::success();
}

} // namespace zelkor::pathplan
