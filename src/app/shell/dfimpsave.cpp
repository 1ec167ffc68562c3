#include "shell/dfimpsave.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "shell/dialogparts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// What the save dialog's boxes held when it was last used.
struct SavedTexts {
    QString code, desc;
};
SavedTexts& savedTexts() {
    static SavedTexts t;
    return t;
}

} // namespace

Tdfimpsave::Tdfimpsave(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfimpsave"));
    setWindowTitle(translatetext(QStringLiteral("Save text file format")));
    auto* lay = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("labtitle"));
    lay->addWidget(title_);
    auto* form = new QFormLayout;
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("editcode"));
    code_->setMaxLength(10);
    connect(code_, &QLineEdit::textEdited, code_, [this](const QString& t) {
        if (t != t.toUpper())
            code_->setText(t.toUpper());
    });
    desc_ = new QLineEdit(this);
    desc_->setObjectName(QStringLiteral("Editdesc"));
    desc_->setMaxLength(40);
    form->addRow(translatetext(QStringLiteral("Code")), code_);
    form->addRow(translatetext(QStringLiteral("Description")), desc_);
    lay->addLayout(form);
    lay->addWidget(
        new QLabel(translatetext(QStringLiteral("If blank existing description will not be changed")), this));
    lay->addLayout(okCancelHelp(this, QStringLiteral("impsave"), [this] { OKBtnClick(); }));
    code_->setText(savedTexts().code);
    desc_->setText(savedTexts().desc);
}

void Tdfimpsave::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    setWindowTitle(translatetext(QStringLiteral("Save text file format")));
    if (itable == QLatin1String("wex")) {
        title_->setText(translatetext(QStringLiteral("Save export format for table WITSML")));
    } else if (itable == QLatin1String("lct")) {
        title_->setText(translatetext(QStringLiteral("Save Log calculation template")));
        setWindowTitle(QStringLiteral("Save as Template"));
    } else {
        title_->setText(translatetext(QStringLiteral("Save import format for table")) + ' ' + itable +
                        QStringLiteral(" - ") + ititle);
    }
    icode.clear();
    idesc.clear();
}

void Tdfimpsave::OKBtnClick() {
    if (code_->text().trimmed().isEmpty()) {
        showmessage(data::translatetext(QStringLiteral("Code must be entered")));
        code_->setFocus();
        return;
    }
    icode = code_->text().trimmed();
    idesc = desc_->text();
    accept();
}

void Tdfimpsave::done(int r) {
    if (r != QDialog::Accepted) {
        icode.clear();
        idesc.clear();
    }
    savedTexts() = {code_->text(), desc_->text()};
    QDialog::done(r);
}

bool nameimportformat(QWidget* parent, const QString& table, const QString& title,
                      const std::function<bool(const QString&)>& exists, QString& code, QString& desc) {
    auto* dlg = qobject_cast<Tdfimpsave*>(createForm(QStringLiteral("dfimpsave"), parent));
    if (!dlg)
        return false;
    dlg->itable = table;
    dlg->ititle = title;
    dlg->exec();
    code = dlg->icode;
    desc = dlg->idesc;
    delete dlg;
    if (code.trimmed().isEmpty())
        return false;
    return !exists(code) ||
           ask(data::translatetext(QStringLiteral("Format with same code exists this table.  Overwrite it")) + u'?',
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning) == QMessageBox::Yes;
}

} // namespace zelkor::app
