/*
 * Shows a path plot and lets the user turn its 3-D view by hand or by animation. The view is part
 * of what the engine builds, so each change goes through drawplot(), which sets the view, builds
 * and repaints, whereas a plain repaint builds only if the engine holds another plot or view.
 * State 2 marks a built path plot. Builds carry a save flag: animation ticks and repaints leave it
 * off, and one saving build follows when the animation ends. In plan mode the window shrinks to
 * its buttons while a dialog is open.
 */
#include "plot/tpfpath.h"

#include "common/busy.h"
#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/hbqplot.h"
#include "plot/pathplot.h"
#include "plot/plotframe.h"
#include "plot/plotpaper.h"
#include "plot/plotprinter.h"
#include "plot/plotstate.h"
#include "plot/tdfpplscale.h"
#include "plot/tdfprinters.h"
#include "shell/context.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// The scenario record's fields that hold the animation settings, by edit box.
struct RotField {
    const char* field;
    // A pointer to member, so one constant table serves every window; it is applied with this->*.
    QLineEdit* Tpfpath::*box;
};
// The order is tied to the values array in bbsaveClick(), which is matched to this table by index.
constexpr RotField kRotFields[] = {{"rotfact", &Tpfpath::editrot},
                                   {"elevfact", &Tpfpath::editelev},
                                   {"step", &Tpfpath::editstep},
                                   {"pause", &Tpfpath::editpause}};

// Gives the open scenario table when it has a record, otherwise null. Callers must test for null
// before using it.
data::Dataset* scenariorecord() {
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    return scen && scen->active() && !scen->isEmpty() ? scen : nullptr;
}

} // namespace

Tpfpath::Tpfpath(QWidget* parent)
    : PlotWindow(QStringLiteral("pfpath"), QStringLiteral("Path plot"), QStringLiteral("pplhdr"),
                 QStringLiteral("pathplot"), parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    CancelBtn->setFixedWidth(125);
    btncurve = addbutton("btncurve", "&Curves");

    // The 3-D panel: view, animation and saving the settings.
    pnlrot = new QFrame(pnlbuttons);
    pnlrot->setObjectName(QStringLiteral("pnlrot"));
    auto* grid = new QGridLayout(pnlrot);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(translatetext(QStringLiteral("3Dplots")), pnlrot), 0, 0, 1, 2);
    bbsave = new QPushButton(pnlrot);
    bbsave->setObjectName(QStringLiteral("bbsave"));
    bbsave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bbsave->setToolTip(translatetext(QStringLiteral("Save the 3D settings")));
    grid->addWidget(bbsave, 0, 2);
    // The call returns the next free grid row, and the controls below continue from it.
    int r = addviewrows(grid, pnlrot, 1, 52);
    btnstart = new QPushButton(QStringLiteral("&") + translatetext(QStringLiteral("Animation - Start")), pnlrot);
    btnstart->setObjectName(QStringLiteral("btnstart"));
    grid->addWidget(btnstart, r++, 0, 1, 3);
    btndec = new QPushButton(translatetext(QStringLiteral("&Dec")), pnlrot);
    btndec->setObjectName(QStringLiteral("btndec"));
    btninc = new QPushButton(translatetext(QStringLiteral("&Inc")), pnlrot);
    btninc->setObjectName(QStringLiteral("btninc"));
    auto* incdec = new QHBoxLayout;
    incdec->addWidget(btndec);
    incdec->addWidget(btninc);
    grid->addLayout(incdec, r++, 0, 1, 3);
    // The callback is one step forward, the same as a click on Inc, so animation and manual steps
    // share one path through btnincClick().
    makeviewcontrols(pnlrot, this, btnstart, [this] { btnincClick(false); });
    grid->addWidget(chkcentre, r++, 0, 1, 3);
    addpanel(pnlrot);
    pnlbuttons->setFixedWidth(qMax(125, pnlbuttons->sizeHint().width()));

    paper->setdrawer([this] { drawpage(); });
    connect(btncurve, &QPushButton::clicked, this, &Tpfpath::btncurveClick);
    // The curve editor comes with its own window; until then its button is off.
    btncurve->setEnabled(formRegistered(QStringLiteral("tfpplcrv")));
    connect(btninc, &QPushButton::clicked, this, [this] { btnincClick(false); });
    connect(btndec, &QPushButton::clicked, this, [this] { btnincClick(true); });
    connect(btnstart, &QPushButton::clicked, this, &Tpfpath::btnstartClick);
    connect(bbsave, &QPushButton::clicked, this, &Tpfpath::bbsaveClick);
    connect(chkcentre, &QCheckBox::toggled, this, [this] {
        if (!painting_)
            drawplot();
    });

    resize(1289, 789);
    readpage();
    fitpaper();
}

