/*
 * Runs the ticked drag and reaming risk kinds through a torque-and-drag engine, saves their result
 * tables, then fills the apparent-WOB tables and their cross plots. readtadplaninputs copies the
 * scenario record into a plain struct, and tadplan works from that copy. tadplan lists the bit
 * depths of each ticked kind, sizes and loads the engine with them, and computes the kinds either
 * one by one or side by side on forked engines. In both cases the tables are written in kind order
 * on the calling thread. The WOB tables come last, on the caller's own engine.
 */
#include "scenario/tadplan.h"

#include "calc/ffcases.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/crosswriters.h"
#include "scenario/runsteps.h"
#include "scenario/stdplots.h"
#include "scenario/wobplot.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace zelkor::scenario {

using data::Dataset;
using data::translatetext;
using namespace runsteps;

namespace {

// More apparent-WOB rows than this would be an increment typed in the wrong
// unit; the loop would not end in any useful time.
constexpr double kMaxWobRows = 10000;

constexpr size_t kNoCap = std::numeric_limits<size_t>::max();

// A field the record lacks reads as 0, which the callers treat like a value left unset.
double field(const Dataset& ds, const char* name) {
    const data::Field* f = ds.findField(QString::fromLatin1(name));
    return f ? data::vartofloat(f->value()) : 0.0;
}

// A missing switch counts as off, so its calculation is not run.
bool flag(const Dataset& ds, const char* name) {
    const data::Field* f = ds.findField(QString::fromLatin1(name));
    return f && data::vartobool(f->value());
}

} // namespace

// The position in this array is the shared index of a kind: TadPlanInputs::kinds and the plans in
// tadplan use it too, and it sets the order in which kinds run and are saved.
const std::array<TadKindInfo, 8>& tadkinds() {
    static const std::array<TadKindInfo, 8> kinds{{
        {TadKind::DF, "df", "dfcalc", "Drag Risk on FF", false},
        {TadKind::DW, "dw", "dwcalc", "Drag Risk on WOB", false},
        {TadKind::DO, "do", "docalc", "Drag Risk on Overpull", false},
        {TadKind::RF, "rf", "rfcalc", "Reaming Risk on FF", true},
        {TadKind::RW, "rw", "rwcalc", "Reaming Risk on WOB", true},
        {TadKind::RO, "ro", "rocalc", "Reaming Risk on Overpull", true},
        {TadKind::RR, "rr", "rrcalc", "Reaming Risk on RPM", true},
        {TadKind::RS, "rs", "rscalc", "Reaming Risk on ROP", true},
    }};
    return kinds;
}

std::vector<PlanRow> dragrows(double td, double trpint, const ProgList& prog) {
    std::vector<PlanRow> rows;
    const double s = stepOf(trpint);
    const long steps = progsteps(rows, td, s, prog, true, kNoCap);
    // The steps start at 0, so the last one lies at (steps - 1) * s. With 11 steps of 100 and a TD
    // of 1050 that is 1000, and a row at 1050 without a programme point is added; with a TD of
    // 1000 nothing is added. The tolerance keeps rounding from producing TD twice.
    if (double(steps - 1) * s < td - kSameDepth)
        rows.push_back({td, -1, true});
    return rows;
}

Status wobtable(TadEngine& engine, bool reaming, double depth, double wobmax, double wobinc, const QString& title,
                const TadPlanHooks& hooks, data::Dataset& out) {
    // Tested before wobsteps is called, because that returns an empty list for this case too and
    // the user would get the message about values not above 0.
    if (wobmax > 0 && wobinc > 0 && wobmax / wobinc > kMaxWobRows)
        return Status::error(translatetext(QStringLiteral("WOB increment is too small for the WOB Max")));
    const std::vector<double> steps = wobsteps(wobmax, wobinc);
    if (steps.empty())
        return Status::error(translatetext(QStringLiteral("Increment and Maximum WOB must both be>0")));
    // The first call that touches the output table. It also writes the row at actual WOB 0, which
    // is why wobsteps does not list 0.
    if (Status st = engine.wobstart(reaming, depth, out); !st)
        return st;
    for (double wob : steps) {
        // Only the progress text is converted to display units; the engine gets the WOB in stored
        // units.
        say(hooks,
            title + QStringLiteral(" @ ") + data::floattext(wob * data::units().wtfac(), 8, data::units().wtdec()));
        pump(hooks);
        if (Status st = engine.wobrow(wob, out); !st)
            return st;
    }
    return {};
}

