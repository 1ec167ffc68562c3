#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/axislabels.h"
#include "plot/depthplot.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/labelplace.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "shell/context.h"
#include "shell/session.h"

#include <QDate>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zelkor::plot {

using detail::DefRow;
using detail::plotrows;

namespace {

constexpr Rgb kSilver = 0xC0C0C0;
constexpr Rgb kGridGrey = 0xA0A0A4; // RGB A4A0A0 in 0x00BBGGRR
// The value labels' tops below the frame, the maximum's and zero's too: one line.
constexpr double kLabelDrop = 0.08;

// The scenario's total depth (stored units).
double scenariodepth() {
    data::Dataset* s = data::store().find(QStringLiteral("scenario"));
    if (!s || !s->active() || s->isEmpty())
        return 0;
    return data::vartofloat(s->value(QStringLiteral("depth")));
}

// The frame of a column beside the graphs: the plot area's height on the depth scale.
void depthcolumnframe() {
    const PlotEngine& e = plotengine();
    PlotFrame& f = plotframe();
    f.curymin = e.dmin;
    f.curymax = e.dmax;
    f.framey = f.areay;
    f.frameheight = f.areaheight;
    f.curyscale = e.dmax > e.dmin ? f.areaheight / (e.dmax - e.dmin) : 0;
}

double frametop() {
    const PlotFrame& f = plotframe();
    return f.areay - f.areaheight;
}

// Makes slot n the current frame and value scale.
void graphframe(int n) {
    PlotFrame& f = plotframe();
    const GraphSlot& s = plotengine().slot(n);
    f.framex = f.areax + s.left * f.areawidth;
    f.framewidth = (s.right - s.left) * f.areawidth;
    f.frameright = f.framex + f.framewidth;
    f.framey = f.areay;
    f.frameheight = f.areaheight;
    f.curxmin = s.vmin;
    f.curxmax = s.vmax;
    f.curxinc = s.vinc;
    f.curxscale = s.vmax > s.vmin ? f.framewidth / (s.vmax - s.vmin) : 0;
    f.curxunit = s.unittype;
    f.curxfactor = data::unitfactor(s.unittype);
}

// The number of steps of size inc from a while below b (bounded, G2).
int stepsbelow(double a, double b, double inc) {
    if (!(inc > 0) || !(b > a))
        return 0;
    const double n = std::ceil((b - a) / inc - 1e-9);
    return int(std::min<double>(n, kMaxTicks));
}

} // namespace

QStringList notelines(const QString& text) {
    QString t = text;
    while (!t.isEmpty() && t.back().unicode() <= 32)
        t.chop(1);
    QStringList lines;
    QString cur;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << cur;
            cur.clear();
            if (c == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n'))
                ++i;
            continue;
        }
        cur += c;
    }
    if (!t.isEmpty())
        lines << cur;
    while (lines.size() > 49)
        lines.removeLast();
    return lines;
}

namespace {

// The legend columns the plot's entries fill, in the order they are drawn
// (shadings, curves, lines of every graph) and as next_legend steps them.
int legendcolumns(const QString& code, int perCol) {
    PlotEngine& e = plotengine();
    int row = 0, col = 0;
    const auto next = [&](bool newcol) {
        ++row;
        if (row > perCol) {
            ++col;
            row = 1;
        }
        if (newcol && row >= 2) {
            ++col;
            row = 1;
        }
        col = std::max(col, 1);
    };
    for (const char* table : {"dplshd", "dplcrv", "dpllin"})
        for (int n = 1; n <= e.graphcount; ++n)
            for (const DefRow& r : plotrows(QString::fromLatin1(table), code, e.slot(n).graph)) {
                const bool shade = table[3] == 's';
                if (r.b("visible") && !r.s("legend").trimmed().isEmpty() &&
                    (!shade || (r.i("ano") >= 1 && r.i("bno") >= 1)))
                    next(r.b("newcol"));
            }
    return col;
}

// Whether graph slot n, with the slots overlaying it, has a visible row in
// one of the definition tables: curves and lines draw on its value scale,
// notes say what it shows.
bool hasvisible(const QString& code, int n, std::initializer_list<const char*> tables) {
    PlotEngine& e = plotengine();
    for (int k = 1; k <= e.graphcount; ++k) {
        if (k != n && e.slot(k).parent != n)
            continue;
        for (const char* table : tables)
            for (const DefRow& r : plotrows(QString::fromLatin1(table), code, e.slot(k).graph))
                if (r.b("visible"))
                    return true;
    }
    return false;
}

// Says in a track that it has no curve, along its middle, in place of a scale.
void notrackvalues(double gl, double gr, double top, double bot) {
    plotfont(QStringLiteral("Arial"), 8);
    plotfontcolour(0);
    const QString text = data::translatetext(QStringLiteral("No curve in this track"));
    plottextrot(plotfittext(text, bot - top - 0.1), QStringLiteral("C"), QStringLiteral("C"), (gl + gr) / 2,
                (top + bot) / 2, 90);
}

} // namespace

// --- Page ---------------------------------------------------------------------------------

