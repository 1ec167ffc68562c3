/*
 * Runs three log dialogs: one resamples a log table into another, and two add a depth or a TVD
 * curve to the table in hand. Showing a dialog calls its prepare(), which takes the log's name
 * from the shell context, so the later steps rely on source_ or table_ being set and in upper
 * case. The resampling dialog works on its own copy of the log's field rows, edited through grid,
 * navigator and panel, and writes them back before each run. The two curve dialogs check first,
 * then pass their work to a shared routine that handles status and errors. Pressing OK or Process
 * does not close a dialog, so the result stays readable in its status label.
 */
#include "logs/tdflogsamp.h"

#include "common/binding.h"
#include "common/datasetmodel.h"
#include "common/datasetnavigator.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logcurves.h"
#include "logs/logdata.h"
#include "logs/logdialogs.h"
#include "logs/logsample.h"
#include "shell/context.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

// The text is translated at the moment of the call, so captions built in a constructor get the
// translation in force then; showEvent refreshes them through translation_.
QString tr_(const char* s) {
    return translatetext(QString::fromLatin1(s));
}

// Reading the field rows in prepare() and replacing them in sample() both use this filter, so the
// rows replaced are those of the same log.
QString logFilter(const QString& table) {
    return QStringLiteral("table = ") + Dataset::quoted(table);
}

// The registry row of a log table (physical), -1 when it has none.
int registryRow(const QString& table) {
    // The stored name is trimmed and put in upper case but the argument is not, so callers must
    // pass it that way: "abc" would not match a stored "abc", while "ABC" does.
    Dataset* logtab = data::store().find(QStringLiteral("logtab"));
    if (!logtab || !logtab->active())
        return -1;
    const int c = logtab->fieldIndex("TABLE");
    for (int r = 0; r < logtab->physicalCount(); ++r)
        if (logtab->cellString(r, c).trimmed().toUpper() == table)
            return r;
    return -1;
}

bool registered(const QString& table) {
    return registryRow(table) >= 0;
}

// The row number is a physical one and is used as such in cellString. An unregistered table and a
// blank description both give an empty text.
QString tableDesc(const QString& table) {
    const int r = registryRow(table);
    if (r < 0)
        return {};
    const Dataset& logtab = data::table(QStringLiteral("logtab"));
    return logtab.cellString(r, logtab.fieldIndex("DESC")).trimmed();
}

// The name of the log the data window passed by its pool handle.
QString passedLog() {
    // The pool name found for xint wins; xcode is the fallback when the pool gives no name. Only
    // the fallback is trimmed and put in upper case here; LogCurveDialog::prepare does it for
    // both.
    const shell::Context& ctx = shell::context();
    const QString pooled = data::logpoolname(ctx.xint);
    return pooled.isEmpty() ? ctx.xcode.trimmed().toUpper() : pooled;
}

// This array and the two below run in parallel: the index is also the button's id in the group and
// its place in rbfn. Index 1, for example, is "Maximum", writes "MAX" and is checked for a stored
// "MAX". A change of order must be made in all three, and in the literal 3 for "None" in
// syncFunction.
const char* const kFunctionButtons[] = {"Minimum", "Maximum", "Average", "None", "Median"};
// "Median" clears the function as "None" does: the sampler writes no median;
// a stored "MED" still shows as "Median".
const char* const kFunctionCodes[] = {"MIN", "MAX", "AVG", "", ""};
// Used for reading, where kFunctionCodes is used for writing; they differ at index 4 alone.
const char* const kFunctionShown[] = {"MIN", "MAX", "AVG", "", "MED"};

} // namespace

// --- Tdflogsamp ------------------------------------------------------------------

