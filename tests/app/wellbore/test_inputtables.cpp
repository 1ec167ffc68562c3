#include "wellbore/inputtables.h"

#include "inputfixture.h"

#include <QLabel>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class InputTables : public test::InputEditorFixture {};

TEST_F(InputTables, EveryTableOpensUnderItsFormNameWithItsUnits) {
    data::setunits("241"); // metres, kilo-pounds
    struct Expect {
        const char* table;
        const char* caption;
        const char* unitField;
        const char* unit;
    } cases[] = {
        {"annwts", "Annulus Mud Weights", "DEPTH", "m"},
        {"srgcol", "Surge - Initial mud column", "MUDWT", "ppg"},
        {"swbcol", "Swab - Final mud column", "DEPTH", "m"},
        {"swbfill", "Swab - Fill mud ", "FILLWT", "ppg"},
        {"wobint", "WOB Intervals", "WOB3", "k lbs"},
        {"oplint", "Overpull Intervals", "OPULL", "k lbs"},
        {"fillwts", "Pipe Fill Mud Weights", "LENGTH", "m"},
        {"mudprog", "Mud Program", "DEPTH", "m"},
        {"reamint", "Reaming intervals and parameters", "DEPTH", "m"},
    };
    ASSERT_EQ(inputTables().size(), std::size(cases));
    for (const Expect& e : cases) {
        TableEditor* t = open(QStringLiteral("tf") + e.table);
        ASSERT_TRUE(t) << e.table;
        EXPECT_EQ(t->objectName(), QStringLiteral("tf") + e.table);
        EXPECT_EQ(t->windowTitle(), e.caption);
        ASSERT_TRUE(t->unitLabel(e.unitField)) << e.table;
        EXPECT_EQ(t->unitLabel(e.unitField)->text(), e.unit) << e.table;
        w->close();
        delete w.data();
    }
}

// Readings have no unit: they keep their decimals however often the table is posted.
TEST_F(InputTables, ReadingsKeepTheirDecimalsThroughPosts) {
    storeRows("mudprog", {{{"DEPTH", 0.0}, {"MUDWT", 9.6}, {"RPM600", 45.25}, {"RPM3", 2.125}}});
    open("tfmudprog");
    for (int i = 1; i <= 3; ++i)
        addRow({{"DEPTH", QString::number(i * 1000)}, {"MUDWT", "10"}, {"RPM600", "50.5"}});
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(fileColumn("mudprog", "RPM600"), (std::vector<QVariant>{45.25, 50.5, 50.5, 50.5}));
    EXPECT_EQ(fileColumn("mudprog", "RPM3").front(), 2.125);
}

TEST_F(InputTables, WobIntervalAtAStoredDepthIsRefusedNewOrEdited) {
    storeRows("wobint", {{{"DEPTH", 0.0}, {"WOB", 20.0}}, {{"DEPTH", 5000.0}, {"WOB", 25.0}}});
    open("tfwobint");
    addRow({{"DEPTH", "5000"}, {"WOB", "30"}});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith("Item with same depth already exists"));
    QTest::keyClick(box("DEPTH"), Qt::Key_Escape);
    shown().clear();
    // Editing the first row onto that depth makes the same duplicate: refused.
    w->table1().first();
    QTest::keyClick(w->grid(), Qt::Key_F2);
    type("DEPTH", "5000");
    QTest::keyClick(box("DEPTH"), Qt::Key_F12);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith("Item with same depth already exists"));
    QTest::keyClick(box("DEPTH"), Qt::Key_Escape);
    shown().clear();
    // An edit that keeps the row's own depth is accepted.
    w->table1().last();
    QTest::keyClick(w->grid(), Qt::Key_F2);
    type("WOB", "35");
    QTest::keyClick(box("WOB"), Qt::Key_F12);
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(fileColumn("wobint", "DEPTH"), (std::vector<QVariant>{0.0, 5000.0}));
}

TEST_F(InputTables, ReamingRowNeedsSpeedsWhenReaming) {
    open("tfreamint");
    QTest::keyClick(w->grid(), Qt::Key_F10);
    type("DEPTH", "1000");
    qobject_cast<QCheckBox*>(w->panelControl("REAMING"))->click();
    QTest::keyClick(box("DEPTH"), Qt::Key_F12);
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith(
        "RPM must be entered when reaming is true\nROP must be entered when reaming is true\n"));
    type("RPM", "60");
    type("ROP", "90");
    QTest::keyClick(box("DEPTH"), Qt::Key_F12);
    EXPECT_EQ(shown().size(), 1);
    EXPECT_EQ(fileColumn("reamint", "RPM"), (std::vector<QVariant>{60}));
}

TEST_F(InputTables, FillSectionsAreRenumberedFromOneAndAnEmptyLengthIsRefused) {
    storeRows("fillwts", {{{"POS", 2.0}, {"LENGTH", 100.0}, {"FILLWT", 9.0}},
                          {{"POS", 5.0}, {"LENGTH", 200.0}, {"FILLWT", 10.0}},
                          {{"POS", 9.0}, {"LENGTH", 99999.0}, {"FILLWT", 11.0}}});
    open("tffillwts");
    press("btnreseq");
    EXPECT_EQ(fileColumn("fillwts", "POS"), (std::vector<QVariant>{1.0, 2.0, 3.0}));
    EXPECT_EQ(fileColumn("fillwts", "FILLWT"), (std::vector<QVariant>{9.0, 10.0, 11.0}));

    addRow({{"POS", "4"}, {"LENGTH", ""}, {"FILLWT", "0"}});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith("Enter length\n"));
}

TEST_F(InputTables, FillMethodLettersAreStoredUpperCase) {
    open("tfswbfill");
    addRow({{"DEPTH", "0"}, {"FILLWT", "9.5"}, {"FILLTYPE", "c"}});
    EXPECT_EQ(box("FILLTYPE")->text(), "C");
    // Typed into the grid's Method column.
    const int col = w->model()->columnOfField("FILLTYPE");
    w->grid()->setCurrentIndex(w->model()->index(0, col));
    QTest::keyClicks(w->grid()->viewport(), "s");
    QTest::keyClick(w->grid()->viewport(), Qt::Key_Return);
    w->close();
    EXPECT_EQ(fileColumn("swbfill", "FILLTYPE"), (std::vector<QVariant>{"S"}));
}

} // namespace
