// The planning window: its frame, the Start, grid and recalculation pages, the
// page moves, the grid of stations and the run. Each method page has its own
// file (tpfplan2d, tpfplan3dauto, tpfplanmanual, tpfplanmulti).

#include "pathplan/tpfpathplan.h"
#include "pathplan/planparts.h"

#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/trigdeg.h"
#include "data/typedinput.h"
#include "data/units.h"
#include "pathplan/doubleturn.h"
#include "pathplan/multitarget.h"
#include "pathplan/pathplanhooks.h"
#include "pathplan/sections.h"
#include "pathplan/single.h"
#include "pathplan/solve2d.h"
#include "pathplan/stdpathplots.h"
#include "shell/context.h"
#include "shell/translate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>
#include <vector>

namespace zelkor::app {

using namespace planparts;

namespace {

using pathplan::PlanStation;
using shell::translatetext;

// What the user typed into the method pages, kept for the rest of the
// session whichever caller made and dropped the window; each form keeps its own.
struct TypedState {
    // Keyed by object name, so a renamed box loses its kept value. The text and enabled maps are
    // filled from line edits, the checked map from checkable buttons. The saved flag tells a form
    // that has been closed before from an entry that was merely created by looking it up.
    QHash<QString, QString> text;
    QHash<QString, bool> enabled;
    QHash<QString, bool> checked;
    bool saved = false;
};
// The static hash lives until the program ends, which is what carries typed values from one window
// object to the next. Its key is the window's object name, so "pfpathplan" and "dfpathplan" don't
// overwrite each other's values.
QHash<QString, TypedState>& typedForms() {
    static QHash<QString, TypedState> s;
    return s;
}
// Looking up an unknown form inserts an empty entry whose saved flag is false, and the constructor
// then keeps its built-in defaults. The reference points into the hash, so don't hold it across a
// call that could add or clear entries.
TypedState& typed(const QString& form) {
    return typedForms()[form];
}

// Boxes of the Start page that show the scenario record: never kept.
bool scenarioBox(const QString& name) {
    // formShow fills these six from the scenario record at each showing. Restoring old typed text
    // into them would show values that belong to another state of the scenario.
    static const QStringList names{"editrotfact",  "editelevfact", "editplandir",
                                   "editnorthref", "editeastref",  "edittvdref"};
    return names.contains(name);
}

// The grid's columns: field, title, and how the value is written.
enum class Col { Depth, Plain, North, East, Length, Dogleg, Key, Text };
// The kind decides in refreshgrid which reference shift, width and alignment a value gets; the
// title passes through tr_ when the header is built.
struct GridColumn {
    const char* field;
    const char* title;
    Col kind;
};
// The order here is the column order on screen. Both the header and the row loop take their count
// from this table, so a new column needs just an entry whose field exists in the path table.
constexpr GridColumn kGridColumns[] = {
    {"DEPTH", "Depth", Col::Depth},    {"INC", "Inclination", Col::Plain},   {"AZI", "Azimuth", Col::Plain},
    {"DOGLEG", "DogLeg", Col::Dogleg}, {"TVD", "TVD", Col::Depth},           {"NORTH", "North", Col::North},
    {"EAST", "East", Col::East},       {"REACH", "Reach", Col::Length},      {"UNWRAPPED", "Unwrap", Col::Length},
    {"VSECT", "V/Sect", Col::Length},  {"ACTDIR", "Dir", Col::Plain},        {"CUMDOGLEG", "Cum D/L", Col::Plain},
    {"KEYPNT", "Key Point", Col::Key}, {"REMARK", "Description", Col::Text},
};

} // namespace

// --- Building ------------------------------------------------------------------

Tpfpathplan::Tpfpathplan(QWidget* parent) : Tpfpathplan(parent, false) {}

// The order matters: the object name comes first because it is the key to the kept values, the
// tables are defined before the widgets that show them, and the kept values go in last so that
// they override the defaults set by the page builders and by this constructor.
Tpfpathplan::Tpfpathplan(QWidget* parent, bool secondForm) : QDialog(parent), second_(secondForm) {
    setObjectName(second_ ? QStringLiteral("dfpathplan") : QStringLiteral("pfpathplan"));
    setWindowTitle(tr_("Well path planning"));
    data::definetable(path_, QStringLiteral("path"));
    data::definetable(tort_, QStringLiteral("pcsect"));
    buildWindow();
    // Coordinates start relative; the surface boxes of the pages are inputs.
    radio("rbrel")->setChecked(true);
    // Both coordinate modes leave these surface boxes open for typing; fillSurfaceBoxes merely
    // proposes a value when a page is entered.
    for (const char* n : {"edit2dsurfn", "edit2dsurfe", "edit3dasurfn", "edit3dasurfe", "editvertn", "editverte"})
        enableedit(edit(n), true);
    labrel_->setText(tr_("North and East are relative"));
    labreldep_->setText(tr_("Depths are RKB"));
    // The sample targets of the multiple-target page are for the developers.
    if (!shell::context().developer)
        for (const char* col : {"Editmtnorth", "Editmteast", "Editmttvd"})
            for (int k = 1; k <= 8; ++k)
                if (auto* e = findChild<QLineEdit*>(QLatin1String(col) + QString::number(k)))
                    e->clear();

    TypedState& t = typed(objectName());
    if (t.saved) {
        // A box without a kept entry, for instance one whose name was not there when the state was
        // saved, keeps its default. The enabled state is restored along with the text, because it
        // depends on radio choices whose click handlers don't run here.
        for (QLineEdit* e : findChildren<QLineEdit*>()) {
            const QString n = e->objectName();
            if (scenarioBox(n) || !t.text.contains(n))
                continue;
            e->setText(t.text.value(n));
            enableedit(e, t.enabled.value(n));
        }
        // Only buttons kept as checked are set. For radio buttons this is enough, as checking one
        // in an exclusive group unchecks its neighbours.
        for (QAbstractButton* b : findChildren<QAbstractButton*>())
            if (b->isCheckable() && t.checked.value(b->objectName()))
                b->setChecked(true);
        relcoords = radio("rbrel")->isChecked();
        // setChecked does not emit clicked, so the slot is called by hand to bring the label, the
        // shared flag and the grid in line with the restored choice.
        coordinateClick();
    }
}

// The child widgets still exist in this body, since Qt deletes them later in the base class
// destructors; that is why their texts can still be collected here. The values are kept however
// the window was left, whether or not a calculation was run.
Tpfpathplan::~Tpfpathplan() {
    TypedState& t = typed(objectName());
    t.saved = true;
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (e->objectName().isEmpty() || scenarioBox(e->objectName()))
            continue;
        t.text.insert(e->objectName(), e->text());
        t.enabled.insert(e->objectName(), e->isEnabled());
    }
    // The path type is chosen afresh each time.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->isCheckable() && !b->objectName().isEmpty() && !pathTypes_.contains(b))
            t.checked.insert(b->objectName(), b->isChecked());
}

