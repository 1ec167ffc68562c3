#include "calc/tadcalcs.h"

#include "calc/hydcalcs.h"
#include "data/dataset.h"
#include "data/sink.h"
#include "hydfixture.h"
#include "tadfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

// A body of another material than its tool joints: the tool joints weigh
// what the air weight leaves over the worn body (wall 80 %: OD 4.9276 in), and
// the density is weighted over both. Aluminium body, steel joints.
TEST(TadLoad, MixedMaterialDensityWeighsTheWornBody) {
    TadInputs in = baseInputs(1000);
    in.path = straightPath(1000, 0, 0);
    in.matlib.push_back({"ALUM", 10e6, 23.4, 4e6});
    StringRow p = pipe(99999, 5.0, 4.276, 6.625, 20.0);
    p.material = "ALUM";
    p.wallthk = 80;
    in.string = {p};
    EXPECT_NEAR(loaded(in).strings[0].den, 43.232886438, 1e-8);
    in.string[0].wallthk = 0; // new pipe
    EXPECT_NEAR(loaded(in).strings[0].den, 41.540354592, 1e-8);
}

// Load and calculation messages pass through the user's language.
TEST(TadLoad, MessagesComeInTheUsersLanguage) {
    struct Translation {
        Translation() {
            data::uiSink().translate = [](const QString& t) { return "<" + t + ">"; };
        }
        ~Translation() { data::uiSink().translate = nullptr; }
    } translation;
    TadInputs in = baseInputs(1000);
    in.path = straightPath(1000, 0, 0);
    TadState s;
    TadInputs noHole = in;
    noHole.hole.clear();
    EXPECT_EQ(tad_load(s, noHole).message(), "<No hole data defined>");
    TadInputs noAnnulus = in;
    noAnnulus.scen.set("awprofile", true);
    EXPECT_EQ(tad_load(s, noAnnulus).message(), "<No Annwt profile data>");
    ASSERT_TRUE(tad_load(s, in).ok());
    TadState unloaded;
    EXPECT_EQ(tad_calc(unloaded, -1, 1000).message(), "<No torque and drag data loaded>");
    TadInputs noPath = in;
    noPath.path.clear();
    EXPECT_EQ(tad_bhaload(s, noPath).message(), "<No path data defined>");
    EXPECT_EQ(tad_bhacalc(s, 1000).message(), "<No BHA data loaded>");
    TadInputs shallow = baseInputs(9);
    shallow.path = straightPath(9, 0, 0);
    ASSERT_TRUE(tad_bhaload(s, shallow).ok());
    tad_setbhanodes(s, 5); // 9 ft of string build three nodes
    EXPECT_EQ(tad_bhacalc(s, 9).message(), "<Unable to invert column > 16");
}

