#include "logs/logdialogs.h"

#include "common/forms.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/tdfdual.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

DualAnswerer& dualAnswerer() {
    static DualAnswerer a;
    return a;
}

SaveFileAnswerer& saveAnswerer() {
    static SaveFileAnswerer a;
    return a;
}

// Whether the field table has a row of that table and field (upper case).
bool hasField(const Dataset& fields, const QString& table, const QString& field) {
    const int cT = fields.fieldIndex(QStringLiteral("table")), cF = fields.fieldIndex(QStringLiteral("field"));
    if (cT < 0 || cF < 0 || !fields.active())
        return false;
    for (int r = 0; r < fields.physicalCount(); ++r)
        if (fields.cellString(r, cT).trimmed().toUpper() == table &&
            fields.cellString(r, cF).trimmed().toUpper() == field)
            return true;
    return false;
}

} // namespace

LogLookup::LogLookup(bool templates, QWidget* parent) : QDialog(parent), templates_(templates) {
    setObjectName(templates ? QStringLiteral("dflulogtmp") : QStringLiteral("dflulogtab"));
    setWindowTitle(
        translatetext(templates ? QStringLiteral("Lookup Log Table Template") : QStringLiteral("Lookup Log Table")));
    auto* lay = new QVBoxLayout(this);
    lstable = new QListWidget(this);
    lstable->setObjectName(QStringLiteral("lstable"));
    lstable->setToolTip(translatetext(QStringLiteral("Double click on table to select, or highlight and click OK")));
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::Monospace);
    lstable->setFont(mono);
    lstable->setMinimumSize(420, 260);
    lay->addWidget(lstable, 1);
    auto* bar = new QHBoxLayout;
    btnok = new QPushButton(translatetext(QStringLiteral("OK")), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btnok->setDefault(true);
    btncancel = new QPushButton(translatetext(QStringLiteral("Cancel")), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    auto* help = new QPushButton(translatetext(QStringLiteral("Help")), this);
    help->setObjectName(QStringLiteral("btnhelp"));
    bar->addStretch(1);
    bar->addWidget(btnok);
    bar->addWidget(btncancel);
    bar->addWidget(help);
    lay->addLayout(bar);
    connect(btnok, &QPushButton::clicked, this, &LogLookup::choose);
    connect(lstable, &QListWidget::itemDoubleClicked, this, &LogLookup::choose);
    connect(btncancel, &QPushButton::clicked, this, [this] {
        shell::context().xcode.clear();
        reject();
    });
    connect(help, &QPushButton::clicked, this,
            [this] { showhelp(templates_ ? QStringLiteral("lulogtemp") : QStringLiteral("lulogtab")); });
}

void LogLookup::showEvent(QShowEvent* e) {
    translation_.translateIfChanged(this);
    fill();
    QDialog::showEvent(e);
}

void LogLookup::fill() {
    lstable->clear();
    const shell::Context& ctx = shell::context();
    const QString code = ctx.xcode.trimmed().toUpper();
    const QString field = ctx.xstring.trimmed().toUpper();
    Dataset* tables = data::store().find(templates_ ? QStringLiteral("lgttab") : QStringLiteral("logtab"));
    Dataset* fields = data::store().find(templates_ ? QStringLiteral("lgtfld") : QStringLiteral("logfld"));
    if (!tables || !tables->active())
        return;
    const int cT = tables->fieldIndex(QStringLiteral("table")), cD = tables->fieldIndex(QStringLiteral("desc"));
    for (int r = 1; cT >= 0 && r <= tables->recordCount(); ++r) {
        const QString name = tables->valueAt(r, cT).toString().trimmed().toUpper();
        if (!field.isEmpty() && (!fields || !hasField(*fields, name, field)))
            continue;
        const QString desc = cD >= 0 ? tables->valueAt(r, cD).toString() : QString();
        lstable->addItem(data::padr(name, 13) + desc);
        if (!code.isEmpty() && name == code)
            lstable->setCurrentRow(lstable->count() - 1);
    }
}

void LogLookup::choose() {
    QListWidgetItem* item = lstable->currentItem();
    shell::context().xcode = item && item->isSelected() ? item->text().left(12).trimmed() : QString();
    accept();
}

QString lookuplogtable(bool templates, const QString& select, const QString& field, QWidget* parent) {
    shell::Context& ctx = shell::context();
    ctx.xcode = select;
    ctx.xstring = field;
    auto* dlg = qobject_cast<QDialog*>(
        createForm(templates ? QStringLiteral("dflulogtmp") : QStringLiteral("dflulogtab"), parent));
    if (!dlg)
        return QString();
    if (dlg->exec() != QDialog::Accepted)
        ctx.xcode.clear();
    return ctx.xcode.trimmed();
}

QStringList choosedual(const QString& caption, const QStringList& available, const QStringList& selected,
                       QWidget* /*parent*/) {
    if (dualAnswerer()) {
        const auto answer = dualAnswerer()(caption, available, selected);
        return answer ? *answer : QStringList();
    }
    Tdfdual* d = dfdual();
    d->setWindowTitle(caption);
    d->SrcList->clear();
    d->DstList->clear();
    d->SrcList->addItems(available);
    d->DstList->addItems(selected);
    shell::context().xint = 0;
    d->SetButtons();
    d->exec();
    QStringList out;
    if (d->dualprocessed)
        for (int i = 0; i < d->DstList->count(); ++i)
            out << d->DstList->item(i)->text();
    return out;
}

QString choosesavefile(const QString& caption, const QString& proposed, const QString& filter, QWidget* parent) {
    if (saveAnswerer())
        return saveAnswerer()(proposed);
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

void setDualAnswerer(DualAnswerer a) {
    dualAnswerer() = std::move(a);
}

void setSaveFileAnswerer(SaveFileAnswerer a) {
    saveAnswerer() = std::move(a);
}

} // namespace zelkor::app
