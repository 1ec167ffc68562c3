// Log calculations on a raw log of 1,000,000 rows: resampling 20 curves to
// 10-ft and to 1-minute intervals, a six-step calculation, and the TVD of
// every depth along a 3,000-station path.

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/units.h"
#include "logs/logcalc.h"
#include "logs/logcurves.h"
#include "logs/logsample.h"
#include "wellbore/surveycalcs.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zelkor;

namespace {

// Rows of the raw log, and also the number of depths looked up in BM_TvdAlongPath.
constexpr int kRows = 1000000;
constexpr int kCurves = 18;

// TIME (one record a second), DEPTH (0.5 ft a record from 5000 ft) and 18 curves.
struct RawLog {
    data::Dataset ds;
    RawLog() {
        data::initunits();
        ds.addField("TIME", data::FieldType::DateTime);
        ds.addField("DEPTH", data::FieldType::Float);
        for (int c = 0; c < kCurves; ++c)
            ds.addField(QStringLiteral("C%1").arg(c), data::FieldType::Float);
        ds.createDataSet();
        // All rows are created at once, so the cells can be set by row number without appending.
        ds.setPhysicalCount(kRows);
        const qint64 t0 = QDateTime(QDate(2024, 5, 9), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        // A fixed seed gives the same curve values in every run, which keeps the timings
        // comparable.
        data::Lcg32 rng(7);
        for (int r = 0; r < kRows; ++r) {
            ds.setCell(r, 0, QDateTime::fromMSecsSinceEpoch(t0 + qint64(r) * 1000, Qt::UTC));
            ds.setCell(r, 1, 5000.0 + r * 0.5);
            // Every 997th row, starting with row 0, holds -999.0 in all curves. That makes 1,004
            // such rows in the million.
            for (int c = 0; c < kCurves; ++c)
                ds.setCell(r, 2 + c, r % 997 == 0 ? -999.0 : 100.0 * rng.uniform());
        }
        ds.invalidateOrder();
    }
};

// Built at the first call and shared by the benchmarks that follow, so its cost falls outside
// their timed loops. BM_SixStepCalculation writes into C17 of this same log, so the log does not
// stay as built.
RawLog& rawLog() {
    static RawLog log;
    return log;
}

// Samples all curves on the given key. The interval is in the unit of that key: 10.0 for ft of
// DEPTH, 1.0 for minutes of TIME.
void resample(benchmark::State& state, const char* key, double interval) {
    RawLog& log = rawLog();
    logs::SampleRun run{key, interval, {}};
    const char* fns[] = {"AVG", "MIN", "MAX", "MED", "ACT"};
    // The five functions are dealt out in turn: C0, C5, C10 and C15 get AVG, C4, C9 and C14 get
    // ACT.
    for (int c = 0; c < kCurves; ++c)
        run.settings.push_back({QStringLiteral("C%1").arg(c), fns[c % 5], 1.0, 99.0});
    // The key gets no setting of its own; the other one of TIME and DEPTH is averaged along with
    // the curves.
    run.settings.push_back({key == QLatin1String("TIME") ? "DEPTH" : "TIME", "AVG", -999, -999});
    data::Dataset out;
    // The output has the same fields in the same order as the log.
    for (const auto& d : log.ds.fieldDefs())
        out.addField(d);
    out.createDataSet();
    for (auto _ : state) {
        logs::SampleCounts counts;
        if (!logs::samplelog(log.ds, run, out, &counts).ok())
            state.SkipWithError("sampling failed");
        benchmark::DoNotOptimize(counts);
    }
    state.counters["rows out"] = out.physicalCount();
}

void BM_ResampleDepth10ft(benchmark::State& state) {
    resample(state, "DEPTH", 10.0);
}
BENCHMARK(BM_ResampleDepth10ft)->Unit(benchmark::kMillisecond);

void BM_ResampleTime1min(benchmark::State& state) {
    resample(state, "TIME", 1.0);
}
BENCHMARK(BM_ResampleTime1min)->Unit(benchmark::kMillisecond);

void BM_SixStepCalculation(benchmark::State& state) {
    RawLog& log = rawLog();
    logs::CalcSteps steps;
    if (!logs::scanformula("(480*C1*C2)/(C3^2*C4)+(4*C5)/(C6*C3^2)", steps, true).ok())
        state.SkipWithError("scan failed");
    // The formula holds ten operators; cutting the list here leaves the later ones out of the
    // timed run.
    steps.resize(6); // MUL, MUL, PWR, MUL, MUL, MUL: six steps over six curves
    const logs::FieldTest isField = [&](const QString& n) { return log.ds.fieldIndex(n) >= 0; };
    logs::CompiledCalc calc;
    if (!logs::compilelogcalc(steps, isField, calc).ok())
        state.SkipWithError("compile failed");
    // One entry per field of the log, so that a field index also finds its unit.
    const std::vector<int> units(size_t(log.ds.fieldCount()), -2);
    // C17 is not among the inputs C1 to C6, so writing it leaves them alone and each iteration
    // calculates the same values.
    const int out = log.ds.fieldIndex("C17");
    for (auto _ : state) {
        int rows = 0;
        if (!logs::runlogcalc(log.ds, units, calc, out, -2, QString(), &rows).ok())
            state.SkipWithError("run failed");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SixStepCalculation)->Unit(benchmark::kMillisecond);

void BM_TvdAlongPath(benchmark::State& state) {
    // 3,000 stations every 170 ft of a building, turning path.
    std::vector<wellbore::SurveyStation> st(3000);
    data::Lcg32 rng(3);
    double inc = 0, azi = 0;
    for (size_t i = 0; i < st.size(); ++i) {
        st[i].depth = 5000.0 + double(i) * 170.0;
        // The clamp keeps the angle from 0 to 92, so the path may go a little past horizontal.
        inc = std::clamp(inc + rng.uniform() * 2 - 0.5, 0.0, 92.0);
        // Adding 360 before the fmod keeps the azimuth from going negative: 1 degree turned by -2
        // becomes 359.
        azi = std::fmod(azi + rng.uniform() * 4 - 2 + 360, 360);
        st[i].inc = inc;
        st[i].azi = azi;
    }
    // The first station moves up to a vertical start at the surface, before the survey is
    // calculated from it. The second stays at 5170.
    st[0].depth = 0;
    st[0].inc = 0;
    wellbore::calculateSurvey(st, {});
    std::vector<wellbore::SurveyPoint> path;
    for (const auto& s : st)
        path.push_back({s.depth, s.inc, s.azi, s.tvd, s.north, s.east});
    std::vector<double> md(kRows);
    // The depths run from 5000 to 504,999.5, inside the path, whose last station is at 514,830.
    for (int r = 0; r < kRows; ++r)
        md[size_t(r)] = 5000.0 + r * 0.5;
    for (auto _ : state) {
        // The result vector is made anew in each iteration, so its allocation is in the time.
        std::vector<double> tvd = logs::tvdfrompath(path, md);
        benchmark::DoNotOptimize(tvd.data());
    }
}
BENCHMARK(BM_TvdAlongPath)->Unit(benchmark::kMillisecond);

} // namespace
