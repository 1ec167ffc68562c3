/*
 * Computes and shows apparent weight on bit for five friction factors, as a table editor with its
 * own row of inputs; one class serves both the drag and the reaming variant, chosen by reaming_.
 * btncalcClick is the centre: it checks the inputs, runs the engine into a separate dataset, saves
 * the settings and the rows, refreshes the visible table and writes the cross plot. The =TD
 * button, the Enter key and the first showing of an empty table all lead to it. Stored data is
 * kept in stored units, while the boxes and table1_ hold display units.
 */
#include "calc/tfawob.h"

#include "calc/calcinputs.h"
#include "calc/ffcases.h"
#include "common/busy.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/crossplot.h"
#include "plot/crosswriters.h"
#include "scenario/tadengine.h"
#include "scenario/tfmscenario.h"
#include "scenario/wobplot.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;
using data::units;

namespace {

const QString kScenario = QStringLiteral("scenario");
constexpr int kLengthUnit = 1;
constexpr int kWeightUnit = 2;

QString tr8(const char* text) {
    return translatetext(QString::fromLatin1(text));
}

// The five friction factors of the current scenario, as the captions show them.
QStringList caseFactors() {
    // Case i uses ffmin + i * ffinc: 0.10 with a step of 0.05 gives 0.10, 0.15, 0.20, 0.25 and
    // 0.30.
    const calc::ScenarioValues sc = calc::readScenarioValues();
    QStringList l;
    for (int i = 0; i < 5; ++i)
        l << data::floattrim(sc.num(QStringLiteral("ffmin")) + i * sc.num(QStringLiteral("ffinc")), 5, 3).trimmed();
    return l;
}

// Describes the editor for one of the two variants. The friction factors are read here and become
// part of the captions, so these show the scenario's values at the time the editor was built.
TableEditorConfig wobConfig(bool reaming) {
    TableEditorConfig c;
    c.formName = reaming ? QStringLiteral("tfrfwob") : QStringLiteral("tfdfwob");
    c.table = reaming ? QStringLiteral("rfwob") : QStringLiteral("dfwob");
    c.title =
        reaming ? QStringLiteral("Apparent WOB from Reaming Risk") : QStringLiteral("Apparent WOB from Drag Risk");
    c.reportCode = reaming ? QStringLiteral("rfw") : QStringLiteral("dfw");
    c.helpCode = c.table;
    const QStringList ff = caseFactors();
    c.columns = {{QStringLiteral("DEPTH"), QStringLiteral("Depth")},
                 {QStringLiteral("ACTWOB"), QStringLiteral("Actual WOB")}};
    // Field names count from 1 while ff counts from 0, so APPWOB1 belongs to ff[0], the minimum
    // factor.
    for (int i = 0; i < 5; ++i)
        c.columns.push_back({QStringLiteral("APPWOB%1").arg(i + 1), tr8("Apparent WOB @ ") + ff[i]});
    PanelField depth{QStringLiteral("DEPTH"), QStringLiteral("Depth of calculation")};
    PanelField act{QStringLiteral("ACTWOB"), QStringLiteral("Actual WOB")};
    c.panel = {depth, act};
    for (int i = 0; i < 5; ++i) {
        PanelField f{QStringLiteral("APPWOB%1").arg(i + 1), tr8("FF") + QString::number(i + 1) + '=' + ff[i]};
        // One heading stands above the five case fields, so just the first carries it. Its text
        // ends in "in " because the constructor finds the label by this exact text and appends the
        // force unit; change both places together.
        if (i == 0)
            f.heading = QStringLiteral("Apparent WOB @ FF risk in ");
        c.panel.push_back(f);
    }
    return c;
}

QLineEdit* numberBox(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(100);
    return e;
}

} // namespace

