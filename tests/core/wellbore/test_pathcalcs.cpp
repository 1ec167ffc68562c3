#include "wellbore/pathcalcs.h"

#include "arcfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace zelkor::wellbore;
using zelkor::wellbore::test::kRad;
using zelkor::wellbore::test::RefPath;
using zelkor::wellbore::test::RefPoint;

namespace {

double aziDiff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

// The brief's tolerance: a millionth of a foot per thousand feet of path.
double positionTolerance(double pathLength) {
    return 1e-6 * std::max(1.0, pathLength / 1000.0);
}

void expectOnPath(const SurveyPoint& got, const RefPoint& want, double tol, const char* what) {
    SCOPED_TRACE(testing::Message() << what << " at md " << want.md);
    EXPECT_NEAR(got.tvd, want.tvd, tol);
    EXPECT_NEAR(got.north, want.north, tol);
    EXPECT_NEAR(got.east, want.east, tol);
    EXPECT_NEAR(got.inc, want.inc, 1e-9);
    EXPECT_GE(got.azi, 0.0);
    EXPECT_LT(got.azi, 360.0);
    if (want.inc > 1e-6) {
        EXPECT_NEAR(aziDiff(got.azi, want.azi), 0.0, 1e-9);
    }
}

void setStation(PathCalcs& pc, int which, const RefPoint& p) {
    if (which == 1)
        pc.setstation1(p.md, p.inc, p.azi, p.tvd, p.north, p.east);
    else
        pc.setstation2(p.md, p.inc, p.azi, p.tvd, p.north, p.east);
}

} // namespace

TEST(PathCalcs, BuildIntervalMatchesHandCalculation) {
    PathCalcs pc;
    pc.setstation1(1000, 10, 0, 0, 0, 0);
    pc.setstation2(1100, 20, 0, 0, 0, 0);
    EXPECT_NEAR(pc.mincurve(), 10.0, 1e-12);
    EXPECT_NEAR(pc.dogleg(), 10.0, 1e-12);
    EXPECT_NEAR(pc.ratioFactor(), 1.002546, 1e-6);

    SurveyPoint mid = pc.interpstation(1050);
    EXPECT_NEAR(mid.inc, 15.0, 1e-12);
    EXPECT_NEAR(mid.azi, 0.0, 1e-12);
    EXPECT_NEAR(mid.tvd, 48.799, 5e-4);
    EXPECT_NEAR(mid.north, 10.819, 5e-4);
    EXPECT_NEAR(mid.east, 0.0, 1e-12);
    // Textbook minimum curvature over the first half: ratio factor of 5 degrees.
    const double rf5 = std::tan(2.5 * kRad) / (2.5 * kRad);
    EXPECT_NEAR(rf5, 1.000635, 1e-6);
    EXPECT_NEAR(mid.tvd, 25.0 * (std::cos(15 * kRad) + std::cos(10 * kRad)) * rf5, 1e-10);
    EXPECT_NEAR(mid.north, 25.0 * (std::sin(15 * kRad) + std::sin(10 * kRad)) * rf5, 1e-10);

    SurveyPoint end = pc.interpstation(1100);
    EXPECT_NEAR(end.inc, 20.0, 1e-12);
    EXPECT_NEAR(end.tvd, 96.470, 5e-4);
    EXPECT_NEAR(end.north, 25.849, 5e-4);

    SurveyPoint start = pc.interpstation(1000);
    EXPECT_NEAR(start.inc, 10.0, 1e-12);
    EXPECT_EQ(start.tvd, 0.0);
    EXPECT_EQ(start.north, 0.0);
}

