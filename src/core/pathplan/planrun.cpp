#include "pathplan/planrun.h"

#include "data/dataset.h"
#include "data/store.h"
#include "wellbore/surveymath.h"

#include <algorithm>
#include <cmath>

namespace zelkor::pathplan {

namespace {

const QString kPlanpath = QStringLiteral("planpath");

// a + f (b - a) for angles: the short way round, so 350 and 10 meet at 0.
double lerpAngle(double a, double b, double f) {
    double d = std::fmod(b - a, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return wellbore::survey::wrap360(a + f * d);
}

// The number fields of a `planpath` row and the station values they hold.
const struct {
    const char* field;
    double PlanStation::*value;
} kNumberFields[] = {
    {"DEPTH", &PlanStation::depth},
    {"INC", &PlanStation::inc},
    {"AZI", &PlanStation::azi},
    {"DOGLEG", &PlanStation::dogleg},
    {"CUMDOGLEG", &PlanStation::cumdogleg},
    {"TVD", &PlanStation::tvd},
    {"NORTH", &PlanStation::north},
    {"EAST", &PlanStation::east},
    {"REACH", &PlanStation::reach},
    {"UNWRAPPED", &PlanStation::unwrapped},
    {"ACTDIR", &PlanStation::actdir},
    {"VSECT", &PlanStation::vsect},
    {"TOOLFACE", &PlanStation::toolface},
};

} // namespace

double planinterval(double typed, double lnfac) {
    const double v = typed / lnfac;
    if (v > 0.0 && std::isfinite(v))
        return v;
    return lnfac == 1.0 ? 300.0 : 100.0 / lnfac;
}

std::vector<PlanStation> readplanpath(const data::Dataset& src) {
    // Every row, whatever the filter; the cursor and filter are put back.
    std::vector<PlanStation> out;
    auto& s = const_cast<data::Dataset&>(src);
    const auto mark = s.bookmark();
    const bool filtered = s.filtered();
    s.setFiltered(false);
    for (s.first(); !s.eof(); s.next()) {
        PlanStation p;
        for (const auto& f : kNumberFields)
            p.*f.value = s.asFloat(QLatin1String(f.field));
        p.remark = s.asString("REMARK");
        p.keypnt = s.asBoolean("KEYPNT");
        out.push_back(p);
    }
    s.setFiltered(filtered);
    s.gotoBookmark(mark);
    std::stable_sort(out.begin(), out.end(),
                     [](const PlanStation& a, const PlanStation& b) { return a.depth < b.depth; });
    return out;
}

void writeplanpath(const std::vector<PlanStation>& stations, data::Dataset& ds) {
    ds.setFiltered(false);
    ds.emptyDataSet();
    bool first = true;
    for (const PlanStation& p : stations) {
        ds.append();
        for (const auto& f : kNumberFields)
            ds.setValue(QLatin1String(f.field), p.*f.value);
        ds.setValue("KEYPNT", p.keypnt);
        ds.setValue("CALC", false); // a planned station is never a calculated one
        ds.setValue("REMARK", p.remark.left(20));
        if (first && ds.findField("CUMDL"))
            ds.setValue("CUMDL", 0.0);
        first = false;
        ds.post();
    }
    ds.first();
}

Status runplan(data::Dataset& planpath, const PlanRun& run, const PlanSolver& solver) {
    PlanPath work(run.planint);
    if (run.keepExisting)
        work.stations() = readplanpath(planpath);
    if (run.surface && work.empty())
        work.stations().push_back(*run.surface);
    if (Status st = solver(work); !st)
        return st;
    if (run.recompute)
        if (Status st = dogleg(work.stations(), run.vsazi); !st)
            return st;
    // Whatever the solver: nothing is written that does not reach the points it was planned through.
    if (Status st = checklanding(work); !st)
        return st;
    // The file first: the table in memory changes only once it is written.
    data::Dataset out(kPlanpath);
    if (!data::definetable(out, data::definitionname(kPlanpath)))
        return Status::error(QStringLiteral("Field definition not found for ") + kPlanpath);
    writeplanpath(work.stations(), out);
    if (Status st = data::savescen(out, kPlanpath); !st)
        return st;
    writeplanpath(work.stations(), planpath);
    return Status::success();
}

std::optional<PlanStation> stationat(const std::vector<PlanStation>& path, double x, bool byTvd) {
    if (path.empty() || !std::isfinite(x))
        return std::nullopt;
    auto key = [byTvd](const PlanStation& s) { return byTvd ? s.tvd : s.depth; };
    for (std::size_t i = 0; i < path.size(); ++i) {
        const double k1 = key(path[i]);
        if (std::abs(k1 - x) <= 0.01)
            return path[i];
        if (i == 0)
            continue;
        const double k0 = key(path[i - 1]);
        // The first interval that holds x, whichever way the path runs there.
        if ((x - k0) * (x - k1) > 0.0 || k1 == k0)
            continue;
        const double f = (x - k0) / (k1 - k0);
        const PlanStation& a = path[i - 1];
        const PlanStation& b = path[i];
        PlanStation s;
        s.depth = a.depth + f * (b.depth - a.depth);
        s.inc = a.inc + f * (b.inc - a.inc);
        s.azi = lerpAngle(a.azi, b.azi, f);
        s.tvd = a.tvd + f * (b.tvd - a.tvd);
        s.north = a.north + f * (b.north - a.north);
        s.east = a.east + f * (b.east - a.east);
        s.remark = b.remark;
        return s;
    }
    return std::nullopt;
}

} // namespace zelkor::pathplan
