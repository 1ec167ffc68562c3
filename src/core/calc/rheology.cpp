#include "calc/rheology.h"

#include "shell/translate.h"

#include <cmath>

namespace zelkor::calc {

namespace {

// Shear rate of the viscometer at 300 rpm, 1/s.
constexpr double kShear300 = 511.0;

// The turbulent coefficients and critical Reynolds number of a flow index.
void setFrictionCoefficients(FlowModel& m) {
    const double ln = std::log10(m.n);
    m.a = (ln + 3.93) / 50.0;
    m.b = (1.75 - ln) / 7.0;
    m.rec = 3470.0 - 1370.0 * m.n;
}

// A model the loss formulas can use: a positive, finite flow index and consistency.
bool usable(const FlowModel& m) {
    return m.n > 0.0 && m.K > 0.0 && std::isfinite(m.n) && std::isfinite(m.K) && std::isfinite(m.tau0);
}

// Reynolds number from the wall shear stress, then friction factor and gradient.
void finishLoss(const FlowModel& m, double mw, double hydDiam, double tauWall, FlowLoss& out) {
    out.reynolds = tauWall > 0.0 ? mw * out.velocity * out.velocity / (19.36 * tauWall) : 0.0;
    out.friction = frictionFactor(m, out.reynolds, out.regime);
    out.gradient = 1.076 * out.friction * out.velocity * out.velocity * mw / (100000.0 * hydDiam);
}

// Apparent viscosity, wall shear and the rest of an annulus of hydraulic
// diameter dhy at velocity v; 1.5 stands for the slot approximation of the
// annulus ((2n + 1) / 3n in place of the pipe's (3n + 1) / 4n). The viscosity
// takes the wall shear rate 2.4 v (2n + 1) / (3n dhy) (1/s for ft/min and in) to
// the power n, so that a Newtonian fluid keeps its viscosity at every velocity.
void annulusFlow(const FlowModel& m, double mw, double dhy, FlowLoss& out) {
    const double n = m.n;
    const double v = out.velocity;
    out.viscosity = 200.0 * m.K * dhy / v * std::pow(2.4 * v * (2.0 * n + 1.0) / (3.0 * n * dhy), n);
    const double shear = 1.6 * 1.5 * (2.0 * n + 1.0) / (3.0 * n) * v / dhy;
    const double tau = 1.067 * (std::pow(1.5, n) * m.tau0 + m.K * std::pow(shear, n));
    finishLoss(m, mw, dhy, tau, out);
}

} // namespace

RheoModel rheoModelFromCode(const QString& code) {
    const QChar c = code.isEmpty() ? QChar() : code.at(0);
    if (c == QLatin1Char('P'))
        return RheoModel::PowerLaw;
    if (c == QLatin1Char('B'))
        return RheoModel::Bingham;
    return RheoModel::HerschelBulkley;
}

FlowModel powerLawModel(const Fluid& f) {
    FlowModel m;
    m.n = 3.32 * std::log10(f.r600 / f.r300);
    m.K = f.r300 / std::pow(kShear300, m.n);
    m.tau0 = 0.0;
    setFrictionCoefficients(m);
    return m;
}

FlowModel binghamModel(const Fluid& f) {
    // The dial model tau0 + K x shear rate: the yield point plus the plastic
    // viscosity per 511 1/s, so that 511 and 1022 1/s give back the 300 and 600
    // rpm readings, and a fluid without yield point is Newtonian with
    // viscosity PV. (The 1.067 and (4/3)^n factors of the wall stress belong to
    // pipe flow, not to this fit.)
    const double pv = f.r600 - f.r300;
    const double yp = f.r300 - pv;
    FlowModel m;
    m.n = 1.0;
    m.K = pv / kShear300;
    m.tau0 = yp;
    setFrictionCoefficients(m);
    return m;
}

FlowModel herschelBulkleyModel(const Fluid& f) {
    FlowModel m;
    m.tau0 = f.yield > 0.0 ? f.yield : std::max(0.0, 2.0 * f.r3 - f.r6);
    m.n = 3.32 * std::log10((f.r600 - m.tau0) / (f.r300 - m.tau0));
    m.K = (f.r300 - m.tau0) / std::pow(kShear300, m.n);
    setFrictionCoefficients(m);
    return m;
}

FlowModel flowModel(const Fluid& f, RheoModel model) {
    switch (model) {
    case RheoModel::PowerLaw:
        return powerLawModel(f);
    case RheoModel::Bingham:
        return binghamModel(f);
    case RheoModel::HerschelBulkley:
        break;
    }
    return herschelBulkleyModel(f);
}

namespace {

QString trRheo(const char* text) {
    return shell::translatetext(QString::fromLatin1(text));
}

QString reading(const char* name, double v) {
    return trRheo(name) + QLatin1Char(' ') + QString::number(v);
}

// A problem text followed by the readings it concerns.
QString withReadings(const char* problem, double r600, double r300) {
    return trRheo(problem) + QStringLiteral(": ") + reading("600 rpm", r600) + QStringLiteral(", ") +
           reading("300 rpm", r300);
}

} // namespace

QString binghamProblem(double r600, double r300) {
    if (!(r600 > r300))
        return withReadings("The 600 rpm reading must be above the 300 rpm reading", r600, r300);
    if (!(2.0 * r300 - r600 >= 0.0))
        return withReadings("The Bingham yield point (2 x 300 rpm - 600 rpm) must not be negative", r600, r300);
    return QString();
}

QString rheologyProblem(const Fluid& f, RheoModel model) {
    const auto tr = trRheo;
    if (!(f.r600 > f.r300))
        return withReadings("The 600 rpm reading must be above the 300 rpm reading", f.r600, f.r300);
    if (model == RheoModel::Bingham)
        return binghamProblem(f.r600, f.r300);
    if (model != RheoModel::HerschelBulkley)
        return QString();
    if (f.yield > 0.0) {
        if (!(f.yield < f.r300))
            return tr("The yield stress must be below the 300 rpm reading") + QStringLiteral(": ") +
                   reading("yield stress", f.yield) + QStringLiteral(", ") + reading("300 rpm", f.r300);
    } else if (!(2.0 * f.r3 - f.r6 < f.r300)) {
        return tr("The yield stress of the 6 and 3 rpm readings (2 x 3 rpm - 6 rpm) must be below the 300 rpm "
                  "reading") +
               QStringLiteral(": ") + reading("6 rpm", f.r6) + QStringLiteral(", ") + reading("3 rpm", f.r3) +
               QStringLiteral(", ") + reading("300 rpm", f.r300);
    }
    return QString();
}

QString regimeText(Regime r) {
    switch (r) {
    case Regime::None:
        return QString();
    case Regime::Laminar:
        return QStringLiteral("Laminar");
    case Regime::Transition:
        return QStringLiteral("Transition");
    case Regime::Turbulent:
        return QStringLiteral("Turbulent");
    case Regime::Invalid:
        break;
    }
    return QStringLiteral("Invalid parameters");
}

double frictionFactor(const FlowModel& m, double re, Regime& regime) {
    if (!(re > 0.0)) {
        regime = Regime::Laminar;
        return 0.0;
    }
    const double fl = 16.0 / re;
    if (re <= m.rec) {
        regime = Regime::Laminar;
        return fl;
    }
    const double ftr = 16.0 * re / (m.rec * m.rec);
    const double ftu = m.a / std::pow(re, m.b);
    const double g = std::pow(std::pow(ftr, -8.0) + std::pow(ftu, -8.0), -1.0 / 8.0);
    regime = re <= m.rec + 800.0 ? Regime::Transition : Regime::Turbulent;
    return std::pow(std::pow(fl, 12.0) + std::pow(g, 12.0), 1.0 / 12.0);
}

FlowLoss pipeLoss(const FlowModel& m, double q, double d, double mw) {
    FlowLoss out;
    if (q <= 0.0 || d <= 0.0 || !usable(m))
        return out;
    const double n = m.n;
    out.velocity = 24.51 * q / (d * d);
    const double shear = 1.6 * (3.0 * n + 1.0) / (4.0 * n) * out.velocity / d;
    const double tau = 1.067 * (std::pow(4.0 / 3.0, n) * m.tau0 + m.K * std::pow(shear, n));
    finishLoss(m, mw, d, tau, out);
    return out;
}

FlowLoss annLoss(const FlowModel& m, double q, double dp, double dh, double mw) {
    FlowLoss out;
    if (q <= 0.0 || dp <= 0.0 || dh <= dp || !usable(m))
        return out;
    out.velocity = 24.51 * q / (dh * dh - dp * dp);
    annulusFlow(m, mw, dh - dp, out);
    return out;
}

FlowLoss pipeLossAt(const FlowModel& m, double v, double d, double mw) {
    FlowLoss out;
    if (v == 0.0 || d <= 0.0 || !usable(m))
        return out;
    const double n = m.n;
    out.velocity = std::fabs(v);
    const double shear = 1.6 * (3.0 * n + 1.0) / (4.0 * n) * out.velocity / d;
    const double tau = 1.067 * (std::pow(4.0 / 3.0, n) * m.tau0 + m.K * std::pow(shear, n));
    finishLoss(m, mw, d, tau, out);
    if (v < 0.0) {
        out.velocity = v;
        out.gradient = -out.gradient;
    }
    return out;
}

FlowLoss annLossAt(const FlowModel& m, double v, double dhy, double mw) {
    FlowLoss out;
    if (v == 0.0 || dhy <= 0.0 || !usable(m))
        return out;
    out.velocity = std::fabs(v);
    annulusFlow(m, mw, dhy, out);
    if (v < 0.0) {
        out.velocity = v;
        out.gradient = -out.gradient;
    }
    return out;
}

FlowLoss annLossSlots(const FlowModel& m, double q, double dp, double dh, double jsa, double mw,
                      SlotGeometry& geometry) {
    geometry = SlotGeometry::Ok;
    FlowLoss out;
    if (q <= 0.0 || dp <= 0.0 || !usable(m))
        return out;
    dh = std::max(dh, dp);
    const double area = M_PI * (dh * dh - dp * dp) / 4.0 + jsa;
    if (area <= 0.0) {
        geometry = SlotGeometry::AreaNotPositive;
        return out;
    }
    // The slots widen the annulus as if the pipe were thinner.
    const double radicand = dp * dp - 4.0 * jsa / M_PI;
    double de = 0.0;
    if (radicand > 0.0)
        de = std::sqrt(radicand);
    else
        geometry = SlotGeometry::NegativeEffective;
    out.velocity = 24.51 * q / (dh * dh - de * de);
    annulusFlow(m, mw, dh - de, out);
    return out;
}

double dischargeCoefficient(double cd) {
    return cd == 0.0 ? 0.98 : cd;
}

double nozzleLoss(double q, double area, double mw, double cd) {
    if (area <= 0.0)
        return 0.0;
    const double c = dischargeCoefficient(cd);
    return mw * q * q / (12042.0 * area * area * c * c);
}

} // namespace zelkor::calc
