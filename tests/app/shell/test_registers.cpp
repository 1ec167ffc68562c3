/*
 * Works the well and scenario registers and their dialogs by keyboard and button, as a user would,
 * and compares widgets, shared context and stored files. SetUp leaves one well, WELL1, with one
 * scenario, SC1, in memory and on disk. In the lists F10 starts a row, F2 edits one, F12 stores it
 * and Escape gives it up. The dialogs hand their results back through the shared context or their
 * own fields, so the tests read those after OK.
 */
#include "app/common/editorfixture.h"
#include "app/shell/modal.h"
#include "common/forms.h"
#include "data/store.h"
#include "shell/context.h"
#include "shell/dfaddscen.h"
#include "shell/dfdirfmt.h"
#include "shell/dfimpload.h"
#include "shell/dfimpsave.h"
#include "shell/dfluscen.h"
#include "shell/dfregscen.h"
#include "shell/dfregwell.h"
#include "shell/editorforms.h"
#include "shell/session.h"
#include "shell/tdfunits.h"
#include "shell/tfscenlist.h"
#include "shell/tfwells.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class Registers : public test::EditorFixture {
protected:
    void SetUp() override {
        // The base comes first, since it provides the directories and tables that the lines below
        // fill.
        EditorFixture::SetUp();
        registerEditorForms();
        data::Dataset& wells = data::table("wells");
        wells.emptyDataSet();
        wells.append();
        wells.setValue("code", "WELL1");
        wells.setValue("name", "First");
        wells.setValue("directory", well);
        wells.setValue("lastscen", "SC1");
        wells.post();
        ASSERT_TRUE(data::savesys(wells, "wells").ok());
        data::Dataset& list = data::table("scenlist");
        list.emptyDataSet();
        list.append();
        // No type is given, and the scenario list test relies on that: a blank type has to show as
        // "P".
        list.setValue("code", "SC1");
        list.setValue("desc", "Base");
        list.post();
        ASSERT_TRUE(data::savewell(list, "scenlist").ok());
        // With this format a new well W9 is offered "<system>/W9" as its directory.
        shell::context().dirfmt = "<system>/<code>";
    }
    // Sends real key events instead of setting the text, so the box's own input handling takes
    // part: "w9" typed here is stored as "W9". Selecting everything first makes the text replace
    // the old content. A widget that is null or no line edit fails the ASSERT, which leaves only
    // this helper.
    static void type(QWidget* w, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(w);
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(Registers, NewWellGetsItsDirectoryAndHeader) {
    auto* w = qobject_cast<Ttfwells*>(createForm("tfwells"));
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->findChild<QLabel*>("labdirfmt")->text(), "<system>/<code>");
    // The code of a stored well is locked; it opens for a new row and locks again once that row is
    // stored.
    EXPECT_FALSE(w->panelControl("CODE")->isEnabled());

    QTest::keyClick(w->grid(), Qt::Key_F10);
    EXPECT_TRUE(w->newwell());
    EXPECT_TRUE(w->panelControl("CODE")->isEnabled());
    type(w->panelControl("CODE"), "w9");
    type(w->panelControl("NAME"), "Ninth");
    w->btnuseClick();
    // Stored under the start-up directory relative to it, so the data can move.
    EXPECT_EQ(qobject_cast<QLineEdit*>(w->panelControl("DIRECTORY"))->text(), "<system>/W9");
    // The new well's units are chosen as it is stored; the current well keeps its own.
    const QString unitsBefore = data::getunits();
    bool unitsAsked = false;
    // Storing a new well opens the units dialog, which blocks the key click below, so the answer
    // is armed first.
    test::whenModal<Tdfunits>([&unitsAsked](Tdfunits* d) {
        ASSERT_NE(d, nullptr);
        unitsAsked = true;
        d->btnmetricClick();
        d->OKBtnClick();
    });
    QTest::keyClick(w->panelControl("NAME"), Qt::Key_F12);
    EXPECT_TRUE(unitsAsked);
    EXPECT_EQ(data::getunits(), unitsBefore);
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_FALSE(w->newwell());
    EXPECT_FALSE(w->panelControl("CODE")->isEnabled());

    ASSERT_TRUE(QFileInfo(sys + "W9").isDir());
    auto hdr = readFile(sys + "W9/wellhdr.zkv");
    ASSERT_EQ(hdr->recordCount(), 1);
    EXPECT_EQ(hdr->asString("CODE"), "W9");
    EXPECT_EQ(hdr->asString("NAME"), "Ninth");
    EXPECT_EQ(hdr->value("DATE").toDate(), QDate::currentDate());
    EXPECT_EQ(hdr->asString("UNITS").left(1), "2");
    // Stored rows reach `wells` when the list closes.
    EXPECT_EQ(readFile(sys + "wells.zkv")->recordCount(), 1);
    w->btnselectClick();
    EXPECT_EQ(shell::context().wellname, "W9");
    auto wells = readFile(sys + "wells.zkv");
    // The file held one row until the selection closed the list, and now holds both wells.
    EXPECT_EQ(wells->recordCount(), 2);
    wells->setIndexFieldNames("code");
    ASSERT_TRUE(wells->findKey({"WELL1"}));
    // The units picked for W9 must not spill over to the well that was there before.
    EXPECT_EQ(wells->asString("UNITS").trimmed(), "");
}

