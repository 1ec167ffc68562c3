#include "common/unitlists.h"
#include "data/units.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace zelkor;

namespace {

QStringList itemsOf(const QListWidget& lb) {
    QStringList items;
    for (int i = 0; i < lb.count(); ++i)
        items << lb.item(i)->text();
    return items;
}

QStringList itemsOf(const QComboBox& cb) {
    QStringList items;
    for (int i = 0; i < cb.count(); ++i)
        items << cb.itemText(i);
    return items;
}

class UnitLists : public ::testing::Test {
protected:
    void SetUp() override {
        data::setjointlength(-1);
        data::initunits();
        data::setunits("2" + QString(29, u'1'));
    }
    void TearDown() override { data::initunits(); }
};

} // namespace

TEST_F(UnitLists, ListNamedByCodeShowsOptionsAndTheOneInForce) {
    QListWidget lbln;
    lbln.setObjectName("lbln");
    app::fillunitcombo(&lbln);
    EXPECT_EQ(itemsOf(lbln), (QStringList{"ft", "m"}));
    EXPECT_EQ(lbln.currentRow(), 1);

    // Choosing feet changes the depth character only, and only once saved the factor.
    lbln.setCurrentRow(0);
    app::unitcombochange(&lbln);
    EXPECT_EQ(data::getunits(), QString(30, u'1'));
    EXPECT_DOUBLE_EQ(data::units().lnfac(), 0.3048);
    EXPECT_TRUE(data::saveunits().ok());
    EXPECT_EQ(data::units().lnfac(), 1.0);

    QComboBox cbxx;
    cbxx.setObjectName("cbxx");
    app::fillunitcombo(&cbxx);
    EXPECT_EQ(itemsOf(cbxx), QStringList{"No units"});
    EXPECT_EQ(cbxx.currentIndex(), 0);
}

TEST_F(UnitLists, ImportListNumbersItsOptionsAndSelectsNothing) {
    QComboBox cbln;
    cbln.setObjectName("cbln");
    app::fillunitlist(&cbln, 1, true);
    EXPECT_EQ(itemsOf(cbln), (QStringList{"0 - None", "1 - ft", "2 - m"}));
    EXPECT_EQ(cbln.currentIndex(), -1);
    EXPECT_EQ(app::unitlistoption(&cbln), 0);
    cbln.setCurrentIndex(2);
    EXPECT_EQ(app::unitlistoption(&cbln), 2);

    app::fillunitlist(&cbln, 2, false);
    EXPECT_EQ(cbln.count(), 6);
    EXPECT_EQ(cbln.itemText(3), "4 - k lbs");

    app::fillunitlist(&cbln, 15, true);
    EXPECT_EQ(itemsOf(cbln), QStringList{"0 - None"});
}
