#include "pathplan/solve2d.h"

#include "core/pathplan/landing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

using namespace zelkor::pathplan;

namespace {

Plan2d defaults(Profile2d profile, Unknown2d unknown) {
    Plan2d p;
    p.profile = profile;
    p.unknown = unknown;
    p.tn = 0;
    p.te = 1500;
    p.tz = 4000;
    p.off = 500;
    p.kop = 300;
    p.br1 = 3;
    p.l = 200;
    p.br2 = 3;
    p.inc2 = 0;
    return p;
}

const PlanStation* find(const PlanPath& path, const QString& remark) {
    for (const auto& s : path.stations())
        if (s.remark == remark)
            return &s;
    return nullptr;
}

// The path recomputed by minimum curvature reaches its target and TD, and
// every curve station has its planned severity.
void expectDrillable(const Plan2d& p, PlanPath path) {
    ASSERT_TRUE(dogleg(path.stations(), p.vsazi));
    const PlanStation* t = find(path, "Target");
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->tvd, p.tz, 0.1);
    EXPECT_NEAR(t->north, p.tn, 0.1);
    EXPECT_NEAR(t->east, p.te, 0.1);
    const PlanStation* td = find(path, "TD");
    ASSERT_NE(td, nullptr);
    EXPECT_NEAR(td->tvd, p.dz, 0.1);
    EXPECT_NEAR(td->north, p.dn, 0.1);
    EXPECT_NEAR(td->east, p.de, 0.1);
    for (std::size_t i = 1; i < path.stations().size(); ++i) {
        const PlanStation& s = path.stations()[i];
        // A station within 0.001 ft of the one above repeats it (a solved
        // kick-off a hair above a multiple of the interval).
        if (s.depth - path.stations()[i - 1].depth < 0.001)
            continue;
        if (s.remark == "Curve 1" || s.remark == "End build 1") {
            EXPECT_NEAR(s.dogleg, p.br1, 0.01) << s.depth;
        }
        if (s.remark == "Curve 2" || s.remark == "End build 2" || s.remark == "End drop 2") {
            EXPECT_NEAR(s.dogleg, p.br2, 0.01) << s.depth;
        }
    }
}

} // namespace

TEST(Plan2dRelations, ClosedFormsInvertEachOther) {
    // A build at 3 to 24.546 from a kick-off 3700 above and 1500 beside the target.
    const double inc = inc2dv(3700, 1500, 3);
    EXPECT_NEAR(build2dv(3700, 1500, inc), 3.0, 1e-9);
    EXPECT_NEAR(vert2d(1500, 3, inc), 3700.0, 1e-6);
    const double l = length2d(800, 2, 20);
    EXPECT_NEAR(build2dl(l, 800, 20), 2.0, 1e-9);
    EXPECT_NEAR(inc2dl(l, 800, 2), 20.0, 1e-9);
    EXPECT_LT(inc2dv(100, 10, 3), 0.0); // inside the build radius: no hold angle
}

