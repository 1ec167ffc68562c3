#include "wellbore/ttfcircprofile.h"

#include "inputfixture.h"

#include <QRadioButton>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class CirculatingEditor : public test::InputEditorFixture {
protected:
    void scenario(double mudwt, double rpm600, double rpm3) {
        data::Dataset& sc = data::table("scenario");
        sc.emptyDataSet();
        sc.append();
        sc.setValue("mudwt", mudwt);
        sc.setValue("rpm600", rpm600);
        sc.setValue("rpm3", rpm3);
        sc.post();
    }
    Ttfcircprofile* circ(const QString& table) { return open<Ttfcircprofile>("tf" + table); }
    QString cell(const char* field, int row = 0) {
        return w->model()->data(w->model()->index(row, w->model()->columnOfField(field))).toString();
    }
    void typeEffective(Ttfcircprofile* c, int i, const QString& text) {
        c->effectiveBox(i)->setFocus();
        c->effectiveBox(i)->selectAll();
        QTest::keyClicks(c->effectiveBox(i), text);
    }
};

// 10.5 over a base of 10.0 is a factor of 1.05, in every editor and every
// mud weight unit; 66 over a base reading of 60 is 1.1.
TEST_F(CirculatingEditor, EffectiveValuesGiveTheFactorsInEveryEditor) {
    for (const QString& units : {QString("1"), QString("112")}) { // ppg, s.g.
        data::setunits(units);
        const double shownBase = units == "1" ? 10.0 : 1.2;
        // The base mud that shows as 1.2 s.g. (1 ppg is 0.119826427 kg/L).
        const double baseMud = units == "1" ? 10.0 : 1.2 / 0.119826427316897;
        for (const QString& table : Ttfcircprofile::tables()) {
            scenario(baseMud, 60, 0);
            storeRows(table, {});
            Ttfcircprofile* c = circ(table);
            ASSERT_TRUE(c);
            c->rbeff()->click();
            EXPECT_FALSE(c->factmode());
            EXPECT_FALSE(box("MUDWT")->isEnabled());
            EXPECT_TRUE(c->effectiveBox(0)->isEnabled());
            QTest::keyClick(c->grid(), Qt::Key_F10);
            type("DEPTH", "1000");
            typeEffective(c, 0, QString::number(shownBase * 1.05));
            typeEffective(c, 1, "66");
            typeEffective(c, 6, "3"); // no base 3 rpm reading: the factor stays empty
            c->navigator()->press(DatasetNavigator::Post);
            EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
            EXPECT_EQ(cell("MUDWT"), "1.05") << table.toStdString();
            EXPECT_EQ(cell("emw"), units == "1" ? "10.5" : "1.26");
            EXPECT_EQ(cell("RPM600"), "1.1");
            EXPECT_EQ(cell("e600"), "66");
            EXPECT_EQ(cell("RPM3"), "") << table.toStdString() << units.toStdString();
            w->close();
            EXPECT_NEAR(fileColumn(table, "MUDWT").front().toDouble(), 1.05, 1e-12) << table.toStdString();
            EXPECT_DOUBLE_EQ(fileColumn(table, "RPM600").front().toDouble(), 1.1);
            delete w.data();
        }
    }
}

// An effective value typed that does not read whole writes no factor cut
// short: the row is not posted until the box reads.
TEST_F(CirculatingEditor, EffectiveValuesThatDoNotReadWholeStopThePost) {
    data::setunits("1");
    scenario(10.0, 60, 0);
    storeRows("anncirc", {});
    Ttfcircprofile* c = circ("anncirc");
    ASSERT_TRUE(c);
    c->rbeff()->click();
    QTest::keyClick(c->grid(), Qt::Key_F10);
    type("DEPTH", "1000");
    typeEffective(c, 1, "66");
    typeEffective(c, 0, "10.5x");
    c->navigator()->press(DatasetNavigator::Post);
    EXPECT_EQ(shown(), QStringList{"'10.5x' is not a valid floating point value for Effective Mud wt"});
    EXPECT_TRUE(c->table1().editing());
    EXPECT_EQ(c->table1().recordCount(), 0);
    EXPECT_EQ(cell("MUDWT"), "") << "no factor taken from 10.5 of 10.5x";
    shown().clear();
    typeEffective(c, 0, "10.5");
    c->navigator()->press(DatasetNavigator::Post);
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    EXPECT_EQ(cell("MUDWT"), "1.05");
    EXPECT_EQ(cell("RPM600"), "1.1");
}

TEST_F(CirculatingEditor, FactorsShowTheirEffectiveValuesFromTheBaseAtOpening) {
    storeRows("anncirc", {{{"DEPTH", 0.0}, {"MUDWT", 1.05}, {"RPM600", 1.0}, {"RPM3", 1.0}},
                          {{"DEPTH", 5000.0}, {"MUDWT", 1.0}, {"RPM600", 1.25}}});
    scenario(10, 60, 0);
    Ttfcircprofile* c = circ("anncirc");
    EXPECT_EQ(c->baseBox(0)->text(), "10.000"); // the mud weight unit's decimals
    EXPECT_EQ(c->baseBox(1)->text(), "60");
    EXPECT_TRUE(c->rbfact()->isChecked());
    EXPECT_FALSE(c->effectiveBox(0)->isEnabled());
    EXPECT_EQ(cell("emw"), "10.5");
    EXPECT_EQ(cell("e600"), "60");
    EXPECT_EQ(cell("e3"), "0");
    EXPECT_EQ(c->effectiveBox(0)->text(), "10.5");
    // Moving to another row refreshes the effective boxes; typing a factor is followed.
    c->table1().next();
    EXPECT_EQ(c->effectiveBox(1)->text(), "75");
    type("RPM600", "1.5");
    EXPECT_EQ(c->effectiveBox(1)->text(), "90");
    c->navigator()->press(DatasetNavigator::Cancel);
    w->close();
    delete w.data();

    // A new base mud shows at the next opening; no row changes.
    const QByteArray before = test::readAll(scen + "anncirc.zkv");
    scenario(12, 60, 0);
    circ("anncirc");
    EXPECT_EQ(cell("emw"), "12.6");
    w->close();
    EXPECT_EQ(test::readAll(scen + "anncirc.zkv"), before);
}

} // namespace
