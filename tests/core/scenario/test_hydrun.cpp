// The hydraulics and swab/surge runs: the bit depths of every kind, and runs on
// the fixture well that write and save the result tables, apply programme and
// measured values, and stop before writing anything when a load fails.

#include "calc/calcprofile.h"
#include "calc/hydcalcs.h"
#include "calc/sascalcs.h"
#include "core/calc/sasfixture.h"
#include "core/data/sysdirfixture.h"
#include "core/testutil.h"
#include "scenario/hydrun.h"
#include "scenario/runsteps.h"

#include <QFileInfo>

#include <limits>
#include <tuple>

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::scenario;

namespace {

std::vector<double> depthsOf(const std::vector<RunRow>& rows) {
    std::vector<double> d;
    for (const RunRow& r : rows)
        d.push_back(r.depth);
    return d;
}

std::vector<double> steps(double from, double to, double by) {
    std::vector<double> d;
    for (double x = from; x <= to + 1e-9; x += by)
        d.push_back(x);
    return d;
}

std::vector<double> join(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> d;
    for (const auto& p : parts)
        d.insert(d.end(), p.begin(), p.end());
    return d;
}

// The programme list of a scenario with TD 1000 and casing 500, and a mud
// programme whose rows lie at the given depths.
ProgList hydList(double casing, std::initializer_list<double> mud) {
    ProgInputs in;
    in.td = 1000;
    in.casing = casing;
    in.defaults.mwt = 10;
    in.mudprog = mud.size() > 0;
    for (double d : mud) {
        ProgRow r;
        r.depth = d;
        r.values.mwt = 12;
        in.mud.push_back(r);
    }
    return create_hprog_array(in);
}

TEST(HydRunRows, PlanningStepsMergeTheProgrammeAndEndAtTd) {
    // TD 1000, step 100, casing 500: the casing entry gives the 500 row.
    std::vector<RunRow> rows = hydplanrows(1000, 100, hydList(500, {}));
    EXPECT_EQ(depthsOf(rows), steps(0, 1000, 100));
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_GE(rows[5].point, 0); // 500 from the casing entry
    EXPECT_TRUE(rows.back().profile);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const RunRow& r) { return r.profile; }), 1);

    // A mud entry at 350 adds its row between 300 and 400.
    rows = hydplanrows(1000, 100, hydList(500, {0, 350}));
    EXPECT_EQ(depthsOf(rows), join({steps(0, 300, 100), {350}, steps(400, 1000, 100)}));
    EXPECT_GE(rows[4].point, 0);

    // TD within 0.001 of a step still ends with the profile at TD, on one row.
    rows = hydplanrows(1000.0005, 100, hydList(500, {}));
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_DOUBLE_EQ(rows.back().depth, 1000.0005);
    EXPECT_TRUE(rows.back().profile);

    // A step of 0 steps by 100.
    EXPECT_EQ(depthsOf(hydplanrows(300, 0, ProgList{})), steps(0, 300, 100));
}

TEST(HydRunRows, MudKindComputesTheCasingRowBesideTheSteps) {
    EXPECT_EQ(depthsOf(hydmudrows(1000, 500, 100)), join({steps(0, 500, 100), steps(500, 1000, 100)}));
    EXPECT_EQ(depthsOf(hydmudrows(1000, 550, 100)), join({steps(0, 500, 100), {550}, steps(600, 1000, 100)}));
    const std::vector<RunRow> rows = hydmudrows(1000, 550, 100);
    EXPECT_FALSE(rows[6].label); // the casing row has no progress line
    EXPECT_TRUE(rows.back().profile);
}

