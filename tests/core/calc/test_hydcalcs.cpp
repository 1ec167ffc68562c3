// The hydraulics engine: load checks, geometry, case series, the calculation at
// a bit depth checked against the kernel and the physics, the circulating sub,
// managed pressure, the profile, the result tables and the trace file.

#include "calc/hydcalcs.h"
#include "core/calc/hydfixture.h"
#include "core/data/sysdirfixture.h"
#include "data/dataset.h"
#include "data/store.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zelkor;
using namespace zelkor::calc;
using zelkor::test::hydComponent;
using zelkor::test::hydHole;
using zelkor::test::hydStation;
using zelkor::test::hydWell;
using zelkor::test::setValues;

namespace {

// Loads, resets, applies a kind and calculates the surface row 0 (and the profile) at a bit depth.
HydState runAt(const CalcInputs& in, double bit, HydKind kind = HydKind::Flow) {
    HydState s;
    Status st = hyd_load(s, in);
    EXPECT_TRUE(st.ok()) << st.message().toStdString();
    hyd_initsurf(s, 1);
    hyd_reset(s);
    hyd_apply(s, kind);
    hyd_setbypass(s, 0, 0, 0, 0, 0);
    st = hyd_calc(s, 0, true, bit);
    EXPECT_TRUE(st.ok()) << st.message().toStdString();
    return s;
}

// One pipe without tool joints in one hole size: every section is the same annulus.
CalcInputs plainWell() {
    CalcInputs in = hydWell();
    in.scen.set("casing", 0);
    in.hole = {hydHole(0, 8.5)};
    StringRow bit = hydComponent("BIT", 1, 8.5, 0);
    bit.efa = 0.75;
    bit.jsa = 10;
    in.string = {bit, hydComponent("DP", 20000, 5.0, 4.276)};
    return in;
}

} // namespace

TEST(HydLoad, ReportsTheFirstMissingInput) {
    struct Case {
        const char* message;
        std::function<void(CalcInputs&)> change;
    };
    const Case cases[] = {
        {"No hole data defined", [](CalcInputs& in) { in.hole.clear(); }},
        {"No string data defined", [](CalcInputs& in) { in.string.clear(); }},
        {"No path data defined", [](CalcInputs& in) { in.path.clear(); }},
        {"No mud weight defined", [](CalcInputs& in) { in.scen.set("mudwt", QVariant()); }},
        {"600 or 300 rpm values not defined", [](CalcInputs& in) { in.scen.set("rpm300", 0); }},
        {"6 or 3 rpm values not defined", [](CalcInputs& in) { in.scen.set("rpm3", 0); }},
        // Readings that give no flow model, named in the message.
        {"The yield stress must be below the 300 rpm reading: yield stress 50, 300 rpm 40",
         [](CalcInputs& in) { in.scen.set("yldstr", 50); }},
        {"The yield stress must be below the 300 rpm reading: yield stress 40, 300 rpm 40",
         [](CalcInputs& in) { in.scen.set("yldstr", 40); }},
        {"The yield stress of the 6 and 3 rpm readings (2 x 3 rpm - 6 rpm) must be below the 300 rpm reading: "
         "6 rpm 8, 3 rpm 24, 300 rpm 40",
         [](CalcInputs& in) { in.scen.set("rpm3", 24); }},
        {"The 600 rpm reading must be above the 300 rpm reading: 600 rpm 40, 300 rpm 40",
         [](CalcInputs& in) {
             setValues(in.scen, {{"rpm600", 40}, {"hmodel", "P"}});
         }},
        {"The 600 rpm reading must be above the 300 rpm reading: 600 rpm 35.5, 300 rpm 40",
         [](CalcInputs& in) {
             setValues(in.scen, {{"rpm600", 35.5}, {"hmodel", "B"}});
         }},
        // Bingham: a 600 rpm reading above twice the 300 rpm one fits a negative yield point.
        {"The Bingham yield point (2 x 300 rpm - 600 rpm) must not be negative: 600 rpm 80, 300 rpm 33",
         [](CalcInputs& in) {
             setValues(in.scen, {{"rpm600", 80}, {"rpm300", 33}, {"hmodel", "B"}});
         }},
        // So does the fluid of a profile row the run follows: 1.5 x 60 above 2 x 40.
        {"Table anncirc, row 2: The Bingham yield point (2 x 300 rpm - 600 rpm) must not be negative: 600 rpm 90, "
         "300 rpm 40",
         [](CalcInputs& in) {
             setValues(in.scen, {{"hmodel", "B"}, {"acprofile", true}});
             in.anncirc = {{0, 1, {1, 1, 1, 1, 1, 1}}, {5000, 1, {1.5, 1, 1, 1, 1, 1}}};
         }},
        // And the mud of a programme row the run applies at its depth.
        {"Table mudprog, row 2: The Bingham yield point (2 x 300 rpm - 600 rpm) must not be negative: 600 rpm 80, "
         "300 rpm 33",
         [](CalcInputs& in) {
             in.scen.set("hmodel", "B");
             in.prog.mudprog = true;
             in.prog.mud.resize(2);
             in.prog.mud[0].values.mwt = 10.5;
             in.prog.mud[1].depth = 9000;
             in.prog.mud[1].values = {.mwt = 11.2, .r600 = 80, .r300 = 33};
         }},
        // The flow goes down the bore of every part above the bit.
        {"Table string, row 3, field PID: 0 must be above 0",
         [](CalcInputs& in) { in.string[2].pid = in.string[2].tjid = 0; }},
        {"No Ann Circ profile data", [](CalcInputs& in) { in.scen.set("acprofile", true); }},
        {"No Fill Circ profile data", [](CalcInputs& in) { in.scen.set("fcprofile", true); }},
        {"JSA not defined for bladed section 2 DC",
         [](CalcInputs& in) {
             in.string[1].bladeflag = true;
             in.string[1].bldlen = 2;
             in.string[1].itlen = 30;
         }},
        {"JSA defined for non bladed section 2 DC", [](CalcInputs& in) { in.string[1].jsa = 5; }},
        {"Bit requires JSA to be entered in String definition", [](CalcInputs& in) { in.string[0].jsa = 0; }},
        {"Bit should have both Tool Joint percentages set to 0", [](CalcInputs& in) { in.string[0].tjodpc = 10; }},
        {"Bit has no nozzles: enter its Effect Flow area in the String definition",
         [](CalcInputs& in) { in.string[0].efa = 0; }},
        {"Bit has no nozzles: enter its Effect Flow area in the String definition", // position 2 has none
         [](CalcInputs& in) {
             in.scen.set("agspos", 2);
             in.string[0].agspos = 3;
         }},
    };
    for (const Case& c : cases) {
        CalcInputs in = hydWell();
        c.change(in);
        HydState s;
        const Status st = hyd_load(s, in);
        EXPECT_FALSE(st.ok()) << c.message;
        EXPECT_EQ(st.message(), QString::fromUtf8(c.message));
    }
    // A yield stress makes the low-speed readings unnecessary; so does another model.
    CalcInputs in = hydWell();
    setValues(in.scen, {{"rpm3", 0}, {"yldstr", 5}});
    HydState s;
    EXPECT_TRUE(hyd_load(s, in).ok());
    setValues(in.scen, {{"yldstr", 0}, {"hmodel", "P"}});
    EXPECT_TRUE(hyd_load(s, in).ok());
    // A yield stress just below the 300 rpm reading still fits; Bingham and the
    // power law do not look at it.
    setValues(in.scen, {{"yldstr", 39.9}, {"hmodel", "H"}});
    EXPECT_TRUE(hyd_load(s, in).ok());
    setValues(in.scen, {{"yldstr", 50}, {"hmodel", "B"}});
    EXPECT_TRUE(hyd_load(s, in).ok());
}

