// Recalculation of profile tables at the plot engine's bit depth.

#include "calc/calcprofile.h"
#include "calc/tadcalcs.h"
#include "core/calc/sasfixture.h"
#include "core/calc/tadfixture.h"
#include "core/data/sysdirfixture.h"
#include "data/dataset.h"
#include "data/store.h"
#include "plot/plotstate.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::calc;

TEST(SetReaming, FollowsTheIntervalAtTheBit) {
    TadState s;
    s.in = calc::test::baseInputs(10000);
    s.in.scen.set("reamint", true);
    s.in.scen.set("casing", 3000);
    s.in.reamint = {ReamRow{5000, true, 120, 30}, ReamRow{8000, false, 0, 0}};
    struct Case {
        double bit;
        bool reams;
    } const cases[] = {{7000, true}, {9000, false}, {4000, false}};
    for (const Case& c : cases) {
        s.rotating = !c.reams;
        set_reaming(s, c.bit);
        EXPECT_EQ(s.rotating, c.reams) << c.bit;
        if (c.reams) {
            EXPECT_EQ(s.rpm, (Cases{120, 120, 120, 120, 120}));
            EXPECT_EQ(s.rop, (Cases{30, 30, 30, 30, 30}));
        }
    }
    // The interval's rpm is taken as a whole number, halves to the even one.
    for (const auto& [typed, used] : {std::pair{120.5, 120.0}, {121.5, 122.0}, {120.4, 120.0}, {120.6, 121.0}}) {
        s.in.reamint[0].rpm = typed;
        set_reaming(s, 7000);
        EXPECT_EQ(s.rpm, (Cases{used, used, used, used, used})) << typed;
    }
    // Above the casing shoe, or with the flag off, nothing changes.
    s.rotating = true;
    set_reaming(s, 2000);
    EXPECT_TRUE(s.rotating);
    s.in.scen.set("reamint", false);
    set_reaming(s, 9000);
    EXPECT_TRUE(s.rotating);
}

class ProfileRecalc : public zelkor::test::SysdirFixture {
protected:
    void SetUp() override {
        SysdirFixture::SetUp();
        zelkor::test::storeInputs(zelkor::test::sasWell());
        plot::set_bitdepth(0);
    }
    void TearDown() override {
        plot::set_bitdepth(0);
        SysdirFixture::TearDown();
    }
    // The deepest row: the tables are indexed on depth.
    static double bitDepth(const QString& table) {
        data::Dataset& ds = data::table(table);
        ds.last();
        return ds.asFloat("depth");
    }
};

TEST_F(ProfileRecalc, SwabSurgeTablesAtThePlotBitDepth) {
    // Bit depth 0: the scenario depth, which the plot engine keeps.
    ASSERT_TRUE(calc_sasprofile("uhprof").ok());
    EXPECT_EQ(plot::bitdepth(), 10000.0);
    EXPECT_EQ(bitDepth("uhprof"), 10000.0);
    EXPECT_TRUE(QFileInfo::exists(scen + "uhprof.zkv"));

    plot::set_bitdepth(8000);
    for (const char* t : {"uvprof", "whprof"})
        ASSERT_TRUE(calc_profile(t).ok()) << t;
    data::Dataset& uv = data::table("uvprof");
    data::Dataset& wh = data::table("whprof");
    uv.last();
    wh.last();
    EXPECT_EQ(uv.asFloat("depth"), 8000.0);
    EXPECT_GT(uv.asFloat("ecd2"), uv.asFloat("esd2")); // surge
    EXPECT_LT(wh.asFloat("ecd2"), wh.asFloat("esd2")); // swab

    // Saved: a fresh read of the file holds the 8000 ft profile.
    data::Dataset back;
    ASSERT_TRUE(back.loadFromFile(scen + "whprof.zkv").ok());
    EXPECT_EQ(back.recordCount(), wh.recordCount());

    // A failed load leaves the table as it was.
    const int rows = uv.recordCount();
    data::Dataset& sc = data::table("scenario");
    sc.edit();
    sc.setValue("mudwt", 0);
    sc.post();
    const Status st = calc_sasprofile("uvprof");
    EXPECT_EQ(st.message(), "No mud weight defined");
    EXPECT_EQ(uv.recordCount(), rows);

    // A name outside the tables changes nothing.
    EXPECT_TRUE(calc_profile("dlprof").ok());
    EXPECT_FALSE(QFileInfo::exists(scen + "dlprof.zkv"));
}

