#include "pathplan/tpfpathplan.h"

#include "common/controls.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/trigdeg.h"
#include "data/units.h"
#include "pathplan/doubleturn.h"
#include "pathplan/multitarget.h"
#include "pathplan/pathplanhooks.h"
#include "pathplan/sections.h"
#include "pathplan/single.h"
#include "pathplan/solve2d.h"
#include "shell/context.h"
#include "shell/translate.h"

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

namespace {

using pathplan::PlanStation;
using shell::translatetext;

const QString kPlanpath = QStringLiteral("planpath");
const QString kScenario = QStringLiteral("scenario");

QString tr_(const char* text) {
    return translatetext(QLatin1String(text));
}

// What the user typed into the method pages, kept for the rest of the
// session whichever caller made and dropped the window; each form keeps its own.
struct TypedState {
    QHash<QString, QString> text;
    QHash<QString, bool> enabled;
    QHash<QString, bool> checked;
    bool saved = false;
};
QHash<QString, TypedState>& typedForms() {
    static QHash<QString, TypedState> s;
    return s;
}
TypedState& typed(const QString& form) {
    return typedForms()[form];
}

// Boxes of the Start page that show the scenario record: never kept.
bool scenarioBox(const QString& name) {
    static const QStringList names{"editrotfact",  "editelevfact", "editplandir",
                                   "editnorthref", "editeastref",  "edittvdref"};
    return names.contains(name);
}

QString fmt(double v, int width, int decimals) {
    return data::ltrim(data::floattext(v, width, decimals));
}

// The grid's columns: field, title, and how the value is written.
enum class Col { Depth, Plain, North, East, Length, Dogleg, Key, Text };
struct GridColumn {
    const char* field;
    const char* title;
    Col kind;
};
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

Tpfpathplan::Tpfpathplan(QWidget* parent, bool secondForm) : QDialog(parent), second_(secondForm) {
    setObjectName(second_ ? QStringLiteral("dfpathplan") : QStringLiteral("pfpathplan"));
    setWindowTitle(tr_("Well path planning"));
    data::definetable(path_, QStringLiteral("path"));
    data::definetable(tort_, QStringLiteral("pcsect"));
    buildWindow();
    // Coordinates start relative; the surface boxes of the pages are inputs.
    radio("rbrel")->setChecked(true);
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
        for (QLineEdit* e : findChildren<QLineEdit*>()) {
            const QString n = e->objectName();
            if (scenarioBox(n) || !t.text.contains(n))
                continue;
            e->setText(t.text.value(n));
            enableedit(e, t.enabled.value(n));
        }
        for (QAbstractButton* b : findChildren<QAbstractButton*>())
            if (b->isCheckable() && t.checked.value(b->objectName()))
                b->setChecked(true);
        relcoords = radio("rbrel")->isChecked();
        coordinateClick();
    }
}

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

void Tpfpathplan::forgetTyped() {
    typedForms().clear();
}

QLineEdit* Tpfpathplan::edit(const char* name) const {
    return findChild<QLineEdit*>(QLatin1String(name));
}

QRadioButton* Tpfpathplan::radio(const char* name) const {
    return findChild<QRadioButton*>(QLatin1String(name));
}

double Tpfpathplan::num(const char* name) const {
    QLineEdit* e = edit(name);
    return e ? data::texttofloat(e->text()) : 0.0;
}

void Tpfpathplan::setText(const char* name, const QString& text) {
    if (QLineEdit* e = edit(name))
        e->setText(text);
}

