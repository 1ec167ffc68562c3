/*
 * Builds a standard depth plot through the writer functions, then reads the result back from the
 * data tables by key, so each check covers what was stored rather than what was passed. Rows carry
 * a "user" flag that decides whether regenerating may replace them, and the tests set it by hand
 * to tell protected rows from standard ones. Within a plot the header comes first, because
 * creating it clears the earlier standard rows. After that, graphs, curves, lines, notes and
 * shadings are added and adjusted.
 */
#include "../data/sysdirfixture.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/depthwriters.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::plot;

namespace {

class DepthWriters : public test::SysdirFixture {
protected:
    // The question callback sits in a shared sink and may capture a test's local variables by
    // reference, so it is dropped here even when an assertion ends the test early.
    void TearDown() override {
        data::uiSink().question = nullptr;
        test::SysdirFixture::TearDown();
    }
    // Every row of the six tables as text, for comparing whole states.
    static QStringList snapshot() {
        QStringList out;
        for (const char* t : {"dplhdr", "dplgph", "dplcrv", "dpllin", "dplnot", "dplshd"}) {
            data::Dataset& ds = data::table(t);
            // A filter left on by a writer would hide rows from the comparison. As a side effect,
            // each table ends up unfiltered and positioned past its last row.
            ds.setFiltered(false);
            for (ds.first(); !ds.eof(); ds.next()) {
                // The table name leads the row, so equal values in two tables still give different
                // text.
                QStringList row{t};
                for (int i = 0; i < ds.fieldCount(); ++i)
                    row << ds.field(i).asString();
                out << row.join('|');
            }
        }
        // Sorting makes the comparison independent of the order in which rows were written.
        out.sort();
        return out;
    }
    // Graph 1 comes from make_depthplot itself; only graph 2 is added separately. The lower-case
    // code must land on the same upper-case key that the later calls use.
    static void standard() {
        make_depthplot("dfsuhl", "Hook load", "Hook load at surface", "All cases", "dfsurf", "Hook load", 2, "P", true,
                       1.0);
        set_dplot_dtick("DFSUHL", 1);
        set_dplot_geology("DFSUHL", true, "R", 3, 5);
        add_casecurves("DFSUHL", 1, 1, "puw", "Pick up", {"A", "B", "C", "D", "E"}, true, true, 3, 0, 2, "C");
        // Numbering starts at 6, after the five curves above. With "cs" both colour and style
        // step: the third curve, number 8, gets field ECD3, colour 12 and style 2.
        add_casecurves("DFSUHL", 1, 6, "ecd", "ECD", {"1", "2", "3", "4", "5"}, true, true, 10, 0, 2, "cs");
        set_curvesymbol("DFSUHL", 1, 1, 4);
        set_curvelabel("DFSUHL", 1, 2, "B", "E", "C", "T", 0, 0.1, 0);
        set_curveflag("DFSUHL", 1, 3, "stepped", true);
        add_depthgraph("DFSUHL", 2, "Torque", "dfsurf", 5, 0, 50, 100);
        set_dgraph_extent("DFSUHL", 1, 0, 50);
        min_dgraph_vinc("DFSUHL", 2.0, 50);
        add_depthline("DFSUHL", 1, 1, 0, 1, 100000, 100000, true, true, false, false, 2, 4, 2, "Limit", false);
        add_depthnote_rel("DFSUHL", 1, 1, "Note", "t", "l", 5, 5, true, false);
        add_depthshade("DFSUHL", 1, 1, "CR", 1, 1, 12, 0, "Area", false);
    }
};

TEST_F(DepthWriters, StandardPlotTwiceGivesTheSameRowsAndCaseCurvesStep) {
    standard();
    const QStringList first = snapshot();
    standard();
    // A second run must replace the rows, neither duplicating them nor drifting in value.
    EXPECT_EQ(snapshot(), first);

    data::Dataset& c = data::table("dplcrv");
    ASSERT_EQ(c.recordCount(), 10);
    for (int no = 6; no <= 10; ++no) {
        ASSERT_TRUE(c.findKey({"DFSUHL", 1, no}));
        EXPECT_EQ(c.asString("field"), QString("ECD%1").arg(no - 5));
        EXPECT_EQ(c.asString("legend"), QString("ECD %1").arg(no - 5));
        EXPECT_EQ(c.asInteger("colour"), 10 + no - 6);
        EXPECT_EQ(c.asInteger("style"), no - 6);
        EXPECT_EQ(c.asInteger("thick"), 2);
        // Just the first curve of the set carries this flag.
        EXPECT_EQ(c.asBoolean("newcol"), no == 6);
        EXPECT_FALSE(c.asBoolean("user"));
    }
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 1}));
    EXPECT_EQ(c.asString("field"), "PUW1");
    EXPECT_EQ(c.asString("legend"), "Pick up A");
    EXPECT_EQ(c.asInteger("symbol"), 4);
    data::Dataset& g = data::table("dplgph");
    ASSERT_TRUE(g.findKey({"DFSUHL", 2}));
    EXPECT_EQ(g.asFloat("vinc"), 50); // -999 raised to the minimum
    ASSERT_TRUE(g.findKey({"DFSUHL", 1}));
    EXPECT_EQ(g.asFloat("rightpc"), 50);
    EXPECT_TRUE(g.asBoolean("grid"));
    data::Dataset& h = data::table("dplhdr");
    ASSERT_TRUE(h.findKey({"DFSUHL"}));
    EXPECT_EQ(h.asFloat("dmin"), -999);
    EXPECT_EQ(h.asString("geoside"), "R");
}

