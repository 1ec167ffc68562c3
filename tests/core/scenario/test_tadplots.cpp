// The standard torque-and-drag plots: codes per kind, titles, the curve sets of
// each quantity, interval tracks, measured-data overlays and the creation
// options on existing and read-only plots.

#include "core/data/sysdirfixture.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/depthwriters.h"
#include "scenario/tadplots.h"

#include <gtest/gtest.h>

#include <set>

using namespace zelkor;
using namespace zelkor::scenario;

namespace {

class TadPlots : public test::SysdirFixture {
protected:
    void TearDown() override {
        data::uiSink().question = nullptr;
        test::SysdirFixture::TearDown();
    }
    static TadPlotOptions options() {
        TadPlotOptions o;
        o.kinds.fill(true);
        o.ffmin = 0.1f;
        o.ffinc = 0.05f;
        o.wob = {5000, 10000, 15000, 20000, 25000};
        o.opull = {10000, 20000, 30000, 40000, 50000};
        o.desc = QStringLiteral("Scenario one");
        return o;
    }
    static data::Dataset& rows(const char* table) {
        data::Dataset& ds = data::table(table);
        ds.setFiltered(false);
        return ds;
    }
    // The curve numbers of graph 1 of a plot, with their field names.
    static std::map<int, QString> curves(const QString& code, int graph = 1) {
        std::map<int, QString> out;
        data::Dataset& c = rows("dplcrv");
        for (c.first(); !c.eof(); c.next())
            if (c.asString("plot") == code && c.asInteger("graph") == graph)
                out[c.asInteger("no")] = c.asString("field");
        return out;
    }
    static bool curveflag(const QString& code, int no, const char* flag) {
        data::Dataset& c = rows("dplcrv");
        return c.findKey({code, 1, no}) && c.asBoolean(flag);
    }
    static std::set<int> numbers(const std::map<int, QString>& m) {
        std::set<int> s;
        for (const auto& [k, v] : m)
            s.insert(k);
        return s;
    }
    static std::set<int> range(int from, int to) {
        std::set<int> s;
        for (int i = from; i <= to; ++i)
            s.insert(i);
        return s;
    }
    static std::set<int> join(std::initializer_list<std::set<int>> parts) {
        std::set<int> s;
        for (const auto& p : parts)
            s.insert(p.begin(), p.end());
        return s;
    }
};

TEST_F(TadPlots, PlanningRunWritesTheCodesOfEveryKindAndSavesOnce) {
    Status saved;
    QStringList written = tadplots(
        options(), false, [](const QString& k) { return "Notes of " + k; }, saved);
    EXPECT_TRUE(saved.ok()) << saved.message().toStdString();
    EXPECT_EQ(written.size(), 108);
    EXPECT_EQ(written.removeDuplicates(), 0);
    EXPECT_FALSE(written.contains("DFMDFF"));
    for (const char* absent : {"DWSUAO", "RWSUAO", "DOSUAW", "ROSUAW"})
        EXPECT_FALSE(written.contains(absent)) << absent;
    EXPECT_TRUE(written.contains("ROPRWR"));

    data::Dataset& h = rows("dplhdr");
    ASSERT_TRUE(h.findKey({"DFSUHL"}));
    EXPECT_EQ(h.asString("title"), "Drag Risk on FF - Hook Load at Surface");
    EXPECT_EQ(h.asString("desc"), "Drag Risk Hook Load at Surface");
    EXPECT_EQ(h.asString("subtitle"), "Scenario one");
    EXPECT_EQ(h.asInteger("dtick"), 5);
    ASSERT_TRUE(h.findKey({"RRPRTQ"}));
    EXPECT_EQ(h.asString("title"), "Reaming Risk on RPM - Torque Profile");
    data::Dataset& g = rows("dplgph");
    ASSERT_TRUE(g.findKey({"RRPRTQ", 1}));
    EXPECT_EQ(g.asString("table"), "RRPROF");
    EXPECT_EQ(g.asInteger("unittype"), 5);
    EXPECT_EQ(g.asInteger("vtick"), 5);

    data::Dataset& n = rows("dplnot");
    ASSERT_TRUE(n.findKey({"DWPRTN", 1, 1}));
    EXPECT_EQ(n.asString("text"), "Notes of DW");
    EXPECT_EQ(n.asString("vjust"), "B"); // profile tension: bottom right

    // The definitions reached their files.
    EXPECT_FALSE(QDir(scen).entryList({"dplhdr*"}).isEmpty());

    // Analysis adds the measured friction factors; no kind ticked writes nothing.
    EXPECT_EQ(tadplotcodes("DF", true).size(), tadplotcodes("DF", false).size() + 1);
    TadPlotOptions none = options();
    none.kinds.fill(false);
    EXPECT_TRUE(tadplots(none, false, {}, saved).isEmpty());
    EXPECT_FALSE(add_tadplot("XFSUHL", "", "TR", options(), false, false, false));
    EXPECT_FALSE(add_tadplot("DFSUZZ", "", "TR", options(), false, false, false));
    EXPECT_FALSE(plot::dplot_exists("XFSUHL"));
    EXPECT_FALSE(plot::dplot_exists("DFSUZZ"));
}

// The orientation the page shows is the one the run uses: "P" portrait,
// anything else (a new scenario's empty value too) landscape.
TEST_F(TadPlots, OrientationIsTheOneThePageShows) {
    data::Dataset& scen = data::table("scenario");
    scen.append();
    scen.post();
    for (const auto& [stored, portrait] :
         {std::pair{"", false}, {"L", false}, {"P", true}, {"p", true}, {"X", false}}) {
        scen.edit();
        scen.setValue("torient", QString::fromLatin1(stored));
        scen.post();
        EXPECT_EQ(readtadplotoptions().portrait, portrait) << stored;
    }
}

TEST_F(TadPlots, CurveSetsFollowTheKindAndQuantity) {
    const TadPlotOptions o = options();
    struct Case {
        const char* code;
        std::set<int> numbers;
        std::set<int> hidden;
        int shades;
    };
    const Case cases[] = {
        {"DWSUHL", join({range(1, 10), range(16, 21), {31, 32}}), range(1, 5), 2},
        {"DOSUHL", join({range(1, 15), {21}}), range(6, 10), 0},
        {"DFSUHL", join({range(1, 11), {16, 21, 31, 32}}), {}, 2},
        {"DFPRTQ", range(1, 15), {}, 0},
        {"DWPRTQ", range(1, 10), {}, 0},
        {"DOPRTQ", join({range(1, 5), range(11, 15)}), {}, 0},
        {"RFPRSO", range(1, 10), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(add_tadplot(c.code, "n", "TR", o, false, false, false));
        const auto cv = curves(c.code);
        EXPECT_EQ(numbers(cv), c.numbers);
        for (int no : c.numbers)
            EXPECT_EQ(curveflag(c.code, no, "visible"), !c.hidden.count(no)) << no;
        int shades = 0;
        data::Dataset& sh = rows("dplshd");
        for (sh.first(); !sh.eof(); sh.next())
            shades += sh.asString("plot") == c.code;
        EXPECT_EQ(shades, c.shades);
    }
    EXPECT_EQ(curves("DWSUHL").at(16), "RDW1");
    EXPECT_EQ(curves("DFPRTQ").at(6), "TQD1");
    EXPECT_EQ(curves("DFPRTQ").at(11), "TQU1");
    EXPECT_TRUE(curveflag("DFSUHL", 1, "conv"));
    EXPECT_FALSE(curveflag("DFPRTN", 1, "conv"));

    data::Dataset& c = rows("dplcrv");
    ASSERT_TRUE(c.findKey({"DFPRTQ", 1, 2}));
    EXPECT_EQ(c.asString("labtext"), "0.15"); // case 2 of FF 0.1 + 0.05
    EXPECT_EQ(c.asString("labpos"), "S");
    EXPECT_EQ(c.asString("legend"), "0.15 Rot Off Bottom");
    ASSERT_TRUE(c.findKey({"RFPRSO", 1, 1}));
    EXPECT_EQ(c.asString("labpos"), ""); // stand off: labels not shown
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 1}));
    EXPECT_EQ(c.asString("labpos"), "E");
    EXPECT_TRUE(c.asBoolean("newcol"));
    ASSERT_TRUE(c.findKey({"DFSUHL", 1, 2}));
    EXPECT_FALSE(c.asBoolean("newcol"));
    EXPECT_EQ(c.asInteger("style"), 1);
    data::Dataset& sh = rows("dplshd");
    ASSERT_TRUE(sh.findKey({"DWSUHL", 1, 1}));
    EXPECT_EQ(sh.asInteger("ano"), 32);
    EXPECT_EQ(sh.asInteger("colour"), 26);
}

