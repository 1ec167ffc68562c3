#pragma once

// The moves of a pair of "Available" and "Selected" lists, shared by the
// dialogs that offer one (the dual-list dialog, the export of calculated
// tables). Items keep their data when they move.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zelkor::app::duallist {

// The first and last selected rows; -1 when none is selected.
int firstSelected(const QListWidget* list);
int lastSelected(const QListWidget* list);
// Moves the selected items of list to the end of target, taken from the last
// selected to the first (so they arrive in reverse order).
void moveSelected(QListWidget* list, QListWidget* target);
// Moves every item of list to the end of target in its order.
void moveAll(QListWidget* list, QListWidget* target);
// The run of consecutive selected items ending at the last selected one moves
// one place up; the row to select afterwards, or -1 when nothing moved.
int moveRunUp(QListWidget* list);
// The run starting at the first selected item moves one place down; the row to
// select afterwards, or -1 when nothing moved.
int moveRunDown(QListWidget* list);
// Focuses list and adds the item at index (held to the list) to the selection.
void selectAt(QListWidget* list, int index);

} // namespace zelkor::app::duallist

namespace zelkor::app {

// A dialog built on a pair of lists, "Available" (SrcList) and "Selected"
// (DstList), with the buttons that move items between them and up and down
// the selected list. The dialog makes the widgets and then calls
// connectMoves; a double click moves an item to the other list.
class DualListDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    QListWidget* SrcList = nullptr;
    QListWidget* DstList = nullptr;
    QPushButton* IncludeBtn = nullptr;
    QPushButton* IncAllBtn = nullptr;
    QPushButton* ExcludeBtn = nullptr;
    QPushButton* ExcAllBtn = nullptr;
    QPushButton* btnup = nullptr;
    QPushButton* btndown = nullptr;

    // Include and exclude are enabled while their list has items.
    void SetButtons();
    // Focuses list and selects the item at index, held to the list's items.
    void SetItem(QListWidget* list, int index);
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void btnupClick();
    void btndownClick();

protected:
    // The six buttons: ">", ">>", "<", "<<", "^" and "v", parented to this
    // dialog for the caller to place.
    void makeMoveButtons();
    void connectMoves();
    // Alt+A in the available list, where the dialog filters its keys, moves
    // every item.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zelkor::app
