/*
 * Defines the editors for hole sizes, materials, cements and pipe grades on top of one shared
 * base. Each editor is mostly a configuration of columns, panel fields and a row check, and
 * LibraryEditor adds the sort order and the locking of the code field. The lock opens when a row
 * is inserted and closes again after a post, a cancel or a fill. Grades go further: they rebuild a
 * material drop-down on every fill and tidy or complete a row while checking it.
 */
#include "wellbore/ttflibraries.h"

#include "common/controls.h"
#include "common/messages.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "wellbore/stringrows.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

const QString kCode = QStringLiteral("CODE");

PanelField field(const char* name, const char* caption, bool upper = false) {
    PanelField p = panelField(name, caption);
    p.upperCase = upper;
    return p;
}

// The flag sets whether the library protection applies to the rows. Hole sizes, materials and
// grades pass true, and cements pass false.
TableEditorConfig libraryConfig(const char* form, const char* table, const char* title, const char* report,
                                bool protectedRows) {
    TableEditorConfig c = systemeditorconfig(form, table, title, report, table);
    c.library = protectedRows;
    return c;
}

bool blank(Dataset& row, const char* f) {
    return data::isblank(row.asString(QLatin1String(f)));
}

} // namespace

LibraryEditor::LibraryEditor(TableEditorConfig config, QString index, bool codeOnlyWhenNew, QWidget* parent)
    : TableEditor(std::move(config), parent), index_(std::move(index)), codeOnlyWhenNew_(codeOnlyWhenNew) {
    // A cancelled insert leaves the cursor on an older row, so the code must be locked again here.
    // Neither rowPosted nor afterFill runs on that path.
    table1_.afterCancel = [this](Dataset&) { lockCode(true); };
}

// An empty index keeps the order in which the rows were loaded. Otherwise the rows are sorted
// first, so that first() lands on the first row of the new order.
void LibraryEditor::afterFill() {
    if (!index_.isEmpty()) {
        table1_.setIndexFieldNames(index_);
        table1_.first();
    }
    lockCode(true);
}

// The code can be typed in the panel or in the grid, so both the binder and the grid model are
// switched, and the panel box is enabled or disabled to match. Changing one without the others
// would leave a way to edit the code of an existing row. Editors built with codeOnlyWhenNew false
// skip all of this.
void LibraryEditor::lockCode(bool locked) {
    if (!codeOnlyWhenNew_)
        return;
    binder()->setFieldReadOnly(kCode, locked);
    model()->setColumnReadOnly(kCode, locked);
    enablecontrol(panelControl(kCode), !locked);
}

// The base class prepares the row before the code is opened for typing.
void LibraryEditor::rowInserted() {
    TableEditor::rowInserted();
    lockCode(false);
}

// The row is stored first, and from then on its code counts as existing and is locked.
void LibraryEditor::rowPosted() {
    commit();
    lockCode(true);
}

// --- Hole sizes -------------------------------------------------------------------

namespace {
TableEditorConfig holecompConfig() {
    TableEditorConfig c = libraryConfig("tfholecomp", "holecomp", "Hole Size Components", "hoc", true);
    c.f3DropsDown = true;
    c.columns = {{kCode, QStringLiteral("Code"), 0, false, true},
                 {QStringLiteral("USER"), QStringLiteral("User")},
                 {QStringLiteral("DIAM"), QStringLiteral("Diameter")},
                 {QStringLiteral("DESC"), QStringLiteral("Description")}};
    c.panel = {field("CODE", "Code", true), field("DESC", "Description"), field("DIAM", "Diameter"),
               field("USER", "User added")};
    // Problems are collected instead of stopping at the first, so the user sees them together. An
    // empty list accepts the row.
    c.rowCheck = [](Dataset& row, bool) {
        QStringList p;
        if (blank(row, "CODE"))
            p << translatetext(QStringLiteral("Code must be entered"));
        if (blank(row, "DESC"))
            p << translatetext(QStringLiteral("Description must be entered"));
        // Written as a negated comparison so that a value that is not a number is refused along
        // with zero and negative diameters.
        if (!(row.asFloat(QStringLiteral("DIAM")) > 0))
            p << translatetext(QStringLiteral("Diameter must be")) + QStringLiteral(" > 0");
        return p;
    };
    return c;
}
} // namespace

Ttfholecomp::Ttfholecomp(QWidget* parent) : LibraryEditor(holecompConfig(), QStringLiteral("code"), true, parent) {
    if (auto* l = findChild<QLabel*>(QStringLiteral("labgoto")))
        l->setText(translatetext(QStringLiteral("Search for")));
}

