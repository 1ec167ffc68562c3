#pragma once

// "Plot Selection": quick access to the standard plots the calculation runs
// and the path tools generate. A calculation case is chosen in each of the
// torque-and-drag, hydraulics and swab/surge panels; a plot button forms the
// code from the case's two letters and the button's first four, builds that
// depth plot and opens the depth plot window. Only the buttons whose plot
// exists in dplhdr are enabled. The cross and path buttons build and open
// their plots by their own codes. A child window of the main window.

#include <QWidget>

#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace zelkor::app {

class Twfdpl : public QWidget {
    Q_OBJECT
public:
    explicit Twfdpl(QWidget* parent = nullptr);

    enum Panel { Tad = 0, Hyd = 1, Sas = 2 };
    // The selected case's two letters of a panel ("" when none).
    QString calccode(int panel) const;
    void selectcase(int panel, const QString& code); // first item, then the one with that code
    void refreshpanel(int panel);                    // rgtadClick, rghydClick, rgsasClick
    void FormActivate();
    // The plot code a calculation button forms.
    QString plotcode(QPushButton* b) const;
    void calcbuttonClick(int panel, QPushButton* b);
    void btncrossClick(QPushButton* b);
    void btnpathplotClick(QPushButton* b);
    QPushButton* button(const QString& name) const;

    QButtonGroup *rgtad, *rghyd, *rgsas;
    std::vector<QPushButton*> panelbuttons[3];

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    QGroupBox* calcpanel(int panel, const char* caption, const std::vector<const char*>& items,
                         const std::vector<const char*>& surface, const std::vector<const char*>& profile,
                         const std::vector<const char*>& hidden);
    QString lastplot_;
};

} // namespace zelkor::app
