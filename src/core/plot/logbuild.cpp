/*
 * Fills the one shared LogPlot from the definition tables lplhdr, lpltrk and lplcrv and from the
 * pooled log tables. build_logplot reads the header and limits first, then tracks and curves, and
 * settles the scales last. Curves of the same table share one LogSeries of sorted rows; their
 * values are then copied in parallel, and the extremes found on the way drive the automatic
 * scales, which are written back to the definition. A curve's pool handle is held until the next
 * build or release_logplot. The plot code is set at the very end, so a build that fails after the
 * reset leaves it empty.
 */
#include "data/datasetcolumn.h"
#include "data/displaycopy.h"
#include "data/filterexpr.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/parallel.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdata.h"
#include "plot/buildsteps.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/logplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "shell/context.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zelkor::plot {

using detail::DefRow;
using detail::fail;

namespace {

// Doubles as "automatic" in scale limits and as "no value" in curve data and on the axis.
constexpr double kMissing = -999;
// Days from 1899-12-30 to 1970-01-01.
constexpr double kEpochDays = 25569;

QString tr(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

// The rows of a log plot definition table for one plot (and track), in
// track, then curve number order.
std::vector<DefRow> lplrows(const char* tableName, const QString& code, int track = -1) {
    return detail::plotrows(QString::fromLatin1(tableName), code, track, "track");
}

// Only the cell is trimmed and put in upper case, so table must arrive that way already. An
// inactive logtab or one without the column counts as not registered.
bool registered(const QString& table) {
    data::Dataset* logtab = data::store().find(QStringLiteral("logtab"));
    if (!logtab || !logtab->active())
        return false;
    const int ft = logtab->fieldIndex(QStringLiteral("table"));
    for (int r = 0; ft >= 0 && r < logtab->physicalCount(); ++r)
        if (data::rtrim(logtab->cellString(r, ft)).toUpper() == table)
            return true;
    return false;
}

// The logfld row of (table, field), or an invalid row.
DefRow logfieldrow(const QString& table, const QString& field) {
    // Expects both names trimmed and in upper case, as build_logplot passes them. The first match
    // wins; callers test the result with valid().
    data::Dataset* logfld = data::store().find(QStringLiteral("logfld"));
    if (!logfld || !logfld->active())
        return {};
    const int ft = logfld->fieldIndex(QStringLiteral("table")), ff = logfld->fieldIndex(QStringLiteral("field"));
    for (int r = 0; ft >= 0 && ff >= 0 && r < logfld->physicalCount(); ++r)
        if (data::rtrim(logfld->cellString(r, ft)).toUpper() == table &&
            data::rtrim(logfld->cellString(r, ff)).toUpper() == field)
            return {logfld, r};
    return {};
}

// The visible rows of a pooled table ordered by its axis, with the record
// filter applied when filter is not empty.
Status makeseries(const data::Dataset& ds, const QString& table, bool timeplot, bool filtered, const QString& filter,
                  LogSeries& out) {
    const int fa = ds.fieldIndex(timeplot ? QStringLiteral("TIME") : QStringLiteral("DEPTH"));
    const int n = ds.physicalCount();
    out.rows.clear();
    out.axis.clear();
    out.inorder = false;
    // Without the axis field the series stays empty and the call still succeeds, so its curves end
    // up with no values.
    if (fa < 0)
        return Status::success();
    std::shared_ptr<data::FilterExpr> expr;
    std::vector<int> units;
    if (filtered && !data::rtrim(filter).isEmpty()) {
        Status st = data::FilterExpr::parse(
            filter, [&ds](const QString& name) { return ds.fieldIndex(name); }, expr);
        if (!st)
            return st;
        // The filter is matched against values in display units, not the stored ones, so each
        // field's unit type is needed. Without a filter the list stays empty and is never indexed.
        units = logs::logunittypes(ds, table);
    }
    const data::Dataset::Column& ac = ds.column(fa);
    const int axisunit = timeplot ? 0 : logs::logunittypes(ds, table)[size_t(fa)];
    out.rows.reserve(size_t(n));
    for (int r = 0; r < n; ++r) {
        if (expr) {
            const bool pass = expr->matches([&](int f) -> QVariant {
                const QVariant v = ds.cell(r, f);
                return logs::logdisplayvalue(v, ds.fieldDefs()[size_t(f)].type, units[size_t(f)]);
            });
            if (!pass)
                continue;
        }
        out.rows.push_back(r);
    }
    // From here rows and axis run in parallel: axis[i] belongs to physical row rows[i]. Any
    // reordering must move both together.
    out.axis.resize(out.rows.size());
    for (size_t i = 0; i < out.rows.size(); ++i) {
        const int r = out.rows[i];
        double a = kMissing;
        if (!ac.null[size_t(r)]) {
            // Dates and times both become days since 1899-12-30, the same count logdays gives, so
            // they compare directly with the plot's limits. Milliseconds for noon on 1 January
            // 1970 give 0.5 + 25569 = 25569.5.
            if (ac.type == data::FieldType::DateTime)
                a = double(ac.n[size_t(r)]) / 86400000.0 + kEpochDays;
            else if (ac.type == data::FieldType::Date)
                a = double(ac.n[size_t(r)] - 2415019); // Julian day of 1899-12-30
            else if (ac.usesF())
                a = ac.f[size_t(r)] == kMissing ? kMissing : data::shownumber(ac.f[size_t(r)], axisunit);
            else
                a = ds.cellFloat(r, fa);
        }
        out.axis[i] = a;
    }
    // Ordered by the axis (stable for equal values), as an index on it would.
    out.inorder = !expr && std::is_sorted(out.axis.begin(), out.axis.end());
    if (!out.inorder && !std::is_sorted(out.axis.begin(), out.axis.end())) {
        std::vector<size_t> idx(out.rows.size());
        std::iota(idx.begin(), idx.end(), size_t(0));
        // Sorts positions rather than the data, then applies them to both vectors. Axis values 30,
        // 10, 20 give positions 1, 2, 0, so the rows follow their depths. Missing axis values,
        // being -999, move ahead of ordinary depths.
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return out.axis[a] < out.axis[b]; });
        std::vector<int> rows(idx.size());
        std::vector<double> axis(idx.size());
        for (size_t i = 0; i < idx.size(); ++i) {
            rows[i] = out.rows[idx[i]];
            axis[i] = out.axis[idx[i]];
        }
        out.rows.swap(rows);
        out.axis.swap(axis);
    }
    return Status::success();
}