// A case whose rheology factor takes the readings to or below the fixed yield
// stress has no flow model: its losses are "Invalid parameters" and zero, and no
// output anywhere is NaN (the carrying index was).
TEST(HydCalc, CaseWithoutAFlowModelGivesZerosNotNaN) {
    CalcInputs in = hydWell();
    in.scen.set("yldstr", 36); // cases 1 and 2 scale the 300 rpm reading to 32 and 36
    const HydState s = runAt(in, 9000, HydKind::Mud);
    ASSERT_GT(s.profile.size(), 10u);
    for (const HydProfPoint& p : s.profile)
        for (int k = 0; k < kCases; ++k) {
            const HydProfCase& c = p.c[k];
            for (double v : {c.ecd, c.esd, c.ecdc, c.esdc, c.ecdp, c.pann, c.ppip, c.sppa, c.fpa, c.fpp, c.cci, c.vslip,
                             c.vrise, c.vdr, c.avel, c.are, c.tevol, c.cu})
                ASSERT_TRUE(std::isfinite(v)) << p.depth << " case " << k + 1;
            if (k < 2 && p.depth > 0) {
                EXPECT_EQ(c.aft, Regime::Invalid);
                EXPECT_EQ(c.fpa, 0.0);
                EXPECT_EQ(c.cci, 0.0);
            }
        }
    const HydSurfCase& bad = s.surf[0].c[0];
    EXPECT_NEAR(bad.ecd, bad.esd, 1e-12); // no friction
    EXPECT_GT(s.surf[0].c[2].ecd, s.surf[0].c[2].esd);
    EXPECT_GT(s.profile.back().c[2].cci, 0.0);
}

TEST(HydLoad, StepPathAndCuttingsBands) {
    CalcInputs in = hydWell();
    in.scen.set("hcalcint", 0);
    HydState s;
    ASSERT_TRUE(hyd_load(s, in).ok());
    EXPECT_EQ(s.step, 10.0);
    EXPECT_EQ(s.cd, 0.98);
    // 30000 ft with 100 + 100 node capacity: 10 ft would give 3202 points, 20 ft gives 1702.
    hyd_setdepth(s, 30000);
    hyd_setstep(s, 10);
    EXPECT_EQ(s.step, 20.0);
    hyd_setstep(s, -5); // no unbounded profile from a negative step
    EXPECT_EQ(s.step, 20.0);

    // A path starting below surface gets a surface station, and goes on straight to TD.
    in = hydWell();
    in.scen.set("depth", 9500);
    in.path = {hydStation(500, 0, 0, 500, 0, 0), hydStation(4000, 42, 90, 3800, 0, 1200),
               hydStation(6000, 47, 90, 5200, 0, 2600), hydStation(9000, 52, 90, 7100, 0, 5000)};
    ASSERT_TRUE(hyd_load(s, in).ok());
    ASSERT_EQ(s.path.size(), 6u);
    EXPECT_EQ(s.path[0].md, 0.0);
    EXPECT_EQ(s.path[0].tvd, 0.0);
    EXPECT_EQ(s.path[5].md, 9500.0);
    EXPECT_NEAR(s.path[5].tvd, 7100 + 500 * std::cos(52 * M_PI / 180), 1e-9);
    EXPECT_NEAR(s.path[5].east, 5000 + 500 * std::sin(52 * M_PI / 180), 1e-9);
    EXPECT_NEAR(hyd_tvdat(s, 9250), 7100 + 250 * std::cos(52 * M_PI / 180), 1e-6);
    // Bands 8, 8 and 7: cos 40 from 4000 ft, cos 35 from 9000 ft.
    ASSERT_EQ(s.cut.size(), 3u);
    EXPECT_EQ(s.cut[0].fact, 1.0);
    EXPECT_EQ(s.cut[1].depth, 4000.0);
    EXPECT_NEAR(s.cut[1].fact, std::cos(40 * M_PI / 180), 1e-12);
    EXPECT_EQ(s.cut[2].depth, 9000.0);
    EXPECT_NEAR(s.cut[2].fact, std::cos(35 * M_PI / 180), 1e-12);
}

TEST(HydLoad, HoleNodes) {
    CalcInputs in = hydWell();
    in.scen.set("casing", 0);
    in.hole = {hydHole(0, 17.5), hydHole(5000, 12.25, true)};
    HydState s;
    ASSERT_TRUE(hyd_load(s, in).ok());
    ASSERT_EQ(s.hole.size(), 2u);
    EXPECT_EQ(s.hole[0].depth, 5000.0);
    EXPECT_EQ(s.hole[0].hs[0], 12.25);
    EXPECT_TRUE(s.hole[0].fcalc);
    EXPECT_EQ(s.hole[1].depth, 0.0);
    EXPECT_EQ(s.hole[1].hs[4], 17.5);

    // A casing shoe and an annulus profile add node boundaries; the profile row
    // describes the fluid from its depth down.
    setValues(in.scen, {{"casing", 3000}, {"acprofile", true}});
    in.anncirc = {{0, 1.0, {1, 1, 1, 1, 1, 1}}, {7000, 1.1, {1.2, 1.2, 1.2, 1.2, 1.2, 1.2}}};
    ASSERT_TRUE(hyd_load(s, in).ok());
    ASSERT_EQ(s.hole.size(), 4u);
    const double depths[] = {7000, 5000, 3000, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.hole[i].depth, depths[i]);
    EXPECT_NEAR(s.hole[0].ann.mw, 11.0, 1e-12);
    EXPECT_NEAR(s.hole[0].ann.r600, 72.0, 1e-12);
    EXPECT_EQ(s.hole[1].ann.mw, 10.0);
    EXPECT_EQ(s.hole[0].fill.mw, 10.0);
    EXPECT_EQ(s.hole[2].hs[0], 17.5);
}

