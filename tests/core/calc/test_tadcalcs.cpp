#include "calc/tadcalcs.h"

#include "calc/hydcalcs.h"
#include "hydfixture.h"
#include "tadfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::calc;
using namespace zelkor::calc::test;

namespace {

constexpr double kDeg = M_PI / 180.0;

TadState loaded(const TadInputs& in) {
    TadState s;
    const Status st = tad_load(s, in);
    EXPECT_TRUE(st.ok()) << st.message().toStdString();
    return s;
}

void expectFinite(const TadState& s) {
    for (const TadProfNode& n : s.prof)
        for (const Cases* c : {&n.sow, &n.puw, &n.rob, &n.rup, &n.rdo, &n.obt, &n.tup, &n.tdo, &n.son, &n.soc, &n.sos,
                               &n.wrp, &n.soo, &n.sop})
            for (double v : *c)
                ASSERT_TRUE(std::isfinite(v)) << "at depth " << n.depth;
}

// --- Inputs ---------------------------------------------------------------------

TEST(TadLoad, RefusesMissingInputsWithTheFirstProblem) {
    struct Case {
        const char* what;
        void (*spoil)(TadInputs&);
        const char* message;
    };
    const Case cases[] = {
        {"hole", [](TadInputs& in) { in.hole.clear(); }, "No hole data defined"},
        {"string", [](TadInputs& in) { in.string.clear(); }, "No string data defined"},
        {"path", [](TadInputs& in) { in.path.clear(); }, "No path data defined"},
        {"friction", [](TadInputs& in) { in.ffprof.clear(); }, "No friction factor data defined"},
        {"mud", [](TadInputs& in) { in.scen.set("mudwt", 0.0); }, "No mud weight defined"},
        {"annulus profile", [](TadInputs& in) { in.scen.set("awprofile", true); }, "No Annwt profile data"},
        {"fill profile", [](TadInputs& in) { in.scen.set("fwprofile", true); }, "No Fill wt profile data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TadInputs in = baseInputs(1000);
        in.path = straightPath(1000, 0, 0);
        c.spoil(in);
        TadState s;
        const Status st = tad_load(s, in);
        EXPECT_FALSE(st.ok());
        EXPECT_EQ(st.message(), QString::fromLatin1(c.message));
        EXPECT_FALSE(tad_calc(s, -1, 500).ok()); // no calculation after a failed load
    }
}

TEST(TadLoad, HoleNodesOnePerBoundaryFromTheDeepestUp) {
    TadInputs in = baseInputs(10000);
    in.path = straightPath(10000, 0, 0);
    in.hole = {{0.0, 12.25, false}, {5000.0, 8.5, false}};
    in.ffprof = {{0.0, false, 0.2, 0.25, 0.3}, {4999.95, true, 0.3, 0.35, 0.4}}; // merges with the hole top
    in.scen.set("casing", 4000.0);
    TadState s = loaded(in);
    ASSERT_EQ(s.hole.size(), 3u);
    EXPECT_DOUBLE_EQ(s.hole[0].depth, 5000.0);
    EXPECT_DOUBLE_EQ(s.hole[0].hd, 8.5);
    EXPECT_DOUBLE_EQ(s.hole[0].sff, 0.35);
    EXPECT_TRUE(s.hole[0].fcalc);
    EXPECT_DOUBLE_EQ(s.hole[1].depth, 4000.0);
    EXPECT_DOUBLE_EQ(s.hole[1].hd, 12.25);
    EXPECT_DOUBLE_EQ(s.hole[1].sff, 0.25);
    EXPECT_DOUBLE_EQ(s.hole[2].depth, 0.0);
}

TEST(TadLoad, AnnulusProfileSetsWeightsAboveAndMudBelowNone) {
    TadInputs in = baseInputs(10000, 10.0);
    in.path = straightPath(10000, 0, 0);
    in.scen.set("awprofile", true);
    in.annwts = {{0.0, 9.0}, {6000.0, 12.0}};
    TadState s = loaded(in);
    ASSERT_EQ(s.hole.size(), 2u);
    EXPECT_DOUBLE_EQ(s.hole[0].amw, 12.0);
    EXPECT_DOUBLE_EQ(s.hole[1].amw, 9.0);
}

TEST(TadLoad, PathGainsASurfaceStationAndAStraightTangentToTheCalculationDepth) {
    TadInputs in = baseInputs(3000);
    in.path = {station(1000, 30, 90), station(2000, 30, 90)};
    in.path[0].tvd = 900;
    in.path[1].tvd = 1766.0254;
    in.path[1].east = 500;
    TadState s = loaded(in);
    ASSERT_EQ(s.stations.size(), 4u);
    EXPECT_DOUBLE_EQ(s.stations[0].depth, 0.0);
    EXPECT_DOUBLE_EQ(s.stations[0].inc, 0.0);
    EXPECT_DOUBLE_EQ(s.stations[3].depth, 3000.0);
    EXPECT_NEAR(s.stations[3].tvd, 1766.0254 + 1000 * std::cos(30 * kDeg), 1e-9);
    EXPECT_NEAR(s.stations[3].east, 500 + 1000 * 0.5, 1e-9);

    in.scen.set("depth", 2000.0); // an equal depth adds nothing
    EXPECT_EQ(loaded(in).stations.size(), 3u);
}

TEST(TadLoad, StepGrowsUntilTheNodeListFits) {
    TadInputs in = baseInputs(30000);
    in.path = straightPath(30000, 0, 0);
    in.scen.set("tcalcint", 0.0);
    in.scen.set("depth", 1000.0);
    EXPECT_DOUBLE_EQ(loaded(in).step, 10.0);
    in.scen.set("depth", 30000.0);
    EXPECT_DOUBLE_EQ(loaded(in).step, 20.0); // 1500 + 2 + 200 points
    in.scen.set("tcalcint", -5.0);           // never a walk without end
    EXPECT_DOUBLE_EQ(loaded(in).step, 20.0);
}

TEST(TadLoad, StringNodesTakeWearCentralisersFillAndMaterials) {
    TadInputs in = baseInputs(10000, 10.0);
    in.path = straightPath(10000, 0, 0);
    in.scen.set("jointlen", 30.0);
    in.scen.set("fwprofile", true);
    in.fillwts = {{1, 300.0, 11.0}}; // shorter than the string: mud above it
    StringRow worn = pipe(400, 5.0, 4.276, 6.625, 20.0);
    worn.wallthk = 80;
    worn.centflag = true;
    worn.cmode = "T";
    worn.cqty = 4;
    worn.cdrag = 500;
    StringRow perJoint = pipe(300.05, 5.0, 4.276, 6.625, 20.0);
    perJoint.centflag = true;
    perJoint.cmode = "C";
    perJoint.cqty = 2;
    perJoint.cdrag = 300;
    perJoint.material = "ALUM";
    perJoint.tjmat = "STEEL";
    in.matlib.push_back({"ALUM", 10e6, 23.4, 4e6});
    StringRow top = pipe(99999, 5.0, 4.276, 6.625, 20.0);
    in.string = {worn, perJoint, top};
    TadState s = loaded(in);

    ASSERT_EQ(s.strings.size(), 4u); // 300 (fill), 400, 700.05, 99999
    EXPECT_DOUBLE_EQ(s.strings[0].lfb, 300.0);
    EXPECT_DOUBLE_EQ(s.strings[0].fmw, 11.0);
    EXPECT_DOUBLE_EQ(s.strings[1].lfb, 400.0);
    EXPECT_DOUBLE_EQ(s.strings[1].fmw, 10.0);
    EXPECT_NEAR(s.strings[0].pod, 4.9276, 1e-12);
    EXPECT_DOUBLE_EQ(s.strings[0].bcf, 0.8);
    EXPECT_DOUBLE_EQ(s.strings[0].dpf, 5.0);
    EXPECT_DOUBLE_EQ(s.strings[0].spacing, 100.0);
    EXPECT_DOUBLE_EQ(s.strings[0].den, 65.5); // same tool-joint material
    EXPECT_DOUBLE_EQ(s.strings[2].dpf, 20.0);
    EXPECT_DOUBLE_EQ(s.strings[2].spacing, 15.0);
    EXPECT_DOUBLE_EQ(s.strings[2].ymd, 10e6);
    EXPECT_GT(s.strings[2].den, 23.4); // weighted with steel tool joints
    EXPECT_LT(s.strings[2].den, 65.5);
    EXPECT_DOUBLE_EQ(s.strings[3].lfb, 99999.0);
    EXPECT_FALSE(s.strings[3].cnp);
    EXPECT_DOUBLE_EQ(s.strings[3].dpf, 0.0);
}

TEST(TadLoad, SplitStringInsertsABoundaryOnce) {
    TadInputs in = baseInputs(10000);
    in.path = straightPath(10000, 0, 0);
    in.string = {pipe(30, 6.0, 2.0, 6.0, 80, "BIT"), pipe(99999, 5.0, 4.276, 6.625, 20.0)};
    TadState s = loaded(in);
    ASSERT_EQ(s.strings.size(), 2u);
    tad_splitstring(s, 12);
    ASSERT_EQ(s.strings.size(), 3u);
    EXPECT_DOUBLE_EQ(s.strings[0].lfb, 12.0);
    EXPECT_TRUE(s.strings[0].bit);
    EXPECT_DOUBLE_EQ(s.strings[1].lfb, 30.0);
    tad_splitstring(s, 30.0005);
    EXPECT_EQ(s.strings.size(), 3u);
}

TEST(TadSeries, FillsCasesFromTheScenarioAndKeepsSeriesAgainstSingleValues) {
    TadInputs in = baseInputs(1000);
    in.path = straightPath(1000, 0, 0);
    in.scen.set("ffmin", 0.15);
    in.scen.set("ffinc", 0.05);
    in.scen.set("rpmmin", 60.0);
    in.scen.set("rpminc", 20.0);
    in.scen.set("rop", 50.0);
    in.scen.set("wob", 7.0);
    for (int i = 1; i <= 5; ++i)
        in.scen.set(QStringLiteral("wob%1").arg(i), 1000.0 * i);
    TadState s = loaded(in);
    EXPECT_FALSE(s.ffSeries);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(s.ff[i], 0.15 + 0.05 * double(i), 1e-12);
        EXPECT_DOUBLE_EQ(s.wob[i], 7.0);
    }
    tad_wobseries(s, true);
    EXPECT_DOUBLE_EQ(s.wob[4], 5000.0);
    tad_rpmropseries(s, true, true, true);
    tad_setrpmrop(s, 999, 999);
    EXPECT_DOUBLE_EQ(s.rpm[0], 60.0);
    EXPECT_DOUBLE_EQ(s.rpm[4], 140.0);
    EXPECT_DOUBLE_EQ(s.rop[2], 50.0);
}

// --- Node list --------------------------------------------------------------------

TEST(TadCalc, NodesFollowTheGridAndEveryBoundary) {
    TadInputs in = baseInputs(10050);
    in.path = straightPath(10050, 0, 0);
    in.scen.set("tcalcint", 100.0);
    in.scen.set("casing", 4000.0);
    in.hole = {{0.0, 12.25, false}, {4000.0, 8.5, false}};
    in.string = {pipe(10000, 5.0, 4.276, 6.625, 20.0), pipe(99999, 5.0, 4.276, 6.625, 20.0)}; // top at 50 ft
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, 10050).ok());
    ASSERT_EQ(s.prof.size(), 103u); // 10050, 10000 .. 100, 50, 0
    EXPECT_DOUBLE_EQ(s.prof[0].depth, 10050.0);
    EXPECT_DOUBLE_EQ(s.prof[1].depth, 10000.0);
    EXPECT_DOUBLE_EQ(s.prof[2].depth, 9900.0);
    EXPECT_DOUBLE_EQ(s.prof[101].depth, 50.0);
    EXPECT_DOUBLE_EQ(s.prof[102].depth, 0.0);
    EXPECT_EQ(s.prof[101].sx, 0); // the section below 50 ft
    EXPECT_EQ(s.prof[102].sx, 1);
    const TadProfNode& shoe = s.prof[61]; // 4000: carries the hole node below the shoe
    EXPECT_DOUBLE_EQ(shoe.depth, 4000.0);
    EXPECT_DOUBLE_EQ(s.hole[size_t(shoe.hx)].hd, 8.5);
    EXPECT_DOUBLE_EQ(s.hole[size_t(s.prof[62].hx)].hd, 12.25);

    ASSERT_TRUE(tad_calc(s, -1, 10000.05).ok());
    EXPECT_DOUBLE_EQ(s.prof[1].depth, 9900.0);
}

