#include "data/units.h"
#include "depthfixture.h"
#include "plot/axislabels.h"
#include "plot/plotoutput.h"
#include "plot/textcheck.h"

#include <QImage>

#include <QPointF>
#include <QRectF>

using namespace zelkor;
using namespace zelkor::plot;
using Kind = RecordingCanvas::Kind;

namespace {

// A scale label reads its value exactly, with the decimals the increment and
// the scale's ends need and no more.
TEST(ScaleLabels, ReadTheirValuesExactly) {
    const struct {
        double inc, lo, hi;
        int decimals;
        double v;
        const char* text;
    } cases[] = {
        {2.5, 0, 40, 1, 7.5, "7.5"},         {2.5, 0, 40, 1, 5, "5"},
        {0.5, 0, 3, 1, 1.5, "1.5"},          {0.5, 0, 3, 1, 0.1 + 0.2 + 0.7, "1"},
        {0.25, 0, 1, 2, 0.75, "0.75"},       {0.05, 0, 1, 2, 1, "1"},
        {1000, 0, 5000, 0, 3000, "3000"},    {40, -40, 240, 0, -40, "-40"},
        {0.1, -1, 1, 1, -1e-17, "0"},        {1, 0.5, 3.5, 1, 2.5, "2.5"},
        {0.001, 0, 0.01, 3, 0.007, "0.007"}, {1e-7, 0, 1, 6, 0.1234567, "0.123457"}, // at most six decimals
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scaledecimals(c.inc, c.lo, c.hi), c.decimals) << c.inc << " " << c.lo << " " << c.hi;
        EXPECT_EQ(scalelabel(c.v, c.decimals), QString::fromLatin1(c.text)) << c.v;
    }
}

TEST(DepthNotes, Lines) {
    EXPECT_EQ(notelines("A\r\n\r\nB"), QStringList({"A", "", "B"}));
    EXPECT_EQ(notelines("A\rB\nC  \r\n"), QStringList({"A", "B", "C"}));
    EXPECT_EQ(notelines(""), QStringList());
    QStringList sixty;
    for (int i = 0; i < 60; ++i)
        sixty << QString::number(i);
    EXPECT_EQ(notelines(sixty.join("\r\n")).size(), 49);
}

// One graph from 0 to 100 over depths 0 to 5000 (fixed scales).
class DepthDraw : public test::DepthPlotFixture {
protected:
    void plot(const QVariantMap& hdr = {}, const QVariantMap& gph = {}) {
        QVariantMap h{{"dmin", 0.0}, {"dmax", 5000.0}, {"dinc", 1000.0}};
        for (auto it = hdr.cbegin(); it != hdr.cend(); ++it)
            h[it.key()] = it.value();
        header("P1", h);
        QVariantMap g{{"vmin", 0.0}, {"vmax", 100.0}, {"vinc", 10.0}};
        for (auto it = gph.cbegin(); it != gph.cend(); ++it)
            g[it.key()] = it.value();
        graph("P1", 1, "dfsurf", g);
        if (data::table("dfsurf").physicalCount() == 0)
            emptyfile("dfsurf");
    }
    // Page position of (value, depth) in graph 1.
    static QPointF at(double v, double d) {
        frameof(1);
        return {xpos_value(v), ypos_depth(d)};
    }
    // The thick lines drawn, as (x1, y1, x2, y2).
    std::vector<std::array<double, 4>> thicklines() const {
        std::vector<std::array<double, 4>> out;
        for (const auto& c : calls("plotthickline"))
            out.push_back({c.call.args[1], c.call.args[2], c.call.args[3], c.call.args[4]});
        return out;
    }
    static double top() { return plotframe().areay - plotframe().areaheight; }
};

// A curve that a fixed scale cuts off is marked where it leaves the frame,
// pointing the way it went (plotedgemark x, y, dx, dy); one that stays inside
// its scale is not marked.
TEST_F(DepthDraw, CurvesCutByAFixedScaleAreMarkedAtTheEdge) {
    results("dfsurf", "puw1", {{0, 100}, {1000, 300}, {2000, 500}, {3000, 700}});
    struct Case {
        double dmax, vmax;
        int marks;
        double depth, value, dx, dy; // where the mark stands and which way it points
    } cases[] = {
        {3000, 400, 1, 1500, 400, 1, 0},  // leaves the right edge at 400, depth 1500
        {2500, 1000, 1, 2500, 600, 0, 1}, // leaves the bottom at depth 2500, value 600
        {3000, 1000, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vmax);
        data::table("dplhdr").emptyDataSet();
        data::table("dplgph").emptyDataSet();
        data::table("dplcrv").emptyDataSet();
        header("P1", {{"dmin", 0.0}, {"dmax", c.dmax}, {"dinc", 500.0}});
        graph("P1", 1, "dfsurf", {{"vmin", 0.0}, {"vmax", c.vmax}, {"vinc", 100.0}});
        curve("P1", 1, 1, "PUW1");
        ASSERT_TRUE(build_depthplot("P1"));
        rec.clear();
        draw_depthplot("P1");
        const auto marks = calls("plotedgemark");
        ASSERT_EQ(int(marks.size()), c.marks);
        if (c.marks == 0)
            continue;
        const std::vector<double>& a = marks.front().call.args;
        ASSERT_EQ(a.size(), 4u);
        EXPECT_NEAR(a[0], xpos_value(c.value), 1e-3);
        EXPECT_NEAR(a[1], ypos_depth(c.depth), 1e-3);
        EXPECT_EQ(a[2], c.dx);
        EXPECT_EQ(a[3], c.dy);
        EXPECT_EQ(marks.front().pen.colour, plotrgb(1)); // in the curve's colour
    }
}

