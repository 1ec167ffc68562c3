// The rheology kernel: model fits, regimes, the pipe and annulus losses against
// the laminar-flow laws, junk-slot geometry and nozzles.

#include "calc/rheology.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor::calc;

namespace {

Fluid fann(double r600, double r300, double r6 = 0, double r3 = 0, double mw = 10) {
    Fluid f;
    f.mw = mw;
    f.r600 = r600;
    f.r300 = r300;
    f.r6 = r6;
    f.r3 = r3;
    return f;
}

} // namespace

// PV 10, YP 10: K is the plastic viscosity per 511 1/s; the yield point is
// tau0 and is not counted into K a second time.
TEST(Rheology, BinghamThirtyTwenty) {
    const FlowModel m = flowModel(fann(30, 20), rheoModelFromCode("B"));
    EXPECT_DOUBLE_EQ(m.n, 1.0);
    EXPECT_NEAR(m.K, 10.0 / 511.0, 1e-12);
    EXPECT_DOUBLE_EQ(m.tau0, 10.0);
    EXPECT_NEAR(m.a, 0.0786, 1e-12);
    EXPECT_NEAR(m.b, 0.25, 1e-12);
    EXPECT_NEAR(m.rec, 2100.0, 1e-9);
}

// The dial model tau0 + K x rate of every fit gives back the 300 and 600 rpm
// readings at 511 and 1022 1/s (Bingham whatever the readings; the power law
// to the rounding of its 3.32 for 1 / log10 2).
TEST(Rheology, FitsReproduceTheDialReadings) {
    const double readings[][2] = {{30, 20}, {60, 40}, {80, 40}, {45, 35}, {100, 51}};
    for (const auto& r : readings) {
        const Fluid f = fann(r[0], r[1], 8, 6);
        for (RheoModel model : {RheoModel::Bingham, RheoModel::PowerLaw, RheoModel::HerschelBulkley}) {
            const FlowModel m = flowModel(f, model);
            const double tol = model == RheoModel::Bingham ? 1e-9 : 2e-3 * r[0];
            EXPECT_NEAR(m.tau0 + m.K * std::pow(511.0, m.n), r[1], tol) << r[0] << "/" << r[1] << " " << int(model);
            EXPECT_NEAR(m.tau0 + m.K * std::pow(1022.0, m.n), r[0], tol) << r[0] << "/" << r[1] << " " << int(model);
        }
    }
}

TEST(Rheology, FitsOfSixtyForty) {
    const Fluid f = fann(60, 40, 8, 7);
    const FlowModel pl = flowModel(f, RheoModel::PowerLaw);
    EXPECT_NEAR(pl.n, 0.5846, 5e-5);
    EXPECT_NEAR(pl.K, 40.0 / std::pow(511.0, pl.n), 1e-12);
    EXPECT_EQ(pl.tau0, 0.0);
    const FlowModel hb = flowModel(f, RheoModel::HerschelBulkley);
    EXPECT_DOUBLE_EQ(hb.tau0, 6.0);
    EXPECT_NEAR(hb.n, 0.6670, 5e-5);
    EXPECT_NEAR(hb.K, 34.0 / std::pow(511.0, hb.n), 1e-12);
    // A yield stress of the fluid's own wins over the low-speed readings.
    Fluid y = f;
    y.yield = 4;
    EXPECT_DOUBLE_EQ(flowModel(y, RheoModel::HerschelBulkley).tau0, 4.0);
}

TEST(Rheology, UnknownCodesAreHerschelBulkley) {
    EXPECT_EQ(rheoModelFromCode("P"), RheoModel::PowerLaw);
    EXPECT_EQ(rheoModelFromCode("B"), RheoModel::Bingham);
    for (const char* code : {"", "H", "X", "b"})
        EXPECT_EQ(rheoModelFromCode(code), RheoModel::HerschelBulkley) << code;
    // Without a yield stress and with 2 r3 < r6 the Herschel-Bulkley fit is the power law.
    const Fluid f = fann(60, 40, 10, 4);
    const FlowModel hb = flowModel(f, RheoModel::HerschelBulkley), pl = flowModel(f, RheoModel::PowerLaw);
    EXPECT_EQ(hb.tau0, 0.0);
    EXPECT_DOUBLE_EQ(hb.n, pl.n);
    EXPECT_DOUBLE_EQ(hb.K, pl.K);
}