TEST(HydLoad, StringNodes) {
    CalcInputs in = hydWell();
    in.scen.set("agspos", 2);
    StringRow motor = hydComponent("MOTOR", 30, 6.75, 5.0);
    motor.wallthk = 80;
    motor.agspos = 3;
    motor.press = 100;
    motor.efa = 0.5;
    motor.press2 = 300;
    motor.efa2 = 0.2;
    StringRow cent = hydComponent("DP", 900, 5.0, 4.276);
    cent.centflag = true;
    cent.cmode = "J";
    cent.cqty = 3;
    cent.clen = 2;
    cent.itlen = 30;
    cent.cdiam = 8;
    cent.hcaflag = true; // no lengths: noted and left out
    StringRow lowerBit = hydComponent("bit ", 1, 8.5, 0);
    in.string = {lowerBit, motor, cent};
    HydState s;
    ASSERT_TRUE(hyd_load(s, in).ok());
    // "bit " is a bit for the calculation, not for the checks that need the exact text.
    EXPECT_TRUE(s.string[0].bit);
    EXPECT_NEAR(s.string[1].g.pod, 5.0 + 0.8 * 1.75, 1e-12);
    EXPECT_NEAR(s.string[1].prl, 300.0 / 30.0, 1e-12);
    EXPECT_EQ(s.string[1].efa, 0.2);
    EXPECT_EQ(s.string[1].lfb, 31.0);
    EXPECT_NEAR(s.string[2].clf, 2.0 / 90.0, 1e-12);
    EXPECT_FALSE(s.string[2].hcp);
    EXPECT_EQ(s.string[2].lfb, 99999.0);
    ASSERT_EQ(s.notes.size(), 1);
    EXPECT_EQ(s.notes[0],
              "HCA sections must have HCA and item lengths and spacing defined\nHCA corrections not applied");
    // A tool whose position is not above the selected one keeps its own values.
    in.string[1].agspos = 2;
    ASSERT_TRUE(hyd_load(s, in).ok());
    EXPECT_EQ(s.string[1].efa, 0.5);
}

TEST(HydSeries, BypassFractions) {
    HydState s;
    s.flows = {500, 250, 0, 100, 1000};
    hyd_setbypass(s, 2, 50, 0.3, 30, 100);
    EXPECT_TRUE(s.bypass.set);
    EXPECT_NEAR(s.bypass.frac[0], 0.2, 1e-12);
    EXPECT_NEAR(s.bypass.frac[1], 0.3, 1e-12);
    EXPECT_NEAR(s.bypass.frac[2], 0.3, 1e-12);
    EXPECT_NEAR(s.bypass.frac[4], 0.1, 1e-12);
    hyd_setbypass(s, 1, 50, 0.3, 150, 100);
    EXPECT_NEAR(s.bypass.frac[0], 0.2, 1e-12);
    EXPECT_EQ(s.bypass.frac[2], 0.0); // no flow: nothing to divide
    EXPECT_NEAR(s.bypass.frac[3], 1.0, 1e-12);
    hyd_setbypass(s, 2, 50, 0.3, 30, 0); // a maximum of 0 is 99999 gpm
    EXPECT_EQ(s.bypass.max, 99999.0);
    EXPECT_NEAR(s.bypass.frac[4], 0.3, 1e-12);
    hyd_setbypass(s, 3, 50, 0.3, 30, 0);
    EXPECT_EQ(s.bypass.frac, (Cases{}));
}

