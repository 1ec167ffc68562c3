/*
 * Edits the drill string and accessory rows of table1_ in a side panel, next to a library list
 * from which stored components are copied into the current row. afterFill() loads the type lists
 * and ustc_, the working copy of the strlib library; moving to a row then runs afterScroll(),
 * which sets the page, the scope and the library filter. Posting a row recomputes the cumulative
 * lengths of the whole table and commits it. The flags rewriting_, renumbering_, quietInputs_ and
 * loadingLists_ mute the handlers while code, not the user, changes rows or lists. strengthBasis_
 * remembers the inputs that the current strength limits belong to.
 */
#include "wellbore/ttfstring.h"

#include "common/busy.h"
#include "common/controls.h"
#include "common/forms.h"
#include "common/inputbox.h"
#include "common/messages.h"
#include "wellbore/tdfjsacalc.h"
#include "wellbore/tdflucode.h"
#include "wellbore/tdfnozcalc.h"

#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"
#include "shell/context.h"
#include "wellbore/stringrows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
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

const QString kString = QStringLiteral("string");
const QString kStrlib = QStringLiteral("strlib");

// Describes the editor to the TableEditor base: grid columns, panel fields with their control
// names, and the tab pages. The control and page names are not free choices, because the rest of
// the class finds boxes, check boxes and pages by these strings.
TableEditorConfig stringConfig() {
    TableEditorConfig c = editorconfig("tfstring", "string", "String and accessory details", "str");
    c.helpCode = QStringLiteral("string");
    c.sequenceField = QStringLiteral("SEQ");
    // The constructor finds the label of this note by its opening words, "Sequence numbers", to
    // make it wrap, so a change to the start of the text has to be made there too.
    c.notes = {QStringLiteral("Sequence numbers start from the bottom of the string.  The last record should have "
                              "length = 99999 to ensure it reaches the surface")};
    auto col = [](const char* f, const char* t) { return DatasetColumn{QLatin1String(f), QLatin1String(t)}; };
    c.columns = {
        col("SEQ", "Seq"),
        col("LENGTH", "Length"),
        col("CUMLEN", "Cum Len"),
        col("ITLEN", "Item Len"),
        col("TYPE", "Type"),
        col("BLADEFLAG", "Bladed?"),
        col("CENTFLAG", "Centralisers?"),
        col("ROLLFLAG", "Rollers?"),
        col("HCAFLAG", "HCAs?"),
        col("POD", "Pipe OD"),
        col("TJOD", "TJ OD"),
        col("TJODPC", "TJ OD %"),
        col("PID", "Pipe ID"),
        col("TJID", "TJ ID"),
        col("TJIDPC", "TJ ID %"),
        col("AIRWT", "Air Wt"),
        col("DESC", "Description"),
        col("MATERIAL", "Material"),
        col("TJMAT", "TJ Mat"),
        col("GRADE", "Grade"),
        col("CLASS", "Class"),
        col("WALLTHK", "WallThick%"),
        col("TRQMU", "Make Up Torque"),
        col("ROUGH", "Roughness"),
        col("COLLAPSE", "Collapse"),
        col("BURST", "Burst"),
        col("TUBTENS", "Tens Lim"),
        col("TUBTRQ", "Trq Lim"),
        col("PRESS", "PressLoss"),
        col("EFA", "EFA"),
        col("AGSPOS", "AGS Pos"),
        col("PRESS2", "Press 2"),
        col("EFA2", "EFA 2"),
        col("PRESS3", "Press 3"),
        col("EFA3", "EFA3"),
        col("BLDLEN", "BladeLen"),
        col("BLDDIAM", "BladeDiam"),
        col("JSA", "JSA"),
        col("CDESC", "Centralisers"),
        col("CDRAG", "Added drag"),
        col("CQTY", "Quantity"),
        col("CCASED", "Eff Cased"),
        col("COPEN", "Eff Open"),
        col("CRIGID", "Rigid"),
        col("CDIAM", "Blade Diam"),
        col("CRESTORE", "Rest Force"),
        col("CMODE", "Spacing"),
        col("CROTATING", "Rotating"),
        col("CLEN", "Cent Len"),
        col("CJSA", "Cent JSA"),
    };
    // These columns are headed by their own field names, since one string serves as both field and
    // caption.
    for (const char* f : {"RDESC",     "DRFFMULT",  "DRFFADD",  "TQFFMULT",   "TQFFADD",   "DRCASED",    "DROPEN",
                          "TQCASED",   "TQOPEN",    "HCALEN",   "HCASPACE",   "HCADESC",   "HCAPOD",     "HCATJOD",
                          "HCAPID",    "HCATJIDPC", "HCAAIRWT", "HCAWALLTHK", "HCABLDLEN", "HCABLDDIAM", "HCATJID",
                          "HCATJODPC", "HCAJSA",    "HCAPRESS", "HCAEFA"})
        c.columns.push_back(col(f, f));
    c.columns.push_back(col("HCAIMP", "HCA Improve"));
    c.columns.push_back(col("HCAROUGH", "HCA Rough"));
    // Runs after the last push_back so that it covers every column: the grid is for viewing, and
    // rows are changed through the panel.
    for (DatasetColumn& dc : c.columns)
        dc.readOnly = true;

    // An editable combo accepts a type that is not in the list. The list itself stays empty until
    // afterFill() reads it from strtyp.
    PanelField type = panelField("TYPE", "Type", 0, "CBOTYPE");
    type.kind = PanelField::Kind::EditableCombo;
    PanelField cls = panelField("CLASS", "Class", 0, "editclass");
    cls.upperCase = true;
    // The cumulative length is computed for the whole string in cumulativeAndCommit(), so a typed
    // value would be overwritten at the next post.
    PanelField cum = panelField("CUMLEN", "Cum Len", 0, "editcumlen");
    cum.readOnly = true;
    PanelField grade = panelField("GRADE", "Grade", 0, "editgrade");
    grade.upperCase = true;
    PanelField mat = panelField("MATERIAL", "Material", 0, "editmaterial");
    mat.upperCase = true;
    PanelField tjmat = panelField("TJMAT", "TJ Material", 0, "edittjmat");
    tjmat.upperCase = true;
    PanelField make = panelField("MAKE", "Make", 1, "EditMAKE");
    make.heading = QStringLiteral("Auxilary data");
    // JSA is listed twice, on the bit page and on the blade page. Both boxes edit the same field
    // of the row, and their different control names let each have its own calculator button.
    c.panel = {
        panelField("SEQ", "Sequence", 0, "EditSEQ"),
        panelField("LENGTH", "Length", 0, "editlength"),
        cum,
        panelField("ITLEN", "Joint length", 0, "edititlen"),
        type,
        panelField("POD", "Pipe OD", 0, "editpod"),
        panelField("TJOD", "Tool Joint OD", 0, "edittjod"),
        panelField("TJODPC", "Tool Joint OD %", 0, "edittjodpc"),
        panelField("PID", "Pipe ID", 0, "editpid"),
        panelField("TJID", "Tool Joint ID", 0, "edittjid"),
        panelField("TJIDPC", "Tool Joint ID %", 0, "edittjidpc"),
        panelField("AIRWT", "Effective Air Weight", 0, "editairwt"),
        panelField("DESC", "Description", 0, "EditDESC"),
        mat,
        tjmat,
        grade,
        cls,
        panelField("WALLTHK", "Wall thickness  % ", 0, "EditWALLTHK"),
        panelField("ROUGH", "Pipe roughness", 0, "editrough"),
        panelField("TRQMU", "Make Up Torque", 0, "edittrqlim"),

        panelField("COLLAPSE", "Collapse under 0 load", 1, "editcollapse"),
        panelField("BURST", "Burst", 1, "editburst"),
        panelField("TUBTENS", "Tension", 1, "edittubtens"),
        panelField("TUBTRQ", "Torque", 1, "edittubtrq"),
        panelField("PRESS", "Fixed pessure loss", 1, "EditPRESS"),
        panelField("EFA", "Additional pressure loss", 1, "EditEFA"),
        panelField("AGSPOS", "No of AGS positions (max 3)", 1, "EditAGSPOS"),
        panelField("PRESS2", "Pressure loss position 2", 1, "EditPRESS2"),
        panelField("EFA2", "EFA position 2", 1, "EditEFA2"),
        panelField("PRESS3", "Pressure loss position 3", 1, "EditPRESS3"),
        panelField("EFA3", "EFA position 3", 1, "EditEFA3"),
        panelField("NOZDESC", "Nozzle description", 1, "editnozdesc"),
        make,
        panelField("MODEL", "Model", 1, "EditMODEL"),
        panelField("BLADEFLAG", "Bladed", 1, "chkbladeflag"),
        panelField("ROLLFLAG", "Rollers", 1, "chkrollerflag"),
        panelField("CENTFLAG", "Centralisers", 1, "chkcentflag"),
        panelField("HCAFLAG", "Hole Cleaning Aids", 1, "chkhcaflag"),

        panelField("JSA", "Junk Slot Area", 0, "editbitjsa", "tsbit"),

        panelField("BLDLEN", "Item blade length", 0, nullptr, "tsblade"),
        panelField("BLDDIAM", "Stabliser blade diameter", 0, nullptr, "tsblade"),
        panelField("JSA", "Junk Slot Area", 0, "editjsa", "tsblade"),

        panelField("RDESC", "Description", 0, nullptr, "tsroller"),
        panelField("DRFFMULT", "Drag: multiply Base FF by", 0, nullptr, "tsroller"),
        panelField("DRFFADD", "and Add", 0, nullptr, "tsroller"),
        panelField("DRCASED", "Drag effective in cased hole", 0, nullptr, "tsroller"),
        panelField("DROPEN", "Drag effective in open hole", 0, nullptr, "tsroller"),
        panelField("TQFFMULT", "Torque: multiply Base FF by", 1, nullptr, "tsroller"),
        panelField("TQFFADD", "and Add", 1, nullptr, "tsroller"),
        panelField("TQCASED", "Torque effective in cased hole", 1, nullptr, "tsroller"),
        panelField("TQOPEN", "Torque effective in open hole", 1, nullptr, "tsroller"),

        panelField("CDESC", "Description", 0, nullptr, "tscent"),
        panelField("CDRAG", "Sliding - Drag per Centraliser", 0, nullptr, "tscent"),
        panelField("CQTY", "Quantity", 0, nullptr, "tscent"),
        panelField("CDIAM", "Blade Diameter", 0, nullptr, "tscent"),
        panelField("CLEN", "Length of a centraliser", 0, nullptr, "tscent"),
        panelField("CJSA", "Junk Slot Area", 0, nullptr, "tscent"),
        panelField("CRIGID", "Rigid (fixed diameter)", 1, nullptr, "tscent"),
        panelField("CCASED", "Effective in -  Cased hole", 1, nullptr, "tscent"),
        panelField("COPEN", "Open hole", 1, nullptr, "tscent"),

        panelField("HCALEN", "HCA joint Length", 0, nullptr, "tshca"),
        panelField("HCAIMP", "HCA improvement factor (1= none)", 0, nullptr, "tshca"),
        panelField("HCASPACE", "Spacing - No of joints between HCAs", 0, nullptr, "tshca"),
        panelField("HCADESC", "HCA Description", 0, nullptr, "tshca"),
        panelField("HCAPOD", "Pipe OD", 0, nullptr, "tshca"),
        panelField("HCATJOD", "Tool Joint OD", 0, nullptr, "tshca"),
        panelField("HCATJODPC", "Tool Joint OD %", 0, nullptr, "tshca"),
        panelField("HCAPID", "Pipe ID", 0, nullptr, "tshca"),
        panelField("HCATJID", "Tool Joint ID", 1, nullptr, "tshca"),
        panelField("HCATJIDPC", "Tool Joint ID %", 1, nullptr, "tshca"),
        panelField("HCAAIRWT", "Air Weight", 1, nullptr, "tshca"),
        panelField("HCAWALLTHK", "Wall thickness %", 1, nullptr, "tshca"),
        panelField("HCABLDLEN", "HCA blade length", 1, nullptr, "tshca"),
        panelField("HCABLDDIAM", "HCA blade diameter", 1, nullptr, "tshca"),
        panelField("HCAJSA", "Junk Slot Area", 1, nullptr, "tshca"),
        panelField("HCAPRESS", "Fixed pessure loss", 1, nullptr, "tshca"),
        panelField("HCAEFA", "Effect Flow area", 1, nullptr, "tshca"),
        panelField("HCAROUGH", "Roughness", 1, nullptr, "tshca"),
    };
    // The keys must match the page names given to the panel fields above and to showPanelPage()
    // and addPanelWidget() below.
    c.pages = {{QStringLiteral("tsbit"), QStringLiteral("Bit")},
               {QStringLiteral("tsblade"), QStringLiteral("Bladed")},
               {QStringLiteral("tsroller"), QStringLiteral("Rollers")},
               {QStringLiteral("tscent"), QStringLiteral("Centralisers")},
               {QStringLiteral("tshca"), QStringLiteral("Hole Cleaning Aids")}};
    c.pagesName = QStringLiteral("PageControl1");
    return c;
}

