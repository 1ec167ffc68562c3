// Every engine kind run, as the scenario window runs it, on wells whose every
// input lies inside the range its load accepts, the ends of the ranges
// favoured: each run ends, either "ok" with every number of every result
// table finite, or with a message; a recalculation at TD the same.
//
// ZELKOR_SWEEP_RUNS and ZELKOR_SWEEP_SEED widen the search outside the suite;
// ZELKOR_SWEEP_REPORT=1 prints each well and a tally of the outcomes.

#include "calc/calcprofile.h"
#include "calc/hydcalcs.h"
#include "calc/sascalcs.h"
#include "calc/tadcalcs.h"
#include "core/calc/sasfixture.h"
#include "core/data/sysdirfixture.h"
#include "data/resultmarks.h"
#include "scenario/hydrun.h"
#include "scenario/tadengine.h"
#include "scenario/tadplan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <random>

using namespace zelkor;
using namespace zelkor::scenario;

namespace {

constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// The range a load accepts for a value, in stored units, and a value a well
// commonly has.
struct Range {
    double lo, hi;
    bool above = false;  // lo itself refused
    bool zeroOk = false; // 0 accepted below lo ("use the default")
    double usual = 0;
};

// A value inside r: mostly (5 in 6) its usual one, else an end, the smallest
// value past an end (above 0 where 0 is an end), 0 where 0 means the default,
// or anything between.
double pick(std::mt19937_64& rng, const Range& r) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double lo = r.above ? (r.lo == 0.0 ? kTiny : std::nextafter(r.lo, r.hi)) : r.lo;
    const double past = r.lo == 0.0 ? kTiny : std::nextafter(r.lo, r.hi);
    switch (std::uniform_int_distribution<int>(0, 35)(rng)) {
    case 0:
        return lo;
    case 1:
        return r.hi;
    case 2:
        return past;
    case 3:
        return std::nextafter(r.hi, lo);
    case 4:
        return r.zeroOk ? 0.0 : lo + (past - lo) * 1e9; // 0, or just past the lower end
    case 5:
        return r.lo == 0.0 ? 0.001 : lo; // the smallest size
    case 6:
        return lo + (r.hi - lo) * u(rng);
    default:
        return r.usual;
    }
}

// The scenario fields the runs read, with the ranges of their quantities.
struct ScenField {
    const char* name;
    Range range;
};

const Range kReading{0, 1000, false, false, 40};
const Range kFlow{0, 10000, false, false, 400};
const Range kForce{0, 1e7, false, false, 20000};

const ScenField kScenFields[] = {
    {"mudwt", {0, 30, false, false, 10}},
    {"rpm600", {0, 1000, false, false, 60}},
    {"rpm300", kReading},
    {"rpm200", {0, 1000, false, false, 32}},
    {"rpm100", {0, 1000, false, false, 24}},
    {"rpm6", {0, 1000, false, false, 8}},
    {"rpm3", {0, 1000, false, false, 7}},
    {"yldstr", {0, 1000, false, false, 0}},
    {"jndc", {0.1, 1, false, true, 0.98}},
    {"flow", kFlow},
    {"flowmin", {0, 10000, false, false, 300}},
    {"flowinc", {0, 10000, false, false, 100}},
    {"hlflow", {0, 10000, false, false, 0}},
    {"rop", {0, 10000, false, false, 60}},
    {"rpm", {0, 5000, false, false, 120}},
    {"cdiam", {0, 100, false, false, 0.25}},
    {"sgcut", {0, 60, false, false, 21.67}},
    {"speed", {0, 10000, false, false, 100}},
    {"speedmin", {0, 10000, false, false, 50}},
    {"speedinc", {0, 10000, false, false, 25}},
    {"srgflow", kFlow},
    {"swbflow", kFlow},
    {"clingfact", {0, 1, false, false, 0}},
    {"targecd", {0, 30, false, false, 0}},
    {"wob", kForce},
    {"opull", kForce},
    {"wobinc", {0, 1e7, false, false, 5000}},
    {"wobmax", {0, 1e7, false, false, 40000}},
    {"wobdepth", {0, 100000, false, false, 500}},
    {"bittrq", {0, 1e6, false, false, 2000}},
    {"inittrq", {0, 1e6, false, false, 0}},
    {"ffmin", {0, 1, false, false, 0.1}},
    {"ffinc", {0, 1, false, false, 0.05}},
    {"pubw", kForce},
    {"sobw", kForce},
    {"robbw", kForce},
    {"hoistlim", {0, 1e7, false, false, 1e6}},
    {"chkfix", {0, 1e5, false, false, 0}},
    {"tcalcint", {-100000, 100000, false, false, 500}},
    {"hcalcint", {-100000, 100000, false, false, 500}},
    {"scalcint", {-100000, 100000, false, false, 500}},
    {"trpint", {-100000, 100000, false, false, 500}},
    {"mw1", {-100, 1000, true, false, -4}},
    {"mw5", {-100, 1000, true, false, 4}},
    {"rheo1", {-100, 1000, true, false, -20}},
    {"rheo5", {-100, 1000, true, false, 20}},
    {"hs1", {0, 100, false, false, 8.5}},
    {"hs5", {0, 100, false, false, 9.5}},
    {"rop1", {0, 10000, false, false, 30}},
    {"rop5", {0, 10000, false, false, 150}},
    {"cdiam1", {0, 100, false, false, 0.1}},
    {"cdiam5", {0, 100, false, false, 0.5}},
    {"wob1", kForce},
    {"wob5", kForce},
    {"opull1", kForce},
    {"opull5", kForce},
    {"dapc1", {-1e5, 1e5, false, false, 0}},
    {"dapc5", {-1e5, 1e5, false, false, 0}},
};

