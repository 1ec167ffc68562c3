#pragma once

// `pathcalcs`: the one minimum-curvature survey engine. It holds one interval
// between two survey stations, computes its dogleg, dogleg severity and ratio
// factor once, and then gives the direction and position at any measured depth
// on the curve of that interval (beyond station 2 the same curve continues).
//
// Angles are in degrees (inclination from the vertical, azimuth clockwise from
// north); lengths in the caller's unit, stored feet everywhere in ZELKOR, so
// the severity is in degrees per 100 ft. Everything is double precision (W5).
//
// The program shares one engine through the free functions below, named as
// the callers know them; a caller's sequence of stations, interval and
// interpolations must not be interleaved with another's. Code that needs an
// interval of its own (a worker, a test) uses a PathCalcs object.

#include "wellbore/surveymath.h"

#include <array>

namespace zelkor::wellbore {

// A survey station as the engine takes and gives it.
struct SurveyPoint {
    double md = 0.0;
    double inc = 0.0;
    double azi = 0.0;
    double tvd = 0.0;
    double north = 0.0;
    double east = 0.0;
};

// The engine's state: two stations and the interval between them.
struct PathCalcsState {
    SurveyPoint station1;
    SurveyPoint station2;

    // Interval quantities, after the azimuth rules of mincurve/setdoglegsev.
    double sinInc1 = 0.0, cosInc1 = 1.0, sinAzi1 = 0.0, cosAzi1 = 1.0;
    double sinInc2 = 0.0, cosInc2 = 1.0, sinAzi2 = 0.0, cosAzi2 = 1.0;
    double length = 0.0;      // md2 - md1
    double dogleg = 0.0;      // degrees
    double doglegRad = 0.0;   // radians
    double severity = 0.0;    // degrees per 100 length units
    double ratioFactor = 1.0; // tan(beta/2) / (beta/2)

    // Kept for the path-planning window; the engine does not read them.
    std::array<double, 16> planPars{};
    std::array<bool, 18> planFlags{};

    // How interpstation lays the curve of the interval.
    enum class Curve {
        Straight, // severity 0: a straight line between the two given positions
        Arc,      // a circular arc from station 1 turning towards station 2
        Blend,    // setdoglegsev: station 1's direction blended into station 2's over the given dogleg
    };
    Curve curve = Curve::Straight;
    double curveRad = 0.0; // the turn the curve makes over the interval, radians, >= 0
    survey::Vec3 tangent1{0.0, 0.0, 1.0};
    survey::Vec3 tangent2{0.0, 0.0, 1.0};
    survey::Vec3 normal{1.0, 0.0, 0.0}; // unit, at right angles to tangent1, in the plane of the turn
};

class PathCalcs {
public:
    // Station values stay until the next setstation1, setstation2 or nextstation.
    void setstation1(double md, double inc, double azi, double tvd, double north, double east);
    void setstation2(double md, double inc, double azi, double tvd, double north, double east);
    void setstation1(const SurveyPoint& p) { setstation1(p.md, p.inc, p.azi, p.tvd, p.north, p.east); }
    void setstation2(const SurveyPoint& p) { setstation2(p.md, p.inc, p.azi, p.tvd, p.north, p.east); }
    // Station 1 := station 2 as the engine holds it (azimuths as the rules left them).
    void nextstation();

    // Computes the interval from the two stations' directions and returns the
    // dogleg severity (0 when both stations have the same depth; negative when
    // station 2 lies above station 1).
    double mincurve();
    // The planning form: the interval's dogleg is dls x length / 100, and the
    // curve leads from station 1's direction into station 2's over it.
    void setdoglegsev(double dls);

    // Direction and position at md on the curve of the last mincurve or
    // setdoglegsev; station 1 when both stations have the same depth. The
    // azimuth is always within 0 <= azi < 360.
    SurveyPoint interpstation(double md) const;
    void interpstation(double md, double& inc, double& azi, double& tvd, double& north, double& east) const;

    void setplanpars(const std::array<double, 16>& pars) { s_.planPars = pars; }
    void setplanflags(const std::array<bool, 18>& flags) { s_.planFlags = flags; }

    const PathCalcsState& state() const { return s_; }
    double dogleg() const { return s_.dogleg; }
    double doglegSeverity() const { return s_.severity; }
    double ratioFactor() const { return s_.ratioFactor; }

private:
    void applyAzimuthRules();
    void takeTrigonometry();

    PathCalcsState s_;
};

// The program's shared engine and its procedures.
PathCalcs& pathcalcs();

void setstation1(double md, double inc, double azi, double tvd, double north, double east);
void setstation2(double md, double inc, double azi, double tvd, double north, double east);
void nextstation();
double mincurve();
void setdoglegsev(double dls);
void interpstation(double md, double& inc, double& azi, double& tvd, double& north, double& east);
void setplanpars(const std::array<double, 16>& pars);
void setplanflags(const std::array<bool, 18>& flags);

} // namespace zelkor::wellbore
