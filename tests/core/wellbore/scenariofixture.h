#pragma once

// A start-up directory with the delivered definitions and an empty scenario
// directory, both made in a temporary directory, with every dataset defined:
// for tests that read and write scenario table files.

#include "data/dataset.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace zelkor::test {

class ScenarioDirs {
public:
    ScenarioDirs() {
        root = dir.path() + "/";
        sys = root + "sys/";
        scen = root + "well/sc/";
        QDir().mkpath(sys);
        QDir().mkpath(scen);
        for (const char* name : {"fields", "indexes", "tables"})
            QFile::copy(QStringLiteral(ZELKOR_SYSDIR_BUILD "/%1.zkv").arg(QLatin1String(name)),
                        sys + QLatin1String(name) + ".zkv");
        data::uiSink().message = [this](const QString& m) { messages << m; };
        data::getdirectories({sys, root + "well/", scen, scen + "backup/", "P"});
        data::initdatasets();
        data::initunits();
        data::setunits(QString(30, u'1'));
        for (const QString& n : data::store().scenarioTables())
            if (data::Dataset* ds = data::store().find(n); ds && ds->active())
                ds->emptyDataSet();
    }
    ~ScenarioDirs() {
        data::uiSink().message = nullptr;
        data::getdirectories({});
    }
    ScenarioDirs(const ScenarioDirs&) = delete;
    ScenarioDirs& operator=(const ScenarioDirs&) = delete;

    bool valid() const { return dir.isValid() && QFile::exists(sys + "fields.zkv"); }
    QString scenFile(const QString& table) const { return scen + table + ".zkv"; }

    QTemporaryDir dir;
    QString root, sys, scen;
    QStringList messages;
};

} // namespace zelkor::test
