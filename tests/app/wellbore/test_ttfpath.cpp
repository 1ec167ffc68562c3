/*
 * Tests the well path window, which edits one of several station tables chosen by radio button.
 * Stations are typed in the panel or imported from a text file, and the survey calculation then
 * fills in the derived columns. Each step is checked in the window and again in the table's file,
 * because edits, switches and closing all have to leave the two in agreement. The window also
 * edits scenario values such as the surface reference, and it may refuse to close because of them.
 * Dialogs that would block a test are answered by a handler set up before the click that opens
 * them.
 */
#include "wellbore/ttfpath.h"

#include "app/common/editorfixture.h"
#include "common/datasetmodel.h"
#include "common/forms.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/pathplot.h"
#include "plot/pathwriters.h"
#include "plot/plotframe.h"
#include "wellbore/pathimport.h"
#include "wellbore/tdfimportpath.h"

#include "modal.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// Has its own open, type and click helpers because the path window is not opened through the
// fixture that the other editors share.
class PathEditor : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        // Selects the first choice for all 30 unit positions; the tests rely on this giving depths
        // in ft, the unit in which they are stored.
        data::setunits(QString(30, u'1'));
        registerAllForms();
    }
    // The window is deleted while the fixture's tables still exist. Resetting the file chooser and
    // registering the forms again undoes whatever a test replaced, so that the next one starts
    // with the normal dialogs.
    void TearDown() override {
        delete w.data();
        setpathfilechooser(nullptr);
        registerAllForms();
        test::EditorFixture::TearDown();
    }

    // Writes a path table in stored units, in memory and in its file.
    void storePath(const QString& table, std::initializer_list<std::array<double, 3>> rows) {
        // Only depth, inclination and azimuth are set. A table stored this way has never been
        // calculated, and some tests depend on that.
        data::Dataset& ds = data::table(table);
        ds.emptyDataSet();
        for (const auto& r : rows) {
            ds.append();
            ds.setValue("DEPTH", r[0]);
            ds.setValue("INC", r[1]);
            ds.setValue("AZI", r[2]);
            ds.post();
        }
        ASSERT_TRUE(data::savescen(ds, table));
    }

    // Returns null if the form cannot be created. Otherwise it waits until the window is exposed,
    // since the tests send it real key and mouse events.
    Ttfpath* open() {
        w = qobject_cast<Ttfpath*>(createForm("tfpath"));
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // Selects the old text first so that typing replaces it. Sending keys, unlike setting the
    // text, also runs whatever the box does while the user types.
    void type(const char* field, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(w->panelControl(field));
        ASSERT_TRUE(e) << field;
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    void click(const char* name) {
        auto* b = w->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(b) << name;
        // On the indicator: a radio button reacts only to its indicator and caption.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    std::vector<double> fileColumn(const QString& table, const char* field) {
        auto ds = readFile(scen + table + ".zkv");
        // Sorting by depth makes the result independent of the order in which the rows were
        // written, so the expected lists run from shallow to deep.
        ds->setIndexFieldNames("DEPTH");
        std::vector<double> v;
        for (ds->first(); !ds->eof(); ds->next())
            v.push_back(ds->asFloat(field));
        return v;
    }

    // Becomes null by itself when the window is destroyed, which lets a test check that closing
    // really deleted it.
    QPointer<Ttfpath> w;
};

TEST_F(PathEditor, StationsAreTypedOneAfterAnother) {
    open();
    EXPECT_EQ(w->objectName(), "tfpath");
    EXPECT_EQ(w->currentpath(), "path");
    EXPECT_TRUE(w->table1().isEmpty());
    EXPECT_FALSE(w->searchBox()->isVisible());
    EXPECT_EQ(w->unitLabel("TVD")->text(), "ft");
    EXPECT_TRUE(w->findChild<QPushButton*>("btn3d")->isEnabled());

    QTest::keyClick(w->grid(), Qt::Key_F10);
    ASSERT_EQ(w->table1().state(), data::DatasetState::Insert);
    EXPECT_EQ(w->table1().asFloat("TVD"), 0.0);
    type("DEPTH", "0");
    type("INC", "0");
    type("AZI", "0");
    // F12 posts the station and at once starts the next insert, so a whole series can be typed
    // without going back to the grid.
    QTest::keyClick(w->panelControl("AZI"), Qt::Key_F12);
    // The next station is already being inserted, at depth 0.
    ASSERT_EQ(w->table1().state(), data::DatasetState::Insert);
    EXPECT_EQ(w->table1().asFloat("DEPTH"), 0.0);
    type("DEPTH", "100");
    type("INC", "3");
    type("AZI", "0");
    type("REMARK", "KOP");
    QTest::keyClick(w->panelControl("REMARK"), Qt::Key_F12);
    // The third station is already being inserted here but has not reached the file.
    EXPECT_EQ(fileColumn("path", "DEPTH"), (std::vector<double>{0, 100}));

    // "X" ends the series; the grid shows the record numbers.
    click("btnefclose");
    EXPECT_EQ(w->table1().state(), data::DatasetState::Browse);
    EXPECT_EQ(w->table1().recordCount(), 2);
    // Column 0 is the record number, which counts from 1, so model row 1 shows 2.
    EXPECT_EQ(w->grid()->model()->index(1, 0).data().toInt(), 2);
    EXPECT_EQ(w->grid()->model()->index(1, 1).data().toString(), "100.00");
}

TEST_F(PathEditor, TheNextStationLeftUntypedIsNotStored) {
    open();
    QTest::keyClick(w->grid(), Qt::Key_F10);
    type("DEPTH", "100");
    type("INC", "3");
    type("AZI", "10");
    QTest::keyClick(w->panelControl("AZI"), Qt::Key_F12);
    ASSERT_EQ(w->table1().state(), data::DatasetState::Insert);
    // Closing neither stores the empty station nor lets it pass for the origin.
    recorder->setAnswer(QMessageBox::No);
    w->close();
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(fileColumn("path", "DEPTH"), (std::vector<double>{100}));
}

TEST_F(PathEditor, CalculateRunsTheSurveyCalculationsOnTheTableShown) {
    // Filling the planned path and leaving the actual one empty lets the last check show that only
    // the displayed table was calculated.
    storePath("planpath", {{0, 0, 0}, {100, 3, 0}});
    open();
    click("rbplanpath");
    EXPECT_EQ(w->currentpath(), "planpath");
    EXPECT_EQ(w->table1().recordCount(), 2);
    // Never calculated: the station below the first shows no TVD, and the window says so.
    auto* grid = qobject_cast<DatasetModel*>(w->grid()->model());
    ASSERT_TRUE(grid);
    const int tvd = grid->columnOfField("TVD"), depth = grid->columnOfField("DEPTH");
    auto* notcalc = w->findChild<QLabel*>("labnotcalc");
    ASSERT_TRUE(notcalc);
    // Lets pending updates run, so that the cells and the label are in their final state when
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->index(1, depth).data().toString(), "100.00");
    EXPECT_EQ(grid->index(1, tvd).data().toString(), "");
    EXPECT_EQ(grid->index(0, tvd).data().toString(), "0.00"); // the first station is the origin
    EXPECT_TRUE(notcalc->isVisibleTo(w));

    bool ran = false;
    // The calculation dialog blocks inside the click on btncalc, so the handler that presses its
    // OK button is installed first. The flag records that the dialog was the expected one.
    test::whenModal([&](QWidget* dlg) {
        ran = dlg->objectName() == "dfdogleg";
        QTest::mouseClick(dlg->findChild<QPushButton*>("btnok"), Qt::LeftButton);
    });
    click("btncalc");
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->index(1, tvd).data().toString(), "99.95");
    EXPECT_FALSE(notcalc->isVisibleTo(w));
    // Going from 0 to 3 degrees along an arc of 100 ft gives 100 * sin(3°) / 0.05236 = 99.954 ft
    // of vertical depth, shown as 99.95. The same bend over 100 ft is a dogleg of 3.
    ASSERT_NEAR(fileColumn("planpath", "TVD")[1], 99.954, 5e-4);
    w->table1().last();
    EXPECT_EQ(w->table1().asString("TVD"), "99.95");
    EXPECT_EQ(w->table1().asString("DOGLEG"), "3");
    EXPECT_EQ(readFile(scen + "path.zkv")->recordCount(), 0) << "only the table shown";
}

