#include "data/units.h"
#include "depthfixture.h"

#include "data/logpool.h"

#include <QDir>
#include <QFile>

using namespace zelkor;
using namespace zelkor::plot;

namespace {

class DepthBuild : public test::DepthPlotFixture {};

TEST_F(DepthBuild, EmptyAutomaticPlotIsZeroToHundredAndWrittenBack) {
    header("P1");
    graph("P1", 1, "dfsurf");
    emptyfile("dfsurf");
    ASSERT_TRUE(build_depthplot("P1")) << messages.join("\n").toStdString();
    const PlotEngine& e = plotengine();
    EXPECT_EQ(plotstate(), 1);
    EXPECT_EQ(current_plotcode(), "P1");
    EXPECT_EQ(shell::context().plot, "P1");
    EXPECT_EQ(e.graphcount, 1);
    EXPECT_DOUBLE_EQ(e.dmin, 0);
    EXPECT_DOUBLE_EQ(e.dmax, 100);
    EXPECT_DOUBLE_EQ(e.dinc, nice_increment(20, 0, 100));
    EXPECT_DOUBLE_EQ(e.graphs[1].vmin, 0);
    EXPECT_DOUBLE_EQ(e.graphs[1].vmax, 100);
    EXPECT_DOUBLE_EQ(e.graphs[1].vinc, nice_increment(20, 0, 100));
    // The settled scales are now the definition's, in the files too.
    data::Dataset& hdr = data::table("dplhdr");
    ASSERT_TRUE(hdr.findKey({"P1"}));
    EXPECT_EQ(hdr.asFloat("dmax"), 100);
    EXPECT_EQ(hdr.asFloat("dinc"), e.dinc);
    data::Dataset fromfile;
    ASSERT_TRUE(fromfile.loadFromFile(scen + "dplgph.zkv"));
    fromfile.first();
    EXPECT_EQ(fromfile.asFloat("vmax"), 100);
    EXPECT_EQ(fromfile.asFloat("vinc"), e.graphs[1].vinc);
}

TEST_F(DepthBuild, FixedScalesSnapToIncrements) {
    struct Case {
        double vmin, vmax, vinc, wantmin, wantmax;
    } cases[] = {
        {105, 195, 10, 100, 200},
        {105, 190.05, 10, 100, 190},
        {-50, 150, 50, -50, 150},
        {-47, 0, 10, -50, 0},
    };
    emptyfile("dfsurf");
    int g = 1;
    header("P1", {{"dmin", 1000.0}, {"dmax", 5000.0}, {"dinc", 1000.0}});
    for (const Case& c : cases)
        graph("P1", g++, "dfsurf", {{"vmin", c.vmin}, {"vmax", c.vmax}, {"vinc", c.vinc}});
    ASSERT_TRUE(build_depthplot("P1"));
    g = 1;
    for (const Case& c : cases) {
        const GraphSlot& s = plotengine().graphs[g++];
        EXPECT_DOUBLE_EQ(s.vmin, c.wantmin) << c.vmin;
        EXPECT_DOUBLE_EQ(s.vmax, c.wantmax) << c.vmax;
    }
    EXPECT_EQ(plotengine().dmin, 1000);
    EXPECT_EQ(plotengine().dmax, 5000);
    // Fixed scales are not written back.
    data::Dataset& gph = data::table("dplgph");
    ASSERT_TRUE(gph.findKey({"P1", 1}));
    EXPECT_EQ(gph.asFloat("vmin"), 105);
}

// A scale settled in feet and psi is read through the round plot-scale
// factors on a metric page (4000 psi as 20000 kPa, 1000 ft as 500 m); data
// that the stored scale holds must stay on the graph.
TEST_F(DepthBuild, ConvertedScalesStillHoldWhatTheStoredScaleHolds) {
    results("hfsurf", "spp1", {{0, 1000}, {1000, 2000}, {12000, 3900}});
    header("P1", {{"dmin", 1000.0}, {"dmax", 12000.0}, {"dinc", 1000.0}});
    graph("P1", 1, "hfsurf", {{"vmin", 0.0}, {"vmax", 4000.0}, {"vinc", 500.0}, {"unittype", 12}});
    curve("P1", 1, 1, "SPP1");
    const double kPa = 6.894757293168, m = 0.3048;

    ASSERT_TRUE(build_depthplot("P1")) << messages.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(plotengine().graphs[1].vmax, 4000); // the user's scale, as set
    EXPECT_DOUBLE_EQ(plotengine().dmin, 1000);

    data::setunits("2" + QString(10, u'1') + "2" + QString(18, u'1')); // m, kPa
    ASSERT_TRUE(build_depthplot("P1")) << messages.join("\n").toStdString();
    const GraphSlot& g = plotengine().graphs[1];
    EXPECT_GE(g.vmax, 3900 * kPa);
    EXPECT_LE(g.vmax, 4000 * kPa);
    EXPECT_LE(plotengine().dmin, 1000 * m);
    EXPECT_DOUBLE_EQ(plotengine().dmax, 6000); // round metric numbers where nothing is cut
    // The definition keeps its stored scale.
    data::Dataset& gph = data::table("dplgph");
    ASSERT_TRUE(gph.findKey({"P1", 1}));
    EXPECT_EQ(gph.asFloat("vmax"), 4000);
    data::initunits();
}

TEST_F(DepthBuild, AutomaticScalesFromCurvesOffsetsLinesAndOverlays) {
    results("dfsurf", "puw1", {{1000, 20000}, {2000, 30000}, {3000, 45000}});
    data::table("dfsurf").first();
    addrow("scenario", {{"pubw", 5000.0}});
    header("P1");
    graph("P1", 1, "dfsurf", {{"unittype", 2}, {"leftpc", 0.0}, {"rightpc", 50.0}});
    graph("P1", 2, "dfsurf", {{"overlay", 1}});
    graph("P1", 3, "dfsurf", {{"overlay", 3}, {"leftpc", 50.0}}); // its own number: no overlay
    curve("P1", 1, 1, "PUW1", {{"conv", true}});                  // 25000 .. 50000
    curve("P1", 2, 1, "PUW1");                                    // 20000 .. 45000
    addrow("dpllin", {{"plot", "P1"},
                      {"graph", 1},
                      {"no", 1},
                      {"svalue", 60000.0},
                      {"evalue", 60000.0},
                      {"sdepth", 0.0},
                      {"edepth", 1.0},
                      {"edrel", true},
                      {"visible", true}});
    ASSERT_TRUE(build_depthplot("P1"));
    const PlotEngine& e = plotengine();
    ASSERT_EQ(e.graphcount, 3);
    EXPECT_EQ(e.graphs[2].parent, 1);
    EXPECT_EQ(e.graphs[3].parent, 0);
    const GraphSlot& s = e.graphs[1];
    EXPECT_LE(s.vmin, 20000);
    EXPECT_GE(s.vmin, 20000 - s.vinc);
    EXPECT_GE(s.vmax, 60000);
    EXPECT_EQ(e.graphs[2].vmin, s.vmin);
    EXPECT_EQ(e.graphs[2].vmax, s.vmax);
    EXPECT_EQ(e.graphs[2].left, 0);
    EXPECT_EQ(e.graphs[2].right, 0.5);
    EXPECT_EQ(e.dmin, 1000);
    EXPECT_EQ(e.dmax, 3000);
}

TEST_F(DepthBuild, ForceFloorTripSpeedAndSkippedRows) {
    emptyfile("dfsurf");
    results("dwsurf", "puw1", {{100, -900000}, {200, 10}});
    header("P1");
    graph("P1", 0, "dfsurf");                    // ignored
    graph("P1", 1, "");                          // ignored
    graph("P1", 2, "dwsurf", {{"unittype", 2}}); // force
    graph("P1", 3, "dfsurf", {{"unittype", 20}, {"vinc", -10.0}, {"vmin", 0.0}, {"vmax", 200.0}});
    curve("P1", 2, 1, "PUW1");
    ASSERT_TRUE(build_depthplot("P1"));
    const PlotEngine& e = plotengine();
    ASSERT_EQ(e.graphcount, 2);
    EXPECT_EQ(e.graphs[1].graph, 2);
    EXPECT_GE(e.graphs[1].vmin, -199999 * data::units().wtfac() - e.graphs[1].vinc);
    EXPECT_EQ(e.graphs[2].vinc, 10);
}

TEST_F(DepthBuild, WobIntervalDefaultRow) {
    addrow("scenario", {{"wobint", false}, {"wob", 10.0}, {"wob1", 11.0}, {"wob5", 15.0}});
    data::units().unitfacs[2] = 0.5;
    data::savescen(data::table("wobint"), "wobint");
    header("P1");
    graph("P1", 1, "wobint");
    ASSERT_TRUE(build_depthplot("P1"));
    data::Dataset& ds = plotengine().data(1);
    ASSERT_EQ(ds.recordCount(), 1);
    ds.first();
    EXPECT_EQ(ds.asFloat("depth"), 0);
    EXPECT_EQ(ds.asFloat("wob"), 5);
    EXPECT_EQ(ds.asFloat("wob1"), 5.5);
    EXPECT_EQ(ds.asFloat("wob5"), 7.5);
    data::initunits();
}

TEST_F(DepthBuild, FailuresShowTheirMessageAndChangeNothing) {
    emptyfile("dfsurf");
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"NONE", "Depth Plot definition not found for NONE"},
        {"MANY", "Maximum of 20 graphs are allowed per plot"},
        {"NOFILE", "Data source file not found : "},
        {"ODD", "Unable to load data for Graph 1 Source type oddtab"},
        // A profile that cannot be recalculated at the bit depth stops the build: the
        // stored rows are another bit depth's profile.
        {"NOPROF", "No hole data defined"},
    };
    results("dfprof", "puw1", {{0, 1.0}, {5000, 2.0}});
    header("NOPROF");
    graph("NOPROF", 1, "dfprof");
    curve("NOPROF", 1, 1, "puw1");
    header("MANY");
    for (int g = 1; g <= 21; ++g)
        graph("MANY", g, "dfsurf");
    header("NOFILE");
    graph("NOFILE", 1, "hfsurf");
    header("ODD");
    graph("ODD", 1, "oddtab");
    QFile odd(scen + "oddtab.zkv");
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.close();
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_FALSE(build_depthplot(c.code)) << c.code;
        ASSERT_EQ(messages.size(), 1) << c.code;
        EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
    }
    EXPECT_EQ(data::table("dfprof").recordCount(), 2);
    data::Dataset& hdr = data::table("dplhdr");
    ASSERT_TRUE(hdr.findKey({"MANY"}));
    EXPECT_EQ(hdr.asFloat("dmin"), -999);
    EXPECT_FALSE(QFile::exists(scen + "dplhdr.zkv"));
}

