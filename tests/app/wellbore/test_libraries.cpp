// The library editors: row protection and library editing, their row checks,
// the grade yield from its code, the component library's type list and filter,
// and what reaches the library files in the start-up directory.

#include "wellbore/ttflibraries.h"
#include "wellbore/ttfstrcomp.h"
#include "wellbore/ttfstrlib.h"

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablesets.h"
#include "data/units.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class Libraries : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        ASSERT_TRUE(data::loadlibraries().ok());
        data::setunits(QString(30, u'1'));
        registerAllForms();
    }
    void TearDown() override {
        delete w.data();
        test::EditorFixture::TearDown();
    }
    template <class T> T* open(const char* form) {
        w = qobject_cast<TableEditor*>(createForm(form));
        if (w) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return qobject_cast<T*>(w.data());
    }
    void set(const char* field, const QVariant& v) { w->table1().setValue(field, v); }

    QPointer<TableEditor> w;
};

} // namespace

TEST_F(Libraries, DeliveredRowsAskBeforeAChangeUntilLibraryEditingIsOn) {
    ASSERT_TRUE(open<Ttfholecomp>("tfholecomp"));
    data::Dataset& t = w->table1();
    ASSERT_TRUE(t.locate("CODE", "12-1/4"));
    recorder->setAnswer(QMessageBox::Cancel);
    w->startEdit();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0], "Only user added records should be changed or deleted - Continue?");
    EXPECT_FALSE(t.editing());

    // Ctrl+F9 in the grid: no editor asks again.
    QTest::keyClick(w->grid(), Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(shell::context().editlib);
    w->startEdit();
    EXPECT_TRUE(t.editing());
    EXPECT_EQ(shown().size(), 1);
    w->cancelRow();

    // A new size is a user row; its diameter must be above 0.
    w->startInsert();
    EXPECT_TRUE(t.asBoolean("USER"));
    set("CODE", "13-1/2");
    set("DESC", "13-1/2 in bit");
    set("DIAM", 0);
    w->postRow();
    EXPECT_TRUE(shown().last().startsWith("Diameter must be > 0\n"));
    set("DIAM", 13.5);
    w->postRow();
    EXPECT_FALSE(t.editing());
    auto file = readFile(sys + "holecomp.zkv");
    ASSERT_TRUE(file->locate("CODE", "13-1/2"));
    EXPECT_TRUE(file->asBoolean("USER"));
}

TEST_F(Libraries, GradesTakeTheirYieldFromTheCodeInPsi) {
    // Pressures shown in kPa (option 2): the derived yield is still stored in psi.
    data::setunits(QString(11, u'1') + "2" + QString(18, u'1'));
    // D13: the material code stays "STEEL" whatever the language shows.
    data::uiSink().translate = [](const QString& s) { return s == "STEEL" ? QStringLiteral("ACIER") : s; };
    ASSERT_TRUE(open<Ttfgrades>("tfgrades"));
    data::Dataset& t = w->table1();
    w->startInsert();
    data::uiSink().translate = nullptr;
    EXPECT_EQ(t.asString("MATERIAL"), "STEEL");
    set("CODE", "E80");
    w->postRow();
    ASSERT_FALSE(t.editing()) << shown().join('|').toStdString();
    auto file = readFile(sys + "grades.zkv");
    ASSERT_TRUE(file->locate("CODE", "E80"));
    EXPECT_NEAR(file->asFloat("MINYIELD"), 80000, 1e-6);

    w->startInsert();
    set("CODE", " N/A");
    set("MINYIELD", 5000);
    w->postRow();
    ASSERT_FALSE(t.editing());
    EXPECT_EQ(t.asFloat("MINYIELD"), 0);

    // A code without a number warns and is stored without a yield.
    w->startInsert();
    set("CODE", "13CR");
    w->postRow();
    EXPECT_EQ(shown().last(), "Warning : Minimum yield not entered");
    EXPECT_FALSE(t.editing());

    w->startInsert();
    set("MATERIAL", "");
    w->postRow();
    EXPECT_TRUE(shown().last().startsWith("Material not entered. Select from drop down in edit panel\nEnter code\n"));

    // F3 in the panel drops down the focused list instead of leaving for the grid.
    auto* material = qobject_cast<QComboBox*>(w->panelControl("MATERIAL"));
    ASSERT_TRUE(material);
    material->setFocus();
    QTest::keyClick(material, Qt::Key_F3);
    EXPECT_TRUE(material->view()->isVisible());
    material->hidePopup();
    EXPECT_FALSE(w->grid()->hasFocus());
}

