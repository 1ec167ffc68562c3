#pragma once

// The log table registry: logtab (one row per log table of the scenario) and
// logfld (one row per field, ordered by table and number), and the templates
// lgttab and lgtfld of the library, which have the same fields. The registry
// window and the template editor keep display copies of both and call these
// routines for the work that is more than showing and reading controls.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>
#include <QStringList>

namespace zelkor::logs {

// The problems of a table record about to be posted (untranslated texts, in
// the order they are reported): the name of a standard table or of a
// registered table (new records only), a blank name, a blank description.
// registry: logtab or lgttab; template: the template editor's texts.
QStringList logtableproblems(const data::Dataset& registry, const QString& name, const QString& desc, bool inserting,
                             bool isTemplate = false);

// The number of a new field: the remembered number plus 1 with "add at end",
// else plus 0.1 rounded to one decimal when above 0, else 1.
double newfieldno(double remembered, bool atEnd);

// The description the registration derives from a name: "GR TR02" gives
// "GR Time Raw Run 02", "GR TFC" "GR Time Filtered Composite".
QString logdescription(const QString& name);

// The table files of a scenario directory that may be registered: their names
// in upper case, in directory order, skipping standard and catalogue tables,
// the scenario's other files and registered log tables (logtab).
QStringList logfilecandidates(const QString& scendir, const data::Dataset& logtab);

// The type letter of a column kind of a registered file.
QString logtypeletter(data::FieldType type);

// Registers the table file of name (upper case) from the scenario directory:
// a logtab row when there is none (with the derived description), and logfld
// rows for the file's columns in file order, replacing any the name had. A
// file that cannot be read changes nothing and returns its message (the file
// is kept aside as "<file>.damaged"); so does a name that cannot be a log
// table's. Neither table is saved here.
Status registerlogfile(const QString& scendir, const QString& name, data::Dataset& logtab, data::Dataset& logfld);

// Appends to fields (a display copy holding logfld rows) the rows of source in
// sourceFields whose FIELD is not blank, in NO order, under target, numbered
// on from the whole part of start. Returns how many were copied.
int copylogfields(const data::Dataset& sourceFields, const QString& source, data::Dataset& fields,
                  const QString& target, double start);

// The name the log data window's "Save Filtered Log" proposes: the trailing characters isnumber
// accepts skipped, and an "R" before them made "F" (GR TR02 gives GR TF02).
QString filteredlogname(const QString& name);
// The name the log plot's "Save Filtered Log" proposes: every "R" among the
// last four characters made "F" (GR TRC gives GR TFC).
QString plotfilteredlogname(const QString& name);

} // namespace zelkor::logs
