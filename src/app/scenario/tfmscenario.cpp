/*
 * Shows one scenario record on tabbed pages, lets the user edit it and runs the torque-and-drag,
 * hydraulics and surge/swab calculations on it. The controls work on table1_, a private copy of
 * the stored record: copyRecord fills it, and btnpostClick checks it and writes it back. The run
 * routines save first and then read their inputs through functions that take nothing from the
 * controls, so an unsaved value would not count. Results come back as lists of table and plot
 * names, which showResults puts on the Plots page. The flags loading_, settingButtons_ and
 * changingPage_ tell the handlers that a change comes from the code and not from the user.
 */
#include "scenario/tfmscenario.h"

#include "calc/calcinputs.h"
#include "calc/tadcalcs.h"
#include "common/binding.h"
#include "common/busy.h"
#include "common/datasetmodel.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "scenario/hydnotes.h"
#include "scenario/hydplots.h"
#include "scenario/hydrun.h"
#include "scenario/scenariolayout.h"
#include "scenario/scenrecord.h"
#include "scenario/tadengine.h"
#include "scenario/tadnotes.h"
#include "scenario/tadplan.h"
#include "scenario/tadplots.h"
#include "shell/context.h"
#include "shell/session.h"
#include "shell/tdfdual.h"
#include "wellbore/tdfnozcalc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using shell::context;
namespace L = scenariolayout;

namespace {

const QString kScenario = QStringLiteral("scenario");

// The saved record, looked up afresh on each call. Keep it apart from table1_, the window's
// working copy: edits reach this one through btnpostClick.
Dataset& stored() {
    return data::table(kScenario);
}

QString tt(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

// The editors the input-table buttons open, by button name (without the
// number that tells apart the copies of a button on several pages).
struct ButtonTarget {
    const char* button;
    const char* form;
};
// buttonClicked searches this table before its other two, so a name entered here wins. Names are
// compared after trailing digits are cut off, so an entry that itself ended in a digit would not
// be found.
constexpr ButtonTarget kEditors[] = {
    {"btnstring", "tfstring"},     {"btnhole", "tfhole"},       {"btnfillwt", "tffillwts"},
    {"btnmudprog", "tfmudprog"},   {"btnannwt", "tfannwts"},    {"btnffprof", "tfffprof"},
    {"btnwobint", "tfwobint"},     {"btnoplint", "tfoplint"},   {"btnreamint", "tfreamint"},
    {"btnmdtad", "tfmdtad"},       {"btnanncirc", "tfanncirc"}, {"btnfillcirc", "tffillcirc"},
    {"btnrockmech", "tfrockmech"}, {"btnmdhyd", "tfmdhyd"},     {"btnsrgcol", "tfsrgcol"},
    {"btnswbcol", "tfswbcol"},     {"btnssmde", "tfssmde"},
};

// The colour of the page's key ("Red fields ... compulsary") on a caption or button.
void showNeed(QWidget* w, L::Need need) {
    if (!w || need == L::Need::Plain)
        return;
    const QColor c = need == L::Need::Compulsory ? QColor(192, 0, 0)
                     : need == L::Need::Optional ? QColor(0, 0, 192)
                                                 : QColor(0, 128, 0);
    // Both roles are set because the same call serves labels and check boxes, which draw with
    // WindowText, and push buttons, which draw with ButtonText.
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

// The progress line is cleared when a run ends, whichever way it ends.
struct ClearWhenDone {
    // Borrowed, not owned: the label has to outlive this object, whose destructor also runs when
    // an exception leaves the calculation.
    QLabel* label;
    ~ClearWhenDone() { label->clear(); }
};

// "btnstring2" gives "btnstring" and "btnr600" gives "btnr". A name made up of digits alone gives
// an empty string.
QString baseName(const QString& name) {
    QString n = name;
    while (!n.isEmpty() && n.back().isDigit())
        n.chop(1);
    return n;
}

// Builds the object name that wireNotes later searches for, so both must follow the same scheme. A
// Boolean "dfcalc" has six characters and ends in "calc", so it becomes "chkdf"; a Boolean "hca"
// becomes "chkhca", a memo field gets "memo" in front and any other type "edit".
QString controlName(const QString& field, data::FieldType type) {
    if (type == data::FieldType::Boolean) {
        // The risk-kind boxes are named by their two-letter code.
        if (field.size() == 6 && field.endsWith(QLatin1String("calc")))
            return QStringLiteral("chk") + field.left(2);
        return QStringLiteral("chk") + field;
    }
    if (type == data::FieldType::Memo)
        return QStringLiteral("memo") + field;
    return QStringLiteral("edit") + field;
}

// The fields that one pair of all/none buttons sets together. buttonClicked keeps references to
// these lists, so a field added here is covered by its pair at once.
const QStringList kTadKinds{"dfcalc", "dwcalc", "docalc", "rfcalc", "rwcalc", "rocalc", "rrcalc", "rscalc"};
const QStringList kHydKinds{"hfcalc", "hmcalc", "hscalc", "hrcalc", "hccalc", "hdcalc"};
const QStringList kSasKinds{"shcalc", "smcalc", "svcalc", "sfcalc"};
const QStringList kHydCurves{"hyfgmin", "hyfgmax", "hyppmin", "hyppmax", "hycglow", "hycgmed", "hycghi"};
const QStringList kSasCurves{"ssfgmin", "ssfgmax", "ssppmin", "ssppmax", "sscglow", "sscgmed", "sscghi"};

// The width of an edit box that shows a text of chars digits in full.
int editWidthFor(const QLineEdit* e, int chars) {
    // The style works out the frame and padding, so the option must carry the font and state of
    // this very box. With a zero 8 pixels wide, 7 characters and no text margins, the inner width
    // is 7 * 8 + 4 = 60 pixels, and the style adds its frame to that.
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
    const QMargins text = e->textMargins();
    // QLineEdit keeps two pixels free on each side of its text.
    const int inner = e->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 4 + text.left() + text.right();
    return e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(inner, e->fontMetrics().height()), e).width();
}

// The unit type of a field of the scenario definition (0 when none).
int unitTypeOf(const QString& field) {
    // Read at the first call and kept for the rest of the program, so a later change to the field
    // definitions is not seen here. While the list is still empty, each call tries to read it
    // again.
    static std::vector<data::FieldRow> defs;
    if (defs.empty())
        data::definitionrows(data::table(QStringLiteral("fields")), kScenario, defs);
    for (const data::FieldRow& r : defs)
        if (r.field.compare(field, Qt::CaseInsensitive) == 0)
            return r.unittype;
    return 0;
}

} // namespace

// One appearance of a radio set on a page.
struct Tfmscenario::RadioSet {
    // Points into the layout tables and is not owned by the set.
    const L::RadioDef* def = nullptr;
    QButtonGroup* group = nullptr;
    // In the order of def->buttons, which is also the order of the ids in group. One index
    // therefore picks the button, its definition and its id.
    QList<QRadioButton*> buttons;
};

// The order matters. The table needs its fields before the pages are built, because addItems looks
// each field up, and wireNotes finds its controls by name, so it must follow buildPages. The tab
// signal is connected last, as adding the first tab already changes the current page.
Tfmscenario::Tfmscenario(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fmscenario"));
    setWindowTitle(QStringLiteral("Scenario values and calculation parameters"));
    setAttribute(Qt::WA_DeleteOnClose);

    data::definetable(table1_, kScenario);
    // Each post of the copy goes through the window's check, which refuses a record by throwing
    // Abort.
    table1_.beforePost = [this](Dataset& ds) { beforePost(ds); };
    binder_ = new DataBinder(this);
    binder_->setDataset(&table1_);

    auto* top = new QVBoxLayout(this);
    auto* bar = new QWidget(this);
    buildTopBar(bar);
    top->addWidget(bar);
    pagecontrol1_ = new QTabWidget(this);
    pagecontrol1_->setObjectName(QStringLiteral("pagecontrol1"));
    top->addWidget(pagecontrol1_, 1);
    buildPages();
    // The Fann readings and the plastic viscosity and yield point show two
    // decimals at most; typed text is read as in any other box.
    FieldFormat twoDecimals;
    // An unset value shows as an empty box, so it can be told from an entered zero.
    twoDecimals.show = [](const QVariant& v, const RowValue&) {
        return v.isNull() ? QString() : data::floattrim(v, 6, 2).trimmed();
    };
    for (const char* f : {"rpm600", "rpm300", "rpm200", "rpm100", "rpm6", "rpm3", "pv", "yp"})
        binder_->setFieldFormat(QString::fromLatin1(f), twoDecimals);
    wireNotes();
    connect(pagecontrol1_, &QTabWidget::currentChanged, this, &Tfmscenario::pageChanged);

    // Sets the interval but does not start the timer; pathClick does that when it opens the path
    // editor.
    timerreload_.setInterval(1000);
    timerreload_.setObjectName(QStringLiteral("Timerreload"));
    connect(&timerreload_, &QTimer::timeout, this, &Tfmscenario::timerreloadTimer);
    // The window filters its own events too, so the function keys and Escape work when the key
    // press arrives at the window itself and not at one of its controls.
    installEventFilter(this);
    resize(1250, 820);
}

// table1_ is a member and is destroyed before the QWidget base class deletes the child objects,
// the binder among them. The binder must let go of the dataset first, or it would be left with a
// pointer to a table that no longer exists.
Tfmscenario::~Tfmscenario() {
    binder_->setDataset(nullptr);
}

// --- Building -------------------------------------------------------------------

QPushButton* Tfmscenario::makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    // Must come before wireButton, which reads the object name to learn what a click has to run.
    b->setObjectName(name);
    b->setAutoDefault(false);
    wireButton(b);
    return b;
}

