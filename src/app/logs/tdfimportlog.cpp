/*
 * Lets the user describe a text file of log data and then reads it into the log table that is
 * current when the dialog opens. begin() ties the dialog to that table and exec() then asks for
 * the file, whose first line is used to set the layout. The positions grid, the edit boxes and the
 * unit combos are read afresh by readPositions() and readsettings() before each preview, format
 * load, format save or import, so the widgets hold the current input and table_ its last good
 * positions. An import runs through preview, plan, question and reading, in that order. The
 * members busy_ and cancelled_ keep a running import from being started twice and let it be
 * stopped.
 */
#include "logs/tdfimportlog.h"

#include "common/busy.h"
#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/unitlists.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/sink.h"
#include "logs/logimpformats.h"
#include "shell/context.h"
#include "shell/dfimpload.h"
#include "shell/dfimpsave.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelkor::app {

using logs::ImportLayout;

namespace {

QString tr_(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

// Hands back the same pointer, so a widget is made and named in one expression. The names matter:
// the constructor and destructor find the kept boxes by them.
template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// The width leaves room for the given number of digits plus three. It limits how wide the box is
// drawn, not how much can be typed.
QLineEdit* box(QWidget* parent, const char* name, const QString& text, int chars) {
    auto* e = named(new QLineEdit(text, parent), name);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u'0') * (chars + 3));
    return e;
}

QLabel* note(QWidget* parent, const char* text) {
    auto* l = new QLabel(tr_(text), parent);
    l->setWordWrap(true);
    return l;
}

// Empty until setlogfilechooser() fills it; chooselogfile() uses the system's file dialog as long
// as it is empty.
std::function<QString(QWidget*)>& fileChooser() {
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

// Positions list columns.
enum { ColNo, ColDesc, ColField, ColStart, ColEnd };

// The edit boxes keep what was typed last from one import to the next.
QMap<QString, QString>& lastTyped() {
    // Lives as long as the program, whereas the dialog itself is made anew for each import.
    static QMap<QString, QString> texts;
    return texts;
}
// These must equal the object names given in buildForm(). A name without a matching box is skipped
// silently, both when saving and when restoring.
const char* const kKeptBoxes[] = {"edtfirst",     "edtnull",      "edtwidth",     "edtdatefmt",  "edttimefmt",
                                  "edtdatestart", "edtdatefirst", "edttimestart", "edttimefirst"};

} // namespace

// Replaces the file dialog for later calls of chooselogfile(). Passing an empty function brings
// the normal dialog back.
void setlogfilechooser(std::function<QString(QWidget*)> chooser) {
    fileChooser() = std::move(chooser);
}

QString logfilefilter() {
    // Rig files come with every extension: all files first.
    return QStringLiteral("All Files (*);;Text Files (*.txt);;CSV files (*.csv)");
}

// An empty result means that no file was chosen; chooseFile() then leaves everything as it is.
QString chooselogfile(QWidget* parent) {
    if (fileChooser())
        return fileChooser()(parent);
    return QFileDialog::getOpenFileName(parent, QString(), shell::context().scendir(), logfilefilter());
}

Tdfimportlog::Tdfimportlog(QWidget* parent) : TextImportDialog(parent) {
    setObjectName(QStringLiteral("dfimportlog"));
    setWindowTitle(tr_("Import Log Data"));
    // Must come before the loop below, which looks for the boxes made here.
    buildForm();
    resize(1200, 820);
    // At the first opening nothing is remembered yet, so the boxes keep the defaults from
    // buildForm().
    for (const char* name : kKeptBoxes)
        if (auto* e = findChild<QLineEdit*>(QLatin1String(name)); e && lastTyped().contains(QLatin1String(name)))
            e->setText(lastTyped().value(QLatin1String(name)));
}

// The child widgets still exist while this body runs, since the base class deletes them
// afterwards. The texts are kept however the dialog was closed, also after a cancelled import.
Tdfimportlog::~Tdfimportlog() {
    for (const char* name : kKeptBoxes)
        if (auto* e = findChild<QLineEdit*>(QLatin1String(name)))
            lastTyped()[QLatin1String(name)] = e->text();
}

