/*
 * Works out the page geometry that plot drawers share: the frame, units and value range of a
 * chosen graph, legend cells, axis increments, edge marks, clipped segments and note boxes. The
 * frame, legend, mapping and clipping functions meet in the one PlotFrame that plotframe()
 * returns, whose values stay from call to call until something overwrites them. The plot area and
 * the built plot must be in place before select_graph, which narrows the frame and fetches units
 * and range. The scales are not computed here, so a drawer has to set them before it maps points.
 * Increments, note boxes and edge marks work from their own arguments and members instead.
 */
#include "plot/plotframe.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/crossplot.h"
#include "plot/hbqplot.h"
#include "plot/plotstate.h"

#include <algorithm>
#include <cmath>

namespace zelkor::plot {

namespace {

// The span lo .. hi of a length with margin m on both sides justified at:
// ending there (just is end), centred on it ("C"), or else starting there.
void justify(const QString& just, QLatin1String end, double at, double length, double m, double& lo, double& hi) {
    // With at = 5, length = 2 and m = 0.1 the span is 2.8 .. 5 when it ends at 5, 3.9 .. 6.1 when
    // centred and 5 .. 7.2 otherwise, so it is length + 2 * m long in each case.
    if (just == end) {
        hi = at;
        lo = at - length - 2 * m;
    } else if (just == QLatin1String("C")) {
        lo = at - length / 2 - m;
        hi = at + length / 2 + m;
    } else {
        lo = at;
        hi = at + length + 2 * m;
    }
}

} // namespace

// Needs lines, h and m filled in and the drawing font already selected, because widths are
// measured in the current font. Without lines the box shrinks to its margins, 2 * m each way.
void NoteBox::place(const QString& hjust, const QString& vjust, double x, double y) {
    double w = 0;
    for (const QString& line : lines)
        w = std::max(w, plottextwidth(line));
    justify(hjust, QLatin1String("R"), x, w, m, left, right);
    justify(vjust, QLatin1String("B"), y, lines.size() * h, m, top, bottom);
}

void NoteBox::drawbox(int colour, int thick, bool transparent) const {
    plotpencolour(colour);
    plotlinestyle(0);
    plotpenwidth(thick);
    // The fill goes down before the outline, since both use the same rectangle and the fill would
    // otherwise paint over the line.
    if (!transparent)
        plotfillrect(0xFFFFFF, left, top, right, bottom); // an RGB number: white
    plotframerect(colour, left, top, right, bottom);
}

void NoteBox::drawlines(const QString& tjust) const {
    // place made the box lines.size() * h + 2 * m high, so the last line's cell ends m above the
    // bottom. The font must still be the one place measured with, or the text may not fit the
    // width.
    double y = top + m;
    for (const QString& line : lines) {
        if (tjust == QLatin1String("R"))
            plottextright(line, right - m, y);
        else if (tjust == QLatin1String("C"))
            plottextcentre(line, (left + right) / 2, y);
        else
            plottext(line, left + m, y);
        y += h;
    }
}

PlotFrame& plotframe() {
    static PlotFrame frame;
    return frame;
}

namespace {

// The dplgph row of the current plot and graph g, or nullptr; the dataset's
// cursor is left on it.
data::Dataset* graphrow(int g) {
    data::Dataset* ds = data::store().find(QStringLiteral("dplgph"));
    if (!ds || !ds->active() || ds->isEmpty())
        return nullptr;
    if (!ds->findKey({plotengine().plotcode, g}))
        return nullptr;
    return ds;
}

int fieldint(const data::Dataset& ds, const char* name) {
    const data::Field* f = ds.findField(QString::fromLatin1(name));
    // A missing field counts as 0, so a row without a parent hangs directly on the plot area.
    return f ? data::vartoint(f->value()) : 0;
}

double fieldfloat(const data::Dataset& ds, const char* name) {
    const data::Field* f = ds.findField(QString::fromLatin1(name));
    return f ? data::vartofloat(f->value()) : 0;
}

// Puts the cursor of dplgph back where it was, also when an error passes.
class KeepRecord {
public:
    KeepRecord() : ds_(data::store().find(QStringLiteral("dplgph"))) {
        if (ds_ && ds_->active())
            mark_ = ds_->bookmark();
    }
    ~KeepRecord() {
        // A mark of -1 means that no bookmark was taken; a dataset that was closed in the meantime
        // is left alone.
        if (ds_ && ds_->active() && mark_ >= 0)
            ds_->gotoBookmark(mark_);
    }

private:
    data::Dataset* ds_;
    data::Dataset::Bookmark mark_ = -1;
};

Status cyclic() {
    return Status::error(data::translatetext(QStringLiteral("The graphs of plot ")) + plotengine().plotcode +
                         data::translatetext(QStringLiteral(" overlay one another in a circle of parents")));
}

Status graphrect(int g, double& left, double& width, int depth) {
    const PlotFrame& f = plotframe();
    // The outputs hold the plot area from the start, so the early returns for graph 0 and for a
    // missing row already carry a usable answer.
    left = f.areax;
    width = f.areawidth;
    if (g == 0)
        return Status::success();
    // A chain longer than the plot's graphs can only run in a circle.
    if (depth > kMaxGraphs)
        return cyclic();
    // Each level of the recursion keeps its own bookmark, so the cursor is back on the caller's
    // row as the chain unwinds. select_graph relies on the same when it asks for its parent's
    // rectangle.
    KeepRecord keep;
    data::Dataset* ds = graphrow(g);
    if (!ds)
        return Status::success();
    // The row's values go into locals before the recursion, which moves the same cursor to the
    // parent's row.
    const int parent = fieldint(*ds, "parent");
    const double leftpc = fieldfloat(*ds, "leftpc"), rightpc = fieldfloat(*ds, "rightpc");
    double pl = 0, pw = 0;
    // An error passes up through all levels, and each one falls back to the whole plot area rather
    // than a half-computed rectangle.
    if (Status st = graphrect(parent, pl, pw, depth + 1); !st) {
        left = f.areax;
        width = f.areawidth;
        return st;
    }
    // The percentages count within the parent, not the page. With a parent at 1 and 6 wide, leftpc
    // 25 and rightpc 75 give left 2.5 and width 3; a child of that graph with 0 and 50 gets left
    // 2.5 and width 1.5. In other states the chain is still walked, so a circle is reported, but
    // the result stays the plot area.
    if (plotengine().state == 1) {
        left = leftpc / 100 * pw + pl;
        width = (rightpc - leftpc) / 100 * pw;
    }
    return Status::success();
}

} // namespace

Status parent_graphrect(int g, double& left, double& width) {
    return graphrect(g, left, width, 0);
}

Status select_graph(int n) {
    PlotFrame& f = plotframe();
    PlotEngine& e = plotengine();
    // Raising to 1 comes before lowering to the graph count, so a plot without graphs ends with n
    // = 0, which the n >= 1 tests below skip.
    if (n < 1)
        n = 1;
    if (n > e.graphcount)
        n = e.graphcount;
    // Resetting the frame first means that a return without a matching graph leaves the plot area
    // and not the frame of the graph selected before. Units and ranges are not reset and keep
    // their earlier values.
    f.framex = f.areax;
    f.framey = f.areay;
    f.framewidth = f.areawidth;
    f.frameheight = f.areaheight;
    if (e.state != 1)
        return Status::success();
    if (e.cross) {
        // A cross plot's graphs are its cplgph slots: edges and units from the build.
        if (n >= 1 && n <= crossplot().slotcount) {
            // Slots are addressed from 1, like the graphs. Their edges are fractions of the plot
            // area's width, unlike the percentages of dplgph: left 0.5 and right 1 on an area 6
            // wide give a frame 3 wide that starts 3 in from its left edge.
            const CrossSlot& s = crossplot().graphslots[size_t(n)];
            f.framex = f.areax + s.left * f.areawidth;
            f.framewidth = (s.right - s.left) * f.areawidth;
            f.curxunit = s.xunit;
            f.curxfactor = data::unitfactor(s.xunit);
            f.curxscalefac = data::unitscale(s.xunit);
            f.curxlabel = data::unitlabel(s.xunit);
            f.curyunit = s.yunit;
            f.curyfactor = data::unitfactor(s.yunit);
            f.curyscalefac = data::unitscale(s.yunit);
            f.curylabel = data::unitlabel(s.yunit);
            f.curxmin = s.xmin, f.curxmax = s.xmax, f.curxinc = s.xinc;
            f.curymin = s.ymin, f.curymax = s.ymax, f.curyinc = s.yinc;
        }
        return Status::success();
    }
    Status result;
    if (n >= 1) {
        data::Dataset* ds = graphrow(n);
        if (ds) {
            const int parent = fieldint(*ds, "parent");
            const double leftpc = fieldfloat(*ds, "leftpc"), rightpc = fieldfloat(*ds, "rightpc");
            const int c = fieldint(*ds, "unittype");
            const QString vtitle = ds->findField(QStringLiteral("vtitle"))
                                       ? data::vartotext(ds->value(QStringLiteral("vtitle")))
                                       : QString();
            double L = 0, W = 0;
            // This may step through other rows of dplgph, but the cursor returns to row n.
            result = parent_graphrect(parent, L, W);
            // On a circle of parents the frame stays the plot area, while units and range are
            // still set below and the error is returned at the end.
            if (result) {
                f.framex = leftpc / 100 * W + L;
                f.framewidth = (rightpc - leftpc) / 100 * W;
            }
            f.curxfactor = data::unitfactor(c);
            f.curxscalefac = data::unitscale(c);
            f.curxlabel = data::unitlabel(c);
            // The comparison is made on translated text, so it holds in whatever language the
            // label comes in. Just the wording changes; the factors remain those of the unit type.
            if (f.curxlabel == data::translatetext(QStringLiteral("min/stand")) &&
                e.plotcode.startsWith(QLatin1String("CS")))
                f.curxlabel = data::translatetext(QStringLiteral("min/joint"));
            f.curxunit = c;
            // Without a unit category the factor comes from the unit text in the title. The test
            // is > 0, so a title that begins with the bracket does not count.
            if (c < 1 && vtitle.indexOf('<') > 0)
                f.curxfactor = data::unittextfactor(vtitle);
        }
        // The x range of the slot, with or without a definition row; a plot
        // without graphs keeps the range it has.
        const GraphSlot& s = e.slot(n);
        f.curxmin = s.vmin;
        f.curxmax = s.vmax;
        f.curxinc = s.vinc;
    }
    return result;
}

int graph_unittype() {
    return plotframe().curxunit;
}

int graph_unittype2() {
    return plotframe().curxunit;
}

int plotstate() {
    return plotengine().state;
}

QString current_plotcode() {
    return plotengine().plotcode;
}

void set_drawflag(bool flag) {
    plotframe().drawflag = flag;
}

QString emptyhook_mouse(double /*x*/, double /*y*/) {
    return QString();
}

void emptyhook_cancel() {}

void emptyhook_close() {}

void next_legend(bool newcol) {
    PlotFrame& f = plotframe();
    ++f.legrow;
    // With legpercol = 3 the fourth entry goes to row 1 of the next column. This wrap runs before
    // the newcol test, which then finds row 1 and does not skip a second column. With legpercol =
    // 0 each entry gets a column of its own.
    if (f.legrow > f.legpercol) {
        ++f.legcol;
        f.legrow = 1;
    }
    if (newcol && f.legrow >= 2) {
        ++f.legcol;
        f.legrow = 1;
    }
    if (f.legrow < 1)
        f.legrow = 1;
    // From the starting values legrow = legcol = 0 the first call reaches row 1 but still column
    // 0; this lifts it to column 1, so the first cell lies exactly at legx0, legy0.
    if (f.legcol < 1)
        f.legcol = 1;
    f.legy = (f.legrow - 1) * f.legrowstep + f.legy0;
    f.legx = (f.legcol - 1) * f.legcolstep + f.legx0;
}

void legend_text(const QString& legend, double x, double y) {
    const PlotFrame& f = plotframe();
    // The next column's sample starts legcolstep from this one's, 0.32 in before x.
    const double room = f.legcolstep - 0.32 - 0.04;
    int size = 8;
    // The width is measured in the current font, so each smaller size must be set before the next
    // test. The loop ends at 6 points even if the text is still too wide.
    while (size > 6 && plottextwidth(legend) > room)
        plotfontsize(--size);
    // A column step of 0.36 or less leaves no room to shorten to, and the text is drawn whole.
    plottext(room > 0 ? plotshorttext(legend, room) : legend, x, y);
    plotfontsize(8);
}

double nice_increment(int n, double a, double b) {
    if (n < 1)
        n = 10;
    const double r = std::abs(a - b);
    if (!std::isfinite(r))
        return 1;
    double inc = 1;
    if (r > 0) {
        // Steps down by tens until the increment is too small for n parts, so that the climb below
        // meets the smallest fitting step first.
        while (r <= n * inc && inc > 0)
            inc /= 10;
        // The factors 2, 2.5 and 2 walk through 1, 2, 5, 10. For n = 10 and a range of 30, 1 gives
        // 30 parts and 2 gives 15, so 5 with 6 parts is taken. The test is strict: a range of 100
        // passes over 10, which gives exactly 10 parts, and takes 20.
        for (;;) {
            if (r / inc < n)
                break;
            inc *= 2;
            if (r / inc < n)
                break;
            inc *= 2.5;
            if (r / inc < n)
                break;
            inc *= 2;
        }
    }
    // A range of 0.03 with n = 10 would give 0.005 and is raised to 0.01.
    if (inc < 0.01)
        inc = 0.01;
    return inc;
}

double safe_increment(double inc, int n, double a, double b) {
    // inc is tested for being positive before the division. An increment of 0.001 over a range of
    // 10 would need 10000 steps, so with n = 10 it is replaced by 2.
    const double r = std::abs(a - b);
    if (std::isfinite(inc) && inc > 0 && std::isfinite(r) && r / inc <= kMaxTicks)
        return inc;
    return nice_increment(n, a, b);
}

double tidy_increment(double inc) {
    if (!std::isfinite(inc) || inc <= 0)
        return inc;
    // The largest power of ten not above inc: 100 for 152.4, 0.1 for 0.3048. The logarithm needs
    // the positive, finite value that the test above ensures.
    const double decade = std::pow(10.0, std::floor(std::log10(inc)));
    const double third = decade / 100; // the third significant figure
    const double given = std::round(inc / third) * third;
    // 25.0000001 is within the tolerance of 25.0 and comes back as 25, rid of its conversion
    // residue. 0.3048 differs from 0.305 by far more than a millionth of itself and goes on to the
    // candidates.
    if (std::abs(given - inc) <= 1e-6 * inc)
        return std::round(inc / third) / 100 * decade;
    // 0.3048 lies nearest to 0.25. The factor 10 catches values close under the next decade, such
    // as 9.144, which becomes 10. On a tie the smaller candidate stays, because the comparison is
    // strict.
    double best = decade;
    for (const double m : {2.0, 2.5, 5.0, 10.0})
        if (std::abs(m * decade - inc) < std::abs(best - inc))
            best = m * decade;
    return best;
}

double given_min(double v) {
    // Inward means upward for a minimum, hence the factor by sign: 100 becomes 100.01 and -100
    // becomes -99.99. Zero stays zero.
    return v > 0 ? v * 1.0001 : v * 0.9999;
}

double given_max(double v) {
    // Inward means downward here: 100 becomes 99.99 and -100 becomes -100.01.
    return v >= 0 ? v * 0.9999 : v * 1.0001;
}

EdgeMarks::EdgeMarks(double left, double right, double top, double bottom, bool cuttop, bool cutbottom)
    : left_(left), right_(right), top_(top), bottom_(bottom), cuttop_(cuttop), cutbottom_(cutbottom) {}

namespace {
constexpr double kEdgeSlack = 0.0005; // inches: a point on the edge is inside
constexpr double kMarkSpacing = 0.08; // inches: marks closer than this are one mark
} // namespace

void EdgeMarks::end(double x, double y, double cx, double cy) {
    // The direction is taken from the unclipped point, with dy = 1 down the page. The sides are
    // tested first, so a point beyond a corner gets a sideways mark.
    int dx = 0, dy = 0;
    if (x > right_ + kEdgeSlack)
        dx = 1;
    else if (x < left_ - kEdgeSlack)
        dx = -1;
    else if (cutbottom_ && y > bottom_ + kEdgeSlack)
        dy = 1;
    else if (cuttop_ && y < top_ - kEdgeSlack)
        dy = -1;
    else
        return;
    // The distance is the sum of the horizontal and vertical parts, measured from the last mark
    // drawn. It keeps a curve that leaves and returns at nearly the same spot from stacking marks.
    if (havelast_ && std::abs(cx - lastx_) + std::abs(cy - lasty_) < kMarkSpacing)
        return;
    havelast_ = true;
    lastx_ = cx;
    lasty_ = cy;
    plotedgemark(cx, cy, dx, dy);
}

void EdgeMarks::piece(double x1, double y1, double x2, double y2, double cx1, double cy1, double cx2, double cy2) {
    // Set even when both ends lie inside, because one drawn piece is enough to make finish leave
    // out its mark.
    drawn_ = true;
    end(x1, y1, cx1, cy1);
    end(x2, y2, cx2, cy2);
}

void EdgeMarks::point(double x, double y) {
    if (haveoff_ || drawn_)
        return;
    const bool off = x > right_ + kEdgeSlack || x < left_ - kEdgeSlack || (cutbottom_ && y > bottom_ + kEdgeSlack) ||
                     (cuttop_ && y < top_ - kEdgeSlack);
    if (!off)
        return;
    haveoff_ = true;
    offx_ = x;
    offy_ = y;
}

void EdgeMarks::finish() {
    if (drawn_ || !haveoff_)
        return;
    // std::clamp needs left_ <= right_ and top_ <= bottom_. end derives the direction again from
    // the original point.
    end(offx_, offy_, std::clamp(offx_, left_, right_), std::clamp(offy_, top_, bottom_));
}

double ypos_depth(double d) {
    const PlotFrame& f = plotframe();
    // With a range of 0 .. 1000, a frame 5 high and framey = 9 the scale is 0.005, and depth 200
    // lands at 9 - 800 * 0.005 = 5. Larger depths lie lower on the page.
    return f.framey - (f.curymax - d) * f.curyscale;
}

double ypos_value(double v) {
    const PlotFrame& f = plotframe();
    // Measured up from the bottom edge, so under the same numbers as in ypos_depth the value 200
    // lands at 8.
    return f.framey - (v - f.curymin) * f.curyscale;
}

double ypos_lin(double v) {
    const PlotFrame& f = plotframe();
    // No range is subtracted: value 0 lies on framey, and with a positive scale larger values go
    // down the page.
    return v * f.curyscale + f.framey;
}

double xpos_value(double v) {
    const PlotFrame& f = plotframe();
    return (v - f.curxmin) * f.curxscale + f.framex;
}

double xpos_lin(double v) {
    const PlotFrame& f = plotframe();
    return v * f.curxscale + f.framex;
}

void clip_segment(bool reject) {
    PlotFrame& f = plotframe();
    const double x1 = f.segx1, y1 = f.segy1, x2 = f.segx2, y2 = f.segy2;
    // The outputs start as a copy of the segment, so a rejected segment and one that lies inside
    // both come out unchanged.
    f.clipx1 = float(x1);
    f.clipy1 = float(y1);
    f.clipx2 = float(x2);
    f.clipy2 = float(y2);
    if (reject && ((x1 > f.frameright && x2 > f.frameright) || (x1 < f.framex && x2 < f.framex) ||
                   (y1 < f.cliptop && y2 < f.cliptop) || (y1 > f.clipbottom && y2 > f.clipbottom)))
        return;
    // Guards the divisions by x2 - x1. A nearly vertical segment keeps its y when its x is moved
    // to an edge.
    const bool vertical = std::abs(x1 - x2) < 0.001;
    // In a frame 0 .. 10 the segment (-2, 1)-(8, 6) gets its first end at x = 0 and y = 1 + 5 * 2
    // / 10 = 2.
    if (x1 < f.framex || x1 > f.frameright) {
        f.clipx1 = float(x1 < f.framex ? f.framex : f.frameright);
        if (!vertical)
            f.clipy1 = float(y1 + (y2 - y1) * (f.clipx1 - x1) / (x2 - x1));
    }
    if (x2 < f.framex || x2 > f.frameright) {
        f.clipx2 = float(x2 < f.framex ? f.framex : f.frameright);
        if (!vertical)
            f.clipy2 = float(y1 + (y2 - y1) * (f.clipx2 - x1) / (x2 - x1));
    }
    // Tested after the x step because toedge divides by the difference of the y values already
    // clipped.
    const bool horizontal = std::abs(double(f.clipy2) - f.clipy1) < 0.001;
    const auto toedge = [&](float& ax, float& ay, float bx, float by, double edge) {
        // ax has to be computed before ay is overwritten, since it uses the old ay. Continuing the
        // example with cliptop = 3, the end (0, 2) moves to (2, 3).
        if (!horizontal)
            ax = float(ax + (double(bx) - ax) * (edge - ay) / (double(by) - ay));
        ay = float(edge);
    };
    if (f.clipy1 < f.cliptop)
        toedge(f.clipx1, f.clipy1, f.clipx2, f.clipy2, f.cliptop);
    else if (f.clipy1 > f.clipbottom)
        toedge(f.clipx1, f.clipy1, f.clipx2, f.clipy2, f.clipbottom);
    // The other end may already have been moved, but it was moved along the segment, so the slope
    // used here is still the same.
    if (f.clipy2 < f.cliptop)
        toedge(f.clipx2, f.clipy2, f.clipx1, f.clipy1, f.cliptop);
    else if (f.clipy2 > f.clipbottom)
        toedge(f.clipx2, f.clipy2, f.clipx1, f.clipy1, f.clipbottom);
}

double blockweight_offset(const QString& table, const QString& field) {
    const data::UnitSystem& u = data::units();
    const auto scen = [](const char* name) {
        data::Dataset* ds = data::store().find(QStringLiteral("scenario"));
        // Without an open scenario record each part counts as 0, and the curve is not shifted.
        if (!ds || !ds->active() || ds->isEmpty())
            return 0.0;
        return data::vartofloat(ds->value(QString::fromLatin1(name)));
    };
    // Fields are recognised by their leading letters, so whatever follows the prefix makes no
    // difference. The comparison is case-sensitive.
    const QString f3 = field.left(3), f4 = field.left(4);
    const bool torque = f3 == QLatin1String("OBT") || f3 == QLatin1String("TQD") || f3 == QLatin1String("TQU");
    if (table == QLatin1String("drsurf")) {
        if (f3 == QLatin1String("PUW"))
            return scen("pubw") * u.wtfac();
        if (f3 == QLatin1String("SOW"))
            return scen("sobw") * u.wtfac();
        // Looks at the fourth to sixth letters, after the PUW and SOW prefixes have had their
        // turn, so a name with one of those prefixes is settled by the prefix.
        if (field.mid(3, 3) == QLatin1String("LIM"))
            return scen("sobw") * u.wtfac();
        if (f3 == QLatin1String("ROW"))
            return scen("robbw") * u.wtfac();
        if (f3 == QLatin1String("RUW"))
            return scen("pubw") * u.wtfac();
        if (f3 == QLatin1String("RDW"))
            return scen("sobw") * u.wtfac();
        if (torque)
            return (scen("bittrq") + scen("inittrq")) * u.tqfac();
    } else if (table == QLatin1String("drprof")) {
        if (torque)
            return (scen("bittrq") + scen("inittrq")) * u.tqfac();
    } else if (table == QLatin1String("mdtad")) {
        // This table takes the weights with the opposite sign: with sobw = 30 and a weight factor
        // of 0.5, SOW of drsurf gets +15 and SOHL here gets -15.
        if (f4 == QLatin1String("PUHL"))
            return -scen("pubw") * u.wtfac();
        if (f4 == QLatin1String("SOHL"))
            return -scen("sobw") * u.wtfac();
        if (f4 == QLatin1String("ROHL"))
            return -scen("robbw") * u.wtfac();
    }
    return 0;
}

} // namespace zelkor::plot
