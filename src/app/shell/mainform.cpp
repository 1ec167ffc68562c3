#include "shell/mainform.h"

#include "common/busy.h"
#include "common/controls.h"
#include "common/messages.h"
#include "common/modalresult.h"
#include "common/tableeditor.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/session.h"
#include "shell/splash.h"
#include "shell/tdfunits.h"
#include "shell/titlelines.h"
#include "shell/translate.h"
#include "shell/translateform.h"
#include "shell/wellunits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelkor::app {

using shell::context;

namespace {

QString translated(const char* text) {
    return data::translatetext(QString::fromUtf8(text));
}

const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

// The report codes a report exists for.
const QStringList& reportcodes() {
    static const QStringList codes = {"grd", "hoc", "mat", "stc", "clb", "wel", "scl", "amw",
                                      "drp", "drs", "ffp", "fmw", "hol", "mpr", "pth", "rmi",
                                      "str", "mdt", "mdh", "rkm", "hys", "hyp", "ssp"};
    return codes;
}

// Ends a local event loop when the watched window is hidden or closed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop& loop) : w_(w), loop_(loop) { w->installEventFilter(this); }
    ~HideWatcher() override {
        if (w_)
            w_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_ && (e->type() == QEvent::Hide || e->type() == QEvent::Close || e->type() == QEvent::Destroy))
            loop_.quit();
        return false;
    }

private:
    QPointer<QWidget> w_;
    QEventLoop& loop_;
};

// Windows closed with delete-on-close go at once, so a caller that goes on
// (reloading the tables they edited) meets no half-closed window.
void flushclosed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A form made as a window of its own (a dialog, a plot window) stays one; a
// plain widget becomes a child window. Factories get the main window as parent,
// so a plain widget is not yet a window; one made without a parent is judged by its class.
bool standsalone(const QWidget* w) {
    if (w->parentWidget())
        return w->isWindow();
    return qobject_cast<const QDialog*>(w) || qobject_cast<const QMainWindow*>(w);
}

// Containers font scaling descends into: panels and pages.
bool iscontainer(const QWidget* w) {
    if (qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w))
        return true;
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
        qobject_cast<const QGroupBox*>(w))
        return false;
    return qobject_cast<const QFrame*>(w) || w->metaObject() == &QWidget::staticMetaObject;
}

void collectcontrols(QWidget* parent, std::vector<QWidget*>& out) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        out.push_back(w);
        if (iscontainer(w))
            collectcontrols(w, out);
    }
}

void scalecontrol(QWidget* w, const QFont& font) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->font().pointSize() <= 9)
            label->setFont(font);
        return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setFont(font);
        // A box too narrow for its caption shows none rather than a cut one.
        if (check->width() < 25)
            check->setText(QString());
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->font().family() != QLatin1String("Small Fonts"))
            combo->setFont(font);
        return;
    }
    if (auto* table = qobject_cast<QTableView*>(w)) {
        table->setFont(font);
        table->horizontalHeader()->setFont(font);
        return;
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w) ||
        iscontainer(w))
        w->setFont(font);
}

} // namespace

// ---------------------------------------------------------------------------
// Creation and show

Tmfmain::Tmfmain(const QString& startdir, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mfmain"));
    timerwell_.setSingleShot(true);
    timerwell_.setInterval(100);
    connect(&timerwell_, &QTimer::timeout, this, [this] {
        if (isbusy()) {
            timerwell_.start();
            return;
        }
        shell::reloadwell();
    });
    creationstep(startdir);
    if (started_)
        showstep();
}

Tmfmain::~Tmfmain() {
    delete splash_;
    if (formHost() == this)
        setFormHost(nullptr);
    shell::SessionHooks& h = shell::sessionhooks();
    h = shell::SessionHooks{};
    for (const QPointer<QWidget>& d : std::as_const(dialogs_))
        delete d.data();
}

