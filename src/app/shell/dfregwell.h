#pragma once

// "Register an existing well": a well directory chosen by its header file is
// added to the well register (or overwrites the row of the same code).

#include "common/binding.h"
#include "data/dataset.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zelkor::app {

class Tdfregwell : public QDialog {
    Q_OBJECT
public:
    explicit Tdfregwell(QWidget* parent = nullptr);
    ~Tdfregwell() override;

    // The header file the user chose (what the "Well directory" button's file
    // dialog hands over); false with the message shown when it is refused.
    bool chooseFile(const QString& file);
    void btnregClick();
    void OKBtnClick();
    QString directory() const { return dir_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    data::Dataset whd_;
    DataBinder* binder_ = nullptr;
    QLineEdit* editdir_ = nullptr;
    QPushButton* ok_ = nullptr;
    QString dir_;
};

} // namespace zelkor::app
