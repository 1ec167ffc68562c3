/*
 * Runs page drawers against something other than the screen: a bitmap in memory, a PDF file or a
 * small marker sample, and also saves pictures, forms their file names and draws a test page.
 * Drawers issue their calls to one global plot layer, so each renderer installs its own canvas and
 * mode there, calls the drawer and then puts the layer back. That shared state means two
 * renderings must not overlap. A picture is first rendered to a QImage and then saved as a
 * separate step, whereas a PDF is written while the page is being drawn.
 */
#include "plot/plotoutput.h"

#include "data/sink.h"
#include "plot/hbqplot.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace zelkor::plot {

namespace {

// Puts the layer back into screen mode on the canvas it had.
class ScreenAgain {
public:
    // The canvas is the one thing remembered; the modes are not, so the layer ends in screen mode
    // whatever it was in before.
    ScreenAgain() : canvas_(plotgetcanvas()) {}
    ~ScreenAgain() {
        plotsetbitmap(false, plotlayer().bitmapdpi);
        plotsetprinting(false);
        plotsetcanvas(canvas_);
    }

private:
    PlotCanvas* canvas_;
};

} // namespace

QImage renderpicture(const PageDrawer& draw, int dpi) {
    if (dpi <= 0)
        return QImage();
    // Created before the first mode change, so the early returns below restore the layer too.
    ScreenAgain again;
    plotsetprinting(false);
    plotsetbitmap(true, dpi);
    // The page size is read after bitmap mode is on, so it is the size that holds in that mode.
    // Fractions of a pixel are cut off: 8.27 in at 96 dpi gives 793 pixels.
    const int height = int(plotpageheight() * dpi);
    const int width = int(plotpagewidth() * dpi);
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    // QImage comes out null when its memory cannot be allocated, for instance for a large page at
    // a high resolution.
    if (image.isNull())
        return QImage();
    // A new QImage has undefined contents, so the background must be filled before anything is
    // drawn.
    image.fill(Qt::white);
    // An inch is 0.0254 m, so 96 dpi is stored as 3780 dots per metre. With it other programs can
    // show the picture at its page size.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    {
        // The inner block ends the painter before the image is returned; a QPainter must not
        // outlive its work on the device.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        PainterCanvas canvas(&painter);
        plotsetcanvas(&canvas);
        plotsetbitmapscale(height, plotpageheight());
        if (draw)
            draw();
        // The canvas is a local of this block, so the layer must let go of it before the block
        // ends.
        plotsetcanvas(nullptr);
    }
    return image;
}

Status savepicture(const QImage& image, const QString& file, const QString& type) {
    if (image.isNull())
        return Status::error(data::translatetext(QStringLiteral("There is no picture to save")));
    // A type other than jpg or png, compared with case, is written as BMP. The format is passed on
    // explicitly, so the file name's suffix does not decide it.
    const QByteArray format = type == QLatin1String("jpg")   ? QByteArray("JPEG")
                              : type == QLatin1String("png") ? QByteArray("PNG")
                                                             : QByteArray("BMP");
    QImageWriter writer(file, format);
    if (format == "JPEG")
        writer.setQuality(90);
    if (!writer.write(image))
        return Status::error(data::translatetext(QStringLiteral("The picture could not be saved as ")) + file +
                             QStringLiteral(": ") + writer.errorString());
    return Status::success();
}

Status renderpdf(const PageDrawer& draw, const QString& file) {
    const PlotLayer& s = plotlayer();
    // Initialises the page when it has no size yet; this must come before the page settings are
    // copied below.
    if (s.pagewidth <= 0 || s.pageheight <= 0)
        plotinitpage();
    // A copy, so the paper, margins and resolution used here stay fixed even if the layer's page
    // changes during drawing.
    const PrinterPage page = plotlayer().page;
    QPdfWriter writer(file);
    writer.setCreator(QStringLiteral("ZELKOR"));
    writer.setResolution(page.dpiy);
    // Orientation 1 is landscape and any other value portrait; the margins are taken as inches.
    const QPageLayout layout(page.paper, page.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             page.margins, QPageLayout::Inch);
    writer.setPageLayout(layout);
    ScreenAgain again;
    PagedCanvas canvas(&writer);
    plotsetprinting(true);
    plotsetcanvas(&canvas);
    if (draw)
        draw();
    // The document is ended before the check, so that a failure while finishing it is counted as
    // well. The test for the file catches a path where none came to exist.
    canvas.enddoc();
    if (canvas.failed() || !QFileInfo::exists(file))
        return Status::error(data::translatetext(QStringLiteral("The PDF file could not be written: ")) + file);
    return Status::success();
}

