/*
 * Keeps a planned path as stations sorted by depth, and checks that it lands where it was aimed. A
 * section starts with beginsection, which cuts the old path; addcrv and addline then fill in
 * stations between two ends, which the caller adds itself. dogleg re-surveys the stations by
 * minimum curvature, and both startonpath and checklanding run it on a copy, so that starts and
 * aims are judged by the positions the finished path will have. Depths within 0.01 ft count as one
 * point when cutting and checking, but plpadd overwrites only on exact equality.
 */
#include "pathplan/planpath.h"

#include "wellbore/pathcalcs.h"
#include "wellbore/surveymath.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zelkor::pathplan {

namespace survey = wellbore::survey;

namespace {

// Leaves the derived columns alone, so an overwritten station keeps its old dogleg, reach and so
// on until the path is re-surveyed.
void setStation(PlanStation& s, const QString& remark, bool keypnt, double depth, double inc, double azi, double tvd,
                double east, double north) {
    s.depth = depth;
    s.inc = inc;
    s.azi = survey::wrap360(azi);
    s.tvd = tvd;
    s.east = east;
    s.north = north;
    s.remark = remark;
    s.keypnt = keypnt;
}

} // namespace

void PlanPath::plpadd(const QString& remark, bool keypnt, double depth, double inc, double azi, double tvd, double east,
                      double north) {
    // The binary search needs the stations sorted by depth; whoever edits them through the mutable
    // stations() must keep that order.
    auto it = std::lower_bound(stations_.begin(), stations_.end(), depth,
                               [](const PlanStation& s, double d) { return s.depth < d; });
    if (it == stations_.end() || it->depth != depth)
        it = stations_.insert(it, PlanStation{});
    setStation(*it, remark, keypnt, depth, inc, azi, tvd, east, north);
}

void PlanPath::plpaddafter(const QString& remark, bool keypnt, double depth, double inc, double azi, double tvd,
                           double east, double north) {
    // upper_bound lands behind equal depths, where lower_bound in plpadd lands on the first of
    // them.
    auto it = std::upper_bound(stations_.begin(), stations_.end(), depth,
                               [](double d, const PlanStation& s) { return d < s.depth; });
    setStation(*stations_.insert(it, PlanStation{}), remark, keypnt, depth, inc, azi, tvd, east, north);
}

void PlanPath::addcrv(const QString& remark, bool keypnt, double md1, double inc1, double azi1, double tvd1,
                      double east1, double north1, double md2, double inc2, double azi2, double tvd2, double east2,
                      double north2) {
    wellbore::PathCalcs pc;
    // PathCalcs takes north before east, the reverse of this method's own parameters.
    pc.setstation1(md1, inc1, azi1, tvd1, north1, east1);
    pc.setstation2(md2, inc2, azi2, tvd2, north2, east2);
    pc.mincurve();
    // First multiple of the interval past md1: with an interval of 100, 250 gives k = 3 (300), and
    // 300 gives k = 4 (400), so the start station is not overwritten. Multiplying k afresh each
    // time keeps rounding errors from adding up.
    long k = static_cast<long>(std::trunc(md1 / planint_)) + 1;
    for (long n = 0; n < kMaxSectionStations && k * planint_ < md2; ++n, ++k) {
        const double md = k * planint_;
        const wellbore::SurveyPoint p = pc.interpstation(md);
        plpadd(remark, keypnt, md, p.inc, p.azi, p.tvd, p.east, p.north);
    }
}

void PlanPath::addline(const QString& remark, bool keypnt, double md0, double md1, double inc, double azi, double tvd0,
                       double east0, double north0) {
    // Along a straight line the inclination splits the length: at 60 degrees, 100 ft adds 50 ft of
    // TVD and 86.6 ft of horizontal offset, which the azimuth then divides into east and north.
    double si, ci, sa, ca;
    survey::sincosd(inc, si, ci);
    survey::sincosd(azi, sa, ca);
    long k = static_cast<long>(std::trunc(md0 / planint_)) + 1;
    for (long n = 0; n < kMaxSectionStations && k * planint_ < md1; ++n, ++k) {
        const double md = k * planint_;
        const double d = md - md0;
        plpadd(remark, keypnt, md, inc, azi, tvd0 + d * ci, east0 + d * si * sa, north0 + d * si * ca);
    }
}

void PlanPath::pathclrfrom(double depth) {
    // The margin also removes a station just above the cut, such as 4999.995 for a cut at 5000,
    // which would otherwise stay as a near duplicate of the new start.
    const double limit = depth - 0.01;
    while (!stations_.empty() && stations_.back().depth >= limit)
        stations_.pop_back();
    std::erase_if(aims_, [limit](const PlanAim& a) { return a.md >= limit; });
}

void PlanPath::beginsection(const QString& remark, double md0, double inc0, double azi0, double tvd0, double east0,
                            double north0) {
    QString name = remark;
    bool key = true;
    // Name, mark and aims must be read before pathclrfrom, which removes them. A kept aim holds
    // its own depth, which may differ from md0 by up to 0.01; checklanding finds its station with
    // the same tolerance.
    std::vector<PlanAim> kept; // the point the path ended on, when the section starts there
    if (!stations_.empty() && std::abs(stations_.back().depth - md0) <= 0.01) {
        name = stations_.back().remark;
        key = stations_.back().keypnt;
        std::copy_if(aims_.begin(), aims_.end(), std::back_inserter(kept),
                     [md0](const PlanAim& a) { return std::abs(a.md - md0) <= 0.01; });
    }
    pathclrfrom(md0);
    aims_.insert(aims_.end(), kept.begin(), kept.end());
    plpadd(name, key, md0, inc0, azi0, tvd0, east0, north0);
}

