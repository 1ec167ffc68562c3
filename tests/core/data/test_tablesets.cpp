#include "data/displaycopy.h"
#include "data/store.h"
#include "data/tablesets.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"

#include <QFileInfo>

using namespace zelkor;
using namespace zelkor::data;

namespace {

class TableSets : public test::SysdirFixture {};

QStringList zkv(const QStringList& names) {
    QStringList l;
    for (const QString& n : names)
        l << n + ".zkv";
    l.sort();
    return l;
}

TEST_F(TableSets, OpeningAnEmptyScenarioCreatesExactlyItsTables) {
    ASSERT_TRUE(loadscenario().ok());
    QStringList expected = zkv(scenarioresultfiles() + QStringList{"scenario"} + scenarioinputtables());
    EXPECT_EQ(filesIn(scen), expected);
    EXPECT_EQ(expected.size(), 32 + 1 + 28);
    for (const char* reaming : {"rfsurf", "rwprof", "rosurf", "rrprof", "rssurf"})
        EXPECT_FALSE(expected.contains(QString(reaming) + ".zkv"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // A result file has its own structure and no rows.
    Dataset d;
    ASSERT_TRUE(d.loadFromFile(scen + "hcprof.zkv").ok());
    EXPECT_EQ(d.recordCount(), 0);
    EXPECT_GE(d.fieldIndex("ecd1"), 0);

    ASSERT_TRUE(loadplotdefs().ok());
    EXPECT_EQ(filesIn(scen),
              zkv(scenarioresultfiles() + QStringList{"scenario"} + scenarioinputtables() + plotdeftables()));
}

TEST_F(TableSets, OpeningAScenarioRemovesTheTemporaryFilesOfUnfinishedSaves) {
    for (const char* name : {"gamma.zkv.tmp", "notes.tmp"}) {
        QFile f(scen + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    ASSERT_TRUE(loadscenario().ok());
    EXPECT_FALSE(QFileInfo::exists(scen + "gamma.zkv.tmp"));
    EXPECT_TRUE(QFileInfo::exists(scen + "notes.tmp"));
}

TEST_F(TableSets, ExistingResultFilesAreNeitherReadNorReplaced) {
    Dataset& r = table("dfsurf");
    r.append();
    r.setValue("depth", 1234.5);
    r.post();
    ASSERT_TRUE(savescen(r, "dfsurf").ok());
    const QByteArray before = test::readAll(scen + "dfsurf.zkv");
    clearresults();
    ASSERT_TRUE(loadscenario().ok());
    EXPECT_EQ(test::readAll(scen + "dfsurf.zkv"), before);
    EXPECT_EQ(table("dfsurf").recordCount(), 0);
}

TEST_F(TableSets, ADamagedFileAtLoadIsNamedOnceWithItsKeptCopy) {
    ASSERT_TRUE(loadscenario().ok());
    test::writeAll(scen + "hole.zkv", "<DATAPACKET><METADATA><FIELDS>truncated");
    test::writeAll(sys + "grades.zkv", "<not a table");
    // The bulk loaders carry on past the file and show it themselves, once.
    const Status scenario = loadscenario();
    EXPECT_FALSE(scenario.ok());
    const Status libraries = loadlibraries();
    EXPECT_FALSE(libraries.ok());
    ASSERT_EQ(messages.size(), 2) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages[0].endsWith("\nA copy of the file was kept as " + scen + "hole.zkv.damaged"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(scen + "hole.zkv"));
    EXPECT_EQ(messages[0], scenario.message());
    EXPECT_TRUE(messages[1].endsWith("\nA copy of the file was kept as " + sys + "grades.zkv.damaged"))
        << messages[1].toStdString();
    EXPECT_EQ(test::readAll(scen + "hole.zkv.damaged"), QByteArray("<DATAPACKET><METADATA><FIELDS>truncated"));
    // The other tables loaded all the same.
    EXPECT_TRUE(table("string").active());
    EXPECT_EQ(table("hole").recordCount(), 0);
}

TEST_F(TableSets, WithoutAScenarioDirectoryNothingIsWritten) {
    table("hole").append();
    table("hole").setValue("depth", 100);
    table("hole").post();
    getdirectories({sys, well, QString(), QString(), "P"});
    const QStringList cwdBefore = filesIn(QDir::currentPath());
    EXPECT_TRUE(loadscenario().ok());
    EXPECT_EQ(filesIn(QDir::currentPath()), cwdBefore);
    EXPECT_EQ(table("hole").recordCount(), 0);

    getdirectories({sys, well, sys + "gone/", QString(), "P"});
    EXPECT_FALSE(loadscenario().ok());
    EXPECT_FALSE(QFileInfo::exists(sys + "gone"));
}

TEST_F(TableSets, TrimScenarioKeepsTheRecordsWithADepth) {
    Dataset& sc = table("scenario");
    for (double depth : {0.0, 5000.0, 0.0}) {
        sc.append();
        sc.setValue("depth", depth);
        sc.post();
    }
    trimscenario();
    ASSERT_EQ(sc.recordCount(), 1);
    EXPECT_EQ(sc.asFloat("depth"), 5000.0);
    Dataset saved;
    ASSERT_TRUE(saved.loadFromFile(scen + "scenario.zkv").ok());
    EXPECT_EQ(saved.recordCount(), 1);

    // One record without a depth stays, and nothing is saved.
    QFile::remove(scen + "scenario.zkv");
    sc.emptyDataSet();
    sc.append();
    sc.setValue("depth", 0);
    sc.post();
    trimscenario();
    EXPECT_EQ(sc.recordCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(scen + "scenario.zkv"));

    // Two records with depths are both kept, the shallower first.
    sc.emptyDataSet();
    for (double depth : {900.0, 300.0}) {
        sc.append();
        sc.setValue("depth", depth);
        sc.post();
    }
    trimscenario();
    EXPECT_EQ(sc.recordCount(), 2);
    EXPECT_EQ(sc.asFloat("depth"), 300.0);
}

TEST_F(TableSets, ClearResultsEmptiesMemoryOnly) {
    for (const QString& n : store().resultTables()) {
        table(n).append();
        table(n).setValue("depth", 10);
        table(n).post();
    }
    ASSERT_TRUE(savescen(table("whprof"), "whprof").ok());
    const QByteArray file = test::readAll(scen + "whprof.zkv");
    clearresults();
    for (const QString& n : store().resultTables())
        EXPECT_EQ(table(n).recordCount(), 0) << n.toStdString();
    EXPECT_EQ(test::readAll(scen + "whprof.zkv"), file);
}

TEST_F(TableSets, LibrariesAndLanguageLoadFromTheStartupDirectory) {
    ASSERT_TRUE(loadlibraries().ok());
    EXPECT_GT(table("grades").recordCount(), 0);
    EXPECT_GT(table("strlib").recordCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(sys + "lgtfld.zkv"));
    ASSERT_TRUE(loadlanguage().ok());
    EXPECT_TRUE(QFileInfo::exists(sys + "trsource.zkv"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(librarydataset("strlib"), &table("strlib"));
    EXPECT_EQ(librarydataset("grades"), nullptr);
}

TEST_F(TableSets, StyleAndResultLists) {
    EXPECT_EQ(brushstyleitems().size(), 8);
    EXPECT_EQ(brushstyleitems().first(), "0 - Solid");
    EXPECT_EQ(penstyleitems().last(), "4 - Dash");
    const QStringList symbols = symbolitems(1);
    ASSERT_EQ(symbols.size(), 15);
    EXPECT_EQ(symbols.first(), "1 - Cross`+");
    EXPECT_EQ(symbols.last(), "15 - Filled Hourglass");
    EXPECT_TRUE(symbolitems(16).isEmpty());
    const QStringList results = resulttableitems();
    ASSERT_EQ(results.size(), 49);
    EXPECT_EQ(results.first(), "DFPROF       - Drag risk on FF, Profile");
    EXPECT_EQ(results.last(), "ROCKMECH     - Rock Mechanics");
}

class ImportFromScenario : public TableSets {
protected:
    void SetUp() override {
        TableSets::SetUp();
        other = well + "SC2/";
        ASSERT_TRUE(QDir().mkpath(other));
        Dataset s;
        ASSERT_TRUE(definetable(s, "string"));
        for (double len : {30.0, 600.0}) {
            s.append();
            s.setValue("LENGTH", len);
            s.setValue("DESC", "pipe");
            s.post();
        }
        ASSERT_TRUE(saveto(s, "string", other).ok());
        Dataset& cur = table("string");
        cur.append();
        cur.setValue("LENGTH", 99);
        cur.post();
        ASSERT_TRUE(savescen(cur, "string").ok());
        setunits("2"); // depths in metres
    }
    void TearDown() override {
        initunits();
        TableSets::TearDown();
    }
    QString other;
};

TEST_F(ImportFromScenario, ReplacesTheTableAndItsFileAndShowsDisplayUnits) {
    Dataset display;
    ASSERT_TRUE(definetable(display, "string"));
    ASSERT_TRUE(importtable(table("string"), display, "string", "string", other).ok());
    EXPECT_EQ(table("string").recordCount(), 2);
    Dataset saved;
    ASSERT_TRUE(saved.loadFromFile(scen + "string.zkv").ok());
    EXPECT_EQ(saved.recordCount(), 2);
    ASSERT_EQ(display.recordCount(), 2);
    display.last();
    EXPECT_DOUBLE_EQ(display.asFloat("LENGTH"), 182.88);
}

TEST_F(ImportFromScenario, AMissingOrDamagedFileChangesNothing) {
    Dataset display;
    ASSERT_TRUE(definetable(display, "string"));
    const QByteArray before = test::readAll(scen + "string.zkv");
    const Status missing = importtable(table("string"), display, "string", "string", well + "NONE/");
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.message().startsWith("Table file not found: ")) << missing.message().toStdString();
    test::writeAll(other + "string.zkv", "<not a table");
    const Status damaged = importtable(table("string"), display, "string", "string", other);
    EXPECT_FALSE(damaged.ok());
    EXPECT_TRUE(damaged.message().contains("A copy of the file was kept as " + other + "string.zkv.damaged"))
        << damaged.message().toStdString();
    EXPECT_EQ(table("string").recordCount(), 1);
    EXPECT_EQ(table("string").asFloat("LENGTH"), 99.0);
    EXPECT_EQ(test::readAll(scen + "string.zkv"), before);
    // Both failures are returned for the window to show; none is shown here.
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(ImportFromScenario, ScenarioValueCopiesOneField) {
    Dataset s;
    ASSERT_TRUE(definetable(s, "scenario"));
    s.append();
    s.setValue("mudwt", 12.5);
    s.setValue("desc", "other");
    s.post();
    ASSERT_TRUE(saveto(s, "scenario", other).ok());
    Dataset& sc = table("scenario");
    sc.append();
    sc.setValue("mudwt", 9.0);
    sc.setValue("desc", "mine");
    sc.post();
    ASSERT_TRUE(importscenvalue("mudwt", other).ok());
    EXPECT_EQ(sc.asFloat("mudwt"), 12.5);
    EXPECT_EQ(sc.asString("desc"), "mine");
    EXPECT_FALSE(importscenvalue("nosuch", other).ok());
}

} // namespace
