/*
 * Runs the hydraulics and swab/surge risk calculations over a list of bit depths and saves a
 * profile and a surface table per computed kind. A run checks its inputs, builds the rows, loads
 * one engine state per job, computes the jobs side by side, then writes the results in kind order
 * and hands the last state to the program's module. Jobs share the programme and inputs read-only,
 * while each changes just its own state, so no locking is done here. The row index ties the parts
 * together: it is the progress value, the surface row and the way back to the measured record.
 * Loading must come before computing, and writing before the last state is moved away.
 */
#include "scenario/hydrun.h"

#include "calc/hydcalcs.h"
#include "calc/sascalcs.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "scenario/runsteps.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace zelkor::scenario {

using data::Dataset;
using data::translatetext;
using namespace runsteps;

namespace {

// More bit depths than this in one kind would be an interval typed in the wrong
// unit; the run refuses rather than fill the memory.
constexpr size_t kMaxRows = 200000;

// One kind of a run: its bit depths and the computation over them on a state
// of its own.
struct Job : SideJob {
    // The position in this list is the row number passed to the engine and reported as progress,
    // so the list must not change once the job runs.
    std::vector<RunRow> rows;
    // The progress line of a row, shown for the row a label belongs to, or
    // the last labelled one before it.
    void labelrows(std::function<QString(const RunRow&)> text) {
        // The closure keeps a pointer to this job, so the job must stay at one address; the runs
        // hold their jobs through unique_ptr for that.
        label = [this, text = std::move(text)](int row) {
            // The clamp needs at least one row. Row 0 is shown even when it has no label flag:
            // with labels on rows 0 and 4, progress 6 shows row 4 and progress 3 shows row 0.
            int shown = std::clamp(row, 0, int(rows.size()) - 1);
            while (shown > 0 && !rows[size_t(shown)].label)
                --shown;
            return text(rows[size_t(shown)]);
        };
    }
};

// The callers pass the time since the start of the whole run, so the seconds of a later kind
// include those of the kinds before it.
QString endLine(const QString& title, double td, double seconds) {
    return title + QStringLiteral(" @ ") + depthText(td) + QStringLiteral(" (") + data::floattext(seconds, 5, 3) +
           translatetext(QStringLiteral(" secs")) + QStringLiteral(")");
}

// The row builders stop soon after the limit instead of at TD, so an oversized list arrives here
// cut short but still longer than the limit. A step of 0.01 down to 3000 would need about 300000
// rows and is refused.
bool tooMany(const std::vector<RunRow>& rows, const TadPlanHooks& hooks) {
    if (rows.size() <= kMaxRows)
        return false;
    tell(hooks, translatetext(QStringLiteral("The surface calculation interval gives too many bit depths")));
    return true;
}

// The settings a measured row gives a hydraulics kind.
void applyMeasured(calc::HydState& s, calc::HydKind kind, const MeasuredHyd& m) {
    using K = calc::HydKind;
    // The quantity the kind itself varies is left alone, or the measured value would replace the
    // range being studied. A flow or ROP of zero counts as not measured and keeps the setting of
    // the rows above.
    if (kind != K::Rop && m.rop > 0)
        calc::hyd_setrop(s, m.rop);
    if (kind != K::Mud)
        calc::hyd_setmud(s, m.mudwt, m.r600, m.r300, m.r200, m.r100, m.r6, m.r3);
    if (kind != K::Flow && m.flow > 0)
        calc::hyd_setflow(s, m.flow);
}

// Works in passes over the ticked kinds: rows, states, closures, the parallel run, then the
// writing. The planning and analysis runs differ in their rows and in where settings come from:
// programme points or measured records.
RunResult hydrun(const calc::CalcInputs& ein, const HydRunInputs& in, const TadPlanHooks& hooks, bool analysis) {
    RunResult result;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    // A failed read of the measured data is reported but does not end the run.
    if (!in.measuredread)
        tell(hooks, in.measuredread.message());
    // In analysis the programme stays empty, and the rows take their settings from the measured
    // records.
    if (!analysis)
        result.prog = create_hprog_array(in.prog);
    const double td = in.td;
    const double s = stepOf(in.trpint);
    if (notd(td, hooks))
        return result;
    // Kept in the order of the records, so that a row's point can index in.measured directly.
    std::vector<double> measured;
    for (const MeasuredHyd& m : in.measured)
        measured.push_back(m.depth);

    const auto& kinds = hydkinds();
    // The three lists run in parallel: entry j of each belongs to the same kind, and run[j] gives
    // its index in the kind table. A skipped kind enters none of them.
    std::vector<size_t> run;
    std::vector<std::unique_ptr<Job>> jobs;
    std::vector<std::unique_ptr<calc::HydState>> states;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!in.kinds[i])
            continue;
        const HydKindInfo& k = kinds[i];
        // Without a minimum and an increment there is no flow range to step through. Just this
        // kind is dropped; the others still run.
        if (!analysis && k.kind == calc::HydKind::Flow && (in.flowmin == 0 || in.flowinc == 0)) {
            tell(hooks, translatetext(QStringLiteral(
                            "Flow minimum or increment not defined. Hyd Risk on Flow calculation cancelled")));
            continue;
        }
        auto job = std::make_unique<Job>();
        job->rows = analysis                       ? analysisrows(measured, td, s)
                    : k.kind == calc::HydKind::Mud ? hydmudrows(td, in.casing, s)
                                                   : hydplanrows(td, s, result.prog);
        // One oversized kind ends the whole run, before any state is loaded.
        if (tooMany(job->rows, hooks))
            return result;
        run.push_back(i);
        jobs.push_back(std::move(job));
    }

    // Every kind loads its own state first: a failed load ends the run before
    // anything is computed or written.
    bool notesShown = false;
    for (size_t j = 0; j < run.size(); ++j) {
        auto st = std::make_unique<calc::HydState>();
        if (Status ok = calc::hyd_load(*st, ein); !ok)
            return failed(result, hooks, ok.message());
        // The states are loaded from the same inputs, so the notes of the first one that has any
        // are shown once instead of once per kind.
        if (!notesShown && !st->notes.isEmpty()) {
            tell(hooks, st->notes.join(QStringLiteral("\n")));
            notesShown = true;
        }
        states.push_back(std::move(st));
    }
    // Reached when all loads succeeded. With no kind left to run it is still set, and the list of
    // computed codes stays empty.
    result.ok = true;

    const calc::ScenarioValues& sc = ein.scen;
    for (size_t j = 0; j < run.size(); ++j) {
        const HydKindInfo& k = kinds[run[j]];
        Job& job = *jobs[j];
        calc::HydState& st = *states[j];
        const QString title = translatetext(QString::fromLatin1(k.title));
        const QString hind = translatetext(QString::fromLatin1(k.hindcast));
        const QString fore = translatetext(QString::fromLatin1(k.forecast));
        // Captured by value, because the texts are locals of this loop pass and the label is
        // called later, during the run.
        job.labelrows([=](const RunRow& r) {
            if (!analysis)
                return title + QStringLiteral(" @ ") + depthText(r.depth);
            return (r.forecast ? fore : hind) + QStringLiteral(" ") + depthText(r.depth) + data::units().lnlab();
        });
        // The references reach into the inputs, the result and the heap objects held by jobs and
        // states, so the jobs must have finished before this function returns. The kind is copied
        // because k ends with the loop pass.
        job.compute = [&in, &result, &sc, &job, &st, analysis, td, s, kind = k.kind](std::atomic<int>& at) {
            calc::hyd_initsurf(st, int(job.rows.size()));
            calc::hyd_reset(st);
            calc::hyd_apply(st, kind);
            calc::hyd_setscenbypass(st, sc);
            // The mud programme, in every planning kind but the mud kind (whose
            // bit depths hold no programme point).
            calc::ProgCursor prog(result.prog, calc::progreach(td, s, false));
            const bool programme = !analysis && calc::hyd_takesprogramme(kind);
            // Rows must be taken in order on the one state: settings made at a row stay in force
            // for the rows below until something replaces them.
            for (size_t r = 0; r < job.rows.size(); ++r) {
                const RunRow& row = job.rows[r];
                // Published before the row is computed, so the progress line names the depth being
                // worked on.
                at = int(r);
                if (programme) {
                    // A null means there is no point to apply for this depth, and the settings
                    // already in the state are kept.
                    if (const tprogrec* p = prog.at(row.depth))
                        calc::hyd_applypoint(st, *p);
                } else if (analysis && row.point >= 0) {
                    // Forecast rows have point -1 and skip this, so they go on with the settings
                    // of the last measured row.
                    applyMeasured(st, kind, in.measured[size_t(row.point)]);
                }
                // The first failing depth ends this kind; its status is picked up after the
                // parallel run.
                if (Status e = calc::hyd_calc(st, int(r), row.profile, row.depth); !e)
                    return e;
            }
            return Status::success();
        };
    }
    // All computation ends here; the tables are written afterwards, one kind at a time.
    runside(jobs, hooks);

    // Writing follows the kind table, whichever job finished first. If the second kind failed, the
    // first is already saved and listed as computed, while later kinds are not written even if
    // they succeeded.
    for (size_t j = 0; j < run.size(); ++j) {
        const HydKindInfo& k = kinds[run[j]];
        if (!jobs[j]->status) // untranslated on its worker
            return failed(result, hooks, translatetext(jobs[j]->status.message()));
        const QString code = QString::fromLatin1(k.code);
        if (Status saved = writekind(code,
                                     [&](Dataset& prof, Dataset& surf) {
                                         calc::hyd_writeprof(*states[j], prof);
                                         // The surface writer takes the index of the last row, not
                                         // the count: 11 rows pass 10.
                                         calc::hyd_writesurf(*states[j], surf, int(jobs[j]->rows.size()) - 1);
                                     });
            !saved)
            return failed(result, hooks, saved.message());
        result.computed << code;
        say(hooks, endLine(translatetext(QString::fromLatin1(k.endTitle)), td,
                           double(start.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0));
        pump(hooks);
    }
    if (!states.empty()) {
        // The program's module keeps the last kind, for the result windows and
        // the plots that recalculate single profiles.
        calc::hyd() = std::move(*states.back());
        calc::hyd_flushtrace(calc::hyd());
    }
    return result;
}

} // namespace

