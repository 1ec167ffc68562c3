#include "wellbore/pathsampling.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "wellbore/pathcalcs.h"
#include "wellbore/surveymath.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace zelkor::wellbore {

namespace {

QString tr(const char* text) {
    return data::translatetext(QString::fromUtf8(text));
}

// Section bounds are compared as the depths written with two decimals.
double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

SurveyPoint point(const SurveyStation& s) {
    return {s.depth, s.inc, s.azi, s.tvd, s.north, s.east};
}

// Index of the first station at or below depth; size() when none.
std::size_t firstAtOrBelow(const PathStations& p, double depth) {
    return std::size_t(
        std::lower_bound(p.begin(), p.end(), depth, [](const SurveyStation& s, double d) { return s.depth < d; }) -
        p.begin());
}

Status tooMany() {
    return Status::error(tr("The path would have more than 1,000,000 stations; use a larger calculation interval."));
}

// The number of stations from `from` to `to` at `interval`, refused past the limit.
bool withinLimit(double from, double to, double interval, std::size_t existing) {
    const double count = (to - from) / interval;
    return !(count > double(kMaxPathStations)) && existing <= kMaxPathStations;
}

// The multiples of an interval are counted, not summed, so a sample lands on
// k x interval exactly however many steps were taken.
double multiple(std::int64_t k, double interval) {
    return double(k) * interval;
}

// A circular arc that leaves a station at a severity (deg/100 ft), turning
// on in the plane of the interval that ends there. A straight interval fixes
// no plane: the arc then builds, towards the station's azimuth.
class Arc {
public:
    Arc() = default;
    Arc(const SurveyStation& before, const SurveyStation& at, double severity)
        : depth_(at.depth), rate_(survey::dtr(severity) / 100.0), azi_(at.azi),
          tangent_(survey::direction(at.inc, at.azi)) {
        const survey::Vec3 t1 = survey::direction(before.inc, before.azi);
        // The turn carries on away from the direction the interval came from.
        survey::Vec3 away = tangent_ * survey::dot(t1, tangent_) - t1;
        double len = survey::norm(away);
        if (len < 1e-12) {
            away = survey::fallbackNormal(tangent_) * -1.0; // away from the vertical: a build
            if (std::hypot(tangent_.n, tangent_.e) < 1e-12)
                away = {survey::cosd(at.azi), survey::sind(at.azi), 0.0};
            len = survey::norm(away);
        }
        normal_ = away * (1.0 / len);
    }
    void at(double md, double& inc, double& azi) const {
        const double turn = rate_ * (md - depth_);
        const survey::Vec3 t = tangent_ * std::cos(turn) + normal_ * std::sin(turn);
        const double horizontal = std::hypot(t.n, t.e);
        inc = survey::rtd(std::atan2(horizontal, t.v));
        azi = horizontal < 1e-12 ? azi_ : survey::wrap360(survey::rtd(std::atan2(t.e, t.n)));
    }

private:
    double depth_ = 0.0;
    double rate_ = 0.0; // radians per ft
    double azi_ = 0.0;
    survey::Vec3 tangent_{0.0, 0.0, 1.0};
    survey::Vec3 normal_{1.0, 0.0, 0.0};
};

} // namespace

QString PathRunReport::depthText(double storedDepth) const {
    return data::floattext(storedDepth * depthFactor, 8, 2);
}

void PathRunReport::sayDepth(const char* text, double storedDepth) const {
    // Built only for a listener: a run without one writes many thousand stations for nobody.
    if (status)
        status(tr(text) + ' ' + depthText(storedDepth) + depthLabel);
}

void putstation(PathStations& path, double depth, double inc, double azi) {
    const std::size_t i = firstAtOrBelow(path, depth);
    if (i < path.size() && path[i].depth == depth) {
        path[i].inc = inc;
        path[i].azi = azi;
        return;
    }
    SurveyStation s;
    s.depth = depth;
    s.inc = inc;
    s.azi = azi;
    path.insert(path.begin() + std::ptrdiff_t(i), s);
}