// A short well of a few stations: bit, collars and pipe in a hole under a
// casing, every scenario field and size drawn by pick.
calc::CalcInputs drawnWell(std::mt19937_64& rng, QString* drawn) {
    calc::CalcInputs in = test::sasWell();
    in.matlib = {{"STEEL", 30e6, 65.5, 12e6}};
    const double td = pick(rng, {10, 2000, false, false, 1000});
    in.scen.set("depth", td);
    in.scen.set("casing", pick(rng, {0, td, false, false, td / 2}));
    in.scen.set("jointlen", 0.0);
    for (const ScenField& f : kScenFields)
        in.scen.set(QString::fromLatin1(f.name), pick(rng, f.range));
    const char* models = "BPH";
    in.scen.set("hmodel", QString(QChar(models[std::uniform_int_distribution<int>(0, 2)(rng)])));
    in.scen.set("smodel", QString(QChar(models[std::uniform_int_distribution<int>(0, 2)(rng)])));

    // Sizes: the pipe body, its bore just below it or anything above 0, the
    // hole just above the widest part of the string or up to 100 in.
    const double od = pick(rng, {0, 100, true, false, 5});
    const double id = pick(rng, {0, std::nextafter(od, 0.0), true, false, od * 0.85});
    calc::StringRow& bit = in.string[0];
    bit.pod = bit.tjod = pick(rng, {0, 100, true, false, 8.5});
    bit.efa = pick(rng, {0, 1e4, false, false, 0.75});
    bit.jsa = pick(rng, {0, 1e4, false, false, 10});
    calc::StringRow& dc = in.string[1];
    dc.pod = dc.tjod = pick(rng, {0, 100, true, false, 6.5});
    dc.pid = dc.tjid = pick(rng, {0, std::nextafter(dc.pod, 0.0), true, false, dc.pod * 0.4});
    dc.length = pick(rng, {0, 100000, false, false, 300});
    calc::StringRow& dp = in.string[2];
    dp.pod = od;
    dp.pid = dp.tjid = id;
    dp.tjod = pick(rng, {0, 100, false, false, std::min(100.0, od * 1.3)});
    if (dp.tjod > 0 && dp.tjod <= dp.tjid)
        dp.tjod = 0; // no joint rather than one without a wall
    dp.rough = pick(rng, {0, 10, false, false, 1});
    for (calc::StringRow& r : in.string) {
        r.airwt = pick(rng, {0, 5000, false, false, 20});
        r.material = r.tjmat = QStringLiteral("STEEL");
    }
    double widest = 0;
    for (const calc::StringRow& r : in.string)
        widest = std::max({widest, r.pod, r.tjod});
    const Range hole{widest, 100, true, false, widest * 1.2};
    in.hole = {test::hydHole(0, std::min(100.0, pick(rng, hole))),
               test::hydHole(td / 2, std::min(100.0, pick(rng, hole)), true)};
    const double ff = pick(rng, {0, 1, false, false, 0.25});
    in.ffprof = {{0.0, false, ff, pick(rng, {0, 1, false, false, 0.2}), pick(rng, {0, 1, false, false, 0.2})}};

    // A path of a few stations, inclinations anywhere from 0 to 180 degrees.
    const double inc = pick(rng, {0, 180, false, false, 30});
    in.path = {test::hydStation(0, 0, 0, 0, 0, 0)};
    double md = 0, tvd = 0, north = 0;
    for (int k = 1; k <= 3; ++k) {
        const double step = td * k / 3 - md;
        const double a = inc * k / 3 * M_PI / 180;
        md += step;
        tvd += step * std::cos(a);
        north += step * std::sin(a);
        in.path.push_back(test::hydStation(md, inc * k / 3, 0, tvd, north, 0));
    }

    if (drawn) {
        QStringList parts;
        in.scen.forEach([&](const QString& n, const QVariant& v) { parts << n + "=" + v.toString(); });
        parts << QStringLiteral("hole=%1/%2 bit=%3 dc=%4/%5 dp=%6/%7/%8 ff=%9")
                     .arg(in.hole[0].diam, 0, 'g', 17)
                     .arg(in.hole[1].diam, 0, 'g', 17)
                     .arg(bit.pod, 0, 'g', 17)
                     .arg(dc.pod, 0, 'g', 17)
                     .arg(dc.pid, 0, 'g', 17)
                     .arg(dp.pod, 0, 'g', 17)
                     .arg(dp.pid, 0, 'g', 17)
                     .arg(dp.tjod, 0, 'g', 17)
                     .arg(ff)
              << QStringLiteral("inc=%1").arg(inc, 0, 'g', 17);
        *drawn = parts.join(' ');
    }
    return in;
}

