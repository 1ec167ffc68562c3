/*
 * Builds and runs one import dialog that takes its captions, fields, units and options from the
 * table key it was constructed with. begin() resets the file, layout, units and preview before
 * exec() shows the window, and a chosen file then goes through openFile(). The boxes are the
 * working state: preview, import and format saving read them afresh through readColumns(), whose
 * result runs parallel to keys_, starts_ and ends_. An import gathers the boxes into a settings
 * record, has it checked, and hands it to measured::importrkm or measured::importmd. Option
 * controls that a table lacks stay null.
 */
#include "measured/tdfimportmd.h"

#include "common/busy.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/unitlists.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/dfimpload.h"
#include "shell/dfimpsave.h"
#include "shell/impformats.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// Returned by reference so that setmeasuredfilechooser can replace the stored function. It starts
// empty, which tests false and makes chooseFile fall back to the Qt dialog.
std::function<QString(QWidget*)>& fileChooser() {
    static std::function<QString(QWidget*)> chooser;
    return chooser;
}

// An empty result means that no file was chosen; the callers test for it and leave the current
// file as it is.
QString chooseFile(QWidget* parent, bool rockmech) {
    if (fileChooser())
        return fileChooser()(parent);
    // Qt preselects the first filter of the list, so the order matters: rock mechanics opens on
    // all files, the other tables on *.txt.
    const QString filter = rockmech ? QStringLiteral("All files (*);;Text files (*.txt);;Tab Separated (*.tsv);;"
                                                     "Comma Separated (*.csv)")
                                    : QStringLiteral("Text file (*.txt);;CSV file (*.csv);;Tabbed file (*.tsv)");
    return QFileDialog::getOpenFileName(parent, QString(), shell::context().scendir(), filter);
}

// Hands the widget back with its own type, so creating, naming and storing it fit in one
// expression.
template <class T> T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// The width is that of chars + 3 zeros in the box's font, so the default of 4 gives room for seven
// digits. It limits the size on screen, not the length of the text that can be typed.
QLineEdit* box(const QString& name, const QString& text, QWidget* parent, int chars = 4) {
    auto* e = named(new QLineEdit(text, parent), name);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u'0') * (chars + 3));
    return e;
}

QLabel* note(const QString& text, QWidget* parent) {
    auto* l = new QLabel(translatetext(text), parent);
    l->setWordWrap(true);
    return l;
}

// The suffix of a key's start and end boxes.
QString boxSuffix(const QString& key) {
    // Two keys have box names that differ from the key: "spd" gives "editsspeed" and "editespeed",
    // "flw" gives "editsflow" and "editeflow". The rock-mechanics boxes do not come through here
    // but take their names from kRkmBoxes.
    if (key == u"spd")
        return QStringLiteral("speed");
    if (key == u"flw")
        return QStringLiteral("flow");
    return key;
}

// The rock-mechanics boxes: start and end names per field.
const char* const kRkmBoxes[][2] = {{"editmpos", "editmend"},   {"edittpos", "edittend"},   {"editfmpos", "editfmend"},
                                    {"editfxpos", "editfxend"}, {"editpmpos", "editpmend"}, {"editpxpos", "editpxend"},
                                    {"editclpos", "editclend"}, {"editcmpos", "editcmend"}, {"editchpos", "editchend"}};

// The texts are kept untranslated and go through translatetext where they are shown; help is
// passed to addFooter as it stands.
struct Caption {
    const char* table;
    const char* caption;
    const char* intro;
    const char* help;
};
const Caption kCaptions[] = {
    {"mdtad", "Import Torque and Drag  Data",
     "This option will import T&&D data from a text file. The data may be in columns (Positional) or else as a Tab "
     "or Comma Separated Text file.",
     "importmdtad"},
    {"mdhyd", "Import Hydraulics Data",
     "This option will import Hydraulics data from a text file. The data may be in columns or else as a Tab or "
     "Comma Separated Text file.",
     "importmdhyd"},
    {"mdsas", "Import Surge and Swab Data",
     "This option will import Hydraulics data from a text file. The data may be in columns or else as a Tab or "
     "Comma Separated Text file.",
     "importmdsas"},
    {"rockmech", "Import Rock Mechanics Data", "WARNING - Importing a file will overwrite any existing  data",
     "importrkm"},
};

