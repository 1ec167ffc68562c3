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
#include "plotdef/detaileditor.h"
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
    QLineEdit* Tpfpath::*box;
};
constexpr RotField kRotFields[] = {{"rotfact", &Tpfpath::editrot},
                                   {"elevfact", &Tpfpath::editelev},
                                   {"step", &Tpfpath::editstep},
                                   {"pause", &Tpfpath::editpause}};

data::Dataset* scenariorecord() {
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    return scen && scen->active() && !scen->isEmpty() ? scen : nullptr;
}

} // namespace

Tpfpath::Tpfpath(QWidget* parent)
    : PlotWindow(QStringLiteral("pfpath"), QStringLiteral("Path plot"), "pplhdr", parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    CancelBtn->setFixedWidth(125);
    bbprint = addbutton("bbprint", "&Print");
    btnbitmap = addbutton("btnbitmap", "&Bitmap");
    btnPrinter = addbutton("btnPrinter", "Set Printer");
    btnscale = addbutton("btnscale", "&Scale");
    btnfitwidth = addbutton("btnfitwidth", "&Width");
    btnfitheight = addbutton("btnfitheight", "&Height");
    btncurve = addbutton("btncurve", "&Curves");

    // The 3-D panel: view, animation and saving the settings.
    pnlrot = new QFrame(pnlbuttons);
    pnlrot->setObjectName(QStringLiteral("pnlrot"));
    auto* grid = new QGridLayout(pnlrot);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    auto label = [this](const char* text) { return new QLabel(translatetext(QString::fromLatin1(text)), pnlrot); };
    auto edit = [this](const char* name, const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), pnlrot);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(52);
        return e;
    };
    grid->addWidget(label("3Dplots"), 0, 0, 1, 2);
    bbsave = new QPushButton(pnlrot);
    bbsave->setObjectName(QStringLiteral("bbsave"));
    bbsave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bbsave->setToolTip(translatetext(QStringLiteral("Save the 3D settings")));
    grid->addWidget(bbsave, 0, 2);
    const struct {
        const char* caption;
        QLineEdit** box;
        const char* name;
        const char* text;
        const char* unit;
    } rows[] = {{"Rot Angle", &editrot, "editrot", "0", "deg"},
                {"Elev  fact", &editelev, "editelev", "0.5", "0-1"},
                {"Step", &editstep, "editstep", "5", "deg"},
                {"Pause", &editpause, "editpause", "100", "ms"}};
    int r = 1;
    for (const auto& row : rows) {
        grid->addWidget(label(row.caption), r, 0);
        *row.box = edit(row.name, row.text);
        grid->addWidget(*row.box, r, 1);
        grid->addWidget(label(row.unit), r, 2);
        ++r;
    }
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
    chkcentre = new QCheckBox(translatetext(QStringLiteral("Centre Z axis")), pnlrot);
    chkcentre->setObjectName(QStringLiteral("chkcentre"));
    grid->addWidget(chkcentre, r++, 0, 1, 3);
    addpanel(pnlrot);
    pnlbuttons->setFixedWidth(qMax(125, pnlbuttons->sizeHint().width()));

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);

    paper->setdrawer([this] { drawpage(); });
    connect(Timer1, &QTimer::timeout, this, &Tpfpath::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, [this] {
        // A tick that arrives while the program is busy is skipped, never nested.
        if (!isbusy())
            btnincClick(false);
    });
    connect(btnhelp, &QToolButton::clicked, this, [] { showhelp(QStringLiteral("pathplot")); });
    connect(bbprint, &QPushButton::clicked, this, &Tpfpath::bbprintClick);
    connect(btnbitmap, &QPushButton::clicked, this, &Tpfpath::btnbitmapClick);
    connect(btnPrinter, &QPushButton::clicked, this, &Tpfpath::btnPrinterClick);
    connect(btnscale, &QPushButton::clicked, this, &Tpfpath::btnscaleClick);
    connect(btnfitwidth, &QPushButton::clicked, this, [this] {
        setfitmode(0);
        drawplot();
    });
    connect(btnfitheight, &QPushButton::clicked, this, [this] {
        setfitmode(1);
        drawplot();
    });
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
    if (e->spontaneous())
        return;
    shell::Context& ctx = shell::context();
    planmode_ = ctx.flag;
    btncurve->setVisible(!planmode_);
    stopanimation();
    painting_ = true;
    buildfailed_ = false;
    plotcode_ = plot::current_plotcode();
    const int showstate = plot::plotstate();
    set_rot();
    data::Dataset* scen = scenariorecord();
    // A field never set (a scenario made before the settings were saved) keeps the box's own value.
    for (const RotField& f : kRotFields)
        if (scen && scen->findField(QString::fromLatin1(f.field)) &&
            !data::isblank(scen->value(QString::fromLatin1(f.field))))
            (this->*f.box)->setText(data::vartotext(scen->value(QString::fromLatin1(f.field))));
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