TEST_F(PathEditor, CalculateAfterTypingStationsOrABadNumber) {
    storePath("path", {{0, 0, 0}});
    open();
    QTest::keyClick(w->grid(), Qt::Key_F10);
    // A depth that is not a number stops the calculation with one message, and the station stays
    // in insert state with its text available for correction.
    type("DEPTH", "abc");
    click("btncalc");
    EXPECT_EQ(shown().size(), 1) << shown().join('\n').toStdString();
    EXPECT_EQ(w->table1().state(), data::DatasetState::Insert);

    // A station typed, the next one left untyped: the calculation runs on the one typed.
    shown().clear();
    // The text replaces the rejected "abc" in the same insert.
    type("DEPTH", "100");
    type("INC", "3");
    type("AZI", "0");
    bool ran = false;
    test::whenModal([&](QWidget* dlg) {
        ran = dlg->objectName() == "dfdogleg";
        QTest::mouseClick(dlg->findChild<QPushButton*>("btnok"), Qt::LeftButton);
    });
    click("btncalc");
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(fileColumn("path", "DEPTH"), (std::vector<double>{0, 100}));
}

TEST_F(PathEditor, ImportReplacesTheTableShown) {
    // The station at 50 must be gone afterwards, which shows that an import replaces the table and
    // does not add to it.
    storePath("actpath", {{0, 0, 0}, {50, 1, 1}});
    // The depths are in metres: 30.48 / 0.3048 = 100 ft, the value expected in the stored table.
    test::writeAll(sys + "s.csv", "MD,INC,AZI\n0,0,0\n30.48,3,0\n");
    // Supplies the file name directly, so that no file dialog opens.
    setpathfilechooser([this](QWidget*) { return sys + "s.csv"; });
    open();
    click("rbactpath");
    test::whenModal([](QWidget* dlg) {
        for (const auto& [name, text] :
             {std::pair{"editmpos", "1"}, {"EDITIPOS", "2"}, {"EDITAPOS", "3"}, {"editfirst", "2"}, {"editmin", "0"}}) {
            auto* e = dlg->findChild<QLineEdit*>(name);
            e->selectAll();
            QTest::keyClicks(e, text);
        }
        QTest::mouseClick(dlg->findChild<QRadioButton*>("rbm"), Qt::LeftButton);
        QTest::mouseClick(dlg->findChild<QPushButton*>("btnimport"), Qt::LeftButton);
    });
    click("btnimport");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(fileColumn("actpath", "DEPTH"), (std::vector<double>{0, 100}));
    ASSERT_EQ(w->table1().recordCount(), 2);
    w->table1().last();
    EXPECT_EQ(w->table1().asFloat("DEPTH"), 100.0);
    // The shared table in memory has to match the file, not just the window's own table.
    EXPECT_EQ(data::table("actpath").recordCount(), 2);
}

