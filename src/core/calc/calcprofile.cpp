// Profile recalculation at the plot engine's bit depth.

#include "calc/calcprofile.h"

#include "calc/hydcalcs.h"
#include "calc/progarray.h"
#include "calc/sascalcs.h"
#include "calc/tadcalcs.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"

#include <algorithm>
#include <cmath>

namespace zelkor::calc {

namespace {

// The series a torque-and-drag profile table applies, in call order, and the
// programme its planning run applies at its bit depths: the drag kinds take the
// WOB, overpull and reaming of the programme entries, one of them in five
// case values; the reaming kinds none.
enum class TadProg { None, Drag, DragWobCases, DragOpullCases };
// One row of the table below: the profile's name, the function that chooses its case series, and
// the way programme entries apply to it.
struct TadProfileKind {
    const char* table;
    void (*series)(TadState&);
    TadProg prog;
};

const TadProfileKind kTadKinds[] = {
    {"dfprof", [](TadState& s) { tad_ffseries(s, true); }, TadProg::Drag},
    {"dwprof", [](TadState& s) { tad_wobseries(s, true); }, TadProg::DragWobCases},
    {"doprof", [](TadState& s) { tad_opullseries(s, true); }, TadProg::DragOpullCases},
    {"rfprof",
     [](TadState& s) {
         // The combined kinds make two calls on the same state: friction or WOB comes before
         // rotation here and in rwprof, while roprof sets rotation before overpull.
         tad_ffseries(s, true);
         tad_rpmropseries(s, true, false, false);
     },
     TadProg::None},
    {"rwprof",
     [](TadState& s) {
         tad_wobseries(s, true);
         tad_rpmropseries(s, true, false, false);
     },
     TadProg::None},
    {"roprof",
     [](TadState& s) {
         tad_rpmropseries(s, true, false, false);
         tad_opullseries(s, true);
     },
     TadProg::None},
    {"rrprof", [](TadState& s) { tad_rpmropseries(s, true, true, false); }, TadProg::None},
    {"rsprof", [](TadState& s) { tad_rpmropseries(s, true, false, true); }, TadProg::None},
};

// The engine's setters under the names the programme routine calls.
struct TadSetters {
    // Holds a reference, so a value set through this adapter lands directly in the engine state;
    // it must not outlive that state.
    TadState& s;
    void setwob(double v) { tad_setwob(s, v); }
    void setwobs(const Cases& v) { tad_setwobs(s, v); }
    void setopull(double v) { tad_setopull(s, v); }
    void setopulls(const Cases& v) { tad_setopulls(s, v); }
    void rpmropseries(bool rotating, bool rpm, bool rop) { tad_rpmropseries(s, rotating, rpm, rop); }
    void setrpmrop(double rpm, double rop) { tad_setrpmrop(s, rpm, rop); }
};

// The programme entry a planning run had applied with its bit at bitDepth;
// throughTd: the run steps through TD (torque and drag) or stops short of it
// (hydraulics). An analysis scenario run as a hindcast (hindcastFlag) took the
// measured values instead, and no entry.
const tprogrec* runpoint(const ProgList& list, const ScenarioValues& scen, double bitDepth, bool throughTd,
                         const char* hindcastFlag) {
    // The type is trimmed and upper-cased first, so "a " counts as an analysis scenario too.
    if (scen.text("type").trimmed().toUpper() == QLatin1String("A") && scen.flag(QLatin1String(hindcastFlag)))
        return nullptr;
    // The callers keep the list in a local variable for as long as they use the returned entry. A
    // null result means that no entry is to be applied.
    return ProgCursor(list, progreach(scen.num("depth"), progstep(scen.num("trpint")), throughTd)).at(bitDepth);
}

struct HydProfileKind {
    const char* table;
    HydKind kind;
};
const HydProfileKind kHydKinds[] = {
    {"hfprof", HydKind::Flow}, {"hmprof", HydKind::Mud},      {"hsprof", HydKind::Hole},
    {"hrprof", HydKind::Rop},  {"hcprof", HydKind::Cuttings},
};

// Names compare exactly, case included: "dfprof" is found and "DFPROF" is not.
const TadProfileKind* tadKind(const QString& table) {
    for (const TadProfileKind& k : kTadKinds)
        if (table == QLatin1String(k.table))
            return &k;
    return nullptr;
}

const HydProfileKind* hydKind(const QString& table) {
    for (const HydProfileKind& k : kHydKinds)
        if (table == QLatin1String(k.table))
            return &k;
    return nullptr;
}

// The name must be a two-letter code followed by "prof". Since "hfprof" has that shape too, the
// code decides in the end. kind is meaningful only when the result is true.
bool sasKind(const QString& table, SasKind& kind) {
    return table.size() == 6 && table.endsWith(QLatin1String("prof")) && sasKindFromCode(table.left(2), kind);
}

// The global dataset of a table, defined as its result table when it is not yet.
data::Dataset* resultTable(const QString& table) {
    // The result is null when the store has no such table or its definition fails. A dataset that
    // already has fields is returned as it stands, rows included.
    data::Dataset* ds = data::store().find(table);
    if (ds && ds->fieldCount() == 0 && !data::definetable(*ds, table))
        return nullptr;
    return ds;
}

} // namespace

bool is_tadprofile(const QString& table) {
    return tadKind(table) != nullptr;
}
bool is_hydprofile(const QString& table) {
    return hydKind(table) != nullptr;
}
bool is_sasprofile(const QString& table) {
    SasKind k;
    return sasKind(table, k);
}

// Takes the depth of the last visible row as the depth the profile was calculated to. On false,
// depth is left as the caller set it.
bool profiledepthof(const data::Dataset& ds, double& depth) {
    if (!ds.active() || ds.recordCount() == 0)
        return false;
    const int f = ds.fieldIndex(QStringLiteral("depth"));
    if (f < 0)
        return false;
    depth = data::vartofloat(ds.cell(ds.physicalRow(ds.recordCount()), f));
    return true;
}

// Turns the typed text into a bit depth in stored feet. bitDepth is written only on success, so a
// refused entry leaves the caller's value alone.
Status profiledepthfromtext(const QString& text, double td, double& bitDepth) {
    QString t = data::alltrim(text);
    t.remove(u',');
    if (t.isEmpty())
        return Status::error(data::translatetext(QStringLiteral("Enter the profile depth")));
    const data::UnitSystem& u = data::units();
    if (!data::isnumber(t))
        return Status::error(data::translatetext(QStringLiteral("The profile depth is not a number: ")) +
                             data::messagestart(text));
    // Thousands commas are gone by now, so "12,500" reads as 12500. Dividing by the length factor
    // goes from displayed to stored units: with a factor of 0.3048, 3000 becomes about 9842.5 ft.
    const double depth = data::texttofloat(t) / u.lnfac();
    // The box shows depths to two decimals in either unit: a depth within a
    // tenth of a foot of TD is TD.
    if (!std::isfinite(depth) || depth <= 0.0 || depth > td + 0.1)
        return Status::error(
            data::translatetext(QStringLiteral("The profile depth must lie below the surface and not below TD")) +
            QStringLiteral(" (") + data::floattrim(td * u.lnfac(), 8, 2).trimmed() + u.lnlab() + QStringLiteral(")"));
    // Brings a depth inside the tolerance back to TD: with TD at 10000, 10000.05 gives 10000,
    // while 10000.2 was refused above.
    bitDepth = std::min(depth, td);
    return Status::success();
}

namespace {
double g_profiledepth = 0.0; // user-interface thread only
} // namespace

double profiledepth() {
    return g_profiledepth;
}

// Setting 0 clears the remembered depth, and the next profile_bitdepth takes the depth of the
// scenario it is given.
void set_profiledepth(double depth) {
    g_profiledepth = depth;
}

// The scenario depth is used once, when nothing is remembered, and is then kept for later calls,
// even with another scenario, until set_profiledepth changes it.
double profile_bitdepth(const ScenarioValues& scen) {
    if (g_profiledepth == 0.0)
        g_profiledepth = scen.num("depth");
    return g_profiledepth;
}

// Sets rotation for a bit depth from the reaming intervals. With the reaming flag off, or the bit
// above the casing depth, the state keeps the rotation it already had.
void set_reaming(TadState& s, double bitDepth) {
    const ScenarioValues& sc = s.in.scen;
    if (!sc.flag("reamint") || bitDepth < sc.num("casing"))
        return;
    const std::vector<ReamRow>& rows = s.in.reamint;
    // Above the first interval, or without intervals, rotation is switched off explicitly, so
    // nothing remains from an earlier depth.
    if (rows.empty() || bitDepth < rows.front().depth) {
        tad_rpmropseries(s, false, false, false);
        return;
    }
    // Rows must be in ascending depth: the search runs from the deepest up and takes the first
    // that starts at or above the bit. With rows at 1000, 5000 and 8000, a bit at 6000 uses the
    // one at 5000.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->depth > bitDepth)
            continue;
        tad_rpmropseries(s, it->reaming, false, false);
        // Speed and rate are set only for a reaming interval. With the default rounding mode 120.5
        // rpm becomes 120 and 121.5 becomes 122.
        if (it->reaming)
            tad_setrpmrop(s, std::nearbyint(it->rpm), it->rop); // a whole rpm, halves to even
        return;
    }
}

