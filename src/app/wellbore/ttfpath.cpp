/*
 * Runs the survey editor, in which one grid shows the planned, the actual or the calculation path
 * and a side panel edits reference values of the scenario record. Typed stations go from the
 * working copy to the table's file, the calculation and import dialogs work on the stored table,
 * and the file is then read back into the grid. Before such an action the window drops an
 * untouched new station, posts the current row and stops if the row is refused. Flags track the
 * run of typed stations, unsaved scenario values and a close that has already been approved.
 */
#include "wellbore/ttfpath.h"

#include "common/dialogparts.h"
#include "common/eventpump.h"
#include "common/forms.h"
#include "common/messages.h"
#include "wellbore/tdfdogleg.h"
#include "wellbore/tdfimportpath.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "pathplan/tdfpathplots.h"
#include "plot/pathplot.h"
#include "shell/context.h"
#include "wellbore/pathimport.h"
#include "wellbore/pathtable.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

const QString kPath = QStringLiteral("path");
const QString kScenario = QStringLiteral("scenario");
constexpr int kLengthUnit = 1;
// The edit panel keeps this far from the window's right edge.
constexpr int kPanelMargin = 40;
// When the window is too narrow for both margins, the panel stops here and runs past the right
// side instead.
constexpr int kPanelMinLeft = 20;
// A first station shallower than this (display units) is the surface.
constexpr double kOriginDepth = 0.01;

TableEditorConfig pathConfig() {
    TableEditorConfig c = editorconfig("tfpath", "path", "Path Details", "pth");
    c.helpCode = QStringLiteral("path");
    // The planned and actual tables are shown through this same definition, so switching tables
    // leaves the columns as they are.
    c.definition = kPath;
    // The column "seq" gets its text from PathModel, which numbers the rows as they stand in the
    // grid.
    c.columns = {
        {QStringLiteral("seq"), QStringLiteral("Seq No"), 5, true},
        {QStringLiteral("DEPTH"), QStringLiteral("Depth")},
        {QStringLiteral("INC"), QStringLiteral("Incl.")},
        {QStringLiteral("AZI"), QStringLiteral("Azimuth")},
        {QStringLiteral("DOGLEG"), QStringLiteral("Dogleg"), 0, true},
        {QStringLiteral("CUMDOGLEG"), QStringLiteral("Cum. Dogleg"), 0, true},
        {QStringLiteral("TVD"), QStringLiteral("TVD"), 0, true},
        {QStringLiteral("NORTH"), QStringLiteral("North"), 0, true},
        {QStringLiteral("EAST"), QStringLiteral("East"), 0, true},
        {QStringLiteral("TOOLFACE"), QStringLiteral("ToolFace"), 0, true},
        {QStringLiteral("REACH"), QStringLiteral("Hor Reach"), 0, true},
        {QStringLiteral("ACTDIR"), QStringLiteral("Act. Dir."), 0, true},
        {QStringLiteral("VSECT"), QStringLiteral("Vert.Sect."), 0, true},
        {QStringLiteral("CALC"), QStringLiteral("Interp"), 0, true},
        {QStringLiteral("UNWRAPPED"), QStringLiteral("Unwrapped"), 0, true},
        {QStringLiteral("REMARK"), QStringLiteral("Remark")},
        {QStringLiteral("KEYPNT"), QStringLiteral("Key Point")},
    };
    auto field = [](const char* name, const char* caption, bool readOnly = false, int unitType = -1) {
        PanelField f = panelField(name, caption);
        f.readOnly = readOnly;
        f.unitType = unitType;
        return f;
    };
    c.panel = {
        field("DEPTH", "Depth"),
        field("INC", "Inclination"),
        field("AZI", "Azimuth"),
        field("DOGLEG", "Dogleg", true),
        field("CUMDOGLEG", "Cum. Dogleg", true, 0),
        field("TVD", "TVD", true),
        field("NORTH", "North", true),
        field("EAST", "East", true),
        field("REACH", "Horiz Reach", true),
        field("ACTDIR", "Actual Direction", true, 0),
        field("VSECT", "Vertical section", true),
        field("UNWRAPPED", "Unwrap reach", true),
        field("REMARK", "Remark", false, 0),
        field("CALC", "Interpolated", false, 0),
        field("KEYPNT", "Key Point", false, 0),
    };
    // No well has a station above its surface or an inclination past
    // straight up; every later calculation would use it. Azimuths stay as
    // typed: 400 acts as 40.
    c.rowCheck = [](Dataset& row, bool) {
        QStringList problems;
        if (row.asFloat(QStringLiteral("DEPTH")) < 0.0)
            problems << QStringLiteral("Depth must not be negative");
        const double inc = row.asFloat(QStringLiteral("INC"));
        // Both ends are allowed, so 0 and 180 pass. The negated form also refuses a value that is
        // not a number.
        if (!(inc >= 0.0 && inc <= 180.0))
            problems << QStringLiteral("Inclination must be from 0 to 180 degrees");
        return problems;
    };
    return c;
}

