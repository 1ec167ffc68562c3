#pragma once

// "String and accessory details": the scenario's drill string, one row per
// section numbered from the bit upward, with its accessories on pages (bit,
// blades, rollers, centralisers, hole cleaning aids); a panel of standard
// components to pick from the string component library and to save rows back
// into it; material and grade look-ups; the strength-limit, junk slot area and
// flow area calculators.

#include "common/tableeditor.h"
#include "wellbore/stringrows.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zelkor::app {

class Ttfstring : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfstring(QWidget* parent = nullptr);
    ~Ttfstring() override;

    data::Dataset& ustc() { return ustc_; }
    DatasetGrid* libraryGrid() const { return dbgrid2_; }
    double nextseq() const { return nextseq_; }

    // Handlers, as the buttons run them.
    void setfilter();
    void pick();
    void btnsaveClick(bool hca);
    void btncalcClick();
    void btnjsaClick(const QString& button);
    void btnefaClick(const QString& button);
    void lookupClick(const QString& field);
    void btnremoveClick();
    void btncopyClick();
    void btnrenumClick();
    void labhcaClick();
    void sortLibrary(int column);

protected:
    void afterFill() override;
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    void rowPosted() override;
    void rowInserted() override;
    void panelShown(bool inserting) override;
    bool handleKey(QKeyEvent* key, bool inPanel) override;

private:
    void buildLibraryPanel();
    void buildPageExtras();
    void afterScroll();
    void cumulativeAndCommit();
    void classChanged();
    void typeChanged(const QString& type);
    void cmodeToButtons();
    void focusField(const QString& field);
    QString fieldText(const char* field) const;
    void noteStrengthBasis();
    void strengthInputChanged();

    data::Dataset ustc_;
    DatasetModel* ustcModel_ = nullptr;
    DatasetGrid* dbgrid2_ = nullptr;
    QCheckBox* chkall_ = nullptr;
    QComboBox* cboscope_ = nullptr;
    QComboBox* cbotype_ = nullptr;
    QLineEdit *editfod_ = nullptr, *editfaw_ = nullptr, *editfgrd_ = nullptr, *editfcon_ = nullptr;
    QLabel *labfod_ = nullptr, *labfaw_ = nullptr;
    QRadioButton *rbtotal_ = nullptr, *rbjoint_ = nullptr, *rbcent_ = nullptr;
    QRadioButton *rbrot_ = nullptr, *rbnrc_ = nullptr;
    bool rewriting_ = false;
    bool renumbering_ = false; // rows are checked, but committed once at the end
    bool loadingLists_ = false;
    double nextseq_ = 1;
    // The strength inputs the row's limits are judged against when an input
    // changes; a pick or a new row sets many inputs at once (quietInputs_).
    std::optional<wellbore::StrengthRequest> strengthBasis_;
    bool quietInputs_ = false;
};

} // namespace zelkor::app