Tdflogsamp::Tdflogsamp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dflogsamp"));
    auto* lay = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    auto* btntarget = dialogButton(this, "btntarget", "Target log table");
    edttarget = upperEdit(this, "edttarget", 12);
    top->addWidget(btntarget, 0, 0);
    top->addWidget(edttarget, 0, 1);
    auto* keyBox = new QGroupBox(tr_("Sample on "), this);
    auto* kl = new QHBoxLayout(keyBox);
    rbtime = new QRadioButton(tr_("Time"), keyBox);
    rbtime->setObjectName(QStringLiteral("rbtime"));
    rbdepth = new QRadioButton(tr_("Depth"), keyBox);
    rbdepth->setObjectName(QStringLiteral("rbdepth"));
    kl->addWidget(rbtime);
    kl->addWidget(rbdepth);
    top->addWidget(keyBox, 1, 0, 1, 2);
    top->addWidget(new QLabel(tr_("Sampling interval"), this), 2, 0);
    auto* il = new QHBoxLayout;
    edtinterval = new QLineEdit(this);
    edtinterval->setObjectName(QStringLiteral("edtinterval"));
    lblunit = new QLabel(this);
    il->addWidget(edtinterval);
    il->addWidget(lblunit);
    il->addStretch(1);
    top->addLayout(il, 2, 1);
    top->setColumnStretch(2, 1);
    lay->addLayout(top);
    lay->addWidget(wrappedNote(this, tr_("Each sampled field is reduced to one value per interval by its statistical "
                                         "function; values at or outside the noise limits are ignored.")));

    // fields_ takes its columns from the logfld definition but is a separate dataset: edits here
    // reach logfld when sample() writes them back, and closing the dialog without a run leaves
    // logfld as it was.
    data::definetable(fields_, QStringLiteral("logfld"), true);
    fields_.createDataSet();
    model_ = new DatasetModel(this);
    model_->setDataset(&fields_);
    DatasetColumn units{"", "Units", 8, true};
    units.text = [](const RowValue& row) {
        // A unit type of 1 or more is shown by its label; below that, which includes an empty
        // UNITTYPE since it converts to 0, the row's own UNITDESC text is shown.
        const int u = row(QStringLiteral("UNITTYPE")).toInt();
        return u >= 1 ? data::unitlabel(u) : row(QStringLiteral("UNITDESC")).toString().trimmed();
    };
    model_->setColumns({{"NO", "No.", 5, true},
                        {"FIELD", "Field", 12, true},
                        {"DESC", "Description", 20, true},
                        {"FUNCTION", "Function", 8, true},
                        {"LONOISE", "Low noise", 10},
                        {"HINOISE", "High Noise", 10},
                        units,
                        {"CHANGE", "Critical Change", 12}});
    auto* nav = new DatasetNavigator(this);
    nav->setDataset(&fields_);
    // No insert or delete button is offered: the rows stand for the fields of the log, and here
    // just their settings are edited.
    nav->setVisibleButtons({DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
                            DatasetNavigator::Last, DatasetNavigator::Edit, DatasetNavigator::Post,
                            DatasetNavigator::Cancel});
    lay->addWidget(nav);
    grid = new DatasetGrid(this);
    grid->setObjectName(QStringLiteral("grdfields"));
    grid->setDatasetModel(model_);
    grid->setMinimumHeight(220);
    lay->addWidget(grid, 1);

    // The edit panel of one field: opened by the navigator's edit button and a
    // double click; every box edits the row; "X" cancels it.
    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlfield"));
    panel->setFrameShape(QFrame::Panel);
    auto* pl = new QGridLayout(panel);
    binder_ = new DataBinder(this);
    binder_->setDataset(&fields_);
    // Makes a box bound to one column of the current row. The width is counted in digits, so 5
    // gives room for five zeros plus 12 pixels. The object name matters beyond tests: showPanel
    // finds "editchange" by it.
    auto box = [&](const char* field, const char* name, int width) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u'0') * width + 12);
        binder_->bindEdit(e, QLatin1String(field));
        return e;
    };
    pl->addWidget(new QLabel(tr_("No"), panel), 0, 0);
    pl->addWidget(box("NO", "editno", 5), 0, 1);
    pl->addWidget(new QLabel(tr_("Field"), panel), 0, 2);
    pl->addWidget(box("FIELD", "editfield", 12), 0, 3);
    pl->addWidget(new QLabel(tr_("Description"), panel), 0, 4);
    pl->addWidget(box("DESC", "editdesc", 30), 0, 5, 1, 3);
    auto* fnBox = new QGroupBox(tr_("Statistical function for sampling"), panel);
    auto* fl = new QHBoxLayout(fnBox);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        // The loop index becomes the group id, which idClicked later hands to setFunction as the
        // index into kFunctionCodes.
        rbfn[i] = new QRadioButton(tr_(kFunctionButtons[i]), fnBox);
        rbfn[i]->setObjectName(QStringLiteral("rbfn%1").arg(i));
        group->addButton(rbfn[i], i);
        fl->addWidget(rbfn[i]);
    }
    pl->addWidget(fnBox, 1, 0, 1, 8);
    pl->addWidget(new QLabel(tr_("Critical change in value for new interval"), panel), 2, 0, 1, 4);
    pl->addWidget(box("CHANGE", "editchange", 10), 2, 4);
    pl->addWidget(new QLabel(tr_("Discard as noise, if value below "), panel), 3, 0, 1, 4);
    pl->addWidget(box("LONOISE", "editlonoise", 10), 3, 4);
    pl->addWidget(new QLabel(tr_("or above"), panel), 3, 5);
    pl->addWidget(box("HINOISE", "edithinoise", 10), 3, 6);
    auto* close = dialogButton(panel, "btnclose", "X");
    close->setMaximumWidth(close->fontMetrics().horizontalAdvance(QStringLiteral("XXXX")));
    pl->addWidget(close, 0, 8, Qt::AlignTop | Qt::AlignRight);
    pl->setColumnStretch(7, 1);
    panel->hide();
    lay->addWidget(panel);
    // idClicked comes from a click and not from setChecked, so syncFunction can move the mark
    // without writing a function back to the row.
    connect(group, &QButtonGroup::idClicked, this, &Tdflogsamp::setFunction);
    connect(grid, &QAbstractItemView::doubleClicked, this, &Tdflogsamp::showPanel);
    connect(nav, &DatasetNavigator::clicked, this, [this](DatasetNavigator::Button b) {
        if (b == DatasetNavigator::Edit)
            showPanel();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        runGuarded([&] { fields_.cancel(); });
        // The function buttons are not bound by binder_, so after the cancel they must be set
        // again from the restored row; otherwise they would keep the dropped choice.
        syncFunction();
        panel->hide();
        grid->setFocus();
    });
    // Keeps the function buttons in step with the current row, which the bound boxes get from
    // binder_ instead.
    fields_.afterScroll = [this](Dataset&) { syncFunction(); };

    auto* btnok = dialogButton(this, "btnok", "OK");
    auto* btncancel = dialogButton(this, "btncancel", "Cancel");
    auto* btnmedian = dialogButton(this, "btnmedian", "Test median");
    auto* btnhelp = dialogButton(this, "btnhelp", "Help");
    lblstatus = statusRow(lay, this, {btnmedian, btnok, btncancel, btnhelp});

    connect(btntarget, &QPushButton::clicked, this, &Tdflogsamp::chooseTarget);
    // Connected to sample() rather than accept(), so the dialog stays open after a run and the
    // record counts can be read.
    connect(btnok, &QPushButton::clicked, this, &Tdflogsamp::sample);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnmedian, &QPushButton::clicked, this, [] { showmessage(logs::testmediantext()); });
    connect(btnhelp, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("logsamp")); });
    // A switch between the two buttons toggles both, one off and one on; reacting to "on" alone
    // makes the label follow the newly chosen key.
    connect(rbtime, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            lblunit->setText(QStringLiteral("minutes"));
    });
    connect(rbdepth, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            lblunit->setText(data::units().lnlab());
    });
    resize(860, 560);
}

