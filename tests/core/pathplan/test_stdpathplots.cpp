#include "../plot/pathfixture.h"
#include "data/tablesets.h"
#include "pathplan/stdpathplots.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zelkor;
using pathplan::StdPathPlotOptions;

namespace {

class StdPathPlots : public test::PathPlotFixture {
protected:
    static StdPathPlotOptions options(const QString& l1, const QString& l2, const QString& l3) {
        StdPathPlotOptions o;
        const QString letters[] = {l1, l2, l3};
        for (size_t i = 0; i < 3; ++i) {
            o.rows[i].letter = letters[i];
            o.rows[i].name = pathplan::pathrowname(letters[i]);
        }
        o.plandir = 45;
        return o;
    }
    struct Curve {
        QString path, legend, xfield;
        int colour;
        bool ahlab, stepped;
    };
    // The curves of one graph, by number.
    static std::map<int, Curve> curves(const QString& code, int graph) {
        data::Dataset& c = data::table("pplcrv");
        std::map<int, Curve> out;
        for (c.first(); !c.eof(); c.next())
            if (c.asString("plot") == code && c.asInteger("graph") == graph)
                out[c.asInteger("no")] = {c.asString("path"),    c.asString("legend"), c.asString("xfield"),
                                          c.asInteger("colour"), c.asBoolean("ahlab"), c.asBoolean("stepped")};
        return out;
    }
    static QVariant hvalue(const QString& code, const char* field) {
        data::Dataset& h = data::table("pplhdr");
        for (h.first(); !h.eof(); h.next())
            if (h.asString("plot") == code)
                return h.value(QString::fromLatin1(field));
        return {};
    }
    static QString gtext(const QString& code, int g, const char* field) {
        data::Dataset& d = gph();
        d.setIndexFieldNames(QStringLiteral("plot;graph"));
        return d.findKey({code, g}) ? d.asString(QString::fromLatin1(field)) : QStringLiteral("<none>");
    }
};

TEST_F(StdPathPlots, WritesEveryPlotForTheChosenPathsAndSavesTheDefinitions) {
    StdPathPlotOptions o = options("P", "C", "N");
    o.rows[1].labels = false;
    o.orient = "P";
    ASSERT_TRUE(pathplan::write_stdpathplots(o));
    for (const char* code : pathplan::kStdPathPlots)
        EXPECT_TRUE(hvalue(code, "plot").isValid()) << code;
    EXPECT_TRUE(QFileInfo::exists(scen + "pplcrv.zkv"));

    // Rows 1 and 2 take part; the third ("None") does not.
    auto plan = curves("PLAN", 1);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[1].path, "P");
    EXPECT_EQ(plan[1].legend, "Planned Path");
    EXPECT_TRUE(plan[1].ahlab);
    EXPECT_EQ(plan[2].path, "C");
    EXPECT_EQ(plan[2].legend, "Calculation Path");
    EXPECT_EQ(plan[2].colour, 10);
    EXPECT_FALSE(plan[2].ahlab);

    // The combined reach shows the first path three ways.
    auto all = curves("ALLREACH", 1);
    ASSERT_EQ(all.size(), 3u);
    for (auto& [no, c] : all)
        EXPECT_EQ(c.path, "P") << no;
    EXPECT_EQ(all[1].legend, "Vertical Section (45)");
    EXPECT_EQ(all[2].xfield, "REACH");
    EXPECT_EQ(all[3].colour, 10);
    EXPECT_EQ(hvalue("ALLREACH", "title").toString(), "Combined Reach for Planned Path");

    // Titles with the scenario's direction; orientation everywhere but the composite.
    EXPECT_EQ(hvalue("VERTSECT", "title").toString(), "Vertical Section at 45 degrees");
    EXPECT_EQ(gtext("COMPOSITE", 3, "xtitle"), "Vertical Section (45degrees)");
    EXPECT_EQ(hvalue("PLAN", "orient").toString(), "P");
    EXPECT_EQ(hvalue("COMPOSITE", "orient").toString(), "L");

    // Dogleg plot without depth axes on every graph: graphs moved right by 2, graph 1 wider.
    EXPECT_DOUBLE_EQ(gvalue("DOGLEG", 1, "leftpc"), -0.5);
    EXPECT_DOUBLE_EQ(gvalue("DOGLEG", 1, "rightpc"), 27.5);
    EXPECT_DOUBLE_EQ(gvalue("DOGLEG", 2, "leftpc"), 27);
    EXPECT_DOUBLE_EQ(gvalue("DOGLEG", 4, "rightpc"), 100);
    EXPECT_DOUBLE_EQ(gvalue("DOGLEG", 2, "xmax"), 360);
    EXPECT_EQ(gtext("DOGLEG", 2, "ytitle"), "");
    auto dl = curves("DOGLEG", 3);
    ASSERT_EQ(dl.size(), 2u);
    EXPECT_TRUE(dl[1].stepped && dl[2].stepped);
    EXPECT_EQ(dl[1].legend, "");
    EXPECT_EQ(gtext("COMPOSITE", 5, "ytitle"), "");
    EXPECT_EQ(curves("COMPOSITE", 7).size(), 2u);
}

