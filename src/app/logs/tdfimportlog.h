#pragma once

// "Import Log Data": fills the open log table passed in the mailbox's xno
// (its pool handle) from a positional, tab separated or comma separated text
// file. The user places each field of the table on a column or character
// span, names the units of the file and, for a time-based table, where and
// how the date and time are written; a preview of the file's first lines
// marks the places. The settings can be saved and loaded as log import
// formats. The import reads the whole file into a copy first: the table and
// its file change only when every line was read.

#include "common/importdialog.h"
#include "logs/logimport.h"
#include "shell/translateform.h"

#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zelkor::app {

// The open-file dialog of the log import; "" when cancelled. Tests replace it.
QString chooselogfile(QWidget* parent);
// Its file types, all files first.
QString logfilefilter();
void setlogfilechooser(std::function<QString(QWidget*)> chooser);

class Tdfimportlog : public TextImportDialog {
    Q_OBJECT
public:
    explicit Tdfimportlog(QWidget* parent = nullptr);
    ~Tdfimportlog() override;

    // The show steps (what showing the dialog does before it waits).
    void begin();
    int exec() override;

    // The buttons' work, for tests and the window alike.
    void chooseFile();
    void openFile(const QString& fileName);
    // The preview; false (with the message) while a number typed into the
    // dialog does not read whole.
    bool display();
    void importData();
    void loadFormat();
    void saveFormat();
    void presetUnits(bool metric);

    const logs::LogImportTable& target() const { return table_; }
    // The settings as the boxes give them; false, with the box's message,
    // while a number box does not hold one whole number.
    bool readsettings(logs::LogImportSettings& s) const;
    QListWidget* preview() const { return lbfile_; }
    QTableWidget* positions() const { return grdpos_; }
    QComboBox* unitBox(int category) const;
    QFrame* timePanel() const { return pnltime_; }
    QProgressBar* progress() const { return progress_; }
    bool busy() const { return busy_; }

private:
    void buildForm();
    void fillPositions();
    bool readPositions();
    void setLayoutCaptions() override;
    void showPreview() override { (void)display(); }

    int handle_ = 0;
    logs::LogImportTable table_;
    TranslationMemo translation_;

    QPushButton* btnfile_ = nullptr;
    QLineEdit* edtfile_ = nullptr;
    QLineEdit* edtfirst_ = nullptr;
    QLineEdit* edtnull_ = nullptr;
    QLineEdit* edtwidth_ = nullptr;
    QPushButton* btndisplay_ = nullptr;
    QTableWidget* grdpos_ = nullptr;
    QFrame* pnltime_ = nullptr;
    QLineEdit *edtdatefmt_ = nullptr, *edttimefmt_ = nullptr;
    QLineEdit *edtdatestart_ = nullptr, *edtdatefirst_ = nullptr;
    QLineEdit *edttimestart_ = nullptr, *edttimefirst_ = nullptr;
    QLabel *labdatestart_ = nullptr, *labtimestart_ = nullptr;
    QLineEdit* edtjoint_ = nullptr;
    QLabel* labjointunit_ = nullptr;
    std::vector<std::pair<int, QComboBox*>> unitBoxes_; // category, box
    QPushButton *btnoilfield_ = nullptr, *btnmetric_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace zelkor::app
