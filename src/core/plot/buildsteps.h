#pragma once

// The steps every plot builder takes the same way: the hourglass while it
// builds, the message of a build that fails, the title block of the current
// well, and the automatic (-999) value of a scale.

#include <QString>

#include <cmath>

namespace zelkor::plot {
struct PlotEngine;
}

namespace zelkor::plot::detail {

// The hourglass while a build runs, the default cursor however it ends (no
// cursor without a GUI application).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

// Shows message; false, for `return fail(...)` in a builder.
bool fail(const QString& message);

// The title block (name, field, operator, location, analyst) from the current
// well's row of `wells`; blank when the well has no row.
void readtitleblock(PlotEngine& e);

// A scale value left to the builder (-999).
inline bool isauto(double v) {
    return std::abs(v + 999) < 1e-6;
}

} // namespace zelkor::plot::detail
