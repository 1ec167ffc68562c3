// Every child window of the main menu, met as a user meets it on the
// delivered example well: opened through its menu item, in its frame, and
// closed from inside with its own Exit button or with Esc. Closing a window
// from inside closes its frame: none is left in the window area or in the
// Window menu.

#include "core/shell/shellfixture.h"

#include "common/forms.h"
#include "common/plotprinterchoice.h"
#include "common/tableeditor.h"
#include "common/messages.h"
#include "shell/context.h"
#include "shell/help.h"
#include "shell/mainform.h"
#include "logs/ttflogdef.h"
#include "logs/tdflplscale.h"
#include "shell/tdfunits.h"
#include "shell/tlfstdcol.h"
#include "data/store.h"

#include "app/shell/examplesession.h"
#include "app/shell/modal.h"
#include "report/tdfreport.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace zelkor;
using app::Tmfmain;

namespace {

// Hides whatever modal window a step leaves up (and records it), so a window
// that asks something ends the step instead of hanging the test.
class ModalWatch {
public:
    explicit ModalWatch(QString what) : what_(std::move(what)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal window \"" << m->objectName().toStdString() << "\" stayed open in "
                              << what_.toStdString();
                m->hide();
            }
        });
        timer_.start(3000);
    }

private:
    QString what_;
    QTimer timer_;
};

// Lets a closed window go: its close runs its course, then the frame and the
// window are deleted.
void settle() {
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The window's own Exit button: "Exit" as its caption or its hint.
QAbstractButton* exitButton(QWidget* form) {
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(form) || !b->isEnabled())
            continue;
        const QString text = b->text().remove('&').trimmed();
        if (b->objectName() == u"btnexit" || text == u"Exit" || b->toolTip() == u"Exit")
            return b;
    }
    return nullptr;
}

// Where a key pressed in a child window goes: its focused control (the grid
// of a table editor when nothing else has the focus).
QWidget* keyTarget(QMdiSubWindow* sub) {
    QWidget* form = sub->widget();
    QWidget* focus = QApplication::focusWidget();
    if (focus && form->isAncestorOf(focus))
        return focus;
    if (QWidget* last = form->focusWidget(); last && last->isVisible())
        return last;
    for (QAbstractItemView* grid : form->findChildren<QAbstractItemView*>())
        if (grid->isVisible() && grid->isEnabled())
            return grid;
    return form;
}

// The entries of the Window menu's list of open windows.
QStringList windowList(Tmfmain& w) {
    QMenu* menu = w.menunamed(QStringLiteral("mnuwindow"));
    emit menu->aboutToShow();
    QStringList listed;
    bool list = false;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            list = true;
            continue;
        }
        if (list)
            listed << a->text();
    }
    return listed;
}

class ChildWindows : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<test::ExampleSession>();
        sys = session->sysdir();
        ASSERT_TRUE(session->open());
        w = &session->main();
        // Developer mode shows the developers' windows too.
        shell::context().developer = true;
        w->setmenus();
    }
    void TearDown() override {
        shell::context().developer = false;
        shell::context().editlib = false;
        if (w) {
            w->closeall();
            w->close();
        }
        w = nullptr;
        session.reset();
        settle();
    }

    // Opens the menu item's window; its frame, or nullptr (with a failure).
    QMdiSubWindow* openFromMenu(const Tmfmain::MenuEntry& e) {
        QAction* a = w->menuitem(QString::fromLatin1(e.name));
        EXPECT_TRUE(a && a->isEnabled()) << e.name << " cannot be chosen";
        if (!a || !a->isEnabled())
            return nullptr;
        a->trigger();
        settle();
        QMdiSubWindow* sub = w->mdiarea()->activeSubWindow();
        // A window of its own (the help editor stays on top of the others)
        // has no frame to leave.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == QLatin1String(e.form)) {
                top->close();
                settle();
                return nullptr;
            }
        EXPECT_TRUE(sub && sub->widget() && sub->widget()->objectName() == QLatin1String(e.form))
            << e.name << " did not open " << e.form << " in a frame (frames: " << w->mdiarea()->subWindowList().size()
            << ", active: " << (sub && sub->widget() ? sub->widget()->objectName().toStdString() : std::string("none"))
            << ", said: " << messages().messages.join('|').toStdString() << ")";
        return sub && sub->widget() ? sub : nullptr;
    }

    std::unique_ptr<test::ExampleSession> session;
    QString sys;
    Tmfmain* w = nullptr;
    app::MessageRecorder& messages() { return session->messages(); }
};

