/*
 * Runs a dialog that calculates a log curve from numbered steps, a lookup that picks a stored
 * calculation template, and a window that maintains those templates. The dialog holds its steps in
 * a dataset in memory; edits work on a plain list of steps, and the dataset is then rewritten
 * whole from that list. The scanning, checking and arithmetic are done by the logs functions,
 * which get the list, the table name and the output curve. The dialogs pass names to each other
 * through the shared shell context, so its fields must be set just before a form is run and read
 * straight after. The maintenance window edits its own copies of the two template tables and
 * writes steps back at each post, headers when it closes.
 */
#include "logs/tdflogcalc.h"

#include "common/datasetmodel.h"
#include "common/datasetnavigator.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/tableeditor.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdata.h"
#include "plotdef/lookups.h"
#include "shell/context.h"
#include "shell/dfimpsave.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <tuple>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;
using logs::CalcStep;
using logs::CalcSteps;

namespace {

// The literal is read as Latin-1, so a caption typed here with characters outside that set would
// come out garbled.
QString tr_(const char* s) {
    return translatetext(QString::fromLatin1(s));
}

// The first three letters of each item are the function code, which postStep() cuts out with
// left(3). The order matters too: editStep() finds the item from the function's number less one,
// so a new function has to be placed by its number.
const QStringList& functionItems() {
    static const QStringList items = {"ADD    - Add 2 values (a+b)", "SUB    - Subtract second value from first (a-b-)",
                                      "MUL    - Multiply 2 values (a*b) ", "DIV    - Divide first value by second (a/b)",
                                      "PWR    - Raise first value to power of second value (a^b) "};
    return items;
}

QList<DatasetColumn> stepColumns() {
    return {{"NO", "Step", 5, true},
            {"PAR1", "Parameter 1", 13, true},
            {"FUNCTION", "Function", 9, true},
            {"PAR2", "Parameter 2", 13, true}};
}

// Record numbers start at 1 here while field indexes start at 0. The dataset is const, so reading
// the steps leaves its current record where it was.
CalcSteps readSteps(const Dataset& ds) {
    CalcSteps out;
    const int n = ds.fieldIndex("NO"), f = ds.fieldIndex("FUNCTION"), p1 = ds.fieldIndex("PAR1"),
              p2 = ds.fieldIndex("PAR2");
    for (int r = 1; r <= ds.recordCount(); ++r)
        out.push_back({ds.valueAt(r, n).toInt(), ds.valueAt(r, f).toString().trimmed(),
                       ds.valueAt(r, p1).toString().trimmed(), ds.valueAt(r, p2).toString().trimmed()});
    return out;
}

// Replaces the whole content, so the caller has to find its current record again afterwards. The
// raw rows are added with the controls disabled, which keeps attached views from following each
// row.
void writeSteps(Dataset& ds, const CalcSteps& steps) {
    ds.disableControls();
    ds.emptyDataSet();
    for (const CalcStep& s : steps) {
        const int r = ds.appendRaw();
        ds.setCell(r, ds.fieldIndex("NO"), s.no);
        ds.setCell(r, ds.fieldIndex("FUNCTION"), s.function);
        ds.setCell(r, ds.fieldIndex("PAR1"), s.par1);
        ds.setCell(r, ds.fieldIndex("PAR2"), s.par2);
    }
    // Rows added with appendRaw() are put in order once, at the end, and before the controls are
    // enabled so that the views come back to sorted steps.
    ds.invalidateOrder();
    ds.enableControls();
}

} // namespace