TEST_F(Libraries, GradesToolAddsTheGradesInUseAndRoundsStrayYields) {
    data::Dataset& grades = data::table("grades");
    grades.append();
    grades.setValue("CODE", "ZZ951");
    grades.setValue("MINYIELD", 95001);
    grades.setValue("YOUNGS", 30000000);
    grades.setValue("MATERIAL", "STEEL");
    grades.post();
    ASSERT_TRUE(open<Ttfstrlib>("tfstrlib"));
    auto* lib = static_cast<Ttfstrlib*>(w.data());
    lib->btngradesClick();
    auto file = readFile(sys + "grades.zkv");
    ASSERT_TRUE(file->locate("CODE", "ZZ951"));
    EXPECT_EQ(file->asFloat("MINYIELD"), 95000);
    // Every grade of the component library now has its row.
    for (int r = 1; r <= lib->table1().recordCount(); ++r) {
        const QString g = lib->table1().valueAt(r, lib->table1().fieldIndex("GRADE")).toString().trimmed().toUpper();
        if (!g.isEmpty()) {
            EXPECT_TRUE(file->locate("CODE", g)) << g.toStdString();
        }
    }
}

TEST_F(Libraries, OlderComponentsCheckTheirTypeRules) {
    data::uiSink().translate = [](const QString& s) { return s == "STEEL" ? QStringLiteral("ACIER") : s; };
    ASSERT_TRUE(open<Ttfstrcomp>("tfstrcomp"));
    data::Dataset& t = w->table1();
    w->startInsert();
    data::uiSink().translate = nullptr;
    EXPECT_EQ(t.asInteger("WALLTHK"), 100);
    EXPECT_EQ(t.asFloat("TJODPC"), 3);
    EXPECT_EQ(t.asFloat("TJIDPC"), 5);
    EXPECT_TRUE(t.asBoolean("USER"));
    EXPECT_EQ(t.asString("MATERIAL"), "STEEL");
    set("CODE", "B85");
    set("DESC", "Bit");
    set("TYPE", "BIT");
    set("AIRWT", 100);
    set("TJOD", 8);
    w->postRow();
    EXPECT_TRUE(shown().last().startsWith("JSA must be > 0 for BIT\n")) << shown().last().toStdString();
    set("JSA", 10);
    set("TENSSTR", 5000);
    w->postRow();
    ASSERT_FALSE(t.editing());
    EXPECT_EQ(t.asFloat("TENSSTR"), 0); // only a wireline keeps its tensile strength

    w->startInsert();
    set("CODE", "WL1");
    set("DESC", "Wireline");
    set("TYPE", "WLINE");
    set("AIRWT", -1);
    w->postRow();
    EXPECT_TRUE(shown().last().startsWith("Air Weight must be > 0\n"));
    set("AIRWT", 0.3);
    set("TENSSTR", 12000);
    set("TJOD", 1);
    w->postRow();
    ASSERT_FALSE(t.editing());
    EXPECT_EQ(t.asFloat("TENSSTR"), 12000);
    EXPECT_EQ(t.asFloat("TJOD"), 0);
    EXPECT_EQ(t.asFloat("TJIDPC"), 0);
}

TEST_F(Libraries, ComponentLibraryOpensOnDrillPipeAndStoresEveryRowWhateverTheFilter) {
    auto* lib = open<Ttfstrlib>("tfstrlib");
    ASSERT_TRUE(lib);
    data::Dataset& t = w->table1();
    const int total = data::table("strlib").recordCount();
    EXPECT_EQ(t.filter(), "(type='DRILL PIPE')");
    for (int r = 1; r <= t.recordCount(); ++r)
        EXPECT_EQ(t.valueAt(r, t.fieldIndex("TYPE")).toString(), "DRILL PIPE");
    lib->findChild<QRadioButton*>("rball")->click();
    EXPECT_EQ(t.recordCount(), total);
    lib->findChild<QLineEdit*>("editfod")->setText("6");
    EXPECT_EQ(t.filter(), "(pod>=6)");
    const int big = t.recordCount();
    ASSERT_GT(big, 0);
    ASSERT_LT(big, total);

    // A delivered row is edited here without a question; the filter stays and the file keeps every row.
    w->startEdit();
    set("MAKE", "Acme");
    w->postRow();
    EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
    EXPECT_EQ(t.recordCount(), big);
    EXPECT_EQ(readFile(sys + "strlib.zkv")->recordCount(), total);

    // A type in use cannot go; an unused one is deleted and its file saved at once.
    data::Dataset& types = lib->tabtyp();
    ASSERT_TRUE(types.locate("type", "DRILL PIPE"));
    runGuarded([&] { types.deleteRecord(); });
    EXPECT_EQ(shown().last(), "String Type used in string library - can not delete");
    EXPECT_TRUE(types.locate("type", "DRILL PIPE"));
    ASSERT_TRUE(types.locate("type", "SUB"));
    const int typeCount = types.recordCount();
    runGuarded([&] { types.deleteRecord(); });
    EXPECT_EQ(readFile(sys + "strtyp.zkv")->recordCount(), typeCount - 1);
}
