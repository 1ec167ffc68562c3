/*
 * Edits the sections a well path is built from, runs the calculation and shows the resulting path
 * for review and plotting. The user works on display copies: table1_ holds the sections and
 * table2_ the path, each filled by showtable and written back by storetable and savescen. Grid,
 * navigator and floating panel share the current record of table1_, whose hooks propose values for
 * new rows, note changes and set the radio buttons. loading_ quiets the insert and change hooks
 * during a refill, and running_ keeps the window open during a run. Sections have to be posted and
 * stored before a run, which then refills both copies.
 */
#include "wellbore/tdftortwiz.h"

#include "common/binding.h"
#include "common/busy.h"
#include "common/datasetmodel.h"
#include "common/datasetnavigator.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "wellbore/tdfdogleg.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/pathplot.h"
#include "shell/context.h"
#include "wellbore/pathsampling.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

// A table name is used both to find the stored table and to define, fill, load and save it, so the
// display copy and the stored table follow the same definition.
const QString kPcsect = QStringLiteral("pcsect");
const QString kPath = QStringLiteral("path");
const QString kHelp = QStringLiteral("calctort");
constexpr int kLengthUnit = 1;

QString tt(const char* text) {
    return translatetext(QString::fromUtf8(text));
}

// Field names have to match the pcsect definition, since showUnits pairs columns with definition
// rows by name, ignoring case. SOURCE and CALCTYPE are not forced to upper case here, but
// afterScroll upper-cases a code before comparing it, so a typed "p" in SOURCE still selects
// rbplan.
QList<DatasetColumn> sectionColumns() {
    auto c = [](const char* field, const char* caption, bool upper = false) {
        DatasetColumn col;
        col.field = QLatin1String(field);
        col.caption = QLatin1String(caption);
        col.upperCase = upper;
        return col;
    };
    // Codes typed into the sampling and tortuosity columns become upper case.
    return {c("TOP", "Top depth"),
            c("BOTTOM", "Bottom Depth"),
            c("SOURCE", "Source Path"),
            c("SAMPLE", "Sample Meth", true),
            c("CALCINT", "Calc Int"),
            c("CALCTYPE", "Calc Type"),
            c("EXTLEN", "Extension"),
            c("TRANLEN", "Transition"),
            c("LASTINC", "LastInc?"),
            c("LASTAZI", "Last Azi?"),
            c("LASTDL", "Last Dogleg?"),
            c("INC", "Inclination"),
            c("AZI", "Azimuth"),
            c("DOGLEG", "Dogleg"),
            c("TORTMETH", "Tort Meth", true),
            c("SDINC", "SD Inc"),
            c("SDAZI", "SD Azi"),
            c("BPINC", "Bias Inc"),
            c("BPAZI", "Bias Azi"),
            c("SEED", "Random Seed")};
}

QList<DatasetColumn> pathColumns() {
    const std::pair<const char*, const char*> cols[] = {
        {"DEPTH", "Depth"},       {"INC", "Inc"},          {"AZI", "Azi"},       {"DOGLEG", "DogLeg"},
        {"CUMDOGLEG", "Cum DL"},  {"TVD", "TVD"},          {"NORTH", "North"},   {"EAST", "East"},
        {"REACH", "Reach"},       {"UNWRAPPED", "Unwrap"}, {"ACTDIR", "ActDir"}, {"VSECT", "V/Sect"},
        {"TOOLFACE", "ToolFace"}, {"KEYPNT", "KeyPnt"},    {"CALC", "CalcPnt"},  {"REMARK", "Remark"}};
    QList<DatasetColumn> list;
    for (const auto& [field, caption] : cols) {
        DatasetColumn col;
        col.field = QLatin1String(field);
        col.caption = QLatin1String(caption);
        col.readOnly = true;
        list << col;
    }
    return list;
}

// The radio buttons of the panel: the code each one stands for is the third
// letter of its name.
struct RadioDef {
    // Also becomes the object name, from which codeOf takes the stored code. Renaming a button can
    // therefore change what is written to the table.
    const char* name;
    const char* caption;
    // The column of table1_ that receives the code.
    const char* field;
};
// Codes P, A and E. A letter has to be unique only among the buttons of one field: C means copy in
// SAMPLE and curve in CALCTYPE.
constexpr RadioDef kSourceRadios[] = {{"rbplan", "Planned path", "SOURCE"},
                                      {"rbact", "Actual path", "SOURCE"},
                                      {"rbext", "Extend existing calculation path", "SOURCE"}};
constexpr RadioDef kSampleRadios[] = {{"rbcopy", "Copy only", "SAMPLE"},
                                      {"rbinterp", "Interpolate only", "SAMPLE"},
                                      {"rbboth", "Both copy/interpolate", "SAMPLE"}};
// Codes S, C, T and N. In afterScroll the last one also stands for an empty or unknown code.
constexpr RadioDef kCalcRadios[] = {{"rbstraight", "Extend path with Straight section", "CALCTYPE"},
                                    {"rbcurve", "Extend path with Curve section", "CALCTYPE"},
                                    {"rbtrans", "Transition from previous section end", "CALCTYPE"},
                                    {"rbnocalc", "No Precalculation", "CALCTYPE"}};
constexpr RadioDef kTortRadios[] = {{"rbrand", "Random with bias", "TORTMETH"},
                                    {"rbnotort", "No tortuosity added", "TORTMETH"}};

