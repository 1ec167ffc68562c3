/*
 * Checks the solvers calc3da and calc3dd, which find two turns that reach a target in a given
 * direction after a final hold. Both take the typed inputs in a struct, write results back into it
 * and put the stations into a PlanPath. The solver's own positions are not trusted: dogleg
 * recomputes the stations, and the key points must still land. Refused plans must leave the path
 * alone. Fixed cases come first, then sweeps that lay out a plan forwards and ask the solver to
 * find it again.
 */
#include "pathplan/doubleturn.h"

#include "core/pathplan/landing.h"
#include "data/hbqutils.h"
#include "data/trigdeg.h"
#include "pathplan/solve2d.h"
#include "wellbore/surveymath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zelkor::pathplan;
using zelkor::Status;
using zelkor::pathplan::test::aimsHold;
using zelkor::pathplan::test::expectLandsOn;

namespace {

// Recomputes the path by minimum curvature and checks that every key point
// lies where the solver put it and that curves run at their rates.
void expectLands(PlanPath& path, const QString& curveA, double rateA, const QString& curveB, double rateB) {
    // dogleg writes recomputed values over the stations, so the solver's own are copied first.
    // After this call the path holds the recomputed ones.
    std::vector<PlanStation> planned = path.stations();
    ASSERT_TRUE(dogleg(path.stations(), 0));
    for (size_t i = 0; i < planned.size(); ++i) {
        const PlanStation& p = planned[i];
        const PlanStation& s = path.stations()[i];
        if (!p.keypnt)
            continue;
        EXPECT_NEAR(s.tvd, p.tvd, 0.1) << p.remark.toStdString();
        EXPECT_NEAR(s.north, p.north, 0.1) << p.remark.toStdString();
        EXPECT_NEAR(s.east, p.east, 0.1) << p.remark.toStdString();
    }
    int curveStations = 0;
    for (const PlanStation& s : path.stations()) {
        // Stations belong to a curve by their remark. A wrong inclination or azimuth inside a
        // curve shows here as a wrong rate, even at stations that are not key points.
        if (s.remark == curveA) {
            EXPECT_NEAR(s.dogleg, rateA, 0.01) << s.depth;
            ++curveStations;
        }
        if (s.remark == curveB) {
            EXPECT_NEAR(s.dogleg, rateB, 0.01) << s.depth;
            ++curveStations;
        }
    }
    // Without this, a remark that matches no station would let the rate check pass without testing
    // anything.
    EXPECT_GT(curveStations, 2);
}

// TD lies 1000 ft south and 1000 ft east of the target at the same depth, so the final direction
// is level at azimuth 135 and the two points are 1414.21 ft apart. Kick-off and rates keep the
// defaults of the struct.
Auto3d formDefaults() {
    Auto3d p;
    p.tn = 2000;
    p.te = 5000;
    p.tz = 2500;
    p.dn = 1000;
    p.de = 6000;
    p.dz = 2500;
    return p;
}

// From the first target to the second it is 500 north, 1000 east and 500 down. The horizontal step
// is 1118.03, which gives an inclination of atan(1118.03 / 500) = 65.905 and an azimuth of
// atan2(1000, 500) = 63.435. The id goes into the remarks, as in Turn 4a and Target 4.
DoubleTurn twoTargets() {
    DoubleTurn p;
    p.n1 = 0;
    p.e1 = 3000;
    p.z1 = 6000;
    p.n2 = 500;
    p.e2 = 4000;
    p.z2 = 6500;
    p.id = "4";
    return p;
}

} // namespace

