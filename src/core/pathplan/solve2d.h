#pragma once

// The 2D planners: build and hold, double build, and S shape (build, hold,
// drop, hold) in the vertical plane through the surface location. One
// quantity is marked as unknown and solved in closed form or by a bounded
// iteration; the rest of the profile follows, is checked, and is written as
// key points and intermediate stations.
//
// Lengths in feet, angles in degrees, rates in degrees per 100 ft. North and
// east are relative to the surface location.

#include "data/status.h"
#include "pathplan/planpath.h"

namespace zelkor::pathplan {

// Radius of a curve of 1 degree per 100 ft, as the planners define it.
inline constexpr double kRadiusConstant = 5729.578;

// Closed-form relations (R = 5729.578 / B for the rate argument B).
double vert2d(double d, double b, double inc);
double inc2dv(double v, double d, double b);
double inc2dl(double l, double d, double b);
double length2d(double d, double b, double inc);
double build2dv(double v, double d, double inc);
double build2dl(double l, double d, double inc);
// Hold angle of a double build / an S shape by a bounded bracketing search;
// -1 when no root is found in 100 rounds. finalInc opens the bracket (45 when 0).
double inc2dbb(double v, double d, double r1, double r2, double finalInc);
double inc2dbd(double v, double d, double r1, double r2, double finalInc);

enum class Profile2d { BuildHold, DoubleBuild, SShape };
enum class Unknown2d { Kickoff, Build1, Hold, Length, Build2, Final, Target };

struct Plan2d {
    Profile2d profile = Profile2d::BuildHold;
    Unknown2d unknown = Unknown2d::Hold;

    // Target: by coordinates (tn, te) or by distance th along azimuth az.
    bool byCoordinates = true;
    double tn = 0.0, te = 0.0, th = 0.0, az = 0.0, tz = 0.0;
    // With the target unknown: its TVD follows from the typed first hold lt.
    bool targetByTangent = false;

    // TD: off below the target (MD, or TVD when offIsTvd), or at TVD dz.
    bool tdByLength = true;
    bool offIsTvd = false;
    double off = 0.0, dz = 0.0;

    double kop = 0.0, br1 = 0.0, inc1 = 0.0, lt = 0.0;
    double l = 0.0, br2 = 0.0, inc2 = 0.0; // double build and S shape

    // Results, written by a successful solve.
    double dn = 0.0, de = 0.0;
    double eobMd = 0.0, eobTvd = 0.0, eobH = 0.0;
    double kop2Md = 0.0, kop2Tvd = 0.0, kop2H = 0.0;
    double eoc2Md = 0.0, eoc2Tvd = 0.0, eoc2H = 0.0;
    double tmd = 0.0, dmd = 0.0;
    double vsazi = 0.0; // vertical-section azimuth to use: the plane's
};

// The angle rules of the 2D page: a double build's hold angle below its final
// angle, an S shape's above, unless one of the two is the unknown.
Status check2d(const Plan2d& plan);

// A vertical well straight down to TVD dz: "Surface", "TD" and "Vert point"
// stations at the interval. A depth of 0 or less, or not a number, is refused.
Status planVertical(double dz, PlanPath& path);

// Solves plan's unknown and writes the path into `path` (emptied first). On
// failure neither plan nor path is changed and the status says why.
Status solve2d(Plan2d& plan, PlanPath& path);

} // namespace zelkor::pathplan
