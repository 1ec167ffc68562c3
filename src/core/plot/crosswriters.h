#pragma once

// Writers of cross plot definitions (cplhdr, cplgph, cplcrv, cpllin, cplnot).
// The scenario window's apparent-WOB plots and the apparent-WOB result tables
// generate their standard cross plots with them; the cross plot definition
// editors delete a plot's or a graph's detail rows with them. They change the
// global datasets only: the caller saves the tables (savescen) afterwards.
//
// Ownership: every row carries `user`.
//   add_* writers    look the row up by its key; a row with `user` true is the
//                    user's and stays as it is; otherwise it is rewritten in
//                    place, or appended with `user` false.
//   set_* writers    change the row whatever its flag; nothing when it is missing.
//   clear_crossplot  removes a standard plot's own rows (user rows survive)
//                    before make_crossplot rewrites it; when the header is the
//                    user's it first asks "Cross Plot X is read only. Do you want
//                    to delete or overwrite it?" (data::askquestion): No keeps all.
//   delete_crossplot removes the header and the plot's standard rows; a user
//                    header is deleted only after the same question. The user's
//                    own graphs, curves, lines and notes are kept.
//
// A standard plot, as a generator writes it:
//   if (!cplot_isuser("DFAWOB") && delete_crossplot("DFAWOB")) ...
//   make_crossplot("DFAWOB", desc, title, subtitle, "dfwob", "Actual WOB", "Apparent WOB", 2, 2, "P");
//   add_crosscasecurves("DFAWOB", 1, 1, "appwob", "actwob", "", caselabels, true, true, 9, 0, 2, "C");
//   set_cgraph_xscale(...); add_crossnote(...);
//   then save the five tables (savecplots()).
// Codes are stored upper case; curve fields upper case; legends cut to 24 characters.
// Rows are found by key, never through a filter made from the code.

#include <QString>
#include <QStringList>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::plot {

// The five definition tables, in the order they are cleared and saved.
QStringList crossplottables();
// Saves the five tables to the scenario directory; false after the first failure (already shown).
bool savecplots();

bool cplot_exists(const QString& code);
bool cplot_isuser(const QString& code);

bool delete_crossplot(const QString& code);
bool clear_crossplot(const QString& code);
// Every row of code (every row of code and graph) in ds, user rows too.
bool delete_cplotrows(data::Dataset& ds, const QString& code);
bool delete_cgraphrows(data::Dataset& ds, const QString& code, int graph);
// The rows of code whose `user` is false; the table is left unfiltered.
bool delete_cstdrows(data::Dataset& ds, const QString& code);

void set_cplot_orient(const QString& code, const QString& orient);
void make_crossplot(const QString& code, const QString& desc, const QString& title, const QString& subtitle,
                    const QString& table, const QString& xtitle, const QString& ytitle, int xunit, int yunit,
                    const QString& orient);
void set_cgraph_xscale(const QString& code, int graph, double xmin, double xmax, double xinc);
void set_cgraph_yscale(const QString& code, int graph, double ymin, double ymax, double yinc);
void add_crosscurve(const QString& code, int graph, int no, const QString& xfield, const QString& yfield,
                    const QString& legend, bool newcol, int colour, int style, int thick);
// Five curves numbered from firstno: x fields xstem + "1" .. "5", legends prefix
// (+ " " when not blank) + texts[i]; options "C", "S", "T" (any case) step the
// colour, style and thickness by one per case; newcol on the first only.
void add_crosscasecurves(const QString& code, int graph, int firstno, const QString& xstem, const QString& yfield,
                         const QString& prefix, const QStringList& texts, bool active, bool newcol, int colour,
                         int style, int thick, const QString& options);
void add_crossnote(const QString& code, int graph, int no, const QString& text, const QString& vjust,
                   const QString& hjust, float xpos, float ypos, bool xrel, bool yrel, bool box, bool boxtrans);

} // namespace zelkor::plot