void Tdflogsamp::showEvent(QShowEvent* e) {
    // Translation comes before prepare(), because prepare() sets the caption with the log's name
    // in it.
    translation_.translateIfChanged(this);
    prepare(shell::context().xcode);
    QDialog::showEvent(e);
}

void Tdflogsamp::prepare(const QString& source) {
    lblstatus->clear();
    source_ = source.trimmed().toUpper();
    setWindowTitle(tr_("Sample log table ") + source_);
    // A proposal only: the user may type another name or choose one, and sample() reads whatever
    // the box holds then.
    edttarget->setText(logs::sampletargetname(source_));
    Dataset& logfld = data::table(QStringLiteral("logfld"));
    // The index is taken off while the rows are copied in and set to NO afterwards, so the list is
    // filled first and ordered once.
    fields_.setIndexFieldNames(QString());
    // The rows as stored: an empty noise limit stays empty (no limit) rather
    // than showing, and being written back, as 0.
    showfailure(data::copysubset(logfld, fields_, QStringLiteral("logfld"), logFilter(source_)));
    fields_.setIndexFieldNames(QStringLiteral("NO"));
    // The fields listed for the log decide which keys can be sampled on. Row numbers for valueAt
    // start at 1, and names are compared trimmed and in upper case.
    bool hasDepth = false, hasTime = false;
    for (int r = 1; r <= fields_.recordCount(); ++r) {
        const QString f = fields_.valueAt(r, fields_.fieldIndex("FIELD")).toString().trimmed().toUpper();
        hasDepth = hasDepth || f == QLatin1String("DEPTH");
        hasTime = hasTime || f == QLatin1String("TIME");
    }
    rbdepth->setEnabled(hasDepth);
    rbtime->setEnabled(hasTime);
    // Qt refuses to uncheck the checked button of an exclusive set. With exclusivity off both can
    // be cleared, which a log with neither field needs, since sample() tells that case by both
    // being unchecked.
    rbdepth->setAutoExclusive(false);
    rbtime->setAutoExclusive(false);
    rbdepth->setChecked(hasDepth);
    rbtime->setChecked(hasTime);
    // With both fields present both buttons have just been checked, so depth is cleared and time
    // is the default. This must happen before exclusivity is turned on again.
    if (hasTime)
        rbdepth->setChecked(false);
    rbdepth->setAutoExclusive(true);
    rbtime->setAutoExclusive(true);
    // Set directly, because toggled is emitted only on a change: a button that was already checked
    // from the last showing would leave the label untouched.
    lblunit->setText(hasTime ? QStringLiteral("minutes") : data::units().lnlab());
    fields_.first();
    // Called directly so that the buttons are right even if first() causes no scroll, as with an
    // empty list.
    syncFunction();
    if (!hasDepth && !hasTime)
        showmessage(tr_("Log ") + source_ + tr_(" does not have TIME or DEPTH field"));
}

