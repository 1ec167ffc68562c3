/*
 * Drives the real main window against the fixture's system directory and checks what ends up on
 * screen, in the shared context and on disk. Tables are stored first and the window is built
 * afterwards, because startup reads them to reopen the last well and scenario. Modal dialogs block
 * the call that opens them, so a test arms its answer (a BackupAnswer, a whenModal callback or a
 * dialog driver) before triggering the action. Context, language state and form registry are
 * process-wide; the fixture resets what would carry a language over into the next test.
 */
#include "core/shell/shellfixture.h"

#include "app/common/backupanswer.h"
#include "app/shell/modal.h"
#include "common/busy.h"
#include "common/forms.h"
#include "common/messages.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "data/zkvfile.h"
#include "shell/context.h"
#include "shell/mainform.h"
#include "shell/session.h"
#include "shell/tdfbackup.h"
#include "shell/tdfunits.h"
#include "shell/titlelines.h"
#include "shell/translate.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zelkor;
using app::Tmfmain;
using shell::context;

namespace {

// A child window that counts how often it was closed, and can refuse.
class TestForm : public QWidget {
public:
    explicit TestForm(QWidget* parent = nullptr) : QWidget(parent) {}
    // Static, because the forms are created by name through the registry and a test holds no
    // TestForm pointer. They outlive each window, so SetUp has to reset both.
    static inline int closes = 0;
    static inline bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        // A refused close is not counted, so `closes` is the number of windows that really gave
        // way. Ignoring the event makes QWidget::close() return false.
        if (refuse) {
            e->ignore();
            return;
        }
        ++closes;
        e->accept();
    }
};

// The same class goes in under "tftest" and "tfdetail", so that reuse by showform and fresh
// creation by showdetailform can be told apart by name alone. "pftest" is created with Qt::Window,
// which makes it a top-level window although it has a parent.
void registerTestForms() {
    app::registerForm("tftest", [](QWidget* p) { return new TestForm(p); });
    app::registerForm("dfbackup", [](QWidget* p) { return new app::Tdfbackup(p); });
    app::registerForm("tfdetail", [](QWidget* p) { return new TestForm(p); });
    app::registerForm("pftest", [](QWidget* p) { return new QWidget(p, Qt::Window); });
}

// Reads the control table into a private dataset, so the answer is what has reached the disk and
// not what the program holds in memory. A table without rows gives a null string, which can't
// equal a well code.
QString lastwellIn(const QString& sysdir) {
    data::Dataset control("control");
    data::definetable(control, "control");
    data::loadfrom(control, "control", sysdir);
    return control.isEmpty() ? QString() : control.asString("last_well").trimmed();
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests here close the main window. With Qt's default, closing the last visible window
        // would ask the application to quit while other tests still need its event loop.
        QApplication::setQuitOnLastWindowClosed(false);
        registerTestForms();
        TestForm::closes = 0;
        TestForm::refuse = false;
        w1dir = fx.path("wells/w1");
        // The last scenario is S2, the second one listed. A startup that simply took the first
        // entry would land on S1 and be noticed, and index 0 remains free as the scenario to
        // switch to.
        fx.addwell("W1", "First well", w1dir, "S2", {{"S1", "A", "Analysis one"}, {"S2", "P", "Plan two"}});
        fx.setlastwell("W1");
    }
    // Runs after the test's local window has been destroyed. Without these resets a test that
    // turns translation on would leave its language state behind for the next one.
    void TearDown() override {
        TestForm::refuse = false;
        shell::languagemode() = {};
        context().ftrans = false;
        data::uiSink().translate = nullptr;
        data::setUnitTranslator(nullptr);
    }

    // Stores into the system directory that startup should see must come before this call. The
    // caller owns the window, so it is gone by the end of the test body.
    std::unique_ptr<Tmfmain> open() {
        auto w = std::make_unique<Tmfmain>(fx.sysdir());
        w->show();
        return w;
    }
    // Gives null when no combo has that object name; the callers dereference the result without a
    // check.
    QComboBox* combo(Tmfmain& w, const char* name) { return w.findChild<QComboBox*>(name); }
    test::ShellFixture fx;
    QString w1dir;
    app::MessageRecorder messages;
};

} // namespace

