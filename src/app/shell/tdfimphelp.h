#pragma once

// The help import dialog ("dfimphelp", caption "Import Help pages"): imports
// the pages of a help exchange file ("update_help_*.zkv") into the help table
// by language and by page choice, and writes a report beside the file.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace zelkor::app {

class Tdfimphelp : public QDialog {
    Q_OBJECT
public:
    explicit Tdfimphelp(QWidget* parent = nullptr);
    // The file choice that opens as the dialog is shown (tests set none).
    static void setfilechooser(std::function<QString(QWidget*)> chooser);
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* editfile_;
    QLineEdit* editdate_;
    QCheckBox* chkenglish_;
    QCheckBox* chkalternate_;
    QButtonGroup* pages_;
};

} // namespace zelkor::app
