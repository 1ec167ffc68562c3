// The log data window on a raw log of 1,000,000 rows x 20 curves (TIME,
// DEPTH and 18 curves), pooled as the window finds it after loading: opening
// its grid model, a sort on two columns and the export of every field (the
// filter is timed in bench_logfilter.cpp, beside its peer).

#include "common/datasetmodel.h"
#include "data/dataset.h"
#include "data/logpool.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdata.h"
#include "logs/ttflogdet.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zelkor;

namespace {

constexpr int kRows = 1000000;
constexpr int kCurves = 18;

// The pooled log table that the benchmarks share, with the well directories it belongs to. Its
// field list is first written to logfld, then the pool opens the table under that name, and the
// rows are filled in directly. `tmp` also takes the export file, so it must last as long as the
// benchmarks.
struct BigLog {
    QTemporaryDir tmp;
    int handle = 0;
    std::vector<int> units;
    BigLog() {
        const QString sys = tmp.path() + "/", well = sys + "WELL1/", scen = well + "SC1/";
        QDirIterator it(QStringLiteral(ZELKOR_SYSDIR_BUILD), QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile::copy(f, sys + QFileInfo(f).fileName());
        }
        QDir().mkpath(scen);
        data::getdirectories({sys, well, scen, scen + "backup/", "P"});
        data::initdatasets();
        data::initunits();
        data::setunits("2"); // depths in metres
        data::Dataset& logfld = data::table("logfld");
        // Posts one row of the field list. `no` gives the order of the fields, and the cell
        // numbers used below follow it: 0 is TIME, 1 is DEPTH and the curves start at 2.
        const auto field = [&](double no, const QString& name, const char* type, int unit) {
            logfld.append();
            logfld.setValue("TABLE", "GR TR01");
            logfld.setValue("NO", no);
            logfld.setValue("FIELD", name);
            logfld.setValue("TYPE", type);
            logfld.setValue("UNITTYPE", unit);
            logfld.post();
        };
        field(1, "TIME", "T", 0);
        field(2, "DEPTH", "F", 1);
        // C1, C4, C7 and so on get unit type 0, the others -2.
        for (int c = 0; c < kCurves; ++c)
            field(3 + c, QStringLiteral("C%1").arg(c + 1), "F", c % 3 == 0 ? 0 : -2);
        handle = data::openlogpool("GR TR01");
        data::Dataset& ds = *data::logpoolset(handle);
        // Room for all rows at once, so the table does not grow step by step while it is filled.
        ds.reserve(kRows);
        const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        for (int r = 0; r < kRows; ++r) {
            const int p = ds.appendRaw();
            ds.setCell(p, 0, t0.addSecs(r * 5));
            ds.setCell(p, 1, 1000.0 + r * 0.01); // feet: 1000 to 11000
            for (int c = 0; c < kCurves; ++c)
                ds.setCell(p, 2 + c, 50 + 40 * std::sin(r * 0.001 * (c + 1)) + (r % 7) * 0.125);
        }
        ds.invalidateOrder();
        units = logs::logunittypes(ds, "GR TR01");
    }
    // Looks the table up by its handle each time, so no pointer into the pool is kept.
    data::Dataset& ds() { return *data::logpoolset(handle); }
};

// Built at the first call from a benchmark, which is after main has made the application.
BigLog& bigLog() {
    static BigLog b;
    return b;
}

void openModel(benchmark::State& state) {
    BigLog& b = bigLog();
    for (auto _ : state) {
        // Takes away the order left by the iteration before, so that the ordering by TIME below is
        // work again each time.
        b.ds().setIndexFieldNames(QString());
        app::DatasetModel model;
        model.setColumns(app::logcolumns(b.ds(), b.units));
        model.setDataset(&b.ds());
        // The order is set with the model already attached, so what the model does about the
        // change is timed too.
        b.ds().setIndexFieldNames("TIME"); // the window orders by the first field
        b.ds().first();
        // The first screen of rows.
        QString text;
        // A grid asks for its cells as it paints; reading 40 rows through the model stands for
        // that without a window.
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                text = model.data(model.index(r, c)).toString();
        benchmark::DoNotOptimize(text);
        // Detached while both still exist: the model ends with this iteration, but the table lives
        // on.
        model.setDataset(nullptr);
    }
}

void sortTwoColumns(benchmark::State& state) {
    BigLog& b = bigLog();
    for (auto _ : state) {
        // Without clearing the order first, a later iteration would ask for the one already set
        // and might have nothing to sort.
        b.ds().setIndexFieldNames(QString());
        b.ds().setIndexFieldNames("C3;DEPTH");
        benchmark::DoNotOptimize(b.ds().recordCount());
        b.ds().first();
    }
    // Leaves the table unordered for the benchmark that runs next.
    b.ds().setIndexFieldNames(QString());
}

void exportAll(benchmark::State& state) {
    BigLog& b = bigLog();
    std::vector<logs::ExportField> fields;
    // Each field is tied to its column number in the table. Only unit types from 1 up have a
    // label; for 0 and -2 it stays empty.
    for (const logs::LogField& f : logs::logfields("GR TR01"))
        fields.push_back(
            {b.ds().fieldIndex(f.field), f.field, f.unittype >= 1 ? data::unitlabel(f.unittype) : "", f.unittype});
    // Every iteration writes to the same path, so there is one file to measure at the end.
    const QString path = b.tmp.path() + "/export.txt";
    for (auto _ : state) {
        if (!logs::exportlog(b.ds(), fields, path))
            state.SkipWithError("export failed");
    }
    // Size of the last file written, in millions of bytes.
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}

} // namespace

BENCHMARK(openModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(sortTwoColumns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(exportAll)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // Lets the benchmark run without a display, but keeps a platform the caller has chosen. It
    // must be set before QApplication is made, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made before the benchmark library reads the arguments, so Qt takes out its own options
    // first.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