void Tdflogsamp::syncFunction() {
    // rbfn holds null pointers until the constructor has made the buttons.
    if (!rbfn[0])
        return;
    const QString fn = fields_.isEmpty() ? QString() : fields_.fieldByName("FUNCTION").asString().trimmed().toUpper();
    // Starts at "None", which thus also covers an empty list, an empty function and an unknown
    // code. A stored "max " is trimmed and put in upper case, matches index 1 and checks
    // "Maximum"; "MED" matches index 4.
    int b = 3;
    for (int i = 0; i < 5; ++i)
        if (i != 3 && fn == QLatin1String(kFunctionShown[i]))
            b = i;
    rbfn[b]->setChecked(true);
}

void Tdflogsamp::showPanel() {
    if (fields_.isEmpty())
        return;
    // The row is put in edit state before the panel opens, so that what is typed in the boxes
    // belongs to an open edit that "X" can cancel.
    runGuarded([&] { fields_.editIfNeeded(); });
    panel->show();
    if (auto* change = panel->findChild<QLineEdit*>(QStringLiteral("editchange")))
        change->setFocus();
}

void Tdflogsamp::setFunction(int b) {
    if (fields_.isEmpty() || b < 0 || b > 4)
        return;
    const QString code = QString::fromLatin1(kFunctionCodes[b]);
    // Choosing the function the row already has returns here, so the row is not put in edit state
    // for nothing.
    if (fields_.fieldByName("FUNCTION").asString().trimmed().toUpper() == code)
        return;
    runGuarded([&] {
        fields_.editIfNeeded();
        // The value stays in the open edit; it is kept by the navigator's post button or by
        // postIfNeeded in sample(), and dropped by a cancel.
        fields_.setValue("FUNCTION", code);
    });
}

