// Swab and surge: loading, case series, sections and columns, flow losses,
// the calculation at a bit depth and the result tables.

#include "calc/sascalcs.h"
#include "core/calc/sasfixture.h"
#include "core/data/sysdirfixture.h"
#include "core/shell/languagefixture.h"
#include "data/dataset.h"
#include "data/store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zelkor;
using namespace zelkor::calc;
using zelkor::test::sasWell;
using zelkor::test::setValues;

namespace {

SasState loaded(const CalcInputs& in, bool surge) {
    SasState s;
    const Status st = sas_load(s, in, surge);
    EXPECT_TRUE(st.ok()) << st.message().toStdString();
    return s;
}

// One kind calculated at a bit depth, with a surface row 0 and the profile.
SasState calcKind(const CalcInputs& in, SasKind kind, double bit) {
    SasState s = loaded(in, sasKindIsSurge(kind));
    sas_initsurf(s, 1);
    sas_reset(s);
    sas_apply(s, kind);
    const Status st = sas_calc(s, 0, sasKindIsSurge(kind), true, bit);
    EXPECT_TRUE(st.ok()) << st.message().toStdString();
    return s;
}

// The result tables' fields, as their definitions have them.
void defineResults(data::Dataset& prof, data::Dataset& surf) {
    prof.addField("depth", data::FieldType::Float);
    prof.addField("tvd", data::FieldType::Float);
    surf.addField("depth", data::FieldType::Float);
    surf.addField("tvd", data::FieldType::Float);
    for (int k = 1; k <= 5; ++k) {
        for (const char* n : {"pann", "pdyn", "phyd", "pdapc", "ecd", "esd", "aflow", "aflowj", "pflow", "pflowj",
                              "avel", "avelj", "are", "arej"})
            prof.addField(QString(n) + QString::number(k), data::FieldType::Float);
        for (const char* n :
             {"pann", "pdyn", "phyd", "pdapc", "ppip", "pbit", "ecd", "esd", "evp", "esh", "etd", "afpc"})
            surf.addField(QString(n) + QString::number(k), data::FieldType::Float);
    }
    prof.createDataSet();
    surf.createDataSet();
}

} // namespace

TEST(SasLoad, ChecksTheInputsInOrder) {
    struct Case {
        const char* what;
        std::function<void(CalcInputs&)> change;
        const char* message; // "" : the load passes
    };
    const Case cases[] = {
        {"no hole", [](CalcInputs& in) { in.hole.clear(); }, "No hole data defined"},
        {"no string", [](CalcInputs& in) { in.string.clear(); }, "No string data defined"},
        {"no path", [](CalcInputs& in) { in.path.clear(); }, "No path data defined"},
        {"no mud", [](CalcInputs& in) { in.scen.set("mudwt", 0); }, "No mud weight defined"},
        {"negative mud", [](CalcInputs& in) { in.scen.set("mudwt", -1); },
         "Table scenario, field MUDWT: -1 must not be negative"},
        {"no 300", [](CalcInputs& in) { in.scen.set("rpm300", 0); }, "600 or 300 rpm values not defined"},
        {"no 3 rpm", [](CalcInputs& in) { in.scen.set("rpm3", 0); }, "6 or 3 rpm values not defined"},
        {"yield given",
         [](CalcInputs& in) {
             in.scen.set("rpm3", 0);
             in.scen.set("yldstr", 4);
         },
         ""},
        {"lower-case model is not H",
         [](CalcInputs& in) {
             in.scen.set("rpm3", 0);
             in.scen.set("smodel", "h");
         },
         ""},
        {"yield above the 300 rpm reading", [](CalcInputs& in) { in.scen.set("yldstr", 50); },
         "The yield stress must be below the 300 rpm reading: yield stress 50, 300 rpm 40"},
        {"600 not above 300",
         [](CalcInputs& in) {
             in.scen.set("rpm600", 40);
             in.scen.set("smodel", "B");
         },
         "The 600 rpm reading must be above the 300 rpm reading: 600 rpm 40, 300 rpm 40"},
        {"Bingham yield point below 0",
         [](CalcInputs& in) {
             in.scen.set("rpm600", 60);
             in.scen.set("rpm300", 25);
             in.scen.set("smodel", "B");
         },
         "The Bingham yield point (2 x 300 rpm - 600 rpm) must not be negative: 600 rpm 60, 300 rpm 25"},
        {"Bingham yield point 0 fits a Newtonian fluid",
         [](CalcInputs& in) {
             in.scen.set("rpm600", 80);
             in.scen.set("rpm300", 40);
             in.scen.set("smodel", "B");
         },
         ""},
        {"surge column without a Bingham fit",
         [](CalcInputs& in) {
             in.scen.set("smodel", "B");
             in.scen.set("srgcol", true);
             in.srgcol = {{0, 10, {60, 40, 32, 24, 8, 7}}, {6000, 10.5, {80, 33, 30, 20, 8, 7}}};
         },
         "Table srgcol, row 2: The Bingham yield point (2 x 300 rpm - 600 rpm) must not be negative: 600 rpm 80, "
         "300 rpm 33"},
        // A mud programme row takes its readings above 0 and keeps the others
        // in force: 70 over the scenario's 300 rpm 40 fits, 90 over it does not.
        {"mud programme row without a Bingham fit",
         [](CalcInputs& in) {
             in.scen.set("smodel", "B");
             in.prog.mudprog = true;
             in.prog.mud = {
                 {0, {.mwt = 10.5, .r600 = 60, .r300 = 40}}, {9000, {.mwt = 11.2, .r600 = 70}}, {9500, {.r600 = 90}}};
         },
         "Table mudprog, row 3: The Bingham yield point (2 x 300 rpm - 600 rpm) must not be negative: 600 rpm 90, "
         "300 rpm 40"},
        {"mud programme switched off",
         [](CalcInputs& in) {
             in.scen.set("smodel", "B");
             in.prog.mud = {{0, {.mwt = 10.5, .r600 = 80, .r300 = 33}}};
         },
         ""},
        // The flow goes down the bore of every part above the bit.
        {"no bore above the bit", [](CalcInputs& in) { in.string[2].pid = in.string[2].tjid = 0; },
         "Table string, row 3, field PID: 0 must be above 0"},
        {"no velocity", [](CalcInputs& in) { in.scen.set("speed", 0); }, "No base string velocity defined"},
        {"bit joints", [](CalcInputs& in) { in.string[0].tjodpc = 5; },
         "Bit should have both Tool joint percentages set to 0"},
        {"bit without JSA", [](CalcInputs& in) { in.string[0].jsa = 0; },
         "Bit requires JSA to be entered in String definition"},
        {"JSA without blades", [](CalcInputs& in) { in.string[2].jsa = 2; }, "JSA defined for non bladed section 3 DP"},
        {"blades without JSA",
         [](CalcInputs& in) {
             in.string[1].bladeflag = true;
             in.string[1].bldlen = 2;
         },
         "JSA not defined for bladed section 2 DC"},
        {"depth effects without table", [](CalcInputs& in) { in.scen.set("depeff", true); },
         "No Mud Depth Effects data"},
    };
    for (const Case& c : cases) {
        CalcInputs in = sasWell();
        c.change(in);
        SasState s;
        const Status st = sas_load(s, in, true);
        EXPECT_EQ(st.message().toStdString(), c.message) << c.what;
        EXPECT_EQ(st.ok(), QString(c.message).isEmpty()) << c.what;
        if (!st.ok()) { // nothing is calculated after a failed load
            EXPECT_FALSE(sas_calc(s, -1, true, true, 5000).ok()) << c.what;
        }
    }
}

