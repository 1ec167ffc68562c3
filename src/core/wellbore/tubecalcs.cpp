#include "wellbore/tubecalcs.h"

#include <algorithm>
#include <cmath>

namespace zelkor::wellbore {

namespace {
constexpr double kQuarterPi = 0.785398163397448;
// API RP 7G polar-moment constant as published (pi/32 to five places).
constexpr double kPolar = 0.098175;
// API 5C3 elastic collapse constant.
constexpr double kElastic = 46.95e6;

float getter(double v) {
    return v < 0 ? -999.0f : float(v);
}
} // namespace

bool pipestrength(TubeStrength& out, double od, double id, double Yp, double w, double T) {
    out = TubeStrength();
    // Written so that NaN inputs fail too.
    if (!(T >= 0) || !(id > 0) || !(id < od) || !(Yp > 0) || !std::isfinite(od) || !std::isfinite(w))
        return false;

    // The wall loss is taken from the outside; the bore stays.
    const double t = (od - id) / 2;
    const double tr = t * w / 100;
    const double de = 2 * tr + id;
    const double de2 = de * de - id * id;
    // The axial stress divides by the remaining cross-section: without wall the
    // arithmetic fails before any result exists.
    if (!(de2 > 0))
        return false;
    const double As = kQuarterPi * de2;
    const double J = kPolar * (std::pow(de, 4) - std::pow(id, 4));
    const double r = 2 * de / (de - id);

    // Axial-stress-equivalent grade (API 5C3).
    const double sa = 4 * T / M_PI / de2;
    const double torsion = 0.096167 * J * Yp / de;
    if (sa > Yp) {
        // The equivalent grade is gone; the torsional yield (which does not
        // depend on it) is still given while the root of the formula exists.
        if (sa <= 2 / std::sqrt(3.0) * Yp)
            out.torsion = torsion;
        return false;
    }
    const double q = sa / Yp;
    const double Ypa = (std::sqrt(1 - 0.75 * q * q) - 0.5 * q) * Yp;

    out.torsion = torsion;
    out.tension = As * Yp;
    // Burst on the nominal wall, never above the 87.5 % wall of API 5C3.
    out.burst = std::min(w / 100, 0.875) * 2 * Yp * (od - id) / 2 / od;

    const double A = 2.8762 + 0.10679 * 1e-5 * Ypa + 0.21301 * 1e-10 * Ypa * Ypa - 0.53132 * 1e-16 * Ypa * Ypa * Ypa;
    const double B = 0.026233 + 0.50609 * 1e-6 * Ypa;
    const double C = -465.93 + 0.030867 * Ypa - 0.10483 * 1e-7 * Ypa * Ypa + 0.36989 * 1e-13 * Ypa * Ypa * Ypa;
    const double BA = B / A;
    const double X = (3 * BA) / (2 + BA);
    const double F = kElastic * X * X * X / Ypa / (X - BA) / ((1 - X) * (1 - X));
    const double G = F * B / A;

    const double rTE = 1 / X;
    const double rTP = (A - F) * Ypa / ((B - G) * Ypa + C);
    const double rYP = (std::sqrt(8 * (C / Ypa + B) + (A - 2) * (A - 2)) + A - 2) / 2 / (C / Ypa + B);

    // Close to the tension capacity the equivalent grade tends to 0 and the
    // boundaries divide by it; past a point the root of the plastic/yield
    // boundary has no real value. A failed boundary picks no regime: the call
    // fails and the collapse stays unset.
    for (double v : {r, Ypa, A, B, C, F, G, rTE, rTP, rYP})
        if (!std::isfinite(v))
            return false;
    double collapse = 0;
    CollapseRegime regime = CollapseRegime::None;
    // A tube on a boundary takes the thinner-walled regime.
    if (r >= rTE) {
        collapse = kElastic / r / ((r - 1) * (r - 1));
        regime = CollapseRegime::Elastic;
    } else if (r >= rTP) {
        collapse = (F / r - G) * Ypa;
        regime = CollapseRegime::Transition;
    } else if (r >= rYP) {
        collapse = (A / r - B) * Ypa - C;
        regime = CollapseRegime::Plastic;
    } else {
        collapse = 2 * Ypa * (r - 1) / r / r;
        regime = CollapseRegime::Yield;
    }
    if (!std::isfinite(collapse))
        return false;
    out.collapse = collapse;
    out.regime = regime;
    out.slenderness = r;
    out.yieldPlastic = rYP;
    out.plasticTransition = rTP;
    out.transitionElastic = rTE;
    return true;
}

TubeStrength& tubestrength() {
    static TubeStrength s;
    return s;
}

bool pipestrength(double od, double id, double yield, double wallpct, double tension) {
    return pipestrength(tubestrength(), od, id, yield, wallpct, tension);
}

float pipetension() {
    return getter(tubestrength().tension);
}
float pipeburst() {
    return getter(tubestrength().burst);
}
float pipecollapse() {
    return getter(tubestrength().collapse);
}
float pipetorsion() {
    return getter(tubestrength().torsion);
}

} // namespace zelkor::wellbore