QImage markersample(int symbol, std::uint32_t rgb, int size) {
    // A size below 1 is treated as 1, since a QImage without pixels could not be painted on.
    QImage image(std::max(1, size), std::max(1, size), QImage::Format_RGB32);
    image.fill(Qt::white);
    PlotLayer& s = plotlayer();
    // Both modes are saved and put back as they were, unlike with ScreenAgain, so a sample leaves
    // a layer in print or bitmap mode as it found it.
    const bool printmode = s.printmode, bitmapmode = s.bitmapmode;
    PlotCanvas* before = plotgetcanvas();
    s.printmode = s.bitmapmode = false;
    {
        QPainter painter(&image);
        PainterCanvas canvas(&painter);
        // The mask drops the top byte, so an alpha value in rgb has no effect.
        canvas.pen.colour = rgb & 0xFFFFFFu;
        plotsetcanvas(&canvas);
        // Leaves about 3 pixels around the marker: size 16 gives centre 8 and half size 5. From
        // size 8 downwards the half size stays at 1.
        const int c = image.width() / 2, half = std::max(1, image.width() / 2 - 3);
        // Symbol 0 stands for a curve without markers, and its sample is a horizontal line through
        // the middle.
        if (symbol == 0) {
            canvas.pen.width = 2;
            canvas.line(1, c, image.width() - 1, c);
        } else {
            plotmarker(c, c, symbol, half);
        }
    }
    s.printmode = printmode;
    s.bitmapmode = bitmapmode;
    plotsetcanvas(before);
    return image;
}

QString picturebasename(const QString& proposed) {
    // Both kinds of separator are accepted, and the later one ends the folder part; without one
    // slash is -1.
    const qsizetype slash = std::max(proposed.lastIndexOf('/'), proposed.lastIndexOf('\\'));
    const qsizetype dot = proposed.lastIndexOf('.');
    // The dot must come after the first character of the file name. So plot.v2.png gives plot.v2,
    // while a.b/plot and .png stay as they are.
    return dot > slash + 1 ? proposed.left(dot) : proposed;
}

QString picturefilename(const QString& proposed, const QString& type) {
    // An extension already there is replaced, so well.bmp with type png gives well.png; type comes
    // without its dot.
    return picturebasename(proposed) + '.' + type;
}

// --- The test page ---------------------------------------------------------------------------

namespace {

void caption(const QString& text, double x, double y) {
    // Leaves Arial 9, not bold, font colour 0 and a clear brush behind, so the sections that
    // follow a caption choose their own font again.
    plotfont(QStringLiteral("Arial"), 9);
    plotbold(true);
    plotfontcolour(0);
    plotbrushstyle(bsClear);
    plottext(text, x, y);
    plotbold(false);
}

void anchor(double x, double y) {
    // The cross marks the exact point handed to a text call, which makes the alignment visible. It
    // leaves the pen at colour 12 and line style 0.
    plotpencolour(12);
    plotlinestyle(0);
    plotline(x - 0.05, y, x + 0.06, y);
    plotline(x, y - 0.05, x, y + 0.06);
}

} // namespace

