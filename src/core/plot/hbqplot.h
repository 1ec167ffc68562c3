#pragma once

// The drawing layer under every plot. A plot is laid out on a page measured in
// inches from its top-left corner (x to the right, y downwards); builders and
// drawers issue primitives in page inches and the layer maps them onto one
// canvas (plotcanvas.h) in one of three output modes:
//
//   screen   the plot window's paper (printmode and bitmapmode both false)
//   printer  a print job: a QPrinter or a PDF file (plotsetprinting(true))
//   bitmap   a picture QImage saved to a file or the clipboard (plotsetbitmap(true, dpi))
//
// The page is always the printable area of the plot printer in the plot's
// orientation, also on the screen and in pictures, so a plot looks the same in
// all three. Without a printer the page is a virtual one: the locale's paper
// (Letter where the locale measures in inches, else A4) less quarter-inch
// margins, at 600 dpi. Nothing here refuses for lack of a printer.
//
// Usual sequences (the plot windows):
//   paint:    plotsetprinting(false); plotsetcanvas(&paper); drawer (plotbegin ... plotend)
//             -- the app's PlotPaper widget (app/plot/plotpaper.h) does this.
//   fit:      plotinitpage(); plotsetscreenscale(paperHeightPx, plotpageheight())
//   draw:     plotinitpage(); plotsetscreenscale(...);
//             plotsetaspect(plotlayer().page.width, plotlayer().page.height); then paint
//   print:    printplot / previewplot / printonprinter (app/plot/plotprinter.h), or by
//             hand: plotinitpage(); plotsetprinting(true); plotsetcanvas(&job); drawer;
//             plotsetprinting(false); plotsetcanvas(&paper)
//   picture:  renderpicture() / renderpdf() in plotoutput.h do the whole sequence;
//             pictureplot() in app/plot/plotprinter.h adds the picture dialog.
// Tests draw on a RecordingCanvas (plotcanvas.h) and check the calls in page inches.
// A drawer calls plotbegin() first: it fixes the device pixels per inch of the
// mode, resets the origin and fills the page white (screen and bitmap) or
// starts the print job.
//
// Rounding: "rounded" is to the nearest integer with halves to even,
// "truncated" is towards zero, as the plots have always drawn.
//
// Colour numbers: 0 black, 1..40 the palette stdcolours (data/hbqutils.h),
// above 40 the number is itself a 0x00BBGGRR value. Negative numbers are black.
//
// Line-style codes (the `style` fields of plot definitions):
//   below 0  no line;  0..4 solid, dotted, dash-dot, dash-dot-dot, dashed, width 1;
//   above 4  solid of width code - 3 pixels.
//
// Marker symbols 1..15: 1 plus (bars doubled), 2 X, 3 star, 4 circle, 5 square,
// 6 diamond, 7 triangle point down, 8 triangle point up, 9 hourglass; 4..9 are
// filled white and 10..15 are the same shapes filled with the pen colour.
// 0 and numbers above 15 draw nothing.
//
// The state is one instance for the program (plotlayer()); it is used on the
// user-interface thread only, one canvas, page and polygon at a time. Every
// function below works on it.

#include "data/hbqutils.h"
#include "plot/plotcanvas.h"

#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <array>
#include <functional>

