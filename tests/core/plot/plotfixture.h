#pragma once

// The drawing layer on a small fake printer page (2 x 1.5 inches printable at
// 600 dpi, so pictures stay small) with a recording canvas; restored after.

#include "plot/hbqplot.h"

#include <gtest/gtest.h>

namespace zelkor::test {

// A recording canvas whose texts are a fixed size, so alignments are exact.
class FixedTextCanvas : public plot::RecordingCanvas {
public:
    using plot::RecordingCanvas::RecordingCanvas;
    int tw = 7, th = 10;
    bool bysize = false;  // sizes in proportion to the font size (tw, th at 8 points)
    bool perchar = false; // the width tw for each character
    int textwidth(const QString& t) override {
        const int w = perchar ? tw * int(t.size()) : tw;
        return bysize ? w * font.size / 8 : w;
    }
    int textheight(const QString&) override { return bysize ? th * font.size / 8 : th; }
};

class PlotLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot::resetplotlayer();
        plot::setprinterpagesource([](int orientation, plot::PrinterPage& p) {
            p.printer = QStringLiteral("fake");
            p.dpix = p.dpiy = 600;
            p.width = orientation == 1 ? 900 : 1200;
            p.height = orientation == 1 ? 1200 : 900;
            p.orientation = orientation;
            p.paper = QPageSize(QSizeF(3, 2.5), QPageSize::Inch);
            p.margins = QMarginsF(0.5, 0.5, 0.5, 0.5);
            return true;
        });
        plot::plotinitpage();
        plot::plotlayer().screenppi = 96;
        plot::plotsetcanvas(&rec);
    }
    void TearDown() override {
        plot::plotsetcanvas(nullptr);
        plot::setprinterpagesource(nullptr);
        plot::resetplotlayer();
    }
    // Screen page at zoom 1 (96 pixels per inch).
    void screenpage() {
        plot::plotsetprinting(false);
        plot::plotsetbitmap(false, 0);
        plot::plotsetcanvas(&rec);
        plot::plotsetscreenscale(96, 1.0);
        plot::plotbegin();
        rec.clear();
    }
    // Picture page at dpi, zoom 1.
    void bitmappage(int dpi) {
        plot::plotsetcanvas(&rec);
        plot::plotsetbitmap(true, dpi);
        plot::plotsetbitmapscale(dpi, 1.0);
        plot::plotbegin();
        rec.clear();
    }
    FixedTextCanvas rec;
};

} // namespace zelkor::test
