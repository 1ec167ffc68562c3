/*
 * Checks how a well path is built from sections that draw on source paths. The first tests call
 * the single steps on stations in memory: copying, interpolating, extending, random tortuosity and
 * the transition back to a source. The next ones give createpath a list of sections and look at
 * the joined path, its snapshots, its seeds and its error messages. The last ones go through
 * tables and files, in the order readpathruninputs, createpath, savepathrun. Paths come from small
 * generators with known directions, so most expected values can be worked out by hand.
 */
#include "wellbore/pathsampling.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "wellbore/pathimport.h"
#include "wellbore/pathtable.h"
#include "wellbore/surveymath.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::wellbore;

namespace {

// Sets the measured values and leaves the positions at their defaults until a test or
// calculateSurvey fills them in.
SurveyStation st(double depth, double inc = 0, double azi = 0) {
    SurveyStation s;
    s.depth = depth;
    s.inc = inc;
    s.azi = azi;
    return s;
}

// Stations every `step` from `from` to `to` with one direction.
PathStations line(double from, double to, double step, double inc = 0, double azi = 0) {
    PathStations p;
    // The small allowance keeps the station at the end when adding up fractional steps lands
    // slightly past it.
    for (double d = from; d <= to + 1e-9; d += step)
        p.push_back(st(d, inc, azi));
    return p;
}

std::vector<double> depths(const PathStations& p) {
    std::vector<double> d;
    for (const auto& s : p)
        d.push_back(s.depth);
    return d;
}

// Expected depths, with the same allowance at the end as line().
std::vector<double> range(double from, double to, double step) {
    std::vector<double> d;
    for (double v = from; v <= to + 1e-9; v += step)
        d.push_back(v);
    return d;
}

// A build from vertical at 500 at 3 deg/100 ft, surveyed every 100 ft to 3000.
PathStations buildPath(double to = 3000) {
    PathStations p;
    // Station i lies at 100 * i, which the tests use to index: number 10 is at 1000 ft with (1000
    // - 500) * 0.03 = 15 degrees, and number 30 at 3000 ft with 75.
    for (double d = 0; d <= to + 1e-9; d += 100)
        p.push_back(st(d, d <= 500 ? 0.0 : (d - 500) * 0.03, 45));
    return p;
}

PathSection section(double top, double bottom, const char* source = "P", const char* sample = "I",
                    double calcint = 100) {
    PathSection s;
    s.top = top;
    s.bottom = bottom;
    s.source = source;
    s.sample = sample;
    s.calcint = calcint;
    return s;
}

PathRunInputs inputs(std::vector<PathSection> sections, PathStations plan) {
    PathRunInputs in;
    in.sections = std::move(sections);
    in.planpath = std::move(plan);
    // A fixed number stands in for a drawn seed, so a run that asks for a new one still gives the
    // same path each time.
    in.newSeed = [] { return std::int32_t(4242); };
    return in;
}

} // namespace

// --- Sampling and extension steps -----------------------------------------------------

TEST(PathSampling, CopyTakesSourceStationsWithinTheSectionShiftedByTheOffset) {
    PathStations trg;
    SectionStep step;
    step.top = 100;
    step.bottom = 250;
    step.offset = 50;
    ASSERT_TRUE(copysect(line(0, 300, 100, 5, 10), trg, step, {}));
    // Of the source depths 0, 100, 200 and 300 the section takes 100 and 200, and the offset of 50
    // moves them to 150 and 250.
    EXPECT_EQ(depths(trg), (std::vector<double>{150, 250}));
    EXPECT_EQ(trg[0].inc, 5);
    EXPECT_EQ(trg[0].azi, 10);
}

TEST(PathSampling, InterpolationStartsAtTheFirstMultipleAndRunsToTheEndOfTheLastInterval) {
    // Samples fall on multiples of the interval, not on top plus multiples: 34 * 30 = 1020 is the
    // first from 1000 on. The bottom of 1200 is both a source station and 40 * 30, so sampling
    // stops there, while 1050 lies between the stations at 1000 and 1100 and sampling goes on to
    // 1100.
    struct Case {
        double top, bottom, interval, firstSample, lastSample;
    } cases[] = {
        {1000, 1200, 30, 1020, 1200}, // 1020 is the first multiple of 30 at or below 1000
        {990, 1200, 30, 990, 1200},
        {0, 1050, 10, 0, 1100}, // the interval holding 1050 is sampled to its end
    };
    const PathStations src = buildPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        PathStations trg;
        SectionStep step;
        step.top = c.top;
        step.bottom = c.bottom;
        step.calcint = c.interval;
        ASSERT_TRUE(interpsect(src, trg, step, {}));
        ASSERT_FALSE(trg.empty());
        EXPECT_DOUBLE_EQ(trg.front().depth, c.firstSample);
        EXPECT_DOUBLE_EQ(trg.back().depth, c.lastSample);
        // Interpolated directions lie on the source's curve.
        for (const auto& s : trg)
            EXPECT_NEAR(s.inc, s.depth <= 500 ? 0.0 : (s.depth - 500) * 0.03, 1e-9);
    }
}