void set_reaming(double bitDepth) {
    set_reaming(tad(), bitDepth);
}

// The steps build on one another in the state s: load the inputs, choose the series, apply the
// programme entry, calculate, write. out is written only after a successful calculation, so a
// failure leaves its rows alone.
Status tadprofileIn(TadState& s, const CalcInputs& in, const QString& table, double bitDepth, data::Dataset& out,
                    bool* unchanged) {
    // Cleared first, so the early returns below also report a definite value.
    if (unchanged)
        *unchanged = false;
    if (Status st = tad_load(s, in); !st)
        return st;
    tad_setseries(s);
    const TadProfileKind* kind = tadKind(table);
    // For an unknown table the inputs are loaded and the series set, but nothing is calculated and
    // out stays as it is.
    if (!kind)
        return Status::success();
    // A profile that already ends within a foot of the bit is kept: a last row at 9999.4 serves a
    // bit at 10000. The test looks at depth alone, so changed inputs do not cause a new
    // calculation here.
    if (double last = 0.0; profiledepthof(out, last) && std::fabs(last - bitDepth) <= 1.0) {
        if (unchanged)
            *unchanged = true;
        return Status::success();
    }
    kind->series(s);
    const ProgList list = create_prog_array(in.prog);
    if (kind->prog != TadProg::None)
        if (const tprogrec* p = runpoint(list, in.scen, bitDepth, true, "thc")) {
            TadSetters e{s};
            applytadpoint(e, kind->prog == TadProg::DragWobCases, kind->prog == TadProg::DragOpullCases, *p);
        }
    if (Status st = tad_calc(s, -1, bitDepth); !st)
        return st;
    tad_writeprof(s, out);
    return Status::success();
}

