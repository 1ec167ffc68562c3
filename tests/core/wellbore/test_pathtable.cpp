/*
 * Checks that a path table file is filled, recalculated and thinned correctly, working on real
 * files in the fixture's scenario folder. The tests put stations into a file, through the import,
 * the path writer or raw text, run the calculation on the table's name, then read the file back
 * and compare columns. Nothing passes between the two halves except the file, so a result counts
 * only if it was saved. Expected values can be worked by hand from circular arcs between stations,
 * in feet.
 */
#include "wellbore/pathimport.h"
#include "wellbore/pathtable.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::wellbore;

namespace {

class PathTable : public test::SysdirFixture {
protected:
    // Plain concatenation, so scen has to end in its separator already.
    QString scenFile(const QString& table) const { return scen + table + ".zkv"; }

    // Writes a path table file with the given stations (depth, inc, azi).
    void writePath(const QString& table, const std::vector<std::array<double, 3>>& rows) {
        std::vector<SurveyStation> stations;
        for (const auto& r : rows) {
            SurveyStation s;
            s.depth = r[0];
            s.inc = r[1];
            s.azi = r[2];
            stations.push_back(s);
        }
        // ASSERT leaves only this helper when it fails; the calling test carries on. Rows are
        // passed on in the order given, which the duplicates test relies on.
        ASSERT_TRUE(writepathfile(table, stations));
    }

    // The table file as written, in depth order.
    std::unique_ptr<data::Dataset> load(const QString& table) {
        // ASSERT needs a function returning void, so a helper that returns the dataset has to use
        // EXPECT.
        auto ds = std::make_unique<data::Dataset>();
        EXPECT_TRUE(ds->loadFromFile(scenFile(table)));
        // With the index set, first() lands on the shallowest station, which the tests take as the
        // tie-in.
        ds->setIndexFieldNames("DEPTH");
        ds->first();
        return ds;
    }

    static SurveyCalcOptions options(double vsect = 0) {
        SurveyCalcOptions o;
        o.vsectAzimuth = vsect;
        return o;
    }
};

TEST_F(PathTable, ImportedMetricSurveyIsCalculatedIntoItsFile) {
    const QString csv = sys + "survey.csv";
    test::writeAll(csv, "MD,INC,AZI\n0,0,0\n30.48,3,0\n60.96,6,90\n");
    PathImportFormat fmt;
    fmt.layout = guesslayout("0,0,0");
    fmt.depth.start = 1;
    fmt.inc.start = 2;
    fmt.azi.start = 3;
    fmt.firstLine = 2;
    fmt.unit = DepthUnit::Metres;
    // The stations lie 30.48 m, or 100 ft, apart, so a minimum of 3 drops none of them and three
    // records are expected.
    fmt.minDistance = 3;
    ASSERT_TRUE(importpath(csv, fmt, "path").status);

    std::vector<double> depths;
    // The lambda is called on the spot to build the options in one expression. The progress
    // callback holds depths by reference, so depths is declared first and outlives the
    // calculation. Three stations give two progress calls.
    const Status out = calculatepathfile("path", [&] {
        SurveyCalcOptions o = options(90);
        o.progress = [&](double d) { depths.push_back(d); };
        return o;
    }());
    ASSERT_TRUE(out) << out.message().toStdString();
    EXPECT_EQ(depths.size(), 2u);

    auto file = load("path");
    data::Dataset& ds = *file;
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.asFloat("TVD"), 0.0);
    ds.next();
    // 0 to 3 degrees over 100 ft: severity 3, 99.954 ft deeper.
    EXPECT_NEAR(ds.asFloat("DEPTH"), 100.0, 1e-9);
    EXPECT_NEAR(ds.asFloat("DOGLEG"), 3.0, 1e-9);
    // The arc radius is 100 / (3 x pi / 180) = 1909.86 ft; times sin 3 that is 99.954 deeper,
    // times (1 - cos 3) it is 2.617 north.
    EXPECT_NEAR(ds.asFloat("TVD"), 99.954, 5e-4);
    EXPECT_NEAR(ds.asFloat("NORTH"), 2.617, 5e-4);
    EXPECT_EQ(ds.asFloat("TOOLFACE"), 0.0);
    ds.next();
    EXPECT_GT(ds.asFloat("EAST"), 0.0);
    EXPECT_GT(ds.asFloat("TVD"), 199.0);
    EXPECT_GT(ds.asFloat("CUMDOGLEG"), 3.0);
    // Towards 90 degrees the north part is multiplied by cos 90 and drops out, leaving the east
    // displacement.
    EXPECT_NEAR(ds.asFloat("VSECT"), ds.asFloat("EAST"), 1e-9) << "vertical section towards 90";
    EXPECT_EQ(ds.asString("REMARK"), QString());
}