void draw_depthplot(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    if (e.state != 1 || e.cross || e.plotcode != code)
        if (!build_depthplot(code))
            return;
    const std::vector<DefRow> hdrs = plotrows(QStringLiteral("dplhdr"), code);
    const DefRow h = hdrs.empty() ? DefRow{} : hdrs.front();

    plotbegin(nullptr);
    const double W = plotpagewidth(), H = plotpageheight();
    plotpenmode(pmCopy);
    PlotFrame& f = plotframe();
    const bool printing = plotisprinting();
    f.areax = printing ? 1.0 : 0.5;
    f.areawidth = printing ? W - 1.5 : W - 0.75;
    f.legrow = f.legcol = 0;
    plotpencolour(0);
    const bool landscape = e.landscape;
    if (e.legpos == QLatin1String("S")) {
        f.areawidth -= 2.0;
        f.areay = H - 0.75;
        f.areaheight = f.areay - 1.0;
        f.legpercol = std::max(1, int(std::trunc(f.areaheight / 0.15)));
        f.legx0 = W - 2.0;
        f.legy0 = 1.0;
        f.legcolstep = 2.0;
    } else {
        // More columns than the page holds share its width: no entry is left
        // with its sample on the page and its text beyond the edge.
        const int columns = std::max(landscape ? 6 : 4, legendcolumns(code, std::max(1, e.legrows)));
        f.legcolstep = f.areawidth / columns;
        f.legy0 = (H - 0.25) - e.legrows * 0.15;
        f.legx0 = f.areax;
        f.legpercol = e.legrows;
        f.areay = f.legy0 - 0.5;
        f.areaheight = f.areay - 1.0;
    }
    f.legrowstep = 0.15;
    if (e.dtflag)
        f.areawidth -= e.dtwidth;
    f.minstep = 0.01;

    // Title and subtitle.
    const QString face = h.s("fonttype").trimmed().isEmpty() ? QStringLiteral("Arial") : h.s("fonttype").trimmed();
    const int size = h.i("fontsize") < 1 ? 16 : h.i("fontsize");
    plotfont(face, size);
    plotfontcolour(h.i("fcolour"));
    plotfontstyle(h.s("fontstyle"));
    plottextcentre(h.s("title"), W / 2, 0.1);
    const double th = plottextheight(QStringLiteral("A"));
    plotfont(QStringLiteral("Arial"), 12);
    plotfontcolour(0);
    plotfontstyle(QStringLiteral("B"));
    plottextcentre(h.s("subtitle"), W / 2, 0.1 + th);

    // Footer.
    plotfont(QStringLiteral("Arial"), 10);
    plotfontcolour(0);
    plotfontstyle(QString());
    const shell::Context& ctx = shell::context();
    plottext(code + QStringLiteral(" - ") + ctx.wellname + QStringLiteral(" - ") + ctx.scenname, f.areax - 0.4,
             H - 0.2);
    plottextcentre(QString::fromLatin1(shell::kAppcode) + QLatin1Char(' ') + shell::appversion(), W / 2, H - 0.2);
    plottextright(data::formatshortdate(QDate::currentDate()) + QStringLiteral(" - ") + e.analyst, W - f.areax + 0.4,
                  H - 0.2);

    // Depth caption, scale and the well block.
    plottext(data::translatetext(QStringLiteral("Depth")) + QStringLiteral(" (") + e.lnlab + QLatin1Char(')'),
             f.areax - 0.4, 0.75);
    f.curymin = e.dmin;
    f.curymax = e.dmax;
    f.curyinc = e.dinc;
    f.curyscale = e.dmax > e.dmin ? f.areaheight / (e.dmax - e.dmin) : 0;
    f.framey = f.areay;
    f.frameheight = f.areaheight;
    plottext(data::translatetext(QStringLiteral("Well")), 1.5, 0.59);
    plottext(data::translatetext(QStringLiteral("Field")), 1.5, 0.75);
    plottext(QStringLiteral(":  ") + e.name, 1.83, 0.59);
    plottext(QStringLiteral(":  ") + e.field, 1.83, 0.75);
    plottext(data::translatetext(QStringLiteral("Operator")), 4.0, 0.59);
    plottext(data::translatetext(QStringLiteral("Location")), 4.0, 0.75);
    plottext(QStringLiteral(":  ") + e.operatorname, 4.58, 0.59);
    plottext(QStringLiteral(":  ") + e.location, 4.58, 0.75);

    // Graph titles.
    plotfont(QStringLiteral("Arial"), 10);
    plotfontcolour(0);
    for (int n = 1; n <= e.graphcount; ++n) {
        const GraphSlot& s = e.slot(n);
        if (s.parent > 0)
            continue;
        graphframe(n);
        QString label = data::unitlabel(s.unittype);
        if (s.unittype == 19)
            label = data::units().wtlab() + QLatin1Char('/') + data::units().sflab();
        QString title = s.vtitle.trimmed();
        if (!label.trimmed().isEmpty())
            title += QStringLiteral(" (") + label + QLatin1Char(')');
        else if (s.unittype < 1 && title.indexOf(QLatin1Char('<')) > 0) {
            double fac = 1;
            title = data::unittext(title, fac);
        }
        plottextcentre(title, f.framex + f.framewidth / 2, f.areay + 0.23);
    }

    // Depth axis over the whole plot width.
    f.framex = f.areax;
    f.framewidth = f.areawidth;
    plotfont(QStringLiteral("Arial"), 8);
    plotfontcolour(0);
    const double h0 = plottextheight(QStringLiteral("0"));
    plotpencolour(0);
    plotlinestyle(0);
    plotpenwidth(1);
    plotline(f.areax, f.areay, f.areax, frametop());
    const int ddec = scaledecimals(e.dinc, e.dmin, e.dmax);
    const auto depthlabel = [&](double d) {
        const double y = ypos_depth(d);
        plottextright(scalelabel(d, ddec), f.areax - 0.1, y - h0 / 2);
        plotline(f.areax - 0.05, y, f.areax, y);
    };
    const int dsteps = stepsbelow(e.dmin, e.dmax, e.dinc);
    for (int k = 0; k < dsteps; ++k)
        depthlabel(e.dmin + k * e.dinc);
    depthlabel(e.dmax);

    draw_depthshading(code);

    // Frames, grids and value axes; the boxes of the value labels drawn so far.
    std::vector<QRectF> labelboxes;
    for (int n = 1; n <= e.graphcount; ++n) {
        const GraphSlot& s = e.slot(n);
        if (s.parent > 0)
            continue;
        graphframe(n);
        const double gl = f.framex, gr = f.frameright, top = frametop(), bot = f.areay;
        plotpencolour(0);
        plotlinestyle(0);
        plotpenwidthinch(0.02);
        plotline(gl, top, gr, top);
        plotline(gr, top, gr, bot);
        plotline(gr, bot, gl, bot);
        plotline(gl, bot, gl, top);
        plotfont(QStringLiteral("Arial"), 8);
        plotfontcolour(0);
        plotpenwidth(1);
        // A track with an automatic scale and no curve or line to set it (the
        // interval track of the overpull kinds) has no values: its 0-100 scale
        // would read as zero.
        const bool values = !s.automatic || hasvisible(code, n, {"dplcrv", "dpllin"});
        const int vdec = scaledecimals(s.vinc, s.vmin, s.vmax);
        std::vector<AxisLabel> labels; // the maximum first, then zero, then the grid labels
        if (s.grid) {
            plotpenrgb(kSilver);
            plotpenstyle(psDot);
            if (e.dtick > 0) {
                const double step = e.dinc / e.dtick;
                const int k1 = stepsbelow(e.dmin, e.dmax, step);
                for (int k = 0; k < k1; ++k) {
                    const double y = ypos_depth(e.dmin + k * step);
                    plotline(gl, y, gr, y);
                }
            }
            if (values && s.vtick > 0) {
                const double step = s.vinc / s.vtick;
                const int k1 = stepsbelow(s.vmin, s.vmax, step);
                for (int k = 0; k < k1; ++k) {
                    const double x = xpos_value(s.vmin + k * step);
                    plotline(x, top, x, bot);
                }
            }
            plotpenrgb(kGridGrey);
            plotpenstyle(psSolid);
            const int k1 = stepsbelow(e.dmin, e.dmax, e.dinc);
            for (int k = 0; k < k1; ++k) {
                const double y = ypos_depth(e.dmin + k * e.dinc);
                plotline(gl, y, gr, y);
            }
            const int k2 = values ? stepsbelow(s.vmin, s.vmax, s.vinc) : 0;
            for (int k = 0; k < k2; ++k) {
                const double v = s.vmin + k * s.vinc;
                const double x = xpos_value(v);
                labels.push_back({x, bot + kLabelDrop, scalelabel(v, vdec), false});
                plotline(x, top, x, bot + 0.05);
            }
        }
        if (!values) {
            if (!hasvisible(code, n, {"dplnot"})) // a note of its own says why it is empty
                notrackvalues(gl, gr, top, bot);
        } else {
            {
                const double x = xpos_value(s.vmax);
                labels.insert(labels.begin(), {x, bot + kLabelDrop, scalelabel(s.vmax, vdec), true});
                plotline(x, top, x, bot + 0.05);
            }
            if (s.vmin < 0 && 0 < s.vmax) {
                const double x0 = xpos_value(0);
                plotpencolour(0);
                plotlinestyle(0);
                plotthickline(2, x0, bot, x0, top);
                std::erase_if(labels, [&](const AxisLabel& l) { return !l.last && std::abs(l.x - x0) < 1e-9; });
                labels.insert(labels.begin() + 1, {x0, bot + kLabelDrop, QStringLiteral("0"), false});
                plotline(x0, top, x0, bot + 0.05);
            }
            // The room for this graph's value labels: up to the middle of the gap to the
            // nearest neighbouring graph (or the string diagram, or the page edge) on
            // either side, so that two neighbours' rooms never overlap.
            double lo = 0.05, hi = W - 0.05;
            for (int k = 1; k <= e.graphcount; ++k) {
                const GraphSlot& o = e.slot(k);
                if (k == n || o.parent > 0)
                    continue;
                const double ol = f.areax + o.left * f.areawidth, orr = f.areax + o.right * f.areawidth;
                if (orr <= gl + 0.01)
                    lo = std::max(lo, (orr + gl) / 2);
                else if (ol >= gr - 0.01)
                    hi = std::min(hi, (gr + ol) / 2);
            }
            if (e.dtflag)
                hi = std::min(hi, std::max(gr, f.areax + f.areawidth));
            placeaxislabels(labels, lo, hi, gl, gr, bot, labelboxes);
        }
        if (e.dmin < 0 && 0 < e.dmax) {
            plotpencolour(0);
            plotlinestyle(0);
            const double y0 = ypos_depth(0);
            plotthickline(2, gl, y0, gr, y0);
        }
    }

    draw_depthcurves(code);
    draw_depthlines(code);
    draw_depthnotes(code);
    if (e.dtflag)
        draw_stringdiagram();
    if (e.geoflag)
        draw_geology();
    plotend();
}

