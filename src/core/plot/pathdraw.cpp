#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/trigdeg.h"
#include "data/units.h"
#include "plot/axislabels.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/labelplace.h"
#include "plot/pathplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "plot/textcheck.h"
#include "shell/context.h"
#include "shell/session.h"

#include <QDate>
#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace zelkor::plot {

using detail::DefRow;
using detail::plotrows;

namespace {

constexpr Rgb kBlue = 0xFF0000;      // $FF0000: blue in 0x00BBGGRR
constexpr Rgb kLightGrey = 0xC0C0C0; // grid divisions
constexpr Rgb kGrey = 0xA0A0A4;      // increments and ticks (RGB A4A0A0)
// The most along-hole marks one curve draws.
constexpr int kMaxMarks = 5000;

bool isauto(double v) {
    return std::abs(v + 999) < 1e-6;
}

// The page geometry of the drawing, inches.
struct PathPage {
    double pw = 0, ph = 0, W = 0, Yb = 0, H = 0;
};
PathPage page;

// The graph's outer edges and its drawing box (x0, y0, width, height as the
// page drawer lays it out); also sets the legend band of next_legend.
struct GraphBox {
    double L = 0, R = 0, B = 0, T = 0;
    double x0 = 0, y0 = 0, width = 0, height = 0;
};

GraphBox graphbox(const PathGraph& g) {
    PlotFrame& f = plotframe();
    GraphBox b;
    b.L = 0.5 + page.W * g.left;
    b.R = 0.5 + page.W * g.right;
    b.B = page.Yb - page.H * g.bottom;
    b.T = page.Yb - page.H * g.top;
    const bool side = g.legpos == QLatin1String("S");
    const int rows = side ? 0 : std::max(1, g.legrows);
    const double legtop = b.B - rows * 0.15;
    if (g.type == QLatin1String("3")) {
        b.y0 = legtop - 0.25;
        b.height = b.y0 - b.T - 0.25;
        b.x0 = b.L + 0.25;
        b.width = b.R - b.x0 - 0.25;
    } else {
        const double m = data::alltrim(g.ytitle).isEmpty() ? 0 : 0.25;
        b.height = legtop - b.T - 0.75;
        b.y0 = g.type == QLatin1String("P") ? b.T : legtop - 0.5;
        b.x0 = b.L + m;
        b.width = b.R - b.x0 - m;
    }
    f.legrowstep = 0.15;
    if (side) {
        // A side legend takes 2 in at the right of the graph, rows from the graph's top down.
        b.width -= 2.0;
        f.legpercol = std::max(1, int(std::trunc(b.height / 0.15)));
        f.legcolstep = 2.0;
        f.legy0 = std::max(b.T, 1.0);
        f.legx0 = b.x0 + b.width + 0.1;
    } else {
        f.legpercol = rows;
        f.legcolstep = page.W / (plotengine().landscape ? 6 : 4);
        f.legy0 = legtop;
        f.legx0 = b.x0;
    }
    b.width = std::max(b.width, 0.01);
    b.height = std::max(b.height, 0.01);
    return b;
}

// Makes a 2-D graph the current frame of the coordinate helpers.
void frame2d(const PathGraph& g, const GraphBox& b) {
    PlotFrame& f = plotframe();
    f.framex = b.x0;
    f.framey = b.y0;
    f.framewidth = b.width;
    f.frameheight = b.height;
    f.frameright = b.x0 + b.width;
    const bool plan = g.type == QLatin1String("P");
    f.cliptop = plan ? b.y0 : b.y0 - b.height;
    f.clipbottom = plan ? b.y0 + b.height : b.y0;
    f.curxmin = g.xmin, f.curxmax = g.xmax, f.curxinc = g.xinc;
    f.curymin = g.ymin, f.curymax = g.ymax, f.curyinc = g.yinc;
    f.curxscale = g.xmax > g.xmin ? b.width / (g.xmax - g.xmin) : 0;
    f.curyscale = g.ymax > g.ymin ? b.height / (g.ymax - g.ymin) : 0;
    if (plan)
        f.curyscale = -f.curyscale;
}

// Makes a 3-D graph the current frame: its well head and isotropic scale.
void frame3d(const PathGraph& g) {
    PlotFrame& f = plotframe();
    f.framex = g.ox;
    f.framey = g.oy;
    f.curxscale = g.scale;
    f.curyscale = g.scale;
}

const PathGraph& owner(const PathGraph& g) {
    return g.overlay ? pathplot().graphs[size_t(g.overlay)] : g;
}

// ---- 3-D axes -------------------------------------------------------------------------

// The path table a curve row draws, or nullptr: only the stored upper-case letters name one.
const data::Dataset* drawntable(const DefRow& c) {
    const QString letter = data::alltrim(c.s("path"));
    return letter == letter.toUpper() ? pathtable(c.s("path")) : nullptr;
}

// A station of a 3-D curve and its point on the floor, page inches of the current 3-D frame.
struct Station3d {
    double x, y, fx, fy;
};

std::vector<Station3d> stations3d(const data::Dataset& ds, double floortvd) {
    const double lnfac = data::units().lnfac();
    const int fn = ds.fieldIndex(QStringLiteral("north")), fe = ds.fieldIndex(QStringLiteral("east"));
    const int ft = ds.fieldIndex(QStringLiteral("tvd"));
    std::vector<Station3d> out;
    if (fn < 0 || fe < 0 || ft < 0)
        return out;
    for (int r : pathrows(ds)) {
        const double n = ds.cellFloat(r, fn), e = ds.cellFloat(r, fe), t = ds.cellFloat(r, ft);
        if (isauto(n) || isauto(e) || isauto(t))
            continue;
        Station3d p{};
        project_3d(p.x, p.y, n * lnfac, e * lnfac, t * lnfac);
        project_3d(p.fx, p.fy, n * lnfac, e * lnfac, floortvd);
        p.x = xpos_lin(p.x), p.y = ypos_lin(p.y), p.fx = xpos_lin(p.fx), p.fy = ypos_lin(p.fy);
        out.push_back(p);
    }
    return out;
}

// The lines the curves of a 3-D graph draw over its axes (its own curves and
// those of the graphs laid over it): the shadows, drop lines and paths.
void curveink(const QString& code, int n, double floortvd, std::vector<Ink>& ink) {
    const PathPlot& pp = pathplot();
    for (int m = 1; m <= pp.count; ++m) {
        const PathGraph& o = pp.graphs[size_t(m)];
        if ((m != n && o.overlay != n) || o.type != QLatin1String("3"))
            continue;
        for (const DefRow& c : plotrows(QStringLiteral("pplcrv"), code, o.graph)) {
            const data::Dataset* ds = c.b("visible") ? drawntable(c) : nullptr;
            if (!ds)
                continue;
            const double half = std::max(1, c.i("thick")) / 200.0;
            const std::vector<Station3d> st = stations3d(*ds, floortvd);
            for (size_t i = 1; i < st.size(); ++i) {
                ink.push_back({{st[i - 1].fx, st[i - 1].fy}, {st[i].fx, st[i].fy}, 0});
                ink.push_back({{st[i].x, st[i].y}, {st[i].fx, st[i].fy}, 0});
                ink.push_back({{st[i - 1].x, st[i - 1].y}, {st[i].x, st[i].y}, half});
            }
        }
    }
}

// Compass letters and TVD labels with no free place: printed on a clear patch
// over the curves once they are drawn.
std::vector<Placed> patchedtexts;

Placed textat(const QString& text, const QString& halign, const QString& valign, double x, double y, double angle,
              int size = 12) {
    return {text, halign, valign, x, y, angle, QPolygonF(), size};
}

// A floor ring's arc left open where it would run through a text: the pieces
// between the texts, each drawn as an arc of the same ellipse.
void ringarc(double x1, double y1, double x2, double y2, QPointF from, QPointF to, const std::vector<QPolygonF>& texts) {
    const QPolygonF points = ellipsearc(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), from, to, 360);
    std::vector<bool> open(size_t(points.size()), false); // piece k: points k - 1 .. k
    bool gaps = false;
    for (qsizetype k = 1; k < points.size(); ++k)
        for (const QPolygonF& t : texts)
            if (crossesletters(t, points[k - 1], points[k], 0.03)) {
                open[size_t(k)] = gaps = true;
                break;
            }
    if (!gaps) {
        plotarc(x1, y1, x2, y2, from.x(), from.y(), to.x(), to.y());
        return;
    }
    // Each run of closed pieces long enough to keep its ends apart on the device
    // (an arc between equal rays would be the whole ellipse).
    qsizetype first = 0;
    for (qsizetype k = 1; k <= points.size(); ++k) {
        if (k < points.size() && !open[size_t(k)])
            continue;
        const QPointF a = points[first], b = points[k - 1];
        if (k - 1 > first && QLineF(a, b).length() > 0.05 &&
            (plotxpix(a.x()) != plotxpix(b.x()) || plotypix(a.y()) != plotypix(b.y())))
            plotarc(x1, y1, x2, y2, a.x(), a.y(), b.x(), b.y());
        first = k;
    }
}