TEST(Rheology, RegimeBoundaries) {
    const FlowModel m = flowModel(fann(30, 20), RheoModel::Bingham); // Rec 2100
    struct Case {
        double re;
        Regime regime;
    } cases[] = {{1000, Regime::Laminar},    {2100, Regime::Laminar},   {2100.5, Regime::Transition},
                 {2900, Regime::Transition}, {2901, Regime::Turbulent}, {50000, Regime::Turbulent}};
    for (const Case& c : cases) {
        Regime r = Regime::None;
        const double f = frictionFactor(m, c.re, r);
        EXPECT_EQ(r, c.regime) << c.re;
        if (c.regime == Regime::Laminar)
            EXPECT_DOUBLE_EQ(f, 16.0 / c.re);
        else // the blend never falls below the laminar factor
            EXPECT_GE(f, 16.0 / c.re) << c.re;
    }
    EXPECT_EQ(regimeText(Regime::Invalid), "Invalid parameters");
    EXPECT_EQ(regimeText(Regime::Transition), "Transition");
}

// A Newtonian fluid (n = 1, no yield, viscosity = the 300 rpm reading in cP) in
// laminar flow follows Hagen-Poiseuille in a pipe, dP/dL = mu V / (90000 D^2),
// and the narrow-slot law in an annulus, dP/dL = mu V / (60000 (Dh - Dp)^2)
// (psi/ft, V in ft/min, D in in). The kernel's dial constants (and 3.32 log 2
// for n) agree to 0.6 %.
// The power law and the Bingham plastic fit without yield point (600 rpm twice
// the 300) are that fluid.
TEST(Rheology, NewtonianLaminarLaws) {
    const Fluid oil = fann(80, 40, 0, 0, 8.33); // 40 cP
    for (RheoModel model : {RheoModel::PowerLaw, RheoModel::Bingham}) {
        const FlowModel m = flowModel(oil, model);
        ASSERT_NEAR(m.n, 1.0, 1e-3);
        const FlowLoss pipe = pipeLoss(m, 40, 4.0, 8.33);
        ASSERT_EQ(pipe.regime, Regime::Laminar);
        const double hp = 40.0 * pipe.velocity / (90000.0 * 16.0);
        EXPECT_NEAR(pipe.gradient / hp, 1.0, 6e-3) << int(model);

        const FlowLoss ann = annLoss(m, 100, 5.0, 8.5, 8.33);
        ASSERT_EQ(ann.regime, Regime::Laminar);
        const double slot = 40.0 * ann.velocity / (60000.0 * 3.5 * 3.5);
        EXPECT_NEAR(ann.gradient / slot, 1.0, 6e-3) << int(model);
    }
}

// In laminar flow the pressure gradient balances the wall shear stress:
// dP/dL = tau_w / (300 D), tau_w in lbf/100 ft2. The stress is that of the
// Herschel-Bulkley law at the wall shear rate of the pipe.
TEST(Rheology, LaminarGradientBalancesWallShear) {
    const FlowModel m = flowModel(fann(60, 40, 8, 7, 12), RheoModel::HerschelBulkley);
    const double d = 2.8125, q = 60;
    const FlowLoss r = pipeLoss(m, q, d, 12);
    ASSERT_EQ(r.regime, Regime::Laminar);
    const double v = 24.51 * q / (d * d);
    const double gamma = 1.6 * (3 * m.n + 1) / (4 * m.n) * v / d;
    const double tauW = 1.067 * (std::pow(4.0 / 3.0, m.n) * m.tau0 + m.K * std::pow(gamma, m.n));
    EXPECT_NEAR(r.gradient, tauW / (300.0 * d), 1e-3 * r.gradient);
}

