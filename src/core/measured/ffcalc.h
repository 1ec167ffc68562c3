#pragma once

// Apparent friction factors calculated back from measured torque and drag.
// For each measured row in a depth range, and separately for pick-up,
// slack-off and rotation, the torque-and-drag engine's five cases serve as a
// moving, shrinking window of trial factors until the surface load they give
// brackets the measured one (the hook load less the block weight, the
// off-bottom torque less the bit torque) within the accuracy.
//
// The engine shape: readffinputs() takes a snapshot on the UI thread; ffcalc
// runs on plain values (it may run on a worker thread) and reports progress
// and takes a stop; ffwrite puts the factors into the `mdtad` rows the caller
// saves. Nothing is written when the run fails or is stopped.

#include "calc/tadcalcs.h"
#include "data/status.h"

#include <array>
#include <functional>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::measured {

enum class FfKind { Pickup = 0, Slackoff = 1, Torque = 2 };

// The five surface values of a window of trial factors f0, f0 + d, ... f0 + 4d.
struct FfLoads {
    calc::Cases pickup{}, slackoff{}, torque{};
    const calc::Cases& of(FfKind k) const {
        return k == FfKind::Pickup ? pickup : k == FfKind::Slackoff ? slackoff : torque;
    }
};
using FfEvaluate = std::function<Status(double f0, double d, FfLoads& loads)>;

// The search of one kind for the measured value m (already less the block
// weight or bit torque), from the loads of the first window (ffmin, ffinc).
// result is the factor found, or -999 when the window leaves the range above
// 2.0 or narrows to the accuracy with the lowest factor still too high. The
// number of windows evaluated is bounded.
Status ffsearch(FfKind kind, double m, double ffmin, double ffinc, double accuracy, const FfLoads& start,
                const FfEvaluate& evaluate, double& result);

// A row of `mdtad` in stored units (-999: not measured).
struct FfRow {
    int phys = -1; // the row in the table
    double depth = 0;
    double puhl = -999, sohl = -999, obt = -999;
    double wob = -999, rpm = 0, rop = 0, mudwt = -999;
    bool reaming = false;
};

struct FfSettings {
    std::array<bool, 3> kinds{true, true, true}; // pick-up, slack-off, torque
    double accuracy = 0.01;
    bool fixedWob = false;
    double wob = 0; // stored units, with fixedWob
    bool measuredMud = true;
    unsigned threads = 0; // workers for the rows; 0: one per core
};

struct FfInputs {
    calc::TadInputs tad;
    double pubw = 0, sobw = 0, bittrq = 0;
    double ffmin = 0, ffinc = 0;
    FfSettings set;
    std::vector<FfRow> rows;
};

// The rows of `mdtad` whose depth, in display units, lies strictly between
// start - 0.01 and end + 0.01 (both rounded to 2 decimals), and a snapshot of
// the scenario's tables for the engine.
FfInputs readffinputs(const FfSettings& set, double startDisplay, double endDisplay);

// The first problem of the settings (untranslated): end below start, no kind,
// accuracy or increment not above 0.
Status checkffsettings(const FfSettings& set, double startDisplay, double endDisplay);

struct FfResult {
    std::vector<std::array<double, 3>> ff; // per row of the inputs: pick-up, slack-off, torque (-999: none)
    int skippedRows = 0;                   // rows left out for a missing (-999) depth, WOB, mud weight or reaming RPM
    int missingReadings = 0;               // selected readings that were missing (-999) or not above the block weight
    int unmatched = 0;                     // searches that found no factor
};

// Told before each row; false stops the run.
using FfProgress = std::function<bool(int row, int rows, double depth)>;

// Loads the engine from the inputs and searches every row, rows spread over
// worker threads each with its own engine state (the same factors as one
// thread). progress is told on the calling thread. A failed load or
// calculation, or a stop, fails with nothing in result usable.
Status ffcalc(calc::TadState& s, const FfInputs& in, FfResult& result, const FfProgress& progress = {});

// Writes the selected kinds' factors into the rows of mdtad (stored units);
// the other kinds' fields stay as they are.
void ffwrite(const FfInputs& in, const FfResult& result, data::Dataset& mdtad);

// The message after a run: rows skipped and searches without a result (translated; empty when none).
QString ffsummary(const FfResult& result);

} // namespace zelkor::measured
