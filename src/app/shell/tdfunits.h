#pragma once

// The unit selection dialog: the display unit of every offered category of the
// current well, one list at a time or with the oilfield or metric preset. Save
// stores the units string with the current well and applies it at once.
// Created once and reused; each show starts from the units in force.

#include "shell/translateform.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace zelkor::app {

class Tdfunits : public QDialog {
    Q_OBJECT
public:
    explicit Tdfunits(QWidget* parent = nullptr);

    // The unit lists, named "lb" + the category code ("lbln", "lbwt" ...).
    std::vector<QListWidget*> lists;
    QPushButton* btnoilffeld;
    QPushButton* btnmetric;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnhelp;

    // The list of a category code; nullptr when the dialog offers none.
    QListWidget* list(const QString& code) const;

    void btnoilffeldClick();
    void btnmetricClick();
    void OKBtnClick();
    void btnhelpClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void applyPreset(bool metric);
    TranslationMemo translation_;
};

// The one unit dialog of the program, created on first use.
Tdfunits* dfunits();

} // namespace zelkor::app
