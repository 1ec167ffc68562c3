// Depth plots: building and drawing a five-graph standard-like plot over
// 2,000-row result tables on a screen-resolution picture, and one curve of
// 100,000 rows (thinned to steps of 0.01 inch while it is drawn), built and
// drawn as the user waits for it, and drawn alone.

#include "../tests/core/plot/depthstandard.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/plotstate.h"
#include "shell/context.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zelkor;

namespace {

struct Scenario {
    QTemporaryDir tmp;
    Scenario() {
        const QString sys = tmp.path() + "/", well = sys + "WELL1/", scen = well + "SC1/";
        QDirIterator it(QStringLiteral(ZELKOR_SYSDIR_BUILD), QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile::copy(f, sys + QFileInfo(f).fileName());
        }
        QDir().mkpath(scen);
        data::getdirectories({sys, well, scen, scen + "backup/", "P"});
        data::initdatasets();
        data::initunits();
        shell::context().wellname = "WELL1";
        shell::context().scenname = "SC1";
        test::standardscenario(2000);
        // One curve over 100,000 rows.
        data::Dataset& big = data::table("rfsurf");
        big.reserve(100000);
        const int fd = big.fieldIndex("depth"), fv = big.fieldIndex("puw1");
        for (int r = 0; r < 100000; ++r) {
            const int p = big.appendRaw();
            big.setCell(p, fd, r * 0.1);
            // A log-like trace: slow swings with a little noise (0.1 % of the scale).
            big.setCell(p, fv, 50 + 40 * std::sin(r * 0.001) + 10 * std::sin(r * 0.013) + 0.1 * (r % 3));
        }
        big.invalidateOrder();
        data::savescen(big, "rfsurf");
        plot::make_depthplot("BIG", "Log", "One long curve", "", "rfsurf", "Value", 0, "P", false, 0);
        plot::add_depthcurve("BIG", 1, 1, "puw1", "Value", false, 9, 0, 2);
        plot::setprinterpagesource(nullptr);
        plot::plotinitpage();
    }
};

Scenario& scenario() {
    static Scenario s;
    return s;
}

// A screen-sized picture of the page (96 pixels per inch).
struct Screen {
    QImage image;
    QPainter painter;
    plot::PainterCanvas canvas;
    Screen()
        : image(int(plot::plotpagewidth() * 96), int(plot::plotpageheight() * 96), QImage::Format_RGB32),
          painter(&image), canvas(&painter) {
        plot::plotsetprinting(false);
        plot::plotsetcanvas(&canvas);
        plot::plotsetscreenscale(image.height(), plot::plotpageheight());
    }
    ~Screen() { plot::plotsetcanvas(nullptr); }
};

void buildAndDrawStandardPlot(benchmark::State& state) {
    scenario();
    Screen screen;
    for (auto _ : state) {
        plot::reset_plotstate(); // build again every time
        plot::draw_depthplot("DFSUHL");
    }
}

void drawStandardPlot(benchmark::State& state) {
    scenario();
    Screen screen;
    plot::build_depthplot("DFSUHL");
    for (auto _ : state)
        plot::draw_depthplot("DFSUHL");
}

// What the user waits for: the plot built from the table (its display copy
// made) and drawn.
void curveOf100kRows(benchmark::State& state) {
    scenario();
    Screen screen;
    for (auto _ : state) {
        plot::reset_plotstate(); // build again every time
        plot::draw_depthplot("BIG");
    }
}

// The curves alone, drawn again over the built plot.
void drawCurveOf100kRows(benchmark::State& state) {
    scenario();
    Screen screen;
    plot::draw_depthplot("BIG"); // build and page geometry
    for (auto _ : state)
        plot::draw_depthcurves("BIG");
}

} // namespace

BENCHMARK(buildAndDrawStandardPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(drawStandardPlot)->Unit(benchmark::kMillisecond);
BENCHMARK(curveOf100kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(drawCurveOf100kRows)->Unit(benchmark::kMillisecond);