TEST_F(DepthDraw, PageLayoutTitlesAndAxes) {
    plot({}, {{"vmin", -50.0}, {"vmax", 150.0}, {"vinc", 50.0}, {"grid", false}, {"vtitle", "Hook"}, {"unittype", 2}});
    header("P2", {{"dmin", -100.0}, {"dmax", 1000.0}, {"dinc", 0.25}, {"legpos", "S"}, {"legrows", 3}});
    graph("P2", 1, "dfsurf", {{"vmin", 0.0}, {"vmax", 1.0}, {"vinc", 0.05}, {"vtitle", "Torque <5>"}});
    plotsetcanvas(&rec);
    draw_depthplot("P1");
    const PlotFrame& f = plotframe();
    EXPECT_DOUBLE_EQ(f.areax, 0.5);
    EXPECT_DOUBLE_EQ(f.areay, plotpageheight() - 0.25 - 5 * 0.15 - 0.5);
    EXPECT_DOUBLE_EQ(top(), 1.0);
    // Without a grid only the vmax label; with a zero inside the range the "0" label and thick line.
    QStringList under;
    for (const auto& c : calls("plottextcentre"))
        if (c.call.args[1] > f.areay && c.call.args[1] < f.areay + 0.3)
            under << c.call.text;
    const QString hook = data::unitlabel(2).isEmpty() ? "Hook" : "Hook (" + data::unitlabel(2) + ")";
    EXPECT_EQ(under, QStringList({hook, "0", "150"}));
    const QPointF zero = at(0, 0);
    bool zeroline = false;
    for (const auto& c : calls("plotthickline"))
        zeroline |= std::abs(c.call.args[1] - zero.x()) < 1e-9 && c.call.args[0] == 2;
    EXPECT_TRUE(zeroline);
    // Depth labels 0 .. 5000 without decimals, right-aligned left of the axis.
    QStringList depths;
    for (const auto& c : calls("plottextright"))
        if (c.call.args[0] == f.areax - 0.1)
            depths << c.call.text;
    EXPECT_EQ(depths, QStringList({"0", "1000", "2000", "3000", "4000", "5000"}));

    rec.clear();
    draw_depthplot("P2");
    EXPECT_DOUBLE_EQ(f.areay, plotpageheight() - 0.75);
    EXPECT_EQ(f.legpercol, int((f.areay - 1.0) / 0.15)); // the header's 3 rows do not count
    QStringList labels, titles;
    for (const auto& c : calls("plottextcentre"))
        if (c.call.args[1] > f.areay + 0.3)
            continue; // the footer
        else if (c.call.args[1] > f.areay + 0.2)
            titles << c.call.text;
        else if (c.call.args[1] > f.areay)
            labels << c.call.text;
    EXPECT_TRUE(labels.contains("0.05"));
    EXPECT_TRUE(labels.contains("1"));
    double fac = 1;
    EXPECT_EQ(titles, QStringList({data::unittext("Torque <5>", fac)}));
    EXPECT_NE(titles[0], "Torque <5>");
    QStringList depths2;
    for (const auto& c : calls("plottextright"))
        if (c.call.args[0] == f.areax - 0.1)
            depths2 << c.call.text;
    EXPECT_EQ(depths2.front(), "-100");
    EXPECT_EQ(depths2[1], "-99.75");
    // The thick depth-zero line across the graph.
    const double y0 = ypos_depth(0);
    bool across = false;
    for (const auto& c : calls("plotthickline"))
        across |= std::abs(c.call.args[2] - y0) < 1e-9 && std::abs(c.call.args[4] - y0) < 1e-9;
    EXPECT_TRUE(across);
}

// More legend columns than a portrait page holds (4) share its width: every
// entry's text starts on the page, left of the legend area's right edge, so a
// last column (the measured markers of an analysis plot) keeps its text.
TEST_F(DepthDraw, LegendColumnsBeyondThePageShareItsWidth) {
    plot({{"orient", "P"}, {"legrows", 5}});
    for (int no = 1; no <= 25; ++no)
        curve("P1", 1, no, "puw1", {{"legend", QString("Curve %1").arg(no)}});
    plotsetcanvas(&rec);
    draw_depthplot("P1");
    const PlotFrame& f = plotframe();
    ASSERT_FALSE(plotengine().landscape);
    std::vector<double> xs;
    for (const auto& c : calls("plottext"))
        if (c.call.text.startsWith("Curve "))
            xs.push_back(c.call.args[0]);
    ASSERT_EQ(xs.size(), 25u);
    const double right = f.areax + f.legcolstep * 5; // five columns of five
    EXPECT_NEAR(xs.back(), f.areax + 4 * f.legcolstep + 0.32, 1e-9);
    EXPECT_LE(right, plotpagewidth() - 0.25 + 1e-9);
    for (double x : xs)
        EXPECT_LT(x, right - 0.32) << x;
}

// A legend text wider than its column ends before the next column's sample:
// smaller first, then shortened with a mark; a short one stays as it is.
TEST_F(DepthDraw, LegendTextsEndBeforeTheNextColumn) {
    plot({{"orient", "L"}, {"legrows", 2}});
    const QStringList legends = {"Pick up", "App WOB @ 25000 Act WOB", "App WOB @ 25000 Act WOB and a great deal more",
                                 "WOB risk 1"};
    for (int no = 1; no <= legends.size(); ++no)
        curve("P1", 1, no, "puw1", {{"legend", legends[no - 1]}});
    rec.perchar = rec.bysize = true; // 7 pixels a character at 8 points
    plotsetcanvas(&rec);
    draw_depthplot("P1");
    const PlotFrame& f = plotframe();
    QStringList shown;
    for (const auto& op : rec.opsOf(RecordingCanvas::Kind::Text)) {
        const double left = plotxinch(op.pixels.front().x());
        const double right = plotxinch(int(std::ceil(op.outline.boundingRect().right())));
        if (!op.text.startsWith("Pick") && !op.text.startsWith("App") && !op.text.startsWith("WOB"))
            continue; // not a legend text
        shown << op.text;
        const double column = std::floor((left - 0.32 - f.legx0) / f.legcolstep + 0.01);
        EXPECT_LT(right, f.legx0 + (column + 1) * f.legcolstep) << op.text.toStdString();
    }
    ASSERT_EQ(shown.size(), 4) << shown.join('|').toStdString();
    EXPECT_EQ(shown[0], "Pick up");
    EXPECT_EQ(shown[3], "WOB risk 1");
    EXPECT_TRUE(shown[2].startsWith("App WOB @") && shown[2].endsWith(QChar(0x2026))) << shown[2].toStdString();
}

