#pragma once

// A path from the surface through a chain of targets. Each leg is one single
// turn and hold from the end of the leg before (the surface for the first): a
// hold of the row's length along the current direction, a turn at the row's
// rate, and a hold onto the target. A leg that cannot be solved at its rate is
// tried again at rates raised in steps up to a limit before the plan fails.
//
// Lengths in feet, rates in degrees per 100 ft; north, east and TVD relative
// to the surface location.

#include "data/status.h"
#include "pathplan/planpath.h"

#include <optional>
#include <vector>

namespace zelkor::pathplan {

struct TargetRow {
    double north = 0.0, east = 0.0, tvd = 0.0;
    // Turn rate and hold before kick-off. Empty means "as the row before": the
    // rate that row started with (not one raised by its retries); 0 in the
    // first row.
    std::optional<double> rate, kick;
};

struct MultiTarget {
    // The targets in order, from the first to the last one to plan.
    std::vector<TargetRow> rows;
    // Retries of a leg that fails: the rate goes up by rateStep while it is
    // below rateMax (so the last rate tried may pass the limit by less than a
    // step). A step of 0 or less means no retries.
    double rateStep = 0.5, rateMax = 10.0;
};

// What became of one row.
struct LegOutcome {
    bool tried = false;                     // the chain got as far as this row
    bool solved = false;                    // false on a tried row: shown as "Error"
    double rate = 0.0;                      // the rate that solved the leg, or the last one tried
    double inc = 0.0, azi = 0.0, mdt = 0.0; // direction and MD at the target
};

// Plans every leg and, only when all are solved, replaces `path` with
// "Surface" and the legs' stations (remarks end in the row number: "Target2").
// `legs` gets one outcome per row in every case; on failure the path is
// unchanged.
Status calcmt(const MultiTarget& plan, PlanPath& path, std::vector<LegOutcome>& legs);

} // namespace zelkor::pathplan