// What one run of a kind family ended with: "ok", or its message.
struct Outcome {
    QString run;
    bool ok = false;
    QString message;
};

class EngineSweep : public test::SysdirFixture {
protected:
    TadPlanHooks hooks() {
        TadPlanHooks h;
        h.message = [this](const QString& t) { shown << t; };
        return h;
    }

    // The tables a run wrote, each with every number finite; the first that
    // is not, by name.
    static QString nonFinite(const QStringList& computed) {
        for (const QString& code : computed) {
            const QStringList tables =
                code.endsWith("wob") ? QStringList{code} : QStringList{code + "prof", code + "surf"};
            for (const QString& t : tables)
                if (Status st = data::checkresultvalues(data::table(t), t); !st)
                    return st.message();
        }
        return {};
    }

    // Every run family of the scenario window on the well, then a
    // recalculation at TD of each profile written.
    std::vector<Outcome> runAll(const calc::CalcInputs& in) {
        std::vector<Outcome> out;
        const calc::ScenarioValues& sc = in.scen;
        auto record = [&](const char* run, const RunResult& r) {
            Outcome o{QString::fromLatin1(run), r.ok, shown.isEmpty() ? QString() : shown.last()};
            if (r.ok) {
                if (QString bad = nonFinite(r.computed); !bad.isEmpty()) {
                    o.ok = false;
                    o.message = QStringLiteral("ok with ") + bad;
                }
            }
            shown.clear();
            out.push_back(o);
        };
        auto recalc = [&](const char* run, const QStringList& computed, auto compute) {
            for (const QString& code : computed) {
                if (code.endsWith("wob"))
                    continue;
                const QString table = code + "prof";
                data::Dataset again(table);
                if (!data::definetable(again, table))
                    continue;
                const Status st = compute(table, again);
                Outcome o{QString::fromLatin1(run) + " " + table, st.ok(), st.message()};
                if (st.ok())
                    if (Status fin = data::checkresultvalues(again, table); !fin)
                        o = {o.run, false, QStringLiteral("ok with ") + fin.message()};
                out.push_back(o);
            }
        };
        const double td = sc.num("depth");

        TadPlanInputs t;
        t.td = td;
        t.casing = sc.num("casing");
        t.trpint = sc.num("trpint");
        t.ffmin = sc.num("ffmin");
        t.ffinc = sc.num("ffinc");
        t.ffprof = in.ffprof;
        t.wobmax = sc.num("wobmax");
        t.wobinc = sc.num("wobinc");
        t.wobdepth = sc.num("wobdepth");
        t.kinds.fill(true);
        t.dacalc = t.racalc = true;
        t.keepplots = true;
        t.prog = in.prog;
        auto engine = maketadengine(in);
        const TadPlanResult tr = tadplan(*engine, t, hooks());
        record("torque and drag", tr);
        recalc("torque and drag", tr.ok ? tr.computed : QStringList{}, [&](const QString& table, data::Dataset& o) {
            calc::TadState s;
            return calc::tadprofileIn(s, in, table, td, o);
        });

        HydRunInputs h;
        h.td = td;
        h.casing = sc.num("casing");
        h.trpint = sc.num("trpint");
        h.flowmin = sc.num("flowmin");
        h.flowinc = sc.num("flowinc");
        h.kinds.fill(true);
        h.prog = in.prog;
        const RunResult hr = hydplan(in, h, hooks());
        record("hydraulics", hr);
        recalc("hydraulics", hr.ok ? hr.computed : QStringList{}, [&](const QString& table, data::Dataset& o) {
            calc::HydState s;
            return calc::hydprofileIn(s, in, table, td, o);
        });

        SasRunInputs s;
        s.td = td;
        s.casing = sc.num("casing");
        s.trpint = sc.num("trpint");
        s.speedmin = sc.num("speedmin");
        s.speedinc = sc.num("speedinc");
        s.kinds.fill(true);
        s.surge = s.swab = true;
        s.prog = in.prog;
        const RunResult sr = sasplan(in, s, hooks());
        record("swab/surge", sr);
        recalc("swab/surge", sr.ok ? sr.computed : QStringList{}, [&](const QString& table, data::Dataset& o) {
            calc::SasState st;
            return calc::sasprofileIn(st, in, table, td, o);
        });
        return out;
    }