TEST_F(MainFormTest, StartupReopensLastWellAndScenario) {
    auto w = open();
    ASSERT_TRUE(w->started());
    EXPECT_EQ(w->objectName(), "mfmain");
    EXPECT_TRUE(w->windowTitle().startsWith("Zelkor 1"));
    EXPECT_EQ(combo(*w, "cbowell")->currentText(), "W1");
    // The entry text is reduced to its code by entrycode before comparing, whereas the well combo
    // shows the bare code and can be compared as it stands.
    EXPECT_EQ(shell::entrycode(combo(*w, "cboscen")->currentText()), "S2");
    EXPECT_EQ(w->findChild<QLabel*>("labwell")->text(), "First well");
    EXPECT_EQ(w->findChild<QLabel*>("labscen")->text(), "Plan two");
    EXPECT_EQ(context().scendir(), w1dir + "S2/");
    EXPECT_TRUE(QFileInfo(w1dir + "S2/backup").isDir());
    EXPECT_TRUE(QFileInfo::exists(w1dir + "S2/scenario.zkv"));
    EXPECT_TRUE(QFileInfo::exists(w1dir + "S2/dfprof.zkv"));
    // The blank at the end belongs to the expected text at startup. After translation is switched
    // off, the last language test expects the same line without it.
    EXPECT_EQ(app::titlelinetext(w->mdiarea()->viewport(), 1), "Planning ");
    EXPECT_EQ(app::titlelinetext(w->mdiarea()->viewport(), 6), "Engineers");
    // While open, the window is the process-wide form host, the interface through which forms are
    // shown and closed by name.
    EXPECT_EQ(app::formHost(), w.get());
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
}

TEST_F(MainFormTest, MissingFieldsFileEndsStartupWithOneMessageAndWritesNothing) {
    QFile::remove(fx.sysdir() + "fields.zkv");
    // Taken after the removal, so that the deleted file itself does not count as a difference in
    // the comparison at the end.
    const QStringList before = test::filesunder(fx.sysdir());
    Tmfmain w(fx.sysdir());
    EXPECT_FALSE(w.started());
    // ASSERT and not EXPECT, because the next checks index the first message.
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].startsWith("Data definition files do not exist in the start up directory : " +
                                                fx.sysdir()));
    EXPECT_TRUE(messages.messages[0].endsWith("ZELKOR will now shut down"));
    EXPECT_EQ(test::filesunder(fx.sysdir()), before);
}

TEST_F(MainFormTest, ShowformBringsAnOpenChildForwardAndDetailFormsAlwaysCreate) {
    auto w = open();
    // A leftover value makes it visible that showform clears xcode, while showdetailform sets it
    // to the code it was given.
    context().xcode = "kept?";
    QWidget* a = w->showform("tftest");
    QWidget* b = w->showform("tftest");
    EXPECT_EQ(a, b);
    EXPECT_TRUE(context().xcode.isEmpty());
    EXPECT_EQ(w->childwindows().size(), 1);

    QWidget* d1 = w->showdetailform("tfdetail", "CRV1");
    QWidget* d2 = w->showdetailform("tfdetail", "CRV2");
    EXPECT_NE(d1, d2);
    EXPECT_EQ(context().xcode, "CRV2");
    // One "tftest" and two "tfdetail" windows make 3. Closing by name further down takes away one
    // of the two detail windows, not both, which leaves 2.
    EXPECT_EQ(w->childwindows().size(), 3);

    // Top-level windows are not looked for among the children: each call gives a new one.
    QWidget* p1 = w->showform("pftest");
    QWidget* p2 = w->showform("pftest");
    EXPECT_NE(p1, p2);
    EXPECT_EQ(w->childwindows().size(), 3);
    p1->close();
    p2->close();

    EXPECT_FALSE(w->closeformnamed("nosuchform"));
    EXPECT_TRUE(w->closeformnamed("tfdetail"));
    EXPECT_EQ(w->childwindows().size(), 2);
}

