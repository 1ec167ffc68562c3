#pragma once

// The WITSML log reader: one log of a WITSML file read into three tables, its
// header elements, its curve list and its data rows. Files come from outside:
// no DTD or external entity is ever read, elements are matched by their local
// name (a namespace prefix changes nothing), numbers are read whole and
// without regard to the locale. Both log versions in use are read: 1.4.1.1 by
// the mnemonic list of the log data, 1.3.1.1 by the column index of each curve.
// A file that cannot be read as a whole loads nothing: the tables keep what
// they held.
//
// The curve export writes chosen curves of the data rows as tab-separated
// text, and the export selections (wexhdr, wexdet) name such curve lists.

#include "data/dataset.h"
#include "data/status.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zelkor::logs {

// The most curves a log may have.
constexpr int kWitsmlMaxCurves = 501;

struct WitsmlLog {
    // parameter, value: the log's elements from nameWell up to the first curve, in document order
    data::Dataset hdr{QStringLiteral("witshdr")};
    // curve, unit, desc, type, column (1-based position in the data rows, 0 when
    // the data has no such column), count (rows with a value of the curve)
    data::Dataset curves{QStringLiteral("witscrv")};
    // one field per curve of the data rows, named by its mnemonic: text for
    // "string", date and time curves, a number for every other type
    data::Dataset data{QStringLiteral("data")};
};

// Told the stages of a load and, every few thousand rows, the rows read
// (translated status texts for the window's status label) with the number of
// data rows done and in all (both 0 before the rows are read).
using WitsmlProgress = std::function<void(const QString& status, int done, int total)>;

// Reads a log into log's tables, which are replaced only when the whole file
// was read; a failure names the file and what is wrong with it.
Status readWitsmlFile(const QString& path, WitsmlLog& log, const WitsmlProgress& progress = {});
// The same from bytes in memory (the name only for messages).
Status readWitsmlBytes(QByteArray bytes, const QString& nameForMessages, WitsmlLog& log,
                       const WitsmlProgress& progress = {});

// The status after a load: "Completed. 123 Data Records".
QString witsmlCompletedText(int rows);

// A line of the curve selection lists: the column right-aligned in 4, a blank,
// the curve padded to 15 (a longer name is kept whole), a blank, the description.
QString witsmlCurveLine(int column, const QString& curve, const QString& desc);
// The curve name of such a line (characters 6 to 20, trailing blanks removed).
QString witsmlCurveOfLine(const QString& line);

// The export file name proposed for a selection code and a WITSML file:
// "TDDATA" and "C:/logs/00001.xml" give "TDDATA-00001.txt".
QString witsmlExportName(const QString& code, const QString& witsmlFile);

// Writes the curves named, in that order, as tab-separated text with CR LF
// line ends: a line of the names, a line of their units (from curves), then one
// line per row of data in its current order and filter, numbers with "." as
// decimal point; a row whose chosen values are all blank is left out. Every
// value is followed by a tab. The file is replaced whole or not at all.
Status writeWitsmlExport(const QString& path, const data::Dataset& curves, data::Dataset& data,
                         const QStringList& names);

// --- Export selections -------------------------------------------------------
// The curves of a selection, in the order of NO.
QStringList wexcurves(const data::Dataset& wexdet, const QString& code);
// Stores a selection: the wexhdr row of code is added (or kept, its
// description replaced unless desc is blank) and every wexdet row of the code
// replaced by the curves numbered from 1. The caller saves both tables.
void wexstore(data::Dataset& wexhdr, data::Dataset& wexdet, const QString& code, const QString& desc,
              const QStringList& curves);
// Removes every wexdet row of a selection code.
void wexdeletecurves(data::Dataset& wexdet, const QString& code);

} // namespace zelkor::logs
