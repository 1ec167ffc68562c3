/*
 * Builds tangents, toolface curves, single turns and double turns onto a PlanPath and checks where
 * they end. A test fills in a section's start and its limit or target; the solver adds stations to
 * the path and writes its results back into the section. dogleg then recomputes the station
 * positions, so the planned end can be compared with a separate result. Refusals are checked to
 * leave the path and the section's end as they were. Lengths are in feet and severities in degrees
 * per 100 ft.
 */
#include "pathplan/sections.h"

#include "core/pathplan/landing.h"
#include "pathplan/doubleturn.h"
#include "pathplan/planrun.h"
#include "pathplan/single.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zelkor::pathplan;
using zelkor::Status;

namespace {

// Depths come back in station order. The remark has to match exactly, case included, so "Turn 2"
// leaves out "Start turn 2" and "End turn 2". No match gives an empty vector.
std::vector<double> depthsWith(const PlanPath& p, const QString& remark) {
    std::vector<double> d;
    for (const auto& s : p.stations())
        if (s.remark == remark)
            d.push_back(s.depth);
    return d;
}

// Fits any section type with these six start fields. North comes before east here, whereas plpadd
// takes east before north, so the two argument lists cannot be copied from one another.
template <class Section> void startAt(Section& s, double md, double inc, double azi, double tvd, double n, double e) {
    s.md0 = md;
    s.inc0 = inc;
    s.azi0 = azi;
    s.tvd0 = tvd;
    s.north0 = n;
    s.east0 = e;
}

// The next section starts where the last one ended.
template <class Section, class Before> void startAfter(Section& s, const Before& b, double inc, double azi) {
    // Only depth and position are taken from the section before. The caller gives the angles: inc1
    // and azi1 after a curve, the unchanged start angles after a tangent.
    startAt(s, b.md1, inc, azi, b.tvd1, b.north1, b.east1);
}

PlanPath withSurface() {
    PlanPath p(100);
    p.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    return p;
}

} // namespace

// The first four cases name the same 500 ft of hole in four ways: as MD or TVD, each as a length
// or a depth. At 60 degrees the TVD gain is 500 * cos 60 = 250, hence 3850 from 3600. The fifth
// ends where it starts, and that zero length is accepted with its end station still written.
TEST(Tangent, LimitsGiveTheEndStation) {
    struct Case {
        SectionLimit limit;
        double x, md1, tvd1, east1;
    };
    const double h = 500 * std::sin(M_PI / 3);
    for (const Case& c : {Case{SectionLimit::LengthMd, 500, 4100, 3850, 100 + h},
                          Case{SectionLimit::TargetMd, 4100, 4100, 3850, 100 + h},
                          Case{SectionLimit::LengthTvd, 250, 4100, 3850, 100 + h},
                          Case{SectionLimit::TargetTvd, 3850, 4100, 3850, 100 + h},
                          Case{SectionLimit::TargetMd, 3600, 3600, 3600, 100}}) {
        Tangent t;
        startAt(t, 3600, 60, 90, 3600, 20, 100);
        t.limit = c.limit;
        t.x = c.x;
        PlanPath path(100);
        ASSERT_TRUE(calc3dt(t, path));
        EXPECT_NEAR(t.md1, c.md1, 1e-9);
        EXPECT_NEAR(t.tvd1, c.tvd1, 1e-9);
        EXPECT_NEAR(t.east1, c.east1, 1e-9);
        EXPECT_NEAR(t.north1, 20, 1e-9);
        EXPECT_EQ(path.stations().back().remark, "Tangent 3");
    }
    // 500 ft at 60 degrees: 250 ft deeper, 433.0 ft further east, stations at the interval.
    Tangent t;
    // limit and x keep their defaults here, and the figures below hold only while those amount to
    // 500 ft of MD.
    startAt(t, 3600, 60, 90, 3600, 20, 100);
    PlanPath path(100);
    ASSERT_TRUE(calc3dt(t, path));
    EXPECT_NEAR(t.east1 - 100, 433.0, 0.05);
    EXPECT_EQ(depthsWith(path, "Extension"), (std::vector<double>{3700, 3800, 3900, 4000}));
    EXPECT_EQ(path.stations().front().remark, "Start extension");
    EXPECT_TRUE(path.stations().front().keypnt);
    EXPECT_EQ(path.stations().back().remark, "Tangent 3");
    EXPECT_FALSE(path.stations().back().keypnt);
}