// Each grid column of a unit shows it under its caption and its numbers at
// the unit's decimals, as the table editors do.
void showUnits(DatasetModel* model, const QString& definition) {
    std::vector<data::FieldRow> rows;
    // Without definition rows the columns keep the units they had.
    if (!data::definitionrows(data::table(QStringLiteral("fields")), definition, rows))
        return;
    for (int c = 0; c < model->columns().size(); ++c) {
        for (const data::FieldRow& r : rows) {
            if (r.field.compare(model->columns()[c].field, Qt::CaseInsensitive) != 0)
                continue;
            const int cat = r.unittype;
            // The range is tested first, so a category outside 1 to kUnitCategoryCount never
            // reaches unitlabel. A category of 0, for instance, gives the column an empty label
            // and -1 for the decimals.
            const bool unit = cat >= 1 && cat <= data::kUnitCategoryCount && !data::unitlabel(cat).isEmpty();
            model->setColumnUnit(c, unit ? data::unitlabel(cat) : QString(), unit ? data::unitdecimals(cat) : -1);
        }
    }
}

QString codeOf(const QString& buttonName) {
    // Skips the "rb" prefix: "rbinterp" gives "I", "rbnotort" gives "N".
    return buttonName.mid(2, 1).toUpper();
}

} // namespace

Tdftortwiz::Tdftortwiz(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dftortwiz"));
    setWindowTitle(tt("Path Sampling and Tortuosity Wizard"));
    table1_.setName(kPcsect);
    table2_.setName(kPath);
    // The hooks work as a pair around an insert: beforeInsert reads the proposed depths while the
    // old records can still be reached, and afterInsert writes them into the new row.
    table1_.beforeInsert = [this](Dataset&) { beforeInsert(); };
    table1_.afterInsert = [this](Dataset&) { afterInsert(); };
    table1_.afterPost = [this](Dataset&) {
        // Posts made while loading_ is set belong to a refill and not to the user. changed_
        // decides whether formClose stores the sections, so a refill must not raise it.
        if (!loading_)
            changed_ = true;
    };
    table1_.afterDelete = [this](Dataset&) {
        if (!loading_)
            changed_ = true;
    };
    table1_.afterScroll = [this](Dataset&) { afterScroll(); };
    // Comes before the loop below, because findChildren reaches only buttons that already exist.
    buildWindow();
    // Enter in a box never presses a button (it would start a run).
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Qt makes a push button in a dialog an auto-default button, which Enter would press, so
        // both flags are cleared.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

Tdftortwiz::~Tdftortwiz() {
    // The tables are members and are destroyed before the base class deletes the child objects.
    // Binder, models and navigators therefore let go of them here, while the tables still exist.
    binder_->setDataset(nullptr);
    model1_->setDataset(nullptr);
    model2_->setDataset(nullptr);
    nav1_->setDataset(nullptr);
    nav2_->setDataset(nullptr);
}

// --- Layout -------------------------------------------------------------------------

void Tdftortwiz::buildWindow() {
    auto* lay = new QVBoxLayout(this);
    auto* info = new QFrame(this);
    info->setObjectName(QStringLiteral("pnlinfo"));
    auto* il = new QVBoxLayout(info);
    il->setContentsMargins(4, 2, 4, 2);
    for (const char* text :
         {"The calculation path is built section by section from the planned or the actual path.",
          "Both types of data can be imported from text files into the appropriate path table.",
          "The sampling interval should ideally be the same as the calculation interval for profile calculations, "
          "defined in the scenario."}) {
        auto* l = new QLabel(tt(text), info);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: maroon;"));
        il->addWidget(l);
    }
    lay->addWidget(info);

    pagewiz_ = new QTabWidget(this);
    pagewiz_->setObjectName(QStringLiteral("pagewiz"));
    // The order of the tabs matters: formShow selects index 0 and btncreateClick selects index 1.
    pagewiz_->addTab(buildSectionsPage(), tt("Define section parameters and calculate tortuosity"));
    pagewiz_->addTab(buildReviewPage(), tt("Review and plot calculated path"));
    lay->addWidget(pagewiz_, 1);
    resize(1240, 760);
}

QWidget* Tdftortwiz::buildSectionsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tscalc"));
    auto* v = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    auto* note = new QLabel(tt("If applying a tortuosity method to whole path, only one section is needed."), page);
    note->setStyleSheet(QStringLiteral("color: maroon;"));
    top->addWidget(note);
    top->addStretch(1);
    auto* help = new QPushButton(tt("&Help"), page);
    help->setObjectName(QStringLiteral("btnhelp"));
    connect(help, &QPushButton::clicked, this, [] { showhelp(kHelp); });
    top->addWidget(help);
    v->addLayout(top);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tt("Bottom depth for whole path"), page));
    editbot_ = new QLineEdit(page);
    editbot_->setObjectName(QStringLiteral("editbot"));
    editbot_->setMaximumWidth(editbot_->fontMetrics().horizontalAdvance(u'0') * 12);
    bar->addWidget(editbot_);
    // Unit labels are created blank and collected in depthLabels_; formShow writes their text on
    // each show, so a change of units reaches them.
    depthLabels_ << new QLabel(page);
    bar->addWidget(depthLabels_.back());
    bar->addSpacing(12);
    bar->addWidget(new QLabel(tt("Vertical section direction"), page));
    editplandir_ = new QLineEdit(page);
    editplandir_->setObjectName(QStringLiteral("editplandir"));
    editplandir_->setMaximumWidth(editplandir_->fontMetrics().horizontalAdvance(u'0') * 9);
    bar->addWidget(editplandir_);
    bar->addSpacing(12);
    nav1_ = new DatasetNavigator(page);
    nav1_->setObjectName(QStringLiteral("DBNavigator1"));
    nav1_->setConfirmDelete(true);
    // The same handler serves F2 in gridKey, which calls it without a press on the navigator.
    connect(nav1_, &DatasetNavigator::clicked, this, [this](DatasetNavigator::Button b) { navigatorClick(int(b)); });
    bar->addWidget(nav1_);
    auto* create = new QPushButton(tt("Create &Path"), page);
    create->setObjectName(QStringLiteral("btncreate"));
    // P9: a dataset fault inside a run is shown, never passed on to Qt.
    connect(create, &QPushButton::clicked, this, [this] { runGuarded([this] { btncreateClick(); }); });
    bar->addWidget(create);
    bar->addStretch(1);
    v->addLayout(bar);

    labstatus_ = new QLabel(page);
    labstatus_->setObjectName(QStringLiteral("labstatus"));
    labstatus_->setStyleSheet(QStringLiteral("color: navy;"));
    v->addWidget(labstatus_);

    // The grid and the floating panel share this area.
    auto* area = new QWidget(page);
    auto* al = new QVBoxLayout(area);
    al->setContentsMargins(0, 0, 0, 0);
    grid1_ = new DatasetGrid(area);
    grid1_->setObjectName(QStringLiteral("DBGrid1"));
    model1_ = new DatasetModel(this);
    model1_->setColumns(sectionColumns());
    grid1_->setDatasetModel(model1_);
    // The filter lets gridKey see the keys before the grid does, so the function keys, Esc and
    // Ctrl with Page Up or Page Down can be taken from it.
    grid1_->installEventFilter(this);
    al->addWidget(grid1_);
    v->addWidget(area, 1);
    // The panel becomes a child of area but is not put into its layout. That lets it lie over the
    // grid and be moved by dragging.
    buildPanel(area);
    return page;
}