TEST(HydSeries, SetMud) {
    CalcInputs in = hydWell();
    HydState s;
    ASSERT_TRUE(hyd_load(s, in).ok());
    hyd_setmud(s, 12, 70, 45, 0, 0, 0, 6);
    EXPECT_EQ(s.hole[0].ann.mw, 12.0);
    EXPECT_EQ(s.hole[0].fill.r600, 70.0);
    EXPECT_EQ(s.hole[1].ann.r6, 8.0); // held
    EXPECT_EQ(s.hole[1].ann.r3, 6.0);

    // Between calculations of a mud-series run the readings stay the base mud's,
    // not those of the last case's scaled fluid.
    hyd_initsurf(s, 1);
    hyd_reset(s);
    hyd_applymud(s);
    ASSERT_TRUE(hyd_calc(s, 0, false, 10000).ok());
    hyd_setmud(s, 11, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(s.hole[0].fill.r600, 70.0);
    EXPECT_EQ(s.hole[0].fill.mw, 11.0);

    setValues(in.scen, {{"acprofile", true}, {"fcprofile", true}});
    in.anncirc = in.fillcirc = {{0, 1, {1, 1, 1, 1, 1, 1}}};
    ASSERT_TRUE(hyd_load(s, in).ok());
    const FlowModel before = s.annModel;
    s.ann.r600 = 99; // would change the fit if the rheology were recomputed
    hyd_setmud(s, 12, 70, 45, 0, 0, 0, 6);
    EXPECT_EQ(s.hole[0].ann.mw, 10.0);
    EXPECT_EQ(s.annModel.n, before.n);
}

// A straight hole with one annulus geometry: the surface row is the kernel's
// gradients times the lengths, assembled.
TEST(HydCalc, SurfaceRowAssemblesTheKernel) {
    const CalcInputs in = plainWell();
    const HydState s = runAt(in, 10000);
    Fluid mud;
    mud.mw = 10, mud.r600 = 60, mud.r300 = 40, mud.r6 = 8, mud.r3 = 7;
    const FlowModel m = flowModel(mud, RheoModel::HerschelBulkley);
    for (int k = 0; k < kCases; ++k) {
        const double q = 300 + 100 * k;
        SlotGeometry g;
        const double pann =
            9999 * annLoss(m, q, 5.0, 8.5, 10).gradient + annLossSlots(m, q, 8.5, 8.5, 10, 10, g).gradient;
        const double ppip = 9999 * pipeLoss(m, q, 4.276, 10).gradient;
        const double pbit = nozzleLoss(q, 0.75, 10, 0.98);
        const HydSurfCase& r = s.surf[0].c[k];
        EXPECT_NEAR(r.pann, pann, 1e-6 * pann) << k;
        EXPECT_NEAR(r.ppip, ppip, 1e-6 * ppip) << k;
        EXPECT_NEAR(r.pbit, pbit, 1e-9) << k;
        EXPECT_NEAR(r.spp, pann + ppip + pbit, 1e-6 * r.spp) << k;
        EXPECT_NEAR(r.ecd, 10 + pann / (0.052 * 10000), 1e-9) << k;
        EXPECT_NEAR(r.esd, 10.0, 1e-9);
        EXPECT_NEAR(r.etd, r.ecd, 1e-9); // bit at TD: no column below
        EXPECT_NEAR(r.hsi, q * pbit / 1714 / (M_PI * 8.5 * 8.5 / 4), 1e-9);
        EXPECT_NEAR(r.bitpc, 100 * pbit / r.spp, 1e-9);
        // Cuttings raise the circulating density.
        EXPECT_GT(r.ecdc, r.ecd);
        // 7.48 gal/ft3 of annulus over the flow.
        const double vol = 9999 * M_PI * (8.5 * 8.5 - 25) / 576 + (M_PI * 0 / 4 + 10) / 144;
        EXPECT_NEAR(r.tavol, vol, 1e-6 * vol);
        EXPECT_NEAR(r.bu, vol / q * 7.48 / 60, 1e-9);
    }
}

// Bingham plastic in the engine: the fluid of a section reproduces its 300 and
// 600 rpm readings on the dial model, and without yield point (600 twice the
// 300) the laminar losses are Hagen-Poiseuille in the bore and the slot law in
// the annulus for a viscosity of PV (psi/ft, V ft/min, D in).
TEST(HydCalc, BinghamPlasticInTheEngine) {
    CalcInputs in = plainWell();
    setValues(in.scen, {{"hmodel", "B"}, {"mudwt", 8.33}, {"flowmin", 40}, {"flowinc", 10}});
    for (const auto& r : {std::pair{80.0, 40.0}, std::pair{30.0, 20.0}}) {
        setValues(in.scen, {{"rpm600", r.first}, {"rpm300", r.second}});
        HydState s = runAt(in, 9000);
        const HydSection& top = s.sections.back();
        for (int k = 0; k < kCases; ++k) {
            hyd_setfluid(s, top.hh, k);
            for (const FlowModel& m : {s.pipeModel, s.annModel}) {
                EXPECT_NEAR(m.tau0 + m.K * 511.0, r.second, 1e-9);
                EXPECT_NEAR(m.tau0 + m.K * 1022.0, r.first, 1e-9);
            }
        }
        if (r.first != 2 * r.second)
            continue;
        const double pv = r.first - r.second;
        for (int k = 0; k < kCases; ++k) {
            const HydSectCase& c = top.c[k];
            ASSERT_EQ(c.pft, Regime::Laminar) << k;
            ASSERT_EQ(c.aft, Regime::Laminar) << k;
            const double hp = pv * c.pvel / (90000.0 * 4.276 * 4.276);
            const double slot = pv * c.avel / (60000.0 * 3.5 * 3.5);
            EXPECT_NEAR(c.fpp / hp, 1.0, 6e-3) << k;
            EXPECT_NEAR(c.fpa / slot, 1.0, 6e-3) << k;
        }
    }
}

// Hole-cleaning accessories take their share h = item / (spacing x joint + item)
// of the component's losses; the rest stays the pipe's.
TEST(HydCalc, AccessoriesMixTheirLosses) {
    CalcInputs in = plainWell();
    StringRow& dp = in.string[1];
    dp.itlen = 30;
    dp.hcaflag = true;
    dp.hcalen = 3;
    dp.hcaspace = 1;
    dp.hcaimp = 2;
    dp.hcapod = 7;
    dp.hcapid = dp.hcatjid = 4.276;
    dp.hcatjod = 7;
    dp.hcarough = 1;
    dp.hcapress = 6; // psi over the 3 ft item
    const HydState s = runAt(in, 10000);
    const double h = 3.0 / 33.0;
    Fluid mud;
    mud.mw = 10, mud.r600 = 60, mud.r300 = 40, mud.r6 = 8, mud.r3 = 7;
    const FlowModel m = flowModel(mud, RheoModel::HerschelBulkley);
    const HydSection& sect = s.sections[1];
    for (int k = 0; k < kCases; ++k) {
        const double q = 300 + 100 * k;
        const double plain = annLoss(m, q, 5.0, 8.5, 10).gradient, item = annLoss(m, q, 7.0, 8.5, 10).gradient;
        const double bore = pipeLoss(m, q, 4.276, 10).gradient;
        EXPECT_NEAR(sect.c[k].fpa, h * item + (1 - h) * plain, 1e-12) << k;
        EXPECT_NEAR(sect.c[k].fpp, h * (bore + 6.0 / 3.0) + (1 - h) * bore, 1e-12) << k;
        EXPECT_NEAR(sect.c[k].avol, (1 - h) * M_PI * (72.25 - 25) / 576 + h * M_PI * (72.25 - 49) / 576, 1e-12);
        EXPECT_GT(sect.c[k].fpa, plain);
    }
}

TEST(HydCalc, CirculatingDensityPhysics) {
    CalcInputs in = hydWell();
    setValues(in.scen, {{"casing", 5000}, {"viewpt", 8000}});
    HydState s = runAt(in, 8000);
    for (int k = 0; k < kCases; ++k) {
        const HydSurfCase& r = s.surf[0].c[k];
        EXPECT_GT(r.etd, 10.0);
        EXPECT_NEAR(r.est, 10.0, 1e-9);  // static column to TD, bit above it
        EXPECT_GT(r.ecd, r.esh);         // friction accumulates downward
        EXPECT_NEAR(r.evp, r.ecd, 1e-9); // view point at the bit
        EXPECT_GT(r.etd, 10.0);
        EXPECT_LT(r.etd, r.ecd); // the static column dilutes it
        if (k > 0) {
            EXPECT_GT(r.ecd, s.surf[0].c[k - 1].ecd); // more flow, more friction
        }
    }
    // No flow: everything is the mud weight.
    ASSERT_TRUE(hyd_load(s, in).ok());
    hyd_initsurf(s, 1);
    hyd_setflow(s, 0);
    hyd_reset(s);
    ASSERT_TRUE(hyd_calc(s, 0, true, 8000).ok());
    for (const HydSurfCase& r : s.surf[0].c) {
        for (double v : {r.ecd, r.esd, r.ecdc, r.etd, r.esh, r.etdc})
            EXPECT_NEAR(v, 10.0, 1e-9);
        EXPECT_EQ(r.spp, 0.0);
        EXPECT_EQ(r.bu, 0.0);
    }
    EXPECT_EQ(s.profile[1].c[0].aft, Regime::Invalid);
    EXPECT_EQ(s.profile[1].c[0].pft, Regime::Invalid);
}

TEST(HydCalc, MudSeriesScalesDensities) {
    const HydState s = runAt(hydWell(), 10000, HydKind::Mud);
    // mw series -4 .. +4 percent: static densities follow exactly.
    for (int k = 0; k < kCases; ++k)
        EXPECT_NEAR(s.surf[0].c[k].esd, 10.0 * (1 + 2.0 * (k - 2) / 100), 1e-9);
}

TEST(HydCalc, AppliedPressureShoeAndCuttingsDefaults) {
    CalcInputs in = hydWell();
    in.scen.set("chkfix", 500);
    const HydState plain = runAt(in, 10000);
    in.scen.set("fixap", true);
    const HydState choke = runAt(in, 10000);
    const HydSurfCase &a = plain.surf[0].c[2], &b = choke.surf[0].c[2];
    EXPECT_NEAR(b.pann - a.pann, 500, 1e-6);
    EXPECT_NEAR(b.spp - a.spp, 500, 1e-6);
    EXPECT_NEAR(b.ecd - a.ecd, 500 / (0.052 * 10000), 1e-9);
    EXPECT_NEAR(b.esh - a.esh, 500 / (0.052 * 5000), 1e-9);

    in = hydWell();
    in.scen.set("casing", 0);
    const HydState noShoe = runAt(in, 10000);
    EXPECT_EQ(noShoe.surf[0].c[0].esh, 10.0);
    EXPECT_EQ(noShoe.surf[0].c[0].ess, 10.0);
    EXPECT_EQ(noShoe.surf[0].c[0].eshc, 10.0);

    in = hydWell();
    in.scen.set("sgcut", 0);
    EXPECT_EQ(runAt(in, 10000).surf[0].c[3].ecdc, plain.surf[0].c[3].ecdc);
}

TEST(HydCalc, ManagedPressure) {
    struct Case {
        const char* loc;
        double target;
        double error;
    } cases[] = {{"B", 8.0, 50}, {"B", 13.0, 0}, {"S", 13.0, 20}, {"T", 13.0, 0}, {"X", 13.0, 20}, {"", 13, 0}};
    HydState base = runAt(hydWell(), 10000);
    for (const Case& c : cases) {
        CalcInputs in = hydWell();
        setValues(in.scen, {{"dapc", true}, {"targloc", c.loc}, {"targecd", c.target}});
        for (int k = 1; k <= 5; ++k)
            in.scen.set("dapc" + QString::number(k), c.error);
        const HydState s = runAt(in, 10000);
        for (int k = 0; k < kCases; ++k) {
            const HydSurfCase &r = s.surf[0].c[k], &b = base.surf[0].c[k];
            const QString loc = c.loc;
            if (loc != "B" && loc != "S" && loc != "T") {
                EXPECT_EQ(r.pdapc, 0.0) << c.loc;
                EXPECT_EQ(r.ecd, b.ecd);
                continue;
            }
            const double ecdT = loc == "S" ? b.esh : (loc == "T" ? b.etd : b.ecd);
            const double tvd = loc == "S" ? 5000 : 10000;
            const double dE = std::max(0.0, c.target - ecdT);
            EXPECT_NEAR(r.pdapc, std::max(0.0, 0.052 * dE * tvd + c.error), 1e-6) << c.loc << k;
            EXPECT_NEAR(r.ecd, b.ecd + dE, 1e-9);
            EXPECT_NEAR(r.spp, b.spp + r.pdapc, 1e-6);
            // Every density moves with the held back pressure, the static ones too.
            using Pair = std::pair<double, double>;
            for (auto [got, was] : {Pair{r.esd, b.esd}, Pair{r.ess, b.ess}, Pair{r.est, b.est}, Pair{r.esv, b.esv},
                                    Pair{r.esh, b.esh}, Pair{r.etd, b.etd}, Pair{r.evp, b.evp}})
                EXPECT_NEAR(got, was + dE, 1e-9) << c.loc << k;
            // The cuttings densities take the back pressure their own target needs.
            const double ecdcT = loc == "S" ? b.eshc : (loc == "T" ? b.etdc : b.ecdc);
            const double dEc = std::max(0.0, c.target - ecdcT);
            EXPECT_NEAR(r.pdapcc, std::max(0.0, 0.052 * dEc * tvd + c.error), 1e-6) << c.loc << k;
            EXPECT_NEAR(r.ecdc, b.ecdc + dEc, 1e-9);
            EXPECT_NEAR(r.esdc, r.esd + dEc, 1e-9);
            EXPECT_NEAR(r.pannc, r.pann + r.pdapcc, 1e-6);
            if (loc == "B" && c.target > b.ecd) {
                EXPECT_NEAR(r.ecd, c.target, 1e-9); // the target is held
            }
        }
    }
}

TEST(HydCalc, ProfilePoints) {
    CalcInputs in = hydWell();
    setValues(in.scen, {{"casing", 0}, {"depth", 1000}});
    in.hole = {hydHole(0, 8.5)};
    in.string = {hydComponent("DC", 550, 6.5, 2.8125), hydComponent("DP", 5000, 5, 4.276)};
    const HydState s = runAt(in, 1000);
    std::vector<double> depths;
    for (const HydProfPoint& p : s.profile)
        depths.push_back(p.depth);
    const std::vector<double> want = {0, 100, 200, 300, 400, 450, 500, 600, 700, 800, 900, 1000};
    EXPECT_EQ(depths, want);
    // Sums down the annulus: the last point holds the totals of the surface row.
    const HydProfCase& bit = s.profile.back().c[1];
    const HydSurfCase& row = s.surf[0].c[1];
    EXPECT_NEAR(bit.pann, row.pann, 1e-9);
    EXPECT_NEAR(bit.ppip, row.ppip, 1e-9);
    EXPECT_NEAR(bit.ecd, row.ecd, 1e-9);
    EXPECT_NEAR(bit.tavol, row.tavol, 1e-9);
    EXPECT_NEAR(bit.sppa, row.spp - row.pann, 1e-6); // what is left at the bit
    EXPECT_NEAR(s.profile[0].c[1].ecd, 10.0, 1e-12);

    // Readers: at or below a depth, else the deepest point.
    EXPECT_EQ(hyd_ecdat(s, 1, true, 420), s.profile[5].c[1].ecd);
    EXPECT_EQ(hyd_ecdat(s, 1, false, 400), s.profile[4].c[1].ecdc);
    EXPECT_EQ(hyd_ecdat(s, 1, true, 5000), bit.ecd);
    EXPECT_EQ(hyd_vdragat(s, 1, 999), s.profile.back().c[1].vdr);
    EXPECT_GT(hyd_vdragat(s, 1, 999), 0.0);
    EXPECT_LT(hyd_ecdpat(s, 1, 1000), 10.0); // pipe friction lowers the pipe's equivalent density
    EXPECT_EQ(hyd_ecdat(s, 7, true, 100), 0.0);
}

TEST(HydCalc, CirculatingSubBalancesPressure) {
    CalcInputs in = plainWell();
    HydState s;
    ASSERT_TRUE(hyd_load(s, in).ok());
    hyd_initsurf(s, 1);
    hyd_reset(s);
    hyd_applyflow(s);
    hyd_setbypass(s, 3, 500, 0.3, 0, 0);
    ASSERT_TRUE(hyd_calc(s, 0, false, 10000).ok());
    ASSERT_GT(s.bysectIndex, 0);
    for (int k = 0; k < kCases; ++k) {
        const double f = s.bypass.frac[k];
        EXPECT_GT(f, 0.0);
        EXPECT_LT(f, 1.0);
        // Balanced: the bit path below the sub loses what the sub's nozzles do.
        double below = s.bitDrop[k];
        for (int i = 0; i <= s.bysectIndex; ++i) {
            const double bottom = i == 0 ? 10000 : s.sections[i - 1].depth;
            const HydSectCase& c = s.sections[i].c[k];
            below += (c.fpa + c.cpa + c.fpp) * (bottom - s.sections[i].depth);
        }
        const double q = 300 + 100 * k;
        EXPECT_NEAR(below, nozzleLoss(q * f, 0.3, 10, 0.98), 1.0) << k;
        EXPECT_NEAR(s.surf[0].c[k].byaf, q * f, 1e-9);
        EXPECT_NEAR(s.surf[0].c[k].bypf, q * (1 - f), 1e-9);
        EXPECT_NEAR(s.bitDrop[k], nozzleLoss(q * (1 - f), 0.75, 10, 0.98), 1e-6);
    }
    // Every section below the sub, and none above it, carries the reduced flow.
    for (const HydSection& sect : s.sections)
        EXPECT_EQ(sect.bysect, sect.depth >= 9500.0) << sect.depth;
}

TEST(HydCalc, JunkSlotsWiderThanThePipeStopTheRun) {
    CalcInputs in = hydWell();
    in.string[1].bladeflag = true;
    in.string[1].bldlen = in.string[1].itlen = 30;
    in.string[1].blddiam = 3;
    in.string[1].jsa = 12;
    HydState s;
    ASSERT_TRUE(hyd_load(s, in).ok());
    hyd_initsurf(s, 2);
    hyd_reset(s);
    const Status st = hyd_calc(s, 0, false, 10000);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(st.message(),
              "Effective diameter is negative. Please check values of diameters and JSA for string section  2 DC");
    EXPECT_TRUE(s.geomError);
}

namespace {

// The profile and surface result tables with the fields of their definitions.
void defineHydResults(data::Dataset& prof, data::Dataset& surf) {
    for (data::Dataset* ds : {&prof, &surf}) {
        for (const char* f : {"depth", "tvd", "phyd"})
            ds->addField(f, data::FieldType::Float);
    }
    auto addCases = [](data::Dataset& ds, std::initializer_list<const char*> names, data::FieldType t) {
        for (const char* n : names)
            for (int k = 1; k <= 5; ++k)
                ds.addField(QString(n) + QString::number(k), t, t == data::FieldType::String ? 20 : 0);
    };
    addCases(prof, {"ecd",     "esd",    "sppa",   "sppac", "sppp",    "pann",   "ppip",   "pbit",
                    "pannc",   "ecdc",   "esdc",   "bypc",  "byaf",    "bypf",   "pre",    "are",
                    "prej",    "arej",   "pvel",   "avel",  "pvelj",   "avelj",  "cci",    "slipvel",
                    "risevel", "annvol", "effvol", "botup", "cleanup", "annvel", "effvel", "vdr"},
             data::FieldType::Float);
    addCases(prof, {"aft", "pft"}, data::FieldType::String);
    addCases(surf, {"ecd",   "esd",   "spp",  "pann", "ppip",  "esh",    "evp",    "etd",   "ess",    "esv",  "est",
                    "pdapc", "ecdc",  "esdc", "sppc", "pannc", "eshc",   "evpc",   "etdc",  "pdapcc", "pbit", "psurf",
                    "hsi",   "bitpc", "bypc", "byaf", "bypf",  "annvol", "effvol", "botup", "cleanup"},
             data::FieldType::Float);
    prof.createDataSet();
    surf.createDataSet();
}

} // namespace

TEST(HydResults, OnePointProfileAndEmptySurface) {
    HydState s = runAt(hydWell(), 0);
    ASSERT_EQ(s.profile.size(), 1u);
    data::Dataset prof, surf;
    defineHydResults(prof, surf);
    hyd_writeprof(s, prof);
    ASSERT_EQ(prof.recordCount(), 1);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(prof.asFloat("vdr" + QString::number(k)), 0.0);
    hyd_writesurf(s, surf, -1);
    EXPECT_EQ(surf.recordCount(), 0);
}

// A fixture scenario in a start-up directory: the five kinds run over a list of
// bit depths and their tables are saved as the scenario window saves them.
class HydRun : public zelkor::test::SysdirFixture {};

TEST_F(HydRun, WritesTheFiveKindsTables) {
    // The scenario's own tables, filled through the store.
    const CalcInputs fixture = hydWell();
    data::Dataset& scenario = data::table("scenario");
    scenario.emptyDataSet();
    scenario.append();
    for (const char* f : {"mudwt",  "rpm600",   "rpm300", "rpm200",  "rpm100",  "rpm6",  "rpm3",  "jndc",  "depth",
                          "casing", "hcalcint", "flow",   "flowmin", "flowinc", "rop",   "cdiam", "sgcut", "mw1",
                          "mw2",    "mw3",      "mw4",    "mw5",     "rheo1",   "rheo2", "rheo3", "rheo4", "rheo5",
                          "hs1",    "hs2",      "hs3",    "hs4",     "hs5",     "rop1",  "rop2",  "rop3",  "rop4",
                          "rop5",   "cdiam1",   "cdiam2", "cdiam3",  "cdiam4",  "cdiam5"})
        scenario.setValue(f, fixture.scen.value(f));
    scenario.setValue("hmodel", "H");
    scenario.setValue("yldstr", 0);
    scenario.post();
    data::Dataset& hole = data::table("hole");
    hole.emptyDataSet();
    for (const HoleRow& r : fixture.hole) {
        hole.append();
        hole.setValue("depth", r.depth);
        hole.setValue("diam", r.diam);
        hole.post();
    }
    data::Dataset& str = data::table("string");
    str.emptyDataSet();
    for (const StringRow& r : fixture.string) {
        str.append();
        const std::pair<const char*, QVariant> values[] = {{"type", r.type}, {"desc", r.desc},     {"length", r.length},
                                                           {"pod", r.pod},   {"pid", r.pid},       {"tjod", r.tjod},
                                                           {"tjid", r.tjid}, {"tjodpc", r.tjodpc}, {"tjidpc", r.tjidpc},
                                                           {"efa", r.efa},   {"jsa", r.jsa}};
        for (const auto& [f, v] : values)
            str.setValue(f, v);
        str.post();
    }
    data::Dataset& path = data::table("path");
    path.emptyDataSet();
    for (const auto& p : fixture.path) {
        path.append();
        path.setValue("depth", p.depth);
        path.setValue("inc", p.inc);
        path.setValue("azi", p.azi);
        path.setValue("tvd", p.tvd);
        path.setValue("north", p.north);
        path.setValue("east", p.east);
        path.post();
    }

    const CalcInputs in = readCalcInputs();
    ASSERT_EQ(in.string.size(), 3u);
    ASSERT_EQ(in.path.size(), 2u);
    ASSERT_TRUE(in.trace.enabled());
    std::vector<double> depths;
    for (double d = 6000; d <= 10000; d += 500)
        depths.push_back(d);
    for (HydKind kind : {HydKind::Flow, HydKind::Mud, HydKind::Hole, HydKind::Rop, HydKind::Cuttings}) {
        const QString code = hydKindCode(kind);
        data::Dataset& prof = data::table(code + "prof");
        data::Dataset& surf = data::table(code + "surf");
        HydState s;
        const Status st = hyd_runkind(s, in, kind, depths, prof, surf);
        ASSERT_TRUE(st.ok()) << st.message().toStdString();
        ASSERT_TRUE(data::savescen(prof, code + "prof").ok());
        ASSERT_TRUE(data::savescen(surf, code + "surf").ok());

        data::Dataset back;
        ASSERT_TRUE(back.loadFromFile(scen + code + "surf.zkv").ok());
        ASSERT_EQ(back.recordCount(), int(depths.size())) << code.toStdString();
        back.first();
        EXPECT_EQ(back.asFloat("depth"), 6000.0);
        EXPECT_GT(back.asFloat("spp3"), 0.0);
        ASSERT_TRUE(back.loadFromFile(scen + code + "prof.zkv").ok());
        ASSERT_EQ(back.recordCount(), int(s.profile.size()));
        back.first();
        EXPECT_EQ(back.asFloat("depth"), 10000.0); // from the bit up
        EXPECT_EQ(back.asString("aft1"), regimeText(s.profile.back().c[0].aft));
        EXPECT_FALSE(back.asString("pft1").isEmpty() && back.asString("aft1").isEmpty());
        back.last();
        EXPECT_EQ(back.asFloat("depth"), 0.0);
    }
    // The kinds differ where they should: hole sizes change the ECD, cuttings sizes only the slip.
    data::Dataset& hs = data::table("hssurf");
    hs.first();
    EXPECT_GT(hs.asFloat("ecd1"), hs.asFloat("ecd5"));

    // The trace of the last run: header, a line per point, an empty line, CR LF line ends.
    QFile f(scen + "hydprofile.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(
        lines[0],
        "  e     Depth       TVD       len      vlen  ECD Cut1  ECD Cut2  ECD Cut3  ECD Cut4  ECD Cut5       ESD\r");
    EXPECT_TRUE(lines[1].startsWith("  0         0         0         0         0  10."));
    EXPECT_EQ(lines[1].size(), 43 + 60 + 1);
    EXPECT_TRUE(lines[2].startsWith("  1    100.00    100.00    100.00    100.00")) << lines[2].toStdString();
    EXPECT_EQ(lines[lines.size() - 2], "\r");
    EXPECT_EQ(lines.back(), "");
}

// --- Formulas against values computed apart from the code -------------------------
// The literal values below were evaluated from the published formulas in a short
// script (Herschel-Bulkley 60/40/8/7 mud of 10 ppg, flows 300 to 700 gpm).

// Drill pipe in 8.5 in hole, cuttings of 0.25 in and 21.67 ppg at 60 ft/hr:
// annulus velocity, slip (Moore, through the annulus apparent viscosity) and
// rise velocity, carrying index K' v mw / 400000 with K' = r300 x 511^(1 - n),
// cuttings gradient 0.052 Dh^2 ROP (rho_c - mw) / (24.5 x 60 Q) and viscous drag
// per foot.
TEST(HydFormulas, AnnulusOfPlainPipe) {
    const HydState s = runAt(plainWell(), 10000);
    const double want[5][6] = {
        {155.6190476, 26.82348973, 128.7955579, 1.241269111, 0.005965195918, 0.2949144025},
        {207.4920635, 27.6928759, 179.7991876, 1.655025482, 0.004473896939, 0.3340703007},
        {259.3650794, 28.38658253, 230.9784968, 2.068781852, 0.003579117551, 0.3700613176},
        {311.2380952, 28.96626217, 282.2718331, 2.482538223, 0.002982597959, 0.4037159065},
        {363.1111111, 29.46559998, 333.6455111, 2.896294593, 0.002556512536, 0.4355440887},
    };
    const HydSection& top = s.sections.back();
    for (int k = 0; k < kCases; ++k) {
        const HydSectCase& c = top.c[k];
        const double got[6] = {c.avel, c.vslip, c.vrise, c.cci, c.cpa, c.vdr};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], want[k][i], 1e-8 * want[k][i]) << "case " << k + 1 << " value " << i;
    }
}

