#pragma once

// "Junk slot area calculation": the flow area between the blades of a
// stabiliser, bit or centraliser and the hole, by one of four methods. Created
// once; its boxes, method and last result keep their values between uses.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QLabel;

namespace zelkor::app {

class Tdfjsacalc : public QDialog {
    Q_OBJECT
public:
    explicit Tdfjsacalc(QWidget* parent = nullptr);

    // Set by the caller before showing (stored units: inches, square inches).
    float blade = 0, body = 0;
    float jsa = 0; // the last area computed

    void btncalcClick();
    void btnsaveClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void methodClick(QRadioButton* rb);

    QLineEdit *editblades_, *editdiam_, *editwidth_, *editbody_, *editann_, *edithole_, *editjsa_;
    QRadioButton *rbblades_, *rbannpc_, *rbholepc_, *rbjsa_;
    QPushButton* btnsave_;
    QList<QLabel*> diamLabels_;
    QLabel* labjsa_;
};

// The program's one junk slot area dialog.
Tdfjsacalc& dfjsacalc(QWidget* parent = nullptr);

} // namespace zelkor::app