void Tdflogsamp::chooseTarget() {
    // The look-up is given the key the run will use; TIME is also passed when neither button is
    // checked. A look-up that returns nothing leaves the target box as it is.
    const QString key = rbdepth->isChecked() ? QStringLiteral("DEPTH") : QStringLiteral("TIME");
    const QString chosen = lookuplogtable(false, QString(), key, this);
    if (!chosen.isEmpty())
        edttarget->setText(chosen.toUpper());
}

bool Tdflogsamp::sample() {
    // Order matters: the open grid cell is committed to the row, then the row is posted. The other
    // way round, the text still in the cell would be missing from the rows written back below.
    if (!grid->commitEdit() || !runGuarded([&] { fields_.postIfNeeded(); }))
        return false;
    // The field settings are written back first.
    Dataset& logfld = data::table(QStringLiteral("logfld"));
    if (showfailure(data::replacesubset(logfld, fields_, QStringLiteral("logfld"), logFilter(source_))) ||
        showfailure(data::savescen(logfld, QStringLiteral("logfld"))))
        return false;
    // The checks from here on come after the save, so a refused or failed run still keeps the
    // edited field settings. Upper case is needed for the comparison with source_ and for the
    // registry look-up.
    const QString target = edttarget->text().trimmed().toUpper();
    if (target.isEmpty()) {
        showmessage(tr_("No target log table selected"));
        return false;
    }
    if (target == source_) {
        showmessage(tr_("Target table name cannot be the same as source log table"));
        return false;
    }
    const bool depth = rbdepth->isChecked();
    if (!depth && !rbtime->isChecked()) {
        showmessage(tr_("Log ") + source_ + tr_(" does not have TIME or DEPTH field"));
        return false;
    }
    double interval = 0;
    if (!boxnumber(edtinterval, tr_("Sampling interval"), interval))
        return false;
    // A depth interval is typed in the unit lblunit shows and is divided by the display factor
    // before the run: with a factor of 2, a typed 10 is passed as 5. Time stays in minutes.
    if (depth && interval > 0)
        interval /= data::units().lnfac();
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negative ones.
    if (!(interval > 0)) {
        showmessage(QStringLiteral("Sampling Interval must be defined"));
        return false;
    }
    // Stays empty when the target is already registered; a description is asked for a new table
    // alone.
    QString desc;
    if (registered(target)) {
        if (!confirm(tr_("Log table ") + target + tr_(" exists. ") + tr_("Over write it?")))
            return false;
    } else {
        const QString source = tableDesc(source_);
        desc = source.isEmpty() ? QString() : QStringLiteral("SAMPLED - ") + source;
        // Cancelling the question does not stop the run: typed is dropped and the proposed
        // description is used. A source described as "Main log" gives "SAMPLED - MAIN LOG" after
        // the change to upper case.
        QString typed = desc;
        if (inputquery(tr_("Target Log"), tr_("Description for sampled log table"), typed, this))
            desc = typed;
        desc = desc.toUpper();
    }
    logs::SampleRun run{depth ? QStringLiteral("DEPTH") : QStringLiteral("TIME"), interval, {}};
    for (int r = 1; r <= fields_.recordCount(); ++r) {
        auto v = [&](const char* f) { return fields_.valueAt(r, fields_.fieldIndex(QString::fromLatin1(f))); };
        // An empty limit is no limit.
        auto limit = [&](const char* f) { return v(f).isNull() ? -999.0 : v(f).toDouble(); };
        // One entry for each listed field, including those with no function. A limit of 0 is
        // passed as 0, while an empty one becomes -999.0; this is why prepare() must keep empty
        // limits empty.
        run.settings.push_back(
            {v("FIELD").toString().trimmed(), v("FUNCTION").toString().trimmed(), limit("LONOISE"), limit("HINOISE")});
    }
    lblstatus->setText(tr_("Sampling ..."));
    // The sampling below blocks the event loop, so pending paints are handled now to show the
    // status. User input is held back, so a second click on OK cannot start another run from
    // inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    logs::SampleCounts counts;
    const Status st = logs::resamplelog(source_, target, run, desc, &counts);
    // showfailure returns true when there was a failure to tell; the status is then cleared so
    // that "Sampling ..." does not stay behind.
    if (showfailure(st)) {
        lblstatus->clear();
        return false;
    }
    lblstatus->setText(tr_("Source records: ") + data::inttext(qlonglong(counts.source), 8) +
                       tr_("          Target records: ") + data::inttext(qlonglong(counts.target), 8));
    // A target without records still counts as a success: the user gets a message and the method
    // returns true.
    if (counts.target == 0)
        showmessage(tr_("Warning: ") + tr_("Source table ") + source_ + tr_(" has no records"));
    return true;
}

