#pragma once

// The hydraulics runs (planning and analysis) and the swab/surge run of the
// scenario window. Each steps the bit depth from the surface to the total
// depth for every ticked risk kind, writes the kind's profile and surface
// tables into the global result datasets and saves them in the scenario
// directory.
//
// The bit depths of a kind are worked out first, as pure functions; the kinds
// are then computed side by side, one engine state each, on worker threads,
// and their tables written in the kinds' order. The program's module state
// (calc::hyd(), calc::sas()) is left holding the last kind, as a run that
// computed one kind after another would leave it.
//
// A module load that fails ends the run as a failure before anything is
// computed or written.

#include "calc/calcinputs.h"
#include "calc/hydcalcs.h"
#include "calc/sascalcs.h"
#include "scenario/progarray.h"
#include "scenario/tadplan.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zelkor::scenario {

// One bit depth of a hydraulics or swab/surge kind.
struct RunRow {
    double depth = 0;
    int point = -1;        // programme entry (planning) or measured row (analysis) applied first; -1 none
    bool label = true;     // a progress line is shown before it
    bool forecast = false; // analysis: a forecast depth rather than a measured one
    bool profile = false;  // the profile down the hole is kept at this depth
};

// Hydraulics planning, kinds HF, HS, HR, HC: the steps shallower than TD merged
// with the programme entries (the list's last entry is never applied), then TD
// with the profile. When TD lies within 0.001 of the last step, that step's
// row becomes the TD row and keeps the profile.
std::vector<RunRow> hydplanrows(double td, double trpint, const ProgList& prog);
// Hydraulics planning, kind HM: the steps shallower than the casing, the
// casing depth, the steps from there on shallower than TD, and TD.
std::vector<RunRow> hydmudrows(double td, double casing, double trpint);
// The analysis runs: every measured depth in table order, then forecast steps
// from the first step at or below the deepest (last) measured depth while
// shallower than TD, then TD with the profile. A last measured depth on a step
// (or at TD) is thus computed twice: measured, then forecast.
std::vector<RunRow> analysisrows(const std::vector<double>& measured, double td, double trpint);
// Swab/surge: the steps from the first one (the surface has no row) shallower
// than the casing, the casing depth, the further steps shallower than TD, and
// TD with the profile.
std::vector<RunRow> sasrows(double td, double casing, double trpint);

// The five hydraulics kinds in the order they run.
struct HydKindInfo {
    calc::HydKind kind;
    const char* code;      // "hf": tables code + "prof" / "surf"
    const char* calcField; // the scenario switch
    const char* title;     // planning progress title, untranslated
    const char* endTitle;  // title of the end-of-kind line
    const char* hindcast;  // analysis titles
    const char* forecast;
};
const std::array<HydKindInfo, 5>& hydkinds();

// A row of the measured hydraulics data, as the analysis run reads it.
struct MeasuredHyd {
    double depth = 0;
    double flow = 0, rop = 0; // whole numbers
    double mudwt = 0;
    double r600 = 0, r300 = 0, r200 = 0, r100 = 0, r6 = 0, r3 = 0;
};

// What the hydraulics runs read of the saved scenario record (stored units)
// besides the engine's own inputs.
struct HydRunInputs {
    double td = 0, casing = 0, trpint = 0;
    double flowmin = 0, flowinc = 0;
    std::array<bool, 5> kinds{}; // in hydkinds() order
    ProgInputs prog;
    std::vector<MeasuredHyd> measured; // the analysis run's mdhyd rows
    // The read of "mdhyd": a failure is told at the start of the run, which
    // carries on without measured rows.
    Status measuredread;
};
// From the scenario record and its tables; `measured` reads "mdhyd" from its file.
HydRunInputs readhydruninputs(bool measured);
std::vector<MeasuredHyd> readmdhyd(const data::Dataset& mdhyd);

// The planning run. False when TD is below 10, a load fails or a calculation
// stops with an error (its message shown); tables of kinds finished before a
// calculation error stay written.
RunResult hydplan(const calc::CalcInputs& engineInputs, const HydRunInputs& in, const TadPlanHooks& hooks);
// The analysis run: hindcast at every measured row, forecast to TD.
RunResult hydanal(const calc::CalcInputs& engineInputs, const HydRunInputs& in, const TadPlanHooks& hooks);

// The three swab/surge kinds.
struct SasKindInfo {
    calc::SasKind surge, swab;
    const char* calcField;
    const char* surgeTitle;
    const char* swabTitle;
    const char* endTitle;
};
const std::array<SasKindInfo, 3>& saskinds();

// Whether the planning run of a plot kind ("df", "hf", "sv" ..., any case)
// applies the mud programme: the hydraulics kinds calc::hyd_takesprogramme
// names and every swab/surge kind do; the torque-and-drag runs apply the WOB,
// overpull and reaming intervals only.
bool takesmudprogramme(const QString& kind);

struct SasRunInputs {
    double td = 0, casing = 0, trpint = 0;
    double speedmin = 0, speedinc = 0;
    std::array<bool, 3> kinds{}; // SV, SM, SH
    bool surge = false, swab = false;
    ProgInputs prog; // the mud programme: every kind takes the mud in force at each bit depth
};
SasRunInputs readsasruninputs();

// The swab/surge run: every bit depth takes the mud of the programme entry in
// force there (the list of the hydraulics run), as a recalculation at that
// depth does. False when no direction is ticked, TD is below 10, a load
// fails or a calculation stops with an error.
RunResult sasplan(const calc::CalcInputs& engineInputs, const SasRunInputs& in, const TadPlanHooks& hooks);

} // namespace zelkor::scenario
