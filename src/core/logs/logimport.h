#pragma once

// Log records from a text file written by another program (a rig data system,
// a converted WITSML export) into one log table: positional, tab separated or
// comma separated lines, one record a line, each field of the table read from
// a column or a character span, numbers converted from the file's units into
// the stored ones and, for a time-based table, TIME made from a date and a
// time read by their own formats.
//
// The file is read into a copy of the table; the copy is written to the
// table's file and then takes the place of the table in memory. A line that
// cannot be read stops the import with a message naming it, and the table is
// then exactly as it was, in memory and on disk. Reading runs on several
// threads; the caller's thread is told of the progress and may let its
// windows repaint meanwhile.

#include "data/dataset.h"
#include "data/status.h"
#include "data/zkvfile.h"
#include "wellbore/pathimport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace zelkor::logs {

using wellbore::ImportLayout;

// One unit box of the import: the quantity it sets, the message when none is
// chosen and the options the two presets choose (1 = first option).
struct LogUnitBox {
    const char* name;  // control name
    const char* label; // caption
    int category;
    const char* message;
    int metric;
    int oilfield;
};
// The 18 unit boxes in the order their choices are checked.
const std::vector<LogUnitBox>& logunitboxes();

inline constexpr int kDepthCategory = 1;
inline constexpr int kWeightCategory = 2;
// Side force per length: a force factor times a length factor.
inline constexpr int kSideForceCategory = 19;
inline constexpr int kJointOption = 3;

// One field of the target table as the import places it (the positions list).
struct LogImportField {
    double no = 0;
    QString field;
    QString desc;
    QString type; // type letter, upper case
    int unittype = 0;
    int spos = 0; // column (tab, comma) or first character (positional); 0: not imported
    int epos = 0; // last character (positional)
};

// The target table: its fields but TIME, in registry order, and whether it is
// time-based (has a field named TIME).
struct LogImportTable {
    QString name;
    bool timeBased = false;
    std::vector<LogImportField> fields;
};
// The table's fields from logfld.
LogImportTable logimporttable(const QString& table);

// Whether the table needs the box: a field of its category, or a side force
// per length (which needs the weight and the depth units too: the joint length
// is in the file's depth unit).
bool logunitboxneeded(const LogImportTable& table, const LogUnitBox& box);
bool logjointneeded(const LogImportTable& table);

// The settings of an import, as typed (the dialog's edit boxes).
struct LogImportSettings {
    ImportLayout layout = ImportLayout::Positional;
    int firstLine = 1;
    QString nulls = QStringLiteral("-999;-9.99");
    int width = 8;
    QString dateFormat = QStringLiteral("YYYY-MM-DD");
    QString timeFormat = QStringLiteral("HH:MM:SS");
    int dateStart = 1, dateFirst = 1;
    int timeStart = 1, timeFirst = 12;
    QString jointLength; // in the file's depth unit, as typed
    // The option chosen in each unit box, by category (1 = first); none: 0 or absent.
    std::map<int, int> units;
};

// Where each of Y, M, D (or H, M, S) stands in a format: position from 1 and
// run length; position 0 when the letter is missing.
struct FormatPiece {
    int pos = 0;
    int len = 0;
};
struct DateTimeLayout {
    FormatPiece date[3]; // year, month, day
    FormatPiece time[3]; // hour, minute, second
};
DateTimeLayout analyseformats(const QString& dateFormat, const QString& timeFormat);

// What one field of the file becomes.
enum class LogTypeClass { Other = 0, Float = 1, Integer = 2, Time = 3 };
struct LogImportEntry {
    QString field;
    int datasetField = -1;
    int start = 0, end = 0;
    int unittype = 0;
    LogTypeClass typeClass = LogTypeClass::Other;
    double factor = 1.0; // file value / factor = stored value
};
// Everything the reader needs, checked: made by planlogimport.
struct LogImportPlan {
    ImportLayout layout = ImportLayout::Positional;
    int firstLine = 1;
    QStringList nulls;
    bool timeBased = false;
    int timeField = -1; // in the dataset
    DateTimeLayout pieces;
    int dateStart = 1, dateFirst = 1, dateLength = 0;
    int timeStart = 1, timeFirst = 1, timeLength = 0;
    std::vector<LogImportEntry> entries;
};

// The factor of each unit category from the chosen options; the first box
// the table needs without a chosen unit gives its message. "Joint" needs a
// joint length above 0, taken in the file's depth unit.
Status logunitfactors(const LogImportTable& table, const LogImportSettings& settings, std::map<int, double>& factors);
// Checks the settings against the table and the target dataset's fields.
Status planlogimport(const LogImportTable& table, const LogImportSettings& settings, const data::Dataset& target,
                     LogImportPlan& plan);

// Told of the bytes read so far and the file's size, on the calling thread,
// about twenty times a second; false cancels the import, which then changes
// nothing.
using LogImportProgress = std::function<bool(qint64 done, qint64 total)>;

struct LogReadResult {
    Status status;
    int records = 0;
    int lines = 0; // lines of the file
};
// Whoever writes the rows out while they are read (the table file): started
// once the rows are counted and made room for, then told of the rows read,
// from the first on, and of a failure before the rows change.
struct LogReadFollower {
    std::function<void()> start;
    data::RowsInProgress* rows = nullptr;
};

// Reads the file into out, which has the target's fields and is emptied
// first. Lines before the first line and blank lines give no record. A date,
// time or number that does not read, or a line that is not text, stops with a
// message naming the line; "nan" and "inf" in a number field read as missing.
// Only a regular file is read.
// threads 0: one per core.
LogReadResult readlogfile(const QString& fileName, const LogImportPlan& plan, data::Dataset& out,
                          const LogImportProgress& progress = {}, int threads = 0,
                          const LogReadFollower* follower = nullptr);

// The whole import into the pooled table of handle: plan, read into a copy
// while the table file is written from it, then replace the pooled rows. On any failure the
// pooled table and its file are as they were. A file without records changes
// nothing either.
LogReadResult importlogfile(int handle, const QString& fileName, const LogImportTable& table,
                            const LogImportSettings& settings, const LogImportProgress& progress = {});

// --- The preview ------------------------------------------------------------------

// The ruler and marker lines and the numbered lines of the preview (at most
// 50 lines, each cut to what a preview shows), as the dialog shows them.
QStringList logpreviewlines(const QStringList& lines, const LogImportTable& table, const LogImportSettings& settings);

} // namespace zelkor::logs