// A station deleted before an import stays deleted, whether the import is
// cancelled or its file is refused.
TEST_F(PathEditor, ADeletedStationDoesNotComeBackAfterAnAbandonedImport) {
    storePath("path", {{0, 0, 0}, {100, 1, 1}, {200, 2, 2}});
    test::writeAll(sys + "s.csv", "MD,INC,AZI\n0,0,0\n30.48,3,0\n");
    // The first file exists, so its import dialog opens and is cancelled. The second does not
    // exist and is refused.
    const struct {
        const char* file;
        const char* pressed; // in the import dialog, when it opens
    } cases[] = {{"s.csv", "btncancel"}, {"missing.csv", "btncancel"}};
    open();
    // Each pass deletes the deepest station, so the count goes from 3 to 2 and then to 1.
    int expected = 3;
    for (const auto& c : cases) {
        const QString file = sys + c.file;
        setpathfilechooser([file](QWidget*) { return file; });
        w->table1().last();
        w->deleteRow();
        --expected;
        const QString pressed = QLatin1String(c.pressed);
        test::whenModal([pressed](QWidget* dlg) {
            // A modal window without the named button is left alone here.
            if (auto* b = dlg->findChild<QPushButton*>(pressed))
                QTest::mouseClick(b, Qt::LeftButton);
        });
        click("btnimport");
        EXPECT_EQ(w->table1().recordCount(), expected) << c.file;
        EXPECT_EQ(int(fileColumn("path", "DEPTH").size()), expected) << c.file;
    }
}