void Tmfmain::creationstep(const QString& startdir) {
    shell::Context& c = context();
    c = shell::Context{};
    setWindowTitle(shell::maincaption());
    move(0, 0);
    const QString dir = startdir.isEmpty() ? QDir::currentPath() : startdir;
    c.appdir = shell::startupdir(QDir(dir).absolutePath());
    c.sysdir = c.appdir;
    data::getdirectories(data::Directories{c.sysdir, {}, {}, {}, {}});

    buildpanel();
    buildmenus();
    if (Status st = shell::checkstartupdir(c.appdir); !st) {
        showmessage(st.message());
        return;
    }
    setFormHost(this);
    shell::SessionHooks& h = shell::sessionhooks();
    h.closeallforms = [this] { return closeall(); };
    h.contextChanged = [this] { refreshpanel(); };
    h.wellReload = [this] { startwellreload(); };
    shell::installWellUnitsSaver();

    splash_ = new Tsplash;
    splash_->show();
    data::splashmsg(translated("Loading application"));
    QCoreApplication::processEvents();
    shell::readmodes();
    data::splashmsg(translated("set menus"));
    setmenus();
    started_ = true;
}

void Tmfmain::showstep() {
    HourglassCursor hourglass;
    shell::Context& c = context();
    const QString fmt = shell::shortdateformatfor(QLocale().dateFormat(QLocale::ShortFormat));
    data::setshortdateformat(fmt);
    data::splashmsg(translated("Date format set to ") + fmt);
    move(0, 0);
    // No printer is normal here: pages then come from the locale's paper size (P4).
    data::splashmsg(translated("If Zelkor stops at this message then no default printer has been set up"));
    if (QPrinterInfo::defaultPrinter().isNull())
        data::splashmsg(translated("No default printer: pages take the locale's paper size"));
    else
        data::splashmsg(translated("Default printer selected"));

    shell::startsession();

    const shell::LanguageMode& lm = shell::languagemode();
    if (lm.flang) {
        lablang_->setText(lm.alang + QStringLiteral(" (") + lm.lang + ')');
        QSignalBlocker block(chktranslate_);
        chktranslate_->setChecked(c.ftrans);
        translatemenus(this);
        fittitlelines();
    }
    chktranslate_->setVisible(lm.flang);
    lablang_->setVisible(lm.flang);
    menunamed(QStringLiteral("mnutranslate"))->menuAction()->setVisible(lm.flang && (c.developer || c.translator));
    menuitem(QStringLiteral("mihelp"))->setVisible(lm.flang);

    delete splash_;
    splash_ = nullptr;
    setWindowState(windowState() | Qt::WindowMaximized);
    refreshpanel();
    if (lm.flang) {
        QPalette pal = chktranslate_->palette();
        pal.setColor(QPalette::Window, kSkyBlue);
        chktranslate_->setPalette(pal);
        chktranslate_->update();
        translateform(this);
    }
    // Every window the program opens from now on translates itself on show.
    qApp->installEventFilter(&formtranslator_);
}