void Tdftortwiz::buildPanel(QWidget* area) {
    pnledit_ = new QFrame(area);
    pnledit_->setObjectName(QStringLiteral("pnledit"));
    pnledit_->setFrameShape(QFrame::Panel);
    pnledit_->setFrameShadow(QFrame::Raised);
    pnledit_->setAutoFillBackground(true);
    // Needed for dragging: eventFilter receives the mouse events of the panel's background through
    // it.
    pnledit_->installEventFilter(this);
    binder_ = new DataBinder(this);
    binder_->setDataset(&table1_);

    auto* outer = new QHBoxLayout(pnledit_);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    outer->addLayout(left);
    outer->addLayout(middle);
    outer->addLayout(right);

    // Makes a box bound to one field of the current section and named after it, so edit("TOP")
    // yields "editTOP". The width is that of the given number of zeros plus 12 pixels. The event
    // filter makes the section keys work while the cursor is in the panel.
    auto edit = [this](const char* field, QWidget* parent, int chars = 9) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("edit") + QLatin1String(field));
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u'0') * chars + 12);
        binder_->bindEdit(e, QLatin1String(field));
        e->installEventFilter(this);
        return e;
    };
    // The list passed in decides which unit the label will show: formShow writes the length unit
    // into depthLabels_ and the dogleg unit into doglegLabels_.
    auto unit = [this](QList<QLabel*>& list, QWidget* parent) {
        list << new QLabel(parent);
        return list.back();
    };
    // Radio buttons with the same parent exclude each other in Qt, so each field needs a group box
    // of its own. The caller may add further rows to the returned box through its layout.
    auto group = [this](const char* caption, std::initializer_list<RadioDef> defs, QWidget* parent) {
        auto* g = new QGroupBox(tt(caption), parent);
        auto* gl = new QVBoxLayout(g);
        gl->setContentsMargins(6, 2, 6, 2);
        gl->setSpacing(1);
        for (const RadioDef& d : defs) {
            auto* rb = new QRadioButton(tt(d.caption), g);
            rb->setObjectName(QLatin1String(d.name));
            // radioClick and afterScroll look up the column here by object name, so the names have
            // to be unique across all the groups.
            radioField_[rb->objectName()] = QLatin1String(d.field);
            radios_ << rb;
            // clicked comes from the user's action and not from setChecked, so afterScroll can set
            // the buttons without writing to the table.
            connect(rb, &QRadioButton::clicked, this, [this, rb] { radioClick(rb); });
            gl->addWidget(rb);
        }
        return g;
    };

    auto* depths = new QGridLayout;
    depths->addWidget(new QLabel(tt("Top Depth"), pnledit_), 0, 0);
    depths->addWidget(edit("TOP", pnledit_), 0, 1);
    depths->addWidget(unit(depthLabels_, pnledit_), 0, 2);
    depths->addWidget(new QLabel(tt("Bottom Depth"), pnledit_), 1, 0);
    depths->addWidget(edit("BOTTOM", pnledit_), 1, 1);
    depths->addWidget(unit(depthLabels_, pnledit_), 1, 2);
    auto* adjust = new QLabel(
        tt("If Top of next section <> Bottom of current then depths for next section will be adjusted"), pnledit_);
    adjust->setWordWrap(true);
    adjust->setStyleSheet(QStringLiteral("color: maroon;"));
    depths->addWidget(adjust, 2, 0, 1, 3);
    left->addLayout(depths);
    left->addWidget(group("Source Path", {kSourceRadios[0], kSourceRadios[1], kSourceRadios[2]}, pnledit_));

    auto* interval = new QGridLayout;
    interval->addWidget(new QLabel(tt("Calculation Interval"), pnledit_), 0, 0);
    interval->addWidget(edit("CALCINT", pnledit_), 0, 1);
    interval->addWidget(unit(depthLabels_, pnledit_), 0, 2);
    auto* match = new QLabel(tt("This should match the Profile calculation interval for the scenario"), pnledit_);
    match->setWordWrap(true);
    match->setStyleSheet(QStringLiteral("color: maroon;"));
    interval->addWidget(match, 1, 0, 1, 3);
    middle->addLayout(interval);
    middle->addWidget(group("Sampling method", {kSampleRadios[0], kSampleRadios[1], kSampleRadios[2]}, pnledit_));

    auto* pre =
        group("Pre-calculation type", {kCalcRadios[0], kCalcRadios[1], kCalcRadios[2], kCalcRadios[3]}, pnledit_);
    // group() gave the box a vertical layout. It is fetched back so that the lengths and the "use
    // last" rows come below the radio buttons inside the same frame.
    auto* pg = qobject_cast<QVBoxLayout*>(pre->layout());
    auto* lens = new QGridLayout;
    lens->addWidget(new QLabel(tt("Extension length"), pre), 0, 0);
    lens->addWidget(edit("EXTLEN", pre), 0, 1);
    lens->addWidget(unit(depthLabels_, pre), 0, 2);
    lens->addWidget(new QLabel(tt("Transition distance"), pre), 1, 0);
    lens->addWidget(edit("TRANLEN", pre), 1, 1);
    lens->addWidget(unit(depthLabels_, pre), 1, 2);
    // Each entry ties a check box to the box holding the value that can be entered instead. Only
    // the dogleg row is followed by a unit label.
    const struct {
        const char* check;
        const char* caption;
        const char* checkField;
        const char* valueField;
        bool dogleg;
    } lasts[] = {{"chklastinc", "Use last inclination or ", "LASTINC", "INC", false},
                 {"chklastazi", "Use last azimuth or ", "LASTAZI", "AZI", false},
                 {"chklastdl", "Use last dogleg or ", "LASTDL", "DOGLEG", true}};
    // Rows 0 and 1 hold the extension length and the transition distance, so the three pairs take
    // rows 2 to 4.
    int row = 2;
    for (const auto& l : lasts) {
        auto* chk = new QCheckBox(tt(l.caption), pre);
        chk->setObjectName(QLatin1String(l.check));
        binder_->bindCheck(chk, QLatin1String(l.checkField));
        QLineEdit* value = edit(l.valueField, pre);
        // Choosing "use last" or not, the user goes on to the value.
        connect(chk, &QCheckBox::clicked, this, [this, value] {
            if (pnledit_->isVisible())
                value->setFocus();
        });
        lens->addWidget(chk, row, 0);
        lens->addWidget(value, row, 1);
        if (l.dogleg)
            lens->addWidget(unit(doglegLabels_, pre), row, 2);
        ++row;
    }
    pg->addLayout(lens);
    middle->addWidget(pre);
    middle->addStretch(1);

    right->addWidget(group("Tortuosity method", {kTortRadios[0], kTortRadios[1]}, pnledit_));
    auto* random = new QGroupBox(tt("Random method"), pnledit_);
    auto* rl = new QGridLayout(random);
    rl->addWidget(new QLabel(tt("Standard deviation"), random), 0, 1);
    rl->addWidget(new QLabel(tt("Bias to ideal"), random), 0, 3);
    rl->addWidget(new QLabel(tt("Inclination"), random), 1, 0);
    rl->addWidget(edit("SDINC", random, 6), 1, 1);
    rl->addWidget(unit(doglegLabels_, random), 1, 2);
    rl->addWidget(edit("BPINC", random, 5), 1, 3);
    rl->addWidget(new QLabel(QStringLiteral("%"), random), 1, 4);
    rl->addWidget(new QLabel(tt("Azimuth"), random), 2, 0);
    rl->addWidget(edit("SDAZI", random, 6), 2, 1);
    rl->addWidget(unit(doglegLabels_, random), 2, 2);
    rl->addWidget(edit("BPAZI", random, 5), 2, 3);
    rl->addWidget(new QLabel(QStringLiteral("%"), random), 2, 4);
    rl->addWidget(new QLabel(tt("Random Seed"), random), 3, 0);
    rl->addWidget(edit("SEED", random, 11), 3, 1, 1, 2);
    auto* seedNote = new QLabel(
        tt("This will repeat previous random nos, otherwise set to 0 and a new path will be created "), random);
    seedNote->setWordWrap(true);
    seedNote->setStyleSheet(QStringLiteral("color: maroon;"));
    rl->addWidget(seedNote, 4, 0, 1, 5);
    auto* presets = new QHBoxLayout;
    auto* presetCaption = new QLabel(tt("Set to defaults") + "\n" + tt("Directional drilling quality"), random);
    presets->addWidget(presetCaption);
    // Read with the same index as wellbore::kTortPresets, which preset() uses too. The order of
    // the names has to agree with the order of the presets, and there must be at least three of
    // those.
    const char* names[] = {"btnpoor", "btnmed", "btngood"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(tt(wellbore::kTortPresets[i].caption), random);
        b->setObjectName(QLatin1String(names[i]));
        connect(b, &QPushButton::clicked, this, [this, i] { preset(i); });
        presets->addWidget(b);
    }
    rl->addLayout(presets, 5, 0, 1, 5);
    right->addWidget(random);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    auto* close = new QPushButton(tt("&X"), pnledit_);
    close->setObjectName(QStringLiteral("btnefclose"));
    close->setMaximumWidth(close->fontMetrics().horizontalAdvance(QStringLiteral("XXXX")));
    connect(close, &QPushButton::clicked, this, &Tdftortwiz::closePanel);
    closeRow->addWidget(close);
    right->addLayout(closeRow);
    right->addStretch(1);
    left->addStretch(1);

    // No layout manages the panel, so its size, place and stacking order are set by hand.
    pnledit_->adjustSize();
    pnledit_->move(20, 50);
    pnledit_->raise();
}

