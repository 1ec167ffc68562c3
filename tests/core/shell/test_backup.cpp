#include "shell/backup.h"

#include "core/data/sysdirfixture.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "shell/context.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace zelkor;
using namespace zelkor::shell;
using data::Dataset;

namespace {

class Backup : public test::SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        shell::resetcontext();
        Context& c = context();
        c.sysdir() = sys;
        c.welldir() = well;
        c.scenname = "SC1";
        c.scendir() = scen;
        c.bakdir() = scen + "backup/";
    }
    void TearDown() override {
        shell::resetcontext();
        SysdirFixture::TearDown();
    }
    void writeTable(const QString& dir, const QString& table, const QVariantMap& values) {
        Dataset ds;
        ASSERT_TRUE(data::definetable(ds, data::definitionname(table))) << table.toStdString();
        ds.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            ds.setValue(it.key(), it.value());
        ds.post();
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(data::saveto(ds, table, dir).ok());
    }
    QString descIn(const QString& file) {
        Dataset ds;
        EXPECT_TRUE(ds.loadFromFile(file).ok()) << file.toStdString();
        return ds.asString("desc");
    }
    void registerLogs(const QStringList& names) {
        Dataset& logtab = data::table("logtab");
        logtab.emptyDataSet();
        for (const QString& n : names) {
            logtab.append();
            logtab.setValue("table", n);
            logtab.setValue("desc", "Gamma " + n);
            logtab.post();
            Dataset log;
            log.addField("DEPTH", data::FieldType::Float);
            log.createDataSet();
            ASSERT_TRUE(log.saveToFile(scen + n + ".zkv").ok());
        }
        ASSERT_TRUE(data::saveto(logtab, "logtab", scen).ok());
    }
    QString bak() const { return scen + "backup/"; }
};

} // namespace

TEST_F(Backup, LogTablesOnlyCopiesExactlyTheRegisteredLogs) {
    writeTable(scen, "string", {{"desc", "DP"}});
    registerLogs({"log1", "log2"});
    ASSERT_TRUE(backupscenario({false, false, true}).ok());
    EXPECT_EQ(QDir(bak()).entryList(QDir::Files, QDir::Name), QStringList({"log1.zkv", "log2.zkv"}));
    EXPECT_FALSE(QDir(sys + "backup").exists());
}

TEST_F(Backup, StandardTablesFollowTheResultRule) {
    writeTable(scen, "string", {{"desc", "DP"}});
    writeTable(scen, "ffprof", {{"depth", 100.0}});
    writeTable(scen, "dfprof", {{"depth", 300.0}}); // catalogued result
    writeTable(scen, "planpath", {{"depth", 400.0}});
    ASSERT_TRUE(backupscenario({false, true, false}).ok());
    for (const char* f : {"string", "ffprof", "dfprof", "planpath"})
        EXPECT_TRUE(QFileInfo::exists(bak() + f + QString(".zkv"))) << f;
}

TEST_F(Backup, WithoutAScenarioOnlyTheSystemTablesAreCopied) {
    context().scendir().clear();
    context().bakdir().clear();
    Status st = backupscenario({true, true, true});
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains("Scenario directory not defined")) << st.message().toStdString();
    EXPECT_TRUE(QFileInfo::exists(sys + "backup/control.zkv"));
}

TEST_F(Backup, AFailedCopyIsReported) {
    writeTable(scen, "string", {{"desc", "DP"}});
    ASSERT_TRUE(QDir().mkpath(bak() + "string.zkv")); // a directory where the copy must go
    Status st = backupscenario({false, true, false});
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains("string.zkv")) << st.message().toStdString();
}

TEST_F(Backup, RestoreBringsFilesAndTablesInMemoryBack) {
    writeTable(scen, "string", {{"desc", "Before"}});
    registerLogs({"log1"});
    ASSERT_TRUE(data::loadscenario().ok());
    ASSERT_TRUE(backupscenario({true, true, true}).ok());

    writeTable(scen, "string", {{"desc", "After"}});
    ASSERT_TRUE(data::loadscenario().ok());
    ASSERT_EQ(data::table("string").asString("desc"), "After");

    const auto entries = backupentries();
    std::vector<BackupEntry> chosen;
    QStringList texts;
    for (const auto& e : entries) {
        texts << e.text();
        if (!e.system && e.table == "string")
            chosen.push_back(e);
    }
    EXPECT_TRUE(texts.contains("Scen - log1         - LOG Gamma log1")) << texts.join('|').toStdString();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.system; }));
    ASSERT_EQ(chosen.size(), 1u);
    BackupEntry parsed;
    ASSERT_TRUE(BackupEntry::fromText(chosen[0].text(), parsed));
    EXPECT_EQ(parsed.table, "string");
    EXPECT_FALSE(parsed.system);

    QStringList told;
    ASSERT_TRUE(restorebackups({parsed}, [&](const QString& t) { told << t; }).ok());
    EXPECT_EQ(told, QStringList{"string"});
    EXPECT_EQ(descIn(scen + "string.zkv"), "Before");
    EXPECT_EQ(data::table("string").asString("desc"), "Before");
    EXPECT_FALSE(QFileInfo::exists(scen + "string.zkv.restoring"));
}

