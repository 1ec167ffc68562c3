// The log window's filter over a raw log of 1,000,000 rows x 20 fields (TIME,
// DEPTH and 18 curves), depths stored in feet and shown in metres: the filter
// "DEPTH > 2000" compares what the window shows. The table is written once as
// CSV (log_1M_x_20.csv) for the pandas boolean mask that peer_logfilter.py
// times on the same rows.

#include "data/dataset.h"
#include "data/units.h"
#include "logs/logdata.h"

#include "benchdata.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using namespace zelkor;

namespace {

constexpr int kRows = 1000000;
constexpr int kCurves = 18;

struct BigLog {
    data::Dataset ds{QStringLiteral("GR TR01")};
    std::vector<int> units;
    BigLog() {
        data::initunits();
        data::setunits("2"); // depths in metres
        ds.addField("TIME", data::FieldType::DateTime);
        ds.addField("DEPTH", data::FieldType::Float);
        units = {0, 1};
        for (int c = 0; c < kCurves; ++c) {
            ds.addField(QStringLiteral("C%1").arg(c + 1), data::FieldType::Float);
            units.push_back(c % 3 == 0 ? 0 : -2);
        }
        ds.createDataSet();
        ds.reserve(kRows);
        const qint64 t0 = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        for (int r = 0; r < kRows; ++r) {
            const int p = ds.appendRaw();
            ds.setCell(p, 0, QDateTime::fromMSecsSinceEpoch(t0 + qint64(r) * 5000, Qt::UTC));
            ds.setCell(p, 1, 1000.0 + r * 0.01); // feet: 1000 to 11000
            for (int c = 0; c < kCurves; ++c)
                ds.setCell(p, 2 + c, 50 + 40 * std::sin(r * 0.001 * (c + 1)) + (r % 7) * 0.125);
        }
        ds.invalidateOrder();
        writeCsv();
    }
    // The same rows for the peer, written once.
    void writeCsv() const {
        const QString path = bench::benchdatadir() + QStringLiteral("/log_1M_x_20.csv");
        if (QFile::exists(path))
            return;
        QFile f(path + QStringLiteral(".part"));
        if (!f.open(QIODevice::WriteOnly))
            return;
        QByteArray out = "TIME,DEPTH";
        for (int c = 0; c < kCurves; ++c)
            out += ",C" + QByteArray::number(c + 1);
        out += '\n';
        char buf[40];
        for (int r = 0; r < ds.physicalCount(); ++r) {
            out += ds.cell(r, 0).toDateTime().toString(Qt::ISODate).toLatin1();
            for (int c = 1; c < ds.fieldCount(); ++c) {
                std::snprintf(buf, sizeof buf, ",%.17g", ds.cellFloat(r, c));
                out += buf;
            }
            out += '\n';
            if (out.size() > (1 << 22)) {
                f.write(out);
                out.clear();
            }
        }
        f.write(out);
        f.close();
        QFile::remove(path);
        f.rename(path);
    }
};

BigLog& bigLog() {
    static BigLog b;
    return b;
}

void filterDepth(benchmark::State& state) {
    BigLog& b = bigLog();
    for (auto _ : state) {
        b.ds.setFiltered(false);
        const Status st = logs::applylogfilter(b.ds, b.units, "DEPTH > 2000");
        benchmark::DoNotOptimize(b.ds.recordCount());
        if (!st)
            state.SkipWithError("filter refused");
    }
    state.counters["rows_shown"] = b.ds.recordCount();
    b.ds.setFiltered(false);
}

} // namespace

BENCHMARK(filterDepth)->Unit(benchmark::kMillisecond)->Iterations(5);
