#include "pathplan/single.h"

#include "data/hbqutils.h"
#include "pathplan/solve2d.h"
#include "wellbore/pathcalcs.h"
#include "wellbore/surveymath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelkor::pathplan {

namespace survey = wellbore::survey;
using survey::Vec3;

namespace {

Vec3 at(const Vec3& s, const Vec3& t, double len) {
    return s + t * len;
}

// Inclination of the line from a to b, degrees.
double lineInc(Vec3 a, Vec3 b) {
    const Vec3 d = b - a;
    return data::atan2d(std::hypot(d.n, d.e), d.v);
}

// A kick-off or hold solved this close below 0 is 0 (rounding).
constexpr double kRounding = 0.001;

// A turn through theta in the plane of the start direction and the target,
// at radius r, followed by a hold onto the target that lies `along` ahead
// and `across` aside: the run before the turn and the hold after it.
// Written with sin and cos only, so a turn of 90 degrees divides by nothing.
struct TurnFit {
    double theta = 0.0, kick = 0.0, hold = 0.0;
    bool fits() const { return theta > 0.0 && theta < 180.0 && kick >= -kRounding && hold >= -kRounding; }
};

TurnFit turnFit(double theta, double along, double across, double r) {
    TurnFit f;
    f.theta = theta;
    f.hold = (across - r * (1.0 - data::cosd(theta))) / data::sind(theta);
    f.kick = along - (r * data::sind(theta) + f.hold * data::cosd(theta));
    return f;
}

// Every turn in (0, 180) whose end direction, t0 turned towards the unit
// vector n across it, has the inclination inc: with the end direction
// t0 cos x + n sin x, its vertical part m cos(x - phi) equals cos(inc).
std::vector<double> turnsToInclination(Vec3 t0, Vec3 n, double inc) {
    const double m = std::hypot(t0.v, n.v);
    const double c = data::cosd(inc);
    if (!(m > 1e-12) || !(std::abs(c) <= m))
        return {};
    const double phi = data::atan2d(n.v, t0.v);
    const double d = data::acosd(std::clamp(c / m, -1.0, 1.0));
    std::vector<double> out;
    for (double x : {phi - d, phi + d}) {
        x = std::fmod(std::fmod(x, 360.0) + 360.0, 360.0);
        if (x > 0.0 && x < 180.0)
            out.push_back(x);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

Status calcsingle(SingleTurn& plan, PlanPath& path) {
    SingleTurn p = plan;
    startonpath(path, p.md0, p.inc0, p.azi0, p.tvd0, p.east0, p.north0);
    if (!(p.dls > 0.0))
        return Status::error(QStringLiteral("The turn rate must be above 0"));
    const double r = kRadiusConstant / p.dls;
    const Vec3 s{p.north0, p.east0, p.tvd0};
    const Vec3 t{p.tn, p.te, p.tz};
    const Vec3 t0 = survey::direction(p.inc0, p.azi0);
    const double lc = survey::norm(t - s);
    if (lc < 0.001)
        return Status::error(
            QStringLiteral("Target and start points are the same\rSelect new start point or change target"));
    // Along the start direction and across it: the plane of the turn.
    const double along = survey::dot(t - s, t0);
    const double across = survey::norm(t - s - t0 * along);
    const QString unreachable =
        QStringLiteral("Target can not be reached with inclination <90, increase build rate or redefine target");
    const QString noBuild =
        QStringLiteral("End of build not reached before target, increase build rate or redefine target");
    // A turn that does not fit comes back as a negative angle; the messages
    // show its magnitude so the user sees how far off it is.
    auto beta = [&p] { return QStringLiteral("Beta=") + data::floattrim(-p.theta, 20, 16); };

    switch (p.fixed) {
    case SingleFixed::Kick:
        p.theta = inc2dv(along - p.kick, across, p.dls);
        if (p.theta > 90.0)
            return Status::error(unreachable);
        p.hold = (along - p.kick - r * data::sind(std::abs(p.theta))) / data::cosd(p.theta);
        if (p.hold < 0.0)
            return Status::error(QStringLiteral("End of build not reach before target, increase build rate or "
                                                "redefine target\r") +
                                 beta());
        break;
    case SingleFixed::Hold:
        p.theta = inc2dl(p.hold, across, p.dls);
        if (p.theta > 90.0)
            return Status::error(unreachable);
        p.kick = along - (p.hold * data::cosd(p.theta) + r * data::sind(p.theta));
        break;
    case SingleFixed::TargetInc: {
        // The run h along the start line from which the straight line to
        // the target has the inclination asked for, by the bracketing search
        // first; where it finds none or one that does not fit (a kick-off
        // above the start, a hold of negative length), every turn whose end
        // has that inclination, in closed form. A turn that lowers the
        // inclination ends below the chord's, so the chord is no bound.
        const double ci = lineInc(s, t);
        std::vector<TurnFit> tries;
        if (p.incT >= ci) {
            const double ct0 = data::cosd(p.inc0);
            const double hmax = std::abs(ct0) > 1e-9 ? (p.tz - p.tvd0) / ct0 : along;
            double hlo = 0.0, ilo = ci, hhi = hmax, ihi = lineInc(at(s, t0, hmax), t);
            double h = 0.0, inc = ci;
            for (int round = 0; round < 100 && std::abs(inc - p.incT) > 0.01 && ihi != ilo; ++round) {
                h = std::clamp(hlo + (hhi - hlo) * (p.incT - ilo) / (ihi - ilo), 0.0, hmax);
                inc = lineInc(at(s, t0, h), t);
                if (p.incT >= inc) {
                    hlo = h;
                    ilo = inc;
                } else {
                    hhi = h;
                    ihi = inc;
                }
            }
            if (std::abs(inc - p.incT) <= 0.01)
                tries.push_back(turnFit(data::atand(across / (along - h)), along, across, r));
        }
        if (across > 1e-9) {
            const Vec3 n = (t - s - t0 * along) * (1.0 / across);
            for (double x : turnsToInclination(t0, n, p.incT))
                tries.push_back(turnFit(x, along, across, r));
        }
        if (tries.empty())
            return Status::error(p.incT < ci
                                     ? QStringLiteral("Target Inclination too low. Increase it or use double turn")
                                     : QStringLiteral("Cannot solve with this inclination. Try a double turn"));
        // None that fits: the first, whose depths the checks below report.
        const auto fit = std::find_if(tries.begin(), tries.end(), [](const TurnFit& f) { return f.fits(); });
        const TurnFit& f = fit == tries.end() ? tries.front() : *fit;
        p.theta = f.theta;
        p.kick = f.fits() ? std::max(f.kick, 0.0) : f.kick;
        p.hold = f.fits() ? std::max(f.hold, 0.0) : f.hold;
        break;
    }
    }

    // The depths first: a turn that does not fit (a negative angle) ends
    // before it starts and is reported here, before any point is built on it.
    p.mdk = p.md0 + p.kick;
    p.mde = p.mdk + data::dtr(p.theta) * r;
    p.mdt = p.mde + p.hold;
    if (!std::isfinite(p.mdt) || p.mde > p.mdt)
        return Status::error(noBuild);
    if (p.mdk > p.mde || p.kick < -0.001)
        return Status::error(QStringLiteral("End of build before kickoff, increase build rate or redefine target\r") +
                             data::floattext(p.mde * p.lnfac, 8, 2) + QStringLiteral("<") +
                             data::floattext(p.mdk * p.lnfac, 8, 2) + QStringLiteral("\r") + beta());
    if (!(p.theta > 0.0))
        return Status::error(noBuild);

    const Vec3 k = at(s, t0, p.kick);
    const Vec3 i = at(s, t0, along - across / data::tand(p.theta));
    const Vec3 ti = t - i;
    const double tiLen = survey::norm(ti);
    if (!(tiLen > 0.0) || !std::isfinite(tiLen))
        return Status::error(noBuild);
    const Vec3 eob = t - ti * (p.hold / tiLen);
    p.inc1 = data::atan2d(std::hypot(ti.n, ti.e), ti.v);
    if (p.inc1 < 0.0)
        p.inc1 += 180.0;
    p.az1 = survey::wrap360(data::atan2d(ti.e, ti.n));

    const QString sfx = p.id.isEmpty() || !p.idAfterBlank ? p.id : QStringLiteral(" ") + p.id;
    PlanPath out = path;
    out.beginsection(QStringLiteral("Start section") + sfx, p.md0, p.inc0, p.azi0, p.tvd0, p.east0, p.north0);
    if (!(p.keepStartKey && p.mdk == p.md0))
        out.plpadd(QStringLiteral("Kick off") + sfx, true, p.mdk, p.inc0, p.azi0, k.v, k.e, k.n);
    out.plpadd(QStringLiteral("End build") + sfx, true, p.mde, p.inc1, p.az1, eob.v, eob.e, eob.n);
    out.plpadd(QStringLiteral("Target") + sfx, true, p.mdt, p.inc1, p.az1, t.v, t.e, t.n);
    out.aim(QStringLiteral("Kick off") + sfx, p.mdk, k.n, k.e, k.v);
    out.aim(QStringLiteral("End build") + sfx, p.mde, eob.n, eob.e, eob.v);
    out.aim(QStringLiteral("Target") + sfx, p.mdt, t.n, t.e, t.v);
    // One station every interval of MD from the kick-off, short of the end of
    // the turn by more than 0.01 degree. The turn is planar, so the
    // minimum-curvature curve between its ends is the turn itself.
    wellbore::PathCalcs arc;
    arc.setstation1(p.mdk, p.inc0, p.azi0, k.v, k.n, k.e);
    arc.setstation2(p.mde, p.inc1, p.az1, eob.v, eob.n, eob.e);
    arc.mincurve();
    const double step = p.dls * out.planint() / 100.0;
    for (long n = 1; n < kMaxSectionStations && n * step < p.theta - 0.01; ++n) {
        const double md = p.mdk + data::dtr(n * step) * r;
        const wellbore::SurveyPoint a = arc.interpstation(md);
        out.plpadd(QStringLiteral("Build/turn") + sfx, false, md, a.inc, a.azi, a.tvd, a.east, a.north);
    }
    path = std::move(out);
    plan = p;
    return Status::success();
}

} // namespace zelkor::pathplan