// A start within a small tolerance of the last station reuses it, keeping its remark and moving
// its depth to the typed start: 1000.005 still reads "End build". A start at 999.98 lies 0.02 ft
// above that station, so the station is cut off and a new "Start extension" takes its place.
TEST(Tangent, StartAtTheEndOfThePathKeepsItsStation) {
    struct Case {
        double md0;
        const char* startRemark;
    };
    for (const Case& c : {Case{1000, "End build"}, Case{1000.005, "End build"}, Case{999.98, "Start extension"}}) {
        PlanPath path = withSurface();
        path.plpadd("End build", true, 1000, 30, 45, 980, 100, 100);
        Tangent t;
        startAt(t, c.md0, 30, 45, 980, 100, 100);
        ASSERT_TRUE(calc3dt(t, path));
        std::vector<QString> remarks;
        for (const auto& s : path.stations())
            if (s.keypnt)
                remarks.push_back(s.remark);
        EXPECT_EQ(remarks, (std::vector<QString>{"Surface", c.startRemark})) << c.md0;
        EXPECT_NEAR(path.stations()[1].depth, c.md0, 1e-12);
    }
}

// A refusal has to come before anything is written. At 90 degrees no length gains TVD; a target MD
// of 2900 lies above the start at 3000; and at 100 degrees the hole rises, so a gain of 100 ft
// would need 100 / cos 100, about -576 ft.
TEST(Tangent, RefusalsLeaveThePathAlone) {
    Tangent horizontal;
    startAt(horizontal, 3000, 90, 0, 2000, 0, 0);
    horizontal.limit = SectionLimit::LengthTvd;
    Tangent above;
    startAt(above, 3000, 30, 0, 2800, 0, 0);
    above.limit = SectionLimit::TargetMd;
    above.x = 2900;
    Tangent upward = above; // a TVD gain needs a downward hole
    upward.inc0 = 100;
    upward.limit = SectionLimit::LengthTvd;
    upward.x = 100;
    for (Tangent t : {horizontal, above, upward}) {
        PlanPath path = withSurface();
        const Tangent before = t;
        EXPECT_FALSE(calc3dt(t, path));
        EXPECT_EQ(path.stations().size(), 1u);
        EXPECT_EQ(t.md1, before.md1);
    }
}

// From vertical there is no high side, so the toolface gives the direction: start azimuth 0 plus
// 45. The default rate of 3 degrees per 100 ft over 300 ft builds 9 degrees, from 1050 to 1350.
TEST(ToolfaceCurve, VerticalStartBuildsInTheToolfacePlane) {
    ToolfaceCurve c;
    startAt(c, 1050, 0, 0, 1050, 0, 0);
    c.tf = 45;
    c.x = 300;
    PlanPath path = withSurface();
    ASSERT_TRUE(calc3dtf(c, path));
    EXPECT_NEAR(c.inc1, 9.0, 1e-4);
    EXPECT_NEAR(c.md1, 1350, 1e-9);
    EXPECT_NEAR(c.azi1, 45, 1e-12);
    // Every interval of MD from the start, not at multiples of the interval.
    const std::vector<double> turns = depthsWith(path, "Turn 2");
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_NEAR(turns[0], 1150, 1e-3);
    EXPECT_NEAR(turns[1], 1250, 1e-3);
    for (const auto& s : path.stations())
        if (s.depth > 1000) {
            // Compared exactly, since a build from vertical stays in one plane. This covers the
            // start station at 1050 as well, which takes 45 although its section was given azimuth
            // 0.
            EXPECT_EQ(s.azi, 45) << s.depth;
        }
    EXPECT_EQ(path.stations()[1].remark, "Start turn 2");
    // After a vertical start the end remark has a small "turn"; after an inclined one it is "End
    // Turn 2", as the next test expects.
    EXPECT_EQ(path.stations().back().remark, "End turn 2");
    ASSERT_TRUE(dogleg(path.stations(), 0));
    const PlanStation& end = path.stations().back();
    EXPECT_NEAR(end.tvd, c.tvd1, 0.1);
    EXPECT_NEAR(end.north, c.north1, 0.1);
    EXPECT_NEAR(end.east, c.east1, 0.1);
    EXPECT_NEAR(end.dogleg, 3.0, 0.01);
}

