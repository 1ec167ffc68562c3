// The hydraulics results: profile and surface tables, the trace file and the
// readers the torque-and-drag engine uses.

#include "calc/hydcalcs.h"

#include "data/dataset.h"
#include "data/hbqutils.h"

#include <algorithm>

namespace zelkor::calc {

namespace {

// The column numbers of a per-case field, case 1 to 5.
std::array<int, kCases> caseColumns(const data::Dataset& ds, const QString& name) {
    // The table numbers cases from 1 while the arrays start at 0: "ecd" resolves to ecd1 to ecd5,
    // with ecd1 at index 0.
    std::array<int, kCases> cols{};
    for (int k = 0; k < kCases; ++k)
        cols[k] = ds.fieldByName(name + QString::number(k + 1)).index();
    return cols;
}

// Per-case result fields written from one case record.
template <typename Rec> struct CaseField {
    const char* name;
    // A plain function pointer, so the lambdas made by ZK_FIELD cannot capture anything and must
    // work from the record alone.
    double (*get)(const Rec&);
};

// The expression names the case record as c. The parameter is marked maybe_unused because constant
// entries such as 0.0 do not read it.
#define ZK_FIELD(Rec, name, expr)                                                                                      \
    CaseField<Rec> {                                                                                                   \
        name, []([[maybe_unused]] const Rec& c) -> double { return expr; }                                             \
    }

// Built once, on the first call. The profile has no bypass figures, so bypc, byaf and bypf are
// written as 0; avel fills both avel and annvel. effvel scales the annular velocity by effective
// over total volume: 120 ft/min with 80 of 100 ft3 gives 96, and a zero total volume gives 0
// instead of a division by zero.
const std::vector<CaseField<HydProfCase>>& profFields() {
    static const std::vector<CaseField<HydProfCase>> f = {
        ZK_FIELD(HydProfCase, "ecd", c.ecd),
        ZK_FIELD(HydProfCase, "esd", c.esd),
        ZK_FIELD(HydProfCase, "sppa", c.sppa),
        ZK_FIELD(HydProfCase, "sppac", c.sppac),
        ZK_FIELD(HydProfCase, "sppp", c.sppp),
        ZK_FIELD(HydProfCase, "pann", c.pann),
        ZK_FIELD(HydProfCase, "ppip", c.ppip),
        ZK_FIELD(HydProfCase, "pbit", c.pbit),
        ZK_FIELD(HydProfCase, "pannc", c.pannc),
        ZK_FIELD(HydProfCase, "ecdc", c.ecdc),
        ZK_FIELD(HydProfCase, "esdc", c.esdc),
        ZK_FIELD(HydProfCase, "bypc", 0.0),
        ZK_FIELD(HydProfCase, "byaf", 0.0),
        ZK_FIELD(HydProfCase, "bypf", 0.0),
        ZK_FIELD(HydProfCase, "pre", c.pre),
        ZK_FIELD(HydProfCase, "are", c.are),
        ZK_FIELD(HydProfCase, "prej", c.prej),
        ZK_FIELD(HydProfCase, "arej", c.arej),
        ZK_FIELD(HydProfCase, "pvel", c.pvel),
        ZK_FIELD(HydProfCase, "avel", c.avel),
        ZK_FIELD(HydProfCase, "pvelj", c.pvelj),
        ZK_FIELD(HydProfCase, "avelj", c.avelj),
        ZK_FIELD(HydProfCase, "cci", c.cci),
        ZK_FIELD(HydProfCase, "slipvel", c.vslip),
        ZK_FIELD(HydProfCase, "risevel", c.vrise),
        ZK_FIELD(HydProfCase, "annvol", c.tavol),
        ZK_FIELD(HydProfCase, "effvol", c.tevol),
        ZK_FIELD(HydProfCase, "botup", c.bu),
        ZK_FIELD(HydProfCase, "cleanup", c.cu),
        ZK_FIELD(HydProfCase, "annvel", c.avel),
        ZK_FIELD(HydProfCase, "effvel", c.tavol > 0.0 ? c.avel * c.tevol / c.tavol : 0.0),
    };
    return f;
}

// Here the bypass columns carry the values of the case record, unlike in the profile list. The
// volume and time columns have other names than their members: tavol goes to annvol, tevol to
// effvol, bu to botup and cu to cleanup.
const std::vector<CaseField<HydSurfCase>>& surfFields() {
    static const std::vector<CaseField<HydSurfCase>> f = {
        ZK_FIELD(HydSurfCase, "ecd", c.ecd),      ZK_FIELD(HydSurfCase, "esd", c.esd),
        ZK_FIELD(HydSurfCase, "spp", c.spp),      ZK_FIELD(HydSurfCase, "pann", c.pann),
        ZK_FIELD(HydSurfCase, "ppip", c.ppip),    ZK_FIELD(HydSurfCase, "esh", c.esh),
        ZK_FIELD(HydSurfCase, "evp", c.evp),      ZK_FIELD(HydSurfCase, "etd", c.etd),
        ZK_FIELD(HydSurfCase, "ess", c.ess),      ZK_FIELD(HydSurfCase, "esv", c.esv),
        ZK_FIELD(HydSurfCase, "est", c.est),      ZK_FIELD(HydSurfCase, "pdapc", c.pdapc),
        ZK_FIELD(HydSurfCase, "ecdc", c.ecdc),    ZK_FIELD(HydSurfCase, "esdc", c.esdc),
        ZK_FIELD(HydSurfCase, "sppc", c.sppc),    ZK_FIELD(HydSurfCase, "pannc", c.pannc),
        ZK_FIELD(HydSurfCase, "eshc", c.eshc),    ZK_FIELD(HydSurfCase, "evpc", c.evpc),
        ZK_FIELD(HydSurfCase, "etdc", c.etdc),    ZK_FIELD(HydSurfCase, "pdapcc", c.pdapcc),
        ZK_FIELD(HydSurfCase, "pbit", c.pbit),    ZK_FIELD(HydSurfCase, "psurf", c.psurf),
        ZK_FIELD(HydSurfCase, "hsi", c.hsi),      ZK_FIELD(HydSurfCase, "bitpc", c.bitpc),
        ZK_FIELD(HydSurfCase, "bypc", c.bypc),    ZK_FIELD(HydSurfCase, "byaf", c.byaf),
        ZK_FIELD(HydSurfCase, "bypf", c.bypf),    ZK_FIELD(HydSurfCase, "annvol", c.tavol),
        ZK_FIELD(HydSurfCase, "effvol", c.tevol), ZK_FIELD(HydSurfCase, "botup", c.bu),
        ZK_FIELD(HydSurfCase, "cleanup", c.cu),
    };
    return f;
}

#undef ZK_FIELD

// The profile point a reader uses: the first from surface at or below the depth, else the deepest.
const HydProfPoint* pointAt(const HydState& s, double depth) {
    // The binary search needs the profile in increasing depth. With points at 0, 10 and 20 ft, a
    // depth of 10 picks the point at 10, 12 picks 20, and 25 falls back to 20; nothing is
    // interpolated. The pointer refers into s.profile and must not be kept across a change to it.
    if (s.profile.empty())
        return nullptr;
    auto it = std::lower_bound(s.profile.begin(), s.profile.end(), depth,
                               [](const HydProfPoint& p, double d) { return p.depth < d; });
    return it == s.profile.end() ? &s.profile.back() : &*it;
}

bool validCase(int k) {
    return k >= 0 && k < kCases;
}

} // namespace

// Replaces the whole content of the table. Columns are resolved once before the row loop, and
// cols[f] always belongs to fields[f], so the two lists must stay parallel.
void hyd_writeprof(const HydState& s, data::Dataset& table) {
    table.emptyDataSet();
    const auto& fields = profFields();
    std::vector<std::array<int, kCases>> cols;
    cols.reserve(fields.size());
    for (const auto& f : fields)
        cols.push_back(caseColumns(table, QString::fromLatin1(f.name)));
    const auto aft = caseColumns(table, "aft"), pft = caseColumns(table, "pft"), vdr = caseColumns(table, "vdr");
    const int fDepth = table.fieldByName("depth").index(), fTvd = table.fieldByName("tvd").index(),
              fPhyd = table.fieldByName("phyd").index();

    table.reserve(int(s.profile.size()));
    // The profile runs from surface down, so counting backwards stores the deepest point as the
    // first row.
    for (int i = int(s.profile.size()) - 1; i >= 0; --i) {
        const HydProfPoint& p = s.profile[i];
        // Viscous drag per point: the force over the interval down to the next deeper point.
        const double below = i + 1 < int(s.profile.size()) ? s.profile[i + 1].depth - p.depth : 0.0;
        const int row = table.appendRaw();
        table.setCell(row, fDepth, p.depth);
        table.setCell(row, fTvd, p.tvd);
        // phyd has a single column, filled from case 1.
        table.setCell(row, fPhyd, p.c[0].phyd);
        for (int k = 0; k < kCases; ++k) {
            const HydProfCase& c = p.c[k];
            for (std::size_t f = 0; f < fields.size(); ++f)
                table.setCell(row, cols[f][k], fields[f].get(c));
            table.setCell(row, aft[k], regimeText(c.aft));
            table.setCell(row, pft[k], regimeText(c.pft));
            // vdr is held per foot, so it is multiplied by the interval length: 0.5 at 100 ft with
            // the next point at 110 ft stores 5. The deepest point has no interval below it and
            // stores 0.
            table.setCell(row, vdr[k], c.vdr * below);
        }
    }
    table.invalidateOrder();
    table.first();
}

void hyd_writesurf(const HydState& s, data::Dataset& table, int last) {
    table.emptyDataSet();
    const auto& fields = surfFields();
    std::vector<std::array<int, kCases>> cols;
    cols.reserve(fields.size());
    for (const auto& f : fields)
        cols.push_back(caseColumns(table, QString::fromLatin1(f.name)));
    const int fDepth = table.fieldByName("depth").index(), fTvd = table.fieldByName("tvd").index();
    // Limits the request to the rows that exist: with 8 rows, a last of 10 becomes 7. Without rows
    // it becomes -1 or less, and the table is left empty.
    last = std::min(last, int(s.surf.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const HydSurfRow& r = s.surf[i];
        const int row = table.appendRaw();
        table.setCell(row, fDepth, r.depth);
        table.setCell(row, fTvd, r.tvd);
        for (int k = 0; k < kCases; ++k)
            for (std::size_t f = 0; f < fields.size(); ++f)
                table.setCell(row, cols[f][k], fields[f].get(r.c[k]));
    }
    table.invalidateOrder();
    table.first();
}

QByteArray hyd_tracetext(const HydState& s) {
    QByteArray text;
    // A usual line takes 3 + 4 x 10 + 6 x 10 = 103 characters plus CR LF, so 120 per point leaves
    // some room; the extra 200 covers the heading and the closing blank line.
    text.reserve(int(s.profile.size()) * 120 + 200);
    const char* crlf = "\r\n";
    text += "  e     Depth       TVD       len      vlen  ECD Cut1  ECD Cut2  ECD Cut3  ECD Cut4  ECD Cut5       ESD";
    text += crlf;
    // The part shared by all lines: ecdc of the five cases, then esd of case 1 alone.
    auto tail = [&](const HydProfPoint& p) {
        for (int k = 0; k < kCases; ++k)
            text += data::floattext(p.c[k].ecdc, 10, 5).toLatin1();
        text += data::floattext(p.c[0].esd, 10, 5).toLatin1();
        text += crlf;
    };
    for (std::size_t i = 0; i < s.profile.size(); ++i) {
        const HydProfPoint& p = s.profile[i];
        if (i == 0) {
            // The first point prints fixed zeros in the index and geometry columns, whatever it
            // holds; its densities still come from the point through tail.
            text += "  0         0         0         0         0";
        } else {
            text += data::inttext(int(i), 3).toLatin1();
            for (double v : {p.depth, p.tvd, p.len, p.vlen})
                text += data::floattext(v, 10, 2).toLatin1();
        }
        tail(p);
    }
    text += crlf;
    return text;
}

void hyd_writetrace(const HydState& s, TraceFile& out) {
    // Latin-1 is used in both directions, so each byte of the text becomes exactly one character.
    out.write(QString::fromLatin1(hyd_tracetext(s)));
}

void hyd_flushtrace(HydState& s) {
    if (!s.tracePending)
        return;
    // Cleared before the file is opened, so if opening fails, later calls do nothing until the
    // flag is set again.
    s.tracePending = false;
    if (TraceFile f = s.trace.open(QStringLiteral("hydprofile.txt")); f.isOpen())
        hyd_writetrace(s, f);
}

// Takes the value of the point chosen by pointAt: ecd when plain is set, otherwise ecdc, the
// figure the trace prints under "ECD Cut". An empty profile or a case index outside 0 to 4 gives
// 0, which a caller cannot tell from a stored zero.
double hyd_ecdat(const HydState& s, int k, bool plain, double depth) {
    const HydProfPoint* p = pointAt(s, depth);
    if (!p || !validCase(k))
        return 0.0;
    return plain ? p->c[k].ecd : p->c[k].ecdc;
}

double hyd_ecdpat(const HydState& s, int k, double depth) {
    const HydProfPoint* p = pointAt(s, depth);
    return p && validCase(k) ? p->c[k].ecdp : 0.0;
}

// Returns the drag per foot as stored in the profile, not the interval force that hyd_writeprof
// puts in the table.
double hyd_vdragat(const HydState& s, int k, double depth) {
    const HydProfPoint* p = pointAt(s, depth);
    return p && validCase(k) ? p->c[k].vdr : 0.0;
}

Status hyd_runkind(HydState& s, const CalcInputs& in, HydKind kind, const std::vector<double>& bitDepths,
                   data::Dataset& prof, data::Dataset& surf) {
    // Tested before the load, so an empty list leaves the state and both tables as they were.
    if (bitDepths.empty())
        return Status::error(QStringLiteral("No bit depths to calculate"));
    if (Status st = hyd_load(s, in); !st)
        return st;
    const int n = int(bitDepths.size());
    hyd_initsurf(s, n);
    hyd_reset(s);
    hyd_apply(s, kind);
    hyd_setscenbypass(s, in.scen);
    // Only the last depth asks for the profile: with three depths the flag is false, false, true.
    // A failure at any depth returns before either table is emptied, so both keep their earlier
    // content while the state holds the partial run.
    for (int i = 0; i < n; ++i)
        if (Status st = hyd_calc(s, i, i == n - 1, bitDepths[i]); !st)
            return st;
    hyd_writeprof(s, prof);
    // Row i was calculated for bitDepths[i], so n - 1 is the last row of this run.
    hyd_writesurf(s, surf, n - 1);
    hyd_flushtrace(s);
    return Status::success();
}

} // namespace zelkor::calc