TEST(Auto3d, FormDefaultsConvergeAndLand) {
    Auto3d p = formDefaults();
    PlanPath path(100);
    ASSERT_TRUE(calc3da(p, path));
    EXPECT_NEAR(p.inc2, 90.0, 1e-9);
    EXPECT_NEAR(p.az2, 135.0, 1e-9);
    EXPECT_NEAR(p.off, 1414.2136, 0.001);
    EXPECT_FALSE(p.offTvd);
    EXPECT_NEAR(p.inc1, 88.323, 0.0005);
    EXPECT_NEAR(p.az1, 48.895, 0.0005);
    EXPECT_NEAR(p.mdt, 7638.59, 0.005);
    // The extension is straight, so its measured length is the distance from target to TD.
    EXPECT_NEAR(p.mdtd, p.mdt + 1414.2136, 0.001);
    EXPECT_LE(std::abs(p.finalHold - p.lh), 0.001);
    EXPECT_NEAR(p.mdt, p.mdeoc2, 0.001); // no final tangent asked for
    ASSERT_EQ(path.stations().front().remark, "Surface");
    EXPECT_EQ(path.stations().back().remark, "TD");
    expectLands(path, "Curve 1", 3.0, "Curve 2", 3.0);
    expectLandsOn(path.stations(), {{"Target", 2000, 5000, 2500}, {"TD", 1000, 6000, 2500}});
}

TEST(Auto3d, TdByDirectionAndFinalTangent) {
    Auto3d p = formDefaults();
    // With TD given by direction, dn, de and dz are results: 1000 ft at 60 degrees goes 1000 cos
    // 60 = 500 deeper and 1000 sin 60 = 866.03 sideways, all of it east at azimuth 90.
    p.tdByDirection = true;
    p.inc2 = 60;
    p.az2 = 90;
    p.off = 1000;
    p.lh = 500;
    p.br2 = 4;
    PlanPath path(100);
    // calc3da runs again only when the first call failed, to put its message in the report.
    ASSERT_TRUE(calc3da(p, path)) << calc3da(p, path).message().toStdString();
    EXPECT_NEAR(p.dz, 3000, 1e-6);
    EXPECT_NEAR(p.de, 5000 + 866.0254, 0.001);
    EXPECT_NEAR(p.dn, 2000, 1e-6);
    EXPECT_NEAR(p.finalHold, 500, 0.001);
    EXPECT_NEAR(p.mdtd - p.mdt, 1000, 1e-6);
    expectLands(path, "Curve 1", 3.0, "Curve 2", 4.0);
    expectLandsOn(path.stations(), {{"Target", 2000, 5000, 2500}, {"TD", 2000, 5866.0254, 3000}});
}

TEST(Auto3d, RefusalsLeaveThePathAlone) {
    // A level well gains no depth, so no length matches an offset given as a depth difference.
    Auto3d horizontalTvd = formDefaults();
    horizontalTvd.tdByDirection = true;
    horizontalTvd.inc2 = 90;
    horizontalTvd.off = 100;
    horizontalTvd.offTvd = true;
    Auto3d noOffset = horizontalTvd;
    noOffset.offTvd = false;
    noOffset.off = 0;
    Auto3d insideBuild = formDefaults(); // target close beside the kick-off at a low rate
    insideBuild.tn = 100;
    insideBuild.te = 0;
    insideBuild.tz = 700;
    insideBuild.dn = 200;
    insideBuild.de = 0;
    insideBuild.dz = 800;
    // At 0.5 deg/100 ft the radius is about 11459 ft, and moving 100 ft sideways from vertical
    // takes about 1510 ft of depth. The target is only 700 ft deep, so no kick-off can reach it.
    insideBuild.br1 = 0.5;
    Auto3d lowSecond = formDefaults();
    lowSecond.br2 = 0.5;
    Auto3d tdAtTarget = formDefaults();
    // dz already equals tz, so TD falls on the target and gives no direction.
    tdAtTarget.dn = tdAtTarget.tn;
    tdAtTarget.de = tdAtTarget.te;
    Auto3d zeroRate = formDefaults();
    zeroRate.br1 = 0;
    struct Case {
        Auto3d plan;
        const char* message;
    };
    for (const Case& c :
         {Case{horizontalTvd, "Offset must be in MD for horizontal well"}, Case{noOffset, "Offset must be >0"},
          Case{insideBuild, "Unable to calculate initial hold angle"}, Case{lowSecond, "Unable to calculate second"},
          Case{tdAtTarget, "TD must differ"}, Case{zeroRate, "Build rates must be above 0"}}) {
        PlanPath path;
        // A station that is already there shows whether a refused plan added or removed anything.
        path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
        Auto3d p = c.plan;
        const Status st = calc3da(p, path);
        ASSERT_FALSE(st) << c.message;
        EXPECT_TRUE(st.message().startsWith(c.message)) << st.message().toStdString();
        EXPECT_EQ(path.stations().size(), 1u);
        // p is both input and output; mdt still at 0 shows that no partial result was written
        // back.
        EXPECT_EQ(p.mdt, 0.0);
    }
}

