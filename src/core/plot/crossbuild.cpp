/*
 * Turns a stored cross plot definition into loaded graph data and final axis scales, ready for
 * drawing. build_crossplot gives each graph row a slot, fills the slot's dataset through
 * loadsource, then settles the scales of the main graphs and copies them to their overlays. Limits
 * left at -999 are gathered from curves and lines in an Accum and moved to whole increments by
 * crossaxisscale. The results live in the shared CrossPlot and PlotEngine, whose slots count from
 * 1 in step. Limits found automatically are written back to the definition, so a later build finds
 * them fixed.
 */
#include "calc/calcprofile.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/units.h"
#include "plot/buildsteps.h"
#include "plot/crossplot.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "shell/context.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zelkor::plot {

CrossPlot& crossplot() {
    static CrossPlot state;
    return state;
}

using detail::DefRow;
using detail::plotrows;

namespace {

using detail::fail;
using detail::isauto;

// loadsource chooses its route by looking a table name up in these lists. The lookup is
// case-sensitive, so the names stay in lower case like the name build_crossplot passes.
const QStringList kTadSurf = {"dfsurf", "dwsurf", "dosurf", "dlsurf", "rfsurf", "rwsurf", "rosurf", "rrsurf", "rssurf"};
const QStringList kTadProf = {"dfprof", "dwprof", "doprof", "dlprof", "rfprof", "rwprof", "roprof", "rrprof", "rsprof"};
const QStringList kOtherSurf = {"hfsurf", "hmsurf", "hssurf", "hrsurf", "hcsurf", "uvsurf",
                                "umsurf", "uhsurf", "wvsurf", "wmsurf", "whsurf"};
const QStringList kHydProf = {"hfprof", "hmprof", "hrprof", "hcprof", "hsprof"};
const QStringList kSasProf = {"uvprof", "umprof", "uhprof", "wvprof", "wmprof", "whprof"};

// One row from the scenario record when an interval table is switched off or empty.
void intervaldefault(data::Dataset& out, const char* stem) {
    if (out.recordCount() > 0)
        return;
    data::Dataset& scen = data::table(QStringLiteral("scenario"));
    const double wt = data::unitfactor(2);
    out.append();
    out.setValue(QStringLiteral("depth"), 0.0);
    // Pass 0 uses the bare stem and the others add their number: wob, wob1, up to wob5. A field
    // the scenario lacks is written as 0, one that out lacks is skipped.
    for (int i = 0; i <= 5; ++i) {
        const QString f = QString::fromLatin1(stem) + (i ? QString::number(i) : QString());
        const data::Field* src = scen.active() ? scen.findField(f) : nullptr;
        if (out.findField(f))
            out.setValue(f, (src ? src->asFloat() : 0.0) * wt);
    }
    out.post();
}

// Fills the graph dataset of a slot from its data source. An empty status
// message means an unknown source (the caller words that message).
Status loadsource(data::Dataset& out, const QString& table, const QString& deftable, const QString& dir,
                  bool& unknown) {
    unknown = false;
    // rfwob is given the structure of dfwob. A failure at this point carries no message and leaves
    // unknown false, so the build ends without showing one.
    if (!data::definetable(out, table == QLatin1String("rfwob") ? QStringLiteral("dfwob") : deftable))
        return Status::error(QString());
    data::Dataset& global = data::table(table);
    // Measured data keep their empty cells: a value not measured is no data, not 0.
    auto showstored = [&](bool keepNulls) { return data::showtable(global, out, table, keepNulls); };
    if (table == QLatin1String("dfwob") || table == QLatin1String("rfwob") || kTadSurf.contains(table))
        return data::showresult(global, out, table);
    if (kTadProf.contains(table) || kHydProf.contains(table) || kSasProf.contains(table)) {
        plotengine().profilesused = true;
        const Status st = kTadProf.contains(table)   ? calc::calc_tadprofile(table)
                          : kHydProf.contains(table) ? calc::calc_hydprofile(table)
                                                     : calc::calc_sasprofile(table);
        if (!st)
            return st;
        return data::showresult(global, out, table);
    }
    const QString def = deftable.toLower();
    if (def == QLatin1String("mdtad") || def == QLatin1String("mdhyd") || def == QLatin1String("mdsas") ||
        def == QLatin1String("rockmech") || kOtherSurf.contains(table)) {
        if (!global.active())
            data::definetable(global, table);
        Status st = data::loadfrom(global, table, dir);
        if (st)
            st = showstored(true);
        if (st && (def == QLatin1String("mdhyd") || def == QLatin1String("mdsas")) && out.findField("depth"))
            out.setIndexFieldNames(QStringLiteral("depth"));
        return st;
    }
    if (def == QLatin1String("wobint") || def == QLatin1String("oplint")) {
        const bool wob = def == QLatin1String("wobint");
        if (!global.active())
            data::definetable(global, table);
        // The file is read before the switch is looked at, so a failed load stops the build even
        // when the intervals are switched off.
        Status st = data::loadfrom(global, table, dir);
        if (!st)
            return st;
        data::Dataset& scen = data::table(QStringLiteral("scenario"));
        const char* flag = wob ? "wobint" : "opullint";
        // With the switch off, out stays empty and intervaldefault then supplies its single row;
        // with it on, that row comes only if the table had none.
        if (scen.active() && scen.findField(QString::fromLatin1(flag)) && scen.asBoolean(QString::fromLatin1(flag))) {
            st = showstored(false);
            if (!st)
                return st;
        }
        intervaldefault(out, wob ? "wob" : "opull");
        return Status::success();
    }
    unknown = true;
    return Status::error(QString());
}

// The data range of a graph's automatic limits: lo and hi each widened only
// when that limit is automatic.
struct Accum {
    // The limits start crossed over, so the first value taken replaces both. With no value at all
    // they reach crossaxisscale as 999999 and -999999, which it turns into the range 0 to 100.
    double xlo = 999999, xhi = -999999, ylo = 999999, yhi = -999999;
    bool ax = false, bx = false, ay = false, by = false;
    void takex(double x) {
        if (ax)
            xlo = std::min(xlo, x);
        if (bx)
            xhi = std::max(xhi, x);
    }
    void takey(double y) {
        if (ay)
            ylo = std::min(ylo, y);
        if (by)
            yhi = std::max(yhi, y);
    }
};

// Widens acc by the curves of graph over ds (values in display units).
Status gathercurves(const QString& code, int graph, data::Dataset& ds, Accum& acc) {
    for (const DefRow& r : plotrows(QStringLiteral("cplcrv"), code, graph)) {
        const QString xf = data::alltrim(r.s("xfield")), yf = data::alltrim(r.s("yfield"));
        const int xi = ds.fieldIndex(xf), yi = ds.fieldIndex(yf);
        if (xi < 0 || yi < 0)
            return Status::error(QStringLiteral("%1: Field '%2' not found").arg(ds.name(), xi < 0 ? xf : yf));
        for (int p = 0; p < ds.physicalCount(); ++p) {
            if (ds.cellIsNull(p, xi) || ds.cellIsNull(p, yi))
                continue; // not measured: no data
            const double x = ds.cellFloat(p, xi), y = ds.cellFloat(p, yi);
            // x and y are tested apart, so a point with x at -999 still widens the y range, though
            // the curve drawing passes such a point over.
            if (!isauto(x))
                acc.takex(x);
            if (!isauto(y))
                acc.takey(y);
        }
    }
    return Status::success();
}

// Widens acc by the line ends of a graph. Curve data are already in display units, but line ends
// are stored values, so xf and yf convert them first. An end placed relative to the frame says
// nothing about the scale and is left out, as is a value of -999.
void gatherlines(const QString& code, int graph, double xf, double yf, Accum& acc) {
    for (const DefRow& r : plotrows(QStringLiteral("cpllin"), code, graph)) {
        auto take = [&](const char* v, const char* rel, bool x) {
            const double val = r.f(v);
            if (r.b(rel) || isauto(val))
                return;
            if (x)
                acc.takex(val * xf);
            else
                acc.takey(val * yf);
        };
        take("xstart", "xsrel", true);
        take("xend", "xerel", true);
        take("ystart", "ysrel", false);
        take("yend", "yerel", false);
    }
}

} // namespace

