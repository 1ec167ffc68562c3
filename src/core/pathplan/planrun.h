#pragma once

// What the planning window needs below its controls: the reference in which
// positions are typed and shown, the planned path read from and written to
// its table, the run that plans into a copy and replaces `planpath` only when
// the solver and the save succeed, and the start values read off the path at
// a measured or vertical depth.

#include "data/status.h"
#include "pathplan/planpath.h"

#include <functional>
#include <optional>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::pathplan {

// The reference of typed and shown positions. Stored values are feet below
// the KB, north and east relative to the surface location. Depths typed or
// shown "relative to sea level" are the stored depth minus the KB height
// above sea level (tvdref); with absolute coordinates north and east include
// the surface offsets. Every conversion happens once, here, in both
// directions; lengths (holds, offsets, intervals) take the unit factor only.
struct PlanRefs {
    double lnfac = 1.0;
    bool relcoords = true;
    double northref = 0.0, eastref = 0.0; // stored units
    double tvdref = 0.0;                  // stored units; 0 for depths below the KB

    double storedDepth(double shown) const { return shown / lnfac + tvdref; }
    double shownDepth(double stored) const { return (stored - tvdref) * lnfac; }
    double storedNorth(double shown) const { return shown / lnfac - (relcoords ? 0.0 : northref); }
    double shownNorth(double stored) const { return (stored + (relcoords ? 0.0 : northref)) * lnfac; }
    double storedEast(double shown) const { return shown / lnfac - (relcoords ? 0.0 : eastref); }
    double shownEast(double stored) const { return (stored + (relcoords ? 0.0 : eastref)) * lnfac; }
    double storedLength(double shown) const { return shown / lnfac; }
};

// The station spacing of a run from the typed interval (display units): 300 ft
// when the display unit is the foot and nothing sensible was typed, else 100
// display units.
double planinterval(double typed, double lnfac);

// The stations of a dataset defined as "path", in depth order.
std::vector<PlanStation> readplanpath(const data::Dataset& ds);
// Empties ds and writes the stations; `calc` is false on every one (a
// planned station is never a calculated one).
void writeplanpath(const std::vector<PlanStation>& stations, data::Dataset& ds);

// A solver writes into the path it is given; it fails with a message, or with
// an empty message when the user abandoned it.
using PlanSolver = std::function<Status(PlanPath&)>;

struct PlanRun {
    double planint = 100.0;
    double vsazi = 0.0;
    // The solver starts from the planned path as it stands (sections added
    // below or from a station of it); otherwise from an empty path.
    bool keepExisting = false;
    // Positions and derived columns recomputed by minimum curvature after
    // the solver (every kind but the vertical well).
    bool recompute = true;
    // Added to an empty path before the solver (the manual page's "Surface").
    std::optional<PlanStation> surface;
};

// Runs the solver on a copy of planpath's stations, recomputes, checks that
// the path lands on the solver's aims (`checklanding`), writes the file
// "planpath" in the scenario directory and only then replaces the dataset's
// rows. Any failure leaves planpath and its file as they were.
Status runplan(data::Dataset& planpath, const PlanRun& run, const PlanSolver& solver);

// The station at measured depth (byTvd false) or TVD x along the path, stored
// units: a station within 0.01 is taken as it is, otherwise the values are
// interpolated linearly between the two stations around x on the quantity
// searched on, azimuths as angles. The first crossing in depth order wins. A
// value outside the path is refused: the start of a section is never
// extrapolated.
std::optional<PlanStation> stationat(const std::vector<PlanStation>& path, double x, bool byTvd);

} // namespace zelkor::pathplan
