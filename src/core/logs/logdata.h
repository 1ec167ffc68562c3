#pragma once

// The records of a log table as the log data window shows them. The window
// reads the pooled dataset in place, in stored units, and converts only what
// it shows, what a filter compares, what a search looks for, what an edit
// writes and what an export or "Save Filtered Log" takes: a table of a million
// rows is never copied to be shown, and a value nobody edited keeps every
// digit it was stored with.

#include "data/dataset.h"
#include "data/status.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace zelkor::logs {

// The registry row of one field of a log table.
struct LogField {
    QString field;
    QString type; // type letter, upper case
    int unittype = 0;
    QString unitdesc;
};
// The fields of a log table in NO order (from logfld).
std::vector<LogField> logfields(const QString& table);
// Reads the whole of log table into ds (defined from its registry rows);
// "Log table not found: " and the name when it has no definition.
Status openlogtable(data::Dataset& ds, const QString& table);
// Starts the logfld row of a new number field of table, numbered after the
// table's fields so that it is the table's last column; the caller sets what
// else the row holds, posts it and saves logfld. Null (nothing started) when
// the field definitions are not loaded.
data::Dataset* newlogfield(const QString& table, const QString& field, int unittype);
// The unit type of each field of ds (by field index) from the table's fields; 0 for a field logfld lacks.
std::vector<int> logunittypes(const data::Dataset& ds, const QString& table);

// The value a stored field value shows as (floats converted and rounded to
// the display decimals, -999 kept; other kinds unchanged).
QVariant logdisplayvalue(const QVariant& stored, data::FieldType type, int unitType);
// The text a grid cell shows: numbers at their display decimals (no unit
// type: up to six, trailing zeros dropped), a TIME as "yyyy-mm-dd hh:mm:ss".
QString logcelltext(const QVariant& stored, data::FieldType type, int unitType);
// The stored value of a number typed in display units ("-999" stays -999).
double logstorednumber(const QString& text, int unitType);

// Filters ds on what the window shows: expr compares display values. A blank
// expression changes nothing. The failure carries the parser's message.
Status applylogfilter(data::Dataset& ds, const std::vector<int>& unitTypes, const QString& expr);
// Filtering off; the expression is kept.
void cancellogfilter(data::Dataset& ds);

// Moves ds (ordered by an index) to the first row whose first order field is
// at or after the typed text: a TIME order reads it as a time stamp, a number
// field as a number in display units. False when the text does not read as
// that field's kind.
bool searchlog(data::Dataset& ds, const std::vector<int>& unitTypes, const QString& text);

struct ExportField {
    int field = -1; // in the dataset
    QString name;   // header text
    QString unit;   // unit line text
    int unittype = 0;
};
// Writes the visible rows of ds (its filter and order as they stand) as a
// tab-separated text file: a line of names, a line of units, then a line per
// row; every line ends with a tab and CR LF. Values as the grid shows them,
// at the shortest length; a date-time in the short date format, a blank and
// the time (left out at midnight). Written whole or not at all.
Status exportlog(const data::Dataset& ds, const std::vector<ExportField>& fields, const QString& path);

// The rows of source (every row, in stored order) that pass the filter text
// (blank: every row), written as the file of the log table newName with
// source's structure and values as stored; newName is registered in logtab
// (description desc for a new row; an existing row keeps its own) and gets a
// copy of table's logfld rows in place of its own. logtab and logfld are saved.
Status savefilteredlog(const data::Dataset& source, const QString& table, const QString& newName, const QString& desc,
                       const QString& filter);

} // namespace zelkor::logs