// Windows created afterwards start from the built-in defaults. A window that is open during the
// call still stores its boxes when it is destroyed.
void Tpfpathplan::forgetTyped() {
    typedForms().clear();
}

// Boxes are found by object name among all descendants, so names must be unique in the window and
// a box must already be parented under it. An unknown name gives null, which setText, num, readBox
// and editempty accept.
QLineEdit* Tpfpathplan::edit(const char* name) const {
    return findChild<QLineEdit*>(QLatin1String(name));
}

QRadioButton* Tpfpathplan::radio(const char* name) const {
    return findChild<QRadioButton*>(QLatin1String(name));
}

// Makes the named buttons exclusive and gives them one shared slot. The connection is to clicked,
// which setChecked does not emit, so code that checks one of these buttons itself must also call
// the slot. The buttons must already be descendants of the window, because radio looks them up by
// name.
void Tpfpathplan::choice(std::initializer_list<const char*> buttons, void (Tpfpathplan::*slot)()) {
    auto* group = new QButtonGroup(this);
    for (const char* name : buttons) {
        QRadioButton* b = radio(name);
        group->addButton(b);
        connect(b, &QRadioButton::clicked, this, slot);
    }
}

// Enables one of two alternative sets of boxes, disables the other, and puts the cursor in the
// first box of the enabled set. Neither list may be empty, since its first element is read without
// a test.
void Tpfpathplan::chooseBoxes(bool first, std::initializer_list<const char*> firstBoxes,
                              std::initializer_list<const char*> secondBoxes) {
    for (const char* name : firstBoxes)
        enableedit(edit(name), first);
    for (const char* name : secondBoxes)
        enableedit(edit(name), !first);
    edit(*(first ? firstBoxes : secondBoxes).begin())->setFocus();
}

// Stops at the first empty box, so the user gets one message and the cursor lands in that box.
// Hidden and disabled boxes pass, because editempty does not count them as missing.
bool Tpfpathplan::boxesFilled(std::span<const std::pair<const char*, const char*>> boxes) {
    for (const auto& [box, caption] : boxes)
        if (editempty(edit(box), QLatin1String(caption)))
            return false;
    return true;
}

// Checks the surface and target boxes and, for a target given by offset, also works out the
// target. The result goes into the target North and East boxes as text, so later code can read the
// target the same way in both modes. Messages appear for the first missing value only.
bool Tpfpathplan::validTarget(const TargetBoxes& b, bool byOffset) {
    if (editempty(edit(b.surfn), QStringLiteral("Surface North")) ||
        editempty(edit(b.surfe), QStringLiteral("Surface East")))
        return false;
    if (!byOffset)
        return !editempty(edit(b.targn), QStringLiteral("Target North")) &&
               !editempty(edit(b.targe), QStringLiteral("Target East"));
    if (editempty(edit(b.depart), QStringLiteral("Target Offset Distance")) ||
        editempty(edit(b.azi), QStringLiteral("Target Offset Azimuth")))
        return false;
    const double dist = num(b.depart);
    const double az = num(b.azi);
    // North takes the cosine and East the sine, as azimuth runs clockwise from North. With the
    // surface at 100, 200, a distance of 500 and an azimuth of 90 degrees, North stays 100 + 0 =
    // 100 and East becomes 200 + 500 = 700.
    setText(b.targn, data::ltrim(data::floattrim(num(b.surfn) + dist * data::cosd(az), 12, 2)));
    setText(b.targe, data::ltrim(data::floattrim(num(b.surfe) + dist * data::sind(az), 12, 2)));
    return true;
}

double Tpfpathplan::num(const char* name) const {
    // The boxes of a run were read whole before it: see pageBoxesRead.
    QLineEdit* e = edit(name);
    // Unreadable text is not reported here, so call this after the boxes have been checked. The
    // number comes back as typed, in display units; a caller that needs stored units divides by
    // lnfac, as formShow does.
    return e ? data::readtypednumber(e->text()).value : 0.0;
}

// A box that does not exist counts as read with the value 0. On false the caller must stop before
// it changes anything, as btncalcClick does.
bool Tpfpathplan::readBox(const char* name, const QString& caption, double& value, int unitType) {
    QLineEdit* e = edit(name);
    value = 0;
    return !e || boxnumber(e, caption, value, unitType);
}

namespace {

// The boxes holding text rather than a number.
bool isTextBox(const QLineEdit* e) {
    // These boxes are left out of the numeric check in pageBoxesRead, which would otherwise stop
    // the run on ordinary text. A new text box on a method page has to be added here.
    static const QStringList names{"edit3dtdesc", "edit3dtfseq", "edit3dsseq", "edit3ddseq"};
    return names.contains(e->objectName());
}

// "=" in a target row's rate or hold copies the row before.
bool copiesRowBefore(const QLineEdit* e, const QString& text) {
    // The comparison of names is case sensitive, which is why the two prefixes are spelled with
    // different first letters. The text must be exactly "=" after trimming; something like "=5" is
    // still checked as a number.
    return text == u"=" && (e->objectName().startsWith(QLatin1String("Editmtbuild")) ||
                            e->objectName().startsWith(QLatin1String("editmtkick")));
}

// The caption the user sees for a box: its accessible name, else the nearest
// label or button left of it in its grid row.
QString boxCaption(QLineEdit* e) {
    QString caption = e->accessibleName();
    if (caption.isEmpty() && e->parentWidget())
        for (auto* grid : e->parentWidget()->findChildren<QGridLayout*>()) {
            // The parent can hold several grids, nested ones included; indexOf gives -1 for those
            // that don't contain the box. The search ends with the first grid that does.
            const int at = grid->indexOf(e);
            if (at < 0)
                continue;
            int row = 0, col = 0, rows = 0, cols = 0;
            grid->getItemPosition(at, &row, &col, &rows, &cols);
            // Walks left from the box over empty cells and labels without text. Any other kind of
            // widget, such as another edit box, ends the walk, so that a caption belonging to the
            // neighbour is not taken for this box.
            for (int c = col - 1; c >= 0 && caption.isEmpty(); --c) {
                QLayoutItem* left = grid->itemAtPosition(row, c);
                QWidget* w = left ? left->widget() : nullptr;
                if (auto* l = qobject_cast<QLabel*>(w))
                    caption = l->text();
                else if (auto* b = qobject_cast<QAbstractButton*>(w))
                    caption = b->text();
                else if (w)
                    break;
            }
            break;
        }
    // Removes the accelerator mark and trailing colons, so a label "Target &North:" is reported as
    // "Target North". When nothing is left, the object name is used, so the message still
    // identifies the box.
    caption.remove(u'&');
    caption = caption.simplified();
    while (caption.endsWith(u':'))
        caption.chop(1);
    return caption.isEmpty() ? e->objectName() : caption.trimmed();
}

} // namespace