// Fill weights by length from the bit over several rows: each row's length
// adds to the boundary, a boundary on a section top gives one node, and mud
// fills the string above the profile. The grade's minimum yield and modulus
// come from the grade of the row's own material, none for another material.
TEST(TadLoad, FillProfileRowsAddUpAndGradesGiveYieldAndModulus) {
    TadInputs in = baseInputs(10000, 10.0);
    in.path = straightPath(10000, 0, 0);
    in.scen.set("fwprofile", true);
    in.fillwts = {{1, 200.0, 11.0}, {2, 300.0, 12.0}, {3, 400.0, 13.0}};
    in.grades = {{"STEEL", "G105", 105000, 29e6}, {"ALUM", "X95", 95000, 11e6}};
    StringRow graded = pipe(500, 5.0, 4.276, 6.625, 20.0);
    graded.grade = "g105";
    StringRow other = pipe(99999, 5.0, 4.276, 6.625, 20.0);
    other.grade = "X95"; // a grade of another material
    in.string = {graded, other};
    TadState s = loaded(in);
    struct Node {
        double lfb, fmw, yld, ymd;
    };
    const Node nodes[] = {{200, 11, 105000, 29e6}, {500, 12, 105000, 29e6}, {900, 13, 0, 30e6}, {99999, 10, 0, 30e6}};
    ASSERT_EQ(s.strings.size(), std::size(nodes));
    for (size_t i = 0; i < std::size(nodes); ++i) {
        EXPECT_DOUBLE_EQ(s.strings[i].lfb, nodes[i].lfb) << i;
        EXPECT_DOUBLE_EQ(s.strings[i].fmw, nodes[i].fmw) << i;
        EXPECT_DOUBLE_EQ(s.strings[i].yld, nodes[i].yld) << i;
        EXPECT_DOUBLE_EQ(s.strings[i].ymd, nodes[i].ymd) << i;
    }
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

// Rollers scale the friction of the hole kind their flags name: the drag
// factors pick-up and slack-off, the torque factors rotation; the scenario's
// switch turns them all off.
TEST(TadMechanics, RollersScaleFrictionInTheHoleKindTheirFlagsName) {
    const double L = 5000, mu = 0.25, inc = 60;
    const double drag = mu * 0.5 + 0.02, torque = mu * 0.4 + 0.03;
    struct Row {
        const char* what;
        bool on;
        double casing;
        bool dec, deo, tec, teo;
        double muDrag, muTorque;
    };
    const Row rows[] = {
        {"open hole, open-hole drag", true, 0, false, true, false, false, drag, mu},
        {"open hole, open-hole torque", true, 0, false, false, false, true, mu, torque},
        {"open hole, cased-hole flags", true, 0, true, false, true, false, mu, mu},
        {"cased hole, cased-hole flags", true, L, true, false, true, false, drag, torque},
        {"cased hole, open-hole flags", true, L, false, true, false, true, mu, mu},
        {"switched off", false, 0, true, true, true, true, mu, mu},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TadInputs in = baseInputs(L, 10.0, mu);
        in.path = straightPath(L, inc, 0);
        in.scen.set("rollers", r.on);
        in.scen.set("casing", r.casing);
        in.scen.set("rpm", 100.0);
        StringRow p = pipe(99999, 5.0, 4.276, 6.625, 20.0);
        p.rollflag = true;
        p.drffmult = 0.5;
        p.drffadd = 0.02;
        p.tqffmult = 0.4;
        p.tqffadd = 0.03;
        p.drcased = r.dec;
        p.dropen = r.deo;
        p.tqcased = r.tec;
        p.tqopen = r.teo;
        in.string = {p};
        TadState s = loaded(in);
        ASSERT_TRUE(tad_calc(s, -1, L).ok());
        const double wL = buoyed(20.0, 10.0) * L, c = std::cos(inc * kDeg), sn = std::sin(inc * kDeg);
        EXPECT_NEAR(s.prof.back().puw[0], wL * (c + r.muDrag * sn), 1e-6 * wL);
        EXPECT_NEAR(s.prof.back().sow[0], wL * (c - r.muDrag * sn), 1e-6 * wL);
        // Rotating without ROP turns all friction into torque.
        tad_rpmropseries(s, true, false, false);
        ASSERT_TRUE(tad_calc(s, -1, L).ok());
        EXPECT_NEAR(s.prof.back().obt[0], r.muTorque * wL * sn * 6.625 / 24, 1e-6 * wL);
    }
}

// Wind-up: each segment twists by the torque above it over the body and tool
// joint in series. In a straight slant hole the torque grows by the same
// amount per segment, so after n segments of length L the wind-up is
// t L n (n + 1) / 2 x (tof / GJt + (1 - tof) / GJp) x 144 / 2 pi turns.
TEST(TadMechanics, WindUpTwistsBodyAndToolJointsInSeries) {
    const double H = 5000, L = 100, mu = 0.3, inc = 60, n = H / L;
    TadInputs in = baseInputs(H, 10.0, mu);
    in.path = straightPath(H, inc, 0);
    in.scen.set("tcalcint", L);
    in.scen.set("rpm", 120.0);
    StringRow p = pipe(99999, 5.0, 4.276, 6.625, 20.0);
    p.tjodpc = 10;
    in.string = {p};
    TadState s = loaded(in);
    tad_rpmropseries(s, true, false, false);
    ASSERT_TRUE(tad_calc(s, -1, H).ok());
    const double perSegment = mu * buoyed(20.0, 10.0) * L * std::sin(inc * kDeg) * 6.625 / 2 / 12;
    const double gjBody = 3.14159 / 32 * (std::pow(5.0, 4) - std::pow(4.276, 4)) * 12e6;
    const double gjJoint = 3.14159 / 32 * (std::pow(6.625, 4) - std::pow(4.276, 4)) * 12e6;
    const double turns = perSegment * L * n * (n + 1) / 2 * (0.1 / gjJoint + 0.9 / gjBody) * 144 / (2 * 3.14159);
    EXPECT_NEAR(s.prof.back().obt[0], perSegment * n, 1e-9 * perSegment * n);
    EXPECT_NEAR(s.prof.back().wrp[0], turns, 1e-4 * turns);
}

// Stretch: the mid-segment tension over the axial stiffness of the body share
// of the length. A vertical string hanging from the surface stretches by
// w H^2 / 2 x (1 - tof) / (E A) in every operation.
TEST(TadMechanics, StretchIsTheMeanTensionOverTheAxialStiffnessInEveryOperation) {
    const double H = 3000;
    TadInputs in = baseInputs(H, 10.0);
    in.path = straightPath(H, 0, 0);
    in.scen.set("tcalcint", 100.0);
    StringRow p = pipe(99999, 5.0, 4.276, 6.625, 20.0);
    p.tjodpc = 10;
    in.string = {p};
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, H).ok());
    const double area = 0.7854 * (25 - 4.276 * 4.276);
    const double stretch = buoyed(20.0, 10.0) * H * H / 2 * 0.9 / (30e6 * area);
    const TadProfNode& top = s.prof.back();
    for (const Cases* c : {&top.pus, &top.sos, &top.rbs, &top.rus, &top.rds})
        EXPECT_NEAR((*c)[0], stretch, 1e-9 * stretch);
}