Status copysect(const PathStations& src, PathStations& trg, const SectionStep& step, const PathRunReport& report) {
    const double lo = round2(step.top);
    const double hi = round2(step.bottom);
    for (const SurveyStation& s : src) {
        if (s.depth < lo || s.depth > hi)
            continue;
        if (trg.size() >= kMaxPathStations)
            return tooMany();
        putstation(trg, s.depth + step.offset, s.inc, s.azi);
        report.sayDepth("Copied", s.depth);
    }
    return Status::success();
}

Status interpsect(const PathStations& src, PathStations& trg, const SectionStep& step, const PathRunReport& report) {
    if (src.empty())
        return Status::success();
    const double ci = step.calcint;
    // Station 1 is the last source station above the top (the first when none is).
    std::size_t i = std::min(firstAtOrBelow(src, step.top), src.size() - 1);
    if (i > 0)
        --i;
    PathCalcs pc;
    pc.setstation1(point(src[i]));
    double start = step.top;
    const double endDepth = step.hasEnd ? step.endStation.depth : 0.0;
    while (src[i].depth < step.bottom && i + 1 < src.size()) {
        ++i;
        const SurveyStation& s2 = src[i];
        pc.setstation2(point(s2));
        pc.mincurve();
        if (!withinLimit(start, s2.depth, ci, trg.size()))
            return tooMany();
        std::int64_t k = std::int64_t(std::trunc(start / ci));
        while (multiple(k, ci) < start)
            ++k;
        for (double s = multiple(k, ci); s <= s2.depth; s = multiple(++k, ci)) {
            const double at = s + step.offset;
            if (endDepth == 0.0 || at > endDepth) {
                const SurveyPoint p = pc.interpstation(s);
                putstation(trg, at, p.inc, p.azi);
            }
            report.sayDepth("Interpolated at", s);
        }
        start = s2.depth;
        pc.nextstation();
    }
    return Status::success();
}

Status extend(PathStations& path, SectionStep& step, const PathRunReport& report) {
    const bool straight = step.calctype == u"S";
    if (path.size() < (straight ? 1u : 2u))
        return Status::error(tr("Section with top = ") + report.depthText(step.top) + ' ' +
                             tr("has too few stations to extend"));
    const double ci = step.calcint;
    // The station at or above the bottom.
    std::size_t i = std::min(firstAtOrBelow(path, step.bottom), path.size() - 1);
    if (path[i].depth > step.bottom && i > 0)
        --i;
    if (step.lastazi)
        step.azi = path[i].azi;
    if (step.lastinc)
        step.inc = path[i].inc;

    double from = path[i].depth;
    double end = step.bottom + step.length;
    Arc arc;
    if (!straight) {
        // The curve continues from the last station of the path, turned to
        // the extension direction, in the plane of the last interval.
        SurveyStation& last = path.back();
        last.inc = step.inc;
        last.azi = step.azi;
        const SurveyStation& before = path[path.size() - 2];
        double severity = step.dogleg;
        if (step.lastdl) {
            PathCalcs pc;
            pc.setstation1(point(before));
            pc.setstation2(point(last));
            severity = pc.mincurve();
        }
        arc = Arc(before, last, severity);
        from = last.depth;
        end = step.top + step.length;
    }
    if (!std::isfinite(end) || end <= from)
        return Status::success();
    if (!withinLimit(from, end, ci, path.size()))
        return tooMany();
    std::int64_t k = std::int64_t(std::trunc(from / ci));
    if (multiple(k, ci) > from)
        --k;
    for (double s = multiple(k, ci); s < end;) {
        s = std::min(multiple(++k, ci), end);
        if (straight) {
            putstation(path, s, step.inc, step.azi);
        } else if (s > from) {
            double inc = 0.0, azi = 0.0;
            arc.at(s, inc, azi);
            putstation(path, s, inc, azi);
        }
        report.sayDepth("Extended to", s);
    }
    return Status::success();
}

