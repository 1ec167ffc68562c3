// The torque-and-drag planning run on a recording engine: the bit depths of
// every kind, the calling order, the tables written and saved, the failures.

#include "core/data/sysdirfixture.h"
#include "testpaths.h"
#include "data/tablesets.h"
#include "scenario/tadengine.h"
#include "scenario/tadplan.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <map>

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zelkor;
using namespace zelkor::scenario;

namespace {

std::vector<double> depthsOf(const std::vector<PlanRow>& rows) {
    std::vector<double> d;
    for (const PlanRow& r : rows)
        d.push_back(r.depth);
    return d;
}

ProgList listAt(std::initializer_list<double> depths) {
    ProgList l;
    for (double d : depths) {
        tprogrec p;
        p.depth = d;
        l.progarray.push_back(p);
    }
    l.lastprog = int(l.progarray.size()) - 1;
    return l;
}

// Records what the run asks of the engine; its surface rows hold the depths.
class RecordingEngine : public TadEngine {
public:
    QStringList calls;
    std::vector<double> surf;
    int surfSize = 0;
    Status loadStatus;
    double wob = 0;
    double wobDepth = 0;

    void initsurf(int rows) override {
        surfSize = rows;
        surf.assign(size_t(rows), -1);
        calls << QStringLiteral("initsurf %1").arg(rows);
    }
    Status load() override {
        calls << "load";
        return loadStatus;
    }
    void setseries() override { calls << "setseries"; }
    void ffseries(bool on) override { calls << QStringLiteral("ffseries %1").arg(on); }
    void wobseries(bool on) override { calls << QStringLiteral("wobseries %1").arg(on); }
    void opullseries(bool on) override { calls << QStringLiteral("opullseries %1").arg(on); }
    void rpmropseries(bool r, bool a, bool b) override {
        calls << QStringLiteral("rpmrop %1%2%3").arg(r).arg(a).arg(b);
    }
    void setrpmrop(double rpm, double rop) override { calls << QStringLiteral("setrpmrop %1 %2").arg(rpm).arg(rop); }
    void setwob(double w) override {
        wob = w;
        calls << QStringLiteral("setwob %1").arg(w);
    }
    void setopull(double) override {}
    void setfillmw(double mw) override { calls << QStringLiteral("fillmw %1").arg(mw); }
    void setwobs(const std::array<double, 5>& w) override { calls << QStringLiteral("setwobs %1").arg(w[0]); }
    void setopulls(const std::array<double, 5>&) override {}
    Status calc(int row, double depth) override {
        if (row < 0 || row >= surfSize)
            return Status::error("surface row out of range");
        surf[size_t(row)] = depth;
        calls << QStringLiteral("calc %1 %2 wob %3").arg(row).arg(depth).arg(wob);
        return {};
    }
    void writeprof(data::Dataset& out) override {
        out.emptyDataSet();
        out.append();
        out.setValue("depth", surf.empty() ? 0 : 1);
        out.post();
    }
    void writesurf(data::Dataset& out, int last) override {
        out.emptyDataSet();
        for (int r = 0; r <= last; ++r) {
            out.append();
            out.setValue("depth", surf[size_t(r)]);
            out.post();
        }
    }
    Status wobstart(bool reaming, double depth, data::Dataset& out) override {
        wobDepth = depth;
        calls << QStringLiteral("wobstart %1 %2").arg(reaming).arg(depth);
        out.emptyDataSet();
        return wobrow(0, out);
    }
    Status wobrow(double w, data::Dataset& out) override {
        out.append();
        out.setValue("depth", wobDepth);
        out.setValue("actwob", w);
        out.setValue("appwob1", w * 0.8);
        out.post();
        return {};
    }
    void holdtrace(bool hold) override { calls << QStringLiteral("holdtrace %1").arg(hold); }
};

std::vector<double> surfDepths(data::Dataset& ds) {
    std::vector<double> d;
    for (ds.first(); !ds.eof(); ds.next())
        d.push_back(ds.asFloat("depth"));
    return d;
}

} // namespace