// The load and geometry messages reach the user in the alternate language,
// the geometry message piece by piece around the section's number and name.
TEST(SasLoad, MessagesAreTranslated) {
    test::LanguageStore store;
    store.language("Test", true);
    store.text("trsource", "No base string velocity defined", "Pas de vitesse de train");
    store.text("trsource", "Effective diameter is negative. ", "Diametre effectif negatif. ");
    store.text("trsource", "Please check values of diameters and JSA for string section ", "Verifiez la section ");
    store.startUp();
    CalcInputs in = sasWell();
    in.scen.set("speed", 0);
    SasState s;
    EXPECT_EQ(sas_load(s, in, true).message(), "Pas de vitesse de train");
    s = loaded(sasWell(), true);
    s.string[1].dsc = "STAB";
    sas_setfluid(s, 0, 0, 0);
    sas_annlosssect(s, false, 100, 1, 8.5, 6.5, 2.8125, 40, 10, 0, 1);
    EXPECT_EQ(s.geomMessage, "Diametre effectif negatif. Verifiez la section  2 STAB");
}

TEST(SasLoad, BuildsHoleNodesPathAndStringNodes) {
    CalcInputs in = sasWell();
    in.hole = {test::hydHole(1000, 12.25), test::hydHole(5000, 8.5)};
    in.scen.set("casing", 1000);
    in.scen.set("depth", 5200);
    in.path = {test::hydStation(100, 0, 0, 100, 0, 0), test::hydStation(5000, 30, 90, 4800, 0, 1000)};
    in.string[1].centflag = true;
    in.string[1].cmode = "J";
    in.string[1].cqty = 2;
    in.string[1].clen = 3;
    in.string[1].itlen = 30;
    SasState s = loaded(in, true);

    // Nodes at 5000 (8.5 in), 1000 and 0 (12.25 in).
    ASSERT_EQ(s.hole.size(), 3u);
    const double depths[] = {5000, 1000, 0}, diams[] = {8.5, 12.25, 12.25};
    for (int h = 0; h < 3; ++h) {
        EXPECT_EQ(s.hole[h].depth, depths[h]);
        EXPECT_EQ(s.hole[h].hs[2], diams[h]);
        EXPECT_NEAR(s.hole[h].holearea[0], diams[h] * diams[h] * M_PI / 576.0, 1e-6);
    }
    // Hole rows from the surface (0 and 5000 ft, shoe at 5000): the surface node once.
    const SasState fromSurface = loaded(sasWell(), true);
    ASSERT_EQ(fromSurface.hole.size(), 2u);
    EXPECT_EQ(fromSurface.hole[0].depth, 5000.0);
    EXPECT_EQ(fromSurface.hole[1].depth, 0.0);
    EXPECT_EQ(fromSurface.hole[1].hs[0], 8.835);

    // The profile step keeps the points within 2000 with the node lists' real
    // capacities (100, growing by 100): 35000 ft with 150 string rows needs 30 ft.
    CalcInputs deep = sasWell();
    setValues(deep.scen, {{"depth", 35000}, {"hcalcint", 10}});
    EXPECT_EQ(loaded(deep, true).step, 20.0);
    while (deep.string.size() < 150)
        deep.string.push_back(test::hydComponent("DP", 100, 5.0, 4.276));
    EXPECT_EQ(loaded(deep, true).step, 30.0);

    // A zero surface station first, a straight station at TD last.
    ASSERT_EQ(s.path.size(), 4u);
    EXPECT_EQ(s.path[0].md, 0.0);
    EXPECT_EQ(s.path[0].tvd, 0.0);
    EXPECT_EQ(s.path[3].md, 5200.0);
    EXPECT_NEAR(s.path[3].tvd, 4800 + 200 * std::cos(M_PI / 6), 1e-9);
    EXPECT_NEAR(s.path[3].east, 1000 + 200 * std::sin(M_PI / 6), 1e-9);

    // Centraliser fraction clen / (cqty x item length); closed-end and bore areas in ft2.
    EXPECT_NEAR(s.string[1].clf, 0.05, 1e-12);
    EXPECT_NEAR(s.string[1].strarea, 0.7853975 * 6.5 * 6.5 / 144, 1e-12);
    EXPECT_NEAR(s.string[1].fillarea, 0.7853975 * 2.8125 * 2.8125 / 144, 1e-12);
    EXPECT_EQ(s.string[2].lfb, 20601.0);
    // The bit: blades over its whole length at its own diameter, less the junk slots.
    EXPECT_NEAR(s.string[0].strarea, (0.7853975 * 8.5 * 8.5 - 10) / 144, 1e-12);
}

