/*
 * Computes torque and drag of a string in the hole with a soft-string model, for five cases at a
 * time. A load copies the input snapshot into the state and builds the hole, string and survey
 * lists from it; the series setters then choose the five cases. tad_calc lays nodes from the bit
 * to the surface, prepares geometry and loads per segment, and carries the forces upward in two
 * passes. Its results go to the node profile and, if asked, to a surface row that tad_initsurf
 * must have made. The walk functions keep hole, string and survey in step during the climb.
 */
#include "calc/tadcalcs.h"
#include "calc/enginewalk.h"
#include "calc/inputchecks.h"

#include "calc/hydcalcs.h"
#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "wellbore/surveymath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelkor::calc {

using data::floattext;
using data::inttext;
namespace survey = wellbore::survey;

namespace {

constexpr double kPi = 3.14159; // the constant of the string properties, as written
constexpr int kMaxNodes = 2000;
// Together with kNoCase this is the mark of a node without buckling values. BucklingMinimum
// recognises the pair by exact comparison, so both must be stored unchanged.
constexpr double kNoMargin = 999999.0;
constexpr double kNoCase = 99.0;
constexpr double kRotatingFriction = 0.001;
// tad_calc takes slack-off below -900000 or pick-up above 900000 as a force at its limit. These
// bounds have to stay beyond those two thresholds.
constexpr double kForceLow = -999999.0, kForceHigh = 9999999.0;
constexpr double kTorqueLow = -99999.0, kTorqueHigh = 999999.0;
// A running mark: nodeStep stops adding stretch once it is set. storeNode limits stretch to -999
// at the low end, so the profile shows -999 and not this value.
constexpr double kBucklingMark = -9999.0;
constexpr double kNoStandoff = -999.0;
constexpr double kMissing = -999.0;

// Messages go out in the user's language, as the hydraulics' do.
QString tr(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

// NaN is tested first because std::clamp would hand it through. It becomes the low bound, and for
// slack-off tad_calc then reports the difference as missing.
double limit(double v, double low, double high) {
    if (std::isnan(v))
        return low;
    return std::clamp(v, low, high);
}

// Allocation of a list growing in blocks of 100.
int blockAllocation(std::size_t count) {
    // Rounds up to full hundreds with a minimum of 100: a count of 0 or 100 gives 100, and 101
    // gives 200.
    return std::max(100, int((count + 99) / 100) * 100);
}

QString ft(double v, int width, int decimals) {
    return floattext(QVariant(v), width, decimals);
}
QString it(int v, int width) {
    return inttext(QVariant(v), width);
}

// The operations stepped together, in the order of the running arrays.
enum Op { SlackOff = 0, PickUp = 1, Rotating = 2, ReamUp = 3, ReamDown = 4, kOps = 5 };

// Effective friction factors of one segment.
struct Friction {
    // One factor per case for pick-up, slack-off and torque. centDrag is no factor but a drag
    // force per ft, which nodeStep multiplies by the segment length.
    double pu[5], so[5], tq[5];
    double centDrag = 0.0;
};

// Geometry of one segment, the same in both passes.
struct Segment {
    double length = 0.0;
    double sinI = 0.0, cosI = 1.0;
    // The turn of the direction from the lower to the upper end, in radians. alpha is the azimuth
    // part scaled by the sine of the mean inclination and beta the inclination part. Times the
    // axial force they give the two side-load components of curvature.
    double alpha = 0.0, beta = 0.0;
    double dls = 0.0;
    bool joint = false; // the joint check applies
    double jgx = 0.0, jgy = 0.0, jdl = 0.0;
    bool cent = false; // the centraliser check applies
    double cgx = 0.0, cgy = 0.0, cdl = 0.0;
    double jSinHalf = 0.0, cSinHalf = 0.0; // sine of half the span doglegs
};

// What the step needs of a segment besides its geometry; it depends on the
// case series and the hydraulics, not on the pass.
struct SegmentLoads {
    Friction fr;
    // Buoyed weight per ft, then the weight of the whole segment split across and along the hole,
    // then the hydraulic drag on it.
    double w = 0.0, Wn = 0.0, Wa = 0.0, Fv = 0.0;
    // The radial clearance in inches and EI divided by it, then the sinusoidal and helical
    // buckling limits. Compression is negative, so a force below a limit is buckled.
    double c = 0.0, eir = 0.0, sbl = 0.0, hbl = 0.0;
    double torsion = 0.0, jointStandoff = 0.0, centStandoff = 0.0, ei = 0.0;
};

// The running values of one pass.
struct Running {
    // Axial force with tension positive. A pass starts it at the bit and nodeStep overwrites it
    // segment by segment, so at the end it holds the surface values.
    double T[kOps][5] = {};
    double side[kOps][5] = {}; // per 100 ft
    double stretch[kOps][5] = {};
    double torque[3][5] = {}; // off bottom, reaming up, reaming down
    double windup[5] = {};
    double standoff[3][5] = {}; // slack-off, pick-up, rotating
    double pct[3][5] = {};
    // The margins and case numbers start as the no-case mark, and nodes close to the bottom are
    // stored with it because nodeStep does not compute theirs.
    double sbl = 0.0, hbl = 0.0, sbo = kNoMargin, hbo = kNoMargin, sef = kNoCase, hef = kNoCase;
};

// Lateral load components over a span from the direction at its top (i, a) and
// one span above (ij, aj), with the dogleg between them.
void spanLoads(double i1, double a1, double ij, double aj, double& gx, double& gy, double& dl) {
    // The azimuth difference is wrapped, so that 350 to 10 degrees counts as a turn of 20 and not
    // of 340.
    const double dA = survey::wrap180(aj - a1);
    dl = data::acosd(data::cosd(ij - i1) - data::sind(ij) * data::sind(i1) * (1.0 - data::cosd(dA)));
    const double sHalf = data::sind(dl / 2.0), sFull = data::sind(dl);
    // A straight span has no plane of curvature and the formulas below would divide by zero. The
    // load is then the plain sine of the inclination, with no sideways part.
    if (dl == 0.0 || sHalf == 0.0) {
        gx = data::sind(i1);
        gy = 0.0;
        return;
    }
    // Without a turn in azimuth this reduces to the sine of the mean inclination: 30 and 32
    // degrees give a dogleg of 2 and gx = sin 31 = 0.515. It is negative when the inclination is
    // lower at the upper end.
    gx = data::sind((ij - i1) / 2.0) * data::sind((ij + i1) / 2.0) / sHalf;
    gy = sFull == 0.0 ? 0.0 : data::sind(ij) * data::sind(i1) * data::sind(dA) / sFull;
}

} // namespace

// Places a buckling limit among the five slack-off forces, which are expected to fall from case 1
// to case 5. A limit below all of them gives case 99 and the positive distance left; one above all
// gives case 0 and a negative margin.
void tad_bucklingcase(const Cases& ts, double limitForce, double& caseNo, double& margin) {
    if (limitForce < ts[4]) {
        caseNo = kNoCase;
        margin = ts[4] - limitForce;
        return;
    }
    if (limitForce > ts[0]) {
        caseNo = 0.0;
        margin = ts[0] - limitForce;
        return;
    }
    // Between two cases the number is interpolated. With forces of -10000, -20000, -30000, -40000
    // and -50000 and a limit of -25000 the result is 2.5. The condition makes the two forces
    // differ, so the division has a nonzero divisor.
    margin = 0.0;
    for (int i = 0; i < 4; ++i)
        if (ts[size_t(i)] >= limitForce && limitForce > ts[size_t(i) + 1])
            caseNo = (i + 1) + (ts[size_t(i)] - limitForce) / (ts[size_t(i)] - ts[size_t(i) + 1]);
}

namespace {

Friction segmentFriction(const TadState& s, const TadHoleNode& h, const TadStringNode& n, double d1) {
    Friction f;
    for (int i = 0; i < 5; ++i) {
        // The stepped series replaces a hole node's own factors just where its row is flagged for
        // calculation; the other nodes keep theirs in all five cases.
        const bool series = s.ffSeries && h.fcalc;
        f.pu[i] = series ? s.ff[size_t(i)] : h.pff;
        f.so[i] = series ? s.ff[size_t(i)] : h.sff;
        f.tq[i] = series ? s.ff[size_t(i)] : h.tff;
    }
    // The top of the segment decides. tad_loadhole puts a node at the casing depth, so a segment
    // does not straddle the shoe, and one that starts exactly there counts as open hole.
    const bool cased = s.casing > d1;
    if (s.central && n.cnp && ((cased && n.cec) || (!cased && n.ceo)))
        f.centDrag = n.dpf;
    if (s.rollers && n.rlp) {
        const bool drag = (cased && n.dec) || (!cased && n.deo);
        const bool torque = (cased && n.tec) || (!cased && n.teo);
        for (int i = 0; i < 5; ++i) {
            // The multiplier comes before the addition: 0.30 with 0.5 and 0.02 gives 0.17. This
            // happens ahead of the rotation split, which therefore works on the corrected factors.
            if (drag) {
                f.pu[i] = f.pu[i] * n.dfm + n.dfa;
                f.so[i] = f.so[i] * n.dfm + n.dfa;
            }
            if (torque)
                f.tq[i] = f.tq[i] * n.tfm + n.tfa;
        }
    }
    if (s.rotating) {
        // Friction splits along the direction of the contact's sliding velocity:
        // tangential from rotation (ft/min), axial from ROP (ft/hr, taken to ft/min).
        const double d = std::max(n.cbd, n.tod);
        for (int i = 0; i < 5; ++i) {
            // At 120 rpm on 6 in the surface moves at 188.5 ft/min, against 1 ft/min for 60 ft/hr
            // of ROP. Nearly all friction then goes to torque and about 0.5 percent to axial drag.
            // With no motion at all the factors stay as they are.
            const double vt = kPi * s.rpm[size_t(i)] / 12.0 * d;
            const double va = s.rop[size_t(i)] / 60.0;
            const double v = std::sqrt(va * va + vt * vt);
            if (v > 0.0) {
                f.tq[i] *= vt / v;
                f.pu[i] *= va / v;
                f.so[i] *= va / v;
            }
        }
    }
    return f;
}

// Buoyed weight per ft of a string node in the given fluids (buoyancy by
// pressure-area: inside fluid weight less the displaced annulus fluid).
double buoyedWeight(const TadStringNode& n, double rhoInside, double rhoAnnulus) {
    // A density of 0 means it is unknown, and the air weight is then used without buoyancy. The
    // fluid term vanishes when the inside and annulus weights are equal.
    const double steel = n.den > 0.0 ? (1.0 - rhoAnnulus / n.den) * n.awt : n.awt;
    return 0.0408 * (rhoInside - rhoAnnulus) * n.aid * n.aid + steel;
}

} // namespace

namespace {

// The hydraulic effects from the hydraulics engine, in a state of their own
// loaded once from the same snapshot.
class HydCoupling : public TadHydraulics {
public:
    // The bypass settings are kept beside the hydraulics state because calc hands them over again
    // for each bit depth.
    Status load(const TadInputs& in) override {
        bypass_ = {in.scen.integer("bytype"), in.scen.num("bylfb"), in.scen.num("byefa"), in.scen.num("byflowpc"),
                   in.scen.num("byflowmax")};
        return hyd_load(h_, in);
    }
    // The order counts: flow, reset, step and bypass come before hyd_calc, so the settings given
    // after the reset are those in force during the calculation.
    Status calc(double bitDepth, double flow, double step) override {
        hyd_setflow(h_, flow);
        hyd_reset(h_);
        hyd_setstep(h_, step);
        hyd_setbypass(h_, bypass_.type, bypass_.lfb, bypass_.area, bypass_.value, bypass_.maximum);
        return hyd_calc(h_, -1, true, bitDepth);
    }
    double ecdAt(double depth) const override { return hyd_ecdat(h_, 0, false, depth); }
    double ecdpAt(double depth) const override { return hyd_ecdpat(h_, 0, depth); }
    double vdragAt(double depth) const override { return hyd_vdragat(h_, 0, depth); }
    void flushTrace() override { hyd_flushtrace(h_); }

private:
    HydState h_;
    struct {
        int type = 0;
        double lfb = 0.0, area = 0.0, value = 0.0, maximum = 0.0;
    } bypass_;
};

} // namespace

// The factory is returned by reference so that a caller can put another implementation in its
// place. When it is empty, tad_load creates no hydraulics and tad_calc runs without their effects.
TadHydraulicsFactory& tadHydraulicsFactory() {
    static TadHydraulicsFactory factory = [] { return std::make_unique<HydCoupling>(); };
    return factory;
}

// One state for the whole process, built at the first call. Callers of this function share its
// loaded data, case series and results.
TadState& tad() {
    static TadState state;
    return state;
}

// --- Inputs ----------------------------------------------------------------------

void tad_setdepth(TadState& s, double depth) {
    // The step is not adapted here. tad_setstep reads this depth, so it has to be called
    // afterwards.
    s.calcDepth = depth;
}

void tad_setstep(TadState& s, double step) {
    // A step of 0 (or a negative one, which could never end the node walk) is 10.
    if (!(step > 0.0))
        step = 10.0;
    // The list sizes count against the node limit in blocks of 100: 120 hole nodes and 30 string
    // nodes reserve 200 + 100. The lists must be loaded before the step is set, or their nodes are
    // not allowed for.
    const int lists = blockAllocation(s.hole.size()) + blockAllocation(s.strings.size());
    s.step = growstep(step, std::max(s.calcDepth, 0.0), 2.0 + lists, kMaxNodes);
}

// Old rows are dropped and the new ones start with default values. A negative count gives no rows,
// and tad_calc returns an error for a row at or beyond the count.
void tad_initsurf(TadState& s, int n) {
    s.surf.assign(size_t(std::max(n, 0)), TadSurfRow{});
}

// The depth must be set before, because the path is prepared for it. The stations replace the
// former ones, and tad_calc needs at least two of them to have an interval to interpolate in.
Status tad_loadpath(TadState& s) {
    std::vector<wellbore::SurveyPoint> path;
    loadenginepath(path, s.in.path, s.calcDepth, PathExtension::DirectionFirst);
    s.stations.clear();
    s.stations.reserve(path.size());
    for (const wellbore::SurveyPoint& p : path)
        s.stations.push_back({p.md, p.inc, p.azi, p.north, p.east, p.tvd});
    if (TraceFile f = s.in.trace.open(QStringLiteral("path.txt")); f.isOpen()) {
        f.line(QStringLiteral("No\tdepth\tinc\tazi\tnorth\teast\ttvd"));
        for (size_t i = 0; i < s.stations.size(); ++i) {
            const TadStation& p = s.stations[i];
            f.line(it(int(i), 4) + '\t' + ft(p.depth, 8, 2) + '\t' + ft(p.inc, 8, 3) + '\t' + ft(p.azi, 8, 3) + '\t' +
                   ft(p.north, 8, 2) + '\t' + ft(p.east, 8, 2) + '\t' + ft(p.tvd, 8, 2));
        }
        f.line();
    }
    return Status::success();
}

// Merges hole sections, friction rows, annulus weights and the casing depth into one list from the
// bottom up. A row's depth is the top of its section, so a node holds the values for the hole
// below it. Sections starting at 0 (12.25 in) and 5000 (8.5 in) with casing at 4000 give nodes at
// 5000 with 8.5 in, then 4000 and 0 with 12.25 in.
Status tad_loadhole(TadState& s) {
    const ScenarioValues& sc = s.in.scen;
    const double mudwt = sc.num("mudwt");
    const auto& aw = s.in.annwts;
    const auto& hole = s.in.hole;
    const auto& ff = s.in.ffprof;
    // Boundaries above the surface read as the surface, so every walk ends there.
    auto top = [](double d) { return std::max(d, 0.0); };

    bool awOn = sc.flag("awprofile");
    int ai = -1;
    double awBound = 0.0, awWeight = mudwt;
    if (awOn) {
        if (aw.empty())
            return Status::error(tr("No Annwt profile data"));
        ai = int(aw.size()) - 1;
        awBound = top(aw[size_t(ai)].depth);
        awWeight = aw[size_t(ai)].fillwt;
    }
    s.hole.clear();
    s.hole.reserve(100);
    if (hole.empty())
        return Status::error(tr("No data in hole array"));
    int hi = int(hole.size()) - 1;
    double holeBound = top(hole[size_t(hi)].depth), hd = hole[size_t(hi)].diam;
    if (ff.empty())
        return Status::error(tr("No data in ff array"));
    int fi = int(ff.size()) - 1;
    double ffBound = top(ff[size_t(fi)].depth);
    FrictionRow fr = ff[size_t(fi)];
    double casingBound = s.casing;
    double nodeDepth = s.calcDepth;
    const size_t bound = hole.size() + ff.size() + aw.size() + 4;
    for (size_t guard = 0; guard < bound; ++guard) {
        if (hi < 0 && fi < 0 && (!awOn || ai < 0) && nodeDepth <= 0.0)
            break;
        // The deepest boundary still open comes next. A list that has run out has its boundary at
        // 0 and no longer takes part.
        nodeDepth = std::max({ffBound, holeBound, casingBound, awBound, 0.0});
        s.hole.push_back({nodeDepth, hd, awWeight, fr.puff, fr.soff, fr.tqff, fr.calc});
        // Boundaries within 0.1 ft of each other share a node. With a hole boundary at 5000 and a
        // friction boundary at 4999.95, the node at 5000 moves both lists on, and no sliver of a
        // segment is left.
        if (hi >= 0 && nodeDepth < holeBound + 0.1) {
            if (--hi < 0) {
                holeBound = 0.0;
            } else {
                holeBound = top(hole[size_t(hi)].depth);
                hd = hole[size_t(hi)].diam;
            }
        }
        if (fi >= 0 && nodeDepth < ffBound + 0.1) {
            if (--fi < 0) {
                ffBound = 0.0;
            } else {
                ffBound = top(ff[size_t(fi)].depth);
                fr = ff[size_t(fi)];
            }
        }
        if (awOn && ai >= 0 && nodeDepth < awBound + 0.1) {
            if (--ai < 0) {
                awBound = 0.0;
                awWeight = mudwt;
                awOn = false;
            } else {
                awBound = top(aw[size_t(ai)].depth);
                awWeight = aw[size_t(ai)].fillwt;
            }
        }
        if (nodeDepth < casingBound + 0.1)
            casingBound = 0.0;
    }
    if (TraceFile f = s.in.trace.open(QStringLiteral("hole.txt")); f.isOpen()) {
        f.line(QStringLiteral("No\tdepth\thd\tpff1\tpff2\tpff3\tpff4\tpff5\tsff1\tsff2\tsff3\tsff4\tsff5\ttff1\ttff2\t"
                              "tff3\ttff4\ttff5"));
        // Each node's own factors, once per case (no case series is chosen at load).
        for (size_t i = 0; i < s.hole.size(); ++i) {
            const TadHoleNode& h = s.hole[i];
            QString l = it(int(i), 4) + '\t' + ft(h.depth, 8, 2) + '\t' + ft(h.hd, 8, 3);
            for (double v : {h.pff, h.sff, h.tff})
                for (int c = 0; c < 5; ++c)
                    l += '\t' + ft(v, 8, 4);
            f.line(l);
        }
    }
    return Status::success();
}

namespace {

// The current row of the string reader, in the node's terms.
struct StringRowValues {
    TadStringNode node;
    double sectionTop = 0.0;
};

void readStringRow(const TadState& s, const StringRow& r, StringRowValues& v) {
    TadStringNode& n = v.node;
    // The length is added to the top of the section before, so the rows must be read once each
    // from the bit upward. Negative lengths count as 0, and 99999 is the value that stands for
    // beyond the string.
    v.sectionTop = std::min(v.sectionTop + std::max(r.length, 0.0), 99999.0);
    n.pod = r.pod;
    n.tod = r.tjod;
    n.pid = r.pid;
    n.tid = r.tjid;
    // The joint shares come in percent of length and are kept as fractions. They weight the
    // average diameters, the stretch and the torsion.
    n.tof = r.tjodpc / 100.0;
    n.tif = r.tjidpc / 100.0;
    n.era = r.tjod / 2.0;
    // Weighted by length: a 5 in body with 6.5 in joints over 5 percent gives 5.075. The listed
    // diameter is used, as the reduction for wear is applied to n.pod further down.
    n.aod = (1.0 - n.tof) * r.pod + n.tof * r.tjod;
    n.aid = (1.0 - n.tif) * r.pid + n.tif * r.tjid;
    n.awt = r.airwt;
    n.bcf = r.wallthk / 100.0;
    // A remaining wall of 0 reads as not entered and means full wall. At 80 percent a body of 5.0
    // by 4.276 in becomes 4.928 in outside, so its section properties fall while its air weight
    // stays.
    if (n.bcf == 0.0)
        n.bcf = 1.0;
    // One-sided wear: the remaining wall fraction takes its loss off the outside.
    if (n.bcf < 1.0)
        n.pod = r.pod - (1.0 - n.bcf) * (r.pod - r.pid) / 2.0;
    n.rlp = r.rollflag;
    n.dfm = r.drffmult;
    n.dfa = r.drffadd;
    n.tfm = r.tqffmult;
    n.tfa = r.tqffadd;
    n.dec = r.drcased;
    n.deo = r.dropen;
    n.tec = r.tqcased;
    n.teo = r.tqopen;
    // Without rollers the neutral values are a multiplier of 1 and an addition of 0, so a stale
    // entry in the row has no effect and the trace shows none.
    if (!n.rlp) {
        n.dfm = n.tfm = 1.0;
        n.dfa = n.tfa = 0.0;
        n.dec = n.deo = n.tec = n.teo = false;
    }
    n.cnp = r.centflag;
    n.cec = r.ccased;
    n.ceo = r.copen;
    n.cbd = r.cdiam;
    n.cjs = r.cjsa;
    n.efa = r.efa;
    n.bit = data::rtrim(r.type).toUpper() == QLatin1String("BIT");
    // Centraliser drag per ft and spacing; an empty quantity, section or joint gives none.
    const double q = r.cqty, jl = s.jointLen;
    n.dpf = 0.0;
    n.spacing = 0.0;
    if (q != 0.0) {
        // Mode T spreads a total over the section, J puts one on every q joints and C puts q on
        // each joint. Ten over 400 ft are 40 ft apart, while a quantity of 2 with 30 ft joints is
        // 60 ft for J and 15 ft for C. The drag per ft uses the same spacing.
        if (r.cmode == QLatin1String("T") && r.length > 0.0) {
            n.dpf = q * r.cdrag / r.length;
            n.spacing = r.length / q;
        } else if (r.cmode == QLatin1String("J") && jl > 0.0) {
            n.dpf = r.cdrag / (q * jl);
            n.spacing = q * jl;
        } else if (r.cmode == QLatin1String("C") && jl > 0.0) {
            n.dpf = q * r.cdrag / jl;
            n.spacing = jl / q;
        }
    }
    if (!n.cnp) {
        n.dpf = n.cbd = n.cjs = 0.0;
        n.cec = n.ceo = false;
    }
    // Material and grade; missing library rows, or rows with a zero modulus or
    // density, take the steel defaults.
    const QString mat = data::padr(r.material, 6), tjmat = data::padr(r.tjmat, 6);
    double bodyDensity = 65.5;
    n.ymd = 30000000.0;
    n.rig = 12000000.0;
    if (const MaterialRow* m = s.in.material(mat)) {
        if (m->youngs > 0.0)
            n.ymd = m->youngs;
        if (m->density > 0.0)
            bodyDensity = m->density;
        if (m->modrig > 0.0)
            n.rig = m->modrig;
    }
    n.yld = 0.0;
    if (!data::isblank(r.grade)) {
        // The grade is looked up within its material, and its modulus, if given, wins over the
        // material's. Without a matching grade the yield stays 0.
        if (const GradeRow* g = s.in.gradeOf(mat, data::padr(r.grade, 6))) {
            n.yld = g->minyield;
            if (g->youngs > 0.0)
                n.ymd = g->youngs;
        }
    }
    n.den = bodyDensity;
    if (data::rtrim(tjmat).toUpper() != data::rtrim(mat).toUpper()) {
        const MaterialRow* t = s.in.material(tjmat);
        const double tjDensity = t && t->density > 0.0 ? t->density : 65.5;
        // The body after wear (the air weight stays as listed).
        const double bodyArea = (n.pod * n.pod - n.pid * n.pid) * kPi / 4.0;
        // Area times 12 is cubic inches per ft and 231 of them make a gallon: 5 in2 of steel at
        // 65.5 weighs 17.01 lb/ft.
        const double bodyWeight = bodyArea * 12.0 * bodyDensity / 231.0;
        // What the listed weight has beyond the body is put down to the joints and turned back
        // into an area. At 19.5 lb/ft that is 2.49 lb/ft, or 0.73 in2. The two areas then weight
        // the mean density.
        const double tjArea = (r.airwt - bodyWeight) / tjDensity * 231.0 / 12.0;
        if (bodyArea + tjArea > 0.0)
            n.den = (bodyArea * bodyDensity + tjArea * tjDensity) / (bodyArea + tjArea);
    }
    // Section properties of the body (after wear) and tool joint.
    const double p4 = std::pow(n.pod, 4) - std::pow(n.pid, 4);
    const double area = n.pod * n.pod - n.pid * n.pid;
    n.moi = 0.04908734375 * p4;
    // Elastic stretch per ft and per pound, counted over the body's share of the length. A 5 by
    // 4.276 in body of steel with 5 percent joints stretches about 0.6 ft over 1000 ft under
    // 100,000 lb. An area of 0 gives no stretch.
    n.stf = area > 0.0 ? (1.0 - n.tof) / n.ymd / 0.7854 / area : 0.0;
    // Torsional stiffness of body and joint, the polar moment times the modulus of rigidity.
    // segmentLoads adds their reciprocals by length share and skips one that is not positive.
    n.wfp = 0.0981746875 * p4 * n.rig;
    n.wft = 0.0981746875 * (std::pow(n.tod, 4) - std::pow(n.tid, 4)) * n.rig;
}

} // namespace

// Merges the string rows with the fill weights into nodes measured from the bit, where lfb is the
// upper end of a node's stretch. Rows of 100 and 900 ft without a fill profile give nodes at 100,
// 1000 and 99999. The last repeats the top component, so a string shorter than the hole still
// reaches the surface.
Status tad_loadstring(TadState& s) {
    const ScenarioValues& sc = s.in.scen;
    const double mudwt = sc.num("mudwt");
    const auto& fw = s.in.fillwts;
    const auto& rows = s.in.string;
    s.strings.clear();
    s.strings.reserve(100);
    bool fillOn = sc.flag("fwprofile");
    double fillBound = 99999.0, fill = mudwt;
    size_t fi = 0;
    if (fillOn) {
        if (fw.empty())
            return Status::error(tr("No Fill wt profile data"));
        fillBound = fw[0].length;
        fill = fw[0].fillwt;
        fi = 1;
    }
    if (rows.empty())
        return Status::error(tr("No data in string array"));
    StringRowValues cur;
    size_t si = 0;
    readStringRow(s, rows[0], cur);
    double nodeLen = 0.0;
    const size_t bound = 2 * (rows.size() + fw.size()) + 4;
    for (size_t guard = 0; guard < bound; ++guard) {
        if (si >= rows.size() && (!fillOn || fi >= fw.size()) && nodeLen >= 90000.0)
            break;
        nodeLen = std::min(cur.sectionTop, fillBound);
        TadStringNode n = cur.node;
        n.lfb = nodeLen;
        // A placeholder: the depth of a string node depends on the bit depth, which tad_walkstart
        // brings in by subtracting lfb from it.
        n.depth = -999.0;
        n.fmw = fill;
        s.strings.push_back(n);
        if (cur.sectionTop < nodeLen + 0.1) {
            if (++si >= rows.size())
                cur.sectionTop = 99999.0;
            else
                readStringRow(s, rows[si], cur);
        }
        // A loop, because several short fill sections can end within 0.1 ft of the same node.
        // Their lengths add up from the bit, and beyond the last one the weight returns to the
        // general mud weight.
        while (fillOn && fillBound < nodeLen + 0.1) {
            if (fi < fw.size()) {
                fillBound += fw[fi].length;
                fill = fw[fi].fillwt;
                ++fi;
            } else {
                fillBound = 99999.0;
                fill = mudwt;
                break;
            }
        }
    }
    if (TraceFile f = s.in.trace.open(QStringLiteral("string.txt")); f.isOpen()) {
        f.line(
            QStringLiteral("No\tlfb\tpod\ttod\tpid\ttid\ttof\ttif\tera\taod\taid\tawt\tbcf\tdens\tym\tg\tYield\tMOI\t"
                           "stf\twfp\twft\trollers\tdr mult\tdradd\ttq mult\ttq add\tdrcased\tdropen\ttqcased\t"
                           "tqopen\tCents\tdrag/ft\tEff CH\tEff OH\tBlade\tJSA\tRigid\trotate\tRestFrc"));
        auto yn = [](bool b) { return QString(b ? QStringLiteral("Y") : QStringLiteral("N")); };
        for (size_t i = 0; i < s.strings.size(); ++i) {
            const TadStringNode& n = s.strings[i];
            QString l = it(int(i), 4) + '\t' + ft(n.lfb, 8, 2);
            for (double v : {n.pod, n.tod, n.pid, n.tid, n.tof, n.tif, n.era, n.aod, n.aid, n.awt, n.bcf, n.den})
                l += '\t' + ft(v, 8, 3);
            l += '\t' + ft(n.ymd, 8, 0) + '\t' + ft(n.rig, 8, 0) + '\t' + ft(n.yld, 8, 0) + '\t' + ft(n.moi, 8, 3);
            l += '\t' + ft(n.stf * 1e9, 8, 6) + QStringLiteral("E-9");
            l += '\t' + ft(n.wfp, 12, 0) + '\t' + ft(n.wft, 12, 0) + '\t' + yn(n.rlp);
            for (double v : {n.dfm, n.dfa, n.tfm, n.tfa})
                l += '\t' + ft(v, 8, 3);
            for (bool b : {n.dec, n.deo, n.tec, n.teo, n.cnp})
                l += '\t' + yn(b);
            l += '\t' + ft(n.dpf, 8, 4) + '\t' + yn(n.cec) + '\t' + yn(n.ceo) + '\t' + ft(n.cbd, 8, 3) + '\t' +
                 ft(n.cjs, 8, 4) + '\t' + yn(n.rgd) + '\t' + yn(n.rot) + '\t' + ft(n.crf, 8, 2) + '\t' + yn(n.stp) +
                 '\t' + ft(n.sbd, 8, 3) + '\t' + ft(n.jsa, 8, 3) + '\t' + yn(n.jsr);
            f.line(l);
        }
    }
    return Status::success();
}

// Adds a boundary without changing the string: nodes at 400 and 1000 split at 500 become 400, 500
// and 1000, the new one with the properties of the node at 1000. A boundary within 0.001 ft is
// taken as present, and a length beyond the last node changes nothing.
void tad_splitstring(TadState& s, double length) {
    for (size_t i = 0; i < s.strings.size(); ++i) {
        const double lfb = s.strings[i].lfb;
        if (std::abs(lfb - length) < 0.001)
            return;
        if (lfb <= length)
            continue;
        TadStringNode copy = s.strings[i];
        copy.lfb = length;
        s.strings.insert(s.strings.begin() + std::ptrdiff_t(i), copy);
        return;
    }
}

namespace {

// The checks every load makes first, with the messages the user knows.
Status checkTables(const TadInputs& in, bool frictionRequired) {
    if (Status st = checktables(in, tr); !st)
        return st;
    if (frictionRequired && in.ffprof.empty())
        return Status::error(tr("No friction factor data defined: enter it with \"Base FF profile\" on the Torque "
                                "and Drag page"));
    return Status::success();
}

// The hydraulic flow and flags are cleared here, so that those of an earlier load cannot stay on.
// tad_load sets them again when the scenario has a flow.
void readSettings(TadState& s) {
    const ScenarioValues& sc = s.in.scen;
    s.calcDepth = sc.num("depth");
    s.casing = sc.num("casing");
    s.jointLen = sc.num("jointlen");
    s.central = sc.flag("central");
    s.rollers = sc.flag("rollers");
    s.hlflow = 0.0;
    s.hlfjet = s.hlfdrag = s.hlfecd = false;
}

} // namespace

// The checks run on the caller's inputs before they are copied into the state. The loaded flag is
// down from the first line, so after a failed load tad_calc refuses to work with a half-built
// state.
Status tad_load(TadState& s, const TadInputs& in) {
    s.loaded = false;
    if (Status st = checkTables(in, true); !st)
        return st;
    if (Status st = checkinputs(in); !st)
        return st;
    if (in.scen.num("mudwt") == 0.0)
        return Status::error(tr("No mud weight defined"));
    s.in = in;
    s.hyd.reset();
    s.hydStatus = Status::success();
    readSettings(s);
    if (Status st = tad_loadhole(s); !st)
        return st;
    if (Status st = tad_loadstring(s); !st)
        return st;
    // Depth comes before step, and both lists are ready by now, since the step is fitted to all
    // three.
    tad_setdepth(s, in.scen.num("depth"));
    tad_setstep(s, in.scen.num("tcalcint"));
    s.hlflow = in.scen.num("hlflow");
    if (s.hlflow > 0.0) {
        s.hlfjet = in.scen.flag("hlfjet");
        s.hlfdrag = in.scen.flag("hlfdrag");
        s.hlfecd = in.scen.flag("hlfecd");
    }
    if (Status st = tad_loadpath(s); !st)
        return st;
    tad_settorque(s, true);
    tad_setseries(s);
    if (s.hlflow > 0.0 && tadHydraulicsFactory()) {
        // The hydraulic effects come from a hydraulics state of this calculation's
        // own; a failed hydraulics load stops every calculation with its message.
        s.hyd = tadHydraulicsFactory()();
        s.hydStatus = s.hyd->load(s.in);
    }
    s.loaded = true;
    return Status::success();
}

// --- Case series ---------------------------------------------------------------------

void tad_setseries(TadState& s) {
    tad_ffseries(s, false);
    tad_wobseries(s, false);
    tad_opullseries(s, false);
    tad_rpmropseries(s, false, false, false);
}

// The stepped factors are worked out in either case. The flag decides whether segmentFriction uses
// them in place of the factors of the hole nodes.
void tad_ffseries(TadState& s, bool flag) {
    s.ff = stepseries(s.in.scen.num("ffmin"), s.in.scen.num("ffinc"));
    s.ffSeries = flag;
}

void tad_setffseries(TadState& s, double min, double inc) {
    s.ffSeries = true;
    s.ff = stepseries(min, inc);
}

namespace {

// The five cases of a scenario series when flag is set, its base value five times otherwise.
Cases seriesOrBase(const ScenarioValues& scen, const QString& name, bool flag) {
    if (flag)
        return scen.caseSeries(name);
    Cases values;
    values.fill(scen.num(name));
    return values;
}

} // namespace

void tad_wobseries(TadState& s, bool flag) {
    s.wob = seriesOrBase(s.in.scen, QStringLiteral("wob"), flag);
}

void tad_setwobs(TadState& s, const Cases& values) {
    s.wob = values;
}

void tad_setwob(TadState& s, double value) {
    s.wob.fill(value);
}

void tad_opullseries(TadState& s, bool flag) {
    s.opull = seriesOrBase(s.in.scen, QStringLiteral("opull"), flag);
}

void tad_setopulls(TadState& s, const Cases& values) {
    s.opull = values;
}

void tad_setopull(TadState& s, double value) {
    s.opull.fill(value);
}

// An rpm series goes before a ROP series, and with either one the other quantity stays at its base
// value in all cases. A minimum of 60 with an increment of 20 gives 60, 80, 100, 120 and 140.
// segmentFriction reads these values when the rotating flag is set.
void tad_rpmropseries(TadState& s, bool rotating, bool rpmSeries, bool ropSeries) {
    s.rotating = rotating;
    s.rpmSeries = rpmSeries;
    s.ropSeries = ropSeries;
    const ScenarioValues& sc = s.in.scen;
    const double rpm = sc.num("rpm"), rop = sc.num("rop");
    for (int i = 0; i < 5; ++i) {
        double& r = s.rpm[size_t(i)];
        double& p = s.rop[size_t(i)];
        if (rpmSeries) {
            r = sc.num("rpmmin") + i * sc.num("rpminc");
            p = rop;
        } else if (ropSeries) {
            r = rpm;
            p = sc.num("ropmin") + i * sc.num("ropinc");
        } else if (rotating) {
            r = rpm;
            p = rop;
        } else {
            r = p = 0.0;
        }
    }
}

// The quantity that is being stepped keeps its five values and the other is overwritten. This
// depends on the flags left by tad_rpmropseries, which therefore has to be called first.
void tad_setrpmrop(TadState& s, double rpm, double rop) {
    for (int i = 0; i < 5; ++i) {
        if (!s.rpmSeries)
            s.rpm[size_t(i)] = rpm;
        if (!s.ropSeries)
            s.rop[size_t(i)] = rop;
    }
}

void tad_settorque(TadState& s, bool flag) {
    s.bitTorque = flag ? s.in.scen.num("bittrq") + s.in.scen.num("inittrq") : 0.0;
}

// Every hole node gets the same weight, so a loaded annulus profile is lost until tad_loadhole
// builds the list again.
void tad_setannmw(TadState& s, double mw) {
    for (TadHoleNode& h : s.hole)
        h.amw = mw;
}

void tad_setfillmw(TadState& s, double mw) {
    for (TadStringNode& n : s.strings)
        n.fmw = mw;
}

// --- Calculation -------------------------------------------------------------------

namespace {

// Selects the survey interval between stations si and si + 1. mincurve runs after both ends are
// set, and interpolations on s.path refer to this interval until it is set anew.
void setStations(TadState& s, int si) {
    const TadStation& a = s.stations[size_t(si)];
    const TadStation& b = s.stations[size_t(si) + 1];
    s.path.setstation1(a.depth, a.inc, a.azi, a.tvd, a.north, a.east);
    s.path.setstation2(b.depth, b.inc, b.azi, b.tvd, b.north, b.east);
    s.path.mincurve();
}

} // namespace

// Starts a climb at the bit. The survey interval is the deepest one whose upper station is above
// the bit, or the first one if there is none. String boundaries are turned from distance to depth:
// a bit at 10000 with a first node of 12 ft gives 9988.
TadWalk tad_walkstart(TadState& s, double depth) {
    TadWalk w;
    w.si = int(s.stations.size()) - 2;
    while (w.si >= 1 && depth <= s.stations[size_t(w.si)].depth)
        --w.si;
    setStations(s, w.si);
    w.hx = nodeabove(s.hole, depth);
    w.holeBound = s.hole[size_t(w.hx)].depth;
    w.sx = 0;
    w.strBound = depth - s.strings[0].lfb;
    return w;
}

// Moves upward only, so depths must be passed in falling order. A depth equal to the upper station
// stays in the interval, and the curve is computed again just when the interval is left.
void tad_walkto(TadState& s, TadWalk& w, double nd) {
    if (!(nd < s.stations[size_t(w.si)].depth))
        return;
    while (w.si >= 1 && s.stations[size_t(w.si)].depth > nd)
        --w.si;
    setStations(s, w.si);
}

// Exact comparison is right here, because nd was picked from these same values. Where a hole and a
// string boundary coincide both move on; otherwise one would be met a second time at the same
// depth.
void tad_walkpassed(const TadState& s, TadWalk& w, double depth, double nd) {
    if (nd == w.holeBound) {
        const int last = int(s.hole.size()) - 1;
        w.holeBound = w.hx < last ? s.hole[size_t(++w.hx)].depth : 0.0;
    }
    if (nd == w.strBound) {
        const int last = int(s.strings.size()) - 1;
        w.strBound = w.sx < last ? depth - s.strings[size_t(++w.sx)].lfb : 0.0;
    }
}

namespace {

// Lays the nodes from the bit to the surface, one at each grid depth, hole boundary and string
// boundary. The hole and string indices are stored before the walk passes a boundary, so node k
// describes the segment below it. The segment functions rely on that.
Status buildNodes(TadState& s, double depth) {
    s.prof.clear();
    s.prof.reserve(size_t(std::trunc(depth / s.step)) + s.hole.size() + s.strings.size() + 20);
    TadWalk w = tad_walkstart(s, depth);

    auto store = [&](double d) {
        const wellbore::SurveyPoint p = s.path.interpstation(d);
        TadProfNode n;
        n.depth = d;
        n.tvd = p.tvd;
        n.inc = p.inc;
        n.azi = p.azi;
        n.hx = w.hx;
        n.sx = w.sx;
        s.prof.push_back(n);
    };
    store(depth);
    // The grid lies on multiples of the step: a bit at 10025 with a step of 100 goes on at 10000.
    // A bit at 10000.05 would leave a sliver of 0.05 ft, so its first grid depth is 9900.
    double grid = std::trunc(depth / s.step) * s.step;
    if (depth - grid < 0.1)
        grid -= s.step;
    // Each pass stores one node and moves at least one boundary up; the count
    // bounds the walk whatever the lists hold.
    const size_t bound = size_t(depth / s.step) + s.hole.size() + s.strings.size() + 10;
    for (size_t guard = 0; guard <= bound; ++guard) {
        const double nd = std::max({grid, w.holeBound, w.strBound});
        tad_walkto(s, w, nd);
        store(std::max(nd, 0.0));
        if (nd <= 0.0)
            return Status::success();
        tad_walkpassed(s, w, depth, nd);
        if (nd == grid)
            grid = std::max(grid - s.step, 0.0);
    }
    return Status::error(tr("The node list of the string does not reach the surface"));
}

// Geometry of every segment: direction changes, dogleg severity and the
// spans of the standoff checks. It does not change between the two passes.
void buildSegments(TadState& s, std::vector<Segment>& segs) {
    // Segment k runs from node k - 1 up to node k, and entry 0 stays empty because nothing lies
    // below the bit.
    segs.assign(s.prof.size(), Segment{});
    for (size_t k = 1; k < s.prof.size(); ++k) {
        const TadProfNode& up = s.prof[k];
        const TadProfNode& lo = s.prof[k - 1];
        Segment& g = segs[k];
        const double i1 = up.inc, a1 = up.azi, i2 = lo.inc, a2 = lo.azi;
        const double I = (i1 + i2) * 0.5;
        g.sinI = data::sind(I);
        g.cosI = data::cosd(I);
        // The wrap keeps a segment that crosses north from counting as almost a full turn. Both
        // differences are upper end minus lower end, and nodeStep needs them in this sense.
        g.alpha = data::dtr(survey::wrap180(a1 - a2)) * g.sinI;
        g.beta = data::dtr(i1 - i2);
        g.length = lo.depth - up.depth;
        // Degrees per 100 ft: 2 degrees over 50 ft are 4. Nodes at the same depth keep a severity
        // of 0 instead of dividing by 0.
        if (g.length > 0.0)
            g.dls = data::rtd(survey::doglegRadians(i2, a2, i1, a1)) / g.length * 100.0;
        const TadStringNode& n = s.strings[size_t(up.sx)];
        const double d1 = up.depth;
        // The span is measured upward from the segment's top, so it has to fit below the surface.
        // The centraliser check also needs blades wider than the tool joint.
        g.joint = s.jointLen > 0.0 && s.jointLen < d1;
        g.cent = n.cnp && n.cbd > n.tod && n.spacing > 0.0 && n.spacing < d1;
        if (!g.joint && !g.cent)
            continue;
        // The segment's own arc, carried one span above its top.
        s.path.setstation1(up.depth, i1, a1, up.tvd, 0.0, 0.0);
        // This replaces the interval the walk had set on s.path, so a later walk has to begin with
        // tad_walkstart. The zero coordinates do no harm, as the loads use nothing but inclination
        // and azimuth.
        s.path.setstation2(lo.depth, i2, a2, lo.tvd, 0.0, 0.0);
        s.path.mincurve();
        if (g.joint) {
            const wellbore::SurveyPoint p = s.path.interpstation(d1 - s.jointLen);
            spanLoads(i1, a1, p.inc, p.azi, g.jgx, g.jgy, g.jdl);
            g.jSinHalf = data::sind(g.jdl / 2.0);
        }
        if (g.cent) {
            const wellbore::SurveyPoint p = s.path.interpstation(d1 - n.spacing);
            spanLoads(i1, a1, p.inc, p.azi, g.cgx, g.cgy, g.cdl);
            g.cSinHalf = data::sind(g.cdl / 2.0);
            // The centraliser span takes the lateral loads of the joint span where one was checked.
            if (g.joint) {
                g.cgx = g.jgx;
                g.cgy = g.jgy;
            }
        }
    }
}

void storeNode(TadState& s, int k, const Running& r) {
    TadProfNode& n = s.prof[size_t(k)];
    // Side forces are per 100 ft, so the length is taken in that unit: 500 over a 30 ft segment
    // adds 150 to the sum. The sum builds on node k - 1, which must have been stored before.
    const double f = k > 0 ? (s.prof[size_t(k) - 1].depth - n.depth) / 100.0 : 0.0;
    // The entries of these lists follow the order of Op, and the torque and standoff lists that of
    // the arrays in Running. A change of order there has to be repeated here.
    Cases* forces[kOps] = {&n.sow, &n.puw, &n.rob, &n.rup, &n.rdo};
    Cases* sides[kOps] = {&n.son, &n.pun, &n.rbn, &n.run, &n.rdn};
    Cases* sums[kOps] = {&n.soc, &n.puc, &n.rbc, &n.ruc, &n.rdc};
    Cases* stretches[kOps] = {&n.sos, &n.pus, &n.rbs, &n.rus, &n.rds};
    Cases* torques[3] = {&n.obt, &n.tup, &n.tdo};
    Cases* standoffs[3] = {&n.soo, &n.puo, &n.roo};
    Cases* pcts[3] = {&n.sop, &n.pup, &n.rop};
    TadProfNode* below = k > 0 ? &s.prof[size_t(k) - 1] : nullptr;
    const Cases* belowSums[kOps] = {};
    if (below) {
        const Cases* bs[kOps] = {&below->soc, &below->puc, &below->rbc, &below->ruc, &below->rdc};
        std::copy(bs, bs + kOps, belowSums);
    }
    for (int i = 0; i < 5; ++i) {
        const size_t c = size_t(i);
        for (int op = 0; op < kOps; ++op) {
            (*forces[op])[c] = r.T[op][i];
            (*sides[op])[c] = r.side[op][i];
            (*sums[op])[c] = below ? (*belowSums[op])[c] + r.side[op][i] * f : 0.0;
            (*stretches[op])[c] = limit(r.stretch[op][i], -999.0, 9999.0);
        }
        for (int t = 0; t < 3; ++t) {
            (*torques[t])[c] = r.torque[t][i];
            (*standoffs[t])[c] = r.standoff[t][i];
            (*pcts[t])[c] = r.pct[t][i];
        }
        n.wrp[c] = r.windup[i];
    }
    n.sbl = r.sbl;
    n.hbl = r.hbl;
    n.sbo = r.sbo;
    n.hbo = r.hbo;
    n.sef = r.sef;
    n.hef = r.hef;
}

// Mid-span standoff; the sine of half the span's dogleg comes precomputed.
double spanStandoff(double ei, double gx, double gy, double clearance, double standoff, double sinHalfDogleg, double w,
                    double force, double span) {
    if (!(ei > 0.0) || !(span > 0.0))
        return kNoStandoff;
    // The total weight of the span, from pounds per ft and a span in inches. The direction factors
    // gx and gy are applied to it below.
    const double q = w / 12.0 * span;
    double P, shape, u;
    // Beam-column deflection of a uniformly loaded span with fixed ends. The
    // shape terms u^2/2 - (u cosh u - u)/sinh u and -u^2/2 - (u cos u - u)/sin u
    // are written with tanh(u/2) and tan(u/2), which neither overflow nor
    // cancel: (cosh u - 1)/sinh u = tanh(u/2), (1 - cos u)/sin u = tan(u/2).
    if (force >= 0.0) {
        // The force over the bent span adds to the lateral load in the plane of the bend. In the
        // branch for compression the force is negative, so the minus sign adds its size as well.
        P = q * gx + 2.0 * force * sinHalfDogleg;
        u = std::sqrt(force * span * span / (4.0 * ei));
        shape = u * u / 2.0 - u * std::tanh(u / 2.0);
    } else {
        P = q * gx - 2.0 * force * sinHalfDogleg;
        u = std::sqrt(-force * span * span / (4.0 * ei));
        // At u = pi the span itself buckles between its supports: the body touches.
        if (u >= std::numbers::pi)
            return kNoStandoff;
        shape = -u * u / 2.0 + u * std::tan(u / 2.0);
    }
    const double F = std::sqrt(q * gy * q * gy + P * P);
    // Deflection of a fixed-ended span without axial force. The shape term then corrects it: at u
    // = 1 tension reduces it to 0.909 of this value and compression raises it to 1.111.
    const double plain = F * span * span * span / (384.0 * ei);
    // At small axial force the magnification tends to 1 (shape -> u^4/24).
    const double d = u > 1e-3 ? plain * 24.0 / (u * u * u * u) * shape : plain;
    // What is left of the supports' standoff after the sag. A negative value means that the body
    // touches the wall, and both that and a value beyond the clearance return the no-standoff
    // mark.
    const double result = standoff - d;
    return result < 0.0 || result > clearance ? kNoStandoff : result;
}

// The loads of segment k (node k-1 to node k) that do not depend on the pass.
SegmentLoads segmentLoads(TadState& s, int k, const Segment& g) {
    const TadProfNode& up = s.prof[size_t(k)];
    tad_setholeff(s, up.hx);
    tad_setstringnode(s, up.sx);
    const TadHoleNode& h = s.hole[size_t(s.curHole)];
    const TadStringNode& n = s.strings[size_t(s.curString)];
    const double d1 = up.depth, L = g.length;
    SegmentLoads sl;
    sl.fr = segmentFriction(s, h, n, d1);

    // The fluid weights of the nodes apply unless the hydraulics are to supply equivalent
    // densities, which then replace both the inside and the annulus weight at the segment's top.
    double rhoA = h.amw, rhoI = n.fmw;
    const bool hyd = s.hlflow > 0.0 && s.hyd;
    if (hyd && s.hlfecd) {
        rhoA = s.hyd->ecdAt(d1);
        rhoI = s.hyd->ecdpAt(d1);
    }
    sl.w = buoyedWeight(n, rhoI, rhoA);
    sl.Wn = L * sl.w * g.sinI;
    sl.Wa = L * sl.w * g.cosI;

    // Buckling limits: Dawson-Paslay in straight hole, the curved-hole form
    // (build or drop by the sign of the inclination change) otherwise.
    sl.c = (h.hd - n.pod) / 2.0;
    // Without clearance EI over clearance and both limits stay 0, and nodeStep skips the block
    // that depends on that ratio.
    if (sl.c > 0.0) {
        sl.eir = n.ymd * n.moi / sl.c;
        const double wi = sl.w / 12.0;
        const double q = sl.eir * wi * g.sinI;
        if (g.dls > 0.001) {
            // The radius of curvature in inches: a severity of 4 degrees per 100 ft gives 17189.
            // Below 0.001 the hole is treated as straight, which avoids a huge radius.
            const double R = 68754.99349 / g.dls;
            const double X = R * R * wi * g.sinI / 8.0 / sl.eir;
            const double sg = (s.prof[size_t(k) - 1].inc < up.inc && X > 1.0) ? -1.0 : 1.0;
            // The tests on X keep the roots real. X turns negative when the string is lighter than
            // the fluid it displaces, and the limit is then set to 0.
            sl.hbl = X < -1.0 ? 0.0 : -8.0 * sl.eir / R * (sg + std::sqrt(1.0 + X));
            sl.sbl = X < -0.5 ? 0.0 : -4.0 * sl.eir / R * (sg + std::sqrt(1.0 + 2.0 * X));
        } else {
            // In straight hole the helical limit is the sinusoidal one times the root of 2: -20000
            // goes with -28284. A negative weight gives 0 instead of the root of a negative
            // number.
            sl.sbl = q < 0.0 ? 0.0 : -2.0 * std::sqrt(q);
            sl.hbl = std::sqrt(2.0) * sl.sbl;
        }
    }
    sl.Fv = hyd && s.hlfdrag ? s.hyd->vdragAt(d1) * L : 0.0;
    // Twist per unit of torque and length, with body and joint weighted by their share of the
    // length.
    sl.torsion = (n.wft > 0.0 ? n.tof / n.wft : 0.0) + (n.wfp > 0.0 ? (1.0 - n.tof) / n.wfp : 0.0);
    sl.jointStandoff = (n.tod - n.pod) / 2.0;
    sl.centStandoff = (n.cbd - n.pod) / 2.0;
    sl.ei = n.ymd * n.moi;
    return sl;
}

// The soft-string step over segment k, from node k-1 (known) to node k. The
// first pass only needs the slack-off and pick-up forces at the surface (the
// apparent WOB and overpull); `full` computes and stores everything.
void nodeStep(TadState& s, int k, const Segment& g, const SegmentLoads& sl, Running& r, bool full) {
    const TadStringNode& n = s.strings[size_t(s.prof[size_t(k)].sx)];
    const double d1 = s.prof[size_t(k)].depth, L = g.length;
    const Friction& fr = sl.fr;
    const double dc = fr.centDrag, mur = kRotatingFriction;
    const double Wn = sl.Wn, Wa = sl.Wa, Fv = sl.Fv, eir = sl.eir;
    r.sbl = sl.sbl;
    r.hbl = sl.hbl;
    // Works because SlackOff and PickUp are the first two values of Op. Another operation needed
    // in the first pass would have to come right after them.
    const int ops = full ? kOps : 2; // slack-off and pick-up come first

    for (int i = 0; i < 5; ++i) {
        double N[kOps];
        for (int op = 0; op < ops; ++op) {
            // The contact force follows from the force at the lower node. With T = 100000, beta =
            // -0.02, alpha = 0.01 and Wn = 500 the components are -1500 and 1000 and N is 1803.
            // All of them are ready before a force is advanced, as the torque and side forces use
            // them later.
            const double T = r.T[op][i];
            const double a = T * g.beta + Wn, b = T * g.alpha;
            N[op] = std::sqrt(a * a + b * b);
        }
        // The stretch takes the mean force over the segment, so it has to be added before T moves
        // to the upper node.
        auto advance = [&](int op, double dT) {
            double& T = r.T[op][i];
            // Once buckling has marked the stretch it stays marked up to the surface.
            if (r.stretch[op][i] != kBucklingMark)
                r.stretch[op][i] += (T + dT / 2.0) * L * n.stf;
            T += dT;
        };
        // Friction opposes the motion: it adds to the hook load when pulling and takes from it
        // when lowering. The rotating operations have a small fixed axial friction instead, as
        // their friction goes mainly into torque.
        advance(PickUp, fr.pu[i] * N[PickUp] + Wa + dc * L - Fv);
        advance(SlackOff, Wa - fr.so[i] * N[SlackOff] - dc * L - Fv);
        if (full)
            for (int op : {Rotating, ReamUp, ReamDown})
                advance(op, Wa - mur * N[op] - Fv);
        if (eir != 0.0) {
            // Helical buckling adds a wall contact force of r F^2 / (4 EI) per inch.
            auto helical = [&](int op, double mu) {
                // At T = -50000, EI over clearance 2.4e8, 30 ft and a friction of 0.25, the
                // contact force is 937.5 and takes a further 234 off the force. Above the limit
                // nothing changes.
                double& T = r.T[op][i];
                if (T < r.hbl)
                    T += -mu * (T * T / 4.0 / eir * L * 12.0);
            };
            if (full) {
                if (r.T[SlackOff][i] < r.sbl)
                    r.stretch[SlackOff][i] = kBucklingMark;
                if (r.T[Rotating][i] < r.sbl)
                    r.stretch[Rotating][i] = kBucklingMark;
                helical(Rotating, mur);
                helical(ReamDown, mur);
            }
            // This runs in both passes, because the apparent weight on bit is the difference of
            // their surface forces and each must include the same kind of drag.
            helical(SlackOff, fr.so[i]);
            if (full) {
                // Contact force times friction times the joint radius, over 12 for ft-lbf: 1000 lb
                // at 0.25 and 3.25 in adds 67.7.
                r.torque[0][i] += fr.tq[i] * N[Rotating] * n.era / 12.0;
                r.torque[1][i] += fr.tq[i] * N[ReamUp] * n.era / 12.0;
                r.torque[2][i] += fr.tq[i] * N[ReamDown] * n.era / 12.0;
                // The torque has already been advanced, so the segment twists under the value at
                // its upper end. 144 converts the two lengths in ft to inches and 6.28318 turns
                // radians into revolutions.
                r.windup[i] += r.torque[0][i] * L * sl.torsion / 6.28318 * 144.0;
            }
        }
        // Limits keep a locked-up string at the floor instead of running away;
        // the reaming forces take the same limits so that no value overflows.
        for (int op = 0; op < ops; ++op)
            r.T[op][i] = limit(r.T[op][i], kForceLow, kForceHigh);
        if (!full)
            continue;
        for (int t = 0; t < 3; ++t)
            r.torque[t][i] = limit(r.torque[t][i], kTorqueLow, kTorqueHigh);
        for (int op = 0; op < kOps; ++op)
            r.side[op][i] = L > 0.0 ? limit(N[op] / L * 100.0, kForceLow, kForceHigh) : 0.0;

        // Mid-span standoff of the body between tool joints and between centralisers.
        const int soOps[3] = {SlackOff, PickUp, Rotating};
        for (int t = 0; t < 3; ++t) {
            double so = kNoStandoff;
            const double T = r.T[soOps[t]][i];
            if (g.joint)
                so = spanStandoff(sl.ei, g.jgx, g.jgy, sl.c, sl.jointStandoff, g.jSinHalf, sl.w, T, s.jointLen * 12.0);
            // The larger of the two results counts. The no-standoff mark is far below any real
            // standoff, so it wins only when neither check gives one.
            if (g.cent)
                so = std::max(so, spanStandoff(sl.ei, g.cgx, g.cgy, sl.c, sl.centStandoff, g.cSinHalf, sl.w, T,
                                               n.spacing * 12.0));
            r.standoff[t][i] = so;
            r.pct[t][i] = sl.c > 0.0 && so > 0.0 ? so / sl.c * 100.0 : kNoStandoff;
        }
    }
    // The first pass ends here and leaves the stored profile untouched.
    if (!full)
        return;

    // Buckling case numbers, away from the bottom of the hole.
    if (d1 < s.calcDepth - std::min(s.step / 2.0, 150.0)) {
        // The five slack-off forces at this node are compared with the segment's own limits. Their
        // order is the order of the cases, which is what makes the interpolated case number
        // meaningful.
        Cases ts;
        for (int i = 0; i < 5; ++i)
            ts[size_t(i)] = r.T[SlackOff][i];
        tad_bucklingcase(ts, r.sbl, r.sef, r.sbo);
        tad_bucklingcase(ts, r.hbl, r.hef, r.hbo);
    }
    storeNode(s, k, r);
}

void writeProfileTraces(TadState& s) {
    // The flag is cleared at the start, so a second flush without a new calculation writes
    // nothing.
    s.tracePending = false;
    if (s.hyd)
        s.hyd->flushTrace();
    if (TraceFile f = s.in.trace.open(QStringLiteral("tadprofile.txt")); f.isOpen()) {
        f.line(QStringLiteral("No\tdepth\ttvd\tinc\tazi\thole\tstring"));
        for (size_t k = 0; k < s.prof.size(); ++k) {
            const TadProfNode& n = s.prof[k];
            f.line(it(int(k), 4) + '\t' + ft(n.depth, 8, 2) + '\t' + ft(n.tvd, 8, 2) + '\t' + ft(n.inc, 8, 3) + '\t' +
                   ft(n.azi, 8, 3) + '\t' + it(n.hx, 4) + '\t' + it(n.sx, 4));
        }
        f.line();
    }
    if (TraceFile f = s.in.trace.open(QStringLiteral("zelkorcalcsteps.txt")); f.isOpen()) {
        QString header = QStringLiteral("  e      Top ft length ft   Hole Diam Pipe OD");
        for (int i = 1; i <= 5; ++i)
            header += it(i, 4) + QStringLiteral("   obt") + it(i, 4) + QStringLiteral("   rob");
        f.line(header);
        for (size_t k = 1; k < s.prof.size(); ++k) {
            const TadProfNode& n = s.prof[k];
            QString l = it(int(k), 3) + ft(n.depth, 12, 2) + ft(s.prof[k - 1].depth - n.depth, 10, 2) +
                        ft(s.hole[size_t(n.hx)].hd, 10, 3) + ft(s.strings[size_t(n.sx)].pod, 10, 3);
            for (size_t i = 0; i < 5; ++i)
                l += ft(n.obt[i], 10, 2) + ft(n.rob[i], 10, 2);
            f.line(l);
        }
        f.line(header);
        f.line();
    }
}

// The smallest buckling case number and margin over the nodes that enter the
// surface minima. A node near the bottom carries the "no case" mark (case 99,
// margin 999999) instead of values of its own; the mark is no margin and stays
// out, so that it never enters a load.
struct BucklingMinimum {
    double caseNo = kNoCase, margin = 0.0;
    bool any = false;
    void add(double c, double m) {
        // Both values must match the mark. A node with case 99 and a real margin did get a result
        // and takes part in the minimum.
        if (c == kNoCase && m == kNoMargin)
            return;
        caseNo = any ? std::min(caseNo, c) : c;
        margin = any ? std::min(margin, m) : m;
        any = true;
    }
};

// The surface load at which buckling starts, from the fractional case number s;
// missing (-999) when no node gave a case number.
double surfaceBucklingLoad(const Cases& sow, const BucklingMinimum& m) {
    if (!m.any)
        return kMissing;
    const double s = m.caseNo, margin = m.margin;
    // Case 2.5 lies halfway between cases 2 and 3: with surface loads of 90000 and 80000 there the
    // result is 85000. Case 5 has no neighbour above it and returns its own load.
    if (s >= 1.0 && s <= 5.0) {
        const int n = int(std::trunc(s));
        if (n >= 5)
            return sow[4];
        return sow[size_t(n) - 1] - (s - n) * (sow[size_t(n) - 1] - sow[size_t(n)]);
    }
    // Outside the five cases the margin shifts the nearest one. At case 0 the margin is negative,
    // so the load comes out above that of case 1; at case 99 it comes out below that of case 5.
    return (s < 1.0 ? sow[0] : sow[4]) - margin;
}

} // namespace

// Index values outside the list are clamped to its ends, so the list must not be empty. A
// successful load ensures at least one node.
void tad_setholeff(TadState& s, int index) {
    s.curHole = std::clamp(index, 0, int(s.hole.size()) - 1);
}

void tad_setstringnode(TadState& s, int index) {
    s.curString = std::clamp(index, 0, int(s.strings.size()) - 1);
}

// Runs all five cases for one bit depth. A row of 0 or more also fills that surface row, while a
// negative row computes just the profile and tries to write the traces at once. The state must be
// loaded, and the series in force at the call are the ones used.
Status tad_calc(TadState& s, int row, double depth) {
    if (!s.loaded)
        return Status::error(tr("No torque and drag data loaded"));
    if (Status st = checkbitdepth(depth); !st)
        return st;
    if (s.stations.size() < 2)
        return Status::error(tr("No path data defined"));
    if (row >= int(s.surf.size()))
        return Status::error(tr("No surface row %1 for the results").arg(row));
    if (Status st = buildNodes(s, depth); !st)
        return st;
    std::vector<Segment> segs;
    buildSegments(s, segs);

    // Hydraulic effects at this bit depth, from the hydraulics state of this calculation.
    s.jet = 0.0;
    // A hydraulics load that failed is reported here and not by tad_load, which has already
    // returned success.
    if (!s.hydStatus)
        return s.hydStatus;
    if (s.hlflow > 0.0 && s.hyd) {
        if (Status st = s.hyd->calc(depth, s.hlflow, s.step); !st)
            return st;
        const TadStringNode& bit = s.strings[0];
        if (s.hlfjet && bit.bit && bit.efa > 0.0) {
            // 400 gpm through 0.5 in2 gives 256.8 ft/s, and with 10 ppg a force of 532 lbf. It
            // pushes up on the bit, so it is subtracted from all starting forces below.
            const double v = 0.321 * s.hlflow / bit.efa; // jet velocity, ft/s
            s.jet = bit.fmw * s.hlflow * v / 1930.0;
        }
    }

    TadSurfRow* surf = row >= 0 ? &s.surf[size_t(row)] : nullptr;
    const int count = int(s.prof.size());
    std::vector<SegmentLoads> loads(static_cast<size_t>(count));
    // The loads do not depend on the pass, so they are worked out once and used by both, including
    // the values read from the hydraulics.
    for (int k = 1; k < count; ++k)
        loads[size_t(k)] = segmentLoads(s, k, segs[size_t(k)]);
    for (int pass = 0; pass < 2; ++pass) {
        // The factor is 0 in the first pass and 1 in the second, so weight on bit and overpull act
        // in the second alone. The difference at the surface shows how much of them arrives there.
        const double p = pass;
        Running r;
        for (int i = 0; i < 5; ++i) {
            r.T[SlackOff][i] = -s.wob[size_t(i)] * p - s.jet;
            r.T[PickUp][i] = s.opull[size_t(i)] * p - s.jet;
            r.T[Rotating][i] = -s.jet;
            r.T[ReamUp][i] = s.opull[size_t(i)] * p - s.jet;
            r.T[ReamDown][i] = -s.wob[size_t(i)] * p - s.jet;
            for (int t = 0; t < 3; ++t)
                r.standoff[t][i] = r.pct[t][i] = kNoStandoff;
        }
        const bool full = pass == 1 || count < 2;
        // The node at the bit has to be stored before the climb, since the sums of node 1 start
        // from it.
        if (full)
            storeNode(s, 0, r);
        for (int k = 1; k < count; ++k)
            nodeStep(s, k, segs[size_t(k)], loads[size_t(k)], r, full);
        if (!full) {
            // The first pass leaves the profile alone: only its surface forces are kept.
            if (surf) {
                // The two fields hold plain surface forces for the moment. After the second pass
                // they are read once more and replaced by the differences.
                for (int i = 0; i < 5; ++i) {
                    surf->awb[size_t(i)] = r.T[SlackOff][i];
                    surf->aop[size_t(i)] = r.T[PickUp][i];
                }
            }
            continue;
        }

        BucklingMinimum sinusoidal, helical;
        for (const TadProfNode& n : s.prof) {
            // Nodes in the lowest 100 ft stay out of the surface minima: for a bit at 10000 those
            // above 9900 count.
            if (n.depth < depth - 100.0) {
                sinusoidal.add(n.sef, n.sbo);
                helical.add(n.hef, n.hbo);
            }
        }
        if (!surf)
            continue;
        const TadProfNode& top = s.prof.back();
        surf->depth = depth;
        surf->tvd = s.prof.front().tvd;
        for (size_t i = 0; i < 5; ++i) {
            surf->sow[i] = top.sow[i];
            surf->puw[i] = top.puw[i];
            surf->rob[i] = top.rob[i];
            surf->rup[i] = top.rup[i];
            surf->rdo[i] = top.rdo[i];
            surf->obt[i] = top.obt[i];
            surf->tup[i] = top.tup[i];
            surf->tdo[i] = top.tdo[i];
            surf->wrp[i] = top.wrp[i];
            surf->sos[i] = top.sos[i];
            surf->pus[i] = top.pus[i];
            surf->rbs[i] = top.rbs[i];
            surf->rus[i] = top.rus[i];
            surf->rds[i] = top.rds[i];
            // A force at its limit is no load: the difference is missing when
            // either pass reached it.
            const double so0 = surf->awb[i], pu0 = surf->aop[i];
            // With 150000 lb at the surface without weight on bit and 130000 with it, the apparent
            // weight on bit is 20000. The overpull is taken the other way round, so both come out
            // positive in the normal case.
            surf->awb[i] = top.sow[i] < -900000.0 || so0 < -900000.0 ? kMissing : so0 - top.sow[i];
            surf->aop[i] = top.puw[i] > 900000.0 || pu0 > 900000.0 ? kMissing : top.puw[i] - pu0;
        }
        surf->sbl = surfaceBucklingLoad(top.sow, sinusoidal);
        surf->hbl = surfaceBucklingLoad(top.sow, helical);
    }
    // The traces are marked as due and not written here. For a surface row they wait for
    // tad_flushtrace, so a run over many depths need not write files at each one.
    s.tracePending = true;
    if (row < 0)
        tad_flushtrace(s);
    return Status::success();
}

// Takes the whole dogleg in degrees and forms the sine of its half, which the segments carry
// precomputed for the internal function.
double tad_spanstandoff(double ei, double gx, double gy, double clearance, double standoff, double doglegDeg, double w,
                        double force, double span) {
    return spanStandoff(ei, gx, gy, clearance, standoff, data::sind(doglegDeg / 2.0), w, force, span);
}

// Writes when a calculation is pending and the trace is not held. Since one flag covers it,
// several calculations before a flush leave the traces of the last one.
void tad_flushtrace(TadState& s) {
    if (s.tracePending && !s.traceHeld)
        writeProfileTraces(s);
}

// Releasing the hold writes a pending trace at once. When the hold is being set the flush does
// nothing, as the flag is already up.
void tad_holdtrace(TadState& s, bool hold) {
    s.traceHeld = hold;
    tad_flushtrace(s);
}

} // namespace zelkor::calc
