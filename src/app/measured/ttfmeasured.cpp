/*
 * Provides four measured-data windows from one class, each described by an entry in windows() that
 * measuredConfig() turns into an editor configuration. The user edits the copy in table1_, which
 * loadCopy() fills from stored() and storeCopy() writes back and saves. Import and the FF
 * calculation go through reload(), which commits the copy, runs the dialog, then loads the table
 * again and refills the copy. cfg_.table selects what is special to one window, such as the depth
 * check and the carried values of mdtad.
 */
#include "measured/ttfmeasured.h"

#include "common/forms.h"
#include "common/messages.h"
#include "measured/tdfffcalc.h"
#include "measured/tdfimportmd.h"
#include "measured/tdfimptab.h"
#include "measured/ttfimpfmt.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "shell/context.h"
#include "wellbore/inputchecks.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

// One entry feeds both views of a field: grid is the column title, panel the label in the edit
// panel. Entries that give no column go to panel column 0.
struct Col {
    const char* field;
    const char* grid;
    const char* panel;
    int column = 0; // of the edit panel
};

struct MeasuredWindow {
    const char* table;
    const char* title;
    const char* report;
    std::vector<Col> cols;
};

std::vector<Col> join(std::vector<Col> a, const std::vector<Col>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The column list shared by the hydraulics and the surge and swab windows. They differ in one
// entry, SPEED for swab and ROP otherwise, so both have 19. The order of the entries is the order
// of the grid columns and of the panel fields.
std::vector<Col> readings(bool swab) {
    std::vector<Col> c = {{"DATE", "Date", "Date"},         {"TIME", "Time", "Time"},
                          {"DEPTH", "Depth", "Depth"},      {"FLOW", "Flow Rate", "Flow rate"},
                          {"SPP", "SPP", "Measured SPP"},   {"ECD", "ECD", "Measured ECD"},
                          {"ESD", "ESD", "Calculated ESD"}, {"MUDWT", "MudWt", "Mud wt"}};
    // The fann captions of these windows: "Fan readings   600", " 300", "200" ...
    std::vector<Col> f = {{"RPM600", "600 rpm", "Fan readings   600", 1},
                          {"RPM300", "300 rpm", " 300", 1},
                          {"RPM200", "200 rpm", "200", 1},
                          {"RPM100", "100 rpm", "100", 1},
                          {"RPM6", "6 rpm", "6", 1},
                          {"RPM3", "3 rpm", "3", 1}};
    c = join(c, f);
    c.push_back({"RPM", "RPM", "RPM"});
    if (swab)
        c.push_back({"SPEED", "StrVelocity", "String Velocity"});
    else
        c.push_back({"ROP", "ROP", "Drilling ROP"});
    c.push_back({"CUTRET", "Cuttings", "Cuttings return level"});
    c.push_back({"DAPC", "DAPC Press", "Meas DAPC Pressure"});
    c.push_back({"AGSPOS", "AGS Pos", "AGS position"});
    return c;
}

// Built once, on the first call, and shared afterwards. The table string is the key:
// measuredConfig() searches by it and registerMeasuredForms() passes the same four names, so a new
// window needs an entry in both places.
const std::vector<MeasuredWindow>& windows() {
    static const std::vector<MeasuredWindow> w = {
        {"mdtad",
         "Actual Torque and Drag data",
         "mdt",
         {{"DEPTH", "Depth", "Depth"},
          {"STAND", "Stand", "Stand no"},
          {"PUHL", "P/U HkLd", "Pick Up Hook Load"},
          {"SOHL", "S/O HkLd", "Slack Off Hook Load"},
          {"ROHL", "ROB HkLd", "Rot Off Bot Hook Load"},
          {"OBT", "OffBotTrq", "Off Bottom Torque"},
          {"DTQ", "DrillTrq", "Drilling Torque"},
          {"STQ", "StaticTrq", "Static Torque"},
          {"WOB", "WOB", "Weight on Bit"},
          {"OVERPULL", "Overpull", "Overpull"},
          {"REAMING", "Reaming?", "Reaming flag"},
          {"RPM", "RPM", "Reaming RPM"},
          {"ROP", "ROP", "Reaming ROP"},
          {"SPEED", "TrpSpeed", "Trip speed"},
          {"FLOW", "FlowRate", "Flow rate"},
          {"MUDWT", "MudWt", "Mud wt", 1},
          {"RPM600", "600 rpm", "Fann 600 rpm", 1},
          {"RPM300", "300 rpm", "Fann 300 rpm", 1},
          {"RPM200", "200 rpm", "Fann 200 rpm", 1},
          {"RPM100", "100 rpm", "Fann 100 rpm", 1},
          {"RPM6", "6 rpm", "Fann 6 rpm", 1},
          {"RPM3", "3 rpm", "Fann 3 rpm", 1},
          {"PUFF", "Pick Up FF", "Pick Up FF", 1},
          {"SOFF", "Slack Off FF", "Slack Off FF", 1},
          {"TQFF", "Torque FF", "Torque FF", 1}}},
        {"mdhyd", "Hydraulics Measured Data", "mdh", readings(false)},
        {"mdsas", "Surge and Swab Measured Data", "mds", readings(true)},
        {"rockmech",
         "Rock Mechanics",
         "rkm",
         {{"DEPTH", "Depth", "Top depth"},
          {"TVD", "TVD", "TVD"},
          {"FGMIN", "FG Min", "Fracture Gradient Min"},
          {"FGMAX", "FG Max", "Fracture Gradient Max"},
          {"PPMIN", "PP Min", "Pore Pressure Min"},
          {"PPMAX", "PP Max", "Pore Pressure Max"},
          {"CGLOW", "CG Low", "Collapse Gradient low risk"},
          {"CGMED", "CG Med", "Collapse Gradient  medium risk"},
          {"CGHI", "CG High", " Collapse Gradient  high risk"}}},
    };
    return w;
}

bool isFf(const QString& field) {
    return field == u"PUFF" || field == u"SOFF" || field == u"TQFF";
}

// What the window carries from the current row into a new one.
const char* const kCarried[] = {"DEPTH", "STAND",  "DTQ",    "STQ",    "WOB",    "REAMING", "RPM", "ROP",
                                "MUDWT", "RPM600", "RPM300", "RPM200", "RPM100", "RPM6",    "RPM3"};

} // namespace

