/*
 * Exercises calculateSurvey, which takes stations holding a depth, an inclination and an azimuth
 * and fills in their positions, doglegs, directions and projections in place. Small helpers build
 * the stations and pass them through one call. The results are then held against hand-worked
 * figures, closed formulas for a circular arc, or positions read off a reference path. The first
 * station decides where a walk starts: near the surface it is zeroed, deeper down it is a tie-in
 * whose values carry on. The later tests cover long surveys, refused input, progress calls and the
 * round trip through a dataset.
 */
#include "wellbore/surveycalcs.h"

#include "arcfixture.h"
#include "data/dataset.h"
#include "data/sink.h"
#include "data/store.h"
#include "wellbore/pathtable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

using namespace zelkor::wellbore;
using zelkor::wellbore::test::kRad;
using zelkor::wellbore::test::RefPath;
using zelkor::wellbore::test::RefPoint;

namespace {

// Sets the three measured inputs only; the result fields keep their defaults, so a test that needs
// a tie-in position has to set it itself.
SurveyStation reading(double depth, double inc, double azi) {
    SurveyStation s;
    s.depth = depth;
    s.inc = inc;
    s.azi = azi;
    return s;
}

// A tie-in station at the origin, deep enough to keep its position.
SurveyStation tieIn(double depth, double inc, double azi) {
    SurveyStation s = reading(depth, inc, azi);
    // With the tie-in at zero, the north and east of the next station are its offsets over the
    // interval, which lets a test take their hypotenuse as the chord.
    s.tvd = s.north = s.east = 0;
    return s;
}

// Copies only depth, inclination and azimuth from the reference, never its position, so that the
// positions compared later can only have come from the calculation.
std::vector<SurveyStation> sample(const RefPath& path, double step) {
    std::vector<SurveyStation> stations;
    for (double md : path.stationDepths(step)) {
        const RefPoint p = path.at(md);
        stations.push_back(reading(p.md, p.inc, p.azi));
    }
    return stations;
}

// Works on the caller's vector in place, so the results are read from the same stations
// afterwards. The azimuth is the direction, in degrees, that the vertical section is measured
// along.
zelkor::Status run(std::vector<SurveyStation>& stations, double vsectAzimuth = 0) {
    SurveyCalcOptions options;
    options.vsectAzimuth = vsectAzimuth;
    return calculateSurvey(stations, options);
}

} // namespace

TEST(SurveyCalcs, ThreeDegreeBuildOverHundredFeet) {
    std::vector<SurveyStation> s = {reading(0, 0, 0), reading(100, 3, 0)};
    ASSERT_TRUE(run(s));
    EXPECT_NEAR(s[1].dogleg, 3.0, 1e-12);
    EXPECT_NEAR(s[1].cumdogleg, 3.0, 1e-12);
    // The radius is 100 / (3 degrees in radians) = 1909.86, so the depth gained is R sin 3 =
    // 99.954 and the step north is R (1 - cos 3) = 2.617.
    EXPECT_NEAR(s[1].tvd, 99.954, 5e-4);
    EXPECT_NEAR(s[1].north, 2.617, 5e-4);
    EXPECT_EQ(s[1].east, 0.0);
    EXPECT_EQ(s[1].toolface, 0.0) << "inclination below 5";
    EXPECT_NEAR(s[1].reach, s[1].north, 1e-12);
    EXPECT_NEAR(s[1].unwrapped, s[1].north, 1e-12);
    EXPECT_EQ(s[1].actdir, 0.0);
}

