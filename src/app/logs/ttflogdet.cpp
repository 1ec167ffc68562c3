/*
 * Shows one log table in an editable grid and lets the user sort, search, filter, export and print
 * it. The first show takes the table name from the shell context and opens the table through the
 * log pool; from then on the window holds a pool handle and looks the dataset up through it. The
 * grid's columns turn stored values into display units and typed text back into stored values.
 * Posts and deletes set an edited flag, which decides whether the table is written when the window
 * closes or a dialog is about to run. The model and the navigator have to drop the dataset before
 * its pool entry is given up.
 */
#include "logs/ttflogdet.h"

#include "common/busy.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "common/messages.h"
#include "common/tableeditor.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "logs/logdata.h"
#include "logs/logdialogs.h"
#include "logs/logregistry.h"
#include "shell/context.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::DatasetState;
using data::FieldType;
using data::translatetext;

namespace {

// Also a marker: orderColumns finds the ordered columns by whether their title has a background.
const QColor kOrderColour(166, 202, 240); // sky blue

QString tr_(const char* text) {
    return translatetext(QString::fromLatin1(text));
}

// A grid column over a log field: what it shows in display units, the text an
// edit starts from, and the stored value typed text gives.
DatasetColumn logColumn(const data::FieldDef& def, int unitType) {
    DatasetColumn c;
    c.field = def.name;
    c.caption = def.name;
    const FieldType type = def.type;
    const bool time = def.name.compare(QLatin1String("TIME"), Qt::CaseInsensitive) == 0;
    // A full stamp, YYYY-MM-DD hh:mm:ss, takes 19 characters. Text columns follow the field size
    // within 6 to 30, so a size of 4 gives 6 and a size of 50 gives 30.
    c.width =
        time ? 19 : (type == FieldType::WideString || type == FieldType::String ? std::clamp(def.size, 6, 30) : 10);
    // The unit in force under the caption, as every table editor shows it.
    if (unitType >= 1 && unitType <= data::kUnitCategoryCount)
        c.unit = data::unitlabel(unitType);
    // Booleans keep their check boxes; every other kind shows and is typed in display units.
    if (type == FieldType::Boolean)
        return c;
    // The lambdas outlive this call, so they capture type and unit by value and not the field
    // definition, which is only a reference here.
    c.format.show = [type, unitType](const QVariant& v, const RowValue&) {
        return logs::logcelltext(v, type, unitType);
    };
    c.format.read = [type, unitType, time](const QString& text, const RowValue&) -> QVariant {
        const QString t = text.trimmed();
        // A cleared cell stores null for numbers, dates and times. Text kinds are let through,
        // because an empty text is a value of its own there.
        if (t.isEmpty() && type != FieldType::WideString && type != FieldType::String && type != FieldType::Memo)
            return QVariant();
        // A field named TIME is read as a stamp whatever its declared type, so this test has to
        // come before the switch on type.
        if (time || type == FieldType::DateTime) {
            // The digits in order over 2000-01-01 00:00:00: with or without separators alike.
            return data::stamptodatetime(t);
        }
        switch (type) {
        case FieldType::Float:
        case FieldType::Integer: {
            QString n = t;
            // Thousands separators are dropped before reading: 1,234.5 is read as 1234.5.
            n.remove(u',');
            // Read whole: text after a number is refused, never cut short; a
            // whole number must lie within 32 bits.
            const data::TypedNumber typed = data::readtypednumber(n);
            int whole = 0;
            // The second test runs for integer fields alone and fills whole; for floats whole
            // stays 0 and is not used.
            if (!typed.read || (type == FieldType::Integer && !data::typedinteger(n, QString(), whole)))
                throw DatasetError(QStringLiteral("'%1' is not a valid %2 value")
                                       .arg(text, type == FieldType::Float ? QStringLiteral("floating point")
                                                                           : QStringLiteral("integer")));
            if (type == FieldType::Integer)
                return whole;
            // Floats go from the display unit to the stored one here, the reverse of what show
            // does. Integers were returned above just as typed.
            return logs::logstorednumber(n, unitType);
        }
        case FieldType::Date: {
            const QDate d = data::readshortdate(t);
            if (!d.isValid())
                throw DatasetError(QStringLiteral("'%1' is not a valid date").arg(text));
            return d;
        }
        case FieldType::Time: {
            // Single digits are accepted, so 9:5:0 gives 09:05:00.
            const QTime tm = QTime::fromString(t, QStringLiteral("h:m:s"));
            if (!tm.isValid())
                throw DatasetError(QStringLiteral("'%1' is not a valid time").arg(text));
            return tm;
        }
        default:
            // Text is stored as typed, with its outer blanks; the trimmed copy serves the other
            // kinds.
            return text;
        }
    };
    return c;
}

} // namespace

