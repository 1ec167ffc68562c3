/*
 * Shows a cross plot in a window where the user can choose, draw, print and export plots and open
 * their editors. Showing the window takes over the current plot code, fills the list and starts a
 * short timer; when that fires, drawplot builds the plot if needed, fits the page and asks the
 * paper to repaint. The plot engine and its current code live outside this window, so drawplot
 * compares them with the chosen code before it draws. The flag ready_ holds drawing back until the
 * timer has fired.
 */
#include "plot/tpfcross.h"

#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/crossplot.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotpaper.h"
#include "plot/plotprinter.h"
#include "plot/plotstate.h"
#include "plot/tdfcplscale.h"
#include "plot/tdfprinters.h"
#include "shell/context.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelkor::app {

Tpfcross::Tpfcross(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("pfcross"));
    setWindowTitle(data::translatetext(QStringLiteral("Cross plot")));
    resize(1107, 845);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* pnltop = new QWidget(this);
    pnltop->setObjectName(QStringLiteral("pnltop"));
    auto* tl = new QHBoxLayout(pnltop);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* close = new QPushButton(data::translatetext(QStringLiteral("Close")), pnltop);
    close->setObjectName(QStringLiteral("CancelBtn"));
    close->setFixedWidth(101);
    auto* help = new QToolButton(pnltop);
    help->setObjectName(QStringLiteral("btnhelp"));
    help->setText(QStringLiteral("?"));
    auto* plotbtn = new QPushButton(data::translatetext(QStringLiteral("&Draw Plot")), pnltop);
    plotbtn->setObjectName(QStringLiteral("btnplot"));
    cboplot_ = new QComboBox(pnltop);
    cboplot_->setObjectName(QStringLiteral("cboplot"));
    cboplot_->setEditable(true);
    cboplot_->setMaxVisibleItems(30);
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::Monospace);
    cboplot_->setFont(fixed);
    cboplot_->setMinimumWidth(420);
    tl->addWidget(close);
    tl->addWidget(help);
    tl->addWidget(plotbtn);
    tl->addWidget(cboplot_);
    tl->addStretch();
    outer->addWidget(pnltop);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* pnlbuttons = new QWidget(this);
    pnlbuttons->setObjectName(QStringLiteral("pnlbuttons"));
    pnlbuttons->setFixedWidth(101);
    auto* bl = new QVBoxLayout(pnlbuttons);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    auto add = [&](const char* name, const char* caption, std::function<void()> act) {
        auto* b = new QPushButton(data::translatetext(QString::fromLatin1(caption)), pnlbuttons);
        b->setObjectName(QString::fromLatin1(name));
        bl->addWidget(b);
        connect(b, &QPushButton::clicked, this, std::move(act));
    };
    // The inner capture copies plotcode_ when a button is clicked, so the page drawer keeps that
    // code and does not depend on this window's field.
    auto drawer = [this] { return plot::PageDrawer([code = plotcode_] { plot::draw_crossplot(code); }); };
    add("bbprint", "&Print", [this] {
        // Printing always builds the plot again, while drawplot skips the build when the engine
        // already holds this code.
        plot::build_crossplot(plotcode_);
        printplot(
            this, [code = plotcode_] { plot::draw_crossplot(code); }, plotcode_);
        paper_->update();
    });
    add("btnbitmap", "&Bitmap", [this, drawer] {
        pictureplot(this, shell::context().scendir() + data::rtrim(plotcode_), drawer());
        paper_->update();
    });
    add("btnPrinter", "Set Printer", [this] {
        dfprinters(this).exec();
        // The printer defines the plot page, so the page is read again once the dialog has closed,
        // whether by OK or Cancel.
        plot::plotinitpage();
    });
    add("btnscale", "&Scale", [this] {
        dfcplscale(this).exec();
        // Mode 1 fits the page to the window's height, mode 0 to its width; fitpaper reads it
        // during drawplot, so it is set first.
        fitmode_ = 1;
        drawplot();
    });
    add("btnfitwidth", "&Width", [this] {
        fitmode_ = 0;
        drawplot();
    });
    add("btnfitheight", "&Height", [this] {
        fitmode_ = 1;
        drawplot();
    });
    add("btncurve", "&Curves", [this] { openeditor(QStringLiteral("tfcplcrv")); });
    add("btnnote", "&Notes", [this] { openeditor(QStringLiteral("tfcplnot")); });
    add("btnline", "&Lines", [this] { openeditor(QStringLiteral("tfcpllin")); });
    bl->addStretch();
    body->addWidget(pnlbuttons);

    prscroll_ = new QScrollArea(this);
    prscroll_->setObjectName(QStringLiteral("prscroll"));
    prscroll_->setBackgroundRole(QPalette::Dark);
    paper_ = new PlotPaper;
    paper_->setObjectName(QStringLiteral("paper"));
    paper_->setdrawer([this] {
        // The paper may be asked to paint before the timer has fired or while no plot is chosen;
        // it then draws nothing.
        if (ready_ && !plotcode_.isEmpty())
            plot::draw_crossplot(plotcode_);
    });
    prscroll_->setWidget(paper_);
    body->addWidget(prscroll_, 1);
    outer->addLayout(body, 1);

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] {
        ready_ = true;
        drawplot();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QToolButton::clicked, this, [] { showhelp(QStringLiteral("depthplot")); });
    connect(plotbtn, &QPushButton::clicked, this, &Tpfcross::drawplot);
    // In an editable box this signal comes for typed text as well as for a picked entry; before
    // ready_ is set it is ignored.
    connect(cboplot_, &QComboBox::currentTextChanged, this, [this] {
        if (ready_)
            drawplot();
    });
}

