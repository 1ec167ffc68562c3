#pragma once

// Survey stations read from a text file into one of the scenario's path
// tables: a positional file (values in fixed character columns), a tab
// separated or a comma separated one. Reading and writing are separate steps
// so that nothing reaches the table file unless the whole file was read
// cleanly and gave at least one station.
//
// Numbers are read with "." as the decimal point whatever the locale; ","
// thousands separators are dropped where they group the whole part in threes
// (a "," anywhere else, such as a decimal comma, makes the value unreadable
// rather than ten times too large). -999 marks a missing value.

#include "data/status.h"
#include "wellbore/surveycalcs.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zelkor::wellbore {

enum class ImportLayout { Positional, Tabbed, Csv };

// The layout letters of the stored import formats: "P", "T", "C".
QString layoutletter(ImportLayout layout);
// "T" and "C" give their layouts; anything else is positional.
ImportLayout layoutfromletter(const QString& letter);

// The layout a file's first line suggests: a tab wins over a comma, and a line
// with neither is positional.
ImportLayout guesslayout(const QString& firstLine);

enum class DepthUnit { None, Feet, Metres };

// Where one value sits on a line: positional files from character column
// `start` to `end` (both from 1, inclusive); tab and comma files in field
// number `start` (from 1), `end` unused.
// The last character column or field number a format may name.
inline constexpr int kMaxImportColumn = 100000;

struct ImportColumn {
    int start = 0;
    int end = 0;
};

struct PathImportFormat {
    ImportLayout layout = ImportLayout::Positional;
    ImportColumn depth, inc, azi;
    int firstLine = 1;                // lines before it are headers and never read
    DepthUnit unit = DepthUnit::None; // depth unit of the file; must be chosen
    double minDistance = 10.0;        // in the file's depth unit
};

// The value that marks a missing reading in imported and stored tables.
inline constexpr double kMissingValue = -999.0;
// Lines shown by the preview.
inline constexpr int kPreviewLines = 50;

// The format's own problems, in the order the user is told of them; the first
// one found. `field` names the box to focus: "depthstart", "depthend" or "unit".
struct FormatProblem {
    Status status;
    QString field;
};
FormatProblem checkformat(const PathImportFormat& format);

struct PathImportResult {
    Status status;
    std::vector<SurveyStation> stations; // depth in feet, angles as read
    int linesRead = 0;                   // lines of the file, headers included
    int skippedMissing = 0;              // lines from the first line on with a -999 value
    int skippedSpacing = 0;              // lines closer than the minimum distance (or shallower)
};

// Told of each line from the first line on, before it is read.
using ImportLineProgress = std::function<void(int lineNo, const QString& line)>;

// Reads the stations of a file. From the first line on, a blank line is passed
// over; a line with a value that is not a number (or a field that is not there)
// stops the import with a message naming the line. A line with -999 for any of
// its three values is skipped. A station is taken when its depth is at least
// the last taken depth plus the minimum distance (the first at 0 or deeper),
// compared in the file's unit; depths are then stored in feet.
PathImportResult readpathfile(const QString& fileName, const PathImportFormat& format,
                              const ImportLineProgress& progress = {});

// The path tables a survey can be imported into: "path", "planpath", "actpath".
bool ispathtable(const QString& table);

// Replaces the table file of a path table in the scenario directory with the
// stations (depth, inclination and azimuth; the computed columns empty). An
// empty list, an unknown table or no open scenario leaves the file as it was.
// The table in memory is not touched: its editor reads the file afresh.
Status writepathfile(const QString& table, const std::vector<SurveyStation>& stations);

// readpathfile then writepathfile; the file is replaced only when both succeed.
// Every problem, a failed save included, comes back in the status.
PathImportResult importpath(const QString& fileName, const PathImportFormat& format, const QString& table,
                            const ImportLineProgress& progress = {});

// --- Pieces every text import shares ----------------------------------------

// Calls visit with each line of a file (numbered from 1, without its line end)
// until it returns false. UTF-8 when the bytes are valid UTF-8, else Latin-1;
// a lone CR also ends a line. Fails with the reason when the file cannot be read.
Status eachline(const QString& fileName, const std::function<bool(int lineNo, const QString& line)>& visit);
// The text of one line's bytes (without its line end): UTF-8 when they are
// valid UTF-8, else Latin-1; a leading byte order mark is dropped.
QString decodeline(QByteArrayView bytes);
// The text of one value on a line: positional, the characters start to end
// (fewer or none at the line's end; none when end is below start); tab and
// comma separated, field number start. Empty when start is below 1.
QString fieldtext(const QString& line, ImportLayout layout, const ImportColumn& col);

// --- The preview ---------------------------------------------------------------

// The first line of a file (without its line end); fails when the file cannot be read.
Status readfirstline(const QString& fileName, QString& line);
// Up to maxLines lines of a file from its start.
Status readlines(const QString& fileName, int maxLines, QStringList& lines);

// The preview of a file's first lines: before lines 1, 6, 11 ... a marker line
// (the expected places of the values as "M", "I" and "A") and a ruler line,
// then each line numbered: positional lines as they are, tab and comma lines
// with every field right-aligned in `width` columns (8 when 0 or less).
QStringList previewlines(const QStringList& lines, ImportLayout layout, const ImportColumn& depth,
                         const ImportColumn& inc, const ImportColumn& azi, int width);

} // namespace zelkor::wellbore
