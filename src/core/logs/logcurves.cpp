/*
 * Computes a depth column for a log table and saves it: DEPTH by interpolating a reference log at
 * each record's time, or TVD by interpolating a survey path at each record's measured depth. The
 * two table-level functions first run the matching check, which also tells whether the output
 * field must be added, then open the table, turn columns into plain numbers, call the pure
 * interpolation and save the result. The interpolations take records in any order, work through
 * them ascending while a two-point window slides forward, and write each result back at the
 * record's own index. Records that cannot be computed hold -999.
 */
#include "logs/logcurves.h"

#include "data/datasetcolumn.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdata.h"

#include <algorithm>
#include <numeric>

namespace zelkor::logs {

using data::Dataset;
using data::FieldType;
using data::translatetext;
using wellbore::SurveyPoint;

namespace {

// Marks a missing value in stored columns and in results. It must never go through a unit
// conversion, because later tests compare against exactly -999.
constexpr double kMissing = -999.0;
// The unit type given to a newly added depth field, and the one in which addtvdcurve hands
// measured depths to the path interpolation and takes TVD back.
constexpr int kDepthUnit = 1;

bool hasField(const std::vector<LogField>& fields, const QString& name) {
    return std::any_of(fields.begin(), fields.end(),
                       [&](const LogField& f) { return f.field.compare(name, Qt::CaseInsensitive) == 0; });
}

// The unit type of the first field with this name, in any case; 0 when the field is absent.
int unitOf(const std::vector<LogField>& fields, const QString& name) {
    for (const LogField& f : fields)
        if (f.field.compare(name, Qt::CaseInsensitive) == 0)
            return f.unittype;
    return 0;
}

// A column as numbers: date-times in milliseconds, NaN for an empty cell.
std::vector<double> numbers(const Dataset& ds, int field) {
    const Dataset::Column& c = ds.column(field);
    std::vector<double> out(size_t(ds.physicalCount()), kNoValue);
    // A text column has no numeric reading, so every row stays NaN and callers treat it as empty.
    if (c.usesS())
        return out;
    for (size_t r = 0; r < out.size(); ++r)
        if (!c.null[r])
            out[r] = c.usesF() ? c.f[r] : double(c.n[r]);
    return out;
}

// Converts a depth stored under one unit type into the stored value of another
// (both through the display units in force); the same type is left alone.
double convertDepth(double v, int fromUnit, int toUnit) {
    if (fromUnit == toUnit || v == kMissing)
        return v;
    // There is no direct conversion between stored types: the value goes to display units by its
    // own type, then to storage by the target type. A -999 has already returned unchanged above.
    return data::fromDisplay(toUnit, data::toDisplay(fromUnit, v));
}

// Adds the definition of a computed depth field to table's logfld rows.
Status addDepthField(const QString& table, const QString& field) {
    // The definition is completed with its description and posted before logfld is saved; a null
    // result means there is nothing to fill in, so the run stops before the log table is opened.
    Dataset* logfld = newlogfield(table, field, kDepthUnit);
    if (!logfld)
        return Status::error(translatetext(QStringLiteral("Log field definitions are not loaded")));
    logfld->setValue("DESC", "Depth");
    logfld->post();
    return data::savescen(*logfld, QStringLiteral("logfld"));
}

// Opens table to write the computed depth field; addField first adds the
// field's definition.
Status openForField(Dataset& ds, const QString& table, const QString& field, bool addField) {
    if (addField)
        if (const Status st = addDepthField(table, field); !st.ok())
            return st;
    return openlogtable(ds, table);
}

// Writes values into field (rounded for a field of whole numbers) and saves the table.
Status saveColumn(Dataset& ds, int field, const std::vector<double>& values, const QString& table) {
    const bool floatOut = ds.fieldDefs()[size_t(field)].type == FieldType::Float;
    for (size_t r = 0; r < values.size(); ++r)
        ds.setCell(int(r), field, floatOut ? QVariant(values[r]) : QVariant(qint64(std::llround(values[r]))));
    // Cells were written directly by row, so the order the dataset keeps is dropped before the
    // save.
    ds.invalidateOrder();
    return data::savelogtable(ds, table);
}

} // namespace

// Gives depths one entry per time, -999 where the time is NaN or outside the reference. For a
// reference of (0,100), (10,110), (10,120), (20,130), time 5 gives 105, 10 gives 120, 15 gives
// 125, 20 gives 130 and 25 stays -999.
Status depthfromtime(std::vector<TimeDepth> ref, const std::vector<double>& times, std::vector<double>& depths) {
    // The sort must be stable: records sharing a time keep their incoming order, and that order
    // decides which of them counts as the last reading.
    std::stable_sort(ref.begin(), ref.end(), [](const TimeDepth& a, const TimeDepth& b) { return a.time < b.time; });
    // After sorting, equal first and last times mean all times are equal. Passing this test
    // guarantees at least two records and a later time, which the window setup below relies on to
    // stay in range.
    if (ref.empty() || ref.front().time == ref.back().time)
        return Status::error(translatetext(QStringLiteral("Reference times not different")));
    depths.assign(times.size(), kMissing);
    std::vector<size_t> order;
    order.reserve(times.size());
    for (size_t i = 0; i < times.size(); ++i)
        if (!std::isnan(times[i]))
            order.push_back(i);
    // Ascending order lets the window move only forward, so the reference is walked once. The
    // index list leaves the caller's times untouched and skips NaN, which would break the
    // comparison.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });

    // The reference window [j0, j1] holds the times around t; the reference is
    // a line through its records in time order. A time that several records
    // share is a jump: the line runs towards the first of them and leaves from
    // the last (the latest reading of that moment), where the window opens as
    // where it moves on, and that time itself reads the last. So whenever a
    // time t lies inside the window, t1 > t0.
    size_t j0 = 0;
    // Moves to the last record of the earliest time: with times 0, 0, 10 the window opens at
    // records 1 and 2.
    while (ref[j0 + 1].time == ref[0].time)
        ++j0;
    size_t j1 = j0 + 1;
    const size_t n = ref.size();
    for (size_t i : order) {
        const double t = times[i];
        if (t < ref[j0].time)
            continue; // before the reference: -999
        // Using <= carries the window past every record at time t, so a shared time ends up at its
        // last record. The second condition keeps j1 on the final record.
        while (ref[j1].time <= t && j1 + 1 < n) {
            j0 = j1;
            ++j1;
        }
        if (ref[j1].time < t)
            break; // past the reference: this and every later record -999
        const TimeDepth& a = ref[j0];
        const TimeDepth& b = ref[j1];
        // Reached when the reference ends in several records of one time and t equals it; taking
        // the last depth avoids dividing by zero.
        if (b.time == a.time)
            depths[i] = b.depth;
        else if (t == b.time)
            depths[i] = b.depth;
        else
            depths[i] = a.depth + (b.depth - a.depth) * (t - a.time) / (b.time - a.time);
    }
    return Status::success();
}

// Expects depths in the same unit as the stations' md. NaN, negative and uncovered depths stay
// -999; a path of a single station only answers a depth equal to its own.
std::vector<double> tvdfrompath(std::vector<SurveyPoint> st, const std::vector<double>& depths) {
    std::vector<double> out(depths.size(), kMissing);
    if (st.empty())
        return out;
    std::stable_sort(st.begin(), st.end(), [](const SurveyPoint& a, const SurveyPoint& b) { return a.md < b.md; });
    std::vector<size_t> order;
    order.reserve(depths.size());
    bool sorted = true;
    // Starts below any accepted depth, so the first one never counts as out of order. Depths
    // already ascending skip the sort.
    double prev = -1.0;
    for (size_t i = 0; i < depths.size(); ++i) {
        const double d = depths[i];
        if (std::isnan(d) || d < 0.0)
            continue;
        sorted = sorted && d >= prev;
        prev = d;
        order.push_back(i);
    }
    if (!sorted)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return depths[a] < depths[b]; });
    if (order.empty())
        return out;

    const size_t n = st.size();
    // The first station at or below the first log depth; none: no log depth
    // lies on the path.
    const double firstDepth = depths[order.front()];
    size_t p = 0;
    while (p < n && st[p].md < firstDepth)
        ++p;
    if (p == n)
        return out;
    // Opens the window on the stations around the first depth: with stations at 0, 100, 200 and a
    // first depth of 150, p is 2 and the window is stations 1 and 2. With one station both indices
    // are 0.
    size_t s1 = p > 0 ? p - 1 : 0;
    size_t s2 = std::min(s1 + 1, n - 1);
    wellbore::PathCalcs engine;
    engine.setstation1(st[s1]);
    engine.setstation2(st[s2]);
    engine.mincurve();
    for (size_t i : order) {
        const double d = depths[i];
        // Happens only while the window is still at the first station, for depths above the start
        // of the path.
        if (d < st[s1].md)
            continue;
        if (d > st[s2].md) {
            // The engine's station pair and s1, s2 must advance together, and mincurve must run
            // again for the new pair before interpstation is used. Stopping at the first station
            // not above d means that an interpolated depth lies in an interval of nonzero length.
            while (st[s2].md < d && s2 + 1 < n) {
                engine.nextstation();
                s1 = s2;
                ++s2;
                engine.setstation2(st[s2]);
            }
            engine.mincurve();
        }
        // The last station is still above d, and the remaining depths are no smaller, so they all
        // stay -999.
        if (d > st[s2].md)
            break;
        // A depth exactly on the lower station takes that station's stored tvd instead of a
        // computed one.
        out[i] = d == st[s2].md ? st[s2].tvd : engine.interpstation(d).tvd;
    }
    return out;
}

