#pragma once

// Cross plots: up to 20 graphs on one page, each plotting one field of a data
// table against another (apparent against actual weight on bit, pressure
// against flow rate ...), with straight lines and text notes. Defined by the
// scenario tables cplhdr (page), cplgph (graphs), cplcrv (curves), cpllin
// (lines) and cplnot (notes); written by crosswriters.h and the editors.
//
//   build_crossplot(code)  reads the header and graph rows, fills one pool
//                          dataset per graph from its data source (display
//                          units), works out automatic scales and writes them
//                          back into cplgph (saved), and leaves plot state 1,
//                          current plot code `code` and plotengine().cross set.
//                          False after its one message.
//   draw_crossplot(code)   draws the page on the drawing layer's current canvas
//                          and mode (plotbegin ... plotend); builds first unless
//                          the engine holds this cross plot (a depth plot of the
//                          same code is never drawn as a cross plot). Use it as
//                          the PageDrawer of renderpicture/renderpdf or from a
//                          PlotPaper:  [code] { draw_crossplot(code); }
//
// Data sources of a graph (cplgph `table`, any case): dfwob, rfwob; the
// torque-and-drag, hydraulics and swab/surge surface tables; their profile
// tables, recalculated at the plot engine's bit depth on every build; the
// measured data mdtad, mdhyd, mdsas; the interval tables wobint, oplint (one
// row from the scenario record when switched off or empty); rockmech.
// Definition rows are read by plot code and graph directly, never through a
// filter made from the code.

#include "data/status.h"

#include <QString>
#include <QStringList>

#include <array>

namespace zelkor::plot {

// What a cross plot build keeps per graph slot beyond the shared GraphSlot
// (plotstate.h): both axes, the vertical extent and the titles.
struct CrossSlot {
    bool used = false; // a graph number of 1 or more and a data source
    int graph = 0, parent = 0;
    int xunit = 0, yunit = 0;
    double left = 0, right = 1, top = 1, bottom = 0; // fractions of the plot area
    bool grid = false;
    QString xtitle, ytitle;
    int xtick = 0, ytick = 0;
    float xmin = 0, xmax = 0, xinc = 0; // display units after the build
    float ymin = 0, ymax = 0, yinc = 0;
    bool automatic = false;
};

struct CrossPlot {
    QString legpos; // "S" or "B"
    int legrows = 5;
    int slotcount = 0;
    int lastytick = 0;                      // y tick count of the last graph row read
    std::array<CrossSlot, 21> graphslots{}; // 1-based
};

CrossPlot& crossplot();

bool build_crossplot(const QString& code);
void draw_crossplot(const QString& code);

// The passes draw_crossplot runs after the frame, in this order.
void draw_crosscurves(const QString& code);
void draw_crosslines(const QString& code);
void draw_crossnotes(const QString& code);

// The scale rule of an automatic or given axis: limits already in display
// units (-999 automatic, replaced by low/high), increment rule, rounding to
// whole increments. width is the graph's width as a fraction of the plot.
struct AxisScale {
    double min = -999, max = -999, inc = -999;
};
void crossaxisscale(AxisScale& a, int unit, double width, double factor);

} // namespace zelkor::plot
