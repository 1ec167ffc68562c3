#pragma once

#include <QDialog>

class QLineEdit;

namespace zelkor::app {

// "Register an Existing Scenario for current well".
class Tdfregscen : public QDialog {
    Q_OBJECT
public:
    explicit Tdfregscen(QWidget* parent = nullptr);
    // The scenario record the "?" button's file dialog hands over.
    void chooseFile(const QString& file);
    void OKBtnClick();

private:
    QLineEdit* code_ = nullptr;
};

} // namespace zelkor::app
