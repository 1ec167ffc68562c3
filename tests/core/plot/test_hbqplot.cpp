#include "data/hbqutils.h"
#include "plot/hbqplot.h"
#include "plot/textcheck.h"
#include "plotfixture.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <gtest/gtest.h>
#include <numeric>

using namespace zelkor;
using namespace zelkor::plot;
using Kind = RecordingCanvas::Kind;
using test::PlotLayerTest;

namespace {

TEST(PlotPalette, ColourNumbersAndTable) {
    EXPECT_EQ(plotrgb(0), 0u);
    EXPECT_EQ(plotrgb(15), 0xFFFFFFu);
    EXPECT_EQ(plotrgb(40), 0xFF8000u); // red 0, green 128, blue 255
    EXPECT_EQ(plotrgb(41), 41u);       // above 40: the number is the colour
    EXPECT_EQ(plotrgb(0x123456), 0x123456u);
    EXPECT_EQ(plotrgb(-3), 0u);
    // The plot palette differs from the controls' table only in two pale tints.
    for (int n = 0; n <= 40; ++n) {
        if (n == 25 || n == 28)
            EXPECT_NE(data::stdcolours[n], data::utilcolours[n]) << n;
        else
            EXPECT_EQ(data::stdcolours[n], data::utilcolours[n]) << n;
    }
    EXPECT_EQ(data::colorFromBgr(plotrgb(25)), QColor(192, 192, 255));
    EXPECT_EQ(data::colorFromBgr(plotrgb(28)), QColor(255, 192, 192));
    EXPECT_EQ(data::colorFromBgr(plotrgb(39)), QColor(166, 202, 240));
}

TEST_F(PlotLayerTest, LineStyleCodes) {
    struct Case {
        int code, style, width;
    } cases[] = {{-1, psClear, 1},     {0, psSolid, 1}, {1, psDot, 1},   {2, psDashDot, 1},
                 {3, psDashDotDot, 1}, {4, psDash, 1},  {5, psSolid, 2}, {7, psSolid, 4}};
    for (const Case& c : cases) {
        plotpenwidth(9);
        plotlinestyle(c.code);
        EXPECT_EQ(rec.pen.style, c.style) << c.code;
        EXPECT_EQ(rec.pen.width, c.width) << c.code;
    }
    EXPECT_EQ(plotpenstyleof(1), psDot);
    EXPECT_EQ(plotpenstyleof(4), psDash);
    EXPECT_EQ(plotpenstyleof(-1), psSolid);
    EXPECT_EQ(plotpenstyleof(9), psSolid);
}

TEST_F(PlotLayerTest, ModesExcludeEachOther) {
    plotsetprinting(true);
    plotsetbitmap(true, 200);
    EXPECT_TRUE(plotlayer().bitmapmode);
    EXPECT_FALSE(plotisprinting());
    plotsetprinting(true);
    EXPECT_FALSE(plotlayer().bitmapmode);
    // dpi 0: the screen's resolution and zoom.
    plotsetscreenscale(48, 1.0);
    plotsetbitmap(true, 0);
    EXPECT_EQ(plotlayer().bitmapdpi, 96);
    EXPECT_DOUBLE_EQ(plotlayer().bitmapzoom, 0.5);
    plotsetbitmap(true, 600);
    EXPECT_DOUBLE_EQ(plotlayer().bitmapzoom, 6.25);
}

TEST_F(PlotLayerTest, PageComesFromThePrinterInItsOrientation) {
    EXPECT_DOUBLE_EQ(plotpagewidth(), 2.0);
    EXPECT_DOUBLE_EQ(plotpageheight(), 1.5);
    plotsetorientation(1);
    plotinitpage();
    EXPECT_DOUBLE_EQ(plotpagewidth(), 1.5);
    EXPECT_DOUBLE_EQ(plotpageheight(), 2.0);
    plotsetaspect(3, 1);
    EXPECT_DOUBLE_EQ(plotpagewidth(), 6.0);
}

TEST(PlotPage, VirtualPageWithoutAPrinter) {
    setprinterpagesource([](int, PrinterPage&) { return false; }); // a source that finds no printer
    const PrinterPage p = printerpage(0);
    setprinterpagesource(nullptr);
    const bool inches = QLocale().measurementSystem() != QLocale::MetricSystem;
    EXPECT_TRUE(p.printer.isEmpty());
    EXPECT_EQ(p.dpix, 600);
    EXPECT_EQ(p.dpiy, 600);
    const QSizeF sheet = QPageSize(inches ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Inch);
    EXPECT_EQ(p.width, int((sheet.width() - 0.5) * 600));
    EXPECT_EQ(p.height, int((sheet.height() - 0.5) * 600));
    if (inches) {
        EXPECT_EQ(QSize(p.width, p.height), QSize(4800, 6300));
    }
    const PrinterPage l = virtualpage(1);
    EXPECT_EQ(l.width, p.height);
    EXPECT_EQ(l.height, p.width);
}

TEST_F(PlotLayerTest, BeginSetsTheDeviceResolutionOfEachMode) {
    // Screen at half zoom; the scroll range grows to the page width (at the
    // previous page's resolution, here none) plus 20.
    plotsetscreenscale(48, 1.0);
    int range = 5;
    plotbegin(&range);
    EXPECT_EQ(range, 20);
    EXPECT_EQ(plotlayer().deviceppi, 48);
    EXPECT_EQ(plotlayer().pageppi, 48);
    EXPECT_DOUBLE_EQ(plotgetscale(), 0.5);
    EXPECT_DOUBLE_EQ(plotlayer().zoomratio, 0.5);
    plotbegin(&range);
    EXPECT_EQ(range, 2 * 48 + 20);
    // The page is filled white in screen and bitmap modes.
    ASSERT_FALSE(rec.opsOf(Kind::Rectangle).empty());
    EXPECT_EQ(rec.opsOf(Kind::Rectangle).back().brush.colour, 0xFFFFFFu);

    plotsetbitmap(true, 200);
    plotsetbitmapscale(300, 1.5);
    plotbegin();
    EXPECT_EQ(plotlayer().deviceppi, 200);
    EXPECT_DOUBLE_EQ(plotgetscale(), 1.0);

    RecordingCanvas job(true);
    plotsetprinting(true);
    plotsetcanvas(&job);
    plotbegin();
    plotbegin(); // a job still open is ended first
    plotend();
    EXPECT_EQ(plotlayer().deviceppi, 600);
    EXPECT_DOUBLE_EQ(plotgetscale(), 6.25);
    std::vector<Kind> kinds;
    for (const auto& op : job.ops)
        kinds.push_back(op.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::BeginDoc, Kind::EndDoc, Kind::BeginDoc, Kind::EndDoc}));
}