// The name is copied into the handler when the button is wired. Renaming the button afterwards
// does not change what it does.
void Tfmscenario::wireButton(QPushButton* b) {
    const QString name = b->objectName();
    connect(b, &QPushButton::clicked, this, [this, name] {
        // A silent abort or a dataset fault ends the command here, never in Qt.
        runGuarded([&] { buttonClicked(name); });
    });
}

void Tfmscenario::buildTopBar(QWidget* bar) {
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto icon = [this](QPushButton* b, QStyle::StandardPixmap p) { b->setIcon(style()->standardIcon(p)); };
    icon(makeButton(QStringLiteral("btnexit"), QString(), bar), QStyle::SP_DialogCloseButton);
    QPushButton* print = makeButton(QStringLiteral("btnprint"), QString(), bar);
    icon(print, QStyle::SP_DialogSaveButton);
    print->setToolTip(QStringLiteral("Print"));
    QPushButton* preview = makeButton(QStringLiteral("btnpreview"), QString(), bar);
    icon(preview, QStyle::SP_FileDialogContentsView);
    preview->setToolTip(QStringLiteral("Preview listing"));
    icon(makeButton(QStringLiteral("btnhelp"), QString(), bar), QStyle::SP_DialogHelpButton);
    QPushButton* save = makeButton(QStringLiteral("btnpost"), QStringLiteral("&Save"), bar);
    save->setDefault(true);
    makeButton(QStringLiteral("btncancel"), QStringLiteral("&Cancel"), bar);
    for (auto [name, caption] :
         {std::pair{"btntadcalc", "&Torque and Drag Calculation"}, std::pair{"btnhydcalc", "&Hydraulics  Calculation"},
          std::pair{"btnsascalc", "&Surge and Swab Calculation"}})
        makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), bar)
            ->setToolTip(QStringLiteral("Perform calculations for scenario"));
    // The stiff-string model of the bottom-hole assembly; kept hidden.
    makeButton(QStringLiteral("btnbhacalc"), QStringLiteral("&BHA Calculation"), bar)->setVisible(false);
    // Qt lists child objects in the order they were created, so the order of the makeButton calls
    // above is the order on the bar. The hidden button is added too and takes no room while
    // hidden.
    for (QPushButton* b : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        row->addWidget(b);
    labcalc_ = new QLabel(bar);
    labcalc_->setObjectName(QStringLiteral("labcalc"));
    labcalc_->setMinimumWidth(320);
    row->addWidget(labcalc_, 1);
}

// The object name given to each tab is its identity for the rest of the class: showPage searches
// for it and pageChanged turns it into the letter kept in the record.
void Tfmscenario::buildPages() {
    for (int p = 0; p < int(L::pages().size()); ++p) {
        const L::Page& page = L::pages()[size_t(p)];
        auto* scroll = new QScrollArea(pagecontrol1_);
        scroll->setObjectName(QString::fromLatin1(page.name));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(buildPage(p));
        pagecontrol1_->addTab(scroll, QString::fromLatin1(page.caption));
    }
    pagecontrol1_->addTab(buildPlotsPage(), QStringLiteral("Plots"));
    auto* bha = new QWidget(pagecontrol1_);
    bha->setObjectName(QStringLiteral("tsbha"));
    pagecontrol1_->addTab(bha, QStringLiteral("BHA Analysis"));
    // The tab stays in the widget but hidden. setPageFromRecord avoids it as well, by sending the
    // letter B to another page.
    pagecontrol1_->setTabVisible(pagecontrol1_->count() - 1, false);
}

QWidget* Tfmscenario::buildPage(int p) {
    const L::Page& page = L::pages()[size_t(p)];
    auto* w = new QWidget;
    auto* cols = new QHBoxLayout(w);
    QVBoxLayout* col[3];
    for (auto& c : col) {
        c = new QVBoxLayout;
        cols->addLayout(c, 1);
    }
    for (int g = 0; g < int(page.groups.size()); ++g) {
        const L::Group& group = page.groups[size_t(g)];
        auto* box = new QGroupBox(QString::fromLatin1(group.title), w);
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(3);
        grid->setColumnStretch(1, 1);
        box->setProperty("page", p);
        box->setProperty("group", g);
        // Page and group travel as one number that addItems takes apart again: page 2, group 5
        // gives 205, then 205 / 100 = 2 and 205 % 100 = 5. This works as long as a page has no
        // more than 100 groups.
        addItems(box, grid, p * 100 + g);
        // The column comes from the layout table and must be 0, 1 or 2, as there are three
        // columns.
        col[group.column]->addWidget(box);
        // Remembered so that showMeasuredControls can hide the whole group in a planning scenario.
        if (group.measured)
            measuredControls_ << box;
    }
    // The stretch takes up the spare height, so that groups in a short column stay at the top and
    // are not spread over the page.
    for (auto& c : col)
        c->addStretch(1);
    return w;
}