void Tmfmain::buildpanel() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    panel_ = new QWidget(central);
    panel_->setObjectName(QStringLiteral("panel1"));
    panel_->setFixedHeight(30);
    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(4);

    btnhelp_ = new QToolButton(panel_);
    btnhelp_->setObjectName(QStringLiteral("btnhelp"));
    btnhelp_->setText(QStringLiteral("?"));
    connect(btnhelp_, &QToolButton::clicked, this, [this] { showhelp(QStringLiteral("main")); });

    btnwell_ = new QPushButton(QStringLiteral("Current Well"), panel_);
    btnwell_->setObjectName(QStringLiteral("btnwell"));
    btnwell_->setProperty("form", QStringLiteral("tfwells"));
    connect(btnwell_, &QPushButton::clicked, this, [this] { menuitem(QStringLiteral("miwells"))->trigger(); });

    cbowell_ = new QComboBox(panel_);
    cbowell_->setObjectName(QStringLiteral("cbowell"));
    cbowell_->setMaxVisibleItems(20);
    cbowell_->setMinimumContentsLength(10);
    connect(cbowell_, &QComboBox::activated, this, [this] { cbowellchange(); });

    labwell_ = new QLabel(panel_);
    labwell_->setObjectName(QStringLiteral("labwell"));
    labwell_->setMinimumWidth(160);

    btnscenlist_ = new QPushButton(QStringLiteral("Current Scenario"), panel_);
    btnscenlist_->setObjectName(QStringLiteral("btnscenlist"));
    btnscenlist_->setProperty("form", QStringLiteral("tfscenlist"));
    connect(btnscenlist_, &QPushButton::clicked, this, [this] { menuitem(QStringLiteral("miscenarios"))->trigger(); });

    cboscen_ = new QComboBox(panel_);
    cboscen_->setObjectName(QStringLiteral("cboscen"));
    cboscen_->setMaxVisibleItems(20);
    cboscen_->setMinimumContentsLength(32);
    connect(cboscen_, &QComboBox::activated, this, [this] { cboscenChange(); });

    labscen_ = new QLabel(panel_);
    labscen_->setObjectName(QStringLiteral("labscen"));
    labscen_->setMinimumWidth(160);

    chktranslate_ = new QCheckBox(panel_);
    chktranslate_->setObjectName(QStringLiteral("chktranslate"));
    chktranslate_->setFixedSize(15, 15);
    chktranslate_->setAutoFillBackground(true);
    connect(chktranslate_, &QCheckBox::clicked, this, [this] { chktranslateClick(); });
    lablang_ = new QLabel(panel_);
    lablang_->setObjectName(QStringLiteral("lablang"));
    chktranslate_->setVisible(false);
    lablang_->setVisible(false);

    button1_ = new QPushButton(QStringLiteral("&X"), panel_);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setFixedWidth(28);
    connect(button1_, &QPushButton::clicked, this, [this] { button1Click(); });
    // The panel's cancel button: Esc on the panel runs it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), panel_);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { button1Click(); });

    for (QWidget* w : std::initializer_list<QWidget*>{btnhelp_, btnwell_, cbowell_, labwell_, btnscenlist_, cboscen_,
                                                      labscen_, chktranslate_, lablang_})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(button1_);
    for (QComboBox* combo : {cbowell_, cboscen_})
        combo->installEventFilter(this);

    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("mdiarea"));
    mdi_->setBackground(kSkyBlue);
    auto* logo = new QLabel(mdi_->viewport());
    logo->setObjectName(QStringLiteral("imglogo"));
    logo->setPixmap(zelkorlogo(500));
    logo->setGeometry(0, 0, 500, 500);
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    addtitlelines(mdi_->viewport(), QPoint(520, 10), 48);
    logo->lower();

    outer->addWidget(panel_);
    outer->addWidget(mdi_, 1);
    setCentralWidget(central);
}

// ---------------------------------------------------------------------------
// Menus

