// The main window driven as a user drives it: the well list and the scenario
// list opened from the File menu, their modal windows answered through their
// controls, and the program started again on the same start-up directory.

#include "core/shell/shellfixture.h"

#include "app/common/backupanswer.h"
#include "app/shell/modal.h"

#include "common/forms.h"
#include "common/messages.h"
#include "common/tableeditor.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/dfregwell.h"
#include "shell/mainform.h"
#include "shell/session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace zelkor;
using app::Tmfmain;
using shell::context;

namespace {

constexpr int kPatienceMs = 10000;

QWidget* visibleWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// Closes whatever modal window is still up (and records a failure), so a
// window the test failed to answer ends the test instead of hanging it.
void closeModals(const QString& why) {
    for (int i = 0; i < 10; ++i) {
        QWidget* m = QApplication::activeModalWidget();
        if (!m)
            return;
        ADD_FAILURE() << "modal window \"" << m->objectName().toStdString() << "\" still open: " << why.toStdString();
        // Hidden, not closed: a close could run the window's own checks and open another box.
        m->hide();
    }
}

// Runs f on the window called name once it is shown (it may be a modal
// window whose exec has not started yet); fails when it never shows.
void whenShown(const QString& name, std::function<void(QWidget*)> f) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, name, f] {
        QWidget* w = visibleWindow(name);
        if (!w && clock->elapsed() < kPatienceMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (!w) {
            ADD_FAILURE() << "window \"" << name.toStdString() << "\" never showed";
            return;
        }
        f(w);
    });
    poll->start(10);
}

// Runs an action that opens a modal window; whatever is still open after the
// patience has run out is closed and counted as a failure.
void runModal(QAction* action) {
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [action] { closeModals(action->objectName()); });
    watchdog.start(kPatienceMs);
    action->trigger();
}

template <class T = QWidget> T* part(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        ADD_FAILURE() << w->objectName().toStdString() << " has no " << name;
    return c;
}

void click(QWidget* w, const char* name) {
    if (auto* b = part<QAbstractButton>(w, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

void type(QWidget* w, const char* name, const QString& text) {
    if (auto* e = part<QLineEdit>(w, name)) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
}

// Clicks the grid row whose first column reads code.
void clickRow(QWidget* editor, const QString& code) {
    auto* grid = part<QTableView>(editor, "Dbgrid1");
    if (!grid)
        return;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        const QModelIndex idx = grid->model()->index(r, 0);
        if (idx.data().toString().trimmed() == code) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
            return;
        }
    }
    ADD_FAILURE() << "no row " << code.toStdString();
}

QStringList gridCodes(QWidget* editor) {
    QStringList codes;
    if (auto* grid = part<QTableView>(editor, "Dbgrid1"))
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            codes << grid->model()->index(r, 0).data().toString().trimmed();
    return codes;
}

// The rows of a table file as the program reads them.
std::unique_ptr<data::Dataset> tableIn(const QString& dir, const char* table) {
    auto ds = std::make_unique<data::Dataset>(QString::fromLatin1(table));
    data::definetable(*ds, QString::fromLatin1(table));
    EXPECT_TRUE(data::loadfrom(*ds, QString::fromLatin1(table), dir).ok()) << dir.toStdString() << table;
    ds->first();
    return ds;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        app::registerAllForms();
    }

    std::unique_ptr<Tmfmain> start() {
        auto w = std::make_unique<Tmfmain>(fx.sysdir());
        EXPECT_TRUE(w->started());
        w->show();
        return w;
    }
    // The program's own shutdown: the control record is written, the backup
    // dialog is answered "Exit" (the test program's answer).
    static void shutdown(std::unique_ptr<Tmfmain>& w) {
        bool asked = false;
        test::BackupAnswer exitAnswer("btnexit", [&](QDialog*) { asked = true; });
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(asked);
        w.reset();
    }
    static QString combo(Tmfmain& w, const char* name) { return w.findChild<QComboBox*>(name)->currentText(); }
    static QString label(Tmfmain& w, const char* name) { return w.findChild<QLabel*>(name)->text(); }

    // Waits for the well reload that follows the well list.
    static bool wellShown(Tmfmain& w, const QString& code) {
        return QTest::qWaitFor([&] { return combo(w, "cbowell") == code && context().wellname == code; }, 2000);
    }

    // File > Scenarios for well, New scenario, an empty one, then Exit.
    static void newEmptyScenario(Tmfmain& w, const QString& code, const QString& desc) {
        whenShown("tfscenlist", [code, desc](QWidget* list) {
            whenShown("dfaddscen", [code, desc](QWidget* d) {
                type(d, "EditCODE", code);
                type(d, "EditDESC", desc);
                click(d, "rbempty");
                click(d, "OKBtn");
            });
            click(list, "btnadd");
            EXPECT_TRUE(gridCodes(list).contains(code.toUpper()));
            click(list, "btnexit");
        });
        runModal(w.menuitem("miscenarios"));
    }

    test::ShellFixture fx;
    app::MessageRecorder messages;
};

} // namespace

