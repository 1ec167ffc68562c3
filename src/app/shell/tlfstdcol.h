#pragma once

// The colour picker: one of the 41 standard colours, or (when the caller
// offers it) a custom RGB colour. Created once and reused. The caller puts the
// current colour number into the mailbox's xint and sets xflag to offer custom
// colours, runs the dialog and reads xint back (unchanged after Cancel).
// Numbers 0 to 40 are the standard colours; above 40 a number is an RGB value
// with red in the low byte.

#include "shell/translateform.h"

#include <QDialog>

#include <optional>

#include <array>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

class Tlfstdcol : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStandardColours = 41;
    static constexpr int kMaxColour = 0xFFFFFF;

    explicit Tlfstdcol(QWidget* parent = nullptr);

    std::array<QRadioButton*, kStandardColours> rb{}; // rb00 .. rb40
    std::array<QLabel*, kStandardColours> swatch{};   // the colour beside each
    QFrame* pnlcust;
    QRadioButton* rbcust;
    QLineEdit* editcol;
    QLabel* labcol;
    QLineEdit* editred;
    QLineEdit* editgreen;
    QLineEdit* editblue;
    QPushButton* btncolour;
    QPushButton* btnsel;
    QPushButton* btncancel;

    bool colsuppress = false; // the dialog itself is rewriting the boxes

    void rb00Click(int number);
    void btnselClick();
    void btncolourClick();
    void editcolChange();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    // Recomputes the colour from the three RGB boxes.
    void rgbChanged();
    std::optional<int> editcolNumber() const; // none while the box does not read whole
    QButtonGroup* group_;
    TranslationMemo translation_;
};

// The one colour picker of the program, created on first use.
Tlfstdcol* lfstdcol();

} // namespace zelkor::app