// Changes nothing in the tables, so it can run ahead of adddepthcurve. addField is meaningful only
// on success.
Status checkdepthcurve(const QString& table, const QString& reference, bool& addField) {
    addField = false;
    const std::vector<LogField> ref = logfields(reference), cur = logfields(table);
    if (!hasField(ref, QStringLiteral("TIME")))
        return Status::error(translatetext(QStringLiteral("Reference log does not have a TIME field")));
    if (!hasField(ref, QStringLiteral("DEPTH")))
        return Status::error(translatetext(QStringLiteral("Reference log does not have a DEPTH field")));
    if (!hasField(cur, QStringLiteral("TIME")))
        return Status::error(translatetext(QStringLiteral("Current log does not have a TIME field")));
    addField = !hasField(cur, QStringLiteral("DEPTH"));
    return Status::success();
}

Status adddepthcurve(const QString& table, const QString& reference) {
    bool addField = false;
    Status st = checkdepthcurve(table, reference, addField);
    if (!st.ok())
        return st;
    // Both tables are read before anything is written.
    Dataset refds;
    st = openlogtable(refds, reference);
    if (!st.ok())
        return st;
    const std::vector<LogField> refFields = logfields(reference);
    const int rT = refds.fieldIndex("TIME"), rD = refds.fieldIndex("DEPTH");
    if (rT < 0 || rD < 0)
        return Status::error(translatetext(QStringLiteral("Reference log does not have a DEPTH field")));
    std::vector<TimeDepth> points;
    {
        const std::vector<double> t = numbers(refds, rT), d = numbers(refds, rD);
        // Rows lacking a time or a depth are dropped, so the line runs straight between the usable
        // neighbours and no -999 gets interpolated.
        for (size_t r = 0; r < t.size(); ++r)
            if (!std::isnan(t[r]) && !std::isnan(d[r]) && d[r] != kMissing)
                points.push_back({t[r], d[r]});
    }
    Dataset ds;
    st = openForField(ds, table, QStringLiteral("DEPTH"), addField);
    if (!st.ok())
        return st;
    const int cT = ds.fieldIndex("TIME"), cD = ds.fieldIndex("DEPTH");
    if (cT < 0 || cD < 0)
        return Status::error(translatetext(QStringLiteral("Current log does not have a TIME field")));
    // Times compare in the same measure: both date-times, or both numbers.
    const bool refIsTime = refds.fieldDefs()[size_t(rT)].type == FieldType::DateTime;
    const bool curIsTime = ds.fieldDefs()[size_t(cT)].type == FieldType::DateTime;
    std::vector<double> times = numbers(ds, cT);
    if (refIsTime != curIsTime) {
        // A date-time against a day count (days from 1899-12-30).
        const double epochDays = 25569.0;
        // Only the date-time side is converted; the other already holds day counts. For example
        // 86400000 ms becomes 1 + 25569 = 25570.
        for (TimeDepth& p : points)
            p.time = refIsTime ? p.time / 86400000.0 + epochDays : p.time;
        if (curIsTime)
            for (double& t : times)
                t = std::isnan(t) ? t : t / 86400000.0 + epochDays;
    }
    const int refUnit = unitOf(refFields, QStringLiteral("DEPTH"));
    // Read after openForField, so a DEPTH definition added there is included. Reference depths are
    // converted to this unit before interpolating, and the results can be stored as they are.
    const int curUnit = unitOf(logfields(table), QStringLiteral("DEPTH"));
    for (TimeDepth& p : points)
        p.depth = convertDepth(p.depth, refUnit, curUnit);
    std::vector<double> depths;
    st = depthfromtime(std::move(points), times, depths);
    if (!st.ok())
        return st;
    return saveColumn(ds, cD, depths, table);
}

