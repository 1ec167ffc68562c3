#pragma once

// `tadcalcs`: torque and drag along the drill string, for five sensitivity
// cases and five operations (slack-off, pick-up, rotating off bottom, reaming
// up and down), by the soft-string model stepped from the bit to the surface.
//
// The engine has the shape of every calculation engine here:
//   1. a snapshot of the tables (CalcInputs, readCalcInputs()) on the UI thread;
//   2. tad_load(state, inputs) checks them and builds the station, hole-node and
//      string-node lists; the series setters choose the case values; tad_calc
//      computes one bit depth; none of them touches a global table or shows a
//      message: a failure comes back as a Status whose text the caller shows;
//   3. tad_writeprof / tad_writesurf write the results into datasets that the
//      caller saves.
//
// A run (the scenario window's planning and analysis runs) calls, in order:
//   tad_initsurf(s, n); tad_load(s, inputs); the kind's series (tad_ffseries,
//   tad_wobseries, tad_opullseries or tad_rpmropseries with true);
//   tad_calc(s, row, depth) for each bit depth with rows 0, 1, ...; the final
//   tad_calc at the last depth; tad_writeprof(s, <kind>prof);
//   tad_writesurf(s, <kind>surf, last row); then saves both tables.
// The apparent-WOB tables: tad_load, tad_setdepth, tad_wobstart, tad_wobrow
// for each actual WOB. The friction-factor dialog: tad_setffseries,
// tad_setwob, tad_rpmropseries, tad_setrpmrop, tad_setannmw, tad_setfillmw,
// tad_calc(s, -1, depth), tad_surfloads.
//
// Units are the stored oilfield units: forces in lbf (tension positive),
// torques in ft-lbf, depths and lengths in ft, diameters in in, mud weights in
// ppg, side forces in lbf per 100 ft, stretch in ft, wind-up in turns,
// standoff in in. Everything is computed in double precision.
//
// Trace files ("path.txt", "hole.txt", "string.txt" at load; "tadprofile.txt"
// and "zelkorcalcsteps.txt" for the last calculation) go to inputs.trace. The
// calculation traces hold the last call's content, so a run formats them once:
// tad_calc with a surface row leaves them pending, and tad_writeprof,
// tad_writesurf, tad_surfloads, tad_flushtrace or a tad_calc without a surface
// row writes them. A run that makes many calculations (the planning run) holds
// the traces with tad_holdtrace: nothing writes them until it lets go, so they
// are written once, with the run's last calculation.

#include "calc/calcinputs.h"
#include "data/status.h"
#include "wellbore/pathcalcs.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

using TadInputs = CalcInputs;
using Cases = std::array<double, 5>; // cases 1..5 at index 0..4

// `tpthrec`: a path station.
struct TadStation {
    double depth = 0.0, inc = 0.0, azi = 0.0, north = 0.0, east = 0.0, tvd = 0.0;
};

// `tholrec`: a hole node; its values hold from its depth down to the node
// before it (the bottom of the hole for node 0). Deepest node first.
struct TadHoleNode {
    double depth = 0.0; // top of the interval, ft
    double hd = 0.0;    // hole diameter, in
    double amw = 0.0;   // annulus mud weight, ppg
    double pff = 0.0, sff = 0.0, tff = 0.0;
    bool fcalc = false; // takes the friction-factor case series
};

// `tstrrec`: a string node, from the bit upward by length from the bit.
struct TadStringNode {
    double lfb = 0.0;    // top of the section this node describes, ft from the bit
    double depth = -999; // not used
    double fmw = 0.0;    // mud weight inside, ppg
    double pod = 0.0, tod = 0.0, pid = 0.0, tid = 0.0;
    double tof = 0.0, tif = 0.0;            // tool-joint length fractions outside, inside
    double era = 0.0;                       // torque arm, in
    double aod = 0.0, aid = 0.0;            // length-averaged diameters, in
    double awt = 0.0;                       // air weight, lb/ft
    double bcf = 1.0;                       // remaining wall fraction
    double den = 0.0;                       // steel density, ppg
    double ymd = 0.0, rig = 0.0, yld = 0.0; // psi
    double moi = 0.0;                       // in^4
    double stf = 0.0;                       // strain per lbf
    double wfp = 0.0, wft = 0.0;            // torsional stiffness of body and tool joint, lbf in^2
    double efa = 0.0;                       // nozzle flow area, in^2
    bool bit = false;
    bool rlp = false;
    double dfm = 1.0, dfa = 0.0, tfm = 1.0, tfa = 0.0;
    bool dec = false, deo = false, tec = false, teo = false;
    bool cnp = false;
    double dpf = 0.0; // centraliser drag, lbf/ft
    bool cec = false, ceo = false;
    double cbd = 0.0, cjs = 0.0;
    bool rgd = false, rot = false;
    double crf = 0.0;
    bool stp = false, jsr = false;
    double sbd = 0.0, jsa = 0.0;
    double spacing = 0.0; // centraliser spacing, ft
};