// The base class is built from the configuration first, so the top bar and the edit panel already
// exist when the body adds the input row and looks for labels.
Ttfdfwob::Ttfdfwob(bool reaming, QWidget* parent) : TableEditor(wobConfig(reaming), parent), reaming_(reaming) {
    auto* topPanel = topBar()->parentWidget();
    auto* topLay = qobject_cast<QVBoxLayout*>(topPanel->layout());
    auto* row = new QHBoxLayout;
    const data::UnitSystem& u = units();
    auto caption = [&](const char* text) { row->addWidget(new QLabel(tr8(text), topPanel)); };
    auto unit = [&](const QString& text) { row->addWidget(new QLabel(text, topPanel)); };
    caption("Calculation depth");
    editwobdepth_ = numberBox(topPanel, "editwobdepth");
    row->addWidget(editwobdepth_);
    unit(u.lnlab());
    caption("Actual WOB Incement");
    editwobinc_ = numberBox(topPanel, "editwobinc");
    row->addWidget(editwobinc_);
    caption("WOB Max");
    editwobmax_ = numberBox(topPanel, "editwobmax");
    row->addWidget(editwobmax_);
    unit(u.wtlab());
    auto button = [&](const char* name, const char* text, bool (Ttfdfwob::*slot)()) {
        auto* b = new QPushButton(tr8(text), topPanel);
        b->setObjectName(QLatin1String(name));
        // Clicking a button leaves the keyboard focus where it was, for example in the depth box.
        b->setFocusPolicy(Qt::NoFocus);
        // Clicks run the slot inside runGuarded and drop its bool result, since the slots show
        // their own messages.
        connect(b, &QPushButton::clicked, this, [this, slot] { runGuarded([&] { (this->*slot)(); }); });
        row->addWidget(b);
    };
    button("btncalc", "&Calculate", &Ttfdfwob::btncalcClick);
    button("btnawob", "Apparent WOB Plot", &Ttfdfwob::btnawobClick);
    button("btntd", "=TD", &Ttfdfwob::btntdClick);
    labcalc_ = new QLabel(topPanel);
    labcalc_->setObjectName(QStringLiteral("labcalc"));
    row->addWidget(labcalc_, 1);
    topLay->addLayout(row);
    // Enter released in the depth box calculates.
    connect(editwobdepth_, &QLineEdit::returnPressed, this, [this] { runGuarded([&] { btncalcClick(); }); });

    // The heading of the five cases carries the force unit.
    for (QLabel* l : editPanel()->findChildren<QLabel*>())
        if (l->text() == tr8("Apparent WOB @ FF risk in "))
            l->setText(l->text() + u.wtlab());

    // The settings are in stored units and are multiplied by the display factors; btncalcClick
    // divides by the same factors.
    const calc::ScenarioValues sc = calc::readScenarioValues();
    editwobdepth_->setText(data::floattrim(sc.num("wobdepth") * u.lnfac(), 8, 2).trimmed());
    editwobinc_->setText(data::floattrim(sc.num("wobinc") * u.wtfac(), 8, u.wtdec()).trimmed());
    editwobmax_->setText(data::floattrim(sc.num("wobmax") * u.wtfac(), 8, u.wtdec()).trimmed());
}

QString Ttfdfwob::plotcode() const {
    return scenario::wobplotcode(reaming_);
}

// Acts on the first fill only. The flag is set before the calculation is queued, so a later fill
// neither starts another one nor overwrites a depth the user has typed.
void Ttfdfwob::afterFill() {
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // An empty table (a scenario just chosen) is computed at total depth;
    // otherwise the box shows the depth the rows were computed at.
    if (table1_.isEmpty()) {
        editwobdepth_->setText(
            data::floattrim(calc::readScenarioValues().num("depth") * units().lnfac(), 8, 2).trimmed());
        // After the window is up, so a refused input shows over it.
        QMetaObject::invokeMethod(
            this, [this] { runGuarded([&] { btncalcClick(); }); }, Qt::QueuedConnection);
    } else {
        // The first row gives the depth for the box. It needs no length factor because table1_ is
        // already in display units.
        table1_.first();
        editwobdepth_->setText(data::floattrim(table1_.asFloat(QStringLiteral("DEPTH")), 8, 2).trimmed());
    }
}

// Puts the scenario's total depth into the box and calculates as if the user had typed it, so the
// same checks apply.
bool Ttfdfwob::btntdClick() {
    editwobdepth_->setText(data::floattrim(calc::readScenarioValues().num("depth") * units().lnfac(), 8, 2).trimmed());
    return btncalcClick();
}