TEST_F(DepthDraw, CurvesDecimateStepAndKeepTheirWindow) {
    // 5000 ft over about 7 inches: 1 ft is about 0.0014 inch.
    results("dfsurf", "puw1", {{0, 10}, {1000, 10}, {1002, 10.02}, {1100, 20}, {2000, 30}, {3000, 40}, {4000, -999}});
    plot();
    curve("P1", 1, 1, "PUW1", {{"legend", "Pick up"}});
    curve("P1", 1, 2, "PUW1", {{"stepped", true}, {"sdepth", 900.0}, {"edepth", 1100.0}});
    curve("P1", 1, 3, "PUW1", {{"sdepth", 2000.0}, {"edepth", 3000.0}, {"labtext", "L"}, {"labpos", "S"}});
    drawpage("P1");
    draw_depthcurves("P1");
    auto lines = thicklines();
    // Curve 1: legend sample, then 0->1000, (1002 skipped: 0.003 in), 1000->1100, 1100->2000, 2000->3000.
    ASSERT_GE(lines.size(), 5u);
    const QPointF p1000 = at(10, 1000), p1100 = at(20, 1100);
    EXPECT_NEAR(lines[2][0], p1000.x(), 1e-4);
    EXPECT_NEAR(lines[2][1], p1000.y(), 1e-4);
    EXPECT_NEAR(lines[2][2], p1100.x(), 1e-4);
    EXPECT_NEAR(lines[2][3], p1100.y(), 1e-4);
    // The legend text at the first legend cell.
    ASSERT_EQ(calls("plottext").size(), 2u); // legend and the start label of curve 3
    EXPECT_EQ(calls("plottext")[0].call.text, "Pick up");

    rec.clear();
    data::table("dplcrv").setFilter("no = 2");
    data::table("dplcrv").setFiltered(true); // the drawers read the definition, not the filter
    draw_depthcurves("P1");
    lines = thicklines();
    data::table("dplcrv").setFiltered(false);
    // Curve 2 comes in from 0 ft clipped at 900 ft, then steps: vertical at 10 to 1100, horizontal to 20,
    // and a last vertical piece down to the window bottom (1100 ft).
    const QPointF p900 = at(10, 900);
    bool entering = false, vertical = false, horizontal = false;
    for (const auto& l : lines) {
        entering |= std::abs(l[1] - p900.y()) < 1e-4 && std::abs(l[0] - p900.x()) < 1e-4;
        vertical |=
            std::abs(l[0] - p1000.x()) < 1e-4 && std::abs(l[2] - p1000.x()) < 1e-4 && std::abs(l[3] - p1100.y()) < 1e-4;
        horizontal |=
            std::abs(l[1] - p1100.y()) < 1e-4 && std::abs(l[3] - p1100.y()) < 1e-4 && std::abs(l[2] - p1100.x()) < 1e-4;
    }
    EXPECT_TRUE(entering);
    EXPECT_TRUE(vertical);
    EXPECT_TRUE(horizontal);
    // Curve 3 stays between 2000 and 3000 ft and labels its first point.
    const QPointF p2000 = at(30, 2000), p3000 = at(40, 3000);
    for (const auto& c : calls("plotthickline"))
        if (std::abs(c.call.args[1] - p2000.x()) < 1e-4 || std::abs(c.call.args[3] - p3000.x()) < 1e-4) {
            EXPECT_GE(c.call.args[2], p2000.y() - 1e-4);
            EXPECT_LE(c.call.args[4], p3000.y() + 1e-4);
        }
    const auto label = calls("plottext").back();
    EXPECT_EQ(label.call.text, "L");
}

// An interval table holds its last value from the last row's depth down to
// the total depth: the track goes on below the last step.
TEST_F(DepthDraw, IntervalStepsHoldTheirLastValueToTotalDepth) {
    addrow("scenario", {{"depth", 4000.0}});
    results("dfsurf", "puw1", {{0, 10}, {3600, 25}});
    plot();
    curve("P1", 1, 1, "PUW1", {{"stepped", true}});
    drawpage("P1");
    draw_depthcurves("P1");
    const QPointF step = at(25, 3600), td = at(25, 4000);
    bool below = false;
    for (const auto& l : thicklines())
        below |= std::abs(l[0] - step.x()) < 1e-4 && std::abs(l[1] - step.y()) < 1e-4 &&
                 std::abs(l[2] - td.x()) < 1e-4 && std::abs(l[3] - td.y()) < 1e-4;
    EXPECT_TRUE(below);
}

TEST_F(DepthDraw, MissingValuesMarkersAndOffsets) {
    results("dfsurf", "puw1", {{1000, -999}, {2000, -999}});
    data::table("dfsurf").first();
    data::table("dfsurf").edit();
    data::table("dfsurf").setValue("puw2", 50.0);
    data::table("dfsurf").post();
    data::table("dfsurf").last();
    data::table("dfsurf").edit();
    data::table("dfsurf").setValue("puw2", 500.0); // beyond the graph
    data::table("dfsurf").post();
    data::savescen(data::table("dfsurf"), "dfsurf");
    addrow("scenario", {{"pubw", 20.0}});
    plot();
    curve("P1", 1, 1, "PUW1", {{"legend", "Empty"}, {"labtext", "x"}, {"labpos", "E"}});
    curve("P1", 1, 2, "PUW2", {{"symbol", 5}, {"thick", 3}});
    curve("P1", 1, 3, "PUW2", {{"symbol", 5}, {"conv", true}, {"visible", true}});
    drawpage("P1");
    draw_depthcurves("P1");
    EXPECT_EQ(calls("plotthickline").size(), 1u); // the legend sample only
    EXPECT_EQ(calls("plottext").size(), 1u);      // the legend, no label
    const auto markers = calls("plotsymbol");
    ASSERT_EQ(markers.size(), 2u); // 500 lies outside the graph
    EXPECT_NEAR(markers[0].call.args[0], at(50, 1000).x(), 1e-9);
    EXPECT_NEAR(markers[1].call.args[0], at(50 + 20 * data::units().wtfac(), 1000).x(), 1e-9);
}

TEST_F(DepthDraw, LinesAndNotes) {
    plot();
    auto line = [&](int no, double sd, double ed, double sv, double ev, bool drel) {
        addrow("dpllin", {{"plot", "P1"},
                          {"graph", 1},
                          {"no", no},
                          {"sdepth", sd},
                          {"edepth", ed},
                          {"svalue", sv},
                          {"evalue", ev},
                          {"sdrel", drel},
                          {"edrel", drel},
                          {"svrel", false},
                          {"evrel", false},
                          {"visible", true},
                          {"thick", 2},
                          {"colour", 4}});
    };
    line(1, 0, 1, 20, 20, true);        // frame top to bottom
    line(2, 1000, 2000, 50, 50, false); // vertical at 50
    line(3, 4000, 9000, 60, 60, false); // clipped at the bottom
    line(4, 6000, 7000, 10, 90, false); // wholly below
    addrow("dplnot", {{"plot", "P1"},
                      {"graph", 1},
                      {"no", 1},
                      {"text", "A\r\n\r\nB"},
                      {"depth", 50.0},
                      {"value", 50.0},
                      {"drel", true},
                      {"vrel", true},
                      {"hjust", "C"},
                      {"vjust", "C"},
                      {"xoff", 0.1},
                      {"yoff", 0.2},
                      {"box", true},
                      {"boxtrans", true},
                      {"boxmarg", 0.05},
                      {"visible", true},
                      {"tjust", "L"},
                      {"fontsize", 8}});
    addrow("dplnot", {{"plot", "P1"},
                      {"graph", 1},
                      {"no", 2},
                      {"text", "Solid"},
                      {"depth", 1000.0},
                      {"value", 10.0},
                      {"drel", false},
                      {"vrel", false},
                      {"box", true},
                      {"boxtrans", false},
                      {"boxmarg", 0.05},
                      {"visible", true}});
    drawpage("P1");
    draw_depthlines("P1");
    const auto lines = thicklines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0][1], top(), 1e-4);
    EXPECT_NEAR(lines[0][3], plotframe().areay, 1e-4);
    EXPECT_NEAR(lines[1][0], at(50, 0).x(), 1e-4);
    EXPECT_NEAR(lines[1][1], at(50, 1000).y(), 1e-4);
    EXPECT_NEAR(lines[1][3], at(50, 2000).y(), 1e-4);
    EXPECT_NEAR(lines[2][3], plotframe().areay, 1e-4);

    rec.clear();
    draw_depthnotes("P1");
    const auto texts = calls("plottext");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].call.text, "");
    const double h = plotpixtoinch(rec.th), w = plotpixtoinch(rec.tw);
    const QPointF centre(plotframe().framex + plotframe().framewidth / 2 - 0.1,
                         plotframe().areay - 0.5 * plotframe().areaheight - 0.2);
    EXPECT_NEAR(texts[0].call.args[0], centre.x() - w / 2, 0.011);
    EXPECT_NEAR(texts[0].call.args[1], centre.y() - 1.5 * h, 0.011);
    EXPECT_EQ(calls("plotfillrect").size(), 1u); // only the second note is filled
    EXPECT_EQ(calls("plotframerect").size(), 2u);
}

