#pragma once

// "Graphics printer selection": chooses the plot printer (plotprinter.h),
// which also defines the plot page. The list holds the installed printers and
// shows the plot printer; OK makes the selected entry the plot printer, and
// changes nothing when no entry is selected. Without a printer the list is
// empty and the dialog says which page plots use instead. The caller reads the
// page again (plotinitpage) after the dialog closes.

#include <QDialog>

class QComboBox;
class QLabel;

namespace zelkor::app {

class Tdfprinters : public QDialog {
    Q_OBJECT
public:
    explicit Tdfprinters(QWidget* parent = nullptr);
    void OKBtnClick();
    QComboBox* cboprinters() const { return cboprinters_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QComboBox* cboprinters_;
    QLabel* labnone_;
};

// The one printer dialog, created on first use.
Tdfprinters& dfprinters(QWidget* parent = nullptr);

} // namespace zelkor::app
