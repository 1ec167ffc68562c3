// A full torque-and-drag planning run on the delivered example well: all eight
// risk kinds and both apparent-WOB tables, every result table and the trace
// files written into a copy of the well's scenario directory.

#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "scenario/tadengine.h"
#include "scenario/tadplan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zelkor;

namespace {

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + QDir(from).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(f, target);
    }
}

void tadplanExampleWell(benchmark::State& state) {
    QTemporaryDir tmp;
    const QString sys = tmp.path() + "/";
    copyTree(QStringLiteral(ZELKOR_SYSDIR_BUILD "/"), sys);
    const QString well = sys + "EXAMPLE/", scen = well + "PLAN1/";
    data::getdirectories({sys, well, scen, scen + "backup/", "P"});
    data::initdatasets();
    data::initunits();
    data::loadscenario();
    scenario::TadPlanInputs in = scenario::readtadplaninputs();
    in.kinds.fill(true);
    in.dacalc = in.racalc = true;
    scenario::TadPlanHooks hooks;
    hooks.message = [&](const QString& m) { state.SkipWithError(qPrintable(m)); };
    for (auto _ : state) {
        auto engine = scenario::maketadengine();
        const scenario::TadPlanResult r = scenario::tadplan(*engine, in, hooks);
        if (!r.ok || r.computed.size() != 10)
            state.SkipWithError("the planning run did not compute every kind");
    }
}
BENCHMARK(tadplanExampleWell)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