TEST(DoubleTurn, SecondTargetGivesTheFinalDirection) {
    DoubleTurn p = twoTargets();
    PlanPath path(100);
    path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(calc3dd(p, path));
    EXPECT_NEAR(p.incf, 65.905, 0.0005);
    EXPECT_NEAR(p.azf, 63.435, 0.0005);
    EXPECT_LE(std::abs(p.finalHold), 0.001);
    EXPECT_NEAR(p.mdtd - p.mdt, std::sqrt(500.0 * 500 + 1000 * 1000 + 500 * 500), 1e-6);
    // The section starts at the surface with no hold: its kick-off replaces "Surface".
    EXPECT_EQ(path.stations().front().remark, "Kick off 4a");
    EXPECT_EQ(path.stations().back().remark, "TD");
    expectLands(path, "Turn 4a", 3.0, "Turn 4b", 3.0);
    expectLandsOn(path.stations(), {{"Target 4", 0, 3000, 6000}, {"TD", 500, 4000, 6500}});
    const PlanStation& td = path.stations().back();
    EXPECT_NEAR(td.inc, 65.905, 0.0005);
    EXPECT_NEAR(td.azi, 63.435, 0.0005);
}

TEST(DoubleTurn, HoldThatCannotBeMatchedAsksInBatches) {
    DoubleTurn p = twoTargets();
    p.hold2 = 1e7; // far beyond anything the turns can give
    int asked = 0;
    PlanPath path;
    path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    // calc3dd writes into its argument, so each run gets its own copy of the inputs.
    DoubleTurn q = p;
    const Status cancelled =
        calc3dd(q, path, [&](double) { return ++asked < 2 ? IterAnswer::Yes : IterAnswer::Cancel; });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(path.stations().size(), 1u);
    EXPECT_LE(asked, 2);
    DoubleTurn r = p;
    const Status unasked = calc3dd(r, path);
    // Without a callback there is nobody to ask, and the plan must fail instead of being accepted
    // with the wrong hold.
    EXPECT_FALSE(unasked);
    EXPECT_EQ(path.stations().size(), 1u);
}

TEST(DoubleTurn, FromAnInclinedStartWithHoldsAndTypedDirection) {
    DoubleTurn p = twoTargets();
    // The final direction is typed, so there is no second target and the plan ends at Target 4
    // without a TD.
    p.bySecondTarget = false;
    p.incf = 80;
    p.azf = 100;
    p.md0 = 1500;
    p.inc0 = 20;
    p.azi0 = 45;
    p.tvd0 = 1480;
    p.north0 = 150;
    p.east0 = 150;
    p.hold1 = 300;
    p.hold2 = 400;
    p.dls1 = 2;
    p.dls2 = 5;
    PlanPath path(100);
    path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    // Lies beyond the section's start at 1500, so it has to go when the section is added.
    path.plpadd("Deeper", true, 2000, 0, 0, 0, 0, 0);
    ASSERT_TRUE(calc3dd(p, path));
    EXPECT_NEAR(p.finalHold, 400, 0.001);
    // The first turn starts after the first hold: 1500 + 300.
    EXPECT_NEAR(p.mdk1, 1800, 1e-9);
    EXPECT_NEAR(p.mdt - p.mde2, 400, 0.001);
    ASSERT_EQ(path.stations()[1].remark, "Start section 4"); // the deeper station was cut
    EXPECT_EQ(path.stations().back().remark, "Target 4");
    // A curve from vertical at 0 to 20 degrees at 1500 does not pass through the typed start at
    // 150 north and 150 east, so a survey from the surface would shift all later points.
    path.stations().erase(path.stations().begin()); // recompute from the start station as tie-in
    expectLands(path, "Turn 4a", 2.0, "Turn 4b", 5.0);
    expectLandsOn(path.stations(), {{"Target 4", 0, 3000, 6000}});
}

