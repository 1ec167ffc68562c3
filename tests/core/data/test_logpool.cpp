#include "data/logpool.h"
#include "data/store.h"
#include "data/units.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"

#include <QFileInfo>

using namespace zelkor;
using namespace zelkor::data;

namespace {

class LogTables : public test::SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        growlogpool(15);
        createdatasets(); // makes the pool 10 free entries
        addField("MYLOG", 1, "DEPTH", "F", 0, 1);
        addField("MYLOG", 3, "NOTE", "S", 20, 0);
        addField("MYLOG", 2, "GR", "F", 0, 0);
        addField("MYLOG", 4, "FLAG", "B", 0, 0);
    }
    void TearDown() override {
        initunits();
        SysdirFixture::TearDown();
    }
    void addField(const QString& t, double no, const QString& f, const QString& type, int size, int unit) {
        Dataset& lf = table("logfld");
        lf.append();
        lf.setValue("TABLE", t);
        lf.setValue("NO", no);
        lf.setValue("FIELD", f);
        lf.setValue("TYPE", type);
        lf.setValue("SIZE", size);
        lf.setValue("UNITTYPE", unit);
        lf.post();
    }
};

TEST_F(LogTables, DefinitionComesFromTheRegistryAndCreatesAnEmptyFile) {
    Dataset ds;
    ASSERT_TRUE(definelogtable(ds, "mylog"));
    EXPECT_EQ(ds.fieldNames(), (QStringList{"DEPTH", "GR", "NOTE", "FLAG"}));
    EXPECT_EQ(ds.fieldDefs()[2].type, FieldType::WideString); // "S" is wide in log tables
    EXPECT_EQ(ds.fieldDefs()[2].size, 20);
    EXPECT_TRUE(QFileInfo::exists(scen + "mylog.zkv"));

    Dataset none;
    EXPECT_FALSE(definelogtable(none, "other"));
    EXPECT_FALSE(none.active());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Log Field definition not found for OTHER");
    EXPECT_FALSE(QFileInfo::exists(scen + "other.zkv"));
}

TEST_F(LogTables, NamesThatCannotBeFileNamesWriteNothing) {
    for (const char* bad : {"../X", "a/b", ".hidden", "THIRTEENCHARS"}) {
        addField(QString(bad).toUpper(), 1, "DEPTH", "F", 0, 1);
        Dataset ds;
        EXPECT_FALSE(definelogtable(ds, bad)) << bad;
    }
    EXPECT_EQ(messages.size(), 4);
    EXPECT_EQ(filesIn(scen), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(well + "x.zkv"));

    // Loading by such a name reads nothing outside the scenario and keeps no copy there.
    test::writeAll(well + "x.zkv", "not a table");
    Dataset ds;
    ASSERT_TRUE(definelogtable(ds, "mylog"));
    EXPECT_FALSE(loadlogtable(ds, "../X"));
    EXPECT_FALSE(QFileInfo::exists(well + "x.zkv.damaged"));
}

TEST_F(LogTables, OlderFilesGetDefaultsAndAreWrittenAgain) {
    Dataset old("old");
    old.addField("DEPTH", FieldType::Float);
    old.addField("GR", FieldType::WideString, 10); // type changed since
    old.createDataSet();
    for (int i = 0; i < 3; ++i) {
        old.append();
        old.setValue("DEPTH", 100.0 * (i + 1));
        old.setValue("GR", QString::number(40 + i));
        old.post();
    }
    ASSERT_TRUE(old.saveToFile(scen + "mylog.zkv").ok());
    Dataset ds;
    ASSERT_TRUE(definelogtable(ds, "MYLOG"));
    ASSERT_TRUE(loadlogtable(ds, "MYLOG").ok());
    ASSERT_EQ(ds.recordCount(), 3);
    ds.last();
    EXPECT_EQ(ds.asFloat("DEPTH"), 300.0);
    EXPECT_EQ(ds.asFloat("GR"), 42.0); // the text read as the new type
    EXPECT_TRUE(ds.asBoolean("FLAG")); // a new Boolean is true
    EXPECT_EQ(ds.asString("NOTE"), "");
    Dataset saved;
    ASSERT_TRUE(saved.loadFromFile(scen + "mylog.zkv").ok());
    EXPECT_GE(saved.fieldIndex("FLAG"), 0);

    // A missing file leaves the table empty and creates nothing.
    QFile::remove(scen + "mylog.zkv");
    ASSERT_TRUE(loadlogtable(ds, "MYLOG").ok());
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(scen + "mylog.zkv"));
}

