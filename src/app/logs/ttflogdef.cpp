/*
 * Edits definitions in two linked grids, tables on the left and the fields of the selected table
 * on the right, for either the log registry or the log templates. The window works on its own
 * copies, tab1_ and fld1_, which reread fills from the stored tables. Dataset hooks check records,
 * keep the right grid filtered to selected_ and write registry changes back to the stored tables
 * as they are posted. busy_ silences those hooks during loads and bulk changes. Commands that need
 * settled records call postAll first and stop when it returns false.
 */
#include "logs/ttflogdef.h"
#include "plot/logplot.h"

#include "common/busy.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "common/messages.h"
#include "common/tableeditor.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "logs/logdialogs.h"
#include "logs/logregistry.h"
#include "shell/context.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace zelkor::app {

using data::Dataset;
using data::DatasetState;
using data::translatetext;

namespace {

constexpr double kNone = -999.0;

QString tr_(const char* text) {
    return translatetext(QString::fromLatin1(text));
}

// Categories start at 1 because a unit value of 0 or less is read as a number of decimals. The
// joined list ends the help text beside the field grid.
QString unitCategoryList() {
    QStringList l;
    for (int c = 1; c <= 29; ++c)
        l << QString::number(c) + u' ' + data::unitcatname(c);
    return l.join(QStringLiteral(", "));
}

// A fixed help panel beside a grid; it scrolls when the window is short.
QPlainTextEdit* helpPanel(const QString& text, QWidget* parent) {
    auto* l = new QPlainTextEdit(text, parent);
    l->setReadOnly(true);
    // Without focus the panel stays out of the tab order and cannot take keys meant for the grid
    // beside it.
    l->setFocusPolicy(Qt::NoFocus);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    l->setPalette(pal);
    l->setFixedWidth(230);
    return l;
}

// Letters typed into a "Go to" box become lower case.
void lowerCaseBox(QLineEdit* e) {
    // textEdited fires for typing but not for setText, so the rewrite in the handler cannot call
    // itself. setText moves the cursor to the end, hence the saved position: typing G in front of
    // "r01" leaves the cursor at 1, just after the new g.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t != t.toLower()) {
            const int pos = e->cursorPosition();
            e->setText(t.toLower());
            e->setCursorPosition(pos);
        }
    });
}

// The bar over a grid: its navigator (every button) and its "Go to" box.
std::pair<DatasetNavigator*, QLineEdit*> navigatorBar(QWidget* parent, QVBoxLayout* into, const char* navName,
                                                      const char* boxName) {
    auto* bar = new QHBoxLayout;
    auto* nav = new DatasetNavigator(parent);
    nav->setObjectName(QLatin1String(navName));
    nav->setVisibleButtons({DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
                            DatasetNavigator::Last, DatasetNavigator::Insert, DatasetNavigator::Delete,
                            DatasetNavigator::Edit, DatasetNavigator::Post, DatasetNavigator::Cancel});
    bar->addWidget(nav);
    bar->addWidget(new QLabel(tr_("Go to"), parent));
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(boxName));
    box->setMaximumWidth(120);
    lowerCaseBox(box);
    bar->addWidget(box);
    bar->addStretch(1);
    into->addLayout(bar);
    return {nav, box};
}

} // namespace

// The kind picks the pair of tables once, logtab with logfld or lgttab with lgtfld, and later code
// finds the stored tables by the names of these copies. build must run before the hooks are used,
// as they reach into the models, the second grid and the check box it creates. No data is read
// here; the first showEvent does that.
LogDefWindow::LogDefWindow(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), tab1_(kind == Kind::Registry ? QStringLiteral("logtab") : QStringLiteral("lgttab")),
      fld1_(kind == Kind::Registry ? QStringLiteral("logfld") : QStringLiteral("lgtfld")) {
    setObjectName(kind_ == Kind::Registry ? QStringLiteral("tflogdef") : QStringLiteral("tflogtemp"));
    setWindowTitle(kind_ == Kind::Registry ? tr_("Log table definition") : tr_("Log table templates"));
    // An accepted close deletes the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    hookTables();
    hookFields();
    resize(1100, 560);
}

// The models and navigators are child objects, which Qt deletes in the base class destructor,
// after the members tab1_ and fld1_ are gone. Detaching them here keeps them from holding pointers
// to destroyed datasets in between.
LogDefWindow::~LogDefWindow() {
    for (DatasetModel* m : {model1_, model2_})
        m->setDataset(nullptr);
    nav1_->setDataset(nullptr);
    nav2_->setDataset(nullptr);
}

// The shared table with the same name as the window's copy. Edits are made in the copy and reach
// this one through storeTables, storeFields or closeEvent.
Dataset& LogDefWindow::storedTables() {
    return data::table(tab1_.name());
}