// --- Bit depths -----------------------------------------------------------------------

std::vector<RunRow> hydplanrows(double td, double trpint, const ProgList& prog) {
    // Combines the regular steps with the programme's points and makes sure that exactly the last
    // row stands for TD with a profile.
    std::vector<RunRow> rows;
    const double s = stepOf(trpint);
    const long i = progsteps(rows, td, s, prog, false, kMaxRows);
    // (i - 1) * s is the depth of the last regular step. With a step of 300, a TD of 1000 leaves
    // it at 900 and a TD row is added; a TD of 900.0005 counts as the step at 900, which is moved
    // to TD instead of adding a near duplicate.
    if (rows.empty() || double(i - 1) * s < td - kSameDepth) {
        rows.push_back({td, -1, true, false, true});
    } else {
        // TD within 0.001 of the last step: that row is the TD row and keeps the
        // profile, so the kind's profile table is written at TD.
        rows.back().depth = td;
        rows.back().profile = true;
    }
    return rows;
}

std::vector<RunRow> hydmudrows(double td, double casing, double trpint) {
    std::vector<RunRow> rows = shoesteps<RunRow>(td, casing, stepOf(trpint), 0, false, kMaxRows);
    // Needs at least one row from the step builder; the last one carries the profile.
    rows.back().profile = true;
    return rows;
}

