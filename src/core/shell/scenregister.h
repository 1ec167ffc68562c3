#pragma once

// The scenario register of the current well: new scenarios (empty with the
// creation defaults, or copied from another scenario's files), the
// registration of an existing scenario directory, and the lists the scenario
// copy dialog offers.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>
#include <QStringList>

namespace zelkor::shell {

// What a new scenario starts from. None: a record with only the description.
enum class ScenarioSource { None, Empty, Selected, Current };

// The creation defaults of a new empty scenario (stored units) on the record
// being edited or inserted; the description is the caller's.
void setcreationdefaults(data::Dataset& scenario);

// Copies a scenario's files from source into target (both directories),
// replacing files of the same name: every scenario table of the definitions
// that is not a result table, the catalogued result, path, measured and
// interval tables, and the log tables registered in the source scenario. A
// missing source file is skipped; a copy that fails is reported by name.
Status copyscenfiles(const QString& source, const QString& target);

// Creates scenario code of the current well: its directory (from the
// context's well directory), its files (copied from sourceDir for Selected and
// Current), its record (description; the creation defaults for Empty), its
// `scenlist` row and the well's last scenario; sets the context's flag. A code
// already listed, one that cannot name a directory, a directory that cannot
// be made or a failed copy is refused with its message; the list is then
// unchanged.
Status newscenario(const QString& code, const QString& desc, ScenarioSource source, const QString& sourceDir = {});

// Lists an existing scenario directory of the current well under code: its
// record's description becomes the row's; the well's last scenario becomes
// it; the context's flag is set.
Status registerscenario(const QString& code);

// The scenario code of a file chosen below a well directory: the name of the
// folder just below the well directory ("" when the file is not below it).
QString scenariocodeof(const QString& welldir, const QString& file);

// The items the scenario copy dialog lists for a well directory: the code
// padded to 20 characters, " - ", "Analysis" or "Planning", " - " and the
// description. The current scenario is left out when the well is the current one.
// A scenario list that cannot be read gives no items and its failure in status.
QStringList scenarioitems(const QString& welldir, bool currentWell, Status& status);

} // namespace zelkor::shell
