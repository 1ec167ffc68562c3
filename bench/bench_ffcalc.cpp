// Friction factors calculated back from 500 measured rows on the delivered
// example well: pick-up, slack-off and torque searched at every row, from
// loads the engine gave at known factors in the open hole.

#include "calc/calcinputs.h"
#include "calc/tadcalcs.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "measured/ffcalc.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zelkor;

namespace {

// Copies files only, so a directory without files is not recreated. The target path is joined as
// plain text, so `to` has to end with a slash.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + QDir(from).relativeFilePath(f);
        // QFile::copy does not create directories, so the parent of each file is made first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(f, target);
    }
}

void ffcalcExampleWell(benchmark::State& state) {
    QTemporaryDir tmp;
    const QString sys = tmp.path() + "/";
    copyTree(QStringLiteral(ZELKOR_SYSDIR_BUILD "/"), sys);
    const QString well = sys + "EXAMPLE/", scen = well + "PLAN1/";
    data::getdirectories({sys, well, scen, scen + "backup/", "P"});
    data::initdatasets();
    data::initunits();
    data::loadscenario();

    measured::FfInputs in;
    in.tad = calc::readCalcInputs();
    in.tad.trace = {};
    in.pubw = in.tad.scen.num("pubw");
    in.sobw = in.tad.scen.num("sobw");
    in.bittrq = in.tad.scen.num("bittrq");
    in.ffmin = in.tad.scen.num("ffmin");
    in.ffinc = in.tad.scen.num("ffinc");
    // The search has to run at the same weight as the reference loads, which are made below with
    // tad_setwob(ref, 0).
    in.set.fixedWob = true;
    in.set.wob = 0;
    in.set.measuredMud = false;

    // 500 rows from 7,010 ft to TD, loads at 0.22 (pick-up), 0.28 (slack-off), 0.31 (torque).
    const int rows = int(state.range(0));
    const double td = in.tad.scen.num("depth");
    calc::TadState ref;
    if (!calc::tad_load(ref, in.tad)) {
        state.SkipWithError("the example well does not load");
        return;
    }
    calc::tad_setwob(ref, 0);
    calc::tad_rpmropseries(ref, false, false, false);
    // Each call sets the friction factor and recalculates the shared `ref` for one bit depth, then
    // takes the first case of the load asked for: kind 0 pick-up, 1 slack-off, otherwise torque.
    auto loadAt = [&](double depth, double ff, int kind) {
        calc::tad_setffseries(ref, ff, 0);
        calc::tad_calc(ref, -1, depth);
        calc::Cases pu, so, tq;
        calc::tad_surfloads(ref, pu, so, tq);
        return kind == 0 ? pu[0] : kind == 1 ? so[0] : tq[0];
    };
    for (int r = 0; r < rows; ++r) {
        measured::FfRow row;
        row.phys = r;
        // Even spacing with both ends included: of 500 rows, row 0 is at 7010 and row 499 at td.
        // The max keeps a single row from dividing by zero.
        row.depth = 7010 + (td - 7010) * r / std::max(1, rows - 1);
        // The readings include the same pubw, sobw and bittrq that the search gets in `in`.
        row.puhl = loadAt(row.depth, 0.22, 0) + in.pubw;
        row.sohl = loadAt(row.depth, 0.28, 1) + in.sobw;
        row.obt = loadAt(row.depth, 0.31, 2) + in.bittrq;
        in.rows.push_back(row);
    }

    for (auto _ : state) {
        // A new state each time, so no iteration starts from the results of the one before.
        calc::TadState s;
        measured::FfResult result;
        if (!measured::ffcalc(s, in, result))
            state.SkipWithError("the calculation failed");
        if (result.unmatched > 0)
            state.SkipWithError("a reading found no factor");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(ffcalcExampleWell)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
