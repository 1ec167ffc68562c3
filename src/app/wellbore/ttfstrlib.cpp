/*
 * Runs an editor for a library of drill string components, with a list of component types beside
 * the grid and a row of filter controls above it. Selecting a type or changing a filter control
 * leads to setfilter, which posts any open edit, builds one filter expression and applies it to
 * the working copy. Edits to the type list are written back as soon as they are posted or deleted,
 * while components are stored through storeCopy. The loading flag ties these paths together: while
 * it is set, scrolling, posting and deleting types trigger no filtering, saving or use check. Two
 * developer tools normalise types and fill in missing grades in bulk.
 */
#include "wellbore/ttfstrlib.h"

#include "common/busy.h"
#include "common/messages.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "wellbore/stringrows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

// Each name serves both to fetch the shared table with data::table and to save it with savesys, so
// the two must stay in step.
const QString kStrlib = QStringLiteral("strlib");
const QString kStrtyp = QStringLiteral("strtyp");

// Grid and panel are described by separate arrays because their order differs. Grid entries use
// the title and panel entries the caption, so the unused text is left empty in each.
TableEditorConfig strlibConfig() {
    TableEditorConfig c = editorconfig("tfstrlib", "strlib", "String Component Library", "stl", TableHome::System);
    c.helpCode = QStringLiteral("strlib");
    struct F {
        const char *field, *title, *caption;
    };
    // Grid order first; the panel follows the table's own order below.
    const F grid[] = {{"TYPE", "Type", ""},
                      {"POD", "Pipe OD", ""},
                      {"NOMAW", "Nominal AW", ""},
                      {"GRADE", "Grade", ""},
                      {"CONNECT", "Connection", ""},
                      {"USER", "User", ""},
                      {"DESC", "Description", ""},
                      {"ITLEN", "Item Length", ""},
                      {"PID", "Pipe ID", ""},
                      {"TJOD", "TJ OD", ""},
                      {"TJID", "TJ ID", ""},
                      {"TJODPC", "TJ OD %", ""},
                      {"TJIDPC", "TJ ID %", ""},
                      {"AIRWT", "Air Wt", ""},
                      {"WALLTHK", "WallThick %", ""},
                      {"MATERIAL", "Material", ""},
                      {"TJMAT", "TJ Material", ""},
                      {"TRQMU", "Make Up Torque", ""},
                      {"TENSSTR", "Tensile Strength", ""},
                      {"CLASS", "Class", ""},
                      {"TUBTENS", "Tension Yield", ""},
                      {"TUBTRQ", "Torque Yield", ""},
                      {"COLLAPSE", "Collapse", ""},
                      {"BURST", "Burst", ""},
                      {"BLADEFLAG", "Bladed", ""},
                      {"BLDLEN", "Blade Length", ""},
                      {"BLDDIAM", "Blade Diam", ""},
                      {"BLDOFF", "Blade offset", ""},
                      {"JSA", "JSA", ""},
                      {"PRESS", "Fixed press", ""},
                      {"EFA", "EFA", ""},
                      {"MAKE", "Make", ""},
                      {"MODEL", "Model", ""},
                      {"STKLEN", "StokeLen", ""},
                      {"PUMPAREA", "PumpArea", ""},
                      {"HCAIMP", "HCA Improve", ""}};
    // Both loops below look fields up in this one list, so a code is forced to upper case in the
    // grid and in the panel alike.
    const QStringList upper = {"TYPE", "CONNECT", "GRADE", "MATERIAL", "TJMAT", "CLASS"};
    for (const F& f : grid)
        c.columns.push_back(
            {QLatin1String(f.field), QLatin1String(f.title), 0, false, upper.contains(QLatin1String(f.field))});
    const F panel[] = {{"TYPE", "", "Component type"},
                       {"DESC", "", "Description"},
                       {"ITLEN", "", "item length"},
                       {"POD", "", "Pipe OD"},
                       {"TJOD", "", "TJ OD"},
                       {"TJODPC", "", "TJ %"},
                       {"PID", "", "Pipe ID"},
                       {"TJID", "", "TJ ID"},
                       {"TJIDPC", "", "TJ %"},
                       {"AIRWT", "", "Linear Air Weight"},
                       {"NOMAW", "", "Nominal Linear Air Wt"},
                       {"GRADE", "", "Grade"},
                       {"CONNECT", "", "Connection"},
                       {"WALLTHK", "", "Wall Thicknes %"},
                       {"MATERIAL", "", "Material"},
                       {"TJMAT", "", "Tooljoint material"},
                       {"TRQMU", "", "Make Up Torque"},
                       {"TENSSTR", "", "Tensile Strength"},
                       {"CLASS", "", "Class"},
                       {"EFA", "", "EFA (additional pressure in pipe)"},
                       {"TUBTENS", "", "Tube Tension Limit"},
                       {"TUBTRQ", "", "Tube Torque Limit"},
                       {"COLLAPSE", "", "Collapse Limit"},
                       {"BURST", "", "Burst Limit"},
                       {"BLADEFLAG", "", "Bladed item"},
                       {"BLDLEN", "", "Blade length"},
                       {"BLDDIAM", "", "Blade diameter"},
                       {"BLDOFF", "", "Blade offset from bottom"},
                       {"JSA", "", "Junk Slot Area"},
                       {"PRESS", "", "Fixed pessure loss"},
                       {"MAKE", "", "Make"},
                       {"MODEL", "", "Model"},
                       {"STKLEN", "", "Stroke length"},
                       {"PUMPAREA", "", "Pump Open Area"},
                       {"HCAIMP", "", "HCA Improvement factor"},
                       {"USER", "", "User added"}};
    int n = 0;
    for (const F& f : panel) {
        PanelField p = panelField(f.field, f.caption);
        p.upperCase = upper.contains(p.field);
        // The position in the array decides the column: the first 18 fields, TYPE to TENSSTR, go
        // left and the other 18, from CLASS on, go right. Inserting a field early pushes TENSSTR
        // into the right column unless the 18 is raised.
        p.column = n++ < 18 ? 0 : 1;
        c.panel.push_back(p);
    }
    return c;
}

} // namespace

