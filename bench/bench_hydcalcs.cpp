// Hydraulics speed: one result kind over a 20,000 ft directional well, about
// 220 bit depths and five cases, the profile at TD with its result tables and
// the trace file written.

#include "calc/hydcalcs.h"
#include "data/dataset.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::calc;

namespace {

// Sets what the components have in common, with one pc value for both tool joint diameters and a
// rough of 1. Fields not set here keep their defaults; the caller fills in the extras of the bit,
// stabilizer and motor.
StringRow component(const QString& type, double length, double pod, double pid, double tjod, double tjid, double pc) {
    StringRow r;
    r.type = r.desc = type;
    r.length = length;
    r.pod = pod;
    r.pid = pid;
    r.tjod = tjod;
    r.tjid = tjid;
    r.tjodpc = r.tjidpc = pc;
    r.rough = 1;
    return r;
}

// Build 2 deg/100 ft from 2000 ft to 60 degrees, hold to 20,000 ft, a station every 100 ft.
std::vector<SurveyStation> directionalPath() {
    std::vector<SurveyStation> path;
    double tvd = 0, north = 0, md = 0, inc = 0;
    for (md = 0; md <= 20000; md += 100) {
        SurveyStation s;
        // Two degrees per 100 ft is 0.02 a foot: 3000 ft gives 20 degrees, and the 60 degree limit
        // is reached at 5000 ft.
        const double next = md < 2000 ? 0 : std::min(60.0, (md - 2000) * 0.02);
        if (md > 0) {
            // Each 100 ft interval is taken as a straight line at the mean of its two end angles.
            // From 2000 to 2100 ft that is 1 degree, adding 99.98 to the tvd and 1.75 sideways.
            // The station at 0 has no interval above it.
            const double avg = (inc + next) / 2 * M_PI / 180;
            tvd += 100 * std::cos(avg);
            north += 100 * std::sin(avg);
        }
        // Until here `inc` is the angle of the station before, which the average needs, so it is
        // replaced only afterwards.
        inc = next;
        s.depth = md;
        s.inc = inc;
        s.azi = 30;
        s.tvd = tvd;
        // `north` sums the whole sideways distance. It is split here by M_PI / 6, which is the 30
        // degrees of s.azi; the two must change together.
        s.north = north * std::cos(M_PI / 6);
        s.east = north * std::sin(M_PI / 6);
        path.push_back(s);
    }
    return path;
}

CalcInputs longWell(const QString& traceDir) {
    CalcInputs in;
    const std::pair<const char*, QVariant> values[] = {
        {"mudwt", 11.5},  {"rpm600", 62},   {"rpm300", 40},   {"rpm200", 31},   {"rpm100", 22},    {"rpm6", 8},
        {"rpm3", 7},      {"hmodel", "H"},  {"depth", 20000}, {"casing", 9000}, {"viewpt", 15000}, {"hcalcint", 10},
        {"flow", 600},    {"flowmin", 400}, {"flowinc", 100}, {"rop", 80},      {"cdiam", 0.25},   {"sgcut", 21.67},
        {"mw1", 0},       {"rheo1", 0},     {"surlen", 100},  {"surid", 3.5},   {"splen", 90},     {"spid", 4},
        {"swivlen", 5},   {"swivid", 2.5},  {"kellen", 40},   {"kelid", 3.25},  {"dapc", true},    {"targloc", "B"},
        {"targecd", 12.5}};
    for (const auto& [name, v] : values)
        in.scen.set(name, v);
    // The second row starts at the 9000 given as casing above, and its 8.5 is the diameter of the
    // bit below.
    in.hole = {HoleRow{0, 12.415, false}, HoleRow{9000, 8.5, true}};
    StringRow bit = component("BIT", 1, 8.5, 0, 8.5, 0, 0);
    bit.efa = 0.6;
    bit.jsa = 12;
    StringRow stab = component("STAB", 6, 6.5, 2.8125, 6.5, 2.8125, 0);
    stab.bladeflag = true;
    stab.bldlen = 2;
    stab.itlen = 6;
    stab.blddiam = 8.4;
    stab.jsa = 14;
    StringRow motor = component("MOTOR", 30, 6.75, 5, 6.75, 5, 0);
    motor.press = 350;
    // Listed from the bit upwards. The lengths add up to 21,477, more than the depth of 20,000, so
    // there is pipe enough for every bit depth of the run.
    in.string = {bit,
                 motor,
                 stab,
                 component("DC", 540, 6.5, 2.8125, 6.5, 2.8125, 0),
                 component("HWDP", 900, 5, 3, 6.5, 3, 8),
                 component("DP", 20000, 5, 4.276, 6.625, 3.25, 5)};
    in.path = directionalPath();
    in.trace = TraceDir(traceDir);
    return in;
}

// Gives each name five numbered fields, one per case, so "ecd" becomes ecd1 to ecd5, after the
// three fields that the cases share. With `prof` set, the text fields aft1 to aft5 and pft1 to
// pft5 follow. The fields must all be added before createDataSet.
void defineResult(data::Dataset& ds, std::initializer_list<const char*> perCase, bool prof) {
    for (const char* f : {"depth", "tvd", "phyd"})
        ds.addField(f, data::FieldType::Float);
    for (const char* n : perCase)
        for (int k = 1; k <= 5; ++k)
            ds.addField(QString(n) + QString::number(k), data::FieldType::Float);
    if (prof)
        for (const char* n : {"aft", "pft"})
            for (int k = 1; k <= 5; ++k)
                ds.addField(QString(n) + QString::number(k), data::FieldType::String, 20);
    ds.createDataSet();
}

void hydraulicsRun(benchmark::State& state) {
    QTemporaryDir dir;
    // Built once outside the timed loop. `dir` has to outlive the runs, as its path is where the
    // trace goes.
    const CalcInputs in = longWell(dir.path());
    data::Dataset prof, surf;
    defineResult(prof, {"ecd",     "esd",    "sppa",   "sppac", "sppp",    "pann",   "ppip",   "pbit",
                        "pannc",   "ecdc",   "esdc",   "bypc",  "byaf",    "bypf",   "pre",    "are",
                        "prej",    "arej",   "pvel",   "avel",  "pvelj",   "avelj",  "cci",    "slipvel",
                        "risevel", "annvol", "effvol", "botup", "cleanup", "annvel", "effvel", "vdr"},
                 true);
    defineResult(surf,
                 {"ecd",   "esd",   "spp",  "pann", "ppip",  "esh",    "evp",    "etd",   "ess",    "esv",  "est",
                  "pdapc", "ecdc",  "esdc", "sppc", "pannc", "eshc",   "evpc",   "etdc",  "pdapcc", "pbit", "psurf",
                  "hsi",   "bitpc", "bypc", "byaf", "bypf",  "annvol", "effvol", "botup", "cleanup"},
                 false);
    std::vector<double> depths;
    // Steps of 50 from 9000 to 19,950 make 220 depths. The test leaves out 20,000, which is added
    // after the loop, so the list ends exactly at the well's depth without a duplicate: 221 in
    // all.
    for (double d = 9000; d < 20000; d += 50)
        depths.push_back(d);
    depths.push_back(20000);
    for (auto _ : state) {
        // A new state for every run, so that nothing calculated earlier shortens the next one.
        HydState s;
        const Status st = hyd_runkind(s, in, HydKind::Flow, depths, prof, surf);
        if (!st)
            state.SkipWithError(st.message().toStdString().c_str());
        benchmark::DoNotOptimize(prof.physicalCount());
    }
    state.counters["bitDepths"] = double(depths.size());
    // Read after the loop, so this is the row count the last run left in the profile table.
    state.counters["profilePoints"] = double(prof.physicalCount());
}

} // namespace

BENCHMARK(hydraulicsRun)->Unit(benchmark::kMillisecond);