namespace {

// A note's lines and its box on the page, in the current graph's frame; the
// note's font is set.
NoteBox notelayout(const DefRow& r, const GraphSlot& s) {
    const PlotEngine& e = plotengine();
    const PlotFrame& f = plotframe();
    const double fac = data::unitfactor(s.unittype);
    const QString face = r.s("fonttype").trimmed().isEmpty() ? QStringLiteral("Arial") : r.s("fonttype");
    plotfont(face, r.i("fontsize") < 1 ? 8 : r.i("fontsize"));
    plotfontstyle(r.s("fontstyle"));
    NoteBox n;
    n.h = plottextheight(QStringLiteral("A"));
    double x = r.b("vrel") ? f.framex + r.f("value") / 100 * f.framewidth : xpos_value(r.f("value") * fac);
    double y = r.b("drel") ? f.areay - (1 - r.f("depth") / 100) * f.areaheight : ypos_depth(r.f("depth") * e.lnfac);
    x -= r.f("xoff");
    y -= r.f("yoff");
    n.lines = notelines(r.s("text"));
    n.m = r.f("boxmarg");
    n.place(r.s("hjust").trimmed().toUpper(), r.s("vjust").trimmed().toUpper(), x, y);
    // A note set against the frame's side ("Good CCI" at the end of a 0-1
    // scale) would stand over the next graph or the string diagram: one that
    // crosses a side is moved in along it, when the frame is wide enough.
    const double fl = f.framex, fr = f.framex + f.framewidth;
    if (n.right - n.left <= fr - fl) {
        constexpr double kOn = 1e-6; // a box that starts or ends on the side
        const double shift = n.right > fr && n.left <= fr + kOn   ? fr - n.right
                             : n.left < fl && n.right >= fl - kOn ? fl - n.left
                                                                  : 0;
        n.left += shift;
        n.right += shift;
    }
    return n;
}

// The boxes of the plot's visible notes, which the curve labels keep clear of.
std::vector<QRectF> noteboxes(const QString& code) {
    PlotEngine& e = plotengine();
    std::vector<QRectF> boxes;
    for (int n = 1; n <= e.graphcount; ++n) {
        graphframe(n);
        for (const DefRow& r : plotrows(QStringLiteral("dplnot"), code, e.slot(n).graph))
            if (r.b("visible")) {
                const NoteBox l = notelayout(r, e.slot(n));
                boxes.emplace_back(QPointF(l.left, l.top), QPointF(l.right, l.bottom));
            }
    }
    plotfontstyle(QString());
    return boxes;
}

} // namespace

