#pragma once

// "Export calculated data": writes the chosen result tables of the current
// scenario as tab-separated text files into the scenario directory, surface
// tables as stored and profile tables recalculated at the plot bit depth.
// Created once; "Selected" is emptied whenever the dialog closes.

#include "common/duallist.h"
#include "shell/translateform.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zelkor::app {

class Tdfexpcalc : public DualListDialog {
    Q_OBJECT
public:
    explicit Tdfexpcalc(QWidget* parent = nullptr);

    QCheckBox* chksurf;
    QCheckBox* chkprof;
    QCheckBox* chkhookload;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnhelp;
    QLabel* labstatus;

    // Exports the selected types; the summary goes to the message box.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TranslationMemo translation_;
};

} // namespace zelkor::app