void addtort(PathStations& trg, const SectionStep& step, data::Lcg32& random) {
    std::size_t i = firstAtOrBelow(trg, round2(step.top));
    if (i >= trg.size() || trg[i].depth > round2(step.bottom))
        return; // no station in the section
    // The walk starts from the station before the section's first one, so that
    // station already carries an error; the path's first station keeps its direction.
    if (i > 0)
        --i;
    double d1 = trg[i].depth;
    double errInc = 0.0, errAzi = 0.0;
    for (++i; i < trg.size() && d1 < step.bottom; ++i) {
        SurveyStation& s = trg[i];
        const double rateInc = random.gauss(float(-errInc * step.bpinc), float(step.sdinc));
        const double rateAzi = random.gauss(float(-errAzi * step.bpazi), float(step.sdazi));
        errInc += (s.depth - d1) * rateInc / 100.0;
        errAzi += (s.depth - d1) * rateAzi / 100.0;
        s.inc += errInc;
        s.azi += errAzi;
        d1 = s.depth;
    }
}

Status transition(const PathStations& src, PathStations& trg, const SectionStep& step) {
    const double len = step.length;
    // W1: no length, nothing to blend over; no previous end, nothing to blend from.
    if (!(len > 0.0) || !step.hasEnd)
        return Status::success();

    // The source's position at the section top. Source stations are read at
    // their own depths, so the top is looked up before the offset.
    const double srcTop = step.top - step.offset;
    if (src.size() < 2 || src.back().depth < srcTop)
        return Status::error(tr("The source path has no stations at the section top; no transition is possible."));
    PathStations source = src;
    SurveyCalcOptions options;
    if (Status st = calculateSurvey(source, options); !st)
        return st;
    std::size_t i2 = std::max<std::size_t>(1, firstAtOrBelow(source, srcTop));
    PathCalcs pc;
    pc.setstation1(point(source[i2 - 1]));
    pc.setstation2(point(source[i2]));
    pc.mincurve();
    const SurveyPoint top = pc.interpstation(srcTop);

    const SurveyStation& end = step.endStation;
    const double dTvd = end.tvd - top.tvd, dNorth = end.north - top.north, dEast = end.east - top.east;
    const double dist = std::sqrt(dTvd * dTvd + dNorth * dNorth + dEast * dEast);
    // The slanted transition is longer than the straight one by this much.
    const double extra = std::hypot(dist, len) - len;
    const double blendEnd = end.depth + len;

    for (SurveyStation& s : trg) {
        if (!(s.depth > end.depth))
            continue;
        const double f = std::max(0.0, (blendEnd - s.depth) / len);
        const double keep = survey::sind(90.0 * f); // share of the offset the station keeps
        s.depth += (1.0 - f) * extra;
        s.tvd -= (1.0 - keep) * dTvd;
        s.north -= (1.0 - keep) * dNorth;
        s.east -= (1.0 - keep) * dEast;
    }

    // Directions from the blended positions: the two chords around each
    // station, the shorter one weighted more.
    for (std::size_t i = std::max<std::size_t>(1, firstAtOrBelow(trg, round2(step.top))); i + 1 < trg.size(); ++i) {
        const SurveyStation &a = trg[i - 1], &b = trg[i], &c = trg[i + 1];
        if (!(b.depth < c.depth))
            continue;
        const double h01 = std::hypot(b.north - a.north, b.east - a.east);
        const double h12 = std::hypot(c.north - b.north, c.east - b.east);
        double a01 = survey::rtd(std::atan2(b.east - a.east, b.north - a.north));
        double a12 = survey::rtd(std::atan2(c.east - b.east, c.north - b.north));
        // A vertical chord has no azimuth of its own: it takes its neighbour's.
        if (h01 == 0.0)
            a01 = a12;
        if (h12 == 0.0)
            a12 = a01;
        const double i01 = survey::rtd(std::atan2(h01, b.tvd - a.tvd));
        const double i12 = survey::rtd(std::atan2(h12, c.tvd - b.tvd));
        const double span = c.depth - a.depth;
        const double w12 = (b.depth - a.depth) / span;
        // W4: azimuths averaged as angles (350 and 10 give 0, not 180).
        trg[i].azi = survey::wrap360(a01 + w12 * survey::wrap180(a12 - a01));
        trg[i].inc = (1.0 - w12) * i01 + w12 * i12;
    }
    return Status::success();
}

