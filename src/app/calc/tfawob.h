#pragma once

// The apparent-WOB windows: at one bit depth, the weight on bit seen at the
// surface against the weight applied at the bit, for the five friction-factor
// cases. "tfdfwob" computes the tripping table dfwob and its cross plot
// DFAWOB, "tfrfwob" the reaming table rfwob and RFAWOB. Unlike the other
// result windows the rows can be edited, added and deleted; every post writes
// the whole table back to its file.

#include "common/tableeditor.h"

class QLabel;
class QLineEdit;

namespace zelkor::app {

class Ttfdfwob : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfdfwob(QWidget* parent = nullptr) : Ttfdfwob(false, parent) {}

    // "&Calculate": the table recomputed at the depth in the box, the three
    // settings kept in the scenario record, the table saved and its cross
    // plot written. False when nothing was computed (after a message).
    bool btncalcClick();
    // "=TD": the scenario's total depth in the box, then Calculate.
    bool btntdClick();
    // "Apparent WOB Plot": the table's cross plot built and shown.
    bool btnawobClick();

    bool reaming() const { return reaming_; }
    QString plotcode() const;

protected:
    Ttfdfwob(bool reaming, QWidget* parent);
    void afterFill() override;

private:
    bool reaming_;
    QLineEdit* editwobdepth_ = nullptr;
    QLineEdit* editwobinc_ = nullptr;
    QLineEdit* editwobmax_ = nullptr;
    QLabel* labcalc_ = nullptr;
    bool shownOnce_ = false;
};

class Ttfrfwob : public Ttfdfwob {
    Q_OBJECT
public:
    explicit Ttfrfwob(QWidget* parent = nullptr) : Ttfdfwob(true, parent) {}
};

void registerWobForms();

} // namespace zelkor::app
