#pragma once

// Writers of the standard path plot definitions (pplhdr, pplgph, pplcrv). The
// standard path plots dialog composes its plots with them:
//   make_pathplot("PLAN", "P", "Plan Plot", "Plan Plot", "", "East", "North", "", "Planned Path", "P", 12, 2, "L");
//   add_pathcurve("PLAN", 1, 2, "east", "north", "Calculation Path", false, "C", 10, 0, 2);
//   set_pcurveflag("PLAN", 1, 1, "ahlab", true);
//   add_pathgraph / set_pgraph_extent / set_pgraph_scale for further graphs;
//   then the caller saves the three tables (savescen).
// They change the global datasets only and never merge the change logs of
// pplgph and pplcrv.
//
// Ownership, as for every plot definition: rows whose `user` is true belong to
// the user. make_pathplot and the add_* writers leave them alone (a user graph 1
// stops make_pathplot before its curve); the set_* writers change a row
// whatever its flag and do nothing when it is missing. clear_pathplot asks
// "Path Plot X is read only. Do you want to delete or overwrite it?" through
// data::askquestion when the header is the user's; No keeps everything.
// Codes are stored upper case, curve fields upper case.

#include <QString>

namespace zelkor::plot {

bool clear_pathplot(const QString& code);
// Deletes the plot's rows of pplgph or pplcrv whose `user` is false; the table is left unfiltered.
bool delete_pathstdrows(const QString& table, const QString& code);
void make_pathplot(const QString& code, const QString& type, const QString& desc, const QString& title,
                   const QString& subtitle, const QString& xtitle, const QString& ytitle, const QString& xfield,
                   const QString& legend, const QString& path, int colour, int thick, const QString& orient);
void add_pathgraph(const QString& code, int graph, const QString& type, const QString& xtitle, const QString& ytitle);
void set_pgraph_scale(const QString& code, int graph, double xmin, double xmax, double xinc, double ymin, double ymax,
                      double yinc);
void set_pgraph_extent(const QString& code, int graph, double leftpc, double rightpc, double botpc, double toppc);
void add_pathcurve(const QString& code, int graph, int no, const QString& xfield, const QString& yfield,
                   const QString& legend, bool newcol, const QString& path, int colour, int style, int thick);
void set_pcurveflag(const QString& code, int graph, int no, const QString& field, bool value);

} // namespace zelkor::plot
