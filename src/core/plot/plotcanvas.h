#pragma once

// The canvas the drawing layer (hbqplot.h) draws on: a pen, a brush and a font
// like a classic device canvas, and a handful of drawing operations, all in
// integer device pixels with y downwards. The drawing layer turns page inches
// into these pixels; nothing above the layer needs this header except to pick
// a target:
//
//   PainterCanvas   draws through a QPainter on any paint device: a window's
//                   paper, a QImage picture, an editor's sample image.
//   PagedCanvas     a print job on a QPagedPaintDevice (QPrinter or
//                   QPdfWriter): it opens the painter at the drawing layer's
//                   plotbegin, turns pages at plotnewpage and ends at plotend.
//   RecordingCanvas draws nothing and records every call, for tests: the layer
//                   calls made (plotline, plotsymbol, plottext ... with their
//                   page-inch arguments) and the device operations they became.
//
// Colours are 24-bit values in the stored order 0x00BBGGRR (red in the low
// byte), as colour numbers above 40 and the palette hold them.

#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QPolygonF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;
class QPagedPaintDevice;

namespace zelkor::plot {

using Rgb = std::uint32_t; // 0x00BBGGRR

// Pen styles, brush styles and pen modes by their stored numbers.
enum PenStyle : int { psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psClear = 5 };
enum BrushStyle : int {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4,
    bsBDiagonal = 5,
    bsCross = 6,
    bsDiagCross = 7
};
enum PenMode : int { pmCopy = 4, pmXor = 14 }; // exclusive-or draws rubber bands

struct CanvasPen {
    Rgb colour = 0;
    int style = psSolid;
    int width = 1; // device pixels
    int mode = pmCopy;
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    Rgb colour = 0xFFFFFF;
    int style = bsSolid;
    bool operator==(const CanvasBrush&) const = default;
};

struct CanvasFont {
    QString name = QStringLiteral("Arial"); // as the plot definitions name it; mapped to an installed face
    int size = 8;                           // points
    bool bold = false, italic = false, underline = false, strikeout = false;
    Rgb colour = 0;
    bool operator==(const CanvasFont&) const = default;
};

// The installed face for a face name of the plot definitions: "Arial" and
// "MS Sans Serif" are Liberation Sans, the fixed-pitch faces Liberation Mono.
QString installedface(const QString& name);

class PlotCanvas {
public:
    virtual ~PlotCanvas() = default;

    CanvasPen pen;
    CanvasBrush brush;
    CanvasFont font;
    // Pixels per inch at which font point sizes become pixels (the screen's for
    // the paper and pictures, the printer's for a print job). Set by the layer.
    int fontppi = 96;
    // Device pixels per screen pixel on the current page (at least 1): dash
    // patterns and hatch brushes are scaled by it, so a dotted curve or a
    // hatched area looks alike on the screen, in a 600 dpi picture and on paper.
    double stylescale = 1;

    // Lines exclude their end pixel, as a device line does; rectangles and
    // ellipses cover x1 .. x2 - 1 and y1 .. y2 - 1, outlined with the pen and
    // filled with the brush.
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void polygon(const QPolygon& points) = 0;
    // Lines through the points in turn, as one path: a dash pattern runs on
    // from one piece to the next. This base draws the pieces one by one.
    virtual void polyline(const QPolygon& points);
    // The arc of the ellipse in the box (x1, y1)-(x2, y2) counter-clockwise from
    // the ray towards (x3, y3) to the ray towards (x4, y4); equal rays: the whole ellipse.
    virtual void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    // Text with its top-left corner at (x, y), turned counter-clockwise by
    // angle degrees about that corner. A solid brush fills the text's cell
    // first (unturned text only); any other brush leaves the background.
    virtual void text(int x, int y, const QString& text, double angle = 0) = 0;
    // Size of a text in the current font, in pixels (unturned).
    virtual int textwidth(const QString& text);
    virtual int textheight(const QString& text);