TEST(SasSeries, SpreadsTheCaseSeriesOverTheNodes) {
    CalcInputs in = sasWell();
    in.scen.set("mw3", -10);
    SasState s = loaded(in, true);
    for (const SasHoleNode& h : s.hole)
        EXPECT_EQ(h.speed, (SasCases{100, 100, 100, 100, 100})); // every case is the base case
    sas_applyspeed(s);
    for (const SasStringNode& n : s.string)
        EXPECT_EQ(n.speed, (SasCases{50, 75, 100, 125, 150}));
    sas_applymud(s);
    EXPECT_NEAR(s.hole[0].mw[2], 0.9, 1e-12);
    sas_applyhole(s);
    for (const SasHoleNode& h : s.hole) // cased intervals too; the area stays the loaded one
        EXPECT_EQ(h.hs, (SasCases{8.5, 8.75, 9.0, 9.25, 9.5}));
    EXPECT_NEAR(s.hole.back().holearea[4], 8.835 * 8.835 * 0.0054541493, 1e-12);
    sas_reset(s);
    EXPECT_EQ(s.hole[0].mw[2], 1.0);
    EXPECT_EQ(s.hole[0].speed[4], 100.0);
    EXPECT_EQ(s.hole[0].hs[4], 9.5); // hole diameters are not reset
}

TEST(SasSections, DisplacementAndColumns) {
    CalcInputs in = sasWell();
    SasState s = loaded(in, true);
    sas_setstringdepths(s, 8000);
    // A closed string displaces its closed-end area times the distance moved; the bit row does not count.
    s.open = false;
    const double dcArea = s.string[1].strarea;
    EXPECT_NEAR(sas_displacement(s, 301) - sas_displacement(s, 101), 200 * dcArea, 1e-9);
    EXPECT_NEAR(sas_displacement(s, 1), 0.0, 1e-12);
    s.open = true;
    EXPECT_NEAR(sas_displacement(s, 301) - sas_displacement(s, 101), 200 * (dcArea - s.string[1].fillarea), 1e-9);

    // Columns at 9000, 6000 and 0 ft.
    in.scen.set("swbcol", true);
    in.scen.set("srgcol", true);
    in.swbcol = in.srgcol = {FluidRow{0, 10, {60, 40, 32, 24, 8, 7}}, FluidRow{6000, 12, {70, 45, 35, 26, 9, 8}},
                             FluidRow{9000, 14, {80, 50, 40, 30, 10, 9}}};
    SasState swab = loaded(in, false);
    ASSERT_EQ(swab.columns.size(), 3u); // the shallowest row is at 0: no extra surface row
    sas_buildsections(swab, 8000);
    for (int k = 0; k < kSasCases; ++k) {
        EXPECT_EQ(swab.columns[0].adepth[k], 9000.0);
        EXPECT_EQ(swab.columns[1].adepth[k], 0.0);
    }

    SasState surge = loaded(in, true);
    sas_buildsections(surge, 8000);
    const double moved = surge.columns[1].adepth[0];
    // The string volume below the 6000 ft top pushed it up through 1000 ft of open
    // hole and on into the casing, each by its annular capacity around the drill pipe.
    const double v = sas_displacement(surge, 2000);
    const double dp = surge.string[2].strarea;
    const double open = surge.hole[0].holearea[0] - dp, cased = surge.hole[1].holearea[0] - dp;
    ASSERT_GT(v, 1000 * open);
    EXPECT_NEAR(6000 - moved, 1000 + (v - 1000 * open) / cased, 1e-6);
    sas_buildsections(surge, 8000);
    EXPECT_EQ(surge.columns[1].adepth[0], moved); // the same bit depth gives the same tops
    // Every section's fluid is the column whose (moved) top is above it.
    for (const SasSection& sect : surge.sections)
        EXPECT_EQ(sect.ff[0], sect.depth >= moved - 0.01 ? 1 : 2) << sect.depth;

    // A top pushed past the surface ends at 0 or above it.
    sas_setstringdepths(surge, 8000);
    EXPECT_GE(sas_lengthforvolume(surge, 0, 1e9, 6000), 6000.0 - 1e-9);
}

