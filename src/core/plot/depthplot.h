#pragma once

// Depth plots: a value-against-depth page of up to 20 graphs side by side,
// defined by the scenario tables dplhdr (page), dplgph (graphs), dplcrv
// (curves), dpllin (straight lines), dplnot (notes) and dplshd (shadings).
//
// Two steps, as for every plot of the engine (plotstate.h):
//
//   build_depthplot(code)  reads the header and graphs, fills one slot dataset
//                          per graph from its data source (display units),
//                          resolves automatic scales (and writes them back into
//                          dplhdr/dplgph, saved), and leaves plot state 1 with
//                          current plot code `code`. False after it has shown
//                          its one message; nothing of the definition changes then.
//   draw_depthplot(code)   draws the whole page on the drawing layer's current
//                          canvas and mode (plotbegin ... plotend); it builds
//                          first when the state holds another plot. Use it as the
//                          PageDrawer of renderpicture/renderpdf (plotoutput.h) or
//                          from a PlotPaper (app/plot/plotpaper.h):
//                              [code] { draw_depthplot(code); }
//
// Page geometry the drawers share, in plotframe() (page inches, y downwards):
//   areax        left margin (1.0 printing, 0.5 otherwise)
//   areawidth    plot width: the graphs' area, without side legend and diameter track
//   areay        frame bottom;  areaheight  frame height (frame top is always 1.0)
//   curymin/max  depth range (display units) and curyscale, so ypos_depth() works
//   per graph    framex/framewidth/frameright and curxmin/max/curxscale (xpos_value())
//   legend       legx0, legy0, legpercol, legcolstep, legrowstep (0.15); next_legend()
//
// The part drawers are called by draw_depthplot in this order; they are public
// so the plot windows and tests can call one on a built plot with the page
// geometry set (draw_depthplot leaves it set):
//   draw_depthshading  filled areas between curves, lines and graph edges (dplshd)
//   draw_depthcurves   lines, stepped lines or markers of dplcrv, legends, labels
//   draw_depthlines    straight lines of dpllin
//   draw_depthnotes    text blocks of dplnot
//   draw_stringdiagram the casing, hole and drill string cross-section in the
//                      diameter track right of the graphs (header dtflag, dtwidth)
//   draw_geology       formation bars and names (header geoflag and the geology table)
//
// Data sources of a graph (dplgph `table`, its scenario `scen`, blank: current):
//   torque-and-drag surface/profile results  dfsurf .. rssurf, dfprof .. rsprof:
//       the current scenario's results (the graph's scenario only decides which
//       file must exist); profiles are recalculated at the plot engine's bit depth (calc/calcprofile.h) and saved
//   hydraulics and swab/surge results        hfsurf .., hfprof .., uvsurf .., uvprof ..
//   measured data                            mdtad, mdhyd, mdsas
//   interval tables                          wobint, oplint (one default row from the
//                                            scenario record when empty or switched off)
//   rock mechanics                           rockmech
//   log tables (dplgph `log` true)           through the log pool
// Sources of the graph's scenario are read into a private dataset, so the
// global tables of the current scenario never hold another scenario's rows.
//
// Definition rows are read by plot code, graph and number directly, never
// through a filter, so a quote in a plot code cannot select another plot's rows.

#include <QString>

namespace zelkor::plot {

bool build_depthplot(const QString& code);
void draw_depthplot(const QString& code);

void draw_depthshading(const QString& code);
void draw_depthcurves(const QString& code);
void draw_depthlines(const QString& code);
void draw_depthnotes(const QString& code);
void draw_stringdiagram();
void draw_geology();

// Splits a note's text into its lines: cut at CR (an LF right after it is
// dropped) or at a lone LF, trailing blanks and line ends removed first, at
// most 49 lines.
QStringList notelines(const QString& text);

} // namespace zelkor::plot