// A note set against a side of its frame reads inside it, whichever way it
// is justified; one wholly outside the frame is where it was put.
TEST_F(DepthDraw, NotesAgainstAFrameSideStayInsideIt) {
    plot();
    auto note = [&](int no, const char* text, double value, const char* hjust) {
        addrow("dplnot", {{"plot", "P1"},
                          {"graph", 1},
                          {"no", no},
                          {"text", text},
                          {"depth", 10.0},
                          {"value", value},
                          {"drel", true},
                          {"vrel", true},
                          {"hjust", hjust},
                          {"vjust", "T"},
                          {"visible", true},
                          {"fontsize", 8}});
    };
    note(1, "Good CCI", 100, "L"); // starts on the right side
    note(2, "Poor CCI", 0, "R");   // ends on the left side
    note(3, "Centred", 100, "C");  // centred on the right side
    note(4, "Outside", 130, "L");  // wholly beyond it: as put
    rec.perchar = true;
    drawpage("P1");
    rec.clear();
    draw_depthnotes("P1");
    const auto texts = calls("plottext");
    ASSERT_EQ(texts.size(), 4u);
    const double fl = plotframe().framex, fr = fl + plotframe().framewidth;
    for (int i = 0; i < 3; ++i) {
        const double w = plotpixtoinch(rec.tw * int(texts[size_t(i)].call.text.size()));
        EXPECT_GE(texts[size_t(i)].call.args[0], fl - 1e-6) << texts[size_t(i)].call.text.toStdString();
        EXPECT_LE(texts[size_t(i)].call.args[0] + w, fr + 0.011) << texts[size_t(i)].call.text.toStdString();
    }
    EXPECT_NEAR(texts[3].call.args[0], fl + 1.3 * plotframe().framewidth, 0.011);
}

TEST_F(DepthDraw, StringDiagramAndGeology) {
    plot({{"dmin", 0.0},
          {"dmax", 10000.0},
          {"dinc", 1000.0},
          {"dtflag", true},
          {"dtwidth", 1.0},
          {"geoflag", true},
          {"geoside", "L"},
          {"geooff", 5.0},
          {"geothk", 3}});
    addrow("scenario", {{"depth", 10000.0}});
    addrow("casing", {{"top", 0.0},
                      {"bot", 1000.0},
                      {"pod", 20.0},
                      {"pid", 19.0},
                      {"visible", true},
                      {"colour", 5},
                      {"desc", "20 in"}});
    addrow("casing", {{"top", 0.0},
                      {"bot", 4000.0},
                      {"pod", 13.375},
                      {"pid", 12.4},
                      {"visible", true},
                      {"desc", "13 3/8 in 68# L"}});
    addrow("casing", {{"top", 0.0}, {"bot", 7000.0}, {"pod", 7.0}, {"pid", 6.184}, {"visible", true}, {"desc", "7 in"}});
    addrow("hole", {{"depth", 0.0}, {"diam", 17.5}});
    addrow("hole", {{"depth", 5000.0}, {"diam", 12.25}});
    addrow("string", {{"seq", 1}, {"cumlen", 1.0}, {"pod", 8.5}, {"pid", 3.0}, {"tjod", 8.5}, {"tjid", 3.0}});
    addrow("string", {{"seq", 2}, {"cumlen", 301.0}, {"pod", 6.5}, {"pid", 2.8}, {"tjod", 6.5}, {"tjid", 2.8}});
    addrow("string", {{"seq", 3}, {"cumlen", 10000.0}, {"pod", 5.0}, {"pid", 4.2}, {"tjod", 6.5}, {"tjid", 3.25}});
    addrow("geology",
           {{"top", 2000.0}, {"bot", 3000.0}, {"desc", "Chalk"}, {"colour", 3}, {"vjust", "C"}, {"offset", 1.0}});
    drawpage("P1");
    const PlotFrame& f = plotframe();
    const double c = f.areax + f.areawidth + 0.5;

    rec.tw = 7;
    rec.perchar = true;
    draw_stringdiagram();
    // Casing sizes, whole and inside the track: top-left at the inner wall at the
    // shoe where the size fits there, else moved left to end at the track's right
    // edge; one wider than the track keeps its leading words. 7 pixels a letter
    // at 96 an inch; the track runs 0.5 inch either side of the centre line.
    const auto descs = calls("plottext");
    ASSERT_EQ(descs.size(), 4u); // "TJ" and the three sizes
    const struct {
        QString shown;
        double x, bot;
    } shoes[] = {{"20 in", c + 0.5 - 35 / 96.0, 1000},          // 0.38 inch right: moves left
                 {"13 3/8 in 68#", c + 0.5 - 91 / 96.0, 4000}, // 15 letters do not fit the track
                 {"7 in", c + 6.184 * 0.4 / 20, 7000}};         // fits at the wall
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(descs[k + 1].call.text, shoes[k].shown);
        EXPECT_NEAR(descs[k + 1].call.args[0], shoes[k].x, 1e-9) << k;
        EXPECT_NEAR(descs[k + 1].call.args[1], ypos_depth(shoes[k].bot), 1e-9) << k;
    }
    rec.tw = 7;
    rec.perchar = false;
    const auto fills = calls("plotfillrect");
    ASSERT_GE(fills.size(), 4u);
    EXPECT_NEAR(fills[0].call.args[1] - c, 0.4, 1e-9);    // 20 in
    EXPECT_NEAR(fills[2].call.args[1] - c, 0.2675, 1e-9); // 13.375 in
    EXPECT_NEAR(c - fills[3].call.args[1], 0.2675, 1e-9);
    const double s = 0.4 / 20;
    const auto lines = thicklines();
    auto has = [&](double x1, double y1, double x2, double y2) {
        for (const auto& l : lines)
            if (std::abs(l[0] - x1) < 1e-6 && std::abs(l[1] - y1) < 1e-6 && std::abs(l[2] - x2) < 1e-6 &&
                std::abs(l[3] - y2) < 1e-6)
                return true;
        return false;
    };
    const double y5000 = ypos_depth(5000), y10000 = ypos_depth(10000);
    EXPECT_TRUE(has(c + 17.5 * s, top(), c + 17.5 * s, y5000));
    EXPECT_TRUE(has(c + 17.5 * s, y5000, c + 12.25 * s, y5000));
    EXPECT_TRUE(has(c + 12.25 * s, y5000, c + 12.25 * s, y10000));
    EXPECT_TRUE(has(c + 12.25 * s, y10000, c, y10000));
    // The bit spans 1 ft above the bit depth, the collars the next 300 ft, steps at each joint.
    EXPECT_TRUE(has(c - 8.5 * s, y10000, c - 8.5 * s, ypos_depth(9999)));
    EXPECT_TRUE(has(c - 6.5 * s, ypos_depth(9999), c - 6.5 * s, ypos_depth(9699)));
    EXPECT_TRUE(has(c - 8.5 * s, ypos_depth(9999), c - 6.5 * s, ypos_depth(9999)));
    EXPECT_TRUE(has(c - 5.0 * s, ypos_depth(9699), c - 5.0 * s, top()));

    // A recalculation at 6000 ft puts the bit there on profile plots only;
    // results at surface run to the total depth.
    set_bitdepth(6000);
    for (const bool profile : {false, true}) {
        plotengine().profilesused = profile;
        rec.clear();
        draw_stringdiagram();
        const double bit = ypos_depth(profile ? 6000 : 10000), above = ypos_depth(profile ? 5999 : 9999);
        bool drawn = false;
        for (const auto& l : thicklines())
            drawn |=
                std::abs(l[0] - (c - 8.5 * s)) < 1e-6 && std::abs(l[1] - bit) < 1e-6 && std::abs(l[3] - above) < 1e-6;
        EXPECT_TRUE(drawn) << profile;
    }
    set_bitdepth(0);
    plotengine().profilesused = false;

    rec.clear();
    draw_geology();
    const auto names = calls("plottext");
    ASSERT_EQ(names.size(), 1u);
    const double barx = f.areax + 0.05 * f.areawidth;
    EXPECT_NEAR(names[0].call.args[0], barx + 0.01 * f.areawidth, 1e-9);
    EXPECT_NEAR(names[0].call.args[1], (ypos_depth(2000) + ypos_depth(3000) - plotpixtoinch(rec.th)) / 2, 0.011);
    ASSERT_EQ(thicklines().size(), 1u);
    EXPECT_NEAR(thicklines()[0][0], barx, 1e-9);

    plotengine().geoside = "R";
    rec.clear();
    draw_geology();
    const double rbar = f.areax + 0.95 * f.areawidth;
    EXPECT_NEAR(calls("plottextright")[0].call.args[0], rbar - 0.01 * f.areawidth, 1e-9);
}

