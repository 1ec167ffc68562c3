#pragma once

// What a result table of the calculation engines may hold.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>

namespace zelkor::data {

// The marks the engines write into their result tables in place of a value:
// -999 (missing), -9999 (a buckled stretch), and the ends that forces
// (-999999 and 9999999 lbf) and torques (-99999 and 999999 ft-lbf) are held
// within, 999999 also standing for "no margin". A mark is no number: display
// copies of result tables keep it as it is in every unit, and nothing is
// added to it.
bool isresultmark(double v);

// What the outputs that convert values or add to them (the export of results,
// the reports) write for any mark: their missing value, -999, never a number
// in a unit.
inline constexpr double kMissingMark = -999.0;
// Every mark among the numbers of ds (a display copy of results) made missing.
void marksasmissing(Dataset& ds);

// A result table (first two letters a result kind, then "prof" or "surf")
// holding a number that is not finite: the message names the table, the row
// (1 is the first) and the field. Saves refuse such a table, so a calculation
// whose arithmetic broke down writes no result file.
Status checkresultvalues(const Dataset& ds, const QString& name);

} // namespace zelkor::data
