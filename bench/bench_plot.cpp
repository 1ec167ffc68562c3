// Drawing-layer speed: the page-inch mapping and clipping that run once per
// plotted point, and a long curve drawn into a 200 dpi picture.

#include "plot/hbqplot.h"
#include "plot/plotframe.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zelkor::plot;

namespace {

// A sine curve of n points across a 7 x 10 inch page.
void curve(int n) {
    // n points make n - 1 segments, each starting where the last one ended. x swings between 1 and
    // 7 inches while y climbs from 0.5 to just under 9.5.
    for (int i = 1; i < n; ++i) {
        const double y0 = 0.5 + 9.0 * (i - 1) / n, y1 = 0.5 + 9.0 * i / n;
        plotline(4 + 3 * std::sin(y0 * 7), y0, 4 + 3 * std::sin(y1 * 7), y1);
    }
}

void setpage() {
    setprinterpagesource([](int, PrinterPage& p) {
        p.width = 7 * 600;
        p.height = 10 * 600;
        return true;
    });
    plotinitpage();
}

void linesIntoPicture(benchmark::State& state) {
    setpage();
    QImage image(7 * 200, 10 * 200, QImage::Format_RGB32);
    const int n = int(state.range(0));
    for (auto _ : state) {
        QPainter painter(&image);
        PainterCanvas canvas(&painter);
        plotsetcanvas(&canvas);
        plotsetbitmap(true, 200);
        plotsetbitmapscale(image.height(), plotpageheight());
        plotbegin();
        curve(n);
        plotend();
        // The canvas dies at the end of this pass, so the plot layer must let go of it first.
        plotsetcanvas(nullptr);
    }
    // Bitmap mode is shared plot state; it is switched off here so that it does not carry over
    // into later benchmarks.
    plotsetbitmap(false, 0);
    state.SetItemsProcessed(state.iterations() * n);
}

void polygonPoints(benchmark::State& state) {
    setpage();
    const int n = int(state.range(0));
    for (auto _ : state) {
        plotpolystart(20);
        // x runs from 1 to about 11 for 100,000 points, so those past i = 60,000 lie beyond the
        // 7-inch page width.
        for (int i = 0; i < n; ++i)
            plotpolyadd(1 + i * 1e-4, 2 + (i % 7) * 0.01);
        benchmark::DoNotOptimize(plotlayer().polypoints.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void clipSegments(benchmark::State& state) {
    PlotFrame& f = plotframe();
    f.framex = 1;
    f.frameright = 5;
    f.cliptop = 1;
    f.clipbottom = 9;
    // x slides both ends of the segment. At 0 it runs from (0, 0) to (6, 10) with both ends
    // outside the frame; at 3 it runs from (3, 2.1) to (3, 7), wholly inside. Past 6 it starts
    // over.
    double x = 0;
    for (auto _ : state) {
        f.segx1 = float(x);
        f.segy1 = float(x * 0.7);
        f.segx2 = 6 - x;
        f.segy2 = 10 - x;
        clip_segment(true);
        benchmark::DoNotOptimize(f.clipx1);
        x = x > 6 ? 0 : x + 0.001;
    }
}

} // namespace

BENCHMARK(linesIntoPicture)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(polygonPoints)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(clipSegments);
