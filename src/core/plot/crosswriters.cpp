/*
 * Creates, rewrites and deletes cross plot definitions as rows of five shared global tables, and
 * saves those tables on request. The writers reach a table through a helper that posts pending
 * edits, drops the filter and selects the key index, then find their row by plot code, graph and
 * number. Rewriting a plot first clears its standard rows, then writes the header and graph 1;
 * curves, scales and notes are added by later calls. Nothing reaches disk until the save function
 * runs.
 */
#include "plot/crosswriters.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/depthwriters.h"
#include "plot/writerrows.h"

#include <QVariantList>

namespace zelkor::plot {

using namespace detail;

namespace {

// The global table, unfiltered, on its key index (plot[;graph[;no]]).
data::Dataset& keyed(const char* name, const char* index) {
    // The dataset is shared, so the posted edit, the removed filter and the chosen index stay in
    // effect after the caller is done.
    data::Dataset& ds = data::table(QString::fromLatin1(name));
    if (!ds.active())
        data::definetable(ds, QString::fromLatin1(name));
    ds.postIfNeeded();
    ds.setFiltered(false);
    // The index must have the fields of the key the caller looks up, in the same order: a plot,
    // graph and number key needs plot;graph;no.
    if (ds.indexFieldNames().compare(QLatin1String(index), Qt::CaseInsensitive) != 0)
        ds.setIndexFieldNames(QString::fromLatin1(index));
    return ds;
}

data::Dataset& header() {
    return keyed("cplhdr", "plot");
}

// Expects a code already passed through normcode. A missing header counts as not the user's, and
// the flag is read only once findKey has put the cursor on the row.
bool headeruser(data::Dataset& h, const QString& code) {
    return h.findKey({code}) && h.asBoolean("user");
}

} // namespace

QStringList crossplottables() {
    return {QStringLiteral("cplhdr"), QStringLiteral("cplgph"), QStringLiteral("cplcrv"), QStringLiteral("cpllin"),
            QStringLiteral("cplnot")};
}

bool savecplots() {
    for (const QString& t : crossplottables()) {
        data::Dataset& ds = data::table(t);
        ds.postIfNeeded();
        // The tables are written one by one with no rollback: if cplcrv fails, cplhdr and cplgph
        // are already saved while cpllin and cplnot are not tried.
        const Status st = data::savescen(ds, t);
        if (!st.ok()) {
            data::showmessage(st.message());
            return false;
        }
    }
    return true;
}

// Not a pure query: it posts a pending header edit and may move the cursor of the shared table.
bool cplot_exists(const QString& code) {
    return header().findKey({normcode(code)});
}

bool cplot_isuser(const QString& code) {
    return headeruser(header(), normcode(code));
}

// The same rows as the depth plot tables: the whole code, exactly.
bool delete_cplotrows(data::Dataset& ds, const QString& code) {
    return delete_plotrows(ds, code);
}

bool delete_cgraphrows(data::Dataset& ds, const QString& code, int graph) {
    return delete_graphrows(ds, code, graph);
}

bool delete_cstdrows(data::Dataset& ds, const QString& code) {
    // A scan instead of a filter built from the code: a quote in a code
    // cannot widen the selection.
    ds.postIfNeeded();
    ds.setFiltered(false);
    const QString key = normcode(code);
    for (ds.first(); !ds.eof();) {
        if (normcode(ds.asString("plot")) == key && !ds.asBoolean("user")) {
            // The count shows whether the delete took effect. If it did not, the cursor would stay
            // on the same matching row and the loop would never end.
            const int before = ds.recordCount();
            ds.deleteRecord();
            if (ds.recordCount() == 0 || ds.recordCount() == before)
                break;
            // The cursor is on the row after the deleted one, or on the last
            // row when the deleted one was last (then already looked at).
            continue;
        }
        ds.next();
    }
    ds.mergeChangeLog();
    return true;
}

namespace {

// Deletes the header and the standard rows of code after the read-only
// question for a user header.
bool removeplot(const QString& code, const QString& question) {
    data::Dataset& h = header();
    if (headeruser(h, code) && !data::askquestion(question))
        return false;
    // A missing header is no failure: leftover standard rows of the code are still removed below
    // and the result is true.
    if (h.findKey({code}))
        h.deleteRecord();
    h.mergeChangeLog();
    // mid(1) skips cplhdr, whose row is already gone; the user flag there was settled by the
    // question, not by the row scan.
    for (const QString& t : crossplottables().mid(1)) {
        data::Dataset& ds = data::table(t);
        if (ds.active())
            delete_cstdrows(ds, code);
    }
    return true;
}

} // namespace

bool delete_crossplot(const QString& code) {
    const QString c = normcode(code);
    // An empty key would match every standard row whose plot field is blank, so it is refused
    // before anything is deleted.
    if (c.isEmpty())
        return false;
    return removeplot(c,
                      data::translatetext(QStringLiteral("Cross plot")) + QLatin1Char(' ') + c + QLatin1Char(' ') +
                          data::translatetext(QStringLiteral("is read only. Do you want to delete or overwrite it")) +
                          QLatin1Char('?'));
}

bool clear_crossplot(const QString& code) {
    const QString c = normcode(code);
    if (c.isEmpty())
        return false;
    return removeplot(c, data::translatetext(QStringLiteral("Cross Plot ")) + c +
                             data::translatetext(QStringLiteral(" is read only.")) +
                             data::translatetext(QStringLiteral(" Do you want to delete or overwrite it?")));
}

void set_cplot_orient(const QString& code, const QString& orient) {
    setrow(header(), key(normcode(code)), {{"orient", orient}});
}

void make_crossplot(const QString& code, const QString& desc, const QString& title, const QString& subtitle,
                    const QString& table, const QString& xtitle, const QString& ytitle, int xunit, int yunit,
                    const QString& orient) {
    // False means an empty code or a refused question; in both cases no row has been touched yet.
    if (!clear_crossplot(code))
        return;
    const QString c = normcode(code);
    data::Dataset& h = header();
    standardheader(h, c, desc, title, subtitle);
    setvalues(h, {{"legrows", 5}, {"legpos", QStringLiteral("B")}, {"orient", orient}});
    h.post();

    data::Dataset& g = keyed("cplgph", "plot;graph");
    // A graph 1 owned by the user survives the clearing and ends the function here, with the new
    // header already posted. In a new row, -999 leaves each limit and increment to the automatic
    // scaling of the build.
    if (!addorrefresh(g, key(c, 1), [](data::Dataset& r) {
            for (const char* f : {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"})
                set(r, f, -999.0);
            setvalues(r, {{"xtick", 5},
                          {"ytick", 5},
                          {"leftpc", 0.0},
                          {"rightpc", 100.0},
                          {"botpc", 0.0},
                          {"toppc", 100.0},
                          {"overlay", 0}});
        }))
        return;
    setvalues(
        g,
        {{"table", table}, {"xtitle", xtitle}, {"ytitle", ytitle}, {"grid", true}, {"xunit", xunit}, {"yunit", yunit}});
    g.post();
    // Called for their effect alone: the curve and note tables are defined if needed and left
    // unfiltered on their full key.
    keyed("cplcrv", "plot;graph;no");
    keyed("cplnot", "plot;graph;no");
}

// Call after make_crossplot, which recreates a standard graph 1 with automatic scales and so
// discards limits set earlier.
void set_cgraph_xscale(const QString& code, int graph, double xmin, double xmax, double xinc) {
    setrow(keyed("cplgph", "plot;graph"), key(normcode(code), graph), {{"xmin", xmin}, {"xmax", xmax}, {"xinc", xinc}});
}

void set_cgraph_yscale(const QString& code, int graph, double ymin, double ymax, double yinc) {
    setrow(keyed("cplgph", "plot;graph"), key(normcode(code), graph), {{"ymin", ymin}, {"ymax", ymax}, {"yinc", yinc}});
}

void add_crosscurve(const QString& code, int graph, int no, const QString& xfield, const QString& yfield,
                    const QString& legend, bool newcol, int colour, int style, int thick) {
    data::Dataset& c = keyed("cplcrv", "plot;graph;no");
    if (!addorrefresh(c, key(normcode(code), graph, no)))
        return;
    setvalues(c, {{"xfield", xfield.toUpper()}, {"yfield", yfield.toUpper()}});
    setcurvepen(c, legend, newcol, colour, style, thick);
    c.post();
}

void add_crosscasecurves(const QString& code, int graph, int firstno, const QString& xstem, const QString& yfield,
                         const QString& prefix, const QStringList& texts, bool active, bool newcol, int colour,
                         int style, int thick, const QString& options) {
    if (!active)
        return;
    QString pre = prefix;
    if (!data::alltrim(pre).isEmpty())
        pre += QLatin1Char(' ');
    // Case i takes number firstno + i - 1, field xstem + i and text i - 1: with firstno 6 and stem
    // appwob, case 3 becomes curve 8 on APPWOB3 with the third text. A text list that is too short
    // gives an empty text, not an error.
    eachcase({colour, style, thick, newcol}, options, [&](int i, const CasePen& pen) {
        add_crosscurve(code, graph, firstno + i - 1, xstem + QString::number(i), yfield, pre + texts.value(i - 1),
                       pen.newcol, pen.colour, pen.style, pen.thick);
    });
}

void add_crossnote(const QString& code, int graph, int no, const QString& text, const QString& vjust,
                   const QString& hjust, float xpos, float ypos, bool xrel, bool yrel, bool box, bool boxtrans) {
    data::Dataset& n = keyed("cplnot", "plot;graph;no");
    if (!addorrefresh(n, key(normcode(code), graph, no), [](data::Dataset& r) { set(r, "visible", true); }))
        return;
    setvalues(n, {{"text", text}, {"xpos", double(xpos)}, {"ypos", double(ypos)}, {"xrel", xrel}, {"yrel", yrel}});
    // The justifications are passed horizontal first here, the reverse of this function's own
    // parameter order; both are strings, so a swap would compile unnoticed.
    setnotestyle(n, hjust, vjust, box, boxtrans);
    n.post();
}

} // namespace zelkor::plot