TEST_F(PlotLayerTest, InchesRoundToPixelsHalvesToEven) {
    bitmappage(100);
    EXPECT_EQ(plotxpix(0.005), 0); // 0.5 -> 0
    EXPECT_EQ(plotxpix(0.015), 2); // 1.5 -> 2
    EXPECT_EQ(plotypix(0.025), 2); // 2.5 -> 2
    EXPECT_EQ(plotinchtopix(1.0), 100);
    EXPECT_DOUBLE_EQ(plotxinch(150), 1.5);
    plotsetorigin(0.5, 0, 1); // offsets are fractions of the page
    EXPECT_EQ(plotxpix(0), 100);
    EXPECT_DOUBLE_EQ(plotxinch(100), 0.0);
}

TEST_F(PlotLayerTest, LineInsideOnePixelIsSkipped) {
    screenpage();
    plotline(1.0, 1.0, 1.004, 1.0); // 96 and 96.38: one pixel
    EXPECT_TRUE(rec.opsOf(Kind::Line).empty());
    ASSERT_EQ(rec.callsOf("plotline").size(), 1u);
    plotline(1.0, 1.0, 1.01, 1.0);
    ASSERT_EQ(rec.opsOf(Kind::Line).size(), 1u);
    EXPECT_EQ(rec.opsOf(Kind::Line)[0].pixels, (std::vector<QPoint>{{96, 96}, {97, 96}}));
    // A thick line on one pixel still draws its base and its offsets.
    rec.clear();
    plotthickline(2, 1.0, 1.0, 1.0, 1.0);
    EXPECT_EQ(rec.opsOf(Kind::Line).size(), 3u);
}

