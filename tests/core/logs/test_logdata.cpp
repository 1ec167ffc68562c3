/*
 * Tests how a log table is shown, filtered, searched, exported and saved as a filtered copy. The
 * fixture stores depths in feet and shows them in metres, so a step that confuses stored with
 * shown values gives wrong rows or numbers. Filters, searches and exports work on shown values,
 * while the dataset and a saved copy keep the stored ones. A loaded dataset and its list of unit
 * types, one for each field, are passed together to the filter and search functions.
 */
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

// Metres in a foot: dividing metres by it gives the stored feet, multiplying turns them back.
constexpr double kFt = 0.3048;

class LogData : public test::LogFixture {
protected:
    // Depths stored in feet; shown in metres.
    void SetUp() override {
        LogFixture::SetUp();
        makeGr({{0, 1000 / kFt, 10.25}, {1, 2500 / kFt, 20}, {2, 2000 / kFt, -999}, {3, 3000 / kFt, 30.125}});
        // The units are switched after the table is written, so the stored feet stay as they are
        // and just their display changes.
        setunits("2");
        ASSERT_EQ(unitlabel(1), "m");
        ASSERT_TRUE(definelogtable(ds, "GR TR02"));
        ASSERT_TRUE(loadlogtable(ds, "GR TR02").ok());
        // Needs the fields that definelogtable has set up; the result is indexed by field, so
        // units[1] belongs to DEPTH.
        units = logunittypes(ds, "GR TR02");
    }
    // The shown depths in the current row order, with filtered rows left out. Rows count from 1,
    // fields from 0.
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

    // The row of exactly 2000 m is stored as about 6561.68 ft; it must be left out, which a
    // comparison with the stored number would not do.
    ASSERT_TRUE(applylogfilter(ds, units, "DEPTH > 2000").ok());
    EXPECT_EQ(depths(), (QStringList{"2500.00", "3000.00"}));
    // The stored 10.25 matches 10.3 because the filter compares the rounded value the user sees.
    ASSERT_TRUE(applylogfilter(ds, units, "GAMMA = 10.3 or DEPTH >= 3000").ok());
    EXPECT_EQ(depths(), (QStringList{"1000.00", "3000.00"}));
    EXPECT_FALSE(applylogfilter(ds, units, "DEPTH >").ok());
    cancellogfilter(ds);
    EXPECT_EQ(ds.recordCount(), 4);
    // Nothing was converted in place.
    EXPECT_DOUBLE_EQ(ds.valueAt(1, 2).toDouble(), 10.25);
}

// The log filter reads whole columns in display units; the row-by-row
// reading through logdisplayvalue is the reference, row for row: values that
// round onto a bound, -999, nulls, a temperature shown with its offset.
TEST_F(LogData, ColumnFiltersSelectWhatTheShownValuesSelectRowByRow) {
    // The digits are taken by place: 1 + 21 + 1 = 23 of them, so the first sets unit type 1 and
    // the last sets type 23, the type given to TEMP below.
    setunits("2" + QString(21, u'1') + "2"); // metres, deg C
    const std::vector<int> unitTypes{0, 1, -1, 23, 0};
    const auto build = [](Dataset& t) {
        t.addField("TIME", FieldType::DateTime);
        t.addField("DEPTH", FieldType::Float);
        t.addField("GAMMA", FieldType::Float);
        t.addField("TEMP", FieldType::Float);
        t.addField("N", FieldType::Integer);
        t.createDataSet();
        const QDateTime t0(QDate(2024, 5, 9), QTime(0, 0), Qt::UTC);
        // The moduli differ from column to column, so nulls, -999 and values near a bound meet in
        // many combinations. Rows with r % 13 = 7 get no depth and rows with r % 9 = 2 no
        // temperature.
        for (int r = 0; r < 400; ++r) {
            const int p = t.appendRaw();
            t.setCell(p, 0, t0.addSecs(r * 60));
            // 1999.990 m to 2000.010 m in steps of 0.0005 m: half of them round onto 2000.00.
            if (r % 13 != 7)
                t.setCell(p, 1, r % 17 == 4 ? -999.0 : (1999.99 + (r % 41) * 0.0005) / kFt);
            t.setCell(p, 2, 10.2 + (r % 10) * 0.01); // shown with one decimal
            if (r % 9 != 2)
                t.setCell(p, 3, 32 + (r % 30) * 0.9); // 0 to 14.5 deg C in steps of 0.5
            t.setCell(p, 4, r % 5);
        }
        // Called once after the raw writes, before rows are counted or filtered.
        t.invalidateOrder();
    };
    Dataset columns, rows;
    build(columns);
    build(rows);
    std::vector<FieldType> types;
    for (const FieldDef& d : rows.fieldDefs())
        types.push_back(d.type);
    // Physical row numbers can be compared between the two tables because both were filled in the
    // same order.
    const auto visible = [](Dataset& t) {
        QList<int> out;
        for (int r = 1; r <= t.recordCount(); ++r)
            out << t.physicalRow(r);
        return out;
    };
    for (const char* expr : {"DEPTH > 2000", "DEPTH = 2000", "DEPTH >= 2000.01", "DEPTH < 0", "DEPTH <> 2000",
                             "GAMMA = 10.3", "GAMMA > 10.2 and not (GAMMA > 10.3)", "TEMP = 2.5", "TEMP >= 14",
                             "TEMP < 1 or N = 3", "N > 2 and DEPTH <= 2000"}) {
        ASSERT_TRUE(applylogfilter(columns, unitTypes, expr).ok()) << expr;
        // The reference path: each cell is turned into its shown value before the expression sees
        // it. The types and unit types are looked up by field index, so both lists must follow the
        // field order.
        rows.setFilterValue([&](int f, const QVariant& v) { return logdisplayvalue(v, types[size_t(f)], unitTypes[size_t(f)]); });
        ASSERT_TRUE(rows.setFilter(expr).ok()) << expr;
        rows.setFiltered(true);
        const QList<int> want = visible(rows);
        EXPECT_EQ(visible(columns), want) << expr;
        // Without this, two filters that both selected nothing would pass as equal.
        EXPECT_FALSE(want.isEmpty()) << expr;
    }
    // Worked by hand: a depth of 2000.004 m shows as 2000.00, so it is not above 2000.
    ASSERT_TRUE(applylogfilter(columns, unitTypes, "DEPTH > 2000").ok());
    // 2000.005 m is the lowest depth that rounds up to 2000.01; the 1e-9 allows for the error of
    // converting to feet and back.
    for (int p : visible(columns))
        EXPECT_GE(columns.cellFloat(p, 1) * kFt, 2000.005 - 1e-9) << p;
}