Status dogleg(PathStations& trg, double vsectAzimuth, const PathRunReport& report) {
    SurveyCalcOptions options;
    options.vsectAzimuth = vsectAzimuth;
    if (report.status) {
        const QString calculating = tr("Calculating") + ' ';
        options.progress = [&report, calculating](double depth) { report.say(calculating + report.depthText(depth)); };
    }
    return calculateSurvey(trg, options);
}

// --- The run ------------------------------------------------------------------------

namespace {

QString sectionText(const PathRunReport& r, double top) {
    return tr("Section with top = ") + r.depthText(top) + ' ';
}

// The checks of a section before its steps, in the order the user reads them.
Status checksection(const PathSection& s, bool random, const PathRunReport& r) {
    if (!(s.bottom >= s.top))
        return Status::error(tr("Section has top") + tr(" = ") + r.depthText(s.top) + tr(" > ") + tr("bottom of path") +
                             ' ' + r.depthText(s.bottom));
    const QString sample = s.sample.toUpper();
    if (sample != u"C" && sample != u"I" && sample != u"B" && sample != u"S")
        return Status::error(tr("Section with top") + tr(" = ") + r.depthText(s.top) + ' ' +
                             tr("has invalid Sampling Method") + ' ' + s.sample);
    if (!(s.calcint > 0.0))
        return Status::error(sectionText(r, s.top) + tr("has invalid Calculation Interval") + ' ' +
                             r.depthText(s.calcint));
    if (random && !(s.sdinc > 0.0))
        return Status::error(sectionText(r, s.top) + tr("has invalid Standard Deviation for Inclination") + ' ' +
                             data::floattext(s.sdinc, 8, 2));
    if (random && !(s.sdazi > 0.0))
        return Status::error(sectionText(r, s.top) + tr("has invalid Standard Deviation for Azimuth") + ' ' +
                             data::floattext(s.sdazi, 8, 2));
    return Status::success();
}

// Sampling needs source stations where it samples; a source that lacks them
// is refused rather than extrapolated.
Status checksource(const PathStations& src, const QString& sample, const SectionStep& step, const PathRunReport& r) {
    if (sample == u"S")
        return Status::success();
    const QString head = sectionText(r, step.top);
    if (src.empty())
        return Status::error(head + tr("has no stations in its source path"));
    if (sample == u"C") {
        const double lo = round2(step.top), hi = round2(step.bottom);
        const bool any =
            std::any_of(src.begin(), src.end(), [&](const SurveyStation& s) { return s.depth >= lo && s.depth <= hi; });
        if (!any)
            return Status::error(head + tr("has no source path stations between its top and bottom"));
        return Status::success();
    }
    if (src.size() < 2 || src.front().depth > step.top || src.back().depth < step.top)
        return Status::error(head + tr("needs source path stations around its top; the source path runs from") + ' ' +
                             r.depthText(src.front().depth) + ' ' + tr("to") + ' ' + r.depthText(src.back().depth) +
                             r.depthLabel);
    return Status::success();
}

// The station at the section bottom, interpolated on the interval of the path
// that holds it (beyond the last station the last interval's curve continues).
Status bottomstation(PathStations& trg, double depth, const SectionStep& step, const PathRunReport& r) {
    std::size_t i = firstAtOrBelow(trg, depth);
    if (i < trg.size() && trg[i].depth == depth)
        return Status::success();
    if (trg.size() < 2)
        return Status::error(sectionText(r, step.top) + tr("gives too few stations to continue the path from"));
    i = std::clamp<std::size_t>(i, 1, trg.size() - 1);
    PathCalcs pc;
    pc.setstation1(point(trg[i - 1]));
    pc.setstation2(point(trg[i]));
    pc.mincurve();
    const SurveyPoint p = pc.interpstation(depth);
    putstation(trg, depth, p.inc, p.azi);
    return Status::success();
}

} // namespace

