#pragma once

// `hydcalcs`: circulating hydraulics along the drill string for five
// sensitivity cases at a time.
//
// The shape of a run (the scenario window, the profile recalculation and the
// torque-and-drag engine all follow it):
//
//   CalcInputs in = readCalcInputs();           // snapshot, UI thread
//   HydState& s = hyd();                        // or a state of one's own
//   hyd_load(s, in);                            // checks; fails with the first problem
//   hyd_initsurf(s, n);                         // surface rows 0 .. n-1
//   hyd_reset(s);
//   hyd_applyflow(s);                           // the series of the kind (HF HM HS HR HC)
//   hyd_setbypass(s, type, lfb, area, value, max);
//   for each bit depth i: hyd_calc(s, i, false, depth);   // hyd_setmud/setflow/setrop between
//   hyd_calc(s, last, true, finalDepth);        // the profile at the last depth
//   hyd_writeprof(s, prof); hyd_writesurf(s, surf, last); hyd_flushtrace(s);
//
// Torque and drag (hydraulic flow above 0): hyd_load, hyd_setflow(flow),
// hyd_reset, hyd_setstep(its step), hyd_setbypass(scenario fields),
// hyd_calc(s, -1, true, bitDepth), then hyd_ecdat / hyd_ecdpat / hyd_vdragat.
//
// hyd_runkind does the first shape in one call.
//
// Every procedure works on the state it is given and on nothing else: no
// table, no message box. Failures come back as a Status with the message the
// user reads; notes that do not stop a load (an HCA row without lengths) are
// collected in HydState::notes for the caller to show.
//
// Units: depths ft, diameters in, mud weight ppg, pressure psi, flow gpm,
// velocities ft/min, gradients psi/ft, volumes ft3. Case arrays hold cases 1..5
// at indices 0..4.

#include "calc/calcinputs.h"
#include "calc/rheology.h"
#include "data/status.h"
#include "wellbore/pathcalcs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

inline constexpr int kCases = 5;
using Cases = std::array<double, kCases>;
using CaseFlags = std::array<bool, kCases>;

// The hydraulics result kinds: each varies one case series.
enum class HydKind { Flow, Mud, Hole, Rop, Cuttings };
QString hydKindCode(HydKind kind); // "hf", "hm", "hs", "hr", "hc"

struct HydCutRow {
    double depth = 0.0; // top of the band
    double fact = 1.0;
};

// A hole node: the hole from `depth` down to the next deeper node. Index 0 is the deepest.
struct HydHoleNode {
    double depth = 0.0;
    Fluid ann;  // annulus fluid
    Fluid fill; // fluid inside the string
    bool fcalc = false;
    Cases rop{}, flow{}, hs{}, mw{}, rheo{}, dapc{}, cdiam{};
    double fact = 1.0; // cuttings factor of the interval
};

// The geometry of a string component (or of its HCA accessory).
struct HydPipeGeometry {
    double pod = 0.0, jod = 0.0, pid = 0.0, jid = 0.0; // body and tool-joint diameters
    double jof = 0.0, jif = 0.0;                       // tool-joint OD and ID length fractions
    double rgh = 1.0;                                  // roughness factor on turbulent pipe losses
    bool blp = false;                                  // bladed
    double blf = 0.0;                                  // blade length fraction
    double bdi = 0.0;                                  // blade diameter
    double jsa = 0.0;                                  // junk slot area, in2
};

// A string node; index 0 is the bit.
struct HydStringNode {
    int seq = 0;
    QString typ, dsc;
    double len = 0.0;
    double lfb = 0.0; // from the bit to the component's top
    HydPipeGeometry g;
    double era = 0.0, aod = 0.0, aid = 0.0, awt = 0.0;
    double prl = 0.0; // pressure-drop gradient, psi/ft
    double efa = 0.0; // nozzle area, in2
    bool bit = false;
    bool cnp = false; // centralisers
    double clf = 0.0, cbd = 0.0, cjs = 0.0;
    bool hcp = false; // HCA accessories
    double hlen = 0.0, hspc = 0.0, imp = 1.0, hcf = 0.0;
    HydPipeGeometry h; // the accessory; h.jof/h.jif as fractions, h.blf = blade length / item length
    double hawt = 0.0, hprl = 0.0, hefa = 0.0;
    Cases rop{}, flow{}, mw{}, rheo{}, dapc{}, cdiam{};
};

struct HydSectCase {
    double fpa = 0, fpp = 0, hpa = 0, hpp = 0, cpa = 0;
    double pre = 0, are = 0, prej = 0, arej = 0;
    double pvel = 0, avel = 0, pvelj = 0, avelj = 0;
    Regime aft = Regime::None, pft = Regime::None;
    double avol = 0, avolj = 0, avolb = 0, evol = 0, evolj = 0, evolb = 0;
    double vslip = 0, vrise = 0, cci = 0, vdr = 0;
};

