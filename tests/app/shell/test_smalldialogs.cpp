/*
 * Drives the small modal dialogs from the inside: the option picker, the timed message window, the
 * dual list with its scan-source variant, and the colour picker. A call that opens a dialog
 * blocks, so a test first hands whenModal a callback and then makes the call; the callback works
 * the open dialog and copies what it sees into locals that are checked after the call returns. The
 * dual list and the colour picker read shell::context().xint, and the colour picker also leaves
 * its answer there. That context outlives a single test, so it has to be set before the dialog
 * opens.
 */
#include "modal.h"

#include "common/messages.h"
#include "shell/context.h"
#include "shell/tdfdual.h"
#include "shell/tdfflash.h"
#include "shell/tdfscansource.h"
#include "shell/tdfselect.h"
#include "shell/tlfstdcol.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zelkor;
using app::Tdfdual;
using app::Tdfselect;
using app::Tlfstdcol;
using test::whenModal;

namespace {

// Skips hidden buttons, so the result is the options on offer and not the whole button array.
// isVisible is true only while the dialog itself is on screen, so call this from inside the
// whenModal callback.
QStringList visibleCaptions(const Tdfselect* d) {
    QStringList out;
    for (const QPushButton* b : d->buttons)
        if (b->isVisible())
            out << b->text();
    return out;
}

QStringList texts(const QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Replaces the content of a list. The list widget owns its items, so clear() deletes the old ones
// and addItem takes over the new ones.
void fill(QListWidget* l, const QStringList& items) {
    l->clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QListWidgetItem(items[i]);
        // Counting from 100 keeps the payload apart from the row number and from the 0 that
        // toInt() gives for missing data: "D" in row 3 carries 103.
        item->setData(Qt::UserRole, i + 100); // the object an item carries
        l->addItem(item);
    }
}

// Makes the given rows the whole selection; without the clear, rows left selected by an earlier
// step would move along with them.
void select(QListWidget* l, std::initializer_list<int> rows) {
    l->clearSelection();
    for (int r : rows)
        l->item(r)->setSelected(true);
}

} // namespace