TEST(PathCalcs, SeverityIsPer100LengthUnits) {
    struct Case {
        double md2;
        double severity;
    } cases[] = {{1100, 3.0}, {1050, 6.0}, {1000, 0.0}, {900, -3.0}};
    for (const Case& c : cases) {
        PathCalcs pc;
        pc.setstation1(1000, 10, 0, 0, 0, 0);
        pc.setstation2(c.md2, 13, 0, 0, 0, 0);
        EXPECT_NEAR(pc.mincurve(), c.severity, 1e-12) << c.md2;
        EXPECT_NEAR(pc.dogleg(), 3.0, 1e-12) << "the dogleg is computed even over no length";
    }
}

TEST(PathCalcs, ZeroLengthIntervalGivesStationOne) {
    PathCalcs pc;
    pc.setstation1(500, 12, 370, 480, 30, -20);
    pc.setstation2(500, 40, 90, 999, 999, 999);
    EXPECT_EQ(pc.mincurve(), 0.0);
    for (double md : {400.0, 500.0, 650.0}) {
        SurveyPoint p = pc.interpstation(md);
        EXPECT_EQ(p.inc, 12);
        EXPECT_NEAR(p.azi, 10, 1e-12) << "azimuths are handed back within 0-360";
        EXPECT_EQ(p.tvd, 480);
        EXPECT_EQ(p.north, 30);
        EXPECT_EQ(p.east, -20);
    }
}

TEST(PathCalcs, IdenticalDirectionsInterpolateBetweenGivenPositions) {
    PathCalcs pc;
    pc.setstation1(1000, 30, 45, 900, 100, 100);
    pc.setstation2(1100, 30, 45, 990, 130, 140);
    EXPECT_EQ(pc.mincurve(), 0.0);
    EXPECT_EQ(pc.dogleg(), 0.0);
    EXPECT_EQ(pc.ratioFactor(), 1.0);
    SurveyPoint p = pc.interpstation(1025);
    EXPECT_DOUBLE_EQ(p.tvd, 922.5);
    EXPECT_DOUBLE_EQ(p.north, 107.5);
    EXPECT_DOUBLE_EQ(p.east, 110.0);
    EXPECT_EQ(p.inc, 30);
    EXPECT_EQ(p.azi, 45);
}

TEST(PathCalcs, VerticalStationTakesTheOtherAzimuth) {
    struct Case {
        double inc1, azi1, inc2, azi2, dogleg, azi1After, azi2After;
    } cases[] = {
        {0, 123, 7, 45, 7, 45, 45},   // kick-off: a pure build in station 2's azimuth
        {9, 200, 0, 10, 9, 200, 200}, // back to vertical: a pure drop
        {0, 30, 0, 80, 0, 80, 80},    // both vertical: station 2's azimuth stays
    };
    for (const Case& c : cases) {
        PathCalcs pc;
        pc.setstation1(0, c.inc1, c.azi1, 0, 0, 0);
        pc.setstation2(100, c.inc2, c.azi2, 0, 0, 0);
        pc.mincurve();
        EXPECT_NEAR(pc.dogleg(), c.dogleg, 1e-12);
        EXPECT_EQ(pc.state().station1.azi, c.azi1After);
        EXPECT_EQ(pc.state().station2.azi, c.azi2After);
        if (c.dogleg > 0) {
            // Every interpolated direction lies in the one vertical plane.
            for (double md : {0.0, 1e-9, 30.0, 100.0}) {
                SurveyPoint p = pc.interpstation(md);
                EXPECT_NEAR(aziDiff(p.azi, c.azi1After), 0.0, 1e-9) << md;
                EXPECT_NEAR(p.east * std::cos(c.azi1After * kRad) - p.north * std::sin(c.azi1After * kRad), 0.0, 1e-12);
            }
        }
    }
}