TEST_F(LogTables, DisplayCopyConvertsByTheRegistryUnitTypes) {
    QString u(30, '1');
    u[0] = '2';
    setunits(u);
    Dataset stored, display;
    ASSERT_TRUE(definelogtable(stored, "MYLOG"));
    ASSERT_TRUE(definelogtable(display, "MYLOG"));
    stored.append();
    stored.setValue("DEPTH", 1000.0);
    stored.setValue("GR", 55.123456789);
    stored.post();
    ASSERT_TRUE(showlogtable(stored, display, "mylog").ok());
    EXPECT_DOUBLE_EQ(display.asFloat("DEPTH"), 304.8);
    EXPECT_DOUBLE_EQ(display.asFloat("GR"), 55.123457);
    EXPECT_TRUE(display.fieldByName("FLAG").isNull());
    ASSERT_TRUE(storelogtable(stored, display, "mylog").ok());
    EXPECT_NEAR(stored.asFloat("DEPTH"), 1000.0, 1e-9);
    ASSERT_TRUE(savelogtable(stored, "MYLOG").ok());
    EXPECT_TRUE(QFileInfo::exists(scen + "mylog.zkv"));
    EXPECT_FALSE(showlogtable(stored, display, "nolog").ok());
    EXPECT_EQ(messages.last(), "Log Field definition not found for NOLOG");
}

TEST_F(LogTables, PoolSharesEntriesByExactNameAndCountsUsers) {
    ASSERT_EQ(logpool().logpoolsize, 10);
    const int h = openlogpool("MYLOG");
    EXPECT_EQ(h, 1);
    EXPECT_EQ(openlogpool("MYLOG"), h);
    EXPECT_EQ(logpoolcount(h), 2);
    const int lower = openlogpool("mylog"); // case counts in the pool
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(logpoolset(lower)->fieldNames(), logpoolset(h)->fieldNames());

    releaselogpool(h);
    EXPECT_EQ(logpoolname(h), "MYLOG");
    releaselogpool(h);
    EXPECT_EQ(logpoolname(h), "");
    EXPECT_EQ(logpoolset(h)->fieldCount(), 0);
    EXPECT_EQ(openlogpool("MYLOG"), 1); // a freed entry is taken again

    releaselogpool(0);
    releaselogpool(-3);
    releaselogpool(99);
    freelogpool(lower);
    EXPECT_EQ(logpoolname(lower), "");
}

TEST_F(LogTables, PoolGrowsByTenWhenFull) {
    for (int i = 1; i <= 10; ++i) {
        addField(QString("L%1").arg(i), 1, "DEPTH", "F", 0, 1);
        EXPECT_EQ(openlogpool(QString("L%1").arg(i)), i);
    }
    addField("L11", 1, "DEPTH", "F", 0, 1);
    EXPECT_EQ(openlogpool("L11"), 11);
    EXPECT_EQ(logpool().logpoolsize, 20);
}

TEST_F(LogTables, PooledOperationsWorkOnTheEntry) {
    const int h = openlogpool("MYLOG");
    Dataset& ds = *logpoolset(h);
    ds.append();
    ds.setValue("DEPTH", 50.0);
    ds.post();
    ASSERT_TRUE(savepooled(h).ok());
    ds.emptyDataSet();
    ASSERT_TRUE(loadpooled(h).ok());
    EXPECT_EQ(ds.recordCount(), 1);
    Dataset display;
    ASSERT_TRUE(definelogtable(display, "MYLOG"));
    ASSERT_TRUE(showpooled(h, display).ok());
    EXPECT_EQ(display.recordCount(), 1);
    ASSERT_TRUE(storepooled(h, display).ok());
    EXPECT_TRUE(loadpooled(0).ok()); // no entry: nothing happens
}

} // namespace
