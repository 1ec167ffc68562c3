#pragma once

// The texts of the standard depth plots follow the units they are viewed in.
// The generators write notes, legends, case labels and titles from the
// scenario's stored values in the units in force, and the plot header records
// those units. A standard plot viewed in other units has those texts written
// anew by its family's generator from the same stored values (plot engine's
// TextRefresh): curves, scales and the user's rows stay as they are.

#include "data/status.h"

#include <QString>

namespace zelkor::scenario {

// True when the texts of the plot were written in other units than those in
// force and were rewritten now (the plot definitions are saved); false when
// nothing needed doing. A failed save comes back in saved.
bool refreshplottexts(const QString& code, Status& saved);

} // namespace zelkor::scenario
