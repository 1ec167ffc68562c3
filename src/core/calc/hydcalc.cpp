// The hydraulics calculation at one bit depth: surface equipment, sections,
// circulating sub, equivalent densities, standpipe pressure, managed-pressure
// back pressure, volumes and the profile from surface to the bit.

#include "calc/enginewalk.h"
#include "calc/hydcalcs.h"
#include "calc/inputchecks.h"

#include <cmath>

namespace zelkor::calc {

namespace {

// Hydrostatic pressure of the static annulus column between two measured
// depths below the bit, node by node.
double staticColumn(HydState& s, int k, double from, double to) {
    double p = 0.0;
    if (!(to > from))
        return p;
    // Node 0 is the deepest and a node's depth is its top, so each node ends where the one below
    // it starts. From 9000 to 10000 with a node top at 9500, node 0 gives the lower 500 and node 1
    // the upper 500; nodes wholly above the range give b <= a and add nothing.
    for (std::size_t j = 0; j < s.hole.size(); ++j) {
        const HydHoleNode& n = s.hole[j];
        const double nodeBottom = j == 0 ? to : s.hole[j - 1].depth;
        const double a = std::max(from, n.depth);
        const double b = std::min(to, nodeBottom);
        if (b > a)
            p += 0.052 * (hyd_tvdat(s, b) - hyd_tvdat(s, a)) * n.ann.mw * factorOrOne(n.mw[k]);
    }
    return p;
}

// The flow and pipe mud weight of a case at a hole node.
double caseFlowAt(const HydState& s, int node, int k) {
    return s.hole[node].flow[k];
}

} // namespace

// Finds, for each case, the share of flow through the sub at which the pressure along the bit path
// equals the loss through the sub's nozzles. It needs sections and losses already calculated for
// this bit depth, and it leaves the fractions in s.bypass.frac and all sections recalculated with
// them.
Status hyd_solvebypass(HydState& s, double bitDepth) {
    const int last = s.bysectIndex;
    if (last < 0)
        return Status::success();
    const int node = s.sections[last].hh;
    CaseFlags all;
    all.fill(true);

    // Pressure left over along the bit path once the sub's nozzles take their share.
    auto pressure = [&](int k) {
        // Reads the losses as the last hyd_sectionloss left them, so a new fraction must be
        // followed by that call before the balance is taken again.
        double p = s.bitDrop[k];
        for (int i = 0; i <= last; ++i) {
            const double bottom = i == 0 ? bitDepth : s.sections[i - 1].depth;
            const double len = bottom - s.sections[i].depth;
            const HydSectCase& c = s.sections[i].c[k];
            p += (c.fpa + c.cpa + c.fpp) * len;
        }
        const double q = caseFlowAt(s, node, k);
        const double mw = s.hole[node].fill.mw * factorOrOne(s.hole[node].mw[k]);
        return p - nozzleLoss(q * s.bypass.frac[k], s.bypass.area, mw, s.cd);
    };
    // Keeps a trial fraction between 0 and 1 and the sub's flow within its maximum. With a maximum
    // of 200 and a case flow of 500 the limit is 0.4, so a trial of 0.5 becomes 0.4; without flow
    // the fraction is 0.
    auto cap = [&](int k, double f) {
        const double q = caseFlowAt(s, node, k);
        const double limit = q > 0.0 ? s.bypass.max / q : 0.0;
        return std::clamp(std::min(f, limit), 0.0, 1.0);
    };

    // The first end is the fraction the caller's loss run used, the second is half the flow or the
    // cap if that is lower.
    Cases f0{}, p0{}, f1{}, p1{}, pCur{};
    for (int k = 0; k < kCases; ++k) {
        f0[k] = s.bypass.frac[k];
        p0[k] = pressure(k);
        f1[k] = cap(k, 0.5);
        s.bypass.frac[k] = f1[k];
    }
    if (Status st = hyd_sectionloss(s, 0, last, all, bitDepth); !st)
        return st;
    for (int k = 0; k < kCases; ++k)
        p1[k] = pCur[k] = pressure(k);

    CaseFlags open = all;
    // Each pass draws a line through the two ends and takes its zero: fractions 0 and 0.5 with
    // balances 300 and -100 give 0.5 x 300 / 400 = 0.375. After 18 passes the last fractions
    // stand, settled or not.
    for (int pass = 0; pass < 18; ++pass) {
        bool any = false;
        for (int k = 0; k < kCases; ++k) {
            // A case is settled within 1.0 of balance. Equal pressures at both ends also close it,
            // since the step below divides by their difference.
            if (open[k] && (std::abs(pCur[k]) < 1.0 || p0[k] == p1[k]))
                open[k] = false;
            any = any || open[k];
        }
        if (!any)
            break;
        // Regula falsi between the two ends.
        for (int k = 0; k < kCases; ++k)
            if (open[k])
                s.bypass.frac[k] = cap(k, f0[k] + (f1[k] - f0[k]) * p0[k] / (p0[k] - p1[k]));
        // Only open cases are recalculated, and only the sections up to the sub.
        if (Status st = hyd_sectionloss(s, 0, last, open, bitDepth); !st)
            return st;
        for (int k = 0; k < kCases; ++k) {
            if (!open[k])
                continue;
            const double p = pressure(k);
            pCur[k] = p;
            // The new point replaces the end whose pressure is farther from it. With ends at 300
            // and -100, a new 20 is 120 from the second and 280 from the first, so the first is
            // replaced.
            if (p - p1[k] < p0[k] - p) {
                f0[k] = s.bypass.frac[k];
                p0[k] = p;
            } else {
                f1[k] = s.bypass.frac[k];
                p1[k] = p;
            }
        }
    }
    // The passes stopped at the sub's section, so the whole string is run once more with the final
    // fractions.
    return hyd_sectionloss(s, 0, int(s.sections.size()) - 1, all, bitDepth);
}

// Calculates the five cases at one bit depth. A row of 0 or more stores the results in that
// surface row, a negative one stores none; the profile is built only when asked for and when a
// path is loaded. The state must have been filled by hyd_load, and the case series applied to the
// nodes beforehand.
Status hyd_calc(HydState& s, int row, bool profile, double bitDepth) {
    if (s.hole.empty() || s.string.empty())
        return Status::error(QStringLiteral("The hydraulics inputs are not loaded"));
    if (Status st = checkbitdepth(bitDepth); !st)
        return st;
    const HydScenario& sc = s.scen;
    const double mudwt = sc.mudwt;
    s.model = rheoModelFromCode(sc.hmodel);
    s.pipe.yield = sc.yldstr;
    s.ann.yield = sc.yldstr;
    s.applied = sc.fixap ? sc.chkfix : 0.0;
    const double applied = s.applied;

    const double tdDepth = sc.depth;
    const double tvdTd = hyd_tvdat(s, tdDepth);
    const double tvdBit = hyd_tvdat(s, bitDepth);
    const double tvdView = hyd_tvdat(s, sc.viewpt);
    const double tvdShoe = hyd_tvdat(s, sc.casing);

    // Surface equipment with the fluid of the top hole node.
    const int surfNode = s.hole.size() >= 2 ? int(s.hole.size()) - 2 : 0;
    Cases psurf{}, caseQ{};
    for (int k = 0; k < kCases; ++k) {
        // Must come before the loss below, because it rebuilds the pipe model and mud weight for
        // case k.
        hyd_setfluid(s, surfNode, k);
        caseQ[k] = s.hole[surfNode].flow[k];
        for (const HydSurfaceItem& item : s.surface)
            if (item.id > 0.0)
                psurf[k] += item.len * pipeLoss(s.pipeModel, caseQ[k], item.id, s.pipe.mw).gradient;
        s.bitDrop[k] = 0.0;
        s.bitHsi[k] = 0.0;
    }

    // A sub balanced by pressure starts from no flow through it at every bit
    // depth, so a result does not depend on the depths calculated before.
    if (s.bypass.type == 3)
        s.bypass.frac.fill(0.0);
    // The sections depend on the bit depth, so they are rebuilt on every call before any loss is
    // worked out.
    hyd_buildsections(s, bitDepth);
    CaseFlags all;
    all.fill(true);
    if (Status st = hyd_sectionloss(s, 0, int(s.sections.size()) - 1, all, bitDepth); !st)
        return st;
    // The sub is balanced only while it is in the hole: with the sub 3000 above the bit, a bit
    // depth of 2500 skips this.
    if (s.bypass.type == 3 && s.bypass.lfb < bitDepth && s.bysectIndex > 0)
        if (Status st = hyd_solvebypass(s, bitDepth); !st)
            return st;

    // Sums from the bit upward; the shoe and the view point take the part of
    // each section above them.
    struct Point {
        double md, tvd;
        Cases p{}, st{}, cut{};
    };
    Point shoe{sc.casing, tvdShoe}, view{sc.viewpt, tvdView};
    Cases pann{}, ppip{}, ha{}, hp{}, pcut{}, tavol{}, tevol{};
    for (int k = 0; k < kCases; ++k) {
        // Both points start from the applied surface pressure, which acts on the whole annulus.
        shoe.p[k] = shoe.st[k] = view.p[k] = view.st[k] = applied;
    }
    const int nSect = int(s.sections.size());
    for (int i = 0; i < nSect; ++i) {
        const HydSection& sect = s.sections[i];
        const double bottom = i == 0 ? bitDepth : s.sections[i - 1].depth;
        const double bottomTvd = i == 0 ? tvdBit : s.sections[i - 1].tvd;
        const double len = bottom - sect.depth;
        const double vlen = bottomTvd - sect.tvd;
        // Friction gradients go with measured length, hydrostatic and cuttings gradients with
        // vertical length. A section from 9000 to 10000 whose vertical depth goes from 7500 to
        // 8000 counts 1000 for the first and 500 for the second.
        for (int k = 0; k < kCases; ++k) {
            const HydSectCase& c = sect.c[k];
            pann[k] += len * c.fpa;
            ppip[k] += len * c.fpp;
            ha[k] += vlen * c.hpa;
            hp[k] += vlen * c.hpp;
            pcut[k] += vlen * c.cpa;
            tavol[k] += (c.avol + c.avolj + c.avolb) * len;
            tevol[k] += (c.evol + c.evolj + c.evolb) * len;
        }
        for (Point* x : {&shoe, &view}) {
            // A section whose top is at or below the point adds nothing to the pressure there.
            if (!(sect.depth < x->md))
                continue;
            double l = len, v = vlen;
            // The point lies inside this section, so only the part above it counts: for a section
            // from 6000 to 8000 and a point at 7000, l is 1000.
            if (bottom > x->md) {
                l = x->md - sect.depth;
                v = x->tvd - sect.tvd;
            }
            for (int k = 0; k < kCases; ++k) {
                const HydSectCase& c = sect.c[k];
                x->p[k] += v * c.hpa + l * c.fpa;
                x->st[k] += v * c.hpa;
                x->cut[k] += v * c.cpa;
            }
        }
    }

    Cases dE{}, dEc{};
    std::array<HydSurfCase, kCases> out{};
    Cases spp{}, sppc{};
    for (int k = 0; k < kCases; ++k) {
        // The static column below the bit, down to a deeper shoe or view point and to TD.
        for (Point* x : {&shoe, &view}) {
            // The section sums end at the bit, so a deeper point still lacks the column between.
            // It is added to both pressures alike, as no friction is counted there.
            if (x->md > bitDepth) {
                const double col = staticColumn(s, k, bitDepth, x->md);
                x->p[k] += col;
                x->st[k] += col;
            }
        }
        const double bhp = pann[k] + ha[k] + applied;
        const double sbhp = ha[k] + applied;
        const double bhpc = bhp + pcut[k];
        const double colTd = tdDepth > bitDepth ? staticColumn(s, k, bitDepth, tdDepth) : 0.0;
        // Friction on both sides, the difference of the two hydrostatic columns, surface
        // equipment, bit and applied pressure. For example 300 + 900 + (5200 - 5000) + 100 + 600 +
        // 0 = 2100.
        spp[k] = pann[k] + ppip[k] + (ha[k] - hp[k]) + psurf[k] + s.bitDrop[k] + applied;
        sppc[k] = spp[k] + pcut[k];

        const double ecdBit = equivalentdensity(bhp, tvdBit, mudwt);
        const double esdBit = equivalentdensity(sbhp, tvdBit, mudwt);
        const double ecdcBit = equivalentdensity(bhpc, tvdBit, mudwt);
        const double ecdShoe = equivalentdensity(shoe.p[k], tvdShoe, mudwt);
        const double esdShoe = equivalentdensity(shoe.st[k], tvdShoe, mudwt);
        const double ecdcShoe = equivalentdensity(shoe.p[k] + shoe.cut[k], tvdShoe, mudwt);
        const double ecdView = equivalentdensity(view.p[k], tvdView, mudwt);
        const double esdView = equivalentdensity(view.st[k], tvdView, mudwt);
        const double ecdcView = equivalentdensity(view.p[k] + view.cut[k], tvdView, mudwt);
        const double ecdTd = equivalentdensity(bhp + colTd, tvdTd, mudwt);
        const double esdTd = equivalentdensity(sbhp + colTd, tvdTd, mudwt);
        const double ecdcTd = equivalentdensity(bhpc + colTd, tvdTd, mudwt);

        // Managed pressure: the back pressure that lifts the target's ECD to the wanted one.
        s.pdapc[k] = s.pdapcc[k] = 0.0;
        // Only the first letter of the target location counts. An empty text or another letter
        // leaves the back pressure and the density lift at 0.
        const QChar loc = sc.targloc.isEmpty() ? QChar() : sc.targloc.at(0);
        const QString codes = QStringLiteral("SVBT");
        if (sc.dapc && !loc.isNull() && codes.contains(loc)) {
            // The bit's values are the default and serve the letter B.
            double ecdT = ecdBit, ecdcT = ecdcBit, tvT = tvdBit;
            if (loc == QLatin1Char('S')) {
                ecdT = ecdShoe, ecdcT = ecdcShoe, tvT = tvdShoe;
            } else if (loc == QLatin1Char('V')) {
                ecdT = ecdView, ecdcT = ecdcView, tvT = tvdView;
            } else if (loc == QLatin1Char('T')) {
                ecdT = ecdTd, ecdcT = ecdcTd, tvT = tvdTd;
            }
            // A target of 12.0 against 11.5 at a vertical depth of 10000 gives 0.052 x 0.5 x 10000
            // = 260, to which the case's own offset is added. A density already above the target
            // needs no lift, and a negative offset cannot take the pressure below 0.
            dE[k] = std::max(0.0, sc.targecd - ecdT);
            s.pdapc[k] = std::max(0.0, 0.052 * dE[k] * tvT + s.dapcSeries[k]);
            dEc[k] = std::max(0.0, sc.targecd - ecdcT);
            s.pdapcc[k] = std::max(0.0, 0.052 * dEc[k] * tvT + s.dapcSeries[k]);
        }

        HydSurfCase& o = out[k];
        o.pann = pann[k] + s.pdapc[k] + applied;
        o.ppip = ppip[k];
        o.spp = spp[k] + s.pdapc[k];
        o.psurf = psurf[k];
        o.pbit = s.bitDrop[k];
        o.hsi = s.bitHsi[k];
        o.bitpc = o.spp > 0.0 ? 100.0 * o.pbit / o.spp : 0.0;
        o.pdapc = s.pdapc[k];
        o.pdapcc = s.pdapcc[k];
        // The lift found at the target is added unchanged at the bit, view point, shoe and total
        // depth.
        o.ecd = ecdBit + dE[k];
        o.evp = ecdView + dE[k];
        o.esh = ecdShoe + dE[k];
        o.etd = ecdTd + dE[k];
        o.esd = esdBit + dE[k];
        o.esv = esdView + dE[k];
        o.ess = esdShoe + dE[k];
        o.est = esdTd + dE[k];
        o.ecdc = ecdcBit + dEc[k];
        o.evpc = ecdcView + dEc[k];
        o.eshc = ecdcShoe + dEc[k];
        o.etdc = ecdcTd + dEc[k];
        o.esdc = o.esd + dEc[k];
        o.pannc = o.pann + s.pdapcc[k];
        o.sppc = sppc[k] + s.pdapcc[k];
        const double q = caseQ[k];
        o.bypc = s.bypass.frac[k] * 100.0;
        // A fraction of 0.25 at a flow of 600 gives 150 through the sub and leaves 450 for the
        // bit.
        o.byaf = s.bypass.frac[k] * q;
        o.bypf = q - o.byaf;
        o.tavol = tavol[k];
        o.tevol = tevol[k];
        // A volume of 1000 at a flow of 500 gives 1000 / 500 x 7.48 / 60, about 0.25. Without flow
        // the result is 0 instead of a division by zero.
        o.bu = q > 0.0 ? tavol[k] / q * 7.48 / 60.0 : 0.0;
        o.cu = q > 0.0 ? tevol[k] / q * 7.48 / 60.0 : 0.0;
    }

    if (row >= 0) {
        // The table grows on demand, so rows may be written in any order; rows skipped over hold
        // default values.
        if (row >= int(s.surf.size()))
            s.surf.resize(row + 1);
        HydSurfRow& r = s.surf[row];
        r.depth = bitDepth;
        r.tvd = tvdBit;
        r.c = out;
    }

    if (!profile || s.path.empty())
        return Status::success();

    // The profile: every step multiple and every section top from surface to the bit.
    s.tracePending = true;
    s.profile.clear();
    s.profile.reserve(std::size_t(std::max(0.0, bitDepth / s.step)) + s.sections.size() + 20);
    {
        HydProfPoint p0;
        const HydHoleNode& topNode = s.hole[s.sections.back().hh];
        for (int k = 0; k < kCases; ++k) {
            HydProfCase& c = p0.c[k];
            c.pann = applied;
            // The annulus figure starts at the full standpipe pressure and loses annular friction
            // on the way down, while sppp starts without pipe friction and gains it.
            c.sppa = spp[k];
            c.sppac = sppc[k];
            c.sppp = ha[k] - hp[k] + psurf[k];
            c.pbit = s.bitDrop[k];
            // At zero vertical depth no density can be derived from a pressure, so the mud weight
            // of the case stands in.
            c.ecd = c.esd = c.ecdc = c.esdc = c.ecdp = mudwt * factorOrOne(topNode.mw[k]);
        }
        s.profile.push_back(p0);
    }
    // Sections are stored from the bit upward, so walking down means counting j down to 0.
    int j = nSect - 1; // the section being walked down through
    double prevDepth = 0.0, prevTvd = 0.0;
    long m = 1;
    while (j >= 0) {
        const double bottom = j == 0 ? bitDepth : s.sections[j - 1].depth;
        if (bottom <= prevDepth + 0.01) {
            --j; // nothing left of this section
            continue;
        }
        // Skips step multiples already covered, so a section boundary that falls on a multiple
        // does not give two points.
        while (m * s.step <= prevDepth + 0.01)
            ++m;
        const double stepDepth = m * s.step;
        double d, tvd;
        bool closesSection = false;
        // With a step of 100 and a section ending at 450, the points are 400 and 450, and the next
        // section goes on at 500. A multiple within 0.01 of the end gives way to the exact
        // boundary.
        if (stepDepth < bottom - 0.01) {
            d = stepDepth;
            tvd = hyd_tvdat(s, d);
            ++m;
        } else {
            d = bottom;
            tvd = j == 0 ? tvdBit : s.sections[j - 1].tvd;
            closesSection = true;
        }
        const HydSection& sect = s.sections[j];
        // Refers into s.profile, so it must not be used after the push_back below, which may move
        // the points.
        const HydProfPoint& prev = s.profile.back();
        HydProfPoint p;
        p.depth = d;
        p.tvd = tvd;
        p.len = d - prevDepth;
        p.vlen = tvd - prevTvd;
        const double l = p.len, v = p.vlen;
        for (int k = 0; k < kCases; ++k) {
            const HydSectCase& sc2 = sect.c[k];
            const HydProfCase& a = prev.c[k];
            HydProfCase& c = p.c[k];
            copysectionflow(c, sc2);
            c.cpa = sc2.cpa;
            c.vdr = sc2.vdr;
            // Each total is the previous point's value plus gradient times length, so the points
            // must be built strictly from the surface down.
            c.ppip = a.ppip + l * sc2.fpp;
            c.pann = a.pann + l * sc2.fpa;
            c.phyd = a.phyd + v * sc2.hpa;
            c.pcut = a.pcut + v * sc2.cpa;
            c.pannc = c.pann + c.pcut;
            c.sppa = a.sppa - l * sc2.fpa;
            c.sppac = a.sppac - l * sc2.fpa;
            c.sppp = a.sppp + l * sc2.fpp;
            if (tvd > 0.0) {
                const double h = 0.052 * tvd;
                c.ecd = (c.pann + c.phyd) / h;
                c.ecdp = (c.phyd - c.ppip) / h;
                c.esd = c.phyd / h;
                c.ecdc = c.ecd + c.pcut / h;
                c.esdc = c.esd + c.pcut / h;
            } else {
                c.ecd = c.ecdp = c.esd = c.ecdc = c.esdc = mudwt;
            }
            c.aft = sc2.aft;
            c.pft = sc2.pft;
            c.cci = sc2.cci;
            c.vslip = sc2.vslip;
            c.vrise = sc2.vrise;
            c.avol = sc2.avol;
            c.avolj = sc2.avolj;
            c.avolb = sc2.avolb;
            c.evol = sc2.evol;
            c.evolj = sc2.evolj;
            c.evolb = sc2.evolb;
            c.pbit = s.bitDrop[k];
            c.tavol = a.tavol + (sc2.avol + sc2.avolj + sc2.avolb) * l;
            c.tevol = a.tevol + (sc2.evol + sc2.evolj + sc2.evolb) * l;
            const double q = caseQ[k];
            c.bu = q > 0.0 ? c.tavol / q * 7.48 / 60.0 : 0.0;
            c.cu = q > 0.0 ? c.tevol / q * 7.48 / 60.0 : 0.0;
        }
        s.profile.push_back(p);
        prevDepth = d;
        prevTvd = tvd;
        // The next section down has the lower index; after section 0 the walk is at the bit and
        // ends.
        if (closesSection)
            --j;
    }
    return Status::success();
}

} // namespace zelkor::calc
