#pragma once

// The two simplest sections of a path built section by section: a straight
// tangent that keeps the start direction, and a curve of constant toolface at
// a given dogleg severity. Each starts at a start station and ends where its
// limit puts it; the next section starts where this one ended.
//
// Lengths in feet, angles in degrees, rates in degrees per 100 ft; north,
// east and TVD relative to the surface location. Target depths (MD or TVD)
// are stored depths: the caller has already taken off any depth reference.

#include "data/status.h"
#include "pathplan/planpath.h"

namespace zelkor::pathplan {

// What ends a section. The two direction limits serve the curve only.
enum class SectionLimit { LengthMd, TargetMd, LengthTvd, TargetTvd, TargetInc, TargetAzi };

struct Tangent {
    // Start station.
    double md0 = 0.0, inc0 = 0.0, azi0 = 0.0, tvd0 = 0.0, north0 = 0.0, east0 = 0.0;
    SectionLimit limit = SectionLimit::LengthMd;
    double x = 500.0;                           // a length, or a target MD or TVD
    QString desc = QStringLiteral("Tangent 3"); // remark of the end station

    // Results: the end station.
    double md1 = 0.0, tvd1 = 0.0, north1 = 0.0, east1 = 0.0;
};

// Writes the straight section: the path is cut back to the start (a start at
// the end of the path keeps that station, any other start gets "Start
// extension"), then the end station and "Extension" stations at the interval.
// A section that would end above its start, or a TVD limit at inclination 90,
// is refused; on failure plan and path are unchanged.
Status calc3dt(Tangent& plan, PlanPath& path);

// The march step of the curve: 100/3 ft when the display length unit is about
// a foot or larger (lnfac, display units per foot, above 0.9), else ten
// display units.
double marchstep(double lnfac);

struct ToolfaceCurve {
    // Start station.
    double md0 = 0.0, inc0 = 0.0, azi0 = 0.0, tvd0 = 0.0, north0 = 0.0, east0 = 0.0;
    // Toolface: 0 builds only, positive turns right, beyond +-90 drops.
    double tf = 60.0;
    double dls = 3.0;
    SectionLimit limit = SectionLimit::LengthMd;
    // A length or target depth, or the target inclination or azimuth. Azimuths
    // are not wrapped: a left turn from 10 to 350 is typed as -10.
    double x = 0.0;
    double step = 100.0 / 3.0; // search step for a TVD or azimuth limit, see marchstep
    QString id = QStringLiteral("2");

    // Results: the end station (azimuth in [0, 360)).
    double md1 = 0.0, inc1 = 0.0, azi1 = 0.0, tvd1 = 0.0, north1 = 0.0, east1 = 0.0;
};

// Writes the curve: from a vertical start a build in the vertical plane of
// azimuth tf; otherwise the curve of constant toolface, followed to its limit
// (in steps of `step`, then closed in on). Stations "Start turn", "Turn" at
// every multiple of the interval, on the curve itself, and "End turn" / "End
// Turn", each followed by a blank and the id; recomputed by minimum curvature
// they give the end position this reports. A curve that would pass through
// vertical, or not reach its limit within a full circle, is refused. Every
// check comes before the path is touched; on failure plan and path are
// unchanged.
Status calc3dtf(ToolfaceCurve& plan, PlanPath& path);

} // namespace zelkor::pathplan