// Any name other than the two tested counts as the calculation path.
QString copyTitle(const QString& table) {
    if (table == u"planpath")
        return QStringLiteral("Planned Path");
    if (table == u"actpath")
        return QStringLiteral("Actual Path");
    return QStringLiteral("Calculated Path");
}

// Gives null when the scenario table is missing, closed or empty. Callers must test the result
// before using it.
Dataset* scenarioRecord() {
    Dataset* sc = data::store().find(kScenario);
    return sc && sc->active() && !sc->isEmpty() ? sc : nullptr;
}

} // namespace

// The grid's model with the row number in the column "seq".
// A station below the first that has no position yet (TVD, north and east
// all 0) was never calculated: its calculated values show blank, not 0.00.
class PathModel : public DatasetModel {
public:
    using DatasetModel::DatasetModel;
    // The row number is answered first, then the blanking of values that were not calculated, and
    // everything else falls through to the base model. Row 0 shows as 1. Edit values are never
    // blanked, so the stored zeros stay readable to the code.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.isValid() && fieldAt(index.column()) == u"seq" && index.row() < rowCount()) {
            if (role == Qt::DisplayRole)
                return index.row() + 1;
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (index.isValid() && (role == Qt::DisplayRole || role == Qt::ToolTipRole) &&
            calculatedField(fieldAt(index.column())) && uncalculated(index.row()))
            return role == Qt::DisplayRole ? QString() : translatetext(QStringLiteral("Not calculated"));
        return DatasetModel::data(index, role);
    }
    // The first row is left out because a surface station rightly has a position of zero, and so
    // are rows no deeper than it. With the first station at 0, a station at 500 with TVD, north
    // and east all 0 is uncalculated; once its TVD is 499.8 it is not.
    bool uncalculated(int row) const {
        if (row <= 0 || row >= rowCount())
            return false;
        return number(row, "DEPTH") > number(0, "DEPTH") && number(row, "TVD") == 0.0 && number(row, "NORTH") == 0.0 &&
               number(row, "EAST") == 0.0;
    }
    bool anyUncalculated() const {
        for (int r = 1; r < rowCount(); ++r)
            if (uncalculated(r))
                return true;
        return false;
    }

private:
    // CALC is not in this list although the user sees it beside the calculated values, so it keeps
    // its own display.
    static bool calculatedField(const QString& f) {
        static const QStringList fields{"DOGLEG",   "CUMDOGLEG", "TVD",    "NORTH", "EAST",
                                        "TOOLFACE", "REACH",     "ACTDIR", "VSECT", "UNWRAPPED"};
        return fields.contains(f, Qt::CaseInsensitive);
    }
    // Calls the base model directly and asks for the edit value, so the blanking in data() cannot
    // affect the test that decides on it. A missing column or text that is not a number counts as
    // 0.
    double number(int row, const char* field) const {
        const int c = columnOfField(QLatin1String(field));
        return c < 0 ? 0.0 : DatasetModel::data(index(row, c), Qt::EditRole).toString().toDouble();
    }
};

Ttfpath::Ttfpath(QWidget* parent) : TableEditor(pathConfig(), parent) {
    // No search box in this window: its grid is ordered by depth and browsed.
    searchBox()->hide();
    if (auto* goTo = findChild<QLabel*>(QStringLiteral("labgoto")))
        goTo->hide();
    // A double-click in the grid does nothing here.
    disconnect(grid(), &QAbstractItemView::doubleClicked, this, nullptr);
    // Printing names the table shown.
    for (const char* name : {"btnprint", "btnview"}) {
        if (auto* b = findChild<QPushButton*>(QLatin1String(name))) {
            // The base class's own connection is removed first. Otherwise one click would start
            // printing twice, once without the table name set.
            disconnect(b, &QPushButton::clicked, this, nullptr);
            const bool withoutPreview = QLatin1String(name) == QLatin1String("btnprint");
            connect(b, &QPushButton::clicked, this, [this, withoutPreview] { printPath(withoutPreview); });
        }
    }
    // Closing the panel with its "X" ends the run of typed stations, so the next post does not
    // open another one.
    if (auto* x = findChild<QWidget*>(QStringLiteral("btnefclose")))
        if (auto* b = qobject_cast<QAbstractButton*>(x))
            connect(b, &QAbstractButton::clicked, this, [this] { inserted_ = false; });

    pathModel_ = new PathModel(this);
    pathModel_->setColumns(config().columns);
    // The base model lets go of the table before PathModel takes it over, so that a single model
    // follows its changes and feeds the grid.
    model()->setDataset(nullptr);
    pathModel_->setDataset(&table1_);
    grid()->setDatasetModel(pathModel_);

    // A cancel or an edit of an existing row means that the next post is not an insert. Without
    // this reset, rowPosted could open a new station after a plain correction.
    table1_.afterCancel = [this](Dataset&) { postingInsert_ = false; };
    table1_.afterEdit = [this](Dataset&) { postingInsert_ = false; };

    buildPathPanel();
    resize(1000, 560);
}