// Makes all widgets once. What depends on the log table, such as the rows of the grid, the unit
// lists and the time panel's visibility, is left to begin().
void Tdfimportlog::buildForm() {
    auto* main = new QVBoxLayout(this);
    main->setSpacing(4);
    auto* top = new QHBoxLayout;
    main->addLayout(top);

    // The file, its layout and the positions of the fields.
    auto* left = new QVBoxLayout;
    top->addLayout(left, 3);
    left->addWidget(
        note(this, "This option will import Log data from a text file from a 3rd party or a WITSML export"));
    left->addWidget(
        note(this, " The data may be in columns (Positional) or else as a Tab or Comma Separated Text file."));
    auto* fileRow = new QHBoxLayout;
    btnfile_ = named(new QPushButton(tr_("&File name"), this), "btnfile");
    edtfile_ = named(new QLineEdit(this), "edtfile");
    edtfile_->setReadOnly(true);
    fileRow->addWidget(btnfile_);
    fileRow->addWidget(edtfile_, 1);
    left->addLayout(fileRow);

    auto* layoutRow = new QHBoxLayout;
    addLayoutButtons(layoutRow);
    layoutRow->addSpacing(16);
    layoutRow->addWidget(new QLabel(tr_("First line to import"), this));
    edtfirst_ = box(this, "edtfirst", QStringLiteral("1"), 5);
    layoutRow->addWidget(edtfirst_);
    layoutRow->addStretch(1);
    left->addLayout(layoutRow);

    auto* nullRow = new QHBoxLayout;
    nullRow->addWidget(new QLabel(tr_("Null Values"), this));
    edtnull_ = box(this, "edtnull", QStringLiteral("-999;-9.99"), 18);
    nullRow->addWidget(edtnull_);
    nullRow->addWidget(note(this, "Values to be ignored, separated by semicolons "), 1);
    left->addLayout(nullRow);

    left->addWidget(note(this, "Max 50 lines of the file displayed."));
    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(tr_("Set column display widths for Tabbed and CSV  to "), this));
    edtwidth_ = box(this, "edtwidth", QStringLiteral("8"), 3);
    widthRow->addWidget(edtwidth_);
    btndisplay_ = named(new QPushButton(tr_("Display data"), this), "btndisplay");
    // Return shows the preview rather than starting the import, which would replace data.
    btndisplay_->setDefault(true);
    widthRow->addWidget(btndisplay_);
    widthRow->addStretch(1);
    left->addLayout(widthRow);

    left->addWidget(note(this, "Define position of columns to import or start and end character for positional"));
    left->addWidget(note(this, "Enter 0 if field is not imported"));
    // The five columns follow the order of the enum above; fillPositions() writes its cells in the
    // same order.
    grdpos_ = named(new QTableWidget(0, 5, this), "grdpos");
    grdpos_->setHorizontalHeaderLabels({tr_("No."), tr_("Description"), tr_("Field"), tr_("Start"), tr_("End")});
    grdpos_->verticalHeader()->setVisible(false);
    grdpos_->verticalHeader()->setDefaultSectionSize(grdpos_->fontMetrics().height() + 6);
    grdpos_->horizontalHeader()->setSectionResizeMode(ColDesc, QHeaderView::Stretch);
    grdpos_->setColumnWidth(ColNo, 44);
    grdpos_->setColumnWidth(ColField, 90);
    grdpos_->setColumnWidth(ColStart, 70);
    grdpos_->setColumnWidth(ColEnd, 70);
    grdpos_->setMinimumHeight(150);
    left->addWidget(grdpos_, 1);

    // Date and time, and the units of the file.
    auto* right = new QVBoxLayout;
    top->addLayout(right, 4);
    pnltime_ = named(new QFrame(this), "pnltime");
    pnltime_->setFrameShape(QFrame::StyledPanel);
    auto* tl = new QGridLayout(pnltime_);
    tl->setVerticalSpacing(2);
    auto* timeNotes = new QVBoxLayout;
    timeNotes->addWidget(note(pnltime_, "Time based logs use a field called TIME of type T which includes both date "
                                        "and time"));
    timeNotes->addWidget(note(pnltime_, "Date and time may need to be imported from same column or separate columns"));
    timeNotes->addWidget(note(pnltime_, "Specify the format, the column or start character of the string cotaining "
                                        "the value, and the first character in that string  for the format."));
    tl->addLayout(timeNotes, 0, 0, 1, 7);
    edtdatefmt_ = box(pnltime_, "edtdatefmt", QStringLiteral("YYYY-MM-DD"), 12);
    edttimefmt_ = box(pnltime_, "edttimefmt", QStringLiteral("HH:MM:SS"), 12);
    edtdatestart_ = box(pnltime_, "edtdatestart", QStringLiteral("1"), 4);
    edtdatefirst_ = box(pnltime_, "edtdatefirst", QStringLiteral("1"), 4);
    edttimestart_ = box(pnltime_, "edttimestart", QStringLiteral("1"), 4);
    edttimefirst_ = box(pnltime_, "edttimefirst", QStringLiteral("12"), 4);
    labdatestart_ = named(new QLabel(tr_("Column"), pnltime_), "labdatestart");
    labtimestart_ = named(new QLabel(tr_("Column"), pnltime_), "labtimestart");
    const struct {
        const char* caption;
        QLineEdit* format;
        QLabel* startLabel;
        QLineEdit* start;
        QLineEdit* first;
    } timeRows[] = {{"Date format", edtdatefmt_, labdatestart_, edtdatestart_, edtdatefirst_},
                    {"Hours format", edttimefmt_, labtimestart_, edttimestart_, edttimefirst_}};
    int row = 1;
    for (const auto& r : timeRows) {
        tl->addWidget(new QLabel(tr_(r.caption), pnltime_), row, 0);
        tl->addWidget(r.format, row, 1);
        tl->addWidget(r.startLabel, row, 2);
        tl->addWidget(r.start, row, 3);
        tl->addWidget(new QLabel(tr_("First Character"), pnltime_), row, 4);
        tl->addWidget(r.first, row, 5);
        ++row;
    }
    tl->setColumnStretch(6, 1);
    // Formats are kept in upper case while they are typed. setText() moves the cursor to the end,
    // so the position is put back, which lets a letter be inserted in the middle. It does not emit
    // textEdited, so the handler does not call itself.
    for (QLineEdit* e : {edtdatefmt_, edttimefmt_})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int at = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(at);
        });
    right->addWidget(pnltime_);

    auto* units = new QGroupBox(tr_("Units used in file"), this);
    auto* ul = new QGridLayout(units);
    ul->setVerticalSpacing(2);
    ul->addWidget(note(units, "Only  white combo boxes required"), 0, 0, 1, 4);
    int i = 0;
    for (const logs::LogUnitBox& b : logs::logunitboxes()) {
        auto* combo = named(new QComboBox(units), b.name);
        combo->setMinimumContentsLength(12);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Two boxes share a row, each with its label to the left, below the note in row 0. Box 0
        // lands in row 1, columns 0 and 1; box 3 in row 2, columns 2 and 3.
        const int r = 1 + i / 2, c = (i % 2) * 2;
        ul->addWidget(new QLabel(tr_(b.label), units), r, c);
        ul->addWidget(combo, r, c + 1);
        // The category is the key by which unitBox() finds the combo and under which
        // readsettings() stores the chosen unit.
        unitBoxes_.emplace_back(b.category, combo);
        ++i;
    }
    // First free row below the boxes, rounded up for an odd number: five boxes fill rows 1 to 3
    // and give row 4, four boxes give row 3.
    const int jointRow = 1 + (i + 1) / 2;
    ul->addWidget(new QLabel(tr_("Joint length"), units), jointRow, 0);
    auto* jointBox = new QHBoxLayout;
    edtjoint_ = box(units, "edtjoint", QString(), 8);
    labjointunit_ = named(new QLabel(units), "labjointunit");
    // Space is held for the unit text, so the row does not shift when a depth unit is chosen.
    labjointunit_->setMinimumWidth(labjointunit_->fontMetrics().horizontalAdvance(QStringLiteral("ftft")));
    jointBox->addWidget(edtjoint_);
    jointBox->addWidget(labjointunit_);
    jointBox->addStretch(1);
    ul->addLayout(jointBox, jointRow, 1);
    ul->setColumnStretch(1, 1);
    ul->setColumnStretch(3, 1);
    auto* presets = new QHBoxLayout;
    btnoilfield_ = named(new QPushButton(tr_("API &Oilfield Units (US)"), units), "btnoilfield");
    btnmetric_ = named(new QPushButton(tr_("Default &Metric units"), units), "btnmetric");
    presets->addWidget(btnoilfield_);
    presets->addWidget(btnmetric_);
    presets->addStretch(1);
    ul->addLayout(presets, jointRow + 1, 0, 1, 4);
    right->addWidget(units);
    right->addStretch(1);

    addPreviewList(main);
    lbfile_->setMinimumHeight(220);

    QHBoxLayout* footer = addFooter(
        main, QStringLiteral("importlog"), "btncancel", [this] { loadFormat(); }, [this] { saveFormat(); },
        [this] { importData(); });
    progress_ = named(new QProgressBar(this), "progress");
    // Steps of a thousandth move the bar more smoothly than whole percents; importData() scales
    // its progress to the same range.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(true);
    progress_->setFormat(QStringLiteral("%p%"));
    progress_->setVisible(false);
    footer->insertWidget(1, progress_, 1);
    btnhelp_->setText(tr_("Help"));
    // In a dialog, a button with autoDefault becomes the default one when it gets the focus.
    // Turning it off here keeps Return on the preview button.
    for (QPushButton* b : {btnload_, btnsave_, btnimport_, btncancel_, btnhelp_})
        b->setAutoDefault(false);

    connect(btnfile_, &QPushButton::clicked, this, &Tdfimportlog::chooseFile);
    connect(btndisplay_, &QPushButton::clicked, this, &Tdfimportlog::display);
    connect(edtwidth_, &QLineEdit::returnPressed, this, &Tdfimportlog::display);
    connect(btnmetric_, &QPushButton::clicked, this, [this] { presetUnits(true); });
    connect(btnoilfield_, &QPushButton::clicked, this, [this] { presetUnits(false); });
    // The joint length is in the depth unit, so its label follows that combo. The unit is taken
    // from the fifth and sixth characters of the list text; with nothing chosen the text is empty
    // and so is the label.
    if (QComboBox* depth = unitBox(logs::kDepthCategory))
        connect(depth, &QComboBox::currentIndexChanged, this,
                [this, depth] { labjointunit_->setText(depth->currentText().mid(4, 2)); });
}

