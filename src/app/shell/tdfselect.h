#pragma once

// The selection dialog: up to fifteen option buttons stacked above "Cancel".
// showselect creates it for one question and frees it afterwards.

#include <QDialog>
#include <QString>

#include <array>

class QPushButton;

namespace zelkor::app {

// Asks the user to pick one of the ";"-separated options (the first fifteen
// are offered); caption titles the dialog. Returns the number of the option
// pressed, 1 to 15, or 0 for "Cancel", Esc or closing the window.
int showselect(const QString& options, const QString& caption);

class Tdfselect : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxOptions = 15;

    explicit Tdfselect(QWidget* parent = nullptr);

    QString selstring; // the options, separated by ";"
    int selresult = 0; // the number of the button pressed; 0 for Cancel

    QPushButton* button0;
    std::array<QPushButton*, kMaxOptions> buttons{}; // Button1 .. Button15

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ButtonClick(QPushButton* button);
};

} // namespace zelkor::app
