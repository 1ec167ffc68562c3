/*
 * Sets up the table editor for the hole intervals and ties it to a grid of standard sizes shown
 * inside the edit panel. Sizes travel both ways: pickSize copies the highlighted library row into
 * the current interval, and btnsaveClick stores the current interval's size in the library under a
 * code the user types. A third path replaces the intervals with those of another scenario. The
 * actions that read or leave the current row bring it up to date first, so text still in the panel
 * is not lost.
 */
#include "wellbore/ttfhole.h"

#include "common/busy.h"
#include "common/inputbox.h"
#include "common/librarygrid.h"
#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "wellbore/inputchecks.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelkor::app {

using data::translatetext;

namespace {

constexpr int kDiameterUnit = 6;

TableEditorConfig holeConfig() {
    TableEditorConfig c = editorconfig("tfhole", "hole", "Hole Profile Details", "hol");
    c.helpCode = QStringLiteral("hole");
    c.columns = {{QStringLiteral("DEPTH"), QStringLiteral("Top depth")},
                 {QStringLiteral("DIAM"), QStringLiteral("Diameter")},
                 {QStringLiteral("DESC"), QStringLiteral("Description")}};
    auto field = [](const char* name, const char* caption, const char* control, int unitType) {
        PanelField f = panelField(name, caption, 0, control);
        f.unitType = unitType;
        return f;
    };
    c.panel = {field("DEPTH", "Top Depth", "editDEPTH", -1), field("DIAM", "Diameter", "editDIAM", -1),
               field("DESC", "Description", "EditDESC", 0)};
    c.rowCheck = [](data::Dataset& row, bool) { return wellbore::holeProblems(row); };
    return c;
}

QLabel* note(const char* text, QWidget* parent) {
    auto* l = new QLabel(translatetext(QLatin1String(text)), parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: maroon;"));
    return l;
}

} // namespace

Ttfhole::Ttfhole(QWidget* parent) : TableEditor(holeConfig(), parent) {
    // No search box and no renumbering here.
    searchBox()->hide();
    if (auto* goTo = findChild<QLabel*>(QStringLiteral("labgoto")))
        goTo->hide();
    auto* save = addButton(QStringLiteral("btnsave"), QStringLiteral("&Save size"));
    save->setToolTip(translatetext(QStringLiteral("Save record to standard holesize table for re-use")));
    connect(save, &QPushButton::clicked, this, &Ttfhole::btnsaveClick);
    auto* copy = addButton(QStringLiteral("btncopytemp"), QStringLiteral("&Copy"));
    copy->setToolTip(translatetext(QStringLiteral("Copy from another scenario")));
    connect(copy, &QPushButton::clicked, this, &Ttfhole::btncopytempClick);

    QGridLayout* g = panelLayout();
    // The base class has already laid out the panel's fields, so rowCount() is the first free row.
    // Each note and the size grid then take the next row down, across three columns.
    int row = g->rowCount();
    g->addWidget(note("Intervals are defined by the top depth so the first interval should have depth 0. The last "
                      "interval is assumed to extend to TD",
                      editPanel()),
                 row++, 0, 1, 3);
    g->addWidget(note("Sections can be entered in any order and will be sorted by their  depths. ", editPanel()), row++,
                 0, 1, 3);
    g->addWidget(note("If a hole opener is used, diameter should be set to hole opener diameter. Bit size will be "
                      "used below the hole opener depth.",
                      editPanel()),
                 row++, 0, 1, 3);
    g->addWidget(note("Standard sizes - F3 to access Grid", editPanel()), row++, 0, 1, 3);
    hsc_ = new LibraryGrid(QStringLiteral("holecomp"),
                           {{QStringLiteral("CODE"), QStringLiteral("Code"), 7},
                            {QStringLiteral("DIAM"), QStringLiteral("Diameter"), 8},
                            {QStringLiteral("DESC"), QStringLiteral("Description"), 15}},
                           editPanel());
    hsc_->setObjectName(QStringLiteral("DBGrid2"));
    hsc_->setMinimumHeight(150);
    g->addWidget(hsc_, row++, 0, 1, 3);
    g->addWidget(note("Double click or highlight and press enter key to copy", editPanel()), row++, 0, 1, 3);
    connect(hsc_, &LibraryGrid::picked, this, &Ttfhole::pickSize);
    watchKeys(hsc_, true);
    editPanel()->setMinimumWidth(360);
}

// A failed fill is shown and the window stays usable. The copy is sorted only when it is active,
// because there is nothing to order otherwise.
void Ttfhole::afterFill() {
    Status st = hsc_->fill();
    if (!st)
        showmessage(st.message());
    // Sizes are easier to find in the order of their diameters.
    if (hsc_->copy().active())
        runGuarded([&] {
            hsc_->copy().setIndexFieldNames(QStringLiteral("DIAM"));
            hsc_->copy().first();
        });
}

// Inserting starts at the depth; editing at the diameter.
void Ttfhole::panelShown(bool inserting) {
    showPanel();
    if (QWidget* w = panelControl(inserting ? QStringLiteral("DEPTH") : QStringLiteral("DIAM")))
        w->setFocus();
}

// True means the key is dealt with here, and false lets it go on to the control that has the
// focus. Keys not named here get the base class's handling.
bool Ttfhole::handleKey(QKeyEvent* k, bool inPanel) {
    switch (k->key()) {
    case Qt::Key_F3:
        if (!inPanel)
            return false;
        hsc_->setFocus();
        return true;
    // In the grid F5 is swallowed and does nothing, while in the panel it passes through to the
    // control.
    case Qt::Key_F5:
        return !inPanel; // no search box
    case Qt::Key_F12:
        // Posts, and the key goes on to the control.
        postRow();
        return false;
    default:
        return TableEditor::handleKey(k, inPanel);
    }
}

// Does nothing unless the library has a row to copy and the table is open. The interval's depth is
// left alone, and the focus ends on the depth box because that is what the user still has to
// supply.
void Ttfhole::pickSize() {
    data::Dataset& lib = hsc_->copy();
    if (!lib.active() || lib.isEmpty() || !table1_.active())
        return;
    const QVariant diam = lib.value(QStringLiteral("DIAM"));
    const QVariant desc = lib.value(QStringLiteral("DESC"));
    // Text still being typed into the panel belongs to the row first.
    binder()->writeAll();
    if (!runGuarded([&] {
            table1_.editIfNeeded();
            table1_.setValue(QStringLiteral("DIAM"), diam);
            table1_.setValue(QStringLiteral("DESC"), desc);
        }))
        return;
    // The box is given the diameter directly, in the number of decimals of its unit. The text is
    // formatted to a width of 7, so ltrim removes the leading blanks.
    if (auto* e = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("DIAM"))))
        e->setText(data::ltrim(data::floattext(diam, 7, data::unitdecimals(kDiameterUnit))));
    if (!editPanel()->isVisible())
        showPanel();
    if (QWidget* w = panelControl(QStringLiteral("DEPTH")))
        w->setFocus();
}