TEST(TadCalc, BitAboveASurveyStationUsesTheIntervalThatHoldsIt) {
    TadInputs in = baseInputs(4000);
    in.path = {station(0, 0, 0), station(1000, 0, 0), station(2000, 30, 45), station(4000, 30, 45)};
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, 1500).ok());
    EXPECT_NEAR(s.prof[0].inc, 15.0, 1e-9);
    EXPECT_NEAR(s.prof[0].azi, 45.0, 1e-9);
}

// --- Mechanics against closed forms -----------------------------------------------------

TEST(TadMechanics, VerticalStringHangsItsBuoyedWeightInEveryOperation) {
    TadInputs in = baseInputs(10000, 12.0);
    in.path = straightPath(10000, 0, 0);
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, 10000).ok());
    const double w = buoyed(20.0, 12.0) * 10000;
    const TadProfNode& top = s.prof.back();
    for (size_t i = 0; i < 5; ++i) {
        for (const Cases* c : {&top.puw, &top.sow, &top.rob, &top.rup, &top.rdo})
            EXPECT_NEAR((*c)[i], w, 1e-6 * w);
        EXPECT_DOUBLE_EQ(top.obt[i], 0.0);
        EXPECT_DOUBLE_EQ(top.son[i], 0.0);
    }
}

