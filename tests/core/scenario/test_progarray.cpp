// The programme points of a planning run, from plain inputs.

#include "scenario/progarray.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zelkor::scenario;

namespace {

ProgRow mudRow(double depth, double mw) {
    ProgRow r;
    r.depth = depth;
    r.values.mwt = mw;
    r.values.r600 = mw * 3;
    return r;
}

ProgRow wobRow(double depth, double wob) {
    ProgRow r;
    r.depth = depth;
    r.values.wob = wob;
    for (int i = 0; i < 5; ++i)
        r.values.awob[size_t(i)] = wob + i;
    return r;
}

ProgRow reamRow(double depth, bool reaming, double rpm, double rop) {
    ProgRow r;
    r.depth = depth;
    r.values.reaming = reaming;
    r.values.rpm = rpm;
    r.values.rop = rop;
    return r;
}

ProgInputs base(double td, double casing) {
    ProgInputs in;
    in.td = td;
    in.casing = casing;
    in.defaults.mwt = 9.5;
    in.defaults.wob = 10000;
    in.defaults.opl = 50000;
    return in;
}

std::vector<double> depths(const ProgList& l) {
    std::vector<double> d;
    for (int i = 0; i <= l.lastprog; ++i)
        d.push_back(l.progarray[size_t(i)].depth);
    return d;
}

} // namespace

TEST(ProgArray, MudAndWobProgrammesGiveTheirChangesCasingAndTd) {
    ProgInputs in = base(3000, 1200);
    in.mudprog = true;
    in.mud = {mudRow(0, 10), mudRow(2000, 12)};
    in.wobint = true;
    in.wob = {wobRow(0, 15000), wobRow(1500, 25000)};
    ProgList l = create_prog_array(in);
    EXPECT_EQ(depths(l), (std::vector<double>{0, 1200, 1500, 2000, 3000}));
    // Values in force from each point down.
    EXPECT_DOUBLE_EQ(l.progarray[0].mwt, 10);
    EXPECT_DOUBLE_EQ(l.progarray[0].wob, 15000);
    EXPECT_DOUBLE_EQ(l.progarray[1].wob, 15000);
    EXPECT_DOUBLE_EQ(l.progarray[2].wob, 25000);
    EXPECT_DOUBLE_EQ(l.progarray[2].awob[4], 25004);
    EXPECT_DOUBLE_EQ(l.progarray[2].mwt, 10);
    EXPECT_DOUBLE_EQ(l.progarray[3].mwt, 12);
    EXPECT_DOUBLE_EQ(l.progarray[3].r600, 36);
    EXPECT_DOUBLE_EQ(l.progarray[4].mwt, 12);
    EXPECT_DOUBLE_EQ(l.progarray[4].opl, 50000); // overpull off: the scenario's value
    // The hydraulics list keeps the mud programme and the casing only.
    ProgList h = create_hprog_array(in);
    EXPECT_EQ(depths(h), (std::vector<double>{0, 1200, 2000, 3000}));
    EXPECT_DOUBLE_EQ(h.progarray[1].wob, 0);
}

TEST(ProgArray, CasingAloneAndItsEdges) {
    struct Case {
        double casing;
        std::vector<double> want;
    } cases[] = {
        {1200, {0, 1200, 3000}},
        {4000, {0}},       // below TD: entry 0 only
        {0, {0, 0, 3000}}, // the casing point follows entry 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(depths(create_prog_array(base(3000, c.casing))), c.want) << c.casing;
}

TEST(ProgArray, TableRowsEdgeCases) {
    // Switched on without rows: no point, defaults in force.
    ProgInputs empty = base(3000, 1200);
    empty.wobint = true;
    ProgList l = create_prog_array(empty);
    EXPECT_EQ(depths(l), (std::vector<double>{0, 1200, 3000}));
    EXPECT_DOUBLE_EQ(l.progarray[2].wob, 10000);

    // One row: applies from the surface, adds no point (whatever its depth).
    ProgInputs one = base(3000, 1200);
    one.wobint = true;
    one.wob = {wobRow(700, 22000)};
    l = create_prog_array(one);
    EXPECT_EQ(depths(l), (std::vector<double>{0, 1200, 3000}));
    EXPECT_DOUBLE_EQ(l.progarray[0].wob, 22000);

    // Two rows at one depth: two entries there, the second with the later row.
    ProgInputs twin = base(3000, 1200);
    twin.wobint = true;
    twin.wob = {wobRow(0, 1), wobRow(2000, 2), wobRow(2000, 3)};
    l = create_prog_array(twin);
    EXPECT_EQ(depths(l), (std::vector<double>{0, 1200, 2000, 2000, 3000}));
    EXPECT_DOUBLE_EQ(l.progarray[2].wob, 2);
    EXPECT_DOUBLE_EQ(l.progarray[3].wob, 3);

    // A row below TD never takes effect; the last entry lies at TD.
    ProgInputs deep = base(3000, 1200);
    deep.wobint = true;
    deep.wob = {wobRow(0, 1), wobRow(5000, 2)};
    l = create_prog_array(deep);
    EXPECT_EQ(depths(l), (std::vector<double>{0, 1200, 3000}));
    EXPECT_DOUBLE_EQ(l.progarray[2].wob, 1);

    // Changes within 0.001 of each other fall into one entry at the shallower depth.
    ProgInputs close = base(3000, 1200);
    close.mudprog = true;
    close.mud = {mudRow(0, 10), mudRow(1800, 11)};
    close.wobint = true;
    close.wob = {wobRow(0, 1), wobRow(1800.0005, 2)};
    l = create_prog_array(close);
    EXPECT_EQ(depths(l), (std::vector<double>{0, 1200, 1800, 3000}));
    EXPECT_DOUBLE_EQ(l.progarray[2].mwt, 11);
    EXPECT_DOUBLE_EQ(l.progarray[2].wob, 2);
}

TEST(ProgArray, ReamingStartsAtItsFirstRowDepth) {
    ProgInputs surf = base(3000, 1200);
    surf.reamint = true;
    surf.ream = {reamRow(0, true, 120, 60), reamRow(2500, false, 0, 0)};
    ProgList l = create_prog_array(surf);
    EXPECT_EQ(depths(l), (std::vector<double>{0, 1200, 2500, 3000}));
    EXPECT_TRUE(l.progarray[0].reaming);
    EXPECT_DOUBLE_EQ(l.progarray[1].rpm, 120);
    EXPECT_FALSE(l.progarray[2].reaming);

    ProgInputs later = base(3000, 1200);
    later.reamint = true;
    later.ream = {reamRow(500, true, 80, 30)};
    l = create_prog_array(later);
    EXPECT_EQ(depths(l), (std::vector<double>{0, 500, 1200, 3000}));
    EXPECT_FALSE(l.progarray[0].reaming);
    EXPECT_TRUE(l.progarray[1].reaming);
    EXPECT_DOUBLE_EQ(l.progarray[1].rop, 30);
}

TEST(ProgArray, DisorderedRowsStillEnd) {
    // Rows out of depth order and a negative casing must not loop.
    ProgInputs in = base(3000, -50);
    in.wobint = true;
    in.wob = {wobRow(0, 1), wobRow(2500, 2), wobRow(100, 3), wobRow(-10, 4)};
    ProgList l = create_prog_array(in);
    ASSERT_GE(l.lastprog, 1);
    EXPECT_DOUBLE_EQ(l.progarray[size_t(l.lastprog)].depth, 3000);
}