TEST_F(EndToEnd, FirstWellAndScenarioAreMadeFromTheMenusAndReopenAfterARestart) {
    auto w = start();
    const QString sys = fx.sysdir();
    EXPECT_EQ(combo(*w, "cbowell"), "");
    EXPECT_TRUE(context().welldir().isEmpty());
    EXPECT_EQ(context().dirfmt, "<system>/<code>");

    // File > Wells: a new well W7, its directory proposed from the format,
    // metric units chosen when it is stored, then "Select".
    whenShown("tfwells", [sys](QWidget* list) {
        EXPECT_EQ(part<QLabel>(list, "labdirfmt")->text(), "<system>/<code>");
        click(list, "nbInsert");
        type(list, "editcode", "w7");
        type(list, "editname", "Seventh");
        type(list, "editfield", "North");
        click(list, "btnuse");
        EXPECT_EQ(part<QLineEdit>(list, "editdirectory")->text(), "<system>/W7");
        whenShown("dfunits", [](QWidget* units) {
            click(units, "btnmetric");
            click(units, "OKBtn");
        });
        click(list, "nbPost");
        EXPECT_EQ(gridCodes(list), QStringList{"W7"});
        click(list, "btnselect");
    });
    runModal(w->menuitem("miwells"));
    ASSERT_TRUE(wellShown(*w, "W7"));
    EXPECT_EQ(label(*w, "labwell"), "Seventh");
    EXPECT_EQ(context().welldir(), sys + "W7/");
    EXPECT_TRUE(context().scendir().isEmpty()); // a new well has no scenario yet
    EXPECT_EQ(data::getunits().left(1), "2");   // the well's metric depths are in force
    EXPECT_TRUE(QFileInfo::exists(sys + "W7/wellhdr.zkv"));
    EXPECT_TRUE(QFileInfo::exists(sys + "W7/scenlist.zkv"));
    {
        auto wells = tableIn(sys, "wells");
        ASSERT_EQ(wells->recordCount(), 1);
        EXPECT_EQ(wells->asString("code").trimmed(), "W7");
        EXPECT_EQ(wells->asString("directory").trimmed(), "<system>/W7");
        EXPECT_EQ(wells->asString("units").left(1), "2");
        auto hdr = tableIn(sys + "W7/", "wellhdr");
        ASSERT_EQ(hdr->recordCount(), 1);
        EXPECT_EQ(hdr->asString("code").trimmed(), "W7");
        EXPECT_EQ(hdr->asString("field").trimmed(), "North");
    }

    // File > Scenarios for well: a new empty scenario becomes current.
    newEmptyScenario(*w, "base", "Base case");
    EXPECT_EQ(shell::entrycode(combo(*w, "cboscen")), "BASE");
    EXPECT_TRUE(combo(*w, "cboscen").endsWith(" - Planning"));
    EXPECT_EQ(label(*w, "labscen"), "Base case");
    EXPECT_EQ(context().scenname, "BASE");
    EXPECT_EQ(context().scendir(), sys + "W7/BASE/");
    EXPECT_EQ(context().bakdir(), sys + "W7/BASE/backup/");
    EXPECT_TRUE(QFileInfo(sys + "W7/BASE/backup").isDir());
    for (const char* f : {"scenario.zkv", "path.zkv", "string.zkv", "hole.zkv"})
        EXPECT_TRUE(QFileInfo::exists(sys + "W7/BASE/" + f)) << f;
    {
        auto rec = tableIn(sys + "W7/BASE/", "scenario");
        ASSERT_EQ(rec->recordCount(), 1);
        EXPECT_EQ(rec->asString("desc").trimmed(), "Base case");
        EXPECT_EQ(rec->asString("operation").trimmed(), "DR");
        EXPECT_DOUBLE_EQ(rec->asFloat("jointlen"), 90.0);
        auto list = tableIn(sys + "W7/", "scenlist");
        ASSERT_EQ(list->recordCount(), 1);
        EXPECT_EQ(list->asString("code").trimmed(), "BASE");
        EXPECT_EQ(tableIn(sys, "wells")->asString("lastscen").trimmed(), "BASE");
    }
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();

    // Restart on the same start-up directory.
    shutdown(w);
    {
        auto control = tableIn(sys, "control");
        EXPECT_EQ(control->asString("last_well").trimmed(), "W7");
        EXPECT_EQ(control->asString("dirfmt").trimmed(), "<system>/<code>");
    }
    messages.messages.clear();
    w = start();
    EXPECT_EQ(combo(*w, "cbowell"), "W7");
    EXPECT_EQ(label(*w, "labwell"), "Seventh");
    EXPECT_EQ(shell::entrycode(combo(*w, "cboscen")), "BASE");
    EXPECT_EQ(label(*w, "labscen"), "Base case");
    EXPECT_EQ(context().scendir(), sys + "W7/BASE/");
    EXPECT_EQ(data::getunits().left(1), "2");
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
}