// Builds the form once; what belongs to a single run, such as the table and the filter, is set by
// open() at each show.
Tdflogcalc::Tdflogcalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dflogcalc"));
    setWindowTitle(tr_("Log calculation"));
    auto* lay = new QVBoxLayout(this);

    auto* info = new QGroupBox(this);
    auto* il = new QVBoxLayout(info);
    il->addWidget(
        wrappedNote(info, tr_("This option allows calculation of new log curves based on a series of mathematical "
                              "steps involving  log curves, fixed values and the results of previous steps")));
    il->addWidget(
        wrappedNote(info, tr_("Fields are entered as text, previous results are the step number preceded by a "
                              "HASH, eg #2 and numeric values are assume to be constants.")));
    il->addWidget(
        wrappedNote(info, tr_("Step numbers used in a step must be lower than the current step.. ie steps are "
                              "processed in sequence.")));
    il->addWidget(
        wrappedNote(info, tr_("Calculations are performed on the displayed units, so constant values may need to "
                              "change when user selected units change")));
    lay->addWidget(info);

    // Output curve.
    auto* out = new QGroupBox(this);
    auto* og = new QGridLayout(out);
    auto* btncurve = dialogButton(out, "btncurve", "&Output Curve");
    edtcurve = upperEdit(out, "edtcurve", 12);
    edtdesc = new QLineEdit(out);
    edtdesc->setObjectName(QStringLiteral("edtdesc"));
    edtdesc->setMaxLength(30);
    cbunittype = new QComboBox(out);
    cbunittype->setObjectName(QStringLiteral("cbunittype"));
    cbunittype->addItems(logs::calcunititems());
    // Item 4 is unit type 0: the list runs four places ahead of the type numbers, as the unit + 4
    // in chooseOutput() and loadTemplate() shows. clearOutput() goes back to the same item.
    cbunittype->setCurrentIndex(4);
    edtunitdesc = new QLineEdit(out);
    edtunitdesc->setObjectName(QStringLiteral("edtunitdesc"));
    edtunitdesc->setMaxLength(10);
    auto* btnclear = dialogButton(out, "btnclear", "&Clear Output");
    og->addWidget(btncurve, 0, 0);
    og->addWidget(edtcurve, 0, 1);
    og->addWidget(new QLabel(tr_("Description"), out), 0, 2);
    og->addWidget(edtdesc, 0, 3);
    og->addWidget(new QLabel(tr_("Unit Type"), out), 1, 0);
    og->addWidget(cbunittype, 1, 1);
    og->addWidget(new QLabel(tr_("Unit description"), out), 1, 2);
    og->addWidget(edtunitdesc, 1, 3);
    og->addWidget(wrappedNote(out, tr_("If curve does not exist it will be created")), 2, 0, 1, 3);
    og->addWidget(btnclear, 2, 3, Qt::AlignRight);
    lay->addWidget(out);

    auto* fl = new QHBoxLayout;
    fl->addWidget(new QLabel(tr_("Filter"), this));
    edtfilter = new QLineEdit(this);
    edtfilter->setObjectName(QStringLiteral("edtfilter"));
    fl->addWidget(edtfilter, 1);
    lay->addLayout(fl);
    lay->addWidget(
        wrappedNote(this, tr_("If a filter is defined, only records matching the filter will be processed")));

    // Formula.
    auto* form = new QGroupBox(tr_("Formula as text"), this);
    auto* fg = new QGridLayout(form);
    edtformula = upperEdit(form, "edtformula", 0);
    // A sample formula to start from. open() does not touch this box, so the text stays until the
    // user changes it or clears the output.
    edtformula->setText(QStringLiteral("(480*TRQ*RPM)/(DIAM^2*ROP)+(4*WOB)/(PI*DIAM^2)"));
    auto* btnscan = dialogButton(form, "btnscan", "&Scan formula");
    // These two radio buttons exclude each other because they share the parent form; moving one to
    // another parent would let both be checked.
    rbreplace = new QRadioButton(tr_("Replace Existing Steps"), form);
    rbreplace->setObjectName(QStringLiteral("rbreplace"));
    rbappend = new QRadioButton(tr_("Add steps to end"), form);
    rbappend->setObjectName(QStringLiteral("rbappend"));
    rbreplace->setChecked(true);
    fg->addWidget(edtformula, 0, 0, 1, 3);
    fg->addWidget(btnscan, 0, 3);
    fg->addWidget(rbreplace, 1, 0);
    fg->addWidget(rbappend, 1, 1);
    fg->addWidget(
        wrappedNote(form, tr_("Enter numbers, field names, previous steps and operators only. Use brackets ( and ) "
                              "to ensure correct order of processing. Use A^B for A to power B, ")),
        2, 0, 1, 4);
    lay->addWidget(form);

    // Steps.
    auto* stepsBox = new QGroupBox(this);
    auto* sl = new QGridLayout(stepsBox);
    data::definetable(steps_, QStringLiteral("calstp"), true);
    steps_.createDataSet();
    // Sorting by NO lets deleteStep() use a step number as a record number, which fits as long as
    // the steps count up from 1 without gaps.
    steps_.setIndexFieldNames(QStringLiteral("NO"));
    model_ = new DatasetModel(this);
    model_->setDataset(&steps_);
    model_->setColumns(stepColumns());
    // Steps are not typed into the grid: they pass through the panel, where postStep() checks and
    // normalizes them before they reach the dataset.
    model_->setReadOnly(true);
    grid = new DatasetGrid(stepsBox);
    grid->setObjectName(QStringLiteral("grdsteps"));
    grid->setDatasetModel(model_);
    grid->setMinimumHeight(170);
    nav_ = new DatasetNavigator(stepsBox);
    nav_->setDataset(&steps_);
    // Movement only; inserting, editing and deleting go through the dialog's own buttons, which
    // work on the list of steps rather than on single records.
    nav_->setVisibleButtons({DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
                             DatasetNavigator::Last});
    auto* btnins = dialogButton(stepsBox, "btninsert", "Insert");
    auto* btnedit = dialogButton(stepsBox, "btnedit", "Edit");
    auto* btndel = dialogButton(stepsBox, "btndelete", "Delete");
    rbatend = new QRadioButton(tr_("&Add at end"), stepsBox);
    rbatend->setObjectName(QStringLiteral("rbatend"));
    rbbefore = new QRadioButton(tr_("&Insert before"), stepsBox);
    rbbefore->setObjectName(QStringLiteral("rbbefore"));
    rbatend->setChecked(true);
    auto* insGroup = new QButtonGroup(stepsBox);
    insGroup->addButton(rbatend);
    insGroup->addButton(rbbefore);
    auto* btnvalidate = dialogButton(stepsBox, "btnvalidate", "&Validate");
    auto* btnload = dialogButton(stepsBox, "btnload", "&Load Template");
    auto* btnsave = dialogButton(stepsBox, "btnsave", "&Save as Template");
    auto* navRow = new QHBoxLayout;
    navRow->addWidget(nav_);
    navRow->addWidget(btnins);
    navRow->addWidget(btnedit);
    navRow->addWidget(btndel);
    navRow->addStretch(1);
    sl->addLayout(navRow, 0, 0, 1, 2);
    sl->addWidget(grid, 1, 0, 6, 1);
    sl->addWidget(rbatend, 1, 1);
    sl->addWidget(rbbefore, 2, 1);
    sl->addWidget(btnvalidate, 3, 1);
    sl->addWidget(btnload, 4, 1);
    sl->addWidget(btnsave, 5, 1);
    sl->addWidget(
        wrappedNote(stepsBox, tr_("A sequence of calculation steps can be saved as a template and used in later "
                                  "calculations.")),
        7, 0, 1, 2);

    // The step panel.
    panel = new QFrame(stepsBox);
    panel->setObjectName(QStringLiteral("pnlstep"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* pg = new QGridLayout(panel);
    // Display only. postStep() uses currentNo_ and not this box, whose value Qt holds within 0 to
    // 999.
    edtno = new QSpinBox(panel);
    edtno->setObjectName(QStringLiteral("edtno"));
    edtno->setRange(0, 999);
    edtno->setReadOnly(true);
    cbfunction = new QComboBox(panel);
    cbfunction->setObjectName(QStringLiteral("cbfunction"));
    cbfunction->addItems(functionItems());
    edtpar1 = upperEdit(panel, "edtpar1", 12);
    edtpar2 = upperEdit(panel, "edtpar2", 12);
    auto* btnf1 = dialogButton(panel, "btnfield1", "Field 1");
    auto* btnf2 = dialogButton(panel, "btnfield2", "Field 2");
    auto* btnpost = dialogButton(panel, "btnpost", "Post");
    auto* btnx = dialogButton(panel, "btnclose", "X");
    btnx->setMaximumWidth(30);
    pg->addWidget(new QLabel(tr_("Step number"), panel), 0, 0);
    pg->addWidget(edtno, 0, 1);
    pg->addWidget(btnx, 0, 3, Qt::AlignRight);
    pg->addWidget(new QLabel(tr_("Function"), panel), 1, 0);
    pg->addWidget(cbfunction, 1, 1, 1, 3);
    pg->addWidget(new QLabel(tr_("Parameter 1"), panel), 2, 0);
    pg->addWidget(edtpar1, 2, 1);
    pg->addWidget(btnf1, 2, 2);
    pg->addWidget(new QLabel(tr_("Parameter 2"), panel), 3, 0);
    pg->addWidget(edtpar2, 3, 1);
    pg->addWidget(btnf2, 3, 2);
    pg->addWidget(btnpost, 3, 3);
    sl->addWidget(panel, 8, 0, 1, 2);
    // Shown by showPanel() and hidden again by posting, cancelling, reopening or leaving the
    // dialog.
    panel->hide();
    lay->addWidget(stepsBox, 1);

    auto* btncalc = dialogButton(this, "btncalc", "&Calculate");
    auto* btnexit = dialogButton(this, "btnexit", "E&xit");
    auto* btnhelp = dialogButton(this, "btnhelp", "Help");
    lblstatus = statusRow(lay, this, {btncalc, btnexit, btnhelp});

    connect(btncurve, &QPushButton::clicked, this, &Tdflogcalc::chooseOutput);
    connect(btnclear, &QPushButton::clicked, this, &Tdflogcalc::clearOutput);
    connect(btnscan, &QPushButton::clicked, this, &Tdflogcalc::scanFormula);
    connect(btnins, &QPushButton::clicked, this, &Tdflogcalc::insertStep);
    connect(btnedit, &QPushButton::clicked, this, &Tdflogcalc::editStep);
    connect(btndel, &QPushButton::clicked, this, &Tdflogcalc::deleteStep);
    connect(btnvalidate, &QPushButton::clicked, this, &Tdflogcalc::validate);
    connect(btnpost, &QPushButton::clicked, this, &Tdflogcalc::postStep);
    connect(btnx, &QPushButton::clicked, this, &Tdflogcalc::cancelStep);
    connect(btnf1, &QPushButton::clicked, this, [this] { chooseField(1); });
    connect(btnf2, &QPushButton::clicked, this, [this] { chooseField(2); });
    connect(grid, &QAbstractItemView::doubleClicked, this, &Tdflogcalc::editStep);
    connect(btncalc, &QPushButton::clicked, this, &Tdflogcalc::calculate);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnhelp, &QPushButton::clicked, this, [] { showhelp(QStringLiteral("logcalc")); });
    connect(btnload, &QPushButton::clicked, this, [this] {
        auto* lu = qobject_cast<Tdflulct*>(createForm(QStringLiteral("dflulct"), this));
        if (!lu)
            return;
        // Emptied first so that a code left over from an earlier use cannot be taken for a choice;
        // after the lookup, an empty code means that nothing was picked.
        shell::context().xcode.clear();
        lu->exec();
        const QString code = shell::context().xcode.trimmed();
        if (!code.isEmpty())
            loadTemplate(code);
    });
    connect(btnsave, &QPushButton::clicked, this, [this] {
        auto* save = qobject_cast<Tdfimpsave*>(createForm(QStringLiteral("dfimpsave"), this));
        if (!save)
            return;
        save->itable = QStringLiteral("lct");
        save->ititle.clear();
        save->exec();
        // The results are copied out before the form is deleted on the next line. The cuts limit
        // the code to 10 characters and the description to 40; an empty code makes saveTemplate()
        // return without saving.
        const QString code = save->icode.trimmed().toUpper().left(10), desc = save->idesc.left(40);
        delete save;
        saveTemplate(code, desc);
    });
    resize(720, 860);
}