// Roughness multiplies turbulent bore losses only; a motor's nozzles spread
// their drop over its length; blades drag with half the junk-slot-widened
// annulus.
TEST(HydFormulas, RoughnessNozzlesAndBlades) {
    CalcInputs in = plainWell();
    StringRow motor = hydComponent("MOTOR", 30, 6.75, 5.0);
    motor.efa = 0.5;
    StringRow stab = hydComponent("STAB", 5, 6.5, 2.8125);
    stab.bladeflag = true;
    stab.bldlen = 2;
    stab.itlen = 5;
    stab.blddiam = 8.25;
    stab.jsa = 6;
    StringRow dp = hydComponent("DP", 20000, 5.0, 4.276);
    dp.rough = 1.5;
    in.string = {in.string[0], motor, stab, dp};
    const HydState s = runAt(in, 10000);
    ASSERT_EQ(s.sections.size(), 4u);
    // Motor fpp, drill pipe fpp (laminar at 300 gpm), stabiliser fpa and viscous drag.
    const double want[5][4] = {
        {10.38964456, 0.03025536498, 0.2018613553, 2.853745269},
        {18.47106919, 0.07746419693, 0.2711818282, 3.833739538},
        {28.85976198, 0.1105074552, 0.4812499393, 6.803504986},
        {41.55419114, 0.1477024598, 0.6690494343, 9.458455556},
        {56.55564181, 0.1888597531, 0.8619691277, 12.18579116},
    };
    for (int k = 0; k < kCases; ++k) {
        const double got[4] = {s.sections[1].c[k].fpp, s.sections[3].c[k].fpp, s.sections[2].c[k].fpa,
                               s.sections[2].c[k].vdr};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[k][i], 1e-8 * want[k][i]) << "case " << k + 1 << " value " << i;
    }
}

