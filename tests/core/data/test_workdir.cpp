/*
 * Runs refreshworkdir on a delivered directory and a work directory, both inside a fresh temporary
 * directory per test. The tests write small two-column tables as packets, call the refresh, then
 * read the work tables back as "key=value" strings and compare them in row order. Together they
 * pin down what a refresh may touch: delivered rows replace older ones, the user's rows and
 * changed wells stay, and an unreadable table is reported rather than overwritten. In most tests
 * deliver() must run before the refresh, since it creates the source tables.
 */
#include "data/dataset.h"
#include "data/workdir.h"
#include "data/zkvfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelkor::data;

namespace {

struct Row {
    Row(const char* k, const char* v, QVariant u = {}) : key(k), value(v), user(std::move(u)) {}
    QString key;
    QString value;
    QVariant user; // invalid: no USER field
};

// The key field comes first and the value field second, the order rowsOf reads them in. A failed
// ASSERT here leaves only this helper: the calling test is marked failed but runs on.
void writeTable(const QString& path, const QString& keyField, const std::vector<Row>& rows, bool withUser,
                const QString& valueField = "value") {
    Dataset ds;
    ds.addField(keyField, FieldType::String, 10);
    ds.addField(valueField, FieldType::String, 10);
    if (withUser)
        ds.addField("user", FieldType::Boolean);
    ds.open();
    for (const Row& r : rows) {
        ds.append();
        ds.setValue(keyField, r.key);
        ds.setValue(valueField, r.value);
        if (withUser)
            ds.setValue("user", r.user);
        ds.post();
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(writePacket(ds, path).ok()) << path.toStdString();
}

// valueAt counts rows from 1 but columns from 0, so column 0 is the key and column 1 the value.
QStringList rowsOf(const QString& path) {
    Dataset ds;
    EXPECT_TRUE(readPacket(path, ds).ok()) << path.toStdString();
    QStringList out;
    for (int r = 1; r <= ds.recordCount(); ++r)
        out << ds.valueAt(r, 0).toString() + "=" + ds.valueAt(r, 1).toString();
    return out;
}

class Workdir : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString delivered() const { return tmp.path() + "/sysdir/"; }
    QString work() const { return tmp.path() + "/work/"; }

    // fields.zkv and control.zkv have the same shape but are refreshed differently: the first is
    // merged row by row, while a work copy of the second is kept as it is.
    void deliver() {
        writeTable(delivered() + "fields.zkv", "table", {{"grades", "v2"}, {"newtab", "v2"}}, false);
        writeTable(delivered() + "grades.zkv", "code", {{"E75", "75000", false}, {"X95", "95000", false}}, true);
        writeTable(delivered() + "control.zkv", "table", {{"ctl", "delivered"}}, false);
        writeTable(delivered() + "wells.zkv", "code", {{"EXAMPLE", "EXAMPLE"}}, false, "directory");
        writeTable(delivered() + "EXAMPLE/wellhdr.zkv", "code", {{"EXAMPLE", "v2"}}, false);
    }
};

TEST_F(Workdir, AFirstRunCopiesEverything) {
    deliver();
    // As `make run` names them: relative to the current directory.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    const WorkdirRefresh r = refreshworkdir("sysdir", "work");
    // Restored before the status is asserted, because a failed ASSERT returns at once and would
    // leave later tests running inside a directory that is about to be removed.
    QDir::setCurrent(before);
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    // Four tables at the top of sysdir and one in EXAMPLE, so subdirectories are copied too.
    EXPECT_EQ(r.copied.size(), 5);
    EXPECT_EQ(rowsOf(work() + "EXAMPLE/wellhdr.zkv"), QStringList{"EXAMPLE=v2"});
    // A second run changes nothing.
    const WorkdirRefresh again = refreshworkdir(delivered(), work());
    EXPECT_TRUE(again.copied.isEmpty());
    EXPECT_TRUE(again.updated.isEmpty()) << again.updated.join(',').toStdString();
}

TEST_F(Workdir, AnOlderCopyTakesTheDeliveredRowsAndKeepsTheUsers) {
    // Made by an older build and changed by the user since.
    writeTable(work() + "fields.zkv", "table", {{"grades", "v1"}, {"mytab", "user"}}, false);
    writeTable(work() + "grades.zkv", "code", {{"E75", "70000", false}, {"OLD", "1", false}, {"MINE", "123", true}},
               true);
    writeTable(work() + "control.zkv", "table", {{"ctl", "user"}}, false);
    writeTable(work() + "wells.zkv", "code", {{"W1", "W1"}}, false, "directory");
    writeTable(work() + "mytab.zkv", "code", {{"A", "1"}}, false);
    deliver();

    const WorkdirRefresh r = refreshworkdir(delivered(), work());
    ASSERT_TRUE(r.status.ok()) << r.status.message().toStdString();
    EXPECT_EQ(rowsOf(work() + "fields.zkv"), (QStringList{"grades=v2", "newtab=v2", "mytab=user"}));
    // The USER field decides. E75 is not the user's and takes the delivered 75000, OLD is not the
    // user's and is no longer delivered, so it goes, and MINE is the user's and stays after the
    // delivered rows.
    EXPECT_EQ(rowsOf(work() + "grades.zkv"), (QStringList{"E75=75000", "X95=95000", "MINE=123"}));
    EXPECT_EQ(rowsOf(work() + "control.zkv"), QStringList{"ctl=user"});
    EXPECT_EQ(rowsOf(work() + "mytab.zkv"), QStringList{"A=1"});
    // The example well arrived with this build: it is listed beside the user's wells.
    EXPECT_EQ(rowsOf(work() + "wells.zkv"), (QStringList{"W1=W1", "EXAMPLE=EXAMPLE"}));
    EXPECT_TRUE(QFile::exists(work() + "EXAMPLE/wellhdr.zkv"));
}

TEST_F(Workdir, TheUsersExampleWellIsKept) {
    deliver();
    ASSERT_TRUE(refreshworkdir(delivered(), work()).status.ok());
    // The user changed the example well and took it off the list.
    writeTable(work() + "EXAMPLE/wellhdr.zkv", "code", {{"EXAMPLE", "mine"}}, false);
    writeTable(work() + "wells.zkv", "code", {{"W1", "W1"}}, false, "directory");
    ASSERT_TRUE(refreshworkdir(delivered(), work()).status.ok());
    EXPECT_EQ(rowsOf(work() + "EXAMPLE/wellhdr.zkv"), QStringList{"EXAMPLE=mine"});
    // The well's directory was already there, so the refresh does not list it again. In the
    // earlier test the directory was new, and its row was added.
    EXPECT_EQ(rowsOf(work() + "wells.zkv"), QStringList{"W1=W1"});
}

TEST_F(Workdir, ADamagedTableIsReportedAndLeftAlone) {
    deliver();
    QDir().mkpath(work());
    QFile f(work() + "grades.zkv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<not a packet");
    f.close();
    const WorkdirRefresh r = refreshworkdir(delivered(), work());
    EXPECT_FALSE(r.status.ok());
    EXPECT_TRUE(r.status.message().contains("grades.zkv"));
    QFile again(work() + "grades.zkv");
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("<not a packet"));
}

} // namespace