TEST_F(Registers, WellCodesThatCannotNameADirectoryAreRefused) {
    // A separator, the parent directory and a leading dot: each would name something other than a
    // plain directory below the parent.
    for (const char* code : {"A/B", "..", ".X"}) {
        shown().clear();
        auto* w = new Ttfwells;
        w->show();
        QTest::keyClick(w->grid(), Qt::Key_F10);
        type(w->panelControl("CODE"), QString::fromLatin1(code));
        QTest::keyClick(w->panelControl("CODE"), Qt::Key_F12);
        ASSERT_EQ(shown().size(), 1) << code;
        // Told once, not again for the directory the code would have named.
        EXPECT_EQ(shown().front().count("cannot name a directory"), 1) << shown().front().toStdString();
        EXPECT_FALSE(shown().front().contains("<code>")) << shown().front().toStdString();
        // The refused row is still being inserted, so nothing typed is lost. It has to be given up
        // with Escape before the list is closed.
        EXPECT_EQ(w->table1().state(), data::DatasetState::Insert);
        QTest::keyClick(w->panelControl("CODE"), Qt::Key_Escape);
        w->close();
    }
    // No directory was made for a refused code, so the well from SetUp is still alone.
    EXPECT_EQ(QDir(sys).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"WELL1"});

    // A duplicate of a code stored earlier in the same list is refused too.
    auto* w = new Ttfwells;
    w->show();
    shown().clear();
    QTest::keyClick(w->grid(), Qt::Key_F10);
    type(w->panelControl("CODE"), "WELL1");
    QTest::keyClick(w->panelControl("CODE"), Qt::Key_F12);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith("Well with same code already exists"));
    QTest::keyClick(w->panelControl("CODE"), Qt::Key_Escape);
    w->close();
}

TEST_F(Registers, SelectWithARefusedNewRowKeepsTheCurrentWell) {
    auto* w = new Ttfwells;
    // QPointer turns null if the form is deleted, so the visibility check below can't touch a dead
    // widget.
    QPointer<Ttfwells> alive(w);
    w->show();
    QTest::keyClick(w->grid(), Qt::Key_F10);
    type(w->panelControl("CODE"), "A/B");
    // Select first has to store the open row. As that is refused, the list stays open and the
    // current well does not change.
    w->btnselectClick();
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(shell::context().wellname, "WELL1");
    EXPECT_TRUE(alive && w->isVisible());
    QTest::keyClick(w->panelControl("CODE"), Qt::Key_Escape);
    w->close();
}

TEST_F(Registers, EditingAnotherWellKeepsItsUnits) {
    data::Dataset& wells = data::table("wells");
    wells.append();
    wells.setValue("code", "W2");
    wells.setValue("directory", sys + "W2");
    // Differs from the current "1111" on purpose: if storing the row stamped the current units on
    // it, the check would see it.
    wells.setValue("units", "2222");
    wells.post();
    data::setunits("1111");
    auto* w = new Ttfwells;
    w->show();
    w->table1().setIndexFieldNames("code");
    ASSERT_TRUE(w->table1().findKey({"W2"}));
    QTest::keyClick(w->grid(), Qt::Key_F2);
    type(w->panelControl("NAME"), "Second");
    QTest::keyClick(w->panelControl("NAME"), Qt::Key_F12);
    EXPECT_EQ(w->table1().asString("UNITS"), "2222");
    w->close();
}