// The model is a child object and is deleted in QObject's destructor, after the editor's own parts
// are gone. It lets go of the table here, while the table still exists.
Ttfpath::~Ttfpath() {
    pathModel_->setDataset(nullptr);
}

// Builds the panel from left to right: the choice of table, the action buttons, the 3D values and
// the surface references.
void Ttfpath::buildPathPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlpath"));
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(2, 2, 2, 2);

    auto* show = new QGroupBox(translatetext(QStringLiteral("Data to display")), panel);
    auto* sl = new QVBoxLayout(show);
    auto radio = [&](const char* name, const char* caption) {
        auto* rb = new QRadioButton(translatetext(QLatin1String(caption)), show);
        rb->setObjectName(QLatin1String(name));
        sl->addWidget(rb);
        // The table name is the button's name without "rb", so "rbactpath" shows "actpath". The
        // signal clicked comes from the user and not from setChecked, so showpath can set the
        // buttons without being called again.
        connect(rb, &QRadioButton::clicked, this, [this, name] { showpath(QLatin1String(name).mid(2)); });
        return rb;
    };
    rbplanpath_ = radio("rbplanpath", "Planned path");
    rbactpath_ = radio("rbactpath", "Actual (measured ) Path");
    rbpath_ = radio("rbpath", "Calculation path (Resampled, Merged,Tortuosity added)");
    rbpath_->setChecked(true);
    auto* noteLabel = new QLabel(
        translatetext(QStringLiteral("High density (eg 1ft) data can be slow to load, calculate and plot")), show);
    noteLabel->setWordWrap(true);
    noteLabel->setStyleSheet(QStringLiteral("color: maroon;"));
    sl->addWidget(noteLabel);
    auto* notcalc = new QLabel(translatetext(QStringLiteral("Not calculated: press Calculate")), show);
    notcalc->setObjectName(QStringLiteral("labnotcalc"));
    notcalc->setStyleSheet(QStringLiteral("color: red;"));
    notcalc->setVisible(false);
    sl->addWidget(notcalc);
    // Checked once after a burst of changes (a calculation changes every row).
    auto* recheck = new QTimer(notcalc);
    recheck->setSingleShot(true);
    // With an interval of 0 the timer fires once the event loop has worked through what is
    // waiting. Each start() restarts it, so a thousand change signals still lead to one pass over
    // the rows.
    recheck->setInterval(0);
    connect(recheck, &QTimer::timeout, notcalc,
            [this, notcalc] { notcalc->setVisible(pathModel_->anyUncalculated()); });
    const auto later = [recheck] { recheck->start(); };
    connect(pathModel_, &QAbstractItemModel::modelReset, recheck, later);
    connect(pathModel_, &QAbstractItemModel::layoutChanged, recheck, later);
    connect(pathModel_, &QAbstractItemModel::dataChanged, recheck, later);
    connect(pathModel_, &QAbstractItemModel::rowsInserted, recheck, later);
    connect(pathModel_, &QAbstractItemModel::rowsRemoved, recheck, later);
    lay->addWidget(show);

    auto* buttons = new QGridLayout;
    int slot = 0;
    auto button = [&](const char* name, const char* caption, const char* hint = nullptr) {
        auto* b = new QPushButton(translatetext(QLatin1String(caption)), panel);
        b->setObjectName(QLatin1String(name));
        // A click leaves the focus where it was, so it does not make a panel box give up its text.
        // That is why the button handlers post the row themselves.
        b->setFocusPolicy(Qt::NoFocus);
        if (hint)
            b->setToolTip(translatetext(QLatin1String(hint)));
        // The buttons fill the grid downwards, four to a column. The sixth has slot 5 and lands in
        // row 1, column 1.
        buttons->addWidget(b, slot % 4, slot / 4);
        ++slot;
        return b;
    };
    connect(button("btncalc", "&Calculate", "Calculate North, East, TVD, doglegs etc"), &QPushButton::clicked, this,
            &Ttfpath::btncalcClick);
    connect(button("btnimport", "&Import", "Import survey data from text file"), &QPushButton::clicked, this,
            &Ttfpath::btnimportClick);
    connect(button("btncopy", "Cop&y"), &QPushButton::clicked, this, &Ttfpath::btncopyClick);
    connect(button("btnremove", "Remove duplicate records"), &QPushButton::clicked, this, &Ttfpath::btnremoveClick);
    // The tools of other windows run when those windows are part of the program.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        const char* form;
    } tools[] = {
        {"btntort", "&Tortuosity and Sampling", "Create simulated curve with tortutosity added", "dftortwiz"},
        {"btnplanning", "Path Planning", nullptr, "pfpathplan"},
        {"btnplot", "&Gen Plots", "Generate plot definitions", "dfpathplots"},
    };
    for (const auto& t : tools) {
        QPushButton* b = button(t.name, t.caption, t.hint);
        const QString form = QLatin1String(t.form);
        // This is decided once, when the window is built. A button whose form is not registered
        // stays visible but disabled.
        b->setEnabled(formRegistered(form));
        connect(b, &QPushButton::clicked, this, [this, form] { runForm(form); });
    }
    // The standard path plots, each named after its button.
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"btnplan", "&Plan Plot"},
                                                                    {"btnvertsect", "&Vert Sect"},
                                                                    {"btn3d", "&3D Plot"},
                                                                    {"btndogleg", "&Dogleg"},
                                                                    {"btnunwrapped", "&Unwrap"},
                                                                    {"btnreach", "&Hor Reach"},
                                                                    {"btnallreach", "&All Reach"},
                                                                    {"btncomposite", "&Composite"}}) {
        const QString buttonname = QLatin1String(name);
        connect(button(name, caption), &QPushButton::clicked, this, [this, buttonname] { btn3dClick(buttonname); });
    }
    lay->addLayout(buttons);

    auto boxRow = [this](QGridLayout* g, int row, const char* name, const char* caption, QWidget* parent) {
        auto* cap = new QLabel(translatetext(QLatin1String(caption)), parent);
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u'0') * 10);
        cap->setBuddy(e);
        g->addWidget(cap, row, 0);
        g->addWidget(e, row, 1);
        // The signal textEdited follows typing and not setText, so filling the boxes from the
        // record does not mark the record as changed.
        connect(e, &QLineEdit::textEdited, this, [this, e] { scenarioValueEdited(e); });
        connect(e, &QLineEdit::editingFinished, this, &Ttfpath::saveScenarioRecord);
        return e;
    };
    auto* params = new QGroupBox(translatetext(QStringLiteral("3D Parameters")), panel);
    auto* pl = new QGridLayout(params);
    editelevfact_ = boxRow(pl, 0, "editELEVFACT", "Elevation factor", params);
    editrotfact_ = boxRow(pl, 1, "editROTFACT", "Rotation from North", params);
    editplandir_ = boxRow(pl, 2, "editplandir", "Vertical section direction", params);
    for (QLineEdit* e : {editelevfact_, editrotfact_, editplandir_})
        watchKeys(e, true);
    lay->addWidget(params);

    auto* surf = new QGroupBox(translatetext(QStringLiteral("Relative coordinates Surface")), panel);
    auto* gl = new QGridLayout(surf);
    editnorthref_ = boxRow(gl, 0, "editnorthref", "North", surf);
    editeastref_ = boxRow(gl, 1, "editeastref", "East", surf);
    edittvdref_ = boxRow(gl, 2, "edittvdref", "TVD above MSL", surf);
    labsurf_ = new QLabel(surf);
    labsurf_->setObjectName(QStringLiteral("labsurf"));
    gl->addWidget(labsurf_, 0, 2);
    lay->addWidget(surf);
    lay->addStretch(1);

    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(1, panel);
}