// --- Curves -----------------------------------------------------------------------------

namespace {

// A curve's label where its definition puts it (top-left), in its own font,
// with the curve's end (or start) point and the frame it belongs to.
struct EndLabel {
    QString text, face, style;
    int size = 8, colour = 0;
    double x = 0, y = 0, endx = 0, endy = 0;
    QRectF frame;
    std::size_t inkfrom = 0, inkto = 0; // the curve's own lines in the ink
};

// How far left and right the lines ink[from, to) run between depths top and
// bottom; false when none runs there.
bool span(const std::vector<Ink>& ink, std::size_t from, std::size_t to, double top, double bottom, double& left,
          double& right) {
    bool any = false;
    for (std::size_t k = from; k < to; ++k) {
        QPointF a = ink[k].a, b = ink[k].b;
        if (a.y() > b.y())
            std::swap(a, b);
        if (b.y() < top || a.y() > bottom)
            continue;
        const auto at = [&](double y) {
            return b.y() - a.y() < 1e-12 ? a.x() : a.x() + (b.x() - a.x()) * (std::clamp(y, a.y(), b.y()) - a.y()) / (b.y() - a.y());
        };
        for (const double x : {at(top), at(bottom)}) {
            left = any ? std::min(left, x) : x;
            right = any ? std::max(right, x) : x;
            any = true;
        }
    }
    return any;
}

// Prints the curves' labels once every curve is drawn. Each takes the first
// clear place near where it belongs: there, or beside the curve's end, right
// or left, on that line or line by line up and down, inside its frame, off
// every curve and frame side and clear of the notes and the labels before it.
// Where none is clear it takes the nearest place clear of the texts, on a
// white cell over the curves: never left out.
void printendlabels(std::vector<EndLabel> labels, const std::vector<Ink>& ink, std::vector<QPolygonF> taken) {
    constexpr int kLines = 20; // lines up and down a label may move
    for (const EndLabel& l : labels) {
        plotfont(l.face, l.size);
        plotfontcolour(l.colour);
        plotfontstyle(l.style);
        const double h = plottextheight(QStringLiteral("A")), w = plottextwidth(l.text);
        // Where the label belongs, and on each line up and down: there, beside its
        // own curve on that line (right and left) and beside the curve's end.
        constexpr double kGap = 0.04;
        std::vector<Placed> candidates, besideend;
        const auto at = [&](std::vector<Placed>& to, double x, double y) {
            to.push_back({l.text, QString(), QString(), x, y, 0, QPolygonF(), l.size});
        };
        double leftmost = std::min(l.x, l.endx - kGap - w), rightmost = std::max(l.x, l.endx + kGap);
        for (int step = 0; step <= 2 * kLines; ++step) {
            const double ty = l.y + (step % 2 ? -1 : 1) * ((step + 1) / 2) * h;
            at(candidates, l.x, ty);
            if (double left = 0, right = 0; span(ink, l.inkfrom, l.inkto, ty, ty + h, left, right)) {
                at(candidates, right + kGap, ty);
                at(candidates, left - kGap - w, ty);
                leftmost = std::min(leftmost, left - kGap - w);
                rightmost = std::max(rightmost, right + kGap);
            }
            at(besideend, l.endx + kGap, ty);
            at(besideend, l.endx - kGap - w, ty);
        }
        candidates.insert(candidates.end(), besideend.begin(), besideend.end());
        // The nearest to the curve's end first (where it belongs, on a tie).
        const auto distance = [&](const Placed& p) { return std::hypot(p.x + w / 2 - l.endx, p.y + h / 2 - l.endy); };
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const Placed& a, const Placed& b) { return distance(a) < distance(b) - 1e-9; });
        if (const auto it = std::find_if(candidates.begin(), candidates.end(),
                                         [&](const Placed& p) { return p.x == l.x && p.y == l.y; });
            it != candidates.end())
            std::rotate(candidates.begin(), it, it + 1);
        // The lines that may run through any of the candidates.
        const QRectF reach = QRectF(QPointF(leftmost, l.y - (kLines + 1) * h), QPointF(rightmost + w, l.y + (kLines + 2) * h))
                                 .adjusted(-0.1, -0.1, 0.1, 0.1);
        // Other lines keep a gap's width further off than the label's own curve,
        // so that the curve nearest to a label is its own.
        std::vector<Ink> near;
        for (std::size_t k = 0; k < ink.size(); ++k) {
            Ink i = ink[k];
            if (k < l.inkfrom || k >= l.inkto)
                i.half += kGap;
            if (reach.intersects(QRectF(i.a, i.b).normalized().adjusted(-i.half, -i.half, i.half, i.half)))
                near.push_back(i);
        }
        Placed spot;
        bool patch = false;
        if (!place(candidates, l.frame, near, taken, spot)) {
            // Clear of the texts only, line by line within the frame's depth.
            patch = true;
            spot = candidates.front();
            const QRectF anywhere(-1e9, -1e9, 2e9, 2e9);
            for (size_t k = 0; k < besideend.size(); k += 2) {
                Placed c = besideend[k];
                c.x = l.x;
                if (k > 0 && (c.y < l.frame.top() || c.y + h > l.frame.bottom()))
                    continue;
                if (place({c}, anywhere, {}, taken, spot))
                    break;
            }
            spot.box = plottextbox(spot.text, spot.halign, spot.valign, spot.x, spot.y, 0);
        }
        taken.push_back(spot.box);
        const Rgb brushrgb = plotgetbrushrgb();
        const int brushstyle = plotgetbrushstyle();
        if (patch) {
            plotbrushrgb(0xFFFFFF);
            plotbrushstyle(bsSolid);
        }
        printplaced(spot);
        plotbrushrgb(brushrgb);
        plotbrushstyle(brushstyle);
        plotfontstyle(QString());
    }
}

} // namespace

