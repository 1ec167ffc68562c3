/*
 * Lays out the bit hydraulics calculator, fills it from the current well and works out up to five
 * flow rates at a time. Showing the window sets the unit labels and then prefills the boxes from
 * the scenario and the string. Calculate reads the boxes, converts them to stored units in the
 * members for flow area, mud weight, bit diameter, discharge coefficient and bit area, and then
 * has each flow row worked out from those members. Boxes hold display units: a stored value is
 * multiplied by its unit factor to be shown and divided by it when read back.
 */
#include "calc/tdfbithyd.h"

#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"

#include "calc/smallcalcs.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/translate.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <numbers>

namespace zelkor::app {

namespace {

// The unit types of the boxes.
constexpr int kMudWeightUnit = 3;
constexpr int kDiameterUnit = 6;
constexpr int kFlowUnit = 11;
constexpr int kNozzleUnit = 13;
constexpr int kNozzleAreaUnit = 14;

QLineEdit* edit(const QString& name, QWidget* parent, bool readOnly = false) {
    return numberBox(parent, name, 90, readOnly);
}

QLabel* unitLabel(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

// Text of a stored value in display units. With a factor of 25.4 a stored 2 is shown as 50.8, and
// Calculate divides by the same factor to get 2 back.
QString shown(double stored, double factor, int decimals) {
    return data::floattrim(stored * factor, 8, decimals);
}

} // namespace

// Builds the boxes with their unit labels still empty, because the texts depend on the units in
// force when the window is shown.
Tdfbithyd::Tdfbithyd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfbithyd"));
    setWindowTitle(QStringLiteral("Bit Hydraulics"));
    auto* layout = new QVBoxLayout(this);

    // Total flow area: typed, or from the nozzles.
    auto* tfaBox = new QGroupBox(this);
    auto* tfaLayout = new QGridLayout(tfaBox);
    rbtfa_ = new QRadioButton(QStringLiteral("EnterTotal Flow Area of nozzles"), tfaBox);
    rbtfa_->setObjectName(QStringLiteral("rbtfa"));
    rbnoz_ =
        new QRadioButton(QStringLiteral("Enter quantity and size of nozzles to determine Total Flow Area "), tfaBox);
    rbnoz_->setObjectName(QStringLiteral("rbnoz"));
    auto* modes = new QButtonGroup(this);
    modes->addButton(rbtfa_, 0);
    modes->addButton(rbnoz_, 1);
    rbtfa_->setChecked(true);
    edittfa_ = edit(QStringLiteral("edittfa"), tfaBox);
    labna_ = unitLabel(QStringLiteral("labna"), tfaBox);
    tfaLayout->addWidget(rbtfa_, 0, 0, 1, 3);
    tfaLayout->addWidget(edittfa_, 0, 3);
    tfaLayout->addWidget(labna_, 0, 4);
    tfaLayout->addWidget(rbnoz_, 1, 0, 1, 5);
    labnoz_ = unitLabel(QStringLiteral("labnoz"), tfaBox);
    tfaLayout->addWidget(new QLabel(QStringLiteral("Quantity"), tfaBox), 2, 1);
    tfaLayout->addWidget(labnoz_, 2, 2, 1, 3);
    // Nine pairs of quantity and diameter in grid rows 3 to 11. The same count stands in setnoz,
    // btnresetClick and OKBtnClick, so a change here has to be made there too.
    for (int i = 0; i < 9; ++i) {
        editqty_[i] = edit(QStringLiteral("editqty%1").arg(i + 1), tfaBox);
        editdiam_[i] = edit(QStringLiteral("editdiam%1").arg(i + 1), tfaBox);
        tfaLayout->addWidget(editqty_[i], 3 + i, 1);
        tfaLayout->addWidget(editdiam_[i], 3 + i, 2);
    }
    layout->addWidget(tfaBox);

