/*
 * Builds a complete set of hydraulics inputs in memory, so a calculation can run on them without
 * filling any table. The well function sets scenario fields by name, then adds hole, string and
 * path rows made by the small row helpers. It returns a new value on each call, so a test can
 * change its copy freely.
 */
#pragma once

// A small vertical well for the hydraulics engine, built as plain values: 8.5 in
// hole to 10000 ft under 9-5/8 in casing to 5000 ft, a bit, collars and drill
// pipe, 10 ppg Herschel-Bulkley mud, flows 300 to 700 gpm.

#include "calc/calcinputs.h"

#include <initializer_list>
#include <utility>

namespace zelkor::test {

// Fields not named in the list keep their values, so a later call can extend a scenario that is
// already filled, as sasWell does.
inline void setValues(calc::ScenarioValues& s, std::initializer_list<std::pair<const char*, QVariant>> values) {
    for (const auto& [name, v] : values)
        s.set(QString::fromLatin1(name), v);
}

inline calc::StringRow hydComponent(const QString& type, double length, double pod, double pid) {
    calc::StringRow r;
    r.type = r.desc = type;
    r.length = length;
    // Tool joints start with the pipe body's diameters; a component with larger joints overrides
    // them afterwards, as the drill pipe does.
    r.pod = r.tjod = pod;
    r.pid = r.tjid = pid;
    r.rough = 1;
    return r;
}

inline calc::HoleRow hydHole(double depth, double diam, bool calc = false) {
    calc::HoleRow h;
    h.depth = depth;
    h.diam = diam;
    h.calc = calc;
    return h;
}

// Nothing is derived here: tvd, north and east must already agree with md, inc and azi.
inline calc::SurveyStation hydStation(double md, double inc, double azi, double tvd, double north, double east) {
    calc::SurveyStation p;
    p.depth = md;
    p.inc = inc;
    p.azi = azi;
    p.tvd = tvd;
    p.north = north;
    p.east = east;
    return p;
}

inline calc::CalcInputs hydWell() {
    calc::CalcInputs in;
    setValues(in.scen, {{"mudwt", 10},    {"rpm600", 60},   {"rpm300", 40},  {"rpm200", 32},    {"rpm100", 24},
                        {"rpm6", 8},      {"rpm3", 7},      {"hmodel", "H"}, {"yldstr", 0},     {"jndc", 0.98},
                        {"depth", 10000}, {"casing", 5000}, {"viewpt", 0},   {"hcalcint", 100}, {"flow", 500},
                        {"flowmin", 300}, {"flowinc", 100}, {"rop", 60},     {"cdiam", 0.25},   {"sgcut", 21.67}});
    // Cases are centred on the third for mw (-4, -2, 0, 2, 4) and rheo (-20 to 20), while hs
    // climbs from 8.5 to 9.5 and rop from 30 to 150.
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        in.scen.set("mw" + n, 2 * (k - 3));
        in.scen.set("rheo" + n, 10 * (k - 3));
        in.scen.set("hs" + n, 8.5 + 0.25 * (k - 1));
        in.scen.set("rop" + n, 30 * k);
        in.scen.set("cdiam" + n, 0.1 * k);
        in.scen.set("dapc" + n, 0);
    }
    in.hole = {hydHole(0, 8.835), hydHole(5000, 8.5, true)};
    calc::StringRow bit = hydComponent("BIT", 1, 8.5, 0);
    bit.efa = 0.75;
    bit.jsa = 10;
    bit.seq = 1;
    calc::StringRow dc = hydComponent("DC", 600, 6.5, 2.8125);
    dc.seq = 2;
    // Longer than the hole on purpose: with 601 ft of bit and collars, the string reaches the
    // surface from any bit depth down to 20601 ft.
    calc::StringRow dp = hydComponent("DP", 20000, 5.0, 4.276);
    dp.tjod = 6.625;
    dp.tjid = 3.25;
    dp.tjodpc = dp.tjidpc = 5;
    dp.seq = 3;
    in.string = {bit, dc, dp};
    in.path = {hydStation(0, 0, 0, 0, 0, 0), hydStation(10000, 0, 0, 10000, 0, 0)};
    return in;
}

} // namespace zelkor::test