// Translates the text itself, so callers pass the untranslated wording. Text put together from
// several translated pieces has to be set on the label afterwards, as is done for Label22.
QLabel* note(const QString& text, QWidget* parent, bool maroon = false) {
    auto* l = new QLabel(translatetext(text), parent);
    l->setWordWrap(true);
    if (maroon)
        l->setStyleSheet(QStringLiteral("color: maroon;"));
    return l;
}

// A label that reports clicks (the HCA scope switch).
class ClickLabel : public QLabel {
public:
    // The click goes to a plain callback, so the class needs no signal of its own and no Q_OBJECT.
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick)) {}

protected:
    // Other mouse buttons are ignored, and so is a click when no callback was given.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onClick_)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

} // namespace

// Adapts the base editor: the grid becomes a read-only view, base buttons are renamed or rewired,
// extra controls are built into the panel and the dataset hooks are set. No rows are read here;
// that part waits for afterFill().
Ttfstring::Ttfstring(QWidget* parent) : TableEditor(stringConfig(), parent), ustc_(QStringLiteral("ustc")) {
    model()->setReadOnly(true);
    grid()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    searchBox()->hide();
    if (auto* goTo = findChild<QLabel*>(QStringLiteral("labgoto")))
        goTo->hide();
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnprint")))
        b->setObjectName(QStringLiteral("btnprintstr"));
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnview")))
        b->setObjectName(QStringLiteral("btnviewstr"));
    // The base class's own click handling is disconnected first. Otherwise one click would run
    // both that and btnrenumClick(), and the guards against a refused row would be bypassed.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnreseq"))) {
        b->setObjectName(QStringLiteral("btnrenum"));
        disconnect(b, &QPushButton::clicked, this, nullptr);
        connect(b, &QPushButton::clicked, this, &Ttfstring::btnrenumClick);
    }
    // The long note of the top panel wraps rather than widening the window.
    if (QWidget* top = findChild<QWidget*>(QStringLiteral("pnltop")))
        for (QLabel* l : top->findChildren<QLabel*>())
            if (l->text().startsWith(translatetext(QStringLiteral("Sequence numbers")))) {
                l->setWordWrap(true);
                l->setMinimumWidth(360);
            }
    auto* save = addButton(QStringLiteral("btnsave"), QStringLiteral("&Save Component"));
    save->setToolTip(translatetext(QStringLiteral("Save record to standard component table for re-use")));
    // The flag tells btnsaveClick() what to store: false for the string item alone, true, from the
    // button on the hole cleaning page, for the hole cleaning aid first.
    connect(save, &QPushButton::clicked, this, [this] { btnsaveClick(false); });
    connect(addButton(QStringLiteral("btncopy"), QStringLiteral("&Copy")), &QPushButton::clicked, this,
            &Ttfstring::btncopyClick);
    connect(addButton(QStringLiteral("btnremove"), QStringLiteral("Remove duplicate records")), &QPushButton::clicked,
            this, &Ttfstring::btnremoveClick);

    cbotype_ = qobject_cast<QComboBox*>(panelControl(QStringLiteral("TYPE")));
    connect(cbotype_, &QComboBox::currentTextChanged, this, &Ttfstring::typeChanged);
    if (auto* cls = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("CLASS"))))
        connect(cls, &QLineEdit::textChanged, this, &Ttfstring::classChanged);
    // Ticking a box brings up the page with its details; unticking leaves the current page open.
    // The clicked signal comes from the user and not from setChecked(), so scrolling to a row with
    // the flag set does not pass through here.
    for (auto [box, page] : {std::pair{"chkbladeflag", "tsblade"}, std::pair{"chkcentflag", "tscent"},
                             std::pair{"chkrollerflag", "tsroller"}, std::pair{"chkhcaflag", "tshca"}})
        if (auto* chk = findChild<QCheckBox*>(QLatin1String(box)))
            connect(chk, &QCheckBox::clicked, this, [this, p = QString::fromLatin1(page)](bool on) {
                if (!loading() && on)
                    showPanelPage(p);
            });

    // Both builders come before the width limits below, which are applied by searching the panel
    // for line edits that already exist. The min() keeps a box that is narrower already: a filter
    // box limited to 60 stays at 60 and does not grow to 110.
    buildPageExtras();
    buildLibraryPanel();
    // Boxes keep to the width of their numbers; the page boxes are narrower.
    for (QLineEdit* e : editPanel()->findChildren<QLineEdit*>())
        e->setMaximumWidth(std::min(e->maximumWidth(), 110));
    if (panelPages())
        for (QLineEdit* e : panelPages()->findChildren<QLineEdit*>())
            e->setMaximumWidth(75);
    // Set after the general limits, which would otherwise cut the description box back to 110.
    if (QWidget* d = panelControl(QStringLiteral("DESC")))
        d->setMaximumWidth(260);

    // Renumbering and whole-table rewrites step through many rows. Without this test each step
    // would refilter the library and switch pages.
    table1_.afterScroll = [this](Dataset&) {
        if (!rewriting_ && !renumbering_)
            afterScroll();
    };
    table1_.afterCancel = [this](Dataset&) {
        // A copy of one row is read again (as F11), so the grid and the
        // panel show that row and not what the cancelled edit left.
        if (table1_.recordCount() == 1)
            navigator()->press(DatasetNavigator::Refresh);
        // Taken after the cancel and any refresh, so the basis describes the restored values and
        // not the abandoned ones.
        noteStrengthBasis();
        grid()->setFocus();
    };
    resize(1560, 900);
}

