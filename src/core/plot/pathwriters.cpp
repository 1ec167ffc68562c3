/*
 * Writes path plot definitions into pplhdr, pplgph and pplcrv, the tables build_pathplot reads.
 * make_pathplot starts a code afresh: it clears the old definition, then posts a header, graph 1
 * and curve 1. add_pathgraph and add_pathcurve put further rows under the same code, and the set_
 * functions adjust rows by key. Every key starts with the code as normcode returns it, so the
 * spelling a caller uses must not bypass that step. The functions work on the shared datasets'
 * current row, so positioning, setting values and posting have to stay in that order.
 */
#include "plot/pathwriters.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/depthwriters.h"
#include "plot/writerrows.h"

namespace zelkor::plot {

using namespace detail;

namespace {

// The extent is the full graph area, so two graphs left with these values lie on top of each other
// until set_pgraph_extent separates them.
void newgraphvalues(Dataset& d) {
    setvalues(d, {{"botpc", 0.0}, {"toppc", 100.0}, {"leftpc", 0.0}, {"rightpc", 100.0}, {"overlay", 0}});
    for (const char* f : {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"})
        set(d, f, -999.0);
    setvalues(d, {{"xtick", 5}, {"ytick", 5}, {"legpos", QStringLiteral("B")}, {"legrows", 1}});
}

// Leaves extents and ranges untouched and does not post; the caller must.
void graphvalues(Dataset& d, const QString& type, const QString& xtitle, const QString& ytitle) {
    // yrev is false only for a plan, where north runs up: "p" and "P" give false, "3" and "D" give
    // true.
    setvalues(d, {{"type", type},
                  {"xtitle", xtitle},
                  {"ytitle", ytitle},
                  {"grid", true},
                  {"showcsg", true},
                  {"absne", false},
                  {"abstvd", false},
                  {"yrev", type.toUpper() != QLatin1String("P")},
                  {"scendir", QString()}});
}

} // namespace

// True even when the table is not found, as there is then nothing to delete.
bool delete_pathstdrows(const QString& table, const QString& code) {
    if (Dataset* d = data::store().find(table))
        delete_stdrows(*d, code);
    return true;
}

bool clear_pathplot(const QString& code) {
    const QString c = normcode(code);
    if (c.isEmpty())
        return false;
    Dataset& hdr = ds("pplhdr");
    // The header goes first: if its removal fails, the graph and curve rows are still untouched.
    if (!removeheader(hdr, c, "Path Plot "))
        return false;
    delete_pathstdrows(QStringLiteral("pplgph"), c);
    delete_pathstdrows(QStringLiteral("pplcrv"), c);
    return true;
}

void make_pathplot(const QString& code, const QString& type, const QString& desc, const QString& title,
                   const QString& subtitle, const QString& xtitle, const QString& ytitle, const QString& xfield,
                   const QString& legend, const QString& path, int colour, int thick, const QString& orient) {
    const QString c = normcode(code);
    // An empty code also stops here, before anything is written.
    if (!clear_pathplot(c))
        return;
    Dataset& hdr = ds("pplhdr");
    standardheader(hdr, c, desc, title, subtitle);
    setvalues(hdr, {{"fcolour", 0}, {"orient", orient}});
    hdr.post();

    Dataset& g = ds("pplgph");
    if (!addorrefresh(g, key(c, 1), newgraphvalues))
        return;
    graphvalues(g, type, xtitle, ytitle);
    g.post();

    // Plan and 3-D graphs ignore the caller's xfield. Type "d" with xfield "dls" gives DLS against
    // DEPTH; an unlisted type keeps xfield and plots it against TVD.
    const QString t = type.toUpper();
    QString xf = xfield.toUpper(), yf;
    if (t == QLatin1String("P"))
        xf = QStringLiteral("EAST"), yf = QStringLiteral("NORTH");
    else if (t == QLatin1String("3"))
        xf = QStringLiteral("REACH"), yf = QStringLiteral("TVD");
    else if (t == QLatin1String("D") || t == QLatin1String("A"))
        yf = QStringLiteral("DEPTH");
    else
        yf = QStringLiteral("TVD");
    Dataset& cv = ds("pplcrv");
    editorappend(cv, key(c, 1, 1));
    setvalues(cv, {{"xfield", xf},
                   {"yfield", yf},
                   {"path", path},
                   {"legend", legend},
                   {"colour", colour},
                   {"thick", thick},
                   {"style", 0},
                   {"visible", true},
                   {"ahlab", false},
                   {"stepped", false}});
    cv.post();
}

void add_pathgraph(const QString& code, int graph, const QString& type, const QString& xtitle, const QString& ytitle) {
    const QString c = normcode(code);
    Dataset& g = ds("pplgph");
    if (!addorrefresh(g, key(c, graph), newgraphvalues))
        return;
    // Titles are translated here, whereas make_pathplot stores them as given.
    graphvalues(g, type, data::translatetext(xtitle), data::translatetext(ytitle));
    g.post();
}

// A build that saves writes its settled ranges over these, so given values may come back rounded
// to their increments.
void set_pgraph_scale(const QString& code, int graph, double xmin, double xmax, double xinc, double ymin, double ymax,
                      double yinc) {
    setrow(ds("pplgph"), key(normcode(code), graph),
           {{"xmin", xmin}, {"xmax", xmax}, {"xinc", xinc}, {"ymin", ymin}, {"ymax", ymax}, {"yinc", yinc}});
}

// Percentages of the graph area: 0, 50, 0, 100 gives the left half at full height.
void set_pgraph_extent(const QString& code, int graph, double leftpc, double rightpc, double botpc, double toppc) {
    setrow(ds("pplgph"), key(normcode(code), graph),
           {{"leftpc", leftpc}, {"rightpc", rightpc}, {"botpc", botpc}, {"toppc", toppc}});
}

void add_pathcurve(const QString& code, int graph, int no, const QString& xfield, const QString& yfield,
                   const QString& legend, bool newcol, const QString& path, int colour, int style, int thick) {
    Dataset& cv = ds("pplcrv");
    if (!addorrefresh(cv, key(normcode(code), graph, no)))
        return;
    // Both fields come from the caller, not from the graph type as in make_pathplot, so a plan
    // curve must be passed EAST and NORTH.
    setvalues(cv, {{"path", path},
                   {"xfield", xfield.toUpper()},
                   {"yfield", yfield.toUpper()},
                   {"legend", legend},
                   {"colour", colour},
                   {"style", style},
                   {"thick", thick},
                   {"visible", true},
                   {"newcol", newcol},
                   {"ahlab", false},
                   {"stepped", false}});
    cv.post();
}

void set_pcurveflag(const QString& code, int graph, int no, const QString& field, bool value) {
    Dataset& cv = ds("pplcrv");
    // The field name is tested first, so an unknown one returns before the row is looked up.
    if (!cv.findField(field) || !setrow(cv, key(normcode(code), graph, no)))
        return;
    cv.setValue(field, value);
    cv.post();
}

} // namespace zelkor::plot