namespace zelkor::plot {

// --- The page of the plot printer ---------------------------------------------------
// What the layer needs of a printer: the printable area in device pixels in
// the orientation asked for, and the resolution. The application installs a
// source that asks the plot printer (its choice in the printer dialog, else
// the default printer); without a source, or when it finds no printer, the
// virtual page is used.
struct PrinterPage {
    QString printer;     // printer name; empty for the virtual page
    int dpix = 600;      // printer pixels per inch, across
    int dpiy = 600;      // and down
    int width = 0;       // printable width in printer pixels (in the orientation)
    int height = 0;      // printable height
    QPageSize paper;     // the sheet, for a PDF of the same page
    QMarginsF margins;   // unprintable margins, inches, in the orientation
    int orientation = 0; // 0 portrait, 1 landscape
};
using PrinterPageSource = std::function<bool(int orientation, PrinterPage& page)>;
void setprinterpagesource(PrinterPageSource source);
// The locale's paper less quarter-inch margins at 600 dpi.
PrinterPage virtualpage(int orientation);
// The page of the plot printer now (the virtual page when there is none).
PrinterPage printerpage(int orientation);

// --- The palette and styles ------------------------------------------------------
// Pen styles of line-style codes 0..4: solid, dot, dash-dot, dash-dot-dot, dash.
inline constexpr std::array<int, 5> penstyles = {psSolid, psDot, psDashDot, psDashDotDot, psDash};
Rgb plotrgb(int colour); // colour number -> 0x00BBGGRR

// --- The layer's state ---------------------------------------------------------------
struct PlotLayer {
    bool printmode = false;
    bool bitmapmode = false;
    PlotCanvas* plotcanvas = nullptr;
    int pageorient = 0;                                  // 0 portrait, 1 landscape
    double pagewidth = 0, pageheight = 0, pageratio = 0; // inches
    int screenppi = 96;
    int printerppi = 0; // vertical pixels per inch of the printer
    int bitmapdpi = 0;
    double screenzoom = 0, bitmapzoom = 0;
    double curscale = 0;  // point and marker sizes on the current page
    int deviceppi = 0;    // device pixels per inch of the current page
    int pageppi = 0;      // pixels per page inch (deviceppi x zoom)
    double zoomratio = 0; // pageppi / screenppi
    int xoffset = 0, yoffset = 0;
    QPolygon polypoints; // the polygon under construction (its size is the count)
    int polysize = 0;    // capacity
    double polyfirstx = 0, polyfirsty = 0, polylastx = 0, polylasty = 0; // x -999: none
    PrinterPage page;                                                    // what plotinitpage read last
    // The curve being drawn (PlotCurve): its polyline so far in device pixels,
    // with the pen and band width it is drawn in.
    int curvedepth = 0;
    QPolygon curvepoints;
    CanvasPen curvepen;
    int curveband = 0;
};
PlotLayer& plotlayer();
// Back to the start state (tests): screen mode, no canvas, no page.
void resetplotlayer();
// The screen's pixels per inch (96 where there is no screen).
int screenpixelsperinch();

// --- Output mode and page set-up ---------------------------------------------------
void plotsetprinting(bool on);
void plotsetbitmap(bool on, int dpi);
bool plotisprinting();
void plotsetcanvas(PlotCanvas* canvas);
PlotCanvas* plotgetcanvas();
void plotsetorientation(int orientation);
void plotinitpage(); // reads the page from the plot printer (or the virtual page)
void plotsetaspect(double w, double h);
void plotsetscreenscale(int pixels, double inches);
void plotsetbitmapscale(int pixels, double inches);
void plotsetorigin(double xoff, double yoff, double zoom);
// Starts a page on the current canvas. The screen caller passes the horizontal
// scroll range of its paper; it is raised when the page is wider (ignored when null).
void plotbegin(int* scrollrange = nullptr);
void plotnewpage();
void plotend();
double plotpagewidth();
double plotpageheight();
double plotgetscale();

// --- Coordinates ----------------------------------------------------------------------
int plotinchtopix(double inches);
double plotpixtoinch(int pixels);
int plotxpix(double x);
int plotypix(double y);
double plotxinch(int px);
double plotyinch(int py);

// --- Text and font ------------------------------------------------------------------
void plottext(const QString& text, double x, double y);
void plottextright(const QString& text, double x, double y);
void plottextcentre(const QString& text, double x, double y);
// halign "R" ends the text at the anchor, "C" centres it, anything else starts
// there; valign "B" puts its bottom on the anchor, "C" its middle, anything
// else its top. Angle in degrees, counter-clockwise. Leaves the brush clear.
void plottextrot(const QString& text, const QString& halign, const QString& valign, double x, double y, double angle);
// The page box (inches) that plottextrot fills with the text in the current font.
QPolygonF plottextbox(const QString& text, const QString& halign, const QString& valign, double x, double y,
                      double angle);
double plottextwidth(const QString& text);
double plottextheight(const QString& text);
// The text with characters left off its end until it is no wider than width inches.
QString plotfittext(const QString& text, double width);
// The text, or as much of it as fits the width followed by an ellipsis, so a
// shortened text says that it is.
QString plotshorttext(const QString& text, double width);
// The text, or its leading words as far as they fit the width (a size before
// its grade, a name before its remarks), or, when not even the first word
// fits, the text shortened as plotshorttext does.
QString plotfitwords(const QString& text, double width);
void plotfontname(const QString& name);
void plotfontsize(int points);
double plotfont(const QString& name, int points); // returns the height of "A", inches
void plotbold(bool on);
void plotitalic(bool on);
void plotunderline(bool on);
void plotstrikeout(bool on);
// Bold, italic, underline and strike-out on or off by the letters B, I, U and S
// of a stored font style (any case; others ignored).
void plotfontstyle(const QString& letters);
void plotfontcolour(int colour);

// --- Pen and brush ----------------------------------------------------------------------
void plotpenrgb(Rgb rgb); // also sets the copy mode
void plotpencolour(int colour);
void plotpenmode(int mode);
void plotpenstyle(int style);
void plotpenwidth(int pixels);
void plotpenwidthinch(double inches);
void plotlinestyle(int code);
int plotpenstyleof(int code);
void plotbrushrgb(Rgb rgb);
void plotbrushstyle(int style);
Rgb plotgetpenrgb();
int plotgetpenstyle();
Rgb plotgetbrushrgb();
int plotgetbrushstyle();

// --- Shapes ------------------------------------------------------------------------------
// Nothing is drawn when both ends fall on one device pixel.
void plotline(double x1, double y1, double x2, double y2);
// A band of parallel lines either side of the line, width pixels on the screen,
// twice as many on the printer, width x dpi / 100 in a picture.
void plotthickline(int width, double x1, double y1, double x2, double y2);
void plotrect(double x1, double y1, double x2, double y2);
void plotframerect(int colour, double x1, double y1, double x2, double y2);
void plotfillrect(int colour, double x1, double y1, double x2, double y2);
void plotfillpage(int colour);
void plotarc(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
// A marker at a page position; size + 2 is its half size in screen pixels.
void plotsymbol(double x, double y, int symbol, int size);
// A marker at a device position with half size s pixels (editors draw samples with it).
// It leaves the pen at the marker's width.
void plotmarker(int px, int py, int symbol, int s);

// The mark of a curve cut off at its frame: a small arrowhead filled in the
// pen's colour with its tip on the edge at (x, y), pointing the way the curve
// went: (dx, dy) is (1, 0) right, (-1, 0) left, (0, 1) down or (0, -1) up.
void plotedgemark(double x, double y, int dx, int dy);

// --- Curves -----------------------------------------------------------------------------
// While a PlotCurve lives, the thick lines of one curve are drawn as paths: a
// thick line that starts on the device pixel where the last one ended, in the
// same pen and width, continues the same polyline, so that a dash pattern runs
// along the whole curve instead of starting again at every point (a dotted
// curve through points 0.01 inch apart would draw as a solid band). The band
// becomes one pen as wide as plotthickline's band. Anything else drawn meanwhile
// first draws the polyline so far, so the order of drawing stays.
class PlotCurve {
public:
    explicit PlotCurve(bool on = true);
    ~PlotCurve();
    PlotCurve(const PlotCurve&) = delete;
    PlotCurve& operator=(const PlotCurve&) = delete;
    // Draws what is pending and ends the curve before the end of scope.
    void end();

private:
    bool on_;
};

// --- Polygon ---------------------------------------------------------------------------
void plotpolystart(int capacity);
void plotpolyadd(double x, double y);
void plotpolyfirst(double& x, double& y);
void plotpolylast(double& x, double& y);
// Fills the polygon in rgb with a brush style, outlined with the pen when
// outline; afterwards the pen is solid and the brush solid white.
void plotpolyfill(Rgb rgb, int brushstyle, bool outline);

// --- Re-entrant drawing ------------------------------------------------------------------
// One page at a time: a paint that arrives while a page is being drawn (a
// window processing events inside a long page) must not start another. The
// first guard of a nesting owns the drawing; a nested one is refused and the
// caller asks for a repaint later.
class DrawingGuard {
public:
    DrawingGuard();
    ~DrawingGuard();
    DrawingGuard(const DrawingGuard&) = delete;
    DrawingGuard& operator=(const DrawingGuard&) = delete;
    explicit operator bool() const { return owner_; }
    static bool drawing();

private:
    bool owner_;
};

} // namespace zelkor::plot
