#pragma once

// The torque-and-drag planning run: for each ticked risk kind the five
// sensitivity cases are set up in the torque-and-drag engine, the loads are
// computed for a series of bit depths from the surface to the total depth
// (regular steps merged with the programme points), the profile along the
// string is kept at TD, and the kind's two result tables are written and
// saved; then the apparent-WOB tables at one bit depth.
//
// The run talks to the engine only through TadEngine, so the window runs it
// on the program's engine and tests run it on a recording one.

#include "calc/calcinputs.h"
#include "data/dataset.h"
#include "data/status.h"
#include "scenario/progarray.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zelkor::scenario {

// The torque-and-drag engine as the planning run calls it, in the run's
// order: initsurf, load, then per kind setseries, the series and setters,
// calc per bit depth, writeprof and writesurf.
class TadEngine {
public:
    virtual ~TadEngine() = default;
    // Empties the surface-row store and makes room for rows 0 .. rows - 1.
    virtual void initsurf(int rows) = 0;
    // Checks and loads the inputs; a failure carries the message to show.
    virtual Status load() = 0;
    virtual void setseries() = 0;
    virtual void ffseries(bool on) = 0;
    virtual void wobseries(bool on) = 0;
    virtual void opullseries(bool on) = 0;
    virtual void rpmropseries(bool rotating, bool rpmSeries, bool ropSeries) = 0;
    virtual void setrpmrop(double rpm, double rop) = 0;
    virtual void setwob(double wob) = 0;
    virtual void setopull(double opull) = 0;
    virtual void setwobs(const std::array<double, 5>& wobs) = 0;
    virtual void setopulls(const std::array<double, 5>& opulls) = 0;
    // The mud weight inside the string and in the annulus (the analysis run's
    // measured mud).
    virtual void setfillmw(double) {}
    virtual void setannmw(double) {}
    // The five cases with the bit at depth; stores surface row `row`.
    virtual Status calc(int row, double depth) = 0;
    virtual void writeprof(data::Dataset& out) = 0;
    virtual void writesurf(data::Dataset& out, int last) = 0;
    // Apparent WOB at one bit depth: the table emptied and its first row
    // (actual WOB 0) appended; then one row per actual WOB.
    virtual Status wobstart(bool reaming, double depth, data::Dataset& out) = 0;
    virtual Status wobrow(double wob, data::Dataset& out) = 0;
    // Holds the trace files: no call writes them until the engine lets go,
    // which writes those of its last calculation (a run writes them once).
    virtual void holdtrace(bool) {}
    // A second engine on the same inputs with a state of its own, for a kind
    // computed beside the others on a worker thread; nullptr when the engine
    // cannot be forked (the kinds then run one after another). Only the calls
    // from setseries to calc are made on the worker thread.
    virtual std::unique_ptr<TadEngine> fork() { return nullptr; }
};

// The eight risk kinds in the order they run.
enum class TadKind { DF, DW, DO, RF, RW, RO, RR, RS };
struct TadKindInfo {
    TadKind kind;
    const char* code;      // "df": result tables code + "prof" / "surf"
    const char* calcField; // the scenario switch
    const char* title;     // progress title, untranslated
    bool reaming;
};
const std::array<TadKindInfo, 8>& tadkinds();

// One bit depth of a kind: the depth and the programme point applied there
// (-1: none, the settings stay as they are).
struct PlanRow {
    double depth = 0;
    int point = -1;
    bool progress = true; // a progress line is shown before it
};
// The bit depths of a tripping kind: the steps of trpint from 0 to TD merged
// with the programme points (the list's last entry is never applied), and TD
// when it is not a step.
std::vector<PlanRow> dragrows(double td, double trpint, const ProgList& prog);
// The bit depths of a reaming kind: the steps shallower than the casing, the
// casing depth, the steps from there on shallower than TD, and TD.
std::vector<PlanRow> reamrows(double td, double casing, double trpint);
// The actual WOB values after the first row (0): wobinc, 2 wobinc, ... below
// wobmax, then wobmax. Empty when either is not above 0.
std::vector<double> wobsteps(double wobmax, double wobinc);

