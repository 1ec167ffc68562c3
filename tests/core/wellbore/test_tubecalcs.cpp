// Tube strength against an independent evaluation of the same API 5C3 / RP 7G
// formulas (values to 4 decimals), and against published table values.

#include "wellbore/tubecalcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zelkor::wellbore;

namespace {

struct TubeCase {
    const char* name;
    double od, id, yield, wall, tension;
    double expTension, expBurst, expCollapse, expTorsion;
    CollapseRegime regime;
};

// Casing and drill pipe sizes covering the four collapse regimes, full and
// reduced wall (premium 80 %, class 2 70 %), a tension, and tubes just either
// side of each N-80 regime boundary (D/t at the boundary x (1 -+ 1e-5)).
const TubeCase kCases[] = {
    {"9-5/8 47 N-80", 9.625, 8.681, 80000, 100, 0, 1085788.7078, 6865.4545, 4754.0369, 227820.0584,
     CollapseRegime::Plastic},
    {"9-5/8 40 K-55", 9.625, 8.835, 55000, 100, 0, 629957.6567, 3950.0000, 2570.1186, 134299.9245,
     CollapseRegime::Plastic},
    {"13-3/8 54.5 K-55", 13.375, 12.615, 55000, 100, 0, 853242.4275, 2734.5794, 1130.4653, 259220.6030,
     CollapseRegime::Transition},
    {"20 94 K-55", 20, 19.124, 55000, 100, 0, 1480471.0769, 2107.8750, 515.4677, 681367.1670, CollapseRegime::Elastic},
    {"3-1/2 15.5 E-75", 3.5, 2.602, 75000, 100, 0, 322774.8476, 16837.5000, 16774.2735, 21085.7219,
     CollapseRegime::Yield},
    {"5 19.5 E-75", 5, 4.276, 75000, 100, 0, 395594.6876, 9502.5000, 9961.6028, 41166.7610, CollapseRegime::Plastic},
    {"5 19.5 E-75 premium", 5, 4.276, 75000, 80, 0, 311535.5077, 8688.0000, 7040.9083, 32285.4696,
     CollapseRegime::Plastic},
    {"5 19.5 S-135 class 2", 5, 4.276, 135000, 70, 0, 486777.9837, 13683.6000, 7078.8420, 50356.3601,
     CollapseRegime::Plastic},
    {"5 19.5 G-105 250 klbf", 5, 4.276, 105000, 100, 250000, 553832.5627, 13303.5000, 9740.3088, 57633.4653,
     CollapseRegime::Plastic},
    {"7 N-80 below yield/plastic", 7, 5.954030076661938, 80000, 100, 0, 851341.8172, 10459.6992, 11060.8374,
     123465.3566, CollapseRegime::Yield},
    {"7 N-80 above yield/plastic", 7, 5.954050995851213, 80000, 100, 0, 851326.1653, 10459.4900, 11060.5522,
     123463.4509, CollapseRegime::Plastic},
    {"7 N-80 below plastic/transition", 7, 6.376978141476904, 80000, 100, 0, 523650.0747, 6230.2186, 3639.3775,
     80631.9750, CollapseRegime::Plastic},
    {"7 N-80 above plastic/transition", 7, 6.376990601789472, 80000, 100, 0, 523640.0895, 6230.0940, 3639.1971,
     80630.5803, CollapseRegime::Transition},
    {"7 N-80 below transition/elastic", 7, 6.548619091335821, 80000, 100, 0, 384253.7264, 4513.8091, 1680.1461,
     60631.5939, CollapseRegime::Transition},
    {"7 N-80 above transition/elastic", 7, 6.548628118863719, 80000, 100, 0, 384246.2975, 4513.7188, 1680.0431,
     60630.4997, CollapseRegime::Elastic},
};

} // namespace

TEST(TubeStrength, MatchesTheFormulasOverCasingAndDrillPipeSizes) {
    for (const TubeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TubeStrength s;
        ASSERT_TRUE(pipestrength(s, c.od, c.id, c.yield, c.wall, c.tension));
        EXPECT_NEAR(s.tension, c.expTension, 0.01);
        EXPECT_NEAR(s.burst, c.expBurst, 0.01);
        EXPECT_NEAR(s.collapse, c.expCollapse, 0.01);
        EXPECT_NEAR(s.torsion, c.expTorsion, 0.01);
        EXPECT_EQ(s.regime, c.regime);
    }
}