TEST_F(Registers, RegisterAnExistingWellFromItsHeader) {
    const QString dir = sys + "OLDWELL/";
    QDir().mkpath(dir);
    data::Dataset hdr;
    data::definetable(hdr, "wellhdr");
    hdr.append();
    hdr.setValue("code", "OLD");
    hdr.setValue("name", "Old one");
    hdr.post();
    ASSERT_TRUE(data::saveto(hdr, "wellhdr", dir).ok());

    Tdfregwell d;
    // The file name decides, and a refused choice leaves the dialog usable for the right one.
    EXPECT_FALSE(d.chooseFile(dir + "other.zkv"));
    EXPECT_EQ(shown().back(), "Invalid file selected - must select \"wellhdr.zkv\"");
    ASSERT_TRUE(d.chooseFile(dir + "wellhdr.zkv"));
    EXPECT_EQ(d.findChild<QLineEdit*>("EditNAME")->text(), "Old one");
    d.OKBtnClick();
    EXPECT_TRUE(shell::context().flag);
    EXPECT_EQ(shell::context().wellname, "OLD");
    auto wells = readFile(sys + "wells.zkv");
    wells->setIndexFieldNames("CODE");
    ASSERT_TRUE(wells->findKey({"OLD"}));
    // Registered relative to the start-up directory; read back as the directory chosen.
    EXPECT_EQ(wells->asString("DIRECTORY"), "<system>/OLDWELL");
    // Stored form and real path must convert back: "<system>/OLDWELL" becomes the start-up
    // directory followed by "OLDWELL/", with the closing slash.
    EXPECT_EQ(shell::welldirectory(wells->asString("DIRECTORY")), dir);
}

TEST_F(Registers, DirectoryFormatDialogStaysOpenUntilAValidOk) {
    Tdfdirfmt d;
    d.show();
    d.findChild<QRadioButton*>("rbuser0")->click();
    d.findChild<QLineEdit*>("Editpar")->clear();
    d.OKBtnClick();
    EXPECT_TRUE(d.dirfmterror());
    EXPECT_EQ(shown().back(), "Enter parent directory or select System");
    // QDialog sends Escape through reject(), so the dialog has to hold it back while the last OK
    // is still in error.
    d.reject();
    EXPECT_TRUE(d.isVisible());

    type(d.findChild<QLineEdit*>("Editpar"), "/data");
    d.findChild<QRadioButton*>("rbuser1")->click();
    type(d.findChild<QLineEdit*>("Edit1"), "Wells");
    d.findChild<QRadioButton*>("rbfield2")->click();
    d.findChild<QRadioButton*>("rbcode3")->click();
    d.OKBtnClick();
    EXPECT_FALSE(d.dirfmterror());
    EXPECT_FALSE(d.isVisible());
    // Each level adds one part: the typed parent "/data", the typed "Wells", then the placeholders
    // for field and code.
    EXPECT_EQ(shell::context().dirfmt, "/data/Wells/<field>/<code>");
}

TEST_F(Registers, ScenarioListCorrectsTypesAndMakesNewScenarios) {
    auto* w = qobject_cast<Ttfscenlist*>(createForm("tfscenlist"));
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_EQ(w->table1().recordCount(), 1);
    EXPECT_EQ(w->table1().asString("TYPE"), "P"); // blank type shows as planning

    // The dialog is modal: answer it from the event loop.
    QTimer::singleShot(0, [] {
        // The callback runs inside the dialog's own event loop, when the dialog is the active
        // modal widget; null would mean that it never opened.
        auto* d = qobject_cast<Tdfaddscen*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit*>("EditCODE")->setText("NEW");
        d->findChild<QLineEdit*>("EditDESC")->setText("Fresh");
        d->findChild<QRadioButton*>("rbempty")->setChecked(true);
        d->OKBtnClick();
    });
    w->btnaddClick();
    EXPECT_TRUE(shell::context().flag);
    EXPECT_EQ(w->table1().recordCount(), 2);
    EXPECT_TRUE(QFileInfo::exists(well + "NEW/scenario.zkv"));

    // A refused row of the grid.
    w->table1().setIndexFieldNames("code");
    ASSERT_TRUE(w->table1().findKey({"SC1"}));
    // Column 1 is the type. The grid accepts the letter and raises it to "X"; only storing the row
    // with F12 checks it against the allowed types.
    EXPECT_TRUE(w->model()->setData(w->model()->index(w->model()->currentRow(), 1), "x"));
    EXPECT_EQ(w->table1().asString("TYPE"), "X");
    QTest::keyClick(w->grid(), Qt::Key_F12);
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().back().startsWith("Type must be eithre A or P"));
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    w->close();
}

// Records the help pages asked for.
struct HelpHost : FormHost {
    QStringList asked;
    // Requests other than help are swallowed, and a caller that asks for a window gets null.
    QWidget* showform(const QString&) override { return nullptr; }
    QWidget* showdetailform(const QString&) override { return nullptr; }
    void closeform(const QString&) override {}
    void closeallforms() override {}
    void showreport(const QString&) override {}
    void showhelp(const QString& code) override { asked << code; }
};

