#pragma once

// "Create a new Scenario for current well": empty with the creation defaults,
// or a copy of the scenario selected in the list or of the current one.

#include <QDialog>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zelkor::app {

class Tdfaddscen : public QDialog {
    Q_OBJECT
public:
    explicit Tdfaddscen(QWidget* parent = nullptr);
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* code_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QRadioButton* rbempty_ = nullptr;
    QRadioButton* rbselected_ = nullptr;
    QRadioButton* rbcurrent_ = nullptr;
    QLabel* labcurrent_ = nullptr;
    QLabel* labselected_ = nullptr;
};

} // namespace zelkor::app