// Published figures (API RP 7G drill pipe, API 5C3 casing) round the same
// formulas, to the unit for drill pipe and to 10 psi / 1000 lbf for casing.
TEST(TubeStrength, AgreesWithPublishedTables) {
    struct Published {
        double od, id, yield, wall;
        double tension, burst, collapse, torsion, tol, tensionTol;
    };
    const Published rows[] = {
        {5, 4.276, 75000, 100, 395595, 9503, 9962, 41167, 1, 1},       // 5 in 19.50 E-75 new
        {5, 4.276, 75000, 80, 311535, 8688, 7041, 32285, 1, 1},        // premium
        {9.625, 8.681, 80000, 100, 1086000, 6870, 4760, -1, 10, 1000}, // 9-5/8 in 47 N-80
        {20, 19.124, 55000, 100, 1480000, 2110, 520, -1, 10, 1000},    // 20 in 94 K-55
    };
    for (const Published& p : rows) {
        TubeStrength s;
        ASSERT_TRUE(pipestrength(s, p.od, p.id, p.yield, p.wall, 0));
        EXPECT_NEAR(s.tension, p.tension, p.tensionTol) << p.od;
        EXPECT_NEAR(s.burst, p.burst, p.tol) << p.od;
        EXPECT_NEAR(s.collapse, p.collapse, p.tol) << p.od;
        if (p.torsion > 0) {
            EXPECT_NEAR(s.torsion, p.torsion, p.tol) << p.od;
        }
    }
}

TEST(TubeStrength, FullWallWithoutTensionUsesTheGradeAndTheBurstWallFactor) {
    TubeStrength s;
    ASSERT_TRUE(pipestrength(s, 5, 4, 100000, 100, 0));
    EXPECT_DOUBLE_EQ(s.burst, 0.875 * 2 * 100000 * 0.5 / 5);
    ASSERT_TRUE(pipestrength(s, 5, 4, 100000, 50, 0));
    EXPECT_DOUBLE_EQ(s.burst, 0.5 * 2 * 100000 * 0.5 / 5);
    // Half the wall from the outside: OD 4.5 on the same bore.
    EXPECT_NEAR(s.tension, 0.785398163397448 * (4.5 * 4.5 - 16) * 100000, 1e-6);
    EXPECT_NEAR(s.slenderness, 4.5 / 0.25, 1e-12);
}

TEST(TubeStrength, RefusesImpossibleTubesAndLeavesEveryResultUnset) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double bad[][5] = {
        {5, 5, 75000, 100, 0},   // id = od
        {5, 6, 75000, 100, 0},   // id > od
        {5, 0, 75000, 100, 0},   // no bore
        {5, 4, 0, 100, 0},       // no yield
        {5, 4, 75000, 100, -1},  // negative tension
        {nan, 4, 75000, 100, 0}, // not a number
        {5, 4, 75000, 0, 0},     // no wall left
        {5, 4, 75000, 0, 1000},  // no wall left, under tension
        {5, 4, 75000, -10, 0},   // less than no wall
    };
    ASSERT_TRUE(pipestrength(5, 4.276, 75000, 100, 0));
    for (const auto& b : bad) {
        EXPECT_FALSE(pipestrength(b[0], b[1], b[2], b[3], b[4]));
        EXPECT_EQ(pipetension(), -999.0f);
        EXPECT_EQ(pipeburst(), -999.0f);
        EXPECT_EQ(pipecollapse(), -999.0f);
        EXPECT_EQ(pipetorsion(), -999.0f);
    }
}

TEST(TubeStrength, TensionAboveTheCapacityKeepsOnlyTheTorsionWhileTheRootExists) {
    TubeStrength full;
    ASSERT_TRUE(pipestrength(full, 5, 4.276, 75000, 100, 0));
    // Axial stress 1.1 x yield: within 2/sqrt(3), torsion only.
    EXPECT_FALSE(pipestrength(5, 4.276, 75000, 100, full.tension * 1.1));
    EXPECT_NEAR(pipetorsion(), full.torsion, 0.01);
    EXPECT_EQ(pipetension(), -999.0f);
    EXPECT_EQ(pipecollapse(), -999.0f);
    EXPECT_EQ(pipeburst(), -999.0f);
    // 1.2 x yield is past 2/sqrt(3) = 1.1547: nothing.
    EXPECT_FALSE(pipestrength(5, 4.276, 75000, 100, full.tension * 1.2));
    EXPECT_EQ(pipetorsion(), -999.0f);
}

