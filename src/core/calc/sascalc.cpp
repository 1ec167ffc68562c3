// Swab and surge: flow losses, the open-string flow split, the calculation at
// a bit depth and the result tables.

#include "calc/enginewalk.h"
#include "calc/inputchecks.h"
#include "calc/sascalcs.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "shell/translate.h"

#include <algorithm>
#include <cmath>

namespace zelkor::calc {

namespace {

// psi per ft of vertical depth per ppg.
constexpr double kHydrostatic = 0.052;
using CaseMask = std::array<bool, kSasCases>;

// Value-initialised, so the other cases stay false. sas_solvesplit and sas_calc pass this mask to
// sas_sectionloss to recompute one case while the section results of the others stand. k must lie
// within 0 to kSasCases - 1; it is not checked.
CaseMask onlyCase(int k) {
    CaseMask m{};
    m[k] = true;
    return m;
}

QString tr(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

QString atDepth(double depth) {
    return QString::number(depth, 'f', 0);
}

} // namespace

// --- Flow losses -------------------------------------------------------------------

void sas_rheology(SasState& s) {
    // Works on a copy, so the yield stress kept in s.yield goes into the model without being
    // written into s.fluid.
    Fluid f = s.fluid;
    f.yield = s.yield;
    s.fm = flowModel(f, rheoModelFromCode(s.model));
}

// Sets s.fluid and, through sas_rheology, s.fm for one hole node, fluid row and case. Both are
// shared state that the loss functions read, so this must run before them whenever the node, fluid
// or case changes. The factor g multiplies all six readings alike: it cancels in r600 / r300 and
// leaves a power law's n as it was, while K grows by g. s.yield is not scaled.
void sas_setfluid(SasState& s, int h, int c, int k) {
    const SasHoleNode& node = s.hole[h];
    const SasFluidRow& col = s.columns[c];
    const double f = factorOrOne(node.mw[k]), g = factorOrOne(node.rheo[k]);
    s.fluid.mw = col.cmw * node.emw * f;
    s.fluid.r600 = col.c[0] * node.e600 * g;
    s.fluid.r300 = col.c[1] * node.e300 * g;
    s.fluid.r200 = col.c[2] * node.e200 * g;
    s.fluid.r100 = col.c[3] * node.e100 * g;
    s.fluid.r6 = col.c[4] * node.e6 * g;
    s.fluid.r3 = col.c[5] * node.e3 * g;
    sas_rheology(s);
}

namespace {

// Wider than the kernel's own test: a negative n or K passes here. The kernel then returns zero
// losses, and pathLoss still reports the velocity and flow it worked out.
bool usableModel(const FlowModel& m) {
    return m.K != 0.0 && m.n != 0.0 && std::isfinite(m.K) && std::isfinite(m.n);
}

// The pump rate of the trip adds to the displaced flow while running in and
// takes from it while pulling out.
double withTripFlow(const SasState& s, double q) {
    // While pulling out, the difference turns negative once the pump delivers more than the string
    // displaces; the flow then runs the other way.
    if (s.tripFlow > 0.0)
        return s.surge ? q + s.tripFlow : q - s.tripFlow;
    return q;
}

// Velocity and flow come from the caller, not from the kernel result, so they survive when the
// kernel rejects its input and returns zeros. The kernel's viscosity and regime are dropped.
SasLoss fromKernel(const FlowLoss& l, double v, double q) {
    SasLoss out;
    out.velocity = v;
    out.flow = q;
    out.reynolds = l.reynolds;
    out.friction = l.friction;
    out.gradient = l.gradient;
    return out;
}

// The loss of a flow path at velocity v, area its diameters squared (in2):
// the trip's pump rate changes the flow and so the velocity, and lossAt(v)
// gives the kernel's loss at the velocity that results. No flow, no loss.
template <class LossAt> SasLoss pathLoss(const SasState& s, double v, double area, LossAt lossAt) {
    // The inverse of velocity = 24.51 q / area. For a 4 in bore (area 16) at 100 ft/min, q is 65.3
    // gpm. With 100 gpm of trip flow while pulling out, q becomes -34.7 gpm and v -53.2 ft/min,
    // and the kernel carries that sign into the gradient.
    double q = v * area / 24.51;
    if (s.tripFlow > 0.0) {
        q = withTripFlow(s, q);
        v = 24.51 * q / area;
    }
    if (q == 0.0) {
        SasLoss out;
        out.velocity = v;
        return out;
    }
    return fromKernel(lossAt(v), v, q);
}

} // namespace

// Loss in the bore of an open string. The moving steel displaces od² - id², of which the share 1 -
// split enters the bore; dividing by id² gives a velocity relative to the string speed, and cling
// adds its own part. With od 5, id 4, split 0.4 and cling 0.5 the factor is 9 x 0.6 / 16 + 0.5 =
// 0.8375, so 100 ft/min of string gives 83.75 ft/min. A closed string or a speed of 0 gives zeros,
// even with a trip flow.
SasLoss sas_pipeloss(const SasState& s, bool open, double speed, double split, double od, double id, double mw,
                     double cling) {
    SasLoss out;
    if (!(speed > 0.0) || !(id > 0.0) || !usableModel(s.fm) || !open)
        return out;
    cling = std::max(0.0, cling);
    const double id2 = id * id;
    const double v = ((od * od - id2) * (1.0 - split) / id2 + cling) * speed;
    return pathLoss(s, v, id2, [&](double at) { return pipeLossAt(s.fm, at, id, mw); });
}

// Loss in the annulus around one part of a section: body, joint or blades. Unlike the bore, it is
// still computed for a string at rest when a trip flow is set. A part that fills the hole gives
// zeros unless it has a junk slot area. Bad slot geometry is reported through s.geomError and
// s.geomMessage, which the caller must test, since the returned loss is just zero.
SasLoss sas_annlosssect(SasState& s, bool open, double speed, double split, double hole, double od, double id,
                        double jsa, double mw, double cling, int node) {
    SasLoss out;
    if (speed <= 0.0 && s.tripFlow == 0.0)
        return out;
    if (od >= hole && jsa <= 0.0)
        return out;
    if (!usableModel(s.fm))
        return out;
    cling = std::max(0.0, cling);
    if (jsa > 0.0) {
        const QString where = tr("Please check values of diameters and JSA for string section ") +
                              data::inttext(node + 1, 2) + QLatin1Char(' ') +
                              (node >= 0 && node < int(s.string.size()) ? s.string[node].dsc : QString());
        // Blades as wide as the hole or wider leave the slots as the only flow area, so the hole
        // is raised to od instead of letting the ring area go negative.
        hole = std::max(hole, od);
        const double area = 3.14159 * (hole * hole - od * od) / 4.0 + jsa;
        if (area <= 0.0) {
            s.geomError = true;
            s.geomMessage = tr("Annulus area is <=0 ") + where;
            return out;
        }
        // The slots are turned into a thinner pipe with the same flow area. With od 8, jsa 10 and
        // hole 8.5, eff2 is 64 - 12.73 = 51.27 and od becomes 7.16; the ring outside it is 16.48
        // in2, the 6.48 in2 around the blades plus the 10 in2 of slots. Where annLossSlots goes on
        // with a diameter of 0, this path stops with an error.
        const double eff2 = od * od - 4.0 * jsa / 3.14159;
        if (eff2 <= 0.0) {
            s.geomError = true;
            s.geomMessage = tr("Effective diameter is negative. ") + where;
            return out;
        }
        od = std::sqrt(eff2);
    }
    // An open string displaces its steel only, a closed one its full cross-section: with od 5 and
    // id 4 that is 9 against 25. For slotted parts od is already the effective diameter here.
    const double ad = open ? od * od - id * id : od * od;
    const double aa = hole * hole - od * od;
    if (aa <= 0.0)
        return out;
    const double v = (split * ad / aa + cling) * speed;
    return pathLoss(s, v, aa, [&](double at) { return annLossAt(s.fm, at, hole - od, mw); });
}

// The fallback to 0.98 covers a negative s.cd as well as 0, so the kernel's own default, which
// replaces 0 alone, does not come into play.
double sas_bitloss(const SasState& s, double flow, double area, double mw) {
    return nozzleLoss(flow, area, mw, s.cd > 0.0 ? s.cd : 0.98);
}

// Fills sect.c[i] of sections first to last for the cases set in the mask and leaves the other
// cases alone. Along the way it overwrites s.fluid and s.fm, which afterwards hold the last
// section and case computed. An empty range, such as last = -1 without sections, succeeds and does
// nothing.
Status sas_sectionloss(SasState& s, const SasCases& split, int first, int last, double bitDepth, bool open,
                       const std::array<bool, kSasCases>& cases) {
    (void)bitDepth;
    const double cling = s.scen.clingfact;
    for (int k = first; k <= last && k < int(s.sections.size()); ++k) {
        SasSection& sect = s.sections[k];
        const SasStringNode& q = s.string[sect.ss];
        const SasHoleNode& h = s.hole[sect.hh];
        double blf = q.blf, bdi = q.bdi, jsa = q.jsa;
        // The three blade values switch together; mixing the two sets would pair a length share
        // with the wrong diameter or slot area.
        if (q.cnp) {
            blf = q.clf;
            bdi = q.cbd;
            jsa = q.cjs;
        }
        const double area = std::max(0.0, q.efa);
        // The share of the length left to the plain body: jof 0.05 and blf 0.10 leave 0.85. The
        // three shares weight the annular gradients further down and add up to 1.
        const double annBody = 1.0 - q.jof - blf;
        for (int i = 0; i < kSasCases; ++i) {
            if (!cases[i])
                continue;
            const double sp = split[i];
            // Has to come before the loss calls, which take their flow model from s.fm. It is done
            // for each case because the fluid row and the factors differ between cases.
            sas_setfluid(s, sect.hh, sect.ff[i], i);
            const double mw = s.fluid.mw;
            const double d = h.hs[i], v = h.speed[i];
            SasLoss body, joint, ab, aj, blade;
            double bitGrad = 0.0, restrGrad = 0.0;
            if (open) {
                if (q.pid > 0.0 && q.pid < q.pod)
                    body = sas_pipeloss(s, open, v, sp, q.pod, q.pid, mw, cling);
                if (q.jid > 0.0 && q.jid < q.jod)
                    joint = sas_pipeloss(s, open, v, sp, q.jod, q.jid, mw, cling);
                if (area > 0.0 && q.len > 0.0) {
                    if (q.bit) {
                        // At the bit the bore share is taken of the full pod², not of the steel
                        // area alone. Dividing the drop by the component's length makes it a
                        // gradient, which the pressure sums multiply by section length again: 30
                        // psi over 10 ft is 3 psi/ft, so pieces of 4 and 6 ft carry 12 and 18 psi.
                        const double qb = (1.0 - sp) * q.pod * q.pod * v / 24.51;
                        bitGrad = sas_bitloss(s, qb, area, mw) / q.len;
                    } else {
                        // Uses the flow of the body bore, so it must follow the body calculation;
                        // without a valid body bore the flow is 0 and so is the drop.
                        restrGrad = sas_bitloss(s, body.flow, area, mw) / q.len;
                    }
                }
            }
            if (d > q.pod)
                ab = sas_annlosssect(s, open, v, sp, d, q.pod, q.pid, 0.0, mw, cling, sect.ss);
            if (jsa > 0.0) {
                blade = sas_annlosssect(s, open, v, sp, d, bdi, q.pid, jsa, mw, cling, sect.ss);
                // Tested after the blade call only, because sas_annlosssect raises the flag just
                // for a positive slot area; the body and joint calls pass 0.
                if (s.geomError)
                    return Status::error(s.geomMessage);
            }
            if (d > q.jod)
                aj = sas_annlosssect(s, open, v, sp, d, q.jod, q.jid, 0.0, mw, cling, sect.ss);

            SasSectCase& r = sect.c[i];
            // Cleared first, so nothing of an earlier trial split stays behind. The gradients are
            // then averages weighted by length share, while flows, velocities and Reynolds numbers
            // are kept apart for body and joint.
            r = SasSectCase{};
            r.fpp = (1.0 - q.jif) * body.gradient + q.jif * joint.gradient + bitGrad + restrGrad;
            r.fpa = annBody * ab.gradient + q.jof * aj.gradient + blf * blade.gradient;
            // Bore and annulus hold the same fluid here, so the hydrostatic term in splitResidual
            // cancels and the split rests on friction and backpressure.
            r.hpp = r.hpa = kHydrostatic * mw;
            r.flpp = body.flow;
            r.flpj = joint.flow;
            r.flap = ab.flow;
            r.flaj = aj.flow;
            r.flab = blade.flow;
            r.pvel = body.velocity;
            r.pvelj = joint.velocity;
            r.avel = ab.velocity;
            r.avelj = aj.velocity;
            r.pre = body.reynolds;
            r.prej = joint.reynolds;
            r.are = ab.reynolds;
            r.arej = aj.reynolds;
        }
    }
    return Status::success();
}

namespace {

// The bottom of section k and its TVD: the next lower section's top, or the bit.
double sectionBottom(const SasState& s, int k, double bitDepth) {
    return k > 0 ? s.sections[k - 1].depth : bitDepth;
}
double sectionBottomTvd(const SasState& s, int k, double bitTvd) {
    return k > 0 ? s.sections[k - 1].tvd : bitTvd;
}

// The pressure at the bit through the annulus less that through the bore, for
// case k with the section results as they stand.
double splitResidual(const SasState& s, int k, double bitDepth, double bitTvd) {
    // The backpressure acts on the annulus side only, so raising it moves the balance and the
    // split has to be solved again.
    double r = s.dapc[k];
    for (int j = 0; j < int(s.sections.size()); ++j) {
        const SasSection& sect = s.sections[j];
        const double dl = sectionBottom(s, j, bitDepth) - sect.depth;
        const double dt = sectionBottomTvd(s, j, bitTvd) - sect.tvd;
        r += (sect.c[k].fpa - sect.c[k].fpp) * dl + (sect.c[k].hpp - sect.c[k].hpa) * dt;
    }
    return r;
}

} // namespace

// Finds the share of the displaced flow that goes up the annulus, between 0 and 1, at which both
// paths give the same pressure at the bit to within 1 psi. It interpolates linearly between two
// trial fractions. Each trial writes s.split[k] and recomputes the sections of case k, so both
// hold trial values until the end.
Status sas_solvesplit(SasState& s, int k, double bitDepth) {
    const double bitTvd = sas_tvdat(s, bitDepth);
    const int last = int(s.sections.size()) - 1;
    const CaseMask mask = onlyCase(k);
    Status failed;
    auto residual = [&](double split, bool& ok) {
        s.split[k] = split;
        if (Status st = sas_sectionloss(s, s.split, 0, last, bitDepth, true, mask); !st) {
            failed = st;
            ok = false;
            return 0.0;
        }
        return splitResidual(s, k, bitDepth, bitTvd);
    };
    bool ok = true;
    double sLo = 0.0, sHi = 1.0;
    double rLo = residual(sLo, ok);
    double rHi = ok ? residual(sHi, ok) : 0.0;
    if (!ok)
        return failed;
    double split = 1.0;
    // With everything in the annulus already balanced, the split stays 1. Equal residuals at both
    // ends would make the interpolation divide by 0, and the split also stays 1.
    if (!(std::fabs(rHi) < 1.0 || rLo == rHi)) {
        // Residuals of -200 at 0 and 600 at 1 give 200 / 800 = 0.25. If both have the same sign,
        // the line crosses zero outside the range and the clamp picks an end: 100 and 300 give
        // -0.5, taken as 0.
        split = std::clamp(sLo + (sHi - sLo) * rLo / (rLo - rHi), 0.0, 1.0);
        bool converged = false;
        for (int it = 0; it < kSasSplitIterations; ++it) {
            const double rNew = residual(split, ok);
            if (!ok)
                return failed;
            if (std::fabs(rNew) < 1.0) {
                converged = true;
                break;
            }
            // Drops the end whose residual lies farther from the new one. After -200 and 600, a
            // new -50 at 0.25 replaces the upper end, and the next trial is 0.25 x 200 / 150 =
            // 0.333. The two points kept need not enclose the root, so the clamp is what holds the
            // trial within 0 to 1.
            if (std::fabs(rNew - rHi) >= std::fabs(rLo - rNew)) {
                sHi = split;
                rHi = rNew;
            } else {
                sLo = split;
                rLo = rNew;
            }
            if (rLo == rHi) {
                converged = true; // no further progress possible: keep the fraction found
                break;
            }
            split = std::clamp(sLo + (sHi - sLo) * rLo / (rLo - rHi), 0.0, 1.0);
        }
        if (!converged) {
            const QString note = QStringLiteral("The flow split of case %1 did not converge at bit depth %2 ft; "
                                                "the last fraction (%3) is used")
                                     .arg(k + 1)
                                     .arg(atDepth(bitDepth))
                                     .arg(split, 0, 'f', 3);
            if (!s.notes.contains(note))
                s.notes << note;
        }
    }
    s.split[k] = split;
    // When the iterations ran out, the fraction moved once more after the last trial; this call
    // brings the sections in line with the split that is kept.
    return sas_sectionloss(s, s.split, 0, last, bitDepth, true, mask);
}

// --- Calculation at a bit depth ---------------------------------------------------------

namespace {

// hyd, fra and frp are plain sums over the string without sign or backpressure. pbit, ptd, pshoe
// and pvp are annular pressures that start from the backpressure and include signed friction.
struct CasePressures {
    double hyd = 0, fra = 0, frp = 0, pbit = 0, ptd = 0, pshoe = 0, pvp = 0;
    double ecdBit = 0, ecdShoe = 0, ecdVp = 0, ecdTd = 0;
};

struct Tvds {
    double td = 0, bit = 0, vp = 0, cs = 0;
};

// The mud weight a density at the surface reads: the scenario mud with the case's factor.
double surfaceMudWeight(const SasState& s, int k) {
    // Sections run from the bit upwards, so back() is the one nearest the surface.
    const double f = s.sections.empty() ? 1.0 : factorOrOne(s.hole[s.sections.back().hh].mw[k]);
    return s.scen.mudwt * f;
}

// Adds up the section results of case k from the bit to the surface, then the still mud below the
// bit. It reads sect.c[k] as it stands, so the losses and the split must be solved first.
CasePressures sumPressures(SasState& s, int k, double bitDepth, const Tvds& t) {
    const SasScenario& sc = s.scen;
    const double cs = sc.casing, vp = sc.viewpt;
    CasePressures p;
    p.pbit = s.dapc[k];
    p.pshoe = p.pvp = s.dapc[k];
    // The part of a section above a limit depth (shoe, view point).
    auto above = [&](double limit, double limitTvd, double top, double topTvd, double bottom, double bottomTvd,
                     const SasSectCase& c, double& into) {
        // A section wholly above the limit counts in full, one below it not at all, and one that
        // straddles it is cut there. For a section from 8000 to 10000 ft and a shoe at 9000 ft,
        // 1000 ft of friction count, and the vertical part ends at the shoe's TVD.
        if (!(top < limit))
            return;
        const double l = (bottom >= limit ? limit : bottom) - top;
        const double dt = (bottom >= limit ? limitTvd : bottomTvd) - topTvd;
        if (l > 0.0)
            into += dt * c.hpa + s.sign * l * c.fpa;
    };
    for (int j = 0; j < int(s.sections.size()); ++j) {
        const SasSection& sect = s.sections[j];
        const SasSectCase& c = sect.c[k];
        const double bottom = sectionBottom(s, j, bitDepth), bottomTvd = sectionBottomTvd(s, j, t.bit);
        const double dl = bottom - sect.depth, dt = bottomTvd - sect.tvd;
        p.hyd += dt * c.hpa;
        p.fra += dl * c.fpa;
        p.frp += dl * c.fpp;
        p.pbit += dt * c.hpa + s.sign * dl * c.fpa;
        above(cs, t.cs, sect.depth, sect.tvd, bottom, bottomTvd, c, p.pshoe);
        above(vp, t.vp, sect.depth, sect.tvd, bottom, bottomTvd, c, p.pvp);
    }
    p.ptd = p.pbit;

    // Below the bit the mud stands still: a static column down to TD, in the
    // fluid of the lowest section.
    if (bitDepth < sc.depth && !s.sections.empty()) {
        const SasFluidRow& col = s.columns[s.sections.front().ff[k]];
        double cur = bitDepth, curTvd = t.bit;
        // Lower indices lie deeper: a node reaches down to the depth of node h - 1, and node 0 to
        // TD. With the bit at 9000 ft, a boundary at 9400 ft and TD at 10000 ft, the column is
        // added as 400 ft and 600 ft, each with its own node's weight factors.
        for (int h = s.sections.front().hh; h >= 0 && cur < sc.depth; --h) {
            const SasHoleNode& node = s.hole[h];
            const double next = h > 0 ? std::min(s.hole[h - 1].depth, sc.depth) : sc.depth;
            if (next <= cur)
                continue;
            const double grad = kHydrostatic * col.cmw * node.emw * factorOrOne(node.mw[k]);
            const double nextTvd = next >= sc.depth ? t.td : sas_tvdat(s, next);
            p.ptd += grad * (nextTvd - curTvd);
            // The part of the column above a limit depth (shoe, view point).
            auto toLimit = [&](double limit, double limitTvd, double& into) {
                // Needed when the shoe or view point lies below the bit: the section sums then end
                // at the bit, and the rest of the way is static column.
                if (!(cur < limit))
                    return;
                const double lower = std::min(next, limit);
                into += grad * ((lower >= limit ? limitTvd : sas_tvdat(s, lower)) - curTvd);
            };
            toLimit(cs, t.cs, p.pshoe);
            toLimit(vp, t.vp, p.pvp);
            cur = next;
            curTvd = nextTvd;
        }
    }

    const double mw = surfaceMudWeight(s, k);
    p.ecdVp = equivalentdensity(p.pvp, t.vp, mw);
    p.ecdShoe = equivalentdensity(p.pshoe, t.cs, mw);
    p.ecdBit = equivalentdensity(p.pbit, t.bit, mw);
    p.ecdTd = equivalentdensity(p.ptd, t.td, mw);
    return p;
}

// The shortfall against the target density at the target location; the
// backpressure of case k grows by what brings the location up to the target.
double applyDapc(SasState& s, int k, bool dapcOn, const CasePressures& p, const Tvds& t) {
    // A target location that is not exactly one character, or a letter not listed below, returns a
    // shortfall of 0, which sas_calc takes as settled.
    if (!dapcOn || s.scen.targloc.size() != 1)
        return 0.0;
    double ecd = 0.0, tvd = 0.0;
    switch (s.scen.targloc.at(0).toLatin1()) {
    case 'S':
        ecd = p.ecdShoe;
        tvd = t.cs;
        break;
    case 'V':
        ecd = p.ecdVp;
        tvd = t.vp;
        break;
    case 'B':
        ecd = p.ecdBit;
        tvd = t.bit;
        break;
    case 'T':
        ecd = p.ecdTd;
        tvd = t.td;
        break;
    default:
        return 0.0;
    }
    // A density above the target counts as no shortfall, so the backpressure grows or stays but is
    // not lowered here. Missing 0.5 ppg at a TVD of 10000 ft adds 0.052 x 0.5 x 10000 = 260 psi.
    // The value returned is the shortfall before this raise.
    const double shortfall = std::max(0.0, s.scen.targecd - ecd);
    s.dapc[k] += std::max(0.0, kHydrostatic * shortfall * tvd);
    return shortfall;
}

// Builds the pressure profile from the surface to the bit by adding up section gradients from
// point to point. It reads s.sections, s.dapc and s.pbit, so it belongs directly after the
// calculation at the same bit depth.
void writeProfile(SasState& s, double bitDepth, double bitTvd) {
    s.profile.clear();
    if (s.path.empty() || s.sections.empty())
        return;
    const double step = s.step > 0.0 ? s.step : 10.0;
    const int m = int(std::trunc(bitDepth / step));
    s.profile.reserve(std::size_t(std::max(0, m)) + s.sections.size() + 2);

    SasProfPoint p0;
    for (int k = 0; k < kSasCases; ++k) {
        SasProfCase& c = p0.c[k];
        c.pann = s.dapc[k];
        c.ecd = c.esd = surfaceMudWeight(s, k);
        c.pbit = s.pbit[k];
    }
    s.profile.push_back(p0);

    // A step point within 0.01 ft of a section's bottom is that bottom: one
    // point, not two at the same depth.
    int j = int(s.sections.size()) - 1;
    // n counts the next step depth and j the current section, from the top one down. With step 10,
    // a section bottom at 14 ft and the bit at 25 ft, the points are 0, 10, 14, 20 and 25. Capping
    // the step depth at the bit makes the last point fall on the bit itself.
    int n = 1;
    double at = std::min(bitDepth, n * step);
    while (j >= 0 && n <= m + 1) {
        const SasSection& sect = s.sections[j];
        const double bottom = sectionBottom(s, j, bitDepth);
        SasProfPoint pt;
        if (at < bottom - 0.01) {
            pt.depth = at;
            pt.tvd = sas_tvdat(s, at);
        } else {
            pt.depth = bottom;
            pt.tvd = sectionBottomTvd(s, j, bitTvd);
            if (at <= bottom + 0.01) {
                ++n;
                at = std::min(bitDepth, n * step);
            }
        }
        const SasProfPoint& prev = s.profile.back();
        // Gradients are constant within a section and each section bottom is a point, so no
        // interval spans two sections and one product per interval is exact for these gradients.
        const double dl = pt.depth - prev.depth, dt = pt.tvd - prev.tvd;
        for (int k = 0; k < kSasCases; ++k) {
            const SasSectCase& sc = sect.c[k];
            const SasProfCase& pc = prev.c[k];
            SasProfCase& c = pt.c[k];
            copysectionflow(c, sc);
            c.ppip = pc.ppip + sc.fpp * dl;
            c.pdyn = pc.pdyn + sc.fpa * dl;
            c.phyd = pc.phyd + sc.hpa * dt;
            c.pann = s.sign * c.pdyn + c.phyd + s.dapc[k];
            const double mw = surfaceMudWeight(s, k);
            c.ecd = equivalentdensity(c.pann, pt.tvd, mw);
            c.esd = equivalentdensity(c.phyd, pt.tvd, mw);
            c.flpp = sc.flpp;
            c.flpj = sc.flpj;
            c.flap = sc.flap;
            c.flaj = sc.flaj;
            c.flab = sc.flab;
            c.pbit = s.pbit[k];
        }
        s.profile.push_back(pt);
        if (bottom > pt.depth) {
            ++n;
            at = std::min(bitDepth, n * step);
        } else {
            --j;
        }
    }
}

} // namespace

// Calculates all cases at one bit depth. The sections are built first, then for an open string
// losses and split are solved for each case, pressures summed and the backpressure raised, until
// the target is met. A row of 0 or more stores the result in s.surf; a negative one skips that.
// Results are left in s for the table writers.
Status sas_calc(SasState& s, int row, bool surge, bool profile, double bitDepth) {
    const SasScenario& sc = s.scen;
    s.open = surge ? sc.opensu : sc.opensw;
    const bool dapcOn = surge ? sc.dapcsu : sc.dapcsw;
    // No calculation after a failed load: its lists may be half built.
    if (!s.loaded || s.hole.empty() || s.string.empty() || s.columns.empty())
        return Status::error(QStringLiteral("The swab/surge inputs are not loaded"));
    if (Status st = checkbitdepth(bitDepth); !st)
        return st;
    if (s.geomError)
        return Status::error(s.geomMessage);

    Tvds t;
    t.td = sas_tvdat(s, sc.depth);
    t.bit = sas_tvdat(s, bitDepth);
    t.vp = sas_tvdat(s, sc.viewpt);
    t.cs = sas_tvdat(s, sc.casing);

    // The sections depend on the bit depth only; build them once for the five cases.
    sas_buildsections(s, bitDepth);
    const int last = int(s.sections.size()) - 1;
    // Each bit depth starts afresh: all displaced flow in the annulus, which is also what a closed
    // string needs, and no backpressure carried over from the depth before.
    s.pbit.fill(0.0);
    s.split.fill(1.0);
    s.dapc.fill(0.0);
    if (!s.open)
        // A closed string pushes its whole volume into the annulus: one pass for every case.
        if (Status st = sas_sectionloss(s, s.split, 0, last, bitDepth, false); !st)
            return st;

    std::array<CasePressures, kSasCases> result;
    for (int k = 0; k < kSasCases; ++k) {
        bool converged = false;
        for (int pass = 0; pass < kSasDapcPasses; ++pass) {
            if (s.open) {
                s.split[k] = 1.0;
                if (Status st = sas_sectionloss(s, s.split, 0, last, bitDepth, true, onlyCase(k)); !st)
                    return st;
                if (Status st = sas_solvesplit(s, k, bitDepth); !st)
                    return st;
            }
            result[k] = sumPressures(s, k, bitDepth, t);
            const double shortfall = applyDapc(s, k, dapcOn, result[k], t);
            // The friction of a closed string does not depend on the backpressure, so a single
            // raise is enough. In an open string the raise shifts the split and with it the
            // friction, so the case is solved again until the shortfall is at most 0.01 ppg.
            if (!s.open || shortfall <= 0.01) {
                converged = true;
                break;
            }
        }
        if (!converged) {
            const QString note = QStringLiteral("The backpressure of case %1 did not settle at bit depth %2 ft "
                                                "after %3 passes; the last value is used")
                                     .arg(k + 1)
                                     .arg(atDepth(bitDepth))
                                     .arg(kSasDapcPasses);
            if (!s.notes.contains(note))
                s.notes << note;
        }
    }

    if (row >= 0) {
        if (row >= int(s.surf.size()))
            s.surf.resize(std::size_t(row) + 1);
        SasSurfRow& r = s.surf[row];
        r.depth = bitDepth;
        r.tvd = t.bit;
        for (int k = 0; k < kSasCases; ++k) {
            SasSurfCase& c = r.c[k];
            const CasePressures& p = result[k];
            c.phyd = p.hyd;
            c.pdyn = p.fra;
            c.pdapc = s.dapc[k];
            // Built from the current s.dapc rather than copied from p.pbit, which was summed
            // before the last raise.
            c.pann = c.phyd + c.pdapc + s.sign * c.pdyn;
            c.ppip = p.frp;
            const double mw = surfaceMudWeight(s, k);
            c.ecd = equivalentdensity(c.pann, t.bit, mw);
            c.esd = equivalentdensity(c.phyd, t.bit, mw);
            c.evp = p.ecdVp;
            c.esh = p.ecdShoe;
            c.etd = p.ecdTd;
            c.pbit = s.pbit[k];
            c.afpc = s.split[k] * 100.0;
        }
    }
    if (profile)
        writeProfile(s, bitDepth, t.bit);
    return Status::success();
}

// --- Results ------------------------------------------------------------------------------

namespace {

// Column names are the field name plus the case number counted from 1: "pann" gives "pann1",
// "pann2" and so on.
std::array<int, kSasCases> caseColumns(const data::Dataset& ds, const char* name) {
    std::array<int, kSasCases> cols{};
    for (int k = 0; k < kSasCases; ++k)
        cols[k] = ds.fieldIndex(QLatin1String(name) + QString::number(k + 1));
    return cols;
}

// Ties a column name to the function that reads its value. The state is passed along with the
// record because some columns come from s, such as the backpressure in the profile.
template <typename Rec> struct CaseField {
    const char* name;
    double (*get)(const SasState&, const Rec&, int k);
};

// A negative column index means the cell is skipped, so a table may leave out columns.
void setIf(data::Dataset& ds, int row, int col, double v) {
    if (col >= 0)
        ds.setCell(row, col, v);
}

// Replaces the table's contents with rows from to to, stepping by dir, which must be 1 or -1.
// Column indices are looked up once before the loop rather than for each cell. Without rows the
// loop does not start: the profile then runs from -1 down to 0, the surface table from 0 up to -1.
template <typename Row, typename Rec, std::size_t N>
void writeRows(const SasState& s, data::Dataset& table, const std::vector<Row>& rows, int from, int to, int dir,
               const CaseField<Rec> (&fields)[N]) {
    table.emptyDataSet();
    std::array<std::array<int, kSasCases>, N> cols{};
    for (std::size_t f = 0; f < N; ++f)
        cols[f] = caseColumns(table, fields[f].name);
    const int fDepth = table.fieldIndex(QStringLiteral("depth")), fTvd = table.fieldIndex(QStringLiteral("tvd"));
    for (int i = from; dir > 0 ? i <= to : i >= to; i += dir) {
        const Row& r = rows[i];
        const int row = table.appendRaw();
        setIf(table, row, fDepth, r.depth);
        setIf(table, row, fTvd, r.tvd);
        for (int k = 0; k < kSasCases; ++k)
            for (std::size_t f = 0; f < N; ++f)
                setIf(table, row, cols[f][k], fields[f].get(s, r.c[k], k));
    }
    table.invalidateOrder();
    table.first();
}

// expr may use the lambda's parameters s, c and k by name; they are marked maybe_unused because an
// expression need not use all three. The lambda captures nothing, which is what lets it convert to
// the plain function pointer in CaseField.
#define ZK_SAS(Rec, name, expr)                                                                                        \
    CaseField<Rec> {                                                                                                   \
        name,                                                                                                          \
            []([[maybe_unused]] const SasState& s, [[maybe_unused]] const Rec& c, [[maybe_unused]] int k) -> double {  \
                return expr;                                                                                           \
            }                                                                                                          \
    }

const CaseField<SasProfCase> kProfFields[] = {
    ZK_SAS(SasProfCase, "pann", c.pann),  ZK_SAS(SasProfCase, "pdyn", c.pdyn),
    ZK_SAS(SasProfCase, "phyd", c.phyd),  ZK_SAS(SasProfCase, "pdapc", s.dapc[k]),
    ZK_SAS(SasProfCase, "ecd", c.ecd),    ZK_SAS(SasProfCase, "esd", c.esd),
    ZK_SAS(SasProfCase, "aflow", c.flap), ZK_SAS(SasProfCase, "aflowj", c.flaj),
    ZK_SAS(SasProfCase, "pflow", c.flpp), ZK_SAS(SasProfCase, "pflowj", c.flpj),
    ZK_SAS(SasProfCase, "avel", c.avel),  ZK_SAS(SasProfCase, "avelj", c.avelj),
    ZK_SAS(SasProfCase, "are", c.are),    ZK_SAS(SasProfCase, "arej", c.arej),
};

const CaseField<SasSurfCase> kSurfFields[] = {
    ZK_SAS(SasSurfCase, "pann", c.pann),
    ZK_SAS(SasSurfCase, "pdyn", c.pdyn),
    ZK_SAS(SasSurfCase, "phyd", c.phyd),
    ZK_SAS(SasSurfCase, "pdapc", c.pdapc),
    ZK_SAS(SasSurfCase, "ppip", c.ppip),
    ZK_SAS(SasSurfCase, "pbit", c.pbit),
    ZK_SAS(SasSurfCase, "ecd", c.ecd),
    ZK_SAS(SasSurfCase, "esd", c.esd),
    ZK_SAS(SasSurfCase, "evp", c.evp),
    ZK_SAS(SasSurfCase, "esh", c.esh),
    ZK_SAS(SasSurfCase, "etd", c.etd),
    // The split of the last calculation, as every row has always shown it.
    ZK_SAS(SasSurfCase, "afpc", s.split[k] * 100.0),
};

#undef ZK_SAS

} // namespace

void sas_writeprof(const SasState& s, data::Dataset& table) {
    // Written backwards, so the bit comes first in the table and the surface last.
    writeRows(s, table, s.profile, int(s.profile.size()) - 1, 0, -1, kProfFields);
}

void sas_writesurf(const SasState& s, data::Dataset& table, int last) {
    // Limits the range to the rows that exist, so a last that is too large does not read past the
    // end.
    last = std::min(last, int(s.surf.size()) - 1);
    writeRows(s, table, s.surf, 0, last, 1, kSurfFields);
}

// Runs a whole trip: load, prepare, calculate each bit depth in the order given, then write both
// tables. The profile is built for the last depth only. The tables are written after every depth
// has succeeded, so an error returns before either is touched.
Status sas_runkind(SasState& s, const CalcInputs& in, SasKind kind, const std::vector<double>& bitDepths,
                   data::Dataset& prof, data::Dataset& surf) {
    if (bitDepths.empty())
        return Status::error(QStringLiteral("No bit depths to calculate"));
    const bool surge = sasKindIsSurge(kind);
    if (Status st = sas_load(s, in, surge); !st)
        return st;
    const int n = int(bitDepths.size());
    sas_initsurf(s, n);
    sas_reset(s);
    sas_apply(s, kind);
    for (int i = 0; i < n; ++i)
        if (Status st = sas_calc(s, i, surge, i == n - 1, bitDepths[i]); !st)
            return st;
    sas_writeprof(s, prof);
    sas_writesurf(s, surf, n - 1);
    return Status::success();
}

} // namespace zelkor::calc
