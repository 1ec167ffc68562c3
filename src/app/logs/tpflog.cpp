/*
 * Runs the log plot window: the paper, a page panel for plots of several pages and a panel that
 * filters the records of one log table. chooseplot reads the header row of the plot and sets up
 * the page panel, drawplot builds the plot and sets where the page starts, and the drawer of the
 * paper draws from that build at each repaint. The buttons change a box, the filter or the header
 * and then go back through drawplot or chooseplot. painting_ holds drawing back while the window
 * is being prepared or closed, and buildok_ keeps a failed build from being drawn or printed.
 */
#include "logs/tpflog.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdata.h"
#include "logs/logregistry.h"
#include "logs/tdflplscale.h"
#include "plot/hbqplot.h"
#include "plot/logplot.h"
#include "plot/plotframe.h"
#include "plot/plotpaper.h"
#include "plot/plotprinter.h"
#include "plot/tdfprinters.h"
#include "shell/context.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace zelkor::app {

using data::translatetext;

namespace {

// Translates a text given as Latin-1, so the literals passed in must keep to that character set.
QString tt(const char* s) {
    return translatetext(QString::fromLatin1(s));
}

// The lplhdr row of a code, read by physical row.
int headerrow(const QString& code, data::Dataset*& hdr) {
    // hdr is set even when -1 is returned and may then be null, so callers test the row before
    // they use it. Going by physical row leaves the current record of lplhdr where it is.
    hdr = data::store().find(QStringLiteral("lplhdr"));
    if (!hdr || !hdr->active())
        return -1;
    const int fp = hdr->fieldIndex(QStringLiteral("plot"));
    // Trailing blanks are cut from the stored code but not from the argument, so the caller's code
    // must come without them. If the plot field is missing the loop does not run and the result is
    // -1.
    for (int r = 0; fp >= 0 && r < hdr->physicalCount(); ++r)
        if (data::rtrim(hdr->cellString(r, fp)) == code)
            return r;
    return -1;
}

// A missing row, a missing field and an empty value all come back as an empty text, and callers
// treat them alike.
QString hdrtext(const QString& code, const char* field) {
    data::Dataset* hdr = nullptr;
    const int r = headerrow(code, hdr);
    if (r < 0)
        return QString();
    const int fi = hdr->fieldIndex(QString::fromLatin1(field));
    return fi < 0 ? QString() : hdr->cellString(r, fi);
}

} // namespace