TEST(TadMechanics, StraightSlantAndHorizontalDragFollowCoulombFriction) {
    for (double inc : {30.0, 60.0, 90.0}) {
        SCOPED_TRACE(inc);
        const double L = 5000, mu = 0.25;
        TadInputs in = baseInputs(L, 10.0, mu);
        in.path = straightPath(L, inc, 120);
        TadState s = loaded(in);
        ASSERT_TRUE(tad_calc(s, -1, L).ok());
        const double wL = buoyed(20.0, 10.0) * L;
        const TadProfNode& top = s.prof.back();
        EXPECT_NEAR(top.puw[0], wL * (std::cos(inc * kDeg) + mu * std::sin(inc * kDeg)), 1e-6 * wL);
        EXPECT_NEAR(top.sow[0], wL * (std::cos(inc * kDeg) - mu * std::sin(inc * kDeg)), 1e-6 * wL);
        EXPECT_NEAR(top.son[0], wL * std::sin(inc * kDeg) / L * 100, 1e-6 * wL);
        EXPECT_NEAR(top.soc[0], wL * std::sin(inc * kDeg), 1e-6 * wL);
    }
}

TEST(TadMechanics, WeightlessStringThroughACurveFollowsTheCapstan) {
    const double mu = 0.2, pull = 10000;
    TadInputs in = baseInputs(4000, 10.0, mu);
    in.string = {pipe(99999, 5.0, 0.0, 6.625, 0.0)};                         // no weight in any mud
    in.path = {station(0, 0, 0), station(1000, 0, 0), station(4000, 90, 0)}; // 3 deg/100 ft to horizontal
    in.scen.set("opull", pull);
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, 4000).ok());
    // The step is explicit: (1 + mu dtheta)^n falls short of e^(mu theta) by
    // about mu^2 theta dtheta / 2, under 2e-4 with 0.3 degree steps.
    const double capstan = pull * std::exp(mu * M_PI / 2);
    EXPECT_NEAR(s.prof.back().puw[0], capstan, 2e-4 * capstan);
    EXPECT_LT(s.prof.back().puw[0], capstan);
}