TEST_F(StdPathPlots, DepthAxesOnEveryGraphTitleTheCompositeToo) {
    StdPathPlotOptions o = options("C", "N", "N");
    o.depthAxes = true;
    ASSERT_TRUE(pathplan::write_stdpathplots(o));
    EXPECT_DOUBLE_EQ(gvalue("DOGLEG", 1, "rightpc"), 23);
    EXPECT_DOUBLE_EQ(gvalue("DOGLEG", 2, "leftpc"), 25);
    EXPECT_EQ(gtext("DOGLEG", 3, "ytitle"), "MD");
    EXPECT_EQ(gtext("COMPOSITE", 6, "ytitle"), "MD");
    EXPECT_EQ(curves("PLAN", 1).size(), 1u);

    // Without the dogleg plot in the same run the composite's depth graphs have no title.
    o.selected.fill(false);
    o.selected[7] = true;
    ASSERT_TRUE(pathplan::write_stdpathplots(o));
    EXPECT_EQ(gtext("COMPOSITE", 6, "ytitle"), "");
    EXPECT_EQ(gtext("DOGLEG", 3, "ytitle"), "MD");
}

TEST_F(StdPathPlots, OnlySelectedPlotsAreRewrittenAndUserRowsStay) {
    ASSERT_TRUE(pathplan::write_stdpathplots(options("P", "N", "N")));
    plot::add_pathcurve("3D", 1, 5, "reach", "tvd", "Mine", false, "A", 3, 0, 1);
    data::Dataset& c = data::table("pplcrv");
    ASSERT_TRUE(c.findKey({"3D", 1, 5}));
    c.edit();
    c.setValue("user", true);
    c.post();

    StdPathPlotOptions o = options("A", "N", "N");
    o.selected.fill(false);
    o.selected[0] = true; // PLAN only
    ASSERT_TRUE(pathplan::write_stdpathplots(o));
    EXPECT_EQ(curves("PLAN", 1)[1].path, "A");
    EXPECT_EQ(curves("3D", 1)[1].path, "P");
    EXPECT_EQ(curves("3D", 1)[5].legend, "Mine");

    // Regenerating 3D keeps the user's curve.
    o.selected.fill(true);
    ASSERT_TRUE(pathplan::write_stdpathplots(o));
    EXPECT_EQ(curves("3D", 1)[1].path, "A");
    EXPECT_EQ(curves("3D", 1)[5].legend, "Mine");
}

TEST_F(StdPathPlots, MissingWhenAHeaderOrACurveOnAPathIsGone) {
    const QStringList all{"3D", "PLAN", "COMPOSITE", "DOGLEG", "REACH", "UNWRAPPED", "VERTSECT"};
    EXPECT_TRUE(pathplan::stdpathplots_missing(all, "P"));
    ASSERT_TRUE(pathplan::write_stdpathplots(options("P", "N", "N")));
    EXPECT_FALSE(pathplan::stdpathplots_missing(all + QStringList{"ALLREACH"}, "P"));
    EXPECT_TRUE(pathplan::stdpathplots_missing(all, "PC"));
    ASSERT_TRUE(pathplan::write_stdpathplots(options("P", "C", "N")));
    EXPECT_FALSE(pathplan::stdpathplots_missing(all, "PC"));

    data::Dataset& h = data::table("pplhdr");
    for (h.first(); !h.eof(); h.next())
        if (h.asString("plot") == "REACH") {
            h.deleteRecord();
            break;
        }
    EXPECT_TRUE(pathplan::stdpathplots_missing({}, ""));
}

} // namespace

// Once a run has computed the sections along another plane, the texts that
// name the plane follow it; a title the user wrote stays as it is.
TEST_F(StdPathPlots, PlaneTitlesFollowThePlaneUserTitlesStay) {
    ASSERT_TRUE(pathplan::write_stdpathplots(options("P", "C", "N")));
    ASSERT_EQ(hvalue("VERTSECT", "title").toString(), "Vertical Section at 45 degrees");
    ASSERT_TRUE(pathplan::retitle_stdpathplots(90));
    EXPECT_EQ(hvalue("VERTSECT", "title").toString(), "Vertical Section at 90 degrees");
    EXPECT_EQ(gtext("COMPOSITE", 3, "xtitle"), "Vertical Section (90degrees)");
    EXPECT_EQ(curves("ALLREACH", 1)[1].legend, "Vertical Section (90)");
    EXPECT_EQ(gtext("COMPOSITE", 2, "xtitle"), "East");

    data::Dataset& h = data::table("pplhdr");
    for (h.first(); !h.eof(); h.next())
        if (h.asString("plot") == "VERTSECT") {
            h.edit();
            h.setValue("title", "Vertical Section at the lease line");
            h.post();
        }
    ASSERT_TRUE(pathplan::retitle_stdpathplots(12.5));
    EXPECT_EQ(hvalue("VERTSECT", "title").toString(), "Vertical Section at the lease line");
    EXPECT_EQ(gtext("COMPOSITE", 3, "xtitle"), "Vertical Section (12.5degrees)");
}
