/*
 * Draws a built cross plot on the current page: title block, shared y axis, graph frames with
 * their x axes, then curves, lines and notes. draw_crossplot works out the page geometry first,
 * which setframe turns into a rectangle and scales for one slot in the shared PlotFrame.
 * xpos_value and ypos_value depend on that frame, so it must be set before a slot's values are
 * placed. Positions are inches, with y growing down the page. The legend fills as curves and lines
 * are drawn, so their order is also its order.
 */
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/axislabels.h"
#include "plot/buildsteps.h"
#include "plot/crossplot.h"
#include "plot/depthplot.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "shell/context.h"
#include "shell/session.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace zelkor::plot {

namespace {
// The x labels' tops below the frame, the maximum's and zero's too: one line.
constexpr double kLabelDrop = 0.08;
} // namespace

using detail::DefRow;
using detail::plotrows;

namespace {

using detail::isauto;

// Page geometry of the drawing, inches.
struct Page {
    // Filled by draw_crossplot after plotbegin and read by setframe. B is the lower edge of the
    // plot area, measured from the top of the page, so the area runs from B - H down to B; L and
    // PW give its left edge and width.
    double W = 0, Ht = 0, L = 0, PW = 0, B = 0, H = 0;
};
Page page;

// The current frame becomes slot n's rectangle with its scales.
void setframe(int n) {
    // The slot's rectangle is kept as fractions of the plot area, with top and bottom counted up
    // from its lower edge. With L 0.5 and PW 7.75, a graph from 0 to 0.5 starts at 0.5 and is
    // 3.875 inches wide.
    const CrossSlot& s = crossplot().graphslots[size_t(n)];
    PlotFrame& f = plotframe();
    f.framex = page.L + s.left * page.PW;
    f.framewidth = (s.right - s.left) * page.PW;
    f.framey = page.B - s.bottom * page.H;
    f.frameheight = (s.top - s.bottom) * page.H;
    f.frameright = f.framex + f.framewidth;
    f.cliptop = f.framey - f.frameheight;
    f.clipbottom = f.framey;
    f.curxmin = s.xmin, f.curxmax = s.xmax, f.curxinc = s.xinc;
    f.curymin = s.ymin, f.curymax = s.ymax, f.curyinc = s.yinc;
    // Equal limits give a scale of 0 instead of a division by zero.
    f.curxscale = s.xmax != s.xmin ? f.framewidth / (s.xmax - s.xmin) : 0;
    f.curyscale = s.ymax != s.ymin ? f.frameheight / (s.ymax - s.ymin) : 0;
}

// The legend sample and text of a curve (symbol > 0: a marker) or line.
void legendentry(const QString& legend, bool newcol, int symbol, int thick) {
    if (data::alltrim(legend).isEmpty())
        return;
    next_legend(newcol);
    const PlotFrame& f = plotframe();
    const double lx = f.legx, ly = f.legy;
    // The marker sits at the middle of the 0.3 inch that a line sample fills, so texts of both
    // kinds line up.
    if (symbol > 0)
        plotsymbol(lx + 0.15, ly + 0.06, symbol, thick);
    else
        plotthickline(thick, lx, ly + 0.06, lx + 0.3, ly + 0.06);
    plotfont(QStringLiteral("Arial"), 8);
    plotfontstyle(QString());
    plotfontcolour(0);
    legend_text(legend, lx + 0.32, ly);
}

// Clips the segment p-q to the current frame; false when nothing is to be drawn.
bool clipseg(double& x1, double& y1, double& x2, double& y2, double xtol) {
    // Moves each end that lies outside onto the frame along the segment. An end moved earlier
    // still lies on the same line, so the later moves keep the slope. The four values are changed
    // in place, even when the result is then false, so a caller that needs the true ends passes
    // copies.
    const PlotFrame& f = plotframe();
    const double l = f.framex, r = f.frameright, t = f.cliptop, b = f.clipbottom;
    if ((x1 < l && x2 < l) || (x1 > r && x2 > r) || (y1 < t && y2 < t) || (y1 > b && y2 > b))
        return false;
    auto movex = [&](double& xa, double& ya, double xb, double yb, double edge) {
        if (xb != xa)
            ya = ya + (yb - ya) * (edge - xa) / (xb - xa);
        xa = edge;
    };
    auto movey = [&](double& xa, double& ya, double xb, double yb, double edge) {
        if (yb != ya)
            xa = xa + (xb - xa) * (edge - ya) / (yb - ya);
        ya = edge;
    };
    // Each end in turn onto the edge it is beyond, x edges first.
    auto intox = [&](double& xa, double& ya, double xb, double yb) {
        if (xa < l)
            movex(xa, ya, xb, yb, l);
        else if (xa > r)
            movex(xa, ya, xb, yb, r);
    };
    auto intoy = [&](double& xa, double& ya, double xb, double yb) {
        if (ya < t)
            movey(xa, ya, xb, yb, t);
        else if (ya > b)
            movey(xa, ya, xb, yb, b);
    };
    intox(x1, y1, x2, y2);
    intox(x2, y2, x1, y1);
    intoy(x1, y1, x2, y2);
    intoy(x2, y2, x1, y1);
    // A segment can pass outside a corner without being caught by the first test. In a frame from
    // 0 to 10 both ways, (-4, 2) to (2, -4) ends with both points moved to (-2, 0), outside the
    // left edge, and is refused here.
    for (double x : {x1, x2})
        if (x < l - xtol || x > r + xtol)
            return false;
    return true;
}

QString unitlabelof(int unit) {
    if (unit == 19)
        return data::units().wtlab() + QLatin1Char('/') + data::units().sflab();
    return data::unitlabel(unit);
}

// A unit label that is not blank is added in brackets. Without one, a title with no unit but a '<'
// after its first character goes through unittext; the factor f is only there for the call.
QString axistitle(const QString& title, int unit) {
    const QString lab = unitlabelof(unit);
    if (!data::alltrim(lab).isEmpty())
        return title + QStringLiteral(" (") + lab + QLatin1Char(')');
    if (unit < 1 && title.indexOf('<') > 0) {
        double f = 1;
        return data::unittext(title, f);
    }
    return title;
}

// Calls draw(n, row) for each visible row of a definition table in the graph
// of every used slot, in key order, with slot n the current frame.
template <class Draw> void eachslotrow(const QString& table, const QString& code, Draw&& draw) {
    const CrossPlot& cp = crossplot();
    for (int n = 1; n <= cp.slotcount; ++n) {
        if (!cp.graphslots[size_t(n)].used)
            continue;
        setframe(n);
        for (const DefRow& row : plotrows(table, code, cp.graphslots[size_t(n)].graph))
            if (row.b("visible"))
                draw(n, row);
    }
}

// The pen of a curve or line row, set again after its legend entry.
void rowpen(const DefRow& row, int symbol) {
    plotpencolour(row.i("colour"));
    plotlinestyle(row.i("style"));
    legendentry(row.s("legend"), row.b("newcol"), symbol, row.i("thick"));
    plotpencolour(row.i("colour"));
    plotlinestyle(row.i("style"));
}

} // namespace

