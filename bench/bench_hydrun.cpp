// Full hydraulics and swab/surge runs on the delivered example well: the five
// hydraulics kinds, and the three swab/surge kinds in both directions, every
// result table written into a copy of the well's scenario directory.

#include "calc/calcinputs.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "scenario/hydrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zelkor;

namespace {

// Walks the subdirectories as well, keeping each file's path relative to `from`. `to` must end
// with a slash.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(f, target);
    }
}

// A private copy of the system directory, so the runs write their tables there and not in the
// build's own files. The files are copied before the directories are set and the scenario loaded.
// The copy is deleted with this object, which therefore has to live as long as the benchmark.
struct ExampleWell {
    QTemporaryDir tmp;
    ExampleWell() {
        const QString sys = tmp.path() + "/";
        copyTree(QStringLiteral(ZELKOR_SYSDIR_BUILD "/"), sys);
        const QString well = sys + "EXAMPLE/", scen = well + "PLAN1/";
        data::getdirectories({sys, well, scen, scen + "backup/", "P"});
        data::initdatasets();
        data::initunits();
        data::loadscenario();
    }
};

void hydplanExampleWell(benchmark::State& state) {
    ExampleWell well;
    scenario::HydRunInputs in = scenario::readhydruninputs(false);
    in.kinds.fill(true);
    scenario::TadPlanHooks hooks;
    // Any message from the run marks the benchmark as failed, so a run that stops to report
    // something is not taken for a fast one.
    hooks.message = [&](const QString& m) { state.SkipWithError(qPrintable(m)); };
    for (auto _ : state) {
        // The inputs are read again in each iteration, so reading them is part of the time.
        const scenario::RunResult r = scenario::hydplan(calc::readCalcInputs(), in, hooks);
        if (!r.ok || r.computed.size() != 5)
            state.SkipWithError("the hydraulics run did not compute every kind");
    }
}
// Measured by the clock on the wall, not by the CPU time of the main thread.
BENCHMARK(hydplanExampleWell)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void sasplanExampleWell(benchmark::State& state) {
    ExampleWell well;
    scenario::SasRunInputs in = scenario::readsasruninputs();
    in.kinds.fill(true);
    in.surge = in.swab = true;
    scenario::TadPlanHooks hooks;
    hooks.message = [&](const QString& m) { state.SkipWithError(qPrintable(m)); };
    for (auto _ : state) {
        const scenario::RunResult r = scenario::sasplan(calc::readCalcInputs(), in, hooks);
        // Three kinds in two directions, surge and swab, make six results.
        if (!r.ok || r.computed.size() != 6)
            state.SkipWithError("the swab/surge run did not compute every kind");
    }
}
BENCHMARK(sasplanExampleWell)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
