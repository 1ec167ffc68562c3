#pragma once

// "Casing Scheme": the casing strings of the scenario (shoe and top depth,
// outside and inside diameter, colour and whether the depth plots draw them)
// in the table editor. Every row is accepted.

#include "common/tableeditor.h"

namespace zelkor::app {

class Ttfcasing : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfcasing(QWidget* parent = nullptr);
};

} // namespace zelkor::app
