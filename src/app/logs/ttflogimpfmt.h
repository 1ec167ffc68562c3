#pragma once

// "Log Import text file formats": the saved formats of the log text import.
// The formats (lithdr) with their date, time and null settings, and the
// fields of the current format (litdet) in the grid under them. It is the
// import formats editor on the log libraries: a format's code is typed only
// while it is new, its fields are written at every post and go with it when
// it is deleted.

#include "measured/ttfimpfmt.h"

namespace zelkor::app {

class Ttflogimpfmt : public Ttfimpfmt {
    Q_OBJECT
public:
    explicit Ttflogimpfmt(QWidget* parent = nullptr);

private:
    bool postingNew_ = false;
};

} // namespace zelkor::app