// A station deeper than nothing or steeper than upside down is no station;
// azimuths stay as typed.
TEST_F(PathEditor, ImpossibleStationsAreRefused) {
    // An inclination of 180 is the highest one accepted, while 200 and -1 are refused. The azimuth
    // of 400 is stored as it is and not reduced to 40.
    const struct {
        const char* depth;
        const char* inc;
        const char* azi;
        bool stored;
    } cases[] = {
        {"-10", "0", "0", false},    {"100", "200", "0", false}, {"100", "-1", "0", false},
        {"100", "180", "400", true}, {"0", "0", "0", true},
    };
    open();
    for (const auto& c : cases) {
        shown().clear();
        QTest::keyClick(w->grid(), Qt::Key_F10);
        type("DEPTH", c.depth);
        type("INC", c.inc);
        type("AZI", c.azi);
        QTest::keyClick(w->panelControl("AZI"), Qt::Key_F12);
        const QString text = shown().join('\n');
        EXPECT_EQ(text.contains("Click on Ok then"), !c.stored) << c.depth << " " << c.inc << " " << text.toStdString();
        if (!c.stored) {
            // The refusal has to name the value at fault: depth for the row at -10, inclination
            // for the other two refused rows.
            EXPECT_TRUE(text.contains(QString(c.depth).startsWith('-') ? "Depth" : "Inclination"));
            QTest::keyClick(w->panelControl("AZI"), Qt::Key_Escape);
        }
        // A stored station leaves a new insert open behind it. Closing the panel and cancelling
        // that row gives the next case a clean start.
        click("btnefclose");
        w->cancelRow();
    }
    EXPECT_EQ(fileColumn("path", "DEPTH"), (std::vector<double>{0, 100}));
    EXPECT_EQ(fileColumn("path", "AZI")[1], 400.0);
}

TEST_F(PathEditor, RemoveDuplicatesKeepsTheFirst) {
    // A row counts as a duplicate only when it repeats another one in full. The three rows at 100
    // shrink to one and the pair at 300 to one, but both rows at 200 stay because their azimuths
    // differ, so 7 rows become 4.
    storePath("path", {{100, 1, 1}, {100, 1, 1}, {100, 1, 1}, {200, 2, 2}, {200, 2, 3}, {300, 3, 3}, {300, 3, 3}});
    open();
    // Cancelling the confirmation must leave all seven rows in place.
    recorder->setAnswer(QMessageBox::Cancel);
    click("btnremove");
    EXPECT_EQ(w->table1().recordCount(), 7);
    recorder->setAnswer(QMessageBox::Ok);
    click("btnremove");
    EXPECT_EQ(w->table1().recordCount(), 4);
    EXPECT_EQ(fileColumn("path", "AZI"), (std::vector<double>{1, 2, 3, 3}));
}

TEST_F(PathEditor, OriginCheckOnClose) {
    // The first station lies at 100, not at the surface, so closing raises the question about a
    // missing origin.
    storePath("path", {{100, 2, 45.1234}, {200, 4, 46}});
    open();
    recorder->setAnswer(QMessageBox::Yes);
    w->close();
    // The origin was added and the window stays open showing it.
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(fileColumn("path", "DEPTH"), (std::vector<double>{0, 100, 200}));
    // The origin, a new row, takes the first station's azimuth as shown; the
    // first station keeps its stored digits.
    EXPECT_EQ(fileColumn("path", "AZI")[0], 45.123);
    // The display has three decimals, which is why the new origin gets 45.123. The station below
    // must not be rewritten with the rounded value.
    EXPECT_EQ(fileColumn("path", "AZI")[1], 45.1234);
    w->table1().first();
    EXPECT_EQ(w->table1().asString("REMARK"), "Surface");
    recorder->messages.clear();
    w->close();
    EXPECT_TRUE(shown().isEmpty()) << "a path starting at the surface closes without a question";
    // A closed window is deleted through a deferred event, and delivering that event here makes
    // the pointer null at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);

    storePath("path", {{50, 1, 1}});
    open();
    recorder->setAnswer(QMessageBox::No);
    w->close();
    EXPECT_EQ(shown().size(), 1);
    // After the answer No the window is hidden but its deferred deletion has not run yet, so it
    // can still be queried.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(fileColumn("path", "DEPTH"), (std::vector<double>{50}));
}

