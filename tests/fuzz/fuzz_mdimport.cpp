// Fuzz target: a measured-data text file (torque and drag, hydraulics,
// swab/surge or rock mechanics) and its import settings, both from the input.
// Any file is read or refused with a message; the preview is built whatever
// the settings, and no value a table cannot hold is stored.

#include "data/dataset.h"
#include "measured/textimport.h"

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
        return int(b % 40) - 4;
    }
}

const char* const kTables[] = {"mdtad", "mdhyd", "mdsas", "rockmech"};
const char* const kDateFormats[] = {"dd/MM/yyyy", "yyyy-MM-dd", "M/d/yy", "d.M.yyyy"};

// A work table with the fields of the import's keys, as the definitions give them.
void defineWork(zelkor::data::Dataset& work, const QString& table) {
    using zelkor::data::FieldType;
    using zelkor::measured::KeyType;
    for (const zelkor::measured::ImportKey& k : zelkor::measured::importkeys(table)) {
        switch (k.type) {
        case KeyType::Real:
            work.addField(k.field, FieldType::Float);
            break;
        case KeyType::Integer:
            work.addField(k.field, FieldType::Integer);
            break;
        case KeyType::Text:
            work.addField(k.field, FieldType::String, 8);
            break;
        case KeyType::Date:
            work.addField(k.field, FieldType::Date);
            break;
        }
    }
    if (table == u"mdtad")
        work.addField(QStringLiteral("REAMING"), FieldType::Boolean);
    work.createDataSet();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor;
    using namespace zelkor::measured;
    if (size < 16)
        return 0;
    static QTemporaryDir dir;
    const QString table = QString::fromLatin1(kTables[data[0] % 4]);
    const ImportLayout layout = ImportLayout((data[0] >> 2) % 3);
    const QList<ImportKey>& keys = importkeys(table);
    QList<ImportColumn> columns;
    for (int k = 0; k < keys.size(); ++k)
        columns << (k < 6 ? ImportColumn{position(data[2 + 2 * k]), position(data[3 + 2 * k])} : ImportColumn{});

    const QString file = dir.filePath(QStringLiteral("md.txt"));
    if (!writeinput(file, data, size, 16))
        return 0;
    QStringList lines;
    if (wellbore::readlines(file, wellbore::kPreviewLines, lines).ok()) {
        QList<PreviewMarker> markers;
        for (int k = 0; k < keys.size(); ++k)
            markers << PreviewMarker{keys[k].key, columns[k]};
        (void)previewlines(lines, layout, markers, int(data[14]) - 8, data[15] & 1);
    }

    data::Dataset work(table);
    defineWork(work, table);
    ImportCounts r;
    if (table == u"rockmech") {
        RkmImportSettings s;
        s.layout = layout;
        s.columns = columns;
        s.firstLine = int(data[1] % 4);
        s.minSpacing = double(data[15] % 20) - 2;
        s.depthFactor = data[1] & 0x80 ? 0.3048 : 1.0;
        s.gradFactor = 1.0;
        if (!checkrkmimport(s).status.ok())
            return 0;
        r = readrkmfile(file, s, work);
    } else {
        MdImportSettings s;
        s.table = table;
        s.layout = layout;
        s.columns = columns;
        s.firstLine = int(data[1] % 4);
        s.mode = ExistingData(1 + (data[1] >> 2) % 3);
        s.minRpm = int(data[15] % 50);
        s.dateFormat = QString::fromLatin1(kDateFormats[(data[1] >> 4) % 4]);
        for (const UnitList& u : unitlists(table))
            s.factors[u.cat] = data[1] & 0x80 ? 0.3048 : 1.0;
        if (!checkmdimport(s).status.ok())
            return 0;
        // Rows already there, for the keep and merge modes.
        for (double depth : {0.0, 100.0}) {
            const int row = work.appendRaw();
            work.setCell(row, work.fieldIndex(QStringLiteral("DEPTH")), depth);
        }
        r = readmdfile(file, s, work);
    }
    if (!r.status.ok() && r.status.message().isEmpty())
        __builtin_trap(); // a refusal says why
    if (r.status.ok() && r.rows != work.physicalCount())
        __builtin_trap();
    for (int f = 0; f < work.fieldCount(); ++f)
        if (work.fieldDefs()[size_t(f)].type == data::FieldType::Float)
            for (int row = 0; row < work.physicalCount(); ++row)
                if (!work.cellIsNull(row, f) && !std::isfinite(work.cellFloat(row, f)))
                    __builtin_trap(); // no value a table cannot hold
    return 0;
}