TEST(Plan2d, ReferenceCases) {
    struct Case {
        const char* name;
        Plan2d plan;
        double Plan2d::*field;
        double want, tol;
    };
    Plan2d bhTarget = defaults(Profile2d::BuildHold, Unknown2d::Target);
    bhTarget.byCoordinates = false;
    bhTarget.az = 0;
    bhTarget.kop = 1000;
    bhTarget.br1 = 2;
    bhTarget.inc1 = 30;
    bhTarget.tz = 5000;
    Plan2d bhHold = defaults(Profile2d::BuildHold, Unknown2d::Hold);
    Plan2d bdHold = defaults(Profile2d::SShape, Unknown2d::Hold);
    Plan2d bbHold = defaults(Profile2d::DoubleBuild, Unknown2d::Hold);
    bbHold.inc2 = 60;
    bbHold.te = 3000;
    const Case cases[] = {
        {"bh target eob md", bhTarget, &Plan2d::eobMd, 2500.000, 0.001},
        {"bh target eob tvd", bhTarget, &Plan2d::eobTvd, 2432.3945, 0.0001},
        {"bh target departure", bhTarget, &Plan2d::eobH, 383.809, 0.001},
        {"bh target md", bhTarget, &Plan2d::tmd, 5464.815, 0.001},
        {"bh hold angle", bhHold, &Plan2d::inc1, 24.546, 0.001},
        {"bh eob md", bhHold, &Plan2d::eobMd, 1118.18, 0.01},
        {"bh target md", bhHold, &Plan2d::tmd, 4313.56, 0.01},
        {"bh td md", bhHold, &Plan2d::dmd, 4813.56, 0.01},
        {"bd hold angle", bdHold, &Plan2d::inc1, 31.927, 0.001},
        {"bb hold angle", bbHold, &Plan2d::inc1, 43.887, 0.001},
    };
    for (const Case& c : cases) {
        Plan2d p = c.plan;
        PlanPath path(100);
        ASSERT_TRUE(solve2d(p, path)) << c.name;
        EXPECT_NEAR(p.*c.field, c.want, c.tol) << c.name;
        expectDrillable(p, path);
    }
    EXPECT_NEAR(kRadiusConstant / 2, 2864.789, 0.001);
}

TEST(Plan2d, EveryUnknownRecoversTheProfileItCameFrom) {
    // Solve the hold angle, then solve each other quantity with that angle
    // given: each must come back to the typed value.
    for (Profile2d prof : {Profile2d::BuildHold, Profile2d::DoubleBuild, Profile2d::SShape}) {
        Plan2d base = defaults(prof, Unknown2d::Hold);
        if (prof == Profile2d::DoubleBuild) {
            base.inc2 = 60;
            base.te = 3000;
        }
        PlanPath path;
        ASSERT_TRUE(solve2d(base, path));
        struct U {
            Unknown2d u;
            double Plan2d::*f;
        };
        std::vector<U> us{{Unknown2d::Kickoff, &Plan2d::kop}, {Unknown2d::Build1, &Plan2d::br1}};
        if (prof != Profile2d::BuildHold)
            us.insert(us.end(), {{Unknown2d::Length, &Plan2d::l},
                                 {Unknown2d::Build2, &Plan2d::br2},
                                 {Unknown2d::Final, &Plan2d::inc2}});
        for (const U& u : us) {
            if (prof == Profile2d::SShape && u.u == Unknown2d::Final)
                continue; // a final angle of 0 has no drop to solve across
            Plan2d p = base;
            p.unknown = u.u;
            const double want = p.*u.f;
            p.*u.f = 0.5 * want + 1;
            PlanPath out;
            ASSERT_TRUE(solve2d(p, out)) << int(prof) << " " << int(u.u);
            EXPECT_NEAR(p.*u.f, want, 1e-3) << int(prof) << " " << int(u.u);
            expectDrillable(p, out);
        }
    }
}

TEST(Plan2d, TargetWestAndTdRules) {
    Plan2d p = defaults(Profile2d::BuildHold, Unknown2d::Hold);
    p.te = -1500;
    PlanPath path;
    ASSERT_TRUE(solve2d(p, path));
    EXPECT_NEAR(p.az, 270.0, 1e-9);
    EXPECT_NEAR(p.vsazi, 270.0, 1e-9);
    expectDrillable(p, path);

    // TD given at the target's TVD lies on the target.
    Plan2d q = defaults(Profile2d::BuildHold, Unknown2d::Hold);
    q.tdByLength = false;
    q.dz = 4000;
    ASSERT_TRUE(solve2d(q, path));
    EXPECT_EQ(q.off, 0.0);
    EXPECT_EQ(q.dn, q.tn);
    EXPECT_EQ(q.de, q.te);
    zelkor::pathplan::test::expectLandsOn(path.stations(), {{"TD", q.tn, q.te, q.tz}}); // TD takes the target's place

    // A horizontal hold with a TD deeper than the target is refused.
    Plan2d h = defaults(Profile2d::BuildHold, Unknown2d::Target);
    h.inc1 = 90;
    h.offIsTvd = true;
    EXPECT_FALSE(solve2d(h, path));
    h.offIsTvd = false;
    EXPECT_FALSE(solve2d(h, path)); // a horizontal hold never reaches a deeper TVD
    h.targetByTangent = true;
    h.lt = 1000;
    ASSERT_TRUE(solve2d(h, path));
    EXPECT_NEAR(h.dmd - h.tmd, 500.0, 1e-9);
    expectDrillable(h, path);
    EXPECT_NEAR(h.tz, 300 + kRadiusConstant / 3, 1e-9);
    EXPECT_NEAR(h.tmd - h.eobMd, 1000, 1e-9);
}