// Reaming torques come from the side forces of their own axial forces: a
// weightless string pulled (reaming up) or pushed (reaming down) through a
// 90 degree curve presses on the wall with |T| dtheta per segment.
// Independent step-by-step sums of mu |T| dtheta r.
TEST(TadMechanics, ReamingTorquesTakeTheSideForcesOfTheirOwnLoads) {
    TadInputs in = baseInputs(4000, 10.0, 0.25);
    in.string = {pipe(99999, 5.0, 0.0, 6.625, 0.0)};
    in.path = {station(0, 0, 0), station(1000, 0, 0), station(4000, 90, 0)};
    in.scen.set("tcalcint", 100.0);
    in.scen.set("opull", 20000.0);
    in.scen.set("wob", 8000.0);
    in.scen.set("rpm", 100.0);
    TadState s = loaded(in);
    tad_rpmropseries(s, true, false, false);
    ASSERT_TRUE(tad_calc(s, -1, 4000).ok());
    const TadProfNode& top = s.prof.back();
    EXPECT_NEAR(top.tup[0], 2166.380979, 1e-5);
    EXPECT_NEAR(top.tdo[0], 867.869196, 1e-5);
    EXPECT_DOUBLE_EQ(top.obt[0], 0.0); // nothing pulls or pushes the rotating string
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

// Buckling limits in a curved hole (independent evaluation of the curved-hole
// formulas from the segment's inclinations): a build keeps the sign +1 in
// front of the root, a drop with X > 1 takes -1 and a much smaller limit.
TEST(TadBuckling, CurvedHoleLimitsTakeTheirSignFromBuildOrDrop) {
    TadInputs in = baseInputs(6000);
    in.hole = {{0.0, 12.25, false}};
    in.string = {pipe(99999, 5.0, 4.276, 6.625, 60.0)};
    // 3 deg/100 ft: build from 1000 to 4000 ft, drop from 4000 to 6000 ft.
    in.path = {station(0, 0, 0), station(1000, 0, 0), station(4000, 90, 0), station(6000, 30, 0)};
    in.scen.set("tcalcint", 100.0);
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, 6000).ok());
    struct Row {
        double depth, sbl, hbl;
    };
    for (const Row& r : {Row{2500, -63928.143384, -109062.133437}, Row{5000, -25553.408231, -30275.842780}}) {
        SCOPED_TRACE(r.depth);
        auto n = std::find_if(s.prof.begin(), s.prof.end(), [&](const TadProfNode& p) { return p.depth == r.depth; });
        ASSERT_NE(n, s.prof.end());
        EXPECT_NEAR(n->sbl, r.sbl, 1e-3);
        EXPECT_NEAR(n->hbl, r.hbl, 1e-3);
    }
}

