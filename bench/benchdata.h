#pragma once
// Where the benchmarks leave the files they generate, so that the peer scripts
// in bench/peers can time the same work on the same files.

#include <QDir>
#include <QString>

namespace zelkor::bench {

// $ZELKOR_BENCH_DATA, or "bench-data" under the current directory; made on first use.
inline QString benchdatadir() {
    QString dir = qEnvironmentVariable("ZELKOR_BENCH_DATA");
    if (dir.isEmpty())
        dir = QDir::current().filePath(QStringLiteral("bench-data"));
    QDir().mkpath(dir);
    return dir;
}

// The full name of a generated file in that directory.
inline QString benchdatafile(const QString& name) {
    return QDir(benchdatadir()).filePath(name);
}

} // namespace zelkor::bench