std::vector<PlanRow> reamrows(double td, double casing, double trpint) {
    // The programme is not passed in, so a reaming kind has no rows at programme points.
    return shoesteps<PlanRow>(td, casing, stepOf(trpint), 0, false, kNoCap);
}

std::vector<double> wobsteps(double wobmax, double wobinc) {
    std::vector<double> out;
    // Written as !(x > 0) so that a NaN is refused along with zero and negative values.
    if (!(wobmax > 0) || !(wobinc > 0) || wobmax / wobinc > kMaxWobRows)
        return out;
    // Multiples rather than a running sum, so a step such as 0.1 never drifts
    // into an extra row just below the maximum.
    const double below = wobmax - wobmax * 1e-9;
    // For a maximum of 10 and an increment of 3 this gives 3, 6, 9 and then 10 below. With an
    // increment of 5, the second multiple equals the maximum and stops the loop, so 10 appears
    // once. An increment above the maximum leaves just the maximum.
    for (long k = 1; double(k) * wobinc < below; ++k)
        out.push_back(double(k) * wobinc);
    out.push_back(wobmax);
    return out;
}

TadPlanInputs readtadplaninputs() {
    TadPlanInputs in;
    Dataset& scen = data::table(QStringLiteral("scenario"));
    // Without a scenario record the defaults go back, with a TD of 0 and no kind ticked.
    if (!scen.active() || scen.isEmpty())
        return in;
    if (scen.recNo() == 0)
        scen.first();
    in.td = field(scen, "depth");
    in.casing = field(scen, "casing");
    in.trpint = field(scen, "trpint");
    in.ffmin = field(scen, "ffmin");
    in.ffinc = field(scen, "ffinc");
    in.ffprof = calc::readffprof();
    in.wobmax = field(scen, "wobmax");
    in.wobinc = field(scen, "wobinc");
    in.wobdepth = field(scen, "wobdepth");
    // The only length converted to display units here; the numeric fields stay in stored units for
    // the engine.
    in.wobdepthtext = data::floattrim(in.wobdepth * data::units().lnfac(), 10, 2).trimmed();
    if (const data::Field* f = scen.findField(QStringLiteral("tplot")))
        in.keepplots = plotcreate(f->value().toString()) == PlotCreate::Keep;
    for (size_t i = 0; i < tadkinds().size(); ++i)
        in.kinds[i] = flag(scen, tadkinds()[i].calcField);
    in.dacalc = flag(scen, "dacalc");
    in.racalc = flag(scen, "racalc");
    in.prog = readproginputs();
    return in;
}

