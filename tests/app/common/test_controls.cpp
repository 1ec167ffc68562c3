#include "common/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace zelkor::app;

namespace {
const QColor kPaleGreen(0xC0, 0xDC, 0xC0);

QColor base(const QWidget& w, QPalette::ColorGroup group) {
    return w.palette().color(group, QPalette::Base);
}
} // namespace

TEST(Controls, DisabledEditAndComboShowPaleGreenAndComeBack) {
    QLineEdit edit;
    QComboBox combo;
    combo.addItems({"a", "b"});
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
    enabledbedit(&edit, true);
    enablecombo(&combo, true);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(base(edit, QPalette::Active), standard);
    EXPECT_EQ(base(combo, QPalette::Active), QApplication::palette(&combo).color(QPalette::Active, QPalette::Base));
}

TEST(Controls, CheckBoxesOnlyChangeTheirState) {
    QCheckBox check;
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
