#include "calc/calcprofile.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/units.h"
#include "plot/buildsteps.h"
#include "plot/depthplot.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "shell/context.h"
#include "shell/wellregister.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace zelkor::plot {

using detail::DefRow;
using detail::plotrows;

namespace {

QString tr(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

using detail::fail;

QString currentscenario() {
    const QString s = shell::context().scenname;
    if (!s.isEmpty())
        return s;
    return QDir(data::store().dirs.scen).dirName();
}

bool oneof(const QString& t, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (t == QLatin1String(n))
            return true;
    return false;
}

// A table of the graph's scenario: read into a private dataset, its fields
// a graph draws shown in the slot. A file that cannot be read is shown here
// and the slot stays empty: the build draws what it can.
void loadshow(data::Dataset& slot, const QString& t, const QString& deftable, const QString& datadir,
              const QStringList& fields) {
    data::Dataset tmp(t);
    if (!data::definetable(tmp, deftable))
        return;
    if (data::reportfailure(data::loadfrom(tmp, t, datadir)))
        return;
    data::showfields(tmp, slot, deftable, fields);
}

// A result table's fields a graph draws shown in the slot; one emptied by
// clearresults is read from its file, and a file that cannot be read is shown here.
void showstoredresult(data::Dataset& slot, const QString& t, const QStringList& fields) {
    data::Dataset& stored = data::table(t);
    if (stored.physicalCount() == 0 && data::reportfailure(data::loadscen(stored, t)))
        return;
    data::showfields(stored, slot, t, fields);
}

// The fields a graph reads from its slot: the depth and its curves' fields
// (shading and scales read the curves). A wide result table is shown for
// these alone: converting all of its fields would cost most of the build.
QStringList drawnfields(const QString& code, int graph) {
    QStringList fields{QStringLiteral("depth")};
    for (const DefRow& c : plotrows(QStringLiteral("dplcrv"), code, graph))
        fields << c.s("field").trimmed();
    return fields;
}

// The profile tables recalculated by the build under way.
QStringList& recalculated() {
    static QStringList tables;
    return tables;
}

// Fills slot n's dataset from its source, reading only the fields its graph
// draws. An error without a message: the source is not one (the caller words
// that message).
Status fillslot(int n, const QString& code, const QString& t, const QString& deftable, const QString& datadir) {
    PlotEngine& e = plotengine();
    GraphSlot& s = e.slot(n);
    data::Dataset& ds = e.data(n);
    const QStringList fields = drawnfields(code, s.graph);
    const auto defined = [&](const QString& def) { return data::definetable(ds, def); };
    if (oneof(t, {"dfsurf", "dwsurf", "dosurf", "dlsurf", "rfsurf", "rwsurf", "rosurf", "rrsurf", "rssurf"})) {
        if (defined(t))
            showstoredresult(ds, t, fields);
        return Status::success();
    }
    if (oneof(t,
              {"dfprof", "dwprof", "doprof", "dlprof", "rfprof", "rwprof", "roprof", "rrprof", "rsprof", "hfprof",
               "hmprof", "hrprof", "hcprof", "hsprof", "uvprof", "umprof", "uhprof", "wvprof", "wmprof", "whprof"})) {
        // The profile is recalculated at the plot engine's bit depth (and
        // saved). When that fails the build stops with its message: the table
        // still holds the last run's profile, which is not the one at this bit
        // depth.
        e.profilesused = true;
        if (defined(t)) {
            // Once per build: graphs of one plot often share a profile table.
            if (!recalculated().contains(t)) {
                recalculated() << t;
                if (Status st = calc::calc_profile(t); !st)
                    return st;
            }
            if (data::store().find(t))
                showstoredresult(ds, t, fields);
        }
        return Status::success();
    }
    if (oneof(deftable, {"mdtad", "mdhyd", "mdsas"})) {
        if (defined(deftable)) {
            loadshow(ds, t, deftable, datadir, fields);
            if (deftable != QLatin1String("mdtad"))
                ds.setIndexFieldNames(QStringLiteral("depth"));
        }
        return Status::success();
    }
    if (oneof(t, {"hfsurf", "hmsurf", "hssurf", "hrsurf", "hcsurf", "uvsurf", "umsurf", "uhsurf", "wvsurf", "wmsurf",
                  "whsurf"})) {
        if (defined(t))
            loadshow(ds, t, data::resultdefname(t), datadir, fields);
        return Status::success();
    }
    if (deftable == QLatin1String("wobint") || deftable == QLatin1String("oplint")) {
        const bool wob = deftable == QLatin1String("wobint");
        if (!defined(deftable))
            return Status::success();
        data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
        const bool on = scen && scen->active() && !scen->isEmpty() &&
                        data::vartobool(scen->value(wob ? QStringLiteral("wobint") : QStringLiteral("opullint")));
        if (on)
            loadshow(ds, t, deftable, datadir, fields);
        if (ds.recordCount() == 0) {
            const QString base = wob ? QStringLiteral("wob") : QStringLiteral("opull");
            const double wtfac = data::units().wtfac();
            ds.append();
            ds.setValue(QStringLiteral("depth"), 0.0);
            for (int i = 0; i <= 5; ++i) {
                const QString f = i == 0 ? base : base + QString::number(i);
                const double v = scen && scen->active() && !scen->isEmpty() && scen->findField(f)
                                     ? data::vartofloat(scen->value(f))
                                     : 0.0;
                if (ds.findField(f))
                    ds.setValue(f, v * wtfac);
            }
            ds.post();
        }
        return Status::success();
    }
    if (deftable == QLatin1String("rockmech")) {
        if (defined(deftable))
            loadshow(ds, t, deftable, datadir, fields);
        return Status::success();
    }
    if (s.log) {
        const QString up = t.toUpper();
        if (data::definelogtable(ds, up)) {
            s.loghandle = data::openlogpool(up);
            if (data::loadpooled(s.loghandle))
                data::showpooled(s.loghandle, ds);
        }
        return Status::success();
    }
    return Status::error(QString());
}

// Values of a dataset's visible rows for a field, plus offset, into lo/hi.
void extend(const data::Dataset& ds, const QString& field, double offset, bool autolo, bool autohi, double& lo,
            double& hi) {
    const int fi = ds.fieldIndex(field);
    if (fi < 0)
        return;
    const int n = ds.recordCount();
    for (int r = 1; r <= n; ++r) {
        const int p = ds.physicalRow(r);
        if (ds.cellIsNull(p, fi))
            continue; // a null value reads 0 elsewhere, but it is no data
        const double v = ds.cellFloat(p, fi);
        if (v == -999)
            continue;
        if (autolo && v + offset < lo)
            lo = v + offset;
        if (autohi && v + offset > hi)
            hi = v + offset;
    }
}

void extendcurves(const QString& code, const GraphSlot& s, const data::Dataset& ds, bool autolo, bool autohi,
                  double& lo, double& hi) {
    int count = 0;
    for (const DefRow& c : plotrows(QStringLiteral("dplcrv"), code, s.graph)) {
        if (++count > 50)
            break;
        const QString field = c.s("field").trimmed();
        const double offset = c.b("conv") ? blockweight_offset(s.deftable, field.toUpper()) : 0.0;
        extend(ds, field, offset, autolo, autohi, lo, hi);
    }
}

double depthof(const data::Dataset& ds, int recno) {
    const int fd = ds.fieldIndex(QStringLiteral("depth"));
    if (fd < 0 || recno < 1 || recno > ds.recordCount())
        return -999;
    return ds.cellFloat(ds.physicalRow(recno), fd);
}

// Snaps a maximum up to a whole increment unless it lies within 1 % of one below.
double snapmax(double vmax, double vinc) {
    const double w = std::trunc(vmax / vinc) * vinc;
    return w < vmax - 0.01 * vinc ? w + vinc : w;
}

void writeback(data::Dataset& ds, int phys, const char* field, double value) {
    const int fi = ds.fieldIndex(QString::fromLatin1(field));
    if (fi < 0)
        return;
    if (!ds.cellIsNull(phys, fi) && ds.cellFloat(phys, fi) == -999)
        ds.setCell(phys, fi, value);
}

} // namespace

bool build_depthplot(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    recalculated().clear();
    PlotEngine& e = plotengine();

    detail::readtitleblock(e);
    // Plots build without a printer: the page is then the virtual page (hbqplot.h).
    detail::WaitCursor wait;

    const std::vector<DefRow> hdrs = plotrows(QStringLiteral("dplhdr"), code);
    if (code.isEmpty() || hdrs.empty())
        return fail(tr("Depth Plot definition not found for") + QLatin1Char(' ') + code);
    const DefRow h = hdrs.front();

    const bool landscape = h.s("orient").trimmed().toUpper() == QLatin1String("L");
    double dmin = h.f("dmin"), dmax = h.f("dmax"), dinc = h.f("dinc");
    const bool autodinc = h.isauto("dinc");
    reset_plotstate();
    e.landscape = landscape;
    e.dtick = std::max(0, h.i("dtick"));
    e.dtflag = h.b("dtflag");
    e.dtwidth = std::max(0.0, h.f("dtwidth"));
    e.geoflag = h.b("geoflag");
    e.geoside = h.s("geoside").trimmed().toUpper();
    e.geothk = h.i("geothk");
    e.geooff = h.f("geooff") / 100;
    e.legpos = h.s("legpos").trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("B");
    e.legrows = h.i("legrows");
    if (e.legrows <= 0)
        e.legrows = e.legpos == QLatin1String("S") ? 1 : 5;

    const data::UnitSystem& u = data::units();
    e.lnfac = u.lnfac();
    e.lnscl = u.lnscl();
    e.lnlab = u.lnlab();

    // Fixed scales convert by the true factors (plotframe.h): the same stretch
    // of hole in any unit system.
    const bool autodmin = dmin == -999, autodmax = dmax == -999;
    double runmin = 999999, runmax = -999999;
    if (!autodmin) {
        dmin = data::toDisplay(1, dmin);
        runmin = dmin;
    }
    if (!autodmax) {
        dmax = data::toDisplay(1, dmax);
        runmax = dmax;
    }
    if (dinc != -999)
        dinc = tidy_increment(dinc * e.lnfac);

    // The log tables the previous build opened are given back to the pool.
    for (int n = 1; n <= kMaxGraphs; ++n)
        if (e.slot(n).loghandle > 0)
            data::releaselogpool(e.slot(n).loghandle);
    e.allocatepool();
    for (int n = 1; n <= kMaxGraphs; ++n)
        e.slot(n) = GraphSlot{};
    e.profilesused = false;
    e.graphcount = 0;

    struct Pending {
        double vmin, vmax, vinc;
        int phys;
    };
    std::array<Pending, kMaxGraphs + 1> pend{};
    const QString scen0 = currentscenario();

    for (const DefRow& g : plotrows(QStringLiteral("dplgph"), code)) {
        const int graph = g.i("graph");
        const QString table = g.s("table").trimmed();
        if (graph < 1 || table.isEmpty())
            continue;
        if (e.graphcount >= kMaxGraphs)
            return fail(tr("Maximum of 20 graphs are allowed per plot"));
        const int n = ++e.graphcount;
        GraphSlot& s = e.slot(n);
        s.graph = graph;
        s.scenario = g.s("scen").trimmed().isEmpty() ? scen0 : g.s("scen").trimmed();
        // A stored scenario code names a directory of the well: never one outside it.
        if (const Status st = shell::checkfilecode(s.scenario, 0, QStringLiteral("Scenario")); !st)
            return fail(st.message());
        s.log = g.b("log");
        s.loghandle = -1;
        int o = g.i("overlay");
        if (o >= graph)
            o = 0;
        s.parent = 0;
        for (int k = n - 1; o > 0 && k >= 1; --k)
            if (e.slot(k).graph == o) {
                s.parent = k;
                break;
            }
        if (s.parent > 0) {
            const GraphSlot& p = e.slot(s.parent);
            s.unittype = p.unittype;
            s.left = p.left;
            s.right = p.right;
            s.grid = false;
            s.vtitle.clear();
            s.vtick = 0;
        } else {
            s.unittype = g.i("unittype");
            s.left = g.f("leftpc") / 100;
            s.right = g.f("rightpc") / 100;
            s.grid = g.b("grid");
            s.vtitle = g.s("vtitle");
            s.vtick = std::max(0, g.i("vtick"));
        }
        s.deftable = data::deftablename(table);
        if (s.deftable.trimmed().isEmpty())
            return fail(tr("Graph") + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') +
                        tr("has missing or invalid datasource"));
        const QString datadir = data::withSlash(data::store().dirs.well + s.scenario);
        const QString file = data::tablefile(datadir, table);
        if (!QFileInfo::exists(file))
            return fail(tr("Data source file not found") + QStringLiteral(" : ") + datadir + table + ".zkv");
        s.table = table.toLower();
        s.deftable = s.deftable.toLower();
        if (Status st = fillslot(n, code, s.table, s.deftable, datadir); !st)
            return fail(st.message().isEmpty()
                            ? tr("Unable to load data for Graph") + QLatin1Char(' ') + QString::number(n) +
                                  QLatin1Char(' ') + tr("Source type") + QLatin1Char(' ') + table
                            : st.message());
        pend[n] = {g.f("vmin"), g.f("vmax"), g.f("vinc"), g.phys};
    }

    // Value scales of the graphs with their own frame.
    for (int n = 1; n <= e.graphcount; ++n) {
        GraphSlot& s = e.slot(n);
        if (s.parent > 0)
            continue;
        const double f = data::unitfactor(s.unittype);
        double vmin = pend[n].vmin, vmax = pend[n].vmax, vinc = pend[n].vinc;
        const bool autolo = vmin == -999, autohi = vmax == -999;
        s.automatic = autolo || autohi;
        if (!autolo)
            vmin = given_min(data::toDisplay(s.unittype, vmin));
        if (!autohi)
            vmax = given_max(data::toDisplay(s.unittype, vmax));
        if (vinc > 0)
            vinc = tidy_increment(vinc * data::displayFactor(s.unittype));
        data::Dataset& ds = e.data(n);
        const int rows = ds.recordCount();
        if (autodmax && rows > 0)
            runmax = std::max(runmax, depthof(ds, rows));
        if (autodmin && rows > 0)
            runmin = std::min(runmin, depthof(ds, 1));
        if (s.automatic) {
            if (ds.fieldIndex(QStringLiteral("depth")) >= 0)
                ds.setFilter(QStringLiteral("depth >= %1 and depth <= %2")
                                 .arg(QString::number(std::round(runmin * 100) / 100, 'f', 2),
                                      QString::number(std::round(runmax * 100) / 100, 'f', 2)));
            ds.setFiltered(ds.fieldIndex(QStringLiteral("depth")) >= 0);
            double lo = 999999, hi = -999999;
            extendcurves(code, s, ds, autolo, autohi, lo, hi);
            for (int k = n + 1; k <= e.graphcount; ++k)
                if (e.slot(k).parent == n)
                    extendcurves(code, e.slot(k), e.data(k), autolo, autohi, lo, hi);
            for (const DefRow& l : plotrows(QStringLiteral("dpllin"), code, s.graph)) {
                for (const auto& [field, rel] : {std::pair{"svalue", "svrel"}, std::pair{"evalue", "evrel"}}) {
                    if (l.b(rel))
                        continue;
                    const double v = l.f(field);
                    if (v == -999)
                        continue;
                    const double shown = data::toDisplay(s.unittype, v);
                    if (autolo && shown < lo)
                        lo = shown;
                    if (autohi && shown > hi)
                        hi = shown;
                }
            }
            if (autolo)
                vmin = lo;
            if (autohi)
                vmax = hi;
        }
        if (s.unittype == 2)
            vmin = std::max(vmin, -199999 * f);
        if (vmax <= vmin) {
            if (vmin > 0)
                vmin = 0;
            if (vmax < 100)
                vmax = 100;
        }
        if (s.unittype == 20 && vinc > -900)
            vinc = std::abs(vinc);
        const int width = int(std::nearbyint(20 * (s.right - s.left)));
        if (vinc < -50 || vinc == 0)
            vinc = nice_increment(width, vmin, vmax);
        else if (vinc < 0)
            vinc = nice_increment(int(std::nearbyint(-vinc)), vmin, vmax);
        // A typed increment that would draw more ticks than any axis can show is
        // replaced as an automatic one would be.
        vinc = safe_increment(vinc, width, vmin, vmax);
        const double v = std::trunc(vmin / vinc) * vinc;
        vmin = vmin < 0 ? v - vinc : std::max(v, 0.0);
        vmax = snapmax(vmax, vinc);
        if (vmax <= vmin) // a range below 1 % of the increment snaps to nothing
            vmax = vmin + vinc;
        s.vmin = vmin;
        s.vmax = vmax;
        s.vinc = vinc;
    }
    for (int n = 1; n <= e.graphcount; ++n) {
        GraphSlot& s = e.slot(n);
        if (s.parent > 0) {
            s.vmin = e.slot(s.parent).vmin;
            s.vmax = e.slot(s.parent).vmax;
            s.vinc = e.slot(s.parent).vinc;
        }
    }

    // Depth axis.
    if (autodmin)
        dmin = runmin;
    if (autodmax)
        dmax = runmax;
    if (dmax <= dmin) {
        if (dmax < 100)
            dmax = 100;
        if (dmin >= 100)
            dmin = 0;
    }
    if (autodinc || dinc <= 0)
        dinc = nice_increment(20, dmin, dmax);
    dinc = safe_increment(dinc, 20, dmin, dmax);
    {
        // A fixed limit moves inward by a hair first, as the value limits do:
        // one on the grid, or a hair off it after a conversion, stays.
        const double lo = autodmin ? dmin : given_min(dmin);
        const double v = std::trunc(lo / dinc) * dinc;
        dmin = v > lo ? v - dinc : v;
        dmax = snapmax(autodmax ? dmax : given_max(dmax), dinc);
        if (dmax <= dmin)
            dmax = dmin + dinc;
    }
    e.dmin = dmin;
    e.dmax = dmax;
    e.dinc = dinc;

    // Success: automatic scales become the definition's numbers.
    data::Dataset& hdr = data::table(QStringLiteral("dplhdr"));
    writeback(hdr, h.phys, "dmin", data::fromDisplay(1, dmin));
    writeback(hdr, h.phys, "dmax", data::fromDisplay(1, dmax));
    writeback(hdr, h.phys, "dinc", dinc / e.lnfac);
    data::Dataset& gph = data::table(QStringLiteral("dplgph"));
    for (int n = 1; n <= e.graphcount; ++n) {
        const GraphSlot& s = e.slot(n);
        if (s.parent > 0 || !s.automatic)
            continue;
        const double sf = data::displayFactor(s.unittype);
        writeback(gph, pend[n].phys, "vmin", data::fromDisplay(s.unittype, s.vmin));
        writeback(gph, pend[n].phys, "vmax", data::fromDisplay(s.unittype, s.vmax));
        writeback(gph, pend[n].phys, "vinc", sf != 0 ? s.vinc / sf : s.vinc);
    }
    hdr.invalidateOrder();
    gph.invalidateOrder();
    data::reportfailure(data::savescen(hdr, QStringLiteral("dplhdr")));
    data::reportfailure(data::savescen(gph, QStringLiteral("dplgph")));

    plotsetorientation(landscape ? 1 : 0);
    e.state = 1;
    e.plotcode = code;
    shell::context().plot = code;
    return true;
}

} // namespace zelkor::plot
