// The rheology plot: the fits of the viscometer readings and the picture.

#include "plot/rheoplot.h"
#include "data/hbqutils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zelkor;
using namespace zelkor::plot;

// The readings run from 600 rpm down to 3 rpm, and 0 means not measured. From 60 and 40 follow PV
// = 60 - 40 = 20 and YP = 40 - 20 = 20; the yield stress is 2 x 7 - 8 = 6. The exponents agree
// with 3.32 x log10(60 / 40) = 0.5846 and, less the yield stress, 3.32 x log10(54 / 34) = 0.6670.
TEST(RheoPlot, Fits) {
    const RheoPlotData d = rheoplotdata(60, 40, 0, 0, 8, 7);
    EXPECT_EQ(d.pv, 20.0);
    EXPECT_EQ(d.yp, 20.0);
    EXPECT_EQ(d.tau0, 6.0);
    EXPECT_NEAR(d.plN, 0.5846, 5e-5);
    EXPECT_NEAR(d.hbN, 0.6670, 5e-5);
    ASSERT_TRUE(d.fits);
    // Both fits pass through the 300 rpm reading (511 1/s).
    EXPECT_NEAR(rheoplstress(d, 300), 40.0, 0.01);
    EXPECT_NEAR(rheohbstress(d, 300), 40.0, 0.01);
    // The wider tolerance is needed because 3.32 is a rounded factor: the curve gives about 59.99
    // at 600 rpm.
    EXPECT_NEAR(rheohbstress(d, 600), 60.0, 0.05);
    // The axis ends at the next ten above the largest reading, even if that is a multiple of ten
    // itself: 60 gives 70, 50 gives 60 and no reading gives 10.
    EXPECT_EQ(d.ymax, 70.0);
    ASSERT_EQ(d.points.size(), 4u);
    EXPECT_EQ(d.points.front(), QPointF(3, 7));
    EXPECT_EQ(d.points.back(), QPointF(600, 60));

    EXPECT_EQ(rheotitle(rheoplotdata(65, 40, 33, 24, 8, 7)), "Rheology models 65/40/33/24/8/7");
    EXPECT_EQ(rheotitle(rheoplotdata(0, 40, 33, 24, 8, 7.5)), "Rheology models 40/33/24/8/7.5");
    EXPECT_EQ(rheoplotdata(50, 30, 0, 0, 0, 0).ymax, 60.0);
    const RheoPlotData none = rheoplotdata(0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(none.points.empty());
    EXPECT_EQ(none.ymax, 10.0);
    EXPECT_FALSE(none.fits);
    // Without readings the ratios have nothing to divide, yet the exponents must stay finite
    // numbers.
    EXPECT_TRUE(std::isfinite(none.plN) && std::isfinite(none.hbN));
}

TEST(RheoPlot, Picture) {
    const RheoPlotData d = rheoplotdata(60, 40, 0, 0, 8, 7);
    plot::RecordingCanvas c;
    drawrheoplot(c, d, 1000, 800, {"W-1", "Base case", 1.0, "lb/100ft2"});
    // Frame: x from 100 to 900, y from 80 (70 dial) to 720 (0).
    const auto ellipses = c.opsOf(plot::RecordingCanvas::Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 4u);
    // The 600 rpm point at (900, 720 - 60/70 x 640).
    EXPECT_EQ(ellipses.back().pixels[0], QPoint(900 - 3, int(std::lround(720 - 60.0 / 70 * 640)) - 3));
    EXPECT_EQ(ellipses.back().brush.colour, 0x000000u);

    // The Bingham line from the 600 rpm point to the yield point on the y axis.
    bool bingham = false;
    int green = 0, red = 0;
    for (const auto& op : c.opsOf(plot::RecordingCanvas::Kind::Line)) {
        // Colours hold red in the lowest byte, so 0xFF0000 is blue. The yield point of 20 lies at
        // 720 - 20/70 x 640, about 537.
        if (op.pen.colour == 0xFF0000 && op.pixels[1] == QPoint(100, int(std::lround(720 - 20.0 / 70 * 640))))
            bingham = true;
        green += op.pen.colour == 0x00FF00;
        red += op.pen.colour == 0x0000FF;
    }
    EXPECT_TRUE(bingham);
    EXPECT_EQ(green, 28); // 0 to 10, 20 ... 100, 200, 250 ... 600 rpm
    EXPECT_EQ(red, 28);

    QStringList texts;
    for (const auto& op : c.opsOf(plot::RecordingCanvas::Kind::Text))
        texts << op.text;
    EXPECT_TRUE(texts.contains("Fann readings on Y axis v Fann rpm on X Axis"));
    EXPECT_TRUE(texts.contains("Well: W-1   Scenario: Base case"));
    EXPECT_TRUE(texts.contains("Rheology models 60/40/8/7"));
    EXPECT_TRUE(texts.contains("Bingham Plastic PV = 20.00   YP = 20.00 lb/100ft2"));
    EXPECT_TRUE(
        texts.contains("Herschel-Bulkley n = 0.6670   k =" + data::floattext(d.hbK, 7, 4) + " lb/100ft2*sec^-n"));
    EXPECT_TRUE(texts.contains("Power Law n = 0.5846   k =" + data::floattext(d.plK, 7, 4) + " lb/100ft2*sec^-n"));
    EXPECT_TRUE(texts.contains(data::intalign(70, 3)));
    EXPECT_TRUE(texts.contains("600"));

    // Readings that allow no fit: points and the Bingham line, no curves.
    c.clear();
    // Equal readings give a ratio of 1 and so an exponent of 0, which is no usable fit.
    drawrheoplot(c, rheoplotdata(40, 40, 0, 0, 0, 0), 1000, 800, {});
    for (const auto& op : c.opsOf(plot::RecordingCanvas::Kind::Line))
        EXPECT_NE(op.pen.colour, 0x00FF00u);
    EXPECT_EQ(c.opsOf(plot::RecordingCanvas::Kind::Ellipse).size(), 2u);
}