QWidget* Tdftortwiz::buildReviewPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsshow"));
    auto* v = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    nav2_ = new DatasetNavigator(page);
    nav2_->setObjectName(QStringLiteral("DBNavigator2"));
    // Insert is left out: rows of the calculated path can be removed here but not added. The
    // columns and the model are read-only as well, so the cells are not typed into.
    nav2_->setVisibleButtons({DatasetNavigator::First, DatasetNavigator::Prior, DatasetNavigator::Next,
                              DatasetNavigator::Last, DatasetNavigator::Delete, DatasetNavigator::Edit,
                              DatasetNavigator::Post, DatasetNavigator::Cancel, DatasetNavigator::Refresh});
    bar->addWidget(nav2_);
    // The standard path plots, each named after its button.
    const std::pair<const char*, const char*> plots[] = {
        {"btndogleg", "Dogleg"},     {"btnunwrapped", "&Unwrap"}, {"btn3d", "&3D Plot"},        {"btnreach", "&Reach"},
        {"btnvertsect", "&VS Plot"}, {"btnplan", "&Plan Plot"},   {"btnallreach", "&All Reach"}};
    for (const auto& [name, caption] : plots) {
        auto* b = new QPushButton(tt(caption), page);
        b->setObjectName(QLatin1String(name));
        // The plot code is cut from this name and not from the caption, so a translated caption or
        // a moved "&" does not change which plot is drawn.
        const QString buttonname = QLatin1String(name);
        connect(b, &QPushButton::clicked, this, [this, buttonname] { btnplanClick(buttonname); });
        bar->addWidget(b);
    }
    auto* gen = new QPushButton(tt("&Gen Plots"), page);
    gen->setObjectName(QStringLiteral("btnplot"));
    // Decided once, while the page is built, so the form has to be registered before the wizard is
    // created.
    gen->setEnabled(formRegistered(QStringLiteral("dfpathplots")));
    connect(gen, &QPushButton::clicked, this, [this] {
        // This handler owns the form: exec() returns when the user has closed it, and the form is
        // then deleted. A widget that is not a dialog is deleted without being run.
        if (QWidget* w = createForm(QStringLiteral("dfpathplots"), this)) {
            if (auto* dlg = qobject_cast<QDialog*>(w))
                dlg->exec();
            delete w;
        }
    });
    bar->addWidget(gen);
    auto* calc = new QPushButton(tt("&Calculate"), page);
    calc->setObjectName(QStringLiteral("btncalc"));
    connect(calc, &QPushButton::clicked, this, [this] { runGuarded([this] { btncalcClick(); }); });
    bar->addWidget(calc);
    auto* help = new QPushButton(tt("&Help"), page);
    help->setObjectName(QStringLiteral("btnhelp2"));
    connect(help, &QPushButton::clicked, this, [] { showhelp(kHelp); });
    bar->addWidget(help);
    bar->addStretch(1);
    v->addLayout(bar);

    grid2_ = new DatasetGrid(page);
    grid2_->setObjectName(QStringLiteral("DBGrid2"));
    model2_ = new DatasetModel(this);
    model2_->setColumns(pathColumns());
    model2_->setReadOnly(true);
    grid2_->setDatasetModel(model2_);
    v->addWidget(grid2_, 1);
    disableunavailable(this);
    return page;
}

