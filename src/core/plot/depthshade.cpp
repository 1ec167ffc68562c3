/*
 * Fills the area between two elements of a depth graph, where an element is a curve, a line or a
 * fixed reference such as a frame side. draw_depthshading sets the frame's position and scale for
 * a graph, then takes its visible dplshd rows one by one: legend swatch first, shading polygon
 * after. Element A is added forward and element B backward, so that the two runs of points join
 * into one closed outline. The helpers share the PlotFrame, above all its clip band. A reference
 * used as B reads the band and end points that A left, so A has to be added first.
 */
#include "data/hbqutils.h"
#include "data/units.h"
#include "plot/depthplot.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"

#include <cmath>

namespace zelkor::plot {

using detail::DefRow;
using detail::plotrow;
using detail::plotrows;

namespace {

// Turns a row's style number into a Qt brush style. 0 and numbers outside 1 to 7 give a solid
// fill.
int brushof(int style) {
    switch (style) {
    case 1:
        return bsClear;
    case 2:
        return bsBDiagonal;
    case 3:
        return bsFDiagonal;
    case 4:
        return bsCross;
    case 5:
        return bsDiagCross;
    case 6:
        return bsHorizontal;
    case 7:
        return bsVertical;
    default:
        return bsSolid;
    }
}

// Opens the clip band to the whole frame. y grows downwards here, so the top edge is framey minus
// frameheight and the bottom edge is framey itself.
void bandclip() {
    PlotFrame& f = plotframe();
    f.cliptop = f.framey - f.frameheight;
    f.clipbottom = f.framey;
    f.frameright = f.framex + f.framewidth;
}

// Tests a curve's first point, which has no segment before it that could be clipped. Points
// exactly on an edge count as inside.
bool inclip(double x, double y) {
    const PlotFrame& f = plotframe();
    return x >= f.framex && x <= f.frameright && y >= f.cliptop && y <= f.clipbottom;
}

// Adds a curve's points: forward for element A, backward for element B.
bool curvepoints(const QString& code, const GraphSlot& s, const data::Dataset& ds, int no, bool overlap, bool forward) {
    // The row's visible flag is not looked at here, so a curve that is switched off can still
    // bound a shading. False means that the row is missing; a curve without data still returns
    // true.
    const DefRow c = plotrow(QStringLiteral("dplcrv"), code, s.graph, no);
    if (!c.valid())
        return false;
    PlotFrame& f = plotframe();
    const double lnfac = plotengine().lnfac;
    const QString field = c.s("field").trimmed();
    const double offset = c.b("conv") ? blockweight_offset(s.deftable, field.toUpper()) : 0.0;
    double sd = c.f("sdepth") * lnfac, ed = c.f("edepth") * lnfac;
    if (!overlap) {
        sd = std::max(0.0, sd);
        ed = std::min(99999.0, ed);
    }
    // The band narrows to the curve's own depth range, cut to the frame. It stays in the PlotFrame
    // after the return, and a reference added next as element B closes on it.
    f.cliptop = std::max(f.framey - f.frameheight, ypos_depth(sd));
    f.clipbottom = std::min(f.framey, ypos_depth(ed));
    f.frameright = f.framex + f.framewidth;
    const int fd = ds.fieldIndex(QStringLiteral("depth")), fv = ds.fieldIndex(field);
    const int rows = ds.recordCount();
    if (fd < 0 || fv < 0 || rows == 0)
        return true; // no points
    // Records are counted from 1 in the current order and mapped to physical rows. A null value is
    // read as -999, the same mark for missing data that bad() tests.
    const auto depthat = [&](int r) { return ds.cellFloat(ds.physicalRow(r), fd); };
    const auto valueat = [&](int r) {
        const int p = ds.physicalRow(r);
        return ds.cellIsNull(p, fv) ? -999.0 : ds.cellFloat(p, fv);
    };
    const auto bad = [&](int r) { return depthat(r) == -999 || valueat(r) == -999; };
    int r;
    if (forward) {
        ed = std::min(ed, depthat(rows));
        r = 1;
        while (r <= rows && (depthat(r) < sd || bad(r)))
            ++r;
        // Step back one row, so that the segment crossing the start depth is included and can be
        // clipped there. With depths 0, 100, 200 and sd 150 the search stops at row 3 and the walk
        // starts at row 2.
        if (r > rows)
            r = rows;
        else if (r > 1)
            --r;
    } else {
        sd = std::max(sd, depthat(1));
        r = rows;
        while (r >= 1 && (depthat(r) > ed || bad(r)))
            --r;
        if (r < 1)
            r = 1;
        else if (r < rows)
            ++r;
    }
    // -999 in segy1 says that there is no previous point yet, so the first usable row starts the
    // outline instead of a segment.
    f.segy1 = -999;
    bool any = false;
    for (; forward ? r <= rows : r >= 1; forward ? ++r : --r) {
        const double d = depthat(r), v = valueat(r);
        // The first row at or past the end depth still gets processed before the loop stops,
        // because its segment is what reaches the limit. For the same reason the minstep test
        // below does not drop it.
        const bool done = forward ? d >= ed : d <= sd;
        if (d == -999 || v == -999) {
            if (done)
                break;
            continue;
        }
        f.segx2 = xpos_value(v + offset);
        f.segy2 = ypos_depth(d);
        any = true;
        if (f.segy1 == -999) {
            if (inclip(f.segx2, f.segy2))
                plotpolyadd(f.segx2, f.segy2);
            f.segx1 = float(f.segx2);
            f.segy1 = float(f.segy2);
        } else {
            const double x1 = f.segx1, y1 = f.segy1, x2 = f.segx2, y2 = f.segy2;
            const bool beyond = (x1 < f.framex && x2 < f.framex) || (x1 > f.frameright && x2 > f.frameright) ||
                                (y1 < f.cliptop && y2 < f.cliptop) || (y1 > f.clipbottom && y2 > f.clipbottom);
            // Both ends lie beyond the same side, so nothing of the segment can show. The point
            // still becomes the previous one, or a later segment coming back into the frame would
            // start from the wrong place.
            if (beyond) {
                f.segx1 = float(x2);
                f.segy1 = float(y2);
            } else if (!done && std::abs(x1 - x2) + std::abs(y1 - y2) <= f.minstep) {
                // skipped: the previous point stays
            } else {
                clip_segment(false);
                // A segment that enters through the left or right side needs its entry point as
                // well, since the last point added does not lie there. Otherwise just the clipped
                // end is added.
                if ((x1 < f.framex && x2 > f.framex) || (x1 > f.frameright && x2 < f.frameright))
                    plotpolyadd(f.clipx1, f.clipy1);
                plotpolyadd(f.clipx2, f.clipy2);
                f.segx1 = float(x2);
                f.segy1 = float(y2);
            }
        }
        if (done)
            break;
    }
    // A curve that ends outside the left or right side gets a last point on that side at its final
    // depth, held within the band. The outline then follows the frame edge down, or up for element
    // B, instead of cutting across.
    if (any) {
        const double y = forward ? std::min(f.clipbottom, f.segy2) : std::max(f.cliptop, f.segy2);
        if (f.segx2 < f.framex)
            plotpolyadd(f.framex, y);
        else if (f.segx2 > f.frameright)
            plotpolyadd(f.frameright, y);
    }
    return true;
}

// Adds a line's points; false when the line row is missing or not visible.
bool linepoints(const QString& code, const GraphSlot& s, int no, bool forward) {
    const DefRow l = plotrow(QStringLiteral("dpllin"), code, s.graph, no);
    if (!l.valid() || !l.b("visible"))
        return false;
    PlotFrame& f = plotframe();
    const double lnfac = plotengine().lnfac;
    bandclip();
    // A relative depth is a fraction from the top of the frame. With framey 10, frameheight 8 and
    // depth 0.25 the result is 10 - 0.75 * 8 = 4, a quarter of the way down from the top at 2.
    const auto ypos = [&](const char* d, const char* rel) {
        return l.b(rel) ? f.framey - (1 - l.f(d)) * f.frameheight : ypos_depth(l.f(d) * lnfac);
    };
    const auto xpos = [&](const char* v, const char* rel) {
        return l.b(rel) ? l.f(v) * f.framewidth + f.framex : xpos_value(l.f(v) * f.curxfactor);
    };
    f.segx1 = float(xpos("svalue", "svrel"));
    f.segy1 = float(ypos("sdepth", "sdrel"));
    f.segx2 = xpos("evalue", "evrel");
    f.segy2 = ypos("edepth", "edrel");
    clip_segment(false);
    // The margin of 0.001 lets ends that were clipped to a side pass despite rounding.
    const auto in = [&](double x) { return x >= f.framex - 0.001 && x <= f.frameright + 0.001; };
    if (in(f.clipx1) && in(f.clipx2)) {
        if (forward) {
            plotpolyadd(f.clipx1, f.clipy1);
            plotpolyadd(f.clipx2, f.clipy2);
        } else {
            plotpolyadd(f.clipx2, f.clipy2);
            plotpolyadd(f.clipx1, f.clipy1);
        }
    }
    return true;
}

// Reference no as element A (forward) or B, from the last point's side to the first's.
bool refpoints(int no, bool forward, double fx, double fy, double lx, double ly) {
    PlotFrame& f = plotframe();
    if (no < 1 || no > 6)
        return false;
    // As element A the reference spans the full frame. Without this reset it would use the band
    // that the curve of an earlier shading row left behind.
    if (forward)
        bandclip();
    const double x0 = xpos_value(0), y0 = ypos_depth(0);
    const auto add2 = [](double ax, double ay, double bx, double by) {
        plotpolyadd(ax, ay);
        plotpolyadd(bx, by);
    };
    // 1 and 2 are the left and right sides, 3 is value zero, 4 and 5 are the top and bottom of the
    // band, and 6 is depth zero. As element B the upright ones run from A's last y to its first,
    // and the level ones from A's last x to its first.
    switch (no) {
    case 1:
        forward ? add2(f.framex, f.cliptop, f.framex, f.clipbottom) : add2(f.framex, ly, f.framex, fy);
        break;
    case 2:
        forward ? add2(f.frameright, f.cliptop, f.frameright, f.clipbottom) : add2(f.frameright, ly, f.frameright, fy);
        break;
    case 3: {
        if (forward)
            add2(x0, f.cliptop, x0, f.clipbottom);
        else {
            // std::clamp needs its upper bound to be no less than the lower one, which the inner
            // max guarantees.
            const double x = std::clamp(x0, f.framex, std::max(f.framex, f.frameright));
            add2(x, ly, x, fy);
        }
        break;
    }
    case 4:
        forward ? add2(f.framex, f.cliptop, f.frameright, f.cliptop) : add2(lx, f.cliptop, fx, f.cliptop);
        break;
    case 5:
        forward ? add2(f.framex, f.clipbottom, f.frameright, f.clipbottom) : add2(lx, f.clipbottom, fx, f.clipbottom);
        break;
    case 6: {
        if (forward)
            add2(f.framex, y0, f.frameright, y0);
        else {
            const double y = std::clamp(y0, f.cliptop, std::max(f.cliptop, f.clipbottom));
            add2(lx, y, fx, y);
        }
        break;
    }
    }
    return true;
}

// The legend sample of one element: A on the swatch's top and left, B on its right and bottom.
void legendsample(const QString& code, int graph, QChar kind, int no, bool isA, double x, double y) {
    // A reference has no row of its own to read, so its sample is drawn with these values.
    int colour = 0, thick = 2, style = 0, symbol = 0;
    if (kind == QLatin1Char('C')) {
        const DefRow c = plotrow(QStringLiteral("dplcrv"), code, graph, no);
        if (!c.valid() || !c.b("visible"))
            return;
        colour = c.i("colour");
        thick = c.i("thick");
        style = c.i("style");
        symbol = c.i("symbol");
    } else if (kind == QLatin1Char('L')) {
        const DefRow l = plotrow(QStringLiteral("dpllin"), code, graph, no);
        if (!l.valid())
            return;
        colour = l.i("colour");
        thick = l.i("thick");
        style = l.i("style");
    } else if (kind != QLatin1Char('R'))
        return;
    plotpencolour(colour);
    plotlinestyle(style);
    if (symbol >= 1) {
        if (isA)
            plotsymbol(x, y, symbol, 0);
        else
            plotsymbol(x + 0.3, y + 0.12, symbol, 0);
    } else if (isA) {
        plotthickline(thick, x, y, x + 0.3, y);
        plotthickline(thick, x, y, x, y + 0.12);
    } else {
        plotthickline(thick, x + 0.3, y, x + 0.3, y + 0.12);
        plotthickline(thick, x, y + 0.12, x + 0.3, y + 0.12);
    }
}

} // namespace

void draw_depthshading(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    PlotFrame& f = plotframe();
    f.cliptop = f.framey - f.frameheight;
    f.clipbottom = f.framey;
    for (int n = 1; n <= e.graphcount; ++n) {
        const GraphSlot& s = e.slot(n);
        const data::Dataset& ds = e.data(n);
        f.curxfactor = data::unitfactor(s.unittype);
        f.framex = f.areax + s.left * f.areawidth;
        f.framewidth = (s.right - s.left) * f.areawidth;
        f.curxmin = s.vmin;
        f.curxmax = s.vmax;
        // An empty or reversed value range gives scale 0 instead of a division by zero.
        f.curxscale = s.vmax > s.vmin ? f.framewidth / (s.vmax - s.vmin) : 0;
        f.frameright = f.framex + f.framewidth;
        for (const DefRow& r : plotrows(QStringLiteral("dplshd"), code, s.graph)) {
            if (!r.b("visible"))
                continue;
            // Padding to two characters makes at(0) and at(1) valid for short types too. A lone
            // "C" becomes "C ", whose second element matches no kind and adds nothing.
            const QString type = r.s("type").trimmed().toUpper().leftJustified(2, QLatin1Char(' '));
            const int ano = r.i("ano"), bno = r.i("bno");
            const bool overlap = r.b("overlap");
            const Rgb rgb = plotrgb(r.i("colour"));
            const int brush = brushof(r.i("style"));
            const QString legend = r.s("legend");
            // The swatch has to be filled before the shading polygon is started, because both are
            // built through the same plotpoly calls.
            if (ano >= 1 && bno >= 1 && !legend.trimmed().isEmpty()) {
                next_legend(r.b("newcol"));
                const double x = f.legx, y = f.legy;
                plotpolystart(5);
                plotpolyadd(x, y);
                plotpolyadd(x + 0.3, y);
                plotpolyadd(x + 0.3, y + 0.12);
                plotpolyadd(x, y + 0.12);
                plotpolyadd(x, y);
                plotpolyfill(rgb, brush, false);
                legendsample(code, s.graph, type.at(0), ano, true, x, y);
                legendsample(code, s.graph, type.at(1), bno, false, x, y);
                plotfont(QStringLiteral("Arial"), 8);
                plotfontcolour(0);
                legend_text(legend, x + 0.32, y);
            }
            const int curves = int(type.count(QLatin1Char('C')));
            plotpolystart(10 + curves * ds.recordCount());
            const auto element = [&](QChar kind, int no, bool forward, double fx, double fy, double lx, double ly) {
                if (kind == QLatin1Char('C'))
                    return curvepoints(code, s, ds, no, overlap, forward);
                if (kind == QLatin1Char('L'))
                    return linepoints(code, s, no, forward);
                if (kind == QLatin1Char('R'))
                    return refpoints(no, forward, fx, fy, lx, ly);
                return false;
            };
            if (element(type.at(0), ano, true, 0, 0, 0, 0)) {
                double fx = -999, fy = -999, lx = -999, ly = -999;
                // A's end points are read before B adds its own. If fx is still -999, A gave no
                // points for a reference to close on.
                plotpolyfirst(fx, fy);
                plotpolylast(lx, ly);
                if (type.at(1) != QLatin1Char('R') || fx != -999) // a reference closes on A's points
                    element(type.at(1), bno, false, fx, fy, lx, ly);
            }
            plotpolyfill(rgb, brush, false);
        }
    }
}

} // namespace zelkor::plot