TEST(PathSampling, InterpolationDoesNotOverwriteThePathBuiltBefore) {
    PathStations trg = line(0, 1000, 100, 7, 7);
    SectionStep step;
    step.top = 900;
    step.bottom = 1200;
    step.calcint = 100;
    // endStation marks where the path built before stops, here at 1000. Interpolation adds
    // stations below it and leaves alone those above, although the section starts at 900.
    step.hasEnd = true;
    step.endStation = trg.back();
    ASSERT_TRUE(interpsect(buildPath(), trg, step, {}));
    EXPECT_EQ(trg[9].inc, 7); // 900 and 1000 keep their directions
    EXPECT_EQ(trg[10].inc, 7);
    EXPECT_EQ(depths(trg).back(), 1200);
    // The copy step, though, overwrites a station at the same depth.
    ASSERT_TRUE(copysect(buildPath(), trg, step, {}));
    // The copied station brings the source's (1000 - 500) * 0.03 = 15 degrees in place of the 7
    // that interpolation had left.
    EXPECT_NEAR(trg[10].inc, 15, 1e-12);
}

TEST(PathSampling, StraightExtensionHoldsTheDirectionToTheEnd) {
    struct Case {
        double last, length, interval;
        std::vector<double> added;
    } cases[] = {
        {1005, 95, 10, range(1010, 1100, 10)},
        {1000, 100, 10, range(1010, 1100, 10)}, // no second station at 1000
        {1000, 25, 10, {1010, 1020, 1025}},     // the last station lies exactly at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        PathStations p = {st(0), st(c.last, 30, 120)};
        SectionStep step;
        step.calctype = "S";
        step.top = 0;
        step.bottom = c.last;
        step.calcint = c.interval;
        step.length = c.length;
        ASSERT_TRUE(extend(p, step, {}));
        // Skips the two stations the path started with, leaving those that extend() appended.
        const PathStations added(p.begin() + 2, p.end());
        ASSERT_EQ(added.size(), c.added.size());
        for (std::size_t i = 0; i < added.size(); ++i) {
            EXPECT_NEAR(added[i].depth, c.added[i], 1e-9);
            EXPECT_EQ(added[i].inc, 30);
            EXPECT_EQ(added[i].azi, 120);
        }
    }
}

TEST(PathSampling, CurveExtensionContinuesTheLastIntervalOrTheGivenSeverity) {
    // 20 to 30 degrees over the last 100 ft: 10 deg/100 ft in a vertical plane.
    PathStations p = {st(0), st(900, 20, 60), st(1000, 30, 60)};
    SectionStep step;
    step.calctype = "C";
    step.top = 1000;
    step.bottom = 1000;
    step.calcint = 10;
    step.length = 100;
    ASSERT_TRUE(extend(p, step, {}));
    // Three stations at the start plus ten steps of 10 ft.
    ASSERT_EQ(p.size(), 13u);
    for (std::size_t i = 3; i < p.size(); ++i) {
        // 10 degrees per 100 ft is 0.1 degree per foot, so the extension reaches 40 degrees at
        // 1100.
        EXPECT_NEAR(p[i].inc, 30 + (p[i].depth - 1000) * 0.1, 1e-9);
        EXPECT_NEAR(p[i].azi, 60, 1e-9);
    }
    EXPECT_DOUBLE_EQ(p.back().depth, 1100); // the section top plus the length

    // With the severity given instead, the arc turns at that rate.
    PathStations q = {st(0), st(900, 20, 60), st(1000, 30, 60)};
    // Clearing lastdl makes extend() use dogleg instead of the curvature of the last interval. At
    // 4 degrees per 100 ft, a length of 100 ft adds 4 degrees.
    step.lastdl = false;
    step.dogleg = 4;
    ASSERT_TRUE(extend(q, step, {}));
    EXPECT_NEAR(q.back().inc - 30, 4, 1e-6);
}