Dataset& LogDefWindow::storedFields() {
    return data::table(fld1_.name());
}

Status LogDefWindow::saveStored(Dataset& ds, const QString& name) {
    return kind_ == Kind::Registry ? data::savescen(ds, name) : data::savesys(ds, name);
}

void LogDefWindow::build() {
    const bool registry = kind_ == Kind::Registry;
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);
    auto* top = new QHBoxLayout;
    lay->addLayout(top);
    auto button = [&](const char* name, const char* caption, const char* hint = nullptr) {
        auto* b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        if (hint)
            b->setToolTip(tr_(hint));
        // A click on a button leaves the focus in the grid, so a cell editor can still be open
        // when the command runs. That is why the commands commit cells themselves through postAll
        // or commitEdit.
        b->setFocusPolicy(Qt::NoFocus);
        top->addWidget(b);
        return b;
    };
    connect(button("btnexit", "Exit", "Exit"), &QPushButton::clicked, this, &QWidget::close);
    connect(button("btnhelp", "Help", "Help"), &QPushButton::clicked, this,
            [registry] { showhelp(registry ? QStringLiteral("logdef") : QStringLiteral("logtemp")); });
    if (registry) {
        connect(button("btnopen", "&Open log"), &QPushButton::clicked, this, &LogDefWindow::openLog);
        connect(button("btncopy", "&Copy fields from existing log"), &QPushButton::clicked, this,
                &LogDefWindow::copyFromLog);
        connect(button("btntemplate", "Copy fields from log &Template"), &QPushButton::clicked, this,
                &LogDefWindow::copyFromTemplate);
        connect(button("btnregister", "Register existing Log files"), &QPushButton::clicked, this,
                &LogDefWindow::registerFiles);
        // Created for the registry alone, which is why showEvent tests the pointer before enabling
        // the button.
        btnplot_ = button("btnplot", "Create &Plot");
        connect(btnplot_, &QPushButton::clicked, this, &LogDefWindow::createPlot);
    } else {
        connect(button("btncopy", "&Copy existing table"), &QPushButton::clicked, this,
                &LogDefWindow::copyExistingTable);
    }
    connect(button("btnreseq", "Renumber", "Renumber"), &QPushButton::clicked, this, &LogDefWindow::renumber);
    cbend_ = new QCheckBox(registry ? tr_("Add at fields at end") : tr_("Add at end"), this);
    cbend_->setObjectName(QStringLiteral("cbend"));
    cbend_->setChecked(true);
    cbend_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(cbend_);
    top->addStretch(1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    lay->addWidget(split, 1);

    // Left: the tables.
    auto* left = new QWidget(split);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    std::tie(nav1_, gotab_) = navigatorBar(left, ll, "nav1", "edtgotab");
    connect(gotab_, &QLineEdit::textChanged, this, &LogDefWindow::searchTables);
    auto* lbody = new QHBoxLayout;
    grid1_ = new DatasetGrid(left);
    grid1_->setObjectName(QStringLiteral("grid1"));
    model1_ = new DatasetModel(this);
    model1_->setColumns(
        {{QStringLiteral("table"), tr_("Table"), 13, true, true}, {QStringLiteral("desc"), tr_("Description"), 30}});
    lbody->addWidget(grid1_, 1);
    const QString leftHelp =
        registry ? tr_("Log table name: at most 12 characters, unique, and not the name of a standard table or of "
                       "another log table.\n\nSuggested: a description of up to 8 characters (e.g. GR), a blank and "
                       "a suffix of 3 or 4 characters: T time or D depth; R raw or F filtered; the run number "
                       "(01, 02 ...) or C for a composite of several runs.\n\nExamples: GR TR02 second run of gamma "
                       "ray against time, raw data; GR TF02 its filtered version; GR TFC a filtered composite; "
                       "GR DFC a filtered composite against depth.\n\nPlotting and displaying raw data is likely to "
                       "be slow.")
                 : tr_("Template name: at most 8 characters, unique.\nDescription: at most 30 characters.");
    lbody->addWidget(helpPanel(leftHelp, left));
    ll->addLayout(lbody, 1);

    // Right: the fields of the selected table.
    auto* right = new QWidget(split);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    labfields_ = new QLabel(right);
    labfields_->setObjectName(QStringLiteral("labfields"));
    rl->addWidget(labfields_);
    std::tie(nav2_, gofld_) = navigatorBar(right, rl, "nav2", "edtgofld");
    connect(gofld_, &QLineEdit::textChanged, this, &LogDefWindow::searchFields);
    auto* rbody = new QHBoxLayout;
    grid2_ = new DatasetGrid(right);
    grid2_->setObjectName(QStringLiteral("grid2"));
    model2_ = new DatasetModel(this);
    model2_->setColumns({{QStringLiteral("no"), tr_("No."), 5},
                         {QStringLiteral("field"), tr_("Field"), 10, false, true},
                         {QStringLiteral("type"), tr_("Type"), 4, false, true},
                         {QStringLiteral("size"), tr_("Size"), 4},
                         {QStringLiteral("unittype"), tr_("Unit"), 4},
                         {QStringLiteral("unitdesc"), tr_("UnitDesc"), 8},
                         {QStringLiteral("desc"), tr_("Description"), 30}});
    rbody->addWidget(grid2_, 1);
    QString rightHelp = tr_("The field name must be unique. The first field should be TIME of type T or DEPTH of "
                            "type F.\n\nTypes: F float, I integer, ") +
                        (registry ? QString() : tr_("S string (use W in most cases), ")) +
                        tr_("W wide string, B Boolean, T date and time, D date, H time of day, M memo.\n\nSize: the "
                            "length of a (wide) string only.\n\nUnit: 0 or less gives the number of decimals for "
                            "fixed or no units (-2 two decimals; the UnitDesc text is used in plots and reports); "
                            "above 0 a unit category, shown in the units selected for it: ") +
                        unitCategoryList() + u'.';
    if (registry)
        rightHelp += QStringLiteral("\n\n") + tr_("New fields will be added next time log is opened.");
    rbody->addWidget(helpPanel(rightHelp, right));
    rl->addLayout(rbody, 1);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    connect(grid1_->horizontalHeader(), &QHeaderView::sectionClicked, this, &LogDefWindow::orderTables);
    connect(grid2_->horizontalHeader(), &QHeaderView::sectionClicked, this, &LogDefWindow::orderFields);
    connect(grid1_, &QAbstractItemView::doubleClicked, this, [this] {
        if (kind_ == Kind::Registry)
            openLog();
    });
    connect(grid2_, &QAbstractItemView::doubleClicked, this, [this] {
        if (!fld1_.editing())
            runGuarded([&] { fld1_.edit(); });
    });
    // Text still open in a cell belongs to the row the buttons act on.
    nav1_->setBeforeAction([this] { return grid1_->commitEdit(); });
    nav2_->setBeforeAction([this] { return grid2_->commitEdit(); });
    connect(nav1_, &DatasetNavigator::clicked, this, [this](DatasetNavigator::Button b) {
        if (b == DatasetNavigator::Insert || b == DatasetNavigator::Edit) {
            // A new record starts in the name column, while an existing one starts in the
            // description, because its name is read-only. With no current row the row is raised to
            // 0.
            const int col = b == DatasetNavigator::Insert ? 0 : 1;
            grid1_->setFocus();
            grid1_->setCurrentIndex(model1_->index(std::max(0, model1_->currentRow()), col));
        }
    });
    for (QWidget* w : {static_cast<QWidget*>(grid1_), static_cast<QWidget*>(grid2_), static_cast<QWidget*>(gotab_),
                       static_cast<QWidget*>(gofld_)})
        w->installEventFilter(this);
    installEventFilter(this);
}