// A table name without an entry falls through the loop and returns a configuration with nothing
// filled in, so callers must pass one of the names in windows().
TableEditorConfig measuredConfig(const QString& table) {
    TableEditorConfig c;
    for (const MeasuredWindow& w : windows()) {
        if (table != QLatin1String(w.table))
            continue;
        c.formName = QStringLiteral("tf") + (table == u"rockmech" ? QStringLiteral("rockmech") : table);
        c.table = table;
        c.title = QLatin1String(w.title);
        c.reportCode = QLatin1String(w.report);
        c.helpCode = table;
        for (const Col& col : w.cols) {
            DatasetColumn dc{QLatin1String(col.field), QLatin1String(col.grid)};
            PanelField p = panelField(col.field, col.panel);
            p.column = col.column;
            // The three FF fields are shown as calculated results: locked and given the disabled
            // colour in both the grid and the panel.
            if (isFf(p.field)) {
                dc.readOnly = true;
                dc.background = p.background = data::utilColor(data::disabledcolour);
                p.readOnly = true;
            }
            // A heading belongs to the field that starts a group. In mdtad MUDWT is the first
            // field of the second panel column; the hydraulics and swab windows also have a MUDWT,
            // but in the first column, hence the test on the table.
            if (table == u"mdtad" && p.field == u"MUDWT")
                p.heading = QStringLiteral("Mud properties");
            if (p.field == u"PUFF")
                p.heading = QStringLiteral("Calculated FF values");
            c.columns.push_back(dc);
            c.panel.push_back(p);
        }
    }
    return c;
}