TEST(SurveyCalcs, SurfaceStationIsZeroedAndTieInIsKept) {
    // A first station at 0.05 still counts as the surface, so the stale results planted here must
    // be cleared and must not leak into the stations below.
    SurveyStation surface = reading(0.05, 2, 10);
    surface.tvd = 7;
    surface.cumdogleg = 3;
    surface.unwrapped = 4;
    surface.toolface = 5;
    std::vector<SurveyStation> s = {surface, reading(100, 2, 10)};
    ASSERT_TRUE(run(s));
    EXPECT_EQ(s[0].tvd, 0);
    EXPECT_EQ(s[0].cumdogleg, 0);
    EXPECT_EQ(s[0].unwrapped, 0);
    EXPECT_EQ(s[0].toolface, 0);

    SurveyStation tie = reading(1000, 30, 90);
    tie.tvd = 950;
    tie.north = 100;
    tie.east = -50;
    tie.cumdogleg = 12;
    tie.reach = 111.8;
    tie.unwrapped = 140;
    s = {tie, reading(1100, 30, 90)};
    ASSERT_TRUE(run(s));
    EXPECT_EQ(s[0].tvd, 950);
    EXPECT_EQ(s[0].unwrapped, 140);
    // A straight 100 at inclination 30 heading east adds 86.60 to the depth and 50 to the east:
    // -50 + 50 = 0, north stays 100, and the reach from the origin is therefore 100.
    EXPECT_NEAR(s[1].tvd, 950 + 100 * std::cos(30 * kRad), 1e-9);
    EXPECT_NEAR(s[1].north, 100, 1e-9);
    EXPECT_NEAR(s[1].east, 0, 1e-9);
    EXPECT_EQ(s[1].cumdogleg, 12);
    EXPECT_NEAR(s[1].unwrapped, 50, 1e-9) << "the projection counts from the tie-in";
    EXPECT_NEAR(s[1].reach, 100, 1e-9);
}

TEST(SurveyCalcs, SeverityIsCappedButTheDoglegCounts) {
    // A turn of 90 degrees in 10 ft is 900 degrees per 100 ft, far over the cap. The cap limits
    // only the reported severity; the running total takes the real 90.
    std::vector<SurveyStation> s = {reading(0, 0, 0), reading(10, 90, 45)};
    ASSERT_TRUE(run(s));
    EXPECT_EQ(s[1].dogleg, kSeverityCap);
    EXPECT_NEAR(s[1].cumdogleg, 90, 1e-12);
}

TEST(SurveyCalcs, IntervalsThatDoNotGoDeeperCarryThePositionOver) {
    std::vector<SurveyStation> s = {reading(0, 0, 0), reading(100, 8, 30), reading(100, 12, 60), reading(90, 15, 70),
                                    reading(190, 15, 70)};
    ASSERT_TRUE(run(s, 45));
    // Station 2 repeats the depth 100 and station 3 goes back up to 90. Both must equal station 1
    // exactly, because nothing may be added over an interval without new depth.
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].dogleg, 0);
        EXPECT_EQ(s[i].toolface, 0);
        EXPECT_EQ(s[i].tvd, s[1].tvd);
        EXPECT_EQ(s[i].north, s[1].north);
        EXPECT_EQ(s[i].east, s[1].east);
        EXPECT_EQ(s[i].cumdogleg, s[1].cumdogleg);
        EXPECT_EQ(s[i].unwrapped, s[1].unwrapped);
        EXPECT_EQ(s[i].reach, s[1].reach);
        EXPECT_EQ(s[i].actdir, s[1].actdir);
        EXPECT_EQ(s[i].vsect, s[1].vsect);
    }
    // The next interval starts from the station at 90 with the carried position.
    EXPECT_NEAR(s[4].tvd, s[1].tvd + 100 * std::cos(15 * kRad), 1e-9);
    // Stations 3 and 4 share the angles 15 / 70, so the last interval is straight. The change from
    // 8 / 30 to 15 / 70 fell in the skipped intervals and is not made up for here.
    EXPECT_NEAR(s[4].cumdogleg, s[1].cumdogleg, 1e-12);
}

TEST(SurveyCalcs, HorizontalProjectionFollowsTheShortTurn) {
    struct Case {
        double inc1, azi1, inc2, azi2, halfTurn;
    } cases[] = {
        {30, 355, 30, 5, 5}, {30, 5, 30, 355, -5}, {30, 100, 30, 300, -80}, // the short way, W4
        {30, 40, 30, 40, 0}, {0, 200, 3, 20, 0}, // from vertical the trace is a straight line
    };
    for (const Case& c : cases) {
        std::vector<SurveyStation> s = {tieIn(1000, c.inc1, c.azi1), reading(1100, c.inc2, c.azi2)};
        ASSERT_TRUE(run(s));
        const double chord = std::hypot(s[1].north, s[1].east);
        const double h = c.halfTurn * kRad;
        // An arc is longer than its chord by h / sin h, where h is half the turn. From 100 to 300
        // the short way is -160 degrees, so h = -80 and the ratio is about 1.418. No turn would
        // give 0 / 0, hence the separate case.
        const double want = c.halfTurn == 0 ? chord : chord * std::abs(h / std::sin(h));
        EXPECT_NEAR(s[1].unwrapped, want, 1e-9) << c.azi1 << " -> " << c.azi2;
    }
}