void Tpfcross::fillplotlist() {
    // Clearing and refilling the box changes its text, which would otherwise reach the handler
    // that calls drawplot.
    const QSignalBlocker block(cboplot_);
    cboplot_->clear();
    data::Dataset& h = data::table(QStringLiteral("cplhdr"));
    int selected = -1;
    if (h.active()) {
        h.setFiltered(false);
        for (h.first(); !h.eof(); h.next()) {
            const QString code = h.asString("plot");
            // The code is padded to 10 characters so that drawplot can cut it off the front again:
            // "AB" is followed by 8 blanks, then " - " and the title.
            cboplot_->addItem(data::padr(code, 10) + QStringLiteral(" - ") + h.asString("title"));
            // Both sides are padded, so codes that differ only in trailing blanks match. If
            // several rows match, the last one is selected.
            if (data::padr(code, 10) == data::padr(plotcode_, 10))
                selected = cboplot_->count() - 1;
        }
    }
    // A combo box selects its first item by itself when filled, so -1 must be set too. With the
    // text left empty, drawplot returns without building a plot.
    cboplot_->setCurrentIndex(selected);
    if (selected < 0)
        cboplot_->setEditText(QString());
}

void Tpfcross::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored; the list and the chosen plot then stay as they are.
    if (e->spontaneous())
        return;
    ready_ = false;
    // Must come before fillplotlist, which selects the entry that matches plotcode_.
    plotcode_ = plot::current_plotcode();
    plot::plotsetprinting(false);
    // Opened after a cross plot was built, or from the menu: the plot list
    // holds every cross plot either way, so one can be chosen here.
    fillplotlist();
    if (plot::plotstate() == 1 && plot::plotengine().cross)
        setWindowTitle(data::translatetext(QStringLiteral("Cross Plot code")) + QStringLiteral(" - ") + plotcode_);
    // The first drawing waits until the timer fires, as fitpaper measures the viewport; showing
    // the window again within the 100 ms restarts the wait.
    timer_->start();
}

void Tpfcross::fitpaper() {
    // The page is read before its width or height is used below, so a changed printer page takes
    // effect at the next drawing.
    plot::plotinitpage();
    const int h = prscroll_->viewport()->height();
    // Fitting to width leaves 20 pixels spare: a viewport 900 wide gives the page 880. Fitting to
    // height uses the full viewport height.
    if (fitmode_ == 0)
        plot::plotsetscreenscale(prscroll_->viewport()->width() - 20, plot::plotpagewidth());
    else
        plot::plotsetscreenscale(h, plot::plotpageheight());
    paper_->fitpage();
    prscroll_->horizontalScrollBar()->setValue(0);
    prscroll_->verticalScrollBar()->setValue(0);
}

void Tpfcross::drawplot() {
    // Takes the code from the first 10 characters, whether the text is a list entry or typed: "AB"
    // alone and "AB" padded with its title both give "AB".
    plotcode_ = data::rtrim(cboplot_->currentText().left(10));
    if (plotcode_.isEmpty())
        return;
    // The code alone is not enough, since the engine may hold a plot of another kind under the
    // same code.
    if (plot::current_plotcode() != plotcode_ || !plot::plotengine().cross)
        plot::build_crossplot(plotcode_);
    setWindowTitle(data::translatetext(QStringLiteral("Cross Plot code")) + QStringLiteral(" - ") + plotcode_);
    plot::plotsetprinting(false);
    fitpaper();
    paper_->update();
}

void Tpfcross::openeditor(const QString& form) {
    // The code is read before the window closes. The key is the padded code and " 1", so a typed
    // "AB" gives "AB", 8 blanks and " 1".
    const QString code = data::padr(cboplot_->currentText(), 10);
    opendetailform(form, code + QStringLiteral(" 1"));
    close();
}

} // namespace zelkor::app
