/*
 * Imports a text file into a table that the user picks from a list, with the field positions typed
 * into a grid. begin() empties the dialog and fills the lists, chooseTable() then loads the fields
 * of the picked table, and import, format saving and format loading do nothing until that has
 * happened. Grid rows, fields_ and the columns read from the grid share one index, as do units_
 * and measured::tabunitlists(). The import reads the grid and boxes into a settings record, has it
 * checked, asks for confirmation and passes it to measured::importtab.
 */
#include "measured/tdfimptab.h"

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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zelkor::app {

using data::translatetext;

namespace {

// Grid columns of the two editable cells. The columns before them hold the number, description and
// field name, so adding one there means changing these values and the literal 2 that readColumns()
// uses for the name.
constexpr int kColumn = 3, kEnd = 4;

template <class T> T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Starts in the program's sys directory. An empty result means the choice was cancelled.
QString chooseTabFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), data::store().dirs.sys,
                                        QStringLiteral("Text Files (*.txt);;CSV files (*.csv);;All Files (*)"));
}

} // namespace

// Only builds the controls. The table list and the unit combos stay empty until begin() fills
// them, so the dialog has to be started through exec() or after a call to begin().
Tdfimptab::Tdfimptab(QWidget* parent) : TextImportDialog(parent) {
    setObjectName(QStringLiteral("dfimptab"));
    setWindowTitle(translatetext(QStringLiteral("Import Data to Table")));
    auto* main = new QVBoxLayout(this);
    auto* intro = new QLabel(translatetext(QStringLiteral("This option will import data from a text file in to a "
                                                          "certain Zelkor tables. ")) +
                                 translatetext(QStringLiteral("Some tables have dedicated import options.")) +
                                 translatetext(QStringLiteral(" The data may be in columns (Positional) or else as "
                                                              "a Tab or Comma Separated Text file.")),
                             this);
    intro->setWordWrap(true);
    main->addWidget(intro);

    auto* top = new QHBoxLayout;
    main->addLayout(top, 1);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(translatetext(QStringLiteral("Table")), this));
    cbtable_ = named(new QComboBox(this), QStringLiteral("cbtable"));
    tableRow->addWidget(cbtable_, 1);
    left->addLayout(tableRow);
    auto* btnfile =
        named(new QPushButton(translatetext(QStringLiteral("&File name")), this), QStringLiteral("btnfile"));
    editfile_ = named(new QLineEdit(this), QStringLiteral("editfile"));
    editfile_->setReadOnly(true);
    addFileRow(left, btnfile, editfile_);
    auto* layoutRow = new QHBoxLayout;
    addLayoutButtons(layoutRow);
    layoutRow->addStretch();
    left->addLayout(layoutRow);
    auto* opts = new QGridLayout;
    editfirst_ = named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("editfirst"));
    editwidth_ = named(new QLineEdit(QStringLiteral("8"), this), QStringLiteral("editwidth"));
    editnull_ = named(new QLineEdit(QStringLiteral("-999;-9.99"), this), QStringLiteral("editnull"));
    opts->addWidget(new QLabel(translatetext(QStringLiteral("First line to import")), this), 0, 0);
    opts->addWidget(editfirst_, 0, 1);
    opts->addWidget(
        new QLabel(translatetext(QStringLiteral("Set column display widths for Tabbed and CSV  to ")), this), 1, 0);
    opts->addWidget(editwidth_, 1, 1);
    opts->addWidget(new QLabel(translatetext(QStringLiteral("Null Values")), this), 2, 0);
    opts->addWidget(editnull_, 2, 1);
    opts->addWidget(new QLabel(translatetext(QStringLiteral("Values to be ignored, separated by semicolons ")), this),
                    3, 0, 1, 2);
    left->addLayout(opts);

    // Starts without rows; chooseTable() makes one per field. The header items are created right
    // below, and setLayoutCaptions() and readColumns() use them without a null test.
    grid_ = named(new QTableWidget(0, 5, this), QStringLiteral("gridfields"));
    grid_->setHorizontalHeaderLabels({translatetext(QStringLiteral("No.")),
                                      translatetext(QStringLiteral("Description")),
                                      translatetext(QStringLiteral("Field")), translatetext(QStringLiteral("Column")),
                                      translatetext(QStringLiteral("End"))});
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    left->addWidget(grid_, 1);

    auto* unitBox = new QGroupBox(translatetext(QStringLiteral("Units used in file")), this);
    auto* ul = new QGridLayout(unitBox);
    ul->addWidget(new QLabel(translatetext(QStringLiteral("Only  white combo boxes required")), unitBox), 0, 0, 1, 2);
    // Row 0 is taken by the hint, so the lists start at 1. After the loop r is the first free row
    // and places the two preset buttons.
    int r = 1;
    for (const measured::TabUnitList& u : measured::tabunitlists()) {
        auto* c = named(new QComboBox(unitBox), QStringLiteral("cb") + QLatin1String(data::unitcategory(u.cat)->code));
        // One combo per entry of tabunitlists(), in that order; the later loops index both with
        // the same u.
        units_ << c;
        ul->addWidget(new QLabel(translatetext(u.caption), unitBox), r, 0);
        ul->addWidget(c, r, 1);
        ++r;
    }
    auto* metric = named(new QPushButton(translatetext(QStringLiteral("Default &Metric units")), unitBox),
                         QStringLiteral("btnmetric"));
    metric->setToolTip(translatetext(QStringLiteral("Set units to Green option on each line.")));
    auto* oilfield = named(new QPushButton(translatetext(QStringLiteral("API &Oilfield Units (US)")), unitBox),
                           QStringLiteral("btnoilfield"));
    oilfield->setToolTip(translatetext(QStringLiteral("Set units to Red option on each line.")));
    ul->addWidget(metric, r, 0);
    ul->addWidget(oilfield, r, 1);
    top->addWidget(unitBox);

    auto* previewRow = new QHBoxLayout;
    auto* btndisplay =
        named(new QPushButton(translatetext(QStringLiteral("Display data")), this), QStringLiteral("btndisplay"));
    previewRow->addWidget(btndisplay);
    previewRow->addWidget(new QLabel(translatetext(QStringLiteral("Max 50 lines of the file displayed.")), this), 1);
    main->addLayout(previewRow);
    addPreviewList(main);
    addFooter(
        main, QStringLiteral("importlog"), "btncancel", [this] { btnloadClick(); }, [this] { btnsaveClick(); },
        [this] { btnimportClick(); });

    // textActivated reports choices made by the user, not changes made by code, so refilling the
    // list in begin() does not run chooseTable().
    connect(cbtable_, &QComboBox::textActivated, this, &Tdfimptab::chooseTable);
    connect(btnfile, &QPushButton::clicked, this, [this] {
        const QString f = chooseTabFile(this);
        if (!f.isEmpty())
            openFile(f);
    });
    connect(editwidth_, &QLineEdit::returnPressed, this, &Tdfimptab::btndisplayClick);
    connect(btndisplay, &QPushButton::clicked, this, &Tdfimptab::btndisplayClick);
    connect(metric, &QPushButton::clicked, this, [this] { setPreset(true); });
    connect(oilfield, &QPushButton::clicked, this, [this] { setPreset(false); });
    resize(1100, 820);
}