// The items of the main menu that open a child window and that a user can
// choose: shown (the translation editors only with a language defined) and
// not hidden for good.
std::vector<const Tmfmain::MenuEntry*> childEntries(const Tmfmain& w) {
    std::vector<const Tmfmain::MenuEntry*> list;
    for (const Tmfmain::MenuEntry& e : Tmfmain::menuentries()) {
        if (e.open != Tmfmain::MenuEntry::Child || !e.form || (e.flags & Tmfmain::MenuEntry::Hidden))
            continue;
        const QAction* a = w.menuitem(QString::fromLatin1(e.name));
        if (a && a->isVisible() && app::formRegistered(QString::fromLatin1(e.form)))
            list.push_back(&e);
    }
    return list;
}

} // namespace

TEST_F(ChildWindows, ExitInsideEveryChildWindowClosesItsFrame) {
    const auto entries = childEntries(*w);
    ASSERT_GE(entries.size(), 30u);
    int exited = 0;
    for (const Tmfmain::MenuEntry* e : entries) {
        ModalWatch watch(QString::fromLatin1(e->form));
        QMdiSubWindow* sub = openFromMenu(*e);
        if (!sub)
            continue;
        const QString title = sub->windowTitle();
        // A window without an Exit button is left to the Esc test below.
        QAbstractButton* exit = exitButton(sub->widget());
        if (!exit) {
            w->closeall();
            settle();
            continue;
        }
        ++exited;
        QTest::mouseClick(exit, Qt::LeftButton, {}, exit->rect().center());
        settle();
        EXPECT_TRUE(w->mdiarea()->subWindowList().isEmpty())
            << e->form << " closed with Exit left its frame \"" << title.toStdString() << "\"";
        EXPECT_TRUE(windowList(*w).isEmpty()) << e->form << ": " << windowList(*w).join('|').toStdString();
        w->closeall();
        settle();
    }
    EXPECT_GE(exited, 25);
}

TEST_F(ChildWindows, EscThatClosesAWindowClosesItsFrameToo) {
    // Not every window closes on Esc; one that does leaves no empty frame.
    for (const Tmfmain::MenuEntry* e : childEntries(*w)) {
        ModalWatch watch(QString::fromLatin1(e->form));
        QMdiSubWindow* sub = openFromMenu(*e);
        if (!sub)
            continue;
        QTest::keyClick(keyTarget(sub), Qt::Key_Escape);
        settle();
        for (QMdiSubWindow* s : w->mdiarea()->subWindowList())
            EXPECT_TRUE(s->widget() && s->widget()->isVisible() && s->isVisible())
                << e->form << " left an empty frame after Esc";
        w->closeall();
        settle();
        EXPECT_TRUE(w->mdiarea()->subWindowList().isEmpty()) << e->form;
    }
}

TEST_F(ChildWindows, HelpInEveryChildWindowShowsItsOwnDeliveredPage) {
    for (const Tmfmain::MenuEntry* e : childEntries(*w)) {
        ModalWatch watch(QString::fromLatin1(e->form));
        QMdiSubWindow* sub = openFromMenu(*e);
        if (!sub)
            continue;
        shell::context().helpcode.clear();
        // The window's help button, which F1 in its edit panel also runs.
        QAbstractButton* help = nullptr;
        for (QAbstractButton* b : sub->widget()->findChildren<QAbstractButton*>())
            if (!help && b->isVisible() && b->isEnabled() && b->objectName().startsWith(u"btnhelp"))
                help = b;
        if (help)
            QTest::mouseClick(help, Qt::LeftButton, {}, help->rect().center());
        else
            QTest::keyClick(keyTarget(sub), Qt::Key_F1);
        settle();
        const QString code = shell::context().helpcode;
        EXPECT_FALSE(code.isEmpty() || code == u"main") << e->form << " shows the page \"" << code.toStdString()
                                                        << "\" for its help";
        EXPECT_TRUE(shell::helppage(code).found) << e->form << ": no page " << code.toStdString();
        w->closeall();
        settle();
    }
}

// F1 with the focus in a table editor's grid shows the same page as its
// Help button, never the main window's page.
TEST_F(ChildWindows, F1InATableEditorsGridShowsItsOwnPage) {
    int editors = 0;
    for (const Tmfmain::MenuEntry* e : childEntries(*w)) {
        ModalWatch watch(QString::fromLatin1(e->form));
        QMdiSubWindow* sub = openFromMenu(*e);
        auto* editor = sub ? qobject_cast<app::TableEditor*>(sub->widget()) : nullptr;
        if (editor && editor->grid() && editor->grid()->isVisible()) {
            ++editors;
            shell::context().helpcode.clear();
            editor->grid()->setFocus();
            QTest::keyClick(editor->grid(), Qt::Key_F1);
            settle();
            EXPECT_EQ(shell::context().helpcode.toStdString(), editor->config().helpCode.toStdString()) << e->form;
        }
        w->closeall();
        settle();
    }
    EXPECT_GT(editors, 10);
}

