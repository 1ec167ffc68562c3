/*
 * Turns the standard plot options into plot definition rows, and later checks, rescales or
 * retitles such rows. A Writer serves one pass: for each selected plot it has the header, graph 1
 * and a first curve written, asks written() whether the plot may be filled, then adds the
 * remaining curves and graphs. The order of the plots matters, because the composite reuses a
 * depth title left behind by the dogleg plot. Titles naming the section plane come from
 * planetitles(), which the retitling uses again to find and recognise them, so a change of wording
 * there affects both.
 */
#include "pathplan/stdpathplots.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "plot/pathwriters.h"

#include <set>

namespace zelkor::pathplan {

namespace {

QString tr(const char* text) {
    return data::translatetext(QString::fromUtf8(text));
}

// The writers stop short of a read-only plot the user chose to keep; then the
// header still belongs to the user and nothing more is written into it.
bool written(const QString& code) {
    data::Dataset& hdr = data::table(QStringLiteral("pplhdr"));
    const int fPlot = hdr.fieldIndex(QStringLiteral("plot"));
    const int fUser = hdr.fieldIndex(QStringLiteral("user"));
    if (fPlot < 0)
        return false;
    // The first header with this code decides, compared without regard to case or outer blanks. No
    // such header, or no plot column, counts as not written; without a user column, finding the
    // header is enough.
    for (int r = 0; r < hdr.physicalCount(); ++r)
        if (hdr.cell(r, fPlot).toString().trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return fUser < 0 || !data::vartobool(hdr.cell(r, fUser));
    return false;
}

// The texts that name the plane, around the azimuth as written.
// Where they are: the section plot's title, the legend of the combined
// reach's section curve and the x title of the composite's section graph.
struct PlaneTitle {
    const char* table;
    const char* field;
    const char* code;
    int graph, no; // 0: not part of the key
    QString before, after;
};

// Built anew at each call from the current translations. The Writer picks the entries by position
// (0 section plot, 1 combined reach, 2 composite), so their order must stay. With the azimuth text
// "45" the first entry gives, untranslated, "Vertical Section at 45 degrees".
std::array<PlaneTitle, 3> planetitles() {
    return {PlaneTitle{"pplhdr", "title", "VERTSECT", 0, 0, tr("Vertical Section at") + ' ', tr(" degrees")},
            PlaneTitle{"pplcrv", "legend", "ALLREACH", 1, 1, tr("Vertical Section") + QStringLiteral(" ("),
                       QStringLiteral(")")},
            PlaneTitle{"pplgph", "xtitle", "COMPOSITE", 3, 0, tr("Vertical Section") + QStringLiteral(" ("),
                       tr("degrees") + ')'}};
}

QString planetitle(const PlaneTitle& t, const QString& dir) {
    return t.before + dir + t.after;
}

// Holds the options by reference, so they must outlive it. Row 0 supplies the first curve of each
// plot whatever its letter is; the other rows join through standardcurves().
class Writer {
public:
    // The azimuth goes through the same conversion to text as in retitle_stdpathplots(), so
    // retitling to the same azimuth finds nothing to change.
    explicit Writer(const StdPathPlotOptions& o) : o_(o), dir_(data::vartotext(o.plandir)) {}

    void plan() {
        if (begin("PLAN", "P", tr("Plan Plot"), tr("Plan Plot"), tr("East"), tr("North"), "EAST"))
            standardcurves("PLAN", 1, "EAST", "NORTH", true, true);
    }
    void threeD() {
        const QString title = QStringLiteral("3D ") + tr("Plot");
        if (begin("3D", "3", title, title, QString(), tr("TVD"), "REACH"))
            standardcurves("3D", 1, "REACH", "TVD", true, true);
    }
    void section(const char* code, const QString& desc, const QString& title, const char* xfield) {
        if (begin(code, "T", desc, title, tr("Horizontal Distance"), tr("TVD"), xfield))
            standardcurves(code, 1, xfield, "TVD", true, true);
    }
    void vertsect() { section("VERTSECT", tr("Vertical Section"), planetitle(planetitles()[0], dir_), "VSECT"); }
    void reach() { section("REACH", tr("Reach"), tr("Horizontal Reach"), "REACH"); }
    void unwrapped() { section("UNWRAPPED", tr("Unwrapped"), tr("Unwrapped Length"), "UNWRAPPED"); }

    // Overlays three measures of one path, row 0, instead of one measure of several paths. It
    // calls make_pathplot directly because the first curve's legend must be the plane title, where
    // begin() would pass the path's name.
    void allreach() {
        const PathPlotRow& r = o_.rows[0];
        const QString code = QStringLiteral("ALLREACH");
        plot::make_pathplot(code, QStringLiteral("T"), tr("Combined Reach"), tr("Combined Reach for") + ' ' + r.name,
                            QString(), tr("Horizontal Distance"), tr("TVD"), QStringLiteral("VSECT"),
                            planetitle(planetitles()[1], dir_), r.letter, r.colour, r.thick, o_.orient);
        if (!written(code))
            return;
        // Only curve 1 receives the row's label setting. Curves 2 and 3 keep the row's letter but
        // take fixed colours, 9 and 10, to stand apart on the same path.
        plot::set_pcurveflag(code, 1, 1, QStringLiteral("ahlab"), r.labels);
        plot::add_pathcurve(code, 1, 2, QStringLiteral("REACH"), QStringLiteral("TVD"), tr("Horizontal Reach"), false,
                            r.letter, 9, 0, 2);
        plot::add_pathcurve(code, 1, 3, QStringLiteral("UNWRAPPED"), QStringLiteral("TVD"), tr("Unwrapped Reach"),
                            false, r.letter, 10, 0, 2);
    }

    void doglegplot() {
        const QString code = QStringLiteral("DOGLEG");
        // Without depth titles graphs 2 to 4 move right by 2: the azimuth graph spans 27 to 50
        // instead of 25 to 48. Graph 1 has its own extents for the two cases below.
        const double off = o_.depthAxes ? 0.0 : 2.0;
        const QString md = o_.depthAxes ? QStringLiteral("MD") : QString();
        const QString title = tr("Doglegs and Angles");
        if (!begin("DOGLEG", "A", title, title, tr("Inclination"), tr("MD"), "INC"))
            return;
        // Kept for composite(), which has to run later in the same pass. When this plot is not
        // selected, or a kept read-only plot ends it above, the title stays empty.
        depthtitle_ = md;
        if (o_.depthAxes)
            plot::set_pgraph_extent(code, 1, 0, 23, 0, 100);
        else
            plot::set_pgraph_extent(code, 1, -0.5, 27.5, 0, 100);
        // Inclination gets a fixed scale, 0 to 100 in steps of 10; -999 leaves a limit or step
        // automatic, here for the whole depth axis.
        plot::set_pgraph_scale(code, 1, 0, 100, 10, -999, -999, -999);
        standardcurves(code, 1, "INC", "DEPTH", true, false);
        const struct {
            const char* type;
            const char* xtitle;
            const char* field;
            double left;
            bool scaled;
            double xmax, xinc;
            bool stepped;
        } graphs[] = {{"A", "Azimuth", "AZI", 25, true, 360, 45, false},
                      {"D", "Dogleg", "DOGLEG", 50, false, 0, 0, true},
                      {"A", "Cum Dogleg", "CUMDOGLEG", 75, false, 0, 0, false}};
        // Graph 1 already exists from begin(), so the added graphs count from 2. They carry no
        // legends, since graph 1 names the paths.
        int g = 2;
        for (const auto& gr : graphs) {
            plot::add_pathgraph(code, g, QLatin1String(gr.type), QLatin1String(gr.xtitle), md);
            plot::set_pgraph_extent(code, g, gr.left + off, gr.left + 23 + off, 0, 100);
            if (gr.scaled)
                plot::set_pgraph_scale(code, g, 0, gr.xmax, gr.xinc, -999, -999, -999);
            standardcurves(code, g, gr.field, "DEPTH", false, false, gr.stepped);
            ++g;
        }
    }

    void composite() {
        const QString code = QStringLiteral("COMPOSITE");
        const QString title = tr("Composite ") + tr("Plot");
        // The composite is laid out for orientation "L" and passes it explicitly, overriding the
        // orientation in the options.
        if (!begin("COMPOSITE", "3", title, title, QString(), tr("TVD"), "REACH", QStringLiteral("L")))
            return;
        // The 3D view takes the upper left of the page. The plan view goes to the upper right, the
        // vertical section to the lower right and the four depth graphs side by side to the lower
        // left.
        plot::set_pgraph_extent(code, 1, 0, 48, 50, 100);
        standardcurves(code, 1, "REACH", "TVD", true, true);
        const QString vs = planetitle(planetitles()[2], dir_);
        // Position in this array sets the graph number, starting at 2. The vertical section must
        // stay second, as graph 3, because planetitles() looks for the composite's plane title on
        // that graph.
        const struct {
            const char* type;
            QString xtitle, ytitle;
            const char* xfield;
            const char* yfield;
            double left, right, bot, top;
            bool scaled;
            double xmax, xinc;
            bool labels, stepped;
        } graphs[] = {
            {"P", tr("East"), tr("North"), "EAST", "NORTH", 50, 100, 45, 95, false, 0, 0, true, false},
            {"T", vs, tr("TVD"), "VSECT", "TVD", 50, 100, -2, 48, false, 0, 0, true, false},
            {"A", tr("Inclination"), tr("Depth"), "INC", "DEPTH", -0.5, 15.75, -2, 48, true, 100, 25, false, false},
            {"A", tr("Azimuth"), depthtitle_, "AZI", "DEPTH", 13.75, 25, -2, 48, true, 360, 90, false, false},
            {"D", tr("Dogleg"), depthtitle_, "DOGLEG", "DEPTH", 25.25, 36.5, -2, 48, false, 0, 0, false, true},
            {"A", tr("Cum Dogleg"), depthtitle_, "CUMDOGLEG", "DEPTH", 36.75, 48, -2, 48, false, 0, 0, false, false},
        };
        int g = 2;
        for (const auto& gr : graphs) {
            plot::add_pathgraph(code, g, QLatin1String(gr.type), gr.xtitle, gr.ytitle);
            plot::set_pgraph_extent(code, g, gr.left, gr.right, gr.bot, gr.top);
            if (gr.scaled)
                plot::set_pgraph_scale(code, g, 0, gr.xmax, gr.xinc, -999, -999, -999);
            standardcurves(code, g, gr.xfield, gr.yfield, false, gr.labels, gr.stepped);
            ++g;
        }
    }

private:
    // Header, graph 1 and its first curve; false when a kept read-only plot stops the rest.
    bool begin(const char* code, const char* type, const QString& desc, const QString& title, const QString& xtitle,
               const QString& ytitle, const char* xfield, const QString& orient = QString()) {
        const PathPlotRow& r = o_.rows[0];
        plot::make_pathplot(QLatin1String(code), QLatin1String(type), desc, title, QString(), xtitle, ytitle,
                            QLatin1String(xfield), r.name, r.letter, r.colour, r.thick,
                            orient.isEmpty() ? o_.orient : orient);
        // Can only be asked after make_pathplot, since that call settles whether the header was
        // replaced or a read-only one kept.
        return written(QLatin1String(code));
    }

    // Curve n on path row n of a graph, for each row that takes part.
    void standardcurves(const QString& code, int graph, const QString& xfield, const QString& yfield, bool legends,
                        bool labels, bool stepped = false) {
        // The curve number follows the row, not a running count: with row 1 set to "N", rows 0 and
        // 2 still give curves 1 and 3. A path thus has the same curve number on each graph filled
        // here.
        for (int n = 0; n < 3; ++n) {
            if (!takespart(o_, n))
                continue;
            const PathPlotRow& r = o_.rows[size_t(n)];
            // make_pathplot wrote graph 1's first curve (or left a user graph 1 alone).
            if (graph != 1 || n != 0)
                plot::add_pathcurve(code, graph, n + 1, xfield, yfield, legends ? r.name : QString(), false, r.letter,
                                    r.colour, 0, r.thick);
            // Also reached for curve 1 of graph 1, which is not added above, because make_pathplot
            // is not given the label setting. It is written when false too, so switching labels
            // off takes effect.
            if (labels)
                plot::set_pcurveflag(code, graph, n + 1, QStringLiteral("ahlab"), r.labels);
            if (stepped)
                plot::set_pcurveflag(code, graph, n + 1, QStringLiteral("stepped"), true);
        }
    }

    const StdPathPlotOptions& o_;
    QString dir_;
    QString depthtitle_; // the y title of the composite's depth graphs, from this run's dogleg plot
};

} // namespace

QString pathrowname(const QString& letter) {
    if (letter == u"C")
        return tr("Calculation Path");
    if (letter == u"P")
        return tr("Planned Path");
    if (letter == u"A")
        return tr("Actual Path");
    return letter;
}

// Only "N" leaves a row out; an empty letter does not. With letters "C", "N" and empty, rows 0 and
// 2 take part. The row must be 0 to 2, as it indexes the array unchecked.
bool takespart(const StdPathPlotOptions& o, int row) {
    return row == 0 || o.rows[size_t(row)].letter != u"N";
}

// The status is that of the save alone, so a read-only plot the user kept is not reported as a
// failure. The save runs even when no plot is selected.
Status write_stdpathplots(const StdPathPlotOptions& o) {
    Writer w(o);
    using Step = void (Writer::*)();
    // Must match kStdPathPlots entry for entry, because one index selects both the option and the
    // step. The dogleg plot has to come before the composite, which reads its depth title.
    static constexpr Step steps[] = {&Writer::plan,      &Writer::threeD,   &Writer::vertsect,   &Writer::reach,
                                     &Writer::unwrapped, &Writer::allreach, &Writer::doglegplot, &Writer::composite};
    for (std::size_t i = 0; i < kStdPathPlots.size(); ++i)
        if (o.selected[i])
            (w.*steps[i])();
    return data::saveplotdefs();
}

void resetpathplotscales() {
    data::Dataset& gph = data::table(QStringLiteral("pplgph"));
    if (!gph.active())
        return;
    // The filter is lifted so that graphs of all plots are reached, not just those now showing.
    // The bookmark is taken after that and revisited before the filter is restored, so both refer
    // to the unfiltered table.
    const bool filtered = gph.filtered();
    gph.setFiltered(false);
    const auto mark = gph.bookmark();
    for (gph.first(); !gph.eof(); gph.next()) {
        data::editrecord(gph);
        for (const char* f : {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"})
            gph.setValue(QLatin1String(f), -999.0);
        data::postrecord(gph);
    }
    gph.gotoBookmark(mark);
    gph.setFiltered(filtered);
}

bool stdpathplots_missing(const QStringList& codes, const QString& letters) {
    data::Dataset& hdr = data::table(QStringLiteral("pplhdr"));
    data::Dataset& crv = data::table(QStringLiteral("pplcrv"));
    const int hPlot = hdr.fieldIndex(QStringLiteral("plot"));
    const int cPlot = crv.fieldIndex(QStringLiteral("plot"));
    const int cPath = crv.fieldIndex(QStringLiteral("path"));
    // A table lacking these columns cannot prove that a plot exists, so the answer is "missing".
    if (hPlot < 0 || cPlot < 0 || cPath < 0)
        return true;
    // Curves are keyed as "PLOT|PATH" in upper case, whatever graph they are on. Codes {"PLAN"}
    // with letters "CA" need both "PLAN|C" and "PLAN|A"; with no letters only the headers count.
    std::set<QString> headers, curves;
    for (int r = 0; r < hdr.physicalCount(); ++r)
        headers.insert(hdr.cell(r, hPlot).toString().trimmed().toUpper());
    for (int r = 0; r < crv.physicalCount(); ++r)
        curves.insert(crv.cell(r, cPlot).toString().trimmed().toUpper() + '|' +
                      crv.cell(r, cPath).toString().trimmed().toUpper());
    for (const char* code : kStdPathPlots)
        if (!headers.count(QLatin1String(code)))
            return true;
    for (const QString& code : codes)
        for (const QChar letter : letters)
            if (!curves.count(code.toUpper() + '|' + letter.toUpper()))
                return true;
    return false;
}

Status retitle_stdpathplots(double plandir) {
    const QString dir = data::vartotext(plandir);
    bool changed = false;
    for (const PlaneTitle& t : planetitles()) {
        data::Dataset& d = data::table(QLatin1String(t.table));
        const int fPlot = d.fieldIndex(QStringLiteral("plot"));
        const int fGraph = d.fieldIndex(QStringLiteral("graph"));
        const int fNo = d.fieldIndex(QStringLiteral("no"));
        const int fTitle = d.fieldIndex(QLatin1String(t.field));
        // Graph and curve number columns are required only where the title's key uses them. A
        // table that is closed or lacks a column is skipped, and the other titles are still
        // brought up to date.
        if (fPlot < 0 || fTitle < 0 || (t.graph != 0 && fGraph < 0) || (t.no != 0 && fNo < 0) ||
            d.state() == data::DatasetState::Inactive)
            continue;
        // A pending edit is posted before cells are written directly by row number.
        d.postIfNeeded();
        for (int r = 0; r < d.physicalCount(); ++r) {
            if (d.cell(r, fPlot).toString().trimmed().compare(QLatin1String(t.code), Qt::CaseInsensitive) != 0 ||
                (t.graph != 0 && d.cell(r, fGraph).toInt() != t.graph) || (t.no != 0 && d.cell(r, fNo).toInt() != t.no))
                continue;
            // Only a title in the standard form, whatever plane it named.
            const QString now = d.cell(r, fTitle).toString();
            // The length test matters because the two texts can share a character: "Vertical
            // Section at degrees" has 27 characters, matches both the 20 before and the 8 after,
            // and would give a negative length below.
            if (!now.startsWith(t.before) || !now.endsWith(t.after) || now.size() < t.before.size() + t.after.size())
                continue;
            // What stands between the two texts must read as a number, otherwise the wording is
            // the user's own and stays.
            bool number = false;
            now.mid(t.before.size(), now.size() - t.before.size() - t.after.size()).trimmed().toDouble(&number);
            const QString want = planetitle(t, dir);
            if (!number || now == want)
                continue;
            d.setCell(r, fTitle, want);
            changed = true;
        }
    }
    return changed ? data::saveplotdefs() : Status::success();
}

} // namespace zelkor::pathplan