// Has to run before each use. It empties table_ and fields_ together with the grid, so that no row
// is left without its field.
void Tdfimptab::begin() {
    if (shell::context().xint == 0)
        setWindowTitle(translatetext(QStringLiteral("Import data into Library table")));
    const QList<measured::TabUnitList>& lists = measured::tabunitlists();
    for (int u = 0; u < lists.size(); ++u) {
        // The combos are filled for every category but stay disabled until chooseTable() finds a
        // field that needs them.
        fillunitlist(units_[u], lists[u].cat, false);
        units_[u]->setEnabled(false);
    }
    cbtable_->clear();
    cbtable_->addItems(measured::importabletables(shell::context().xint));
    // Filling an empty combo box selects its first entry; -1 takes that back, so the list does not
    // show a table while table_ is empty.
    cbtable_->setCurrentIndex(-1);
    table_.clear();
    fields_.clear();
    grid_->setRowCount(0);
    btnimport_->setEnabled(false);
    clearLayout();
    editfile_->clear();
    lbfile_->clear();
}

// The timer fires inside the event loop that QDialog::exec() starts, after begin() has cleared the
// old state.
int Tdfimptab::exec() {
    begin();
    // The file choice opens at once, over the dialog that is already up.
    QTimer::singleShot(0, this, [this] {
        const QString name = chooseTabFile(this);
        if (!name.isEmpty())
            openFile(name);
    });
    return QDialog::exec();
}