TEST(TadPlanRows, TrippingStepsMergeProgrammePoints) {
    // Casing 1200 on steps of 500; 3000 is a step so no extra TD row.
    ProgList casingOnly = listAt({0, 1200, 3000});
    EXPECT_EQ(depthsOf(dragrows(3000, 500, casingOnly)),
              (std::vector<double>{0, 500, 1000, 1200, 1500, 2000, 2500, 3000}));
    ProgList deeper = listAt({0, 1200, 3050});
    EXPECT_EQ(depthsOf(dragrows(3050, 500, deeper)),
              (std::vector<double>{0, 500, 1000, 1200, 1500, 2000, 2500, 3000, 3050}));
    // A point on a step gives one row, with the point applied.
    std::vector<PlanRow> rows = dragrows(1000, 500, listAt({0, 500, 1000}));
    EXPECT_EQ(depthsOf(rows), (std::vector<double>{0, 500, 1000}));
    EXPECT_EQ(rows[1].point, 1);
    EXPECT_EQ(rows[2].point, -1); // the last entry (TD) is never applied
    // A point between the last step and TD is never applied.
    rows = dragrows(1050, 100, listAt({0, 500, 1020, 1050}));
    EXPECT_EQ(rows.back().depth, 1050);
    for (const PlanRow& r : rows)
        EXPECT_NE(r.point, 2);
    // trpint 0 means steps of 100.
    EXPECT_EQ(dragrows(300, 0, listAt({0})).size(), 4u);
}

TEST(TadPlanRows, ReamingStepsAroundTheCasing) {
    EXPECT_EQ(depthsOf(reamrows(3050, 1200, 500)),
              (std::vector<double>{0, 500, 1000, 1200, 1500, 2000, 2500, 3000, 3050}));
    // A casing on a step is computed twice.
    EXPECT_EQ(depthsOf(reamrows(3000, 1000, 500)), (std::vector<double>{0, 500, 1000, 1000, 1500, 2000, 2500, 3000}));
    // A casing below TD: no step past TD.
    EXPECT_EQ(depthsOf(reamrows(1000, 1500, 500)), (std::vector<double>{0, 500, 1000}));
}

TEST(TadPlanRows, ApparentWobSteps) {
    EXPECT_EQ(wobsteps(20, 5), (std::vector<double>{5, 10, 15, 20}));
    EXPECT_EQ(wobsteps(22, 5), (std::vector<double>{5, 10, 15, 20, 22}));
    EXPECT_EQ(wobsteps(4, 5), (std::vector<double>{4}));
    EXPECT_EQ(wobsteps(0.3, 0.1).size(), 3u); // no drift into an extra row
    EXPECT_TRUE(wobsteps(20, 0).empty());
    EXPECT_TRUE(wobsteps(1e9, 1e-3).empty()); // no endless loop
}

class TadPlanRun : public test::SysdirFixture {
protected:
    TadPlanInputs inputs() {
        TadPlanInputs in;
        in.td = 3000;
        in.casing = 1200;
        in.trpint = 500;
        in.ffmin = 0.15;
        in.ffinc = 0.05;
        in.prog.td = 3000;
        in.prog.casing = 1200;
        return in;
    }
    TadPlanHooks hooks() {
        TadPlanHooks h;
        h.progress = [this](const QString& t) { progress << t; };
        h.message = [this](const QString& t) { shown << t; };
        return h;
    }
    bool saved(const QString& name) { return QFileInfo::exists(scen + name + ".zkv"); }
    QStringList progress, shown;
};