// Gives null for a category that has no box, which callers must allow for unless the category
// comes from logunitboxes().
QComboBox* Tdfimportlog::unitBox(int category) const {
    for (const auto& [cat, combo] : unitBoxes_)
        if (cat == category)
            return combo;
    return nullptr;
}

// Brings the dialog to its starting state for the current log table. table_ has to be set before
// the grid, the unit boxes, the joint length and the time panel, which all depend on it.
void Tdfimportlog::begin() {
    translation_.translateIfChanged(this);
    setResult(QDialog::Rejected);
    // The handle is noted here, and the import later writes to this log even if the current one in
    // the context has changed by then.
    handle_ = shell::context().xno;
    const QString name = data::logpoolname(handle_);
    setWindowTitle(tr_("Import Log Data") + QStringLiteral(" - ") + name);
    table_ = logs::logimporttable(name);
    fillPositions();

    for (const auto& [cat, combo] : unitBoxes_) {
        fillunitlist(combo, cat, false);
        // No unit is preset: each needed one has to be picked, or set by one of the two preset
        // buttons.
        combo->setCurrentIndex(-1);
        // All boxes are switched off first and the needed ones switched on below. Being enabled is
        // also what makes readsettings() take a box into account.
        enablecombo(combo, false);
    }
    labjointunit_->clear();
    for (const logs::LogUnitBox& b : logs::logunitboxes())
        if (logs::logunitboxneeded(table_, b))
            enablecombo(unitBox(b.category), true);
    enableedit(edtjoint_, logs::logjointneeded(table_));
    pnltime_->setVisible(table_.timeBased);

    // Stays off until there is a file to import; importData() also returns at once while it is
    // off.
    btnimport_->setEnabled(false);
    clearLayout();
    edtfile_->clear();
    lbfile_->clear();
    labstatus_->clear();
    progress_->setVisible(false);
}