TEST(SurveyCalcs, DirectionAndVerticalSection) {
    struct Case {
        double azi, plandir, actdir, vsect;
    } cases[] = {
        {270, 270, -90, 100}, {270, 0, -90, 0}, {180, 0, 180, -100}, {45, 0, 45, 100 * std::cos(45 * kRad)},
        {0, 180, 0, -100},
    };
    for (const Case& c : cases) {
        // A horizontal hole moves 100 along its azimuth, so the vertical section is 100 cos(azi -
        // plandir): 45 on 0 gives 70.71, and 0 on 180 gives -100. The direction is reported as a
        // signed angle, so 270 comes back as -90 while 180 stays 180.
        std::vector<SurveyStation> s = {reading(0, 90, c.azi), reading(100, 90, c.azi)};
        ASSERT_TRUE(run(s, c.plandir));
        EXPECT_NEAR(s[1].actdir, c.actdir, 1e-12) << c.azi;
        EXPECT_NEAR(s[1].vsect, c.vsect, 1e-12) << c.azi << " on " << c.plandir;
        EXPECT_NEAR(s[1].reach, 100, 1e-12);
    }
}

TEST(SurveyCalcs, ToolfaceIsMeasuredFromTheHighSide) {
    // The reference: station 2's tangent seen from station 1 across the
    // high-side and right-side axes of station 1.
    auto reference = [](double i1, double a1, double i2, double a2) {
        const test::V3 t1 = test::tangentOf(i1, a1), t2 = test::tangentOf(i2, a2);
        const test::V3 high = test::normalOf(i1, a1, 0), right = test::normalOf(i1, a1, 90);
        // With the high side as the x axis and the right side as the y axis, straight up is 0 and
        // a right turn is near 90. From 30 / 10 to 30 / 20 the components are 0.0868 right and
        // -0.0066 high, which gives 94.33.
        const double tf = std::atan2(test::dot3(t2, right), test::dot3(t2, high)) / kRad;
        (void)t1;
        return tf < 0 ? tf + 360 : tf;
    };
    struct Case {
        const char* what;
        double i1, a1, i2, a2, toolface;
    } cases[] = {
        {"build", 20, 40, 25, 40, 0},
        {"drop", 25, 40, 20, 40, 180},
        {"right turn holds inclination by dropping a little", 30, 10, 30, 20, 94.33},
        {"left turn", 30, 20, 30, 10, 265.67},
        {"right turn across north", 30, 355, 30, 5, 94.33},
        {"horizontal start", 90, 0, 92, 5, -1},
        {"upwards", 120, 300, 125, 290, -1},
    };
    for (const Case& c : cases) {
        std::vector<SurveyStation> s = {tieIn(1000, c.i1, c.a1), reading(1100, c.i2, c.a2)};
        ASSERT_TRUE(run(s));
        // A negative figure in the table means there is no hand-worked value; such a case is
        // checked against the reference alone.
        if (c.toolface >= 0) {
            EXPECT_NEAR(s[1].toolface, c.toolface, 0.005) << c.what;
        }
        EXPECT_GE(s[1].toolface, 0.0);
        EXPECT_LT(s[1].toolface, 360.0);
        // The remainder folds the difference into -180 to 180, so that 359.9999999999 against 0
        // counts as a tiny error and not as a full circle.
        const double diff = std::remainder(s[1].toolface - reference(c.i1, c.a1, c.i2, c.a2), 360.0);
        EXPECT_NEAR(diff, 0.0, 1e-9) << c.what;
    }

    struct Quiet {
        const char* what;
        double i1, a1, i2, a2;
    } quiet[] = {
        {"near vertical", 3, 0, 4.9, 0},
        {"hardly turning", 30, 0, 30.005, 0},
        {"kick-off from vertical", 0, 0, 6, 45},
    };
    // The toolface stays exactly 0 where it would mean little: the end inclination is under 5, the
    // turn is only 0.005 degrees, or the start is vertical and has no high side to measure from.
    for (const Quiet& c : quiet) {
        std::vector<SurveyStation> s = {tieIn(1000, c.i1, c.a1), reading(1100, c.i2, c.a2)};
        ASSERT_TRUE(run(s));
        EXPECT_EQ(s[1].toolface, 0) << c.what;
    }
}

