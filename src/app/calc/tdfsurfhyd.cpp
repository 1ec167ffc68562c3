/*
 * Calculates pressure losses for four surface pipe items at five flow rates and can write the item
 * sizes back to the scenario record. The table kItems drives the whole dialog: its index links a
 * caption, two record fields, the boxes in items_ and the entries of the length and diameter
 * arrays. Showing the dialog fills the boxes in display units. Both Calculate and Save go through
 * readItems, which converts back to stored units, so calculation and record work without display
 * factors.
 */
#include "calc/tdfsurfhyd.h"

#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"

#include "calc/calcinputs.h"
#include "calc/smallcalcs.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {

// The unit types of the boxes.
constexpr int kLengthUnit = 1;
constexpr int kDiameterUnit = 6;
constexpr int kFlowUnit = 11;

// The four surface items: caption, the scenario fields of length and inside
// diameter, and the names of the length, diameter and loss boxes.
struct ItemDef {
    // The row caption, also used to build the name passed to boxnumber, such as "Swivel ID".
    const char* caption;
    const char* lenField;
    const char* idField;
    const char* lenBox;
    const char* idBox;
    std::array<const char*, 5> lossBoxes;
};
// The order fixes the row on screen: entry i sits in grid row 3 + i, so the swivel at index 2 is
// in row 5. The totals have the fixed row 7, just below the fourth entry; a fifth would need that
// row moved and the arrays of size 4 enlarged.
constexpr std::array<ItemDef, 4> kItems = {{
    {"Hose pipe",
     "surlen",
     "surid",
     "editsurlen",
     "editsurid",
     {"editpsurf1", "editpsurf2", "editpsurf3", "editpsurf4", "editpsurf5"}},
    {"Stand pipe",
     "splen",
     "spid",
     "editsplen",
     "editspid",
     {"Editpsp1", "editpsp2", "Editpsp3", "Editpsp4", "Editpsp5"}},
    {"Swivel",
     "swivlen",
     "swivid",
     "editswivlen",
     "editswivid",
     {"editpswiv1", "editpswiv2", "editpswiv3", "editpswiv4", "editpswiv5"}},
    {"Kelly/Top drive",
     "kellen",
     "kelid",
     "editkellen",
     "editkelid",
     {"editpkel1", "editpkel2", "editpkel3", "editpkel4", "editpkel5"}},
}};

QLineEdit* edit(const QString& name, QWidget* parent, bool readOnly = false) {
    return numberBox(parent, name, 80, readOnly);
}

// Gives null unless the scenario table exists, is active and has a record, so callers need just
// one null test before they use it.
data::Dataset* scenarioRecord() {
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    return scen && scen->active() && !scen->isEmpty() ? scen : nullptr;
}

} // namespace

Tdfsurfhyd::Tdfsurfhyd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfsurfhyd"));
    setWindowTitle(QStringLiteral("Surface pipe pressure "));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Scenario mud weight and Rheology is used"), this));

    auto* grid = new QGridLayout;
    auto unit = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    labln_ = unit("labln");
    labdi_ = unit("labdi");
    labfr_ = unit("labfr");
    labpr_ = unit("labpr");
    grid->addWidget(new QLabel(QStringLiteral("Length"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ID"), this), 0, 2);
    grid->addWidget(labln_, 1, 1);
    grid->addWidget(labdi_, 1, 2);
    auto* flowCaption = new QLabel(QStringLiteral("Flow rate"), this);
    grid->addWidget(flowCaption, 0, 3);
    grid->addWidget(labfr_, 0, 4);
    for (int c = 0; c < 5; ++c) {
        editflow_[c] = edit(QStringLiteral("editflow%1").arg(c + 1), this);
        grid->addWidget(editflow_[c], 1, 3 + c);
    }
    grid->addWidget(new QLabel(QStringLiteral("Pressure loss"), this), 2, 3);
    grid->addWidget(labpr_, 2, 4);
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const ItemDef& d = kItems[i];
        const int row = 3 + int(i);
        grid->addWidget(new QLabel(QString::fromLatin1(d.caption), this), row, 0);
        items_[i].len = edit(QString::fromLatin1(d.lenBox), this);
        items_[i].id = edit(QString::fromLatin1(d.idBox), this);
        grid->addWidget(items_[i].len, row, 1);
        grid->addWidget(items_[i].id, row, 2);
        for (int c = 0; c < 5; ++c) {
            // Loss boxes are read-only because they hold results; btncalcClick overwrites them on
            // each run.
            items_[i].loss[c] = edit(QString::fromLatin1(d.lossBoxes[c]), this, true);
            grid->addWidget(items_[i].loss[c], row, 3 + c);
        }
    }
    grid->addWidget(new QLabel(QStringLiteral("Total Surface Pressure Losses"), this), 7, 0, 1, 3);
    for (int c = 0; c < 5; ++c) {
        editptot_[c] = edit(QStringLiteral("editptot%1").arg(c + 1), this, true);
        grid->addWidget(editptot_[c], 7, 3 + c);
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* calc = rowButton(buttons, this, "btncalc", "&Calculate");
    calc->setDefault(true);
    auto* save = rowButton(buttons, this, "btnsave", "&Save");
    auto* exitBtn = rowButton(buttons, this, "btnexit", "Exit");
    auto* help = rowButton(buttons, this, "btnhelp", "&Help");
    layout->addLayout(buttons);

    connect(calc, &QPushButton::clicked, this, &Tdfsurfhyd::btncalcClick);
    connect(save, &QPushButton::clicked, this, &Tdfsurfhyd::btnsaveClick);
    connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("surfhyd")); });
}