// The result refers to an entry of the static array, so it stays valid for the whole run. A table
// without an entry gets the first one, that of mdtad.
const Caption& captionOf(const QString& table) {
    for (const Caption& c : kCaptions)
        if (table == QLatin1String(c.table))
            return c;
    return kCaptions[0];
}

} // namespace

// Passing an empty function brings the standard file dialog back.
void setmeasuredfilechooser(std::function<QString(QWidget*)> chooser) {
    fileChooser() = std::move(chooser);
}

// table_ and keys_ are set before the body runs because rockmech() reads the one and buildForm()
// lays out its boxes from the other. They stay fixed afterwards, so a dialog serves a single table
// for its whole life.
Tdfimportmd::Tdfimportmd(const QString& table, QWidget* parent)
    : TextImportDialog(parent), table_(table), keys_(measured::importkeys(table)) {
    setObjectName(rockmech() ? QStringLiteral("dfimportrkm") : QStringLiteral("dfimport") + table);
    setWindowTitle(translatetext(QLatin1String(captionOf(table).caption)));
    buildForm();
    resize(1180, 820);
}

// Runs once, from the constructor. It fills starts_, ends_ and unitLists_ in the order of their
// source lists, and the other methods address them by index alone, so a change of order here must
// be matched there.
void Tdfimportmd::buildForm() {
    auto* main = new QVBoxLayout(this);
    auto* intro = note(QLatin1String(captionOf(table_).intro), this);
    if (rockmech())
        intro->setStyleSheet(QStringLiteral("color: maroon"));
    main->addWidget(intro);

    auto* top = new QHBoxLayout;
    main->addLayout(top);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);

    btnfile_ = named(new QPushButton(translatetext(QStringLiteral("&File name")), this), QStringLiteral("btnfile"));
    editfile_ = named(new QLineEdit(this), QStringLiteral("editfile"));
    editfile_->setReadOnly(true);
    addFileRow(left, btnfile_, editfile_);

    auto* fmtBox = new QGroupBox(translatetext(QStringLiteral("File format")), this);
    auto* fl = new QHBoxLayout(fmtBox);
    addLayoutButtons(fl);
    fl->addStretch();
    left->addWidget(fmtBox);

    auto* opts = new QGridLayout;
    int r = 0;
    // The row counter is shared by all options, so a table that skips one leaves no gap in the
    // grid.
    auto addOption = [&](const QString& caption, QWidget* w) {
        opts->addWidget(note(caption, this), r, 0);
        opts->addWidget(w, r, 1);
        ++r;
    };
    editwidth_ = box(QStringLiteral("editwidth"), QStringLiteral("8"), this, 3);
    addOption(rockmech() ? QStringLiteral("Up to 50 lines of the file will be displayed.  Set column widths for "
                                          "Tabbed and CSV  to ")
                         : QStringLiteral("Set column widths for Tabbed and CSV  to "),
              editwidth_);
    editfirst_ = box(QStringLiteral("editfirst"), QStringLiteral("1"), this, 5);
    addOption(QStringLiteral("First line to import"), editfirst_);
    // The list is passed to the import as one string; nothing in this dialog splits or checks it.
    editnull_ = box(QStringLiteral("Editnull"), QStringLiteral("-999;-9.99"), this, 14);
    addOption(QStringLiteral("Null Values (separated by ;)"), editnull_);
    // For the other tables editminrpm_ stays null, and btnimportClick and focusField test the
    // pointer before they use the box.
    if (table_ == u"mdtad") {
        editminrpm_ = box(QStringLiteral("editminrpm"), QStringLiteral("10"), this, 4);
        addOption(QStringLiteral("Turn on reaming flag when RPM >= "), editminrpm_);
    }
    if (table_ == u"mdhyd" || table_ == u"mdsas") {
        editdfmt_ = box(QStringLiteral("editdfmt"), QString(), this, 12);
        addOption(QStringLiteral("Date Format"), editdfmt_);
    }
    if (rockmech()) {
        editmin_ = box(QStringLiteral("editmin"), QStringLiteral("10"), this, 6);
        addOption(QStringLiteral("Minimum distance between imported points"), editmin_);
    }
    left->addLayout(opts);

    // Units of the file.
    auto* unitBox = new QGroupBox(translatetext(QStringLiteral("Units used in file")), this);
    auto* ul = new QGridLayout(unitBox);
    // Three tables choose their units from combo boxes, one per unit category, while rock
    // mechanics has two groups of radio buttons. The import reads whichever set was built here.
    if (!rockmech()) {
        int u = 0;
        for (const measured::UnitList& list : measured::unitlists(table_)) {
            auto* combo =
                named(new QComboBox(unitBox), QStringLiteral("lb") + QLatin1String(data::unitcategory(list.cat)->code));
            fillunitcombo(combo);
            // The position in unitLists_ is the link back to the category: btnimportClick pairs
            // entry u with entry u of measured::unitlists(table_).
            unitLists_ << combo;
            ul->addWidget(new QLabel(translatetext(list.caption), unitBox), u, 0);
            ul->addWidget(combo, u, 1);
            ++u;
        }
    } else {
        ul->addWidget(new QLabel(translatetext(QStringLiteral("Depth units in file ")), unitBox), 0, 0);
        depthUnits_ = new QButtonGroup(this);
        auto* dl = new QHBoxLayout;
        // The ids start at 1 so that they can serve as option numbers: 1 is ft and 2 is m.
        // QButtonGroup reports -1 when nothing is checked, so no valid id clashes with that.
        int id = 1;
        for (const char* n : {"rbft", "rbm"}) {
            // n + 2 skips the "rb" of the object name, so "rbft" is captioned "ft" and "rbm" is
            // captioned "m".
            auto* b = named(new QRadioButton(QLatin1String(n + 2), unitBox), QLatin1String(n));
            depthUnits_->addButton(b, id++);
            dl->addWidget(b);
        }
        ul->addLayout(dl, 0, 1);
        ul->addWidget(new QLabel(translatetext(QStringLiteral("Mud Wt")), unitBox), 1, 0);
        gradUnits_ = new QButtonGroup(this);
        auto* gl = new QGridLayout;
        const char* const grads[][2] = {{"rbppg", "ppg"},    {"rbsg", "sg"},        {"rbkgm3", "kg/m3"},
                                        {"rbkpam", "kPa/m"}, {"rbpsift", "psi/ft"}, {"rblbcft", "lb/cft"},
                                        {"rbpptf", "pptf"}};
        // The id g + 1 is later passed to data::optionfactor(3, id), so the order of grads has to
        // follow that numbering; a unit inserted in the middle would shift the factors of those
        // after it. The buttons stand four to a row: g = 5 lands in row 1, column 1.
        for (int g = 0; g < 7; ++g) {
            auto* b = named(new QRadioButton(QLatin1String(grads[g][1]), unitBox), QLatin1String(grads[g][0]));
            gradUnits_->addButton(b, g + 1);
            gl->addWidget(b, g / 4, g % 4);
        }
        ul->addLayout(gl, 1, 1);
        ul->addWidget(note(QStringLiteral("High density (eg 1ft) data can be slow to load, calculate and plot. "
                                          "Minimum 10ft or 3m suggested"),
                           unitBox),
                      2, 0, 1, 2);
    }
    left->addWidget(unitBox);

    // None of the three is checked here. As long as that is so, btnimportClick passes
    // ExistingData::None to the settings check.
    if (!rockmech()) {
        auto* modeBox = new QGroupBox(this);
        auto* ml = new QVBoxLayout(modeBox);
        modeGroup_ = new QButtonGroup(this);
        rbdel_ = named(new QRadioButton(translatetext(QStringLiteral("Delete data before importing")), modeBox),
                       QStringLiteral("rbdel"));
        rbnew_ = named(new QRadioButton(translatetext(QStringLiteral("Only add new data points")), modeBox),
                       QStringLiteral("rbnew"));
        rbmrg_ =
            named(new QRadioButton(translatetext(QStringLiteral("Merge imported data with existing data")), modeBox),
                  QStringLiteral("rbmrg"));
        for (QRadioButton* b : {rbdel_, rbnew_, rbmrg_}) {
            modeGroup_->addButton(b);
            ml->addWidget(b);
        }
        left->addWidget(modeBox);
    }
    left->addStretch(1);

    // Where the values are: blocks of three fields, each headed "Start" and "End".
    auto* posBox = new QGroupBox(translatetext(QStringLiteral("Define position of data")), this);
    auto* pl = new QVBoxLayout(posBox);
    pl->addWidget(
        note(QStringLiteral("For column data, enter the start and end column number in characters."), posBox));
    pl->addWidget(note(QStringLiteral("For tabbed and CSV data, enter the tab position or CSV position"), posBox));
    pl->addWidget(note(QStringLiteral("Leave blank or set to 0 if data not in file"), posBox));
    auto* grid = new QGridLayout;
    pl->addLayout(grid);
    constexpr int kBlocks = 3; // blocks across
    // Three fields form a block and three blocks stand side by side. A block takes four grid rows
    // (heading plus three fields) and three columns (caption, start, end). For k = 4, block and
    // row are both 1, gridRow is 0 and gridCol is 3, so the caption goes to row 2, column 3, with
    // its boxes in columns 4 and 5. A tenth field, k = 9, would open a new band at grid row 4.
    for (int k = 0; k < keys_.size(); ++k) {
        const int block = k / 3, row = k % 3;
        const int gridRow = (block / kBlocks) * 4, gridCol = (block % kBlocks) * 3;
        // The headings are made once per block, with its first field. setLayoutCaptions rewrites
        // or hides them later, which is why they are collected in posLabels_ and endLabels_.
        if (row == 0) {
            auto* lp = named(new QLabel(translatetext(QStringLiteral("Start")), posBox),
                             QStringLiteral("labpos%1").arg(block + 1));
            auto* le = named(new QLabel(translatetext(QStringLiteral("End")), posBox),
                             QStringLiteral("labend%1").arg(block + 1));
            grid->addWidget(lp, gridRow, gridCol + 1);
            grid->addWidget(le, gridRow, gridCol + 2);
            posLabels_ << lp;
            endLabels_ << le;
        }
        // kRkmBoxes is indexed with k, without a bounds check. The rock-mechanics keys must
        // therefore keep the order of that array and not outnumber its nine rows.
        const QString sname =
            rockmech() ? QLatin1String(kRkmBoxes[k][0]) : QStringLiteral("edits") + boxSuffix(keys_[k].key);
        const QString ename =
            rockmech() ? QLatin1String(kRkmBoxes[k][1]) : QStringLiteral("edite") + boxSuffix(keys_[k].key);
        auto* s = box(sname, QString(), posBox);
        auto* e = box(ename, QString(), posBox);
        grid->addWidget(new QLabel(translatetext(keys_[k].caption), posBox), gridRow + 1 + row, gridCol);
        grid->addWidget(s, gridRow + 1 + row, gridCol + 1);
        grid->addWidget(e, gridRow + 1 + row, gridCol + 2);
        starts_ << s;
        ends_ << e;
    }
    pl->addStretch(1);
    top->addWidget(posBox, 1);

    auto* previewRow = new QHBoxLayout;
    btndisplay_ =
        named(new QPushButton(translatetext(QStringLiteral("Display data")), this), QStringLiteral("btndisplay"));
    previewRow->addWidget(btndisplay_);
    previewRow->addWidget(note(QStringLiteral("Max 50 lines of the file displayed.") + u' ' +
                                   translatetext(QStringLiteral("The line number is displayed at the left of each "
                                                                "line and the data position and the column or "
                                                                "position numbers every 5 lines")),
                               this),
                          1);
    main->addLayout(previewRow);
    addPreviewList(main);
    addFooter(
        main, QLatin1String(captionOf(table_).help), "CancelBtn", [this] { btnloadClick(); },
        [this] { btnsaveClick(); }, [this] { btnimportClick(); });
    btnimport_->setDefault(true);

    // A cancelled choice comes back as an empty name and changes neither the file box nor the
    // preview.
    connect(btnfile_, &QPushButton::clicked, this, [this] {
        const QString name = chooseFile(this, rockmech());
        if (!name.isEmpty())
            openFile(name);
    });
    connect(btndisplay_, &QPushButton::clicked, this, &Tdfimportmd::btndisplayClick);
}

