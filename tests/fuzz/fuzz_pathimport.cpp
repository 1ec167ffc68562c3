// Fuzz target: a survey file and its import format, both from the input. Any
// format is checked before use; any file is read or refused with a message,
// and the preview is built, without crashing or reading outside a line.

#include "wellbore/pathimport.h"

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// A column position from one byte: small values, and the ends of the range.
int position(uint8_t b) {
    switch (b) {
    case 0xFF:
        return INT_MIN;
    case 0xFE:
        return INT_MAX;
    case 0xFD:
        return INT_MIN + 1;
    case 0xFC:
        return zelkor::wellbore::kMaxImportColumn;
    default:
        return int(b % 64) - 4;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zelkor::wellbore;
    if (size < 9)
        return 0;
    static QTemporaryDir dir;
    PathImportFormat f;
    f.layout = ImportLayout(data[0] % 3);
    f.depth = {position(data[1]), position(data[2])};
    f.inc = {position(data[3]), position(data[4])};
    f.azi = {position(data[5]), position(data[6])};
    f.unit = DepthUnit(data[7] % 3);
    f.firstLine = int(data[8] % 5) - 1;
    f.minDistance = data[0] & 0x80 ? -1.0 : double(data[8] % 20);
    const QByteArray text(reinterpret_cast<const char*>(data + 9), qsizetype(size - 9));
    const QString file = dir.filePath(QStringLiteral("survey.txt"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        out.write(text);
    }
    QStringList lines;
    if (readlines(file, kPreviewLines, lines).ok())
        previewlines(lines, f.layout, f.depth, f.inc, f.azi, int(data[8]) - 8);
    if (!checkformat(f).status.ok())
        return 0;
    PathImportResult r = readpathfile(file, f);
    if (r.status.ok()) {
        for (const SurveyStation& s : r.stations)
            if (!(s.depth >= 0))
                __builtin_trap(); // stations start at depth 0 or deeper
    } else if (r.status.message().isEmpty()) {
        __builtin_trap(); // a refusal always says why
    }
    return 0;
}
