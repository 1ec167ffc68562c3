/*
 * Keeps the state of the hydraulics run and prepares it for calculation. Loading checks the
 * inputs, turns survey, hole, fluid and string rows into two node lists, both ordered from the
 * bottom up, and reads the case series. Most series take effect only once they are applied to the
 * nodes; a calculation then cuts hole and string into common sections for its bit depth and scales
 * a node's fluid for each case. Load first, then set or apply the series, then place the bypass,
 * because its fractions are worked out from the flows held at that moment.
 */
#include "calc/hydcalcs.h"
#include "calc/enginewalk.h"
#include "calc/inputchecks.h"

#include "data/hbqutils.h"
#include "shell/translate.h"

#include <algorithm>
#include <cmath>

namespace zelkor::calc {

namespace {

QString tr(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

// Profile rows hold multipliers of the base mud, not absolute values: a row weight of 1.1 on a
// base of 10 gives 11. The yield setting is not carried over; hyd_calc sets it on the working
// fluids.
Fluid scaledFluid(const FluidRow& r, const Fluid& base) {
    Fluid f;
    f.mw = r.mudwt * base.mw;
    f.r600 = r.fann[0] * base.r600;
    f.r300 = r.fann[1] * base.r300;
    f.r200 = r.fann[2] * base.r200;
    f.r100 = r.fann[3] * base.r100;
    f.r6 = r.fann[4] * base.r6;
    f.r3 = r.fann[5] * base.r3;
    return f;
}

Fluid scenarioMud(const ScenarioValues& scen) {
    Fluid f;
    f.mw = scen.num("mudwt");
    f.r600 = scen.num("rpm600");
    f.r300 = scen.num("rpm300");
    f.r200 = scen.num("rpm200");
    f.r100 = scen.num("rpm100");
    f.r6 = scen.num("rpm6");
    f.r3 = scen.num("rpm3");
    f.yield = scen.num("yldstr");
    return f;
}

// A fluid profile walked from its deepest row upward.
struct ProfileWalk {
    const std::vector<FluidRow>* rows = nullptr;
    bool follow = false;
    int index = -1;
    double depth = 0.0;
    Fluid fluid;

    void start(const std::vector<FluidRow>& r, bool on, const Fluid& base) {
        rows = &r;
        follow = on;
        // A profile that is off or empty counts as base mud from depth 0, so it never adds a node
        // boundary of its own.
        if (on && !r.empty()) {
            index = int(r.size()) - 1;
            take(base);
        } else {
            follow = false;
            depth = 0.0;
            fluid = base;
        }
    }
    void take(const Fluid& base) {
        depth = (*rows)[index].depth;
        fluid = scaledFluid((*rows)[index], base);
    }
    bool rowsAbove() const { return follow && index > 0; }
    // Above the top row the base mud takes over up to the surface. With rows at 3000 and 8000 the
    // fluid changes at 8000 and again at 3000, where the base mud starts.
    void moveUp(const Fluid& base) {
        if (follow && index > 0) {
            --index;
            take(base);
        } else {
            follow = false;
            depth = 0.0;
            fluid = base;
        }
    }
};

} // namespace

HydState& hyd() {
    // One state shared by all callers, created on first use. What one caller applies stays in
    // force for the next until it is reset or loaded again.
    static HydState state;
    return state;
}

QString hydKindCode(HydKind kind) {
    switch (kind) {
    case HydKind::Flow:
        return QStringLiteral("hf");
    case HydKind::Mud:
        return QStringLiteral("hm");
    case HydKind::Hole:
        return QStringLiteral("hs");
    case HydKind::Rop:
        return QStringLiteral("hr");
    case HydKind::Cuttings:
        break;
    }
    return QStringLiteral("hc");
}

// --- Load ---------------------------------------------------------------------------

Status hyd_load(HydState& s, const CalcInputs& in) {
    // Fills the state for a new run. A failing stage returns its error at once and leaves the
    // state partly loaded, so nothing should be calculated after an error.
    const ScenarioValues& sc = in.scen;
    s.notes.clear();
    // The annulus and fill profiles the run follows carry fluids of their own.
    std::vector<FluidProfile> profiles;
    if (sc.flag("acprofile"))
        profiles.push_back({"anncirc", &in.anncirc, true});
    if (sc.flag("fcprofile"))
        profiles.push_back({"fillcirc", &in.fillcirc, true});
    if (Status st = checkmudinputs(in, sc.text("hmodel").startsWith(QLatin1Char('H')), scenarioMud(sc),
                                   rheoModelFromCode(sc.text("hmodel")), profiles);
        !st)
        return st;
    // Without a positive coefficient in the scenario 0.98 is used.
    s.cd = sc.num("jndc") > 0.0 ? sc.num("jndc") : 0.98;

    s.scen.mudwt = sc.num("mudwt");
    s.scen.depth = sc.num("depth");
    s.scen.casing = sc.num("casing");
    s.scen.viewpt = sc.num("viewpt");
    s.scen.acprofile = sc.flag("acprofile");
    s.scen.fcprofile = sc.flag("fcprofile");
    s.scen.dapc = sc.flag("dapc");
    s.scen.targloc = sc.text("targloc");
    s.scen.targecd = sc.num("targecd");
    s.scen.fixap = sc.flag("fixap");
    s.scen.chkfix = sc.num("chkfix");
    s.scen.sgcut = sc.num("sgcut");
    s.scen.hmodel = sc.text("hmodel");
    s.scen.yldstr = sc.num("yldstr");
    s.baseMud = scenarioMud(sc);

    // The cuttings factors come first because the hole nodes take their boundaries and factors
    // from them.
    hyd_loadcutfact(s, in);
    if (Status st = hyd_loadhole(s, in); !st)
        return st;
    if (Status st = hyd_loadstring(s, in); !st)
        return st;

    // The depth is needed by both the step and the path, and the step also uses the node counts,
    // so hole and string must be loaded by now.
    hyd_setdepth(s, s.scen.depth);
    hyd_setstep(s, sc.num("hcalcint"));
    hyd_loadpath(s, in);
    hyd_flowseries(s, sc);
    hyd_readseries(s.mwSeries, sc, "mw");
    hyd_readseries(s.rheoSeries, sc, "rheo");
    hyd_readseries(s.hsSeries, sc, "hs");
    hyd_readseries(s.ropSeries, sc, "rop");
    hyd_readseries(s.cdiamSeries, sc, "cdiam");
    hyd_readseries(s.dapcSeries, sc, "dapc");
    hyd_readmodel(s, sc);

    s.baseFlow = sc.num("flow");
    s.baseRop = sc.num("rop");
    s.baseCdiam = sc.num("cdiam");
    s.pipe = s.baseMud;
    s.ann = s.baseMud;
    s.cutFactor = 1.0;
    s.surface = {HydSurfaceItem{sc.num("surlen"), sc.num("surid")}, HydSurfaceItem{sc.num("splen"), sc.num("spid")},
                 HydSurfaceItem{sc.num("swivlen"), sc.num("swivid")},
                 HydSurfaceItem{sc.num("kellen"), sc.num("kelid")}};
    // Drops any sub set earlier, so hyd_setbypass has to be called again after each load.
    s.bypass = HydBypass{};
    s.sections.clear();
    s.profile.clear();
    s.pcInterval = -1;
    s.trace = in.trace;
    s.tracePending = false;
    // The nodes exist but hold no case values until this call, which also needs the base flow,
    // rate and cuttings diameter set above.
    hyd_reset(s);
    hyd_rheology(s);
    return Status::success();
}

void hyd_setdepth(HydState& s, double depth) {
    s.depth = depth;
}

void hyd_setstep(HydState& s, double step) {
    // A step of 0 or less (nothing else bounds the profile) is the 10 ft default.
    if (!(step > 0.0))
        step = 10.0;
    s.step = nodestep(step, s.depth, s.hole.size(), s.string.size());
}

void hyd_initsurf(HydState& s, int n) {
    // A negative count gives an empty table.
    s.surf.assign(std::max(0, n), HydSurfRow{});
}

void hyd_loadpath(HydState& s, const CalcInputs& in) {
    // The remembered interval belongs to the old path and must not be used with the new one.
    s.pcInterval = -1;
    loadenginepath(s.path, in.path, s.depth, PathExtension::DirectionFirst);
}

void hyd_loadcutfact(HydState& s, const CalcInputs& in) {
    // Cuttings beds settle worst between 40 and 50 degrees: the factor falls with
    // inclination in 5-degree bands to cos 40 and rises again beyond 45.
    auto band = [](double inc) {
        // Inclinations of 43 and 47 give 8 and 9; the second folds to 17 - 9 = 8, so both use cos
        // 40. An inclination of 52 gives 10, folded to 7, and uses cos 35.
        int n = int(std::trunc(inc / 5.0));
        if (n > 8)
            n = 17 - n;
        return n;
    };
    s.cut.assign(1, HydCutRow{0.0, 1.0});
    int prev = 0;
    for (std::size_t i = 0; i < in.path.size(); ++i) {
        const SurveyStation& p = in.path[i];
        const int n = band(p.inc);
        // The table always starts with a row at depth 0. A first station at the surface overwrites
        // that row instead of adding a second one at the same depth; a deeper one leaves factor
        // 1.0 above it.
        if (i == 0) {
            if (n != 0) {
                if (p.depth > 0.0)
                    s.cut.push_back({p.depth, data::cosd(5.0 * n)});
                else
                    s.cut[0] = {0.0, data::cosd(5.0 * n)};
            }
        } else if (n != prev) {
            // A row is added only where the band changes, which keeps the number of hole nodes
            // down.
            s.cut.push_back({p.depth, data::cosd(5.0 * n)});
        }
        prev = n;
    }
}

// Merges hole sections, fluid profiles, cuttings factors and the casing shoe into one node list,
// walking from the deepest rows to the surface. hyd_loadcutfact must have run, since s.cut is read
// without a check for an empty table.
Status hyd_loadhole(HydState& s, const CalcInputs& in) {
    s.hole.clear();
    const double calcDepth = in.scen.num("depth");
    const Fluid base = scenarioMud(in.scen);
    ProfileWalk ann, fill;
    if (in.scen.flag("acprofile") && in.anncirc.empty())
        return Status::error(tr("No Ann Circ profile data"));
    ann.start(in.anncirc, in.scen.flag("acprofile"), base);
    if (in.scen.flag("fcprofile") && in.fillcirc.empty())
        return Status::error(tr("No Fill Circ profile data"));
    fill.start(in.fillcirc, in.scen.flag("fcprofile"), base);

    // Factor rows that start below the calculation depth play no part.
    int cutIndex = int(s.cut.size()) - 1;
    while (cutIndex > 0 && s.cut[cutIndex].depth > calcDepth)
        --cutIndex;

    if (in.hole.empty())
        return Status::error(tr("No data in hole array"));
    int holeIndex = int(in.hole.size()) - 1;
    double holeDepth = in.hole[holeIndex].depth;
    double holeDiam = in.hole[holeIndex].diam;
    bool holeCalc = in.hole[holeIndex].calc;
    double casing = in.scen.num("casing");

    // Each node starts where any of the sources changes; the walk ends with a node at surface.
    for (;;) {
        const double cutDepth = s.cut[cutIndex].depth;
        // The deepest of the current tops is where the next change upward happens. With the hole
        // section at 8000, casing at 7500 and factors at 6000, the first node starts at 8000 and
        // the next no higher than 7500.
        const double d = std::max({holeDepth, cutDepth, ann.depth, fill.depth, casing});
        HydHoleNode node;
        node.depth = d;
        node.hs.fill(holeDiam);
        node.fcalc = holeCalc;
        node.ann = ann.fluid;
        node.fill = fill.fluid;
        node.fact = s.cut[cutIndex].fact;
        s.hole.push_back(node);

        // Sources within 0.1 of the node top move up together, so nearly equal depths do not leave
        // a sliver of a node between them.
        auto reached = [d](double depth) { return d < depth + 0.1; };
        if (reached(holeDepth)) {
            if (holeIndex > 0) {
                --holeIndex;
                holeDepth = in.hole[holeIndex].depth;
                holeDiam = in.hole[holeIndex].diam;
                holeCalc = in.hole[holeIndex].calc;
            } else {
                holeIndex = -1;
                holeDepth = 0.0;
            }
        }
        if (reached(ann.depth))
            ann.moveUp(base);
        if (reached(fill.depth))
            fill.moveUp(base);
        if (reached(cutDepth) && cutIndex > 0)
            --cutIndex;
        // The shoe is a boundary once only; at 0 it no longer holds the walk back.
        if (reached(casing))
            casing = 0.0;

        // The walk may stop only when no source has rows left above and a node at depth 0 has been
        // written; otherwise the top of the hole would have no node.
        const bool rowsAbove = holeIndex > 0 || ann.rowsAbove() || fill.rowsAbove() || cutIndex > 0;
        if (!rowsAbove && !(d > 0.0))
            break;
        // Every pass moves at least one source up, and depths only fall: bounded by the row counts.
        if (s.hole.size() > in.hole.size() + in.anncirc.size() + in.fillcirc.size() + s.cut.size() + 4)
            break;
    }
    return Status::success();
}

namespace {

// The values of one `string` row, as the node array keeps them.
HydStringNode readStringRow(const StringRow& r, int scenAgspos, double& runningLength, QStringList& notes) {
    HydStringNode n;
    n.seq = int(r.seq);
    n.len = r.length;
    // The running sum passes from row to row, so rows must come in order from the bit upward.
    runningLength += n.len;
    HydPipeGeometry& g = n.g;
    g.pod = r.pod;
    g.jod = r.tjod;
    g.pid = r.pid;
    g.jid = r.tjid;
    g.jof = r.tjodpc / 100.0;
    g.jif = r.tjidpc / 100.0;
    // A wall-thickness percentage places the effective OD between ID and OD.
    const double w = r.wallthk / 100.0;
    // With an inside diameter of 4, an outside of 5 and a percentage of 80, the outside becomes 4
    // + 0.8 x 1 = 4.8. Values of 0 or below, and 100 or above, leave the diameters alone.
    if (w > 0.0 && w < 1.0) {
        g.pod = g.pid + w * (g.pod - g.pid);
        g.jod = g.jid + w * (g.jod - g.jid);
    }
    n.era = g.jod / 2.0;
    // Averages weighted by the tool joint share: a body of 5 and a joint of 6.5 over 5 percent
    // give 0.95 x 5 + 0.05 x 6.5 = 5.075.
    n.aod = (1.0 - g.jof) * g.pod + g.jof * g.jod;
    n.aid = (1.0 - g.jif) * g.pid + g.jif * g.jid;
    n.awt = r.airwt;
    n.typ = r.type;
    n.dsc = r.desc;
    // A roughness of 0 counts as not given and becomes 1.0.
    g.rgh = r.rough == 0.0 ? 1.0 : r.rough;
    const double itlen = r.itlen;
    g.blp = r.bladeflag;
    g.blf = itlen > 0.0 ? r.bldlen / itlen : 0.0;
    g.bdi = r.blddiam;
    g.jsa = r.jsa;
    double press = r.press;
    n.efa = r.efa;
    // Multi-position tools: the values of the selected position (the table holds positions 2 and 3).
    if (scenAgspos > 1 && r.agspos > scenAgspos) {
        press = scenAgspos == 2 ? r.press2 : (scenAgspos == 3 ? r.press3 : 0.0);
        n.efa = scenAgspos == 2 ? r.efa2 : (scenAgspos == 3 ? r.efa3 : 0.0);
    }
    // The tool's pressure is spread evenly over its length: 200 over a length of 50 is 4 per unit.
    // A component without length gets 0.
    n.prl = n.len > 0.0 ? press / n.len : 0.0;
    n.bit = data::rtrim(n.typ).toUpper() == QLatin1String("BIT");

    n.cnp = r.centflag;
    if (n.cnp) {
        n.clf = centraliserfraction(r.cmode.isEmpty() ? QChar() : r.cmode.front(), r.cqty, r.clen, n.len, itlen);
        n.cbd = r.cdiam;
        n.cjs = r.cjsa;
    }

    n.hcp = r.hcaflag;
    n.hlen = r.hcalen;
    n.hspc = r.hcaspace;
    // The three values are divisors or parts of one below. If one is missing the correction is
    // dropped with a note, and the run goes on.
    if (n.hcp && (n.hlen == 0.0 || n.hspc == 0.0 || itlen == 0.0)) {
        notes << tr("HCA sections must have HCA and item lengths and spacing defined") + "\n" +
                     tr("HCA corrections not applied");
        n.hcp = false;
    }
    if (n.hcp) {
        n.imp = r.hcaimp;
        // The covered share of the length: a length of 3, a spacing of 1 and an item length of 30
        // less 3, that is 27, give 3 / (27 + 3) = 0.1.
        n.hcf = n.hlen / (n.hspc * itlen + n.hlen);
        HydPipeGeometry& h = n.h;
        h.pod = r.hcapod;
        h.jod = r.hcatjod;
        h.pid = r.hcapid;
        h.jid = r.hcatjid;
        h.jof = r.hcatjodpc / 100.0;
        h.jif = r.hcatjidpc / 100.0;
        h.rgh = r.hcarough;
        h.bdi = r.hcablddiam;
        h.blp = h.bdi > 0.0;
        h.blf = r.hcabldlen / n.hlen;
        h.jsa = r.hcajsa;
        n.hawt = r.hcaairwt;
        n.hprl = r.hcapress;
        n.hefa = r.hcaefa;
    } else {
        // Without the correction the lengths are cleared and the factor is a neutral 1.0.
        n.hlen = n.hspc = 0.0;
        n.imp = 1.0;
    }
    // Capped through the reference, so the next row also goes on from the capped sum.
    runningLength = std::min(runningLength, 99999.0);
    n.lfb = runningLength;
    return n;
}

QString seqText(const HydStringNode& n) {
    return QString::number(n.seq) + " " + n.dsc;
}

} // namespace

Status hyd_loadstring(HydState& s, const CalcInputs& in) {
    s.string.clear();
    s.agspos = in.scen.integer("agspos");
    if (in.string.empty())
        return Status::error(tr("No data in string array"));
    s.string.reserve(in.string.size());
    double running = 0.0;
    for (const StringRow& r : in.string) {
        // Node 0 is the lowest component, and each lfb is the distance from the bit to the
        // component's top.
        HydStringNode n = readStringRow(r, s.agspos, running, s.notes);
        const bool isBit = n.typ == QLatin1String("BIT"); // the checks take the exact text
        if (Status st = checkjunkslots(isBit, n.g.jsa, n.g.blf, seqText(n)); !st)
            return st;
        if (isBit && (n.g.jif > 0.0 || n.g.jof > 0.0))
            return Status::error(tr("Bit should have both Tool Joint percentages set to 0"));
        // Without a flow area the bit takes no pressure drop and the run would
        // read far too low; the library's bits leave their nozzles to the run.
        if (isBit && n.efa <= 0.0)
            return Status::error(tr("Bit has no nozzles: enter its Effect Flow area in the String definition"));
        s.string.push_back(std::move(n));
    }
    // Whatever lies above the last component reaches surface.
    s.string.back().lfb = 99999.0;
    return Status::success();
}

// Cuts the well from the bit to the surface wherever a hole node, a string component or the sub
// begins. Section 0 is the one at the bit, and each section runs from its own depth down to that
// of the section before it.
void hyd_buildsections(HydState& s, double bitDepth) {
    s.sections.clear();
    s.bysectIndex = -1;
    if (s.hole.empty() || s.string.empty())
        return;
    // Without a sub the walk counts as already past it, so no section is flagged.
    double bypassDepth = s.bypass.set ? bitDepth - s.bypass.lfb : 0.0;
    bool passed = !s.bypass.set;

    const int lastHole = int(s.hole.size()) - 1;
    int h = nodeabove(s.hole, bitDepth);
    double holeDepth = s.hole[h].depth;
    const int lastString = int(s.string.size()) - 1;
    int k = 0;
    // With the bit at 10000, an lfb of 600 puts the top at 9400. The last component's 99999 gives
    // a negative depth, which is why 0 is among the tops compared below.
    auto stringTopOf = [&](int i) { return bitDepth - s.string[i].lfb; };
    double stringTop = stringTopOf(0);

    s.sections.reserve(s.hole.size() + s.string.size() + 10);
    for (;;) {
        const double top = std::max({holeDepth, stringTop, bypassDepth, 0.0});
        HydSection sect;
        sect.depth = top;
        sect.tvd = hyd_tvdat(s, top);
        // The indices are recorded before the boundaries move on, as they belong to the stretch
        // below this top.
        sect.hh = h;
        sect.ss = k;
        // Sections wholly below the sub carry the flow that is left after it.
        sect.bysect = !passed;
        moveboundary(top, h, lastHole, holeDepth, [&](int i) { return s.hole[i].depth; });
        moveboundary(top, k, lastString, stringTop, stringTopOf);
        if (!passed && top <= bypassDepth + 0.01) {
            bypassDepth = 0.0;
            passed = true;
        }
        // Ends up as the highest flagged section, the one whose top is the sub; hyd_solvebypass
        // sums up to it.
        if (sect.bysect)
            s.bysectIndex = int(s.sections.size());
        s.sections.push_back(sect);
        if (top <= 0.0)
            break;
    }
}

double hyd_tvdat(HydState& s, double md) {
    return tvdalongpath(s.path, s.pc, s.pcInterval, md);
}

// --- Case series -------------------------------------------------------------------

void hyd_reset(HydState& s) {
    eachnode(
        [&s](auto& n) {
            n.flow.fill(s.baseFlow);
            // Mud weight and rheology are multipliers, so 1.0 is neutral; flow and rate are
            // absolute and return to their base values.
            n.mw.fill(1.0);
            n.rheo.fill(1.0);
            n.rop.fill(s.baseRop);
            n.dapc.fill(0.0);
        },
        s.hole, s.string);
    // The string nodes keep their cuttings diameters.
    for (HydHoleNode& n : s.hole)
        n.cdiam.fill(s.baseCdiam);
    // With this cleared, hyd_buildsections flags no section and hyd_calc does not balance a sub,
    // though its type and dimensions are kept.
    s.bypass.set = false;
    s.bypass.frac.fill(0.0);
    s.geomError = false;
}

void hyd_flowseries(HydState& s, const ScenarioValues& scen) {
    s.flows = stepseries(scen.num("flowmin"), scen.num("flowinc"));
}

void hyd_readseries(Cases& values, const ScenarioValues& scen, const QString& prefix) {
    values = scen.caseSeries(prefix);
}

void hyd_setflow(HydState& s, double flow) {
    // The base changes as well, so a later hyd_reset returns to this flow and not to the loaded
    // one.
    s.baseFlow = flow;
    s.flows.fill(flow);
    for (HydHoleNode& n : s.hole)
        n.flow.fill(flow);
}

void hyd_setrop(HydState& s, double rop) {
    // Only the series changes here; the nodes see it after hyd_applyrop.
    s.ropSeries.fill(rop);
}

void hyd_setmud(HydState& s, double mw, double r600, double r300, double r200, double r100, double r6, double r3) {
    const bool ac = s.scen.acprofile;
    const bool fc = s.scen.fcprofile;
    // With both profiles followed the nodes carry their own fluids on both sides, so there is
    // nothing to replace.
    if (ac && fc)
        return;
    // Only positive values replace the held base mud. The base is kept apart
    // from the working pipe fluid, which a calculation leaves scaled by the
    // factors of its last case: taking that as the base would compound them.
    auto take = [](double& held, double v) {
        if (v > 0.0)
            held = v;
    };
    Fluid& base = s.baseMud;
    take(base.mw, mw);
    take(base.r600, r600);
    take(base.r300, r300);
    take(base.r200, r200);
    take(base.r100, r100);
    take(base.r6, r6);
    take(base.r3, r3);
    s.pipe = base;
    s.cutFactor = 1.0;
    // A side that follows a profile keeps its fluids; only the other side takes the new base.
    for (HydHoleNode& n : s.hole) {
        if (!fc)
            n.fill = base;
        if (!ac)
            n.ann = base;
    }
    hyd_rheology(s);
}

void hyd_applyflow(HydState& s) {
    eachnode([&s](auto& n) { n.flow = s.flows; }, s.hole, s.string);
}

void hyd_applymud(HydState& s) {
    applymudseries(s.mwSeries, s.rheoSeries, s.hole, s.string);
}

void hyd_applyhole(HydState& s) {
    for (HydHoleNode& n : s.hole)
        n.hs = s.hsSeries;
}

void hyd_applyrop(HydState& s) {
    eachnode([&s](auto& n) { n.rop = s.ropSeries; }, s.hole, s.string);
}

void hyd_applycdiam(HydState& s) {
    eachnode([&s](auto& n) { n.cdiam = s.cdiamSeries; }, s.hole, s.string);
}

// Spreads one series over the nodes so that the five cases differ in that quantity. The others
// keep what hyd_reset or earlier calls left, so to vary one alone the state has to be reset first.
void hyd_apply(HydState& s, HydKind kind) {
    switch (kind) {
    case HydKind::Flow:
        hyd_applyflow(s);
        break;
    case HydKind::Mud:
        hyd_applymud(s);
        break;
    case HydKind::Hole:
        hyd_applyhole(s);
        break;
    case HydKind::Rop:
        hyd_applyrop(s);
        break;
    case HydKind::Cuttings:
        hyd_applycdiam(s);
        break;
    }
}

// Works out the share of flow sent through the sub for each case. Type 1 takes a fixed flow, so
// 150 of 600 is 0.25; type 2 takes a percentage; other types start at 0, and type 3 is balanced
// later by hyd_calc. The fractions come from s.flows as it stands, so a later change of flow needs
// this call again.
void hyd_setbypass(HydState& s, int type, double lfb, double area, double value, double maximum) {
    HydBypass& b = s.bypass;
    b.type = type;
    if (type > 0) {
        b.set = true;
        b.lfb = lfb;
        b.area = area;
        b.value = value;
        // No positive maximum means practically no limit.
        b.max = maximum > 0.0 ? maximum : 99999.0;
    }
    for (int k = 0; k < kCases; ++k) {
        const double q = s.flows[k];
        if (type == 1) {
            b.value = std::min(b.value, b.max);
            // No flow, nothing to divide: nothing goes through the sub.
            b.frac[k] = q > 0.0 ? b.value / q : 0.0;
        } else if (type == 2) {
            b.frac[k] = b.value / 100.0;
            // The maximum is a flow, so it is turned into a share first: 30 percent of 600 would
            // be 180, and a maximum of 120 cuts the fraction to 0.2.
            if (q > 0.0)
                b.frac[k] = std::min(b.frac[k], b.max / q);
        } else {
            b.frac[k] = 0.0;
        }
    }
}

void hyd_setscenbypass(HydState& s, const ScenarioValues& scen) {
    hyd_setbypass(s, scen.integer("bytype"), scen.num("bylfb"), scen.num("byefa"), scen.num("byflowpc"),
                  scen.num("byflowmax"));
}

// --- Rheology --------------------------------------------------------------------------

void hyd_rheology(HydState& s) {
    // Both models are derived from the working fluids and the model code, so this must follow
    // every change to them before a loss is calculated.
    s.pipeModel = flowModel(s.pipe, s.model);
    s.annModel = flowModel(s.ann, s.model);
}

// Makes the fluids of one hole node and case the working ones. They are scaled from the node's own
// fluids, not from the working ones, so repeated calls do not compound the factors.
void hyd_setfluid(HydState& s, int node, int k) {
    const HydHoleNode& n = s.hole[node];
    const double mwf = factorOrOne(n.mw[k]);
    const double rf = factorOrOne(n.rheo[k]);
    auto scale = [&](Fluid& f, const Fluid& src) {
        f.mw = src.mw * mwf;
        f.r600 = src.r600 * rf;
        f.r300 = src.r300 * rf;
        f.r200 = src.r200 * rf;
        f.r100 = src.r100 * rf;
        f.r6 = src.r6 * rf;
        f.r3 = src.r3 * rf;
    };
    scale(s.pipe, n.fill);
    scale(s.ann, n.ann);
    s.cutFactor = n.fact;
    hyd_rheology(s);
}

void hyd_readmodel(HydState& s, const ScenarioValues& scen) {
    // Only the choice of model changes here; the flow models follow at the next hyd_rheology.
    s.scen.hmodel = scen.text("hmodel");
    s.model = rheoModelFromCode(s.scen.hmodel);
}

void hyd_readmud(HydState& s, const ScenarioValues& scen) {
    // Sets the working fluids alone. The base mud and the nodes stay as they are, so the next
    // hyd_setfluid overwrites this.
    s.pipe = scenarioMud(scen);
    s.ann = s.pipe;
    s.cutFactor = 1.0;
    hyd_rheology(s);
}

FlowLoss hyd_pipeloss(const HydState& s, double flow, double diameter, double mw) {
    // Uses the pipe model as last built, so the result depends on which node and case were set
    // before.
    return pipeLoss(s.pipeModel, flow, diameter, mw);
}

void finalize_hydcalcs(HydState& s) {
    // Drops all loaded data; hyd_calc then returns its not loaded error until hyd_load has run
    // again.
    s = HydState{};
}

} // namespace zelkor::calc