// The last point line of the trace "hydprofile.txt": its depth column.
static double traceBitDepth(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    return lines.size() < 3 ? -1 : lines[lines.size() - 3].mid(3, 10).trimmed().toDouble();
}

TEST_F(ProfileRecalc, HydraulicsTableAtThePlotBitDepth) {
    plot::set_bitdepth(7000);
    const Status st = calc_hydprofile("hmprof");
    ASSERT_TRUE(st.ok()) << st.message().toStdString();
    EXPECT_EQ(bitDepth("hmprof"), 7000.0);
    EXPECT_TRUE(QFileInfo::exists(scen + "hmprof.zkv"));
    // Every profile calculation writes its trace, the recalculations too.
    EXPECT_EQ(traceBitDepth(scen + "hydprofile.txt"), 7000.0);
    data::Dataset& hf = data::table("hfprof");
    const QString index = hf.indexFieldNames();
    EXPECT_FALSE(index.isEmpty());
    ASSERT_TRUE(calc_profileat("hfprof", 6500).ok());
    EXPECT_EQ(traceBitDepth(scen + "hydprofile.txt"), 6500.0);
    // The table keeps its order: from the surface down to the bit, as a run writes it.
    EXPECT_EQ(hf.indexFieldNames(), index);
    hf.first();
    EXPECT_EQ(hf.asFloat("depth"), 0.0);
    hf.last();
    EXPECT_EQ(hf.asFloat("depth"), 6500.0);
}

// The hydraulics that torque and drag runs at its bit depth writes the trace as well.
TEST_F(ProfileRecalc, TorqueAndDragHydraulicsWriteTheTrace) {
    TadInputs in = zelkor::test::hydWell();
    in.ffprof = {{0.0, false, 0.2, 0.2, 0.2}};
    in.matlib = {{"STEEL", 30e6, 65.5, 12e6}};
    in.scen.set("tcalcint", 100.0);
    in.scen.set("hlflow", 500.0);
    in.scen.set("hlfecd", true);
    in.trace = TraceDir(scen);
    TadState s;
    ASSERT_TRUE(tad_load(s, in).ok());
    ASSERT_TRUE(tad_calc(s, -1, 8000).ok());
    EXPECT_EQ(traceBitDepth(scen + "hydprofile.txt"), 8000.0);
}

TEST_F(ProfileRecalc, DragTableKeptWithinAFootOfTheBit) {
    TadInputs in = calc::test::baseInputs(10000);
    in.path = calc::test::straightPath(10000, 0, 0);
    data::Dataset& df = data::table("dfprof");
    TadState s;
    bool unchanged = true;
    Status st = tadprofileIn(s, in, "dfprof", 8000, df, &unchanged);
    ASSERT_TRUE(st.ok()) << st.message().toStdString();
    EXPECT_FALSE(unchanged);
    ASSERT_GT(df.recordCount(), 0);
    df.last();
    EXPECT_EQ(df.asFloat("depth"), 8000.0);
    // Half a foot shallower: kept; two feet shallower: recalculated.
    ASSERT_TRUE(tadprofileIn(s, in, "dfprof", 7999.5, df, &unchanged).ok());
    EXPECT_TRUE(unchanged);
    ASSERT_TRUE(tadprofileIn(s, in, "dfprof", 7998, df, &unchanged).ok());
    EXPECT_FALSE(unchanged);
    df.last();
    EXPECT_EQ(df.asFloat("depth"), 7998.0);
}
