#pragma once
// Small helpers shared by the tests: temporary directories and file text.
#include <QByteArray>
#include <QString>

namespace zelkor::test {
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
QString testData(const QString& relative); // a file under tests/data
} // namespace zelkor::test