TEST_F(Backup, ASystemRestoreReloadsTheTableInMemory) {
    Dataset& wells = data::table("wells");
    wells.emptyDataSet();
    wells.append();
    wells.setValue("code", "OLD");
    wells.post();
    ASSERT_TRUE(data::savesys(wells, "wells").ok());
    ASSERT_TRUE(backupscenario({true, false, false}).ok());
    wells.edit();
    wells.setValue("code", "NEW");
    wells.post();
    ASSERT_TRUE(data::savesys(wells, "wells").ok());
    ASSERT_TRUE(restorebackups({{true, "wells", ""}}).ok());
    EXPECT_EQ(data::table("wells").asString("code"), "OLD");
}

TEST_F(Backup, ADamagedCopyRestoresNothing) {
    writeTable(scen, "string", {{"desc", "Before"}});
    writeTable(scen, "hole", {{"desc", "Hole before"}});
    ASSERT_TRUE(backupscenario({false, true, false}).ok());
    writeTable(scen, "string", {{"desc", "After"}});
    writeTable(scen, "hole", {{"desc", "Hole after"}});
    {
        QFile f(bak() + "hole.zkv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a table");
    }
    Status st = restorebackups({{false, "string", ""}, {false, "hole", ""}});
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains("hole.zkv")) << st.message().toStdString();
    EXPECT_EQ(descIn(scen + "string.zkv"), "After");
    EXPECT_EQ(descIn(scen + "hole.zkv"), "Hole after");
    EXPECT_TRUE(QDir(scen).entryList({"*.restoring"}, QDir::Files).isEmpty());
}

// A backup of another table's structure standing under a table's name is
// refused with the file's name; the live file and the rows in memory stay.
TEST_F(Backup, ACopyOfAnotherTableRestoresNothing) {
    writeTable(scen, "string", {{"desc", "String before"}});
    writeTable(scen, "hole", {{"desc", "Hole live"}});
    ASSERT_TRUE(data::loadscenario().ok());
    ASSERT_TRUE(backupscenario({false, true, false}).ok());
    ASSERT_TRUE(QFile::remove(bak() + "hole.zkv"));
    ASSERT_TRUE(QFile::copy(bak() + "string.zkv", bak() + "hole.zkv"));
    QFile live(scen + "hole.zkv");
    ASSERT_TRUE(live.open(QIODevice::ReadOnly));
    const QByteArray before = live.readAll();
    live.close();

    Status st = restorebackups({{false, "string", ""}, {false, "hole", ""}});
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains(bak() + "hole.zkv")) << st.message().toStdString();
    ASSERT_TRUE(live.open(QIODevice::ReadOnly));
    EXPECT_EQ(live.readAll(), before);
    EXPECT_EQ(data::table("hole").recordCount(), 1);
    EXPECT_EQ(data::table("hole").asString("desc"), "Hole live");
    EXPECT_TRUE(QDir(scen).entryList({"*.restoring"}, QDir::Files).isEmpty());
}

namespace {

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fields of a table's definition with one of them changed by change.
std::vector<data::FieldDef> ownFieldsWith(const QString& table,
                                          const std::function<void(std::vector<data::FieldDef>&)>& change) {
    Dataset own;
    EXPECT_TRUE(data::definetable(own, data::definitionname(table)));
    std::vector<data::FieldDef> defs = own.fieldDefs();
    if (change)
        change(defs);
    return defs;
}

} // namespace