void draw_crosscurves(const QString& code) {
    PlotEngine& e = plotengine();
    eachslotrow(QStringLiteral("cplcrv"), code, [&](int n, const DefRow& row) {
        data::Dataset& ds = e.data(n);
        const PlotFrame& f = plotframe();
        const int xi = ds.fieldIndex(data::alltrim(row.s("xfield")));
        const int yi = ds.fieldIndex(data::alltrim(row.s("yfield")));
        if (xi < 0 || yi < 0)
            return; // the build refuses such a plot; a changed definition is passed over
        const int symbol = std::max(0, row.i("symbol"));
        const int thick = row.i("thick");
        rowpen(row, symbol);

        // The points are taken in stored order, or by rising zfield when the row names one that
        // exists. The stable sort keeps the stored order among equal values.
        std::vector<int> order(size_t(ds.physicalCount()));
        std::iota(order.begin(), order.end(), 0);
        const int zi = ds.fieldIndex(data::alltrim(row.s("zfield")));
        if (!data::alltrim(row.s("zfield")).isEmpty() && zi >= 0)
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return ds.cellFloat(a, zi) < ds.cellFloat(b, zi); });
        bool first = true;
        double px = 0, py = 0;
        PlotCurve path(symbol == 0);
        EdgeMarks marks(f.framex, f.frameright, f.cliptop, f.clipbottom);
        for (int p : order) {
            // An empty cell (a value not measured) is no data, as -999 is not.
            if (ds.cellIsNull(p, xi) || ds.cellIsNull(p, yi))
                continue;
            const double x = ds.cellFloat(p, xi), y = ds.cellFloat(p, yi);
            if (isauto(x) || isauto(y))
                continue;
            const double qx = xpos_value(x), qy = ypos_value(y);
            // For a line, marks gets every valid point before any is passed over as first, too
            // close or out of the frame. The drawn pieces follow through piece, and finish comes
            // after the last point.
            if (symbol == 0)
                marks.point(qx, qy);
            if (symbol == 0 && first) {
                px = qx, py = qy, first = false;
                continue;
            }
            if (symbol > 0) {
                if (qx >= f.framex - 0.001 && qx <= f.frameright + 0.001 && qy >= f.cliptop - 0.001 &&
                    qy <= f.clipbottom + 0.001)
                    plotsymbol(qx, qy, symbol, thick);
                continue;
            }
            // Steps up to 0.01 inch are not drawn, but px and py stay where they are, so small
            // steps add up: with steps of 0.004 in one direction the third one draws 0.012.
            if (std::abs(qx - px) + std::abs(qy - py) <= 0.01)
                continue;
            // Copies are clipped, while px and py keep the true position. The next piece then
            // starts from the real point and keeps its slope.
            double x1 = px, y1 = py, x2 = qx, y2 = qy;
            // A piece wholly past one edge is passed over, but the curve moves on to its new
            // point, so it comes back in at the right place.
            const bool beyond = (x1 < f.framex && x2 < f.framex) || (x1 > f.frameright && x2 > f.frameright) ||
                                (y1 < f.cliptop && y2 < f.cliptop) || (y1 > f.clipbottom && y2 > f.clipbottom);
            if (beyond) {
                px = qx, py = qy;
                continue;
            }
            if (!clipseg(x1, y1, x2, y2, 0.0001))
                continue;
            plotthickline(thick, x1, y1, x2, y2);
            marks.piece(px, py, qx, qy, x1, y1, x2, y2);
            px = qx, py = qy;
        }
        if (symbol == 0)
            marks.finish();
    });
}

