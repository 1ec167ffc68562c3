/*
 * Checks the rules behind the plot definition editors: how scales are shown and read, how header
 * and graph rows are checked, and how the rows of one plot are copied, replaced and deleted. A row
 * is made in insert state, given its defaults by initheader or initgraph, edited, and passed to
 * the matching check, which corrects the row in place and returns the remaining problems as texts.
 * The deletion, wildcard and data source tests work on the shared tables instead, which the
 * fixture supplies.
 */
#include "core/data/sysdirfixture.h"
#include "data/dataset.h"
#include "data/displaycopy.h"
#include "data/store.h"
#include "plotdef/plotdefs.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::plotdef;
using data::Dataset;

namespace {

// Stored values are multiplied by the factor for display and divided by it when read back: 100 x 2
// shows as 200.00, and 30 typed with factor 3 is stored as 10. The value -999 stands for automatic
// and skips the conversion both ways, or it would come back as an ordinary number.
TEST(PlotDefScales, ShowAndReadThroughTheFactor) {
    struct Case {
        QVariant stored;
        double factor;
        int decimals;
        const char* text;
    } cases[] = {
        {-999.0, 3.28, 2, "-999"}, {-999.05, 1.0, 2, "-999"},      // within 0.1 of -999 is automatic
        {100.0, 2.0, 2, "200.00"}, {12345.67, 1.0, 2, "12345.67"}, // every digit kept
        {QVariant(), 1.0, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaletext(c.stored, c.factor, c.decimals), c.text) << c.text;

    EXPECT_DOUBLE_EQ(scalevalue("-999", 3.28).toDouble(), -999.0); // never converted
    EXPECT_DOUBLE_EQ(scalevalue(" 30 ", 3.0).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(scalevalue("5", 0.0).toDouble(), 5.0); // no division by zero
    EXPECT_TRUE(scalevalue("  ", 2.0).isNull());
}

// The types run from -4 to 28, which is 33 numbers, but the list has 31 entries. Up to 0 the index
// is the type plus 4; type 15 is at 17 and not 19, since two types before it are left out. Looking
// up by type instead of position is therefore necessary.
TEST(PlotDefLists, UnitListEntriesAndTheirTypes) {
    const QStringList items = unitlistitems();
    ASSERT_EQ(items.size(), 31);
    EXPECT_EQ(items.front(), "-4 - No units, 4 dec pl");
    EXPECT_EQ(unitlisttype(items.front()), -4);
    EXPECT_EQ(unitlisttype(items.back()), 28);
    EXPECT_EQ(unitlistindex(items, -4), 0);
    EXPECT_EQ(unitlistindex(items, 0), 4);
    EXPECT_EQ(unitlistindex(items, 15), 17);
    EXPECT_EQ(unitlistindex(items, 13), -1); // not offered
    EXPECT_EQ(pathxunit("a"), 9);
    EXPECT_EQ(pathxunit("D"), 8);
    EXPECT_EQ(pathxunit("p"), 1);
}

class PlotDefRows : public test::SysdirFixture {
protected:
    // An empty copy of a table's definition with one row being inserted.
    std::unique_ptr<Dataset> newRow(const QString& table) {
        auto ds = std::make_unique<Dataset>(table);
        // EXPECT is used because an ASSERT cannot return from a function with a result; the row is
        // left unposted for the caller to fill and check.
        EXPECT_TRUE(data::definetable(*ds, table));
        ds->append();
        return ds;
    }
    // The default of -1 leaves out the detail number, for tables that have no such field.
    static void addRow(Dataset& ds, const QString& plot, int graph, int no = -1) {
        ds.append();
        ds.setValue("plot", plot);
        ds.setValue("graph", graph);
        if (no >= 0)
            ds.setValue("no", no);
        ds.post();
    }
};

// An empty list of problems does not mean an unchanged row. The check trims and upper-cases the
// code, turns font size 0 into 14 and the unknown orientation into P, and sets the cleared dmax
// back to -999, so it has to run before the row is posted.
TEST_F(PlotDefRows, DepthHeaderWithCodeAndTitleGetsTheDefaults) {
    auto h = newRow("dplhdr");
    initheader(PlotKind::Depth, *h);
    h->setValue("plot", "abc ");
    h->setValue("title", "A plot");
    h->setValue("fontsize", 0);
    h->setValue("orient", "x");
    h->setValue("legpos", "s");
    h->fieldByName("dmax").clear();
    EXPECT_TRUE(checkheader(PlotKind::Depth, *h, {}).isEmpty());
    h->post();
    EXPECT_EQ(h->asString("plot"), "ABC");
    for (const char* f : {"dmin", "dmax", "dinc"})
        EXPECT_DOUBLE_EQ(h->asFloat(f), -999.0) << f;
    EXPECT_EQ(h->asString("fonttype"), "Arial");
    EXPECT_EQ(h->asInteger("fontsize"), 14);
    EXPECT_EQ(h->asString("orient"), "P");
    EXPECT_EQ(h->asString("legpos"), "S");
    EXPECT_EQ(h->asInteger("legrows"), 5);
    EXPECT_FALSE(h->asBoolean("user"));
    EXPECT_TRUE(h->asBoolean("csgsym"));
}

// No defaults are set here, so the font type is missing too and one call reports all three
// problems, in a fixed order.
TEST_F(PlotDefRows, HeaderProblemsAreCollected) {
    auto h = newRow("dplhdr");
    h->setValue("plot", "A'B");
    EXPECT_EQ(
        checkheader(PlotKind::Depth, *h, {}),
        QStringList({"Plot code must not contain a quote", "Title must be entered", "Font type must be entered"}));
    h->setValue("plot", "PLAN");
    h->setValue("title", "t");
    h->setValue("fonttype", "Arial");
    // The callback answers whether a code is already taken; an empty one, as in the other calls,
    // skips that question.
    EXPECT_EQ(checkheader(PlotKind::Depth, *h, [](const QString& c) { return c == "PLAN"; }),
              QStringList{"Plot code already exists"});
    // A code of blanks counts as empty. Title and font type are still filled from above, which
    // leaves this single problem.
    h->setValue("plot", " ");
    EXPECT_EQ(checkheader(PlotKind::Cross, *h, {}), QStringList{"Plot must be entered"});

    // The path header refuses a font size of 0 where the others repair it.
    auto p = newRow("pplhdr");
    initheader(PlotKind::Path, *p);
    p->setValue("plot", "PLAN");
    p->setValue("title", "t");
    p->setValue("fontsize", 0);
    EXPECT_EQ(checkheader(PlotKind::Path, *p, {}), QStringList{"Font size must be > 0"});
}

// A typed code that upper-cases past the field is stored cut; the check for a
// code already taken compares that stored code, not the longer one.
TEST_F(PlotDefRows, ACodeThatGrowsInUpperCaseIsCheckedAsStored) {
    auto h = newRow("dplhdr");
    initheader(PlotKind::Depth, *h);
    // Ten characters go in, but the last becomes SS in upper case, which makes eleven; the field
    // keeps ten, so the code ends in a single S.
    h->setValue("plot", QString::fromUtf8("abcdefghiß"));
    h->setValue("title", "t");
    QString asked;
    EXPECT_EQ(checkheader(PlotKind::Depth, *h,
                          [&](const QString& c) {
                              // The code is captured so that the test sees exactly what was asked,
                              // besides the answer's effect.
                              asked = c;
                              return c == "ABCDEFGHIS";
                          }),
              QStringList{"Plot code already exists"});
    EXPECT_EQ(asked, "ABCDEFGHIS");
    EXPECT_EQ(h->asString("plot"), "ABCDEFGHIS");
}

TEST_F(PlotDefRows, DepthGraphOverlayUnitAndNumberRules) {
    auto g = newRow("dplgph");
    initgraph(PlotKind::Depth, *g, "P1");
    g->setValue("graph", 2);
    g->setValue("overlay", 2);
    g->setValue("vtitle", "Hook load");
    // Only this text is looked for, as the row may have other problems at this stage.
    EXPECT_TRUE(checkgraph(PlotKind::Depth, *g, "P1").contains("Overlaid graph must be < current graph"));

    g->setValue("graph", 3);
    // An overlay takes its axis from the graph below it, so a title and minimum of its own are
    // valid input but are cleared: the title becomes empty, the grid goes off and vmin returns to
    // -999.
    g->setValue("vmin", 10.0);
    EXPECT_TRUE(checkgraph(PlotKind::Depth, *g, "P1").isEmpty());
    EXPECT_EQ(g->asString("vtitle"), "");
    EXPECT_FALSE(g->asBoolean("grid"));
    EXPECT_DOUBLE_EQ(g->asFloat("vmin"), -999.0);

    // With overlay 0 the graph stands alone again and its own title and unit type count. Each of
    // the other values breaks one rule, and the problems come back together.
    g->setValue("overlay", 0);
    g->setValue("vtitle", "Torque");
    g->setValue("unittype", -4);
    g->setValue("graph", 21);
    g->setValue("leftpc", 60.0);
    g->setValue("rightpc", 40.0);
    EXPECT_EQ(checkgraph(PlotKind::Depth, *g, "P1"),
              QStringList({"Graph no must be <= 20", "Left % must be less than Right %", "Unittype must be >= -3"}));

    // The log flag follows the data source; the data source's scenario stays in the well.
    g->setValue("graph", 1);
    g->setValue("unittype", 5);
    g->setValue("leftpc", 0.0);
    g->setValue("scen", "../OTHER");
    // The last argument says that the data source is a log table. The flag is stored in the row
    // even though the scenario is refused, so a list with problems does not mean that the row was
    // left alone.
    const QStringList p = checkgraph(PlotKind::Depth, *g, "P1", true);
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p.front().startsWith("Scenario ../OTHER cannot name a directory"));
    EXPECT_TRUE(g->asBoolean("log"));
}

// Edges out of range are pulled in without a message. Left and right may pass the area by 1 %,
// giving -1 and 101, while bottom and top stop at 0 and 100.
TEST_F(PlotDefRows, PathGraphClampsEdgesAndChecksItsType) {
    auto g = newRow("pplgph");
    initgraph(PlotKind::Path, *g, "PLAN");
    g->setValue("graph", 1);
    g->setValue("xtitle", "East");
    g->setValue("leftpc", -5.0);
    g->setValue("rightpc", 120.0);
    g->setValue("botpc", -5.0);
    g->setValue("toppc", 120.0);
    EXPECT_TRUE(checkgraph(PlotKind::Path, *g, "PLAN").isEmpty());
    EXPECT_DOUBLE_EQ(g->asFloat("leftpc"), -1.0);
    EXPECT_DOUBLE_EQ(g->asFloat("rightpc"), 101.0);
    EXPECT_DOUBLE_EQ(g->asFloat("botpc"), 0.0);
    EXPECT_DOUBLE_EQ(g->asFloat("toppc"), 100.0);

    // A 3D graph needs no X title; any other type does.
    g->setValue("xtitle", "");
    g->setValue("type", "3");
    EXPECT_TRUE(checkgraph(PlotKind::Path, *g, "PLAN").isEmpty());
    g->setValue("type", "t");
    EXPECT_EQ(checkgraph(PlotKind::Path, *g, "PLAN"), QStringList{"X axis title must be entered"});
    // The title is still empty from above, so with an unknown type and a graph number over 9 three
    // rules fail at once.
    g->setValue("type", "x");
    g->setValue("graph", 10);
    EXPECT_EQ(checkgraph(PlotKind::Path, *g, "PLAN"),
              QStringList(
                  {"Graph no must be <= 9", "Select a valid graph type - T/P/3/D/A", "X axis title must be entered"}));
}

// In contrast to a depth plot, an overlaid cross graph loses its X title but keeps the Y title.
TEST_F(PlotDefRows, CrossOverlayKeepsItsYTitleAndUnitsAreChecked) {
    auto g = newRow("cplgph");
    initgraph(PlotKind::Cross, *g, "AWOB");
    g->setValue("graph", 2);
    g->setValue("overlay", 1);
    g->setValue("xtitle", "Actual");
    g->setValue("ytitle", "Apparent");
    EXPECT_TRUE(checkgraph(PlotKind::Cross, *g, "AWOB").isEmpty());
    EXPECT_EQ(g->asString("xtitle"), "");
    EXPECT_EQ(g->asString("ytitle"), "Apparent");
    EXPECT_FALSE(g->asBoolean("grid"));

    g->setValue("overlay", 0);
    // The title has to be entered again, because the check above cleared it in the row; otherwise
    // it would be reported along with the units.
    g->setValue("xtitle", "Actual");
    g->setValue("xunit", -4);
    g->setValue("yunit", -5);
    EXPECT_EQ(checkgraph(PlotKind::Cross, *g, "AWOB"), QStringList({"X Unit must be >= -3", "Y Unit must be >= -3"}));
}

TEST_F(PlotDefRows, DeletingAPlotMatchesTheWholeCode) {
    for (const char* t : {"dplgph", "dplcrv", "dplshd"}) {
        Dataset& ds = data::table(t);
        // Tables with a "no" field hold the details of a graph, several to a graph; the others
        // have one row for each graph.
        const bool detail = ds.findField("no");
        // PLAN2 begins with PLAN and would be lost to a prefix match, and the quote in A'B would
        // end a quoted filter value too early.
        for (const char* code : {"PLAN", "PLAN2", "A'B"})
            for (int graph : {1, 2})
                addRow(ds, code, graph, detail ? 1 : -1);
    }
    deleteplot(PlotKind::Depth, "PLAN");
    deletegraph(PlotKind::Depth, "A'B", 2);
    for (const char* t : {"dplgph", "dplcrv", "dplshd"}) {
        Dataset& ds = data::table(t);
        QStringList left;
        // Rows are numbered from 1 here, so the loop includes recordCount().
        for (int r = 1; r <= ds.recordCount(); ++r)
            left << ds.valueAt(r, ds.fieldIndex("plot")).toString() + "/" +
                        ds.valueAt(r, ds.fieldIndex("graph")).toString();
        // Sorting makes the comparison independent of the order in which the tables keep their
        // rows.
        left.sort();
        // Deleting a graph takes its details; the graph row is the editor's to delete.
        const QStringList want = QString(t) == "dplgph" ? QStringList({"A'B/1", "A'B/2", "PLAN2/1", "PLAN2/2"})
                                                        : QStringList({"A'B/1", "PLAN2/1", "PLAN2/2"});
        EXPECT_EQ(left, want) << t;
    }
}

// A code ending in a star names one plot: the graph editor of plot A* reads
// and replaces A*'s rows only, never those of A and AB.
TEST_F(PlotDefRows, AStarInAPlotCodeIsNoWildcard) {
    Dataset& global = data::table("dplgph");
    for (const char* code : {"A", "AB", "A*"})
        addRow(global, code, 1);
    // The editor works on a copy of its own: copysubset fills it with the rows that pass the
    // filter, and replacesubset later exchanges the same rows in the shared table for those of the
    // copy.
    Dataset set("dplgph");
    ASSERT_TRUE(data::definetable(set, "dplgph"));
    ASSERT_TRUE(data::copysubset(global, set, "dplgph", plotfilter("A*")).ok());
    ASSERT_EQ(set.recordCount(), 1);
    EXPECT_EQ(set.asString("plot"), "A*");
    // With the copy empty, replacing amounts to deleting the rows of A*, so a filter that matched
    // too much would show at once as missing rows of A or AB.
    set.emptyDataSet();
    ASSERT_TRUE(data::replacesubset(global, set, "dplgph", plotfilter("A*")).ok());
    QStringList left;
    for (int r = 1; r <= global.recordCount(); ++r)
        left << global.valueAt(r, global.fieldIndex("plot")).toString();
    left.sort();
    EXPECT_EQ(left, QStringList({"A", "AB"}));
}

// What decides is the first field of a log table, not its name: GAMMADEPTH12 starts with DEPTH and
// is offered, TIMELOG starts with TIME and is not. The name has twelve characters, so a shortened
// one would be noticed.
TEST_F(PlotDefRows, DataSourcesListDepthIndexedLogTablesByTheirWholeName) {
    Dataset& tabs = data::table("logtab");
    Dataset& flds = data::table("logfld");
    for (const char* name : {"GAMMADEPTH12", "TIMELOG"}) {
        tabs.append();
        tabs.setValue("table", name);
        tabs.setValue("desc", QString(name) + " curves");
        tabs.post();
        flds.append();
        flds.setValue("table", name);
        flds.setValue("no", 1.0);
        flds.setValue("field", QString(name) == "TIMELOG" ? "TIME" : "DEPTH");
        flds.post();
    }
    const QList<DataSource> sources = depthsources();
    // One log table follows 49 built-in sources, so it has the last index, 49.
    ASSERT_EQ(sources.size(), 50);
    EXPECT_FALSE(sources.front().log);
    const DataSource& log = sources.back();
    EXPECT_EQ(log.text, "GAMMADEPTH12 - LOG GAMMADEPTH12 curves");
    EXPECT_EQ(log.table, "GAMMADEPTH12");
    EXPECT_TRUE(log.log);
    // The search ignores case and blanks at the end.
    EXPECT_EQ(sourceindex(sources, "gammadepth12 "), 49);
    EXPECT_EQ(sourceindex(sources, "DFPROF"), sourceindex(sources, "dfprof"));

    const QList<DataSource> cross = crosssources();
    EXPECT_EQ(cross.front().table, "DFWOB");
    // Names are padded to twelve characters so that the descriptions line up, hence the gap after
    // DFWOB and the single blank after GAMMADEPTH12.
    EXPECT_TRUE(cross.front().text.startsWith("DFWOB        - Drag risk on FF, Apparent WOB"));
    EXPECT_EQ(sourceindex(cross, "DFWOB"), 0);
}

} // namespace