// The table name is in the first eight characters of the entry, padded with blanks and in any
// case: "MDTAD   " followed by a description gives "mdtad". An entry whose name part is blank
// leaves the current table in place.
void Tdfimptab::chooseTable(const QString& entry) {
    const QString name = data::alltrim(entry.left(8)).toLower();
    if (name.isEmpty())
        return;
    table_ = name;
    fields_ = measured::importfields(name);
    grid_->setRowCount(int(fields_.size()));
    for (int r = 0; r < fields_.size(); ++r) {
        const measured::TabField& f = fields_[r];
        // Makes a cell the user cannot edit. It is used for the field name among others, which
        // readColumns() reads back for its messages.
        auto fixed = [](const QString& t) {
            auto* i = new QTableWidgetItem(t);
            i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            return i;
        };
        grid_->setItem(r, 0, fixed(QString::number(f.no)));
        grid_->setItem(r, 1, fixed(f.desc));
        grid_->setItem(r, 2, fixed(f.field));
        // Both positions start at 0, so choosing a table, even the same one again, drops the
        // positions entered before.
        grid_->setItem(r, kColumn, new QTableWidgetItem(QStringLiteral("0")));
        grid_->setItem(r, kEnd, new QTableWidgetItem(QStringLiteral("0")));
    }
    const QList<measured::TabUnitList>& lists = measured::tabunitlists();
    // A combo is enabled when at least one field of the table has its unit category. The others
    // are disabled but keep their selection.
    for (int u = 0; u < lists.size(); ++u) {
        bool used = false;
        for (const measured::TabField& f : fields_)
            used = used || f.unittype == lists[u].cat;
        units_[u]->setEnabled(used);
    }
    grid_->resizeColumnsToContents();
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

// The presets are option numbers counted from 1 and combo indexes count from 0, hence the - 1:
// option 3 selects index 2. Disabled combos are set as well, so their state stays in step with the
// preset.
void Tdfimptab::setPreset(bool metric) {
    const QList<measured::TabUnitList>& lists = measured::tabunitlists();
    for (int u = 0; u < lists.size(); ++u)
        units_[u]->setCurrentIndex((metric ? lists[u].metric : lists[u].oilfield) - 1);
}

void Tdfimptab::openFile(const QString& fileName) {
    editfile_->setText(fileName);
    QString first;
    // When the first line cannot be read, the import button is disabled and the layout is left as
    // it was, although the box already shows the new name.
    if (Status st = wellbore::readfirstline(fileName, first); !st) {
        btnimport_->setEnabled(false);
        showmessage(st.message());
        return;
    }
    takeLayoutOf(first);
}

// With neither Tab nor CSV checked the grid counts as positional and shows the End column. Hiding
// that column does not clear it, and readColumns() goes on reading its cells.
void Tdfimptab::setLayoutCaptions() {
    const bool positional = !rbtab_->isChecked() && !rbcsv_->isChecked();
    grid_->setColumnHidden(kEnd, !positional);
    grid_->horizontalHeaderItem(kColumn)->setText(
        translatetext(positional ? QStringLiteral("Start") : QStringLiteral("Position")));
}

bool Tdfimptab::readColumns(QList<measured::ImportColumn>& c) {
    c.clear();
    // The headings are taken as shown, so a message about a cell names the field followed by
    // "Start", "Position" or "End".
    const QString start = grid_->horizontalHeaderItem(kColumn)->text();
    const QString end = grid_->horizontalHeaderItem(kEnd)->text();
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const QString field = grid_->item(r, 2) ? grid_->item(r, 2)->text() + u' ' : QString();
        measured::ImportColumn col;
        // The first cell that does not read as a whole number ends the loop; c then holds just the
        // rows before it and must not be used.
        if (!cellinteger(grid_, r, kColumn, field + start, col.start) ||
            !cellinteger(grid_, r, kEnd, field + end, col.end))
            return false;
        c << col;
    }
    return true;
}