TEST(PathSampling, ExtensionNeedsStationsToStartFrom) {
    // A curve takes its turn from the last interval and so needs two stations. A straight
    // extension needs just a direction to hold, so one station will do, and an empty path is
    // refused either way.
    PathStations one = {st(100)};
    SectionStep step;
    step.calcint = 10;
    step.length = 100;
    step.calctype = "C";
    EXPECT_FALSE(extend(one, step, {}));
    step.calctype = "S";
    EXPECT_TRUE(extend(one, step, {}));
    PathStations none;
    EXPECT_FALSE(extend(none, step, {}));
}

// --- Tortuosity --------------------------------------------------------------------------

TEST(PathTortuosity, RandomWalkHasTheGivenRateAndIsPulledBackByTheBias) {
    // Stations 100 ft apart: each error step is one draw of the rate.
    auto walk = [](double bias) {
        // 2,000,000 ft at 100 ft gives 20,000 steps, enough for the measured spread to come within
        // a few hundredths of the true one.
        PathStations p = line(0, 2'000'000, 100, 45, 90);
        SectionStep step;
        step.top = 0;
        step.bottom = p.back().depth;
        // The two rates differ so that swapping inclination and azimuth would show.
        step.sdinc = 1;
        step.sdazi = 2;
        step.bpinc = bias;
        step.bpazi = bias;
        // The fixed seed makes the statistics the same on every run, so the tolerances cannot fail
        // by chance.
        data::Lcg32 random(77);
        addtort(p, step, random);
        return p;
    };
    // Standard deviation about the sample's own mean, dividing by the number of values.
    auto sd = [](const std::vector<double>& v) {
        double m = 0, q = 0;
        for (double x : v)
            m += x;
        m /= double(v.size());
        for (double x : v)
            q += (x - m) * (x - m);
        return std::sqrt(q / double(v.size()));
    };

    const PathStations free = walk(0);
    EXPECT_EQ(free.front().inc, 45); // the path's first station keeps its direction
    std::vector<double> stepsInc, stepsAzi;
    for (std::size_t i = 1; i < free.size(); ++i) {
        // The difference between two neighbouring errors is the draw made at that station. The
        // first station has no error, so the walk starts from 0.
        const double prevInc = i > 1 ? free[i - 1].inc - 45 : 0, prevAzi = i > 1 ? free[i - 1].azi - 90 : 0;
        stepsInc.push_back(free[i].inc - 45 - prevInc);
        stepsAzi.push_back(free[i].azi - 90 - prevAzi);
    }
    EXPECT_NEAR(sd(stepsInc), 1.0, 0.03);
    EXPECT_NEAR(sd(stepsAzi), 2.0, 0.06);

    // With a 10 % pull the error is e' = 0.9 e + N(0, 1): it stays around 0
    // with a spread of 1 / sqrt(1 - 0.81).
    const PathStations pulled = walk(0.1);
    std::vector<double> errors;
    for (const auto& s : pulled)
        errors.push_back(s.inc - 45);
    // 1 / sqrt(0.19) is about 2.29. Neighbouring errors depend on each other here, so the estimate
    // is less exact than for independent draws and the tolerance is wider.
    EXPECT_NEAR(sd(errors), 1 / std::sqrt(1 - 0.81), 0.15);
}

TEST(PathTortuosity, SectionWalkStartsAtTheStationBeforeItAndStopsAtItsBottom) {
    PathStations p = line(0, 2000, 100, 10, 10);
    SectionStep step;
    step.top = 1000;
    step.bottom = 1500;
    step.sdinc = step.sdazi = 1;
    data::Lcg32 random(5);
    addtort(p, step, random);
    // The walk starts with zero error at 900, so the first changed station is 1000 and the last is
    // 1500. Deeper stations return to the plain direction: the error is not carried on below the
    // section.
    for (const auto& s : p) {
        const bool changed = s.inc != 10 || s.azi != 10;
        EXPECT_EQ(changed, s.depth >= 1000 && s.depth <= 1500) << s.depth;
    }
}

// --- Transition --------------------------------------------------------------------------

namespace {

// A vertical source from 0 to 3000, and a path that ends at 1000 ft 100 ft
// north of it and continues vertically below with that offset.
struct TransitionFixture {
    PathStations src = line(0, 3000, 100);
    PathStations trg;
    SectionStep step;