// What the run reads of the saved scenario record (stored units).
struct TadPlanInputs {
    double td = 0, casing = 0, trpint = 0;
    double ffmin = 0, ffinc = 0;
    std::vector<calc::FrictionRow> ffprof; // for the cross plots' case names
    double wobmax = 0, wobinc = 0, wobdepth = 0;
    QString wobdepthtext;        // the WOB depth as shown (display units), for the cross plots' subtitle
    bool keepplots = false;      // plot creation option "Keep existing": kept cross plots stay
    std::array<bool, 8> kinds{}; // in tadkinds() order
    bool dacalc = false, racalc = false;
    ProgInputs prog;
};
TadPlanInputs readtadplaninputs();

// How the run reaches the window.
struct TadPlanHooks {
    std::function<void(const QString&)> progress; // the progress line
    std::function<void()> pump;                   // let pending window messages run
    std::function<void(const QString&)> message;  // a message box (text translated)
    // The display text of the WOB depth and the length factor for the
    // progress lines come from the units in force.
};

// One apparent-WOB table at a bit depth: emptied, a row at actual WOB 0, then
// a row per value of wobsteps(wobmax, wobinc), each announced on the progress
// line as title + " @ " + the WOB in display units. The table is not saved.
// A step too small for the maximum is refused before anything changes.
Status wobtable(TadEngine& engine, bool reaming, double depth, double wobmax, double wobinc, const QString& title,
                const TadPlanHooks& hooks, data::Dataset& out);

// What a run of the scenario window did.
struct RunResult {
    bool ok = false;
    QStringList computed; // codes of the kinds written: "df", "hf", "uv" ... and apparent-WOB tables "dfwob" ...
    ProgList prog;
};
struct TadPlanResult : RunResult {
    QStringList plots; // the apparent-WOB cross plots written: "DFAWOB", "RFAWOB"
};

// The planning run on the current scenario: its result tables are written into
// the global result datasets and saved in the scenario directory as each kind
// ends. False when TD is below 10 or the engine's load fails (nothing written).
// Each apparent-WOB table is followed by its standard cross plot (wobplot.h);
// the reaming table is computed even when the tripping plot is kept. Messages
// of kinds computed on worker threads are translated here, on the calling
// thread.
TadPlanResult tadplan(TadEngine& engine, const TadPlanInputs& in, const TadPlanHooks& hooks);

// A row of the measured torque-and-drag data, as the analysis run reads it.
struct MeasuredTad {
    double depth = 0;
    bool reaming = false;
    double rpm = 0, rop = 0;
    double wob = 0, overpull = 0; // -999: not measured
    double mudwt = 0;             // 0 or less: not measured
};
std::vector<MeasuredTad> readmdtad(const data::Dataset& mdtad);

// What the analysis run reads of the saved scenario record (stored units).
struct TadAnalInputs {
    double td = 0, trpint = 0;
    double ffmin = 0, ffinc = 0;
    double mudwt = 0;
    bool hcream = false;
    double fcrpm = 0, fcrop = 0;
    std::array<bool, 8> kinds{}; // in tadkinds() order; RO has no analysis run
    std::vector<MeasuredTad> measured;
    // The read of the measured file: a failure is told at the start of the
    // run, which carries on without measured rows.
    Status measuredread;
};
// From the scenario record; the measured data from the "mdtad" file.
TadAnalInputs readtadanalinputs();

// The analysis (hindcast) run: one surface row per measured row with the
// measured operating values, then forecast steps to TD. False when TD is below
// 10, the load fails or a calculation fails (nothing written after it).
TadPlanResult tadanal(TadEngine& engine, const TadAnalInputs& in, const TadPlanHooks& hooks);

} // namespace zelkor::scenario