// --- Materials --------------------------------------------------------------------

namespace {
TableEditorConfig matlibConfig() {
    TableEditorConfig c = libraryConfig("tfmatlib", "matlib", "Material Library", "mat", true);
    c.f3DropsDown = true;
    c.columns = {{kCode, QStringLiteral("Code"), 0, true, true},
                 {QStringLiteral("USER"), QStringLiteral("User")},
                 {QStringLiteral("DESC"), QStringLiteral("Description"), 0, false, true},
                 {QStringLiteral("YOUNGS"), QStringLiteral("Young's Modulus")},
                 {QStringLiteral("THERMEXP"), QStringLiteral("Therm Exp")},
                 {QStringLiteral("DENSITY"), QStringLiteral("Density")},
                 {QStringLiteral("MODRIG"), QStringLiteral("Mod Rigid")}};
    PanelField therm = field("THERMEXP", "Thermal expansion");
    c.panel = {
        field("CODE", "Code", true), field("DESC", "Description", true),      field("YOUNGS", "Young's Modulus"), therm,
        field("DENSITY", "Density"), field("MODRIG", "Modulus of Rigidity "), field("USER", "User added")};
    c.rowCheck = [](Dataset& row, bool) {
        QStringList p;
        if (blank(row, "CODE"))
            p << QStringLiteral("Enter code");
        if (blank(row, "DESC"))
            p << translatetext(QStringLiteral("Enter description"));
        return p;
    };
    return c;
}
} // namespace

Ttfmatlib::Ttfmatlib(QWidget* parent) : LibraryEditor(matlibConfig(), QStringLiteral("code"), true, parent) {
    setWindowTitle(translatetext(QStringLiteral("Material Library")));
    // Thermal expansion is per degree of the temperature unit in force.
    if (QLabel* l = unitLabel(QStringLiteral("THERMEXP")))
        l->setObjectName(QStringLiteral("labthermexp"));
}

// --- Cements ----------------------------------------------------------------------

namespace {
TableEditorConfig cemlibConfig() {
    TableEditorConfig c = libraryConfig("tfcemlib", "cemlib", "Cement library", "clb", false);
    c.columns = {{kCode, QStringLiteral("Code"), 0, false, true},
                 {QStringLiteral("DESC"), QStringLiteral("Description")},
                 {QStringLiteral("MUDWT"), QStringLiteral("Mud Wt")}};
    for (const char* f : {"RPM600", "RPM300", "RPM200", "RPM100", "RPM6", "RPM3"})
        c.columns.push_back({QLatin1String(f), QLatin1String(f)});
    c.panel = {field("CODE", "Code", true), field("DESC", "Description"), field("MUDWT", "Mudwt"),
               field("RPM600", "Rpm600"),   field("RPM300", "Rpm300"),    field("RPM200", "Rpm200"),
               field("RPM100", "Rpm100"),   field("RPM6", "Rpm6"),        field("RPM3", "Rpm3")};
    c.rowCheck = [](Dataset& row, bool) {
        QStringList p;
        if (blank(row, "CODE"))
            p << translatetext(QStringLiteral("Enter code"));
        return p;
    };
    return c;
}
} // namespace

// The empty index leaves the cements unsorted until the Code title is clicked, and the false flag
// keeps their codes editable at any time.
Ttfcemlib::Ttfcemlib(QWidget* parent) : LibraryEditor(cemlibConfig(), QString(), false, parent) {
    // A click on the Code title orders the copy by code.
    connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // The column is found by its field name and not by its position, so the click still works
        // if the columns are rearranged.
        if (model()->fieldAt(col).compare(kCode, Qt::CaseInsensitive) == 0)
            table1_.setIndexFieldNames(QStringLiteral("code"));
    });
}

// --- Grades -----------------------------------------------------------------------

Dataset& gradeMaterials();

namespace {
// The drop-down shows ITEM and stores CODE from the given list. The configuration keeps a pointer
// to that list, so the list must outlive the editor. There is no rowCheck here because Ttfgrades
// overrides checkRow instead.
TableEditorConfig gradesConfig(Dataset* tabmat) {
    TableEditorConfig c = libraryConfig("tfgrades", "grades", "Pipe grades", "grd", true);
    c.f3DropsDown = true;
    c.columns = {{kCode, QStringLiteral("Code"), 0, false, true},
                 {QStringLiteral("MATERIAL"), QStringLiteral("Material"), 0, false, true},
                 {QStringLiteral("USER"), QStringLiteral("User")},
                 {QStringLiteral("MINYIELD"), QStringLiteral("Minimum Yield")},
                 {QStringLiteral("YOUNGS"), QStringLiteral("Young's Modulus")}};
    PanelField mat = field("MATERIAL", "Material");
    mat.kind = PanelField::Kind::Lookup;
    mat.list = tabmat;
    mat.keyField = kCode;
    mat.listField = QStringLiteral("ITEM");
    mat.name = QStringLiteral("cbomaterial");
    c.panel = {field("CODE", "Code", true), field("MINYIELD", "Minimum yield"), mat, field("YOUNGS", "Young's Modulus"),
               field("USER", "User added")};
    return c;
}
} // namespace

