// Path plots: one tick of the 3-D animation (the view turned, the plot built
// without saving and the page drawn) over a 3,000-station path with its floor
// shadow and drop lines, on a screen-sized picture; and the plan view.

#include "data/store.h"
#include "data/units.h"
#include "plot/hbqplot.h"
#include "plot/pathplot.h"
#include "plot/pathwriters.h"
#include "plot/plotstate.h"
#include "shell/context.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace zelkor;

namespace {

// The constructor fills a throwaway system directory, computes a path table and defines two plots
// over it. tmp is a member so that the directory lasts as long as the instance.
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
        // 3,000 stations 5 ft apart: vertical, then building and turning to 15,000 ft.
        data::Dataset& p = data::table("path");
        double n = 0, e = 0, t = 0;
        for (int i = 0; i < 3000; ++i) {
            // Inclination stays 0 down to 2,000 ft, then gains 0.03 degrees per foot: 30 degrees
            // at 3,000 ft, capped at 60 from 4,000 ft on.
            const double depth = i * 5.0, inc = depth < 2000 ? 0 : std::min(60.0, (depth - 2000) * 0.03);
            const double azi = 30 + depth * 0.004;
            // Each 5 ft step is resolved with this station's own angles. At 60 degrees it adds 2.5
            // ft to t and about 4.33 ft sideways, which the azimuth splits into north and east.
            n += 5 * std::sin(inc * M_PI / 180) * std::cos(azi * M_PI / 180);
            e += 5 * std::sin(inc * M_PI / 180) * std::sin(azi * M_PI / 180);
            t += 5 * std::cos(inc * M_PI / 180);
            p.append();
            p.setValue("depth", depth);
            p.setValue("tvd", t);
            p.setValue("north", n);
            p.setValue("east", e);
            p.setValue("reach", std::hypot(n, e));
            p.post();
        }
        plot::make_pathplot("3D", "3", "3D", "3D Plot", "", "", "TVD", "", "Calc", "C", 12, 2, "L");
        plot::set_pcurveflag("3D", 1, 1, "ahlab", true);
        plot::make_pathplot("PLAN", "P", "Plan", "Plan Plot", "", "East", "North", "", "Calc", "C", 12, 2, "L");
        plot::set_pcurveflag("PLAN", 1, 1, "ahlab", true);
        plot::setprinterpagesource(nullptr);
        plot::plotinitpage();
    }
};

Scenario& scenario() {
    // Built on the first call, which both benchmarks make ahead of their timed loops and before
    // Screen asks for the page size.
    static Scenario s;
    return s;
}

// A screen-sized picture of the page (96 pixels per inch).
struct Screen {
    // Keep this order: the painter needs the image and the canvas needs the painter, and
    // destruction in reverse ends the painter before its image goes.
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
    // The plot layer was handed a pointer to the canvas member, so it is taken back before the
    // members are destroyed.
    ~Screen() { plot::plotsetcanvas(nullptr); }
};

void animationTick3d(benchmark::State& state) {
    scenario();
    Screen screen;
    float rotation = 0;
    for (auto _ : state) {
        // The angle carries over from pass to pass, so the view keeps turning as it does in an
        // animation.
        rotation = plot::pathrotation(rotation, 5);
        plot::set_3dview(false, rotation, 0.5);
        plot::build_pathplot("3D", false);
        plot::draw_pathplot("3D");
    }
}

void drawPlan(benchmark::State& state) {
    scenario();
    Screen screen;
    // Built once outside the loop, so drawing alone is timed here, unlike the 3-D tick.
    plot::build_pathplot("PLAN", false);
    for (auto _ : state)
        plot::draw_pathplot("PLAN");
}

} // namespace

BENCHMARK(animationTick3d)->Unit(benchmark::kMillisecond);
BENCHMARK(drawPlan)->Unit(benchmark::kMillisecond);