// Pairs fields with unit types by position, so unitTypes has to be in field order. A list that is
// too short is allowed: with five fields and three unit types, the last two get 0, which means no
// unit.
QList<DatasetColumn> logcolumns(const Dataset& ds, const std::vector<int>& unitTypes) {
    QList<DatasetColumn> columns;
    for (int f = 0; f < ds.fieldCount(); ++f)
        columns << logColumn(ds.fieldDefs()[size_t(f)], size_t(f) < unitTypes.size() ? unitTypes[size_t(f)] : 0);
    return columns;
}

// Builds the widgets only. No table is opened until the first show, so the caller can still set
// the context's xcode after constructing the window.
Ttflogdet::Ttflogdet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tflogdet"));
    setWindowTitle(tr_("Data for log table "));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    resize(1000, 600);
}

Ttflogdet::~Ttflogdet() {
    // Freed without a close (the program ends): nothing is written, the pool entry is let go.
    detach();
    // After a normal close the handle is already 0 and this is skipped. The callbacks capture this
    // window, so they are cleared before the entry is let go; a later post on the dataset would
    // otherwise call into a destroyed object.
    if (handle_ > 0) {
        if (Dataset* ds = data::logpoolset(handle_)) {
            ds->afterPost = nullptr;
            ds->afterDelete = nullptr;
        }
        data::releaselogpool(handle_);
    }
}

// Looks the dataset up on each call instead of keeping a pointer, since closeTable and openTable
// replace the pool entry. Returns null when no table is open or the set is inactive, and callers
// have to test for that.
Dataset* Ttflogdet::dataset() const {
    Dataset* ds = handle_ > 0 ? data::logpoolset(handle_) : nullptr;
    return ds && ds->active() ? ds : nullptr;
}

