/*
 * Runs the 2D planner on plans with one quantity left open and checks that the resulting path
 * reaches its target and TD. defaults gives a complete plan, a test changes the fields it cares
 * about, and solve2d fills in the open quantity and the derived values and writes the stations to
 * the path. The stations are then recomputed with dogleg or passed to the landing checks and
 * compared with the plan. A refused plan leaves plan and path unchanged; an accepted one replaces
 * what the path held, so one path can serve several solves.
 */
#include "pathplan/solve2d.h"

#include "core/pathplan/landing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

using namespace zelkor::pathplan;

namespace {

// Target 1500 ft due east at 4000 ft TVD, kick-off at 300 ft and TD 500 ft past the target. The
// field named by unknown may hold a value too, which the solver overwrites. The final angle of 0
// suits an S shape; a double build needs a larger inc2.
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

// First match in station order, or nullptr. The pointer reaches into the path's own stations and
// holds only as long as they are not changed.
const PlanStation* find(const PlanPath& path, const QString& remark) {
    for (const auto& s : path.stations())
        if (s.remark == remark)
            return &s;
    return nullptr;
}

// The path recomputed by minimum curvature reaches its target and TD, and
// every curve station has its planned severity.
void expectDrillable(const Plan2d& p, PlanPath path) {
    // path is a by-value copy, since dogleg overwrites the station positions and the caller still
    // needs its own. The pointers below point into this copy and are taken after the
    // recomputation.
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
        // A station's severity is that of the interval ending at it, so the ends of the curves are
        // checked but not their starts. The second curve ends in "End build 2" or "End drop 2"
        // depending on the profile.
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
    // Each relation takes the result of another and has to give back the input it was made from: 3
    // degrees per 100 ft and 3700 ft here, then 2 degrees per 100 ft and 20 degrees.
    EXPECT_NEAR(build2dv(3700, 1500, inc), 3.0, 1e-9);
    EXPECT_NEAR(vert2d(1500, 3, inc), 3700.0, 1e-6);
    const double l = length2d(800, 2, 20);
    EXPECT_NEAR(build2dl(l, 800, 20), 2.0, 1e-9);
    EXPECT_NEAR(inc2dl(l, 800, 2), 20.0, 1e-9);
    // The radius at 3 degrees per 100 ft is 1909.86 ft, with the centre that far to the side. A
    // target 100 down and 10 across is hypot(1899.86, 100) = 1902.5 ft from the centre, so no
    // tangent of the circle can reach it; a negative result is the sign for that.
    EXPECT_LT(inc2dv(100, 10, 3), 0.0); // inside the build radius: no hold angle
}

// The first four rows can be worked out by hand. At 2 degrees per 100 ft, 30 degrees take 1500 ft
// from the kick-off at 1000, giving 2500. The radius of 2864.789 gives a TVD of 1000 + 2864.789 *
// sin 30 = 2432.39 and a departure of 2864.789 * (1 - cos 30) = 383.81. The hold then adds (5000 -
// 2432.39) / cos 30 = 2964.8 to the MD.
TEST(Plan2d, ReferenceCases) {
    struct Case {
        const char* name;
        Plan2d plan;
        // Pointer to the plan's field to compare, so that one table can check different results of
        // the same solve.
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
        // A double build needs a final angle above the hold angle. With 60 degrees and 3000 ft the
        // hold comes out at 43.887, as in the reference cases.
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
        // A build and hold has no second curve, so these unknowns apply only to the other two
        // profiles.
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
            // Starts the unknown from a wrong value, 151 for a kick-off of 300 or 2.5 for a rate
            // of 3, so a solver that left the field alone would fail.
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
    // West comes back as 270, not -90, and the vertical section azimuth follows the target.
    EXPECT_NEAR(p.az, 270.0, 1e-9);
    EXPECT_NEAR(p.vsazi, 270.0, 1e-9);
    expectDrillable(p, path);

    // TD given at the target's TVD, or with no length below it, or by depth
    // below a horizontal hold, lies on the target: both key points stay, TD
    // second at the target's MD.
    Plan2d q = defaults(Profile2d::BuildHold, Unknown2d::Hold);
    q.tdByLength = false;
    q.dz = 4000;
    Plan2d noLength = defaults(Profile2d::SShape, Unknown2d::Hold);
    noLength.inc2 = 10;
    noLength.off = 0;
    // With a final angle of 90 the hole stays at the target's TVD, so a TD given by depth can only
    // have that same depth. That TVD is a result of the solve, which is why byLength is solved
    // first and its tz copied into dz.
    Plan2d horizontal = defaults(Profile2d::DoubleBuild, Unknown2d::Target);
    horizontal.inc1 = 30;
    horizontal.inc2 = 90;
    horizontal.lt = 300;
    horizontal.az = 90;
    horizontal.byCoordinates = false;
    horizontal.targetByTangent = true;
    horizontal.tdByLength = false;
    Plan2d byLength = horizontal; // gives the target's TVD, which TD by depth must have
    byLength.tdByLength = true;
    ASSERT_TRUE(solve2d(byLength, path));
    horizontal.dz = byLength.tz;
    // Pointers rather than copies, because the fields that solve2d writes are read back below; q
    // starts with off = 500 and has to end with 0.
    for (Plan2d* c : {&q, &noLength, &horizontal}) {
        ASSERT_TRUE(solve2d(*c, path)) << c->dz;
        EXPECT_EQ(c->off, 0.0);
        EXPECT_EQ(c->dn, c->tn);
        EXPECT_EQ(c->de, c->te);
        EXPECT_EQ(c->dmd, c->tmd);
        const auto& s = path.stations();
        ASSERT_GE(s.size(), 2u);
        EXPECT_EQ(s[s.size() - 2].remark, "Target");
        EXPECT_EQ(s.back().remark, "TD");
        EXPECT_EQ(s[s.size() - 2].depth, s.back().depth);
        EXPECT_TRUE(s.back().keypnt);
        zelkor::pathplan::test::expectLandsOn(path.stations(),
                                              {{"Target", c->tn, c->te, c->tz}, {"TD", c->tn, c->te, c->tz}});
        EXPECT_TRUE(checklanding(path)) << checklanding(path).message().toStdString();
    }

    // A horizontal hold with a TD deeper than the target is refused.
    Plan2d h = defaults(Profile2d::BuildHold, Unknown2d::Target);
    h.inc1 = 90;
    h.offIsTvd = true;
    EXPECT_FALSE(solve2d(h, path));
    // The build to 90 degrees levels out at 300 + 1909.86 = 2209.86 ft, far above the target TVD
    // of 4000, so the plan fails even with TD given as a length along the hole. Giving the target
    // as 1000 ft of tangent instead makes tz a result, 2209.86.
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
    // At 5 degrees, 30000 ft across needs about 343,000 ft of depth, against the 4000 there are.
    Plan2d far = defaults(Profile2d::BuildHold, Unknown2d::Kickoff);
    far.inc1 = 5;
    far.te = 30000;
    Plan2d inside = defaults(Profile2d::BuildHold, Unknown2d::Hold);
    inside.te = 20;
    inside.tz = 400;
    Plan2d zeroRate = defaults(Profile2d::BuildHold, Unknown2d::Hold);
    zeroRate.br1 = 0;
    // Angles in the wrong order for their profile: a double build from 50 to 40 would drop, and
    // the S shape below from 10 to 20 would build.
    Plan2d bbOrder = defaults(Profile2d::DoubleBuild, Unknown2d::Kickoff);
    bbOrder.inc1 = 50;
    bbOrder.inc2 = 40;
    Plan2d bdOrder = defaults(Profile2d::SShape, Unknown2d::Kickoff);
    bdOrder.inc1 = 10;
    bdOrder.inc2 = 20;
    Plan2d bdFlat = defaults(Profile2d::SShape, Unknown2d::Hold);
    bdFlat.kop = 3900;
    // With a steep final angle the bracket's root lies below it, so the
    // "drop" would be a build that misses the target (by 32, 376 and about
    // 1010 ft); the roots above it need a first hold of negative length.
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
    // 30 down to 10 degrees is the right order for an S shape, so it is the choice of unknown that
    // gets refused.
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
         "Unable to calculate hold angle - Every hold angle that reaches the target needs a first hold of negative "
         "length"},
        {"S shape hold below final 30", bdBuilds30, "Unable to calculate hold angle - Every hold angle"},
        {"S shape hold below final 40", bdBuilds40, "Unable to calculate hold angle - Every hold angle"},
        {"double build kick-off above the surface", bbAboveSurface, "Unable to calculate kick off"},
        {"S shape target", bdTarget, "Unable to calculate target - The target of an S shaped path cannot"},
    };
    // Two stations with TD at the distinctive depth of 1234 ft, so a path that was cleared,
    // extended or rebuilt is noticed.
    PlanPath kept;
    kept.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    kept.plpadd("TD", true, 1234, 0, 0, 1234, 0, 0);
    for (const Case& c : cases) {
        Plan2d p = c.plan;
        // The solver works on the plan in place and has to hand it back unchanged on failure;
        // kick-off, hold angle and TD north are compared as samples of its fields.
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

// At an interval of 100 the stations are 0, 100, 200 and the TD at 250, hence four. A depth of 0
// is refused and the earlier path stays.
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
    // The grid holds 18 combinations of profile and unknown with 576 sets of inputs each, 10,368
    // plans in all. Refused ones are skipped; those accepted have to land within 0.1 ft.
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
                                        // insert reports whether the key was new, so a combination
                                        // of profile and unknown describes only its first miss and
                                        // a broad failure stays readable.
                                        if (missedKeys.insert(key).second)
                                            first << "profile " << int(prof) << " unknown " << int(u) << " inc1 "
                                                  << inc1 << " inc2 " << inc2 << " kop " << kop << " br " << br
                                                  << " te " << te << " l " << l << ": misses by " << miss << " ft\n";
                                    }
                                }
    // Keeps the test from passing when the solver refuses nearly everything.
    EXPECT_GT(accepted, 300);
    EXPECT_TRUE(missedKeys.empty()) << first.str();
}