void LogDefWindow::hookTables() {
    // The name is normalised before the check, so " gr tr02 " is tested and kept as "GR TR02".
    // Throwing Abort stops the post and leaves the record in edit, which postAll later detects.
    // The Insert flag tells the check whether this is a new record or a change to an existing one.
    tab1_.beforePost = [this](Dataset& d) {
        if (busy_)
            return;
        const QString name = d.asString("table").trimmed().toUpper();
        d.setValue("table", name);
        const QStringList problems = logs::logtableproblems(
            storedTables(), name, d.asString("desc"), d.state() == DatasetState::Insert, kind_ == Kind::Templates);
        if (problems.isEmpty())
            return;
        showmessage(rowCheckMessage(problems));
        throw Abort();
    };
    // The name is locked again once the record is posted. A registry row is written through at
    // once, while a template row stays in the copy until the window closes. selectTable then makes
    // the right grid follow the posted name, which for a new record was not known before.
    tab1_.afterPost = [this](Dataset&) {
        model1_->setColumnReadOnly(QStringLiteral("table"), true);
        if (!busy_ && kind_ == Kind::Registry)
            storeTables();
        if (!busy_)
            selectTable();
    };
    tab1_.beforeDelete = [this](Dataset&) {
        if (busy_)
            return;
        // The table's fields go with it, row by row through the write-through.
        selectTable();
        while (fld1_.active() && !fld1_.isEmpty()) {
            fld1_.last();
            fld1_.deleteRecord();
        }
    };
    // After the delete the cursor stands on another row, or on none, so the field grid has to be
    // filtered again.
    tab1_.afterDelete = [this](Dataset&) {
        if (busy_)
            return;
        if (kind_ == Kind::Registry)
            storeTables();
        selectTable();
    };
    // Moving through the left grid is what switches the right one. The busy_ test keeps loads and
    // bulk work from refiltering the fields on every step.
    tab1_.afterScroll = [this](Dataset&) {
        if (!busy_)
            selectTable();
    };
    // A registered table keeps its name: its fields and its file are found by
    // it. The name is typed only into a new record.
    tab1_.afterInsert = [this](Dataset&) { model1_->setColumnReadOnly(QStringLiteral("table"), false); };
    // Cancelling a new record must lock the name column again, since afterInsert unlocked it for
    // the whole column and not just for that row.
    tab1_.afterCancel = [this](Dataset&) { model1_->setColumnReadOnly(QStringLiteral("table"), true); };
}

