// Swab/surge speed: one result kind over a 20,000 ft directional well, 220 bit
// depths and five cases, the profile at TD with its result tables, for a closed
// and an open string; and one profile recalculation at a bit depth.

#include "calc/calcprofile.h"
#include "calc/sascalcs.h"
#include "data/dataset.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::calc;

namespace {

// Fills the dimensions that the components have in common; the one pc value goes to both tool
// joint percentages. Nozzle and blade values are set by the caller on the rows that need them.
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
    double tvd = 0, north = 0, inc = 0;
    for (double md = 0; md <= 20000; md += 100) {
        SurveyStation s;
        // The build starts at 2,000 ft and gains 2 degrees per station, so the 60 degree cap is
        // reached at 5,000 ft.
        const double next = md < 2000 ? 0 : std::min(60.0, (md - 2000) * 0.02);
        if (md > 0) {
            // inc still holds the previous station's angle here, so the 100 ft interval is
            // resolved at the mean of its two ends: from 2,000 to 2,100 ft that is 1 degree. The
            // station at 0 has no interval behind it and stays at the origin.
            const double avg = (inc + next) / 2 * M_PI / 180;
            tvd += 100 * std::cos(avg);
            north += 100 * std::sin(avg);
        }
        inc = next;
        s.depth = md;
        s.inc = inc;
        s.azi = 30;
        s.tvd = tvd;
        // Until here north is the whole horizontal departure; the fixed 30 degree azimuth (pi / 6)
        // splits it into north and east.
        s.north = north * std::cos(M_PI / 6);
        s.east = north * std::sin(M_PI / 6);
        path.push_back(s);
    }
    return path;
}

CalcInputs longWell(bool open) {
    CalcInputs in;
    // QVariant lets numbers, flags and text share one list.
    const std::pair<const char*, QVariant> values[] = {
        {"mudwt", 11.5},  {"rpm600", 62},   {"rpm300", 40},    {"rpm200", 31},      {"rpm100", 22},   {"rpm6", 8},
        {"rpm3", 7},      {"smodel", "H"},  {"hmodel", "H"},   {"depth", 20000},    {"casing", 9000}, {"viewpt", 15000},
        {"hcalcint", 10}, {"speed", 90},    {"speedmin", 30},  {"speedinc", 30},    {"srgflow", 0},   {"swbflow", 0},
        {"dapcsu", true}, {"targloc", "B"}, {"targecd", 12.5}, {"clingfact", 0.45}, {"flow", 600},    {"flowmin", 400},
        {"flowinc", 100}, {"rop", 80},      {"cdiam", 0.25},   {"sgcut", 21.67},    {"jndc", 0.95}};
    for (const auto& [name, v] : values)
        in.scen.set(name, v);
    // Both open flags follow the one argument, so the closed and open runs differ in nothing else.
    in.scen.set("opensu", open);
    in.scen.set("opensw", open);
    // The first two series are centred on the third case: mw runs -4, -2, 0, 2, 4 and rheo from
    // -20 to 20 in tens. hs instead climbs from 8.5 to 9.0 in eighths.
    for (int k = 1; k <= 5; ++k) {
        in.scen.set("mw" + QString::number(k), 2 * (k - 3));
        in.scen.set("rheo" + QString::number(k), 10 * (k - 3));
        in.scen.set("hs" + QString::number(k), 8.5 + 0.125 * (k - 1));
    }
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
    // Listed from the bit upwards. The parts below the drill pipe add up to 1,477 ft, and the pipe
    // itself is 20,000 ft long, so the string covers the deepest bit depth with length to spare.
    in.string = {bit,
                 component("MOTOR", 30, 6.75, 5, 6.75, 5, 0),
                 stab,
                 component("DC", 540, 6.5, 2.8125, 6.5, 2.8125, 0),
                 component("HWDP", 900, 5, 3, 6.5, 3, 8),
                 component("DP", 20000, 5, 4.276, 6.625, 3.25, 5)};
    in.path = directionalPath();
    return in;
}

// Gives both tables depth and tvd, then one column per quantity and case, such as ecd1 to ecd5.
// That makes 72 columns in prof and 62 in surf. The fields are added before createDataSet is
// called on either table.
void defineResults(data::Dataset& prof, data::Dataset& surf) {
    for (data::Dataset* ds : {&prof, &surf})
        for (const char* f : {"depth", "tvd"})
            ds->addField(f, data::FieldType::Float);
    for (int k = 1; k <= 5; ++k) {
        for (const char* n : {"pann", "pdyn", "phyd", "pdapc", "ecd", "esd", "aflow", "aflowj", "pflow", "pflowj",
                              "avel", "avelj", "are", "arej"})
            prof.addField(QString(n) + QString::number(k), data::FieldType::Float);
        for (const char* n :
             {"pann", "pdyn", "phyd", "pdapc", "ppip", "pbit", "ecd", "esd", "evp", "esh", "etd", "afpc"})
            surf.addField(QString(n) + QString::number(k), data::FieldType::Float);
    }
    prof.createDataSet();
    surf.createDataSet();
}

// The inputs, tables and depth list are prepared once, outside the timing; the loop times the run
// together with the making and release of its state.
void sasRun(benchmark::State& state, bool open) {
    const CalcInputs in = longWell(open);
    data::Dataset prof, surf;
    defineResults(prof, surf);
    std::vector<double> depths;
    // The strict comparison stops at 19,950 ft after 220 depths. TD is pushed separately, so it
    // comes last and appears once, for 221 in all.
    for (double d = 9000; d < 20000; d += 50)
        depths.push_back(d);
    depths.push_back(20000);
    int notes = 0;
    for (auto _ : state) {
        // A new state for each pass keeps one run's series and notes out of the next.
        SasState s;
        const Status st = sas_runkind(s, in, SasKind::SurgeSpeed, depths, prof, surf);
        if (!st)
            state.SkipWithError(st.message().toStdString().c_str());
        // Copied out because s is gone when the pass ends; the counter shows the value from the
        // last pass.
        notes = int(s.notes.size());
        benchmark::DoNotOptimize(prof.physicalCount());
    }
    state.counters["unconverged"] = notes;
    state.counters["bitDepths"] = double(depths.size());
    state.counters["profilePoints"] = double(prof.physicalCount());
}

void sasRunClosed(benchmark::State& state) {
    sasRun(state, false);
}
void sasRunOpen(benchmark::State& state) {
    sasRun(state, true);
}

// The profile recalculation of a plot: load, the kind's series, one bit depth with its profile, the table.
void sasProfileRecalc(benchmark::State& state) {
    // Argument 0 gives the closed string and 1 the open one.
    const CalcInputs in = longWell(state.range(0) != 0);
    data::Dataset prof, surf;
    defineResults(prof, surf);
    for (auto _ : state) {
        SasState s;
        const Status st = sasprofileIn(s, in, QStringLiteral("uvprof"), 15000, prof);
        if (!st)
            state.SkipWithError(st.message().toStdString().c_str());
        benchmark::DoNotOptimize(prof.physicalCount());
    }
    state.counters["profilePoints"] = double(prof.physicalCount());
}

} // namespace

BENCHMARK(sasRunClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(sasRunOpen)->Unit(benchmark::kMillisecond);
// The two arguments register this benchmark twice, once for each kind of string.
BENCHMARK(sasProfileRecalc)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
