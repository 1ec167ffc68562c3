#include "depthfixture.h"
#include "depthstandard.h"
#include "plot/plotoutput.h"

#include <QDir>
#include <QFileInfo>
#include <QRectF>

using namespace zelkor;
using namespace zelkor::plot;
using Kind = RecordingCanvas::Kind;

namespace {

class DepthStandard : public test::DepthPlotFixture {
protected:
    void SetUp() override {
        DepthPlotFixture::SetUp();
        test::standardscenario(2000);
        // Set ZELKOR_PLOT_OUT to a folder to keep the pictures for a look.
        out = qEnvironmentVariable("ZELKOR_PLOT_OUT");
        if (out.isEmpty())
            out = scen;
        out = data::withSlash(out);
    }
    QString out;
};

TEST_F(DepthStandard, RecordedLayout) {
    for (const char* code : {"DFSUHL", "DFPRTN"}) {
        rec.clear();
        plotsetcanvas(&rec);
        ASSERT_TRUE(build_depthplot(code)) << messages.join('|').toStdString();
        plotinitpage();
        draw_depthplot(code);
        ASSERT_EQ(current_plotcode(), code) << messages.join("\n").toStdString();
        const PlotFrame& f = plotframe();
        // Everything on the page; the graphs' frames, curves and shading between the frame's edges.
        for (const auto& op : rec.ops)
            for (const QPointF& p : op.inches) {
                EXPECT_GE(p.x(), -0.01) << code;
                EXPECT_LE(p.x(), plotpagewidth() + 0.01) << code;
                EXPECT_GE(p.y(), -0.01) << code;
                EXPECT_LE(p.y(), plotpageheight() + 0.01) << code;
            }
        const QRectF frame(f.areax - 0.01, 1.0 - 0.01, f.areawidth + 0.02, f.areaheight + 0.02);
        for (const auto& op : rec.opsOf(Kind::Polygon))
            for (const QPointF& p : op.inches) {
                if (p.y() < f.areay + 0.1) { // not a legend swatch
                    EXPECT_TRUE(frame.contains(p)) << code;
                }
            }
        // Legend cells never overlap: one text per cell.
        QSet<QPair<int, int>> cells;
        int legends = 0;
        for (const auto& c : calls("plottext"))
            if (c.call.args[1] >= f.legy0 - 1e-9 && c.call.args[1] < plotpageheight() - 0.3) {
                ++legends;
                cells.insert({int(std::lround(c.call.args[0] * 100)), int(std::lround(c.call.args[1] * 100))});
            }
        EXPECT_EQ(cells.size(), legends) << code;
        if (QLatin1String(code) == QLatin1String("DFSUHL")) {
            EXPECT_EQ(legends, 30);
            EXPECT_EQ(plotengine().graphcount, 5);
            EXPECT_GT(calls("plotthickline").size(), 30u * 50u); // every curve drew
        } else {
            EXPECT_EQ(legends, 6 + 5 + 1 + 2);              // curves, line, shadings
            EXPECT_FALSE(calls("plotfillrect").empty());    // casings and string
            // Two swatches, two areas, and the marks where the force graph's
            // floor of -199999 lbs cuts the deepest compression off.
            EXPECT_EQ(rec.opsOf(Kind::Polygon).size(), 4u + calls("plotedgemark").size());
        }
    }
}

TEST_F(DepthStandard, RendersToPngAndPdf) {
    for (const char* code : {"DFSUHL", "DFPRTN"}) {
        const QString c = QString::fromLatin1(code);
        // As the plot window does: build, then take the page in the plot's orientation.
        ASSERT_TRUE(build_depthplot(c));
        plotinitpage();
        const QImage image = renderpicture([c] { draw_depthplot(c); }, 150);
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(savepicture(image, out + c + ".png", "png"));
        ASSERT_TRUE(renderpdf([c] { draw_depthplot(c); }, out + c + ".pdf"));
        EXPECT_GT(QFileInfo(out + c + ".pdf").size(), 2000);
        // Hatched shading stays vector in a PDF: not an image of the area at 600 dpi.
        EXPECT_LT(QFileInfo(out + c + ".pdf").size(), 5'000'000);
        // Ink in every graph's frame.
        const PlotFrame& f = plotframe();
        for (int n = 1; n <= plotengine().graphcount; ++n) {
            const GraphSlot& s = plotengine().slot(n);
            const int x0 = int((f.areax + s.left * f.areawidth) * 150) + 3;
            const int x1 = int((f.areax + s.right * f.areawidth) * 150) - 3;
            int ink = 0;
            for (int y = int(1.1 * 150); y < int((f.areay - 0.1) * 150); y += 3)
                for (int x = x0; x < x1; x += 3)
                    ink += image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(ink, 50) << code << " graph " << n;
        }
    }
}

} // namespace
