/*
 * Tests two computed curves: depth from a reference of times and depths, and TVD from a survey
 * path. The first tests call the calculations on plain vectors, where -999 marks a value that
 * cannot be given, and compare TVDs with the survey engine's own interpolation. The fixture tests
 * go through log tables: they write a log and its reference, run the check, add the curve and read
 * the table back. Adding a curve twice must leave a single field registered.
 */
#include "logs/logcurves.h"

#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/store.h"
#include "logs/logdata.h"
#include "wellbore/surveycalcs.h"

#include "core/logs/logfixture.h"

using namespace zelkor;
using namespace zelkor::data;
using namespace zelkor::logs;
using wellbore::SurveyPoint;

namespace {

constexpr double M = -999.0;
constexpr double H = 3600000.0; // an hour in milliseconds

TEST(LogCurves, DepthFromTimeInterpolatesInsideTheReferenceOnly) {
    const double t10 = 10 * H;
    std::vector<double> depths;
    // The reference is given newest first, so it has to be put in time order before use. Half an
    // hour in gives 1000 + 100 x 0.5 = 1050; a minute before or after the reference, or a missing
    // time, gives M instead of an extrapolated depth.
    ASSERT_TRUE(depthfromtime({{t10 + H, 1100}, {t10, 1000}}, {t10 + H / 2, t10 - 60000, t10 + H + 60000, kNoValue, t10},
                              depths)
                    .ok());
    EXPECT_EQ(depths, (std::vector<double>{1050, M, M, M, 1000}));

    // Repeated reference times never divide by zero; depths may fall. The
    // reference is a line through its records in time order, which jumps at a
    // time several records share: from there on it leaves from the last of
    // them, and that time itself reads the last. (10 s, 1010), (10 s, 1050),
    // (20 s, 1020) give 1050 + (1020 - 1050) x 5/10 = 1035 at 15 s, whether
    // they open the reference or follow a record; before a shared time the
    // line runs towards the first of its records.
    const double s = 1000.0;
    struct Case {
        std::vector<TimeDepth> reference;
        std::vector<double> times, expected;
    };
    // More values worked by hand: 12 s in the first case gives 1050 - 30 x 2/10 = 1044, and 20 s
    // in the third leaves from the last of three shared records, 1050 + 100 x 10/20 = 1100. The
    // last case ends on its shared time, which reads 1200, while half an hour earlier the line
    // still runs towards 1100 and gives 1050.
    const Case cases[] = {
        {{{10 * s, 1010}, {10 * s, 1050}, {20 * s, 1020}}, {15 * s, 10 * s, 20 * s, 12 * s}, {1035, 1050, 1020, 1044}},
        {{{0, 1000}, {10 * s, 1010}, {10 * s, 1050}, {20 * s, 1020}}, {15 * s, 10 * s, 5 * s}, {1035, 1050, 1005}},
        {{{10 * s, 1010}, {10 * s, 1030}, {10 * s, 1050}, {30 * s, 1150}}, {20 * s, 10 * s}, {1100, 1050}},
        {{{t10, 1000}, {t10 + H, 1100}, {t10 + H, 1200}, {t10 + 2 * H, 1000}},
         {t10 + H, t10 + 1.5 * H, t10 + 2 * H},
         {1200, 1100, 1000}},
        {{{t10, 1000}, {t10 + H, 1100}, {t10 + H, 1200}}, {t10 + H, t10 + 0.5 * H}, {1200, 1050}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(depthfromtime(c.reference, c.times, depths).ok());
        EXPECT_EQ(depths, c.expected) << "reference of " << c.reference.size() << " records, first depth "
                                      << c.reference.front().depth;
    }

    // Filled beforehand, to show that a refused reference leaves the caller's vector alone.
    depths = {5, 6};
    EXPECT_EQ(depthfromtime({{t10, 1000}, {t10, 1100}}, {t10, t10}, depths).message(), "Reference times not different");
    EXPECT_EQ(depths, (std::vector<double>{5, 6}));
}

TEST(LogCurves, TvdAtStationsAndOffThePath) {
    const std::vector<SurveyPoint> path = {{0, 0, 0, 0, 0, 0}, {1000, 0, 0, 1000, 0, 0}, {2000, 30, 45, 1954.93, 180.9, 180.9}};
    // A depth of 500 lies halfway down a vertical interval and gives 500; -5 and 2000.5 lie off
    // the path and give M, as the missing depth does.
    const std::vector<double> tvd = tvdfrompath(path, {2000, 1000, 500, 0, -5, 2000.5, kNoValue});
    EXPECT_EQ(tvd[0], 1954.93);
    EXPECT_EQ(tvd[1], 1000);
    EXPECT_DOUBLE_EQ(tvd[2], 500);
    EXPECT_EQ(tvd[3], 0);
    EXPECT_EQ(tvd[4], M);
    EXPECT_EQ(tvd[5], M);
    EXPECT_EQ(tvd[6], M);

    // A path starting below the log, and one of a single station.
    const std::vector<double> low = tvdfrompath({{1000, 10, 0, 990, 0, 0}, {1100, 10, 0, 1088.5, 17.4, 0}}, {900, 1000, 1100});
    EXPECT_EQ(low, (std::vector<double>{M, 990, 1088.5}));
    // One station makes no interval, so just its own depth has an answer.
    EXPECT_EQ(tvdfrompath({{1500, 5, 0, 1495, 0, 0}}, {1400, 1500, 1600}), (std::vector<double>{M, 1495, M}));
    EXPECT_EQ(tvdfrompath({{100, 0, 0, 100, 0, 0}}, {200}), std::vector<double>{M});
}

TEST(LogCurves, TortuousPathAgreesWithTheSurveyEngine) {
    // A tortuous path: inclination and azimuth wander every 30 ft.
    std::vector<wellbore::SurveyStation> st;
    // The fixed seed gives the same path on each run, so a failure can be repeated.
    Lcg32 rng(12345);
    double inc = 0.5, azi = 10;
    for (int i = 0; i <= 400; ++i) {
        wellbore::SurveyStation s;
        s.depth = i * 30.0;
        inc = std::clamp(inc + (rng.uniform() - 0.45) * 3, 0.5, 95.0);
        // Adding 360 keeps the argument of fmod positive, so the azimuth stays from 0 to below
        // 360.
        azi = std::fmod(azi + (rng.uniform() - 0.5) * 20 + 360, 360);
        s.inc = i == 0 ? 0 : inc;
        s.azi = azi;
        st.push_back(s);
    }
    ASSERT_TRUE(wellbore::calculateSurvey(st, {}).ok());
    std::vector<SurveyPoint> path;
    for (const auto& s : st)
        path.push_back({s.depth, s.inc, s.azi, s.tvd, s.north, s.east});
    std::vector<double> md;
    for (double d = 0; d <= 12000; d += 7.3)
        md.push_back(d);
    const std::vector<double> tvd = tvdfrompath(path, md);
    for (size_t i = 0; i < md.size(); ++i) {
        // Stations lie 30 ft apart, so md / 30 is the station above; the cap at the last but one
        // keeps k + 1 inside the path.
        const size_t k = std::min<size_t>(size_t(md[i] / 30.0), path.size() - 2);
        wellbore::PathCalcs e;
        e.setstation1(path[k]);
        e.setstation2(path[k + 1]);
        // The curve between both stations has to be worked out before a depth on it is asked for.
        e.mincurve();
        ASSERT_NEAR(tvd[i], e.interpstation(md[i]).tvd, 1e-6) << md[i];
    }
    // Station depths give the stations' own TVDs.
    const std::vector<double> at = tvdfrompath(path, {path[37].md, path[200].md});
    EXPECT_NEAR(at[0], path[37].tvd, 1e-9);
    EXPECT_NEAR(at[1], path[200].tvd, 1e-9);
}

class LogCurveTables : public test::LogFixture {
protected:
    // Each row gives hours after midnight of the fixed day, then the depth. A failed ASSERT ends
    // this helper but not the test that called it.
    void makeRef(const std::vector<std::array<double, 3>>& rows) {
        addTable("REF", "Reference");
        addField("REF", 1, "TIME", "T", 0);
        addField("REF", 2, "DEPTH", "F", 1);
        Dataset ds;
        ASSERT_TRUE(definelogtable(ds, "REF"));
        const QDateTime t0(QDate(2024, 5, 9), QTime(0, 0), Qt::UTC);
        for (const auto& r : rows) {
            ds.append();
            ds.setValue("TIME", t0.addSecs(qint64(r[0] * 3600)));
            ds.setValue("DEPTH", r[1]);
            ds.post();
        }
        ASSERT_TRUE(savelogtable(ds, "REF").ok());
    }
    // Loads into a fresh dataset, so the tests see the saved table. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    std::vector<double> values(const QString& table, const QString& field) {
        Dataset ds;
        EXPECT_TRUE(definelogtable(ds, table));
        EXPECT_TRUE(loadlogtable(ds, table).ok());
        std::vector<double> out;
        for (int r = 1; r <= ds.recordCount(); ++r)
            out.push_back(ds.valueAt(r, ds.fieldIndex(field)).toDouble());
        return out;
    }
    int fieldCount(const QString& table, const QString& name) {
        int n = 0;
        for (const LogField& f : logfields(table))
            n += f.field == name;
        return n;
    }
};

TEST_F(LogCurveTables, DepthCurveFromAReferenceLog) {
    // 10.5 h lies inside the reference and gives 1050; 9.99 h and 11.05 h lie just outside and
    // must get M.
    makeGr({{10, 0, 1}, {10.5, 0, 2}, {9.99, 0, 3}, {11.05, 0, 4}});
    makeRef({{10, 1000, 0}, {11, 1100, 0}});
    // Set to the opposite of what is expected: the log already has a DEPTH field, so the check
    // must clear it.
    bool add = true;
    ASSERT_TRUE(checkdepthcurve("GR TR02", "REF", add).ok());
    EXPECT_FALSE(add);
    EXPECT_EQ(checkdepthcurve("GR TR02", "GR TR02", add).ok(), true);
    ASSERT_TRUE(adddepthcurve("GR TR02", "REF").ok());
    const std::vector<double> d = values("GR TR02", "DEPTH");
    EXPECT_EQ(d[0], 1000);
    EXPECT_NEAR(d[1], 1050, 1e-9);
    EXPECT_EQ(d[2], M);
    EXPECT_EQ(d[3], M);

    addTable("NODEPTH", "x");
    addField("NODEPTH", 1, "TIME", "T", 0);
    EXPECT_EQ(checkdepthcurve("GR TR02", "NODEPTH", add).message(), "Reference log does not have a DEPTH field");
    EXPECT_EQ(checkdepthcurve("NODEPTH", "REF", add).ok(), true);
    EXPECT_TRUE(add);
    ASSERT_TRUE(adddepthcurve("NODEPTH", "REF").ok());
    // The second run finds the field the first one added and must reuse it.
    ASSERT_TRUE(adddepthcurve("NODEPTH", "REF").ok());
    EXPECT_EQ(fieldCount("NODEPTH", "DEPTH"), 1);
}

TEST_F(LogCurveTables, TvdCurveFromThePathAddsItsFieldOnce) {
    // The depths cover a point between stations, one on a station, one above the path and one
    // below its end at 2000.
    makeGr({{0, 500, 1}, {1, 1000, 2}, {2, -3, 3}, {3, 5000, 4}});
    Dataset& path = table("path");
    bool add = false;
    EXPECT_EQ(checktvdcurve("GR TR02", "path", add).message(), "Reference path has no data");
    for (auto [md, tvd] : {std::pair{0.0, 0.0}, std::pair{1000.0, 1000.0}, std::pair{2000.0, 2000.0}}) {
        path.append();
        path.setValue("depth", md);
        path.setValue("inc", 0);
        path.setValue("azi", 0);
        path.setValue("tvd", tvd);
        path.post();
    }
    ASSERT_TRUE(checktvdcurve("GR TR02", "path", add).ok());
    EXPECT_TRUE(add);
    // The first run adds the field, the second computes into it again; both must give the same
    // values.
    for (int run = 0; run < 2; ++run) {
        QString notice;
        ASSERT_TRUE(addtvdcurve("GR TR02", "path", &notice).ok());
        EXPECT_TRUE(notice.isEmpty());
        EXPECT_EQ(fieldCount("GR TR02", "TVD"), 1);
        const std::vector<double> tvd = values("GR TR02", "TVD");
        EXPECT_DOUBLE_EQ(tvd[0], 500);
        EXPECT_EQ(tvd[1], 1000);
        EXPECT_EQ(tvd[2], M);
        EXPECT_EQ(tvd[3], M);
    }
}

} // namespace