void Ttflogdet::build() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);
    auto* top = new QHBoxLayout;
    lay->addLayout(top);
    auto button = [&](QBoxLayout* where, const char* name, const char* caption, const char* hint = nullptr) {
        auto* b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        if (hint)
            b->setToolTip(tr_(hint));
        // A click leaves the focus where it was, so a cell editor may still be open when a
        // button's action starts. That is why the actions that depend on the records call
        // commitEdit themselves.
        b->setFocusPolicy(Qt::NoFocus);
        where->addWidget(b);
        return b;
    };
    connect(button(top, "btnexit", "Exit", "Exit"), &QPushButton::clicked, this, &QWidget::close);
    connect(button(top, "btnprint", "Print", "Print"), &QPushButton::clicked, this, &Ttflogdet::print);
    button(top, "btnview", "Preview", "Preview listing");
    connect(button(top, "btnhelp", "Help", "Help"), &QPushButton::clicked, this,
            [] { showhelp(QStringLiteral("logdata")); });
    nav_ = new DatasetNavigator(this);
    nav_->setConfirmDelete(true);
    top->addWidget(nav_);
    // The dialogs that add data or curves to the table: each is offered once
    // it is part of the program.
    struct DialogButton {
        const char *name, *caption, *form;
        // How runDialog treats the form: reopen loads the table again afterwards, handle passes
        // the pool handle, and name_ passes the table name and filter text.
        bool reopen, handle, name_;
    };
    static const DialogButton kDialogs[] = {
        {"btnimport", "&Import", "dfimportlog", false, true, false},
        {"btnsample", "Create Sampled Log", "dflogsamp", false, false, true},
        {"btntimedepth", "Time to Depth", "dftimedepth", true, true, false},
        {"btntvd", "Add TVD", "dflogtvd", true, true, false},
        {"btncalc", "Calculations", "dflogcalc", true, false, true},
    };
    for (const DialogButton& d : kDialogs) {
        QPushButton* b = button(top, d.name, d.caption);
        // Kept on the button so that showEvent can look up whether this form is registered.
        b->setProperty("form", QString::fromLatin1(d.form));
        dialogButtons_ << b;
        const QString form = QString::fromLatin1(d.form);
        connect(b, &QPushButton::clicked, this, [this, d, form] { runDialog(form, d.reopen, d.handle, d.name_); });
    }
    connect(button(top, "btnexport", "Export"), &QPushButton::clicked, this, &Ttflogdet::exportData);
    top->addStretch(1);

    auto* bar = new QHBoxLayout;
    lay->addLayout(bar);
    bar->addWidget(new QLabel(tr_("Search for"), this));
    edtsearch_ = new QLineEdit(this);
    edtsearch_->setObjectName(QStringLiteral("edtsearch"));
    edtsearch_->setToolTip(tr_("To search for time enter YYYY-MM-DD hh:mm:ss . Non numeric characters and trailing 0s "
                               "can be omitted. eg YYYYMMDD or YYYYMMDDhhmm"));
    edtsearch_->setMaximumWidth(170);
    // textEdited fires for typing only, so the setText below does not start the handler again.
    // setText moves the cursor to the end, hence the saved position: without it, typing in the
    // middle of the text would jump.
    connect(edtsearch_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = edtsearch_->cursorPosition();
            edtsearch_->setText(t.toUpper());
            edtsearch_->setCursorPosition(pos);
        }
        search(edtsearch_->text());
    });
    bar->addWidget(edtsearch_);
    connect(button(bar, "btndate", "&Date"), &QPushButton::clicked, this, &Ttflogdet::dateToSearch);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(tr_("Filter"), this));
    edtfilter_ = new QLineEdit(this);
    edtfilter_->setObjectName(QStringLiteral("edtfilter"));
    connect(edtfilter_, &QLineEdit::returnPressed, this, &Ttflogdet::applyFilter);
    bar->addWidget(edtfilter_, 1);
    connect(button(bar, "btnapply", "&Apply"), &QPushButton::clicked, this, &Ttflogdet::applyFilter);
    connect(button(bar, "btncancel", "&Cancel"), &QPushButton::clicked, this, &Ttflogdet::cancelFilter);
    connect(button(bar, "btnsavefilt", "Save Filtered Log"), &QPushButton::clicked, this, &Ttflogdet::saveFiltered);
    bar->addSpacing(12);
    connect(button(bar, "btnsort", "&Multi column sort", "To sort on a single column, click on the column Title"),
            &QPushButton::clicked, this, &Ttflogdet::multiColumnSort);

    grid_ = new DatasetGrid(this);
    grid_->setObjectName(QStringLiteral("grid1"));
    model_ = new DatasetModel(this);
    lay->addWidget(grid_, 1);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { orderBy(model_->fieldAt(column)); });
    // Commits the open cell editor before a navigator button acts, and hands back whether that
    // worked.
    nav_->setBeforeAction([this] { return grid_->commitEdit(); });
    nav_->setRefreshAction([this] { refill(); });
    for (QWidget* w :
         {static_cast<QWidget*>(grid_), static_cast<QWidget*>(edtsearch_), static_cast<QWidget*>(edtfilter_)})
        w->installEventFilter(this);
    installEventFilter(this);
}

