#include "calc/smallcalcs.h"

#include "calc/rheology.h"

#include <numbers>

namespace zelkor::calc {

BitHydraulics bithydraulics(double q, double mw, double tfa, double cd, double bitArea) {
    BitHydraulics r;
    if (q <= 0.0 || tfa <= 0.0)
        return r;
    r.dp = nozzleLoss(q, tfa, mw, cd);
    r.hhp = r.dp * q / 1714.0;
    r.hsi = bitArea > 0.0 ? r.hhp / bitArea : 0.0;
    // Jet velocity (0.321 turns gpm over in2 into ft/s) and the jet impact force in oilfield units.
    r.vj = 0.321 * q / tfa;
    r.impact = mw * q * r.vj / 1930.0;
    return r;
}

double nozzlearea(int qty, double diam32) {
    const double d = diam32 / 32.0;
    return qty * std::numbers::pi * d * d / 4.0;
}

double surfacepipeloss(const HydState& s, double q, double id, double len, double mw) {
    if (!(id > 0.0 && len > 0.0))
        return 0.0;
    return hyd_pipeloss(s, q, id, mw).gradient * len;
}

} // namespace zelkor::calc