void Tpfpath::Timer1Timer() {
    Timer1->stop();
    painting_ = false;
    drawplot();
}

void Tpfpath::setview() {
    const float elevation = data::limitsingle(float(data::texttofloat(editelev->text())), 0, 1);
    editelev->setText(data::floattrim(elevation, 5, 2));
    plot::set_3dview(chkcentre->isChecked(), float(data::texttofloat(editrot->text())), elevation);
}

bool Tpfpath::build(bool save) {
    setview();
    buildfailed_ = !plot::build_pathplot(plotcode_, save);
    return !buildfailed_;
}

void Tpfpath::drawplot() {
    if (painting_)
        return; // not shown on a built plot yet
    if (!chosencode().isEmpty())
        plotcode_ = chosencode();
    if (plotcode_.isEmpty())
        return;
    // The view may have changed: build every time. The animation does not save at every tick.
    build(!animating_);
    setWindowTitle(translatetext(QStringLiteral("Path Plot code")) + QStringLiteral(" - ") + plotcode_);
    if (!animating_)
        set_rot();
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
    const plot::View3d& v = plot::pathplot().view;
    const bool sameview = v.centre3d == chkcentre->isChecked() &&
                          v.rot3d == float(data::texttofloat(editrot->text())) &&
                          v.elev3d == data::limitsingle(float(data::texttofloat(editelev->text())), 0, 1);
    if ((plot::current_plotcode() != plotcode_ || plot::plotstate() != 2 || !sameview) && !build(false))
        return;
    screenpage();
    plot::draw_pathplot(plotcode_);
}

// The rotation panel is shown for plots with a 3-D graph (the plot built last).
void Tpfpath::set_rot() {
    bool any = false;
    const plot::PathPlot& pp = plot::pathplot();
    if (plot::plotstate() == 2)
        for (int n = 1; n <= pp.count; ++n)
            any = any || pp.graphs[size_t(n)].type == QLatin1String("3");
    pnlrot->setVisible(any);
}

void Tpfpath::btnincClick(bool dec) {
    float step = float(data::texttofloat(editstep->text()));
    if (dec)
        step = -step;
    const float rotation = plot::pathrotation(float(data::texttofloat(editrot->text())), step);
    editrot->setText(data::floattrim(rotation, 6, 2));
    drawplot();
}

void Tpfpath::btnstartClick() {
    if (animating_) {
        stopanimation();
        // The scales the animation settled are saved once, now.
        if (!painting_ && !plotcode_.isEmpty())
            build(true);
        return;
    }
    animating_ = true;
    btnstart->setText(QStringLiteral("&") + translatetext(QStringLiteral("Animation - Stop")));
    const int pause = data::texttoint(editpause->text());
    // A pause of 0 or less never ticks (as a platform timer of interval 0).
    if (pause > 0) {
        Timer2->setInterval(pause);
        Timer2->start();
    }
}

void Tpfpath::stopanimation() {
    Timer2->stop();
    animating_ = false;
    btnstart->setText(QStringLiteral("&") + translatetext(QStringLiteral("Animation - Start")));
}

void Tpfpath::bbsaveClick() {
    data::Dataset* scen = scenariorecord();
    if (!scen)
        return;
    data::editrecord(*scen);
    for (const RotField& f : kRotFields)
        if (scen->findField(QString::fromLatin1(f.field)))
            scen->setValue(QString::fromLatin1(f.field), QString::fromLatin1(f.field) == QLatin1String("pause")
                                                             ? QVariant(data::texttoint((this->*f.box)->text()))
                                                             : QVariant(data::texttofloat((this->*f.box)->text())));
    scen->post();
    const Status st = data::savescen(*scen, QStringLiteral("scenario"));
    if (!st)
        data::showmessage(st.message());
}

int Tpfpath::narrowwidth() const {
    return 2 * pnlbuttons->width();
}

template <typename F> void Tpfpath::narrowed(F&& dialog) {
    if (!planmode_) {
        dialog();
        return;
    }
    // Only the buttons stay: the plot list and the paper would hold the window wide.
    const int width = this->width();
    cboplot->hide();
    prscroll->hide();
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumWidth(0);
    resize(narrowwidth(), height());
    dialog();
    cboplot->show();
    prscroll->show();
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    resize(width, height());
}

void Tpfpath::btnscaleClick() {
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
    const QString code = data::padr(chosencode().isEmpty() ? plotcode_ : chosencode(), 10);
    opendetaileditor(QStringLiteral("tfpplcrv"), code + QStringLiteral(" 1"));
    close();
}

void Tpfpath::closeEvent(QCloseEvent* e) {
    if (animating_) {
        stopanimation();
        if (!plotcode_.isEmpty() && !buildfailed_)
            build(true);
    }
    Timer1->stop();
    QWidget::closeEvent(e);
}

} // namespace zelkor::app