    auto* inputs = new QGridLayout;
    editmw_ = edit(QStringLiteral("editmw"), this);
    editbd_ = edit(QStringLiteral("editbd"), this);
    editjndc_ = edit(QStringLiteral("editjndc"), this);
    labmw_ = unitLabel(QStringLiteral("labmw"), this);
    labdi_ = unitLabel(QStringLiteral("labdi"), this);
    inputs->addWidget(new QLabel(QStringLiteral("Mud weight"), this), 0, 0);
    inputs->addWidget(editmw_, 0, 1);
    inputs->addWidget(labmw_, 0, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Bit diameter"), this), 1, 0);
    inputs->addWidget(editbd_, 1, 1);
    inputs->addWidget(labdi_, 1, 2);
    inputs->addWidget(new QLabel(QStringLiteral("Jet nozzle discharge coefficient"), this), 2, 0);
    inputs->addWidget(editjndc_, 2, 1);
    inputs->addWidget(new QLabel(QStringLiteral("Default 0.98"), this), 2, 2);
    inputs->setColumnStretch(3, 1);
    layout->addLayout(inputs);

    // One row per flow rate: the flow typed, the five results shown.
    auto* results = new QGridLayout;
    const char* heads[] = {"Flow rate", "Bit pressure drop", "HHP", "HSI", "Jet velocity", "Impact force"};
    for (int c = 0; c < 6; ++c)
        results->addWidget(new QLabel(QString::fromLatin1(heads[c]), this), 0, c);
    labfr_ = unitLabel(QStringLiteral("labfr"), this);
    labpr_ = unitLabel(QStringLiteral("labpr"), this);
    labjv_ = unitLabel(QStringLiteral("labjv"), this);
    labif_ = unitLabel(QStringLiteral("labif"), this);
    results->addWidget(labfr_, 1, 0);
    results->addWidget(labpr_, 1, 1);
    results->addWidget(new QLabel(QStringLiteral("hp"), this), 1, 2);
    results->addWidget(new QLabel(QStringLiteral("hp/sq.in"), this), 1, 3);
    results->addWidget(labjv_, 1, 4);
    results->addWidget(labif_, 1, 5);
    // Object names count from 1 and the arrays from 0. Only the flow box can be typed in, and the
    // order of row[] has to match the headings above.
    for (int r = 0; r < 5; ++r) {
        const QString n = QString::number(r + 1);
        editflow_[r] = edit("editflow" + n, this);
        editpbit_[r] = edit("editpbit" + n, this, true);
        edithhp_[r] = edit("edithhp" + n, this, true);
        edithsi_[r] = edit("edithsi" + n, this, true);
        editvel_[r] = edit("editvel" + n, this, true);
        editimp_[r] = edit("editimp" + n, this, true);
        QLineEdit* row[] = {editflow_[r], editpbit_[r], edithhp_[r], edithsi_[r], editvel_[r], editimp_[r]};
        for (int c = 0; c < 6; ++c)
            results->addWidget(row[c], 2 + r, c);
    }
    layout->addLayout(results);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = rowButton(buttons, this, "OKBtn", "&Calculate");
    ok->setDefault(true);
    auto* reset = rowButton(buttons, this, "btnreset", "&Reset");
    auto* exitBtn = rowButton(buttons, this, "CancelBtn", "E&xit");
    auto* help = rowButton(buttons, this, "btnhelp", "&Help");
    layout->addLayout(buttons);

    // The clicked signal comes from the user's own clicks and not from setChecked, which is why
    // the constructor calls setnoz itself at the end to match the first choice.
    connect(rbtfa_, &QRadioButton::clicked, this, [this] { setnoz(); });
    connect(rbnoz_, &QRadioButton::clicked, this, [this] { setnoz(); });
    connect(ok, &QPushButton::clicked, this, &Tdfbithyd::OKBtnClick);
    connect(reset, &QPushButton::clicked, this, &Tdfbithyd::btnresetClick);
    connect(exitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("nozcalc")); });
    setnoz();
}

// Opens the boxes of the chosen way to give the flow area and closes those of the other, so that
// just one source can be edited at a time.
void Tdfbithyd::setnoz() {
    const bool noz = rbnoz_->isChecked();
    enableedit(edittfa_, !noz);
    for (int i = 0; i < 9; ++i) {
        enableedit(editqty_[i], noz);
        enableedit(editdiam_[i], noz);
    }
    // The call from the constructor comes before the window is visible and leaves the focus alone;
    // a later click moves it to the first box that can now be typed in.
    if (isVisible())
        (noz ? editqty_[0] : edittfa_)->setFocus();
}