    // A print job. Canvases that are not a print job are never printing.
    virtual bool begindoc() { return true; }
    virtual void newpage() {}
    virtual void enddoc() {}
    virtual bool printing() const { return false; }

    // A layer call about to be carried out, for recording canvases.
    struct Call {
        QString name;             // "plotline", "plotsymbol", "plottext" ...
        std::vector<double> args; // numbers as given: page inches, codes, sizes
        QString text;             // the text of text calls
        QStringList align;        // halign, valign of plottextrot
    };
    virtual void note(const Call&) {}

    // The QFont the font state stands for, at fontppi.
    QFont qfont() const;
};

// Draws through a QPainter that the caller has begun (and ends) on its device.
// Shapes are drawn without antialiasing, so pixels are where the layer puts them.
class PainterCanvas : public PlotCanvas {
public:
    explicit PainterCanvas(QPainter* painter);
    void line(int x1, int y1, int x2, int y2) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void polygon(const QPolygon& points) override;
    void polyline(const QPolygon& points) override;
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void text(int x, int y, const QString& text, double angle = 0) override;
    int textwidth(const QString& text) override;
    int textheight(const QString& text) override;

protected:
    PainterCanvas() = default;
    void setPainter(QPainter* p) { painter_ = p; }
    QPainter* painter() const { return painter_; }

private:
    void applypen(bool allowEmpty = true);
    void applybrush();
    QPainter* painter_ = nullptr;
};

// A print job on a printer or PDF writer whose page layout the caller has set.
// The painter opens at begindoc (the layer's plotbegin in printer mode); a job
// still open is ended first.
class PagedCanvas : public PainterCanvas {
public:
    explicit PagedCanvas(QPagedPaintDevice* device);
    ~PagedCanvas() override;
    bool begindoc() override;
    void newpage() override;
    void enddoc() override;
    bool printing() const override;
    // False when the device refused to start the job (no file, printer error).
    bool failed() const { return failed_; }

private:
    QPagedPaintDevice* device_;
    std::unique_ptr<QPainter> job_;
    bool failed_ = false;
};

// Records everything; draws nothing. Device points are also given in page
// inches through the layer's plotxinch / plotyinch at the time of the call.
class RecordingCanvas : public PlotCanvas {
public:
    enum class Kind { Line, Rectangle, Ellipse, Polygon, Polyline, Arc, Text, NewPage, BeginDoc, EndDoc };
    struct Op {
        Kind kind;
        std::vector<QPoint> pixels;  // ends, corners, points (arc: box, then the two ray points)
        std::vector<QPointF> inches; // the same in page inches
        QString text;
        double angle = 0;
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
        QPolygonF outline = {}; // a text's box in device pixels (turned with it), from the canvas's text sizes
    };
    struct RecordedCall {
        Call call;
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
    };

    // printer: behave as a print job (begindoc / newpage / enddoc recorded).
    explicit RecordingCanvas(bool printer = false) : printer_(printer) {}

    std::vector<Op> ops;
    std::vector<RecordedCall> calls;
    void clear() {
        ops.clear();
        calls.clear();
    }
    // The operations of one kind, and the calls of one name.
    std::vector<Op> opsOf(Kind kind) const;
    std::vector<RecordedCall> callsOf(const QString& name) const;
    // Pairs of texts on one page whose boxes overlap by more than a sliver
    // (indices into ops); blank texts do not count.
    std::vector<std::pair<std::size_t, std::size_t>> overlappingtexts() const;

    void line(int x1, int y1, int x2, int y2) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void polygon(const QPolygon& points) override;
    void polyline(const QPolygon& points) override;
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void text(int x, int y, const QString& text, double angle = 0) override;
    bool begindoc() override;
    void newpage() override;
    void enddoc() override;
    bool printing() const override { return printer_ && open_; }
    void note(const Call& c) override { calls.push_back({c, pen, brush, font}); }

private:
    void add(Kind kind, std::vector<QPoint> pts, const QString& text = QString(), double angle = 0);
    bool printer_;
    bool open_ = false;
};

} // namespace zelkor::plot