void Tmfmain::buildmenus() {
    QMenuBar* bar = menuBar();
    auto menu = [this, bar](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        connect(m, &QMenu::aboutToShow, this, [this] { updatemenuenabling(); });
        return m;
    };
    auto item = [this](QWidget* m, const char* name, const char* caption, std::function<void()> fn,
                       const QString& form = QString()) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        if (!form.isEmpty())
            a->setProperty("form", form);
        connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
        m->addAction(a);
        return a;
    };
    auto hidden = [&](
                      QWidget* m, const char* name, const char* caption, std::function<void()> fn = [] {}) {
        item(m, name, caption, std::move(fn))->setVisible(false);
    };
    auto child = [&](QWidget* m, const char* name, const char* caption, const char* form, bool clearflag = false) {
        const QString f = QString::fromLatin1(form);
        return item(
            m, name, caption,
            [this, f, clearflag] {
                if (clearflag)
                    context().flag = false;
                showform(f);
            },
            f);
    };
    auto modal = [&](QWidget* m, const char* name, const char* caption, const char* form) {
        const QString f = QString::fromLatin1(form);
        return item(
            m, name, caption, [this, f] { showmodal(f); }, f);
    };

    QMenu* file = menu("mnufile", "&File");
    item(
        file, "miwells", "&Wells",
        [this] {
            if (!closeall())
                return;
            showmodal(QStringLiteral("tfwells"));
            // The register leaves its choice in wellname; it becomes current
            // once the register's window has gone.
            startwellreload();
        },
        QStringLiteral("tfwells"));
    item(
        file, "miscenarios", "&Scenarios for well",
        [this] {
            if (!closeall())
                return;
            // The list and its dialogs raise the flag when they made, listed
            // or chose a scenario: it is the well's last scenario now, and
            // selecting the well again opens it.
            context().flag = false;
            showmodal(QStringLiteral("tfscenlist"));
            if (context().flag) {
                context().flag = false;
                HourglassCursor hourglass;
                shell::cbowellchange();
            }
        },
        QStringLiteral("tfscenlist"));
    item(file, "miunits", "&Units", [this] { miunitsClick(); });
    hidden(file, "mifonts", "Font selection", [this] { closeall(); });
    item(file, "mideveloper", "Developer mode on/off", [this] {
        context().developer = !context().developer;
        setmenus();
    });
    item(
        file, "mibackup", "&Back up Scenario",
        [this] {
            context().xflag = false;
            showmodal(QStringLiteral("dfbackup"));
        },
        QStringLiteral("dfbackup"));
    item(
        file, "mirestore", "Restore &Tables",
        [this] {
            if (closeall())
                showmodal(QStringLiteral("dfrestore"));
        },
        QStringLiteral("dfrestore"));
    file->addSeparator();
    item(file, "miexit", "E&xit", [this] { miexitClick(); });

    QMenu* scen = menu("mnuscenario", "&Scenario");
    child(scen, "midcalculations", "&Calculations", "fmscenario");
    child(scen, "mipath", "&Well path", "tfpath", true);
    child(scen, "mistring", "&String and accessories", "tfstring", true);
    child(scen, "mihole", "&Hole Profile", "tfhole", true);
    child(scen, "miscasing", "Casin&g scheme", "tfcasing");
    hidden(scen, "miliners", "&Pump liners", [] { context().flag = false; });
    child(scen, "mitadmd", "&T&&D Measured Data", "tfmdtad");
    child(scen, "mihydmd", "&Hyd Measured data", "tfmdhyd");
    child(scen, "misasmd", "S&&S Measured Data", "tfmdsas");
    child(scen, "mirockmech", "&Rock Mechanics", "tfrockmech", true);
    child(scen, "Geology1", "&Geology and Formation Tops", "tfgeology");
    hidden(scen, "emperatureGradients1", "&Temperature Gradients", [] { context().flag = false; });
    hidden(scen, "CollapseGradInclinationparameters1", "Collapse Grad Inclination parameters");
    hidden(scen, "FracGradientvInclination1", "Frac Gradient v Inclination");
    hidden(scen, "SurveyTargets1", "Survey Targets");

    QMenu* graphics = menu("mnugraphics", "&Graphics");
    item(
        graphics, "miplotwizard", "Plot &Selection",
        [this] {
            if (closeall())
                showform(QStringLiteral("wfdpl"));
        },
        QStringLiteral("wfdpl"));
    child(graphics, "midepthplots", "&Depth Plots", "tfdplhdr");
    child(graphics, "mipathplots", "&Path plots", "tfpplhdr");
    child(graphics, "microssplots", "Cross Plots", "tfcplhdr");

    QMenu* toolbox = menu("mnutoolbox", "&Toolbox");
    modal(toolbox, "mibithyd", "&Bit Hydraulics", "dfbithyd");
    modal(toolbox, "misurfhyd", "Surface hydraulics", "dfsurfhyd");
    hidden(toolbox, "midpdesign", "&Drill Pipe Designer", [] { context().xcode.clear(); });
    hidden(toolbox, "mitubemove", "Tube movement");
    hidden(toolbox, "mitempcorr", "Temperature correction");
    hidden(toolbox, "mitubestrength", "Tube strength");
    hidden(toolbox, "mivmecalc", "VME calculation");

    QMenu* calc = menu("mnucalculated", "&Calculated data");
    child(calc, "mitadsurf", "TAD &Surface Calculations", "tfdrsurf");
    child(calc, "mitadprof", "TAD &Profile Calculations", "tfdrprof");
    child(calc, "midrappwob", "TAD Apparent &WOB Drag Risk", "tfdfwob");
    child(calc, "mirrappwob", "TAD Apparent &WOB Reaming Risk", "tfrfwob");
    child(calc, "mihyddepth", "&Hydraulics Surface Calculations", "tfhysurf");
    child(calc, "mihydprof", "H&ydraulics Profile Calculations", "tfhyprof");
    child(calc, "misassurf", "Surge and Swab Surface Calculations", "tfsssurf");
    child(calc, "misasprof", "Surge and Swab Profile Calculations", "tfssprof");
    modal(calc, "miexportcalc", "Export to text", "dfexpcalc");

    QMenu* libs = menu("mnulibraries", "&Libraries");
    child(libs, "mistrcomp", "String &Components", "tfstrlib");
    child(libs, "migrades", "Pipe Grade Minimum &Yield", "tfgrades");
    child(libs, "mimaterials", "&Material types", "tfmatlib");
    child(libs, "miholecomp", "&Hole Sizes", "tfholecomp");
    child(libs, "micemlib", "&Cement Library", "tfcemlib")->setVisible(false);
    child(libs, "miimport", "&Import formats", "tfimpfmt");
    child(libs, "miwits", "&WITSML export formats", "tfwexfmt");
    item(
        libs, "milibimp", "Import from &Text",
        [this] {
            context().xint = 0;
            showmodal(QStringLiteral("dfimptab"));
        },
        QStringLiteral("dfimptab"));
    child(libs, "Oldstringcomponents1", "Old string components", "tfstrcomp");
    for (const char* name : {"micasing", "mitopdrive", "mihca", "mievents", "mipump", "mimud"})
        hidden(libs, name, name);

    QMenu* window = menu("mnuwindow", "&Window");
    item(window, "mitile", "&Tile", [this] { mdi_->tileSubWindows(); });
    item(window, "micascade", "&Cascade", [this] { mdi_->cascadeSubWindows(); });
    item(window, "micloseall", "Close &All", [this] { closeallforms(); });
    QAction* listStart = window->addSeparator();
    // The open child windows, as the platform's window menu lists them.
    connect(window, &QMenu::aboutToShow, this, [this, window, listStart] {
        const QList<QAction*> actions = window->actions();
        for (qsizetype i = actions.indexOf(listStart) + 1; i < actions.size(); ++i)
            delete actions[i];
        const QList<QMdiSubWindow*> subs = childwindows();
        listStart->setVisible(!subs.isEmpty());
        int n = 0;
        for (QMdiSubWindow* sub : subs) {
            QAction* a = window->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
            a->setCheckable(true);
            a->setChecked(sub == mdi_->activeSubWindow());
            connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
                if (sub)
                    mdi_->setActiveSubWindow(sub);
            });
        }
    });

    QMenu* logs = menu("mnulogdata", "L&og Data");
    child(logs, "milogtables", "Log &Tables", "tflogdef");
    child(logs, "milogplots", "Log &Plots", "tflplhdr");
    child(logs, "miLogImportformats1", "Log &Import formats", "tflogimpfmt");
    child(logs, "milogtemp", "Log &FieldTemplates", "tflogtemp");
    child(logs, "milogcalc", "Log &Calculation Templates", "tflogcalctemp");

    modal(bar, "mnuwitsml", "&WITSML ", "dfwmllog");

    QMenu* help = menu("mnuhelp", "&Help");
    child(help, "mihelp", "Help files", "tfhelp");
    item(
        help, "mifkeys", "&Function keys", [this] { showmodeless(QStringLiteral("iffk")); }, QStringLiteral("iffk"));
    modal(help, "miabout", "&About", "aboutbox");

    item(bar, "mnubitmap", "&Bitmap", [this] { mnubitmapClick(); });

    QMenu* translate = menu("mnutranslate", "&Translate");
    item(
        translate, "milanguage", "&Language",
        [this] {
            showmodal(QStringLiteral("dflanguage"));
            const shell::LanguageMode& lm = shell::languagemode();
            chktranslate_->setVisible(lm.flang);
            if (lm.flang) {
                lablang_->setText(lm.alang + QStringLiteral(" (") + lm.lang + ')');
                lablang_->setVisible(true);
                QSignalBlocker block(chktranslate_);
                chktranslate_->setChecked(context().ftrans);
            }
        },
        QStringLiteral("dflanguage"));
    child(translate, "mimenunames", "&Menus", "tftrmenu");
    child(translate, "micaptions", "&Captions", "tftrcap");
    child(translate, "mitext", "&Text", "tftrtext");
    child(translate, "misource", "&Source code", "tftrsource");

    modal(bar, "BHAAnalysistest1", "BHA &Analysis test", "dfbhacalc");
    modal(bar, "mnuPathplanning", "&Path planning", "pfpathplan");

    // Menus that are never shown; three of their items still act when triggered.
    QMenu* analysis = menu("mnuanalysis", "Analysis");
    child(analysis, "miTorqueandDrag1", "&Torque and Drag", "fmscenario");
    QMenu* user = menu("mnuuserdefined", "&User defined");
    hidden(user, "miCustomCurves1", "&Calculate/View Depth Related Custom Curves", [] { context().xcode.clear(); });
    menu("mnuoldplanning", "&oldPlanning");
    QMenu* transfer = menu("mnudatatransfer", "&Data Transfer");
    hidden(transfer, "miImportTAD1", "Import &From other TAD system", [this] { closeall(); });
    for (QMenu* m : {analysis, user, menunamed(QStringLiteral("mnuoldplanning")), transfer})
        m->menuAction()->setVisible(false);

    updatemenuenabling();
}

