/*
 * Finds a spot on the page for a text label and prints it there. place walks its candidates in
 * order, works out each one's box and takes the first that passes inside, strikes and
 * overprintsany. The box is measured in the current font, so the same font must be set for place
 * and for printplaced.
 */
#include "plot/labelplace.h"

#include "plot/hbqplot.h"
#include "plot/textcheck.h"

#include <algorithm>

namespace zelkor::plot {

bool strikes(const QPolygonF& box, const std::vector<Ink>& ink) {
    // A cheap rejection before the letter test. Growing by 0.05 covers lines whose half width plus
    // kInkMargin stays within 0.05.
    const QRectF near = box.boundingRect().adjusted(-0.05, -0.05, 0.05, 0.05);
    return std::any_of(ink.begin(), ink.end(), [&](const Ink& i) {
        if (std::max(i.a.x(), i.b.x()) < near.left() || std::min(i.a.x(), i.b.x()) > near.right() ||
            std::max(i.a.y(), i.b.y()) < near.top() || std::min(i.a.y(), i.b.y()) > near.bottom())
            return false;
        return crossesletters(box, i.a, i.b, i.half + kInkMargin);
    });
}

bool overprints(const QPolygonF& a, const QPolygonF& b) {
    if (!a.boundingRect().intersects(b.boundingRect()))
        return false;
    // Boxes that only touch do not count: an overlap 0.5 wide but 0.005 high passes.
    const QRectF r = a.intersected(b).boundingRect();
    return std::min(r.width(), r.height()) > 0.01;
}

bool overprintsany(const QPolygonF& a, const std::vector<QPolygonF>& taken) {
    return std::any_of(taken.begin(), taken.end(), [&](const QPolygonF& t) { return overprints(a, t); });
}

bool inside(const QPolygonF& box, const QRectF& r) {
    const QRectF grown = r.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    return std::all_of(box.begin(), box.end(), [&](const QPointF& p) { return grown.contains(p); });
}

bool place(std::vector<Placed> candidates, const QRectF& room, const std::vector<Ink>& ink,
           const std::vector<QPolygonF>& taken, Placed& out) {
    for (Placed& c : candidates) {
        c.box = plottextbox(c.text, c.halign, c.valign, c.x, c.y, c.angle);
        // The gap test uses the upright rectangle around the box, so a turned label needs more
        // free space than its letters cover.
        const QPolygonF spaced(c.box.boundingRect().adjusted(-0.02, -0.02, 0.02, 0.02));
        if (inside(c.box, room) && !strikes(c.box, ink) && !overprintsany(spaced, taken)) {
            out = c;
            return true;
        }
    }
    return false;
}

void printplaced(const Placed& p) {
    if (p.angle == 0 && p.valign.isEmpty()) {
        if (p.halign == QLatin1String("R"))
            plottextright(p.text, p.x, p.y);
        else
            plottext(p.text, p.x, p.y);
    } else {
        plottextrot(p.text, p.halign, p.valign, p.x, p.y, p.angle);
    }
}

} // namespace zelkor::plot