void LogDefWindow::hookFields() {
    fld1_.beforeInsert = [this](Dataset& d) {
        if (busy_)
            return;
        // The number the new field follows: the last field's with "add at
        // end", else the current field's when it belongs to the table.
        remembered_ = 0;
        if (d.isEmpty())
            return;
        const int cNo = d.fieldIndex("no"), cTable = d.fieldIndex("table");
        // recordCount addresses the last row and recNo the current one. With fields numbered 1, 2
        // and 3 and the cursor on 2, remembered_ becomes 3 when adding at the end and 2 otherwise.
        // This has to be read before the insert, while the cursor is still on the old row.
        const int rec = cbend_->isChecked() ? d.recordCount() : d.recNo();
        if (rec >= 1 && d.valueAt(rec, cTable).toString().trimmed().toUpper() == selected_.toUpper())
            remembered_ = d.valueAt(rec, cNo).toDouble();
    };
    // The table name is filled in first because the grid is filtered on it; a row without it would
    // not belong to the selected table. The number comes from remembered_, which beforeInsert has
    // just set.
    fld1_.afterInsert = [this](Dataset& d) {
        if (busy_)
            return;
        d.setValue("table", selected_);
        d.setValue("function", QStringLiteral("AVG"));
        d.setValue("lonoise", kNone);
        d.setValue("hinoise", kNone);
        d.setValue("change", kNone);
        d.setValue("no", logs::newfieldno(remembered_, cbend_->isChecked()));
        grid2_->setFocus();
        // Column 1 is the field name, the first thing left to type, since the number is already
        // set.
        grid2_->setCurrentIndex(model2_->index(model2_->currentRow(), 1));
    };
    // Names and types are stored as trimmed capitals. Float and integer fields left without a unit
    // get 0, which means no decimals. The trim comes before the test for blanks, so in the
    // registry " GR " passes as "GR" while "GR 1" is refused; templates may contain blanks within
    // a name.
    fld1_.beforePost = [this](Dataset& d) {
        if (busy_)
            return;
        d.setValue("field", d.asString("field").trimmed().toUpper());
        d.setValue("type", d.asString("type").trimmed().toUpper());
        const QString type = d.asString("type");
        if ((type == QLatin1String("F") || type == QLatin1String("I")) && d.fieldByName("unittype").isNull())
            d.setValue("unittype", 0);
        if (kind_ == Kind::Registry && d.asString("field").contains(u' ')) {
            showmessage(tr_("Field names can not include spaces"));
            throw Abort();
        }
    };
    fld1_.afterPost = [this](Dataset&) {
        if (!busy_)
            storeFields();
    };
    fld1_.afterDelete = [this](Dataset&) {
        if (!busy_ && kind_ == Kind::Registry)
            storeFields();
    };
}

// The whole left copy into its table, saved; the grid keeps its place.
void LogDefWindow::storeTables() {
    // The row number is taken before the guard and the copying, and restored only when it still
    // lies within the table. An empty table gives no valid row, so the cursor is then left alone.
    const int rec = tab1_.recNo();
    {
        const LoadingGuard frozen(&busy_, &tab1_);
        showfailure(data::storetable(storedTables(), tab1_, tab1_.name()));
        showfailure(saveStored(storedTables(), tab1_.name()));
        if (rec > 0 && rec <= tab1_.recordCount())
            tab1_.setRecNo(rec);
    }
}

// The selected table's fields replace its rows in the stored table, saved
// (the templates are kept as typed, without conversion).
void LogDefWindow::storeFields() {
    const Dataset::Bookmark at = fld1_.bookmark();
    {
        const LoadingGuard frozen(&busy_, &fld1_);
        Dataset& stored = storedFields();
        // Limits the replacement to the rows of the selected table, so the fields of other tables
        // in the shared table stay as they are. The caller must have selected_ in step with the
        // rows shown in fld1_.
        const QString filter = QStringLiteral("table=") + Dataset::quoted(selected_);
        showfailure(kind_ == Kind::Registry ? data::storesubset(stored, fld1_, fld1_.name(), filter)
                                            : data::replacesubset(stored, fld1_, fld1_.name(), filter));
        // The shared table is used elsewhere too, so no filter for one table may stay on it; it
        // comes off before the save.
        stored.setFiltered(false);
        showfailure(saveStored(stored, fld1_.name()));
        fld1_.gotoBookmark(at);
    }
}