// Perpendicular offsets of a horizontal thick line, one side (y below the base).
std::vector<int> offsets(const RecordingCanvas& rec) {
    std::vector<int> out;
    const auto lines = rec.opsOf(Kind::Line);
    const int base = lines.at(0).pixels[0].y();
    for (const auto& op : lines)
        if (op.pixels[0].y() > base)
            out.push_back(op.pixels[0].y() - base);
    return out;
}

TEST_F(PlotLayerTest, ThickLineBandPerMode) {
    std::vector<int> seq17(17);
    std::iota(seq17.begin(), seq17.end(), 1);
    bitmappage(600);
    plotthickline(3, 0.1, 0.5, 1.5, 0.5); // w = 3 x 600 / 100 = 18
    EXPECT_EQ(rec.opsOf(Kind::Line).size(), 1u + 2 * 17);
    EXPECT_EQ(offsets(rec), seq17);

    screenpage();
    plotthickline(3, 0.1, 0.5, 1.5, 0.5);
    EXPECT_EQ(offsets(rec), (std::vector<int>{1, 2}));

    RecordingCanvas job(true);
    plotsetprinting(true);
    plotsetcanvas(&job);
    plotbegin();
    plotthickline(2, 0.1, 0.5, 1.5, 0.5); // w = 4: offsets 1..3 and 5..7, not 4
    std::vector<int> got = offsets(job);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 5, 6, 7}));
    plotend();
}

TEST_F(PlotLayerTest, MarkerSizesAndShapes) {
    bitmappage(600);
    plotpencolour(12);
    plotsymbol(1.0, 1.0, 5, 4); // half size (4 + 2) x 600 / 96 = 37.5 -> 37
    auto rects = rec.opsOf(Kind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pixels, (std::vector<QPoint>{{600 - 37, 600 - 37}, {600 + 37, 600 + 37}}));
    EXPECT_EQ(rects[0].pen.width, 12); // 2 x 600 / 96 truncated
    EXPECT_EQ(rects[0].brush.colour, 0xFFFFFFu);

    screenpage();
    plotpencolour(12);
    plotbrushstyle(bsDiagCross);
    plotpenstyle(psDot);
    plotmarker(50, 50, 7, 5);
    plotmarker(50, 50, 8, 5);
    plotmarker(50, 50, 12, 5);
    auto polys = rec.opsOf(Kind::Polygon);
    ASSERT_EQ(polys.size(), 3u);
    EXPECT_EQ(polys[0].pixels.back(), QPoint(50, 55)); // 7: point down
    EXPECT_EQ(polys[1].pixels.back(), QPoint(50, 45)); // 8: point up
    EXPECT_EQ(polys[2].pixels.size(), 4u);             // 12: a diamond in the pen colour
    EXPECT_EQ(polys[2].brush.colour, plotrgb(12));
    EXPECT_EQ(polys[2].pen.style, psSolid);
    // Brush and pen style come back; the pen keeps the marker width.
    EXPECT_EQ(rec.brush.style, bsDiagCross);
    EXPECT_EQ(rec.pen.style, psDot);
    rec.clear();
    plotpenwidth(1);
    plotmarker(50, 50, 16, 5);
    EXPECT_TRUE(rec.ops.empty());
    EXPECT_EQ(rec.pen.width, 2);

    // Symbol 1: each bar twice, one pixel apart.
    plotmarker(50, 50, 1, 3);
    EXPECT_EQ(rec.opsOf(Kind::Line).size(), 4u);
    EXPECT_EQ(rec.opsOf(Kind::Line)[1].pixels[0], QPoint(51, 47));
}

