/*
 * Fills, checks and repairs the rows that define depth, path and cross plots, and supplies the
 * lists their editors offer. A new row gets its defaults from initheader or initgraph; on a post,
 * checkheader or checkgraph works on the same row, repairing it in place and collecting problems,
 * so a refused row may already have been changed. The setters pass over fields that a table lacks,
 * which lets one rule serve several table layouts. A scale of -999 means automatic, and scaletext
 * and scalevalue keep that marker away from the unit factor. The log sources are read from the
 * shared store, where deleteplot and deletegraph also remove rows.
 */
#include "plotdef/plotdefs.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/units.h"
#include "plot/crosswriters.h"
#include "plot/depthwriters.h"
#include "shell/wellregister.h"

#include <cmath>

namespace zelkor::plotdef {

using data::Dataset;

namespace {

// A missing field counts as blank, as does a null or a text of nothing but spaces. A number field
// is blank only when null, so a 0 the user typed is kept by the repairs that fill blanks.
bool blank(const Dataset& row, const char* field) {
    const data::Field* f = row.findField(QString::fromLatin1(field));
    return !f || f->isNull() || (isTextType(f->type()) && f->asString().trimmed().isEmpty());
}

// Writing to a field the table does not have does nothing. The init and check functions rely on
// this when they name a field that not every plot kind holds.
void set(Dataset& row, const char* field, const QVariant& v) {
    if (data::Field* f = row.findField(QString::fromLatin1(field)))
        f->setValue(v);
}

// Supplies a default without overwriting a value that is already there, such as a false in a
// yes/no field.
void setIfBlank(Dataset& row, const char* field, const QVariant& v) {
    if (row.findField(QString::fromLatin1(field)) && blank(row, field))
        set(row, field, v);
}

// The three readers below turn a missing field into an empty text or 0, so a test such as "graph
// <= 0" also catches a row without that field.
QString text(const Dataset& row, const char* field) {
    const data::Field* f = row.findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

double num(const Dataset& row, const char* field) {
    const data::Field* f = row.findField(QString::fromLatin1(field));
    return f ? f->asFloat() : 0.0;
}

int integer(const Dataset& row, const char* field) {
    const data::Field* f = row.findField(QString::fromLatin1(field));
    return f ? f->asInteger() : 0;
}

// Reduces an option to one upper-case letter, so " landscape" and "L" both compare as "L". A blank
// field gives an empty string, which callers must allow for.
QString letter(const Dataset& row, const char* field) {
    return text(row, field).trimmed().left(1).toUpper();
}

// "Graph no must be" + " > 0": each piece as the user is told it.
QString joined(const char* a, const char* b) {
    // Only the first piece is translated. The limit is added as it stands, so one translation of
    // "Graph no must be" serves " > 0", " <= 9" and " <= 20".
    return data::translatetext(QString::fromLatin1(a)) + QString::fromLatin1(b);
}

// With always set, the scales are overwritten, as for a new row or an overlay. Without it only
// blank scales become automatic and the user's own limits stay.
void scalesAuto(Dataset& row, std::initializer_list<const char*> fields, bool always) {
    for (const char* f : fields)
        if (always)
            set(row, f, -999.0);
        else
            setIfBlank(row, f, -999.0);
}

} // namespace

// ---------------------------------------------------------------------------
// Scales

bool isauto(double v) {
    // The tolerance lets a marker that has picked up a small rounding error still count: -999.05
    // is automatic, -998.5 is not.
    return std::fabs(v + 999) < 0.1;
}

QString scaletext(const QVariant& stored, double factor, int decimals) {
    // Null stays an empty text rather than "0", so a scale that was never set does not look like a
    // limit of zero.
    if (stored.isNull() || !stored.isValid())
        return QString();
    const double v = stored.toDouble();
    // Tested before the factor is applied, because a converted marker would be shown as an
    // ordinary number. For a normal value, 100 with factor 3.2808 and one decimal gives "328.1".
    if (isauto(v))
        return QStringLiteral("-999");
    // Every integer digit is kept (a cut value would be stored back cut).
    return QString::number(v * factor, 'f', std::clamp(decimals, 0, 10));
}

QVariant scalevalue(const QString& text, double factor) {
    const QString t = text.trimmed();
    // Null is kept apart from 0 here; the check functions later turn it into -999 through
    // scalesAuto.
    if (t.isEmpty())
        return QVariant();
    // Returned before the division. With a factor of 3.2808 the marker would otherwise be stored
    // as about -304.5, which isauto does not recognise.
    if (t == QLatin1String("-999"))
        return -999.0;
    // The reverse of scaletext: "328.08" with factor 3.2808 is stored as 100. The guard keeps a
    // zero or negative factor from dividing.
    return data::texttofloat(t) / (factor > 0 ? factor : 1.0);
}

PlotUnit plotunit(int unittype) {
    PlotUnit u;
    u.type = unittype;
    // The range test comes before the unit lookups, so they are asked only for real categories.
    // Other types keep the defaults of PlotUnit: factor and scale 1 and an empty label.
    if (unittype >= 1 && unittype <= data::kUnitCategoryCount) {
        u.factor = data::unitfactor(unittype);
        u.scale = data::unitscale(unittype);
        u.label = data::unitlabel(unittype);
        u.decimals = data::unitdecimals(unittype);
    } else {
        // A negative type carries its number of decimals: -2 gives 2, and anything below -4 is
        // held at 4. Zero, and a type above the last category, give whole numbers.
        u.decimals = unittype < 0 ? std::min(-unittype, 4) : 0;
    }
    return u;
}

// The results are unit types in the numbering of unitlistitems: 9 is angle, 8 dogleg and 1
// length/depth. Only the first letter counts, and a blank type falls through to 1.
int pathxunit(const QString& type) {
    const QString t = type.trimmed().left(1).toUpper();
    if (t == QLatin1String("A"))
        return 9;
    if (t == QLatin1String("D"))
        return 8;
    return 1;
}

// ---------------------------------------------------------------------------
// Lists

QStringList unitlistitems() {
    // The first two characters of each item are data: unitlisttype reads the number from them and
    // unitlistindex compares them. One-digit types therefore need their leading blank, and the
    // items must not be realigned or translated in that part.
    static const char* const items[] = {"-4 - No units, 4 dec pl",
                                        "-3 - No units, 3 dec pl",
                                        "-2 - No units, 2 dec pl",
                                        "-1 - No units, 1 dec pl",
                                        " 0  - No units as integer",
                                        " 1  - length/depth",
                                        " 2  - Force/Weight",
                                        " 3  - Mud Weight ",
                                        " 4  - Air Weight (string)",
                                        " 5  - Torque",
                                        " 6  - Diameter",
                                        " 7  - Friction Factor",
                                        " 8  - Dogleg",
                                        " 9  - Angle",
                                        "10 - Viscosity",
                                        "11 - Flow rate",
                                        "12 - Pressure",
                                        "15 - Days",
                                        "16 - HSI",
                                        "17 - ROP",
                                        "18 - Volume",
                                        "19 - Force normal (side forces)",
                                        "20 - Trip speed",
                                        "21 - Displacement Rate",
                                        "22 - Temperature Gradient",
                                        "23 - Temperature",
                                        "24 - Gas gradient",
                                        "25 - Flow velocity",
                                        "26 - Pitch (tube move)",
                                        "27 - Electrical Power",
                                        "28 - MSE or DSE (pressure)"};
    QStringList list;
    for (const char* i : items)
        list << QString::fromLatin1(i);
    return list;
}

int unitlisttype(const QString& item) {
    // " 5  - Torque" gives 5 and "-4 - No units, 4 dec pl" gives -4. A text without a number in
    // its first two characters gives 0, the same as the integer item.
    return item.left(2).trimmed().toInt();
}

int unitlistindex(const QStringList& items, int unittype) {
    // The number is padded to two characters to match the list, so 5 becomes " 5" and cannot be
    // taken for 15. Type 13 has no item in unitlistitems and returns -1 there.
    const QString key = QStringLiteral("%1").arg(unittype, 2);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].left(2) == key)
            return i;
    return -1;
}