// Lines and notes are placed in their own graph's frame and scales (values
// in the units of the graph's axes, or per cent of the frame when relative).
void draw_crosslines(const QString& code) {
    eachslotrow(QStringLiteral("cpllin"), code, [&](int n, const DefRow& row) {
        const CrossSlot& s = crossplot().graphslots[size_t(n)];
        const double xf = data::unitfactor(s.xunit), yf = data::unitfactor(s.yunit);
        const PlotFrame& f = plotframe();
        const int thick = row.i("thick");
        rowpen(row, 0);
        // A relative x is a fraction of the frame's width, 0.5 being the middle; any other is a
        // stored value and needs xf before it is placed on the display scale.
        auto xat = [&](const char* v, const char* rel) {
            return row.b(rel) ? f.framex + row.f(v) * f.framewidth : xpos_value(row.f(v) * xf);
        };
        // A relative y counts up from the frame's lower edge, hence the subtraction.
        auto yat = [&](const char* v, const char* rel) {
            return row.b(rel) ? f.framey - row.f(v) * f.frameheight : ypos_value(row.f(v) * yf);
        };
        double x1 = xat("xstart", "xsrel"), y1 = yat("ystart", "ysrel");
        double x2 = xat("xend", "xerel"), y2 = yat("yend", "yerel");
        if (clipseg(x1, y1, x2, y2, 0.001))
            plotthickline(thick, x1, y1, x2, y2);
    });
}

