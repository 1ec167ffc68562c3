/*
 * Drives table editor windows by keys, cell edits and tool buttons, and checks what reaches the
 * screen, the scenario's file and the global table. An editor works on its own copy of the rows: a
 * post checks the row and stores the whole copy, a deletion waits for the next post or the close,
 * and a refused row stays pending. The fixture supplies a scenario directory and a recorder for
 * the messages. In the grid F10 inserts, F2 edits, F6 deletes and F12 posts; Escape cancels an
 * edit, or closes the window when there is none.
 */
#include "common/tableeditor.h"

#include "common/forms.h"

#include "app/common/editorfixture.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

// The mud programme: depth (length) and mud weight (mud weight units).
TableEditorConfig mudConfig() {
    TableEditorConfig c;
    c.formName = "tfmudprog";
    c.table = "mudprog";
    c.title = "Mud Program";
    c.reportCode = "mpr";
    c.helpCode = "mudprog";
    c.columns = {{"DEPTH", "Depth"}, {"MUDWT", "Mud weight"}, {"DESC", "Description"}};
    // Gathers a line for each problem instead of stopping at the first; an empty list lets the row
    // through. A new row without numbers gives both lines, in the order the refusal test expects.
    c.rowCheck = [](data::Dataset& row, bool) {
        QStringList p;
        if (row.asFloat("DEPTH") <= 0)
            p << "Depth must be greater than zero";
        if (row.asFloat("MUDWT") <= 0)
            p << "Enter mud weight";
        return p;
    };
    return c;
}

