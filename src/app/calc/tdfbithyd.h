#pragma once

// "Bit Hydraulics": bit pressure drop, hydraulic horsepower, horsepower per
// square inch, jet velocity and impact force at up to five flow rates, for a
// total flow area typed or made up of nozzles. Prefilled from the scenario and
// the bit of the string; shows display units and changes no stored data.

#include <QDialog>

#include <array>

class QLineEdit;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

class Tdfbithyd : public QDialog {
    Q_OBJECT
public:
    explicit Tdfbithyd(QWidget* parent = nullptr);

    void OKBtnClick();
    void btnresetClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setnoz();
    void prefill();
    // The results of a flow row for the flow read from its box (display units).
    void bit_calc(int row, double flowShown);

    QRadioButton* rbtfa_;
    QRadioButton* rbnoz_;
    QLineEdit* edittfa_;
    std::array<QLineEdit*, 9> editqty_{}, editdiam_{};
    QLineEdit *editmw_, *editbd_, *editjndc_;
    std::array<QLineEdit*, 5> editflow_{}, editpbit_{}, edithhp_{}, edithsi_{}, editvel_{}, editimp_{};
    QLabel *labnoz_, *labna_, *labmw_, *labdi_, *labfr_, *labpr_, *labjv_, *labif_;

    // The values of the last calculation, stored units.
    double tfa_ = 0, mudwt_ = 0, bitdiam_ = 0, bitarea_ = 0, cd_ = 0.98;
};

} // namespace zelkor::app
