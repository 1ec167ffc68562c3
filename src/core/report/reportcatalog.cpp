/*
 * Builds printable column reports from a short report code. buildreport is the entry: it turns
 * dataset errors into a Status and calls buildcode, which clears the report and picks a builder by
 * code. A builder fills the report's own dataset with a display copy of a table, may filter it,
 * then adds page, title band, master band and columns, largely in that order. Captions, field
 * names, units and widths live in constant tables, so a new column is a new row. For reports with
 * types, the 1-based type indexes a table whose order matches the options given by
 * reporttypequestion.
 */
#include "report/reportcatalog.h"

#include "calc/calcinputs.h"
#include "calc/ffcases.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/resultmarks.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"

#include <QFileInfo>

#include <optional>
#include <span>

namespace zelkor::report {

using data::translatetext;

namespace {

// Lets the tables keep plain UTF-8 literals, which are translated only when a report is built, not
// when the constants are set up.
QString tr(const char* text) {
    return translatetext(QString::fromUtf8(text));
}

// Captions are written as the report prints them: "|" ends a line; "^"
// joins parts of a line; a part that starts with "=" is printed as written,
// every other part passes through translatetext (unless the whole report
// keeps its texts as written).
QString caption(const char* spec, bool translate = true) {
    // Each line is split into parts after the split into lines, so "Fann|=600 ^rpm" becomes
    // "Fann", a break, then "600 " as written plus the translation of "rpm". With translate false
    // the leading "=" is still removed; only the lookup is left out.
    QStringList out;
    for (const QString& line : QString::fromUtf8(spec).split(u'|')) {
        QString l;
        for (const QString& part : line.split(u'^')) {
            if (part.startsWith(u'='))
                l += part.mid(1);
            else
                l += translate && !part.isEmpty() ? translatetext(part) : part;
        }
        // Empty lines are kept. "|=200 ^rpm" therefore gives a blank first line and "200 rpm" on
        // the second, level with neighbours that have a word on their first line.
        out << l;
    }
    return out.join(u'\r');
}

struct Col {
    // Written in the syntax that caption() reads, so "|", "^" and a leading "=" in it are not
    // printed.
    const char* caption;
    // Must be a field name of the definition the display copy is made under, since the report
    // looks its values up by this name.
    const char* field;
    int unit; // unit category of the unit cell, 0 for none
    double width;
    char align; // 'r' or 'l'
};

// Appends to the columns the report already has, so two calls in a row give one continuous list;
// stc_report relies on this to put its typed columns after the common ones.
void addcols(Report& r, std::span<const Col> cols, bool translate = true) {
    for (const Col& c : cols)
        r.add_field(caption(c.caption, translate), QString::fromLatin1(c.field), c.unit, c.width,
                    QString(QChar::fromLatin1(c.align)));
}

// The definition name is added after the translation, so one translated text serves every
// definition.
Status nodefinition(const QString& def) {
    return Status::error(translatetext(QStringLiteral("Field definition not found for ")) + def);
}

// The display copy of table in the report's dataset, under definition def.
Status displaycopy(Report& r, const QString& table, const QString& def, bool result = false) {
    // Works on the report's own dataset, which later steps may filter or change without touching
    // the source table.
    data::Dataset& cds = r.data();
    // The old filter goes before the new definition comes in, because its expression may name
    // fields that the new definition does not have.
    cds.setFiltered(false);
    (void)cds.setFilter(QString());
    // The layout is defined before the source is looked at. The early returns further down thus
    // leave a dataset with fields and no rows, and the builder can still print its headings.
    if (!data::definetable(cds, def))
        return nodefinition(def);
    data::Dataset& src = data::table(table);
    // Only a result table with no rows in memory and no file in the scenario folder ends here with
    // success. If the file exists, the code goes on to the ordinary path.
    if (result && src.physicalCount() == 0 &&
        !QFileInfo::exists(shell::context().scendir() + table + QStringLiteral(".zkv")))
        return Status::success(); // not calculated yet: a report without rows
    // An inactive source also counts as success and leaves the copy without rows.
    if (!src.active())
        return Status::success();
    // Input tables are copied under the definition passed in; result tables go through showresult,
    // which is given the table name instead.
    if (!result)
        return data::showtable(src, cds, def);
    // The report converts units and adds block weights: an engine's mark is
    // printed as missing rather than as a number in a unit.
    const Status st = data::showresult(src, cds, table);
    // This has to come before addblockweights, which passes over null cells: a mark that was still
    // a number could otherwise be taken for a load. It runs whatever status showresult gave, and
    // that status is what the caller gets.
    data::marksasmissing(cds);
    return st;
}

// The opening every column report shares: margin, page, the title band at 100
// with nh caption lines (none without a title), a master band of one line.
void openreport(Report& r, double margin, bool portrait, const std::optional<QString>& title, int nh) {
    // Callers fill the dataset first and add their fields after this, so the columns come once the
    // page and the master band exist.
    r.set_margin(margin);
    r.create_page(portrait ? QStringLiteral("p") : QStringLiteral("l"));
    // currenttop carries the vertical position from band to band: the title band starts at 100 and
    // returns where the next one begins. Without a title the master band itself starts at 100.
    r.currenttop = 100;
    // Only an absent title leaves the band out; a title that is present but empty still gets one.
    if (title)
        r.currenttop = r.add_titleband(r.currenttop, *title, nh, 1);
    r.add_masterband(r.currenttop, 1);
}

// The filter of a report type on the display copy.
void setrowfilter(Report& r, const char* filter) {
    // A null or empty filter leaves the copy as it is, which means all rows, since displaycopy has
    // just turned filtering off. For the same reason this must be called after displaycopy, which
    // would wipe a filter set earlier.
    if (filter && *filter) {
        (void)r.data().setFilter(QString::fromLatin1(filter));
        r.data().setFiltered(true);
    }
}

// --- Single-table reports ------------------------------------------------------------

struct Simple {
    // Compared with the request's code in buildcode. A new code also has to go into reportcodes()
    // to be listed there.
    const char* code;
    // The path report is the exception: buildsimple picks one of three tables and reads each under
    // the definition "path".
    const char* table; // also the definition
    const char* title;
    // True gives the page type "p", false gives "l".
    bool portrait;
    double margin;
    // Number of caption lines passed to the title band.
    int nh;
    bool translate; // titles and captions through translatetext
    // A view, not a copy. It stays valid because the column arrays are constants that live as long
    // as the program.
    std::span<const Col> cols;
};

// Columns are added in the order written here. A unit of 0, as for the Youngs Modulus, means no
// unit cell, while Min Yield gets the one of category 12.
constexpr Col kGrd[] = {
    {"Code", "code", 0, 80, 'l'},           {"Material", "material", 0, 80, 'l'},
    {"Min Yield", "minyield", 12, 60, 'r'}, {"Youngs Modulus", "youngs", 0, 60, 'r'},
    {"User added", "user", 0, 50, 'l'},
};
constexpr Col kHoc[] = {
    {"Code", "code", 0, 60, 'l'},
    {"Description", "desc", 0, 120, 'l'},
    {"Diameter", "diam", 6, 60, 'r'},
    {"User added", "user", 0, 50, 'l'},
};
constexpr Col kMat[] = {
    {"Code", "code", 0, 48, 'l'},
    {"Description", "desc", 0, 150, 'l'},
    {"Youngs Modulus", "youngs", 0, 80, 'r'},
    {"Thermal expans. per Million", "thermexp", 0, 80, 'r'},
    {"Density", "density", 3, 80, 'r'},
    {"Modulus of rigidity psi", "modrig", 0, 80, 'r'},
    {"User added", "user", 0, 50, 'l'},
};
// The row for this list in kSimple has translate off, so these captions and the report title are
// printed as written here.
constexpr Col kClb[] = {
    {"Code", "code", 0, 64, 'l'},     {"Description", "desc", 0, 150, 'l'}, {"Mudwt", "mudwt", 3, 60, 'r'},
    {"Rpm600", "rpm600", 0, 60, 'r'}, {"Rpm300", "rpm300", 0, 60, 'r'},     {"Rpm200", "rpm200", 0, 60, 'r'},
    {"Rpm100", "rpm100", 0, 60, 'r'}, {"Rpm6", "rpm6", 0, 60, 'r'},         {"Rpm3", "rpm3", 0, 60, 'r'},
};
constexpr Col kWel[] = {
    {"Code", "code", 0, 80, 'l'},          {"Name", "name", 0, 130, 'l'},
    {"Field", "field", 0, 130, 'l'},       {"Location", "location", 0, 130, 'l'},
    {"Operator", "operator", 0, 130, 'l'}, {"Rig name", "rig", 0, 130, 'l'},
    {"Analyst", "analyst", 0, 130, 'l'},   {"Last Scenario", "lastscen", 0, 130, 'l'},
};
constexpr Col kScl[] = {
    {"Scenario code", "code", 0, 150, 'l'},
    {"Description", "desc", 0, 150, 'l'},
};
// Annulus weights and the mud programme differ in the first caption only.
#define MUD_COLUMNS                                                                                                    \
    {"Mud Weight", "mudwt", 3, 60, 'r'}, {"Description", "desc", 0, 150, 'l'},                                         \
        {"Fann|=600 ^rpm", "rpm600", 0, 60, 'r'}, {"Values|=300 ^rpm", "rpm300", 0, 60, 'r'},                          \
        {"|=200 ^rpm", "rpm200", 0, 60, 'r'}, {"|=100 ^rpm", "rpm100", 0, 60, 'r'}, {"|=6 ^rpm", "rpm6", 0, 60, 'r'},  \
    {                                                                                                                  \
        "|=3 ^rpm", "rpm3", 0, 60, 'r'                                                                                 \
    }
// The shared captions read across the columns: "Fann" stands above 600 and "Values" above 300, and
// the other speeds begin with an empty line. All the rpm figures therefore sit on the second line.
constexpr Col kAmw[] = {{"Depth", "depth", 1, 60, 'r'}, MUD_COLUMNS, {"Risk Calc", "calc", 0, 50, 'l'}};
// The last caption starts with "=" and is printed as written, whereas the same words in kAmw pass
// through translatetext.
constexpr Col kMpr[] = {{"Top Depth", "depth", 1, 60, 'r'}, MUD_COLUMNS, {"=Risk Calc", "calc", 0, 50, 'l'}};
#undef MUD_COLUMNS
constexpr Col kFfp[] = {
    {"Depth", "depth", 1, 60, 'r'},    {"Slack Off FF", "soff", 7, 60, 'r'}, {"Pick Up FF", "puff", 7, 60, 'r'},
    {"Torque FF", "tqff", 7, 60, 'r'}, {"Description", "desc", 0, 150, 'l'}, {"Risk Calc", "calc", 0, 50, 'l'},
};
constexpr Col kFmw[] = {
    {"Position", "pos", 0, 60, 'r'},
    {"Length", "length", 1, 60, 'r'},
    {"Mud Weight", "fillwt", 3, 60, 'r'},
    {"Sealed", "sealed", 0, 50, 'l'},
};
constexpr Col kHol[] = {
    {"Depth", "depth", 1, 60, 'r'},
    {"Diameter", "diam", 6, 60, 'r'},
    {"Description", "desc", 0, 120, 'l'},
    {"Holesize risk", "calc", 0, 60, 'l'},
};
constexpr Col kRmi[] = {
    {"Top Depth", "depth", 1, 70, 'r'},
    {"Reaming flag", "reaming", 0, 50, 'l'},
    {"Reaming rpm", "rpm", 0, 70, 'r'},
    {"Reaming ROP", "rop", 17, 70, 'r'},
};
// Serves the calculation, planned and actual path alike, which works because buildsimple copies
// all three under one definition.
constexpr Col kPth[] = {
    {"Depth", "depth", 1, 70, 'r'},
    {"Inclin", "inc", 9, 70, 'r'},
    {"Azimuth", "azi", 9, 70, 'r'},
    {"Dogleg", "dogleg", 8, 70, 'r'},
    {"Cumul Dogleg", "cumdogleg", 0, 70, 'r'},
    {"Key point", "keypnt", 0, 50, 'l'},
    {"Calc. Flag", "calc", 0, 50, 'l'},
    {"TVD Depth", "tvd", 1, 70, 'r'},
    {"North", "north", 1, 70, 'r'},
    {"East", "east", 1, 70, 'r'},
    {"Reach", "reach", 1, 70, 'r'},
    {"Unwrap Length", "unwrapped", 1, 70, 'r'},
    {"Actual Direct", "actdir", 0, 70, 'r'},
    {"Vertical Section", "vsect", 0, 70, 'r'},
    {"Remark", "remark", 0, 150, 'l'},
};
constexpr Col kMdh[] = {
    {"Depth", "depth", 1, 60, 'r'},
    {"Date", "date", 0, 80, 'l'},
    {"Time", "time", 0, 40, 'l'},
    {"Flow rate", "flow", 11, 60, 'r'},
    {"Measured SPP", "spp", 12, 60, 'r'},
    {"Measured ECD", "ecd", 3, 60, 'r'},
    {"Calculated ESD", "esd", 3, 60, 'r'},
    {"Mud wt", "mudwt", 3, 60, 'r'},
    {"Fann 600 rpm", "rpm600", 0, 60, 'r'},
    {"Fann 300 rpm", "rpm300", 0, 60, 'r'},
    {"Fann 200 rpm", "rpm200", 0, 60, 'r'},
    {"Fann 100 rpm", "rpm100", 0, 60, 'r'},
    {"Fann 6 rpm", "rpm6", 0, 60, 'r'},
    {"Fann 3 rpm", "rpm3", 0, 60, 'r'},
    {"RPM", "rpm", 0, 60, 'r'},
    {"Drilling ROP", "rop", 17, 60, 'r'},
    {"Cuttings return level [0-5]", "cutret", 0, 60, 'r'},
    {"Measured DAPC pressure", "dapc", 12, 60, 'r'},
    {"AGS position", "agspos", 0, 60, 'r'},
};
constexpr Col kRkm[] = {
    {"Top Depth", "depth", 1, 70, 'r'},
    {"TVD", "tvd", 1, 70, 'r'},
    {"Fracture Gradient Min", "fgmin", 3, 70, 'r'},
    {"Fracture Gradient Max", "fgmax", 3, 70, 'r'},
    {"Pore Pressure Min", "ppmin", 3, 70, 'r'},
    {"Pore Pressure Max", "ppmax", 3, 70, 'r'},
    {"Collapse Gradient Low risk", "cglow", 3, 70, 'r'},
    {"Collapse Gradient Med risk", "cgmed", 3, 70, 'r'},
    {"Collapse Gradient Hi risk", "cghi", 3, 70, 'r'},
};

// buildcode searches this table before it tries the typed reports and takes the first match, so a
// code has to be unique here and must not repeat one of the typed codes. The empty title of "pth"
// is filled in by buildsimple from the path that was asked for.
constexpr Simple kSimple[] = {
    {"grd", "grades", "Grades", true, 50, 2, true, kGrd},
    {"hoc", "holecomp", "Hole and Casing Size Library", true, 50, 2, true, kHoc},
    {"mat", "matlib", "Material Library", true, 50, 3, true, kMat},
    {"clb", "cemlib", "Cement library", false, 50, 2, false, kClb},
    {"wel", "wells", "Wells", false, 30, 2, true, kWel},
    {"scl", "scenlist", "Scenario list for", true, 50, 2, true, kScl},
    {"amw", "annwts", "Annulus Weight Profile", true, 30, 2, true, kAmw},
    {"ffp", "ffprof", "Friction Factor Profile", true, 50, 2, true, kFfp},
    {"fmw", "fillwts", "Fill Weight Profile", true, 50, 2, true, kFmw},
    {"hol", "hole", "Hole Profile", true, 50, 2, true, kHol},
    {"mpr", "mudprog", "Mud Progam", true, 30, 2, true, kMpr},
    {"pth", "path", "", false, 50, 2, true, kPth},
    {"rmi", "reamint", "Reaming intervals", false, 50, 2, true, kRmi},
    {"mdh", "mdhyd", "Hydraulics Measured Data", false, 50, 3, true, kMdh},
    {"rkm", "rockmech", "Rock Mechanics", true, 50, 3, true, kRkm},
};

// The common sequence: display copy, page, title band at 100, master band of
// one line, the columns.
Status buildsimple(Report& r, const Simple& s, const ReportRequest& req) {
    // Two codes need more than their table row: "scl" adds the well name to its title, and "pth"
    // chooses both table and title from req.xstring. All others use the row unchanged.
    QString table = QString::fromLatin1(s.table);
    QString title = s.translate ? tr(s.title) : QString::fromUtf8(s.title);
    if (req.code == u"scl") {
        title += QLatin1Char(' ') + req.wellname;
    } else if (req.code == u"pth") {
        // These titles replace the one from the table row and are not translated.
        static const char* const kPaths[][2] = {
            {"path", "Calculation path"}, {"planpath", "Planned path"}, {"actpath", "Actual path"}};
        // Cleared first so that an xstring matching no entry leaves the name empty. The test for
        // an empty table below depends on it.
        table.clear();
        for (const auto& p : kPaths)
            if (req.xstring == QLatin1String(p[0])) {
                table = QLatin1String(p[0]);
                title = QLatin1String(p[1]);
            }
    }
    Status st;
    if (table.isEmpty()) { // a path table that is none of the three: defined and empty
        if (!data::definetable(r.data(), QStringLiteral("path")))
            st = nodefinition(QStringLiteral("path"));
    } else {
        // Only the path report separates table and definition: "actpath", for example, is read
        // under "path", while "grades" is read under "grades".
        st = req.code == u"pth" ? displaycopy(r, table, QStringLiteral("path")) : displaycopy(r, table, table);
    }
    // Page and columns are added even when st holds an error, so the caller can get an error
    // together with a report that shows its headings. The status is returned last, unchanged.
    openreport(r, s.margin, s.portrait, title, s.nh);
    addcols(r, s.cols, s.translate);
    return st;
}

// --- Reports with types over one table ----------------------------------------------

constexpr Col kStcFirst[] = {{"Code", "code", 0, 64, 'l'}, {"Description", "desc", 0, 150, 'l'}};
// Follows the two columns of kStcFirst, so it does not repeat code and description. In "TJ^= %"
// only "TJ" is translated; the " %" is joined on as written.
constexpr Col kStc1[] = {
    {"Type", "type", 0, 60, 'l'},
    {"Pipe OD", "pod", 6, 50, 'r'},
    {"TJ OD", "tjod", 6, 50, 'r'},
    {"TJ^= %", "tjodpc", 0, 30, 'r'},
    {"Pipe ID", "pid", 6, 50, 'r'},
    {"TJ ID", "tjid", 6, 50, 'r'},
    {"TJ %", "tjidpc", 0, 30, 'r'},
    {"Linear Air Wt", "airwt", 4, 50, 'r'},
    {"Buck Calib^= %", "wallthk", 0, 60, 'r'},
    {"Materl", "material", 0, 48, 'l'},
    {"TJ Materl", "tjmat", 0, 48, 'l'},
    {"Make Up Torque", "trqmu", 5, 60, 'r'},
    {"Tensile Strength", "tensstr", 2, 60, 'r'},
    {"User added", "user", 0, 50, 'l'},
};
constexpr Col kStc2[] = {
    {"Blade length", "bldlen", 1, 60, 'r'},        {"Blade Diam", "blddiam", 6, 60, 'r'},
    {"Junk Slot Area", "jsa", 14, 60, 'r'},        {"Fixed Pressure Loss", "press", 12, 60, 'r'},
    {"EFA for extra press", "efa", 14, 60, 'r'},   {"No of AGS Positns", "agspos", 0, 60, 'r'},
    {"Press Loss Pos^= 2", "press2", 12, 60, 'r'}, {"EFA for Pos^= 2", "efa2", 14, 60, 'r'},
    {"Press Loss Pos^= 3", "press3", 12, 60, 'r'}, {"EFA for Pos^= 3", "efa3", 14, 60, 'r'},
    {"HCA Improve Factor", "hcaimp", 0, 60, 'r'},
};

// Unlike the other typed reports this one has no cancel branch: a type other than 1 or 2 still
// gives a titled page, with code and description as its only columns.
Status stc_report(Report& r, int type) {
    // The same rows are printed for both types, as no filter is set; the type changes only the
    // columns.
    Status st = displaycopy(r, QStringLiteral("strcomp"), QStringLiteral("strcomp"));
    openreport(r, 50, false, tr("String Component Library"), 3);
    addcols(r, kStcFirst);
    if (type == 1)
        addcols(r, kStc1);
    else if (type == 2)
        addcols(r, kStc2);
    return st;
}

// The fields must all be in the definition "string", which the six lists from here to kStr6 share.
// They differ in columns and, through kStrTypes, in the rows that are kept.
constexpr Col kStr1[] = {
    {"Seq", "seq", 0, 30, 'r'},
    {"Description", "desc", 0, 120, 'l'},
    {"Type", "type", 0, 50, 'l'},
    {"Pipe OD", "pod", 6, 50, 'r'},
    {"TJ OD", "tjod", 6, 50, 'r'},
    {"TJ % OD", "tjodpc", 0, 40, 'r'},
    {"Pipe ID", "pid", 6, 50, 'r'},
    {"TJ ID", "tjid", 6, 50, 'r'},
    {"TJ % ID", "tjidpc", 0, 40, 'r'},
    {"Air Wt", "airwt", 4, 50, 'r'},
    {"Len", "length", 1, 70, 'r'},
    {"Cum Length", "cumlen", 1, 70, 'r'},
    {"Pipe Material", "material", 0, 60, 'l'},
    {"TJ material", "tjmat", 0, 60, 'l'},
    {"Grade", "grade", 0, 50, 'l'},
    {"Class", "class", 0, 40, 'l'},
    // Wide enough for its values: the column of 5 would show nothing.
    {"Wall thickness %", "wallthk", 0, 60, 'r'},
    {"Rough- ness", "rough", 0, 50, 'r'},
};
constexpr Col kStr2[] = {
    {"Seq", "seq", 0, 30, 'r'},
    {"Description", "desc", 0, 150, 'l'},
    {"Pressure loss", "press", 12, 70, 'r'},
    {"Effective Flow Area", "efa", 14, 70, 'r'},
    {"Nozzle description", "nozdesc", 0, 150, 'l'},
    {"No of AGS positions", "agspos", 0, 70, 'r'},
    {"Pressure loss Pos 2", "press2", 12, 70, 'r'},
    {"EFA Position 2", "efa2", 14, 70, 'r'},
    {"Pressure loss Pos 3", "press3", 12, 70, 'r'},
    {"EFA Position 3", "efa3", 14, 70, 'r'},
};
constexpr Col kStr3[] = {
    {"Seq", "seq", 0, 30, 'r'},
    {"Description", "cdesc", 0, 150, 'l'},
    {"Length From Bottom", "lfb", 1, 60, 'r'},
    {"Length of interval", "length", 1, 60, 'r'},
    {"Drag per Central", "cdrag", 2, 60, 'r'},
    {"Quantity", "cqty", 0, 60, 'r'},
    {"Spacing Mode", "cmode", 0, 60, 'l'},
    {"Effect in Cased Hole", "ccased", 0, 50, 'l'},
    {"Effect in Open Hole", "copen", 0, 50, 'l'},
    {"Rigid", "crigid", 0, 50, 'l'},
    {"Blade Diam", "cdiam", 6, 60, 'r'},
    {"Restore Force", "crestore", 2, 60, 'r'},
    {"Rotating", "crotating", 0, 60, 'l'},
    {"Central length", "clen", 1, 60, 'r'},
    {"JSA Risk Calc", "cjsa", 0, 60, 'r'},
};
constexpr Col kStr4[] = {
    {"Seq", "seq", 0, 30, 'r'},
    {"Description", "desc", 0, 150, 'l'},
    {"Rollers", "rdesc", 0, 150, 'l'},
    {"Len", "length", 1, 70, 'r'},
    {"Cum Length", "cumlen", 1, 70, 'r'},
    {"Drag FF Mult", "drffmult", 0, 70, 'r'},
    {"Drag FF ADD", "drffadd", 0, 70, 'r'},
    {"Torque FF Mult", "tqffmult", 0, 70, 'r'},
    {"Torque FF Add", "tqffadd", 0, 70, 'r'},
    {"Drag Eff Cased", "drcased", 0, 50, 'l'},
    {"Drag Eff Open", "dropen", 0, 50, 'l'},
    {"Torq Eff Cased", "tqcased", 0, 50, 'l'},
    {"Torq Eff Open", "tqopen", 0, 50, 'l'},
};
constexpr Col kStr5[] = {
    {"Seq", "seq", 0, 30, 'r'},
    {"Description", "desc", 0, 150, 'l'},
    {"Junk Slot Area", "jsa", 14, 60, 'r'},
    {"Blade length", "bldlen", 1, 60, 'r'},
    {"Blade diameter", "blddiam", 6, 60, 'r'},
    {"Joint length", "itlen", 1, 60, 'r'},
    {"Pipe OD", "pod", 6, 60, 'r'},
};
constexpr Col kStr6[] = {
    {"Seq", "seq", 0, 30, 'r'},
    {"HCA Description", "hcadesc", 0, 150, 'l'},
    {"HCA improvement", "hcaimp", 0, 60, 'r'},
    {"Joints between HCAs", "hcaspace", 0, 60, 'r'},
    {"HCA length", "hcalen", 1, 60, 'r'},
    {"Blade length", "hcabldlen", 1, 60, 'r'},
    {"Blade diam", "hcablddiam", 6, 60, 'r'},
    {"Junk Slot Area", "hcajsa", 14, 60, 'r'},
    {"Pipe OD", "hcapod", 6, 60, 'r'},
    {"TJ OD", "hcatjod", 6, 60, 'r'},
    {"TJ %", "hcatjodpc", 0, 60, 'r'},
    {"Linear Air Wt", "hcaairwt", 4, 60, 'r'},
    {"Buckling Calib %", "hcawallthk", 0, 60, 'r'},
};

// One type of a report that draws several views from a single table. The entry at index type - 1
// is used.
struct TypeDef {
    const char* title;
    // Filter expression over fields of the display copy. An empty string keeps all rows.
    const char* filter;
    // Caption lines of the title band, as in Simple.
    int nh;
    double margin;
    std::span<const Col> cols;
};

// The order has to match the options of the "str" question: the third option there is
// Centralisers, and type 3 reads entry 2 here. Moving a row in one place only would print a
// different report from the one chosen.
constexpr TypeDef kStrTypes[] = {
    {"String Components", "", 2, 20, kStr1},
    {"String pressure losses", "", 3, 40, kStr2},
    {"Centralisers", "centflag", 3, 20, kStr3},
    {"Rollers", "rollflag", 3, 40, kStr4},
    {"Bit and Bladed Items", "bladeflag or (type='BIT')", 3, 40, kStr5},
    {"Hole Cleaning Aids", "hcaflag", 3, 40, kStr6},
};

// Does not use openreport, because only some of its types start at a fixed height.
Status str_report(Report& r, int type) {
    Status st = displaycopy(r, QStringLiteral("string"), QStringLiteral("string"));
    // The upper bound is the number of rows in kStrTypes and must grow with it, since type - 1 is
    // used as an index without a further check.
    if (type < 1 || type > 6)
        return st; // Cancel: no page
    const TypeDef& t = kStrTypes[type - 1];
    // Comes after displaycopy, which switches filtering off. For type 3 only the rows that pass
    // "centflag" remain.
    setrowfilter(r, t.filter);
    r.create_page(QStringLiteral("l"));
    r.set_margin(t.margin);
    // Types 2 and 3 put their title at 100; the other types keep the position the report already
    // has.
    if (type == 2 || type == 3)
        r.currenttop = 100;
    r.currenttop = r.add_titleband(r.currenttop, tr(t.title), t.nh, 1);
    r.add_masterband(r.currenttop, 1);
    addcols(r, t.cols);
    return st;
}

// The first words of the last three captions read across the columns as one heading about friction
// factors; the rest of each caption names the column itself.
constexpr Col kMdt1[] = {
    {"Depth", "depth", 1, 70, 'r'},
    {"Stnd No", "stand", 0, 40, 'r'},
    {"P/U Hook Load", "puhl", 2, 70, 'r'},
    {"S/O Hook Load", "sohl", 2, 70, 'r'},
    {"Rot Hook Load", "rohl", 2, 70, 'r'},
    {"Torque", "obt", 5, 70, 'r'},
    {"Drilling Torque", "dtq", 5, 70, 'r'},
    {"Static Torque", "stq", 5, 70, 'r'},
    {"Weight    on Bit", "wob", 2, 70, 'r'},
    {"Over Pull", "overpull", 2, 70, 'r'},
    {"Caculated Pick Up", "puff", 7, 70, 'r'},
    {"Friction Slack Off", "soff", 7, 70, 'r'},
    {"Factors Torque", "tqff", 7, 70, 'r'},
};
// "Ream ^rpm" is translated in two pieces that are joined again, so "rpm" is looked up by the same
// text here as in the mud columns.
constexpr Col kMdt2[] = {
    {"Depth", "depth", 1, 70, 'r'},   {"Ream flag", "reaming", 0, 40, 'l'}, {"Ream ^rpm", "rpm", 0, 40, 'r'},
    {"Ream ROP", "rop", 17, 40, 'r'}, {"Trip spd", "speed", 20, 40, 'r'},   {"Flow rate", "flow", 11, 40, 'r'},
};
constexpr Col kMdt3[] = {
    {"Depth", "depth", 1, 70, 'r'},      {"Mud wt", "mudwt", 3, 40, 'r'},     {"=600 ^rpm", "rpm600", 0, 30, 'r'},
    {"=300 ^rpm", "rpm300", 0, 30, 'r'}, {"=200 ^rpm", "rpm200", 0, 30, 'r'}, {"=100 ^rpm", "rpm100", 0, 30, 'r'},
    {"=6 ^rpm", "rpm6", 0, 30, 'r'},     {"=3 ^rpm", "rpm3", 0, 30, 'r'},
};
// Same order as the options of the "mdt" question. The mud entry keeps a row when either the mud
// weight or the 600 rpm reading is above zero, so depths without mud data are not printed.
constexpr TypeDef kMdtTypes[] = {
    {"TAD Measured data - Hookloads, Torque and Friction factors", "", 3, 50, kMdt1},
    {"TAD Measured data - Reaming", "", 3, 50, kMdt2},
    {"TAD Measured data - Mud", "(mudwt>0) or (rpm600>0)", 3, 50, kMdt3},
};

// The page is created before the type is checked, so a cancelled report has a page here, while
// str_report returns before making one.
Status mdt_report(Report& r, int type) {
    Status st = displaycopy(r, QStringLiteral("mdtad"), QStringLiteral("mdtad"));
    r.set_margin(50);
    r.create_page(QStringLiteral("l"));
    if (type < 1 || type > 3)
        return st; // Cancel: an empty page
    const TypeDef& t = kMdtTypes[type - 1];
    setrowfilter(r, t.filter);
    r.currenttop = 100;
    r.currenttop = r.add_titleband(r.currenttop, tr(t.title), t.nh, 1);
    r.add_masterband(r.currenttop, 1);
    addcols(r, t.cols);
    return st;
}

// --- Result reports: five cases side by side ------------------------------------------

// A group of five case columns: fields prefix1..prefix5, the first caption
// line of each column ("" for none) and the widths. Single: one column
// prefix itself, without a case value.
struct Group {
    // For the prefix "puw" the fields are puw1 to puw5, in case order.
    const char* prefix;
    // Each entry is in caption syntax. The words of a group are spread over neighbouring columns
    // and read across: "Pick" above case 1 and "Up" above case 2.
    const char* first[5];
    int unit;
    // One width for each case column; a single group uses the first one only.
    double widths[5];
    bool single = false;
    // False prints the first lines as written. The case labels under them are not affected, since
    // they come in as finished text.
    bool translate = true;
    bool nocase = false; // the columns carry their first line only
};

// Adds a group; labels are the five case texts under the first lines.
void addgroup(Report& r, const Group& g, const QStringList& labels) {
    if (g.single) {
        // Only first[0] and widths[0] are read here, so a single group may leave its other
        // captions unset. The labels are ignored, as the value does not depend on the case.
        r.add_field(caption(g.first[0], g.translate), QString::fromLatin1(g.prefix), g.unit, g.widths[0],
                    QStringLiteral("r"));
        return;
    }
    for (int i = 0; i < 5; ++i) {
        // Example: prefix "puw" with i = 0 gives the field puw1 and the caption "Pick", a break
        // and the first label. An empty first line still gets the break, which keeps the labels
        // level across the group.
        QString cap = caption(g.first[i], g.translate);
        if (!g.nocase)
            cap += QLatin1Char('\r') + labels.value(i);
        r.add_field(cap, QString::fromLatin1(g.prefix) + QString::number(i + 1), g.unit, g.widths[i],
                    QStringLiteral("r"));
    }
}

// Gives all five columns the same width. It is undefined again after the last result table.
#define W5(w)                                                                                                          \
    { w, w, w, w, w }

// Like TypeDef but for results: groups of five case columns instead of single columns, and no
// filter.
struct ResultType {
    const char* title;
    std::span<const Group> groups;
};

// Torque and drag, profile.
constexpr Group kDrp1[] = {{"puw", {"Pick", "Up    ", "", "", ""}, 2, W5(60)},
                           {"sow", {"Slack", "Off         ", "", "", ""}, 2, W5(60)},
                           {"row", {"Rotate", "Off Bott  ", "", "", ""}, 2, W5(60)}};
constexpr Group kDrp2[] = {{"ruw", {"Rotate", "Up  ", "", "", ""}, 2, W5(60)},
                           {"row", {"Rotate", "Off Bott  ", "", "", ""}, 2, W5(60)},
                           {"RDW", {"Rotate", "Down  ", "", "", ""}, 2, W5(60)}};
constexpr Group kDrp3[] = {{"obt", {"Off Bott", "Torque", "", "", ""}, 5, W5(60)},
                           {"wrp", {"Wraps", "", "", "", ""}, 0, W5(60)}};
constexpr Group kDrp4[] = {{"pus", {"Pick", "Up    ", "", "", ""}, 1, W5(60)},
                           {"sos", {"Slack Off", "", "", "", ""}, 1, W5(60)},
                           {"ros", {"Rotate", "Off Bott", "", "", ""}, 1, W5(60)}};
// Tension groups vary by case, but the two buckling limits are single columns with the plain field
// names sinlim and hellim.
constexpr Group kDrp5[] = {{"pun", {"Pick", "Up    ", "Normal", "", ""}, 2, W5(60)},
                           {"son", {"Slack", "Off      ", "Normal", "", ""}, 2, W5(60)},
                           {"sinlim", {"Sinusoid Buckling"}, 2, W5(60), true},
                           {"hellim", {"Helical Buckling"}, 2, W5(60), true}};
constexpr Group kDrp6[] = {{"run", {"Rotate", "Up  ", "", "", ""}, 2, W5(60)},
                           {"ron", {"Rotate", "Off Bott  ", "", "", ""}, 2, W5(60)},
                           {"RDn", {"Rotate", "Down  ", "", "", ""}, 2, W5(60)}};
// Rows follow the options of the "drp" question, with type 1 at index 0.
constexpr ResultType kDrpTypes[] = {
    {"Profile Values - Tensions", kDrp1},
    {"Profile Values - Rotating Tensions", kDrp2},
    {"Profile Values - Torque and Wraps", kDrp3},
    {"Profile Values - Stretch", kDrp4},
    {"Profile Values - Normal forces and Buckling limits", kDrp5},
    {"Profile Values - Rotating Normal forces", kDrp6},
};

// Torque and drag, surface.
constexpr Group kDrs1[] = {{"puw", {"Pick", "Up      ", "", "", ""}, 2, W5(60)},
                           {"sow", {"Slack", "Off         ", "", "", ""}, 2, W5(60)},
                           {"row", {"Rotate", "Off Bott  ", "", "", ""}, 2, W5(60)}};
constexpr Group kDrs2[] = {{"ruw", {"Rotate", "Up      ", "", "", ""}, 2, W5(60)},
                           {"row", {"Rotate", "Off Bott  ", "", "", ""}, 2, W5(60)},
                           {"rdw", {"Rotate", "Down         ", "", "", ""}, 2, W5(60)}};
constexpr Group kDrs3[] = {{"obt", {"Off Bott", "Torque", "", "", ""}, 5, W5(60)},
                           {"wrp", {"Wraps", "", "", "", ""}, 0, W5(60)}};
// The two trailing values are single = false and translate = false, so these first lines are
// printed as written while the case labels still appear under them.
constexpr Group kDrs4[] = {{"pus", {"Pick", "Up      ", "", "", ""}, 1, W5(60), false, false},
                           {"sos", {"Slack Off", "", "", "", ""}, 1, W5(60), false, false},
                           {"ros", {"Rotate", "Off Bott", "", "", ""}, 1, W5(60), false, false}};
// The trailing "|" gives the single columns an empty second line, where the neighbouring columns
// have their case label.
constexpr Group kDrs5[] = {{"sinlim", {"Sinusoid Buckling|"}, 2, W5(70), true},
                           {"hellim", {"Helical Buckling|"}, 2, W5(70), true},
                           {"awb", {"Apparent", "WOB       ", "", "", ""}, 2, W5(70)},
                           {"aop", {"Apparent", "Overpull  ", "", "", ""}, 2, W5(70)}};
// Holds no titles, unlike kDrpTypes, because the surface titles depend on whether tensions or
// hookloads are shown; drstitle makes them.
constexpr std::span<const Group> kDrsTypes[] = {kDrs1, kDrs2, kDrs3, kDrs4, kDrs5};

struct Kind {
    // Matches the first two characters of the request's xcode.
    const char* code;
    // Result table along the string, read for "drp"; the next field names the one read for "drs".
    const char* prof;
    const char* surf;
    const char* title;
    const char* label; // the word before " ->"
    // Consulted for the profile report only; the surface report translates the label for every
    // kind.
    bool labelTranslatedInProfile;
};
constexpr Kind kTadKinds[] = {
    {"df", "dfprof", "dfsurf", "Drag Risk on Friction Factors", "FF", true},
    {"dw", "dwprof", "dwsurf", "Drag Risk on Weight on Bit", "WOB", true},
    {"rf", "rfprof", "rfsurf", "Reaming Risk on Friction Factors", "FF", false},
    {"rw", "rwprof", "rwsurf", "Reaming Risk on Weight on Bit", "WOB", false},
    {"rr", "rrprof", "rrsurf", "Reaming Risk on RPM", "RPM", true},
    {"rs", "rsprof", "rssurf", "Reaming Risk on ROP", "ROP", true},
};

// Only the first two characters count, so "df" and "dfh" both find the first entry. The result
// points into the constant table and needs no freeing; it is null when no kind fits, and callers
// have to check for that.
const Kind* tadkind(const QString& xcode) {
    const QString k = xcode.left(2);
    for (const Kind& kind : kTadKinds)
        if (k == QLatin1String(kind.code))
            return &kind;
    return nullptr;
}

calc::ScenarioValues scenario() {
    return calc::readScenarioValues();
}

// The case values of a torque-and-drag kind.
QStringList tadcases(const QString& kind) {
    // Both friction factor kinds take their texts ready made from ffcases(); the other kinds are
    // worked out from the scenario values.
    if (kind == u"df" || kind == u"rf")
        return calc::ffcases().values;
    // From here on there is one text for each of the five cases. A kind that fits no branch adds
    // nothing, so the list comes back empty.
    const calc::ScenarioValues s = scenario();
    QStringList out;
    const data::UnitSystem& u = data::units();
    for (int i = 1; i <= 5; ++i) {
        if (kind == u"dw" || kind == u"rw") {
            // The weight is converted to the display unit before formatting. The text is formatted
            // with a width of 12, and ltrim takes the leading blanks off.
            out << data::ltrim(data::floattext(s.caseNum(QStringLiteral("wob"), i) * u.wtfac(), 12, u.wtdec()));
        } else if (kind == u"rr" || kind == u"rs") {
            const QString p = kind == u"rr" ? QStringLiteral("rpm") : QStringLiteral("rop");
            const double min = s.num(p + QStringLiteral("min")), inc = s.num(p + QStringLiteral("inc"));
            // Case i is the minimum plus i - 1 steps: with a minimum of 60 and a step of 20 the
            // cases are 60, 80, 100, 120 and 140. The first is formatted with 3 decimals, the
            // others with none.
            out << (i == 1 ? data::floattrim(min, 5, 3) : data::floattrim(min + (i - 1) * inc, 5, 0));
        }
    }
    return out;
}

// The rounding of a display copy: half away from zero to dec decimals.
double rounded(double v, int dec) {
    // Goes through the printed text and back, so the number equals what a print with dec decimals
    // shows: 2.5 with dec 0 becomes 3.
    return data::texttofloat(data::floattrim(v, 12, dec));
}

// Hook loads: the block weights added to the tensions of the display copy.
// Missing values (the engines' marks among them) take none.
void addblockweights(Report& r) {
    // Changes the display copy in place, so it must run once per build, after the copy is filled.
    // A second run would add the weights again.
    const calc::ScenarioValues s = scenario();
    const data::UnitSystem& u = data::units();
    // The copy is already in display units, so the weights are converted before they are added;
    // otherwise two units would be mixed in one sum.
    const double pick = s.num(QStringLiteral("pubw")) * u.wtfac();
    const double slack = s.num(QStringLiteral("sobw")) * u.wtfac();
    const double rot = s.num(QStringLiteral("robbw")) * u.wtfac();
    // Field positions are looked up once, before the loop over the rows, and kept as pairs of
    // field index and weight.
    std::vector<std::pair<int, double>> adds;
    data::Dataset& ds = r.data();
    auto add = [&](const QString& name, double w) {
        const int f = ds.fieldIndex(name);
        // A field that the dataset lacks is skipped without an error.
        if (f >= 0)
            adds.emplace_back(f, w);
    };
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        // Pick-up tensions take the pick-up weight and slack-off tensions the slack-off weight.
        // The rotating tensions, apparent overpull and WOB, and both buckling limits take the
        // rotating one.
        add(QStringLiteral("puw") + n, pick);
        add(QStringLiteral("sow") + n, slack);
        for (const char* p : {"row", "ruw", "rdw", "aop", "awb"})
            add(QLatin1String(p) + n, rot);
    }
    add(QStringLiteral("sinlim"), rot);
    add(QStringLiteral("hellim"), rot);
    const int dec = u.wtdec();
    for (int row = 0; row < ds.physicalCount(); ++row)
        for (const auto& [f, w] : adds) {
            // A missing value stays missing; adding to it would print the bare block weight as if
            // it were a hook load.
            if (ds.cellIsNull(row, f))
                continue;
            const double v = ds.cellFloat(row, f);
            if (data::isresultmark(v))
                continue;
            // The sum is rounded to the decimals of the weight unit: 100.0 plus 25.04 at one
            // decimal is stored as 125.0.
            ds.setCell(row, f, rounded(v + w, dec));
        }
}

// The type title of the surface report; load names the tensions or hookloads.
QString drstitle(int type, const QString& load) {
    // load comes in already translated. For type 2 the word "Rotating" is joined on as written,
    // while types 3 and 4 do not mention the load at all.
    switch (type) {
    case 1:
        return tr("Surface Values") + QStringLiteral(" - ") + load;
    case 2:
        return tr("Surface Values") + QStringLiteral(" - Rotating ") + load;
    case 3:
        return tr("Surface Values - Torque and Wraps");
    case 4:
        return tr("Surface Values - Stretch");
    // Reached for type 5, since tadreport calls this for types 1 to 5 only. The text is translated
    // as a whole, with load already in it.
    default:
        return translatetext(QStringLiteral("Surface Values - Buckling ") + load +
                             QStringLiteral(", WOB and Overpull "));
    }
}

// Torque and drag results along the string (drp) or at surface (drs).
Status tadreport(Report& r, const ReportRequest& req, int type, bool surface) {
    // One definition serves all kinds of a report: the six surface tables are read as "drsurf" and
    // the six profile tables as "drprof".
    const QString def = surface ? QStringLiteral("drsurf") : QStringLiteral("drprof");
    // Defined here as well as in displaycopy, so that an xcode without a known kind still leaves a
    // dataset with the right fields and no rows.
    if (!data::definetable(r.data(), def))
        return nodefinition(def);
    const Kind* kind = tadkind(req.xcode);
    Status st;
    QString title, label;
    QStringList cases;
    if (kind) {
        // The last argument marks a result table: one that has not been calculated gives an empty
        // report, not an error.
        st = displaycopy(r, QLatin1String(surface ? kind->surf : kind->prof), def, true);
        // The profile report prints its kind titles, and some labels, as written.
        title = surface ? tr(kind->title) : QString::fromLatin1(kind->title);
        label = (surface || kind->labelTranslatedInProfile ? tr(kind->label) : QString::fromLatin1(kind->label)) +
                QStringLiteral(" ->");
        cases = tadcases(QLatin1String(kind->code));
        // When the friction factors come as a profile, this label replaces the plain "FF ->" of
        // the kind, and it is translated even where the kind's own label is not.
        if (QLatin1String(kind->label) == u"FF" && calc::ffcases().profile)
            label = tr("Profile FF") + QStringLiteral(" ->");
    }
    std::optional<QString> typetitle;
    std::span<const Group> groups;
    if (surface) {
        // The third character of xcode selects hook loads: "dfh" shows the "df" results with the
        // block weights added, any other third character shows tensions.
        const bool hook = req.xcode.mid(2, 1) == u"h";
        const QString load = hook ? tr("Hookloads") : tr("Tensions");
        if (hook)
            addblockweights(r);
        // Outside the range both title and groups stay unset, and the report has a master band and
        // the depth column only. The bound must equal the number of entries in kDrsTypes.
        if (type >= 1 && type <= 5) {
            typetitle = drstitle(type, load);
            groups = kDrsTypes[type - 1];
        }
    } else if (type >= 1 && type <= 6) {
        typetitle = tr(kDrpTypes[type - 1].title);
        groups = kDrpTypes[type - 1].groups;
    }
    // The kind title goes in front, which before translation gives for example "Drag Risk on
    // Friction Factors: Surface Values - Stretch".
    if (typetitle)
        typetitle = title + QStringLiteral(": ") + *typetitle;
    openreport(r, surface ? 30 : 50, false, typetitle, 2);
    // The label goes on the second caption line, level with the case values of the columns beside
    // it, so "FF ->" points along the row of factors.
    r.add_field(tr("Depth") + QChar(u'\r') + label, QStringLiteral("depth"), 1, 60, QStringLiteral("r"));
    for (const Group& g : groups)
        addgroup(r, g, cases);
    return st;
}

// Hydraulics, surface.
constexpr Group kHys1[] = {{"ecd", {"Clean", "ECD at", "Bit", "", ""}, 3, W5(50)},
                           {"ecdc", {"Cuttings", "ECD at", "Bit", "", ""}, 3, {70, 50, 50, 50, 50}},
                           {"esd", {"ESD at", "Bit", "", "", ""}, 3, {70, 50, 50, 50, 50}}};
// The fields of "sppc" end up as sppc1 to sppc5, distinct from spp1 to spp5, so the clean and the
// cuttings groups can stand side by side in one dataset.
constexpr Group kHys2[] = {{"spp", {"Clean", "SPP", "", "", ""}, 12, W5(50)},
                           {"sppc", {"Cuttings", "SPP", "", "", ""}, 12, {70, 50, 50, 50, 50}}};
constexpr Group kHys3[] = {{"pann", {"Clean", "Ann", "Press", "", ""}, 12, {70, 50, 50, 50, 50}},
                           {"pannc", {"Cuttings", "Ann", "Pressure", "", ""}, 12, {70, 50, 50, 50, 50}},
                           {"ppip", {"Pipe", "Press", "", "", ""}, 12, {70, 50, 50, 50, 50}}};
constexpr Group kHys4[] = {{"bypc", {"Bypass", "Flow^= %", "", "", ""}, 0, {70, 50, 50, 50, 50}},
                           {"byaf", {"Ann", "Flow", "Below", "Bypass", ""}, 11, {70, 70, 50, 50, 50}},
                           {"bypf", {"Pipe", "Flow", "Below", "Bypass", ""}, 11, {70, 70, 50, 50, 50}}};
constexpr Group kHys5[] = {{"esh", {"Clean", "ECD at", "Shoe", "", ""}, 3, W5(50)},
                           {"etd", {"Clean", "ECD at", "TD", "", ""}, 3, W5(50)},
                           {"evp", {"Clean", "ECD at", "Viewpt", "", ""}, 3, W5(50)}};
constexpr Group kHys6[] = {{"eshc", {"Cuttings", "ECD at", "Shoe", "", ""}, 3, {70, 50, 50, 50, 50}},
                           {"etdc", {"Cuttings", "ECD at", "TD", "", ""}, 3, {70, 50, 50, 50, 50}},
                           {"evpc", {"Cuttings", "ECD at", "Viewpt", "", ""}, 3, {70, 50, 50, 50, 50}}};
constexpr Group kHys7[] = {{"annvol", {"Annulus ", "Volume", "", "", ""}, 18, W5(60)},
                           {"effvol", {"Effective ", "Volume", "", "", ""}, 18, W5(60)}};
constexpr Group kHys8[] = {{"botup", {"Bottoms", "Up Time", "", "", ""}, 0, W5(60)},
                           {"cleanup", {"Clean", "Up Time", "", "", ""}, 0, W5(60)}};
// Eight rows in the order of the eight options of the "hys" question. hydreport takes the valid
// range from the size of this table.
constexpr ResultType kHysTypes[] = {
    {"Surface Values - ECD and ESD at Bit", kHys1},         {"Surface Values - Stand Pipe Pressures", kHys2},
    {"Surface Values - Annulus and Pipe Pressures", kHys3}, {"Surface Values - Bypass", kHys4},
    {"Surface Values - Clean ECD at depth", kHys5},         {"Surface Values - Cuttings ECD at depth", kHys6},
    {"Surface Values - Hole cleaning Volumes", kHys7},      {"Surface Values - Hole cleaning Times", kHys8},
};

// Hydraulics, profile.
constexpr Group kHyp1[] = {{"ecd", {"Clean", "ECD", "", "", ""}, 3, W5(45)},
                           {"ecdc", {"Cuttings", "ECD", "", "", ""}, 3, {70, 45, 45, 45, 45}},
                           {"esd", {"ESD", "", "", "", ""}, 3, {70, 45, 45, 45, 45}}};
constexpr Group kHyp2[] = {{"sppa", {"Clean", "SPP", "in Ann", "", ""}, 12, W5(50)},
                           {"sppp", {"Clean", "SPP", "in Pipe", "", ""}, 12, {70, 50, 50, 50, 50}}};
constexpr Group kHyp3[] = {{"pann", {"Clean", "Ann", "Press", "", ""}, 12, {70, 50, 50, 50, 50}},
                           {"pannc", {"Cuttings", "Ann", "Press", "", ""}, 12, {70, 50, 50, 50, 50}},
                           {"ppip", {"Pipe", "Press", "", "", ""}, 12, {70, 50, 50, 50, 50}}};
constexpr ResultType kHypTypes[] = {
    {"Profile Values - ECD and ESD", kHyp1},
    {"Profile Values - Stand Pipe Pressures", kHyp2},
    {"Profile Values - Annulus and Pipe Pressures", kHyp3},
};

// Swab and surge, profile.
constexpr Group kSsp1[] = {{"pann", {"Annulus", "Pressure", "", "", ""}, 12, {70, 70, 55, 55, 55}},
                           {"pdyn", {"Dynamic", "Pressure", "Loss      ", "", ""}, 12, {70, 70, 55, 55, 55}},
                           {"phyd", {"Hydro-", "static      ", "Pressure", "", ""}, 12, {55, 55, 70, 55, 55}}};
// The second group sets nocase, so its columns carry "ESD" or nothing and no case label, although
// esd1 to esd5 are all printed.
constexpr Group kSsp2[] = {{"ecd", {"ECD", "", "", "", ""}, 3, W5(70)},
                           {"esd", {"ESD", "", "", "", ""}, 3, W5(70), false, true, true}};
constexpr Group kSsp3[] = {{"avel", {"Annulus", "Velocity", "", "", ""}, 25, W5(70)},
                           {"avelj", {"Annulus", "Velocity", "Tool Joints", "", ""}, 25, W5(70)}};
constexpr Group kSsp4[] = {{"are", {"Annulus", "Reynolds", "Number", "", ""}, 0, W5(70)},
                           {"arej", {"Annulus", "Reynolds", "Number", "Tool Joints", ""}, 0, W5(70)}};
constexpr ResultType kSspTypes[] = {
    {"Profile Values - Annulus Pressures", kSsp1},
    {"Profile Values - ECD and ESD", kSsp2},
    {"Profile Values - Mud Velocity", kSsp3},
    {"Profile Values - Reynolds Numbers", kSsp4},
};

#undef W5

// Describes one varied quantity, with a result table, title and caption lines for each place it is
// reported.
struct HydKind {
    const char* code;
    const char* surf; // or the swab/surge profile
    const char* prof;
    const char* surftitle;
    const char* proftitle;
    // Has as many lines as the case labels need: mud and rheology cases have two figures and so
    // two lines here.
    const char* surflines; // kind lines under "Depth", caption syntax
    const char* proflines;
};
constexpr HydKind kHydKinds[] = {
    {"hf", "hfsurf", "hfprof", "Hydraulics Risk on Flow Rates", "Hydraulics Risk on Flow Rates", "Flow^= ->",
     "=Flow|Rate"},
    {"hm", "hmsurf", "hmprof", "Hydraulics Risk on Mud Wt and Rheology", "Hydraulics Risk on Mud Wt and Rheology",
     "Mud^= % ->|Rheo^=% ->", "Mud^= %|Rheo^= %"},
    {"hs", "hssurf", "hsprof", "Hydraulics Risk on Hole Size", "Hydraulics Risk on Hole Size", "Diam^= ->",
     "Hole|Diam"},
    // The fourth kind varies the cuttings diameter: its reports say so.
    {"hc", "hcsurf", "hcprof", "Hydraulics Risk on Cuttings Diameter", "Hydraulics Risk on Cuttings Diameter",
     "Cutt Diam^= ->", "Cutt|Diam"},
};
// Swab and surge have a profile report only. Its table, title and lines sit in the surf fields,
// and the prof fields are empty strings.
constexpr HydKind kSsKinds[] = {
    {"uv", "uvprof", "", "Surge Risk on Pipe Velocity", "", "Pipe|Velocity", ""},
    {"um", "umprof", "", "Surge Risk on Mud and Rheology", "", "Mud^= %|Rheo^= %", ""},
    {"wv", "wvprof", "", "Swab Risk on Pipe Velocity", "", "Pipe|Velocity", ""},
    {"wm", "wmprof", "", "Swab Risk on Mud and Rheology", "", "Mud^= %|Rheo^= %", ""},
};

Status hydreport(Report& r, const ReportRequest& req, int type, const QString& code) {
    // Anything that is neither "hys" nor "ssp" is treated as the hydraulics profile; buildcode
    // passes only these two and "hyp".
    const bool surface = code == u"hys", swab = code == u"ssp";
    const QString def = surface ? QStringLiteral("hysurf") : swab ? QStringLiteral("ssprof") : QStringLiteral("hyprof");
    if (!data::definetable(r.data(), def))
        return nodefinition(def);
    const HydKind* kind = nullptr;
    if (swab) {
        // Swab and surge codes are compared in full, whereas the hydraulics kinds below match on
        // the first two characters, so extra characters in xcode are accepted only there.
        for (const HydKind& k : kSsKinds)
            if (req.xcode == QLatin1String(k.code))
                kind = &k;
    } else {
        for (const HydKind& k : kHydKinds)
            if (req.xcode.left(2) == QLatin1String(k.code))
                kind = &k;
    }
    Status st;
    QString prefix, lines;
    QStringList cases;
    if (kind) {
        // For swab and surge the surf field is the right one even though the report is a profile,
        // because kSsKinds keeps its tables there.
        const QString table = QLatin1String(surface || swab ? kind->surf : kind->prof);
        st = displaycopy(r, table, def, true);
        prefix = QString::fromLatin1(surface ? kind->surftitle : swab ? kind->surftitle : kind->proftitle);
        // Only swab and surge titles are translated at this point; the hydraulics titles are
        // printed as written.
        if (swab)
            prefix = translatetext(prefix);
        lines = caption(surface || swab ? kind->surflines : kind->proflines);
        // caselabels is given the bare two-letter code, the form it needs for its comparisons.
        cases = caselabels(swab ? req.xcode.left(2) : QString::fromLatin1(kind->code));
    }
    // The three tables have different sizes and thus different array types. Each is turned into a
    // span so that the conditional has one common type.
    const std::span<const ResultType> types = surface ? std::span<const ResultType>(kHysTypes)
                                              : swab  ? std::span<const ResultType>(kSspTypes)
                                                      : std::span<const ResultType>(kHypTypes);
    // The range follows the table in use: 1 to 8 for surface, 1 to 4 for swab and surge, 1 to 3
    // for the profile.
    const bool typed = type >= 1 && type <= int(types.size());
    openreport(r, 30, false,
               typed ? std::optional(prefix + QStringLiteral(": ") + tr(types[size_t(type - 1)].title)) : std::nullopt,
               3);
    // Category 0 leaves the unit cell of depth and TVD out for swab and surge.
    const int depthunit = swab ? 0 : 1;
    r.add_field(tr("Depth") + QChar(u'\r') + lines, QStringLiteral("depth"), depthunit, 70, QStringLiteral("r"));
    // The profile and swab captions have their arrows here, on lines two and three beside the case
    // labels. The surface report has them in the lines under "Depth" instead.
    const QString tvd = surface ? tr("TVD") : tr("TVD") + QStringLiteral("\r->         \r->         ");
    r.add_field(tvd, QStringLiteral("tvd"), depthunit, 70, QStringLiteral("r"));
    if (typed)
        for (const Group& g : types[size_t(type - 1)].groups)
            addgroup(r, g, cases);
    return st;
}

// The text of the type question for one report code. "drs" has no entry, because
// reporttypequestion puts its options together itself.
struct Question {
    const char* code;
    // Separated by ";", and the position of an option, counted from 1, is the type that the
    // builders expect.
    const char* options;
    const char* caption;
    // The options are translated as one string, so a translation has to keep the number and order
    // of the parts.
    bool translateOptions;
    bool translateCaption;
};
constexpr Question kQuestions[] = {
    {"stc", "Diameters and Physical;Blades, AGS, HCA", "Select report type", true, true},
    {"drp", "&Weight;&Rotating weight;&Torque and wraps;&Stretch;&Normal Force/Buckling Limits;Rotating Normal Force",
     "Select report type", true, false},
    {"str", "&Diameters and Materials;&Pressure Loss;&Centralisers;&Rollers;&Bit and Bladed Items;&Hole Cleaning Aids",
     "Select report", true, true},
    {"mdt", "&Hookloads/Torque/FF;&Reaming;&Mud", "Select report", true, true},
    {"hys",
     "&ECD and ESD at bit;&Stand Pipe Pressures;&Annulus and Pipe Pressures;&Bypass;&Clean ECD at Depths;C&uttings "
     "ECD at depths;Hole Cleaning &Volumes;Hole Cleaning &Times",
     "Select report type", true, false},
    {"hyp", "ECD and ESD;Stand Pipe Pressures; Annulus and Pipe Pressures", "Select report type", true, false},
    {"ssp", "Annulus Pressures;ECDs;Mud velocity;Reynolds Numbers", "Select report type", true, false},
};

} // namespace

