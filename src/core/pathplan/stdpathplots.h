#pragma once

// The eight standard path plots of a scenario ("PLAN", "3D", "VERTSECT",
// "REACH", "UNWRAPPED", "ALLREACH", "DOGLEG", "COMPOSITE"), each showing up to
// three of the scenario's paths overlaid. The definitions are written through
// the path plot writers (plot/pathwriters.h) and saved with every plot
// definition table. The standard path plots dialog edits the options; the
// planning window and its tortuosity page drive the same generation when a
// standard plot is missing.

#include "data/status.h"

#include <QString>
#include <QStringList>

#include <array>

namespace zelkor::pathplan {

// The plots in the order they are written.
inline constexpr std::array<const char*, 8> kStdPathPlots = {"PLAN",      "3D",       "VERTSECT", "REACH",
                                                             "UNWRAPPED", "ALLREACH", "DOGLEG",   "COMPOSITE"};

// One path row: the path letter ("C" calculation, "P" planned, "A" actual,
// "N" none, empty while never chosen) with its name, colour, thickness and
// along-hole labels.
struct PathPlotRow {
    QString letter;
    QString name;
    int colour = 12;
    int thick = 2;
    bool labels = true;
};

struct StdPathPlotOptions {
    std::array<PathPlotRow, 3> rows{PathPlotRow{{}, {}, 12, 2, true}, PathPlotRow{{}, {}, 10, 2, true},
                                    PathPlotRow{{}, {}, 9, 2, true}};
    std::array<bool, 8> selected{true, true, true, true, true, true, true, true}; // by kStdPathPlots
    bool depthAxes = false;                                                       // "Show depth axis on all graphs?"
    QString orient = QStringLiteral("L");
    double plandir = 0.0; // the scenario's vertical-section azimuth, for the titles
};

// The translated name of a path letter ("Calculation Path" ...); other letters unchanged.
QString pathrowname(const QString& letter);
// A row takes part in a plot when it is the first or its letter is not "N".
bool takespart(const StdPathPlotOptions& o, int row);

// Writes the selected plots (their standard rows replaced, user rows kept, a
// read-only plot kept when the user says No) and saves every plot definition table.
Status write_stdpathplots(const StdPathPlotOptions& o);

// Every path plot graph back to automatic scales (posted, not saved), so the
// next build fits the paths as they are now: a build writes the ranges it
// settled into the graph rows.
void resetpathplotscales();

// True when a standard plot header is missing, or when one of the plots in
// `codes` has no curve on one of the path letters in `letters`.
bool stdpathplots_missing(const QStringList& codes, const QString& letters);

// Brings the titles that name the vertical-section plane (the section plot's
// title, the combined reach and composite section axes) to plandir, degrees,
// once a run has computed the sections along it. Titles the user wrote
// otherwise are kept; the definitions are saved only when one changed.
Status retitle_stdpathplots(double plandir);

} // namespace zelkor::pathplan