// A flow section from `depth` (its top) down to the previous section's top
// (the bit for section 0).
struct HydSection {
    double depth = 0.0, tvd = 0.0;
    int hh = 0, ss = 0; // hole and string node
    bool bysect = false;
    std::array<HydSectCase, kCases> c;
};

struct HydProfCase {
    double hpp = 0, fpp = 0, hpa = 0, fpa = 0, cpa = 0;
    double ecd = 0, esd = 0, ecdc = 0, esdc = 0, ecdp = 0;
    double phyd = 0, pcut = 0, sppa = 0, sppac = 0, sppp = 0, pann = 0, pannc = 0, ppip = 0, pbit = 0;
    Regime aft = Regime::None, pft = Regime::None;
    double vdr = 0;
    double pre = 0, are = 0, prej = 0, arej = 0, pvel = 0, avel = 0, pvelj = 0, avelj = 0;
    double avol = 0, avolj = 0, avolb = 0, evol = 0, evolj = 0, evolb = 0;
    double tavol = 0, tevol = 0, bu = 0, cu = 0;
    double vslip = 0, vrise = 0, cci = 0;
};

struct HydProfPoint {
    double depth = 0.0, tvd = 0.0;
    double len = 0.0, vlen = 0.0; // from the previous point
    std::array<HydProfCase, kCases> c;
};

struct HydSurfCase {
    double ecd = 0, esd = 0, ecdc = 0, esdc = 0, evp = 0, etd = 0, esh = 0, evpc = 0, etdc = 0, eshc = 0;
    double ess = 0, esv = 0, est = 0, spp = 0, sppc = 0, pann = 0, ppip = 0, psurf = 0, pdapc = 0;
    double pannc = 0, pdapcc = 0, pbit = 0, bitpc = 0, hsi = 0, bypc = 0, byaf = 0, bypf = 0;
    double bu = 0, cu = 0, tavol = 0, tevol = 0;
};

struct HydSurfRow {
    double depth = 0.0, tvd = 0.0;
    std::array<HydSurfCase, kCases> c;
};

// The scenario values a calculation reads.
struct HydScenario {
    double mudwt = 0.0, depth = 0.0, casing = 0.0, viewpt = 0.0;
    bool acprofile = false, fcprofile = false;
    bool dapc = false;
    QString targloc;
    double targecd = 0.0;
    bool fixap = false;
    double chkfix = 0.0;
    double sgcut = 0.0;
    QString hmodel;
    double yldstr = 0.0;
};

// One surface pipe (line, standpipe, swivel, kelly): length ft, inside diameter in.
struct HydSurfaceItem {
    double len = 0.0;
    double id = 0.0;
};

struct HydBypass {
    int type = 0; // 1 flow limited by a maximum, 2 percentage of the case flow, 3 balanced by pressure
    bool set = false;
    double lfb = 0.0;   // length from the bit, ft
    double area = 0.0;  // nozzle area, in2
    double value = 0.0; // gpm (type 1) or percent (type 2)
    double max = 0.0;   // gpm
    Cases frac{};       // fraction of the case flow through the sub
};

struct HydState {
    // Loaded inputs.
    HydScenario scen;
    Fluid baseMud; // the scenario mud
    std::vector<wellbore::SurveyPoint> path;
    std::vector<HydCutRow> cut;
    std::vector<HydHoleNode> hole;
    std::vector<HydStringNode> string;
    double depth = 0.0; // calculation (total) depth
    double step = 10.0; // profile step
    double cd = 0.98;   // bit discharge coefficient
    double baseFlow = 0.0, baseRop = 0.0, baseCdiam = 0.0;
    int agspos = 0;
    std::array<HydSurfaceItem, 4> surface{};

    // Case series.
    Cases flows{}, mwSeries{}, rheoSeries{}, hsSeries{}, ropSeries{}, cdiamSeries{}, dapcSeries{};

    // Fluid state of the kernel.
    RheoModel model = RheoModel::HerschelBulkley;
    Fluid pipe, ann;
    double cutFactor = 1.0;
    FlowModel pipeModel, annModel;

    HydBypass bypass;
    int bysectIndex = -1;
    bool geomError = false;

    // Results of the last calculation.
    std::vector<HydSection> sections;
    Cases bitDrop{}, bitHsi{};
    Cases pdapc{}, pdapcc{};
    double applied = 0.0;
    std::vector<HydSurfRow> surf;
    std::vector<HydProfPoint> profile;

