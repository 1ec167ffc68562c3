/*
 * Keeps one depth plot on screen while sharing a single plot engine with other plot windows.
 * Showing the window copies the engine's plot code and bit depth and starts Timer1. After that the
 * commands change plotcode_ or bitdepth_, build() hands both to the engine, and the paper calls
 * drawpage() to draw the result. Screen and picture drawing first compare the engine's plot code
 * and state with the window's own, state 1 being a built depth plot, and build again when they
 * differ. While painting_ or buildfailed_ is set, drawpage() draws nothing. The movie is a timed
 * series of Recalc clicks.
 */
#include "plot/tpfdepth.h"

#include "common/busy.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/depthplot.h"
#include "plot/depthwriters.h"
#include "plot/hbqplot.h"
#include "plot/plotframe.h"
#include "plot/plotpaper.h"
#include "plot/plotprinter.h"
#include "plot/plotstate.h"
#include "plot/tdfdplscale.h"
#include "plot/tdfprinters.h"
#include "scenario/plottexts.h"
#include "shell/context.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// The parent owns the new widget, here as in label() and edit(), so no delete is needed. The name
// becomes the Qt object name, by which the widget can be looked up.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* edit(QWidget* parent, const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromLatin1(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// The plot definition editors the column opens, by button.
struct EditorButton {
    const char* name;
    // The ampersand marks the Alt shortcut letter. The four letters C, N, L and A differ, so no
    // two editors compete for a key.
    const char* caption;
    const char* form;
};
constexpr EditorButton kEditors[] = {
    {"btncurve", "&Curves", "tfdplcrv"},
    {"btnnote", "&Notes", "tfdplnot"},
    {"btnline", "&Lines", "tfdpllin"},
    {"btnshade", "Sh&ading", "tfdplshd"},
};

} // namespace

Tpfdepth::Tpfdepth(QWidget* parent)
    : PlotWindow(QStringLiteral("pfdepth"), QStringLiteral("Depth plot"), QStringLiteral("dplhdr"),
                 QStringLiteral("depthplot"), parent) {
    CancelBtn->setFixedWidth(101);
    cboplot->addItem(QString());
    // Must list the members in the order of kEditors: the loops here pair the two arrays by index,
    // so a swap would give a button another editor's caption and form.
    QPushButton** editors[] = {&btncurve, &btnnote, &btnline, &btnshade};
    for (int i = 0; i < 4; ++i)
        *editors[i] = addbutton(kEditors[i].name, kEditors[i].caption);

    // The profile panel: recalculation at a bit depth and the movie over bit depths.
    pnlprof = new QFrame(pnlbuttons);
    pnlprof->setObjectName(QStringLiteral("pnlprof"));
    auto* prof = new QVBoxLayout(pnlprof);
    prof->setContentsMargins(0, 0, 0, 0);
    prof->setSpacing(2);
    prof->addWidget(label(pnlprof, "labpdep", "Profile depth"));
    auto* depthrow = new QHBoxLayout;
    Editpdep = edit(pnlprof, "Editpdep", "");
    labdunit = label(pnlprof, "labdunit", "ft");
    depthrow->addWidget(Editpdep, 1);
    depthrow->addWidget(labdunit);
    prof->addLayout(depthrow);
    auto* tdrow = new QHBoxLayout;
    btntd = button(pnlprof, "btntd", "TD");
    btncsg = button(pnlprof, "btncsg", "Csg");
    tdrow->addWidget(btntd);
    tdrow->addWidget(btncsg);
    prof->addLayout(tdrow);
    btnrecalc = button(pnlprof, "btnrecalc", "Recalc");
    prof->addWidget(btnrecalc);
    prof->addSpacing(8);
    prof->addWidget(label(pnlprof, "labmovie", "Movie"));
    prof->addWidget(label(pnlprof, "labsdep", "Start depth"));
    editsdep = edit(pnlprof, "editsdep", "1000");
    prof->addWidget(editsdep);
    prof->addWidget(label(pnlprof, "labinc", "Increment"));
    editinc = edit(pnlprof, "editinc", "1000");
    prof->addWidget(editinc);
    btnmovie = button(pnlprof, "btnmovie", "Start");
    btnpause = button(pnlprof, "btnpause", "Pause");
    btnpause->hide();
    prof->addWidget(btnmovie);
    prof->addWidget(btnpause);
    addpanel(pnlprof);
    // Measured after the panel is added, so the column is at least as wide as the profile controls
    // need and never under 101 pixels.
    pnlbuttons->setFixedWidth(qMax(101, pnlbuttons->sizeHint().width()));
    // The column stays hidden until drawplot() shows it, because its commands need a plot.
    pnlbuttons->hide();
    paper->setdrawer([this] { drawpage(); });

    movietimer_ = new QTimer(this);
    movietimer_->setObjectName(QStringLiteral("movietimer"));
    movietimer_->setInterval(1000); // a step of the movie takes at least a second

    connect(movietimer_, &QTimer::timeout, this, &Tpfdepth::moviestep);
    for (int i = 0; i < 4; ++i) {
        const QString form = QString::fromLatin1(kEditors[i].form);
        // The form name is captured by value: it is local to the loop and gone when the click
        // comes.
        connect(*editors[i], &QPushButton::clicked, this, [this, form] { btneditorClick(form); });
        // The definition editors come with their own windows; until then their buttons are off.
        (*editors[i])->setEnabled(formRegistered(form));
    }
    connect(btnrecalc, &QPushButton::clicked, this, &Tpfdepth::btnrecalcClick);
    connect(btntd, &QPushButton::clicked, this, &Tpfdepth::btntdClick);
    connect(btncsg, &QPushButton::clicked, this, &Tpfdepth::btncsgClick);
    connect(btnmovie, &QPushButton::clicked, this, &Tpfdepth::btnmovieClick);
    connect(btnpause, &QPushButton::clicked, this, &Tpfdepth::btnpauseClick);
    // The filter lets Enter in the depth box act as Recalc, see eventFilter().
    Editpdep->installEventFilter(this);

    // Creation: the whole screen, the page fitted to the height, nothing drawn yet.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(QPoint(0, 0), screen->availableGeometry().size()));
    else
        resize(1107, 1002);
    readpage();
    setfitmode(1);
    fitpaper();
}

