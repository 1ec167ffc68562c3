// Fuzz target: the generic table import of a library table, the file and the
// columns from the input. Any file is read or refused with a message, and no
// value a table cannot hold is stored.

#include "data/dataset.h"
#include "measured/tabimport.h"

#include "fuzzinput.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

int position(uint8_t b) {
    switch (b) {
    case 0xFF:
        return INT_MIN;
    case 0xFE:
        return INT_MAX;
    default:
        return int(b % 24) - 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor;
    using namespace zelkor::measured;
    using data::FieldType;
    if (size < 7)
        return 0;
    static QTemporaryDir dir;
    // A library table of every kind of field the definitions give.
    const QList<TabField> fields = {{1, "CODE", "Code", "S", 0},
                                    {2, "DENSITY", "Density", "F", 3},
                                    {3, "COUNT", "Count", "I", 0},
                                    {4, "WHEN", "When", "T", 0},
                                    {5, "NOTE", "Note", "W", 0}};
    data::Dataset work(QStringLiteral("fuzzlib"));
    work.addField("CODE", FieldType::String, 10);
    work.addField("DENSITY", FieldType::Float);
    work.addField("COUNT", FieldType::Integer);
    work.addField("WHEN", FieldType::DateTime);
    work.addField("NOTE", FieldType::WideString, 30);
    work.createDataSet();

    TabImportSettings s;
    s.table = QStringLiteral("fuzzlib");
    s.layout = ImportLayout(data[0] % 3);
    s.firstLine = int(data[0] >> 2) % 4;
    for (int k = 0; k < fields.size(); ++k) {
        const int start = position(data[1 + k]);
        s.columns << ImportColumn{start, start > INT_MAX - 8 ? start : start + int(data[6] % 8)};
    }
    s.factors[3] = data[6] & 0x80 ? 0.12 : 1.0;
    if (data[6] & 0x40)
        s.nulls = QStringLiteral(";-999;;inf");

    const QString file = dir.filePath(QStringLiteral("lib.txt"));
    if (!writeinput(file, data, size, 7))
        return 0;
    const ImportCounts r = readtabfile(file, s, fields, work);
    if (!r.status.ok()) {
        if (r.status.message().isEmpty())
            __builtin_trap(); // a refusal says why
        return 0;
    }
    if (r.rows != work.physicalCount() || r.added != r.rows)
        __builtin_trap();
    for (int row = 0; row < work.physicalCount(); ++row)
        if (!work.cellIsNull(row, 1) && !std::isfinite(work.cellFloat(row, 1)))
            __builtin_trap(); // no value a table cannot hold
    return 0;
}