// Hole-cleaning accessories in an inclined hole: where the flow is not
// turbulent the effective area of the body grows by the cuttings factor times
// the improvement below 9 in of hole and by half the improvement from 9 in up;
// the accessory's own joints by (1 + imp) and (1 + imp / 2). The written
// effective velocity is the annulus velocity times effective over annular volume,
// the written viscous drag the drag per foot times the interval below the point.
TEST(HydFormulas, HoleCleaningAtTheNineInchBoundary) {
    const double fc = 1.0 / std::cos(30 * M_PI / 180) - 1.0, imp = 2.0, h = 3.0 / 33.0;
    // The accessory's body without and with junk slots of its own (no blades):
    // the same rule on both paths.
    for (auto [dh, hcaJsa] : {std::pair{8.99, 0.0}, std::pair{9.0, 0.0}, std::pair{8.99, 4.0}, std::pair{9.0, 4.0}}) {
        CalcInputs in = plainWell();
        setValues(in.scen, {{"flowmin", 100}, {"flowinc", 50}, {"depth", 5000}});
        in.hole = {hydHole(0, dh)};
        in.path = {hydStation(0, 30, 0, 0, 0, 0), hydStation(5000, 30, 0, 5000 * std::cos(M_PI / 6), 2500, 0)};
        StringRow& dp = in.string[1];
        dp.tjod = 6.5;
        dp.tjodpc = 10;
        dp.itlen = 30;
        dp.hcaflag = true;
        dp.hcalen = 3;
        dp.hcaspace = 1;
        dp.hcaimp = imp;
        dp.hcapod = 5.0;
        dp.hcatjod = 6.5;
        dp.hcatjodpc = 10;
        dp.hcapid = dp.hcatjid = 4.276;
        dp.hcarough = 1;
        dp.hcajsa = hcaJsa;
        const HydState s = runAt(in, 5000);
        const double body = dh < 9 ? 1 + fc * imp : 1 + fc * (1 + (imp - 1) / 2);
        const double joint = (1 + fc) * ((1 - h) + h * (dh < 9 ? 1 + imp : 1 + imp / 2));
        const HydSection& top = s.sections.back();
        for (int k = 0; k < kCases; ++k) {
            const HydSectCase& c = top.c[k];
            ASSERT_NE(c.aft, Regime::Turbulent);
            EXPECT_NEAR(c.evol / c.avol, body, 1e-12) << dh << " " << hcaJsa << " case " << k + 1;
            EXPECT_NEAR(c.evolj / c.avolj, joint, 1e-12) << dh << " case " << k + 1;
        }
        data::Dataset prof, surf;
        defineHydResults(prof, surf);
        hyd_writeprof(s, prof);
        ASSERT_EQ(prof.recordCount(), int(s.profile.size()));
        // Written from the bit up: row r holds point n - r.
        const int n = int(s.profile.size());
        for (int row = 2; row <= 6; ++row) {
            const HydProfPoint& p = s.profile[n - row];
            const double interval = s.profile[n - row + 1].depth - p.depth;
            for (int k = 0; k < kCases; ++k) {
                const QString c = QString::number(k + 1);
                const HydProfCase& pc = p.c[k];
                ASSERT_GT(pc.tevol, pc.tavol);
                EXPECT_NEAR(prof.valueAt(row, prof.fieldIndex("effvel" + c)).toDouble(), pc.avel * pc.tevol / pc.tavol,
                            1e-9);
                EXPECT_NEAR(prof.valueAt(row, prof.fieldIndex("vdr" + c)).toDouble(), pc.vdr * interval, 1e-9);
            }
        }
    }
}