class TableEditorTest : public test::EditorFixture {
protected:
    // Gives null when the panel's control for the field is not a line edit, such as the check box
    // of a Boolean field.
    QLineEdit* edit(TableEditor* w, const char* field) { return qobject_cast<QLineEdit*>(w->panelControl(field)); }
    // Replaces the whole text by real key events, so the binding starts its edit as it does for a
    // user. A failed assertion leaves only this helper, not the test that called it.
    void type(TableEditor* w, const char* field, const QString& text) {
        QLineEdit* e = edit(w, field);
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QString file() const { return scen + "mudprog.zkv"; }
    // Stored rows written by the test as the calculations would see them.
    void storeRows(std::initializer_list<std::pair<double, double>> rows) {
        // Fills the global table and saves it to the scenario, so a window opened afterwards finds
        // the same rows in both. The numbers go in as stored, without conversion from display
        // units, and DESC is left unset.
        data::Dataset& mp = data::table("mudprog");
        mp.emptyDataSet();
        for (auto [d, w] : rows) {
            mp.append();
            mp.setValue("DEPTH", d);
            mp.setValue("MUDWT", w);
            mp.post();
        }
        ASSERT_TRUE(data::savescen(mp, "mudprog").ok());
    }
};

// A derived editor following the current row, as the well list does.
bool followerGone = false;
// Both flags live outside the window because they are read after it has been destroyed.
bool followerCalledWhenGone = false;
class RowFollower : public TableEditor {
public:
    RowFollower() : TableEditor(mudConfig()) {
        // Qt drops this connection only in the QObject destructor, which runs after those of
        // RowFollower and TableEditor. A row change signalled while the base window is torn down
        // would therefore still reach the lambda, with the derived part already gone.
        connect(model(), &DatasetModel::currentRowChanged, this, [](int) {
            if (followerGone)
                followerCalledWhenGone = true;
        });
    }
    // This body runs before the base destructor, so the flag is set by the time the base begins to
    // let go of its dataset and grid.
    ~RowFollower() override { followerGone = true; }
};

TEST_F(TableEditorTest, ClosingNeverCallsBackIntoTheDestroyedDerivedWindow) {
    storeRows({{100, 9}, {200, 10}});
    auto* w = new RowFollower;
    w->show();
    QTest::keyClick(w->grid(), Qt::Key_Down);
    // Deleted directly, not closed, so the whole teardown happens in this statement and the flags
    // can be read right after it.
    delete w;
    EXPECT_TRUE(followerGone);
    EXPECT_FALSE(followerCalledWhenGone);
}

TEST_F(TableEditorTest, InsertedRowIsWrittenInStoredUnits) {
    data::setunits("212"); // metres, pounds, specific gravity
    auto* w = new TableEditor(mudConfig());
    w->show();
    EXPECT_EQ(w->objectName(), "tfmudprog");
    EXPECT_EQ(w->unitLabel("DEPTH")->text(), "m");
    EXPECT_EQ(w->unitLabel("MUDWT")->text(), "s.g.");
    EXPECT_TRUE(w->table1().isEmpty());

    QTest::keyClick(w->grid(), Qt::Key_F10);
    EXPECT_EQ(w->table1().state(), data::DatasetState::Insert);
    EXPECT_TRUE(w->editPanel()->isVisible());
    EXPECT_EQ(w->model()->rowCount(), 1); // the pending row shows in the grid
    // The comma only groups the digits: the box must read one thousand, not 1.
    type(w, "DEPTH", "1,000");
    type(w, "MUDWT", "1.2");
    type(w, "DESC", "Spud mud");
    QTest::keyClick(edit(w, "DESC"), Qt::Key_F12);

    EXPECT_EQ(w->table1().state(), data::DatasetState::Browse);
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    auto f = readFile(file());
    ASSERT_EQ(f->recordCount(), 1);
    // The file holds feet whatever the display unit: 1000 m / 0.3048 is about 3280.84 ft. In the
    // same way 1.2 s.g. is stored as about 10.0145 ppg.
    EXPECT_NEAR(f->asFloat("DEPTH"), 1000 / 0.3048, 1e-6);
    const double ppg = 1.2 / 0.119826427316897; // s.g. over the density of 1 ppg in kg/L
    EXPECT_NEAR(f->asFloat("MUDWT"), ppg, 1e-9);
    EXPECT_EQ(f->asString("DESC"), "Spud mud");
    // The global table the calculations read holds the same row at once.
    EXPECT_NEAR(data::table("mudprog").asFloat("MUDWT"), ppg, 1e-9);
    w->close();
}

TEST_F(TableEditorTest, RefusedRowListsEveryProblemAndEscCancelsThenCloses) {
    storeRows({{100, 9}});
    auto* w = new TableEditor(mudConfig());
    // Turns null when the window is destroyed, which tells a deleted window from one that is only
    // hidden.
    QPointer<TableEditor> alive(w);
    w->show();
    // The file is compared byte for byte, so the refused post must leave its contents exactly as
    // they were.
    const QByteArray before = test::readAll(file());

    QTest::keyClick(w->grid(), Qt::Key_F10);
    type(w, "DESC", "no numbers");
    QTest::keyClick(edit(w, "DESC"), Qt::Key_F12);

    ASSERT_EQ(shown().size(), 1);
    const QString msg = shown().front();
    EXPECT_TRUE(msg.startsWith("Depth must be greater than zero\nEnter mud weight\n")) << msg.toStdString();
    EXPECT_TRUE(msg.contains("Click on Ok then"));
    EXPECT_TRUE(msg.contains("Fix problems or"));
    EXPECT_TRUE(msg.endsWith("Cancel edit by pressing ESC"));
    // The row stays pending with what was typed; nothing was committed.
    EXPECT_EQ(w->table1().state(), data::DatasetState::Insert);
    EXPECT_EQ(edit(w, "DESC")->text(), "no numbers");
    EXPECT_EQ(test::readAll(file()), before);

    QTest::keyClick(edit(w, "DESC"), Qt::Key_Escape);
    EXPECT_EQ(w->table1().state(), data::DatasetState::Browse);
    EXPECT_FALSE(w->editPanel()->isVisible());
    EXPECT_EQ(w->table1().recordCount(), 1);
    EXPECT_TRUE(alive);

    QTest::keyClick(w->grid(), Qt::Key_Escape);
    // A closed window is deleted through a deferred delete event, which waits for the event loop;
    // the test delivers it by hand before looking at the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(readFile(file())->recordCount(), 1);
}

TEST_F(TableEditorTest, DeletionReachesTheFileAtTheNextPostOrOnClose) {
    storeRows({{100, 9}, {200, 10}, {300, 11}});
    {
        auto* w = new TableEditor(mudConfig());
        w->show();
        ASSERT_EQ(w->table1().recordCount(), 3);
        // Removes the row at depth 100 from the window's copy alone: the copy has two rows now,
        // while the file and the global table still have three.
        QTest::keyClick(w->grid(), Qt::Key_F6); // first row, no confirmation
        EXPECT_EQ(w->table1().recordCount(), 2);
        EXPECT_EQ(readFile(file())->recordCount(), 3);
        EXPECT_EQ(data::table("mudprog").recordCount(), 3); // calculations still see it

        // The next post stores the whole copy.
        QTest::keyClick(w->grid(), Qt::Key_F2);
        // With 100 deleted the cursor stands on 200, so this replaces that row's 10. The post then
        // writes the edit and the earlier deletion together.
        type(w, "MUDWT", "12");
        QTest::keyClick(edit(w, "MUDWT"), Qt::Key_F12);
        auto f = readFile(file());
        // Sorts the copy read back, so the checks do not depend on the order in which the rows
        // were stored.
        f->setIndexFieldNames("DEPTH");
        ASSERT_EQ(f->recordCount(), 2);
        f->first();
        EXPECT_DOUBLE_EQ(f->asFloat("DEPTH"), 200);
        EXPECT_DOUBLE_EQ(f->asFloat("MUDWT"), 12);
        w->close();
    }
    {
        // A new window starts from the two stored rows, 200 and 300. No post follows the deletion
        // here, so the file keeps both until the close writes the one that is left.
        auto* w = new TableEditor(mudConfig());
        w->show();
        QTest::keyClick(w->grid(), Qt::Key_F6);
        EXPECT_EQ(readFile(file())->recordCount(), 2);
        w->close();
        EXPECT_EQ(readFile(file())->recordCount(), 1);
    }
}

TEST_F(TableEditorTest, ClosingWithARefusedPendingRowKeepsTheWindowOpen) {
    auto* w = new TableEditor(mudConfig());
    QPointer<TableEditor> alive(w);
    w->show();
    QTest::keyClick(w->grid(), Qt::Key_F10);
    type(w, "DESC", "half typed");
    // The close tries to post the pending row first. The check refuses it, so close() returns
    // false after one message and what was typed is kept.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(shown().size(), 1);
    EXPECT_TRUE(alive);
    // With the pending row cancelled there is nothing left to refuse, and the next close succeeds.
    QTest::keyClick(edit(w, "DESC"), Qt::Key_Escape);
    EXPECT_TRUE(w->close());
}

TEST_F(TableEditorTest, BadNumberInTheEditPanelIsRefusedWithItsText) {
    auto* w = new TableEditor(mudConfig());
    w->show();
    QTest::keyClick(w->grid(), Qt::Key_F10);
    type(w, "DEPTH", "12x");
    type(w, "MUDWT", "9");
    // The post is asked for from the mud weight box, yet the bad text sits in the depth box: the
    // post has to read both boxes, not just the one with the focus.
    QTest::keyClick(edit(w, "MUDWT"), Qt::Key_F12);
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_TRUE(shown().front().contains("'12x' is not a valid floating point value")) << shown().front().toStdString();
    EXPECT_EQ(w->table1().state(), data::DatasetState::Insert);
    // Holds both when the file does not exist and when it exists without rows.
    EXPECT_FALSE(QFileInfo::exists(file()) && readFile(file())->recordCount() > 0);
    QTest::keyClick(edit(w, "DEPTH"), Qt::Key_Escape);
    w->close();
}

TEST_F(TableEditorTest, GridCellEditsAndCursorFollowTheDataset) {
    // With these units the grid shows the stored numbers unconverted, so 200 appears as 200.00 and
    // the 11.5 typed below is stored as 11.5.
    data::setunits(QString(30, u'1'));
    storeRows({{100, 9}, {200, 10}});
    auto* w = new TableEditor(mudConfig());
    w->show();
    DatasetModel* m = w->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), "200.00");

    // The cursor is followed both ways: a cell chosen in the grid moves the dataset, and a move of
    // the dataset brings the grid's current cell along.
    w->grid()->setCurrentIndex(m->index(1, 1));
    EXPECT_EQ(w->table1().recNo(), 2);
    w->table1().first();
    EXPECT_EQ(w->grid()->currentIndex().row(), 0);
    // "Go to" moves to the nearest key; F5 takes the user there from the grid.
    QTest::keyClick(w->grid(), Qt::Key_F5);
    // 150 lies as far from 100 as from 200, and the search settles on the second row.
    QTest::keyClicks(w->searchBox(), "150");
    EXPECT_EQ(w->table1().recNo(), 2);
    EXPECT_EQ(w->grid()->currentIndex().row(), 1);
    // Text that does not read whole moves nothing (never to a key cut short or 0).
    QTest::keyClicks(w->searchBox(), "x");
    EXPECT_EQ(w->table1().recNo(), 2);

    EXPECT_TRUE(m->setData(m->index(1, 1), "11.5"));
    EXPECT_EQ(w->table1().state(), data::DatasetState::Edit);
    EXPECT_EQ(w->table1().recNo(), 2);
    // Shown at the decimals of its unit, which stands under the caption.
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), "11.500");
    EXPECT_TRUE(m->headerData(1, Qt::Horizontal).toString().endsWith("\nppg"))
        << m->headerData(1, Qt::Horizontal).toString().toStdString();
    // A refused cell edit returns false with a message and leaves the 11.5 in the pending row,
    // which F12 then stores.
    EXPECT_FALSE(m->setData(m->index(1, 1), "abc"));
    EXPECT_EQ(shown().size(), 1);
    QTest::keyClick(w->grid(), Qt::Key_F12);
    EXPECT_EQ(w->table1().state(), data::DatasetState::Browse);
    auto f = readFile(file());
    f->setIndexFieldNames("DEPTH");
    f->last();
    EXPECT_DOUBLE_EQ(f->asFloat("MUDWT"), 11.5);
    w->close();
}

