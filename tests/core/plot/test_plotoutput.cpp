/*
 * Checks what the plot layer draws, first as recorded calls and then as pixels and files. A test
 * hands the layer a canvas, sets the scale and runs a drawing function, or passes that function to
 * renderpicture or renderpdf, which supply their own output and put the former canvas back.
 * Canvas, page and modes belong to one shared layer, so the fixtures reset it around each test.
 * Positions are given in inches, and the pixel checks multiply them by the resolution.
 */
#include "plot/hbqplot.h"
#include "plot/plotoutput.h"
#include "plotfixture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointF>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::plot;
using Kind = RecordingCanvas::Kind;

namespace {

// The test page on the layer's default (virtual or printer) page.
class TestPage : public ::testing::Test {
protected:
    // The layer is reset and the page source removed before plotinitpage, so that the page is set
    // up from the defaults and not from what an earlier test left behind.
    void SetUp() override {
        resetplotlayer();
        setprinterpagesource(nullptr);
        plotinitpage();
    }
    // The layer keeps a pointer to a canvas that is local to the test body and already destroyed
    // here, so it is detached before anything else can draw.
    void TearDown() override {
        plotsetcanvas(nullptr);
        resetplotlayer();
    }
};

TEST_F(TestPage, RecordsEveryPrimitive) {
    RecordingCanvas rec;
    plotsetcanvas(&rec);
    // The page height is mapped to 1000 pixels; the layer needs this scale before it can turn
    // inches into the pixels it records.
    plotsetscreenscale(1000, plotpageheight());
    drawtestpage();
    EXPECT_EQ(rec.callsOf("plotsymbol").size(), 15u);
    EXPECT_EQ(rec.callsOf("plotpolyfill").size(), 8u);
    EXPECT_EQ(rec.callsOf("plotarc").size(), 2u);
    EXPECT_EQ(rec.callsOf("plotthickline").size(), 6u);
    const auto rot = rec.callsOf("plottextrot");
    ASSERT_EQ(rot.size(), 27u);
    QSet<QString> anchorings;
    // The joined alignment serves as a key, so the set ends up with one entry for each distinct
    // anchoring: 27 rotated texts, 9 anchorings.
    for (const auto& c : rot)
        anchorings.insert(c.call.align.join(QString()));
    EXPECT_EQ(anchorings.size(), 9);
    // Everything lies on the page.
    for (const auto& op : rec.ops)
        for (const QPointF& p : op.inches) {
            // The slack of 0.01 inch lets points on the page edge pass in spite of rounding to
            // whole pixels.
            EXPECT_GE(p.x(), -0.01);
            EXPECT_LE(p.x(), plotpagewidth() + 0.01);
            EXPECT_GE(p.y(), -0.01);
            EXPECT_LE(p.y(), plotpageheight() + 0.01);
        }
}

TEST_F(TestPage, RendersToPicturesAndPdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // This canvas stands for the output in use before rendering; nothing is read from it, but its
    // address shows later that the layer was given back as it was.
    RecordingCanvas paper;
    plotsetcanvas(&paper);
    for (int dpi : {200, 600})
        for (const char* type : {"png", "jpg", "bmp"}) {
            const QImage image = renderpicture(drawtestpage, dpi);
            ASSERT_FALSE(image.isNull());
            // The size in pixels is cut, not rounded, so a fractional page size loses its last
            // partial pixel.
            EXPECT_EQ(image.width(), int(plotpagewidth() * dpi));
            EXPECT_EQ(image.height(), int(plotpageheight() * dpi));
            const QString file = dir.filePath(QStringLiteral("page%1.%2").arg(dpi).arg(type));
            ASSERT_TRUE(savepicture(image, file, QString::fromLatin1(type))) << type;
            QImageReader reader(file);
            // Qt reports files written as jpg under the format name jpeg.
            EXPECT_EQ(reader.format(), QByteArray(type == QByteArray("jpg") ? "jpeg" : type));
            EXPECT_EQ(reader.size(), image.size());
            // Back on screen and on the paper afterwards.
            EXPECT_FALSE(plotlayer().bitmapmode);
            EXPECT_EQ(plotgetcanvas(), &paper);
            QFile::remove(file);
        }
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    ASSERT_TRUE(renderpdf(drawtestpage, pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with these five characters, whatever its version.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_GT(f.size(), 2000);
    EXPECT_FALSE(plotisprinting());
    EXPECT_EQ(plotgetcanvas(), &paper);
    // Failures come back as results: a folder that does not exist and a null image both give
    // false, and a resolution of 0 gives a null image.
    EXPECT_FALSE(renderpdf(drawtestpage, dir.filePath(QStringLiteral("no/such/dir/page.pdf"))));
    EXPECT_FALSE(savepicture(QImage(), dir.filePath(QStringLiteral("x.png")), QStringLiteral("png")));
    EXPECT_TRUE(renderpicture(drawtestpage, 0).isNull());
}

TEST_F(TestPage, RendersOnAWidgetSizedImageLikeTheScreen) {
    QImage paper(800, 1000, QImage::Format_RGB32);
    // Black marks what the drawing leaves alone: white pixels must come from the page being
    // painted, and black ones beyond its right edge prove that the painting stops there.
    paper.fill(Qt::black);
    {
        // Painter and canvas live in their own block, so painting has ended before pixels are read
        // below; the canvas is detached from the layer while it still exists.
        QPainter p(&paper);
        PainterCanvas canvas(&p);
        plotsetcanvas(&canvas);
        plotsetscreenscale(paper.height(), plotpageheight());
        drawtestpage();
        plotsetcanvas(nullptr);
    }
    // The page is white where nothing is drawn, and the frame is black.
    const int w = plotinchtopix(plotpagewidth());
    EXPECT_EQ(paper.pixelColor(w / 2, 700), QColor(Qt::white));
    EXPECT_EQ(paper.pixelColor(0, 500), QColor(Qt::black));
    EXPECT_EQ(paper.pixelColor(w + 5, 500), QColor(Qt::black)); // beyond the page: untouched
}

// Pixel checks on a 600 dpi picture of the small fake page.
class PicturePixels : public test::PlotLayerTest {};

// Walks n pixels from (x0, y0) in steps of (dx, dy) and counts those that are not pure white,
// whatever their colour. The caller keeps the walk inside the image.
int countColoured(const QImage& img, int x0, int y0, int dx, int dy, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (img.pixelColor(x0 + i * dx, y0 + i * dy) != QColor(Qt::white))
            ++count;
    return count;
}

// At 600 dpi the 2 by 1.5 inch page becomes 1200 x 900 pixels, and the marker at 0.5 inch is
// centred on pixel 300. The thick line runs from x 600 to 1080, so column 840 cuts it in the
// middle.
TEST_F(PicturePixels, MarkerThickLineAndOnePixelLine) {
    const QImage img = renderpicture(
        [] {
            plotbegin();
            plotpencolour(12);
            plotsymbol(0.5, 0.5, 11, 4); // filled square, half size 37
            plotlinestyle(0);
            plotpencolour(1);
            plotthickline(3, 1.0, 0.5, 1.8, 0.5); // offsets 1..17 either side
            // 0.0005 inch is 0.3 pixel, so both ends fall on pixel 600; the last check finds that
            // pixel still white.
            plotline(1.0, 1.2, 1.0005, 1.2);      // one pixel: skipped
            plotend();
        },
        600);
    ASSERT_EQ(img.size(), QSize(1200, 900));
    const QColor red(255, 0, 0);
    // The square spans centre +- 37 with a pen of 12 pixels centred on its outline.
    EXPECT_EQ(img.pixelColor(300 + 37, 300), red);
    EXPECT_EQ(img.pixelColor(300 - 37, 300 - 37), red);
    EXPECT_EQ(img.pixelColor(300, 300), red); // filled with the pen colour
    // The outline reaches 37 + 6 = 43 pixels from the centre, so 45 is just outside.
    EXPECT_EQ(img.pixelColor(300 + 37 + 8, 300), QColor(Qt::white));
    // The band: the base row and 17 rows either side, nothing beyond.
    EXPECT_EQ(countColoured(img, 840, 300 - 25, 0, 1, 51), 35);
    EXPECT_NE(img.pixelColor(840, 300 - 17), QColor(Qt::white));
    EXPECT_NE(img.pixelColor(840, 300 + 17), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(840, 300 + 18), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(600, 720), QColor(Qt::white));
}

// Drawing with pen 15 in this mode inverts what lies below, so a second pass restores it. At 100
// dpi the first band is column 100, the second column 50, and the black line is row 20; the
// crossings show that black is inverted and restored as well as white.
TEST_F(PicturePixels, ExclusiveOrRubberBandUndoesItself) {
    const QImage img = renderpicture(
        [] {
            plotbegin();
            plotpencolour(0);
            plotline(0.2, 0.2, 1.8, 0.2); // a black line under the band
            plotpencolour(15);
            plotpenmode(pmXor);
            plotline(1.0, 0.1, 1.0, 1.0); // the band drawn ...
            plotline(1.0, 0.1, 1.0, 1.0); // ... and taken away
            plotpenmode(pmXor);
            plotline(0.5, 0.1, 0.5, 1.0); // drawn once: white turns black, black white
            plotend();
        },
        100);
    EXPECT_EQ(img.pixelColor(100, 50), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(100, 20), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(50, 20), QColor(Qt::white));
}

TEST_F(PicturePixels, MarkerSamplesForTheEditors) {
    RecordingCanvas* paper = &rec;
    // Printing is switched on beforehand so that the test can tell a restored mode from one merely
    // left at its default.
    plotsetprinting(true);
    const QImage filled = markersample(11, plotrgb(12), 16);
    const QImage open = markersample(5, plotrgb(12), 16);
    const QImage line = markersample(0, plotrgb(9), 16);
    EXPECT_EQ(filled.pixelColor(8, 8), QColor(255, 0, 0));
    EXPECT_EQ(open.pixelColor(8, 8), QColor(Qt::white));
    // An open marker is checked on its outline as well as at its centre, since a blank sample
    // would also be white in the middle.
    EXPECT_EQ(open.pixelColor(3, 8), QColor(255, 0, 0));
    EXPECT_EQ(line.pixelColor(8, 8), QColor(0, 0, 255));
    EXPECT_EQ(line.pixelColor(8, 2), QColor(Qt::white));
    // Symbol 16 is given in black, so a marker drawn at the centre would show; the sample stays
    // white there.
    EXPECT_EQ(markersample(16, 0, 16).pixelColor(8, 8), QColor(Qt::white));
    // The layer's mode and canvas are as they were.
    EXPECT_TRUE(plotisprinting());
    EXPECT_EQ(plotgetcanvas(), paper);
    plotsetprinting(false);
}

// An extension is what follows the last dot of the last path part, with both slashes and
// backslashes as separators. It is replaced if present and added if not: plot.v2.png loses just
// .png, and the leading dot of .hidden does not begin an extension.
TEST(PictureNames, ExtensionOfTheFileNameOnly) {
    struct Case {
        const char *proposed, *type, *file;
    } cases[] = {
        {"/wells/W1/SC1/DPLOT1", "png", "/wells/W1/SC1/DPLOT1.png"},
        {"/plots/well.old/DPLOT1", "png", "/plots/well.old/DPLOT1.png"}, // a dot in a folder stays
        {"/plots/well.old/DPLOT1.bmp", "jpg", "/plots/well.old/DPLOT1.jpg"},
        {"C:\\plots\\well.old\\DPLOT1", "bmp", "C:\\plots\\well.old\\DPLOT1.bmp"},
        {"plot.v2.png", "pdf", "plot.v2.pdf"},
        {"/plots/.hidden", "png", "/plots/.hidden.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picturefilename(QString::fromUtf8(c.proposed), QString::fromLatin1(c.type)),
                  QString::fromUtf8(c.file));
}

} // namespace
