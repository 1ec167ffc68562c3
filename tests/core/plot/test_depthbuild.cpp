#include "data/units.h"
#include "depthfixture.h"

#include "data/logpool.h"
#include "scenario/tadplots.h"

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

// A fixed scale is the same stretch of hole and the same range of values in
// either unit system: converted by the true factors (0.3048 m/ft, 0.45359237
// kg/lb, 6.894757 kPa/psi, (F - 32) x 5/9) and rounded out to a tidy
// increment at most. The expected numbers are worked out by hand below.
TEST_F(DepthBuild, FixedScalesShowTheSameStretchInEitherUnitSystem) {
    const double m = 0.3048, t = 0.00045359237;
    struct Case {
        const char* what;
        QString units;
        double dmin, dmax, dinc; // stored, ft
        int unittype;
        double vmin, vmax, vinc; // stored
        double wantdmin, wantdmax, wantdinc, wantvmin, wantvmax, wantvinc;
    };
    const QString metric = "25" + QString(28, u'1'); // m, tonnes
    const QString kpa = "2" + QString(10, u'1') + "2" + QString(18, u'1');
    const QString degc = "2" + QString(21, u'1') + "2" + QString(7, u'1');
    const QString klbs = "14" + QString(28, u'1');
    const Case cases[] = {
        // 0-6000 ft by 500 is 0-1828.8 m by 152.4: increment 200, bottom 2000.
        // -40..240 klbs by 20 is -18.14..108.86 t by 9.07: increment 10, -20..110.
        {"ft to m", metric, 0, 6000, 500, 2, -40000, 240000, 20000, 0, 2000, 200, -20, 110, 10},
        // Settled on a metric page at 0-3000 m by 250, -20..120 t by 20, and
        // shown in oilfield: 0-9842.52 ft by 820.21 gives 1000 ft steps to
        // 10000; -44.09..264.55 klbs by 44.09 gives 50 klbs steps, -50..300.
        {"m to ft", klbs, 0, 3000 / m, 250 / m, 2, -20 / t, 120 / t, 20 / t, 0, 10000, 1000, -50, 300, 50},
        // The same stored numbers on the metric page: exactly as settled.
        {"m round trip", metric, 0, 3000 / m, 250 / m, 2, -20 / t, 120 / t, 20 / t, 0, 3000, 250, -20, 120, 20},
        // 1000-12000 ft by 1000 is 304.8-3657.6 m by 304.8: 250 m steps, 250-3750.
        // 0-4000 psi by 500 is 0-27579 kPa by 3447.4: 2500 kPa steps to 30000.
        {"psi to kPa", kpa, 1000, 12000, 1000, 12, 0, 4000, 500, 250, 3750, 250, 0, 30000, 2500},
        // Absolute temperature keeps its offset: 32-212 deg F by 20 is 0-100 deg C by 11.1.
        {"deg F to deg C", degc, 0, 6000, 1000, 23, 32, 212, 20, 0, 2000, 250, 0, 100, 10},
    };
    results("dfsurf", "puw1", {{0, 1000}, {1000, 2000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data::table("dplhdr").emptyDataSet();
        data::table("dplgph").emptyDataSet();
        data::setunits(c.units);
        header("P1", {{"dmin", c.dmin}, {"dmax", c.dmax}, {"dinc", c.dinc}});
        graph("P1", 1, "dfsurf", {{"vmin", c.vmin}, {"vmax", c.vmax}, {"vinc", c.vinc}, {"unittype", c.unittype}});
        ASSERT_TRUE(build_depthplot("P1")) << messages.join("\n").toStdString();
        const PlotEngine& e = plotengine();
        EXPECT_NEAR(e.dmin, c.wantdmin, 1e-6);
        EXPECT_NEAR(e.dmax, c.wantdmax, 1e-6);
        EXPECT_NEAR(e.dinc, c.wantdinc, 1e-6);
        EXPECT_NEAR(e.graphs[1].vmin, c.wantvmin, 1e-6);
        EXPECT_NEAR(e.graphs[1].vmax, c.wantvmax, 1e-6);
        EXPECT_NEAR(e.graphs[1].vinc, c.wantvinc, 1e-6);
        // Fixed scales stay as they are stored: no drift from one unit system to the other.
        data::Dataset& hdr = data::table("dplhdr");
        ASSERT_TRUE(hdr.findKey({"P1"}));
        EXPECT_EQ(hdr.asFloat("dmax"), c.dmax);
        EXPECT_EQ(hdr.asFloat("dinc"), c.dinc);
    }
    data::initunits();
}

// The standard hook-load plot of a 3000 m well with a pick-up of 114.268 t,
// settled on a metric page and then shown in oilfield units: the page holds
// the metric page's stretch of hole and range of loads (so the whole well,
// 9842.52 ft, and the whole pick-up, 251.92 klbs), rounded out by less than
// one increment, and nothing is cut off.
TEST_F(DepthBuild, HookLoadPlotSettledInMetricHoldsTheWellInOilfield) {
    const double m = 0.3048, t = 0.00045359237, td = 3000 / m, pickup = 114.268 / t;
    scenario::TadPlotOptions o;
    o.kinds.fill(true);
    o.ffmin = 0.25;
    o.ffinc = 0.05;
    o.desc = "Metric well";
    ASSERT_TRUE(scenario::add_tadplot("DFSUHL", "n", "TR", o, false, false, false));
    // Every field the plot draws rises with depth to the pick-up at total depth.
    data::Dataset& crv = data::table("dplcrv");
    QStringList fields;
    for (int r = 0; r < crv.physicalCount(); ++r)
        if (crv.cell(r, crv.fieldIndex("plot")).toString().trimmed() == "DFSUHL")
            fields << crv.cell(r, crv.fieldIndex("field")).toString().trimmed();
    data::Dataset& surf = data::table("dfsurf");
    for (int k = 0; k <= 30; ++k) {
        surf.append();
        surf.setValue("depth", td * k / 30);
        for (const QString& f : fields)
            if (surf.findField(f))
                surf.setValue(f, pickup * k / 30);
        surf.post();
    }
    ASSERT_TRUE(data::savescen(surf, "dfsurf"));

    data::setunits("25" + QString(28, u'1')); // m, tonnes
    ASSERT_TRUE(build_depthplot("DFSUHL")) << messages.join("\n").toStdString();
    // The metric page as settled (now the definition's fixed scale), in feet and klbs.
    const double dmax = plotengine().dmax / m, vmax = plotengine().graphs[1].vmax / t * 0.001;
    EXPECT_GE(dmax, td - 1e-6);
    EXPECT_GE(vmax, pickup * 0.001 - 1e-6);
    data::setunits("14" + QString(28, u'1')); // ft, k lbs
    ASSERT_TRUE(build_depthplot("DFSUHL")) << messages.join("\n").toStdString();
    const PlotEngine& e = plotengine();
    EXPECT_GE(e.dmax, dmax - 1e-6);
    EXPECT_LT(e.dmax, dmax + e.dinc);
    EXPECT_GE(e.graphs[1].vmax, vmax - 1e-6);
    EXPECT_LT(e.graphs[1].vmax, vmax + e.graphs[1].vinc);
    drawpage("DFSUHL");
    draw_depthplot("DFSUHL");
    EXPECT_TRUE(calls("plotedgemark").empty());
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