TEST(HydRunRows, AnalysisHindcastThenForecast) {
    struct Case {
        std::vector<double> measured;
        double td;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{1000, 1100, 1250}, 1500, {1000, 1100, 1250, 1300, 1400, 1500}},
        {{1000, 1200}, 1500, {1000, 1200, 1200, 1300, 1400, 1500}}, // 1200 on a step: measured, then forecast
        {{1000, 1500}, 1500, {1000, 1500, 1500}},                   // the last measured depth is TD
        {{}, 300, {0, 100, 200, 300}},
        {{1000, 1600}, 1500, {1000, 1600, 1500}}, // measured beyond TD: no forecast step
    };
    for (const Case& c : cases) {
        const std::vector<RunRow> rows = analysisrows(c.measured, c.td, 100);
        EXPECT_EQ(depthsOf(rows), c.expected);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].point, i < c.measured.size() ? int(i) : -1);
            EXPECT_EQ(rows[i].profile, i + 1 == rows.size());
        }
    }
}

TEST(HydRunRows, SwabSurgeStartBelowTheSurfaceAndComputeTheCasing) {
    EXPECT_EQ(depthsOf(sasrows(1000, 450, 100)), join({steps(100, 400, 100), {450}, steps(500, 1000, 100)}));
    EXPECT_EQ(sasrows(1000, 450, 100).size(), 11u);
    EXPECT_EQ(depthsOf(sasrows(1000, 500, 100)), join({steps(100, 500, 100), steps(500, 1000, 100)}));
    EXPECT_EQ(depthsOf(sasrows(1000, 0, 100)), join({{0}, steps(100, 1000, 100)}));
}

class HydRunTables : public test::SysdirFixture {
protected:
    TadPlanHooks hooks() {
        TadPlanHooks h;
        h.progress = [this](const QString& t) { progress << t; };
        h.message = [this](const QString& t) { shown << t; };
        return h;
    }
    bool saved(const QString& name) { return QFileInfo::exists(scen + name + ".zkv"); }
    static std::vector<double> column(const char* table, const char* field) {
        data::Dataset& ds = data::table(table);
        std::vector<double> v;
        for (ds.first(); !ds.eof(); ds.next())
            v.push_back(ds.asFloat(field));
        return v;
    }
    HydRunInputs planInputs() {
        HydRunInputs in;
        in.td = 10000;
        in.casing = 5000;
        in.trpint = 1000;
        in.flowmin = 300;
        in.flowinc = 100;
        in.prog.td = 10000;
        in.prog.casing = 5000;
        return in;
    }
    // A mud programme that weighs the scenario's mud up by 1.5 from 6,550 ft, a
    // depth between two steps, with 20 % higher readings.
    static calc::ProgInputs mudProgramme(const calc::ScenarioValues& sc, calc::ProgInputs prog) {
        prog.mudprog = true;
        calc::ProgRow base, heavy;
        heavy.depth = 6550;
        for (auto [v, mw, f] : {std::tuple{&base.values, 0.0, 1.0}, {&heavy.values, 1.5, 1.2}}) {
            v->mwt = sc.num("mudwt") + mw;
            v->r600 = sc.num("rpm600") * f;
            v->r300 = sc.num("rpm300") * f;
            v->r200 = sc.num("rpm200") * f;
            v->r100 = sc.num("rpm100") * f;
            v->r6 = sc.num("rpm6") * f;
            v->r3 = sc.num("rpm3") * f;
        }
        prog.mud = {base, heavy};
        return prog;
    }
    QStringList progress, shown;
};

TEST_F(HydRunTables, PlanningWritesAndSavesEachKindsTables) {
    HydRunInputs in = planInputs();
    in.kinds = {true, true, false, false, false}; // HF, HM
    const RunResult r = hydplan(test::hydWell(), in, hooks());
    ASSERT_TRUE(r.ok) << shown.join('|').toStdString();
    EXPECT_EQ(r.computed, (QStringList{"hf", "hm"}));
    for (const char* t : {"hfprof", "hfsurf", "hmprof", "hmsurf"})
        EXPECT_TRUE(saved(t)) << t;
    EXPECT_FALSE(saved("hssurf"));
    EXPECT_EQ(column("hfsurf", "depth"), steps(0, 10000, 1000));
    EXPECT_EQ(column("hmsurf", "depth"), join({steps(0, 5000, 1000), steps(5000, 10000, 1000)}));
    // Five flows at TD: the ECD rises with the flow; the profile reaches TD.
    const std::vector<double> last = {data::table("hfsurf").asFloat("ecd1"), data::table("hfsurf").asFloat("ecd5")};
    EXPECT_GT(last[1], last[0]);
    EXPECT_GT(last[0], 10.0);
    EXPECT_DOUBLE_EQ(column("hfprof", "depth").back(), 10000);
    // The program's module keeps the last kind's state at TD.
    ASSERT_FALSE(calc::hyd().profile.empty());
    EXPECT_DOUBLE_EQ(calc::hyd().profile.back().depth, 10000);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.last().startsWith("Hydraulics Risk on mud @ ")) << progress.last().toStdString();
    EXPECT_TRUE(progress.last().endsWith(" secs)"));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
}