// The position boxes, first line, null values and existing-data mode are not touched here, so what
// was entered before carries over to the next show. The import button is disabled until a file has
// been opened.
void Tdfimportmd::begin() {
    btnimport_->setEnabled(false);
    clearLayout();
    uncheckall(depthUnits_);
    uncheckall(gradUnits_);
    editfile_->clear();
    lbfile_->clear();
    labstatus_->clear();
    for (QComboBox* c : unitLists_)
        fillunitcombo(c);
    // Overwrites a format typed during an earlier show with the program's current short date
    // format.
    if (editdfmt_)
        editdfmt_->setText(data::shortdateformat());
    // Reads the state of the layout buttons, so it has to follow clearLayout().
    setLayoutCaptions();
}

// begin() has to run first, since it would otherwise wipe a file that had just been opened. The
// zero timer fires once QDialog::exec() has started its event loop; a direct call to chooseFile
// here would hold the dialog back until the choice was made.
int Tdfimportmd::exec() {
    begin();
    // The file choice opens at once, over the dialog that is already up.
    QTimer::singleShot(0, this, [this] {
        const QString name = chooseFile(this, rockmech());
        if (!name.isEmpty())
            openFile(name);
    });
    return QDialog::exec();
}

// Without a parent the active window becomes the owner. Each table has a class of its own, and the
// type given to sharedDialog selects it; a key that matches none of the three tests gets the
// rock-mechanics dialog.
int Tdfimportmd::showfor(const QString& table, QWidget* parent) {
    QWidget* owner = parent ? parent->window() : QApplication::activeWindow();
    if (table == u"mdtad")
        return sharedDialog<Tdfimportmdtad>(owner).exec();
    if (table == u"mdhyd")
        return sharedDialog<Tdfimportmdhyd>(owner).exec();
    if (table == u"mdsas")
        return sharedDialog<Tdfimportmdsas>(owner).exec();
    return sharedDialog<Tdfimportrkm>(owner).exec();
}

