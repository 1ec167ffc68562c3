#pragma once

// "Calculate FFs": apparent friction factors calculated back from the
// measured hook loads and torques of `mdtad` over a depth range
// (measured::ffcalc), written into the rows' pick-up, slack-off and torque
// factors and saved. The run shows the depth it is at and can be stopped;
// a stopped or failed run changes nothing.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

class Tdfffcalc : public QDialog {
    Q_OBJECT
public:
    explicit Tdfffcalc(QWidget* parent = nullptr);

    // The show steps: the range from the current record (xint) to the last.
    void begin();
    int exec() override;
    static int showfor(QWidget* parent = nullptr);

    void btnokClick();
    void btnallffClick();
    void btnalldepthsClick();
    void btncurrentClick();

public slots:
    void reject() override;

private:
    QLineEdit *editstart_, *editend_, *editaccuracy_, *editwob_;
    QLabel *labstartunit_, *labendunit_, *labwobunit_, *labstatus_;
    QCheckBox *cbpu_, *cbso_, *cbtq_, *cbmud_;
    QRadioButton *rbmwob_, *rbfwob_;
    QPushButton *btnok_, *btnclose_, *btnstop_;
    double first_ = 0, last_ = 0, current_ = 0; // display units
    bool busy_ = false;
    bool stop_ = false;
};

} // namespace zelkor::app
