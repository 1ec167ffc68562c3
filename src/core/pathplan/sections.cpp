#include "pathplan/sections.h"

#include "pathplan/solve2d.h"
#include "wellbore/surveymath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zelkor::pathplan {

namespace survey = wellbore::survey;
using survey::Vec3;

namespace {

// A curve that needs more than a full circle of dogleg, or more march steps
// than this, is not a plan: its limit lies where the curve never gets.
constexpr double kMaxCurveTurn = 360.0;
constexpr long kMaxMarchSteps = 1000000;

const QString kThroughVertical = QStringLiteral("The curve would pass through vertical before reaching its limit");

QString named(const QString& word, const QString& id) {
    return (word + QStringLiteral(" ") + id.trimmed()).trimmed();
}

struct Point {
    double md = 0.0, inc = 0.0, azi = 0.0, tvd = 0.0, north = 0.0, east = 0.0;
};

// The curve of constant toolface from a start direction. Per unit of dogleg
// the inclination changes by cos(tf) and the azimuth by sin(tf) / sin(inc),
// which integrates (k the severity per foot, s the length from the start) to
//   inc(s) = inc0 + cos(tf) k s
//   azi(s) = azi0 + tan(tf) ln(tan(inc/2) / tan(inc0/2))   where cos(tf) != 0
//   azi(s) = azi0 + sin(tf) k s / sin(inc0)                 where cos(tf) == 0.
// Positions are those of minimum curvature through the stations the section
// writes (the start and every multiple of the interval), which is exactly what
// the recomputed path gives; so a limit found on them holds after the run.
class ToolfaceArc {
public:
    ToolfaceArc(const ToolfaceCurve& c, double planint)
        : md0_(c.md0), inc0_(c.inc0), azi0_(c.azi0), k_(c.dls / 100.0), planint_(planint) {
        data::sincosd(c.tf, stf_, ctf_);
        chain_.push_back({c.md0, Vec3{c.north0, c.east0, c.tvd0}});
    }

    double incAt(double md) const { return inc0_ + ctf_ * k_ * (md - md0_); }

    // Infinite where a turning curve reaches vertical.
    double aziAt(double md) const {
        if (stf_ == 0.0)
            return azi0_;
        const double ds = md - md0_;
        if (std::abs(ctf_) < 1e-12)
            return azi0_ + stf_ * k_ * ds / data::sind(inc0_);
        // tan(a) / tan(b) - 1 = sin(a - b) / (cos a sin b): no cancellation near the start.
        // At vertical the ratio is 0 or infinite; a point a rounding error
        // past it (the end of the last march step) counts as at it, where
        // the azimuth is infinite, not undefined.
        const double c = std::max(data::cosd(std::min(incAt(md), 180.0) / 2.0), 0.0);
        const double x = std::max(data::sind(ctf_ * k_ * ds / 2.0) / (c * data::sind(inc0_ / 2.0)), -1.0);
        return azi0_ + data::rtd(std::log1p(x) * stf_ / ctf_);
    }

    Vec3 dirAt(double md) const {
        const double inc = incAt(md);
        if (!(inc > 0.0 && inc < 180.0))
            return survey::direction(inc, azi0_); // vertical: the azimuth does not count
        return survey::direction(inc, aziAt(md));
    }

    Point at(double md) {
        const Vec3 p = posAt(md);
        return {md, incAt(md), aziAt(md), p.v, p.n, p.e};
    }

    Vec3 posAt(double md) {
        for (;;) {
            const double last = chain_.back().first;
            const double next = (std::trunc(last / planint_) + 1.0) * planint_;
            if (next >= md)
                break;
            chain_.push_back({next, chain_.back().second + segment(last, next)});
        }
        auto it = std::lower_bound(chain_.begin(), chain_.end(), md,
                                   [](const std::pair<double, Vec3>& e, double m) { return e.first < m; });
        if (it != chain_.begin())
            --it;
        return it->second + segment(it->first, md);
    }

private:
    Vec3 segment(double a, double b) const {
        if (!(b > a))
            return {};
        const Vec3 t1 = dirAt(a);
        const Vec3 t2 = dirAt(b);
        const double beta = 2.0 * std::atan2(survey::norm(t1 - t2), survey::norm(t1 + t2));
        return survey::minCurveStep(t1, t2, beta, b - a);
    }