TadPlanResult tadplan(TadEngine& engine, const TadPlanInputs& in, const TadPlanHooks& hooks) {
    TadPlanResult result;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    result.prog = create_prog_array(in.prog);
    const double td = in.td;
    // dragrows and reamrows pass this value through stepOf again, so stepOf must return its own
    // result unchanged, or the store size below and the rows would rest on different steps.
    const double trpint = stepOf(in.trpint);
    if (notd(td, hooks))
        return result;

    // Every kind's bit depths first, so the surface-row store holds the
    // longest kind whatever the programme points add.
    const auto& kinds = tadkinds();
    std::array<std::vector<PlanRow>, 8> plans;
    size_t most = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!in.kinds[i])
            continue;
        plans[i] = kinds[i].reaming ? reamrows(td, in.casing, trpint) : dragrows(td, trpint, result.prog);
        most = std::max(most, plans[i].size());
    }
    // Takes the larger of the longest plan and a count from the step alone. A TD of 3050 with
    // steps of 100 gives 30 + 10 = 40 rows, so the store has room even when no kind is ticked and
    // only WOB tables are wanted.
    engine.initsurf(int(std::max<size_t>(most, size_t(std::trunc(td / trpint)) + 10)));
    if (Status st = engine.load(); !st)
        return failed(result, hooks, st.message());
    // Set once the engine has loaded; a friction-factor kind skipped further down does not clear
    // it.
    result.ok = true;

    // Every calculation of the run replaces the same trace files, so they are
    // held and written once, when the run ends (at an error too): the program's
    // own engine computes the last kind and the apparent-WOB tables, so its
    // last calculation is the one the files hold. A fork's are never written.
    struct TraceHold {
        // Releasing in the destructor covers each early return below. It is declared before the
        // forks and jobs, so it lets go after they are destroyed.
        TadEngine& e;
        explicit TraceHold(TadEngine& engine) : e(engine) { e.holdtrace(true); }
        ~TraceHold() { e.holdtrace(false); }
        TraceHold(const TraceHold&) = delete;
        TraceHold& operator=(const TraceHold&) = delete;
    } hold(engine);

    auto seconds = [&] { return double(start.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0; };

    // The kinds that run, in order; a friction-factor kind without its series is
    // skipped with its message.
    std::vector<size_t> run;
    // From here on two indexes are in use: i is the place in tadkinds and plans, j the place in
    // run, engines and jobs. run[j] turns j into i.
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!in.kinds[i])
            continue;
        if ((kinds[i].kind == TadKind::DF || kinds[i].kind == TadKind::RF) && (in.ffmin == 0 || in.ffinc == 0)) {
            tell(hooks, kinds[i].kind == TadKind::DF
                            ? translatetext(QStringLiteral(
                                  "FF minimum or increment not defined. Drag risk on FF calculation cancelled"))
                            : translatetext(QStringLiteral(
                                  "FF minimum or increment not defined. Reaming Risk on FF calculation cancelled")));
            continue;
        }
        run.push_back(i);
    }

    // One engine per kind when the engine can be forked: the kinds are computed
    // side by side and written in order afterwards. The program's own engine
    // takes the last kind, so it is left as a sequential run leaves it.
    std::vector<std::unique_ptr<TadEngine>> forks;
    std::vector<TadEngine*> engines(run.size(), &engine);
    if (run.size() > 1) {
        // Stops one short of the end: with three kinds to run, the first two get forks and
        // engines[2] stays the caller's engine.
        for (size_t j = 0; j + 1 < run.size(); ++j) {
            std::unique_ptr<TadEngine> f = engine.fork();
            if (!f)
                break;
            f->holdtrace(true);
            f->initsurf(int(std::max<size_t>(most, 1)));
            // A fork that cannot load ends the whole run, at a point where no result table has
            // been written yet.
            if (Status st = f->load(); !st)
                return failed(result, hooks, st.message());
            engines[j] = f.get();
            forks.push_back(std::move(f));
        }
        // Forking is all or nothing. If one fork is refused, those already made are dropped and
        // the engine pointers reset, since they would otherwise point at destroyed forks. An empty
        // forks list then selects the sequential path everywhere below.
        if (forks.size() + 1 != run.size()) {
            forks.clear();
            std::fill(engines.begin(), engines.end(), &engine);
        }
    }

    auto title = [&](size_t i) { return translatetext(QString::fromLatin1(kinds[i].title)); };
    auto rowLine = [&](size_t i, int r) {
        return title(i) + QStringLiteral(" @ ") + depthText(plans[i][size_t(r)].depth);
    };
    // Computes one kind on its own engine and stops at the first failing depth. It may run on a
    // worker thread, so it shows nothing itself and reports rows through onRow. The programme
    // cursor is local, so each kind starts from the beginning of the programme and no two threads
    // share one.
    auto compute = [&](size_t j, const std::function<void(int)>& onRow) {
        const size_t i = run[j];
        TadEngine& e = *engines[j];
        tadseries(e, kinds[i].kind, false);
        const std::vector<PlanRow>& rows = plans[i];
        // The drag kinds take the programme at its points; the reaming kinds
        // stay on the scenario's values.
        calc::ProgCursor prog(result.prog, calc::progreach(td, trpint, true));
        for (size_t r = 0; r < rows.size(); ++r) {
            const PlanRow& row = rows[r];
            // The point must be applied before calc, as its settings hold for this depth and stay
            // in the engine for the following ones. The two flags tell applytadpoint whether the
            // kind varies WOB or overpull.
            if (!kinds[i].reaming)
                if (const tprogrec* p = prog.at(row.depth))
                    calc::applytadpoint(e, kinds[i].kind == TadKind::DW, kinds[i].kind == TadKind::DO, *p);
            if (onRow && row.progress)
                onRow(int(r));
            // The row index doubles as the surface row number, so writesurf can later take the
            // plan's size minus one as its last row.
            if (Status st = e.calc(int(r), row.depth); !st)
                return st;
        }
        return Status::success();
    };

    // The window shows the first kind still running and stays responsive.
    std::vector<std::unique_ptr<SideJob>> jobs;
    if (!forks.empty()) {
        for (size_t j = 0; j < run.size(); ++j) {
            auto job = std::make_unique<SideJob>();
            // j is copied because the loop changes it, while the rest is held by reference to
            // locals of tadplan, so the workers must have finished before this function returns.
            // The atomic carries the current row to the label.
            job->compute = [&, j](std::atomic<int>& at) { return compute(j, [&at](int r) { at = r; }); };
            job->label = [&, i = run[j]](int r) { return rowLine(i, r); };
            jobs.push_back(std::move(job));
        }
        runside(jobs, hooks);
    }

    // On the sequential path each kind is computed here just before it is written; on forks all
    // results are ready and are only collected. Either way a failure ends the run at that kind,
    // and the tables of earlier kinds stay saved.
    for (size_t j = 0; j < run.size(); ++j) {
        const size_t i = run[j];
        const TadKindInfo& k = kinds[i];
        Status st = forks.empty() ? compute(j,
                                            [&](int r) {
                                                say(hooks, rowLine(i, r));
                                                pump(hooks);
                                            })
                                  : jobs[j]->status;
        // A worker passes texts through untranslated (the translation tables
        // belong to this thread): its message is translated here.
        if (!st && !forks.empty())
            st = Status::error(translatetext(st.message()));
        if (!st)
            return failed(result, hooks, st.message());
        TadEngine& e = *engines[j];
        const QString code = QString::fromLatin1(k.code);
        if (Status saved = writekind(code,
                                     [&](Dataset& prof, Dataset& surf) {
                                         e.writeprof(prof);
                                         e.writesurf(surf, int(plans[i].size()) - 1);
                                     });
            !saved)
            return failed(result, hooks, saved.message());
        result.computed << code;
        const bool wide = k.kind == TadKind::RR || k.kind == TadKind::RS;
        // The two forms look up different source texts, with and without the leading blank, so
        // each needs its own translation entry.
        const QString secs = k.kind == TadKind::DF || k.kind == TadKind::RS
                                 ? QStringLiteral(" ") + translatetext(QStringLiteral("secs"))
                                 : translatetext(QStringLiteral(" secs"));
        // The seconds count from the start of the run, not of the kind, so the figures grow from
        // line to line.
        say(hooks, title(i) + QStringLiteral(" @ ") + depthText(td) + QStringLiteral(" (") +
                       data::floattext(seconds(), wide ? 7 : 5, wide ? 2 : 3) + secs + QStringLiteral(")"));
        pump(hooks);
    }

    // Apparent against actual WOB at one bit depth, tripping then reaming.
    struct WobPart {
        bool on;
        bool reaming;
        const char* table;
        const char* title;
    };
    const WobPart parts[] = {
        {in.dacalc, false, "dfwob", "Apparent WOB drag risk calc on FF"},
        {in.racalc, true, "rfwob", "Apparent WOB reaming risk calc on FF"},
    };
    for (const WobPart& p : parts) {
        if (!p.on)
            continue;
        const QString name = QString::fromLatin1(p.table);
        Dataset& out = data::table(name);
        if (in.wobmax > 0 && in.wobinc > 0 && in.wobmax / in.wobinc > kMaxWobRows)
            tell(hooks, translatetext(QStringLiteral("WOB increment is too small for the WOB Max")));
        // wobtable is called only when there are steps, so its own refusals cannot end the run
        // here. Without steps the table is not recalculated and its name stays out of
        // result.computed, but saving and plotting go on.
        const std::vector<double> steps = wobsteps(in.wobmax, in.wobinc);
        if (!steps.empty()) {
            if (Status st = wobtable(engine, p.reaming, in.wobdepth, in.wobmax, in.wobinc,
                                     translatetext(QString::fromLatin1(p.title)), hooks, out);
                !st)
                return failed(result, hooks, st.message());
        }
        if (Status st = data::savescen(out, name); !st)
            return failed(result, hooks, st.message());
        if (!steps.empty())
            result.computed << name;
        WobPlotInputs wp;
        wp.ffmin = in.ffmin;
        wp.ffinc = in.ffinc;
        wp.ffprof = in.ffprof;
        wp.wobmax = in.wobmax;
        wp.wobdepthtext = in.wobdepthtext;
        wp.keep = in.keepplots;
        if (p.reaming)
            wp.reamnote = ream_note(true, false, false);
        if (wobcrossplot(p.reaming, wp))
            result.plots << wobplotcode(p.reaming);
    }
    // Saved once after both parts, and only if at least one cross plot was written.
    if (!result.plots.isEmpty())
        plot::savecplots();
    return result;
}

} // namespace zelkor::scenario
