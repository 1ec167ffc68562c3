// The survey walk (calculateSurvey) over 100,000 stations half a foot apart: a
// 50,000 ft well that kicks off, builds, turns and wanders, every derived
// column recomputed. The stations go to survey_100k.csv and our positions to
// survey_100k_ours.csv, for peer_survey.py to time a numpy minimum-curvature
// kernel on the same stations and to compare its positions with ours.

#include "benchdata.h"

#include "wellbore/surveycalcs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace zelkor::wellbore;

namespace {

constexpr int kStations = 100000;

std::vector<SurveyStation> stations() {
    std::vector<SurveyStation> out(kStations);
    for (int i = 0; i < kStations; ++i) {
        SurveyStation& s = out[size_t(i)];
        const double d = 0.5 * i;
        s.depth = d;
        // Vertical to 2,000 ft, then a build to 88 degrees with a slow wander.
        const double build = std::clamp((d - 2000.0) * 0.01, 0.0, 88.0);
        s.inc = build > 0 ? build + 1.5 * std::sin(d / 97.0) * std::min(1.0, build / 10) : 0.0;
        s.azi = std::fmod(40.0 + d * 0.004 + 3.0 * std::sin(d / 211.0) + 360.0, 360.0);
    }
    return out;
}

void writeStations(const std::vector<SurveyStation>& st, const char* name, bool positions) {
    const QByteArray file = zelkor::bench::benchdatafile(QString::fromLatin1(name)).toLocal8Bit();
    std::FILE* f = std::fopen(file.constData(), "w");
    if (!f)
        return;
    std::fputs(positions ? "depth,north,east,tvd\n" : "depth,inc,azi\n", f);
    for (const SurveyStation& s : st) {
        if (positions)
            std::fprintf(f, "%.17g,%.17g,%.17g,%.17g\n", s.depth, s.north, s.east, s.tvd);
        else
            std::fprintf(f, "%.17g,%.17g,%.17g\n", s.depth, s.inc, s.azi);
    }
    std::fclose(f);
}

void BM_SurveyWalk100k(benchmark::State& state) {
    std::vector<SurveyStation> st = stations();
    writeStations(st, "survey_100k.csv", false);
    SurveyCalcOptions options;
    options.vsectAzimuth = 45.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calculateSurvey(st, options));
        benchmark::ClobberMemory();
    }
    writeStations(st, "survey_100k_ours.csv", true);
    state.counters["stations"] = kStations;
}
BENCHMARK(BM_SurveyWalk100k)->Unit(benchmark::kMillisecond);

} // namespace