// --- Tdftimedepth ------------------------------------------------------------------

LogCurveDialog::LogCurveDialog(const char* objectName, const char* title, QWidget* parent) : QDialog(parent) {
    // Sets just the name and a first caption. The derived constructor must create lblstatus,
    // because prepare() and addCurve() use it without a check.
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(tr_(title));
}

void LogCurveDialog::showEvent(QShowEvent* e) {
    translation_.translateIfChanged(this);
    prepare(passedLog());
    QDialog::showEvent(e);
}

void LogCurveDialog::prepare(const QString& table) {
    // Kept in this form for the whole showing; both run() methods pass table_ on to the core as it
    // stands.
    table_ = table.trimmed().toUpper();
    lblstatus->clear();
    // The TVD dialog shows the depth dialog's caption, as it always has.
    setWindowTitle(tr_("Add depth curve to Log table ") + table_);
}

bool LogCurveDialog::addCurve(bool add, const char* addNote, const char* working, const char* done,
                              const std::function<Status()>& work) {
    // Tells the user beforehand that the table will get a new field; add comes from the check the
    // caller made first.
    if (add)
        showmessage(tr_(addNote));
    lblstatus->setText(tr_(working));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // work runs right here, before addCurve returns, so the callers' lambdas may capture their
    // local variables by reference.
    const Status st = work();
    // The status is settled before showfailure puts up its message, so the working text is gone
    // while the user reads the error.
    lblstatus->setText(st.ok() ? tr_(done) : QString());
    return !showfailure(st);
}

Tdftimedepth::Tdftimedepth(QWidget* parent) : LogCurveDialog("dftimedepth", "Add depth curve", parent) {
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(
        wrappedNote(this, tr_("This option will create a Depth curve in the current Log Table by interpolation "
                              "from the Time and Depth curves in a reference log table.")));
    lay->addWidget(
        wrappedNote(this, tr_("Both the current log table and the reference table must have both Time and Depth "
                              "fields. The reference log should have depths that are either only increasing or "
                              "only decreasing with time")));
    auto* rl = new QHBoxLayout;
    auto* btnref = dialogButton(this, "btnref", "Reference log");
    edtref = upperEdit(this, "edtref", 12);
    rl->addWidget(btnref);
    rl->addWidget(edtref, 1);
    lay->addLayout(rl);
    auto* ok = dialogButton(this, "btnok", "OK");
    auto* cancel = dialogButton(this, "btncancel", "Cancel");
    auto* help = dialogButton(this, "btnhelp", "Help");
    lblstatus = statusRow(lay, this, {ok, cancel, help});
    connect(btnref, &QPushButton::clicked, this, &Tdftimedepth::chooseReference);
    connect(ok, &QPushButton::clicked, this, &Tdftimedepth::run);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("timedepth")); });
    resize(560, 220);
}

