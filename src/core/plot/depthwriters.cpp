/*
 * Creates, refreshes and deletes the rows that define standard depth plots: a header, its graphs,
 * and their curves, lines, notes and shadings. A full write starts with make_depthplot, which
 * clears the plot's old standard rows and writes the header and graph 1; the add_ functions then
 * supply further rows, and the set_ functions adjust rows that are already there. One shared flag,
 * held by textsonly and switched by TextRefresh, turns the same run of calls into a refresh of
 * texts, where add_ functions touch a text at most and set_ functions other than set_curvelabel
 * return at once. The shared datasets keep their cursor, edit state and filter between calls, so
 * an edit begun here has to be posted here.
 */
#include "plot/depthwriters.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/writerrows.h"

#include <vector>

namespace zelkor::plot {

using namespace detail;

namespace {

// Every row of the code (and graph, when not negative), user rows too. Rows
// are picked by comparing the whole code, never through a filter or a key
// prefix: deleting PLAN keeps PLAN2, and a quote cannot widen the choice.
// The dataset is left unfiltered.
void deletecoderows(Dataset& d, const QString& code, int graph) {
    if (!d.active())
        return;
    // A pending edit is stored before the cursor moves away from it.
    d.postIfNeeded();
    d.setFiltered(false);
    const QString c = normcode(code);
    const int cP = d.fieldIndex(QStringLiteral("plot")), cG = d.fieldIndex(QStringLiteral("graph"));
    if (cP < 0 || (graph >= 0 && cG < 0))
        return;
    // Bookmarks are gathered first and the rows deleted afterwards, because a deletion during the
    // count would shift the record numbers still to be visited.
    std::vector<Dataset::Bookmark> marks;
    for (int r = 1; r <= d.recordCount(); ++r)
        if (normcode(d.valueAt(r, cP).toString()) == c && (graph < 0 || d.valueAt(r, cG).toInt() == graph)) {
            d.setRecNo(r);
            marks.push_back(d.bookmark());
        }
    for (Dataset::Bookmark b : marks)
        if (d.gotoBookmark(b))
            d.deleteRecord();
    d.first();
}

// Returns a reference to the single flag, so that TextRefresh can set it through the same function
// that the writers read it with.
bool& textsonly() {
    static bool on = false;
    return on;
}

// In a text refresh: the generator's own row of the key, in edit state.
bool textrow(Dataset& d, const QVariantList& k) {
    if (!findrow(d, k) || data::vartobool(d.value(QStringLiteral("user"))))
        return false;
    // The row stays in edit state for the caller, who has to post it, even if no text is changed
    // after all.
    d.edit();
    return true;
}

// In a text refresh: the generator's own row of the key takes the texts.
void textrow(Dataset& d, const QVariantList& k, Values texts) {
    if (!textrow(d, k))
        return;
    setvalues(d, texts);
    d.post();
}

// A graph's value scale back to automatic.
void autoscale(Dataset& d) {
    for (const char* f : {"vmin", "vmax", "vinc"})
        set(d, f, -999.0);
}

} // namespace

// was_ takes the old state before the flag is set. With nested objects the inner one therefore
// restores true, and texts-only mode lasts until the outermost one is gone.
TextRefresh::TextRefresh() : was_(textsonly()) {
    textsonly() = true;
}

TextRefresh::~TextRefresh() {
    textsonly() = was_;
}

bool refreshingtexts() {
    return textsonly();
}

// Builds a string of 30 characters, where the position is the category and the character is '0'
// plus the option, so option 2 gives '2'. Headers store this string, so another count or order
// would make their plots look stale.
QString textunitskey() {
    QString k;
    for (int cat = 1; cat <= 30; ++cat)
        k += QChar(u'0' + data::unitoption(cat));
    return k;
}

// The order of the tests matters: findrow puts the cursor on the header, and the user flag is then
// read from that row. An empty textunits means that the header does not say, which counts as not
// stale.
bool dplot_textsstale(const QString& code) {
    Dataset& hdr = ds("dplhdr");
    if (!hdr.findField(QStringLiteral("textunits")) || !findrow(hdr, key(normcode(code))) ||
        data::vartobool(hdr.value(QStringLiteral("user"))))
        return false;
    const QString written = data::rtrim(hdr.asString(QStringLiteral("textunits")));
    return !written.isEmpty() && written != textunitskey();
}

// Graph -1 stands for all graphs. The user's rows go too, unlike in delete_stdrows.
bool delete_plotrows(Dataset& d, const QString& code) {
    deletecoderows(d, code, -1);
    return true;
}

// The graph number must not be negative, because deletecoderows takes a negative one as all graphs
// of the plot.
bool delete_graphrows(Dataset& d, const QString& code, int graph) {
    deletecoderows(d, code, graph);
    return true;
}

bool delete_stdrows(Dataset& d, const QString& code) {
    if (!d.active())
        return true;
    d.postIfNeeded();
    // The rows are picked by comparing the code, never through a filter text,
    // so no code can select another plot's rows; the dataset ends unfiltered.
    d.setFilter(QString());
    d.setFiltered(false);
    const QString c = normcode(code);
    // The walk only collects bookmarks, since deleting inside it would move the cursor that the
    // loop steps with.
    std::vector<Dataset::Bookmark> marks;
    for (d.first(); !d.eof(); d.next())
        if (data::rtrim(d.asString(QStringLiteral("plot"))) == c && !data::vartobool(d.value(QStringLiteral("user"))))
            marks.push_back(d.bookmark());
    for (Dataset::Bookmark b : marks)
        if (d.gotoBookmark(b))
            d.deleteRecord();
    d.first();
    d.mergeChangeLog();
    return true;
}

bool dplot_hascurves(const QString& code) {
    Dataset& d = ds("dplcrv");
    if (!d.active())
        return false;
    d.postIfNeeded();
    // The filter goes off so that a filter left by someone else cannot hide a visible curve. The
    // rows are read by number, without moving the cursor, but the dataset stays unfiltered
    // afterwards.
    d.setFiltered(false);
    const QString c = normcode(code);
    const int cP = d.fieldIndex(QStringLiteral("plot")), cV = d.fieldIndex(QStringLiteral("visible"));
    if (cP < 0 || cV < 0)
        return false;
    for (int r = 1; r <= d.recordCount(); ++r)
        if (normcode(d.valueAt(r, cP).toString()) == c && data::vartobool(d.valueAt(r, cV)))
            return true;
    return false;
}

// On a hit the shared dplhdr dataset is left positioned on the plot's header.
bool dplot_exists(const QString& code) {
    return findrow(ds("dplhdr"), key(normcode(code)));
}

// Returns whether the caller may go on writing. An empty code is refused before anything is looked
// up or deleted.
bool clear_depthplot(const QString& code) {
    const QString c = normcode(code);
    if (c.isEmpty())
        return false;
    Dataset& hdr = ds("dplhdr");
    if (textsonly()) // nothing is deleted; only a standard plot's texts change
        return findrow(hdr, key(c)) && !data::vartobool(hdr.value(QStringLiteral("user")));
    // The header comes first because it can be refused. If it is kept, none of the detail rows
    // below have been touched yet.
    if (!removeheader(hdr, c, "Depth Plot "))
        return false;
    for (const char* t : {"dplgph", "dplcrv", "dpllin", "dplnot", "dplshd"})
        delete_stdrows(ds(t), c);
    return true;
}

void reset_dplot_scales(const QString& code) {
    if (textsonly())
        return;
    const QString c = normcode(code);
    Dataset& hdr = ds("dplhdr");
    if (!findrow(hdr, key(c)))
        return;
    hdr.edit();
    for (const char* f : {"dmin", "dmax", "dinc"})
        set(hdr, f, -999.0);
    hdr.post();
    // Every graph row of the plot, user rows too; the key does not change, so
    // the rows keep their order while they are posted.
    Dataset& g = ds("dplgph");
    // The key holds the plot code alone, so the search lands on the plot's first graph row. The
    // loop goes on from there until the code changes, which relies on a plot's rows lying next to
    // each other.
    if (!findrow(g, key(c)))
        return;
    for (; !g.eof() && data::rtrim(g.asString(QStringLiteral("plot"))) == c; g.next()) {
        g.edit();
        autoscale(g);
        g.post();
    }
}

void set_dplot_dtick(const QString& code, int dtick) {
    if (textsonly())
        return;
    setrow(ds("dplhdr"), key(normcode(code)), {{"dtick", dtick}});
}

// Writes the header and graph 1; further graphs come from add_depthgraph. In a text refresh it
// returns false when the header is missing or belongs to the user.
bool make_depthplot(const QString& code, const QString& desc, const QString& title, const QString& subtitle,
                    const QString& table, const QString& vtitle, int unittype, const QString& orient, bool dtflag,
                    double dtwidth) {
    const QString c = normcode(code);
    Dataset& hdr = ds("dplhdr");
    if (textsonly()) {
        if (!textrow(hdr, key(c)))
            return false;
        // The units are recorded together with the texts, which is what makes dplot_textsstale
        // false from here on.
        setvalues(hdr, {{"title", title}, {"subtitle", subtitle}, {"desc", desc}, {"textunits", textunitskey()}});
        hdr.post();
        textrow(ds("dplgph"), key(c, 1), {{"vtitle", vtitle}});
        return true;
    }
    if (!clear_depthplot(c))
        return false;
    standardheader(hdr, c, desc, title, subtitle, [](Dataset& r) {
        for (const char* f : {"dmin", "dmax", "dinc"})
            set(r, f, -999.0);
        set(r, "dtick", 0);
    });
    setvalues(hdr, {{"legrows", 5},
                    {"legpos", QStringLiteral("B")},
                    {"orient", orient},
                    {"dtflag", dtflag},
                    {"dtwidth", dtwidth},
                    {"textunits", textunitskey()}});
    hdr.post();

    Dataset& g = ds("dplgph");
    g.setFiltered(false);
    // The header is already posted at this point, so the result is true even if graph 1 is the
    // user's and stays as it is.
    if (!addorrefresh(g, key(c, 1), [](Dataset& r) {
            autoscale(r);
            setvalues(r, {{"vtick", 0}, {"leftpc", 0.0}, {"rightpc", 100.0}, {"overlay", 0}});
        }))
        return true;
    setvalues(g, {{"table", table},
                  {"scen", QString()},
                  {"vtitle", vtitle},
                  {"grid", true},
                  {"unittype", unittype},
                  {"ignore", true}});
    g.post();
    ds("dplcrv").setFiltered(false);
    ds("dplnot").setFiltered(false);
    return true;
}

void set_dplot_geology(const QString& code, bool geoflag, const QString& geoside, int geothk, double geooff) {
    if (textsonly())
        return;
    setrow(ds("dplhdr"), key(normcode(code)),
           {{"geoflag", geoflag}, {"geoside", geoside}, {"geothk", geothk}, {"geooff", geooff}});
}

// An overlay of 0 is a graph with its own grid; with another number the grid is off. Both branches
// address the row by plot and graph, but a text refresh changes nothing except the title.
void add_depthgraph(const QString& code, int graph, const QString& vtitle, const QString& table, int unittype,
                    int overlay, double leftpc, double rightpc) {
    const QString c = normcode(code);
    Dataset& d = ds("dplgph");
    if (textsonly())
        return textrow(d, key(c, graph), {{"vtitle", vtitle}});
    if (!addorrefresh(d, key(c, graph), autoscale))
        return;
    setvalues(d, {{"plot", c},
                  {"graph", graph},
                  {"table", table},
                  {"scen", QString()},
                  {"vtitle", vtitle},
                  {"grid", overlay == 0},
                  {"unittype", unittype},
                  {"ignore", true},
                  {"overlay", overlay},
                  {"leftpc", leftpc},
                  {"rightpc", rightpc},
                  {"user", false},
                  {"well", QString()}});
    d.post();
}

// The graph row has to exist, so this comes after make_depthplot or add_depthgraph. Those can put
// the scale back to automatic, and a scale set before them would be lost.
void set_dgraph_scale(const QString& code, int graph, double vmin, double vmax, double vinc) {
    if (textsonly())
        return;
    setrow(ds("dplgph"), key(normcode(code), graph), {{"vmin", vmin}, {"vmax", vmax}, {"vinc", vinc}});
}

void set_dgraph_extent(const QString& code, int graph, double leftpc, double rightpc) {
    if (textsonly())
        return;
    setrow(ds("dplgph"), key(normcode(code), graph), {{"leftpc", leftpc}, {"rightpc", rightpc}});
}

void set_dgraph_vtick(const QString& code, int graph, int vtick) {
    if (textsonly())
        return;
    setrow(ds("dplgph"), key(normcode(code), graph), {{"vtick", vtick}});
}

// The graph number comes as a double and is rounded to the nearest whole, so 1.9999 finds graph 2.
// With a minimum of 5, an increment of 2 becomes 5, while 10 stays and the row is not posted.
void min_dgraph_vinc(const QString& code, double graph, double minimum) {
    if (textsonly())
        return;
    Dataset& d = ds("dplgph");
    if (!findrow(d, key(normcode(code), int(std::lround(graph)))))
        return;
    if (d.asFloat(QStringLiteral("vinc")) < minimum) {
        d.edit();
        set(d, "vinc", minimum);
        d.post();
    }
}

void add_depthcurve(const QString& code, int graph, int no, const QString& field, const QString& legend, bool newcol,
                    int colour, int style, int thick) {
    const QString c = normcode(code);
    Dataset& d = ds("dplcrv");
    if (textsonly()) {
        if (!textrow(d, key(c, graph, no)))
            return;
        // Only over the curve the generator draws there.
        if (data::rtrim(d.asString(QStringLiteral("field"))).compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            set(d, "legend", legend.left(24));
        // Posted even when the field differs and no legend was set, because textrow has already
        // put the row in edit state.
        d.post();
        return;
    }
    if (!addorrefresh(d, key(c, graph, no)))
        return;
    set(d, "field", field.toUpper());
    setcurvepen(d, legend, newcol, colour, style, thick);
    // The depth range 0 to 99999 matches the limits that curvepoints applies to a shading without
    // overlap, so a new curve is not cut short. With conv false no offset is added to its values
    // there.
    setvalues(d, {{"scale", true},
                  {"sdepth", 0.0},
                  {"edepth", 99999.0},
                  {"stepped", false},
                  {"labpos", QString()},
                  {"labtext", QString()},
                  {"labhorz", QStringLiteral("C")},
                  {"labvert", QStringLiteral("T")},
                  {"labfont", QStringLiteral("Arial")},
                  {"labsize", 8},
                  {"labstyle", QString()},
                  {"labcol", 0},
                  {"xoffset", 0.0},
                  {"yoffset", 0.0},
                  {"conv", false}});
    d.post();
}

void add_casecurves(const QString& code, int graph, int firstno, const QString& field, const QString& legend,
                    const QStringList& caselabels, bool enabled, bool newcol, int colour, int style, int thick,
                    const QString& options) {
    if (!enabled)
        return;
    // The blank separates legend and case label. An empty legend gets none, so the label stands
    // alone.
    QString leg = legend;
    if (!leg.trimmed().isEmpty())
        leg += QLatin1Char(' ');
    // i counts from 1. With firstno 6 and field "puw", case 3 becomes curve 8 on field puw3 with
    // caselabels[2]. A list that is too short gives an empty label, since value() returns a
    // default instead of failing.
    eachcase({colour, style, thick, newcol}, options, [&](int i, const CasePen& pen) {
        add_depthcurve(code, graph, firstno + i - 1, field + QString::number(i), leg + caselabels.value(i - 1),
                       pen.newcol, pen.colour, pen.style, pen.thick);
    });
}

// Call it after add_depthcurve, which blanks labpos and labtext in a full write. In a text refresh
// the label text changes only if the stored labpos is the one given here, compared without regard
// to case.
void set_curvelabel(const QString& code, int graph, int no, const QString& labtext, const QString& labpos,
                    const QString& labhorz, const QString& labvert, int labcol, double xoffset, double yoffset) {
    Dataset& d = ds("dplcrv");
    if (textsonly()) {
        if (!textrow(d, key(normcode(code), graph, no)))
            return;
        if (data::rtrim(d.asString(QStringLiteral("labpos"))).compare(labpos.trimmed(), Qt::CaseInsensitive) == 0)
            set(d, "labtext", labtext);
        d.post();
        return;
    }
    setrow(d, key(normcode(code), graph, no),
           {{"labpos", labpos},
            {"labtext", labtext},
            {"labhorz", labhorz},
            {"labvert", labvert},
            {"labfont", QStringLiteral("Arial")},
            {"labcol", labcol},
            {"xoffset", xoffset},
            {"yoffset", yoffset}});
}

void set_curveflag(const QString& code, int graph, int no, const QString& fieldname, bool value) {
    if (textsonly())
        return;
    Dataset& d = ds("dplcrv");
    // The field is checked before setrow, so an unknown name cannot leave the row in edit state.
    // Without a value list setrow leaves the posting to the lines below.
    if (!d.findField(fieldname) || !setrow(d, key(normcode(code), graph, no)))
        return;
    d.setValue(fieldname, value);
    d.post();
}

void set_curvesymbol(const QString& code, int graph, int no, int symbol) {
    if (textsonly())
        return;
    // Numbers outside 1 to 15 are ignored, so passing 0 does not take a symbol off again.
    if (symbol < 1 || symbol > 15)
        return;
    setrow(ds("dplcrv"), key(normcode(code), graph, no), {{"symbol", symbol}});
}

void add_depthnote(const QString& code, int graph, int no, const QString& text, const QString& vjust,
                   const QString& hjust, double depth, double value, bool drel, bool vrel, bool box, bool boxtrans) {
    Dataset& d = ds("dplnot");
    if (textsonly())
        return textrow(d, key(normcode(code), graph, no), {{"text", text}});
    if (!addorrefresh(d, key(normcode(code), graph, no), [](Dataset& r) { set(r, "visible", true); }))
        return;
    setvalues(d, {{"text", text}, {"depth", depth}, {"value", value}, {"drel", drel}, {"vrel", vrel}});
    setnotestyle(d, hjust, vjust, box, boxtrans);
    d.post();
}

// Belongs after the plot's curves have been written, since a visible curve is what stops the note.
void add_emptynote(const QString& code, const QString& why) {
    if (textsonly())
        return;
    if (dplot_hascurves(code))
        return;
    // Takes the first free note number of graph 1, so notes that are already there keep their
    // rows. With notes 1 and 2 present it becomes note 3.
    int no = 1;
    Dataset& d = ds("dplnot");
    while (findrow(d, key(normcode(code), 1, no)))
        ++no;
    // Both positions are relative, and 50 is the middle. This is a percentage, unlike the ends of
    // a relative line, which linepoints reads as fractions.
    add_depthnote(code, 1, no, data::translatetext(QStringLiteral("Nothing to draw:")) + u'\r' + why,
                  QStringLiteral("C"), QStringLiteral("C"), 50, 50, true, true, false, false);
}

void add_depthnote_rel(const QString& code, int graph, int no, const QString& text, const QString& vjust,
                       const QString& hjust, double depth, double value, bool box, bool boxtrans) {
    add_depthnote(code, graph, no, text, vjust, hjust, depth, value, true, true, box, boxtrans);
}

// An end whose rel flag is true is a fraction of the frame when linepoints draws a shading from
// it: depth 0 is the top and 1 the bottom, value 0 the left side and 1 the right. Other ends are
// plain depths and values.
void add_depthline(const QString& code, int graph, int no, double sdepth, double edepth, double svalue, double evalue,
                   bool sdrel, bool edrel, bool svrel, bool evrel, int colour, int style, int thick,
                   const QString& legend, bool newcol) {
    Dataset& d = ds("dpllin");
    if (textsonly())
        return textrow(d, key(normcode(code), graph, no), {{"legend", legend.left(24)}});
    if (!addorrefresh(d, key(normcode(code), graph, no), [](Dataset& r) { set(r, "visible", true); }))
        return;
    setvalues(d, {{"sdepth", sdepth},
                  {"edepth", edepth},
                  {"svalue", svalue},
                  {"evalue", evalue},
                  {"sdrel", sdrel},
                  {"edrel", edrel},
                  {"svrel", svrel},
                  {"evrel", evrel},
                  {"newcol", newcol},
                  {"colour", colour},
                  {"style", style},
                  {"thick", thick},
                  {"legend", legend.left(24)},
                  {"visible", true}});
    d.post();
}

// The two letters of type name elements A and B: C for a curve, L for a line, R for a reference.
// ano and bno are their numbers within the same graph. Type "CR" with ano 2 and bno 1 shades
// between curve 2 and the left side of the frame. The legend shows only if both numbers are at
// least 1.
void add_depthshade(const QString& code, int graph, int no, const QString& type, int ano, int bno, int colour,
                    int style, const QString& legend, bool newcol) {
    Dataset& d = ds("dplshd");
    if (textsonly())
        return textrow(d, key(normcode(code), graph, no), {{"legend", legend}});
    if (!addorrefresh(d, key(normcode(code), graph, no), [](Dataset& r) {
            setvalues(r, {{"visible", true}, {"overlap", false}});
        }))
        return;
    setvalues(d, {{"type", type},
                  {"ano", ano},
                  {"bno", bno},
                  {"colour", colour},
                  {"style", style},
                  {"legend", legend},
                  {"newcol", newcol}});
    d.post();
}

} // namespace zelkor::plot
