/*
 * Describes each input table once, as an entry in a static list, and turns an entry into the
 * settings of the plain table editor. A form registered here builds its settings when it is
 * created: inputTableConfig finds the entry by table name, splits its columns between grid and
 * panel, and attaches the row check that checkFor picks. Adding a table therefore means adding an
 * entry, plus a branch in checkFor if its rows need checking.
 */
#include "wellbore/inputtables.h"

#include "common/forms.h"
#include "data/store.h"
#include "wellbore/inputchecks.h"

namespace zelkor::app {

namespace {

using Check = std::function<QStringList(data::Dataset&, bool)>;

// A field of a table, in the order it is shown. The grid and the panel are filled from the same
// list, so a field that needs a different place in each is listed twice: `fillwts` has SEALED
// after FILLWT for the panel only, and again after the readings for the grid only.
struct Col {
    const char* field;
    const char* grid;  // the grid's title; nullptr: not in the grid
    const char* panel; // the edit panel's caption; nullptr: not in the panel
    bool upper = false;
};

// Entries are filled by position, so the order of the members matters. The last two have defaults,
// which lets an entry stop after its columns; one that needs `sequence` must give its panel notes
// too. The help code need not equal the table name: `swbfill` uses "swf".
struct InputTable {
    const char* table;
    const char* caption;
    QStringList notes;
    const char* help;
    const char* report;
    std::vector<Col> cols;
    QStringList panelNotes{};
    const char* sequence = nullptr;
};

// The six viscometer readings, with the panel captions of the tables.
std::vector<Col> readings(const char* r600, const char* r300 = "300rpm") {
    // Only the first two panel captions differ between tables; the grid titles are the same
    // throughout. `mudprog` passes both captions, the other tables just the first.
    return {{"RPM600", "600 rpm", r600},      {"RPM300", "300 rpm", r300}, {"RPM200", "200 rpm", "200 rpm"},
            {"RPM100", "100 rpm", "100 rpm"}, {"RPM6", "6 rpm", "6 rpm"},  {"RPM3", "3 rpm", "3 rpm"}};
}

// Takes the first list by value and appends to that copy. Nested calls put a table's own fields
// before the readings and its flags after them, and that becomes the order on screen.
std::vector<Col> join(std::vector<Col> a, const std::vector<Col>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const QString kAboveFirst = QStringLiteral("Values apply below the depth specified. If the first depth>0, then "
                                           "scenario values will be used above that depth.");
const QString kBaseMudAbove =
    QStringLiteral("If first depth is  > 0, base scenario mud is assumed when bit is above that depth.");

// Built on the first call and shared by reference from then on. The entries copy the two note
// strings above, so the first call has to come after this file's constants are initialised, not
// from another file's static initialiser. The order of the entries is the order inputTables()
// returns.
const std::vector<InputTable>& tables() {
    static const std::vector<InputTable> t = {
        {"annwts",
         "Annulus Mud Weights",
         {"Use to model a trip where mud has been circulated out at some intermediate depth. No circulation is "
          "occuring"},
         "annwts",
         "amw",
         join({{"DEPTH", "Top", "Top  depth "}, {"FILLWT", "Mud Wt", "Mud wt"}},
              join(readings("Fann reading @ 600 rpm"), {{"CALC", "Calc ?", "Interval in risk calc"}}))},
        {"srgcol",
         "Surge - Initial mud column",
         {"Use to model a trip in, where mud has been circulated out at some intermediate depth.",
          "Depths indicate tops of mud sections when string is out of hole",
          "Once bit depth > section depth, the top of the section will be displaced upwards. ", kBaseMudAbove,
          "If pipe is open, fill mud depths are assumed to match the annulus depths. "},
         "srgcol",
         "suc",
         join({{"DEPTH", "Depth", "Depth"}, {"MUDWT", "Mud Wt", "Mud wt"}},
              join(readings("Fann reading @ 600 rpm"), {{"CALC", "Calc ?", "Interval in risk calc"}}))},
        {"swbcol",
         "Swab - Final mud column",
         {"Use to model a trip out, where mud has been circulated out at some intermediate depth.",
          "Annulus is assumed to be completely full of this mud when the bit is below this depth.",
          "If pipe is open, fill mud is also assumed to have these properties", kBaseMudAbove},
         "swbcol",
         "swc",
         join({{"DEPTH", "Depth", "Depth"}, {"MUDWT", "Mud Wt", "Mud wt"}},
              join(readings("Fann reading @ 600 rpm"), {{"CALC", "Calc ?", "Interval in risk calc"}}))},
        {"swbfill",
         "Swab - Fill mud ",
         {"Use to model a trip out, where mud level drops to fill the void left by the rising string.",
          "Depths indicate tops of of sections where the fill mud properties and method apply",
          "If the mud is just used to top up to surface set method to S",
          "If the mud is circulated so that all mud above the bit is replaced, select method C. This requires the "
          "pipe to be open."},
         "swf",
         "swf",
         join({{"DEPTH", "Depth", "Depth"}, {"FILLWT", "Mud Wt", "Mud wt"}},
              join(readings("Fann reading @ 600 rpm"),
                   {{"CALC", "Calc ?", "Interval in risk calc"}, {"FILLTYPE", "Method", "Fill method", true}})),
         {"S - fill to Surface after each connection", "C - Circulate mud"}},
        {"wobint",
         "WOB Intervals",
         {"This table defines the  base and risk values for WOB over different bit depth intervals", kAboveFirst},
         "wobint",
         "wbi",
         {{"DEPTH", "Top depth", "Top of interval"},
          {"WOB", "Base WOB", "Base WOB"},
          {"WOB1", "WOB Risk 1", "WOB risk values"},
          {"WOB2", "WOB Risk 2", ""},
          {"WOB3", "WOB Risk 3", ""},
          {"WOB4", "WOB Risk 4", ""},
          {"WOB5", "WOB Risk 5", ""}}},
        {"oplint",
         "Overpull Intervals",
         {"This table defines the  base and risk values for Overpull over different bit depth intervals", kAboveFirst},
         "oplint",
         "opi",
         {{"DEPTH", "Top depth", "Top of interval"},
          {"OPULL", "Base Overpull", "Base Overpull"},
          {"OPULL1", "Overpull Risk 1", "Overpull risk values"},
          {"OPULL2", "Overpull Risk 2", ""},
          {"OPULL3", "Overpull Risk 3", ""},
          {"OPULL4", "Overpull Risk 4", ""},
          {"OPULL5", "Overpull Risk 5", ""}}},
        {"fillwts",
         "Pipe Fill Mud Weights",
         {"Used to model a trip with pipe filled with different  layers of mud or floated casing  with empty pipe "
          "sections. No circulation is occuring",
          "Section numbers start from the bottom of the string.  The last section should have length = 99999 to "
          "ensure it reaches the surface"},
         "fillwts",
         "fmw",
         join({{"POS", "Section No", "Section No"},
               {"LENGTH", "Length", "Length"},
               {"FILLWT", "Mud Wt", "Mud Weight"},
               {"SEALED", nullptr, "Sealed"}},
              join(readings("Fann reading @ 600 rpm"), {{"SEALED", "Sealed?", nullptr}})),
         {"Starting from bottom of string"},
         "POS"},
        {"mudprog",
         "Mud Program",
         {"Use to model case where mud is circulated out or mud properties change at specific depths . Usually "
          "applied to drilling scenario."},
         "mudprog",
         "mpr",
         join({{"DEPTH", "Top", "Top of mud section"},
               {"MUDWT", "Mud Wt", "Mudwt"},
               {"DESC", "Description", "Description"}},
              join(readings("Fann reading @ 600rpm", "300 rpm"), {{"CALC", "Calc?", "Interval in risk calc"}}))},
        {"reamint",
         "Reaming intervals and parameters",
         {"This table defines the values for Reaming parameters over different bit depth intervals", kAboveFirst},
         "reamint",
         "rmi",
         {{"DEPTH", "Top Depth", "Top Depth"},
          {"REAMING", "Reaming?", "Reaming flag"},
          {"RPM", "RPM", "Reaming RPM"},
          {"ROP", "Speed", "Reaming Speed"}},
         {"If checked, enter RPM and ROP"}},
    };
    return t;
}

// Picks the row check by table name. A table without one gets an empty function, so its settings
// carry no check.
Check checkFor(const QString& table) {
    // The two interval tables share a check. The name is captured by value because the function
    // outlives this call.
    if (table == u"wobint" || table == u"oplint")
        return [table](data::Dataset& row, bool inserting) {
            // The check gets the table as well as the row. The table is looked up at each check
            // rather than held from the time the form was built.
            return wellbore::intervalProblems(row, inserting, data::table(table));
        };
    if (table == u"reamint")
        return [](data::Dataset& row, bool inserting) {
            return wellbore::reamingProblems(row, inserting, data::table(QStringLiteral("reamint")));
        };
    // The pipe fill check needs only the row itself, so neither the table nor the inserting flag
    // is passed on.
    if (table == u"fillwts")
        return [](data::Dataset& row, bool) { return wellbore::fillProblems(row); };
    return {};
}

} // namespace

// Takes the names from the entries, so the list and the settings cannot drift apart.
QStringList inputTables() {
    QStringList l;
    for (const InputTable& t : tables())
        l << QLatin1String(t.table);
    return l;
}

// Table names in the list are unique, so at most one entry fills the settings; for "wobint" the
// form name becomes "tfwobint". An unknown name gives back default settings, with an empty form
// name and no columns.
TableEditorConfig inputTableConfig(const QString& table) {
    TableEditorConfig c;
    for (const InputTable& t : tables()) {
        if (table != QLatin1String(t.table))
            continue;
        c.formName = QStringLiteral("tf") + table;
        c.table = table;
        c.title = QLatin1String(t.caption);
        c.notes = t.notes;
        c.helpCode = QLatin1String(t.help);
        c.reportCode = QLatin1String(t.report);
        c.panelNotes = t.panelNotes;
        // Only `fillwts` names a sequence field, POS, its section number; for the others the
        // default of the settings stays.
        if (t.sequence)
            c.sequenceField = QLatin1String(t.sequence);
        for (const Col& col : t.cols) {
            // A null title keeps the field out of the grid, as with the panel-only SEALED of
            // `fillwts`.
            if (col.grid)
                c.columns.push_back({QLatin1String(col.field), QLatin1String(col.grid), 0, false, col.upper});
            // Null and empty differ here: WOB2 has the caption "" and so gets a panel field
            // without words under "WOB risk values", while a null caption gives no field at all.
            if (col.panel) {
                PanelField p = panelField(col.field, col.panel);
                p.upperCase = col.upper;
                // The one upper-case field is FILLTYPE, which takes a single letter, S or C, so a
                // narrow box is enough.
                if (col.upper)
                    p.width = 2;
                c.panel.push_back(p);
            }
        }
        // Set from the same name as the columns, so the check always reads the table that the form
        // edits.
        c.rowCheck = checkFor(table);
    }
    return c;
}

// Each form is registered under "tf" and the table name, the same text inputTableConfig sets as
// the form name; the two must stay alike. The name is captured by value, and the settings are
// built afresh for each window.
void registerInputTableForms() {
    for (const QString& t : inputTables())
        registerForm(QStringLiteral("tf") + t,
                     [t](QWidget* parent) { return new TableEditor(inputTableConfig(t), parent); });
}

} // namespace zelkor::app
