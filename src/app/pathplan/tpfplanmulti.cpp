// The planning window's multiple-target page: building it and its run.

#include "pathplan/tpfpathplan.h"

#include "common/controls.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/trigdeg.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "pathplan/doubleturn.h"
#include "pathplan/multitarget.h"
#include "pathplan/pathplanhooks.h"
#include "pathplan/planparts.h"
#include "pathplan/sections.h"
#include "pathplan/single.h"
#include "pathplan/solve2d.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>
#include <vector>

namespace zelkor::app {

using namespace planparts;
using pathplan::PlanStation;

QWidget* Tpfpathplan::buildMultiPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Complex 3D well with multiple targets"), page));
    auto* grid = new QGridLayout;
    lay->addLayout(grid);
    const int colBox = 1; // north, east, TVD, copy, rate, hold, actual rate, inclination, azimuth
    const char* titles[] = {"North",           "East", "TVD", "", "Target Turn rate", "Hold before Kick Off ",
                            "Actual Turn rate"};
    for (int c = 0; c < int(std::size(titles)); ++c)
        if (*titles[c])
            grid->addWidget(note(titles[c], page), 1, colBox + c);
    grid->addWidget(new QLabel(tr_("Target direction"), page), 0, colBox + 7, 1, 2, Qt::AlignHCenter);
    grid->addWidget(note("Inclination", page), 1, colBox + 7);
    grid->addWidget(note("Azimuth", page), 1, colBox + 8);
    grid->addWidget(note("Select last target", page), 1, 0);
    // Sample targets, kept in developer mode only (the window clears them).
    const char* samples[5][3] = {{"0", "500", "1500"},
                                 {"100", "800", "4000"},
                                 {"500", "1000", "6000"},
                                 {"2000", "1000", "8000"},
                                 {"3992.92", "840.35", "10000"}};
    const char* ordinals[] = {"First target", "Second target", "Third target",   "Fourth target",
                              "Fifth target", "Sixth target",  "Seventh target", "Eight target"};
    QList<QRadioButton*> lastTargets;
    auto box = [&](int row, int col, const QString& name, const char* text, bool enabled) {
        auto* e = new QLineEdit(QLatin1String(text), page);
        e->setObjectName(name);
        // Named by its target and column, as a message about it says.
        if (col - colBox < int(std::size(titles)))
            e->setAccessibleName(tr_(ordinals[row - 2]) + u' ' + tr_(titles[col - colBox]).trimmed());
        e->setMaximumWidth(80);
        enableedit(e, enabled);
        grid->addWidget(e, row, col);
        return e;
    };
    for (int k = 1; k <= 8; ++k) {
        const int row = k + 1;
        const QString n = QString::number(k);
        if (k == 1) {
            grid->addWidget(new QLabel(tr_(ordinals[0]), page), row, 0);
        } else {
            auto* rb = new QRadioButton(tr_(ordinals[k - 1]), page);
            rb->setObjectName(QStringLiteral("rbmt") + n);
            rb->setChecked(k == 2);
            lastTargets << rb;
            grid->addWidget(rb, row, 0);
        }
        const bool sample = k <= 5;
        box(row, colBox, QStringLiteral("Editmtnorth") + n, sample ? samples[k - 1][0] : "", true);
        box(row, colBox + 1, QStringLiteral("Editmteast") + n, sample ? samples[k - 1][1] : "", true);
        box(row, colBox + 2, QStringLiteral("Editmttvd") + n, sample ? samples[k - 1][2] : "", true);
        // The row's copy button changes nothing.
        auto* copy = new QPushButton(tr_("Copy"), page);
        copy->setObjectName(QStringLiteral("btncopymt") + n);
        copy->setAutoDefault(false);
        copy->setMaximumWidth(60);
        grid->addWidget(copy, row, colBox + 3);
        box(row, colBox + 4, QStringLiteral("Editmtbuild") + n, k == 1 ? "3" : "=", true);
        box(row, colBox + 5, QStringLiteral("editmtkick") + n, k == 1 ? "200" : "=", true);
        box(row, colBox + 6, QStringLiteral("editmtact") + n, "", false);
        box(row, colBox + 7, QStringLiteral("editmtinc") + n, "", false);
        box(row, colBox + 8, QStringLiteral("editmtazi") + n, "", false);
    }
    grid->setColumnStretch(colBox + 9, 1);
    auto* group = new QButtonGroup(page);
    for (QRadioButton* rb : lastTargets)
        group->addButton(rb);
    lay->addWidget(note("Enter = to copy previous values", page));
    auto* retry = new QHBoxLayout;
    retry->addWidget(new QLabel(tr_("If Error, inc by            to max "), page));
    for (const auto& [name, text, caption] :
         {std::tuple{"editbinc", "0.5", "If Error, inc by"}, std::tuple{"editbmax", "10", "to max"}}) {
        auto* e = new QLineEdit(QLatin1String(text), page);
        e->setObjectName(QLatin1String(name));
        e->setAccessibleName(tr_(caption));
        e->setMaximumWidth(60);
        retry->addWidget(e);
    }
    retry->addStretch();
    lay->addLayout(retry);
    lay->addStretch();
    return page;
}