// Surface equipment: each pipe with an inside diameter adds its length times
// its pipe-flow gradient (a swivel without one adds nothing). In a hole
// inclined 30 degrees the cuttings gradient (per ft of vertical depth) is
// cos 30 x G and raises the densities at the view point and the bit by that
// over 0.052.
TEST(HydFormulas, SurfaceEquipmentAndCuttingsAtTheViewPoint) {
    CalcInputs in = plainWell();
    in.path = {hydStation(0, 30, 0, 0, 0, 0), hydStation(12000, 30, 0, 12000 * std::cos(M_PI / 6), 6000, 0)};
    setValues(in.scen, {{"surlen", 100},
                        {"surid", 3},
                        {"splen", 50},
                        {"spid", 4},
                        {"swivlen", 10},
                        {"swivid", 0},
                        {"kellen", 40},
                        {"kelid", 3.25},
                        {"viewpt", 6000}});
    const HydState s = runAt(in, 10000);
    const double psurf[5] = {21.58668884, 34.26883083, 49.02266825, 65.71848756, 84.23043166};
    for (int k = 0; k < kCases; ++k) {
        const HydSurfCase& r = s.surf[0].c[k];
        EXPECT_NEAR(r.psurf, psurf[k], 1e-8 * psurf[k]) << k;
        const double q = 300 + 100 * k;
        const double cuttings = std::cos(M_PI / 6) * 72.25 * 60 * (21.67 - 10) / (24.5 * 60 * q);
        EXPECT_NEAR(r.evpc - r.evp, cuttings, 1e-9) << k;
        EXPECT_NEAR(r.ecdc - r.ecd, cuttings, 1e-9) << k;
    }
}