TEST_F(TableEditorTest, DeliveredLibraryRowsAskBeforeAChangeUnlessLibraryEditingIsOn) {
    data::Dataset& mat = data::table("matlib");
    // The delivered rows must be there before the window opens, since the test needs a first row
    // that is not the user's own.
    ASSERT_TRUE(data::loadsys(mat, "matlib").ok());
    ASSERT_GT(mat.recordCount(), 0) << "the delivered materials";
    TableEditorConfig c;
    c.formName = "tfmatlib";
    c.table = "matlib";
    c.title = "Materials";
    // The library belongs to the system directory, not to the current scenario, as the mud table
    // does.
    c.home = TableHome::System;
    c.library = true;
    c.columns = {{"CODE", "Code"}, {"USER", "User"}};
    auto* w = new TableEditor(c);
    w->show();
    w->table1().first();
    // A false USER marks a delivered row; the field's own control is locked too, so a row cannot
    // simply be declared the user's.
    ASSERT_FALSE(w->table1().asBoolean("USER"));
    EXPECT_FALSE(w->panelControl("USER")->isEnabled());

    // Cancel answers the question both times: F2 must leave the dataset browsing and F6 must leave
    // the row count alone.
    recorder->setAnswer(QMessageBox::Cancel);
    QTest::keyClick(w->grid(), Qt::Key_F2);
    EXPECT_EQ(w->table1().state(), data::DatasetState::Browse);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().front(), "Only user added records should be changed or deleted - Continue?");
    const int rows = w->table1().recordCount();
    QTest::keyClick(w->grid(), Qt::Key_F6);
    EXPECT_EQ(w->table1().recordCount(), rows);

    // A new row is the user's own.
    QTest::keyClick(w->grid(), Qt::Key_F10);
    EXPECT_TRUE(w->table1().asBoolean("USER"));
    QTest::keyClick(w->grid(), Qt::Key_Escape);

    // The switch is kept in the shell's context, not in the window. It also unlocks the USER
    // control of the window that is open.
    QTest::keyClick(w->grid(), Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(shell::context().editlib);
    EXPECT_TRUE(w->panelControl("USER")->isEnabled());
    // Emptied so that the check after F2 proves that no question was asked this time.
    shown().clear();
    w->table1().first();
    QTest::keyClick(w->grid(), Qt::Key_F2);
    EXPECT_EQ(w->table1().state(), data::DatasetState::Edit);
    EXPECT_TRUE(shown().isEmpty());
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    w->close();
}

} // namespace

