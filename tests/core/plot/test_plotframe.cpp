/*
 * Checks the plot geometry helpers and the selection of graph frames. The helpers work on two
 * shared objects, plotframe() and plotengine(): a test writes the input fields there, calls the
 * helper and reads the result from its return value or from the same frame. The GraphFrames
 * fixture adds rows to the dplgph table and ranges to the engine's slots, and select_graph
 * combines both into a frame position and a current axis range. Because this state outlives a
 * test, each helper test sets the inputs it depends on, and the fixture clears the engine
 * afterwards.
 */
#include "../data/sysdirfixture.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"

#include <QPointF>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zelkor;
using namespace zelkor::plot;

namespace {

// The result is a step of 1, 2 or 5 times a power of ten that divides the range into fewer than n
// parts. For n = 10 over 0 to 500 a step of 50 would give exactly 10, so the next step, 100, is
// expected; -1e6 to 1e6 likewise passes over 2e5 and takes 5e5. A reversed range counts by its
// length, an empty one gives 1, and the two tiny ranges stop at 0.01.
TEST(PlotHelpers, NiceIncrement) {
    struct Case {
        int n;
        double a, b, inc;
    } cases[] = {
        {10, 0, 500, 100},
        {10, 0, 0.5, 0.1},
        {20, 0, 7, 0.5},
        {20, 0, 10000, 1000}, // 500 gives exactly 20
        {20, 0, 3.3, 0.2},
        {10, 100, 0, 20},
        {10, 0, 0.01, 0.01},
        {10, 3, 3, 1},
        // A count below 1 asks for ten divisions; a range that is not finite gives 1.
        {0, 0, 500, 100},
        {-4, 0, 500, 100},
        {10, 0, std::numeric_limits<double>::infinity(), 1},
        {10, 0, std::numeric_limits<double>::quiet_NaN(), 1},
        {10, 0, 1e-300, 0.01},
        {10, -1e6, 1e6, 5e5},
    };
    // The tolerance is relative, so 0.01 is held to 1e-11 and 5e5 to 5e-4; one absolute tolerance
    // would be too loose for the small steps or too tight for the large ones.
    for (const Case& c : cases)
        EXPECT_NEAR(nice_increment(c.n, c.a, c.b), c.inc, c.inc * 1e-9) << c.n << " " << c.a << " " << c.b;
}

// A typed increment stands if it is positive and gives a bearable number of ticks; zero, negative,
// tiny and NaN values are replaced by what nice_increment(10, 0, 500) yields, which is 100.
TEST(PlotHelpers, SafeIncrementKeepsTypedIncrementsWithinBounds) {
    // 500 / 25 is 20 ticks, twice the 10 asked for, and the typed value still stands: the count
    // guides the replacement and is no limit on what the user types.
    EXPECT_EQ(safe_increment(25, 10, 0, 500), 25);
    EXPECT_EQ(safe_increment(0, 10, 0, 500), 100);
    EXPECT_EQ(safe_increment(-5, 10, 0, 500), 100);
    EXPECT_EQ(safe_increment(0.001, 10, 0, 500), 100); // 500000 ticks
    EXPECT_EQ(safe_increment(std::nan(""), 10, 0, 500), 100);
}

TEST(PlotHelpers, NextLegendFillsColumns) {
    PlotFrame& f = plotframe();
    // Row and column 0 mean that no entry has been placed yet; next_legend advances first and then
    // sets legx and legy, so the first call lands on row 1 of column 1.
    const auto start = [&] {
        f.legpercol = 5;
        f.legrow = f.legcol = 0;
        f.legx0 = 1;
        f.legy0 = 2;
        f.legcolstep = 3;
        f.legrowstep = 0.25;
    };
    start();
    for (int i = 1; i <= 5; ++i) {
        next_legend(false);
        EXPECT_EQ(f.legrow, i);
        EXPECT_EQ(f.legcol, 1);
    }
    // The first row sits on legy0 itself, so row 5 is four steps down: 2 + 4 x 0.25 = 3.
    EXPECT_DOUBLE_EQ(f.legy, 2 + 4 * 0.25);
    // With five entries per column the sixth goes back to row 1 of the next column, one legcolstep
    // to the right: 1 + 3 = 4.
    next_legend(false);
    EXPECT_EQ(f.legrow, 1);
    EXPECT_EQ(f.legcol, 2);
    EXPECT_DOUBLE_EQ(f.legx, 4);

    start();
    next_legend(true); // the first entry already starts a column
    EXPECT_EQ(f.legcol, 1);
    EXPECT_EQ(f.legrow, 1);
    next_legend(false);
    next_legend(false);
    // Rows 2 and 3 are taken by now, so the column is not full; the argument forces the change of
    // column.
    next_legend(true);
    EXPECT_EQ(f.legcol, 2);
    EXPECT_EQ(f.legrow, 1);
}

// Y grows down the page and framey is the bottom edge, so the frame covers y 3 to 9. The scales
// are inches per unit: 6 / 3000 = 0.002 for y and 4 / 40 = 0.1 for x.
TEST(PlotHelpers, Mappers) {
    PlotFrame& f = plotframe();
    f.framex = 1;
    f.framey = 9; // bottom edge
    f.framewidth = 4;
    f.frameheight = 6;
    f.curymin = 1000;
    f.curymax = 4000;
    f.curyscale = f.frameheight / (f.curymax - f.curymin);
    f.curxmin = 10;
    f.curxmax = 50;
    f.curxscale = f.framewidth / (f.curxmax - f.curxmin);
    EXPECT_DOUBLE_EQ(ypos_depth(f.curymin), 3); // top edge
    EXPECT_DOUBLE_EQ(ypos_depth(f.curymax), 9); // bottom edge
    EXPECT_DOUBLE_EQ(ypos_value(f.curymin), 9); // cross pages: minimum at the bottom
    EXPECT_DOUBLE_EQ(xpos_value(30), 3);
    // The linear mappers leave out the axis minimum: x is 1 + 10 x 0.1 = 2, where xpos_value
    // subtracts curxmin first. In the same way ypos_lin(-1000) is 9 - 1000 x 0.002 = 7.
    EXPECT_DOUBLE_EQ(xpos_lin(10), 2);
    EXPECT_DOUBLE_EQ(ypos_lin(-1000), 7);
}

// One segment with the reject flag passed to clip_segment, followed by the end points expected in
// clipx1 to clipy2.
struct Clip {
    double x1, y1, x2, y2;
    bool reject;
    double cx1, cy1, cx2, cy2;
};

// The clip box is x 2 to 8 and y 3 to 9. In the first case the start (0, 12) moves along the slope
// to x = 2, y = 10, which is still below the box, and then to y = 9, x = 3. Clipping x before y is
// what makes that second move necessary.
TEST(PlotHelpers, ClipSegment) {
    PlotFrame& f = plotframe();
    f.framex = 2;
    f.frameright = 8;
    f.cliptop = 3;
    f.clipbottom = 9;
    const Clip cases[] = {
        {0, 12, 6, 6, false, 3, 9, 6, 6}, // left edge first, then along to the bottom
        {0, 0, 10, 10, false, 3, 3, 8, 8},    {0, 0, 1, 1, true, 0, 0, 1, 1}, // both left: left alone
        {0, 0, 1, 1, false, 2, 3, 2, 3},                                      // without reject both move
        {1, 4, 1.0005, 8, false, 2, 4, 2, 8},                                 // nearly vertical: y kept in the x step
        {3, 1, 7, 1.0005, false, 3, 3, 7, 3},                                 // nearly horizontal: x kept in the y step
        {3, 4, 7, 8, true, 3, 4, 7, 8},                                       // inside: unchanged, edges are strict
        {2, 3, 8, 9, true, 2, 3, 8, 9},
    };
    for (const Clip& c : cases) {
        // The start point is narrowed to float while the end point stays double, so the results
        // are compared with a tolerance.
        f.segx1 = float(c.x1);
        f.segy1 = float(c.y1);
        f.segx2 = c.x2;
        f.segy2 = c.y2;
        clip_segment(c.reject);
        EXPECT_NEAR(f.clipx1, c.cx1, 1e-4) << c.x1 << "," << c.y1;
        EXPECT_NEAR(f.clipy1, c.cy1, 1e-4) << c.x1 << "," << c.y1;
        EXPECT_NEAR(f.clipx2, c.cx2, 1e-4) << c.x1 << "," << c.y1;
        EXPECT_NEAR(f.clipy2, c.cy2, 1e-4) << c.x1 << "," << c.y1;
    }
}

// The engine is one shared object: the test sets its fields directly and reads them back through
// the free functions, to show that both see the same state. After a reset the state is -1, not 0.
TEST(PlotState, ResetAndBitDepth) {
    PlotEngine& e = plotengine();
    e.state = 1;
    e.plotcode = QStringLiteral("DFPROF");
    reset_plotstate();
    EXPECT_EQ(plotstate(), -1);
    EXPECT_EQ(current_plotcode(), QString());
    set_bitdepth(0);
    EXPECT_EQ(bitdepth(), 0);
    set_bitdepth(12500);
    EXPECT_EQ(bitdepth(), 12500);
    e.profilesused = true;
    EXPECT_TRUE(uses_profiles());
    e.profilesused = false;
    EXPECT_THROW(e.slot(21), std::out_of_range);
    // The field is added only so that allocatepool has something to discard; without it a field
    // count of 0 would prove nothing.
    e.data(3).addField(QStringLiteral("depth"), data::FieldType::Float);
    e.allocatepool(); // a new build starts with empty datasets
    EXPECT_EQ(e.data(3).fieldCount(), 0);
    EXPECT_EQ(emptyhook_mouse(1, 2), QString());
    set_drawflag(true);
    EXPECT_TRUE(plotframe().drawflag);
}

// Graph frames through dplgph rows of a built depth plot.
class GraphFrames : public test::SysdirFixture {
protected:
    // The base set-up runs first because the rows go into its tables. Slot n gets the range n x 10
    // to n x 100, so a current minimum of 20 shows that slot 2 was used.
    void SetUp() override {
        test::SysdirFixture::SetUp();
        PlotEngine& e = plotengine();
        e.state = 1;
        e.plotcode = QStringLiteral("P1");
        e.graphcount = 3;
        for (int n = 1; n <= 3; ++n) {
            e.slot(n).vmin = n * 10;
            e.slot(n).vmax = n * 100;
            e.slot(n).vinc = n;
        }
        PlotFrame& f = plotframe();
        f.areax = 1;
        f.areay = 10;
        f.areawidth = 8;
        f.areaheight = 9;
        f.curxunit = 99;
        addgraph(1, 0, 0, 50, 2, QString());
        addgraph(2, 1, 50, 100, 0, QStringLiteral("Torque <5>"));
        addgraph(3, 0, 10, 30, 1, QString());
        // This row repeats graph number 1 at full width; a lookup that ignored the plot code could
        // return a frame 8 wide instead of 4.
        addgraph(1, 0, 0, 100, 3, QString(), QStringLiteral("P2")); // another plot's graph
    }
    // The graph count is cleared by hand next to the reset, and the base class goes last, in
    // reverse order of the set-up.
    void TearDown() override {
        reset_plotstate();
        plotengine().graphcount = 0;
        test::SysdirFixture::TearDown();
    }
    // The percentages are relative to the parent graph's rectangle, or to the plot area when
    // parent is 0.
    void addgraph(int graph, int parent, double leftpc, double rightpc, int unittype, const QString& vtitle,
                  const QString& plot = QStringLiteral("P1")) {
        data::Dataset& g = data::table(QStringLiteral("dplgph"));
        g.append();
        g.setValue(QStringLiteral("plot"), plot);
        g.setValue(QStringLiteral("graph"), graph);
        g.setValue(QStringLiteral("parent"), parent);
        g.setValue(QStringLiteral("leftpc"), leftpc);
        g.setValue(QStringLiteral("rightpc"), rightpc);
        g.setValue(QStringLiteral("unittype"), unittype);
        g.setValue(QStringLiteral("vtitle"), vtitle);
        g.post();
    }
    // A row is found by plot code and graph number together. A failed ASSERT leaves this helper
    // but not the test that called it.
    void setparent(int graph, int parent) {
        data::Dataset& g = data::table(QStringLiteral("dplgph"));
        ASSERT_TRUE(g.findKey({QStringLiteral("P1"), graph}));
        g.edit();
        g.setValue(QStringLiteral("parent"), parent);
        g.post();
    }
};

TEST_F(GraphFrames, FrameThroughParentsAndUnits) {
    const PlotFrame& f = plotframe();
    // Graph 2 (50 to 100 %) overlays graph 1 (0 to 50 %): 25 % to 50 % of the area.
    ASSERT_TRUE(select_graph(2));
    EXPECT_DOUBLE_EQ(f.framex, 1 + 0.25 * 8);
    EXPECT_DOUBLE_EQ(f.framewidth, 0.25 * 8);
    EXPECT_DOUBLE_EQ(f.framey, 10);
    EXPECT_DOUBLE_EQ(f.frameheight, 9);
    EXPECT_EQ(graph_unittype(), 0);
    // Unit type 0 leaves the factor to the title, here to the <5> in it.
    EXPECT_DOUBLE_EQ(f.curxfactor, data::unittextfactor(QStringLiteral("Torque <5>")));
    EXPECT_EQ(f.curxmin, 20);
    EXPECT_EQ(f.curxmax, 200);

    // Out of range numbers take the nearest graph.
    ASSERT_TRUE(select_graph(0));
    EXPECT_DOUBLE_EQ(f.framewidth, 4);
    EXPECT_EQ(graph_unittype2(), 2);
    ASSERT_TRUE(select_graph(25));
    // Number 25 falls back to graph 3, which starts at 10 % of the area: 1 + 0.1 x 8 = 1.8.
    EXPECT_DOUBLE_EQ(f.framex, 1 + 0.1 * 8);
    EXPECT_EQ(f.curxmin, 30);

    double left = 0, width = 0;
    ASSERT_TRUE(parent_graphrect(0, left, width));
    // The pair is packed into a QPointF to compare left edge and width in one step, with Qt's
    // fuzzy comparison.
    EXPECT_EQ(QPointF(left, width), QPointF(1, 8));
    ASSERT_TRUE(parent_graphrect(7, left, width)); // no row: the plot area
    EXPECT_EQ(QPointF(left, width), QPointF(1, 8));

    // Not a depth or cross plot: only the plot area.
    plotengine().state = 2;
    ASSERT_TRUE(select_graph(3));
    EXPECT_DOUBLE_EQ(f.framex, 1);
    EXPECT_EQ(f.curxmin, 30); // from before
}

TEST_F(GraphFrames, CyclicParentsAreRefusedAndTheCursorKept) {
    // Graph 2 already names graph 1 as its parent, so this one change closes the loop. Following
    // the parents has to end with an error and the plot area as frame instead of running on.
    setparent(1, 2); // 1 -> 2 -> 1
    data::Dataset& g = data::table(QStringLiteral("dplgph"));
    ASSERT_TRUE(g.findKey({QStringLiteral("P1"), 3}));
    const Status st = select_graph(2);
    EXPECT_FALSE(st);
    EXPECT_FALSE(st.message().isEmpty());
    EXPECT_DOUBLE_EQ(plotframe().framex, 1); // the plot area
    EXPECT_DOUBLE_EQ(plotframe().framewidth, 8);
    double left = 0, width = 0;
    EXPECT_FALSE(parent_graphrect(1, left, width));
    // parent_graphrect puts the cursor back where it was.
    ASSERT_TRUE(g.findKey({QStringLiteral("P1"), 3}));
    ASSERT_FALSE(parent_graphrect(2, left, width));
    EXPECT_EQ(g.asInteger(QStringLiteral("graph")), 3);
}

// The field name selects a scenario weight, which is multiplied by unit factor 2: PUW1 gives 40000
// x 0.5 = 20000. Torque fields add both torques and use factor 5: (1000 + 500) x 2 = 3000. In
// mdtad the sign is reversed, and a table or field name in the wrong case gives 0.
TEST_F(GraphFrames, BlockWeightOffset) {
    data::Dataset& s = data::table(QStringLiteral("scenario"));
    s.append();
    s.setValue(QStringLiteral("pubw"), 40000.0);
    s.setValue(QStringLiteral("sobw"), 30000.0);
    s.setValue(QStringLiteral("robbw"), 35000.0);
    s.setValue(QStringLiteral("bittrq"), 1000.0);
    s.setValue(QStringLiteral("inittrq"), 500.0);
    s.post();
    data::units().unitfacs[2] = 0.5;
    data::units().unitfacs[5] = 2;
    struct Case {
        const char* table;
        const char* field;
        double result;
    } cases[] = {
        {"drsurf", "PUW1", 20000}, {"drsurf", "SOW3", 15000}, {"drsurf", "SINLIM", 15000}, {"drsurf", "HELLIM", 15000},
        {"drsurf", "ROW2", 17500}, {"drsurf", "RUW1", 20000}, {"drsurf", "RDW1", 15000},   {"drsurf", "OBT3", 3000},
        {"drsurf", "TQD1", 3000},  {"drprof", "TQU1", 3000},  {"drprof", "PUW1", 0},       {"mdtad", "PUHL", -20000},
        {"mdtad", "SOHL", -15000}, {"mdtad", "ROHL", -17500}, {"mdtad", "ROH", 0},         {"drsurf", "puw1", 0},
        {"DRSURF", "PUW1", 0},     {"drsurf", "LI", 0},       {"hfsurf", "PUW1", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(blockweight_offset(c.table, c.field), c.result) << c.table << " " << c.field;
    s.first();
    s.edit();
    s.setValue(QStringLiteral("pubw"), QVariant());
    s.post();
    EXPECT_EQ(blockweight_offset(QStringLiteral("drsurf"), QStringLiteral("PUW1")), 0); // null reads 0
    // The factors written above live in shared state and would otherwise change the results of
    // later tests.
    data::initunits();
}

} // namespace