TEST_F(MainFormTest, ScenarioSwitchClosesChildWindowsAndEmptiesResults) {
    auto w = open();
    w->showform("tftest");
    w->showdetailform("tfdetail", "X");
    data::Dataset& surf = data::table("dfsurf");
    surf.append();
    surf.post();

    QComboBox* scen = combo(*w, "cboscen");
    scen->setCurrentIndex(0);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits the signal itself to reach the window's handler.
    emit scen->activated(0);
    EXPECT_EQ(context().scenname, "S1");
    EXPECT_EQ(w->childwindows().size(), 0);
    // Both children are TestForm objects, so the counter reaches 2 only if each received a close
    // event and accepted it.
    EXPECT_EQ(TestForm::closes, 2);
    EXPECT_EQ(surf.recordCount(), 0);
    EXPECT_EQ(w->findChild<QLabel*>("labscen")->text(), "Analysis one");
}

TEST_F(MainFormTest, ChildWindowThatWillNotCloseKeepsTheScenario) {
    auto w = open();
    w->showform("tftest");
    // Set after the form is up, so the scenario switch is the first thing to meet the refusal.
    TestForm::refuse = true;
    QComboBox* scen = combo(*w, "cboscen");
    scen->setCurrentIndex(0);
    emit scen->activated(0);
    EXPECT_EQ(context().scenname, "S2");
    // The combo had already moved to S1 when the child refused. Keeping the scenario therefore
    // means putting the combo back as well as leaving the context alone.
    EXPECT_EQ(shell::entrycode(scen->currentText()), "S2");
    EXPECT_EQ(w->childwindows().size(), 1);
}

TEST_F(MainFormTest, WellLeftByTheRegisterBecomesCurrentAfterTheDeferredReload) {
    fx.addwell("W2", "Second", fx.path("wells/w2"), "B1", {{"B1", "P", "b one"}});
    auto w = open();
    w->showform("tftest");
    // What the well register does as it closes.
    context().wellname = "W2";
    w->startwellreload();
    // Still the old scenario: the call only schedules the reload, so the register can finish
    // closing before the windows are touched.
    EXPECT_EQ(context().scenname, "S2");
    // The wait runs the event loop, which the deferred reload needs. It ends as soon as B1, the
    // last scenario of W2, is current, and fails after 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([] { return context().scenname == "B1"; }, 2000));
    EXPECT_EQ(combo(*w, "cbowell")->currentText(), "W2");
    EXPECT_EQ(context().scendir(), fx.path("wells/w2") + "B1/");
    EXPECT_EQ(w->childwindows().size(), 0);
}