// Below the bit the annulus mud stands still: each node's own annulus mud
// weight times the case's mud-weight factor, down to TD and to a view point
// under the bit. 10 ppg down to 9000 ft, 12 ppg below; bit at 8000 ft.
TEST(HydFormulas, StaticColumnBelowTheBit) {
    CalcInputs in = hydWell();
    setValues(in.scen, {{"acprofile", true}, {"viewpt", 9500}});
    in.anncirc = {{0, 1.0, {1, 1, 1, 1, 1, 1}}, {9000, 1.2, {1, 1, 1, 1, 1, 1}}};
    const HydState s = runAt(in, 8000, HydKind::Mud);
    for (int k = 0; k < kCases; ++k) {
        const double f = 1 + 2.0 * (k - 2) / 100;
        const HydSurfCase& r = s.surf[0].c[k];
        EXPECT_NEAR(r.est, (8000 * 10.0 + 1000 * 10.0 + 1000 * 12.0) / 10000 * f, 1e-9) << k;
        EXPECT_NEAR(r.esv, (8000 * 10.0 + 1000 * 10.0 + 500 * 12.0) / 9500 * f, 1e-9) << k;
        EXPECT_NEAR(r.esd, 10.0 * f, 1e-9) << k;
    }
}

// The ROP setter changes the series only; the apply operations spread ROPs and
// cuttings diameters over the hole and string nodes, case by case.
TEST(HydSeries, RopAndCuttingsDiameterSeries) {
    HydState s;
    ASSERT_TRUE(hyd_load(s, hydWell()).ok());
    hyd_setrop(s, 42);
    EXPECT_EQ(s.ropSeries, (Cases{42, 42, 42, 42, 42}));
    EXPECT_EQ(s.hole[0].rop, (Cases{60, 60, 60, 60, 60}));
    EXPECT_EQ(s.string[1].rop, (Cases{60, 60, 60, 60, 60}));
    hyd_applyrop(s);
    hyd_applycdiam(s);
    for (const HydHoleNode& n : s.hole) {
        EXPECT_EQ(n.rop, (Cases{42, 42, 42, 42, 42}));
        for (int k = 0; k < kCases; ++k)
            EXPECT_DOUBLE_EQ(n.cdiam[k], 0.1 * (k + 1)); // cdiam1 .. cdiam5
    }
    for (const HydStringNode& n : s.string) {
        EXPECT_EQ(n.rop, (Cases{42, 42, 42, 42, 42}));
        for (int k = 0; k < kCases; ++k)
            EXPECT_DOUBLE_EQ(n.cdiam[k], 0.1 * (k + 1)); // cdiam1 .. cdiam5
    }
}

// Centralisers counted per joint ("C"): quantity x length over the joint length.
TEST(HydLoad, CentralisersPerJoint) {
    CalcInputs in = hydWell();
    StringRow& dc = in.string[1];
    dc.centflag = true;
    dc.cmode = "C";
    dc.cqty = 2;
    dc.clen = 1.5;
    dc.itlen = 30;
    HydState s;
    ASSERT_TRUE(hyd_load(s, in).ok());
    EXPECT_NEAR(s.string[1].clf, 0.1, 1e-12);
}