TEST_F(HydRunTables, FailuresWriteNothing) {
    HydRunInputs in = planInputs();
    in.kinds = {true, true, false, false, false};

    // HF without its flow increment is skipped with the message; HM runs.
    in.flowinc = 0;
    RunResult r = hydplan(test::hydWell(), in, hooks());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.computed, QStringList{"hm"});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Flow minimum or increment not defined."));
    EXPECT_FALSE(saved("hfsurf"));

    // A failed load: the message, a failure, no table.
    shown.clear();
    QFile::remove(scen + "hmsurf.zkv");
    calc::CalcInputs noHole = test::hydWell();
    noHole.hole.clear();
    r = hydanal(noHole, in, hooks());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(shown, QStringList{"No hole data defined"});
    EXPECT_FALSE(saved("hmsurf"));

    shown.clear();
    in.td = 5;
    EXPECT_FALSE(hydplan(test::hydWell(), in, hooks()).ok);
    EXPECT_EQ(shown, QStringList{"Enter Depth"});
}

// A kind whose arithmetic gave a value that is not a number stops with the
// quantity named: neither of its tables is written, and both keep the results
// of the last good run in memory too.
TEST_F(HydRunTables, AKindWithAValueThatIsNotANumberWritesNoTable) {
    HydRunInputs in = planInputs();
    in.kinds = {true, false, false, false, false};
    ASSERT_TRUE(hydplan(test::hydWell(), in, hooks()).ok);
    const std::vector<double> ecd = column("hfprof", "ecd1"), depths = column("hfsurf", "depth");
    const QDateTime written = QFileInfo(scen + "hfprof.zkv").lastModified();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        for (const char* code : {"hf", "hs"}) {
            const Status st = runsteps::writekind(code, [&](data::Dataset& prof, data::Dataset& surf) {
                for (data::Dataset* ds : {&prof, &surf}) {
                    ds->emptyDataSet();
                    for (int r = 0; r < 3; ++r) {
                        ds->append();
                        ds->setValue("depth", 100.0 * r);
                        ds->setValue("ecd1", ds == &surf && r == 2 ? bad : 10.5);
                        ds->post();
                    }
                }
            });
            ASSERT_FALSE(st.ok()) << code;
            EXPECT_EQ(st.message(), QString("The calculation gave a value that is not a number: table %1surf, row 3, "
                                            "field ECD1")
                                        .arg(code));
        }
    EXPECT_EQ(QFileInfo(scen + "hfprof.zkv").lastModified(), written);
    EXPECT_EQ(column("hfprof", "ecd1"), ecd);
    EXPECT_EQ(column("hfsurf", "depth"), depths);
    EXPECT_FALSE(saved("hsprof"));
    EXPECT_FALSE(saved("hssurf"));
    EXPECT_EQ(data::table("hsprof").recordCount(), 0);
    // Any other save of a result table refuses it as well; other tables keep
    // writing such a value as an empty cell.
    data::Dataset& hs = data::table("hssurf");
    hs.append();
    hs.setValue("ecd2", -std::numeric_limits<double>::infinity());
    hs.post();
    EXPECT_EQ(data::savescen(hs, "hssurf").message(),
              "The calculation gave a value that is not a number: table hssurf, row 1, field ECD2");
    EXPECT_FALSE(saved("hssurf"));
}