// Follows the same path as the torque-and-drag version but has no test for an unchanged depth, so
// a known table is calculated on each call.
Status hydprofileIn(HydState& s, const CalcInputs& in, const QString& table, double bitDepth, data::Dataset& out) {
    if (Status st = hyd_load(s, in); !st)
        return st;
    const HydProfileKind* kind = hydKind(table);
    if (!kind)
        return Status::success();
    hyd_reset(s);
    hyd_apply(s, kind->kind);
    // The circulating sub of the scenario, as the run that wrote the table had it.
    hyd_setscenbypass(s, in.scen);
    const ProgList list = create_hprog_array(in.prog);
    // Not every hydraulic kind takes the programme. For those that do, the entry goes in after the
    // kind and the circulating sub are set and before the calculation.
    if (hyd_takesprogramme(kind->kind))
        if (const tprogrec* p = runpoint(list, in.scen, bitDepth, false, "hhc"))
            hyd_applypoint(s, *p);
    if (Status st = hyd_calc(s, -1, true, bitDepth); !st)
        return st;
    hyd_writeprof(s, out);
    // Reached only on success; the earlier returns leave without flushing the trace.
    hyd_flushtrace(s);
    return Status::success();
}

Status sasprofileIn(SasState& s, const CalcInputs& in, const QString& table, double bitDepth, data::Dataset& out) {
    SasKind kind;
    // The kind is settled before loading, because sas_load has to know whether this is surge or
    // swab.
    if (!sasKind(table, kind))
        return Status::success();
    const bool surge = sasKindIsSurge(kind);
    if (Status st = sas_load(s, in, surge); !st)
        return st;
    sas_reset(s);
    sas_apply(s, kind);
    // Every swab/surge kind takes the mud programme, up to TD.
    const ProgList list = create_hprog_array(in.prog);
    // The cursor is built directly on the scenario depth instead of through runpoint, so neither
    // the trip interval nor a hindcast flag plays a part.
    if (const tprogrec* p = ProgCursor(list, in.scen.num("depth")).at(bitDepth))
        sas_applypoint(s, *p);
    if (Status st = sas_calc(s, -1, surge, true, bitDepth); !st)
        return st;
    sas_writeprof(s, out);
    return Status::success();
}