TEST_F(DepthDraw, ShadingPolygons) {
    results("dfsurf", "puw1", {{0, 50}, {1000, 50}, {2000, -20}, {3000, 50}, {4000, 50}});
    plot();
    curve("P1", 1, 1, "PUW1");
    addrow("dpllin", {{"plot", "P1"},
                      {"graph", 1},
                      {"no", 1},
                      {"sdepth", 0.0},
                      {"edepth", 1.0},
                      {"svalue", 80.0},
                      {"evalue", 80.0},
                      {"sdrel", true},
                      {"edrel", true},
                      {"visible", true}});
    data::table("dpllin").last();
    data::table("dpllin").edit();
    data::table("dpllin").setValue("evalue", 20.0);
    data::table("dpllin").post();
    auto shade = [&](int no, const char* type, int ano, int bno, int colour, int style, const char* legend) {
        addrow("dplshd", {{"plot", "P1"},
                          {"graph", 1},
                          {"no", no},
                          {"type", type},
                          {"ano", ano},
                          {"bno", bno},
                          {"colour", colour},
                          {"style", style},
                          {"legend", legend},
                          {"visible", true}});
    };
    shade(1, "CR", 1, 1, 12, 0, "Area");
    shade(2, "CC", 1, 7, 65280, 9, "");
    shade(3, "LR", 1, 5, 3, 1, "");
    drawpage("P1");
    draw_depthshading("P1");
    const auto fills = calls("plotpolyfill");
    ASSERT_EQ(fills.size(), 4u); // the legend swatch and three areas
    EXPECT_EQ(Rgb(fills[1].call.args[0]), plotrgb(12));
    EXPECT_EQ(Rgb(fills[2].call.args[0]), Rgb(65280));
    EXPECT_EQ(int(fills[2].call.args[1]), int(bsSolid));
    EXPECT_EQ(int(fills[3].call.args[1]), int(bsClear));
    const auto polys = rec.opsOf(Kind::Polygon);
    ASSERT_EQ(polys.size(), 4u);
    const PlotFrame& f = plotframe();
    const double px = 1.0 / 96;
    // CR: the curve down, along the left edge where it runs off (2000 ft at -20), back up the left edge.
    const auto& cr = polys[1].inches;
    EXPECT_NEAR(cr.front().x(), at(50, 0).x(), px);
    EXPECT_NEAR(cr.front().y(), at(50, 0).y(), px);
    bool onleft = false;
    for (const QPointF& p : cr)
        onleft |= std::abs(p.x() - f.framex) < px && p.y() > at(0, 1000).y() && p.y() < at(0, 3000).y();
    EXPECT_TRUE(onleft);
    EXPECT_NEAR(cr.back().x(), f.framex, px);
    EXPECT_NEAR(cr.back().y(), at(50, 0).y(), px);
    // CC with a missing second curve: the first curve alone, closed by its chord.
    EXPECT_NEAR(polys[2].inches.back().y(), at(50, 4000).y(), px);
    // LR to the bottom edge: the line, then the bottom edge back under it.
    const auto& lr = polys[3].inches;
    ASSERT_EQ(lr.size(), 4u);
    EXPECT_NEAR(lr[0].y(), top(), px);
    EXPECT_NEAR(lr[1].y(), f.areay, px);
    EXPECT_NEAR(lr[2].y(), f.areay, px);
    EXPECT_NEAR(lr[3].y(), f.areay, px);
    // The legend text follows the swatch.
    ASSERT_EQ(calls("plottext").size(), 1u);
    EXPECT_EQ(calls("plottext")[0].call.text, "Area");
}