void Ttfpath::showEvent(QShowEvent* e) {
    if (firstShow_) {
        // Cleared before the load, so a later show does not read the file again over the rows in
        // the window.
        firstShow_ = false;
        // The window opens on the calculation path as its file holds it.
        showfailure(data::loadscen(stored(), kPath));
    }
    TableEditor::showEvent(e);
}

// The depth order matters beyond the display: chksurf and PathModel both take the first row to be
// the shallowest station.
void Ttfpath::afterFill() {
    table1_.setIndexFieldNames(QStringLiteral("DEPTH"));
    table1_.first();
    labsurf_->setText(data::units().lnlab());
    showScenarioValues();
}

// Fills the six boxes from the scenario record. Lengths are converted to display units, while the
// 3D values are shown as they are stored.
void Ttfpath::showScenarioValues() {
    Dataset* sc = scenarioRecord();
    const double lnfac = data::units().lnfac();
    const struct {
        QLineEdit* box;
        const char* field;
        bool depth;
    } boxes[] = {{editnorthref_, "north", true},   {editeastref_, "east", true},
                 {edittvdref_, "tvd", true},       {editelevfact_, "ELEVFACT", false},
                 {editrotfact_, "ROTFACT", false}, {editplandir_, "plandir", false}};
    for (const auto& b : boxes) {
        // Without a scenario record there is nothing to edit: the scenario
        // window creates it with its defaults.
        b.box->setEnabled(sc && sc->findField(QLatin1String(b.field)));
        if (!b.box->isEnabled()) {
            b.box->clear();
            continue;
        }
        const data::Field& f = sc->fieldByName(QLatin1String(b.field));
        // With a length factor of 3.2808 a stored 100 shows as 328.08. scenarioValueEdited divides
        // by the same factor, so the two must change together.
        b.box->setText(b.depth ? data::floattrim(f.asFloat() * lnfac, 8, 2) : f.asString());
    }
}

