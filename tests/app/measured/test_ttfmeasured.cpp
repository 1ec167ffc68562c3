/*
 * Drives the measured data windows with keys, clicks and dialogs and checks the outcome in the
 * table, the recorded messages and the files on disk. A test usually stores its rows and scenario
 * values first and then opens the window through the fixture, which keeps it in w. Typed rows go
 * in with F10 or F2 and are posted with F12, after which the file is read back. Imports also need
 * the file chooser, the recorder's answer and the modal handler set before the button is pressed.
 * The last test covers the editor of import formats in the same way.
 */
#include "measured/ttfmeasured.h"

#include "app/wellbore/inputfixture.h"
#include "app/wellbore/modal.h"
#include "common/messages.h"
#include "core/testutil.h"
#include "measured/tdfimportmd.h"
#include "measured/ttfimpfmt.h"
#include "shell/impformats.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class MeasuredWindows : public test::InputEditorFixture {
protected:
    // Keeps the scenario table at one record: the first call appends it and later calls edit it,
    // so a loop over operations does not pile up records.
    void scenario(const QString& operation, double jointlen) {
        data::Dataset& s = data::table("scenario");
        if (s.isEmpty())
            s.append();
        else
            s.edit();
        s.setValue("operation", operation);
        s.setValue("jointlen", jointlen);
        s.post();
    }
    // A field without a box reads as empty text, so a comparison with "" holds for a missing box
    // as well as for a blank one.
    QString text(const QString& field) { return box(field) ? box(field)->text() : QString(); }
    int fileRows(const QString& table) { return readFile(sys + table + ".zkv")->recordCount(); }
};

TEST_F(MeasuredWindows, EveryWindowOpensUnderItsName) {
    const struct {
        const char* form;
        const char* title;
    } cases[] = {{"tfmdtad", "Actual Torque and Drag data"},
                 {"tfmdhyd", "Hydraulics Measured Data"},
                 {"tfmdsas", "Surge and Swab Measured Data"},
                 {"tfrockmech", "Rock Mechanics"}};
    for (const auto& c : cases) {
        TableEditor* t = open(QLatin1String(c.form));
        ASSERT_TRUE(t) << c.form;
        EXPECT_EQ(t->windowTitle(), c.title);
        EXPECT_TRUE(t->findChild<QPushButton*>("btnimport")) << c.form;
        w->close();
        // w still points to the closed window until it is deleted, so each pass removes its window
        // before the next one is opened.
        delete w.data();
    }
}

// A new row starts from the stored one. DR goes one joint deeper, 1000 + 30 = 1030 with stand 10 +
// 1 = 11, while TO and RO come up one joint, 1000 - 30 = 970 with stand 9. WOB and RPM are carried
// over, but the measured load is left blank.
TEST_F(MeasuredWindows, NewTadRowStepsOneJointByTheOperation) {
    struct Case {
        const char* operation;
        const char* depth;
        const char* stand;
    } cases[] = {{"DR", "1030", "11"}, {"TO", "970", "9"}, {"RO", "970", "9"}};
    for (const Case& c : cases) {
        scenario(QLatin1String(c.operation), 30);
        storeRows("mdtad", {{{"DEPTH", 1000.0}, {"STAND", 10}, {"WOB", 20.0}, {"PUHL", 150.0}, {"RPM", 60}}});
        open("tfmdtad");
        QTest::keyClick(w->grid(), Qt::Key_F10);
        EXPECT_EQ(text("DEPTH"), c.depth) << c.operation;
        EXPECT_EQ(text("STAND"), c.stand) << c.operation;
        EXPECT_EQ(text("WOB"), "20");
        EXPECT_EQ(text("PUHL"), ""); // measured anew
        EXPECT_EQ(text("RPM"), "60");
        w->close();
        delete w.data();
    }
    // An empty table starts with an empty row.
    storeRows("mdtad", {});
    open("tfmdtad");
    QTest::keyClick(w->grid(), Qt::Key_F10);
    EXPECT_EQ(text("DEPTH"), "");
    EXPECT_EQ(text("STAND"), "");
}

TEST_F(MeasuredWindows, DuplicateDepthRefusedWhenInsertedOrEditedOnto) {
    scenario("DR", 30);
    data::setunits("2"); // metres
    // Stored depths are in feet whatever the display unit, so the typed metres have to be
    // converted before they are compared: 304.8 / 0.3048 = 1000 and 609.6 / 0.3048 = 2000.
    // Comparing the typed numbers as they stand would find no duplicate.
    storeRows("mdtad", {{{"DEPTH", 1000.0}}, {{"DEPTH", 2000.0}}});
    open("tfmdtad");
    addRow({{"DEPTH", "304.8"}}); // 1000 ft
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Item with same depth already exists"));
    // The refused row is still being edited, so it is cancelled before the next one is begun. The
    // messages are cleared as well, because each step expects exactly one.
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    shown().clear();
    QTest::keyClick(w->grid(), Qt::Key_F10);
    box("DEPTH")->setFocus();
    box("DEPTH")->selectAll();
    QTest::keyClick(box("DEPTH"), Qt::Key_Backspace);
    QTest::keyClick(box("DEPTH"), Qt::Key_F12);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].startsWith("Enter depth"));
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    shown().clear();
    // Editing a stored row onto another stored depth would make the same
    // duplicate: refused too.
    w->table1().first();
    QTest::keyClick(w->grid(), Qt::Key_F2);
    type("DEPTH", "609.6");
    QTest::keyClick(box("DEPTH"), Qt::Key_F12);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains("Item with same depth already exists"));
    shown().clear();
    EXPECT_EQ(fileColumn("mdtad", "DEPTH"), (std::vector<QVariant>{1000.0, 2000.0}));
    // Esc cancels the edit; Esc with nothing pending closes the window.
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    QTest::keyClick(w->grid(), Qt::Key_Escape);
    QApplication::processEvents();
    // Closing may also have destroyed the window, so the pointer is tested before it is used.
    EXPECT_TRUE(!w || !w->isVisible());
}