// Measured rows come first as the hindcast, then the forecast steps, then TD. The measured depths
// must be in ascending order, because the last one is taken as the deepest.
std::vector<RunRow> analysisrows(const std::vector<double>& measured, double td, double trpint) {
    std::vector<RunRow> rows;
    const double s = stepOf(trpint);
    for (size_t m = 0; m < measured.size(); ++m)
        rows.push_back({measured[m], int(m)});
    const double last = measured.empty() ? 0.0 : measured.back();
    // The first step at or below the deepest measured depth: a measured depth
    // on a step is computed again as the forecast's first row, with the
    // forecast's settings (the overpull kind's forecast rotation and mud).
    // Without measured rows the forecast starts at the surface.
    double d = std::trunc(last / s) * s;
    // With a step of 100, a last measured depth of 1250 truncates to 1200 and moves on to 1300,
    // while 1200 stays at 1200 and is computed twice.
    if (d < last)
        d += s;
    // Each depth is multiplied out from the start, so rounding errors do not add up over many
    // steps. TD itself is excluded because it follows as its own row: from 1300 to a TD of 1500
    // this gives 1300 and 1400.
    for (long k = 0; d + double(k) * s < td && rows.size() <= kMaxRows; ++k)
        rows.push_back({d + double(k) * s, -1, true, true});
    rows.push_back({td, -1, true, true, true});
    return rows;
}