TEST(Plan2d, FailuresLeaveThePathAndPlanAsTheyWere) {
    struct Case {
        const char* name;
        Plan2d plan;
        const char* message;
    };
    Plan2d far = defaults(Profile2d::BuildHold, Unknown2d::Kickoff);
    far.inc1 = 5;
    far.te = 30000;
    Plan2d inside = defaults(Profile2d::BuildHold, Unknown2d::Hold);
    inside.te = 20;
    inside.tz = 400;
    Plan2d zeroRate = defaults(Profile2d::BuildHold, Unknown2d::Hold);
    zeroRate.br1 = 0;
    Plan2d bbOrder = defaults(Profile2d::DoubleBuild, Unknown2d::Kickoff);
    bbOrder.inc1 = 50;
    bbOrder.inc2 = 40;
    Plan2d bdOrder = defaults(Profile2d::SShape, Unknown2d::Kickoff);
    bdOrder.inc1 = 10;
    bdOrder.inc2 = 20;
    Plan2d bdFlat = defaults(Profile2d::SShape, Unknown2d::Hold);
    bdFlat.kop = 3900;
    // The hold search brackets from vertical to the final angle; with a steep
    // final angle its root lies below it, and the "drop" would be a build
    // that misses the target (by 32, 376 and about 1010 ft).
    Plan2d bdBuilds25 = defaults(Profile2d::SShape, Unknown2d::Hold);
    bdBuilds25.inc2 = 25;
    Plan2d bdBuilds30 = bdBuilds25;
    bdBuilds30.inc2 = 30;
    Plan2d bdBuilds40 = bdBuilds25;
    bdBuilds40.inc2 = 40;
    Plan2d bbAboveSurface = defaults(Profile2d::DoubleBuild, Unknown2d::Kickoff); // KOP -337.6 ft
    bbAboveSurface.inc1 = 10;
    bbAboveSurface.inc2 = 20;
    bbAboveSurface.br1 = bbAboveSurface.br2 = 2;
    bbAboveSurface.te = 800;
    Plan2d bdTarget = defaults(Profile2d::SShape, Unknown2d::Target);
    bdTarget.inc1 = 30;
    bdTarget.inc2 = 10;
    const Case cases[] = {
        {"kick-off unreachable", far, "Unable to calculate kickoff"},
        {"target inside the build", inside, "Unable to calculate hold angle"},
        {"no build rate", zeroRate, "Unable to calculate hold angle"},
        {"double build angles", bbOrder, "Hold angle must be less than final angle"},
        {"S shape angles", bdOrder, "Hold angle must be greater than final angle"},
        {"S shape without hold", bdFlat, "Unable"},
        {"S shape hold below final 25", bdBuilds25,
         "Unable to calculate hold angle - A hold below the final angle cannot drop to it"},
        {"S shape hold below final 30", bdBuilds30, "Unable to calculate hold angle - A hold below"},
        {"S shape hold below final 40", bdBuilds40, "Unable to calculate hold angle - A hold below"},
        {"double build kick-off above the surface", bbAboveSurface, "Unable to calculate kick off"},
        {"S shape target", bdTarget, "Unable to calculate target - The target of an S shaped path cannot"},
    };
    PlanPath kept;
    kept.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    kept.plpadd("TD", true, 1234, 0, 0, 1234, 0, 0);
    for (const Case& c : cases) {
        Plan2d p = c.plan;
        const Plan2d before = p;
        PlanPath path = kept;
        const zelkor::Status st = solve2d(p, path);
        ASSERT_FALSE(st) << c.name;
        EXPECT_TRUE(st.message().startsWith(c.message)) << c.name << ": " << st.message().toStdString();
        ASSERT_EQ(path.stations().size(), 2u) << c.name;
        EXPECT_EQ(path.stations()[1].depth, 1234.0);
        EXPECT_EQ(p.kop, before.kop);
        EXPECT_EQ(p.inc1, before.inc1);
        EXPECT_EQ(p.dn, before.dn);
    }
}