TEST(PathCalcs, AzimuthsAcrossNorthFaceEachOther) {
    struct Case {
        double azi1, azi2, azi1After, azi2After;
    } cases[] = {
        {350, 10, 350, 370},
        {10, 350, 370, 350},
        {370, 20, 10, 20},    // as nextstation leaves it after a turn across north
        {100, 280, 100, 280}, // exactly 180 apart: left alone
    };
    for (const Case& c : cases) {
        PathCalcs pc;
        pc.setstation1(1000, 30, c.azi1, 0, 0, 0);
        pc.setstation2(1100, 30, c.azi2, 0, 0, 0);
        pc.mincurve();
        EXPECT_EQ(pc.state().station1.azi, c.azi1After);
        EXPECT_EQ(pc.state().station2.azi, c.azi2After);
    }

    // The 350 -> 10 turn: the dogleg of a 20 degree turn at 30 degrees.
    PathCalcs pc;
    pc.setstation1(1000, 30, 350, 0, 0, 0);
    pc.setstation2(1100, 30, 10, 0, 0, 0);
    pc.mincurve();
    const double s30 = std::sin(30 * kRad);
    EXPECT_NEAR(pc.dogleg(), std::acos(1 - s30 * s30 * (1 - std::cos(20 * kRad))) / kRad, 1e-10);
    double last = -1;
    for (double md = 1000; md <= 1100; md += 10) {
        SurveyPoint p = pc.interpstation(md);
        EXPECT_GE(p.azi, 0.0);
        EXPECT_LT(p.azi, 360.0);
        const double turned = aziDiff(p.azi, 350.0);
        EXPECT_GT(turned, last - 1e-12) << "the turn runs one way through north";
        last = turned;
    }
    EXPECT_NEAR(aziDiff(pc.interpstation(1050).azi, 0.0), 0.0, 1e-9);

    // Azimuths well outside 0-360 still end up within 180 of each other (W4).
    pc.setstation1(0, 30, -30, 0, 0, 0);
    pc.setstation2(100, 30, 700, 0, 0, 0);
    pc.mincurve();
    EXPECT_LE(std::abs(pc.state().station1.azi - pc.state().station2.azi), 180.0);
    EXPECT_NEAR(pc.dogleg(), 10.0 * s30, 0.01);
}

TEST(PathCalcs, RatioFactorIsOneBelowTheThreshold) {
    for (double beta : {0.99e-5, 1.01e-5, 0.5, 2.0}) {
        PathCalcs pc;
        pc.setstation1(0, 10, 0, 0, 0, 0);
        pc.setstation2(100, 10, 0, 0, 0, 0);
        pc.setdoglegsev(beta / kRad);
        if (beta < 1e-5)
            EXPECT_EQ(pc.ratioFactor(), 1.0);
        else
            EXPECT_NEAR(pc.ratioFactor(), std::tan(beta / 2) / (beta / 2), 1e-14);
    }
}

TEST(PathCalcs, SetdoglegsevZeroIsStraight) {
    PathCalcs pc;
    pc.setstation1(0, 10, 20, 0, 0, 0);
    pc.setstation2(200, 40, 80, 180, 40, 60);
    pc.setdoglegsev(0);
    SurveyPoint p = pc.interpstation(50);
    EXPECT_DOUBLE_EQ(p.tvd, 45);
    EXPECT_DOUBLE_EQ(p.north, 10);
    EXPECT_DOUBLE_EQ(p.east, 15);
    EXPECT_EQ(p.inc, 40);
    EXPECT_EQ(p.azi, 80);
}

TEST(PathCalcs, SetdoglegsevWithTheDirectionsSeverityIsTheArc) {
    PathCalcs byDirections, bySeverity;
    for (PathCalcs* pc : {&byDirections, &bySeverity}) {
        pc->setstation1(2000, 25, 350, 1900, 300, -40);
        pc->setstation2(2100, 33, 15, 0, 0, 0);
    }
    const double dls = byDirections.mincurve();
    bySeverity.setdoglegsev(dls);
    for (double md : {2000.0, 2033.0, 2100.0, 2250.0}) {
        SurveyPoint a = byDirections.interpstation(md), b = bySeverity.interpstation(md);
        EXPECT_NEAR(a.inc, b.inc, 1e-9) << md;
        EXPECT_NEAR(aziDiff(a.azi, b.azi), 0.0, 1e-9) << md;
        EXPECT_NEAR(a.tvd, b.tvd, 1e-9) << md;
        EXPECT_NEAR(a.north, b.north, 1e-9) << md;
        EXPECT_NEAR(a.east, b.east, 1e-9) << md;
    }
}

