#pragma once

// The generic table import: a text file into one library table that the
// table definitions mark as importable (type "i"), its fields and their unit
// categories read from the definitions, so any such table is filled the same
// way. The import replaces the table's rows; it reads the whole file first and
// replaces nothing when a line or the save fails or no row was read.

#include "measured/textimport.h"

namespace zelkor::measured {

// A field of the target table, in the definition's order.
struct TabField {
    int no = 0;
    QString field;
    QString desc;
    QString type;     // the definition's type letter
    int unittype = 0; // 1..30; 0 none
};

// The tables of a level (0: libraries) the definitions mark importable and
// the import can fill: "name     - description", by name.
QStringList importabletables(int level);
QList<TabField> importfields(const QString& table);

// The unit lists of the dialog: category, caption, metric and oilfield options.
struct TabUnitList {
    int cat;
    QString caption;
    int metric, oilfield;
    QString missing; // message when the list is used and nothing is chosen (untranslated)
};
const QList<TabUnitList>& tabunitlists();

struct TabImportSettings {
    QString table;
    ImportLayout layout = ImportLayout::Positional;
    QList<ImportColumn> columns; // one per field of importfields(table)
    int firstLine = 1;
    QString nulls = QStringLiteral("-999;-9.99");
    QHash<int, double> factors; // unit category -> factor of the chosen option; stored = file / factor
};

// The first unit list a field of the table needs that has no choice.
SettingsProblem checktabimport(const TabImportSettings& s);

// Reads the file into work, which has the table's fields (and is filled from
// empty): a row per line from the first line on but blank ones. Numbers are
// converted by the factors of their unit categories; a null value, "nan" or
// "inf" is missing (-999).
ImportCounts readtabfile(const QString& fileName, const TabImportSettings& s, const QList<TabField>& fields,
                         data::Dataset& work, const LineProgress& progress = {});

// Reads the file into a new copy of the table and, when every line was read
// and some row was, replaces the global table's rows and saves its file in
// the start-up directory.
ImportCounts importtab(const QString& fileName, const TabImportSettings& s, const LineProgress& progress = {});

} // namespace zelkor::measured
