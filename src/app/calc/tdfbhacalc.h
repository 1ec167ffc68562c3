#pragma once

// "BHA Analysis test": runs the stiff-string model of the bottom-hole assembly
// on the current scenario with the bit at the scenario depth and the number of
// beam nodes typed, and writes its trace "bhaprofile.txt" to the scenario
// directory. It changes no stored data.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelkor::app {

class Tdfbhacalc : public QDialog {
    Q_OBJECT
public:
    explicit Tdfbhacalc(QWidget* parent = nullptr);

    void BtnStartClick();

private:
    QLineEdit* editnodes_;
    QPushButton* btnstart_;
    QLabel* labcalc_;
};

} // namespace zelkor::app