QList<DataSource> depthsources() {
    QList<DataSource> list;
    // The first 15 characters hold the code and its separator and stay untranslated; only the
    // description after them, up to 40 characters, is translated.
    for (const data::CatalogEntry& e : data::tablecatalog())
        list.push_back({e.text.left(15) + data::translatetext(e.text.mid(15, 40)), e.code(), false});
    Dataset* tabs = data::store().find(QStringLiteral("logtab"));
    Dataset* flds = data::store().find(QStringLiteral("logfld"));
    // Without both log tables open the result is the catalogue alone, which is still a usable
    // list.
    if (!tabs || !flds || !tabs->active() || !flds->active())
        return list;
    // One pass over the field rows: the log tables that have a DEPTH field.
    QSet<QString> bydepth;
    // A field index below 0 means the column is missing. The loop conditions test for that, so the
    // pass is skipped instead of reading a column that does not exist.
    const int cT = flds->fieldIndex(QStringLiteral("table")), cF = flds->fieldIndex(QStringLiteral("field"));
    for (int r = 0; cT >= 0 && cF >= 0 && r < flds->physicalCount(); ++r)
        if (flds->cellString(r, cF).trimmed().compare(QLatin1String("DEPTH"), Qt::CaseInsensitive) == 0)
            bydepth.insert(flds->cellString(r, cT).trimmed().toUpper());
    const int tT = tabs->fieldIndex(QStringLiteral("table")), tD = tabs->fieldIndex(QStringLiteral("desc"));
    // Record numbers start at 1 here, while the physical rows in the loop above start at 0.
    for (int r = 1; tT >= 0 && r <= tabs->recordCount(); ++r) {
        const QString name = tabs->valueAt(r, tT).toString().trimmed();
        // The set holds upper-case names, so the lookup must use upper case too; the entry itself
        // keeps the name as stored in logtab.
        if (name.isEmpty() || !bydepth.contains(name.toUpper()))
            continue;
        const QString desc = tD >= 0 ? tabs->valueAt(r, tD).toString() : QString();
        // Twelve characters for the name plus " - " make the same 15-character lead as the
        // catalogue texts. A longer name is not cut and pushes its description to the right.
        list.push_back({name.leftJustified(12) + QStringLiteral(" - LOG ") + desc, name, true});
    }
    return list;
}

