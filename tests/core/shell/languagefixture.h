#pragma once

// A start-up directory in a temporary folder with the delivered definitions,
// every table defined, and helpers that write the language record and the
// translation tables to their files and load them as the program does.

#include "data/sink.h"
#include "testpaths.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QFile>
#include <QTemporaryDir>

namespace zelkor::test {

class LanguageStore {
public:
    LanguageStore() {
        sys = dir.path() + "/";
        for (const char* f : {"fields", "indexes", "tables"})
            QFile::copy(QStringLiteral(ZELKOR_SYSDIR_BUILD "/") + f + ".zkv", sys + f + ".zkv");
        data::getdirectories({sys, sys + "well/", sys + "well/sc/", sys + "well/sc/backup/", "P"});
        data::initdatasets();
        for (const char* t : {"language", "trtext", "trcap", "trmenu", "trsource"})
            data::loadsys(data::table(t), t); // missing files start empty
    }
    ~LanguageStore() {
        shell::languagemode() = {};
        shell::context().ftrans = false;
        data::uiSink().translate = nullptr;
        data::setUnitTranslator(nullptr);
    }

    void language(const QString& lang, bool on, const QStringList& lines = {}) {
        data::Dataset& ds = data::table("language");
        ds.emptyDataSet();
        ds.append();
        ds.setValue("language", lang);
        ds.setValue("altlang", lang + "-self");
        ds.setValue("translate", on);
        for (int i = 0; i < lines.size(); ++i)
            ds.setValue(QStringLiteral("line%1").arg(i + 1), lines[i]);
        ds.post();
    }
    void text(const QString& table, const QString& original, const QString& translation) {
        data::Dataset& ds = data::table(table);
        ds.append();
        ds.setValue("original", original);
        ds.setValue("translate", translation);
        ds.post();
    }
    void menu(const QString& name, const QString& original, const QString& translation) {
        data::Dataset& ds = data::table("trmenu");
        ds.append();
        ds.setValue("menu", name);
        ds.setValue("original", original);
        ds.setValue("translate", translation);
        ds.post();
    }
    // Writes the five tables and reads them back as the start-up does, then
    // installs the translation.
    void startUp() {
        for (const char* t : {"language", "trtext", "trcap", "trmenu", "trsource"})
            data::savesys(data::table(t), t);
        for (const char* t : {"language", "trtext", "trcap", "trmenu", "trsource"})
            data::loadsys(data::table(t), t);
        shell::installTranslation();
    }
    // The originals of a table's rows, in storage order.
    static QStringList originals(const QString& table) {
        QStringList out;
        data::Dataset& ds = data::table(table);
        const int f = ds.fieldIndex("original");
        for (int r = 0; r < ds.physicalCount(); ++r)
            out << ds.cellString(r, f);
        return out;
    }
    // The rows of a table file as written.
    QStringList originalsOnDisk(const QString& table) {
        data::Dataset ds;
        ds.loadFromFile(sys + table + ".zkv");
        QStringList out;
        const int f = ds.fieldIndex("original");
        for (int r = 0; r < ds.physicalCount(); ++r)
            out << ds.cellString(r, f);
        return out;
    }

    QTemporaryDir dir;
    QString sys;
};

} // namespace zelkor::test
