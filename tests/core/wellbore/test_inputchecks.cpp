#include "wellbore/inputchecks.h"

#include "core/data/sysdirfixture.h"
#include "data/dataset.h"
#include "data/tablecatalog.h"
#include "data/units.h"

using namespace zelkor;
using namespace zelkor::wellbore;
using data::Dataset;

namespace {

class InputChecks : public test::SysdirFixture {
protected:
    void TearDown() override {
        data::initunits();
        SysdirFixture::TearDown();
    }
    // A dataset of the delivered definition with the given rows posted.
    std::unique_ptr<Dataset> table(const QString& name, const QList<QVariantMap>& rows = {}) {
        auto ds = std::make_unique<Dataset>(name);
        EXPECT_TRUE(data::definetable(*ds, name));
        for (const QVariantMap& r : rows) {
            ds->append();
            for (auto it = r.begin(); it != r.end(); ++it)
                ds->setValue(it.key(), it.value());
            ds->post();
        }
        return ds;
    }
    // A pending new row of the dataset with the given values.
    static void newRow(Dataset& ds, const QVariantMap& values) {
        ds.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            ds.setValue(it.key(), it.value());
    }
};

TEST_F(InputChecks, HoleIntervalNeedsDepthFromZeroAndADiameter) {
    struct Case {
        QVariantMap row;
        QStringList problems;
    } cases[] = {
        {{{"DEPTH", 0.0}, {"DIAM", 8.5}}, {}},
        {{{"DIAM", 8.5}}, {}}, // a missing depth reads as 0
        {{{"DEPTH", -1.0}, {"DIAM", 8.5}}, {"Top Depth must be >= 0"}},
        {{{"DEPTH", 100.0}, {"DIAM", 0.0}}, {"Diameter must be > 0"}},
        {{{"DEPTH", -1.0}}, {"Top Depth must be >= 0", "Diameter must be > 0"}},
    };
    for (const Case& c : cases) {
        auto ds = table("hole");
        newRow(*ds, c.row);
        EXPECT_EQ(holeProblems(*ds), c.problems) << c.row.value("DEPTH").toDouble();
    }
    auto ds = table("hole");
    newRow(*ds, {{"DEPTH", 0.0}, {"DIAM", 8.5}, {"DESC", "   "}});
    holeProblems(*ds);
    EXPECT_TRUE(ds->fieldByName("DESC").isNull());
}

TEST_F(InputChecks, GeologyIntervalChecksInTheirOrder) {
    auto stored = table("geology", {{{"TOP", 1000.0}, {"BOT", 2000.0}, {"DESC", "Chalk"}}});
    struct Case {
        QVariantMap row;
        bool inserting;
        QStringList problems;
    } cases[] = {
        {{{"TOP", 500.0}, {"BOT", 500.0}, {"DESC", "Clay"}, {"VJUST", "C"}}, true, {}},
        {{{"TOP", 0.0}, {"BOT", 0.0}, {"DESC", "Top"}, {"VJUST", "T"}}, true, {}}, // 0 is a depth
        {{{"TOP", 0.0}, {"BOT", 0.0}, {"DESC", "Top"}}, true, {"Enter vertical justifaction as one of T, C or B"}},
        {{{"TOP", 0.0}, {"BOT", 0.0}, {"DESC", "Top"}, {"VJUST", " "}},
         true,
         {"Enter vertical justifaction as one of T, C or B"}},
        {{{"DESC", "x"}, {"VJUST", "B"}}, true, {"Enter top depth", "Enter bottom depth"}},
        {{{"TOP", 600.0}, {"BOT", 500.0}, {"DESC", " "}, {"VJUST", "X"}},
         true,
         {"Enter description", "Top depth > bottom depth", "Enter vertical justifaction as one of T, C or B"}},
        {{{"TOP", 1000.0}, {"BOT", 1500.0}, {"DESC", "Again"}, {"VJUST", "C"}},
         true,
         {"Item with same top already exists"}},
        {{{"TOP", 1000.0}, {"BOT", 1500.0}, {"DESC", "Edited"}, {"VJUST", "C"}}, // onto another row's top
         false,
         {"Item with same top already exists"}},
    };
    for (const Case& c : cases) {
        auto ds = table("geology");
        newRow(*ds, c.row);
        EXPECT_EQ(geologyProblems(*ds, c.inserting, *stored), c.problems)
            << c.row.value("DESC").toString().toStdString();
    }
}

// The duplicate look-up compares stored values: a typed depth that only
// shows like an existing one (3281 ft shows as 1000.0 m) is a new depth.
TEST_F(InputChecks, DuplicateDepthsAreComparedInStoredUnits) {
    data::setunits("2"); // depths in metres
    auto stored =
        table("wobint", {{{"DEPTH", data::fromDisplay(1, 500.0)}, {"WOB", 20.0}}, {{"DEPTH", 3281.0}, {"WOB", 25.0}}});
    auto row = table("wobint");
    newRow(*row, {{"DEPTH", 500.0}});
    EXPECT_EQ(intervalProblems(*row, true, *stored), QStringList{"Item with same depth already exists"});
    // An edited row (the display copy, in metres) that still shows its own
    // depth repeats nothing; one moved onto another row's depth does.
    auto shown = table("wobint", {{{"DEPTH", 500.0}, {"WOB", 20.0}}, {{"DEPTH", 1000.0}, {"WOB", 25.0}}});
    shown->setIndexFieldNames("DEPTH");
    shown->first();
    shown->edit();
    shown->setValue("DEPTH", 500.004);
    shown->setValue("WOB", 30.0);
    EXPECT_TRUE(intervalProblems(*shown, false, *stored).isEmpty());
    shown->cancel();
    shown->last();
    shown->edit();
    shown->setValue("DEPTH", 500.0);
    EXPECT_EQ(intervalProblems(*shown, false, *stored), QStringList{"Item with same depth already exists"});
    shown->cancel();
    row->setValue("DEPTH", 1000.0);
    EXPECT_TRUE(intervalProblems(*row, true, *stored).isEmpty());
    EXPECT_TRUE(depthTaken(*stored, "DEPTH", data::toDisplay(1, 3281.0)));
}

// Two depths the grid shows alike are one depth: a WOB interval stored at
// 9333.33333 ft and one typed at 2844.80 m stand at the same shown depth, as
// do a geology top of 1000.004 ft and one typed at 1000.00 ft.
TEST_F(InputChecks, DuplicateDepthsAreComparedAsTheGridShowsThem) {
    struct Case {
        const char* units;
        double stored;
        double typed;
        bool taken;
    } cases[] = {
        {"2", 9333.33333, 2844.80, true},  {"2", 9333.33333, 2844.81, false}, {"2", 9333.33333, 2844.7999, true},
        {"1", 1000.004, 1000.00, true},    {"1", 1000.004, 1000.01, false},   {"1", 1000.005, 1000.01, true},
        {"2", 0.0, 0.0, true},             {"2", 0.0, 0.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + std::to_string(c.typed));
        data::setunits(c.units);
        auto wob = table("wobint", {{{"DEPTH", c.stored}, {"WOB", 20.0}}});
        auto row = table("wobint");
        newRow(*row, {{"DEPTH", c.typed}});
        EXPECT_EQ(intervalProblems(*row, true, *wob).size(), c.taken ? 1 : 0);
        auto geology = table("geology", {{{"TOP", c.stored}, {"BOT", 20000.0}, {"DESC", "Sand"}, {"VJUST", "C"}}});
        auto top = table("geology");
        newRow(*top, {{"TOP", c.typed}, {"BOT", 9000.0}, {"DESC", "Shale"}, {"VJUST", "C"}});
        EXPECT_EQ(geologyProblems(*top, true, *geology).contains("Item with same top already exists"), c.taken);
    }
}

TEST_F(InputChecks, ReamingNeedsSpeedsOnlyWhenReaming) {
    auto stored = table("reamint", {{{"DEPTH", 2000.0}}});
    struct Case {
        QVariantMap row;
        QStringList problems;
    } cases[] = {
        {{{"DEPTH", 1000.0}, {"REAMING", false}}, {}},
        {{{"DEPTH", 1000.0}, {"REAMING", true}, {"RPM", 60}, {"ROP", 100.0}}, {}},
        {{{"DEPTH", 1000.0}, {"REAMING", true}, {"RPM", 0}, {"ROP", 100.0}},
         {"RPM must be entered when reaming is true"}},
        {{{"DEPTH", 1000.0}, {"REAMING", true}},
         {"RPM must be entered when reaming is true", "ROP must be entered when reaming is true"}},
        {{{"REAMING", false}}, {"Enter depth"}},
        {{{"DEPTH", 2000.0}}, {"Item with same depth already exists"}},
    };
    for (const Case& c : cases) {
        auto ds = table("reamint");
        newRow(*ds, c.row);
        EXPECT_EQ(reamingProblems(*ds, true, *stored), c.problems) << c.row.value("DEPTH").toDouble();
    }
}

TEST_F(InputChecks, FillLayerNeedsLengthAndWeightWhereZeroCounts) {
    auto ds = table("fillwts");
    newRow(*ds, {{"POS", 1.0}, {"LENGTH", 0.0}, {"FILLWT", 0.0}});
    EXPECT_TRUE(fillProblems(*ds).isEmpty());
    ds->fieldByName("LENGTH").clear();
    ds->fieldByName("FILLWT").clear();
    EXPECT_EQ(fillProblems(*ds), (QStringList{"Enter length", "Enter fill wt"}));
}

TEST(QuickAdd, OffersAFactorByMudTypeAndSplitsAtTheCasing) {
    EXPECT_DOUBLE_EQ(quickAddFactor("W"), 0.1);
    EXPECT_DOUBLE_EQ(quickAddFactor("C"), 0.3);
    EXPECT_DOUBLE_EQ(quickAddFactor("O"), 0.2);
    EXPECT_DOUBLE_EQ(quickAddFactor(""), 0.2);
    const auto rows = quickAddRows(9000, 0.1);
    EXPECT_EQ(rows[0].depth, 0);
    EXPECT_EQ(rows[0].desc, "Cased hole");
    EXPECT_FALSE(rows[0].calc);
    EXPECT_EQ(rows[1].depth, 9000);
    EXPECT_EQ(rows[1].desc, "Open hole");
    EXPECT_TRUE(rows[1].calc);
    EXPECT_EQ(rows[1].factor, 0.1);
}

TEST(CirculatingFactor, DividesByTheBaseOrKeepsTheFactor) {
    EXPECT_DOUBLE_EQ(circulatingFactor(10.5, 10.0, 1.0), 1.05);
    EXPECT_DOUBLE_EQ(circulatingFactor(66, 60, 1.0), 1.1);
    EXPECT_DOUBLE_EQ(circulatingFactor(5, 0, 1.3), 1.3); // no base reading
}

} // namespace