// Adding a curve over a user row leaves it alone, while the explicit setters still change it.
TEST_F(DepthWriters, UserRowsSurviveAddsButNotSetters) {
    standard();
    data::Dataset& c = data::table("dplcrv");
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 2}));
    c.edit();
    c.setValue("user", true);
    c.setValue("colour", 33);
    c.post();
    // Note 9 is a number that standard() doesn't write, so its survival depends on the clearing
    // step alone.
    data::table("dplnot").append();
    data::table("dplnot").setValue("plot", "DFSUHL");
    data::table("dplnot").setValue("graph", 1);
    data::table("dplnot").setValue("no", 9);
    data::table("dplnot").setValue("user", true);
    data::table("dplnot").post();

    standard(); // regenerates: clear_depthplot deletes the standard rows first
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 2}));
    EXPECT_EQ(c.asInteger("colour"), 33);
    EXPECT_TRUE(c.asBoolean("user"));
    EXPECT_TRUE(data::table("dplnot").findKey({"DFSUHL", 1, 9}));

    add_depthcurve("DFSUHL", 1, 2, "x", "a very long legend of thirty c", false, 1, 1, 1);
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 2}));
    EXPECT_EQ(c.asInteger("colour"), 33);
    // 7 is stored; the following 0 and 16 are ignored, so the symbol stays 7.
    set_curvesymbol("DFSUHL", 1, 2, 7);
    set_curvesymbol("DFSUHL", 1, 2, 0);
    set_curvesymbol("DFSUHL", 1, 2, 16);
    set_curveflag("DFSUHL", 1, 2, "visible", false);
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 2}));
    EXPECT_EQ(c.asInteger("symbol"), 7);
    EXPECT_FALSE(c.asBoolean("visible"));

    // Number 20 is free, so this row is really added, and its 30-character legend is cut to 24.
    add_depthcurve("DFSUHL", 1, 20, "x", "a very long legend of thirty c", false, 1, 1, 1);
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 20}));
    EXPECT_EQ(c.asString("legend"), "a very long legend of th");

    min_dgraph_vinc("DFSUHL", 2, 10); // 50 stays
    data::Dataset& g = data::table("dplgph");
    ASSERT_TRUE(g.findKey({"DFSUHL", 2}));
    EXPECT_EQ(g.asFloat("vinc"), 50);
}