TEST_F(PathTable, TieInKeepsItsPositionAndOtherColumnsStay) {
    writePath("actpath", {{1000, 10, 0}, {1100, 20, 0}});
    {
        // A tie-in position, a remark and a key point typed by the user.
        auto file = load("actpath");
        data::Dataset& ds = *file;
        // load() has left the cursor on the station at 1000, so the edit goes to the tie-in row.
        ds.edit();
        ds.setValue("TVD", 950.0);
        ds.setValue("NORTH", 100.0);
        ds.setValue("REMARK", "Tie-in");
        ds.setValue("KEYPNT", true);
        ds.post();
        ASSERT_TRUE(ds.saveToFile(scenFile("actpath")));
    }
    ASSERT_TRUE(calculatepathfile("actpath", options()));
    auto file = load("actpath");
    data::Dataset& ds = *file;
    EXPECT_EQ(ds.asFloat("TVD"), 950.0);
    EXPECT_EQ(ds.asFloat("NORTH"), 100.0);
    EXPECT_EQ(ds.asString("REMARK"), QStringLiteral("Tie-in"));
    EXPECT_TRUE(ds.asBoolean("KEYPNT"));
    ds.next();
    EXPECT_NEAR(ds.asFloat("DOGLEG"), 10.0, 1e-9);
    // From 10 to 20 degrees over 100 ft the radius is 572.958: times (sin 20 - sin 10) gives
    // 96.470 down, times (cos 10 - cos 20) gives 25.849 north. Both are added to the typed
    // position.
    EXPECT_NEAR(ds.asFloat("TVD"), 950.0 + 96.470, 5e-4);
    EXPECT_NEAR(ds.asFloat("NORTH"), 100.0 + 25.849, 5e-4);
    EXPECT_NEAR(ds.asFloat("UNWRAPPED"), 25.849, 5e-4) << "projection counts from the tie-in";
}

TEST_F(PathTable, FailuresLeaveTheFileAsItWas) {
    EXPECT_FALSE(calculatepathfile("string", options()));

    // A damaged file: the status names it and its kept copy, shown by no one
    // in core (the window shows it once); nothing is written.
    test::writeAll(scenFile("planpath"), "<DATAPACKET Version=\"2.0\"><METADATA>");
    // Emptied first so that the check below sees only what this call might show.
    messages.clear();
    const Status out = calculatepathfile("planpath", options());
    EXPECT_FALSE(out);
    EXPECT_TRUE(out.message().contains("planpath.zkv.damaged")) << out.message().toStdString();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(test::readAll(scenFile("planpath")), QByteArray("<DATAPACKET Version=\"2.0\"><METADATA>"));
    EXPECT_TRUE(QFile::exists(scenFile("planpath") + ".damaged"));
}

TEST_F(PathTable, MissingFileIsAnEmptyTable) {
    // A file that does not exist counts as a table without stations and succeeds, unlike the
    // damaged one above.
    ASSERT_TRUE(calculatepathfile("planpath", options()));
    EXPECT_EQ(load("planpath")->recordCount(), 0);
}

// Runs of equal stations shrink to their first; a station equal to a
// non-neighbour stays, and a run at the end goes too.
TEST_F(PathTable, DuplicateStationsKeepTheFirstOfEachRun) {
    // The station at 200 differs from the run before it in depth alone, and that is enough to keep
    // it. Two go from the run at 100 and one from the run at 400, three in all.
    writePath("path", {{0, 0, 0},
                       {100, 3, 10},
                       {100, 3, 10},
                       {100, 3, 10},
                       {200, 3, 10},
                       {300, 5, 20},
                       {100, 3, 10},
                       {400, 6, 20},
                       {400, 6, 20}});
    auto file = load("path");
    data::Dataset& ds = *file;
    // In depth order the later 100 would sort beside the first run and be removed as well, giving
    // 4 instead of 3.
    ds.setIndexFieldNames(QString()); // file order, so the lone repeat at 100 is not a neighbour
    int calls = 0;
    EXPECT_EQ(removeduplicatestations(ds, [&] { ++calls; }), 3);
    // The callback runs once for each removed station, not once for each station looked at.
    EXPECT_EQ(calls, 3);
    std::vector<double> depths;
    for (ds.first(); !ds.eof(); ds.next())
        depths.push_back(ds.asFloat("DEPTH"));
    EXPECT_EQ(depths, (std::vector<double>{0, 100, 200, 300, 100, 400}));

    data::Dataset empty;
    // The empty table gets the same fields, so the call meets no rows rather than missing columns.
    for (const data::FieldDef& def : ds.fieldDefs())
        empty.addField(def);
    empty.createDataSet();
    EXPECT_EQ(removeduplicatestations(empty), 0);
}

TEST_F(PathTable, PlanDirectionIsSavedInTheScenarioRecord) {
    ASSERT_TRUE(saveplandir(135.5));
    data::Dataset ds;
    ASSERT_TRUE(ds.loadFromFile(scenFile("scenario")));
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asFloat("plandir"), 135.5);
    // A second save must overwrite the one scenario record, not append another, so the count stays
    // at 1.
    ASSERT_TRUE(saveplandir(20));
    ASSERT_TRUE(ds.loadFromFile(scenFile("scenario")));
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.asFloat("plandir"), 20.0);
}

} // namespace