TEST(TadMechanics, RotationTurnsFrictionIntoTorque) {
    const double L = 5000, mu = 0.3, inc = 60;
    TadInputs in = baseInputs(L, 10.0, mu);
    in.path = straightPath(L, inc, 0);
    in.scen.set("rpm", 120.0);
    in.scen.set("rop", 0.0);
    TadState s = loaded(in);
    tad_rpmropseries(s, true, false, false);
    ASSERT_TRUE(tad_calc(s, -1, L).ok());
    const double wL = buoyed(20.0, 10.0) * L;
    const TadProfNode& top = s.prof.back();
    EXPECT_NEAR(top.puw[0], wL * std::cos(inc * kDeg), 1e-6 * wL);
    EXPECT_NEAR(top.sow[0], wL * std::cos(inc * kDeg), 1e-6 * wL);
    const double torque = mu * wL * std::sin(inc * kDeg) * 6.625 / 2 / 12;
    EXPECT_NEAR(top.obt[0], torque, 1e-6 * torque);
    EXPECT_GT(top.wrp[0], 0.0);
}

TEST(TadMechanics, RotationSplitsFrictionByTheSlidingSpeedsInFeetPerMinute) {
    const double L = 5000, mu = 0.3, inc = 60;
    TadInputs in = baseInputs(L, 10.0, mu);
    in.path = straightPath(L, inc, 0);
    in.scen.set("rpm", 120.0);
    in.scen.set("rop", 60.0); // 1 ft/min against 208 ft/min at the tool joint
    TadState s = loaded(in);
    tad_rpmropseries(s, true, false, false);
    ASSERT_TRUE(tad_calc(s, -1, L).ok());
    const double vt = 3.14159 * 120 / 12 * 6.625, va = 1.0, v = std::hypot(vt, va);
    const double wL = buoyed(20.0, 10.0) * L;
    const double N = wL * std::sin(inc * kDeg);
    EXPECT_NEAR(s.prof.back().puw[0], wL * std::cos(inc * kDeg) + mu * va / v * N, 1e-6 * wL);
    EXPECT_NEAR(s.prof.back().obt[0], mu * vt / v * N * 6.625 / 24, 1e-6 * N);
}

