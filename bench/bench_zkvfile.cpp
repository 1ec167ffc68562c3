// Table file speed: save and load of a large float table and of a mixed table,
// beside a bare pugixml parse of the same file (the floor a reader can reach).

#include "data/dataset.h"
#include "data/zkvfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <malloc.h>

using namespace zelkor;
using namespace zelkor::data;

namespace {

QTemporaryDir& tempDir() {
    static QTemporaryDir d;
    return d;
}

void fillFloats(Dataset& ds, int rows, int cols) {
    ds.clearFields();
    for (int c = 0; c < cols; ++c)
        ds.addField(QStringLiteral("F%1").arg(c), FieldType::Float);
    ds.createDataSet();
    ds.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        int p = ds.appendRaw();
        for (int c = 0; c < cols; ++c)
            ds.setCell(p, c, 1000.0 * r / 7.0 + c * 0.123456789);
    }
    ds.invalidateOrder();
}

void fillMixed(Dataset& ds, int rows) {
    ds.clearFields();
    ds.addField("CODE", FieldType::String, 20);
    ds.addField("NAME", FieldType::WideString, 40);
    ds.addField("USER", FieldType::Boolean);
    ds.addField("DEPTH", FieldType::Float);
    ds.addField("NO", FieldType::Integer);
    ds.addField("DATE", FieldType::Date);
    ds.addField("STAMP", FieldType::DateTime);
    ds.addField("REMARK", FieldType::Memo);
    ds.createDataSet();
    for (int r = 0; r < rows; ++r) {
        int p = ds.appendRaw();
        ds.setCell(p, 0, QStringLiteral("C%1").arg(r));
        ds.setCell(p, 1, QStringLiteral("Well \u2013 %1").arg(r));
        ds.setCell(p, 2, r % 2 == 0);
        ds.setCell(p, 3, r * 0.5);
        ds.setCell(p, 4, r);
        ds.setCell(p, 5, QDate(2024, 1, 1).addDays(r % 1000));
        ds.setCell(p, 6, QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3), Qt::UTC).addSecs(r));
        if (r % 10 == 0)
            ds.setCell(p, 7, QStringLiteral("note %1").arg(r));
    }
    ds.invalidateOrder();
}

const QString& floatFile() {
    static QString path = [] {
        QString p = tempDir().filePath("floats.zkv");
        Dataset ds("floats");
        fillFloats(ds, 1000000, 20);
        ds.saveToFile(p);
        return p;
    }();
    return path;
}

const QString& mixedFile() {
    static QString path = [] {
        QString p = tempDir().filePath("mixed.zkv");
        Dataset ds("mixed");
        fillMixed(ds, 100000);
        ds.saveToFile(p);
        return p;
    }();
    return path;
}

void bareParse(benchmark::State& state, const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    for (auto _ : state) {
        QByteArray copy = bytes;
        copy.detach();
        pugi::xml_document doc;
        auto res = doc.load_buffer_inplace(copy.data(), size_t(copy.size()), pugi::parse_escapes | pugi::parse_eol);
        benchmark::DoNotOptimize(res);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void load(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        Dataset ds("t");
        Status s = ds.loadFromFile(path);
        if (!s)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

void save(benchmark::State& state, const QString& path) {
    Dataset ds("t");
    ds.loadFromFile(path);
    const QString out = path + ".out";
    for (auto _ : state) {
        Status s = ds.saveToFile(out);
        if (!s)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

// Building the packet text alone, without the file system.
void encode(benchmark::State& state, const QString& path) {
    Dataset ds("t");
    ds.loadFromFile(path);
    for (auto _ : state) {
        QByteArray b = packetBytes(ds);
        benchmark::DoNotOptimize(b.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

size_t heapInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// The memory a loaded 1M x 20 float table holds, reported as a counter.
void memoryOfLoadedFloats(benchmark::State& state) {
    for (auto _ : state) {
        malloc_trim(0);
        size_t before = heapInUse();
        auto ds = std::make_unique<Dataset>("t");
        ds->loadFromFile(floatFile());
        malloc_trim(0);
        size_t after = heapInUse();
        state.counters["MB_held"] = double(after - before) / 1e6;
        state.counters["MB_raw_values"] = 1e6 * 20 * 8 / 1e6;
    }
}

} // namespace

BENCHMARK_CAPTURE(bareParse, floats_1M_x_20, floatFile())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(load, floats_1M_x_20, floatFile())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(save, floats_1M_x_20, floatFile())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(encode, floats_1M_x_20, floatFile())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(bareParse, mixed_100k, mixedFile())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, mixed_100k, mixedFile())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(save, mixed_100k, mixedFile())->Unit(benchmark::kMillisecond);
BENCHMARK(memoryOfLoadedFloats)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
