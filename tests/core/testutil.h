#pragma once
// Small helpers shared by the tests: temporary directories and file text.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::test {
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
QString testData(const QString& relative); // a file under tests/data
// The cells in which two tables of the same fields differ ("row 3 ecd1: 11.2
// against 11.1"): texts exactly, numbers beyond 1e-9 relative; a different
// row count is the first entry.
QStringList tabledifferences(const data::Dataset& expected, const data::Dataset& actual);
} // namespace zelkor::test
