#include "shell/dfimpload.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/dialogparts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

QHBoxLayout* buttonRow(QDialog* d) {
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
    return row;
}

} // namespace

Tdfimpload::Tdfimpload(QWidget* parent) : QDialog(parent), table1_(QStringLiteral("table1")) {
    setObjectName(QStringLiteral("dfimpload"));
    setWindowTitle(translatetext(QStringLiteral("Load Import format")));
    helpOnF1(this, QStringLiteral("impload"));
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
    auto* row = buttonRow(this);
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
        showfailure(data::copysubset(data::table(def), table1_, def, QString()));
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

QString chooseimportformat(QWidget* parent, const QString& table, const QString& title) {
    auto* dlg = qobject_cast<Tdfimpload*>(createForm(QStringLiteral("dfimpload"), parent));
    if (!dlg)
        return QString();
    dlg->itable = table;
    dlg->ititle = title;
    dlg->exec();
    const QString code = dlg->icode;
    delete dlg;
    return code.trimmed().isEmpty() ? QString() : code;
}

} // namespace zelkor::app
