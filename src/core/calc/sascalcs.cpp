// Swab and surge: loading, case series, sections and fluid columns.

#include "calc/sascalcs.h"
#include "calc/enginewalk.h"
#include "calc/inputchecks.h"

#include "data/hbqutils.h"
#include "shell/translate.h"

#include <algorithm>
#include <cmath>

namespace zelkor::calc {

namespace {

// pi / 4, as the string areas have always been computed.
constexpr double kQuarterPi = 0.7853975;
// pi / 576: a diameter in inches squared to an area in ft2.
constexpr double kHoleAreaFactor = 0.0054541493;

QString tr(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

bool isBitType(const QString& type) {
    return type.trimmed().toUpper() == QLatin1String("BIT");
}

void setAll(SasCases& c, double v) {
    c.fill(v);
}

} // namespace

QString sasKindCode(SasKind kind) {
    // The order must match the enumerators of SasKind, because the enum value is the index into
    // this array.
    static const char* const codes[] = {"uv", "um", "uh", "wv", "wm", "wh"};
    return QString::fromLatin1(codes[int(kind)]);
}

bool sasKindIsSurge(SasKind kind) {
    return kind == SasKind::SurgeSpeed || kind == SasKind::SurgeMud || kind == SasKind::SurgeHole;
}

// Tries each kind's own code without regard to case, so "UV" gives the same kind as "uv". When no
// code matches, kind keeps the value the caller passed in.
bool sasKindFromCode(const QString& code, SasKind& kind) {
    for (SasKind k : {SasKind::SurgeSpeed, SasKind::SurgeMud, SasKind::SurgeHole, SasKind::SwabSpeed, SasKind::SwabMud,
                      SasKind::SwabHole})
        if (code.compare(sasKindCode(k), Qt::CaseInsensitive) == 0) {
            kind = k;
            return true;
        }
    return false;
}

// The instance is built on the first call and stays at the same address for the rest of the
// program, so held references remain valid even after finalize_sascalcs.
SasState& sas() {
    static SasState state;
    return state;
}

// --- Inputs -----------------------------------------------------------------------

Status sas_load(SasState& s, const CalcInputs& in, bool surge) {
    const ScenarioValues& sc = in.scen;
    // Cleared before any check, so every early return below leaves the state marked as not loaded.
    // Only the end of the function sets it again.
    s.loaded = false;
    s.surge = surge;
    s.sign = surge ? 1.0 : -1.0;
    s.notes.clear();

    {
        // The rheology check sees the readings and yield stress only.
        Fluid mud;
        mud.r600 = sc.num("rpm600");
        mud.r300 = sc.num("rpm300");
        mud.r6 = sc.num("rpm6");
        mud.r3 = sc.num("rpm3");
        mud.yield = sc.num("yldstr");
        // The mud depth effects scale the scenario's mud; the fluid columns are fluids of their own.
        std::vector<FluidProfile> profiles;
        if (sc.flag("depeff"))
            profiles.push_back({"ssmde", &in.ssmde, true});
        if (sc.flag(surge ? "srgcol" : "swbcol"))
            profiles.push_back({surge ? "srgcol" : "swbcol", surge ? &in.srgcol : &in.swbcol, false});
        if (Status st = checkmudinputs(in, sc.text("smodel") == QLatin1String("H"), mud,
                                       rheoModelFromCode(sc.text("smodel")), profiles);
            !st)
            return st;
    }
    // Only a speed of exactly 0 is refused here; a negative one passes.
    if (sc.num("speed") == 0.0)
        return Status::error(tr("No base string velocity defined"));

    // This block must come before the hole and string loads: sas_loadhole reads depeff and casing
    // from it, sas_loadstring reads agspos, and sas_loadcolumns takes the scenario mud.
    SasScenario& v = s.scen;
    v.mudwt = sc.num("mudwt");
    v.fann = {sc.num("rpm600"), sc.num("rpm300"), sc.num("rpm200"), sc.num("rpm100"), sc.num("rpm6"), sc.num("rpm3")};
    v.depth = sc.num("depth");
    v.casing = sc.num("casing");
    v.viewpt = sc.num("viewpt");
    v.opensu = sc.flag("opensu");
    v.opensw = sc.flag("opensw");
    v.dapcsu = sc.flag("dapcsu");
    v.dapcsw = sc.flag("dapcsw");
    v.targloc = sc.text("targloc");
    v.targecd = sc.num("targecd");
    v.clingfact = sc.num("clingfact");
    v.depeff = sc.flag("depeff");
    v.agspos = sc.integer("agspos");

    s.column = surge ? sc.flag("srgcol") : sc.flag("swbcol");
    // A coefficient of zero or below falls back to 0.98.
    s.cd = sc.num("jndc") > 0.0 ? sc.num("jndc") : 0.98;

    if (Status st = sas_loadhole(s, in); !st)
        return st;
    if (Status st = sas_loadstring(s, in); !st)
        return st;

    // Depth comes first because the step and the path both use it. The step also needs the hole
    // and string nodes already loaded, since their counts go into nodestep.
    sas_setdepth(s, v.depth);
    sas_setstep(s, sc.num("hcalcint"));
    sas_loadpath(s, in);
    sas_loadcolumns(s, in);
    sas_speedseries(s, sc);
    sas_readseries(s.mwSeries, sc, QStringLiteral("mw"));
    sas_readseries(s.rheoSeries, sc, QStringLiteral("rheo"));
    sas_readseries(s.hsSeries, sc, QStringLiteral("hs"));
    s.model = sc.text("smodel");
    s.yield = sc.num("yldstr");

    // Must be set before sas_reset below, which copies it into the speed of every hole and string
    // node.
    s.baseSpeed = sc.num("speed");
    s.tripFlow = surge ? sc.num("srgflow") : sc.num("swbflow");
    s.fluid = Fluid{};
    s.fluid.mw = v.mudwt;
    s.split.fill(1.0);
    s.dapc.fill(0.0);
    s.pbit.fill(0.0);
    s.sections.clear();
    s.profile.clear();
    sas_reset(s);
    s.loaded = true;
    return Status::success();
}

void sas_setdepth(SasState& s, double depth) {
    s.depth = depth;
}

// A step of 0 becomes 10 and a negative one loses its sign, so -5 counts as 5, before nodestep
// works out the final value.
void sas_setstep(SasState& s, double step) {
    // The capacities of the node arrays enter the estimate, as they always have.
    const double inc = step > 0.0 ? step : (step == 0.0 ? 10.0 : -step);
    s.step = nodestep(inc, s.depth, s.hole.size(), s.string.size());
}

void sas_initsurf(SasState& s, int n) {
    // The count includes row 0, so n = 3 gives four rows. A negative n still leaves one cleared
    // row.
    s.surf.assign(std::size_t(std::max(0, n) + 1), SasSurfRow{});
}

void sas_readseries(SasCases& values, const ScenarioValues& scen, const QString& prefix) {
    values = scen.caseSeries(prefix);
}

void sas_loadpath(SasState& s, const CalcInputs& in) {
    // The remembered interval belongs to the previous path, so it is dropped before the new path
    // is read.
    s.pcInterval = -1;
    loadenginepath(s.path, in.path, s.depth, PathExtension::LengthFirst);
}

// Merges three sets of depths into one node list, deepest first: the hole rows, the mud effect
// rows and the casing shoe. Rows are taken from last to first, so the input must run from shallow
// to deep. With hole rows at 0 (12 in) and 5000 (8.5 in) and a shoe at 3000, the nodes are 5000
// with 8.5 in, 3000 with 12 in and 0 with 12 in.
Status sas_loadhole(SasState& s, const CalcInputs& in) {
    s.hole.clear();
    bool effects = s.scen.depeff;
    int e = -1;
    double effDepth = 0.0;
    std::array<double, 7> fac{1, 1, 1, 1, 1, 1, 1};
    auto takeEffect = [&] {
        const FluidRow& r = in.ssmde[e];
        effDepth = r.depth;
        // The order here is weight, then the readings at 600, 300, 200, 100, 6 and 3 rpm; the node
        // fields below are filled by the same positions.
        fac = {r.mudwt, r.fann[0], r.fann[1], r.fann[2], r.fann[3], r.fann[4], r.fann[5]};
    };
    if (effects) {
        if (in.ssmde.empty())
            return Status::error(tr("No Mud Depth Effects data"));
        e = int(in.ssmde.size()) - 1;
        takeEffect();
    }
    if (in.hole.empty())
        return Status::error(tr("No data in hole array"));
    int h = int(in.hole.size()) - 1;
    double holeDepth = in.hole[h].depth, diam = in.hole[h].diam;
    bool holeLeft = true;
    double shoe = s.scen.casing;

    // Every pass either takes a row or ends a boundary, so the rows bound the walk.
    const int limit = int(in.hole.size() + in.ssmde.size()) + 4;
    for (int pass = 0; pass < limit; ++pass) {
        // The deepest boundary still waiting becomes the next node on the way up.
        const double nd = std::max({holeDepth, effDepth, shoe});
        SasHoleNode node;
        node.depth = nd;
        node.hd = diam;
        setAll(node.hs, diam);
        // An 8.5 in hole gives 72.25 * 0.0054541493, about 0.394 ft2.
        setAll(node.holearea, diam * diam * kHoleAreaFactor);
        node.emw = fac[0];
        node.e600 = fac[1];
        node.e300 = fac[2];
        node.e200 = fac[3];
        node.e100 = fac[4];
        node.e6 = fac[5];
        node.e3 = fac[6];
        setAll(node.mw, 1.0);
        setAll(node.rheo, 1.0);
        s.hole.push_back(node);
        // Boundaries within 0.1 ft of the node count as reached, so a hole row at 5000 and a shoe
        // at 5000.05 share one node instead of leaving a sliver between them.
        if (nd < holeDepth + 0.1) {
            if (h > 0) {
                --h;
                holeDepth = in.hole[h].depth;
                diam = in.hole[h].diam;
            } else {
                // The last diameter is kept while the depth drops to 0, so a shallowest row that
                // starts below the surface is carried up to it.
                holeDepth = 0.0;
                holeLeft = false;
            }
        }
        if (effects && nd < effDepth + 0.1) {
            if (e > 0) {
                --e;
                takeEffect();
            } else {
                effDepth = 0.0;
                // Above the shallowest effect row the mud is unscaled, so the factors return to 1.
                fac = {1, 1, 1, 1, 1, 1, 1};
                effects = false;
            }
        }
        if (nd < shoe + 0.1)
            shoe = 0.0;
        // Once the node at the surface is in and every row is taken, the walk ends;
        // testing before the rows move on would add the surface node twice.
        if (nd <= 0.0 && !holeLeft && !effects)
            break;
    }
    return Status::success();
}

void sas_loadcolumns(SasState& s, const CalcInputs& in) {
    s.columns.clear();
    s.scenColumn = -1;
    const std::vector<FluidRow>& rows = s.surge ? in.srgcol : in.swbcol;
    if (s.column)
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            SasFluidRow r;
            r.depth = it->depth;
            setAll(r.adepth, it->depth);
            r.cmw = it->mudwt;
            r.c = it->fann;
            s.columns.push_back(r);
        }
    // Whatever the rows leave open up to the surface is filled with the scenario's mud as a last
    // row at depth 0. Rows at 2000 and 6000 therefore give columns at 6000, 2000 and 0. The test
    // on front() relies on the shallowest row being first.
    if (!s.column || rows.empty() || rows.front().depth > 0.0) {
        SasFluidRow r;
        r.cmw = s.scen.mudwt;
        r.c = s.scen.fann;
        s.scenColumn = int(s.columns.size());
        s.columns.push_back(r);
    }
}

void sas_setmud(SasState& s, double mw, const FannReadings& fann) {
    if (s.scenColumn < 0 || s.scenColumn >= int(s.columns.size()))
        return;
    // A zero or negative value means "keep the held one", so a new weight can be given without new
    // readings.
    auto take = [](double& held, double v) {
        if (v > 0.0)
            held = v;
    };
    take(s.scen.mudwt, mw);
    for (std::size_t i = 0; i < fann.size(); ++i)
        take(s.scen.fann[i], fann[i]);
    // The column holds its own copy of the mud, so it has to be rewritten along with the scenario
    // values.
    SasFluidRow& col = s.columns[std::size_t(s.scenColumn)];
    col.cmw = s.scen.mudwt;
    col.c = s.scen.fann;
    s.fluid.mw = s.scen.mudwt;
}

namespace {

// The string row as a node; running is the length from the bit so far.
SasStringNode readStringRow(const StringRow& r, int scenAgspos, double& running) {
    SasStringNode n;
    n.len = r.length;
    running += n.len;
    // The length includes the node itself, so lfb marks its top: rows of 1, 600 and 9000 ft give
    // 1, 601 and 9601. The cap on the next line affects only the rows that follow.
    n.lfb = running;
    running = std::min(running, 99999.0);

    n.pod = r.pod;
    n.jod = r.tjod;
    n.pid = r.pid;
    n.jid = r.tjid;
    n.jof = r.tjodpc / 100.0;
    n.jif = r.tjidpc / 100.0;
    // The percentage is the share of wall left. At 80, a 5 in body with a 4.276 in bore becomes
    // 0.724 * 0.8 + 4.276 = 4.855 in. Values of 0, or 100 and above, leave the diameter as
    // entered.
    const double w = r.wallthk / 100.0;
    if (w > 0.0 && w < 1.0)
        n.pod = (n.pod - n.pid) * w + n.pid; // worn wall
    n.typ = r.type;
    n.dsc = r.desc;
    n.bit = isBitType(r.type);

    double itemLen = 0.0;
    if (n.bit) {
        // A bit is treated as blade over its full length, with its body diameter as the blade
        // diameter, so its closed area below is the full circle less the junk slots.
        itemLen = n.len;
        n.blf = 1.0;
        n.bdi = n.pod;
    } else {
        // Without an item length the whole row counts as one item. A 5 ft blade on a 30 ft item
        // gives a fraction of 1/6, which then applies over the entire row.
        itemLen = r.itlen != 0.0 ? r.itlen : n.len;
        if (r.bladeflag && itemLen > 0.0) {
            n.blf = r.bldlen / itemLen;
            n.bdi = r.blddiam;
        }
    }
    n.jsa = r.jsa;
    // Body and tool joint areas are averaged by their share of the length, in in2. For the
    // outside, a 5 in body with 6.5 in joints over 5 percent gives 25.8625 * 0.7853975, about 20.3
    // in2.
    const double bore = (n.pid * n.pid * (1.0 - n.jif) + n.jid * n.jid * n.jif) * kQuarterPi;
    double closed = (n.pod * n.pod * (1.0 - n.jof) + n.jod * n.jod * n.jof) * kQuarterPi;
    if (n.blf > 0.0)
        closed = (kQuarterPi * n.bdi * n.bdi - n.jsa) * n.blf + (1.0 - n.blf) * closed;

    n.efa = r.efa;
    // The alternative areas apply only when the row's number exceeds the scenario's. A row with 3
    // takes efa2 under scenario position 2, but keeps efa under position 3.
    if (scenAgspos > 1 && r.agspos > scenAgspos)
        n.efa = scenAgspos == 2 ? r.efa2 : (scenAgspos == 3 ? r.efa3 : r.efa);

    if (r.centflag) {
        n.cnp = true;
        // The mode is the whole trimmed text: "T", "J" or "C".
        const QString mode = r.cmode.trimmed();
        n.clf = centraliserfraction(mode.size() == 1 ? mode.front() : QChar(), r.cqty, r.clen, n.len, itemLen);
        n.cbd = r.cdiam;
        n.cjs = r.cjsa;
    }
    n.strarea = closed / 144.0;
    n.fillarea = bore / 144.0;
    return n;
}

QString rowName(const StringRow& r) {
    return QString::number(r.seq) + QLatin1Char(' ') + r.desc;
}

} // namespace

// Rows must start at the bit end, since the running length is carried from one to the next. The
// first faulty row ends the load with its message.
Status sas_loadstring(SasState& s, const CalcInputs& in) {
    s.string.clear();
    if (in.string.empty())
        return Status::error(tr("No data in string array"));
    double running = 0.0;
    for (const StringRow& r : in.string) {
        SasStringNode n = readStringRow(r, s.scen.agspos, running);
        const bool isBit = r.type == QLatin1String("BIT");
        if (Status st = checkjunkslots(isBit, r.jsa, n.blf, rowName(r)); !st)
            return st;
        if (isBit && (n.jif > 0.0 || n.jof > 0.0))
            return Status::error(tr("Bit should have both Tool joint percentages set to 0"));
        s.string.push_back(n);
    }
    return Status::success();
}

void sas_setstringdepths(SasState& s, double bitDepth) {
    // With the bit at 10000, a node whose lfb is 601 has its top at 9399. The result is negative
    // where the string reaches above the surface, so readers of dep have to clamp it.
    for (SasStringNode& n : s.string)
        n.dep = bitDepth - n.lfb;
}

// --- Case series ----------------------------------------------------------------------

void sas_reset(SasState& s) {
    s.geomError = false;
    s.geomMessage.clear();
    // Case diameters are not touched here; after sas_applyhole they are set back by loading the
    // hole again. The speed series must be applied after this call, which would otherwise
    // overwrite it with the base speed.
    eachnode(
        [&s](auto& n) {
            n.mw.fill(1.0);
            n.rheo.fill(1.0);
            n.speed.fill(s.baseSpeed);
        },
        s.hole, s.string);
}

void sas_speedseries(SasState& s, const ScenarioValues& scen) {
    s.speeds = stepseries(scen.num("speedmin"), scen.num("speedinc"));
}

void sas_applyspeed(SasState& s) {
    eachnode([&s](auto& n) { n.speed = s.speeds; }, s.hole, s.string);
}

void sas_applymud(SasState& s) {
    applymudseries(s.mwSeries, s.rheoSeries, s.hole, s.string);
}

void sas_applyhole(SasState& s) {
    // The hole area stays that of the loaded diameter: the column displacement uses it.
    for (SasHoleNode& h : s.hole)
        h.hs = s.hsSeries;
}

void sas_apply(SasState& s, SasKind kind) {
    // Surge and swab kinds share the same series. The direction is not set here but comes from the
    // surge flag given to sas_load.
    switch (kind) {
    case SasKind::SurgeSpeed:
    case SasKind::SwabSpeed:
        sas_applyspeed(s);
        break;
    case SasKind::SurgeMud:
    case SasKind::SwabMud:
        sas_applymud(s);
        break;
    case SasKind::SurgeHole:
    case SasKind::SwabHole:
        sas_applyhole(s);
        break;
    }
}

// --- Sections and fluid columns ------------------------------------------------------------

double sas_displacement(const SasState& s, double length) {
    double volume = 0.0;
    // Starts at 1, so the first node at the bit end adds no volume. A length beyond the string's
    // top gives the volume of all the other nodes.
    for (std::size_t q = 1; q < s.string.size(); ++q) {
        const SasStringNode& n = s.string[q];
        // An open string displaces only its steel, a closed one its bore as well.
        const double area = s.open ? n.strarea - n.fillarea : n.strarea;
        if (length >= n.lfb) {
            volume += n.len * area;
        } else {
            // Only the part of the node within the length counts: 600 ft with its top at 601 and a
            // length of 301 gives 600 - 300 = 300 ft.
            volume += (n.len - (n.lfb - length)) * area;
            break;
        }
    }
    return volume;
}

// Finds how far up from depth the volume reaches, one stretch of constant hole and string size at
// a time. It reads the dep of the string nodes, so sas_setstringdepths must have run for the
// current bit depth.
double sas_lengthforvolume(const SasState& s, int k, double volume, double depth) {
    if (s.hole.empty() || s.string.empty())
        return 0.0;
    const int lastHole = int(s.hole.size()) - 1, lastString = int(s.string.size()) - 1;
    int h = nodeabove(s.hole, depth);
    double holeBound = s.hole[h].depth;
    int q = nodeabove(s.string, depth, &SasStringNode::dep);
    double stringBound = s.string[q].dep;
    double length = 0.0, cur = depth;
    // Each pass moves an index or ends, so the node counts bound the walk.
    for (int pass = 0; pass <= lastHole + lastString + 2 && volume > 0.0; ++pass) {
        const double next = std::max(0.0, std::max(holeBound, stringBound));
        double cap = s.hole[h].holearea[k] - s.string[q].strarea;
        if (s.open)
            cap += s.string[q].fillarea;
        const double segment = cur - next;
        const double segVolume = segment * cap;
        // With 100 ft3 left and 0.25 ft2 of capacity in a 1000 ft stretch, the volume ends here
        // after another 400 ft. A capacity of 0 cannot get here, because the remaining volume is
        // above 0.
        if (volume < segVolume)
            return length + std::min(volume / cap, cur);
        length += segment;
        // Where the string is wider than the hole the stretch volume is negative; it is counted as
        // 0 so that it does not add to what is left.
        volume -= std::max(0.0, segVolume);
        cur = next;
        // At the surface the length stops growing, and any volume still left is disregarded.
        if (next <= 0.0)
            return length;
        bool moved = false;
        if (stringBound < next + 0.01 && q < lastString) {
            stringBound = s.string[++q].dep;
            moved = true;
        }
        if (holeBound < next + 0.01 && h < lastHole) {
            holeBound = s.hole[++h].depth;
            moved = true;
        }
        if (!moved)
            break; // the string's top lies below the surface and has been reached
    }
    return length;
}

void sas_fluiddepths(SasState& s, int k, double bitDepth) {
    if (!s.column)
        return;
    for (SasFluidRow& r : s.columns) {
        if (!s.surge) {
            // Pulling out takes the columns above the bit out with the string.
            r.adepth[k] = r.depth >= bitDepth ? r.depth : 0.0;
        } else if (r.depth > bitDepth) {
            r.adepth[k] = r.depth;
        } else if (r.depth > 0.0) {
            // The string below the column's top pushes the fluid up. If that length displaces 100
            // ft3 and the space above takes 0.25 ft2, a top at 4000 moves to 3600.
            const double v = sas_displacement(s, bitDepth - r.depth);
            r.adepth[k] = r.depth - sas_lengthforvolume(s, k, v, r.depth);
        } else {
            r.adepth[k] = 0.0;
        }
    }
}

double sas_tvdat(SasState& s, double md) {
    // The interval found is kept in the state for the next lookup, which is why the state cannot
    // be const here.
    return tvdalongpath(s.path, s.pc, s.pcInterval, md);
}

// Cuts the hole from the bit to the surface wherever the hole, the string or the fluid of any case
// changes, so each section has constant properties per case. The sections hold indices into the
// node lists and must be built again when those lists or the bit depth change.
void sas_buildsections(SasState& s, double bitDepth) {
    s.sections.clear();
    if (s.hole.empty() || s.string.empty() || s.columns.empty())
        return;
    // Node depths come first, because moving the fluid columns depends on them.
    sas_setstringdepths(s, bitDepth);
    for (int k = 0; k < kSasCases; ++k)
        sas_fluiddepths(s, k, bitDepth);

    const int lastHole = int(s.hole.size()) - 1, lastString = int(s.string.size()) - 1,
              lastColumn = int(s.columns.size()) - 1;
    int h = nodeabove(s.hole, bitDepth);
    double holeBound = s.hole[h].depth;
    int q = 0;
    double stringBound = s.string[0].dep;
    // Each case has its own column index, since the displaced tops are held per case.
    std::array<int, kSasCases> c{};
    SasCases b{};
    const int c0 = nodeabove(s.columns, bitDepth);
    for (int k = 0; k < kSasCases; ++k) {
        c[k] = c0;
        b[k] = s.columns[c0].adepth[k];
    }

    // Every section reaches at least one boundary, so the node and row counts bound the list.
    const int limit = lastHole + lastString + kSasCases * (lastColumn + 1) + 4;
    for (int pass = 0; pass <= limit; ++pass) {
        double top = std::max(holeBound, stringBound);
        for (double v : b)
            top = std::max(top, v);
        // String tops above the surface are negative, so the last section is held at 0.
        top = std::max(top, 0.0);
        SasSection sect;
        sect.depth = top;
        sect.tvd = sas_tvdat(s, top);
        // Indices are stored before the boundaries move on, so they describe the stretch below
        // this top and not the one above it.
        sect.hh = h;
        sect.ss = q;
        sect.ff = c;
        s.sections.push_back(sect);
        if (top <= 0.0)
            break;
        moveboundary(top, h, lastHole, holeBound, [&](int i) { return s.hole[i].depth; });
        moveboundary(top, q, lastString, stringBound, [&](int i) { return s.string[i].dep; });
        for (int k = 0; k < kSasCases; ++k)
            moveboundary(top, c[k], lastColumn, b[k], [&](int i) { return s.columns[i].adepth[k]; });
    }
}

void finalize_sascalcs(SasState& s) {
    // Replaces the contents in place: vectors, notes and the remembered interval go back to their
    // defaults, and loaded becomes false.
    s = SasState{};
}

} // namespace zelkor::calc