TEST_F(DepthDraw, ZeroLineReferenceIsLimitedOnlyAsTheSecondElement) {
    plot({}, {{"vmin", 10.0}, {"vmax", 100.0}});
    addrow("dplshd", {{"plot", "P1"},
                      {"graph", 1},
                      {"no", 1},
                      {"type", "RR"},
                      {"ano", 3},
                      {"bno", 3},
                      {"colour", 5},
                      {"style", 0},
                      {"visible", true}});
    addrow("dplshd", {{"plot", "P1"},
                      {"graph", 1},
                      {"no", 2},
                      {"type", "RR"},
                      {"ano", 2},
                      {"bno", 7},
                      {"colour", 5},
                      {"style", 0},
                      {"visible", false}});
    drawpage("P1");
    draw_depthshading("P1");
    const auto polys = rec.opsOf(Kind::Polygon);
    ASSERT_EQ(polys.size(), 1u); // the invisible row draws nothing
    const auto& p = polys[0].inches;
    ASSERT_EQ(p.size(), 4u);
    const double px = 1.0 / 96, x0 = at(0, 0).x(), left = plotframe().framex;
    ASSERT_LT(x0, left - 0.1);
    EXPECT_NEAR(p[0].x(), x0, px);
    EXPECT_NEAR(p[1].x(), x0, px);
    EXPECT_NEAR(p[2].x(), left, px);
    EXPECT_NEAR(p[3].x(), left, px);
    EXPECT_NEAR(p[2].y(), plotframe().areay, px); // from the last point's side back to the first's
    EXPECT_NEAR(p[3].y(), top(), px);
}

TEST_F(DepthDraw, LabelsThatWouldCollideShrinkOrStaggerButAllStay) {
    // Wide texts (0.625 in at 8 points, in proportion to the size) on a graph 0-100 by 10
    // and a narrow neighbour 0-40000 by 10000, three curves ending together at total
    // depth, each with an end label.
    rec.tw = 60;
    rec.bysize = true;
    results("dfsurf", "puw1", {{0, 40}, {5000, 50}});
    plot({}, {{"rightpc", 70.0}});
    graph("P1", 2, "dfsurf", {{"leftpc", 75.0}, {"vmin", 0.0}, {"vmax", 40000.0}, {"vinc", 10000.0}});
    for (int k = 0; k < 3; ++k)
        curve("P1", 1, k + 1, "PUW1",
              {{"labtext", QString(QChar('A' + k))}, {"labpos", "E"}, {"labvert", "B"}, {"xoffset", 0.1 * k}});
    plotsetcanvas(&rec);
    draw_depthplot("P1");
    const PlotFrame& f = plotframe();
    const double right1 = f.areax + 0.7 * f.areawidth, left2 = f.areax + 0.75 * f.areawidth;

    // Value labels: every one the scales ask for (0..90 and 100; 0..30000 and 40000), none
    // over another, none into the neighbour or off the page, all above the graph titles.
    std::vector<std::pair<QRectF, QString>> under;
    for (const auto& c : calls("plottextcentre"))
        if (c.call.args[1] > f.areay && c.call.args[1] < f.areay + 0.2) {
            const double w = plotpixtoinch(60 * c.font.size / 8), h = plotpixtoinch(rec.th * c.font.size / 8);
            under.push_back({QRectF(c.call.args[0] - w / 2, c.call.args[1], w, h), c.call.text});
        }
    QStringList texts;
    for (size_t i = 0; i < under.size(); ++i) {
        const QRectF& r = under[i].first;
        texts << under[i].second;
        EXPECT_TRUE(r.right() <= left2 + 1e-9 || r.left() >= right1 - 1e-9) << under[i].second.toStdString();
        EXPECT_TRUE(r.right() <= (right1 + left2) / 2 + 1e-9 || r.left() >= (right1 + left2) / 2 - 1e-9)
            << under[i].second.toStdString();
        EXPECT_LE(r.right(), plotpagewidth());
        EXPECT_LE(r.bottom(), f.areay + 0.23 + 1e-9) << under[i].second.toStdString();
        for (size_t j = i + 1; j < under.size(); ++j)
            EXPECT_FALSE(r.intersects(under[j].first))
                << under[i].second.toStdString() << " " << under[j].second.toStdString();
    }
    texts.sort();
    EXPECT_EQ(texts, QStringList({"0", "0", "10", "100", "10000", "20", "20000", "30", "30000", "40", "40000", "50",
                                  "60", "70", "80", "90"}));
    // Every tick is drawn: the graph-1 ticks 0..100 reach below the frame.
    int ticks = 0;
    for (const auto& c : calls("plotline"))
        ticks += std::abs(c.call.args[3] - (f.areay + 0.05)) < 1e-9;
    EXPECT_EQ(ticks, 11 + 5);

    // Curve-end labels: all three drawn, none over another, all inside the frame height.
    std::vector<QRectF> boxes;
    for (const auto& c : calls("plottext"))
        if (c.call.text.size() == 1 && c.call.text[0].isUpper() && c.call.args[1] < f.areay)
            boxes.emplace_back(c.call.args[0], c.call.args[1], plotpixtoinch(60), plotpixtoinch(rec.th));
    ASSERT_EQ(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_LE(boxes[i].bottom(), f.areay + 1e-9);
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
    }
}

