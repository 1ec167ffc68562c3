/*
 * Manages the rows that belong to one graph of a plot: its curves, shading, lines and notes. A
 * constant table ties each kind to its form, its tables and the way it is written back, and the
 * other functions look there by kind. An opening code carries plot and graph to a detail form; new
 * rows then go through initdetailrow and posted rows through checkdetailrow, while storedrow finds
 * the matching record by plot, graph and number. Plot codes are normalised before they are
 * compared. The rest converts positions between stored and shown units and names the items used in
 * shading.
 */
#include "plotdef/plotdetails.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plotdef/plotdefs.h"

#include <array>
#include <cmath>

namespace zelkor::plotdef {

using data::Dataset;
using data::translatetext;

namespace {

// The entries must stand in the order of the DetailKind values, because detailinfo uses the kind
// as an index. An entry out of place would give a form the tables of another kind.
const std::array<DetailInfo, 8> kDetails = {{
    {DetailKind::DepthCurves, "tfdplcrv", "dplcrv", "dplgph", "Curves for Depth Plot", "dpc", WriteBack::WholeGraph,
     true},
    {DetailKind::DepthShading, "tfdplshd", "dplshd", "dplgph", "Shading for Depth Plot ", "dps", WriteBack::Row, true},
    {DetailKind::DepthLines, "tfdpllin", "dpllin", "dplgph", "Lines for Depth Plot", "xxx", WriteBack::WholeGraph,
     false},
    {DetailKind::DepthNotes, "tfdplnot", "dplnot", "dplgph", "Notes for Depth Plot", "dpn", WriteBack::Row, true},
    {DetailKind::PathCurves, "tfpplcrv", "pplcrv", "pplgph", "Curves for Path Plot", "ppc", WriteBack::Nothing, false},
    {DetailKind::CrossCurves, "tfcplcrv", "cplcrv", "cplgph", "Curves for Cross Plot", "dpc", WriteBack::WholeGraph,
     true},
    {DetailKind::CrossLines, "tfcpllin", "cpllin", "cplgph", "Lines for Cross Plot", "xxx", WriteBack::WholeGraph,
     false},
    {DetailKind::CrossNotes, "tfcplnot", "cplnot", "cplgph", "Notes for Cross Plot", "cpn", WriteBack::Row, true},
}};

// Brings a code to its stored form, so "main " and "MAIN" compare as equal wherever rows are
// searched.
QString key(const QString& code) {
    return plotcode(code);
}

bool blankText(const QVariant& v) {
    return data::isblank(v);
}

// Legends of nothing but blanks are stored empty.
void clearBlankLegend(Dataset& row) {
    // A null legend is left null; only a text made of blanks is changed.
    if (row.findField(QStringLiteral("legend")) && !row.fieldByName(QStringLiteral("legend")).isNull() &&
        blankText(row.value(QStringLiteral("legend"))))
        row.setValue(QStringLiteral("legend"), QString());
}

// Skips a field the table does not have, which lets initdetailrow list the fields of depth and
// cross curves in one case.
void set(Dataset& row, const char* field, const QVariant& v) {
    if (data::Field* f = row.findField(QString::fromLatin1(field)))
        f->setValue(v);
}

} // namespace

const DetailInfo& detailinfo(DetailKind kind) {
    return kDetails[size_t(kind)];
}

bool detailkind(const QString& formName, DetailKind& kind) {
    // The form name is matched without regard to case. When nothing matches, kind keeps the value
    // the caller gave it, so the result must be tested first.
    for (const DetailInfo& d : kDetails)
        if (formName.compare(QLatin1String(d.formName), Qt::CaseInsensitive) == 0) {
            kind = d.kind;
            return true;
        }
    return false;
}

bool isdepth(DetailKind kind) {
    return kind == DetailKind::DepthCurves || kind == DetailKind::DepthShading || kind == DetailKind::DepthLines ||
           kind == DetailKind::DepthNotes;
}

// Path curves are neither depth nor cross, so a false from both functions means the path kind.
bool iscross(DetailKind kind) {
    return kind == DetailKind::CrossCurves || kind == DetailKind::CrossLines || kind == DetailKind::CrossNotes;
}

// --- The opening code ---------------------------------------------------------------

DetailCode parsedetailcode(const QString& code) {
    DetailCode c;
    // The plot is taken from the first 10 characters and the graph from the last 2, the layout
    // detailcode builds. Normalising the plot part also removes its padding.
    c.plot = key(code.left(10));
    c.graph = data::texttoint(data::rightchars(code, 2).trimmed());
    return c;
}

QString detailcode(const QString& plot, int graph) {
    // The plot is padded to 10 characters so that the graph number begins at a fixed place;
    // without that, parsedetailcode would read part of the number as plot code for a short name
    // like "MAIN".
    return data::padr(key(plot), 10) + data::inttext(graph, 2);
}

QString detailfilter(const QString& plot, int graph) {
    // Gives a filter such as plot='MAIN' and graph=3. The code is normalised first because the
    // tables hold it in upper case.
    return plotfilter(key(plot)) + QStringLiteral(" and graph=") + QString::number(graph);
}

QString detailcaption(DetailKind kind, const QString& plot, int graph) {
    const DetailInfo& d = detailinfo(kind);
    QString words = translatetext(QString::fromLatin1(d.caption));
    // The shading words end in their own blank.
    if (!words.endsWith(QLatin1Char(' ')))
        words += QLatin1Char(' ');
    return words + plot + QStringLiteral(", ") + translatetext(QStringLiteral("Graph")) + QLatin1Char(' ') +
           data::intstr(graph, 2);
}

// Returns a physical row, counted from 0, with -1 for none. This differs from storedrow, which
// returns a record number from 1 and uses 0 for none, so the two results cannot be exchanged.
int graphrow(const Dataset& graphs, const QString& plot, int graph) {
    const int cP = graphs.fieldIndex(QStringLiteral("plot"));
    const int cG = graphs.fieldIndex(QStringLiteral("graph"));
    if (cP < 0 || cG < 0)
        return -1;
    const QString want = key(plot);
    for (int r = 0; r < graphs.physicalCount(); ++r)
        if (key(graphs.cellString(r, cP)) == want && data::vartoint(graphs.cell(r, cG)) == graph)
            return r;
    return -1;
}

// Finds the nearest graph number above or below, with rows in any order and gaps allowed. With
// graphs 1, 2 and 5, a step of 1 from 2 gives 5, a step of -1 gives 1, and a step of 1 from 5
// gives 0 for none. Only the sign of step matters.
int neighbourgraph(const Dataset& graphs, const QString& plot, int graph, int step) {
    const int cP = graphs.fieldIndex(QStringLiteral("plot"));
    const int cG = graphs.fieldIndex(QStringLiteral("graph"));
    if (cP < 0 || cG < 0)
        return 0;
    const QString want = key(plot);
    int best = 0;
    for (int r = 0; r < graphs.physicalCount(); ++r) {
        // Rows without a graph number are passed over so that a null is not taken for a real
        // graph.
        if (key(graphs.cellString(r, cP)) != want || graphs.cellIsNull(r, cG))
            continue;
        const int g = data::vartoint(graphs.cell(r, cG));
        // While best is 0 nothing has been found and the first candidate is taken; after that only
        // a closer one replaces it.
        if (step > 0 && g > graph && (best == 0 || g < best))
            best = g;
        if (step < 0 && g < graph && (best == 0 || g > best))
            best = g;
    }
    return best;
}

// --- Rows ----------------------------------------------------------------------------

int nextdetailno(const Dataset& rows, int floor) {
    // Starts from floor, so the result is above it even when no row reaches that far. Rows 1 and 4
    // with floor 2 give 5; with floor 6 they give 7. Gaps left by deleted rows are not filled.
    int top = floor;
    const int c = rows.fieldIndex(QStringLiteral("no"));
    if (c >= 0)
        for (int r = 1; r <= rows.recordCount(); ++r)
            top = std::max(top, data::vartoint(rows.valueAt(r, c)));
    return top + 1;
}

// Works in three layers, each overriding the one before: defaults from the field definitions, then
// the keys and the user flag, then values fixed by the kind. Moving the first layer later would
// let a definition default replace a key.
void initdetailrow(DetailKind kind, Dataset& row, const QString& plot, int graph, int no, const QString& pathType) {
    std::vector<data::FieldRow> defs;
    const QString table = QString::fromLatin1(detailinfo(kind).table);
    // If the definitions are not loaded or hold nothing for this table, the row still gets its
    // keys and the fixed values below.
    if (data::store().find(QStringLiteral("fields")) &&
        data::definitionrows(data::table(QStringLiteral("fields")), table, defs))
        for (const data::FieldRow& d : defs) {
            // A field without a default text is left as the insert made it, and a definition for a
            // field that this row lacks is ignored.
            if (d.defaultText.trimmed().isEmpty() || !row.findField(d.field))
                continue;
            const QString text = data::definitiondefault(d.type, d.defaultText);
            // The default is kept as text in the definitions, so it is converted by field type
            // before it is stored. A yes/no field becomes true only for the exact text "true".
            if (d.type == QLatin1String("B"))
                row.setValue(d.field, text == QLatin1String("true"));
            else if (d.type == QLatin1String("F"))
                row.setValue(d.field, data::texttofloat(text));
            else if (d.type == QLatin1String("I"))
                row.setValue(d.field, data::texttoint(text));
            else
                row.setValue(d.field, text);
        }
    set(row, "plot", key(plot));
    set(row, "graph", graph);
    set(row, "no", no);
    set(row, "user", true);
    switch (kind) {
    case DetailKind::DepthCurves:
    // The curve fields are emptied so that the user has to choose them; checkdetailrow refuses a
    // curve whose required fields are still blank.
    case DetailKind::CrossCurves:
        set(row, "field", QString());
        set(row, "xfield", QString());
        set(row, "yfield", QString());
        set(row, "zfield", QString());
        break;
    case DetailKind::PathCurves: {
        // The graph type picks the usual pair of axes: P plots EAST against NORTH and 3 plots
        // REACH against TVD. For other types only TVD is known, and the X field stays empty.
        const QString t = pathType.trimmed().toUpper();
        if (t == QLatin1String("P")) {
            set(row, "xfield", QStringLiteral("EAST"));
            set(row, "yfield", QStringLiteral("NORTH"));
        } else if (t == QLatin1String("3")) {
            set(row, "xfield", QStringLiteral("REACH"));
            set(row, "yfield", QStringLiteral("TVD"));
        } else {
            set(row, "xfield", QString());
            set(row, "yfield", QStringLiteral("TVD"));
        }
        break;
    }
    case DetailKind::DepthLines:
    case DetailKind::CrossLines:
        set(row, "legend", QString());
        break;
    case DetailKind::CrossNotes:
        set(row, "xpos", 2.0);
        set(row, "ypos", 2.0);
        set(row, "xrel", true);
        set(row, "yrel", true);
        break;
    // Shading and depth notes need nothing beyond the definition defaults and the keys.
    default:
        break;
    }
}

// Repairs the row and returns the problems in the order the tests run; an empty list means it may
// be stored. Repairs are made even when a problem is found.
QStringList checkdetailrow(DetailKind kind, Dataset& row) {
    QStringList problems;
    // Shared by the curve and shading cases. The words are translated here because the limit is
    // added after them, while the other messages are returned untranslated.
    auto numberBelowOne = [&] {
        if (row.asInteger(QStringLiteral("no")) < 1)
            problems << translatetext(QStringLiteral("No must be")) + QStringLiteral(" > 0");
    };
    switch (kind) {
    case DetailKind::DepthCurves:
    case DetailKind::CrossCurves:
        numberBelowOne();
        if (kind == DetailKind::DepthCurves) {
            if (blankText(row.value(QStringLiteral("field"))))
                problems << QStringLiteral("Curve field must be entered");
        } else {
            if (blankText(row.value(QStringLiteral("xfield"))))
                problems << QStringLiteral("X Curve field must be entered");
            if (blankText(row.value(QStringLiteral("yfield"))))
                problems << QStringLiteral("Y Curve field must be entered");
            // A missing Z field takes the X field. If that is blank as well, the problem has
            // already been reported above.
            if (blankText(row.value(QStringLiteral("zfield"))))
                row.setValue(QStringLiteral("zfield"), row.value(QStringLiteral("xfield")));
        }
        // A line thickness below 1 is raised to 1 without telling the user.
        if (row.asInteger(QStringLiteral("thick")) < 1)
            row.setValue(QStringLiteral("thick"), 1);
        clearBlankLegend(row);
        break;
    case DetailKind::DepthShading:
        numberBelowOne();
        // Shading lies between two items, and both numbers must be present. Only null is refused
        // here; the number itself is not compared with existing curves or lines.
        if (row.fieldByName(QStringLiteral("ano")).isNull())
            problems << QStringLiteral("First item must be entered");
        if (row.fieldByName(QStringLiteral("bno")).isNull())
            problems << QStringLiteral("Second item must be entered");
        clearBlankLegend(row);
        break;
    case DetailKind::DepthNotes:
    case DetailKind::CrossNotes:
        if (blankText(row.value(QStringLiteral("text"))))
            problems << QStringLiteral("Enter Text");
        break;
    // Lines and path curves have no checks of their own, so their rows pass unchanged.
    default:
        break;
    }
    return problems;
}

int storedrow(Dataset& stored, const QString& plot, int graph, int no) {
    const int cP = stored.fieldIndex(QStringLiteral("plot"));
    const int cG = stored.fieldIndex(QStringLiteral("graph"));
    const int cN = stored.fieldIndex(QStringLiteral("no"));
    if (cP < 0 || cG < 0 || cN < 0 || !stored.active())
        return 0;
    // The search has to see the whole table, and the record number returned counts in that
    // unfiltered order. The filter is not switched on again, so a caller that needs it must
    // restore it.
    if (stored.filtered())
        stored.setFiltered(false);
    const QString want = key(plot);
    // The two numbers are compared first and the plot code last, since normalising a text for each
    // record costs more.
    for (int r = 1; r <= stored.recordCount(); ++r)
        if (data::vartoint(stored.valueAt(r, cN)) == no && data::vartoint(stored.valueAt(r, cG)) == graph &&
            key(stored.valueAt(r, cP).toString()) == want)
            return r;
    return 0;
}

// --- Lines and notes -------------------------------------------------------------

AxisUnit axisunit(int category) {
    AxisUnit u;
    // A category outside the table returns the defaults of AxisUnit, and the unit lookups are not
    // called.
    if (category < 1 || category > data::kUnitCategoryCount)
        return u;
    u.factor = data::unitfactor(category);
    u.label = data::unitlabel(category);
    u.decimals = data::unitdecimals(category);
    // Written as a negated test so that a factor that is not a number is replaced too. The factor
    // is later a divisor in positionvalue.
    if (!(u.factor > 0))
        u.factor = 1;
    return u;
}

// Takes the length unit in force for factor and label, but leaves the decimals to the caller,
// unlike axisunit, which reads all three from the category.
AxisUnit depthaxisunit(int decimals) {
    AxisUnit u;
    u.factor = data::units().lnfac();
    u.label = data::units().lnlab();
    u.decimals = decimals;
    if (!(u.factor > 0))
        u.factor = 1;
    return u;
}

QString positiontext(const QVariant& stored, bool relative, const AxisUnit& unit, int width, int relDecimals) {
    if (!stored.isValid() || stored.isNull())
        return QString();
    // A relative position is a share of the axis and has no unit, so it is shown unconverted with
    // its own decimals. An absolute 100 with factor 3.2808 and two decimals is shown as 328.08.
    const double v = data::vartofloat(stored);
    if (relative)
        return data::floattrim(v, width, relDecimals).trimmed();
    return data::floattrim(v * unit.factor, width, unit.decimals).trimmed();
}

double positionvalue(const QString& text, bool relative, const AxisUnit& unit) {
    const double v = data::texttofloat(text);
    // The reverse of positiontext, and it must be given the same relative flag: 328.08 is stored
    // as 100 when absolute but as 328.08 when relative. An unusable factor leaves the number as
    // typed.
    if (relative || !(unit.factor > 0))
        return v;
    return v / unit.factor;
}

void makevertical(DetailKind kind, Dataset& row) {
    if (kind == DetailKind::CrossLines) {
        // The relative flag is copied together with the position, because the same number means
        // another place under the other flag. A start at relative 0.25 gives an end at relative
        // 0.25, while Y runs from 0 to 1, the full height.
        row.setValue(QStringLiteral("xerel"), row.value(QStringLiteral("xsrel")));
        row.setValue(QStringLiteral("xend"), row.value(QStringLiteral("xstart")));
        row.setValue(QStringLiteral("ysrel"), true);
        row.setValue(QStringLiteral("yerel"), true);
        row.setValue(QStringLiteral("ystart"), 0.0);
        row.setValue(QStringLiteral("yend"), 1.0);
        return;
    }
    // On a depth plot the value runs across and the depth runs down, so a vertical line keeps its
    // value and spans the depth axis. Every kind except CrossLines comes here, so the row must be
    // a depth line.
    row.setValue(QStringLiteral("evrel"), row.value(QStringLiteral("svrel")));
    row.setValue(QStringLiteral("evalue"), row.value(QStringLiteral("svalue")));
    row.setValue(QStringLiteral("sdrel"), true);
    row.setValue(QStringLiteral("edrel"), true);
    row.setValue(QStringLiteral("sdepth"), 0.0);
    row.setValue(QStringLiteral("edepth"), 1.0);
}

void makehorizontal(DetailKind kind, Dataset& row) {
    if (kind == DetailKind::CrossLines) {
        // The mirror of makevertical: the end takes the height and flag of the start, and X runs
        // over the full width. The previous X positions are overwritten.
        row.setValue(QStringLiteral("yerel"), row.value(QStringLiteral("ysrel")));
        row.setValue(QStringLiteral("yend"), row.value(QStringLiteral("ystart")));
        row.setValue(QStringLiteral("xsrel"), true);
        row.setValue(QStringLiteral("xerel"), true);
        row.setValue(QStringLiteral("xstart"), 0.0);
        row.setValue(QStringLiteral("xend"), 1.0);
        return;
    }
    // The depth stays constant here and the value axis is spanned from relative 0 to 1.
    row.setValue(QStringLiteral("edrel"), row.value(QStringLiteral("sdrel")));
    row.setValue(QStringLiteral("edepth"), row.value(QStringLiteral("sdepth")));
    row.setValue(QStringLiteral("svrel"), true);
    row.setValue(QStringLiteral("evrel"), true);
    row.setValue(QStringLiteral("svalue"), 0.0);
    row.setValue(QStringLiteral("evalue"), 1.0);
}

// --- Shading ---------------------------------------------------------------------------

QStringList shadingtypes() {
    // The first letter of each code stands for the first item and the second letter for the
    // second: C for curve, L for line, R for reference. CL therefore shades from a curve to a
    // line.
    return {QStringLiteral("CC - CURVE TO CURVE"),     QStringLiteral("CL - CURVE TO LINE"),
            QStringLiteral("CR - CURVE TO REFERENCE"), QStringLiteral("LL - LINE TO LINE"),
            QStringLiteral("LR - LINE TO REFERENCE"),  QStringLiteral("RR - REFERENCE TO REFERENCE")};
}

namespace {
// A reference number is the position in this list plus one. The first three lie along the value
// direction and the last three along the other axis, and samereferences depends on that grouping.
const std::array<const char*, 6> kReferences = {"Left of plot", "Right of plot",  "Y Axis",
                                                "Top of plot",  "Bottom of plot", "X axis"};
}

QString refdesc(int n) {
    // Tested before the lookup, since the list is indexed with n - 1 and a 0 would read in front
    // of it.
    if (n < 1 || n > 6)
        return translatetext(QStringLiteral("Invalid reference"));
    const QString text = translatetext(QString::fromLatin1(kReferences[size_t(n - 1)]));
    return n == 1 ? QStringLiteral("1-") + text : text;
}

QString referenceoptions(const QList<int>& refs) {
    QStringList parts;
    // Builds a choice list such as "1-Left of plot;3-Y Axis", with the words translated. Numbers
    // outside 1 to 6 are left out instead of being shown as invalid.
    for (int n : refs)
        if (n >= 1 && n <= 6)
            parts << QString::number(n) + QLatin1Char('-') +
                         translatetext(QString::fromLatin1(kReferences[size_t(n - 1)]));
    return parts.join(QLatin1Char(';'));
}

QList<int> samereferences(int a) {
    if (a < 1 || a > 6)
        return {};
    // References pair only within their own group of three: 2 gives 1 and 3, and 5 gives 4 and 6.
    // The reference itself is left out, as shading needs two different edges.
    const int first = a <= 3 ? 1 : 4;
    QList<int> out;
    for (int n = first; n < first + 3; ++n)
        if (n != a)
            out << n;
    return out;
}

QString itemdesc(const QString& letter, int n, bool second) {
    if (letter == QLatin1String("C"))
        return translatetext(second ? QStringLiteral("Curve") : QStringLiteral("curve")) + QLatin1Char(' ') +
               QString::number(n);
    if (letter == QLatin1String("L"))
        return translatetext(QStringLiteral("Line")) + QLatin1Char(' ') + QString::number(n);
    return refdesc(n);
}

} // namespace zelkor::plotdef
