#pragma once

// The work behind the log plot windows that is more than showing and reading
// controls: the wizard's curve entries, track rows and the definition it
// writes, and the value conversions of the YMIN / YMAX / YINC / YPAGE fields
// the editor and the scale dialog show.

#include "data/dataset.h"
#include "data/status.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zelkor::logs {

// The track separator of the wizard's selected list.
QString newtrackentry();

// The wizard's available list for a log table: one fixed-column entry per
// float field (type "F") other than the axis field, sorted: the field name in
// 11 columns, its description in 41, the unit type in 2 right-aligned, a blank
// and the unit description in 10.
QStringList wizardentries(const QString& table, const QString& axisfield);

// 1 plus the separators after the first entry.
int wizardtrackcount(const QStringList& selected);

struct WizardTrack {
    int track = 0;
    double leftpc = 0, rightpc = 100;
    int xinc = 5, xtick = 5;
    bool grid = true;
};
// The tracks brought to count: the highest removed, missing ones appended with
// the defaults; kept ones keep their values.
void fittracks(std::vector<WizardTrack>& tracks, int count);
// Equal widths with a gap (per cent) between tracks; a right edge above 99
// becomes 100; edges are kept as written with 2 decimals.
void equalwidths(std::vector<WizardTrack>& tracks, double gap);

struct WizardPlot {
    QString code, title, table;
    bool timeplot = true, portrait = true, legendtop = true;
    QStringList selected;
    std::vector<WizardTrack> tracks; // empty: the track page was never shown
    double gap = 1;                  // per cent between tracks made here
};
// Writes the header, the tracks and the curves of the plot (replacing any rows
// the code had) and saves lplhdr, lpltrk and lplcrv. Without tracks, one track
// per track of the curve list is made, side by side at equal widths. The failure carries the
// message to show (an unusable code).
Status createlogplot(const WizardPlot& plot);

// Values of the vertical axis as the editor and the scale dialog show and take
// them (scale: the depth plot-scale factor).
QString ylimittext(const QString& stored, bool timeplot, double scale);
QString ylimitstored(const QString& typed, bool timeplot, double scale);
QString yvaluetext(double stored, bool timeplot, double scale);
double yvaluestored(const QString& typed, bool timeplot, double scale);

} // namespace zelkor::logs