void Tmfmain::updatemenuenabling() {
    // An item whose window is not part of this build cannot be chosen, nor can
    // one that works on the scenario while none is open: its tables would be
    // saved without a scenario directory.
    const bool scenario = !context().scendir.isEmpty();
    QSet<QAction*> needScenario;
    for (const char* name : {"mnuscenario", "mnugraphics", "mnucalculated"})
        if (QMenu* m = menunamed(QString::fromLatin1(name)))
            for (QAction* a : m->actions())
                needScenario.insert(a);
    for (const char* name : {"mibackup", "milogtables", "milogplots"})
        needScenario.insert(menuitem(QString::fromLatin1(name)));
    for (QAction* a : findChildren<QAction*>()) {
        const QString form = a->property("form").toString();
        if (!form.isEmpty())
            a->setEnabled(formRegistered(form) && (scenario || !needScenario.contains(a)));
    }
    // The units belong to a well of the register.
    if (QAction* units = menuitem(QStringLiteral("miunits")))
        units->setEnabled(!context().welldir.isEmpty());
    for (QPushButton* b : {btnwell_, btnscenlist_})
        if (b)
            b->setEnabled(formRegistered(b->property("form").toString()));
}

void Tmfmain::setmenus() {
    shell::Context& c = context();
    auto show = [this](const char* name, bool visible) {
        if (QAction* a = menuitem(QString::fromLatin1(name)))
            a->setVisible(visible);
    };
    show("mideveloper", c.developer);
    show("mnubitmap", c.developer);
    show("milibimp", c.developer);
    show("mnuPathplanning", c.developer);
    show("mihelp", c.developer || c.translator);
    show("mnutranslate", shell::languagemode().flang && (c.developer || c.translator));
    show("BHAAnalysistest1", false);
    c.editlib = c.developer;
    updatemenuenabling();
}