void Tpfpath::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Being restored by the window system must not reset the view boxes or stop a running
    // animation.
    if (e->spontaneous())
        return;
    shell::Context& ctx = shell::context();
    // Copied at opening, so a later change of the shared flag does not alter this window. Plan
    // mode hides the curve button and makes narrowed() shrink the window.
    planmode_ = ctx.flag;
    btncurve->setVisible(!planmode_);
    stopanimation();
    // Set before the boxes are filled, so that nothing set off by the new values can build a plot
    // halfway through the setup.
    painting_ = true;
    buildfailed_ = false;
    plotcode_ = plot::current_plotcode();
    const int showstate = plot::plotstate();
    pnlrot->setVisible(has3dgraph());
    data::Dataset* scen = scenariorecord();
    // A field never set (a scenario made before the settings were saved) keeps the box's own value.
    for (const RotField& f : kRotFields)
        if (scen && scen->findField(QString::fromLatin1(f.field)) &&
            !data::isblank(scen->value(QString::fromLatin1(f.field))))
            (this->*f.box)->setText(data::vartotext(scen->value(QString::fromLatin1(f.field))));
    // The title, plot list and timer are skipped, and painting_ stays set, so the drawing commands
    // return at once.
    if (showstate != 2)
        return; // nothing built: a blank window
    setWindowTitle(translatetext(QStringLiteral("Path Plot code")) + QStringLiteral(" - ") + plotcode_);
    fillplotlist(plotcode_);
    setfitmode(1);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        setGeometry(QRect(avail.topLeft(), QSize(avail.width(), avail.height() - 30)));
    }
    Timer1->start();
}

// Hands the window's view to the engine and then builds with it; the other order would build with
// the view of whichever window came last. A failure is remembered so that repaints do not try
// again.
bool Tpfpath::build(bool save) {
    setview();
    buildfailed_ = !plot::build_pathplot(plotcode_, save);
    return !buildfailed_;
}

void Tpfpath::drawplot() {
    if (painting_)
        return; // not shown on a built plot yet
    // An empty choice keeps the present plot, so a cleared list box does not lose it.
    if (!chosencode().isEmpty())
        plotcode_ = chosencode();
    if (plotcode_.isEmpty())
        return;
    // The view may have changed: build every time. The animation does not save at every tick.
    build(!animating());
    setWindowTitle(translatetext(QStringLiteral("Path Plot code")) + QStringLiteral(" - ") + plotcode_);
    // During the animation the panel is left as it is, since it holds the button that stops the
    // animation.
    if (!animating())
        pnlrot->setVisible(has3dgraph());
    plot::plotsetprinting(false);
    readpage();
    fitpaper();
    paper->update();
}

// The paper's page: this window's plot and view. When another window drew
// since, the engine holds its plot or view: this one is built again first.
void Tpfpath::drawpage() {
    if (painting_ || buildfailed_ || plotcode_.isEmpty())
        return;
    // The view is compared as well as the code, because two windows may show the same plot from
    // different angles. A repaint is no change by the user, so this build does not save.
    if ((plot::current_plotcode() != plotcode_ || plot::plotstate() != 2 || !sameview()) && !build(false))
        return;
    screenpage();
    plot::draw_pathplot(plotcode_);
}

// A step that stepview() refuses leaves the plot as it is, without a build.
void Tpfpath::btnincClick(bool dec) {
    if (!stepview(dec))
        return;
    drawplot();
}

void Tpfpath::btnstartClick() {
    // The scales the animation settled are saved once, as it stops.
    if (toggleanimation() && !painting_ && !plotcode_.isEmpty())
        build(true);
}