Ttfstring::~Ttfstring() {
    // ustc_ is a member and is destroyed as soon as this body ends, while the model is a child
    // object that lives on until the QWidget base deletes its children. Detaching it here keeps
    // the model from holding a pointer to a dead dataset in between.
    ustcModel_->setDataset(nullptr);
}

// Adds what the field list cannot describe: calculator and look-up buttons, notes, and the radio
// buttons for centraliser spacing and rotation. addBesideControl() takes the control name of a
// box, such as "EditWALLTHK", whereas panelControl() takes the field name, such as "WALLTHK".
void Ttfstring::buildPageExtras() {
    // The hole cleaning aid's calculator buttons get rows of their own: its
    // page is the widest.
    auto placeButton = [this](const QString& box, QPushButton* b) {
        if (box.startsWith(u"edithca"))
            addPanelWidget(b, QStringLiteral("tshca"), 1);
        else
            addBesideControl(box, b);
    };
    // The object name does more than label the button: btnefaClick() and btnjsaClick() receive it
    // and choose the target field from it.
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(translatetext(QLatin1String(caption)), editPanel());
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // Strength limits.
    auto* calc = button("btncalc", "Calc Strength Limits");
    connect(calc, &QPushButton::clicked, this, &Ttfstring::btncalcClick);
    if (auto* c = panelControl(QStringLiteral("COLLAPSE")))
        c->setToolTip(translatetext(QStringLiteral("Collapse under 0 load")));
    addBesideControl(QStringLiteral("EditWALLTHK"), note(QStringLiteral("Use % above for user value"), editPanel()));
    if (auto* cls = panelControl(QStringLiteral("CLASS")))
        cls->setToolTip(translatetext(QStringLiteral("[New/Premium/2=Class 2/%]")));
    // Look-ups.
    for (auto [name, box, field] :
         {std::tuple{"btnmat", "editmaterial", "MATERIAL"}, std::tuple{"btntjmat", "edittjmat", "TJMAT"},
          std::tuple{"btngrade", "editgrade", "GRADE"}}) {
        auto* b = button(name, "?");
        b->setMaximumWidth(28);
        // One handler serves the three look-ups; the field name decides which code list opens and
        // where the chosen code is written.
        connect(b, &QPushButton::clicked, this, [this, f = QString::fromLatin1(field)] { lookupClick(f); });
        addBesideControl(QLatin1String(box), b);
    }
    // Flow areas and junk slot areas.
    for (auto [name, caption, box] :
         {std::tuple{"btnefa", "Effect Flow area", "EditEFA"}, std::tuple{"btnefa2", "EFA position 2", "EditEFA2"},
          std::tuple{"btnefa3", "EFA position 3", "EditEFA3"},
          std::tuple{"Button3", "Effect Flow area", "edithcaefa"}}) {
        // btnefaClick() cuts the field name out of the button name: "btnefa2" without its first
        // three letters gives EFA2. Button3 does not fit that pattern and is matched by name
        // there, so neither kind can be renamed alone.
        auto* b = button(name, caption);
        connect(b, &QPushButton::clicked, this, [this, n = QString::fromLatin1(name)] { btnefaClick(n); });
        placeButton(QLatin1String(box), b);
    }
    for (auto [name, caption, box] :
         {std::tuple{"btnbitjsa", "Calc &JSA", "editbitjsa"}, std::tuple{"btnjsa", "Calc JSA", "editjsa"},
          std::tuple{"btncjsa", "Calc JSA", "editcjsa"}, std::tuple{"btnhcajsa", "Calc JSA", "edithcajsa"}}) {
        // btnjsaClick() compares these names to pick the diameters it starts from and the field
        // that receives the area.
        auto* b = button(name, caption);
        connect(b, &QPushButton::clicked, this, [this, n = QString::fromLatin1(name)] { btnjsaClick(n); });
        placeButton(QLatin1String(box), b);
    }
    // The button was created at the top but is placed only now, so that it stands directly above
    // the note about its inputs. An empty page name puts a widget on the main part of the panel
    // and not on a tab.
    addPanelWidget(calc, QString(), 1);
    addPanelWidget(note(QStringLiteral("Grade and Class or Wall thickness % are required for Strength Limit "
                                       "Calculations. "),
                        editPanel(), true),
                   QString(), 1);
    addPanelWidget(note(QStringLiteral("Click on EFA buttons to calc from Nozzle sizes"), editPanel(), true), QString(),
                   1);
    // Created empty because its text joins two sentences that are translated separately; note()
    // would look the joined text up as one phrase.
    auto* label22 = note(QString(), editPanel(), true);
    label22->setObjectName(QStringLiteral("Label22"));
    label22->setText(
        translatetext(QStringLiteral("Ensure top section (last in Sequence) extends above surface by "
                                     "entering a large length value up to 29,999m or 99,999ft")) +
        ' ' + translatetext(QStringLiteral("except for Coiled tubing where exact length must be entered")) + '.');
    addPanelWidget(label22, QString(), 1);

    // Page notes.
    addPanelWidget(note(QStringLiteral("Since the hole diameter is usually the same as the bit diameter, annulus flow "
                                       "is calculated through the JSA"),
                        editPanel()),
                   QStringLiteral("tsbit"));
    addPanelWidget(note(QStringLiteral("Bladed items, eg stabilisers, are part of the drill string. This data is "
                                       "required to calculate flow area"),
                        editPanel()),
                   QStringLiteral("tsblade"));

    // Centraliser spacing and rotation.
    auto* spacing = new QGroupBox(translatetext(QStringLiteral("Quantity indicates")), editPanel());
    auto* sl = new QVBoxLayout(spacing);
    auto* group = new QButtonGroup(spacing);
    // The name given here is also data for the spacing buttons: its third letter becomes the CMODE
    // code, so rbtotal stands for T, rbjoint for J and rbcent for C.
    auto radio = [&](QWidget* parent, QBoxLayout* lay, QButtonGroup* g, const char* name, const char* caption) {
        auto* rb = new QRadioButton(translatetext(QLatin1String(caption)), parent);
        rb->setObjectName(QLatin1String(name));
        g->addButton(rb);
        lay->addWidget(rb);
        return rb;
    };
    rbtotal_ = radio(spacing, sl, group, "rbtotal", "Total no centralisers in section length");
    rbjoint_ = radio(spacing, sl, group, "rbjoint", "Joints between centralisers");
    rbcent_ = radio(spacing, sl, group, "rbcent", "Centralisers per joint");
    for (QRadioButton* rb : {rbtotal_, rbjoint_, rbcent_})
        connect(rb, &QRadioButton::clicked, this, [this, rb] {
            // An empty table has no row to write to, except while its first row is being inserted:
            // then isEmpty() may still hold, but editing() is true.
            if (table1_.isEmpty() && !table1_.editing())
                return;
            // Takes the single letter after "rb", so a click on rbjoint gives "J".
            const QString mode = rb->objectName().mid(2, 1).toUpper();
            // Clicking the mode the row already has does not put the row into edit. If the edit
            // cannot be opened, the value is not written.
            if (table1_.asString(QStringLiteral("CMODE")) != mode && runGuarded([&] { table1_.editIfNeeded(); }))
                table1_.setValue(QStringLiteral("CMODE"), mode);
        });
    addPanelWidget(spacing, QStringLiteral("tscent"));
    auto* rotation = new QWidget(editPanel());
    auto* rl = new QHBoxLayout(rotation);
    rl->setContentsMargins(0, 0, 0, 0);
    // Rotation has a button group of its own, so choosing Rotating or Non Rotating does not clear
    // the choice made for spacing.
    auto* rgroup = new QButtonGroup(rotation);
    rbrot_ = radio(rotation, rl, rgroup, "rbrot", "Rotating");
    rbnrc_ = radio(rotation, rl, rgroup, "rbnrc", "Non Rotating");
    for (QRadioButton* rb : {rbrot_, rbnrc_})
        connect(rb, &QRadioButton::clicked, this, [this] {
            if (!editPanel()->isVisible() || (table1_.isEmpty() && !table1_.editing()))
                return;
            // Both buttons share this handler, so it reads the state of rbrot_ and not of the
            // button clicked: a click on rbnrc leaves rbrot_ unchecked and stores false.
            if (table1_.asBoolean(QStringLiteral("CROTATING")) != rbrot_->isChecked() &&
                runGuarded([&] { table1_.editIfNeeded(); }))
                table1_.setValue(QStringLiteral("CROTATING"), rbrot_->isChecked());
        });
    addPanelWidget(rotation, QStringLiteral("tscent"), 1);
    addPanelWidget(note(QStringLiteral("Currently only rigid centralisers are modelled") + ' ' +
                            translatetext(QStringLiteral(
                                "but uncheck this for Bow centralisers to avoid \"diameter > hole size\" errors")),
                        editPanel()),
                   QStringLiteral("tscent"), 1);
    addPanelWidget(
        note(QStringLiteral("Centralisers are sre fixed to a drill string at regular intervals."), editPanel()),
        QStringLiteral("tscent"), 1);

    auto* savehca = button("btnsavehca", "Save HCA to library");
    savehca->setToolTip(translatetext(QStringLiteral("Save record to standard component table for re-use")));
    connect(savehca, &QPushButton::clicked, this, [this] { btnsaveClick(true); });
    addPanelWidget(savehca, QStringLiteral("tshca"));
    addPanelWidget(note(QStringLiteral("Hole Cleaning Aids are individual joints that are interspersed in a drill "
                                       "string at regular intervals."),
                        editPanel()),
                   QStringLiteral("tshca"), 1);
}