TEST_F(TadPlots, IntervalTracksTakeTheRightOfThePlot) {
    TadPlotOptions o = options();
    o.wobplot = true;
    o.intwidth = 20;
    ASSERT_TRUE(add_tadplot("DFSUHL", "n", "TR", o, false, false, false));
    data::Dataset& g = rows("dplgph");
    ASSERT_TRUE(g.findKey({"DFSUHL", 1}));
    EXPECT_DOUBLE_EQ(g.asFloat("rightpc"), 78);
    ASSERT_TRUE(g.findKey({"DFSUHL", 11}));
    EXPECT_DOUBLE_EQ(g.asFloat("leftpc"), 80);
    EXPECT_DOUBLE_EQ(g.asFloat("rightpc"), 100);
    EXPECT_EQ(g.asString("vtitle"), "Intervals");
    EXPECT_EQ(curves("DFSUHL", 11).at(1), "WOB");
    EXPECT_FALSE(g.findKey({"DFSUHL", 12}));

    o.opullplot = true;
    ASSERT_TRUE(add_tadplot("DWSUHL", "n", "TR", o, false, false, false));
    EXPECT_EQ(numbers(curves("DWSUHL", 11)), range(1, 5)); // one per WOB case
    EXPECT_TRUE(curves("DWSUHL", 12).empty());
    ASSERT_TRUE(g.findKey({"DWSUHL", 12}));
    EXPECT_EQ(g.asInteger("overlay"), 11);
    EXPECT_EQ(g.asString("vtitle"), "");
    data::Dataset& c = rows("dplcrv");
    ASSERT_TRUE(c.findKey({"DWSUHL", 11, 3}));
    EXPECT_TRUE(c.asBoolean("stepped"));
    EXPECT_EQ(c.asInteger("style"), 2);
}

