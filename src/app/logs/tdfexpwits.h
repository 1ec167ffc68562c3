#pragma once

// "Select curves to export": the curve selection dialog of the WITSML window,
// for its curve export and its multi-column sort. The caller fills the
// available list (each item's Qt::UserRole holds its curve name) and clears the
// selected list before showing it; "&Process" closes it with OK. A saved
// selection (wexhdr, wexdet) can be applied from the combo box, and the
// selected list saved as one.

#include "common/duallist.h"
#include "shell/translateform.h"

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zelkor::app {

class Tdfexpwits : public DualListDialog {
    Q_OBJECT
public:
    explicit Tdfexpwits(QWidget* parent = nullptr);

    QComboBox* cbformat; // "Use export format"
    QPushButton* btnsave;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnhelp;

    QString xcode; // the selection in use; empty while "No format used" is shown
    QString xdesc; // the description entered at the last save

    // An item for a list: the text shown and the curve name it stands for.
    static QListWidgetItem* curveItem(const QString& text, const QString& curve);
    static QString curveOf(const QListWidgetItem* item);
    // The curve names of the selected list, in order.
    QStringList selectedCurves() const;

    // Applies the selection named by the combo's text.
    void cbformatChange();
    void btnsaveClick();
    void btnhelpClick();
    // Fills the combo: "No format used", then one line per selection.
    void fillformats();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool filling_ = false;
    TranslationMemo translation_;
};

// The one curve selection dialog of the program, created on first use.
Tdfexpwits* dfexpwits();

} // namespace zelkor::app
