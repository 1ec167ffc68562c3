#include "../data/sysdirfixture.h"
#include "data/store.h"
#include "pathplan/tortrun.h"
#include "wellbore/pathimport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zelkor;

namespace {

class TortRun : public test::SysdirFixture {
protected:
    void SetUp() override {
        test::SysdirFixture::SetUp();
        std::vector<wellbore::SurveyStation> plan;
        for (double d = 0; d <= 2000; d += 100) {
            wellbore::SurveyStation s;
            s.depth = d;
            s.inc = d <= 500 ? 0 : (d - 500) * 0.03;
            s.azi = 60;
            plan.push_back(s);
        }
        ASSERT_TRUE(wellbore::writepathfile("planpath", plan));
    }
    // A section as the planning page makes it: planned path copied, random with the "Good" preset.
    static void addSection(double top, double bottom, double sdinc = 0.5) {
        data::Dataset& ds = data::table("pcsect");
        ds.append();
        ds.setValue("TOP", top);
        ds.setValue("BOTTOM", bottom);
        ds.setValue("SOURCE", "P");
        ds.setValue("SAMPLE", "C");
        ds.setValue("CALCINT", 10.0);
        ds.setValue("CALCTYPE", "N");
        ds.setValue("TORTMETH", "R");
        ds.setValue("SDINC", sdinc);
        ds.setValue("SDAZI", 0.5);
        ds.setValue("BPINC", 20.0);
        ds.setValue("BPAZI", 20.0);
        ds.setValue("SEED", 0);
        ds.post();
    }
};

TEST_F(TortRun, BuildsTheCalculationPathAndKeepsTheSectionsAsRun) {
    addSection(0, 2000);
    QStringList said;
    const Status st = pathplan::calctort(60, [&](const QString& s) { said << s; });
    ASSERT_TRUE(st) << st.message().toStdString();
    EXPECT_EQ(data::table("path").recordCount(), 21);
    EXPECT_TRUE(QFile::exists(scen + "path.zkv"));
    data::Dataset steps;
    ASSERT_TRUE(steps.loadFromFile(scen + "pcsteps.zkv"));
    EXPECT_NE(steps.asInteger("SEED"), 0);
    EXPECT_EQ(said.last(), "Completed");
    EXPECT_TRUE(said.contains("Saving path to file"));
}

TEST_F(TortRun, AFailedSectionLeavesThePathButRecordsTheSteps) {
    addSection(0, 2000);
    ASSERT_TRUE(pathplan::calctort(0));
    const int rows = data::table("path").recordCount();
    data::table("pcsect").emptyDataSet();
    addSection(0, 1000);
    addSection(1000, 2000, 0); // no standard deviation for a random section
    const Status st = pathplan::calctort(0);
    ASSERT_FALSE(st);
    EXPECT_TRUE(st.message().contains("has invalid Standard Deviation for Inclination"));
    EXPECT_EQ(data::table("path").recordCount(), rows);
    EXPECT_TRUE(QFile::exists(scen + "sect1.zkv"));
    EXPECT_TRUE(QFile::exists(scen + "pcsteps.zkv"));
}

} // namespace