void drawtestpage() {
    plotbegin();
    // Just the border and the title follow the page size; the samples sit at fixed inches and
    // reach to about 7.5 in across.
    const double w = plotpagewidth(), h = plotpageheight();
    plotframerect(0, 0, 0, w, h);
    plotfont(QStringLiteral("Arial"), 14);
    plotbold(true);
    plotbrushstyle(bsClear);
    plottextcentre(QStringLiteral("Drawing layer test page"), w / 2, 0.15);
    plotbold(false);

    // Line styles -1 .. 8 and thick lines.
    caption(QStringLiteral("Line styles -1 to 8"), 0.4, 0.6);
    plotfont(QStringLiteral("Arial"), 8);
    for (int code = -1; code <= 8; ++code) {
        // Code -1 gives the first row at 0.95 and code 8 the last at 2.48.
        const double y = 0.95 + (code + 1) * 0.17;
        plotpencolour(1);
        plotlinestyle(code);
        plotline(0.4, y, 2.8, y);
        plotbrushstyle(bsClear);
        plottext(QString::number(code), 2.9, y - 0.07);
    }
    caption(QStringLiteral("Thick lines 1 to 4"), 3.6, 0.6);
    plotlinestyle(0);
    for (int width = 1; width <= 4; ++width) {
        const double y = 0.95 + (width - 1) * 0.3;
        plotpencolour(4);
        plotthickline(width, 3.6, y, 5.4, y);
    }
    plotpencolour(2);
    // Slanted lines show whether the thickness also holds away from the horizontal.
    plotthickline(3, 5.7, 0.9, 7.1, 2.1);
    plotthickline(2, 5.7, 2.1, 7.1, 0.9);
    plotpencolour(0);
    plotline(3.6, 2.2, 3.6 + 1.0 / 2000, 2.2); // inside one pixel: nothing

    // Markers 1 .. 15.
    caption(QStringLiteral("Markers 1 to 15"), 0.4, 2.75);
    for (int symbol = 1; symbol <= 15; ++symbol) {
        const double x = 0.55 + (symbol - 1) * 0.47, y = 3.25;
        plotpencolour(symbol <= 9 ? 1 : 12);
        plotsymbol(x, y, symbol, 4);
        plotfont(QStringLiteral("Arial"), 7);
        plotbrushstyle(bsClear);
        plottextcentre(QString::number(symbol), x, y + 0.17);
    }

    // Polygons in the brush styles, rectangles, frames, fills and arcs.
    caption(QStringLiteral("Polygons in brush styles 0 to 7"), 0.4, 3.75);
    for (int style = 0; style <= 7; ++style) {
        const double x = 0.5 + style * 0.88, y = 4.15;
        plotpencolour(0);
        plotpenwidth(1);
        plotpolystart(6);
        plotpolyadd(x, y + 0.3);
        plotpolyadd(x + 0.35, y);
        plotpolyadd(x + 0.7, y + 0.3);
        plotpolyadd(x + 0.55, y + 0.6);
        plotpolyadd(x + 0.15, y + 0.6);
        // The colours run from 9 to 14 and start over, so styles 6 and 7 share theirs with styles
        // 0 and 1.
        plotpolyfill(plotrgb(9 + style % 6), style, true);
    }
    caption(QStringLiteral("Rectangle, frame, fill, arcs"), 0.4, 4.95);
    plotpencolour(1);
    plotlinestyle(5);
    plotbrushrgb(plotrgb(30));
    plotbrushstyle(bsSolid);
    plotrect(0.5, 5.3, 1.6, 6.0);
    plotlinestyle(0);
    plotframerect(12, 1.9, 5.3, 3.0, 6.0);
    plotfillrect(26, 3.3, 5.3, 4.4, 6.0);
    plotpencolour(5);
    plotlinestyle(6);
    plotarc(4.7, 5.3, 5.7, 6.0, 5.7, 5.65, 4.7, 5.65); // upper half
    plotpencolour(2);
    plotarc(6.0, 5.3, 7.0, 6.0, 6.5, 6.0, 7.0, 5.65); // lower right quarter to the right
    plotlinestyle(0);

    // The palette.
    caption(QStringLiteral("Colours 0 to 40"), 0.4, 6.2);
    plotfont(QStringLiteral("Arial"), 6);
    for (int colour = 0; colour <= 40; ++colour) {
        // There are 21 colours to a row: 0 to 20 at y = 6.55, then 21 to 40 at 6.97, beginning
        // again at the left.
        const double x = 0.4 + (colour % 21) * 0.34, y = 6.55 + (colour / 21) * 0.42;
        plotfillrect(colour, x, y, x + 0.28, y + 0.2);
        plotframerect(0, x, y, x + 0.28, y + 0.2);
        plotbrushstyle(bsClear);
        plottextcentre(QString::number(colour), x + 0.14, y + 0.21);
    }

    // Text alignments and styles.
    caption(QStringLiteral("Text"), 0.4, 7.5);
    plotfont(QStringLiteral("Arial"), 10);
    plotfontcolour(1);
    plotbrushstyle(bsClear);
    anchor(1.5, 7.85);
    plottext(QStringLiteral("plottext"), 1.5, 7.85);
    anchor(4.0, 7.85);
    plottextcentre(QStringLiteral("plottextcentre"), 4.0, 7.85);
    anchor(6.9, 7.85);
    plotfontcolour(1);
    plottextright(QStringLiteral("plottextright"), 6.9, 7.85);
    plotfontcolour(0);
    plotbold(true);
    plottext(QStringLiteral("Bold"), 0.5, 8.15);
    // Each style is switched off before the next one, so a sample shows one style alone.
    plotbold(false);
    plotitalic(true);
    plottext(QStringLiteral("Italic"), 1.3, 8.15);
    plotitalic(false);
    plotunderline(true);
    plottext(QStringLiteral("Underline"), 2.1, 8.15);
    plotunderline(false);
    plotstrikeout(true);
    plottext(QStringLiteral("Strike-out"), 3.2, 8.15);
    plotstrikeout(false);
    // The brush serves as the text's background here; it is set back to clear for the samples
    // after it.
    plotbrushrgb(plotrgb(14));
    plotbrushstyle(bsSolid);
    plottext(QStringLiteral("On a solid brush"), 4.4, 8.15);
    plotfont(QStringLiteral("Courier New"), 10);
    plotbrushstyle(bsClear);
    plottext(QStringLiteral("Fixed pitch"), 6.0, 8.15);

    // Rotated text: the nine anchorings at 0, 45 and 90 degrees.
    caption(QStringLiteral("Rotated text, anchored left/centre/right by top/centre/bottom"), 0.4, 8.5);
    const QString halign[] = {QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("R")};
    const QString valign[] = {QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("B")};
    const double angles[] = {0, 45, 90};
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Each angle has a block of 3 by 3 points, 2.45 in from the next. For a = 1, i =
                // 2, j = 1 the point is (4.8, 9.55).
                const double x = 0.75 + a * 2.45 + i * 0.8, y = 9.05 + j * 0.5;
                // Rows too near the bottom edge are left out: on a page 11 in high all three fit,
                // while at 10 in the row at 10.05 is dropped.
                if (y > h - 0.15)
                    continue;
                anchor(x, y);
                plotfont(QStringLiteral("Arial"), 7);
                plotfontcolour(a == 0 ? 0 : a == 1 ? 2 : 4);
                // The text spells its own anchoring, such as CB for centred on x with its bottom
                // at y.
                plottextrot(halign[i] + valign[j], halign[i], valign[j], x, y, angles[a]);
            }
    plotend();
}

} // namespace zelkor::plot