TEST(TadMechanics, BodyFillingTheHoleNeitherBucklesNorTurnsTorque) {
    TadInputs in = baseInputs(3000);
    in.hole = {{0.0, 5.0, false}}; // as large as the pipe body
    in.path = straightPath(3000, 45, 0);
    in.scen.set("wob", 30000.0);
    TadState s = loaded(in);
    tad_rpmropseries(s, true, false, false);
    ASSERT_TRUE(tad_calc(s, -1, 3000).ok());
    for (const TadProfNode& n : s.prof) {
        EXPECT_DOUBLE_EQ(n.sbl, 0.0);
        EXPECT_DOUBLE_EQ(n.hbl, 0.0);
        EXPECT_GT(n.sos[0], -999.0); // no buckling mark
        EXPECT_DOUBLE_EQ(n.obt[0], 0.0);
        EXPECT_DOUBLE_EQ(n.wrp[0], 0.0);
    }
}

TEST(TadMechanics, AzimuthCrossingNorthGivesTheSameLoadsAsAnyOtherTurn) {
    auto run = [](double aziTop) {
        TadInputs in = baseInputs(8000);
        in.path = {station(0, 0, 0), station(2000, 0, 0), station(4000, 40, aziTop), station(6000, 40, aziTop + 30),
                   station(8000, 40, aziTop + 30)};
        TadState s = loaded(in);
        EXPECT_TRUE(tad_calc(s, -1, 8000).ok());
        return s;
    };
    const TadState across = run(345); // 345 -> 15 crosses north
    const TadState east = run(75);
    ASSERT_EQ(across.prof.size(), east.prof.size());
    for (size_t k = 0; k < across.prof.size(); ++k) {
        EXPECT_NEAR(across.prof[k].pun[2], east.prof[k].pun[2], 1e-6);
        EXPECT_NEAR(across.prof[k].puw[2], east.prof[k].puw[2], 1e-6);
    }
}

TEST(TadMechanics, LockUpStopsAtTheFloorWithoutNaN) {
    TadInputs in = baseInputs(20000, 10.0, 0.6);
    in.path = {station(0, 0, 0), station(500, 0, 0), station(1400, 90, 0), station(20000, 90, 0)};
    in.scen.set("wob", 50000.0);
    TadState s = loaded(in);
    tad_initsurf(s, 1);
    ASSERT_TRUE(tad_calc(s, 0, 20000).ok());
    expectFinite(s);
    EXPECT_DOUBLE_EQ(s.surf[0].sow[0], -999999.0);
    EXPECT_DOUBLE_EQ(s.surf[0].awb[0], -999.0);
    EXPECT_TRUE(std::isfinite(s.surf[0].sbl));
}

