#pragma once

// The rules of the plot definition tables (depth, path and cross plots) as the
// header editors apply them: the scale texts (-999 automatic, stored in the
// first unit option and shown through a plot scale factor), the unit and
// data-source lists, the defaults of a new header or graph and the checks and
// silent repairs of a post.
//
// A check works on the current row of a dataset that is being edited or
// inserted (the editor's copy of dplhdr, dplgph ...): it repairs the fields
// the rules repair and returns the problems, untranslated, in the order the
// user is told them. No problems: the row may be stored.
//
// Plot codes are unique in their table and never hold a quote: every filter a
// code reaches is built with Dataset::quoted, and a quote would still be a
// trap for the text files and reports that carry the code.

#include "data/dataset.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zelkor::plotdef {

// --- Scales --------------------------------------------------------------------

// A stored scale within 0.1 of -999 is automatic.
bool isauto(double v);
// The text of a stored scale: "-999" when automatic, else the value times
// factor at decimals (every integer digit kept); "" for a null value.
QString scaletext(const QVariant& stored, double factor, int decimals);
// The value to store for typed text: "-999" stores -999 unconverted, blank
// text null (a post makes it automatic), anything else is read as a number
// and divided by factor (a factor of 0 or less divides by 1).
QVariant scalevalue(const QString& text, double factor);

// The unit of a graph's values: for a category 1 to 30 its display factor,
// plot scale factor, label and decimals in force; for -4 to 0 no unit, factor
// 1 and -type decimals.
struct PlotUnit {
    int type = 0;
    double factor = 1;
    double scale = 1;
    QString label;
    int decimals = 0;
};
PlotUnit plotunit(int unittype);
// The X unit of a path plot graph type ("T", "P", "3" depth, "A" angle, "D"
// dogleg; any other letter as "T").
int pathxunit(const QString& type);

// --- Lists ---------------------------------------------------------------------

// The unit list of the graph panels, "-4 - No units, 4 dec pl" to
// "28 - MSE or DSE (pressure)"; the unit type is an item's first two characters.
QStringList unitlistitems();
int unitlisttype(const QString& item);
// The item of a unit type (its first two characters equal the type right-aligned
// in two); -1 when none.
int unitlistindex(const QStringList& items, int unittype);

// An entry of a data-source list: the text shown, the table stored in the
// graph's `table` (the whole name) and whether it is a log table.
struct DataSource {
    QString text;
    QString table;
    bool log = false;
};
// The result catalogue, then every log table of the scenario (logtab) indexed
// by depth (a DEPTH field in logfld): name padded to 12, " - LOG " and its
// description. Cross plots start with "DFWOB        - " and the translated
// "Drag risk on FF, Apparent WOB".
QList<DataSource> depthsources();
QList<DataSource> crosssources();
// The entry shown for a stored table: the first whose table equals it (case
// and trailing blanks ignored), else the first whose text begins with it; -1.
int sourceindex(const QList<DataSource>& sources, const QString& table);

// --- Rows ----------------------------------------------------------------------

enum class PlotKind { Depth, Path, Cross };

// The header and graph tables of a kind, and the detail tables that hang on a
// plot (deleted with its header) and on a graph (deleted with the graph).
QString headertable(PlotKind kind);
QString graphtable(PlotKind kind);
QStringList plotdetailtables(PlotKind kind);  // graphs and details
QStringList graphdetailtables(PlotKind kind); // details of a graph

// A plot code as the tables hold it: upper case, no trailing blanks, at most
// the code field's 10 characters. Upper case can lengthen a code ("ß" becomes
// "SS"), so the cut comes after it, as the stored value is cut.
constexpr int kPlotCodeSize = 10;
QString plotcode(const QString& code);

// The filter of a plot's rows, the code quoted: plot='CODE'.
QString plotfilter(const QString& code);

// Defaults of a row just inserted (the key fields stay as they are).
void initheader(PlotKind kind, data::Dataset& row);
void initgraph(PlotKind kind, data::Dataset& row, const QString& headerCode);

// Whether another header than the one being posted holds the code.
using CodeTaken = std::function<bool(const QString& code)>;
QStringList checkheader(PlotKind kind, data::Dataset& row, const CodeTaken& taken);
// The graph checks; headerCode fills a blank `plot`. The depth graph's `log`
// comes from its data source (sourceIsLog).
QStringList checkgraph(PlotKind kind, data::Dataset& row, const QString& headerCode, bool sourceIsLog = false);

// Deletes every row of the plot (of the plot's graph) from the tables, exactly
// by code, user rows too. The tables are not saved.
void deleteplot(PlotKind kind, const QString& code);
void deletegraph(PlotKind kind, const QString& code, int graph);

} // namespace zelkor::plotdef