// Stations sorted by measured depth. The result is empty when the table is absent, inactive or has
// no depth column, which checktvdcurve reports as a path without data; any other absent column
// reads as 0.
std::vector<SurveyPoint> pathstations(const QString& pathTable) {
    std::vector<SurveyPoint> out;
    Dataset* path = data::store().find(pathTable);
    if (!path || !path->active())
        return out;
    const int cD = path->fieldIndex("depth"), cI = path->fieldIndex("inc"), cA = path->fieldIndex("azi"),
              cT = path->fieldIndex("tvd"), cN = path->fieldIndex("north"), cE = path->fieldIndex("east");
    if (cD < 0)
        return out;
    auto val = [&](int r, int c) { return c < 0 ? 0.0 : path->cellFloat(r, c); };
    for (int r = 0; r < path->physicalCount(); ++r)
        out.push_back({val(r, cD), val(r, cI), val(r, cA), val(r, cT), val(r, cN), val(r, cE)});
    std::stable_sort(out.begin(), out.end(), [](const SurveyPoint& a, const SurveyPoint& b) { return a.md < b.md; });
    return out;
}

Status checktvdcurve(const QString& table, const QString& pathTable, bool& addField) {
    addField = false;
    if (pathstations(pathTable).empty())
        return Status::error(translatetext(QStringLiteral("Reference path has no data")));
    const std::vector<LogField> cur = logfields(table);
    if (!hasField(cur, QStringLiteral("DEPTH")))
        return Status::error(translatetext(QStringLiteral("Current log does not have a DEPTH field")));
    addField = !hasField(cur, QStringLiteral("TVD"));
    return Status::success();
}

