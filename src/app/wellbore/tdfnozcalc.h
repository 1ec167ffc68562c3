#pragma once

// "Nozzle calculation": the total flow area of up to ten groups of nozzles and
// a text description of them ("3x12,2x14 1/32 inch"), returned in the main
// window's xsingle (square inches) and xstring. Created once; the boxes keep
// their text between uses.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace zelkor::app {

class Tdfnozcalc : public QDialog {
    Q_OBJECT
public:
    explicit Tdfnozcalc(QWidget* parent = nullptr);

    void OKBtnClick();
    void btnresetClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QList<QLineEdit*> qty_, diam_;
    QLabel* labnoz_;
};

Tdfnozcalc& dfnozcalc(QWidget* parent = nullptr);

} // namespace zelkor::app
