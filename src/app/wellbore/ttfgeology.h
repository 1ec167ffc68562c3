#pragma once

// "Geology": the formation intervals of the scenario (top and bottom depth,
// the name drawn on the depth plots, its colour and the placing of its
// label) in the table editor. A new interval starts where the last one ends.

#include "common/tableeditor.h"

namespace zelkor::app {

class Ttfgeology : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfgeology(QWidget* parent = nullptr);

protected:
    void afterFill() override;
    void rowInserted() override;

private:
    double lastBottom_ = 0; // the bottom of the last interval, noted before an insert
};

} // namespace zelkor::app
