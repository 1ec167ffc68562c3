/*
 * Moves items between two list widgets and shifts a selected run within one of them. The functions
 * in the duallist namespace do the work on row numbers; the dialog's click handlers call them and
 * then SetItem, which selects a row and refreshes the buttons. A handler reads the row to return
 * to before it moves anything, because the selection leaves with the items. Both lists and all six
 * buttons must exist before connectMoves or the handlers run, as the pointers are used unchecked.
 */
#include "common/duallist.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace zelkor::app::duallist {

int firstSelected(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            return i;
    return -1;
}

int lastSelected(const QListWidget* list) {
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->isSelected())
            return i;
    return -1;
}

void moveSelected(QListWidget* list, QListWidget* target) {
    // Going from the end keeps the rows still to be visited at their numbers when an item is taken
    // out. With B and D selected in A B C D, D goes first and then B.
    for (int i = list->count() - 1; i >= 0; --i) {
        if (!list->item(i)->isSelected())
            continue;
        // takeItem gives up ownership of the item and addItem hands it to target, so nothing is
        // copied or deleted.
        QListWidgetItem* item = list->takeItem(i);
        item->setSelected(false);
        target->addItem(item);
    }
}

void moveAll(QListWidget* list, QListWidget* target) {
    while (list->count() > 0) {
        QListWidgetItem* item = list->takeItem(0);
        item->setSelected(false);
        target->addItem(item);
    }
}

// With C and D selected in A B C D, last is 3 and top is 2. B is taken from row 1 and put back at
// row 3, giving A C D B, and the result is 2, the new row of D. Selected items above a gap are not
// part of the run.
int moveRunUp(QListWidget* list) {
    const int last = lastSelected(list);
    if (last < 0)
        return -1;
    int top = last;
    while (top > 0 && list->item(top - 1)->isSelected())
        --top;
    if (top == 0)
        return -1;
    // The item above the run goes below it.
    QListWidgetItem* above = list->takeItem(top - 1);
    // Taking the item out moved the run up by one, so row last is now the place just below it.
    list->insertItem(last, above);
    return last - 1;
}

// With A and B selected in A B C D, first is 0 and bottom is 1. C is taken from row 2 and put in
// at row 0, giving C A B D, and the result is 1, the new row of A.
int moveRunDown(QListWidget* list) {
    const int first = firstSelected(list);
    if (first < 0)
        return -1;
    int bottom = first;
    while (bottom + 1 < list->count() && list->item(bottom + 1)->isSelected())
        ++bottom;
    if (bottom + 1 >= list->count())
        return -1;
    QListWidgetItem* below = list->takeItem(bottom + 1);
    list->insertItem(first, below);
    return first + 1;
}

void selectAt(QListWidget* list, int index) {
    list->setFocus();
    // After a move of all items last is -1, so the index 0 passed in drops to -1 and nothing is
    // selected.
    const int last = list->count() - 1;
    if (index < 0)
        index = 0;
    else if (index > last)
        index = last;
    // Adds to the selection: a run being moved up or down stays selected.
    if (index >= 0) {
        // NoUpdate moves the current row alone; the plain overload could replace the selection.
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        list->item(index)->setSelected(true);
    }
}

} // namespace zelkor::app::duallist

namespace zelkor::app {

void DualListDialog::SetButtons() {
    const bool src = SrcList->count() > 0, dst = DstList->count() > 0;
    IncludeBtn->setEnabled(src);
    IncAllBtn->setEnabled(src);
    ExcludeBtn->setEnabled(dst);
    ExcAllBtn->setEnabled(dst);
}

void DualListDialog::SetItem(QListWidget* list, int index) {
    duallist::selectAt(list, index);
    SetButtons();
}

void DualListDialog::IncludeBtnClick() {
    // Read before the move, so that the item which slides into this row is selected next. With B
    // and C selected in A B C D, the index is 1 and D ends up there.
    const int index = duallist::firstSelected(SrcList);
    duallist::moveSelected(SrcList, DstList);
    SetItem(SrcList, index);
}

void DualListDialog::ExcludeBtnClick() {
    const int index = duallist::firstSelected(DstList);
    duallist::moveSelected(DstList, SrcList);
    SetItem(DstList, index);
}

void DualListDialog::IncAllBtnClick() {
    duallist::moveAll(SrcList, DstList);
    SetItem(SrcList, 0);
}

void DualListDialog::ExcAllBtnClick() {
    duallist::moveAll(DstList, SrcList);
    SetItem(DstList, 0);
}

void DualListDialog::btnupClick() {
    // A result of -1 must not reach SetItem, which would turn it into row 0 and add that row to
    // the selection.
    const int index = duallist::moveRunUp(DstList);
    if (index >= 0)
        SetItem(DstList, index);
}

void DualListDialog::btndownClick() {
    const int index = duallist::moveRunDown(DstList);
    if (index >= 0)
        SetItem(DstList, index);
}

void DualListDialog::makeMoveButtons() {
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    IncludeBtn = button("IncludeBtn", ">");
    IncAllBtn = button("IncAllBtn", ">>");
    ExcludeBtn = button("ExcludeBtn", "<");
    ExcAllBtn = button("ExcAllBtn", "<<");
    btnup = button("btnup", "^");
    btnup->setToolTip(QStringLiteral("Move selected items in right list upwards"));
    btndown = button("btndown", "v");
    btndown->setToolTip(QStringLiteral("Move selected items in right list downwards"));
}

bool DualListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SrcList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Alt alone; Alt+Shift+A goes on to the base class.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::AltModifier) {
            IncAllBtnClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Call this once: a second call would connect each signal again and run every move twice per
// click.
void DualListDialog::connectMoves() {
    connect(IncludeBtn, &QPushButton::clicked, this, &DualListDialog::IncludeBtnClick);
    connect(ExcludeBtn, &QPushButton::clicked, this, &DualListDialog::ExcludeBtnClick);
    connect(IncAllBtn, &QPushButton::clicked, this, &DualListDialog::IncAllBtnClick);
    connect(ExcAllBtn, &QPushButton::clicked, this, &DualListDialog::ExcAllBtnClick);
    connect(btnup, &QPushButton::clicked, this, &DualListDialog::btnupClick);
    connect(btndown, &QPushButton::clicked, this, &DualListDialog::btndownClick);
    // The slots ignore the clicked item and move whatever is selected.
    connect(SrcList, &QListWidget::itemDoubleClicked, this, &DualListDialog::IncludeBtnClick);
    connect(DstList, &QListWidget::itemDoubleClicked, this, &DualListDialog::ExcludeBtnClick);
}

} // namespace zelkor::app