TEST_F(TadPlanRun, DragAndReamingKindsWriteAndSaveTheirTables) {
    TadPlanInputs in = inputs();
    in.td = in.prog.td = 3050;
    in.kinds[0] = true; // DF
    in.kinds[3] = true; // RF
    RecordingEngine e;
    TadPlanResult r = tadplan(e, in, hooks());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.computed, (QStringList{"df", "rf"}));
    EXPECT_EQ(e.calls.mid(0, 5), (QStringList{"initsurf 16", "load", "holdtrace 1", "setseries", "ffseries 1"}));
    EXPECT_TRUE(e.calls.contains("rpmrop 100"));
    for (const char* t : {"dfprof", "dfsurf", "rfprof", "rfsurf"})
        EXPECT_TRUE(saved(t)) << t;
    EXPECT_FALSE(saved("dwsurf"));
    EXPECT_EQ(surfDepths(data::table("dfsurf")),
              (std::vector<double>{0, 500, 1000, 1200, 1500, 2000, 2500, 3000, 3050}));
    EXPECT_EQ(surfDepths(data::table("rfsurf")),
              (std::vector<double>{0, 500, 1000, 1200, 1500, 2000, 2500, 3000, 3050}));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.first().startsWith("Drag Risk on FF @ ")) << progress.first().toStdString();
    EXPECT_TRUE(progress.last().contains(" secs)")) << progress.last().toStdString();
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(TadPlanRun, ProgrammePointsSetTheWobOfTheRowsBelowThem) {
    TadPlanInputs in = inputs();
    in.td = in.prog.td = 1000;
    in.casing = in.prog.casing = 2000; // below TD: no casing point
    in.prog.wobint = true;
    in.prog.defaults.wob = 1;
    ProgRow a, b;
    a.depth = 0;
    a.values.wob = 10;
    b.depth = 750;
    b.values.wob = 20;
    in.prog.wob = {a, b};
    in.kinds[0] = true;
    RecordingEngine e;
    ASSERT_TRUE(tadplan(e, in, hooks()).ok);
    QStringList calcs = e.calls.filter("calc ");
    EXPECT_EQ(calcs, (QStringList{"calc 0 0 wob 10", "calc 1 500 wob 10", "calc 2 750 wob 20", "calc 3 1000 wob 20"}));
}

TEST_F(TadPlanRun, FailuresWriteNothingAfterThem) {
    TadPlanInputs in = inputs();
    in.kinds[0] = in.kinds[1] = true;

    in.td = 5; // shallower than 10
    RecordingEngine shallow;
    EXPECT_FALSE(tadplan(shallow, in, hooks()).ok);
    EXPECT_EQ(shown, QStringList{"Enter Depth"});
    EXPECT_TRUE(shallow.calls.isEmpty());

    in.td = 3000;
    shown.clear();
    RecordingEngine noLoad;
    noLoad.loadStatus = Status::error("No hole data defined");
    EXPECT_FALSE(tadplan(noLoad, in, hooks()).ok);
    EXPECT_EQ(shown, QStringList{"No hole data defined"});
    EXPECT_FALSE(noLoad.calls.contains("setseries"));
    EXPECT_FALSE(saved("dfsurf"));

    // DF without a friction-factor increment is skipped; DW still runs.
    shown.clear();
    in.ffinc = 0;
    RecordingEngine noFf;
    TadPlanResult r = tadplan(noFf, in, hooks());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.computed, QStringList{"dw"});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("Drag risk on FF calculation cancelled"));
    EXPECT_FALSE(saved("dfsurf"));
    EXPECT_TRUE(saved("dwsurf"));
}

