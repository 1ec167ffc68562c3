#include "pathplan/solve2d.h"

#include "data/trigdeg.h"

#include <cmath>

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

} // namespace

double inc2dbb(double v, double d, double r1, double r2, double finalInc) {
    return bracket([&](double x) { return (v - r2) * sind(x) - (d - r1) * cosd(x) - (r1 - r2); }, finalInc);
}

double inc2dbd(double v, double d, double r1, double r2, double finalInc) {
    return bracket([&](double x) { return v * sind(x) - (d - r1 - r2) * cosd(x) - (r1 + r2); }, finalInc);
}

namespace {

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

void eob(Plan2d& p, double r1) {
    p.eobMd = p.kop + r1 * dtr(p.inc1);
    p.eobTvd = p.kop + r1 * sind(p.inc1);
    p.eobH = r1 * (1.0 - cosd(p.inc1));
}

void targetFromH(Plan2d& p) {
    p.tn = p.th * cosd(p.az);
    p.te = p.th * sind(p.az);
}

Status solveBuildHold(Plan2d& p) {
    const double vz = p.tz - p.kop;
    switch (p.unknown) {
    case Unknown2d::Kickoff: {
        if (p.br1 <= 0.0)
            return fail("Unable to calculate kickoff", "Increase build rate or hold angle");
        const double v = vert2d(p.th, p.br1, p.inc1);
        if (!(v > 0.0 && v <= p.tz))
            return fail("Unable to calculate kickoff", "Increase build rate or hold angle");
        p.kop = p.tz - v;
        break;
    }
    case Unknown2d::Build1:
        p.br1 = build2dv(vz, p.th, p.inc1);
        if (!(p.br1 > 0.0) || !std::isfinite(p.br1))
            return fail("Unable to calculate build rate", "Increase hold angle or Decrease kick off");
        break;
    case Unknown2d::Hold:
        p.inc1 = p.br1 > 0.0 && vz > 0.0 ? inc2dv(vz, p.th, p.br1) : -1.0;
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
    p.tmd = hz ? p.eobMd + (p.th - p.eobH) : p.eobMd + (p.tz - p.eobTvd) / cosd(p.inc1);
    p.lt = p.tmd - p.eobMd;
    const double dh = std::hypot(p.dn, p.de);
    p.dmd = hz ? p.tmd + (dh - p.th) : p.tmd + (p.dz - p.tz) / cosd(p.inc1);
    if (p.lt < -0.001)
        return fail("Unable to calculate hold angle", "Increase build rate or Decrease kick off");
    return Status::success();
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
            const double across = drop ? p.inc1 - atand(h / v) : atand(h / v) - p.inc1;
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
                d2 = inc2dl(p.l, pd, p.br2);
                if (!(d2 > 0.0))
                    return drop ? fail("Unable to calculate final angle - Increase build rate or "
                                       "hold length or Decrease kick off, hold angle or second "
                                       "build rate")
                                : fail("Unable to calculate final angle",
                                       "Increase build rate or hold length or Decrease kick off, "
                                       "hold angle or second build rate");
                p.inc2 = drop ? p.inc1 - d2 : p.inc1 + d2;
            }
        }
    } else {
        const double r2 = kRadiusConstant / p.br2;
        p.eoc2Tvd = p.tz - p.l * cosd(p.inc2);
        p.eoc2H = p.th - p.l * sind(p.inc2);
        if (p.unknown == Unknown2d::Hold) {
            p.inc1 = drop ? inc2dbd(p.eoc2Tvd - p.kop + r2 * sind(p.inc2), p.eoc2H + r2 * (1.0 - cosd(p.inc2)), r1, r2,
                                    p.inc2)
                          : inc2dbb(p.eoc2Tvd - p.kop + r2 * (1.0 - sind(p.inc2)), p.eoc2H + r2 * cosd(p.inc2), r1, r2,
                                    p.inc2);
            if (p.inc1 < 0.0)
                return drop ? fail("Unable to calculate hold angle", "Increase build rate or Decrease kick off")
                            : fail("Unable to calculate hold angle - Increase build rate or "
                                   "Decrease kick off");
            // The search brackets from vertical to the final angle, so the
            // root it finds may lie on the wrong side of it: a drop that
            // builds (or a second build that drops) would miss the target.
            if (drop && !(p.inc1 > p.inc2))
                return fail("Unable to calculate hold angle", "A hold below the final angle cannot drop to it");
            if (!drop && !(p.inc1 < p.inc2))
                return fail("Unable to calculate hold angle", "A hold above the final angle cannot build to it");
        } else if (p.unknown == Unknown2d::Kickoff || p.unknown == Unknown2d::Build1) {
            secondCurve(p, r2, drop);
            if (p.unknown == Unknown2d::Kickoff) {
                const double v = vert2d(p.kop2H, p.br1, p.inc1);
                // A kick-off above the surface is no kick-off either.
                if (!(v > 0.0) || !std::isfinite(v) || v > p.kop2Tvd)
                    return fail("Unable to calculate kick off",
                                "Increase first or second build rates or hold angle or Decrease "
                                "final angle");
                p.kop = p.kop2Tvd - v;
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
    if (p.eobTvd > p.kop2Tvd || p.eobH > p.kop2H)
        return drop ? fail("Second kick off would occur before end of first build")
                    : fail("Second kick off would occur before end of first build",
                           "Increase hold angle or decrease kickoff");
    if (!drop && p.eoc2Tvd < p.kop2Tvd)
        return fail("Second kick off would occur below end of second build.",
                    "Increase hold angle or decrease kickoff");
    p.kop2Md = p.eobMd + (p.kop2H - p.eobH) / sind(p.inc1);
    p.lt = p.kop2Md - p.eobMd;
    p.eoc2Md = p.kop2Md + r2 * dtr(drop ? p.inc1 - p.inc2 : p.inc2 - p.inc1);
    // A horizontal final hold runs along the plane, never through a zero cosine.
    const bool hz = drop ? horizontal(p.inc2) : p.inc2 == 90.0 || horizontal(p.inc2);
    p.tmd = hz ? p.eoc2Md + p.l : p.eoc2Md + (p.tz - p.eoc2Tvd) / cosd(p.inc2);
    p.dmd = hz ? p.tmd + std::hypot(p.dn - p.tn, p.de - p.te) : p.tmd + (p.dz - p.tz) / cosd(p.inc2);
    if (drop && p.tmd < p.eoc2Md - 0.001)
        return fail("Unable to calculate final hold length", "Increase build rate or Decrease kick off");
    return Status::success();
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
    path.plpadd(QStringLiteral("TD"), true, p.dmd, incF, az, p.dz, p.de, p.dn);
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
