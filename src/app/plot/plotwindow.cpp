/*
 * Builds the common frame of a plot window and keeps its paper fitted to the viewport, leaving the
 * drawing itself to the derived window's drawplot. Clicks on the fit buttons and Draw Plot call
 * drawplot directly, while picks and Enter in the plot list go through requestdrawplot, which
 * merges them into one call from the event loop. A derived window calls readpage before fitpaper,
 * because the fit uses the width-to-height ratio readpage stores. The paper's height then sets the
 * screen scale in screenpage.
 */
#include "plot/plotwindow.h"

#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/hbqplot.h"
#include "plot/plotpaper.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelkor::app {

PlotWindow::PlotWindow(const QString& formname, const QString& caption, const QString& hdrtable,
                       const QString& helpcode, QWidget* parent)
    : QWidget(parent, Qt::Window), hdrtable_(hdrtable) {
    setObjectName(formname);
    setWindowTitle(data::translatetext(caption));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnltop = new QFrame(this);
    pnltop->setObjectName(QStringLiteral("pnltop"));
    auto* top = new QHBoxLayout(pnltop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    CancelBtn = new QPushButton(data::translatetext(QStringLiteral("Close")), pnltop);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    btnhelp = new QToolButton(pnltop);
    btnhelp->setObjectName(QStringLiteral("btnhelp"));
    btnhelp->setText(QStringLiteral("?"));
    btnplot = new QPushButton(data::translatetext(QStringLiteral("&Draw Plot")), pnltop);
    btnplot->setObjectName(QStringLiteral("btnplot"));
    cboplot = new QComboBox(pnltop);
    cboplot->setObjectName(QStringLiteral("cboplot"));
    cboplot->setEditable(true);
    cboplot->setInsertPolicy(QComboBox::NoInsert);
    cboplot->setMaxVisibleItems(30);
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::Monospace);
    cboplot->setFont(fixed);
    cboplot->setMinimumContentsLength(60);
    top->addWidget(CancelBtn);
    top->addWidget(btnhelp);
    top->addWidget(btnplot);
    top->addWidget(cboplot, 1);
    outer->addWidget(pnltop);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    outer->addLayout(body, 1);
    pnlbuttons = new QFrame(this);
    pnlbuttons->setObjectName(QStringLiteral("pnlbuttons"));
    column_ = new QVBoxLayout(pnlbuttons);
    column_->setContentsMargins(2, 2, 2, 2);
    column_->setSpacing(0);
    // This stretch stays the last item of the column: it pushes the buttons to the top, and
    // addbutton and addpanel insert just before it.
    column_->addStretch(1);
    body->addWidget(pnlbuttons);

    prscroll = new QScrollArea(this);
    prscroll->setObjectName(QStringLiteral("prscroll"));
    // The scroll area must not resize the paper, or the size fitpaper works out would be lost.
    prscroll->setWidgetResizable(false);
    prscroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    prscroll->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget below hands its ownership to the scroll area.
    paper = new PlotPaper;
    QPalette white = paper->palette();
    white.setColor(QPalette::Window, Qt::white);
    paper->setPalette(white);
    prscroll->setWidget(paper);
    body->addWidget(prscroll, 1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is set up but not started here. It fires once per start.
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);

    bbprint = addbutton("bbprint", "&Print");
    btnbitmap = addbutton("btnbitmap", "&Bitmap");
    btnPrinter = addbutton("btnPrinter", "Set Printer");
    btnscale = addbutton("btnscale", "&Scale");
    btnfitwidth = addbutton("btnfitwidth", "&Width");
    btnfitheight = addbutton("btnfitheight", "&Height");

    connect(Timer1, &QTimer::timeout, this, &PlotWindow::Timer1Timer);
    connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(btnhelp, &QToolButton::clicked, this, [helpcode] { showhelp(helpcode); });
    connect(bbprint, &QPushButton::clicked, this, [this] { bbprintClick(); });
    connect(btnbitmap, &QPushButton::clicked, this, [this] { btnbitmapClick(); });
    connect(btnPrinter, &QPushButton::clicked, this, [this] { btnPrinterClick(); });
    connect(btnscale, &QPushButton::clicked, this, [this] { btnscaleClick(); });
    connect(btnfitwidth, &QPushButton::clicked, this, &PlotWindow::btnfitwidthClick);
    connect(btnfitheight, &QPushButton::clicked, this, &PlotWindow::btnfitheightClick);
    // The direct draw also answers a request still waiting in the event loop, so its flag is
    // cleared first and the plot is not drawn twice.
    connect(btnplot, &QPushButton::clicked, this, [this] {
        drawplotqueued_ = false;
        drawplot();
    });
    connect(cboplot, &QComboBox::activated, this, [this](int item) {
        cboplot->setEditText(cboplot->itemText(item)); // the item picked, even over typed text
        requestdrawplot();
    });
    connect(cboplot->lineEdit(), &QLineEdit::returnPressed, this, &PlotWindow::requestdrawplot);
}

