#include "measured/ffcalc.h"

#include "core/calc/tadfixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zelkor;
using namespace zelkor::measured;

namespace {

// Loads that follow the factor in a straight line; the evaluations are recorded.
struct Linear {
    double slope = 1000;
    std::vector<std::pair<double, double>> windows;
    FfLoads at(double f0, double d) const {
        FfLoads l;
        for (int i = 0; i < 5; ++i) {
            const double f = f0 + i * d;
            l.pickup[size_t(i)] = l.torque[size_t(i)] = slope * f;
            l.slackoff[size_t(i)] = 10000 - slope * f;
        }
        return l;
    }
    FfEvaluate evaluate() {
        return [this](double f0, double d, FfLoads& l) {
            windows.emplace_back(f0, d);
            l = at(f0, d);
            return Status::success();
        };
    }
};

TEST(FfSearch, WorkedExampleNarrowsFourTimesFinerEachPass) {
    Linear lin;
    double ff = 0;
    // Between the loads at 0.2 and 0.3: windows 0.2..0.3 by 0.025, then 0.25..0.275 by 0.00625.
    ASSERT_TRUE(ffsearch(FfKind::Pickup, 262, 0.1, 0.1, 0.01, lin.at(0.1, 0.1), lin.evaluate(), ff));
    ASSERT_EQ(lin.windows.size(), 2u);
    EXPECT_DOUBLE_EQ(lin.windows[0].first, 0.2);
    EXPECT_DOUBLE_EQ(lin.windows[0].second, 0.025);
    EXPECT_DOUBLE_EQ(lin.windows[1].first, 0.25);
    EXPECT_DOUBLE_EQ(lin.windows[1].second, 0.00625);
    EXPECT_DOUBLE_EQ(ff, 0.2625); // the nearer end of 0.25625 .. 0.2625
}

TEST(FfSearch, EachKindFindsItsFactorOrNone) {
    struct Case {
        FfKind kind;
        double m;
        double want; // -999: none
    } cases[] = {
        {FfKind::Pickup, 900, 0.9}, // above the first window: moved up
        {FfKind::Torque, 40, 0.04}, // below it: moved down and narrowed
        {FfKind::Slackoff, 10000 - 370, 0.37},
        {FfKind::Slackoff, 10000 - 1500, 1.5},
        {FfKind::Pickup, 2500, -999}, // past 2.0
        {FfKind::Pickup, -50, -999},  // below any factor of 0 or more
    };
    for (const Case& c : cases) {
        Linear lin;
        double ff = 0;
        ASSERT_TRUE(ffsearch(c.kind, c.m, 0.1, 0.1, 0.01, lin.at(0.1, 0.1), lin.evaluate(), ff));
        if (c.want < 0)
            EXPECT_EQ(ff, -999) << c.m;
        else
            EXPECT_NEAR(ff, c.want, 0.01) << c.m;
        EXPECT_LT(lin.windows.size(), 60u);
    }
}

TEST(FfSearch, RefusesAWindowThatCannotMove) {
    Linear lin;
    double ff = 0;
    EXPECT_FALSE(ffsearch(FfKind::Pickup, 262, 0.1, 0, 0.01, lin.at(0.1, 0), lin.evaluate(), ff));
    EXPECT_FALSE(ffsearch(FfKind::Pickup, 262, 0.1, 0.1, 0, lin.at(0.1, 0.1), lin.evaluate(), ff));
    EXPECT_TRUE(lin.windows.empty());
}

TEST(FfSettings, ChecksInOrder) {
    FfSettings s;
    EXPECT_TRUE(checkffsettings(s, 1000, 1000 - 0.0005));
    EXPECT_EQ(checkffsettings(s, 1000, 1000 - 0.002).message(), "End depth less than start depth");
    s.kinds = {false, false, false};
    EXPECT_EQ(checkffsettings(s, 0, 10).message(), "No FFs selected for calculation");
    s.kinds = {true, false, false};
    s.accuracy = 0;
    EXPECT_FALSE(checkffsettings(s, 0, 10));
}

// A deviated well in the engine; the measured loads are what the engine gives
// at known factors, so the search must find those factors again.
class FfRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        in.tad = calc::test::baseInputs(8000);
        in.tad.ffprof = {{0.0, true, 0.2, 0.2, 0.2}};
        in.tad.path = {calc::test::station(0, 0, 0), calc::test::station(1000, 0, 0), calc::test::station(3000, 50, 30),
                       calc::test::station(8000, 55, 40)};
        in.tad.scen.set("wob", 0.0);
        in.ffmin = 0.1;
        in.ffinc = 0.1;
        in.pubw = 30000;
        in.sobw = 30000;
        in.bittrq = 500;
        in.set.fixedWob = true;
        in.set.measuredMud = false;
    }
    // The engine's surface loads at factor ff for every case.
    FfLoads loadsAt(double depth, double ff) {
        calc::TadState s;
        EXPECT_TRUE(calc::tad_load(s, in.tad));
        calc::tad_setwob(s, 0);
        calc::tad_rpmropseries(s, false, false, false);
        calc::tad_setffseries(s, ff, 0);
        EXPECT_TRUE(calc::tad_calc(s, -1, depth));
        FfLoads l;
        calc::tad_surfloads(s, l.pickup, l.slackoff, l.torque);
        return l;
    }
    FfInputs in;
};

