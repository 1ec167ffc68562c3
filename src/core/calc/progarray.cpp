/*
 * Turns the scenario record and its programme tables into a depth-ordered list of points, and
 * answers which point holds at a given bit depth. The readproginputs functions copy dataset values
 * into a plain ProgInputs, and walk then merges the tables with the casing depth without touching
 * a dataset again. A run finds its limit with progstep and progreach, and progpointat picks the
 * list entry for a bit depth within that limit. The two applypoint functions at the end hand an
 * entry's mud to the hydraulics or swab/surge engine.
 */
#include "calc/progarray.h"

#include "calc/hydcalcs.h"
#include "calc/sascalcs.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"

#include <algorithm>
#include <cmath>

namespace zelkor::calc {

using data::Dataset;
using data::vartobool;
using data::vartofloat;
using data::vartoint;

namespace {

// Changes recorded within this distance of one another fall into one point.
constexpr double kSameDepth = 0.001;

// Reads a field of a given row without moving the dataset's current record; a field the table
// lacks reads 0.
double num(const Dataset& ds, int recNo, const QString& field) {
    const int f = ds.fieldIndex(field);
    return f < 0 ? 0.0 : vartofloat(ds.valueAt(recNo, f));
}

// Reads from the current record, so the caller must have positioned the dataset first; a missing
// field reads 0.
double cur(const Dataset& ds, const QString& field) {
    const data::Field* f = ds.findField(field);
    return f ? vartofloat(f->value()) : 0.0;
}

// The index counts from 0 and the field names from 1: base "wob" with i = 0 gives "wob1", with i =
// 4 "wob5".
QString numbered(const QString& base, int i) {
    return base + QString::number(i + 1);
}

enum class Kind { Mud, Wob, Opl, Ream };

// Appends one ProgRow per record, in table order, filling only the fields that belong to kind. A
// null or inactive dataset leaves rows empty, and the walk then keeps the scenario's values for
// that programme.
void readRows(Dataset* ds, Kind kind, std::vector<ProgRow>& rows) {
    if (!ds || !ds->active())
        return;
    // Record numbers start at 1, not 0.
    for (int r = 1; r <= ds->recordCount(); ++r) {
        ProgRow row;
        row.depth = num(*ds, r, QStringLiteral("depth"));
        tprogrec& v = row.values;
        switch (kind) {
        case Kind::Mud:
            v.mwt = num(*ds, r, QStringLiteral("mudwt"));
            v.r600 = num(*ds, r, QStringLiteral("rpm600"));
            v.r300 = num(*ds, r, QStringLiteral("rpm300"));
            v.r200 = num(*ds, r, QStringLiteral("rpm200"));
            v.r100 = num(*ds, r, QStringLiteral("rpm100"));
            v.r6 = num(*ds, r, QStringLiteral("rpm6"));
            v.r3 = num(*ds, r, QStringLiteral("rpm3"));
            break;
        case Kind::Wob:
            v.wob = num(*ds, r, QStringLiteral("wob"));
            for (int i = 0; i < 5; ++i)
                v.awob[size_t(i)] = num(*ds, r, numbered(QStringLiteral("wob"), i));
            break;
        case Kind::Opl:
            v.opl = num(*ds, r, QStringLiteral("opull"));
            for (int i = 0; i < 5; ++i)
                v.aopl[size_t(i)] = num(*ds, r, numbered(QStringLiteral("opull"), i));
            break;
        case Kind::Ream: {
            // Looked up here rather than through num, since these two fields are converted to a
            // whole number and a flag; missing ones read 0 and false.
            const int fr = ds->fieldIndex(QStringLiteral("rpm"));
            const int fm = ds->fieldIndex(QStringLiteral("reaming"));
            v.rop = num(*ds, r, QStringLiteral("rop"));
            v.rpm = fr < 0 ? 0 : vartoint(ds->valueAt(r, fr));
            v.reaming = fm >= 0 && vartobool(ds->valueAt(r, fm));
            break;
        }
        }
        rows.push_back(row);
    }
}

// Takes the values a programme row sets into the values in force.
void take(Kind kind, const tprogrec& from, tprogrec& to) {
    // Only the group of the row's own table is copied. The other fields of from hold defaults, and
    // copying them would wipe out what the other programmes have set.
    switch (kind) {
    case Kind::Mud:
        to.mwt = from.mwt;
        to.r600 = from.r600;
        to.r300 = from.r300;
        to.r200 = from.r200;
        to.r100 = from.r100;
        to.r6 = from.r6;
        to.r3 = from.r3;
        break;
    case Kind::Wob:
        to.wob = from.wob;
        to.awob = from.awob;
        break;
    case Kind::Opl:
        to.opl = from.opl;
        to.aopl = from.aopl;
        break;
    case Kind::Ream:
        to.rop = from.rop;
        to.rpm = from.rpm;
        to.reaming = from.reaming;
        break;
    }
}

// One switched-on programme table as the walk consumes it.
struct Source {
    Kind kind;
    // Points into the ProgInputs being walked, which must outlive this record.
    const std::vector<ProgRow>* rows;
    size_t next = 0; // the row that takes effect at nextDepth
    double nextDepth = 0;
};

// Merges the sources by depth, with force holding the values reached so far. Take TD 10000, casing
// at 4000 and mud rows at 0 and 6000: the first mud row goes into the surface entry, and the
// passes add entries at 4000, 6000 and 10000, so lastprog is 3. The entry at 4000 repeats the
// surface values, as only the casing lies there.
ProgList walk(const ProgInputs& in, bool torqueAndDrag) {
    ProgList list;
    const double td = in.td;
    tprogrec force;
    force.mwt = in.defaults.mwt;
    force.r600 = in.defaults.r600;
    force.r300 = in.defaults.r300;
    force.r200 = in.defaults.r200;
    force.r100 = in.defaults.r100;
    force.r6 = in.defaults.r6;
    force.r3 = in.defaults.r3;
    if (torqueAndDrag) {
        force.wob = in.defaults.wob;
        force.awob = in.defaults.awob;
        force.opl = in.defaults.opl;
        force.aopl = in.defaults.aopl;
    }

    std::vector<Source> sources;
    size_t rowCount = 0;
    auto add = [&](bool on, Kind kind, const std::vector<ProgRow>& rows) {
        if (!on)
            return;
        Source s{kind, &rows};
        // TD stands for "no more rows", so a used-up source never holds the walk above TD.
        s.nextDepth = td;
        // The first row applies from the surface whatever its depth; a
        // reaming row only when it starts at the surface.
        if (!rows.empty() && (kind != Kind::Ream || rows.front().depth <= 0)) {
            take(kind, rows.front().values, force);
            s.next = 1;
        }
        if (s.next < rows.size())
            s.nextDepth = rows[s.next].depth;
        rowCount += rows.size();
        sources.push_back(s);
    };
    add(in.mudprog, Kind::Mud, in.mud);
    if (torqueAndDrag) {
        add(in.wobint, Kind::Wob, in.wob);
        add(in.opullint, Kind::Opl, in.opl);
        add(in.reamint, Kind::Ream, in.ream);
    }
    // Room for the surface entry and one entry for each of the at most rowCount + 2 passes.
    list.progarray.reserve(rowCount + 10);

    double casingNext = in.casing;
    tprogrec entry = force;
    entry.depth = 0;
    list.progarray.push_back(entry);
    list.lastprog = 0;

    double depth = 0;
    // Every pass consumes the casing point or at least one programme row, or
    // reaches TD; the bound only guards against values that compare oddly (NaN).
    for (size_t pass = 0; depth < td && pass < rowCount + 2; ++pass) {
        depth = casingNext;
        for (const Source& s : sources)
            depth = std::min(depth, s.nextDepth);
        for (Source& s : sources) {
            // Sources lying just below the chosen depth join this point: with casing at 4000, a
            // row at 4000.0005 takes effect in the entry at 4000. Each source gives at most one
            // row per pass.
            if (s.nextDepth > depth + kSameDepth)
                continue;
            if (s.next < s.rows->size()) {
                take(s.kind, (*s.rows)[s.next].values, force);
                ++s.next;
            }
            s.nextDepth = s.next < s.rows->size() ? (*s.rows)[s.next].depth : td;
        }
        // The casing point is used up; from here it only stands for TD.
        if (depth >= casingNext - kSameDepth)
            casingNext = td;
        // A point below TD gets no entry.
        if (depth <= td) {
            entry = force;
            entry.depth = depth;
            list.progarray.push_back(entry);
            list.lastprog = int(list.progarray.size()) - 1;
        }
    }
    return list;
}

} // namespace

ProgInputs readproginputs(const Dataset& scenario, Dataset* mudprog, Dataset* wobint, Dataset* oplint,
                          Dataset* reamint) {
    ProgInputs in;
    auto flag = [&](const char* name) {
        const data::Field* f = scenario.findField(QString::fromLatin1(name));
        return f && vartobool(f->value());
    };
    in.td = cur(scenario, QStringLiteral("depth"));
    in.casing = cur(scenario, QStringLiteral("casing"));
    in.mudprog = flag("mudprog");
    in.wobint = flag("wobint");
    in.opullint = flag("opullint");
    in.reamint = flag("reamint");
    tprogrec& d = in.defaults;
    d.mwt = cur(scenario, QStringLiteral("mudwt"));
    d.r600 = cur(scenario, QStringLiteral("rpm600"));
    d.r300 = cur(scenario, QStringLiteral("rpm300"));
    d.r200 = cur(scenario, QStringLiteral("rpm200"));
    d.r100 = cur(scenario, QStringLiteral("rpm100"));
    d.r6 = cur(scenario, QStringLiteral("rpm6"));
    d.r3 = cur(scenario, QStringLiteral("rpm3"));
    d.wob = cur(scenario, QStringLiteral("wob"));
    d.opl = cur(scenario, QStringLiteral("opull"));
    for (int i = 0; i < 5; ++i) {
        d.awob[size_t(i)] = cur(scenario, numbered(QStringLiteral("wob"), i));
        d.aopl[size_t(i)] = cur(scenario, numbered(QStringLiteral("opull"), i));
    }
    if (in.mudprog)
        readRows(mudprog, Kind::Mud, in.mud);
    if (in.wobint)
        readRows(wobint, Kind::Wob, in.wob);
    if (in.opullint)
        readRows(oplint, Kind::Opl, in.opl);
    if (in.reamint)
        readRows(reamint, Kind::Ream, in.ream);
    return in;
}

ProgInputs readproginputs() {
    data::Store& s = data::store();
    Dataset& scen = data::table(QStringLiteral("scenario"));
    // Without a current record the reads below would have no row to take, so the first one is made
    // current. This moves the shared table's cursor.
    if (scen.active() && !scen.isEmpty() && scen.recNo() == 0)
        scen.first();
    return readproginputs(scen, s.find(QStringLiteral("mudprog")), s.find(QStringLiteral("wobint")),
                          s.find(QStringLiteral("oplint")), s.find(QStringLiteral("reamint")));
}

ProgList create_prog_array(const ProgInputs& in) {
    return walk(in, true);
}

// WOB, overpull and reaming fields stay at 0 or false in these entries, even when their switches
// are on.
ProgList create_hprog_array(const ProgInputs& in) {
    return walk(in, false);
}

double progstep(double trpint) {
    return trpint > 0 ? trpint : 100;
}

// With TD 1000 and step 100, the result is 1000 when the steps run through TD and 900 when they
// stop short of it. With TD 0 the first case gives 0 and the second -1.
double progreach(double td, double step, bool throughTd) {
    // Written as negations so that NaN is turned away too.
    if (!(step > 0) || !(td >= 0))
        return -1;
    // The comparisons of the runs' own step loops, on multiples of the step.
    auto reached = [&](double i) { return throughTd ? i * step <= td : i * step < td; };
    // The division can round either way, so the quotient is only a first guess; the loops below
    // settle it with the same product and comparison the runs use.
    double n = std::floor(td / step);
    while (n > 0 && !reached(n))
        n -= 1;
    if (!reached(n))
        return -1;
    while (reached(n + 1))
        n += 1;
    return n * step;
}

// Relies on entries in increasing depth, as it stops at the first one below the limit. With
// entries at 0, 4000, 6000 and 10000 and reach 9900, a bit at 7000 gets index 2, and so does a bit
// at 10000. Of entries at equal depth the later wins, and a negative reach gives -1.
int progpointat(const ProgList& prog, double bitDepth, double reach) {
    const double limit = std::min(bitDepth, reach);
    int at = -1;
    for (int k = 0; k < prog.lastprog && prog.progarray[size_t(k)].depth <= limit; ++k)
        at = k;
    return at;
}

bool hyd_takesprogramme(HydKind kind) {
    return kind != HydKind::Mud;
}

// The readings go from 600 down to 3 rpm; all are plain doubles, so a swapped pair would still
// compile.
void hyd_applypoint(HydState& s, const tprogrec& p) {
    hyd_setmud(s, p.mwt, p.r600, p.r300, p.r200, p.r100, p.r6, p.r3);
}

void sas_applypoint(SasState& s, const tprogrec& p) {
    sas_setmud(s, p.mwt, {p.r600, p.r300, p.r200, p.r100, p.r6, p.r3});
}

} // namespace zelkor::calc