// Loading waits for the first show and happens once; later shows return early. Inside an MDI area
// the window follows the area's activation signal, and standing alone it relies on WindowActivate
// in event.
void LogDefWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Coming back from another child window re-reads the registry; a
        // dialog closing over this window does not.
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
                if (!active)
                    return;
                // away_ remembers that another child window was active in between. Only the first
                // activation after that reads again, because exchange clears the flag as it tests
                // it.
                if (active != sub) {
                    away_ = true;
                } else if (std::exchange(away_, false)) {
                    runGuarded([&] { activated(true); });
                }
            });
        sub->showMaximized();
    }
    runGuarded([&] { reread(); });
    if (btnplot_)
        btnplot_->setEnabled(formRegistered(QStringLiteral("dflplwiz")));
    disableunavailable(this);
    // Set last, so that activation events arriving while the window is being maximised and loaded
    // are ignored by activated and event.
    shown_ = true;
}

bool LogDefWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && shown_ && !qobject_cast<QMdiSubWindow*>(parentWidget()))
        runGuarded([&] { activated(false); });
    return QWidget::event(e);
}

// Refreshes the copies from the stored tables. Pending edits are posted first because reread
// closes and refills the copies; when a record refuses to post, nothing is read again and the edit
// survives.
void LogDefWindow::activated(bool fromOtherWindow) {
    // The template editor does not re-read its tables while open.
    if (!shown_ || busy_ || kind_ != Kind::Registry)
        return;
    if (!postAll())
        return;
    // Read again, with what other windows registered.
    const QString keep = selected_;
    reread();
    // reread ends on the first table. A window standing alone returns to the table selected
    // before, while coming back from another MDI child stays on the first row.
    if (!fromOtherWindow && !keep.isEmpty() && tab1_.active()) {
        runGuarded([&] { tab1_.locate(QStringLiteral("table"), keep); });
        selectTable();
    }
}

// Commits open cells, then posts both records. The result is read from the datasets' state rather
// than from the posts, since a post stopped by a hook leaves its record in edit. False means the
// caller must not go on.
bool LogDefWindow::postAll() {
    if (!grid1_->commitEdit() || !grid2_->commitEdit())
        return false;
    runGuarded([&] { tab1_.postIfNeeded(); });
    runGuarded([&] { fld1_.postIfNeeded(); });
    return !tab1_.editing() && !fld1_.editing();
}

void LogDefWindow::reread() {
    {
        const LoadingGuard loading(&busy_, nullptr);
        for (Dataset* ds : {&fld1_, &tab1_}) {
            // The views are detached before a dataset is closed and redefined, so that the grids
            // do not read it halfway through.
            model1_->setDataset(nullptr);
            model2_->setDataset(nullptr);
            ds->close();
            // A copy that cannot be defined is skipped, which is why later methods test active
            // before they touch a dataset.
            if (!data::definetable(*ds, ds->name()))
                continue;
            const LoadingGuard frozen(nullptr, ds);
            // The templates are kept as they are typed; the registry shows
            // its numbers at their decimals.
            if (kind_ == Kind::Registry)
                showfailure(data::showtable(data::table(ds->name()), *ds, ds->name()));
            else
                data::loadrecords(data::table(ds->name()), *ds, ds->name());
        }
        if (tab1_.active())
            tab1_.setIndexFieldNames(QStringLiteral("table"));
        // Table first and number second puts a table's fields in numeric order, so the last row
        // carries the highest number. Adding at the end relies on that.
        if (fld1_.active())
            fld1_.setIndexFieldNames(QStringLiteral("table;no"));
        model1_->setDataset(&tab1_);
        model2_->setDataset(&fld1_);
        grid1_->setDatasetModel(model1_);
        grid2_->setDatasetModel(model2_);
        nav1_->setDataset(&tab1_);
        nav2_->setDataset(&fld1_);
        if (tab1_.active())
            tab1_.first();
    }
    // Called once after the guard is released, because the move to the first row was made under
    // busy_ and afterScroll did nothing.
    selectTable();
}