// The toolface decides what each case can reach: within 90 degrees of high side the curve builds,
// beyond that it drops, and positive turns right, negative left. So -140 drops from 30 to 12
// degrees, and -90 turns left from azimuth 10 through north to -10, which comes back as 350.
TEST(ToolfaceCurve, MarchEndsOnItsLimit) {
    struct Case {
        SectionLimit limit;
        double tf, x;
    };
    for (const Case& k : {Case{SectionLimit::LengthMd, 60, 450}, Case{SectionLimit::TargetMd, 60, 2450},
                          Case{SectionLimit::LengthTvd, 30, 400}, Case{SectionLimit::TargetTvd, 150, 2300},
                          Case{SectionLimit::TargetInc, 40, 47.5}, Case{SectionLimit::TargetInc, -140, 12},
                          Case{SectionLimit::TargetAzi, 70, 77.77}, Case{SectionLimit::TargetAzi, -90, -10}}) {
        ToolfaceCurve c;
        startAt(c, 2000, 30, 10, 1900, 300, 200);
        c.limit = k.limit;
        c.tf = k.tf;
        c.x = k.x;
        PlanPath path = withSurface();
        const Status st = calc3dtf(c, path);
        ASSERT_TRUE(st) << st.message().toStdString();
        switch (k.limit) {
        case SectionLimit::LengthMd:
            EXPECT_NEAR(c.md1, 2450, 1e-9);
            break;
        case SectionLimit::TargetMd:
            EXPECT_NEAR(c.md1, 2450, 1e-9);
            break;
        case SectionLimit::LengthTvd: // from the start the path has at 2000 ft, not the one typed
            // The only station above is vertical at 0, so an arc to 30 degrees at 2000 ft reaches
            // 2000 * sin 30 / (pi / 6) = 1909.86 ft of TVD, not the 1900 given. Measuring the 400
            // ft from 1900 would end the curve about 10 ft too high.
            EXPECT_NEAR(c.tvd1 - c.tvd0, 400, 0.01);
            EXPECT_NEAR(c.tvd0, 1909.86, 0.01);
            break;
        case SectionLimit::TargetTvd:
            EXPECT_NEAR(c.tvd1, 2300, 0.01);
            break;
        case SectionLimit::TargetInc:
            EXPECT_NEAR(c.inc1, k.x, 1e-9);
            break;
        case SectionLimit::TargetAzi:
            EXPECT_NEAR(c.azi1, std::fmod(k.x + 360, 360), 0.005);
            break;
        }
        EXPECT_EQ(path.stations().back().remark, "End Turn 2");
        EXPECT_EQ(path.stations()[1].remark, "Start turn 2");
        const std::vector<double> turns = depthsWith(path, "Turn 2");
        ASSERT_FALSE(turns.empty());
        EXPECT_EQ(turns.front(), 2100);
        EXPECT_LT(turns.back(), c.md1);
    }
}

