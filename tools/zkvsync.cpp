// zkvsync: brings a working directory up to date with the delivered data.
//
//   zkvsync <delivered dir> <working dir>
//
// Makes the working directory when it is not there. Delivered definitions and
// library rows are refreshed; every user row, user table and well is kept.

#include "data/workdir.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zkvsync <delivered dir> <working dir>\n");
        return 2;
    }
    const zelkor::data::WorkdirRefresh r = zelkor::data::refreshworkdir(args[1], args[2]);
    if (!r.copied.isEmpty())
        std::printf("%lld delivered file(s) copied into %s\n", qlonglong(r.copied.size()), qPrintable(args[2]));
    for (const QString& t : r.updated)
        std::printf("delivered rows brought up to date: %s\n", qPrintable(t));
    if (!r.status) {
        std::fprintf(stderr, "zkvsync: %s\n", qPrintable(r.status.message()));
        return 1;
    }
    return 0;
}