// Helical buckling adds a wall force mu T^2 r / (4 EI) per inch: a slack-off
// pushed into a horizontal hole below the helical limit loses load faster and
// faster; reaming down takes the rotating factor 0.001. Forces from an
// independent step-by-step evaluation.
TEST(TadBuckling, HelicalBucklingAddsFrictionThatGrowsWithTheSquareOfTheLoad) {
    TadInputs in = baseInputs(1000, 10.0, 0.3);
    in.path = straightPath(1000, 90, 0);
    in.scen.set("tcalcint", 100.0);
    in.scen.set("wob", 80000.0);
    TadState s = loaded(in);
    ASSERT_TRUE(tad_calc(s, -1, 1000).ok());
    ASSERT_EQ(s.prof.size(), 11u);
    EXPECT_NEAR(s.prof[1].hbl, -52569.737574, 1e-5);
    struct Row {
        size_t node;
        double slackoff, reamingDown;
    };
    for (const Row& r : {Row{1, -82893.151406, -80009.544092}, Row{5, -96395.027069, -80047.739196},
                         Row{10, -119462.261195, -80095.525275}}) {
        EXPECT_NEAR(s.prof[r.node].sow[0], r.slackoff, 1e-5) << r.node;
        EXPECT_NEAR(s.prof[r.node].rdo[0], r.reamingDown, 1e-5) << r.node;
    }
}

namespace {

// Hydraulic effects without a hydraulics run: only the bit jet acts.
class JetOnly : public TadHydraulics {
public:
    Status load(const TadInputs&) override { return Status::success(); }
    Status calc(double, double, double) override { return Status::success(); }
    double ecdAt(double) const override { return 0.0; }
    double ecdpAt(double) const override { return 0.0; }
    double vdragAt(double) const override { return 0.0; }
};

} // namespace

