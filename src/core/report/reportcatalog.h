#pragma once

// Every report of the system: the three-letter report codes that windows send
// to the report window, each with its table, title, page and columns. A code
// without a report builds the page saying so.
//
// Building is two steps, so that the report window can ask its question in
// between and tests can build any report without a window:
//   1. reporttypequestion(code): the report types offered, or none;
//   2. buildreport(report, request, type): clears the report and builds it
//      from the display copy of the current tables (type 0: Cancel).

#include "data/status.h"
#include "report/report.h"

#include <QString>
#include <QStringList>

namespace zelkor::report {

struct ReportRequest {
    QString code;     // xreport
    QString xcode;    // the result kind, for result reports ("df", "dfh" ...)
    QString xstring;  // the path table of "pth"
    QString wellname; // the current well's code ("scl")
};

// The type selection of a code: options separated by ";" and the dialog
// caption, both as the dialog shows them. Empty options: a single type.
struct TypeQuestion {
    QString options;
    QString caption;
};
TypeQuestion reporttypequestion(const QString& code);

// The codes that have a report, in dispatch order.
const QStringList& reportcodes();

// Clears r and builds the report of the request; an unknown code builds the
// no-report page. A failure to make the display copy (missing definition)
// is returned; the report then holds what was built before it.
Status buildreport(Report& r, const ReportRequest& request, int type);

// The case labels of the five sensitivity cases of a result kind (the two
// letters of xcode), as the captions show them: torque-and-drag kinds ("df"
// ...) one line, hydraulics and swab/surge kinds two lines joined by "\r".
QStringList caselabels(const QString& kind);

} // namespace zelkor::report