// A queued call runs once the event loop started by QDialog::exec() is going. Called directly, the
// file dialog would come before this one is shown.
int Tdfimportlog::exec() {
    begin();
    // The file is chosen at once, once the dialog is on the screen.
    QMetaObject::invokeMethod(this, &Tdfimportlog::chooseFile, Qt::QueuedConnection);
    return QDialog::exec();
}

// Rebuilds the grid from table_. Any edit not yet taken over by readPositions() is lost, so
// callers read the grid first where it may have been changed.
void Tdfimportlog::fillPositions() {
    grdpos_->setRowCount(int(table_.fields.size()));
    for (int r = 0; r < int(table_.fields.size()); ++r) {
        const logs::LogImportField& f = table_.fields[size_t(r)];
        const QString cells[] = {QString::number(f.no), f.desc, f.field, QString::number(f.spos),
                                 QString::number(f.epos)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Number, description and field name identify the row and cannot be edited; just the
            // start and end positions can.
            if (c < ColStart)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            else
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdpos_->setItem(r, c, item);
        }
    }
}

// Takes the grid into table_ as a whole or not at all. Values go into a copy first, so one bad
// cell leaves the earlier positions in force.
bool Tdfimportlog::readPositions() {
    // A cell being typed in is taken as it stands.
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget()); editor && grdpos_->isAncestorOf(editor))
        if (QTableWidgetItem* item = grdpos_->currentItem())
            item->setText(editor->text());
    std::vector<logs::LogImportField> read = table_.fields;
    for (int r = 0; r < grdpos_->rowCount() && r < int(read.size()); ++r) {
        logs::LogImportField& f = read[size_t(r)];
        // The end column is read even while it is hidden, so its values survive a change to a
        // separated layout and back.
        for (const auto& [column, pos] : {std::pair{int(ColStart), &f.spos}, std::pair{int(ColEnd), &f.epos}})
            if (!cellinteger(grdpos_, r, column, grdpos_->horizontalHeaderItem(column)->text(), *pos))
                return false;
    }
    table_.fields = read;
    return true;
}