TEST(TadMechanics, CentraliserDragAddsToPickUpAndTakesFromSlackOff) {
    TadInputs in = baseInputs(1000);
    in.path = straightPath(1000, 0, 0);
    in.scen.set("central", true);
    in.scen.set("jointlen", 30.0);
    StringRow r = pipe(99999, 5.0, 4.276, 6.625, 20.0);
    r.centflag = true;
    r.copen = true;
    r.cmode = "C";
    r.cqty = 1;
    r.cdrag = 150; // 5 lbf/ft
    r.cdiam = 8.0;
    in.string = {r};
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, 1000).ok());
    const double w = buoyed(20.0, 10.0) * 1000;
    EXPECT_NEAR(s.prof.back().puw[0], w + 5000, 1e-6 * w);
    EXPECT_NEAR(s.prof.back().sow[0], w - 5000, 1e-6 * w);
}

// --- Buckling and standoff ---------------------------------------------------------------

TEST(TadBuckling, StraightHoleLimitsFollowDawsonPaslay) {
    // EI/r = 1,000,000 lbf in and a buoyed weight of 24 lb/ft lying horizontal.
    TadInputs in = baseInputs(2000, 6.55);
    StringRow r = pipe(99999, 5.0, 4.0, 5.0, 24.0 / 0.9);
    r.material = r.tjmat = "SOFT";
    const double moi = 0.04908734375 * (625.0 - 256.0);
    in.matlib = {{"SOFT", 1e6 / moi, 65.5, 12e6}};
    in.string = {r};
    in.hole = {{0.0, 7.0, false}}; // radial clearance 1 in
    in.path = straightPath(2000, 90, 0);
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, 2000).ok());
    EXPECT_NEAR(s.prof[5].sbl, -2828.4271, 1e-3);
    EXPECT_NEAR(s.prof[5].hbl, -4000.0, 1e-6);
}

TEST(TadBuckling, CaseNumbersInterpolateBetweenTheSlackOffCases) {
    const Cases ts{0, -1000, -3000, -4000, -5000};
    struct Row {
        double limit, caseNo, margin;
    };
    for (const Row& r : {Row{-2000, 2.5, 0}, Row{-6000, 99, 1000}, Row{500, 0, -500}}) {
        double c = 42, m = 42;
        tad_bucklingcase(ts, r.limit, c, m);
        EXPECT_DOUBLE_EQ(c, r.caseNo) << r.limit;
        EXPECT_DOUBLE_EQ(m, r.margin) << r.limit;
    }
}

TEST(TadBuckling, NodesNearTheBottomCarryNoCaseAndStayOutOfTheSurfaceMinima) {
    TadInputs in = baseInputs(5000);
    in.path = straightPath(5000, 60, 0);
    in.scen.set("tcalcint", 100.0);
    in.scen.set("wob", 1e6); // every case buckles where it is checked
    in.string.insert(in.string.begin(), pipe(30, 6.0, 2.0, 6.0, 80, "BIT"));
    TadState s = loaded(in);
    tad_initsurf(s, 1);
    ASSERT_TRUE(tad_calc(s, 0, 5000).ok());
    ASSERT_DOUBLE_EQ(s.prof[1].depth, 4970.0);
    for (int k : {0, 1}) {
        EXPECT_DOUBLE_EQ(s.prof[size_t(k)].sef, 99.0);
        EXPECT_DOUBLE_EQ(s.prof[size_t(k)].sbo, 999999.0);
    }
    EXPECT_DOUBLE_EQ(s.prof[2].sef, 0.0); // 4900 ft: case 1 already buckles
    EXPECT_LT(s.prof[2].sbo, 0.0);
}