// Checks the page's numeric boxes before a run, because num reports nothing itself. Boxes the user
// can't fill in at the moment (disabled, read-only or hidden) are passed over, as are text boxes
// and the edits inside tables and combo boxes.
bool Tpfpathplan::pageBoxesRead(QWidget* p) {
    if (!p)
        return true;
    for (QLineEdit* e : p->findChildren<QLineEdit*>()) {
        if (!e->isEnabled() || e->isReadOnly() || !e->isVisibleTo(this) || isTextBox(e) ||
            qobject_cast<QAbstractItemView*>(e->parentWidget()) || e->parentWidget()->inherits("QComboBox"))
            continue;
        const QString text = e->text().trimmed();
        // An empty box passes here: whether a value is required depends on the method, and
        // editempty asks that question separately.
        if (text.isEmpty() || copiesRowBefore(e, text) || data::readtypednumber(text).read)
            continue;
        double value = 0;
        // The text is already known to be unreadable, so the value is discarded; the call is made
        // to report the box under the caption the user sees. Checking ends here, so one bad box is
        // dealt with at a time.
        boxnumber(e, boxCaption(e), value);
        return false;
    }
    return true;
}

void Tpfpathplan::setText(const char* name, const QString& text) {
    if (QLineEdit* e = edit(name))
        e->setText(text);
}

void Tpfpathplan::buildWindow() {
    auto* top = new QVBoxLayout(this);
    // The window: the pages on the left, the stations or a plot on the right.
    // The second form: the stations below the pages.
    auto* split = new QSplitter(second_ ? Qt::Vertical : Qt::Horizontal, this);
    top->addWidget(split, 1);

    // A widget created with the splitter as parent is added to it at once, so the order of
    // creation fixes the positions: pcmain_ is index 0 and pcright_ index 1, which the stretch
    // factors further down rely on.
    pcmain_ = new QTabWidget(split);
    pcmain_->setObjectName(QStringLiteral("pcmain"));
    // With the tab bar hidden, the user can't change pages directly; moves go through showpage,
    // which also keeps the buttons in step.
    pcmain_->tabBar()->hide();
    struct P {
        const char* name;
        const char* caption;
        QWidget* w;
    };
    QWidget* recalc = buildRecalcPage();
    std::vector<P> pages{P{"tsstart", "Start", buildStartPage()},
                         P{"tsvert", "tsvert", buildVertPage()},
                         P{"ts2d", "2D path", build2dPage()},
                         P{"ts3dauto", "3D Auto path", build3dAutoPage()},
                         P{"ts3dman", "3D Manual path", build3dManPage()},
                         P{"tsmulti", "Multiple targets", buildMultiPage()},
                         P{"tsrecalc", "Recalculate path", recalc}};
    QWidget* tort = nullptr;
    if (!second_) {
        tort = new QWidget;
        new QVBoxLayout(tort);
        pages.push_back(P{"tstort", "Add tortuosity", tort});
    }
    for (const P& p : pages) {
        // These object names are what page() searches for and what btncalcClick compares to choose
        // a run, so they can't be changed here alone.
        p.w->setObjectName(QLatin1String(p.name));
        pcmain_->addTab(p.w, tr_(p.caption));
        // The multiple-target page, and every method page of the second form,
        // has its own exit button.
        const QLatin1String name(p.name);
        if (second_ ? name != u"tsstart" : name == u"tsmulti")
            addExit(p.w);
    }

    pcright_ = new QTabWidget(split);
    pcright_->setObjectName(QStringLiteral("pcright"));
    pcright_->tabBar()->hide();
    QWidget* gridPage = buildGridPage();
    gridPage->setObjectName(QStringLiteral("tsgrid"));
    pcright_->addTab(gridPage, tr_("Table"));
    QWidget* pane = nullptr;
    if (!second_) {
        auto* plotPage = new QWidget;
        auto* pl = new QVBoxLayout(plotPage);
        auto* plotButtons = new QHBoxLayout;
        for (const auto& [name, caption] :
             std::initializer_list<std::pair<const char*, const char*>>{{"btnplan", "&Plan"},
                                                                        {"btnvertsect", "&VS"},
                                                                        {"btnunwrapped", "&Unwrap"},
                                                                        {"btnreach", "&Reach"},
                                                                        {"btn3d", "&3D"},
                                                                        {"btncomposite", "C&omposite"},
                                                                        {"btndogleg", "&Dogleg"}}) {
            auto* b = new QPushButton(tr_(caption), plotPage);
            b->setObjectName(QLatin1String(name));
            b->setToolTip(tr_("Generate plot definitions"));
            b->setAutoDefault(false);
            // The plot code is the button name without "btn", in capitals: "btnvertsect" gives
            // "VERTSECT". The cut at 10 characters affects none of the present names, the longest
            // remainder being 9.
            const QString code = QString::fromLatin1(name).mid(3, 10).toUpper().trimmed();
            connect(b, &QPushButton::clicked, this, [this, code] {
                // showplot may already draw, but with the plot code as it stood before the click.
                // The explicit drawPreview after the assignment is what brings up the chosen plot.
                showplot();
                plotcode = code;
                if (pathplanhooks().drawPreview)
                    pathplanhooks().drawPreview(*this);
            });
            plotButtons->addWidget(b);
        }
        plotButtons->addStretch();
        pl->addLayout(plotButtons);
        pane = new QWidget(plotPage);
        pane->setObjectName(QStringLiteral("pnlpreview"));
        pane->setMinimumSize(360, 360);
        new QVBoxLayout(pane);
        pl->addWidget(pane, 1);
        plotPage->setObjectName(QStringLiteral("tsplot"));
        pcright_->addTab(plotPage, tr_("Plot"));
    }
    // The method pages keep their width or height when the window grows, and the table or plot
    // side takes the extra space.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    if (second_)
        pcright_->setMinimumHeight(220);

    // The bottom bar.
    bar_ = new QHBoxLayout;
    auto* bar = bar_;
    auto* labels = new QVBoxLayout;
    labunits_ = new QLabel(this);
    labunits_->setObjectName(QStringLiteral("labunits"));
    labrel_ = new QLabel(this);
    labrel_->setObjectName(QStringLiteral("labrel"));
    labreldep_ = new QLabel(this);
    labreldep_->setObjectName(QStringLiteral("labreldep"));
    labels->addWidget(labunits_);
    auto* refLine = new QHBoxLayout;
    refLine->addWidget(labrel_);
    refLine->addSpacing(20);
    refLine->addWidget(labreldep_);
    refLine->addStretch();
    labels->addLayout(refLine);
    bar->addLayout(labels, 1);
    // The second form has no plot page, so rbplot_ and rbtable_ stay unset there; showplot and
    // showgrid test for that.
    if (!second_) {
        rbplot_ = new QRadioButton(tr_("Plot"), this);
        rbplot_->setObjectName(QStringLiteral("rbplot"));
        rbtable_ = new QRadioButton(tr_("Table"), this);
        rbtable_->setObjectName(QStringLiteral("rbtable"));
        exclusive(this, {rbplot_, rbtable_});
        connect(rbplot_, &QRadioButton::clicked, this, &Tpfpathplan::showplot);
        connect(rbtable_, &QRadioButton::clicked, this, &Tpfpathplan::showgrid);
        bar->addWidget(rbplot_);
        bar->addWidget(rbtable_);
    }
    // Each call appends to the bar, so the order of the calls below is the order of the buttons on
    // screen.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(tr_(caption), this);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    connect(button("btnhelp", "&Help"), &QPushButton::clicked, this, [] { showhelp(QStringLiteral("pathplan")); });
    if (second_) {
        btnnext_ = button("btnnext", "&Next");
        btnback_ = button("btnback", "< &Back");
        btncalc_ = button("btncalc", "&Calculate");
        addStepsButton(button);
        // The check box was created in buildGridPage, so that page has to be built before the bar.
        // Adding it to this layout moves it out of the grid page.
        bar->addWidget(chkkey_);
    } else {
        btnback_ = button("btnback", "< &Back");
        btnnext_ = button("btnnext", "&Next >");
        btncalc_ = button("btncalc", "&Calculate");
        addStepsButton(button);
        QPushButton* exitButton = button("btnexit", "E&xit");
        exitButton->setToolTip(tr_("Exit"));
        exitButton->setAutoDefault(false);
        connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
    }
    connect(btnback_, &QPushButton::clicked, this, &Tpfpathplan::btnbackClick);
    connect(btnnext_, &QPushButton::clicked, this, &Tpfpathplan::btnnextClick);
    connect(btncalc_, &QPushButton::clicked, this, &Tpfpathplan::btncalcClick);
    top->addLayout(bar);

    // The hooks run last, when the pages, the grid and the bar all exist. Without a hook its panel
    // simply stays empty.
    if (tort && pathplanhooks().buildTortPage)
        pathplanhooks().buildTortPage(*this, tort);
    if (pane && pathplanhooks().buildPreview)
        pathplanhooks().buildPreview(*this, pane);
    resize(second_ ? 900 : 1180, second_ ? 860 : 720);
}