// A curve's values of field fv at the series rows, in display units (the
// stored value x factor - offset, plus offset), -999 for none; lo and hi
// become the smallest and largest stored value. The drawing needs no rounding
// to the display decimals; the automatic scale rounds its two limits. Each
// value is written once: a long log makes long curves.
void curvevalues(const data::Dataset& ds, int fv, const LogSeries& series, double factor, double offset, double& lo,
                 double& hi, std::vector<double>& out) {
    const std::vector<int>& rows = series.rows;
    out.clear();
    out.reserve(rows.size());
    const data::Dataset::Column& col = ds.column(fv);
    // factor and offset are the display values of a stored 1 and a stored 0, which fix the
    // straight line of the conversion. If 0 shows as 32 and 1 as 33.8, the scale is 1.8 and a
    // stored 100 becomes 212.
    const double scale = factor - offset;
    double low = lo, high = hi; // held here while the values are written
    // Only real values pass through here. A -999 let in would become the smallest value and ruin
    // the automatic scale. If none passes, lo and hi keep what the caller gave them.
    const auto take = [&](double v) {
        low = std::min(low, v);
        high = std::max(high, v);
        out.push_back(v * scale + offset);
    };
    // Reads the column's array directly, checking the null flag as well as the stored -999, since
    // either one marks a missing value. Other column types go through the cell calls below.
    if (col.usesF()) {
        const double* f = col.f.data();
        const auto* null = col.null.data();
        const auto one = [&](size_t r) {
            if (const double v = f[r]; null[r] || v == kMissing)
                out.push_back(kMissing);
            else
                take(v);
        };
        // Both loops give the same output; with inorder set, rows[r] equals r and need not be
        // read.
        if (series.inorder)
            for (size_t r = 0; r < rows.size(); ++r)
                one(r);
        else
            for (const int r : rows)
                one(size_t(r));
    } else {
        // Walks rows in series order as above, so values[i] stays matched to axis[i].
        for (const int r : rows) {
            const double v = ds.cellIsNull(r, fv) ? kMissing : ds.cellFloat(r, fv);
            if (v == kMissing)
                out.push_back(kMissing);
            else
                take(v);
        }
    }
    lo = low;
    hi = high;
}