bool Ttfdfwob::btncalcClick() {
    // The pump hook lets events run during a calculation, so this method can be entered again by a
    // second click; the test turns such a call away before it reads or changes anything.
    if (refusebusy())
        return false;
    const data::UnitSystem& u = units();
    double depth = 0, inc = 0, max = 0;
    if (!boxnumber(editwobdepth_, tr8("Calculation depth"), depth, kLengthUnit) ||
        !boxnumber(editwobinc_, tr8("Actual WOB Incement"), inc, kWeightUnit) ||
        !boxnumber(editwobmax_, tr8("WOB Max"), max, kWeightUnit))
        return false;
    inc /= u.wtfac();
    max /= u.wtfac();
    // Written as negated comparisons so that a value that is not a number is refused along with
    // zero and negative ones. The increment must be positive because it is the step towards the
    // maximum.
    if (!(max > 0) || !(inc > 0)) {
        showmessage(tr8("Increment and Maximum WOB must both be>0"));
        return false;
    }
    depth /= u.lnfac();
    commit();
    // Held to the end of the method, so saving and the plot are covered as well as the engine run.
    BusyGuard busy;
    std::unique_ptr<scenario::TadEngine> engine = scenario::maketadengine();
    if (Status st = engine->load(); !st) {
        showmessage(st.message());
        return false;
    }
    scenario::TadPlanHooks hooks;
    hooks.progress = [this](const QString& t) { labcalc_->setText(t); };
    // Called by the engine run to handle waiting events, which lets the progress text in labcalc_
    // be painted.
    hooks.pump = [] { processmessages(); };
    // Computed aside: a failure part-way leaves the table as it was.
    Dataset rows(cfg_.table);
    data::definetable(rows, cfg_.definition);
    if (Status st = scenario::wobtable(*engine, reaming_, depth, max, inc, tr8("Apparent WOB calc on FF"), hooks, rows);
        !st) {
        showmessage(st.message());
        return false;
    }

    // The three settings go into the scenario record, and into the scenario
    // window's copy when it is open, so neither writes the old ones back.
    Dataset& scen = data::table(kScenario);
    if (scen.active() && !scen.isEmpty()) {
        scen.first();
        scen.edit();
        // The record takes stored units, the scenario window's copy display units. With a length
        // factor of 3.28, a depth of 1000 is written here as 1000 and further down as 3280.
        scen.setValue(QStringLiteral("wobdepth"), depth);
        scen.setValue(QStringLiteral("wobmax"), max);
        scen.setValue(QStringLiteral("wobinc"), inc);
        scen.post();
        if (!showfailure(data::savescen(scen, kScenario)))
            for (QWidget* top : QApplication::topLevelWidgets())
                for (auto* w : top->findChildren<Tfmscenario*>()) {
                    Dataset* copy = w->binder()->dataset();
                    // A copy being edited gets just these three fields, which leaves the user's
                    // other unsaved entries alone. Otherwise the window is simply reloaded.
                    if (copy && copy->editing()) {
                        copy->setValue(QStringLiteral("wobdepth"), depth * u.lnfac());
                        copy->setValue(QStringLiteral("wobmax"), max * u.wtfac());
                        copy->setValue(QStringLiteral("wobinc"), inc * u.wtfac());
                    } else {
                        w->reload();
                    }
                }
    }

    Dataset& table = stored();
    // The stored table changes in one step, after the rows are complete; rows must not be read
    // after this.
    table.takeFrom(rows);
    if (showfailure(data::savescen(table, cfg_.table)))
        return false;
    {
        // The visible table is closed, defined afresh and refilled from the stored one inside the
        // loading scope, which ends with this block, before the plot is prepared.
        const auto loading = loadingScope();
        table1_.close();
        data::definetable(table1_, cfg_.definition);
        showfailure(data::showtable(table, table1_, cfg_.definition));
        table1_.first();
    }

    const calc::ScenarioValues sc = calc::readScenarioValues();
    scenario::WobPlotInputs wp;
    wp.ffmin = sc.num(QStringLiteral("ffmin"));
    wp.ffinc = sc.num(QStringLiteral("ffinc"));
    wp.ffprof = calc::readffprof();
    wp.wobmax = max;
    // The plot receives the depth as the text in the box, thus in the user's units and rounding,
    // whereas wobmax is passed in stored units.
    wp.wobdepthtext = editwobdepth_->text().trimmed();
    wp.desc = QStringLiteral("Apparent WOB FF Risk");
    wp.subtitle = reaming_ ? QStringLiteral("Reaming risk on FF") : QStringLiteral("Drag Risk on FF");
    // Only the reaming variant carries a note with rotary speed and rate of penetration; the
    // carriage return divides it into two lines.
    if (reaming_)
        wp.reamnote = tr8("Reaming RPM") + QStringLiteral(": ") + data::floattrim(sc.num("rpm"), 8, 2).trimmed() +
                      QLatin1Char('\r') + tr8("Reaming ROP") + QStringLiteral(": ") +
                      data::floattrim(sc.num("rop") * u.rpfac(), 8, u.rpdec()).trimmed() + u.rplab();
    if (scenario::wobcrossplot(reaming_, wp))
        plot::savecplots(); // a failure to save has been shown
    labcalc_->clear();
    return true;
}

// Shows the plot saved under this editor's code and does not calculate it. If there is none, the
// user gets a message with the code; if it cannot be built, the plot window is not opened.
bool Ttfdfwob::btnawobClick() {
    const QString code = plotcode();
    if (!plot::cplot_exists(code)) {
        showmessage(tr8("Cross Plot code") + QStringLiteral(" ") + code + QStringLiteral(" ") + tr8("not found"));
        return false;
    }
    if (!plot::build_crossplot(code))
        return false;
    return showform(QStringLiteral("pfcross")) != nullptr;
}

// The names must equal the formName values in wobConfig, which pair each form with its table.
void registerWobForms() {
    registerForm(QStringLiteral("tfdfwob"), [](QWidget* parent) { return new Ttfdfwob(parent); });
    registerForm(QStringLiteral("tfrfwob"), [](QWidget* parent) { return new Ttfrfwob(parent); });
}

} // namespace zelkor::app
