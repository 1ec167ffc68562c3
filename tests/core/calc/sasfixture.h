#pragma once

// A vertical well for swab and surge: the hydraulics fixture well (8.5 in hole
// to 10000 ft under casing to 5000 ft, a bit, collars and drill pipe, 10 ppg
// Herschel-Bulkley mud) with trip velocities 50 to 150 ft/min, and a helper that
// puts such inputs into the global tables as the editors would.

#include "calc/calcinputs.h"
#include "data/dataset.h"
#include "data/store.h"
#include "hydfixture.h"

namespace zelkor::test {

inline calc::CalcInputs sasWell() {
    calc::CalcInputs in = hydWell();
    setValues(in.scen, {{"smodel", "H"},
                        {"speed", 100},
                        {"speedmin", 50},
                        {"speedinc", 25},
                        {"srgflow", 0},
                        {"swbflow", 0},
                        {"clingfact", 0},
                        {"targloc", "B"},
                        {"targecd", 0}});
    return in;
}

// The scenario fields the swab/surge, hydraulics and torque-and-drag fixtures use.
inline const char* const kFixtureScenarioFields[] = {
    "mudwt",   "rpm600",   "rpm300",    "rpm200",   "rpm100",  "rpm6",    "rpm3",   "jndc",   "depth",  "casing",
    "viewpt",  "hcalcint", "flow",      "flowmin",  "flowinc", "rop",     "cdiam",  "sgcut",  "smodel", "hmodel",
    "yldstr",  "speed",    "speedmin",  "speedinc", "srgflow", "swbflow", "opensu", "opensw", "dapcsu", "dapcsw",
    "targloc", "targecd",  "clingfact", "mw1",      "mw2",     "mw3",     "mw4",    "mw5",    "rheo1",  "rheo2",
    "rheo3",   "rheo4",    "rheo5",     "hs1",      "hs2",     "hs3",     "hs4",    "hs5",    "rop1",   "rop2",
    "rop3",    "rop4",     "rop5",      "cdiam1",   "cdiam2",  "cdiam3",  "cdiam4", "cdiam5"};

// Fills `scenario`, `hole`, `string` and `path` of the store from the inputs.
inline void storeInputs(const calc::CalcInputs& in) {
    data::Dataset& scenario = data::table("scenario");
    scenario.emptyDataSet();
    scenario.append();
    for (const char* f : kFixtureScenarioFields)
        if (in.scen.has(f))
            scenario.setValue(f, in.scen.value(f));
    scenario.post();
    data::Dataset& hole = data::table("hole");
    hole.emptyDataSet();
    for (const calc::HoleRow& r : in.hole) {
        hole.append();
        hole.setValue("depth", r.depth);
        hole.setValue("diam", r.diam);
        hole.post();
    }
    data::Dataset& str = data::table("string");
    str.emptyDataSet();
    for (const calc::StringRow& r : in.string) {
        str.append();
        const std::pair<const char*, QVariant> values[] = {
            {"seq", r.seq}, {"type", r.type}, {"desc", r.desc}, {"length", r.length}, {"pod", r.pod},
            {"pid", r.pid}, {"tjod", r.tjod}, {"tjid", r.tjid}, {"tjodpc", r.tjodpc}, {"tjidpc", r.tjidpc},
            {"efa", r.efa}, {"jsa", r.jsa},   {"airwt", 50.0},  {"material", "STEEL"}};
        for (const auto& [f, v] : values)
            str.setValue(f, v);
        str.post();
    }
    data::Dataset& path = data::table("path");
    path.emptyDataSet();
    for (const auto& p : in.path) {
        path.append();
        path.setValue("depth", p.depth);
        path.setValue("inc", p.inc);
        path.setValue("azi", p.azi);
        path.setValue("tvd", p.tvd);
        path.setValue("north", p.north);
        path.setValue("east", p.east);
        path.post();
    }
}

} // namespace zelkor::test
