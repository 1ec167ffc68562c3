#pragma once

// Where a label may stand: clear of the lines drawn near it and of the texts
// placed before it, inside its room. The 3-D axes and the depth curves' end
// labels pick their places with these pieces. Page inches, y downwards.

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

namespace zelkor::plot {

// A line drawn on the page and half its width beyond its centre line: texts
// keep their letters clear of it.
struct Ink {
    QPointF a, b;
    double half = 0;
};

// What a 1-pixel line takes beside its centre line, with a little to spare.
inline constexpr double kInkMargin = 0.01;

// Whether a line of the ink runs through the letters of a text's box.
bool strikes(const QPolygonF& box, const std::vector<Ink>& ink);
// True when two text boxes share more than a sliver.
bool overprints(const QPolygonF& a, const QPolygonF& b);
bool overprintsany(const QPolygonF& a, const std::vector<QPolygonF>& taken);
// Whether every corner of a text's box lies within the rectangle.
bool inside(const QPolygonF& box, const QRectF& r);

// A text where it is to be drawn (plottextrot's alignment and turn) in Arial
// of its size; box: its page box once placed.
struct Placed {
    QString text, halign, valign;
    double x = 0, y = 0, angle = 0;
    QPolygonF box;
    int size = 12;
};

// The first of the candidates whose text (in the current font) stays in the
// room, off the lines and clear of the texts taken before it (by a small gap);
// false when none is.
bool place(std::vector<Placed> candidates, const QRectF& room, const std::vector<Ink>& ink,
           const std::vector<QPolygonF>& taken, Placed& out);

// Prints a placed text in the current font: an unturned one with no vertical
// alignment from its top, to the right of x or, aligned "R", ending at x.
void printplaced(const Placed& p);

} // namespace zelkor::plot