// Inputs that once gave a plan off its target, a TD before the target or no
// plan at all: each lands with its sections in order, or is refused with the
// reason.
TEST(Plan2d, HardInputsLandInOrderOrAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        Plan2d plan;
        const char* refusal; // nullptr: the plan must land
        double hold;         // the hold angle it must find; 0 when any
    };
    // Takes its other values from Plan2d itself, not from defaults above, so a case sets the
    // second curve and the TD where it needs them.
    auto plan = [](Profile2d prof, double tn, double te, double tz, double kop, double br1) {
        Plan2d p;
        p.profile = prof;
        p.unknown = Unknown2d::Hold;
        p.tn = tn, p.te = te, p.tz = tz, p.kop = kop, p.br1 = br1;
        return p;
    };
    // The bracket left the angle range: 192.6 degrees and a tangent of -2,433.7 ft.
    Plan2d sOver = plan(Profile2d::SShape, 7000, 0, 5000, 400, 3);
    sOver.l = 3000, sOver.br2 = 4.5, sOver.inc2 = 3.5, sOver.off = 100;
    // Sections hundreds of thousands of feet long, the target 423,077 ft away.
    Plan2d sFar = plan(Profile2d::SShape, -8678.80, -8813.74, 3490.18, 1733.91, 10.464);
    sFar.l = 2482.98, sFar.br2 = 6.588, sFar.inc2 = 6.877, sFar.off = 500;
    // The bracket found no usable root though a 32.283 degree hold with a 277.7 ft tangent reaches the target.
    Plan2d bbMissed = plan(Profile2d::DoubleBuild, 2942.72, 1350.51, 2607.17, 341.3, 11.336);
    bbMissed.l = 1150.65, bbMissed.br2 = 1.696, bbMissed.inc2 = 73.685, bbMissed.off = 200;
    // Reached only with a hold beyond horizontal, rising to the target; TD further up.
    Plan2d bhRising = plan(Profile2d::BuildHold, -480.46, -2456.64, 3853.30, 3369.31, 6.881);
    // The build radius is 5729.578 / 6.881 = 832.7 ft, but only 3853.30 - 3369.31 = 484 ft of
    // depth are available. The hole therefore passes below the target and comes back up to it,
    // which makes 3800 a TD past the target and 3900 one before it.
    bhRising.tdByLength = false, bhRising.dz = 3800;
    Plan2d bhRisingDeeperTd = bhRising;
    bhRisingDeeperTd.dz = 3900;
    Plan2d bhRisingTvdLength = bhRising;
    // On a rising hold no length drilled onward gains TVD, so a TD given as 100 ft of TVD has no
    // place.
    bhRisingTvdLength.tdByLength = true, bhRisingTvdLength.offIsTvd = true, bhRisingTvdLength.off = 100;
    // TD before the target.
    Plan2d tdAbove = plan(Profile2d::BuildHold, 0, 1500, 4000, 300, 3);
    tdAbove.tdByLength = false, tdAbove.dz = 3500;
    Plan2d tdAboveTvd = tdAbove;
    tdAboveTvd.offIsTvd = true;
    Plan2d tdNegative = plan(Profile2d::BuildHold, 0, 1500, 4000, 300, 3);
    tdNegative.off = -100;
    Plan2d tdNegativeTvd = tdNegative;
    tdNegativeTvd.offIsTvd = true;
    Plan2d sTdAbove = sOver;
    sTdAbove.tdByLength = false, sTdAbove.dz = 4990;
    const Case cases[] = {
        {"S shape over the top", sOver, nullptr, 117.758},
        {"S shape far", sFar, nullptr, 100.873},
        {"double build second root", bbMissed, nullptr, 32.283},
        {"rising hold, TD above", bhRising, nullptr, 102.447},
        {"rising hold, TD depth below target", bhRisingDeeperTd, "TD TVD must be above the target TVD", 0},
        {"rising hold, TD by TVD length", bhRisingTvdLength, "TD cannot be given as a TVD length", 0},
        {"TD depth above target", tdAbove, "TD TVD must be below the target TVD", 0},
        {"TD TVD above target", tdAboveTvd, "TD TVD must be below the target TVD", 0},
        {"negative length below target", tdNegative, "Length drilled below target must not be negative", 0},
        {"negative TVD length below target", tdNegativeTvd, "Length drilled below target must not be negative", 0},
        {"S shape TD above target", sTdAbove, "TD TVD must be below the target TVD", 0},
    };
    for (const Case& c : cases) {
        Plan2d p = c.plan;
        PlanPath path(100);
        // A station that belongs to no plan; after a refusal it has to be the only one there.
        path.plpadd("Kept", true, 10, 0, 0, 10, 0, 0);
        const zelkor::Status st = solve2d(p, path);
        if (c.refusal) {
            EXPECT_FALSE(st) << c.name;
            EXPECT_TRUE(st.message().startsWith(c.refusal)) << c.name << ": " << st.message().toStdString();
            EXPECT_EQ(path.stations().size(), 1u) << c.name;
            continue;
        }
        // EXPECT with continue instead of ASSERT, so that a refused case does not hide the ones
        // after it.
        EXPECT_TRUE(st) << c.name << ": " << st.message().toStdString();
        if (!st)
            continue;
        if (c.hold > 0) {
            EXPECT_NEAR(p.inc1, c.hold, 0.001) << c.name;
        }
        EXPECT_GE(p.inc1, 0.0) << c.name;
        EXPECT_LE(p.inc1, 180.0) << c.name;
        const bool two = p.profile != Profile2d::BuildHold;
        // MDs in drilling order. A build and hold has no second curve, so eobMd fills its two
        // places and those comparisons become trivial. The 0.001 ft allow for rounding where two
        // key points coincide.
        const double mds[] = {p.kop, p.eobMd, two ? p.kop2Md : p.eobMd, two ? p.eoc2Md : p.eobMd, p.tmd, p.dmd};
        for (std::size_t i = 1; i < std::size(mds); ++i)
            EXPECT_GE(mds[i], mds[i - 1] - 0.001) << c.name << " key point " << i;
        // The target comes from the plan as given, not from p, so a solver that moved its target
        // to fit would be caught. The position of TD is a result and is read from p.
        zelkor::pathplan::test::expectLandsOn(path.stations(),
                                              {{"Target", c.plan.tn, c.plan.te, c.plan.tz}, {"TD", p.dn, p.de, p.dz}});
        EXPECT_TRUE(checklanding(path)) << c.name;
    }
}