// The name goes into the box first because the preview and the import take the file from
// editfile_, not from a member variable.
void Tdfimportmd::openFile(const QString& fileName) {
    editfile_->setText(fileName);
    openFirstLine(fileName);
}

// Having no layout button checked counts as positional, so the end boxes are visible right after
// begin(). For tabbed and CSV files a single position is enough and they are hidden, but they keep
// their text and readColumns() still reads them.
void Tdfimportmd::setLayoutCaptions() {
    const bool positional = !rbtab_->isChecked() && !rbcsv_->isChecked();
    for (QLabel* l : posLabels_)
        l->setText(translatetext(positional ? QStringLiteral("Start") : QStringLiteral("Pos")));
    for (QLabel* l : endLabels_)
        l->setVisible(positional);
    for (QLineEdit* e : ends_)
        e->setVisible(positional);
}

// Entry k of the result belongs to keys_[k]. The first refused box ends the reading and leaves c
// partly filled, so callers must drop it on false.
bool Tdfimportmd::readColumns(QList<measured::ImportColumn>& c) {
    c.clear();
    // Taken from the label as shown, so a message names the box by the heading the user sees,
    // "Start" or "Pos".
    const QString start = posLabels_.isEmpty() ? QString() : posLabels_[0]->text();
    const QString end = translatetext(QStringLiteral("End"));
    for (int k = 0; k < keys_.size(); ++k) {
        const QString caption = translatetext(keys_[k].caption) + u' ';
        measured::ImportColumn col;
        if (!boxinteger(starts_[k], caption + start, col.start) || !boxinteger(ends_[k], caption + end, col.end))
            return false;
        c << col;
    }
    return true;
}

