#pragma once

// The help-page editor ("tfhelp", caption "Help definitions"): edits the
// pages of the `help` table, with buttons that put HTML tags around the
// selected text, a preview in the help window, and the export and import of
// the whole help file. A top-level window that stays on top.

#include "common/tableeditor.h"

class QPlainTextEdit;
class QRadioButton;

namespace zelkor::app {

class Ttfhelp : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfhelp(QWidget* parent = nullptr);
    QPlainTextEdit* englishbox() const { return english_; }
    QPlainTextEdit* alternatebox() const { return alternate_; }
    // Puts opening before and closing after the selection of the chosen text box.
    void inserttag(const QString& opening, const QString& closing);
    // "Copy English text to": the selection, or the whole English text.
    void copyenglish();
    void preview();
    void exporthelp();
    void importhelp();

protected:
    void afterFill() override;
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Room for the top bar's buttons and the edit panel's text boxes.
    QSize sizeHint() const override;
    void panelShown(bool inserting) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPlainTextEdit* chosenbox() const;
    // The edit panel: 710 pixels wide with the English text alone, 1000 to
    // 1400 with both texts, 500 to 750 high, by the room the window gives.
    void sizepanel();
    QPlainTextEdit* english_;
    QPlainTextEdit* alternate_;
    QRadioButton* rbenglish_;
    QRadioButton* rbalternate_;
    QPushButton* btncopy_;
    QWidget* texts_;
};

} // namespace zelkor::app