// Clears the nozzle rows alone. The flow area, the other inputs and the results stay as they are.
void Tdfbithyd::btnresetClick() {
    for (int i = 0; i < 9; ++i) {
        editqty_[i]->clear();
        editdiam_[i]->clear();
    }
}

// Runs at each show and not once, so a change of units made while the window was hidden reaches
// the labels, and the boxes are filled again in those units.
void Tdfbithyd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const data::UnitSystem& u = data::units();
    labnoz_->setText(shell::translatetext(QStringLiteral("Nozzle diameters in")) + " " + u.ndlab());
    labna_->setText(u.nalab());
    labmw_->setText(u.mwlab());
    labdi_->setText(u.dilab());
    labfr_->setText(u.frlab());
    labpr_->setText(u.prlab());
    labjv_->setText(u.nvlab());
    // The impact force is a force: its unit alone, not a force per area.
    labif_->setText(u.jflab());
    prefill();
}

// Fills the boxes from the scenario first and the string second, so a bit found in the string
// replaces the scenario's bit diameter. A table that is missing, closed or empty leaves its boxes
// untouched.
void Tdfbithyd::prefill() {
    const data::UnitSystem& u = data::units();
    data::Dataset* scen = data::store().find(QStringLiteral("scenario"));
    if (scen && scen->active() && !scen->isEmpty()) {
        // A field the table lacks counts as 0, so a scenario without flowinc takes the single-flow
        // branch below.
        auto num = [&](const char* f) {
            const data::Field* field = scen->findField(QString::fromLatin1(f));
            return field ? field->asFloat() : 0.0;
        };
        editmw_->setText(shown(num("mudwt"), u.mwfac(), u.mwdec()));
        editbd_->setText(shown(num("bitdiam"), u.difac(), u.didec()));
        editjndc_->setText(data::floattrim(num("jndc"), 5, 2));
        // A positive step gives a ladder of five flows: flowmin 400 and flowinc 50 give 400, 450,
        // 500, 550 and 600, each then converted for display. Without a step only the first row is
        // filled, from the single flow.
        if (num("flowinc") > 0.0) {
            for (int r = 0; r < 5; ++r)
                editflow_[r]->setText(shown(num("flowmin") + r * num("flowinc"), u.frfac(), u.frdec()));
        } else {
            editflow_[0]->setText(shown(num("flow"), u.frfac(), u.frdec()));
        }
    }
    // The bit of the string gives its diameter and nozzle area.
    data::Dataset* str = data::store().find(QStringLiteral("string"));
    // Only record 1 is looked at, so the bit has to stand first in the string. Its type is
    // compared trimmed and in capitals, and a field that is not there has a negative index and is
    // skipped.
    if (str && str->active() && str->recordCount() > 0) {
        const int fType = str->fieldIndex("type"), fPod = str->fieldIndex("pod"), fEfa = str->fieldIndex("efa");
        if (fType >= 0 && data::rtrim(str->valueAt(1, fType).toString()).toUpper() == QLatin1String("BIT")) {
            if (fPod >= 0)
                editbd_->setText(shown(str->valueAt(1, fPod).toDouble(), u.difac(), u.didec()));
            if (fEfa >= 0)
                edittfa_->setText(shown(str->valueAt(1, fEfa).toDouble(), u.nafac(), u.nadec()));
        }
    }
}

