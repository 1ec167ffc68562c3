#pragma once

// Two turns onto a final direction: from a start station a hold along the
// start direction, a first turn at one rate, a tangent, a second turn at
// another rate into the final direction, and a final hold of a required
// length that ends at the target. The aim point of the first turn lies a
// set-back distance behind the target on the final line; the distance is
// corrected until the final hold has the required length.
//
// `calc3da` plans a whole well this way (vertical to a kick-off, build in the
// vertical plane, tangent, build/turn, final tangent, extension to TD);
// `calc3dd` adds such a section below the last planned station.
//
// Lengths in feet, angles in degrees, rates in degrees per 100 ft; north,
// east and TVD relative to the surface location.

#include "data/status.h"
#include "pathplan/planpath.h"

#include <functional>

namespace zelkor::pathplan {

// The answer to "go on?" after 20 corrections that missed the final hold:
// Yes runs another 20, No keeps the last pass, Cancel fails quietly.
enum class IterAnswer { Yes, No, Cancel };
// Asked with the current error of the final hold. Without one the solver fails
// with a message once 20 corrections have missed.
using IterQuestion = std::function<IterAnswer(double error)>;

struct Auto3d {
    // Target and TD, by coordinates or by the final direction and a length
    // below the target (a TVD length when offTvd).
    double tn = 0.0, te = 0.0, tz = 0.0;
    bool tdByDirection = false;
    double dn = 0.0, de = 0.0, dz = 0.0;
    double inc2 = 0.0, az2 = 0.0, off = 0.0;
    bool offTvd = false;
    double kop = 500.0, br1 = 3.0, lh = 0.0, br2 = 3.0;

    // Results (the TD fields above are completed as well).
    double inc1 = 0.0, az1 = 0.0;
    double mdeob = 0.0, mdkop2 = 0.0, mdeoc2 = 0.0, mdt = 0.0, mdtd = 0.0;
    double finalHold = 0.0, error = 0.0;
};

// Solves and, only on success, replaces the whole path. On failure plan and
// path are unchanged; a cancelled iteration gives an error with no message.
Status calc3da(Auto3d& plan, PlanPath& path, const IterQuestion& ask = {});

struct DoubleTurn {
    // Start station.
    double md0 = 0.0, inc0 = 0.0, azi0 = 0.0, tvd0 = 0.0, north0 = 0.0, east0 = 0.0;
    // First target; the final direction points to the second target when
    // bySecondTarget, else it is incf / azf as given.
    double n1 = 0.0, e1 = 0.0, z1 = 0.0;
    bool bySecondTarget = true;
    double n2 = 0.0, e2 = 0.0, z2 = 0.0;
    double incf = 0.0, azf = 0.0;
    double hold1 = 0.0, hold2 = 0.0, dls1 = 3.0, dls2 = 3.0;
    QString id; // appended to the remarks after a blank

    // Results.
    double inca = 0.0, aza = 0.0, theta1 = 0.0, theta2 = 0.0;
    double mdk1 = 0.0, mde1 = 0.0, mdk2 = 0.0, mde2 = 0.0, mdt = 0.0, mdtd = 0.0;
    double finalHold = 0.0, error = 0.0;
};

// Solves and, only on success, cuts `path` back to the start depth and writes
// the section. On failure plan and path are unchanged.
Status calc3dd(DoubleTurn& plan, PlanPath& path, const IterQuestion& ask = {});

} // namespace zelkor::pathplan