TEST_F(PlotLayerTest, TextAlignments) {
    screenpage();
    rec.tw = 7;
    plottextcentre(QStringLiteral("x"), 1.0, 1.0);
    plottextright(QStringLiteral("x"), 1.0, 1.0);
    const auto texts = rec.opsOf(Kind::Text);
    EXPECT_EQ(texts[0].pixels[0], QPoint(96 - 3, 96)); // half of 7 towards zero
    EXPECT_EQ(texts[1].pixels[0], QPoint(96 - 7, 96));
    EXPECT_DOUBLE_EQ(plottextwidth(QStringLiteral("x")), 7.0 / 96);

    // Rotated: at 0 degrees "R","B" ends at the anchor with its bottom on it;
    // at 90 degrees "C","C" is centred on it. The brush is left clear.
    rec.clear();
    rec.tw = 40;
    rec.th = 10;
    plotbrushstyle(bsSolid);
    plottextrot(QStringLiteral("t"), QStringLiteral("R"), QStringLiteral("B"), 1.0, 1.0, 0);
    plottextrot(QStringLiteral("t"), QStringLiteral("C"), QStringLiteral("C"), 1.0, 1.0, 90);
    plottextrot(QStringLiteral("t"), QStringLiteral("r"), QStringLiteral("x"), 1.0, 1.0, 30.04);
    const auto rot = rec.opsOf(Kind::Text);
    EXPECT_EQ(rot[0].pixels[0], QPoint(96 - 40, 96 - 10));
    EXPECT_EQ(rot[1].pixels[0], QPoint(96 - 5, 96 + 20));
    EXPECT_EQ(rot[1].angle, 90);
    EXPECT_EQ(rot[2].pixels[0], QPoint(96, 96)); // lower case is no alignment
    EXPECT_EQ(rot[2].angle, 30.0);               // tenths of a degree
    EXPECT_EQ(rec.brush.style, bsClear);
    ASSERT_EQ(rec.callsOf("plottextrot").size(), 3u);
    EXPECT_EQ(rec.callsOf("plottextrot")[0].call.align, (QStringList{"R", "B"}));
}

TEST_F(PlotLayerTest, FontSizePerMode) {
    plotsetscreenscale(48, 1.0);
    plotbegin();
    plotfontsize(10);
    EXPECT_EQ(rec.font.size, 5);
    plotsetbitmap(true, 600);
    plotsetbitmapscale(600, 1.0);
    plotbegin();
    plotfontsize(10); // 10 x 1 x 600 / 96 = 62.5 -> 62
    EXPECT_EQ(rec.font.size, 62);
    EXPECT_EQ(rec.fontppi, 96);
    RecordingCanvas job(true);
    plotsetprinting(true);
    plotsetcanvas(&job);
    plotbegin();
    plotfontsize(10);
    EXPECT_EQ(job.font.size, 10);
    EXPECT_EQ(job.fontppi, 600);
    plotend();
}

TEST_F(PlotLayerTest, FrameAndFillRestoreWhatTheyChange) {
    screenpage();
    plotpencolour(3);
    plotpenmode(pmXor);
    plotpenstyle(psDash);
    plotbrushrgb(0x112233);
    plotbrushstyle(bsCross);
    plotframerect(12, 0.1, 0.1, 0.5, 0.5);
    plotfillrect(9, 0.1, 0.1, 0.5, 0.5);
    const auto r = rec.opsOf(Kind::Rectangle);
    EXPECT_EQ(r[0].brush.style, bsClear);
    EXPECT_EQ(r[0].pen.colour, plotrgb(12));
    EXPECT_EQ(r[1].pen.style, psClear);
    EXPECT_EQ(r[1].brush, (CanvasBrush{plotrgb(9), bsSolid}));
    EXPECT_EQ(rec.pen.colour, plotrgb(3));
    EXPECT_EQ(rec.pen.mode, pmCopy); // the frame leaves copy mode
    EXPECT_EQ(rec.pen.style, psDash);
    EXPECT_EQ(rec.brush, (CanvasBrush{0x112233, bsCross}));
}

