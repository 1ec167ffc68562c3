/*
 * Checks the helpers that enable and disable form controls and those that read numbers out of edit
 * boxes and table cells. Enabling is judged by the palette as well as the state, because a
 * disabled edit or combo takes a colour of its own and must return to the application's. Reading
 * is run over lists of typed text: the helper returns whether the text could be read, sets the
 * caller's variable only if so, and otherwise reports one message, which the recorder keeps.
 */
#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace zelkor::app;

namespace {
// Red 192, green 220, blue 192. The comparison is exact, so this value and the one the helpers
// paint must change together.
const QColor kPaleGreen(0xC0, 0xDC, 0xC0);

// Asks for a named colour group, since a palette asked without one answers only for the widget's
// current state.
QColor base(const QWidget& w, QPalette::ColorGroup group) {
    return w.palette().color(group, QPalette::Base);
}
} // namespace

TEST(Controls, DisabledEditAndComboShowPaleGreenAndComeBack) {
    QLineEdit edit;
    QComboBox combo;
    combo.addItems({"a", "b"});
    // The application's palette for this kind of widget is the yardstick, not a fixed white, so
    // the test does not depend on the style's colours.
    const QColor standard = QApplication::palette(&edit).color(QPalette::Active, QPalette::Base);

    enableedit(&edit, false);
    enablecombo(&combo, false);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_FALSE(combo.isEnabled());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(base(edit, group), kPaleGreen);
        EXPECT_EQ(base(combo, group), kPaleGreen);
        EXPECT_EQ(combo.palette().color(group, QPalette::Button), kPaleGreen);
    }
    // What is painted while disabled is the pale green.
    EXPECT_EQ(edit.palette().color(QPalette::Base), kPaleGreen);

    enableedit(&edit, true);
    // Enabling an edit that is already enabled must leave the restored colour as it is.
    enabledbedit(&edit, true);
    enablecombo(&combo, true);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(base(edit, QPalette::Active), standard);
    EXPECT_EQ(base(combo, QPalette::Active), QApplication::palette(&combo).color(QPalette::Active, QPalette::Base));
}

TEST(Controls, CheckBoxesOnlyChangeTheirState) {
    QCheckBox check;
    // A copy taken before the first call, so that a change of colour by either check box helper
    // would show.
    const QPalette before = check.palette();
    enablecheck(&check, false);
    EXPECT_FALSE(check.isEnabled());
    EXPECT_EQ(check.palette(), before);
    enabledbcheck(&check, true);
    EXPECT_TRUE(check.isEnabled());

    // The generic entry colours edits and leaves buttons alone; a missing control is ignored.
    enablecontrol(&check, false);
    EXPECT_EQ(check.palette(), before);
    enablecontrol(nullptr, false);
}

// Plain dialog boxes read a number whole, as a table's field does: a size as
// inches and a fraction, never a number cut short, never a silent 0.
TEST(Controls, BoxesReadTheirNumberWholeOrSayWhy) {
    MessageRecorder recorder;
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // Blank text counts as read and gives the default, here -1. Text with something left over is
    // refused whole: 12x.5 must not become 12, nor 9 5/8x become 9.625.
    const Case cases[] = {
        {"9 5/8", true, 9.625}, {"8-1/2", true, 8.5}, {" 12.25 ", true, 12.25}, {"-3e2", true, -300},
        {"", true, -1},         {"   ", true, -1},    {"12x.5", false, 0},      {"abc", false, 0},
        {"12 ft", false, 0},    {"9 5/8x", false, 0}, {"1.5.1", false, 0},
    };
    QLineEdit box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        recorder.messages.clear();
        box.setText(QString::fromLatin1(c.text));
        // 42 is no expected value in the list, so finding it afterwards proves that the variable
        // was not touched.
        double v = 42;
        EXPECT_EQ(boxnumber(&box, "Diameter", v, 0, -1.0), c.read);
        if (c.read) {
            EXPECT_DOUBLE_EQ(v, c.value);
            EXPECT_TRUE(recorder.messages.isEmpty());
        } else {
            EXPECT_EQ(v, 42) << "a refused box leaves the value alone";
            ASSERT_EQ(recorder.messages.size(), 1);
            // The message quotes the text without its outer blanks.
            EXPECT_EQ(recorder.messages[0], QStringLiteral("'%1' is not a valid floating point value for Diameter")
                                                .arg(QString::fromLatin1(c.text).trimmed()));
        }
    }

    struct IntCase {
        const char* text;
        bool read;
        int value;
    };
    // The limits are those of a 32-bit int: 2147483647 is read, and one more is refused instead of
    // wrapping to a negative number. 1e10 is refused too, and blank text gives the default 5.
    const IntCase ints[] = {
        {"7", true, 7},     {"2147483647", true, 2147483647}, {"", true, 5},          {"2147483648", false, 0},
        {"1e10", false, 0}, {"-2147483649", false, 0},        {"3 apples", false, 0}, {"x", false, 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        recorder.messages.clear();
        box.setText(QString::fromLatin1(c.text));
        int v = 42;
        EXPECT_EQ(boxinteger(&box, "Points", v, 5), c.read);
        EXPECT_EQ(v, c.read ? c.value : 42);
        EXPECT_EQ(recorder.messages.size(), c.read ? 0 : 1);
    }
}

// A table cell typed in like a box reads the same way; a refused cell becomes
// the current one, so the user sees which.
TEST(Controls, TableCellsReadTheirWholeNumberOrSayWhy) {
    MessageRecorder recorder;
    QTableWidget grid(2, 2);
    struct Case {
        const char* text;
        bool read;
        int value;
    };
    const Case cases[] = {{"7", true, 7},     {" 12 ", true, 12}, {"", true, 5},   {"7x", false, 0},
                          {"1e10", false, 0}, {"3 4", false, 0},  {"-2", true, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        recorder.messages.clear();
        // Puts the current cell back to the first row, so a current row of 1 after the read can
        // only come from the refusal.
        grid.setCurrentCell(0, 0);
        // The table owns its items and deletes the one it had in this cell, so the loop needs no
        // cleanup.
        grid.setItem(1, 1, new QTableWidgetItem(QString::fromLatin1(c.text)));
        int v = 42;
        EXPECT_EQ(cellinteger(&grid, 1, 1, "Depth Start", v, 5), c.read);
        EXPECT_EQ(v, c.read ? c.value : 42);
        EXPECT_EQ(recorder.messages.size(), c.read ? 0 : 1);
        EXPECT_EQ(grid.currentRow(), c.read ? 0 : 1);
    }
    recorder.messages.clear();
    int v = 0;
    grid.setItem(1, 1, new QTableWidgetItem("7x"));
    cellinteger(&grid, 1, 1, "Depth Start", v);
    EXPECT_EQ(recorder.messages, QStringList{"'7x' is not a valid integer value for Depth Start"});
    // This cell was not given an item, so the helper has to cope with a null item and give the
    // default 3.
    EXPECT_TRUE(cellinteger(&grid, 0, 1, "Depth End", v, 3)) << "a cell without an item is blank";
    EXPECT_EQ(v, 3);
}