Tpflog::Tpflog(QWidget* parent)
    : PlotWindow(QStringLiteral("pflog"), QStringLiteral("Log plot"), QStringLiteral("lplhdr"),
                 QStringLiteral("logplot"), parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    CancelBtn->setFixedWidth(150);
    btnhelp2 = addbutton("btnhelp2", "Help");

    // Page panel of a multi-page plot.
    pnlmulti = new QFrame(pnlbuttons);
    pnlmulti->setObjectName(QStringLiteral("pnlmulti"));
    pnlmulti->setFrameShape(QFrame::StyledPanel);
    auto* mg = new QGridLayout(pnlmulti);
    mg->setContentsMargins(3, 3, 3, 3);
    mg->setVerticalSpacing(2);
    auto label = [](const char* text, QWidget* parent) { return new QLabel(tt(text), parent); };
    mg->addWidget(label("Multipage plots", pnlmulti), 0, 0, 1, 2);
    mg->addWidget(label("Top", pnlmulti), 1, 0, 1, 2);
    edittop = new QLineEdit(pnlmulti);
    edittop->setObjectName(QStringLiteral("edittop"));
    mg->addWidget(edittop, 2, 0, 1, 2);
    mg->addWidget(label("Page length", pnlmulti), 3, 0);
    labunit = new QLabel(pnlmulti);
    labunit->setObjectName(QStringLiteral("labunit"));
    mg->addWidget(labunit, 3, 1);
    editpage = new QLineEdit(pnlmulti);
    editpage->setObjectName(QStringLiteral("editpage"));
    // The page length is shown from the header and cannot be typed over; only the top and the
    // scroll amount are for the user.
    editpage->setEnabled(false);
    mg->addWidget(editpage, 4, 0, 1, 2);
    mg->addWidget(label("Scroll by", pnlmulti), 5, 0, 1, 2);
    editscroll = new QLineEdit(pnlmulti);
    editscroll->setObjectName(QStringLiteral("editscroll"));
    mg->addWidget(editscroll, 6, 0, 1, 2);
    btnup = new QPushButton(QString(QChar(0x25B2)), pnlmulti);
    btnup->setObjectName(QStringLiteral("btnup"));
    btnup->setToolTip(tt("Page up"));
    btndown = new QPushButton(QString(QChar(0x25BC)), pnlmulti);
    btndown->setObjectName(QStringLiteral("btndown"));
    btndown->setToolTip(tt("Page down"));
    mg->addWidget(btnup, 7, 0);
    mg->addWidget(btndown, 7, 1);
    addpanel(pnlmulti);

    // Record filter.
    pnlfilter = new QFrame(pnlbuttons);
    pnlfilter->setObjectName(QStringLiteral("pnlfilter"));
    pnlfilter->setFrameShape(QFrame::StyledPanel);
    auto* fl = new QVBoxLayout(pnlfilter);
    fl->setContentsMargins(3, 3, 3, 3);
    fl->setSpacing(2);
    fl->addWidget(label("Filter Logs", pnlfilter));
    fl->addWidget(label("Table", pnlfilter));
    cbotable = new QComboBox(pnlfilter);
    cbotable->setObjectName(QStringLiteral("cbotable"));
    fl->addWidget(cbotable);
    fl->addWidget(label("Conditions", pnlfilter));
    memcond = new QPlainTextEdit(pnlfilter);
    memcond->setObjectName(QStringLiteral("memcond"));
    memcond->setFixedHeight(70);
    fl->addWidget(memcond);
    btnapply = new QPushButton(tt("Apply filter"), pnlfilter);
    btnapply->setObjectName(QStringLiteral("btnapply"));
    btnclear = new QPushButton(tt("Clear filter"), pnlfilter);
    btnclear->setObjectName(QStringLiteral("btnclear"));
    btnsavelog = new QPushButton(tt("Save Filtered Log"), pnlfilter);
    btnsavelog->setObjectName(QStringLiteral("btnsavelog"));
    fl->addWidget(btnapply);
    fl->addWidget(btnclear);
    fl->addWidget(btnsavelog);
    addpanel(pnlfilter);
    // Done after both panels have been added, since the size hint counts them: 150 pixels, or more
    // if their contents need it.
    pnlbuttons->setFixedWidth(qMax(150, pnlbuttons->sizeHint().width()));

    // The paper may repaint before the first build or after a failed one, so the drawer does
    // nothing without a plot code and a build that succeeded.
    paper->setdrawer([this] {
        if (painting_ || !buildok_ || plotcode_.isEmpty())
            return;
        screenpage();
        plot::draw_logplot(plotcode_);
    });
    connect(btnhelp2, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("pltlog")); });
    connect(btnup, &QPushButton::clicked, this, [this] { pageclick(false); });
    connect(btndown, &QPushButton::clicked, this, [this] { pageclick(true); });
    connect(btnapply, &QPushButton::clicked, this, &Tpflog::applyfilterClick);
    connect(btnclear, &QPushButton::clicked, this, &Tpflog::clearfilterClick);
    connect(btnsavelog, &QPushButton::clicked, this, &Tpflog::savefilteredClick);
    // Hidden until chooseplot finds a plot of several pages.
    pnlmulti->setVisible(false);
    // The screen's size (30 pixels less high) until the user sizes it otherwise.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        resize(g.width(), qMax(300, g.height() - 30));
    }
}

void Tpflog::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the plot is not started afresh for them.
    if (!e->spontaneous())
        startshow();
}

void Tpflog::startshow() {
    // Set before chooseplot is called, so that it fills the panels without drawing.
    painting_ = true;
    plotcode_ = plot::current_plotcode();
    setWindowTitle(tt("Log Plot code") + QStringLiteral(" - ") + plotcode_);
    // The list must be filled before chooseplot runs, because chooseplot takes the plot code from
    // the choice in it.
    fillplotlist(plotcode_);
    chooseplot();
    Timer1->start();
}

