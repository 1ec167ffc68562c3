#pragma once

// Import formats: the saved description of a text file's layout (positional,
// comma or tab separated, first line, a start and end per target field) under
// a code per target table, in the library tables `imphdr` and `impdet`. Every
// text import saves and loads its formats through these two functions.

#include "data/status.h"

#include <QList>
#include <QString>

namespace zelkor::shell {

struct ImportField {
    QString field;
    int spos = 0; // first column (positional) or field number (separated); 0: not imported
    int epos = 0; // last column (positional)
};

struct ImportFormat {
    QString table;
    QString code;
    QString desc;   // blank on saving: the stored description is kept
    QString format; // "P" positional, "C" comma separated, "T" tab separated
    int fline = 1;
    QList<ImportField> fields; // in the import dialog's order

    // The field's saved positions; a field the format does not name reads as
    // not imported (0, 0), so loading a format clears what it does not name.
    ImportField position(const QString& field) const;
};

// True when table has a format of that code.
bool importformatexists(const QString& table, const QString& code);
// Saves a format: its header is added or overwritten (asking the user before
// overwriting is the caller's), and its detail rows are replaced by the fields
// whose start is above 0, numbered from 1. Both tables are saved.
Status saveimportformat(const ImportFormat& format);
// Reads a saved format; false when table has no format of that code.
bool loadimportformat(const QString& table, const QString& code, ImportFormat& format);

} // namespace zelkor::shell
