// The torque-and-drag results moved into their tables: the profile of the last
// calculation, the surface rows of a run and the apparent-WOB tables.

#include "calc/tadcalcs.h"

#include "data/dataset.h"

#include <cmath>

namespace zelkor::calc {

namespace {

// A table field and the result member it takes; five-case fields are the
// name followed by the case number 1..5.
template <class Rec> struct CaseField {
    // A pointer to member lets one writeRows serve both record types: recs[r]->*f.member picks the
    // array, then the case index picks the value.
    const char* name;
    Cases Rec::*member;
};
template <class Rec> struct SingleField {
    const char* name;
    double Rec::*member;
};

// Table names and member names differ in places: "row" takes rob, "rdw" takes rdo, "tqu" takes tup
// and "ro*" fields take rb* members. Change a pair here only together with the table's definition,
// since writeRows skips a name it cannot find without reporting it.
const CaseField<TadProfNode> kProfCases[] = {
    {"puw", &TadProfNode::puw}, {"sow", &TadProfNode::sow}, {"row", &TadProfNode::rob}, {"ruw", &TadProfNode::rup},
    {"rdw", &TadProfNode::rdo}, {"obt", &TadProfNode::obt}, {"tqu", &TadProfNode::tup}, {"tqd", &TadProfNode::tdo},
    {"pun", &TadProfNode::pun}, {"son", &TadProfNode::son}, {"ron", &TadProfNode::rbn}, {"run", &TadProfNode::run},
    {"rdn", &TadProfNode::rdn}, {"puc", &TadProfNode::puc}, {"soc", &TadProfNode::soc}, {"roc", &TadProfNode::rbc},
    {"ruc", &TadProfNode::ruc}, {"rdc", &TadProfNode::rdc}, {"pus", &TadProfNode::pus}, {"sos", &TadProfNode::sos},
    {"ros", &TadProfNode::rbs}, {"rus", &TadProfNode::rus}, {"rds", &TadProfNode::rds}, {"wrp", &TadProfNode::wrp},
    {"puo", &TadProfNode::puo}, {"soo", &TadProfNode::soo}, {"roo", &TadProfNode::roo}, {"pup", &TadProfNode::pup},
    {"sop", &TadProfNode::sop}, {"rop", &TadProfNode::rop},
};
const SingleField<TadProfNode> kProfSingles[] = {
    {"depth", &TadProfNode::depth}, {"tvd", &TadProfNode::tvd},    {"sinlim", &TadProfNode::sbl},
    {"hellim", &TadProfNode::hbl},  {"sinoff", &TadProfNode::sbo}, {"heloff", &TadProfNode::hbo},
    {"sineff", &TadProfNode::sef},  {"heleff", &TadProfNode::hef},
};

// Surface rows carry no side forces or standoff, but add the apparent weight and overpull cases
// that profile nodes lack.
const CaseField<TadSurfRow> kSurfCases[] = {
    {"puw", &TadSurfRow::puw}, {"sow", &TadSurfRow::sow}, {"row", &TadSurfRow::rob}, {"ruw", &TadSurfRow::rup},
    {"rdw", &TadSurfRow::rdo}, {"obt", &TadSurfRow::obt}, {"tqu", &TadSurfRow::tup}, {"tqd", &TadSurfRow::tdo},
    {"pus", &TadSurfRow::pus}, {"sos", &TadSurfRow::sos}, {"ros", &TadSurfRow::rbs}, {"rus", &TadSurfRow::rus},
    {"rds", &TadSurfRow::rds}, {"wrp", &TadSurfRow::wrp}, {"awb", &TadSurfRow::awb}, {"aop", &TadSurfRow::aop},
};
const SingleField<TadSurfRow> kSurfSingles[] = {
    {"depth", &TadSurfRow::depth}, {"tvd", &TadSurfRow::tvd},    {"sinlim", &TadSurfRow::sbl},
    {"hellim", &TadSurfRow::hbl},  {"sinoff", &TadSurfRow::sbo}, {"heloff", &TadSurfRow::hbo},
};

// Empties the table and writes one row per record, with one reset for the
// windows that show it. Fields the table's definition lacks are skipped.
template <class Rec, size_t NC, size_t NS>
void writeRows(data::Dataset& out, const std::vector<const Rec*>& recs, const CaseField<Rec> (&cases)[NC],
               const SingleField<Rec> (&singles)[NS]) {
    out.disableControls();
    out.emptyDataSet();
    out.setPhysicalCount(int(recs.size()));
    for (const auto& f : singles) {
        const int idx = out.fieldIndex(QLatin1String(f.name));
        if (idx < 0)
            continue;
        for (size_t r = 0; r < recs.size(); ++r)
            out.setCell(int(r), idx, recs[r]->*f.member);
    }
    for (const auto& f : cases) {
        for (int c = 0; c < 5; ++c) {
            // Case index 0 becomes field suffix 1, so "puw" with c = 0 fills "puw1" and with c = 4
            // fills "puw5".
            const int idx = out.fieldIndex(QLatin1String(f.name) + QString::number(c + 1));
            if (idx < 0)
                continue;
            for (size_t r = 0; r < recs.size(); ++r)
                out.setCell(int(r), idx, (recs[r]->*f.member)[size_t(c)]);
        }
    }
    // setCell neither marks the order stale nor tells observers, so the order is declared stale
    // once the values are in; sorting earlier would use unfilled keys.
    out.invalidateOrder();
    out.first();
    out.enableControls();
}

bool atFloor(double sow) {
    // Tests for the value -999999 with a tolerance: anything strictly between -1000000 and -999998
    // counts, so rounding in the stepped forces does not hide it.
    return std::abs(sow - -999999.0) < 1.0;
}

} // namespace

void tad_writeprof(TadState& s, data::Dataset& out) {
    tad_flushtrace(s);
    std::vector<const TadProfNode*> recs;
    recs.reserve(s.prof.size());
    // The profile is built from the bit upward, so it is read backwards to give the table its rows
    // from the surface down.
    for (auto it = s.prof.rbegin(); it != s.prof.rend(); ++it)
        recs.push_back(&*it);
    writeRows(out, recs, kProfCases, kProfSingles);
}

void tad_writesurf(TadState& s, data::Dataset& out, int last) {
    tad_flushtrace(s);
    std::vector<const TadSurfRow*> recs;
    // `last` is a row index, not a count: 3 writes rows 0 to 3, and -1 writes an empty table. The
    // clamp keeps a larger index inside the allocated rows.
    const int n = std::min(last + 1, int(s.surf.size()));
    for (int r = 0; r < n; ++r)
        recs.push_back(&s.surf[size_t(r)]);
    writeRows(out, recs, kSurfCases, kSurfSingles);
}

void tad_surfloads(TadState& s, Cases& pickup, Cases& slackoff, Cases& torque) {
    tad_flushtrace(s);
    // Without a calculated profile the three results are zeroed, so the caller does not keep stale
    // loads.
    if (s.prof.empty()) {
        pickup.fill(0.0);
        slackoff.fill(0.0);
        torque.fill(0.0);
        return;
    }
    // The last node is the surface end of the string, hence its forces and torque are the surface
    // loads.
    const TadProfNode& top = s.prof.back();
    pickup = top.puw;
    slackoff = top.sow;
    torque = top.obt;
}

namespace {

void appendWobRow(data::Dataset& out, double depth, double wob, const Cases& appwob) {
    out.append();
    out.setValue(QStringLiteral("depth"), depth);
    out.setValue(QStringLiteral("actwob"), wob);
    for (int c = 0; c < 5; ++c)
        out.setValue(QStringLiteral("appwob") + QString::number(c + 1), appwob[size_t(c)]);
    out.post();
}

} // namespace

// Sets up the case series in s, calculates with zero weight on bit and keeps the slack-off surface
// forces in wobRef. Later tad_wobrow calls depend on that reference, on wobDepth and on the series
// chosen here.
Status tad_wobstart(TadState& s, data::Dataset& out, bool rotating, double depth) {
    s.wobDepth = depth;
    s.wobRotating = rotating;
    tad_setseries(s);
    tad_ffseries(s, true);
    tad_setwob(s, 0.0);
    if (rotating) {
        const double rpm = s.in.scen.num("rpm"), rop = s.in.scen.num("rop");
        // The entered speeds are applied only when both are positive; otherwise the series stay as
        // tad_setseries left them.
        if (rpm > 0.0 && rop > 0.0) {
            tad_rpmropseries(s, true, false, false);
            tad_setrpmrop(s, rpm, rop);
        }
    }
    // Emptied before the calculation, so a failure leaves no rows from an earlier table.
    out.emptyDataSet();
    if (Status st = tad_calc(s, -1, depth); !st)
        return st;
    Cases app{};
    const TadProfNode& top = s.prof.back();
    for (size_t c = 0; c < 5; ++c) {
        s.wobRef[c] = top.sow[c];
        // A reference at the floor value cannot serve as a base for differences, so that case
        // shows -999 instead of 0.
        app[c] = atFloor(s.wobRef[c]) ? -999.0 : 0.0;
    }
    appendWobRow(out, depth, 0.0, app);
    return Status::success();
}

// Needs a successful tad_wobstart on the same state. A failed calculation returns before the
// append, so the rows already written stay.
Status tad_wobrow(TadState& s, data::Dataset& out, double wob) {
    tad_setwob(s, wob);
    if (Status st = tad_calc(s, -1, s.wobDepth); !st)
        return st;
    Cases app{};
    const TadProfNode& top = s.prof.back();
    for (size_t c = 0; c < 5; ++c) {
        const double sow = top.sow[c];
        // Apparent weight is the loss of surface load against the zero-weight row: a reference of
        // 200000 and a slack-off force of 185000 give 15000. If either force is at the floor the
        // difference means nothing and -999 is written.
        app[c] = atFloor(s.wobRef[c]) || atFloor(sow) ? -999.0 : s.wobRef[c] - sow;
    }
    appendWobRow(out, s.wobDepth, wob, app);
    return Status::success();
}

} // namespace zelkor::calc
