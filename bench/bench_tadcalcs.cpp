// Torque-and-drag run speed: one kind (drag on friction factor) over a
// 20,000 ft deviated well at a 20 ft node step (the step the 2,000-node cap
// gives this depth, asked for as it is: about 1,000 nodes at TD), 220 bit
// depths and TD, five cases, the profile and surface tables written and the trace
// files replaced; without and with the hydraulic coupling (circulating
// densities, viscous drag, bit jet).

#include "calc/tadcalcs.h"
#include "data/dataset.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zelkor;
using namespace zelkor::calc;

namespace {

// The tool joint bore starts out equal to the pipe bore; a caller with a narrower joint overwrites
// tjid afterwards. Both materials name the STEEL entry that well() puts in matlib, so the two
// spellings must stay the same.
StringRow component(const char* type, double length, double pod, double pid, double tjod, double airwt) {
    StringRow r;
    r.type = r.desc = QString::fromLatin1(type);
    r.length = length;
    r.pod = pod;
    r.pid = r.tjid = pid;
    r.tjod = tjod;
    r.airwt = airwt;
    r.rough = 1;
    r.material = r.tjmat = QStringLiteral("STEEL");
    return r;
}

SurveyStation station(double md, double inc, double azi) {
    SurveyStation s;
    s.depth = md;
    s.inc = inc;
    s.azi = azi;
    return s;
}

// Builds the same well, string and path for both runs. Of the scenario values, hlflow alone
// depends on hydraulics: 500 or 0.
TadInputs well(bool hydraulics, const QString& traceDir) {
    TadInputs in;
    const std::pair<const char*, double> values[] = {{"depth", 20000},  {"casing", 6000},
                                                     {"mudwt", 11},     {"tcalcint", 20},
                                                     {"jointlen", 30},  {"ffmin", 0.15},
                                                     {"ffinc", 0.05},   {"wob", 20000},
                                                     {"opull", 30000},  {"rpm600", 60},
                                                     {"rpm300", 40},    {"rpm200", 32},
                                                     {"rpm100", 24},    {"rpm6", 8},
                                                     {"rpm3", 7},       {"jndc", 0.98},
                                                     {"hcalcint", 100}, {"flow", 500},
                                                     {"rop", 60},       {"sgcut", 21.67},
                                                     {"cdiam", 0.25},   {"hlflow", hydraulics ? 500.0 : 0.0}};
    for (const auto& [name, v] : values)
        in.scen.set(QString::fromLatin1(name), v);
    in.scen.set("hmodel", "H");
    // These flags are on in both runs, so the flow rate is what tells the run without hydraulics
    // from the run with them.
    for (const char* f : {"hlfjet", "hlfdrag", "hlfecd"})
        in.scen.set(QString::fromLatin1(f), true);
    for (int k = 1; k <= 5; ++k)
        in.scen.set(QStringLiteral("hs%1").arg(k), 8.5);
    in.hole = {{0, 12.415, false}, {6000, 8.5, false}};
    in.ffprof = {{0, true, 0.2, 0.2, 0.2}};
    StringRow bit = component("BIT", 1, 8.5, 0, 8.5, 100);
    bit.efa = 0.75;
    bit.jsa = 10;
    // The drill pipe length of 99,999 ft exceeds any bit depth used here, so the string cannot run
    // short.
    in.string = {bit, component("DC", 600, 6.5, 2.8125, 6.5, 91), component("HW", 900, 5, 3, 6.5, 49.3),
                 component("DP", 99999, 5, 4.276, 6.625, 21.9)};
    // Index 3 is the drill pipe, the last entry above; reordering the string means changing this
    // index too. Its joint bore of 3.25 replaces the 4.276 that component() copied from the pipe.
    in.string[3].tjodpc = in.string[3].tjidpc = 5;
    in.string[3].tjid = 3.25;
    // Five stations describe the whole path. Between 4,000 and 12,000 ft the azimuth goes from 350
    // to 20 degrees, which is 30 degrees by the short way across north.
    in.path = {station(0, 0, 0), station(2000, 0, 0), station(4000, 60, 350), station(12000, 60, 20),
               station(20000, 70, 30)};
    in.matlib = {{"STEEL", 30e6, 65.5, 12e6}};
    in.trace = TraceDir(traceDir);
    return in;
}

// Starts from an empty field list and adds the columns for one kind of table. With five cases per
// name, the profile table gets 2 + 30 x 5 + 6 = 158 columns and the surface table 2 + 16 x 5 + 6 =
// 88.
void defineResultTable(data::Dataset& ds, bool surface) {
    ds.clearFields();
    ds.addField(QStringLiteral("depth"), data::FieldType::Float);
    ds.addField(QStringLiteral("tvd"), data::FieldType::Float);
    const char* prof[] = {"puw", "sow", "row", "ruw", "rdw", "obt", "tqu", "tqd", "pun", "son",
                          "ron", "run", "rdn", "puc", "soc", "roc", "ruc", "rdc", "pus", "sos",
                          "ros", "rus", "rds", "wrp", "puo", "soo", "roo", "pup", "sop", "rop"};
    const char* surf[] = {"puw", "sow", "row", "ruw", "rdw", "obt", "tqu", "tqd",
                          "pus", "sos", "ros", "rus", "rds", "wrp", "awb", "aop"};
    auto add = [&](const char* name) {
        for (int c = 1; c <= 5; ++c)
            ds.addField(QString::fromLatin1(name) + QString::number(c), data::FieldType::Float);
    };
    if (surface)
        for (const char* n : surf)
            add(n);
    else
        for (const char* n : prof)
            add(n);
    // These six have no case number: one column serves all five cases.
    for (const char* n : {"sinlim", "hellim", "sinoff", "heloff", "sineff", "heleff"})
        ds.addField(QString::fromLatin1(n), data::FieldType::Float);
    ds.createDataSet();
}

void BM_TadKind20000ftStep20ft(benchmark::State& state) {
    const bool hydraulics = state.range(0) != 0;
    // Declared ahead of the inputs that hold its path, and kept for the whole benchmark, so the
    // trace files have a directory in every pass.
    QTemporaryDir dir;
    const TadInputs in = well(hydraulics, dir.path());
    data::Dataset prof, surf;
    defineResultTable(prof, false);
    defineResultTable(surf, true);
    int depths = 0;
    double step = 0, jet = 0, hook = 0;
    for (auto _ : state) {
        TadState s;
        // Room for 230 rows is asked for; the depths below use 221.
        tad_initsurf(s, 230);
        if (!tad_load(s, in).ok()) {
            // Returning at once leaves the counters unset, so a failed run reports no figures.
            state.SkipWithError("load failed");
            return;
        }
        tad_setseries(s);
        tad_ffseries(s, true);
        int row = 0;
        // Steps of 91 ft give 220 depths, from 0 to 19,929 ft, in rows 0 to 219; the next step
        // would be 20,020 ft. The loop leaves row at 220, free for TD.
        for (double d = 0; d <= 20000.0; d += 91.0, ++row)
            if (!tad_calc(s, row, d).ok()) {
                state.SkipWithError("calculation failed");
                return;
            }
        // TD is calculated last so that the profile written next belongs to it.
        tad_calc(s, row, 20000.0);
        tad_writeprof(s, prof);
        tad_writesurf(s, surf, row);
        // row is the index of the last row, so the number of depths is one more: 221.
        depths = row + 1;
        step = s.step;
        jet = s.jet;
        // Taken from the last profile entry, first case, while s still exists.
        hook = s.prof.back().puw[0];
    }
    state.counters["bit_depths"] = depths;
    state.counters["node_step_ft"] = step;
    state.counters["jet_lbf"] = jet;
    state.counters["hookload_lbf"] = hook;
}
// Three fixed passes for each argument, in place of a count chosen by the library.
BENCHMARK(BM_TadKind20000ftStep20ft)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"hydraulics"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