TEST_F(TadPlots, AnalysisOverlaysMeasuredData) {
    const TadPlotOptions o = options();
    ASSERT_TRUE(add_tadplot("DFSUHL", "n", "TR", o, true, false, false));
    EXPECT_EQ(numbers(curves("DFSUHL", 2)), range(1, 3));
    ASSERT_TRUE(add_tadplot("DWSUHL", "n", "TR", o, true, false, false));
    EXPECT_EQ(numbers(curves("DWSUHL", 2)), range(2, 3)); // no measured pick-up on a WOB kind
    ASSERT_TRUE(add_tadplot("DFSUTN", "n", "TR", o, false, false, false));
    EXPECT_TRUE(curves("DFSUTN", 2).empty());

    ASSERT_TRUE(add_tadplot("DFMDFF", "n", "TR", o, true, false, false));
    EXPECT_EQ(curves("DFMDFF"), (std::map<int, QString>{{1, "PUFF"}, {2, "SOFF"}, {3, "TQFF"}}));
    data::Dataset& n = rows("dplnot");
    EXPECT_FALSE(n.findKey({"DFMDFF", 1, 1}));
    data::Dataset& g = rows("dplgph");
    ASSERT_TRUE(g.findKey({"DFMDFF", 1}));
    EXPECT_DOUBLE_EQ(g.asFloat("vmax"), 1);
    // Notes only writes the box into it like into any other plot.
    TadPlotOptions notes = o;
    notes.create = PlotCreate::Notes;
    EXPECT_FALSE(add_tadplot("DFMDFF", "Later", "TR", notes, true, false, false));
    ASSERT_TRUE(n.findKey({"DFMDFF", 1, 1}));
    EXPECT_EQ(n.asString("text"), "Later");
}