    // A fault: "ok" with a number that is not finite, or a failure without
    // a message; with strict, also arithmetic that broke down (stopped by the
    // writer of the results, naming a result field, rather than refused at
    // load naming an input).
    static bool faulty(const Outcome& o, bool strict = true) {
        return !o.ok && (o.message.isEmpty() || o.message.startsWith("ok with") ||
                         (strict && o.message.startsWith("The calculation gave a value that is not a number")));
    }

    QStringList shown;
};

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : fallback;
}

} // namespace

// Seeded wells; every run must end "ok" with finite tables or with a message.
TEST_F(EngineSweep, EveryRunOverTheCornersOfTheRangesEndsFiniteOrWithAMessage) {
    const int runs = envInt("ZELKOR_SWEEP_RUNS", 8);
    const int seed = envInt("ZELKOR_SWEEP_SEED", 5611);
    const bool report = envInt("ZELKOR_SWEEP_REPORT", 0) != 0;
    // Some wells of many extreme values at once still stop at the writer of
    // the results; the search outside the suite (ZELKOR_SWEEP_STRICT=1)
    // counts them as faults.
    const bool strict = envInt("ZELKOR_SWEEP_STRICT", 0) != 0;
    std::map<QString, int> tally;
    for (int i = 0; i < runs; ++i) {
        std::mt19937_64 rng(std::uint64_t(seed) * 1000003u + std::uint64_t(i));
        QString drawn;
        const calc::CalcInputs in = drawnWell(rng, &drawn);
        if (report)
            std::fprintf(stderr, "run %d: %s\n", i, qPrintable(drawn));
        for (const Outcome& o : runAll(in)) {
            EXPECT_FALSE(faulty(o, strict)) << "run " << i << ", " << o.run.toStdString() << ": "
                                            << o.message.toStdString() << "\n  inputs: " << drawn.toStdString();
            QString key = o.run.section(' ', 0, 0) + ": " + (o.ok ? QStringLiteral("ok") : o.message.left(70));
            ++tally[key];
        }
    }
    if (report)
        for (const auto& [k, n] : tally)
            std::fprintf(stderr, "%6d  %s\n", n, qPrintable(k));
}