void sethdrtext(data::Dataset& hdr, int phys, const char* field, const QString& text) {
    const int fi = hdr.fieldIndex(QString::fromLatin1(field));
    if (fi >= 0)
        hdr.setCell(phys, fi, text);
}

} // namespace

// One instance for the whole program, created on first use. Builds, filter settings and releases
// all work on it, so a reference kept by a caller sees the next build's contents.
LogPlot& logplot() {
    static LogPlot plot;
    return plot;
}

double logdays(const QDateTime& t) {
    if (!t.isValid())
        return 0;
    // Takes the clock reading as if it were UTC, so days keep their 24 hours and no daylight
    // saving shift enters the axis. logdatetime reads it back the same way.
    const QDateTime u(t.date(), t.time(), Qt::UTC);
    return double(u.toMSecsSinceEpoch()) / 86400000.0 + kEpochDays;
}

QDateTime logdatetime(double days) {
    // The half second is added away from zero because integer division cuts towards zero: 1500 ms
    // becomes 2000 and -1500 becomes -2000, while 1499 becomes 1000.
    const qint64 ms = qint64(std::llround((days - kEpochDays) * 86400000.0));
    // Whole seconds: a time read back from days keeps no rounding residue.
    return QDateTime::fromMSecsSinceEpoch((ms + (ms >= 0 ? 500 : -500)) / 1000 * 1000, Qt::UTC);
}

double logyinc(double yinc) {
    // Zero is let through and becomes 1 below; negative, non-finite and near -999 values all come
    // back as exactly kMissing, which lets build_logplot compare with ==.
    if (std::abs(yinc - kMissing) < 0.1 || yinc < 0 || !std::isfinite(yinc))
        return kMissing;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4; 0.4 gives 0 and so ends as 1.
    double v = std::nearbyint(yinc); // halves to even
    if (v == 0)
        v = 1;
    return v;
}

int logdepthdecimals(double yinc) {
    if (yinc > 1)
        return 0;
    // The last character of the text decides: a trailing 0 means one decimal is enough, anything
    // else keeps two.
    const QString t = data::floattext(yinc, 4, 2);
    return t.endsWith(QLatin1Char('0')) ? 1 : 2;
}

void logxscale(float& xmin, float& xmax, int divisions) {
    if (divisions < 1)
        divisions = 5;
    // The increment is rounded up to 2, 5 or 10 times a power of ten. For 12 to 87 in 5 divisions
    // the raw 15 fits neither 2, 5 nor 10, so step becomes 10 and 20 is taken; the scale then runs
    // from 0 to 100.
    double inc = (double(xmax) - double(xmin)) / divisions;
    double step = 0.01;
    bool found = false;
    while (step < 1000000) {
        for (double m : {2.0, 5.0, 10.0}) {
            if (m * step >= inc) {
                inc = m * step;
                found = true;
                break;
            }
        }
        if (found)
            break;
        step *= 10;
    }
    if (!found)
        inc = 1000000;
    // xmax is counted from the new xmin, so the scale always spans a whole number of increments.
    // Both limits can move, including one the definition fixed.
    xmin = float(std::trunc(double(xmin) / inc) * inc);
    xmax = float(double(xmin) + divisions * inc);
}