TEST(ToolfaceCurve, RefusalsComeBeforeThePathIsTouched) {
    struct Case {
        double inc0, tf, dls;
        SectionLimit limit;
        double x;
        const char* message;
    };
    // Radius at 3 degrees per 100 ft, 1909.86 ft. A curve from vertical gains at most one radius
    // of TVD, at 90 degrees, so r + 1 is just out of reach.
    const double r = 5729.578 / 3;
    // Azimuth limits are compared as plain numbers with the start azimuth of 350: 360 counts as an
    // increase and needs a positive toolface, 0 as a decrease and needs a negative one, though
    // both point north. The 7000 ft case would turn 210 degrees from vertical, past straight up.
    for (const Case& k : {
             Case{30, 60, 0, SectionLimit::LengthMd, 300, "Dogleg must be >0"},
             Case{0, 60, 3, SectionLimit::TargetAzi, 90, "Can not specify azimuth as target for vertical kickoff"},
             Case{0, 60, 3, SectionLimit::LengthTvd, r + 1, "Dogleg too high to reach target"},
             Case{0, 60, 3, SectionLimit::LengthMd, 7000, "The curve would pass through vertical"},
             Case{30, 60, 3, SectionLimit::TargetTvd, 1900, "Target TVD <= start TVD"},
             Case{30, 60, 3, SectionLimit::TargetMd, 2000, "Target MD <= start MD"},
             Case{30, 60, 3, SectionLimit::TargetInc, 30, "Target inclination = start inclination"},
             Case{30, 90, 3, SectionLimit::TargetInc, 40, "Toolface must be < +/- 90 to increase inclination"},
             Case{30, -90, 3, SectionLimit::TargetInc, 40, "Toolface must be < +/- 90 to increase inclination"},
             Case{30, 60, 3, SectionLimit::TargetInc, 20, "Toolface must be > +/- 90 to decrease inclination"},
             Case{30, 0, 3, SectionLimit::TargetAzi, 360, "Toolface must be > 0 to increase azimuth"},
             Case{30, 60, 3, SectionLimit::TargetAzi, 350, "Target azimuth = start azimuth"},
             Case{30, 60, 3, SectionLimit::TargetAzi, 0, "Toolface must be < 0 to decrease azimuth"},
             // Drops to vertical within 1000 ft, having gained less than 1000 ft of TVD.
             Case{30, 180, 3, SectionLimit::LengthTvd, 5000, "The curve would pass through vertical"},
             Case{30, 180, 3, SectionLimit::LengthMd, 1200, "The curve would pass through vertical"},
             Case{30, 150, 3, SectionLimit::TargetInc, 0, "The curve would pass through vertical"},
             // Circles at constant inclination and never gains the TVD.
             Case{90, 90, 3, SectionLimit::LengthTvd, 100, "The curve does not reach its limit"},
         }) {
        ToolfaceCurve c;
        startAt(c, 2000, k.inc0, 350, 1900, 300, 200);
        c.tf = k.tf;
        c.dls = k.dls;
        c.limit = k.limit;
        c.x = k.x;
        PlanPath path = withSurface();
        // A station deeper than the start shows whether the path was cut: a solver that trimmed it
        // at 2000 before checking the input would leave one station instead of two.
        path.plpadd("Below", true, 2500, 0, 0, 0, 0, 0);
        const ToolfaceCurve before = c;
        const Status st = calc3dtf(c, path);
        ASSERT_FALSE(st) << k.message;
        EXPECT_TRUE(st.message().startsWith(k.message)) << st.message().toStdString();
        EXPECT_EQ(path.stations().size(), 2u);
        EXPECT_EQ(c.md1, before.md1);
    }
}

TEST(ToolfaceCurve, MarchStepFollowsTheDisplayUnit) {
    // The argument is the factor from feet to the display unit. Ten metres are 10 / 0.3048 =
    // 32.8084 ft; the two larger factors give a third of 100 ft.
    EXPECT_DOUBLE_EQ(marchstep(1.0), 100.0 / 3.0);
    EXPECT_DOUBLE_EQ(marchstep(0.91), 100.0 / 3.0);
    EXPECT_NEAR(marchstep(0.3048), 32.8084, 1e-4); // ten metres
}