// The material drop-down's rows: CODE and "CODE   - description". One list
// serves the one grade editor the program opens at a time.
Dataset& gradeMaterials() {
    // A function-local static is built on the first call and lives until the program ends, which
    // keeps the pointer in the editor's configuration valid.
    static Dataset tabmat(QStringLiteral("tabmat"));
    return tabmat;
}

Ttfgrades::Ttfgrades(QWidget* parent)
    : LibraryEditor(gradesConfig(&gradeMaterials()), QStringLiteral("material;code"), false, parent) {
    if (auto* c = qobject_cast<QComboBox*>(panelControl(QStringLiteral("MATERIAL"))))
        c->setMinimumContentsLength(30);
}

void Ttfgrades::afterFill() {
    // The drop-down lists every material as its padded code and description.
    Dataset& tabmat_ = gradeMaterials();
    // The list is rebuilt from nothing on each fill, so materials added or removed since then are
    // picked up. Closing it and clearing its fields comes first, because the two fields are
    // defined again below.
    tabmat_.close();
    tabmat_.clearFields();
    tabmat_.addField(kCode, data::FieldType::WideString, 6);
    tabmat_.addField(QStringLiteral("ITEM"), data::FieldType::WideString, 60);
    tabmat_.createDataSet();
    Dataset& mats = data::table(QStringLiteral("matlib"));
    if (mats.active())
        for (int r = 1; r <= mats.recordCount(); ++r) {
            const QString code = mats.valueAt(r, mats.fieldIndex(kCode)).toString().trimmed();
            tabmat_.append();
            tabmat_.setValue(kCode, code);
            // The code is padded to 6 characters so that the dashes line up: "STEEL" with the
            // description "Carbon steel" becomes "STEEL  - Carbon steel".
            tabmat_.setValue(QStringLiteral("ITEM"),
                             data::padr(code, 6) + QStringLiteral(" - ") +
                                 mats.valueAt(r, mats.fieldIndex(QStringLiteral("DESC"))).toString().trimmed());
            tabmat_.post();
        }
    // The drop-down reads the new rows before the base class sorts the grades and moves to the
    // first one.
    binder()->refreshLookups();
    LibraryEditor::afterFill();
}

void Ttfgrades::rowInserted() {
    LibraryEditor::rowInserted();
    // D13: the material code is "STEEL" in every language; only its caption is translated.
    table1_.setValue(QStringLiteral("MATERIAL"), QStringLiteral("STEEL"));
}

// Checks a grade and also completes it, writing the tidied material and, where possible, the yield
// back into the row. A missing code ends the check at once, because the yield rules below depend
// on it.
QStringList Ttfgrades::checkRow(Dataset& row, bool) {
    QStringList p;
    if (blank(row, "MATERIAL"))
        p << translatetext(QStringLiteral("Material not entered. Select from drop down in edit panel"));
    if (blank(row, "CODE")) {
        p << translatetext(QStringLiteral("Enter code"));
        return p;
    }
    // Codes are kept upper case and without padding, so the readers find them.
    row.setValue(QStringLiteral("MATERIAL"), row.asString(QStringLiteral("MATERIAL")).trimmed().toUpper().left(6));
    const QString code = row.asString(kCode);
    // This code, with its leading blank, stands for no grade, so its yield is forced to 0 and no
    // warning appears.
    if (code == u' ' + translatetext(QStringLiteral("N/A"))) {
        row.setValue(QStringLiteral("MINYIELD"), 0.0);
    } else if (!(row.asFloat(QStringLiteral("MINYIELD")) > 0)) {
        // A yield read from the code is in psi; the copy holds display units.
        const double psi = wellbore::gradeYieldFromCode(code);
        if (psi > 0)
            row.setValue(QStringLiteral("MINYIELD"), psi * data::units().prfac());
        else if (p.isEmpty())
            showmessage(translatetext(QStringLiteral("Warning : Minimum yield not entered")));
    }
    return p;
}

} // namespace zelkor::app