// Brings selected_, the field filter and the label in line with the current row on the left. With
// no tables selected_ becomes empty, and the commands that add, copy or renumber fields then do
// nothing. busy_ is held so that filtering and moving do not set off the hooks.
void LogDefWindow::selectTable() {
    if (!tab1_.active() || !fld1_.active())
        return;
    const LoadingGuard loading(&busy_, nullptr);
    selected_ = tab1_.isEmpty() ? QString() : tab1_.asString("table").trimmed().toUpper();
    runGuarded([&] {
        fld1_.postIfNeeded();
        fld1_.setFilter(QStringLiteral("table=") + Dataset::quoted(selected_));
        fld1_.setFiltered(true);
        fld1_.last();
    });
    labfields_->setText(tr_("Fields for ") + selected_);
}

// Reads the last row in the current order and drops any fraction, so a last number of 7.5 gives 7;
// an empty list gives 0. copyFields passes the result on as the starting point for the copied
// fields.
double LogDefWindow::lastFieldNo() const {
    if (!fld1_.active() || fld1_.isEmpty())
        return 0;
    return std::trunc(fld1_.valueAt(fld1_.recordCount(), fld1_.fieldIndex("no")).toDouble());
}

// Does nothing while a new field is already open, so repeated requests do not stack up empty rows.
// The pending record is posted in the same guarded block as the insert, so a post that throws also
// skips the insert.
void LogDefWindow::insertField() {
    if (!fld1_.active() || fld1_.state() == DatasetState::Insert || selected_.isEmpty())
        return;
    if (!grid2_->commitEdit())
        return;
    runGuarded([&] {
        fld1_.postIfNeeded();
        if (cbend_->isChecked())
            fld1_.last();
        if (cbend_->isChecked())
            fld1_.append();
        else
            fld1_.insert();
    });
}

void LogDefWindow::renumber() {
    if (!fld1_.active() || selected_.isEmpty() || !postAll())
        return;
    {
        const LoadingGuard loading(&busy_, &fld1_);
        // Numbering has to follow the existing numbers even when the grid is sorted by field name.
        // Both guards end with this block, before storeFields saves the result in one go instead
        // of row by row.
        const data::IndexGuard order(fld1_, QStringLiteral("table;no"));
        runGuarded([&] { data::renumberfield(fld1_, QStringLiteral("no")); });
    }
    storeFields();
}

void LogDefWindow::openLog() {
    if (kind_ != Kind::Registry || !tab1_.active() || tab1_.isEmpty())
        return;
    const QString name = tab1_.asString("table").trimmed();
    if (data::isblank(QVariant(name)))
        return;
    // An open detail window is closed first, so that the one shown below starts with the table
    // name put into xcode.
    closeform(QStringLiteral("tflogdet"));
    if (!postAll())
        return;
    shell::context().xcode = name;
    showdetailform(QStringLiteral("tflogdet"));
}

void LogDefWindow::createPlot() {
    if (kind_ != Kind::Registry || selected_.isEmpty())
        return;
    shell::Context& ctx = shell::context();
    ctx.xcode = selected_;
    // The wizard takes the table in xcode and hands back the new plot's code in xstring. Clearing
    // xstring first keeps an old code from being taken for a new plot when the wizard ends without
    // one.
    ctx.xstring.clear();
    auto* wizard = qobject_cast<QDialog*>(createForm(QStringLiteral("dflplwiz"), this));
    if (!wizard)
        return;
    wizard->exec();
    delete wizard;
    // The new plot is built and shown; a build that fails has said why.
    if (!data::isblank(QVariant(ctx.xstring)) && plot::build_logplot(data::rtrim(ctx.xstring)))
        showform(QStringLiteral("pflog"));
}

void LogDefWindow::copyFromLog() {
    if (!postAll())
        return;
    // Makes sure selected_ is the row under the cursor before the dialog opens, as the copied
    // fields go to selected_.
    selectTable();
    const QString chosen = lookuplogtable(false, QString(), QString(), this);
    // Copying a table onto itself would repeat its own fields, so that choice is ignored. The
    // template variant needs no such test, since its source names come from a different table.
    if (chosen.isEmpty() || chosen == selected_)
        return;
    copyFields(chosen, false);
}

void LogDefWindow::copyFromTemplate() {
    if (!postAll())
        return;
    selectTable();
    const QString chosen = lookuplogtable(true, QString(), QString(), this);
    if (chosen.isEmpty())
        return;
    copyFields(chosen, true);
}

void LogDefWindow::copyExistingTable() {
    if (!postAll() || selected_.isEmpty())
        return;
    QString answer;
    inputquery(tr_("Copy fields from existing table"), tr_("Table to copy"), answer, this);
    answer = answer.trimmed().toUpper();
    if (answer.isEmpty() || answer == selected_)
        return;
    // The typed name is looked up among the registered log tables, not among the templates.
    // copyFields reports a name it cannot find.
    copyFields(answer, false);
}

