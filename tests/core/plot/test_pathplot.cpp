#include "data/units.h"
#include "pathfixture.h"
#include "plot/plotoutput.h"
#include "plot/textcheck.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <set>

using namespace zelkor;
using namespace zelkor::plot;
using test::Station;

namespace {

class PathBuild : public test::PathPlotFixture {};

// ---- The builder's ranges ---------------------------------------------------------------

TEST_F(PathBuild, PlanGraphGetsEqualRangesAroundThePathAndWritesThemBack) {
    setpath(slanted());
    standard("PLAN", "P");
    set_pgraph_scale("PLAN", 1, -999, -999, 500, -999, -999, 500);
    ASSERT_TRUE(build_pathplot("PLAN"));
    EXPECT_EQ(plotengine().state, 2);
    EXPECT_EQ(current_plotcode(), "PLAN");
    EXPECT_EQ(shell::context().pplot, "PLAN");
    const PathGraph& g = slot(1);
    EXPECT_DOUBLE_EQ(g.xmin, 0);
    EXPECT_DOUBLE_EQ(g.xmax, 3000);
    EXPECT_DOUBLE_EQ(g.ymin, -1500);
    EXPECT_DOUBLE_EQ(g.ymax, 2000);
    // The settled scales are the definition's numbers now, on disk too.
    EXPECT_DOUBLE_EQ(gvalue("PLAN", 1, "ymin"), -1500);
    EXPECT_DOUBLE_EQ(gvalue("PLAN", 1, "xinc"), 500);
    EXPECT_TRUE(QFileInfo::exists(scen + "pplgph.zkv"));
}

TEST_F(PathBuild, GivenBoundsRoundOutwardToTheirIncrementUnlessOnTheGrid) {
    setpath(slanted());
    const struct {
        double lo, hi, wantlo, wanthi;
    } cases[] = {{1234, 4321, 1000, 4500}, {1000, 4500, 1000, 4500}, {-1000, 2000, -1000, 2000}};
    for (const auto& c : cases) {
        standard("REACH", "T", "reach");
        set_pgraph_scale("REACH", 1, c.lo, c.hi, 500, 0, 8000, 1000);
        ASSERT_TRUE(build_pathplot("REACH"));
        EXPECT_DOUBLE_EQ(slot(1).xmin, c.wantlo) << c.lo;
        EXPECT_DOUBLE_EQ(slot(1).xmax, c.wanthi) << c.hi;
        EXPECT_DOUBLE_EQ(slot(1).ymax, 8000);
        // The definition keeps the given numbers (the page rounds them each time).
        EXPECT_DOUBLE_EQ(gvalue("REACH", 1, "xmin"), c.lo);
    }
}

// A fixed scale in feet on a metric page: the true factor, rounded out to a
// tidy increment (0-6000 ft by 1000 is 0-1828.8 m by 304.8: 0-2000 by 250;
// 0-8000 ft is 0-2438.4 m: 0-2500), and the definition keeps its numbers, so
// back in feet the page is as before: no drift between the unit systems.
TEST_F(PathBuild, FixedScalesConvertByTheTrueFactorAndDoNotDrift) {
    setpath(slanted());
    standard("REACH", "T", "reach");
    set_pgraph_scale("REACH", 1, 0, 6000, 1000, 0, 8000, 1000);
    data::setunits("2" + QString(29, u'1'));
    ASSERT_TRUE(build_pathplot("REACH"));
    EXPECT_NEAR(slot(1).xmax, 2000, 1e-6);
    EXPECT_NEAR(slot(1).xinc, 250, 1e-6);
    EXPECT_NEAR(slot(1).ymax, 2500, 1e-6);
    EXPECT_NEAR(slot(1).yinc, 250, 1e-6);
    EXPECT_DOUBLE_EQ(gvalue("REACH", 1, "xmax"), 6000);
    EXPECT_DOUBLE_EQ(gvalue("REACH", 1, "yinc"), 1000);
    data::initunits();
    ASSERT_TRUE(build_pathplot("REACH"));
    EXPECT_DOUBLE_EQ(slot(1).xmax, 6000);
    EXPECT_DOUBLE_EQ(slot(1).ymax, 8000);
    EXPECT_DOUBLE_EQ(slot(1).yinc, 1000);
}

TEST_F(PathBuild, AutomaticIncrementsFollowTheirCode) {
    setpath(slanted());
    // Nothing but zero on x: the range opens to 0..100.
    standard("DOGLEG", "D", "dogleg");
    data::Dataset& p = data::table("path");
    for (p.first(); !p.eof(); p.next()) {
        p.edit();
        p.setValue("dogleg", p.recNo() % 2 ? 0.0 : -999.0);
        p.post();
    }
    ASSERT_TRUE(build_pathplot("DOGLEG"));
    EXPECT_DOUBLE_EQ(slot(1).xmin, 0);
    EXPECT_DOUBLE_EQ(slot(1).xmax, 100);
    // -10 asks for about ten divisions; -999 for up to 20 across the page;
    // -0.2 (no whole division) counts as automatic.
    setpath(slanted());
    standard("REACH", "T", "reach");
    for (double inc : {-10.0, -999.0, -0.2}) {
        set_pgraph_scale("REACH", 1, 0, 3162, inc, 0, 4000, 1000);
        ASSERT_TRUE(build_pathplot("REACH"));
        const double divs = (slot(1).xmax - slot(1).xmin) / slot(1).xinc;
        if (inc == -10) {
            EXPECT_DOUBLE_EQ(slot(1).xinc, 500);
        }
        EXPECT_GE(divs, 4) << inc;
        EXPECT_LE(divs, 20) << inc;
    }
}

TEST_F(PathBuild, OverlaysShareTheScaleOfTheLastOverlay) {
    setpath(slanted());
    setpath({{0, 0, 0, 0}, {9000, 9000, 0, 8000}}, "planpath");
    standard("ALL", "T", "vsect");
    add_pathgraph("ALL", 2, "T", "", "");
    add_pathgraph("ALL", 3, "T", "", "");
    add_pathcurve("ALL", 3, 1, "reach", "tvd", "Plan", false, "P", 9, 0, 2);
    for (int g : {2, 3}) {
        data::Dataset& d = gph();
        ASSERT_TRUE(d.findKey({"ALL", g}));
        d.edit();
        d.setValue("overlay", 1);
        d.post();
    }
    ASSERT_TRUE(build_pathplot("ALL"));
    for (int n : {1, 2, 3}) {
        EXPECT_DOUBLE_EQ(slot(n).xmax, slot(3).xmax) << n;
        EXPECT_DOUBLE_EQ(slot(n).ymax, slot(3).ymax) << n;
    }
    EXPECT_GE(slot(1).xmax, 8000); // the planned path's reach decided it
}

TEST_F(PathBuild, ThreeDBoxIsCentredAndDoesNotTurnWithTheView) {
    setpath(slanted());
    standard("3D", "3");
    set_3dview(true, 0, 0.5);
    ASSERT_TRUE(build_pathplot("3D"));
    const PathGraph a = slot(1);
    EXPECT_DOUBLE_EQ(a.xmin, -a.radius);
    EXPECT_DOUBLE_EQ(a.xmax, a.radius);
    EXPECT_GT(a.radius, 3162);
    EXPECT_GT(a.floortvd, 4000);
    set_3dview(true, 135, 0.5);
    ASSERT_TRUE(build_pathplot("3D"));
    EXPECT_DOUBLE_EQ(slot(1).xmin, a.xmin);
    EXPECT_DOUBLE_EQ(slot(1).ymax, a.ymax);
    EXPECT_DOUBLE_EQ(slot(1).xinc, a.xinc);
    EXPECT_DOUBLE_EQ(slot(1).floortvd, a.floortvd);
}

TEST_F(PathBuild, ThreeDIncrementsThatAreNotPositiveAreAutomatic) {
    setpath(slanted());
    standard("3D", "3");
    set_pgraph_scale("3D", 1, -999, -999, -5, -999, -999, 0);
    ASSERT_TRUE(build_pathplot("3D"));
    EXPECT_GT(slot(1).xinc, 0);
    EXPECT_GT(slot(1).yinc, 0);
}

TEST_F(PathBuild, AnimationBuildsWithoutSaving) {
    setpath(slanted());
    standard("3D", "3");
    data::savescen(gph(), "pplgph");
    const QDateTime before = QFileInfo(scen + "pplgph.zkv").lastModified();
    ASSERT_TRUE(build_pathplot("3D", false));
    EXPECT_DOUBLE_EQ(gvalue("3D", 1, "xinc"), -999);
    EXPECT_EQ(QFileInfo(scen + "pplgph.zkv").lastModified(), before);
    ASSERT_TRUE(build_pathplot("3D"));
    EXPECT_GT(gvalue("3D", 1, "xinc"), 0);
}

TEST_F(PathBuild, RefusesAMissingPlotAndATwentyFirstGraph) {
    EXPECT_FALSE(build_pathplot("NONE"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "Path Plot definition not found for NONE");
    EXPECT_EQ(plotengine().state, -1);

    messages.clear();
    setpath(slanted());
    standard("MANY", "T", "reach");
    for (int g = 2; g <= 21; ++g)
        add_pathgraph("MANY", g, "T", "", "");
    EXPECT_FALSE(build_pathplot("MANY"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "Maximum of 20 graphs are allowed per plot");
    EXPECT_NE(plotengine().state, 2);
}

// ---- Projection and rotation ------------------------------------------------------------

TEST(PathView, ProjectionAndRotationSteps) {
    set_3dview(false, 0, 0.5);
    double x = 0, y = 0;
    project_3d(x, y, 1000, 0, 2000); // due north, rotation 0: straight up the page
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 1500, 1e-9);
    project_3d(x, y, 0, 1000, 2000); // due east: to the right, on the floor level
    EXPECT_NEAR(x, 1000, 1e-9);
    EXPECT_NEAR(y, 2000, 1e-9);
    set_3dview(false, 90, 0.5);
    project_3d(x, y, 1000, 0, 2000); // turned by 90: north points right
    EXPECT_NEAR(x, 1000, 1e-9);
    set_3dview(false, 0, 1.5);
    EXPECT_FLOAT_EQ(pathplot().view.elev3d, 1);
    set_3dview(false, 0, -1);
    EXPECT_FLOAT_EQ(pathplot().view.elev3d, 0);
    set_3dview(false, 0, 0.5);

    const struct {
        float rot, step, want;
    } steps[] = {{355, 5, 0}, {0, -5, 355}, {720, 5, 365}, {10, 5, 15}, {-400, 5, -35}};
    for (const auto& s : steps)
        EXPECT_FLOAT_EQ(pathrotation(s.rot, s.step), s.want) << s.rot << " + " << s.step;
}

// ---- The page --------------------------------------------------------------------------

class PathDraw : public test::PathPlotFixture {
protected:
    void draw(const QString& code) {
        rec.clear();
        draw_pathplot(code);
    }
    // The recorded texts equal to text.
    std::vector<RecordingCanvas::RecordedCall> texts(const QString& text) const {
        std::vector<RecordingCanvas::RecordedCall> out;
        for (const auto& c : rec.calls)
            if ((c.call.name == "plottext" || c.call.name == "plottextrot" || c.call.name == "plottextcentre" ||
                 c.call.name == "plottextright") &&
                c.call.text == text)
                out.push_back(c);
        return out;
    }
};

TEST_F(PathDraw, PlanGraphHasZeroLinesAndClipsThePathAtItsFrame) {
    setpath(slanted());
    standard("PLAN", "P");
    set_pgraph_scale("PLAN", 1, -500, 1500, 500, -1000, 2000, 500);
    draw("PLAN");
    const PlotFrame& f = plotframe();
    // North up: ymax at the frame's top edge.
    EXPECT_NEAR(ypos_depth(2000), f.framey, 1e-9);
    EXPECT_GT(ypos_depth(-1000), f.framey);
    // The two zero lines are black and 2 pixels wide.
    int zero = 0;
    for (const auto& c : calls("plotline"))
        if (c.pen.width == 2 && c.pen.colour == 0 &&
            (std::abs(c.call.args[0] - xpos_value(0)) < 1e-9 || std::abs(c.call.args[1] - ypos_depth(0)) < 1e-9))
            ++zero;
    EXPECT_EQ(zero, 2);
    // The path runs out of the frame on the right: nothing of the curve lies beyond it.
    bool reachedEdge = false;
    for (const auto& c : calls("plotthickline")) { // width, x1, y1, x2, y2
        if (c.call.args[2] > f.framey + f.frameheight)
            continue; // the legend
        EXPECT_LE(c.call.args[1], f.frameright + 1e-4);
        EXPECT_LE(c.call.args[3], f.frameright + 1e-4);
        if (std::abs(c.call.args[3] - f.frameright) < 1e-4)
            reachedEdge = true;
    }
    EXPECT_TRUE(reachedEdge);
    EXPECT_EQ(texts("X title (" + data::units().lnlab() + ")").size(), 1u);
    EXPECT_EQ(texts("Well").size(), 1u);
}

TEST_F(PathDraw, GridOffDrawsNoGridAndNoLabels) {
    setpath(slanted());
    standard("REACH", "T", "reach");
    set_pgraph_scale("REACH", 1, 0, 4000, 1000, 0, 4000, 1000);
    data::Dataset& d = gph();
    ASSERT_TRUE(d.findKey({"REACH", 1}));
    d.edit();
    d.setValue("grid", false);
    d.post();
    draw("REACH");
    for (const auto& c : calls("plottextrot"))
        EXPECT_NE(c.call.text, "1000");
    for (const auto& c : calls("plotline"))
        EXPECT_NE(c.pen.colour, 0xC0C0C0u);
}

TEST_F(PathDraw, SteppedDoglegRunsDownThenAcross) {
    setpath({{0, 0, 0, 0}, {1000, 1000, 0, 0}, {2000, 2000, 0, 0}, {3000, 3000, 0, 0}});
    standard("DOGLEG", "D", "dogleg", "");
    set_pgraph_scale("DOGLEG", 1, 0, 4, 1, 0, 4000, 1000);
    set_pcurveflag("DOGLEG", 1, 1, "stepped", true);
    // doglegs by station: 1, 2, 1, 2
    draw("DOGLEG");
    const auto lines = calls("plotthickline");
    ASSERT_GE(lines.size(), 2u);
    // First segment: station 0 takes station 1's dogleg (2): down at x(2) from 0 to 1000, then across to x(1).
    const auto& down = lines[0].call.args; // width, x1, y1, x2, y2
    EXPECT_NEAR(down[1], xpos_value(2), 1e-6);
    EXPECT_NEAR(down[3], xpos_value(2), 1e-6);
    EXPECT_NEAR(down[2], ypos_depth(0), 1e-6);
    EXPECT_NEAR(down[4], ypos_depth(1000), 1e-6);
    const auto& across = lines[1].call.args;
    EXPECT_NEAR(across[3], xpos_value(1), 1e-6);
    EXPECT_NEAR(across[4], ypos_depth(1000), 1e-6);
}

TEST_F(PathDraw, AlongHoleLabelsStandAtWholeStepsOfDepth) {
    setpath(slanted());
    standard("VS", "T", "vsect");
    set_pgraph_scale("VS", 1, 0, 4000, 1000, 0, 5000, 1000);
    set_pcurveflag("VS", 1, 1, "ahlab", true);
    draw("VS");
    // The path is 5,359 ft long: marks at 1000 .. 5000 ft measured depth.
    for (const char* label : {"1000", "2000", "3000", "4000", "5000"})
        EXPECT_EQ(std::count_if(rec.calls.begin(), rec.calls.end(),
                                [&](const auto& c) { return c.call.name == "plottextrot" && c.call.text == label; }),
                  1)
            << label;
    // Every label reads left to right, not upside down: in section, where the
    // path heads down the page and a label is set from its near end, and in
    // plan, where it heads up the page and a label, turned half round, is set
    // from its far end so that it still runs out from the path.
    const auto upright = [&](const QString& code, const QString& from) {
        int n = 0;
        for (const auto& c : calls("plottextrot")) {
            EXPECT_GE(std::cos(c.call.args[2] * M_PI / 180), -1e-9)
                << code.toStdString() << " " << c.call.text.toStdString() << " at " << c.call.args[2];
            if (std::abs(std::cos(c.call.args[2] * M_PI / 180)) > 1e-9) { // upright text: either end will do
                EXPECT_EQ(c.call.align.value(0), from) << code.toStdString() << " " << c.call.text.toStdString();
            }
            ++n;
        }
        return n;
    };
    EXPECT_EQ(upright("VS", "L"), 5);
    standard("PLAN", "P");
    set_pgraph_scale("PLAN", 1, 0, 4000, 1000, 0, 4000, 1000);
    set_pcurveflag("PLAN", 1, 1, "ahlab", true);
    ASSERT_TRUE(build_pathplot("PLAN"));
    draw("PLAN");
    // The 1000 ft mark lies on the origin in the frame's corner: its label would
    // leave the frame on either side of the path and is left off.
    EXPECT_EQ(upright("PLAN", "R"), 4);
    for (const auto& c : calls("plottextrot"))
        EXPECT_NE(c.call.text, "1000");
    // An unset step draws no marks at all.
    ASSERT_TRUE(build_pathplot("VS"));
    set_pcurveflag("VS", 1, 1, "ahlab", false);
    draw("VS");
    EXPECT_TRUE(calls("plottextrot").empty());
}

TEST_F(PathDraw, CompassTurnsWithTheRotation) {
    setpath(slanted());
    standard("3D", "3");
    set_3dview(false, 0, 0.5);
    draw("3D");
    const auto n = texts("N"), e = texts("E"), s = texts("S");
    ASSERT_EQ(n.size(), 1u);
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(s.size(), 1u);
    // args: x, y, angle
    EXPECT_LT(n[0].call.args[1], s[0].call.args[1]); // N above the floor centre
    EXPECT_GT(e[0].call.args[0], n[0].call.args[0]); // E to its right
    set_3dview(false, 90, 0.5);
    build_pathplot("3D");
    draw("3D");
    EXPECT_DOUBLE_EQ(texts("N")[0].call.args[2], -90);
}

TEST_F(PathDraw, FlatAndVerticalThreeDViewsDrawFiniteLines) {
    // A vertical well with elevation 0: everything on the vertical axis, no division by the elevation.
    setpath({{0, 0, 0, 0}, {1000, 1000, 0, 0}, {5000, 5000, 0, 0}});
    standard("3D", "3");
    set_3dview(true, 30, 0);
    draw("3D");
    ASSERT_FALSE(calls("plotline").empty());
    for (const auto& c : rec.calls)
        for (double a : c.call.args)
            EXPECT_TRUE(std::isfinite(a)) << c.call.name.toStdString();
    const PathGraph& g = slot(1);
    for (const auto& c : calls("plotthickline")) { // the path itself lies on the axis (the legend's line excepted)
        if (std::abs(c.call.args[3] - c.call.args[1] - 0.3) > 1e-9) {
            EXPECT_NEAR(c.call.args[1], g.ox, 1e-9);
        }
    }
}

TEST_F(PathDraw, LongAxisTitlesShrinkTogetherButNotBelowFive) {
    QImage img(200, 200, QImage::Format_RGB32);
    QPainter painter(&img);
    PainterCanvas canvas(&painter);
    plotsetcanvas(&canvas);
    plotbegin();
    EXPECT_EQ(fit_fontsize(QString(200, 'W'), 10, 0.5), 5);
    EXPECT_EQ(fit_fontsize("X", 10, 5), 10);
    const int size = fit_fontsize(QString(30, 'W'), 10, 2.5);
    EXPECT_GT(size, 5);
    EXPECT_LT(size, 10);
    plotsetcanvas(&rec);
}

TEST_F(PathDraw, ThreeDPictureShowsTheWellAndItsShadow) {
    setpath(slanted(200));
    standard("3D", "3");
    const QImage img = renderpicture([] { draw_pathplot("3D"); }, 40);
    ASSERT_FALSE(img.isNull());
    int coloured = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue())
                ++coloured;
        }
    EXPECT_GT(coloured, 100); // the blue compass and the coloured path
}

