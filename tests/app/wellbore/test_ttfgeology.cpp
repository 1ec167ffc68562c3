/*
 * Checks the geology and casing windows by typing into their panels and reading back the stored
 * tables. The geology tests cover the values a new interval starts with and the depth rules
 * applied when F12 posts a row. The casing tests cover the colour picker and a row posted with
 * nothing typed. Messages accumulate within a test, so the expected count rises with each refusal.
 */
#include "wellbore/ttfcasing.h"
#include "wellbore/ttfgeology.h"

#include "inputfixture.h"
#include "modal.h"
#include "shell/tlfstdcol.h"

#include <QRadioButton>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class GeologyEditor : public test::InputEditorFixture {};

TEST_F(GeologyEditor, NewIntervalsStartAtTheLastBottomWithCentredLabels) {
    open<Ttfgeology>("tfgeology");
    QTest::keyClick(w->grid(), Qt::Key_F10);
    EXPECT_EQ(box("TOP")->text(), "0");
    EXPECT_EQ(box("VJUST")->text(), "C");
    EXPECT_EQ(box("OFFSET")->text(), "1");
    type("BOT", "1200");
    type("DESC", "Clay");
    QTest::keyClick(box("DESC"), Qt::Key_F12);

    // The second interval takes its top from the bottom just stored, 1200, where the first one
    // started at 0.
    QTest::keyClick(w->grid(), Qt::Key_F10);
    EXPECT_EQ(box("TOP")->text(), "1200");
    type("BOT", "1200"); // top equal to bottom is accepted
    type("DESC", "Marker");
    // A lower-case letter is shown and stored as a capital.
    type("VJUST", "b");
    EXPECT_EQ(box("VJUST")->text(), "B");
    QTest::keyClick(box("DESC"), Qt::Key_F12);
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(fileColumn("geology", "TOP"), (std::vector<QVariant>{0.0, 1200.0}));
    EXPECT_EQ(fileColumn("geology", "VJUST"), (std::vector<QVariant>{"C", "B"}));
    EXPECT_EQ(fileColumn("geology", "OFFSET"), (std::vector<QVariant>{1.0, 1.0}));
}

TEST_F(GeologyEditor, DuplicateTopIsRefusedForANewIntervalOnly) {
    storeRows("geology", {{{"TOP", 0.0}, {"BOT", 1000.0}, {"DESC", "Clay"}, {"VJUST", "C"}}});
    open<Ttfgeology>("tfgeology");
    addRow({{"TOP", "0"}, {"BOT", "500"}, {"DESC", "Sand"}});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown().front().startsWith("Item with same top already exists"));
    // Escape abandons the refused insert, so that F2 below edits the stored interval.
    QTest::keyClick(box("TOP"), Qt::Key_Escape);
    // Editing the stored interval without changing its top is accepted; a top
    // below the bottom is not.
    QTest::keyClick(w->grid(), Qt::Key_F2);
    type("DESC", "Soft clay");
    QTest::keyClick(box("DESC"), Qt::Key_F12);
    // Still the one message from the duplicate: the interval's own unchanged top is not counted
    // against it.
    EXPECT_EQ(shown().size(), 1);
    QTest::keyClick(w->grid(), Qt::Key_F2);
    // A top of 1500 lies below the stored bottom of 1000.
    type("TOP", "1500");
    QTest::keyClick(box("TOP"), Qt::Key_F12);
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown().back().startsWith("Top depth > bottom depth\n"));
    QTest::keyClick(box("TOP"), Qt::Key_Escape);
    EXPECT_EQ(fileColumn("geology", "DESC"), (std::vector<QVariant>{"Soft clay"}));
}

TEST_F(GeologyEditor, ColourIsPickedFromThePicker) {
    storeRows("casing", {{{"BOT", 2000.0}, {"TOP", 0.0}, {"COLOUR", 12}}});
    open<Ttfcasing>("tfcasing");
    bool shownRed = false;
    // The handler must be in place before the button is pressed, because the press does not return
    // until the picker closes.
    test::whenModal([&](QWidget* dlg) {
        auto* picker = qobject_cast<Tlfstdcol*>(dlg);
        ASSERT_TRUE(picker);
        // The button index is the colour code: the stored 12 must come up checked, and clicking
        // index 3 must put 3 in the row.
        shownRed = picker->rb[12]->isChecked();
        picker->rb[3]->click(); // "3 - Teal" closes the picker at once
    });
    press("btncolour");
    EXPECT_TRUE(shownRed);
    EXPECT_EQ(w->table1().asInteger("COLOUR"), 3);
    w->close();
    EXPECT_EQ(fileColumn("casing", "COLOUR"), (std::vector<QVariant>{3}));
}

// F12 directly after F10 posts a row that was never typed in, and the casing table accepts it
// without a message.
TEST_F(GeologyEditor, CasingRowWithEveryFieldEmptyIsStored) {
    open<Ttfcasing>("tfcasing");
    EXPECT_EQ(w->windowTitle(), "Casing Scheme");
    QTest::keyClick(w->grid(), Qt::Key_F10);
    QTest::keyClick(box("BOT"), Qt::Key_F12);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(readFile(scen + "casing.zkv")->recordCount(), 1);
}

} // namespace