    // Notes of the last load that did not stop it, for the caller to show.
    QStringList notes;

    // The survey interval last used by hyd_tvdat.
    wellbore::PathCalcs pc;
    int pcInterval = -1;

    // Where the trace "hydprofile.txt" goes (the load's inputs say), and whether
    // the last profile has not been written there yet.
    TraceDir trace;
    bool tracePending = false;
};

// The program's instance, for the callers that share one loaded module.
HydState& hyd();

// --- Inputs and geometry --------------------------------------------------------
Status hyd_load(HydState& s, const CalcInputs& in);
void hyd_setdepth(HydState& s, double depth);
void hyd_setstep(HydState& s, double step);
void hyd_initsurf(HydState& s, int n);
void hyd_loadpath(HydState& s, const CalcInputs& in);
void hyd_loadcutfact(HydState& s, const CalcInputs& in);
Status hyd_loadhole(HydState& s, const CalcInputs& in);
Status hyd_loadstring(HydState& s, const CalcInputs& in);
void hyd_buildsections(HydState& s, double bitDepth);
double hyd_tvdat(HydState& s, double md);

// --- Case series ------------------------------------------------------------------
void hyd_reset(HydState& s);
void hyd_flowseries(HydState& s, const ScenarioValues& scen);
void hyd_readseries(Cases& values, const ScenarioValues& scen, const QString& prefix);
void hyd_setflow(HydState& s, double flow);
void hyd_setrop(HydState& s, double rop);
void hyd_setmud(HydState& s, double mw, double r600, double r300, double r200, double r100, double r6, double r3);
void hyd_applyflow(HydState& s);
void hyd_applymud(HydState& s);
void hyd_applyhole(HydState& s);
void hyd_applyrop(HydState& s);
void hyd_applycdiam(HydState& s);
void hyd_apply(HydState& s, HydKind kind); // the apply operation of a kind
void hyd_setbypass(HydState& s, int type, double lfb, double area, double value, double maximum);
// hyd_setbypass with the scenario's circulating sub (`bytype`, `bylfb`, `byefa`, `byflowpc`, `byflowmax`).
void hyd_setscenbypass(HydState& s, const ScenarioValues& scen);

// --- Rheology -----------------------------------------------------------------------
void hyd_rheology(HydState& s);
void hyd_setfluid(HydState& s, int node, int k); // k: case index 0..4
void hyd_readmodel(HydState& s, const ScenarioValues& scen);
void hyd_readmud(HydState& s, const ScenarioValues& scen);
// Pipe flow with the state's pipe fluid (the surface pipe pressure dialog's kernel).
FlowLoss hyd_pipeloss(const HydState& s, double flow, double diameter, double mw);

// --- Calculation at a bit depth ---------------------------------------------------------
// row < 0 stores no surface row. A geometry fault of a junk-slot section stops
// the calculation with its message; rows stored before stay.
Status hyd_calc(HydState& s, int row, bool profile, double bitDepth);
Status hyd_sectionloss(HydState& s, int first, int last, const CaseFlags& cases, double bitDepth);
Status hyd_solvebypass(HydState& s, double bitDepth);

// --- Results ------------------------------------------------------------------------------
// The datasets must be defined as the result tables (`hfprof`, `hfsurf` ...).
void hyd_writeprof(const HydState& s, data::Dataset& table);
void hyd_writesurf(const HydState& s, data::Dataset& table, int last);
// The trace "hydprofile.txt" of the last profile: one line per point, CR LF line ends.
QByteArray hyd_tracetext(const HydState& s);
void hyd_writetrace(const HydState& s, TraceFile& out);
// Every calculation with the profile flag replaces "hydprofile.txt" in the trace
// directory of the load's inputs. The file is written here, once for the last
// of such calculations since it was last written, so that a caller calculating
// many bit depths (the torque-and-drag coupling) writes it once: the profile
// recalculation, a run and the coupling call it when they are done.
void hyd_flushtrace(HydState& s);
double hyd_ecdat(const HydState& s, int k, bool plain, double depth);
double hyd_ecdpat(const HydState& s, int k, double depth);
double hyd_vdragat(const HydState& s, int k, double depth);
void finalize_hydcalcs(HydState& s);

// One run of a kind over the bit depths (increasing), the profile at the last:
// load, surface rows, reset, apply, the scenario's circulating sub, the
// calculations, then the two tables and the trace "hydprofile.txt" into the
// inputs' trace directory (when it has one). Saving the tables is the caller's.
Status hyd_runkind(HydState& s, const CalcInputs& in, HydKind kind, const std::vector<double>& bitDepths,
                   data::Dataset& prof, data::Dataset& surf);

} // namespace zelkor::calc
