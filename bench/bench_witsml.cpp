// WITSML log load: about 100 MB in the shape a real server gives a 1.4.1.1
// time log: a date-time index curve first, 48 more curves (depth readings,
// drilling and mud readings sampled at their own rates, so most rows leave
// many values empty, a few -999.25 nulls and a text activity code), the curve
// list with its index ranges, and the common data after the rows. Its load
// time (and the CPU of all its threads), and the peak memory of the load as
// a multiple of the file size. The file stays as witsml_141_100MB.xml for
// peer_witsml.py (the lxml parse of the same file).

#include "logs/witsmllog.h"

#include "benchcpu.h"
#include "benchdata.h"
#include "benchmemory.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>

using namespace zelkor;

namespace {

constexpr qint64 kTargetBytes = 100'000'000;

struct Curve {
    const char* mnemonic;
    const char* unit;
    const char* description;
    int every;    // a value on every this many rows, empty on the others
    double base;  // the value moves about this
    int decimals; // -1: the text activity code
};

// The curves after the time index.
const Curve kCurves[] = {
    {"DEPT", "m", "Measured depth of the bit", 1, 2500, 2},
    {"DMEA", "m", "Hole depth", 1, 2510, 2},
    {"DVER", "m", "True vertical depth of the hole", 1, 2300, 2},
    {"BPOS", "m", "Block position", 1, 15, 3},
    {"ROPA", "m/h", "Rate of penetration, averaged", 1, 22, 2},
    {"HKLA", "kkgf", "Hookload, averaged", 1, 110, 2},
    {"HKLX", "kkgf", "Hookload, highest", 2, 118, 2},
    {"WOBA", "kkgf", "Weight on bit, averaged", 1, 9, 3},
    {"WOBX", "kkgf", "Weight on bit, highest", 2, 12, 3},
    {"TQA", "kN.m", "Surface torque, averaged", 1, 14, 3},
    {"TQX", "kN.m", "Surface torque, highest", 2, 17, 3},
    {"RPMA", "rpm", "Surface rotation, averaged", 1, 120, 1},
    {"SPPA", "kPa", "Standpipe pressure, averaged", 1, 18500, 1},
    {"CHKP", "kPa", "Choke pressure", 5, 120, 1},
    {"SPM1", "1/min", "Pump 1 strokes", 1, 95, 1},
    {"SPM2", "1/min", "Pump 2 strokes", 1, 95, 1},
    {"SPM3", "1/min", "Pump 3 strokes", 3, 0, 1},
    {"TVA", "m3", "Active tank volume", 2, 85, 3},
    {"TVT", "m3", "Trip tank volume", 5, 4, 3},
    {"MFIA", "L/min", "Mud flow in, averaged", 1, 2400, 1},
    {"MFOP", "%", "Mud flow out, paddle", 1, 48, 1},
    {"MDIA", "g/cm3", "Mud density in", 3, 1.32, 4},
    {"MDOA", "g/cm3", "Mud density out", 3, 1.33, 4},
    {"MTIA", "degC", "Mud temperature in", 5, 38, 2},
    {"MTOA", "degC", "Mud temperature out", 5, 52, 2},
    {"ECDT", "g/cm3", "Circulating density at the bit", 2, 1.41, 4},
    {"GASA", "%", "Total gas", 2, 0.8, 3},
    {"METH", "ppm", "Methane", 10, 5200, 0},
    {"ETH", "ppm", "Ethane", 10, 420, 0},
    {"PRP", "ppm", "Propane", 10, 150, 0},
    {"IBUT", "ppm", "Iso-butane", 10, 30, 0},
    {"NBUT", "ppm", "Normal butane", 10, 35, 0},
    {"IPEN", "ppm", "Iso-pentane", 10, 8, 0},
    {"NPEN", "ppm", "Normal pentane", 10, 9, 0},
    {"CO2", "%", "Carbon dioxide", 10, 0.1, 3},
    {"H2S", "ppm", "Hydrogen sulphide", 10, 0, 0},
    {"DXC", "unitless", "Corrected drilling exponent", 2, 1.4, 4},
    {"TDH", "m", "Bit depth, last connection", 30, 2490, 2},
    {"STKC", "unitless", "Total strokes", 1, 450000, 0},
    {"LAGD", "m", "Lagged depth", 2, 2450, 2},
    {"LAGT", "min", "Lag time", 5, 38, 2},
    {"BHTA", "degC", "Bottom-hole temperature", 20, 96, 2},
    {"BHPA", "kPa", "Bottom-hole pressure", 20, 32000, 1},
    {"VIBA", "g", "Downhole vibration, axial", 4, 1.1, 3},
    {"VIBL", "g", "Downhole vibration, lateral", 4, 2.3, 3},
    {"SSTK", "unitless", "Stick-slip index", 4, 0.3, 4},
    {"INCL", "dega", "Inclination at the sensor", 50, 42, 2},
    {"ACTC", "unitless", "Rig activity code", 1, 0, -1},
};
constexpr int kCurveCount = int(sizeof kCurves / sizeof kCurves[0]);
const char* const kActivities[] = {"DRILLING", "DRILLING", "DRILLING", "REAMING", "CONNECTION", "CIRCULATING"};

QByteArray stamp(qint64 second) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "2026-11-%02dT%02d:%02d:%02d.000Z", int(1 + second / 86400), int(second / 3600 % 24),
                  int(second / 60 % 60), int(second % 60));
    return buf;
}

