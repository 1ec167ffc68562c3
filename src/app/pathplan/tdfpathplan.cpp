#include "pathplan/tdfpathplan.h"

#include "common/forms.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "pathplan/planpreview.h"
#include "pathplan/tortpage.h"
#include "plot/pathplot.h"
#include "shell/context.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>

namespace zelkor::app {

namespace {

QString tt(const char* text) {
    return data::translatetext(QString::fromUtf8(text));
}

// The bottom bar's plot buttons; no dogleg plot here.
constexpr std::pair<const char*, const char*> kPlotButtons[] = {{"btnplan2", "&Plan"},   {"btnvertsect2", "&VS"},
                                                                {"btnunwrapped2", "&Unwrap"}, {"btnreach2", "&Reach"},
                                                                {"btn3d2", "&3D"},        {"btncomposite2", "C&omposite"}};

} // namespace

Tdfpathplan::Tdfpathplan(QWidget* parent) : Tpfpathplan(parent) {
    setObjectName(QStringLiteral("dfpathplan"));
    setWindowTitle(tt("Well path planning"));
    // No tortuosity and no preview in this form.
    if (auto* rb = findChild<QRadioButton*>(QStringLiteral("rbtort")))
        rb->hide();
    delete findChild<TortPage*>();
    delete findChild<PlanPreview*>();
    delete findChild<QGroupBox*>(QStringLiteral("rgdisplay"));
    for (const char* name : {"rbplot", "rbtable"})
        if (auto* rb = findChild<QRadioButton*>(QLatin1String(name)))
            rb->hide();

    QPushButton* next = findChild<QPushButton*>(QStringLiteral("btnnext"));
    QPushButton* back = findChild<QPushButton*>(QStringLiteral("btnback"));
    QPushButton* calc = findChild<QPushButton*>(QStringLiteral("btncalc"));
    if (next) {
        disconnect(next, &QPushButton::clicked, this, nullptr);
        connect(next, &QPushButton::clicked, this, [this] { btnnextClick2(); });
    }
    if (back)
        connect(back, &QPushButton::clicked, this, [this] { setbuttons2(); });
    if (calc)
        connect(calc, &QPushButton::clicked, this, [this] {
            setbuttons2();
            if (!plotButtons.isEmpty() && plotButtons.back()->isVisible())
                plotButtons.back()->setFocus(); // "C&omposite"
        });

    // After every page change (a path type click moves on by itself), once the window has set its own buttons.
    if (QWidget* start = page(QStringLiteral("tsstart")))
        if (auto* pages = qobject_cast<QTabWidget*>(start->parentWidget() ? start->parentWidget()->parentWidget()
                                                                          : nullptr))
            connect(pages, &QTabWidget::currentChanged, this, &Tdfpathplan::setbuttons2, Qt::QueuedConnection);

    // The plot buttons sit in the bottom bar, beside Next.
    QBoxLayout* barLayout = nullptr;
    if (next)
        for (QBoxLayout* l : findChildren<QBoxLayout*>())
            if (l->indexOf(next) >= 0)
                barLayout = l;
    for (const auto& [name, caption] : kPlotButtons) {
        auto* b = new QPushButton(tt(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->hide();
        const QString n = QLatin1String(name);
        connect(b, &QPushButton::clicked, this, [this, n] { plotClick(n); });
        plotButtons << b;
        if (barLayout)
            barLayout->insertWidget(0, b);
    }
}

void Tdfpathplan::showEvent(QShowEvent* e) {
    Tpfpathplan::showEvent(e);
    if (e->spontaneous())
        return;
    showgrid();
    setbuttons2();
}

void Tdfpathplan::setbuttons2() {
    QPushButton* next = findChild<QPushButton*>(QStringLiteral("btnnext"));
    if (!next)
        return;
    const bool start = currentPage() == page(QStringLiteral("tsstart"));
    next->setVisible(true);
    next->setText(start ? tt("&Next") : tt("&Save"));
    next->setEnabled(start || !path().isEmpty());
    const bool stations = !data::table(QStringLiteral("planpath")).isEmpty();
    for (QPushButton* b : plotButtons)
        b->setVisible(!start && stations);
}

bool Tdfpathplan::btnnextClick2() {
    if (currentPage() == page(QStringLiteral("tsstart"))) {
        const bool moved = btnnextClick();
        showgrid();
        setbuttons2();
        return moved;
    }
    return btnsaveClick();
}

bool Tdfpathplan::btnsaveClick() {
    data::Dataset& scen = data::table(QStringLiteral("scenario"));
    if (!scen.active() || scen.isEmpty())
        return false;
    const double lnfac = data::units().lnfac();
    auto num = [this](const char* name) {
        auto* e = findChild<QLineEdit*>(QLatin1String(name));
        return e ? data::texttofloat(e->text()) : 0.0;
    };
    QWidget* p = currentPage();
    const bool vertical = p == page(QStringLiteral("tsvert"));
    const bool twoD = p == page(QStringLiteral("ts2d"));
    if (!vertical && !twoD)
        return true;
    data::editrecord(scen);
    scen.setValue(QStringLiteral("north"), num(vertical ? "editvertn" : "edit2dsurfn") / lnfac);
    scen.setValue(QStringLiteral("east"), num(vertical ? "editverte" : "edit2dsurfe") / lnfac);
    scen.setValue(QStringLiteral("plandir"), vertical ? 0.0 : num("edit2dazi"));
    data::postrecord(scen);
    return true;
}

bool Tdfpathplan::plotClick(const QString& buttonName) {
    // The code is the button's name from its fourth letter, without this form's "2".
    QString code = buttonName.mid(3, 10).toUpper().trimmed();
    code.chop(1);
    if (!plot::build_pathplot(code))
        return false;
    shell::context().flag = true;
    return showform(QStringLiteral("pfpath")) != nullptr;
}

} // namespace zelkor::app
