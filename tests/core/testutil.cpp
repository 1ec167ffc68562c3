#include "core/testutil.h"
#include "testpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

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
QString testData(const QString& relative) { return QStringLiteral(ZELKOR_TEST_DATA "/") + relative; }
} // namespace zelkor::test