void draw_crossnotes(const QString& code) {
    eachslotrow(QStringLiteral("cplnot"), code, [&](int n, const DefRow& row) {
        const CrossSlot& s = crossplot().graphslots[size_t(n)];
        const double xf = data::unitfactor(s.xunit), yf = data::unitfactor(s.yunit);
        const PlotFrame& f = plotframe();
        const QString face = data::alltrim(row.s("fonttype"));
        NoteBox note;
        // plotfont returns the text height, which the note needs for its lines, so the font is
        // chosen before the note is placed.
        note.h = plotfont(face.isEmpty() ? QStringLiteral("Arial") : face, row.i("fontsize"));
        plotfontcolour(row.i("fontcol"));
        plotfontstyle(row.s("fontstyle"));
        double x = row.b("xrel") ? f.framex + row.f("xpos") / 100 * f.framewidth : xpos_value(row.f("xpos") * xf);
        // A relative y counts down from the top of the frame in per cent: 25 gives framey less
        // three quarters of the height, a quarter below the top.
        double y =
            row.b("yrel") ? f.framey - (1 - row.f("ypos") / 100) * f.frameheight : ypos_value(row.f("ypos") * yf);
        // Lines at CR (an LF right after it dropped), trailing blanks and controls removed.
        QString text = row.s("text");
        while (!text.isEmpty() && text.back().unicode() <= 32)
            text.chop(1);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        note.lines = text.split(QLatin1Char('\r'));
        if (note.lines.size() > 49)
            note.lines = note.lines.mid(0, 49);
        note.m = row.f("boxmarg");
        // Positive offsets move the note left and up, as they are subtracted and y grows downward.
        // place comes before drawbox and drawlines, which work from the position it finds.
        note.place(data::alltrim(row.s("hjust")).toUpper(), data::alltrim(row.s("vjust")).toUpper(), x - row.f("xoff"),
                   y - row.f("yoff"));
        if (row.b("box"))
            note.drawbox(row.i("boxcol"), row.i("boxthk"), row.b("boxtrans"));
        note.drawlines(data::alltrim(row.s("tjust")).toUpper());
    });
    plotfont(QStringLiteral("Arial"), 8);
}

