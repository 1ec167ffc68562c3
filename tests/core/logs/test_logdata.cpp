#include "logs/logdata.h"

#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/store.h"
#include "data/units.h"

#include "core/logs/logfixture.h"
#include "core/testutil.h"

#include <QFileInfo>

using namespace zelkor;
using namespace zelkor::data;
using namespace zelkor::logs;

namespace {

constexpr double kFt = 0.3048;

class LogData : public test::LogFixture {
protected:
    // Depths stored in feet; shown in metres.
    void SetUp() override {
        LogFixture::SetUp();
        makeGr({{0, 1000 / kFt, 10.25}, {1, 2500 / kFt, 20}, {2, 2000 / kFt, -999}, {3, 3000 / kFt, 30.125}});
        setunits("2");
        ASSERT_EQ(unitlabel(1), "m");
        ASSERT_TRUE(definelogtable(ds, "GR TR02"));
        ASSERT_TRUE(loadlogtable(ds, "GR TR02").ok());
        units = logunittypes(ds, "GR TR02");
    }
    QStringList depths() {
        QStringList l;
        for (int r = 1; r <= ds.recordCount(); ++r)
            l << logcelltext(ds.valueAt(r, 1), FieldType::Float, units[1]);
        return l;
    }
    Dataset ds;
    std::vector<int> units;
};

TEST_F(LogData, CellsShowDisplayUnitsAndFiltersCompareWhatIsShown) {
    EXPECT_EQ(logcelltext(ds.valueAt(1, 0), FieldType::DateTime, 0), "2024-05-09 00:00:00");
    EXPECT_EQ(logcelltext(ds.valueAt(1, 2), FieldType::Float, units[2]), "10.3"); // one decimal shown
    EXPECT_EQ(logcelltext(ds.valueAt(3, 2), FieldType::Float, units[2]), "-999");
    EXPECT_EQ(depths(), (QStringList{"1000.00", "2500.00", "2000.00", "3000.00"}));

    ASSERT_TRUE(applylogfilter(ds, units, "DEPTH > 2000").ok());
    EXPECT_EQ(depths(), (QStringList{"2500.00", "3000.00"}));
    ASSERT_TRUE(applylogfilter(ds, units, "GAMMA = 10.3 or DEPTH >= 3000").ok());
    EXPECT_EQ(depths(), (QStringList{"1000.00", "3000.00"}));
    EXPECT_FALSE(applylogfilter(ds, units, "DEPTH >").ok());
    cancellogfilter(ds);
    EXPECT_EQ(ds.recordCount(), 4);
    // Nothing was converted in place.
    EXPECT_DOUBLE_EQ(ds.valueAt(1, 2).toDouble(), 10.25);
}

TEST_F(LogData, SearchReadsTimesAsStampsAndNumbersInDisplayUnits) {
    ds.setIndexFieldNames("DEPTH");
    ASSERT_TRUE(searchlog(ds, units, "2000"));
    EXPECT_NEAR(ds.asFloat("DEPTH") * kFt, 2000, 1e-9);
    ASSERT_TRUE(searchlog(ds, units, "2001"));
    EXPECT_NEAR(ds.asFloat("DEPTH") * kFt, 2500, 1e-9);
    EXPECT_FALSE(searchlog(ds, units, "20x"));

    ds.setIndexFieldNames("TIME");
    ASSERT_TRUE(searchlog(ds, units, "2024050901"));
    EXPECT_EQ(ds.fieldByName("TIME").value().toDateTime().time(), QTime(1, 0));
    ASSERT_TRUE(searchlog(ds, units, "2024-05-09 01:30"));
    EXPECT_EQ(ds.fieldByName("TIME").value().toDateTime().time(), QTime(2, 0));
}

TEST_F(LogData, ExportWritesTheShownRowsInTheGridsOrder) {
    std::vector<ExportField> fields;
    for (const LogField& f : logfields("GR TR02"))
        fields.push_back(
            {ds.fieldIndex(f.field), f.field, f.unittype >= 1 ? unitlabel(f.unittype) : f.unitdesc, f.unittype});
    ASSERT_TRUE(applylogfilter(ds, units, "DEPTH > 2000").ok());
    ds.setIndexFieldNames("GAMMA");
    setshortdateformat("yyyy-mm-dd");
    const QString path = scen + "gr tr02-export.txt";
    ASSERT_TRUE(exportlog(ds, fields, path).ok());
    EXPECT_EQ(test::readAll(path), "TIME\tDEPTH\tGAMMA\t\r\n"
                                   "\tm\tAPI\t\r\n"
                                   "2024-05-09 01:00:00\t2500\t20\t\r\n"
                                   "2024-05-09 03:00:00\t3000\t30.1\t\r\n");
    // An unwritable place writes nothing and says why.
    EXPECT_FALSE(exportlog(ds, fields, scen + "missing/dir/x.txt").ok());
}

TEST_F(LogData, SaveFilteredLogKeepsStoredValuesAndRegistersTheCopy) {
    const QByteArray before = test::readAll(scen + "gr tr02.zkv");
    ASSERT_TRUE(savefilteredlog(ds, "GR TR02", "GR TF02", "FILTERED - GR TIME RAW RUN 02", "DEPTH > 2000").ok());
    EXPECT_EQ(test::readAll(scen + "gr tr02.zkv"), before);
    Dataset copy;
    ASSERT_TRUE(definelogtable(copy, "GR TF02"));
    ASSERT_TRUE(loadlogtable(copy, "GR TF02").ok());
    ASSERT_EQ(copy.recordCount(), 2);
    EXPECT_DOUBLE_EQ(copy.valueAt(2, 2).toDouble(), 30.125); // not rounded to the one decimal shown
    Dataset& logtab = table("logtab");
    ASSERT_TRUE(logtab.locate("TABLE", "GR TF02"));
    EXPECT_EQ(logtab.asString("DESC"), "FILTERED - GR TIME RAW RUN 02");
    EXPECT_EQ(logfields("GR TF02").size(), 3u);
    EXPECT_EQ(logfields("GR TF02")[2].unitdesc, "API");

    // Again over the same name with a blank filter: every row, the description kept, no duplicate fields.
    ASSERT_TRUE(savefilteredlog(ds, "GR TR02", "GR TF02", "OTHER", "").ok());
    ASSERT_TRUE(loadlogtable(copy, "GR TF02").ok());
    EXPECT_EQ(copy.recordCount(), 4);
    ASSERT_TRUE(logtab.locate("TABLE", "GR TF02"));
    EXPECT_EQ(logtab.asString("DESC"), "FILTERED - GR TIME RAW RUN 02");
    EXPECT_EQ(logfields("GR TF02").size(), 3u);

    // Names that cannot be files are refused before anything is written.
    for (const char* bad : {"../UP", "PATH", ""})
        EXPECT_FALSE(savefilteredlog(ds, "GR TR02", bad, "x", "").ok()) << bad;
    EXPECT_FALSE(QFileInfo::exists(well + "up.zkv"));
}

} // namespace