    // Positions are set by hand, not computed: north grows evenly to the offset at 1000 ft, for
    // example 50 at 500, and then stays, while tvd is set equal to depth. Inclinations remain 0,
    // so directions found after a transition must come from the positions.
    explicit TransitionFixture(double length, double offsetNorth = 100) {
        for (double d = 0; d <= 2000; d += 50) {
            SurveyStation s = st(d);
            s.tvd = d;
            s.north = d >= 1000 ? offsetNorth : d / 1000 * offsetNorth;
            trg.push_back(s);
        }
        step.top = 1000;
        step.bottom = 2000;
        step.length = length;
        step.hasEnd = true;
        // Stations are 50 ft apart, so number 20 is the one at 1000 ft.
        step.endStation = trg[20];
    }
    // Finds a station by the depth it had at the start, which still works after transition() has
    // changed the depths. It relies on stations being neither added nor removed, and on depths
    // that are multiples of 50.
    const SurveyStation& at(double originalDepth) const { return trg[std::size_t(originalDepth / 50)]; }
};

} // namespace

TEST(PathTransition, BlendsBackOntoTheSourceAndStretchesTheDepths) {
    TransitionFixture f(500);
    ASSERT_TRUE(transition(f.src, f.trg, f.step));
    // Closing an offset of 100 ft over 500 ft of depth takes a slanted line of sqrt(100^2 + 500^2)
    // = 509.902 ft, which is 9.902 ft more than going straight down.
    const double extra = std::sqrt(100.0 * 100 + 500 * 500) - 500;
    EXPECT_NEAR(extra, 9.902, 5e-4);
    EXPECT_EQ(f.at(1000).depth, 1000); // the end station stays
    EXPECT_EQ(f.at(1000).north, 100);
    // Halfway the station keeps sin 45 of the offset and is half the extra deeper.
    EXPECT_NEAR(f.at(1250).north, 100 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(f.at(1250).depth, 1250 + extra / 2, 1e-9);
    // Just below the end station it hardly moves: no jump.
    EXPECT_GT(f.at(1050).north, 95);
    // The blend ends 500 ft below the section top. From there on the stations lie on the source,
    // and each one is deeper by the full extra, so 2000 becomes 2009.902.
    for (double d : {1500.0, 1800.0, 2000.0}) {
        EXPECT_NEAR(f.at(d).north, 0, 1e-9);
        EXPECT_NEAR(f.at(d).depth, d + extra, 1e-9);
    }
    // Directions follow the blended positions: heading south while it closes in, vertical after.
    EXPECT_GT(f.at(1250).inc, 5);
    // North falls from 100 to 0 while east does not change, so the path heads due south.
    EXPECT_NEAR(f.at(1250).azi, 180, 1e-9);
    EXPECT_NEAR(f.at(1700).inc, 0, 1e-9);
}

TEST(PathTransition, NothingToBlendKeepsPositionsButStillTakesDirectionsFromThem) {
    TransitionFixture none(0); // W1: a transition of length 0 adds nothing
    const PathStations before = none.trg;
    ASSERT_TRUE(transition(none.src, none.trg, none.step));
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(none.trg[i].depth, before[i].depth);
        EXPECT_EQ(none.trg[i].inc, before[i].inc);
    }

    TransitionFixture onSource(500, 0); // ends on the source: no offset
    onSource.trg[10].inc = 33;          // above the section: untouched
    // Lies at 1500 ft, inside the section. The positions there are vertical, so taking directions
    // from them must turn this 33 back into 0.
    onSource.trg[30].inc = 33;
    ASSERT_TRUE(transition(onSource.src, onSource.trg, onSource.step));
    EXPECT_EQ(onSource.at(1500).depth, 1500);
    EXPECT_EQ(onSource.at(1500).north, 0);
    EXPECT_NEAR(onSource.at(1500).inc, 0, 1e-12);
    EXPECT_EQ(onSource.at(500).inc, 33);
}