Status calc_tadprofile(const QString& table) {
    CalcInputs in = readCalcInputs();
    const double bit = profile_bitdepth(in.scen);
    // An unknown name leaves ds null. The engine then gets the scratch dataset, still loads its
    // inputs, and nothing is saved.
    data::Dataset* ds = tadKind(table) ? resultTable(table) : nullptr;
    data::Dataset scratch;
    bool unchanged = false;
    if (Status st = tadprofileIn(tad(), in, table, bit, ds ? *ds : scratch, &unchanged); !st)
        return st;
    // A profile that was kept matches what the table already held, so saving is skipped.
    if (!ds || unchanged)
        return Status::success();
    return data::savescen(*ds, table);
}

Status calc_hydprofile(const QString& table) {
    CalcInputs in = readCalcInputs();
    const double bit = profile_bitdepth(in.scen);
    data::Dataset* ds = hydKind(table) ? resultTable(table) : nullptr;
    data::Dataset scratch;
    if (Status st = hydprofileIn(hyd(), in, table, bit, ds ? *ds : scratch); !st)
        return st;
    return ds ? data::savescen(*ds, table) : Status::success();
}

Status calc_sasprofile(const QString& table) {
    // The name is checked before any input is read, so an unknown table costs nothing and counts
    // as success.
    if (!is_sasprofile(table))
        return Status::success();
    CalcInputs in = readCalcInputs();
    const double bit = profile_bitdepth(in.scen);
    data::Dataset* ds = resultTable(table);
    if (!ds)
        return Status::error(QStringLiteral("Table ") + table + QStringLiteral(" is not defined"));
    if (Status st = sasprofileIn(sas(), in, table, bit, *ds); !st)
        return st;
    return data::savescen(*ds, table);
}

// Calculates at the depth passed in and neither reads nor changes the remembered profile depth.
// Unlike calc_profile, it reports an unknown table as an error.
Status calc_profileat(const QString& table, double bitDepth) {
    data::Dataset* ds =
        is_tadprofile(table) || is_hydprofile(table) || is_sasprofile(table) ? resultTable(table) : nullptr;
    if (!ds)
        return Status::error(QStringLiteral("Table ") + table + QStringLiteral(" is not defined"));
    CalcInputs in = readCalcInputs();
    // Computed into a copy of the table's structure, so a failure keeps the rows shown.
    data::Dataset fresh(table);
    // As long as fresh holds no rows, the one-foot test in tadprofileIn finds no last depth, so
    // this call always recalculates.
    if (!data::definetable(fresh, table))
        return Status::error(QStringLiteral("Table ") + table + QStringLiteral(" is not defined"));
    Status st = Status::success();
    // ds is non-null only for one of the three families, so the last branch can only be a swab or
    // surge table.
    if (is_tadprofile(table))
        st = tadprofileIn(tad(), in, table, bitDepth, fresh);
    else if (is_hydprofile(table))
        st = hydprofileIn(hyd(), in, table, bitDepth, fresh);
    else
        st = sasprofileIn(sas(), in, table, bitDepth, fresh);
    if (!st)
        return st;
    // The rows replace the table's and keep its order (the copy takes no index).
    {
        // The inner braces end the guard's life before savescen runs.
        const data::IndexGuard order(*ds);
        ds->copyFrom(fresh);
    }
    return data::savescen(*ds, table);
}

// Sends the table to the family that knows its name; a name none of them knows is success with
// nothing done.
Status calc_profile(const QString& table) {
    if (is_tadprofile(table))
        return calc_tadprofile(table);
    if (is_hydprofile(table))
        return calc_hydprofile(table);
    if (is_sasprofile(table))
        return calc_sasprofile(table);
    return Status::success();
}

} // namespace zelkor::calc
