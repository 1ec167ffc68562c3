#pragma once

// A single turn and hold in 3D: from a start station (position and direction)
// a straight run to the kick-off, one planar turn at a constant rate, and a
// straight hold onto the target. One of the kick-off length, the hold length
// or the inclination at the target is fixed; the others are solved.

#include "data/status.h"
#include "pathplan/planpath.h"

namespace zelkor::pathplan {

enum class SingleFixed { Kick, Hold, TargetInc };

struct SingleTurn {
    // Start station and target (north, east, TVD).
    double md0 = 0.0, inc0 = 0.0, azi0 = 0.0, tvd0 = 0.0, north0 = 0.0, east0 = 0.0;
    double tn = 0.0, te = 0.0, tz = 0.0;
    double dls = 3.0; // deg/100 ft
    SingleFixed fixed = SingleFixed::Kick;
    double kick = 0.0, hold = 0.0, incT = 0.0;
    QString id;               // appended to the remarks after a blank when not empty
    double lnfac = 1.0;       // display length factor of the depths a message shows
    bool idAfterBlank = true; // false: the id follows the word directly ("Target2")
    // A kick-off at the start station (no hold before it) leaves that station
    // as it was, so the key point a leg starts from is not renamed.
    bool keepStartKey = false;

    // Results.
    double theta = 0.0, inc1 = 0.0, az1 = 0.0, mdk = 0.0, mde = 0.0, mdt = 0.0;
};

// Solves the turn and, only on success, cuts `path` back to the start depth
// and writes the section (a start at the end of the path keeps that station,
// any other start gets "Start section"). On failure plan and path are
// unchanged.
Status calcsingle(SingleTurn& plan, PlanPath& path);

} // namespace zelkor::pathplan