// Lays the items out from top to bottom. The grid has four columns: caption, control, unit and
// button. Each kind of item decides how many of them it spans and moves row on by one when it has
// placed something.
void Tfmscenario::addItems(QGroupBox* box, QGridLayout* grid, int id) {
    const L::Group& group = L::pages()[size_t(id / 100)].groups[size_t(id % 100)];
    int row = 0;
    for (const L::Item& it : group.items) {
        const QString a = QString::fromLatin1(it.a);
        const QString caption = QString::fromLatin1(it.b);
        switch (it.kind) {
        case L::It::Field: {
            const data::Field* f = table1_.findField(a);
            // A layout entry without a matching field is logged and left out. The break skips
            // ++row, so no empty line remains in the group.
            if (!f) {
                qWarning("scenario window: no field %s in the scenario definition", it.a);
                break;
            }
            const bool check = f->type() == data::FieldType::Boolean;
            QWidget* c = binder_->bindField(a, box, QString(), check ? caption : QString());
            c->setObjectName(controlName(a, f->type()));
            const L::Need need = L::fieldNeed(id / 100, it.a);
            if (check) {
                showNeed(c, need);
                // A check box carries its own caption, so it takes the full four columns, or just
                // the first when a button has to fit beside it.
                grid->addWidget(c, row, 0, 1, it.button ? 1 : 4);
            } else {
                if (!caption.isEmpty()) {
                    auto* lab = new QLabel(caption, box);
                    lab->setObjectName(QStringLiteral("lab") + a);
                    lab->setBuddy(c);
                    showNeed(lab, need);
                    grid->addWidget(lab, row, 0);
                }
                const bool text = f->type() == data::FieldType::WideString || f->type() == data::FieldType::String;
                // A number box is limited to 110 pixels and a text field of up to 10 characters to
                // 60. A text field of, say, 40 characters gets no limit and fills its column.
                if (auto* e = qobject_cast<QLineEdit*>(c); e && (!text || f->size() <= 10))
                    e->setMaximumWidth(text ? 60 : 110);
                if (qobject_cast<QPlainTextEdit*>(c))
                    c->setMaximumHeight(60);
                // Without a caption the box takes the caption's room too.
                if (caption.isEmpty())
                    grid->addWidget(c, row, 0, 1, 2);
                else
                    grid->addWidget(c, row, 1);
                // The unit caption, set from the units in force when shown.
                if (table1_.fieldDefs()[size_t(f->index())].type == data::FieldType::Float) {
                    auto* unit = new QLabel(box);
                    unit->setObjectName(QStringLiteral("unit") + a);
                    // setUnitCaptions recognises unit labels by this property and reads the field
                    // name from it; a label without it is left alone.
                    unit->setProperty("unitfield", a);
                    grid->addWidget(unit, row, 2);
                }
            }
            if (it.button) {
                QPushButton* b = makeButton(QString::fromLatin1(it.button), QString::fromLatin1(it.buttonCaption), box);
                showNeed(b, L::buttonNeed(id / 100, it.button, it.a, check));
                // Next to a check box the button starts in column 1 and spans the three free ones.
                // Next to an edit box it goes to column 3, behind the unit.
                grid->addWidget(b, row, check ? 1 : 3, 1, check ? 3 : 1);
            }
            ++row;
            break;
        }
        case L::It::Series: {
            auto* lab = new QLabel(caption, box);
            grid->addWidget(lab, row, 0);
            auto* line = new QHBoxLayout;
            for (int i = 1; i <= 5; ++i) {
                // The five cases are separate fields with the numbers 1 to 5 behind the common
                // name: "mw" gives mw1 to mw5. One that is not defined is logged and skipped, and
                // the others move together.
                const QString field = a + QString::number(i);
                QWidget* c = binder_->bindField(field, box);
                if (!c) {
                    qWarning("scenario window: no field %s", qPrintable(field));
                    continue;
                }
                c->setObjectName(QStringLiteral("edit") + field);
                // Wide enough for the values the cases hold: six-digit weights
                // (100000 lbf) and a decimal point or sign.
                if (auto* e = qobject_cast<QLineEdit*>(c))
                    e->setFixedWidth(editWidthFor(e, 7));
                line->addWidget(c);
            }
            grid->addLayout(line, row, 1, 1, 3);
            ++row;
            break;
        }
        case L::It::Radio: {
            const L::RadioDef* def = L::radio(it.a);
            auto set = std::make_unique<RadioSet>();
            set->def = def;
            set->group = new QButtonGroup(box);
            auto* frame = new QGroupBox(QString::fromLatin1(def->title), box);
            auto* fl = new QHBoxLayout(frame);
            fl->setContentsMargins(4, 2, 4, 2);
            // Judged by the first caption alone: more than 20 characters puts the buttons below
            // each other, otherwise they share one line.
            const bool wide = QString::fromLatin1(def->buttons.front().caption).size() > 20;
            QVBoxLayout* vl = nullptr;
            if (wide) {
                vl = new QVBoxLayout;
                fl->addLayout(vl);
            }
            for (int i = 0; i < int(def->buttons.size()); ++i) {
                auto* rb = new QRadioButton(QString::fromLatin1(def->buttons[size_t(i)].caption), frame);
                rb->setObjectName(QString::fromLatin1(def->buttons[size_t(i)].name));
                // The id is the index in the definition. radioClicked uses it to find the value to
                // store, and setButtonsFromRecord relies on the same numbering.
                set->group->addButton(rb, i);
                set->buttons << rb;
                if (vl)
                    vl->addWidget(rb);
                else
                    fl->addWidget(rb);
                // Collected because setButtonsFromRecord shows these two for an analysis and hides
                // them for planning.
                if (rb->objectName() == QLatin1String("rbto") || rb->objectName() == QLatin1String("rbti"))
                    tripButtons_ << rb;
            }
            fl->addStretch(1);
            // The handler may keep this plain pointer because the set lives on the heap and is
            // owned by radios_. When the vector grows, the owning pointers move but the set stays
            // where it is.
            RadioSet* raw = set.get();
            connect(set->group, &QButtonGroup::idClicked, this,
                    [this, raw](int i) { runGuarded([&] { radioClicked(*raw, i); }); });
            radios_.push_back(std::move(set));
            grid->addWidget(frame, row++, 0, 1, 4);
            break;
        }
        case L::It::Button: {
            QPushButton* b = makeButton(a, caption, box);
            showNeed(b, L::buttonNeed(id / 100, it.a, nullptr, false));
            grid->addWidget(b, row++, 0, 1, 2);
            break;
        }
        case L::It::Text: {
            auto* t = new QLabel(a, box);
            t->setWordWrap(true);
            grid->addWidget(t, row++, 0, 1, 4);
            break;
        }
        case L::It::List: {
            auto* lab = new QLabel(caption, box);
            grid->addWidget(lab, row, 0);
            auto* combo = new QComboBox(box);
            combo->setObjectName(QStringLiteral("cb") + a);
            // For this kind of item the button column of the layout table holds the choices,
            // separated by commas, and not a button name.
            combo->addItems(QString::fromLatin1(it.button).split(','));
            combo->setMaximumWidth(60);
            // Installed here because the loop at the end of this method covers edit boxes and
            // check boxes but not lists. F3 needs it to open the list.
            combo->installEventFilter(this);
            binder_->bindCombo(combo, a);
            grid->addWidget(combo, row++, 1);
            break;
        }
        case L::It::Bypass: {
            auto* lab = new QLabel(caption, box);
            grid->addWidget(lab, row, 0);
            cbbypass_ = new QComboBox(box);
            cbbypass_->setObjectName(QStringLiteral("cbbypass"));
            cbbypass_->addItems({QStringLiteral("No Bypass"), QStringLiteral("Fixed flow through bypass"),
                                 QStringLiteral("Percentage flow through bypass"),
                                 QStringLiteral("Balance Pressure at bypass")});
            cbbypass_->installEventFilter(this);
            // activated is sent when the user picks an entry and not when the code sets the index.
            // The index itself, 0 to 3 in the order above, is the value stored in bytype.
            connect(cbbypass_, &QComboBox::activated, this, [this](int index) {
                runGuarded([&] {
                    if (loading_ || settingButtons_)
                        return;
                    edit();
                    table1_.setValue(QStringLiteral("bytype"), index);
                });
            });
            grid->addWidget(cbbypass_, row++, 1, 1, 3);
            break;
        }
        }
    }
    // Keys reach the window's handler from every control of the group.
    for (QWidget* c : box->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QCheckBox*>(c))
            c->installEventFilter(this);
}

// --- Showing and copying --------------------------------------------------------

void Tfmscenario::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_)
        return;
    // Set before formShow runs, so that the window loads its record once and a later hide and show
    // does not throw away what was typed.
    shown_ = true;
    // Inside the main window the sub-window reports activation; event() covers the case where the
    // window stands alone. Both lead to activated().
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { runGuarded([&] { activated(); }); });
    runGuarded([&] { formShow(); });
}

bool Tfmscenario::event(QEvent* e) {
    // Without a main window (tests) the window is a top-level window of its own.
    if (e->type() == QEvent::WindowActivate && shown_ && !qobject_cast<QMdiSubWindow*>(parentWidget()))
        runGuarded([&] { activated(); });
    return QWidget::event(e);
}

// First load. An empty store receives its row of default values before the copy is made, since
// copyRecord would otherwise find nothing to show. The start page comes last because it depends on
// the copied values.
void Tfmscenario::formShow() {
    labcalc_->clear();
    setUnitCaptions();
    Dataset& scen = stored();
    if (scen.active() && scen.isEmpty()) {
        scenario::appendcreationdefaults(scen, shell::panel().labscen);
    }
    copyRecord();
    setPageFromRecord();
}

void Tfmscenario::copyRecord() {
    // Held to the end of the method. While it is set, beforePost mends the record and skips the
    // user's check, and page changes, activation and note boxes are ignored.
    const LoadingGuard guard(&loading_, nullptr);
    if (table1_.editing())
        table1_.cancel();
    // Fields the user never set stay empty in the copy and in the record.
    Status st = data::showtable(stored(), table1_, kScenario, true);
    if (!st)
        showmessage(st.message());
    table1_.first();
    // The copy appends rows without row events: the loading branch of the
    // record check runs here.
    if (!table1_.isEmpty() && scenario::mendloadedtype(table1_))
        data::postrecord(table1_);
    // Taken from the stored record, not from the copy, which may just have been mended.
    // activated() compares the store with this to notice a change made elsewhere.
    snapshot_ = storedSnapshot();
    // May itself edit the copy, when the hydraulic model is missing or in small letters, so the
    // controls are refreshed after it.
    setButtonsFromRecord();
    binder_->refresh();
}

// The values of row 1 in field order, or an empty list when the table is closed or has no row. An
// emptied store therefore counts as a change against a filled snapshot.
QVariantList Tfmscenario::storedSnapshot() const {
    QVariantList out;
    Dataset& scen = stored();
    if (!scen.active() || scen.isEmpty())
        return out;
    for (int f = 0; f < scen.fieldCount(); ++f)
        out << scen.valueAt(1, f);
    return out;
}

// Counts edits already in the record as well as text typed into a control that the binder has not
// yet written there.
bool Tfmscenario::hasEdits() const {
    return table1_.editing() || binder_->modified();
}