TEST(PathCalcs, SetdoglegsevBlendsTheDirectionsOverTheGivenDogleg) {
    // The directions turn by far more than the given 5 degrees; the curve still
    // leads from station 1's direction into station 2's.
    PathCalcs pc;
    pc.setstation1(1000, 10, 0, 950, 20, 5);
    pc.setstation2(1100, 30, 40, 0, 0, 0);
    pc.setdoglegsev(5);
    EXPECT_EQ(pc.doglegSeverity(), 5);
    EXPECT_NEAR(pc.dogleg(), 5, 1e-12);

    const double beta = 5 * kRad;
    const test::V3 t1 = test::tangentOf(10, 0), t2 = test::tangentOf(30, 40);
    for (double f : {0.0, 0.25, 1.0, 1.5}) {
        const double w1 = std::sin((1 - f) * beta) / std::sin(beta), w2 = std::sin(f * beta) / std::sin(beta);
        test::V3 t = test::add(test::scale(t1, w1), test::scale(t2, w2));
        t = test::scale(t, 1 / std::sqrt(test::dot3(t, t)));
        const double theta = f * beta;
        const double rf = theta < 1e-5 ? 1.0 : std::tan(theta / 2) / (theta / 2);
        const test::V3 step = test::scale(test::add(t1, t), 100 * f / 2 * rf);
        SurveyPoint p = pc.interpstation(1000 + 100 * f);
        EXPECT_NEAR(p.inc, std::atan2(std::hypot(t[0], t[1]), t[2]) / kRad, 1e-9) << f;
        EXPECT_NEAR(aziDiff(p.azi, std::atan2(t[1], t[0]) / kRad), 0.0, 1e-9) << f;
        EXPECT_NEAR(p.tvd, 950 + step[2], 1e-9) << f;
        EXPECT_NEAR(p.north, 20 + step[0], 1e-9) << f;
        EXPECT_NEAR(p.east, 5 + step[1], 1e-9) << f;
    }
    EXPECT_NEAR(pc.interpstation(1100).inc, 30, 1e-9);
    EXPECT_NEAR(pc.interpstation(1100).azi, 40, 1e-9);
}