void draw_depthcurves(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    PlotFrame& f = plotframe();
    // The curves' labels, printed once every curve is drawn, clear of the
    // curves, the frames' sides and the notes drawn over them later.
    std::vector<EndLabel> labels;
    std::vector<Ink> ink;
    std::vector<QPolygonF> taken;
    for (const QRectF& r : noteboxes(code))
        taken.emplace_back(r);
    for (int n = 1; n <= e.graphcount; ++n) {
        graphframe(n);
        const QRectF frame(QPointF(f.framex, frametop()), QPointF(f.frameright, f.areay));
        for (const auto& [a, b] : {std::pair{frame.topLeft(), frame.topRight()},
                                   std::pair{frame.topRight(), frame.bottomRight()},
                                   std::pair{frame.bottomRight(), frame.bottomLeft()},
                                   std::pair{frame.bottomLeft(), frame.topLeft()}})
            ink.push_back({a, b, 0.01});
        const GraphSlot& s = e.slot(n);
        const data::Dataset& ds = e.data(n);
        const int fd = ds.fieldIndex(QStringLiteral("depth"));
        const int rows = ds.recordCount();
        for (const DefRow& c : plotrows(QStringLiteral("dplcrv"), code, s.graph)) {
            if (!c.b("visible"))
                continue;
            const QString field = c.s("field").trimmed();
            const double offset = c.b("conv") ? blockweight_offset(s.deftable, field.toUpper()) : 0.0;
            const int symbol = std::max(0, c.i("symbol"));
            const bool marker = symbol >= 1 && symbol <= 15;
            const int thick = c.i("thick");
            const double half = std::max(1, thick) / 200.0; // a pixel at 100 an inch
            const QString labtext = c.s("labtext").trimmed(), labpos = c.s("labpos").trimmed().toUpper();
            const bool label = !labtext.isEmpty() && !labpos.isEmpty();
            const bool startlabel = labpos == QLatin1String("S");
            const bool stepped = c.b("stepped");
            plotpencolour(c.i("colour"));
            plotlinestyle(c.i("style"));
            const QString legend = c.s("legend");
            if (!legend.trimmed().isEmpty()) {
                next_legend(c.b("newcol"));
                const double lx = f.legx, ly = f.legy;
                if (marker)
                    plotsymbol(lx + 0.15, ly + 0.06, symbol, thick);
                else
                    plotthickline(thick, lx, ly + 0.06, lx + 0.3, ly + 0.06);
                plotfont(QStringLiteral("Arial"), 8);
                plotfontcolour(0);
                plotfontstyle(QString());
                legend_text(legend, lx + 0.32, ly);
                plotpencolour(c.i("colour"));
                plotlinestyle(c.i("style"));
            }
            const int fv = ds.fieldIndex(field);
            if (fd < 0 || fv < 0 || rows == 0)
                continue;
            const double sd = c.f("sdepth") * e.lnfac;
            // An interval table's last value holds down to the total depth.
            const double lastdepth = stepped
                                         ? std::max(ds.cellFloat(ds.physicalRow(rows), fd), scenariodepth() * e.lnfac)
                                         : ds.cellFloat(ds.physicalRow(rows), fd);
            const double ed = std::min(c.f("edepth") * e.lnfac, lastdepth);
            f.cliptop = std::max(ypos_depth(sd), frametop());
            f.clipbottom = std::min(ypos_depth(ed), f.areay);
            const double wl = f.framex, wr = f.frameright, wt = f.cliptop, wb = f.clipbottom;
            // The frame's top and bottom cut the curve where its own depth range
            // runs past them; its own start and end depths only end it.
            EdgeMarks marks(wl, wr, wt, wb, ypos_depth(sd) < frametop() - 1e-9, ypos_depth(ed) > f.areay + 1e-9);
            const auto depthat = [&](int r) { return ds.cellFloat(ds.physicalRow(r), fd); };
            const auto valueat = [&](int r) {
                const int p = ds.physicalRow(r);
                return ds.cellIsNull(p, fv) ? -999.0 : ds.cellFloat(p, fv);
            };
            int r = 1;
            while (r <= rows && (depthat(r) < sd || depthat(r) == -999 || valueat(r) == -999))
                ++r;
            if (r > rows)
                continue;
            if (r > 1)
                --r;
            bool restart = !marker, handled = false, haveend = false;
            double px = 0, py = 0, lx = 0, ly = 0, endx = 0, endy = 0;
            bool havelabel = false;
            // One path for the whole line, so that its dashes run along it.
            PlotCurve path(!marker);
            const std::size_t inkfrom = ink.size();
            for (; r <= rows; ++r) {
                const double d = depthat(r), v = valueat(r);
                const bool done = d >= ed;
                if (d == -999 || v == -999) {
                    if (done)
                        break;
                    continue;
                }
                const double x = xpos_value(v + offset), y = ypos_depth(d);
                if (!marker)
                    marks.point(x, y);
                const bool first = !handled;
                handled = true;
                if (marker) {
                    if (x >= wl && x <= wr && y >= wt && y <= wb)
                        plotsymbol(x, y, symbol, thick);
                    if (startlabel && first) {
                        lx = x;
                        ly = y;
                        havelabel = true;
                    }
                } else if (restart) {
                    px = x;
                    py = y;
                    if (startlabel && first) {
                        lx = x;
                        ly = y;
                        havelabel = true;
                    }
                } else {
                    const bool beyond =
                        (px < wl && x < wl) || (px > wr && x > wr) || (py < wt && y < wt) || (py > wb && y > wb);
                    if (beyond) {
                        px = x;
                        py = y;
                    } else if (!done && std::abs(px - x) + std::abs(py - y) <= 0.01) {
                        // too close: the line continues from the previous point
                    } else {
                        const auto piece = [&](double x1, double y1, double x2, double y2) {
                            f.segx1 = float(x1);
                            f.segy1 = float(y1);
                            f.segx2 = x2;
                            f.segy2 = y2;
                            clip_segment(false);
                            if (f.clipx1 >= wl - 0.0001 && f.clipx1 <= wr + 0.0001 && f.clipx2 >= wl - 0.0001 &&
                                f.clipx2 <= wr + 0.0001) {
                                plotthickline(thick, f.clipx1, f.clipy1, f.clipx2, f.clipy2);
                                ink.push_back({{f.clipx1, f.clipy1}, {f.clipx2, f.clipy2}, half});
                                marks.piece(x1, y1, x2, y2, f.clipx1, f.clipy1, f.clipx2, f.clipy2);
                                endx = f.clipx2;
                                endy = f.clipy2;
                                haveend = true;
                            }
                        };
                        if (stepped) {
                            piece(px, py, px, y);
                            piece(px, y, x, y);
                        } else
                            piece(px, py, x, y);
                        px = x;
                        py = y;
                    }
                }
                if (!startlabel) {
                    lx = x;
                    ly = y;
                    havelabel = true;
                }
                restart = false;
                if (done)
                    break;
            }
            if (stepped && !marker && haveend && endx >= wl && endx <= wr && endy <= wb) {
                plotthickline(thick, endx, endy, endx, wb);
                ink.push_back({{endx, endy}, {endx, wb}, half});
            }
            if (!marker)
                marks.finish();
            path.end();
            if (label && havelabel) {
                EndLabel l;
                l.text = labtext;
                l.face = c.s("labfont").trimmed().isEmpty() ? QStringLiteral("Arial") : c.s("labfont");
                l.size = c.i("labsize") < 1 ? 8 : c.i("labsize");
                l.colour = c.i("labcol");
                l.style = c.s("labstyle");
                plotfont(l.face, l.size);
                plotfontstyle(l.style);
                const double h = plottextheight(QStringLiteral("A"));
                l.x = lx + c.f("xoffset");
                l.y = ly - c.f("yoffset");
                const QString vert = c.s("labvert").trimmed().toUpper(), horz = c.s("labhorz").trimmed().toUpper();
                if (vert == QLatin1String("B"))
                    l.y -= h;
                else if (vert == QLatin1String("C"))
                    l.y -= h / 2;
                const double w = plottextwidth(labtext);
                if (horz == QLatin1String("R"))
                    l.x -= w;
                else if (horz == QLatin1String("C"))
                    l.x -= w / 2;
                plotfontstyle(QString());
                l.endx = lx;
                l.endy = ly;
                l.frame = frame;
                l.inkfrom = inkfrom;
                l.inkto = ink.size();
                labels.push_back(l);
            }
        }
    }
    printendlabels(std::move(labels), ink, std::move(taken));
}