TEST_F(EndToEnd, ListsOpenedAgainShowTheirRowsAndEveryChoiceReachesTheMainWindow) {
    const QString w1 = fx.path("wells/w1");
    fx.addwell("W1", "First", w1, "S1", {{"S1", "P", "One"}});
    fx.setlastwell("W1");
    // A well directory made elsewhere, to be registered from its header.
    const QString w5 = fx.path("far/w5");
    QDir().mkpath(w5 + "F1");
    {
        data::Dataset hdr("wellhdr"), list("scenlist");
        data::definetable(hdr, "wellhdr");
        hdr.append();
        hdr.setValue("code", "W5");
        hdr.setValue("name", "Fifth");
        hdr.setValue("lastscen", "F1");
        hdr.post();
        ASSERT_TRUE(data::saveto(hdr, "wellhdr", w5).ok());
        data::definetable(list, "scenlist");
        list.append();
        list.setValue("code", "F1");
        list.setValue("type", "A");
        list.post();
        ASSERT_TRUE(data::saveto(list, "scenlist", w5).ok());
    }
    auto w = start();
    ASSERT_EQ(context().scenname, "S1");

    // A second scenario, then the list opened again: both rows, and "Select" goes back to S1.
    newEmptyScenario(*w, "S2", "Two");
    EXPECT_EQ(context().scenname, "S2");
    whenShown("tfscenlist", [](QWidget* list) {
        EXPECT_EQ(gridCodes(list), QStringList({"S1", "S2"}));
        clickRow(list, "S1");
        click(list, "btnselect");
    });
    runModal(w->menuitem("miscenarios"));
    EXPECT_EQ(context().scenname, "S1");
    EXPECT_EQ(shell::entrycode(combo(*w, "cboscen")), "S1");
    EXPECT_EQ(label(*w, "labscen"), "One");

    // "Register Well" closes the list and the registered well becomes current.
    const QString hdr = w5 + "wellhdr.zkv";
    whenShown("tfwells", [hdr](QWidget* list) {
        whenShown("dfregwell", [hdr](QWidget* d) {
            // What the file dialog of the "Well directory" button hands over.
            EXPECT_TRUE(qobject_cast<app::Tdfregwell*>(d)->chooseFile(hdr));
            click(d, "OKBtn");
        });
        click(list, "btnadd");
    });
    runModal(w->menuitem("miwells"));
    ASSERT_TRUE(wellShown(*w, "W5"));
    EXPECT_EQ(label(*w, "labwell"), "Fifth");
    EXPECT_EQ(context().scendir(), w5 + "F1/");
    EXPECT_TRUE(combo(*w, "cboscen").endsWith(" - Analysis"));
    // The scenario list now lists this well's scenarios, not the first well's.
    whenShown("tfscenlist", [](QWidget* list) {
        EXPECT_EQ(gridCodes(list), QStringList{"F1"});
        click(list, "btnexit");
    });
    runModal(w->menuitem("miscenarios"));
    EXPECT_EQ(context().scenname, "F1");

    // The list opened again shows the registered well; a new well made there
    // under a changed directory format reaches the register and becomes current.
    const QString sys = fx.sysdir();
    whenShown("tfwells", [](QWidget* list) {
        EXPECT_EQ(gridCodes(list).size(), 2);
        EXPECT_TRUE(gridCodes(list).contains("W5"));
        whenShown("dfdirfmt", [](QWidget* d) {
            click(d, "rbuser1");
            type(d, "Edit1", "Wells");
            click(d, "rbcode2");
            click(d, "OKBtn");
        });
        click(list, "btnset");
        EXPECT_EQ(part<QLabel>(list, "labdirfmt")->text(), "<system>/Wells/<code>");
        click(list, "nbInsert");
        type(list, "editcode", "W6");
        click(list, "btnuse");
        whenShown("dfunits", [](QWidget* units) { click(units, "OKBtn"); });
        click(list, "nbPost");
        click(list, "btnselect");
    });
    runModal(w->menuitem("miwells"));
    ASSERT_TRUE(wellShown(*w, "W6"));
    // Folder names of the format keep their case.
    EXPECT_EQ(context().welldir(), sys + "Wells/W6/");
    EXPECT_TRUE(QFileInfo::exists(sys + "Wells/W6/wellhdr.zkv"));
    EXPECT_EQ(tableIn(sys, "wells")->recordCount(), 3);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();
    shutdown(w);
    EXPECT_EQ(tableIn(sys, "control")->asString("dirfmt").trimmed(), "<system>/Wells/<code>");
    EXPECT_EQ(tableIn(sys, "control")->asString("last_well").trimmed(), "W6");
}

