#pragma once

// "Import Path Data": survey stations from a positional, tab separated or
// comma separated text file into the file of one of the scenario's path
// tables (named in the mailbox's xcode; the text file in xstring). A preview
// of the file's first lines marks where the values are expected. The layout
// settings can be saved and loaded as import formats of the table "path".

#include "common/importdialog.h"
#include "wellbore/pathimport.h"

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

// The file dialog filter of the path imports.
QString pathfilefilter();
// The open-file dialog of the path imports, in the scenario directory; "" when cancelled.
QString choosepathfile(QWidget* parent);
// Replaces the open-file dialog (tests); nullptr restores it.
void setpathfilechooser(std::function<QString(QWidget*)> chooser);

class Tdfimportpath : public TextImportDialog {
    Q_OBJECT
public:
    explicit Tdfimportpath(QWidget* parent = nullptr);

    // The show steps: target from xcode, file from xstring. False, after the
    // message "Invalid path type", when xcode names no path table.
    bool begin();
    int exec() override;

    // Runs the dialog: sets xcode and xstring, shows it modally.
    static int showfor(const QString& table, const QString& fileName, QWidget* parent = nullptr);

private:
    void buildForm();
    void open_file();
    void btnfileClick();
    void btndisplayClick();
    void setLayoutCaptions() override;
    void showPreview() override { btndisplayClick(); }
    QString minUnitText() const;
    void btnimportClick();
    void btnloadClick();
    void btnsaveClick();

    // The format as the boxes give it, each read whole; false (with the box's
    // message) when one does not read.
    bool readFormat(wellbore::PathImportFormat& f);
    // The same for the positions and the first line alone.
    bool readPositions(wellbore::PathImportFormat& f);
    void focusField(const QString& field);

    QString target_;

    QPushButton* btnfile_;
    QLineEdit* editfile_;
    QLineEdit* editwidth_;
    QPushButton* btndisplay_;
    QLabel *labpos_, *labend_;
    QLineEdit *editmpos_, *editmend_, *editipos_, *editiend_, *editapos_, *editaend_;
    QLineEdit* editfirst_;
    QRadioButton *rbplanpath_, *rbactpath_, *rbpath_;
    QRadioButton *rbft_, *rbm_;
    QButtonGroup* unitGroup_;
    QLineEdit* editmin_;
    QLabel* labminunit_;
};

// The one dialog of the program, created on first use (over parent's window).
Tdfimportpath& dfimportpath(QWidget* parent = nullptr);

} // namespace zelkor::app