// --- Lines and notes ------------------------------------------------------------------------

void draw_depthlines(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    PlotFrame& f = plotframe();
    for (int n = 1; n <= e.graphcount; ++n) {
        graphframe(n);
        const GraphSlot& s = e.slot(n);
        const double fac = data::unitfactor(s.unittype);
        for (const DefRow& l : plotrows(QStringLiteral("dpllin"), code, s.graph)) {
            if (!l.b("visible"))
                continue;
            plotpencolour(l.i("colour"));
            plotlinestyle(l.i("style"));
            const int thick = l.i("thick");
            const QString legend = l.s("legend");
            if (!legend.trimmed().isEmpty()) {
                next_legend(l.b("newcol"));
                plotthickline(thick, f.legx, f.legy + 0.06, f.legx + 0.3, f.legy + 0.06);
                plotfont(QStringLiteral("Arial"), 8);
                plotfontcolour(0);
                plotfontstyle(QString());
                legend_text(legend, f.legx + 0.32, f.legy);
            }
            const auto ypos = [&](const char* d, const char* rel) {
                return l.b(rel) ? f.areay - (1 - l.f(d)) * f.areaheight : ypos_depth(l.f(d) * e.lnfac);
            };
            const auto xpos = [&](const char* v, const char* rel) {
                return l.b(rel) ? f.framex + l.f(v) * f.framewidth : xpos_value(l.f(v) * fac);
            };
            const double x1 = xpos("svalue", "svrel"), y1 = ypos("sdepth", "sdrel");
            const double x2 = xpos("evalue", "evrel"), y2 = ypos("edepth", "edrel");
            const double top = frametop(), bot = f.areay;
            if ((x1 < f.framex && x2 < f.framex) || (x1 > f.frameright && x2 > f.frameright) ||
                (y1 < top && y2 < top) || (y1 > bot && y2 > bot))
                continue;
            f.cliptop = top;
            f.clipbottom = bot;
            f.segx1 = float(x1);
            f.segy1 = float(y1);
            f.segx2 = x2;
            f.segy2 = y2;
            clip_segment(false);
            const auto inside = [&](double x) { return x >= f.framex - 0.0001 && x <= f.frameright + 0.0001; };
            if (inside(f.clipx1) && inside(f.clipx2)) {
                plotpencolour(l.i("colour"));
                plotlinestyle(l.i("style"));
                plotthickline(thick, f.clipx1, f.clipy1, f.clipx2, f.clipy2);
            }
        }
    }
}

