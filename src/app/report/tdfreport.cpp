/*
 * Shows a finished report page by page and sends it to a printer or an export file. Showing the
 * window starts it all: the request is taken from the shell context, a report type is asked for if
 * the report has several, and the report is built and laid out into one object. The page widget,
 * the exports and the printing all work from that object, so they need the build to have run
 * first. When the context asks for direct printing, the window minimises, prints and closes itself
 * by a timer.
 */
#include "report/tdfreport.h"

#include "common/busy.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "plot/plotprinter.h"
#include "report/reportexport.h"
#include "shell/context.h"
#include "shell/tdfselect.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace zelkor::app {

using data::translatetext;
using shell::context;

namespace {

// Tool buttons do not become a dialog's default button, so Enter does not press one by accident.
QToolButton* speedbutton(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QLatin1String(text));
    b->setToolTip(QLatin1String(hint));
    b->setAutoRaise(true);
    b->setMinimumWidth(40);
    return b;
}

// A report code as part of a file name: the fixed codes pass; anything else
// that could leave the directory does not.
QString filecode(const QString& code) {
    // One character that is neither letter nor digit replaces the whole code: "pph" stays, while
    // "a/b" and "a.b" become "report". Letters are judged by Unicode, so accented ones pass.
    for (const QChar c : code)
        if (!c.isLetterOrNumber())
            return QStringLiteral("report");
    return code.isEmpty() ? QStringLiteral("report") : code;
}

} // namespace

// --- ReportPage ---------------------------------------------------------------------

ReportPage::ReportPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("paper"));
    // Qt no longer clears the background before painting, so paintEvent must fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Screen pixels for one report unit. At zoom 1, 96 dpi and a report scale of 1, kUnitsPerInch
// units cover 96 pixels. setzoom and paintEvent both use it, which keeps the widget size and the
// drawing in step.
double ReportPage::pixelsperunit() const {
    if (!report_)
        return zoom_;
    return zoom_ * logicalDpiX() / report::kUnitsPerInch * report_->scale();
}

void ReportPage::setpage(int page) {
    page_ = page;
    update();
}

void ReportPage::setzoom(double zoom) {
    // The zoom is held between 0.1 and 8, whatever the fit calculation in zoomChanged yields.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    if (report_) {
        const double s = pixelsperunit();
        // The size is fixed so that the scroll area scrolls instead of squeezing the page, and
        // rounded up so the last part of a pixel is not cut off. It depends on the report's page
        // size, so setzoom has to run again after each build.
        setFixedSize(int(std::ceil(report_->pagesize().width() * s)), int(std::ceil(report_->pagesize().height() * s)));
    }
    update();
}

void ReportPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Comes before the early return, so that an empty report still shows white paper and not
    // leftover pixels.
    p.fillRect(rect(), Qt::white);
    if (!report_ || !report_->haspage())
        return;
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = pixelsperunit();
    p.scale(s, s);
    // setpage stores its number unchecked, so the page is brought into range here, where the page
    // count is known.
    report_->drawpage(p, std::clamp(page_, 0, report_->pagecount() - 1));
}

// --- Tdfreport ----------------------------------------------------------------------