void Tpfpath::bbsaveClick() {
    data::Dataset* scen = scenariorecord();
    // readview() takes the boxes into rot_, elev_, step_ and pause_, so the values saved are those
    // on display even if no plot was drawn with them.
    if (!scen || !readview())
        return; // nothing saved while a box does not read
    const QVariant values[] = {rot_, elev_, step_, pause_};
    // The record must be in edit mode before a field is set, and post() must end the edit before
    // the scenario is saved. Fields that the table lacks are passed over.
    data::editrecord(*scen);
    for (size_t i = 0; i < std::size(kRotFields); ++i)
        if (scen->findField(QString::fromLatin1(kRotFields[i].field)))
            scen->setValue(QString::fromLatin1(kRotFields[i].field), values[i]);
    scen->post();
    const Status st = data::savescen(*scen, QStringLiteral("scenario"));
    if (!st)
        data::showmessage(st.message());
}

int Tpfpath::narrowwidth() const {
    return 2 * pnlbuttons->width();
}

// Runs a modal dialog with the window cut down to its button column in plan mode, and restores the
// width afterwards. The dialog must have finished when the callable returns, since the plot comes
// back right after it.
template <typename F> void Tpfpath::narrowed(F&& dialog) {
    if (!planmode_) {
        dialog();
        return;
    }
    // Only the buttons stay: the plot list and the paper would hold the window wide.
    const int width = this->width();
    cboplot->hide();
    prscroll->hide();
    // The layout would otherwise hold the window at its minimum size and the resize would stop
    // short. With a button column of 125 pixels the target width is 250.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumWidth(0);
    resize(narrowwidth(), height());
    dialog();
    cboplot->show();
    prscroll->show();
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    // Only the width is put back to its old value; the height is the one the window has now.
    resize(width, height());
}

void Tpfpath::btnscaleClick() {
    // The dialog is opened only on a plot that is built, and a build needed for it saves, as an
    // ordinary draw does.
    if (painting_ || plotcode_.isEmpty())
        return;
    // The dialog edits the plot the engine built last: make sure that is ours.
    if ((plot::current_plotcode() != plotcode_ || plot::plotstate() != 2) && !build(true))
        return;
    narrowed([this] { dfpplscale(this).exec(); });
    setfitmode(1);
    drawplot();
}

void Tpfpath::btnPrinterClick() {
    narrowed([this] { dfprinters(this).exec(); });
}

void Tpfpath::btnbitmapClick() {
    if (painting_ || plotcode_.isEmpty())
        return;
    narrowed([this] {
        pictureplot(this, shell::context().scendir() + data::rtrim(plotcode_), [this] {
            // The check runs when the picture is drawn, after the dialog, and builds without
            // saving if the engine has moved to another plot.
            if (!buildfailed_ && (plot::current_plotcode() == plotcode_ || build(false)))
                plot::draw_pathplot(plotcode_);
        });
    });
    paper->update();
}

void Tpfpath::printon(QPrinter& printer) {
    printonprinter(printer, [this] {
        if (!buildfailed_)
            plot::draw_pathplot(plotcode_);
    });
}

void Tpfpath::bbprintClick() {
    if (painting_ || plotcode_.isEmpty() || buildfailed_)
        return;
    printplot(
        this, [this] { plot::draw_pathplot(plotcode_); }, plotcode_);
    paper->update();
}

void Tpfpath::btncurveClick() {
    // The plot chosen in the list wins over the one drawn. The code is padded to 10 characters
    // before " 1" is added, so the number stands at a fixed place for short codes.
    const QString code = data::padr(chosencode().isEmpty() ? plotcode_ : chosencode(), 10);
    opendetailform(QStringLiteral("tfpplcrv"), code + QStringLiteral(" 1"));
    close();
}

void Tpfpath::closeEvent(QCloseEvent* e) {
    // Tested before stopping, because stopanimation() ends the very state asked for. The ticks did
    // not save, so closing during an animation makes the one saving build that the Start button
    // makes on stopping.
    if (animating()) {
        stopanimation();
        if (!plotcode_.isEmpty() && !buildfailed_)
            build(true);
    }
    Timer1->stop();
    QWidget::closeEvent(e);
}

} // namespace zelkor::app
