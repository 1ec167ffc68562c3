/*
 * Runs a torque and drag calculation end to end on one small well and checks the result tables,
 * the apparent WOB tables and the trace files. The fixture fills the global input tables; each
 * test then loads them into its own TadState, and the tad_ calls pass that state along from load
 * to results. Order matters: the surface rows are set up before the load, the series is chosen
 * before tad_calc, and the results are written out after it. The expected values come partly from
 * the state itself, so those checks prove that tables and state agree, not that the physics is
 * right.
 */
#include "calc/tadcalcs.h"

#include "core/data/sysdirfixture.h"
#include "core/testutil.h"
#include "data/dataset.h"
#include "data/store.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::calc;

namespace {

// A deviated scenario entered through the global tables, run kind by kind as
// the scenario window runs it: surface rows per bit depth, the profile at TD,
// both tables written and saved.
class TadResultsTest : public test::SysdirFixture {
protected:
    // Appends one record and posts it once all the listed values are set. Columns not named in the
    // list are not touched, as with inc and azi in the first two path rows.
    static void addRow(const QString& table, std::initializer_list<std::pair<const char*, QVariant>> values) {
        data::Dataset& ds = data::table(table);
        ds.append();
        for (const auto& [name, v] : values)
            ds.setValue(QLatin1String(name), v);
        ds.post();
    }

    void SetUp() override {
        test::SysdirFixture::SetUp();
        addRow("scenario", {{"depth", 9000.0},   {"casing", 3000.0},  {"mudwt", 11.0},     {"tcalcint", 50.0},
                            {"jointlen", 30.0},  {"ffmin", 0.15},     {"ffinc", 0.05},     {"wob", 15000.0},
                            {"opull", 20000.0},  {"rpm", 100.0},      {"rop", 60.0},       {"rpmmin", 40.0},
                            {"rpminc", 30.0},    {"ropmin", 20.0},    {"ropinc", 20.0},    {"wob1", 0.0},
                            {"wob2", 10000.0},   {"wob3", 20000.0},   {"wob4", 30000.0},   {"wob5", 40000.0},
                            {"opull1", 0.0},     {"opull2", 25000.0}, {"opull3", 50000.0}, {"opull4", 75000.0},
                            {"opull5", 100000.0}});
        // The hole narrows from 12.415 to 8.5 at 3000, the same depth as the casing value in the
        // scenario row.
        addRow("hole", {{"depth", 0.0}, {"diam", 12.415}});
        addRow("hole", {{"depth", 3000.0}, {"diam", 8.5}});
        addRow("ffprof", {{"depth", 0.0}, {"puff", 0.2}, {"soff", 0.2}, {"tqff", 0.2}, {"calc", true}});
        addRow("string", {{"seq", 1.0},
                          {"type", "BIT"},
                          {"length", 1.0},
                          {"pod", 8.5},
                          {"pid", 2.0},
                          {"tjod", 8.5},
                          {"tjid", 2.0},
                          {"airwt", 100.0},
                          {"efa", 0.6}});
        addRow("string", {{"seq", 2.0},
                          {"type", "DC"},
                          {"length", 600.0},
                          {"pod", 6.5},
                          {"pid", 2.8125},
                          {"tjod", 6.5},
                          {"tjid", 2.8125},
                          {"airwt", 91.0},
                          {"material", "STEEL"},
                          {"tjmat", "STEEL"}});
        // The length is far more than the well needs, so pipe reaches the surface at each depth
        // used here. At 9000 the bit and collars take 601, which leaves 8399 to this row.
        addRow("string", {{"seq", 3.0},
                          {"type", "DP"},
                          {"length", 99999.0},
                          {"pod", 5.0},
                          {"pid", 4.276},
                          {"tjod", 6.625},
                          {"tjid", 3.25},
                          {"tjodpc", 5.0},
                          {"tjidpc", 5.0},
                          {"airwt", 21.9},
                          {"material", "STEEL"},
                          {"tjmat", "STEEL"}});
        addRow("path", {{"depth", 0.0}});
        addRow("path", {{"depth", 2000.0}});
        addRow("path", {{"depth", 4000.0}, {"inc", 50.0}, {"azi", 350.0}});
        // The azimuth passes through north between the last two stations: from 350 to 20 is a turn
        // of 30 degrees, while plain subtraction would give 330.
        addRow("path", {{"depth", 9000.0}, {"inc", 50.0}, {"azi", 20.0}});
    }
};

// Pairs a kind's code with the calls that select its series. The code is also the table name
// prefix, so "df" leads to dfprof and dfsurf. The lambdas must stay without captures to convert to
// a plain function pointer.
struct Kind {
    const char* code;
    void (*series)(TadState&);
};

// The mixed kinds rf, rw and ro combine tad_rpmropseries, its last two flags false, with one other
// series call. The kinds rr and rs make that call alone, each with a different one of the two
// flags set.
const Kind kKinds[] = {
    {"df", [](TadState& s) { tad_ffseries(s, true); }},
    {"dw", [](TadState& s) { tad_wobseries(s, true); }},
    {"do", [](TadState& s) { tad_opullseries(s, true); }},
    {"rf",
     [](TadState& s) {
         tad_ffseries(s, true);
         tad_rpmropseries(s, true, false, false);
     }},
    {"rw",
     [](TadState& s) {
         tad_rpmropseries(s, true, false, false);
         tad_wobseries(s, true);
     }},
    {"ro",
     [](TadState& s) {
         tad_rpmropseries(s, true, false, false);
         tad_opullseries(s, true);
     }},
    {"rr", [](TadState& s) { tad_rpmropseries(s, true, true, false); }},
    {"rs", [](TadState& s) { tad_rpmropseries(s, true, false, true); }},
};

TEST_F(TadResultsTest, ARunWritesEveryKindAndTheApparentWobTables) {
    TadState s;
    tad_initsurf(s, 20);
    ASSERT_TRUE(tad_load(s, readCalcInputs()).ok());
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.code);
        // One state serves all eight kinds, so this comes before each kind makes its own choice.
        tad_setseries(s);
        k.series(s);
        int r = 0;
        // Steps of 1000 are exact in a double, so the loop does reach 9000. It fills rows 0 to 9
        // and leaves r at 10, which is why r - 1 is passed as the last row below.
        for (double d = 0; d <= 9000; d += 1000, ++r)
            ASSERT_TRUE(tad_calc(s, r, d).ok());
        const QString code = QString::fromLatin1(k.code);
        data::Dataset& prof = data::table(code + "prof");
        data::Dataset& surf = data::table(code + "surf");
        tad_writeprof(s, prof);
        tad_writesurf(s, surf, r - 1);
        ASSERT_TRUE(data::savescen(prof, code + "prof").ok());
        ASSERT_TRUE(data::savescen(surf, code + "surf").ok());