QString witsmlFile() {
    static QString path;
    if (!path.isEmpty())
        return path;
    path = bench::benchdatafile(QStringLiteral("witsml_141_100MB.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return path;
    // The rows come first, so the header can give the index range they span.
    QByteArray rows;
    rows.reserve(kTargetBytes);
    char buf[64];
    qint64 row = 0;
    for (; rows.size() < kTargetBytes - 60000; ++row) {
        rows += "<data>";
        rows += stamp(row * 5);
        for (int c = 0; c < kCurveCount; ++c) {
            const Curve& k = kCurves[c];
            rows += ',';
            if (row % k.every != 0)
                continue; // not sampled on this row
            if ((row * 7 + c * 13) % 211 == 0) {
                rows += "-999.25";
                continue;
            }
            if (k.decimals < 0) {
                rows += kActivities[(row / 720) % 6];
                continue;
            }
            const double wave = double((row * 37 + c * 101) % 1000) / 1000.0 - 0.5;
            const double v = k.base * (1.0 + 0.05 * wave) + (c < 3 ? double(row) * 0.01 : 0.0);
            std::snprintf(buf, sizeof buf, "%.*f", k.decimals, v);
            rows += buf;
        }
        rows += "</data>\n";
    }
    const QByteArray first = stamp(0), last = stamp((row - 1) * 5);
    QByteArray head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<logs xmlns=\"http://www.witsml.org/schemas/1series\" version=\"1.4.1.1\">\n"
        "  <log uidWell=\"W-4711\" uidWellbore=\"B-4711-1\" uid=\"L-TIME-1\">\n"
        "    <nameWell>North Field 7</nameWell>\n    <nameWellbore>North Field 7 main bore</nameWellbore>\n"
        "    <name>Surface data, time</name>\n    <objectGrowing>false</objectGrowing>\n"
        "    <serviceCompany>Mud logging unit</serviceCompany>\n    <runNumber>3</runNumber>\n"
        "    <creationDate>2026-11-01T00:00:00.000Z</creationDate>\n"
        "    <description>Time log from the rig site</description>\n"
        "    <indexType>date time</indexType>\n    <startDateTimeIndex>" +
        first + "</startDateTimeIndex>\n    <endDateTimeIndex>" + last +
        "</endDateTimeIndex>\n    <direction>increasing</direction>\n    <indexCurve>TIME</indexCurve>\n"
        "    <nullValue>-999.25</nullValue>\n";
    QByteArray names = "TIME", units = "s";
    auto curveInfo = [&](const QByteArray& m, const QByteArray& unit, const QByteArray& desc, const char* type) {
        head += "    <logCurveInfo uid=\"" + m + "\">\n      <mnemonic>" + m + "</mnemonic>\n      <unit>" + unit +
                "</unit>\n      <mnemAlias>" + m +
                "</mnemAlias>\n      <nullValue>-999.25</nullValue>\n"
                "      <minDateTimeIndex>" +
                first + "</minDateTimeIndex>\n      <maxDateTimeIndex>" + last +
                "</maxDateTimeIndex>\n      <curveDescription>" + desc +
                "</curveDescription>\n"
                "      <typeLogData>" +
                type + "</typeLogData>\n    </logCurveInfo>\n";
    };
    curveInfo("TIME", "s", "Time index", "date time");
    for (const Curve& k : kCurves) {
        curveInfo(k.mnemonic, k.unit, k.description, k.decimals < 0 ? "string" : "double");
        names += ',' + QByteArray(k.mnemonic);
        units += ',' + QByteArray(k.unit);
    }
    head +=
        "    <logData>\n      <mnemonicList>" + names + "</mnemonicList>\n      <unitList>" + units + "</unitList>\n";
    f.write(head);
    f.write(rows);
    f.write("    </logData>\n    <commonData>\n      <dTimCreation>2026-11-01T00:00:00.000Z</dTimCreation>\n"
            "      <dTimLastChange>" +
            last +
            "</dTimLastChange>\n      <itemState>actual</itemState>\n"
            "    </commonData>\n  </log>\n</logs>\n");
    return path;
}

void loadWitsml(benchmark::State& state) {
    const QString path = witsmlFile();
    int rows = 0;
    bench::ProcessCpu cpu(state); // the rows are read on several threads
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
