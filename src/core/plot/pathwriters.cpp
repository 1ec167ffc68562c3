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

void newgraphvalues(Dataset& d) {
    set(d, "botpc", 0.0);
    set(d, "toppc", 100.0);
    set(d, "leftpc", 0.0);
    set(d, "rightpc", 100.0);
    set(d, "overlay", 0);
    for (const char* f : {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"})
        set(d, f, -999.0);
    set(d, "xtick", 5);
    set(d, "ytick", 5);
    set(d, "legpos", QStringLiteral("B"));
    set(d, "legrows", 1);
}

void graphvalues(Dataset& d, const QString& type, const QString& xtitle, const QString& ytitle) {
    set(d, "type", type);
    set(d, "xtitle", xtitle);
    set(d, "ytitle", ytitle);
    set(d, "grid", true);
    set(d, "showcsg", true);
    set(d, "absne", false);
    set(d, "abstvd", false);
    set(d, "yrev", type.toUpper() != QLatin1String("P"));
    set(d, "scendir", QString());
}

} // namespace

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
    if (!clear_pathplot(c))
        return;
    Dataset& hdr = ds("pplhdr");
    if (findrow(hdr, key(c)))
        hdr.edit();
    else
        hdr.append();
    set(hdr, "plot", c);
    set(hdr, "desc", desc);
    set(hdr, "user", false);
    set(hdr, "title", title);
    set(hdr, "subtitle", subtitle);
    set(hdr, "fonttype", QStringLiteral("Arial"));
    set(hdr, "fontsize", 14);
    set(hdr, "fontstyle", QStringLiteral("B"));
    set(hdr, "fcolour", 0);
    set(hdr, "orient", orient);
    hdr.post();

    Dataset& g = ds("pplgph");
    if (findrow(g, key(c, 1))) {
        if (data::vartobool(g.value(QStringLiteral("user"))))
            return;
        g.edit();
    } else {
        g.append();
        set(g, "plot", c);
        set(g, "graph", 1);
        set(g, "user", false);
        newgraphvalues(g);
    }
    graphvalues(g, type, xtitle, ytitle);
    g.post();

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
    if (findrow(cv, key(c, 1, 1))) {
        cv.edit();
    } else {
        cv.append();
        set(cv, "plot", c);
        set(cv, "graph", 1);
        set(cv, "no", 1);
        set(cv, "user", false);
    }
    set(cv, "xfield", xf);
    set(cv, "yfield", yf);
    set(cv, "path", path);
    set(cv, "legend", legend);
    set(cv, "colour", colour);
    set(cv, "thick", thick);
    set(cv, "style", 0);
    set(cv, "visible", true);
    set(cv, "ahlab", false);
    set(cv, "stepped", false);
    cv.post();
}

void add_pathgraph(const QString& code, int graph, const QString& type, const QString& xtitle, const QString& ytitle) {
    const QString c = normcode(code);
    Dataset& g = ds("pplgph");
    if (!addorrefresh(g, key(c, graph), newgraphvalues))
        return;
    graphvalues(g, type, data::translatetext(xtitle), data::translatetext(ytitle));
    g.post();
}

void set_pgraph_scale(const QString& code, int graph, double xmin, double xmax, double xinc, double ymin, double ymax,
                      double yinc) {
    Dataset& g = ds("pplgph");
    if (!setrow(g, key(normcode(code), graph)))
        return;
    set(g, "xmin", xmin);
    set(g, "xmax", xmax);
    set(g, "xinc", xinc);
    set(g, "ymin", ymin);
    set(g, "ymax", ymax);
    set(g, "yinc", yinc);
    g.post();
}

void set_pgraph_extent(const QString& code, int graph, double leftpc, double rightpc, double botpc, double toppc) {
    Dataset& g = ds("pplgph");
    if (!setrow(g, key(normcode(code), graph)))
        return;
    set(g, "leftpc", leftpc);
    set(g, "rightpc", rightpc);
    set(g, "botpc", botpc);
    set(g, "toppc", toppc);
    g.post();
}

void add_pathcurve(const QString& code, int graph, int no, const QString& xfield, const QString& yfield,
                   const QString& legend, bool newcol, const QString& path, int colour, int style, int thick) {
    Dataset& cv = ds("pplcrv");
    if (!addorrefresh(cv, key(normcode(code), graph, no)))
        return;
    set(cv, "path", path);
    set(cv, "xfield", xfield.toUpper());
    set(cv, "yfield", yfield.toUpper());
    set(cv, "legend", legend);
    set(cv, "colour", colour);
    set(cv, "style", style);
    set(cv, "thick", thick);
    set(cv, "visible", true);
    set(cv, "newcol", newcol);
    set(cv, "ahlab", false);
    set(cv, "stepped", false);
    cv.post();
}

void set_pcurveflag(const QString& code, int graph, int no, const QString& field, bool value) {
    Dataset& cv = ds("pplcrv");
    if (!cv.findField(field) || !setrow(cv, key(normcode(code), graph, no)))
        return;
    cv.setValue(field, value);
    cv.post();
}

} // namespace zelkor::plot
