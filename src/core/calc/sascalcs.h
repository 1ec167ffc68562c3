#pragma once

// `sascalcs`: swab and surge. The pressures and equivalent densities that a
// string moving in the hole causes: surge while running in, swab while pulling
// out, each for five sensitivity cases (string velocity, mud weight and
// rheology, hole size).
//
// The shape of a run (the scenario window's planning run, the profile
// recalculation and the swab/surge profile table all follow it):
//
//   CalcInputs in = readCalcInputs();          // snapshot, UI thread
//   SasState& s = sas();                       // or a state of one's own
//   sas_load(s, in, surge);                    // checks; fails with the first problem
//   sas_initsurf(s, n);                        // surface rows 0 .. n
//   sas_reset(s);
//   sas_applyspeed(s);                         // the series of the kind (sas_apply)
//   for each bit depth i: sas_calc(s, i, surge, false, depth);
//   sas_calc(s, last, surge, true, finalDepth); // the profile at the last depth
//   sas_writeprof(s, prof); sas_writesurf(s, surf, last);
//
// sas_runkind does this in one call. The profile recalculation calls
// sas_load, sas_reset, the kind's apply, sas_calc(s, -1, surge, true, bit) and
// sas_writeprof.
//
// Every procedure works on the state it is given and nothing else: no table,
// no message box. A load failure or a geometry fault of a bladed section comes
// back as a Status with the message the user reads. The flow-split iteration
// and the repeated managed-pressure passes of an open string are bounded; when
// one stops without converging, a line is added to SasState::notes for the
// caller to show (the last values are kept).
//
// Units: depths ft, diameters in, string areas (strarea, fillarea) and hole
// areas ft2, string velocity ft/min, flow gpm, mud weight ppg, readings in dial
// units, pressure psi, gradients psi/ft. Case arrays hold cases 1..5 at
// indices 0..4.

#include "calc/calcinputs.h"
#include "calc/rheology.h"
#include "data/status.h"
#include "wellbore/pathcalcs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zelkor::data {
class Dataset;
}

