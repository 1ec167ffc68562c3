#pragma once

// The value labels under a graph's frame, placed so that every one is drawn
// and none prints over another: the depth and path plot drawers share it.

#include <QRectF>
#include <QString>

#include <vector>

namespace zelkor::plot {

struct AxisLabel {
    double x, y; // the tick and the label's top in page inches
    QString text;
    bool last; // the maximum of the scale: moved inside its graph when it runs out of the room
};

// Draws all of a graph's value labels in "Arial". Each stays within lo .. hi
// (the room up to the neighbours; one that would run out is moved inside) and
// clear of the labels already drawn on the page (boxes, which it extends).
// Where they do not fit in one row at `size` points, smaller sizes are tried
// down to 5 points, then two rows (alternate labels one line lower); no label
// is left out. The rows start at bot + 0.055 and stay above bot + 0.23, where
// graph titles go. Leaves the font at `size`.
void placeaxislabels(const std::vector<AxisLabel>& labels, double lo, double hi, double gl, double gr, double bot,
                     std::vector<QRectF>& boxes, int size = 8);

// The decimals a scale's labels need so that every one, from lo in steps of
// inc up to hi, reads its gridline's value exactly (2.5, 5, 7.5 for steps of
// 2.5): the most that the increment and the two ends need, at most six.
int scaledecimals(double inc, double lo, double hi);
// A scale label: v at those decimals, trailing zeros left off ("5", not
// "5.0"), never "-0".
QString scalelabel(double v, int decimals);

} // namespace zelkor::plot