    double md0_, inc0_, azi0_, k_, planint_;
    double stf_ = 0.0, ctf_ = 1.0;
    std::vector<std::pair<double, Vec3>> chain_; // the stations passed so far and their positions
};

// Writes a turn into path from its start down: "Start turn" at the start
// (azimuth startAzi), the stations between that stations(out, remark) adds,
// and the end station (endWord and the id); the end becomes the section's.
template <class Stations>
void writeTurn(ToolfaceCurve& p, PlanPath& path, double startAzi, const Point& end, const QString& endWord,
               Stations stations) {
    PlanPath out = path;
    out.pathclrfrom(p.md0);
    out.plpadd(named(QStringLiteral("Start turn"), p.id), true, p.md0, p.inc0, startAzi, p.tvd0, p.east0, p.north0);
    stations(out, named(QStringLiteral("Turn"), p.id));
    out.plpadd(named(endWord, p.id), true, end.md, end.inc, end.azi, end.tvd, end.east, end.north);
    out.aim(named(endWord, p.id), end.md, end.north, end.east, end.tvd);
    path = std::move(out);
    p.md1 = end.md;
    p.inc1 = end.inc;
    p.azi1 = survey::wrap360(end.azi);
    p.tvd1 = end.tvd;
    p.north1 = end.north;
    p.east1 = end.east;
}

// From a vertical start: a build in the vertical plane of azimuth tf.
Status kickoff(ToolfaceCurve& p, PlanPath& path) {
    const double r = kRadiusConstant / p.dls;
    double inc1 = 0.0;
    switch (p.limit) {
    case SectionLimit::TargetTvd:
    case SectionLimit::LengthTvd: {
        const double dtvd = p.limit == SectionLimit::TargetTvd ? p.x - p.tvd0 : p.x;
        if (!(dtvd > 0.0))
            return Status::error(QStringLiteral("Target TVD <= start TVD"));
        if (dtvd > r)
            return Status::error(QStringLiteral("Dogleg too high to reach target"));
        inc1 = data::asind(dtvd / r);
        break;
    }
    case SectionLimit::TargetMd:
    case SectionLimit::LengthMd: {
        const double dmd = p.limit == SectionLimit::TargetMd ? p.x - p.md0 : p.x;
        if (!(dmd > 0.0))
            return Status::error(QStringLiteral("Target MD <= start MD"));
        inc1 = data::rtd(dmd / r);
        break;
    }
    case SectionLimit::TargetInc:
        if (!(p.x > p.inc0))
            return Status::error(QStringLiteral("Target inclination must be above the start inclination"));
        inc1 = p.x;
        break;
    case SectionLimit::TargetAzi:
        return Status::error(QStringLiteral("Can not specify azimuth as target for vertical kickoff"));
    }
    if (!(inc1 <= 180.0))
        return Status::error(kThroughVertical);

    double stf, ctf;
    data::sincosd(p.tf, stf, ctf);
    const auto at = [&](double phi, Point& q) {
        const double h = r * (1.0 - data::cosd(phi));
        q.md = p.md0 + data::dtr(phi) * r;
        q.inc = phi;
        q.azi = p.tf;
        q.tvd = p.tvd0 + r * data::sind(phi);
        q.east = p.east0 + h * stf;
        q.north = p.north0 + h * ctf;
    };
    Point end;
    at(inc1, end);

    // A station every interval of MD from the start.
    const double s = p.dls * path.planint() / 100.0;
    writeTurn(p, path, p.tf, end, QStringLiteral("End turn"), [&](PlanPath& out, const QString& turn) {
        for (long k = 1; k < kMaxSectionStations && k * s < inc1 - 0.01; ++k) {
            Point q;
            at(k * s, q);
            out.plpadd(turn, false, q.md, q.inc, q.azi, q.tvd, q.east, q.north);
        }
    });
    return Status::success();
}

} // namespace