QAction* Tmfmain::menuitem(const QString& name) const {
    return findChild<QAction*>(name);
}

QMenu* Tmfmain::menunamed(const QString& name) const {
    return findChild<QMenu*>(name);
}

// ---------------------------------------------------------------------------
// Current well and scenario

void Tmfmain::refreshpanel() {
    const shell::Panel& p = shell::panel();
    {
        QSignalBlocker b1(cbowell_), b2(cboscen_);
        cbowell_->clear();
        cbowell_->addItems(p.wells);
        cbowell_->setCurrentIndex(p.wellIndex);
        cboscen_->clear();
        cboscen_->addItems(p.scenarios);
        cboscen_->setCurrentIndex(p.scenIndex);
    }
    labwell_->setText(p.labwell);
    labscen_->setText(p.labscen);
    panel_->update();
    updatemenuenabling();
}

void Tmfmain::cbowellchange() {
    if (refusebusy()) {
        refreshpanel();
        return;
    }
    HourglassCursor hourglass;
    shell::selectwell(cbowell_->currentText());
}

void Tmfmain::cboscenChange() {
    if (refusebusy()) {
        refreshpanel();
        return;
    }
    HourglassCursor hourglass;
    shell::selectscenario(shell::entrycode(cboscen_->currentText()));
}

void Tmfmain::startwellreload() {
    timerwell_.start();
}

bool Tmfmain::eventFilter(QObject* watched, QEvent* e) {
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (!combo || (combo != cbowell_ && combo != cboscen_))
        return QMainWindow::eventFilter(watched, e);
    const QEvent::Type type = e->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, e);
    // Only key events reach this point.
    auto* key = static_cast<QKeyEvent*>(e);
    switch (type) {
    case QEvent::ShortcutOverride:
        // Esc in a combo box belongs to the combo box, not to the panel's cancel button.
        if (key->key() == Qt::Key_Escape) {
            e->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (key->text().size() == 1 && key->text()[0] >= 'a' && key->text()[0] <= 'z') {
            QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), key->text().toUpper());
            QCoreApplication::sendEvent(combo, &upper);
            return true;
        }
        if (key->key() == Qt::Key_Escape)
            return true;
        break;
    case QEvent::KeyRelease:
        if (key->isAutoRepeat())
            break;
        // Both combo boxes act on the well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab) {
            cbowellchange();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            QSignalBlocker block(cbowell_);
            cbowell_->setCurrentIndex(cbowell_->findText(context().wellname));
            showmessage(QStringLiteral("Cancel"));
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void Tmfmain::miunitsClick() {
    if (!closeall())
        return;
    dfunits()->exec();
    shell::saveunitsofwell();
}

