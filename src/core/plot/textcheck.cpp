#include "plot/textcheck.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace zelkor::plot {

namespace {

using Kind = RecordingCanvas::Kind;

struct Piece {
    QPointF a, b;
    double half = 0; // half the pen's width beyond the centre line, pixels
    std::size_t op = 0;
};

// The pieces an operation draws with its pen, in device pixels.
void pieces(const RecordingCanvas::Op& op, std::size_t index, std::vector<Piece>& out) {
    if (op.pen.style < psSolid || op.pen.style > psDashDotDot || op.pen.width < 1)
        return;
    const double half = (op.pen.width - 1) / 2.0;
    const auto add = [&](QPointF a, QPointF b) { out.push_back({a, b, half, index}); };
    const std::vector<QPoint>& p = op.pixels;
    switch (op.kind) {
    case Kind::Line:
        if (p.size() == 2)
            add(p[0], p[1]);
        break;
    case Kind::Polyline:
        for (std::size_t i = 1; i < p.size(); ++i)
            add(p[i - 1], p[i]);
        break;
    case Kind::Rectangle:
        if (p.size() == 2) {
            const double x1 = std::min(p[0].x(), p[1].x()), x2 = std::max(p[0].x(), p[1].x()) - 1;
            const double y1 = std::min(p[0].y(), p[1].y()), y2 = std::max(p[0].y(), p[1].y()) - 1;
            add({x1, y1}, {x2, y1});
            add({x2, y1}, {x2, y2});
            add({x2, y2}, {x1, y2});
            add({x1, y2}, {x1, y1});
        }
        break;
    case Kind::Arc: {
        if (p.size() != 4)
            break;
        // The box as the painter takes it: its last row and column excluded.
        const QRectF r = QRectF(QPointF(std::min(p[0].x(), p[1].x()), std::min(p[0].y(), p[1].y())),
                                QPointF(std::max(p[0].x(), p[1].x()) - 1, std::max(p[0].y(), p[1].y()) - 1));
        const QPolygonF points = ellipsearc(r, p[2], p[3]);
        for (qsizetype k = 1; k < points.size(); ++k)
            add(points[k - 1], points[k]);
        break;
    }
    default:
        break;
    }
}

// Whether the piece runs through the rectangle [x0, x1] x [y0, y1] (Liang-Barsky).
bool crosses(QPointF a, QPointF b, double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    for (const auto& [p, q] : {std::pair{-dx, a.x() - x0}, std::pair{dx, x1 - a.x()}, std::pair{-dy, a.y() - y0},
                               std::pair{dy, y1 - a.y()}}) {
        if (p == 0) {
            if (q < 0)
                return false;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

namespace {

// The letters' band of a text's cell in the text's own frame (x along the
// text, y down from its top): capitals and digits stand from about a fifth of
// the cell's height to the baseline at four fifths; a sliver at each end is
// bearing. False for a cell that is not a box with room for letters.
struct Band {
    QPointF origin, along, down; // the cell's top-left corner and unit vectors
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

bool letterband(const QPolygonF& cell, Band& band) {
    if (cell.size() != 4)
        return false;
    const double w = QLineF(cell[0], cell[1]).length(), h = QLineF(cell[1], cell[2]).length();
    if (!(w > 0) || !(h > 0))
        return false;
    band = {cell[0], (cell[1] - cell[0]) / w, (cell[3] - cell[0]) / h, 0.1 * h, w - 0.1 * h, 0.25 * h, 0.75 * h};
    return band.x1 > band.x0;
}

// Whether a solid fill covers the whole band.
bool covers(const RecordingCanvas::Op& fill, const Band& b) {
    if (fill.brush.style != bsSolid || fill.pixels.size() < 2)
        return false;
    QPolygonF shape;
    if (fill.kind == Kind::Rectangle) {
        shape = QPolygonF(QRectF(QPointF(fill.pixels[0]), QPointF(fill.pixels[1])).normalized());
    } else if (fill.kind == Kind::Polygon) {
        for (const QPoint& p : fill.pixels)
            shape << QPointF(p);
    } else {
        return false;
    }
    for (const double x : {b.x0, b.x1})
        for (const double y : {b.y0, b.y1})
            if (!shape.containsPoint(b.origin + b.along * x + b.down * y, Qt::OddEvenFill))
                return false;
    return true;
}

// A faint line (a grid's light grey): under dark letters it does not hide them.
bool faint(const CanvasPen& pen) {
    return (pen.colour & 0xFF) >= 0xA0 && ((pen.colour >> 8) & 0xFF) >= 0xA0 && ((pen.colour >> 16) & 0xFF) >= 0xA0;
}

} // namespace

QPolygonF ellipsearc(const QRectF& box, QPointF from, QPointF to, int n) {
    const QPointF c = box.center();
    const double rx = std::max(0.5 * box.width(), 1e-9), ry = std::max(0.5 * box.height(), 1e-9);
    const auto parameter = [&](QPointF q) { return std::atan2(-(q.y() - c.y()) / ry, (q.x() - c.x()) / rx); };
    const double a = parameter(from);
    double span = parameter(to) - a;
    while (span <= 0)
        span += 2 * M_PI;
    const int pieces = std::max(1, int(std::ceil(span / (2 * M_PI) * std::max(n, 4))));
    QPolygonF out;
    for (int i = 0; i <= pieces; ++i) {
        const double t = a + span * i / pieces;
        out << QPointF(c.x() + rx * std::cos(t), c.y() - ry * std::sin(t));
    }
    return out;
}

bool crossesletters(const QPolygonF& cell, QPointF a, QPointF b, double half) {
    Band band;
    if (!letterband(cell, band))
        return false;
    const auto local = [&](QPointF q) {
        const QPointF d = q - band.origin;
        return QPointF(QPointF::dotProduct(d, band.along), QPointF::dotProduct(d, band.down));
    };
    return crosses(local(a), local(b), band.x0 - half, band.y0 - half, band.x1 + half, band.y1 + half);
}

std::vector<std::pair<std::size_t, std::size_t>> struckthroughtexts(const RecordingCanvas& rec) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    const std::vector<RecordingCanvas::Op>& ops = rec.ops;
    std::size_t pagestart = 0;
    for (std::size_t i = 0; i <= ops.size(); ++i) {
        if (i < ops.size() && ops[i].kind != Kind::NewPage && ops[i].kind != Kind::BeginDoc)
            continue;
        // One page: ops pagestart .. i - 1.
        std::vector<Piece> drawn;
        for (std::size_t k = pagestart; k < i; ++k)
            pieces(ops[k], k, drawn);
        for (std::size_t k = pagestart; k < i; ++k) {
            const RecordingCanvas::Op& t = ops[k];
            Band band;
            if (t.kind != Kind::Text || t.text.trimmed().isEmpty() || !letterband(t.outline, band))
                continue;
            // What was drawn before the last fill under the text is hidden; so
            // is what a solid cell of an unturned text was printed over.
            std::size_t hiddenbefore = pagestart;
            if (t.angle == 0 && t.brush.style == bsSolid)
                hiddenbefore = k;
            else
                for (std::size_t f = k; f-- > pagestart;)
                    if (covers(ops[f], band)) {
                        hiddenbefore = f;
                        break;
                    }
            for (const Piece& piece : drawn) {
                if (piece.op < hiddenbefore || (piece.op < k && faint(ops[piece.op].pen)))
                    continue;
                if (crossesletters(t.outline, piece.a, piece.b, piece.half))
                    out.emplace_back(k, piece.op);
            }
        }
        pagestart = i + 1;
    }
    // One entry per text and operation.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace zelkor::plot