void axes3d(PathGraph& g, const GraphBox& b, int n, const QString& code) {
    const View3d& v = pathplot().view;
    const double elev = v.elev3d;
    plotpencolour(0);
    plotpenstyle(psSolid);
    plotpenwidth(1);
    plotbrushstyle(bsClear);
    const double hA = plotfont(QStringLiteral("Arial"), 10);
    const double F = g.floortvd, Rr = g.radius;

    // One scale both ways, so rings stay round at elevation 1. What is drawn
    // spans the graph's ranges and the floor rings whole (the outermost ring's
    // width and its front half below the floor); it takes the largest scale
    // that holds it in the drawing box and stands in the box's middle.
    const double ylo = std::min(0.0, g.ymin), yhi = std::max({F, g.ymax, F + Rr * elev});
    const double xlo = std::min({g.xmin, 0.0, -Rr}), xhi = std::max({g.xmax, 0.0, Rr});
    const double ys = yhi > ylo ? b.height / (yhi - ylo) : 0;
    const double xs = xhi > xlo ? b.width / (xhi - xlo) : 0;
    double s = std::min(xs, ys);
    if (!(s > 0))
        s = std::max(xs, ys) > 0 ? std::max(xs, ys) : 1;
    const double frametop = b.y0 - b.height;
    g.ox = b.x0 + std::max(0.0, b.width - (xhi - xlo) * s) / 2 - xlo * s;
    g.oy = frametop + std::max(0.0, b.height - (yhi - ylo) * s) / 2 - ylo * s;
    g.scale = s;
    frame3d(g);
    const auto X = [](double x) { return xpos_lin(x); };
    const auto Y = [](double y) { return ypos_lin(y); };
    const double px = X(0), py = Y(F);

    // The floor window in projected units.
    const double wxlo = std::max(-Rr, (b.x0 - g.ox) / s), wxhi = std::min(Rr, (b.x0 + b.width - g.ox) / s);
    const double wylo = std::max(F - Rr, 0.0), wyhi = std::min(F + Rr, (b.y0 - g.oy) / s);
    const double lastring = g.xinc > 0 ? g.xinc * std::min<double>(kMaxTicks, std::floor((Rr + 1e-9) / g.xinc)) : 0;
    const bool topcut = elev > 0 && lastring > 0 && (F - wylo) / elev < lastring;
    // The texts stay in the graph's box (above its legend band).
    const QRectF room(QPointF(b.L, b.T), QPointF(b.R, b.y0 + 0.2));

    // Every line but the rings, which leave gaps at the texts instead: the
    // texts are placed clear of them. The TVD ticks stand on both sides here,
    // as either side may take one.
    std::vector<Ink> ink;
    curveink(code, n, F, ink);
    ink.push_back({{X(wxlo), py}, {X(wxhi), py}, 0});
    ink.push_back({{X(0), Y(0)}, {px, py}, 0});
    std::vector<double> tvddepths;
    for (double t = 0; t <= F + 1e-9 && int(tvddepths.size()) < kMaxTicks; t += g.yinc) {
        tvddepths.push_back(t);
        ink.push_back({{px - 0.05, Y(t)}, {px + 0.05, Y(t)}, 0});
    }

    // Compass on the floor centre: arms of half an inch, shorter where a letter
    // would leave the graph's box (into the legend below it, say).
    plotfont(QStringLiteral("Arial"), 12);
    const double hL = plottextheight(QStringLiteral("W"));
    double arm = 0.5;
    const double roomx = std::min(px - b.L, b.R - px) - hL, roomy = std::min(py - b.T, b.y0 + 0.2 - py) - hL / 2;
    for (double a = 90 - v.rot3d, k = 0; k < 2; a += 90, ++k) {
        const double cx = std::abs(data::cosd(a)), cy = std::abs(data::sind(a)) * elev;
        if (cx > 1e-9)
            arm = std::min(arm, roomx / cx);
        if (cy > 1e-9)
            arm = std::min(arm, roomy / cy);
    }
    arm = std::max(arm, 0.15);
    // The letters at the arms' ends; where a line runs through one there, it
    // moves on along its arm or to the side of the end, the first free place.
    struct Arm {
        QPointF end;
        Placed letter;
    };
    std::vector<Arm> arms;
    double a = 90 - v.rot3d;
    for (const auto& [first, second] : {std::pair{"S", "N"}, std::pair{"E", "W"}}) {
        const double dx = data::cosd(a) * arm, dy = data::sind(a) * elev * arm;
        arms.push_back({{px - dx, py + dy}, textat(QString::fromLatin1(first), {}, {}, 0, 0, 0)});
        arms.push_back({{px + dx, py - dy}, textat(QString::fromLatin1(second), {}, {}, 0, 0, 0)});
        a += 90;
    }
    std::vector<QPolygonF> taken;
    const QPointF centre(px, py);
    for (size_t i = 0; i < arms.size(); ++i) {
        Arm& m = arms[i];
        std::vector<Ink> others = ink;
        for (size_t j = 0; j < arms.size(); ++j)
            if (j != i)
                others.push_back({centre, arms[j].end, 0.01});
        const QPointF ray = m.end - centre;
        const double len = std::hypot(ray.x(), ray.y());
        const QPointF out = len > 1e-9 ? ray / len : QPointF(0, -1), side(-out.y(), out.x());
        const double d = 0.55 * hL;
        std::vector<Placed> candidates;
        static constexpr int steps[][2] = {{0, 0}, {1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 0}, {0, 2}, {0, -2}};
        for (const auto& [k1, k2] : steps) {
            const QPointF at = m.end + (out * k1 + side * k2) * d;
            candidates.push_back(textat(m.letter.text, QStringLiteral("C"), QStringLiteral("C"), at.x(), at.y(), -v.rot3d));
        }
        // No free place: the letter stays at its arm's end, on a patch of its own.
        if (!place(candidates, room, others, taken, m.letter)) {
            m.letter = candidates.front();
            m.letter.box = plottextbox(m.letter.text, m.letter.halign, m.letter.valign, m.letter.x, m.letter.y,
                                       m.letter.angle);
            patchedtexts.push_back(m.letter);
        }
        taken.push_back(m.letter.box);
    }
    for (const Arm& m : arms)
        ink.push_back({centre, m.end, 0.01});

    // The TVD scale beside the vertical axis, on the side away from most of the
    // path so the drop lines from the path to the floor do not run through it;
    // a label that meets a letter or a line there goes to the other side, then
    // just above or below its tick. Where every place has a line through it,
    // the label takes the first one clear of the texts and is printed there on
    // a clear patch over the curves: the scale never skips a step it labels.
    // Placed before the ring labels, which give way to it.
    plotfont(QStringLiteral("Arial"), 7);
    const double h7 = plottextheight(QStringLiteral("0"));
    const bool awayside = topcut || g.pathxhi > -g.pathxlo; // true: left of the axis
    struct Tvd {
        double y;
        bool left, labelled, patched;
        Placed label;
    };
    // Where the steps stand closer than a label's height, every k-th step is
    // labelled, from 0 (the ticks stay at every step).
    int tvdevery = 1;
    while (tvdevery < kMaxTicks && tvdevery * g.yinc * s < h7 + 0.03)
        ++tvdevery;
    std::vector<Tvd> tvds;
    for (size_t k = 0; k < tvddepths.size(); ++k) {
        const double t = tvddepths[k];
        Tvd tvd{Y(t), awayside, k % size_t(tvdevery) == 0, false, textat({}, {}, {}, 0, 0, 0)};
        if (!tvd.labelled) {
            tvds.push_back(tvd);
            continue;
        }
        const QString text = data::intstr(int(std::lround(t)), 5);
        std::vector<Placed> candidates;
        for (const double shift : {0.0, -0.6 * h7, 0.6 * h7})
            for (const bool left : {awayside, !awayside})
                candidates.push_back(textat(text, left ? QStringLiteral("R") : QStringLiteral("L"), QString(),
                                            left ? px - 0.06 : px + 0.06, tvd.y - hA / 2 + shift, 0, 7));
        if (!place(candidates, room, ink, taken, tvd.label)) {
            if (!place(candidates, room, {}, taken, tvd.label)) {
                tvd.label = candidates.front();
                tvd.label.box = plottextbox(text, tvd.label.halign, QString(), tvd.label.x, tvd.label.y, 0);
            }
            tvd.patched = true;
            patchedtexts.push_back(tvd.label);
        }
        tvd.left = tvd.label.halign == QLatin1String("R");
        taken.push_back(tvd.label.box);
        tvds.push_back(tvd);
    }

    // Ring labels stand on the floor line (a hair above it): the font shrinks (to 7 points) until
    // neighbouring labels clear each other, then only every k-th ring is
    // labelled. A label stands up from the floor line at the ring's right end,
    // else at its left end, else hangs below the line there; left off where it
    // would meet a line or another text in all four places.
    int ringfont = 10;
    plotfont(QStringLiteral("Arial"), ringfont);
    const double spacing = g.xinc * s;
    while (ringfont > 7 && plottextheight(QStringLiteral("0")) + 0.02 > spacing)
        plotfont(QStringLiteral("Arial"), --ringfont);
    const double hR = plottextheight(QStringLiteral("0"));
    int every = 1;
    while (every < kMaxTicks && every * spacing < hR + 0.02)
        ++every;
    std::vector<double> radii;
    for (double r = g.xinc; r <= Rr + 1e-9 && int(radii.size()) < kMaxTicks; r += g.xinc)
        radii.push_back(r);
    std::vector<Placed> ringlabels;
    for (size_t k = 0; k < radii.size(); ++k) {
        if ((k + 1) % size_t(every) != 0)
            continue;
        const double r = radii[k];
        const QString text = data::inttext(int(std::lround(r)), 6);
        std::vector<Placed> candidates;
        for (const bool up : {true, false})
            for (const double x : {r, -r})
                if ((x > 0 && x <= wxhi + 1e-9) || (x < 0 && x >= wxlo - 1e-9))
                    candidates.push_back(textat(text, up ? QStringLiteral("L") : QStringLiteral("R"),
                                                QStringLiteral("C"), X(x), up ? py - 0.02 : py + 0.02, 90));
        Placed label;
        if (place(candidates, room, ink, taken, label)) {
            ringlabels.push_back(label);
            taken.push_back(label.box);
        }
    }

    // The compass, its arms stopping short of their letters.
    plotpenrgb(kBlue);
    plotpenwidth(2);
    for (const Arm& m : arms) {
        double lo = 0, hi = 1;
        for (int i = 0; i < 30; ++i) {
            const double mid = (lo + hi) / 2;
            (crossesletters(m.letter.box, centre, centre + (m.end - centre) * mid, 0.03) ? hi : lo) = mid;
        }
        const QPointF tip = centre + (m.end - centre) * lo;
        plotline(px, py, tip.x(), tip.y());
    }
    plotfont(QStringLiteral("Arial"), 12);
    for (const Arm& m : arms)
        if (std::none_of(patchedtexts.begin(), patchedtexts.end(),
                         [&](const Placed& p) { return p.box == m.letter.box; }))
            plottextrot(m.letter.text, m.letter.halign, m.letter.valign, m.letter.x, m.letter.y, m.letter.angle);
    plotpenrgb(0);
    plotpenwidth(1);

    // Rings, cut to the window and open where a text stands. At elevation 0
    // they lie on the floor line.
    plotlinestyle(1);
    for (const double r : radii) {
        if (elev <= 0)
            break;
        const double dR = wxhi, dL = -wxlo, dT = (F - wylo) / elev, dB = (wyhi - F) / elev;
        const QPointF rr = dR < r ? QPointF(dR, std::sqrt(r * r - dR * dR) * elev) : QPointF(r, 0);
        const QPointF l = dL < r ? QPointF(dL, std::sqrt(r * r - dL * dL) * elev) : QPointF(dL, 0);
        const QPointF t = dT < r ? QPointF(std::sqrt(r * r - dT * dT), dT * elev) : QPointF(0, r);
        const QPointF bt = dB < r ? QPointF(std::sqrt(r * r - dB * dB), dB * elev) : QPointF(0, r * elev);
        const double x1 = X(-r), y1 = Y(F - r * elev), x2 = X(r), y2 = Y(F + r * elev);
        const auto arc = [&](QPointF from, QPointF to) {
            ringarc(x1, y1, x2, y2, centre + from * s, centre + to * s, taken);
        };
        if (rr.y() < t.y() && t.x() < rr.x())
            arc({rr.x(), -rr.y()}, {t.x(), -t.y()});
        if (l.y() < t.y() && t.x() < l.x())
            arc({-t.x(), -t.y()}, {-l.x(), -l.y()});
        if (l.y() < bt.y() && bt.x() < l.x())
            arc({-l.x(), l.y()}, {-bt.x(), bt.y()});
        if (rr.y() < bt.y() && bt.x() < rr.x())
            arc({bt.x(), bt.y()}, {rr.x(), rr.y()});
    }
    plotpencolour(0);
    plotfont(QStringLiteral("Arial"), ringfont);
    for (const Placed& p : ringlabels)
        plottextrot(p.text, p.halign, p.valign, p.x, p.y, p.angle);

    // Floor line, vertical axis and its TVD scale.
    plotlinestyle(0);
    plotpenrgb(0);
    plotline(X(wxlo), py, X(wxhi), py);
    plotline(X(0), Y(0), px, py);
    plotfont(QStringLiteral("Arial"), 7);
    for (const Tvd& t : tvds) {
        plotline(px, t.y, t.left ? px - 0.05 : px + 0.05, t.y);
        if (t.labelled && !t.patched)
            printplaced(t.label);
    }
}

