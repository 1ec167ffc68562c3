#pragma once

// The plot engine's shared geometry and small helpers. Positions and lengths
// are page inches (x to the right, y downwards from the page's top-left
// corner); values are display units.
//
// A page drawer sets, before it draws:
//   the plot area        areax, areay (bottom edge), areawidth, areaheight
//   per graph: frame     framex, framey (bottom edge), framewidth, frameheight
//              ranges    curxmin/max/inc, curymin/max/inc and the scales
//                        curxscale = framewidth / (curxmax - curxmin),
//                        curyscale = frameheight / (curymax - curymin)
//              units     curxunit, curxfactor ... (what select_graph reads back)
//   legend set-up        legpercol, legx0, legy0, legcolstep, legrowstep, legrow = legcol = 0
//   before clipping      frameright, cliptop, clipbottom (left edge is framex)
// and then maps every point with the mappers, steps the legend with
// next_legend and clips segments with clip_segment.
//
// Axis and grid loops: take increments from nice_increment, or pass a typed
// increment through safe_increment, so no loop runs without bound or draws
// more than kMaxTicks ticks.
//
// One instance (plotframe()), user-interface thread only, not re-entrant.

#include "data/status.h"

#include <QString>
#include <QStringList>

namespace zelkor::plot {

struct PlotFrame {
    // Plot area: left edge, bottom edge, size.
    double areax = 0, areay = 0, areawidth = 0, areaheight = 0;
    // Current frame: left edge, bottom edge, size; the clip rectangle.
    double framex = 0, framey = 0, framewidth = 0, frameheight = 0;
    double frameright = 0, cliptop = 0, clipbottom = 0;
    // Ranges and scales. On a depth page curymin is the depth at the frame's
    // top and curymax at its bottom; on a cross page curymin is at the bottom.
    double curxmin = 0, curxmax = 0, curxinc = 0, curxscale = 0;
    double curymin = 0, curymax = 0, curyinc = 0, curyscale = 0;
    // Axis units: category (0 or less: none), display factor, plot-scale factor, label.
    int curxunit = 0;
    double curxfactor = 0, curxscalefac = 0;
    QString curxlabel;
    int curyunit = 0;
    double curyfactor = 0, curyscalefac = 0;
    QString curylabel;
    // Legend cells.
    int legrow = 0, legcol = 0, legpercol = 0;
    double legx0 = 0, legy0 = 0, legcolstep = 0, legrowstep = 0, legx = 0, legy = 0;
    // Segment registers of clip_segment. segy1 = -999 before a curve: no previous point.
    float segx1 = 0, segy1 = 0;
    double segx2 = 0, segy2 = 0;
    float clipx1 = 0, clipy1 = 0, clipx2 = 0, clipy2 = 0;
    double minstep = 0; // smallest step between plotted points of a curve (drawers set 0.01)
    bool drawflag = false;
};

PlotFrame& plotframe();

// Makes graph n of the built plot the current frame: the plot area, narrowed
// by the graph's `leftpc`/`rightpc` within its parents when a depth or cross
// plot is built (plot state 1), with its unit category and its slot's value
// range. n is brought into 1 .. graph count. Fails only on a cyclic chain of
// parents (the frame is then the plot area).
Status select_graph(int n);
// Left edge and width of graph g's frame through its chain of parents; graph 0
// and a graph without a `dplgph` row are the plot area. A cyclic chain is refused.
Status parent_graphrect(int g, double& left, double& width);
int graph_unittype();
int graph_unittype2();
int plotstate(); // -1, 1 or 2 (plotstate.h)
QString current_plotcode();
void set_drawflag(bool flag);
// The window hooks: an empty coordinate read-out and two no-ops.
QString emptyhook_mouse(double x, double y);
void emptyhook_cancel();
void emptyhook_close();

// Steps to the next legend cell (a new column when newcol and the entry does
// not already start one) and sets legx, legy.
void next_legend(bool newcol);
// A legend entry's text at (x, y) in the current font (Arial 8): made smaller
// (not below 6 points), then shortened with a mark, until it ends before the
// next legend column. The font is 8 points again afterwards.
void legend_text(const QString& legend, double x, double y);

// A note of depth and cross plots: its lines in the current font, line height
// h apart, inside a box with margin m on every side.
struct NoteBox {
    QStringList lines;
    double left = 0, top = 0, right = 0, bottom = 0, h = 0, m = 0;
    // Sizes the box to the widest line and places it at (x, y): hjust "R"
    // ends it at x, "C" centres it on x, any other starts it there; vjust
    // "B", "C" or any other likewise from the bottom up.
    void place(const QString& hjust, const QString& vjust, double x, double y);
    // The box in colour at pen width thick (solid), filled white unless
    // transparent; the pen width is left at thick.
    void drawbox(int colour, int thick, bool transparent) const;
    // The lines from the top margin down, by tjust "R", "C" or any other (left).
    void drawlines(const QString& tjust) const;
};

// The smallest of ..., 0.1, 0.2, 0.5, 1, 2, 5, 10, ... (never below 0.01) that
// divides the range between a and b into fewer than n parts; a zero range
// gives 1. A count below 1 asks for 10 parts; a range that is not finite gives 1.
double nice_increment(int n, double a, double b);
// The most ticks or grid lines an axis loop draws.
inline constexpr int kMaxTicks = 5000;
// inc when it is a usable increment for the range (positive, finite, at most
// kMaxTicks steps), else nice_increment(n, a, b).
double safe_increment(double inc, int n, double a, double b);

// Fixed scales of plot definitions are stored values: a limit converts as any
// value of its unit type does (absolute temperature with its offset), an
// increment by the display factor alone, so a fixed scale shows the same
// stretch of hole and the same values in any unit system. The converted
// increment is then made tidy, and the limits round out to it: the page holds
// the whole converted range and at most one increment more.
//
// The tidy form of an increment: one given to at most three significant
// figures (within a part in a million, as a stored conversion reads back) is
// kept; any other, such as 500 ft read as 152.4 m, becomes the nearest of 1,
// 2, 2.5 and 5 times a power of ten (200 m). Zero, negative and non-finite
// increments are returned as they are (they ask for automatic ones).
double tidy_increment(double inc);
// A given limit moved inward by 0.01 percent, so rounding out to whole
// increments cannot step past a limit that lies on the grid, or a hair off it
// after a conversion.
double given_min(double v);
double given_max(double v);

// The marks of one curve where its frame cuts it off. Each drawn piece of the
// curve passes its ends as they were and as clipped; an end that lay beyond a
// cutting edge puts an edge mark (plotedgemark) on the edge, pointing the way
// the curve went. Edges that end the curve by its own range (a depth plot
// curve's start and end depths) are not cutting edges. A curve that never
// reaches its frame is marked once, where its first point lies off it.
class EdgeMarks {
public:
    // The clip rectangle; cuttop and cutbottom: whether those edges are the
    // frame's (a scale cuts the curve there) rather than the curve's own range.
    EdgeMarks(double left, double right, double top, double bottom, bool cuttop = true, bool cutbottom = true);
    // One drawn piece: (x1, y1)-(x2, y2) as they were, (cx1, cy1)-(cx2, cy2) as clipped.
    void piece(double x1, double y1, double x2, double y2, double cx1, double cy1, double cx2, double cy2);
    // A point of the curve, drawn or not.
    void point(double x, double y);
    // The mark of a curve that never reached its frame. Call once at its end.
    void finish();

private:
    void end(double x, double y, double cx, double cy);
    double left_, right_, top_, bottom_;
    bool cuttop_, cutbottom_;
    bool drawn_ = false, haveoff_ = false;
    double offx_ = 0, offy_ = 0;
    double lastx_ = 0, lasty_ = 0;
    bool havelast_ = false;
};

// Mappers: no clipping, no checks.
double ypos_depth(double d); // depth pages
double ypos_value(double v); // cross pages
double ypos_lin(double v);   // path pages
double xpos_value(double v);
double xpos_lin(double v);

// Clips the segment (segx1, segy1)-(segx2, segy2) to the rectangle framex ..
// frameright, cliptop .. clipbottom into clipx1 .. clipy2; points move along
// the segment only. With reject, a segment wholly beyond one edge is left as
// it is. It does not tell whether the segment misses the rectangle.
void clip_segment(bool reject);

// What to add to the plotted values of a result field when a curve shows
// loads and torques as seen at the surface (block weight, bit and initial
// torque of the current scenario record, in display units). table is the
// data source's definition table ("drsurf", "drprof", "mdtad").
double blockweight_offset(const QString& table, const QString& field);

} // namespace zelkor::plot