std::vector<RunRow> sasrows(double td, double casing, double trpint) {
    std::vector<RunRow> rows = shoesteps<RunRow>(td, casing, stepOf(trpint), 1, true, kMaxRows);
    rows.back().profile = true;
    return rows;
}

// --- Kinds and inputs -----------------------------------------------------------------

const std::array<HydKindInfo, 5>& hydkinds() {
    using K = calc::HydKind;
    // The order is fixed: a kind's position here is also its position in the ticked flags of the
    // inputs, and it sets the order of the run and of the saved results.
    static const std::array<HydKindInfo, 5> kinds{{
        {K::Flow, "hf", "hfcalc", "Hydraulics Risk on Flow", "Hydraulics Risk on Flow",
         "Hydraulics Risk Flow Hindcast at", "Hydraulics Risk Flow Forecast at"},
        {K::Mud, "hm", "hmcalc", "Hydraulics Risk on mud", "Hydraulics Risk on mud", "Hydraulics Risk Mud Hindcast at",
         "Hydraulics Risk Mud Forecast at"},
        {K::Hole, "hs", "hscalc", "Hydraulics Risk on Hole Size", "Hydraulics Risk on Hole size",
         "Hydraulics Risk Hole Size Hindcast at", "Hydraulics Risk Hole Size Forecast at"},
        {K::Rop, "hr", "hrcalc", "Hydraulics Risk on ROP", "Hydraulics Risk for Cuttings on ROP",
         "Hydraulics Risk ROP Hindcast at", "Hydraulics Risk ROP Forecast at"},
        {K::Cuttings, "hc", "hccalc", "Hydraulics Risk on Cuttings diameter", "Hydraulics Risk for Cuttings diamter",
         "Hydraulics Risk Cuttings size Hindcast at", "Hydraulics Risk Cuttings size Forecast at"},
    }};
    return kinds;
}

const std::array<SasKindInfo, 3>& saskinds() {
    using K = calc::SasKind;
    // String velocity must stay first, because the swab/surge run checks the speed minimum and
    // increment for index 0. Each entry pairs the surge and swab variants of one subject.
    static const std::array<SasKindInfo, 3> kinds{{
        {K::SurgeSpeed, K::SwabSpeed, "svcalc", "Surge Risk on String Velocity", "Swab Risk on String Velocity",
         "Surge and Swab Risk on String Velocity"},
        {K::SurgeMud, K::SwabMud, "smcalc", "Surge Risk on Mud", "Swab Risk on Mud", "Surge and Swab Risk on Mud"},
        {K::SurgeHole, K::SwabHole, "shcalc", "Surge Risk on Hole Size", "Swab Risk on Hole Size",
         "Surge and Swab Risk on Hole Size"},
    }};
    return kinds;
}

// Case and outer blanks do not matter, so " HF " is looked up as "hf". Codes beginning with s are
// swab/surge kinds, whose run applies the programme throughout; an empty or unknown code gives
// false.
bool takesmudprogramme(const QString& kind) {
    const QString k = kind.trimmed().toLower();
    if (k.startsWith(QLatin1Char('s')))
        return true;
    for (const HydKindInfo& h : hydkinds())
        if (k == QLatin1String(h.code))
            return calc::hyd_takesprogramme(h.kind);
    return false;
}