TEST_F(PlotLayerTest, PolygonPoints) {
    screenpage();
    double x = 0, y = 0;
    plotpolystart(1);
    plotpolyfirst(x, y);
    EXPECT_EQ(x, -999);
    plotpolyadd(1.0, 1.0);
    plotpolyadd(1.0, 1.0); // the same point again: kept once
    for (int i = 0; i < 30; ++i)
        plotpolyadd(1.0 + i * 0.01, 2.0); // grows past its capacity
    EXPECT_EQ(plotlayer().polypoints.size(), 31);
    EXPECT_EQ(plotlayer().polysize, 41);
    plotpolyfirst(x, y);
    EXPECT_EQ(QPointF(x, y), QPointF(1.0, 1.0));
    plotpolylast(x, y);
    EXPECT_EQ(QPointF(x, y), QPointF(1.29, 2.0));
    plotpenstyle(psDot);
    plotpolyfill(0x00FF00, bsFDiagonal, false);
    const auto p = rec.opsOf(Kind::Polygon);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].pixels.size(), 31u);
    EXPECT_EQ(p[0].pen.style, psClear);
    EXPECT_EQ(p[0].brush, (CanvasBrush{0x00FF00, bsFDiagonal}));
    EXPECT_EQ(rec.pen.style, psSolid);
    EXPECT_EQ(rec.brush, (CanvasBrush{0xFFFFFF, bsSolid}));
    // A new polygon's first point is skipped only when it is (-999, last y).
    plotpolystart(5);
    plotpolyadd(-999, 2.0);
    EXPECT_TRUE(plotlayer().polypoints.isEmpty());
    plotpolyadd(-999, 3.0);
    EXPECT_EQ(plotlayer().polypoints.size(), 1);
}

TEST(PlotDrawing, GuardRefusesNestedDrawing) {
    DrawingGuard outer;
    EXPECT_TRUE(outer);
    {
        DrawingGuard inner;
        EXPECT_FALSE(inner);
    }
    EXPECT_TRUE(DrawingGuard::drawing());
}

} // namespace

namespace {

// The arc's rays are geometric directions from the centre: on a flat ellipse
// the arc must stop on the ray, not at the parametric angle of the same number.
TEST(PlotCanvasArc, EllipseArcEndsOnItsRays) {
    struct Case {
        int x3, y3, x4, y4; // ray points, relative to the centre (y downwards)
        int lo, hi;         // the ink's horizontal extent (relative to the centre), within 2 pixels
    };
    // Radii 100 x 50; the ray from 90 degrees (straight up) to the ray
    // through (-46, -50): on the ellipse that ray meets x = -46 * t with
    // (46t/100)^2 + (50t/50)^2 = 1, t = 0.9085, x = -41.8.
    const Case cases[] = {
        {0, -50, -46, -50, -42, 0}, // 90 .. 132.6 degrees (read as parametric: out to x = -68)
        {46, -50, 0, -50, 0, 42},   // mirror: 47.4 .. 90 degrees
        {100, 0, 46, -50, 42, 100}, // 0 .. 47.4 degrees: from the right end up to x = 41.8
    };
    for (const Case& c : cases) {
        QImage img(260, 160, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            PainterCanvas canvas(&p);
            canvas.pen.width = 1;
            const int cx = 130, cy = 80;
            canvas.arc(cx - 100, cy - 50, cx + 101, cy + 51, cx + c.x3, cy + c.y3, cx + c.x4, cy + c.y4);
        }
        int inked = 0, lo = 1000, hi = -1000;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) != QColor(Qt::white)) {
                    ++inked;
                    lo = std::min(lo, x - 130);
                    hi = std::max(hi, x - 130);
                }
        EXPECT_GT(inked, 20) << c.x4;
        EXPECT_NEAR(lo, c.lo, 2) << c.x3 << "," << c.x4;
        EXPECT_NEAR(hi, c.hi, 2) << c.x3 << "," << c.x4;
    }
}

} // namespace

