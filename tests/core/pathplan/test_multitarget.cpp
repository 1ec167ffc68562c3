#include "pathplan/multitarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace zelkor::pathplan;
using zelkor::Status;

namespace {

// The sample targets of the page, the first row with rate 3 and hold 200, the
// others "=".
MultiTarget samples(int last) {
    const TargetRow all[] = {{0, 500, 1500, 3.0, 200.0},
                             {100, 800, 4000, {}, {}},
                             {500, 1000, 6000, {}, {}},
                             {2000, 1000, 8000, {}, {}},
                             {3992.92, 840.35, 10000, {}, {}}};
    MultiTarget m;
    m.rows.assign(all, all + last);
    return m;
}

const PlanStation* find(const PlanPath& p, const QString& remark) {
    auto it = std::find_if(p.stations().begin(), p.stations().end(),
                           [&](const PlanStation& s) { return s.remark == remark; });
    return it == p.stations().end() ? nullptr : &*it;
}

// Recomputed by minimum curvature, the path passes through every target, and
// each leg's turn runs at the rate that solved it.
void expectLandsOnTargets(PlanPath& path, const MultiTarget& m, const std::vector<LegOutcome>& legs) {
    ASSERT_TRUE(dogleg(path.stations(), 0));
    EXPECT_EQ(path.stations().front().remark, "Surface");
    for (std::size_t k = 0; k < m.rows.size(); ++k) {
        const QString n = QString::number(k + 1);
        const PlanStation* t = find(path, "Target" + n);
        ASSERT_NE(t, nullptr) << k;
        EXPECT_NEAR(t->depth, legs[k].mdt, 1e-9);
        EXPECT_NEAR(t->north, m.rows[k].north, 0.1) << k;
        EXPECT_NEAR(t->east, m.rows[k].east, 0.1) << k;
        EXPECT_NEAR(t->tvd, m.rows[k].tvd, 0.1) << k;
        EXPECT_NEAR(t->inc, legs[k].inc, 1e-9);
        for (const PlanStation& s : path.stations())
            if (s.remark == "Build/turn" + n || s.remark == "End build" + n) {
                EXPECT_NEAR(s.dogleg, legs[k].rate, 0.01) << k << " " << s.depth;
            }
    }
}

} // namespace

TEST(MultiTarget, SampleTargetsChainAndLand) {
    for (int last : {2, 5}) {
        const MultiTarget m = samples(last);
        PlanPath path(100);
        std::vector<LegOutcome> legs;
        const Status st = calcmt(m, path, legs);
        ASSERT_TRUE(st) << st.message().toStdString();
        ASSERT_EQ(legs.size(), std::size_t(last));
        for (const LegOutcome& l : legs) {
            EXPECT_TRUE(l.tried && l.solved);
        }
        EXPECT_EQ(path.stations().back().remark, "Target" + QString::number(last));
        // "=" keeps the hold of the first row: each leg kicks off 200 ft after the target before.
        const PlanStation* kick2 = find(path, "Kick off2");
        ASSERT_NE(kick2, nullptr);
        EXPECT_NEAR(kick2->depth, legs[0].mdt + 200, 1e-9);
        expectLandsOnTargets(path, m, legs);
    }
}

TEST(MultiTarget, RaisedRateAppliesToItsLegOnly) {
    MultiTarget m = samples(3);
    m.rows[1] = {100, 1200, 2000, {}, {}}; // a sharp dog-leg after the first target
    m.rows[2] = {300, 4000, 8000, {}, {}};
    PlanPath path(100);
    std::vector<LegOutcome> legs;
    const Status st = calcmt(m, path, legs);
    ASSERT_TRUE(st) << st.message().toStdString();
    EXPECT_EQ(legs[0].rate, 3.0);
    EXPECT_GT(legs[1].rate, 3.0);
    EXPECT_LE(legs[1].rate, 10.0);
    EXPECT_EQ(std::fmod(legs[1].rate - 3.0, 0.5), 0.0);
    EXPECT_EQ(legs[2].rate, 3.0); // back to the rate the row inherited, not the raised one
    expectLandsOnTargets(path, m, legs);
}

TEST(MultiTarget, UnreachableLegFailsAndKeepsThePath) {
    MultiTarget behind = samples(3);
    behind.rows[1] = {0, 500, 1000, {}, {}}; // above the first target
    MultiTarget atSurface = samples(2);
    atSurface.rows[0] = {0, 0, 0, {}, {}}; // an empty first row
    MultiTarget noRetry = samples(3);
    noRetry.rows[1] = {100, 1200, 2000, {}, {}};
    noRetry.rateStep = 0;
    struct Case {
        MultiTarget plan;
        std::size_t failed;
        double lastRate;
    };
    for (const Case& c : {Case{behind, 1, 10.0}, Case{atSurface, 0, 10.0}, Case{noRetry, 1, 3.0}}) {
        PlanPath path(100);
        path.plpadd("Surface", true, 0, 0, 0, 0, 0, 0);
        path.plpadd("TD", true, 900, 0, 0, 900, 0, 0);
        std::vector<LegOutcome> legs;
        EXPECT_FALSE(calcmt(c.plan, path, legs));
        EXPECT_EQ(path.stations().size(), 2u);
        ASSERT_EQ(legs.size(), c.plan.rows.size());
        for (std::size_t k = 0; k < legs.size(); ++k) {
            EXPECT_EQ(legs[k].tried, k <= c.failed) << k;
            EXPECT_EQ(legs[k].solved, k < c.failed) << k;
        }
        EXPECT_EQ(legs[c.failed].rate, c.lastRate);
    }
}

// A leg that turns at once starts its turn on the point before it: the
// surface or the previous target stays that key point.
TEST(MultiTarget, LegWithoutHoldKeepsThePointItStartsFrom) {
    MultiTarget m = samples(3);
    m.rows[0].kick = 0.0;
    m.rows[1].kick = 0.0; // row 3 keeps it with "="
    PlanPath path(100);
    std::vector<LegOutcome> legs;
    ASSERT_TRUE(calcmt(m, path, legs));
    expectLandsOnTargets(path, m, legs);
    EXPECT_TRUE(path.stations().front().keypnt);
    EXPECT_TRUE(find(path, "Target1")->keypnt);
}