TEST_F(PathEditor, TablesSwitchAndEditsGoToTheTableShown) {
    storePath("path", {{0, 0, 0}});
    storePath("planpath", {{0, 0, 0}, {500, 10, 90}});
    open();
    EXPECT_EQ(w->table1().recordCount(), 1);
    click("rbplanpath");
    ASSERT_EQ(w->table1().recordCount(), 2);
    // Selects the station at 500 before editing, so the remark belongs to that row.
    w->table1().last();
    w->startEdit();
    type("REMARK", "Target");
    QTest::keyClick(w->panelControl("REMARK"), Qt::Key_F12);
    // Switching away and back must neither carry the planned path's rows into this table nor lose
    // the edit made there.
    click("rbpath");
    EXPECT_EQ(w->table1().recordCount(), 1);
    auto plan = readFile(scen + "planpath.zkv");
    plan->last();
    EXPECT_EQ(plan->asString("REMARK"), "Target");
    EXPECT_EQ(readFile(scen + "path.zkv")->recordCount(), 1);
}

TEST_F(PathEditor, SurfaceReferenceIsSavedWithTheScenarioRecord) {
    // Only the first position differs from the default string, which changes lengths to metres and
    // leaves the other units alone.
    data::setunits("2" + QString(29, u'1')); // metres
    data::Dataset& sc = data::table("scenario");
    sc.append();
    sc.setValue("north", 1000.0);
    sc.setValue("plandir", 30.0);
    sc.post();
    open();
    auto* north = w->findChild<QLineEdit*>("editnorthref");
    // The record holds 1000 ft, shown as 1000 * 0.3048 = 304.8 m. The direction is an angle and
    // shows the same 30 as stored.
    EXPECT_EQ(north->text(), "304.8");
    EXPECT_EQ(w->findChild<QLineEdit*>("editplandir")->text(), "30");
    north->selectAll();
    QTest::keyClicks(north, "100");
    auto* plandir = w->findChild<QLineEdit*>("editplandir");
    plandir->selectAll();
    QTest::keyClicks(plandir, "45.5");
    // The record follows the typing, converted back to ft, before the window is closed. Closing
    // then writes it to the file.
    EXPECT_NEAR(sc.asFloat("north"), 100 / 0.3048, 1e-9);
    w->close();
    auto file = readFile(scen + "scenario.zkv");
    EXPECT_NEAR(file->asFloat("north"), 100 / 0.3048, 1e-9);
    EXPECT_EQ(file->asFloat("plandir"), 45.5);
}