// Builds the list of standard components with its scope and filter boxes. The controls all lead to
// setfilter(), while a double click or Enter on the list leads to pick(). The list remains empty
// until afterFill() loads ustc_.
void Ttfstring::buildLibraryPanel() {
    auto* box = new QGroupBox(translatetext(QStringLiteral("Standard components")), editPanel());
    box->setObjectName(QStringLiteral("pnllib"));
    auto* lay = new QVBoxLayout(box);
    auto* scope = new QHBoxLayout;
    chkall_ = new QCheckBox(translatetext(QStringLiteral("Show All or just type ")), box);
    chkall_->setObjectName(QStringLiteral("chkall"));
    cboscope_ = new QComboBox(box);
    cboscope_->setObjectName(QStringLiteral("cboscope"));
    cboscope_->setMinimumContentsLength(14);
    scope->addWidget(chkall_);
    scope->addWidget(cboscope_, 1);
    lay->addLayout(scope);
    // The clicked signal does not fire on setChecked(), so code that changes this box, as
    // labhcaClick() does, has to call setfilter() itself.
    connect(chkall_, &QCheckBox::clicked, this, &Ttfstring::setfilter);
    connect(cboscope_, &QComboBox::currentTextChanged, this, &Ttfstring::setfilter);

    auto* filters = new QGridLayout;
    // Each filter takes three grid columns, for caption, box and unit, so col 1 starts at grid
    // column 3. A unit label is made only when the caller passes a place for its pointer, and its
    // text follows the user's units in afterFill().
    auto filterBox = [&](int row, int col, const char* name, const char* caption, QLabel** unit) {
        auto* cap = new QLabel(translatetext(QLatin1String(caption)), box);
        auto* e = new QLineEdit(box);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(60);
        cap->setBuddy(e);
        filters->addWidget(cap, row, col * 3);
        filters->addWidget(e, row, col * 3 + 1);
        if (unit) {
            *unit = new QLabel(box);
            filters->addWidget(*unit, row, col * 3 + 2);
        }
        connect(e, &QLineEdit::textChanged, this, &Ttfstring::setfilter);
        return e;
    };
    // The two filters fill columns 0 to 5; the empty column 6 takes the spare width, which keeps
    // captions and boxes together.
    filters->setColumnStretch(6, 1);
    editfod_ = filterBox(0, 0, "editfod", "Minimum Pipe OD", &labfod_);
    labfod_->setObjectName(QStringLiteral("labfod"));
    editfaw_ = filterBox(1, 0, "Editfaw", "Minimum Nominal Air Wt", &labfaw_);
    labfaw_->setObjectName(QStringLiteral("labfaw"));
    editfgrd_ = filterBox(0, 1, "editfgrd", "Grade Prefix", nullptr);
    editfcon_ = filterBox(1, 1, "editfcon", "Connection  Prefix", nullptr);
    // Listens to textEdited, which setText() does not emit, so the correction cannot call itself.
    // setText() moves the cursor to the end, hence the saved position: an "x" typed into the
    // middle of a prefix leaves the cursor right behind it.
    for (QLineEdit* e : {editfgrd_, editfcon_})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
    lay->addLayout(filters);
    lay->addWidget(note(QStringLiteral("Nominal Air Weight is shown below, but Effective Air Weight, including Tool "
                                       "Joints, is copied to the item."),
                        box, true));

    ustcModel_ = new DatasetModel(this);
    ustcModel_->setColumns({{QStringLiteral("TYPE"), QStringLiteral("Type"), 11},
                            {QStringLiteral("POD"), QStringLiteral("Diam"), 6},
                            {QStringLiteral("NOMAW"), QStringLiteral("Nom AW"), 6},
                            {QStringLiteral("GRADE"), QStringLiteral("Grade"), 7},
                            {QStringLiteral("CONNECT"), QStringLiteral("Connection"), 9},
                            {QStringLiteral("DESC"), QStringLiteral("Description"), 26}});
    // Library rows are not edited in this list. They are added by btnsaveClick(), which also
    // writes them back to the library.
    ustcModel_->setReadOnly(true);
    dbgrid2_ = new DatasetGrid(box);
    dbgrid2_->setObjectName(QStringLiteral("DBGrid2"));
    dbgrid2_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrid2_->setMinimumHeight(200);
    // The list takes the room left beside the fields, not more.
    dbgrid2_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    dbgrid2_->setMinimumWidth(380);
    ustcModel_->setDataset(&ustc_);
    dbgrid2_->setDatasetModel(ustcModel_);
    lay->addWidget(new QLabel(translatetext(QStringLiteral("Double click or press enter to copy")), box));
    lay->addWidget(dbgrid2_, 1);
    connect(dbgrid2_, &QAbstractItemView::doubleClicked, this, &Ttfstring::pick);
    connect(dbgrid2_->horizontalHeader(), &QHeaderView::sectionClicked, this, &Ttfstring::sortLibrary);
    // Enter on this list is turned into pick() in handleKey().
    watchKeys(dbgrid2_, true);

    auto* panel8 = new QFrame(box);
    panel8->setObjectName(QStringLiteral("Panel8"));
    panel8->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QVBoxLayout(panel8);
    auto* labhca = new ClickLabel(
        translatetext(QStringLiteral("If a HCA item is selected, the values on the Hole Cleaning Aids Tab, below, "
                                     "will be updated. otherwise the string items will be updated      Click this box "
                                     "to switch display between HCA and item type")),
        panel8, [this] { labhcaClick(); });
    labhca->setObjectName(QStringLiteral("labhca"));
    labhca->setWordWrap(true);
    labhca->setCursor(Qt::PointingHandCursor);
    pl->addWidget(labhca);
    lay->addWidget(panel8);
    // Its notes wrap within the width of the pages rather than widening the panel.
    box->setMaximumWidth(660);
    if (panelPages())
        panelPages()->setMaximumWidth(660);
    panelSide()->addWidget(box, 1);
}