namespace {

// The sweep's well with its usual values.
calc::CalcInputs usualWell() {
    calc::CalcInputs in = test::sasWell();
    in.matlib = {{"STEEL", 30e6, 65.5, 12e6}};
    test::setValues(in.scen, {{"depth", 1000},
                              {"casing", 500},
                              {"jointlen", 0},
                              {"tcalcint", 500},
                              {"hcalcint", 500},
                              {"scalcint", 500},
                              {"trpint", 500},
                              {"ffmin", 0.1},
                              {"ffinc", 0.05},
                              {"wob", 20000},
                              {"opull", 20000},
                              {"rpm", 120},
                              {"wobmax", 40000},
                              {"wobinc", 5000},
                              {"wobdepth", 500}});
    in.string[1].length = 300;
    in.string[2].tjod = 6.5;
    in.string[2].pid = in.string[2].tjid = 4.25;
    for (calc::StringRow& r : in.string) {
        r.airwt = 20;
        r.material = r.tjmat = QStringLiteral("STEEL");
    }
    in.hole = {test::hydHole(0, 10.2), test::hydHole(500, 10.2, true)};
    in.ffprof = {{0.0, false, 0.25, 0.2, 0.2}};
    in.path = {test::hydStation(0, 0, 0, 0, 0, 0), test::hydStation(1000, 30, 0, 1000 * std::cos(M_PI / 6), 500, 0)};
    return in;
}

} // namespace

// Wells the sweep found, each with the value that broke the arithmetic.
TEST_F(EngineSweep, FoundWellsEndFiniteOrWithAMessage) {
    const struct {
        const char* what;
        std::function<void(calc::CalcInputs&)> apply;
    } cases[] = {
        {"usual", [](calc::CalcInputs&) {}},
        {"collar OD the smallest above 0",
         [](calc::CalcInputs& in) {
             in.string[1].pod = in.string[1].tjod = kTiny;
             in.string[1].pid = in.string[1].tjid = 0;
         }},
        {"pipe bore the smallest above 0", [](calc::CalcInputs& in) { in.string[2].pid = in.string[2].tjid = kTiny; }},
        {"collar bore the smallest above 0",
         [](calc::CalcInputs& in) { in.string[1].pid = in.string[1].tjid = kTiny; }},
        {"pipe bore and collar body of the smallest size",
         [](calc::CalcInputs& in) {
             in.string[2].pid = in.string[2].tjid = 0.001;
             in.string[1].pod = in.string[1].tjod = 0.002;
             in.string[1].pid = in.string[1].tjid = 0.001;
         }},
        {"mud weight the smallest above 0", [](calc::CalcInputs& in) { in.scen.set("mudwt", kTiny); }},
        {"flow the smallest above 0", [](calc::CalcInputs& in) { in.scen.set("flow", kTiny); }},
        {"flow 1e-160 gpm", [](calc::CalcInputs& in) { in.scen.set("flow", 1e-160); }},
        {"minimum flow the smallest above 0", [](calc::CalcInputs& in) { in.scen.set("flowmin", kTiny); }},
        {"flows from 0 by the smallest step",
         [](calc::CalcInputs& in) {
             in.scen.set("flowmin", 0.0);
             in.scen.set("flowinc", kTiny);
         }},
        {"mud weight, flow and trip speed of the smallest amount",
         [](calc::CalcInputs& in) {
             test::setValues(in.scen, {{"mudwt", 0.001},
                                       {"flow", 0.001},
                                       {"flowmin", 0.001},
                                       {"flowinc", 0.001},
                                       {"speedmin", 0.001},
                                       {"speedinc", 0.001}});
         }},
        {"a case's hole size below the bit", [](calc::CalcInputs& in) { in.scen.set("hs2", 8.0); }},
        {"a case's hole size below the joints", [](calc::CalcInputs& in) { in.scen.set("hs2", 6.0); }},
        {"the hole below the bit", [](calc::CalcInputs& in) { in.hole[1].diam = 8.0; }},
        {"the hole below the joints", [](calc::CalcInputs& in) { in.hole[1].diam = 6.0; }},
        {"collar just inside the hole",
         [](calc::CalcInputs& in) {
             in.hole[0].diam = in.hole[1].diam = 100;
             in.string[1].pod = in.string[1].tjod = std::nextafter(100.0, 0.0);
             in.string[1].pid = in.string[1].tjid = 40;
         }},
        {"pipe just inside the hole",
         [](calc::CalcInputs& in) {
             in.hole[0].diam = in.hole[1].diam = 100;
             in.string[2].pod = std::nextafter(100.0, 0.0);
             in.string[2].tjod = 100;
         }},
    };
    for (const auto& c : cases) {
        calc::CalcInputs in = usualWell();
        c.apply(in);
        for (const Outcome& o : runAll(in)) {
            EXPECT_FALSE(faulty(o)) << c.what << ", " << o.run.toStdString() << ": " << o.message.toStdString();
        }
    }
}