// A scenario value typed that does not read whole is no value yet: the record
// keeps what it had, and leaving the box or closing the window refuses it
// with its caption; the window stays open and nothing is saved.
TEST_F(PathEditor, ScenarioValuesThatDoNotReadWholeAreRefused) {
    data::Dataset& sc = data::table("scenario");
    sc.append();
    sc.setValue("north", 100.0);
    sc.setValue("tvd", 80.0);
    sc.setValue("plandir", 30.0);
    sc.post();
    // Saved before the window opens, so that the bytes read next can prove that a refused close
    // wrote nothing.
    ASSERT_TRUE(data::savescen(sc, "scenario"));
    const QByteArray saved = test::readAll(scen + "scenario.zkv");
    open();
    // cut: the number the text begins with, which the record must not take.
    const struct {
        const char* box;
        const char* field;
        const char* text;
        double cut;
        QString message;
    } cases[] = {
        {"editplandir", "plandir", "45x.5", 45,
         "'45x.5' is not a valid floating point value for Vertical section direction"},
        {"editnorthref", "north", "12 ft", 12, "'12 ft' is not a valid floating point value for North"},
        {"edittvdref", "tvd", "9 5/8", -1, "'9 5/8' is a size in inches: type TVD above MSL in ft"},
        {"editROTFACT", "ROTFACT", "abc", -1, "'abc' is not a valid floating point value for Rotation from North"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* e = w->findChild<QLineEdit*>(c.box);
        ASSERT_TRUE(e);
        // The box's original text is typed back at the end of each pass. Otherwise the next
        // attempt to close would complain about this box as well as its own.
        const QString good = e->text();
        e->selectAll();
        QTest::keyClicks(e, c.text);
        EXPECT_NE(sc.asFloat(c.field), c.cut) << "no value cut short in the record";
        shown().clear();
        // close() returns false when the window refuses, and the box's message must be the only
        // one shown.
        EXPECT_FALSE(w->close());
        EXPECT_EQ(shown().join('|').toStdString(), c.message.toStdString());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(test::readAll(scen + "scenario.zkv"), saved);
        e->clear();
        QTest::keyClicks(e, good);
    }
    auto* plandir = w->findChild<QLineEdit*>("editplandir");
    plandir->selectAll();
    // A mixed fraction is accepted for the direction, where it reads as 9 + 5/8 = 9.625. The same
    // text was refused for TVD above, because there it is taken as a size in inches.
    QTest::keyClicks(plandir, "9 5/8");
    shown().clear();
    EXPECT_TRUE(w->close()) << shown().join('\n').toStdString();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    auto file = readFile(scen + "scenario.zkv");
    EXPECT_EQ(file->asFloat("plandir"), 9.625);
    // The refused entries left no trace: both values are the ones set at the start.
    EXPECT_EQ(file->asFloat("north"), 100.0);
    EXPECT_EQ(file->asFloat("tvd"), 80.0);
}

TEST_F(PathEditor, CopyFromAnotherScenarioBringsThePathDescription) {
    const QString other = well + "OTHER/";
    ASSERT_TRUE(QDir().mkpath(other));
    {
        data::Dataset path;
        ASSERT_TRUE(data::definetable(path, "path"));
        for (double d : {0.0, 800.0}) {
            path.append();
            path.setValue("DEPTH", d);
            path.post();
        }
        // The rows are built with the path table's structure but saved under the planned path's
        // name, the table that is selected before copying.
        ASSERT_TRUE(data::saveto(path, "planpath", other));
        data::Dataset sc;
        ASSERT_TRUE(data::definetable(sc, "scenario"));
        sc.append();
        sc.setValue("path", "Plan B");
        sc.post();
        ASSERT_TRUE(data::saveto(sc, "scenario", other));
    }
    data::Dataset& sc = data::table("scenario");
    sc.append();
    sc.setValue("path", "Plan A");
    sc.post();
    // Replaces the scenario picker with a dialog that reports the other folder and accepts itself.
    // The normal forms are registered again in TearDown.
    registerForm("dfluscen", [other](QWidget* p) {
        auto* d = new QDialog(p);
        QTimer::singleShot(0, d, [d, other] {
            shell::context().xstring = other;
            d->accept();
        });
        return d;
    });
    open();
    click("rbplanpath");
    click("btncopy");
    // The title passed to the picker names the table being copied, so it depends on the radio
    // button chosen before.
    EXPECT_EQ(shell::context().xtitle, "Planned Path");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    EXPECT_EQ(w->table1().recordCount(), 2);
    EXPECT_EQ(fileColumn("planpath", "DEPTH"), (std::vector<double>{0, 800}));
    // The description is read from the scenario file, so the copy must have saved the record and
    // not just changed it in memory.
    EXPECT_EQ(readFile(scen + "scenario.zkv")->asString("path"), "Plan B");
}

TEST_F(PathEditor, PlotButtonsOpenTheirStandardPathPlot) {
    data::Dataset& p = data::table("path");
    p.emptyDataSet();
    // The derived columns are given directly, so the plots have coordinates without a survey
    // calculation. For the last station the reach is the horizontal distance, hypot(400, 600) =
    // 721.1.
    for (const auto& [d, t, n, e] : {std::array<double, 4>{0, 0, 0, 0}, {1000, 1000, 0, 0}, {3000, 2800, 400, 600}}) {
        p.append();
        p.setValue("DEPTH", d);
        p.setValue("TVD", t);
        p.setValue("NORTH", n);
        p.setValue("EAST", e);
        p.setValue("REACH", std::hypot(n, e));
        p.post();
    }
    ASSERT_TRUE(data::savescen(p, "path"));
    // Only the PLAN plot is generated beforehand; REACH is left out on purpose for the second half
    // of the test.
    plot::make_pathplot("PLAN", "P", "Plan Plot", "Plan Plot", "", "East", "North", "", "Calc", "C", 12, 2, "L");
    open();
    click("btnplan");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
    QWidget* plotwindow = nullptr;
    // The click returns no handle to the plot, so its window is looked up among the visible
    // top-level windows by object name.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "pfpath" && t->isVisible())
            plotwindow = t;
    ASSERT_NE(plotwindow, nullptr);
    EXPECT_EQ(plot::current_plotcode(), "PLAN");
    // Closed before the next button is pressed, so that the plan plot is not left open beside the
    // reach plot.
    plotwindow->close();
    // A standard plot that was never generated is made first, then shown.
    click("btnreach");
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(plot::current_plotcode(), "REACH");
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "pfpath" && t->isVisible())
            t->close();
}

} // namespace
