/*
 * Turns the canvas state (pen, brush, font) and integer pixel calls into QPainter drawing, a paged
 * print job, or a recorded list of operations. The pen, brush and font are plain fields that
 * callers may change between calls, so the painter-backed shapes translate them into Qt objects
 * anew on each call, scaling dashes and hatches by stylescale. A paged job feeds the same drawing
 * code: begindoc opens a painter and hands it over, enddoc takes it away, and without a painter
 * the drawing calls do nothing. Recording stores a copy of the state with each operation and
 * builds text outlines that are later tested for overlaps.
 */
#include "plot/plotcanvas.h"

#include "data/hbqutils.h"
#include "plot/hbqplot.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zelkor::plot {

// Matching ignores case and surrounding blanks, and an empty name gets the sans face. A name that
// is not listed comes back exactly as given, so Qt's own font matching decides what is used.
QString installedface(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("arial") || n == QLatin1String("ms sans serif") ||
        n == QLatin1String("helvetica") || n == QLatin1String("tahoma") || n == QLatin1String("verdana"))
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("courier new") || n == QLatin1String("courier") || n == QLatin1String("fixedsys") ||
        n == QLatin1String("lucida console") || n == QLatin1String("terminal"))
        return QStringLiteral("Liberation Mono");
    if (n == QLatin1String("times new roman") || n == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    return name;
}

