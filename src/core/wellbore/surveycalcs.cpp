#include "wellbore/surveycalcs.h"

#include "wellbore/surveymath.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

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

// The sines and cosines of a station's inclination and azimuth.
struct DirectionTrig {
    double si = 0.0, ci = 1.0, sa = 0.0, ca = 1.0;
    // The unit tangent, as survey::direction gives it.
    Vec3 tangent() const { return {si * ca, si * sa, ci}; }
};

// The toolface at the start of the interval, clockwise from the high side,
// 0 to 360: 0 is a pure build, 180 a pure drop, 90 a right turn (PL4). It is
// the direction of station 2's tangent seen across station 1's tangent,
// atan2 of its right-side and high-side components, so it needs no arc cosine
// and no division. A kick-off from vertical has no high side and counts as a
// build.
double toolfaceAt(const SurveyStation& a, const DirectionTrig& ta, const SurveyStation& b, const DirectionTrig& tb) {
    if (ta.si == 0.0)
        return 0.0;
    double sda, cda;
    survey::sincosd(b.azi - a.azi, sda, cda);
    const double right = tb.si * sda;
    const double high = ta.ci * tb.si * cda - ta.si * tb.ci;
    return survey::wrap360(survey::rtd(std::atan2(right, high)));
}

// What an interval adds to the walk, worked out before the running sums.
struct IntervalStep {
    bool taken = false; // the depth increases by at least the repeat length
    bool hasToolface = false;
    Vec3 move;
    double betaDeg = 0.0, severity = 0.0, toolface = 0.0, horizontal = 0.0;
};

// Below this many stations a survey is walked on the calling thread alone:
// starting threads would cost more than they save.
constexpr std::size_t kStationsPerThread = 8192;

// work(i) for every i below n, split in runs over a few threads when n is
// large; returns when all are done.
template <typename Work> void inParallel(std::size_t n, const Work& work) {
    // The core count is asked only for a survey long enough to split: asking
    // reads a system file, which costs more than walking a short survey.
    const std::size_t runs = n / kStationsPerThread;
    const std::size_t threads =
        runs < 2 ? runs : std::min<std::size_t>({runs, std::max(1u, std::thread::hardware_concurrency()), 8});
    if (threads < 2) {
        for (std::size_t i = 0; i < n; ++i)
            work(i);
        return;
    }
    const auto run = [&](std::size_t t) {
        const std::size_t from = n * t / threads, to = n * (t + 1) / threads;
        for (std::size_t i = from; i < to; ++i)
            work(i);
    };
    std::vector<std::thread> others;
    others.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            others.emplace_back(run, t);
        } catch (const std::system_error&) {
            run(t); // no thread to be had: this one does that part too
        }
    }
    run(0);
    for (std::thread& th : others)
        th.join();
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

    const std::size_t n = stations.size();
    const bool repeat = options.repeatBelow > 0.0;

    // The walk in four sweeps. What each interval or station needs of its own
    // is worked out side by side on several threads for a long survey (every
    // value comes from the same operations in the same order whatever the
    // threads, so the results never depend on them); the running sums go down
    // the stations in order.
    //  1. the sines and cosines of every direction, once each;
    //  2. each interval's dogleg, minimum-curvature step, severity and toolface;
    //  3. in order: positions, cumulative dogleg, and what a repeated station
    //     carries over;
    //  4. each station's reach, its direction and vertical section, and each
    //     interval's horizontal length; then, in order, the projection.
    std::vector<DirectionTrig> trig(n);
    std::vector<IntervalStep> steps(n);
    const auto sweep = [n](const auto& work) { inParallel(n, work); };

    sweep([&](std::size_t i) {
        survey::sincosd(stations[i].inc, trig[i].si, trig[i].ci);
        survey::sincosd(stations[i].azi, trig[i].sa, trig[i].ca);
    });
    sweep([&](std::size_t i) {
        if (i == 0)
            return;
        const SurveyStation& a = stations[i - 1];
        const SurveyStation& b = stations[i];
        IntervalStep& st = steps[i];
        const double length = b.depth - a.depth;
        st.taken = length > 0.0 && length >= options.repeatBelow;
        if (!st.taken)
            return;
        const double beta = survey::doglegRadians(a.inc, a.azi, b.inc, b.azi);
        st.move = survey::minCurveStep(trig[i - 1].tangent(), trig[i].tangent(), beta, length);
        st.betaDeg = survey::rtd(beta);
        st.severity = std::min(st.betaDeg / length * 100.0, kSeverityCap);
        st.hasToolface = b.inc >= kToolfaceMinInc && st.severity >= kToolfaceMinSeverity;
        if (st.hasToolface)
            st.toolface = toolfaceAt(a, trig[i - 1], b, trig[i]);
    });

    double cumdogleg = first.cumdogleg;
    for (std::size_t i = 1; i < n; ++i) {
        const SurveyStation& prev = stations[i - 1];
        SurveyStation& s = stations[i];
        const IntervalStep& st = steps[i];
        double severity = repeat ? prev.dogleg : 0.0;
        double toolface = repeat ? prev.toolface : 0.0;
        s.tvd = prev.tvd;
        s.north = prev.north;
        s.east = prev.east;
        if (st.taken) {
            severity = st.severity;
            cumdogleg += st.betaDeg;
            s.tvd = prev.tvd + st.move.v;
            s.north = prev.north + st.move.n;
            s.east = prev.east + st.move.e;
            if (st.hasToolface)
                toolface = st.toolface;
        }
        s.dogleg = severity;
        s.cumdogleg = cumdogleg;
        s.toolface = toolface;
    }

    sweep([&](std::size_t i) {
        if (i == 0 || !steps[i].taken)
            return;
        SurveyStation& s = stations[i];
        s.reach = std::hypot(s.north, s.east);
        // + 0.0 turns a negative zero into zero, so due south reads 180.
        s.actdir = survey::rtd(std::atan2(s.east + 0.0, s.north + 0.0));
        s.vsect = s.reach * survey::cosd(s.actdir - options.vsectAzimuth);
        steps[i].horizontal = horizontalLength(stations[i - 1], s);
    });

    // The horizontal projection counts from the tie-in; a station that repeats
    // the one before it keeps its reach, direction and vertical section.
    double projection = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const SurveyStation& prev = stations[i - 1];
        SurveyStation& s = stations[i];
        if (steps[i].taken) {
            projection += steps[i].horizontal;
        } else {
            s.reach = prev.reach;
            s.actdir = prev.actdir;
            s.vsect = prev.vsect;
        }
        s.unwrapped = projection;
        if (options.progress)
            options.progress(s.depth);
    }
    return Status::success();
}

} // namespace zelkor::wellbore