// Writes each change into the scenario record while the user types. The record stays in edit state
// until saveScenarioRecord posts it and writes the file.
void Ttfpath::scenarioValueEdited(QLineEdit* box) {
    Dataset* sc = scenarioRecord();
    if (!sc)
        return;
    QString field;
    bool depth = true;
    if (box == editnorthref_)
        field = QStringLiteral("north");
    else if (box == editeastref_)
        field = QStringLiteral("east");
    else if (box == edittvdref_)
        field = QStringLiteral("tvd");
    else {
        // The remaining three boxes hold plain numbers, so no length factor is applied to them.
        depth = false;
        field = box == editelevfact_  ? QStringLiteral("ELEVFACT")
                : box == editrotfact_ ? QStringLiteral("ROTFACT")
                                      : QStringLiteral("plandir");
    }
    // Text that does not read whole is no value yet, as an empty box (never a
    // number cut short); the box is refused when it is left or the window closes.
    const double typed = data::readtypednumber(box->text()).value;
    runGuarded([&] {
        data::editrecord(*sc);
        sc->setValue(field, depth ? typed / data::units().lnfac() : typed);
    });
    scenarioDirty_ = true;
}

// The values typed here are saved with the scenario record when the box is
// left and when the window closes.
bool Ttfpath::scenarioBoxesRead() {
    const std::pair<QLineEdit*, const char*> boxes[] = {{editelevfact_, "Elevation factor"},
                                                        {editrotfact_, "Rotation from North"},
                                                        {editplandir_, "Vertical section direction"},
                                                        {editnorthref_, "North"},
                                                        {editeastref_, "East"},
                                                        {edittvdref_, "TVD above MSL"}};
    // The message's focus change leaves a box: that must not check again.
    if (checkingBoxes_)
        return false;
    // A nested call returns false, and since saveScenarioRecord tests that result, a save started
    // by the focus change stops as well.
    checkingBoxes_ = true;
    bool read = true;
    for (const auto& [box, caption] : boxes) {
        double value = 0;
        const int unitType = box == editnorthref_ || box == editeastref_ || box == edittvdref_ ? kLengthUnit : 0;
        // Disabled boxes have no record field behind them and are skipped. The first unreadable
        // box ends the loop, so the user gets one message at a time.
        if (box->isEnabled() && !boxnumber(box, translatetext(QLatin1String(caption)), value, unitType)) {
            read = false;
            break;
        }
    }
    checkingBoxes_ = false;
    return read;
}

// Gives false when a box cannot be read or the record is refused, and true when there is no record
// to save. Closing a box without changes posts the record but does not write the file.
bool Ttfpath::saveScenarioRecord() {
    Dataset* sc = scenarioRecord();
    if (!sc)
        return true;
    if (!scenarioBoxesRead() || !runGuarded([&] { data::postrecord(*sc); }))
        return false;
    // showfailure returns true when there was a failure. The flag then stays set, so the next call
    // tries to write the file again.
    if (scenarioDirty_ && !showfailure(data::savescen(*sc, kScenario)))
        scenarioDirty_ = false;
    return true;
}

