#pragma once

// The survey calculations: every derived column of a well path (dogleg
// severity, cumulative dogleg, TVD, north, east, reach, its direction,
// vertical section, horizontal projection and toolface) recomputed from the
// measured depth, inclination and azimuth of its stations, by minimum
// curvature.
//
// This walk is its own minimum-curvature step, not the survey engine
// (pathcalcs), and differs from it on purpose: azimuths are used as read (no
// wrap, no azimuth taken over by a vertical station; only sines and cosines of
// them enter the dogleg), the severity is capped at 99.99, and a station whose
// depth does not increase gets severity 0 and the previous station's position
// instead of a negative severity. Positions are the same exact minimum-
// curvature positions the engine gives.

#include "data/status.h"

#include <functional>
#include <vector>

namespace zelkor::wellbore {

// One station of a well path: the survey reading and the computed columns.
// Depths and co-ordinates in feet, angles in degrees, severity in degrees per
// 100 ft.
struct SurveyStation {
    double depth = 0.0;
    double inc = 0.0;
    double azi = 0.0;

    double dogleg = 0.0;    // severity of the interval ending here, capped at 99.99
    double cumdogleg = 0.0; // dogleg angles summed from the tie-in, degrees
    double tvd = 0.0;
    double north = 0.0;
    double east = 0.0;
    double reach = 0.0;     // horizontal distance from the well's origin
    double unwrapped = 0.0; // horizontal path length from the tie-in
    double actdir = 0.0;    // direction of the reach, -180 to 180
    double vsect = 0.0;     // reach projected on the vertical-section azimuth
    double toolface = 0.0;  // 0 to 360 from the high side, at the start of the interval
};

struct SurveyCalcOptions {
    // The scenario's vertical-section azimuth (`plandir`), degrees.
    double vsectAzimuth = 0.0;
    // The planner's rule: a station less than this below the one before it
    // repeats that station whole (position, severity, toolface and the
    // running columns), and the walk goes on from its depth and direction.
    // 0 keeps the rule above for stations whose depth does not increase.
    double repeatBelow = 0.0;
    // Told the depth of each station once it is computed (the dialog's progress line).
    std::function<void(double depth)> progress;
};

// Depth below which the first station is the surface and is zeroed; from this
// depth down it is a tie-in station whose position is kept.
inline constexpr double kTieInDepth = 0.1;
// The largest severity stored; the cumulative dogleg keeps the whole angle.
inline constexpr double kSeverityCap = 99.99;

// Recomputes the derived columns of the stations in their order. A station
// with a depth, inclination or azimuth that is not a number, or a tie-in
// station with a position that is not a number, is refused with a message
// and nothing is changed.
Status calculateSurvey(std::vector<SurveyStation>& stations, const SurveyCalcOptions& options);

} // namespace zelkor::wellbore