TEST_F(MeasuredWindows, TitleClickOrdersOnlyByItsColumns) {
    open("tfrockmech");
    QHeaderView* h = w->grid()->horizontalHeader();
    // The header's signal is sent directly, with the column number a click on that title would
    // give.
    emit h->sectionClicked(1); // TVD
    EXPECT_EQ(w->table1().indexFieldNames(), "tvd");
    emit h->sectionClicked(2); // FG Min: unchanged
    EXPECT_EQ(w->table1().indexFieldNames(), "tvd");
    emit h->sectionClicked(0);
    EXPECT_EQ(w->table1().indexFieldNames(), "depth");
}

TEST_F(MeasuredWindows, ImportFromTheWindowReloadsTheTable) {
    scenario("DR", 30);
    // The depth of 500 is not in the imported file, so its survival shows that rbnew keeps the old
    // rows: one stored and two imported make three.
    storeRows("mdtad", {{{"DEPTH", 500.0}, {"PUHL", 1.0}}});
    const QString file = sys + "tad.csv";
    test::writeAll(file, "Depth,Stand,PU\n1000,10,150000\n1030,11,152000\n");
    setmeasuredfilechooser([file](QWidget*) { return file; });
    recorder->setAnswer(QMessageBox::Yes);
    open("tfmdtad");
    test::whenModal([](QWidget* dlg) {
        auto* d = qobject_cast<Tdfimportmd*>(dlg);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->findChild<QRadioButton*>("rbcsv")->isChecked());
        d->findChild<QLineEdit*>("editfirst")->setText("2");
        d->findChild<QLineEdit*>("editsdep")->setText("1");
        d->findChild<QLineEdit*>("editsstd")->setText("2");
        d->findChild<QLineEdit*>("editspuh")->setText("3");
        d->findChild<QRadioButton*>("rbnew")->setChecked(true);
        d->btndisplayClick();
        // Collects the lines that btndisplay put in the list. value(0) gives empty text for an
        // empty list, so a missing preview fails the check and does not crash.
        const QStringList preview = [&] {
            QStringList l;
            auto* lb = d->findChild<QListWidget*>("lbfile");
            for (int i = 0; i < lb->count(); ++i)
                l << lb->item(i)->text();
            return l;
        }();
        EXPECT_TRUE(preview.value(0).contains("DEP")) << preview.value(0).toStdString();
        d->btnimportClick();
        if (d->isVisible())
            d->reject(); // a refused import leaves the dialog open
    });
    press("btnimport");
    setmeasuredfilechooser(nullptr);
    EXPECT_EQ(shown(), QStringList{"Confirm that existing data is to be kept and only data for new depths added"});
    EXPECT_EQ(fileColumn("mdtad", "DEPTH"), (std::vector<QVariant>{500.0, 1000.0, 1030.0}));
    // The open window's own table has to show three rows too, not just the file.
    EXPECT_EQ(w->table1().recordCount(), 3);
    // The rows are in depth order, so index 1 is the imported row at 1000.
    EXPECT_EQ(fileColumn("mdtad", "PUHL")[1], 150000.0);
}

} // namespace

namespace {

TEST_F(MeasuredWindows, FormatEditorShowsAndDeletesEachFormatsFields) {
    // Both formats are named A and differ only in their table, so their fields can be told apart
    // only by table and name together. Deleting the first has to take its two fields out of impdet
    // and leave the single one of the other.
    shell::ImportFormat tad{"mdtad", "A", "Rig A", "P", 3, {{"depth", 1, 8}, {"puhl", 9, 16}}};
    shell::ImportFormat rkm{"rockmech", "A", "Logs", "C", 1, {{"depth", 1, 0}}};
    ASSERT_TRUE(shell::saveimportformat(tad));
    ASSERT_TRUE(shell::saveimportformat(rkm));
    auto* f = open<Ttfimpfmt>("tfimpfmt");
    ASSERT_TRUE(f);
    f->table1().first();
    EXPECT_EQ(f->table1().asString("TABLE"), "mdtad");
    EXPECT_EQ(f->details().recordCount(), 2);
    f->table1().next();
    EXPECT_EQ(f->details().recordCount(), 1);
    f->table1().first();
    QTest::keyClick(f->grid(), Qt::Key_F6);
    EXPECT_EQ(fileRows("impdet"), 1);
    shell::ImportFormat left;
    EXPECT_TRUE(shell::loadimportformat("rockmech", "A", left));
    EXPECT_EQ(left.position("depth").spos, 1);
}

} // namespace