// In a positional file a field runs from a start to an end character; in a separated one it is
// just a column number, so the end column is hidden. The captions set here also name the fields
// when a number does not read.
void Tdfimportlog::setLayoutCaptions() {
    const bool positional = layout() == ImportLayout::Positional;
    grdpos_->setColumnHidden(ColEnd, !positional);
    grdpos_->horizontalHeaderItem(ColStart)->setText(positional ? tr_("Start") : tr_("Position"));
    const QString start = positional ? tr_("Start Character") : tr_("Column");
    labdatestart_->setText(start);
    labtimestart_->setText(start);
}

// Returns false at the first box that holds no whole number. The settings may then be partly
// filled and must not be used.
bool Tdfimportlog::readsettings(logs::LogImportSettings& s) const {
    s.layout = layout();
    const QString date = tr_("Date format") + QLatin1Char(' '), hours = tr_("Hours format") + QLatin1Char(' ');
    const struct {
        QLineEdit* box;
        // The caption has double and trailing blanks; simplified() removes them so that it reads
        // well as the name of the box.
        QString label;
        int* value;
    } numbers[] = {{edtfirst_, tr_("First line to import"), &s.firstLine},
                   {edtwidth_, tr_("Set column display widths for Tabbed and CSV  to ").simplified(), &s.width},
                   {edtdatestart_, date + labdatestart_->text(), &s.dateStart},
                   {edtdatefirst_, date + tr_("First Character"), &s.dateFirst},
                   {edttimestart_, hours + labtimestart_->text(), &s.timeStart},
                   {edttimefirst_, hours + tr_("First Character"), &s.timeFirst}};
    for (const auto& n : numbers)
        if (!boxinteger(n.box, n.label, *n.value))
            return false;
    s.nulls = edtnull_->text();
    s.dateFormat = edtdatefmt_->text().trimmed().toUpper();
    s.timeFormat = edttimefmt_->text().trimmed().toUpper();
    s.jointLength = edtjoint_->text();
    // Boxes that the table does not need are left out of the map altogether, rather than entered
    // with an empty unit.
    for (const auto& [cat, combo] : unitBoxes_)
        if (combo->isEnabled())
            s.units[cat] = unitlistoption(combo);
    return true;
}