// Gives one entry per record in table order, or none when the dataset is not active.
std::vector<MeasuredHyd> readmdhyd(const Dataset& ds) {
    std::vector<MeasuredHyd> rows;
    if (!ds.active())
        return rows;
    auto col = [&](const char* n) { return ds.fieldIndex(QLatin1String(n)); };
    const int depth = col("depth"), flow = col("flow"), rop = col("rop"), mudwt = col("mudwt");
    const int fann[6] = {col("rpm600"), col("rpm300"), col("rpm200"), col("rpm100"), col("rpm6"), col("rpm3")};
    // A column that is not in the table reads as 0, which for flow and ROP later means that the
    // setting is left unchanged.
    auto num = [&](int r, int f) { return f < 0 ? 0.0 : data::vartofloat(ds.valueAt(r, f)); };
    // Records are numbered from 1.
    for (int r = 1; r <= ds.recordCount(); ++r) {
        MeasuredHyd m;
        m.depth = num(r, depth);
        // Flow and ROP are read as whole numbers, halves to even.
        m.flow = std::nearbyint(num(r, flow));
        // With the default rounding mode 12.5 becomes 12 and 13.5 becomes 14. A value that rounds
        // to 0 is later treated as not measured.
        m.rop = std::nearbyint(num(r, rop));
        m.mudwt = num(r, mudwt);
        // Must list the readings in the same order as the column indexes above, since one index
        // serves both.
        double* f[6] = {&m.r600, &m.r300, &m.r200, &m.r100, &m.r6, &m.r3};
        for (int i = 0; i < 6; ++i)
            *f[i] = num(r, fann[i]);
        rows.push_back(m);
    }
    return rows;
}

HydRunInputs readhydruninputs(bool measured) {
    HydRunInputs in;
    const calc::ScenarioValues sc = scenariovalues();
    in.td = sc.num("depth");
    in.casing = sc.num("casing");
    in.trpint = sc.num("trpint");
    in.flowmin = sc.num("flowmin");
    in.flowinc = sc.num("flowinc");
    readkinds(sc, hydkinds(), in.kinds);
    in.prog = readproginputs();
    // The read status travels with the inputs, so the run can report it through its own hooks.
    if (measured)
        in.measuredread = readmeasured(QStringLiteral("mdhyd"), readmdhyd, in.measured);
    return in;
}

SasRunInputs readsasruninputs() {
    SasRunInputs in;
    const calc::ScenarioValues sc = scenariovalues();
    in.td = sc.num("depth");
    in.casing = sc.num("casing");
    in.trpint = sc.num("trpint");
    in.speedmin = sc.num("speedmin");
    in.speedinc = sc.num("speedinc");
    readkinds(sc, saskinds(), in.kinds);
    // The directions apply to all ticked kinds alike; they cannot be chosen per kind.
    in.surge = sc.flag("sucalc");
    in.swab = sc.flag("swcalc");
    in.prog = readproginputs();
    return in;
}

// --- Runs ----------------------------------------------------------------------------------

RunResult hydplan(const calc::CalcInputs& engineInputs, const HydRunInputs& in, const TadPlanHooks& hooks) {
    return hydrun(engineInputs, in, hooks, false);
}

// Expects inputs read with their measured rows. Without them the whole depth range is computed as
// forecast.
RunResult hydanal(const calc::CalcInputs& engineInputs, const HydRunInputs& in, const TadPlanHooks& hooks) {
    return hydrun(engineInputs, in, hooks, true);
}