// Near the tension capacity the equivalent grade tends to 0 and the root of the
// plastic/yield boundary loses its real value; the call fails there and only
// the collapse is unset. Above the capacity only the torsion may remain.
// Collapses from an independent evaluation of the formulas; kFail where the
// arithmetic fails (a negative root or a division by zero).
TEST(TubeStrength, TensionsUpToAndBeyondTheCapacityFailWhereTheArithmeticDoes) {
    constexpr double kFail = -1;
    const double fractions[] = {0.5, 0.97, 0.98, 0.985, 0.99, 0.9999, 1.0001, 1.1, 1.2};
    struct Grade {
        const char* name;
        double od, id, yield;
        double tension, burst, torsion;
        double collapse[std::size(fractions)];
    };
    const Grade grades[] = {
        {"5 19.5 E-75",
         5,
         4.276,
         75000,
         395594.6876,
         9502.5000,
         41166.7610,
         {6561.91, 1110.24, kFail, kFail, kFail, kFail, kFail, kFail, kFail}},
        {"5 19.5 N-80",
         5,
         4.276,
         80000,
         421967.6668,
         10136.0000,
         43911.2117,
         {6999.37, 1152.66, 931.87, kFail, kFail, kFail, kFail, kFail, kFail}},
        {"5 19.5 G-105",
         5,
         4.276,
         105000,
         553832.5627,
         13303.5000,
         57633.4653,
         {9186.67, 1363.76, 1075.86, 927.82, kFail, kFail, kFail, kFail, kFail}},
        {"5 19.5 S-135",
         5,
         4.276,
         135000,
         712070.4378,
         17104.5000,
         74100.1697,
         {11315.40, 1042.95, 1247.64, 1058.37, kFail, kFail, kFail, kFail, kFail}},
        {"9-5/8 47 E-75",
         9.625,
         8.681,
         75000,
         1017926.9136,
         6436.3636,
         213581.3047,
         {3611.79, 819.89, kFail, kFail, kFail, kFail, kFail, kFail, kFail}},
        {"9-5/8 47 N-80",
         9.625,
         8.681,
         80000,
         1085788.7078,
         6865.4545,
         227820.0584,
         {3760.17, 842.91, 722.69, kFail, kFail, kFail, kFail, kFail, kFail}},
        {"9-5/8 47 G-105",
         9.625,
         8.681,
         105000,
         1425097.6790,
         9010.9091,
         299013.8266,
         {4399.37, 956.96, 801.20, 720.48, kFail, kFail, kFail, kFail, kFail}},
        {"9-5/8 47 S-135",
         9.625,
         8.681,
         135000,
         1832268.4444,
         11585.4545,
         384446.3485,
         {4949.73, 724.21, 894.34, 791.69, kFail, kFail, kFail, kFail, kFail}},
    };
    for (const Grade& g : grades) {
        for (size_t f = 0; f < std::size(fractions); ++f) {
            const double fraction = fractions[f];
            SCOPED_TRACE(std::string(g.name) + " at " + std::to_string(fraction));
            const bool ok = g.collapse[f] != kFail;
            EXPECT_EQ(pipestrength(g.od, g.id, g.yield, 100, fraction * g.tension), ok);
            if (ok)
                EXPECT_NEAR(pipecollapse(), g.collapse[f], 0.01);
            else
                EXPECT_EQ(pipecollapse(), -999.0f);
            const bool below = fraction < 1;
            EXPECT_NEAR(pipetension(), below ? g.tension : -999, below ? 0.2 : 0);
            EXPECT_NEAR(pipeburst(), below ? g.burst : -999, below ? 0.01 : 0);
            // Torsion stays while the equivalent-grade root exists (2/sqrt(3) = 1.1547).
            const bool torsion = fraction < 1.15;
            EXPECT_NEAR(pipetorsion(), torsion ? g.torsion : -999, torsion ? 0.05 : 0);
        }
    }
}