Tdfreport::Tdfreport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfreport"));
    setWindowTitle(QStringLiteral("Report Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 760);
    // The question goes through a replaceable function; by default it opens the selection dialog.
    asktype = [](const report::TypeQuestion& q) { return showselect(q.options, q.caption); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 2, 4, 2);
    top->setSpacing(2);
    btnexit = speedbutton(Panel1, "btnexit", "Exit", "Exit");
    btnhelp = new QPushButton(QStringLiteral("Help"), Panel1);
    btnhelp->setObjectName(QStringLiteral("btnhelp"));
    // A push button in a dialog would otherwise answer the Enter key.
    btnhelp->setAutoDefault(false);
    btnprint = speedbutton(Panel1, "btnprint", "Print", "Print");
    btnpdf = speedbutton(Panel1, "btnpdf", "PDF", "Save to PDF");
    btnrtf = speedbutton(Panel1, "btnrtf", "RTF", "Save to RTF");
    btncsv = speedbutton(Panel1, "btncsv", "CSV", "Save to CSV");
    btntxt = speedbutton(Panel1, "btntxt", "TXT", "Save to TXT");
    chkopen = new QCheckBox(QStringLiteral("Open exported file"), Panel1);
    chkopen->setObjectName(QStringLiteral("chkopen"));
    btnfirst = speedbutton(Panel1, "btnfirst", "|<", "First page");
    btnprior = speedbutton(Panel1, "btnprior", "<", "Previous page");
    lblpage = new QLabel(Panel1);
    lblpage->setObjectName(QStringLiteral("lblpage"));
    lblpage->setMinimumWidth(90);
    lblpage->setAlignment(Qt::AlignCenter);
    btnnext = speedbutton(Panel1, "btnnext", ">", "Next page");
    btnlast = speedbutton(Panel1, "btnlast", ">|", "Last page");
    cbzoom = new QComboBox(Panel1);
    cbzoom->setObjectName(QStringLiteral("cbzoom"));
    // zoomChanged depends on this list: it reads entries ending in "%" as numbers and knows "Whole
    // page" by its index 7. Adding or moving entries means changing that test.
    for (const char* z : {"50%", "75%", "100%", "125%", "150%", "200%", "Page width", "Whole page"})
        cbzoom->addItem(QLatin1String(z));
    // 100%. Chosen before the signal is connected, as zoomChanged needs the page widget and the
    // scroll area, which do not exist yet.
    cbzoom->setCurrentIndex(2);
    for (QWidget* w : std::initializer_list<QWidget*>{btnexit, btnhelp, btnprint, btnpdf, btnrtf, btncsv, btntxt})
        top->addWidget(w);
    top->addSpacing(8);
    top->addWidget(chkopen);
    top->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{btnfirst, btnprior, lblpage, btnnext, btnlast, cbzoom})
        top->addWidget(w);
    outer->addWidget(Panel1);

    prv = new QScrollArea(this);
    prv->setObjectName(QStringLiteral("prv"));
    prv->setBackgroundRole(QPalette::Dark);
    prv->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // With both bars always visible the viewport keeps its size at each zoom, so the fit zooms do
    // not alter the space they measure.
    prv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    prv->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    paper = new ReportPage;
    // The page widget keeps a pointer to the dialog's own report object, so a rebuild needs no new
    // call here.
    paper->setreport(&frp);
    prv->setWidget(paper);
    outer->addWidget(prv, 1);

    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &Tdfreport::Timer1Timer);
    connect(btnexit, &QToolButton::clicked, this, &QDialog::close);
    connect(btnhelp, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("report")); });
    connect(btnprint, &QToolButton::clicked, this, &Tdfreport::btnprintClick);
    connect(btnpdf, &QToolButton::clicked, this, [this] { exportClick(QStringLiteral("pdf")); });
    connect(btnrtf, &QToolButton::clicked, this, [this] { exportClick(QStringLiteral("rtf")); });
    connect(btncsv, &QToolButton::clicked, this, [this] { exportClick(QStringLiteral("csv")); });
    connect(btntxt, &QToolButton::clicked, this, [this] { exportClick(QStringLiteral("txt")); });
    connect(btnfirst, &QToolButton::clicked, this, [this] { gotopage(0); });
    connect(btnprior, &QToolButton::clicked, this, [this] { gotopage(paper->page() - 1); });
    connect(btnnext, &QToolButton::clicked, this, [this] { gotopage(paper->page() + 1); });
    connect(btnlast, &QToolButton::clicked, this, [this] { gotopage(frp.pagecount() - 1); });
    connect(cbzoom, &QComboBox::currentIndexChanged, this, &Tdfreport::zoomChanged);
    // The check box needs the filter as well, since it has the focus after opening and would see
    // the keys first. Keys other controls leave unused travel up to the dialog and are caught
    // there.
    installEventFilter(this);
    chkopen->installEventFilter(this);
}

