/*
 * Shows one path plot on a paper widget shaped like the printer page, with controls that turn the
 * view and store its settings. Buttons, rotation steps and panel resizes end in btnplotClick(),
 * which builds the plot, refits the paper and asks for a repaint; the paper then calls drawpage().
 * The built plot and its view belong to a plot layer shared with other windows, so drawpage() and
 * btnscaleClick() check that it is still this pane's and rebuild if not. built_ holds the result
 * of the last build and blocks drawing after a failed one.
 */
#include "pathplan/planpreview.h"

#include "common/busy.h"
#include "common/dialogparts.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/hbqplot.h"
#include "plot/pathplot.h"
#include "plot/plotframe.h"
#include "plot/plotpaper.h"
#include "plot/plotstate.h"
#include "plot/tdfpplscale.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

QString tt(const char* text) {
    return translatetext(QString::fromUtf8(text));
}

// Null unless the table exists, is open and has a row, so callers must test the result before
// reading or editing a field.
data::Dataset* scenariorecord() {
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    return scen && scen->active() && !scen->isEmpty() ? scen : nullptr;
}

// The plot type buttons; each one's code is its name from the fourth letter.
constexpr std::pair<const char*, const char*> kPlotButtons[] = {
    {"btnplan", "&Plan"}, {"btnvertsect", "&VS"},         {"btnunwrapped", "&Unwrap"}, {"btnreach", "&Reach"},
    {"btn3d", "&3D"},     {"btncomposite", "C&omposite"}, {"btndogleg", "&Dogleg"}};

} // namespace

