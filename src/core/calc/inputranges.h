#pragma once

// The ranges of the engines' inputs as an editor checks a row before it is
// stored: a value no run would take is refused where it is typed, in the
// user's units, rather than by the run.

#include <QString>
#include <QStringList>

#include <functional>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

// The depths (float fields of unit type 1 in the table's definition) of a row
// an editor is about to store, in display units: each within kMaxWellDepth
// either side of 0. A line for each one outside, naming it by caption(field)
// and giving the range in the unit shown; -999 (missing) and empty values pass.
QStringList depthrangeproblems(const data::Dataset& row, const std::function<QString(const QString&)>& caption);

} // namespace zelkor::calc