TEST_F(TadPlanRun, AnalysisHindcastsTheMeasuredRowsThenForecastsToTd) {
    TadAnalInputs in;
    in.td = 1500;
    in.trpint = 100;
    in.ffmin = 0.15;
    in.ffinc = 0.05;
    in.mudwt = 1.0;
    in.kinds[0] = true; // DF
    in.kinds[5] = true; // RO: no analysis run
    MeasuredTad a, b, c;
    a.depth = 1000;
    a.wob = -999; // not measured: 0
    a.mudwt = 1.2;
    b.depth = 1100;
    b.wob = 20;
    b.reaming = true; // counts only with hcream
    b.rpm = 80.4;
    b.rop = 30;
    c.depth = 1250;
    c.wob = 25;
    in.measured = {a, b, c};
    RecordingEngine e;
    TadPlanResult r = tadanal(e, in, hooks());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.computed, QStringList{"df"});
    EXPECT_EQ(e.calls.first(), "initsurf 6");
    EXPECT_EQ(e.calls.filter("calc "), (QStringList{"calc 0 1000 wob 0", "calc 1 1100 wob 20", "calc 2 1250 wob 25",
                                                    "calc 3 1300 wob 25", "calc 4 1400 wob 25", "calc 5 1500 wob 25"}));
    // The scenario mud, then the measured 1.2, which the row without a mud keeps.
    EXPECT_EQ(e.calls.filter("fillmw"), (QStringList{"fillmw 1", "fillmw 1.2"}));
    EXPECT_FALSE(e.calls.contains("setrpmrop 80.4 30"));
    EXPECT_FALSE(saved("rosurf"));
    EXPECT_EQ(surfDepths(data::table("dfsurf")), (std::vector<double>{1000, 1100, 1250, 1300, 1400, 1500}));
    EXPECT_TRUE(progress.first().startsWith("Drag Risk FF Hindcast at ")) << progress.first().toStdString();
    EXPECT_TRUE(progress.last().startsWith("Drag Risk FF Forecast at ")) << progress.last().toStdString();

    // With hcream the measured reaming rotates DF at the measured (real) rpm; DO
    // forecasts on the scenario's forecast rotation, none when fcrpm is 0.
    in.hcream = true;
    in.kinds.fill(false);
    in.kinds[0] = in.kinds[2] = true;
    RecordingEngine h;
    ASSERT_TRUE(tadanal(h, in, hooks()).ok);
    EXPECT_TRUE(h.calls.contains("setrpmrop 80.4 30"));
    EXPECT_TRUE(h.calls.contains("setrpmrop 80 30")); // DO reads whole numbers
    const qsizetype forecast = h.calls.lastIndexOf("calc 2 1250 wob 25");
    EXPECT_EQ(h.calls.mid(forecast + 1, 3), (QStringList{"setseries", "opullseries 1", "rpmrop 000"}));
}

TEST_F(TadPlanRun, ApparentWobTablesAtTheWobDepth) {
    TadPlanInputs in = inputs();
    in.dacalc = in.racalc = true;
    in.wobmax = 22;
    in.wobinc = 5;
    in.wobdepth = 2500;
    RecordingEngine e;
    TadPlanResult r = tadplan(e, in, hooks());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.computed, (QStringList{"dfwob", "rfwob"}));
    EXPECT_TRUE(e.calls.contains("wobstart 0 2500"));
    EXPECT_TRUE(e.calls.contains("wobstart 1 2500"));
    // The trace files are held from the load on and written once, after the last table.
    EXPECT_EQ(e.calls.filter(QRegularExpression("^(load|holdtrace)")),
              (QStringList{"load", "holdtrace 1", "holdtrace 0"}));
    EXPECT_EQ(e.calls.last(), "holdtrace 0");
    data::Dataset& ra = data::table("rfwob");
    std::vector<double> act;
    for (ra.first(); !ra.eof(); ra.next())
        act.push_back(ra.asFloat("actwob"));
    EXPECT_EQ(act, (std::vector<double>{0, 5, 10, 15, 20, 22}));
    EXPECT_TRUE(saved("dfwob"));
    EXPECT_TRUE(saved("rfwob"));
}