TEST(SurveyCalcs, ArcSurveysGiveTheArcsPositions) {
    struct Case {
        const char* name;
        double inc0, azi0, dls, toolface, length, step;
    } cases[] = {
        {"right turn across north", 60, 340, 5, 90, 800, 100}, {"build past horizontal", 80, 45, 8, 0, 600, 100},
        {"drop through vertical", 20, 90, 4, 180, 1000, 100},  {"sharp doglegs", 45, 300, 30, 60, 500, 100},
        {"pointing upwards", 120, 170, 6, 200, 1000, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPath path(1000, c.inc0, c.azi0);
        path.add(c.length, c.dls, c.toolface);
        std::vector<SurveyStation> s = sample(path, c.step);
        // The sampled stations carry no position, and at depth 1000 the first one is kept as a
        // tie-in, so it needs the origin the reference positions count from.
        s[0].tvd = s[0].north = s[0].east = 0;
        ASSERT_TRUE(run(s));
        for (std::size_t i = 1; i < s.size(); ++i) {
            const RefPoint want = path.at(s[i].depth);
            EXPECT_NEAR(s[i].tvd, want.tvd, 1e-9);
            EXPECT_NEAR(s[i].north, want.north, 1e-9);
            EXPECT_NEAR(s[i].east, want.east, 1e-9);
            // Severity is per 100 ft, so it does not depend on the step, not even for a shorter
            // last interval. The total below is not capped: 30 degrees per 100 ft over 500 ft must
            // add up to 150.
            EXPECT_NEAR(s[i].dogleg, std::min(c.dls, kSeverityCap), 1e-9);
        }
        EXPECT_NEAR(s.back().cumdogleg, c.dls * c.length / 100, 1e-9);
    }
}

TEST(SurveyCalcs, LongWellDoesNotDrift) {
    const RefPath path = test::longWell();
    std::vector<SurveyStation> s = sample(path, 97);
    ASSERT_TRUE(run(s, 320));
    double worst = 0;
    for (const SurveyStation& st : s) {
        const RefPoint want = path.at(st.depth);
        const double err = std::hypot(st.tvd - want.tvd, std::hypot(st.north - want.north, st.east - want.east));
        worst = std::max(worst, err);
        // The allowance is 1e-6 down to depth 1000 and then grows with depth, 5e-6 at 5000.
        // Stopping here names the first depth that goes astray; the tighter limit after the loop
        // covers the whole well.
        ASSERT_LE(err, 1e-6 * std::max(1.0, st.depth / 1000)) << "md " << st.depth;
    }
    EXPECT_LT(worst, 1e-7);
    // Length times rate for each curved section, 208.1 degrees in total.
    const double turned = (1500 * 2.5 + 2000 * 1.5 + 1800 * 2.0 + 2500 * 3.0 + 3700 * 0.8) / 100;
    EXPECT_NEAR(s.back().cumdogleg, turned, 1e-8);
}

// A survey long enough to be walked on several threads, with intervals that
// repeat a station under the planner's rule and others that do not go deeper,
// gives every station what a walk of a few thousand stations from the one
// before gives it (that walk is short enough for one thread, and a kept
// tie-in carries the running values): the same bits, the projection apart,
// which counts from the tie-in.
TEST(SurveyCalcs, LongSurveyWalkedInPiecesGivesTheSameStations) {
    std::vector<SurveyStation> s;
    double depth = 0;
    for (int i = 0; i < 70000; ++i) {
        // Most steps are 0.7. A step of 0.2 is below repeatBelow and so counts as a repeated
        // station, and a step of -3 goes back up the hole.
        depth += i % 997 == 5 ? -3.0 : (i % 641 == 7 ? 0.2 : 0.7);
        // Vertical for 3000 stations, then a slow build that levels off at 95 from station 26750,
        // with a wave of 2 degrees on top. Just after station 3000 the wave outweighs the build
        // and the sum is negative, which is why it is clamped to 0 below.
        const double inc = i < 3000 ? 0.0 : std::min(95.0, (i - 3000) * 0.004) + 2.0 * std::sin(i / 300.0);
        s.push_back(reading(depth, std::max(inc, 0.0), std::fmod(30 + i * 0.01 + 7 * std::sin(i / 500.0), 360.0)));
    }
    SurveyCalcOptions options;
    options.vsectAzimuth = 75;
    options.repeatBelow = 0.5;
    std::vector<double> seen;
    options.progress = [&](double d) { seen.push_back(d); };
    std::vector<SurveyStation> whole = s;
    ASSERT_TRUE(calculateSurvey(whole, options));
    // One call for each interval, the skipped ones included, and the last call carries the depth
    // of the last station.
    ASSERT_EQ(seen.size(), s.size() - 1);
    EXPECT_EQ(seen.back(), s.back().depth);
    options.progress = nullptr;

    constexpr size_t kPiece = 5000;
    // Pieces overlap by one station: the last of one piece is the tie-in of the next. The bound on
    // from + 1 avoids a final piece with no interval in it.
    for (size_t from = 0; from + 1 < s.size(); from += kPiece - 1) {
        // Copied from the finished walk and not from the raw input, so the first station already
        // holds the running totals that the piece continues from.
        std::vector<SurveyStation> piece(whole.begin() + std::ptrdiff_t(from),
                                         whole.begin() + std::ptrdiff_t(std::min(from + kPiece, s.size())));
        ASSERT_TRUE(calculateSurvey(piece, options));
        for (size_t k = 1; k < piece.size(); ++k) {
            const SurveyStation &a = piece[k], &b = whole[from + k];
            ASSERT_TRUE(a.dogleg == b.dogleg && a.cumdogleg == b.cumdogleg && a.tvd == b.tvd && a.north == b.north &&
                        a.east == b.east && a.reach == b.reach && a.actdir == b.actdir && a.vsect == b.vsect &&
                        a.toolface == b.toolface)
                << "station " << from + k;
            // The piece starts its projection at 0, so the length already walked is taken off the
            // whole. That subtraction rounds, which is why this value has a tolerance and the
            // others do not.
            ASSERT_NEAR(a.unwrapped, b.unwrapped - whole[from].unwrapped, 1e-9) << "station " << from + k;
        }
    }
}

TEST(SurveyCalcs, HalfTurnIntervalStaysFinite) {
    std::vector<SurveyStation> s = {reading(0, 90, 0), reading(100, 90, 180)};
    ASSERT_TRUE(run(s));
    EXPECT_EQ(s[1].dogleg, kSeverityCap);
    EXPECT_NEAR(s[1].cumdogleg, 180, 1e-9);
    // Opposite tangents do not say which way the hole bent, so only the distance is checked. Half
    // a circle of length 100 has the radius 100 / pi, and its ends lie a diameter apart: 200 / pi
    // = 63.66.
    EXPECT_NEAR(std::hypot(s[1].tvd, s[1].reach), 200 / std::numbers::pi, 1e-9);
}

TEST(SurveyCalcs, RefusesStationsThatAreNotNumbers) {
    const std::vector<SurveyStation> good = {reading(0, 0, 0), reading(100, 3, 10), reading(200, 6, 20)};
    struct Case {
        const char* what;
        std::vector<SurveyStation> stations;
        double plandir;
    } cases[] = {
        {"inclination", {reading(0, 0, 0), reading(100, std::nan(""), 10)}, 0},
        {"depth", {reading(0, 0, 0), reading(INFINITY, 3, 10)}, 0},
        {"tie-in position",
         {[] {
             // A lone station has no interval to calculate, yet its position must still be
             // checked, since at depth 500 it would be kept as the tie-in.
             SurveyStation t = tieIn(500, 3, 0);
             t.tvd = std::nan("");
             return t;
         }()},
         0},
        {"vertical section azimuth", good, std::nan("")},
    };
    for (Case& c : cases) {
        std::vector<SurveyStation> s = c.stations;
        const zelkor::Status st = run(s, c.plandir);
        EXPECT_FALSE(st.ok()) << c.what;
        EXPECT_FALSE(st.message().isEmpty());
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Comparing bytes lets a NaN input count as unchanged, which == would not. A refused
            // survey must come back exactly as it went in, including the stations ahead of the bad
            // one.
            EXPECT_EQ(std::memcmp(&s[i], &c.stations[i], sizeof(SurveyStation)), 0) << c.what << " changed";
        }
    }
    // An empty survey is not an error.
    std::vector<SurveyStation> none;
    EXPECT_TRUE(run(none));
}