// Adds the source's fields to those the selected table already has; nothing is replaced. The
// source list is unfiltered before the search so that a filter left on the shared table cannot
// hide the name.
void LogDefWindow::copyFields(const QString& source, bool fromTemplate) {
    if (selected_.isEmpty())
        return;
    Dataset& sourceTables = data::table(fromTemplate ? QStringLiteral("lgttab") : QStringLiteral("logtab"));
    Dataset& sourceFields = data::table(fromTemplate ? QStringLiteral("lgtfld") : QStringLiteral("logfld"));
    sourceTables.setFiltered(false);
    if (!sourceTables.locate(QStringLiteral("table"), source)) {
        showmessage(tr_("Table ") + source + tr_(" does not exist"));
        return;
    }
    {
        // With busy_ set, the copied rows skip the insert and post hooks, so they keep what
        // copylogfields gives them. For the registry they are then stored together by one call to
        // storeFields.
        const LoadingGuard loading(&busy_, &fld1_);
        const double start = lastFieldNo();
        runGuarded([&] { logs::copylogfields(sourceFields, source, fld1_, selected_, start); });
    }
    if (kind_ == Kind::Registry)
        storeFields();
    selectTable();
}

void LogDefWindow::registerFiles() {
    if (kind_ != Kind::Registry || !postAll())
        return;
    const QString dir = data::store().dirs.scen;
    Dataset& logtab = storedTables();
    Dataset& logfld = storedFields();
    const QStringList candidates = logs::logfilecandidates(dir, logtab);
    if (candidates.isEmpty()) {
        showmessage(tr_("No unregistered log files in scenario directory"));
        return;
    }
    const QStringList chosen = choosedual(tr_("Add existing log files to List"), {}, candidates, this);
    if (chosen.isEmpty())
        return;
    {
        const LoadingGuard loading(&busy_, nullptr);
        const HourglassCursor hourglass;
        // A file that cannot be read is reported and skipped; the others register.
        QStringList failures;
        for (const QString& name : chosen)
            if (Status st = logs::registerlogfile(dir, name, logtab, logfld); !st)
                failures << st.message();
        logtab.setFiltered(false);
        logfld.setFiltered(false);
        // Both tables are saved even when some files failed, so the logs that did register are
        // kept. The failures are shown after the saves.
        showfailure(data::savescen(logfld, QStringLiteral("logfld")));
        showfailure(data::savescen(logtab, QStringLiteral("logtab")));
        for (const QString& f : failures)
            showmessage(f);
    }
    const QString keep = selected_;
    reread();
    // reread has moved to the first table, so the earlier selection is looked up again;
    // selectTable then refreshes the fields even if the cursor did not move.
    if (!keep.isEmpty())
        runGuarded([&] { tab1_.locate(QStringLiteral("table"), keep); });
    selectTable();
    showmessage(tr_("Field units and descriptions should be checked for new logs"));
}

void LogDefWindow::orderTables(int column) {
    if (column != 0 || !tab1_.active() || !postAll())
        return;
    runGuarded([&] { tab1_.setIndexFieldNames(QStringLiteral("table")); });
}

// The table stays the leading key in both orders, as the searches pass selected_ as their first
// value. The order chosen here also decides whether searchFields looks for a name or a number.
void LogDefWindow::orderFields(int column) {
    if ((column != 0 && column != 1) || !fld1_.active() || !postAll())
        return;
    runGuarded(
        [&] { fld1_.setIndexFieldNames(column == 0 ? QStringLiteral("table;no") : QStringLiteral("table;field")); });
}

// The box shows lower case but names are stored in capitals, hence toUpper. The guard puts the
// table index in place for the search.
void LogDefWindow::searchTables(const QString& text) {
    if (busy_ || !tab1_.active() || tab1_.isEmpty() || text.isEmpty())
        return;
    runGuarded([&] {
        const data::IndexGuard order(tab1_, QStringLiteral("table"));
        tab1_.findNearest({text.toUpper()});
    });
}

void LogDefWindow::searchFields(const QString& text) {
    if (busy_ || !fld1_.active() || fld1_.isEmpty() || text.isEmpty())
        return;
    const QString order = fld1_.indexFieldNames().toLower();
    runGuarded([&] {
        if (order == QLatin1String("table;field")) {
            fld1_.findNearest({selected_, text.toUpper()});
        } else if (order == QLatin1String("table;no")) {
            // A number still being typed ("12x") finds nothing yet.
            const data::TypedNumber no = data::readtypednumber(text);
            if (!no.read)
                return;
            // A number must match exactly, and a miss returns to the row held before. With fields
            // 1, 2 and 12, typing "12" goes to 1 after the first key and to 12 after the second;
            // typing "5" leaves the cursor where it was.
            const Dataset::Bookmark at = fld1_.bookmark();
            if (!fld1_.findKey({selected_, no.value}))
                fld1_.gotoBookmark(at);
        }
    });
}