// Compares without regard to case and ignores blanks around the given name, so " rop " finds ROP.
// The field list is asked for again at each call instead of being kept, so a field that
// calculate() has added needs no refresh here.
bool Tdflogcalc::isField(const QString& name) const {
    for (const logs::LogField& f : logs::logfields(table_))
        if (f.field.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

CalcSteps Tdflogcalc::steps() const {
    return readSteps(steps_);
}

void Tdflogcalc::setSteps(const CalcSteps& steps) {
    writeSteps(steps_, steps);
}

// The caller leaves the table name in xcode and the filter in xstring before showing the dialog.
// The field lookups use the same two members the other way round, with the table in xstring, so
// they are read here before anything else can overwrite them.
void Tdflogcalc::showEvent(QShowEvent* e) {
    translation_.translateIfChanged(this);
    const shell::Context& ctx = shell::context();
    open(ctx.xcode, ctx.xstring);
    QDialog::showEvent(e);
}

// Starts a run for one table: the steps and the panel state are dropped, while the output boxes
// and the formula keep what was typed in the last run. The table name is made upper case because
// chooseOutput() compares it with upper case names.
void Tdflogcalc::open(const QString& table, const QString& filter) {
    structureChanged_ = false;
    table_ = table.trimmed().toUpper();
    passedFilter_ = filter;
    // The box keeps its text between uses; a filter passed from the data
    // window fills it when it is empty.
    if (edtfilter->text().trimmed().isEmpty())
        edtfilter->setText(filter.trimmed());
    setWindowTitle(tr_("Log calculation") + QStringLiteral(" - ") + table_);
    steps_.emptyDataSet();
    panel->hide();
    inserting_ = editing_ = false;
    lblstatus->clear();
    edtcurve->setFocus();
}

// Works on a copy of the steps, so a formula that cannot be scanned leaves the stored steps as
// they were. The radio button decides whether the scanned steps replace the present ones or follow
// them.
void Tdflogcalc::scanFormula() {
    CalcSteps s = steps();
    const Status st = logs::scanformula(edtformula->text(), s, rbreplace->isChecked());
    if (showfailure(st))
        return;
    setSteps(s);
}

// Sets exactly one of the two mode flags, which postStep() uses to choose between inserting and
// replacing. currentNo_ and the input boxes must be filled before the call.
void Tdflogcalc::showPanel(bool inserting) {
    inserting_ = inserting;
    editing_ = !inserting;
    edtno->setValue(currentNo_);
    panel->show();
    edtpar1->setFocus();
}

// Only prepares the panel; the list of steps does not change until postStep(). The number worked
// out here is the one under which the new step will be inserted.
void Tdflogcalc::insertStep() {
    const CalcSteps s = steps();
    if (rbatend->isChecked() || s.empty()) {
        int top = 0;
        for (const CalcStep& x : s)
            top = std::max(top, x.no);
        // Uses the highest number rather than the count, so a gap cannot lead to a number that is
        // taken: steps 1, 2 and 5 give 6, not 4. With no steps both branches give 1.
        currentNo_ = rbatend->isChecked() ? top + 1 : 1;
    } else {
        // Inserting before the current step takes over that step's number; logs::insertstep() gets
        // it as the position when the step is posted.
        currentNo_ = steps_.recNo() > 0 ? steps_.fieldByName("NO").asInteger() : 1;
    }
    // No function is selected to begin with, so a step posted without choosing one reaches the
    // check with an empty function instead of a default the user did not pick.
    cbfunction->setCurrentIndex(-1);
    edtpar1->clear();
    edtpar2->clear();
    showPanel(true);
}

// With no steps there is nothing to edit, so F2 or a double click on the empty grid starts an
// insertion.
void Tdflogcalc::editStep() {
    if (steps_.isEmpty()) {
        insertStep();
        return;
    }
    currentNo_ = steps_.fieldByName("NO").asInteger();
    const QString fn = steps_.fieldByName("FUNCTION").asString().trimmed().toUpper();
    // Function numbers start at 1 and items at 0, so SUB, the second item, has number 2 and index
    // 1. A number of 0 would give -1, which leaves the box without a selection.
    cbfunction->setCurrentIndex(logs::calcfunctioncode(fn) - 1);
    edtpar1->setText(steps_.fieldByName("PAR1").asString().trimmed());
    edtpar2->setText(steps_.fieldByName("PAR2").asString().trimmed());
    showPanel(false);
}

// Takes the panel's content into the steps. F12 calls this whether or not the panel is open, so it
// does nothing unless an insertion or an edit is under way. False is also returned when the check
// finds problems; the panel then stays open with its content so that the user can correct it.
bool Tdflogcalc::postStep() {
    if (!inserting_ && !editing_)
        return false;
    // The item text starts with the code, so "PWR    - Raise first ..." gives PWR. The parameters
    // are taken as typed and are brought into stored form only after the check.
    CalcStep s{currentNo_, cbfunction->currentIndex() >= 0 ? cbfunction->currentText().left(3) : QString(),
               edtpar1->text(), edtpar2->text()};
    const QStringList problems = logs::steppostproblems(s, currentNo_, [this](const QString& n) { return isField(n); });
    if (!problems.isEmpty()) {
        showmessage(rowCheckMessage(problems));
        return false;
    }
    logs::normalizestep(s);
    CalcSteps list = steps();
    if (inserting_) {
        logs::insertstep(list, currentNo_, s);
    } else {
        // An edit keeps its number, so the matching step is overwritten in place and the others
        // stay as they are.
        for (CalcStep& x : list)
            if (x.no == currentNo_)
                x = s;
    }
    setSteps(list);
    // setSteps() has emptied and refilled the dataset, so the current record has to be put back on
    // the posted step by its number.
    steps_.locate(QStringLiteral("NO"), currentNo_);
    inserting_ = editing_ = false;
    panel->hide();
    grid->setFocus();
    return true;
}

// Nothing has to be undone: the panel's boxes are not connected to the dataset, and the steps
// change only in postStep().
void Tdflogcalc::cancelStep() {
    inserting_ = editing_ = false;
    panel->hide();
    grid->setFocus();
}

// The deletion may be refused with a message, in which case the dataset is not rewritten.
void Tdflogcalc::deleteStep() {
    if (steps_.isEmpty())
        return;
    const int no = steps_.fieldByName("NO").asInteger();
    CalcSteps list = steps();
    if (showfailure(logs::deletestep(list, no)))
        return;
    setSteps(list);
    // Keeps the current record near the deleted step. Deleting step 2 of 4 goes to record 2, the
    // one that followed; deleting step 4 of 4 goes to min(4, 3) = 3, the new last one.
    if (!steps_.isEmpty())
        steps_.setRecNo(std::min(no, steps_.recordCount()));
}

// An empty text means that no problem was found. This is a check on demand: calculate() does not
// call it but hands the steps straight to logs::calculatelog(), which reports its own failures.
bool Tdflogcalc::validate() {
    const QString text = logs::validatesteps(steps(), [this](const QString& n) { return isField(n); });
    if (text.isEmpty())
        return true;
    showmessage(text);
    return false;
}

// The table is changed only after the user has agreed, and the question tells whether an existing
// field is overwritten or a new one is added to the table. The unit type is taken from the text of
// the selected item, not from its index.
void Tdflogcalc::calculate() {
    const QString name = edtcurve->text().trimmed().toUpper();
    if (name.isEmpty()) {
        showmessage(tr_("Output field not defined"));
        return;
    }
    const bool exists = isField(name);
    const QString question = exists ? tr_("Field  will be overwritten: ") + name + tr_(" Proceed?")
                                    : tr_("Field does not exist: ") + name + tr_(" Add new field to Log table and proceed?");
    if (!confirm(question))
        return;
    logs::CalcOutput out{name, edtdesc->text().trimmed(), logs::calcunittype(cbunittype->currentText()),
                         edtunitdesc->text().trimmed()};
    lblstatus->setText(tr_("Calculating :") + QStringLiteral(" ") + table_);
    // Lets the label above be painted before the long call blocks the window. User input is held
    // back, so that no button or key can start something else between the question and the
    // calculation.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool changed = false;
    int rows = 0;
    const Status st = logs::calculatelog(table_, steps(), out, edtfilter->text(), changed, &rows);
    // Collected over all calculations of one showing of the dialog, so a later one that adds no
    // field does not wipe out the mark. It is set before the status is looked at, so a change of
    // structure counts even if the calculation then fails.
    structureChanged_ = structureChanged_ || changed;
    // After success the label shows the finished count on both sides: 120 rows read "Calculating
    // :120/120". After a failure it is emptied.
    lblstatus->setText(st.ok() ? tr_("Calculating :") + QString::number(rows) + "/" + QString::number(rows)
                               : QString());
    if (showfailure(st))
        return;
    showmessage(tr_("Calculation completed"));
}

// Clears the filter and the formula along with the output, but leaves the steps. With the filter
// box empty, the next open() fills it from the filter passed in.
void Tdflogcalc::clearOutput() {
    edtcurve->clear();
    edtdesc->clear();
    cbunittype->setCurrentIndex(4);
    edtunitdesc->clear();
    edtfilter->clear();
    edtformula->clear();
}

// The lookup starts from the curve now in the box and returns the chosen name in xcode. If that
// comes back empty, all boxes stay unchanged; otherwise the description and unit are also filled
// in when logfld has an entry for the field.
void Tdflogcalc::chooseOutput() {
    shell::Context& ctx = shell::context();
    ctx.xstring = table_;
    ctx.xcode = edtcurve->text();
    ctx.xint = -999;
    Tdflulog& lu = dflulog(this);
    lu.run();
    const QString name = ctx.xcode.trimmed();
    if (name.isEmpty())
        return;
    Dataset* logfld = data::store().find(QStringLiteral("logfld"));
    edtcurve->setText(name.toUpper());
    if (!logfld)
        return;
    // This loop reads the stored rows directly, counted from 0, and so does not move logfld's
    // current record or depend on its order. It does not stop at a match: if a field were listed
    // twice, the later row would set the boxes.
    const int cT = logfld->fieldIndex("TABLE"), cF = logfld->fieldIndex("FIELD");
    for (int r = 0; r < logfld->physicalCount(); ++r)
        if (logfld->cellString(r, cT).trimmed().toUpper() == table_ &&
            logfld->cellString(r, cF).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            const int unit = int(logfld->cellFloat(r, logfld->fieldIndex("UNITTYPE")));
            edtdesc->setText(logfld->cellString(r, logfld->fieldIndex("DESC")).trimmed());
            // Unit type 3 selects item 7. The clamp puts a type outside the list on the first or
            // last item instead of leaving the box without a selection.
            cbunittype->setCurrentIndex(std::clamp(unit + 4, 0, cbunittype->count() - 1));
            // Types above 0 have a fixed label; for 0 and below the description is free text and
            // comes from the field's own entry.
            edtunitdesc->setText(unit > 0 ? data::unitlabel(unit)
                                          : logfld->cellString(r, logfld->fieldIndex("UNITDESC")).trimmed());
        }
}

// The same exchange as in chooseOutput(), for one parameter of the step panel: 1 means the first
// and any other value the second. An empty result keeps what was typed, which may be a number or a
// reference to an earlier step.
void Tdflogcalc::chooseField(int which) {
    shell::Context& ctx = shell::context();
    ctx.xstring = table_;
    ctx.xcode = (which == 1 ? edtpar1 : edtpar2)->text();
    ctx.xint = -999;
    dflulog(this).run();
    const QString name = ctx.xcode.trimmed();
    if (!name.isEmpty())
        (which == 1 ? edtpar1 : edtpar2)->setText(name.toUpper());
}

// Without a code or an output curve nothing is stored and no message appears. The user is asked
// only if the code exists already, and any answer but Yes leaves both tables untouched.
void Tdflogcalc::saveTemplate(const QString& codeIn, const QString& desc) {
    const QString code = codeIn.trimmed().toUpper();
    const QString curve = edtcurve->text().trimmed();
    if (code.isEmpty() || curve.isEmpty())
        return;
    Dataset& hdr = data::table(QStringLiteral("lcthdr"));
    Dataset& stp = data::table(QStringLiteral("lctstp"));
    if (hdr.locate(QStringLiteral("CODE"), code) &&
        ask(tr_("Calculation Template with same code exists.  Overwrite it") + "?", QMessageBox::Yes | QMessageBox::No,
            QMessageBox::Warning) != QMessageBox::Yes)
        return;
    // The units in force are stored with the template because the steps calculate on displayed
    // values; loadTemplate() gets them back and passes them on for its warning.
    logs::storecalctemplate(hdr, stp, code, desc,
                            {curve, edtdesc->text().trimmed(), logs::calcunittype(cbunittype->currentText()),
                             edtunitdesc->text().trimmed()},
                            steps(), logs::calcunitsstring());
    // The header is saved first, and if that fails the steps are not saved either.
    if (showfailure(data::savesys(hdr, QStringLiteral("lcthdr"))))
        return;
    showfailure(data::savesys(stp, QStringLiteral("lctstp")));
}

// Reads into local variables first, so a code that is not found leaves the boxes and steps of the
// dialog as they were.
void Tdflogcalc::loadTemplate(const QString& codeIn) {
    const QString code = codeIn.trimmed().toUpper();
    logs::CalcOutput out;
    CalcSteps list;
    QString units;
    if (!logs::loadcalctemplate(data::table(QStringLiteral("lcthdr")), data::table(QStringLiteral("lctstp")), code, out,
                                list, &units)) {
        showmessage(tr_("Calculation Template ") + code + tr_(" not found"));
        return;
    }
    edtcurve->setText(out.name);
    edtdesc->setText(out.desc);
    cbunittype->setCurrentIndex(std::clamp(out.unittype + 4, 0, cbunittype->count() - 1));
    edtunitdesc->setText(out.unitdesc);
    setSteps(list);
    // Checked after the template has been put into the dialog, so the warning does not stop the
    // loading; the user sees the steps and can adapt them to this table.
    const QString warning =
        logs::calctemplatewarning(list, [this](const QString& n) { return isField(n); }, table_, units);
    if (!warning.isEmpty())
        showmessage(warning);
}

// Keys that are handled here return at once; the rest go on to QDialog, which also gets those
// whose condition does not hold.
void Tdflogcalc::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1:
        showhelp(QStringLiteral("logcalc"));
        return;
    case Qt::Key_F2:
        editStep();
        return;
    case Qt::Key_F6:
        deleteStep();
        return;
    case Qt::Key_F10:
        insertStep();
        return;
    case Qt::Key_F12:
        postStep();
        return;
    // The first Escape closes only the step panel. With the panel hidden the key reaches QDialog,
    // which closes the dialog.
    case Qt::Key_Escape:
        if (panel->isVisible()) {
            cancelStep();
            return;
        }
        break;
    // While a step is being edited, these keys move to the step before or after, and with Ctrl to
    // the first or last. editStep() then reloads the panel from the dataset, so typing that was
    // not posted is replaced. During an insertion the keys are left to QDialog, since the panel
    // then belongs to no existing step.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (panel->isVisible() && !inserting_ && !steps_.isEmpty()) {
            const bool ctrl = e->modifiers() & Qt::ControlModifier;
            if (e->key() == Qt::Key_PageUp)
                ctrl ? steps_.first() : steps_.prior();
            else
                ctrl ? steps_.last() : steps_.next();
            editStep();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

// Exit, Escape and closing the window all pass through here by way of reject(), which makes it the
// one place to reset the panel state.
void Tdflogcalc::done(int r) {
    // The caller (the log data window) opens the table afresh after the
    // dialog: nothing of the table is held here between runs.
    panel->hide();
    inserting_ = editing_ = false;
    QDialog::done(r);
}

// --- Tdflulct -------------------------------------------------------------------

Tdflulct::Tdflulct(QWidget* parent) : QDialog(parent) {
    // The grid's model has no dataset yet; fill() connects it at each show, so templates saved
    // since the last time appear.
    setObjectName(QStringLiteral("dflulct"));
    setWindowTitle(tr_("Lookup Log Calculation template"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(tr_("Double click on code to select or highlight and click OK"), this));
    model_ = new DatasetModel(this);
    model_->setReadOnly(true);
    grid = new DatasetGrid(this);
    grid->setObjectName(QStringLiteral("grdlct"));
    grid->setDatasetModel(model_);
    grid->setMinimumSize(640, 260);
    lay->addWidget(grid, 1);
    auto* bar = new QHBoxLayout;
    auto* ok = dialogButton(this, "btnok", "OK");
    auto* cancel = dialogButton(this, "btncancel", "Cancel");
    bar->addStretch(1);
    bar->addWidget(ok);
    bar->addWidget(cancel);
    lay->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &Tdflulct::choose);
    connect(grid, &QAbstractItemView::doubleClicked, this, &Tdflulct::choose);
    // The caller looks at xcode and not at the dialog's result, so cancelling has to empty it.
    // Leaving with Escape has the same effect, because fill() empties it when the dialog is shown.
    connect(cancel, &QPushButton::clicked, this, [this] {
        shell::context().xcode.clear();
        reject();
    });
}

void Tdflulct::showEvent(QShowEvent* e) {
    fill();
    QDialog::showEvent(e);
}

// Copies the headers into a list of its own, so that sorting and moving about in the lookup do not
// disturb the shared table.
void Tdflulct::fill() {
    shell::context().xcode.clear();
    // The model is detached before its dataset is closed and rebuilt, and attached again once the
    // list is complete.
    model_->setDataset(nullptr);
    list_.close();
    Dataset& hdr = data::table(QStringLiteral("lcthdr"));
    list_.clearFields();
    // Taking over the field definitions in their order is what allows the copy below to use one
    // index f for both datasets.
    for (const auto& d : hdr.fieldDefs())
        list_.addField(d);
    list_.createDataSet();
    for (int r = 1; r <= hdr.recordCount(); ++r) {
        const int row = list_.appendRaw();
        for (int f = 0; f < hdr.fieldCount(); ++f)
            list_.setCell(row, f, hdr.valueAt(r, f));
    }
    list_.invalidateOrder();
    list_.setIndexFieldNames(QStringLiteral("CODE"));
    list_.first();
    model_->setDataset(&list_);
    model_->setColumns({{"CODE", "Code", 12},
                        {"DESC", "Description", 24},
                        {"CURVE", "Curve field", 12},
                        {"CDESC", "Curve description", 20},
                        {"UNITTYPE", "Unit Type", 8},
                        {"UNITDESC", "Unit description", 10}});
}

// With no templates the result is empty although the dialog is accepted; the caller treats that as
// no choice.
void Tdflulct::choose() {
    shell::context().xcode = list_.isEmpty() ? QString() : list_.fieldByName("CODE").asString().trimmed();
    accept();
}

// --- Ttflogcalctemp ----------------------------------------------------------------

Ttflogcalctemp::Ttflogcalctemp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tflogcalctemp"));
    setWindowTitle(tr_("Log Calculation Templates"));
    // The window deletes itself once a close is accepted, so it has to be created with new, and a
    // pointer to it is not valid after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // Own copies of both tables, written back when the window closes (the
    // steps of a template at each post).
    Dataset& hdr = data::table(QStringLiteral("lcthdr"));
    Dataset& stp = data::table(QStringLiteral("lctstp"));
    // Pairs each shared table with its copy; fields must be added before the dataset is created,
    // and the records follow last.
    for (auto [src, dst] : {std::pair{&hdr, &hdr_}, std::pair{&stp, &stp_}}) {
        for (const auto& d : src->fieldDefs())
            dst->addField(d);
        dst->createDataSet();
        dst->copyFrom(*src);
    }
    // search() looks up a code through this order, and the steps are kept by template and then by
    // number.
    hdr_.setIndexFieldNames(QStringLiteral("CODE"));
    stp_.setIndexFieldNames(QStringLiteral("CODE;NO"));
    // Steps are only edited here.
    stp_.beforeInsert = [](Dataset&) { throw Abort(); };
    stp_.beforeDelete = [](Dataset&) { throw Abort(); };
    // Brings a step typed into the grid into the stored form: " add " becomes ADD, and longer text
    // is cut to three letters.
    stp_.beforePost = [](Dataset& ds) {
        ds.setValue("FUNCTION", ds.asString("FUNCTION").trimmed().toUpper().left(3));
        ds.setValue("PAR1", ds.asString("PAR1").trimmed().toUpper());
        ds.setValue("PAR2", ds.asString("PAR2").trimmed().toUpper());
    };
    // A posted step goes to the library at once, so closing the window has no steps left to write.
    stp_.afterPost = [this](Dataset&) { saveSteps(); };
    // Deleting a header takes its steps with it, first from the shared table and then from the
    // copy in this window. The steps are gone from the library at once, while the header is
    // removed there only when save() runs.
    hdr_.beforeDelete = [this](Dataset& ds) {
        const QString code = ds.asString("CODE").trimmed().toUpper();
        Dataset& global = data::table(QStringLiteral("lctstp"));
        // Counts down because a deletion moves the later records up: after record 5 goes, the old
        // 6 becomes 5, which has already been looked at. Counting up would skip it.
        for (int v = global.recordCount(); v >= 1; --v)
            if (global.valueAt(v, global.fieldIndex("CODE")).toString().trimmed().toUpper() == code) {
                global.setRecNo(v);
                global.deleteRecord();
            }
        showfailure(data::savesys(global, QStringLiteral("lctstp")));
        // The hook that forbids deleting steps is lifted for this loop and put back after it;
        // otherwise the first deleteRecord() would abort.
        stp_.beforeDelete = nullptr;
        for (int v = stp_.recordCount(); v >= 1; --v)
            if (stp_.valueAt(v, stp_.fieldIndex("CODE")).toString().trimmed().toUpper() == code) {
                stp_.setRecNo(v);
                stp_.deleteRecord();
            }
        stp_.beforeDelete = [](Dataset&) { throw Abort(); };
    };
    // Codes are compared in upper case throughout this window, so they are stored that way.
    hdr_.beforePost = [](Dataset& ds) {
        ds.setValue("CODE", ds.asString("CODE").trimmed().toUpper());
        ds.setValue("CURVE", ds.asString("CURVE").trimmed().toUpper());
    };
    // Moving to another template refreshes the steps beside it. The hook is in place before the
    // unit box is created, which is why showSteps() tests for that box.
    hdr_.afterScroll = [this](Dataset&) { showSteps(); };

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // Exit, print, preview and help, as in the other table windows.
    connect(dialogButton(this, "btnexit", "Exit"), &QPushButton::clicked, this, &QWidget::close);
    // Both buttons run the same report; xflag tells it whether to print or to preview and must be
    // set before the call.
    for (const auto& [name, caption, print] :
         {std::tuple{"btnprint", "Print", true}, std::tuple{"btnview", "Preview listing", false}})
        connect(dialogButton(this, name, caption), &QPushButton::clicked, this, [print] {
            shell::context().xflag = print;
            showreport(QStringLiteral("lch"));
        });
    connect(dialogButton(this, "btnhelp", "Help"), &QPushButton::clicked, this,
            [] { showhelp(QStringLiteral("logcalctemp")); });
    // The buttons were not kept in variables and are found again by object name, so a name here
    // must match the one given above.
    for (const char* name : {"btnexit", "btnprint", "btnview", "btnhelp"})
        top->addWidget(findChild<QPushButton*>(QLatin1String(name)));
    disableunavailable(this);
    top->addWidget(new QLabel(tr_("Search for"), this));
    edtsearch = upperEdit(this, "edtsearch", 12);
    top->addWidget(edtsearch);
    top->addStretch(1);
    lay->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* nav = new DatasetNavigator(this);
    nav->setDataset(&hdr_);
    nav->setConfirmDelete(true);
    left->addWidget(nav);
    hdrModel_ = new DatasetModel(this);
    hdrModel_->setDataset(&hdr_);
    QList<DatasetColumn> hcols = {{"CODE", "Code", 12, false, true},
                                  {"DESC", "Description", 24},
                                  {"CURVE", "Curve", 12, false, true},
                                  {"CDESC", "Curve description", 20},
                                  {"UNITTYPE", "Unit Type", 8, true},
                                  {"UNITDESC", "Unit description", 10}};
    hdrModel_->setColumns(hcols);
    hdrGrid = new DatasetGrid(this);
    hdrGrid->setObjectName(QStringLiteral("grdhdr"));
    hdrGrid->setDatasetModel(hdrModel_);
    left->addWidget(hdrGrid, 1);
    auto* ul = new QHBoxLayout;
    ul->addWidget(new QLabel(tr_("Unit type"), this));
    cbunittype = new QComboBox(this);
    cbunittype->setObjectName(QStringLiteral("cbunittype"));
    cbunittype->addItems(logs::calcunititems());
    ul->addWidget(cbunittype, 1);
    left->addLayout(ul);
    body->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    auto* snav = new DatasetNavigator(this);
    snav->setDataset(&stp_);
    // Insert and Delete are left out, in line with the hooks that abort both on the steps.
    snav->setVisibleButtons({DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
                             DatasetNavigator::Last, DatasetNavigator::Edit, DatasetNavigator::Post,
                             DatasetNavigator::Cancel});
    right->addWidget(snav);
    stpModel_ = new DatasetModel(this);
    stpModel_->setDataset(&stp_);
    stpModel_->setColumns({{"NO", "Step", 5, true},
                           {"PAR1", "Parameter 1", 13, false, true},
                           {"FUNCTION", "Function", 9, false, true},
                           {"PAR2", "Parameter 2", 13, false, true}});
    stpGrid = new DatasetGrid(this);
    stpGrid->setObjectName(QStringLiteral("grdstp"));
    stpGrid->setDatasetModel(stpModel_);
    right->addWidget(stpGrid, 1);
    body->addLayout(right, 2);
    lay->addLayout(body, 1);

    connect(edtsearch, &QLineEdit::textChanged, this, &Ttflogcalctemp::search);
    // The signal activated comes only from a choice by the user. showSteps() sets the index from
    // code, and with currentIndexChanged that would write to the header on each move between
    // templates.
    connect(cbunittype, qOverload<int>(&QComboBox::activated), this, [this](int item) {
        if (hdr_.isEmpty())
            return;
        // The reverse of the display: item 7 is unit type 3, and the first four items give -4 to
        // -1.
        const int unit = item - 4;
        runGuarded([&] {
            hdr_.editIfNeeded();
            hdr_.setValue("UNITTYPE", unit);
            // A type above 0 brings its own label; for the others the old description is blanked
            // so that the user can type one.
            hdr_.setValue("UNITDESC", unit > 0 ? data::unitlabel(unit) : QString());
            hdr_.post();
        });
    });
    hdr_.first();
    // Called directly as well, so that the steps and the unit box are set even if first() causes
    // no scroll, as with an empty table.
    showSteps();
    resize(980, 520);
}

// The hooks hold a pointer to this window, and the datasets are members that outlive this body.
// Taking the hooks out prevents a call into a window that is already being torn down.
Ttflogcalctemp::~Ttflogcalctemp() {
    hdr_.afterScroll = nullptr;
    hdr_.beforeDelete = nullptr;
    stp_.afterPost = nullptr;
}

// Limits the step grid to the template under the header's current record. Without a template the
// filter asks for a code made of one control character, so the grid stays empty.
void Ttflogcalctemp::showSteps() {
    const QString code = hdr_.isEmpty() ? QString() : hdr_.fieldByName("CODE").asString().trimmed().toUpper();
    // Remembers whose steps are shown; saveSteps() stores them under this code.
    shownCode_ = code;
    (void)stp_.setFilter(QStringLiteral("CODE = ") + Dataset::quoted(code.isEmpty() ? QStringLiteral("\x01") : code));
    stp_.setFiltered(true);
    stp_.first();
    // Without a header no unit is selected. The limit 34 is written out here, while the dialog
    // uses the length of its list, so it has to follow any change in the length of
    // logs::calcunititems().
    if (cbunittype)
        cbunittype->setCurrentIndex(hdr_.isEmpty() ? -1 : std::clamp(hdr_.fieldByName("UNITTYPE").asInteger() + 4, 0, 34));
}

// Relies on the filter set by showSteps(): the rows read from the copy are those of one template,
// and they replace that template's steps in the shared table.
void Ttflogcalctemp::saveSteps() {
    // The steps of the current template written through to the library at once.
    Dataset& global = data::table(QStringLiteral("lctstp"));
    logs::replacecalcsteps(global, shownCode_, readSteps(stp_));
    showfailure(data::savesys(global, QStringLiteral("lctstp")));
}

// Runs at each keystroke. Codes are stored in upper case, hence the conversion; an empty box
// leaves the current template where it is. Moving the header also changes the steps shown.
void Ttflogcalctemp::search(const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    hdr_.findNearest({text.trimmed().toUpper()});
}

// The steps are removed by the header's beforeDelete hook, not here.
void Ttflogcalctemp::deleteTemplate() {
    if (!hdr_.isEmpty())
        runGuarded([&] { hdr_.deleteRecord(); });
}

// Posts an edit still open in the header grid first, so that it is part of what is written. If
// that fails, the function returns before the shared table is touched.
bool Ttflogcalctemp::save() {
    if (!runGuarded([&] { hdr_.postIfNeeded(); }))
        return false;
    Dataset& global = data::table(QStringLiteral("lcthdr"));
    // The shared headers are replaced as a whole by the window's copy, which is also how a deleted
    // template leaves the library.
    global.emptyDataSet();
    global.copyFrom(hdr_);
    return !showfailure(data::savesys(global, QStringLiteral("lcthdr")));
}

// If saving fails the close is refused. As the window is deleted on closing, the copy with the
// user's changes would otherwise be lost.
void Ttflogcalctemp::closeEvent(QCloseEvent* e) {
    if (!save()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace zelkor::app