// Called on each activation, so the cheap comparison comes first. If the store has changed and
// nothing is being edited here, the new values are loaded without a question. With edits pending
// the user chooses; on No the copy stays as it is, and a later Save writes it to the store.
void Tfmscenario::activated() {
    if (loading_ || storedSnapshot() == snapshot_)
        return;
    // The stored record changed elsewhere (the survey calculations write it).
    if (hasEdits() && ask(tt("The scenario values were changed by another window.") + QStringLiteral("\n") +
                              tt("Show the saved values and discard your changes?"),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        snapshot_ = storedSnapshot(); // asked once for this change
        return;
    }
    copyRecord();
}

// Drops pending edits without asking, unlike activated().
void Tfmscenario::reload() {
    copyRecord();
}

void Tfmscenario::setUnitCaptions() {
    for (QLabel* lab : findChildren<QLabel*>()) {
        const QString field = lab->property("unitfield").toString();
        if (field.isEmpty())
            continue;
        // A type above 0 gives the label of the unit in force. Type 0 leaves the caption blank, pv
        // excepted.
        const int ut = unitTypeOf(field);
        // Plastic viscosity has no unit category (it is never converted) but
        // still has a unit the user should see.
        if (ut == 0 && field.compare(QLatin1String("pv"), Qt::CaseInsensitive) == 0)
            lab->setText(QStringLiteral("cP"));
        else
            lab->setText(ut > 0 ? data::unitlabel(ut) : QString());
    }
}

// Picks the page to open. Until depth, casing, mud weight and joint length are all above zero the
// user is kept on the definition page; after that the remembered page counts.
void Tfmscenario::setPageFromRecord() {
    auto positive = [this](const char* f) { return table1_.asFloat(QString::fromLatin1(f)) > 0; };
    QString target = QStringLiteral("tsdef");
    if (positive("depth") && positive("casing") && positive("mudwt") && positive("jointlen")) {
        // The index into "THSBP" is the index into kPages: "h" is raised to "H", gives 1 and opens
        // tshyd. "B" gives 3, which is excluded, and "D" gives -1, so both open tstad. An empty
        // text is found at position 0, which is why the length must be 1 as well.
        const int pos = QStringLiteral("THSBP").indexOf(table1_.asString(QStringLiteral("deftab")).toUpper().trimmed());
        const QString tab = table1_.asString(QStringLiteral("deftab")).trimmed();
        static const char* kPages[] = {"tstad", "tshyd", "tssas", "tsbha", "tsplots"};
        target = QString::fromLatin1(tab.size() == 1 && pos >= 0 && pos != 3 ? kPages[pos] : "tstad");
    }
    // Keeps pageChanged from storing and posting the page that the code itself has just chosen.
    changingPage_ = true;
    showPage(target);
    changingPage_ = false;
}

// A name that no tab carries leaves the current page as it is.
void Tfmscenario::showPage(const QString& objectName) {
    for (int i = 0; i < pagecontrol1_->count(); ++i)
        if (pagecontrol1_->widget(i)->objectName() == objectName)
            pagecontrol1_->setCurrentIndex(i);
}

// Checks the radio buttons and the bypass list from the record; a value no
// button stands for checks none (the hydraulic models choose Herschel-Bulkley).
void Tfmscenario::setButtonsFromRecord() {
    // Tells the click handlers that the states set below come from the record and are not choices
    // of the user.
    const LoadingGuard guard(&settingButtons_, nullptr);
    auto text = [this](const char* f) { return table1_.asString(QString::fromLatin1(f)); };
    for (auto& set : radios_) {
        const QString key = QString::fromLatin1(set->def->key);
        int pick = -1;
        if (key == QLatin1String("ap")) {
            // Two switches stand for three buttons. dapc is looked at first, so it wins if both
            // are set: dapc gives 2, fixap alone gives 1 and neither gives 0.
            pick = table1_.asBoolean(QStringLiteral("dapc")) ? 2 : table1_.asBoolean(QStringLiteral("fixap")) ? 1 : 0;
        } else if (key == QLatin1String("thc") || key == QLatin1String("hhc")) {
            pick = table1_.asBoolean(key) ? 0 : 1;
        } else if (key.endsWith(QLatin1String("orient"))) {
            pick = text(set->def->field) == QLatin1String("P") ? 0 : 1;
        } else if (key.startsWith(QLatin1String("targloc"))) {
            // Several sets on different pages show this one field, so it is read by its fixed name
            // and not by the set's key. An empty or unknown value picks the first button.
            const QString v = text("targloc").trimmed().toUpper();
            pick = 0;
            for (int i = 0; i < set->buttons.size(); ++i)
                if (!v.isEmpty() && v == QString::fromLatin1(set->def->buttons[size_t(i)].value))
                    pick = i;
        } else if (key == QLatin1String("hmodel") || key == QLatin1String("smodel")) {
            const QString v = text(set->def->field).trimmed().toUpper();
            // "b" becomes "B", is found at 1, and the capital is written back below. An empty text
            // would be found at 0 and pass for "P", so the length is tested too.
            pick = QStringLiteral("PBH").indexOf(v);
            if (v.size() != 1 || pick < 0) {
                // The default goes into the record and not just onto the button, so that what the
                // page shows is also what is saved. It leaves the copy in edit state until the
                // next post.
                edit();
                table1_.setValue(key, QStringLiteral("H"));
                pick = 2;
            } else if (v != text(set->def->field)) {
                edit();
                table1_.setValue(key, v);
            }
        } else {
            const QString v = text(set->def->field);
            for (int i = 0; i < set->buttons.size(); ++i)
                if (v == QString::fromLatin1(set->def->buttons[size_t(i)].value))
                    pick = i;
        }
        // An exclusive group does not let its checked button be cleared, so the state "none
        // checked" could not be shown. Exclusiveness is lifted for the loop and restored for the
        // user's clicks.
        set->group->setExclusive(false);
        for (int i = 0; i < set->buttons.size(); ++i)
            set->buttons[i]->setChecked(i == pick);
        set->group->setExclusive(true);
    }
    const QString type = text("type");
    if (type == QLatin1String("P") || type == QLatin1String("A")) {
        for (auto& b : tripButtons_)
            if (b) {
                // Runs for the types P and A; with any other value these buttons keep their state.
                // For P they are also cleared, so that no hidden choice stays checked.
                b->setVisible(type == QLatin1String("A"));
                if (type == QLatin1String("P"))
                    qobject_cast<QRadioButton*>(b.data())->setChecked(false);
            }
    }
    showMeasuredControls(type == QLatin1String("A"));
    if (cbbypass_) {
        // A number outside 0 to 3 shows the first entry, but the record keeps its number until the
        // user picks one.
        const int t = table1_.asInteger(QStringLiteral("bytype"));
        cbbypass_->setCurrentIndex(t >= 0 && t <= 3 ? t : 0);
    }
}

void Tfmscenario::showMeasuredControls(bool analysis) {
    for (auto& w : measuredControls_)
        if (w)
            w->setVisible(analysis);
}

// --- Editing ----------------------------------------------------------------------

void Tfmscenario::edit() {
    data::editrecord(table1_);
}

// False when the post was refused: beforePost throws Abort and runGuarded turns that into the
// return value, so callers need to test it before they go on.
bool Tfmscenario::post() {
    return runGuarded([&] { data::postrecord(table1_); });
}

// Gives all the fields the same value; names that the record does not have are passed over.
void Tfmscenario::setFields(const QStringList& fields, const QVariant& value) {
    edit();
    for (const QString& f : fields)
        if (table1_.findField(f))
            table1_.setValue(f, value);
}

// Typed text is written to the record first, so that the copy takes what the box shows. The value
// passes through its text form, and an empty source empties the target instead of making it zero.
void Tfmscenario::copyThroughText(const QString& from, const QString& to) {
    binder_->writeAll();
    edit();
    const data::Field& src = table1_.fieldByName(from);
    data::Field& dst = table1_.fieldByName(to);
    if (src.isNull())
        dst.clear();
    else
        dst.setAsString(src.asString());
}

// Stores the choice of the button with this id. The scenario type goes to typeChosen, which has to
// warn the user; the on/off keys are turned into Boolean fields and the remaining keys store the
// button's own text.
void Tfmscenario::radioClicked(RadioSet& set, int id) {
    if (settingButtons_ || id < 0 || id >= int(set.def->buttons.size()))
        return;
    const QString key = QString::fromLatin1(set.def->key);
    const QString value = QString::fromLatin1(set.def->buttons[size_t(id)].value);
    if (key == QLatin1String("type")) {
        typeChosen(value);
        return;
    }
    edit();
    if (key == QLatin1String("ap")) {
        // Both switches are written each time, so at most one is true: F sets fixap, D sets dapc,
        // and any other choice clears both.
        table1_.setValue(QStringLiteral("fixap"), value == QLatin1String("F"));
        table1_.setValue(QStringLiteral("dapc"), value == QLatin1String("D"));
    } else if (key == QLatin1String("thc") || key == QLatin1String("hhc")) {
        table1_.setValue(key, value == QLatin1String("T"));
    } else {
        const QString field = QString::fromLatin1(set.def->field);
        if (table1_.asString(field) != value)
            table1_.setValue(field, value);
    }
    // Both target-location sets show the one field.
    if (key.startsWith(QLatin1String("targloc")))
        setButtonsFromRecord();
}

// Warns on a real change, not when the chosen type is clicked again. The measured-data groups are
// updated in both cases.
void Tfmscenario::typeChosen(const QString& type) {
    if (table1_.asString(QStringLiteral("type")) != type) {
        edit();
        table1_.setValue(QStringLiteral("type"), type);
        const QString text = type == QLatin1String("P")
                                 ? tt("When changing to Planning, the Measured Data will NOT be used for Hindcast "
                                      "calculations nor overlaid in the plots")
                                 : tt("When changing to Analysis, the Measured Data will be used for Hindcast "
                                      "calculations and overlaid in the plots");
        showmessage(text + QStringLiteral("\n\n") +
                    tt("You will need to check \"Create all plots\" and then re-run the calculation for this to "
                       "happen"));
    }
    showMeasuredControls(type == QLatin1String("A"));
}

// Works in two ways. During loading it mends the type without a word, since the user has entered
// nothing yet. Otherwise it lists the problems, shows the definition page where they can be put
// right, and throws Abort so that the post does not happen.
void Tfmscenario::beforePost(Dataset& ds) {
    if (loading_) {
        scenario::mendloadedtype(ds);
        return;
    }
    const QStringList problems = scenario::scenarioproblems(ds);
    if (problems.isEmpty())
        return;
    // Without this flag the page switch would call pageChanged, which posts the record and would
    // start this check again from within itself.
    changingPage_ = true;
    showPage(QStringLiteral("tsdef"));
    changingPage_ = false;
    showmessage(scenario::scenarioproblemtext(problems));
    throw Abort();
}

// Moving to another page commits the edits to the window's copy, though not to the store, and
// remembers the page. If the check refuses the record, beforePost moves the user back to the
// definition page.
void Tfmscenario::pageChanged(int index) {
    if (changingPage_ || loading_ || !shown_)
        return;
    // The letters that setPageFromRecord reads back. "D" is not among those it looks for, so a
    // scenario left on the definition page reopens on tstad once its basic values are filled in.
    static const QHash<QString, QString> letters{{"tsdef", "D"}, {"tstad", "T"}, {"tshyd", "H"},
                                                 {"tssas", "S"}, {"tsbha", "B"}, {"tsplots", "P"}};
    const QString letter = letters.value(pagecontrol1_->widget(index)->objectName());
    runGuarded([&] {
        if (table1_.asString(QStringLiteral("deftab")) != letter) {
            edit();
            table1_.setValue(QStringLiteral("deftab"), letter);
        }
        data::postrecord(table1_);
    });
}

// The full save, in a fixed order: typed text into the copy, the copy through its check, the copy
// into the stored table, and that table through savescen. Each step runs if the one before
// succeeded. The calculations and closeEvent rely on false meaning that they must stop.
bool Tfmscenario::btnpostClick() {
    if (!binder_->writeAll() || !post())
        return false;
    Dataset& scen = stored();
    Status st = data::storetable(scen, table1_, kScenario, true);
    if (st)
        st = data::savescen(scen, kScenario);
    if (!st) {
        showmessage(st.message());
        return false;
    }
    // Renewed so that the next activation does not take this window's own save for a change made
    // by another window.
    snapshot_ = storedSnapshot();
    return true;
}

// Drops the edit in progress. Values that a page change or F12 has already posted to the copy stay
// there. The controls are refreshed after the cancel, so that they show the restored values.
void Tfmscenario::btncancelClick() {
    if (table1_.editing())
        table1_.cancel();
    binder_->refresh();
    setButtonsFromRecord();
}

// Closing saves. If the save fails or is refused, the window stays open, so the user gets to see
// the problem and no input is lost. During a run closing is refused, because the calculation still
// uses this window.
void Tfmscenario::closeEvent(QCloseEvent* e) {
    if (isbusy()) {
        // A run of this window is in progress (S1).
        refusebusy();
        e->ignore();
        return;
    }
    if (!btnpostClick()) {
        e->ignore();
        return;
    }
    timerreload_.stop();
    processmessages();
    e->accept();
}

bool Tfmscenario::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Assumed true and reset in the default branch, so a key listed here is consumed even when it
    // had nothing to do, such as F3 on an edit box. Other keys pass on to the control.
    bool handled = true;
    runGuarded([&] {
        switch (k->key()) {
        case Qt::Key_F1:
            showhelp(QStringLiteral("scencalc"));
            break;
        case Qt::Key_F3:
            if (auto* c = qobject_cast<QComboBox*>(watched))
                c->showPopup();
            break;
        case Qt::Key_F7:
            printClick(true);
            break;
        case Qt::Key_F8:
            printClick(false);
            break;
        case Qt::Key_F12:
            // Commits to the window's copy and goes no further; the Save button is what writes the
            // stored record.
            binder_->writeAll();
            post();
            break;
        case Qt::Key_Escape:
            // With edits pending the first Escape cancels them and a second one closes the window.
            if (table1_.editing() || binder_->modified())
                btncancelClick();
            else
                close();
            break;
        default:
            handled = false;
        }
    });
    return handled || QWidget::eventFilter(watched, e);
}

