#include "common/binding.h"
#include "common/datasetnavigator.h"
#include "common/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::app;
using data::Dataset;
using data::FieldType;

namespace {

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
    b.ds.cancel();
    EXPECT_EQ(b.od.text(), "7");
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST(Binding, TextThatIsNotAValueRefusesThePostAndIsKept) {
    MessageRecorder rec;
    Bound b;
    b.ds.first();
    b.od.end(false);
    QTest::keyClicks(&b.od, "x");
    EXPECT_THROW(b.ds.post(), Abort);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages.front(), "'5x' is not a valid floating point value");
    EXPECT_EQ(b.od.text(), "5x");
    EXPECT_TRUE(b.ds.editing());
}

TEST(Binding, RefusedEditKeepsTheControlAndTheRow) {
    MessageRecorder rec;
    Bound b;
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