// Works in three passes: read the boxes, convert and check the values, then calculate the rows. A
// value refused in either of the first two ends the run with the result rows as they were.
void Tdfbithyd::OKBtnClick() {
    const data::UnitSystem& u = data::units();
    // Puts the focus on the box at fault before the message opens, so the user returns to the
    // place to correct.
    auto fail = [](QLineEdit* focus, const char* message) {
        focus->setFocus();
        showmessage(shell::translatetext(QString::fromLatin1(message)));
    };
    // Every box is read whole first: a refused one stops the calculation
    // before any result changes.
    double tfa = 0, mw = 0, bd = 0, jndc = 0;
    std::array<double, 9> diams{};
    std::array<int, 9> qtys{};
    std::array<double, 5> flows{};
    const QString flowLabel = QStringLiteral("Flow rate");
    // Only the boxes of the chosen way are read, so text left in the closed ones cannot stop the
    // calculation.
    if (rbtfa_->isChecked()) {
        if (!boxnumber(edittfa_, QStringLiteral("Total Flow Area"), tfa, kNozzleAreaUnit))
            return;
    } else {
        for (int i = 0; i < 9; ++i)
            if (!boxinteger(editqty_[i], QStringLiteral("Quantity"), qtys[size_t(i)]) ||
                !boxnumber(editdiam_[i], QStringLiteral("Nozzle diameter"), diams[size_t(i)], kNozzleUnit))
                return;
    }
    if (!boxnumber(editmw_, QStringLiteral("Mud weight"), mw, kMudWeightUnit) ||
        !boxnumber(editbd_, QStringLiteral("Bit diameter"), bd, kDiameterUnit) ||
        !boxnumber(editjndc_, QStringLiteral("Jet nozzle discharge coefficient"), jndc))
        return;
    for (int r = 0; r < 5; ++r)
        if (!boxnumber(editflow_[r], flowLabel, flows[size_t(r)], kFlowUnit))
            return;

    if (rbtfa_->isChecked()) {
        tfa_ = tfa / u.nafac();
        if (tfa_ <= 0.0)
            return fail(edittfa_, "Enter TFA");
    } else {
        tfa_ = 0.0;
        for (int i = 0; i < 9; ++i) {
            // Diameters are converted to stored units before the area is taken, and the areas of
            // the rows add up. A row whose area is not positive adds nothing, so unused rows do no
            // harm.
            const double area = calc::nozzlearea(qtys[size_t(i)], diams[size_t(i)] / u.ndfac());
            if (area > 0.0)
                tfa_ += area;
        }
        if (tfa_ <= 0.0)
            return fail(editqty_[0], "Enter nozzle sizes and quantities");
        // Shows the sum in the closed flow area box, in display units; it is also the starting
        // value if the user then switches to typing the area.
        edittfa_->setText(data::floattext(tfa_ * u.nafac(), 6, u.nadec()));
    }
    mudwt_ = mw / u.mwfac();
    if (mudwt_ <= 0.0)
        return fail(editmw_, "Enter Mudweight");
    bitdiam_ = bd / u.difac();
    if (bitdiam_ <= 0.0)
        return fail(editbd_, "Enter Bit diameter");
    // The coefficient has no unit, so it is passed on as typed, and the value used is the one this
    // function returns.
    cd_ = calc::dischargeCoefficient(jndc);
    // Area of the full bit circle in stored units: a diameter of 8.5 gives about 56.75.
    bitarea_ = std::numbers::pi * bitdiam_ * bitdiam_ / 4.0;
    for (int r = 0; r < 5; ++r)
        bit_calc(r, flows[size_t(r)]);
}

// Works out one row from its flow in display units. It relies on the members OKBtnClick has just
// set, so it must not run before them.
void Tdfbithyd::bit_calc(int row, double flowShown) {
    const data::UnitSystem& u = data::units();
    const double q = flowShown / u.frfac();
    QLineEdit* outs[] = {editpbit_[row], edithhp_[row], edithsi_[row], editvel_[row], editimp_[row]};
    // A row without a positive flow is emptied, so results of an earlier run do not stay beside
    // it.
    if (q <= 0.0) {
        for (QLineEdit* e : outs)
            e->clear();
        return;
    }
    const calc::BitHydraulics r = calc::bithydraulics(q, mudwt_, tfa_, cd_, bitarea_);
    editpbit_[row]->setText(data::floattrim(r.dp * u.prfac(), 8, u.prdec() + 1));
    // The two power figures are shown without a unit factor, in keeping with their fixed headings
    // hp and hp/sq.in; the other three results are converted and get one decimal more than their
    // unit's usual number.
    edithhp_[row]->setText(data::floattrim(r.hhp, 8, 3));
    edithsi_[row]->setText(data::floattrim(r.hsi, 8, 3));
    editvel_[row]->setText(data::floattrim(r.vj * u.nvfac(), 8, u.nvdec() + 1));
    editimp_[row]->setText(data::floattrim(r.impact * u.jffac(), 8, u.jfdec() + 1));
}

} // namespace zelkor::app
