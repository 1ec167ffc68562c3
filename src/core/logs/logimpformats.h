#pragma once

// Log import formats: the saved settings of a log text import under a code,
// one lithdr row per format and one litdet row per imported field. Formats
// are library data, shared by every well, and are matched to a log table's
// fields by name.

#include "data/status.h"
#include "logs/logimport.h"

#include <QString>

#include <vector>

namespace zelkor::logs {

struct LogFormatField {
    QString field;
    int spos = 0;
    int epos = 0;
};

struct LogImportFormat {
    QString code;   // upper case
    QString desc;   // blank on saving: a stored description is kept
    QString format; // "P", "T" or "C"
    int fline = 1;
    // Written and applied for time-based tables only.
    QString datefmt, timefmt;
    int sdate = 1, stime = 1, dpos = 1, tpos = 12, width = 8;
    QString nulls;
    std::vector<LogFormatField> fields; // NO order
};

bool logformatexists(const QString& code);
// The format of the import's settings and positions list: fields with a
// name and a start of 1 or more, in the list's order.
LogImportFormat logformatof(const QString& code, const QString& desc, const LogImportTable& table,
                            const LogImportSettings& settings);
// Adds or overwrites the lithdr row (asking first is the caller's) and
// replaces the format's litdet rows, numbered from 1; both tables are saved.
// For a table without TIME the date, time, width and null settings are left
// empty on a new row and unchanged on an existing one.
Status savelogformat(const LogImportFormat& format, bool timeBased);
// False when there is no format of that code.
bool loadlogformat(const QString& code, LogImportFormat& format);
// Applies a loaded format: the first line always, the date, time, width and
// null settings for a time-based table only, and each field's positions from
// the row of the same name; a field the format does not name gets 0 and 0.
// The file layout is not applied: it stays the one detected or chosen.
void applylogformat(const LogImportFormat& format, LogImportTable& table, LogImportSettings& settings);

} // namespace zelkor::logs