TEST_F(ChildWindows, LogTablesComeBackFromAnotherWindowOnTheFirstTable) {
    data::Dataset& logtab = data::table("logtab");
    for (const char* name : {"AAA TR01", "BBB TR01"}) {
        logtab.append();
        logtab.setValue("TABLE", QString::fromLatin1(name));
        logtab.setValue("DESC", QString::fromLatin1(name));
        logtab.post();
    }
    w->menuitem("milogtables")->trigger();
    settle();
    auto* logs = w->findChild<app::Ttflogdef*>("tflogdef");
    ASSERT_TRUE(logs);
    QMdiSubWindow* logsFrame = w->mdiarea()->activeSubWindow();
    ASSERT_TRUE(logs->tables().locate("TABLE", "BBB TR01"));
    settle();
    EXPECT_EQ(logs->selected(), "BBB TR01");
    w->menuitem("mipath")->trigger();
    settle();
    ASSERT_NE(w->mdiarea()->activeSubWindow(), logsFrame);
    w->mdiarea()->setActiveSubWindow(logsFrame);
    settle();
    EXPECT_EQ(logs->selected(), logs->tables().isEmpty() ? QString() : QString("AAA TR01"));
    EXPECT_EQ(logs->tables().recNo(), 1);
}

TEST_F(ChildWindows, EveryDeliveredRowPassesItsEditorsRowCheck) {
    // Every table delivered with the program, in the editor a user changes
    // it with: each row, opened for editing and stored unchanged, is taken.
    shell::context().editlib = true; // delivered library rows may be edited without asking
    const char* const forms[] = {"tfpath",  "tfstring", "tfhole",   "tfcasing",   "tfffprof", "tfmudprog",
                                 "tfwobint", "tfreamint", "tfstrlib", "tfgrades", "tfmatlib", "tfholecomp",
                                 "tfstrcomp", "tfcemlib", "tfpplhdr"};
    for (const char* form : forms) {
        ModalWatch watch(QString::fromLatin1(form));
        QWidget* f = app::showform(QString::fromLatin1(form));
        settle();
        ASSERT_TRUE(f) << form;
        QList<app::TableEditor*> editors = f->findChildren<app::TableEditor*>();
        if (auto* self = qobject_cast<app::TableEditor*>(f))
            editors.prepend(self);
        // The path editor holds the planned path too.
        QList<QAbstractButton*> paths{nullptr};
        if (auto* plan = f->findChild<QAbstractButton*>("rbplanpath"))
            paths << plan;
        for (QAbstractButton* path : paths) {
            if (path)
                path->click();
            for (app::TableEditor* ed : editors) {
                if (ed->config().readOnly)
                    continue;
                data::Dataset& t = ed->table1();
                for (int r = 1; r <= t.recordCount(); ++r) {
                    messages().messages.clear();
                    t.setRecNo(r);
                    ed->startEdit();
                    ed->postRow();
                    EXPECT_FALSE(t.editing()) << form << " " << ed->config().table.toStdString() << " row " << r
                                              << ": " << messages().messages.join('|').toStdString();
                    if (t.editing())
                        ed->cancelRow();
                }
            }
        }
        w->closeall();
        settle();
    }
    shell::context().editlib = false;
}

namespace {

QString plainCaption(QString t) {
    t.remove(QLatin1Char('&'));
    t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

// Every text a window shows a user: its title, captions, hints, tab and
// column titles and list items. A control hidden for good (and what it holds)
// shows nothing; a panel or page that opens later shows its own.
QStringList shownTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    const auto hiddenForGood = [window](QWidget* c) {
        for (QWidget* x = c; x && x != window; x = x->parentWidget())
            if (x->testAttribute(Qt::WA_WState_ExplicitShowHide) && x->isHidden() &&
                !qobject_cast<QTabWidget*>(x->parentWidget() ? x->parentWidget()->parentWidget() : nullptr) &&
                !x->objectName().startsWith(u"pnl") && !x->objectName().contains(u"panel", Qt::CaseInsensitive))
                return true;
        return false;
    };
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (hiddenForGood(c))
            continue;
        texts << c->toolTip();
        if (auto* l = qobject_cast<QLabel*>(c))
            texts << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            texts << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            texts << g->title();
        else if (auto* t = qobject_cast<QTabWidget*>(c)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    texts << t->tabText(i);
        } else if (auto* list = qobject_cast<QComboBox*>(c)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
        } else if (auto* v = qobject_cast<QAbstractItemView*>(c); v && v->model()) {
            for (int i = 0; i < v->model()->columnCount(); ++i)
                texts << v->model()->headerData(i, Qt::Horizontal).toString();
        }
    }
    QStringList out;
    for (const QString& t : texts)
        if (const QString p = plainCaption(t); !p.isEmpty())
            out << p;
    return out;
}