namespace zelkor::calc {

inline constexpr int kSasCases = 5;
using SasCases = std::array<double, kSasCases>;

// The six result kinds: surge (running in) and swab (pulling out), each on
// string velocity, mud weight and rheology, or hole size.
enum class SasKind { SurgeSpeed, SurgeMud, SurgeHole, SwabSpeed, SwabMud, SwabHole };
QString sasKindCode(SasKind kind); // "uv", "um", "uh", "wv", "wm", "wh"
bool sasKindIsSurge(SasKind kind);
// The kind of a lower-case code; false when the code names none.
bool sasKindFromCode(const QString& code, SasKind& kind);

// A hole node: values from `depth` down to the next deeper node. Index 0 is the deepest.
struct SasHoleNode {
    double depth = 0.0;
    double hd = 0.0; // loaded hole diameter, in
    // Mud depth-effect factors on the mud weight and the six readings.
    double emw = 1, e600 = 1, e300 = 1, e200 = 1, e100 = 1, e6 = 1, e3 = 1;
    SasCases hs{};       // hole diameter per case, in
    SasCases mw{};       // mud-weight factor per case
    SasCases rheo{};     // rheology factor per case
    SasCases speed{};    // string velocity per case, ft/min
    SasCases holearea{}; // area of the loaded diameter, ft2
};

// A fluid column: its fluid fills the annulus from its (moved) top down to the
// next deeper row's top. Index 0 is the deepest.
struct SasFluidRow {
    double depth = 0.0; // top of the column as loaded
    SasCases adepth{};  // top after displacement, per case
    double cmw = 0.0;   // mud weight
    FannReadings c{};   // readings at 600, 300, 200, 100, 6, 3 rpm
};

// A string node; index 0 is the first row of `string` (the bit end).
struct SasStringNode {
    double len = 0.0;
    double lfb = 0.0;    // from the bit to the node's top
    double dep = -999.0; // depth of the node's top at the last bit depth
    QString typ, dsc;
    double pod = 0, jod = 0, pid = 0, jid = 0; // body and tool-joint diameters, in
    double jof = 0, jif = 0;                   // tool-joint length fractions (outer, inner)
    double blf = 0, bdi = 0;                   // blade length fraction, blade diameter
    double jsa = 0;                            // junk slot area, in2
    double efa = 0;                            // flow area of a restriction, in2
    bool bit = false;
    bool cnp = false; // centralisers
    double clf = 0, cbd = 0, cjs = 0;
    double strarea = 0.0;  // closed-end area, ft2
    double fillarea = 0.0; // bore area, ft2
    SasCases mw{}, rheo{}, speed{};
};

// Results of one case in a section.
struct SasSectCase {
    double fpa = 0, fpp = 0, hpa = 0, hpp = 0;
    double pre = 0, are = 0, prej = 0, arej = 0;
    double pvel = 0, avel = 0, pvelj = 0, avelj = 0;
    double flap = 0, flab = 0, flaj = 0, flpp = 0, flpj = 0;
};

// A section with one hole node, string node and fluid per case, from `depth`
// (its top) down to the previous section's top (the bit for section 0).
struct SasSection {
    double depth = 0.0, tvd = 0.0;
    int hh = 0, ss = 0;
    std::array<int, kSasCases> ff{};
    std::array<SasSectCase, kSasCases> c;
};

struct SasSurfCase {
    double ecd = 0, esd = 0, evp = 0, etd = 0, esh = 0;
    double phyd = 0, pdyn = 0, pann = 0, ppip = 0, pbit = 0, pdapc = 0, afpc = 0;
};
struct SasSurfRow {
    double depth = 0.0, tvd = 0.0;
    std::array<SasSurfCase, kSasCases> c;
};

struct SasProfCase {
    double hpp = 0, fpp = 0, hpa = 0, fpa = 0, ecd = 0, esd = 0;
    double phyd = 0, pdyn = 0, pann = 0, ppip = 0, pbit = 0;
    double flap = 0, flab = 0, flaj = 0, flpp = 0, flpj = 0;
    double pre = 0, are = 0, prej = 0, arej = 0, pvel = 0, avel = 0, pvelj = 0, avelj = 0;
};
struct SasProfPoint {
    double depth = 0.0, tvd = 0.0;
    std::array<SasProfCase, kSasCases> c;
};

// One flow path's result (bore or annulus past one diameter).
struct SasLoss {
    double velocity = 0.0; // ft/min, signed
    double gradient = 0.0; // psi/ft, signed
    double flow = 0.0;     // gpm, signed
    double reynolds = 0.0;
    double friction = 0.0;
};

// The scenario values the calculation reads.
struct SasScenario {
    double mudwt = 0.0;
    FannReadings fann{};
    double depth = 0.0, casing = 0.0, viewpt = 0.0;
    bool opensu = false, opensw = false, dapcsu = false, dapcsw = false;
    QString targloc;
    double targecd = 0.0;
    double clingfact = 0.0;
    bool depeff = false;
    int agspos = 0;
};

struct SasState {
    bool loaded = false; // the last sas_load succeeded
    bool surge = true;
    double sign = 1.0;   // +1 surge, -1 swab
    bool column = false; // fluid columns in use
    SasScenario scen;
    double depth = 0.0; // calculation depth (TD)
    double step = 10.0; // profile step

    std::vector<wellbore::SurveyPoint> path;
    std::vector<SasHoleNode> hole;
    std::vector<SasFluidRow> columns;
    int scenColumn = -1; // the column of the scenario's mud (from the surface), -1 when the fluid columns fill the hole
    std::vector<SasStringNode> string;

    // Case series.
    SasCases speeds{}, mwSeries{}, rheoSeries{}, hsSeries{};
    double baseSpeed = 0.0;
    double tripFlow = 0.0; // pump rate during the trip, gpm
    double cd = 0.98;      // bit discharge coefficient
    QString model;         // "P", "B" or anything else for Herschel-Bulkley
    double yield = 0.0;

    // The current fluid.
    Fluid fluid;
    FlowModel fm;

    // Per calculation.
    bool open = false;
    SasCases split{}; // annulus share of the displaced steel flow, 0..1
    SasCases dapc{};  // managed-pressure backpressure, psi
    SasCases pbit{};  // always 0 here
    bool geomError = false;
    QString geomMessage;