TEST(PathTransition, AveragesChordAzimuthsAcrossNorthAsAngles) {
    // Horizontal chords heading 350 then 10 around the middle station.
    auto at = [](double depth, double azi, double from[3]) {
        // Places the station 100 ft from the given point along the azimuth, at the same TVD, which
        // makes the chord horizontal.
        SurveyStation s = st(depth);
        s.north = from[0] + 100 * std::cos(azi * M_PI / 180);
        s.east = from[1] + 100 * std::sin(azi * M_PI / 180);
        s.tvd = from[2];
        return s;
    };
    double origin[3] = {0, 0, 1000};
    SurveyStation a = st(1000);
    a.tvd = 1000;
    SurveyStation b = at(1100, 350, origin);
    // The second chord starts where the first one ended.
    double mid[3] = {b.north, b.east, 1000};
    SurveyStation c = at(1200, 10, mid);
    PathStations trg = {st(0), a, b, c};
    trg[0].tvd = 0;
    PathStations src = line(0, 3000, 100);
    SectionStep step;
    step.top = 1000;
    step.bottom = 1200;
    step.length = 1e-9; // a transition too short to move anything
    step.hasEnd = true;
    step.endStation = a;
    step.endStation.tvd = 1000;
    ASSERT_TRUE(transition(src, trg, step));
    // The station between the chords takes their mean direction. Averaging 350 and 10 as plain
    // numbers would give 180, the opposite way.
    EXPECT_NEAR(trg[2].azi, 0, 1e-6);
    EXPECT_NEAR(trg[2].inc, 90, 1e-6);
}

// --- The run -------------------------------------------------------------------------------

TEST(PathRun, SingleInterpolatedSectionGivesAStationEveryIntervalWithSurveyColumns) {
    PathRunResult out;
    ASSERT_TRUE(createpath(inputs({section(0, 3000)}, buildPath()), out));
    EXPECT_EQ(depths(out.path), range(0, 3000, 100));
    // The sampling interval equals the plan's spacing, so the run should give back the plan
    // itself. Its survey columns are computed separately here for comparison.
    PathStations expected = buildPath();
    ASSERT_TRUE(calculateSurvey(expected, {}));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(out.path[i].inc, expected[i].inc, 1e-9);
        EXPECT_NEAR(out.path[i].tvd, expected[i].tvd, 1e-9);
        EXPECT_NEAR(out.path[i].north, expected[i].north, 1e-9);
        EXPECT_NEAR(out.path[i].dogleg, expected[i].dogleg, 1e-9);
    }
    ASSERT_TRUE(out.sect1);
    EXPECT_EQ(out.sect1->size(), 31u);
}

TEST(PathRun, SamplesRunToTheSourceStationPastTheBottom) {
    PathStations plan = buildPath(2900);
    // The last two plan stations are at 2900 and 3300, so the bottom of 3000 falls between them
    // and sampling runs on to 3300.
    plan.push_back(st(3300, 85, 45));
    PathRunResult out;
    ASSERT_TRUE(createpath(inputs({section(0, 3000)}, plan), out));
    EXPECT_EQ(depths(out.path), range(0, 3300, 100));
}

TEST(PathRun, SectionsAreJoinedEndToEnd) {
    PathRunResult out;
    ASSERT_TRUE(createpath(inputs({section(0, 1000), section(1200, 2000)}, buildPath()), out));
    // The first section ends at 1000, and the second is 800 ft long and attached there, so the
    // path ends at 1800. Its source depths move up by 200: the station built at 1100, number 11,
    // comes from 1300 and has 24 degrees.
    EXPECT_DOUBLE_EQ(out.path.back().depth, 1800);
    // The second section's stations carry the source directions from 1200 on.
    EXPECT_NEAR(out.path[11].inc, (1300 - 500) * 0.03, 1e-9);
}

TEST(PathRun, ExtendingTheBuiltPathAddsAStraightSection) {
    // Top and bottom are equal, so the section samples nothing and just extends the path already
    // built, by extlen in steps of 50.
    PathSection ext = section(1000, 1000, "E", "S", 50);
    ext.calctype = "S";
    ext.extlen = 200;
    PathRunResult out;
    ASSERT_TRUE(createpath(inputs({section(0, 1000), ext}, buildPath()), out));
    EXPECT_DOUBLE_EQ(out.path.back().depth, 1200);
    // The path has (1000 - 500) * 0.03 = 15 degrees at 1000 ft and holds it down to 1200.
    EXPECT_NEAR(out.path.back().inc, 15, 1e-9);
}

