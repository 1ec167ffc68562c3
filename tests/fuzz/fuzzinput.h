#pragma once
// What the file-reading fuzz targets share: the fuzzer's bytes written out as
// the file the reader under test opens.

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

// Writes data[from, size) to file (replacing it); false when it cannot.
inline bool writeinput(const QString& file, const uint8_t* data, size_t size, size_t from) {
    QFile out(file);
    if (from > size || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return out.write(reinterpret_cast<const char*>(data + from), qint64(size - from)) == qint64(size - from);
}