// Scale labels read their gridlines' values: a dogleg axis stepping by 0.5
// reads 0, 0.5, 1, 1.5 ... (not 0 1 1 2 2 3).
TEST_F(PathDraw, ScaleLabelsReadTheirGridlinesValues) {
    setpath(slanted());
    standard("DOGLEG", "D", "dogleg", "");
    set_pgraph_scale("DOGLEG", 1, 0, 3, 0.5, 0, 5000, 1000);
    draw("DOGLEG");
    const PlotFrame& f = plotframe();
    std::vector<std::pair<double, QString>> under;
    for (const auto& c : calls("plottextcentre"))
        if (c.call.args[1] > f.framey && c.call.args[1] < f.framey + 0.2)
            under.push_back({c.call.args[0], c.call.text});
    std::stable_sort(under.begin(), under.end());
    QStringList xs;
    for (const auto& u : under)
        xs << u.second;
    EXPECT_EQ(xs, QStringList({"0", "0.5", "1", "1.5", "2", "2.5", "3"}));
}

// Along-hole depth labels stay inside the graph's frame: at the origin of a
// plan, and at total depth where the path meets the frame's edge.
TEST_F(PathDraw, AlongHoleLabelsStayInsideTheFrame) {
    rec.perchar = true; // "5000" is 28 pixels long
    setpath(slanted());
    const struct {
        const char* code;
        const char* type;
        const char* xfield;
        double xmax, xinc, ymax, yinc;
    } cases[] = {{"PLAN", "P", "", 2800, 400, 2800, 400},
                 {"VS", "T", "vsect", 2800, 400, 4000, 500},
                 {"REACH", "T", "reach", 3200, 400, 4000, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        standard(c.code, c.type, c.xfield);
        set_pgraph_scale(c.code, 1, 0, c.xmax, c.xinc, 0, c.ymax, c.yinc);
        set_pcurveflag(c.code, 1, 1, "ahlab", true);
        ASSERT_TRUE(build_pathplot(c.code));
        draw(c.code);
        const PlotFrame& f = plotframe();
        const int l = plotxpix(f.framex), r = plotxpix(f.frameright);
        const int t = plotypix(f.cliptop), b = plotypix(f.clipbottom);
        int labels = 0;
        for (const auto& op : rec.opsOf(RecordingCanvas::Kind::Text)) {
            if (op.angle == 0 || op.outline.isEmpty())
                continue;
            ++labels;
            const QRectF box = op.outline.boundingRect();
            EXPECT_GE(box.left(), l - 1) << op.text.toStdString();
            EXPECT_LE(box.right(), r + 1) << op.text.toStdString();
            EXPECT_GE(box.top(), t - 1) << op.text.toStdString();
            EXPECT_LE(box.bottom(), b + 1) << op.text.toStdString();
        }
        EXPECT_GE(labels, 3);
    }
}

// The texts of a 3-D graph stand clear of its lines (the compass arms, the
// floor line, the vertical axis, the rings, the path and its drop lines) and of
// each other, in any view; each still reads its place: a TVD label beside its
// depth, a ring label on its ring's end. Where the path's curtain of drop
// lines lies behind the floor line, every ring has room for its label and gets it.
TEST_F(PathDraw, ThreeDTextsStandClearOfTheLinesAndReadTheirPlaces) {
    setpath(slanted(40));
    standard("3D", "3");
    const struct {
        float rot, elev;
        bool allrings;
    } views[] = {{0, 0.5F, true}, {0, 0.2F, true}, {90, 0.5F, false}, {30, 1, false}, {200, 0.7F, false}};
    for (const auto& v : views) {
        set_3dview(false, v.rot, v.elev);
        ASSERT_TRUE(build_pathplot("3D"));
        draw("3D");
        const std::string view = std::to_string(v.rot) + "/" + std::to_string(v.elev);
        for (const auto& [t, l] : struckthroughtexts(rec))
            ADD_FAILURE() << view << ": '" << rec.ops[t].text.toStdString() << "' struck";
        for (const auto& [a, b] : rec.overlappingtexts())
            ADD_FAILURE() << view << ": '" << rec.ops[a].text.toStdString() << "' over '"
                          << rec.ops[b].text.toStdString() << "'";
        for (const char* letter : {"N", "E", "S", "W"})
            EXPECT_EQ(texts(letter).size(), 1u) << view << " " << letter;

        const PathGraph& g = slot(1);
        const double px = xpos_lin(0); // the 3-D graph is the current frame after the drawing
        plotfont(QStringLiteral("Arial"), 7);
        const double h7 = plottextheight(QStringLiteral("0"));
        std::set<long> labelled;
        for (const auto& c : rec.calls) {
            const QString& text = c.call.text;
            bool number = false;
            const double value = text.trimmed().toDouble(&number);
            if (!number)
                continue;
            if (c.call.name == "plottext" || c.call.name == "plottextright") {
                // A TVD label: its middle less than a line above or below its tick, beside the axis.
                EXPECT_NEAR(c.call.args[1] + h7 / 2, ypos_lin(value), h7) << view << " " << text.toStdString();
                EXPECT_NEAR(std::abs(c.call.args[0] - px), 0.06, 1e-9) << view << " " << text.toStdString();
            } else if (c.call.name == "plottextrot" && c.call.args[2] == 90) {
                // A ring label: on the floor line at the ring's right or left end.
                EXPECT_NEAR(std::abs(c.call.args[0] - px), value * g.scale, 1e-6) << view << " " << text.toStdString();
                labelled.insert(std::lround(value));
            }
        }
        for (double r = g.xinc; v.allrings && r <= g.radius + 1e-9; r += g.xinc)
            EXPECT_TRUE(labelled.count(std::lround(r))) << view << ": ring " << r << " has no label";
    }
}

} // namespace