TEST_F(Registers, F1ShowsHelpInTheScenarioListAndItsDialogs) {
    HelpHost host;
    setFormHost(&host);
    auto* w = qobject_cast<Ttfscenlist*>(createForm("tfscenlist"));
    ASSERT_NE(w, nullptr);
    w->show();
    QTest::keyClick(w->grid(), Qt::Key_F1);
    QTest::keyClick(w->searchBox(), Qt::Key_F1);
    EXPECT_EQ(host.asked, QStringList({"scenlist", "scenlist"}));
    w->close();
    delete w;

    host.asked.clear();
    Tdfaddscen add;
    add.show();
    add.activateWindow();
    // Keyboard input belongs to the active window, so the test waits for that before pressing F1.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&add));
    QTest::keyClick(add.findChild<QLineEdit*>("EditCODE"), Qt::Key_F1);
    add.close();
    Tdfregscen reg;
    reg.show();
    reg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&reg));
    QTest::keyClick(reg.findChild<QLineEdit*>(), Qt::Key_F1);
    EXPECT_EQ(host.asked, QStringList({"addscen", "regcen"}));
    // The host is a local object, so the global pointer to it is withdrawn before it goes out of
    // scope.
    setFormHost(nullptr);
}

TEST_F(Registers, CopyDialogAnswersTheChosenDirectoryOrNothing) {
    data::Dataset& list = data::table("scenlist");
    list.append();
    list.setValue("code", "SC2");
    list.setValue("type", "A");
    list.setValue("desc", "Other");
    list.post();
    ASSERT_TRUE(data::savewell(list, "scenlist").ok());
    shell::context().xtitle = "Mud Program";
    Tdfluscen d;
    d.show();
    EXPECT_EQ(d.findChild<QLabel*>("labtitle")->text(), "Copy Mud Program from another scenario");
    ASSERT_EQ(d.scenarioList()->count(), 1); // the current scenario is left out
    d.scenarioList()->setCurrentRow(0);
    // Refusing the overwrite warning leaves the answer empty and the dialog usable, so the second
    // OK can still deliver the directory.
    recorder->setAnswer(QMessageBox::Cancel);
    d.OKBtnClick();
    EXPECT_TRUE(shell::context().xstring.isEmpty());
    recorder->setAnswer(QMessageBox::Ok);
    d.OKBtnClick();
    EXPECT_EQ(shell::context().xstring, well + "SC2/");
    EXPECT_TRUE(shown().back().startsWith("Warning: Mud Program will be overwritten  by data from scenario :SC2"));
}

TEST_F(Registers, ImportFormatDialogs) {
    data::Dataset& hdr = data::table("imphdr");
    for (auto [t, c] : {std::pair{"path", "A1"}, {"path", "B2"}, {"mdtad", "C3"}}) {
        hdr.append();
        hdr.setValue("table", t);
        hdr.setValue("code", c);
        hdr.post();
    }
    Tdfimpload load;
    load.itable = "path";
    load.ititle = "Path";
    load.show();
    EXPECT_EQ(load.findChild<QLabel*>("labtitle")->text(), "Load import format for table path - Path");
    // Of the three stored formats only the two for "path" are listed. Row 1 is therefore B2, which
    // OK returns.
    ASSERT_EQ(load.grid()->model()->rowCount(), 2);
    load.grid()->setCurrentIndex(load.grid()->model()->index(1, 0));
    load.OKBtnClick();
    EXPECT_EQ(load.icode, "B2");

    Tdfimpsave save;
    save.itable = "lct";
    save.show();
    EXPECT_EQ(save.windowTitle(), "Save as Template");
    // An empty code is refused and the dialog stays open for another try.
    save.OKBtnClick();
    EXPECT_EQ(shown().back(), "Code must be entered");
    EXPECT_TRUE(save.isVisible());
    type(save.findChild<QLineEdit*>("editcode"), "fmt1");
    save.OKBtnClick();
    // The typed "fmt1" comes back in capitals.
    EXPECT_EQ(save.icode, "FMT1");
    EXPECT_FALSE(save.isVisible());

    // Cancelled: no code; the boxes keep their texts for the next use.
    Tdfimpsave again;
    again.itable = "path";
    again.show();
    // This is a new dialog object, so the remembered text is kept outside the dialog. The returned
    // code is not: it stays empty on cancel, which tells the caller to save nothing.
    EXPECT_EQ(again.findChild<QLineEdit*>("editcode")->text(), "FMT1");
    again.reject();
    EXPECT_TRUE(again.icode.isEmpty());
}

} // namespace