// Builds the report anew from the shell context and returns the preview to page one. A type of 0
// means that no question applied or none was answered.
void Tdfreport::buildcurrent() {
    Timer1.stop();
    const shell::Context& ctx = context();
    report::ReportRequest req{ctx.xreport, ctx.xcode, ctx.xstring, ctx.wellname};
    int type = 0;
    typename_.clear();
    if (const report::TypeQuestion q = report::reporttypequestion(req.code); !q.options.isEmpty()) {
        type = asktype ? asktype(q) : 0;
        const QStringList options = q.options.split(u';');
        // The answer counts from 1, the list from 0. The option becomes a file name part:
        // "&Detailed List" loses its "&", is put in lower case and ends as "detailed_list". An
        // answer outside the list leaves the name empty.
        if (type >= 1 && type <= options.size())
            typename_ = QString(options[type - 1])
                            .remove(u'&')
                            .toLower()
                            .replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    }
    setWindowTitle(QStringLiteral("Report Preview"));
    // The default printer's paper when there is a printer, else the locale's.
    QSizeF printerpaper;
    if (!installedprinters().isEmpty()) {
        // Page sizes come in points, 72 to the inch, and are turned into report units: 612 points
        // are 8.5 inches, so 8.5 times kUnitsPerInch. Without a valid size the paper stays unset.
        const QPageSize size = QPrinterInfo::defaultPrinter().defaultPageSize();
        if (size.isValid())
            printerpaper = size.sizePoints() * (report::kUnitsPerInch / 72.0);
    }
    report::setreportpaper(printerpaper);
    {
        // The braces end the hourglass as soon as the layout is done. The layout runs even after a
        // failure was shown.
        HourglassCursor hourglass;
        showfailure(report::buildreport(frp, req, type));
        frp.layout();
    }
    if (!frp.caption.isEmpty())
        setWindowTitle(frp.caption);
    // Order matters: the zoom resizes the page widget to the new report's paper, and the page line
    // needs both the new page and the new count.
    paper->setpage(0);
    zoomChanged();
    updatepageinfo();
}

void Tdfreport::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not build the report again or repeat its question.
    if (!e->spontaneous())
        FormShow();
}

void Tdfreport::FormShow() {
    buildcurrent();
    if (context().xflag) {
        // Print at once; the window closes itself once printing has returned.
        showMinimized();
        // Returns only after the print dialog and the printing are over, so the timer starts
        // counting then. Closing by timer lets this show event finish first.
        btnprintClick();
        Timer1.start(50);
    } else {
        // Clears the minimised state that a direct print run leaves behind, in case the same
        // window is shown again.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        chkopen->setFocus();
    }
}

void Tdfreport::Timer1Timer() {
    Timer1.stop();
    close();
}

// Stops a pending timer, so it cannot close a window that has been opened again, and closes the
// report's data, which the next showing builds afresh.
void Tdfreport::closeEvent(QCloseEvent* e) {
    Timer1.stop();
    frp.data().close();
    QDialog::closeEvent(e);
}

// Returning true ends the key's journey, so a page key turns the report page and does not also
// scroll. Escape goes through close() and thus through closeEvent.
bool Tdfreport::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_PageDown:
            gotopage(paper->page() + 1);
            return true;
        case Qt::Key_PageUp:
            gotopage(paper->page() - 1);
            return true;
        case Qt::Key_F1:
            showhelp(QStringLiteral("report"));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Accepts numbers outside the report, so the callers can pass page + 1 or page - 1 unchecked. With
// 5 pages, 7 becomes 4 and -1 becomes 0; the inner max keeps the upper limit at 0 when there are
// no pages.
void Tdfreport::gotopage(int page) {
    paper->setpage(std::clamp(page, 0, std::max(0, frp.pagecount() - 1)));
    updatepageinfo();
}

// Pages count from 0 inside and from 1 on screen: page 4 of 5 shows as "5 / 5" and switches off
// Next and Last. Must follow each change of page or report.
void Tdfreport::updatepageinfo() {
    lblpage->setText(translatetext(QStringLiteral("Page")) +
                     QStringLiteral(" %1 / %2").arg(paper->page() + 1).arg(frp.pagecount()));
    btnfirst->setEnabled(paper->page() > 0);
    btnprior->setEnabled(paper->page() > 0);
    btnnext->setEnabled(paper->page() + 1 < frp.pagecount());
    btnlast->setEnabled(paper->page() + 1 < frp.pagecount());
}