// ---- 2-D axes -------------------------------------------------------------------------

void axes2d(const PathGraph& g, const GraphBox& b) {
    const data::UnitSystem& u = data::units();
    const PlotFrame& f = plotframe();
    const bool plan = g.type == QLatin1String("P");
    plotfont(QStringLiteral("Arial"), pathplot().axisfontsize);
    plotfontcolour(0);
    QString unit = u.lnlab();
    if (g.type == QLatin1String("A"))
        unit = data::translatetext(QStringLiteral("degrees"));
    else if (g.type == QLatin1String("D"))
        unit = u.dllab();
    const double yt = plan ? b.y0 : b.y0 - b.height, yb = plan ? b.y0 + b.height : b.y0;
    const double xl = b.x0, xr = b.x0 + b.width;
    plottextcentre(g.xtitle + QStringLiteral(" (") + unit + QLatin1Char(')'), b.x0 + b.width / 2, yb + 0.22);
    double hA = plottextheight(QStringLiteral("A"));
    const bool ytitle = !data::alltrim(g.ytitle).isEmpty();
    if (ytitle)
        plottext(g.ytitle + QStringLiteral(" (") + u.lnlab() + QLatin1Char(')'), b.x0 - 0.4, yt - 0.1 - hA);

    plotfont(QStringLiteral("Arial"), 8);
    plotpenwidth(1);
    const auto ypos = [](double v) { return ypos_depth(v); };
    const auto xpos = [](double v) { return xpos_value(v); };
    const auto within = [](double v, double hi, double inc) { return v <= hi + 0.01 * std::max(std::abs(hi), inc); };
    if (g.grid && g.xinc > 0 && g.yinc > 0) {
        plotlinestyle(1);
        plotpenrgb(kLightGrey);
        if (g.ytick > 0) {
            const double step = g.yinc / g.ytick;
            int k = 0;
            for (double v = g.ymin; within(v, g.ymax, step) && k < kMaxTicks; v = g.ymin + (++k) * step)
                plotline(xl, ypos(v), xr, ypos(v));
        }
        if (g.xtick > 0) {
            const double step = g.xinc / g.xtick;
            int k = 0;
            for (double v = g.xmin; v < g.xmax + 0.01 * std::max(std::abs(g.xmax), step) && k < kMaxTicks;
                 v = g.xmin + (++k) * step)
                plotline(xpos(v), yt, xpos(v), yb);
        }
        plotlinestyle(0);
        int k = 0;
        const int ydec = scaledecimals(g.yinc, g.ymin, g.ymax), xdec = scaledecimals(g.xinc, g.xmin, g.xmax);
        for (double v = g.ymin; within(v, g.ymax, g.yinc) && k < kMaxTicks; v = g.ymin + (++k) * g.yinc) {
            plotpenrgb(kGrey);
            plotline(xl, ypos(v), xr, ypos(v));
            if (ytitle) {
                plotline(xl - 0.05, ypos(v), xl, ypos(v));
                plotfontcolour(0);
                plottextright(scalelabel(v, ydec), xl - 0.1, ypos(v) - hA / 2);
            }
        }
        k = 0;
        std::vector<AxisLabel> labels;
        for (double v = g.xmin; v < g.xmax + 0.01 * std::max(std::abs(g.xmax), g.xinc) && k < kMaxTicks;
             v = g.xmin + (++k) * g.xinc) {
            plotpenrgb(kGrey);
            plotline(xpos(v), yt, xpos(v), yb);
            plotline(xpos(v), yb, xpos(v), yb + 0.05);
            labels.push_back({xpos(v), yb + 0.1, scalelabel(v, xdec), false});
        }
        // Within the graph's own frame, so the end labels of graphs side by side
        // do not print over each other.
        plotfontcolour(0);
        std::vector<QRectF> boxes;
        placeaxislabels(labels, xl + 0.025, xr - 0.025, xl, xr, yb, boxes, 8);
        hA = plottextheight(QStringLiteral("A"));
    }
    plotpenrgb(0);
    if (f.curxmin < 0 && 0 < f.curxmax) {
        plotpenwidth(2);
        plotline(xpos(0), yt, xpos(0), yb);
    }
    if (g.ymin < 0 && 0 < g.ymax) {
        plotpenwidth(2);
        plotline(xl, ypos(0), xr, ypos(0));
    }
    plotpenwidthinch(0.01);
    plotbrushstyle(bsClear);
    plotrect(xl, yt, xr, yb);
    plotpenwidth(1);
}

