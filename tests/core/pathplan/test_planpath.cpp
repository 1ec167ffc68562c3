#include "pathplan/planpath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor::pathplan;

namespace {

std::vector<double> depths(const PlanPath& p) {
    std::vector<double> d;
    for (const auto& s : p.stations())
        d.push_back(s.depth);
    return d;
}

} // namespace

TEST(PlanPath, PlpaddKeepsDepthOrderReplacesSameDepthAndWrapsAzimuth) {
    PlanPath p;
    p.plpadd("b", true, 500, 10, -30, 0, 0, 0);
    p.plpadd("a", false, 100, 0, 720, 0, 0, 0);
    p.plpadd("c", true, 500, 12, 45, 0, 0, 0);
    ASSERT_EQ(depths(p), (std::vector<double>{100, 500}));
    EXPECT_EQ(p.stations()[0].azi, 0.0);
    EXPECT_EQ(p.stations()[1].remark, "c");
    EXPECT_EQ(p.stations()[1].inc, 12.0);
    EXPECT_EQ(p.stations()[1].azi, 45.0);
    p.plpadd("d", true, 600, 0, -30, 0, 0, 0);
    EXPECT_EQ(p.stations()[2].azi, 330.0);
}

TEST(PlanPath, SectionsFillStrictlyInsideAtTheInterval) {
    struct Case {
        double md0, md1;
        std::vector<double> want;
    };
    for (const Case& c :
         {Case{1000, 1300, {1100, 1200}}, Case{1050, 1300, {1100, 1200}}, Case{1000, 1000, {}}, Case{1000, 1100, {}}}) {
        PlanPath line;
        line.addline("T", false, c.md0, c.md1, 30, 90, 1000, 0, 0);
        EXPECT_EQ(depths(line), c.want) << c.md0 << " " << c.md1;
        PlanPath curve;
        curve.addcrv("C", false, c.md0, 0, 90, 1000, 0, 0, c.md1, 9, 90, 1000, 0, 0);
        EXPECT_EQ(depths(curve), c.want) << c.md0 << " " << c.md1;
    }
    PlanPath line;
    line.addline("T", false, 1000, 1300, 30, 90, 1000, 0, 0);
    EXPECT_NEAR(line.stations()[0].tvd, 1000 + 100 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(line.stations()[0].east, 50, 1e-9);
    EXPECT_NEAR(line.stations()[0].north, 0, 1e-9);
}

TEST(PlanPath, PathclrfromCutsFromJustAboveTheDepth) {
    PlanPath p;
    for (double d : {900.0, 999.995, 1000.0, 1100.0})
        p.plpadd("", false, d, 0, 0, 0, 0, 0);
    p.pathclrfrom(1000);
    EXPECT_EQ(depths(p), (std::vector<double>{900}));
    p.pathclrfrom(0);
    EXPECT_TRUE(p.empty());
    p.pathclrfrom(0);
    EXPECT_TRUE(p.empty());
}

TEST(PlanDogleg, SurfaceZeroedVerticalTakesSectionAzimuthAndTurnsUseShortWay) {
    PlanPath p;
    p.plpadd("Surface", true, 0, 0, 0, 0, 55, 77);
    p.plpadd("", false, 1000, 0, 0, 0, 0, 0);
    p.plpadd("", false, 1010, 0, 0, 0, 0, 0);
    ASSERT_TRUE(dogleg(p.stations(), 123.0));
    for (const auto& s : p.stations()) {
        EXPECT_EQ(s.north, 0.0);
        EXPECT_EQ(s.east, 0.0);
        EXPECT_EQ(s.reach, 0.0);
        EXPECT_EQ(s.vsect, 0.0);
        EXPECT_EQ(s.toolface, 0.0);
    }
    EXPECT_EQ(p.stations()[1].actdir, 123.0);
    EXPECT_DOUBLE_EQ(p.stations()[1].tvd, 1000.0);

    // 90 degrees of inclination over 10 ft is capped; a westward station has a
    // direction in [0, 360); a pure drop has toolface 180.
    PlanPath q;
    q.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    q.plpadd("", false, 10, 90, 270, 0, 0, 0);
    q.plpadd("", false, 110, 80, 270, 0, 0, 0);
    ASSERT_TRUE(dogleg(q.stations(), 0.0));
    EXPECT_EQ(q.stations()[1].dogleg, 99.99);
    EXPECT_NEAR(q.stations()[2].actdir, 270.0, 1e-9);
    EXPECT_NEAR(q.stations()[2].toolface, 180.0, 1e-9);
    EXPECT_NEAR(q.stations()[2].dogleg, 10.0, 1e-9);

    // A turn from 100 to 300 is 160 degrees to the left, not 200 to the right:
    // the unwrapped length grows by the same arc either way.
    auto unwrappedOf = [](double a1, double a2) {
        PlanPath t;
        t.plpadd("", true, 1000, 90, a1, 0, 0, 0);
        t.plpadd("", false, 1500, 90, a2, 0, 0, 0);
        EXPECT_TRUE(dogleg(t.stations(), 0.0));
        return t.stations()[1].unwrapped;
    };
    EXPECT_NEAR(unwrappedOf(100, 300), unwrappedOf(300, 100), 1e-9);
    EXPECT_NEAR(unwrappedOf(350, 10), unwrappedOf(10, 350), 1e-9);
    EXPECT_NEAR(unwrappedOf(100, 300), 500.0, 1e-6);
}

// A station less than 0.001 ft below the one before it (a manual edit left
// them so) repeats that station: no 99.99 severity from a 0.0005 ft interval,
// no second dogleg angle in the running sum. The walk goes on from its depth
// and direction, so the next interval holds at 20 degrees.
TEST(PlanDogleg, StationsCloserThanAThousandthRepeatThePreviousOne) {
    PlanPath p;
    p.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    p.plpadd("", false, 1000, 0, 90, 0, 0, 0);
    p.plpadd("", false, 1100, 10, 90, 0, 0, 0);
    p.plpadd("", false, 1100.0005, 20, 90, 0, 0, 0);
    p.plpadd("", false, 1200, 20, 90, 0, 0, 0);
    ASSERT_TRUE(dogleg(p.stations(), 90.0));
    const PlanStation& a = p.stations()[2];
    const PlanStation& b = p.stations()[3];
    EXPECT_NEAR(a.dogleg, 10.0, 1e-9);
    for (double PlanStation::*f : {&PlanStation::tvd, &PlanStation::north, &PlanStation::east, &PlanStation::dogleg,
                                   &PlanStation::cumdogleg, &PlanStation::reach, &PlanStation::actdir,
                                   &PlanStation::vsect, &PlanStation::unwrapped, &PlanStation::toolface})
        EXPECT_EQ(b.*f, a.*f);
    const PlanStation& c = p.stations()[4];
    EXPECT_NEAR(c.dogleg, 0.0, 1e-9);
    EXPECT_NEAR(c.cumdogleg, 10.0, 1e-9);
    EXPECT_NEAR(c.tvd - b.tvd, 99.9995 * std::cos(20 * M_PI / 180), 1e-9);
    EXPECT_NEAR(c.east - b.east, 99.9995 * std::sin(20 * M_PI / 180), 1e-9);
}

// A straight hole at 30 degrees due east, and what the check says about aims
// on it: met within 0.1 ft, missed, out of order, or inclinations out of range.
TEST(PlanPath, ChecklandingMeetsAimsWithinATenthOfAFoot) {
    auto hole = [](double inc) {
        PlanPath p(100);
        p.plpadd("Surface", true, 0, inc, 90, 0, 0, 0);
        p.addline("Hold", false, 0, 1000, inc, 90, 0, 0, 0);
        p.plpadd("TD", true, 1000, inc, 90, 0, 0, 0);
        return p;
    };
    const double east = 1000 * std::sin(30 * M_PI / 180), tvd = 1000 * std::cos(30 * M_PI / 180);
    struct Case {
        const char* name;
        double md, east, tvd, secondMd;
        const char* message; // nullptr: lands
    };
    const Case cases[] = {
        {"on the point", 1000, east, tvd, 500, nullptr},
        {"0.09 ft off", 1000, east + 0.09, tvd, 500, nullptr},
        {"0.11 ft off", 1000, east, tvd - 0.11, 500, "Unable to calculate the path - the path misses TD by 0.11 ft"},
        {"out of order", 1000, east, tvd, 1200, "Unable to calculate the path - TD would lie above Mid"},
        {"no station there", 950, east, tvd, 500, "Unable to calculate the path - no station at TD"},
    };
    for (const Case& c : cases) {
        PlanPath p = hole(30);
        p.aim("Mid", c.secondMd, 0, c.secondMd * 0.5, c.secondMd * std::cos(30 * M_PI / 180));
        p.aim("TD", c.md, 0, c.east, c.tvd);
        const zelkor::Status st = checklanding(p);
        if (!c.message) {
            EXPECT_TRUE(st) << c.name << ": " << st.message().toStdString();
            continue;
        }
        ASSERT_FALSE(st) << c.name;
        EXPECT_EQ(st.message().toStdString(), c.message) << c.name;
    }
    EXPECT_EQ(hole(30).stations().size(), 11u); // the check re-surveys a copy
    EXPECT_FALSE(checklanding(hole(181)));
    EXPECT_FALSE(checklanding(hole(-1)));
    EXPECT_TRUE(checklanding(hole(180)));
}