// A page's own exit button, at its foot.
void Tpfpathplan::addExit(QWidget* p) {
    // The row is appended with addLayout, so a page whose top layout is not a box layout gets no
    // button.
    auto* lay = qobject_cast<QBoxLayout*>(p->layout());
    if (!lay)
        return;
    auto* b = new QPushButton(tr_("E&xit"), p);
    // The name is built from the page name without its "ts" prefix: "tsmulti" gives
    // "btnexitmulti", which keeps it distinct from the window's own "btnexit".
    b->setObjectName(QStringLiteral("btnexit") + p->objectName().mid(2));
    b->setToolTip(tr_("Exit"));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(b);
    lay->addLayout(row);
}

// The recalculation page: the steps of the original and of the current
// planning with their parameters. Nothing fills its grids and no choice of
// the Start page that leads here is shown.
QWidget* Tpfpathplan::buildRecalcPage() {
    // Built without a parent, since nothing looks up its widgets by name during construction;
    // adding the page to the tab widget gives it an owner.
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Recalculate path"), page));
    auto* cols = new QHBoxLayout;
    auto grid = [page](const char* name, const char* first, const char* second) {
        auto* g = new QTableWidget(0, 2, page);
        g->setObjectName(QLatin1String(name));
        g->setHorizontalHeaderLabels({tr_(first), tr_(second)});
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    const struct {
        const char* label;
        const char* steps;
        const char* params;
    } sides[] = {{"Steps for original path", "DBGrid2", "DBGrid3"},
                 {"Steps for current planning", "DBGrid4", "DBGrid5"}};
    for (const auto& side : sides) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(tr_(side.label), page));
        col->addWidget(grid(side.steps, "Step", "Type"), 1);
        col->addWidget(grid(side.params, "Parameter", "Value"), 1);
        cols->addLayout(col);
    }
    lay->addLayout(cols, 1);
    lay->addWidget(note("Values do not include N, E or KB offsets", page));
    auto* buttons = new QHBoxLayout;
    // "Rerun  step" (and a double click on the first grid) has nothing to rerun.
    auto* rerun = new QPushButton(tr_("Rerun  step"), page);
    rerun->setObjectName(QStringLiteral("btnrerun"));
    rerun->setAutoDefault(false);
    auto* extend = new QPushButton(tr_("&Extend path"), page);
    extend->setObjectName(QStringLiteral("btnextend"));
    extend->setAutoDefault(false);
    connect(extend, &QPushButton::clicked, this, &Tpfpathplan::btnextendClick);
    buttons->addWidget(rerun);
    buttons->addWidget(extend);
    buttons->addStretch();
    lay->addLayout(buttons);
    return page;
}

void Tpfpathplan::addStepsButton(const std::function<QPushButton*(const char*, const char*)>& button) {
    // Shows the recalculation page; nothing shows the button.
    QPushButton* steps = button("btnsteps", "&Steps");
    steps->setAutoDefault(false);
    steps->hide();
    connect(steps, &QPushButton::clicked, this, &Tpfpathplan::btnstepsClick);
}

void Tpfpathplan::btnstepsClick() {
    showpage(QStringLiteral("tsrecalc"));
}

void Tpfpathplan::btnextendClick() {
    showpage(QStringLiteral("ts3dman"));
}

