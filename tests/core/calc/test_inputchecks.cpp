/*
 * Tests that the calculation engines refuse inputs no well can have, and that the refusal names
 * the table, the row, the field and the reason. A clean well is copied, one value in it is
 * damaged, and the copy goes either through an engine's load or straight to checkinputs, whose
 * Status is compared with the expected words. Tables of cases drive the loops, so a new case is
 * usually a new table entry and not a new test. Bit depths, which arrive with the calculation call
 * and not with the well, are tested on loaded states. The last test compares growstep with a plain
 * search for the same step.
 */
#include "calc/inputchecks.h"

#include "calc/hydcalcs.h"
#include "calc/sascalcs.h"
#include "calc/tadcalcs.h"
#include "hydfixture.h"
#include "sasfixture.h"
#include "tadfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <span>

using namespace zelkor;
using namespace zelkor::calc;

namespace {

// Both values are refused with the same reason, "is not a number", infinity included; a finite
// value that is merely too large gets "is out of range" instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The engines' loads, each on a well of its own that loads cleanly.
struct Engine {
    const char* name;
    // Builds a fresh set of inputs on each call, so damage applied for one case cannot reach the
    // next.
    std::function<CalcInputs()> well;
    // Loads into a state local to the call and hands back only the Status; what was loaded is
    // dropped, because these tests ask just whether the load was accepted.
    std::function<Status(const CalcInputs&)> load;
};

// Replaces the path of the base inputs with a straight one. The damage cases alter the last
// station and expect "row 2", so the path must have exactly two stations; the other engines' wells
// have to meet the same condition.
CalcInputs tadWell() {
    TadInputs in = calc::test::baseInputs(10000.0);
    in.path = calc::test::straightPath(10000.0, 30.0, 45.0);
    return in;
}

// The tests run their cases against each row here, so an engine added to this table is covered by
// all of them. Its well must load cleanly, and must have a string, a hole and a path, since the
// damages reach into the first or last row of those without looking whether one exists.
const Engine kEngines[] = {
    {"torque and drag", tadWell,
     [](const CalcInputs& in) {
         TadState s;
         return tad_load(s, in);
     }},
    {"BHA", tadWell,
     [](const CalcInputs& in) {
         TadState s;
         return tad_bhaload(s, in);
     }},
    {"hydraulics", zelkor::test::hydWell,
     [](const CalcInputs& in) {
         HydState s;
         return hyd_load(s, in);
     }},
    {"surge", zelkor::test::sasWell,
     [](const CalcInputs& in) {
         SasState s;
         return sas_load(s, in, true);
     }},
};

// A damaged value and the words the refusal must carry; programme: the switch
// of the programme the value stands in, whose rows are read only when it is on.
struct Damage {
    const char* what;
    // Changes the engine's own well in place. It has to work on each of the wells in kEngines,
    // which is why rows are reached by front() and back() or whole tables are replaced.
    std::function<void(CalcInputs&)> apply;
    // Looked for anywhere in the refusal, not compared whole. Where the damaged row's number can
    // differ between the wells, as with the last hole or string row, the text starts at "field"
    // and leaves the table and row out.
    const char* message;
    // A pointer to the switch, not its value, so the test can turn the programme off again in the
    // damaged inputs and load them a second time. Null for damages outside the programmes.
    bool ProgInputs::*programme = nullptr;
};

// A row of the mud programme: from depth, weight mw and readings 600/300 (200
// down to 3 rpm those of the fixtures' mud).
ProgRow mudRow(double depth, double mw, double r600 = 60, double r300 = 40) {
    // The defaults 60 and 40 complete a valid set of falling readings, 60, 40, 32, 24, 8, 7, so a
    // case that passes only depth and weight has just the weight to be refused for.
    ProgRow r;
    r.depth = depth;
    tprogrec& v = r.values;
    v.mwt = mw;
    v.r600 = r600;
    v.r300 = r300;
    v.r200 = 32;
    v.r100 = 24;
    v.r6 = 8;
    v.r3 = 7;
    return r;
}

// A row of the WOB or overpull intervals: value from depth, the same in every case.
ProgRow forceRow(double depth, double value) {
    ProgRow r;
    r.depth = depth;
    // The single values and the arrays get the same number, so a row built from a valid value is
    // valid throughout and a case can then spoil one element of it.
    r.values.wob = r.values.opl = value;
    r.values.awob.fill(value);
    r.values.aopl.fill(value);
    return r;
}

// Values that are not finite, or so large that arithmetic on them could overflow. None of them
// concerns a programme, so the switch stays null throughout this table.
const Damage kDamages[] = {
    {"mud weight NaN", [](CalcInputs& in) { in.scen.set("mudwt", kNaN); },
     "Table scenario, field MUDWT: nan is not a number"},
    {"calculation depth infinite", [](CalcInputs& in) { in.scen.set("depth", kInf); },
     "Table scenario, field DEPTH: inf is not a number"},
    {"calculation depth 1e14 ft", [](CalcInputs& in) { in.scen.set("depth", 1e14); },
     "Table scenario, field DEPTH: 1e+14 is out of range"},
    {"calculation step 1e300 ft",
     [](CalcInputs& in) {
         // Sets the step of both kinds of calculation, so one case serves engines that read
         // different fields. The expected text begins at "CALCINT" because HCALCINT and TCALCINT
         // both end in it.
         in.scen.set("hcalcint", 1e300);
         in.scen.set("tcalcint", 1e300);
     },
     "CALCINT: 1e+300 is out of range"},
    {"hole depth 1e308", [](CalcInputs& in) { in.hole.back().depth = 1e308; }, "field DEPTH: 1e+308 is out of range"},
    {"string length -1e308", [](CalcInputs& in) { in.string.front().length = -1e308; },
     "Table string, row 1, field LENGTH: -1e+308 must not be negative"},
    {"air weight NaN", [](CalcInputs& in) { in.string.back().airwt = kNaN; }, "field AIRWT: nan is not a number"},
    {"inclination NaN", [](CalcInputs& in) { in.path.back().inc = kNaN; },
     "Table path, row 2, field INC: nan is not a number"},
    {"inclination 1e300", [](CalcInputs& in) { in.path.back().inc = 1e300; },
     "Table path, row 2, field INC: 1e+300 is out of range"},
    {"friction factor infinite",
     [](CalcInputs& in) {
         // The row's last three numbers are PUFF, SOFF and TQFF in that order, as the expected
         // messages of this case and of the friction cases further down show. Moving a value to
         // another place changes the field the refusal must name.
         in.ffprof = {{0.0, false, kInf, 0.2, 0.2}};
     },
     "Table ffprof, row 1, field PUFF: inf is not a number"},
    {"annulus fluid reading NaN",
     [](CalcInputs& in) {
         AnnulusWeightRow r;
         // The weight is a valid one, so the reading is what the row is refused for. Index 1 of
         // fann is the 300 rpm reading; the order is 600, 300, 200, 100, 6, 3.
         r.fillwt = 10.0;
         r.fann[1] = kNaN;
         in.annwts = {r};
     },
     "Table annwts, row 1, field RPM300: nan is not a number"},
};

// Values that are numbers but no well's, as a user can type and save them.
const Damage kAbsurd[] = {
    {"mud weight 1e308", [](CalcInputs& in) { in.scen.set("mudwt", 1e308); },
     "Table scenario, field MUDWT: 1e+308 is out of range"},
    {"mud weight -1", [](CalcInputs& in) { in.scen.set("mudwt", -1.0); },
     "Table scenario, field MUDWT: -1 must not be negative"},
    {"flow -1", [](CalcInputs& in) { in.scen.set("flow", -1.0); },
     "Table scenario, field FLOW: -1 must not be negative"},
    {"flow 1e308", [](CalcInputs& in) { in.scen.set("flow", 1e308); },
     "Table scenario, field FLOW: 1e+308 is out of range"},
    {"600 rpm reading 1e308", [](CalcInputs& in) { in.scen.set("rpm600", 1e308); },
     "Table scenario, field RPM600: 1e+308 is out of range"},
    {"minimum flow 1e308", [](CalcInputs& in) { in.scen.set("flowmin", 1e308); },
     "Table scenario, field FLOWMIN: 1e+308 is out of range"},
    {"cuttings density 1e308", [](CalcInputs& in) { in.scen.set("sgcut", 1e308); },
     "Table scenario, field SGCUT: 1e+308 is out of range"},
    {"trip speed 1e308", [](CalcInputs& in) { in.scen.set("speed", 1e308); },
     "Table scenario, field SPEED: 1e+308 is out of range"},
    {"friction factor increment 1e308", [](CalcInputs& in) { in.scen.set("ffinc", 1e308); },
     "Table scenario, field FFINC: 1e+308 is out of range"},
    {"rpm 1e308", [](CalcInputs& in) { in.scen.set("rpm", 1e308); }, "Table scenario, field RPM: 1e+308 is out of range"},
    {"discharge coefficient 1e-300", [](CalcInputs& in) { in.scen.set("jndc", 1e-300); },
     "Table scenario, field JNDC: 1e-300 must be 0 or from 0.1 to 1"},
    {"clinging factor 1e308", [](CalcInputs& in) { in.scen.set("clingfact", 1e308); },
     "Table scenario, field CLINGFACT: 1e+308 is out of range"},
    {"hole diameter 0", [](CalcInputs& in) { in.hole.back().diam = 0.0; }, "field DIAM: 0 must be above 0"},
    {"hole diameter -1", [](CalcInputs& in) { in.hole.front().diam = -1.0; },
     "Table hole, row 1, field DIAM: -1 must be above 0"},
    {"string OD 0", [](CalcInputs& in) { in.string.back().pod = 0.0; }, "field POD: 0 must be above 0"},
    {"string OD -1", [](CalcInputs& in) { in.string.back().pod = -1.0; }, "field POD: -1 must be above 0"},
    {"string ID -1", [](CalcInputs& in) { in.string.back().pid = -1.0; }, "field PID: -1 must not be negative"},
    {"string ID above OD",
     [](CalcInputs& in) {
         // Both diameters are set because the message quotes both, and the outer diameter in the
         // last string row would otherwise depend on the engine's well.
         in.string.back().pod = 5.0;
         in.string.back().pid = 5.5;
     },
     "field PID: 5.5 must be below POD 5"},
    {"friction factor -0.1",
     [](CalcInputs& in) {
         in.ffprof = {{0.0, false, 0.2, -0.1, 0.2}};
     },
     "Table ffprof, row 1, field SOFF: -0.1 must not be negative"},
    {"friction factor 1.5",
     [](CalcInputs& in) {
         in.ffprof = {{0.0, false, 0.2, 0.2, 1.5}};
     },
     "Table ffprof, row 1, field TQFF: 1.5 is out of range"},
    {"friction factor 5",
     [](CalcInputs& in) {
         in.ffprof = {{0.0, false, 5.0, 0.2, 0.2}};
     },
     "Table ffprof, row 1, field PUFF: 5 is out of range"},
    // The programmes apply their rows at their depths as the scenario's values.
    {"mud programme mud weight -1",
     [](CalcInputs& in) {
         in.prog.mudprog = true;
         // The row at depth 0 is valid, so the refusal must name row 2; this shows that rows after
         // the first are examined too.
         in.prog.mud = {mudRow(0, 10.5), mudRow(9000, -1)};
     },
     "Table mudprog, row 2, field MUDWT: -1 must not be negative", &ProgInputs::mudprog},
    {"mud programme mud weight 1e308",
     [](CalcInputs& in) {
         in.prog.mudprog = true;
         in.prog.mud = {mudRow(0, 10.5), mudRow(9000, 1e308)};
     },
     "Table mudprog, row 2, field MUDWT: 1e+308 is out of range", &ProgInputs::mudprog},
    {"mud programme 600 rpm reading 1e308",
     [](CalcInputs& in) {
         in.prog.mudprog = true;
         in.prog.mud = {mudRow(0, 10.5, 1e308)};
     },
     "Table mudprog, row 1, field RPM600: 1e+308 is out of range", &ProgInputs::mudprog},
    {"WOB interval 1e308",
     [](CalcInputs& in) {
         in.prog.wobint = true;
         in.prog.wob = {forceRow(0, 20000), forceRow(5000, 20000)};
         // Only one element of the second row is spoilt. The array counts from 0 and the field
         // names from 1, so awob[2] is reported as WOB3.
         in.prog.wob[1].values.awob[2] = 1e308;
     },
     "Table wobint, row 2, field WOB3: 1e+308 is out of range", &ProgInputs::wobint},
    {"overpull interval -1",
     [](CalcInputs& in) {
         in.prog.opullint = true;
         // forceRow puts -1 in the single value and in the array alike, and the expected message
         // names OPULL, so the single value must be reported ahead of OPULL1 to OPULL5.
         in.prog.opl = {forceRow(0, 50000), forceRow(5000, -1)};
     },
     "Table oplint, row 2, field OPULL: -1 must not be negative", &ProgInputs::opullint},
};

// A tube without a wall, or a bit without a body, is no string: refused at
// load, its row named, before a buckling limit or an area is computed from it.
TEST(EngineInputChecks, AStringRowWithoutWallIsRefusedNamingTheRow) {
    // The four diameters are written over the chosen string row together, so nothing from the
    // engine's own well decides the outcome.
    struct Case {
        const char* what;
        double pod, pid, tjod, tjid;
        int row; // 1: the bit, 2: the next row
        const char* message;
    };
    // Equal diameters are refused as well as reversed ones: 5 in 5 and 6.625 in 6.625 leave no
    // wall. The third case has a sound body, 4.276 in 5, so that the joint is what fails. In the
    // last case everything is 0, and the expected reason is that POD must be above 0, not that PID
    // must be below it.
    const Case cases[] = {
        {"drill pipe OD = ID", 5.0, 5.0, 6.625, 3.25, 2, "Table string, row 2, field PID: 5 must be below POD 5"},
        {"drill pipe ID > OD", 5.0, 5.5, 6.625, 3.25, 2, "Table string, row 2, field PID: 5.5 must be below POD 5"},
        {"joint ID = joint OD", 5.0, 4.276, 6.625, 6.625, 2,
         "Table string, row 2, field TJID: 6.625 must be below TJOD 6.625"},
        {"bit of OD 0", 0.0, 0.0, 0.0, 0.0, 1, "Table string, row 1, field POD: 0 must be above 0"},
    };
    for (const Engine& e : kEngines)
        for (const Case& c : cases) {
            CalcInputs in = e.well();
            // A well with only one string row gets a copy of it as row 2, so the cases that name
            // row 2 can run on it. Row 1 keeps the well's own valid values in those cases.
            if (c.row == 2 && in.string.size() < 2)
                in.string.push_back(in.string.front());
            StringRow& r = in.string[std::size_t(c.row - 1)];
            r.pod = c.pod;
            r.pid = c.pid;
            r.tjod = c.tjod;
            r.tjid = c.tjid;
            const Status st = e.load(in);
            // Stops the whole test at the first damaged string that loads; the message check after
            // it would have no refusal to compare.
            ASSERT_FALSE(st.ok()) << e.name << ", " << c.what;
            EXPECT_EQ(st.message(), QString::fromLatin1(c.message)) << e.name << ", " << c.what;
        }
    // A solid body (ID 0) and a body without tool joints (joint OD 0) have walls.
    CalcInputs in = zelkor::test::hydWell();
    // With a joint OD of 0 the rule that TJID must be below TJOD cannot apply, as 0 is not below
    // 0. The expected pass holds only if the joint comparison is skipped for a row without joints.
    in.string.back().tjod = in.string.back().tjid = 0.0;
    EXPECT_TRUE(checkinputs(in).ok());
}

// The least and greatest value of each quantity, as a well can have them, in
// stored units; above: the least itself is refused; zeroOk: 0 stands for "not
// given" below the least.
struct Bounds {
    // Both ends belong to the range unless above is set, which takes lo out of it; hi is accepted
    // in either case.
    double lo, hi;
    bool above = false;
    bool zeroOk = false;
};
constexpr Bounds kLength{0, 100000}, kMudWeight{0, 30}, kReading{0, 1000}, kSize{0, 100}, kDiameter{0, 100, true},
    kCuttings{0, 60}, kChange{-100, 1000, true}, kFlow{0, 10000}, kPercent{0, 100}, kSpeed{0, 10000}, kRpm{0, 5000},
    kRop{0, 10000}, kFriction{0, 1}, kForce{0, 1e7}, kTorque{0, 1e6}, kPressure{0, 1e5}, kPressureChange{-1e5, 1e5},
    kArea{0, 1e4}, kDischarge{0.1, 1, false, true}, kFraction{0, 1}, kDepth{-100000, 100000}, kFluidWeight{0, 30, true},
    kFactor{0, 10, true}, kReadingFactor{0, 10}, kInclination{0, 180}, kWeightPerLength{0, 5000}, kRoughness{0, 10},
    kMultiplier{0, 10}, kAddition{-1, 1}, kDensity{0, 200, true};

// Where a value goes: a scenario field, or a field of a table's first row.
struct Input {
    // The name as the refusal prints it. It may differ from the member that holds the rows: the
    // table "oplint" is ProgInputs::opl, switched by opullint.
    const char* table;
    // Kept in lower case; for a scenario field it is also the key given to set. The test turns it
    // to upper case to build the expected message.
    const char* field;
    Bounds bounds;
    // Besides choosing how the value is stored, an empty setter tells the test that the message
    // has no row number, as the scenario is not a table of rows.
    std::function<void(CalcInputs&, double)> set; // empty: the scenario field
};

void setInput(const Input& i, CalcInputs& in, double v) {
    // A std::function without a target converts to false, which is how the scenario entries of
    // everyInput take the second branch.
    if (i.set)
        i.set(in, v);
    else
        in.scen.set(QString::fromLatin1(i.field), v);
}

// A setter of field member of the first row of a table, the row made when the well has none.
template <class Row>
std::function<void(CalcInputs&, double)> first(std::vector<Row> CalcInputs::*table, double Row::*member) {
    // Captures the two member pointers by value. The closure is stored in an Input and runs long
    // after first has returned, so a capture by reference would dangle.
    return [=](CalcInputs& in, double v) {
        std::vector<Row>& rows = in.*table;
        if (rows.empty())
            rows.emplace_back();
        rows.front().*member = v;
    };
}
template <class Row>
std::function<void(CalcInputs&, double)> reading(std::vector<Row> CalcInputs::*table, std::size_t k) {
    // As first, but for a single reading: fann is an array, and a member pointer to double cannot
    // point at one of its elements. k must be a valid index, 0 for 600 rpm up to 5 for 3 rpm.
    return [=](CalcInputs& in, double v) {
        std::vector<Row>& rows = in.*table;
        if (rows.empty())
            rows.emplace_back();
        rows.front().fann[k] = v;
    };
}

std::vector<Input> everyInput() {
    // Filled in three stages: scenario fields by name, first-row fields by member pointer, and
    // programme fields through an accessor. A field left out here is simply not tested, and
    // nothing reports the gap, so a new input has to be added by hand.
    std::vector<Input> out;
    // Adds one entry with an empty setter for each name, all with the same bounds.
    auto scen = [&](std::initializer_list<const char*> names, Bounds b) {
        for (const char* n : names)
            out.push_back({"scenario", n, b, {}});
    };
    scen({"tcalcint", "hcalcint", "scalcint", "trpint"}, kDepth); // 0 or less: the default step
    scen({"depth", "casing", "viewpt", "ssviewpt", "wobdepth", "jointlen", "fcdepth", "fcint", "bylfb", "swlfb",
          "mudline", "airgap", "surlen", "swivlen", "splen", "kellen", "spheight"},
         kLength);
    scen({"north", "east", "tvd", "mdtop", "mdbot"}, kDepth);
    scen({"mudwt", "rismw", "targecd"}, kMudWeight);
    scen({"rpm600", "rpm300", "rpm200", "rpm100", "rpm6", "rpm3", "yldstr", "ris600", "ris300", "ris200", "ris100",
          "ris6", "ris3"},
         kReading);
    scen({"bitdiam", "cdiam", "cdiam1", "cdiam2", "cdiam3", "cdiam4", "cdiam5", "hs1", "hs2", "hs3", "hs4", "hs5",
          "surid", "swivid", "spid", "kelid"},
         kSize);
    scen({"sgcut"}, kCuttings);
    scen({"mw1", "mw2", "mw3", "mw4", "mw5", "rheo1", "rheo2", "rheo3", "rheo4", "rheo5"}, kChange);
    scen({"flow", "flowmin", "flowinc", "hlflow", "srgflow", "swbflow", "byflowpc", "byflowmax", "vmflow"}, kFlow);
    scen({"speed", "speedmin", "speedinc", "fcspeed"}, kSpeed);
    scen({"rpm", "rpmmin", "rpminc", "minrpm", "maxrpm", "fcrpm"}, kRpm);
    scen({"rop", "ropmin", "ropinc", "minrop", "maxrop", "fcrop", "rop1", "rop2", "rop3", "rop4", "rop5"}, kRop);
    scen({"ffmin", "ffinc", "maxff", "fcff"}, kFriction);
    scen({"wob",    "opull",  "wob1",   "wob2", "wob3", "wob4",  "wob5",  "opull1",   "opull2",  "opull3", "opull4",
          "opull5", "wobinc", "wobmax", "pubw", "sobw", "robbw", "fcwob", "hoistlim", "vmopull", "wxwmax", "wxomax"},
         kForce);
    scen({"bittrq", "inittrq", "wxwtrq", "wxwtinc"}, kTorque);
    scen({"chkfix", "chkmin"}, kPressure);
    scen({"dapc1", "dapc2", "dapc3", "dapc4", "dapc5"}, kPressureChange);
    scen({"byefa"}, kArea);
    scen({"jndc"}, kDischarge);
    scen({"clingfact"}, kFraction);

    using S = StringRow;
    const std::pair<const char*, double S::*> sizes[] = {
        {"tjod", &S::tjod},     {"tjid", &S::tjid},       {"blddiam", &S::blddiam},
        {"cdiam", &S::cdiam},   {"hcapod", &S::hcapod},   {"hcatjod", &S::hcatjod},
        {"hcapid", &S::hcapid}, {"hcatjid", &S::hcatjid}, {"hcablddiam", &S::hcablddiam}};
    // These nine diameters share kSize, in which 0 is valid. The outer diameter of the body is
    // kept apart, in the next list, because it must be above 0.
    for (const auto& [name, m] : sizes)
        out.push_back({"string", name, kSize, first(&CalcInputs::string, m)});
    // Matched by position with the members array that follows: entry i here gives the name and
    // bounds, entry i there the member. An entry added to one must go to the same place in the
    // other, or a value would be written to one field and the refusal expected for another.
    const std::pair<const char*, Bounds> stringFields[] = {{"length", kLength},
                                                           {"itlen", kLength},
                                                           {"bldlen", kLength},
                                                           {"clen", kLength},
                                                           {"hcalen", kLength},
                                                           {"hcabldlen", kLength},
                                                           {"pod", kDiameter},
                                                           {"tjodpc", kPercent},
                                                           {"tjidpc", kPercent},
                                                           {"wallthk", kPercent},
                                                           {"hcatjodpc", kPercent},
                                                           {"hcatjidpc", kPercent},
                                                           {"airwt", kWeightPerLength},
                                                           {"hcaairwt", kWeightPerLength},
                                                           {"rough", kRoughness},
                                                           {"hcarough", kRoughness},
                                                           {"jsa", kArea},
                                                           {"efa", kArea},
                                                           {"efa2", kArea},
                                                           {"efa3", kArea},
                                                           {"cjsa", kArea},
                                                           {"hcajsa", kArea},
                                                           {"hcaefa", kArea},
                                                           {"press", kPressure},
                                                           {"press2", kPressure},
                                                           {"press3", kPressure},
                                                           {"hcapress", kPressure},
                                                           {"cdrag", kForce},
                                                           {"crestore", kForce},
                                                           {"drffmult", kMultiplier},
                                                           {"tqffmult", kMultiplier},
                                                           {"drffadd", kAddition},
                                                           {"tqffadd", kAddition}};
    const std::pair<const char*, double S::*> members[] = {{"length", &S::length},
                                                           {"itlen", &S::itlen},
                                                           {"bldlen", &S::bldlen},
                                                           {"clen", &S::clen},
                                                           {"hcalen", &S::hcalen},
                                                           {"hcabldlen", &S::hcabldlen},
                                                           {"pod", &S::pod},
                                                           {"tjodpc", &S::tjodpc},
                                                           {"tjidpc", &S::tjidpc},
                                                           {"wallthk", &S::wallthk},
                                                           {"hcatjodpc", &S::hcatjodpc},
                                                           {"hcatjidpc", &S::hcatjidpc},
                                                           {"airwt", &S::airwt},
                                                           {"hcaairwt", &S::hcaairwt},
                                                           {"rough", &S::rough},
                                                           {"hcarough", &S::hcarough},
                                                           {"jsa", &S::jsa},
                                                           {"efa", &S::efa},
                                                           {"efa2", &S::efa2},
                                                           {"efa3", &S::efa3},
                                                           {"cjsa", &S::cjsa},
                                                           {"hcajsa", &S::hcajsa},
                                                           {"hcaefa", &S::hcaefa},
                                                           {"press", &S::press},
                                                           {"press2", &S::press2},
                                                           {"press3", &S::press3},
                                                           {"hcapress", &S::hcapress},
                                                           {"cdrag", &S::cdrag},
                                                           {"crestore", &S::crestore},
                                                           {"drffmult", &S::drffmult},
                                                           {"tqffmult", &S::tqffmult},
                                                           {"drffadd", &S::drffadd},
                                                           {"tqffadd", &S::tqffadd}};
    // The length comes from stringFields alone, so members must have at least as many entries.
    for (std::size_t i = 0; i < std::size(stringFields); ++i)
        out.push_back(
            {"string", stringFields[i].first, stringFields[i].second, first(&CalcInputs::string, members[i].second)});

    out.push_back({"hole", "diam", kDiameter, first(&CalcInputs::hole, &HoleRow::diam)});
    out.push_back({"hole", "depth", kDepth, first(&CalcInputs::hole, &HoleRow::depth)});
    out.push_back({"path", "inc", kInclination, first(&CalcInputs::path, &SurveyStation::inc)});
    out.push_back({"path", "tvd", kDepth, first(&CalcInputs::path, &SurveyStation::tvd)});
    out.push_back({"ffprof", "puff", kFriction, first(&CalcInputs::ffprof, &FrictionRow::puff)});
    out.push_back({"ffprof", "soff", kFriction, first(&CalcInputs::ffprof, &FrictionRow::soff)});
    out.push_back({"ffprof", "tqff", kFriction, first(&CalcInputs::ffprof, &FrictionRow::tqff)});
    // The two weights of this table have different rules: fillwt must be above 0, while mudwt may
    // be 0.
    out.push_back({"annwts", "fillwt", kFluidWeight, first(&CalcInputs::annwts, &AnnulusWeightRow::fillwt)});
    out.push_back({"annwts", "mudwt", kMudWeight, first(&CalcInputs::annwts, &AnnulusWeightRow::mudwt)});
    out.push_back({"annwts", "rpm300", kReading, reading(&CalcInputs::annwts, 1)});
    out.push_back({"fillwts", "fillwt", kMudWeight, first(&CalcInputs::fillwts, &FillWeightRow::fillwt)});
    out.push_back({"fillwts", "length", kLength, first(&CalcInputs::fillwts, &FillWeightRow::length)});
    out.push_back({"fillwts", "rpm6", kReading, reading(&CalcInputs::fillwts, 4)});
    // These three tables hold factors, not measured values, though they use the same FluidRow
    // type: the weight factor lies above 0 and up to 10, and a reading factor may be 0 to 10.
    for (auto table : {std::pair{"anncirc", &CalcInputs::anncirc}, std::pair{"fillcirc", &CalcInputs::fillcirc},
                       std::pair{"ssmde", &CalcInputs::ssmde}}) {
        out.push_back({table.first, "mudwt", kFactor, first(table.second, &FluidRow::mudwt)});
        out.push_back({table.first, "rpm600", kReadingFactor, reading(table.second, 0)});
        out.push_back({table.first, "depth", kLength, first(table.second, &FluidRow::depth)});
    }
    // FluidRow again, but here with real weights and readings, so the bounds are those of a fluid:
    // a weight of 10 with a 600 rpm reading of 60 is valid, while 60 would be too much for a
    // factor.
    for (auto table : {std::pair{"srgcol", &CalcInputs::srgcol}, std::pair{"swbcol", &CalcInputs::swbcol}}) {
        out.push_back({table.first, "mudwt", kFluidWeight, first(table.second, &FluidRow::mudwt)});
        out.push_back({table.first, "rpm3", kReading, reading(table.second, 5)});
    }
    // The programmes, switched on: their first row.
    using Rows = std::vector<ProgRow> ProgInputs::*;
    // Takes an accessor instead of a member pointer because the fields of a ProgRow lie at
    // different depths: depth in the row itself, the weight inside values, and WOB1 in an array
    // inside values.
    auto prog = [&](const char* table, bool ProgInputs::*on, Rows rows, const char* field, Bounds b,
                    std::function<double&(ProgRow&)> at) {
        out.push_back({table, field, b, [=](CalcInputs& in, double v) {
                           // Turns the programme on together with the value, since a bad value in
                           // a programme that is off would be accepted and the expected refusal
                           // would not come.
                           in.prog.*on = true;
                           std::vector<ProgRow>& r = in.prog.*rows;
                           if (r.empty())
                               r.emplace_back();
                           // Writes through the reference that the accessor returns, so the value
                           // lands in the row itself.
                           at(r.front()) = v;
                       }});
    };
    const Rows mud = &ProgInputs::mud, wob = &ProgInputs::wob, opl = &ProgInputs::opl;
    // The return type double& has to be spelled out in these lambdas. Without it the type would be
    // deduced as double, a copy, and the row could not be changed through it.
    prog("mudprog", &ProgInputs::mudprog, mud, "depth", kDepth, [](ProgRow& r) -> double& { return r.depth; });
    prog("mudprog", &ProgInputs::mudprog, mud, "mudwt", kMudWeight, [](ProgRow& r) -> double& { return r.values.mwt; });
    prog("mudprog", &ProgInputs::mudprog, mud, "rpm600", kReading, [](ProgRow& r) -> double& { return r.values.r600; });
    prog("mudprog", &ProgInputs::mudprog, mud, "rpm3", kReading, [](ProgRow& r) -> double& { return r.values.r3; });
    prog("wobint", &ProgInputs::wobint, wob, "depth", kDepth, [](ProgRow& r) -> double& { return r.depth; });
    prog("wobint", &ProgInputs::wobint, wob, "wob", kForce, [](ProgRow& r) -> double& { return r.values.wob; });
    prog("wobint", &ProgInputs::wobint, wob, "wob1", kForce, [](ProgRow& r) -> double& { return r.values.awob[0]; });
    prog("wobint", &ProgInputs::wobint, wob, "wob5", kForce, [](ProgRow& r) -> double& { return r.values.awob[4]; });
    prog("oplint", &ProgInputs::opullint, opl, "opull", kForce, [](ProgRow& r) -> double& { return r.values.opl; });
    prog("oplint", &ProgInputs::opullint, opl, "opull2", kForce,
         [](ProgRow& r) -> double& { return r.values.aopl[1]; });
    out.push_back({"reamint", "rpm", kRpm, first(&CalcInputs::reamint, &ReamRow::rpm)});
    out.push_back({"reamint", "rop", kRop, first(&CalcInputs::reamint, &ReamRow::rop)});
    out.push_back({"casing", "pod", kSize, first(&CalcInputs::casing, &CasingRow::pod)});
    out.push_back({"matlib", "density", kDensity, first(&CalcInputs::matlib, &MaterialRow::density)});
    // Young's modulus must be above 0, but the yield strength of a grade, which has the same
    // limits, may be 0. Both bounds are given in place because no other entry uses them.
    out.push_back({"matlib", "youngs", {0, 1e9, true}, first(&CalcInputs::matlib, &MaterialRow::youngs)});
    out.push_back({"grades", "minyield", {0, 1e9}, first(&CalcInputs::grades, &GradeRow::minyield)});
    return out;
}

// The swab/surge well with a valid row in every table, and a string whose
// first row is a 100 in body without bore or joints, so that any size of it
// may take the ends of its range.
CalcInputs wellWithEveryTable() {
    CalcInputs in = zelkor::test::sasWell();
    StringRow& r = in.string.front();
    r.pod = 100.0;
    // With no bore and no joints, no other diameter in the row limits the one being tested. TJID
    // can be set to 100, for example, because a TJOD of 0 means there is no joint to compare it
    // with.
    r.pid = r.tjod = r.tjid = r.hcapod = r.hcatjod = r.hcapid = r.hcatjid = 0.0;
    // One set for tables that hold readings and one for tables that hold factors. The two are not
    // interchangeable, as a reading of 60 is far beyond the limit of 10 for a factor.
    const FannReadings fann{60, 40, 32, 24, 8, 7}, factors{1, 1, 1, 1, 1, 1};
    in.ffprof = {{0.0, false, 0.2, 0.2, 0.2}};
    in.annwts = {{0.0, 10.0, 10.0, fann, false}};
    in.fillwts = {{0.0, 100.0, 10.0, fann, false}};
    in.anncirc = in.fillcirc = in.ssmde = {{0.0, 1.0, factors}};
    in.srgcol = in.swbcol = {{0.0, 10.0, fann}};
    in.reamint = {{0.0, true, 60.0, 30.0}};
    // All three programmes are on, so their rows are checked in each case, and they must stay
    // valid for a case about another table to pass.
    in.prog.mudprog = in.prog.wobint = in.prog.opullint = true;
    in.prog.mud = {mudRow(0.0, 10.5)};
    in.prog.wob = {forceRow(0.0, 20000.0)};
    in.prog.opl = {forceRow(0.0, 50000.0)};
    in.casing = {{0.0, 5000.0, 9.625, 8.681, true, QString()}};
    in.matlib = {{"STEEL", 30e6, 65.5, 12e6}};
    in.grades = {{"STEEL", "G-105", 105000.0, 30e6}};
    return in;
}

// Each input at the ends of its quantity's range passes; just past them it is
// refused, the table, row and field named with the reason.
TEST(EngineInputChecks, EveryInputIsBoundByItsQuantity) {
    for (const Input& i : everyInput()) {
        const Bounds& b = i.bounds;
        // The expected start of the refusal, for example "Table hole, row 1, field DIAM: ", or
        // "Table scenario, field MUDWT: " for an entry without a setter.
        const QString where = QString::fromLatin1(i.set ? "Table %1, row 1, field %2: " : "Table %1, field %2: ")
                                  .arg(QLatin1String(i.table), QString::fromLatin1(i.field).toUpper());
        // Starts from a new well each time, so the values tried for one input do not add up, and
        // calls checkinputs directly without an engine.
        auto check = [&](double v) {
            CalcInputs in = wellWithEveryTable();
            setInput(i, in, v);
            return checkinputs(in);
        };
        // The steps past the ends are taken from the width of the range, as the limits run from 1
        // for a friction factor to 1e9 for a modulus.
        const double span = b.hi - b.lo;
        EXPECT_TRUE(check(b.hi).ok()) << i.table << "." << i.field << " at " << b.hi << ": "
                                      << check(b.hi).message().toStdString();
        // A millionth of the span beyond the end. For kLength that is 100000.1, which prints as
        // "100000" with six digits; the message then shows the limit itself and is still expected
        // to say it is out of range.
        const double past = b.hi + span * 1e-6;
        EXPECT_EQ(check(past).message(), where + QString::number(past, 'g', 6) + " is out of range")
            << i.table << "." << i.field;
        // Where lo is excluded it must be refused; otherwise it must pass, so an end of the range
        // is tested in both kinds.
        if (b.above) {
            EXPECT_FALSE(check(b.lo).ok()) << i.table << "." << i.field << " at " << b.lo;
        } else {
            EXPECT_TRUE(check(b.lo).ok())
                << i.table << "." << i.field << " at " << b.lo << ": " << check(b.lo).message().toStdString();
        }
        // At least 0.001 below the end: 0.099 for kDischarge, -0.001 for kFriction and -100 for
        // kLength.
        const double below = b.lo - std::max(span * 1e-3, 1e-3);
        const Status st = check(below);
        // Only the start is compared, because the reason differs with the quantity: a value below
        // the range may be called negative, not above 0, or outside the range.
        EXPECT_TRUE(st.message().startsWith(where + QString::number(below, 'g', 6)))
            << i.table << "." << i.field << ": " << st.message().toStdString();
        // Of these bounds only kDischarge has a 0 that lies outside its range and is accepted all
        // the same.
        if (b.zeroOk) {
            EXPECT_TRUE(check(0.0).ok()) << i.table << "." << i.field;
        }
        EXPECT_EQ(check(kNaN).message(), where + "nan is not a number") << i.table << "." << i.field;
    }
}

TEST(EngineInputChecks, EveryEngineRefusesDamagedInputsNamingTableRowAndField) {
    for (const Engine& e : kEngines) {
        // The undamaged well has to load first; otherwise a refusal further down could come from
        // the well and not from the damage.
        ASSERT_TRUE(e.load(e.well()).ok()) << e.name << ": " << e.load(e.well()).message().toStdString();
        // The two arrays differ in length and so in type; as spans they can go through one loop.
        for (std::span<const Damage> damages : {std::span<const Damage>(kDamages), std::span<const Damage>(kAbsurd)})
            for (const Damage& d : damages) {
                CalcInputs in = e.well();
                d.apply(in);
                const Status st = e.load(in);
                ASSERT_FALSE(st.ok()) << e.name << ", " << d.what;
                EXPECT_TRUE(st.message().contains(QString::fromLatin1(d.message)))
                    << e.name << ", " << d.what << ": " << st.message().toStdString();
                if (d.programme) { // a programme switched off is not applied
                    // The bad rows stay in place and only the switch changes, so a load that now
                    // succeeds shows that the switch alone decides whether they are checked. The
                    // inputs can be used again because load takes them as const.
                    in.prog.*d.programme = false;
                    EXPECT_TRUE(e.load(in).ok()) << e.name << ", " << d.what << " off";
                }
            }
    }
}

TEST(EngineInputChecks, BitDepthsOutsideAWellAreRefusedByEveryCalculation) {
    // Not a number, both infinities, a finite depth far too great and a negative one. The
    // calculations are only required to fail; the wording is compared further down for
    // checkbitdepth alone.
    const double depths[] = {kNaN, kInf, -kInf, 1e14, -1.0};
    TadState tad;
    // The loads are asserted, since a calculation on a state that failed to load could refuse for
    // that reason and hide a missing depth check.
    ASSERT_TRUE(tad_load(tad, tadWell()).ok());
    // The surface part is initialised after the load and before the first calculation, here and
    // for hydraulics and surge. The BHA state goes from its load straight to tad_bhacalc.
    tad_initsurf(tad, 1);
    TadState bha;
    ASSERT_TRUE(tad_bhaload(bha, tadWell()).ok());
    HydState hyd;
    ASSERT_TRUE(hyd_load(hyd, zelkor::test::hydWell()).ok());
    hyd_initsurf(hyd, 1);
    SasState sas;
    ASSERT_TRUE(sas_load(sas, zelkor::test::sasWell(), true).ok());
    sas_initsurf(sas, 1);
    // The same four states serve all the depths, so each calculation is also called again after it
    // has refused one.
    for (double d : depths) {
        EXPECT_FALSE(tad_calc(tad, 0, d).ok()) << d;
        EXPECT_FALSE(tad_bhacalc(bha, d).ok()) << d;
        EXPECT_FALSE(hyd_calc(hyd, 0, false, d).ok()) << d;
        EXPECT_FALSE(sas_calc(sas, 0, true, false, d).ok()) << d;
    }
    EXPECT_EQ(checkbitdepth(-1.0).message(), "The bit depth must not be negative");
    // Both ends of the range are valid: a bit at surface and a bit at exactly kMaxWellDepth.
    EXPECT_TRUE(checkbitdepth(0.0).ok());
    EXPECT_TRUE(checkbitdepth(kMaxWellDepth).ok());
}

// The step the node walks take: the smallest multiple of the first step that
// keeps the points within the capacity, as adding the first step until the
// points fit gives it.
TEST(EngineInputChecks, GrowStepIsTheSmallestMultipleThatFits) {
    struct Case {
        double first, depth, fixed, max;
    };
    // With 10, 17980, 202 the points are 1798 + 202 = 2000, which just fits, so the step stays 10.
    // With 17990 they are 2001, so it becomes 20. With 3.3, 45000, 402, eight steps (26.4) give
    // 1704 + 402 and do not fit, while nine (29.7) give 1515 + 402 and do.
    const Case cases[] = {{10, 10000, 202, 2000}, {10, 20000, 202, 2000},  {10, 17980, 202, 2000},
                          {10, 17990, 202, 2000}, {3.3, 45000, 402, 2000}, {25, 30000, 2, 2000},
                          {0, 20000, 202, 2000},  {-5, 20000, 202, 2000},  {100, 0, 202, 2000},
                          {7, 99999, 1902, 2000}};
    for (const Case& c : cases) {
        // A first step of 0 or less stands for the default of 10, so the cases with 0 and -5 both
        // expect 20.
        const double first = c.first > 0.0 ? c.first : 10.0;
        int m = 1;
        // Ends only if fixed is not above max and the depth is finite, which holds for the cases
        // in the table. The capacity of 2500 and the infinite depth would loop without end, so
        // they are checked separately below.
        while (std::trunc(c.depth / (m * first)) + c.fixed > c.max)
            ++m;
        EXPECT_DOUBLE_EQ(growstep(c.first, c.depth, c.fixed, c.max), m * first)
            << c.first << " " << c.depth << " " << c.fixed;
    }
    // Depths and steps no loop of additions would finish with.
    const double huge = growstep(1e-300, 1e300, 202, 2000);
    // Here 1e300 / 1e-300 is beyond the range of a double, so a multiple worked out from that
    // quotient would be infinite. Only the fit is required, not a particular step.
    EXPECT_LE(std::trunc(1e300 / huge) + 202, 2000);
    // No finite step fits an infinite depth, and the first step is expected back unchanged.
    EXPECT_EQ(growstep(10, kInf, 202, 2000), 10);
    EXPECT_EQ(growstep(10, 5000, 2500, 2000), 5000); // capacities alone past the cap: one step
}

} // namespace