// Runs once the string rows are loaded, and again for each later fill. It renews whatever depends
// on units or lookup tables, then the next sequence number and the field hooks, and finally brings
// the panel in line with the first row.
void Ttfstring::afterFill() {
    const auto& u = data::units();
    labfod_->setText(u.dilab());
    labfaw_->setText(u.awlab());
    {
        auto loadingNow = loadingScope(false);
        // Clearing and filling the two combos changes their current text several times. With the
        // flag set, typeChanged() and setfilter() return at once and do not react to half-filled
        // lists.
        loadingLists_ = true;
        QStringList types;
        Dataset& strtyp = data::table(QStringLiteral("strtyp"));
        // Records are numbered from 1, so the loop includes recordCount(). If the type table is
        // not open, both lists stay empty and a type can still be typed by hand.
        if (strtyp.active())
            for (int r = 1; r <= strtyp.recordCount(); ++r)
                types << strtyp.valueAt(r, strtyp.fieldIndex(QStringLiteral("type"))).toString().trimmed();
        cbotype_->clear();
        cbotype_->addItems(types);
        cboscope_->clear();
        cboscope_->addItems(types);
        // The view lets go of ustc_ while it is closed, redefined and filled, so it does not read
        // a dataset whose fields are changing. It is attached again below even if the definition
        // failed.
        ustcModel_->setDataset(nullptr);
        ustc_.close();
        if (data::definetable(ustc_, kStrlib))
            showfailure(data::showtable(data::table(kStrlib), ustc_, kStrlib));
        ustcModel_->setDataset(&ustc_);
        // Has to be cleared before afterScroll() below, because setfilter() does nothing while it
        // is set and the library would start unfiltered.
        loadingLists_ = false;
    }

    table1_.setIndexFieldNames(QStringLiteral("SEQ"));
    nextseq_ = 1;
    if (!table1_.isEmpty()) {
        // With the SEQ index active the last row holds the highest number: if it is 12, the next
        // new row is offered 13. An empty table starts at 1.
        table1_.last();
        nextseq_ = table1_.asFloat(QStringLiteral("SEQ")) + 1;
    }
    // These six fields are the inputs of the strength calculation in btncalcClick(). A change to
    // one of them lets limits that were calculated follow; a field the table lacks is skipped.
    for (const char* f : {"CLASS", "WALLTHK", "POD", "PID", "GRADE", "MATERIAL"})
        if (data::Field* field = table1_.findField(QLatin1String(f)))
            field->onChange = [this](data::Field&) { strengthInputChanged(); };
    table1_.first();
    binder()->refresh();
    afterScroll();
    setWindowTitle(translatetext(QStringLiteral("String and accessory details")));
}

// Checks are waived while the code itself rewrites rows, because the table may be inconsistent
// halfway through. Renumbering is not waived: btnrenumClick() relies on a refusal here to stop.
QStringList Ttfstring::checkRow(Dataset& row, bool) {
    if (rewriting_)
        return {};
    return wellbore::checkStringRow(row);
}

void Ttfstring::rowPosted() {
    // The rewrites post rows themselves. Without this test every such post would start another
    // pass over the table and another commit; the callers do both once at the end.
    if (rewriting_ || renumbering_)
        return;
    cumulativeAndCommit();
}

// The whole copy gets its cumulative lengths after every stored row, then is saved.
void Ttfstring::cumulativeAndCommit() {
    // The pass over the rows moves the current record, so the user's row is remembered and
    // restored. A negative bookmark means there was no row to return to.
    const Dataset::Bookmark at = table1_.bookmark();
    {
        const LoadingGuard frozen(nullptr, &table1_);
        // Mutes the row checks, rowPosted() and the scroll hook for the posts made below. It is
        // cleared before commit().
        rewriting_ = true;
        runGuarded([&] { wellbore::cumulativeLengths(table1_); });
        rewriting_ = false;
        if (at >= 0)
            table1_.gotoBookmark(at);
    }
    commit();
}

void Ttfstring::rowInserted() {
    // Defaults are stored values, shown in the user's units (99999 ft is 30479.70 m).
    const QVariantMap v{{"SEQ", nextseq_},     {"LENGTH", data::shownumber(wellbore::kStringTop, 1)},
                        {"MATERIAL", "STEEL"}, {"TJMAT", "STEEL"},
                        {"PID", 0.0},          {"TJODPC", 3.0},
                        {"TJIDPC", 5.0},       {"ROUGH", 1.0},
                        {"CLASS", "N"},        {"WALLTHK", 100},
                        {"AGSPOS", 0},         {"BLADEFLAG", false},
                        {"ROLLFLAG", false},   {"CENTFLAG", false}};
    // Several defaults are strength inputs. Without the flag each assignment would look like a
    // user's change and could trigger a recalculation on a half-filled row.
    quietInputs_ = true;
    for (auto it = v.begin(); it != v.end(); ++it)
        table1_.setValue(it.key(), it.value());
    quietInputs_ = false;
    // The defaults become the starting point, so the first real change by the user is compared
    // with them.
    noteStrengthBasis();
    // Moves on when the row is opened, not when it is posted, so an insert that is cancelled still
    // uses up its number.
    nextseq_ += 1;
}

void Ttfstring::panelShown(bool inserting) {
    // The sequence is typed for a new row only; a stored row is moved by renumbering.
    binder()->setFieldReadOnly(QStringLiteral("SEQ"), !inserting);
    showPanel();
    // A new row starts at its sequence number. For a stored row that box is locked, so the focus
    // goes to the pipe diameter.
    focusField(inserting ? QStringLiteral("SEQ") : QStringLiteral("POD"));
}