Ttfmeasured::Ttfmeasured(const QString& table, QWidget* parent) : TableEditor(measuredConfig(table), parent) {
    connect(addButton(QStringLiteral("btnimport"), translatetext(QStringLiteral("&Import"))), &QPushButton::clicked,
            this, &Ttfmeasured::btnimportClick);
    if (cfg_.table == u"mdtad") {
        QPushButton* ff = addButton(QStringLiteral("btnff"), translatetext(QStringLiteral("&FF Calculation")));
        ff->setToolTip(translatetext(QStringLiteral("Calculate FFs from Hookloads")));
        connect(ff, &QPushButton::clicked, this, &Ttfmeasured::btnffClick);
        auto* note = new QLabel(translatetext(QStringLiteral("Use trip speed when tripping ROP when Reaming")), this);
        note->setObjectName(QStringLiteral("labspeed"));
        note->setStyleSheet(QStringLiteral("color: green;"));
        addBesideControl(QStringLiteral("editspeed"), note);
        // The current row has to be read before the insert, while it is still current.
        // rowInserted() then writes the values into the new row. Inserts made while loading carry
        // nothing.
        table1_.beforeInsert = [this](Dataset&) {
            if (!loading())
                rememberRow();
        };
    }
    if (cfg_.table == u"rockmech")
        connect(addButton(QStringLiteral("btncopy"), translatetext(QStringLiteral("&Copy"))), &QPushButton::clicked,
                this, &Ttfmeasured::btncopyClick);
    if (QPushButton* b = findChild<QPushButton*>(QStringLiteral("btnimport")))
        b->setToolTip(translatetext(QStringLiteral("Import survey data from text file")));
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, &Ttfmeasured::titleClick);
}

Status Ttfmeasured::loadCopy() {
    return data::showtable(stored(), table1_, cfg_.definition, true);
}

Status Ttfmeasured::storeCopy() {
    // If the copy cannot be stored, the save is skipped, so a failed transfer is not written out
    // as the scenario's data.
    if (Status st = data::storetable(stored(), table1_, cfg_.definition, true); !st)
        return st;
    return data::savescen(stored(), cfg_.table);
}

void Ttfmeasured::afterFill() {
    if (cfg_.table != u"mdtad")
        return;
    // Only mdtad needs the operation and the joint length, which rememberRow() uses to step to the
    // next depth. With no scenario row the length stays 0, and a new row then repeats the depth of
    // the current one.
    const Dataset& scen = data::table(QStringLiteral("scenario"));
    QString op;
    double joint = 0;
    if (scen.active() && !scen.isEmpty()) {
        if (const data::Field* f = scen.findField(QStringLiteral("operation")))
            op = f->asString();
        if (const data::Field* f = scen.findField(QStringLiteral("jointlen")))
            joint = f->asFloat();
    }
    // The second letter decides, in either case: "POOH" counts as pulling out, "RIH" does not. A
    // text shorter than two letters counts as not pulling out, and the size test keeps op[1]
    // within range.
    pullingOut_ = op.size() >= 2 && op[1].toUpper() == u'O';
    // The factor puts the joint length in the same units as the depths it is added to.
    jointLen_ = joint * data::unitfactor(1);
}

QString Ttfmeasured::firstPanelField() const {
    return QStringLiteral("DEPTH");
}

// Returns the messages for the row, an empty list meaning it is accepted; windows other than mdtad
// accept every row here. A missing depth ends the check at once, as there is nothing to compare
// with the other rows.
QStringList Ttfmeasured::checkRow(Dataset& row, bool inserting) {
    if (cfg_.table != u"mdtad")
        return {};
    QStringList problems;
    const data::Field& depth = row.fieldByName(QStringLiteral("DEPTH"));
    if (depth.isNull()) {
        problems << translatetext(QStringLiteral("Enter depth"));
        return problems;
    }
    if (wellbore::depthRepeated(row, QStringLiteral("DEPTH"), inserting, stored()))
        problems << translatetext(QStringLiteral("Item with same depth already exists"));
    return problems;
}

void Ttfmeasured::rememberRow() {
    // Cleared before the empty test, so an insert into an empty table cannot pick up values from
    // an earlier row.
    carried_.clear();
    if (table1_.isEmpty())
        return;
    for (const char* f : kCarried)
        carried_.insert(QLatin1String(f), table1_.value(QLatin1String(f)));
    // Moves the new row one joint and one stand along. From depth 1000 and stand 12 with a joint
    // of 30, pulling out gives 970 and 11, otherwise 1030 and 13. An empty depth or stand is
    // carried as empty, not counted from zero.
    const double sign = pullingOut_ ? -1.0 : 1.0;
    const QVariant depth = carried_.value(QStringLiteral("DEPTH"));
    if (!depth.isNull())
        carried_[QStringLiteral("DEPTH")] = data::vartofloat(depth) + sign * jointLen_;
    const QVariant stand = carried_.value(QStringLiteral("STAND"));
    if (!stand.isNull())
        carried_[QStringLiteral("STAND")] = data::vartoint(stand) + int(sign);
}