// Every scale label reads its gridline's value exactly, with the decimals the
// increment needs and no more, and all stand on one line.
TEST_F(DepthDraw, ScaleLabelsReadTheirGridlinesValuesOnOneLine) {
    const struct Case {
        double vmin, vmax, vinc;
        QStringList want;
    } cases[] = {
        {0, 10, 2.5, {"0", "2.5", "5", "7.5", "10"}},
        {0, 3, 0.5, {"0", "0.5", "1", "1.5", "2", "2.5", "3"}},
        {0, 1, 0.25, {"0", "0.25", "0.5", "0.75", "1"}},
        {-40, 240, 40, {"-40", "0", "40", "80", "120", "160", "200", "240"}},
        {0.5, 3, 0.5, {"0.5", "1", "1.5", "2", "2.5", "3"}},
        {0, 3000, 500, {"0", "500", "1000", "1500", "2000", "2500", "3000"}},
    };
    for (const Case& c : cases) {
        data::table("dplhdr").emptyDataSet();
        data::table("dplgph").emptyDataSet();
        plot({{"dmin", 0.0}, {"dmax", 10.0}, {"dinc", 2.5}}, {{"vmin", c.vmin}, {"vmax", c.vmax}, {"vinc", c.vinc}});
        reset_plotstate(); // build again
        rec.clear();
        plotsetcanvas(&rec);
        draw_depthplot("P1");
        const PlotFrame& f = plotframe();
        std::vector<std::pair<double, RecordingCanvas::RecordedCall>> under;
        for (const auto& call : calls("plottextcentre"))
            if (call.call.args[1] > f.areay && call.call.args[1] < f.areay + 0.2)
                under.push_back({call.call.args[0], call});
        std::stable_sort(under.begin(), under.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList texts;
        for (const auto& [x, call] : under) {
            texts << call.call.text;
            EXPECT_NEAR(call.call.args[1], under.front().second.call.args[1], 1e-9)
                << c.vinc << " " << call.call.text.toStdString();
        }
        EXPECT_EQ(texts, c.want) << c.vinc;
        QStringList depths;
        for (const auto& call : calls("plottextright"))
            if (call.call.args[0] == f.areax - 0.1)
                depths << call.call.text;
        EXPECT_EQ(depths, QStringList({"0", "2.5", "5", "7.5", "10"}));
    }
}

// An empty measured cell is no data: no marker at 0 and no line through 0;
// a measured 0 stays.
TEST_F(DepthDraw, EmptyMeasuredValuesAreNotDrawnAsZero) {
    data::Dataset& md = data::table("mdtad");
    const struct {
        double depth;
        QVariant rohl, puhl;
    } rows[] = {{1000, 50.0, 20.0}, {2000, QVariant(), QVariant()}, {3000, 0.0, 40.0}, {4000, 30.0, QVariant()}};
    for (const auto& r : rows) {
        md.append();
        md.setValue("depth", r.depth);
        md.setValue("rohl", r.rohl);
        md.setValue("puhl", r.puhl);
        md.post();
    }
    ASSERT_TRUE(data::savescen(md, "mdtad"));
    md.emptyDataSet();
    header("P1", {{"dmin", 0.0}, {"dmax", 5000.0}, {"dinc", 1000.0}});
    graph("P1", 1, "mdtad", {{"vmin", -100.0}, {"vmax", 100.0}, {"vinc", 50.0}});
    curve("P1", 1, 1, "ROHL", {{"symbol", 5}});
    curve("P1", 1, 2, "PUHL");
    drawpage("P1");
    draw_depthcurves("P1");
    std::vector<std::pair<double, double>> markers;
    for (const auto& c : calls("plotsymbol"))
        markers.push_back({c.call.args[0], c.call.args[1]});
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_NEAR(markers[0].first, at(50, 1000).x(), 1e-9);
    EXPECT_NEAR(markers[1].first, at(0, 3000).x(), 1e-9);
    EXPECT_NEAR(markers[1].second, at(0, 3000).y(), 1e-9);
    EXPECT_NEAR(markers[2].first, at(30, 4000).x(), 1e-9);
    // The pick-up line joins 1000 ft to 3000 ft and passes nothing at 0.
    const auto lines = thicklines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0][0], at(20, 1000).x(), 1e-6);
    EXPECT_NEAR(lines[0][2], at(40, 3000).x(), 1e-6);
    EXPECT_NEAR(lines[0][3], at(40, 3000).y(), 1e-6);
}

// The string diagram of a plot that starts deep in the hole (and ends above
// the bit) stays in its frame: casing, string and hole walls alike.
TEST_F(DepthDraw, StringDiagramStaysInsideADeepFrame) {
    plot({{"dmin", 7000.0}, {"dmax", 11000.0}, {"dinc", 1000.0}, {"dtflag", true}, {"dtwidth", 1.0}});
    addrow("scenario", {{"depth", 12000.0}});
    addrow("casing", {{"top", 0.0}, {"bot", 5000.0}, {"pod", 13.375}, {"pid", 12.4}, {"visible", true}});
    addrow("casing", {{"top", 4000.0}, {"bot", 9000.0}, {"pod", 9.625}, {"pid", 8.7}, {"visible", true}});
    addrow("hole", {{"depth", 0.0}, {"diam", 17.5}});
    addrow("hole", {{"depth", 5000.0}, {"diam", 12.25}});
    addrow("hole", {{"depth", 9000.0}, {"diam", 8.5}});
    addrow("string", {{"seq", 1}, {"cumlen", 1.0}, {"pod", 8.5}, {"pid", 3.0}, {"tjod", 8.5}, {"tjid", 3.0}});
    addrow("string", {{"seq", 2}, {"cumlen", 2000.0}, {"pod", 6.5}, {"pid", 2.8}, {"tjod", 6.5}, {"tjid", 2.8}});
    addrow("string", {{"seq", 3}, {"cumlen", 12000.0}, {"pod", 5.0}, {"pid", 4.2}, {"tjod", 6.5}, {"tjid", 3.25}});
    drawpage("P1");
    draw_stringdiagram();
    const PlotFrame& f = plotframe();
    const int ytop = plotypix(top()), ybot = plotypix(f.areay);
    int shapes = 0;
    for (const auto& op : rec.ops) {
        if (op.kind == Kind::Text)
            continue; // "Pipe" and "TJ" head the track above the frame
        ++shapes;
        for (const QPoint& p : op.pixels) {
            EXPECT_GE(p.y(), ytop) << int(op.kind);
            EXPECT_LE(p.y(), ybot) << int(op.kind);
        }
    }
    EXPECT_GT(shapes, 10);
}

// A track with an automatic scale and no curve (the interval track of the
// overpull kinds) shows no scale that would read as zero; it says it has no
// curve. A curve, or a scale the user gave, keeps the numbers.
TEST_F(DepthDraw, ATrackWithoutACurveShowsNoScaleButSaysSo) {
    results("dfsurf", "puw1", {{0, 40}, {5000, 50}});
    plot({}, {{"rightpc", 80.0}});
    graph("P1", 2, "dfsurf", {{"leftpc", 85.0}, {"vtitle", "Intervals"}});
    curve("P1", 1, 1, "PUW1");
    plotsetcanvas(&rec);
    draw_depthplot("P1");
    const PlotFrame& f = plotframe();
    const double l2 = f.areax + 0.85 * f.areawidth, r2 = f.areax + f.areawidth;
    QStringList under, inside;
    for (const auto& c : rec.calls) {
        if (!c.call.name.startsWith("plottext") || c.call.args.size() < 2)
            continue;
        const double x = c.call.args[0], y = c.call.args[1];
        if (x < l2 - 0.05 || x > r2 + 0.05)
            continue;
        if (y > f.areay && y < f.areay + 0.2)
            under << c.call.text;
        else if (y > top() && y < f.areay)
            inside << c.call.text;
    }
    EXPECT_TRUE(under.isEmpty()) << under.join(' ').toStdString();
    EXPECT_FALSE(inside.isEmpty());
    // Graph 1 keeps its scale.
    int under1 = 0;
    for (const auto& c : calls("plottextcentre"))
        under1 += c.call.args[1] > f.areay && c.call.args[1] < f.areay + 0.2 && c.call.args[0] < l2;
    EXPECT_EQ(under1, 11);
    // A note of the graph's own (an empty plot's reason) stands alone.
    addrow("dplnot", {{"plot", "P1"},
                      {"graph", 2},
                      {"no", 1},
                      {"text", "Why"},
                      {"visible", true},
                      {"drel", true},
                      {"vrel", true},
                      {"depth", 50.0},
                      {"value", 50.0},
                      {"user", false}});
    rec.clear();
    draw_depthplot("P1");
    int notes = 0;
    for (const auto& c : rec.calls)
        notes += c.call.name.startsWith("plottext") && c.call.args.size() >= 2 && c.call.args[0] > l2 - 0.05 &&
                 c.call.args[0] < r2 + 0.05 && c.call.args[1] > top() && c.call.args[1] < f.areay;
    EXPECT_EQ(notes, 1);
}