// plotcode is kept by reference: the host's string must outlive this widget, and a plot chosen
// here changes the host's value too.
PlanPreview::PlanPreview(QString& plotcode, QWidget* parent, bool plotButtons) : QWidget(parent), plotcode_(plotcode) {
    setObjectName(QStringLiteral("planpreview"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const char* name, const char* caption) {
        auto* b = new QPushButton(tt(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btnplot = button("btnplot", "&Draw Plot");
    connect(btnplot, &QPushButton::clicked, this, &PlanPreview::btnplotClick);
    btnscale = button("btnscale", "&Scale");
    connect(btnscale, &QPushButton::clicked, this, &PlanPreview::btnscaleClick);
    bar->addSpacing(10);
    for (const auto& [name, caption] : kPlotButtons) {
        if (!plotButtons)
            break;
        QPushButton* b = button(name, caption);
        b->setToolTip(tt("Generate plot definitions"));
        const QString n = QLatin1String(name);
        connect(b, &QPushButton::clicked, this, [this, n] { plotbuttonClick(n); });
    }
    bar->addStretch(1);
    lay->addLayout(bar);

    auto* body = new QHBoxLayout;
    pnlpaper = new QFrame(this);
    pnlpaper->setObjectName(QStringLiteral("pnlpaper"));
    pnlpaper->setFrameShape(QFrame::StyledPanel);
    // The paper is sized by hand in layoutpaper(), not by a layout, so panel resizes have to be
    // caught in eventFilter().
    pnlpaper->installEventFilter(this);
    paper = new PlotPaper(pnlpaper);
    paper->setObjectName(QStringLiteral("paper"));
    paper->setdrawer([this] { drawpage(); });
    body->addWidget(pnlpaper, 1);

    // The 3-D panel: the view, its steps and the animation.
    pnlrot = new QFrame(this);
    pnlrot->setObjectName(QStringLiteral("pnlrot"));
    auto* g = new QGridLayout(pnlrot);
    g->setContentsMargins(2, 0, 2, 0);
    g->setVerticalSpacing(2);
    g->addWidget(new QLabel(tt("3Dplots"), pnlrot), 0, 0, 1, 3);
    // r is the first grid row left free under the view boxes; the buttons below are placed
    // relative to it.
    const int r = addviewrows(g, pnlrot, 1, 56);
    btninc = new QPushButton(tt("&Increase"), pnlrot);
    btninc->setObjectName(QStringLiteral("btninc"));
    btndec = new QPushButton(tt("&Decrease"), pnlrot);
    btndec->setObjectName(QStringLiteral("btndec"));
    g->addWidget(btninc, r, 0, 1, 3);
    g->addWidget(btndec, r + 1, 0, 1, 3);
    btnanimate = new QPushButton(QStringLiteral("&") + tt("Animation - Start"), pnlrot);
    btnanimate->setObjectName(QStringLiteral("btnanimate"));
    g->addWidget(btnanimate, r + 2, 0, 1, 3);
    // Each animation step goes the same way as Increase, and so through btnplotClick().
    makeviewcontrols(pnlrot, this, btnanimate, [this] { btnincClick(false); });
    g->addWidget(chkcentre, r + 3, 0, 1, 3);
    bbsave = new QPushButton(tt("Save"), pnlrot);
    bbsave->setObjectName(QStringLiteral("bbsave"));
    bbsave->setToolTip(tt("Save the 3D settings"));
    g->addWidget(bbsave, r + 4, 0, 1, 3);
    g->setRowStretch(r + 5, 1);
    for (QPushButton* b : {btninc, btndec, btnanimate, bbsave})
        b->setAutoDefault(false);
    body->addWidget(pnlrot);
    lay->addLayout(body, 1);

    connect(btninc, &QPushButton::clicked, this, [this] { btnincClick(false); });
    connect(btndec, &QPushButton::clicked, this, [this] { btnincClick(true); });
    connect(btnanimate, &QPushButton::clicked, this, &PlanPreview::btnanimateClick);
    connect(bbsave, &QPushButton::clicked, this, &PlanPreview::bbsaveClick);
    connect(chkcentre, &QCheckBox::toggled, this, [this] { btnplotClick(); });
    readaspect();
}

// Only the boxes change here; the values reach the plot at the next build, through setview().
void PlanPreview::loadview() {
    const data::Dataset* scen = scenariorecord();
    if (!scen)
        return;
    // A field never set keeps the box's own value.
    for (const auto& [field, box] : {std::pair{"rotfact", editrot}, std::pair{"elevfact", editelev}})
        if (scen->findField(QLatin1String(field)) && !data::isblank(scen->value(QLatin1String(field))))
            box->setText(data::vartotext(scen->value(QLatin1String(field))));
}

// The view is set before the plot is built, so the build uses the current boxes. An empty plot
// code builds nothing and leaves built_ false.
bool PlanPreview::build(bool save) {
    const QString elevation = setview();
    // The start page's box of the host window shows the elevation drawn.
    if (QWidget* host = window())
        if (auto* start = host->findChild<QLineEdit*>(QStringLiteral("editelevfact")))
            start->setText(elevation);
    built_ = !plotcode_.isEmpty() && plot::build_pathplot(plotcode_, save);
    return built_;
}

// Width over height as a real number: a page of 2000 by 2500 gives 0.8. A page without height
// gives 1.0 instead of a division by zero.
void PlanPreview::readaspect() {
    plot::plotinitpage();
    const plot::PrinterPage& page = plot::plotlayer().page;
    aspect_ = page.height > 0 ? double(page.width) / page.height : 1.0;
}

// The largest paper of the page's proportions that fits the panel. In a panel of 800 by 400 (ratio
// 2), an aspect of 0.5 is limited by the height and gives 200 by 400; an aspect of 4 is limited by
// the width and gives 800 by 200. The lower bound of 1 keeps the division valid for a collapsed
// panel.
void PlanPreview::layoutpaper() {
    const int w = qMax(1, pnlpaper->width()), h = qMax(1, pnlpaper->height());
    if (aspect_ <= double(w) / h)
        paper->resize(qMax(1, int(h * aspect_)), h);
    else
        paper->resize(w, qMax(1, int(w / aspect_)));
    paper->move(0, 0);
}

void PlanPreview::btnplotClick() {
    if (plotcode_.isEmpty())
        plotcode_ = QStringLiteral("COMPOSITE");
    // Each animation tick builds without saving; the settled scales are saved when it stops.
    build(!animating());
    // Showing or hiding this panel changes the paper panel's width, which queues one more draw
    // through eventFilter(); that draw finds the visibility already right, so it ends there.
    if (!animating())
        pnlrot->setVisible(built_ && has3dgraph());
    plot::plotsetprinting(false);
    readaspect();
    layoutpaper();
    paper->update();
}

void PlanPreview::drawpage() {
    if (!built_ || plotcode_.isEmpty())
        return;
    // Another window may have built its own plot or view since: build ours again.
    if ((plot::current_plotcode() != plotcode_ || plot::plotstate() != 2 || !sameview()) && !build(false))
        return;
    plot::plotinitpage();
    const plot::PrinterPage& page = plot::plotlayer().page;
    plot::plotsetaspect(page.width, page.height);
    plot::plotsetscreenscale(paper->height(), plot::plotpageheight());
    plot::draw_pathplot(plotcode_);
}

// "btnvertsect" gives "VERTSECT": three letters are skipped and at most ten kept, so a longer code
// would be cut.
void PlanPreview::plotbuttonClick(const QString& buttonName) {
    if (showPlotPage)
        showPlotPage();
    plotcode_ = buttonName.mid(3, 10).toUpper().trimmed();
    btnplotClick();
}

void PlanPreview::btnscaleClick() {
    if (plotcode_.isEmpty())
        return;
    // The dialog edits the plot built last: make sure that is ours.
    if ((plot::current_plotcode() != plotcode_ || plot::plotstate() != 2) && !build(true))
        return;
    // The window makes room for the dialog while it is up: 350 pixels wide,
    // narrower than its layout would allow, so the layout lets go of the
    // window's size until the dialog closes.
    QWidget* host = window();
    const int width = host->width();
    const QSize minimum = host->minimumSize();
    QLayout* layout = host->layout();
    const QLayout::SizeConstraint constraint = layout ? layout->sizeConstraint() : QLayout::SetDefaultConstraint;
    if (layout)
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    // A minimum width above 350 would otherwise stop the resize below.
    host->setMinimumSize(0, 0);
    host->resize(350, host->height());
    dfpplscale(host).exec();
    if (layout)
        layout->setSizeConstraint(constraint);
    host->setMinimumSize(minimum);
    host->resize(width, host->height());
    btnplotClick();
}

void PlanPreview::btnincClick(bool dec) {
    stepview(dec);
    btnplotClick();
}

// The toggle must stay first in the condition: with built_ first, the button would do nothing
// while no plot is built.
void PlanPreview::btnanimateClick() {
    // The scales the animation settled are saved once, as it stops.
    if (toggleanimation() && built_)
        build(true);
}

// Both boxes are read before the record is edited, so a refused number leaves the record
// untouched.
void PlanPreview::bbsaveClick() {
    data::Dataset* scen = scenariorecord();
    double rot = 0, elev = 0;
    if (!scen || !boxnumber(editrot, tt("Rot Angle"), rot) || !boxnumber(editelev, tt("Elev  fact").simplified(), elev))
        return;
    data::editrecord(*scen);
    scen->setValue(QStringLiteral("rotfact"), rot);
    scen->setValue(QStringLiteral("elevfact"), elev);
    scen->post();
}

// A hidden pane must not go on animating. The animation is stopped first, then the plot is built
// once more with saving, as when the button stops it.
void PlanPreview::hideEvent(QHideEvent* e) {
    if (animating()) {
        stopanimation();
        if (built_)
            build(true);
    }
    QWidget::hideEvent(e);
}

// The draw waits until the resize event is done, because btnplotClick() itself resizes the paper
// and may show or hide the 3-D panel. Resizes of a pane not visible are ignored, and the event
// still goes on to the panel.
bool PlanPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlpaper && event->type() == QEvent::Resize && isVisible())
        QTimer::singleShot(0, this, [this] { btnplotClick(); });
    return QWidget::eventFilter(watched, event);
}

} // namespace zelkor::app