// False means that a cell or the width box was refused. A missing layout or an unreadable file
// gives true without a preview, so callers cannot take true as proof that lines were shown.
bool Tdfimptab::btndisplayClick() {
    lbfile_->clear();
    if (!hasLayout()) {
        showmessage(translatetext(QStringLiteral("File format not defined")));
        return true;
    }
    QList<measured::ImportColumn> cols;
    int width = 0;
    if (!readColumns(cols) ||
        !boxinteger(editwidth_,
                    translatetext(QStringLiteral("Set column display widths for Tabbed and CSV  to ")).simplified(),
                    width))
        return false;
    QStringList lines;
    if (!readPreviewLines(editfile_->text(), lines))
        return true;
    QList<measured::PreviewMarker> markers;
    // cols has one entry per grid row and the grid has one row per field, which is what makes the
    // shared index k valid.
    for (int k = 0; k < fields_.size(); ++k)
        markers << measured::PreviewMarker{fields_[k].field, cols[k]};
    lbfile_->addItems(measured::previewlines(lines, layout(), markers, width));
    return true;
}

void Tdfimptab::btnimportClick() {
    if (busy_ || table_.isEmpty())
        return;
    // The positions and the first line are read whole before the preview and the import.
    measured::TabImportSettings s;
    // The positions go straight into s.columns. btndisplayClick() reads them again for the
    // preview, and its refusal of the width box also stops the import.
    if (!readColumns(s.columns) ||
        !boxinteger(editfirst_, translatetext(QStringLiteral("First line to import")), s.firstLine) ||
        !btndisplayClick())
        return;
    s.table = table_;
    s.layout = layout();
    s.nulls = editnull_->text();
    const QList<measured::TabUnitList>& lists = measured::tabunitlists();
    // Walks through every list, the disabled ones included. A combo without a valid option adds no
    // factor, so the settings check sees the category as absent.
    for (int u = 0; u < lists.size(); ++u)
        if (const int option = unitlistoption(units_[u]); option > 0)
            s.factors[lists[u].cat] = data::optionfactor(lists[u].cat, option);
    if (const measured::SettingsProblem p = measured::checktabimport(s); !p.status) {
        showmessage(translatetext(p.status.message()));
        return;
    }
    // There is no choice between deleting and merging here, so the question is always about
    // deletion. It comes after the settings check and before the import, and any answer but Yes
    // leaves the data as it is.
    if (ask(translatetext(QStringLiteral("Confirm that existing data is to be deleted")),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    measured::ImportCounts r;
    if (!runImport([&] { r = measured::importtab(editfile_->text(), s, lineReport()); }))
        return;
    // A failed import keeps the dialog open with its entries; success closes it as accepted.
    if (showfailure(r.status))
        return;
    accept();
}

// Saves the layout, first line and positions under the table's name. Units, null values and the
// display width are not stored.
void Tdfimptab::btnsaveClick() {
    if (table_.isEmpty())
        return;
    shell::ImportFormat f;
    f.table = table_;
    f.format = wellbore::layoutletter(layout());
    QList<measured::ImportColumn> cols;
    if (!readColumns(cols) || !boxinteger(editfirst_, translatetext(QStringLiteral("First line to import")), f.fline))
        return;
    for (int k = 0; k < fields_.size(); ++k)
        f.fields.push_back({fields_[k].field, cols[k].start, cols[k].end});
    saveimportformatas(this, table_, f);
}

// A table has to be chosen first, since the format is looked up by table_ and written into the
// rows chooseTable() made. The layout buttons are not set from the format.
void Tdfimptab::btnloadClick() {
    if (table_.isEmpty())
        return;
    const QString code = chooseimportformat(this, table_, table_);
    shell::ImportFormat f;
    if (code.isEmpty() || !shell::loadimportformat(table_, code, f))
        return;
    editfirst_->setText(QString::number(f.fline));
    for (int k = 0; k < fields_.size(); ++k) {
        const shell::ImportField pos = f.position(fields_[k].field);
        // Positions are written as they are, so a field stored with 0 shows 0 and the cell still
        // reads as a whole number.
        grid_->item(k, kColumn)->setText(QString::number(pos.spos));
        grid_->item(k, kEnd)->setText(QString::number(pos.epos));
    }
    // Brings the preview in line with the loaded positions; its result has no use here.
    btndisplayClick();
}

} // namespace zelkor::app