void Tdftimedepth::chooseReference() {
    const QString chosen = lookuplogtable(false, QString(), QString(), this).toUpper();
    if (chosen.isEmpty())
        return;
    // The chosen name stays in the box even if the check below fails; run() checks again and
    // refuses it there.
    edtref->setText(chosen);
    bool add = false;
    // The problem is recognised by the start of its translated message, so the core's wording and
    // this text must keep the same beginning. The value of add is not used here.
    const Status st = logs::checkdepthcurve(table_, chosen, add);
    // Only the reference's own problems are told here.
    if (!st.ok() && st.message().startsWith(tr_("Reference log")))
        showmessage(st.message());
}

bool Tdftimedepth::run() {
    const QString ref = edtref->text().trimmed().toUpper();
    // With no reference given nothing is done and no message is shown.
    if (ref.isEmpty())
        return false;
    bool add = false;
    // The check comes before any change to the table and also finds out whether the DEPTH field
    // must be added. Here, unlike in chooseReference, every failure is shown and stops the run.
    if (showfailure(logs::checkdepthcurve(table_, ref, add)))
        return false;
    return addCurve(add, "Current log does not have a DEPTH field. One will be added", "Adding depth curve ...",
                    "Depth curve added", [&] { return logs::adddepthcurve(table_, ref); });
}

// --- Tdflogtvd ----------------------------------------------------------------------

Tdflogtvd::Tdflogtvd(QWidget* parent) : LogCurveDialog("dflogtvd", "Add TVD curve", parent) {
    // This dialog has no Help button, so the platform's help key is the way to its help text.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { showhelp(QStringLiteral("logtvd")); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(
        wrappedNote(this, tr_("This option will create a True Vertical Depth curve  (TVD) in the current Log Table "
                              "by interpolation from the Time and Depth curves in a reference Path table.")));
    lay->addWidget(wrappedNote(this, tr_("The current log table must have a field DEPTH containing measured depths.")));
    auto* box = new QGroupBox(tr_("Reference path"), this);
    auto* bl = new QVBoxLayout(box);
    rbpath = new QRadioButton(tr_("Calculation path (Resampled, Merged,Tortuosity added)"), box);
    rbpath->setObjectName(QStringLiteral("rbpath"));
    rbplan = new QRadioButton(tr_("Planned path"), box);
    rbplan->setObjectName(QStringLiteral("rbplan"));
    rbactual = new QRadioButton(tr_("Actual (measured ) Path"), box);
    rbactual->setObjectName(QStringLiteral("rbactual"));
    // One path is chosen from the start, and the three buttons share a parent and so exclude each
    // other; run() therefore needs no case for no choice.
    rbpath->setChecked(true);
    bl->addWidget(rbpath);
    bl->addWidget(rbplan);
    bl->addWidget(rbactual);
    lay->addWidget(box);
    auto* process = dialogButton(this, "btnprocess", "Process");
    auto* close = dialogButton(this, "btnclose", "Close");
    lblstatus = statusRow(lay, this, {process, close});
    connect(process, &QPushButton::clicked, this, &Tdflogtvd::run);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 280);
}

bool Tdflogtvd::run() {
    // The calculation path is the fall-through case: with rbactual checked the result is
    // "actpath", with neither rbplan nor rbactual it is "path".
    const QString path = rbplan->isChecked()     ? QStringLiteral("planpath")
                         : rbactual->isChecked() ? QStringLiteral("actpath")
                                                 : QStringLiteral("path");
    bool add = false;
    if (showfailure(logs::checktvdcurve(table_, path, add)))
        return false;
    // Filled by addtvdcurve while addCurve runs, so it must be declared before the lambda and read
    // after the call. It is shown after a success only, once the status says the curve was added.
    QString notice;
    if (!addCurve(add, "Current log does not have a TVD field. One will be added", "Adding TVD curve ...",
                  "TVD curve added", [&] { return logs::addtvdcurve(table_, path, &notice); }))
        return false;
    if (!notice.isEmpty())
        showmessage(notice);
    return true;
}

} // namespace zelkor::app