void Tmfmain::chktranslateClick() {
    if (Status st = shell::switchtranslation(chktranslate_->isChecked()); !st) {
        showmessage(st.message());
        return;
    }
    translatemenus(this);
    fittitlelines();
    for (QMdiSubWindow* sub : childwindows())
        if (sub->widget())
            translateform(sub->widget());
    data::waitsecs(0.1);
    translateform(this);
    context().ftrans = chktranslate_->isChecked();
    QCoreApplication::processEvents();
    // The help window rebuilds its page in the language now in force.
    if (QWidget* help = dialogs_.value(QStringLiteral("dfhelp")); help && help->isVisible())
        showhelp(context().helpcode);
}

void Tmfmain::fittitlelines() {
    for (QLabel* l : mdi_->viewport()->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("line")))
            l->adjustSize();
}

void Tmfmain::mnubitmapClick() {
    if (QMdiSubWindow* sub = mdi_->activeSubWindow())
        QGuiApplication::clipboard()->setPixmap(sub->grab());
}

// ---------------------------------------------------------------------------
// Windows

QList<QMdiSubWindow*> Tmfmain::childwindows() const {
    QList<QMdiSubWindow*> list;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (!sub->isHidden())
            list << sub;
    return list;
}

QMdiSubWindow* Tmfmain::findchild(const QString& formName) const {
    for (QMdiSubWindow* sub : childwindows())
        if (sub->widget() && sub->widget()->objectName() == formName)
            return sub;
    return nullptr;
}