// --- Buttons ----------------------------------------------------------------------

void Tfmscenario::buttonClicked(const QString& name) {
    // The copies of a button on several pages differ by a number at the end, so they run the same
    // command. The editors are tried first, then the switch lists, then the single actions; a name
    // found in none of them does nothing.
    const QString base = baseName(name);
    for (const ButtonTarget& t : kEditors)
        if (base == QLatin1String(t.button)) {
            openEditor(QString::fromLatin1(t.form));
            return;
        }
    // The buttons that tick or clear a list of switches.
    struct Switches {
        const char* on;
        const char* off;
        const QStringList& fields;
    };
    static const Switches kSwitches[] = {
        {"btnall", "btnnone", kTadKinds},
        {"btnhydall", "btnhydnone", kHydKinds},
        {"btnsasall", "btnsasnone", kSasKinds},
        {"btnhycurves", "btnhynocurves", kHydCurves},
        {"btnsscurves", "btnssnocurves", kSasCurves},
    };
    for (const Switches& sw : kSwitches)
        if (base == QLatin1String(sw.on) || base == QLatin1String(sw.off)) {
            // The name itself supplies the value: "btnhydall" sets the six hydraulics switches to
            // true and "btnhydnone" sets them to false.
            setFields(sw.fields, base == QLatin1String(sw.on));
            return;
        }
    using Action = void (*)(Tfmscenario&);
    static const std::pair<const char*, Action> kActions[] = {
        {"btnexit", [](Tfmscenario& w) { w.close(); }},
        {"btnprint", [](Tfmscenario& w) { w.printClick(true); }},
        {"btnpreview", [](Tfmscenario& w) { w.printClick(false); }},
        {"btnhelp", [](Tfmscenario&) { showhelp(QStringLiteral("scencalc")); }},
        {"btnpost", [](Tfmscenario& w) { w.btnpostClick(); }},
        {"btncancel", [](Tfmscenario& w) { w.btncancelClick(); }},
        {"btntadcalc", [](Tfmscenario& w) { w.btntadcalcClick(); }},
        {"btnhydcalc", [](Tfmscenario& w) { w.btnhydcalcClick(); }},
        {"btnsascalc", [](Tfmscenario& w) { w.btnsascalcClick(); }},
        {"btnbhacalc", [](Tfmscenario& w) { w.btnbhacalcClick(); }},
        {"btnpath", [](Tfmscenario& w) { w.pathClick(); }},
        {"btnpvyp", [](Tfmscenario& w) { w.rheologyClick(true); }},
        {"btnr", [](Tfmscenario& w) { w.rheologyClick(false); }}, // btnr600
        {"btnnozcalc", [](Tfmscenario& w) { w.nozzleClick(); }},
        {"btnbithyd",
         [](Tfmscenario& w) {
             // The dialog opens after a successful save, so it does not meet a stored record that
             // lags behind the window.
             if (w.btnpostClick())
                 w.openDialog(QStringLiteral("dfbithyd"));
         }},
        {"btnsurfhyd",
         [](Tfmscenario& w) {
             if (w.btnpostClick())
                 w.surfhydClick();
         }},
        {"btnrheo", [](Tfmscenario& w) { w.openDialog(QStringLiteral("pfrheo")); }},
        {"btneqmud",
         [](Tfmscenario& w) {
             // Copies mw1 to rheo1 and so on up to case 5; an empty source empties its partner.
             for (int i = 1; i <= 5; ++i)
                 w.copyThroughText(QStringLiteral("mw%1").arg(i), QStringLiteral("rheo%1").arg(i));
         }},
        {"btnsame",
         [](Tfmscenario& w) {
             // Case 1 keeps its value and cases 2 to 5 are set to zero, not emptied.
             w.setFields({"mw2", "mw3", "mw4", "mw5"}, 0.0);
         }},
        {"btneqtd", [](Tfmscenario& w) { w.copyThroughText(QStringLiteral("depth"), QStringLiteral("wobdepth")); }},
        {"btntadnotes", [](Tfmscenario& w) { w.btnnotesClick(scenario::NoteType::Tad); }},
        {"btnhydnotes", [](Tfmscenario& w) { w.btnnotesClick(scenario::NoteType::Hyd); }},
        {"btnsasnotes", [](Tfmscenario& w) { w.btnnotesClick(scenario::NoteType::Sas); }},
    };
    for (const auto& [button, action] : kActions)
        if (base == QLatin1String(button)) {
            action(*this);
            return;
        }
}