        EXPECT_EQ(prof.recordCount(), int(s.prof.size()));
        prof.first();
        EXPECT_DOUBLE_EQ(prof.asFloat("depth"), 0.0); // from the surface down
        // The state keeps its profile from the bit up and the table runs from the surface down, so
        // the first record matches back(). Column numbers start at 1 and array indexes at 0: puw3
        // is puw[2].
        EXPECT_DOUBLE_EQ(prof.asFloat("puw3"), s.prof.back().puw[2]);
        EXPECT_DOUBLE_EQ(prof.asFloat("row5"), s.prof.back().rob[4]);
        prof.last();
        EXPECT_DOUBLE_EQ(prof.asFloat("depth"), 9000.0);
        ASSERT_EQ(surf.recordCount(), 10);
        surf.last();
        EXPECT_DOUBLE_EQ(surf.asFloat("depth"), 9000.0);
        EXPECT_DOUBLE_EQ(surf.asFloat("sow1"), s.surf[9].sow[0]);
        EXPECT_DOUBLE_EQ(surf.asFloat("awb2"), s.surf[9].awb[1]);
        EXPECT_TRUE(QFile::exists(scen + code + "surf.zkv"));
    }
    // The five cases of the WOB kind differ; those of the drag on friction kind rise with the factor.
    EXPECT_LT(s.surf[9].sow[4], s.surf[9].sow[0]);

    // Both tables go through the same steps and differ in the flag given to tad_wobstart, which is
    // true for rfwob. The state still holds the last kind from the loop above, so the inputs are
    // loaded again for each table.
    for (const char* table : {"dfwob", "rfwob"}) {
        SCOPED_TRACE(table);
        data::Dataset& wob = data::table(QString::fromLatin1(table));
        ASSERT_TRUE(tad_load(s, readCalcInputs()).ok());
        tad_setdepth(s, 8000);
        ASSERT_TRUE(tad_wobstart(s, wob, QByteArray(table) == "rfwob", 8000).ok());
        for (double w : {10000.0, 20000.0})
            ASSERT_TRUE(tad_wobrow(s, wob, w).ok());
        // tad_wobstart writes the zero weight record itself; the two weights in the loop add the
        // other two.
        ASSERT_EQ(wob.recordCount(), 3);
        wob.first();
        EXPECT_DOUBLE_EQ(wob.asFloat("actwob"), 0.0);
        for (int c = 1; c <= 5; ++c)
            EXPECT_DOUBLE_EQ(wob.asFloat(QStringLiteral("appwob%1").arg(c)), 0.0);
        wob.next();
        EXPECT_GT(wob.asFloat("appwob1"), 0.0);
        EXPECT_LT(wob.asFloat("appwob5"), wob.asFloat("appwob1")); // more friction hides more WOB
        // Friction can only take weight away, so the apparent value may not exceed the 10000
        // applied in this record.
        EXPECT_LE(wob.asFloat("appwob1"), 10000.0);
    }
}

