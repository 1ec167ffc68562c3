#pragma once

// The programme points of a planning run: every depth at which an operating
// programme of the scenario (mud, WOB, overpull, reaming) changes, or the
// casing shoe lies, with the programme values in force from that depth down.
// The planning runs compute a bit depth at each point besides their regular
// steps, and apply the point's values there.
//
// Built in two steps, like the engines: a snapshot of the scenario record and
// the programme tables (stored units), then a pure walk over it.

#include "data/dataset.h"

#include <array>
#include <vector>

namespace zelkor::scenario {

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

} // namespace zelkor::scenario