// A well built section by section, each starting where the last ended, lands
// on every section end when the stations are recomputed, and its curves run at
// their rates.
TEST(Sections, ChainRecomputedLandsOnEverySectionEnd) {
    PlanPath path = withSurface();
    struct Curve {
        QString id;
        double dls;
    };
    std::vector<Curve> curves;
    // Section ends as the solvers reported them, kept aside because dogleg overwrites the station
    // positions later.
    struct End {
        double md, tvd, north, east;
    };
    std::vector<End> want;
    double inc = 0, azi = 0;
    Tangent vertical;
    startAt(vertical, 0, 0, 0, 0, 0, 0);
    vertical.x = 1000;
    ASSERT_TRUE(calc3dt(vertical, path));
    want.push_back({vertical.md1, vertical.tvd1, vertical.north1, vertical.east1});

    ToolfaceCurve kick;
    startAfter(kick, vertical, inc, azi);
    kick.tf = 45;
    kick.limit = SectionLimit::TargetInc;
    kick.x = 30;
    kick.id = "A";
    ASSERT_TRUE(calc3dtf(kick, path));
    curves.push_back({"A", 3});
    want.push_back({kick.md1, kick.tvd1, kick.north1, kick.east1});

    Tangent hold;
    startAfter(hold, kick, kick.inc1, kick.azi1);
    hold.x = 450;
    ASSERT_TRUE(calc3dt(hold, path));
    want.push_back({hold.md1, hold.tvd1, hold.north1, hold.east1});

    struct Step {
        double tf, dls;
        SectionLimit limit;
        double x;
        const char* id;
    };
    double md = hold.md1, tvd = hold.tvd1, north = hold.north1, east = hold.east1;
    inc = kick.inc1;
    azi = kick.azi1;
    // The three steps mix the kinds of limit and the directions: a build to the right up to
    // azimuth 90, a drop to the right for 600 ft of TVD, and a build to the left for 700 ft of MD.
    for (const Step& s :
         {Step{60, 4, SectionLimit::TargetAzi, 90, "B"}, Step{120, 3, SectionLimit::LengthTvd, 600, "C"},
          Step{-30, 2.5, SectionLimit::LengthMd, 700, "D"}}) {
        ToolfaceCurve c;
        startAt(c, md, inc, azi, tvd, north, east);
        c.tf = s.tf;
        c.dls = s.dls;
        c.limit = s.limit;
        c.x = s.x;
        c.id = s.id;
        const Status st = calc3dtf(c, path);
        ASSERT_TRUE(st) << s.id << " " << st.message().toStdString();
        curves.push_back({s.id, s.dls});
        want.push_back({c.md1, c.tvd1, c.north1, c.east1});
        md = c.md1;
        inc = c.inc1;
        azi = c.azi1;
        tvd = c.tvd1;
        north = c.north1;
        east = c.east1;
    }
    Tangent last;
    startAt(last, md, inc, azi, tvd, north, east);
    last.limit = SectionLimit::LengthTvd;
    last.x = 300;
    ASSERT_TRUE(calc3dt(last, path));
    want.push_back({last.md1, last.tvd1, last.north1, last.east1});

    // Recomputed once, over the finished path. Positions add up from the top, so an error in one
    // section would shift the ends below it too.
    ASSERT_TRUE(dogleg(path.stations(), 0));
    for (const End& w : want) {
        auto it = std::find_if(path.stations().begin(), path.stations().end(),
                               [&](const PlanStation& s) { return std::abs(s.depth - w.md) < 1e-6; });
        ASSERT_NE(it, path.stations().end()) << w.md;
        EXPECT_NEAR(it->tvd, w.tvd, 0.1) << w.md;
        EXPECT_NEAR(it->north, w.north, 0.1) << w.md;
        EXPECT_NEAR(it->east, w.east, 0.1) << w.md;
    }
    for (const Curve& c : curves) {
        int n = 0;
        for (const PlanStation& s : path.stations())
            if (s.remark == "Turn " + c.id || s.remark.compare("End Turn " + c.id, Qt::CaseInsensitive) == 0) {
                // Turn stations and the end station are checked, not the start: a station's
                // severity belongs to the interval above it, which at the start is the previous
                // section.
                EXPECT_NEAR(s.dogleg, c.dls, 0.01) << c.id.toStdString() << " " << s.depth;
                ++n;
            }
        // Without a minimum count the severity check would pass on a curve whose remarks matched
        // nothing.
        EXPECT_GT(n, 2) << c.id.toStdString();
    }
}