void Tpflog::closeEvent(QCloseEvent* e) {
    // The timer is stopped and painting_ set before the release, so neither a late tick nor a
    // repaint draws a plot whose tables have gone back.
    Timer1->stop();
    painting_ = true;
    // The plot's log tables go back to the pool; the next showing builds again.
    plot::release_logplot();
    QWidget::closeEvent(e);
}

void Tpflog::resizeEvent(QResizeEvent* e) {
    PlotWindow::resizeEvent(e);
    // While painting_ is set a change of size leaves the paper alone; drawplot fits it later in
    // any case.
    if (!painting_)
        fitpaper();
}

// Takes over the chosen plot. The record filter goes off first, as its table and conditions belong
// to the plot shown before. A code without a header row is treated as a time plot of one page.
void Tpflog::chooseplot() {
    plot::set_logfilter(false, QString(), QString());
    if (!chosencode().isEmpty())
        plotcode_ = chosencode();
    timeplot_ = true;
    multi_ = false;
    data::Dataset* hdr = nullptr;
    const int r = headerrow(plotcode_, hdr);
    if (r >= 0) {
        timeplot_ = data::vartobool(hdr->cell(r, hdr->fieldIndex(QStringLiteral("timeplot"))));
        multi_ = data::vartobool(hdr->cell(r, hdr->fieldIndex(QStringLiteral("multi"))));
    }
    if (multi_) {
        // Depths are multiplied by the length scale for display, while time plots count in hours
        // and keep a factor of 1. With a scale of 2, a stored ypage of 50 is shown as 100.00.
        pagefactor_ = timeplot_ ? 1.0 : data::units().lnscl();
        labunit->setText(timeplot_ ? tt("hours") : data::units().lnlab());
        edittop->clear();
        filltop();
        const double ypage = data::texttofloat(hdrtext(plotcode_, "ypage"));
        editpage->setText(data::ltrim(data::floattext(ypage * pagefactor_, 8, 2)));
        // Scrolling starts out at one full page; the user may change it.
        editscroll->setText(editpage->text());
    }
    pnlmulti->setVisible(multi_);
    // During startshow painting_ is still set, so only the panels are prepared here.
    if (!painting_)
        drawplot();
}

// "Top" from the header's YMIN (the build writes a computed one there).
void Tpflog::filltop() {
    // The text -999 is passed on without scaling, because drawplot compares the box with exactly
    // that text to decide whether to fill it after the build. With a factor of 2 it would read
    // -1998.00 and be taken for a depth the user typed. For a time plot the stored text is shown
    // as it stands.
    const QString ymin = data::rtrim(hdrtext(plotcode_, "ymin")).trimmed();
    if (timeplot_)
        edittop->setText(ymin.isEmpty() ? QStringLiteral("-999") : ymin);
    else if (ymin.isEmpty() || ymin == QLatin1String("-999"))
        edittop->setText(QStringLiteral("-999"));
    else
        edittop->setText(data::ltrim(data::floattext(data::texttofloat(ymin) * pagefactor_, 8, 2)));
}

void Tpflog::drawplot() {
    if (painting_)
        return;
    // chooseplot sets plotcode_ to the chosen code and calls this method again. The codes are then
    // equal, so the second call goes on to build and the nesting ends there.
    if (!chosencode().isEmpty() && chosencode() != plotcode_) {
        chooseplot(); // another plot: its own panel, the filter off
        return;
    }
    if (plotcode_.isEmpty())
        return;
    // A depth typed as the top must read whole before the plot is built from it.
    double typedtop = 0;
    // The test comes before the build, so a mistyped depth leaves the present plot standing. The
    // top of a time plot is a date and is converted further down instead.
    if (multi_ && !timeplot_ && !boxnumber(edittop, tt("Top"), typedtop))
        return;
    setWindowTitle(tt("Log Plot code") + QStringLiteral(" - ") + plotcode_);
    buildok_ = plot::build_logplot(plotcode_);
    if (buildok_ && multi_) {
        // This has to follow the build: an empty or -999 top is replaced by the YMIN now in the
        // header, while a top the user typed is kept.
        const QString top = edittop->text().trimmed();
        if (top.isEmpty() || top == QLatin1String("-999"))
            filltop();
        // A time plot starts at a day number made from the date in the box, a depth plot at the
        // number itself.
        const double start =
            timeplot_ ? plot::logdays(data::stamptodatetime(edittop->text())) : data::texttofloat(edittop->text());
        plot::set_logstart(start);
    }
    // Printing is switched off before the page is read and the paper fitted, so both are done for
    // the screen.
    plot::plotsetprinting(false);
    readpage();
    fitpaper();
    paper->update();
    // After a failed build the list of tables stays as it was.
    if (buildok_)
        filltables();
}

