/*
 * Tests the reduction of a log to one row per interval of depth or time, first on datasets in
 * memory and then on registered tables. The helpers fill and col move values in and out, with NaN
 * standing for null on both sides. Most tests build a source, describe the run by key field,
 * interval and per-field function with noise limits, and compare the columns of the target. The
 * last test goes through resamplelog, which also writes the target's file, field list and
 * registration.
 */
#include "logs/logsample.h"

#include "data/logpool.h"
#include "data/store.h"
#include "logs/logdata.h"

#include "core/logs/logfixture.h"

#include <QDateTime>

using namespace zelkor;
using namespace zelkor::data;
using namespace zelkor::logs;

namespace {

// Used in two roles below: as a value it marks a missing reading, and as a noise limit it means no
// limit.
constexpr double M = -999.0;

// A source with DEPTH and V (both floats), rows of (depth, value); a null value as NaN.
void fill(Dataset& ds, const std::vector<std::pair<double, double>>& rows) {
    // Dropping the old fields first lets the same dataset be refilled with a fresh structure.
    ds.clearFields();
    ds.addField("DEPTH", FieldType::Float);
    ds.addField("V", FieldType::Float);
    ds.addField("NOTE", FieldType::WideString, 10);
    ds.createDataSet();
    for (auto [d, v] : rows) {
        const int r = ds.appendRaw();
        ds.setCell(r, 0, d);
        // A NaN leaves the cell unset, so it stays null instead of holding a number.
        if (!std::isnan(v))
            ds.setCell(r, 1, v);
    }
    // Raw appends bypass the sorted order, so it has to be marked stale after the last row.
    ds.invalidateOrder();
}

// Reads rows in stored order, not through an index. A null comes back as NaN, which equals
// nothing, so comparing whole vectors works only for columns without nulls.
std::vector<double> col(const Dataset& ds, int f) {
    std::vector<double> out;
    for (int r = 0; r < ds.physicalCount(); ++r)
        out.push_back(ds.cellIsNull(r, f) ? std::nan("") : ds.cellFloat(r, f));
    return out;
}

TEST(LogSample, NamesAndFunctionCodes) {
    const std::pair<const char*, const char*> names[] = {
        {"RUN1R", "RUN1S"}, {"DATA", "DATA"}, {"GR TR02", "GR TS02"}, {"1234", ""}, {"AB", "AB"}, {"X-1.5", ""}};
    for (auto [in, out] : names)
        EXPECT_EQ(sampletargetname(in), out) << in;
    const std::pair<const char*, int> fns[] = {{"avg", 0}, {"MIN", 1}, {"MAX", 2}, {"MED", 3}, {"ACT", 4},
                                               {"", -1},   {"XX", -1}, {"G,M", -1}, {"AV", -1}};
    // Case does not matter, but the code must match in full: AV is not taken for AVG, and an empty
    // text gives -1 like an unknown one.
    for (auto [t, code] : fns)
        EXPECT_EQ(samplefunction(t), code) << t;
}

TEST(LogSample, IntervalsEndAtTheLastKeyAndTheFirstBoundaryIsInNone) {
    struct Case {
        double from, to;
        std::vector<double> keys;
    } cases[] = {{1000, 1030, {1010, 1020, 1030}}, {1003, 1027, {1010, 1020, 1027}}};
    for (const Case& c : cases) {
        Dataset src, out;
        std::vector<std::pair<double, double>> rows;
        for (double d = c.from; d <= c.to; d += 1)
            rows.push_back({d, d - 1000});
        fill(src, rows);
        fill(out, {});
        SampleCounts counts;
        // Boundaries lie on multiples of the interval, not at steps from the first key: 1003 to
        // 1027 gives 1010, 1020 and a short last interval ending at 1027.
        ASSERT_TRUE(samplelog(src, {"DEPTH", 10, {{"V", "AVG", M, M}}}, out, &counts).ok());
        EXPECT_EQ(col(out, 0), c.keys);
        EXPECT_EQ(counts.target, (long long)c.keys.size());
        if (c.from == 1000) {
            EXPECT_EQ(counts.source, 30); // the record at 1000 is in no interval
            // Values are depth minus 1000, so the first interval averages 1 to 10, which is 5.5.
            // Including the record at 1000 would give 5.
            EXPECT_EQ(col(out, 1), (std::vector<double>{5.5, 15.5, 25.5}));
        }
    }
}

TEST(LogSample, FunctionsNoiseLimitsAndMissingValues) {
    Dataset src, out;
    const double nan = std::nan("");
    // Interval (0,10]: 1, 7, -999 (missing), empty, 50 (noise), 3; (10,20]: only noise; (20,30]: 4, 2.
    fill(src, {{2, 1}, {3, 7}, {4, M}, {5, nan}, {6, 50}, {9, 3}, {12, 50}, {25, 4}, {30, 2}});
    fill(out, {});
    SampleRun run{"DEPTH", 10, {}};
    // The target is reused for each function, so a run must replace the rows of the one before.
    for (const char* fn : {"AVG", "MIN", "MAX", "MED", "ACT", ""}) {
        run.settings = {{"V", fn, 0, 50}};
        ASSERT_TRUE(samplelog(src, run, out).ok());
        const std::vector<double> v = col(out, 1);
        const QString f = fn;
        if (f.isEmpty()) {
            // Without a function the field stays null, which differs from the -999 written when an
            // interval has no usable value.
            EXPECT_TRUE(std::isnan(v[0]) && std::isnan(v[2])) << "not sampled";
            continue;
        }
        // The first interval keeps 1, 7 and 3, because a reading equal to the upper limit of 50 is
        // already noise. That gives 11/3 for AVG, 3 for MED and the last reading, 3, for ACT. With
        // the even count 4 and 2, MED is the mean of the middle two, 3.
        const std::vector<double> want = f == "AVG"   ? std::vector<double>{11.0 / 3, M, 3}
                                         : f == "MIN" ? std::vector<double>{1, M, 2}
                                         : f == "MAX" ? std::vector<double>{7, M, 4}
                                         : f == "MED" ? std::vector<double>{3, M, 3}
                                                      : std::vector<double>{3, M, 2};
        ASSERT_EQ(v.size(), 3u) << fn;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(v[i], want[i], 1e-12) << fn << " row " << i;
    }
    // Empty limits (-999) are no limits: 50 counts, -999 never does.
    run.settings = {{"V", "MAX", M, M}};
    ASSERT_TRUE(samplelog(src, run, out).ok());
    EXPECT_EQ(col(out, 1), (std::vector<double>{50, 50, 4}));
    // MIN is the telling case for missing values: if -999 were counted, the first interval would
    // give -999 instead of 1.
    run.settings = {{"V", "MIN", M, M}};
    ASSERT_TRUE(samplelog(src, run, out).ok());
    EXPECT_EQ(col(out, 1), (std::vector<double>{1, 50, 2}));

    EXPECT_EQ(samplelog(src, {"DEPTH", 0, {}}, out).message(), "Sampling Interval must be defined");
    // Keys from 2 to 30 at this interval would need about 28 billion rows, so the run is refused.
    EXPECT_FALSE(samplelog(src, {"DEPTH", 1e-9, {}}, out).ok()); // far too many rows
    // The three rows of the previous run are gone after the refusals.
    EXPECT_EQ(out.physicalCount(), 0);
}

TEST(LogSample, TimeKeysSampleByMinutesAndUnsortedRowsAreSorted) {
    Dataset src, out;
    for (Dataset* d : {&src, &out}) {
        d->addField("TIME", FieldType::DateTime);
        d->addField("V", FieldType::Float);
        d->createDataSet();
    }
    const QDateTime t0(QDate(2024, 5, 9), QTime(10, 0), Qt::UTC);
    for (int s : {150, 30, 90, 60, 120}) { // seconds after 10:00, out of order
        const int r = src.appendRaw();
        src.setCell(r, 0, t0.addSecs(s));
        src.setCell(r, 1, double(s));
    }
    src.invalidateOrder();
    // For a time key the interval is in minutes. Sorted, the seconds fall into 30 and 60, then 90
    // and 120, then 150. Since every value equals its own second, ACT shows which record came last
    // in each interval.
    ASSERT_TRUE(samplelog(src, {"TIME", 1, {{"V", "ACT", M, M}}}, out).ok());
    ASSERT_EQ(out.physicalCount(), 3);
    EXPECT_EQ(out.cell(0, 0).toDateTime(), t0.addSecs(60));
    EXPECT_EQ(out.cell(2, 0).toDateTime(), t0.addSecs(150));
    EXPECT_EQ(col(out, 1), (std::vector<double>{60, 120, 150}));
}

TEST(LogSample, SelectionRoutineFindsTheMedian) {
    std::vector<double> v = {150, 8, 5, 4, 1, 3, 9, 99, 2};
    // The rank counts from zero, so rank 4 of nine values is the median.
    EXPECT_EQ(selectrank(v, 4), 5);
    // The list is rearranged in place but not fully sorted, and index 4 holds 150, not the median.
    // Callers must use the return value.
    EXPECT_EQ(v, (std::vector<double>{1, 4, 5, 8, 150, 2, 3, 9, 99}));
    EXPECT_EQ(testmediantext(), "Original : 150 8 5 4 1 3 9 99 2\nSorted :  1 4 5 8 150 2 3 9 99\nMedian : 5");
    // Equal values and long lists agree with a sort.
    std::vector<double> same = {5, 5, 5};
    EXPECT_EQ(selectrank(same, 2), 5);
    std::vector<double> big;
    // Since 101 is prime, the remainders run through 0 to 100 once each in mixed order. The
    // integer division by 4 then makes groups of equal values.
    for (int i = 0; i < 101; ++i)
        big.push_back(double((i * 37) % 101 / 4));
    std::vector<double> sorted = big;
    std::sort(sorted.begin(), sorted.end());
    for (int k : {0, 17, 50, 100}) {
        // A fresh copy for each rank, because the call reorders its argument.
        std::vector<double> w = big;
        EXPECT_EQ(selectrank(w, k), sorted[size_t(k)]) << k;
    }
}

// A suite of its own, since GoogleTest does not allow TEST and TEST_F to share a suite name.
class LogSampleTable : public test::LogFixture {};

TEST_F(LogSampleTable, TargetGetsTheSourcesStructureInFileAndRegistration) {
    makeGr({{0, 1000, 10}, {0.5, 1005, 20}, {1, 1010, 30}, {1.5, 1015, 40}});
    // An existing target of another structure.
    addTable("GR TS02", "OLD");
    addField("GR TS02", 1, "DEPTH", "F", 1);
    addField("GR TS02", 2, "OTHER", "F", 0);
    // TIME has no function, so it gets no sampled values but still belongs to the target's
    // structure.
    SampleRun run{"DEPTH", 10, {{"GAMMA", "AVG", M, M}, {"TIME", "", M, M}}};
    SampleCounts counts;
    // The target is already registered, so the description passed here is not used and OLD
    // remains.
    ASSERT_TRUE(resamplelog("GR TR02", "GR TS02", run, "ignored", &counts).ok());
    QStringList names;
    for (const LogField& f : logfields("GR TS02"))
        names << f.field;
    EXPECT_EQ(names, (QStringList{"TIME", "DEPTH", "GAMMA"}));
    Dataset t;
    ASSERT_TRUE(definelogtable(t, "GR TS02"));
    ASSERT_TRUE(loadlogtable(t, "GR TS02").ok());
    EXPECT_EQ(t.fieldNames(), (QStringList{"TIME", "DEPTH", "GAMMA"}));
    // Depth 1000 lies on the first boundary and is left out. 1005 and 1010 average to 25, and 1015
    // forms the short last interval.
    ASSERT_EQ(t.recordCount(), 2);
    // Records count from 1 and fields from 0, so this is GAMMA in the first row.
    EXPECT_EQ(t.valueAt(1, 2).toDouble(), 25.0);
    EXPECT_EQ(t.valueAt(2, 1).toDouble(), 1015.0);
    EXPECT_TRUE(table("logtab").locate("TABLE", "GR TS02"));
    EXPECT_EQ(table("logtab").asString("DESC"), "OLD");

    // A new target is registered with the description in upper case.
    ASSERT_TRUE(resamplelog("GR TR02", "NEW1", run, "sampled - x").ok());
    ASSERT_TRUE(table("logtab").locate("TABLE", "NEW1"));
    EXPECT_EQ(table("logtab").asString("DESC"), "SAMPLED - X");
    // Refusals change nothing.
    EXPECT_EQ(resamplelog("GR TR02", "GR TR02", run, "").message(),
              "Target table name cannot be the same as source log table");
    // A name of only spaces counts as no name.
    EXPECT_EQ(resamplelog("GR TR02", " ", run, "").message(), "No target log table selected");
}

} // namespace
