#pragma once

// The dual-list dialog: the user moves items between "Available" and
// "Selected" and orders the selected ones. Created once and reused; callers
// fill both lists, put the item limit into the mailbox's xint (0: no limit),
// call SetButtons, run it and, when it is accepted, read DstList in order.
// Items keep their data (Qt::UserRole and the rest) when they move.

#include "common/duallist.h"
#include "shell/translateform.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace zelkor::app {

class Tdfdual : public DualListDialog {
    Q_OBJECT
public:
    explicit Tdfdual(QWidget* parent = nullptr);

    QLabel* SrcLabel;
    QLabel* DstLabel;
    QWidget* ButtonPanel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnhelp;

    int duallimit = 0;          // most items that may be selected
    bool dualprocessed = false; // the last "&Process" was accepted

    // Moves the selected items of list to the end of target, last first.
    void MoveSelected(QListWidget* list, QListWidget* target);
    static int GetFirstSelection(const QListWidget* list);
    static int GetLastSelection(const QListWidget* list);

    void OKBtnClick();
    void CancelBtnClick();
    void btnhelpClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    // The item limit taken on show: the mailbox's xint (0: no limit).
    virtual int showlimit() const;

private:
    void FormShow();
    void FormResize();
    TranslationMemo translation_;
};

// The one dual-list dialog of the program, created on first use.
Tdfdual* dfdual();

} // namespace zelkor::app
