/*
 * Fills a private list from a stored table, shows it in a modal grid and hands the picked row back
 * through the fields of the shell context. The base class runs the sequence: run calls prepare,
 * which has the subclass fill the list, then the dialog ends in answer or cancelled, and finished
 * follows either one. The request and the reply share the same context fields, so a caller sets
 * them just before run and reads them straight after. The accessors at the end hand out shared
 * dialogs, which is why the list is rebuilt on each run instead of in the constructor.
 */
#include "plotdef/lookups.h"

#include "common/datasetmodel.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/modalresult.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plotdef/plotdefs.h"
#include "shell/context.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::FieldType;

namespace {

// Both sides of a comparison go through this, so a stored code and the context's code match
// whatever blanks surround them.
QString code(const QString& s) {
    return plotdef::plotcode(s.trimmed());
}

// A physical row's text of a field of a global table ("" without the field).
QString cellText(const Dataset& ds, int row, int field) {
    // A negative index means the table has no such field, so an optional column such as legend or
    // desc shows as empty text instead of stopping the whole list.
    return field < 0 ? QString() : ds.cellString(row, field);
}

} // namespace

// Builds the window once, with the grid still without data, because the subclass's fill can't be
// called from a base constructor. The first column holds the short key and gets width 8, the
// others 30.
PlotLookup::PlotLookup(const QString& name, const QString& caption, const QString& instruction,
                       const QList<QPair<QString, QString>>& columns, QWidget* parent)
    : QDialog(parent), rows_(QStringLiteral("table1")) {
    setObjectName(name);
    setWindowTitle(caption);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { showhelp(QStringLiteral("luplot")); });
    auto* lay = new QVBoxLayout(this);
    auto* label = new QLabel(instruction, this);
    label->setObjectName(QStringLiteral("Label1"));
    lay->addWidget(label);
    model_ = new DatasetModel(this);
    QList<DatasetColumn> cols;
    for (const auto& [field, title] : columns)
        cols.push_back({field, title, field == columns.front().first ? 8 : 30, true});
    model_->setColumns(cols);
    grid_ = new DatasetGrid(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(grid_, 1);
    lookupButtons(
        this, lay, grid_, [this] { pick(); }, [this] { reject(); });
    setFixedSize(440, 380);
}

// The model is a child of the dialog and is destroyed later than the member rows_, so it has to
// let go of the dataset here or it would point at a dead one.
PlotLookup::~PlotLookup() {
    model_->setDataset(nullptr);
}

// The model is detached before the rows are closed and rebuilt, since the grid would otherwise
// read a dataset whose fields are changing. It is attached again once fill has finished.
void PlotLookup::prepare() {
    translated_.translateIfChanged(this);
    model_->setDataset(nullptr);
    rows_.close();
    fill();
    rows_.invalidateOrder();
    model_->setDataset(&rows_);
    grid_->setDatasetModel(model_);
    // fill has already chosen the current row, and this brings the grid's selection to it.
    grid_->syncToDataset();
}

// Centres the dialog by taking half its size from the middle of the free screen area. On a free
// area of 1920 by 1080 at the origin, the middle is (959,539) and the dialog's own centre
// (219,189), so it opens at (740,350).
int PlotLookup::run() {
    prepare();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    const int result = execdialog(this);
    finished();
    return result;
}

void PlotLookup::pick() {
    answer();
}

void PlotLookup::cancel() {
    cancelled();
}

// Esc, Cancel and the frame's close button all come here.
void PlotLookup::reject() {
    // The context is put into its cancelled state before done ends the dialog, so the caller finds
    // it settled when run returns.
    cancel();
    done(int(ModalResult::Cancel));
}

// --- Curves and lines -------------------------------------------------------------

Tdflucurve::Tdflucurve(QWidget* parent)
    : Tdflucurve(QStringLiteral("dflucurve"), QStringLiteral("Lookup curve number for shading"),
                 QStringLiteral("Double click on  curve to select or highlight and click OK"), QStringLiteral("Curve"),
                 QStringLiteral("dplcrv"), parent) {}

// Takes the captions and the table as parameters, so the line lookup can share all the reading and
// answering code and differ in texts and source table alone.
Tdflucurve::Tdflucurve(const QString& name, const QString& caption, const QString& instruction, const QString& first,
                       const QString& table, QWidget* parent)
    : PlotLookup(name, caption, instruction, {{QStringLiteral("no"), first}, {QStringLiteral("legend"), "Legend"}},
                 parent),
      table_(table) {}