// --- Show and close -------------------------------------------------------------------

void Tdftortwiz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored. Loading again at that point would throw away sections not yet stored.
    if (!e->spontaneous())
        formShow();
}

// Brings the wizard up to date with the current units, scenario and stored tables. The order
// counts: unit texts and scenario values first, then the refill with the controls detached, and
// then the sorted table is handed back to model, navigator and binder. A failed load is shown and
// the window still opens.
void Tdftortwiz::formShow() {
    shell::Context& ctx = shell::context();
    ftrans_ = ctx.ftrans;
    changed_ = false;
    pagewiz_->setCurrentIndex(0);

    const auto& u = data::units();
    for (QLabel* l : depthLabels_)
        l->setText(u.lnlab());
    for (QLabel* l : doglegLabels_)
        l->setText(u.dllab());
    Dataset* scen = data::store().find(QStringLiteral("scenario"));
    // A scenario table that is missing, closed or empty makes scenValue return 0 for both boxes,
    // as does a missing field.
    const bool hasScen = scen && scen->active() && !scen->isEmpty();
    auto scenValue = [&](const char* field) {
        return hasScen && scen->findField(QLatin1String(field)) ? scen->asFloat(QLatin1String(field)) : 0.0;
    };
    // The stored depth is multiplied into the display unit: 1000 with a factor of 3.28 becomes
    // 3280. The direction below is shown without a factor.
    editbot_->setText(data::floattrim(scenValue("depth") * u.lnfac(), 8, 2));
    showUnits(model1_, kPcsect);
    showUnits(model2_, kPath);
    editplandir_->setText(data::floattrim(scenValue("plandir"), 5, 2));

    {
        LoadingGuard guard(&loading_, nullptr);
        // Grid and navigator are detached before the table is closed and defined anew, so they do
        // not follow a table whose fields are being replaced.
        model1_->setDataset(nullptr);
        nav1_->setDataset(nullptr);
        table1_.close();
        data::definetable(table1_, kPcsect);
        if (Status st = data::showtable(data::table(kPcsect), table1_, kPcsect); !st)
            showfailure(st);
        data::Dataset& path = data::table(kPath);
        // The path has to be loaded into the stored table first, because showPath only copies from
        // there.
        if (Status st = data::loadscen(path, kPath); !st)
            showfailure(st);
        showPath();
    }
    // Keeps the sections in order of depth. beforeInsert depends on this when it takes the last
    // record for the deepest section.
    table1_.setIndexFieldNames(QStringLiteral("TOP"));
    table1_.first();
    model1_->setDataset(&table1_);
    nav1_->setDataset(&table1_);
    binder_->setDataset(&table1_);
    // Called outright so that the radio buttons match the first section even if first() did not
    // have to move.
    afterScroll();
    showPanel();
    grid1_->setFocus();
}

// Refills the review table from the stored path on show, after a run and after a dogleg
// calculation. Rows changed only in table2_ are replaced, which is why btncalcClick stores them
// beforehand.
void Tdftortwiz::showPath() {
    LoadingGuard guard(&loading_, nullptr);
    model2_->setDataset(nullptr);
    nav2_->setDataset(nullptr);
    table2_.close();
    data::definetable(table2_, kPath);
    if (Status st = data::showtable(data::table(kPath), table2_, kPath); !st)
        showfailure(st);
    table2_.setIndexFieldNames(QStringLiteral("DEPTH"));
    table2_.first();
    // Attached only when the copy is filled and sorted by DEPTH, so the grid does not see a
    // half-built table.
    model2_->setDataset(&table2_);
    nav2_->setDataset(&table2_);
}

