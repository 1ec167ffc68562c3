/*
 * Checks the life of a cross plot from stored definition to drawn page. The writers put header,
 * graph, curve, note and line rows into the cpl tables, build_crossplot turns these and the
 * scenario's data files into numbered slots with finished scales, and draw_crossplot sends the
 * result to a canvas. Most drawing tests then search the recorded calls by name, pen colour, text
 * or position instead of looking at pixels. Tables, plot state, units and shell context are shared
 * by the whole program, so each test starts from a reset state. Data rows must be saved to the
 * scenario before a build, because the build reads them from file.
 */
#include "../data/sysdirfixture.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/crossplot.h"
#include "plot/crosswriters.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotoutput.h"
#include "plot/plotstate.h"
#include "plotfixture.h"
#include "shell/context.h"

#include <QFile>
#include <QImage>
#include <QVariantMap>

#include <cmath>

using namespace zelkor;
using namespace zelkor::plot;

namespace {

// Five cases, so a case curve call is expected to write five rows whose x fields end in 1 to 5.
const QStringList kCases{"A", "B", "C", "D", "E"};

// Gives each test the scenario SC1 of WELL1 and a screen page at 96 pixels per inch and zoom 1.
// The canvas is a member, so its recorded calls stay readable after drawing.
class CrossPlotTest : public test::SysdirFixture {
protected:
    // The base class goes first because it prepares the scenario directory. The layer is reset
    // before page, canvas and scale are set, otherwise the reset would come after the settings the
    // tests rely on.
    void SetUp() override {
        test::SysdirFixture::SetUp();
        shell::context().wellname = "WELL1";
        shell::context().scenname = "SC1";
        resetplotlayer();
        setprinterpagesource(nullptr);
        plotinitpage();
        plotlayer().screenppi = 96;
        plotsetcanvas(&rec);
        plotsetscreenscale(96, 1.0);
        reset_plotstate();
    }
    // Runs in the reverse direction: the question handler may refer to local variables of a
    // finished test, and the canvas belongs to this object, so both pointers are dropped before
    // anything else is reset.
    void TearDown() override {
        data::uiSink().question = nullptr;
        plotsetcanvas(nullptr);
        resetplotlayer();
        reset_plotstate();
        shell::context() = shell::Context{};
        test::SysdirFixture::TearDown();
    }
    // Writes a row straight into a table, past the writers, so a test can make user rows or set
    // columns the writers don't take. The row is only in memory until something saves the table.
    static void addrow(const QString& table, const QVariantMap& values) {
        data::Dataset& ds = data::table(table);
        // With the filter off the row is added to the whole table, whatever selection earlier code
        // left on it.
        ds.setFiltered(false);
        ds.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ds.setValue(it.key(), it.value());
        ds.post();
    }
    // A standard one-graph plot of dfwob (written by the writers) over rows
    // (actwob, appwob1).
    void wobplot(const std::vector<std::pair<double, double>>& rows) {
        // Colour 9 given to the curve here is what the drawing tests look for later as plotrgb(9).
        make_crossplot("AWOB", "desc", "Apparent WOB", "sub", "dfwob", "Actual WOB", "Apparent WOB", 0, 0, "P");
        add_crosscurve("AWOB", 1, 1, "actwob", "appwob1", "Case 1", false, 9, 0, 2);
        data::Dataset& ds = data::table("dfwob");
        for (const auto& [a, b] : rows) {
            ds.append();
            ds.setValue("depth", 5000.0);
            ds.setValue("actwob", a);
            ds.setValue("appwob1", b);
            ds.post();
        }
        // The build loads dfwob from the scenario directory, so rows that were only in memory
        // would not reach it. A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(data::savescen(ds, "dfwob"));
    }
    // Sets both axes of an existing graph row. The value -999 asks for an automatic limit or
    // increment, so leaving out the y arguments makes the y axis automatic.
    static void graphscale(const QString& code, int g, double xmin, double xmax, double xinc, double ymin = -999,
                           double ymax = -999, double yinc = -999) {
        set_cgraph_xscale(code, g, xmin, xmax, xinc);
        set_cgraph_yscale(code, g, ymin, ymax, yinc);
    }
    // Slots are indexed by graph number itself, without subtracting one: slot(1) is graph 1.
    static const CrossSlot& slot(int n) { return crossplot().graphslots[size_t(n)]; }
    // Clearing first means that calls() afterwards holds the calls of the latest drawing only.
    void draw(const QString& code) {
        rec.clear();
        draw_crossplot(code);
    }
    // Returns copies of the recorded calls with this name, each with its arguments, text and pen.
    std::vector<RecordingCanvas::RecordedCall> calls(const char* name) const { return rec.callsOf(name); }
    test::FixedTextCanvas rec;
};

// --- Writers --------------------------------------------------------------------

TEST_F(CrossPlotTest, CaseCurvesStepColourAndStyleAndCutLegends) {
    // The code is given in small letters and found below as AWOB, so the writers must store codes
    // in capitals.
    make_crossplot("awob", "d", "t", "s", "dfwob", "x", "y", 2, 2, "P");
    // The legend prefix alone has 28 characters, so each legend has to be cut to the 24 checked
    // below.
    add_crosscasecurves("AWOB", 1, 1, "appwob", "actwob", "A legend prefix that is long", kCases, true, true, 9, 0, 2,
                        "SC");
    data::Dataset& c = data::table("cplcrv");
    ASSERT_EQ(c.recordCount(), 5);
    // Colour starts at 9 and style at 0, and both go up by one per case: case 3 gets field
    // APPWOB3, colour 11 and style 2. Only the first case starts a new column.
    for (int no = 1; no <= 5; ++no) {
        ASSERT_TRUE(c.findKey({"AWOB", 1, no}));
        EXPECT_EQ(c.asString("xfield"), QString("APPWOB%1").arg(no));
        EXPECT_EQ(c.asString("yfield"), "ACTWOB");
        EXPECT_EQ(c.asInteger("colour"), 8 + no);
        EXPECT_EQ(c.asInteger("style"), no - 1);
        EXPECT_EQ(c.asInteger("thick"), 2);
        EXPECT_EQ(c.asBoolean("newcol"), no == 1);
        EXPECT_EQ(c.asString("legend").size(), 24);
        EXPECT_FALSE(c.asBoolean("user"));
    }
    add_crosscasecurves("AWOB", 1, 6, "x", "y", "", kCases, false, true, 1, 0, 2, "");
    EXPECT_EQ(c.recordCount(), 5); // inactive: nothing

    data::Dataset& g = data::table("cplgph");
    ASSERT_TRUE(g.findKey({"AWOB", 1}));
    // A graph fresh from the writer has automatic scales, marked by -999, and is not a user row,
    // so a later regeneration may replace it.
    EXPECT_EQ(g.asFloat("xmin"), -999);
    EXPECT_EQ(g.asInteger("xtick"), 5);
    EXPECT_EQ(g.asFloat("toppc"), 100);
    EXPECT_TRUE(g.asBoolean("grid"));
    EXPECT_FALSE(g.asBoolean("user"));
}

TEST_F(CrossPlotTest, UserRowsSurviveRegenerationAndDeletion) {
    make_crossplot("AWOB", "d", "t", "s", "dfwob", "x", "y", 2, 2, "P");
    add_crosscurve("AWOB", 1, 1, "a", "b", "std", false, 1, 0, 2);
    // Graph 2 and its curve carry the user flag, while graph 1 and its curve are standard rows.
    // The deletions below have to tell them apart inside one plot.
    addrow("cplgph", {{"plot", "AWOB"}, {"graph", 2}, {"table", "dfwob"}, {"user", true}});
    addrow("cplcrv", {{"plot", "AWOB"}, {"graph", 2}, {"no", 1}, {"xfield", "MINE"}, {"user", true}});
    add_crosscurve("AWOB", 2, 1, "over", "written", "x", false, 1, 0, 2); // the user's: unchanged
    addrow("cplgph", {{"plot", "OTHER"}, {"graph", 1}, {"table", "dfwob"}, {"user", false}});

    // Removes standard rows of the named plot only: AWOB graph 1 goes, the user's graph 2 stays,
    // and so does the standard row of OTHER.
    delete_cstdrows(data::table("cplgph"), "AWOB");
    data::Dataset& g = data::table("cplgph");
    EXPECT_FALSE(g.findKey({"AWOB", 1}));
    EXPECT_TRUE(g.findKey({"AWOB", 2}));
    EXPECT_TRUE(g.findKey({"OTHER", 1}));

    // The code arrives in small letters with a trailing blank and must still match AWOB. The
    // header goes, but the user's curve keeps its field MINE.
    EXPECT_TRUE(delete_crossplot("awob "));
    EXPECT_FALSE(cplot_exists("AWOB"));
    data::Dataset& c = data::table("cplcrv");
    EXPECT_FALSE(c.findKey({"AWOB", 1, 1}));
    ASSERT_TRUE(c.findKey({"AWOB", 2, 1}));
    EXPECT_EQ(c.asString("xfield"), "MINE");

    // A user graph 1: the header is written, the graph left alone.
    addrow("cplgph", {{"plot", "MINE"}, {"graph", 1}, {"table", "rfwob"}, {"user", true}});
    make_crossplot("MINE", "d", "t", "s", "dfwob", "x", "y", 2, 2, "L");
    EXPECT_TRUE(cplot_exists("MINE"));
    ASSERT_TRUE(g.findKey({"MINE", 1}));
    EXPECT_EQ(g.asString("table"), "rfwob");

    // A blank code names no plot, so clearing is refused instead of matching rows with an empty
    // key.
    EXPECT_FALSE(clear_crossplot("  "));
    delete_cplotrows(g, "OTHER");
    EXPECT_FALSE(g.findKey({"OTHER"}));
}

// A header with the user flag is protected by a question. Clearing, making and deleting each ask
// once, and a "no" must leave header and graph rows as they were.
TEST_F(CrossPlotTest, ReadOnlyHeaderIsAskedAboutAndNoKeepsEverything) {
    addrow("cplhdr", {{"plot", "MINE"}, {"title", "kept"}, {"user", true}});
    addrow("cplgph", {{"plot", "MINE"}, {"graph", 1}, {"table", "dfwob"}, {"user", false}});
    QStringList asked;
    bool answer = false;
    // The handler captures answer by reference, so changing the variable further down changes the
    // reply without installing a new handler.
    data::uiSink().question = [&](const QString& q) {
        asked << q;
        return answer;
    };
    EXPECT_FALSE(clear_crossplot("MINE"));
    make_crossplot("MINE", "d", "new", "s", "dfwob", "x", "y", 2, 2, "P");
    EXPECT_FALSE(delete_crossplot("MINE"));
    ASSERT_EQ(asked.size(), 3);
    // The clearing message writes "Cross Plot" and the deleting one "Cross plot"; the texts are
    // compared exactly, so both spellings count.
    EXPECT_EQ(asked[0], "Cross Plot MINE is read only. Do you want to delete or overwrite it?");
    EXPECT_EQ(asked[2], "Cross plot MINE is read only. Do you want to delete or overwrite it?");
    data::Dataset& h = data::table("cplhdr");
    ASSERT_TRUE(h.findKey({"MINE"}));
    EXPECT_EQ(h.asString("title"), "kept");
    EXPECT_TRUE(data::table("cplgph").findKey({"MINE", 1}));

    // After a "yes" the new header replaces the old one and loses the user flag, so it is an
    // ordinary standard plot from then on.
    answer = true;
    make_crossplot("MINE", "d", "new", "s", "dfwob", "x", "y", 2, 2, "P");
    ASSERT_TRUE(h.findKey({"MINE"}));
    EXPECT_EQ(h.asString("title"), "new");
    EXPECT_FALSE(h.asBoolean("user"));
}

TEST_F(CrossPlotTest, NotesAndScaleSetters) {
    make_crossplot("AWOB", "d", "t", "s", "dfwob", "x", "y", 2, 2, "P");
    // The justification letters are given small and stored as capitals, and the text
    // justification, which is not passed, comes out as L.
    add_crossnote("AWOB", 1, 1, "Text", "c", "r", 50, 40, true, true, true, false);
    graphscale("AWOB", 1, 0, 50, 5, 1, 2, 3);
    set_cgraph_xscale("AWOB", 9, 1, 2, 3); // no such graph: nothing
    set_cplot_orient("AWOB", "L");
    data::Dataset& n = data::table("cplnot");
    ASSERT_TRUE(n.findKey({"AWOB", 1, 1}));
    EXPECT_EQ(n.asString("vjust"), "C");
    EXPECT_EQ(n.asString("hjust"), "R");
    EXPECT_EQ(n.asString("tjust"), "L");
    EXPECT_DOUBLE_EQ(n.asFloat("boxmarg"), 0.05);
    EXPECT_EQ(n.asInteger("boxthk"), 2);
    EXPECT_TRUE(n.asBoolean("visible"));
    data::Dataset& g = data::table("cplgph");
    ASSERT_TRUE(g.findKey({"AWOB", 1}));
    EXPECT_EQ(g.asFloat("xmax"), 50);
    EXPECT_EQ(g.asFloat("yinc"), 3);
    // Still one row: setting the scale of graph 9 must not append a graph.
    EXPECT_EQ(data::table("cplgph").recordCount(), 1);
    ASSERT_TRUE(data::table("cplhdr").findKey({"AWOB"}));
    EXPECT_EQ(data::table("cplhdr").asString("orient"), "L");
}

// --- Scales ---------------------------------------------------------------------

TEST_F(CrossPlotTest, AxisScaleExamples) {
    // Input limits and increment on the left, the expected tidy scale on the right. The factor
    // 0.9999 keeps a limit just inside its multiple: -99.99 and 199.98 go out to -100 and 200 by
    // 10, whereas an exact -100 moves on to -110.
    struct Case {
        double min, max, inc, wantmin, wantmax, wantinc;
    } cases[] = {
        {-999, -999, -999, 0, 100, 10},                   // no data: accumulators left, empty-range rule
        {-100 * 0.9999, 200 * 0.9999, 10, -100, 200, 10}, // given multiples stay
        {-95 * 0.9999, 195 * 0.9999, 10, -100, 200, 10},  // others widen outward
        {-100, 40, 10, -110, 40, 10},                     // an automatic -100 steps one increment lower
        {3, 47, -5, 0, 50, 10},                           // five divisions asked for
    };
    for (const Case& c : cases) {
        // Builds what a scan over no data leaves: the minimum still at 999999 and the maximum at
        // -999999. The reversed pair is how the function can recognise an empty range, which
        // becomes 0 to 100 by 10.
        AxisScale a{c.min == -999 ? 999999.0 : c.min, c.max == -999 ? -999999.0 : c.max, c.inc};
        crossaxisscale(a, 0, 1.0, 1.0);
        EXPECT_NEAR(a.min, c.wantmin, 1e-9) << c.min;
        EXPECT_NEAR(a.max, c.wantmax, 1e-9) << c.max;
        EXPECT_NEAR(a.inc, c.wantinc, 1e-9) << c.inc;
    }
}

// --- Build ----------------------------------------------------------------------

TEST_F(CrossPlotTest, BuildWorksOutAutomaticScalesAndWritesThemBack) {
    // Two rows have no y value. Had -999 been taken as data, the y axis would start far below the
    // 12 expected here; the valid values run from 12 to 41.
    wobplot({{0, -999}, {10, 12}, {20, -999}, {35, 30}, {50, 41}});
    graphscale("AWOB", 1, -999, -999, -999, -999, -999, -999);
    ASSERT_TRUE(build_crossplot("AWOB"));
    EXPECT_EQ(plotstate(), 1);
    EXPECT_EQ(current_plotcode(), "AWOB");
    EXPECT_EQ(shell::context().plot, "AWOB");
    EXPECT_FALSE(uses_profiles());
    const CrossSlot& s = slot(1);
    EXPECT_FLOAT_EQ(s.xmin, 0);
    EXPECT_FLOAT_EQ(s.xmax, 50);
    EXPECT_FLOAT_EQ(s.ymin, 12); // increment 2
    // With increment 2 the lower limit 12 is already a multiple and stays, while 41 goes up to 42.
    EXPECT_FLOAT_EQ(s.ymax, 42);
    data::Dataset& g = data::table("cplgph");
    ASSERT_TRUE(g.findKey({"AWOB", 1}));
    EXPECT_NEAR(g.asFloat("xmax"), 50, 1e-6);
    EXPECT_NEAR(g.asFloat("yinc"), s.yinc, 1e-6);
    // A separate dataset is loaded from disk, so this proves that the graph table was saved by the
    // build and not just changed in memory.
    data::Dataset onfile;
    ASSERT_TRUE(onfile.loadFromFile(scen + "cplgph.zkv"));
    EXPECT_EQ(onfile.recordCount(), 1);
}

// A fixed scale in lbs shown in tonnes: the true factor, rounded out to a
// tidy increment (-40..240 klbs by 20 is -18.14..108.86 t by 9.07: -20..110
// by 10; 0..20 klbs by 5 is 0..9.07 t by 2.27: 0..10 by 2.5), the curve
// cut off at the frame is marked there, and back in lbs the stored scale is
// what it was.
TEST_F(CrossPlotTest, FixedScalesConvertByTheTrueFactor) {
    wobplot({{10000, 12000}, {35000, 30000}});
    // Limits and increments are given in lbs and stay stored in lbs. The tonne values below belong
    // to the built slot only.
    graphscale("AWOB", 1, -40000, 240000, 20000, 0, 20000, 5000);
    data::Dataset& g = data::table("cplgph");
    ASSERT_TRUE(g.findKey({"AWOB", 1}));
    // An existing row has to be put into edit mode before its values are set, and post completes
    // the change.
    g.edit();
    g.setValue("xunit", 2);
    g.setValue("yunit", 2);
    g.post();
    data::setunits("15" + QString(28, u'1')); // tonnes
    ASSERT_TRUE(build_crossplot("AWOB"));
    EXPECT_NEAR(slot(1).xmin, -20, 1e-4);
    EXPECT_NEAR(slot(1).xmax, 110, 1e-4);
    EXPECT_NEAR(slot(1).xinc, 10, 1e-4);
    EXPECT_NEAR(slot(1).ymin, 0, 1e-4);
    EXPECT_NEAR(slot(1).ymax, 10, 1e-4);
    EXPECT_NEAR(slot(1).yinc, 2.5, 1e-4);
    // The curve rises to 13.6 t through the top at 10 t: marked there, pointing up.
    draw("AWOB");
    const auto marks = calls("plotedgemark");
    ASSERT_EQ(marks.size(), 1u);
    // Works out where the curve leaves the frame. 10 t is about 22046 lbs, which lies 0.558 of the
    // way from 12000 to 30000, so x is about 23953 lbs, or 10.86 t.
    const double t = 0.00045359237, xtop = 10000 + (10 / t - 12000) / 18000 * 25000;
    EXPECT_NEAR(marks[0].call.args[0], xpos_value(xtop * t), 1e-3);
    EXPECT_NEAR(marks[0].call.args[1], ypos_value(10), 1e-3);
    // The direction is (0, -1), which is up because y on the page grows downward.
    EXPECT_EQ(marks[0].call.args[2], 0);
    EXPECT_EQ(marks[0].call.args[3], -1);
    // Back in the first units, the limits must come out as entered. If the build had written its
    // rounded tonne scale into the table, 240000 would not return.
    data::initunits();
    ASSERT_TRUE(build_crossplot("AWOB"));
    EXPECT_FLOAT_EQ(slot(1).xmax, 240000);
    EXPECT_FLOAT_EQ(slot(1).yinc, 5000);
}

// The title block is the current well's row; a well without a row gets a blank
// block, never the block of the plot built before it.
TEST_F(CrossPlotTest, TitleBlockIsTheCurrentWellsRowOrBlank) {
    wobplot({{0, 0}, {40, 40}});
    data::Dataset& wells = data::table("wells");
    // The wells table may not have a structure yet, and without one the rows below have no columns
    // to go into.
    if (!wells.active()) {
        ASSERT_TRUE(data::definetable(wells, "wells"));
    }
    addrow("wells", {{"code", "OTHER"}, {"name", "Other well"}, {"operator", "Op B"}});
    // The stored code has a trailing blank, so the match with WELL1 must not depend on it.
    addrow("wells", {{"code", "WELL1 "}, {"name", "First well"}, {"field", "North"}, {"operator", "Op A"}});
    wells.first(); // on OTHER: a look-up that misses must not read the row under the cursor
    ASSERT_TRUE(build_crossplot("AWOB"));
    EXPECT_EQ(plotengine().name, "First well");
    EXPECT_EQ(plotengine().field, "North");
    EXPECT_EQ(plotengine().operatorname, "Op A");
    // The blank result matters because the engine still holds First well from the build just
    // before.
    shell::context().wellname = "MISSING";
    ASSERT_TRUE(build_crossplot("AWOB"));
    EXPECT_EQ(plotengine().name, "");
    EXPECT_EQ(plotengine().operatorname, "");
}

TEST_F(CrossPlotTest, OverlaysShareTheParentsScalesAndWidenThem) {
    wobplot({{0, 5}, {40, 20}});
    graphscale("AWOB", 1, -999, -999, -999);
    // Graph 2 lies over graph 1 but brings its own x scale of 3 to 7 and its own side positions.
    // Both must give way to those of the parent.
    addrow("cplgph", {{"plot", "AWOB"},
                      {"graph", 2},
                      {"table", "rfwob"},
                      {"overlay", 1},
                      {"xmin", 3.0},
                      {"xmax", 7.0},
                      {"xinc", 1.0},
                      {"ymin", -999.0},
                      {"ymax", -999.0},
                      {"yinc", -999.0},
                      {"leftpc", 60.0},
                      {"rightpc", 70.0},
                      {"user", false}});
    addrow("cplcrv", {{"plot", "AWOB"},
                      {"graph", 2},
                      {"no", 1},
                      {"xfield", "ACTWOB"},
                      {"yfield", "APPWOB1"},
                      {"visible", true},
                      {"user", false}});
    // Graph 3 names itself as parent, which would never lead to a main graph if it were followed.
    addrow("cplgph", {{"plot", "AWOB"}, {"graph", 3}, {"table", "dfwob"}, {"overlay", 3}, {"user", false}});
    data::Dataset& r = data::table("rfwob");
    // 90 and 60 lie beyond the parent's own data, which end at 40 and 20, so the parent's limits
    // can only reach them through the overlay.
    r.append();
    r.setValue("actwob", 90.0);
    r.setValue("appwob1", 60.0);
    r.post();
    ASSERT_TRUE(data::savescen(r, "rfwob"));
    ASSERT_TRUE(build_crossplot("AWOB"));
    ASSERT_EQ(slot(2).parent, 1);
    EXPECT_EQ(slot(3).parent, 0); // an overlay on itself is a main graph
    EXPECT_FLOAT_EQ(slot(1).xmax, 90);
    EXPECT_FLOAT_EQ(slot(1).ymax, 60);
    EXPECT_FLOAT_EQ(slot(2).xmax, slot(1).xmax);
    EXPECT_DOUBLE_EQ(slot(2).right, slot(1).right);

    // select_graph looks in the cross plot's graphs, not in dplgph.
    plotframe().areax = 1, plotframe().areawidth = 10;
    ASSERT_TRUE(select_graph(3));
    // A slot's left is a fraction of the plot area, so the frame starts at the area's x of 1 plus
    // that fraction of its width of 10.
    EXPECT_DOUBLE_EQ(plotframe().framex, 1 + slot(3).left * 10);
    EXPECT_FLOAT_EQ(float(plotframe().curxmax), slot(3).xmax);
}

// Goes through the ways a build can fail, from a missing definition to an unknown field. Each
// returns false and reports through the message list, so the last message tells which check
// stopped it.
TEST_F(CrossPlotTest, BuildFailuresGiveTheirMessages) {
    EXPECT_FALSE(build_crossplot("NONE"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last(), "Cross Plot definition not found for NONE");

    // The definition exists here, but no mdtad file was saved in the scenario, so the message
    // names the full path.
    make_crossplot("MISS", "d", "t", "s", "mdtad", "x", "y", 0, 0, "P");
    EXPECT_FALSE(build_crossplot("MISS"));
    EXPECT_EQ(messages.last(), "Data source file not found : " + scen + "mdtad.zkv");

    make_crossplot("ODD", "d", "t", "s", "path", "x", "y", 0, 0, "P");
    // An empty file passes the existence check and fails on loading, which gives a different
    // message from a missing file.
    QFile f(scen + "path.zkv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(build_crossplot("ODD"));
    EXPECT_EQ(messages.last(), "Unable to load data for Graph 1 Source type path");

    wobplot({{1, 1}});
    for (int g = 2; g <= 21; ++g)
        addrow("cplgph", {{"plot", "AWOB"}, {"graph", g}, {"table", ""}, {"user", false}});
    // Graph 1 and the added 2 to 21 make 21 rows. The limit counts rows, even though the added
    // ones name no table.
    EXPECT_FALSE(build_crossplot("AWOB"));
    EXPECT_EQ(messages.last(), "Maximum of 20 graphs are allowed per plot");
    data::Dataset& g = data::table("cplgph");
    ASSERT_TRUE(g.findKey({"AWOB", 21}));
    g.deleteRecord();
    EXPECT_TRUE(build_crossplot("AWOB")); // 20 rows build; blank tables hold no graph
    EXPECT_EQ(crossplot().slotcount, 20);
    EXPECT_FALSE(slot(20).used);

    // The data have no column of this name. The message shows it in capitals, as the writer stored
    // it.
    add_crosscurve("AWOB", 1, 2, "nofield", "appwob1", "", false, 1, 0, 2);
    EXPECT_FALSE(build_crossplot("AWOB"));
    EXPECT_TRUE(messages.last().contains("NOFIELD"));
    // The state falls to -1 although the build before succeeded, so a failed build does not leave
    // the earlier plot marked as built.
    EXPECT_EQ(plotstate(), -1);
}

TEST_F(CrossPlotTest, IntervalSourceSwitchedOffGivesTheScenarioValues) {
    data::Dataset& sc = data::table("scenario");
    sc.emptyDataSet();
    sc.append();
    sc.setValue("wob", 10.0);
    sc.setValue("wob3", 30.0);
    // With the interval switch off, the scenario's single values take the place of the interval
    // table.
    sc.setValue("wobint", false);
    sc.post();
    make_crossplot("INT", "d", "t", "s", "WOBINT", "x", "y", 0, 0, "P");
    // Saved without rows, so the one row found after the build can't have come from this file.
    ASSERT_TRUE(data::savescen(data::table("wobint"), "wobint"));
    ASSERT_TRUE(build_crossplot("INT"));
    data::Dataset& d = plotengine().data(1);
    ASSERT_EQ(d.recordCount(), 1);
    d.first();
    // Graph data are held in display units: the 30 of the scenario is multiplied by the factor of
    // its unit. The made-up row stands at depth 0.
    EXPECT_DOUBLE_EQ(d.asFloat("wob3"), 30 * data::unitfactor(2));
    EXPECT_DOUBLE_EQ(d.asFloat("depth"), 0);
}

// --- Drawing --------------------------------------------------------------------

TEST_F(CrossPlotTest, CurvesJoinValidPointsAndLinesMapRelativeEnds) {
    wobplot({{0, 0}, {10, 10}, {20, -999}, {30, 30}, {40, 40}});
    graphscale("AWOB", 1, 0, 40, 10, 0, 40, 10);
    // With the relative flags set, line ends are fractions of the frame, so 0 to 1 on both axes is
    // the diagonal from bottom left to top right.
    addrow("cpllin", {{"plot", "AWOB"},
                      {"graph", 1},
                      {"no", 1},
                      {"xstart", 0.0},
                      {"ystart", 0.0},
                      {"xend", 1.0},
                      {"yend", 1.0},
                      {"xsrel", true},
                      {"ysrel", true},
                      {"xerel", true},
                      {"yerel", true},
                      {"visible", true},
                      {"colour", 2},
                      {"thick", 1},
                      {"user", false}});
    // Relative note positions are percentages, unlike the line's fractions: 50 is the middle of
    // the frame. The box is not transparent, so it has to be filled behind the text.
    addrow("cplnot", {{"plot", "AWOB"},
                      {"graph", 1},
                      {"no", 1},
                      {"text", "Mid"},
                      {"xpos", 50.0},
                      {"ypos", 50.0},
                      {"xrel", true},
                      {"yrel", true},
                      {"hjust", "C"},
                      {"vjust", "C"},
                      {"tjust", "C"},
                      {"visible", true},
                      {"box", true},
                      {"boxtrans", false},
                      {"fontsize", 8},
                      {"user", false}});
    // No build was called, so drawing must build the plot itself before the frame can be read.
    draw("AWOB");
    const PlotFrame& f = plotframe();
    // framey is the bottom edge, and the top is found by subtracting the height, as y grows
    // downward.
    const double left = f.framex, right = f.framex + f.framewidth, bottom = f.framey, top = f.framey - f.frameheight;

    // Curve: 0-10, 10-30 (the -999 row passed over), 30-40, after the legend sample.
    std::vector<std::vector<double>> segs;
    for (const auto& c : calls("plotthickline"))
        if (c.pen.colour == plotrgb(9))
            segs.push_back(c.call.args);
    // One legend sample and three joins. At index 2 stands the join from 10 to 30, which bridges
    // the missing row at 20.
    ASSERT_EQ(segs.size(), 4u);
    auto xp = [&](double v) { return left + v / 40 * (right - left); };
    EXPECT_NEAR(segs[2][1], xp(10), 1e-6);
    EXPECT_NEAR(segs[2][3], xp(30), 1e-6);

    std::vector<double> diag;
    for (const auto& c : calls("plotthickline"))
        if (c.pen.colour == plotrgb(2))
            diag = c.call.args;
    // Arguments 1 to 4 are the start x and y and the end x and y, hence five in all.
    ASSERT_EQ(diag.size(), 5u);
    EXPECT_NEAR(diag[1], left, 1e-9);
    EXPECT_NEAR(diag[2], bottom, 1e-9);
    EXPECT_NEAR(diag[3], right, 1e-9);
    EXPECT_NEAR(diag[4], top, 1e-9);

    bool centred = false;
    for (const auto& c : calls("plottextcentre"))
        if (c.call.text == "Mid")
            centred = std::abs(c.call.args[0] - (left + right) / 2) < 1e-9;
    EXPECT_TRUE(centred);
    EXPECT_FALSE(calls("plotfillrect").empty());

    // The same code again draws without building.
    data::table("cplgph").findKey({"AWOB", 1});
    // The recording was cleared before this second drawing, so the lines found belong to it and
    // not to the first.
    draw("AWOB");
    EXPECT_FALSE(calls("plotthickline").empty());
}

// Lines and notes at values are placed by their own graph's scales, not by
// those of the graph whose curves were drawn last.
TEST_F(CrossPlotTest, LinesAndNotesOfTheFirstOfTwoGraphsUseItsScales) {
    wobplot({{0, 0}, {40, 40}});
    graphscale("AWOB", 1, 0, 40, 10, 0, 40, 10);
    data::Dataset& g = data::table("cplgph");
    ASSERT_TRUE(g.findKey({"AWOB", 1}));
    // Graph 1 is narrowed to the left half so that graph 2 can stand beside it with its own frame.
    g.edit();
    g.setValue("rightpc", 50.0);
    g.post();
    // The scale is ten times that of graph 1. Taken from here, a line end at 10 would land at a
    // fortieth of the width and not at a quarter.
    addrow("cplgph", {{"plot", "AWOB"},
                      {"graph", 2},
                      {"table", "dfwob"},
                      {"leftpc", 50.0},
                      {"rightpc", 100.0},
                      {"xmin", 0.0},
                      {"xmax", 400.0},
                      {"xinc", 100.0},
                      {"ymin", 0.0},
                      {"ymax", 400.0},
                      {"yinc", 100.0},
                      {"user", false}});
    add_crosscurve("AWOB", 2, 1, "actwob", "appwob1", "", false, 3, 0, 1);
    addrow("cpllin", {{"plot", "AWOB"},
                      {"graph", 1},
                      {"no", 1},
                      {"xstart", 10.0},
                      {"ystart", 10.0},
                      {"xend", 30.0},
                      {"yend", 30.0},
                      {"visible", true},
                      {"colour", 2},
                      {"thick", 1},
                      {"user", false}});
    addrow("cplnot", {{"plot", "AWOB"},
                      {"graph", 1},
                      {"no", 1},
                      {"text", "At 20"},
                      {"xpos", 20.0},
                      {"ypos", 20.0},
                      {"hjust", "C"},
                      {"vjust", "C"},
                      {"tjust", "C"},
                      {"visible", true},
                      {"fontsize", 8},
                      {"user", false}});
    draw("AWOB");
    ASSERT_DOUBLE_EQ(slot(1).xmax, 40);
    ASSERT_DOUBLE_EQ(slot(2).xmax, 400);
    // Graph 1's curve runs corner to corner of its frame: (0, 0) to (40, 40).
    std::vector<double> diag, line;
    // Each match overwrites the one before, so the last line of the colour is kept. For colour 9
    // that is the curve's single segment, not a legend sample drawn earlier.
    for (const auto& c : calls("plotthickline")) {
        if (c.pen.colour == plotrgb(9))
            diag = c.call.args;
        if (c.pen.colour == plotrgb(2))
            line = c.call.args;
    }
    ASSERT_EQ(diag.size(), 5u);
    ASSERT_EQ(line.size(), 5u);
    const double left = diag[1], bottom = diag[2], right = diag[3], top = diag[4];
    // On a scale of 0 to 40 the value 10 is a quarter of the way and 30 three quarters. The y
    // terms are subtracted because the top has the smaller coordinate.
    EXPECT_NEAR(line[1], left + (right - left) / 4, 1e-6);
    EXPECT_NEAR(line[2], bottom - (bottom - top) / 4, 1e-6);
    EXPECT_NEAR(line[3], left + 3 * (right - left) / 4, 1e-6);
    EXPECT_NEAR(line[4], bottom - 3 * (bottom - top) / 4, 1e-6);
    // If the note is not drawn, -1 stays and the comparison below fails.
    double noteat = -1;
    for (const auto& c : calls("plottextcentre"))
        if (c.call.text == "At 20")
            noteat = c.call.args[0];
    EXPECT_NEAR(noteat, (left + right) / 2, 1e-6);
}

TEST_F(CrossPlotTest, DepthPlotOfTheSameCodeIsRebuiltAsCrossPlot) {
    wobplot({{0, 0}, {40, 40}});
    // Pretends that a depth plot with the same code has just been built. Comparing state and code
    // alone would skip the build, so the drawing must look at the cross flag too.
    plotengine().state = 1;
    plotengine().plotcode = "AWOB";
    plotengine().cross = false;
    crossplot().slotcount = 0;
    draw("AWOB");
    EXPECT_TRUE(plotengine().cross);
    EXPECT_EQ(crossplot().slotcount, 1);
}

TEST_F(CrossPlotTest, RendersToPngAndPdf) {
    wobplot({{0, 0}, {10, 8}, {20, 17}, {30, 27}, {40, 36}});
    // The drawing is passed as a function because the renderer sets up its own output and then
    // calls it.
    const QImage img = renderpicture([] { draw_crossplot("AWOB"); }, 50);
    ASSERT_FALSE(img.isNull());
    int dark = 0;
    // Looks at every second pixel in both directions, which is enough to tell a drawn plot from a
    // blank page.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);
    EXPECT_TRUE(savepicture(img, scen + "awob.png", "png"));
    EXPECT_TRUE(renderpdf([] { draw_crossplot("AWOB"); }, scen + "awob.pdf"));
    EXPECT_GT(QFile(scen + "awob.pdf").size(), 1000);
}

// Every scale label reads its gridline's value exactly (2.5 t steps read 2.5, 5,
// 7.5; 0.5 steps 0.5, 1, 1.5), and the x labels, the last one too, stand on one line.
TEST_F(CrossPlotTest, ScaleLabelsReadTheirGridlinesValuesOnOneLine) {
    wobplot({{0, 0}, {10, 1}, {20, 3}});
    graphscale("AWOB", 1, 0, 20, 2.5, 0, 3, 0.5);
    ASSERT_TRUE(build_crossplot("AWOB"));
    draw("AWOB");
    const PlotFrame& f = plotframe();
    // Labels are found by place, not by name: centred texts less than 0.2 below the frame's bottom
    // edge are taken as x labels.
    std::vector<std::pair<double, RecordingCanvas::RecordedCall>> under;
    for (const auto& c : calls("plottextcentre"))
        if (c.call.args[1] > f.framey && c.call.args[1] < f.framey + 0.2)
            under.push_back({c.call.args[0], c});
    // Sorting by x makes the check independent of drawing order. A label drawn twice would stay in
    // the list and spoil the comparison.
    std::stable_sort(under.begin(), under.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList xs;
    for (const auto& [x, c] : under) {
        xs << c.call.text;
        EXPECT_NEAR(c.call.args[1], under.front().second.call.args[1], 1e-9) << c.call.text.toStdString();
    }
    EXPECT_EQ(xs, QStringList({"0", "2.5", "5", "7.5", "10", "12.5", "15", "17.5", "20"}));
    QStringList ys;
    // The y labels are right-aligned 0.1 to the left of the plot area. They aren't sorted, so the
    // expected list also fixes their drawing order, from the lowest value up.
    for (const auto& c : calls("plottextright"))
        if (std::abs(c.call.args[0] - (f.areax - 0.1)) < 1e-9)
            ys << c.call.text;
    EXPECT_EQ(ys, QStringList({"0", "0.5", "1", "1.5", "2", "2.5", "3"}));
    // A range across zero: the "0" once, on the same line.
    graphscale("AWOB", 1, -40, 240, 40, 0, 3, 0.5);
    // The changed scale is only in the table until a new build; drawing the same code again would
    // use the slots already built.
    ASSERT_TRUE(build_crossplot("AWOB"));
    draw("AWOB");
    under.clear();
    for (const auto& c : calls("plottextcentre"))
        if (c.call.args[1] > f.framey && c.call.args[1] < f.framey + 0.2)
            under.push_back({c.call.args[0], c});
    std::stable_sort(under.begin(), under.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    xs.clear();
    for (const auto& [x, c] : under) {
        xs << c.call.text;
        EXPECT_NEAR(c.call.args[1], under.front().second.call.args[1], 1e-9) << c.call.text.toStdString();
    }
    EXPECT_EQ(xs, QStringList({"-40", "0", "40", "80", "120", "160", "200", "240"}));
}

// An empty measured cell is no data: a measured curve passes it over as it
// passes -999; a measured 0 stays.
TEST_F(CrossPlotTest, EmptyMeasuredValuesAreNotDrawnAsZero) {
    make_crossplot("MD", "desc", "Measured", "sub", "mdtad", "Hook load", "Depth", 0, 0, "P");
    add_crosscurve("MD", 1, 1, "rohl", "depth", "", false, 9, 0, 2);
    data::Dataset& crv = data::table("cplcrv");
    ASSERT_TRUE(crv.findKey({"MD", 1, 1}));
    crv.edit();
    // A symbol makes each plotted point leave a plotsymbol call, so points can be counted even
    // where no line joins them.
    crv.setValue("symbol", 5);
    crv.post();
    data::Dataset& md = data::table("mdtad");
    // The middle row has a depth but an empty cell, and the last has a true 0. Reading the empty
    // cell as a number would make the two look the same.
    const std::pair<double, QVariant> rows[] = {{1000, 50.0}, {2000, QVariant()}, {3000, 0.0}};
    for (const auto& [d, v] : rows) {
        md.append();
        md.setValue("depth", d);
        md.setValue("rohl", v);
        md.post();
    }
    ASSERT_TRUE(data::savescen(md, "mdtad"));
    // The x scale has 0 well inside it, so neither the true 0 nor an empty cell wrongly read as 0
    // would be lost at the frame's edge.
    graphscale("MD", 1, -100, 100, 50, 0, 4000, 1000);
    ASSERT_TRUE(build_crossplot("MD"));
    draw("MD");
    const auto markers = calls("plotsymbol");
    // Three rows give two markers, for depths 1000 and 3000. The loop then makes sure that neither
    // stands at depth 2000, comparing to a thousandth of a page unit.
    ASSERT_EQ(markers.size(), 2u);
    for (const auto& m : markers)
        EXPECT_NE(std::lround(m.call.args[1] * 1000), std::lround(ypos_value(2000) * 1000));
}

} // namespace