TEST_F(DepthBuild, QuoteInCodeSelectsNothingElse) {
    emptyfile("dfsurf");
    header("A");
    graph("A", 1, "dfsurf");
    EXPECT_FALSE(build_depthplot("A' or plot='A"));
    EXPECT_TRUE(messages.last().startsWith("Depth Plot definition not found"));
}

TEST_F(DepthBuild, LogTablesComeThroughThePool) {
    for (const auto& [no, f] : {std::pair{1, "DEPTH"}, std::pair{2, "GR"}}) {
        addrow(
            "logfld",
            {{"TABLE", "GRLOG"}, {"NO", no}, {"FIELD", f}, {"TYPE", "F"}, {"SIZE", 0}, {"UNITTYPE", no == 1 ? 1 : 0}});
    }
    data::Dataset log;
    ASSERT_TRUE(data::definelogtable(log, "GRLOG"));
    for (int r = 0; r < 50; ++r) {
        log.append();
        log.setValue("DEPTH", 1000.0 + r * 10);
        log.setValue("GR", 20.0 + r);
        log.post();
    }
    ASSERT_TRUE(data::savelogtable(log, "GRLOG"));
    header("P1");
    graph("P1", 1, "grlog", {{"log", true}});
    curve("P1", 1, 1, "GR");
    ASSERT_TRUE(build_depthplot("P1")) << messages.join("\n").toStdString();
    const GraphSlot& s = plotengine().graphs[1];
    EXPECT_GT(s.loghandle, 0);
    EXPECT_EQ(plotengine().data(1).recordCount(), 50);
    EXPECT_EQ(plotengine().dmin, 1000);
    EXPECT_EQ(plotengine().dmax, 1500);
    EXPECT_LE(s.vmin, 20);
    EXPECT_GE(s.vmax, 69);
    const int handle = s.loghandle;
    ASSERT_TRUE(build_depthplot("P1"));
    EXPECT_EQ(data::logpoolcount(handle), 1); // the first build's use was given back
}

TEST_F(DepthBuild, AnotherScenariosDataStaysOutOfTheGlobalTables) {
    const QString other = well + "SC2/";
    ASSERT_TRUE(QDir().mkpath(other));
    data::Dataset md;
    ASSERT_TRUE(data::definetable(md, "mdhyd"));
    for (double d : {3000.0, 1000.0, 2000.0}) {
        md.append();
        md.setValue("depth", d);
        md.post();
    }
    ASSERT_TRUE(data::saveto(md, "mdhyd", other));
    header("P1");
    graph("P1", 1, "mdhyd", {{"scen", "SC2"}});
    ASSERT_TRUE(build_depthplot("P1")) << messages.join("\n").toStdString();
    data::Dataset& ds = plotengine().data(1);
    ASSERT_EQ(ds.recordCount(), 3);
    ds.first();
    EXPECT_EQ(ds.asFloat("depth"), 1000); // ordered by depth
    EXPECT_EQ(data::table("mdhyd").recordCount(), 0);
    EXPECT_EQ(plotengine().graphs[1].scenario, "SC2");
}

} // namespace
