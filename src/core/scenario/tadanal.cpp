// The torque-and-drag analysis run: a hindcast at every measured row with the
// measured operating values, then a forecast in regular steps to TD.

#include "scenario/hydrun.h"
#include "scenario/runsteps.h"
#include "scenario/tadplan.h"

#include "calc/calcinputs.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"

#include <cmath>

namespace zelkor::scenario {

using data::Dataset;
using data::translatetext;
using namespace runsteps;

namespace {

// Within 1 of the missing-value marker counts as not measured.
double measuredOrZero(double v) {
    // Both ends count: -1000 to -998 become 0, while -997 is 2 away from the marker and passes
    // unchanged.
    return std::fabs(v + 999.0) <= 1.0 ? 0.0 : v;
}

// What sets one kind's run apart from another's. tadanal walks the same rows for each kind and
// reads these switches to decide which measured values reach the engine.
struct AnalKind {
    TadKind kind;
    const char* hindcast;
    const char* forecast;
    bool wob, opull; // measured WOB / overpull applied per row
    bool reals;      // rpm and rop read as reals (else whole numbers)
    bool hcream;     // the measured reaming flag counts only with hcream
};

// The table is static, so the returned pointer stays valid after the call. A null result makes
// tadanal pass over the kind even when the record has it switched on.
const AnalKind* analkind(TadKind k) {
    static const AnalKind kinds[] = {
        {TadKind::DF, "Drag Risk FF Hindcast at", "Drag Risk FF Forecast at", true, true, true, true},
        {TadKind::DW, "Drag Risk WOB Hindcast at", "Drag Risk WOB Forecast at", false, false, false, true},
        {TadKind::DO, "Drag Risk Overpull Hindcast at", "Drag Risk Overpull Forecast at", false, false, false, true},
        {TadKind::RF, "Reaming FF Hindcast at", "Reaming FF Forecast at", true, false, false, false},
        {TadKind::RW, "Reaming WOB Hindcast at", "Reaming WOB Forecast at", false, false, false, false},
        {TadKind::RR, "Reaming RPM Hindcast at", "Reaming RPM Forecast at", true, false, false, false},
        {TadKind::RS, "Reaming ROP Hindcast at", "Reaming ROP Forecast at", true, false, false, false},
    };
    for (const AnalKind& a : kinds)
        if (a.kind == k)
            return &a;
    return nullptr; // RO: no analysis run
}

void setMud(TadEngine& e, double mw) {
    e.setfillmw(mw);
    e.setannmw(mw);
}

} // namespace

// Columns are looked up once and may be absent. An absent wob or overpull column yields the marker
// -999, which measuredOrZero later turns into 0; an absent mudwt yields 0, which tadanal takes as
// "keep the current weight".
std::vector<MeasuredTad> readmdtad(const Dataset& ds) {
    std::vector<MeasuredTad> rows;
    if (!ds.active())
        return rows;
    auto col = [&](const char* n) { return ds.fieldIndex(QLatin1String(n)); };
    const int depth = col("depth"), reaming = col("reaming"), rpm = col("rpm"), rop = col("rop"), wob = col("wob"),
              opull = col("overpull"), mudwt = col("mudwt");
    auto num = [&](int r, int f) { return f < 0 ? 0.0 : data::vartofloat(ds.valueAt(r, f)); };
    for (int r = 1; r <= ds.recordCount(); ++r) {
        MeasuredTad m;
        m.depth = num(r, depth);
        m.reaming = reaming >= 0 && data::vartobool(ds.valueAt(r, reaming));
        m.rpm = num(r, rpm);
        m.rop = num(r, rop);
        m.wob = wob < 0 ? -999 : num(r, wob);
        m.overpull = opull < 0 ? -999 : num(r, opull);
        m.mudwt = num(r, mudwt);
        rows.push_back(m);
    }
    return rows;
}

TadAnalInputs readtadanalinputs() {
    TadAnalInputs in;
    const calc::ScenarioValues sc = scenariovalues();
    in.td = sc.num("depth");
    in.trpint = sc.num("trpint");
    in.ffmin = sc.num("ffmin");
    in.ffinc = sc.num("ffinc");
    in.mudwt = sc.num("mudwt");
    in.hcream = sc.flag("hcream");
    in.fcrpm = sc.num("fcrpm");
    in.fcrop = sc.num("fcrop");
    readkinds(sc, tadkinds(), in.kinds);
    // A failed read of the measured rows is kept as a status instead of ending the read here;
    // tadanal reports it and still goes on with the rows it has.
    in.measuredread = readmeasured(QStringLiteral("mdtad"), readmdtad, in.measured);
    return in;
}

// Walks one list of rows once per chosen kind, setting the operating values before each
// calculation and storing the kind's tables after its last row. A kind that cannot run is skipped
// with a message, whereas a load, calculation or write failure ends the whole run.
TadPlanResult tadanal(TadEngine& engine, const TadAnalInputs& in, const TadPlanHooks& hooks) {
    TadPlanResult result;
    const double td = in.td;
    const double trpint = stepOf(in.trpint);
    if (!in.measuredread)
        tell(hooks, in.measuredread.message());
    if (notd(td, hooks))
        return result;
    std::vector<double> depths;
    // Every measured row is added, in order, because row.point is later used as an index into
    // in.measured; leaving one out here would pair depths with the wrong operating values.
    for (const MeasuredTad& m : in.measured)
        depths.push_back(m.depth);
    const std::vector<RunRow> rows = analysisrows(depths, td, trpint);
    engine.initsurf(int(rows.size()));
    if (Status st = engine.load(); !st)
        return failed(result, hooks, st.message());
    result.ok = true;

    for (size_t i = 0; i < tadkinds().size(); ++i) {
        const TadKindInfo& k = tadkinds()[i];
        const AnalKind* a = analkind(k.kind);
        if (!in.kinds[i] || !a)
            continue;
        // A zero minimum or increment cancels only this kind. The loop goes on, so the other
        // chosen kinds are still computed.
        if ((k.kind == TadKind::DF || k.kind == TadKind::RF) && (in.ffmin == 0 || in.ffinc == 0)) {
            tell(hooks, k.kind == TadKind::DF
                            ? translatetext(QStringLiteral("FF minimum or increment not defined.")) +
                                  translatetext(QStringLiteral(" Drag Risk on FF calculation cancelled"))
                            : translatetext(QStringLiteral(
                                  "FF minimum or increment not defined. Reaming Risk calculation cancelled")));
            continue;
        }
        tadseries(engine, k.kind, true);
        // The previous kind may have left the mud weight of its last measured row in the engine,
        // so each kind starts again from the scenario's weight.
        setMud(engine, in.mudwt);
        const QString hind = translatetext(QString::fromLatin1(a->hindcast));
        const QString fore = translatetext(QString::fromLatin1(a->forecast));
        bool forecastSet = false;
        for (size_t r = 0; r < rows.size(); ++r) {
            const RunRow& row = rows[r];
            if (row.point >= 0) {
                const MeasuredTad& m = in.measured[size_t(row.point)];
                // With m.reaming set and in.hcream off, a DF row does not rotate but an RF row
                // does, since RF has no hcream condition.
                const bool rotating = m.reaming && (!a->hcream || in.hcream);
                engine.rpmropseries(rotating, k.kind == TadKind::RR && rotating, k.kind == TadKind::RS && rotating);
                if (rotating)
                    engine.setrpmrop(a->reals ? m.rpm : std::nearbyint(m.rpm),
                                     a->reals ? m.rop : std::nearbyint(m.rop));
                if (a->wob)
                    engine.setwob(measuredOrZero(m.wob));
                if (a->opull)
                    engine.setopull(measuredOrZero(m.overpull));
                // A row without a mud weight keeps the one set before it: weights 10, 0, 11 run as
                // 10, 10, 11.
                if (m.mudwt > 0)
                    setMud(engine, m.mudwt);
            } else if (!forecastSet && k.kind == TadKind::DO) {
                // The overpull forecast runs on the scenario's forecast rotation and mud.
                engine.setseries();
                engine.opullseries(true);
                const double rpm = std::nearbyint(in.fcrpm);
                // Tested on the rounded rpm, so a forecast rpm of 0.4 becomes 0 and the pipe does
                // not rotate.
                const bool rotating = rpm > 0 && in.fcrop > 0 && in.hcream;
                engine.rpmropseries(rotating, false, false);
                if (rotating)
                    engine.setrpmrop(rpm, in.fcrop);
                setMud(engine, in.mudwt);
            }
            // Set after the first forecast row, so the overpull forecast is set up once. Forecast
            // rows of the other kinds set nothing and run on the values already in the engine.
            if (row.point < 0)
                forecastSet = true;
            say(hooks,
                (row.point >= 0 ? hind : fore) + QStringLiteral(" ") + depthText(row.depth) + data::units().lnlab());
            if (r + 1 < rows.size())
                pump(hooks);
            if (Status st = engine.calc(int(r), row.depth); !st)
                return failed(result, hooks, st.message());
        }
        const QString code = QString::fromLatin1(k.code);
        if (Status saved = writekind(code,
                                     [&](Dataset& prof, Dataset& surf) {
                                         engine.writeprof(prof);
                                         engine.writesurf(surf, int(rows.size()) - 1);
                                     });
            !saved)
            return failed(result, hooks, saved.message());
        // Reached only when the tables were written, so a code is listed only for a kind whose
        // results are stored.
        result.computed << code;
    }
    return result;
}

} // namespace zelkor::scenario