TEST(DoubleTurn, SecondTargetLevelOrStraightBelow) {
    struct Case {
        double n2, e2, z2, incf, extension;
    };
    // A second target at the same depth gives 90 degrees and an extension of hypot(500, 1000) =
    // 1118.03. One straight below gives 0 degrees and 1000 ft; a vertical line has no azimuth of
    // its own, and the solver has to cope with that.
    for (const Case& c : {Case{500, 4000, 6000, 90, std::hypot(500.0, 1000.0)}, Case{0, 3000, 7000, 0, 1000}}) {
        DoubleTurn p = twoTargets();
        p.n2 = c.n2;
        p.e2 = c.e2;
        p.z2 = c.z2;
        PlanPath path(100);
        path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(calc3dd(p, path));
        EXPECT_EQ(p.incf, c.incf);
        EXPECT_NEAR(p.mdtd - p.mdt, c.extension, 1e-9);
        expectLands(path, "Turn 4a", 3.0, "Turn 4b", 3.0);
        expectLandsOn(path.stations(), {{"Target 4", 0, 3000, 6000}, {"TD", c.n2, c.e2, c.z2}});
    }
}

// A final hold of 3200 ft that the correction approaches only slowly is found
// by the search: no question, the hold as asked.
TEST(DoubleTurn, SlowCorrectionIsFinishedByTheSearch) {
    DoubleTurn p = twoTargets();
    p.hold2 = 3200;
    PlanPath path(100);
    path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    int asked = 0;
    // Cancel would make calc3dd fail, so a question would show here as well as in the count.
    ASSERT_TRUE(calc3dd(p, path, [&](double) {
        ++asked;
        return IterAnswer::Cancel;
    }));
    EXPECT_EQ(asked, 0);
    EXPECT_NEAR(p.finalHold, 3200, 0.001);
    expectLands(path, "Turn 4a", 3.0, "Turn 4b", 3.0);
    expectLandsOn(path.stations(), {{"Target 4", 0, 3000, 6000}, {"TD", 500, 4000, 6500}});
}

// A hold of 3100 ft after a 900 ft hold and a first turn at 8 deg/100 ft has no
// plan: the question comes after 21 passes, again after 21 more on Yes; No
// keeps the last pass.
TEST(DoubleTurn, IterationQuestionYesGoesOnNoKeepsCancelDrops) {
    DoubleTurn p = twoTargets();
    p.hold1 = 900;
    p.dls1 = 8;
    p.hold2 = 3100;
    PlanPath path(100);
    path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    std::vector<double> asked;
    DoubleTurn kept = p;
    ASSERT_TRUE(calc3dd(kept, path, [&](double e) {
        asked.push_back(e);
        return asked.size() < 2 ? IterAnswer::Yes : IterAnswer::No;
    }));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_GT(std::abs(asked[1]), 0.001);
    // No accepts the plan as the last pass left it, so the hold is 3100 plus the signed error of
    // the second question, not the first. The points are still met; only the hold differs from the
    // one asked for.
    EXPECT_NEAR(kept.error, asked[1], 1e-12);
    EXPECT_NEAR(kept.finalHold, 3100 + asked[1], 1e-9);
    EXPECT_NEAR(kept.mdt - kept.mde2, kept.finalHold, 1e-6);
    EXPECT_EQ(path.stations().back().remark, "TD");
    expectLands(path, "Turn 4a", 8.0, "Turn 4b", 3.0);
    expectLandsOn(path.stations(), {{"Target 4", 0, 3000, 6000}, {"TD", 500, 4000, 6500}});

    // Cancel gives a failure with an empty message, as the user needs no explanation; without a
    // callback the failure has to explain itself. In both cases path and results stay untouched.
    for (bool withQuestion : {true, false}) {
        PlanPath untouched(100);
        untouched.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
        DoubleTurn q = p;
        const Status st =
            withQuestion ? calc3dd(q, untouched, [](double) { return IterAnswer::Cancel; }) : calc3dd(q, untouched);
        ASSERT_FALSE(st);
        EXPECT_EQ(st.message().isEmpty(), withQuestion);
        EXPECT_EQ(untouched.stations().size(), 1u);
        EXPECT_EQ(q.mdt, 0.0);
    }
}

