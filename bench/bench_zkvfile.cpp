// Table file speed: save and load of a large float table and of a mixed table,
// beside a bare pugixml parse of the same file (the floor a reader can reach).

#include "data/dataset.h"
#include "data/zkvfile.h"

#include "benchcpu.h"
#include "benchmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <thread>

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

using bench::processCpuSeconds;

// One bare pugixml in-place parse of the whole file (the floor a reader built
// on a document tree cannot go below): wall and process CPU seconds.
struct Times {
    double wall = 0, cpu = 0;
};
Times bareParseOnce(const QByteArray& bytes) {
    QByteArray copy = bytes;
    copy.detach();
    const double c0 = processCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    {
        pugi::xml_document doc;
        auto res = doc.load_buffer_inplace(copy.data(), size_t(copy.size()), pugi::parse_escapes | pugi::parse_eol);
        benchmark::DoNotOptimize(res);
    }
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), processCpuSeconds() - c0};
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

// Loads with the given number of reader threads (0: one per core). Each
// iteration also times a bare parse of the same file, so the ratios compare
// runs made under the same load of the machine, as our load over the bare
// parse (below 1: faster than the parse alone): time_x_bare by wall time,
// cpu_x_bare by the CPU time the whole process spent, all threads together
// (the fair one on a busy machine, and the price of the extra threads).
void load(benchmark::State& state, const QString& path, int threads) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    PacketReadOptions o;
    o.threads = threads;
    Times bare, ours;
    for (auto _ : state) {
        state.PauseTiming();
        const Times b = bareParseOnce(bytes);
        bare.wall += b.wall;
        bare.cpu += b.cpu;
        state.ResumeTiming();
        const double c0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        {
            Dataset ds("t");
            Status s = readPacket(path, ds, o);
            if (!s)
                state.SkipWithError("load failed");
            benchmark::DoNotOptimize(ds.recordCount());
        }
        ours.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ours.cpu += processCpuSeconds() - c0;
    }
    state.counters["time_x_bare"] = ours.wall / bare.wall;
    state.counters["cpu_x_bare"] = ours.cpu / bare.cpu;
    state.counters["process_cpu_ms"] = ours.cpu * 1e3 / double(state.iterations());
    state.counters["threads"] = threads > 0 ? threads : int(std::thread::hardware_concurrency());
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

// The document reader alone (what files that are not plain get).
void loadDocument(benchmark::State& state, const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const double bare = bareParseOnce(f.readAll()).wall;
    PacketReadOptions o;
    o.documentOnly = true;
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Dataset ds("t");
        if (!readPacket(path, ds, o))
            state.SkipWithError("load failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["time_x_bare"] = (total / double(state.iterations())) / bare;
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

using bench::procStatusKb;

// The memory of a load of the 1M x 20 float table: the peak growth of the
// process (resident set, the mapped file included) and what the loaded table
// holds, both as a multiple of the file size.
void memoryOfLoadedFloats(benchmark::State& state) {
    const double fileMb = double(QFileInfo(floatFile()).size()) / 1e6;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t heapBefore = heapInUse();
        const long rssBefore = procStatusKb("VmRSS:");
        bench::resetPeak();
        auto ds = std::make_unique<Dataset>("t");
        ds->loadFromFile(floatFile());
        const long peak = procStatusKb("VmHWM:");
        malloc_trim(0);
        const size_t heapAfter = heapInUse();
        state.counters["file_MB"] = fileMb;
        state.counters["peak_growth_x_file"] = double(peak - rssBefore) / 1e3 / fileMb;
        state.counters["table_x_file"] = double(heapAfter - heapBefore) / 1e6 / fileMb;
    }
}

} // namespace

BENCHMARK_CAPTURE(bareParse, floats_1M_x_20, floatFile())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(load, floats_1M_x_20, floatFile(), 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(load, floats_1M_x_20_one_thread, floatFile(), 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(loadDocument, floats_1M_x_20, floatFile())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(save, floats_1M_x_20, floatFile())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(encode, floats_1M_x_20, floatFile())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(memoryOfLoadedFloats)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bareParse, mixed_100k, mixedFile())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, mixed_100k, mixedFile(), 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load, mixed_100k_one_thread, mixedFile(), 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(save, mixed_100k, mixedFile())->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The plot benchmarks measure text: fonts need a GUI application (offscreen).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