    std::vector<SasSection> sections;
    std::vector<SasSurfRow> surf;
    std::vector<SasProfPoint> profile;

    // Iterations that stopped at their limit, for the caller to show.
    QStringList notes;

    // The survey interval last used by sas_tvdat.
    wellbore::PathCalcs pc;
    int pcInterval = -1;
};

// The program's instance, for the callers that share one loaded module.
SasState& sas();

// Bounds of the open-string iterations.
inline constexpr int kSasSplitIterations = 48;
inline constexpr int kSasDapcPasses = 50;

// --- Inputs ---------------------------------------------------------------------
// Surge true loads for running in, false for pulling out.
Status sas_load(SasState& s, const CalcInputs& in, bool surge);
void sas_setdepth(SasState& s, double depth);
void sas_setstep(SasState& s, double step);
void sas_initsurf(SasState& s, int n); // rows 0 .. n, cleared
void sas_readseries(SasCases& values, const ScenarioValues& scen, const QString& prefix);
void sas_loadpath(SasState& s, const CalcInputs& in);
Status sas_loadhole(SasState& s, const CalcInputs& in);
void sas_loadcolumns(SasState& s, const CalcInputs& in);
Status sas_loadstring(SasState& s, const CalcInputs& in);
void sas_setstringdepths(SasState& s, double bitDepth);

// --- Case series ------------------------------------------------------------------
void sas_reset(SasState& s);
// The base mud from here on (a mud programme): weight and readings above 0
// replace the held ones. Fluid columns that fill the hole from the surface keep
// their own muds, and nothing changes then.
void sas_setmud(SasState& s, double mw, const FannReadings& fann);
void sas_speedseries(SasState& s, const ScenarioValues& scen);
void sas_applyspeed(SasState& s);
void sas_applymud(SasState& s);
void sas_applyhole(SasState& s);
void sas_apply(SasState& s, SasKind kind); // the series of a kind

// --- Sections and fluid columns -----------------------------------------------------
void sas_buildsections(SasState& s, double bitDepth);
void sas_fluiddepths(SasState& s, int k, double bitDepth); // k: case index 0..4
double sas_displacement(const SasState& s, double length); // ft3
double sas_lengthforvolume(const SasState& s, int k, double volume, double depth);
double sas_tvdat(SasState& s, double md);

// --- Flow losses and flow split --------------------------------------------------------
void sas_setfluid(SasState& s, int h, int c, int k);
void sas_rheology(SasState& s);
// Fills the section results of sections first .. last for the cases whose flag is set.
Status sas_sectionloss(SasState& s, const SasCases& split, int first, int last, double bitDepth, bool open,
                       const std::array<bool, kSasCases>& cases = {true, true, true, true, true});
SasLoss sas_pipeloss(const SasState& s, bool open, double speed, double split, double od, double id, double mw,
                     double cling);
// node: the string node index, named in the geometry messages.
SasLoss sas_annlosssect(SasState& s, bool open, double speed, double split, double hole, double od, double id,
                        double jsa, double mw, double cling, int node);
double sas_bitloss(const SasState& s, double flow, double area, double mw);
Status sas_solvesplit(SasState& s, int k, double bitDepth);

// --- Calculation at a bit depth ------------------------------------------------------
// row < 0 stores no surface row.
Status sas_calc(SasState& s, int row, bool surge, bool profile, double bitDepth);

// --- Results ----------------------------------------------------------------------------
// The datasets must be defined as the result tables (`uvprof`, `uvsurf` ...).
void sas_writeprof(const SasState& s, data::Dataset& table);
void sas_writesurf(const SasState& s, data::Dataset& table, int last);
void finalize_sascalcs(SasState& s);

// One run of a kind over the bit depths, the profile at the last: load, surface
// rows, reset, apply, the calculations and the two tables. Saving is the caller's.
Status sas_runkind(SasState& s, const CalcInputs& in, SasKind kind, const std::vector<double>& bitDepths,
                   data::Dataset& prof, data::Dataset& surf);

} // namespace zelkor::calc