TEST_F(HydRunTables, AnalysisAppliesTheMeasuredValues) {
    HydRunInputs in = planInputs();
    in.trpint = 500;
    in.kinds = {true, true, false, false, false}; // HF, HM
    MeasuredHyd a, b, c;
    a.depth = 6000;
    a.flow = 400;
    b.depth = 6500;
    b.mudwt = 12; // HF takes the measured mud, HM keeps its series
    c.depth = 7250;
    c.flow = -999; // not measured: the previous flow stays
    in.measured = {a, b, c};
    const RunResult r = hydanal(test::hydWell(), in, hooks());
    ASSERT_TRUE(r.ok) << shown.join('|').toStdString();
    EXPECT_EQ(column("hfsurf", "depth"), (std::vector<double>{6000, 6500, 7250, 7500, 8000, 8500, 9000, 9500, 10000}));
    const std::vector<double> hfEsd = column("hfsurf", "esd1");
    EXPECT_NEAR(hfEsd[0], 10, 0.05);
    EXPECT_NEAR(hfEsd[1], 12, 0.05);
    EXPECT_NEAR(hfEsd.back(), 12, 0.05); // the forecast keeps the last measured mud
    const std::vector<double> hmEsd = column("hmsurf", "esd3");
    EXPECT_NEAR(hmEsd[1], 10, 0.05);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.last().startsWith("Hydraulics Risk on mud @ ")) << progress.last().toStdString();
}

// A profile recalculated at the run's own final bit depth (the result window's
// "TD", a plot's profile) is the profile the run wrote, whatever the options of
// the hydraulics page: a circulating sub of each type, managed pressure, an
// applied surface pressure, a mud programme.
TEST_F(HydRunTables, RecalculationAtTheRunsDepthReproducesItsProfile) {
    HydRunInputs in = planInputs();
    in.kinds = {true, true, true, true, true};
    const calc::ScenarioValues sc = test::hydWell().scen;
    const calc::ProgInputs programme = mudProgramme(sc, in.prog);
    using Values = std::vector<std::pair<const char*, QVariant>>;
    const std::pair<const char*, Values> options[] = {
        {"none", {}},
        {"percentage through the sub",
         {{"bytype", 2}, {"bylfb", 700}, {"byefa", 0.6}, {"byflowpc", 30}, {"byflowmax", 0}}},
        {"flow through the sub",
         {{"bytype", 1}, {"bylfb", 700}, {"byefa", 0.6}, {"byflowpc", 150}, {"byflowmax", 120}}},
        {"sub balanced by pressure", {{"bytype", 3}, {"bylfb", 700}, {"byefa", 0.5}}},
        {"managed pressure", {{"dapc", true}, {"targloc", "B"}, {"targecd", 13}}},
        {"applied pressure", {{"fixap", true}, {"chkfix", 150}}},
        {"mud programme", {}},
    };
    for (const auto& [name, values] : options) {
        calc::CalcInputs ein = test::hydWell();
        for (const auto& [f, v] : values)
            ein.scen.set(QString::fromLatin1(f), v);
        const bool withProgramme = std::string(name) == "mud programme";
        in.prog = ein.prog = withProgramme ? programme : planInputs().prog;
        const RunResult r = hydplan(ein, in, hooks());
        ASSERT_TRUE(r.ok) << name << shown.join('|').toStdString();
        ASSERT_EQ(r.computed.size(), 5) << name;
        if (withProgramme) { // the heavier mud reached TD in the run
            EXPECT_NEAR(column("hfprof", "esd1").back(), sc.num("mudwt") + 1.5, 1e-3);
        }
        for (const QString& code : r.computed) {
            const QString table = code + "prof";
            data::Dataset& run = data::table(table);
            data::Dataset again(table);
            ASSERT_TRUE(data::definetable(again, table));
            calc::HydState st;
            ASSERT_TRUE(calc::hydprofileIn(st, ein, table, 10000, again).ok());
            const QStringList differ = test::tabledifferences(run, again);
            EXPECT_TRUE(differ.isEmpty())
                << name << " " << table.toStdString() << ": " << differ.mid(0, 3).join("; ").toStdString();
        }
    }
}