// --- Plot notes -----------------------------------------------------------------

namespace {

// The check boxes whose click adds a letter to the torque-and-drag note codes:
// the box's field, the letter and the field of the box whose state counts.
// Some boxes share the handler of another box and pass that box's state.
struct NoteBox {
    const char* field;
    char letter;
    const char* state;
};
constexpr NoteBox kNoteBoxes[] = {
    {"fwprofile", 'P', "fwprofile"}, {"awprofile", 'A', "awprofile"},
    {"mudprog", 'M', "mudprog"},     {"hca", 'L', "hca"},
    {"rollers", 'R', "rollers"},     {"central", 'C', "central"},
    {"pipefull", 'P', "fwprofile"},  {"hlfjet", 'P', "fwprofile"},
    {"hlfecd", 'P', "fwprofile"},    {"hlfdrag", 'P', "fwprofile"},
    {"fcprofile", 'P', "fwprofile"}, {"swbcol", 'P', "fwprofile"},
    {"swbfill", 'P', "fwprofile"},   {"depeff", 'P', "fwprofile"},
    {"acprofile", 'A', "awprofile"}, {"srgcol", 'A', "awprofile"},
    {"reamint", 'M', "mudprog"},
};

} // namespace

// Finds its controls by the names that makeButton and controlName gave them, so it has to run
// after the pages are built. A control that is not there is passed over.
void Tfmscenario::wireNotes() {
    for (const char* t : {"tad", "hyd", "sas"}) {
        const QString name = QString::fromLatin1(t);
        if (auto* b = findChild<QPushButton*>(QStringLiteral("btn") + name + QStringLiteral("notes")))
            b->setToolTip(tt("Select and define order for standard notes"));
        // Typed codes are shown and kept in capitals.
        if (auto* e = findChild<QLineEdit*>(QStringLiteral("edit") + name + QStringLiteral("notes")))
            connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
                const QString upper = text.toUpper();
                if (upper == text)
                    return;
                // setText moves the cursor to the end, which would disturb typing in the middle of
                // the text, so the position is put back. setText does not send textEdited, so this
                // handler does not call itself.
                const int at = e->cursorPosition();
                e->setText(upper);
                e->setCursorPosition(at);
            });
    }
    for (const NoteBox& nb : kNoteBoxes) {
        // For "pipefull" the state box is "chkfwprofile": a click on pipefull adds P if fwprofile
        // is checked, whatever the state of pipefull itself.
        const QString state = QStringLiteral("chk") + QString::fromLatin1(nb.state);
        const QChar letter = QLatin1Char(nb.letter);
        const bool own = qstrcmp(nb.field, nb.state) == 0;
        // A field shown on several pages has several boxes with the same name, and each of them
        // needs the handler.
        for (QCheckBox* box : findChildren<QCheckBox*>(QStringLiteral("chk") + QString::fromLatin1(nb.field)))
            connect(box, &QCheckBox::clicked, this, [this, box, own, state, letter] {
                runGuarded([&] {
                    if (loading_ || settingButtons_)
                        return;
                    // A box on several pages (the mud programme) counts as the one clicked.
                    QCheckBox* from = own ? box : findChild<QCheckBox*>(state);
                    addnote(letter, from && from->isChecked());
                });
            });
    }
}

// Adds a letter to the torque-and-drag codes unless it is already there, so repeated clicks do not
// pile up duplicates. The record is not put into edit state when there is nothing to add.
void Tfmscenario::addnote(QChar letter, bool checked) {
    // Clearing a box never removes its letter.
    if (!checked)
        return;
    const QString field = QStringLiteral("tadnotes");
    const QString codes = table1_.asString(field);
    if (data::rtrim(codes).contains(letter))
        return;
    edit();
    table1_.setValue(field, scenario::addnotecode(codes, letter));
}

// Lets the user choose and order the notes in a two-list dialog. The current codes are split into
// chosen and available entries, and on confirmation the codes are put together again from the
// chosen list.
void Tfmscenario::btnnotesClick(scenario::NoteType type) {
    const scenario::NoteTypeInfo info = scenario::noteinfo(type);
    const QString field = QString::fromLatin1(info.field);
    binder_->writeAll(); // codes typed a moment ago count
    // The field's width is the limit: a longer choice is refused by the dialog
    // with its message, and the dialog stays open to put entries back.
    shell::context().xint = info.width;
    // The dialog is fetched, not created here, and may hold the lists of an earlier use. It is
    // therefore emptied and set up completely before it is shown.
    Tdfdual* d = dfdual();
    d->hide();
    d->setWindowTitle(tt(info.caption));
    for (QListWidget* l : {d->SrcList, d->DstList}) {
        l->clear();
        // The order of the entries carries meaning, since it becomes the order of the codes.
        // Sorting would destroy it.
        l->setSortingEnabled(false);
    }
    d->setWindowState(Qt::WindowNoState);
    const scenario::NoteLists lists = scenario::notelists(type, table1_.asString(field));
    auto fill = [](QListWidget* list, const std::vector<scenario::NoteEntry>& entries) {
        for (const scenario::NoteEntry& e : entries) {
            auto* item = new QListWidgetItem(e.text, list);
            // The code comes from the entry itself, never from its translated text.
            item->setData(Qt::UserRole, QString(e.code));
        }
    };
    fill(d->DstList, lists.chosen);
    fill(d->SrcList, lists.available);
    d->SetButtons();
    d->exec();
    shell::context().xint = 0;
    // The field is written if the dialog reports that the choice was accepted; otherwise the old
    // codes stay.
    if (!d->dualprocessed)
        return;
    // One character for each entry, from top to bottom: entries with the codes M, P and A give
    // "MPA". An empty list empties the field.
    QString codes;
    for (int i = 0; i < d->DstList->count(); ++i)
        codes += d->DstList->item(i)->data(Qt::UserRole).toString().left(1);
    edit();
    table1_.setValue(field, codes);
}

void Tfmscenario::openEditor(const QString& formName) {
    showform(formName);
}

