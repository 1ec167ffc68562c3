#pragma once

// Checks every engine makes on its inputs before it sizes a list or walks a
// depth: each number of the snapshot is finite and within a range a real well
// can have, so that a damaged or mistyped value is refused with the table, the
// row and the field it stands in, instead of running into a huge allocation,
// an endless step loop or results that are not numbers.

#include "calc/calcinputs.h"
#include "calc/rheology.h"
#include "data/status.h"

#include <vector>

namespace zelkor::calc {

// Depths and lengths beyond this (ft) are no well's: about 30 km.
inline constexpr double kMaxWellDepth = 100000.0;
// Any other number of the engines' inputs (yields and moduli in psi included).
inline constexpr double kMaxInputValue = 1.0e9;

// Every number of every table and every number of the scenario record of the
// snapshot: finite, and within the range its quantity has in a well (sizes
// and densities above 0, flows, speeds and friction factors not negative,
// depths and lengths within kMaxWellDepth, an upper bound on each quantity;
// scenario fields no run reads need only be finite), every bore of the
// string below its outside diameter; the rows of every programme switched on
// (mud, WOB and overpull intervals) as well, since the runs apply them in
// place of the scenario's values. The first problem's message names the
// table, its row (1 is the first) and the field.
Status checkinputs(const CalcInputs& in);

// The tables every engine needs rows of: hole, string and path, in that order
// ("No hole data defined" ...). Each engine's messages go through its own
// translation, tr.
Status checktables(const CalcInputs& in, QString (*tr)(const char*));

// A fluid profile a run follows: its table name and rows, the readings of
// each row either factors of the scenario's mud (factors) or values.
struct FluidProfile {
    const char* table;
    const std::vector<FluidRow>* rows;
    bool factors;
};

// The checks of the hydraulics and swab/surge loads, in their order: hole,
// string and path rows present ("No hole data defined" ...), checkinputs, a
// mud weight, the 600 and 300 rpm readings, the 6 and 3 rpm readings when
// the model is Herschel-Bulkley (herschel) and no yield stress is given, a
// bore in every string row above the bit (the flow goes down it), and
// a rheology the model can fit (rheologyProblem) for mud, for the fluid of
// every row of the profiles the run follows and for the mud of every row of
// the mud programme when it is on, those named by table and row.
Status checkmudinputs(const CalcInputs& in, bool herschel, const Fluid& mud, RheoModel model,
                      const std::vector<FluidProfile>& profiles = {});

// A bit depth a calculation is asked for: from 0 to kMaxWellDepth.
Status checkbitdepth(double bitDepth);

// The smallest multiple of `first` (0 or less reads 10) that keeps
// trunc(depth / step) + fixedPoints within maxPoints: the step the engines'
// node walks take so that a profile stays within its capacity. Computed, not
// searched, so no depth or step makes it loop; when fixedPoints alone exceed
// maxPoints the whole depth is one step.
double growstep(double first, double depth, double fixedPoints, double maxPoints);

} // namespace zelkor::calc