// Settles one axis in display units: first a usable range, then an increment, last the limits
// moved outward to whole increments. The increment is chosen from the range before rounding, so
// the order matters. width is the graph's share of the plot width as a fraction; a graph over half
// the width gives a widthdivs of 10.
void crossaxisscale(AxisScale& a, int unit, double width, double factor) {
    if (unit == 2)
        a.min = std::max(a.min, -199999 * factor);
    // An empty or reversed range is opened to include 0 and 100: 5 to 5 becomes 0 to 100, and 200
    // to 150 becomes 0 to 150.
    if (!(a.max > a.min)) {
        if (a.min > 0)
            a.min = 0;
        if (a.max < 100)
            a.max = 100;
    }
    // For unit 20 a minus sign on a typed increment is dropped, so -10 means 10 and not a count.
    // The bound of -900 keeps the automatic -999 out of this.
    if (unit == 20 && a.inc > -900)
        a.inc = std::abs(a.inc);
    const int widthdivs = int(std::lround(20 * width));
    // A typed -8 replaces widthdivs by 8 in the choice of increment, while 0 or -999 leaves
    // widthdivs in force. Positive increments pass both branches untouched.
    if (a.inc >= -50 && a.inc < 0)
        a.inc = nice_increment(int(std::lround(-a.inc)), a.min, a.max);
    else if (a.inc <= 0)
        a.inc = nice_increment(widthdivs, a.min, a.max);
    // A typed increment that would give an unbounded axis falls back to an automatic one.
    a.inc = safe_increment(a.inc, widthdivs, a.min, a.max);
    const double lo = a.min, hi = a.max;
    // trunc goes toward zero, so a negative minimum needs one step more: with increment 10, -25
    // gives -20 and then -30. An exact -20 also becomes -30.
    a.min = std::trunc(lo / a.inc) * a.inc;
    if (lo < 0)
        a.min -= a.inc;
    else
        a.min = std::max(a.min, 0.0);
    // A maximum of 97 with increment 10 gives 90, which falls short and becomes 100. A maximum
    // within a hundredth of an increment above a step stays on it, so 90.05 gives 90.
    a.max = std::trunc(hi / a.inc) * a.inc;
    if (a.max < hi - 0.01 * a.inc)
        a.max += a.inc;
}