QFont PlotCanvas::qfont() const {
    QFont f(installedface(font.name));
    // A point size becomes pixels at the canvas's pixels per inch (rounded), so
    // the text is the same size on every paint device whatever its own dpi.
    f.setPixelSize(std::max(1, int(std::lround(std::abs(font.size) * double(fontppi) / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeout);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void PlotCanvas::polyline(const QPolygon& points) {
    for (qsizetype i = 1; i < points.size(); ++i)
        line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
}

int PlotCanvas::textwidth(const QString& text) {
    return QFontMetrics(qfont()).horizontalAdvance(text);
}

// The height is that of one line, ascent plus descent without leading, whatever the text holds.
// PainterCanvas::text fills a cell of the same height.
int PlotCanvas::textheight(const QString& /*text*/) {
    const QFontMetrics fm(qfont());
    return fm.ascent() + fm.descent();
}

// --- PainterCanvas ------------------------------------------------------------------------

namespace {

// Any number outside psSolid to psDashDotDot counts as no pen, so -1 or 6 behaves like psClear
// (5).
bool clearpen(int style) {
    return style < psSolid || style > psDashDotDot;
}

// bsClear and unknown numbers both end as NoBrush, so a bad style leaves a shape unfilled.
Qt::BrushStyle qbrushstyle(int style) {
    switch (style) {
    case bsSolid:
        return Qt::SolidPattern;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

// Dash patterns of the pen styles, in screen pixels (on, off, ...).
QList<qreal> dashpattern(int style) {
    // An empty list means an unbroken line; applypen and polyline test for that rather than for
    // the style number.
    switch (style) {
    case psDash:
        return {12, 6};
    case psDot:
        return {2, 3};
    case psDashDot:
        return {9, 4, 2, 4};
    case psDashDotDot:
        return {9, 3, 2, 3, 2, 3};
    default:
        return {};
    }
}

// A hatch pattern drawn at a larger scale (the painters' own hatch patterns
// are eight device pixels wide whatever the transform): lines of about one
// screen pixel, eight screen pixels apart, on a transparent tile.
QImage hatchtile(int style, const QColor& colour, double scale) {
    static QHash<QString, QImage> cache;
    // The tile side is the hatch spacing, never below 8 pixels. At a scale of 6.25 it is
    // lround(50) = 50 pixels, with lines lround(6.25) = 6 pixels wide.
    const int k = std::max(8, int(std::lround(8 * scale)));
    const QString key = QStringLiteral("%1/%2/%3").arg(style).arg(colour.rgb()).arg(k);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QImage tile(k, k, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour);
    pen.setWidth(std::max(1, int(std::lround(scale))));
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const int m = k / 2;
    const bool horizontal = style == bsHorizontal || style == bsCross;
    const bool vertical = style == bsVertical || style == bsCross;
    const bool fdiag = style == bsFDiagonal || style == bsDiagCross;
    const bool bdiag = style == bsBDiagonal || style == bsDiagCross;
    if (horizontal)
        p.drawLine(-k, m, 2 * k, m);
    if (vertical)
        p.drawLine(m, -k, m, 2 * k);
    for (int shift : {-k, 0, k}) { // the neighbouring tiles' parts, so the lines join
        // With shift 0 the line runs corner to corner. The lines shifted by -k and k only touch
        // the two other corners, but a thick line needs their edges there, or the hatch would show
        // notches where four tiles meet.
        if (fdiag)
            p.drawLine(shift - k, -k, shift + 2 * k, 2 * k);
        if (bdiag)
            p.drawLine(shift - k, 2 * k, shift + 2 * k, -k);
    }
    // Painting ends before the image is copied, so the cached and the returned image can share
    // their pixels.
    p.end();
    // The cache is emptied as a whole once it holds more than 256 tiles, which bounds it at 257.
    // Images handed out earlier stay valid because QImage shares its data by reference count.
    if (cache.size() > 256)
        cache.clear();
    cache.insert(key, tile);
    return tile;
}

// The corners may come in any order. QRect built from two points includes both, hence the -1: (10,
// 20) and (5, 30) give x 5 to 9 and y 20 to 29, a box 5 wide and 10 high.
QRect boxof(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

} // namespace

// The painter is borrowed, not owned, and must outlive its use here. With a null pointer the text
// measures fall back to those of PlotCanvas.
PainterCanvas::PainterCanvas(QPainter* painter) : painter_(painter) {}

// Sets the painter's pen, composition mode and antialiasing from the current state. With
// allowEmpty false a clear pen would be drawn as a solid line, since its dash pattern is empty.
void PainterCanvas::applypen(bool allowEmpty) {
    QPainter& p = *painter_;
    if (clearpen(pen.style) && allowEmpty) {
        p.setPen(Qt::NoPen);
    } else {
        QPen qp(data::colorFromBgr(pen.colour));
        // Qt treats a width of 0 as a cosmetic pen, so the width is kept at 1 or more; it is also
        // the divisor for the dashes below.
        const int w = std::max(1, pen.width);
        qp.setWidth(w);
        if (const QList<qreal> dashes = dashpattern(pen.style); !dashes.isEmpty()) {
            // The pattern is in screen pixels; Qt counts it in pen widths.
            QList<qreal> scaled;
            // For example, a dash of 12 at stylescale 6.25 is 75 device pixels, which is 12.5
            // widths of a 6 pixel pen. The floor of 0.5 keeps short dots on wide pens from
            // vanishing: 2 * 1 / 10 = 0.2 becomes 0.5.
            for (qreal d : dashes)
                scaled << std::max(d * stylescale / w, 0.5);
            qp.setDashPattern(scaled);
        } else {
            qp.setStyle(Qt::SolidLine);
        }
        // One-pixel lines leave out their last pixel; wide lines have round
        // ends and joins, as device pens draw them.
        qp.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
        qp.setJoinStyle(w > 1 ? Qt::RoundJoin : Qt::MiterJoin);
        p.setPen(qp);
    }
    // Exclusive-or needs a paint engine with raster operations. Elsewhere, and on printers, a
    // pmXor pen draws as an ordinary one. The mode is set on every call, so an earlier
    // exclusive-or does not leak into the next shape.
    const bool raster = p.device() && p.device()->devType() != QInternal::Printer && p.paintEngine() &&
                        p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    p.setCompositionMode(pen.mode == pmXor && raster ? QPainter::RasterOp_SourceXorDestination
                                                     : QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::applybrush() {
    const Qt::BrushStyle st = qbrushstyle(brush.style);
    if (st == Qt::NoBrush) {
        painter_->setBrush(Qt::NoBrush);
    } else {
        // Qt's own hatch patterns serve at screen scale; above it they would look too fine, so a
        // scaled tile is used as a texture.
        if (st != Qt::SolidPattern && stylescale > 1)
            painter_->setBrush(QBrush(hatchtile(brush.style, data::colorFromBgr(brush.colour), stylescale)));
        else
            painter_->setBrush(QBrush(data::colorFromBgr(brush.colour), st));
    }
    painter_->setBackgroundMode(Qt::TransparentMode);
}

void PainterCanvas::line(int x1, int y1, int x2, int y2) {
    if (!painter_) // a print job that could not start
        return;
    if (clearpen(pen.style))
        return;
    applypen();
    painter_->drawLine(x1, y1, x2, y2);
}

void PainterCanvas::rectangle(int x1, int y1, int x2, int y2) {
    if (!painter_) // a print job that could not start
        return;
    applypen();
    applybrush();
    const QRect r = boxof(x1, y1, x2, y2);
    // Without an outline the fill covers the whole box, including the outer pixels an outline
    // would have used.
    if (clearpen(pen.style)) {
        if (brush.style != bsClear)
            painter_->fillRect(r, painter_->brush());
        return;
    }
    // An outlined rectangle covers its box: the outline runs on its outer pixels.
    painter_->drawRect(r.adjusted(0, 0, -1, -1).normalized());
}

void PainterCanvas::ellipse(int x1, int y1, int x2, int y2) {
    if (!painter_) // a print job that could not start
        return;
    applypen();
    applybrush();
    const QRect r = boxof(x1, y1, x2, y2);
    // drawEllipse with a one-pixel pen reaches one pixel beyond the rectangle's width and height,
    // so the box is shrunk by one when there is an outline and used whole when there is none.
    painter_->drawEllipse(clearpen(pen.style) ? r : r.adjusted(0, 0, -1, -1));
}

void PainterCanvas::polygon(const QPolygon& points) {
    if (!painter_) // a print job that could not start
        return;
    if (points.isEmpty())
        return;
    applypen();
    applybrush();
    const QPaintEngine* engine = painter_->paintEngine();
    const Qt::BrushStyle st = qbrushstyle(brush.style);
    if (engine && engine->type() == QPaintEngine::Pdf && st != Qt::SolidPattern && st != Qt::NoBrush &&
        stylescale > 1) {
        // A PDF would turn a tiled hatch into an image of the whole area at the
        // page's resolution: the hatch lines are drawn as lines, clipped to the polygon.
        QPainterPath path;
        path.addPolygon(QPolygonF(points));
        path.setFillRule(Qt::WindingFill);
        // The clip and the hatch pen must not reach the outline. restore() brings back the pen
        // from applypen, and only then is the brush cleared, so that the closing drawPolygon adds
        // the outline alone.
        painter_->save();
        painter_->setClipPath(path, Qt::IntersectClip);
        QPen hp(data::colorFromBgr(brush.colour));
        hp.setWidthF(std::max(1.0, std::round(stylescale)));
        painter_->setPen(hp);
        const QRect r = points.boundingRect();
        // Spacing and line width follow the same rounding as hatchtile, so both kinds of hatch
        // look alike.
        const double k = std::max(8.0, std::round(8 * stylescale));
        const bool horizontal = brush.style == bsHorizontal || brush.style == bsCross;
        const bool vertical = brush.style == bsVertical || brush.style == bsCross;
        const bool fdiag = brush.style == bsFDiagonal || brush.style == bsDiagCross;
        const bool bdiag = brush.style == bsBDiagonal || brush.style == bsDiagCross;
        const double w = r.width(), h = r.height();
        if (horizontal)
            for (double y = r.top() + k / 2; y <= r.bottom(); y += k)
                painter_->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        if (vertical)
            for (double x = r.left() + k / 2; x <= r.right(); x += k)
                painter_->drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        // The diagonals move h sideways over the height, so they start h to the left of the box to
        // cover its corners too. With w = 100, h = 60 and k = 50, t takes the values -60, -10, 40,
        // 90 and 140; the clip removes what falls outside.
        for (double t = -h; t <= w + h; t += k) {
            if (fdiag)
                painter_->drawLine(QPointF(r.left() + t, r.top()), QPointF(r.left() + t + h, r.bottom()));
            if (bdiag)
                painter_->drawLine(QPointF(r.left() + t, r.bottom()), QPointF(r.left() + t + h, r.top()));
        }
        painter_->restore();
        painter_->setBrush(Qt::NoBrush);
    }
    painter_->drawPolygon(points, Qt::WindingFill);
}

void PainterCanvas::polyline(const QPolygon& points) {
    if (!painter_ || points.size() < 2 || clearpen(pen.style))
        return;
    applypen();
    if (!dashpattern(pen.style).isEmpty()) {
        // Round ends would fill a wide pen's gaps.
        QPen qp = painter_->pen();
        // A round end adds half the pen width on both sides of a gap. At stylescale 6.25 a dotted
        // pen 20 pixels wide has gaps of 18.75 pixels, which two ends of 10 would close.
        qp.setCapStyle(Qt::FlatCap);
        painter_->setPen(qp);
    }
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolyline(points);
}

void PainterCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!painter_) // a print job that could not start
        return;
    if (clearpen(pen.style))
        return;
    applypen();
    const QRect r = boxof(x1, y1, x2, y2).adjusted(0, 0, -1, -1);
    const QPointF c = QRectF(r).center();
    // QPainter reads its angles as parameters of the ellipse (x = rx cos t,
    // y = ry sin t), not as directions from the centre: the ray's direction
    // becomes the parameter of the point where the ray meets the ellipse.
    const double rx = std::max(0.5, r.width() / 2.0), ry = std::max(0.5, r.height() / 2.0);
    // y is negated because pixels run downwards while angles run counter-clockwise. With rx = 100
    // and ry = 50, a ray through 100 right and 100 up gives atan2(2, 1), about 63.4 degrees rather
    // than 45.
    const auto parameter = [&](int x, int y) { return std::atan2(-(y - c.y()) / ry, (x - c.x()) / rx) * 180.0 / M_PI; };
    const double a3 = parameter(x3, y3);
    double span = parameter(x4, y4) - a3;
    // Brings the span into the range above 0 up to 360. From 90 to 0 degrees it is -90 and becomes
    // 270; equal rays give 0 and become the full 360.
    while (span <= 0)
        span += 360.0;
    // drawArc counts in sixteenths of a degree, so 90 degrees is passed as 1440.
    painter_->drawArc(r, int(std::lround(a3 * 16)), int(std::lround(span * 16)));
}

void PainterCanvas::text(int x, int y, const QString& text, double angle) {
    if (!painter_) // a print job that could not start
        return;
    QPainter& p = *painter_;
    const QFont f = qfont();
    p.setFont(f);
    // Text does not go through applypen, so an exclusive-or mode left by an earlier shape has to
    // be reset here.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QFontMetrics fm(f, p.device());
    if (angle == 0 && brush.style == bsSolid)
        p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.ascent() + fm.descent()),
                   data::colorFromBgr(brush.colour));
    p.setPen(data::colorFromBgr(font.colour));
    if (angle == 0) {
        // drawText takes the baseline, while y is the top of the text, hence the added ascent.
        p.drawText(QPoint(x, y + fm.ascent()), text);
        return;
    }
    p.save();
    // Moving the origin first makes the corner (x, y) the centre of the turn. Qt's positive angles
    // turn clockwise on the screen, so the angle is negated.
    p.translate(x, y);
    p.rotate(-angle);
    p.drawText(QPoint(0, fm.ascent()), text);
    p.restore();
}

int PainterCanvas::textwidth(const QString& text) {
    if (!painter_)
        return PlotCanvas::textwidth(text);
    // Measures against the painter's device, as text() does, so the size reported matches what is
    // drawn.
    return QFontMetrics(qfont(), painter_->device()).horizontalAdvance(text);
}

int PainterCanvas::textheight(const QString& text) {
    if (!painter_)
        return PlotCanvas::textheight(text);
    const QFontMetrics fm(qfont(), painter_->device());
    return fm.ascent() + fm.descent();
}

// --- PagedCanvas --------------------------------------------------------------------------

PagedCanvas::PagedCanvas(QPagedPaintDevice* device) : device_(device) {}

// A job still open is finished here, which means the device must outlive the canvas.
PagedCanvas::~PagedCanvas() {
    enddoc();
}

// On failure the painter stays null, because enddoc has cleared any earlier one, so later drawing
// calls are ignored. The outcome stays readable through failed() until the next begindoc.
bool PagedCanvas::begindoc() {
    enddoc();
    job_ = std::make_unique<QPainter>();
    failed_ = !job_->begin(device_);
    if (failed_) {
        job_.reset();
        return false;
    }
    setPainter(job_.get());
    return true;
}

void PagedCanvas::newpage() {
    if (job_)
        device_->newPage();
}

void PagedCanvas::enddoc() {
    if (!job_)
        return;
    // Ending the painter completes the output on the device. The base class's pointer is then
    // cleared, as it would otherwise point to a deleted painter.
    job_->end();
    job_.reset();
    setPainter(nullptr);
}

bool PagedCanvas::printing() const {
    return job_ != nullptr;
}

// --- RecordingCanvas ------------------------------------------------------------------------

void RecordingCanvas::add(Kind kind, std::vector<QPoint> pts, const QString& text, double angle) {
    // Pen, brush and font are copied into the operation, so later changes to the canvas do not
    // alter what was recorded.
    Op op{kind, std::move(pts), {}, text, angle, pen, brush, font, {}};
    for (const QPoint& p : op.pixels)
        op.inches.emplace_back(plotxinch(p.x()), plotyinch(p.y()));
    ops.push_back(std::move(op));
}

void RecordingCanvas::line(int x1, int y1, int x2, int y2) {
    add(Kind::Line, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::rectangle(int x1, int y1, int x2, int y2) {
    add(Kind::Rectangle, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::ellipse(int x1, int y1, int x2, int y2) {
    add(Kind::Ellipse, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::polygon(const QPolygon& points) {
    add(Kind::Polygon, std::vector<QPoint>(points.begin(), points.end()));
}

void RecordingCanvas::polyline(const QPolygon& points) {
    add(Kind::Polyline, std::vector<QPoint>(points.begin(), points.end()));
}

void RecordingCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    add(Kind::Arc, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
}

void RecordingCanvas::text(int x, int y, const QString& text, double angle) {
    add(Kind::Text, {{x, y}}, text, angle);
    // The box turns counter-clockwise about its top-left corner, y downwards.
    const double w = textwidth(text), h = textheight(text);
    // At 90 degrees c is 0 and s is 1: the corner (w, 0) lands at (x, y - w), so the text runs
    // upwards, and (0, h) lands at (x + h, y).
    const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
    QPolygonF& box = ops.back().outline;
    for (const QPointF& p : {QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)})
        box << QPointF(x + p.x() * c + p.y() * s, y - p.x() * s + p.y() * c);
}

// Each pair holds the earlier index first. Every text is compared with the texts before it on its
// page, so the work grows with the square of the texts per page.
std::vector<std::pair<std::size_t, std::size_t>> RecordingCanvas::overlappingtexts() const {
    // Shoelace formula; the absolute value makes the result independent of the direction in which
    // the points run.
    const auto area = [](const QPolygonF& p) {
        double a = 0;
        for (qsizetype i = 0; i < p.size(); ++i) {
            const QPointF &u = p[i], &v = p[(i + 1) % p.size()];
            a += u.x() * v.y() - v.x() * u.y();
        }
        return std::abs(a) / 2;
    };
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t pagestart = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // A page or document marker moves the start past itself, so texts on different pages are
        // never paired.
        if (ops[i].kind == Kind::NewPage || ops[i].kind == Kind::BeginDoc)
            pagestart = i + 1;
        if (ops[i].kind != Kind::Text || ops[i].text.trimmed().isEmpty())
            continue;
        for (std::size_t j = pagestart; j < i; ++j) {
            if (ops[j].kind != Kind::Text || ops[j].text.trimmed().isEmpty())
                continue;
            // The cheap test on upright boxes spares most pairs the polygon intersection. Turned
            // texts can pass it without touching, so the exact test still follows.
            if (!ops[i].outline.boundingRect().intersects(ops[j].outline.boundingRect()))
                continue;
            // More than a sliver: two pixels deep along the shorter side of the overlap.
            const QPolygonF both = ops[i].outline.intersected(ops[j].outline);
            const QRectF r = both.boundingRect();
            // For an overlap 30 wide and 2 deep the area is 60, not more than 2 * 30, so it does
            // not count; at 3 deep, 90 exceeds 60 and the pair is reported.
            if (area(both) > 2.0 * std::max(r.width(), r.height()) && std::min(r.width(), r.height()) > 2)
                out.emplace_back(j, i);
        }
    }
    return out;
}

// The marker is recorded whether or not the canvas acts as a printer; printing() needs both that
// flag and an open document.
bool RecordingCanvas::begindoc() {
    open_ = true;
    add(Kind::BeginDoc, {});
    return true;
}

void RecordingCanvas::newpage() {
    add(Kind::NewPage, {});
}

// Only the first call after begindoc leaves an EndDoc, so repeated calls add nothing.
void RecordingCanvas::enddoc() {
    if (!open_)
        return;
    open_ = false;
    add(Kind::EndDoc, {});
}

// Returns copies in the order recorded, which stay valid after clear() but no longer carry their
// indices into ops.
std::vector<RecordingCanvas::Op> RecordingCanvas::opsOf(Kind kind) const {
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// The name must match exactly, including case.
std::vector<RecordingCanvas::RecordedCall> RecordingCanvas::callsOf(const QString& name) const {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : calls)
        if (c.call.name == name)
            out.push_back(c);
    return out;
}

} // namespace zelkor::plot