TEST(TadStandoff, SpanDeflectionMatchesTheBeamAndTouchesWithoutJointClearance) {
    const double ei = 30e6 * 14.27, span = 360, w = 20;
    const double q = w / 12 * span;
    const double plain = q * span * span * span / (384 * ei);
    EXPECT_NEAR(tad_spanstandoff(ei, 1, 0, 1.75, 0.8125, 0, w, 0, span), 0.8125 - plain, 1e-9);
    // Tension stiffens the span, compression softens it.
    EXPECT_GT(tad_spanstandoff(ei, 1, 0, 1.75, 0.8125, 0, w, 50000, span), 0.8125 - plain);
    EXPECT_LT(tad_spanstandoff(ei, 1, 0, 1.75, 0.8125, 0, w, -5000, span), 0.8125 - plain);
    EXPECT_DOUBLE_EQ(tad_spanstandoff(ei, 1, 0, 1.75, 0.0, 0, w, 0, span), -999.0);
    EXPECT_DOUBLE_EQ(tad_spanstandoff(ei, 1, 0, 1.75, 0.8125, 0, w, -1e7, span), -999.0); // span buckled
}

// --- Surface rows and apparent WOB ------------------------------------------------------

TEST(TadSurface, WobAndOverpullShowAsApparentDifferencesAndZeroWithoutThem) {
    TadInputs in = baseInputs(8000);
    in.path = {station(0, 0, 0), station(1000, 0, 0), station(3000, 45, 0), station(8000, 45, 0)};
    TadState s = loaded(in);
    tad_initsurf(s, 2);
    ASSERT_TRUE(tad_calc(s, 0, 8000).ok());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(s.surf[0].awb[i], 0.0);
        EXPECT_DOUBLE_EQ(s.surf[0].aop[i], 0.0);
    }
    tad_setwob(s, 10000);
    tad_setopull(s, 20000);
    ASSERT_TRUE(tad_calc(s, 1, 8000).ok());
    EXPECT_GT(s.surf[1].awb[0], 0.0);
    EXPECT_LT(s.surf[1].awb[0], 10000.0); // friction hides part of the WOB
    EXPECT_GT(s.surf[1].aop[0], 20000.0); // and adds to the overpull
    Cases pu, so, tq;
    tad_surfloads(s, pu, so, tq);
    EXPECT_DOUBLE_EQ(so[0], s.surf[1].sow[0]);
    EXPECT_DOUBLE_EQ(pu[0], s.surf[1].puw[0]);
}

// The surface buckling load comes from the nodes more than 100 ft above the
// bit. In a straight hole under tension every node's case number is 99 and its
// margin the slack-off force less the limit, so the surface load is the limit
// plus the slack-off drop from the deepest such node to the surface:
// F + d w (cos I - mu sin I). With no such node (bit at 0 or 100 ft) there is
// no load: the "no case" mark must not be shown as one.
TEST(TadSurface, BucklingLoadsComeFromNodesAboveTheBottomWindowOrAreMissing) {
    const double inc = 60, mu = 0.2;
    TadInputs in = baseInputs(3000, 10.0, mu);
    in.path = straightPath(3000, inc, 0);
    in.scen.set("tcalcint", 100.0);
    TadState s = loaded(in);
    const double w = buoyed(20.0, 10.0);
    const double eir = 30e6 * 0.04908734375 * (std::pow(5.0, 4) - std::pow(4.276, 4)) / 1.75;
    const double sinLimit = -2 * std::sqrt(eir * w / 12 * std::sin(inc * kDeg));
    const double drop = w * (std::cos(inc * kDeg) - mu * std::sin(inc * kDeg));
    struct Row {
        double bitDepth, deepest; // deepest node more than 100 ft above the bit, -1 for none
    };
    const Row rows[] = {{0, -1}, {100, -1}, {200, 0}, {3000, 2800}};
    tad_initsurf(s, int(std::size(rows)));
    for (size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE(rows[r].bitDepth);
        ASSERT_TRUE(tad_calc(s, int(r), rows[r].bitDepth).ok());
        const TadSurfRow& row = s.surf[r];
        if (rows[r].deepest < 0) {
            EXPECT_DOUBLE_EQ(row.sbl, -999.0);
            EXPECT_DOUBLE_EQ(row.hbl, -999.0);
            continue;
        }
        EXPECT_NEAR(row.sbl, sinLimit + rows[r].deepest * drop, 1e-6);
        EXPECT_NEAR(row.hbl, std::sqrt(2.0) * sinLimit + rows[r].deepest * drop, 1e-6);
    }
}