void Tfmscenario::openDialog(const QString& formName) {
    if (!formRegistered(formName)) {
        showmessage(tt("This window is not available in this version: ") + formName);
        return;
    }
    QWidget* w = createForm(formName, this);
    // A dialog runs until the user closes it and is then deleted here, so the caller can read its
    // effects right after this call. Any other window is just shown, and deletes itself when
    // closed.
    if (auto* d = qobject_cast<QDialog*>(w)) {
        d->exec();
        delete d;
    } else if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

// Saves, then opens the path editor without waiting for it. The timer watches for the moment the
// editor reports that it is done.
void Tfmscenario::pathClick() {
    if (!btnpostClick())
        return;
    // Cleared before the timer starts, or a value left from an earlier use would cause a reload at
    // the first tick.
    context().xflag = false;
    timerreload_.start();
    openEditor(QStringLiteral("tfpath"));
}

void Tfmscenario::timerreloadTimer() {
    if (!context().xflag)
        return;
    context().xflag = false;
    // Stopped before the reload, so one visit to the path editor leads to one reload. If that has
    // to show a message, no further tick arrives meanwhile.
    timerreload_.stop();
    runGuarded([&] { reload(); });
}

void Tfmscenario::printClick(bool print) {
    // Hands the choice to the report: true prints, false shows the preview.
    context().xflag = print;
    showreport(QStringLiteral("sce"));
}

namespace {
double unitFactorOf(const QString& field) {
    return data::displayFactor(unitTypeOf(field));
}
} // namespace

// The two rheology buttons: the plastic viscosity and yield point from the
// 600 and 300 rpm Fann readings, or the readings from them.
void Tfmscenario::rheologyClick(bool toPvYp) {
    binder_->writeAll();
    const QString pv = QStringLiteral("pv"), yp = QStringLiteral("yp");
    const QString r600 = QStringLiteral("rpm600"), r300 = QStringLiteral("rpm300");
    // The two conversions take their arguments alike, so one call serves both directions: 600 and
    // 300 rpm readings in, pv and yp out, or the reverse. Both need the unit factors because the
    // record holds pv and yp in display units.
    const auto convert = toPvYp ? scenario::pvypfromfann : scenario::fannfrompvyp;
    scenario::Rheology r;
    QString message;
    if (!convert(table1_.asFloat(toPvYp ? r600 : pv), table1_.asFloat(toPvYp ? r300 : yp), unitFactorOf(pv),
                 unitFactorOf(yp), r, message)) {
        showmessage(message);
        return;
    }
    edit();
    // Just the two results of the chosen direction are written. When the conversion fails the
    // method has already returned, and the old values are kept.
    table1_.setValue(toPvYp ? pv : r600, toPvYp ? r.pv : r.r600);
    table1_.setValue(toPvYp ? yp : r300, toPvYp ? r.yp : r.r300);
    post();
}

void Tfmscenario::nozzleClick() {
    binder_->writeAll();
    // Cleared first, because the dialog keeps its boxes between uses and a filled xstring is the
    // sign that OK was pressed with a nozzle entered.
    context().xstring.clear();
    context().xsingle = 0;
    // The nozzle dialog the string editor uses; it keeps its boxes between uses.
    dfnozcalc(this).exec();
    // Only OK with at least one nozzle describes them; the area comes in square
    // inches and the window's copy holds display units, at the unit's decimals.
    if (!data::isblank(context().xstring)) {
        edit();
        const data::UnitSystem& u = data::units();
        // The area is multiplied by the unit factor, cut to the unit's decimals as text and read
        // back, so that the stored number is the one the box shows.
        table1_.setValue(QStringLiteral("byefa"),
                         data::texttofloat(data::floattrim(double(context().xsingle) * u.nafac(), 8, u.nadec())));
    }
}

void Tfmscenario::surfhydClick() {
    // The surface pipe dialog's Save writes the stored record in memory. Here
    // that is an edit of this window's record: saved with the scenario, or
    // dropped by Cancel. The stored record keeps its saved values meanwhile.
    static const char* const kFields[] = {"surlen", "surid", "splen", "spid", "swivlen", "swivid", "kellen", "kelid"};
    Dataset& scen = stored();
    // Skips fields that the table does not have, so a list shorter than kFields means that one is
    // missing. Values and names would then no longer match by index, and the test below gives up
    // in that case.
    auto values = [&] {
        QVariantList v;
        for (const char* f : kFields)
            if (const data::Field* field = scen.findField(QString::fromLatin1(f)))
                v << field->value();
        return v;
    };
    const QVariantList before = values();
    openDialog(QStringLiteral("dfsurfhyd"));
    const QVariantList after = values();
    if (after == before || after.size() != int(std::size(kFields)))
        return;
    runGuarded([&] {
        // Puts the old values back into the store. If the dialog changed surlen from 100 to 150,
        // the store returns to 100 and the window's copy receives 150 as an unsaved edit.
        data::editrecord(scen);
        for (int i = 0; i < after.size(); ++i)
            scen.setValue(QString::fromLatin1(kFields[i]), before[i]);
        data::postrecord(scen);
    });
    // The store was written twice in the meantime; a fresh snapshot keeps activated() from
    // reporting that as a change by another window.
    snapshot_ = storedSnapshot();
    edit();
    for (int i = 0; i < after.size(); ++i)
        table1_.setValue(QString::fromLatin1(kFields[i]), after[i]);
}

void Tfmscenario::notAvailable(const QString& what) {
    showmessage(what + QStringLiteral(" ") + tt("is not available in this version"));
}

// --- Calculations -----------------------------------------------------------------

bool Tfmscenario::refuseProblems(const QStringList& problems, const QString& page, bool tad) {
    // True means that the run must stop. The page with the faulty entries is brought up before the
    // message, so the user sees it behind the text.
    if (problems.isEmpty())
        return false;
    showPage(page);
    showmessage(scenario::calcproblemtext(problems, tad));
    return true;
}

// Zero when nothing is stored. The value is that of the last save, so it matters whether a caller
// reads it before or after btnpostClick.
double Tfmscenario::storedWidth() const {
    return stored().isEmpty() ? 0 : stored().asFloat(QStringLiteral("dtwidth"));
}

void Tfmscenario::btntadcalcClick() {
    if (refusebusy())
        return;
    binder_->writeAll();
    // The checks below and the type are read from the copy, so what was typed must be posted to it
    // first.
    if (!post())
        return;
    // Read before the run, because tadplan and tadanal save the window's copy over the stored
    // record.
    dtwid_ = storedWidth();
    data::setjointlength(stored().isEmpty() ? 0 : stored().asFloat(QStringLiteral("jointlen")));
    if (refuseProblems(scenario::tadcalcproblems(table1_), QStringLiteral("tstad"), true))
        return;
    // Five cases that would all be the same are worth a word before the run.
    if (scenario::ffcasesunused(table1_, data::table(QStringLiteral("ffprof"))) &&
        ask(scenario::ffcasesunusedtext(), QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Reset on each run, since the plots consult it later and must not see the choice of an
    // earlier one.
    hindcast_ = false;
    const QString type = table1_.asString(QStringLiteral("type"));
    bool ok = false;
    if (type == QLatin1String("P")) {
        ok = tadplan(false);
    } else if (type == QLatin1String("A")) {
        // The hindcast choice is taken from the button itself. It counts for an analysis; a
        // planning scenario does not look at it.
        auto* hc = findChild<QRadioButton*>(QStringLiteral("rbtadhc"));
        if (hc && hc->isChecked()) {
            hindcast_ = true;
            ok = tadanal();
        } else {
            ok = tadplan(true); // measured data overlaid on the planning curves
        }
    } else {
        showPage(QStringLiteral("tsdef"));
        showmessage(tt("Select Planning or Analysis scenario type"));
        return;
    }
    if (ok)
        showResults();
}

// Turns the codes of a run into table names. "df" stands for two tables, "dfprof" and "dfsurf",
// while a code ending in "wob" is a table name already. The plot list is emptied too, so it must
// be filled after this call.
void Tfmscenario::setResults(const QStringList& codes) {
    lastResults_.clear();
    lastPlots_.clear();
    for (const QString& code : codes)
        if (code.endsWith(QLatin1String("wob")))
            lastResults_ << code;
        else
            lastResults_ << code + QStringLiteral("prof") << code + QStringLiteral("surf");
}

// Lists what the last run left in lastResults_ and lastPlots_, so the plots have to be written
// before it is called. The page is switched even if the label is not found.
void Tfmscenario::showResults() {
    if (auto* lab = findChild<QLabel*>(QStringLiteral("labresults"))) {
        lab->setWordWrap(true);
        lab->setText(tt("Result tables written by the last calculation:") + QStringLiteral("\n") +
                     lastResults_.join(QStringLiteral(", ")) +
                     (lastPlots_.isEmpty() ? QString()
                                           : QStringLiteral("\n\n") + tt("Standard plots written:") +
                                                 QStringLiteral("\n") + lastPlots_.join(QStringLiteral(", "))));
    }
    showPage(QStringLiteral("tsplots"));
}

namespace {

// The ways a calculation talks to the window. The pump lets the window handle events during a long
// run, which is why the run must be marked busy: a click could otherwise start a second one. The
// label is borrowed and must outlive the hooks.
scenario::TadPlanHooks runHooks(QLabel* label) {
    scenario::TadPlanHooks hooks;
    hooks.progress = [label](const QString& t) { label->setText(t); };
    hooks.pump = [] { processmessages(); };
    hooks.message = [](const QString& t) { showmessage(t); };
    return hooks;
}

// The material and grade look-ups the string loads use.
void setLibraryIndexes() {
    // A table that the store does not have is skipped.
    data::Store& st = data::store();
    if (Dataset* m = st.find(QStringLiteral("matlib")))
        m->setIndexFieldNames(QStringLiteral("code"));
    if (Dataset* g = st.find(QStringLiteral("grades")))
        g->setIndexFieldNames(QStringLiteral("material;code"));
}

} // namespace

// Frame for the runs: one at a time, with the progress label cleared at the end. If another run
// holds the guard, the user is told and nothing is calculated.
bool Tfmscenario::runBusy(const std::function<bool(const scenario::TadPlanHooks&)>& run) {
    BusyGuard busy;
    if (!busy) {
        refusebusy();
        return false;
    }
    // Declared after the guard, so it is destroyed first: the label is cleared while the run still
    // counts as busy, on a normal return as well as on an exception.
    const ClearWhenDone clear{labcalc_};
    return run(runHooks(labcalc_));
}

// Planning run, also used for an analysis without hindcast. The argument does not change the
// calculation; it is passed on to the plots, which then overlay the measured data.
bool Tfmscenario::tadplan(bool analysis) {
    if (!btnpostClick())
        return false;
    auto engine = scenario::maketadengine();
    if (!engine) {
        notAvailable(tt("The torque-and-drag calculation"));
        return false;
    }
    return runBusy([&](const scenario::TadPlanHooks& hooks) {
        scenario::TadPlanInputs in = scenario::readtadplaninputs();
        // The apparent-WOB plots' subtitle shows the WOB depth as its box does.
        for (QWidget* c : binder_->controls(QStringLiteral("wobdepth")))
            if (auto* e = qobject_cast<QLineEdit*>(c); e && !e->text().trimmed().isEmpty()) {
                // The box may stand on several pages; the first one with text is taken and the
                // search ends.
                in.wobdepthtext = e->text().trimmed();
                break;
            }
        const scenario::TadPlanResult r = scenario::tadplan(*engine, in, hooks);
        prog_ = r.prog;
        // Also done for a failed run, so the list names what was computed before it stopped. Plots
        // are made after success only.
        setResults(r.computed);
        if (r.ok)
            tadplots(r.computed, analysis);
        // Appended last, because setResults empties the list and tadplots replaces it.
        lastPlots_ << r.plots;
        return r.ok;
    });
}

void Tfmscenario::tadplots(const QStringList& computed, bool analysis) {
    // The standard plots of the kinds this run computed, and only those.
    scenario::TadPlotOptions o = scenario::readtadplotoptions();
    // The width saved before the run, as the hydraulics and swab/surge plots use.
    o.dtwidth = dtwid_;
    // The switches run parallel to tadkinds(), so the index must be the same on both sides. A kind
    // that was asked for but not computed gets no plot.
    for (size_t k = 0; k < scenario::tadkinds().size(); ++k)
        o.kinds[k] = computed.contains(QString::fromLatin1(scenario::tadkinds()[k].code));
    const scenario::NoteRecord rec = calc::readScenarioValues();
    const scenario::TadNoteTables tables = scenario::readtadnotetables();
    Status saved;
    // The notes are built on request for each kind, from the record and tables read just above, so
    // all plots of one run describe the same values.
    lastPlots_ = scenario::tadplots(
        o, analysis, [&](const QString& kind) { return scenario::tad_note(o.notecodes, kind, rec, tables, hindcast_); },
        saved);
    showfailure(saved);
}

bool Tfmscenario::tadanal() {
    if (!btnpostClick())
        return false;
    setLibraryIndexes();
    auto engine = scenario::maketadengine();
    return runBusy([&](const scenario::TadPlanHooks& hooks) {
        const scenario::TadPlanResult r = scenario::tadanal(*engine, scenario::readtadanalinputs(), hooks);
        setResults(r.computed);
        if (r.ok)
            tadplots(r.computed, true);
        return r.ok;
    });
}

// Saves, then runs the hindcast when analysis is true and the planning calculation when it is
// false. The plots are made by the caller, after the busy guard has been released.
bool Tfmscenario::hydrun(bool analysis) {
    if (!btnpostClick())
        return false;
    return runBusy([&](const scenario::TadPlanHooks& hooks) {
        const scenario::HydRunInputs in = scenario::readhydruninputs(analysis);
        const scenario::RunResult r = analysis ? scenario::hydanal(calc::readCalcInputs(), in, hooks)
                                               : scenario::hydplan(calc::readCalcInputs(), in, hooks);
        // Taken from planning runs; a hindcast leaves the earlier value in place.
        if (!analysis)
            prog_ = r.prog;
        setResults(r.computed);
        return r.ok;
    });
}

bool Tfmscenario::sasplan() {
    if (!btnpostClick())
        return false;
    const scenario::SasRunInputs in = scenario::readsasruninputs();
    // Kept for familyplots, which runs after this method and needs to know which of the two
    // calculations took place.
    runsurge_ = in.surge;
    runswab_ = in.swab;
    return runBusy([&](const scenario::TadPlanHooks& hooks) {
        const scenario::RunResult r = scenario::sasplan(calc::readCalcInputs(), in, hooks);
        setResults(r.computed);
        return r.ok;
    });
}

void Tfmscenario::bhacalc() {
    if (refusebusy())
        return;
    setLibraryIndexes();
    bool ok = false;
    // Despite its name this converts to true on success, so the calculation runs if the load
    // worked. ok stays false when the load fails.
    Status failure;
    {
        // The inner block ends the busy state before the closing message is shown.
        BusyGuard busy;
        const calc::CalcInputs in = calc::readCalcInputs();
        const double td = in.scen.num(QStringLiteral("depth"));
        calc::TadState& s = calc::tad();
        failure = calc::tad_bhaload(s, in);
        if (failure) {
            labcalc_->setText(QStringLiteral("BHA initilalised"));
            processmessages();
            failure = calc::tad_bhacalc(s, td);
            ok = bool(failure);
        }
    }
    // Stays visible after the run, since this calculation does not go through runBusy and its
    // clearing of the label.
    labcalc_->setText(QStringLiteral("Completed - ") + (ok ? QStringLiteral("Success") : QStringLiteral("Failure")));
    if (!failure)
        showmessage(failure.message());
}

// Shared start of the hydraulics and surge/swab runs; the problems function supplies the check
// that fits. It writes typed text to the copy but does not post it, as the run itself does that
// through btnpostClick.
bool Tfmscenario::readyToRun(QStringList (*problems)(const Dataset&), const QString& page) {
    if (refusebusy())
        return false;
    binder_->writeAll();
    if (refuseProblems(problems(table1_), page, false))
        return false;
    // Must be read here, before the run saves the copy over the stored record.
    dtwid_ = storedWidth();
    return true;
}

void Tfmscenario::btnhydcalcClick() {
    if (!readyToRun(scenario::hydcalcproblems, QStringLiteral("tshyd")))
        return;
    hindcast_ = false;
    bool ok = false;
    const QString type = table1_.asString(QStringLiteral("type"));
    auto* hc = findChild<QRadioButton*>(QStringLiteral("rbhydhc"));
    // Hindcast needs both the analysis type and the checked button; everything else is a planning
    // run.
    if (type == QLatin1String("A") && hc && hc->isChecked()) {
        hindcast_ = true;
        ok = hydanal();
    } else {
        ok = hydplan();
    }
    if (ok) {
        // Depends on the scenario type and not on hindcast_, so an analysis calculated as planning
        // still counts as one in its plots. It comes before showResults, which lists the plots
        // written here.
        hydplots(type == QLatin1String("A"));
        showResults();
    }
}

// Writes the standard plots for hydraulics or for surge and swab. It relies on state left by the
// run: dtwid_, hindcast_ and, for the second family, runsurge_ and runswab_. A failure is shown,
// but the caller still goes on to list the results.
void Tfmscenario::familyplots(bool hydraulics, bool analysis) {
    BusyGuard busy;
    scenario::StdPlotInputs in = scenario::readstdplotinputs(hydraulics ? QStringLiteral("h") : QStringLiteral("s"));
    in.analysis = analysis;
    in.dtwidth = dtwid_;
    if (!hydraulics) {
        in.runsurge = runsurge_;
        in.runswab = runswab_;
    }
    const scenario::NoteTables tables = scenario::readnotetables();
    const scenario::TadNoteTables shared = scenario::readtadnotetables();
    const QString codes = table1_.asString(hydraulics ? QStringLiteral("hydnotes") : QStringLiteral("sasnotes"));
    const bool hindcast = hindcast_;
    lastPlots_.clear();
    // Called with the code of a plot kind and returns its note text. The comparisons with "hf",
    // "hr", "hc" and "sv" tell the note builder which special case applies.
    const auto notes = [&](const QString& kind) {
        if (hydraulics)
            return scenario::hyd_note(codes, in.rec, tables, kind == QLatin1String("hf"), kind == QLatin1String("hr"),
                                      kind == QLatin1String("hc"), hindcast,
                                      scenario::sharednoteitems(in.rec, shared, kind));
        return scenario::sas_note(codes, in.rec, tables, kind == QLatin1String("sv"), runsurge_, runswab_,
                                  scenario::sharednoteitems(in.rec, shared, kind));
    };
    const Status st =
        hydraulics ? scenario::hydplots(in, notes, &lastPlots_) : scenario::sasplots(in, notes, &lastPlots_);
    if (!st)
        showmessage(st.message());
}

// Adds to the plot definitions and saves them at once; a failed save is reported, but the addition
// in memory is not taken back.
void Tfmscenario::add_prrkm(const QString& code, int graph, int n) {
    scenario::add_prrkm(code, graph, n);
    if (const Status st = data::saveplotdefs(); !st)
        showmessage(st.message());
}

void Tfmscenario::btnsascalcClick() {
    // The check, the run with its save, the plots and the result list follow in this order, and a
    // refusal or failure of the first two ends the command.
    if (!readyToRun(scenario::sascalcproblems, QStringLiteral("tssas")))
        return;
    if (sasplan()) {
        sasplots(table1_.asString(QStringLiteral("type")) == QLatin1String("A"));
        showResults();
    }
}

} // namespace zelkor::app