// Ignored during an import, since the import handles events while it runs and a queued or clicked
// call could arrive then.
void Tdfimportlog::chooseFile() {
    if (busy_)
        return;
    const QString name = chooselogfile(this);
    if (!name.isEmpty())
        openFile(name);
}

// The first line is read before anything changes, so a file that cannot be opened leaves the
// earlier file name and layout in place.
void Tdfimportlog::openFile(const QString& fileName) {
    QString first;
    if (Status st = wellbore::readfirstline(fileName, first); !st) {
        showmessage(st.message());
        return;
    }
    edtfile_->setText(fileName);
    takeLayoutOf(first);
}

// False means that a position or a number could not be read. A missing layout, a missing file name
// or a file that fails to open still gives true, so importData() has to test the layout itself.
bool Tdfimportlog::display() {
    logs::LogImportSettings s;
    if (!readPositions() || !readsettings(s))
        return false;
    if (!hasLayout()) {
        showmessage(tr_("File format not defined"));
        return true;
    }
    lbfile_->clear();
    const QString name = edtfile_->text();
    if (data::alltrim(name).isEmpty())
        return true;
    QStringList lines;
    // Just the first lines are read, so the preview stays quick for large files.
    if (Status st = wellbore::readlines(name, wellbore::kPreviewLines, lines); !st) {
        showmessage(st.message());
        return true;
    }
    lbfile_->addItems(logs::logpreviewlines(lines, table_, s));
    return true;
}

// Also sets boxes that are switched off; that has no effect on an import, as they are not read.
void Tdfimportlog::presetUnits(bool metric) {
    for (const logs::LogUnitBox& b : logs::logunitboxes()) {
        QComboBox* combo = unitBox(b.category);
        if (!combo)
            continue;
        // A side force given per joint stays so.
        if (b.category == logs::kSideForceCategory && unitlistoption(combo) == logs::kJointOption)
            continue;
        // The preset numbers count from 1 and combo indexes from 0: preset 1 selects the first
        // entry, and 0 would leave the box empty.
        combo->setCurrentIndex((metric ? b.metric : b.oilfield) - 1);
    }
}