class SasRunTables : public HydRunTables {
protected:
    SasRunInputs sasInputs() {
        SasRunInputs in;
        in.td = 10000;
        in.casing = 4500;
        in.trpint = 1000;
        in.speedmin = 50;
        in.speedinc = 25;
        return in;
    }
};

TEST_F(SasRunTables, SurgeOnlyWritesTheSurgeTables) {
    SasRunInputs in = sasInputs();
    in.kinds = {true, true, false};
    in.surge = true;
    const RunResult r = sasplan(test::sasWell(), in, hooks());
    ASSERT_TRUE(r.ok) << shown.join('|').toStdString();
    EXPECT_EQ(r.computed, (QStringList{"uv", "um"}));
    EXPECT_TRUE(saved("uvsurf"));
    EXPECT_TRUE(saved("umprof"));
    EXPECT_FALSE(saved("wvsurf"));
    EXPECT_EQ(column("uvsurf", "depth"), join({steps(1000, 4000, 1000), {4500}, steps(5000, 10000, 1000)}));
    // Faster strings surge harder.
    data::Dataset& uv = data::table("uvsurf");
    uv.last();
    EXPECT_GT(uv.asFloat("ecd5"), uv.asFloat("ecd1"));
    EXPECT_GT(uv.asFloat("ecd1"), 10.0);
    EXPECT_TRUE(progress.last().startsWith("Surge and Swab Risk on Mud @ ")) << progress.last().toStdString();
}

// Swab and surge take the mud programme, as the hydraulics do: the heavier mud
// reaches TD, and a profile recalculated at TD is the run's.
TEST_F(SasRunTables, MudProgrammeAppliedAndReproducedAtTd) {
    SasRunInputs in = sasInputs();
    in.kinds = {true, true, true};
    in.surge = in.swab = true;
    calc::CalcInputs ein = test::sasWell();
    in.prog.td = in.td;
    in.prog.casing = in.casing;
    in.prog = ein.prog = mudProgramme(ein.scen, in.prog);
    const RunResult r = sasplan(ein, in, hooks());
    ASSERT_TRUE(r.ok) << shown.join('|').toStdString();
    ASSERT_EQ(r.computed, (QStringList{"uv", "wv", "um", "wm", "uh", "wh"}));
    data::Dataset& uv = data::table("uvsurf");
    uv.first();
    EXPECT_NEAR(uv.asFloat("esd1"), ein.scen.num("mudwt"), 1e-3); // 1,000 ft: the base mud
    uv.last();
    EXPECT_NEAR(uv.asFloat("esd1"), ein.scen.num("mudwt") + 1.5, 1e-3);
    for (const QString& code : r.computed) {
        const QString table = code + "prof";
        data::Dataset again(table);
        ASSERT_TRUE(data::definetable(again, table));
        calc::SasState st;
        ASSERT_TRUE(calc::sasprofileIn(st, ein, table, in.td, again).ok());
        const QStringList differ = test::tabledifferences(data::table(table), again);
        EXPECT_TRUE(differ.isEmpty()) << table.toStdString() << ": " << differ.mid(0, 3).join("; ").toStdString();
    }
}

TEST_F(SasRunTables, RefusalsAndFailures) {
    SasRunInputs in = sasInputs();
    in.kinds = {true, true, false};
    EXPECT_FALSE(sasplan(test::sasWell(), in, hooks()).ok); // no direction
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Select at least one of Surge and/or Swab"));

    // SV without its velocity increment is skipped; SM runs in both directions.
    shown.clear();
    in.surge = in.swab = true;
    in.speedinc = 0;
    RunResult r = sasplan(test::sasWell(), in, hooks());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.computed, (QStringList{"um", "wm"}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("String Velocity minimum or increment not defined."));

    shown.clear();
    QFile::remove(scen + "umsurf.zkv");
    in.speedinc = 25;
    calc::CalcInputs noString = test::sasWell();
    noString.string.clear();
    EXPECT_FALSE(sasplan(noString, in, hooks()).ok);
    EXPECT_EQ(shown, QStringList{"No string data defined"});
    EXPECT_FALSE(saved("umsurf"));
}

} // namespace