// ---- Curves ---------------------------------------------------------------------------

void legendline(const DefRow& c) {
    next_legend(c.b("newcol"));
    const PlotFrame& f = plotframe();
    plotthickline(c.i("thick"), f.legx, f.legy + 0.06, f.legx + 0.3, f.legy + 0.06);
}

void legendtext(const QString& legend) {
    const PlotFrame& f = plotframe();
    plotfont(QStringLiteral("Arial"), 8);
    plotfontcolour(0);
    plotpencolour(0);
    legend_text(legend, f.legx + 0.32, f.legy);
}

void draw_3dcurve(const data::Dataset& ds, double floortvd, int thick) {
    const std::vector<Station3d> pts = stations3d(ds, floortvd);
    // Shadow on the floor and the drop lines to it, then the path over them.
    const int style = plotgetpenstyle();
    for (size_t i = 1; i < pts.size(); ++i) {
        plotpenwidth(1);
        plotline(pts[i - 1].fx, pts[i - 1].fy, pts[i].fx, pts[i].fy);
        plotline(pts[i].x, pts[i].y, pts[i].fx, pts[i].fy);
    }
    plotpenstyle(style);
    PlotCurve path;
    for (size_t i = 1; i < pts.size(); ++i)
        plotthickline(thick, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
}

void draw_2dcurve(const data::Dataset& ds, const DefRow& c, const PathGraph& g) {
    const data::UnitSystem& u = data::units();
    PlotFrame& f = plotframe();
    const bool plan = g.type == QLatin1String("P");
    const bool length = g.type != QLatin1String("A") && g.type != QLatin1String("D");
    const double xfactor = g.type == QLatin1String("A") ? 1 : g.type == QLatin1String("D") ? u.dlfac() : u.lnfac();
    const double lnfac = u.lnfac();
    const int fx = ds.fieldIndex(data::alltrim(c.s("xfield"))), fy = ds.fieldIndex(data::alltrim(c.s("yfield")));
    const int fd = ds.fieldIndex(QStringLiteral("depth"));
    if (fx < 0 || fy < 0 || fd < 0)
        return;
    const int thick = c.i("thick");
    const bool stepped = c.b("stepped");
    const std::vector<int> rows = pathrows(ds);
    bool havePrev = false;
    double x1 = 0, y1 = 0;
    PlotCurve path;
    EdgeMarks edges(f.framex, f.frameright, f.cliptop, f.clipbottom);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        // A dogleg belongs to the interval that ends at the next station.
        const int xr = g.type == QLatin1String("D") && i + 1 < rows.size() ? rows[i + 1] : r;
        const double xv = ds.cellFloat(xr, fx), yv = ds.cellFloat(r, fy);
        if (isauto(xv) || isauto(yv))
            continue;
        const double px = xpos_value(xv * xfactor), py = ypos_depth(yv * lnfac);
        edges.point(px, py);
        if (!havePrev) {
            x1 = px, y1 = py, havePrev = true;
            continue;
        }
        if ((px > f.frameright && x1 > f.frameright) || (px < f.framex && x1 < f.framex) ||
            (py < f.cliptop && y1 < f.cliptop) || (py > f.clipbottom && y1 > f.clipbottom)) {
            x1 = px, y1 = py;
            continue;
        }
        if (std::abs(px - x1) + std::abs(py - y1) < 0.01)
            continue;
        f.segx1 = float(x1), f.segy1 = float(y1), f.segx2 = px, f.segy2 = py;
        clip_segment(false);
        const double ax = f.clipx1, ay = f.clipy1, bx = f.clipx2, by = f.clipy2;
        const double tol = 1e-4;
        if (ax < f.framex - tol || ax > f.frameright + tol || bx < f.framex - tol || bx > f.frameright + tol) {
            x1 = px, y1 = py;
            continue;
        }
        if (stepped) {
            plotthickline(thick, ax, ay, ax, by);
            plotthickline(thick, ax, by, bx, by);
        } else {
            plotthickline(thick, ax, ay, bx, by);
        }
        edges.piece(x1, y1, px, py, ax, ay, bx, by);
        x1 = px, y1 = py;
    }
    edges.finish();
    path.end();

    // Along-hole marks: ticks on length graphs and depth labels, every step of measured depth.
    if (!c.b("ahlab"))
        return;
    const double step = plan ? std::max(g.xinc, g.yinc) : g.yinc;
    if (!(step > 0))
        return;
    bool first = true;
    double pd = 0, prevx = 0, prevy = 0, D = step;
    int marks = 0;
    // A label that would print over one already written (where the path runs
    // straight down in plan, or bends back on itself) is left off; its tick stays.
    std::vector<QPolygonF> labels;
    const QRectF frame(QPointF(f.framex, f.cliptop), QPointF(f.frameright, f.clipbottom));
    for (int r : rows) {
        const double xv = ds.cellFloat(r, fx), yv = ds.cellFloat(r, fy), dv = ds.cellFloat(r, fd);
        if (isauto(xv) || isauto(yv) || isauto(dv))
            continue;
        const double d = dv * lnfac, px = xpos_value(xv * xfactor), py = ypos_depth(yv * lnfac);
        if (first) {
            // Marks above the first station have nothing to lie on.
            while (D <= d && marks < kMaxMarks)
                D += step, ++marks;
            first = false;
        } else {
            while (pd < D && D <= d && d > pd && marks < kMaxMarks) {
                const double k = (D - pd) / (d - pd);
                const double mx = prevx + k * (px - prevx), my = prevy + k * (py - prevy);
                const double a = data::atan2d(py - prevy, px - prevx);
                const double sa = data::sind(a), ca = data::cosd(a);
                if (length)
                    plotthickline(thick, mx, my, mx + sa * 0.05, my - ca * 0.05);
                const QString text = data::floattrim(D, 5, 0);
                // The label runs out from the path, across it. Where that way
                // points left (a path heading up the page) the label is turned
                // half round and set from its far end, so that it reads the
                // right way up on the same spot.
                double turn = 90 - a;
                QString from = QStringLiteral("L");
                if (const double n = std::remainder(turn, 360.0); n > 90 || n < -90)
                    turn += 180, from = QStringLiteral("R");
                // Where the label would leave the graph's frame (at the origin, or
                // where the path meets the frame's edge) it goes to the other side
                // of the path, set from its other end; where it fits on neither
                // side it is left off and its tick stays.
                const QString other = from == QLatin1String("L") ? QStringLiteral("R") : QStringLiteral("L");
                for (const auto& [side, align] : {std::pair{1.0, from}, std::pair{-1.0, other}}) {
                    const double ax = mx + side * sa * 0.07, ay = my - side * ca * 0.07;
                    const QPolygonF box = plottextbox(text, align, QStringLiteral("C"), ax, ay, turn);
                    if (!inside(box, frame) || overprintsany(box, labels))
                        continue;
                    plottextrot(text, align, QStringLiteral("C"), ax, ay, turn);
                    labels.push_back(box);
                    break;
                }
                D += step;
                ++marks;
            }
        }
        prevx = px, prevy = py, pd = d;
    }
}

} // namespace

