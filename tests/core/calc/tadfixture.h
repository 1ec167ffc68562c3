#pragma once

// Torque-and-drag inputs built in code: a scenario, a hole, friction factors, a
// string and a path, with helpers for the wells the tests need.

#include "calc/tadcalcs.h"

#include <cmath>

namespace zelkor::calc::test {

inline StringRow pipe(double length, double pod, double pid, double tjod, double airwt, const char* type = "DP") {
    StringRow r;
    r.type = QString::fromLatin1(type);
    r.length = length;
    r.pod = pod;
    r.pid = pid;
    r.tjod = tjod;
    r.tjid = pid;
    r.airwt = airwt;
    r.material = QStringLiteral("STEEL");
    r.tjmat = QStringLiteral("STEEL");
    return r;
}

// A scenario with one hole size, one friction factor and a string of one
// pipe reaching the surface; the path is set by the test.
inline TadInputs baseInputs(double depth, double mudwt = 10.0, double ff = 0.2) {
    TadInputs in;
    in.scen.set("depth", depth);
    in.scen.set("mudwt", mudwt);
    in.scen.set("tcalcint", 10.0);
    in.scen.set("jointlen", 0.0);
    in.hole = {{0.0, 8.5, false}};
    in.ffprof = {{0.0, false, ff, ff, ff}};
    in.string = {pipe(99999.0, 5.0, 4.276, 6.625, 20.0)};
    in.matlib = {{"STEEL", 30e6, 65.5, 12e6}};
    return in;
}

// A straight hole of constant inclination and azimuth from the surface.
inline std::vector<SurveyStation> straightPath(double depth, double inc, double azi) {
    SurveyStation a, b;
    a.inc = b.inc = inc;
    a.azi = b.azi = azi;
    b.depth = depth;
    b.tvd = depth * std::cos(inc * M_PI / 180.0);
    return {a, b};
}

inline SurveyStation station(double md, double inc, double azi) {
    SurveyStation s;
    s.depth = md;
    s.inc = inc;
    s.azi = azi;
    return s;
}

// Buoyed weight per ft of the fixture pipe in one mud inside and out.
inline double buoyed(double airwt, double mudwt, double density = 65.5) {
    return (1.0 - mudwt / density) * airwt;
}

} // namespace zelkor::calc::test