QWidget* Tpfpathplan::buildStartPage() {
    // The page is parented to the window from the start because choice() below finds the radio
    // buttons with findChild on the window. Without the parent the lookup would give null before
    // the page is put into its tab.
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Path planning"), page));

    auto* types = new QGroupBox(tr_("Path type"), page);
    auto* tl = new QVBoxLayout(types);
    // The visible flag only hides an entry. Hidden types still have their branch in btnnextClick
    // and work if their button is checked by code.
    const struct {
        const char* name;
        const char* caption;
        bool visible;
    } kinds[] = {
        {"rbvert", "&Vertical Well", true},
        {"rb2dbh", "Build and &Hold in 2D", true},
        {"rb2dbb", "&Double build in 2D", true},
        {"rb2dbd", "&S shaped build and drop in 2D", true},
        {"rb3da", "&Automatic 3D double turn path ", true},
        {"rb3dn", "&Manually create,  section by section", true},
        {"rbmulti", "Multiple target path", false},
        {"rb3de", "&Existing path - extend or side track", true},
        {"rbrecalc", "&Recalculate path from existing planning parameters", false},
        {"rbtort", "Create Calculation path by adding tortuosty to Planned", true},
    };
    auto* group = new QButtonGroup(page);
    for (const auto& k : kinds) {
        auto* r = new QRadioButton(tr_(k.caption), types);
        r->setObjectName(QLatin1String(k.name));
        r->setVisible(k.visible);
        group->addButton(r);
        tl->addWidget(r);
        // btnnextClick searches this list for the chosen type, and the destructor uses it to leave
        // the path type out of the kept values.
        pathTypes_ << r;
        // Clicking a type goes straight to its page. The Next button runs the same slot, which
        // serves when a type is still checked after coming back to this page.
        connect(r, &QRadioButton::clicked, this, &Tpfpathplan::btnnextClick);
    }
    lay->addWidget(types);

    Form f;
    auto* settings = makeGroup(page, "Settings", f);
    f.box(0, 0, "Editint", "Interpolation interval", "100");
    // An empty label with a name: the length unit is not written until formShow, so a change of
    // units is picked up at the next showing.
    f.grid->addWidget(new QLabel(page), 0, 2);
    f.grid->itemAtPosition(0, 2)->widget()->setObjectName(QStringLiteral("labint"));
    f.box(1, 0, "editplandir", "Vertical section", "0");
    f.grid->addWidget(new QLabel(tr_("degrees azimuth"), page), 1, 2);
    f.box(2, 0, "editrotfact", "Rotation from North", "0");
    f.grid->addWidget(new QLabel(tr_("degrees azimuth"), page), 2, 2);
    f.box(3, 0, "editelevfact", "Elevation factor", "0.5");
    lay->addWidget(settings);

    Form c;
    auto* coords = makeGroup(page, "North and East values are entered and displayed", c);
    c.radio(0, 0, "rbrel", "Relative to surface  (0,0)", true);
    c.radio(1, 0, "rbabs", "Absolute  (applying surface offsets)");
    c.box(2, 0, "editnorthref", "North", "0");
    c.box(3, 0, "editeastref", "East", "0");
    for (const auto& [row, name] : {std::pair{2, "labnorthref"}, std::pair{3, "labeastref"}}) {
        auto* unit = new QLabel(page);
        unit->setObjectName(QLatin1String(name));
        c.grid->addWidget(unit, row, 2);
    }
    choice({"rbrel", "rbabs"}, &Tpfpathplan::coordinateClick);
    lay->addWidget(coords);

    Form d;
    auto* depths = makeGroup(page, "Depth values are entered and displayed", d);
    d.radio(0, 0, "rbkb", "Relative to KB", true);
    d.radio(1, 0, "rbss", "Relative to Sea Level  (subtracting Elevation)");
    d.box(2, 0, "edittvdref", "TVD above MSL", "0");
    auto* tvdUnit = new QLabel(page);
    tvdUnit->setObjectName(QStringLiteral("labtvdref"));
    d.grid->addWidget(tvdUnit, 2, 2);
    choice({"rbkb", "rbss"}, &Tpfpathplan::depthrefClick);
    lay->addWidget(depths);
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::buildGridPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    chkkey_ = new QCheckBox(tr_("Show only key points on path"), page);
    chkkey_->setObjectName(QStringLiteral("chkkey"));
    connect(chkkey_, &QCheckBox::toggled, this, &Tpfpathplan::setKeyPointsOnly);
    // The second form has the box in its bottom bar.
    if (!second_)
        lay->addWidget(chkkey_);
    grid_ = new QTableWidget(page);
    grid_->setObjectName(QStringLiteral("gridpath"));
    grid_->setColumnCount(int(std::size(kGridColumns)));
    QStringList titles;
    for (const GridColumn& c : kGridColumns)
        titles << tr_(c.title);
    grid_->setHorizontalHeaderLabels(titles);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    // The filter lets the window see the grid's key presses first, which Shift+F6 in eventFilter
    // needs.
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { gridDoubleClick(row); });
    lay->addWidget(grid_);
    return page;
}

// --- Showing and pages ----------------------------------------------------------

QWidget* Tpfpathplan::page(const QString& name) const {
    // Gives null for a page this form doesn't have, such as "tstort" in the second form. Comparing
    // that with currentPage() is then simply false.
    return findChild<QWidget*>(name);
}

QWidget* Tpfpathplan::currentPage() const {
    return pcmain_->currentWidget();
}

// Bundles the current references with the length factor. The references are held in stored units,
// that is, display value divided by lnfac, so whoever shows them has to multiply by lnfac first.
pathplan::PlanRefs Tpfpathplan::refs() const {
    pathplan::PlanRefs r;
    r.lnfac = data::units().lnfac();
    r.relcoords = relcoords;
    r.northref = northref;
    r.eastref = eastref;
    r.tvdref = tvdref;
    return r;
}

void Tpfpathplan::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show event comes from the window system, for example on restoring a minimized
    // window. Running formShow then would reload the path and throw the user back to the Start
    // page in the middle of work.
    if (!e->spontaneous())
        formShow();
}