namespace {

// Builders of the labelled controls of a page.
struct Form {
    QWidget* page;
    QGridLayout* grid;
    QLineEdit* box(int row, int col, const char* name, const char* caption, const char* text = "",
                   bool enabled = true) {
        if (caption && *caption)
            grid->addWidget(new QLabel(tr_(caption), page), row, col);
        auto* e = new QLineEdit(QLatin1String(text), page);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(110);
        enableedit(e, enabled);
        grid->addWidget(e, row, col + 1);
        return e;
    }
    QRadioButton* radio(int row, int col, const char* name, const char* caption, bool checked = false) {
        auto* r = new QRadioButton(tr_(caption), page);
        r->setObjectName(QLatin1String(name));
        // Exclusive by their button groups, not by sharing a box.
        r->setAutoExclusive(false);
        r->setChecked(checked);
        grid->addWidget(r, row, col);
        return r;
    }
};

QGroupBox* makeGroup(QWidget* parent, const char* caption, Form& f) {
    auto* g = new QGroupBox(tr_(caption), parent);
    f.page = g;
    f.grid = new QGridLayout(g);
    return g;
}

// Radio buttons in one exclusive group, whatever box they sit in.
void exclusive(QObject* owner, std::initializer_list<QRadioButton*> buttons) {
    auto* g = new QButtonGroup(owner);
    for (QRadioButton* b : buttons)
        g->addButton(b);
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

QLabel* note(const char* text, QWidget* parent) {
    auto* l = new QLabel(tr_(text), parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

void Tpfpathplan::buildWindow() {
    auto* top = new QVBoxLayout(this);
    // The window: the pages on the left, the stations or a plot on the right.
    // The second form: the stations below the pages.
    auto* split = new QSplitter(second_ ? Qt::Vertical : Qt::Horizontal, this);
    top->addWidget(split, 1);

    pcmain_ = new QTabWidget(split);
    pcmain_->setObjectName(QStringLiteral("pcmain"));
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
            const QString code = QString::fromLatin1(name).mid(3, 10).toUpper().trimmed();
            connect(b, &QPushButton::clicked, this, [this, code] {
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

    if (tort && pathplanhooks().buildTortPage)
        pathplanhooks().buildTortPage(*this, tort);
    if (pane && pathplanhooks().buildPreview)
        pathplanhooks().buildPreview(*this, pane);
    resize(second_ ? 900 : 1180, second_ ? 860 : 720);
}

// A page's own exit button, at its foot.
void Tpfpathplan::addExit(QWidget* p) {
    auto* lay = qobject_cast<QBoxLayout*>(p->layout());
    if (!lay)
        return;
    auto* b = new QPushButton(tr_("E&xit"), p);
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
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Path planning"), page));

    auto* types = new QGroupBox(tr_("Path type"), page);
    auto* tl = new QVBoxLayout(types);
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
        pathTypes_ << r;
        connect(r, &QRadioButton::clicked, this, &Tpfpathplan::btnnextClick);
    }
    lay->addWidget(types);

    Form f;
    auto* settings = makeGroup(page, "Settings", f);
    f.box(0, 0, "Editint", "Interpolation interval", "100");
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
    exclusive(this, {radio("rbrel"), radio("rbabs")});
    connect(radio("rbrel"), &QRadioButton::clicked, this, &Tpfpathplan::coordinateClick);
    connect(radio("rbabs"), &QRadioButton::clicked, this, &Tpfpathplan::coordinateClick);
    lay->addWidget(coords);

    Form d;
    auto* depths = makeGroup(page, "Depth values are entered and displayed", d);
    d.radio(0, 0, "rbkb", "Relative to KB", true);
    d.radio(1, 0, "rbss", "Relative to Sea Level  (subtracting Elevation)");
    d.box(2, 0, "edittvdref", "TVD above MSL", "0");
    auto* tvdUnit = new QLabel(page);
    tvdUnit->setObjectName(QStringLiteral("labtvdref"));
    d.grid->addWidget(tvdUnit, 2, 2);
    exclusive(this, {radio("rbkb"), radio("rbss")});
    connect(radio("rbkb"), &QRadioButton::clicked, this, &Tpfpathplan::depthrefClick);
    connect(radio("rbss"), &QRadioButton::clicked, this, &Tpfpathplan::depthrefClick);
    lay->addWidget(depths);
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::buildVertPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Vertical well"), page));
    Form f;
    auto* td = makeGroup(page, "Coordinates at TD", f);
    f.box(0, 0, "editvertn", "North", "0");
    f.box(1, 0, "editverte", "East", "0");
    f.box(2, 0, "editvertz", "TVD", "");
    auto* copy = new QPushButton(tr_("Copy"), td);
    copy->setObjectName(QStringLiteral("btncopyverttrg"));
    copy->hide();
    lay->addWidget(td);
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::build2dPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lab2dheader_ = heading(tr_("2D build and hold"), page);
    lab2dheader_->setObjectName(QStringLiteral("lab2dheader"));
    lay->addWidget(lab2dheader_);
    lay->addWidget(note("Select one parameter to calculate and fill in values for the rest", page));

    Form s;
    auto* surf = makeGroup(page, "Surface location", s);
    s.box(0, 0, "edit2dsurfn", "North", "0");
    s.box(0, 2, "edit2dsurfe", "East", "0");
    lay->addWidget(surf);

    Form p;
    auto* params = makeGroup(page, "Parameters", p);
    const struct {
        const char* rb;
        const char* ed;
        const char* caption;
        const char* text;
    } rows[] = {
        {"rb2dkick1", "edit2dkick1", "&Kick off point (MD)", "300"},
        {"rb2dbuild1", "edit2dbuild1", "&Initial build rate ", "3"},
        {"rb2dinc1", "edit2dinc1", "&Hold angle", ""},
        {"rb2dlength", "edit2dlength", "Hold &Length before target", "200"},
        {"rb2dbuild2", "edit2dbuild2", "&Second build/drop rate", "3"},
        {"rb2dinc2", "edit2dinc2", "&Final angle at target", "0"},
    };
    int row = 0;
    QList<QRadioButton*> paramButtons;
    for (const auto& r : rows) {
        QRadioButton* b = p.radio(row, 0, r.rb, r.caption, QLatin1String(r.rb) == u"rb2dinc1");
        p.box(row, 0, r.ed, "", r.text, QLatin1String(r.rb) != u"rb2dinc1");
        paramButtons << b;
        connect(b, &QRadioButton::clicked, this, &Tpfpathplan::param2dClick);
        ++row;
    }
    QRadioButton* target = p.radio(row, 0, "rb2dtarget", "&Target");
    paramButtons << target;
    connect(target, &QRadioButton::clicked, this, &Tpfpathplan::rb2dtargetClick);
    auto* unknowns = new QButtonGroup(this);
    for (QRadioButton* b : paramButtons)
        unknowns->addButton(b);
    lay->addWidget(params);

    Form t;
    auto* targ = makeGroup(page, "Target", t);
    t.radio(0, 0, "rb2dcoord", "Coordin&ates", true);
    t.box(0, 1, "edit2dtargn", "North", "0");
    t.box(0, 3, "edit2dtarge", "East", "1500");
    t.radio(1, 0, "rb2ddirection", "&Offset");
    t.box(1, 1, "edit2ddepart", "Distance", "", false);
    t.box(1, 3, "edit2dazi", "Azimuth", "", false);
    t.radio(2, 0, "rb2dtvd", "TVD", true);
    t.box(2, 1, "edit2dtargz", "", "4000");
    t.radio(3, 0, "rb2dtang", "Tangent length");
    t.box(3, 1, "edit2dtang", "", "", false);
    radio("rb2dtang")->setEnabled(false);
    auto* copy = new QPushButton(tr_("Copy"), targ);
    copy->setObjectName(QStringLiteral("btncopy2dtarg"));
    copy->hide();
    exclusive(this, {radio("rb2dcoord"), radio("rb2ddirection")});
    exclusive(this, {radio("rb2dtvd"), radio("rb2dtang")});
    connect(radio("rb2dcoord"), &QRadioButton::clicked, this, &Tpfpathplan::target2dModeClick);
    connect(radio("rb2ddirection"), &QRadioButton::clicked, this, &Tpfpathplan::target2dModeClick);
    connect(radio("rb2dtvd"), &QRadioButton::clicked, this, &Tpfpathplan::tvd2dModeClick);
    connect(radio("rb2dtang"), &QRadioButton::clicked, this, &Tpfpathplan::tvd2dModeClick);
    lay->addWidget(targ);

    Form d;
    auto* td = makeGroup(page, "TD Cordinates", d);
    d.radio(0, 0, "rb2doffset", "Length drilled below target", true);
    d.box(0, 1, "edit2doff", "", "500");
    auto* chk = new QCheckBox(tr_("Check for TVD length, blank for MD length"), td);
    chk->setObjectName(QStringLiteral("chk2dtvd"));
    d.grid->addWidget(chk, 1, 0, 1, 4);
    d.radio(2, 0, "rb2ddepth", "Depth");
    d.box(2, 1, "edit2dtdz", "TVD", "", false);
    d.box(3, 1, "edit2dtdn", "North", "", false);
    d.box(3, 3, "edit2dtde", "East", "", false);
    auto* fixed = new QCheckBox(tr_("Fixed"), td);
    fixed->setObjectName(QStringLiteral("chk2dfixed"));
    fixed->setChecked(true);
    fixed->hide();
    exclusive(this, {radio("rb2doffset"), radio("rb2ddepth")});
    connect(radio("rb2doffset"), &QRadioButton::clicked, this, &Tpfpathplan::td2dModeClick);
    connect(radio("rb2ddepth"), &QRadioButton::clicked, this, &Tpfpathplan::td2dModeClick);
    lay->addWidget(td);
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::build3dAutoPage() {
    // The copy buttons change nothing; only the second form shows them.
    auto addCopy = [this](Form& f, const char* name) {
        auto* copy = new QPushButton(tr_("Copy"), f.page);
        copy->setObjectName(QLatin1String(name));
        copy->setAutoDefault(false);
        copy->setVisible(second_);
        f.grid->addWidget(copy, 0, 5);
    };
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Automated 3D path"), page));

    Form s;
    auto* surf = makeGroup(page, "Surface coordinates", s);
    s.box(0, 0, "edit3dasurfn", "North", "0");
    s.box(0, 2, "edit3dasurfe", "East", "0");
    lay->addWidget(surf);

    Form t;
    auto* targ = makeGroup(page, "Target", t);
    t.radio(0, 0, "rb3datargcoord", "Coordin&ates", true);
    t.box(0, 1, "edit3datargn", "North", "2000");
    t.box(0, 3, "edit3datarge", "East", "5000");
    t.box(1, 1, "edit3datargz", "TVD", "2500");
    t.radio(2, 0, "rb3daoffset", "&Offset");
    t.box(2, 1, "edit3dadepart", "Distance", "", false);
    t.box(2, 3, "edit3daazi", "Azimuth", "", false);
    addCopy(t, "btncopy3datrg");
    exclusive(this, {radio("rb3datargcoord"), radio("rb3daoffset")});
    connect(radio("rb3datargcoord"), &QRadioButton::clicked, this, &Tpfpathplan::target3daModeClick);
    connect(radio("rb3daoffset"), &QRadioButton::clicked, this, &Tpfpathplan::target3daModeClick);
    lay->addWidget(targ);

    Form d;
    auto* td = makeGroup(page, "TD", d);
    d.radio(0, 0, "rb3dacoord", "Coordin&ates", true);
    d.box(0, 1, "edit3datdn", "North", "1000");
    d.box(0, 3, "edit3datde", "East", "6000");
    d.box(1, 1, "edit3datdz", "TVD", "2500");
    d.radio(2, 0, "rb3dadirection", "&Direction");
    d.box(2, 1, "edit3dainc2", "Inclination", "", false);
    d.box(2, 3, "edit3daazi2", "Azimuth", "", false);
    d.box(3, 1, "edit3daoff", "Length drilled below target", "", false);
    addCopy(d, "btncopy3datd");
    auto* chk = new QCheckBox(tr_("Check for TVD length, blank for MD length"), td);
    chk->setObjectName(QStringLiteral("chk3datvd"));
    chk->setEnabled(false);
    d.grid->addWidget(chk, 4, 0, 1, 5);
    exclusive(this, {radio("rb3dacoord"), radio("rb3dadirection")});
    connect(radio("rb3dacoord"), &QRadioButton::clicked, this, &Tpfpathplan::td3daModeClick);
    connect(radio("rb3dadirection"), &QRadioButton::clicked, this, &Tpfpathplan::td3daModeClick);
    lay->addWidget(td);

    Form p;
    auto* prof = makeGroup(page, "Profile", p);
    p.box(0, 0, "edit3dakick1", "Kick off point", "500");
    p.box(1, 0, "edit3dabuild1", "Build rate ", "3");
    p.box(2, 0, "edit3dainc1", "Hold angle", "", false);
    p.box(3, 0, "edit3daazi1", "Initial azimuth", "", false);
    p.box(4, 0, "edit3dalength", "Hold length before target", "0");
    p.box(5, 0, "edit3dabuild2", "Second build/turn rate", "3");
    p.grid->addWidget(note("Enter required parameters, program will calculate the rest", prof), 6, 0, 1, 2);
    lay->addWidget(prof);
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::build3dManPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Manual 3D path, section by section"), page));

    Form f;
    auto* start = makeGroup(page, "Start point", f);
    start->setObjectName(QStringLiteral("Panel7"));
    const struct {
        const char* name;
        const char* caption;
        void (Tpfpathplan::*click)();
    } starts[] = {
        {"rb3dsurf", "&Surface", &Tpfpathplan::rb3dsurfClick},
        {"rb3dend", "&End of current path", &Tpfpathplan::rb3dendClick},
        {"rb3dmd", "&MD on current path", &Tpfpathplan::rb3dmdClick},
        {"rb3dtvd", "&TVD on current path", &Tpfpathplan::rb3dtvdClick},
        {"rb3duser", "&User defined", &Tpfpathplan::rb3duserClick},
    };
    auto* g = new QButtonGroup(this);
    int row = 0;
    for (const auto& s : starts) {
        QRadioButton* r = f.radio(row++, 0, s.name, s.caption, false);
        g->addButton(r);
        connect(r, &QRadioButton::clicked, this, s.click);
    }
    // The second form starts every box at 0.
    const bool zero = second_;
    f.box(0, 1, "Edit3dstartm", "MD", zero ? "0" : "3600", false);
    f.box(1, 1, "Edit3dstarti", second_ ? "Incl" : "Inclination", zero ? "0" : "1.51", false);
    f.box(2, 1, "Edit3dstarta", second_ ? "Azi" : "Azimuth", zero ? "0" : "84.73", false);
    f.box(0, 3, "Edit3dstartz", "TVD", zero ? "0" : "3598.57", false);
    f.box(1, 3, "Edit3dstartn", "North", zero ? "0" : "-20.37", false);
    f.box(2, 3, "Edit3dstarte", "East", zero ? "0" : "26.09", false);
    btnstart_ = new QPushButton(tr_("&Calculate start values"), start);
    btnstart_->setObjectName(QStringLiteral("btnstart"));
    btnstart_->hide();
    connect(btnstart_, &QPushButton::clicked, this, &Tpfpathplan::btnstartClick);
    f.grid->addWidget(btnstart_, 3, 3, 1, 2);
    f.grid->addWidget(note(second_ ? "You can also select the start point by double clicking on a line in the table"
                                   : "Double click on line on table to select start depth",
                           start),
                      5, 0, 1, 5);
    lay->addWidget(start);

    pc3d_ = new QTabWidget(page);
    pc3d_->setObjectName(QStringLiteral("pc3d"));
    pc3d_->setUsesScrollButtons(false); // all four section kinds in sight
    pc3d_->addTab(buildTangentPage(), tr_("Continue at Tangent"));
    pc3d_->addTab(buildSinglePage(), tr_("Single turn and hold"));
    pc3d_->addTab(buildDoublePage(), tr_("Double turn and hold"));
    pc3d_->addTab(buildCurvePage(), tr_("Continue on Curve"));
    pc3d_->setCurrentIndex(1);
    lay->addWidget(pc3d_, 1);
    return page;
}

QWidget* Tpfpathplan::buildTangentPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tstang"));
    auto* lay = new QVBoxLayout(page);
    Form f{page, new QGridLayout};
    lay->addLayout(f.grid);
    f.box(0, 0, "edit3dtdist", "Tangent limit", "500");
    f.radio(1, 0, "rboffmd", "Length to be drilled in MD", true);
    f.radio(2, 0, "rbtargmd", "Target MD");
    f.radio(3, 0, "rbofftvd", "Length to be drilled in TVD");
    f.radio(4, 0, "rbtargtvd", "Target TVD ");
    f.box(5, 0, "edit3dtdesc", "Description", "Tangent 3");
    edit("edit3dtdesc")->setMaxLength(20);
    exclusive(this, {radio("rboffmd"), radio("rbtargmd"), radio("rbofftvd"), radio("rbtargtvd")});
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::buildCurvePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tstoolface"));
    auto* lay = new QVBoxLayout(page);
    Form f{page, new QGridLayout};
    lay->addLayout(f.grid);
    f.box(0, 0, "edit3dtfangle", "Tool face angle", "60");
    f.box(1, 0, "edit3dtfbuild", "Dogleg ", "3");
    f.box(2, 0, "edit3dtfdist", "Turn limit", "");
    f.radio(3, 0, "rb3dtfoffmd", "Length to be drilled in MD", true);
    f.radio(4, 0, "rb3dtfofftvd", "Length to be drilled in TVD");
    f.radio(5, 0, "rb3dtftargmd", "Target MD");
    f.radio(6, 0, "rb3dtftargtvd", "Target TVD ");
    f.radio(7, 0, "rb3dtfinc", "Target Inclination");
    f.radio(8, 0, "rb3dtfazi", "Target Azimuth");
    f.box(9, 0, "edit3dtfseq", "ID/seq for turn", "2");
    edit("edit3dtfseq")->setMaxLength(3);
    f.grid->addWidget(note("Maximum 3 chars - only used for point description", page), 9, 2);
    exclusive(this, {radio("rb3dtfoffmd"), radio("rb3dtfofftvd"), radio("rb3dtftargmd"), radio("rb3dtftargtvd"),
                     radio("rb3dtfinc"), radio("rb3dtfazi")});
    lay->addWidget(note("If start inclination=0 the path section will be a 2D build up in with azimuth = toolface "
                        "angle.",
                        page));
    lay->addWidget(note("A path section defined by a constant toolface is not the same as a minimum curvature path as "
                        "generated by single or double builds, which are arcs of a circle. ",
                        page));
    lay->addWidget(note("Left turns may require target azimuths <0 Right turns may need targets >360", page));
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::buildSinglePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tssingle"));
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Target co-ordinates"), page));
    Form f{page, new QGridLayout};
    lay->addLayout(f.grid);
    f.box(0, 0, "edit3dsnorth", "North", second_ ? "-3000" : "-19.59");
    f.box(1, 0, "edit3dseast", "East", second_ ? "6400" : "27.22");
    f.box(2, 0, "edit3dstvd", "TVD", second_ ? "3000" : "3628.54");
    f.radio(3, 0, "rb3dskick", "Hold before kickoff", true);
    f.box(3, 0, "edit3dskick", "", "0");
    f.radio(4, 0, "rb3dshold", "Hold before target");
    f.box(4, 0, "edit3dshold", "", "", false);
    f.radio(5, 0, "rb3dsinc", "Inclination at target");
    f.box(5, 0, "edit3dsinc", "", "", false);
    f.box(6, 0, "edit3dsbuild", "Build/turn rate", "3");
    f.box(7, 0, "edit3dsseq", "ID/seq for turn", "3");
    edit("edit3dsseq")->setMaxLength(3);
    f.grid->addWidget(note("Maximum 3 chars - only used for point description", page), 7, 2);
    // Its copy button changes nothing; only the second form shows it.
    auto* copy = new QPushButton(tr_("Copy"), page);
    copy->setObjectName(QStringLiteral("btncopy3dstrg"));
    copy->setAutoDefault(false);
    copy->setVisible(second_);
    f.grid->addWidget(copy, 0, 2);
    exclusive(this, {radio("rb3dskick"), radio("rb3dshold"), radio("rb3dsinc")});
    for (const char* n : {"rb3dskick", "rb3dshold", "rb3dsinc"})
        connect(radio(n), &QRadioButton::clicked, this, &Tpfpathplan::single3dsClick);
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::buildDoublePage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsdouble"));
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Target coordinates"), page));
    Form f{page, new QGridLayout};
    lay->addLayout(f.grid);
    f.box(0, 0, "edit3ddnorth1", "North", "-3000");
    f.box(0, 2, "edit3ddeast1", "East", "6400");
    f.box(0, 4, "edit3ddtvd1", "TVD", "3000");
    f.radio(1, 0, "rb3ddtarg", "Second t&arget", true);
    f.box(2, 0, "edit3ddnorth2", "North", "-2000");
    f.box(2, 2, "edit3ddeast2", "East", "3000");
    f.box(2, 4, "edit3ddtvd2", "TVD", "3000");
    f.radio(3, 0, "rb3dddir", "Di&rection");
    f.box(4, 0, "edit3ddinc2", "Inclination", "", false);
    f.box(4, 2, "edit3ddazi2", "Azimuth", "", false);
    f.box(5, 0, "edit3ddhold1", "Hold length before kick off", "0");
    f.box(6, 0, "edit3ddhold2", "Hold length before Target", "0");
    f.box(7, 0, "edit3ddbuild1", "First Build/turn rate", "3");
    f.box(8, 0, "edit3ddbuild2", "Second Build/turn rate", "3");
    f.box(9, 0, "edit3ddseq", "ID/Seq for section", "4");
    edit("edit3ddseq")->setMaxLength(3);
    f.grid->addWidget(note("Max 3 characters - For point description only", page), 9, 2, 1, 4);
    // The copy buttons change nothing; only the second form shows them.
    for (const auto& [n, row] : {std::pair{"btncopy3ddt1", 0}, std::pair{"btncopy3ddt2", 2}}) {
        auto* copy = new QPushButton(tr_("Copy"), page);
        copy->setObjectName(QLatin1String(n));
        copy->setAutoDefault(false);
        copy->setVisible(second_);
        f.grid->addWidget(copy, row, 6);
    }
    exclusive(this, {radio("rb3ddtarg"), radio("rb3dddir")});
    connect(radio("rb3ddtarg"), &QRadioButton::clicked, this, &Tpfpathplan::double3ddClick);
    connect(radio("rb3dddir"), &QRadioButton::clicked, this, &Tpfpathplan::double3ddClick);
    lay->addStretch();
    return page;
}

QWidget* Tpfpathplan::buildMultiPage() {
    auto* page = new QWidget(this);
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(heading(tr_("Complex 3D well with multiple targets"), page));
    auto* grid = new QGridLayout;
    lay->addLayout(grid);
    const int colBox = 1; // north, east, TVD, copy, rate, hold, actual rate, inclination, azimuth
    const char* titles[] = {"North",           "East", "TVD", "", "Target Turn rate", "Hold before Kick Off ",
                            "Actual Turn rate"};
    for (int c = 0; c < int(std::size(titles)); ++c)
        if (*titles[c])
            grid->addWidget(note(titles[c], page), 1, colBox + c);
    grid->addWidget(new QLabel(tr_("Target direction"), page), 0, colBox + 7, 1, 2, Qt::AlignHCenter);
    grid->addWidget(note("Inclination", page), 1, colBox + 7);
    grid->addWidget(note("Azimuth", page), 1, colBox + 8);
    grid->addWidget(note("Select last target", page), 1, 0);
    // Sample targets, kept in developer mode only (the window clears them).
    const char* samples[5][3] = {{"0", "500", "1500"},
                                 {"100", "800", "4000"},
                                 {"500", "1000", "6000"},
                                 {"2000", "1000", "8000"},
                                 {"3992.92", "840.35", "10000"}};
    const char* ordinals[] = {"First target", "Second target", "Third target",   "Fourth target",
                              "Fifth target", "Sixth target",  "Seventh target", "Eight target"};
    QList<QRadioButton*> lastTargets;
    auto box = [&](int row, int col, const QString& name, const char* text, bool enabled) {
        auto* e = new QLineEdit(QLatin1String(text), page);
        e->setObjectName(name);
        e->setMaximumWidth(80);
        enableedit(e, enabled);
        grid->addWidget(e, row, col);
        return e;
    };
    for (int k = 1; k <= 8; ++k) {
        const int row = k + 1;
        const QString n = QString::number(k);
        if (k == 1) {
            grid->addWidget(new QLabel(tr_(ordinals[0]), page), row, 0);
        } else {
            auto* rb = new QRadioButton(tr_(ordinals[k - 1]), page);
            rb->setObjectName(QStringLiteral("rbmt") + n);
            rb->setChecked(k == 2);
            lastTargets << rb;
            grid->addWidget(rb, row, 0);
        }
        const bool sample = k <= 5;
        box(row, colBox, QStringLiteral("Editmtnorth") + n, sample ? samples[k - 1][0] : "", true);
        box(row, colBox + 1, QStringLiteral("Editmteast") + n, sample ? samples[k - 1][1] : "", true);
        box(row, colBox + 2, QStringLiteral("Editmttvd") + n, sample ? samples[k - 1][2] : "", true);
        // The row's copy button changes nothing.
        auto* copy = new QPushButton(tr_("Copy"), page);
        copy->setObjectName(QStringLiteral("btncopymt") + n);
        copy->setAutoDefault(false);
        copy->setMaximumWidth(60);
        grid->addWidget(copy, row, colBox + 3);
        box(row, colBox + 4, QStringLiteral("Editmtbuild") + n, k == 1 ? "3" : "=", true);
        box(row, colBox + 5, QStringLiteral("editmtkick") + n, k == 1 ? "200" : "=", true);
        box(row, colBox + 6, QStringLiteral("editmtact") + n, "", false);
        box(row, colBox + 7, QStringLiteral("editmtinc") + n, "", false);
        box(row, colBox + 8, QStringLiteral("editmtazi") + n, "", false);
    }
    grid->setColumnStretch(colBox + 9, 1);
    auto* group = new QButtonGroup(page);
    for (QRadioButton* rb : lastTargets)
        group->addButton(rb);
    lay->addWidget(note("Enter = to copy previous values", page));
    auto* retry = new QHBoxLayout;
    retry->addWidget(new QLabel(tr_("If Error, inc by            to max "), page));
    for (const auto& [name, text] : {std::pair{"editbinc", "0.5"}, std::pair{"editbmax", "10"}}) {
        auto* e = new QLineEdit(QLatin1String(text), page);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(60);
        retry->addWidget(e);
    }
    retry->addStretch();
    lay->addLayout(retry);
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
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { gridDoubleClick(row); });
    lay->addWidget(grid_);
    return page;
}

// --- Showing and pages ----------------------------------------------------------

QWidget* Tpfpathplan::page(const QString& name) const {
    return findChild<QWidget*>(name);
}

QWidget* Tpfpathplan::currentPage() const {
    return pcmain_->currentWidget();
}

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
    if (!e->spontaneous())
        formShow();
}

void Tpfpathplan::formShow() {
    if (pathplanhooks().ensurePlots)
        pathplanhooks().ensurePlots(*this);
    if (plotcode.isEmpty() && !second_)
        plotcode = QStringLiteral("COMPOSITE");
    const double lnfac = data::units().lnfac();
    const QString lnlab = data::units().lnlab();
    data::Dataset& scen = data::table(kScenario);
    auto value = [&scen](const char* f) { return scen.isEmpty() ? 0.0 : scen.asFloat(QLatin1String(f)); };
    setText("editnorthref", data::ltrim(data::floattrim(value("north") * lnfac, 8, 2)));
    setText("editeastref", data::ltrim(data::floattrim(value("east") * lnfac, 8, 2)));
    setText("edittvdref", data::ltrim(data::floattrim(value("tvd") * lnfac, 8, 2)));
    setText("editplandir", data::ltrim(data::floattrim(value("plandir"), 8, 2)));
    setText("editrotfact", data::ltrim(data::floattrim(value("rotfact"), 8, 2)));
    setText("editelevfact", data::ltrim(data::floattrim(value("elevfact"), 8, 2)));
    vsazi = value("plandir");
    northref = num("editnorthref") / lnfac;
    eastref = num("editeastref") / lnfac;
    if (radio("rbss")->isChecked())
        tvdref = num("edittvdref") / lnfac;
    for (const char* n : {"labint", "labnorthref", "labeastref", "labtvdref"})
        if (auto* l = findChild<QLabel*>(QLatin1String(n)))
            l->setText(lnlab);
    labunits_->setText(tr_("Units : Length/co-ordinates in ") + lnlab + QStringLiteral(", ") +
                       tr_("build and turn rates in ") + data::units().dllab());
    loadpath();
    if (!second_) {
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
    showfailure(data::loadscen(planpath, kPlanpath));
    planpath.setIndexFieldNames(QStringLiteral("DEPTH"));
    data::showtable(planpath, path_, QStringLiteral("path"));
    path_.setIndexFieldNames(QStringLiteral("DEPTH"));
    path_.first();
    refreshgrid();
}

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
    if (pathplanhooks().drawPreview && isVisible())
        pathplanhooks().drawPreview(*this);
}

bool Tpfpathplan::confirmReplace(const QString& question) {
    if (path_.isEmpty())
        return true;
    return ask(question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void Tpfpathplan::fillSurfaceBoxes(QLineEdit* north, QLineEdit* east) {
    const double lnfac = data::units().lnfac();
    north->setText(relcoords ? QStringLiteral("0") : fmt(northref * lnfac, 12, 2));
    east->setText(relcoords ? QStringLiteral("0") : fmt(eastref * lnfac, 12, 2));
}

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
            showpage(QStringLiteral("tstort"));
            if (pathplanhooks().enterTort)
                pathplanhooks().enterTort(*this);
            moved = true;
        }
    }
    setbuttons();
    return moved;
}

void Tpfpathplan::coordinateClick() {
    relcoords = radio("rbrel")->isChecked();
    labrel_->setText(relcoords ? tr_("North and East are relative") : tr_("North and East are absolute"));
    shell::context().flag = relcoords;
    refreshgrid();
}

void Tpfpathplan::depthrefClick() {
    if (radio("rbss")->isChecked()) {
        tvdref = num("edittvdref") / data::units().lnfac();
        labreldep_->setText(tr_("Depths are RSS"));
    } else {
        tvdref = 0.0;
        labreldep_->setText(tr_("Depths are RKB"));
    }
    refreshgrid();
}

// --- The grid ---------------------------------------------------------------------

void Tpfpathplan::refreshgrid() {
    if (!grid_ || !path_.active())
        return;
    // The display copy holds display units; positions shift by the references.
    const double lnfac = data::units().lnfac();
    const double dz = tvdref * lnfac;
    const double dn = relcoords ? 0.0 : northref * lnfac;
    const double de = relcoords ? 0.0 : eastref * lnfac;
    const QString yes = tr_("Yes");
    grid_->setRowCount(0);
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
    if (chkkey_->isChecked() != on)
        chkkey_->setChecked(on);
    refreshgrid();
}

// The station of a display-copy row in stored units.
static PlanStation storedRow(data::Dataset& ds) {
    const double lnfac = data::units().lnfac();
    PlanStation s;
    s.depth = ds.asFloat("DEPTH") / lnfac;
    s.inc = ds.asFloat("INC");
    s.azi = ds.asFloat("AZI");
    s.tvd = ds.asFloat("TVD") / lnfac;
    s.north = ds.asFloat("NORTH") / lnfac;
    s.east = ds.asFloat("EAST") / lnfac;
    s.remark = ds.asString("REMARK");
    s.keypnt = ds.asBoolean("KEYPNT");
    return s;
}

static std::vector<PlanStation> storedRows(data::Dataset& ds) {
    std::vector<PlanStation> out;
    const auto mark = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
        out.push_back(storedRow(ds));
    ds.gotoBookmark(mark);
    return out;
}

void Tpfpathplan::gridDoubleClick(int row) {
    if (currentPage() != page(QStringLiteral("ts3dman")) || row < 0 || row >= grid_->rowCount())
        return;
    const auto mark = grid_->item(row, 0)->data(Qt::UserRole).value<qint64>();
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
            if (row >= 0 && path_.gotoBookmark(grid_->item(row, 0)->data(Qt::UserRole).value<qint64>())) {
                path_.deleteRecord();
                refreshgrid();
                setbuttons();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tpfpathplan::closeEvent(QCloseEvent* e) {
    if (running_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool Tpfpathplan::editempty(QLineEdit* e, const QString& name) {
    if (!e || !e->isVisibleTo(this) || !e->isEnabled() || !e->text().trimmed().isEmpty())
        return false;
    showmessage(tr_("No value entered for ") + translatetext(name));
    e->setFocus();
    return true;
}

// --- 2D and vertical pages -------------------------------------------------------

namespace {
const char* const k2dParams[] = {"rb2dkick1", "rb2dbuild1", "rb2dinc1", "rb2dlength", "rb2dbuild2", "rb2dinc2"};
const char* const k2dBoxes[] = {"edit2dkick1",  "edit2dbuild1", "edit2dinc1",
                                "edit2dlength", "edit2dbuild2", "edit2dinc2"};
} // namespace

void Tpfpathplan::enter2d(const QString& code) {
    fillSurfaceBoxes(edit("edit2dsurfn"), edit("edit2dsurfe"));
    plancode = code;
    lab2dheader_->setText(code == u"2bh"   ? tr_("2D build and hold")
                          : code == u"2bb" ? tr_("2D double build")
                                           : tr_("2D build and drop"));
    const bool second = code != u"2bh";
    for (const char* n : {"rb2dlength", "rb2dbuild2", "rb2dinc2"})
        radio(n)->setVisible(second);
    for (const char* n : {"edit2dlength", "edit2dbuild2", "edit2dinc2"})
        edit(n)->setVisible(second);
    showpage(QStringLiteral("ts2d"));
    btnnext_->setEnabled(false);
    (radio("rb2dkick1")->isChecked() ? edit("edit2dbuild1") : edit("edit2dkick1"))->setFocus();
}

void Tpfpathplan::param2dClick() {
    for (int i = 0; i < 6; ++i)
        enableedit(edit(k2dBoxes[i]), !radio(k2dParams[i])->isChecked());
    enableedit(edit("edit2dtang"), false);
    radio("rb2dtang")->setEnabled(false);
    radio("rb2dtvd")->setChecked(true);
    enableedit(edit("edit2dtargz"), true);
    radio("rb2dcoord")->setEnabled(true);
    radio("rb2ddirection")->setEnabled(true);
    target2dModeClick();
}

void Tpfpathplan::rb2dtargetClick() {
    for (const char* b : k2dBoxes)
        enableedit(edit(b), true);
    radio("rb2ddirection")->setChecked(true);
    radio("rb2dcoord")->setEnabled(false);
    radio("rb2ddirection")->setEnabled(false);
    enableedit(edit("edit2dtargn"), false);
    enableedit(edit("edit2dtarge"), false);
    enableedit(edit("edit2dazi"), true);
    enableedit(edit("edit2ddepart"), false);
    radio("rb2dtang")->setEnabled(true);
    edit("edit2dazi")->setFocus();
}

void Tpfpathplan::target2dModeClick() {
    const bool coords = radio("rb2dcoord")->isChecked();
    enableedit(edit("edit2dtargn"), coords);
    enableedit(edit("edit2dtarge"), coords);
    enableedit(edit("edit2dazi"), !coords);
    enableedit(edit("edit2ddepart"), !coords);
    (coords ? edit("edit2dtargn") : edit("edit2ddepart"))->setFocus();
}

void Tpfpathplan::tvd2dModeClick() {
    const bool tvd = radio("rb2dtvd")->isChecked();
    enableedit(edit("edit2dtang"), !tvd);
    enableedit(edit("edit2dtargz"), tvd);
    (tvd ? edit("edit2dtargz") : edit("edit2dtang"))->setFocus();
}

void Tpfpathplan::td2dModeClick() {
    const bool off = radio("rb2doffset")->isChecked();
    enableedit(edit("edit2dtdz"), !off);
    enableedit(edit("edit2doff"), off);
    (off ? edit("edit2doff") : edit("edit2dtdz"))->setFocus();
}

bool Tpfpathplan::validvert() {
    return !editempty(edit("editvertn"), QStringLiteral("TD North")) &&
           !editempty(edit("editverte"), QStringLiteral("TD East")) &&
           !editempty(edit("editvertz"), QStringLiteral("TD TVD"));
}

bool Tpfpathplan::valid2d() {
    if (editempty(edit("edit2dsurfn"), QStringLiteral("Surface North")) ||
        editempty(edit("edit2dsurfe"), QStringLiteral("Surface East")))
        return false;
    if (radio("rb2ddirection")->isChecked()) {
        if (editempty(edit("edit2ddepart"), QStringLiteral("Target Offset Distance")) ||
            editempty(edit("edit2dazi"), QStringLiteral("Target Offset Azimuth")))
            return false;
        const double az = num("edit2dazi");
        const double dist = num("edit2ddepart");
        setText("edit2dtargn", data::ltrim(data::floattrim(num("edit2dsurfn") + data::cosd(az) * dist, 12, 2)));
        setText("edit2dtarge", data::ltrim(data::floattrim(num("edit2dsurfe") + data::sind(az) * dist, 12, 2)));
    } else if (editempty(edit("edit2dtargn"), QStringLiteral("Target North")) ||
               editempty(edit("edit2dtarge"), QStringLiteral("Target East"))) {
        return false;
    }
    const std::pair<const char*, const char*> boxes[] = {{"edit2dtargz", "Target TVD"},
                                                         {"edit2dtang", "Tangent length"},
                                                         {"edit2dtdz", "TD TVD"},
                                                         {"edit2doff", "TD offset"},
                                                         {"edit2dkick1", "1st Kick off depth"},
                                                         {"edit2dbuild1", "Initial build rate"},
                                                         {"edit2dinc1", "Hold angle"},
                                                         {"edit2dlength", "Length hold section"},
                                                         {"edit2dbuild2", "Second build/drop rate"},
                                                         {"edit2dinc2", "Final angle"}};
    for (const auto& [box, caption] : boxes)
        if (editempty(edit(box), QLatin1String(caption)))
            return false;
    const bool anglesTyped = !radio("rb2dinc1")->isChecked() && !radio("rb2dinc2")->isChecked();
    if (anglesTyped && plancode == u"2bb" && !(num("edit2dinc1") < num("edit2dinc2"))) {
        showmessage(tr_("Hold angle must be less than final angle"));
        edit("edit2dinc1")->setFocus();
        return false;
    }
    if (anglesTyped && plancode == u"2bd" && !(num("edit2dinc1") > num("edit2dinc2"))) {
        showmessage(tr_("Hold angle must be greater than final angle"));
        edit("edit2dinc1")->setFocus();
        return false;
    }
    return true;
}

bool Tpfpathplan::runvert() {
    if (!validvert())
        return false;
    const double dz = refs().storedDepth(num("editvertz"));
    pathplan::PlanRun run;
    run.planint = planint;
    run.vsazi = vsazi;
    run.recompute = false;
    return finishRun(pathplan::runplan(data::table(kPlanpath), run,
                                       [dz](pathplan::PlanPath& p) { return pathplan::planVertical(dz, p); }));
}

bool Tpfpathplan::run2d() {
    if (!valid2d())
        return false;
    using pathplan::Unknown2d;
    const pathplan::PlanRefs r = refs();
    const double dlfac = data::units().dlfac();
    pathplan::Plan2d p;
    p.profile = plancode == u"2bh"   ? pathplan::Profile2d::BuildHold
                : plancode == u"2bb" ? pathplan::Profile2d::DoubleBuild
                                     : pathplan::Profile2d::SShape;
    const Unknown2d unknowns[] = {Unknown2d::Kickoff, Unknown2d::Build1, Unknown2d::Hold,
                                  Unknown2d::Length,  Unknown2d::Build2, Unknown2d::Final};
    p.unknown = Unknown2d::Target;
    for (int i = 0; i < 6; ++i)
        if (radio(k2dParams[i])->isChecked() && radio(k2dParams[i])->isVisible())
            p.unknown = unknowns[i];
    if (p.profile == pathplan::Profile2d::BuildHold && !radio("rb2dtarget")->isChecked() &&
        !radio("rb2dkick1")->isChecked() && !radio("rb2dbuild1")->isChecked() && !radio("rb2dinc1")->isChecked()) {
        // A second-section unknown left checked from a two-curve profile.
        showmessage(tr_("Select parameter to calculate"));
        return false;
    }
    p.byCoordinates = radio("rb2dcoord")->isChecked();
    p.tn = r.storedNorth(num("edit2dtargn"));
    p.te = r.storedEast(num("edit2dtarge"));
    p.th = r.storedLength(num("edit2ddepart"));
    p.az = num("edit2dazi");
    p.tz = r.storedDepth(num("edit2dtargz"));
    p.targetByTangent = radio("rb2dtang")->isChecked() && radio("rb2dtang")->isEnabled();
    p.lt = r.storedLength(num("edit2dtang"));
    p.tdByLength = radio("rb2doffset")->isChecked();
    p.offIsTvd = findChild<QCheckBox*>(QStringLiteral("chk2dtvd"))->isChecked();
    p.off = r.storedLength(num("edit2doff"));
    p.dz = r.storedDepth(num("edit2dtdz"));
    p.kop = r.storedDepth(num("edit2dkick1"));
    p.br1 = num("edit2dbuild1") / dlfac;
    p.inc1 = num("edit2dinc1");
    p.l = r.storedLength(num("edit2dlength"));
    p.br2 = num("edit2dbuild2") / dlfac;
    p.inc2 = num("edit2dinc2");
    pathplan::PlanRun run;
    run.planint = planint;
    run.recompute = false; // by the solver, on the plane it finds
    pathplan::Plan2d solved = p;
    // The profile's plane is the vertical section of its stations.
    const Status st = pathplan::runplan(data::table(kPlanpath), run, [&](pathplan::PlanPath& path) {
        pathplan::Plan2d q = p;
        Status s = pathplan::solve2d(q, path);
        if (s) {
            solved = q;
            Status d = pathplan::dogleg(path.stations(), q.vsazi);
            if (!d)
                return d;
        }
        return s;
    });
    if (!st)
        return finishRun(st);
    // The plane of the profile is the vertical section from now on: the
    // scenario keeps it, so the Start page and the section plots show the
    // azimuth the stations were computed along.
    vsazi = solved.vsazi;
    data::Dataset& scen = data::table(kScenario);
    if (!scen.isEmpty()) {
        data::editrecord(scen);
        scen.setValue(QStringLiteral("plandir"), solved.az);
        data::postrecord(scen);
    }
    setText("editplandir", data::ltrim(data::floattrim(solved.az, 8, 2)));
    // The results into the boxes that hold them; rates and angles keep three
    // decimals, since the next run reads them back as its input.
    const double dl = dlfac;
    setText("edit2dkick1", fmt(r.shownDepth(solved.kop), 8, 2));
    setText("edit2dbuild1", fmt(solved.br1 * dl, 8, 3));
    setText("edit2dinc1", fmt(solved.inc1, 8, 3));
    if (p.profile != pathplan::Profile2d::BuildHold) {
        setText("edit2dlength", fmt(solved.l * r.lnfac, 8, 2));
        setText("edit2dbuild2", fmt(solved.br2 * dl, 8, 3));
        setText("edit2dinc2", fmt(solved.inc2, 8, 3));
    }
    setText("edit2dtargn", fmt(r.shownNorth(solved.tn), 12, 2));
    setText("edit2dtarge", fmt(r.shownEast(solved.te), 12, 2));
    setText("edit2dtargz", fmt(r.shownDepth(solved.tz), 8, 2));
    setText("edit2ddepart", fmt(solved.th * r.lnfac, 8, 2));
    setText("edit2dazi", fmt(solved.az, 8, 2));
    setText("edit2dtang", fmt(solved.lt * r.lnfac, 8, 2));
    setText("edit2dtdn", fmt(r.shownNorth(solved.dn), 12, 2));
    setText("edit2dtde", fmt(r.shownEast(solved.de), 12, 2));
    setText("edit2dtdz", fmt(r.shownDepth(solved.dz), 8, 2));
    setText("edit2doff", fmt(solved.off * r.lnfac, 8, 2));
    return finishRun(st);
}

// --- Automatic 3D page -----------------------------------------------------------

void Tpfpathplan::target3daModeClick() {
    const bool coords = radio("rb3datargcoord")->isChecked();
    enableedit(edit("edit3datargn"), coords);
    enableedit(edit("edit3datarge"), coords);
    enableedit(edit("edit3dadepart"), !coords);
    enableedit(edit("edit3daazi"), !coords);
    (coords ? edit("edit3datargn") : edit("edit3dadepart"))->setFocus();
}

void Tpfpathplan::td3daModeClick() {
    const bool coords = radio("rb3dacoord")->isChecked();
    for (const char* n : {"edit3datdn", "edit3datde", "edit3datdz"})
        enableedit(edit(n), coords);
    for (const char* n : {"edit3dainc2", "edit3daazi2", "edit3daoff"})
        enableedit(edit(n), !coords);
    auto* chk = findChild<QCheckBox*>(QStringLiteral("chk3datvd"));
    enablecheck(chk, !coords);
    (coords ? edit("edit3datdn") : edit("edit3dainc2"))->setFocus();
}

bool Tpfpathplan::valid3da() {
    if (editempty(edit("edit3dasurfn"), QStringLiteral("Surface North")) ||
        editempty(edit("edit3dasurfe"), QStringLiteral("Surface East")))
        return false;
    const pathplan::PlanRefs r = refs();
    if (!radio("rb3daoffset")->isChecked()) {
        if (editempty(edit("edit3datargn"), QStringLiteral("Target North")) ||
            editempty(edit("edit3datarge"), QStringLiteral("Target East")))
            return false;
        const double tn = r.storedNorth(num("edit3datargn"));
        const double te = r.storedEast(num("edit3datarge"));
        double az = data::atan2d(te, tn);
        if (tn == 0.0)
            az = te >= 0.0 ? 90.0 : 270.0;
        else if (te == 0.0)
            az = tn > 0.0 ? 0.0 : 180.0;
        else if (az < 0.0)
            az += 360.0;
        setText("edit3dadepart", fmt(std::hypot(tn, te) * r.lnfac, 8, 2));
        setText("edit3daazi", data::ltrim(data::floattrim(az, 8, 3)));
    } else {
        if (editempty(edit("edit3dadepart"), QStringLiteral("Target Offset Distance")) ||
            editempty(edit("edit3daazi"), QStringLiteral("Target Offset Azimuth")))
            return false;
        const double dist = num("edit3dadepart");
        const double az = num("edit3daazi");
        setText("edit3datargn", data::ltrim(data::floattrim(num("edit3dasurfn") + dist * data::cosd(az), 12, 2)));
        setText("edit3datarge", data::ltrim(data::floattrim(num("edit3dasurfe") + dist * data::sind(az), 12, 2)));
    }
    const std::pair<const char*, const char*> boxes[] = {{"edit3datargz", "Target TVD"},
                                                         {"edit3datdn", "TD North"},
                                                         {"edit3datde", "TD East"},
                                                         {"edit3datdz", "TD TVD"},
                                                         {"edit3dainc2", "Final angle"},
                                                         {"edit3daazi2", "TD azimuth"},
                                                         {"edit3daoff", "TD offset"},
                                                         {"edit3dakick1", "1st Kick off depth"},
                                                         {"edit3dabuild1", "Initial build rate"},
                                                         {"edit3dainc1", "Hold angle"},
                                                         {"edit3daazi1", "Initial azimuth"},
                                                         {"edit3dalength", "Length final hold section"},
                                                         {"edit3dabuild2", "Second build/turn rate"}};
    for (const auto& [box, caption] : boxes)
        if (editempty(edit(box), QLatin1String(caption)))
            return false;
    if (radio("rb3dadirection")->isChecked()) {
        auto* chk = findChild<QCheckBox*>(QStringLiteral("chk3datvd"));
        if (num("edit3dainc2") == 90.0 && chk->isChecked()) {
            showmessage(tr_("Offset must be in MD for horizontal well"));
            chk->setChecked(false);
            edit("edit3daoff")->setFocus();
            return false;
        }
        if (num("edit3daoff") <= 0.0) {
            showmessage(tr_("Offset must be >0"));
            chk->setChecked(false);
            edit("edit3daoff")->setFocus();
            return false;
        }
    }
    return true;
}

namespace {

// The question after 20 corrections that missed the final hold.
pathplan::IterAnswer askIteration(double error) {
    const QString text = tr_("Unable to match final hold length after 20 iterations") + QStringLiteral("\r") +
                         tr_("Current error is ") + data::floattext(error * data::units().lnfac(), 12, 2) +
                         QStringLiteral("\r") + tr_("Continue for another 20 iterations?");
    switch (ask(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return pathplan::IterAnswer::Yes;
    case QMessageBox::No:
        return pathplan::IterAnswer::No;
    default:
        return pathplan::IterAnswer::Cancel;
    }
}

} // namespace

bool Tpfpathplan::run3da() {
    if (!valid3da())
        return false;
    const pathplan::PlanRefs r = refs();
    const double dlfac = data::units().dlfac();
    pathplan::Auto3d a;
    a.tn = r.storedNorth(num("edit3datargn"));
    a.te = r.storedEast(num("edit3datarge"));
    a.tz = r.storedDepth(num("edit3datargz"));
    a.tdByDirection = radio("rb3dadirection")->isChecked();
    a.dn = r.storedNorth(num("edit3datdn"));
    a.de = r.storedEast(num("edit3datde"));
    a.dz = r.storedDepth(num("edit3datdz"));
    a.inc2 = num("edit3dainc2");
    a.az2 = num("edit3daazi2");
    a.off = r.storedLength(num("edit3daoff"));
    a.offTvd = findChild<QCheckBox*>(QStringLiteral("chk3datvd"))->isChecked();
    a.kop = r.storedDepth(num("edit3dakick1"));
    a.br1 = num("edit3dabuild1") / dlfac;
    a.lh = r.storedLength(num("edit3dalength"));
    a.br2 = num("edit3dabuild2") / dlfac;
    pathplan::PlanRun run;
    run.planint = planint;
    run.vsazi = vsazi;
    pathplan::Auto3d solved = a;
    const Status st = pathplan::runplan(data::table(kPlanpath), run, [&](pathplan::PlanPath& path) {
        pathplan::Auto3d q = a;
        Status s = pathplan::calc3da(q, path, askIteration);
        if (s)
            solved = q;
        return s;
    });
    if (st) {
        setText("edit3dainc1", fmt(solved.inc1, 8, 3));
        setText("edit3daazi1", fmt(solved.az1, 8, 3));
        setText("edit3dainc2", fmt(solved.inc2, 8, 3));
        setText("edit3daazi2", fmt(solved.az2, 8, 3));
        setText("edit3daoff", fmt(solved.off * r.lnfac, 8, 2));
        setText("edit3datdn", fmt(r.shownNorth(solved.dn), 8, 2));
        setText("edit3datde", fmt(r.shownEast(solved.de), 8, 2));
        setText("edit3datdz", fmt(r.shownDepth(solved.dz), 8, 2));
        if (!a.tdByDirection)
            findChild<QCheckBox*>(QStringLiteral("chk3datvd"))->setChecked(a.offTvd && solved.dz != solved.tz);
    }
    return finishRun(st);
}

// --- Manual page: start point and sections -----------------------------------------

namespace {
const char* const kStartBoxes[] = {"Edit3dstartm", "Edit3dstarti", "Edit3dstarta",
                                   "Edit3dstartz", "Edit3dstartn", "Edit3dstarte"};
}

void Tpfpathplan::fillStart(const PlanStation& s) {
    const pathplan::PlanRefs r = refs();
    setText("Edit3dstartm", fmt(r.shownDepth(s.depth), 8, 2));
    setText("Edit3dstarti", fmt(s.inc, 8, 2));
    setText("Edit3dstarta", fmt(s.azi, 8, 2));
    setText("Edit3dstartz", fmt(r.shownDepth(s.tvd), 8, 2));
    setText("Edit3dstartn", fmt(r.shownNorth(s.north), 12, 2));
    setText("Edit3dstarte", fmt(r.shownEast(s.east), 12, 2));
}

static void enableStart(Tpfpathplan* w, std::initializer_list<const char*> enabled) {
    for (const char* n : kStartBoxes) {
        bool on = false;
        for (const char* e : enabled)
            on = on || QLatin1String(n) == QLatin1String(e);
        enableedit(w->findChild<QLineEdit*>(QLatin1String(n)), on);
    }
}

void Tpfpathplan::rb3dsurfClick() {
    // The surface: MD and TVD 0 below the KB, whatever the depth reference.
    PlanStation s;
    fillStart(s);
    const pathplan::PlanRefs r = refs();
    setText("Edit3dstartm", fmt(r.shownDepth(0.0), 8, 2));
    setText("Edit3dstartz", fmt(r.shownDepth(0.0), 8, 2));
    enableStart(this, {"Edit3dstartn", "Edit3dstarte"});
    btnstart_->hide();
}

void Tpfpathplan::rb3dendClick() {
    const std::vector<PlanStation> rows = storedRows(path_);
    if (rows.empty()) {
        rb3dsurfClick();
    } else {
        fillStart(rows.back());
        btnstart_->hide();
    }
    enableStart(this, {});
}

void Tpfpathplan::rb3dmdClick() {
    enableStart(this, {"Edit3dstartm"});
    edit("Edit3dstartm")->setFocus();
    btnstart_->show();
    btncalc_->setDefault(false);
    btnnext_->setDefault(false);
    btnstart_->setDefault(true);
}

void Tpfpathplan::rb3dtvdClick() {
    enableStart(this, {"Edit3dstartz"});
    edit("Edit3dstartz")->setFocus();
    btnstart_->show();
    btncalc_->setDefault(false);
    btnnext_->setDefault(false);
    btnstart_->setDefault(true);
}

void Tpfpathplan::rb3duserClick() {
    enableStart(this, {"Edit3dstartm", "Edit3dstarti", "Edit3dstarta", "Edit3dstartz", "Edit3dstartn", "Edit3dstarte"});
    btnstart_->hide();
}

bool Tpfpathplan::btnstartClick() {
    const bool byTvd = radio("rb3dtvd")->isChecked();
    const pathplan::PlanRefs r = refs();
    const double x = r.storedDepth(num(byTvd ? "Edit3dstartz" : "Edit3dstartm"));
    const std::optional<PlanStation> s = pathplan::stationat(storedRows(path_), x, byTvd);
    btnstart_->setDefault(false);
    btncalc_->setDefault(true);
    if (!s) {
        showmessage((byTvd ? tr_("TVD is not on the current path") : tr_("MD is not on the current path")));
        return false;
    }
    fillStart(*s);
    return true;
}

void Tpfpathplan::single3dsClick() {
    enableedit(edit("edit3dskick"), radio("rb3dskick")->isChecked());
    enableedit(edit("edit3dshold"), radio("rb3dshold")->isChecked());
    enableedit(edit("edit3dsinc"), radio("rb3dsinc")->isChecked());
}

void Tpfpathplan::double3ddClick() {
    const bool targ = radio("rb3ddtarg")->isChecked();
    for (const char* n : {"edit3ddnorth2", "edit3ddeast2", "edit3ddtvd2"})
        enableedit(edit(n), targ);
    for (const char* n : {"edit3ddinc2", "edit3ddazi2"})
        enableedit(edit(n), !targ);
    (targ ? edit("edit3ddnorth2") : edit("edit3ddinc2"))->setFocus();
}

bool Tpfpathplan::valid3dm() {
    const char* startCaptions[] = {"Start MD",  "Start Inclination", "Start Azimuth",
                                   "Start TVD", "Start North",       "Start East"};
    for (int i = 0; i < 6; ++i)
        if (editempty(edit(kStartBoxes[i]), QLatin1String(startCaptions[i])))
            return false;
    QWidget* sub = pc3d_->currentWidget();
    std::vector<std::pair<const char*, const char*>> boxes;
    if (sub == page(QStringLiteral("tstang")))
        boxes = {{"edit3dtdist", "Distance"}, {"edit3dtdesc", "Point description"}};
    else if (sub == page(QStringLiteral("tstoolface")))
        boxes = {{"edit3dtfangle", "Tool face angle"},
                 {"edit3dtfbuild", "Dogleg angle"},
                 {"edit3dtfdist", "Distance"},
                 {"edit3dtfseq", "Sequence number for turn"}};
    else if (sub == page(QStringLiteral("tssingle")))
        boxes = {{"edit3dstvd", "Target TVD"},        {"edit3dsnorth", "Target North"},
                 {"edit3dseast", "Target East"},      {"edit3dskick", "Hold length"},
                 {"edit3dshold", "Hold length"},      {"edit3dsinc", "Inclination at target"},
                 {"edit3dsbuild", "Build/turn rate"}, {"edit3dsseq", "Sequence number for turn"}};
    else if (sub == page(QStringLiteral("tsdouble")))
        boxes = {{"edit3ddnorth1", "Target North"},
                 {"edit3ddeast1", "Target East"},
                 {"edit3ddtvd1", "Target TVD"},
                 {"edit3ddnorth2", "Second target North"},
                 {"edit3ddeast2", "Second target East"},
                 {"edit3ddtvd2", "Second target TVD"},
                 {"edit3ddinc2", "Final inclination"},
                 {"edit3ddazi2", "Final azimuth"},
                 {"edit3ddhold1", "Hold length before kick off"},
                 {"edit3ddhold2", "Hold length before Target"},
                 {"edit3ddbuild1", "First Build/turn rate"},
                 {"edit3ddbuild2", "Second Build/turn rate"},
                 {"edit3ddseq", "Sequence number for section"}};
    for (const auto& [box, caption] : boxes)
        if (editempty(edit(box), QLatin1String(caption)))
            return false;
    return true;
}

bool Tpfpathplan::run3dm() {
    if (!valid3dm())
        return false;
    const pathplan::PlanRefs r = refs();
    const double dlfac = data::units().dlfac();
    // The start station, read back through the reference it is shown in.
    const double md0 = r.storedDepth(num("Edit3dstartm"));
    const double inc0 = num("Edit3dstarti");
    const double azi0 = num("Edit3dstarta");
    const double tvd0 = r.storedDepth(num("Edit3dstartz"));
    const double n0 = r.storedNorth(num("Edit3dstartn"));
    const double e0 = r.storedEast(num("Edit3dstarte"));
    surfnorth = n0;
    surfeast = e0;
    pathplan::PlanRun run;
    run.planint = planint;
    run.vsazi = vsazi;
    run.keepExisting = true;
    // Stations of the window's copy the user dropped stay dropped.
    if (radio("rb3dsurf")->isChecked() && path_.isEmpty()) {
        PlanStation s;
        s.north = surfnorth;
        s.east = surfeast;
        s.remark = QStringLiteral("Surface");
        s.keypnt = true;
        run.surface = s;
    }
    QWidget* sub = pc3d_->currentWidget();
    pathplan::PlanSolver solver;
    // A limit typed as an MD or TVD is a depth in the shown reference; a
    // length is a length.
    auto limit = [&](const char* targTvd, const char* targMd, const char* offTvd, const char* dist) {
        using L = pathplan::SectionLimit;
        if (radio(targTvd)->isChecked())
            return std::pair{L::TargetTvd, r.storedDepth(num(dist))};
        if (radio(targMd)->isChecked())
            return std::pair{L::TargetMd, r.storedDepth(num(dist))};
        if (radio(offTvd)->isChecked())
            return std::pair{L::LengthTvd, r.storedLength(num(dist))};
        return std::pair{L::LengthMd, r.storedLength(num(dist))};
    };
    if (sub == page(QStringLiteral("tstang"))) {
        plancode = QStringLiteral("3dt");
        pathplan::Tangent t;
        t.md0 = md0, t.inc0 = inc0, t.azi0 = azi0, t.tvd0 = tvd0, t.north0 = n0, t.east0 = e0;
        std::tie(t.limit, t.x) = limit("rbtargtvd", "rbtargmd", "rbofftvd", "edit3dtdist");
        t.desc = edit("edit3dtdesc")->text();
        solver = [t](pathplan::PlanPath& path) mutable { return pathplan::calc3dt(t, path); };
    } else if (sub == page(QStringLiteral("tstoolface"))) {
        plancode = QStringLiteral("3dc");
        pathplan::ToolfaceCurve c;
        c.md0 = md0, c.inc0 = inc0, c.azi0 = azi0, c.tvd0 = tvd0, c.north0 = n0, c.east0 = e0;
        c.tf = num("edit3dtfangle");
        c.dls = num("edit3dtfbuild") / dlfac;
        if (radio("rb3dtfinc")->isChecked() || radio("rb3dtfazi")->isChecked()) {
            c.limit =
                radio("rb3dtfinc")->isChecked() ? pathplan::SectionLimit::TargetInc : pathplan::SectionLimit::TargetAzi;
            c.x = num("edit3dtfdist"); // degrees, as typed
        } else {
            std::tie(c.limit, c.x) = limit("rb3dtftargtvd", "rb3dtftargmd", "rb3dtfofftvd", "edit3dtfdist");
        }
        c.step = pathplan::marchstep(r.lnfac);
        c.id = edit("edit3dtfseq")->text().trimmed().toUpper();
        solver = [c](pathplan::PlanPath& path) mutable { return pathplan::calc3dtf(c, path); };
    } else if (sub == page(QStringLiteral("tssingle"))) {
        plancode = QStringLiteral("3ds");
        pathplan::SingleTurn t;
        t.md0 = md0, t.inc0 = inc0, t.azi0 = azi0, t.tvd0 = tvd0, t.north0 = n0, t.east0 = e0;
        t.tn = r.storedNorth(num("edit3dsnorth"));
        t.te = r.storedEast(num("edit3dseast"));
        t.tz = r.storedDepth(num("edit3dstvd"));
        t.dls = num("edit3dsbuild") / dlfac;
        t.fixed = radio("rb3dshold")->isChecked()  ? pathplan::SingleFixed::Hold
                  : radio("rb3dsinc")->isChecked() ? pathplan::SingleFixed::TargetInc
                                                   : pathplan::SingleFixed::Kick;
        t.kick = r.storedLength(num("edit3dskick"));
        t.hold = r.storedLength(num("edit3dshold"));
        t.incT = num("edit3dsinc");
        t.id = edit("edit3dsseq")->text().trimmed().toUpper();
        t.lnfac = r.lnfac;
        solver = [this, t, r](pathplan::PlanPath& path) mutable {
            Status s = pathplan::calcsingle(t, path);
            if (s) {
                setText("edit3dskick", fmt(t.kick * r.lnfac, 8, 2));
                setText("edit3dshold", fmt(t.hold * r.lnfac, 8, 2));
                setText("edit3dsinc", fmt(t.inc1, 8, 2));
            }
            return s;
        };
    } else if (sub == page(QStringLiteral("tsdouble"))) {
        plancode = QStringLiteral("3dd");
        pathplan::DoubleTurn d;
        d.md0 = md0, d.inc0 = inc0, d.azi0 = azi0, d.tvd0 = tvd0, d.north0 = n0, d.east0 = e0;
        d.n1 = r.storedNorth(num("edit3ddnorth1"));
        d.e1 = r.storedEast(num("edit3ddeast1"));
        d.z1 = r.storedDepth(num("edit3ddtvd1"));
        d.bySecondTarget = radio("rb3ddtarg")->isChecked();
        d.n2 = r.storedNorth(num("edit3ddnorth2"));
        d.e2 = r.storedEast(num("edit3ddeast2"));
        d.z2 = r.storedDepth(num("edit3ddtvd2"));
        d.incf = num("edit3ddinc2");
        d.azf = num("edit3ddazi2");
        d.hold1 = r.storedLength(num("edit3ddhold1"));
        d.hold2 = r.storedLength(num("edit3ddhold2"));
        d.dls1 = num("edit3ddbuild1") / dlfac;
        d.dls2 = num("edit3ddbuild2") / dlfac;
        d.id = edit("edit3ddseq")->text().trimmed().toUpper();
        solver = [this, d](pathplan::PlanPath& path) mutable {
            Status s = pathplan::calc3dd(d, path, askIteration);
            if (s) {
                setText("edit3ddinc2", fmt(d.incf, 8, 3));
                setText("edit3ddazi2", fmt(d.azf, 8, 3));
            }
            return s;
        };
    } else {
        return false;
    }
    return finishRun(pathplan::runplan(data::table(kPlanpath), run, solver));
}

// --- Multiple targets --------------------------------------------------------------

bool Tpfpathplan::runmt() {
    // Each leg is a single turn from its hold before kick-off; the manual
    // page's sheet shows that choice afterwards.
    radio("rb3dskick")->setChecked(true);
    single3dsClick();
    const pathplan::PlanRefs r = refs();
    const double dlfac = data::units().dlfac();
    auto text = [this](const QString& name) {
        QLineEdit* e = findChild<QLineEdit*>(name);
        return e ? e->text() : QString();
    };
    auto show = [this](const QString& name, const QString& value) {
        if (QLineEdit* e = findChild<QLineEdit*>(name))
            e->setText(value);
    };
    pathplan::MultiTarget m;
    m.rateStep = float(num("editbinc") / dlfac);
    m.rateMax = float(num("editbmax") / dlfac);
    int last = 2;
    for (int k = 2; k <= 8; ++k)
        if (QRadioButton* rb = findChild<QRadioButton*>(QStringLiteral("rbmt") + QString::number(k));
            rb && rb->isChecked())
            last = k;
    for (int k = 1; k <= 8; ++k) {
        const QString n = QString::number(k);
        for (const char* col : {"editmtact", "editmtinc", "editmtazi"})
            show(QLatin1String(col) + n, QString());
        if (k > last)
            continue;
        pathplan::TargetRow row;
        row.north = r.storedNorth(data::texttofloat(text(QStringLiteral("Editmtnorth") + n)));
        row.east = r.storedEast(data::texttofloat(text(QStringLiteral("Editmteast") + n)));
        row.tvd = r.storedDepth(data::texttofloat(text(QStringLiteral("Editmttvd") + n)));
        // "=" (exactly) keeps the row before's value; in the first row it is 0.
        const QString rate = text(QStringLiteral("Editmtbuild") + n);
        const QString kick = text(QStringLiteral("editmtkick") + n);
        if (k == 1 || rate != u"=")
            row.rate = data::texttofloat(rate) / dlfac;
        if (k == 1 || kick != u"=")
            row.kick = r.storedLength(data::texttofloat(kick));
        m.rows.push_back(row);
    }
    pathplan::PlanRun run;
    run.planint = planint;
    run.vsazi = vsazi;
    std::vector<pathplan::LegOutcome> legs;
    const Status st = pathplan::runplan(data::table(kPlanpath), run,
                                        [&](pathplan::PlanPath& path) { return pathplan::calcmt(m, path, legs); });
    bool legFailed = false;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const pathplan::LegOutcome& leg = legs[i];
        if (!leg.tried)
            break;
        const QString n = QString::number(i + 1);
        show(QStringLiteral("editmtact") + n, data::ltrim(data::floattrim(leg.rate * dlfac, 6, 2)));
        if (leg.solved) {
            show(QStringLiteral("editmtinc") + n, data::ltrim(data::floattrim(leg.inc, 6, 2)));
            show(QStringLiteral("editmtazi") + n, data::ltrim(data::floattrim(leg.azi, 6, 2)));
        } else {
            const QString error = i == 7 ? QStringLiteral("Error") : tr_("Error");
            show(QStringLiteral("editmtinc") + n, error);
            show(QStringLiteral("editmtazi") + n, error);
            legFailed = true;
        }
    }
    // A leg given up is told by its row, not by a message.
    return finishRun(legFailed ? Status::error(QString()) : st);
}

// --- The run -----------------------------------------------------------------------

bool Tpfpathplan::btncalcClick() {
    if (running_)
        return false;
    running_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    const double lnfac = data::units().lnfac();
    // The Start page's scenario values.
    data::Dataset& scen = data::table(kScenario);
    if (!scen.isEmpty()) {
        data::editrecord(scen);
        scen.setValue(QStringLiteral("plandir"), num("editplandir"));
        scen.setValue(QStringLiteral("rotfact"), num("editrotfact"));
        scen.setValue(QStringLiteral("elevfact"), num("editelevfact"));
        data::postrecord(scen);
    }
    vsazi = num("editplandir");
    planint = pathplan::planinterval(num("Editint"), lnfac);
    QWidget* p = currentPage();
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
    return false;
}

bool Tpfpathplan::finishRun(const Status& st) {
    if (!st) {
        // An abandoned iteration has no message.
        if (!st.message().isEmpty())
            showmessage(translatetext(st.message()));
        return false;
    }
    btncalc_->setDefault(false);
    btnnext_->setEnabled(true);
    btnnext_->setDefault(true);
    data::showtable(data::table(kPlanpath), path_, QStringLiteral("path"));
    path_.setIndexFieldNames(QStringLiteral("DEPTH"));
    path_.first();
    refreshgrid();
    if (currentPage() == page(QStringLiteral("ts3dman"))) {
        radio("rb3dend")->setChecked(true);
        rb3dendClick();
    }
    // Every path plot scales itself to the new path (posted, not saved).
    data::Dataset& gph = data::table(QStringLiteral("pplgph"));
    const bool filtered = gph.filtered();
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
    runDone();
    return true;
}

} // namespace zelkor::app
