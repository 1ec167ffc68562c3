#pragma once

// Writers of standard depth plot definitions: the scenario window's generators
// (torque and drag, hydraulics, swab/surge, rock mechanics) create or refresh
// the rows of dplhdr, dplgph, dplcrv, dpllin, dplnot and dplshd with them, and
// the plot header editors delete with them. They change the global datasets
// only; the caller saves the tables.
//
// The user's own work is protected by the `user` flag of every row:
//   add_* writers   look the row up by its key (plot, graph[, no]); a row with
//                   `user` true is left alone; otherwise it is refreshed in place
//                   (or appended with `user` false) -- so they are idempotent.
//   set_* writers   change the row whatever its flag; nothing when it is missing.
//   clear_depthplot deletes the standard (non-user) rows of a plot before it is
//                   regenerated; when the header itself is the user's, it first
//                   asks "Depth Plot X is read only. Do you want to delete or
//                   overwrite it?" through data::askquestion (sink.h); No keeps all.
//
// A standard plot, as a generator writes it:
//   make_depthplot(code, desc, title, subtitle, table, vtitle, unittype, orient, dtflag, dtwidth);
//   set_dplot_dtick(code, 1); set_dgraph_vtick(code, 1, 1);
//   add_casecurves(code, 1, 1, "puw", "Pick up", caselabels, true, true, 3, 0, 2, "C");
//   add_depthline / add_depthnote_rel / add_depthshade ...
//   then save the six tables (savescen).
// Codes are upper-cased; fields of curves are stored upper case.

#include <QString>
#include <QStringList>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::plot {

// Refreshing the texts of a standard plot that exists: while a TextRefresh
// lives, a generator run over the plot changes only the texts of the rows it
// would write that are still its own (`user` false) -- the header's title,
// subtitle and description, graph titles, curve, line and shade legends,
// curve labels and notes -- and only where the row shows what the generator
// would draw there (a curve of the same field); every other writer does
// nothing and no row is added or deleted. The header then records the units
// in force, as a full write does.
class TextRefresh {
public:
    TextRefresh();
    ~TextRefresh();
    TextRefresh(const TextRefresh&) = delete;
    TextRefresh& operator=(const TextRefresh&) = delete;

private:
    bool was_;
};
bool refreshingtexts();
// The units in force, one character per category, as a header records them.
QString textunitskey();
// A standard plot whose texts were written in other units than those in force
// (false for a plot of the user's, or one that does not say).
bool dplot_textsstale(const QString& code);

bool clear_depthplot(const QString& code);
bool delete_plotrows(data::Dataset& ds, const QString& code);
bool delete_graphrows(data::Dataset& ds, const QString& code, int graph);
// Deletes the rows of code whose `user` is false; the dataset is left unfiltered.
bool delete_stdrows(data::Dataset& ds, const QString& code);
bool dplot_exists(const QString& code);
// True when the plot has a curve that is switched on.
bool dplot_hascurves(const QString& code);
// A note in the middle of graph 1 of a plot that has no curve on, saying why (its
// lines split at "\r", so it fits a narrow graph).
void add_emptynote(const QString& code, const QString& why);
// Every scale of the plot back to automatic (-999), user rows too.
void reset_dplot_scales(const QString& code);
void set_dplot_dtick(const QString& code, int dtick);
// False when nothing was written: the read-only header was kept (answer No).
bool make_depthplot(const QString& code, const QString& desc, const QString& title, const QString& subtitle,
                    const QString& table, const QString& vtitle, int unittype, const QString& orient, bool dtflag,
                    double dtwidth);
void set_dplot_geology(const QString& code, bool geoflag, const QString& geoside, int geothk, double geooff);
void add_depthgraph(const QString& code, int graph, const QString& vtitle, const QString& table, int unittype,
                    int overlay, double leftpc, double rightpc);
void set_dgraph_scale(const QString& code, int graph, double vmin, double vmax, double vinc);
void set_dgraph_extent(const QString& code, int graph, double leftpc, double rightpc);
void set_dgraph_vtick(const QString& code, int graph, int vtick);
// Raises the graph's increment to minimum (an automatic -999 is raised too).
void min_dgraph_vinc(const QString& code, double graph, double minimum);
void add_depthcurve(const QString& code, int graph, int no, const QString& field, const QString& legend, bool newcol,
                    int colour, int style, int thick);
// The five case curves field1..field5 numbered firstno.., legends legend + " " +
// caselabels[i]; options "C", "S", "T" step colour, style, thickness by one per case.
void add_casecurves(const QString& code, int graph, int firstno, const QString& field, const QString& legend,
                    const QStringList& caselabels, bool enabled, bool newcol, int colour, int style, int thick,
                    const QString& options);
void set_curvelabel(const QString& code, int graph, int no, const QString& labtext, const QString& labpos,
                    const QString& labhorz, const QString& labvert, int labcol, double xoffset, double yoffset);
void set_curveflag(const QString& code, int graph, int no, const QString& fieldname, bool value);
void set_curvesymbol(const QString& code, int graph, int no, int symbol);
void add_depthnote(const QString& code, int graph, int no, const QString& text, const QString& vjust,
                   const QString& hjust, double depth, double value, bool drel, bool vrel, bool box, bool boxtrans);
void add_depthnote_rel(const QString& code, int graph, int no, const QString& text, const QString& vjust,
                       const QString& hjust, double depth, double value, bool box, bool boxtrans);
void add_depthline(const QString& code, int graph, int no, double sdepth, double edepth, double svalue, double evalue,
                   bool sdrel, bool edrel, bool svrel, bool evrel, int colour, int style, int thick,
                   const QString& legend, bool newcol);
void add_depthshade(const QString& code, int graph, int no, const QString& type, int ano, int bno, int colour,
                    int style, const QString& legend, bool newcol);

} // namespace zelkor::plot