Status dogleg(std::vector<PlanStation>& path, double vsazi) {
    if (path.empty())
        return Status::success();
    // Copies only the survey part of each station. If the calculation fails, the caller's path has
    // not been touched.
    std::vector<wellbore::SurveyStation> s(path.begin(), path.end());
    wellbore::SurveyCalcOptions options;
    options.vsectAzimuth = vsazi;
    // Two planned stations closer than this are one point (a manual edit that
    // left them so): the deeper repeats the shallower.
    options.repeatBelow = 0.001;
    if (Status st = wellbore::calculateSurvey(s, options); !st)
        return st;
    const bool surface = s.front().depth < wellbore::kTieInDepth;
    for (std::size_t i = 0; i < s.size(); ++i) {
        wellbore::SurveyStation& d = s[i];
        if (i == 0 && surface) {
            // Direction 0 applies only to a first station at the surface; a first station deeper
            // than that keeps what calculateSurvey gave it.
            d.actdir = 0.0;
        } else if (i > 0 && std::abs(d.east) < 0.01 && std::abs(d.north) < 0.01) {
            // So close to the vertical through the origin, a direction computed from the offsets
            // would be mostly rounding noise.
            d.actdir = survey::wrap360(vsazi);
            d.reach = 0.0;
            d.vsect = 0.0;
        } else if (i > 0) {
            d.actdir = survey::wrap360(d.actdir);
        }
        // Assigning through the base class leaves remark and keypnt as they were.
        static_cast<wellbore::SurveyStation&>(path[i]) = d;
    }
    return Status::success();
}

void startonpath(const PlanPath& path, double md0, double inc0, double azi0, double& tvd, double& east,
                 double& north) {
    // What pathclrfrom(md0) keeps, then the start.
    std::vector<PlanStation> s;
    for (const PlanStation& p : path.stations()) {
        // Same limit as pathclrfrom, so the start is surveyed from exactly the stations that will
        // remain. Stopping at the first deeper one relies on depth order.
        if (!(p.depth < md0 - 0.01))
            break;
        s.push_back(p);
    }
    setStation(s.emplace_back(), QString(), true, md0, inc0, azi0, tvd, east, north);
    // Positions only: the vertical-section plane does not matter here. A
    // start that cannot be surveyed keeps its values; the landing check
    // refuses the plan built on it.
    if (!dogleg(s, 0.0))
        return;
    tvd = s.back().tvd;
    east = s.back().east;
    north = s.back().north;
}

// The tests build on one another: finite values and valid inclinations first, then the order of
// the aims, and only then the re-survey that measures the misses. A path without aims passes on
// the station tests alone.
Status checklanding(const PlanPath& path) {
    const auto fail = [](const QString& why) {
        return Status::error(QStringLiteral("Unable to calculate the path - ") + why);
    };
    for (const PlanStation& s : path.stations()) {
        if (!std::isfinite(s.depth) || !std::isfinite(s.inc) || !std::isfinite(s.azi) || !std::isfinite(s.tvd) ||
            !std::isfinite(s.north) || !std::isfinite(s.east))
            return fail(QStringLiteral("a station has no finite value"));
        if (s.inc < 0.0 || s.inc > 180.0)
            return fail(QStringLiteral("an inclination of %1 at MD %2 lies outside 0 to 180 degrees")
                            .arg(s.inc, 0, 'f', 3)
                            .arg(s.depth, 0, 'f', 2));
    }
    const std::vector<PlanAim>& aims = path.aims();
    // Aims may share a depth, as when a TD lies at its target, and may step back by up to 0.01:
    // 5000 followed by 4999.995 passes, followed by 4990 fails.
    for (std::size_t i = 1; i < aims.size(); ++i)
        if (aims[i].md < aims[i - 1].md - 0.01)
            return fail(QStringLiteral("%1 would lie above %2").arg(aims[i].remark, aims[i - 1].remark));
    if (aims.empty())
        return Status::success();
    // Positions only: the vertical-section plane does not matter here.
    std::vector<PlanStation> s = path.stations();
    if (Status st = dogleg(s, 0.0); !st)
        return st;
    for (const PlanAim& a : aims) {
        const auto at =
            std::find_if(s.begin(), s.end(), [&](const PlanStation& p) { return std::abs(p.depth - a.md) <= 0.01; });
        if (at == s.end())
            return fail(QStringLiteral("no station at %1").arg(a.remark));
        // Straight-line distance in three dimensions: 0.06 ft off in each of north, east and TVD
        // makes 0.104 ft and fails. The negated test below also refuses a NaN miss.
        const double miss = std::hypot(std::hypot(at->north - a.north, at->east - a.east), at->tvd - a.tvd);
        if (!(miss <= kAimTolerance))
            return fail(QStringLiteral("the path misses %1 by %2 ft").arg(a.remark).arg(miss, 0, 'f', 2));
    }
    return Status::success();
}

} // namespace zelkor::pathplan
