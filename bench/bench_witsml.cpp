// WITSML log load: a 1.4.1.1 log of about 100 MB with 20 curves (depth, 18
// readings, a time stamp), its load time and the peak memory of the load as a
// multiple of the file size.

#include "logs/witsmllog.h"

#include "benchmemory.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>

using namespace zelkor;

namespace {

constexpr qint64 kTargetBytes = 100'000'000;
constexpr int kReadings = 18;

QString witsmlFile() {
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("big.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return path;
    QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<logs xmlns=\"http://www.witsml.org/schemas/1series\" version=\"1.4.1.1\">\n"
                      "<documentInfo><documentName>bench</documentName></documentInfo>\n"
                      "<log uidWell=\"W\" uidWellbore=\"B\" uid=\"L\"><nameWell>Bench well</nameWell>"
                      "<name>Depth log</name><indexType>measured depth</indexType>"
                      "<startIndex uom=\"m\">1000</startIndex><nullValue>-999.25</nullValue>\n";
    QByteArray names = "DEPT", units = "m";
    auto curve = [&head](const QByteArray& m, const QByteArray& unit, const char* type) {
        head += "<logCurveInfo uid=\"" + m + "\"><mnemonic>" + m + "</mnemonic><unit>" + unit +
                "</unit><curveDescription>" + m + " reading</curveDescription><typeLogData>" + type +
                "</typeLogData></logCurveInfo>\n";
    };
    curve("DEPT", "m", "double");
    for (int c = 0; c < kReadings; ++c) {
        const QByteArray m = "C" + QByteArray::number(c);
        curve(m, "unit", "double");
        names += "," + m;
        units += ",unit";
    }
    curve("TIME", "", "date time");
    names += ",TIME";
    units += ",";
    head += "<logData><mnemonicList>" + names + "</mnemonicList><unitList>" + units + "</unitList>\n";
    f.write(head);
    QByteArray chunk;
    char buf[64];
    for (qint64 row = 0; f.size() + chunk.size() < kTargetBytes; ++row) {
        chunk += "<data>";
        std::snprintf(buf, sizeof buf, "%.2f", 1000.0 + double(row) * 0.1);
        chunk += buf;
        for (int c = 0; c < kReadings; ++c) {
            if ((row + c) % 97 == 0) {
                chunk += ",-999.25";
                continue;
            }
            std::snprintf(buf, sizeof buf, ",%.4f", double((row * 31 + c * 17) % 100000) / 7.0);
            chunk += buf;
        }
        std::snprintf(buf, sizeof buf, ",2026-12-17T%02d:%02d:%02d.000Z", int(row / 3600 % 24), int(row / 60 % 60),
                      int(row % 60));
        chunk += buf;
        chunk += "</data>\n";
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    f.write("</logData></log></logs>\n");
    return path;
}

void loadWitsml(benchmark::State& state) {
    const QString path = witsmlFile();
    int rows = 0;
    for (auto _ : state) {
        logs::WitsmlLog log;
        if (!logs::readWitsmlFile(path, log).ok())
            state.SkipWithError("load failed");
        rows = log.data.recordCount();
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["rows"] = rows;
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}

// The peak growth of the resident set over a load, the tables kept, as a
// multiple of the file size.
void memoryOfWitsmlLoad(benchmark::State& state) {
    const QString path = witsmlFile();
    const double fileMb = double(QFileInfo(path).size()) / 1e6;
    for (auto _ : state) {
        malloc_trim(0);
        const long rssBefore = bench::procStatusKb("VmRSS:");
        bench::resetPeak();
        auto log = std::make_unique<logs::WitsmlLog>();
        (void)logs::readWitsmlFile(path, *log);
        const long peak = bench::procStatusKb("VmHWM:");
        state.counters["file_MB"] = fileMb;
        state.counters["peak_growth_x_file"] = double(peak - rssBefore) / 1e3 / fileMb;
    }
}

} // namespace

BENCHMARK(loadWitsml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(memoryOfWitsmlLoad)->Unit(benchmark::kMillisecond)->Iterations(1);