void Tdfreport::zoomChanged() {
    const QString z = cbzoom->currentText();
    double zoom = 1.0;
    if (z.endsWith(u'%')) {
        // "125%" loses its sign and gives 1.25.
        zoom = z.chopped(1).toDouble() / 100.0;
    } else if (frp.haspage()) {
        // Paper size in pixels at zoom 1, against the viewport less 8 pixels. A view of 1000 by
        // 700 and paper of 800 by 1000 give 1.25 for the width; the whole page takes the smaller
        // of 1.25 and 0.7. Without a page the zoom stays at 1.
        const QSizeF paperpx = frp.papersize() * (paper->logicalDpiX() / report::kUnitsPerInch);
        const QSize view = prv->viewport()->size() - QSize(8, 8);
        zoom = view.width() / paperpx.width();
        if (cbzoom->currentIndex() == 7)
            zoom = std::min(zoom, view.height() / paperpx.height());
    }
    paper->setzoom(zoom);
}

// Returns the path written, or an empty string if the user keeps the existing file or the export
// fails. Code "pph" with type "detailed_list" gives "pph_detailed_list_report.pdf" in the scenario
// directory.
QString Tdfreport::exportto(const QString& suffix) {
    const QString type = typename_.isEmpty() ? QString() : QStringLiteral("_") + typename_;
    const QString file = context().scendir() + filecode(context().xreport) + type + QStringLiteral("_report.") + suffix;
    if (QFileInfo::exists(file) &&
        ask(file + QStringLiteral("\n") + translatetext(QStringLiteral("This file exists. Replace it?")),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return QString();
    HourglassCursor hourglass;
    // A true result means a failure was reported to the user, so no path is handed back.
    if (showfailure(report::exportreport(frp, suffix, file)))
        return QString();
    return file;
}

void Tdfreport::exportClick(const QString& suffix) {
    const QString file = exportto(suffix);
    paper->update();
    // exportto has already told the user about a failure, so nothing more is said here.
    if (file.isEmpty())
        return;
    if (chkopen->isChecked())
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    else
        showmessage(translatetext(QStringLiteral("Report saved to ")) + file);
}

void Tdfreport::btnprintClick() {
    // The message and print dialogs run their own event loops, in which a second click could
    // arrive; the flag turns it away.
    if (printing_)
        return;
    printing_ = true;
    // Clears the flag on each way out, the early returns included; a flag left set would block
    // printing from then on.
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{printing_};
    if (installedprinters().isEmpty()) {
        // No printer is normal here: offer the PDF export instead.
        if (ask(translatetext(QStringLiteral("No printer is installed. Save the report as a PDF file instead?")),
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            exportClick(QStringLiteral("pdf"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Coordinates start at the corner of the paper and not at the printable area, so the report's
    // own margins hold. This and the orientation are set before the dialog opens, which then
    // starts from them.
    printer.setFullPage(true);
    printer.setPageOrientation(frp.portrait() ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(frp.caption);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, frp.pagecount());
    const QString type = typename_.isEmpty() ? QString() : QStringLiteral("_") + typename_;
    proposeprintfile(dialog, printfileproposal(filecode(context().xreport) + type + QStringLiteral("_report")));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog counts pages from 1, paintpages from 0: pages 2 to 4 become 1 to 3. With neither
    // a range nor the current page chosen, the whole report is printed.
    int first = 0, last = frp.pagecount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = paper->page();
    }
    HourglassCursor hourglass;
    showfailure(report::paintpages(frp, printer, first, last));
}

void registerReportForms() {
    // The form name is the key by which the window is opened, and the function runs only when it
    // is asked for.
    registerForm(QStringLiteral("dfreport"), [](QWidget* parent) { return &sharedDialog<Tdfreport>(parent); });
}

} // namespace zelkor::app