// The base class sets up the new row first, so the carried values overwrite what it put in those
// fields. The list is emptied afterwards so the values serve one insert.
void Ttfmeasured::rowInserted() {
    TableEditor::rowInserted();
    if (cfg_.table != u"mdtad" || loading())
        return;
    for (auto it = carried_.cbegin(); it != carried_.cend(); ++it)
        table1_.setValue(it.key(), it.value());
    carried_.clear();
}

// Runs a dialog that may change the stored table, then shows the result. A row that is refused on
// posting stops everything before the dialog opens, leaving the user in that row.
void Ttfmeasured::reload(const std::function<void()>& between) {
    if (!runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    // Must come before the dialog: the load and fill() below replace the copy, and edits not yet
    // committed would be lost.
    commit();
    const int rec = table1_.recNo();
    between();
    Status loaded;
    {
        // The inner braces end the loading state before fill() runs. A load failure is reported,
        // and the copy is refilled all the same.
        const LoadingGuard loading = loadingScope();
        loaded = data::loadscen(stored(), cfg_.table);
    }
    showfailure(loaded);
    fill();
    // Returns to the same row number, not the same data. If row 5 was current and only 3 rows
    // remain, the cursor stays where fill() left it.
    if (rec > 0 && rec <= table1_.recordCount())
        runGuarded([&] { table1_.setRecNo(rec); });
}

void Ttfmeasured::btnimportClick() {
    reload([this] { Tdfimportmd::showfor(cfg_.table, this); });
}

void Ttfmeasured::btnffClick() {
    if (loading())
        return;
    reload([this] {
        // Set inside the callback, after reload() has posted the open row, because posting can
        // change the row's number. The dialog is opened after it, so the number is in place by
        // then.
        shell::context().xint = table1_.recNo();
        Tdfffcalc::showfor(this);
    });
}

void Ttfmeasured::btncopyClick() {
    const QString dir = copyTableFrom(QStringLiteral("Rock Mechanics Data"));
    // No folder came back, so there is nothing to copy and the rows stay as they are.
    if (dir.isEmpty())
        return;
    showfailure(data::importscenvalue(QStringLiteral("rockmech"), dir));
    fill(); // the copy again, its empty cells kept empty
}

void Ttfmeasured::titleClick(int column) {
    // The mdtad window does not sort by title. The range test comes before the index into
    // cfg_.columns.
    if (cfg_.table == u"mdtad" || column < 0 || column >= cfg_.columns.size())
        return;
    const QString field = cfg_.columns[column].field;
    QString order;
    // Depth sorts in the three remaining windows, date with time as second key in the hydraulics
    // and swab windows, and TVD in rock mechanics. Other titles leave the order empty and do
    // nothing.
    if (field == u"DEPTH")
        order = QStringLiteral("depth");
    else if (field == u"DATE" && cfg_.table != u"rockmech")
        order = QStringLiteral("date;time");
    else if (field == u"TVD" && cfg_.table == u"rockmech")
        order = QStringLiteral("tvd");
    if (order.isEmpty())
        return;
    // The open row is posted before the order changes; if it is refused, the sort is given up and
    // the row stays open.
    if (!runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    runGuarded([&] { table1_.setIndexFieldNames(order); });
}

void registerMeasuredForms() {
    for (const char* t : {"mdtad", "mdhyd", "mdsas", "rockmech"}) {
        const QString table = QLatin1String(t);
        // The lambda holds its own copy of the table name, since it is called long after the loop
        // variable is gone. The registered name is built like formName in measuredConfig(), for
        // example "tfmdtad", and the two must stay equal.
        registerForm(QStringLiteral("tf") + table, [table](QWidget* parent) { return new Ttfmeasured(table, parent); });
    }
    registerForm(QStringLiteral("tfimpfmt"), [](QWidget* parent) { return new Ttfimpfmt(parent); });
    registerForm(QStringLiteral("dfimptab"), [](QWidget* parent) { return new Tdfimptab(parent); });
}

} // namespace zelkor::app