TEST(Auto3d, NoKeepsTheLastPass) {
    // A 400 ft final hold from a kick-off at 200 ft at 7 and 2 deg/100 ft has no plan.
    Auto3d p = formDefaults();
    p.kop = 200;
    p.br1 = 7;
    p.br2 = 2;
    p.lh = 400;
    PlanPath path(100);
    int asked = 0;
    double shown = 0;
    ASSERT_TRUE(calc3da(p, path, [&](double e) {
        ++asked;
        shown = e;
        return IterAnswer::No;
    }));
    // No ends the iteration at the first question, and the hold below carries the error shown
    // there.
    EXPECT_EQ(asked, 1);
    EXPECT_GT(std::abs(shown), 0.001);
    EXPECT_NEAR(p.finalHold, 400 + shown, 1e-9);
    EXPECT_NEAR(p.mdt - p.mdeoc2, p.finalHold, 1e-6);
    expectLands(path, "Curve 1", 7.0, "Curve 2", 2.0);
    expectLandsOn(path.stations(), {{"Target", 2000, 5000, 2500}, {"TD", 1000, 6000, 2500}});
}

// Inputs built from plans that exist: a random geometry of holds, turns and
// tangents is laid out point by point, then the solver gets only what the page
// asks for. Every input must be accepted, and every accepted plan must
// re-survey by minimum curvature onto its target and TD with the required
// final hold, inclinations in [0, 180] and depths in order.
namespace {

namespace survey = zelkor::wellbore::survey;
using survey::Vec3;

// Draws the random inputs. The seed is fixed, so a case number in a report names the same inputs
// on the next run; a draw added or removed changes the cases after it.
struct Sweep {
    zelkor::data::Lcg32 rnd{20261218u};
    double in(double lo, double hi) { return lo + (hi - lo) * rnd.uniform(); }
    bool chance(double p) { return rnd.uniform() < p; }
    double azimuth() {
        static constexpr double kEdges[] = {0.0, 0.01, 90.0, 180.0, 270.0, 359.99};
        // Three in ten azimuths lie on or beside a quadrant boundary, where sine or cosine changes
        // sign or 360 wraps to 0. The 6 is the length of kEdges.
        return chance(0.3) ? kEdges[rnd.below(6)] : in(0.0, 360.0);
    }
    // A length from a short to a long hold.
    double hold(double longest) { return chance(0.2) ? 0.0 : chance(0.3) ? in(1.0, 50.0) : in(50.0, longest); }
};

// Both must be unit vectors, since their dot product is taken as the cosine.
double angleBetween(Vec3 a, Vec3 b) {
    return zelkor::data::acosd(survey::dot(a, b));
}

// The end of a planar turn of the given rate from direction t0 into t1.
Vec3 turnEnd(Vec3 from, Vec3 t0, Vec3 t1, double rate) {
    const double theta = angleBetween(t0, t1);
    // Taking away the part of t1 along t0 leaves the direction toward the inside of the turn. For
    // parallel or opposite directions nothing is left, and the division by its length has no
    // meaning.
    const Vec3 side = t1 - t0 * survey::dot(t0, t1);
    const Vec3 n = side * (1.0 / survey::norm(side));
    const double r = kRadiusConstant / rate;
    // The end lies r sin(theta) ahead and r (1 - cos(theta)) to the side; after a quarter turn
    // both equal r.
    return from + t0 * (r * zelkor::data::sind(theta)) + n * (r * (1.0 - zelkor::data::cosd(theta)));
}

// A direction turned between 3 and 170 degrees away from t.
Vec3 turnedFrom(Sweep& g, Vec3 t, double maxInc) {
    // Draws again until the angle fits. Close to 0 or 180 degrees the two directions no longer fix
    // the plane that turnEnd needs.
    for (;;) {
        const Vec3 d = survey::direction(g.in(0.0, maxInc), g.azimuth());
        const double a = angleBetween(t, d);
        if (a > 3.0 && a < 170.0)
            return d;
    }
}

// From the end of a first turn: a tangent, a second turn into a new direction
// at rate2, the final hold onto the target and an extension to TD.
struct Ending {
    // t is the target, tf the unit direction of the final hold and td the end of the extension.
    // Callers unpack them by position, so the order matters.
    Vec3 t, tf, td;
};

Ending layEnding(Sweep& g, Vec3 eob1, Vec3 dir1, double rate2, double hold2) {
    // Half of the tangents are at most 200 ft long, which brings the two turns close together.
    const Vec3 kop2 = eob1 + dir1 * g.in(1.0, g.chance(0.5) ? 200.0 : 8000.0);
    const Vec3 tf = turnedFrom(g, dir1, 120.0);
    const Vec3 t = turnEnd(kop2, dir1, tf, rate2) + tf * hold2;
    // At least 10 ft of extension, because a solver given TD as a point has to find the direction
    // from the two points.
    return {t, tf, t + tf * g.in(10.0, 3000.0)};
}

// Checks an accepted plan; an empty text when it lands.
std::string landing(PlanPath& path, const QString& target, Vec3 t, Vec3 td, bool withTd, double hold, double held) {
    // A plan can land on the target with another hold than the one asked for, so landing alone is
    // not enough.
    if (std::abs(held - hold) > 0.01)
        return "final hold " + std::to_string(held) + " for " + std::to_string(hold);
    // Surveys a copy: aimsHold gets the same path and has to see the stations as the solver wrote
    // them.
    std::vector<PlanStation> s = path.stations();
    if (!dogleg(s, 0.0))
        return "no survey";
    bool hitTarget = false, hitTd = !withTd;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && s[i].depth < s[i - 1].depth)
            return "depths out of order at " + std::to_string(s[i].depth);
        // Written as a negated range so that NaN, for which both comparisons are false, is
        // reported too.
        if (!(s[i].inc >= 0.0 && s[i].inc <= 180.0))
            return "inclination " + std::to_string(s[i].inc);
        const Vec3 at{s[i].north, s[i].east, s[i].tvd};
        if (s[i].remark == target) {
            hitTarget = true;
            if (survey::norm(at - t) > 0.1)
                return "target missed by " + std::to_string(survey::norm(at - t));
        }
        if (withTd && s[i].remark == "TD") {
            hitTd = true;
            if (survey::norm(at - td) > 0.1)
                return "TD missed by " + std::to_string(survey::norm(at - td));
        }
    }
    return hitTarget && hitTd ? std::string() : "a key point is missing";
}

} // namespace