TEST(SasSections, CutsAtEveryBoundaryAndMergesNearOnes) {
    CalcInputs in = sasWell();
    in.hole = {test::hydHole(0, 8.835), test::hydHole(5000.005, 8.5)};
    SasState s = loaded(in, true);
    sas_buildsections(s, 8000);
    std::vector<double> tops;
    for (const SasSection& sect : s.sections)
        tops.push_back(sect.depth);
    // Bit top, collar top, casing shoe (5000 and 5000.005 merge), surface; no column boundary.
    EXPECT_EQ(tops, (std::vector<double>{7999, 7399, 5000.005, 0}));
    for (const SasSection& sect : s.sections)
        EXPECT_EQ(sect.ff, (std::array<int, 5>{0, 0, 0, 0, 0}));
}

TEST(SasLosses, AnnulusAndBoreFlows) {
    SasState s = loaded(sasWell(), true);
    sas_setfluid(s, 0, 0, 0);
    // Closed string: the annulus takes the closed-end area, the bore nothing.
    const SasLoss ann = sas_annlosssect(s, false, 100, 1, 8.5, 5, 4.276, 0, 10, 0, 2);
    EXPECT_NEAR(ann.velocity, 25.0 / (72.25 - 25.0) * 100, 1e-9);
    EXPECT_GT(ann.gradient, 0.0);
    EXPECT_EQ(sas_pipeloss(s, false, 100, 1, 5, 4.276, 10, 0).flow, 0.0);
    // An open string whose split is 1 carries only the clinging flow in the bore.
    const SasLoss cling = sas_pipeloss(s, true, 100, 1, 5, 4.276, 10, 0.3);
    EXPECT_NEAR(cling.velocity, 30.0, 1e-9);

    // A stabiliser at hole diameter with 10 in2 of junk slots: the slots are the flow area.
    const SasLoss stab = sas_annlosssect(s, false, 100, 1, 8.5, 8.5, 2.8125, 10, 10, 0, 1);
    const double eff2 = 72.25 - 4 * 10 / 3.14159, aa = 72.25 - eff2;
    EXPECT_NEAR(3.14159 * aa / 4, 10.0, 1e-9);
    EXPECT_NEAR(stab.velocity, eff2 / aa * 100, 1e-9);
    EXPECT_FALSE(s.geomError);

    // Pumping 100 gpm while pulling out against 40 gpm displaced up the bore.
    s.surge = false;
    s.tripFlow = 100;
    const double id = 4.276;
    const double speed = 40 * 24.51 / (25 - id * id) / 1.0; // (OD2 - ID2) x V / 24.51 = 40 gpm with split 0
    const SasLoss back = sas_pipeloss(s, true, speed, 0, 5, id, 10, 0);
    EXPECT_NEAR(back.flow, -60.0, 1e-9);
    EXPECT_LT(back.velocity, 0.0);
    EXPECT_LT(back.gradient, 0.0);

    // Junk slots larger than the blades: the message names the section, the flag stops the run.
    s.string[1].dsc = "STAB";
    sas_annlosssect(s, false, 100, 1, 8.5, 6.5, 2.8125, 40, 10, 0, 1);
    EXPECT_TRUE(s.geomError);
    EXPECT_EQ(s.geomMessage.toStdString(),
              "Effective diameter is negative. Please check values of diameters and JSA for string section  2 STAB");
}