// Builds the extra widgets around those the base class has already made, then installs the type
// list's event hooks. The data itself arrives later, in afterFill.
Ttfstrlib::Ttfstrlib(QWidget* parent) : TableEditor(strlibConfig(), parent), tabtyp_(QStringLiteral("tabtyp")) {
    searchBox()->hide();
    // These base class widgets are reached by object name, and a name that is not found is simply
    // skipped.
    if (auto* l = findChild<QLabel*>(QStringLiteral("labgoto")))
        l->hide();
    if (auto* b = findChild<QWidget*>(QStringLiteral("btnreseq")))
        b->hide();

    // The filter row under the top panel.
    auto* filter = new QFrame(this);
    filter->setObjectName(QStringLiteral("pnlfilter"));
    auto* fl = new QHBoxLayout(filter);
    fl->setContentsMargins(4, 0, 4, 0);
    fl->addWidget(new QLabel(translatetext(QStringLiteral("Filter")), filter));
    rball_ = new QRadioButton(translatetext(QStringLiteral("All types")), filter);
    rball_->setObjectName(QStringLiteral("rball"));
    rbsel_ = new QRadioButton(translatetext(QStringLiteral("Selected item in type list")), filter);
    rbsel_->setObjectName(QStringLiteral("rbsel"));
    rbsel_->setChecked(true);
    fl->addWidget(rball_);
    fl->addWidget(rbsel_);
    connect(rball_, &QRadioButton::clicked, this, &Ttfstrlib::setfilter);
    connect(rbsel_, &QRadioButton::clicked, this, &Ttfstrlib::setfilter);
    // Makes one captioned filter box. A non-null unit pointer also gets a label, which afterFill
    // fills with the current unit. The initial text goes in through the constructor, before any
    // signal is connected, so building the row does not start filtering.
    auto box = [&](const char* name, const char* caption, const char* text, bool upper, QLabel** unit) {
        fl->addWidget(new QLabel(translatetext(QLatin1String(caption)), filter));
        auto* e = new QLineEdit(QLatin1String(text), filter);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(70);
        fl->addWidget(e);
        if (unit) {
            *unit = new QLabel(filter);
            fl->addWidget(*unit);
        }
        if (upper)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // setText moves the cursor to the end, so the position is saved and put back to
                // let the user type in the middle of a prefix. It raises textChanged but not
                // textEdited, so this handler does not call itself, while the filter still sees
                // the upper case text.
                if (t != t.toUpper()) {
                    const int pos = e->cursorPosition();
                    e->setText(t.toUpper());
                    e->setCursorPosition(pos);
                }
            });
        // Filtering follows each change of the text, with no need to press Enter.
        connect(e, &QLineEdit::textChanged, this, &Ttfstrlib::setfilter);
        return e;
    };
    editfod_ = box("editfod", "Minimum Pipe OD", "0", false, &labfod_);
    editfaw_ = box("Editfaw", "Minimum Nominal Air Wt", "0", false, &labfaw_);
    editfgrd_ = box("editfgrd", "Grade Prefix", "", true, nullptr);
    editfcon_ = box("editfcon", "Connection  Prefix", "", true, nullptr);
    auto* types = new QPushButton(translatetext(QStringLiteral("Types")), filter);
    types->setObjectName(QStringLiteral("btntypes"));
    connect(types, &QPushButton::clicked, this, &Ttfstrlib::btntypesClick);
    auto* grades = new QPushButton(translatetext(QStringLiteral("Grades")), filter);
    grades->setObjectName(QStringLiteral("btngrades"));
    connect(grades, &QPushButton::clicked, this, &Ttfstrlib::btngradesClick);
    btntypes_ = types;
    btngrades_ = grades;
    fl->addWidget(types);
    fl->addWidget(grades);
    fl->addStretch(1);

    // The type list left of the components.
    auto* left = new QWidget(this);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    nav1_ = new DatasetNavigator(left);
    nav1_->setObjectName(QStringLiteral("DBNavigator1"));
    typModel_ = new DatasetModel(this);
    typModel_->setColumns({{QStringLiteral("type"), QStringLiteral("Type"), 14, false, true}});
    dbgrid0_ = new DatasetGrid(left);
    dbgrid0_->setObjectName(QStringLiteral("dbgrid0"));
    dbgrid0_->setMaximumWidth(190);
    ll->addWidget(nav1_);
    ll->addWidget(dbgrid0_, 1);
    typModel_->setDataset(&tabtyp_);
    dbgrid0_->setDatasetModel(typModel_);
    nav1_->setDataset(&tabtyp_);
    connect(nav1_, &DatasetNavigator::clicked, this, [this] { dbgrid0_->setFocus(); });

    // The base class layout must be a vertical box holding the grid's parent widget, as neither is
    // checked. The index is read before the widget is removed; the filter row then takes that
    // slot, and the type list and grid share the next one, which gets the stretch.
    auto* main = qobject_cast<QVBoxLayout*>(layout());
    QWidget* gridArea = grid()->parentWidget();
    const int at = main->indexOf(gridArea);
    main->removeWidget(gridArea);
    auto* row = new QHBoxLayout;
    row->addWidget(left);
    row->addWidget(gridArea, 1);
    main->insertWidget(at, filter);
    main->insertLayout(at + 1, row, 1);

    // Moving to another type refilters the components, since the type is part of the filter.
    tabtyp_.afterScroll = [this](Dataset&) { setfilter(); };
    tabtyp_.afterPost = [this](Dataset&) { saveTypes(); };
    tabtyp_.afterDelete = [this](Dataset&) { saveTypes(); };
    // Refuses to delete a type that a component still uses. It walks the physical rows of the
    // stored library, so neither the grid's filter nor its cursor affects the answer. Both names
    // are trimmed, but case must match. Throwing Abort is what cancels the deletion.
    tabtyp_.beforeDelete = [this](Dataset& d) {
        if (loading())
            return;
        const QString type = d.asString(QStringLiteral("type")).trimmed();
        Dataset& lib = data::table(kStrlib);
        const int c = lib.fieldIndex(QStringLiteral("TYPE"));
        for (int p = 0; c >= 0 && p < lib.physicalCount(); ++p)
            if (lib.cellString(p, c).trimmed() == type) {
                showmessage(translatetext(QStringLiteral("String Type used in string library - can not delete")));
                throw Abort();
            }
    };
    resize(1200, 640);
}