TEST(Auto3d, EveryInputBuiltFromAPlanIsAcceptedAndLands) {
    Sweep g;
    int failures = 0;
    for (int n = 0; n < 1500; ++n) {
        Auto3d p;
        p.kop = g.chance(0.1) ? 0.0 : g.in(0.0, 5000.0);
        p.br1 = g.in(0.5, 12.0);
        p.br2 = g.in(0.5, 12.0);
        p.lh = g.hold(4000.0);
        // At least 3 degrees from vertical, the lower limit turnedFrom also keeps, so that turnEnd
        // gets two distinct directions.
        const Vec3 dir1 = survey::direction(g.in(3.0, 110.0), g.azimuth());
        const auto [t, tf, td] =
            layEnding(g, turnEnd({0.0, 0.0, p.kop}, {0.0, 0.0, 1.0}, dir1, p.br1), dir1, p.br2, p.lh);
        p.tn = t.n;
        p.te = t.e;
        p.tz = t.v;
        p.tdByDirection = g.chance(0.5);
        if (p.tdByDirection) {
            // Inclination is the angle from straight down; azimuth comes from the east and north
            // parts, brought into one full circle.
            p.inc2 = angleBetween({0.0, 0.0, 1.0}, tf);
            p.az2 = survey::wrap360(zelkor::data::atan2d(tf.e, tf.n));
            // Near the horizontal a depth offset fixes the length poorly: at 80 degrees 1 ft of
            // depth is already about 5.8 ft of hole.
            p.offTvd = p.inc2 < 80.0 && g.chance(0.5);
            p.off = p.offTvd ? td.v - t.v : survey::norm(td - t);
        } else {
            p.dn = td.n;
            p.de = td.e;
            p.dz = td.v;
        }
        // calc3da overwrites p, so the inputs are kept for the hold comparison and the report.
        const Auto3d typed = p;
        PlanPath path(100);
        const Status st = calc3da(p, path);
        // A refusal is itself a fault here, because a plan is known to exist. n chooses the aim
        // that aimsHold displaces, so the cases take the aims in turn.
        const std::string fault = st ? landing(path, "Target", t, td, true, typed.lh, p.finalHold) +
                                           aimsHold(path, {"Target", "TD", "End build 2"}, n)
                                     : st.message().toStdString();
        // Counts each faulty case but describes only the first five.
        if (!fault.empty() && ++failures <= 5)
            ADD_FAILURE() << "case " << n << ": " << fault << "\n target " << t.n << ", " << t.e << ", " << t.v
                          << " TD " << td.n << ", " << td.e << ", " << td.v << " kick-off " << typed.kop << " rates "
                          << typed.br1 << ", " << typed.br2 << " hold " << typed.lh;
    }
    EXPECT_EQ(failures, 0);
}