void Tdflucurve::fill() {
    const shell::Context& ctx = shell::context();
    const QString plot = code(ctx.xstring);
    rows_.addField(QStringLiteral("no"), FieldType::Integer);
    rows_.addField(QStringLiteral("legend"), FieldType::WideString, 24);
    rows_.createDataSet();
    // The graph's rows, compared whole: no filter text is built from the code.
    const Dataset& src = data::table(table_);
    const int cP = src.fieldIndex(QStringLiteral("plot")), cG = src.fieldIndex(QStringLiteral("graph")),
              cN = src.fieldIndex(QStringLiteral("no")), cL = src.fieldIndex(QStringLiteral("legend"));
    // Without the plot, graph or no field the list stays empty, while a missing legend costs just
    // its text. The loop reads physical rows, so the table's current row doesn't move.
    if (src.active() && cP >= 0 && cG >= 0 && cN >= 0)
        for (int r = 0; r < src.physicalCount(); ++r)
            if (code(src.cellString(r, cP)) == plot && src.cell(r, cG).toInt() == ctx.xno) {
                const int n = rows_.appendRaw();
                rows_.setCell(n, 0, src.cell(r, cN));
                rows_.setCell(n, 1, cellText(src, r, cL));
            }
    rows_.setIndexFieldNames(QStringLiteral("no"));
    // The cursor goes to the caller's number, or back to the first row if the graph lacks it. With
    // rows 1, 2 and 5, an xint of 5 opens on row 5 and an xint of 4 on row 1.
    rows_.first();
    if (!rows_.findKey({ctx.xint}))
        rows_.first();
}

void Tdflucurve::answer() {
    shell::context().xint = rows_.active() && !rows_.isEmpty() ? rows_.asInteger(QStringLiteral("no")) : 0;
}

void Tdflucurve::cancelled() {
    shell::context().xcode.clear(); // the caller's number stays in xint
}

void Tdflucurve::finished() {
    Dataset& src = data::table(table_);
    if (src.active())
        src.setIndexFieldNames(QStringLiteral("plot;graph;no"));
}

Tdfluline::Tdfluline(QWidget* parent)
    : Tdflucurve(QStringLiteral("dfluline"), QStringLiteral("Lookup line number for shading"),
                 QStringLiteral("Double click on line to select or highlight and click OK"), QStringLiteral("Line"),
                 QStringLiteral("dpllin"), parent) {}

// --- Fields of a table definition -------------------------------------------------

Tdflufield::Tdflufield(QWidget* parent)
    : PlotLookup(
          QStringLiteral("dflufield"), QStringLiteral("Lookup field for plot"),
          QStringLiteral("Double click on  field to select or highlight and click OK"),
          {{QStringLiteral("field"), QStringLiteral("Field")}, {QStringLiteral("desc"), QStringLiteral("Description")}},
          parent) {}

// Table name, type and current field are compared trimmed and in one letter case, so differences
// in padding or case don't lose a row.
void Tdflufield::fill() {
    const shell::Context& ctx = shell::context();
    const QString table = ctx.xstring.trimmed().toLower();
    const int unit = ctx.xint;
    const QString current = ctx.xcode.trimmed().toUpper();
    rows_.addField(QStringLiteral("field"), FieldType::WideString, 10);
    rows_.addField(QStringLiteral("desc"), FieldType::WideString, 40);
    rows_.addField(QStringLiteral("unittype"), FieldType::Integer);
    rows_.addField(QStringLiteral("no"), FieldType::Float);
    rows_.createDataSet();
    const Dataset& src = data::table(QStringLiteral("fields"));
    const int cT = src.fieldIndex(QStringLiteral("table")), cF = src.fieldIndex(QStringLiteral("field")),
              cY = src.fieldIndex(QStringLiteral("type")), cU = src.fieldIndex(QStringLiteral("unittype")),
              cN = src.fieldIndex(QStringLiteral("no")), cD = src.fieldIndex(QStringLiteral("desc"));
    if (src.active() && cT >= 0 && cF >= 0 && cY >= 0 && cU >= 0)
        for (int r = 0; r < src.physicalCount(); ++r) {
            if (src.cellString(r, cT).trimmed().toLower() != table || src.cellString(r, cY).trimmed().toUpper() != u"F")
                continue;
            const int u = src.cell(r, cU).toInt();
            // With xflag off every category passes. With it on, a unit below 1 accepts any row
            // whose category is above 0, and a unit of 1 or more accepts just its own: unit 0
            // drops category 0 but keeps 1 and 3, while unit 3 keeps 3 alone.
            if (ctx.xflag && (unit < 1 ? u > 0 : u != unit))
                continue;
            const int n = rows_.appendRaw();
            rows_.setCell(n, 0, src.cellString(r, cF));
            rows_.setCell(n, 1, cellText(src, r, cD));
            rows_.setCell(n, 2, u);
            rows_.setCell(n, 3, cN >= 0 ? src.cell(r, cN) : QVariant());
        }
    // The columns unittype and no are not shown in the grid; they are copied so the list can be
    // sorted by category and then by number.
    rows_.setIndexFieldNames(QStringLiteral("unittype;no"));
    // The last row stays current when the caller's field is not in the list. The search counts in
    // sorted order, so it has to follow the choice of index, and it stops at the first match.
    rows_.last();
    for (int r = 1; r <= rows_.recordCount(); ++r)
        if (rows_.valueAt(r, 0).toString().trimmed().toUpper() == current) {
            rows_.setRecNo(r);
            break;
        }
}