TEST(PathRun, SameSeedRepeatsTheTortuousPathBitForBit) {
    PathSection s = section(0, 3000);
    // The lower-case letter selects the random method just as the R in the other tests does.
    s.tortmeth = "r";
    PathRunInputs in = inputs({s}, buildPath());
    PathRunResult first, second, other;
    ASSERT_TRUE(createpath(in, first));
    ASSERT_EQ(first.seeds.size(), 1u); // seed 0 draws a new seed
    EXPECT_EQ(first.seeds[0].second, 4242);

    // Giving back the number drawn in the first run must repeat that path. No new seed is drawn
    // now, so the list of seeds to keep is empty.
    in.sections[0].seed = 4242;
    ASSERT_TRUE(createpath(in, second));
    EXPECT_TRUE(second.seeds.empty());
    ASSERT_EQ(first.path.size(), second.path.size());
    bool differsFromPlan = false;
    for (std::size_t i = 0; i < first.path.size(); ++i) {
        // Compared without tolerance: the repeat has to match to the last bit.
        EXPECT_EQ(first.path[i].inc, second.path[i].inc);
        EXPECT_EQ(first.path[i].azi, second.path[i].azi);
        EXPECT_EQ(first.path[i].north, second.path[i].north);
        // The plan's azimuth is 45 at every station. A path that was never disturbed would also
        // repeat exactly, so this shows that the walk took place.
        differsFromPlan = differsFromPlan || first.path[i].azi != 45;
    }
    EXPECT_TRUE(differsFromPlan);
    // The generator and the walk are fixed: a seed stored by an earlier run, in
    // an earlier session, gives these same values.
    EXPECT_DOUBLE_EQ(first.path[10].inc, 16.226019904017448);
    EXPECT_DOUBLE_EQ(first.path[10].azi, 43.696086689829826);

    in.sections[0].seed = 4243;
    ASSERT_TRUE(createpath(in, other));
    EXPECT_NE(first.path[10].inc, other.path[10].inc);
}

TEST(PathRun, TortuousPathIsAValidSurvey) {
    PathSection s = section(0, 3000, "P", "I", 30);
    s.tortmeth = "R";
    s.sdinc = s.sdazi = 2;
    PathRunResult out;
    ASSERT_TRUE(createpath(inputs({s}, buildPath()), out));
    // Recomputes the survey from nothing but depth, inclination and azimuth. Agreement shows that
    // the positions in the result belong to the disturbed directions and not to the plan's.
    PathStations again;
    for (const auto& x : out.path)
        again.push_back(st(x.depth, x.inc, x.azi));
    ASSERT_TRUE(calculateSurvey(again, {}));
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_NEAR(again[i].tvd, out.path[i].tvd, 1e-9);
        EXPECT_NEAR(again[i].east, out.path[i].east, 1e-9);
    }
}

TEST(PathRun, TortuousNearVerticalPathIsWrittenInTheEditorsRanges) {
    // A vertical plan: a free walk of the inclination goes below 0 at about
    // every other station. Written, each station is the same direction with
    // inclination 0-180 and azimuth 0-360, so the path keeps its positions.
    PathStations vertical = line(0, 3000, 100, 0, 10);
    PathSection s = section(0, 3000);
    s.tortmeth = "R";
    s.sdinc = s.sdazi = 1;
    PathRunResult out;
    ASSERT_TRUE(createpath(inputs({s}, vertical), out));
    PathStations again;
    // Azimuth stops short of 360, so north is written in one way only, as 0.
    for (const auto& x : out.path) {
        EXPECT_GE(x.inc, 0) << x.depth;
        EXPECT_LE(x.inc, 180) << x.depth;
        EXPECT_GE(x.azi, 0) << x.depth;
        EXPECT_LT(x.azi, 360) << x.depth;
        again.push_back(st(x.depth, x.inc, x.azi));
    }
    ASSERT_TRUE(calculateSurvey(again, {}));
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_NEAR(again[i].north, out.path[i].north, 1e-9) << out.path[i].depth;

    // The reflection, by hand: -0.5 at 10 is 0.5 at 190.
    struct Case {
        double inc, azi, wantInc, wantAzi;
    } cases[] = {{-0.5, 10, 0.5, 190}, {-0.8, 300, 0.8, 120}, {190, 350, 170, 170},
                 {45, -10, 45, 350},   {45, 370, 45, 10},     {-360.5, 0, 0.5, 180}};
    // foldDirection changes both values in place. Inclination -360.5 is a full turn from -0.5,
    // which at azimuth 0 becomes 0.5 at 180. Inclination 190 becomes 170, and its azimuth 350 +
    // 180 = 530 comes back into range as 170.
    for (const Case& c : cases) {
        double inc = c.inc, azi = c.azi;
        survey::foldDirection(inc, azi);
        EXPECT_NEAR(inc, c.wantInc, 1e-12) << c.inc << " " << c.azi;
        EXPECT_NEAR(azi, c.wantAzi, 1e-12) << c.inc << " " << c.azi;
    }
}

