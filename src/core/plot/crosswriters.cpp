#include "plot/crosswriters.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/depthwriters.h"

#include <QVariantList>

namespace zelkor::plot {

namespace {

QString normcode(const QString& code) {
    return data::rtrim(code).toUpper();
}

// The global table, unfiltered, on its key index (plot[;graph[;no]]).
data::Dataset& keyed(const char* name, const char* index) {
    data::Dataset& ds = data::table(QString::fromLatin1(name));
    if (!ds.active())
        data::definetable(ds, QString::fromLatin1(name));
    ds.postIfNeeded();
    ds.setFiltered(false);
    if (ds.indexFieldNames().compare(QLatin1String(index), Qt::CaseInsensitive) != 0)
        ds.setIndexFieldNames(QString::fromLatin1(index));
    return ds;
}

data::Dataset& header() {
    return keyed("cplhdr", "plot");
}

bool headeruser(data::Dataset& h, const QString& code) {
    return h.findKey({code}) && h.asBoolean("user");
}

// Positions ds on the key row; appends one (key fields and `user` false) when
// it is missing. False, with ds browsing, for a user row.
bool editorappend(data::Dataset& ds, const QVariantList& key) {
    if (ds.findKey(key)) {
        if (ds.asBoolean("user"))
            return false;
        ds.edit();
        return true;
    }
    ds.append();
    static const char* const names[] = {"plot", "graph", "no"};
    for (int i = 0; i < key.size() && i < 3; ++i)
        ds.setValue(QString::fromLatin1(names[i]), key[i]);
    ds.setValue(QStringLiteral("user"), false);
    return true;
}

void setscale(const QString& code, int graph, const char* a, const char* b, const char* c, double v1, double v2,
              double v3) {
    data::Dataset& g = keyed("cplgph", "plot;graph");
    if (!g.findKey({normcode(code), graph}))
        return;
    g.edit();
    g.setValue(QString::fromLatin1(a), v1);
    g.setValue(QString::fromLatin1(b), v2);
    g.setValue(QString::fromLatin1(c), v3);
    g.post();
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
        const Status st = data::savescen(ds, t);
        if (!st.ok()) {
            data::showmessage(st.message());
            return false;
        }
    }
    return true;
}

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
    if (h.findKey({code}))
        h.deleteRecord();
    h.mergeChangeLog();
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
    data::Dataset& h = header();
    if (!h.findKey({normcode(code)}))
        return;
    h.edit();
    h.setValue(QStringLiteral("orient"), orient);
    h.post();
}