// Reads a number from the scenario record. A missing or closed table, an empty one, an unknown
// field and a blank value all give 0, so callers cannot tell these from a real zero.
double Tpfdepth::scenariofield(const char* name) const {
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    if (!scen || !scen->active() || scen->isEmpty() || !scen->findField(QString::fromLatin1(name)))
        return 0;
    const QVariant v = scen->value(QString::fromLatin1(name));
    if (data::isblank(v))
        return 0;
    return data::texttofloat(data::vartotext(v));
}

void Tpfdepth::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window. The plot, bit depth and movie must survive it, so only a show made by the program
    // sets the window up again.
    if (e->spontaneous())
        return;
    stopmovie();
    // Turns the plot commands away from here on: drawplot(), Recalc, printing, scale and picture
    // return at once while this is set.
    painting_ = true;
    pnlbuttons->hide();
    plotcode_ = plot::current_plotcode();
    const int showstate = plot::plotstate();
    // Taken from the engine rather than the scenario, so that a later rebuild repeats the plot
    // just as it was built before the window opened.
    bitdepth_ = plot::bitdepth();
    buildfailed_ = false;
    plot::plotsetprinting(false);

    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    const bool hasdepth = scen && scen->active() && !scen->isEmpty() && scen->findField(QStringLiteral("depth")) &&
                          !data::isblank(scen->value(QStringLiteral("depth")));
    // The scenario holds feet and the box shows the user's length unit, hence the factor. A blank
    // depth leaves the box empty instead of showing 0.
    Editpdep->setText(hasdepth ? data::alltrim(data::floattext(scenariofield("depth") * data::units().lnfac(), 8, 2))
                               : QString());
    labdunit->setText(data::units().lnlab());

    // Leaving here keeps painting_ set and Timer1 stopped, so the plot commands stay without
    // effect.
    if (showstate != 1)
        return; // nothing built: a blank window with an empty list
    setWindowTitle(translatetext(QStringLiteral("Depth Plot code")) + QStringLiteral(" - ") + plotcode_);
    listplots();
    setfitmode(1);
    Timer1->start();
}

// Refills the list from dplhdr and selects plotcode_. Signals are blocked throughout, since
// filling the box or setting its index would otherwise count as a choice and start a draw.
void Tpfdepth::listplots() {
    cboplot->blockSignals(true);
    cboplot->clear();
    int selected = -1;
    if (data::Dataset* hdr = data::store().find(QStringLiteral("dplhdr")); hdr && hdr->active()) {
        // Both sides are padded to 10 characters before the comparison, so trailing blanks in the
        // table or in plotcode_ do not matter.
        const QString want = data::padr(plotcode_, 10);
        // The table is shared through the store, so the walk puts its current record back
        // afterwards for whoever else relies on it.
        const int keep = hdr->recNo();
        for (hdr->first(); !hdr->eof(); hdr->next()) {
            const QString code = data::vartotext(hdr->value(QStringLiteral("plot")));
            cboplot->addItem(data::padr(code, 10) + QStringLiteral(" - ") +
                             data::vartotext(hdr->value(QStringLiteral("title"))));
            if (data::padr(code, 10) == want)
                selected = cboplot->count() - 1;
        }
        if (keep > 0)
            hdr->setRecNo(keep);
    }
    // An index of -1 means that the table has no row for this plot; the edit text is then cleared
    // too, so the box names no plot.
    cboplot->setCurrentIndex(selected);
    if (selected < 0)
        cboplot->setEditText(QString());
    cboplot->blockSignals(false);
}