// Trailing blanks of the stored name are cut, so the caller gets the bare field name.
void Tdflufield::answer() {
    shell::context().xcode =
        rows_.active() && !rows_.isEmpty() ? data::rtrim(rows_.asString(QStringLiteral("field"))) : QString();
}

void Tdflufield::cancelled() {
    shell::context().xcode.clear();
}

void Tdflufield::finished() {
    Dataset& fields = data::table(QStringLiteral("fields"));
    if (fields.active())
        fields.setIndexFieldNames(QStringLiteral("table;no"));
}

// --- Fields of a log table --------------------------------------------------------

Tdflulog::Tdflulog(QWidget* parent)
    : PlotLookup(
          QStringLiteral("dflulog"), QStringLiteral("Lookup Log Curve for plot"),
          QStringLiteral("Double click on  field to select or highlight and click OK"),
          {{QStringLiteral("field"), QStringLiteral("Field")}, {QStringLiteral("desc"), QStringLiteral("Description")}},
          parent) {}

// Takes every field of the log table, with no test of type or unit. The context is writable here,
// unlike in the other lists, because the caller's xcode is cleared at the end.
void Tdflulog::fill() {
    shell::Context& ctx = shell::context();
    const QString table = ctx.xstring.trimmed().toUpper();
    rows_.addField(QStringLiteral("field"), FieldType::WideString, 10);
    rows_.addField(QStringLiteral("desc"), FieldType::WideString, 40);
    rows_.createDataSet();
    const Dataset& src = data::table(QStringLiteral("logfld"));
    const int cT = src.fieldIndex(QStringLiteral("table")), cF = src.fieldIndex(QStringLiteral("field")),
              cD = src.fieldIndex(QStringLiteral("desc"));
    if (src.active() && cT >= 0 && cF >= 0)
        for (int r = 0; r < src.physicalCount(); ++r)
            if (src.cellString(r, cT).trimmed().toUpper() == table) {
                const int n = rows_.appendRaw();
                rows_.setCell(n, 0, src.cellString(r, cF));
                rows_.setCell(n, 1, cellText(src, r, cD));
            }
    rows_.setIndexFieldNames(QStringLiteral("field"));
    rows_.first();
    // Nothing is answered until the user chooses.
    ctx.xcode.clear();
}

void Tdflulog::answer() {
    shell::context().xcode =
        rows_.active() && !rows_.isEmpty() ? data::rtrim(rows_.asString(QStringLiteral("field"))) : QString();
}

void Tdflulog::cancelled() {
    shell::context().xcode.clear();
}

// --- The kept instances -----------------------------------------------------------

namespace {
// A dialog belongs to the top-level window around the caller's widget; without a caller it takes
// the active window, which can be null.
QWidget* owner(QWidget* parent) {
    return parent ? parent->window() : QApplication::activeWindow();
}
} // namespace

Tdflucurve& dflucurve(QWidget* parent) {
    return sharedDialog<Tdflucurve>(owner(parent));
}
Tdfluline& dfluline(QWidget* parent) {
    return sharedDialog<Tdfluline>(owner(parent));
}
Tdflufield& dflufield(QWidget* parent) {
    return sharedDialog<Tdflufield>(owner(parent));
}
Tdflulog& dflulog(QWidget* parent) {
    return sharedDialog<Tdflulog>(owner(parent));
}

} // namespace zelkor::app