// Fills the table list with the log tables that the curves of this plot use. Names are upper-cased
// and gathered in a set, so "Log1" and "LOG1" give one entry and the list is in order.
void Tpflog::filltables() {
    // The list is refilled after each successful build, so the user's choice is remembered here
    // and chosen again at the end.
    const QString keep = cbotable->currentText();
    std::set<QString> names;
    if (data::Dataset* crv = data::store().find(QStringLiteral("lplcrv")); crv && crv->active()) {
        const int fp = crv->fieldIndex(QStringLiteral("plot")), ft = crv->fieldIndex(QStringLiteral("table"));
        for (int r = 0; fp >= 0 && ft >= 0 && r < crv->physicalCount(); ++r)
            if (data::rtrim(crv->cellString(r, fp)) == plotcode_)
                names.insert(data::rtrim(crv->cellString(r, ft)).trimmed().toUpper());
    }
    const QSignalBlocker block(cbotable);
    cbotable->clear();
    for (const QString& n : names)
        if (!n.isEmpty())
            cbotable->addItem(n);
    // If the former table is no longer used by the plot, the first one is chosen, or none when the
    // list is empty.
    const int i = cbotable->findText(keep);
    cbotable->setCurrentIndex(i >= 0 ? i : (cbotable->count() > 0 ? 0 : -1));
}

// Moves the top by the scroll amount and draws again. Both numbers are checked before anything
// changes; the top of a time plot is a date and is left out of that check.
void Tpflog::pageclick(bool down) {
    if (!multi_)
        return;
    double amount = 0, top = 0;
    if (!boxnumber(editscroll, tt("Scroll by"), amount) || (!timeplot_ && !boxnumber(edittop, tt("Top"), top)))
        return;
    // The box holds hours while logdays counts in days: 12 hours become 0.5.
    if (timeplot_)
        amount /= 24;
    if (!down)
        amount = -amount;
    if (timeplot_) {
        const double t = plot::logdays(data::stamptodatetime(edittop->text())) + amount;
        // The new date goes back into the box as text, and drawplot reads the start of the page
        // from there.
        edittop->setText(data::datetimetext(plot::logdatetime(t)));
    } else {
        // A top of 1000 with a scroll of 50 becomes 950.00 on the way up and 1050.00 on the way
        // down.
        edittop->setText(data::ltrim(data::floattext(top + amount, 8, 2)));
    }
    drawplot();
}

void Tpflog::applyfilterClick() {
    const QString table = cbotable->currentText().trimmed();
    const QString cond = memcond->toPlainText().trimmed();
    if (table.isEmpty()) {
        showmessage(tt("No table selected"));
        return;
    }
    if (cond.isEmpty()) {
        showmessage(tt("No conditions defined"));
        return;
    }
    // The conditions are checked before they are set, so a refused one leaves the filter in force
    // unchanged. A failure without a message ends quietly.
    if (const Status st = plot::checklogfilter(table, cond); !st) {
        if (!st.message().isEmpty())
            showmessage(st.message());
        return;
    }
    // The filter has to be set before drawplot, which builds the plot again with it.
    plot::set_logfilter(true, table, cond);
    drawplot();
}

void Tpflog::clearfilterClick() {
    // The conditions stay in their box, so the same filter can be applied again.
    plot::set_logfilter(false, cbotable->currentText().trimmed(), QString());
    drawplot();
}