Status createpath(const PathRunInputs& in, PathRunResult& out) {
    out = PathRunResult{};
    const PathRunReport& r = in.report;
    if (in.sections.empty())
        return Status::error(tr("There are no sections to create the path from."));
    PathStations& trg = out.path;
    data::Lcg32 random;
    double prevEnd = in.sections.front().top;

    for (std::size_t n = 0; n < in.sections.size(); ++n) {
        PathSection sec = in.sections[n];
        sec.source = sec.source.toUpper();
        sec.sample = sec.sample.toUpper();
        sec.calctype = sec.calctype.toUpper();
        const bool isRandom = sec.tortmeth.toUpper() == u"R";

        SectionStep step;
        step.top = sec.top;
        step.bottom = sec.bottom;
        step.offset = prevEnd - sec.top;
        step.calcint = sec.calcint;
        step.calctype = sec.calctype;
        step.lastinc = sec.lastinc;
        step.lastazi = sec.lastazi;
        step.lastdl = sec.lastdl;
        step.inc = sec.inc;
        step.azi = sec.azi;
        step.dogleg = sec.dogleg;
        step.sdinc = sec.sdinc;
        step.sdazi = sec.sdazi;
        step.bpinc = sec.bpinc / 100.0;
        step.bpazi = sec.bpazi / 100.0;
        step.hasEnd = !trg.empty();
        if (step.hasEnd) {
            step.endStation = trg.back();
            if (sec.lastinc)
                step.inc = trg.back().inc;
            if (sec.lastazi)
                step.azi = trg.back().azi;
            if (sec.lastdl)
                step.dogleg = trg.back().dogleg;
        }

        if (isRandom && sec.seed == 0 && in.newSeed) {
            sec.seed = in.newSeed();
            out.seeds.emplace_back(int(n), sec.seed);
        }
        random.seed(std::uint32_t(sec.seed));

        if (Status st = checksection(sec, isRandom, r); !st)
            return st;
        r.say(tr("Loading source path for section with top") + ' ' + r.depthText(sec.top) + r.depthLabel + "  (" +
              tr("High density data can take some time") + ")");

        const bool extendBuilt = sec.source == u"E";
        PathStations src;
        if (sec.source == u"P")
            src = in.planpath;
        else if (sec.source == u"A")
            src = in.actpath;
        else if (!extendBuilt)
            return Status::error(sectionText(r, sec.top) + tr("has invalid Source Path") + ' ' + sec.source);

        if (extendBuilt) {
            step.length = sec.extlen;
            if (Status st = extend(trg, step, r); !st)
                return st;
        } else {
            if (sec.calctype == u"S" || sec.calctype == u"C") {
                step.length = sec.extlen;
                if (Status st = extend(src, step, r); !st)
                    return st;
            }
            if (Status st = checksource(src, sec.sample, step, r); !st)
                return st;
            Status st;
            if (sec.sample == u"I" || sec.sample == u"B")
                st = interpsect(src, trg, step, r);
            if (st && (sec.sample == u"C" || sec.sample == u"B"))
                st = copysect(src, trg, step, r);
            if (st)
                st = bottomstation(trg, sec.bottom + step.offset, step, r);
            if (!st)
                return st;
        }

        step.top += step.offset;
        step.bottom += step.offset;
        if (!extendBuilt && sec.calctype == u"T") {
            step.length = sec.tranlen;
            if (Status st = dogleg(trg, in.vsectAzimuth, r); !st)
                return st;
            out.interp = trg;
            if (Status st = transition(src, trg, step); !st)
                return st;
            out.trans = trg;
        } else {
            out.sect1 = trg;
        }
        if (isRandom) {
            addtort(trg, step, random);
            // The walk runs free of the 0-180 and 0-360 limits; what is written
            // is the same direction in the ranges the path editor accepts, so
            // a tortuous path can be edited like any other.
            for (SurveyStation& s : trg)
                survey::foldDirection(s.inc, s.azi);
        }
        if (Status st = dogleg(trg, in.vsectAzimuth, r); !st)
            return st;
        prevEnd = step.bottom;
    }
    return Status::success();
}

std::function<std::int32_t()> clockseeds() {
    auto gen = std::make_shared<data::Lcg32>(std::uint32_t(QDateTime::currentMSecsSinceEpoch()));
    return [gen] {
        // Positive and non-zero, so it fits the integer field and is not "new" again.
        const std::int32_t seed = std::int32_t(gen->next() >> 1);
        return seed == 0 ? 1 : seed;
    };
}

} // namespace zelkor::wellbore
