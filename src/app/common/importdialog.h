#pragma once

// The frame every text import dialog is built on (path, log, measured data,
// library tables): the file layout buttons ("Positional", "Tabbed", "CSV"),
// the preview of the file's first lines, the row of buttons at the foot, and
// the run of an import that Cancel stops. Each dialog adds its own boxes for
// where the values are and what units they have.

#include "wellbore/pathimport.h"

#include <QDialog>
#include <QList>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

// The layout checked: tab, csv, else positional.
wellbore::ImportLayout checkedlayout(const QAbstractButton* tab, const QAbstractButton* csv);
// Checks the button of layout (a file's first line guessed, a format loaded).
void checklayout(wellbore::ImportLayout layout, QAbstractButton* tab, QAbstractButton* csv, QAbstractButton* pos);

// Unchecks every button of group, which may be null.
void uncheckall(QButtonGroup* group);

class TextImportDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

public slots:
    // While the import runs, Cancel stops it (nothing is imported) and the
    // dialog stays.
    void reject() override;

protected:
    // Closing the window waits for the import.
    void closeEvent(QCloseEvent* event) override;

    // What the frame calls on the dialog: the captions that follow the layout
    // (start and end, or position), and the preview of the file.
    virtual void setLayoutCaptions() = 0;
    virtual void showPreview() = 0;

    // The three layout buttons, added to row; a click sets the captions and
    // shows the file again.
    void addLayoutButtons(QBoxLayout* row);
    wellbore::ImportLayout layout() const { return checkedlayout(rbtab_, rbcsv_); }
    bool hasLayout() const;
    void clearLayout() { uncheckall(layoutGroup_); }
    // A file opened: the layout its first line shows is checked, the captions
    // set, the file shown, and the import enabled.
    void takeLayoutOf(const QString& firstLine);
    // Reads the first line of fileName and takes its layout; when the file
    // cannot be read, says why, clears the preview, disables the import and
    // returns false.
    bool openFirstLine(const QString& fileName);

    // The row of the file: its button, then its name box taking the room
    // left, added to into.
    void addFileRow(QBoxLayout* into, QPushButton* button, QLineEdit* edit);
    // The first lines of fileName for the preview; false when the name is
    // blank or, after saying why, when the file cannot be read.
    bool readPreviewLines(const QString& fileName, QStringList& lines);
    // The list of the file's first lines, in a fixed font, added to into.
    void addPreviewList(QBoxLayout* into);
    // The row at the foot: status line, "Load Imp format", "Save Imp format",
    // "Import", "Cancel" (named cancelName) and "Help" (helpCode), added to
    // into. Load, save and import call the slots given.
    QHBoxLayout* addFooter(QBoxLayout* into, const QString& helpCode, const char* cancelName,
                           const std::function<void()>& load, const std::function<void()>& save,
                           const std::function<void()>& import);

    // Runs an import under the busy guard, the import button and the widgets
    // in disabled disabled and shown shown until it returns; the status line
    // is cleared after. False, after saying why, when another long operation
    // runs.
    bool runImport(const std::function<void()>& import, const QList<QWidget*>& disabled = {}, QWidget* shown = nullptr);
    // The report of an import after each line: the line's number and text in
    // the status line, and events run, at most ten times a second; false once
    // Cancel was pressed.
    std::function<bool(int, const QString&)> lineReport();

    QRadioButton *rbpos_ = nullptr, *rbtab_ = nullptr, *rbcsv_ = nullptr;
    QButtonGroup* layoutGroup_ = nullptr;
    QListWidget* lbfile_ = nullptr;
    QLabel* labstatus_ = nullptr;
    QPushButton *btnload_ = nullptr, *btnsave_ = nullptr, *btnimport_ = nullptr, *btncancel_ = nullptr,
                *btnhelp_ = nullptr;
    bool busy_ = false;
    bool cancelled_ = false; // Cancel pressed while the import runs
};

} // namespace zelkor::app