// A new user describes the well around the string: hole, casing, geology,
// friction factors, mud programme and WOB and reaming intervals, all typed in
// the metric units of the well, and finds each table file in stored units.
TEST_F(EndToEnd, ScenarioInputsTypedInMetricUnitsAreStoredInFeetAndInches) {
    auto w = start();
    const QString sys = fx.sysdir();
    whenShown("tfwells", [](QWidget* list) {
        click(list, "nbInsert");
        type(list, "editcode", "w13");
        type(list, "editname", "Thirteenth");
        click(list, "btnuse");
        whenShown("dfunits", [](QWidget* units) {
            click(units, "btnmetric");
            click(units, "OKBtn");
        });
        click(list, "nbPost");
        click(list, "btnselect");
    });
    runModal(w->menuitem("miwells"));
    ASSERT_TRUE(wellShown(*w, "W13"));
    newEmptyScenario(*w, "base", "Base case");
    const QString scen = sys + "W13/BASE/";
    ASSERT_EQ(context().scendir(), scen);

    // Types rows into an editor's panel: F10, the boxes, F12 (or the
    // navigator's post where the window leaves F12 alone).
    auto enter = [](app::TableEditor* ed, const QList<QList<std::pair<const char*, QString>>>& rows,
                    bool navigatorPost = false) {
        ASSERT_TRUE(ed);
        for (const auto& row : rows) {
            QTest::keyClick(ed->grid(), Qt::Key_F10);
            QWidget* last = ed->grid();
            for (const auto& [field, text] : row) {
                auto* e = qobject_cast<QLineEdit*>(ed->panelControl(QLatin1String(field)));
                ASSERT_TRUE(e) << field;
                last = e;
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, text);
            }
            if (navigatorPost)
                click(ed, "nbPost");
            else
                QTest::keyClick(last, Qt::Key_F12);
            EXPECT_FALSE(ed->table1().editing()) << ed->objectName().toStdString();
        }
    };
    auto editor = [&](const char* form) { return w->findChild<app::TableEditor*>(QLatin1String(form)); };

    // From the Scenario menu.
    w->menuitem("mihole")->trigger();
    app::TableEditor* hole = editor("tfhole");
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->unitLabel("DEPTH")->text(), "m");
    EXPECT_EQ(hole->unitLabel("DIAM")->text(), "mm");
    enter(hole, {{{"DEPTH", "1000"}, {"DIAM", "215.9"}}, {{"DEPTH", "0"}, {"DIAM", "311.15"}}});
    w->menuitem("miscasing")->trigger();
    enter(editor("tfcasing"), {{{"BOT", "999"}, {"TOP", "0"}, {"POD", "339.725"}, {"PID", "317.5"}}});
    w->menuitem("Geology1")->trigger();
    enter(editor("tfgeology"), {{{"BOT", "1500"}, {"DESC", "Claystone"}}});
    // The scenario window's input buttons open these by their form names.
    w->showform("tfffprof");
    enter(editor("tfffprof"), {{{"DEPTH", "0"}, {"SOFF", "0.25"}, {"PUFF", "0.2"}, {"TQFF", "0.22"}}}, true);
    w->showform("tfmudprog");
    app::TableEditor* mud = editor("tfmudprog");
    ASSERT_TRUE(mud);
    const QString mwUnit = mud->unitLabel("MUDWT")->text();
    EXPECT_NE(mwUnit, "ppg");
    enter(mud, {{{"DEPTH", "0"}, {"MUDWT", "1.2"}, {"DESC", "Spud"}, {"RPM600", "45.5"}}});
    w->showform("tfwobint");
    app::TableEditor* wob = editor("tfwobint");
    ASSERT_TRUE(wob);
    EXPECT_NE(wob->unitLabel("WOB")->text(), "lbs");
    enter(wob, {{{"DEPTH", "1000"}, {"WOB", "10"}, {"WOB1", "5"}}});
    w->showform("tfreamint");
    app::TableEditor* ream = editor("tfreamint");
    ASSERT_TRUE(ream);
    QTest::keyClick(ream->grid(), Qt::Key_F10);
    qobject_cast<QAbstractButton*>(ream->panelControl("REAMING"))->click();
    enter(ream, {{{"DEPTH", "1000"}, {"RPM", "80"}, {"ROP", "30"}}});
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join('|').toStdString();

    // Window > Close All commits every editor.
    w->menuitem("micloseall")->trigger();
    QTest::qWait(50);
    const double ft = 1 / 0.3048;
    auto holeFile = tableIn(scen, "hole");
    ASSERT_EQ(holeFile->recordCount(), 2);
    EXPECT_DOUBLE_EQ(holeFile->asFloat("DIAM"), 12.25);
    holeFile->next();
    EXPECT_NEAR(holeFile->asFloat("DEPTH"), 1000 * ft, 1e-9);
    EXPECT_NEAR(holeFile->asFloat("DIAM"), 8.5, 1e-12);
    auto casing = tableIn(scen, "casing");
    EXPECT_NEAR(casing->asFloat("BOT"), 999 * ft, 1e-9);
    EXPECT_NEAR(casing->asFloat("POD"), 13.375, 1e-12);
    EXPECT_NEAR(casing->asFloat("PID"), 12.5, 1e-12);
    auto geology = tableIn(scen, "geology");
    EXPECT_EQ(geology->asFloat("TOP"), 0.0);
    EXPECT_NEAR(geology->asFloat("BOT"), 1500 * ft, 1e-9);
    EXPECT_EQ(geology->asString("VJUST"), "C");
    auto ff = tableIn(scen, "ffprof");
    EXPECT_EQ(ff->asFloat("SOFF"), 0.25);
    EXPECT_EQ(ff->asFloat("TQFF"), 0.22);
    auto mudFile = tableIn(scen, "mudprog");
    EXPECT_NEAR(mudFile->asFloat("MUDWT"), data::fromDisplay(3, 1.2), 1e-9);
    EXPECT_GT(std::abs(mudFile->asFloat("MUDWT") - 1.2), 1); // stored in pounds per gallon
    EXPECT_EQ(mudFile->asFloat("RPM600"), 45.5);
    auto wobFile = tableIn(scen, "wobint");
    EXPECT_NEAR(wobFile->asFloat("DEPTH"), 1000 * ft, 1e-9);
    EXPECT_NEAR(wobFile->asFloat("WOB"), data::fromDisplay(2, 10), 1e-9);
    EXPECT_GT(wobFile->asFloat("WOB"), 10);
    auto reamFile = tableIn(scen, "reamint");
    EXPECT_TRUE(reamFile->asBoolean("REAMING"));
    EXPECT_EQ(reamFile->asInteger("RPM"), 80);
    EXPECT_NEAR(reamFile->asFloat("ROP"), data::fromDisplay(17, 30), 1e-9);
    shutdown(w);
}