// The standard cross plots follow the apparent-WOB tables; a plot the user owns
// or keeps stays, and the reaming table is computed all the same.
TEST_F(TadPlanRun, ApparentWobCrossPlotsUnlessUserOwnedOrKept) {
    TadPlanInputs in = inputs();
    in.dacalc = in.racalc = true;
    in.wobmax = 20;
    in.wobinc = 5;
    in.wobdepth = 2500;
    in.wobdepthtext = "2500";
    RecordingEngine e;
    TadPlanResult r = tadplan(e, in, hooks());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.plots, (QStringList{"DFAWOB", "RFAWOB"}));
    EXPECT_TRUE(saved("cplhdr"));
    EXPECT_TRUE(saved("cplcrv"));

    data::Dataset& hdr = data::table("cplhdr");
    ASSERT_TRUE(hdr.locate("plot", "DFAWOB"));
    EXPECT_EQ(hdr.asString("orient"), "L");
    EXPECT_EQ(hdr.asString("subtitle"), "Drag Risk on FF @ 2500" + data::units().lnlab());
    data::Dataset& gph = data::table("cplgph");
    ASSERT_TRUE(gph.locate("plot", "RFAWOB"));
    EXPECT_EQ(gph.asString("table"), "RFWOB");
    EXPECT_DOUBLE_EQ(gph.asFloat("ymax"), 20);
    EXPECT_DOUBLE_EQ(gph.asFloat("xmax"), 40);
    EXPECT_DOUBLE_EQ(gph.asFloat("yinc"), 5); // at most 10 divisions of 0..20
    QStringList curves;
    data::Dataset& crv = data::table("cplcrv");
    for (crv.first(); !crv.eof(); crv.next())
        if (crv.asString("plot") == "DFAWOB")
            curves << crv.asString("xfield") + " " + crv.asString("legend");
    EXPECT_EQ(curves, (QStringList{"APPWOB1 FF= 0.15", "APPWOB2 FF= 0.2", "APPWOB3 FF= 0.25", "APPWOB4 FF= 0.3",
                                   "APPWOB5 FF= 0.35"}));
    data::Dataset& note = data::table("cplnot");
    ASSERT_TRUE(note.locate("plot", "RFAWOB"));
    EXPECT_TRUE(note.asString("text").startsWith("Reaming RPM: ")) << note.asString("text").toStdString();
    EXPECT_FALSE(note.locate("plot", "DFAWOB"));

    // DFAWOB made the user's: left as it was, RFAWOB rewritten, both tables computed.
    ASSERT_TRUE(hdr.locate("plot", "DFAWOB"));
    hdr.edit();
    hdr.setValue("user", true);
    hdr.setValue("title", "Mine");
    hdr.post();
    in.wobdepthtext = "3000";
    in.wobmax = 30;
    r = tadplan(e, in, hooks());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.computed, (QStringList{"dfwob", "rfwob"}));
    EXPECT_EQ(r.plots, QStringList{"RFAWOB"});
    ASSERT_TRUE(hdr.locate("plot", "DFAWOB"));
    EXPECT_EQ(hdr.asString("title"), "Mine");
    EXPECT_EQ(hdr.asString("subtitle"), "Drag Risk on FF @ 2500" + data::units().lnlab());
    ASSERT_TRUE(gph.locate("plot", "RFAWOB"));
    EXPECT_DOUBLE_EQ(gph.asFloat("ymax"), 30);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();

    // "Keep existing": neither plot is touched.
    in.keepplots = true;
    in.wobmax = 40;
    r = tadplan(e, in, hooks());
    EXPECT_TRUE(r.plots.isEmpty());
    ASSERT_TRUE(gph.locate("plot", "RFAWOB"));
    EXPECT_DOUBLE_EQ(gph.asFloat("ymax"), 30);
}

namespace {

// Computes on worker threads (it forks) and fails at one depth with a message
// composed as the engine composes its own.
class FailingForkEngine : public RecordingEngine {
public:
    explicit FailingForkEngine(double failAt) : failAt_(failAt) {}
    Status calc(int row, double depth) override {
        if (depth >= failAt_)
            return Status::error(data::translatetext("No data in hole array"));
        return RecordingEngine::calc(row, depth);
    }
    std::unique_ptr<TadEngine> fork() override { return std::make_unique<FailingForkEngine>(failAt_); }

private:
    double failAt_;
};

} // namespace

// Translation is never reached from the workers; the failure is translated
// once, on the calling thread, where the run reports it.
TEST_F(TadPlanRun, WorkerMessagesAreTranslatedOnTheCallingThread) {
    std::atomic<int> offThread{0};
    data::uiSink().translate = [&](const QString& t) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offThread;
        return "<" + t + ">";
    };
    TadPlanInputs in = inputs();
    in.kinds[0] = in.kinds[1] = true; // DF, DW side by side
    FailingForkEngine e(1500);
    TadPlanResult r = tadplan(e, in, hooks());
    data::uiSink().translate = nullptr;
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(offThread.load(), 0);
    EXPECT_EQ(shown, QStringList{"<No data in hole array>"});
    EXPECT_FALSE(saved("dfsurf"));
    EXPECT_EQ(e.calls.last(), "holdtrace 0"); // a run stopped by an error writes its traces all the same
}

