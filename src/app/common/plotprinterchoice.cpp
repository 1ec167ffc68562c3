#include "common/plotprinterchoice.h"

#include "shell/context.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <map>

namespace zelkor::app {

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
    page = pageofjob(printer);
    page.printer = name;
    page.orientation = orientation;
    choice().pages[key] = page;
    return page.width > 0 && page.height > 0;
}

} // namespace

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

} // namespace zelkor::app
