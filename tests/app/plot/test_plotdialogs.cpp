/*
 * Runs the picture and printer dialogs, picture saving, printing and PlotPaper on a page of 2 x
 * 1.5 inches. The picture dialog and savepicturerequest() talk through the shell context: a name
 * is proposed in imgfile, and the answer comes back in imgfile, imgtype and imgdpi, which the save
 * then reads. Plot layer, page source, printer list and context are shared by the whole program,
 * so the fixture sets them up and puts them back around each test. A modal dialog blocks its
 * caller, so its answers are arranged with whenModal before it is opened.
 */
#include "../shell/modal.h"
#include "common/messages.h"
#include "plot/hbqplot.h"
#include "plot/plotoutput.h"
#include "plot/plotpaper.h"
#include "plot/plotprinter.h"
#include "plot/tdfbitmap.h"
#include "plot/tdfprinters.h"
#include "shell/context.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// A small plot page (2 x 1.5 inches) so pictures stay small.
class PlotDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        plot::resetplotlayer();
        plot::setprinterpagesource([](int, plot::PrinterPage& p) {
            // 600 x 450 dots at 300 an inch are 2 x 1.5 inches, the same as the 2.5 x 2 inch paper
            // less 0.25 on each side. The sizes expected in the tests follow from this, so dots,
            // paper and margins have to change together.
            p.dpix = p.dpiy = 300;
            p.width = 600;
            p.height = 450;
            p.paper = QPageSize(QSizeF(2.5, 2), QPageSize::Inch);
            p.margins = QMarginsF(0.25, 0.25, 0.25, 0.25);
            return true;
        });
        // Comes after the source is set, since the layer's page is taken from it here.
        plot::plotinitpage();
        shell::resetcontext();
        shell::context() = ctx;
    }
    void TearDown() override {
        // The source and the printer list are taken away so that functions set by one test do not
        // answer in the next.
        plot::setprinterpagesource(nullptr);
        plot::resetplotlayer();
        setprinterlister(nullptr);
        shell::resetcontext();
    }
    // Shows the picture dialog with a proposed name and lets f answer it.
    void runbitmap(const QString& proposed, std::function<void(Tdfbitmap*)> f) {
        shell::context().imgfile = proposed;
        // Set up before exec(), which returns only when the dialog closes; f therefore has to end
        // with an answer that closes it.
        test::whenModal<Tdfbitmap>([f](Tdfbitmap* d) {
            ASSERT_NE(d, nullptr);
            f(d);
        });
        dfbitmap().exec();
    }
    // Never changed by the tests shown here; SetUp assigns it to the shell's context to give a
    // plain start.
    shell::Context ctx;
};

