#include "shell/dfaddscen.h"

#include "common/dialogparts.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "shell/context.h"
#include "shell/scenregister.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// The choice stays marked from one use of the dialog to the next.
int& lastChoice() {
    static int choice = -1;
    return choice;
}

} // namespace

Tdfaddscen::Tdfaddscen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfaddscen"));
    setWindowTitle(translatetext(QStringLiteral("Create a new Scenario for current well")));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    code_ = upperEdit(this, "EditCODE", 20);
    desc_ = new QLineEdit(this);
    desc_->setObjectName(QStringLiteral("EditDESC"));
    desc_->setMaxLength(50);
    form->addRow(translatetext(QStringLiteral("Code")), code_);
    form->addRow(translatetext(QStringLiteral("Description")), desc_);
    lay->addLayout(form);
    auto* group = new QButtonGroup(this);
    rbempty_ =
        new QRadioButton(translatetext(QStringLiteral("&Empty Scenario - A new scenario record will be added "
                                                      "and a subdirectory created but no data will be in added")),
                         this);
    rbempty_->setObjectName(QStringLiteral("rbempty"));
    rbselected_ =
        new QRadioButton(translatetext(QStringLiteral(
                             "Copy of &Selected scenario - This is the scenario selected in the scenario list table.")),
                         this);
    rbselected_->setObjectName(QStringLiteral("rbselected"));
    rbcurrent_ = new QRadioButton(translatetext(QStringLiteral("Copy of &Current scenario - this is the scenario "
                                                               "selected in the drop down on the main form")),
                                  this);
    rbcurrent_->setObjectName(QStringLiteral("rbcurrent"));
    group->addButton(rbempty_, 0);
    group->addButton(rbselected_, 1);
    group->addButton(rbcurrent_, 2);
    if (QAbstractButton* b = group->button(lastChoice()))
        b->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [](int id) { lastChoice() = id; });
    labselected_ = new QLabel(this);
    labselected_->setObjectName(QStringLiteral("labselected"));
    labcurrent_ = new QLabel(this);
    labcurrent_->setObjectName(QStringLiteral("labcurrent"));
    lay->addWidget(rbempty_);
    auto* sel = new QHBoxLayout;
    sel->addWidget(rbselected_, 1);
    sel->addWidget(labselected_);
    lay->addLayout(sel);
    auto* cur = new QHBoxLayout;
    cur->addWidget(rbcurrent_, 1);
    cur->addWidget(labcurrent_);
    lay->addLayout(cur);
    lay->addLayout(okCancelHelp(this, QStringLiteral("addscen"), [this] { OKBtnClick(); }));
    helpOnF1(this, QStringLiteral("addscen"));
}

void Tdfaddscen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    labcurrent_->setText(shell::context().scenname);
    labselected_->setText(shell::context().xcode);
}

void Tdfaddscen::OKBtnClick() {
    const shell::Context& ctx = shell::context();
    shell::ScenarioSource source = shell::ScenarioSource::None;
    QString from;
    if (rbempty_->isChecked()) {
        source = shell::ScenarioSource::Empty;
    } else if (rbselected_->isChecked()) {
        source = shell::ScenarioSource::Selected;
        from = ctx.welldir() + ctx.xcode + '/';
    } else if (rbcurrent_->isChecked()) {
        source = shell::ScenarioSource::Current;
        from = ctx.scendir();
    }
    Status st = shell::newscenario(code_->text(), desc_->text(), source, from);
    if (!st) {
        showmessage(st.message());
        return;
    }
    accept();
}

} // namespace zelkor::app
