// Fuzz target: a log text file and the settings of its import, both from the
// input. Any file is read into the table or refused with a message naming
// why, leaving the table empty; its preview is built whatever the settings.

#include "logs/logimport.h"

#include "fuzzinput.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// A column or position from one byte: small values, and the ends of the range.
int position(uint8_t b) {
    switch (b) {
    case 0xFF:
        return INT_MIN;
    case 0xFE:
        return INT_MAX;
    case 0xFD:
        return zelkor::wellbore::kMaxImportColumn + 1;
    default:
        return int(b % 48) - 4;
    }
}

const char* const kDateFormats[] = {"YYYY-MM-DD", "DD/MM/YYYY", "YYMMDD", "Y-M-D", "", "MM-DD-YYYY", "DDMMYYYY"};
const char* const kTimeFormats[] = {"HH:MM:SS", "HHMMSS", "H:M:S", "", "SS", "HH:MM"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor;
    using namespace zelkor::logs;
    using data::Dataset;
    using data::FieldType;
    if (size < 14)
        return 0;
    static QTemporaryDir dir;

    LogImportTable table;
    table.name = QStringLiteral("FUZZ");
    table.timeBased = data[0] & 0x04;
    table.fields.push_back(
        {1, QStringLiteral("DEPTH"), {}, QStringLiteral("F"), 1, position(data[7]), position(data[8])});
    table.fields.push_back(
        {2, QStringLiteral("RUN"), {}, QStringLiteral("I"), 0, position(data[9]), position(data[10])});
    table.fields.push_back(
        {3, QStringLiteral("NOTE"), {}, QStringLiteral("W"), 0, position(data[11]), position(data[12])});

    LogImportSettings s;
    s.layout = ImportLayout(data[0] % 3);
    s.dateStart = position(data[1]);
    s.dateFirst = position(data[2]);
    s.timeStart = position(data[3]);
    s.timeFirst = position(data[4]);
    s.dateFormat = QString::fromLatin1(kDateFormats[data[5] % std::size(kDateFormats)]);
    s.timeFormat = QString::fromLatin1(kTimeFormats[data[6] % std::size(kTimeFormats)]);
    s.firstLine = int(data[13] % 4);
    s.width = int(data[13] >> 2) - 8;
    s.units[1] = data[0] & 0x08 ? 2 : 1;
    if (data[0] & 0x10)
        s.nulls = QStringLiteral("-999;;x;nan");

    const QString file = dir.filePath(QStringLiteral("log.txt"));
    if (!writeinput(file, data, size, 14))
        return 0;
    QStringList lines;
    if (wellbore::readlines(file, wellbore::kPreviewLines, lines).ok())
        (void)logpreviewlines(lines, table, s);

    Dataset out(QStringLiteral("fuzz"));
    if (table.timeBased)
        out.addField("TIME", FieldType::DateTime);
    out.addField("DEPTH", FieldType::Float);
    out.addField("RUN", FieldType::Integer);
    out.addField("NOTE", FieldType::WideString, 20);
    out.createDataSet();
    LogImportPlan plan;
    if (!planlogimport(table, s, out, plan).ok())
        return 0;
    const LogReadResult r = readlogfile(file, plan, out, {}, 1 + (data[0] >> 7));
    if (!r.status.ok()) {
        if (r.status.message().isEmpty() || out.physicalCount() != 0)
            __builtin_trap(); // a refusal says why and keeps nothing
        return 0;
    }
    if (r.records != out.physicalCount())
        __builtin_trap();
    const int depth = out.fieldIndex(QStringLiteral("DEPTH"));
    for (int row = 0; row < out.physicalCount(); ++row)
        if (!out.cellIsNull(row, depth) && !std::isfinite(out.cellFloat(row, depth)))
            __builtin_trap(); // no value a curve cannot hold
    return 0;
}