void make_crossplot(const QString& code, const QString& desc, const QString& title, const QString& subtitle,
                    const QString& table, const QString& xtitle, const QString& ytitle, int xunit, int yunit,
                    const QString& orient) {
    if (!clear_crossplot(code))
        return;
    const QString c = normcode(code);
    data::Dataset& h = header();
    if (h.findKey({c}))
        h.edit();
    else
        h.append();
    h.setValue(QStringLiteral("plot"), c);
    h.setValue(QStringLiteral("title"), title);
    h.setValue(QStringLiteral("subtitle"), subtitle);
    h.setValue(QStringLiteral("desc"), desc);
    h.setValue(QStringLiteral("user"), false);
    h.setValue(QStringLiteral("fonttype"), QStringLiteral("Arial"));
    h.setValue(QStringLiteral("fontsize"), 14);
    h.setValue(QStringLiteral("fontstyle"), QStringLiteral("B"));
    h.setValue(QStringLiteral("legrows"), 5);
    h.setValue(QStringLiteral("legpos"), QStringLiteral("B"));
    h.setValue(QStringLiteral("orient"), orient);
    h.post();

    data::Dataset& g = keyed("cplgph", "plot;graph");
    if (!g.findKey({c, 1})) {
        g.append();
        g.setValue(QStringLiteral("plot"), c);
        g.setValue(QStringLiteral("graph"), 1);
        g.setValue(QStringLiteral("user"), false);
        for (const char* f : {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"})
            g.setValue(QString::fromLatin1(f), -999.0);
        g.setValue(QStringLiteral("xtick"), 5);
        g.setValue(QStringLiteral("ytick"), 5);
        g.setValue(QStringLiteral("leftpc"), 0.0);
        g.setValue(QStringLiteral("rightpc"), 100.0);
        g.setValue(QStringLiteral("botpc"), 0.0);
        g.setValue(QStringLiteral("toppc"), 100.0);
        g.setValue(QStringLiteral("overlay"), 0);
    } else if (g.asBoolean("user")) {
        return;
    } else {
        g.edit();
    }
    g.setValue(QStringLiteral("table"), table);
    g.setValue(QStringLiteral("xtitle"), xtitle);
    g.setValue(QStringLiteral("ytitle"), ytitle);
    g.setValue(QStringLiteral("grid"), true);
    g.setValue(QStringLiteral("xunit"), xunit);
    g.setValue(QStringLiteral("yunit"), yunit);
    g.post();
    keyed("cplcrv", "plot;graph;no");
    keyed("cplnot", "plot;graph;no");
}

void set_cgraph_xscale(const QString& code, int graph, double xmin, double xmax, double xinc) {
    setscale(code, graph, "xmin", "xmax", "xinc", xmin, xmax, xinc);
}

void set_cgraph_yscale(const QString& code, int graph, double ymin, double ymax, double yinc) {
    setscale(code, graph, "ymin", "ymax", "yinc", ymin, ymax, yinc);
}

void add_crosscurve(const QString& code, int graph, int no, const QString& xfield, const QString& yfield,
                    const QString& legend, bool newcol, int colour, int style, int thick) {
    data::Dataset& c = keyed("cplcrv", "plot;graph;no");
    if (!editorappend(c, {normcode(code), graph, no}))
        return;
    c.setValue(QStringLiteral("xfield"), xfield.toUpper());
    c.setValue(QStringLiteral("yfield"), yfield.toUpper());
    c.setValue(QStringLiteral("legend"), legend.left(24));
    c.setValue(QStringLiteral("newcol"), newcol);
    c.setValue(QStringLiteral("symbol"), 0);
    c.setValue(QStringLiteral("colour"), colour);
    c.setValue(QStringLiteral("style"), style);
    c.setValue(QStringLiteral("thick"), thick);
    c.setValue(QStringLiteral("visible"), true);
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
    const QString opt = options.toUpper();
    int no = firstno;
    for (int i = 1; i <= 5; ++i) {
        const QString text = i <= texts.size() ? texts[i - 1] : QString();
        add_crosscurve(code, graph, no, xstem + QString::number(i), yfield, pre + text, newcol, colour, style, thick);
        if (opt.contains(QLatin1Char('C')))
            ++colour;
        if (opt.contains(QLatin1Char('S')))
            ++style;
        if (opt.contains(QLatin1Char('T')))
            ++thick;
        newcol = false;
        ++no;
    }
}

void add_crossnote(const QString& code, int graph, int no, const QString& text, const QString& vjust,
                   const QString& hjust, float xpos, float ypos, bool xrel, bool yrel, bool box, bool boxtrans) {
    data::Dataset& n = keyed("cplnot", "plot;graph;no");
    const bool isnew = !n.findKey({normcode(code), graph, no});
    if (!editorappend(n, {normcode(code), graph, no}))
        return;
    if (isnew)
        n.setValue(QStringLiteral("visible"), true);
    n.setValue(QStringLiteral("text"), text);
    n.setValue(QStringLiteral("xpos"), double(xpos));
    n.setValue(QStringLiteral("ypos"), double(ypos));
    n.setValue(QStringLiteral("xrel"), xrel);
    n.setValue(QStringLiteral("yrel"), yrel);
    n.setValue(QStringLiteral("tjust"), QStringLiteral("L"));
    n.setValue(QStringLiteral("hjust"), hjust.toUpper());
    n.setValue(QStringLiteral("vjust"), vjust.toUpper());
    n.setValue(QStringLiteral("fonttype"), QStringLiteral("Arial"));
    n.setValue(QStringLiteral("fontsize"), 8);
    n.setValue(QStringLiteral("fontcol"), 0);
    n.setValue(QStringLiteral("box"), box);
    n.setValue(QStringLiteral("boxmarg"), 0.05);
    n.setValue(QStringLiteral("boxcol"), 0);
    n.setValue(QStringLiteral("boxthk"), 2);
    n.setValue(QStringLiteral("boxtrans"), boxtrans);
    n.post();
}

} // namespace zelkor::plot
