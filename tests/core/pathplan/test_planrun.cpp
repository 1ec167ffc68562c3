#include "pathplan/planrun.h"

#include "core/data/sysdirfixture.h"
#include "data/store.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::pathplan;

namespace {

PlanStation st(double md, double inc, double azi, double tvd, double n, double e) {
    PlanStation s;
    s.depth = md, s.inc = inc, s.azi = azi, s.tvd = tvd, s.north = n, s.east = e;
    return s;
}

TEST(PlanRun, ReferencesConvertOnceBothWays) {
    PlanRefs r;
    r.lnfac = 0.3048;
    r.relcoords = false;
    r.northref = 1000.0;
    r.eastref = -200.0;
    r.tvdref = 80.0;
    for (double v : {0.0, 123.45, -50.0}) {
        EXPECT_NEAR(r.shownDepth(r.storedDepth(v)), v, 1e-9);
        EXPECT_NEAR(r.shownNorth(r.storedNorth(v)), v, 1e-9);
        EXPECT_NEAR(r.shownEast(r.storedEast(v)), v, 1e-9);
    }
    // 1000 ft below sea level is 1080 ft below the KB; north 1200 absolute is 200 relative.
    r.lnfac = 1.0;
    EXPECT_DOUBLE_EQ(r.storedDepth(1000.0), 1080.0);
    EXPECT_DOUBLE_EQ(r.shownDepth(1000.0), 920.0);
    EXPECT_DOUBLE_EQ(r.storedNorth(1200.0), 200.0);
    EXPECT_DOUBLE_EQ(r.shownNorth(50.0), 1050.0);
}

TEST(PlanRun, IntervalFallsBackPerUnit) {
    EXPECT_DOUBLE_EQ(planinterval(0.0, 1.0), 300.0);
    EXPECT_DOUBLE_EQ(planinterval(-5.0, 1.0), 300.0);
    EXPECT_NEAR(planinterval(0.0, 0.3048), 100.0 / 0.3048, 1e-9);
    EXPECT_NEAR(planinterval(30.0, 0.3048), 30.0 / 0.3048, 1e-9);
}

// Start values on the quantity searched on, azimuths across north, never
// beyond the path.
TEST(PlanRun, StationAtInterpolatesOnTheSearchedQuantity) {
    const std::vector<PlanStation> p{st(0, 0, 0, 0, 0, 0), st(1000, 10, 350, 990, 50, -5),
                                     st(2000, 30, 10, 1900, 400, 0)};
    auto a = stationat(p, 1500, false);
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->inc, 20.0);
    EXPECT_NEAR(a->azi, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(a->tvd, 1445.0);
    // On TVD: 1445 lies half-way between the second and third stations.
    auto b = stationat(p, 1445, true);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->depth, 1500.0);
    EXPECT_NEAR(b->azi, 0.0, 1e-9);
    // On a station: taken as it is.
    auto c = stationat(p, 990.005, true);
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->depth, 1000.0);
    // Outside: refused.
    EXPECT_FALSE(stationat(p, 2500, false));
    EXPECT_FALSE(stationat(p, 1950, true));
    EXPECT_FALSE(stationat(p, -1, false));
    EXPECT_FALSE(stationat({}, 0, false));
}

class PlanRunFiles : public test::SysdirFixture {};

TEST_F(PlanRunFiles, AFailedSolverOrSaveChangesNothing) {
    data::Dataset& planpath = data::table("planpath");
    PlanRun run;
    run.planint = 100;
    ASSERT_TRUE(runplan(planpath, run, [](PlanPath& p) {
        p.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
        p.plpadd("TD", true, 500, 0, 0, 500, 0, 0);
        return Status::success();
    }));
    EXPECT_EQ(planpath.recordCount(), 2);
    QFile f(scen + "planpath.zkv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // The solver fails after writing into its copy.
    EXPECT_FALSE(runplan(planpath, run, [](PlanPath& p) {
        p.plpadd("Half", true, 100, 0, 0, 100, 0, 0);
        return Status::error("no");
    }));
    EXPECT_EQ(planpath.recordCount(), 2);
    // A path that cannot be written (the directory is gone) stays in memory as it was.
    QFile::remove(scen + "planpath.zkv");
    QDir(scen).removeRecursively();
    EXPECT_FALSE(runplan(planpath, run, [](PlanPath& p) {
        p.plpadd("X", true, 700, 0, 0, 700, 0, 0);
        return Status::success();
    }));
    EXPECT_EQ(planpath.recordCount(), 2);
    ASSERT_TRUE(QDir().mkpath(scen));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();
    // A path that misses the point its solver aimed at is not written.
    EXPECT_FALSE(runplan(planpath, run, [](PlanPath& p) {
        p.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
        p.plpadd("Target", true, 900, 0, 0, 900, 0, 0);
        p.aim("Target", 900, 0, 0, 899.8);
        return Status::success();
    }));
    EXPECT_EQ(planpath.recordCount(), 2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    // A kept path is extended.
    run.keepExisting = true;
    ASSERT_TRUE(runplan(planpath, run, [](PlanPath& p) {
        p.addline("Hold", false, 500, 800, 0, 0, 500, 0, 0);
        p.plpadd("End", true, 800, 0, 0, 800, 0, 0);
        return Status::success();
    }));
    const auto rows = readplanpath(planpath);
    ASSERT_EQ(rows.size(), 5u); // 0, 500, 600, 700, 800
    // Key point or interpolated, a planned station is never a calculated one.
    for (planpath.first(); !planpath.eof(); planpath.next())
        EXPECT_FALSE(planpath.asBoolean("CALC")) << planpath.asFloat("DEPTH");
    EXPECT_EQ(rows[2].remark, "Hold");
    EXPECT_DOUBLE_EQ(rows.back().tvd, 800.0);
}

} // namespace