TEST_F(PlotDialogs, PictureDialogAnswersInTheMailbox) {
    MessageRecorder recorder;
    // The proposed name loses only its file name's extension.
    runbitmap(QStringLiteral("/plots/well.old/DPLOT1"), [](Tdfbitmap* d) {
        // The dot in the folder well.old is the trap: cutting the whole path at its last dot would
        // leave "/plots/well".
        EXPECT_EQ(d->basename(), QStringLiteral("/plots/well.old/DPLOT1"));
        d->rbpng->click();
        EXPECT_EQ(d->editfile->text(), QStringLiteral("/plots/well.old/DPLOT1.png"));
        d->editdpi->setText(QStringLiteral("300"));
        d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    // A reference, so the checks after each later showing see that showing's answer.
    const shell::Context& c = shell::context();
    EXPECT_EQ(c.imgfile, QStringLiteral("/plots/well.old/DPLOT1.png"));
    EXPECT_EQ(c.imgtype, QStringLiteral("png"));
    EXPECT_EQ(c.imgdpi, 300);

    // The next showing keeps the earlier choice and name until a type is clicked.
    runbitmap(QStringLiteral("/w/SC1/DFPROF.bmp"), [](Tdfbitmap* d) {
        EXPECT_TRUE(d->rbpng->isChecked());
        EXPECT_EQ(d->editfile->text(), QStringLiteral("/plots/well.old/DPLOT1.png"));
        // The click drops the name kept from before and builds a new one from the latest proposal,
        // with .bmp replaced by .jpg.
        d->rbjpg->click();
        EXPECT_EQ(d->editfile->text(), QStringLiteral("/w/SC1/DFPROF.jpg"));
        // A resolution that does not read whole is named and keeps the dialog open.
        for (const char* dpi : {"abc", "200dpi", "1e10"}) {
            // The first two texts are not integers. 1e10 does read as a number but lies beyond the
            // largest 32-bit value, 2147483647, so its message gives the range instead.
            d->editdpi->setText(QString::fromLatin1(dpi));
            d->OKBtnClick();
            EXPECT_TRUE(d->isVisible()) << dpi;
        }
        // A resolution that reads is needed at the end, or the dialog would stay open and exec()
        // would not return.
        d->editdpi->setText(QStringLiteral("250"));
        d->OKBtnClick();
    });
    EXPECT_EQ(recorder.messages,
              (QStringList{"'abc' is not a valid integer value for Bitmap resolution in dpi",
                           "'200dpi' is not a valid integer value for Bitmap resolution in dpi",
                           "'1e10' is out of range for Bitmap resolution in dpi (-2147483648 to 2147483647)"}));
    EXPECT_EQ(c.imgtype, QStringLiteral("jpg"));
    EXPECT_EQ(c.imgdpi, 250);

    // The clipboard keeps the type; Cancel and Esc clear the name.
    runbitmap(QStringLiteral("/w/X"), [](Tdfbitmap* d) {
        d->rbclip->setChecked(true);
        d->editdpi->setText(QStringLiteral("150"));
        d->OKBtnClick();
    });
    // The word clipboard takes the place of a path, and savepicturerequest() is given the same
    // word in the next test. The type is still the jpg of the showing before.
    EXPECT_EQ(c.imgfile, QStringLiteral("clipboard"));
    EXPECT_EQ(c.imgtype, QStringLiteral("jpg"));
    EXPECT_EQ(c.imgdpi, 150);
    runbitmap(QStringLiteral("/w/X"), [](Tdfbitmap* d) { d->findChild<QPushButton*>("CancelBtn")->click(); });
    EXPECT_TRUE(c.imgfile.isEmpty());
    runbitmap(QStringLiteral("/w/X"), [](Tdfbitmap* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_TRUE(c.imgfile.isEmpty());
}

TEST_F(PlotDialogs, PictureRequestSavesThePage) {
    QTemporaryDir dir;
    shell::Context& c = shell::context();
    MessageRecorder messages;
    struct Case {
        // The pixels are the page in inches times the resolution: at 200, 2 x 1.5 inches give 400
        // x 300. A blank type is saved as bmp under a name ending in a bare dot, so the reader has
        // to tell the format from the content.
        const char* type;
        int dpi;
        QSize size;
        QByteArray format;
    } cases[] = {{"png", 200, {400, 300}, "png"},
                 {"jpg", 600, {1200, 900}, "jpeg"},
                 {"bmp", 100, {200, 150}, "bmp"},
                 {"", 100, {200, 150}, "bmp"}};
    for (const Case& k : cases) {
        c.imgfile = dir.filePath(QStringLiteral("pic%1.%2").arg(k.dpi).arg(k.type));
        c.imgtype = QString::fromLatin1(k.type);
        c.imgdpi = k.dpi;
        ASSERT_TRUE(savepicturerequest(plot::drawtestpage));
        QImageReader r(c.imgfile);
        EXPECT_EQ(r.format(), k.format);
        EXPECT_EQ(r.size(), k.size);
    }
    c.imgfile = QStringLiteral("clipboard");
    c.imgdpi = 100;
    // The picture goes to the clipboard at the same size a file would have: 2 x 1.5 inches at 100
    // dots an inch.
    ASSERT_TRUE(savepicturerequest(plot::drawtestpage));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(200, 150));

    c.imgfile = dir.filePath(QStringLiteral("page.pdf"));
    c.imgtype = QStringLiteral("pdf");
    c.imgdpi = 0; // a PDF needs no resolution
    ASSERT_TRUE(savepicturerequest(plot::drawtestpage));
    EXPECT_TRUE(QFile::exists(c.imgfile));

    // Nothing for a blank name or a resolution of 0; a message for a huge one.
    c.imgtype = QStringLiteral("png");
    for (const auto& [name, dpi] : {std::pair{QStringLiteral("  "), 200}, {dir.filePath("none.png"), 0}}) {
        c.imgfile = name;
        c.imgdpi = dpi;
        // A request with nothing to save still counts as done, so the result is true although no
        // file appears.
        EXPECT_TRUE(savepicturerequest(plot::drawtestpage));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("none.png")));
    c.imgfile = dir.filePath("huge.png");
    // On this page it would mean 200000 x 150000 pixels; here the result is false, unlike the
    // skipped requests above.
    c.imgdpi = 100000;
    EXPECT_FALSE(savepicturerequest(plot::drawtestpage));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(PlotDialogs, PictureButtonRunsDialogAndSaves) {
    QTemporaryDir dir;
    MessageRecorder messages;
    // Proposed without an extension; the click on the bmp button adds it, which is why the file is
    // looked for under proposed + ".bmp".
    const QString proposed = dir.filePath(QStringLiteral("DFPROF"));
    test::whenModal<Tdfbitmap>([](Tdfbitmap* d) {
        d->rbbmp->click();
        d->editdpi->setText(QStringLiteral("100"));
        d->OKBtnClick();
    });
    pictureplot(nullptr, proposed, plot::drawtestpage);
    EXPECT_EQ(QImageReader(proposed + ".bmp").size(), QSize(200, 150));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(PlotDialogs, PrinterDialogChoosesThePlotPrinter) {
    // Fixed names stand in for the machine's own printers, so the outcome does not depend on where
    // the test runs.
    setprinterlister([] { return QStringList{QStringLiteral("Laser A"), QStringLiteral("Plotter B")}; });
    setplotprintername(QStringLiteral("Laser A"));
    test::whenModal<Tdfprinters>([](Tdfprinters* d) {
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cboprinters()->count(), 2);
        EXPECT_EQ(d->cboprinters()->currentText(), QStringLiteral("Laser A"));
        d->cboprinters()->setCurrentIndex(1);
        d->OKBtnClick();
    });
    dfprinters().exec();
    EXPECT_EQ(plotprintername(), QStringLiteral("Plotter B"));

    // OK with no entry selected changes nothing.
    test::whenModal<Tdfprinters>([](Tdfprinters* d) {
        d->cboprinters()->setCurrentIndex(-1);
        d->OKBtnClick();
    });
    dfprinters().exec();
    EXPECT_EQ(plotprintername(), QStringLiteral("Plotter B"));
    // A name that is not in the list is ignored and the earlier choice stays.
    setplotprintername(QStringLiteral("Unknown"));
    EXPECT_EQ(plotprintername(), QStringLiteral("Plotter B"));

    // No printer: an empty list and the page plots use instead.
    setprinterlister([] { return QStringList(); });
    test::whenModal<Tdfprinters>([](Tdfprinters* d) {
        EXPECT_EQ(d->cboprinters()->count(), 0);
        EXPECT_FALSE(d->cboprinters()->isEnabled());
        EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("labnone"))->isVisible());
        d->OKBtnClick();
    });
    dfprinters().exec();
    // Plotter B was chosen before, but it is no longer reported once the list does not hold it.
    EXPECT_EQ(plotprintername(), QString());
}

TEST_F(PlotDialogs, PrintWithoutAPrinterOffersPdf) {
    setprinterlister([] { return QStringList(); });
    // Order matters: the empty list first, then the installed source, then plotinitpage() to fetch
    // the page anew. The 600 dots an inch below show that the fixture's page of 300 is no longer
    // in use.
    installplotprinter();
    plot::plotinitpage();
    EXPECT_TRUE(plot::plotlayer().page.printer.isEmpty()); // the virtual page
    EXPECT_EQ(plot::plotlayer().page.dpiy, 600);
    // Answers the PDF offer with No, so printplot() has to return without calling the drawer.
    MessageRecorder messages(QMessageBox::No);
    bool drawn = false;
    printplot(nullptr, [&] { drawn = true; });
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].contains(QStringLiteral("PDF")));
    EXPECT_FALSE(drawn);
}