void Ttfstring::focusField(const QString& field) {
    // Climbs from the control towards the panel. A tab page sits inside the stacked widget of the
    // QTabWidget, so the ancestor whose grandparent is panelPages() is the page to bring forward.
    // A control outside the tabs finds no match and simply gets the focus.
    if (QWidget* w = panelControl(field)) {
        // A field on a page shows its page first.
        for (QWidget* p = w->parentWidget(); p && p != editPanel(); p = p->parentWidget())
            if (panelPages() && p->parentWidget() && p->parentWidget()->parentWidget() == panelPages())
                panelPages()->setCurrentWidget(p);
        w->setFocus();
    }
}

// Returning true marks the key as dealt with. The keys special to this editor are tested first and
// the rest go to the base class.
bool Ttfstring::handleKey(QKeyEvent* k, bool inPanel) {
    // Tested before the others, since Enter on the library list means copying the component and
    // not whatever the base editor does with Enter.
    if (dbgrid2_->hasFocus() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        pick();
        return true;
    }
    // Opens the current row as an edit does, but goes to LENGTH, whereas panelShown() chooses the
    // pipe diameter for a stored row.
    if (!inPanel && k->key() == Qt::Key_F2) {
        startEdit();
        focusField(QStringLiteral("LENGTH"));
        return true;
    }
    // F5 is swallowed outside the panel, so it does not reach the base class.
    if (!inPanel && k->key() == Qt::Key_F5)
        return true;
    return TableEditor::handleKey(k, inPanel);
}

QString Ttfstring::fieldText(const char* field) const {
    // A missing field reads as empty text, which lets callers run before the table has been
    // defined.
    const data::Field* f = table1_.findField(QLatin1String(field));
    return f ? f->asString() : QString();
}

// Brings the panel in line with the current row: strength basis, wall thickness box, type, library
// scope and filter, tab page and spacing buttons. Besides the scroll hook, it is called directly
// after fills, copies and refused renumberings, when the hook was muted or a row change is not
// certain.
void Ttfstring::afterScroll() {
    noteStrengthBasis();
    classChanged();
    const bool was = loadingLists_;
    loadingLists_ = true; // the scope follows without a second filter pass
    const QString type = fieldText("TYPE").trimmed();
    if (cbotype_->currentText() != type)
        cbotype_->setCurrentText(type);
    // The scope combo is not editable, so setCurrentText() has no effect for a type missing from
    // its list and the previous scope stays.
    cboscope_->setCurrentText(type);
    // Put back before setfilter(), which would otherwise return without filtering. The earlier
    // value is restored, not false, so a caller that is filling the lists keeps its protection.
    loadingLists_ = was;
    setfilter();
    const auto flag = [&](const char* f) { return table1_.active() && table1_.asBoolean(QLatin1String(f)); };
    // Each later test overrides the earlier ones, so hole cleaning aids win over rollers, then
    // centralisers, then blades, then the bit. A BIT row with BLADEFLAG and HCAFLAG set opens
    // tshca. A row that matches none leaves the open page as it is.
    QString page;
    if (type == u"BIT")
        page = QStringLiteral("tsbit");
    if (flag("BLADEFLAG"))
        page = QStringLiteral("tsblade");
    if (flag("CENTFLAG"))
        page = QStringLiteral("tscent");
    if (flag("ROLLFLAG"))
        page = QStringLiteral("tsroller");
    if (flag("HCAFLAG"))
        page = QStringLiteral("tshca");
    if (!page.isEmpty())
        showPanelPage(page);
    cmodeToButtons();
}

void Ttfstring::cmodeToButtons() {
    // J selects joints between centralisers and C centralisers per joint; T, empty and unknown
    // codes select the total.
    const QString mode = fieldText("CMODE").trimmed().toUpper();
    // The empty case needs its own test because indexOf() finds an empty string at position 0,
    // which would select the J button. Setting the button by code does not emit clicked, so
    // showing a row does not write to it.
    const qsizetype at = mode.isEmpty() ? -1 : QStringLiteral("JC").indexOf(mode);
    (at == 0 ? rbjoint_ : at == 1 ? rbcent_ : rbtotal_)->setChecked(true);
}

// Keeps the wall thickness in step with the class, both while the class is typed and when another
// row is shown. It reads the box and not the field, because the typed text may not have been
// written to the row yet.
void Ttfstring::classChanged() {
    auto* cls = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("CLASS")));
    auto* wall = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("WALLTHK")));
    if (!cls || !wall)
        return;
    const QString c = cls->text().trimmed().toUpper();
    // Scrolling through rows must not alter them, so the thickness is written only to a row
    // already being edited.
    if (table1_.editing()) {
        const int now = table1_.asInteger(QStringLiteral("WALLTHK"));
        const int w = wellbore::classWallThickness(c, now);
        // Only the classes N, P and 2 set a thickness; a half-typed or unknown class leaves it
        // alone. A null value is written even if it reads as the same number, so the field does
        // not stay empty.
        if (w != now || table1_.fieldByName(QStringLiteral("WALLTHK")).isNull())
            if (c == u"N" || c == u"P" || c == u"2")
                table1_.setValue(QStringLiteral("WALLTHK"), w);
    }
    // The thickness can be typed only for class %, which stands for a user value; for the other
    // classes the box is locked.
    enabledbedit(wall, c == u"%");
}

// Follows the type while the user picks or types it. The guard skips changes made by loading and
// by afterScroll(), which sets the scope and filter itself.
void Ttfstring::typeChanged(const QString& type) {
    if (loading() || loadingLists_)
        return;
    if (type.trimmed() == u"BIT")
        showPanelPage(QStringLiteral("tsbit"));
    cboscope_->setCurrentText(type.trimmed());
    // Called directly as well, since the scope combo emits no change when it already shows this
    // type or does not have it in its list.
    setfilter();
}

// Rebuilds the library filter from the scope and the four filter boxes. It runs at each keystroke,
// so the boxes may hold unfinished input.
void Ttfstring::setfilter() {
    if (loading() || loadingLists_ || !ustc_.active())
        return;
    wellbore::ComponentFilter f;
    f.typeOnly = !chkall_->isChecked();
    f.type = cboscope_->currentText();
    f.minOd = editfod_->text();
    f.minAirWeight = editfaw_->text();
    f.gradePrefix = editfgrd_->text();
    f.connectionPrefix = editfcon_->text();
    const QString text = wellbore::componentFilterText(f);
    // No condition at all means the whole library is shown. A filter text that is refused changes
    // nothing below, so the list keeps its present state.
    if (text.isEmpty()) {
        ustc_.setFiltered(false);
    } else if (ustc_.setFilter(text).ok()) {
        ustc_.setFiltered(true);
        ustc_.first();
    }
}

// Sorts within each type: a click on the Nom AW column gives the index "type;nomaw", while a click
// on Type gives plain "type".
void Ttfstring::sortLibrary(int column) {
    const QString field = ustcModel_->fieldAt(column).toLower();
    if (field.isEmpty())
        return;
    // Holds back updates of the list until the method ends, so it is not redrawn for each of the
    // steps below.
    const LoadingGuard frozen(nullptr, &ustc_);
    ustc_.setFiltered(false);
    ustc_.setIndexFieldNames(field == u"type" ? field : QStringLiteral("type;") + field);
    if (!chkall_->isChecked() &&
        ustc_.setFilter(QStringLiteral("type=") + Dataset::quoted(data::rtrim(cboscope_->currentText()))).ok())
        ustc_.setFiltered(true);
}

// Switches the list between hole cleaning aids and the type of the current item. The way to HCA
// also clears "Show All", since the scope has no effect while that is ticked.
void Ttfstring::labhcaClick() {
    if (cboscope_->currentText() != u"HCA") {
        chkall_->setChecked(false);
        cboscope_->setCurrentText(QStringLiteral("HCA"));
        setfilter();
        showPanelPage(QStringLiteral("tshca"));
    } else {
        cboscope_->setCurrentText(cbotype_->currentText());
        setfilter();
    }
}