void Ttflogdet::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Later shows, such as after the window was hidden, must not reopen the table or take up an
    // xcode meant for another window.
    if (shown_)
        return;
    shown_ = true;
    name_ = shell::context().xcode.trimmed();
    for (QPushButton* b : dialogButtons_)
        b->setEnabled(formRegistered(b->property("form").toString()));
    disableunavailable(this);
    runGuarded([&] { openTable(); });
}

// Has to run before closeTable, so that neither the model nor the navigator points at a dataset
// whose pool entry is gone.
void Ttflogdet::detach() {
    model_->setDataset(nullptr);
    nav_->setDataset(nullptr);
}

// Opens the table called name_, or opens it again after a dialog changed it. An entry already held
// is given up without writing, so edits worth keeping have to be saved before the call, as
// runDialog does.
void Ttflogdet::openTable() {
    setWindowTitle(tr_("Data for log table ") + name_);
    if (data::isblank(QVariant(name_)))
        return;
    const HourglassCursor hourglass;
    detach();
    if (handle_ > 0)
        closeTable(false);
    handle_ = data::openlogpool(name_);
    Dataset* ds = data::logpoolset(handle_);
    // The window stays open with an empty grid; the other methods then find no dataset and do
    // nothing.
    if (!ds || !ds->active())
        return; // the pool said why (no field definitions)
    // A failed load is reported but does not stop the opening: the columns are still set up over
    // whatever the dataset holds.
    showfailure(data::loadpooled(handle_));
    ds->setIndexFieldNames(QString());
    units_ = logs::logunittypes(*ds, name_);
    const QList<DatasetColumn> columns = logcolumns(*ds, units_);
    // Hooked after the load, so that only changes made from here on count as edits.
    ds->afterPost = [this](Dataset&) { edited_ = true; };
    ds->afterDelete = [this](Dataset&) { edited_ = true; };
    model_->setColumns(columns);
    model_->setDataset(ds);
    grid_->setDatasetModel(model_);
    nav_->setDataset(ds);
    // Starts in the order of the first field, which also colours its title.
    if (ds->fieldCount() > 0)
        orderBy(ds->fieldDefs().front().name);
    runGuarded([&] { ds->first(); });
}

// Goes back to the first record within the pool entry already held. Unlike openTable it reads
// nothing from the table's file, and the order and filter stay.
void Ttflogdet::refill() {
    Dataset* ds = dataset();
    if (!ds)
        return;
    ds->disableControls();
    ds->enableControls();
    runGuarded([&] { ds->first(); });
}

// Lets go of the pool entry: written first when asked and edited.
void Ttflogdet::closeTable(bool save) {
    Dataset* ds = dataset();
    if (ds) {
        // The callbacks go first, so nothing done while closing can set edited_ again.
        ds->afterPost = nullptr;
        ds->afterDelete = nullptr;
        // The filter belongs to this window, so it is lifted before the save and before the entry
        // is given up.
        ds->setFiltered(false);
        ds->setFilter(QString());
        ds->setFilterValue(nullptr);
        if (save && edited_)
            showfailure(data::savepooled(handle_));
        ds->setIndexFieldNames(QString());
    }
    // An entry closed with save is released; one about to be opened afresh is freed.
    if (save)
        data::releaselogpool(handle_);
    else
        data::freelogpool(handle_);
    // Zero is what dataset() and the destructor take to mean that no entry is held.
    handle_ = 0;
    edited_ = false;
}

