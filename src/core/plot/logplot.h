#pragma once

// Log plots: curves of the scenario's log tables (time- or depth-indexed) in
// up to 20 vertical tracks side by side over one time or depth axis. Defined
// by the scenario tables lplhdr (page and vertical axis), lpltrk (tracks) and
// lplcrv (curves), keyed by the plot code.
//
//   build_logplot(code)   reads the definition, takes each curve's log table
//                         from the log pool and copies the curve's records
//                         (axis and value, display units, ordered by the axis,
//                         the record filter applied) into the curve's slot,
//                         works out automatic scales and writes them back into
//                         lplcrv / lplhdr (saved). On success the engine's
//                         current plot code is `code` and its plot state -1
//                         (the log plot keeps its own state, logplot()). False
//                         after it has shown its one message.
//   set_logfilter(on, table, text)   the record filter the next build applies
//                         to every curve of `table` (display values; text is a
//                         filter expression over the table's fields).
//   set_logstart(start)   the top of the page a paged plot shows (days for a
//                         time plot, display depth for a depth plot).
//   draw_logplot(code)    draws the page on the drawing layer's current canvas
//                         (plotbegin ... plotend); builds first unless the log
//                         plot state holds `code`. Use it as the PageDrawer of
//                         renderpicture/renderpdf or from a PlotPaper.
//   release_logplot()     gives every log table of the last build back to the
//                         pool (the log plot window calls it when it closes;
//                         a new build does it for the previous one).
//
// Times are days since 1899-12-30 00:00 (whole numbers at midnight), as the
// definitions' date-time texts read through stamptodatetime.
//
// Definition rows are read by plot code and track directly, never through a
// filter made from the code, so a quote in a code cannot select another
// plot's rows. Track and value loops are bounded (an increment that would draw
// more than kMaxTicks lines is replaced by an automatic one).

#include "data/status.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace zelkor::plot {

inline constexpr int kMaxLogTracks = 20;
inline constexpr int kMaxLogCurves = 20;

struct LogTrack {
    int track = -1; // lpltrk `track`; 0 or less: the slot is not drawn
    double left = 0, right = 0;
    bool grid = true;
    int xinc = 0, xtick = 0;
    int curves = 0;
};

// A table's records as the curves of one build see them: the visible rows
// (record filter applied), ordered by the axis, and their axis values.
struct LogSeries {
    std::vector<int> rows;    // physical rows of the pooled table
    std::vector<double> axis; // days or display depth; -999 for none
    bool inorder = false;     // rows are 0, 1, 2 ... (no filter, stored in axis order)
};

struct LogCurve {
    int trackslot = 0, no = 0, order = 0;
    QString table, field;
    int symbol = 0, colour = 0, thick = 0, style = 0;
    QString legend;
    float xmin = 0, xmax = 0;
    int unittype = 0;
    QString unitlabel;
    bool autox = false;
    std::shared_ptr<const LogSeries> series; // shared by the curves of one table
    std::vector<double> values;              // display units, -999 for none, by series row
    int loghandle = -1;
    int count() const { return series ? int(series->axis.size()) : 0; }
};

struct LogPlot {
    QString code; // the log plot built last; empty when none
    QString name, field, operatorname, location, analyst;
    bool landscape = false, timeplot = true, multi = false;
    QString axisfield = QStringLiteral("TIME");
    double axisscale = 1;
    QString unitlabel;
    double pagelength = 0;               // days or display depth
    double ymin = 0, ymax = 0, yinc = 1; // yinc: hours or display depth
    int ytick = 0;
    int trackcount = 0, curvecount = 0, maxcurves = 1;
    std::array<LogTrack, kMaxLogTracks + 1> tracks{}; // 1-based
    std::array<LogCurve, kMaxLogCurves + 1> curves{}; // 1-based
    // Record filter and page start (persist across builds).
    bool filteron = false;
    QString filtertable, filtertext;
    double pagestart = 0;
};

LogPlot& logplot();

bool build_logplot(const QString& code);
void set_logfilter(bool active, const QString& table, const QString& filter);
void set_logstart(double start);
void draw_logplot(const QString& code);
void draw_logcurves(const QString& code);
void release_logplot();

// Whether a record filter text can be applied to a log table (its fields, the
// filter parser); the failure carries the parser's message.
Status checklogfilter(const QString& table, const QString& filter);

// Date-times as the log plot holds them.
double logdays(const QDateTime& t);
QDateTime logdatetime(double days);

// The tidy scale of an automatic curve: the increment (xmax - xmin) / divisions
// raised to the first of 2, 5, 10 x 0.01, 0.1, 1 ...; xmin down to a whole
// increment (towards zero), xmax = xmin + divisions x increment. Divisions
// below 1 are taken as 5 (an automatic increment).
void logxscale(float& xmin, float& xmax, int divisions);
// The vertical increment as the definition's YINC reads: rounded half to even,
// 0 gives 1; -999 (within 0.1) or a negative value: -999 (automatic).
double logyinc(double yinc);
// Label decimals of the depth axis for an increment.
int logdepthdecimals(double yinc);

} // namespace zelkor::plot