// The annulus apparent viscosity, 200 K Dhy / V x (2.4 V (2n + 1) / (3n Dhy))^n cP,
// for power-law fits; the values were evaluated apart from the code.
TEST(Rheology, AnnulusApparentViscosity) {
    struct Case {
        double r600, r300, q, dp, dh, mu;
    } cases[] = {{60, 40, 300, 5, 8.5, 81.54428051},
                 {80, 40, 200, 4.5, 6.125, 37.58496805},
                 {45, 20, 500, 6.5, 12.25, 11.85870733}};
    for (const Case& c : cases) {
        const FlowModel m = flowModel(fann(c.r600, c.r300), RheoModel::PowerLaw);
        EXPECT_NEAR(annLoss(m, c.q, c.dp, c.dh, 10).viscosity, c.mu, 1e-8 * c.mu) << c.r600 << "/" << c.r300;
    }
}

TEST(Rheology, LossesGrowWithFlow) {
    for (RheoModel model : {RheoModel::PowerLaw, RheoModel::Bingham, RheoModel::HerschelBulkley}) {
        const FlowModel m = flowModel(fann(60, 40, 8, 7, 11), model);
        double lastPipe = 0, lastAnn = 0;
        bool sawTurbulent = false;
        for (double q = 25; q <= 1500; q += 25) {
            const FlowLoss p = pipeLoss(m, q, 4.276, 11);
            const FlowLoss a = annLoss(m, q, 5.0, 8.5, 11);
            EXPECT_GT(p.gradient, lastPipe) << int(model) << " " << q;
            EXPECT_GT(a.gradient, lastAnn) << int(model) << " " << q;
            lastPipe = p.gradient;
            lastAnn = a.gradient;
            sawTurbulent = sawTurbulent || p.regime == Regime::Turbulent;
        }
        EXPECT_TRUE(sawTurbulent);
    }
}

TEST(Rheology, InvalidParameters) {
    const FlowModel m = flowModel(fann(60, 40), RheoModel::PowerLaw);
    const FlowLoss cases[] = {
        pipeLoss(m, 0, 4, 10),
        pipeLoss(m, -5, 4, 10),
        pipeLoss(m, 300, 0, 10),
        annLoss(m, 300, 8.5, 8.5, 10),
        annLoss(m, 0, 5, 8.5, 10),
        pipeLoss(FlowModel{}, 300, 4, 10),
        // Readings the fits cannot use (no 300 rpm) give no parameters rather than NaN.
        pipeLoss(flowModel(fann(0, 0), RheoModel::HerschelBulkley), 300, 4, 10),
    };
    for (const FlowLoss& r : cases) {
        EXPECT_EQ(r.regime, Regime::Invalid);
        EXPECT_EQ(r.gradient, 0.0);
        EXPECT_EQ(r.velocity, 0.0);
        EXPECT_EQ(r.reynolds, 0.0);
    }
}

TEST(Rheology, JunkSlotAnnulus) {
    const FlowModel m = flowModel(fann(60, 40, 8, 7), RheoModel::HerschelBulkley);
    SlotGeometry g;
    // Blades as large as the hole: the slots are the whole flow area.
    const FlowLoss r = annLossSlots(m, 400, 8.5, 8.5, 12.0, 10, g);
    EXPECT_EQ(g, SlotGeometry::Ok);
    EXPECT_NEAR(r.velocity, 24.51 * 400 / (4.0 * 12.0 / M_PI), 1e-9);
    EXPECT_GT(r.gradient, 0.0);
    // The plain annulus refuses the same geometry.
    EXPECT_EQ(annLoss(m, 400, 8.5, 8.5, 10).regime, Regime::Invalid);
    // Slots wider than the pipe: computed with an effective diameter of 0, and reported.
    annLossSlots(m, 400, 3.0, 8.5, 10.0, 10, g);
    EXPECT_EQ(g, SlotGeometry::NegativeEffective);
    annLossSlots(m, 400, 8.5, 8.5, -1.0, 10, g);
    EXPECT_EQ(g, SlotGeometry::AreaNotPositive);
}

TEST(Rheology, NozzleLoss) {
    // 400 gpm of 10 ppg through 0.75 in2 at Cd 0.98.
    EXPECT_NEAR(nozzleLoss(400, 0.75, 10, 0.98), 245.9, 0.05);
    EXPECT_DOUBLE_EQ(nozzleLoss(400, 0.75, 10, 0.0), nozzleLoss(400, 0.75, 10, 0.98));
    EXPECT_EQ(nozzleLoss(400, 0.0, 10, 0.98), 0.0);
}
