#include "wellbore/tdfjsacalc.h"

#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/modalresult.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/units.h"
#include "shell/context.h"
#include "wellbore/calculators.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {
constexpr int kDiameterUnit = 6;
constexpr int kNozzleAreaUnit = 14;
} // namespace

Tdfjsacalc::Tdfjsacalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfjsacalc"));
    setWindowTitle(QStringLiteral("Junk slot area calculation"));
    auto* lay = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("This dialog calculates the junk slot area for a stabiliser"), this);
    note->setStyleSheet(QStringLiteral("color: maroon;"));
    lay->addWidget(note);

    auto* grid = new QGridLayout;
    int row = 0;
    auto box = [&](const char* name, const char* caption, bool diameter) {
        auto* cap = new QLabel(QLatin1String(caption), this);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(90);
        cap->setBuddy(e);
        grid->addWidget(cap, row, 0);
        grid->addWidget(e, row, 1);
        if (diameter) {
            auto* unit = new QLabel(this);
            grid->addWidget(unit, row, 2);
            diamLabels_ << unit;
        }
        ++row;
        return e;
    };
    editblades_ = box("editblades", "Number of blades", false);
    editdiam_ = box("editdiam", "Blade diameter", true);
    editwidth_ = box("editwidth", "Blade width", true);
    editbody_ = box("editbody", "Body diameter", true);
    lay->addLayout(grid);

    auto* method = new QGroupBox(QStringLiteral("Method"), this);
    auto* ml = new QVBoxLayout(method);
    auto* group = new QButtonGroup(this);
    auto radio = [&](const char* name, const char* caption) {
        auto* rb = new QRadioButton(QLatin1String(caption), method);
        rb->setObjectName(QLatin1String(name));
        group->addButton(rb);
        ml->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this, rb] { methodClick(rb); });
        return rb;
    };
    rbblades_ = radio("rbblades", "Annulus area - Blade area");
    rbannpc_ = radio("rbannpc", "% of Annulus area (between body and blade diameters)");
    rbholepc_ = radio("rbholepc", "% of Hole Area (based on Blade diameter)");
    rbjsa_ = radio("rbjsa", "Use actual JSA to determine %");
    lay->addWidget(method);

    auto* results = new QGridLayout;
    row = 0;
    auto result = [&](const char* name, const char* caption) {
        auto* cap = new QLabel(QLatin1String(caption), this);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(90);
        cap->setBuddy(e);
        results->addWidget(cap, row, 0);
        results->addWidget(e, row, 1);
        ++row;
        return e;
    };
    editann_ = result("editann", "JSA % of Annulus");
    edithole_ = result("edithole", "JSA % of Hole");
    editjsa_ = result("editjsa", "JSA ");
    labjsa_ = new QLabel(this);
    labjsa_->setObjectName(QStringLiteral("labjsa"));
    results->addWidget(labjsa_, row - 1, 2);
    lay->addLayout(results);

    auto* buttons = new QHBoxLayout;
    connect(rowButton(buttons, this, "btncalc", "&Calculate"), &QPushButton::clicked, this, &Tdfjsacalc::btncalcClick);
    btnsave_ = rowButton(buttons, this, "btnsave", "&Save");
    connect(btnsave_, &QPushButton::clicked, this, &Tdfjsacalc::btnsaveClick);
    connect(rowButton(buttons, this, "CancelBtn", "&Exit"), &QPushButton::clicked, this,
            [this] { done(int(ModalResult::Cancel)); });
    connect(rowButton(buttons, this, "btnhelp", "&Help"), &QPushButton::clicked, this,
            [] { showhelp(QStringLiteral("jsacalc")); });
    lay->addLayout(buttons);
}

void Tdfjsacalc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const auto& u = data::units();
    btnsave_->setEnabled(false);
    for (QLabel* l : diamLabels_)
        l->setText(u.dilab());
    labjsa_->setText(u.nalab());
    editdiam_->setText(data::floattrim(blade * u.difac(), 8, u.didec()).trimmed());
    editbody_->setText(data::floattrim(body * u.difac(), 8, u.didec()).trimmed());
    editjsa_->setText(data::floattrim(jsa * u.nafac(), 8, u.nadec()).trimmed());
}

void Tdfjsacalc::methodClick(QRadioButton* rb) {
    enableedit(editblades_, rb == rbblades_);
    enableedit(editwidth_, rb == rbblades_);
    enableedit(editann_, rb == rbannpc_);
    enableedit(edithole_, rb == rbholepc_);
    enableedit(editjsa_, rb == rbjsa_);
    editdiam_->setFocus();
}

void Tdfjsacalc::btncalcClick() {
    const auto& u = data::units();
    wellbore::JsaInput in;
    // Every box is read whole; a refused one stops before anything changes.
    if (!boxinteger(editblades_, QStringLiteral("Number of blades"), in.blades) ||
        !boxnumber(editdiam_, QStringLiteral("Blade diameter"), in.bladeDiam, kDiameterUnit) ||
        !boxnumber(editwidth_, QStringLiteral("Blade width"), in.width, kDiameterUnit) ||
        !boxnumber(editbody_, QStringLiteral("Body diameter"), in.body, kDiameterUnit) ||
        !boxnumber(editann_, QStringLiteral("JSA % of Annulus"), in.annulusFraction) ||
        !boxnumber(edithole_, QStringLiteral("JSA % of Hole"), in.holeFraction) ||
        !boxnumber(editjsa_, QStringLiteral("JSA"), in.actual, kNozzleAreaUnit))
        return;
    in.bladeDiam /= u.difac();
    in.width /= u.difac();
    in.body /= u.difac();
    in.annulusFraction /= 100;
    in.holeFraction /= 100;
    in.actual /= u.nafac();
    in.method = rbholepc_->isChecked()   ? wellbore::JsaMethod::HolePercent
                : rbannpc_->isChecked()  ? wellbore::JsaMethod::AnnulusPercent
                : rbblades_->isChecked() ? wellbore::JsaMethod::Blades
                : rbjsa_->isChecked()    ? wellbore::JsaMethod::Actual
                                         : wellbore::JsaMethod::None;
    const wellbore::JsaOutcome out = wellbore::jsacalc(in);
    if (!out.ok()) {
        showmessage(out.message);
        if (auto* box = findChild<QLineEdit*>(QStringLiteral("edit") + out.focus); box && !out.focus.isEmpty())
            box->setFocus();
        return;
    }
    jsa = float(out.jsa);
    // Percentages against areas of zero are left as they were.
    if (!rbholepc_->isChecked() && out.holeArea > 0)
        edithole_->setText(data::floattrim(out.jsa / out.holeArea * 100, 6, 2).trimmed());
    if (!rbannpc_->isChecked() && out.annulusArea > 0)
        editann_->setText(data::floattrim(out.jsa / out.annulusArea * 100, 6, 2).trimmed());
    if (!rbjsa_->isChecked())
        editjsa_->setText(data::floattrim(out.jsa * u.nafac(), 8, u.nadec()).trimmed());
    blade = float(in.bladeDiam);
    btnsave_->setEnabled(true);
}

void Tdfjsacalc::btnsaveClick() {
    if (jsa == 0) {
        showmessage(translatetext(QStringLiteral("JSA not calculated")));
        return;
    }
    shell::context().xsingle = jsa;
    done(int(ModalResult::Ok));
}

Tdfjsacalc& dfjsacalc(QWidget* parent) {
    return sharedDialog<Tdfjsacalc>(parent ? parent->window() : QApplication::activeWindow());
}

} // namespace zelkor::app