// Closing by the title bar also arrives here, through QDialog::reject, so this one place can hold
// the window during a run and save on the way out.
void Tdftortwiz::done(int result) {
    if (running_)
        return; // the run keeps its window (P8)
    // Guarded, so that a dataset fault while saving does not stop the dialog from closing.
    runGuarded([this] { formClose(); });
    QDialog::done(result);
}

// Ends an open edit, then stores the sections if something was changed since they were last
// stored.
void Tdftortwiz::formClose() {
    // A section still being typed is kept, as a post would keep it.
    if (table1_.editing() && binder_->writeAll())
        runGuarded([this] { table1_.post(); });
    // Still editing here means that a box refused its text or the post did not go through. The
    // edit is dropped so that storetable works on finished records.
    if (table1_.editing())
        table1_.cancel();
    // Tested after the post above, since that post raises changed_ through the afterPost hook.
    if (!changed_)
        return;
    data::Dataset& stored = data::table(kPcsect);
    Status st = data::storetable(stored, table1_, kPcsect);
    // The stored table is saved to the scenario only if the copy into it succeeded; otherwise st
    // keeps the first failure for the message.
    if (st)
        st = data::savescen(stored, kPcsect);
    showfailure(st);
    changed_ = false;
}

// --- Sections ---------------------------------------------------------------------------

void Tdftortwiz::beforeInsert() {
    // Rows added by a refill carry their own values, so they need neither the depth box nor a
    // proposal.
    if (loading_)
        return;
    // A bottom depth that does not read whole stops the insert with its message.
    if (!boxnumber(editbot_, tt("Bottom depth for whole path"), proposedBottom_, kLengthUnit))
        throw Abort();
    // A new section starts where the deepest one ends: sections 0 to 500 and 500 to 1200 propose a
    // top of 1200, and an empty table proposes 0. The value goes into a member because in
    // afterInsert the current record is already the new row.
    table1_.last();
    proposedTop_ = table1_.isEmpty() ? 0.0 : table1_.asFloat(QStringLiteral("BOTTOM"));
}

void Tdftortwiz::afterInsert() {
    if (loading_)
        return;
    // Lengths in table1_ are in display units, so the default interval is converted on its way in,
    // as in preset().
    const double lnfac = data::units().lnfac();
    // Codes A, I, N and N correspond to rbact, rbinterp, rbnocalc and rbnotort: sample the actual
    // path by interpolation, without precalculation or tortuosity. The numbers for the random
    // method are filled in all the same, so they are there when the user chooses it.
    auto set = [this](const char* f, const QVariant& v) { table1_.setValue(QLatin1String(f), v); };
    set("TOP", proposedTop_);
    set("BOTTOM", proposedBottom_);
    set("SOURCE", QStringLiteral("A"));
    set("SAMPLE", QStringLiteral("I"));
    // PL5: a new section gets a usable interval, so the default run goes through.
    set("CALCINT", wellbore::defaultcalcint() * lnfac);
    set("CALCTYPE", QStringLiteral("N"));
    set("EXTLEN", 0.0);
    set("TRANLEN", 0.0);
    set("LASTINC", true);
    set("LASTAZI", true);
    set("LASTDL", true);
    set("INC", 0.0);
    set("AZI", 0.0);
    set("DOGLEG", 0.0);
    set("TORTMETH", QStringLiteral("N"));
    set("SDINC", 1.0);
    set("SDAZI", 1.0);
    set("BPINC", 10.0);
    set("BPAZI", 10.0);
    set("SEED", 0);
    // The codes were written after the row became current, so the radio buttons have to be set
    // again.
    afterScroll();
}

// Sets the radio buttons from the codes of the current section. The binder handles only the edit
// and check boxes, so whatever moves to or fills a record has to bring the buttons along through
// here.
void Tdftortwiz::afterScroll() {
    // An empty table has no record to read. The exception is a first row still being inserted,
    // which is let through by the editing test.
    if (!table1_.active() || (table1_.isEmpty() && !table1_.editing()))
        return;
    auto code = [this](const char* f) {
        const data::Field* field = table1_.findField(QLatin1String(f));
        // A field the table lacks counts as an empty code.
        return field ? field->asString().toUpper() : QString();
    };
    const QString calctype = code("CALCTYPE"), sample = code("SAMPLE"), source = code("SOURCE"),
                  tort = code("TORTMETH");
    for (QRadioButton* rb : radios_) {
        const QString field = radioField_[rb->objectName()];
        const QString mine = codeOf(rb->objectName());
        if (field == u"CALCTYPE") {
            // N is deliberately absent from the known codes, because it and anything unknown lead
            // to rbnocalc. The tortuosity group works the same way: R selects rbrand and any other
            // code rbnotort.
            const bool known = calctype == u"S" || calctype == u"C" || calctype == u"T";
            rb->setChecked(known ? mine == calctype : rb->objectName() == u"rbnocalc");
        } else if (field == u"TORTMETH") {
            rb->setChecked(tort == u"R" ? mine == u"R" : rb->objectName() == u"rbnotort");
        } else {
            const QString value = field == u"SAMPLE" ? sample : source;
            // SOURCE and SAMPLE have no fallback button; a code outside their three letters leaves
            // the group as it stands.
            const bool known = field == u"SAMPLE" ? (value == u"C" || value == u"I" || value == u"B")
                                                  : (value == u"P" || value == u"A" || value == u"E");
            if (known)
                rb->setChecked(mine == value);
        }
    }
}

// Writes the button's code into its field of the current section. Nothing is posted here, so Esc
// can still undo the choice together with the rest of the edit.
void Tdftortwiz::radioClick(QRadioButton* rb) {
    const QString field = radioField_[rb->objectName()];
    const QString code = codeOf(rb->objectName());
    runGuarded([&] {
        // Clicking the button that is already chosen must not open an edit, which would later be
        // posted and count as a change.
        if (table1_.asString(field) == code)
            return;
        data::editrecord(table1_);
        table1_.setValue(field, code);
    });
}