TEST(SurveyCalcs, ReportsProgressPerStation) {
    std::vector<SurveyStation> s = {reading(0, 0, 0), reading(100, 3, 10), reading(200, 6, 20)};
    std::vector<double> seen;
    SurveyCalcOptions options;
    options.progress = [&](double depth) { seen.push_back(depth); };
    ASSERT_TRUE(calculateSurvey(s, options));
    // The first station ends no interval, so three stations give two calls, each with the depth at
    // the end of its interval.
    EXPECT_EQ(seen, (std::vector<double>{100, 200}));
}

// The engine shape: inputs as plain values, a calculation that needs no
// start-up directory, no global table and no message sink, and results
// written into a dataset the caller owns. Two runs on worker threads, one
// state each, do not meet.
TEST(SurveyCalcs, RunsFromPlainStationsWithoutAStartupDirectory) {
    using namespace zelkor;
    const data::Directories savedDirs = data::store().dirs;
    data::store().dirs = {};
    const data::UiSink savedSink = data::uiSink();
    data::uiSink() = {};
    // Turns any message sent to the sink during the calculation into a test failure.
    data::uiSink().message = [](const QString& text) { ADD_FAILURE() << "message shown: " << text.toStdString(); };

    std::vector<SurveyStation> east = {reading(0, 0, 0), reading(1000, 0, 0), reading(1100, 10, 90)};
    std::vector<SurveyStation> south = {reading(0, 0, 0), reading(1000, 0, 0), reading(1100, 10, 180)};
    Status eastRun, southRun;
    // Each thread has its own stations and its own status, and both are read only after the joins.
    std::thread a([&] { eastRun = run(east, 90); });
    std::thread b([&] { southRun = run(south, 180); });
    a.join();
    b.join();
    ASSERT_TRUE(eastRun) << eastRun.message().toStdString();
    ASSERT_TRUE(southRun) << southRun.message().toStdString();
    EXPECT_NEAR(east[2].east, 8.7045, 5e-4); // R (1 - cos 10), R = 100 ft / 10 degrees
    // An exact zero is asked for, which the cosine of 90 degrees in radians would not give by
    // itself: it is about 6e-17.
    EXPECT_EQ(east[2].north, 0.0);
    EXPECT_NEAR(south[2].north, -8.7045, 5e-4);
    EXPECT_EQ(south[2].east, 0.0);
    EXPECT_EQ(east[2].tvd, south[2].tvd);
    EXPECT_NEAR(east[2].vsect, east[2].east, 1e-12);

    data::Dataset path("path");
    for (const char* f : {"DEPTH", "INC", "AZI", "DOGLEG", "CUMDOGLEG", "TVD", "NORTH", "EAST", "REACH", "UNWRAPPED",
                          "ACTDIR", "VSECT", "TOOLFACE"})
        path.addField(f, data::FieldType::Float);
    path.createDataSet();
    // Only the three inputs go into the rows, by field position as added above; the result columns
    // are left for writestations to fill.
    for (const SurveyStation& s : east) {
        const int row = path.appendRaw();
        path.setCell(row, 0, s.depth);
        path.setCell(row, 1, s.inc);
        path.setCell(row, 2, s.azi);
    }
    path.invalidateOrder();
    writestations(path, east);
    path.last();
    // Exact equality: the values have to pass through the dataset without rounding, both read by
    // field name and read back as stations.
    EXPECT_EQ(path.asFloat("EAST"), east[2].east);
    EXPECT_EQ(path.asFloat("DOGLEG"), east[2].dogleg);
    EXPECT_EQ(readstations(path)[2].tvd, east[2].tvd);

    data::uiSink() = savedSink;
    data::store().dirs = savedDirs;
}