TEST_F(FfRoundTrip, RecoversTheFactorsTheLoadsCameFrom) {
    for (double depth : {5000.0, 8000.0}) {
        FfRow row;
        row.phys = 0;
        row.depth = depth;
        row.puhl = loadsAt(depth, 0.15).pickup[0] + in.pubw;
        row.sohl = loadsAt(depth, 0.25).slackoff[0] + in.sobw;
        row.obt = loadsAt(depth, 0.32).torque[0] + in.bittrq;
        in.rows.push_back(row);
    }
    // A row with a missing reading and one without a mud weight in measured-mud mode.
    FfRow gap = in.rows[0];
    gap.puhl = -999;
    in.rows.push_back(gap);

    calc::TadState s;
    FfResult r;
    int told = 0;
    ASSERT_TRUE(ffcalc(s, in, r, [&](int, int, double) { return ++told > 0; }));
    EXPECT_EQ(told, 3);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(r.ff[i][0], 0.15, 0.01) << i;
        EXPECT_NEAR(r.ff[i][1], 0.25, 0.01) << i;
        EXPECT_NEAR(r.ff[i][2], 0.32, 0.01) << i;
    }
    EXPECT_EQ(r.ff[2][0], -999);
    EXPECT_NEAR(r.ff[2][1], 0.25, 0.01);
    EXPECT_EQ(r.missingReadings, 1);

    in.set.measuredMud = true; // every row lacks a mud weight now: refused, nothing calculated
    EXPECT_FALSE(ffcalc(s, in, r));
    EXPECT_EQ(r.ff[0][0], -999);
}

// Rows spread over workers give exactly the factors and counts of one thread,
// and a stop or a failing row on any worker fails the whole run.
TEST_F(FfRoundTrip, WorkersGiveTheFactorsOfOneThread) {
    const FfLoads at5000 = loadsAt(5000, 0.15), at7000 = loadsAt(7000, 0.35);
    for (int i = 0; i < 24; ++i) {
        FfRow row;
        row.phys = i;
        row.depth = i % 2 ? 7000 : 5000;
        const FfLoads& l = i % 2 ? at7000 : at5000;
        row.puhl = l.pickup[0] + in.pubw;
        row.sohl = i % 5 == 0 ? -999 : l.slackoff[0] + in.sobw;
        row.obt = l.torque[0] + in.bittrq;
        row.wob = i % 7 == 3 ? -999 : 0;
        in.rows.push_back(row);
    }
    in.set.fixedWob = false; // rows without a WOB are skipped
    FfResult one, many;
    calc::TadState s;
    in.set.threads = 1;
    ASSERT_TRUE(ffcalc(s, in, one));
    in.set.threads = 4;
    int told = 0;
    ASSERT_TRUE(ffcalc(s, in, many, [&](int, int, double) { return ++told > 0; }));
    EXPECT_GT(told, 0);
    EXPECT_EQ(many.ff, one.ff);
    EXPECT_EQ(many.skippedRows, 3);
    EXPECT_EQ(many.skippedRows, one.skippedRows);
    EXPECT_EQ(many.missingReadings, one.missingReadings);
    EXPECT_EQ(many.unmatched, one.unmatched);
    EXPECT_NEAR(many.ff[1][0], 0.35, 0.01);

    EXPECT_FALSE(ffcalc(s, in, many, [](int, int, double) { return false; }));
    in.rows[16].depth = -1e30; // the engine refuses this row
    EXPECT_FALSE(ffcalc(s, in, many));
}

TEST_F(FfRoundTrip, StopsAndRefusesWithoutAnIncrement) {
    FfRow row;
    row.depth = 5000;
    row.puhl = 100000;
    in.rows = {row, row};
    calc::TadState s;
    FfResult r;
    EXPECT_FALSE(ffcalc(s, in, r, [](int row, int, double) { return row < 1; }));
    in.ffinc = 0;
    const Status st = ffcalc(s, in, r);
    EXPECT_FALSE(st);
    EXPECT_TRUE(st.message().contains("increment"));
}

// Measured mud asked for on data without mud weights: a clear refusal, not a
// run that skips every row.
TEST_F(FfRoundTrip, MeasuredMudWithoutAnyMudWeightIsRefusedWithTheReason) {
    FfRow row;
    row.depth = 5000;
    row.puhl = 100000;
    in.rows = {row, row};
    in.set.measuredMud = true;
    calc::TadState s;
    FfResult r;
    const Status st = ffcalc(s, in, r);
    EXPECT_FALSE(st);
    EXPECT_TRUE(st.message().startsWith("No row of the measured data has a mud weight")) << st.message().toStdString();
    in.rows[1].mudwt = 10;
    EXPECT_TRUE(ffcalc(s, in, r));
    EXPECT_EQ(r.skippedRows, 1);
}

} // namespace
