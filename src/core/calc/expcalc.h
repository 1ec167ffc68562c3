#pragma once

// Export of calculated result tables to tab-separated text files in the
// scenario directory: "<code>surf.txt" as stored, "<code>prof.txt" recalculated
// at the plot engine's bit depth first. Values are written in display units.
//
// File layout (CR LF line ends): for drag and reaming surface tables a first
// line saying whether pick-up, slack-off and rotating weights are hookloads or
// tensions; a line of field names and a line of unit labels; one line per row;
// an empty line. Every value is followed by a TAB, the last included.

#include "data/status.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

// The 19 calculation types offered, in order; the first two letters are the code.
const QStringList& expcalcTypes();

struct ExpCalcOptions {
    bool surface = true;
    bool profile = true;
    bool hookload = true; // add the block weights to pick-up, slack-off and rotating loads (surface tables)
};

// The surface and profile definitions of a lower-case code ("df" -> "drsurf",
// "drprof"); false for a code outside the 19.
bool expcalcDefinitions(const QString& code, QString& surfDef, QString& profDef);

// Exports the tables of the codes (lower-case, two letters) in order and gives
// the summary the user reads ("Export files in ...", a line per table). status
// is told the table being written. A file that cannot be written ends the
// export with its message; files written before stay.
Status expcalc_run(const QStringList& codes, const ExpCalcOptions& options, QString& message,
                   const std::function<void(const QString&)>& status = {});

// Writes the rows of work (display units) by the fields of definition into path.
// weights: pick-up, slack-off and rotating block weights (display units) added
// to the matching weight fields; hookloadLine: the first line of drag tables
// (empty for none).
Status exptable(data::Dataset& work, const QString& definition, const QString& path, const double weights[3],
                const QString& hookloadLine);

} // namespace zelkor::calc