// Saves the records of the chosen table that meet the conditions as a log table of its own. The
// conditions come from the box as it stands now, whether or not they have been applied to the
// plot.
void Tpflog::savefilteredClick() {
    const QString source = cbotable->currentText().trimmed().toUpper();
    if (source.isEmpty()) {
        showmessage(tt("No log table selected"));
        return;
    }
    QString name = logs::plotfilteredlogname(source);
    // D11: Cancel cancels, here as in the log data window.
    if (!inputquery(tt("Save Log"), tt("Name of filtered log table"), name, this))
        return;
    name = name.trimmed().toUpper();
    if (name.isEmpty()) {
        showmessage(tt("New log table name not entered"));
        return;
    }
    // Both names are upper-case by now, so the comparison does not depend on how the name was
    // typed.
    if (name == source) {
        showmessage(tt("New log table name cannot be the same as selected log table"));
        return;
    }
    data::Dataset& logtab = data::table(QStringLiteral("logtab"));
    bool exists = false;
    QString sourcedesc;
    const int ft = logtab.fieldIndex(QStringLiteral("table")), fd = logtab.fieldIndex(QStringLiteral("desc"));
    // One pass answers two questions: whether the new name is taken, and what the description of
    // the source is, for the proposal below.
    for (int r = 0; ft >= 0 && r < logtab.physicalCount(); ++r) {
        const QString t = data::rtrim(logtab.cellString(r, ft)).toUpper();
        if (t == name)
            exists = true;
        if (t == source && fd >= 0)
            sourcedesc = data::rtrim(logtab.cellString(r, fd));
    }
    QString desc;
    // An existing table needs consent to be overwritten, and its description is not asked for:
    // desc stays empty. A new one is offered "Filtered - " and the source's description.
    if (exists) {
        if (!confirm(tt("Log table ") + name + tt(" exists. ") + tt("Over write it?")))
            return;
    } else {
        desc = tt("Filtered - ") + sourcedesc;
        if (!inputquery(tt("Save Log"), tt("Description for filtered log table"), desc, this))
            return;
        desc = desc.toUpper();
    }
    // The source as stored, from the pool (loaded when nobody holds it).
    const int handle = data::openlogpool(source);
    data::Dataset* pooled = data::logpoolset(handle);
    Status st = Status::success();
    // The handle opened above is itself counted, so a count of 1 means that nobody else holds the
    // table and it is read now. A table that others hold and that is active is used as it is in
    // the pool.
    if (pooled && (data::logpoolcount(handle) == 1 || !pooled->active())) {
        data::Dataset def(source);
        if (data::definelogtable(def, source))
            st = data::loadpooled(handle);
    }
    if (st && pooled)
        st = logs::savefilteredlog(*pooled, source, name, desc, memcond->toPlainText().trimmed());
    // Pairs with openlogpool above. No return may be put between the two, or the pool would go on
    // counting a holder that has gone.
    data::releaselogpool(handle);
    if (!st && !st.message().isEmpty())
        showmessage(st.message());
}

void Tpflog::bbprintClick() {
    if (painting_ || plotcode_.isEmpty() || !buildok_)
        return;
    // The code is copied into the drawing function, so the pages printed do not depend on
    // plotcode_ staying the same.
    printplot(
        this, [code = plotcode_] { plot::draw_logplot(code); }, plotcode_);
    // Repaints the paper through its own drawer, which sets the screen page before it draws.
    paper->update();
}

void Tpflog::btnbitmapClick() {
    if (painting_ || plotcode_.isEmpty() || !buildok_)
        return;
    // The folder and the code are joined without a separator, so scendir has to end with one.
    pictureplot(this, shell::context().scendir() + data::rtrim(plotcode_),
                [code = plotcode_] { plot::draw_logplot(code); });
    paper->update();
}

// The answer of the dialog is not looked at: the page is set up again and the plot built again
// even after Cancel.
void Tpflog::btnPrinterClick() {
    dfprinters(this).exec();
    plot::plotinitpage();
    drawplot();
}

void Tpflog::btnscaleClick() {
    if (plotcode_.isEmpty())
        return;
    {
        // The block ends the life of the dialog before the plot is chosen and drawn again.
        Tdflplscale dialog(this);
        dialog.exec();
    }
    setfitmode(1);
    chooseplot(); // the header may have changed: panel and page again, then drawn
}

} // namespace zelkor::app