// Bingham plastic in swab and surge: the fluid reproduces its 300 and 600 rpm
// readings on the dial model, and without yield point the laminar annulus loss
// of a closed string is the slot law for a viscosity of PV.
TEST(SasLosses, BinghamPlasticInTheEngine) {
    CalcInputs in = sasWell();
    in.string = {test::hydComponent("BIT", 1, 8.5, 0), test::hydComponent("DP", 20000, 5.0, 4.276)};
    in.string[0].jsa = 10;
    in.hole = {test::hydHole(0, 8.5)};
    setValues(in.scen, {{"smodel", "B"}, {"mudwt", 8.33}, {"casing", 0}});
    for (const auto& r : {std::pair{80.0, 40.0}, std::pair{30.0, 20.0}}) {
        setValues(in.scen, {{"rpm600", r.first}, {"rpm300", r.second}});
        SasState s = calcKind(in, SasKind::SurgeSpeed, 9000);
        const SasSection& top = s.sections.back();
        for (int k = 0; k < kSasCases; ++k) {
            sas_setfluid(s, top.hh, top.ff[k], k);
            EXPECT_NEAR(s.fm.tau0 + s.fm.K * 511.0, r.second, 1e-9);
            EXPECT_NEAR(s.fm.tau0 + s.fm.K * 1022.0, r.first, 1e-9);
        }
        if (r.first != 2 * r.second)
            continue;
        const double pv = r.first - r.second;
        for (int k = 0; k < kSasCases; ++k) {
            const SasSectCase& c = top.c[k];
            EXPECT_NEAR(c.avel, 25.0 / (72.25 - 25.0) * s.speeds[k], 1e-9);
            const double slot = pv * c.avel / (60000.0 * 3.5 * 3.5);
            EXPECT_NEAR(c.fpa / slot, 1.0, 6e-3) << k;
        }
    }
}

TEST(SasCalc, PhysicsOfTheSixKinds) {
    const double bit = 9000;
    // Surge pressure rises with the trip velocity, swab pressure falls.
    SasState uv = calcKind(sasWell(), SasKind::SurgeSpeed, bit);
    SasState wv = calcKind(sasWell(), SasKind::SwabSpeed, bit);
    const double hydro = 0.052 * 10 * bit;
    for (int k = 0; k < kSasCases; ++k) {
        EXPECT_NEAR(uv.surf[0].c[k].phyd, hydro, 1e-6);
        EXPECT_NEAR(wv.surf[0].c[k].phyd, hydro, 1e-6);
        EXPECT_GT(uv.surf[0].c[k].ecd, uv.surf[0].c[k].esd);
        EXPECT_LT(wv.surf[0].c[k].ecd, wv.surf[0].c[k].esd);
        EXPECT_EQ(uv.surf[0].c[k].afpc, 100.0);
        EXPECT_EQ(uv.surf[0].c[k].pbit, 0.0);
        if (k > 0) {
            EXPECT_GT(uv.surf[0].c[k].pann, uv.surf[0].c[k - 1].pann);
            EXPECT_LT(wv.surf[0].c[k].pann, wv.surf[0].c[k - 1].pann);
        }
    }
    // Bit above TD with the view point at surface: the static column below the bit, the mud weight at surface.
    EXPECT_NEAR(uv.surf[0].c[2].etd, (uv.surf[0].c[2].pann + 0.052 * 10 * 1000) / (0.052 * 10000), 1e-9);
    EXPECT_EQ(uv.surf[0].c[2].evp, 10.0);

    // No movement and no pump: hydrostatic throughout.
    CalcInputs still = sasWell();
    still.scen.set("speedmin", 0);
    SasState st = calcKind(still, SasKind::SurgeSpeed, bit);
    EXPECT_NEAR(st.surf[0].c[0].pann, hydro, 1e-9);
    EXPECT_NEAR(st.surf[0].c[0].ecd, 10.0, 1e-9);
    EXPECT_EQ(st.surf[0].c[0].pdyn, 0.0);

    // A closed string surges more than an open one; the open split balances bore and annulus.
    CalcInputs open = sasWell();
    open.scen.set("opensu", true);
    SasState op = calcKind(open, SasKind::SurgeSpeed, bit);
    EXPECT_TRUE(op.notes.isEmpty()) << op.notes.join("; ").toStdString();
    for (int k = 0; k < kSasCases; ++k) {
        EXPECT_LT(op.surf[0].c[k].pann, uv.surf[0].c[k].pann);
        EXPECT_GT(op.surf[0].c[k].afpc, 0.0);
        EXPECT_LT(op.surf[0].c[k].afpc, 100.0);
        EXPECT_LT(std::fabs(op.surf[0].c[k].pdyn - op.surf[0].c[k].ppip), 1.0);
    }

    // Heavier mud and a narrower hole surge more.
    SasState um = calcKind(sasWell(), SasKind::SurgeMud, bit);
    EXPECT_GT(um.surf[0].c[4].pann, um.surf[0].c[0].pann);
    SasState uh = calcKind(sasWell(), SasKind::SurgeHole, bit);
    EXPECT_GT(uh.surf[0].c[0].pdyn, uh.surf[0].c[4].pdyn);
}