int fit_fontsize(const QString& text, int size, double width) {
    plotfont(QStringLiteral("Arial"), size);
    while (size > 5 && plottextwidth(text) > 0.98 * width) {
        --size;
        plotfontsize(size);
    }
    return size;
}

void draw_pathcurves(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PathPlot& pp = pathplot();
    for (int n = 1; n <= pp.count; ++n) {
        PathGraph& g = pp.graphs[size_t(n)];
        const GraphBox b = graphbox(g);
        const bool is3d = g.type == QLatin1String("3");
        if (is3d)
            frame3d(owner(g));
        else
            frame2d(g, b);
        for (const DefRow& c : plotrows(QStringLiteral("pplcrv"), code, g.graph)) {
            if (!c.b("visible"))
                continue;
            const data::Dataset* ds = drawntable(c);
            plotpencolour(c.i("colour"));
            plotfontcolour(c.i("colour"));
            plotlinestyle(c.i("style"));
            plotfont(QStringLiteral("Arial"), 8);
            plotfontcolour(c.i("colour"));
            const QString legend = c.s("legend");
            const bool haslegend = !data::alltrim(legend).isEmpty();
            if (haslegend)
                legendline(c);
            plotpencolour(c.i("colour"));
            plotlinestyle(c.i("style"));
            if (ds) {
                if (is3d)
                    draw_3dcurve(*ds, owner(g).floortvd, c.i("thick"));
                else
                    draw_2dcurve(*ds, c, g);
            }
            if (haslegend)
                legendtext(legend);
        }
    }
}