Status calc3dt(Tangent& plan, PlanPath& path) {
    Tangent p = plan;
    if (!std::isfinite(p.x))
        return Status::error(QStringLiteral("The tangent limit is not a number"));
    startonpath(path, p.md0, p.inc0, p.azi0, p.tvd0, p.east0, p.north0);
    double si, ci;
    data::sincosd(p.inc0, si, ci);
    double dmd = 0.0, dtvd = 0.0;
    switch (p.limit) {
    case SectionLimit::TargetTvd:
    case SectionLimit::LengthTvd:
        // Along a horizontal line no length gains a TVD.
        if (std::abs(ci) < 1e-9)
            return Status::error(QStringLiteral("A horizontal tangent can not be limited by TVD"));
        dtvd = p.limit == SectionLimit::TargetTvd ? p.x - p.tvd0 : p.x;
        dmd = dtvd / ci;
        break;
    case SectionLimit::TargetMd:
    case SectionLimit::LengthMd:
        dmd = p.limit == SectionLimit::TargetMd ? p.x - p.md0 : p.x;
        dtvd = dmd * ci;
        break;
    case SectionLimit::TargetInc:
    case SectionLimit::TargetAzi:
        return Status::error(QStringLiteral("A tangent keeps its direction: limit it by a length, an MD or a TVD"));
    }
    // An end above the start would land among the stations above it.
    if (!(dmd >= 0.0) || !std::isfinite(dmd))
        return Status::error(QStringLiteral("The tangent would end above its start MD"));
    double sa, ca;
    data::sincosd(p.azi0, sa, ca);
    const double dh = dmd * si;
    p.md1 = p.md0 + dmd;
    p.tvd1 = p.tvd0 + dtvd;
    p.east1 = p.east0 + dh * sa;
    p.north1 = p.north0 + dh * ca;

    PlanPath out = path;
    out.beginsection(QStringLiteral("Start extension"), p.md0, p.inc0, p.azi0, p.tvd0, p.east0, p.north0);
    out.plpadd(p.desc, false, p.md1, p.inc0, p.azi0, p.tvd1, p.east1, p.north1);
    out.addline(QStringLiteral("Extension"), false, p.md0, p.md1, p.inc0, p.azi0, p.tvd0, p.east0, p.north0);
    out.aim(p.desc, p.md1, p.north1, p.east1, p.tvd1);
    path = std::move(out);
    plan = p;
    return Status::success();
}

double marchstep(double lnfac) {
    return lnfac > 0.9 ? 100.0 / 3.0 : 10.0 / lnfac;
}