TEST_F(TadPlots, CreationOptionsOnExistingAndReadOnlyPlots) {
    TadPlotOptions o = options();
    ASSERT_TRUE(add_tadplot("DFSUHL", "First", "TR", o, false, false, false));
    plot::set_dgraph_scale("DFSUHL", 1, 0, 500, 50);
    data::Dataset& n = rows("dplnot");
    data::Dataset& g = rows("dplgph");
    const int curvesBefore = rows("dplcrv").recordCount();

    o.create = PlotCreate::Keep;
    EXPECT_FALSE(add_tadplot("DFSUHL", "Second", "TR", o, false, false, false));
    ASSERT_TRUE(n.findKey({"DFSUHL", 1, 1}));
    EXPECT_EQ(n.asString("text"), "First");
    EXPECT_TRUE(add_tadplot("DFSUTN", "Second", "TR", o, false, false, false)); // missing: written in full

    o.create = PlotCreate::Notes;
    EXPECT_FALSE(add_tadplot("DFSUHL", "Third", "TR", o, false, false, false));
    ASSERT_TRUE(n.findKey({"DFSUHL", 1, 1}));
    EXPECT_EQ(n.asString("text"), "Third");
    ASSERT_TRUE(g.findKey({"DFSUHL", 1}));
    EXPECT_DOUBLE_EQ(g.asFloat("vmax"), 500);

    o.create = PlotCreate::Scale;
    EXPECT_FALSE(add_tadplot("DFSUHL", "Fourth", "TR", o, false, false, false));
    ASSERT_TRUE(g.findKey({"DFSUHL", 1}));
    EXPECT_DOUBLE_EQ(g.asFloat("vmax"), -999);
    ASSERT_TRUE(n.findKey({"DFSUHL", 1, 1}));
    EXPECT_EQ(n.asString("text"), "Third");

    // A read-only plot: No leaves it alone, Yes rebuilds it without the flag.
    data::Dataset& h = rows("dplhdr");
    ASSERT_TRUE(h.findKey({"DFSUHL"}));
    h.edit();
    h.setValue("user", true);
    h.setValue("title", "Mine");
    h.post();
    int asked = 0;
    data::uiSink().question = [&](const QString&) { return ++asked, false; };
    o.create = PlotCreate::New;
    EXPECT_FALSE(add_tadplot("DFSUHL", "Fifth", "TR", o, false, false, false));
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(h.findKey({"DFSUHL"}));
    EXPECT_EQ(h.asString("title"), "Mine");
    ASSERT_TRUE(n.findKey({"DFSUHL", 1, 1}));
    EXPECT_EQ(n.asString("text"), "Third");
    EXPECT_EQ(rows("dplcrv").recordCount(), curvesBefore + int(curves("DFSUTN").size()));

    data::uiSink().question = [&](const QString&) { return ++asked, true; };
    EXPECT_TRUE(add_tadplot("DFSUHL", "Fifth", "TR", o, false, false, false));
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(h.findKey({"DFSUHL"}));
    EXPECT_FALSE(h.asBoolean("user"));
    EXPECT_EQ(h.asString("title"), "Drag Risk on FF - Hook Load at Surface");
}

} // namespace