// Copies the selected library component into the current row. pickComponent() reports whether it
// was a hole cleaning aid, which fills the HCA fields and ends there; any other component also
// gets limits for its class.
void Ttfstring::pick() {
    if (!ustc_.active() || ustc_.isEmpty() || !table1_.active())
        return;
    // Text still waiting in the boxes is written first. Done after the copy, it would overwrite
    // the values just taken from the library.
    if (!binder()->writeAll() || !runGuarded([&] { table1_.editIfNeeded(); }))
        return;
    bool hca = false;
    // The copy sets diameters, grade and other strength inputs one after another. With the flag
    // set, the limits are not recalculated from a mixture of the old item and the new one.
    quietInputs_ = true;
    runGuarded([&] { hca = wellbore::pickComponent(ustc_, table1_); });
    quietInputs_ = false;
    showPanel();
    if (hca) {
        showPanelPage(QStringLiteral("tshca"));
        focusField(QStringLiteral("HCALEN"));
    } else {
        wellbore::PickedLimits limits;
        quietInputs_ = true;
        runGuarded(
            [&] { limits = wellbore::pickedClassLimits(ustc_, table1_, data::table(QStringLiteral("grades"))); });
        // Stays inside the quiet section because it may write WALLTHK, itself a strength input.
        classChanged();
        quietInputs_ = false;
        // From here on the picked values are the basis, so a later change to the diameter or grade
        // is compared with this component and not with the item it replaced.
        noteStrengthBasis();
        focusField(QStringLiteral("LENGTH"));
        if (!limits.message.isEmpty())
            showmessage(limits.message);
    }
}

