// The rules of the scenario record: validation messages and their order, the
// loading branch, the calculate buttons' checks and the rheology calculators.

#include "core/data/sysdirfixture.h"
#include "scenario/scenrecord.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::scenario;

namespace {

class ScenarioRecord : public test::SysdirFixture {
protected:
    void SetUp() override {
        test::SysdirFixture::SetUp();
        ASSERT_TRUE(data::definetable(rec, "scenario"));
        rec.append();
        rec.setValue("desc", "Case");
        rec.setValue("type", "P");
        rec.setValue("operation", "DR");
        rec.setValue("depth", 3000.0);
        rec.setValue("casing", 1200.0);
        rec.setValue("jointlen", 30.0);
        rec.setValue("mudwt", 10.0);
    }
    data::Dataset rec;
};

} // namespace

TEST_F(ScenarioRecord, ProblemsInTheirOrder) {
    EXPECT_TRUE(scenarioproblems(rec).isEmpty());
    EXPECT_EQ(rec.asString("mudtype"), "W"); // filled in for a stored record
    EXPECT_DOUBLE_EQ(rec.asFloat("sobw"), 0);
    EXPECT_FALSE(rec.fieldByName("sobw").isNull());

    struct Case {
        const char* field;
        QVariant value;
        QStringList want;
    } cases[] = {
        {"operation", "RO", {}},
        {"operation", QVariant(), {"Operation type must be selected <>"}},
        {"type", "X", {"Scenario type must be Planning or Analysis <X>"}},
        {"mudwt", -1.0, {"Mud wt must be > 0"}},
        {"mudwt", QVariant(), {"Mud wt must be entered"}},
        {"depth", 0.0, {"Hole Depth must be entered"}},
        {"desc", "  ", {"Description must be entered"}},
    };
    for (const Case& c : cases) {
        const QVariant was = rec.value(c.field);
        rec.setValue(c.field, c.value);
        EXPECT_EQ(scenarioproblems(rec), c.want) << c.field;
        rec.setValue(c.field, was);
    }
    // Centralisers without a joint length: both joint messages, in this order.
    rec.setValue("central", true);
    rec.setValue("jointlen", 0.0);
    EXPECT_EQ(scenarioproblems(rec),
              (QStringList{"Joint length must be entered", "Joint length required when centralisers in use"}));
}

TEST_F(ScenarioRecord, LoadedTypeIsMended) {
    rec.setValue("type", "D");
    rec.setValue("operation", "TI");
    EXPECT_TRUE(mendloadedtype(rec));
    EXPECT_EQ(rec.asString("type"), "P");
    EXPECT_EQ(rec.asString("operation"), "DR");
    rec.setValue("type", QVariant());
    rec.setValue("operation", "TI");
    EXPECT_TRUE(mendloadedtype(rec));
    EXPECT_EQ(rec.asString("type"), "P");
    EXPECT_EQ(rec.asString("operation"), "TI");
    EXPECT_FALSE(mendloadedtype(rec));
}

TEST_F(ScenarioRecord, CalculateChecks) {
    rec.setValue("tcalcint", QVariant());
    rec.setValue("trpint", 0.0);
    EXPECT_EQ(tadcalcproblems(rec), (QStringList{"Drag Risk Calculation interval must be entered",
                                                 "Surface Calculation interval must be > 0"}));
    rec.setValue("hcalcint", 100.0);
    rec.setValue("trpint", 100.0);
    EXPECT_EQ(hydcalcproblems(rec), QStringList{"Select one or both of Clean or Cutting curves to display on plots "});
    rec.setValue("hcut", true);
    EXPECT_TRUE(hydcalcproblems(rec).isEmpty());
    rec.setValue("scalcint", -10.0);
    rec.setValue("swcalc", true);
    EXPECT_EQ(sascalcproblems(rec), QStringList{"Calculation interval must be > 0"});
    // Every family's message tells the user to click Ok before fixing the values.
    const QString tail = "\nClick on Ok then \n\n    Fix problems before running the calculation again ";
    for (bool tad : {true, false})
        EXPECT_EQ(calcproblemtext({"A", "B"}, tad), "A\nB\n" + tail) << tad;
}

TEST(RheologyCalculators, BothWaysWithTheirOwnFactors) {
    Rheology r;
    QString message;
    ASSERT_TRUE(pvypfromfann(30, 20, 1, 1, r, message));
    EXPECT_DOUBLE_EQ(r.pv, 10);
    EXPECT_DOUBLE_EQ(r.yp, 10);
    // Yield point shown in another unit: only YP takes its factor.
    ASSERT_TRUE(pvypfromfann(30, 20, 1, 0.4788, r, message));
    EXPECT_DOUBLE_EQ(r.pv, 10);
    EXPECT_DOUBLE_EQ(r.yp, 4.788);
    ASSERT_TRUE(fannfrompvyp(10, 4.788, 1, 0.4788, r, message));
    EXPECT_DOUBLE_EQ(r.r600, 30);
    EXPECT_DOUBLE_EQ(r.r300, 20);
    EXPECT_FALSE(pvypfromfann(30, 0, 1, 1, r, message));
    EXPECT_EQ(message, "RPM 600 and 300 must be >0");
    // A 600 rpm reading above twice the 300 rpm one has no Bingham fit: nothing is written.
    r = Rheology{};
    EXPECT_FALSE(pvypfromfann(60, 25, 1, 1, r, message));
    EXPECT_EQ(message, "The Bingham yield point (2 x 300 rpm - 600 rpm) must not be negative: 600 rpm 60, 300 rpm 25");
    EXPECT_EQ(r.yp, 0);
    ASSERT_TRUE(pvypfromfann(50, 25, 1, 1, r, message));
    EXPECT_DOUBLE_EQ(r.yp, 0);
    EXPECT_FALSE(fannfrompvyp(10, -1, 1, 1, r, message));
    EXPECT_EQ(message, "PV and YP must be >0");
}