QList<DataSource> crosssources() {
    // This entry goes in front of the shared list, so every index from depthsources is one higher
    // in a cross plot list.
    QList<DataSource> list{
        {QStringLiteral("DFWOB        - ") + data::translatetext(QStringLiteral("Drag risk on FF, Apparent WOB")),
         QStringLiteral("DFWOB"), false}};
    list += depthsources();
    return list;
}

int sourceindex(const QList<DataSource>& sources, const QString& table) {
    const QString t = data::rtrim(table).trimmed().toUpper();
    // An empty name must stop here, since every text starts with the empty string and the second
    // loop would return the first entry.
    if (t.isEmpty())
        return -1;
    // All tables are compared exactly before any prefix is tried, so a short name cannot be taken
    // by an earlier entry that merely begins with it.
    for (int i = 0; i < sources.size(); ++i)
        if (sources[i].table.toUpper() == t)
            return i;
    for (int i = 0; i < sources.size(); ++i)
        if (sources[i].text.toUpper().startsWith(t))
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Rows

QString headertable(PlotKind kind) {
    switch (kind) {
    case PlotKind::Depth:
        return QStringLiteral("dplhdr");
    case PlotKind::Path:
        return QStringLiteral("pplhdr");
    case PlotKind::Cross:
        return QStringLiteral("cplhdr");
    }
    return QString();
}

QString graphtable(PlotKind kind) {
    switch (kind) {
    case PlotKind::Depth:
        return QStringLiteral("dplgph");
    case PlotKind::Path:
        return QStringLiteral("pplgph");
    case PlotKind::Cross:
        return QStringLiteral("cplgph");
    }
    return QString();
}

// These are the tables that deletegraph clears, and deleteplot through plotdetailtables. A new
// detail table must be added here or its rows will outlive their graph.
QStringList graphdetailtables(PlotKind kind) {
    switch (kind) {
    case PlotKind::Depth:
        return {QStringLiteral("dplcrv"), QStringLiteral("dplnot"), QStringLiteral("dpllin"), QStringLiteral("dplpnt"),
                QStringLiteral("dplshd")};
    case PlotKind::Path:
        return {QStringLiteral("pplcrv")};
    case PlotKind::Cross:
        return {QStringLiteral("cplcrv"), QStringLiteral("cplnot"), QStringLiteral("cpllin")};
    }
    return {};
}

QStringList plotdetailtables(PlotKind kind) {
    return QStringList{graphtable(kind)} + graphdetailtables(kind);
}

QString plotcode(const QString& code) {
    // Trailing blanks are removed twice because the cut can expose a new one: "abcdefghi jk" is
    // cut to "ABCDEFGHI " and ends as "ABCDEFGHI".
    return data::rtrim(data::rtrim(code).toUpper().left(kPlotCodeSize));
}

QString plotfilter(const QString& code) {
    return QStringLiteral("plot=") + Dataset::quoted(data::rtrim(code));
}

void initheader(PlotKind kind, Dataset& row) {
    set(row, "user", false);
    set(row, "fonttype", QStringLiteral("Arial"));
    set(row, "fontsize", 14);
    set(row, "fcolour", 0);
    set(row, "orient", QStringLiteral("P"));
    // The remaining defaults, the depth range, legend, geology and casing settings, are set for
    // depth plots only.
    if (kind != PlotKind::Depth)
        return;
    scalesAuto(row, {"dmin", "dmax", "dinc"}, true);
    set(row, "legpos", QStringLiteral("B"));
    set(row, "legrows", 5);
    set(row, "geograph", 1);
    set(row, "geoline", false);
    set(row, "geopos", QStringLiteral("R"));
    set(row, "geocol", 0);
    set(row, "csggraph", 1);
    set(row, "csgline", false);
    set(row, "csgpos", QStringLiteral("L"));
    set(row, "csgcol", 0);
    set(row, "csgsym", true);
}

// The graph starts as a user row with no overlay, across the full width and with automatic scales.
// Its number is not set here, and checkgraph refuses the row until it has one.
void initgraph(PlotKind kind, Dataset& row, const QString& headerCode) {
    set(row, "plot", data::rtrim(headerCode));
    set(row, "user", true);
    set(row, "overlay", 0);
    set(row, "leftpc", 0.0);
    set(row, "rightpc", 100.0);
    set(row, "grid", true);
    switch (kind) {
    case PlotKind::Depth:
        set(row, "unittype", 0);
        // Forced rather than filled if blank, so whatever the inserted row already held in these
        // fields is replaced by automatic scaling.
        scalesAuto(row, {"vmin", "vmax", "vinc"}, true);
        set(row, "ignore", true);
        set(row, "log", false);
        break;
    case PlotKind::Path:
        set(row, "type", QStringLiteral("T"));
        set(row, "botpc", 0.0);
        set(row, "toppc", 100.0);
        scalesAuto(row, {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"}, true);
        set(row, "showcsg", true);
        set(row, "absne", false);
        set(row, "abstvd", false);
        set(row, "legpos", QStringLiteral("B"));
        set(row, "legrows", 5);
        break;
    case PlotKind::Cross:
        set(row, "xunit", 0);
        set(row, "yunit", 0);
        set(row, "botpc", 0.0);
        set(row, "toppc", 100.0);
        scalesAuto(row, {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"}, true);
        break;
    }
}

QStringList checkheader(PlotKind kind, Dataset& row, const CodeTaken& taken) {
    QStringList problems;
    const QString code = plotcode(text(row, "plot").trimmed());
    // Written back only when it differs, so a code that is already in its stored form does not
    // touch the field.
    if (code != text(row, "plot"))
        set(row, "plot", code);
    // The tests run from cheap to costly and stop at the first hit. The lookup is called only with
    // a normalised, non-empty code without quotes, and is skipped when no function was given.
    if (code.isEmpty())
        problems << QStringLiteral("Plot must be entered");
    else if (code.contains(QLatin1Char('\'')) || code.contains(QLatin1Char('"')))
        problems << QStringLiteral("Plot code must not contain a quote");
    else if (taken && taken(code))
        problems << QStringLiteral("Plot code already exists");
    if (blank(row, "title"))
        problems << QStringLiteral("Title must be entered");
    if (blank(row, "fonttype"))
        problems << QStringLiteral("Font type must be entered");

    // Limits the user cleared become automatic again; limits that were entered are kept.
    if (kind == PlotKind::Depth)
        scalesAuto(row, {"dmin", "dmax", "dinc"}, false);
    // A path plot reports a bad size to the user, while the other kinds quietly take 14, the size
    // of a new header.
    if (integer(row, "fontsize") <= 0) {
        if (kind == PlotKind::Path)
            problems << joined("Font size must be", " > 0");
        else
            set(row, "fontsize", 14);
    }
    // Turns a null or all-blank style into an empty text.
    if (row.findField(QStringLiteral("fontstyle")) && blank(row, "fontstyle"))
        set(row, "fontstyle", QString());
    setIfBlank(row, "fcolour", 0);
    // Anything that does not begin with L is stored as P, so after this the field holds one of two
    // letters. The legend position below is reduced to S or B in the same way.
    if (letter(row, "orient") != QLatin1String("L"))
        set(row, "orient", QStringLiteral("P"));
    else
        set(row, "orient", QStringLiteral("L"));
    if (row.findField(QStringLiteral("legpos")))
        set(row, "legpos", letter(row, "legpos") == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("B"));
    return problems;
}

namespace {

// Left and right (bottom and top) edges: blank takes the full width, the
// path editor clamps to its limits, and the first must stay below the second.
void edges(Dataset& row, const char* lo, const char* hi, double lomin, double himax, bool clamp, const char* problem,
           QStringList& problems) {
    // A blank edge takes 0 or 100 whatever the limits are. With clamping and limits of -1 and 101,
    // a left edge of -5 becomes -1 and a right edge of 150 becomes 101.
    if (blank(row, lo))
        set(row, lo, 0.0);
    else if (clamp && num(row, lo) < lomin)
        set(row, lo, lomin);
    if (blank(row, hi))
        set(row, hi, 100.0);
    else if (clamp && num(row, hi) > himax)
        set(row, hi, himax);
    // Compared after the repairs, so the values tested are those that would be stored. Equal edges
    // are refused too: 50 and 50 leave no width.
    if (num(row, lo) >= num(row, hi))
        problems << joined(problem, " %");
}

} // namespace

QStringList checkgraph(PlotKind kind, Dataset& row, const QString& headerCode, bool sourceIsLog) {
    QStringList problems;
    if (blank(row, "plot"))
        set(row, "plot", data::rtrim(headerCode));
    const int graph = integer(row, "graph");
    // The limit depends on the kind: a path plot takes graphs 1 to 9, the others 1 to 20.
    const int maxGraph = kind == PlotKind::Path ? 9 : 20;
    if (blank(row, "graph") || graph <= 0)
        problems << joined("Graph no must be", " > 0");
    else if (graph > maxGraph)
        problems << joined("Graph no must be", kind == PlotKind::Path ? " <= 9" : " <= 20");
    const int overlay = integer(row, "overlay");
    // Zero means the graph stands on its own. Graph 3 may lie on graph 2 but not on itself or on
    // graph 4, so overlays cannot form a circle.
    if (overlay != 0 && overlay >= graph)
        problems << QStringLiteral("Overlaid graph must be < current graph");
    if (kind == PlotKind::Path) {
        const QString t = letter(row, "type");
        // The empty case needs its own test, because a string is always found to contain the empty
        // string.
        if (t.isEmpty() || !QStringLiteral("TP3DA").contains(t))
            problems << QStringLiteral("Select a valid graph type - T/P/3/D/A");
        else
            set(row, "type", t);
    }
    // The stored log flag is overwritten at each check, so it follows the chosen data source and
    // not an earlier choice. A blank scenario or well is accepted and not checked.
    if (kind == PlotKind::Depth) {
        set(row, "log", sourceIsLog);
        // The data source's scenario and well name directories the builder
        // reads: they must stay inside the well's own tree.
        for (const char* f : {"scen", "well"})
            if (!blank(row, f))
                if (const Status st = shell::checkfilecode(
                        text(row, f), 0, f[0] == 's' ? QStringLiteral("Scenario") : QStringLiteral("Well"));
                    !st)
                    problems << st.message();
    }

    // A graph that stands alone must have its own title, edges and scales. For an overlay those
    // checks are skipped and the fields are reset instead.
    if (overlay == 0) {
        switch (kind) {
        case PlotKind::Depth:
            if (blank(row, "vtitle"))
                problems << QStringLiteral("X axis title must be entered");
            scalesAuto(row, {"vmin", "vmax", "vinc"}, false);
            edges(row, "leftpc", "rightpc", 0, 100, false, "Left % must be less than Right", problems);
            if (integer(row, "unittype") < -3)
                problems << joined("Unittype must be", " >= -3");
            setIfBlank(row, "grid", true);
            break;
        case PlotKind::Path:
            // Graph type 3 may go without an X title. The type has already been reduced to its
            // letter above if it was valid.
            if (blank(row, "xtitle") && letter(row, "type") != QLatin1String("3"))
                problems << QStringLiteral("X axis title must be entered");
            scalesAuto(row, {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"}, false);
            // Only the path kind passes true for clamping, so edges outside the limits are moved
            // in before the order of the two is tested.
            edges(row, "leftpc", "rightpc", -1, 101, true, "Left % must be less than Right", problems);
            edges(row, "botpc", "toppc", 0, 100, true, "Bottom % must be less than Top", problems);
            setIfBlank(row, "grid", true);
            setIfBlank(row, "showcsg", true);
            setIfBlank(row, "absne", false);
            setIfBlank(row, "abstvd", false);
            set(row, "legpos", letter(row, "legpos") == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("B"));
            break;
        case PlotKind::Cross:
            if (blank(row, "xtitle"))
                problems << QStringLiteral("X axis title must be entered");
            scalesAuto(row, {"xmin", "xmax", "xinc"}, false);
            edges(row, "leftpc", "rightpc", 0, 100, false, "Left % must be less than Right", problems);
            if (integer(row, "xunit") < -3)
                problems << joined("X Unit must be", " >= -3");
            if (blank(row, "ytitle"))
                problems << QStringLiteral("Y axis title must be entered");
            scalesAuto(row, {"ymin", "ymax", "yinc"}, false);
            edges(row, "botpc", "toppc", 0, 100, false, "Bottom % must be less than Top", problems);
            if (integer(row, "yunit") < -3)
                problems << joined("Y Unit must be", " >= -3");
            setIfBlank(row, "grid", true);
            break;
        }
    } else {
        // An overlay takes the frame, units and scales of the graph it lies on.
        switch (kind) {
        case PlotKind::Depth:
            set(row, "vtitle", QString());
            set(row, "grid", false);
            scalesAuto(row, {"vmin", "vmax", "vinc"}, true);
            break;
        case PlotKind::Path:
            set(row, "xtitle", QString());
            set(row, "ytitle", QString());
            scalesAuto(row, {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"}, true);
            set(row, "botpc", 0.0);
            set(row, "toppc", 100.0);
            break;
        // The Y title is not cleared for a cross overlay, unlike the path case, so a title entered
        // there remains in the row.
        case PlotKind::Cross:
            set(row, "xtitle", QString());
            set(row, "grid", false);
            scalesAuto(row, {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"}, true);
            set(row, "botpc", 0.0);
            set(row, "toppc", 100.0);
            break;
        }
        set(row, "leftpc", 0.0);
        set(row, "rightpc", 100.0);
    }
    return problems;
}

// Removes the graph rows and all their details but not the header, which the caller handles. A
// table that is not open is skipped. Cross plots have delete functions of their own.
void deleteplot(PlotKind kind, const QString& code) {
    for (const QString& t : plotdetailtables(kind))
        if (Dataset* ds = data::store().find(t); ds && ds->active())
            kind == PlotKind::Cross ? plot::delete_cplotrows(*ds, code) : plot::delete_plotrows(*ds, code);
}

// Clears only what hangs on the graph; the row in the graph table itself is left to the caller.
void deletegraph(PlotKind kind, const QString& code, int graph) {
    for (const QString& t : graphdetailtables(kind))
        if (Dataset* ds = data::store().find(t); ds && ds->active())
            kind == PlotKind::Cross ? plot::delete_cgraphrows(*ds, code, graph)
                                    : plot::delete_graphrows(*ds, code, graph);
}

} // namespace zelkor::plotdef