// --- Multiple targets --------------------------------------------------------------

bool Tpfpathplan::runmt() {
    // Each leg is a single turn from its hold before kick-off; the manual
    // page's sheet shows that choice afterwards.
    radio("rb3dskick")->setChecked(true);
    single3dsClick();
    const pathplan::PlanRefs r = refs();
    const double dlfac = data::units().dlfac();
    auto text = [this](const QString& name) {
        QLineEdit* e = findChild<QLineEdit*>(name);
        return e ? e->text() : QString();
    };
    // The boxes were read whole before the run (pageBoxesRead).
    auto value = [](const QString& t) { return data::readtypednumber(t).value; };
    auto show = [this](const QString& name, const QString& value) {
        if (QLineEdit* e = findChild<QLineEdit*>(name))
            e->setText(value);
    };
    pathplan::MultiTarget m;
    m.rateStep = float(num("editbinc") / dlfac);
    m.rateMax = float(num("editbmax") / dlfac);
    int last = 2;
    for (int k = 2; k <= 8; ++k)
        if (QRadioButton* rb = findChild<QRadioButton*>(QStringLiteral("rbmt") + QString::number(k));
            rb && rb->isChecked())
            last = k;
    for (int k = 1; k <= 8; ++k) {
        const QString n = QString::number(k);
        for (const char* col : {"editmtact", "editmtinc", "editmtazi"})
            show(QLatin1String(col) + n, QString());
        if (k > last)
            continue;
        pathplan::TargetRow row;
        row.north = r.storedNorth(value(text(QStringLiteral("Editmtnorth") + n)));
        row.east = r.storedEast(value(text(QStringLiteral("Editmteast") + n)));
        row.tvd = r.storedDepth(value(text(QStringLiteral("Editmttvd") + n)));
        // "=" (exactly) keeps the row before's value; in the first row it is 0.
        const QString rate = text(QStringLiteral("Editmtbuild") + n);
        const QString kick = text(QStringLiteral("editmtkick") + n);
        if (k == 1 || rate != u"=")
            row.rate = value(rate) / dlfac;
        if (k == 1 || kick != u"=")
            row.kick = r.storedLength(value(kick));
        m.rows.push_back(row);
    }
    pathplan::PlanRun run;
    run.planint = planint;
    run.vsazi = vsazi;
    std::vector<pathplan::LegOutcome> legs;
    const Status st = pathplan::runplan(data::table(kPlanpath), run,
                                        [&](pathplan::PlanPath& path) { return pathplan::calcmt(m, path, legs); });
    bool legFailed = false;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const pathplan::LegOutcome& leg = legs[i];
        if (!leg.tried)
            break;
        const QString n = QString::number(i + 1);
        show(QStringLiteral("editmtact") + n, data::ltrim(data::floattrim(leg.rate * dlfac, 6, 2)));
        if (leg.solved) {
            show(QStringLiteral("editmtinc") + n, data::ltrim(data::floattrim(leg.inc, 6, 2)));
            show(QStringLiteral("editmtazi") + n, data::ltrim(data::floattrim(leg.azi, 6, 2)));
        } else {
            const QString error = i == 7 ? QStringLiteral("Error") : tr_("Error");
            show(QStringLiteral("editmtinc") + n, error);
            show(QStringLiteral("editmtazi") + n, error);
            legFailed = true;
        }
    }
    // A leg given up is told by its row, not by a message.
    return finishRun(legFailed ? Status::error(QString()) : st);
}

} // namespace zelkor::app