bool Tdfimportmd::btndisplayClick() {
    lbfile_->clear();
    // A missing layout is not a refused box, so the result is true and the callers go on. Rock
    // mechanics passes this test and previews the lines even without a layout.
    if (!hasLayout() && !rockmech()) {
        lbfile_->addItem(translatetext(QStringLiteral("File format not defined")));
        return true;
    }
    QList<measured::ImportColumn> cols;
    int width = 0;
    if (!readColumns(cols) || !boxinteger(editwidth_, QStringLiteral("Column width"), width))
        return false;
    QStringList lines;
    if (!readPreviewLines(editfile_->text(), lines))
        return true;
    QList<measured::PreviewMarker> markers;
    // The marker names are in capitals for the measured tables and as stored for rock mechanics;
    // cols[k] is the position read for the same key.
    for (int k = 0; k < keys_.size(); ++k)
        markers << measured::PreviewMarker{rockmech() ? keys_[k].key : keys_[k].key.toUpper(), cols[k]};
    lbfile_->addItems(measured::previewlines(lines, layout(), markers, width, rockmech()));
    return true;
}

// Takes the field name out of a SettingsProblem. "depth" and "depthend" mean the first pair of
// boxes, so the depth key has to stay first in keys_. A name that is not listed, or whose control
// this table lacks, leaves the focus where it is.
void Tdfimportmd::focusField(const QString& field) {
    if (field == u"depth" && !starts_.isEmpty())
        starts_[0]->setFocus();
    else if (field == u"depthend" && !ends_.isEmpty())
        ends_[0]->setFocus();
    else if (field == u"minrpm" && editminrpm_)
        editminrpm_->setFocus();
    else if (field == u"mode" && rbdel_)
        rbdel_->setFocus();
}