// Makes the engine hold this window's plot at this window's bit depth. The result is kept in
// buildfailed_, which stops drawpage() from trying a failed plot again at every repaint.
bool Tpfdepth::build() {
    // A standard plot written in other units gets its texts in these first.
    Status saved;
    scenario::refreshplottexts(plotcode_, saved);
    showfailure(saved);
    // The bit depth belongs to the engine and another window may have changed it, so it is set
    // before each build.
    plot::set_bitdepth(bitdepth_);
    buildfailed_ = !plot::build_depthplot(plotcode_);
    return !buildfailed_;
}

void Tpfdepth::drawplot() {
    dropqueueddraw();
    if (painting_)
        return; // not shown on a built plot yet
    // A row is the code padded to 10 characters, then " - " and the title. "AB" with the title
    // "Test" reads "AB         - Test", whose first 10 characters trimmed on the right give "AB".
    plotcode_ = data::rtrim(cboplot->currentText().left(10));
    // A plot that must be built starts at the scenario's depth. One the engine already holds with
    // current texts is left alone, so Draw Plot after a Recalc keeps the recalculated bit depth.
    if (plot::current_plotcode() != plotcode_ || plot::plotstate() != 1 || plot::dplot_textsstale(plotcode_)) {
        bitdepth_ = scenariofield("depth");
        build();
    } else {
        buildfailed_ = false; // the engine holds this plot as built
    }
    // Decided after the build: the bit depth box and the movie are of use only for a plot that was
    // built and uses profiles.
    pnlprof->setVisible(!buildfailed_ && plot::uses_profiles());
    plot::plotsetprinting(false);
    readpage();
    pnlbuttons->show();
    fitpaper();
    paper->update();
}

// The paper's page: this window's plot at the paper's scale. When the engine
// holds another plot (another window drew since) this window's plot is built
// again at its own bit depth; a plot whose build failed stays undrawn.
void Tpfdepth::drawpage() {
    if (painting_ || buildfailed_ || plotcode_.isEmpty())
        return;
    if ((plot::current_plotcode() != plotcode_ || plot::plotstate() != 1) && !build())
        return;
    // The page is set for the screen after any rebuild and just before drawing, as the engine is
    // also used for printer and picture pages.
    screenpage();
    plot::draw_depthplot(plotcode_);
}

void Tpfdepth::btnscaleClick() {
    if (painting_ || plotcode_.isEmpty())
        return;
    // The dialog edits the plot the engine built last: make sure that is ours.
    if ((plot::current_plotcode() != plotcode_ || plot::plotstate() != 1) && !build())
        return;
    dfdplscale().exec();
    // The dialog rebuilt the plot as it closed (and reported a failure).
    buildfailed_ = plot::current_plotcode() != plotcode_ || plot::plotstate() != 1;
    setfitmode(1);
    btnplotClick();
}

void Tpfdepth::btnPrinterClick() {
    dfprinters().exec();
    plot::plotinitpage();
}

// Draws what is built, without building. After a failed build the callback draws nothing.
void Tpfdepth::printon(QPrinter& printer) {
    printonprinter(printer, [this] {
        if (!buildfailed_)
            plot::draw_depthplot(plotcode_);
    });
}

void Tpfdepth::bbprintClick() {
    if (painting_ || plotcode_.isEmpty())
        return;
    // Printing always builds the plot afresh.
    if (!build()) {
        paper->update();
        return;
    }
    const auto draw = [this] {
        if (!buildfailed_)
            plot::draw_depthplot(plotcode_);
    };
    // Without a printer: the same question and PDF file as the other plot windows.
    if (plotprintername().isEmpty())
        printplot(this, draw, plotcode_);
    else
        previewplot(this, draw, plotcode_);
    paper->update();
}

void Tpfdepth::btnbitmapClick() {
    if (painting_ || plotcode_.isEmpty())
        return;
    // The scenario directory and the trimmed plot code form the proposed file name. The callback
    // checks the engine again when the picture is really drawn, because another window may have
    // built its plot while the dialog was open.
    pictureplot(this, shell::context().scendir() + data::rtrim(plotcode_), [this] {
        if (buildfailed_)
            return;
        if ((plot::current_plotcode() != plotcode_ || plot::plotstate() != 1) && !build())
            return;
        plot::draw_depthplot(plotcode_);
    });
    paper->update();
}