// The type dataset is a member and is destroyed before the child widgets and the model, which
// QObject deletes later. Detaching both here keeps them from holding a pointer to a dead dataset.
Ttfstrlib::~Ttfstrlib() {
    typModel_->setDataset(nullptr);
    nav1_->setDataset(nullptr);
}

void Ttfstrlib::afterFill() {
    const auto& u = data::units();
    labfod_->setText(u.dilab());
    labfaw_->setText(u.awlab());
    btntypes_->setVisible(shell::context().developer);
    btngrades_->setVisible(shell::context().developer);
    {
        // The model is detached while the dataset is closed and rebuilt, so the grid does not read
        // a half-built table. The loading scope keeps the hooks quiet meanwhile; without it,
        // scrolling during the fill would start filtering.
        auto loadingNow = loadingScope(false);
        typModel_->setDataset(nullptr);
        tabtyp_.close();
        if (data::definetable(tabtyp_, kStrtyp))
            showfailure(data::showtable(data::table(kStrtyp), tabtyp_, kStrtyp));
        // findKey searches on the current index, so this must come before the look-up of the
        // opening type.
        tabtyp_.setIndexFieldNames(QStringLiteral("type"));
        typModel_->setDataset(&tabtyp_);
    }
    // The window opens on the drill pipe.
    if (!tabtyp_.findKey({QStringLiteral("DRILL PIPE")}))
        tabtyp_.first();
    // Called directly so that the filter matches the controls even if positioning the type list
    // raised no scroll event.
    setfilter();
}