TEST(SasCalc, ManagedPressureAtTheBit) {
    CalcInputs in = sasWell();
    in.scen.set("dapcsu", true);
    in.scen.set("targecd", 11);
    SasState plain = calcKind(sasWell(), SasKind::SurgeSpeed, 9000);
    SasState s = calcKind(in, SasKind::SurgeSpeed, 9000);
    for (int k = 0; k < kSasCases; ++k) {
        const SasSurfCase& c = s.surf[0].c[k];
        EXPECT_NEAR(c.ecd, 11.0, 1e-9);
        EXPECT_NEAR(c.pdapc, 0.052 * (11 - plain.surf[0].c[k].ecd) * 9000, 1e-6);
        EXPECT_NEAR(c.esh, plain.surf[0].c[k].esh, 1e-12); // the pass's value, without the backpressure
    }
    // The open string repeats the pass until the target holds.
    in.scen.set("opensu", true);
    SasState op = calcKind(in, SasKind::SurgeSpeed, 9000);
    for (int k = 0; k < kSasCases; ++k)
        EXPECT_NEAR(op.surf[0].c[k].ecd, 11.0, 0.011);
    // Off: no backpressure.
    EXPECT_EQ(plain.surf[0].c[0].pdapc, 0.0);
}

TEST(SasCalc, SurfaceBitAndGeometryFaults) {
    // A bit at the surface reads the mud weight, never a division by zero.
    SasState s = calcKind(sasWell(), SasKind::SurgeSpeed, 0);
    EXPECT_EQ(s.surf[0].c[0].ecd, 10.0);
    EXPECT_EQ(s.surf[0].c[0].esh, s.surf[0].c[0].esh); // not NaN

    CalcInputs in = sasWell();
    StringRow stab = test::hydComponent("STAB", 5, 6.5, 2.8125);
    stab.seq = 2;
    stab.desc = "STAB";
    stab.bladeflag = true;
    stab.bldlen = 2;
    stab.blddiam = 6.5;
    stab.jsa = 40;
    in.string.insert(in.string.begin() + 1, stab);
    SasState g = loaded(in, true);
    sas_reset(g);
    const Status st = sas_calc(g, -1, true, false, 9000);
    EXPECT_FALSE(st.ok());
    EXPECT_TRUE(st.message().startsWith("Effective diameter is negative. ")) << st.message().toStdString();
}

TEST(SasResults, ProfilePointsAndWriters) {
    CalcInputs in = sasWell();
    in.scen.set("hcalcint", 100);
    SasState s = calcKind(in, SasKind::SurgeSpeed, 1050);
    std::vector<double> depths;
    for (const SasProfPoint& p : s.profile)
        depths.push_back(p.depth);
    std::vector<double> want = {0, 100, 200, 300, 400, 449, 500, 600, 700, 800, 900, 1000, 1049, 1050};
    EXPECT_EQ(depths, want);
    const SasProfPoint& bit = s.profile.back();
    EXPECT_NEAR(bit.c[2].pann, s.surf[0].c[2].pann, 1e-9);
    EXPECT_NEAR(bit.c[2].phyd, 0.052 * 10 * 1050, 1e-9);

    data::Dataset prof, surf;
    defineResults(prof, surf);
    sas_writeprof(s, prof);
    sas_writesurf(s, surf, 0);
    ASSERT_EQ(prof.recordCount(), int(want.size()));
    prof.first();
    EXPECT_EQ(prof.asFloat("depth"), 1050.0); // from the bit up
    EXPECT_NEAR(prof.asFloat("avel3"), bit.c[2].avel, 1e-9);
    prof.last();
    EXPECT_EQ(prof.asFloat("depth"), 0.0);
    EXPECT_EQ(prof.asFloat("ecd1"), 10.0);
    ASSERT_EQ(surf.recordCount(), 1);
    surf.first();
    EXPECT_EQ(surf.asFloat("afpc4"), 100.0);
    EXPECT_EQ(surf.asFloat("pbit5"), 0.0);
    EXPECT_NEAR(surf.asFloat("pann3"), s.surf[0].c[2].pann, 1e-9);

    // Section tops on profile steps (bit at 1001 ft: bit top 1000, collar top
    // 400) are one point each, not two at the same depth.
    s = calcKind(in, SasKind::SurgeSpeed, 1001);
    depths.clear();
    for (const SasProfPoint& p : s.profile)
        depths.push_back(p.depth);
    EXPECT_EQ(depths, (std::vector<double>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1001}));
    EXPECT_NEAR(s.profile.back().c[2].phyd, 0.052 * 10 * 1001, 1e-9);
}

// A fixture scenario in a start-up directory: the six kinds, closed and open,
// run over bit depths and their tables are saved as a planning run saves them.
class SasRun : public zelkor::test::SysdirFixture {};