// Closing goes ahead only when the open cell and the pending record have both been accepted;
// otherwise the event is ignored and the window stays with the user's input.
void Ttflogdet::closeEvent(QCloseEvent* e) {
    if (closed_) {
        e->accept();
        return;
    }
    if (!grid_->commitEdit()) {
        e->ignore();
        return;
    }
    if (Dataset* ds = dataset(); ds && ds->editing()) {
        runGuarded([&] { ds->post(); });
        // A refused post is reported by runGuarded and leaves the record in edit state, so the
        // state tells whether it succeeded.
        if (ds->editing()) {
            e->ignore();
            return;
        }
    }
    detach();
    if (handle_ > 0)
        closeTable(true);
    // A further close event is accepted at once, without going through the pool again.
    closed_ = true;
    e->accept();
}

// Reads the order back from the title colours, so it is right only after colourTitles has run.
QList<int> Ttflogdet::orderColumns() const {
    QList<int> out;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (model_->headerData(c, Qt::Horizontal, Qt::BackgroundRole).isValid())
            out << c;
    return out;
}

void Ttflogdet::colourTitles() {
    Dataset* ds = dataset();
    // Semicolons at both ends make whole names match: for the order DEPTH;GR the text is
    // ;DEPTH;GR; which contains ;GR; but not ;G;.
    const QString order = u';' + (ds ? ds->indexFieldNames().toUpper() : QString()) + u';';
    for (int c = 0; c < model_->columnCount(); ++c) {
        const bool on = order.contains(u';' + model_->fieldAt(c).toUpper() + u';');
        model_->setTitleColour(c, on ? kOrderColour : QColor());
    }
}

// Takes one field name or several joined by semicolons. An empty name or a cell that cannot be
// committed leaves the order as it was.
void Ttflogdet::orderBy(const QString& fields) {
    Dataset* ds = dataset();
    if (!ds || fields.isEmpty() || !grid_->commitEdit())
        return;
    const HourglassCursor hourglass;
    runGuarded([&] {
        // Posted inside the same guard as the new order: if the post throws, the order is not
        // changed, and colourTitles then shows the one still in force.
        ds->postIfNeeded();
        ds->setIndexFieldNames(fields);
    });
    colourTitles();
}

void Ttflogdet::multiColumnSort() {
    Dataset* ds = dataset();
    if (!ds)
        return;
    const QStringList chosen = choosedual(tr_("Sort columns"), ds->fieldNames(), {}, this);
    // Cancelling or choosing nothing keeps the present order.
    if (!chosen.isEmpty())
        orderBy(chosen.join(u';'));
}