// Switches the grid to another of the path tables and ignores names that are not path tables. The
// pending row is settled before the table name changes.
void Ttfpath::showpath(const QString& table) {
    if (!wellbore::ispathtable(table))
        return;
    dropUntypedStation();
    // A row being edited belongs to the table it was typed into.
    if (table1_.editing()) {
        postRow();
        if (table1_.editing()) {
            // The click has already moved the radio button. As the row was refused and the table
            // stays, the buttons are set back to the table still shown.
            rbpath_->setChecked(currentpath() == kPath);
            rbplanpath_->setChecked(currentpath() == u"planpath");
            rbactpath_->setChecked(currentpath() == u"actpath");
            return;
        }
    }
    cfg_.table = table;
    rbpath_->setChecked(table == kPath);
    rbplanpath_->setChecked(table == u"planpath");
    rbactpath_->setChecked(table == u"actpath");
    redisplay();
}

void Ttfpath::redisplay() {
    // While this guard lives, rowInserted leaves incoming rows alone and does not overwrite their
    // values with zeros.
    const LoadingGuard loading = loadingScope();
    showfailure(data::showtable(stored(), table1_, kPath));
    table1_.setIndexFieldNames(QStringLiteral("DEPTH"));
    table1_.first();
}

// Replaces the rows in memory with those in the file, so whatever was not committed is gone.
// Callers commit before they come here.
void Ttfpath::reloadFromFile() {
    showfailure(data::loadscen(stored(), currentpath()));
    redisplay();
}

// Sets the values that a calculation will fill later to zero and starts a run of typed stations.
// postingInsert_ says that the pending row is new, and inserted_ says that the run is still going
// on. INC and AZI are not touched here.
void Ttfpath::rowInserted() {
    if (loading())
        return;
    for (const char* f :
         {"DEPTH", "DOGLEG", "CUMDOGLEG", "TVD", "NORTH", "EAST", "REACH", "VSECT", "ACTDIR", "UNWRAPPED"})
        table1_.setValue(QLatin1String(f), 0.0);
    table1_.setValue(QStringLiteral("CALC"), false);
    table1_.setValue(QStringLiteral("KEYPNT"), false);
    inserted_ = true;
    postingInsert_ = true;
    // A remembered station belongs to a row opened by rowPosted, which fills the list after the
    // insert. A row that the user opens has an empty list and is therefore never dropped as
    // untyped.
    nextStation_.clear();
}

void Ttfpath::rowPosted() {
    // The flag is copied and cleared first, because the station opened below sets it again for its
    // own post.
    const bool wasInsert = postingInsert_;
    postingInsert_ = false;
    commit();
    // Stations are typed one after another while the panel stays open.
    if (wasInsert && inserted_ && editPanel()->isVisible()) {
        startInsert();
        // The insert may not have come about, so the state is tested. The values of the fresh row
        // are kept so that dropUntypedStation can tell whether the user has changed anything.
        if (table1_.state() == data::DatasetState::Insert)
            for (int f = 0; f < table1_.fieldCount(); ++f)
                nextStation_.push_back(table1_.field(f).value());
    }
}

// The station opened after the last post and left as it opened is no
// station: it is dropped instead of being stored at depth 0 when the user
// moves on to anything else.
void Ttfpath::dropUntypedStation() {
    // Three things rule out a drop: no remembered station, no row being inserted, or panel text
    // that has not reached the row yet.
    if (nextStation_.isEmpty() || table1_.state() != data::DatasetState::Insert || binder()->modified())
        return;
    // One changed field is enough to keep the row. A station that opened at depth 0 and now reads
    // 1500 is a typed one.
    for (int f = 0; f < table1_.fieldCount() && f < nextStation_.size(); ++f)
        if (table1_.field(f).value() != nextStation_[f])
            return;
    nextStation_.clear();
    cancelRow();
}

void Ttfpath::panelShown(bool inserting) {
    TableEditor::panelShown(inserting);
    placePanel();
}

// The panel keeps its position while the window shrinks, so it has to be placed again on every
// resize.
void Ttfpath::resizeEvent(QResizeEvent* e) {
    TableEditor::resizeEvent(e);
    placePanel();
}

void Ttfpath::placePanel() {
    QFrame* p = editPanel();
    if (!p || isMinimized() || !p->isVisible())
        return;
    // In a window 1000 wide, a panel 360 wide may start at 600 at most: from 700 it moves to 600,
    // and at 500 it stays. The panel is only ever moved left, so a place chosen further in is
    // respected.
    const int limit = width() - p->width() - kPanelMargin;
    if (limit < p->x())
        p->move(std::max(kPanelMinLeft, limit), p->y());
}

