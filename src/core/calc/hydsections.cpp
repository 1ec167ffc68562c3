// Per-section pressure losses of the hydraulics engine: pipe bore, nozzles,
// annulus past body, tool joints and blades, cuttings, hole cleaning and the
// viscous drag on the string, for each selected case.

#include "calc/hydcalcs.h"

#include "data/hbqutils.h"
#include "shell/translate.h"

#include <cmath>
#include <numbers>

namespace zelkor::calc {

namespace {

constexpr double kPi = std::numbers::pi;

QString tr(const char* text) {
    return shell::translatetext(QString::fromUtf8(text));
}

// The losses of one component geometry (the string's, or its HCA accessory's)
// for one case: pipe body and joint bores, annulus body, joints and blades.
struct PathLosses {
    double pipeBody = 0, pipeJoint = 0;
    Regime pft = Regime::None;
    double pvel = 0, pre = 0, pvelj = 0, prej = 0;
    double annBody = 0, annJoint = 0, blade = 0;
    double ab = 0, effAb = 0, aj = 0, effAj = 0, abl = 0, effAbl = 0;
    Regime aft = Regime::None, jointRegime = Regime::None, bladeRegime = Regime::None;
    double avel = 0, are = 0, avelj = 0, arej = 0;
    double cci = 0, vslip = 0, vrise = 0;
};

struct CaseFluid {
    double q = 0, dh = 0, dc = 0, fc = 0, imp = 1, kPrime = 0, sgcut = 0;
};

// The geometry message of a junk-slot annulus, naming the string section.
QString slotMessage(SlotGeometry g, const HydStringNode& node, int index) {
    const QString head =
        g == SlotGeometry::AreaNotPositive ? tr("Annulus area is <=0 ") : tr("Effective diameter is negative. ");
    return head + tr("Please check values of diameters and JSA for string section ") + data::inttext(index + 1, 2) +
           " " + node.dsc;
}

// Slip velocity of cuttings (Moore): 175 dc (rho_c - rho)^0.667 / (rho mu)^0.333.
// Cuttings lighter than the mud do not slip.
double slipVelocity(const CaseFluid& c, double annMw, double mu) {
    const double dRho = std::max(0.0, c.sgcut - annMw);
    if (!(annMw * mu > 0.0))
        return 0.0;
    return 175.0 * c.dc * std::pow(dRho, 0.667) / std::pow(annMw * mu, 0.333);
}

// Returns false (with the message in err) on a geometry fault of a junk-slot path.
bool computePath(const HydState& s, const HydPipeGeometry& g, bool accessory, const CaseFluid& c,
                 const HydStringNode& node, int nodeIndex, PathLosses& out, QString& err) {
    const double q = c.q, dh = c.dh;
    const double pipeMw = s.pipe.mw, annMw = s.ann.mw;

    // Pipe bores; roughness raises turbulent losses.
    auto bore = [&](double d, double& grad, double& vel, double& re) {
        if (d <= 0.0)
            return;
        const FlowLoss r = pipeLoss(s.pipeModel, q, d, pipeMw);
        grad = r.gradient;
        if (r.regime == Regime::Turbulent && g.rgh > 0.0)
            grad *= g.rgh;
        vel = r.velocity;
        re = r.reynolds;
        out.pft = r.regime;
    };
    bore(g.jid, out.pipeJoint, out.pvelj, out.prej);
    bore(g.pid, out.pipeBody, out.pvel, out.pre);

    auto slotCall = [&](double dp, FlowLoss& r) {
        SlotGeometry geo;
        r = annLossSlots(s.annModel, q, dp, dh, g.jsa, annMw, geo);
        if (geo != SlotGeometry::Ok) {
            err = slotMessage(geo, node, nodeIndex);
            return false;
        }
        return true;
    };

    // Annulus along the body.
    FlowLoss body;
    bool bodyPath = false, plainBody = false;
    if (g.pod < dh && g.jsa == 0.0) {
        body = annLoss(s.annModel, q, g.pod, dh, annMw);
        out.ab = kPi * (dh * dh - g.pod * g.pod) / 576.0;
        bodyPath = plainBody = true;
    } else if (g.jsa > 0.0 && !g.blp) {
        if (!slotCall(g.pod, body))
            return false;
        out.ab = (kPi * (dh * dh - g.pod * g.pod) / 4.0 + g.jsa) / 144.0;
        bodyPath = true;
    }
    if (bodyPath) {
        out.annBody = body.gradient;
        out.avel = body.velocity;
        out.are = body.reynolds;
        out.aft = body.regime;
        out.cci = c.kPrime * out.avel * annMw / 400000.0;
        if (body.viscosity > 0.0) {
            out.vslip = slipVelocity(c, annMw, body.viscosity);
            out.vrise = out.avel - out.vslip;
        }
        // Hole-cleaning accessories improve the effective area where the flow is not turbulent.
        double fc = c.fc;
        if (plainBody && body.regime != Regime::Turbulent)
            fc = dh < 9.0 ? fc * c.imp : fc * (1.0 + (c.imp - 1.0) / 2.0);
        else if (!plainBody && accessory && body.regime != Regime::Turbulent)
            fc = dh < 9.0 ? fc * c.imp : fc * (1.0 + (c.imp - 1.0) / 2.0);
        out.effAb = (1.0 + fc) * out.ab;
    }

    // Annulus at the tool joints.
    if (g.jod < dh) {
        const FlowLoss j = annLoss(s.annModel, q, g.jod, dh, annMw);
        out.annJoint = j.gradient;
        out.avelj = j.velocity;
        out.arej = j.reynolds;
        out.jointRegime = j.regime;
        out.aj = kPi * (dh * dh - g.jod * g.jod) / 576.0;
        out.effAj = (1.0 + c.fc) * out.aj;
    }

    // Past the blades.
    if (g.blp) {
        FlowLoss b;
        if (!slotCall(g.bdi, b))
            return false;
        out.blade = b.gradient;
        out.avelj = b.velocity;
        out.arej = b.reynolds;
        out.bladeRegime = b.regime;
        out.abl = (kPi * (dh * dh - g.bdi * g.bdi) / 4.0 + g.jsa) / 144.0;
        out.effAbl = (1.0 + c.fc) * out.abl;
        if (b.viscosity > 0.0) {
            out.vslip = slipVelocity(c, annMw, b.viscosity);
            out.vrise = out.avelj - out.vslip;
        }
        if (!bodyPath)
            out.aft = b.regime;
    }
    return true;
}

} // namespace

Status hyd_sectionloss(HydState& s, int first, int last, const CaseFlags& cases, double bitDepth) {
    const double sgcut = s.scen.sgcut > 0.0 ? s.scen.sgcut : 21.67;
    for (int i = first; i <= last && i < int(s.sections.size()); ++i) {
        HydSection& sect = s.sections[i];
        const HydStringNode& node = s.string[sect.ss];
        const HydHoleNode& hole = s.hole[sect.hh];

        // The string geometry of the section; centralisers stand in for blades.
        HydPipeGeometry g = node.g;
        g.blf = g.blp ? g.blf : 0.0;
        if (node.cnp) {
            g.blf = node.clf;
            g.bdi = node.cbd;
            g.jsa = node.cjs;
        }
        const double prl = std::max(0.0, node.prl);
        const double efa = std::max(0.0, node.efa);
        const double bodyFrac = 1.0 - g.jof - g.blf;
        const double imp = node.hcp ? node.imp : 1.0;

        for (int k = 0; k < kCases; ++k) {
            if (!cases[k])
                continue;
            HydSectCase& r = sect.c[k];
            r = HydSectCase{};
            hyd_setfluid(s, sect.hh, k);
            CaseFluid c;
            c.dh = hole.hs[k];
            c.q = hole.flow[k];
            if (sect.bysect && s.bypass.set && s.bypass.lfb < bitDepth)
                c.q *= 1.0 - s.bypass.frac[k];
            c.dc = hole.cdiam[k];
            const double rop = hole.rop[k];
            const double cf = hole.fact;
            c.fc = cf > 0.0 ? 1.0 / cf - 1.0 : 0.0;
            c.imp = imp;
            c.sgcut = sgcut;
            const double annMw = s.ann.mw;
            const double pipeMw = s.pipe.mw;
            // Cuttings loading of the annulus from the drilling rate (hole volume per hour over the flow).
            const double grad = c.q > 0.0 ? 0.052 * c.dh * c.dh * rop * (sgcut - annMw) / (24.5 * 60.0 * c.q) : 0.0;
            // A fluid the models cannot fit (scaled readings below a fixed yield
            // stress) carries nothing: its losses are "Invalid parameters" and 0.
            const double n = s.annModel.n;
            c.kPrime = n > 0.0 && std::isfinite(n) ? s.ann.r300 * std::pow(511.0, 1.0 - n) : 0.0;

            PathLosses p;
            QString err;
            if (!computePath(s, g, false, c, node, sect.ss, p, err)) {
                s.geomError = true;
                return Status::error(err);
            }

            // Nozzles: at the bit they make the bit pressure drop, elsewhere a
            // drop spread over the component.
            double nozzleGrad = 0.0;
            if (efa > 0.0) {
                const double drop = nozzleLoss(c.q, efa, pipeMw, s.cd);
                if (node.bit) {
                    s.bitDrop[k] = drop;
                    const double area = kPi * node.g.pod * node.g.pod / 4.0;
                    s.bitHsi[k] = area > 0.0 ? c.q * drop / 1714.0 / area : 0.0;
                } else if (node.len > 0.0) {
                    nozzleGrad = drop / node.len;
                }
            }

            r.fpp = (1.0 - g.jif) * p.pipeBody + g.jif * p.pipeJoint + prl + nozzleGrad;
            r.fpa = bodyFrac * p.annBody + g.jof * p.annJoint + g.blf * p.blade;
            r.hpp = 0.052 * pipeMw;
            r.hpa = 0.052 * annMw;
            r.cpa = cf * grad;
            r.avol = bodyFrac * p.ab;
            r.evol = bodyFrac * p.effAb;
            r.avolj = g.jof * p.aj;
            r.evolj = g.jof * p.effAj;
            r.avolb = g.blf * p.abl;
            r.evolb = g.blf * p.effAbl;
            r.cci = p.cci;
            r.vslip = p.vslip;
            r.vrise = p.vrise;
            r.pre = p.pre;
            r.are = p.are;
            r.prej = p.prej;
            r.arej = p.arej;
            r.pvel = p.pvel;
            r.avel = p.avel;
            r.pvelj = p.pvelj;
            r.avelj = p.avelj;
            r.pft = p.pft;
            r.aft = p.aft;
            // Viscous drag: the annular pressure gradient acting on the pipe's share of the annulus.
            const double dh = c.dh;
            r.vdr = 0.7853975 * (bodyFrac * (dh * dh - g.pod * g.pod) * p.annBody * g.pod / (dh + g.pod) +
                                 g.jof * (dh * dh - g.jod * g.jod) * p.annJoint * g.jod / (dh + g.jod) +
                                 g.blf * (dh * dh - g.pod * g.pod + g.jsa) * p.blade * 0.5);
            if (!std::isfinite(r.vdr))
                r.vdr = 0.0;

            // HCA accessories replace their share h of the component.
            const double h = node.hcf;
            if (node.hcp && h > 0.0) {
                const HydPipeGeometry& a = node.h;
                PathLosses ap;
                if (!computePath(s, a, true, c, node, sect.ss, ap, err)) {
                    s.geomError = true;
                    return Status::error(err);
                }
                auto boost = [&](double area, Regime regime) {
                    if (regime == Regime::Turbulent)
                        return area;
                    return area * (dh < 9.0 ? 1.0 + imp : 1.0 + imp / 2.0);
                };
                ap.effAj = boost(ap.effAj, ap.jointRegime);
                ap.effAbl = boost(ap.effAbl, ap.bladeRegime);
                const double aNoz = node.hefa > 0.0 ? nozzleLoss(c.q, node.hefa, pipeMw, s.cd) : 0.0;
                const double aBlf = a.blp ? a.blf : 0.0;
                const double aBody = 1.0 - a.jof - aBlf;
                const double hcaLen = node.hlen > 0.0 ? node.hlen : 1.0;
                r.fpp = h * ((1.0 - a.jif) * ap.pipeBody + a.jif * ap.pipeJoint + (node.hprl + aNoz) / hcaLen) +
                        (1.0 - h) * r.fpp;
                r.fpa = h * (aBody * ap.annBody + a.jof * ap.annJoint + aBlf * ap.blade) + (1.0 - h) * r.fpa;
                r.avol = (1.0 - h) * r.avol + h * ap.ab * bodyFrac;
                r.evol = (1.0 - h) * r.evol + h * ap.effAb * bodyFrac;
                r.avolj = (1.0 - h) * r.avolj + h * ap.aj * g.jof;
                r.evolj = (1.0 - h) * r.evolj + h * ap.effAj * g.jof;
                r.avolb = (1.0 - h) * r.avolb + h * ap.abl * g.blf;
                r.evolb = (1.0 - h) * r.evolb + h * ap.effAbl * g.blf;
            }
        }
    }
    return Status::success();
}

} // namespace zelkor::calc