void draw_depthnotes(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    for (int n = 1; n <= e.graphcount; ++n) {
        graphframe(n);
        const GraphSlot& s = e.slot(n);
        for (const DefRow& r : plotrows(QStringLiteral("dplnot"), code, s.graph)) {
            if (!r.b("visible"))
                continue;
            const NoteBox l = notelayout(r, s);
            plotfontcolour(r.i("fontcol"));
            if (r.b("box")) {
                l.drawbox(r.i("boxcol"), r.i("boxthk"), r.b("boxtrans"));
                plotpenwidth(1);
            }
            l.drawlines(r.s("tjust").trimmed().toUpper());
            plotfontstyle(QString());
        }
    }
    plotfont(QStringLiteral("Arial"), 8);
}

// --- String diagram and geology --------------------------------------------------------------

namespace {

struct TableRows {
    data::Dataset* ds = nullptr;
    std::vector<int> phys;
};

// The visible rows of a global table, optionally sorted by a number field.
TableRows tablerows(const char* name, const char* sortfield = nullptr) {
    TableRows t;
    t.ds = data::store().find(QString::fromLatin1(name));
    if (!t.ds || !t.ds->active())
        return t;
    const int n = t.ds->recordCount();
    for (int r = 1; r <= n; ++r)
        t.phys.push_back(t.ds->physicalRow(r));
    if (sortfield) {
        const int fi = t.ds->fieldIndex(QString::fromLatin1(sortfield));
        if (fi >= 0)
            std::stable_sort(t.phys.begin(), t.phys.end(),
                             [&](int a, int b) { return t.ds->cellFloat(a, fi) < t.ds->cellFloat(b, fi); });
    }
    return t;
}

} // namespace