// `tprofrec`: a profile node; the five-case values are those after the step
// over the segment just below the node.
struct TadProfNode {
    double depth = 0.0, tvd = 0.0, inc = 0.0, azi = 0.0;
    int hx = 0, sx = 0;
    Cases sow{}, puw{}, rob{}, rup{}, rdo{}; // axial force
    Cases obt{}, tup{}, tdo{};               // torque
    Cases son{}, pun{}, rbn{}, run{}, rdn{}; // side force per 100 ft
    Cases soc{}, puc{}, rbc{}, ruc{}, rdc{}; // side force summed from the bit
    Cases sos{}, pus{}, rbs{}, rus{}, rds{}; // stretch from the bit, -999..9999
    Cases wrp{};                             // wind-up, turns
    Cases soo{}, puo{}, roo{};               // mid-span standoff, in
    Cases sop{}, pup{}, rop{};               // standoff, percent of clearance
    double sbl = 0.0, hbl = 0.0;             // buckling limits of the segment below
    double sbo = 0.0, hbo = 0.0;             // margins
    double sef = 0.0, hef = 0.0;             // case number at which buckling starts
};

// `tsurfrec`: the surface row of one bit depth of a run.
struct TadSurfRow {
    double depth = 0.0, tvd = 0.0;
    Cases sow{}, puw{}, rob{}, rup{}, rdo{}, obt{}, tup{}, tdo{};
    Cases sos{}, pus{}, rbs{}, rus{}, rds{}, wrp{};
    double sbl = 0.0, hbl = 0.0, sbo = 0.0, hbo = 0.0;
    Cases awb{}, aop{}; // apparent WOB and apparent overpull
};

// The hydraulic effects torque and drag takes from a hydraulics run of its own
// at the same bit depth: densities inside and outside the string, viscous drag
// and (through the string's fill) the bit jet. Built once per load from the
// same snapshot; run at every bit depth.
class TadHydraulics {
public:
    virtual ~TadHydraulics() = default;
    // Loads the hydraulics inputs; a failure stops every later calculation.
    virtual Status load(const TadInputs& in) = 0;
    // Computes the profile at the bit depth with the flow, node step and the bypass of the scenario.
    virtual Status calc(double bitDepth, double flow, double step) = 0;
    virtual double ecdAt(double depth) const = 0;   // circulating density with cuttings, case 1, ppg
    virtual double ecdpAt(double depth) const = 0;  // density inside the pipe, case 1, ppg
    virtual double vdragAt(double depth) const = 0; // viscous drag, case 1, lbf/ft
    // Writes the trace of the last profile calculated, when one is due (with the
    // torque-and-drag traces).
    virtual void flushTrace() {}
};

// Makes the hydraulics of a torque-and-drag state: by default a state of the
// hydraulics engine (hydcalcs); tests may install another.
using TadHydraulicsFactory = std::function<std::unique_ptr<TadHydraulics>()>;
TadHydraulicsFactory& tadHydraulicsFactory();

// The bottom-hole-assembly model's merged profile point (`tbharec`) and model node (`tnoderec`).
struct TadBhaPoint {
    double depth = 0.0, len = 0.0, lfb = 0.0, tvd = 0.0, inc = 0.0, azi = 0.0;
    int hx = 0, sx = 0;
};
struct TadBhaNode {
    double depth = 0.0, lfb = 0.0, len = 0.0, area = 0.0, ped = 0.0, hd = 0.0;
    double ymd = 0.0, moi = 0.0, pmi = 0.0, rig = 0.0, bw = 0.0, inc = 0.0, azi = 0.0;
};

// The module state. One per concurrent calculation; the program's own is tad().
struct TadState {
    TadInputs in; // the snapshot of the last load
    bool loaded = false;

    // Settings from the scenario.
    double calcDepth = 0.0;
    double step = 10.0;
    double casing = 0.0;
    double jointLen = 0.0;
    double hlflow = 0.0;
    bool hlfjet = false, hlfdrag = false, hlfecd = false;
    bool central = false, rollers = false;

    std::vector<TadStation> stations;
    std::vector<TadHoleNode> hole;
    std::vector<TadStringNode> strings;

    // Case series.
    bool ffSeries = false;
    Cases ff{}, wob{}, opull{}, rpm{}, rop{};
    bool rotating = false, rpmSeries = false, ropSeries = false;
    double bitTorque = 0.0;

    // Results.
    std::vector<TadProfNode> prof;
    std::vector<TadSurfRow> surf;
    double jet = 0.0;
    bool tracePending = false;
    bool traceHeld = false;         // tad_holdtrace
    int curHole = 0, curString = 0; // the hole and string nodes of the segment being stepped

    // Apparent-WOB table.
    double wobDepth = 0.0;
    bool wobRotating = false;
    Cases wobRef{};

    // Hydraulic effects.
    std::unique_ptr<TadHydraulics> hyd;
    Status hydStatus;

    // Bottom-hole-assembly model.
    int bhaNodes = 0;
    int bhaInversions = 0; // calculations of this state, numbered in the trace
    std::vector<TadBhaPoint> bhaPoints;
    std::vector<TadBhaNode> bhaNodeList;
    std::vector<double> bhaDisplacement; // D, 6 per requested node (x, y, axial, rotations)

