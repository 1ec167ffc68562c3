/*
 * Prints a plot page, previews it, or turns it into a picture or PDF, with one drawer callback
 * that paints a whole page. The print and preview paths meet in printonprinter, where a
 * PrintJobPage swaps the shared plot layer's page, mode and canvas for the printer's and puts the
 * window's back when it leaves scope. The picture path passes its request through the shell
 * context: the dialog writes file, type and resolution there and savepicturerequest acts on them.
 * An empty plot printer name means no printer, which leads to a PDF.
 */
#include "plot/plotprinter.h"

#include "common/busy.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "plot/hbqplot.h"
#include "plot/tdfbitmap.h"
#include "shell/context.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zelkor::app {

using data::translatetext;

namespace {

// A printer set up with the plot page: the plot printer, the page's paper,
// orientation and margins.
void setupprinter(QPrinter& printer) {
    const plot::PlotLayer& s = plot::plotlayer();
    // An empty name leaves the printer as it was built, so the PDF format that previewplot sets
    // beforehand stays in force.
    if (!plotprintername().isEmpty())
        printer.setPrinterName(plotprintername());
    const plot::PrinterPage& page = s.page;
    if (page.paper.isValid())
        printer.setPageLayout(QPageLayout(page.paper,
                                          s.pageorient == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          page.margins, QPageLayout::Inch));
    else
        printer.setPageOrientation(s.pageorient == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Draws on a print job with the page of its printer, and gives the window
// back its page, mode and canvas.
class PrintJobPage {
public:
    // The layer is copied before the calls below change it. The page source must be in place
    // before plotinitpage, which takes the job's page from it; the lambda holds its own copy of
    // that page and ignores the number it is given.
    explicit PrintJobPage(QPrinter& printer) : saved_(plot::plotlayer()), canvas_(&printer) {
        const plot::PrinterPage job = pageofjob(printer);
        plot::setprinterpagesource([job](int, plot::PrinterPage& p) {
            p = job;
            return true;
        });
        plot::plotinitpage();
        plot::plotsetprinting(true);
        plot::plotsetcanvas(&canvas_);
    }
    // The document is ended while the canvas still exists, and the layer gets its former canvas
    // back before canvas_ is destroyed, so it never keeps a pointer to a dead one. Page fields and
    // sizes are restored one by one; other layer settings changed by the drawing stay changed.
    ~PrintJobPage() {
        canvas_.enddoc();
        installplotprinter();
        plot::PlotLayer& s = plot::plotlayer();
        // The window's page, mode and canvas as they were.
        s.page = saved_.page;
        s.pagewidth = saved_.pagewidth;
        s.pageheight = saved_.pageheight;
        s.pageratio = saved_.pageratio;
        s.printerppi = saved_.printerppi;
        plot::plotsetprinting(false);
        plot::plotsetbitmap(false, s.bitmapdpi);
        plot::plotsetcanvas(saved_.plotcanvas);
    }
    bool failed() const { return canvas_.failed(); }

private:
    plot::PlotLayer saved_;
    plot::PagedCanvas canvas_;
};

} // namespace

void printonprinter(QPrinter& printer, const plot::PageDrawer& draw) {
    HourglassCursor hourglass;
    PrintJobPage job(printer);
    if (draw)
        draw();
    // Asked while job is alive, because the answer comes from the canvas it owns.
    if (job.failed())
        showmessage(translatetext(QStringLiteral("The printer could not start the print job")));
}

namespace {

// Without a printer: say so and offer a PDF file.
void offerpdf(QWidget* parent, const plot::PageDrawer& draw, const QString& name) {
    if (ask(translatetext(QStringLiteral("No printer is installed. Save the plot as a PDF file instead?")),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString file =
        QFileDialog::getSaveFileName(parent, translatetext(QStringLiteral("Save plot as PDF")), printfileproposal(name),
                                     translatetext(QStringLiteral("PDF files (*.pdf)")));
    if (file.isEmpty())
        return;
    HourglassCursor hourglass;
    // The chosen name goes through picturefilename with type pdf, so the file gets that extension
    // even if another was typed.
    if (Status st = plot::renderpdf(draw, plot::picturefilename(file, QStringLiteral("pdf"))); !st)
        showmessage(st.message());
}

} // namespace

void printplot(QWidget* parent, const plot::PageDrawer& draw, const QString& name) {
    if (plotprintername().isEmpty()) {
        offerpdf(parent, draw, name);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setupprinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(translatetext(QStringLiteral("Print plot")));
    proposeprintfile(dialog, printfileproposal(name));
    if (dialog.exec() != QDialog::Accepted)
        return;
    printonprinter(printer, draw);
}

void previewplot(QWidget* parent, const plot::PageDrawer& draw, const QString& name) {
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer the preview shows the page on a PDF printer, whose
    // Print button saves the page as a PDF file in the scenario directory.
    if (plotprintername().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printfileproposal(name));
    }
    setupprinter(printer);
    QPrintPreviewDialog preview(&printer, parent);
    // The drawer is captured by reference, which holds because exec below does not return until
    // the preview closes. The preview may ask for its pages more than once, and each request runs
    // a complete job with its own save and restore.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&draw](QPrinter* p) { printonprinter(*p, draw); });
    preview.exec();
}

Status savepicturerequest(const plot::PageDrawer& draw) {
    const shell::Context& c = shell::context();
    const QString name = c.imgfile;
    const int dpi = c.imgdpi;
    // A clipboard answer leaves imgtype as it was, so "pdf" may remain from an earlier request.
    // Without the name test, that request would write a PDF called "clipboard".
    const bool pdf = c.imgtype == QLatin1String("pdf") && name != QLatin1String("clipboard");
    // A cancelled dialog arrives here as a blank name and counts as success. The resolution
    // matters just for bitmaps: 0 dpi ends here for a PNG, while a PDF goes on.
    if (data::isblank(name) || (!pdf && dpi <= 0))
        return Status::success();
    if (!pdf && dpi > kMaxPictureDpi)
        return Status::error(translatetext(QStringLiteral("Choose a picture resolution of at most ")) +
                             QString::number(kMaxPictureDpi) + translatetext(QStringLiteral(" dpi")));
    HourglassCursor hourglass;
    if (pdf)
        return plot::renderpdf(draw, name);
    const QImage image = plot::renderpicture(draw, dpi);
    if (image.isNull())
        return Status::error(translatetext(QStringLiteral("The picture is too large: choose a lower resolution")));
    if (name == QLatin1String("clipboard")) {
        QGuiApplication::clipboard()->setImage(image);
        return Status::success();
    }
    return plot::savepicture(image, name, c.imgtype);
}

void pictureplot(QWidget* parent, const QString& proposedName, const plot::PageDrawer& draw) {
    shell::context().imgfile = proposedName;
    // The dialog's result code is not needed, since cancelling empties imgfile.
    dfbitmap(parent).exec();
    if (Status st = savepicturerequest(draw); !st)
        showmessage(st.message());
}

} // namespace zelkor::app