TEST(PathRun, TransitionSectionTakesSnapshotsAroundTheBlend) {
    PathStations actual = buildPath(); // the second section's source lies off the first's end
    // The same inclinations turned a quarter circle away from the plan, so the two paths drift
    // apart below 500 ft.
    for (auto& a : actual)
        a.azi = 135;
    PathSection t = section(1000, 3000, "A");
    t.calctype = "T";
    t.tranlen = 500;
    PathRunInputs in = inputs({section(0, 1000), t}, buildPath());
    in.actpath = actual;
    PathRunResult out;
    ASSERT_TRUE(createpath(in, out));
    ASSERT_TRUE(out.interp && out.trans && out.sect1);
    // Stations from 0 to 1000 every 100 ft.
    EXPECT_EQ(out.sect1->size(), 11u);      // after the first section
    EXPECT_GT(out.path.back().depth, 3000); // stretched by the transition
    // One snapshot is taken before the blend and one after it, and the stretching of the depths
    // sets their ends apart.
    EXPECT_NE(out.interp->back().depth, out.trans->back().depth);
}

TEST(PathRun, InvalidSectionsStopTheRunWithTheirMessage) {
    struct Case {
        PathSection section;
        const char* message;
    } cases[] = {
        {section(1000, 900), "Section has top =  1000.00 > bottom of path   900.00"},
        {section(1000, 2000, "P", "X"), "Section with top =  1000.00 has invalid Sampling Method X"},
        {section(1000, 2000, "P", "I", 0), "Section with top =  1000.00 has invalid Calculation Interval     0.00"},
        {[] {
             PathSection s = section(1000, 2000);
             s.tortmeth = "R";
             s.sdinc = 0;
             return s;
         }(),
         "Section with top =  1000.00 has invalid Standard Deviation for Inclination     0.00"},
        {[] {
             PathSection s = section(1000, 2000);
             s.tortmeth = "R";
             s.sdazi = -1;
             return s;
         }(),
         "Section with top =  1000.00 has invalid Standard Deviation for Azimuth    -1.00"},
        {section(1000, 2000, "Q"), "Section with top =  1000.00 has invalid Source Path Q"},
    };
    for (const Case& c : cases) {
        PathRunResult out;
        // A valid section comes first, so the error arises with part of the path already built.
        const Status st = createpath(inputs({section(0, 1000), c.section}, buildPath()), out);
        ASSERT_FALSE(st);
        // The whole text is compared, including the padding of numbers to eight characters with
        // two decimals.
        EXPECT_EQ(st.message().toStdString(), c.message);
        EXPECT_EQ(out.path.size(), 11u); // the first section was built
    }
    // A section of no length is fine; a lower-case source reads as upper case.
    PathRunResult out;
    EXPECT_TRUE(createpath(inputs({section(0, 1000), section(1000, 1000, "p")}, buildPath()), out));
}

TEST(PathRun, SamplingThatNeedsStationsTheSourceLacksIsRefused) {
    struct Case {
        PathSection section;
        PathStations plan;
    } cases[] = {
        {section(0, 1000), {}},
        {section(0, 1000, "P", "C"), line(2000, 3000, 100)},
        {section(3500, 4000), buildPath()},       // the source ends above the top
        {section(0, 1000), line(500, 1000, 100)}, // and here starts below it
        {section(0, 1000, "P", "I", 1e-6), buildPath()},
    };
    for (const Case& c : cases) {
        PathRunResult out;
        const Status st = createpath(inputs({c.section}, c.plan), out);
        EXPECT_FALSE(st);
        EXPECT_TRUE(st.message().startsWith("Section with top =") || st.message().contains("1,000,000"))
            << st.message().toStdString();
    }
}

// --- Tables and files -------------------------------------------------------------------

namespace {

// Fixture that runs path building the way it works on tables: sections are read from pcsect, and
// results are saved to the scenario folder.
class PathRunFiles : public test::SysdirFixture {
protected:
    // Appends one row to the pcsect table in memory. The extension and transition lengths are not
    // copied, so this suits sections that have neither.
    void addSection(const PathSection& s) {
        data::Dataset& ds = data::table("pcsect");
        ds.append();
        ds.setValue("TOP", s.top);
        ds.setValue("BOTTOM", s.bottom);
        ds.setValue("SOURCE", s.source);
        ds.setValue("SAMPLE", s.sample);
        ds.setValue("CALCINT", s.calcint);
        ds.setValue("CALCTYPE", s.calctype);
        ds.setValue("TORTMETH", s.tortmeth);
        ds.setValue("SEED", s.seed);
        ds.setValue("SDINC", s.sdinc);
        ds.setValue("SDAZI", s.sdazi);
        ds.setValue("BPINC", s.bpinc);
        ds.setValue("BPAZI", s.bpazi);
        ds.post();
    }
    // Returns the status of building and hands back that of saving separately, since a failed run
    // is saved too. When the inputs cannot be read, saved keeps its earlier value.
    Status run(PathRunResult& out, Status& saved) {
        PathRunInputs in;
        if (Status st = readpathruninputs(in, 0); !st)
            return st;
        const Status st = createpath(in, out);
        // The flag tells whether the path is complete. Without it the stored path is left alone,
        // but the snapshots made so far are still written.
        saved = savepathrun(out, bool(st), in.report);
        return st;
    }
};

} // namespace