void PlotWindow::btnfitwidthClick() {
    setfitmode(0);
    drawplot();
}

void PlotWindow::btnfitheightClick() {
    setfitmode(1);
    drawplot();
}

// The painting state ends before the draw, so that ready() is already true while drawplot runs.
void PlotWindow::Timer1Timer() {
    Timer1->stop();
    painting_ = false;
    drawplot();
}

QPushButton* PlotWindow::addbutton(const char* name, const char* caption) {
    auto* b = new QPushButton(data::translatetext(QString::fromLatin1(caption)), pnlbuttons);
    b->setObjectName(QString::fromLatin1(name));
    // The index count() - 1 is that of the closing stretch, so a new button lands below the
    // earlier ones and above the stretch.
    column_->insertWidget(column_->count() - 1, b);
    return b;
}

void PlotWindow::addpanel(QWidget* panel) {
    column_->insertSpacing(column_->count() - 1, CancelBtn->sizeHint().height());
    column_->insertWidget(column_->count() - 1, panel);
}

// Entries are the code padded to 10 characters, " - " and the title. A table that is absent or
// closed, or one without a plot field, gives an empty list; a missing title field just leaves the
// title out.
void PlotWindow::fillplotlist(const QString& code) {
    const QSignalBlocker block(cboplot);
    cboplot->clear();
    if (data::Dataset* hdr = data::store().find(hdrtable_); hdr && hdr->active()) {
        const int fp = hdr->fieldIndex(QStringLiteral("plot")), ft = hdr->fieldIndex(QStringLiteral("title"));
        // Read by physical row: the list neither moves the table's cursor nor depends on its filter.
        for (int r = 0; fp >= 0 && r < hdr->physicalCount(); ++r) {
            const QString c = data::padr(data::rtrim(hdr->cellString(r, fp)), 10);
            cboplot->addItem(c + QStringLiteral(" - ") + (ft >= 0 ? hdr->cellString(r, ft) : QString()));
        }
    }
    cboplot->model()->sort(0);
    // Searched after sorting, since sorting changes the indexes. The padding makes the match
    // exact: "AB" is sought as "AB" and eight blanks, so it does not stop at "ABC".
    const int selected = cboplot->findText(data::padr(data::rtrim(code), 10), Qt::MatchStartsWith);
    cboplot->setCurrentIndex(selected);
    if (selected < 0)
        cboplot->setEditText(QString());
}

QString PlotWindow::chosencode() const {
    // The first 10 characters are the code column of a list entry, and a short typed code such as
    // "ABC" comes through whole. Trailing blanks go, so the result compares equal to an unpadded
    // code.
    return data::rtrim(cboplot->currentText().left(10));
}

void PlotWindow::readpage() {
    plot::plotinitpage();
    const plot::PrinterPage& page = plot::plotlayer().page;
    // The cast keeps the division from dropping its fraction: a page 100 wide and 200 high gives
    // 0.5. A page without a height counts as square.
    paperratio_ = page.height > 0 ? double(page.width) / page.height : 1.0;
}

void PlotWindow::screenpage() {
    plot::plotinitpage();
    const plot::PrinterPage& page = plot::plotlayer().page;
    plot::plotsetaspect(page.width, page.height);
    // Uses the paper's present height, so fitpaper must have sized it before the paint.
    plot::plotsetscreenscale(paper->height(), plot::plotpageheight());
}

void PlotWindow::fitpaper() {
    if (isMinimized())
        return;
    const QSize view = prscroll->viewport()->size();
    int w = paper->width(), h = paper->height();
    if (fitmode_ == 0) {
        // Twenty pixels stay free beside the page. With a ratio of 0.5, a viewport 820 wide gives
        // a paper of 800 by 1600, which scrolls; fitted to a height of 600 it would be 300 by 600.
        // The lower bound of 1 keeps a tiny viewport from giving an empty paper.
        w = qMax(1, view.width() - 20);
        h = qMax(1, int(w / paperratio_));
    } else {
        h = qMax(1, view.height());
        w = qMax(1, int(h * paperratio_));
    }
    paper->resize(w, h);
    paper->move(0, 0);
    prscroll->horizontalScrollBar()->setValue(0);
    prscroll->verticalScrollBar()->setValue(0);
}

void PlotWindow::requestdrawplot() {
    if (drawplotqueued_)
        return;
    drawplotqueued_ = true;
    // The zero delay lets the current event finish, so a second signal from the same Enter finds
    // the flag set and adds nothing. The flag is tested again on firing because dropqueueddraw or
    // the Draw Plot button may have cleared it. With this as context, the call is discarded if the
    // window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (drawplotqueued_) {
            drawplotqueued_ = false;
            drawplot();
        }
    });
}

} // namespace zelkor::app
