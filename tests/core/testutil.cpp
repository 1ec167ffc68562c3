#include "core/testutil.h"
#include "testpaths.h"

#include "data/dataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace zelkor::test {
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
QString testData(const QString& relative) {
    return QStringLiteral(ZELKOR_TEST_DATA "/") + relative;
}

QStringList tabledifferences(const data::Dataset& expected, const data::Dataset& actual) {
    QStringList out;
    if (expected.recordCount() != actual.recordCount())
        out << QStringLiteral("%1 rows against %2").arg(expected.recordCount()).arg(actual.recordCount());
    const int rows = std::min(expected.recordCount(), actual.recordCount());
    for (int row = 1; row <= rows; ++row)
        for (int f = 0; f < expected.fieldCount(); ++f) {
            const QVariant a = expected.valueAt(row, f), b = actual.valueAt(row, f);
            const bool same = a.typeId() == QMetaType::QString
                                  ? a == b
                                  : std::abs(a.toDouble() - b.toDouble()) <= 1e-9 * (1 + std::abs(a.toDouble()));
            if (!same)
                out << QStringLiteral("row %1 %2: %3 against %4")
                           .arg(row)
                           .arg(expected.field(f).name(), a.toString(), b.toString());
        }
    return out;
}
} // namespace zelkor::test