// Stretch is marked unknown (-999) from the first node where the slack-off or
// the rotating force falls below the sinusoidal limit, up to the surface; the
// other operations keep their stretch whatever their load.
TEST(TadBuckling, BucklingMarksTheStretchOfSlackOffAndRotationOnly) {
    const TadHydraulicsFactory saved = tadHydraulicsFactory();
    tadHydraulicsFactory() = [] { return std::make_unique<JetOnly>(); };
    struct Row {
        const char* what;
        double wob, opull, flow;
        bool slackoff, rotating; // marked
    };
    // Sinusoidal limit -26,285 lbf at 30 deg; a jet of 37,422 lbf pushes every operation below it.
    const Row rows[] = {
        {"slack-off below the limit", 30000, 0, 0, true, false},
        {"slack-off above the limit", 20000, 0, 0, false, false},
        {"jet below the limit, overpull holds pick-up above it", 0, 15000, 1500, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TadInputs in = baseInputs(3000);
        in.path = straightPath(3000, 30, 0);
        in.scen.set("tcalcint", 100.0);
        in.scen.set("wob", r.wob);
        in.scen.set("opull", r.opull);
        in.scen.set("hlflow", r.flow);
        in.scen.set("hlfjet", true);
        StringRow bit = pipe(30, 5.0, 4.276, 6.625, 20.0, "BIT");
        bit.efa = 0.1;
        in.string.insert(in.string.begin(), bit);
        TadState s = loaded(in);
        ASSERT_TRUE(tad_calc(s, -1, 3000).ok());
        EXPECT_NEAR(s.prof[1].sbl, -26284.869, 1e-3);
        const TadProfNode& top = s.prof.back();
        EXPECT_EQ(top.sos[0] == -999.0, r.slackoff);
        EXPECT_EQ(top.rbs[0] == -999.0, r.rotating);
        for (const Cases* c : {&top.pus, &top.rus, &top.rds})
            EXPECT_GT((*c)[0], -999.0);
    }
    tadHydraulicsFactory() = saved;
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

// Beam-column deflection of a span under tension (cosh form), compression (cos
// form), a dogleg and an out-of-plane load, against an independent evaluation.
TEST(TadStandoff, SpanDeflectionUnderAxialLoadAndDogleg) {
    const double ei = 30e6 * 0.04908734375 * (std::pow(5.0, 4) - std::pow(4.276, 4));
    struct Row {
        double force, curved, straight; // standoff with gx 0.6, gy 0.3, dogleg 2 deg; with gx 1
    };
    for (const Row& r : {Row{50000, 0.376919143367, 0.688809419184}, Row{-5000, 0.646115848367, 0.635501140758},
                         Row{-20000, 0.453409708033, 0.611759609196}}) {
        EXPECT_NEAR(tad_spanstandoff(ei, 0.6, 0.3, 1.75, 0.8125, 2.0, 20, r.force, 360), r.curved, 1e-9) << r.force;
        EXPECT_NEAR(tad_spanstandoff(ei, 1, 0, 1.75, 0.8125, 0, 20, r.force, 360), r.straight, 1e-9) << r.force;
    }
}

// A centraliser holds the body off the wall at its own standoff over its own
// spacing; the larger of the joint and centraliser standoffs counts. Straight
// 30 deg hole, 30 ft joints, node 1000 ft above the bit; standoffs in, then
// percent of the 1.75 in clearance, for slack-off, pick-up and rotating.
TEST(TadStandoff, CentralisersAndToolJointsEachHoldTheBodyOffTheWall) {
    struct Row {
        const char* what;
        bool centralised;
        int perJoint; // joints between centralisers
        double standoff[3];
    };
    const Row rows[] = {
        {"tool joints only", false, 1, {0.746798982, 0.748294941, 0.747551946}},
        {"a 7.5 in centraliser on every joint", true, 1, {1.184298982, 1.185794941, 1.185051946}},
        {"a 7.5 in centraliser every other joint sags more than the joints",
         true,
         2,
         {0.746798982, 0.748294941, 0.747551946}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TadInputs in = baseInputs(2000, 10.0, 0.2);
        in.path = straightPath(2000, 30, 0);
        in.scen.set("tcalcint", 100.0);
        in.scen.set("jointlen", 30.0);
        StringRow p = pipe(99999, 5.0, 4.276, 6.625, 20.0);
        p.centflag = r.centralised;
        p.cmode = "J";
        p.cqty = r.perJoint;
        p.cdiam = 7.5;
        in.string = {p};
        TadState s = loaded(in);
        ASSERT_TRUE(tad_calc(s, -1, 2000).ok());
        const TadProfNode& n = s.prof[10];
        ASSERT_DOUBLE_EQ(n.depth, 1000.0);
        const Cases* standoffs[3] = {&n.soo, &n.puo, &n.roo};
        const Cases* percents[3] = {&n.sop, &n.pup, &n.rop};
        for (int op = 0; op < 3; ++op) {
            EXPECT_NEAR((*standoffs[op])[0], r.standoff[op], 1e-8) << op;
            EXPECT_NEAR((*percents[op])[0], r.standoff[op] / 1.75 * 100, 1e-6) << op;
        }
    }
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

// Apparent overpull and WOB are the surface differences between the passes
// with and without the bit loads, missing once the surface force passes
// +-900,000 lbf. A frictionless vertical string of 16,947 lbf buoyed weight
// shows either the bit load itself or nothing.
TEST(TadSurface, ApparentLoadsAreMissingPastTheirForceLimits) {
    TadInputs in = baseInputs(1000, 10.0, 0.0);
    in.path = straightPath(1000, 0, 0);
    in.scen.set("tcalcint", 100.0);
    TadState s = loaded(in);
    struct Row {
        double opull, wob, aop, awb;
    };
    const Row rows[] = {
        {870000, 0, 870000, 0}, // pick-up 886,947 at the surface
        {890000, 0, -999, 0},   // 906,947
        {0, 910000, 0, 910000}, // slack-off -893,053
        {0, 925000, 0, -999},   // -908,053
    };
    tad_initsurf(s, int(std::size(rows)));
    for (size_t r = 0; r < std::size(rows); ++r) {
        tad_setopull(s, rows[r].opull);
        tad_setwob(s, rows[r].wob);
        ASSERT_TRUE(tad_calc(s, int(r), 1000).ok());
        EXPECT_NEAR(s.surf[r].aop[0], rows[r].aop, 1e-6) << r;
        EXPECT_NEAR(s.surf[r].awb[0], rows[r].awb, 1e-6) << r;
    }
}

// The apparent-WOB table drops a case only when its slack-off sits at the
// force floor (-999,999), at zero WOB for every later row too. Case 1 slides
// without friction; cases 2 to 5 (friction 0.6 to 2.4) lock up in 20,000 ft of
// horizontal hole even without WOB.
TEST(TadSurface, ApparentWobTableDropsCasesThatLockUp) {
    data::Dataset table;
    table.addField("depth", data::FieldType::Float);
    table.addField("actwob", data::FieldType::Float);
    for (int i = 1; i <= 5; ++i)
        table.addField(QStringLiteral("appwob%1").arg(i), data::FieldType::Float);
    table.createDataSet();
    auto appwob = [&](int row, int c) {
        return table.cellFloat(row, table.fieldIndex(QStringLiteral("appwob%1").arg(c)));
    };

    TadInputs in = baseInputs(20000);
    in.path = straightPath(20000, 90, 0);
    in.scen.set("tcalcint", 100.0);
    in.ffprof = {{0.0, true, 0.2, 0.2, 0.2}};
    in.scen.set("ffmin", 0.0);
    in.scen.set("ffinc", 0.6);
    TadState s = loaded(in);
    ASSERT_TRUE(tad_wobstart(s, table, false, 20000).ok());
    ASSERT_TRUE(tad_wobrow(s, table, 20000).ok());
    ASSERT_EQ(table.physicalCount(), 2);
    EXPECT_DOUBLE_EQ(appwob(0, 1), 0.0);
    EXPECT_NEAR(appwob(1, 1), 20000.0, 1e-6);
    for (int c = 2; c <= 5; ++c)
        for (int row : {0, 1})
            EXPECT_DOUBLE_EQ(appwob(row, c), -999.0) << c << " " << row;

    // A slack-off far below -900,000 lbf but off the floor still counts here.
    TadInputs still = baseInputs(1000, 10.0, 0.0);
    still.path = straightPath(1000, 0, 0);
    still.scen.set("tcalcint", 100.0);
    TadState v = loaded(still);
    ASSERT_TRUE(tad_wobstart(v, table, false, 1000).ok());
    ASSERT_TRUE(tad_wobrow(v, table, 995000).ok()); // slack-off -978,053
    EXPECT_NEAR(appwob(1, 1), 995000.0, 1e-6);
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