// A section started between two stations of a sharp curve, from the values
// read off the path there by linear interpolation (as "Calculate start
// values" does) or typed by hand, is built from where the recomputed path
// really is at that MD: every kind lands where it aims.
TEST(Sections, StartBetweenStationsIsWhereThePathIs) {
    // The kick needs 80 / 12 * 100 = 667 ft, so its stations lie at 0, 300, 600 and 667, and the
    // start at 450 falls midway between two of them. The radius is 477 ft and 300 ft of arc turn
    // 36 degrees, which puts the middle of the chord about 23 ft from the arc.
    PlanPath base(300);
    base.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
    ToolfaceCurve kick; // 12 deg/100 ft with a station every 300 ft: chords far off the arc
    startAt(kick, 0, 0, 0, 0, 0, 0);
    kick.tf = 30;
    kick.dls = 12;
    kick.limit = SectionLimit::TargetInc;
    kick.x = 80;
    ASSERT_TRUE(calc3dtf(kick, base));
    ASSERT_TRUE(dogleg(base.stations(), 0));
    const std::optional<PlanStation> at = stationat(base.stations(), 450, false);
    ASSERT_TRUE(at);
    for (bool typedOff : {false, true}) {
        PlanStation s = *at;
        if (typedOff)
            s.north += 25; // a start typed where the path is not
        std::vector<std::pair<QString, PlanPath>> runs;
        // Each solver gets its own copy of the base path, so one section cannot affect the next. A
        // failed ASSERT leaves only this lambda, not the test; the count of runs further down
        // catches that before runs is indexed.
        auto run = [&](const char* name, auto solve) {
            PlanPath path = base;
            const Status st = solve(path);
            ASSERT_TRUE(st) << name << " " << st.message().toStdString();
            runs.emplace_back(name, std::move(path));
        };
        run("tangent", [&](PlanPath& path) {
            Tangent t;
            startAt(t, s.depth, s.inc, s.azi, s.tvd, s.north, s.east);
            t.limit = SectionLimit::TargetTvd;
            t.x = 900;
            return calc3dt(t, path);
        });
        run("curve", [&](PlanPath& path) {
            ToolfaceCurve c;
            startAt(c, s.depth, s.inc, s.azi, s.tvd, s.north, s.east);
            c.tf = 120;
            c.limit = SectionLimit::TargetTvd;
            c.x = 800;
            return calc3dtf(c, path);
        });
        run("single turn", [&](PlanPath& path) {
            SingleTurn t;
            startAt(t, s.depth, s.inc, s.azi, s.tvd, s.north, s.east);
            t.tn = 2500, t.te = 1500, t.tz = 2000;
            t.id = "5";
            return calcsingle(t, path);
        });
        run("double turn", [&](PlanPath& path) {
            DoubleTurn d;
            startAt(d, s.depth, s.inc, s.azi, s.tvd, s.north, s.east);
            d.n1 = 2500, d.e1 = 1500, d.z1 = 2000;
            d.n2 = 3100, d.e2 = 1850, d.z2 = 2400;
            d.id = "6";
            return calc3dd(d, path);
        });
        ASSERT_EQ(runs.size(), 4u);
        for (auto& [name, path] : runs) {
            EXPECT_FALSE(path.aims().empty()) << name.toStdString();
            const Status landed = checklanding(path);
            EXPECT_TRUE(landed) << name.toStdString() << " " << landed.message().toStdString();
        }
        zelkor::pathplan::test::expectLandsOn(runs[2].second.stations(), {{"Target 5", 2500, 1500, 2000}});
        zelkor::pathplan::test::expectLandsOn(runs[3].second.stations(), {{"Target 6", 2500, 1500, 2000}});
        // The curve's TVD limit holds on the recomputed path.
        std::vector<PlanStation> curve = runs[1].second.stations();
        // Works on a copy because dogleg changes the stations it is given.
        ASSERT_TRUE(dogleg(curve, 0));
        EXPECT_NEAR(curve.back().tvd, 800, 0.01);
    }
}

// An azimuth limit the curve meets in its last march step before it would
// reach vertical: the step's far end lies a rounding error past vertical,
// where the azimuth has no value; the limit is found all the same.
TEST(ToolfaceCurve, AzimuthLimitJustShortOfVertical) {
    ToolfaceCurve c;
    // Held at this toolface, the inclination grows by 8.107 * cos 42.258 = 6.0 degrees per 100 ft,
    // from 58.1 to about 178.8 after the 2011.58 ft expected here. Straight up (180) would come
    // some 20 ft later, less than one march step of 33.3 ft. The limit of 549.88 is azimuth 189.88
    // after passing north.
    startAt(c, 4904.7370114912892, 58.097116044663309, 281.96827602234129, 4300, -500, 1240);
    c.tf = 42.257972926977089;
    c.dls = 8.1072322295550379;
    c.limit = SectionLimit::TargetAzi;
    c.x = 549.8838009916293;
    c.id = "9";
    PlanPath path(100);
    const Status st = calc3dtf(c, path);
    ASSERT_TRUE(st) << st.message().toStdString();
    EXPECT_NEAR(c.md1, 4904.737011 + 2011.581335, 0.01);
    EXPECT_NEAR(c.azi1, std::fmod(549.883801, 360.0), 0.005);
    EXPECT_LT(c.inc1, 180.0);
}
