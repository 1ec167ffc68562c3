// The small calculators: bit hydraulics, nozzle areas and surface pipe losses.

#include "calc/smallcalcs.h"
#include "data/hbqutils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::calc;

TEST(BitHydraulics, WorkedExample) {
    // 0.75 in2, 400 gpm, 10 ppg, Cd 0.98.
    const BitHydraulics r = bithydraulics(400, 10, 0.75, 0.98, M_PI * 8.5 * 8.5 / 4);
    EXPECT_NEAR(r.dp, 245.9, 0.05);
    // The coefficient does not enter the velocity: 0.321 x 400 / 0.75 = 171.2.
    EXPECT_NEAR(r.vj, 171.2, 0.05);
    // Pressure drop times flow over 1714: 245.9 x 400 / 1714 = 57.4.
    EXPECT_NEAR(r.hhp, 57.4, 0.05);
    // Power spread over the 8.5 in circle of 56.7 in2, about 1.01 per square inch.
    EXPECT_NEAR(r.hsi, r.hhp / (M_PI * 8.5 * 8.5 / 4), 1e-12);
    EXPECT_NEAR(r.impact, 10 * 400 * r.vj / 1930, 1e-9);
    // A coefficient of 0 is 0.98; no flow gives nothing.
    EXPECT_DOUBLE_EQ(bithydraulics(400, 10, 0.75, 0, 56).dp, r.dp);
    EXPECT_EQ(bithydraulics(0, 10, 0.75, 0.98, 56).hhp, 0.0);
    // Three 12/32 in nozzles.
    EXPECT_NEAR(nozzlearea(3, 12), 0.3313, 5e-5);
    EXPECT_EQ(nozzlearea(0, 12), 0.0);
}

TEST(SurfacePipe, LossesFromTheScenarioFluid) {
    ScenarioValues scen;
    for (const auto& [n, v] : std::initializer_list<std::pair<const char*, double>>{
             {"mudwt", 10}, {"rpm600", 60}, {"rpm300", 40}, {"rpm6", 8}, {"rpm3", 7}})
        scen.set(n, v);
    // Has to agree with the binghamModel call that gives the expected loss below.
    scen.set("hmodel", "B");
    HydState s;
    hyd_readmodel(s, scen);
    hyd_readmud(s, scen);
    const double loss = surfacepipeloss(s, 500, 3.826, 100, 10);
    EXPECT_NEAR(loss, 100 * pipeLoss(binghamModel(s.pipe), 500, 3.826, 10).gradient, 1e-9);
    // The comparison above would also hold if both sides were zero, so the sign is checked
    // separately.
    EXPECT_GT(loss, 0.0);
    // A zero diameter, length or flow has to give exactly 0; an infinity or NaN from a division
    // would fail here.
    EXPECT_EQ(surfacepipeloss(s, 500, 0, 100, 10), 0.0);
    EXPECT_EQ(surfacepipeloss(s, 500, 3.826, 0, 10), 0.0);
    EXPECT_EQ(surfacepipeloss(s, 0, 3.826, 100, 10), 0.0);
}
