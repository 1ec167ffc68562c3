/*
 * Checks that form controls bound to a dataset show its current row, begin an edit when the user
 * touches them and write back to the row, and that a navigator's buttons follow the same dataset.
 * The tests build a small two-row dataset with a lookup table, join the controls to it through one
 * binder, act by key clicks and signals, and then compare the control with the field behind it.
 * Typed text and chosen items take different paths: text waits in its box until the post, a choice
 * reaches the field at once. A recorder stands in for message boxes, so refusals and questions can
 * be read and answered by the test.
 */
#include "common/binding.h"
#include "common/datasetnavigator.h"
#include "common/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::app;
using data::Dataset;
using data::FieldType;

namespace {

// Members are destroyed in reverse order, so the controls go first, then the binder, then the
// datasets. Keep the datasets declared first, because the binder is given their addresses.
struct Bound {
    Dataset ds{"pipe"};
    Dataset materials{"matlib"};
    DataBinder binder;
    QLineEdit od;
    QComboBox kind;
    QComboBox material;
    QCheckBox user;

    Bound() {
        materials.addField("CODE", FieldType::String, 6);
        materials.addField("NAME", FieldType::String, 20);
        materials.createDataSet();
        // Only the first element names std::pair; it fixes the type of the list, and the braces
        // after it convert to that type.
        for (auto [c, n] : {std::pair{"STEEL", "Steel"}, {"ALU", "Aluminium"}}) {
            materials.append();
            materials.setValue("CODE", c);
            materials.setValue("NAME", n);
            materials.post();
        }
        ds.addField("OD", FieldType::Float);
        ds.addField("KIND", FieldType::String, 2);
        ds.addField("MATERIAL", FieldType::String, 6);
        ds.addField("USER", FieldType::Boolean);
        ds.createDataSet();
        // The rows differ in size and material, so a control that failed to follow the cursor
        // would show the wrong one of 5/Steel and 6.625/Aluminium.
        for (auto [od, m] : {std::pair{5.0, "STEEL"}, {6.625, "ALU"}}) {
            ds.append();
            ds.setValue("OD", od);
            ds.setValue("KIND", "DP");
            ds.setValue("MATERIAL", m);
            ds.setValue("USER", false);
            ds.post();
        }
        kind.addItems({"DP", "HW", "DC"});
        binder.bindEdit(&od, "OD");
        binder.bindCombo(&kind, "KIND");
        binder.bindLookup(&material, "MATERIAL", &materials, "CODE", "NAME");
        binder.bindCheck(&user, "USER");
        binder.setDataset(&ds);
    }
    // The body runs before the members are destroyed, so the binder lets go while dataset and
    // controls still exist.
    ~Bound() { binder.setDataset(nullptr); }
};

TEST(Binding, ControlsFollowTheRowAndWriteBackOnPost) {
    MessageRecorder rec;
    Bound b;
    b.ds.first();
    EXPECT_EQ(b.od.text(), "5");
    EXPECT_EQ(b.material.currentText(), "Steel");
    b.ds.next();
    EXPECT_EQ(b.od.text(), "6.625");
    EXPECT_EQ(b.material.currentText(), "Aluminium");
    EXPECT_FALSE(b.user.isChecked());

    // Typing starts an edit; the text reaches the field when the row is posted.
    b.od.selectAll();
    QTest::keyClicks(&b.od, "7");
    EXPECT_EQ(b.ds.state(), data::DatasetState::Edit);
    EXPECT_DOUBLE_EQ(b.ds.asFloat("OD"), 6.625);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it by hand to stand for the click.
    b.kind.setCurrentIndex(2);
    emit b.kind.activated(2);
    b.material.setCurrentIndex(0);
    emit b.material.activated(0);
    b.user.click();
    EXPECT_EQ(b.ds.asString("KIND"), "DC");
    EXPECT_EQ(b.ds.asString("MATERIAL"), "STEEL");
    EXPECT_TRUE(b.ds.asBoolean("USER"));
    b.ds.post();
    EXPECT_DOUBLE_EQ(b.ds.asFloat("OD"), 7);

    // A cancel shows the stored row again.
    QTest::keyClicks(&b.od, "9");
    // The 9 is still only in the box, so the cancel has to reload the control as well as drop the
    // edit.
    b.ds.cancel();
    EXPECT_EQ(b.od.text(), "7");
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST(Binding, TextThatIsNotAValueRefusesThePostAndIsKept) {
    MessageRecorder rec;
    Bound b;
    b.ds.first();
    // Moves the cursor behind the 5 without selecting it, so the x gives 5x instead of replacing
    // the text.
    b.od.end(false);
    QTest::keyClicks(&b.od, "x");
    // The reason is reported as a message and the post ends in Abort; the row stays in edit, so
    // the user can correct the text or cancel.
    EXPECT_THROW(b.ds.post(), Abort);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages.front(), "'5x' is not a valid floating point value for OD");
    EXPECT_EQ(b.od.text(), "5x");
    EXPECT_TRUE(b.ds.editing());
}

// Sizes are typed as engineers write them; a word is still no number, and
// the message names the box by the caption the user reads beside it.
TEST(Binding, SizesTypedWithFractionsReadAsNumbers) {
    MessageRecorder rec;
    QWidget window;
    Bound b;
    // The window becomes the parent of a member of b. This holds because b is declared after the
    // window and so is destroyed first, taking the box out of the window's children before the
    // window deletes them.
    b.od.setParent(&window);
    QLabel caption(QStringLiteral("Pipe &OD:"), &window);
    // The buddy link gives the message its name for the box: "Pipe &OD:" appears as "Pipe OD",
    // without the shortcut mark and the colon.
    caption.setBuddy(&b.od);
    // A hyphen parts the whole inches from the fraction, and the slash may be left out: 9-58 reads
    // as 9 + 5/8 = 9.625 and 8-12 as 8 + 1/2 = 8.5, while 12-5 reads as 12.5.
    const std::pair<const char*, double> cases[] = {
        {"8-1/2", 8.5},     {"9-5/8", 9.625}, {"8-12", 8.5},       {"9-58", 9.625},
        {"13-3/8", 13.375}, {"12-5", 12.5},   {"1,250.5", 1250.5}, {" 7 ", 7},
    };
    b.ds.first();
    for (const auto& [typed, value] : cases) {
        b.od.selectAll();
        QTest::keyClicks(&b.od, QString::fromLatin1(typed));
        b.ds.post();
        EXPECT_DOUBLE_EQ(b.ds.asFloat("OD"), value) << typed;
    }
    for (const char* word : {"abc", "5x", "-"}) {
        b.od.selectAll();
        QTest::keyClicks(&b.od, QString::fromLatin1(word));
        EXPECT_THROW(b.ds.post(), Abort) << word;
        ASSERT_FALSE(rec.messages.isEmpty());
        // takeLast empties the list again, so the check above it proves a new message for the next
        // word.
        EXPECT_EQ(rec.messages.takeLast(),
                  QStringLiteral("'%1' is not a valid floating point value for Pipe OD").arg(QLatin1String(word)));
        // A refused post leaves the row in edit; without the cancel the next word would start from
        // that state. The stored value stays 7, from the last good case.
        b.ds.cancel();
    }
    EXPECT_DOUBLE_EQ(b.ds.asFloat("OD"), 7);
}

TEST(Binding, RefusedEditKeepsTheControlAndTheRow) {
    MessageRecorder rec;
    Bound b;
    // The hook runs before the dataset enters the edit state, so Abort here refuses the edit
    // itself, and the binder has to take back both the typed 1 and the tick.
    b.ds.beforeEdit = [](Dataset&) { throw Abort(); };
    b.ds.first();
    QTest::keyClicks(&b.od, "1");
    EXPECT_EQ(b.od.text(), "5");
    b.user.click();
    EXPECT_FALSE(b.user.isChecked());
    EXPECT_FALSE(b.ds.editing());
    // Controls of an inactive dataset are read only.
    b.ds.close();
    EXPECT_TRUE(b.od.isReadOnly());
}

TEST(Binding, TypedTextSurvivesANewSortOrderWhileEditing) {
    MessageRecorder rec;
    Bound b;
    b.ds.last();
    b.od.selectAll();
    QTest::keyClicks(&b.od, "7");
    ASSERT_EQ(b.ds.state(), data::DatasetState::Edit);
    // The 7 is not in the field yet, which still holds 6.625. A refresh caused by the new order
    // would lose it if the binder reloaded the box from the field.
    b.ds.setIndexFieldNames("OD"); // a click on a column title
    EXPECT_EQ(b.od.text(), "7");
    b.ds.post();
    EXPECT_DOUBLE_EQ(b.ds.asFloat("OD"), 7);
}

TEST(Navigator, ButtonsFollowTheStateAndAct) {
    MessageRecorder rec;
    Bound b;
    DatasetNavigator nav;
    nav.setDataset(&b.ds);
    b.ds.first();
    EXPECT_FALSE(nav.button(DatasetNavigator::Prior)->isEnabled());
    EXPECT_TRUE(nav.button(DatasetNavigator::Next)->isEnabled());
    EXPECT_FALSE(nav.button(DatasetNavigator::Post)->isEnabled());
    nav.press(DatasetNavigator::Last);
    EXPECT_EQ(b.ds.recNo(), 2);
    EXPECT_FALSE(nav.button(DatasetNavigator::Next)->isEnabled());
    nav.press(DatasetNavigator::Insert);
    EXPECT_EQ(b.ds.state(), data::DatasetState::Insert);
    EXPECT_TRUE(nav.button(DatasetNavigator::Cancel)->isEnabled());
    EXPECT_FALSE(nav.button(DatasetNavigator::Edit)->isEnabled());
    // Drops the inserted row, so the delete below starts from two rows again and the refused
    // question must leave both.
    nav.press(DatasetNavigator::Cancel);
    rec.setAnswer(QMessageBox::Cancel);
    nav.press(DatasetNavigator::Delete);
    EXPECT_EQ(b.ds.recordCount(), 2);
    EXPECT_EQ(rec.messages.back(), "Delete record?");
    rec.setAnswer(QMessageBox::Ok);
    nav.press(DatasetNavigator::Delete);
    EXPECT_EQ(b.ds.recordCount(), 1);
    nav.setDataset(nullptr);
}

} // namespace
