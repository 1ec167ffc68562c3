#include "shell/mainform.h"

#include "common/busy.h"
#include "common/controls.h"
#include "common/messages.h"
#include "common/modalresult.h"
#include "common/plotprinterchoice.h"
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
#include "shell/windowfit.h"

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
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <span>

namespace zelkor::app {

using shell::context;

namespace {

QString translated(const char* text) {
    return data::translatetext(QString::fromUtf8(text));
}

const QColor kSkyBlue(0xA6, 0xCA, 0xF0);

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
    shell::resetcontext();
    setWindowTitle(shell::maincaption());
    move(0, 0);
    const QString dir = startdir.isEmpty() ? QDir::currentPath() : startdir;
    c.appdir() = shell::startupdir(QDir(dir).absolutePath());
    c.sysdir() = c.appdir();
    data::getdirectories(data::Directories{c.sysdir(), {}, {}, {}, {}});

    buildpanel();
    buildmenus();
    if (Status st = shell::checkstartupdir(c.appdir()); !st) {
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
    installplotprinter();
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
    showtranslatemenu();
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

    // The current well and the current scenario: a button opening their list
    // window (through its menu entry), a box choosing another one of them and
    // a label for its description.
    auto chooser = [this](const char* caption, const char* buttonName, const char* form, const char* menu,
                          const char* boxName, int boxChars, const char* labelName, QPushButton*& button,
                          QComboBox*& box, QLabel*& label) {
        button = new QPushButton(QString::fromLatin1(caption), panel_);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setProperty("form", QString::fromLatin1(form));
        connect(button, &QPushButton::clicked, this,
                [this, entry = QString::fromLatin1(menu)] { menuitem(entry)->trigger(); });
        box = new QComboBox(panel_);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setMaxVisibleItems(20);
        box->setMinimumContentsLength(boxChars);
        label = new QLabel(panel_);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setMinimumWidth(160);
    };
    chooser("Current Well", "btnwell", "tfwells", "miwells", "cbowell", 10, "labwell", btnwell_, cbowell_, labwell_);
    connect(cbowell_, &QComboBox::activated, this, [this] { cbowellchange(); });
    chooser("Current Scenario", "btnscenlist", "tfscenlist", "miscenarios", "cboscen", 32, "labscen", btnscenlist_,
            cboscen_, labscen_);
    connect(cboscen_, &QComboBox::activated, this, [this] { cboscenChange(); });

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
    // With scroll bars the area never asks for the size of its widest child, so
    // no window grows the main window past the screen; a child wider than the
    // area is scrolled inside it.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(kSkyBlue);
    auto* logo = new QLabel(mdi_->viewport());
    logo->setObjectName(QStringLiteral("imglogo"));
    logo->setPixmap(zelkorlogo(500));
    logo->setGeometry(0, 0, 500, 500);
    logo->setAttribute(Qt::WA_TransparentForMouseEvents);
    addtitlelines(mdi_->viewport(), QPoint(520, 10), 48);
    logo->lower();
    // How to begin, while no well is open.
    labstart_ = new QLabel(mdi_->viewport());
    labstart_->setObjectName(QStringLiteral("labstart"));
    labstart_->setWordWrap(true);
    labstart_->setGeometry(20, 520, 760, 110);
    labstart_->setStyleSheet(QStringLiteral("font-size: 12pt; color: #1f3b5c;"));
    labstart_->setAttribute(Qt::WA_TransparentForMouseEvents);
    labstart_->lower();

    outer->addWidget(panel_);
    outer->addWidget(mdi_, 1);
    setCentralWidget(central);
}

// ---------------------------------------------------------------------------
// Menus

// The main menu, one line an entry, in the order shown. An entry belongs to
// the menu named first ("" is the menu bar); "-" as its name is a separator.
// A window's item names its form and is enabled once that form is registered
// (scenario items also need an open scenario). To add a window, add its line.
std::span<const Tmfmain::MenuEntry> Tmfmain::menuentries() {
    using E = MenuEntry;
    static const MenuEntry entries[] = {
        {"", "mnufile", "&File", E::Menu},
        {"mnufile", "miwells", "&Wells", E::Handler, "tfwells", 0, &Tmfmain::miwellsClick},
        {"mnufile", "miscenarios", "&Scenarios for well", E::Handler, "tfscenlist", 0, &Tmfmain::miscenariosClick},
        {"mnufile", "miunits", "&Units", E::Handler, nullptr, 0, &Tmfmain::miunitsClick},
        {"mnufile", "mifonts", "Font selection", E::Nothing, nullptr, E::Hidden | E::CloseAll},
        {"mnufile", "mideveloper", "Developer mode on/off", E::Handler, nullptr, E::Developer,
         &Tmfmain::mideveloperClick},
        // Without a scenario the backup still copies the system tables, and says the scenario's were not.
        {"mnufile", "mibackup", "&Back up Scenario", E::Handler, "dfbackup", 0, &Tmfmain::mibackupClick},
        {"mnufile", "mirestore", "Restore &Tables", E::Modal, "dfrestore", E::CloseAll},
        {"mnufile", "-"},
        {"mnufile", "miexit", "E&xit", E::Handler, nullptr, 0, &Tmfmain::miexitClick},

        {"", "mnuscenario", "&Scenario", E::Menu, nullptr, E::Scenario},
        {"mnuscenario", "midcalculations", "&Calculations", E::Child, "fmscenario"},
        {"mnuscenario", "mipath", "&Well path", E::Child, "tfpath", E::ClearFlag},
        {"mnuscenario", "mistring", "&String and accessories", E::Child, "tfstring", E::ClearFlag},
        {"mnuscenario", "mihole", "&Hole Profile", E::Child, "tfhole", E::ClearFlag},
        {"mnuscenario", "miscasing", "Casin&g scheme", E::Child, "tfcasing"},
        {"mnuscenario", "miliners", "&Pump liners", E::Nothing, nullptr, E::Hidden | E::ClearFlag},
        {"mnuscenario", "mitadmd", "&T&&D Measured Data", E::Child, "tfmdtad"},
        {"mnuscenario", "mihydmd", "&Hyd Measured data", E::Child, "tfmdhyd"},
        {"mnuscenario", "misasmd", "S&&S Measured Data", E::Child, "tfmdsas"},
        {"mnuscenario", "mirockmech", "&Rock Mechanics", E::Child, "tfrockmech", E::ClearFlag},
        {"mnuscenario", "Geology1", "&Geology and Formation Tops", E::Child, "tfgeology"},
        {"mnuscenario", "emperatureGradients1", "&Temperature Gradients", E::Nothing, nullptr,
         E::Hidden | E::ClearFlag},
        {"mnuscenario", "CollapseGradInclinationparameters1", "Collapse Grad Inclination parameters", E::Nothing,
         nullptr, E::Hidden},
        {"mnuscenario", "FracGradientvInclination1", "Frac Gradient v Inclination", E::Nothing, nullptr, E::Hidden},
        {"mnuscenario", "SurveyTargets1", "Survey Targets", E::Nothing, nullptr, E::Hidden},

        {"", "mnugraphics", "&Graphics", E::Menu, nullptr, E::Scenario},
        {"mnugraphics", "miplotwizard", "Plot &Selection", E::Child, "wfdpl", E::CloseAll},
        {"mnugraphics", "midepthplots", "&Depth Plots", E::Child, "tfdplhdr"},
        {"mnugraphics", "mipathplots", "&Path plots", E::Child, "tfpplhdr"},
        {"mnugraphics", "microssplots", "Cross Plots", E::Child, "tfcplhdr"},

        {"", "mnutoolbox", "&Toolbox", E::Menu},
        {"mnutoolbox", "mibithyd", "&Bit Hydraulics", E::Modal, "dfbithyd"},
        {"mnutoolbox", "misurfhyd", "Surface hydraulics", E::Modal, "dfsurfhyd"},
        {"mnutoolbox", "mirheoplot", "&Rheology plot", E::Modal, "pfrheo", E::Scenario},
        {"mnutoolbox", "midpdesign", "&Drill Pipe Designer", E::Nothing, nullptr, E::Hidden | E::ClearCode},
        {"mnutoolbox", "mitubemove", "Tube movement", E::Nothing, nullptr, E::Hidden},
        {"mnutoolbox", "mitempcorr", "Temperature correction", E::Nothing, nullptr, E::Hidden},
        {"mnutoolbox", "mitubestrength", "Tube strength", E::Nothing, nullptr, E::Hidden},
        {"mnutoolbox", "mivmecalc", "VME calculation", E::Nothing, nullptr, E::Hidden},

        {"", "mnucalculated", "&Calculated data", E::Menu, nullptr, E::Scenario},
        {"mnucalculated", "mitadsurf", "TAD &Surface Calculations", E::Child, "tfdrsurf"},
        {"mnucalculated", "mitadprof", "TAD &Profile Calculations", E::Child, "tfdrprof"},
        {"mnucalculated", "midrappwob", "TAD Apparent &WOB Drag Risk", E::Child, "tfdfwob"},
        {"mnucalculated", "mirrappwob", "TAD Apparent &WOB Reaming Risk", E::Child, "tfrfwob"},
        {"mnucalculated", "mihyddepth", "&Hydraulics Surface Calculations", E::Child, "tfhysurf"},
        {"mnucalculated", "mihydprof", "H&ydraulics Profile Calculations", E::Child, "tfhyprof"},
        {"mnucalculated", "misassurf", "Surge and Swab Surface Calculations", E::Child, "tfsssurf"},
        {"mnucalculated", "misasprof", "Surge and Swab Profile Calculations", E::Child, "tfssprof"},
        {"mnucalculated", "miexportcalc", "Export to text", E::Modal, "dfexpcalc"},

        {"", "mnulibraries", "&Libraries", E::Menu},
        {"mnulibraries", "mistrcomp", "String &Components", E::Child, "tfstrlib"},
        {"mnulibraries", "migrades", "Pipe Grade Minimum &Yield", E::Child, "tfgrades"},
        {"mnulibraries", "mimaterials", "&Material types", E::Child, "tfmatlib"},
        {"mnulibraries", "miholecomp", "&Hole Sizes", E::Child, "tfholecomp"},
        {"mnulibraries", "micemlib", "&Cement Library", E::Child, "tfcemlib", E::Hidden},
        {"mnulibraries", "miimport", "&Import formats", E::Child, "tfimpfmt"},
        {"mnulibraries", "miwits", "&WITSML export formats", E::Child, "tfwexfmt"},
        {"mnulibraries", "milibimp", "Import from &Text", E::Handler, "dfimptab", E::Developer,
         &Tmfmain::milibimpClick},
        {"mnulibraries", "Oldstringcomponents1", "Old string components", E::Child, "tfstrcomp"},
        {"mnulibraries", "micasing", "micasing", E::Nothing, nullptr, E::Hidden},
        {"mnulibraries", "mitopdrive", "mitopdrive", E::Nothing, nullptr, E::Hidden},
        {"mnulibraries", "mihca", "mihca", E::Nothing, nullptr, E::Hidden},
        {"mnulibraries", "mievents", "mievents", E::Nothing, nullptr, E::Hidden},
        {"mnulibraries", "mipump", "mipump", E::Nothing, nullptr, E::Hidden},
        {"mnulibraries", "mimud", "mimud", E::Nothing, nullptr, E::Hidden},

        // The open child windows are listed after these (buildwindowlist).
        {"", "mnuwindow", "&Window", E::Menu},
        {"mnuwindow", "mitile", "&Tile", E::Handler, nullptr, 0, &Tmfmain::mitileClick},
        {"mnuwindow", "micascade", "&Cascade", E::Handler, nullptr, 0, &Tmfmain::micascadeClick},
        {"mnuwindow", "micloseall", "Close &All", E::Handler, nullptr, 0, &Tmfmain::closeallforms},

        {"", "mnulogdata", "L&og Data", E::Menu},
        {"mnulogdata", "milogtables", "Log &Tables", E::Child, "tflogdef", E::Scenario},
        {"mnulogdata", "milogplots", "Log &Plots", E::Child, "tflplhdr", E::Scenario},
        {"mnulogdata", "miLogImportformats1", "Log &Import formats", E::Child, "tflogimpfmt"},
        {"mnulogdata", "milogtemp", "Log &FieldTemplates", E::Child, "tflogtemp"},
        {"mnulogdata", "milogcalc", "Log &Calculation Templates", E::Child, "tflogcalctemp"},

        {"", "mnuwitsml", "&WITSML ", E::Modal, "dfwmllog"},

        {"", "mnuhelp", "&Help", E::Menu},
        {"mnuhelp", "mihelp", "Help files", E::Child, "tfhelp", E::DeveloperOrTranslator},
        {"mnuhelp", "mifkeys", "&Function keys", E::Modeless, "iffk"},
        {"mnuhelp", "miabout", "&About", E::Modal, "aboutbox"},

        {"", "mnubitmap", "&Bitmap", E::Handler, nullptr, E::Developer, &Tmfmain::mnubitmapClick},

        {"", "mnutranslate", "&Translate", E::Menu, nullptr, E::Translating},
        {"mnutranslate", "milanguage", "&Language", E::Handler, "dflanguage", 0, &Tmfmain::milanguageClick},
        {"mnutranslate", "mimenunames", "&Menus", E::Child, "tftrmenu"},
        {"mnutranslate", "micaptions", "&Captions", E::Child, "tftrcap"},
        {"mnutranslate", "mitext", "&Text", E::Child, "tftrtext"},
        {"mnutranslate", "misource", "&Source code", E::Child, "tftrsource"},

        // A developer's test of the bottom-hole-assembly model: hidden from users, shown in developer mode.
        {"", "BHAAnalysistest1", "BHA &Analysis test", E::Modal, "dfbhacalc", E::Developer | E::Scenario},
        {"", "mnuPathplanning", "&Path planning", E::Modal, "pfpathplan", E::Developer},

        // Menus that are never shown; three of their items still act when triggered.
        {"", "mnuanalysis", "Analysis", E::Menu, nullptr, E::Hidden},
        {"mnuanalysis", "miTorqueandDrag1", "&Torque and Drag", E::Child, "fmscenario"},
        {"", "mnuuserdefined", "&User defined", E::Menu, nullptr, E::Hidden},
        {"mnuuserdefined", "miCustomCurves1", "&Calculate/View Depth Related Custom Curves", E::Nothing, nullptr,
         E::Hidden | E::ClearCode},
        {"", "mnuoldplanning", "&oldPlanning", E::Menu, nullptr, E::Hidden},
        {"", "mnudatatransfer", "&Data Transfer", E::Menu, nullptr, E::Hidden},
        {"mnudatatransfer", "miImportTAD1", "Import &From other TAD system", E::Nothing, nullptr,
         E::Hidden | E::CloseAll},
    };
    return entries;
}

void Tmfmain::buildmenus() {
    QMenuBar* bar = menuBar();
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : menuentries()) {
        const QString name = QString::fromLatin1(e.name);
        QWidget* parent = *e.parent ? static_cast<QWidget*>(menus.value(QString::fromLatin1(e.parent))) : bar;
        if (!parent) {
            qWarning("Menu entry %s names no menu listed before it: %s", e.name, e.parent);
            continue;
        }
        QAction* a = nullptr;
        if (name == QLatin1String("-")) {
            static_cast<QMenu*>(parent)->addSeparator();
            continue;
        }
        if (e.open == MenuEntry::Menu) {
            QMenu* m = bar->addMenu(QString::fromUtf8(e.caption));
            m->setObjectName(name);
            connect(m, &QMenu::aboutToShow, this, [this] { updatemenuenabling(); });
            menus.insert(name, m);
            a = m->menuAction();
        } else {
            a = new QAction(QString::fromUtf8(e.caption), this);
            parent->addAction(a);
            connect(a, &QAction::triggered, this, [this, &e] { runmenuentry(e); });
        }
        a->setObjectName(name);
        if (e.form)
            a->setProperty("form", QString::fromLatin1(e.form));
        if (e.flags & MenuEntry::Hidden)
            a->setVisible(false);
    }
    buildwindowlist(menus.value(QStringLiteral("mnuwindow")));
    updatemenuenabling();
}

void Tmfmain::runmenuentry(const MenuEntry& e) {
    if ((e.flags & MenuEntry::CloseAll) && !closeall())
        return;
    if (e.flags & MenuEntry::ClearFlag)
        context().flag = false;
    if (e.flags & MenuEntry::ClearCode)
        context().xcode.clear();
    const QString form = QString::fromLatin1(e.form ? e.form : "");
    switch (e.open) {
    case MenuEntry::Child:
        showform(form);
        break;
    case MenuEntry::Modal:
        showmodal(form);
        break;
    case MenuEntry::Modeless:
        showmodeless(form);
        break;
    case MenuEntry::Handler:
        (this->*e.handler)();
        break;
    case MenuEntry::Menu:
    case MenuEntry::Nothing:
        break;
    }
}

// The open child windows, as the platform's window menu lists them, after a
// separator at the end of the window menu.
void Tmfmain::buildwindowlist(QMenu* window) {
    if (!window)
        return;
    QAction* listStart = window->addSeparator();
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
}

void Tmfmain::miwellsClick() {
    if (!closeall())
        return;
    showmodal(QStringLiteral("tfwells"));
    // The register leaves its choice in wellname; it becomes current once the
    // register's window has gone.
    startwellreload();
}

void Tmfmain::miscenariosClick() {
    if (!closeall())
        return;
    // The list and its dialogs raise the flag when they made, listed or chose
    // a scenario: it is the well's last scenario now, and selecting the well
    // again opens it.
    context().flag = false;
    showmodal(QStringLiteral("tfscenlist"));
    if (context().flag) {
        context().flag = false;
        HourglassCursor hourglass;
        shell::cbowellchange();
    }
}

void Tmfmain::mideveloperClick() {
    context().developer = !context().developer;
    setmenus();
}

void Tmfmain::mibackupClick() {
    context().xflag = false;
    showmodal(QStringLiteral("dfbackup"));
}

void Tmfmain::milibimpClick() {
    context().xint = 0;
    showmodal(QStringLiteral("dfimptab"));
}

void Tmfmain::mitileClick() {
    mdi_->tileSubWindows();
}

void Tmfmain::micascadeClick() {
    mdi_->cascadeSubWindows();
}

void Tmfmain::milanguageClick() {
    showmodal(QStringLiteral("dflanguage"));
    const shell::LanguageMode& lm = shell::languagemode();
    chktranslate_->setVisible(lm.flang);
    lablang_->setVisible(lm.flang);
    if (lm.flang) {
        lablang_->setText(lm.alang + QStringLiteral(" (") + lm.lang + ')');
        QSignalBlocker block(chktranslate_);
        chktranslate_->setChecked(context().ftrans);
    }
    menuitem(QStringLiteral("mihelp"))->setVisible(lm.flang);
    showtranslatemenu();
}

void Tmfmain::updatemenuenabling() {
    // An item whose window is not part of this build cannot be chosen, nor can
    // one that works on the scenario while none is open: its tables would be
    // saved without a scenario directory.
    const bool scenario = !context().scendir().isEmpty();
    QSet<QAction*> needScenario;
    for (const MenuEntry& e : menuentries()) {
        if (!(e.flags & MenuEntry::Scenario))
            continue;
        const QString name = QString::fromLatin1(e.name);
        if (QMenu* m = e.open == MenuEntry::Menu ? menunamed(name) : nullptr)
            for (QAction* a : m->actions())
                needScenario.insert(a);
        else if (QAction* a = menuitem(name))
            needScenario.insert(a);
    }
    for (QAction* a : findChildren<QAction*>()) {
        const QString form = a->property("form").toString();
        if (!form.isEmpty())
            a->setEnabled(formRegistered(form) && (scenario || !needScenario.contains(a)));
    }
    // The units belong to a well of the register.
    if (QAction* units = menuitem(QStringLiteral("miunits")))
        units->setEnabled(!context().welldir().isEmpty());
    for (QPushButton* b : {btnwell_, btnscenlist_})
        if (b)
            b->setEnabled(formRegistered(b->property("form").toString()));
}

void Tmfmain::setmenus() {
    shell::Context& c = context();
    const bool translating = c.developer || c.translator;
    for (const MenuEntry& e : menuentries()) {
        bool visible;
        if (e.flags & MenuEntry::Developer)
            visible = c.developer;
        else if (e.flags & MenuEntry::DeveloperOrTranslator)
            visible = c.developer || c.translator;
        else if (e.flags & MenuEntry::Translating)
            visible = translating;
        else
            continue;
        if (QAction* a = menuitem(QString::fromLatin1(e.name)))
            a->setVisible(visible);
    }
    c.editlib = c.developer;
    showtranslatemenu();
    updatemenuenabling();
}

// The Translate menu belongs to translators and developers. Its language
// dialog is there before a language is defined (that is where one is
// defined); the translation-table editors come once one is.
void Tmfmain::showtranslatemenu() {
    const shell::Context& c = context();
    menunamed(QStringLiteral("mnutranslate"))->menuAction()->setVisible(c.developer || c.translator);
    for (const char* item : {"mimenunames", "micaptions", "mitext", "misource"})
        if (QAction* a = menuitem(QString::fromLatin1(item)))
            a->setVisible(shell::languagemode().flang);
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
    if (p.wells.isEmpty())
        labstart_->setText(translated("No well is registered yet. Press \"Current Well\", then Insert (F10) to "
                                      "register a new well with its code and units; then add a scenario with "
                                      "\"Current Scenario\" and enter its path, hole and string."));
    else if (context().wellname.trimmed().isEmpty())
        labstart_->setText(translated("Choose a well in the box above to begin. The delivered well EXAMPLE has a "
                                      "planning scenario ready to calculate: open Scenario > Calculations."));
    else
        labstart_->clear();
    labstart_->setVisible(!labstart_->text().isEmpty());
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
            showmessage(data::translatetext(QStringLiteral("Cancel")));
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void Tmfmain::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        showhelp(QStringLiteral("main"));
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void Tmfmain::miunitsClick() {
    if (!closeall())
        return;
    dfunits()->exec();
    showfailure(shell::saveunitsofwell());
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

namespace {

// Where the user left each window, kept with the data in the start-up
// directory: its geometry, or that it was maximised.
QString geometryKey(const QWidget* w) {
    return QStringLiteral("windows/") + w->objectName();
}

// Saves a window's geometry as it closes. A child window's frame (window)
// also follows its form (inner): a form closed from inside, by its Exit
// button or Esc, takes its frame with it, out of the window area and the
// Window menu. A minimised frame hides its form and stays.
class GeometryKeeper : public QObject {
public:
    GeometryKeeper(QWidget* window, QString key, QWidget* inner = nullptr)
        : QObject(window), window_(window), inner_(inner), key_(std::move(key)) {
        window->installEventFilter(this);
        if (inner)
            inner->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Close && watched == window_)
            save();
        // Checked once the close has run its course (the form may refuse it).
        if (e->type() == QEvent::HideToParent && watched == inner_)
            QMetaObject::invokeMethod(this, &GeometryKeeper::followInner, Qt::QueuedConnection);
        return false;
    }

private:
    void save() {
        auto s = windowsettings();
        if (!s || !window_)
            return;
        s->setValue(key_ + QStringLiteral("/maximized"), window_->isMaximized());
        if (!window_->isMaximized() && !window_->isMinimized())
            s->setValue(key_ + QStringLiteral("/geometry"), window_->geometry());
    }
    void followInner() {
        auto* frame = qobject_cast<QMdiSubWindow*>(window_.data());
        if (!frame || frame->isMinimized() || frame->isShaded() || (inner_ && inner_->isVisibleTo(frame)))
            return;
        // A window closed while maximised leaves the area in that mode: the
        // window it returns to is shown maximised, as it was before this one
        // opened over it.
        const bool maximised = frame->isMaximized();
        QMdiArea* area = frame->mdiArea();
        save();
        frame->hide();
        frame->deleteLater();
        if (!maximised || !area)
            return;
        const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (*it != frame && (*it)->isVisible() && !(*it)->isMinimized()) {
                area->setActiveSubWindow(*it);
                (*it)->showMaximized();
                break;
            }
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> inner_;
    QString key_;
};

} // namespace

QWidget* Tmfmain::place(QWidget* w) {
    const QString key = geometryKey(w);
    const auto settings = windowsettings();
    const QRect saved = settings ? settings->value(key + QStringLiteral("/geometry")).toRect() : QRect();
    const bool maximized = !settings || settings->value(key + QStringLiteral("/maximized"), true).toBool();
    if (standsalone(w)) {
        // Plot windows and the like stand on their own: each call gives a new one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        scaleform(w);
        if (saved.isValid())
            w->resize(saved.size());
        new GeometryKeeper(w, key);
        w->show();
        w->raise();
        w->activateWindow();
        // A window sized to the whole screen keeps its frame on the screen too;
        // the frame is known once the window is shown.
        QTimer::singleShot(0, w, [w] {
            if (QScreen* screen = w->screen()) {
                const QRect g = w->geometry(), f = w->frameGeometry();
                const QMargins frame(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                                     f.bottom() - g.bottom());
                const QRect fitted = shell::fitframe(g, frame, screen->availableGeometry());
                if (fitted != g && !w->isMaximized())
                    w->setGeometry(fitted);
            }
        });
        return w;
    }
    QMdiSubWindow* sub = mdi_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    scaleform(w);
    new GeometryKeeper(sub, key, w);
    // A window not left maximised opens where it was, or at the size that
    // shows its grid.
    // A window whose pages need more room than the area has opens at the size
    // it needs, scrolled inside the area, rather than squeezed into it.
    const QSize area = mdi_->viewport()->size();
    const QSize needed = sub->minimumSizeHint();
    if (maximized && needed.width() <= area.width() && needed.height() <= area.height()) {
        sub->showMaximized();
    } else if (maximized) {
        sub->setGeometry(QRect(QPoint(0, 0), needed.expandedTo(area)));
        sub->showNormal();
    } else {
        QRect r = saved.isValid() ? saved : QRect(QPoint(0, 0), sub->sizeHint());
        r.setSize(r.size().boundedTo(area).expandedTo(needed));
        if (!QRect(QPoint(0, 0), area).contains(r))
            r.moveTopLeft(QPoint(0, 0));
        sub->setGeometry(r);
        sub->showNormal();
    }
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
    // A code without a report gets the report window's page saying so.
    context().xreport = reportCode;
    if (formRegistered(QStringLiteral("dfreport")))
        showmodal(QStringLiteral("dfreport"));
    else
        showmessage(data::translatetext(QStringLiteral("Reports are not available in this version")));
}

void Tmfmain::showhelp(const QString& helpCode) {
    context().helpcode = helpCode;
    if (!formRegistered(QStringLiteral("dfhelp"))) {
        showmessage(data::translatetext(QStringLiteral("Help pages are not available in this version")));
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
        return execdialog(d);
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
    // Ok (backed up) and Cancel ("Exit") end the program; the skip button
    // and the close box keep it open.
    const auto r = ModalResult(showmodal(QStringLiteral("dfbackup")));
    return r == ModalResult::Ok || r == ModalResult::Cancel;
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
        showfailure(shell::writecontrol());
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
    showfailure(shell::savewells());
    close();
}

void Tmfmain::button1Click() {
    if (context().developer && close())
        return;
    if (ask(data::translatetext(QStringLiteral("Do you want to shut down the program completely")),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        close();
}

} // namespace zelkor::app