// The 3-D graph on a landscape page, in either unit system and any view: it
// stands in the middle of the graph's drawing box (0.25 in inside the frame,
// above the legend row), every floor ring lies whole inside that box (only the
// part of a ring that rises above the well head is left off, by design), and
// the TVD scale beside the vertical axis reads every step from 0 to the floor
// (every k-th one where the steps stand too close for their labels), no text
// struck through or printed over another.
TEST_F(PathDraw, ThreeDGraphHoldsItsRingsWholeAndReadsEveryTvdStep) {
    // An S-shaped well (vertical, build, hold, drop) and a shallow wide one, feet.
    std::vector<Station> deep{{0, 0, 0, 0}, {2500, 2500, 0, 0}};
    for (int i = 1; i <= 30; ++i) {
        const double k = i / 30.0;
        deep.push_back({2500 + k * 4800, 2500 + k * 3600, -k * 900, k * 3000});
    }
    for (int i = 1; i <= 30; ++i) {
        const double k = i / 30.0;
        deep.push_back({7300 + k * 4700, 6100 + k * 4800, -900 - k * 300, 3000 + k * 1200});
    }
    std::vector<Station> wide{{0, 0, 0, 0}, {500, 500, 0, 0}};
    for (int i = 1; i <= 20; ++i) {
        const double k = i / 20.0;
        wide.push_back({500 + k * 5000, 500 + k * 900, k * 3500, k * 3000});
    }
    const struct {
        const char* well;
        const std::vector<Station>* path;
        const char* units;
    } wells[] = {{"deep, ft", &deep, "1"}, {"deep, m", &deep, "2"}, {"wide, ft", &wide, "1"}, {"wide, m", &wide, "2"}};
    const float views[][2] = {{0, 0.5F}, {0, 0.3F}, {90, 0.5F}, {200, 0.7F}, {315, 1}, {150, 0.5F}};
    for (const auto& w : wells) {
        data::setunits(QString::fromLatin1(w.units) + QString(29, u'1'));
        setpath(*w.path); // stored in feet; drawn in the display unit
        make_pathplot("3D", "3", "desc", "Title", "", "", "TVD", "", "Calc", "C", 12, 2, "L");
        for (const auto& v : views) {
            const std::string view = std::string(w.well) + " " + std::to_string(v[0]) + "/" + std::to_string(v[1]);
            set_3dview(false, v[0], v[1]);
            ASSERT_TRUE(build_pathplot("3D"));
            draw("3D");
            const double pw = plotpagewidth(), ph = plotpageheight();
            const QRectF box(QPointF(0.75, 1.45), QPointF(pw - 0.75, ph - 0.65)); // 1 legend row
            const PathGraph& g = slot(1);
            EXPECT_NEAR(g.ox, pw / 2, 1e-6) << view << ": the well head stands off the middle";
            const double head = ypos_lin(0);
            int rings = 0;
            for (const auto& c : calls("plotarc")) {
                const auto& a = c.call.args;
                ++rings;
                const QRectF ellipse = QRectF(QPointF(a[0], a[1]), QPointF(a[2], a[3])).normalized();
                EXPECT_GE(ellipse.left(), box.left() - 1e-6) << view << ": a ring is cut at the left";
                EXPECT_LE(ellipse.right(), box.right() + 1e-6) << view << ": a ring is cut at the right";
                EXPECT_LE(ellipse.bottom(), box.bottom() + 1e-6) << view << ": a ring is cut at the bottom";
                for (const QPointF& p : ellipsearc(ellipse, {a[4], a[5]}, {a[6], a[7]}, 360)) {
                    EXPECT_TRUE(box.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(p)) << view << ": ring point outside";
                    EXPECT_GE(p.y(), std::min(head, ellipse.top()) - 1e-6) << view;
                }
            }
            EXPECT_GT(rings, 0) << view;
            std::set<long> tvds;
            for (const auto& c : rec.calls) {
                bool number = false;
                const double value = c.call.text.trimmed().toDouble(&number);
                if (number && (c.call.name == "plottext" || c.call.name == "plottextright"))
                    tvds.insert(std::lround(value));
            }
            // Every step, or where the steps stand closer than a label's
            // height (the wide well) every k-th step from 0, none left out.
            ASSERT_GE(tvds.size(), 2u) << view;
            const long step = *std::next(tvds.begin()), inc = std::lround(g.yinc);
            ASSERT_GT(step, 0) << view;
            EXPECT_EQ(step % inc, 0) << view;
            if (w.path == &deep) {
                EXPECT_EQ(step, inc) << view;
            }
            std::set<long> want;
            for (long t = 0; t <= std::lround(g.floortvd); t += step)
                want.insert(t);
            EXPECT_EQ(tvds, want) << view << ": floor " << g.floortvd << " step " << g.yinc;
            for (const auto& [t, l] : struckthroughtexts(rec))
                ADD_FAILURE() << view << ": '" << rec.ops[t].text.toStdString() << "' struck";
            for (const auto& [a, b] : rec.overlappingtexts())
                ADD_FAILURE() << view << ": '" << rec.ops[a].text.toStdString() << "' over '"
                              << rec.ops[b].text.toStdString() << "'";
        }
    }
    data::setunits(QString(30, u'1'));
}