QWidget* Tmfmain::place(QWidget* w) {
    if (standsalone(w)) {
        // Plot windows and the like stand on their own: each call gives a new one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        scaleform(w);
        w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    QMdiSubWindow* sub = mdi_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    scaleform(w);
    sub->showMaximized();
    w->setFocus();
    return w;
}

QWidget* Tmfmain::showform(const QString& formName) {
    context().xcode.clear();
    if (QMdiSubWindow* sub = findchild(formName)) {
        mdi_->setActiveSubWindow(sub);
        return sub->widget();
    }
    QWidget* w = createForm(formName, this);
    if (!w) {
        showmessage(translated("This window is not available in this version: ") + formName);
        return nullptr;
    }
    return place(w);
}

QWidget* Tmfmain::showdetailform(const QString& formName) {
    QWidget* w = createForm(formName, this);
    if (!w) {
        showmessage(translated("This window is not available in this version: ") + formName);
        return nullptr;
    }
    return place(w);
}

QWidget* Tmfmain::showdetailform(const QString& formName, const QString& headerCode) {
    context().xcode = headerCode;
    return showdetailform(formName);
}

bool Tmfmain::closeformnamed(const QString& formName) {
    QMdiSubWindow* sub = findchild(formName);
    if (!sub)
        return false;
    sub->close();
    flushclosed();
    return true;
}

void Tmfmain::closeform(const QString& formName) {
    closeformnamed(formName);
}

bool Tmfmain::closeall() {
    // The window running a long operation must not go (P8).
    if (refusebusy())
        return false;
    // A window that refuses to close (an editor holding an invalid row) ends
    // the loop: it stays open and the caller's operation is abandoned.
    for (;;) {
        const QList<QMdiSubWindow*> open = childwindows();
        if (open.isEmpty())
            return true;
        QMdiSubWindow* sub = mdi_->activeSubWindow();
        if (!sub || !open.contains(sub))
            sub = open.first();
        if (!sub->close())
            return false;
        flushclosed();
    }
}

void Tmfmain::closeallforms() {
    closeall();
}

void Tmfmain::showreport(const QString& reportCode) {
    context().xreport = reportCode;
    if (!reportcodes().contains(reportCode)) {
        showmessage(QStringLiteral("No Report available for this table"));
        return;
    }
    if (formRegistered(QStringLiteral("dfreport")))
        showmodal(QStringLiteral("dfreport"));
    else
        showmessage(QStringLiteral("Reports are not available in this version"));
}

void Tmfmain::showhelp(const QString& helpCode) {
    context().helpcode = helpCode;
    if (!formRegistered(QStringLiteral("dfhelp"))) {
        showmessage(QStringLiteral("Help pages are not available in this version"));
        return;
    }
    QWidget* w = dialog(QStringLiteral("dfhelp"));
    w->setWindowFlag(Qt::WindowStaysOnTopHint);
    w->show();
    w->raise();
    // The help window builds its page for helpcode in a method of that name.
    if (w->metaObject()->indexOfMethod("buildpage()") >= 0)
        QMetaObject::invokeMethod(w, "buildpage");
}

QWidget* Tmfmain::dialog(const QString& formName) {
    if (QWidget* w = dialogs_.value(formName))
        return w;
    QWidget* w = createForm(formName, this);
    if (!w)
        return nullptr;
    if (!standsalone(w))
        w->setWindowFlags(w->windowFlags() | Qt::Dialog);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    scaleform(w);
    dialogs_.insert(formName, w);
    return w;
}

int Tmfmain::showmodal(const QString& formName) {
    QWidget* w = dialog(formName);
    if (!w) {
        showmessage(translated("This window is not available in this version: ") + formName);
        return 0;
    }
    if (auto* d = qobject_cast<QDialog*>(w))
        return d->exec();
    {
        QEventLoop loop;
        HideWatcher watch(w, loop);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        loop.exec();
    }
    // A table editor fills its copy when it is first shown and stores it once
    // as it closes: each showing gets a new window, so that it lists the rows
    // of now and its close stores them again.
    if (qobject_cast<TableEditor*>(w)) {
        dialogs_.remove(formName);
        delete w;
    }
    return 0;
}

QWidget* Tmfmain::showmodeless(const QString& formName) {
    QWidget* w = dialog(formName);
    if (!w) {
        showmessage(translated("This window is not available in this version: ") + formName);
        return nullptr;
    }
    w->show();
    w->raise();
    return w;
}

void Tmfmain::scaleform(QWidget* form) {
    const shell::Context& c = context();
    if (!form || !c.fontsel || c.fontsize <= 0)
        return;
    const QFont font(QStringLiteral("Arial"), c.fontsize);
    std::vector<QWidget*> controls;
    collectcontrols(form, controls);
    // Larger labels keep their size: pin it before the window's font spreads.
    for (QWidget* w : controls)
        if (auto* label = qobject_cast<QLabel*>(w); label && label->font().pointSize() > 9)
            label->setFont(label->font());
    form->setFont(font);
    for (QWidget* w : controls)
        scalecontrol(w, font);
}

void Tmfmain::allowedit(QAbstractItemView* grid, QAbstractButton* check) {
    enabledbcheck(check, true);
    context().editlib = true;
    // The library editor's model reads editlib for its USER column; the grid
    // only has to paint that column again.
    if (grid)
        grid->viewport()->update();
}

// ---------------------------------------------------------------------------
// Closing

bool Tmfmain::askbackup() {
    if (formRegistered(QStringLiteral("dfbackup"))) {
        const auto r = ModalResult(showmodal(QStringLiteral("dfbackup")));
        return r == ModalResult::Ok || r == ModalResult::Cancel;
    }
    // Until the backup dialog is part of the build, its three answers as a question.
    const auto answer = ask(translated("Back up Scenario ") + context().scenname + QStringLiteral("\n\n") +
                                translated("No backup can be made in this version."),
                            QMessageBox::Ok | QMessageBox::Close | QMessageBox::Ignore,
                            {{QMessageBox::Close, QStringLiteral("Exit")},
                             {QMessageBox::Ignore, QStringLiteral("&Skip  Backup (Zelkor stays open)")}});
    return answer != QMessageBox::Ignore;
}

void Tmfmain::closeEvent(QCloseEvent* e) {
    if (!started_) {
        e->accept();
        return;
    }
    if (closing_ || refusebusy()) {
        e->ignore();
        return;
    }
    closing_ = true;
    const bool closed = [&] {
        if (!closeall())
            return false;
        // Written before the backup question, so skipping it keeps the settings.
        shell::writecontrol();
        context().xflag = true;
        return askbackup();
    }();
    closing_ = false;
    if (closed)
        e->accept();
    else
        e->ignore();
}

void Tmfmain::miexitClick() {
    if (refusebusy())
        return;
    shell::savewells();
    close();
}

void Tmfmain::button1Click() {
    if (context().developer && close())
        return;
    if (ask(QStringLiteral("Do you want to shut down the program completely"), QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        close();
}

} // namespace zelkor::app
