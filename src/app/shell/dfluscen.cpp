#include "shell/dfluscen.h"

#include "common/dialogparts.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/scenregister.h"
#include "shell/session.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

Tdfluscen::Tdfluscen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dfluscen"));
    setWindowTitle(translatetext(QStringLiteral("Copy from other scenario")));
    auto* lay = new QVBoxLayout(this);
    labtitle_ = new QLabel(this);
    labtitle_->setObjectName(QStringLiteral("labtitle"));
    lay->addWidget(labtitle_);
    auto* row = new QHBoxLayout;
    cbowell_ = new QComboBox(this);
    cbowell_->setObjectName(QStringLiteral("cbowell"));
    labdesc_ = new QLabel(this);
    labdesc_->setObjectName(QStringLiteral("labdesc"));
    row->addWidget(cbowell_);
    row->addWidget(labdesc_, 1);
    lay->addLayout(row);
    lbscen_ = new QListWidget(this);
    lbscen_->setObjectName(QStringLiteral("lbscen"));
    lay->addWidget(lbscen_, 1);
    lay->addLayout(okCancelHelp(this, QStringLiteral("luscen"), [this] { OKBtnClick(); }));
    connect(cbowell_, &QComboBox::activated, this, [this](int) { cbowellchange(); });
    connect(lbscen_, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
}

void Tdfluscen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    shell::Context& ctx = shell::context();
    labtitle_->setText(translatetext(QStringLiteral("Copy")) + ' ' + ctx.xtitle + ' ' +
                       translatetext(QStringLiteral("from another scenario")));
    ctx.xstring.clear();
    loadwells();
}

void Tdfluscen::loadwells() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    data::Dataset& wells = data::table(QStringLiteral("wells"));
    showfailure(data::loadsys(wells, QStringLiteral("wells")));
    cbowell_->clear();
    const int c = wells.fieldIndex("code");
    for (int r = 1; c >= 0 && r <= wells.recordCount(); ++r)
        cbowell_->addItem(wells.valueAt(r, c).toString());
    cbowell_->setCurrentIndex(std::max(0, cbowell_->findText(shell::context().wellname)));
    cbowellchange();
    QGuiApplication::restoreOverrideCursor();
}

void Tdfluscen::cbowellchange() {
    lbscen_->clear();
    welldir_.clear();
    labdesc_->clear();
    const QString well = cbowell_->currentText();
    data::Dataset& wells = data::table(QStringLiteral("wells"));
    wells.setIndexFieldNames(QStringLiteral("code"));
    if (well.isEmpty() || !wells.findKey({well}))
        return;
    labdesc_->setText(wells.asString("name"));
    welldir_ = shell::welldirectory(wells.asString("directory"));
    if (welldir_.isEmpty())
        return;
    const bool current = well.compare(shell::context().wellname, Qt::CaseInsensitive) == 0;
    Status read;
    lbscen_->addItems(shell::scenarioitems(welldir_, current, read));
    showfailure(read);
}

void Tdfluscen::OKBtnClick() {
    shell::Context& ctx = shell::context();
    QListWidgetItem* item = lbscen_->currentItem();
    if (welldir_.isEmpty() || !item)
        return;
    const QString scen = item->text().left(20).trimmed();
    const QString text = translatetext(QStringLiteral("Warning")) + QStringLiteral(": ") + ctx.xtitle + ' ' +
                         translatetext(QStringLiteral("will be overwritten  by data from scenario")) +
                         QStringLiteral(" :") + scen + ' ' + translatetext(QStringLiteral("in well")) +
                         QStringLiteral(": ") + cbowell_->currentText();
    if (ask(text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning) != QMessageBox::Ok)
        return;
    ctx.xstring = welldir_ + scen + '/';
    accept();
}

} // namespace zelkor::app
