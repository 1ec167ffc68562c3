/*
 * Tests the functions that write path plot definitions into three tables: pplhdr for plots, pplgph
 * for their graphs and pplcrv for their curves. Each test calls the writers, then reads the rows
 * back by plot code, graph number and curve number, or compares text snapshots of all three
 * tables. The user flag on a row is what the later tests turn on: a flagged graph or curve
 * survives regeneration, and a flagged header is replaced only after the question handler answers
 * yes. The tables and that handler are shared state, so the helpers set the index before each
 * lookup and the teardown removes the handler.
 */
#include "../data/sysdirfixture.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/pathwriters.h"

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::plot;

namespace {

class PathWriters : public test::SysdirFixture {
protected:
    // The read-only test installs a handler that captures a local list by reference, so it must
    // not outlive the test body.
    void TearDown() override {
        data::uiSink().question = nullptr;
        test::SysdirFixture::TearDown();
    }
    // Filtering is switched off so that every row counts, and the sort makes two snapshots
    // comparable whatever index or row order the tables are left in.
    static QStringList snapshot() {
        QStringList out;
        for (const char* t : {"pplhdr", "pplgph", "pplcrv"}) {
            data::Dataset& ds = data::table(t);
            ds.setFiltered(false);
            for (ds.first(); !ds.eof(); ds.next()) {
                QStringList row{t};
                for (int i = 0; i < ds.fieldCount(); ++i)
                    row << ds.field(i).asString();
                out << row.join('|');
            }
        }
        out.sort();
        return out;
    }
    // The key's length picks the index: {"PLAN"} uses plot, {"PLAN", 1} plot;graph, and {"PLAN",
    // 1, 1} plot;graph;no. A missing row fails the test but does not stop it, so the dataset still
    // comes back.
    static data::Dataset& row(const char* table, const QVariantList& key) {
        data::Dataset& d = data::table(table);
        d.setIndexFieldNames(key.size() == 1 ? "plot" : key.size() == 2 ? "plot;graph" : "plot;graph;no");
        EXPECT_TRUE(d.findKey(key)) << table;
        return d;
    }
    // The same lookup as row(), but a miss is an answer here and not a failure, so it can check
    // for absent rows.
    static bool has(const char* table, const QVariantList& key) {
        data::Dataset& d = data::table(table);
        d.setIndexFieldNames(key.size() == 1 ? "plot" : key.size() == 2 ? "plot;graph" : "plot;graph;no");
        return d.findKey(key);
    }
    static void setuser(const char* table, const QVariantList& key) {
        data::Dataset& d = row(table, key);
        d.edit();
        d.setValue("user", true);
        d.post();
    }
    // The code goes in as "plan" and the later calls find it as "PLAN". Curve 1 comes from
    // make_pathplot; curve 2 and the ahlab flag are added by hand, so a regeneration has to bring
    // these back too.
    static void standard() {
        make_pathplot("plan", "P", "Plan Plot", "Plan Plot", "", "East", "North", "", "Calc", "C", 12, 2, "L");
        add_pathcurve("PLAN", 1, 2, "east", "north", "Plan", false, "P", 10, 0, 2);
        set_pcurveflag("PLAN", 1, 1, "ahlab", true);
    }
};

TEST_F(PathWriters, OneGraphPlotGetsTheStandardValues) {
    make_pathplot("dl", "D", "Doglegs", "Doglegs and Angles", "sub", "Dogleg", "MD", "dogleg", "Calc", "C", 12, 3, "P");
    data::Dataset& h = row("pplhdr", {"DL"});
    EXPECT_EQ(h.asString("title"), "Doglegs and Angles");
    EXPECT_EQ(h.asString("fonttype"), "Arial");
    EXPECT_EQ(h.fieldByName("fontsize").asInteger(), 14);
    EXPECT_EQ(h.asString("fontstyle"), "B");
    EXPECT_FALSE(h.fieldByName("user").asBoolean());
    data::Dataset& g = row("pplgph", {"DL", 1});
    // -999 leaves a bound or increment automatic.
    for (const char* f : {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"})
        EXPECT_EQ(g.fieldByName(f).asFloat(), -999) << f;
    EXPECT_EQ(g.fieldByName("xtick").asInteger(), 5);
    EXPECT_EQ(g.asString("legpos"), "B");
    EXPECT_EQ(g.fieldByName("legrows").asInteger(), 1);
    EXPECT_EQ(g.fieldByName("leftpc").asFloat(), 0);
    EXPECT_EQ(g.fieldByName("toppc").asFloat(), 100);
    EXPECT_TRUE(g.fieldByName("yrev").asBoolean());
    data::Dataset& c = row("pplcrv", {"DL", 1, 1});
    EXPECT_EQ(c.asString("xfield"), "DOGLEG");
    EXPECT_EQ(c.asString("yfield"), "DEPTH");
    EXPECT_EQ(c.fieldByName("thick").asInteger(), 3);

    // The fields of curve 1 and the y direction by graph type.
    const struct {
        const char* type;
        const char* x;
        const char* y;
        bool yrev;
    } types[] = {{"P", "EAST", "NORTH", false},
                 {"3", "REACH", "TVD", true},
                 {"A", "INC", "DEPTH", true},
                 {"T", "INC", "TVD", true}};
    // Each pass passes "inc" as the x field, yet P and 3 keep their own pair, such as EAST and
    // NORTH. Reusing the code T1 also makes each pass replace the rows of the one before.
    for (const auto& t : types) {
        make_pathplot("T1", t.type, "", "", "", "", "", "inc", "", "C", 1, 1, "P");
        EXPECT_EQ(row("pplcrv", {"T1", 1, 1}).asString("xfield"), t.x) << t.type;
        EXPECT_EQ(row("pplcrv", {"T1", 1, 1}).asString("yfield"), t.y) << t.type;
        EXPECT_EQ(row("pplgph", {"T1", 1}).fieldByName("yrev").asBoolean(), t.yrev) << t.type;
    }
}

TEST_F(PathWriters, RegeneratingReplacesStandardRowsAndKeepsTheUsersGraph) {
    standard();
    const QStringList first = snapshot();
    standard();
    EXPECT_EQ(snapshot(), first);

    add_pathgraph("PLAN", 2, "T", "Reach", "TVD");
    add_pathcurve("PLAN", 2, 1, "reach", "tvd", "Mine", false, "C", 4, 0, 1);
    setuser("pplgph", {"PLAN", 2});
    setuser("pplcrv", {"PLAN", 2, 1});
    // Graph 1 is not flagged, so this scale is expected to be lost: xmax goes from 100 back to
    // -999.
    set_pgraph_scale("PLAN", 1, 0, 100, 10, 0, 100, 10);
    standard();
    EXPECT_TRUE(has("pplgph", {"PLAN", 2}));
    EXPECT_TRUE(has("pplcrv", {"PLAN", 2, 1}));
    EXPECT_EQ(row("pplgph", {"PLAN", 1}).fieldByName("xmax").asFloat(), -999); // rewritten
    EXPECT_TRUE(row("pplcrv", {"PLAN", 1, 1}).fieldByName("ahlab").asBoolean());
    // The user's graph is not refreshed by add_pathgraph, but its scales can be set.
    add_pathgraph("PLAN", 2, "P", "x", "y");
    EXPECT_EQ(row("pplgph", {"PLAN", 2}).asString("type"), "T");
    set_pgraph_scale("PLAN", 2, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(row("pplgph", {"PLAN", 2}).fieldByName("yinc").asFloat(), 6);
    set_pgraph_extent("PLAN", 2, 50, 100, 0, 45);
    EXPECT_EQ(row("pplgph", {"PLAN", 2}).fieldByName("toppc").asFloat(), 45);
    // Setters of rows that do not exist write nothing.
    set_pgraph_scale("PLAN", 9, 1, 2, 3, 4, 5, 6);
    set_pcurveflag("PLAN", 9, 1, "stepped", true);
    EXPECT_FALSE(has("pplgph", {"PLAN", 9}));
}

TEST_F(PathWriters, ReadOnlyHeaderIsKeptOnNoAndReplacedOnYes) {
    standard();
    setuser("pplhdr", {"PLAN"});
    // Both flags are set before the snapshot, since the user column is part of it.
    setuser("pplgph", {"PLAN", 1});
    const QStringList before = snapshot();
    QStringList asked;
    data::uiSink().question = [&](const QString& q) {
        asked << q;
        return false;
    };
    EXPECT_FALSE(clear_pathplot("plan "));
    make_pathplot("PLAN", "T", "New", "New", "", "", "", "reach", "", "C", 1, 1, "P");
    EXPECT_EQ(snapshot(), before);
    // Two questions, one from clear_pathplot and one from make_pathplot. The assertion stops the
    // test before front() could be called on an empty list.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.front(), "Path Plot PLAN is read only. Do you want to delete or overwrite it?");

    data::uiSink().question = [](const QString&) { return true; };
    make_pathplot("PLAN", "T", "New", "New", "", "", "", "reach", "", "C", 1, 1, "P");
    data::Dataset& h = row("pplhdr", {"PLAN"});
    EXPECT_EQ(h.asString("title"), "New");
    EXPECT_FALSE(h.fieldByName("user").asBoolean());
    data::Dataset& g = row("pplgph", {"PLAN", 1});
    EXPECT_TRUE(g.fieldByName("user").asBoolean()); // the user's graph 1 stays as it was
    // Type T was asked for, but the flagged graph keeps P even though its header was replaced.
    EXPECT_EQ(g.asString("type"), "P");
    // A blank code is refused even while the handler answers yes.
    EXPECT_FALSE(clear_pathplot("  "));
}

} // namespace
