#pragma once

// Where the units string of the current well is kept: the `units` field of its
// row in `wells`, saved in the start-up directory. Saving the units (the unit
// dialog, a change of well) goes through the units layer's saver hook, which
// installWellUnitsSaver points here.

#include "data/status.h"

#include <QString>

#include <functional>

namespace zelkor::shell {

// Writes the units string into the current well's row of `wells` and saves the
// table. The row is the one of context().wellname; without a well name, the
// table's current row. No such row: a failed status, and nothing is written.
Status storewellunits(const QString& unitsString);
// Makes storewellunits the units layer's saver.
void installWellUnitsSaver();
// Runs chooser (the unit dialog) for a well that is not the current one and
// returns the units string it leaves; nothing is stored with the current well
// and the units in force are put back afterwards.
QString chooseunitsapart(const std::function<void()>& chooser);

} // namespace zelkor::shell