// A path that covers none of the log is not a failure: the column is still written, all -999, and
// the caller learns of it through notice, which may be null.
Status addtvdcurve(const QString& table, const QString& pathTable, QString* notice) {
    if (notice)
        notice->clear();
    bool addField = false;
    Status st = checktvdcurve(table, pathTable, addField);
    if (!st.ok())
        return st;
    Dataset ds;
    st = openForField(ds, table, QStringLiteral("TVD"), addField);
    if (!st.ok())
        return st;
    const int cD = ds.fieldIndex("DEPTH"), cT = ds.fieldIndex("TVD");
    if (cD < 0 || cT < 0)
        return Status::error(translatetext(QStringLiteral("Current log does not have a DEPTH field")));
    const std::vector<LogField> fields = logfields(table);
    const int depthUnit = unitOf(fields, QStringLiteral("DEPTH")), tvdUnit = unitOf(fields, QStringLiteral("TVD"));
    std::vector<double> md = numbers(ds, cD);
    // Empty and -999 depths both become NaN, which the interpolation skips; the rest are brought
    // to the path's unit.
    for (double& d : md)
        if (!std::isnan(d))
            d = d == kMissing ? kNoValue : convertDepth(d, depthUnit, kDepthUnit);
    std::vector<double> tvd = tvdfrompath(pathstations(pathTable), md);
    bool any = false;
    for (double& v : tvd) {
        v = convertDepth(v, kDepthUnit, tvdUnit);
        // The conversion leaves -999 as it is, so this still detects whether at least one record
        // received a TVD.
        any = any || v != kMissing;
    }
    if (!any && notice)
        *notice = translatetext(QStringLiteral("Reference path data does not cover log interval"));
    return saveColumn(ds, cT, tvd, table);
}

} // namespace zelkor::logs
