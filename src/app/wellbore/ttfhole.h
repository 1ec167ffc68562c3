#pragma once

// "Hole Profile Details": the scenario's hole intervals (top depth, diameter,
// description) in the table editor, with the standard hole sizes of the
// library beside the edit panel to copy a size from, and a button that saves
// the current row's size into the library for re-use.

#include "common/tableeditor.h"

namespace zelkor::app {

class LibraryGrid;

class Ttfhole : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfhole(QWidget* parent = nullptr);

    LibraryGrid* sizes() const { return hsc_; }
    // Copies the highlighted standard size into the current row.
    void pickSize();
    void btnsaveClick();
    void btncopytempClick();

protected:
    void afterFill() override;
    void panelShown(bool inserting) override;
    bool handleKey(QKeyEvent* key, bool inPanel) override;

private:
    LibraryGrid* hsc_ = nullptr;
};

} // namespace zelkor::app
