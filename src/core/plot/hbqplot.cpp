/*
 * Turns drawing calls in page inches into pixel calls on one canvas, for screen, printer or
 * picture output. The functions share a single PlotLayer: plotinitpage() fills in the page size, a
 * scale call sets the zoom, and plotbegin() derives the pixels per inch that plotxpix() and
 * plotypix() use. A shape or text call first reports itself through note(), then maps its
 * coordinates and calls the canvas, which also holds pen, brush and font. Thick lines inside a
 * live PlotCurve instead collect in the layer as one polyline until flushcurve() draws it. Set
 * mode and canvas before plotbegin(), and font sizes after it.
 */
#include "plot/hbqplot.h"

#include "data/hbqutils.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <cfenv>
#include <cmath>
#include <cstring>

namespace zelkor::plot {

namespace {

PlotLayer& layer() {
    // Built on first use, so the state is ready whatever the order in which other static objects
    // are initialised.
    static PlotLayer state;
    return state;
}

PrinterPageSource& pagesource() {
    static PrinterPageSource source;
    return source;
}

// Rounded to the nearest integer, halves to even.
int rnd(double v) {
    // nearbyint follows the current floating-point rounding mode, which is halves to even unless
    // the program changes it: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

// Without a canvas the layer draws nowhere; a recording of nothing.
class NullCanvas : public PlotCanvas {
public:
    void line(int, int, int, int) override {}
    void rectangle(int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void polygon(const QPolygon&) override {}
    void arc(int, int, int, int, int, int, int, int) override {}
    void text(int, int, const QString&, double) override {}
};

PlotCanvas& canvas() {
    // One lasting object, so callers need no null check. Pen, brush and font settings made without
    // a canvas stay on this object and do not carry over to a canvas set later.
    static NullCanvas none;
    PlotCanvas* c = layer().plotcanvas;
    return c ? *c : none;
}

// Draws the polyline of the curve under way, if any, and starts it afresh.
void flushcurve() {
    PlotLayer& s = layer();
    // A single point makes no line and is dropped, as when both ends of a piece fell on the same
    // pixel.
    if (s.curvepoints.size() >= 2) {
        PlotCanvas& c = canvas();
        // The caller may have changed the pen since the curve began, so the curve's own copy is
        // put in for this one call and the caller's pen is put back afterwards.
        const CanvasPen pen = c.pen;
        c.pen = s.curvepen;
        c.pen.width = s.curveband;
        c.polyline(s.curvepoints);
        c.pen = pen;
    }
    s.curvepoints.clear();
}

// Every drawing call is noted first: one other than a curve's thick line
// draws the curve so far before itself.
void note(const char* name, std::vector<double> args, const QString& text = QString(), QStringList align = {}) {
    // plotthickline is left out because curvepiece() decides for itself whether its line continues
    // the polyline. Setting a pen or brush is not noted, so it does not break a curve by itself.
    if (layer().curvedepth > 0 && std::strcmp(name, "plotthickline") != 0)
        flushcurve();
    if (PlotCanvas* c = layer().plotcanvas)
        c->note({QString::fromLatin1(name), std::move(args), text, std::move(align)});
}

} // namespace

// --- Page source ---------------------------------------------------------------------------

void setprinterpagesource(PrinterPageSource source) {
    pagesource() = std::move(source);
}

PrinterPage virtualpage(int orientation) {
    PrinterPage p;
    // Any measurement system other than the metric one gets Letter, so both the US and the UK inch
    // systems do.
    const bool inches = QLocale().measurementSystem() != QLocale::MetricSystem;
    p.paper = QPageSize(inches ? QPageSize::Letter : QPageSize::A4);
    p.dpix = p.dpiy = 600;
    p.orientation = orientation;
    QSizeF sheet = p.paper.size(QPageSize::Inch);
    // The paper size comes in portrait, so landscape swaps its sides. The margins are equal on the
    // four sides and need no turning.
    if (orientation == 1)
        sheet.transpose();
    constexpr double margin = 0.25;
    p.margins = QMarginsF(margin, margin, margin, margin);
    // Letter in portrait gives (8.5 - 0.5) x 600 = 4800 pixels across and (11 - 0.5) x 600 = 6300
    // down.
    p.width = int((sheet.width() - 2 * margin) * p.dpix);
    p.height = int((sheet.height() - 2 * margin) * p.dpiy);
    return p;
}

PrinterPage printerpage(int orientation) {
    PrinterPage p;
    // plotinitpage() divides by these resolutions and by the page height, so a page with a zero or
    // negative size or resolution is refused even when the source reports success. Whatever the
    // source wrote into p is then dropped and the virtual page built afresh.
    if (pagesource() && pagesource()(orientation, p) && p.width > 0 && p.height > 0 && p.dpix > 0 && p.dpiy > 0)
        return p;
    return virtualpage(orientation);
}

// --- Palette and state -----------------------------------------------------------------------

Rgb plotrgb(int colour) {
    // Above the palette the number is the colour itself, cut to its low 24 bits. The two tests
    // leave 0..40 as the index into stdcolours below.
    if (colour > 40)
        return Rgb(colour) & 0xFFFFFFu;
    if (colour < 0)
        return 0;
    return data::stdcolours[size_t(colour)];
}

PlotLayer& plotlayer() {
    return layer();
}

void resetplotlayer() {
    // Points of a pending curve are dropped without being drawn, and the curve depth returns to 0
    // even if a PlotCurve is still alive; PlotCurve::end() allows for that.
    layer() = PlotLayer();
    layer().screenppi = screenpixelsperinch();
}

int screenpixelsperinch() {
    // A program without a QGuiApplication, such as a console tool, has no screen to ask. The cast
    // keeps primaryScreen() from being called there, and the function falls through to 96.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* s = QGuiApplication::primaryScreen())
            if (const int ppi = rnd(s->logicalDotsPerInchY()); ppi > 0)
                return ppi;
    return 96;
}

// --- Output mode and page set-up -------------------------------------------------------------

void plotsetprinting(bool on) {
    // Printer and bitmap mode exclude each other: switching one on clears the other, while
    // switching one off leaves the other as it was. With both off the layer draws for the screen.
    layer().printmode = on;
    if (on)
        layer().bitmapmode = false;
}

void plotsetbitmap(bool on, int dpi) {
    PlotLayer& s = layer();
    s.bitmapmode = on;
    if (on)
        s.printmode = false;
    // A dpi of 0 makes the picture copy the screen's resolution and zoom as they are now, so the
    // screen scale has to be set before this call.
    if (dpi == 0) {
        s.bitmapdpi = s.screenppi;
        s.bitmapzoom = s.screenzoom;
    } else {
        s.bitmapdpi = dpi;
        // A starting zoom relative to the screen, 300 / 96 = 3.125 for 300 dpi.
        // plotsetbitmapscale() replaces it, and so has to come after this call.
        s.bitmapzoom = double(dpi) / s.screenppi;
    }
}

bool plotisprinting() {
    return layer().printmode;
}

void plotsetcanvas(PlotCanvas* c) {
    PlotLayer& s = layer();
    // Must come before the switch, so that a pending curve lands on the canvas it was drawn for.
    // That canvas must still exist here, since the layer holds only a plain pointer to it.
    flushcurve();
    s.plotcanvas = c;
    // The font resolution depends on the mode, so the mode is best set first; plotbegin() works it
    // out again in any case.
    if (c)
        c->fontppi = s.printmode && s.printerppi > 0 ? s.printerppi : s.screenppi;
}

PlotCanvas* plotgetcanvas() {
    return layer().plotcanvas;
}

void plotsetorientation(int orientation) {
    layer().pageorient = orientation;
}

void plotinitpage() {
    PlotLayer& s = layer();
    s.page = printerpage(s.pageorient);
    // The field serves for both directions in turn: the across resolution gives the width, then
    // the down resolution gives the height and is the one that stays. A printer with 600 x 1200
    // dpi is left at 1200.
    s.printerppi = s.page.dpix;
    s.pagewidth = double(s.page.width) / s.printerppi;
    s.printerppi = s.page.dpiy;
    s.pageheight = double(s.page.height) / s.printerppi;
    s.pageratio = s.pagewidth / s.pageheight;
    // Read again in case the screen has changed. plotsetscreenscale() divides by this value, so it
    // belongs after this call.
    s.screenppi = screenpixelsperinch();
}

void plotsetaspect(double w, double h) {
    PlotLayer& s = layer();
    if (h == 0)
        return;
    // The height is kept and the width follows from it: a page 10 inches high with an aspect of 3
    // to 4 becomes 7.5 inches wide.
    s.pageratio = w / h;
    s.pagewidth = s.pageheight * s.pageratio;
}

void plotsetscreenscale(int pixels, double inches) {
    PlotLayer& s = layer();
    // The zoom is what makes the given inches fill the given pixels: 480 pixels for 10 inches at
    // 96 per inch is 0.5, from which plotbegin() gets 48 device pixels per inch. Zero or negative
    // inches leave the old zoom in place.
    if (inches > 0 && s.screenppi > 0)
        s.screenzoom = pixels / inches / s.screenppi;
}

void plotsetbitmapscale(int pixels, double inches) {
    PlotLayer& s = layer();
    // As for the screen, but against bitmapdpi: 3300 pixels for 11 inches at 300 dpi gives a zoom
    // of 1, and plotbegin() then arrives at 300 device pixels per inch.
    if (inches > 0 && s.bitmapdpi > 0)
        s.bitmapzoom = pixels / inches / s.bitmapdpi;
}

void plotsetorigin(double xoff, double yoff, double zoom) {
    PlotLayer& s = layer();
    // Needs the deviceppi that plotbegin() sets, and plotbegin() resets the origin, so a drawer
    // that wants another origin sets it after plotbegin().
    s.pageppi = rnd(s.deviceppi * zoom);
    s.zoomratio = s.screenppi > 0 ? double(s.pageppi) / s.screenppi : 0;
    // The offsets are fractions of the page size, and the zoom does not enter into them: 0.5 on an
    // 8 inch page at 100 device pixels per inch moves the origin 400 pixels, whatever the zoom.
    s.xoffset = rnd(xoff * s.pagewidth * s.deviceppi);
    s.yoffset = rnd(yoff * s.pageheight * s.deviceppi);
}

void plotbegin(int* scrollrange) {
    PlotLayer& s = layer();
    if (s.printmode) {
        PlotCanvas& c = canvas();
        // A job still open on this canvas is closed first, so that two documents never overlap.
        if (c.printing())
            c.enddoc();
        c.begindoc();
        // Marker sizes are given in screen pixels, and this factor brings them to printer pixels:
        // 600 / 96 = 6.25.
        s.curscale = s.screenppi > 0 ? double(s.printerppi) / s.screenppi : 1;
        s.deviceppi = s.printerppi;
    } else if (s.bitmapmode) {
        s.curscale = s.bitmapzoom;
        s.deviceppi = int(s.bitmapdpi * s.bitmapzoom);
    } else {
        s.curscale = s.screenzoom;
        s.deviceppi = int(s.screenppi * s.screenzoom);
        // Taken at the previous page's pixels per inch, before the origin below.
        if (scrollrange && plotinchtopix(s.pagewidth) + 20 > *scrollrange)
            *scrollrange = plotinchtopix(s.pagewidth) + 20;
    }
    if (s.plotcanvas)
        s.plotcanvas->fontppi = s.printmode && s.printerppi > 0 ? s.printerppi : s.screenppi;
    // Sets pageppi from the new deviceppi. The lines after it depend on that: stylescale reads the
    // fresh zoomratio, and plotnewpage() fills the page through the new coordinates.
    plotsetorigin(0, 0, 1);
    if (s.plotcanvas)
        s.plotcanvas->stylescale = std::max(1.0, s.zoomratio);
    if (!s.printmode)
        plotnewpage();
}

void plotnewpage() {
    // The curve so far belongs to the page being left, so it is drawn before the page changes.
    flushcurve();
    if (layer().printmode)
        canvas().newpage();
    else
        plotfillpage(15);
}

void plotend() {
    // Has to come before enddoc(), while the document can still take the last curve.
    flushcurve();
    if (layer().printmode)
        canvas().enddoc();
}

double plotpagewidth() {
    return layer().pagewidth;
}

double plotpageheight() {
    return layer().pageheight;
}

double plotgetscale() {
    return layer().curscale;
}

// --- Coordinates -------------------------------------------------------------------------------

int plotinchtopix(double inches) {
    return rnd(layer().pageppi * inches);
}

double plotpixtoinch(int pixels) {
    const int ppi = layer().pageppi;
    // Before the first plotbegin() pageppi is 0, and lengths then come out as 0 instead of
    // dividing by zero.
    return ppi != 0 ? double(pixels) / ppi : 0;
}

int plotxpix(double x) {
    // The position is rounded before the whole-pixel offset is added, so moving the origin shifts
    // a drawing without changing its shape. At 96 per inch and offset 10, x = 1.005 gives 96 + 10
    // = 106, and plotxinch(106) gives back 1.0.
    return rnd(layer().pageppi * x) + layer().xoffset;
}

int plotypix(double y) {
    return rnd(layer().pageppi * y) + layer().yoffset;
}

double plotxinch(int px) {
    return plotpixtoinch(px - layer().xoffset);
}

double plotyinch(int py) {
    return plotpixtoinch(py - layer().yoffset);
}

// --- Text and font -------------------------------------------------------------------------------

void plottext(const QString& text, double x, double y) {
    note("plottext", {x, y}, text);
    canvas().text(plotxpix(x), plotypix(y), text);
}

void plottextright(const QString& text, double x, double y) {
    note("plottextright", {x, y}, text);
    PlotCanvas& c = canvas();
    // The width is taken off in pixels, measured in the canvas's current font, so the font must be
    // set before the call.
    c.text(plotxpix(x) - c.textwidth(text), plotypix(y), text);
}

void plottextcentre(const QString& text, double x, double y) {
    note("plottextcentre", {x, y}, text);
    PlotCanvas& c = canvas();
    c.text(plotxpix(x) - c.textwidth(text) / 2, plotypix(y), text);
}

namespace {

// The offset from a turned text's anchor to its top-left corner, for a text
// w wide and h high (any unit, y downwards) at the angle whose cosine and sine
// are cs and sn.
QPointF turnedcorner(double w, double h, const QString& halign, const QString& valign, double cs, double sn) {
    // With y downwards, a text turned by 90 degrees runs up the page. There cs is 0 and sn is 1,
    // so "R" moves the corner w below the anchor and the text ends on it, while "B" moves the
    // corner h to the left.
    double dx = 0, dy = 0;
    if (halign == QLatin1String("R")) {
        dx = -cs * w;
        dy = sn * w;
    } else if (halign == QLatin1String("C")) {
        dx = -cs * w / 2.0;
        dy = sn * w / 2.0;
    }
    if (valign == QLatin1String("B")) {
        dx -= sn * h;
        dy -= cs * h;
    } else if (valign == QLatin1String("C")) {
        dx -= sn * h / 2.0;
        dy -= cs * h / 2.0;
    }
    return {dx, dy};
}

} // namespace

void plottextrot(const QString& text, const QString& halign, const QString& valign, double x, double y, double angle) {
    note("plottextrot", {x, y, angle}, text, {halign, valign});
    PlotCanvas& c = canvas();
    c.brush.style = bsClear;
    // The turned font takes the angle in tenths of a degree.
    const double a = rnd(angle * 10) / 10.0;
    double px = plotxpix(x), py = plotypix(y);
    const int tw = c.textwidth(text), th = c.textheight(text);
    const double cs = data::cosd(a), sn = data::sind(a);
    // Rounded at each alignment step, as the turned text always was placed.
    const QPointF h = turnedcorner(tw, 0, halign, QString(), cs, sn);
    if (halign == QLatin1String("R") || halign == QLatin1String("C")) {
        px = rnd(px + h.x());
        py = rnd(py + h.y());
    }
    const QPointF v = turnedcorner(0, th, QString(), valign, cs, sn);
    if (valign == QLatin1String("B") || valign == QLatin1String("C")) {
        px = rnd(px + v.x());
        py = rnd(py + v.y());
    }
    c.text(int(px), int(py), text, a);
}

QPolygonF plottextbox(const QString& text, const QString& halign, const QString& valign, double x, double y,
                      double angle) {
    // Works in inches with the angle as given and without rounding, so the box can differ by about
    // a pixel from where plottextrot() puts the text.
    const double w = plottextwidth(text), h = plottextheight(text);
    const double cs = data::cosd(angle), sn = data::sind(angle);
    const QPointF o = QPointF(x, y) + turnedcorner(w, h, halign, valign, cs, sn);
    // The two sides of the box from its top-left corner: at 0 degrees along is (w, 0) and down is
    // (0, h), at 90 degrees they are (0, -w) and (h, 0). The points go round the box in the text's
    // own order.
    const QPointF along(cs * w, -sn * w), down(sn * h, cs * h);
    return QPolygonF({o, o + along, o + along + down, o + down});
}

double plottextwidth(const QString& text) {
    // Depends on the canvas's current font and on pageppi, so the result holds for the current
    // page and font alone. The fitting functions below all measure through here.
    return plotpixtoinch(canvas().textwidth(text));
}

double plottextheight(const QString& text) {
    return plotpixtoinch(canvas().textheight(text));
}

QString plotfittext(const QString& text, double width) {
    QString t = text;
    // The small tolerance keeps a text that fits exactly from losing a character to floating-point
    // error. The result is empty when not even one character fits.
    while (!t.isEmpty() && plottextwidth(t) > width + 1e-9)
        t.chop(1);
    return t;
}

QString plotshorttext(const QString& text, double width) {
    if (plottextwidth(text) <= width + 1e-9)
        return text;
    const QString mark = QString(QChar(0x2026));
    QString t = text;
    // The mark is measured together with the text, so the result including the mark stays within
    // the width.
    while (!t.isEmpty() && plottextwidth(t + mark) > width + 1e-9)
        t.chop(1);
    // Trimming avoids a gap before the mark. When no character fits beside it, the result is empty
    // and not a lone mark.
    return t.isEmpty() ? QString() : t.trimmed() + mark;
}

QString plotfitwords(const QString& text, double width) {
    const QString t = text.trimmed();
    if (plottextwidth(t) <= width + 1e-9)
        return t;
    // Cuts at one space after another from the end and takes the first piece that fits, which is
    // the longest: "7 in N80 new" is tried as "7 in N80", then "7 in", then "7".
    for (qsizetype end = t.lastIndexOf(QLatin1Char(' ')); end > 0; end = t.lastIndexOf(QLatin1Char(' '), end - 1)) {
        const QString words = t.left(end).trimmed();
        if (!words.isEmpty() && plottextwidth(words) <= width + 1e-9)
            return words;
    }
    return plotshorttext(t, width);
}

void plotfontname(const QString& name) {
    canvas().font.name = name;
}

void plotfontsize(int points) {
    const PlotLayer& s = layer();
    int size = points;
    // On the printer the points go through unscaled, because fontppi is the printer's resolution
    // there. In the other modes fontppi stays at the screen's, so the size itself carries the
    // scale: 10 points in a 300 dpi picture at zoom 1 on a 96 ppi screen become 10 x 3.125,
    // rounded to 31.
    if (s.printmode)
        size = points;
    else if (s.bitmapmode)
        size = rnd(points * s.bitmapzoom * s.zoomratio);
    else
        size = rnd(points * s.curscale);
    canvas().font.size = size;
}

double plotfont(const QString& name, int points) {
    plotfontname(name);
    plotfontsize(points);
    // Measured last, since the height depends on the name and size just set.
    return plottextheight(QStringLiteral("A"));
}

void plotbold(bool on) {
    canvas().font.bold = on;
}

void plotitalic(bool on) {
    canvas().font.italic = on;
}

void plotunderline(bool on) {
    canvas().font.underline = on;
}

void plotstrikeout(bool on) {
    canvas().font.strikeout = on;
}

void plotfontstyle(const QString& letters) {
    const QString s = letters.toUpper();
    plotbold(s.contains(QLatin1Char('B')));
    plotitalic(s.contains(QLatin1Char('I')));
    plotunderline(s.contains(QLatin1Char('U')));
    plotstrikeout(s.contains(QLatin1Char('S')));
}

void plotfontcolour(int colour) {
    canvas().font.colour = plotrgb(colour);
}

// --- Pen and brush -------------------------------------------------------------------------------

void plotpenrgb(Rgb rgb) {
    canvas().pen.colour = rgb & 0xFFFFFFu;
    canvas().pen.mode = pmCopy;
}

void plotpencolour(int colour) {
    plotpenrgb(plotrgb(colour));
}

void plotpenmode(int mode) {
    canvas().pen.mode = mode;
}

void plotpenstyle(int style) {
    canvas().pen.style = style;
}

void plotpenwidth(int pixels) {
    canvas().pen.width = pixels;
}

void plotpenwidthinch(double inches) {
    canvas().pen.width = plotinchtopix(inches);
}

void plotlinestyle(int code) {
    PlotCanvas& c = canvas();
    if (code < 0) {
        c.pen.style = psClear;
        c.pen.width = 1;
    } else if (code <= 4) {
        c.pen.style = penstyles[size_t(code)];
        c.pen.width = 1;
    } else {
        c.pen.style = psSolid;
        // Code 5 gives a width of 2 and code 7 a width of 4, carrying on from the width of 1 of
        // the codes below.
        c.pen.width = code - 3;
    }
}

int plotpenstyleof(int code) {
    // A negative code gives solid here, while plotlinestyle() turns it into no line, so a caller
    // that needs the difference tests the code itself.
    return code >= 0 && code <= 4 ? penstyles[size_t(code)] : psSolid;
}

void plotbrushrgb(Rgb rgb) {
    canvas().brush.colour = rgb & 0xFFFFFFu;
}

void plotbrushstyle(int style) {
    canvas().brush.style = style;
}

Rgb plotgetpenrgb() {
    return canvas().pen.colour;
}

int plotgetpenstyle() {
    return canvas().pen.style;
}

Rgb plotgetbrushrgb() {
    return canvas().brush.colour;
}

int plotgetbrushstyle() {
    return canvas().brush.style;
}

// --- Shapes --------------------------------------------------------------------------------------

void plotline(double x1, double y1, double x2, double y2) {
    note("plotline", {x1, y1, x2, y2});
    const int px1 = plotxpix(x1), py1 = plotypix(y1), px2 = plotxpix(x2), py2 = plotypix(y2);
    // Tested after note(), so a line too short to draw is still recorded and still ends the
    // polyline under way.
    if (px1 == px2 && py1 == py2)
        return;
    canvas().line(px1, py1, px2, py2);
}

namespace {

// The band plotthickline draws for a width: offsets from the line up to this
// many device pixels on either side.
int bandoffset(int width) {
    // Must give the outermost offset that the loop in plotthickline() reaches, or a curve would
    // change thickness between the two ways of drawing. For width 3 on the printer w is 6, and the
    // loop's last offset is 5 + 6 = 11 = 2 x 6 - 1.
    const PlotLayer& s = layer();
    int w = width;
    if (s.printmode)
        w = 2 * width;
    else if (s.bitmapmode)
        w = rnd(double(width) * s.bitmapdpi / 100.0);
    if (w <= 1)
        return 0;
    return s.printmode ? 2 * w - 1 : w - 1;
}

// A thick line of the curve under way: it continues the polyline when it
// starts where that ends in the same pen and width, else starts another.
void curvepiece(int width, QPoint a, QPoint b) {
    PlotLayer& s = layer();
    const PlotCanvas& c = canvas();
    // The pen itself plus the offsets on both sides: width 3 on the screen with a pen of 1 gives 1
    // + 2 x 2 = 5 pixels.
    const int band = c.pen.width + 2 * bandoffset(width);
    if (!s.curvepoints.isEmpty() && (s.curvepoints.back() != a || s.curvepen != c.pen || s.curveband != band))
        flushcurve();
    if (s.curvepoints.isEmpty()) {
        s.curvepoints << a;
        s.curvepen = c.pen;
        s.curveband = band;
    }
    // A piece within one pixel adds no point, but its start is kept so that the next piece can
    // continue from there.
    if (s.curvepoints.back() != b)
        s.curvepoints << b;
}

} // namespace

PlotCurve::PlotCurve(bool on) : on_(on) {
    // A depth and not a flag, so that curves can nest. Nested curves share the one polyline, and
    // ending an inner one draws what is pending from the outer one too.
    if (on_)
        ++layer().curvedepth;
}

PlotCurve::~PlotCurve() {
    end();
}

void PlotCurve::end() {
    if (!on_)
        return;
    // Cleared first, so that the destructor after an explicit end() does nothing and the depth
    // goes down once per curve.
    on_ = false;
    flushcurve();
    if (layer().curvedepth > 0) // a reset of the layer meanwhile started again from none
        --layer().curvedepth;
}

void plotthickline(int width, double x1, double y1, double x2, double y2) {
    note("plotthickline", {double(width), x1, y1, x2, y2});
    const PlotLayer& s = layer();
    PlotCanvas& c = canvas();
    const int ax = plotxpix(x1), ay = plotypix(y1), bx = plotxpix(x2), by = plotypix(y2);
    if (s.curvedepth > 0) {
        curvepiece(width, QPoint(ax, ay), QPoint(bx, by));
        return;
    }
    // The direction at right angles to the line, along which the parallel lines are moved. A
    // horizontal line gives 90 degrees, so cs is 0 and sn is 1 and the offsets are purely
    // vertical.
    const double a = data::atan2d(y2 - y1, x2 - x1) + 90;
    const double cs = data::cosd(a), sn = data::sind(a);
    c.line(ax, ay, bx, by);
    // The same width rule as in bandoffset(); a change to one has to be made in the other.
    int w = width;
    if (s.printmode)
        w = 2 * width;
    else if (s.bitmapmode)
        w = rnd(double(width) * s.bitmapdpi / 100.0);
    const auto band = [&](int k) {
        const int dx = rnd(k * cs), dy = rnd(k * sn);
        c.line(ax + dx, ay + dy, bx + dx, by + dy);
        c.line(ax - dx, ay - dy, bx - dx, by - dy);
    };
    for (int k = 1; k <= w - 1; ++k) {
        band(k);
        // The printer's band is twice as wide; its offset w itself is left out.
        if (s.printmode)
            band(k + w);
    }
}

void plotrect(double x1, double y1, double x2, double y2) {
    note("plotrect", {x1, y1, x2, y2});
    canvas().rectangle(plotxpix(x1), plotypix(y1), plotxpix(x2), plotypix(y2));
}

void plotframerect(int colour, double x1, double y1, double x2, double y2) {
    note("plotframerect", {double(colour), x1, y1, x2, y2});
    PlotCanvas& c = canvas();
    const int brushstyle = c.brush.style;
    const Rgb pencolour = c.pen.colour;
    c.brush.style = bsClear;
    c.pen.colour = plotrgb(colour);
    // Brush style and pen colour are put back below, while the pen mode stays at copy. Line style
    // and width are those of the current pen.
    c.pen.mode = pmCopy;
    c.rectangle(plotxpix(x1), plotypix(y1), plotxpix(x2), plotypix(y2));
    c.brush.style = brushstyle;
    c.pen.colour = pencolour;
}

void plotfillrect(int colour, double x1, double y1, double x2, double y2) {
    note("plotfillrect", {double(colour), x1, y1, x2, y2});
    PlotCanvas& c = canvas();
    const CanvasBrush brush = c.brush;
    const int penstyle = c.pen.style;
    c.brush = {plotrgb(colour), bsSolid};
    // Without an outline the rectangle is pure fill, whatever pen the caller has set. Brush and
    // pen style are restored afterwards.
    c.pen.style = psClear;
    c.rectangle(plotxpix(x1), plotypix(y1), plotxpix(x2), plotypix(y2));
    c.brush = brush;
    c.pen.style = penstyle;
}

void plotfillpage(int colour) {
    plotfillrect(colour, 0, 0, layer().pagewidth, layer().pageheight);
}

void plotarc(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    note("plotarc", {x1, y1, x2, y2, x3, y3, x4, y4});
    canvas().arc(plotxpix(x1), plotypix(y1), plotxpix(x2), plotypix(y2), plotxpix(x3), plotypix(y3), plotxpix(x4),
                 plotypix(y4));
}

void plotsymbol(double x, double y, int symbol, int size) {
    note("plotsymbol", {x, y, double(symbol), double(size)});
    const PlotLayer& s = layer();
    // Size 4 gives a half size of 6 on the screen, int(6 x 6.25) = 37 on a printer with scale
    // 6.25, and 6 x 300 / 96 = 18 in a 300 dpi picture, truncated in each case.
    int half = size + 2;
    if (s.printmode)
        half = int((size + 2) * s.curscale);
    else if (s.bitmapmode)
        half = (size + 2) * s.bitmapdpi / 96;
    plotmarker(plotxpix(x), plotypix(y), symbol, half);
}

void plotedgemark(double x, double y, int dx, int dy) {
    note("plotedgemark", {x, y, double(dx), double(dy)});
    PlotCanvas& c = canvas();
    const CanvasBrush brush = c.brush;
    const CanvasPen pen = c.pen;
    // About a tenth of an inch long and as wide: seen on the page, small beside a legend line.
    const int len = std::max(4, plotinchtopix(0.1)), half = std::max(2, plotinchtopix(0.05));
    const int px = plotxpix(x), py = plotypix(y);
    // The middle of the arrowhead's base, len back from the tip against the direction. Swapping dx
    // and dy gives the sideways step: pointing right from (200, 50) with len 10 and half 5, the
    // base corners are (190, 55) and (190, 45).
    const int bx = px - dx * len, by = py - dy * len;
    c.brush = {c.pen.colour, bsSolid};
    c.pen.style = psSolid;
    c.pen.width = 1;
    c.polygon(
        QPolygon({QPoint(px, py), QPoint(bx + dy * half, by + dx * half), QPoint(bx - dy * half, by - dx * half)}));
    c.brush = brush;
    c.pen = pen;
}

void plotmarker(int x, int y, int symbol, int s) {
    const PlotLayer& st = layer();
    PlotCanvas& c = canvas();
    const CanvasBrush brush = c.brush;
    const int penstyle = c.pen.style;
    c.brush.style = bsSolid;
    c.pen.style = psSolid;
    // The outline grows with the output so it looks alike: 2 pixels on the screen, int(2 x 6.25) =
    // 12 on a printer with scale 6.25, and 2 x 300 / 96 = 6 in a 300 dpi picture.
    if (st.printmode)
        c.pen.width = int(2 * st.curscale);
    else if (st.bitmapmode)
        c.pen.width = 2 * st.bitmapdpi / 96;
    else
        c.pen.width = 2;
    // The fill is the one difference between the paired cases below, such as 4 and 10. Symbols 1
    // to 3 consist of lines and do not use it.
    c.brush.colour = symbol <= 9 ? 0xFFFFFFu : c.pen.colour;
    switch (symbol) {
    case 1:
        c.line(x, y - s, x, y + s);
        c.line(x + 1, y - s, x + 1, y + s);
        c.line(x - s, y, x + s, y);
        c.line(x - s, y + 1, x + s, y + 1);
        break;
    case 2:
        c.line(x - s, y - s, x + s, y + s);
        c.line(x - s, y + s, x + s, y - s);
        break;
    case 3:
        c.line(x, y - s, x, y + s);
        c.line(x - s, y, x + s, y);
        c.line(x - s, y - s, x + s, y + s);
        c.line(x - s, y + s, x + s, y - s);
        break;
    case 4:
    case 10:
        c.ellipse(x - s, y - s, x + s, y + s);
        break;
    case 5:
    case 11:
        c.rectangle(x - s, y - s, x + s, y + s);
        break;
    case 6:
    case 12:
        c.polygon(QPolygon({QPoint(x - s, y), QPoint(x, y - s), QPoint(x + s, y), QPoint(x, y + s)}));
        break;
    case 7:
    case 13:
        c.polygon(QPolygon({QPoint(x - s, y - s), QPoint(x + s, y - s), QPoint(x, y + s)}));
        break;
    case 8:
    case 14:
        c.polygon(QPolygon({QPoint(x - s, y + s), QPoint(x + s, y + s), QPoint(x, y - s)}));
        break;
    case 9:
    case 15:
        c.polygon(QPolygon({QPoint(x - s, y - s), QPoint(x + s, y - s), QPoint(x, y)}));
        c.polygon(QPolygon({QPoint(x - s, y + s), QPoint(x + s, y + s), QPoint(x, y)}));
        break;
    default:
        break;
    }
    c.brush = brush;
    c.pen.style = penstyle;
}

// --- Polygon -------------------------------------------------------------------------------------

void plotpolystart(int capacity) {
    PlotLayer& s = layer();
    s.polypoints.clear();
    s.polysize = std::max(0, capacity);
    s.polypoints.reserve(s.polysize);
    // Marks that there is no point yet, so that plotpolyadd() does not take the first point for a
    // repeat of the previous polygon's last one.
    s.polyfirstx = -999;
    s.polylastx = -999;
}

void plotpolyadd(double x, double y) {
    PlotLayer& s = layer();
    // Drops a point equal to the one just before it. The test is on exact page inches, so
    // different points that fall on one pixel are both kept.
    if (x == s.polylastx && y == s.polylasty)
        return;
    // The capacity is counted in steps of 20 points; the list itself grows
    // geometrically, so a shaded area of a long log stays linear to build.
    if (s.polypoints.size() >= s.polysize)
        s.polysize += 20;
    if (s.polypoints.isEmpty()) {
        s.polyfirstx = x;
        s.polyfirsty = y;
    }
    // Stored in device pixels at once, so a later change of origin or scale does not move points
    // already added.
    s.polypoints.append(QPoint(plotxpix(x), plotypix(y)));
    s.polylastx = x;
    s.polylasty = y;
}

void plotpolyfirst(double& x, double& y) {
    x = layer().polyfirstx;
    y = layer().polyfirsty;
}

void plotpolylast(double& x, double& y) {
    x = layer().polylastx;
    y = layer().polylasty;
}

void plotpolyfill(Rgb rgb, int brushstyle, bool outline) {
    PlotLayer& s = layer();
    note("plotpolyfill", {double(rgb), double(brushstyle), outline ? 1.0 : 0.0});
    PlotCanvas& c = canvas();
    c.brush = {rgb & 0xFFFFFFu, brushstyle};
    c.pen.style = outline ? psSolid : psClear;
    // The points stay in the layer after the fill, so the same polygon can be filled again until
    // plotpolystart() clears it.
    c.polygon(s.polypoints);
    c.pen.style = psSolid;
    c.brush = {0xFFFFFFu, bsSolid};
}

// --- Re-entrant drawing ---------------------------------------------------------------------------

namespace {
bool& drawingflag() {
    static bool flag = false;
    return flag;
}
} // namespace

// The initialiser reads the flag before the body sets it, so the first guard finds it false and
// becomes the owner, while a nested guard finds it true.
DrawingGuard::DrawingGuard() : owner_(!drawingflag()) {
    drawingflag() = true;
}

DrawingGuard::~DrawingGuard() {
    // A nested guard leaves the flag alone; clearing it would let another page start while the
    // owner is still drawing.
    if (owner_)
        drawingflag() = false;
}

bool DrawingGuard::drawing() {
    return drawingflag();
}

} // namespace zelkor::plot
