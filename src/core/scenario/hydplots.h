#pragma once

// The standard depth plots of the hydraulics and swab/surge runs, written
// through the depth-plot definition writers after a successful run: for every
// ticked kind one plot per code of the family's table (surface values per bit
// depth and profiles at the final bit depth), with case curves, measured-data
// and rock-mechanics overlays and a notes box. The definition tables are saved
// once at the end.
//
// Plot-creation options, as for every family: an existing plot is kept, has
// its scales set back to automatic, or gets a new notes box only; otherwise
// (and always when it does not exist yet) it is written anew. A read-only
// plot is rewritten only after the user agreed.

#include "calc/calcinputs.h"
#include "data/status.h"
#include "scenario/stdplots.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace zelkor::scenario {

// The plot-creation option of a family's page.
using PlotCreation = PlotCreate;

// What one family's generator reads: the saved record (stored units) and the
// window's controls.
struct StdPlotInputs {
    calc::ScenarioValues rec;
    PlotCreation creation = PlotCreation::New;
    bool portrait = false;
    bool box = false, transparent = false; // the notes box
    bool analysis = false;
    bool rmoverlay = false, rmshade = false;
    std::array<bool, 7> rock{};  // FG min, FG max, PP min, PP max, CG low, CG med, CG high
    std::array<bool, 5> kinds{}; // hydraulics HF..HC; swab/surge SV, SM, SH in the first three
    double dtwidth = 0;
    bool runsurge = false, runswab = false; // swab/surge: directions of the last run
};

// The notes text of a kind's plots ("hf", "sv" ...).
using NotesFor = std::function<QString(const QString& kind)>;

// One plot; false when nothing was written for the code.
bool add_hydplot(const StdPlotInputs& in, const QString& code, const QString& notes, const QString& corner,
                 double depthpc, double valuepc, bool rockOverlay, bool rockShade, bool dtflag);
bool add_sasplot(const StdPlotInputs& in, const QString& code, const QString& notes, const QString& corner,
                 double depthpc, double valuepc, bool rockOverlay, bool rockShade, bool dtflag);

// One plot of either family by its code, with the options its family's run
// gives it (notes corner, overlays, diameter track); false when nothing was
// written or the code is none of theirs.
bool add_familyplot(const StdPlotInputs& in, const QString& code, const QString& notes);

// Three rock-mechanics curves (fracture and collapse gradients, pore pressure)
// added to a graph of a plot as curves n, n + 1 and n + 2, each with its own
// legend column.
void add_prrkm(const QString& code, int graph, int n);

// Every plot of the ticked kinds, then the definition tables saved. Returns
// the codes written (a failed save comes back as the status).
Status hydplots(const StdPlotInputs& in, const NotesFor& notes, QStringList* written = nullptr);
Status sasplots(const StdPlotInputs& in, const NotesFor& notes, QStringList* written = nullptr);

// The inputs from the saved record and the given window states.
StdPlotInputs readstdplotinputs(const QString& family); // "h" hydraulics, "s" swab/surge

} // namespace zelkor::scenario