// Builds the plot of one definition and leaves it in crossplot() and plotengine(); false means the
// build stopped. Graphs are loaded first, then main graphs scaled, then overlays copy their
// parents, since each pass needs the results of the one before.
bool build_crossplot(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    CrossPlot& cp = crossplot();
    shell::Context& ctx = shell::context();

    detail::readtitleblock(e);
    detail::WaitCursor wait;
    // No printer is normal here: the page then comes from the virtual page.

    const std::vector<DefRow> hrows = plotrows(QStringLiteral("cplhdr"), code);
    if (code.isEmpty() || hrows.empty())
        return fail(data::translatetext(QStringLiteral("Cross Plot definition not found for")) + QLatin1Char(' ') +
                    code);
    const DefRow h = hrows.front();
    const bool landscape = data::alltrim(h.s("orient")) == QLatin1String("L");
    QString legpos = data::alltrim(h.s("legpos"));
    if (legpos != QLatin1String("S"))
        legpos = QStringLiteral("B");
    int legrows = h.i("legrows");
    if (legrows <= 0)
        legrows = legpos == QLatin1String("B") ? 5 : 1;

    reset_plotstate();
    e.allocatepool();
    e.profilesused = false;
    e.landscape = landscape;
    e.legpos = legpos;
    e.legrows = legrows;
    e.graphcount = 0;
    // Slots of the previous plot are cleared. Slot 0 is never filled, so a parent of 0 can mean no
    // parent.
    cp = CrossPlot{};
    cp.legpos = legpos;
    cp.legrows = legrows;

    const QString dir = data::withSlash(ctx.welldir() + ctx.scenname);
    data::Dataset& gph = data::table(QStringLiteral("cplgph"));
    const std::vector<DefRow> grows = plotrows(QStringLiteral("cplgph"), code);
    for (const DefRow& r : grows) {
        if (cp.slotcount >= kMaxGraphs)
            return fail(data::translatetext(QStringLiteral("Maximum of 20 graphs are allowed per plot")));
        // A row takes its slot number even if it is passed over below, so row i of grows is always
        // slot i + 1. The write-back of the limits depends on this.
        const int n = ++cp.slotcount;
        e.graphcount = n;
        CrossSlot& s = cp.graphslots[size_t(n)];
        GraphSlot& gs = e.slot(n);
        gs = GraphSlot{};
        s.graph = gs.graph = r.i("graph");
        const QString tablename = data::alltrim(r.s("table"));
        gs.scenario = ctx.scenname;
        if (s.graph < 1 || tablename.isEmpty())
            continue;
        int overlay = r.i("overlay");
        // An overlay may only point to a graph with a lower number; anything else makes the row a
        // main graph. The parent must also be loaded in an earlier slot: graph 3 over graph 2
        // becomes a main graph when graph 2 was passed over.
        if (overlay >= s.graph)
            overlay = 0;
        for (int k = 1; k < n && overlay > 0; ++k)
            if (cp.graphslots[size_t(k)].used && cp.graphslots[size_t(k)].graph == overlay)
                s.parent = k;
        gs.parent = s.parent;
        if (s.parent) {
            const CrossSlot& p = cp.graphslots[size_t(s.parent)];
            s.xunit = p.xunit, s.yunit = p.yunit;
            s.left = p.left, s.right = p.right, s.top = p.top, s.bottom = p.bottom;
            s.grid = false;
        } else {
            s.xunit = r.i("xunit");
            s.yunit = r.i("yunit");
            s.left = r.f("leftpc") / 100;
            s.right = r.f("rightpc") / 100;
            s.top = r.f("toppc") / 100;
            s.bottom = r.f("botpc") / 100;
            s.grid = r.b("grid");
            s.xtitle = r.s("xtitle");
            s.ytitle = r.s("ytitle");
        }
        const QString lower = tablename.toLower();
        const QString deftable = (lower == QLatin1String("dfwob") || lower == QLatin1String("rfwob"))
                                     ? QStringLiteral("dfwob")
                                     : data::deftablename(tablename);
        gs.table = lower;
        gs.deftable = deftable;
        gs.unittype = s.xunit;
        gs.left = s.left, gs.right = s.right, gs.grid = s.grid;
        if (!QFileInfo::exists(dir + tablename + QStringLiteral(".zkv")) &&
            !QFileInfo::exists(dir + lower + QStringLiteral(".zkv")))
            return fail(data::translatetext(QStringLiteral("Data source file not found")) + QStringLiteral(" : ") +
                        dir + tablename + QStringLiteral(".zkv"));
        data::Dataset& ds = e.data(n);
        ds.close();
        bool unknown = false;
        const Status st = loadsource(ds, lower, deftable, dir, unknown);
        if (unknown)
            return fail(data::translatetext(QStringLiteral("Unable to load data for Graph")) + QLatin1Char(' ') +
                        QString::number(n) + QLatin1Char(' ') + data::translatetext(QStringLiteral("Source type")) +
                        QLatin1Char(' ') + lower);
        if (!st)
            return st.message().isEmpty() ? false : fail(st.message());
        // A curve naming a field its source lacks is refused here, with the
        // field's name, whether or not the scales are automatic.
        for (const DefRow& c : plotrows(QStringLiteral("cplcrv"), code, s.graph))
            for (const char* f : {"xfield", "yfield"}) {
                const QString name = data::alltrim(c.s(f));
                if (ds.fieldIndex(name) < 0)
                    return fail(QStringLiteral("%1: Field '%2' not found").arg(lower, name));
            }
        s.used = true;
        s.xmin = float(r.f("xmin"));
        s.xmax = float(r.f("xmax"));
        s.xinc = float(r.f("xinc"));
        s.xtick = r.i("xtick");
        s.ymin = float(r.f("ymin"));
        s.ymax = float(r.f("ymax"));
        s.yinc = float(r.f("yinc"));
        s.ytick = r.i("ytick");
        // The last used slot, overlay or not, sets the minor y divisions for the whole plot.
        cp.lastytick = s.ytick;
    }
    for (int n = 1; n <= cp.slotcount; ++n)
        if (!cp.graphslots[size_t(n)].used)
            cp.graphslots[size_t(n)].parent = 0;

    // Scales of the main graphs, widened by their overlays' data.
    for (int n = 1; n <= cp.slotcount; ++n) {
        CrossSlot& s = cp.graphslots[size_t(n)];
        if (!s.used || s.parent)
            continue;
        // Fixed scales convert by the true factors (plotframe.h).
        const double xf = data::unitfactor(s.xunit), yf = data::unitfactor(s.yunit);
        // Taken before the limits are overwritten below. Only the four limits count: an automatic
        // increment with typed limits leaves automatic false, so it is worked out at each build
        // and not saved.
        const bool ax = isauto(s.xmin), bx = isauto(s.xmax), ay = isauto(s.ymin), by = isauto(s.ymax);
        s.automatic = ax || bx || ay || by;
        const auto lo = [](double v, int unit) { return given_min(data::toDisplay(unit, v)); };
        const auto hi = [](double v, int unit) { return given_max(data::toDisplay(unit, v)); };
        // Only a positive increment is a measure to convert; zero and negative values are codes
        // that crossaxisscale must see unchanged.
        const auto inc = [](double v, int unit) { return v > 0 ? tidy_increment(v * data::displayFactor(unit)) : v; };
        AxisScale x{ax ? -999.0 : lo(s.xmin, s.xunit), bx ? -999.0 : hi(s.xmax, s.xunit), inc(s.xinc, s.xunit)};
        AxisScale y{ay ? -999.0 : lo(s.ymin, s.yunit), by ? -999.0 : hi(s.ymax, s.yunit), inc(s.yinc, s.yunit)};
        if (s.automatic) {
            Accum acc;
            acc.ax = ax, acc.bx = bx, acc.ay = ay, acc.by = by;
            for (int k = n; k <= cp.slotcount; ++k) {
                const CrossSlot& o = cp.graphslots[size_t(k)];
                if (k != n && !(o.used && o.parent == n))
                    continue;
                const Status st = gathercurves(code, o.graph, e.data(k), acc);
                if (!st)
                    return fail(st.message());
            }
            gatherlines(code, s.graph, xf, yf, acc);
            if (ax)
                x.min = acc.xlo;
            if (bx)
                x.max = acc.xhi;
            if (ay)
                y.min = acc.ylo;
            if (by)
                y.max = acc.yhi;
        }
        const double width = s.right - s.left;
        crossaxisscale(x, s.xunit, width, xf);
        crossaxisscale(y, s.yunit, width, yf);
        s.xmin = float(x.min), s.xmax = float(x.max), s.xinc = float(x.inc);
        s.ymin = float(y.min), s.ymax = float(y.max), s.yinc = float(y.inc);
    }
    // Slots are taken upward, so a parent that is itself an overlay already has its limits when
    // they are copied.
    for (int n = 1; n <= cp.slotcount; ++n) {
        CrossSlot& s = cp.graphslots[size_t(n)];
        if (s.used && s.parent) {
            const CrossSlot& p = cp.graphslots[size_t(s.parent)];
            s.xmin = p.xmin, s.xmax = p.xmax, s.xinc = p.xinc;
            s.ymin = p.ymin, s.ymax = p.ymax, s.yinc = p.yinc;
        }
        GraphSlot& gs = e.slot(n);
        gs.vmin = s.xmin, gs.vmax = s.xmax, gs.vinc = s.xinc, gs.automatic = s.automatic;
    }

    // Automatic limits are fixed from now on: written back in stored units.
    bool changed = false;
    for (size_t i = 0; i < grows.size() && i < size_t(cp.slotcount); ++i) {
        const CrossSlot& s = cp.graphslots[i + 1];
        if (!s.used || s.parent || !s.automatic)
            continue;
        const int r = grows[i].phys;
        const auto stored = [](double v, int unit) { return data::fromDisplay(unit, v); };
        // An increment is a difference between two values, so only the factor applies to it; a
        // limit goes through fromDisplay.
        const auto storedinc = [](double v, int unit) {
            const double f = data::displayFactor(unit);
            return f != 0 ? v / f : v;
        };
        const std::pair<const char*, double> vals[] = {
            {"xmin", stored(s.xmin, s.xunit)}, {"xmax", stored(s.xmax, s.xunit)}, {"xinc", storedinc(s.xinc, s.xunit)},
            {"ymin", stored(s.ymin, s.yunit)}, {"ymax", stored(s.ymax, s.yunit)}, {"yinc", storedinc(s.yinc, s.yunit)}};
        for (const auto& [f, v] : vals) {
            const int fi = gph.fieldIndex(QString::fromLatin1(f));
            // Only cells still at -999 are filled, so what was typed is kept, such as an increment
            // of -8.
            if (fi >= 0 && isauto(gph.cellFloat(r, fi))) {
                gph.setCell(r, fi, v);
                changed = true;
            }
        }
    }
    // The changed rows are merged before the save. A failed save is reported, but the build still
    // succeeds with the limits it found.
    if (changed) {
        gph.mergeChangeLog();
        const Status st = data::savescen(gph, QStringLiteral("cplgph"));
        if (!st)
            data::showmessage(st.message());
    }

    plotsetorientation(landscape ? 1 : 0);
    // draw_crossplot compares state, plotcode and cross to decide whether the plot must be built
    // again; they are set at the end, once the graphs are ready.
    e.state = 1;
    e.plotcode = code;
    e.cross = true;
    ctx.plot = code;
    return true;
}

} // namespace zelkor::plot