bool Ttfpath::handleKey(QKeyEvent* key, bool inPanel) {
    switch (key->key()) {
    case Qt::Key_F3:
        if (!inPanel)
            return false;
        // The key counts as handled even when the focus is not on a drop-down, so nothing else
        // reacts to F3 in the panel.
        if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget()))
            combo->showPopup();
        return true;
    case Qt::Key_F5:
    case Qt::Key_F9:
        return !inPanel; // no search box, no library rows
    case Qt::Key_F7:
    case Qt::Key_F8:
        // F7 prints at once like btnprint, and F8 goes through the preview like btnview.
        printPath(key->key() == Qt::Key_F7);
        return true;
    default:
        return TableEditor::handleKey(key, inPanel);
    }
}

void Ttfpath::printPath(bool withoutPreview) {
    // The table name must be in the shared context before print() starts.
    shell::context().xstring = currentpath();
    print(withoutPreview);
}

// Offers to add a surface station when the path starts deeper down. True means that nothing was
// added: no usable rows, a surface already there, or the user said no. False follows a yes, and
// closeEvent then keeps the window open.
bool Ttfpath::chksurf() {
    if (!table1_.active() || !runGuarded([&] { table1_.first(); }) || table1_.isEmpty())
        return true;
    // The rows are in depth order, so the first is the shallowest. A depth of 0.005 counts as the
    // surface and 0.01 does not.
    if (table1_.asFloat(QStringLiteral("DEPTH")) < kOriginDepth)
        return true;
    const QString question =
        translatetext(QStringLiteral("This survey has no origin. Add a point at")) + QStringLiteral(" (0,0,0) ?");
    if (ask(question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return true;
    // The origin takes over the azimuth of the first station, rounded to three decimals, so
    // 123.45678 becomes 123.457. It is read before append() because that moves away from the
    // station.
    const double azi = data::texttofloat(data::floattext(table1_.asFloat(QStringLiteral("AZI")), 7, 3));
    runGuarded([&] {
        table1_.append();
        inserted_ = false; // the origin is not a typed station: no next insert follows
        table1_.setValue(QStringLiteral("DEPTH"), 0.0);
        table1_.setValue(QStringLiteral("INC"), 0.0);
        table1_.setValue(QStringLiteral("AZI"), azi);
        table1_.setValue(QStringLiteral("REMARK"), translatetext(QStringLiteral("Surface")));
        table1_.post();
    });
    return false;
}

// Settles the typed rows, checks the origin and the scenario values, runs the calculation dialog
// and reads the result back. Any refused row or unreadable box ends the action before the dialog
// opens.
void Ttfpath::btncalcClick() {
    dropUntypedStation();
    commit();
    // Storing a typed station opens the next one; a refused row was shown
    // by the commit and stays pending.
    dropUntypedStation();
    if (table1_.editing())
        return;
    // Waiting events run here and may touch the table again, so the row is posted and the state is
    // tested a second time.
    QCoreApplication::processEvents();
    postRow();
    if (table1_.editing())
        return;
    runGuarded([&] { table1_.first(); });
    if (table1_.isEmpty())
        return;
    // The answer does not matter here: the calculation goes ahead with or without the added
    // origin.
    chksurf();
    if (!saveScenarioRecord())
        return;
    Tdfdogleg::showfor(currentpath(), this);
    // The result of the dialog is not tested, so the file is read back and the boxes are refreshed
    // however it was left.
    reloadFromFile();
    showScenarioValues();
}

// Asks first, and settles the pending row after the answer, so a user who declines keeps the row
// being typed.
void Ttfpath::btnremoveClick() {
    const QString text =
        translatetext(
            QStringLiteral("Occasionally a path may contain records with duplicate depth, inclinations and Azimuths")) +
        u'\n' + translatetext(QStringLiteral("This option will remove duplicates, keeping the first record.")) + u'\n' +
        translatetext(QStringLiteral("Proceed?"));
    if (!confirm(text))
        return;
    dropUntypedStation();
    postRow();
    if (table1_.editing())
        return;
    {
        // The removal runs in the loading state, with a callback that handles events during a long
        // pass. The block ends that state before the remaining stations are committed.
        const LoadingGuard loading = loadingScope();
        EventPump events;
        runGuarded([&] { wellbore::removeduplicatestations(table1_, [&] { events.pump(); }); });
        table1_.first();
    }
    commit();
}

void Ttfpath::btnimportClick() {
    dropUntypedStation();
    postRow();
    if (table1_.editing())
        return;
    // What was deleted or typed here is in the file before the import runs,
    // and the file is read back only when an import replaced it.
    commit();
    if (table1_.editing())
        return;
    // The dialogs that follow can read the target table's name from the shared context.
    shell::context().xcode = currentpath();
    const QString name = choosepathfile(this);
    if (name.isEmpty())
        return;
    if (Tdfimportpath::showfor(currentpath(), name, this) == QDialog::Accepted)
        reloadFromFile();
}

// Replaces the table shown with the same table of another scenario. The pending row is settled
// first, and an empty directory leaves everything as it was.
void Ttfpath::btncopyClick() {
    dropUntypedStation();
    postRow();
    if (table1_.editing())
        return;
    const QString dir = chooseCopyDirectory(copyTitle(currentpath()), currentpath());
    if (dir.isEmpty())
        return;
    Status copied;
    {
        const HourglassCursor hourglass;
        const LoadingGuard loading = loadingScope();
        copied = data::importtable(stored(), table1_, currentpath(), kPath, dir);
        // The import replaces the rows, so the depth order is set again before the cursor moves to
        // the first station.
        table1_.setIndexFieldNames(QStringLiteral("DEPTH"));
        table1_.first();
    }
    // After a failed copy the old description stays, and without a scenario record there is no
    // place to put the new one.
    if (showfailure(copied) || !scenarioRecord())
        return;
    // The path's description comes with it, and is saved with the scenario record.
    if (!showfailure(data::importscenvalue(kPath, dir))) {
        // saveScenarioRecord writes the file only when this flag is set, and the imported value
        // did not come through a box that would set it.
        scenarioDirty_ = true;
        saveScenarioRecord();
    }
}

// Serves all eight plot buttons and not just the 3D one, telling them apart by name. It returns
// true when the plot window was opened.
bool Ttfpath::btn3dClick(const QString& buttonName) {
    dropUntypedStation();
    postRow();
    if (table1_.editing())
        return false;
    commit();
    // The plot code is the button's name after "btn": PLAN, VERTSECT, 3D ...
    const QString code = buttonName.mid(3, 10).toUpper();
    // The standard definition must exist before the plot is built from it. If either step fails,
    // no window opens and the edit panel stays.
    if (!ensurestdpathplot(code) || !plot::build_pathplot(code))
        return false;
    hidePanel();
    return showform(QStringLiteral("pfpath")) != nullptr;
}

// Opens a tool window by its form name after the rows are stored, so the tool finds the current
// path in the file.
void Ttfpath::runForm(const QString& formName) {
    dropUntypedStation();
    postRow();
    if (table1_.editing())
        return;
    commit();
    QWidget* w = createForm(formName, this);
    if (!w)
        return;
    shell::Context& ctx = shell::context();
    // The flag is set for the time the wizard runs and is cleared once its dialog has closed.
    if (formName == u"dftortwiz")
        ctx.flag = true;
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        // exec() returns when the dialog closes, so the code below sees the finished result. The
        // dialog is deleted here, while a plain window deletes itself on closing and the method
        // returns without reading anything back.
        dlg->exec();
        delete dlg;
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return;
    }
    ctx.flag = false;
    // The wizard writes the calculation path, the planner the planned path.
    if (formName == u"dftortwiz") {
        // The table is loaded from its file before showpath, which displays the loaded rows and
        // does not read the file itself.
        showfailure(data::loadscen(data::table(kPath), kPath));
        showpath(kPath);
    } else if (formName == u"pfpathplan") {
        // A run may have moved the vertical-section plane.
        showScenarioValues();
        showfailure(data::loadscen(data::table(QStringLiteral("planpath")), QStringLiteral("planpath")));
        showpath(QStringLiteral("planpath"));
    }
}

// Goes through the checks in order, and each refusal ignores the event and so keeps the window
// open. Once all have passed, closeAllowed_ lets a repeated close event through without asking
// again.
void Ttfpath::closeEvent(QCloseEvent* e) {
    if (!closeAllowed_) {
        // An open cell editor holds text that the row does not have yet. It is taken over first,
        // so that the test for an untyped station sees the real values.
        if (!grid()->commitEdit()) {
            e->ignore();
            return;
        }
        dropUntypedStation();
        if (table1_.editing()) {
            postRow();
            if (table1_.editing()) {
                e->ignore();
                return;
            }
        }
        // A yes to the origin question stops this close. The next attempt finds the surface
        // station and passes.
        if (!scenarioBoxesRead() || !chksurf()) {
            e->ignore();
            return;
        }
        closeAllowed_ = true;
    }
    TableEditor::closeEvent(e);
}

// The scenario values are saved before the base class does its own closing work.
void Ttfpath::closing() {
    saveScenarioRecord();
    TableEditor::closing();
}

} // namespace zelkor::app