void Tdftortwiz::preset(int index) {
    // index is the position passed by the buttons in buildPanel. A preset fills only numbers and
    // leaves TORTMETH alone, so the random method still has to be selected. The interval test
    // further down is written as "not greater than 0", which covers zero, negative numbers and
    // NaN.
    const wellbore::TortPreset& p = wellbore::kTortPresets[index];
    runGuarded([&] {
        data::editrecord(table1_);
        table1_.setValue(QStringLiteral("SDINC"), p.sdinc);
        table1_.setValue(QStringLiteral("SDAZI"), p.sdazi);
        table1_.setValue(QStringLiteral("BPINC"), p.bpinc);
        table1_.setValue(QStringLiteral("BPAZI"), p.bpazi);
        // PL5: the preset also gives a section without a usable interval the scenario's.
        if (!(table1_.asFloat(QStringLiteral("CALCINT")) > 0.0))
            table1_.setValue(QStringLiteral("CALCINT"), wellbore::defaultcalcint() * data::units().lnfac());
    });
}

void Tdftortwiz::showPanel() {
    // Measured again on each showing, since the unit labels get their text only after the panel
    // was built.
    pnledit_->adjustSize();
    pnledit_->show();
    pnledit_->raise();
}

void Tdftortwiz::hidePanel() {
    pnledit_->hide();
}

// Leaves the panel without keeping what was typed: an open edit is cancelled, whereas formClose
// tries to post it. The focus goes back to the grid so that the section keys go on working.
void Tdftortwiz::closePanel() {
    if (table1_.editing())
        runGuarded([this] { table1_.cancel(); });
    hidePanel();
    grid1_->setFocus();
}

void Tdftortwiz::navigatorClick(int button) {
    const auto b = DatasetNavigator::Button(button);
    auto focusTop = [this] {
        // The binder knows the box by its field name; without such a control the focus stays where
        // it is.
        if (QWidget* top = binder_->control(QStringLiteral("TOP")))
            top->setFocus();
    };
    if (b == DatasetNavigator::Insert) {
        // The navigator has inserted the row; a refused one (a bottom depth that
        // does not read) leaves the box with the focus and no panel.
        if (table1_.state() != data::DatasetState::Insert)
            return;
        showPanel();
        focusTop();
    } else if (b == DatasetNavigator::Edit) {
        showPanel();
        focusTop();
        // F2 arrives here without the navigator having touched the table, so the edit is opened
        // here. After a press on the navigator's own button the record may be editing already.
        if (!table1_.editing())
            runGuarded([this] { data::editrecord(table1_); });
    }
}

// With an open edit, Esc cancels it and hides the panel in one step. Without one it only hides a
// visible panel, and with neither it does nothing.
void Tdftortwiz::escape() {
    if (table1_.editing()) {
        closePanel();
    } else if (pnledit_->isVisible()) {
        hidePanel();
        grid1_->setFocus();
    }
}

// Handles the section keys for both the grid and the boxes of the panel. True means the key is
// used up and eventFilter stops it; false lets the focused widget have it.
bool Tdftortwiz::gridKey(QKeyEvent* key) {
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_F1:
        showhelp(kHelp);
        return true;
    case Qt::Key_F2:
        navigatorClick(DatasetNavigator::Edit);
        return true;
    case Qt::Key_F6:
        // A row still being inserted is not yet a record that could be deleted, so it is cancelled
        // instead. The editing test lets F6 do this for the first row of an otherwise empty table.
        if (!table1_.isEmpty() || table1_.editing())
            runGuarded([this] {
                if (table1_.state() == data::DatasetState::Insert)
                    table1_.cancel();
                else
                    table1_.deleteRecord();
            });
        return true;
    case Qt::Key_F10:
        nav1_->press(DatasetNavigator::Insert);
        return true;
    case Qt::Key_F11:
        nav1_->press(DatasetNavigator::Refresh);
        return true;
    case Qt::Key_F12:
        // The order matters: the open grid cell is committed, then the panel's boxes are written,
        // then the record is posted. If either of the first two refuses its text, the post is
        // skipped and the edit stays open for correction.
        if (table1_.editing() && grid1_->commitEdit() && binder_->writeAll())
            runGuarded([this] { table1_.post(); });
        return true;
    case Qt::Key_Escape:
        escape();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Without Ctrl the keys keep their usual paging. During an insert they are passed on as
        // well, because first() or last() would leave the unfinished row.
        if (!ctrl || table1_.state() == data::DatasetState::Insert)
            return false;
        runGuarded([&] {
            if (key->key() == Qt::Key_PageUp)
                table1_.first();
            else
                table1_.last();
        });
        return true;
    default:
        return false;
    }
}

