#pragma once

// Checks a recorded page for what a reader cannot read: a text with a drawn
// line through its letters. Texts printed over texts are found by
// RecordingCanvas::overlappingtexts.

#include "plot/plotcanvas.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <cstddef>
#include <utility>
#include <vector>

namespace zelkor::plot {

// Pairs (text, line) of indices into the recording's ops, one per text and
// line that crosses it: a line, polyline piece, arc or rectangle edge (any
// visible pen) that runs through the band where the letters stand. The band
// leaves out the cell's margins (the leading above, the descenders below and a
// sliver at each end), so a gridline or tick passing beside a label or through
// the gap under it does not count, nor does a line that a solid text cell was
// printed over.
std::vector<std::pair<std::size_t, std::size_t>> struckthroughtexts(const RecordingCanvas& rec);

// Whether the line from a to b, half beyond its centre line each side, runs
// through the band of a text's letters. cell: the text's box as the canvas
// and plottextbox give it (its top-left, top-right, bottom-right and
// bottom-left corners in the text's own turn), in the units of a and b.
bool crossesletters(const QPolygonF& cell, QPointF a, QPointF b, double half = 0);

// Points along the arc of the ellipse in box, counter-clockwise (y upwards)
// from the point where the ray towards from meets it to where the ray towards
// to does, as a canvas draws an arc; at least two points, pieces at most 1/n
// of a turn. Equal rays: the whole ellipse.
QPolygonF ellipsearc(const QRectF& box, QPointF from, QPointF to, int n = 64);

} // namespace zelkor::plot
