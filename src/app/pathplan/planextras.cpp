// The planning window's preview pane, tortuosity page and standard plot check,
// plugged into the window through its hooks.

#include "common/busy.h"
#include "common/datasetmodel.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "pathplan/pathplanhooks.h"
#include "pathplan/planpreview.h"
#include "pathplan/stdpathplots.h"
#include "pathplan/tdfpathplan.h"
#include "pathplan/tdfpathplots.h"
#include "pathplan/tortpage.h"
#include "pathplan/tpfpathplan.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zelkor::app {

namespace {

PlanPreview* previewOf(Tpfpathplan& w) {
    return w.findChild<PlanPreview*>();
}

TortPage* tortOf(Tpfpathplan& w) {
    return w.findChild<TortPage*>();
}

void addTo(QWidget* parent, QWidget* child) {
    QLayout* lay = parent->layout();
    if (!lay) {
        lay = new QVBoxLayout(parent);
        lay->setContentsMargins(0, 0, 0, 0);
    }
    lay->addWidget(child);
}

// The depth of the last station of the window's display copy (display units).
// The depth of the last station of the path the window shows, display units,
// from the table itself: the display copy holds it rounded to its decimals.
double lastDepth(Tpfpathplan& w) {
    const data::Dataset& path = data::table(w.pathTable);
    const int f = path.fieldIndex(QStringLiteral("DEPTH"));
    if (!path.active() || f < 0)
        return 0.0;
    double last = 0.0;
    for (int r = 0; r < path.physicalCount(); ++r)
        if (!path.cellIsNull(r, f))
            last = std::max(last, path.cellFloat(r, f));
    return last * data::units().lnfac();
}

// "Data to display": which path the window's table shows.
constexpr std::pair<const char*, const char*> kDisplayPaths[] = {
    {"rbplanpath", "Planned path"},
    {"rbactpath", "Actual (measured ) Path"},
    {"rbpath", "Calculation path (Resampled, Merged,Tortuosity added)"}};

void rbpathClick(Tpfpathplan& w) {
    auto checked = [&w](const char* name) {
        auto* rb = w.findChild<QRadioButton*>(QLatin1String(name));
        return rb && rb->isChecked();
    };
    const QString table = checked("rbpath")       ? QStringLiteral("path")
                          : checked("rbplanpath") ? QStringLiteral("planpath")
                          : checked("rbactpath")  ? QStringLiteral("actpath")
                                                  : QString();
    if (table.isEmpty())
        return;
    data::Dataset& display = w.path();
    {
        LoadingGuard guard(nullptr, &display);
        runGuarded([&] {
            showfailure(data::showtable(data::table(table), display, QStringLiteral("path")));
            w.pathTable = table;
            display.setIndexFieldNames(QStringLiteral("DEPTH"));
            display.first();
        });
    }
    w.refreshgrid();
}

void addDisplayChoice(Tpfpathplan& w) {
    QWidget* grid = w.page(QStringLiteral("tsgrid"));
    auto* lay = grid ? qobject_cast<QVBoxLayout*>(grid->layout()) : nullptr;
    if (!lay)
        return;
    auto* box = new QGroupBox(data::translatetext(QStringLiteral("Data to display")), grid);
    box->setObjectName(QStringLiteral("rgdisplay"));
    auto* bl = new QHBoxLayout(box);
    bl->setContentsMargins(6, 2, 6, 2);
    auto* group = new QButtonGroup(box);
    for (const auto& [name, caption] : kDisplayPaths) {
        auto* rb = new QRadioButton(data::translatetext(QLatin1String(caption)), box);
        rb->setObjectName(QLatin1String(name));
        rb->setChecked(QLatin1String(name) == u"rbpath");
        group->addButton(rb);
        QObject::connect(rb, &QRadioButton::clicked, &w, [&w] { rbpathClick(w); });
        bl->addWidget(rb);
    }
    bl->addStretch(1);
    lay->insertWidget(0, box);
}

} // namespace

void registerPathplanExtras() {
    // A new dialog at every opening; the choices it keeps live with the session, not the instance.
    registerForm(QStringLiteral("dfpathplots"), [](QWidget* parent) { return new Tdfpathplots(parent); });
    // The second planning form: registered, opened by nothing.
    registerForm(QStringLiteral("dfpathplan"), [](QWidget* parent) { return new Tdfpathplan(parent); });

    PathplanHooks& h = pathplanhooks();
    h.buildPreview = [](Tpfpathplan& w, QWidget* pane) {
        // The window has its own plot type buttons above the pane.
        auto* preview = new PlanPreview(w.plotcode, pane, false);
        preview->showPlotPage = [&w] { w.showplot(); };
        addTo(pane, preview);
        addDisplayChoice(w);
    };
    h.drawPreview = [](Tpfpathplan& w) {
        if (PlanPreview* p = previewOf(w))
            p->btnplotClick();
    };
    h.ensurePlots = [](Tpfpathplan& w) {
        QStringList codes;
        for (const char* c : pathplan::kStdPathPlots)
            codes << QLatin1String(c);
        if (pathplan::stdpathplots_missing(codes, QStringLiteral("P")))
            generatestdpathplots(QStringLiteral("P"));
        if (PlanPreview* p = previewOf(w))
            p->loadview();
        if (TortPage* t = tortOf(w))
            t->windowShown();
    };
    h.buildTortPage = [](Tpfpathplan& w, QWidget* page) {
        auto* tort = new TortPage(page);
        tort->pathTD = [&w] { return lastDepth(w); };
        tort->vsazi = [&w] { return w.vsazi; };
        tort->afterRun = [&w] {
            // The new calculation path is drawn at its own scales, not the planned path's.
            pathplan::resetpathplotscales();
            rbpathClick(w);
            w.showplot();
            if (PlanPreview* p = previewOf(w))
                p->btnplotClick();
        };
        addTo(page, tort);
    };
    h.enterTort = [](Tpfpathplan& w) {
        if (TortPage* t = tortOf(w))
            t->enter(w.plotcode);
        w.showplot();
    };
    h.calcTort = [](Tpfpathplan& w) {
        if (TortPage* t = tortOf(w))
            t->calctort();
    };
}

} // namespace zelkor::app
