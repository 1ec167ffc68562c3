#include "pathplan/tdfpathplan.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/pathplot.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zelkor::app {

namespace {

QString tt(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

constexpr int kLengthUnit = 1;

// The bottom bar's plot buttons; no dogleg plot here.
constexpr std::pair<const char*, const char*> kPlotButtons[] = {
    {"btnplan", "&Plan"},   {"btnvertsect", "&VS"}, {"btnunwrapped", "&Unwrap"},
    {"btnreach", "&Reach"}, {"btn3d", "&3D"},       {"btncomposite", "C&omposite"}};

} // namespace

Tdfpathplan::Tdfpathplan(QWidget* parent) : Tpfpathplan(parent, true) {
    // The Start page offers no tortuosity.
    if (auto* rb = findChild<QRadioButton*>(QStringLiteral("rbtort")))
        rb->hide();

    // On a method page Next saves the page's surface location.
    QPushButton* next = nextButton();
    disconnect(next, &QPushButton::clicked, this, nullptr);
    connect(next, &QPushButton::clicked, this, [this] { btnnextClick2(); });

    // The plot buttons follow "Show only key points on path"; they come up after a run.
    for (const auto& [name, caption] : kPlotButtons) {
        auto* b = new QPushButton(tt(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tt("Generate plot definitions"));
        b->setAutoDefault(false);
        b->hide();
        const QString n = QLatin1String(name);
        connect(b, &QPushButton::clicked, this, [this, n] { plotClick(n); });
        plotButtons << b;
        bar()->addWidget(b);
    }
}

void Tdfpathplan::setbuttons() {
    Tpfpathplan::setbuttons();
    QPushButton* next = nextButton();
    const bool start = currentPage() == page(QStringLiteral("tsstart"));
    next->setVisible(true);
    next->setText(start ? tt("&Next") : tt("&Save"));
    next->setEnabled(start || !path().isEmpty());
}

void Tdfpathplan::runDone() {
    nextButton()->setEnabled(!path().isEmpty());
    if (data::table(QStringLiteral("planpath")).isEmpty())
        return;
    for (QPushButton* b : plotButtons)
        b->show();
    plotButtons.back()->setFocus(); // "C&omposite"
}

bool Tdfpathplan::btnnextClick2() {
    if (currentPage() == page(QStringLiteral("tsstart")))
        return btnnextClick();
    return btnsaveClick();
}

bool Tdfpathplan::btnsaveClick() {
    data::Dataset& scen = data::table(QStringLiteral("scenario"));
    if (!scen.active() || scen.isEmpty())
        return false;
    QWidget* p = currentPage();
    const bool vertical = p == page(QStringLiteral("tsvert"));
    const bool twoD = p == page(QStringLiteral("ts2d"));
    if (!vertical && !twoD)
        return true;
    auto box = [this](const char* name) { return findChild<QLineEdit*>(QLatin1String(name)); };
    QLineEdit* north = box(vertical ? "editvertn" : "edit2dsurfn");
    QLineEdit* east = box(vertical ? "editverte" : "edit2dsurfe");
    QLineEdit* azimuth = box("edit2dazi");
    // The boxes show the surface as the Start page's reference does: relative
    // coordinates show it at 0, so a relative value moves it from where it is.
    const pathplan::PlanRefs r = refs();
    const double dn = relcoords ? northref : 0.0;
    const double de = relcoords ? eastref : 0.0;
    double n = 0, e = 0, azi = 0;
    if (!boxnumber(north, tt("North"), n, kLengthUnit) || !boxnumber(east, tt("East"), e, kLengthUnit) ||
        (twoD && !boxnumber(azimuth, tt("Azimuth"), azi)))
        return false;
    data::editrecord(scen);
    scen.setValue(QStringLiteral("north"), dn + n / r.lnfac);
    scen.setValue(QStringLiteral("east"), de + e / r.lnfac);
    // A blank direction is no direction: the section keeps its own.
    if (vertical)
        scen.setValue(QStringLiteral("plandir"), 0.0);
    else if (!azimuth->text().trimmed().isEmpty())
        scen.setValue(QStringLiteral("plandir"), azi);
    data::postrecord(scen);
    return true;
}

bool Tdfpathplan::plotClick(const QString& buttonName) {
    // The code is the button's name from its fourth letter: PLAN, VERTSECT ...
    const QString code = buttonName.mid(3, 10).toUpper().trimmed();
    if (!plot::build_pathplot(code))
        return false;
    shell::context().flag = true;
    return showform(QStringLiteral("pfpath")) != nullptr;
}

} // namespace zelkor::app