void draw_stringdiagram() {
    PlotEngine& e = plotengine();
    PlotFrame& f = plotframe();
    depthcolumnframe();
    const double difac = data::units().difac();
    const double c = f.areax + f.areawidth + e.dtwidth / 2;
    const double top = frametop(), bottom = f.areay;
    plotpencolour(0);
    plotlinestyle(0);

    const TableRows casing = tablerows("casing", "bot");
    double D = 0;
    for (int p : casing.phys) {
        const DefRow r{casing.ds, p};
        if (r.b("visible"))
            D = std::max(D, r.f("pod"));
    }
    const bool casings = D > 0;
    const TableRows hole = tablerows("hole", "depth");
    if (!casings)
        for (int p : hole.phys)
            D = std::max(D, DefRow{hole.ds, p}.f("diam"));
    D *= difac;
    const double S = D > 0 ? 0.4 * e.dtwidth / D : 0;
    const auto half = [&](double d) { return d * difac * S; };

    struct Shoe {
        QString desc;
        int colour;
        double x, y; // the inner wall at the shoe
    };
    std::vector<Shoe> shoes;
    // Everything of the diagram is cut to the frame's height: a plot that starts
    // deep in the hole, or ends above the bit, shows only its own stretch.
    const auto within = [&](double y) { return std::clamp(y, top, bottom); };
    const auto vertical = [&](double x, double ya, double yb) {
        const double y1 = within(ya), y2 = within(yb);
        if (y1 != y2)
            plotthickline(2, x, y1, x, y2);
    };
    const auto across = [&](double x1, double x2, double y) {
        if (y >= top && y <= bottom)
            plotthickline(2, x1, y, x2, y);
    };
    if (casings) {
        plotfont(QStringLiteral("Arial"), 8);
        for (int p : casing.phys) {
            const DefRow r{casing.ds, p};
            if (!r.b("visible"))
                continue;
            const double y1 = ypos_depth(r.f("top") * e.lnfac), y2 = ypos_depth(r.f("bot") * e.lnfac);
            const double ro = half(r.f("pod")), ri = half(r.f("pid"));
            if (within(y1) < within(y2)) {
                plotfillrect(r.i("colour"), c + ro, within(y1), c + ri, within(y2));
                plotfillrect(r.i("colour"), c - ro, within(y1), c - ri, within(y2));
            }
            shoes.push_back({r.s("desc").trimmed(), r.i("colour"), c + ri, y2});
        }
    }

    // Open hole: stepped walls down to the total depth, meeting at the centre.
    plotpencolour(0);
    plotlinestyle(0);
    const double td = scenariodepth() * e.lnfac;
    if (!hole.phys.empty()) {
        const DefRow h0{hole.ds, hole.phys.front()};
        double yp = ypos_depth(h0.f("depth") * e.lnfac), rp = half(h0.f("diam"));
        const auto step = [&](double y, double r) {
            for (const double side : {1.0, -1.0}) {
                vertical(c + side * rp, yp, y);
                across(c + side * rp, c + side * r, y);
            }
            yp = y;
            rp = r;
        };
        for (size_t i = 1; i < hole.phys.size(); ++i) {
            const DefRow r{hole.ds, hole.phys[i]};
            step(ypos_depth(r.f("depth") * e.lnfac), half(r.f("diam")));
        }
        step(ypos_depth(td), 0);
    }

    // Drill string from the bit up: pipe body left, tool joints right.
    // Only a profile is calculated at the engine's bit depth; results at
    // surface run to the total depth, whatever depth the last recalculation took.
    const double bit = e.profilesused && bitdepth() > 0 ? bitdepth() * e.lnfac : td;
    const TableRows str = tablerows("string");
    double y0 = ypos_depth(bit);
    double pto = 0, pti = 0, pro = 0, pri = 0;
    for (size_t i = 0; i < str.phys.size() && y0 > top; ++i) {
        const DefRow r{str.ds, str.phys[i]};
        const double y1 = std::max(ypos_depth(bit - r.f("cumlen") * e.lnfac), top);
        const double ro = half(r.f("pod")), ri = half(r.f("pid")), to = half(r.f("tjod")), ti = half(r.f("tjid"));
        if (within(y1) < within(y0) - 0.01) {
            plotpenrgb(kSilver);
            plotfillrect(int(kSilver), c + to + 0.01, within(y0), c + ti, within(y1 - 0.01));
            plotfillrect(int(kSilver), c - ro, within(y0), c - ri + 0.01, within(y1 - 0.01));
        }
        plotpencolour(0);
        for (const double x : {c + to, c + ti, c - ro, c - ri})
            vertical(x, y0, y1);
        if (i > 0) {
            across(c + pto, c + to, y0);
            across(c + pti, c + ti, y0);
            across(c - pro, c - ro, y0);
            across(c - pri, c - ri, y0);
        }
        pto = to;
        pti = ti;
        pro = ro;
        pri = ri;
        y0 = y1;
    }

    plotlinestyle(4);
    plotthickline(1, c, bottom, c, top);
    const double h = plotfont(QStringLiteral("Arial"), 8);
    plottextcentre(QStringLiteral("Pipe"), c - e.dtwidth / 4, top - 1.1 * h);
    plottext(QStringLiteral("TJ"), c + e.dtwidth / 4, top - 1.1 * h);

    // Casing sizes at their shoes, drawn last on a white cell so the string does not
    // cover them, each whole inside the track: top-left at the inner wall where it
    // fits there, else moved left to end at the track's right edge; a size wider than
    // the track keeps its leading words. One close below another moves down so the
    // two do not overprint.
    const double trackleft = c - e.dtwidth / 2, trackright = c + e.dtwidth / 2;
    double below = top - 1; // bottom of the last label
    for (const Shoe& sh : shoes) {
        if (sh.desc.isEmpty() || sh.y < top || sh.y > bottom)
            continue;
        plotfontcolour(sh.colour);
        const QString text = plotfitwords(sh.desc, e.dtwidth);
        const double x = std::max(trackleft, std::min(sh.x, trackright - plottextwidth(text)));
        const double y = std::min(std::max(sh.y, below), bottom - h);
        if (text.isEmpty() || y < top)
            continue;
        const Rgb brushrgb = plotgetbrushrgb();
        const int brushstyle = plotgetbrushstyle();
        plotbrushrgb(0xFFFFFF);
        plotbrushstyle(bsSolid);
        plottext(text, x, y);
        plotbrushrgb(brushrgb);
        plotbrushstyle(brushstyle);
        below = y + h;
    }
    plotfontcolour(0);
}

void draw_geology() {
    PlotEngine& e = plotengine();
    PlotFrame& f = plotframe();
    depthcolumnframe();
    plotlinestyle(0);
    const double h = plotfont(QStringLiteral("Arial"), 8);
    const TableRows geo = tablerows("geology");
    const bool right = e.geoside == QLatin1String("R");
    for (int p : geo.phys) {
        const DefRow r{geo.ds, p};
        const double t = r.f("top") * e.lnfac, b = r.f("bot") * e.lnfac, o = r.f("offset") / 100;
        plotfontcolour(r.i("colour"));
        const double yt = ypos_depth(t), yb = ypos_depth(b);
        const QString vj = r.s("vjust").trimmed().toUpper();
        const double ty = vj == QLatin1String("B") ? yb - h : vj == QLatin1String("C") ? (yt + yb - h) / 2 : yt;
        double bx;
        if (right) {
            bx = f.areax + (1 - e.geooff) * f.areawidth;
            plottextright(r.s("desc"), bx - o * f.areawidth, ty);
        } else {
            bx = f.areax + e.geooff * f.areawidth;
            plottext(r.s("desc"), bx + o * f.areawidth, ty);
        }
        plotpencolour(r.i("colour"));
        plotthickline(int(e.geothk), bx, yt, bx, yb);
    }
}

} // namespace zelkor::plot
