#include "plot/plotprinter.h"

#include "common/busy.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "plot/hbqplot.h"
#include "plot/tdfbitmap.h"
#include "shell/context.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <map>

namespace zelkor::app {

using data::translatetext;

namespace {

struct PrinterChoice {
    QString name; // chosen in the dialog; empty: the default printer
    std::function<QStringList()> lister;
    std::map<std::pair<QString, int>, plot::PrinterPage> pages; // asked once per printer and orientation
};

PrinterChoice& choice() {
    static PrinterChoice c;
    return c;
}

// The page of a real printer in an orientation.
bool pageofprinter(const QString& name, int orientation, plot::PrinterPage& page) {
    const auto key = std::make_pair(name, orientation);
    if (auto it = choice().pages.find(key); it != choice().pages.end()) {
        page = it->second;
        return true;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QPageLayout layout = printer.pageLayout();
    const QRect r = layout.paintRectPixels(printer.resolution());
    page.printer = name;
    page.dpix = page.dpiy = printer.resolution();
    page.width = r.width();
    page.height = r.height();
    page.paper = layout.pageSize();
    page.margins = layout.margins(QPageLayout::Inch);
    page.orientation = orientation;
    choice().pages[key] = page;
    return page.width > 0 && page.height > 0;
}

// The page of the printer a print dialog was left on.
plot::PrinterPage pageofjob(const QPrinter& printer) {
    plot::PrinterPage page;
    const QPageLayout layout = printer.pageLayout();
    const QRect r = layout.paintRectPixels(printer.resolution());
    page.printer = printer.printerName();
    page.dpix = page.dpiy = printer.resolution();
    page.width = r.width();
    page.height = r.height();
    page.paper = layout.pageSize();
    page.margins = layout.margins(QPageLayout::Inch);
    page.orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    return page;
}

// A printer set up with the plot page: the plot printer, the page's paper,
// orientation and margins.
void setupprinter(QPrinter& printer) {
    const plot::PlotLayer& s = plot::plotlayer();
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
    if (Status st = plot::renderpdf(draw, plot::picturefilename(file, QStringLiteral("pdf"))); !st)
        showmessage(st.message());
}

} // namespace

QStringList installedprinters() {
    if (choice().lister)
        return choice().lister();
    return QPrinterInfo::availablePrinterNames();
}

void setprinterlister(std::function<QStringList()> lister) {
    choice().lister = std::move(lister);
    choice().pages.clear();
}

QString plotprintername() {
    const QStringList printers = installedprinters();
    if (printers.isEmpty())
        return QString();
    if (printers.contains(choice().name))
        return choice().name;
    const QString def = QPrinterInfo::defaultPrinterName();
    return printers.contains(def) ? def : printers.first();
}

void setplotprintername(const QString& name) {
    if (installedprinters().contains(name))
        choice().name = name;
}

void installplotprinter() {
    plot::setprinterpagesource([](int orientation, plot::PrinterPage& page) {
        const QString name = plotprintername();
        return !name.isEmpty() && pageofprinter(name, orientation, page);
    });
}

QString printfileproposal(const QString& name) {
    const shell::Context& c = shell::context();
    QString dir = !c.scendir().isEmpty() ? c.scendir() : c.welldir();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    // A name that could leave the directory is not used.
    const QString stem = name.trimmed();
    const bool safe = std::all_of(stem.begin(), stem.end(),
                                  [](QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch == u'-'; });
    return dir + (stem.isEmpty() || !safe ? QStringLiteral("print") : stem) + QStringLiteral(".pdf");
}

void proposeprintfile(QPrintDialog& dialog, const QString& file) {
    // The dialog fills its file box as it is shown; the proposal follows it.
    QPointer<QPrintDialog> d(&dialog);
    QMetaObject::invokeMethod(
        &dialog,
        [d, file] {
            if (!d)
                return;
            if (auto* box = d->findChild<QLineEdit*>(QStringLiteral("filename")))
                box->setText(QDir::toNativeSeparators(file));
        },
        Qt::QueuedConnection);
}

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
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&draw](QPrinter* p) { printonprinter(*p, draw); });
    preview.exec();
}

Status savepicturerequest(const plot::PageDrawer& draw) {
    const shell::Context& c = shell::context();
    const QString name = c.imgfile;
    const int dpi = c.imgdpi;
    const bool pdf = c.imgtype == QLatin1String("pdf") && name != QLatin1String("clipboard");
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
    dfbitmap(parent).exec();
    if (Status st = savepicturerequest(draw); !st)
        showmessage(st.message());
}

} // namespace zelkor::app