// Adds the current row to the component library, with its hole cleaning aid first when hca is
// true.
void Ttfstring::btnsaveClick(bool hca) {
    // The library receives the posted row. If the checks refuse it, the row is still in edit
    // afterwards and nothing is saved.
    if (!binder()->writeAll() || !runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    if (table1_.isEmpty())
        return;
    Dataset& strlib = data::table(kStrlib);
    // Shared by both kinds of component: adds the row to the working copy, carries that over to
    // the library table and then writes the library. Each step depends on the one before, and the
    // first failure is reported.
    auto store = [&](const std::function<void()>& add) {
        const bool wasFiltered = ustc_.filtered();
        const LoadingGuard frozen(nullptr, &ustc_);
        // The filter is lifted so that the new component is added to the full list even if it
        // would not match the current filter. It is put back at the end, whether or not saving
        // worked.
        ustc_.setFiltered(false);
        bool ok = runGuarded(add);
        if (ok) {
            Status st = data::storetable(strlib, ustc_, kStrlib);
            if (st)
                st = data::savesys(strlib, kStrlib);
            if (!st)
                showmessage(st.message());
        }
        ustc_.setFiltered(wasFiltered);
    };
    // Stored before the question below is asked, so answering that with Cancel still leaves the
    // hole cleaning aid in the library.
    if (hca)
        store([&] { wellbore::appendHcaComponent(ustc_, table1_); });
    // The row's own type is offered as the answer, so accepting it unchanged files the component
    // under the same type.
    QString answer = fieldText("TYPE").trimmed();
    const bool ok = inputquery(
        translatetext(QStringLiteral("Save component")),
        translatetext(QStringLiteral("Enter Type for the new component (Max 8 characters, case ignored")) + ')', answer,
        this);
    // Types are kept in upper case. An answer made up of blanks becomes empty and counts as a
    // cancel.
    answer = answer.toUpper().trimmed();
    // Cancel cancels: nothing more is saved.
    if (!ok || answer.isEmpty())
        return;
    store([&] { wellbore::appendComponent(ustc_, table1_, answer); });
}

// The look-up window takes its parameters from the shared context: xstring names the code list and
// xfilter narrows it. An empty result means nothing was chosen.
void Ttfstring::lookupClick(const QString& field) {
    shell::Context& ctx = shell::context();
    auto* box = qobject_cast<QLineEdit*>(panelControl(field));
    const QString text = box ? box->text() : QString();
    if (field == u"GRADE") {
        ctx.xstring = QStringLiteral("GRD");
        const QString material = fieldText("MATERIAL");
        auto* matBox = qobject_cast<QLineEdit*>(panelControl(QStringLiteral("MATERIAL")));
        // Uses the material as it stands in the box, so grades match a material just typed but not
        // yet written to the row. With STEEL in the box only the grades for STEEL are listed; a
        // blank material lists them all.
        const QString m = matBox ? matBox->text() : material;
        ctx.xfilter = data::isblank(m) ? QString() : QStringLiteral("material=") + Dataset::quoted(m.trimmed());
    } else {
        ctx.xstring = QStringLiteral("MAT");
        // The context is shared, so a material filter left behind by a grade look-up would
        // otherwise apply to this list as well.
        ctx.xfilter.clear();
    }
    const QString code = lookupcode(this, text);
    if (code.isEmpty())
        return;
    // The order matters: pending box text goes into the row first, then the chosen code replaces
    // it in this field.
    if (binder()->writeAll() && runGuarded([&] { table1_.editIfNeeded(); }))
        table1_.setValue(field, code);
}

// Calculates the four strength limits from the row's diameters, class, wall thickness, material
// and grade, and replaces whatever limits are there, typed ones included, hence the question
// first.
void Ttfstring::btncalcClick() {
    if (ask(translatetext(QStringLiteral("Warning: Existing Collapse, Burst, Tension and Torque limits will be "
                                         "replaced by calculated values")),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning) != QMessageBox::Ok)
        return;
    if (!binder()->writeAll() || !table1_.active() || (table1_.isEmpty() && !table1_.editing()))
        return;
    const auto& u = data::units();
    wellbore::StrengthRequest req;
    // The row holds values in the user's units. Dividing by the diameter factor gives the unit the
    // calculation works in, and the results are multiplied by their own factors on the way back.
    req.od = table1_.asFloat(QStringLiteral("POD")) / u.difac();
    req.id = table1_.asFloat(QStringLiteral("PID")) / u.difac();
    req.cls = fieldText("CLASS");
    req.wall = table1_.asFloat(QStringLiteral("WALLTHK"));
    req.material = fieldText("MATERIAL");
    req.grade = fieldText("GRADE");
    const wellbore::StrengthOutcome out = wellbore::strengthlimits(req, data::table(QStringLiteral("grades")));
    // When an input is missing or unsuitable, the outcome names the message and the field to
    // correct. The row has not been put into edit yet, so it is left as it was.
    if (!out.calculated) {
        if (!out.message.isEmpty())
            showmessage(out.message);
        if (!out.focus.isEmpty() && editPanel()->isVisible())
            focusField(out.focus);
        return;
    }
    if (!runGuarded([&] { table1_.editIfNeeded(); }))
        return;
    // Each limit is kept as its category shows it (pressure, torque, force
    // decimals), not with the single-precision tail of the strength unit.
    auto value = [](double v, double factor, int decimals) {
        // With a factor of 1 and one decimal, 1234.5678 is kept as 1234.6. A negative limit is
        // replaced by -999 before the factor is applied, and a negative number of decimals counts
        // as none.
        const double shown = (v < 0 ? -999.0 : double(float(v))) * factor;
        return QString::number(shown, 'f', std::max(decimals, 0)).toDouble();
    };
    table1_.setValue(QStringLiteral("COLLAPSE"), value(out.limits.collapse, u.prfac(), u.prdec()));
    table1_.setValue(QStringLiteral("BURST"), value(out.limits.burst, u.prfac(), u.prdec()));
    table1_.setValue(QStringLiteral("TUBTRQ"), value(out.limits.torsion, u.tqfac(), u.tqdec()));
    table1_.setValue(QStringLiteral("TUBTENS"), value(out.limits.tension, u.wtfac(), u.wtdec()));
    // The new limits belong to exactly these inputs, which lets strengthInputChanged() recognise
    // them as calculated later on.
    noteStrengthBasis();
}

// The limits the row holds now belong to its inputs now.
void Ttfstring::noteStrengthBasis() {
    // A row being inserted counts even if the table is still empty. Without a row the basis is
    // cleared, and strengthInputChanged() then does nothing.
    if (table1_.active() && (table1_.editing() || !table1_.isEmpty()))
        strengthBasis_ = wellbore::strengthinputs(table1_);
    else
        strengthBasis_.reset();
}

// A strength input changed while the row is edited: limits that came from the
// calculation follow it, limits the user typed stay.
void Ttfstring::strengthInputChanged() {
    // Only a change made by the user to a row in edit counts. Loading, rewriting, renumbering and
    // the quiet sections set the same fields, but handle the limits themselves or leave them
    // alone.
    if (loading() || rewriting_ || renumbering_ || quietInputs_ || !strengthBasis_ || !table1_.editing())
        return;
    // Copied first, because noteStrengthBasis() overwrites the member. followstrength() needs the
    // old inputs to tell whether the present limits came from them.
    const wellbore::StrengthRequest before = *strengthBasis_;
    noteStrengthBasis();
    if (strengthBasis_ && *strengthBasis_ != before)
        runGuarded([&] { wellbore::followstrength(before, table1_, data::table(QStringLiteral("grades"))); });
}

// Opens the junk slot area calculator with diameters from the row and stores the result in the
// field that belongs to the button pressed.
void Ttfstring::btnjsaClick(const QString& button) {
    if (!binder()->writeAll() || !table1_.active())
        return;
    const auto& u = data::units();
    shell::Context& ctx = shell::context();
    Tdfjsacalc& dlg = dfjsacalc(this);
    // Zero marks "no result": if the dialog closes without setting an area, the test after exec()
    // leaves the row untouched.
    ctx.xsingle = 0;
    dlg.blade = 0;
    // The body starts as the pipe diameter for every button; the hole cleaning aid replaces it
    // below with its own pipe diameter.
    dlg.body = float(table1_.asFloat(QStringLiteral("POD")) / u.difac());
    QString target = QStringLiteral("JSA");
    if (button == u"btnjsa") {
        dlg.blade = float(table1_.asFloat(QStringLiteral("BLDDIAM")) / u.difac());
    } else if (button == u"btncjsa") {
        target = QStringLiteral("CJSA");
        dlg.blade = float(table1_.asFloat(QStringLiteral("CDIAM")) / u.difac());
    } else if (button == u"btnbitjsa") {
        // A bit has no separate blade diameter in the row, so its own diameter is used.
        dlg.blade = float(table1_.asFloat(QStringLiteral("POD")) / u.difac());
    } else if (button == u"btnhcajsa") {
        target = QStringLiteral("HCAJSA");
        dlg.blade = float(table1_.asFloat(QStringLiteral("HCABLDDIAM")) / u.difac());
        dlg.body = float(table1_.asFloat(QStringLiteral("HCAPOD")) / u.difac());
    }
    dlg.exec();
    if (ctx.xsingle > 0 && runGuarded([&] { table1_.editIfNeeded(); }))
        table1_.setValue(target, double(ctx.xsingle) * u.nafac());
}

// Opens the nozzle calculator, which hands back the flow area in xsingle and a description of the
// nozzles in xstring.
void Ttfstring::btnefaClick(const QString& button) {
    if (!binder()->writeAll() || !table1_.active())
        return;
    shell::Context& ctx = shell::context();
    // Both results are cleared before the dialog opens. A description that is still blank
    // afterwards means nothing was calculated, and a value left by an earlier use cannot be taken
    // for a new one.
    ctx.xstring.clear();
    ctx.xsingle = 0;
    dfnozcalc(this).exec();
    if (data::isblank(ctx.xstring) || !runGuarded([&] { table1_.editIfNeeded(); }))
        return;
    const auto& u = data::units();
    // "btnefa3" becomes EFA3 and "btnefa" becomes EFA; Button3 belongs to the hole cleaning aid.
    const QString target = button == u"Button3" ? QStringLiteral("HCAEFA") : button.mid(3, 8).trimmed().toUpper();
    table1_.setValue(target, data::texttofloat(data::floattrim(double(ctx.xsingle) * u.nafac(), 8, u.nadec())));
    // The row has one nozzle description, and it goes with the first position; the areas for
    // positions 2 and 3 and for the hole cleaning aid leave it unchanged.
    if (target == u"EFA")
        table1_.setValue(QStringLiteral("NOZDESC"), ctx.xstring);
}

void Ttfstring::btnremoveClick() {
    const QString text = translatetext(QStringLiteral("Occasionally string records may get duplicated including "
                                                      "sequence numbers.")) +
                         '\n' +
                         translatetext(QStringLiteral("This option will remove records with duplicate sequence, "
                                                      "length and description.")) +
                         '\n' + translatetext(QStringLiteral("Proceed?"));
    if (ask(text, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // A row still being edited is posted first so that it takes part in the comparison. If it is
    // refused, no rows are removed.
    if (!runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    {
        auto loadingNow = loadingScope();
        rewriting_ = true;
        runGuarded([&] { wellbore::removeDuplicateRows(table1_); });
        rewriting_ = false;
    }
    // The cumulative lengths are recomputed because the removed rows no longer add to them, and
    // the result is saved in the same step.
    cumulativeAndCommit();
}

// Renumbers the sequence over the whole table, then saves once. A row in edit must be posted
// first, and a refusal there ends the action before any number changes.
void Ttfstring::btnrenumClick() {
    if (!runGuarded([&] { table1_.postIfNeeded(); }) || table1_.editing())
        return;
    // Keeps the user from moving or editing through the navigator while the rows are being
    // renumbered; it is enabled again on both outcomes.
    navigator()->setEnabled(false);
    // Every renumbered row passes the row check. The first one refused keeps
    // its number and ends the renumbering, and nothing is written: the table
    // file keeps its rows until the user mends that one.
    renumbering_ = true;
    const bool refused = !runGuarded([&] { data::resequence(table1_, QStringLiteral("SEQ")); });
    // The refused row is still in edit with its new number, so it is cancelled to get the old one
    // back. renumbering_ is still set at this point, which keeps the scroll hook quiet.
    if (refused && table1_.editing())
        runGuarded([&] { table1_.cancel(); });
    renumbering_ = false;
    navigator()->setEnabled(true);
    // After a refusal the panel is brought up to date by hand, because the scroll hook was muted
    // while the rows were stepped through.
    if (!refused)
        cumulativeAndCommit();
    else
        afterScroll();
}

// Replaces the string with a copy from another place chosen by the user; an empty directory means
// the choice was cancelled.
void Ttfstring::btncopyClick() {
    const QString dir = chooseCopyDirectory(QStringLiteral("String definition"), kString);
    if (dir.isEmpty())
        return;
    Status st;
    {
        HourglassCursor hourglass;
        auto loadingNow = loadingScope();
        // The imported rows arrive without row checks and without a commit for each; the totals
        // and the single commit follow below.
        rewriting_ = true;
        st = data::importtable(stored(), table1_, kString, kString, dir);
        // The accompanying scenario value is fetched only if the rows themselves came across.
        if (st)
            st = data::importscenvalue(kString, dir);
        rewriting_ = false;
        table1_.setIndexFieldNames(QStringLiteral("SEQ"));
        table1_.first();
    }
    // Reported after the block has ended, so the hourglass is gone and loading is over before the
    // message appears.
    if (!st)
        showmessage(st.message());
    if (!table1_.isEmpty())
        cumulativeAndCommit();
    // The scroll hook was muted during the import, so the panel is matched to the first imported
    // row here, or cleared of the old one if there are no rows.
    afterScroll();
}

} // namespace zelkor::app