TEST_F(LogData, SearchReadsTimesAsStampsAndNumbersInDisplayUnits) {
    // The search runs along the index field. A value that is not there lands on the next higher
    // one: 2001 finds 2500.
    ds.setIndexFieldNames("DEPTH");
    ASSERT_TRUE(searchlog(ds, units, "2000"));
    EXPECT_NEAR(ds.asFloat("DEPTH") * kFt, 2000, 1e-9);
    ASSERT_TRUE(searchlog(ds, units, "2001"));
    EXPECT_NEAR(ds.asFloat("DEPTH") * kFt, 2500, 1e-9);
    EXPECT_FALSE(searchlog(ds, units, "20x"));

    ds.setIndexFieldNames("TIME");
    // Ten digits are a date and an hour, here 01:00. The half hour asked for below has no record,
    // so the search lands on 02:00.
    ASSERT_TRUE(searchlog(ds, units, "2024050901"));
    EXPECT_EQ(ds.fieldByName("TIME").value().toDateTime().time(), QTime(1, 0));
    ASSERT_TRUE(searchlog(ds, units, "2024-05-09 01:30"));
    EXPECT_EQ(ds.fieldByName("TIME").value().toDateTime().time(), QTime(2, 0));
}

TEST_F(LogData, ExportWritesTheShownRowsInTheGridsOrder) {
    std::vector<ExportField> fields;
    // A field with a unit type takes the label of the unit now shown; GAMMA has none and keeps its
    // own text, API.
    for (const LogField& f : logfields("GR TR02"))
        fields.push_back(
            {ds.fieldIndex(f.field), f.field, f.unittype >= 1 ? unitlabel(f.unittype) : f.unitdesc, f.unittype});
    ASSERT_TRUE(applylogfilter(ds, units, "DEPTH > 2000").ok());
    ds.setIndexFieldNames("GAMMA");
    setshortdateformat("yyyy-mm-dd");
    const QString path = scen + "gr tr02-export.txt";
    ASSERT_TRUE(exportlog(ds, fields, path).ok());
    // A line of names, a line of units, then the rows, with a tab after each field, the last one
    // included. Numbers are rounded as shown but lose trailing zeros: 2500, not 2500.00.
    EXPECT_EQ(test::readAll(path), "TIME\tDEPTH\tGAMMA\t\r\n"
                                   "\tm\tAPI\t\r\n"
                                   "2024-05-09 01:00:00\t2500\t20\t\r\n"
                                   "2024-05-09 03:00:00\t3000\t30.1\t\r\n");
    // An unwritable place writes nothing and says why.
    EXPECT_FALSE(exportlog(ds, fields, scen + "missing/dir/x.txt").ok());
}

TEST_F(LogData, SaveFilteredLogKeepsStoredValuesAndRegistersTheCopy) {
    // The source file is compared byte for byte, since writing the copy must not touch it.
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
    // The folder above the scenario is where "../UP" would have landed, in the lower case that
    // table files use.
    EXPECT_FALSE(QFileInfo::exists(well + "up.zkv"));
}

} // namespace