// The texts a help page sets in bold: the captions it names.
QStringList boldTexts(const QString& html) {
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList out;
    for (auto m = bold.globalMatch(html); m.hasNext();) {
        QString t = m.next().captured(1);
        t.remove(tag);
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out << plainCaption(t);
    }
    return out;
}

} // namespace

// A help page names the captions of its window as the window shows them: each
// caption set in bold is one the window (or its panel, pages and lists) shows.
// The table names the bold texts found elsewhere.
TEST_F(ChildWindows, HelpPagesNameTheCaptionsTheirWindowsShow) {
    struct Case {
        const char* code;
        std::function<QWidget*()> open;
        // Bold texts that name a menu, another window's captions, or captions the
        // window shows only later (another step, a marker, an analysis scenario).
        QStringList elsewhere;
    };
    const auto child = [](const char* form) { return [form] { return app::showform(QString::fromLatin1(form)); }; };
    const auto dialog = [this](const char* form) {
        return [this, form] {
            QWidget* d = app::createForm(QString::fromLatin1(form), w);
            if (d)
                d->show();
            return d;
        };
    };
    const std::vector<Case> cases = {
        {"lplhdr", child("tflplhdr"), {"Symbol size"}},
        {"pplhdr", child("tfpplhdr"), {"Curves for Path Plot", "Path Plots"}},
        {"mdtad", child("tfmdtad"), {}},
        {"mdhyd", child("tfmdhyd"), {}},
        {"mdsas", child("tfmdsas"), {}},
        {"rockmech", child("tfrockmech"), {"Rock Mechanics"}},
        {"oplint", child("tfoplint"), {"Overpull Intervals"}},
        {"srgcol", child("tfsrgcol"), {"Surge Mud column"}},
        {"swbcol", child("tfswbcol"), {"Swab Mud Column"}},
        {"swf", child("tfswbfill"), {}},
        {"ssmde", child("tfssmde"), {"Mud Depth Effects"}},
        {"scenlist", child("tfscenlist"), {}},
        {"strlib", child("tfstrlib"), {"String Components"}},
        {"wells", child("tfwells"), {"Current Well"}},
        {"rfwob", child("tfrfwob"), {}},
        {"trmenu", child("tftrmenu"), {}},
        {"trcap", child("tftrcap"), {}},
        {"trtext", child("tftrtext"), {}},
        {"trsource", child("tftrsource"), {}},
        {"scencalc",
         child("fmscenario"),
         {"Measured data range", "Measured Data", "Hindcast calculation using MD values for Base parameters",
          "Overlay MD values on planning curves"}},
        {"pathplan", child("pfpathplan"), {"Tortuosity and Sampling", "< Back", "Calculate", "Calculate start values"}},
        {"regwell", dialog("dfregwell"), {"Register Well"}},
        {"regcen", dialog("dfregscen"), {"Register scenario"}},
        {"printers", dialog("dfprinters"), {"Set Printer"}},
        {"pathplots", dialog("dfpathplots"), {"Gen Plots"}},
        {"plotwiz", dialog("wfdpl"), {}},
        {"witsml", dialog("dfwmllog"), {"WITSML", "Hide empty columns"}},
        {"timedepth", dialog("dftimedepth"), {"Time to Depth"}},
        {"logtvd", dialog("dflogtvd"), {"Add TVD"}},
        {"luscen", dialog("dfluscen"), {"Copy"}},
        {"lulogtab", dialog("dflulogtab"), {"Copy fields from existing log"}},
        {"lulogtemp", dialog("dflulogtmp"), {"Copy fields from log Template"}},
        {"pplscale", dialog("dfpplscale"), {"Scale"}},
        {"report", dialog("dfreport"), {"Report"}},
        {"units", [] { app::dfunits()->show(); return static_cast<QWidget*>(app::dfunits()); }, {"Units"}},
        {"stdcol", [] { app::lfstdcol()->show(); return static_cast<QWidget*>(app::lfstdcol()); }, {"Colour", "Path Plots"}},
        {"lplscale",
         [this] {
             auto* d = new app::Tdflplscale(w);
             d->show();
             return static_cast<QWidget*>(d);
         },
         {"Scale", "Log Plots"}},
    };
    for (const Case& c : cases) {
        ModalWatch watch(QString::fromLatin1(c.code));
        QWidget* win = c.open();
        settle();
        ASSERT_TRUE(win) << c.code;
        const QStringList shown = shownTexts(win);
        const shell::HelpPage page = shell::helppage(QString::fromLatin1(c.code));
        ASSERT_TRUE(page.found) << c.code;
        QStringList unknown;
        for (const QString& b : boldTexts(page.html)) {
            const bool seen = std::any_of(shown.begin(), shown.end(), [&](const QString& t) { return t.contains(b); });
            if (!seen && !c.elsewhere.contains(b))
                unknown << b;
        }
        EXPECT_TRUE(unknown.isEmpty()) << c.code << " names captions its window does not show: "
                                       << unknown.join(QStringLiteral(" | ")).toStdString();
        if (qobject_cast<QDialog*>(win))
            win->hide();
        w->closeall();
        settle();
    }
}