namespace {

// A line through a label's letters is found; one through the gap beside or
// under it, hidden under a solid cell or a note's filled box, a faint grid
// under the text, or a clear pen is not.
TEST(TextCheck, FindsLinesThroughTheLettersOnly) {
    struct Case {
        const char* what;
        double angle;              // the text's
        double x1, y1, x2, y2;     // the line, in the text's own frame as fractions of its height (y down)
        int width = 1, style = psSolid;
        bool before = false, solidcell = false; // line drawn before the text; text on a solid cell
        bool struck;
        Rgb colour = 0;
        bool boxed = false; // a filled box drawn between the line and the text
    };
    const Case cases[] = {
        {"across the middle", 0, -2, 0.5, 5, 0.5, 1, psSolid, false, false, true},
        {"down through a digit", 0, 1, -1, 1, 2, 1, psSolid, false, false, true},
        {"under the baseline", 0, -2, 0.9, 5, 0.9, 1, psSolid, false, false, false},
        {"thick, under the baseline", 0, -2, 0.9, 5, 0.9, 7, psSolid, false, false, true},
        {"over the top", 0, -2, 0.05, 5, 0.05, 1, psSolid, false, false, false},
        {"beside the first digit", 0, -0.05, -1, -0.05, 2, 1, psSolid, false, false, false},
        {"ending short of it", 0, -2, 0.5, -0.2, 0.5, 1, psSolid, false, false, false},
        {"dashed, across", 0, -2, 0.5, 5, 0.5, 1, psDash, false, false, true},
        {"clear pen", 0, -2, 0.5, 5, 0.5, 1, psClear, false, false, false},
        {"drawn before a solid cell", 0, -2, 0.5, 5, 0.5, 1, psSolid, true, true, false},
        {"drawn after a solid cell", 0, -2, 0.5, 5, 0.5, 1, psSolid, false, true, true},
        {"drawn before a clear cell", 0, -2, 0.5, 5, 0.5, 1, psSolid, true, false, true},
        {"turned text, across", 90, -2, 0.5, 5, 0.5, 1, psSolid, false, false, true},
        {"turned text, beside", 90, -2, 0.95, 5, 0.95, 1, psSolid, false, false, false},
        {"slanted, through", 30, 0, 0, 2, 1, 1, psSolid, false, false, true},
        {"faint grid under it", 0, -2, 0.5, 5, 0.5, 1, psSolid, true, false, false, 0xC0C0C0},
        {"faint line over it", 0, -2, 0.5, 5, 0.5, 1, psSolid, false, false, true, 0xC0C0C0},
        {"red line under it", 0, -2, 0.5, 5, 0.5, 1, psSolid, true, false, true, 0x0000FF},
        {"under a note's box", 0, -2, 0.5, 5, 0.5, 1, psSolid, true, false, false, 0, true},
    };
    for (const Case& c : cases) {
        RecordingCanvas rec;
        rec.fontppi = 96;
        rec.font.size = 10;
        const QString text = QStringLiteral("3200");
        const double h = rec.textheight(text);
        // The text's own frame turned counter-clockwise about its corner (200, 200), y down.
        const double cs = std::cos(c.angle * M_PI / 180), sn = std::sin(c.angle * M_PI / 180);
        const auto at = [&](double u, double v) {
            return QPoint(int(std::lround(200 + h * (u * cs + v * sn))), int(std::lround(200 + h * (-u * sn + v * cs))));
        };
        const auto drawline = [&] {
            rec.pen.width = c.width;
            rec.pen.style = c.style;
            rec.pen.colour = c.colour;
            const QPoint a = at(c.x1, c.y1), b = at(c.x2, c.y2);
            rec.line(a.x(), a.y(), b.x(), b.y());
        };
        if (c.before)
            drawline();
        if (c.boxed) {
            rec.pen.colour = 0;
            rec.brush.style = bsSolid;
            rec.rectangle(150, 150, 300, 300);
        }
        rec.brush.style = c.solidcell ? bsSolid : bsClear;
        rec.text(200, 200, text, c.angle);
        if (!c.before)
            drawline();
        EXPECT_EQ(!struckthroughtexts(rec).empty(), c.struck) << c.what;
    }
}

} // namespace