TEST_F(PathRunFiles, SuccessfulRunWritesPathSnapshotsAndSeeds) {
    ASSERT_TRUE(writepathfile("planpath", buildPath()));
    PathSection s = section(0, 3000);
    s.tortmeth = "R";
    // The section goes in with its default seed, so the run has to draw one.
    addSection(s);
    PathRunResult out;
    Status saved;
    const Status ran = run(out, saved);
    ASSERT_TRUE(ran) << ran.message().toStdString();
    ASSERT_TRUE(saved) << saved.message().toStdString();

    data::Dataset& path = data::table("path");
    EXPECT_EQ(path.recordCount(), 31);
    data::Dataset file;
    ASSERT_TRUE(file.loadFromFile(scen + "path.zkv"));
    EXPECT_EQ(file.recordCount(), 31);
    EXPECT_TRUE(QFile::exists(scen + "sect1.zkv"));
    // No section asks for a transition, so there is no snapshot of one.
    EXPECT_FALSE(QFile::exists(scen + "trans.zkv"));

    // The drawn seed is kept with the section, so the next run repeats the path.
    data::Dataset& sections = data::table("pcsect");
    sections.first();
    const int seed = sections.asInteger("SEED");
    EXPECT_NE(seed, 0);
    data::Dataset sectionFile;
    ASSERT_TRUE(sectionFile.loadFromFile(scen + "pcsect.zkv"));
    EXPECT_EQ(sectionFile.asInteger("SEED"), seed);
    // The second run reads its section from the table again and so finds the stored seed there.
    PathRunResult again;
    ASSERT_TRUE(run(again, saved));
    EXPECT_TRUE(again.seeds.empty());
    EXPECT_EQ(again.path[17].inc, out.path[17].inc);

    // Positions recomputed from the written stations agree with those written.
    PathStations written = readstations([&]() -> data::Dataset& {
        // Orders the records by depth before readstations goes through them, as is done for the
        // reloaded file below, so the two lists can be compared index by index.
        path.setIndexFieldNames("DEPTH");
        return path;
    }());
    // Recomputes the stored file in place. The stations to compare with were read beforehand, and
    // the result is loaded from the file into a dataset of its own.
    ASSERT_TRUE(calculatepathfile("path", {}));
    data::Dataset recomputed;
    ASSERT_TRUE(recomputed.loadFromFile(scen + "path.zkv"));
    recomputed.setIndexFieldNames("DEPTH");
    const PathStations check = readstations(recomputed);
    ASSERT_EQ(check.size(), written.size());
    for (std::size_t i = 0; i < check.size(); ++i)
        EXPECT_NEAR(check[i].north, written[i].north, 1e-9);
}

TEST_F(PathRunFiles, FailedRunLeavesThePathAsItWas) {
    ASSERT_TRUE(writepathfile("planpath", buildPath()));
    // An earlier path of 11 stations, 0 to 500 ft every 50, is put in the file and then loaded
    // into the table, so both copies can be checked after the failure.
    ASSERT_TRUE(writepathfile("path", line(0, 500, 50, 3, 3)));
    ASSERT_TRUE(data::loadscen(data::table("path"), "path"));
    const QByteArray before = test::readAll(scen + "path.zkv");
    addSection(section(0, 1000));
    // The unknown sampling method fails the second section after the first has been built.
    addSection(section(1000, 2000, "P", "X"));
    PathRunResult out;
    Status saved;
    const Status st = run(out, saved);
    ASSERT_FALSE(st);
    // Saving succeeds although the run failed: there is a snapshot to write, and leaving the path
    // unchanged is not an error.
    EXPECT_TRUE(saved);
    EXPECT_EQ(test::readAll(scen + "path.zkv"), before);
    EXPECT_EQ(data::table("path").recordCount(), 11);
    EXPECT_TRUE(QFile::exists(scen + "sect1.zkv")); // the first section's snapshot
}