TEST_F(TadResultsTest, TraceFilesHoldTheLastCalculation) {
    TadState s;
    tad_initsurf(s, 2);
    ASSERT_TRUE(tad_load(s, readCalcInputs()).ok());
    for (const char* f : {"path.txt", "hole.txt", "string.txt"})
        EXPECT_TRUE(QFile::exists(scen + f)) << f;
    const QList<QByteArray> path = test::readAll(scen + "path.txt").split('\n');
    EXPECT_EQ(path[0], "No\tdepth\tinc\tazi\tnorth\teast\ttvd");
    // Loading alone writes this file, with north, east and tvd still at zero. Stations are
    // numbered from 0 after the header line, so the one at 4000 is number 2 on line index 3.
    EXPECT_EQ(path[3], "   2\t 4000.00\t  50.000\t 350.000\t    0.00\t    0.00\t    0.00");
    const QList<QByteArray> str = test::readAll(scen + "string.txt").split('\n');
    EXPECT_EQ(str[1].split('\t').size(), 43);

    ASSERT_TRUE(tad_calc(s, 0, 5000).ok());
    EXPECT_FALSE(QFile::exists(scen + "tadprofile.txt")); // pending within a run
    ASSERT_TRUE(tad_calc(s, 1, 6000).ok());
    Cases pu, so, tq;
    // After this call the profile trace is on disk, and it shows the calculation at 6000, not the
    // earlier one at 5000.
    tad_surfloads(s, pu, so, tq);
    const QList<QByteArray> prof = test::readAll(scen + "tadprofile.txt").split('\n');
    EXPECT_EQ(prof[0], "No\tdepth\ttvd\tinc\tazi\thole\tstring");
    EXPECT_TRUE(prof[1].startsWith("   0\t 6000.00\t"));
    EXPECT_EQ(prof.size(), qsizetype(s.prof.size()) + 3); // header, nodes, empty line, end
    const QList<QByteArray> steps = test::readAll(scen + "zelkorcalcsteps.txt").split('\n');
    EXPECT_TRUE(steps[0].startsWith("  e      Top ft length ft   Hole Diam Pipe OD   1   obt   1   rob"));
    EXPECT_EQ(steps[1].left(3), "  1");
    // The fixed columns take 45 characters and each of the five cases takes 20, ten for obt and
    // ten for rob, so a row is 145 wide.
    EXPECT_EQ(steps[1].size(), 3 + 12 + 10 + 10 + 10 + 5 * 20);
    EXPECT_EQ(steps[steps.size() - 3], steps[0]);
}

// A run holding its traces writes nothing while it computes a kind and an
// apparent-WOB table; letting go writes what the last calculation wrote
// before, when every call replaced the files.
TEST_F(TadResultsTest, HeldTracesAreWrittenOnceWithTheLastCalculation) {
    const QStringList files{scen + "tadprofile.txt", scen + "zelkorcalcsteps.txt"};
    // An ASSERT that fails in here leaves only the lambda, and the test body carries on after the
    // call. The lambda must return void for ASSERT to compile.
    auto run = [&](TadState& s, bool hold) {
        tad_initsurf(s, 3);
        ASSERT_TRUE(tad_load(s, readCalcInputs()).ok());
        // Set before the first tad_calc, so that the hold covers the whole run.
        tad_holdtrace(s, hold);
        tad_setseries(s);
        tad_ffseries(s, true);
        for (int r = 0; r < 3; ++r)
            ASSERT_TRUE(tad_calc(s, r, 3000.0 * (r + 1)).ok());
        tad_writeprof(s, data::table("dfprof"));
        tad_writesurf(s, data::table("dfsurf"), 2);
        data::Dataset& wob = data::table("rfwob");
        tad_setdepth(s, 8000);
        ASSERT_TRUE(tad_wobstart(s, wob, true, 8000).ok());
        for (double w : {10000.0, 20000.0})
            ASSERT_TRUE(tad_wobrow(s, wob, w).ok());
    };
    TadState every;
    run(every, false);
    QList<QByteArray> last;
    for (const QString& f : files) {
        last << test::readAll(f);
        // Guards the comparison at the end, which two empty files would also pass.
        EXPECT_GT(last.back().count('\n'), 10) << f.toStdString();
        // The files must be gone before the second run, or the check that a held run writes
        // nothing would find these.
        QFile::remove(f);
    }

    TadState held;
    run(held, true);
    for (const QString& f : files)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    // Releasing the hold does the writing, with no further calculation in between.
    tad_holdtrace(held, false);
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(test::readAll(files[i]), last[i]) << files[i].toStdString();
}

} // namespace