// The scenario window's help page says what its print and preview buttons
// give: what the preview shows, quoted as the page shows it, and what print
// does without a printer.
TEST_F(ChildWindows, ScenarioHelpPageSaysWhatItsPrintAndPreviewButtonsGive) {
    ModalWatch watch(QStringLiteral("fmscenario print"));
    app::setprinterlister([] { return QStringList(); });
    w->menuitem(QStringLiteral("midcalculations"))->trigger();
    settle();
    auto* scen = w->findChild<QWidget*>(QStringLiteral("fmscenario"));
    ASSERT_TRUE(scen);
    QString previewed;
    test::whenModal<app::Tdfreport>([&](app::Tdfreport* d) {
        ASSERT_TRUE(d);
        EXPECT_EQ(d->frp.data().recordCount(), 0);
        previewed = d->frp.header()->cells.at(0).text;
        d->close();
    });
    scen->findChild<QAbstractButton*>(QStringLiteral("btnpreview"))->click();
    ASSERT_FALSE(previewed.isEmpty());
    session->messages().messages.clear();
    scen->findChild<QAbstractButton*>(QStringLiteral("btnprint"))->click();
    settle();
    const QStringList printed = session->messages().messages;
    app::setprinterlister(nullptr);
    ASSERT_EQ(printed.size(), 1) << printed.join('|').toStdString();
    EXPECT_TRUE(printed[0].contains(QStringLiteral("PDF"))) << printed[0].toStdString();

    // The page's words on the two buttons, tags taken out.
    QString text = shell::helppage(QStringLiteral("scencalc")).html;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    const int at = text.indexOf(QStringLiteral("preview button"));
    ASSERT_GE(at, 0) << "the page says nothing of the preview button";
    const QString buttons = text.mid(at, text.indexOf(QStringLiteral("the help button"), at, Qt::CaseInsensitive) - at);
    EXPECT_TRUE(buttons.contains(QLatin1Char('"') + previewed + QLatin1Char('"'))) << buttons.toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("print button"))) << buttons.toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("PDF"))) << buttons.toStdString();
}

// A window left maximised stays maximised when an editor it opened is closed
// with its own Exit.
TEST_F(ChildWindows, TheScenarioWindowStaysMaximisedWhenItsEditorCloses) {
    ModalWatch watch(QStringLiteral("fmscenario"));
    QAction* a = w->menuitem(QStringLiteral("midcalculations"));
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
    settle();
    QMdiSubWindow* scen = w->mdiarea()->activeSubWindow();
    ASSERT_TRUE(scen && scen->widget() && scen->widget()->objectName() == u"fmscenario");
    scen->showMaximized();
    settle();
    ASSERT_TRUE(scen->isMaximized());
    for (const char* button : {"btnstring", "btnhole"}) {
        auto* b = scen->widget()->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_TRUE(b) << button;
        b->click();
        settle();
        QMdiSubWindow* editor = w->mdiarea()->activeSubWindow();
        ASSERT_TRUE(editor && editor != scen) << button;
        QAbstractButton* exit = exitButton(editor->widget());
        ASSERT_TRUE(exit) << button;
        QTest::mouseClick(exit, Qt::LeftButton, {}, exit->rect().center());
        settle();
        EXPECT_EQ(w->mdiarea()->activeSubWindow(), scen) << button;
        EXPECT_TRUE(scen->isMaximized()) << "after the editor of " << button << " closed";
    }
}
