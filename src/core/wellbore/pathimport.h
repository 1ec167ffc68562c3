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
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>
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

// Told of each line from the first line on, before it is read; false stops
// the import with nothing imported.
using ImportLineProgress = std::function<bool(int lineNo, const QString& line)>;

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

// How much of a file a reader takes. A text import expects lines of a few
// hundred characters in a file of at most some megabytes: a larger file or a
// longer line is some other file, refused at once rather than read for
// minutes or into all the memory. A preview cuts long lines instead.
struct TextLimits {
    qint64 fileBytes = 0;    // a larger file is refused (0: any size)
    qsizetype lineBytes = 0; // a longer line is refused, or cut with cutLines
    bool cutLines = false;
};
inline constexpr TextLimits kImportText{qint64(64) << 20, qsizetype(1) << 20, false};

// Opens a file of outside input for reading: only a regular file (a folder, a
// pipe or a device gets its own message, and a pipe never blocks the program
// waiting for a writer), and no larger than maxBytes (0: any size).
Status opentextfile(QFile& file, const QString& fileName, qint64 maxBytes);

// Whether one line's bytes (without the line end) are text: UTF-8, or, when
// utf8Only is false, single-byte text. A NUL or another control character but
// tab and form feed marks a UTF-16 or binary file.
bool istextline(QByteArrayView bytes, bool utf8Only);
// Why a line is refused when it is not text, and the whole message naming it.
QString nottextreason();
QString nottextmessage(int lineNo, const QString& fileName);
// Whether a file's first bytes are a UTF-16 or UTF-32 byte order mark.
bool startsutf16(QByteArrayView head);

// Calls visit with each line of a file (numbered from 1, without its line end)
// until it returns false. UTF-8 when the bytes are valid UTF-8, else
// single-byte text (Latin-1); CR LF, LF and a lone CR end a line. A file that
// starts with a UTF-8 byte order mark must be UTF-8 throughout. Fails with
// the reason when the file cannot be read, is too large, or a line is too long
// or not text (naming the line).
Status eachline(const QString& fileName, const std::function<bool(int lineNo, const QString& line)>& visit,
                const TextLimits& limits = kImportText);
// The text of one line's bytes (without its line end): UTF-8 when they are
// valid UTF-8, else Latin-1; a leading byte order mark is dropped.
QString decodeline(QByteArrayView bytes);
// A number text that names no value: "nan" and "inf" or "infinity" in any
// case, signed or not. The imports and the table reader take it as missing.
bool isnotanumbertext(QStringView text);
bool isnotanumbertext(std::string_view text);
// A number value as the imports read it: blanks around it and everything
// after its first inner blank ("1250.5 ft") left out, "," thousands groups
// dropped, "." as the decimal point. False when what is left does not read
// whole as a finite number ("12x.5", "abc", blank text).
bool readimportnumber(const QString& text, double& out);
// The text of one value on a line: positional, the characters start to end
// (fewer or none at the line's end; none when end is below start); tab and
// comma separated, field number start. Empty when start is below 1.
QString fieldtext(const QString& line, ImportLayout layout, const ImportColumn& col);

// --- The preview ---------------------------------------------------------------

// The first line of a file (without its line end, cut to what a preview shows);
// fails when the file cannot be read or is no text.
Status readfirstline(const QString& fileName, QString& line);
// Up to maxLines lines of a file from its start, each cut to kPreviewChars.
Status readlines(const QString& fileName, int maxLines, QStringList& lines);

// What a preview shows of a line: its first kPreviewChars characters and, of a
// tab or comma separated one, its first kPreviewFields fields. One line of
// 100 MB must not become a ruler of ten million blocks.
inline constexpr int kPreviewChars = 2000;
inline constexpr int kPreviewFields = 200;
// The lines a preview shows: the first kPreviewLines, each cut to kPreviewChars.
QStringList previewshown(const QStringList& lines);
// The fields of a preview line (at most kPreviewFields).
QStringList previewfields(const QString& line, QChar separator);

// The preview of a file's first lines: before lines 1, 6, 11 ... a marker line
// (the expected places of the values as "M", "I" and "A") and a ruler line,
// then each line numbered: positional lines as they are, tab and comma lines
// with every field right-aligned in `width` columns (8 when 0 or less).
QStringList previewlines(const QStringList& lines, ImportLayout layout, const ImportColumn& depth,
                         const ImportColumn& inc, const ImportColumn& azi, int width);

} // namespace zelkor::wellbore