// Draws the whole plot of one definition. Data and scales come from build_crossplot, run only when
// the engine does not already hold this plot; if it fails, the page is not begun.
void draw_crossplot(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    if (!(e.state == 1 && e.cross && e.plotcode == code) && !build_crossplot(code))
        return;
    const CrossPlot& cp = crossplot();
    PlotFrame& f = plotframe();
    shell::Context& ctx = shell::context();

    plotbegin();
    page.W = plotpagewidth();
    page.Ht = plotpageheight();
    plotpenrgb(0); // copy mode
    const bool side = cp.legpos == QLatin1String("S");
    const bool printing = plotisprinting();
    page.L = printing ? 1.0 : 0.5;
    // A screen page of 8.5 by 11 inches with a five-row legend at the bottom gives PW 7.75, a
    // legend top at 10.0, B 9.5 and H 8.3. Printing takes wider margins, and a legend at the side
    // takes 2 inches from PW instead.
    page.PW = page.W - page.L - (printing ? 0.5 : 0.25) - (side ? 2.0 : 0.0);
    const double legtop = side ? 1.0 : page.Ht - 0.25 - cp.legrows * 0.15;
    page.B = side ? page.Ht - 0.75 : legtop - 0.5;
    page.H = page.B - 1.2;
    f.areax = page.L, f.areawidth = page.PW, f.areay = page.B, f.areaheight = page.H;
    f.legrowstep = 0.15;
    // At the side a column is as long as the plot area allows, so H 9.05 gives 60 rows; at the
    // bottom it holds the defined row count.
    f.legpercol = side ? int(std::trunc(page.H / 0.15)) : cp.legrows;
    f.legcolstep = side ? 2.0 : page.PW / (e.landscape ? 6 : 4);
    f.legy0 = legtop;
    f.legx0 = side ? page.W - 2.0 : page.L;
    f.legrow = f.legcol = 0;
    plotpencolour(0);

    // Title block.
    QString title, subtitle, face, style;
    int size = 16, colour = 0;
    if (const std::vector<DefRow> hdr = plotrows(QStringLiteral("cplhdr"), code); !hdr.empty()) {
        const DefRow& h = hdr.front();
        title = h.s("title"), subtitle = h.s("subtitle");
        face = data::alltrim(h.s("fonttype")), style = h.s("fontstyle");
        size = h.i("fontsize"), colour = h.i("fcolour");
    }
    const double Th = plotfont(face.isEmpty() ? QStringLiteral("Arial") : face, size < 1 ? 16 : size);
    plotfontcolour(colour);
    plotfontstyle(style);
    plottextcentre(title, page.W / 2, 0.1);
    plotfont(QStringLiteral("Arial"), 12);
    plotfontstyle(QStringLiteral("B"));
    plotfontcolour(0);
    plottextcentre(subtitle, page.W / 2, 0.1 + Th);
    plotfont(QStringLiteral("Arial"), 10);
    plotfontstyle(QString());
    plottext(code + QStringLiteral(" - ") + ctx.wellname + QStringLiteral(" - ") + ctx.scenname, page.L - 0.4,
             page.Ht - 0.2);
    plottextcentre(QString::fromLatin1(shell::kAppcode) + QLatin1Char(' ') + shell::appversion(), page.W / 2,
                   page.Ht - 0.2);
    plottextright(e.analyst + QStringLiteral(" - ") + data::formatshortdate(QDate::currentDate()),
                  page.W - page.L + 0.4, page.Ht - 0.2);
    const struct {
        const char* caption;
        const QString* value;
        double x, vx, y;
    } block[] = {{"Well", &e.name, 1.5, 1.83, 0.59},
                 {"Field", &e.field, 1.5, 1.83, 0.75},
                 {"Operator", &e.operatorname, 4.0, 4.58, 0.59},
                 {"Location", &e.location, 4.0, 4.58, 0.75}};
    for (const auto& b : block) {
        plottext(data::translatetext(QString::fromLatin1(b.caption)), b.x, b.y);
        plottext(QStringLiteral(":  ") + *b.value, b.vx, b.y);
    }

    // Axis titles of the main graphs.
    f.framex = page.L, f.framewidth = page.PW, f.framey = page.B, f.frameheight = page.H;
    f.curymin = 0, f.curymax = 0, f.curyinc = 0;
    bool anygraph = false;
    for (int n = 1; n <= cp.slotcount; ++n) {
        const CrossSlot& s = cp.graphslots[size_t(n)];
        if (!s.used)
            continue;
        // Overlays are set as well, before they are passed over. The vertical frame and y limits
        // left by the last used slot are then those of the shared y axis.
        setframe(n);
        anygraph = true;
        if (s.parent)
            continue;
        plotfont(QStringLiteral("Arial"), 10);
        plotfontcolour(0);
        plotpencolour(0);
        plottextcentre(axistitle(s.xtitle, s.xunit), f.framex + f.framewidth / 2, f.framey + 0.23);
        plottext(axistitle(s.ytitle, s.yunit), f.framex - 0.4, 0.95);
    }
    if (!anygraph) {
        // No graph: the y axis over the plot area with the 0..100 scale of an empty graph.
        f.curymin = 0, f.curymax = 100, f.curyinc = 10;
        f.curyscale = page.H / 100;
    }

    // The shared y axis on the left.
    f.framex = page.L, f.framewidth = page.PW;
    plotfont(QStringLiteral("Arial"), 8);
    plotfontstyle(QString());
    plotfontcolour(0);
    const double T0 = plottextheight(QStringLiteral("0"));
    plotpencolour(0);
    plotlinestyle(0);
    plotpenwidth(1);
    plotline(page.L, f.framey, page.L, f.framey - f.frameheight);
    {
        const double yinc = safe_increment(f.curyinc, 10, f.curymin, f.curymax);
        const int dec = scaledecimals(yinc, f.curymin, f.curymax);
        // Values are computed as k steps from the minimum so that rounding errors do not add up.
        // The maximum is left to the code after the loop: for 0 to 100 by 20 the loop labels 0 to
        // 80, and 100 follows once. kMaxTicks bounds the loop in any case.
        for (int k = 0; k < kMaxTicks; ++k) {
            const double y = f.curymin + k * yinc;
            if (!(y < f.curymax - 1e-9 * std::abs(yinc)))
                break;
            const double py = ypos_value(y);
            plottextright(scalelabel(y, dec), page.L - 0.1, py - T0 / 2);
            plotline(page.L - 0.05, py, page.L, py);
        }
        const double py = ypos_value(f.curymax);
        plottextright(scalelabel(f.curymax, dec), page.L - 0.1, py - T0 / 2);
        plotline(page.L - 0.05, py, page.L, py);
    }

    // Frames, grids, x axes and zero lines of the main graphs.
    const double bottom = f.framey, height = f.frameheight;
    for (int n = 1; n <= cp.slotcount; ++n) {
        const CrossSlot& s = cp.graphslots[size_t(n)];
        if (!s.used || s.parent)
            continue;
        f.framex = page.L + s.left * page.PW;
        f.framewidth = (s.right - s.left) * page.PW;
        f.curxmin = s.xmin, f.curxmax = s.xmax, f.curxinc = s.xinc;
        f.curxscale = s.xmax != s.xmin ? f.framewidth / (s.xmax - s.xmin) : 0;
        const double left = f.framex, right = f.framex + f.framewidth, top = bottom - height;
        plotpencolour(0);
        plotlinestyle(0);
        plotpenwidthinch(0.02);
        plotline(left, bottom, right, bottom);
        plotline(right, bottom, right, top);
        plotline(right, top, left, top);
        plotline(left, top, left, bottom);
        plotfont(QStringLiteral("Arial"), 8);
        plotpenwidth(1);
        const double xinc = safe_increment(s.xinc, 10, s.xmin, s.xmax);
        const double yinc = safe_increment(f.curyinc, 10, f.curymin, f.curymax);
        const int xdec = scaledecimals(xinc, s.xmin, s.xmax);
        const bool zeroline = s.xmin < 0 && s.xmax > 0;
        auto majorpen = [] {
            plotpenrgb(0xA4A0A0);
            plotpenstyle(0);
        };
        // Minor lines come first so that the darker major lines and the labels lie over them.
        if (s.grid) {
            plotpenrgb(0xC0C0C0);
            plotpenstyle(2);
            if (cp.lastytick > 0) {
                // An increment of 20 with 4 minor divisions gives a step of 5. Counting starts at
                // 1 because the frame already draws the minimum.
                const double step = yinc / cp.lastytick;
                for (int k = 1; k < kMaxTicks; ++k) {
                    const double y = f.curymin + k * step;
                    if (!(y < f.curymax - 1e-9 * step))
                        break;
                    plotline(left, ypos_value(y), right, ypos_value(y));
                }
            }
            if (s.xtick > 0) {
                const double step = xinc / s.xtick;
                for (int k = 1; k < kMaxTicks; ++k) {
                    const double x = s.xmin + k * step;
                    if (!(x < s.xmax - 1e-9 * step))
                        break;
                    plotline(xpos_value(x), bottom, xpos_value(x), top);
                }
            }
            majorpen();
            for (int k = 1; k < kMaxTicks; ++k) {
                const double y = f.curymin + k * yinc;
                if (!(y < f.curymax - 1e-9 * yinc))
                    break;
                plotline(left, ypos_value(y), right, ypos_value(y));
            }
        }
        // The x labels and ticks are drawn with or without the grid, so a
        // graph without grid still reads; only the grid lines need the flag.
        for (int k = 0; k < kMaxTicks; ++k) {
            const double x = s.xmin + k * xinc;
            if (!(x < s.xmax - 1e-9 * xinc))
                break;
            const double px = xpos_value(x);
            if (s.grid) {
                majorpen();
                plotline(px, bottom, px, top);
            }
            plotpencolour(0);
            plotpenstyle(0);
            if (!(zeroline && std::abs(x) < 1e-9 * xinc)) // the zero line's own label below
                plottextcentre(scalelabel(x, xdec), px, bottom + kLabelDrop);
            plotline(px, bottom, px, bottom + 0.05);
        }
        const double pxmax = xpos_value(s.xmax);
        // The maximum gets its label and tick outside the loop, so it is shown once even when it
        // is not a whole number of increments from the minimum.
        plottextcentre(scalelabel(s.xmax, xdec), pxmax, bottom + kLabelDrop);
        if (s.grid)
            majorpen();
        else
            plotpencolour(0);
        plotline(pxmax, top, pxmax, bottom + 0.05);
        plotpencolour(0);
        plotlinestyle(0);
        if (zeroline) {
            const double p0 = xpos_value(0);
            plotthickline(2, p0, bottom, p0, top);
            plottextcentre(QStringLiteral("0"), p0, bottom + kLabelDrop);
            plotline(p0, top, p0, bottom + 0.05);
        }
        if (f.curymin < 0 && f.curymax > 0)
            plotthickline(2, left, ypos_value(0), right, ypos_value(0));
    }

    // The order sets what lies on top: lines over curves, notes over both. All three come after
    // the frames so that grid lines do not cover the data.
    draw_crosscurves(code);
    draw_crosslines(code);
    draw_crossnotes(code);
    plotend();
}

} // namespace zelkor::plot
