#include "pathplan/single.h"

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