void Ttflogdet::search(const QString& text) {
    Dataset* ds = dataset();
    if (!ds || text.isEmpty())
        return;
    // Starts true so that a failed post, already reported by the guard, does not bring up the
    // number message as well.
    bool read = true;
    runGuarded([&] {
        ds->postIfNeeded();
        read = logs::searchlog(*ds, units_, text);
    });
    // A lone sign or point is the start of a number still being typed, such as the - of -5, so it
    // raises no message. Without an order there is no field to search on and the text is not
    // judged.
    if (!read && !ds->indexFieldNames().isEmpty() && text != QLatin1String("-") && text != QLatin1String("+") &&
        text != QLatin1String("."))
        showmessage(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// Puts the current record's date in the search box, but only when the order begins with TIME,
// since the search runs on the order.
void Ttflogdet::dateToSearch() {
    Dataset* ds = dataset();
    if (!ds || ds->isEmpty() || !ds->indexFieldNames().toUpper().startsWith(QLatin1String("TIME")))
        return;
    const data::Field* time = ds->findField(QStringLiteral("TIME"));
    if (!time)
        return;
    edtsearch_->setText(data::datetoymd(time->value().toDateTime().date()));
    // setText does not fire textEdited, so the search comes from eventFilter, when the box gains
    // the focus.
    edtsearch_->setFocus();
    // With the cursor at the end, the hours and minutes can be typed straight after the date.
    edtsearch_->setCursorPosition(int(edtsearch_->text().size()));
}

// A blank filter is not applied and does not remove the one in force; that is left to
// cancelFilter.
void Ttflogdet::applyFilter() {
    Dataset* ds = dataset();
    if (!ds || data::isblank(QVariant(edtfilter_->text())) || !grid_->commitEdit())
        return;
    const HourglassCursor hourglass;
    runGuarded([&] { ds->postIfNeeded(); });
    showfailure(logs::applylogfilter(*ds, units_, edtfilter_->text()));
}

void Ttflogdet::cancelFilter() {
    if (Dataset* ds = dataset())
        runGuarded([&] { logs::cancellogfilter(*ds); });
}

void Ttflogdet::exportData() {
    Dataset* ds = dataset();
    if (!ds || !grid_->commitEdit())
        return;
    runGuarded([&] { ds->postIfNeeded(); });
    const std::vector<logs::LogField> defs = logs::logfields(name_);
    QStringList names;
    // Fields in the registry without a column in the open dataset are not offered.
    for (const logs::LogField& f : defs)
        if (ds->findField(f.field))
            names << f.field;
    // The lists are passed the other way round from multiColumnSort: here all the names start in
    // the second one, so an export of everything needs no picking.
    const QStringList chosen = choosedual(tr_("Select fields to export"), {}, names, this);
    if (chosen.isEmpty())
        return;
    const QString path = choosesavefile(tr_("Export"), data::store().dirs.scen + name_ + QStringLiteral("-export.txt"),
                                        tr_("Tab delimited text files") + QStringLiteral(" (*.txt)"), this);
    if (path.isEmpty())
        return;
    // Goes through the chosen names first, so the export follows the user's order and not the
    // registry's. A field with a unit type gets that unit's label, any other its own unit
    // description.
    std::vector<logs::ExportField> fields;
    for (const QString& name : chosen)
        for (const logs::LogField& f : defs)
            if (f.field.compare(name, Qt::CaseInsensitive) == 0)
                fields.push_back({ds->fieldIndex(f.field), f.field,
                                  f.unittype >= 1 ? data::unitlabel(f.unittype) : f.unitdesc, f.unittype});
    const HourglassCursor hourglass;
    showfailure(logs::exportlog(*ds, fields, path));
}

void Ttflogdet::saveFiltered() {
    Dataset* ds = dataset();
    if (!ds || !grid_->commitEdit())
        return;
    runGuarded([&] { ds->postIfNeeded(); });
    QString name = logs::filteredlogname(name_);
    // Cancel cancels.
    if (!inputquery(tr_("Save Log"), tr_("Name of filtered log table"), name, this))
        return;
    // Names are compared and looked up in upper case, so typing the open table's name in lower
    // case is still caught below.
    name = name.trimmed().toUpper();
    if (name.isEmpty()) {
        showmessage(tr_("New log table name not entered"));
        return;
    }
    if (name == name_.toUpper()) {
        showmessage(tr_("New log table name cannot be the same as selected log table"));
        return;
    }
    // showfailure returns true when there was a failure to show.
    if (showfailure(data::checklogname(name)))
        return;
    Dataset& logtab = data::table(QStringLiteral("logtab"));
    // This is the shared registry table, so a filter left on it could hide an existing name and
    // the overwrite question would not be asked. It stays unfiltered afterwards, and its current
    // record moves with the lookups.
    logtab.setFiltered(false);
    QString desc;
    if (logtab.locate(QStringLiteral("table"), name)) {
        if (!confirm(tr_("Log table ") + name + tr_(" exists. Over write it?")))
            return;
    } else {
        // The proposal builds on the source table's description: MAIN LOG gives Filtered - MAIN
        // LOG, put in upper case once confirmed. For an existing table nothing is asked and the
        // description is passed on empty.
        desc = tr_("Filtered - ") +
               (logtab.locate(QStringLiteral("table"), name_.toUpper()) ? logtab.asString("desc") : QString());
        if (!inputquery(tr_("Save Log"), tr_("Description for filtered log table"), desc, this))
            return;
        desc = desc.toUpper();
    }
    const HourglassCursor hourglass;
    showfailure(logs::savefilteredlog(*ds, name_, name, desc, edtfilter_->text()));
}

// The report takes its table from the shell context, so the fields have to be set before
// showreport.
void Ttflogdet::print() {
    shell::Context& ctx = shell::context();
    ctx.xflag = true;
    ctx.xcode = name_;
    showreport(QStringLiteral("log"));
}

void Ttflogdet::runDialog(const QString& form, bool reopen, bool passHandle, bool passName) {
    Dataset* ds = dataset();
    if (!ds || !grid_->commitEdit())
        return;
    runGuarded([&] { ds->postIfNeeded(); });
    // The dialogs read the table from the pool or its file and may open it
    // afresh: edits made here are written first, so none is lost.
    if (edited_ && !showfailure(data::savepooled(handle_)))
        edited_ = false;
    shell::Context& ctx = shell::context();
    if (passName) {
        ctx.xcode = name_;
        // The filter goes over as the text in the box, not as the state of the dataset.
        ctx.xstring = edtfilter_->text();
    }
    if (passHandle) {
        ctx.xno = handle_;
        ctx.xint = handle_;
    }
    // The calculation works on the table's file: the window's edits go there first.
    if (form == QLatin1String("dflogcalc")) {
        // The entry is given up as well, so the dataset is gone while this dialog runs and
        // openTable brings it back afterwards. If the save above succeeded, edited_ is already
        // false and closeTable does not write a second time.
        detach();
        closeTable(true);
    }
    auto* dlg = qobject_cast<QDialog*>(createForm(form, this));
    if (dlg) {
        dlg->exec();
        delete dlg;
    }
    // A dialog may also have let go of the entry itself, so a missing dataset leads to a fresh
    // open whatever the flag says.
    if (reopen || !dataset())
        openTable();
    else
        refill();
}

// Sees keys before the grid or the box does; a key that handleKey takes is not passed on.
bool Ttflogdet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == grid_ || watched == edtsearch_ || watched == edtfilter_))
        if (handleKey(static_cast<QKeyEvent*>(event), watched != grid_))
            return true;
    if (event->type() == QEvent::FocusIn && watched == edtsearch_) {
        // Posts even when the box is empty, where search would return before posting. Searching
        // again brings the grid back to the record that matches the text.
        if (Dataset* ds = dataset())
            runGuarded([&] { ds->postIfNeeded(); });
        search(edtsearch_->text());
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key is used up. With no table open it takes none, so F1 and Escape then go
// to the widget itself.
bool Ttflogdet::handleKey(QKeyEvent* k, bool box) {
    Dataset* ds = dataset();
    if (!ds)
        return false;
    const bool inserting = ds->state() == DatasetState::Insert;
    switch (k->key()) {
    case Qt::Key_F1:
        showhelp(QStringLiteral("logdata"));
        return true;
    case Qt::Key_F2:
        if (!ds->editing())
            runGuarded([&] { ds->edit(); });
        return true;
    case Qt::Key_F6:
        if (grid_->commitEdit())
            runGuarded([&] { ds->deleteRecord(); });
        return true;
    case Qt::Key_F10:
        // While a new record is being entered F10 is swallowed, so a second one is not appended on
        // top of it.
        if (!inserting)
            runGuarded([&] { ds->append(); });
        return true;
    case Qt::Key_F11:
        refill();
        return true;
    case Qt::Key_F12:
        if (grid_->commitEdit())
            runGuarded([&] { ds->postIfNeeded(); });
        return true;
    case Qt::Key_Escape:
        // Escape backs out one level at a time: first the cell editor, which gets the key itself,
        // then the pending record, then the window.
        if (grid_->editingCell())
            return false;
        if (ds->editing())
            runGuarded([&] { ds->cancel(); });
        else
            close();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return pagerow(k, *ds, inserting, box);
    default:
        return false;
    }
}

} // namespace zelkor::app
