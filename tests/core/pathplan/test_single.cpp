#include "pathplan/single.h"
#include "pathplan/solve2d.h"

#include "core/pathplan/landing.h"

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

// A turn that cannot fit before the target comes back from the 2D relation as
// a negative angle; the messages show its magnitude after "Beta=" and, when
// the turn would end above its kick-off, both depths in the display unit.
// The numbers are worked out independently: 3000 ft along the vertical start,
// 1000 ft across, radius 1909.859 ft, in metres (0.3048).
TEST(SingleTurn, HoldsThatDoNotFitAreRefused) {
    SingleTurn shortOfTarget = fromSurface(); // 50 ft left for a turn that needs 69.85
    shortOfTarget.kick = 2950;
    SingleTurn aboveKickoff = fromSurface(); // the hold fits, the turn ends 69.55 ft above its start
    aboveKickoff.kick = 2900;
    SingleTurn longHold = fromSurface();
    longHold.fixed = SingleFixed::Hold;
    longHold.hold = 3100;
    SingleTurn zeroRate = fromSurface();
    zeroRate.dls = 0;
    struct Case {
        SingleTurn plan;
        const char* message;
        double beta; // 0: no angle in the message
    };
    const Case cases[] = {
        {shortOfTarget,
         "End of build not reach before target, increase build rate or redefine target\rBeta=", 2.095908668043779},
        {aboveKickoff, "End of build before kickoff, increase build rate or redefine target\r  862.72<  883.92\rBeta=",
         2.086506767886261},
        {longHold, "End of build before kickoff, increase build rate or redefine target\r", 0},
        {zeroRate, "The turn rate must be above 0", 0},
    };
    for (const Case& c : cases) {
        PlanPath path;
        path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
        SingleTurn p = c.plan;
        p.lnfac = 0.3048;
        const zelkor::Status st = calcsingle(p, path);
        ASSERT_FALSE(st) << c.message;
        EXPECT_TRUE(st.message().startsWith(QString::fromUtf8(c.message))) << st.message().toStdString();
        EXPECT_EQ(path.stations().size(), 1u);
        if (c.beta > 0) {
            const QString angle = st.message().section(QStringLiteral("Beta="), 1);
            EXPECT_NEAR(angle.toDouble(), c.beta, 1e-12) << angle.toStdString();
            EXPECT_GE(angle.size(), 16) << angle.toStdString(); // the full precision, not a rounded figure
        }
    }
}

// The turn stations lie every interval of MD from the kick-off (150 ft),
// not at multiples of the interval, and stop short of the end of the turn;
// a turn shorter than one interval has none.
TEST(SingleTurn, TurnStationsStepFromTheKickoff) {
    SingleTurn p = fromSurface();
    p.kick = 150;
    PlanPath path(100);
    ASSERT_TRUE(calcsingle(p, path));
    EXPECT_NEAR(p.theta, 21.96574651633926, 1e-9);
    std::vector<double> mds;
    for (const PlanStation& s : path.stations())
        if (s.remark == "Build/turn") {
            mds.push_back(s.depth);
            EXPECT_FALSE(s.keypnt);
        }
    ASSERT_EQ(mds.size(), 7u);
    for (std::size_t k = 0; k < mds.size(); ++k)
        EXPECT_NEAR(mds[k], 250.0 + 100.0 * k, 1e-5) << k;
    zelkor::pathplan::test::expectLandsOn(path.stations(), {{"Target", 1000, 0, 3000}});
    SingleTurn wide = fromSurface();
    wide.kick = 150;
    PlanPath sparse(1000);
    ASSERT_TRUE(calcsingle(wide, sparse));
    for (const PlanStation& s : sparse.stations())
        EXPECT_NE(s.remark, "Build/turn") << s.depth;
}

// Whatever the start, the target and the fixed quantity: a turn the solver
// accepts lands on its target when re-surveyed from its start station.
TEST(SingleTurn, EveryAcceptedTurnLandsOnItsTarget) {
    int accepted = 0;
    for (SingleFixed fixed : {SingleFixed::Kick, SingleFixed::Hold, SingleFixed::TargetInc})
        for (double inc0 : {0.0, 20.0, 60.0})
            for (double azi0 : {10.0, 200.0})
                for (double tn : {-1500.0, 300.0, 2500.0})
                    for (double te : {-800.0, 1200.0})
                        for (double dz : {600.0, 3000.0})
                            for (double value : {0.0, 300.0, 45.0}) {
                                SingleTurn p;
                                p.md0 = 1200;
                                p.inc0 = inc0;
                                p.azi0 = azi0;
                                p.tvd0 = 1100;
                                p.north0 = 40;
                                p.east0 = -30;
                                p.tn = tn;
                                p.te = te;
                                p.tz = p.tvd0 + dz;
                                p.dls = 4;
                                p.fixed = fixed;
                                p.kick = p.hold = value;
                                p.incT = value + 20;
                                PlanPath path(100);
                                path.plpadd("Start", true, p.md0, p.inc0, p.azi0, p.tvd0, p.east0, p.north0);
                                if (!calcsingle(p, path))
                                    continue;
                                ++accepted;
                                zelkor::pathplan::test::expectLandsOn(path.stations(), {{"Target", tn, te, p.tz}});
                                if (::testing::Test::HasFailure())
                                    FAIL() << "fixed " << int(fixed) << " inc0 " << inc0 << " azi0 " << azi0 << " tn "
                                           << tn << " te " << te << " dz " << dz << " value " << value;
                            }
    EXPECT_GT(accepted, 50);
}
