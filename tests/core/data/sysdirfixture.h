#pragma once

// A start-up directory copied from the delivered data, with a well and an
// empty scenario directory, and every global table defined from it. Messages
// the data store would show are recorded instead.

#include "data/sink.h"
#include "testpaths.h"
#include "data/store.h"
#include "data/units.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zelkor::test {

class SysdirFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        sys = tmp.path() + "/";
        well = sys + "WELL1/";
        scen = well + "SC1/";
        QDir source(QStringLiteral(ZELKOR_SYSDIR_BUILD));
        ASSERT_TRUE(source.exists());
        for (const QString& f : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(f), sys + f));
        ASSERT_TRUE(QDir().mkpath(scen));
        data::uiSink().message = [this](const QString& m) { messages << m; };
        data::getdirectories({sys, well, scen, scen + "backup/", "P"});
        data::initdatasets();
        data::initunits();
        initMessages = messages;
        messages.clear();
    }
    void TearDown() override {
        data::uiSink().message = nullptr;
        data::getdirectories({});
    }

    // Files of a directory, names only, sorted.
    static QStringList filesIn(const QString& dir) {
        QStringList l = QDir(dir).entryList(QDir::Files, QDir::Name);
        return l;
    }

    QTemporaryDir tmp;
    QString sys, well, scen;
    QStringList messages;
    QStringList initMessages; // what initdatasets had to say
};

} // namespace zelkor::test
