#include "shell/tfscenlist.h"

#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/tdfflash.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>

namespace zelkor::app {

using data::Dataset;

namespace {
TableEditorConfig scenlistConfig() {
    TableEditorConfig c = editorconfig("tfscenlist", "scenlist", "Scenarios", "scl", TableHome::Well);
    c.helpCode = QStringLiteral("scenlist");
    c.hasPanel = false;
    c.columns = {{"CODE", "Code", 20, true}, {"TYPE", "Type", 4, false, true}, {"DESC", "Description", 50}};
    c.notes = {QStringLiteral("Scenario Directory is sub direcory of Well directory with name  = Code"),
               QStringLiteral("Type = P for Planning or A for Analysis")};
    return c;
}
bool validType(const QString& t) {
    return t == QLatin1String("A") || t == QLatin1String("P");
}
} // namespace

Ttfscenlist::Ttfscenlist(QWidget* parent) : TableEditor(scenlistConfig(), parent) {
    navigator()->setVisibleButtons({DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
                                    DatasetNavigator::Last, DatasetNavigator::Delete, DatasetNavigator::Edit,
                                    DatasetNavigator::Post, DatasetNavigator::Cancel});
    connect(addButton(QStringLiteral("btnselect"), QStringLiteral("&Select")), &QPushButton::clicked, this,
            &Ttfscenlist::btnselectClick);
    connect(addButton(QStringLiteral("btnadd"), QStringLiteral("&New scenario")), &QPushButton::clicked, this,
            &Ttfscenlist::btnaddClick);
    connect(addButton(QStringLiteral("btnreg"), QStringLiteral("&Register scenario")), &QPushButton::clicked, this,
            &Ttfscenlist::btnregClick);
}

// A scenario without a valid type is listed as planning.
void Ttfscenlist::afterFill() {
    const LoadingGuard loading = loadingScope(false);
    const int c = table1_.fieldIndex("TYPE");
    for (int r = 1; c >= 0 && r <= table1_.recordCount(); ++r)
        if (!validType(table1_.valueAt(r, c).toString()))
            table1_.setCell(table1_.physicalRow(r), c, QStringLiteral("P"));
    table1_.invalidateOrder();
    table1_.first();
}

QStringList Ttfscenlist::checkRow(Dataset& row, bool inserting) {
    QStringList p;
    const QString code = row.asString("CODE").trimmed();
    if (code.isEmpty())
        p << QStringLiteral("Enter code");
    if (!validType(row.asString("TYPE")))
        p << QStringLiteral("Type must be eithre A or P");
    if (inserting && !code.isEmpty()) {
        Dataset& list = data::table(QStringLiteral("scenlist"));
        const int c = list.fieldIndex("CODE");
        for (int r = 1; c >= 0 && r <= list.recordCount(); ++r)
            if (list.valueAt(r, c).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0) {
                p << QStringLiteral("Scenario with same code already exists");
                break;
            }
    }
    return p;
}

void Ttfscenlist::rowDeleted() {
    flash(data::translatetext(
        QStringLiteral("This deletion has not removed the files or directory associated with this scenario")));
}

bool Ttfscenlist::handleKey(QKeyEvent* key, bool inPanel) {
    if (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F10)
        return true; // no edit panel and no insert here
    if (key->key() == Qt::Key_F1) {
        help(); // in the grid and the search box too: the list has no panel
        return true;
    }
    return TableEditor::handleKey(key, inPanel);
}

void Ttfscenlist::btnselectClick() {
    if (!table1_.active() || table1_.isEmpty() || !runGuarded([&] { table1_.postIfNeeded(); }))
        return;
    const QString code = table1_.asString("CODE").trimmed();
    Dataset& wells = data::table(QStringLiteral("wells"));
    wells.setIndexFieldNames(QStringLiteral("code"));
    if (wells.findKey({shell::context().wellname})) {
        wells.edit();
        wells.setValue("lastscen", code);
        wells.post();
        showfailure(data::savesys(wells, QStringLiteral("wells")));
        // The main window selects the well again, which opens its last scenario.
        shell::context().flag = true;
    }
    close();
}

void Ttfscenlist::openDialog(const QString& form) {
    shell::Context& ctx = shell::context();
    ctx.xcode = table1_.active() && !table1_.isEmpty() ? table1_.asString("CODE").trimmed() : QString();
    // A scenario made earlier in this list must still become current when a
    // later attempt is refused (the dialogs clear the flag as they start).
    const bool made = ctx.flag;
    if (auto* dlg = qobject_cast<QDialog*>(createForm(form, this))) {
        dlg->exec();
        delete dlg;
    }
    ctx.flag = ctx.flag || made;
    {
        const LoadingGuard loading = loadingScope(false);
        Dataset& list = data::table(QStringLiteral("scenlist"));
        showfailure(data::loadwell(list, QStringLiteral("scenlist")));
        showfailure(data::showtable(list, table1_, QStringLiteral("scenlist")));
    }
    afterFill();
}

void Ttfscenlist::btnaddClick() {
    openDialog(QStringLiteral("dfaddscen"));
}
void Ttfscenlist::btnregClick() {
    openDialog(QStringLiteral("dfregscen"));
}

} // namespace zelkor::app
