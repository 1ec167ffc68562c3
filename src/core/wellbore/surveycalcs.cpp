#include "wellbore/surveycalcs.h"

#include "wellbore/surveymath.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace zelkor::wellbore {

using survey::Vec3;

namespace {

// Toolface is reported only where it means something to the driller: not near
// vertical and not on an interval that hardly turns.
constexpr double kToolfaceMinInc = 5.0;
constexpr double kToolfaceMinSeverity = 0.01;
// Below this half-turn (degrees) the horizontal chord is taken as the arc.
constexpr double kStraightHalfTurn = 1e-5;

bool finite(double v) {
    return std::isfinite(v);
}

Status validate(const std::vector<SurveyStation>& stations, const SurveyCalcOptions& options) {
    if (!finite(options.vsectAzimuth))
        return Status::error(QStringLiteral("The vertical section azimuth is not a number; nothing was calculated."));
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const SurveyStation& s = stations[i];
        if (!finite(s.depth) || !finite(s.inc) || !finite(s.azi))
            return Status::error(QStringLiteral("Survey station %1 has a depth, inclination or azimuth that is not a "
                                                "number; nothing was calculated.")
                                     .arg(i + 1));
    }
    const SurveyStation& first = stations.front();
    if (first.depth >= kTieInDepth &&
        !(finite(first.tvd) && finite(first.north) && finite(first.east) && finite(first.cumdogleg) &&
          finite(first.reach) && finite(first.actdir) && finite(first.vsect)))
        return Status::error(QStringLiteral("The tie-in station at depth %1 has a position that is not a number; "
                                            "nothing was calculated.")
                                 .arg(first.depth));
    return Status::success();
}

// The horizontal length of an interval: its horizontal chord lengthened to the
// arc of a circle that turns by the azimuth change. The turn is taken the short
// way (W4), and a vertical station has no azimuth, so an interval that starts
// or ends vertical turns by nothing: its horizontal trace is straight.
double horizontalLength(const SurveyStation& a, const SurveyStation& b) {
    const double chord = std::hypot(b.north - a.north, b.east - a.east);
    const bool vertical = a.inc == 0.0 || b.inc == 0.0;
    const double half = vertical ? 0.0 : survey::wrap180(b.azi - a.azi) / 2.0;
    if (std::abs(half) <= kStraightHalfTurn)
        return chord;
    return chord * std::abs(survey::dtr(half) / survey::sind(half));
}

// The toolface at the start of the interval, clockwise from the high side,
// 0 to 360: 0 is a pure build, 180 a pure drop, 90 a right turn (PL4). It is
// the direction of station 2's tangent seen across station 1's tangent,
// atan2 of its right-side and high-side components, so it needs no arc cosine
// and no division. A kick-off from vertical has no high side and counts as a
// build.
double toolfaceAt(const SurveyStation& a, const SurveyStation& b) {
    double si1, ci1, si2, ci2, sda, cda;
    survey::sincosd(a.inc, si1, ci1);
    survey::sincosd(b.inc, si2, ci2);
    survey::sincosd(b.azi - a.azi, sda, cda);
    if (si1 == 0.0)
        return 0.0;
    const double right = si2 * sda;
    const double high = ci1 * si2 * cda - si1 * ci2;
    return survey::wrap360(survey::rtd(std::atan2(right, high)));
}

} // namespace

Status calculateSurvey(std::vector<SurveyStation>& stations, const SurveyCalcOptions& options) {
    if (stations.empty())
        return Status::success();
    if (Status st = validate(stations, options); !st)
        return st;

    SurveyStation& first = stations.front();
    if (first.depth < kTieInDepth) {
        first.dogleg = first.cumdogleg = 0.0;
        first.tvd = first.north = first.east = 0.0;
        first.reach = first.unwrapped = first.actdir = first.vsect = first.toolface = 0.0;
    }

    // The running values of the walk; station 1 is the previous station as
    // computed, and the horizontal projection counts from the tie-in.
    SurveyStation prev = first;
    double cumdogleg = first.cumdogleg;
    double reach = first.reach;
    double actdir = first.actdir;
    double vsect = first.vsect;
    double projection = 0.0;

    for (std::size_t i = 1; i < stations.size(); ++i) {
        SurveyStation& s = stations[i];
        const double length = s.depth - prev.depth;
        const bool repeat = options.repeatBelow > 0.0;
        double severity = repeat ? prev.dogleg : 0.0;
        double toolface = repeat ? prev.toolface : 0.0;
        s.tvd = prev.tvd;
        s.north = prev.north;
        s.east = prev.east;

        if (length > 0.0 && length >= options.repeatBelow) {
            const double beta = survey::doglegRadians(prev.inc, prev.azi, s.inc, s.azi);
            const Vec3 step = survey::minCurveStep(survey::direction(prev.inc, prev.azi),
                                                   survey::direction(s.inc, s.azi), beta, length);
            const double betaDeg = survey::rtd(beta);
            severity = std::min(betaDeg / length * 100.0, kSeverityCap);
            cumdogleg += betaDeg;
            s.tvd = prev.tvd + step.v;
            s.north = prev.north + step.n;
            s.east = prev.east + step.e;

            reach = std::hypot(s.north, s.east);
            // + 0.0 turns a negative zero into zero, so due south reads 180.
            actdir = survey::rtd(std::atan2(s.east + 0.0, s.north + 0.0));
            vsect = reach * survey::cosd(actdir - options.vsectAzimuth);
            projection += horizontalLength(prev, s);
            if (s.inc >= kToolfaceMinInc && severity >= kToolfaceMinSeverity)
                toolface = toolfaceAt(prev, s);
        }

        s.dogleg = severity;
        s.cumdogleg = cumdogleg;
        s.reach = reach;
        s.actdir = actdir;
        s.vsect = vsect;
        s.unwrapped = projection;
        s.toolface = toolface;
        if (options.progress)
            options.progress(s.depth);
        prev = s;
    }
    return Status::success();
}

} // namespace zelkor::wellbore
