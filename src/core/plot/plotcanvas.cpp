#include "plot/plotcanvas.h"

#include "data/hbqutils.h"
#include "plot/hbqplot.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace zelkor::plot {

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

int PlotCanvas::textwidth(const QString& text) {
    return QFontMetrics(qfont()).horizontalAdvance(text);
}

int PlotCanvas::textheight(const QString& /*text*/) {
    const QFontMetrics fm(qfont());
    return fm.ascent() + fm.descent();
}

// --- PainterCanvas ------------------------------------------------------------------------

namespace {

Qt::PenStyle qpenstyle(int style) {
    switch (style) {
    case psSolid:
        return Qt::SolidLine;
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::NoPen;
    }
}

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

QRect boxof(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

double rayangle(QPointF centre, int x, int y) {
    // Screen y grows downwards; counter-clockwise angles are measured upwards.
    return std::atan2(-(y - centre.y()), x - centre.x()) * 180.0 / M_PI;
}

} // namespace

PainterCanvas::PainterCanvas(QPainter* painter) : painter_(painter) {}

void PainterCanvas::applypen(bool allowEmpty) {
    QPainter& p = *painter_;
    const Qt::PenStyle st = qpenstyle(pen.style);
    if (st == Qt::NoPen && allowEmpty) {
        p.setPen(Qt::NoPen);
    } else {
        QPen qp(data::colorFromBgr(pen.colour));
        qp.setStyle(st == Qt::NoPen ? Qt::SolidLine : st);
        const int w = std::max(1, pen.width);
        qp.setWidth(w);
        // One-pixel lines leave out their last pixel; wide lines have round
        // ends and joins, as device pens draw them.
        qp.setCapStyle(w > 1 ? Qt::RoundCap : Qt::FlatCap);
        qp.setJoinStyle(w > 1 ? Qt::RoundJoin : Qt::MiterJoin);
        p.setPen(qp);
    }
    const bool raster = p.device() && p.device()->devType() != QInternal::Printer && p.paintEngine() &&
                        p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    p.setCompositionMode(pen.mode == pmXor && raster ? QPainter::RasterOp_SourceXorDestination
                                                     : QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void PainterCanvas::applybrush() {
    const Qt::BrushStyle st = qbrushstyle(brush.style);
    if (st == Qt::NoBrush)
        painter_->setBrush(Qt::NoBrush);
    else
        painter_->setBrush(QBrush(data::colorFromBgr(brush.colour), st));
    painter_->setBackgroundMode(Qt::TransparentMode);
}

void PainterCanvas::line(int x1, int y1, int x2, int y2) {
    if (!painter_) // a print job that could not start
        return;
    if (pen.style == psClear)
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
    if (pen.style == psClear) {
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
    painter_->drawEllipse(pen.style == psClear ? r : r.adjusted(0, 0, -1, -1));
}

void PainterCanvas::polygon(const QPolygon& points) {
    if (!painter_) // a print job that could not start
        return;
    if (points.isEmpty())
        return;
    applypen();
    applybrush();
    painter_->drawPolygon(points, Qt::WindingFill);
}

void PainterCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!painter_) // a print job that could not start
        return;
    if (pen.style == psClear)
        return;
    applypen();
    const QRect r = boxof(x1, y1, x2, y2).adjusted(0, 0, -1, -1);
    const QPointF c = QRectF(r).center();
    const double a3 = rayangle(c, x3, y3);
    double span = rayangle(c, x4, y4) - a3;
    while (span <= 0)
        span += 360.0;
    painter_->drawArc(r, int(std::lround(a3 * 16)), int(std::lround(span * 16)));
}

void PainterCanvas::text(int x, int y, const QString& text, double angle) {
    if (!painter_) // a print job that could not start
        return;
    QPainter& p = *painter_;
    const QFont f = qfont();
    p.setFont(f);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QFontMetrics fm(f, p.device());
    if (angle == 0 && brush.style == bsSolid)
        p.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.ascent() + fm.descent()),
                   data::colorFromBgr(brush.colour));
    p.setPen(data::colorFromBgr(font.colour));
    if (angle == 0) {
        p.drawText(QPoint(x, y + fm.ascent()), text);
        return;
    }
    p.save();
    p.translate(x, y);
    p.rotate(-angle);
    p.drawText(QPoint(0, fm.ascent()), text);
    p.restore();
}

int PainterCanvas::textwidth(const QString& text) {
    if (!painter_)
        return PlotCanvas::textwidth(text);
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

PagedCanvas::~PagedCanvas() {
    enddoc();
}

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
    job_->end();
    job_.reset();
    setPainter(nullptr);
}

bool PagedCanvas::printing() const {
    return job_ != nullptr;
}

// --- RecordingCanvas ------------------------------------------------------------------------

void RecordingCanvas::add(Kind kind, std::vector<QPoint> pts, const QString& text, double angle) {
    Op op{kind, std::move(pts), {}, text, angle, pen, brush, font};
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

void RecordingCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    add(Kind::Arc, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
}

void RecordingCanvas::text(int x, int y, const QString& text, double angle) {
    add(Kind::Text, {{x, y}}, text, angle);
}

bool RecordingCanvas::begindoc() {
    open_ = true;
    add(Kind::BeginDoc, {});
    return true;
}

void RecordingCanvas::newpage() {
    add(Kind::NewPage, {});
}

void RecordingCanvas::enddoc() {
    if (!open_)
        return;
    open_ = false;
    add(Kind::EndDoc, {});
}

std::vector<RecordingCanvas::Op> RecordingCanvas::opsOf(Kind kind) const {
    std::vector<Op> out;
    for (const Op& op : ops)
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

std::vector<RecordingCanvas::RecordedCall> RecordingCanvas::callsOf(const QString& name) const {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : calls)
        if (c.call.name == name)
            out.push_back(c);
    return out;
}

} // namespace zelkor::plot
