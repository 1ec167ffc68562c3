#pragma once

// The programme points of a planning run: every depth at which an operating
// programme of the scenario (mud, WOB, overpull, reaming) changes, or the
// casing shoe lies, with the programme values in force from that depth down.
// The planning runs compute a bit depth at each point besides their regular
// steps, and apply the point's values there; a profile recalculated at a bit
// depth applies the point the run had applied when its bit was there, through
// the same routines, so a recalculation at a depth of the run gives the run's
// profile.
//
// Built in two steps, like the engines: a snapshot of the scenario record and
// the programme tables (stored units), then a pure walk over it.

#include <array>
#include <cstddef>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

// One programme point.
struct tprogrec {
    double depth = 0;
    bool reaming = false;
    double rpm = 0; // a whole number
    double rop = 0;
    double wob = 0;
    double opl = 0;
    double sohlf = 0, puhlf = 0, robhlf = 0; // filled by neither builder
    std::array<double, 5> awob{};
    std::array<double, 5> aopl{};
    double mwt = 0;
    double r600 = 0, r300 = 0, r200 = 0, r100 = 0, r6 = 0, r3 = 0;
};

// The list the builders leave for the run; valid entries 0 to lastprog.
struct ProgList {
    std::vector<tprogrec> progarray;
    int lastprog = -1;
    int iprog = 0; // the consuming run's cursor; the builders leave it alone
    int proglen() const { return int(progarray.size()); }
};

// A row of a programme table: its depth and the values it sets.
struct ProgRow {
    double depth = 0;
    tprogrec values; // only the fields of the row's table are meaningful
};

// What the builders read: the scenario's values and switches, and the rows of
// the programme tables in their order (taken to be increasing depth).
struct ProgInputs {
    double td = 0;
    double casing = 0;
    bool mudprog = false, wobint = false, opullint = false, reamint = false;
    tprogrec defaults; // mudwt, rpm600..rpm3, wob, wob1..5, opull, opull1..5 of the scenario
    std::vector<ProgRow> mud, wob, opl, ream;
};

// Snapshot of the current scenario record and the four programme tables
// (the tables of switched-off programmes are not read).
ProgInputs readproginputs();
// The same from given datasets (the scenario's current row).
ProgInputs readproginputs(const data::Dataset& scenario, data::Dataset* mudprog, data::Dataset* wobint,
                          data::Dataset* oplint, data::Dataset* reamint);

// The torque-and-drag list: mud programme, WOB, overpull and reaming
// intervals and the casing depth.
ProgList create_prog_array(const ProgInputs& in);
// The hydraulics list: the mud programme and the casing depth only.
ProgList create_hprog_array(const ProgInputs& in);

// --- The programme at a bit depth ---------------------------------------------------

// The bit-depth step of the runs: trpint, or 100 when it is not above 0.
double progstep(double trpint);

// The deepest depth at which a run applies programme points: its deepest
// regular step (multiples of step from the surface) at or shallower than TD
// when the steps run through TD (torque and drag), shallower than TD
// otherwise (hydraulics). Below 0 when the run takes no step at all.
double progreach(double td, double step, bool throughTd);

// The entry a run has applied when its bit is at bitDepth: the deepest entry
// before the list's last (which is never applied) lying at or above both the
// bit and reach; -1 when none has been.
int progpointat(const ProgList& prog, double bitDepth, double reach);

// The programme as a run meets it going down: at() gives the entry to apply
// before the calculation at a bit depth (bit depths in increasing order), or
// nullptr when the entry in force has not changed. The planning runs call it
// at each of their bit depths, a recalculation once at its own: both apply
// the same entry at the same depth.
class ProgCursor {
public:
    ProgCursor(const ProgList& prog, double reach) : prog_(prog), reach_(reach) {}
    const tprogrec* at(double bitDepth) {
        const int point = progpointat(prog_, bitDepth, reach_);
        if (point < 0 || point == applied_)
            return nullptr;
        applied_ = point;
        return &prog_.progarray[size_t(point)];
    }

private:
    const ProgList& prog_;
    double reach_;
    int applied_ = -1;
};

// The settings of an entry in a drag kind: WOB and overpull, in five case
// values for the quantity the kind varies (wobCases: WOB, opullCases:
// overpull), one value for all cases otherwise, and the rotation of the
// reaming intervals. Engine: the torque-and-drag engine a run drives, or any
// type with its setters.
template <class Engine> void applytadpoint(Engine& e, bool wobCases, bool opullCases, const tprogrec& p) {
    if (wobCases)
        e.setwobs(p.awob);
    else
        e.setwob(p.wob);
    if (opullCases)
        e.setopulls(p.aopl);
    else
        e.setopull(p.opl);
    e.rpmropseries(p.reaming, false, false);
    if (p.reaming)
        e.setrpmrop(p.rpm, p.rop);
}

struct HydState;
struct SasState;
enum class HydKind;
// The hydraulics kinds whose planning run applies the mud programme: all but
// the one that varies the mud itself.
bool hyd_takesprogramme(HydKind kind);
// The mud of an entry (weight and readings; values of 0 keep the held ones)
// in the hydraulics and the swab/surge engines.
void hyd_applypoint(HydState& s, const tprogrec& p);
void sas_applypoint(SasState& s, const tprogrec& p);

} // namespace zelkor::calc