void LogDefWindow::closeEvent(QCloseEvent* e) {
    if (closed_) {
        e->accept();
        return;
    }
    // A record that fails its check keeps the window open with the record in edit.
    if (!postAll()) {
        e->ignore();
        return;
    }
    if (kind_ == Kind::Registry) {
        // Every change went through as it was posted; what other windows
        // registered meanwhile stays.
        showfailure(data::savescen(storedFields(), QStringLiteral("logfld")));
        showfailure(data::savescen(storedTables(), QStringLiteral("logtab")));
    } else {
        for (Dataset* copy : {&fld1_, &tab1_}) {
            // The field copy is normally filtered to one table; without this step only that
            // table's rows would be copied into the stored table.
            copy->setFiltered(false);
            Dataset& stored = data::table(copy->name());
            data::loadrecords(*copy, stored, copy->name());
            showfailure(data::savesys(stored, copy->name()));
        }
    }
    // A later close event is accepted at once, without posting or saving a second time.
    closed_ = true;
    e->accept();
}

bool LogDefWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool left = watched == grid1_ || watched == gotab_;
        const bool right = watched == grid2_ || watched == gofld_;
        if ((left || right) && handleKey(k, left, watched == gotab_ || watched == gofld_))
            return true;
        // Letters typed into a code column are capitals.
        if (watched == grid1_ || watched == grid2_) {
            auto* grid = static_cast<DatasetGrid*>(watched);
            const QString field = grid->selectedField().toLower();
            if ((field == QLatin1String("table") || field == QLatin1String("field") ||
                 field == QLatin1String("type")) &&
                !k->text().isEmpty() && k->text() != k->text().toUpper()) {
                // The replacement event passes through this same filter again, but its text is
                // already in capitals, so it falls through to the grid. Typing g sends G once and
                // does not loop.
                QKeyEvent upper(k->type(), k->key(), k->modifiers(), k->text().toUpper());
                QCoreApplication::sendEvent(watched, &upper);
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusIn && (watched == gotab_ || watched == gofld_)) {
        // Entering a "Go to" box posts pending edits and searches with its text.
        postAll();
        if (watched == gotab_)
            searchTables(gotab_->text());
        else
            searchFields(gofld_->text());
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true when the key has been dealt with and must not reach the widget. left chooses the
// dataset the key acts on; gotoBox tells its "Go to" box from its grid, since some keys behave
// differently there.
bool LogDefWindow::handleKey(QKeyEvent* k, bool left, bool gotoBox) {
    Dataset& ds = left ? tab1_ : fld1_;
    DatasetGrid* grid = left ? grid1_ : grid2_;
    if (!ds.active())
        return false;
    const bool inserting = ds.state() == DatasetState::Insert;
    switch (k->key()) {
    case Qt::Key_F1:
        showhelp(kind_ == Kind::Registry ? QStringLiteral("logdef") : QStringLiteral("logtemp"));
        return true;
    case Qt::Key_F2:
        if (!ds.editing())
            runGuarded([&] { ds.edit(); });
        return true;
    case Qt::Key_F5:
        if (left && !gotoBox) {
            gotab_->setFocus();
            gotab_->selectAll();
        }
        // Consumed on the table side, including from its own box, and passed on from the field
        // side.
        return left;
    case Qt::Key_F6:
        if (grid->commitEdit())
            runGuarded([&] { ds.deleteRecord(); });
        return true;
    case Qt::Key_F10:
        if (!left && !gotoBox) {
            // In the field grid a new row is refused while the current one has no name yet, unless
            // the list is empty and there is no row to finish.
            if (!data::isblank(ds.fieldByName("field").value()) || ds.isEmpty())
                insertField();
        } else if (!inserting) {
            if (left)
                runGuarded([&] { ds.append(); });
            else
                insertField();
        }
        return true;
    case Qt::Key_F11:
        if (postAll())
            reread();
        return true;
    case Qt::Key_F12:
        if (!grid->commitEdit())
            return true;
        // A field row without a name is not posted; the key is swallowed and the row stays open
        // for typing.
        if (!left && !gotoBox && data::isblank(ds.fieldByName("field").value()))
            return true;
        runGuarded([&] { ds.postIfNeeded(); });
        return true;
    case Qt::Key_Escape:
        // Escape works outwards in steps: first an open cell editor, then the record being edited,
        // and only then the window. The template window is not closed by this key.
        if (grid->editingCell())
            return false; // the cell editor closes first
        if (ds.editing())
            runGuarded([&] { ds.cancel(); });
        else if (kind_ == Kind::Registry)
            close();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return pagerow(k, ds, inserting, gotoBox);
    default:
        return false;
    }
}

} // namespace zelkor::app