// Brings the window up to date at each showing, as units, scenario and path may have changed while
// it was hidden. The references are set before loadpath, because that call fills the grid and the
// grid applies them.
void Tpfpathplan::formShow() {
    if (pathplanhooks().ensurePlots)
        pathplanhooks().ensurePlots(*this);
    if (plotcode.isEmpty() && !second_)
        plotcode = QStringLiteral("COMPOSITE");
    const double lnfac = data::units().lnfac();
    const QString lnlab = data::units().lnlab();
    data::Dataset& scen = data::table(kScenario);
    // With no scenario record the boxes all show zero instead of reading from an empty table.
    auto value = [&scen](const char* f) { return scen.isEmpty() ? 0.0 : scen.asFloat(QLatin1String(f)); };
    setText("editnorthref", data::ltrim(data::floattrim(value("north") * lnfac, 8, 2)));
    setText("editeastref", data::ltrim(data::floattrim(value("east") * lnfac, 8, 2)));
    setText("edittvdref", data::ltrim(data::floattrim(value("tvd") * lnfac, 8, 2)));
    setText("editplandir", data::ltrim(data::floattrim(value("plandir"), 8, 2)));
    setText("editrotfact", data::ltrim(data::floattrim(value("rotfact"), 8, 2)));
    setText("editelevfact", data::ltrim(data::floattrim(value("elevfact"), 8, 2)));
    vsazi = value("plandir");
    // The references are read back from the boxes, so they agree with the rounded figure on
    // screen. With a factor of 3.28084, a stored 100 is shown as 328.08 and comes back as about
    // 99.9988.
    northref = num("editnorthref") / lnfac;
    eastref = num("editeastref") / lnfac;
    // With depths relative to KB, tvdref is left alone here; depthrefClick sets it to zero when
    // that mode is chosen.
    if (radio("rbss")->isChecked())
        tvdref = num("edittvdref") / lnfac;
    for (const char* n : {"labint", "labnorthref", "labeastref", "labtvdref"})
        if (auto* l = findChild<QLabel*>(QLatin1String(n)))
            l->setText(lnlab);
    labunits_->setText(tr_("Units : Length/co-ordinates in ") + lnlab + QStringLiteral(", ") +
                       tr_("build and turn rates in ") + data::units().dllab());
    loadpath();
    if (!second_) {
        // The copy is emptied and defined again before it is filled, so sections from an earlier
        // showing don't remain.
        tort_.close();
        data::definetable(tort_, QStringLiteral("pcsect"));
        data::Dataset& pcsect = data::table(QStringLiteral("pcsect"));
        data::showtable(pcsect, tort_, QStringLiteral("pcsect"));
    }
    showpage(QStringLiteral("tsstart"));
    // Without a preview the stations are what there is to see.
    if (pathplanhooks().drawPreview && !second_)
        showplot();
    else
        showgrid();
}

// Reloads the planned path from its file and shows it.
void Tpfpathplan::loadpath() {
    data::Dataset& planpath = data::table(kPlanpath);
    // A failed load is reported but does not stop the showing; the window then displays whatever
    // the table holds.
    showfailure(data::loadscen(planpath, kPlanpath));
    planpath.setIndexFieldNames(QStringLiteral("DEPTH"));
    data::showtable(planpath, path_, QStringLiteral("path"));
    pathTable = kPlanpath;
    // Depth order is set on the display copy as well as on the source, since the grid lists the
    // copy from first to last. finishRun repeats the same steps after a run.
    path_.setIndexFieldNames(QStringLiteral("DEPTH"));
    path_.first();
    refreshgrid();
}

// An unknown name leaves the current page in place, but the buttons are still refreshed. Changing
// pages by any other way would leave Next, Back and Calculate in the state of the old page.
void Tpfpathplan::showpage(const QString& name) {
    if (QWidget* w = page(name))
        pcmain_->setCurrentWidget(w);
    setbuttons();
}

void Tpfpathplan::setbuttons() {
    const bool start = currentPage() == page(QStringLiteral("tsstart"));
    btnnext_->setVisible(start);
    btnback_->setVisible(!start);
    btncalc_->setVisible(!start);
    btncalc_->setDefault(!start);
    btnnext_->setDefault(start);
    btnstart_->setDefault(false);
}

void Tpfpathplan::btnbackClick() {
    showpage(QStringLiteral("tsstart"));
    // Entering the automatic 3D page disables Next, so it has to be enabled again here or the
    // Start page could not be left with it.
    btnnext_->setEnabled(true);
}

void Tpfpathplan::showgrid() {
    if (rbtable_)
        rbtable_->setChecked(true);
    pcright_->setCurrentWidget(page(QStringLiteral("tsgrid")));
}

void Tpfpathplan::showplot() {
    if (!rbplot_) // no plot page in the second form
        return;
    rbplot_->setChecked(true);
    pcright_->setCurrentWidget(page(QStringLiteral("tsplot")));
    // While the window is hidden, only the page and the radio button are set; drawing waits until
    // there is something to see.
    if (pathplanhooks().drawPreview && isVisible())
        pathplanhooks().drawPreview(*this);
}

