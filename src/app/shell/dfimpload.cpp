#include "shell/dfimpload.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/sink.h"
#include "data/store.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

QHBoxLayout* buttonRow(QDialog* d, bool withHelp) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(translatetext(QStringLiteral("OK")), d);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(translatetext(QStringLiteral("Cancel")), d);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    if (withHelp) {
        auto* help = new QPushButton(translatetext(QStringLiteral("Help")), d);
        help->setObjectName(QStringLiteral("btnhelp"));
        row->addWidget(help);
        QObject::connect(help, &QPushButton::clicked, d, [] { showhelp(QStringLiteral("impsave")); });
    }
    return row;
}

// What the save dialog's boxes held when it was last used.
struct SavedTexts {
    QString code, desc;
};
SavedTexts& savedTexts() {
    static SavedTexts t;
    return t;
}

} // namespace

Tdfimpload::Tdfimpload(QWidget* parent) : QDialog(parent), table1_(QStringLiteral("table1")) {
    setObjectName(QStringLiteral("dfimpload"));
    setWindowTitle(translatetext(QStringLiteral("Load Import format")));
    auto* lay = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("labtitle"));
    lay->addWidget(title_);
    model_ = new DatasetModel(this);
    model_->setColumns({{"CODE", translatetext("Code"), 10, true}, {"DESC", translatetext("Description"), 40, true}});
    model_->setReadOnly(true);
    grid_ = new DatasetGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(grid_, 1);
    auto* row = buttonRow(this, false);
    lay->addLayout(row);
    connect(findChild<QPushButton*>(QStringLiteral("OKBtn")), &QPushButton::clicked, this, &Tdfimpload::OKBtnClick);
    connect(grid_, &QAbstractItemView::doubleClicked, this, &Tdfimpload::OKBtnClick);
}

Tdfimpload::~Tdfimpload() {
    model_->setDataset(nullptr);
}

void Tdfimpload::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    title_->setText(translatetext(QStringLiteral("Load import format for table")) + ' ' + itable +
                    QStringLiteral(" - ") + ititle);
    icode.clear();
    model_->setDataset(nullptr);
    table1_.close();
    table1_.setFiltered(false);
    const bool log = itable == QLatin1String("log");
    const QString def = log ? QStringLiteral("lithdr") : QStringLiteral("imphdr");
    if (data::definetable(table1_, def)) {
        data::copysubset(data::table(def), table1_, def, QString());
        table1_.setIndexFieldNames(QStringLiteral("code"));
        if (!log) {
            table1_.setFilter(QStringLiteral("table=") + data::Dataset::quoted(itable));
            table1_.setFiltered(true);
        }
        table1_.first();
    }
    model_->setDataset(&table1_);
    grid_->setDatasetModel(model_);
}

void Tdfimpload::OKBtnClick() {
    icode = table1_.active() && !table1_.isEmpty() ? table1_.asString("code").trimmed() : QString();
    model_->setDataset(nullptr);
    table1_.close();
    accept();
}

// ---------------------------------------------------------------------------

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
    lay->addLayout(buttonRow(this, true));
    connect(findChild<QPushButton*>(QStringLiteral("OKBtn")), &QPushButton::clicked, this, &Tdfimpsave::OKBtnClick);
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
        showmessage(QStringLiteral("Code must be entered"));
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

} // namespace zelkor::app
