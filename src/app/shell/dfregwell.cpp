#include "shell/dfregwell.h"

#include "common/datasetmodel.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/wellregister.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

Tdfregwell::Tdfregwell(QWidget* parent) : QDialog(parent), whd_(QStringLiteral("wellhdr")) {
    setObjectName(QStringLiteral("dfregwell"));
    setWindowTitle(translatetext(QStringLiteral("Register an existing well")));
    binder_ = new DataBinder(this);
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto addEdit = [&](const char* name, const char* field, const char* caption) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        binder_->bindEdit(e, QString::fromLatin1(field));
        form->addRow(translatetext(QString::fromLatin1(caption)), e);
        return e;
    };
    QLineEdit* code = addEdit("editcode", "CODE", "Well code");
    connect(code, &QLineEdit::textEdited, code, [code](const QString& t) {
        if (t != t.toUpper())
            code->setText(t.toUpper());
    });
    addEdit("EditNAME", "NAME", "Well name");
    addEdit("EditFIELD", "FIELD", "Field");
    addEdit("EditLOCATION", "LOCATION", "Location");
    addEdit("EditOPERATOR", "OPERATOR", "Operator");
    addEdit("EditRIG", "RIG", "Rig");
    addEdit("EditANALYST", "ANALYST", "Analyst");
    editdir_ = new QLineEdit(this);
    editdir_->setObjectName(QStringLiteral("editdir"));
    editdir_->setEnabled(false);
    auto* reg = new QPushButton(translatetext(QStringLiteral("Well directory")), this);
    reg->setObjectName(QStringLiteral("btnreg"));
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(editdir_, 1);
    dirRow->addWidget(reg);
    form->addRow(translatetext(QStringLiteral("Directory")), dirRow);
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(translatetext(QStringLiteral("OK")), this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    auto* cancel = new QPushButton(translatetext(QStringLiteral("Cancel")), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    auto* help = new QPushButton(translatetext(QStringLiteral("Help")), this);
    help->setObjectName(QStringLiteral("btnhelp"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    lay->addLayout(buttons);
    connect(reg, &QPushButton::clicked, this, &Tdfregwell::btnregClick);
    connect(ok_, &QPushButton::clicked, this, &Tdfregwell::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("regwell")); });
    binder_->setDataset(&whd_);
    shell::context().flag = false;
    ok_->setEnabled(false);
}

Tdfregwell::~Tdfregwell() {
    binder_->setDataset(nullptr);
}

void Tdfregwell::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    shell::context().flag = false;
}

void Tdfregwell::btnregClick() {
    const QString file = QFileDialog::getOpenFileName(this, translatetext(QStringLiteral("Well directory")),
                                                      shell::context().sysdir() + QStringLiteral("wellhdr.zkv"),
                                                      QStringLiteral("*.zkv"));
    if (!file.isEmpty())
        chooseFile(file);
}

bool Tdfregwell::chooseFile(const QString& file) {
    QString dir;
    Status st = shell::readwellheader(file, whd_, dir);
    if (!st) {
        showmessage(st.message());
        return false;
    }
    binder_->refresh();
    dir_ = dir;
    editdir_->setText(dir);
    ok_->setEnabled(true);
    data::Dataset& wells = data::table(QStringLiteral("wells"));
    wells.setIndexFieldNames(QStringLiteral("code"));
    const QString code = whd_.asString("CODE").trimmed().toUpper();
    if (!code.isEmpty() && wells.findKey({code}))
        showmessage(data::translatetext(
            QStringLiteral("WARNING: Well with this code already exists and will be overwritten in wells table")));
    return true;
}

void Tdfregwell::OKBtnClick() {
    shell::Context& ctx = shell::context();
    ctx.flag = false;
    if (dir_.isEmpty() || !binder_->writeAll())
        return;
    const QString code = whd_.asString("CODE").trimmed().toUpper();
    data::Dataset& wells = data::table(QStringLiteral("wells"));
    wells.setIndexFieldNames(QStringLiteral("code"));
    if (!code.isEmpty() && wells.findKey({code})) {
        const QString text = translatetext(QStringLiteral("Well code")) + QStringLiteral(" \"") + code +
                             QStringLiteral("\" ") + translatetext(QStringLiteral("already in use")) + '\n' +
                             translatetext(QStringLiteral("Well record will be overwritten"));
        if (ask(text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning) != QMessageBox::Ok)
            return;
    }
    whd_.postIfNeeded();
    if (whd_.isEmpty()) {
        showmessage(data::translatetext(QStringLiteral("Well code must be entered")));
        return;
    }
    whd_.first();
    runGuarded([&] {
        whd_.edit();
        whd_.setValue("CODE", code);
        whd_.post();
    });
    Status st = shell::registerwell(whd_, dir_);
    if (!st) {
        showmessage(st.message());
        return;
    }
    ctx.flag = true;
    ctx.wellname = code;
    accept();
}

} // namespace zelkor::app