// Only stores the choice. The filter takes effect at the next build, and just for curves whose
// table matches after trimming and upper-casing.
void set_logfilter(bool active, const QString& table, const QString& filter) {
    LogPlot& p = logplot();
    p.filteron = active;
    p.filtertable = table;
    p.filtertext = filter;
}

void set_logstart(double start) {
    logplot().pagestart = start;
}

void release_logplot() {
    LogPlot& p = logplot();
    // Slots count from 1; slot 0 is not used. Each curve has opened the pool for itself, so two
    // curves on one table release it twice. Resetting the slot drops the handle with it.
    for (int n = 1; n <= kMaxLogCurves; ++n) {
        LogCurve& c = p.curves[size_t(n)];
        if (c.loghandle > 0)
            data::releaselogpool(c.loghandle);
        c = LogCurve{};
    }
    p.curvecount = 0;
    p.trackcount = 0;
    p.code.clear();
}

Status checklogfilter(const QString& table, const QString& filter) {
    if (data::rtrim(filter).isEmpty())
        return Status::success();
    // A dataset holding just the table's field definitions is enough, because the filter is parsed
    // and not run. If the definition cannot be set up, the error carries no text.
    data::Dataset ds(table);
    if (!data::definelogtable(ds, table.toUpper()))
        return Status::error(QString());
    std::shared_ptr<data::FilterExpr> expr;
    return data::FilterExpr::parse(
        filter, [&ds](const QString& name) { return ds.fieldIndex(name); }, expr);
}

