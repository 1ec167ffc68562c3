#include "pathplan/single.h"
#include "pathplan/solve2d.h"

#include <gtest/gtest.h>

using namespace zelkor::pathplan;

namespace {

SingleTurn fromSurface() {
    SingleTurn p;
    p.tn = 1000;
    p.tz = 3000;
    p.dls = 3;
    return p;
}

} // namespace

TEST(SingleTurn, ReferenceCasesLandOnTheTargetAtTheirRate) {
    SingleTurn kick = fromSurface();
    SingleTurn inc = fromSurface();
    inc.fixed = SingleFixed::TargetInc;
    inc.incT = 25;
    SingleTurn hold = fromSurface();
    hold.fixed = SingleFixed::Hold;
    hold.hold = 1943.71;
    hold.tn = 700;
    hold.te = 700;
    struct Case {
        SingleTurn plan;
        double wantKick, wantHold, wantMdt;
    };
    for (Case c : {Case{kick, 0.0, 2486.02, 3174.72}, Case{inc, 431.39, 1943.71, -1}, Case{hold, -1, 1943.71, -1}}) {
        PlanPath path(100);
        ASSERT_TRUE(calcsingle(c.plan, path));
        if (c.wantKick >= 0) {
            EXPECT_NEAR(c.plan.kick, c.wantKick, 0.01);
        }
        EXPECT_NEAR(c.plan.hold, c.wantHold, 0.01);
        if (c.wantMdt >= 0) {
            EXPECT_NEAR(c.plan.mdt, c.wantMdt, 0.01);
        }
        ASSERT_TRUE(dogleg(path.stations(), 0));
        const PlanStation& t = path.stations().back();
        EXPECT_EQ(t.remark, "Target");
        EXPECT_NEAR(t.tvd, c.plan.tz, 0.1);
        EXPECT_NEAR(t.north, c.plan.tn, 0.1);
        EXPECT_NEAR(t.east, c.plan.te, 0.1);
        for (const auto& s : path.stations())
            if (s.remark == "Build/turn" || s.remark == "End build") {
                EXPECT_NEAR(s.dogleg, 3.0, 0.01) << s.depth;
            }
    }
}

TEST(SingleTurn, FailuresLeaveThePathAlone) {
    SingleTurn same = fromSurface();
    same.tn = 0;
    same.tz = 0;
    SingleTurn low = fromSurface();
    low.fixed = SingleFixed::TargetInc;
    low.incT = 5;
    SingleTurn tight = fromSurface();
    tight.tz = 100;
    tight.tn = 3000;
    PlanPath path;
    path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    for (SingleTurn p : {same, low, tight}) {
        const SingleTurn before = p;
        EXPECT_FALSE(calcsingle(p, path));
        EXPECT_EQ(path.stations().size(), 1u);
        EXPECT_EQ(p.hold, before.hold);
    }
}

// From a vertical start the turn is the 2D build and hold in the target's
// vertical plane. At 3 deg/100 ft a target 1000 ft below and 500 ft north lies
// inside the turning circle (radius 1909.86 ft), so no turn reaches it.
TEST(SingleTurn, VerticalStartIsTheTwoDimensionalBuildAndHold) {
    SingleTurn p = fromSurface();
    p.tn = 500;
    p.tz = 1000;
    PlanPath path(100);
    path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    SingleTurn inside = p;
    EXPECT_FALSE(calcsingle(inside, path));
    EXPECT_EQ(path.stations().size(), 1u);
    p.dls = 6;
    ASSERT_TRUE(calcsingle(p, path));
    EXPECT_NEAR(p.theta, inc2dv(1000, 500, 6), 1e-9);
    EXPECT_NEAR(p.inc1, p.theta, 1e-9);
    EXPECT_EQ(p.az1, 0.0);
    ASSERT_TRUE(dogleg(path.stations(), 0));
    EXPECT_NEAR(path.stations().back().north, 500, 0.1);
    EXPECT_NEAR(path.stations().back().tvd, 1000, 0.1);
}

TEST(SingleTurn, HoldsThatDoNotFitAreRefused) {
    SingleTurn longKick = fromSurface();
    longKick.kick = 2900;
    SingleTurn longHold = fromSurface();
    longHold.fixed = SingleFixed::Hold;
    longHold.hold = 3100;
    SingleTurn zeroRate = fromSurface();
    zeroRate.dls = 0;
    struct Case {
        SingleTurn plan;
        const char* message;
    };
    for (const Case& c :
         {Case{longKick, "End of build not reached before target"}, Case{longHold, "End of build before kickoff"},
          Case{zeroRate, "The turn rate must be above 0"}}) {
        PlanPath path;
        path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
        SingleTurn p = c.plan;
        const zelkor::Status st = calcsingle(p, path);
        ASSERT_FALSE(st) << c.message;
        EXPECT_TRUE(st.message().startsWith(c.message)) << st.message().toStdString();
        EXPECT_EQ(path.stations().size(), 1u);
    }
}