namespace {

// The program's engine with forking refused, so the kinds run one after another.
class Sequential : public TadEngine {
public:
    explicit Sequential(std::unique_ptr<TadEngine> e) : e_(std::move(e)) {}
    void initsurf(int rows) override { e_->initsurf(rows); }
    Status load() override { return e_->load(); }
    void setseries() override { e_->setseries(); }
    void ffseries(bool on) override { e_->ffseries(on); }
    void wobseries(bool on) override { e_->wobseries(on); }
    void opullseries(bool on) override { e_->opullseries(on); }
    void rpmropseries(bool r, bool a, bool b) override { e_->rpmropseries(r, a, b); }
    void setrpmrop(double rpm, double rop) override { e_->setrpmrop(rpm, rop); }
    void setwob(double w) override { e_->setwob(w); }
    void setopull(double p) override { e_->setopull(p); }
    void setwobs(const std::array<double, 5>& w) override { e_->setwobs(w); }
    void setopulls(const std::array<double, 5>& p) override { e_->setopulls(p); }
    Status calc(int row, double depth) override { return e_->calc(row, depth); }
    void writeprof(data::Dataset& out) override { e_->writeprof(out); }
    void writesurf(data::Dataset& out, int last) override { e_->writesurf(out, last); }
    Status wobstart(bool r, double d, data::Dataset& out) override { return e_->wobstart(r, d, out); }
    Status wobrow(double w, data::Dataset& out) override { return e_->wobrow(w, out); }

private:
    std::unique_ptr<TadEngine> e_;
};

QList<QVariantList> rowsOf(data::Dataset& ds) {
    QList<QVariantList> out;
    for (int r = 1; r <= ds.recordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < ds.fieldCount(); ++f)
            row << ds.valueAt(r, f);
        out << row;
    }
    return out;
}

} // namespace

// The delivered example well on the program's engine: the kinds computed side
// by side give exactly the tables of a run that computes them one by one.
TEST(TadPlanExampleWell, KindsSideBySideMatchOneAfterAnother) {
    QTemporaryDir tmp;
    const QString sys = tmp.path() + "/";
    QDirIterator it(QStringLiteral(ZELKOR_SYSDIR_BUILD), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = sys + QDir(QStringLiteral(ZELKOR_SYSDIR_BUILD)).relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(f, target));
    }
    const QString scen = sys + "EXAMPLE/PLAN1/";
    QStringList shown;
    data::uiSink().message = [&](const QString& m) { shown << m; };
    data::getdirectories({sys, sys + "EXAMPLE/", scen, scen + "backup/", "P"});
    data::initdatasets();
    data::initunits();
    ASSERT_TRUE(data::loadscenario());
    TadPlanInputs in = readtadplaninputs();
    EXPECT_DOUBLE_EQ(in.td, 12000);
    in.kinds.fill(false);
    in.kinds[0] = in.kinds[1] = in.kinds[3] = in.kinds[6] = true; // DF DW RF RR
    in.dacalc = in.racalc = false;
    TadPlanHooks hooks;
    hooks.message = [&](const QString& m) { shown << m; };

    Sequential one(maketadengine());
    ASSERT_TRUE(tadplan(one, in, hooks).ok);
    std::map<QString, QList<QVariantList>> sequential;
    for (const char* t : {"dfsurf", "dwsurf", "rfsurf", "rrsurf", "rrprof"})
        sequential[t] = rowsOf(data::table(t));

    auto side = maketadengine();
    TadPlanResult r = tadplan(*side, in, hooks);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.computed, (QStringList{"df", "dw", "rf", "rr"}));
    for (const auto& [t, rows] : sequential) {
        EXPECT_GT(rows.size(), 100) << t.toStdString();
        EXPECT_TRUE(rowsOf(data::table(t)) == rows) << t.toStdString();
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    data::uiSink().message = nullptr;
    data::getdirectories({});
}
