// The log text import of a comma separated raw log of 1,000,000 lines x 20
// fields (TIME from a date and a time in the first column, DEPTH in metres
// and 18 curves; about 150 MB) into a pooled log table, the table file
// written: what the import dialog runs after its question. The raw file stays
// as logimport_1M_x_20.csv for peer_logimport.py (pandas read_csv with the dates).
// process_cpu_ms is the CPU time of all threads per import.

#include "benchcpu.h"
#include "benchdata.h"
#include "benchmemory.h"

#include "data/dataset.h"
#include "data/logpool.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logimport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using namespace zelkor;

namespace {

constexpr int kLines = 1000000;
constexpr int kCurves = 18;
// The one name that ties together the field rows in logfld, the pooled table and the import table.
const QString kTable = QStringLiteral("RAW01");

// Writes the raw file and prepares all that an import needs: the field list, the open table, the
// column places and the units. The well directories in `tmp` vanish at the end, while the raw file
// lies outside them and stays.
struct RawCsv {
    QTemporaryDir tmp;
    QString file;
    qint64 bytes = 0;
    int handle = 0;
    logs::LogImportTable table;
    logs::LogImportSettings settings;

    RawCsv() {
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
        data::Dataset& logfld = data::table("logfld");
        // Adds one field to the list of the table. These rows have to be posted before the pool
        // opens the table and logimporttable reads its fields.
        const auto field = [&](double no, const QString& name, const char* type, int unit) {
            logfld.append();
            logfld.setValue("TABLE", kTable);
            logfld.setValue("NO", no);
            logfld.setValue("FIELD", name);
            logfld.setValue("TYPE", type);
            logfld.setValue("UNITTYPE", unit);
            logfld.post();
        };
        field(1, "TIME", "T", 0);
        field(2, "DEPTH", "F", 1);
        for (int c = 0; c < kCurves; ++c)
            field(3 + c, QStringLiteral("C%1").arg(c + 1), "F", c % 3 == 0 ? 0 : -2);

        // Left in the bench data directory for peer_logimport.py.
        file = bench::benchdatafile(QStringLiteral("logimport_1M_x_20.csv"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        std::string buf;
        // Lines are gathered in a buffer of about 4 MB and written in blocks, which saves a
        // million small writes.
        buf.reserve(1 << 22);
        char line[512];
        const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        // A null date differs from any real one, so the first line always fills dayText.
        QDate day;
        char dayText[16] = {};
        for (int r = 0; r < kLines; ++r) {
            // Lines are 5 seconds apart, so a day lasts 17,280 lines and its date text is made
            // only once for them.
            const qint64 s = qint64(r) * 5;
            const QDate d = t0.date().addDays(s / 86400);
            if (d != day) {
                day = d;
                std::snprintf(dayText, sizeof dayText, "%04d-%02d-%02d", d.year(), d.month(), d.day());
            }
            const int sod = int(s % 86400);
            int n = std::snprintf(line, sizeof line, "%s %02d:%02d:%02d,%.2f", dayText, sod / 3600, sod / 60 % 60,
                                  sod % 60, 300.0 + r * 0.003);
            // `n` is the length so far: each curve is added at the end of the line and may use
            // only what is left of it. A full line comes to some 150 characters, well within the
            // 512.
            for (int c = 0; c < kCurves; ++c)
                n += std::snprintf(line + n, sizeof line - size_t(n), ",%.3f",
                                   50 + 40 * std::sin(r * 0.001 * (c + 1)) + (r % 7) * 0.125);
            // Replaces the closing zero of snprintf; the line is appended by its length, so it
            // needs none.
            line[n++] = '\n';
            buf.append(line, size_t(n));
            if (buf.size() > (1u << 22)) {
                out.write(buf.data(), qint64(buf.size()));
                buf.clear();
            }
        }
        // Writes the rest that never filled a block. The file must be closed before its size is
        // taken.
        out.write(buf.data(), qint64(buf.size()));
        out.close();
        bytes = QFileInfo(file).size();

        handle = data::openlogpool(kTable);
        table = logs::logimporttable(kTable);
        for (logs::LogImportField& f : table.fields)
            f.spos = f.field == u"DEPTH" ? 2 : 3 + f.field.mid(1).toInt() - 1;
        settings.layout = logs::ImportLayout::Csv;
        settings.units[1] = 2; // metres
    }
};

RawCsv& rawCsv() {
    // The file is written and the table opened once, at the first call.
    static RawCsv r;
    return r;
}

void BM_LogImportCsv(benchmark::State& state) {
    RawCsv& raw = rawCsv();
    // Comes after rawCsv(), so the memory used to build the raw file does not count in the peak.
    bench::resetPeak();
    // Resident memory before the first import, the base for table_held_MB.
    const long before = bench::procStatusKb("VmRSS:");
    int records = 0;
    bench::ProcessCpu cpu(state); // reading and writing run on every core
    for (auto _ : state) {
        const logs::LogReadResult r = logs::importlogfile(raw.handle, raw.file, raw.table, raw.settings);
        // A failed import ends the benchmark here, so no counters are given for it.
        if (!r.status) {
            state.SkipWithError(r.status.message().toStdString().c_str());
            return;
        }
        records = r.records;
    }
    state.counters["records"] = records;
    state.counters["file_MB"] = double(raw.bytes) / 1e6;
    // Growth of the resident memory from before the first import to after the last. The status
    // values are in kB, so these counters are in units of 1024 kB, while file_MB counts millions
    // of bytes.
    state.counters["table_held_MB"] = double(bench::procStatusKb("VmRSS:") - before) / 1024.0;
    // The highest resident memory since resetPeak, over all iterations together.
    state.counters["peak_RSS_MB"] = double(bench::procStatusKb("VmHWM:")) / 1024.0;
    state.counters["RSS_MB"] = double(bench::procStatusKb("VmRSS:")) / 1024.0;
}
BENCHMARK(BM_LogImportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