bool Tdftortwiz::eventFilter(QObject* watched, QEvent* event) {
    // Controls lie directly in the panel or one group box deeper, so parent and grandparent are
    // both tested. editTOP is a child of the panel itself, while editSDINC belongs to the "Random
    // method" box inside it.
    if (event->type() == QEvent::KeyPress && (watched == grid1_ || watched->parent() == pnledit_ ||
                                              (watched->parent() && watched->parent()->parent() == pnledit_))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (gridKey(key))
            return true;
    }
    // The panel is dragged by its background with the left button.
    if (watched == pnledit_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton) {
                dragging_ = true;
                // The point of the grab, in the panel's own coordinates; the move below keeps it
                // under the pointer.
                dragStart_ = m->position().toPoint();
                return true;
            }
        } else if (event->type() == QEvent::MouseMove && dragging_) {
            auto* m = static_cast<QMouseEvent*>(event);
            QWidget* area = pnledit_->parentWidget();
            // Gives the new top left corner in the area's coordinates. With the panel at (20, 50),
            // a grab at (10, 5) and the pointer now at (40, 25) within the panel, the difference
            // (30, 20) maps to (50, 70).
            QPoint to = pnledit_->mapToParent(m->position().toPoint() - dragStart_);
            // Keeps a strip of 40 pixels within reach: in an area 1200 wide, x stops at 1160. The
            // inner max is required because std::clamp is undefined when its upper bound lies
            // below the lower one, as it would in an area narrower than 40.
            to.setX(std::clamp(to.x(), 0, std::max(0, area->width() - 40)));
            to.setY(std::clamp(to.y(), 0, std::max(0, area->height() - 40)));
            pnledit_->move(to);
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            dragging_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tdftortwiz::keyPressEvent(QKeyEvent* e) {
    // Esc belongs to the grid and the panel; it never closes the wizard.
    if (e->key() == Qt::Key_Escape) {
        // The base class would reject the dialog on Esc, so the key must not get that far. This
        // covers focus outside the grid and the panel, whose keys eventFilter takes first.
        escape();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// --- The run and the review page ---------------------------------------------------------

void Tdftortwiz::setStatus(const QString& text) {
    labstatus_->setText(text);
    // Lets the label repaint in the middle of a run. User input can come through at the same
    // moment, which is what running_ and the busy checks are for.
    processmessages();
}

// Saves the sections, runs the calculation over them, saves its outcome and refills both display
// copies. A refusal before the run returns early and leaves the path as it was.
void Tdftortwiz::btncreateClick() {
    // Events are processed during a run, so a second click can arrive before the first has
    // finished.
    if (refusebusy())
        return;
    double plandir = 0;
    if (!boxnumber(editplandir_, tt("Vertical section direction"), plandir))
        return;
    if (table1_.editing()) {
        // Each step has to succeed before the next is tried. The last test catches a post that
        // returned without ending the edit.
        if (!grid1_->commitEdit() || !binder_->writeAll() || !runGuarded([this] { table1_.post(); }) ||
            table1_.editing())
            return;
    }
    data::Dataset& sections = data::table(kPcsect);
    // readpathruninputs is handed only the direction and not table1_, so the stored sections have
    // to be current before it is called.
    Status st = data::storetable(sections, table1_, kPcsect);
    if (st)
        st = data::savescen(sections, kPcsect);
    if (showfailure(st))
        return;
    // The sections are stored now, so formClose need not store them again unless another change
    // follows.
    changed_ = false;

    wellbore::PathRunResult out;
    Status run, saved;
    {
        BusyGuard busy;
        // The window stays open while the run lets events through, whichever way the run ends.
        LoadingGuard running(&running_, nullptr);
        wellbore::PathRunInputs in;
        st = wellbore::readpathruninputs(in, plandir);
        in.report.status = [this](const QString& text) { setStatus(text); };
        // Inputs that cannot be read pass their failure on as the result of the run, and nothing
        // is saved. Once a run has started, savepathrun is called whether it succeeded or not, and
        // is told which by bool(run).
        run = st ? wellbore::createpath(in, out) : st;
        saved = st ? wellbore::savepathrun(out, bool(run), in.report) : Status::success();
    }

    // The display shows the sections as stored, with the seeds the run drew.
    const int at = table1_.recNo();
    {
        // Without loading_ set, rows added by the refill would be given the defaults of a new
        // section and would count as changes.
        LoadingGuard guard(&loading_, &table1_);
        data::showtable(sections, table1_, kPcsect);
        table1_.setIndexFieldNames(QStringLiteral("TOP"));
        // Returns to the row the user was on; the lower limit of 1 covers a record number of 0.
        table1_.setRecNo(std::max(1, at));
    }
    afterScroll();
    showPath();
    if (!run) {
        setStatus(tt("Path not created"));
        showmessage(run.message());
        showfailure(saved); // what the failed run drew is saved all the same
        return;
    }
    // The path was created but not saved, so the wizard stays on the sections page with the
    // message.
    if (showfailure(saved))
        return;
    setStatus(tt("Path created"));
    pagewiz_->setCurrentIndex(1);
}

// Stores the reviewed path, has the plot built and opens its window. True means that the window
// was opened; each refusal or failure on the way returns false.
bool Tdftortwiz::btnplanClick(const QString& buttonName) {
    if (refusebusy())
        return false;
    data::Dataset& path = data::table(kPath);
    if (table2_.editing() && !runGuarded([this] { table2_.post(); }))
        return false;
    // build_pathplot is given only a plot code, so rows deleted in the review table count only
    // once they are in the stored path.
    Status st = data::storetable(path, table2_, kPath);
    if (st)
        st = data::savescen(path, kPath);
    if (showfailure(st))
        return false;
    // The plot code is the button's name after "btn": DOGLEG, 3D, PLAN ...
    if (!plot::build_pathplot(buttonName.mid(3, 10).toUpper()))
        return false;
    hidePanel();
    shell::context().flag = true;
    // The window belongs to the wizard, so the wizard's modality does not block it.
    QWidget* w = createForm(QStringLiteral("pfpath"), this);
    if (!w)
        return false;
    // Deleted when closed, because otherwise closed plots would remain children of the wizard
    // until the wizard itself goes.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return true;
}

void Tdftortwiz::btncalcClick() {
    if (refusebusy())
        return;
    shell::context().xcode = kPath;
    data::Dataset& path = data::table(kPath);
    if (table2_.editing() && !runGuarded([this] { table2_.post(); }))
        return;
    // The dogleg dialog is told only the name of the table, so the copy under review is written
    // back before it opens.
    Status st = data::storetable(path, table2_, kPath);
    if (st)
        st = data::savescen(path, kPath);
    if (showfailure(st))
        return;
    Tdfdogleg::showfor(kPath, this);
    // The scenario's path is read again and copied into table2_, so the review page shows the
    // state after the dialog and not the copy from before it.
    if (Status loaded = data::loadscen(path, kPath); !loaded)
        showfailure(loaded);
    showPath();
}

} // namespace zelkor::app
