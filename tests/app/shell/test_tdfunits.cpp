/*
 * Follows display units from the units dialog into memory and on to the current well's row on
 * disk. Units are kept as a string with one digit per category; a preset button changes the
 * dialog's lists, and only Save applies them and stores the string with the well named in
 * context().wellname. The same dialog is run more than once to show that its lists are filled from
 * the units in force each time it opens.
 */
#include "core/shell/languagefixture.h"
#include "modal.h"

#include "common/messages.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"
#include "shell/tdfunits.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zelkor;
using app::Tdfunits;
using test::whenModal;

namespace {

// Electrical power (category 27) is not offered by the dialog; its character
// must survive a Save.
const QString kStart = QString(26, u'1') + "2" + QString(3, u'1');

// Starts each test with two wells that share the same units string. W2 is the current one and is
// not the first row, so a save to the wrong row shows up in W1.
class UnitDialog : public ::testing::Test {
protected:
    void SetUp() override {
        data::Dataset& wells = data::table("wells");
        wells.emptyDataSet();
        for (const char* code : {"W1", "W2"}) {
            wells.append();
            wells.setValue("code", code);
            wells.setValue("units", kStart);
            wells.post();
        }
        data::savesys(wells, "wells");
        shell::context().wellname = "W2";
        data::setjointlength(-1);
        data::initunits();
        data::applywellunits(kStart);
    }
    // The current well and the units are global, so they are put back for the tests that follow.
    void TearDown() override {
        shell::context().wellname.clear();
        data::setUnitsSaver(nullptr);
        data::initunits();
    }
    // Loads the file into a dataset of its own, so a change that was made in memory but not
    // written does not count. "<no row>" cannot be mistaken for a units string.
    QString unitsOnDisk(const QString& code) {
        data::Dataset ds;
        ds.loadFromFile(store.sys + "wells.zkv");
        return ds.locate("code", code) ? ds.asString("units") : QString("<no row>");
    }
    test::LanguageStore store;
    app::MessageRecorder recorder;
};

} // namespace

TEST_F(UnitDialog, MetricPresetAndSaveChangeEveryDisplayUnitAndStoreThemWithTheWell) {
    Tdfunits d;
    int shownDepth = -1;
    whenModal<Tdfunits>([&](Tdfunits* w) {
        shownDepth = w->list("ln")->currentRow();
        w->btnmetric->click();
        w->OKBtn->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    // Row 0 of the length list is feet and row 1 is metres, which is why the second show expects
    // 1.
    EXPECT_EQ(shownDepth, 0);

    const data::UnitSystem& u = data::units();
    EXPECT_EQ(u.lnlab(), "m");
    EXPECT_EQ(u.wtlab(), "tonnes");
    EXPECT_EQ(u.tqlab(), "kN.m");
    EXPECT_EQ(u.vllab(), "litres");
    EXPECT_DOUBLE_EQ(u.lnfac(), 0.3048);
    const QString saved = data::getunits();
    // Categories count from 1 and string positions from 0, so category 27 is at index 26. It keeps
    // its 2 although the dialog does not list it.
    EXPECT_EQ(saved[27 - 1], u'2');
    EXPECT_EQ(saved[18 - 1], u'3'); // volume: litres is option 3
    EXPECT_EQ(unitsOnDisk("W2"), saved);
    EXPECT_EQ(unitsOnDisk("W1"), kStart);
    EXPECT_TRUE(recorder.messages.isEmpty());

    // The next show lists the units in force; oilfield brings feet back.
    whenModal<Tdfunits>([&](Tdfunits* w) {
        shownDepth = w->list("ln")->currentRow();
        w->btnoilffeld->click();
        w->OKBtn->click();
    });
    d.exec();
    EXPECT_EQ(shownDepth, 1);
    EXPECT_EQ(data::units().lnlab(), "ft");
    EXPECT_EQ(data::units().wtlab(), "k lbs");
    // The oilfield preset is not a return to the starting string, which begins with 11.
    EXPECT_EQ(unitsOnDisk("W2").left(2), "14");
}

TEST_F(UnitDialog, CancelAfterAPresetStoresNothing) {
    Tdfunits d;
    whenModal<Tdfunits>([](Tdfunits* w) {
        w->btnmetric->click();
        w->CancelBtn->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_EQ(data::getunits(), kStart);
    EXPECT_EQ(data::units().lnlab(), "ft");
    EXPECT_EQ(unitsOnDisk("W2"), kStart);

    int shownDepth = -1;
    whenModal<Tdfunits>([&](Tdfunits* w) {
        shownDepth = w->list("ln")->currentRow();
        w->OKBtn->click(); // Save without changes rewrites the same string
    });
    d.exec();
    // Row 0 again: the metric choice dropped by Cancel does not linger in the lists of the reused
    // dialog.
    EXPECT_EQ(shownDepth, 0);
    EXPECT_EQ(unitsOnDisk("W2"), kStart);
}

TEST_F(UnitDialog, WithoutACurrentWellTheUnitsApplyAndNothingIsWritten) {
    // No row has this code. The units still change in memory, the user is told, and the record
    // count at the end shows that no row was added for it.
    shell::context().wellname = "GONE";
    Tdfunits d;
    whenModal<Tdfunits>([](Tdfunits* w) {
        w->btnmetric->click();
        w->OKBtn->click();
    });
    d.exec();
    EXPECT_EQ(data::units().lnlab(), "m");
    EXPECT_EQ(recorder.messages, QStringList{"There is no current well to store the units with"});
    EXPECT_EQ(unitsOnDisk("W1"), kStart);
    EXPECT_EQ(unitsOnDisk("W2"), kStart);
    EXPECT_EQ(data::table("wells").recordCount(), 2);
}