// Nothing in the log is touched until the numbers, the layout and the plan have passed and the
// user has agreed to lose existing rows. Each earlier return leaves the dialog open for
// correction.
void Tdfimportlog::importData() {
    if (busy_ || !btnimport_->isEnabled())
        return;
    logs::LogImportSettings s;
    // A number that does not read stops the import before anything is asked or read.
    if (!display() || !hasLayout() || !readsettings(s))
        return;
    // Units and formats are checked before anything is asked or changed.
    data::Dataset* pooled = data::logpoolset(handle_);
    if (!pooled)
        return;
    logs::LogImportPlan plan;
    // The plan is made here for its checks: a wrong unit or format is reported before the question
    // about deleting data. The plan itself is not passed on to the import.
    if (showfailure(logs::planlogimport(table_, s, *pooled, plan)))
        return;
    // An empty table has nothing to lose: no question then.
    if (pooled->recordCount() > 0 &&
        ask(tr_("Confirm that existing data is to be deleted"), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;

    logs::LogReadResult r;
    const auto import = [&] {
        labstatus_->setText(tr_("Importing ") + edtfile_->text());
        progress_->setValue(0);
        QElapsedTimer paint;
        paint.start();
        // The reader calls back with its progress and goes on as long as the answer is true.
        r = logs::importlogfile(handle_, edtfile_->text(), table_, s, [&](qint64 done, qint64 total) {
            // The screen is refreshed at most every 50 ms, so that repainting does not slow the
            // reading. Handling events here is also what lets a click on Cancel get through during
            // the import.
            if (paint.elapsed() >= 50) {
                paint.restart();
                // Multiplied before dividing, or the whole-number result would be 0 until the end:
                // 250 of 2000 gives 125, a bar at 12 percent. A total of 0 shows 0 instead of
                // dividing by it.
                progress_->setValue(int(total > 0 ? done * 1000 / total : 0));
                QCoreApplication::processEvents();
            }
            return !cancelled_;
        });
    };
    // The listed widgets are handed over because they could change the input or start another
    // action while events are being handled.
    if (!runImport(import, {btnfile_, btndisplay_, btnload_, btnsave_, btnmetric_, btnoilfield_, grdpos_}, progress_))
        return;
    if (showfailure(r.status))
        return;
    showmessage(tr_("Log import finished: %1 rows read from %2").arg(r.records).arg(edtfile_->text()));
    // Closes with OK only after a complete import; after a failure the dialog stays open.
    done(QDialog::Accepted);
}

// The present input is read first, so that values the format does not change keep what the user
// has typed. Unreadable input therefore stops the load before a format is asked for.
void Tdfimportlog::loadFormat() {
    logs::LogImportSettings s;
    if (!readPositions() || !readsettings(s))
        return;
    const QString code = chooseimportformat(this, QStringLiteral("log"), tr_("Log data"));
    logs::LogImportFormat f;
    if (code.isEmpty() || !logs::loadlogformat(code, f))
        return;
    // Changes both table_ and s; the lines below carry them back into the widgets.
    logs::applylogformat(f, table_, s);
    edtfirst_->setText(QString::number(s.firstLine));
    if (table_.timeBased) {
        edtdatefmt_->setText(s.dateFormat);
        edttimefmt_->setText(s.timeFormat);
        edtdatestart_->setText(QString::number(s.dateStart));
        edttimestart_->setText(QString::number(s.timeStart));
        edtdatefirst_->setText(QString::number(s.dateFirst));
        edttimefirst_->setText(QString::number(s.timeFirst));
        edtwidth_->setText(QString::number(s.width));
        edtnull_->setText(s.nulls);
    }
    // Must come before display(), which reads the grid into table_ again: with the old cells still
    // showing, the loaded positions would be lost.
    fillPositions();
    if (hasLayout())
        display();
}

// Stores the positions and settings under a code, so that loadFormat() can bring them back for
// another file.
void Tdfimportlog::saveFormat() {
    logs::LogImportSettings s;
    if (!readPositions() || !readsettings(s))
        return;
    // Shows the file with the very settings about to be saved, so they can be judged before a name
    // is given. Without a layout this is skipped, which avoids the message about an undefined
    // format.
    if (hasLayout())
        display();
    QString code, desc;
    // The check for existing formats is passed in as a function, as the naming dialog serves other
    // kinds of import too. When it returns false, nothing is saved.
    if (!nameimportformat(this, QStringLiteral("log"), tr_("Log Data"), logs::logformatexists, code, desc))
        return;
    showfailure(logs::savelogformat(logs::logformatof(code, desc, table_, s), table_.timeBased));
}

} // namespace zelkor::app
