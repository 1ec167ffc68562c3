#pragma once

// The shading editor of depth plots: the area between two items of a graph
// (curves, lines or references), in a fill style and colour.

#include "plotdef/detaileditor.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zelkor::app {

class Ttfdplshd : public DetailEditor {
    Q_OBJECT
public:
    explicit Ttfdplshd(QWidget* parent = nullptr);

    // "&1st item no" and "&2nd item no".
    void firstItemClick();
    void secondItemClick();
    void fillStyleChosen(int index);
    void windowsColourClick();
    void redraw() override;
    QLabel* firstDesc() const { return labadesc_; }
    QLabel* secondDesc() const { return labbdesc_; }
    QComboBox* fillStyles() const { return cbfill_; }
    PreviewBox* preview() const { return pbfill_; }
    QLineEdit* rgbBox(int i) const { return rgb_[i]; }

    // The reference selection (options, caption) -> the number chosen, 0 for
    // Cancel; the selection dialog unless replaced (tests).
    std::function<int(const QString&, const QString&)> askReference;

protected:
    void rowShown() override;

private:
    void showDescriptions();
    void showRgb();
    QString typeText();
    QString letter(int i);
    // An item's choice begins: the row written back, the mailbox holding the
    // item's number (field) and the filter; the item's letter.
    QString beginItem(int i, const char* field);
    // The plot's lines or curves (by the item's letter) looked up into the mailbox.
    void lookupItem(const QString& letter);
    // A reference from all six; 0 for Cancel.
    int askAnyReference();

    QLabel* labadesc_ = nullptr;
    QLabel* labbdesc_ = nullptr;
    QComboBox* cbfill_ = nullptr;
    PreviewBox* pbfill_ = nullptr;
    QLineEdit* rgb_[3] = {};
};

} // namespace zelkor::app
