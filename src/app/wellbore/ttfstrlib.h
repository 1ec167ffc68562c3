#pragma once

// "String Component Library": the string components (strlib) with the list of
// component types (strtyp) beside them, a filter by type, size, weight, grade
// and connection, and two developer tools that tidy the types and fill the
// grade library from the grades in use. Rows are not protected here.

#include "common/tableeditor.h"

class QLineEdit;
class QRadioButton;

namespace zelkor::app {

class Ttfstrlib : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfstrlib(QWidget* parent = nullptr);
    ~Ttfstrlib() override;

    data::Dataset& tabtyp() { return tabtyp_; }
    DatasetGrid* typeGrid() const { return dbgrid0_; }
    void setfilter();
    void btntypesClick();
    void btngradesClick();

protected:
    void afterFill() override;
    Status storeCopy() override;
    bool handleKey(QKeyEvent* key, bool inPanel) override;

private:
    void saveTypes();

    data::Dataset tabtyp_;
    DatasetModel* typModel_ = nullptr;
    DatasetGrid* dbgrid0_ = nullptr;
    DatasetNavigator* nav1_ = nullptr;
    QRadioButton *rball_ = nullptr, *rbsel_ = nullptr;
    QLineEdit *editfod_ = nullptr, *editfaw_ = nullptr, *editfgrd_ = nullptr, *editfcon_ = nullptr;
    QLabel *labfod_ = nullptr, *labfaw_ = nullptr;
    QWidget *btntypes_ = nullptr, *btngrades_ = nullptr;
};

} // namespace zelkor::app