// Refills the input boxes from the scenario each time the dialog is shown, so typed values that
// were not saved are replaced. Without a scenario record, or when a field is not found, the value
// is 0.
void Tdfsurfhyd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const data::UnitSystem& u = data::units();
    labln_->setText(u.lnlab());
    labdi_->setText(u.dilab());
    labfr_->setText(u.frlab());
    labpr_->setText(u.prlab());
    data::Dataset* scen = scenarioRecord();
    auto num = [&](const char* f) {
        const data::Field* field = scen ? scen->findField(QString::fromLatin1(f)) : nullptr;
        return field ? field->asFloat() : 0.0;
    };
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        items_[i].len->setText(data::floattrim(num(kItems[i].lenField) * u.lnfac(), 8, u.lndec()));
        items_[i].id->setText(data::floattrim(num(kItems[i].idField) * u.difac(), 8, u.didec()));
    }
    // The five flows step up from the minimum: flowmin 200 and flowinc 50 give 200, 250, 300, 350
    // and 400, each then multiplied by the display factor.
    for (int k = 0; k < 5; ++k)
        editflow_[k]->setText(data::floattrim((num("flowmin") + k * num("flowinc")) * u.frfac(), 8, u.frdec()));
}

// Stops at the first box that is refused. The arrays may then be partly filled, so callers must
// drop them when the result is false.
bool Tdfsurfhyd::readItems(std::array<double, 4>& lens, std::array<double, 4>& ids) {
    const data::UnitSystem& u = data::units();
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        const QString caption = QString::fromLatin1(kItems[i].caption);
        if (!boxnumber(items_[i].len, caption + QStringLiteral(" Length"), lens[i], kLengthUnit) ||
            !boxnumber(items_[i].id, caption + QStringLiteral(" ID"), ids[i], kDiameterUnit))
            return false;
        // Boxes hold display units; dividing by the factor that showEvent multiplied by gives
        // stored units again.
        lens[i] /= u.lnfac();
        ids[i] /= u.difac();
    }
    return true;
}

// Reads the inputs, loads the fluid once from the scenario, then fills the grid item by item. A
// refused box ends the method early, and the earlier results stay on screen.
void Tdfsurfhyd::btncalcClick() {
    const data::UnitSystem& u = data::units();
    // Every box is read whole before anything is shown.
    std::array<double, 4> lens{}, ids{};
    std::array<double, 5> flows{};
    if (!readItems(lens, ids))
        return;
    for (int c = 0; c < 5; ++c) {
        if (!boxnumber(editflow_[c], QStringLiteral("Flow rate"), flows[size_t(c)], kFlowUnit))
            return;
        flows[size_t(c)] /= u.frfac();
    }
    // Mud weight and rheology come from the scenario values at the moment of the click, not from
    // when the dialog was opened.
    const calc::ScenarioValues scen = calc::readScenarioValues();
    calc::HydState fluid;
    calc::hyd_readmodel(fluid, scen);
    calc::hyd_readmud(fluid, scen);
    const double mw = scen.num("mudwt");
    // One decimal more than the pressure unit normally shows, used for losses and totals alike so
    // that the columns can be checked by hand.
    const int dec = u.prdec() + 1;
    std::array<double, 5> total{};
    for (std::size_t i = 0; i < items_.size(); ++i) {
        for (int c = 0; c < 5; ++c) {
            const QString text = data::floattext(
                calc::surfacepipeloss(fluid, flows[size_t(c)], ids[i], lens[i], mw) * u.prfac(), 10, dec);
            items_[i].loss[c]->setText(text);
            // The total adds the losses as shown.
            total[c] += data::texttofloat(data::ltrim(text));
        }
    }
    for (int c = 0; c < 5; ++c)
        editptot_[c]->setText(data::floattext(total[c], 8, dec));
}

void Tdfsurfhyd::btnsaveClick() {
    data::Dataset* scen = scenarioRecord();
    if (!scen)
        return;
    // Read before the record is put into edit mode, so a refused box leaves the scenario
    // untouched.
    std::array<double, 4> lens{}, ids{};
    if (!readItems(lens, ids))
        return;
    try {
        data::editrecord(*scen);
        for (std::size_t i = 0; i < kItems.size(); ++i) {
            scen->setValue(QString::fromLatin1(kItems[i].lenField), lens[i]);
            scen->setValue(QString::fromLatin1(kItems[i].idField), ids[i]);
        }
        data::postrecord(*scen);
    } catch (const Abort&) {
        // An Abort while editing or posting ends here, and the changes not yet posted are dropped.
        scen->cancel();
    }
    // The record in memory only: the values are saved with the scenario, and a
    // scenario edit that is cancelled does not keep them.
}

} // namespace zelkor::app