TEST_F(SasRun, WritesTheSixKindsClosedAndOpen) {
    std::vector<double> depths;
    for (double d = 6000; d <= 10000; d += 500)
        depths.push_back(d);
    for (bool open : {false, true}) {
        CalcInputs fixture = sasWell();
        fixture.scen.set("opensu", open);
        fixture.scen.set("opensw", open);
        test::storeInputs(fixture);
        const CalcInputs in = readCalcInputs();
        for (SasKind kind : {SasKind::SurgeSpeed, SasKind::SurgeMud, SasKind::SurgeHole, SasKind::SwabSpeed,
                             SasKind::SwabMud, SasKind::SwabHole}) {
            const QString code = sasKindCode(kind);
            data::Dataset& prof = data::table(code + "prof");
            data::Dataset& surf = data::table(code + "surf");
            SasState s;
            const Status st = sas_runkind(s, in, kind, depths, prof, surf);
            ASSERT_TRUE(st.ok()) << st.message().toStdString();
            ASSERT_TRUE(data::savescen(prof, code + "prof").ok());
            ASSERT_TRUE(data::savescen(surf, code + "surf").ok());

            data::Dataset back;
            ASSERT_TRUE(back.loadFromFile(scen + code + "surf.zkv").ok());
            ASSERT_EQ(back.recordCount(), int(depths.size())) << code.toStdString();
            back.last();
            EXPECT_EQ(back.asFloat("depth"), 10000.0);
            const double ecd = back.asFloat("ecd3"), esd = back.asFloat("esd3");
            EXPECT_NEAR(esd, 10.0, 1e-6);
            if (sasKindIsSurge(kind))
                EXPECT_GT(ecd, esd) << code.toStdString();
            else
                EXPECT_LT(ecd, esd) << code.toStdString();
            const double afpc = back.asFloat("afpc3");
            if (open)
                EXPECT_LT(afpc, 100.0) << code.toStdString();
            else
                EXPECT_EQ(afpc, 100.0);
            ASSERT_TRUE(back.loadFromFile(scen + code + "prof.zkv").ok());
            ASSERT_EQ(back.recordCount(), int(s.profile.size()));
            back.first();
            EXPECT_EQ(back.asFloat("depth"), 10000.0);
        }
    }
}

// --- Formulas against values worked out by hand ---------------------------------------

// The shoe takes the friction above it with the direction's sign, as the
// profile does at the shoe's depth; a view point below the bit adds the static
// column from the bit down to it; the profile's annulus pressure carries the
// managed-pressure back pressure at every point.
TEST(SasFormulas, ShoeViewPointAndBackPressure) {
    for (SasKind kind : {SasKind::SurgeSpeed, SasKind::SwabSpeed}) {
        CalcInputs in = sasWell(); // shoe at 5000 ft
        setValues(in.scen, {{"viewpt", 9500}, {"hcalcint", 100}});
        const SasState s = calcKind(in, kind, 8000);
        const SasProfPoint* shoe = nullptr;
        for (const SasProfPoint& p : s.profile)
            if (p.depth == 5000)
                shoe = &p;
        ASSERT_TRUE(shoe);
        for (int k = 0; k < kSasCases; ++k) {
            const SasSurfCase& r = s.surf[0].c[k];
            EXPECT_NEAR(r.esh, shoe->c[k].pann / (0.052 * 5000), 1e-9) << int(kind) << k;
            EXPECT_TRUE(sasKindIsSurge(kind) ? r.esh > 10 : r.esh < 10);
            EXPECT_NEAR(r.evp, (r.pann + 0.052 * 10 * 1500) / (0.052 * 9500), 1e-9) << int(kind) << k;
        }
    }
    CalcInputs in = sasWell();
    setValues(in.scen, {{"dapcsw", true}, {"targloc", "B"}, {"targecd", 10.5}});
    const SasState s = calcKind(in, SasKind::SwabSpeed, 8000);
    for (int k = 0; k < kSasCases; ++k) {
        ASSERT_GT(s.dapc[k], 100.0);
        EXPECT_EQ(s.profile.front().c[k].pann, s.dapc[k]);
        for (const SasProfPoint& p : s.profile)
            EXPECT_NEAR(p.c[k].pann, p.c[k].phyd - p.c[k].pdyn + s.dapc[k], 1e-9) << p.depth;
        EXPECT_NEAR(s.profile.back().c[k].pann, s.surf[0].c[k].pann, 1e-9);
        EXPECT_NEAR(s.profile.back().c[k].ecd, 10.5, 1e-9);
    }
}