void draw_pathplot(const QString& codeIn) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    if ((e.state != 2 || e.plotcode != code) && !build_pathplot(code))
        return;
    PathPlot& pp = pathplot();
    const shell::Context& ctx = shell::context();

    plotbegin(nullptr);
    patchedtexts.clear();
    page.pw = plotpagewidth();
    page.ph = plotpageheight();
    page.W = page.pw - 1.0;
    page.Yb = page.ph - 0.25;
    page.H = page.ph - 1.45;
    PlotFrame& f = plotframe();
    f.areax = 0.5, f.areawidth = page.W, f.areay = page.Yb, f.areaheight = page.H;
    f.legrow = f.legcol = 0;
    plotpenmode(pmCopy);
    plotpencolour(0);
    const std::vector<DefRow> hdrs = plotrows(QStringLiteral("pplhdr"), code);
    const DefRow h = hdrs.empty() ? DefRow{} : hdrs.front();

    // Title, the scenario's description and the footers.
    const QString face =
        data::alltrim(h.s("fonttype")).isEmpty() ? QStringLiteral("Arial") : data::alltrim(h.s("fonttype"));
    plotfont(face, h.i("fontsize") < 1 ? 14 : h.i("fontsize"));
    plotfontcolour(h.i("fcolour"));
    plotfontstyle(h.s("fontstyle"));
    plottextcentre(h.s("title"), page.pw / 2, 0.1);
    const double th = plottextheight(QStringLiteral("A"));
    plotfont(QStringLiteral("Arial"), 12);
    plotfontstyle(QStringLiteral("B"));
    plotfontcolour(0);
    QString scendesc;
    if (data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
        scen && scen->active() && !scen->isEmpty())
        if (scen->findField(QStringLiteral("desc")))
            scendesc = data::vartotext(scen->value(QStringLiteral("desc")));
    plottextcentre(scendesc, page.pw / 2, 0.1 + th);
    plotfont(QStringLiteral("Arial"), 10);
    plotfontstyle(QString());
    plottext(code + QStringLiteral(" - ") + ctx.wellname, 0.1, page.ph - 0.2);
    plottextcentre(QString::fromLatin1(shell::kAppcode) + QLatin1Char(' ') + shell::appversion(), page.pw / 2,
                   page.ph - 0.2);
    plottextright(e.analyst + QStringLiteral(" - ") + data::formatshortdate(QDate::currentDate()), page.pw - 0.1,
                  page.ph - 0.2);

    // One size for every 2-D axis title of the page.
    pp.axisfontsize = 10;
    for (int n = 1; n <= pp.count; ++n) {
        const PathGraph& g = pp.graphs[size_t(n)];
        pp.axisfontsize =
            std::min(pp.axisfontsize, fit_fontsize(g.xtitle + QStringLiteral(" (") + data::unitlabel(g.xunit) + ")", 10,
                                                   (g.right - g.left) * page.W));
    }

    for (int n = 1; n <= pp.count; ++n) {
        PathGraph& g = pp.graphs[size_t(n)];
        const GraphBox b = graphbox(g);
        if (g.overlay)
            continue;
        if (g.type == QLatin1String("3")) {
            axes3d(g, b, n, code);
        } else {
            frame2d(g, b);
            axes2d(g, b);
        }
    }

    plotfont(QStringLiteral("Arial"), 10);
    plotfontcolour(0);
    plotfontstyle(QString());
    plottext(QStringLiteral("Well"), 1.5, 0.59);
    plottext(QStringLiteral("Field"), 1.5, 0.75);
    plottext(QStringLiteral(":  ") + e.name, 1.83, 0.59);
    plottext(QStringLiteral(":  ") + e.field, 1.83, 0.75);
    plottext(QStringLiteral("Operator"), 4.0, 0.59);
    plottext(QStringLiteral("Location"), 4.0, 0.75);
    plottext(QStringLiteral(":  ") + e.operatorname, 4.58, 0.59);
    plottext(QStringLiteral(":  ") + e.location, 4.58, 0.75);

    draw_pathcurves(code);
    // The compass letters and TVD labels that the curves would run through, over them.
    for (const Placed& p : patchedtexts) {
        const QPointF mid = p.box.boundingRect().center();
        plotpolystart(4);
        for (const QPointF& c : p.box) {
            const QPointF out = c - mid;
            const double len = std::hypot(out.x(), out.y());
            const QPointF at = len > 0 ? c + out / len * 0.015 : c;
            plotpolyadd(at.x(), at.y());
        }
        plotpencolour(0);
        plotpolyfill(0xFFFFFF, bsSolid, false);
        plotbrushstyle(bsClear);
        plotfont(QStringLiteral("Arial"), p.size);
        plotfontcolour(0);
        printplaced(p);
    }
    patchedtexts.clear();
    plotend();
}

} // namespace zelkor::plot