// The list is built on the first call and shared afterwards, so the reference stays valid. Each
// code in it has a branch or a table row in buildcode.
const QStringList& reportcodes() {
    static const QStringList codes = {"grd", "hoc", "mat", "stc", "clb", "wel", "scl", "amw",
                                      "drp", "drs", "ffp", "fmw", "hol", "hyp", "hys", "ssp",
                                      "mpr", "pth", "rmi", "str", "mdt", "mdh", "rkm"};
    return codes;
}

TypeQuestion reporttypequestion(const QString& code) {
    if (code == u"drs") {
        // Here every option is translated separately and then joined, unlike the other questions,
        // which look up the whole list as one text.
        QStringList parts;
        for (const char* o : {"&Weight", "&Rotating Weight", "&Torque and wraps", "&Stretch", "&Buckling/WOB/Overpull"})
            parts << tr(o);
        return {parts.join(u';'), tr("Select report type")};
    }
    for (const Question& q : kQuestions)
        if (code == QLatin1String(q.code))
            return {q.translateOptions ? tr(q.options) : QString::fromUtf8(q.options),
                    q.translateCaption ? tr(q.caption) : QString::fromUtf8(q.caption)};
    // An empty question means the report has no types, as with "grd".
    return {};
}

QStringList caselabels(const QString& kind) {
    // Drag and reaming kinds are handled by tadcases, which compares the whole string, so kind
    // should be the two-letter code without further characters.
    if (tadkind(kind))
        return tadcases(kind);
    const calc::ScenarioValues s = scenario();
    const data::UnitSystem& u = data::units();
    QStringList out;
    // A kind shorter than two characters gets a null character, which fits no branch and leads to
    // an empty list.
    const QChar second = kind.size() > 1 ? kind[1] : QChar();
    const bool hyd = kind.startsWith(u'h');
    for (int i = 1; i <= 5; ++i) {
        QString a, b;
        if (hyd && second == u'f') {
            // Minimum plus i - 1 steps, both converted to the display unit: 400 with a step of 50
            // and a factor of 1 gives 400, 450, 500, 550 and 600.
            a = data::floattrim(s.num(QStringLiteral("flowmin")) * u.frfac() +
                                    (i - 1) * s.num(QStringLiteral("flowinc")) * u.frfac(),
                                6, u.frdec());
            b = u.frlab();
        } else if (second == u'm') {
            // Shared by "hm", "um" and "wm", as only the second letter is tested. Both figures are
            // shown without a unit factor, in line with the "%" in the captions.
            a = data::floattrim(s.caseNum(QStringLiteral("mw"), i), 5, 2);
            b = data::floattrim(s.caseNum(QStringLiteral("rheo"), i), 5, 2);
        } else if (hyd && second == u's') {
            a = data::floattrim(s.caseNum(QStringLiteral("hs"), i) * u.difac(), 6, u.didec());
            b = u.dilab();
        } else if (hyd && second == u'c') {
            a = data::floattrim(s.caseNum(QStringLiteral("cdiam"), i) * u.difac(), 6, u.didec());
            b = u.dilab();
        } else if (second == u'v') {
            // Covers surge and swab, "uv" and "wv", with the same steps as the flow rate but in
            // the unit of trip speed.
            a = data::floattrim(s.num(QStringLiteral("speedmin")) * u.tsfac() +
                                    (i - 1) * s.num(QStringLiteral("speedinc")) * u.tsfac(),
                                6, u.tsdec());
            b = u.tslab();
        } else {
            // An unknown kind adds no entry at all, so the caller gets an empty list and not five
            // blank labels.
            continue;
        }
        // A label has two lines, value above unit, or mud above rheology for the "m" kinds. This
        // is why the captions beside them keep two lines free.
        out << a + QChar(u'\r') + b;
    }
    return out;
}