// Returns false through fail on the first problem found. A missing header is caught before the
// tracks and curves are reset; a later failure leaves a partly filled plot with an empty code.
bool build_logplot(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    LogPlot& p = logplot();

    // 1. Title block from the current well's row.
    detail::readtitleblock(p);
    // 2. Plots build without a printer (the virtual page).
    detail::WaitCursor wait;

    // 3. The header.
    const std::vector<DefRow> hdrs = lplrows("lplhdr", code);
    if (code.isEmpty() || hdrs.empty())
        return fail(tr("Log Plot definition not found for") + QLatin1Char(' ') + code);
    const DefRow h = hdrs.front();

    // 4., 5. Page and axis.
    const data::UnitSystem& u = data::units();
    p.landscape = h.s("orient").trimmed().toUpper() == QLatin1String("L");
    bool autoy = false;
    p.timeplot = h.b("timeplot");
    p.multi = h.b("multi");
    p.axisfield = p.timeplot ? QStringLiteral("TIME") : QStringLiteral("DEPTH");
    p.axisscale = p.timeplot ? 1.0 : u.lnscl();
    p.unitlabel = p.timeplot ? QString() : u.lnlab();
    p.pagelength = h.f("ypage");
    // The time axis counts in days while the page length is given in hours: 12 becomes 0.5.
    if (p.multi)
        p.pagelength = p.timeplot ? p.pagelength / 24 : p.pagelength * data::unitscale(1);

    // 6. Vertical range.
    const auto readlimit = [&](const char* field, bool& isauto) {
        // Blank text, "-999" and a number within 0.1 of it all mean automatic. The flag carries
        // that answer; the limits are not compared with kMissing later.
        const QString t = data::rtrim(h.s(field)).trimmed();
        isauto = t.isEmpty() || t == QLatin1String("-999") || std::abs(data::texttofloat(t) - kMissing) < 0.1;
        if (isauto)
            return kMissing;
        if (p.timeplot)
            return logdays(data::stamptodatetime(t));
        return data::texttofloat(t) * p.axisscale;
    };
    bool autoymin = false, autoymax = false;
    double ymin = readlimit("ymin", autoymin), ymax = readlimit("ymax", autoymax);
    // Started the wrong way round so that the first real axis value replaces them. If no curve has
    // one they stay crossed, which step 13 catches.
    double ydatamin = 999999, ydatamax = -999999;
    if (autoymin || autoymax)
        autoy = true;

    // 7. Increment and grid. A depth increment converts by the true factor
    // and is made tidy (plotframe.h); rounded to whole feet first, one set in
    // metres (30 m, stored 98.43 ft) would come back as another (29.87 m).
    double yinc = logyinc(h.f("yinc"));
    const bool autoyinc = yinc == kMissing;
    p.ytick = h.i("ytick");
    // An automatic increment alone also sets autoy, so step 13 runs and saves the header even with
    // both limits fixed.
    if (autoyinc)
        autoy = true;
    else if (!p.timeplot)
        yinc = tidy_increment(std::max(h.f("yinc"), 1.0) * p.axisscale);

    // 8. Slots; the previous build's log tables are given back once this one
    // holds its own, so a table both use stays loaded in the pool.
    reset_plotstate();
    // Must be gathered before the slots are reset below, because the reset wipes the only record
    // of these handles.
    std::vector<int> previous;
    for (int n = 1; n <= kMaxLogCurves; ++n)
        if (p.curves[size_t(n)].loghandle > 0)
            previous.push_back(p.curves[size_t(n)].loghandle);
    // The list is emptied afterwards, so a handle is never released twice.
    const auto givebackprevious = [&previous] {
        for (int hnd : previous)
            data::releaselogpool(hnd);
        previous.clear();
    };
    for (auto& t : p.tracks)
        t = LogTrack{};
    for (auto& c : p.curves)
        c = LogCurve{};
    p.trackcount = p.curvecount = 0;
    p.maxcurves = 1;
    p.code.clear();
    // Gives back only the old build's handles. Those this build has opened stay in their curve
    // slots, where the next build or release_logplot finds them.
    const auto failed = [&](const QString& message) {
        givebackprevious();
        return fail(message);
    };

    // 9. Tracks and their visible curves.
    QHash<QString, std::shared_ptr<const LogSeries>> series;
    // Each curve's smallest and largest stored value and unit type (automatic scales).
    std::array<double, kMaxLogCurves + 1> storedlo{}, storedhi{};
    std::array<int, kMaxLogCurves + 1> unittypes{};
    // The curves whose values are copied from their pooled table once every curve is known.
    struct Copy {
        int slot;
        const data::Dataset* pooled;
        int field;
        double factor, offset;
    };
    std::vector<Copy> copies;
    for (const DefRow& t : lplrows("lpltrk", code)) {
        if (p.trackcount >= kMaxLogTracks)
            return failed(tr("Maximum of 20 tracks are allowed per plot"));
        // Slots follow the order of the rows, while the track number comes from the definition and
        // need not match the slot. Curves refer to their track by slot.
        const int ts = ++p.trackcount;
        LogTrack& track = p.tracks[size_t(ts)];
        const int number = t.i("track");
        if (number < 1)
            continue; // takes a slot; drawn as nothing
        track.track = number;
        track.left = t.f("leftpc") / 100;
        track.right = t.f("rightpc") / 100;
        track.grid = t.b("grid");
        track.xinc = t.i("xinc");
        track.xtick = t.i("xtick");
        int order = 0;
        for (const DefRow& c : lplrows("lplcrv", code, number)) {
            if (!c.b("visible"))
                continue;
            if (p.curvecount >= kMaxLogCurves)
                return failed(tr("Maximum of 20 curves are allowed per plot"));
            const QString table = data::rtrim(c.s("table")).trimmed().toUpper();
            const QString field = data::rtrim(c.s("field")).trimmed().toUpper();
            const int no = c.i("no");
            // The three checks come before a slot is taken, so a curve that fails them leaves no
            // half-filled entry and no pool handle behind.
            if (!registered(table))
                return failed(tr("Log table") + QLatin1Char(' ') + table + tr(" does not exist for curve ") +
                              data::inttext(no, 2));
            if (!logfieldrow(table, p.axisfield).valid())
                return failed(tr("Field") + QLatin1Char(' ') + p.axisfield + tr(" does not exist Table ") + table);
            if (!logfieldrow(table, field).valid())
                return failed(tr("Field") + QLatin1Char(' ') + field + tr(" does not exist for curve ") +
                              data::inttext(no, 2));
            const int cs = ++p.curvecount;
            LogCurve& curve = p.curves[size_t(cs)];
            curve.trackslot = ts;
            curve.no = no;
            curve.order = ++order;
            curve.table = table;
            curve.field = field;
            curve.symbol = c.i("symbol");
            curve.colour = c.i("colour");
            curve.thick = c.i("thick");
            curve.style = c.i("style");
            curve.legend = data::rtrim(c.s("legend"));
            curve.xmin = float(c.f("xmin"));
            curve.xmax = float(c.f("xmax"));
            curve.unittype = c.i("unittype");
            // A unit type below 1 means no conversion is chosen: it is set to 0 and the label is
            // the free text of the definition.
            if (curve.unittype >= 1) {
                curve.unitlabel = data::unitlabel(curve.unittype);
            } else {
                curve.unittype = 0;
                curve.unitlabel = data::rtrim(c.s("unitdesc"));
            }
            ++track.curves;
            p.maxcurves = std::max(p.maxcurves, track.curves);

            // The table from the pool: loaded when this build is its first user.
            data::Dataset def(table);
            if (!data::definelogtable(def, table))
                return failed(QString()); // definelogtable has shown why
            curve.loghandle = data::openlogpool(table);
            data::Dataset* pooled = data::logpoolset(curve.loghandle);
            if (!pooled)
                return failed(tr("Log table") + QLatin1Char(' ') + table + tr(" could not be opened"));
            // Opening came first, so a count of 1 means nobody else holds the table. A second
            // curve on it, or the previous build still holding it, makes the count higher and the
            // loaded data is used as it is.
            if (data::logpoolcount(curve.loghandle) == 1 || !pooled->active())
                if (Status st = data::loadpooled(curve.loghandle); !st)
                    return failed(st.message());
            const bool filtered = p.filteron && table == data::rtrim(p.filtertable).trimmed().toUpper();
            // Filtering and sorting run once per table and not once per curve; later curves take
            // the same shared series.
            auto it = series.find(table);
            if (it == series.end()) {
                auto s = std::make_shared<LogSeries>();
                if (Status st = makeseries(*pooled, table, p.timeplot, filtered, p.filtertext, *s); !st)
                    return failed(tr("Filter") + QStringLiteral(": ") + st.message());
                it = series.insert(table, s);
            }
            curve.series = it.value();
            const int fv = pooled->fieldIndex(field);
            double& slo = storedlo[size_t(cs)];
            double& shi = storedhi[size_t(cs)];
            // Lowest above highest means "no value seen", which step 10 tests before it uses the
            // two.
            slo = 999999;
            shi = -999999;
            // A field can be listed in logfld and yet be absent from the loaded table. The curve
            // then gets one missing value per row, so values still matches the series in length.
            if (fv < 0) {
                curve.values.assign(curve.series->rows.size(), kMissing);
                continue;
            }
            // The unit type of the table's column, which converts the data. It is held apart from
            // curve.unittype, which converts the scale limits.
            const int ut = logs::logunittypes(*pooled, table)[size_t(fv)];
            unittypes[size_t(cs)] = ut;
            copies.push_back({cs, pooled, fv, data::toDisplay(ut, 1.0), data::toDisplay(ut, 0.0)});
        }
    }
    // The values of the curves, each on its own core.
    data::runPartsOrThrow(copies.size(), data::partThreads(copies.size()), [&](size_t k) {
        // Each part writes only to its own curve slot and its own entries of storedlo and
        // storedhi, so no lock is needed. The pooled tables and the shared series are only read.
        const Copy& c = copies[k];
        curvevalues(*c.pooled, c.field, *p.curves[size_t(c.slot)].series, c.factor, c.offset, storedlo[size_t(c.slot)],
                    storedhi[size_t(c.slot)], p.curves[size_t(c.slot)].values);
    });
    // The new curves hold their own handles by now, so a table used by both builds never falls to
    // zero users in between.
    givebackprevious();

    // 10., 11. The x scale of each curve, and the data's vertical extent.
    data::Dataset& crv = data::table(QStringLiteral("lplcrv"));
    bool crvchanged = false;
    for (int n = 1; n <= p.curvecount; ++n) {
        LogCurve& c = p.curves[size_t(n)];
        // Has to be judged before the limits are converted, since -999 in another unit would no
        // longer be recognised.
        const bool autolo = c.xmin == float(kMissing), autohi = c.xmax == float(kMissing);
        if (!autolo)
            c.xmin = float(data::toDisplay(c.unittype, c.xmin));
        if (!autohi)
            c.xmax = float(data::toDisplay(c.unittype, c.xmax));
        c.autox = autolo || autohi;
        // The records without an axis value (missing, -999) sort first and are
        // never drawn: the data's extent is that of the records that have one.
        if (autoy && c.count() > 0) {
            // The axis is sorted, so its last entry is the deepest or latest, and the first one
            // that is not -999 is the smallest. A filtered series gives the extent of the filtered
            // rows only.
            const std::vector<double>& axis = c.series->axis;
            const auto first = std::find_if(axis.begin(), axis.end(), [](double a) { return a != kMissing; });
            if (first != axis.end()) {
                if (autoymax)
                    ydatamax = std::max(ydatamax, axis.back());
                if (autoymin)
                    ydatamin = std::min(ydatamin, *first);
            }
        }
        if (c.autox) {
            double lo = 999999, hi = -999999;
            if (storedlo[size_t(n)] <= storedhi[size_t(n)]) {
                // The data's limits are rounded to the display decimals here, before the neat
                // scale is worked out from them.
                lo = data::shownumber(storedlo[size_t(n)], unittypes[size_t(n)]);
                hi = data::shownumber(storedhi[size_t(n)], unittypes[size_t(n)]);
            }
            if (autolo)
                c.xmin = float(lo);
            if (autohi)
                c.xmax = float(hi);
            // A fixed limit can lie beyond the data: a minimum of 50 with data ending at 20 gives
            // 50 to 60.
            if (c.xmin > c.xmax)
                c.xmax = c.xmin + 10;
            logxscale(c.xmin, c.xmax, p.tracks[size_t(c.trackslot)].xinc);
            // The curve keeps no link to its definition row, so the row is looked up again by
            // track and curve number. If none is found the scale is used but not stored.
            const DefRow row = [&] {
                for (const DefRow& r : lplrows("lplcrv", code, p.tracks[size_t(c.trackslot)].track))
                    if (r.i("no") == c.no)
                        return r;
                return DefRow{};
            }();
            if (row.valid()) {
                const int fmin = crv.fieldIndex(QStringLiteral("xmin")), fmax = crv.fieldIndex(QStringLiteral("xmax"));
                if (fmin >= 0 && row.isauto("xmin")) {
                    // Stored back in stored units, the reverse of the conversion above for fixed
                    // limits. The next build then reads the value as fixed and no longer scales
                    // this limit from the data.
                    crv.setCell(row.phys, fmin, data::fromDisplay(c.unittype, c.xmin));
                    crvchanged = true;
                }
                if (fmax >= 0 && row.isauto("xmax")) {
                    crv.setCell(row.phys, fmax, data::fromDisplay(c.unittype, c.xmax));
                    crvchanged = true;
                }
            }
        }
    }
    // 12. The definition keeps the scales it now has.
    if (crvchanged) {
        crv.invalidateOrder();
        // A failed save is reported but does not stop the build; the plot goes on with the scales
        // in memory.
        data::reportfailure(data::savescen(crv, QStringLiteral("lplcrv")));
    }

    // 13. Automatic vertical scale. A fixed depth range rounds out to its
    // increment as well, so a range converted to the other unit system still
    // holds its stretch of hole and starts on a labelled depth.
    if (autoy || !p.timeplot) {
        if (autoymin)
            ymin = ydatamin;
        else if (!p.timeplot)
            ymin = given_min(ymin);
        if (autoymax)
            ymax = ydatamax;
        else if (!p.timeplot)
            ymax = given_max(ymax);
        // Repairs an empty or crossed range. With no data at all, 999999 to -999999 becomes 0 to
        // 100; a lone depth of 50 gives 50 to 100, and one of 150 gives 0 to 150.
        if (ymax <= ymin) {
            if (ymax < 100)
                ymax = 100;
            if (ymin >= 100)
                ymin = 0;
        }
        const double f = p.timeplot ? 24.0 : 1.0; // the increment is in hours on a time axis
        if (autoyinc)
            yinc = nice_increment(20, ymin * f, ymax * f);
        yinc = safe_increment(yinc, 20, ymin * f, ymax * f);
        // Rounds the top down to a whole increment. With an increment of 50, 1234 gives 1200; for
        // -30 cutting towards zero gives 0, which lies above it, so one more step leads to -50.
        double v = std::trunc(ymin * f / yinc) * yinc / f;
        ymin = v > ymin ? v - yinc / f : v;
        v = std::trunc(ymax * f / yinc) * yinc / f;
        // Rounds up, but lets a hundredth of an increment go: with 50, a bottom of 1260 becomes
        // 1300 while 1250.3 stays at 1250.
        ymax = v < ymax - 0.01 * yinc / f ? v + yinc / f : v;

        data::Dataset& hdr = data::table(QStringLiteral("lplhdr"));
        if (autoy) {
            // Only limits that were automatic are written, as text: times as date and time, depths
            // divided by axisscale to return to stored units. Fixed limits keep what the user
            // entered, though the plot may use the rounded ones.
            if (autoymin)
                sethdrtext(hdr, h.phys, "ymin",
                           p.timeplot ? data::datetimetext(logdatetime(ymin))
                                      : data::floattext(ymin / p.axisscale, 8, 2));
            if (autoymax)
                sethdrtext(hdr, h.phys, "ymax",
                           p.timeplot ? data::datetimetext(logdatetime(ymax))
                                      : data::floattext(ymax / p.axisscale, 8, 2));
            if (autoyinc)
                if (const int fi = hdr.fieldIndex(QStringLiteral("yinc")); fi >= 0)
                    hdr.setCell(h.phys, fi, yinc / p.axisscale);
            hdr.invalidateOrder();
            data::reportfailure(data::savescen(hdr, QStringLiteral("lplhdr")));
        }
    } else if (yinc <= 0 || !std::isfinite(yinc)) {
        yinc = nice_increment(20, ymin * (p.timeplot ? 24 : 1), ymax * (p.timeplot ? 24 : 1));
    }
    // The limits go into the plot in display units, or in days on a time axis, where yinc stays in
    // hours.
    p.ymin = ymin;
    p.ymax = ymax;
    p.yinc = yinc;

    // 14. Ready.
    plotsetorientation(p.landscape ? 1 : 0);
    // Set only once everything has succeeded. The plot engine and the shell context get the same
    // code, so all three name the plot just built.
    p.code = code;
    plotengine().plotcode = code;
    shell::context().plot = code;
    return true;
}

} // namespace zelkor::plot