namespace {

TEST_F(TableEditorTest, CopyFromAnotherScenarioReplacesTheTable) {
    storeRows({{100, 9}});
    const QString other = well + "SC2/";
    QDir().mkpath(other);
    {
        data::Dataset src;
        // Gives the source the same fields as the editor's table, so its file can be read in place
        // of the scenario's own.
        ASSERT_TRUE(data::definetable(src, "mudprog"));
        for (double d : {500.0, 600.0}) {
            src.append();
            src.setValue("DEPTH", d);
            src.setValue("MUDWT", 11.0);
            src.post();
        }
        ASSERT_TRUE(data::saveto(src, "mudprog", other).ok());
    }
    // The copy dialog answers with the other scenario's directory.
    registerForm("dfluscen", [other](QWidget* p) {
        auto* d = new QDialog(p);
        // The timer fires only once events are processed, after this function has handed the
        // dialog over. Accepting it right here would come before the dialog is run. The chosen
        // directory goes back to the editor through xstring.
        QTimer::singleShot(0, d, [d, other] {
            shell::context().xstring = other;
            d->accept();
        });
        return d;
    });
    TableEditorConfig c = mudConfig();
    c.copyButton = true;
    auto* w = new TableEditor(c);
    w->show();
    w->copyFromScenario();
    // The table's title is left in the context for the dialog. The single row at 100 is replaced
    // by the two from the other scenario, in the window and in the file.
    EXPECT_EQ(shell::context().xtitle, "Mud Program");
    EXPECT_EQ(w->table1().recordCount(), 2);
    EXPECT_EQ(readFile(file())->recordCount(), 2);

    // A scenario without the table's file changes nothing.
    registerForm("dfluscen", [this](QWidget* p) {
        auto* d = new QDialog(p);
        QTimer::singleShot(0, d, [d, this] {
            // This directory does not exist, so the copy has to find the file missing before it
            // empties the present rows.
            shell::context().xstring = well + "EMPTY/";
            d->accept();
        });
        return d;
    });
    w->copyFromScenario();
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_EQ(shown().back(), "Table mudprog.zkv not found in directory " + well + "EMPTY/");
    EXPECT_EQ(w->table1().recordCount(), 2);
    w->close();
}

TEST_F(TableEditorTest, PanelCloseButtonDiscardsThePendingChange) {
    storeRows({{100, 9}});
    auto* w = new TableEditor(mudConfig());
    w->show();
    QTest::keyClick(w->grid(), Qt::Key_F2);
    type(w, "MUDWT", "14");
    // This button cancels where F12 would post, so the 14 is dropped. The close afterwards must
    // not bring it back, and the file still holds 9.
    w->findChild<QToolButton*>("btnefclose")->click();
    EXPECT_EQ(w->table1().state(), data::DatasetState::Browse);
    EXPECT_FALSE(w->editPanel()->isVisible());
    EXPECT_DOUBLE_EQ(w->table1().asFloat("MUDWT"), 9);
    w->close();
    EXPECT_DOUBLE_EQ(readFile(file())->asFloat("MUDWT"), 9);
}

} // namespace