void Tpfdepth::btneditorClick(const QString& formName) {
    const QString code = data::padr(cboplot->currentText(), 10);
    if (formName == QLatin1String("tfdplshd"))
        plotcode_ = code;
    // The editor takes this window's place: it is opened with the plot code followed by " 1", and
    // the window closes.
    opendetailform(formName, code + QStringLiteral(" 1"));
    close();
}

void Tpfdepth::btnrecalcClick() {
    if (painting_ || plotcode_.isEmpty())
        return;
    double depth = 0;
    if (!boxnumber(Editpdep, translatetext(QStringLiteral("Profile depth")), depth))
        return; // the plot stays at the depth it shows
    const double lnfac = data::units().lnfac();
    // The box is in display units and bitdepth_ in feet. With a factor of 0.3048, an entry of 3048
    // gives 10000 ft. A factor of 0 gives 0 instead of a division by zero.
    bitdepth_ = lnfac != 0 ? depth / lnfac : 0;
    // The result needs no test here: a failure sets buildfailed_, and the repaint then leaves the
    // page undrawn.
    build();
    paper->update();
}

// Goes through the box and Recalc, as btncsgClick() does, so the plot is built at the depth the
// user sees, rounded as shown.
void Tpfdepth::btntdClick() {
    Editpdep->setText(data::alltrim(data::floattrim(scenariofield("depth") * data::units().lnfac(), 8, 2)));
    btnrecalcClick();
}

void Tpfdepth::btncsgClick() {
    Editpdep->setText(data::alltrim(data::floattrim(scenariofield("casing") * data::units().lnfac(), 8, 2)));
    btnrecalcClick();
}

bool Tpfdepth::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Editpdep && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnrecalcClick();
            Editpdep->selectAll();
            // The key is consumed here, so Enter does not travel on to the window. The text was
            // selected just before, ready to be typed over.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Start and Stop share this button, and movierunning_ tells which is meant. Both boxes are read
// before any state changes, so a bad entry leaves the movie stopped.
void Tpfdepth::btnmovieClick() {
    if (movierunning_) {
        stopmovie();
        return;
    }
    double start = 0, inc = 0;
    if (!boxnumber(editsdep, translatetext(QStringLiteral("Start depth")), start) ||
        !boxnumber(editinc, translatetext(QStringLiteral("Increment")), inc))
        return;
    movierunning_ = true;
    moviepaused_ = false;
    btnmovie->setText(translatetext(QStringLiteral("Stop")));
    btnpause->setText(translatetext(QStringLiteral("Pause")));
    btnpause->show();
    // The three movie depths are in display units, like the boxes they come from and go to; only
    // btnrecalcClick() converts to feet.
    movietd_ = float(scenariofield("depth") * data::units().lnfac());
    moviedepth_ = float(start);
    movieinc_ = float(inc);
    // The first step runs at once instead of a second later. It may also be the last, when the
    // start is at or below the total depth, and then the timer must not start.
    moviestep();
    if (movierunning_)
        movietimer_->start();
}

// One step of the movie: the profile at the next depth, and at the total
// depth as the last step. An increment of 0 or less runs until Stop.
void Tpfdepth::moviestep() {
    // A tick while paused or busy is skipped without moving moviedepth_, so no depth is left out.
    if (!movierunning_ || moviepaused_ || isbusy())
        return;
    // With a start and increment of 1000 and a total depth of 3500, the steps are 1000, 2000, 3000
    // and 3500. With a total depth of 3000 they are 1000, 2000 and 3000: the strict comparison
    // keeps the last depth from being drawn twice.
    if (movietd_ > moviedepth_) {
        Editpdep->setText(data::alltrim(data::floattrim(moviedepth_, 8, 2)));
        btnrecalcClick();
        moviedepth_ += movieinc_;
        return;
    }
    Editpdep->setText(data::alltrim(data::floattrim(movietd_, 8, 2)));
    btnrecalcClick();
    stopmovie();
}

// Also called on showing and closing, so it must work when no movie runs. It resets the captions
// as well as the flags.
void Tpfdepth::stopmovie() {
    movietimer_->stop();
    movierunning_ = false;
    moviepaused_ = false;
    btnmovie->setText(translatetext(QStringLiteral("Start")));
    btnpause->setText(translatetext(QStringLiteral("Pause")));
    btnpause->hide();
}

void Tpfdepth::btnpauseClick() {
    if (!movierunning_)
        return;
    // The timer keeps ticking during a pause and moviestep() ignores it, so Resume goes on at the
    // next tick with the next depth.
    moviepaused_ = !moviepaused_;
    btnpause->setText(translatetext(moviepaused_ ? QStringLiteral("Resume") : QStringLiteral("Pause")));
}

void Tpfdepth::closeEvent(QCloseEvent* e) {
    // Both timers are stopped so that no later tick builds or draws for a closed window.
    stopmovie();
    Timer1->stop();
    QWidget::closeEvent(e);
}

} // namespace zelkor::app