// Works in a fixed order: read the boxes, build the settings, check them, ask where stored data is
// involved, then import. Each step that fails returns with the dialog still open, so the entries
// can be corrected and tried again.
void Tdfimportmd::btnimportClick() {
    if (busy_ || !btnimport_->isEnabled())
        return;
    // Every box is read whole before anything is imported.
    QList<measured::ImportColumn> cols;
    // minRpm starts at 1 because only mdtad has a box for it; the other tables keep this value,
    // which fits the rule that it must be above 0.
    int firstLine = 0, minRpm = 1;
    double minSpacing = 0;
    // The chain stops at the first refusal, so no further box is read after it. btndisplayClick()
    // comes first and thereby refreshes the preview from the same entries that are about to be
    // imported.
    if (!btndisplayClick() || !readColumns(cols) ||
        !boxinteger(editfirst_, QStringLiteral("First line to import"), firstLine) ||
        (editminrpm_ && !boxinteger(editminrpm_, QStringLiteral("Turn on reaming flag when RPM >="), minRpm)) ||
        (editmin_ && !boxnumber(editmin_, QStringLiteral("Minimum distance between imported points"), minSpacing)))
        return;
    const QString fileName = editfile_->text();
    measured::ImportCounts r;

    if (rockmech()) {
        measured::RkmImportSettings s;
        s.layout = layout();
        s.columns = cols;
        s.firstLine = firstLine;
        s.nulls = editnull_->text();
        s.minSpacing = minSpacing;
        // Option 1 needs no conversion, so its factor is 1.0. A group with nothing checked returns
        // -1 and ends as 0.0, which marks the unit as not chosen. With "kg/m3" checked, gu is 3
        // and the factor comes from data::optionfactor(3, 3).
        const int du = depthUnits_->checkedId(), gu = gradUnits_->checkedId();
        s.depthFactor = du == 1 ? 1.0 : du == 2 ? data::optionfactor(1, 2) : 0.0;
        s.gradFactor = gu == 1 ? 1.0 : gu > 1 ? data::optionfactor(3, gu) : 0.0;
        if (const measured::SettingsProblem p = measured::checkrkmimport(s); !p.status) {
            showmessage(translatetext(p.status.message()));
            focusField(p.field);
            return;
        }
        // r is captured by reference, so the counts and status written inside the lambda are there
        // once runImport returns. A false result ends the method before r is looked at.
        if (!runImport([&] { r = measured::importrkm(fileName, s, lineReport()); }))
            return;
    } else {
        measured::MdImportSettings s;
        s.table = table_;
        s.layout = layout();
        s.columns = cols;
        s.firstLine = firstLine;
        s.nulls = editnull_->text();
        s.minRpm = minRpm;
        s.dateFormat = editdfmt_ ? editdfmt_->text() : QString();
        // The buttons are tested one after the other, and None remains when none of them is
        // checked.
        s.mode = rbdel_->isChecked()   ? measured::ExistingData::Delete
                 : rbnew_->isChecked() ? measured::ExistingData::AddNew
                 : rbmrg_->isChecked() ? measured::ExistingData::Merge
                                       : measured::ExistingData::None;
        const QList<measured::UnitList>& lists = measured::unitlists(table_);
        for (int u = 0; u < lists.size(); ++u) {
            // Combo index 0 is option 1. With no selection the index is -1, option becomes 0, and
            // the category gets no entry in s.factors instead of a made-up factor.
            const int option = unitLists_[u]->currentIndex() + 1;
            if (option >= 1)
                s.factors[lists[u].cat] = data::optionfactor(lists[u].cat, option);
        }
        if (const measured::SettingsProblem p = measured::checkmdimport(s); !p.status) {
            QString text = translatetext(p.status.message());
            // The general message is replaced here by one that names the reaming box and its
            // limit.
            if (p.field == u"minrpm")
                text = translatetext(QStringLiteral("Minimum rpm for reaming must be")) + QStringLiteral(" > 0");
            showmessage(text);
            focusField(p.field);
            return;
        }
        // Asked after the settings have passed, so the user does not confirm an import that would
        // then be refused. Any answer but Yes leaves before the import starts.
        if (ask(translatetext(measured::confirmtext(s.mode)), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        if (!runImport([&] { r = measured::importmd(fileName, s, lineReport()); }))
            return;
    }
    // After a failure the dialog stays open; accept() is reached only when the import has
    // succeeded.
    if (showfailure(r.status))
        return;
    QStringList told;
    // Skipped lines do not count as a failure. They are reported and the dialog still closes as
    // accepted.
    if (r.skipped > 0)
        told << translatetext(QStringLiteral("Lines that changed nothing:")) + u' ' + QString::number(r.skipped);
    if (!told.isEmpty())
        showmessage(told.join(u'\n'));
    accept();
}

// saving selects between the title for saveimportformatas and the one for chooseimportformat. The
// final return serves rock mechanics and would also serve an unknown table.
QString Tdfimportmd::formatTitle(bool saving) const {
    if (table_ == u"mdtad")
        return translatetext(QStringLiteral("Torque and Drag Measured Data"));
    if (table_ == u"mdhyd")
        return saving ? translatetext(QStringLiteral("Hydraulics Measured Data"))
                      : QStringLiteral("Hydraulics Measure Data");
    if (table_ == u"mdsas")
        return saving ? translatetext(QStringLiteral("Surge and Swab Measured Data"))
                      : QStringLiteral("Surge and Swab Measured Data");
    return saving ? QStringLiteral("Rock Mechanics Data") : translatetext(QStringLiteral("Rock Mechanics Data"));
}

// A format holds the layout, the first line and the field positions. Units, null values and the
// existing-data mode are not part of it and have to be set again after loading.
void Tdfimportmd::btnsaveClick() {
    QList<measured::ImportColumn> cols;
    int firstLine = 0;
    if (!btndisplayClick() || !readColumns(cols) ||
        !boxinteger(editfirst_, QStringLiteral("First line to import"), firstLine))
        return;
    shell::ImportFormat f;
    f.table = table_;
    f.format = wellbore::layoutletter(layout());
    f.fline = firstLine;
    // Positions are filed under fmtfield, not under key. btnloadClick looks them up by the same
    // name, so the two must change together.
    for (int k = 0; k < keys_.size(); ++k)
        f.fields.push_back({keys_[k].fmtfield, cols[k].start, cols[k].end});
    saveimportformatas(this, formatTitle(true), f);
}

void Tdfimportmd::btnloadClick() {
    const QString code = chooseimportformat(this, table_, formatTitle(false));
    shell::ImportFormat f;
    // Leaving on an empty code or a failed load happens before any box is changed.
    if (code.isEmpty() || !shell::loadimportformat(table_, code, f))
        return;
    editfirst_->setText(QString::number(f.fline));
    // A field the format does not name is cleared; the layout stays.
    for (int k = 0; k < keys_.size(); ++k) {
        // The start alone decides for both boxes: positions 12 and 18 are written as they are,
        // while a start of 0 blanks the end box too, whatever epos holds.
        const shell::ImportField pos = f.position(keys_[k].fmtfield);
        starts_[k]->setText(pos.spos > 0 ? QString::number(pos.spos) : QString());
        ends_[k]->setText(pos.spos > 0 ? QString::number(pos.epos) : QString());
    }
    // Redraws the preview so that the markers follow the positions just loaded.
    btndisplayClick();
}

} // namespace zelkor::app