// The row is posted first so that the library receives accepted values. If the table is still
// editing afterwards the post was refused, and nothing is saved.
void Ttfhole::btnsaveClick() {
    postRow();
    if (table1_.editing() || !table1_.active() || table1_.isEmpty())
        return;
    QString code;
    // The translated prompt has no closing bracket, so it is added here.
    if (!inputquery(
            translatetext(QStringLiteral("Save component")),
            translatetext(QStringLiteral("Enter a code for the new component (Max 6 characters, case ignored")) + ')',
            code, this))
        return;
    // Typing " ab12 " gives the code "AB12". A code of blanks ends the action like a cancelled
    // prompt.
    code = code.trimmed().toUpper();
    if (code.isEmpty())
        return;
    const QVariant diam = table1_.value(QStringLiteral("DIAM"));
    const QVariant desc = table1_.value(QStringLiteral("DESC"));
    // saveRow takes the key field and the code, and calls back to fill the remaining fields of the
    // library row. The values were read from the interval beforehand.
    hsc_->saveRow(QStringLiteral("CODE"), code, [&](data::Dataset& lib) {
        lib.setValue(QStringLiteral("DIAM"), diam);
        lib.setValue(QStringLiteral("DESC"), desc);
        // A size the user saved is the user's own row.
        lib.setValue(QStringLiteral("USER"), true);
    });
}

// Brings in the intervals and the scenario value named "hole" from the chosen directory. An empty
// directory means that nothing was chosen.
void Ttfhole::btncopytempClick() {
    const QString dir = chooseCopyDirectory(QStringLiteral("Hole definition"), config().table);
    if (dir.isEmpty())
        return;
    Status table, value;
    {
        // The hourglass and the loading state end with this block, before a failure message can
        // appear. The second import runs even when the first fails, and each result is reported on
        // its own.
        const HourglassCursor hourglass;
        const LoadingGuard loading = loadingScope();
        table = data::importtable(stored(), table1_, config().table, config().definition, dir);
        value = data::importscenvalue(QStringLiteral("hole"), dir);
    }
    showfailure(table);
    showfailure(value);
}

} // namespace zelkor::app