// The scenario record restored from a backup that holds another table's rows
// (here anncirc's, whose fields are all among the scenario's): refused with
// the reason, the live file and the record in memory as they were.
TEST_F(Backup, AnotherTablesRowsUnderTheScenariosNameRestoreNothing) {
    writeTable(scen, "scenario", {{"desc", "Live scenario"}, {"depth", 12000.0}, {"casing", 7000.0}, {"mudwt", 10.5}});
    ASSERT_TRUE(data::loadscenario().ok());
    ASSERT_TRUE(backupscenario({false, true, false}).ok());
    ASSERT_TRUE(QFile::remove(bak() + "scenario.zkv"));
    writeTable(bak(), "anncirc", {{"depth", 5000.0}, {"mudwt", 9.0}});
    ASSERT_TRUE(QFile::rename(bak() + "anncirc.zkv", bak() + "scenario.zkv"));
    const QByteArray before = bytesOf(scen + "scenario.zkv");

    Status st = restorebackups({{false, "scenario", ""}});
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains(bak() + "scenario.zkv")) << st.message().toStdString();
    EXPECT_TRUE(st.message().contains("it lacks the fields of scenario")) << st.message().toStdString();
    EXPECT_TRUE(bytesOf(scen + "scenario.zkv") == before);
    Dataset& live = data::table("scenario");
    EXPECT_EQ(live.asString("desc"), "Live scenario");
    EXPECT_DOUBLE_EQ(live.asFloat("depth"), 12000.0);
    EXPECT_DOUBLE_EQ(live.asFloat("casing"), 7000.0);
    EXPECT_TRUE(QDir(scen).entryList({"*.restoring"}, QDir::Files).isEmpty());
}

// A backup restores only over the table it was made from: every other
// table's rows, and every field list that differs from the definition in a
// name, a kind or a size, are refused with what differs.
TEST_F(Backup, OnlyTheTablesOwnFieldsRestore) {
    struct Case {
        const char* table;
        const char* backupOf; // the table whose definition the backup has
        std::function<void(std::vector<data::FieldDef>&)> change;
        const char* reason;
    };
    auto field = [](std::vector<data::FieldDef>& d, const char* name) -> data::FieldDef& {
        for (auto& f : d)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        ADD_FAILURE() << name;
        return d.front();
    };
    const Case cases[] = {
        {"annwts", "mudprog", {}, "annwts"},
        {"mudprog", "annwts", {}, "mudprog"},
        {"dplhdr", "pplhdr", {}, "it lacks the fields of dplhdr"},
        {"pplhdr", "dplhdr", {}, "it has fields that pplhdr does not have"},
        {"anncirc", "scenario", {}, "it has fields that anncirc does not have"},
        {"hole", "hole", [&](auto& d) { d.erase(d.begin() + (&field(d, "desc") - d.data())); },
         "it lacks the fields of hole: desc"},
        {"hole", "hole",
         [](auto& d) {
             d.push_back({"EXTRA", data::FieldType::Float, 0, {}});
         },
         "it has fields that hole does not have: EXTRA"},
        {"hole", "hole", [&](auto& d) { field(d, "desc").size += 1; }, "desc"},
        {"hole", "hole", [&](auto& d) { field(d, "desc").type = data::FieldType::Memo; }, "desc"},
        {"scenario", "scenario", [&](auto& d) { field(d, "depth").type = data::FieldType::Integer; }, "depth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " from " + c.backupOf);
        const QString table = c.table;
        writeTable(scen, table, {});
        ASSERT_TRUE(QDir().mkpath(bak()));
        Dataset backup(table);
        for (const auto& d : ownFieldsWith(c.backupOf, c.change))
            backup.addField(d);
        backup.createDataSet();
        backup.append();
        backup.post();
        ASSERT_TRUE(backup.saveToFile(bak() + table + ".zkv").ok());
        const QByteArray before = bytesOf(scen + table + ".zkv");

        Status st = restorebackups({{false, table, ""}});
        EXPECT_FALSE(st.ok());
        EXPECT_TRUE(st.message().contains(bak() + table + ".zkv")) << st.message().toStdString();
        EXPECT_TRUE(st.message().contains(c.reason, Qt::CaseInsensitive)) << st.message().toStdString();
        EXPECT_TRUE(bytesOf(scen + table + ".zkv") == before);
    }
    // The table's own fields, in another order, restore.
    Dataset own(QStringLiteral("hole"));
    auto defs = ownFieldsWith("hole", {});
    std::reverse(defs.begin(), defs.end());
    for (const auto& d : defs)
        own.addField(d);
    own.createDataSet();
    own.append();
    own.setValue("desc", "Own backup");
    own.post();
    ASSERT_TRUE(own.saveToFile(bak() + "hole.zkv").ok());
    EXPECT_TRUE(restorebackups({{false, "hole", ""}}).ok());
    EXPECT_EQ(descIn(scen + "hole.zkv"), "Own backup");
}