Status calc3dtf(ToolfaceCurve& plan, PlanPath& path) {
    ToolfaceCurve p = plan;
    if (!(p.dls > 0.0))
        return Status::error(QStringLiteral("Dogleg must be >0"));
    if (!std::isfinite(p.x) || !std::isfinite(p.tf) || !std::isfinite(p.dls) || !(p.step > 0.0) ||
        !std::isfinite(p.step))
        return Status::error(QStringLiteral("A curve value is not a number"));
    // A toolface of 350 is one of -10.
    p.tf = survey::wrap180(p.tf);
    // A vertical start is written with the toolface as its azimuth.
    startonpath(path, p.md0, p.inc0, p.inc0 <= 0.001 ? p.tf : p.azi0, p.tvd0, p.east0, p.north0);
    if (p.inc0 <= 0.001) {
        if (Status st = kickoff(p, path); !st)
            return st;
        p.tf = plan.tf;
        plan = p;
        return Status::success();
    }

    // Every check before anything is written.
    double xt = p.x;
    double sg = 1.0;
    switch (p.limit) {
    case SectionLimit::TargetTvd:
    case SectionLimit::LengthTvd:
        xt = p.limit == SectionLimit::TargetTvd ? p.x : p.tvd0 + p.x;
        if (!(xt > p.tvd0))
            return Status::error(QStringLiteral("Target TVD <= start TVD"));
        break;
    case SectionLimit::TargetMd:
    case SectionLimit::LengthMd:
        xt = p.limit == SectionLimit::TargetMd ? p.x : p.md0 + p.x;
        if (!(xt > p.md0))
            return Status::error(QStringLiteral("Target MD <= start MD"));
        break;
    case SectionLimit::TargetInc:
        if (p.x == p.inc0)
            return Status::error(QStringLiteral("Target inclination = start inclination"));
        sg = p.x > p.inc0 ? 1.0 : -1.0;
        if (sg > 0.0 && !(std::abs(p.tf) < 90.0))
            return Status::error(QStringLiteral("Toolface must be < +/- 90 to increase inclination"));
        if (sg < 0.0 && !(std::abs(p.tf) > 90.0))
            return Status::error(QStringLiteral("Toolface must be > +/- 90 to decrease inclination"));
        break;
    case SectionLimit::TargetAzi:
        if (p.x == p.azi0)
            return Status::error(QStringLiteral("Target azimuth = start azimuth"));
        sg = p.x > p.azi0 ? 1.0 : -1.0;
        if (sg > 0.0 && !(p.tf > 0.0))
            return Status::error(QStringLiteral("Toolface must be > 0 to increase azimuth"));
        if (sg < 0.0 && !(p.tf < 0.0))
            return Status::error(QStringLiteral("Toolface must be < 0 to decrease azimuth"));
        break;
    }
    const double planint = path.planint();
    ToolfaceArc arc(p, planint);
    const auto reached = [&](double md) {
        switch (p.limit) {
        case SectionLimit::TargetTvd:
        case SectionLimit::LengthTvd:
            return arc.posAt(md).v >= xt;
        case SectionLimit::TargetMd:
        case SectionLimit::LengthMd:
            return md >= xt;
        case SectionLimit::TargetInc:
            return sg * arc.incAt(md) >= sg * p.x;
        case SectionLimit::TargetAzi:
            return sg * arc.aziAt(md) >= sg * p.x;
        }
        return true;
    };

    // How far the curve may go: to vertical (up or down) where it changes
    // inclination, a full circle of dogleg, and the station bound.
    double stf, ctf;
    data::sincosd(p.tf, stf, ctf);
    const double k = p.dls / 100.0;
    double toVertical = std::numeric_limits<double>::infinity();
    if (ctf < 0.0)
        toVertical = p.inc0 / (-ctf * k);
    else if (ctf > 0.0)
        toVertical = (180.0 - p.inc0) / (ctf * k);
    const double toCircle = std::min(kMaxCurveTurn / k, planint * static_cast<double>(kMaxSectionStations));
    const double mdMax = p.md0 + std::min(toVertical, toCircle);
    const Status beyond = Status::error(
        toVertical <= toCircle ? kThroughVertical
                               : QStringLiteral("The curve does not reach its limit within a full circle: check the "
                                                "toolface and the limit"));

    double end = p.md0;
    switch (p.limit) {
    case SectionLimit::TargetMd:
    case SectionLimit::LengthMd:
        end = xt;
        break;
    case SectionLimit::TargetInc:
        end = p.md0 + (p.x - p.inc0) / (ctf * k); // the inclination is linear in MD
        break;
    case SectionLimit::TargetTvd:
    case SectionLimit::LengthTvd:
    case SectionLimit::TargetAzi: {
        // March in steps to the first point past the limit, then close in on it.
        double lo = p.md0, hi = p.md0;
        for (long n = 0;; ++n) {
            if (hi >= mdMax || n > kMaxMarchSteps)
                return beyond;
            lo = hi;
            hi = std::min(lo + p.step, mdMax);
            if (reached(hi))
                break;
        }
        for (int round = 0; round < 100 && hi - lo > 1e-9; ++round) {
            const double mid = (lo + hi) / 2.0;
            (reached(mid) ? hi : lo) = mid;
        }
        end = hi;
        break;
    }
    }
    if (end > mdMax + 1e-9)
        return beyond;
    const Point e = arc.at(end);
    // A turning curve has no azimuth at vertical.
    if (!std::isfinite(e.azi) || !std::isfinite(e.tvd) || !(e.inc >= 0.0 && e.inc <= 180.0))
        return Status::error(kThroughVertical);

    writeTurn(p, path, p.azi0, e, QStringLiteral("End Turn"), [&](PlanPath& out, const QString& turn) {
        long m = static_cast<long>(std::trunc(p.md0 / planint)) + 1;
        for (long n = 0; n < kMaxSectionStations && m * planint < end; ++n, ++m) {
            const Point a = arc.at(m * planint);
            out.plpadd(turn, false, a.md, a.inc, a.azi, a.tvd, a.east, a.north);
        }
    });
    p.tf = plan.tf;
    plan = p;
    return Status::success();
}

} // namespace zelkor::pathplan
