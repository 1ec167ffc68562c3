#pragma once

// The scenario list of the current well, edited in its grid; new and existing
// scenarios are added through their dialogs, and "Select" makes a scenario the
// one the well reopens.

#include "common/tableeditor.h"

namespace zelkor::app {

class Ttfscenlist : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfscenlist(QWidget* parent = nullptr);
    void btnselectClick();
    void btnaddClick();
    void btnregClick();

protected:
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    void afterFill() override;
    void rowDeleted() override;
    bool handleKey(QKeyEvent* key, bool inPanel) override;

private:
    void openDialog(const QString& form);
};

} // namespace zelkor::app
