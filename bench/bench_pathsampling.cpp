// Path creation speed on high-density output: a 30,000 ft planned path
// surveyed every 100 ft, sampled at 1 ft (30,001 stations) in three
// sections, the last with a transition, with and without random tortuosity.

#include "wellbore/pathsampling.h"

#include <benchmark/benchmark.h>

using namespace zelkor::wellbore;

namespace {

PathRunInputs inputs(bool tortuous) {
    PathRunInputs in;
    for (double d = 0; d <= 30000; d += 100) {
        SurveyStation s;
        s.depth = d;
        s.inc = d <= 2000 ? 0.0 : std::min(85.0, (d - 2000) * 0.025);
        s.azi = 30 + d / 1000;
        in.planpath.push_back(s);
    }
    in.actpath = in.planpath;
    for (auto& s : in.actpath)
        s.azi += 3;
    const double tops[] = {0, 10000, 20000};
    for (double top : tops) {
        PathSection sec;
        sec.top = top;
        sec.bottom = top + 10000;
        sec.source = top == 20000 ? "A" : "P";
        sec.sample = "I";
        sec.calcint = 1;
        sec.calctype = top == 20000 ? "T" : "N";
        sec.tranlen = 500;
        sec.tortmeth = tortuous ? "R" : "N";
        sec.seed = 17;
        in.sections.push_back(sec);
    }
    return in;
}

void BM_CreatePath(benchmark::State& state) {
    const PathRunInputs in = inputs(state.range(0) != 0);
    for (auto _ : state) {
        PathRunResult out;
        benchmark::DoNotOptimize(createpath(in, out));
        benchmark::DoNotOptimize(out.path.data());
    }
    state.counters["stations"] = 30001;
}
BENCHMARK(BM_CreatePath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