// The result is the button's index plus one, so buttons[1] gives 2, and 0 is left to mean that no
// option was taken: button0, Escape and closing the window all return it.
TEST(ShowSelect, ReturnsTheButtonPressedAndZeroOtherwise) {
    QStringList shown;
    whenModal<Tdfselect>([&](Tdfselect* d) {
        ASSERT_TRUE(d);
        shown = visibleCaptions(d);
        EXPECT_EQ(d->windowTitle(), "Pick one");
        QTest::mouseClick(d->buttons[1], Qt::LeftButton);
    });
    EXPECT_EQ(app::showselect("A;B;C", "Pick one"), 2);
    EXPECT_EQ(shown, (QStringList{"A", "B", "C"}));

    whenModal<Tdfselect>([](Tdfselect* d) { QTest::mouseClick(d->button0, Qt::LeftButton); });
    EXPECT_EQ(app::showselect("A;B;C", "Pick one"), 0);
    whenModal<Tdfselect>([](Tdfselect* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(app::showselect("A;B;C", "Pick one"), 0);
    whenModal<Tdfselect>([](Tdfselect* d) { QTest::keyClick(d->buttons[0], Qt::Key_Return); });
    EXPECT_EQ(app::showselect("A;B;C", "Pick one"), 1);
    // Closed by its title bar after an earlier call returned a button.
    whenModal<Tdfselect>([](Tdfselect* d) { d->close(); });
    EXPECT_EQ(app::showselect("A;B;C", "Pick one"), 0);
}

TEST(ShowSelect, OffersFifteenOptionsAtMostAndKeepsEmptyItems) {
    QStringList options;
    // One option more than the dialog takes. O16 gets no button, and the last one, buttons[14],
    // returns 15.
    for (int i = 1; i <= 16; ++i)
        options << QStringLiteral("O%1").arg(i);
    QStringList shown;
    whenModal<Tdfselect>([&](Tdfselect* d) {
        shown = visibleCaptions(d);
        QTest::mouseClick(d->buttons[14], Qt::LeftButton);
    });
    EXPECT_EQ(app::showselect(options.join(u';'), "Many"), 15);
    EXPECT_EQ(shown, options.mid(0, 15));

    whenModal<Tdfselect>([&](Tdfselect* d) {
        shown = visibleCaptions(d);
        d->reject();
    });
    // The empty middle item keeps a visible button without a caption, so "C" remains the third
    // choice and does not slide to second.
    app::showselect("A;;C", "Gaps");
    EXPECT_EQ(shown, (QStringList{"A", "", "C"}));
}

TEST(Flash, ShowsItsLinesAndClosesOnAKeyOrWhenTheTimeIsUp) {
    // Start values that no real window would give, so the checks fail if the callback does not
    // run.
    int lines = -1, interval = -1;
    bool closedByKey = false;
    QSize client;
    whenModal<app::Tdfflash>([&](app::Tdfflash* w) {
        ASSERT_TRUE(w);
        lines = w->msglist->count() - 2; // two empty items above the visible area
        interval = w->timer->interval();
        client = w->size();
        // The key goes to the list inside the window, which shows that a key reaching the child
        // closes the window too.
        QTest::keyClick(w->msglist, Qt::Key_Space);
        // Both parts matter: the window must be gone and its timer stopped, so that it cannot fire
        // on a window already closed.
        closedByKey = !w->isVisible() && !w->timer->isActive();
    });
    app::flash("First line;Second line");
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(interval, 2000);
    EXPECT_TRUE(closedByKey);
    EXPECT_EQ(client, QSize(250, 50));

    // Left alone it closes itself when its time is up.
    whenModal<app::Tdfflash>([&](app::Tdfflash* w) { interval = w->timer->interval(); });
    // The time is given in seconds and the timer runs in milliseconds, so 0.05 becomes 50. The
    // callback just looks, which leaves the timer to end the call.
    app::flashtimed("Gone soon", 0.05f);
    EXPECT_EQ(interval, 50);
    // No callback is set up here, so the call has to return by itself even with a negative time.
    app::flashtimed("At once", -1.0f);

    // A line wider than the minimum widens the window.
    whenModal<app::Tdfflash>([&](app::Tdfflash* w) {
        client = w->size();
        // Closes the window at once instead of waiting out the five seconds.
        w->reject();
    });
    app::flashtimed(QString(80, u'W'), 5.0f);
    EXPECT_GT(client.width(), 250);
}

// Gives each test a fresh dialog with five source items and an empty destination. The limit in
// xint starts at 0, which the dialog treats as no limit; a test may still change it before exec().
class DualList : public ::testing::Test {
protected:
    void SetUp() override {
        shell::context().xint = 0;
        fill(d.SrcList, {"A", "B", "C", "D", "E"});
        d.DstList->clear();
        // The lists were filled directly and not through the dialog's own moves, so the enabled
        // state of the buttons has to be worked out again.
        d.SetButtons();
    }
    Tdfdual d;
    app::MessageRecorder recorder;
};

TEST_F(DualList, MovesItemsWithTheirObjectsAndOrdersTheSelectedOnes) {
    EXPECT_TRUE(d.IncludeBtn->isEnabled());
    EXPECT_FALSE(d.ExcludeBtn->isEnabled());
    // Items 2 and 4 arrive last first.
    select(d.SrcList, {1, 3});
    d.IncludeBtnClick();
    EXPECT_EQ(texts(d.DstList), (QStringList{"D", "B"}));
    EXPECT_EQ(d.DstList->item(0)->data(Qt::UserRole).toInt(), 103);
    EXPECT_EQ(texts(d.SrcList), (QStringList{"A", "C", "E"}));
    // Rows 1 and 3 have left A, C, E, and the selection lands on row 1, where the first moved item
    // stood. That is now "C".
    EXPECT_EQ(Tdfdual::GetFirstSelection(d.SrcList), 1); // the next item is ready to move
    EXPECT_TRUE(d.ExcludeBtn->isEnabled());

    // Moving everything keeps the source order, unlike moving a selection: A, C, E are appended
    // after D, B.
    d.IncAllBtnClick();
    EXPECT_EQ(texts(d.DstList), (QStringList{"D", "B", "A", "C", "E"}));
    EXPECT_FALSE(d.IncludeBtn->isEnabled());

    // Up and down at the ends do nothing.
    select(d.DstList, {0});
    d.btnupClick();
    select(d.DstList, {4});
    d.btndownClick();
    EXPECT_EQ(texts(d.DstList), (QStringList{"D", "B", "A", "C", "E"}));
    // A run moves as one: the item above goes below it, and the run stays selected.
    select(d.DstList, {2, 3});
    d.btnupClick();
    EXPECT_EQ(texts(d.DstList), (QStringList{"D", "A", "C", "B", "E"}));
    d.btnupClick();
    EXPECT_EQ(texts(d.DstList), (QStringList{"A", "C", "D", "B", "E"}));
    d.btndownClick();
    EXPECT_EQ(texts(d.DstList), (QStringList{"D", "A", "C", "B", "E"}));

    d.ExcAllBtnClick();
    EXPECT_TRUE(d.DstList->count() == 0);
    EXPECT_EQ(d.SrcList->count(), 5);
}

// Four items against a limit of 3: the first OK is refused with a message, and after one item goes
// back the second OK accepts the remaining three.
TEST_F(DualList, OverTheLimitStaysOpenWithTheMessage) {
    shell::context().xint = 3;
    bool openAfterRefusal = false;
    whenModal<Tdfdual>([&](Tdfdual* w) {
        select(w->SrcList, {0, 1, 2, 3});
        w->IncludeBtnClick();
        w->OKBtnClick();
        // Has to be read between the two OK clicks, because the second one closes the dialog.
        openAfterRefusal = w->isVisible();
        EXPECT_EQ(w->DstList->count(), 4); // nothing lost
        select(w->DstList, {0});
        w->ExcludeBtnClick();
        w->OKBtnClick();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(recorder.messages, QStringList{"Maximum of 3 items may be selected"});
    EXPECT_EQ(d.DstList->count(), 3);
    EXPECT_TRUE(d.dualprocessed);
}

TEST_F(DualList, NoLimitAcceptsAllAndCancelLeavesNothingSelected) {
    whenModal<Tdfdual>([](Tdfdual* w) {
        w->IncAllBtnClick();
        w->OKBtnClick();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(d.duallimit, 99999);
    EXPECT_EQ(d.DstList->count(), 5);
    EXPECT_TRUE(recorder.messages.isEmpty());

    // The same dialog is opened again with five items still in the destination list, so the zero
    // count below is the work of Cancel.
    whenModal<Tdfdual>([](Tdfdual* w) { w->CancelBtnClick(); });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_EQ(d.DstList->count(), 0);

    // Sorted lists cannot be ordered by hand.
    d.DstList->setSortingEnabled(true);
    // Starts as true so that the check fails if the callback does not run.
    bool upVisible = true;
    whenModal<Tdfdual>([&](Tdfdual* w) {
        upVisible = w->btnup->isVisible();
        w->close();
    });
    d.exec();
    EXPECT_FALSE(upVisible);
}

TEST(ScanSource, IsADualListOfItsOwnWhoseLimitIsAlwaysTheLargest) {
    app::MessageRecorder recorder;
    shell::context().xint = 3; // the dual-list dialog's limit, not this one's
    app::Tdfscansource d;
    EXPECT_EQ(d.windowTitle(), "Scan source code");
    EXPECT_EQ(d.objectName(), "dfscansource");
    fill(d.SrcList, {"a", "b", "c", "d"});
    d.SetButtons();
    whenModal<app::Tdfscansource>([](app::Tdfscansource* w) {
        select(w->SrcList, {0, 1, 2});
        w->IncludeBtnClick();
        w->OKBtnClick();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    // Three items would pass under a limit of 3 as well, so the field itself is checked to show
    // that xint was not used.
    EXPECT_EQ(d.duallimit, 99999);
    EXPECT_EQ(texts(d.DstList), (QStringList{"c", "b", "a"}));
    EXPECT_TRUE(recorder.messages.isEmpty());
    // There is no fixture here to reset the shared context, so the limit is put back by hand for
    // whatever runs next.
    shell::context().xint = 0;
}

// xint carries the colour number in and the choice out, and xflag decides whether custom colours
// are offered. Both are shared state and are reset before each test.
class ColourPicker : public ::testing::Test {
protected:
    void SetUp() override {
        shell::context().xint = 0;
        shell::context().xflag = false;
    }
    Tlfstdcol d;
};

TEST_F(ColourPicker, StandardColourIsMarkedAndAClickChoosesAtOnce) {
    shell::context().xint = 12;
    bool marked = false;
    QString caption;
    whenModal<Tlfstdcol>([&](Tlfstdcol* w) {
        marked = w->rb[12]->isChecked();
        caption = w->rb[12]->text();
        EXPECT_FALSE(w->pnlcust->isVisible());
        // Clicking a standard colour accepts the dialog without the Select button and stores its
        // index, here 3.
        w->rb[3]->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(marked);
    EXPECT_EQ(caption, "12 - Red");
    EXPECT_EQ(shell::context().xint, 3);

    shell::context().xint = 12;
    whenModal<Tlfstdcol>([](Tlfstdcol* w) { w->btncancel->click(); });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_EQ(shell::context().xint, 12);

    // A custom number without custom colours offered marks black.
    shell::context().xint = 255;
    whenModal<Tlfstdcol>([&](Tlfstdcol* w) {
        marked = w->rb[0]->isChecked();
        w->btnsel->click();
    });
    d.exec();
    EXPECT_TRUE(marked);
    EXPECT_EQ(shell::context().xint, 0);
}

// A colour number is red + 256 * green + 65536 * blue, so 255 opens as pure red. Editing the
// number refreshes the three part boxes, and editing a part refreshes the number.
TEST_F(ColourPicker, CustomColourFromNumberAndRgbBoxes) {
    shell::context().xint = 255;
    shell::context().xflag = true;
    whenModal<Tlfstdcol>([](Tlfstdcol* w) {
        EXPECT_TRUE(w->pnlcust->isVisible());
        EXPECT_TRUE(w->rbcust->isChecked());
        EXPECT_EQ(w->editred->text(), "255");
        EXPECT_EQ(w->editgreen->text(), "0");
        EXPECT_EQ(w->editblue->text(), "0");

        // Typing 300 into the red box holds red at 255.
        w->editred->clear();
        QTest::keyClicks(w->editred, "300");
        EXPECT_EQ(w->editred->text(), "255");
        QTest::keyClick(w->editgreen, Qt::Key_Up);
        EXPECT_EQ(w->editgreen->text(), "1");
        // Red 255 and green 1 give 255 + 256 = 511.
        EXPECT_EQ(w->editcol->text(), QString::number(255 + 256));

        // 16777215 has all three parts at 255 and is the largest number: Up leaves it alone, while
        // Down takes one from red, giving 254.
        w->editcol->setText("16777215");
        QTest::keyClick(w->editcol, Qt::Key_Up);
        EXPECT_EQ(w->editcol->text(), "16777215");
        QTest::keyClick(w->editcol, Qt::Key_Down);
        EXPECT_EQ(w->editcol->text(), "16777214");
        EXPECT_EQ(w->editblue->text(), "255");
        EXPECT_EQ(w->editred->text(), "254");
        w->btnsel->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(shell::context().xint, 16777214);

    // A custom colour must not read back as a standard colour number.
    whenModal<Tlfstdcol>([](Tlfstdcol* w) {
        // 20 is typed and 41 is what comes back, so a caller may receive a different number from
        // the one entered.
        w->editcol->setText("20");
        w->btnsel->click();
    });
    shell::context().xint = 1000;
    d.exec();
    EXPECT_EQ(shell::context().xint, 41);
}

// The custom colour boxes follow typing only while their text reads whole,
// and Select refuses a number that does not read, naming the box.
TEST_F(ColourPicker, CustomNumbersThatDoNotReadAreNotTakenOrCutShort) {
    app::MessageRecorder recorder;
    shell::context().xint = 255;
    shell::context().xflag = true;
    bool stayed = false;
    whenModal<Tlfstdcol>([&](Tlfstdcol* w) {
        w->editcol->clear();
        // 65280 is 255 * 256, so green is full and the other parts are 0.
        QTest::keyClicks(w->editcol, "65280"); // green
        EXPECT_EQ(w->editgreen->text(), "255");
        QTest::keyClicks(w->editcol, "x");
        EXPECT_EQ(w->editgreen->text(), "255"); // not read as 65280 cut short, nor as 0
        EXPECT_EQ(w->editred->text(), "0");
        QTest::keyClick(w->editcol, Qt::Key_Up);
        EXPECT_EQ(w->editcol->text(), "65280x"); // nothing to step from
        // Select is refused here. It adds the one message expected at the end and leaves the
        // dialog open, which is noted before the later Select closes it.
        w->btnsel->click();
        stayed = w->isVisible();
        // A part that does not read leaves the colour number as it stands.
        w->editcol->setText("65280");
        w->editblue->clear();
        QTest::keyClicks(w->editblue, "x1");
        EXPECT_EQ(w->editcol->text(), "65280");
        w->editblue->setText("1");
        // The key is typed after the existing "1", so blue reads 10 and adds 10 * 65536 to the
        // 65280 already there.
        QTest::keyClicks(w->editblue, "0");
        EXPECT_EQ(w->editcol->text(), QString::number(65280 + 10 * 65536));
        w->btnsel->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(recorder.messages, QStringList{"'65280x' is not a valid integer value for Custom colour"});
    EXPECT_EQ(shell::context().xint, 65280 + 10 * 65536);
}
