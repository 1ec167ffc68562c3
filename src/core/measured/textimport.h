#pragma once

// The text imports of the measured data: torque and drag ("mdtad"),
// hydraulics ("mdhyd") and swab/surge ("mdsas") readings merged into the
// scenario's table by depth (or by date, time and depth), and rock-mechanics
// gradients ("rockmech") thinned to a minimum depth spacing. The files are
// read with the shared pieces of the survey import (lines, layouts, fields).
//
// An import reads the whole file into a work copy of the table first; the
// table file is written only when every line was read and the result holds
// rows. A failed import leaves the table and its file as they were. The table
// in memory is never touched: its window reloads the file afterwards.

#include "data/status.h"
#include "wellbore/pathimport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::measured {

using wellbore::ImportColumn;
using wellbore::ImportLayout;

// How a value is read: a number converted from the file's unit, a whole
// number as read, text as read, or a date in the import's date format.
enum class KeyType { Real, Integer, Text, Date };

// One target field of an import.
struct ImportKey {
    QString key;      // three letters; its upper case marks the field in the preview
    QString field;    // the target field
    QString fmtfield; // the field's name in saved import formats
    int unitcat = 0;  // unit category of the file's values; 0: none
    KeyType type = KeyType::Real;
    QString caption; // beside its boxes
};

// The keys of "mdtad", "mdhyd", "mdsas" and "rockmech", in the order of the
// preview markers, the import and the saved format rows; empty for any other name.
const QList<ImportKey>& importkeys(const QString& table);

// A unit list of an import: category, caption and the message when none is chosen.
struct UnitList {
    int cat;
    QString caption;
    QString missing; // untranslated
};
// The unit lists of "mdtad", "mdhyd" and "mdsas", in the order they are checked.
const QList<UnitList>& unitlists(const QString& table);

// True when the value's first 8 characters, blanks around it removed first,
// are one of the ";"-separated entries of nulls: the right-aligned "  -999"
// of a fixed-column file is missing as "-999" is.
bool isnullvalue(const QString& value, const QString& nulls);
// A number value that is missing: a null value, or "nan" or "inf" (any case,
// signed), which no curve or table can hold.
bool ismissingnumber(const QString& value, const QString& nulls);

// How a number value of a line reads: blank, missing (-999), a number, or
// not a number at all ("12x.5", "abc"; an integer also past 32 bits).
enum class NumberRead { Empty, Missing, Value, Unreadable };
// Reads a real or (integer: truncated) whole-number value into out; out is
// -999 when missing and untouched when empty or unreadable.
NumberRead readnumbervalue(const QString& value, const QString& nulls, bool integer, double& out);
// The refusal of line lineNo for a value of field that is no number, ending
// with "Nothing was imported." (translated).
QString notanumbermessage(int lineNo, const QString& field, const QString& value);

// --- The preview ----------------------------------------------------------------

struct PreviewMarker {
    QString name; // shown in upper case as given
    ImportColumn col;
};

// The preview of a file's first lines (at most 50): before lines 1, 6, 11 ...
// the marker line and the ruler line, then each line numbered. Positional
// files: a ruler of ten-column blocks as long as the longest line (fixedSpan:
// 200 columns), each marker written over its columns (its name padded with
// "-" when 4 or more wide, else its first letters). Tab and comma files: one
// column of `width` characters (8 when 0 or less) per field of the widest line
// (fixedSpan: 20), with the names of the fields that start in it.
QStringList previewlines(const QStringList& lines, ImportLayout layout, const QList<PreviewMarker>& markers, int width,
                         bool fixedSpan = false);

// --- Measured drilling, hydraulics and swab/surge data ---------------------------

// What happens to the rows already in the table.
enum class ExistingData { None, Delete, AddNew, Merge };

struct MdImportSettings {
    QString table; // "mdtad", "mdhyd" or "mdsas"
    ImportLayout layout = ImportLayout::Positional;
    QList<ImportColumn> columns; // one per key of importkeys(table), in its order
    int firstLine = 1;
    QString nulls = QStringLiteral("-999;-9.99");
    ExistingData mode = ExistingData::None;
    int minRpm = 10;            // mdtad: REAMING is set when RPM is above it
    QHash<int, double> factors; // unit category -> factor of the file's option; stored = file / factor
    QString dateFormat;         // mdhyd, mdsas; blank: the program's short date format
};

// The first problem of the settings, before anything is read: a unit list
// without a choice, no depth position, a minimum RPM of 0 or less, no choice
// for the existing data. The message is untranslated; field names the box to
// focus ("unit<cat>", "depth", "minrpm", "mode").
struct SettingsProblem {
    Status status;
    QString field;
};
SettingsProblem checkmdimport(const MdImportSettings& s);

// The question that confirms the existing-data choice (untranslated).
QString confirmtext(ExistingData mode);

struct ImportCounts {
    Status status;
    int added = 0;   // new rows
    int updated = 0; // existing rows merged
    int skipped = 0; // data lines that changed nothing (depth already there, or not there for a merge)
    int rows = 0;    // rows of the table after the import
};

// Told of each line from the first line on, before it is read; false stops
// the import with nothing saved.
using LineProgress = std::function<bool(int lineNo, const QString& line)>;

// The loop every text import shares: each line of the file from firstLine on
// is told to progress (false cancels the import) and then to read (false
// stops it, read having set r.status). r.status keeps the first failure: the
// line's, the cancel or the file's own.
void readimportlines(const QString& fileName, int firstLine, const LineProgress& progress, ImportCounts& r,
                     const std::function<bool(int lineNo, const QString& line)>& read);

// Reads the file into work (defined from the table, holding its rows in
// stored units). Delete: every data line is appended. Add new: a line whose
// key (depth; for hydraulics and swab/surge date, time and depth) is in the
// table is skipped; Merge: only such lines update their row. A date that
// cannot be read stops with a message naming the line.
ImportCounts readmdfile(const QString& fileName, const MdImportSettings& s, data::Dataset& work,
                        const LineProgress& progress = {});

// The whole import: checks, a work copy of the global table, readmdfile, then
// the table file in the scenario directory. Nothing is written when a check
// or a line fails, when progress stops it, or when the result has no rows.
ImportCounts importmd(const QString& fileName, const MdImportSettings& s, const LineProgress& progress = {});

// --- Rock mechanics --------------------------------------------------------------

struct RkmImportSettings {
    ImportLayout layout = ImportLayout::Positional;
    QList<ImportColumn> columns; // one per key of importkeys("rockmech")
    int firstLine = 1;
    QString nulls = QStringLiteral("-999;-9.99");
    double minSpacing = 10; // in the file's depth unit
    double depthFactor = 0; // 0: not chosen
    double gradFactor = 0;  // 0: not chosen
};
SettingsProblem checkrkmimport(const RkmImportSettings& s);
// Reads the file into work (defined from "rockmech", emptied first). A line is
// taken when its depth, in the file's unit, is at least the last taken depth
// plus the minimum spacing (the first at 0 or deeper).
ImportCounts readrkmfile(const QString& fileName, const RkmImportSettings& s, data::Dataset& work,
                         const LineProgress& progress = {});
// Checks, reads and replaces the scenario's "rockmech" file; nothing is
// written on a failure or when no row was taken.
ImportCounts importrkm(const QString& fileName, const RkmImportSettings& s, const LineProgress& progress = {});

} // namespace zelkor::measured
