#pragma once

// Output of a built report: pages on any paged device (printer, PDF), a page
// as a picture, and the four export files. Every writer lays the report out
// first and overwrites an existing file only once the new one is complete.
//
//   PDF   the pages as drawn in the preview
//   RTF   paper and orientation of the report, the title in the page header,
//         the footer texts in the page footer with the page number field, the
//         columns as a table whose caption and unit rows repeat on every page
//   text  page by page: title, captions, units, rows, footer texts; columns
//         padded to their widest text, no empty lines
//   CSV   caption row, unit row, then one row per record; "," between
//         values, every value quoted

#include "data/status.h"
#include "report/report.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace zelkor::report {

// Draws pages first..last (0-based, clamped) on a device whose page is the
// report's paper with no margins, one device page each.
Status paintpages(Report& r, QPagedPaintDevice& device, int first = 0, int last = -1);
// One page at dpi dots per inch of paper.
QImage renderpage(Report& r, int page, double dpi);

Status writepdf(Report& r, const QString& path);
Status writertf(Report& r, const QString& path);
Status writetext(Report& r, const QString& path);
Status writecsv(Report& r, const QString& path);
// By suffix: "pdf", "rtf", "txt" or "csv".
Status exportreport(Report& r, const QString& suffix, const QString& path);

// The columns of the master band, left to right: caption (lines joined by a
// blank), unit label and field, as the text writers print them.
struct ReportColumn {
    QStringList caption; // caption lines
    QString unit;
    QString field;
    Align align = Align::Left;
    double left = 0, width = 0;
};
std::vector<ReportColumn> reportcolumns(const Report& r);

} // namespace zelkor::report