TEST_F(MainFormTest, WellChangeIsRefusedWhileALongOperationRuns) {
    fx.addwell("W2", "Second", fx.path("wells/w2"), "", {});
    auto w = open();
    // Declared after the window, so it is released before the window is destroyed. As long as it
    // lives, the program counts as busy.
    app::BusyGuard busy;
    ASSERT_TRUE(busy.acquired());
    QComboBox* wells = combo(*w, "cbowell");
    wells->setCurrentIndex(1);
    emit wells->activated(1);
    EXPECT_EQ(context().wellname, "W1");
    // The combo was already on the second well, so the refusal has to restore its text too, with a
    // single message to the user.
    EXPECT_EQ(wells->currentText(), "W1");
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(MainFormTest, ComboKeysEnterReloadsTheWellEscRestoresIt) {
    auto w = open();
    w->showform("tftest");
    QTest::keyClick(combo(*w, "cboscen"), Qt::Key_Return);
    // The well was selected again, which closes every child window first.
    EXPECT_EQ(w->childwindows().size(), 0);
    EXPECT_EQ(context().scenname, "S2");

    QComboBox* wells = combo(*w, "cbowell");
    QTest::keyClick(wells, Qt::Key_Escape);
    // The exact list also shows that Return before it gave no message. Escape must only restore
    // the combo and not close the window.
    EXPECT_EQ(messages.messages, QStringList({"Cancel"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(wells->currentText(), "W1");
}

TEST_F(MainFormTest, ShutdownWritesControlBeforeTheBackupQuestionAndSkipKeepsTheProgramOpen) {
    auto w = open();
    w->showform("tftest");
    // Startup is over, so if the file is there again when the question appears, this close has
    // written it.
    QFile::remove(fx.sysdir() + "control.zkv");
    QString lastwellAtQuestion;
    // No window count can be -1, so a callback that never ran fails the comparison with 0 later
    // on.
    int openAtQuestion = -1;
    bool skipShown = false;
    // The values are taken while the dialog is open, because the order is what matters: control
    // record written and children closed first, question asked afterwards.
    auto skip = std::make_unique<test::BackupAnswer>("btnskip", [&](QDialog* d) {
        lastwellAtQuestion = lastwellIn(fx.sysdir());
        openAtQuestion = int(w->childwindows().size());
        skipShown = d->findChild<QPushButton*>("btnskip")->isVisible();
    });
    EXPECT_FALSE(w->close());
    // The first answer is removed before the second is armed, so that the two can't both react to
    // the next backup dialog.
    skip.reset();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(skipShown);
    EXPECT_EQ(lastwellAtQuestion, "W1");
    EXPECT_EQ(openAtQuestion, 0);
    EXPECT_TRUE(context().xflag);

    // The close box writes only the control record; OK backs up and ends the program.
    QFile::remove(fx.sysdir() + "wells.zkv");
    test::BackupAnswer ok("OKBtn");
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(QFileInfo::exists(fx.sysdir() + "wells.zkv"));
    // System tables are copied to "backup" under the system directory, scenario tables to the
    // scenario's own backup directory, so both places are checked.
    EXPECT_TRUE(QFileInfo::exists(fx.sysdir() + "backup/control.zkv"));
    EXPECT_TRUE(QFileInfo::exists(context().bakdir() + "scenario.zkv"));
}

TEST_F(MainFormTest, ABackedUpScenarioTableComesBackInFileAndMemory) {
    app::registerForm("dfrestore", [](QWidget* p) { return new app::Tdfrestore(p); });
    auto w = open();
    data::Dataset& scen = data::table("scenario");
    // A scenario may have no row yet, and edit needs one, so an empty table gets a new row
    // instead.
    if (scen.isEmpty())
        scen.append();
    else
        scen.edit();
    scen.setValue("desc", "Backed up");
    scen.post();
    ASSERT_TRUE(data::savescen(scen, "scenario").ok());
    const QString before = "Backed up";
    {
        // The block ends the answer's life right after the backup, before the restore dialog is
        // opened.
        test::BackupAnswer ok("OKBtn");
        w->menuitem("mibackup")->trigger();
    }
    ASSERT_TRUE(QFileInfo::exists(context().bakdir() + "scenario.zkv"));
    // Memory and file are both changed. Otherwise the checks for "Backed up" would pass even if
    // the restore did nothing.
    scen.edit();
    scen.setValue("desc", "Changed after the backup");
    scen.post();
    ASSERT_TRUE(data::savescen(scen, "scenario").ok());

    QStringList offered;
    // The driver plays the user inside the modal dialog: it notes what is offered, selects the
    // scenario table alone, moves it over and starts the restore.
    app::setDialogDriver("dfrestore", [&](QDialog* d) {
        auto* avail = d->findChild<QListWidget*>("lstavail");
        for (int i = 0; i < avail->count(); ++i) {
            offered << avail->item(i)->text();
            avail->item(i)->setSelected(avail->item(i)->text().startsWith("Scen - scenario "));
        }
        d->findChild<QPushButton*>("btnadd")->click();
        d->findChild<QPushButton*>("btnprocess")->click();
    });
    w->menuitem("mirestore")->trigger();
    // The driver holds references to locals of this test, so it has to be taken out before they
    // go.
    app::setDialogDriver("dfrestore", {});
    EXPECT_FALSE(offered.filter(QRegularExpression("^Syst - control ")).isEmpty());
    EXPECT_EQ(data::table("scenario").asString("desc"), before);
    // A separate dataset read straight from the file, so a restore that only refreshed the shared
    // table would not pass.
    data::Dataset file;
    ASSERT_TRUE(file.loadFromFile(context().scendir() + "scenario.zkv").ok());
    EXPECT_EQ(file.asString("desc"), before);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
}

TEST_F(MainFormTest, RestoreOpensMaximisedAndMovesEntriesAsTheDualListDoes) {
    app::registerForm("dfrestore", [](QWidget* p) { return new app::Tdfrestore(p); });
    auto w = open();
    {
        test::BackupAnswer ok("OKBtn");
        w->menuitem("mibackup")->trigger();
    }
    bool maximised = false;
    QStringList avail, selected;
    app::setDialogDriver("dfrestore", [&](QDialog* d) {
        maximised = d->windowState().testFlag(Qt::WindowMaximized);
        auto* from = d->findChild<QListWidget*>("lstavail");
        auto* to = d->findChild<QListWidget*>("lstsel");
        // ASSERT inside the lambda returns from the lambda only. `avail` is then still empty,
        // which is why its size is asserted again before it is indexed.
        ASSERT_GE(from->count(), 4);
        for (int i = 0; i < from->count(); ++i)
            avail << from->item(i)->text();
        from->item(1)->setSelected(true);
        from->item(3)->setSelected(true);
        d->findChild<QPushButton*>("btnadd")->click();
        // Moved last-first to the end of "Selected"; the row where the first
        // one was is selected in "Available".
        for (int i = 0; i < to->count(); ++i)
            selected << to->item(i)->text();
        EXPECT_EQ(from->selectedItems().size(), 1);
        // With rows a, b, c, d the moves take d and then b. That leaves a, c, so row 1, where b
        // was, is now c and is the one selected.
        EXPECT_EQ(from->row(from->selectedItems().value(0)), 1);
        d->findChild<QPushButton*>("btncancel")->click();
    });
    w->menuitem("mirestore")->trigger();
    app::setDialogDriver("dfrestore", {});
    EXPECT_TRUE(maximised);
    ASSERT_GE(avail.size(), 4);
    EXPECT_EQ(selected, QStringList({avail[3], avail[1]}));
}

TEST_F(MainFormTest, BackupWithoutAScenarioCopiesTheSystemTablesAndSaysSo) {
    fx.addwell("W2", "No scenario yet", fx.path("wells/w2"), "", {});
    fx.setlastwell("W2");
    auto w = open();
    ASSERT_TRUE(context().scendir().isEmpty());
    QAction* backup = w->menuitem("mibackup");
    // No menu pops up in the test, so the signal is sent by hand to let the window bring the
    // items' enabled state up to date.
    emit w->menunamed("mnufile")->aboutToShow();
    ASSERT_TRUE(backup->isEnabled());
    {
        test::BackupAnswer ok("OKBtn");
        backup->trigger();
    }
    // The two halves of a backup are independent: without a scenario the system tables are still
    // copied, and only the scenario half is reported as not done.
    EXPECT_TRUE(QFileInfo::exists(fx.sysdir() + "backup/control.zkv"));
    EXPECT_TRUE(messages.messages.contains("Scenario directory not defined. Backup not done"))
        << messages.messages.join('|').toStdString();
}

TEST_F(MainFormTest, ExitSavesTheWellRegisterAndExitAnswerClosesWithoutACopy) {
    auto w = open();
    // Both files are removed after startup, so finding them again shows that Exit wrote them. The
    // close box differs: it leaves wells.zkv alone.
    QFile::remove(fx.sysdir() + "wells.zkv");
    QFile::remove(fx.sysdir() + "control.zkv");
    w->miexitClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFileInfo::exists(fx.sysdir() + "wells.zkv"));
    EXPECT_EQ(lastwellIn(fx.sysdir()), "W1");
    EXPECT_FALSE(QDir(fx.sysdir() + "backup").exists());
}

TEST_F(MainFormTest, CloseButtonAsksFirstOutsideDeveloperMode) {
    auto w = open();
    QStringList asked;
    app::setMessageAnswerer([&](const QString& text, QMessageBox::StandardButtons) {
        asked << text;
        return QMessageBox::No;
    });
    w->button1Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(asked, QStringList({"Do you want to shut down the program completely"}));
    EXPECT_TRUE(QFileInfo::exists(fx.sysdir() + "control.zkv"));

    app::setMessageAnswerer([&](const QString&, QMessageBox::StandardButtons) { return QMessageBox::Yes; });
    bool backupAsked = false;
    // Yes to the first question is not the end; the backup question follows. This answer must be
    // in place before the click, which returns only after both.
    test::BackupAnswer exitAnswer("btnexit", [&](QDialog*) { backupAsked = true; });
    w->button1Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(backupAsked);
}

TEST_F(MainFormTest, MenusFollowTheModesAndTheWindowsOfTheBuild) {
    {
        // The block destroys this window before the files change, because the modes are read again
        // only when a new window starts.
        auto w = open();
        for (const char* name : {"mnubitmap", "mnuPathplanning", "milibimp", "mideveloper", "mnutranslate", "mihelp",
                                 "BHAAnalysistest1", "micemlib"})
            EXPECT_FALSE(w->menuitem(name)->isVisible()) << name;
        EXPECT_FALSE(context().editlib);
        // In Qt a single "&" marks the shortcut letter and "&&" shows one ampersand, so the user
        // reads "T&D Measured Data".
        EXPECT_EQ(w->menuitem("mitadmd")->text(), "&T&&D Measured Data");
        EXPECT_FALSE(w->findChild<QCheckBox*>("chktranslate")->isVisible());
        // No window of that name in this build: the item cannot be chosen.
        EXPECT_FALSE(w->menuitem("mipath")->isEnabled());
        app::registerForm("tfpath", [](QWidget* p) { return new TestForm(p); });
        // Registering the form does not touch the menu by itself; the item becomes available when
        // its menu is about to open.
        emit w->menunamed("mnuscenario")->aboutToShow();
        EXPECT_TRUE(w->menuitem("mipath")->isEnabled());
        w->menuitem("mipath")->trigger();
        EXPECT_EQ(w->childwindows().size(), 1);
        EXPECT_TRUE(w->menuitem("miexit")->isEnabled());
    }

    // The temporary QFile closes at the end of the statement and leaves an empty file, so only its
    // presence can tell the next window anything.
    QFile(fx.sysdir() + "zelkor.dpr").open(QIODevice::WriteOnly);
    data::Dataset lang("language");
    data::definetable(lang, "language");
    lang.append();
    lang.setValue("language", "French");
    lang.setValue("altlang", "Francais");
    // Language defined but switched off: the check box has to appear unticked, and the menus stay
    // in English.
    lang.setValue("translate", false);
    lang.post();
    data::saveto(lang, "language", fx.sysdir());
    auto w = open();
    for (const char* name : {"mnubitmap", "mnuPathplanning", "milibimp", "mideveloper", "mnutranslate", "mihelp"})
        EXPECT_TRUE(w->menuitem(name)->isVisible()) << name;
    EXPECT_TRUE(context().editlib);
    auto* chk = w->findChild<QCheckBox*>("chktranslate");
    EXPECT_TRUE(chk->isVisible());
    EXPECT_FALSE(chk->isChecked());
    EXPECT_EQ(w->findChild<QLabel*>("lablang")->text(), "Francais (French)");

    // Developer mode switched off hides its own item.
    w->menuitem("mideveloper")->trigger();
    EXPECT_FALSE(w->menuitem("mideveloper")->isVisible());
    EXPECT_FALSE(context().editlib);
}

TEST_F(MainFormTest, ReportWithoutAReportShowsTheNoReportPage) {
    app::registerAllForms();
    auto w = open();
    QString title;
    test::whenModal<QWidget>([&](QWidget* d) {
        // The callback can be handed null. The title then stays empty and the comparison below
        // fails, instead of the test crashing.
        if (d) {
            title = d->windowTitle();
            d->close();
        }
    });
    w->showreport("zzz");
    EXPECT_EQ(context().xreport, "zzz");
    EXPECT_EQ(title, "Report Preview - No Report available for this table");
    EXPECT_TRUE(messages.messages.isEmpty());
}

// With a chosen size of 12, the 8 point label becomes Arial 12 and the 10 point one keeps its
// font. The 20 pixel box loses its text and the 25 pixel one keeps it. The boxes sit in a panel,
// so scaling must reach deeper than direct children.
TEST(MainFormScaling, LabelsAndCheckBoxesFollowTheirRules) {
    context().fontsel = true;
    context().fontsize = 12;
    QWidget form;
    auto* big = new QLabel("Big", &form);
    big->setFont(QFont("Liberation Serif", 10));
    auto* small = new QLabel("Small", &form);
    small->setFont(QFont("Liberation Serif", 8));
    auto* panel = new QFrame(&form);
    auto* narrow = new QCheckBox("Narrow", panel);
    narrow->setFixedWidth(20);
    auto* wide = new QCheckBox("Wide", panel);
    wide->setFixedWidth(25);

    Tmfmain::scaleform(&form);
    EXPECT_EQ(big->font().pointSize(), 10);
    EXPECT_EQ(big->font().family(), "Liberation Serif");
    EXPECT_EQ(small->font().pointSize(), 12);
    EXPECT_EQ(small->font().family(), "Arial");
    EXPECT_EQ(narrow->text(), "");
    EXPECT_EQ(wide->text(), "Wide");
    EXPECT_EQ(wide->font().pointSize(), 12);
    // This test has no fixture to clean up, so the shared switch is put back by hand.
    context().fontsel = false;
}

TEST_F(MainFormTest, LanguageDefinedTranslatesMenusAndTitleLinesAtStartup) {
    // Writes a filled table to the system directory without going through the shared tables;
    // startup then finds it as stored data.
    auto save = [&](const char* table, const std::function<void(data::Dataset&)>& fill) {
        data::Dataset ds(table);
        data::definetable(ds, table);
        fill(ds);
        data::saveto(ds, table, fx.sysdir());
    };
    save("language", [](data::Dataset& ds) {
        ds.append();
        ds.setValue("language", "French");
        ds.setValue("altlang", "Francais");
        ds.setValue("translate", true);
        ds.setValue("line1", "Planifier");
        ds.post();
    });
    save("trmenu", [](data::Dataset& ds) {
        ds.append();
        ds.setValue("menu", "miexit");
        ds.setValue("original", "E&xit");
        ds.setValue("translate", "&Quitter");
        ds.post();
    });
    save("trtext", [](data::Dataset& ds) {
        ds.append();
        ds.setValue("original", "Current Well");
        ds.setValue("translate", "Puits actuel");
        ds.post();
    });
    auto w = open();
    EXPECT_EQ(w->menuitem("miexit")->text(), "&Quitter");
    EXPECT_EQ(app::titlelinetext(w->mdiarea()->viewport(), 1), "Planifier");
    EXPECT_EQ(w->findChild<QPushButton*>("btnwell")->text(), "Puits actuel");
    EXPECT_TRUE(w->findChild<QCheckBox*>("chktranslate")->isChecked());
    // The labels of the current well and scenario are never translated.
    EXPECT_EQ(w->findChild<QLabel*>("labwell")->text(), "First well");

    // Switched off: back to English, and the switch is stored.
    auto* chk = w->findChild<QCheckBox*>("chktranslate");
    // click() toggles the box and sends its signals as a user would, here from on to off.
    chk->click();
    EXPECT_EQ(w->menuitem("miexit")->text(), "E&xit");
    EXPECT_EQ(w->findChild<QPushButton*>("btnwell")->text(), "Current Well");
    EXPECT_EQ(app::titlelinetext(w->mdiarea()->viewport(), 1), "Planning");
    data::Dataset lang("language");
    data::definetable(lang, "language");
    data::loadfrom(lang, "language", fx.sysdir());
    EXPECT_FALSE(lang.asBoolean("translate"));
}

TEST_F(MainFormTest, UnitsMenuStoresTheChosenUnitsWithTheWell) {
    auto w = open();
    ASSERT_TRUE(w->menuitem("miunits")->isEnabled());
    test::whenModal<app::Tdfunits>([](app::Tdfunits* d) {
        ASSERT_NE(d, nullptr);
        // The dialog is answered from inside its own event loop, so this has to be armed before
        // the menu item is triggered.
        d->btnmetricClick();
        d->OKBtnClick();
    });
    w->menuitem("miunits")->trigger();
    const QString metric = data::getunits();
    EXPECT_EQ(metric.left(1), "2"); // depth in metres
    data::Dataset wells("wells");
    data::definetable(wells, "wells");
    data::loadfrom(wells, "wells", fx.sysdir());
    wells.setIndexFieldNames("code");
    ASSERT_TRUE(wells.findKey({"W1"}));
    // The chosen units must agree in three places: the current units, the well's row in the
    // register and the header in the well's own directory.
    EXPECT_EQ(wells.asString("units"), metric);
    data::Dataset hdr("wellhdr");
    data::definetable(hdr, "wellhdr");
    data::loadfrom(hdr, "wellhdr", w1dir);
    EXPECT_EQ(hdr.asString("units"), metric);
}

// Every line of the menu table is in the tree under the menu it names, with
// its caption and form, and no two entries share a name (menuitem finds one).
TEST_F(MainFormTest, MenuTreeIsBuiltFromEveryEntry) {
    auto w = open();
    QSet<QString> names;
    for (const app::Tmfmain::MenuEntry& e : app::Tmfmain::menuentries()) {
        const QString name = QString::fromLatin1(e.name);
        // Separators share the name "-", so they are left out before names are checked for
        // duplicates.
        if (name == "-")
            continue;
        EXPECT_FALSE(names.contains(name)) << e.name;
        names.insert(name);
        QAction* a = w->menuitem(name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.name;
        EXPECT_EQ(a->property("form").toString(), QString::fromLatin1(e.form ? e.form : "")) << e.name;
        // An empty parent name stands for the menu bar itself.
        QWidget* parent = *e.parent ? static_cast<QWidget*>(w->menunamed(e.parent)) : w->menuBar();
        ASSERT_NE(parent, nullptr) << e.parent;
        EXPECT_TRUE(parent->actions().contains(a)) << e.name << " under " << e.parent;
        // Checked one way only, because an entry without the flag may still be hidden by the
        // current mode.
        if (e.flags & app::Tmfmain::MenuEntry::Hidden) {
            EXPECT_FALSE(a->isVisible()) << e.name;
        }
    }
    // The file menu ends with its separator and Exit; the window menu with the list's separator.
    const QList<QAction*> file = w->menunamed("mnufile")->actions();
    EXPECT_TRUE(file[file.size() - 2]->isSeparator());
    EXPECT_EQ(file.last()->objectName(), "miexit");
    EXPECT_TRUE(w->menunamed("mnuwindow")->actions().last()->isSeparator());
}