// True means the caller may go on. An empty path needs no question, and agreeing deletes nothing
// yet: the old path stays until a calculation replaces it, so the user can still go back without
// loss.
bool Tpfpathplan::confirmReplace(const QString& question) {
    if (path_.isEmpty())
        return true;
    return ask(question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// In relative mode the surface is the origin, so both boxes get 0. In absolute mode they get the
// references, converted to display units. Values typed earlier into these two boxes are
// overwritten.
void Tpfpathplan::fillSurfaceBoxes(QLineEdit* north, QLineEdit* east) {
    const double lnfac = data::units().lnfac();
    north->setText(relcoords ? QStringLiteral("0") : fmt(northref * lnfac, 12, 2));
    east->setText(relcoords ? QStringLiteral("0") : fmt(eastref * lnfac, 12, 2));
}

// Opens the page for the checked path type and returns whether the move was made. It stays on the
// Start page when nothing is checked, when the user declines to replace the path, or when
// tortuosity is asked for without a planned path.
bool Tpfpathplan::btnnextClick() {
    const QString replace = tr_("Path already defined. It will be deleted and replaced if the Calculation is run");
    QRadioButton* chosen = nullptr;
    for (QRadioButton* r : pathTypes_)
        if (r->isChecked()) {
            chosen = r;
            break;
        }
    if (!chosen) {
        showmessage(tr_("Select path type"));
        return false;
    }
    const QString n = chosen->objectName();
    bool moved = false;
    if (n == u"rbvert") {
        if (confirmReplace(replace)) {
            fillSurfaceBoxes(edit("editvertn"), edit("editverte"));
            showpage(QStringLiteral("tsvert"));
            edit("editvertz")->setFocus();
            moved = true;
        }
    } else if (n == u"rb2dbh" || n == u"rb2dbb" || n == u"rb2dbd") {
        if (confirmReplace(replace)) {
            // The three 2D types share one page; the code passed here tells enter2d which of them
            // was chosen.
            enter2d(n == u"rb2dbh"   ? QStringLiteral("2bh")
                    : n == u"rb2dbb" ? QStringLiteral("2bb")
                                     : QStringLiteral("2bd"));
            moved = true;
        }
    } else if (n == u"rb3da") {
        if (confirmReplace(replace)) {
            fillSurfaceBoxes(edit("edit3dasurfn"), edit("edit3dasurfe"));
            showpage(QStringLiteral("ts3dauto"));
            btnnext_->setEnabled(false);
            (radio("rb3daoffset")->isChecked() ? edit("edit3dadepart") : edit("edit3datargn"))->setFocus();
            moved = true;
        }
    } else if (n == u"rb3dn") {
        radio("rb3dsurf")->setChecked(true);
        rb3dsurfClick();
        if (confirmReplace(replace)) {
            showpage(QStringLiteral("ts3dman"));
            moved = true;
        }
    } else if (n == u"rbmulti") {
        if (confirmReplace(tr_("Path already defined. Delete it and start again?"))) {
            showpage(QStringLiteral("tsmulti"));
            moved = true;
        }
    } else if (n == u"rb3de") {
        // Extending keeps the planned path, so there is no question about replacing it. The
        // handler is called by hand because setChecked does not emit clicked.
        radio("rb3dend")->setChecked(true);
        rb3dendClick();
        showpage(QStringLiteral("ts3dman"));
        moved = true;
    } else if (n == u"rbrecalc") {
        showpage(QStringLiteral("tsrecalc"));
        moved = true;
    } else if (n == u"rbtort") {
        if (path_.isEmpty()) {
            showmessage(tr_("Planned path must be created first"));
        } else {
            // The page is made current before its hook runs, so enterTort works on a page that is
            // already showing.
            showpage(QStringLiteral("tstort"));
            if (pathplanhooks().enterTort)
                pathplanhooks().enterTort(*this);
            moved = true;
        }
    }
    setbuttons();
    return moved;
}

// Changes how coordinates are entered and displayed, not the path itself: the rows in path_ stay
// as they are and refreshgrid adds or leaves out the offsets. The choice is also put into the
// shared context flag.
void Tpfpathplan::coordinateClick() {
    relcoords = radio("rbrel")->isChecked();
    labrel_->setText(relcoords ? tr_("North and East are relative") : tr_("North and East are absolute"));
    shell::context().flag = relcoords;
    refreshgrid();
}

void Tpfpathplan::depthrefClick() {
    if (radio("rbss")->isChecked()) {
        double tvd = 0;
        if (!readBox("edittvdref", tr_("TVD above MSL"), tvd, kLengthUnit)) {
            // When the reference can't be read, the choice goes back to KB, and tvdref and the
            // label stay unchanged. setChecked emits no clicked, so this slot is not entered
            // again.
            radio("rbkb")->setChecked(true);
            return;
        }
        tvdref = tvd / data::units().lnfac();
        labreldep_->setText(tr_("Depths are RSS"));
    } else {
        tvdref = 0.0;
        labreldep_->setText(tr_("Depths are RKB"));
    }
    refreshgrid();
}

// --- The grid ---------------------------------------------------------------------

void Tpfpathplan::refreshgrid() {
    // Slots can ask for a refresh before the grid is built or while the path copy is closed; there
    // is nothing to list then.
    if (!grid_ || !path_.active())
        return;
    // The display copy holds display units; positions shift by the references.
    const double lnfac = data::units().lnfac();
    // For example, with lnfac 1, a tvdref of 30 shows a depth of 1000 as 970. With a northref of
    // 1000, a North of 50 is shown as 1050 in absolute mode and as 50 in relative mode. The shifts
    // affect the cell text only, so they can't pile up over repeated refreshes.
    const double dz = tvdref * lnfac;
    const double dn = relcoords ? 0.0 : northref * lnfac;
    const double de = relcoords ? 0.0 : eastref * lnfac;
    const QString yes = tr_("Yes");
    grid_->setRowCount(0);
    // The loop below moves the cursor of path_ through all records, so the position is noted here
    // and restored afterwards for code that relies on the current record.
    const auto mark = path_.bookmark();
    int row = 0;
    for (path_.first(); !path_.eof(); path_.next()) {
        if (chkkey_->isChecked() && !path_.asBoolean("KEYPNT"))
            continue;
        grid_->insertRow(row);
        for (int c = 0; c < int(std::size(kGridColumns)); ++c) {
            const GridColumn& col = kGridColumns[c];
            const QString f = QLatin1String(col.field);
            QString text;
            switch (col.kind) {
            case Col::Depth:
                text = data::floattext(path_.asFloat(f) - dz, 8, 2);
                break;
            case Col::North:
                text = data::floattext(path_.asFloat(f) + dn, 12, 2);
                break;
            case Col::East:
                text = data::floattext(path_.asFloat(f) + de, 12, 2);
                break;
            case Col::Length:
                text = data::floattext(path_.asFloat(f), 12, 2);
                break;
            case Col::Dogleg:
                // The display copy already holds the severity in the display
                // unit (its field has the dogleg unit type).
                text = data::floattext(path_.asFloat(f), 6, 2);
                break;
            case Col::Plain:
                text = path_.asString(f);
                break;
            case Col::Key:
                text = path_.asBoolean(f) ? yes : QString();
                break;
            case Col::Text:
                text = path_.asString(f);
                break;
            }
            auto* item = new QTableWidgetItem(text.trimmed());
            if (col.kind != Col::Text)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // With the key point filter on, grid rows and path records don't have the same
            // numbers. The bookmark in the first column is how gridDoubleClick and the Shift+F6
            // handler get from a row back to its record, so column 0 must always carry it.
            if (c == 0)
                item->setData(Qt::UserRole, QVariant::fromValue<qint64>(path_.bookmark()));
            grid_->setItem(row, c, item);
        }
        ++row;
    }
    path_.gotoBookmark(mark);
    grid_->resizeColumnsToContents();
}

void Tpfpathplan::setKeyPointsOnly(bool on) {
    // When the state differs, setChecked emits toggled and this slot runs again. The box already
    // matches by then, so the nesting ends there.
    if (chkkey_->isChecked() != on)
        chkkey_->setChecked(on);
    refreshgrid();
}

// On the manual page, a double click takes the clicked station as the start of the next section.
// On other pages it does nothing, as they have no start boxes to fill from a station.
void Tpfpathplan::gridDoubleClick(int row) {
    if (currentPage() != page(QStringLiteral("ts3dman")) || row < 0 || row >= grid_->rowCount())
        return;
    const auto mark = grid_->item(row, 0)->data(Qt::UserRole).value<qint64>();
    // path_ must stand on the clicked record before storedRow is given the dataset below, so a
    // bookmark that can't be found ends the action with the page unchanged.
    if (!path_.gotoBookmark(mark))
        return;
    radio("rb3dmd")->setChecked(true);
    rb3dmdClick();
    fillStart(storedRow(path_));
}

bool Tpfpathplan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Shift+F6 drops the row from the window's copy; the planned path keeps it.
        if (k->key() == Qt::Key_F6 && (k->modifiers() & Qt::ShiftModifier)) {
            const int row = grid_->currentRow();
            // currentRow is -1 when no row is current. The deleted station comes back when path_
            // is filled again, by loadpath at the next showing or by finishRun after a
            // calculation.
            if (row >= 0 && path_.gotoBookmark(grid_->item(row, 0)->data(Qt::UserRole).value<qint64>())) {
                path_.deleteRecord();
                refreshgrid();
                setbuttons();
            }
            // The key is consumed even if no row was removed, so the table does not act on it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tpfpathplan::closeEvent(QCloseEvent* e) {
    // The run works on this window's members and boxes, so a close event that arrives before it
    // has finished is turned down.
    if (running_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// True means that a value is missing and the user has been told, so callers stop on true. Text
// made of blanks counts as missing. A box that is absent, hidden or disabled is not needed in the
// present mode and gives false.
bool Tpfpathplan::editempty(QLineEdit* e, const QString& name) {
    if (!e || !e->isVisibleTo(this) || !e->isEnabled() || !e->text().trimmed().isEmpty())
        return false;
    showmessage(tr_("No value entered for ") + translatetext(name));
    e->setFocus();
    return true;
}

// --- The run -----------------------------------------------------------------------

bool Tpfpathplan::btncalcClick() {
    // A second click that arrives while a run is still going is dropped, so two runs can't write
    // the path at the same time.
    if (running_)
        return false;
    running_ = true;
    // The destructor clears the flag on whichever return is taken. Without it, an early return
    // would leave running_ set, and later runs and close events would be refused.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    const double lnfac = data::units().lnfac();
    // The Start page's values and the page's boxes are read whole before the
    // scenario or the path changes.
    double plandir = 0, rotfact = 0, elevfact = 0, interval = 0;
    QWidget* p = currentPage();
    if (!readBox("editplandir", tr_("Vertical section"), plandir) ||
        !readBox("editrotfact", tr_("Rotation from North"), rotfact) ||
        !readBox("editelevfact", tr_("Elevation factor"), elevfact) ||
        !readBox("Editint", tr_("Interpolation interval"), interval, kLengthUnit) || !pageBoxesRead(p))
        return false;
    data::Dataset& scen = data::table(kScenario);
    if (!scen.isEmpty()) {
        // The values are posted to the table in memory, where the run can read them. Writing to
        // disk is left to finishRun, which does so only after success.
        data::editrecord(scen);
        scen.setValue(QStringLiteral("plandir"), plandir);
        scen.setValue(QStringLiteral("rotfact"), rotfact);
        scen.setValue(QStringLiteral("elevfact"), elevfact);
        data::postrecord(scen);
    }
    vsazi = plandir;
    // Both vsazi and planint must be set before one of the runs below is started; the interval is
    // typed in display units, which is why the length factor goes along with it.
    planint = pathplan::planinterval(interval, lnfac);
    if (p == page(QStringLiteral("tsvert")))
        return runvert();
    if (p == page(QStringLiteral("ts2d")))
        return run2d();
    if (p == page(QStringLiteral("ts3dauto")))
        return run3da();
    if (p == page(QStringLiteral("ts3dman")))
        return run3dm();
    if (p == page(QStringLiteral("tsmulti")))
        return runmt();
    if (p == page(QStringLiteral("tstort")) && pathplanhooks().calcTort) {
        pathplanhooks().calcTort(*this);
        return true;
    }
    // Reached from pages without a calculation, such as the recalculation page, and from the
    // tortuosity page when its hook is not set.
    return false;
}

// The common end of a run. A failure leaves the display as it was. After success the order counts:
// the scenario is saved, then the display copy and grid are refreshed, then the plot limits are
// reset, and only after that is the preview drawn.
bool Tpfpathplan::finishRun(const Status& st) {
    if (!st) {
        // An abandoned iteration has no message.
        if (!st.message().isEmpty())
            showmessage(translatetext(st.message()));
        return false;
    }
    // The sections were computed along vsazi: the scenario keeps that plane
    // on disk and every title that names the plane follows it.
    data::Dataset& scen = data::table(kScenario);
    if (!scen.isEmpty())
        showfailure(data::savescen(scen, kScenario));
    showfailure(pathplan::retitle_stdpathplots(vsazi));
    btncalc_->setDefault(false);
    btnnext_->setEnabled(true);
    btnnext_->setDefault(true);
    // The run's result is in the planned path table, so the display copy has to be filled again.
    // This also discards rows dropped from the copy with Shift+F6.
    data::showtable(data::table(kPlanpath), path_, QStringLiteral("path"));
    pathTable = kPlanpath;
    path_.setIndexFieldNames(QStringLiteral("DEPTH"));
    path_.first();
    refreshgrid();
    // The path now ends somewhere else, so the manual page selects the end of the path again, and
    // its handler is called explicitly to act on the new last station.
    if (currentPage() == page(QStringLiteral("ts3dman"))) {
        radio("rb3dend")->setChecked(true);
        rb3dendClick();
    }
    // Every path plot scales itself to the new path (posted, not saved).
    data::Dataset& gph = data::table(QStringLiteral("pplgph"));
    const bool filtered = gph.filtered();
    // With the filter on, the loop would reach only the plots it lets through, and the others
    // would keep limits fitted to the old path. The former filter state is put back after the
    // loop.
    gph.setFiltered(false);
    for (gph.first(); !gph.eof(); gph.next()) {
        data::editrecord(gph);
        for (const char* f : {"xmin", "xmax", "xinc", "ymin", "ymax", "yinc"})
            gph.setValue(QLatin1String(f), -999.0);
        data::postrecord(gph);
    }
    gph.setFiltered(filtered);
    if (pathplanhooks().drawPreview && !second_)
        showplot();
    else
        showgrid();
    // Called last, so whoever handles it finds the new path already in the grid and the plots
    // already reset.
    runDone();
    return true;
}

} // namespace zelkor::app