// --- Hydraulic effects ------------------------------------------------------------------

namespace hyd {

TadInputs coupledWell() {
    TadInputs in = zelkor::test::hydWell();
    in.ffprof = {{0.0, false, 0.2, 0.2, 0.2}};
    in.matlib = {{"STEEL", 30e6, 65.5, 12e6}};
    in.string[1].airwt = 91.0;
    in.string[2].airwt = 21.9;
    in.scen.set("tcalcint", 100.0);
    in.scen.set("hlflow", 500.0);
    return in;
}

TEST(TadHydraulics, JetAndViscousDragComeFromAHydraulicsRunAtTheBitDepth) {
    TadInputs in = coupledWell();
    TadInputs still = in;
    still.scen.set("hlflow", 0.0);
    TadState base = loaded(still);
    ASSERT_TRUE(tad_calc(base, -1, 10000).ok());

    in.scen.set("hlfjet", true);
    TadState jet = loaded(in);
    ASSERT_TRUE(tad_calc(jet, -1, 10000).ok());
    const double v = 0.321 * 500 / 0.75;
    const double force = 10.0 * 500 * v / 1930;
    EXPECT_NEAR(jet.jet, force, 1e-9);
    EXPECT_NEAR(jet.prof[0].sow[0], -force, 1e-9);
    EXPECT_NEAR(jet.prof.back().puw[0], base.prof.back().puw[0] - force, 1e-6);

    in.scen.set("hlfjet", false);
    in.scen.set("hlfdrag", true);
    TadState drag = loaded(in);
    ASSERT_TRUE(tad_calc(drag, -1, 10000).ok());
    HydState h;
    ASSERT_TRUE(hyd_load(h, in).ok());
    hyd_setflow(h, 500);
    hyd_reset(h);
    hyd_setstep(h, drag.step);
    hyd_setbypass(h, 0, 0, 0, 0, 0);
    ASSERT_TRUE(hyd_calc(h, -1, true, 10000).ok());
    double fv = 0;
    for (size_t k = 1; k < drag.prof.size(); ++k)
        fv += hyd_vdragat(h, 0, drag.prof[k].depth) * (drag.prof[k - 1].depth - drag.prof[k].depth);
    EXPECT_GT(std::abs(fv), 1.0);
    EXPECT_NEAR(drag.prof.back().puw[0], base.prof.back().puw[0] - fv, 1e-6 * std::abs(fv));

    // Circulating densities outside and inside the string set the buoyancy.
    in.scen.set("hlfdrag", false);
    in.scen.set("hlfecd", true);
    TadState ecd = loaded(in);
    ASSERT_TRUE(tad_calc(ecd, -1, 10000).ok());
    double hook = 0, deepest = 0;
    for (size_t k = 1; k < ecd.prof.size(); ++k) {
        const TadStringNode& n = ecd.strings[size_t(ecd.prof[k].sx)];
        const double d1 = ecd.prof[k].depth, ra = hyd_ecdat(h, 0, false, d1), ri = hyd_ecdpat(h, 0, d1);
        deepest = std::max(deepest, ra);
        hook += (0.0408 * (ri - ra) * n.aid * n.aid + (1 - ra / n.den) * n.awt) * (ecd.prof[k - 1].depth - d1);
    }
    EXPECT_GT(deepest, 10.0); // friction pressure raises the density below the surface
    EXPECT_NEAR(ecd.prof.back().puw[0], hook, 1e-6 * hook);
}

TEST(TadHydraulics, AFailedHydraulicsLoadStopsTheCalculationWithItsMessage) {
    TadInputs in = coupledWell();
    in.scen.set("rpm600", 0.0);
    TadState s;
    ASSERT_TRUE(tad_load(s, in).ok());
    const Status st = tad_calc(s, -1, 5000);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.message(), "600 or 300 rpm values not defined");
}

} // namespace hyd

} // namespace