TEST(DoubleTurn, EveryInputBuiltFromAPlanIsAcceptedAndLands) {
    Sweep g;
    int failures = 0;
    for (int n = 0; n < 1500; ++n) {
        DoubleTurn p;
        p.md0 = g.in(1.0, 5000.0);
        p.inc0 = g.chance(0.25) ? 0.0 : g.in(0.0, 100.0);
        p.azi0 = g.azimuth();
        // Vertical depth cannot exceed measured depth.
        p.tvd0 = g.in(0.0, p.md0);
        p.north0 = g.in(-3000.0, 3000.0);
        p.east0 = g.in(-3000.0, 3000.0);
        p.hold1 = g.hold(2000.0);
        p.hold2 = g.hold(4000.0);
        p.dls1 = g.in(0.5, 12.0);
        p.dls2 = g.in(0.5, 12.0);
        p.id = "7";
        const Vec3 t0 = survey::direction(p.inc0, p.azi0);
        // The first hold runs along the start direction, so the turn begins hold1 further on.
        const Vec3 kop1 = Vec3{p.north0, p.east0, p.tvd0} + t0 * p.hold1;
        const Vec3 dir1 = turnedFrom(g, t0, 120.0);
        const auto [t, tf, td] = layEnding(g, turnEnd(kop1, t0, dir1, p.dls1), dir1, p.dls2, p.hold2);
        p.n1 = t.n;
        p.e1 = t.e;
        p.z1 = t.v;
        p.bySecondTarget = g.chance(0.5);
        if (p.bySecondTarget) {
            p.n2 = td.n;
            p.e2 = td.e;
            p.z2 = td.v;
        } else {
            p.incf = angleBetween({0.0, 0.0, 1.0}, tf);
            p.azf = survey::wrap360(zelkor::data::atan2d(tf.e, tf.n));
        }
        const DoubleTurn typed = p;
        PlanPath path(100);
        // plpadd takes east before north, the other way round from Vec3.
        path.plpadd("Start", true, p.md0, p.inc0, p.azi0, p.tvd0, p.east0, p.north0); // a tie-in
        const Status st = calc3dd(p, path);
        std::string fault;
        if (st) {
            // With a typed direction the plan has no TD, so neither check asks for one.
            fault = landing(path, "Target 7", t, td, typed.bySecondTarget, typed.hold2, p.finalHold) +
                    (typed.bySecondTarget ? aimsHold(path, {"Target 7", "TD"}, n) : aimsHold(path, {"Target 7"}, n));
        } else {
            fault = st.message().toStdString();
        }
        if (!fault.empty() && ++failures <= 5)
            ADD_FAILURE() << "case " << n << ": " << fault << "\n start " << typed.md0 << " " << typed.inc0 << "/"
                          << typed.azi0 << " at " << typed.north0 << ", " << typed.east0 << ", " << typed.tvd0
                          << " target " << t.n << ", " << t.e << ", " << t.v << " direction " << tf.n << ", " << tf.e
                          << ", " << tf.v << " rates " << typed.dls1 << ", " << typed.dls2 << " holds " << typed.hold1
                          << ", " << typed.hold2;
    }
    EXPECT_EQ(failures, 0);
}