TEST_F(PlotDialogs, PrintUsesThePrintersPageAndGivesTheWindowItsPageBack) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Output goes to a PDF file, so the test needs no real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("print.pdf")));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                      QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch));
    // Stands for the window's own canvas, to show that printing puts back the one it found.
    plot::RecordingCanvas paper;
    plot::plotsetcanvas(&paper);
    double width = 0;
    bool printing = false;
    // Width and printing state are read inside the drawer because they hold only while it runs: 11
    // inches less two margins of 0.5 give 10. Afterwards both are back to the window's values.
    printonprinter(printer, [&] {
        width = plot::plotpagewidth();
        printing = plot::plotisprinting();
        plot::drawtestpage();
    });
    EXPECT_NEAR(width, 10.0, 0.01); // landscape Letter less the margins
    EXPECT_TRUE(printing);
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 2000);
    EXPECT_DOUBLE_EQ(plot::plotpagewidth(), 2.0); // the window's page again
    EXPECT_FALSE(plot::plotisprinting());
    EXPECT_EQ(plot::plotgetcanvas(), &paper);
    // The canvas is a local variable, gone before TearDown runs, so the layer must let go of it
    // here.
    plot::plotsetcanvas(nullptr);
}

TEST_F(PlotDialogs, TestPageOnThePaper) {
    PlotPaper paper;
    paper.setdrawer(plot::drawtestpage);
    // The scale is set before fitpage(), which sizes the paper by it: 400 pixels for 1.5 inches
    // are 266.67 an inch, and 2 inches make 533.
    plot::plotsetscreenscale(400, plot::plotpageheight());
    paper.fitpage();
    EXPECT_EQ(paper.size(), QSize(533, 400)); // 2 x 1.5 inches at 400 / 1.5 pixels an inch
    paper.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&paper));
    const QImage shot = paper.grab().toImage();
    // A point near the middle of the top edge, just inside the frame; the next one lies on the
    // left edge itself.
    EXPECT_EQ(shot.pixelColor(266, 5), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(0, 200), QColor(Qt::black)); // the page frame
    int dark = 0;
    // Every second pixel each way is enough, about 53,000 samples, of which more than 200 must be
    // dark.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (shot.pixelColor(x, y).lightness() < 128)
                ++dark;
    EXPECT_GT(dark, 200); // lines and text were drawn
    // The layer is left on screen output without the paper's canvas.
    EXPECT_EQ(plot::plotgetcanvas(), nullptr);
}

