#pragma once

// The standard torque-and-drag depth plots: after a successful run, for each
// computed risk kind (DF, DW, DO, RF, RW, RO, RR, RS) one plot per code of
// tadplotrows() -- 13 or 14 per kind, 108 for all eight kinds of a planning
// run ("DFMDFF" is added by an analysis run). Each plot is written from its
// six-letter code by add_tadplot (decoding tables in tadplots.cpp); the shared
// steps are those of stdplots.h.

#include "calc/calcinputs.h"
#include "data/status.h"
#include "scenario/stdplots.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace zelkor::scenario {

// Everything the plots read of the scenario record (stored units) and of the
// window's plot options.
struct TadPlotOptions {
    PlotCreate create = PlotCreate::New;   // tplot
    bool portrait = true;                  // torient "P"
    bool box = false, transparent = false; // tadbox, tadbg
    bool dsdt = false, dpdt = false;       // diameter track on surface / profile plots
    double dtwidth = 0;                    // diameter track width
    bool wobplot = false, opullplot = false;
    double intwidth = 0;         // interval track width, % (0 without wobplot and opullplot)
    bool geo = false;            // tadgeo
    QString geoside;             // tadside
    int geothk = 0;              // tadthk
    double geooff = 0;           // tadoff
    QString desc;                // the scenario's description: the plots' subtitle
    QString notecodes;           // tadnotes
    std::array<bool, 8> kinds{}; // dfcalc .. rscalc
    double ffmin = 0, ffinc = 0, rpmmin = 0, rpminc = 0, ropmin = 0, ropinc = 0;
    std::array<double, 5> wob{}, opull{}; // wob1..wob5, opull1..opull5
    std::vector<calc::FrictionRow> ffprof; // which intervals take the friction-factor cases
};
// From the current scenario record; the interval width is 0 when neither
// interval track is asked for.
TadPlotOptions readtadplotoptions();

// One plot of a kind: the code's last four letters, the kinds it is written
// for (letter pairs), whether analysis runs only, the notes corner, whether
// the run's analysis flag is passed, and whether the profile diameter-track
// flag (dpdt) is used instead of the surface one (dsdt).
struct TadPlotRow {
    const char* part;
    const char* kinds; // "" all kinds, else a list of letter pairs such as "DF"
    bool exclude;      // kinds lists the kinds that do NOT get the plot
    bool analysisOnly;
    const char* corner;
    bool passAnalysis;
    bool profileTrack;
};
const std::vector<TadPlotRow>& tadplotrows();
// The codes written for one kind ("DF" ..), in order.
QStringList tadplotcodes(const QString& kind, bool analysis);

// The five case labels of a code's series (F, W, O, R, S) in display units;
// friction factors as the cases used them (calc::ffcases).
QStringList tadcaselabels(QChar series, const TadPlotOptions& o);

// Writes one plot. False when nothing was written for the code (unknown code,
// kept or read-only plot, or only its scales or notes refreshed).
bool add_tadplot(const QString& code, const QString& notes, const QString& corner, const TadPlotOptions& o,
                 bool analysis, bool dtflag, bool geoflag);

// The whole run over the kinds of o (the notes text of each kind from
// notesfor(kind)); saves the plot definitions at the end whatever happened,
// with the outcome in saved (for the window to show). Returns the codes
// written in full.
QStringList tadplots(const TadPlotOptions& o, bool analysis,
                     const std::function<QString(const QString& kind)>& notesfor, Status& saved);

} // namespace zelkor::scenario