// Pulling out keeps a column whose top is at the bit or below it and takes out
// those above; the string's open bore takes fluid as the annulus does when a
// volume is spread up the hole; an open string displaces only its steel.
TEST(SasFormulas, ColumnsAndOpenStringAreas) {
    CalcInputs in = sasWell();
    in.scen.set("swbcol", true);
    in.swbcol = {FluidRow{0, 10, {60, 40, 32, 24, 8, 7}}, FluidRow{8000, 12, {70, 45, 35, 26, 9, 8}},
                 FluidRow{9000, 14, {80, 50, 40, 30, 10, 9}}};
    SasState swab = loaded(in, false);
    sas_buildsections(swab, 8000);
    for (int k = 0; k < kSasCases; ++k) {
        EXPECT_EQ(swab.columns[1].adepth[k], 8000.0);
        EXPECT_EQ(swab.columns[0].adepth[k], 9000.0);
    }

    SasState s = loaded(sasWell(), true);
    sas_setstringdepths(s, 8000);
    const double k = 0.7853975;
    const double steel = (25 * 0.95 + 6.625 * 6.625 * 0.05) * k / 144; // drill pipe, 5 % joints
    const double bore = (4.276 * 4.276 * 0.95 + 3.25 * 3.25 * 0.05) * k / 144;
    const double hole = 72.25 * M_PI / 576;
    s.open = false;
    EXPECT_NEAR(sas_lengthforvolume(s, 0, 10, 7000), 10 / (hole - steel), 1e-4);
    s.open = true;
    EXPECT_NEAR(sas_lengthforvolume(s, 0, 10, 7000), 10 / (hole - steel + bore), 1e-4);
    // 1000 ft above the bit: the 600 ft of collars above the bit row and 399 ft of pipe.
    const double collar = 6.5 * 6.5 * k / 144, collarBore = 2.8125 * 2.8125 * k / 144;
    EXPECT_NEAR(sas_displacement(s, 1000), 600 * (collar - collarBore) + 399 * (steel - bore), 1e-9);
    s.open = false;
    EXPECT_NEAR(sas_displacement(s, 1000), 600 * collar + 399 * steel, 1e-9);

    // In the annulus an open string displaces its steel, (OD^2 - ID^2) / (D^2 - OD^2) of its velocity.
    sas_setfluid(s, 0, 0, 0);
    EXPECT_NEAR(sas_annlosssect(s, true, 100, 1, 8.5, 5, 4.276, 0, 10, 0, 2).velocity,
                (25 - 4.276 * 4.276) / (72.25 - 25) * 100, 1e-9);
    EXPECT_NEAR(sas_annlosssect(s, true, 100, 0.5, 8.5, 5, 4.276, 0, 10, 0.2, 2).velocity,
                (0.5 * (25 - 4.276 * 4.276) / (72.25 - 25) + 0.2) * 100, 1e-9);
}

// A restriction in an open string (a motor's nozzles) adds the nozzle drop of
// the bore flow spread over the component's length.
TEST(SasFormulas, RestrictionGradient) {
    CalcInputs in = sasWell();
    in.scen.set("opensu", true);
    StringRow motor = test::hydComponent("MOTOR", 30, 6.75, 3.0);
    motor.efa = 0.4;
    in.string.insert(in.string.begin() + 1, motor);
    SasState s = loaded(in, true);
    sas_reset(s);
    sas_applyspeed(s);
    s.open = true;
    sas_buildsections(s, 9000);
    ASSERT_EQ(s.sections[1].ss, 1);
    const SasCases split{0.5, 0.5, 0.5, 0.5, 0.5};
    const int last = int(s.sections.size()) - 1;
    ASSERT_TRUE(sas_sectionloss(s, split, 0, last, 9000, true).ok());
    const SasSection with = s.sections[1];
    s.string[1].efa = 0;
    ASSERT_TRUE(sas_sectionloss(s, split, 0, last, 9000, true).ok());
    for (int k = 0; k < kSasCases; ++k) {
        const double q = with.c[k].flpp;
        ASSERT_GT(q, 0.0);
        EXPECT_EQ(s.sections[1].c[k].flpp, q);
        EXPECT_NEAR(with.c[k].fpp - s.sections[1].c[k].fpp, 10 * q * q / (12042 * 0.16 * 0.98 * 0.98) / 30, 1e-9) << k;
    }
}

// Mud depth effects scale the mud weight and readings of the nodes below
// their depth: 10 % heavier and 20 % thicker from 6000 ft.
TEST(SasFormulas, DepthEffects) {
    CalcInputs in = sasWell();
    setValues(in.scen, {{"depeff", true}, {"speedmin", 0}, {"speedinc", 0}});
    in.ssmde = {FluidRow{0, 1, {1, 1, 1, 1, 1, 1}}, FluidRow{6000, 1.1, {1.2, 1.2, 1.2, 1.2, 1.2, 1.2}}};
    SasState s = calcKind(in, SasKind::SurgeSpeed, 9000);
    for (int k = 0; k < kSasCases; ++k) {
        EXPECT_NEAR(s.surf[0].c[k].esd, 10 * (6000 + 3000 * 1.1) / 9000, 1e-9) << k;
        EXPECT_NEAR(s.surf[0].c[k].ecd, s.surf[0].c[k].esd, 1e-9); // standing still
        EXPECT_NEAR(s.surf[0].c[k].etd, 10 * (6000 + 4000 * 1.1) / 10000, 1e-9) << k;
    }
    const int deep = s.sections.front().hh;
    sas_setfluid(s, deep, 0, 0);
    EXPECT_NEAR(s.fluid.mw, 11.0, 1e-12);
    EXPECT_NEAR(s.fluid.r600, 72.0, 1e-12);
    EXPECT_NEAR(s.fluid.r3, 8.4, 1e-12);
}

// Centralisers counted per joint ("C"): quantity x length over the joint
// length, the component's length when no joint length is given.
TEST(SasFormulas, CentralisersPerJoint) {
    CalcInputs in = sasWell();
    StringRow& dc = in.string[1];
    dc.centflag = true;
    dc.cmode = "C";
    dc.cqty = 2;
    dc.clen = 1.5;
    dc.itlen = 30;
    EXPECT_NEAR(loaded(in, true).string[1].clf, 0.1, 1e-12);
    dc.itlen = 0;
    EXPECT_NEAR(loaded(in, true).string[1].clf, 3.0 / 600, 1e-12);
}