    // The path engine of this state (interpolation between stations).
    wellbore::PathCalcs path;
};

// The program's instance, for the callers the windows describe.
TadState& tad();

// --- Inputs ------------------------------------------------------------------
// Checks the snapshot and builds the lists; on a failure nothing usable is
// loaded and the message says why ("No hole data defined" ...). A missing
// annulus- or fill-weight profile also fails the load. With hydraulic
// effects (`hlflow` > 0) the hydraulics are loaded here; their failure is
// returned by every tad_calc, so a run stops at its first depth.
Status tad_load(TadState& s, const TadInputs& in);
void tad_setdepth(TadState& s, double depth);
void tad_setstep(TadState& s, double step);
void tad_initsurf(TadState& s, int n);
Status tad_loadpath(TadState& s);
Status tad_loadhole(TadState& s);
Status tad_loadstring(TadState& s);
// Makes `length` (ft from the bit) a string-node boundary.
void tad_splitstring(TadState& s, double length);

// --- Case series --------------------------------------------------------------
void tad_setseries(TadState& s);
void tad_ffseries(TadState& s, bool flag);
void tad_setffseries(TadState& s, double min, double inc);
void tad_wobseries(TadState& s, bool flag);
void tad_setwobs(TadState& s, const Cases& values);
void tad_setwob(TadState& s, double value);
void tad_opullseries(TadState& s, bool flag);
void tad_setopulls(TadState& s, const Cases& values);
void tad_setopull(TadState& s, double value);
void tad_rpmropseries(TadState& s, bool rotating, bool rpmSeries, bool ropSeries);
void tad_setrpmrop(TadState& s, double rpm, double rop);
void tad_settorque(TadState& s, bool flag);
void tad_setannmw(TadState& s, double mw);
void tad_setfillmw(TadState& s, double mw);

// --- Calculation ----------------------------------------------------------------
// The walk up the string from the bit that the profile nodes and the BHA
// model's merged points both take: the survey interval si (its curve set in
// s.path), the hole and string nodes hx and sx, and the next hole and string
// boundaries above the walk's depth.
struct TadWalk {
    int si = 0, hx = 0, sx = 0;
    double holeBound = 0.0, strBound = 0.0;
};
// At the bit: the interval that holds it, the first hole node above it and
// the string node at the bit.
TadWalk tad_walkstart(TadState& s, double depth);
// Moves the survey interval up to the one that holds nd.
void tad_walkto(TadState& s, TadWalk& w, double nd);
// Moves the hole or string node on where nd lies exactly on its boundary;
// past the last node the boundary is the surface.
void tad_walkpassed(const TadState& s, TadWalk& w, double depth, double nd);
// Torque and drag with the bit at `depth`; `row` is the surface row to fill
// (0 .. n-1 of tad_initsurf) or -1 for none.
Status tad_calc(TadState& s, int row, double depth);
// The soft-string step over segment k (node k-1 to node k) and its pieces.
void tad_setholeff(TadState& s, int index);
void tad_setstringnode(TadState& s, int index);
// Mid-span pipe-body standoff (in) of a span (in) between supports of the given
// standoff, under axial force and lateral loads; -999 when the body touches.
double tad_spanstandoff(double ei, double gx, double gy, double clearance, double standoff, double doglegDeg, double w,
                        double force, double span);
// The fractional case number (1..5, 0: case 1 already, 99: no case) at which
// the five slack-off forces reach a buckling limit, and the margin.
void tad_bucklingcase(const Cases& slackoff, double limitForce, double& caseNo, double& margin);
// Writes the calculation traces now if a calculation left them pending, unless
// they are held.
void tad_flushtrace(TadState& s);
// Holds the calculation traces (the hydraulics trace with them): every call
// that would write them leaves them pending. Letting go writes what is pending.
void tad_holdtrace(TadState& s, bool hold);

// --- Results ----------------------------------------------------------------------
void tad_writeprof(TadState& s, data::Dataset& out);
void tad_writesurf(TadState& s, data::Dataset& out, int last);
void tad_surfloads(TadState& s, Cases& pickup, Cases& slackoff, Cases& torque);
// Starts an apparent-WOB table (`rfwob` when rotating, else `dfwob`) at a bit depth with its zero-WOB row.
Status tad_wobstart(TadState& s, data::Dataset& out, bool rotating, double depth);
Status tad_wobrow(TadState& s, data::Dataset& out, double wob);

// --- Bottom-hole-assembly model ---------------------------------------------------
// Loads as tad_load does without the friction-factor check, with string-node
// boundaries 12, 500 and 3000 ft from the bit.
Status tad_bhaload(TadState& s, const TadInputs& in);
// The number of beam nodes of the model (at most 40).
void tad_setbhanodes(TadState& s, int n);
// Builds and solves the model with the bit at `depth` and writes
// "bhaprofile.txt" (matrix dumps stop at 10 MB). A singular stiffness fails
// with "Unable to invert column" and the column number.
Status tad_bhacalc(TadState& s, double depth);

} // namespace zelkor::calc
