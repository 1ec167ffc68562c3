#include "pathplan/tdfpathplan.h"

#include "app/common/editorfixture.h"
#include "common/forms.h"
#include "data/store.h"
#include "data/units.h"
#include "pathplan/planpreview.h"
#include "pathplan/tortpage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zelkor;
using namespace zelkor::app;

namespace {

class SecondPlanning : public test::EditorFixture {
protected:
    void SetUp() override {
        test::EditorFixture::SetUp();
        data::setunits(QString(30, u'1'));
        registerAllForms();
        Tpfpathplan::forgetTyped();
        data::Dataset& scen = data::table("scenario");
        scen.emptyDataSet();
        scen.append();
        scen.setValue("north", 100.0);
        scen.setValue("east", 50.0);
        scen.setValue("plandir", 30.0);
        scen.post();
    }
};

TEST_F(SecondPlanning, HasNoTortuosityNorPreviewAndSavesTheVerticalSurface) {
    auto* d = qobject_cast<Tdfpathplan*>(createForm("dfpathplan"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->objectName(), "dfpathplan");
    EXPECT_TRUE(d->relcoords);
    EXPECT_FALSE(d->findChild<TortPage*>());
    EXPECT_FALSE(d->findChild<PlanPreview*>());
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    EXPECT_FALSE(d->findChild<QRadioButton*>("rbtort")->isVisible());
    auto* next = d->findChild<QPushButton*>("btnnext");
    EXPECT_EQ(next->text(), "&Next");

    // A path type click moves on by itself; Next then reads Save.
    d->findChild<QRadioButton*>("rbvert")->click();
    EXPECT_EQ(d->currentPage()->objectName(), "tsvert");
    QTRY_COMPARE(next->text(), QString("&Save"));
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(next->isEnabled()); // nothing planned yet
    d->findChild<QLineEdit*>("editvertn")->setText("250");
    d->findChild<QLineEdit*>("editverte")->setText("-40");
    ASSERT_TRUE(d->btnsaveClick());
    data::Dataset& scen = data::table("scenario");
    EXPECT_DOUBLE_EQ(scen.asFloat("north"), 250);
    EXPECT_DOUBLE_EQ(scen.asFloat("east"), -40);
    EXPECT_DOUBLE_EQ(scen.asFloat("plandir"), 0);
    if (const QByteArray dir = qgetenv("ZELKOR_SHOT_DIR"); !dir.isEmpty())
        d->grab().save(QString::fromLocal8Bit(dir) + "/dfpathplan.png");
    delete d;
}

} // namespace