namespace {

// Clearing comes first so that bands and fields of an earlier build do not mix with the new ones.
// The type is stored for all reports, although the simple ones do not use it.
Status buildcode(Report& r, const ReportRequest& req, int type) {
    r.clear();
    r.reporttype = type;
    const QString& code = req.code;
    for (const Simple& s : kSimple)
        if (code == QLatin1String(s.code))
            return buildsimple(r, s, req);
    if (code == u"stc")
        return stc_report(r, type);
    if (code == u"str")
        return str_report(r, type);
    if (code == u"mdt")
        return mdt_report(r, type);
    if (code == u"drp" || code == u"drs")
        return tadreport(r, req, type, code == u"drs");
    if (code == u"hys" || code == u"hyp" || code == u"ssp")
        return hydreport(r, req, type, code);
    // An unknown code is not reported as an error: the status is success, and only the call of
    // noreport() sets this case apart.
    r.noreport();
    return Status::success();
}

} // namespace

// Only DatasetError is turned into a Status; other exceptions pass on to the caller. A returned
// error does not mean an empty report, as page and columns may already have been added.
Status buildreport(Report& r, const ReportRequest& req, int type) {
    try {
        return buildcode(r, req, type);
    } catch (const DatasetError& e) {
        // A table missing from the store: the report keeps what was built.
        return Status::error(e.message());
    }
}

} // namespace zelkor::report
