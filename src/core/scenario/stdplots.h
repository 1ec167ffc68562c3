#pragma once

// What every family of standard depth plots shares (torque and drag,
// hydraulics, swab/surge): after a successful run the scenario window writes
// one depth-plot definition per six-letter plot code of every computed kind
// (kind letters 1-2, part 3-4 "SU"/"PR"/"MD", quantity 5-6), through the
// depth-plot writers of the plot engine.
//
// A family generator is a table of plot rows walked per kind:
//
//   for each computed kind:
//       notes = <family notes text for the kind>
//       for each StdPlotRow of the family that applies to the kind:
//           if (!stdplot_existing(code, create, notes, corner, box, transparent))
//               continue;                      // keep / scale / notes handled
//           <decode; nothing written for a code the family does not accept>
//           if (!make_depthplot(...))          // read-only plot kept: answer No
//               continue;
//           set_dplot_dtick(code, 5); set_dgraph_vtick(code, 1, 5);
//           <geology, family graphs and curves>
//           stdplot_notes(code, notes, corner, box, transparent);
//   saveplotdefs();                            // once, at the end, always
//
// The creation option comes from the scenario record (tplot/hplot/splot:
// "K" keep existing, "S" scale only, "N" notes only, "C" create new).

#include <QString>

namespace zelkor::scenario {

enum class PlotCreate { Keep, Scale, Notes, New };
// "K", "S", "N"; anything else (stored "C" or empty) rebuilds.
PlotCreate plotcreate(const QString& letter);

// Where the notes box of a plot stands: vertical and horizontal justification
// and its position in % of the graph height and width.
struct NoteCorner {
    QString vjust, hjust;
    double depthpc = 2, valuepc = 98;
};
// "TR" (2, 98), "BR" (98, 98), "BL" (98, 2), "TL" (2, 2); other codes: "TR".
NoteCorner notecorner(const QString& corner);

// The notes box of a plot (graph 1, number 1), at the corner's place or at an
// explicit one.
void stdplot_notes(const QString& code, const QString& notes, const QString& corner, bool box, bool transparent);
void stdplot_notes(const QString& code, const QString& notes, const NoteCorner& at, bool box, bool transparent);

// The existing-plot step: true when the plot is to be written in full (it does
// not exist yet, or the option rebuilds). For an existing plot, keep writes
// nothing, scale only resets every scale to automatic, notes only rewrites the
// notes box; then false.
bool stdplot_existing(const QString& code, PlotCreate create, const QString& notes, const QString& corner, bool box,
                      bool transparent);
bool stdplot_existing(const QString& code, PlotCreate create, const QString& notes, const NoteCorner& at, bool box,
                      bool transparent);

} // namespace zelkor::scenario
