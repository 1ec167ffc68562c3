#include "shell/tdflanguage.h"

#include "common/binding.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/modalresult.h"
#include "data/displaycopy.h"
#include "data/store.h"
#include "shell/translate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

namespace {
const char* const kTitleLines[] = {"Planning", "Analysis and", "Reporting", "Application for", "Drilling", "Engineers"};
} // namespace

Tdflanguage::Tdflanguage(QWidget* parent) : QDialog(parent), table1_(QStringLiteral("language")) {
    setObjectName(QStringLiteral("dflanguage"));
    setWindowTitle(QStringLiteral("Language setup"));
    data::definetable(table1_, QStringLiteral("language"));
    binder_ = new DataBinder(this);
    binder_->setDataset(&table1_);
    auto* lay = new QVBoxLayout(this);
    auto* intro =
        new QLabel(QStringLiteral("Define the alternative language in both English an the language itself."), this);
    intro->setObjectName(QStringLiteral("Label1"));
    lay->addWidget(intro);
    auto* names = new QGridLayout;
    auto edit = [&](QGridLayout* grid, int row, int col, const QString& field) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edit") + field);
        binder_->bindEdit(e, field);
        grid->addWidget(e, row, col);
        return e;
    };
    names->addWidget(new QLabel(QStringLiteral("Language name in English"), this), 0, 0);
    edit(names, 0, 1, QStringLiteral("language"));
    names->addWidget(new QLabel(QStringLiteral("Language name in selected language"), this), 1, 0);
    edit(names, 1, 1, QStringLiteral("altlang"));
    auto* flag = new QCheckBox(QStringLiteral("Translation flag"), this);
    flag->setObjectName(QStringLiteral("chktranslate"));
    binder_->bindCheck(flag, QStringLiteral("translate"));
    names->addWidget(flag, 2, 1);
    lay->addLayout(names);
    auto* titles = new QGroupBox(QStringLiteral("Translation of main form text"), this);
    titles->setObjectName(QStringLiteral("GroupBox1"));
    auto* tg = new QGridLayout(titles);
    tg->addWidget(new QLabel(QStringLiteral("English"), titles), 0, 0);
    tg->addWidget(new QLabel(QStringLiteral("Alternate language"), titles), 0, 1);
    for (int i = 0; i < 6; ++i) {
        auto* english = new QLabel(QString::fromLatin1(kTitleLines[i]), titles);
        english->setObjectName(QStringLiteral("labline%1").arg(i + 1));
        tg->addWidget(english, i + 1, 0);
        edit(tg, i + 1, 1, QStringLiteral("line%1").arg(i + 1))->setParent(titles);
    }
    lay->addWidget(titles);
    lay->addLayout(okCancelHelp(this, QStringLiteral("language"), [this] { OKBtnClick(); }));
    // Cancel leaves the copy: it is filled again from the table on the next show.
    resize(520, sizeHint().height());
}

void Tdflanguage::showEvent(QShowEvent* e) {
    table1_.close();
    data::definetable(table1_, QStringLiteral("language"));
    if (data::Dataset* stored = data::store().find(QStringLiteral("language")); stored && stored->active())
        showfailure(data::showtable(*stored, table1_, QStringLiteral("language")));
    if (table1_.isEmpty()) {
        table1_.append();
        table1_.setValue(QStringLiteral("translate"), false);
        table1_.post();
    }
    table1_.first();
    binder_->refresh();
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OKBtn")))
        ok->setEnabled(true);
    QDialog::showEvent(e);
}

void Tdflanguage::OKBtnClick() {
    if (!binder_->writeAll())
        return;
    table1_.postIfNeeded();
    if (showfailure(shell::storelanguage(table1_)))
        return;
    done(int(ModalResult::Ok));
}

} // namespace zelkor::app