TEST(PathCalcs, HalfTurnsStayFinite) {
    // Exactly opposite directions: no single arc; the engine takes the one in
    // the vertical plane, a half circle whose chord is 2 L / pi.
    PathCalcs pc;
    pc.setstation1(0, 90, 0, 0, 0, 0);
    pc.setstation2(100, 90, 180, 0, 0, 0);
    EXPECT_NEAR(pc.mincurve(), 180, 1e-12);
    for (double md : {0.0, 25.0, 50.0, 100.0, 130.0}) {
        SurveyPoint p = pc.interpstation(md);
        EXPECT_TRUE(std::isfinite(p.tvd) && std::isfinite(p.north) && std::isfinite(p.east) && std::isfinite(p.inc) &&
                    std::isfinite(p.azi))
            << md;
    }
    SurveyPoint end = pc.interpstation(100);
    EXPECT_NEAR(std::hypot(end.tvd, std::hypot(end.north, end.east)), 200 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(end.inc, 90, 1e-9);
    EXPECT_NEAR(aziDiff(end.azi, 180), 0, 1e-9);

    // A given severity of half a turn or more over the interval: a true arc of
    // that severity, turning from station 1 towards station 2.
    pc.setstation1(0, 20, 0, 0, 0, 0);
    pc.setstation2(100, 40, 0, 0, 0, 0);
    pc.setdoglegsev(200);
    SurveyPoint p = pc.interpstation(10);
    EXPECT_NEAR(p.inc, 40, 1e-9);
    p = pc.interpstation(100);
    EXPECT_TRUE(std::isfinite(p.tvd) && std::isfinite(p.north));
    EXPECT_NEAR(std::hypot(p.tvd, p.north), 2 * (100 / (2 * std::numbers::pi * 200 / 360)) * std::sin(100 * kRad), 1e-9)
        << "chord of a 200 degree arc";
}

TEST(PathCalcs, ArcsOfAnyOrientationAreReproducedExactly) {
    struct Case {
        const char* name;
        double inc0, azi0, dls, toolface, length, step;
    } cases[] = {
        {"build", 10, 0, 10, 0, 100, 50},
        {"right turn across north", 60, 340, 5, 90, 800, 100},
        {"left turn across north, horizontal", 90, 10, 10, 270, 600, 90},
        {"build past horizontal", 80, 45, 8, 0, 600, 100},
        {"drop through vertical", 20, 90, 4, 180, 1000, 100},
        {"oblique", 35, 200, 3, 135, 2000, 93.7},
        {"sharp doglegs", 45, 300, 30, 60, 500, 100},
        {"pointing upwards", 120, 170, 6, 200, 1000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPath path(1000, c.inc0, c.azi0, {150, -75, 900});
        path.add(c.length, c.dls, c.toolface);
        const std::vector<double> mds = path.stationDepths(c.step);
        PathCalcs pc;
        for (std::size_t i = 1; i < mds.size(); ++i) {
            const RefPoint a = path.at(mds[i - 1]), b = path.at(mds[i]);
            setStation(pc, 1, a);
            setStation(pc, 2, b);
            EXPECT_NEAR(pc.mincurve(), c.dls, 1e-9);
            for (double f : {0.0, 0.1, 0.5, 0.77, 1.0})
                expectOnPath(pc.interpstation(a.md + f * (b.md - a.md)), path.at(a.md + f * (b.md - a.md)),
                             positionTolerance(b.md - 1000), "interval");
        }
    }

    // A kick-off from exactly vertical: station 1 has no azimuth of its own.
    RefPath kick(500, 0, 0);
    kick.addWithNormal(300, 6, test::tangentOf(90, 30));
    PathCalcs pc;
    setStation(pc, 1, kick.at(500));
    setStation(pc, 2, kick.at(600));
    EXPECT_NEAR(pc.mincurve(), 6, 1e-9);
    for (double md : {500.0, 520.0, 600.0})
        expectOnPath(pc.interpstation(md), kick.at(md), 1e-9, "kick-off");
    EXPECT_NEAR(pc.interpstation(500).azi, 30, 1e-9) << "the vertical station takes the azimuth of the build";
}

TEST(PathCalcs, CurveContinuesBeyondStationTwo) {
    // Interpolating past station 2 follows the same circle, also beyond a half
    // turn, where the textbook ratio factor has no finite value.
    RefPath path(1000, 30, 100, {800, 10, 20});
    path.add(3000, 10, 45);
    PathCalcs pc;
    setStation(pc, 1, path.at(1000));
    setStation(pc, 2, path.at(1100));
    pc.mincurve();
    for (double md = 1100; md <= 3700; md += 100)
        expectOnPath(pc.interpstation(md), path.at(md), 1e-8, "beyond station 2");
    expectOnPath(pc.interpstation(2800), path.at(2800), 1e-8, "half a turn from station 1");
    expectOnPath(pc.interpstation(950), path.at(950), 1e-8, "above station 1");
}

TEST(PathCalcs, LongWellWalkedStationByStationDoesNotDrift) {
    // 20,000 ft: kick-off, build, a turn across north, hold, a drop and a build
    // past horizontal; stations about every 97 ft.
    const RefPath path = test::longWell();
    ASSERT_NEAR(path.endMd(), 20000, 1e-9);
    const std::vector<double> mds = path.stationDepths(97);

    // Station 1 always carries the engine's own previous result, so errors
    // would add up along the curves. (A straight interval interpolates between
    // the two given positions, so station 2 is given its surveyed position.)
    PathCalcs pc;
    RefPoint start = path.at(0);
    setStation(pc, 1, start);
    double worst = 0;
    for (std::size_t i = 1; i < mds.size(); ++i) {
        const RefPoint want = path.at(mds[i]);
        setStation(pc, 2, want);
        pc.mincurve();
        const SurveyPoint got = pc.interpstation(want.md);
        pc.setstation2(want.md, want.inc, want.azi, got.tvd, got.north, got.east);
        pc.nextstation();
        const double err = std::hypot(got.tvd - want.tvd, std::hypot(got.north - want.north, got.east - want.east));
        worst = std::max(worst, err);
        ASSERT_LE(err, positionTolerance(want.md)) << "md " << want.md;
    }
    EXPECT_LT(worst, 1e-7);
}

TEST(PathCalcs, NextstationKeepsTheAdjustedAzimuths) {
    PathCalcs pc;
    pc.setstation1(0, 30, 350, 0, 0, 0);
    pc.setstation2(100, 30, 10, 90, 5, 1);
    pc.mincurve();
    pc.nextstation();
    EXPECT_EQ(pc.state().station1.md, 100);
    EXPECT_EQ(pc.state().station1.azi, 370);
    EXPECT_EQ(pc.state().station1.tvd, 90);
    EXPECT_EQ(pc.state().station1.north, 5);
}

TEST(PathCalcs, SharedEngineServesTheProcedures) {
    std::array<double, 16> pars{};
    pars[3] = 7.5;
    setplanpars(pars);
    std::array<bool, 18> flags{};
    flags[17] = true;
    setplanflags(flags);
    setstation1(1000, 10, 0, 0, 0, 0);
    setstation2(1100, 20, 0, 0, 0, 0);
    EXPECT_NEAR(mincurve(), 10, 1e-12);
    double inc, azi, tvd, north, east;
    interpstation(1050, inc, azi, tvd, north, east);
    EXPECT_NEAR(inc, 15, 1e-12);
    EXPECT_NEAR(tvd, 48.799, 5e-4);
    nextstation();
    EXPECT_EQ(pathcalcs().state().station1.md, 1100);
    EXPECT_EQ(pathcalcs().state().planPars[3], 7.5);
    EXPECT_TRUE(pathcalcs().state().planFlags[17]);
    setdoglegsev(0);
    EXPECT_EQ(pathcalcs().doglegSeverity(), 0);
}

TEST(PathCalcs, DoglegEqualsTheTextbookArcCosine) {
    // The engine's cancellation-free form against acos(cos dI - sin I1 sin I2 (1 - cos dA))
    // wherever the arc cosine is well conditioned.
    std::uint32_t state = 12345;
    auto uniform = [&](double lo, double hi) {
        state = state * 134775813u + 1u;
        return lo + (hi - lo) * (state / 4294967296.0);
    };
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const double i1 = uniform(0, 180), a1 = uniform(0, 360), i2 = uniform(0, 180), a2 = uniform(0, 360);
        const double c =
            std::cos((i2 - i1) * kRad) - std::sin(i1 * kRad) * std::sin(i2 * kRad) * (1 - std::cos((a2 - a1) * kRad));
        if (std::abs(c) > 0.999)
            continue;
        PathCalcs pc;
        pc.setstation1(0, i1, a1, 0, 0, 0);
        pc.setstation2(100, i2, a2, 0, 0, 0);
        pc.mincurve();
        ASSERT_NEAR(pc.dogleg(), std::acos(c) / kRad, 1e-9) << i1 << " " << a1 << " " << i2 << " " << a2;
        ++checked;
    }
    EXPECT_GT(checked, 1900);
}