// Shared end point of the radio buttons, filter boxes and type list. It does nothing while loading
// or before the component table is open.
void Ttfstrlib::setfilter() {
    if (loading() || !table1_.active())
        return;
    wellbore::ComponentFilter f;
    f.typeOnly = rbsel_->isChecked();
    // An empty or closed type list gives an empty type rather than a read from a missing row.
    f.type = tabtyp_.active() && !tabtyp_.isEmpty() ? tabtyp_.asString(QStringLiteral("type")) : QString();
    f.minOd = editfod_->text();
    f.minAirWeight = editfaw_->text();
    f.gradePrefix = editfgrd_->text();
    f.connectionPrefix = editfcon_->text();
    const QString text = wellbore::componentFilterText(f);
    // An open edit has to be posted first, because refiltering moves the cursor off the row. If
    // the post fails or the row stays in edit, the old filter remains and the user keeps the row
    // to correct.
    if (!runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    // No criteria means no filter at all. An expression that setFilter rejects leaves the filtered
    // state alone, and the cursor goes to the first row only after a successful change.
    if (text.isEmpty()) {
        table1_.setFiltered(false);
    } else if (table1_.setFilter(text).ok()) {
        table1_.setFiltered(true);
        table1_.first();
    }
}

namespace {
// Every component is stored, whatever the filter shows.
Status storeAll(Dataset& stored, Dataset& copy, const QString& table) {
    // The filter state is remembered and restored on success and failure alike, so a failed save
    // does not leave the grid showing different rows. Saving to the system store is tried only
    // when the copy into the stored table succeeded.
    const bool was = copy.filtered();
    copy.setFiltered(false);
    Status st = data::storetable(stored, copy, table);
    if (st)
        st = data::savesys(stored, table);
    copy.setFiltered(was);
    return st;
}
} // namespace

Status Ttfstrlib::storeCopy() {
    // Taken before storeAll switches the filter off and on, which can move the cursor. A negative
    // bookmark means there is no row to return to.
    const Dataset::Bookmark at = table1_.bookmark();
    Status st = storeAll(stored(), table1_, kStrlib);
    if (at >= 0)
        table1_.gotoBookmark(at);
    return st;
}

void Ttfstrlib::saveTypes() {
    // Bulk changes run inside a loading scope, so they do not write the list once per posted type;
    // the caller saves once after the scope ends.
    if (loading())
        return;
    Status st = data::storetable(data::table(kStrtyp), tabtyp_, kStrtyp);
    if (st)
        st = data::savesys(data::table(kStrtyp), kStrtyp);
    if (!st)
        showmessage(st.message());
}

bool Ttfstrlib::handleKey(QKeyEvent* k, bool inPanel) {
    // F5 in the grid is reported as handled and goes no further; in the panel it reaches the base
    // class as usual.
    if (!inPanel && k->key() == Qt::Key_F5)
        return true;
    return TableEditor::handleKey(k, inPanel);
}

// Developer tool: types in upper case, "A/B" types taken apart by the
// description, steel materials, bladed flags from blade diameters, and every
// type in the type list.
void Ttfstrlib::btntypesClick() {
    if (!runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    HourglassCursor hourglass;
    {
        auto loadingNow = loadingScope();
        // Rows are visited by record number while TYPE is being rewritten. With no index in force,
        // a changed type cannot move its row and make the loop skip or repeat one.
        data::IndexGuard order(table1_, QString());
        for (int r = 1; r <= table1_.recordCount(); ++r) {
            table1_.setRecNo(r);
            QString t = table1_.asString(QStringLiteral("TYPE")).toUpper();
            const qsizetype slash = t.indexOf(u'/');
            // At least three characters must stand before the slash, so "N/A", with its slash at
            // position 1, is left whole. With "MOTOR/TURBINE", a description containing "TURBINE"
            // gives TURBINE and any other gives MOTOR.
            if (slash > 2) {
                const QString a = t.left(slash).trimmed(), b = t.mid(slash + 1).trimmed().left(20);
                t = table1_.asString(QStringLiteral("DESC")).toUpper().contains(b) ? b : a;
            }
            runGuarded([&] {
                table1_.edit();
                table1_.setValue(QStringLiteral("TYPE"), t);
                table1_.setValue(QStringLiteral("MATERIAL"), QStringLiteral("STEEL"));
                table1_.setValue(QStringLiteral("TJMAT"), QStringLiteral("STEEL"));
                table1_.setValue(QStringLiteral("BLADEFLAG"), table1_.asFloat(QStringLiteral("BLDDIAM")) > 0);
                table1_.post();
                // Looked up for each row, so a type shared by many components is added only once.
                if (!tabtyp_.locate(QStringLiteral("type"), t)) {
                    tabtyp_.append();
                    tabtyp_.setValue(QStringLiteral("type"), t);
                    tabtyp_.post();
                }
            });
        }
    }
    // Both saves stand outside the loading scope, because saveTypes returns at once while loading.
    commit();
    saveTypes();
}

// Developer tool: a grades row for every grade code in use that has none,
// its yield from the hyphen-less code's row or from the number in it.
void Ttfstrlib::btngradesClick() {
    if (!runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    HourglassCursor hourglass;
    Dataset& grades = data::table(QStringLiteral("grades"));
    // The findKey calls below look up by code and need this index.
    grades.setIndexFieldNames(QStringLiteral("code"));
    for (int r = 1; r <= table1_.recordCount(); ++r) {
        // valueAt reads the cell without moving the component cursor.
        const QString g =
            table1_.valueAt(r, table1_.fieldIndex(QStringLiteral("GRADE"))).toString().toUpper().trimmed();
        // A grade added in an earlier pass is found here, so repeated codes produce one row.
        if (g.isEmpty() || grades.findKey({g}))
            continue;
        double yield = 0, youngs = 30000000;
        QString s = g;
        // Reduces the code to leading letters followed by a number: "S-135" becomes "S135", and
        // "G105SS" becomes "G105".
        s.remove(u'-').remove(u' ');
        qsizetype i = 0;
        while (i < s.size() && s[i].isLetter())
            ++i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'.' || s[i] == u'+' || s[i] == u'-'))
            ++i;
        const QString base = s.left(i);
        // Only a purely numeric base counts, taken in thousands: "95" gives 95000. A code
        // containing a hyphen skips this step and depends on a row for its base.
        if (!g.contains(u'-') && data::isnumber(base))
            yield = data::texttoint(base) * 1000.0;
        // An existing row for the base overrides the figure worked out above and also supplies the
        // modulus, which otherwise stays at 30000000.
        if (grades.findKey({base})) {
            yield = grades.asFloat(QStringLiteral("MINYIELD"));
            youngs = grades.asFloat(QStringLiteral("YOUNGS"));
        }
        runGuarded([&] {
            grades.append();
            grades.setValue(QStringLiteral("CODE"), g);
            grades.setValue(QStringLiteral("MINYIELD"), yield);
            grades.setValue(QStringLiteral("YOUNGS"), youngs);
            grades.setValue(QStringLiteral("MATERIAL"), QStringLiteral("STEEL"));
            grades.setValue(QStringLiteral("USER"), false);
            grades.post();
        });
    }
    commit();
    // Yields typed with a stray final 1 (95001) are put back on the round figure.
    for (int r = 1; r <= grades.recordCount(); ++r) {
        grades.setRecNo(r);
        // Fifteen digits keep large yields out of exponent form, so the last character really is
        // the units digit. The text "135001" loses its final 1 and gains a 0, giving 135000.
        const QString y = QString::number(grades.asFloat(QStringLiteral("MINYIELD")), 'g', 15);
        if (!y.endsWith(u'1'))
            continue;
        runGuarded([&] {
            grades.edit();
            grades.setValue(QStringLiteral("MINYIELD"), data::texttofloat(y.chopped(1) + u'0'));
            grades.post();
        });
    }
    // One save covers both the added rows and the rounded yields.
    if (Status st = data::savesys(grades, QStringLiteral("grades")); !st)
        showmessage(st.message());
}

} // namespace zelkor::app