TEST(PlanVertical, StraightDownAndRefusesNoDepth) {
    PlanPath path(100);
    ASSERT_TRUE(planVertical(250, path));
    ASSERT_EQ(path.stations().size(), 4u);
    EXPECT_EQ(path.stations()[1].remark, "Vert point");
    EXPECT_EQ(path.stations()[2].tvd, 200.0);
    EXPECT_EQ(path.stations()[3].remark, "TD");
    EXPECT_FALSE(planVertical(0, path));
    EXPECT_EQ(path.stations().size(), 4u);
}

// Whatever the profile, the unknown and the inputs: a plan the solver accepts
// lands on its target and TD when re-surveyed, or the solver refuses it.
TEST(Plan2d, EveryAcceptedPlanLandsOnItsTargetAndTd) {
    const Unknown2d unknowns[] = {Unknown2d::Kickoff, Unknown2d::Build1, Unknown2d::Hold,  Unknown2d::Length,
                                  Unknown2d::Build2,  Unknown2d::Final,  Unknown2d::Target};
    int accepted = 0;
    std::set<int> missedKeys; // profile and unknown of each kind of miss, reported once
    std::ostringstream first;
    for (Profile2d prof : {Profile2d::BuildHold, Profile2d::DoubleBuild, Profile2d::SShape})
        for (Unknown2d u : unknowns)
            for (double inc1 : {10.0, 30.0, 55.0, 90.0})
                for (double inc2 : {0.0, 20.0, 25.0, 40.0, 70.0, 90.0})
                    for (double kop : {300.0, 1500.0})
                        for (double br : {2.0, 6.0})
                            for (double te : {800.0, 1500.0, 4000.0})
                                for (double l : {200.0, 1000.0}) {
                                    if (prof == Profile2d::BuildHold &&
                                        (u == Unknown2d::Length || u == Unknown2d::Build2 || u == Unknown2d::Final))
                                        continue;
                                    Plan2d p = defaults(prof, u);
                                    p.inc1 = inc1;
                                    p.inc2 = inc2;
                                    p.kop = kop;
                                    p.br1 = br;
                                    p.br2 = br;
                                    p.te = te;
                                    p.l = l;
                                    p.lt = 1000;
                                    PlanPath path(100);
                                    if (!solve2d(p, path))
                                        continue;
                                    ++accepted;
                                    std::vector<PlanStation> s = path.stations();
                                    ASSERT_TRUE(dogleg(s, p.vsazi));
                                    double miss = 0;
                                    for (const PlanStation& st : s) {
                                        if (st.remark == "Target")
                                            miss =
                                                std::max(miss, std::hypot(std::hypot(st.north - p.tn, st.east - p.te),
                                                                          st.tvd - p.tz));
                                        if (st.remark == "TD")
                                            miss =
                                                std::max(miss, std::hypot(std::hypot(st.north - p.dn, st.east - p.de),
                                                                          st.tvd - p.dz));
                                    }
                                    if (!(miss <= 0.1)) {
                                        const int key = int(prof) * 10 + int(u);
                                        if (missedKeys.insert(key).second)
                                            first << "profile " << int(prof) << " unknown " << int(u) << " inc1 "
                                                  << inc1 << " inc2 " << inc2 << " kop " << kop << " br " << br
                                                  << " te " << te << " l " << l << ": misses by " << miss << " ft\n";
                                    }
                                }
    EXPECT_GT(accepted, 300);
    EXPECT_TRUE(missedKeys.empty()) << first.str();
}