TEST_F(PlotDialogs, PaperPaintsAgainAfterANestedPaint) {
    PlotPaper paper;
    paper.resize(100, 100);
    int calls = 0;
    paper.setdrawer([&] {
        ++calls;
        // The page is begun before the inner paper asks for its paint, so the request falls in the
        // middle of a drawing. The check on calls keeps this to the first drawing.
        plot::plotbegin();
        if (calls == 1) {
            // A paint asked for while this page is drawn is not started now.
            PlotPaper other;
            other.setdrawer([] { FAIL() << "drawn inside another page"; });
            other.resize(10, 10);
            other.grab();
            EXPECT_EQ(other.pagesdrawn(), 0);
        }
        plot::plotend();
    });
    paper.grab();
    EXPECT_EQ(calls, 1);
    // The outer page is counted once, while the inner paper stayed at 0.
    EXPECT_EQ(paper.pagesdrawn(), 1);
    // A fault while drawing reaches the user as a message, not the event loop.
    MessageRecorder messages;
    paper.setdrawer([] { throw DatasetError(QStringLiteral("Field not found: vmin")); });
    paper.grab();
    // Lets the event loop run before the check, so that a message shown only after the paint has
    // ended is recorded too.
    QTest::qWait(20);
    EXPECT_EQ(messages.messages, QStringList{QStringLiteral("Field not found: vmin")});
}

} // namespace