// The ink of one column of a picture from y0 to y1 as runs: lengths of
// alternating ink and paper, starting with ink.
std::vector<int> inkruns(const QImage& img, int x, int y0, int y1, QRgb ink) {
    std::vector<int> runs;
    bool on = true;
    int n = 0;
    for (int y = y0; y <= y1; ++y) {
        const bool here = (img.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF);
        if (here == on) {
            ++n;
            continue;
        }
        runs.push_back(n);
        on = here;
        n = 1;
    }
    runs.push_back(n);
    return runs;
}

// A dashed curve through many close points keeps its dashes: the pattern runs
// along the whole curve instead of starting again at every point. Likewise
// dotted and dash-dot curves, thin and thick.
TEST_F(DepthDraw, DashedCurvesThroughManyPointsKeepTheirPattern) {
    std::vector<std::pair<double, double>> rows;
    for (int d = 0; d <= 5000; d += 10) // 10 ft is about 0.014 in: every point is drawn
        rows.push_back({double(d), 55.0});
    results("dfsurf", "puw1", rows);
    plot({}, {{"grid", false}});
    const struct { int style, thick; } cases[] = {{4, 1}, {1, 1}, {3, 1}, {4, 2}};
    for (const auto& c : cases) {
        data::table("dplcrv").emptyDataSet();
        curve("P1", 1, 1, "PUW1", {{"style", c.style}, {"thick", c.thick}, {"colour", 12}});
        const QImage img = renderpicture([] { draw_depthplot("P1"); }, 96);
        ASSERT_FALSE(img.isNull());
        // The column of the curve: the one with most red ink.
        const QRgb red = qRgb(255, 0, 0);
        int best = -1, most = 0;
        for (int x = 0; x < img.width(); ++x) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                n += (img.pixel(x, y) & 0xFFFFFF) == (red & 0xFFFFFF);
            if (n > most)
                most = n, best = x;
        }
        ASSERT_GE(best, 0);
        const double scale = double(img.height()) / plotpageheight();
        const int y0 = int(std::ceil(1.0 * scale)) + 2, y1 = int(plotframe().areay * scale) - 2;
        const std::vector<int> runs = inkruns(img, best, y0, y1, red);
        int gaps = 0, longest = 0;
        for (size_t i = 1; i + 1 < runs.size(); i += 2) {
            gaps += runs[i] >= 2;
            longest = std::max(longest, runs[i - 1]);
        }
        EXPECT_GT(gaps, 20) << "style " << c.style << " thick " << c.thick;
        EXPECT_LT(longest, 20) << "style " << c.style << " thick " << c.thick;
    }
}

} // namespace

// Three curves starting close together at the top of the frame and fanning out
// downwards, each labelled at its start above the curve (as the friction-factor
// runs write them): every label is drawn whole inside the frame, none over
// another, none with a curve or frame side through its letters, and each reads
// as its own curve's: that curve is the nearest one on the label's line.
TEST_F(DepthDraw, EndLabelsStandClearOfEachOtherAndOfTheCurvesBesideTheirOwnCurve) {
    rec.tw = 6;
    rec.perchar = true;
    const QString texts[] = {"0.15", "0.2", "0.25"};
    const double starts[] = {50, 52, 54}, ends[] = {10, 30, 50};
    const char* fields[] = {"puw1", "puw2", "puw3"};
    data::Dataset& ds = data::table("dfsurf");
    for (const double d : {0.0, 5000.0}) {
        ds.append();
        ds.setValue("depth", d);
        for (int k = 0; k < 3; ++k)
            ds.setValue(fields[k], d == 0 ? starts[k] : ends[k]);
        ds.post();
    }
    data::savescen(ds, "dfsurf");
    header("P1", {{"dmin", 0.0}, {"dmax", 5000.0}, {"dinc", 1000.0}});
    graph("P1", 1, "dfsurf", {{"vmin", 0.0}, {"vmax", 100.0}, {"vinc", 10.0}});
    for (int k = 0; k < 3; ++k)
        curve("P1", 1, k + 1, QString::fromLatin1(fields[k]).toUpper(),
              {{"labtext", texts[k]},
               {"labpos", "S"},
               {"labhorz", "C"},
               {"labvert", "T"},
               {"yoffset", 0.05},
               {"labcol", 4}});
    ASSERT_TRUE(build_depthplot("P1"));
    rec.clear();
    draw_depthplot("P1");
    const PlotFrame& f = plotframe();
    const GraphSlot& s = plotengine().slot(1);
    const QRectF frame(QPointF(f.areax + s.left * f.areawidth, top()), QPointF(f.areax + s.right * f.areawidth, f.areay));
    frameof(1);
    const auto curvex = [&](int k, double y) { // page x of curve k at page depth y
        const double d = (y - top()) / (f.areay - top()) * 5000;
        return xpos_value(starts[k] + (ends[k] - starts[k]) * d / 5000);
    };
    std::vector<std::size_t> labels(3, rec.ops.size());
    for (std::size_t i = 0; i < rec.ops.size(); ++i)
        for (int k = 0; k < 3; ++k)
            if (rec.ops[i].kind == Kind::Text && rec.ops[i].text == texts[k]) {
                EXPECT_EQ(labels[size_t(k)], rec.ops.size()) << "drawn twice: " << texts[k].toStdString();
                labels[size_t(k)] = i;
            }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(texts[k].toStdString());
        ASSERT_LT(labels[size_t(k)], rec.ops.size());
        const QPolygonF& box = rec.ops[labels[size_t(k)]].outline;
        QRectF r(QPointF(plotxinch(int(box.boundingRect().left())), plotyinch(int(box.boundingRect().top()))),
                 QPointF(plotxinch(int(box.boundingRect().right())), plotyinch(int(box.boundingRect().bottom()))));
        EXPECT_TRUE(frame.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(r)) << r.top() << " " << frame.top();
        const double y = r.center().y();
        const auto distance = [&](int j) {
            const double x = curvex(j, y);
            return x < r.left() ? r.left() - x : x > r.right() ? x - r.right() : 0.0;
        };
        for (int j = 0; j < 3; ++j)
            if (j != k) {
                EXPECT_LT(distance(k), distance(j)) << "nearer " << texts[j].toStdString();
            }
    }
    for (const auto& [a, b] : rec.overlappingtexts())
        ADD_FAILURE() << rec.ops[a].text.toStdString() << " over " << rec.ops[b].text.toStdString();
    for (const auto& [t, l] : struckthroughtexts(rec))
        if (std::find(labels.begin(), labels.end(), t) != labels.end())
            ADD_FAILURE() << rec.ops[t].text.toStdString() << " struck by op " << l;
}