// Follows the same passes as the hydraulics run, but a job here is one kind in one direction, and
// all jobs use the same bit depths.
RunResult sasplan(const calc::CalcInputs& ein, const SasRunInputs& in, const TadPlanHooks& hooks) {
    RunResult result;
    const QDateTime start = QDateTime::currentDateTimeUtc();
    if (!in.surge && !in.swab) {
        tell(hooks, translatetext(QStringLiteral("Select at least one of Surge and/or Swab calculations to be run. "
                                                 "Surge and Swab calculations cancelled")));
        return result;
    }
    const double td = in.td;
    const double s = stepOf(in.trpint);
    if (notd(td, hooks))
        return result;
    const std::vector<RunRow> rows = sasrows(td, in.casing, s);
    if (tooMany(rows, hooks))
        return result;
    result.prog = create_hprog_array(in.prog);

    // The kinds and directions that run, in order: surge before swab.
    struct Part {
        // Index into the table of swab/surge kinds.
        size_t kind;
        bool surge;
    };
    std::vector<Part> parts;
    const auto& kinds = saskinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (!in.kinds[i])
            continue;
        if (i == 0 && (in.speedmin == 0 || in.speedinc == 0)) {
            tell(hooks, translatetext(QStringLiteral("String Velocity minimum or increment not defined. Surge and "
                                                     "Swab Risk on Velocity calculation cancelled")));
            continue;
        }
        // With the first and third kinds ticked and both directions on, the parts are first surge,
        // first swab, third surge, third swab. Keeping the directions of a kind adjacent lets the
        // writing loop detect its end.
        if (in.surge)
            parts.push_back({i, true});
        if (in.swab)
            parts.push_back({i, false});
    }

    std::vector<std::unique_ptr<calc::SasState>> states;
    for (const Part& p : parts) {
        auto st = std::make_unique<calc::SasState>();
        // The direction is already needed for loading, so surge and swab cannot share a state. A
        // failed load ends the run before anything is computed.
        if (Status ok = calc::sas_load(*st, ein, p.surge); !ok)
            return failed(result, hooks, ok.message());
        states.push_back(std::move(st));
    }
    result.ok = true;

    std::vector<std::unique_ptr<Job>> jobs;
    for (size_t j = 0; j < parts.size(); ++j) {
        const SasKindInfo& k = kinds[parts[j].kind];
        const bool surge = parts[j].surge;
        auto job = std::make_unique<Job>();
        // The job's own copy serves the progress label; the computation reads the shared list,
        // which stays unchanged during the run.
        job->rows = rows;
        const QString title = translatetext(QString::fromLatin1(surge ? k.surgeTitle : k.swabTitle));
        job->labelrows([title](const RunRow& r) { return title + QStringLiteral(" @ ") + depthText(r.depth); });
        calc::SasState& st = *states[j];
        const calc::SasKind kind = surge ? k.surge : k.swab;
        job->compute = [&st, &rows, &result, td, kind, surge](std::atomic<int>& at) {
            calc::sas_initsurf(st, int(rows.size()));
            calc::sas_reset(st);
            calc::sas_apply(st, kind);
            calc::ProgCursor prog(result.prog, td);
            for (size_t r = 0; r < rows.size(); ++r) {
                at = int(r);
                // As in the hydraulics run, a point's settings last until the next one, so the
                // rows must be taken from the top down.
                if (const tprogrec* p = prog.at(rows[r].depth))
                    calc::sas_applypoint(st, *p);
                if (Status e = calc::sas_calc(st, int(r), surge, rows[r].profile, rows[r].depth); !e)
                    return e;
            }
            return Status::success();
        };
        jobs.push_back(std::move(job));
    }
    runside(jobs, hooks);

    QStringList notes;
    for (size_t j = 0; j < parts.size(); ++j) {
        if (!jobs[j]->status) // untranslated on its worker
            return failed(result, hooks, translatetext(jobs[j]->status.message()));
        const SasKindInfo& k = kinds[parts[j].kind];
        // Surge and swab of one kind are saved under separate codes, and each is listed as
        // computed.
        const QString code = calc::sasKindCode(parts[j].surge ? k.surge : k.swab);
        if (Status saved = writekind(code,
                                     [&](Dataset& prof, Dataset& surf) {
                                         calc::sas_writeprof(*states[j], prof);
                                         calc::sas_writesurf(*states[j], surf, int(rows.size()) - 1);
                                     });
            !saved)
            return failed(result, hooks, saved.message());
        result.computed << code;
        // Several states can carry the same note, so duplicates are dropped and the rest is shown
        // in one message after all parts are saved.
        for (const QString& n : states[j]->notes)
            if (!notes.contains(n))
                notes << n;
        // The end of a kind: after its last direction.
        if (j + 1 == parts.size() || parts[j + 1].kind != parts[j].kind) {
            // The size test comes first, so the part after the last one is not read. With two
            // kinds in both directions this line appears after the second and fourth parts.
            say(hooks, endLine(translatetext(QString::fromLatin1(k.endTitle)), td,
                               double(start.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0));
            pump(hooks);
        }
    }
    if (!notes.isEmpty())
        tell(hooks, notes.join(QStringLiteral("\n")));
    // The module receives the last part's state, which is a swab state whenever swab was run. It
    // must follow the writing loop, which still reads that state.
    if (!states.empty())
        calc::sas() = std::move(*states.back());
    return result;
}

} // namespace zelkor::scenario