TEST_F(DepthWriters, ReadOnlyHeaderAsksBeforeRegenerating) {
    standard();
    data::Dataset& h = data::table("dplhdr");
    ASSERT_TRUE(h.findKey({"DFSUHL"}));
    h.edit();
    // The user flag on the header is what makes the whole plot read only.
    h.setValue("user", true);
    h.setValue("title", "Mine");
    h.post();
    data::Dataset& c = data::table("dplcrv");
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 3}));
    c.edit();
    c.setValue("user", true);
    c.post();
    const QStringList before = snapshot();

    QStringList asked;
    data::uiSink().question = [&](const QString& q) {
        asked << q;
        return false;
    };
    EXPECT_FALSE(clear_depthplot("dfsuhl"));
    // Refusal must stop make_depthplot before it writes anything, so the snapshot stays equal and
    // a second question is recorded.
    make_depthplot("DFSUHL", "d", "t", "s", "dfsurf", "v", 2, "P", false, 0);
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], "Depth Plot DFSUHL is read only. Do you want to delete or overwrite it?");

    data::uiSink().question = [](const QString&) { return true; };
    // Consent replaces the header and resets its user flag, yet curve 3 keeps its own protection.
    make_depthplot("DFSUHL", "d", "New", "s", "dfsurf", "v", 2, "P", false, 0);
    ASSERT_TRUE(h.findKey({"DFSUHL"}));
    EXPECT_EQ(h.asString("title"), "New");
    EXPECT_FALSE(h.asBoolean("user"));
    EXPECT_EQ(c.recordCount(), 1); // only the user's curve is left
    EXPECT_TRUE(c.findKey({"DFSUHL", 1, 3}));
    EXPECT_EQ(data::table("dpllin").recordCount(), 0);
    // A blank code is refused even though the callback would answer yes.
    EXPECT_FALSE(clear_depthplot("  "));
}

TEST_F(DepthWriters, DeletionsAndScaleReset) {
    standard();
    // OTHER gets a graph row but no header, which is why dplot_exists is false for it at the end.
    add_depthgraph("OTHER", 1, "x", "dfsurf", 2, 0, 0, 100);
    set_dgraph_scale("DFSUHL", 1, 0, 500, 50);
    data::Dataset& g = data::table("dplgph");
    ASSERT_TRUE(g.findKey({"DFSUHL", 1}));
    g.edit();
    g.setValue("user", true);
    g.post();
    // The reset ignores the user flag: graph 1 loses its 500 maximum, and graph 2 its increment of
    // 50, both back to -999.
    reset_dplot_scales("DFSUHL");
    ASSERT_TRUE(g.findKey({"DFSUHL", 1}));
    EXPECT_EQ(g.asFloat("vmax"), -999);
    ASSERT_TRUE(g.findKey({"DFSUHL", 2}));
    EXPECT_EQ(g.asFloat("vinc"), -999);

    data::Dataset& c = data::table("dplcrv");
    // The filter shows just curve 1. delete_stdrows has to lift it, or the other nine curves would
    // survive.
    c.setFilter("no = 1");
    c.setFiltered(true);
    delete_stdrows(c, "DFSUHL");
    EXPECT_FALSE(c.filtered());
    EXPECT_EQ(c.recordCount(), 0);

    delete_graphrows(g, "DFSUHL", 2);
    EXPECT_FALSE(g.findKey({"DFSUHL", 2}));
    EXPECT_TRUE(g.findKey({"DFSUHL", 1}));
    // Unlike delete_stdrows, this removes the user's graph 1 too. The one row left belongs to
    // OTHER, and the plot still exists because its header is in another table.
    delete_plotrows(g, "DFSUHL");
    EXPECT_EQ(g.recordCount(), 1);
    EXPECT_TRUE(dplot_exists("dfsuhl"));
    EXPECT_FALSE(dplot_exists("OTHER"));
}

} // namespace