namespace {

// The cell editor the grid opened for its current cell.
QLineEdit* openCellEditor(DatasetGrid* g, const QModelIndex& idx, const QString& text) {
    // Leaves the text in an open editor without committing it, the state of a user who has typed
    // but not yet left the cell.
    g->setCurrentIndex(idx);
    g->edit(idx);
    // Editors are children of the viewport, and a closed one can stay there hidden until its
    // deferred delete, so only one that is not hidden counts. Null means that no cell editor
    // opened.
    for (auto* e : g->viewport()->findChildren<QLineEdit*>())
        if (!e->isHidden()) {
            e->setText(text);
            return e;
        }
    return nullptr;
}

TEST_F(TableEditorTest, CommitWithARefusedPendingRowKeepsTheRowAndTheGrid) {
    storeRows({{100, 9}});
    auto* w = new TableEditor(mudConfig());
    w->show();
    const QByteArray before = test::readAll(file());
    QTest::keyClick(w->grid(), Qt::Key_F10);
    type(w, "DESC", "half typed");
    // What a tool button does before it runs: the refusal is shown, not thrown.
    EXPECT_NO_THROW(w->commit());
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(w->table1().state(), data::DatasetState::Insert);
    // Updates held during the commit must be released when the row is refused, or the grid would
    // stop following the dataset.
    EXPECT_FALSE(w->table1().controlsDisabled());
    EXPECT_EQ(test::readAll(file()), before);
    QTest::keyClick(edit(w, "DESC"), Qt::Key_Escape);
    w->close();
}

TEST_F(TableEditorTest, TextLeftInAGridCellIsPostedWithTheRowAndOnClose) {
    storeRows({{100, 9}, {200, 10}});
    auto* w = new TableEditor(mudConfig());
    w->show();
    DatasetModel* m = w->model();
    // A first cell written, a second still in its editor: F12 stores both.
    ASSERT_TRUE(m->setData(m->index(0, 2), "first"));
    // The row is already in edit from the description. This second cell belongs to the same row,
    // so opening it does not leave the row and so post it early.
    QLineEdit* cell = openCellEditor(w->grid(), m->index(0, 1), "12");
    ASSERT_NE(cell, nullptr);
    // The key goes to the cell editor, which has the focus while the user types, so F12 has to
    // work from there as well as from the grid.
    QTest::keyClick(cell, Qt::Key_F12);
    EXPECT_EQ(w->table1().state(), data::DatasetState::Browse);
    auto f = readFile(file());
    f->setIndexFieldNames("DEPTH");
    f->first();
    EXPECT_EQ(f->asString("DESC"), "first");
    EXPECT_DOUBLE_EQ(f->asFloat("MUDWT"), 12);

    // The navigator's post takes the open cell too.
    ASSERT_TRUE(m->setData(m->index(0, 2), "second"));
    cell = openCellEditor(w->grid(), m->index(0, 1), "12.5");
    ASSERT_NE(cell, nullptr);
    // The press comes from outside the grid with the editor still open, so the post has to collect
    // the 12.5 from the cell first.
    w->navigator()->press(DatasetNavigator::Post);
    EXPECT_EQ(w->table1().state(), data::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(w->table1().asFloat("MUDWT"), 12.5);

    // A bad number stays in its cell and keeps the window open.
    cell = openCellEditor(w->grid(), m->index(1, 1), "abc");
    ASSERT_NE(cell, nullptr);
    // The text in the open cell is tried before the window may go; abc gives one message and the
    // close is refused.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(shown().size(), 1);
    // The same editor must still be open with its text, because the user corrects it there; once
    // it reads 13, the next close stores it with the row at 200.
    EXPECT_FALSE(cell->isHidden());
    cell->setText("13");
    EXPECT_TRUE(w->close());
    f = readFile(file());
    f->setIndexFieldNames("DEPTH");
    f->last();
    EXPECT_DOUBLE_EQ(f->asFloat("MUDWT"), 13);
}

} // namespace
