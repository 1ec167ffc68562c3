#include "pathplan/doubleturn.h"

#include "pathplan/solve2d.h"
#include "wellbore/surveymath.h"

#include <cmath>
#include <limits>

namespace zelkor::pathplan {

namespace survey = wellbore::survey;
using survey::Vec3;

namespace {

const QString kSecondKick =
    QStringLiteral("Unable to calculate second kickoff - Increase second build rate or hold angle");

enum class Fail { None, FirstTurn, SecondKick, NoMatch, Cancelled };

struct TwoTurn {
    // Inputs.
    Vec3 s, t0; // start point and direction
    double hold1 = 0.0, dls1 = 0.0;
    Vec3 t, tf; // target and unit final direction
    double dls2 = 0.0, hold2 = 0.0;
    // Results of the accepted pass.
    double theta1 = 0.0, theta2 = 0.0, kb = 0.0, hb = 0.0, error = 0.0;
    // The pass measured the final hold (error is set), also when the tangent
    // between the turns came out negative.
    bool measured = false;
    Vec3 k1{}, eob1{}, dir1{}, k2{}, eob2{};
    Fail fail = Fail::None;
};

Vec3 unit(Vec3 a) {
    return a * (1.0 / survey::norm(a));
}

bool finite(Vec3 a) {
    return std::isfinite(a.n) && std::isfinite(a.e) && std::isfinite(a.v);
}

// A planar turn of radius r from direction a towards the unit normal b through
// theta, followed by a straight line, reaching a point `along` ahead and
// `across` aside: the length of that straight line. Written with sin and cos
// only, so a turn through exactly 90 degrees divides by nothing.
double holdAfterTurn(double across, double r, double theta) {
    return (across - r * (1.0 - data::cosd(theta))) / data::sind(theta);
}

// One pass for the set-back distance sb; false when a turn does not fit.
bool pass(TwoTurn& w, double sb) {
    const double r1 = kRadiusConstant / w.dls1;
    const double r2 = kRadiusConstant / w.dls2;
    w.measured = false;
    if (!(sb > 0.0)) {
        w.fail = Fail::SecondKick;
        return false;
    }
    const Vec3 p = w.t - w.tf * sb;

    // First turn, in the plane of the start direction and the aim point: the
    // tangent from the aim point to the turn's circle, whose centre lies r1
    // aside of the kick-off. Measured from the start direction the aim point
    // lies at atan2(across - r1, along) seen from the centre; the tangent
    // leaves the circle asin(r1 / distance) further round. An aim point behind
    // the kick-off needs a turn past 90 degrees; one inside the circle or
    // beyond a half turn cannot be reached.
    const Vec3 sp = p - w.s;
    const double along1 = survey::dot(sp, w.t0) - w.hold1;
    const Vec3 side1 = sp - w.t0 * survey::dot(sp, w.t0);
    const double across1 = survey::norm(side1);
    const double fromCentre = std::hypot(along1, across1 - r1);
    if (!(across1 > 1e-9) || !(fromCentre > r1)) {
        w.theta1 = -1.0;
        w.fail = Fail::FirstTurn;
        return false;
    }
    w.theta1 = data::atan2d(across1 - r1, along1) + data::asind(r1 / fromCentre);
    const double ha = std::sqrt((fromCentre - r1) * (fromCentre + r1));
    if (!(w.theta1 > 0.0) || !(w.theta1 < 180.0) || !(ha > 0.0)) {
        w.fail = Fail::FirstTurn;
        return false;
    }
    const Vec3 n1 = side1 * (1.0 / across1);
    w.k1 = w.s + w.t0 * w.hold1;
    w.eob1 = w.k1 + w.t0 * (r1 * data::sind(w.theta1)) + n1 * (r1 * (1.0 - data::cosd(w.theta1)));
    w.dir1 = w.t0 * data::cosd(w.theta1) + n1 * data::sind(w.theta1);

    // Second turn, in the plane of the first tangent and the final line.
    const Vec3 et = w.t - w.eob1;
    const double along2 = survey::dot(et, w.dir1);
    const Vec3 side2 = et - w.dir1 * along2;
    const double across2 = survey::norm(side2);
    w.theta2 = data::acosd(survey::dot(w.dir1, w.tf));
    if (!(w.theta2 > 1e-6) || !(across2 > 1e-9) || w.theta2 >= 180.0 - 1e-6) {
        w.fail = Fail::SecondKick;
        return false;
    }
    const Vec3 n2 = side2 * (1.0 / across2);
    w.hb = holdAfterTurn(across2, r2, w.theta2);
    // A turn past 90 degrees followed by a long hold ends behind its own
    // kick-off along the tangent (the along-axis length below 0); that is a
    // plan as good as any. Only a tangent of negative length is not.
    const double vb2 = r2 * data::sind(w.theta2) + w.hb * data::cosd(w.theta2);
    w.kb = along2 - vb2;
    w.error = w.hb - w.hold2;
    w.measured = std::isfinite(w.error) && std::isfinite(w.kb);
    if (w.kb < 0.0 || !w.measured) {
        w.fail = Fail::SecondKick;
        return false;
    }
    w.k2 = w.eob1 + w.dir1 * w.kb;
    w.eob2 = w.k2 + w.dir1 * (r2 * data::sind(w.theta2)) + n2 * (r2 * (1.0 - data::cosd(w.theta2)));
    if (!finite(w.eob2)) {
        w.fail = Fail::SecondKick;
        return false;
    }
    return true;
}

double lengthToTarget(const TwoTurn& w) {
    return w.hold1 + data::dtr(w.theta1) * kRadiusConstant / w.dls1 + w.kb +
           data::dtr(w.theta2) * kRadiusConstant / w.dls2 + w.hb;
}

// Every plan whose final hold has the required length aims at a point
// r2 tan(theta2 / 2) behind the start of that hold, so the set-backs
// hold2 + r2 tan(phi / 2) for phi in (0, 180) hold every answer, also those
// the correction never reaches (it starts at one set-back and steps by the
// error, leaving the passes that fit or circling). Scans phi for neighbouring
// passes on either side of the required hold, narrows each pair by bisection
// and keeps the shortest plan. A pass whose tangent between the turns comes
// out negative still measures the hold, so a plan with a short tangent is
// bracketed from both sides. False when no pass fits the hold.
bool search(TwoTurn& w) {
    const double r2 = kRadiusConstant / w.dls2;
    const auto setBack = [&](double phi) { return w.hold2 + r2 * data::tand(0.5 * phi); };
    TwoTurn probe = w;
    const auto at = [&](double phi) { return pass(probe, setBack(phi)); };
    TwoTurn best = w;
    double bestLength = std::numeric_limits<double>::infinity();
    const auto keep = [&](bool fits) {
        if (fits && std::abs(probe.error) <= 0.001 && lengthToTarget(probe) < bestLength) {
            best = probe;
            bestLength = lengthToTarget(probe);
        }
    };
    // Where the hold changes side: bisection.
    const auto crossing = [&](double lo, double hi, double loError) {
        bool fits = false;
        for (int k = 0; k < 100; ++k) {
            const double mid = 0.5 * (lo + hi);
            fits = at(mid);
            if (!probe.measured || std::abs(probe.error) <= 0.0005)
                break;
            if ((probe.error > 0.0) == (loError > 0.0)) {
                lo = mid;
                loError = probe.error;
            } else {
                hi = mid;
            }
        }
        keep(fits && probe.measured);
    };
    // Where it comes close without changing side (a plan in one vertical
    // plane often only touches the required hold, or crosses it twice between
    // two samples): the pass closest to the other side, by golden section;
    // either side of it, where it did cross, by bisection.
    const auto touch = [&](double lo, double hi, double side) {
        constexpr double kGolden = 0.6180339887498949;
        const auto toward = [&](double phi) {
            at(phi);
            return probe.measured ? -side * probe.error : -HUGE_VAL;
        };
        const double from = lo, to = hi;
        for (int k = 0; k < 100 && hi - lo > 1e-13; ++k) {
            const double a = hi - kGolden * (hi - lo), b = lo + kGolden * (hi - lo);
            if (toward(a) > toward(b))
                hi = b;
            else
                lo = a;
        }
        const double top = 0.5 * (lo + hi);
        const bool fits = at(top);
        if (!probe.measured)
            return;
        if ((probe.error > 0.0) == (side > 0.0)) {
            keep(fits);
            return;
        }
        const double topError = probe.error;
        at(from);
        if (probe.measured)
            crossing(from, top, probe.error);
        crossing(top, to, topError);
    };
    // Turns from 0.25 to 179.75 degrees in steps of a quarter degree, and
    // below them, for a nearly straight second turn, steps of a constant ratio
    // down to a ten-thousandth of a degree.
    constexpr int kFine = 40, kSteps = kFine + 720;
    constexpr double kLeast = 1e-4, kFirst = 0.25, kLast = 179.75;
    const auto turnAt = [&](int i) {
        return i < kFine ? kLeast * std::pow(kFirst / kLeast, double(i) / kFine)
                         : kFirst + (kLast - kFirst) * (i - kFine) / (kSteps - kFine);
    };
    struct Sample {
        bool measured = false;
        double phi = 0.0, error = 0.0;
    } before, last;
    for (int i = 0; i <= kSteps; ++i) {
        const double phi = turnAt(i);
        at(phi);
        const Sample now{probe.measured, phi, probe.error};
        if (now.measured && last.measured) {
            if ((now.error > 0.0) != (last.error > 0.0))
                crossing(last.phi, now.phi, last.error);
            else if (before.measured && (before.error > 0.0) == (last.error > 0.0) &&
                     std::abs(last.error) < std::abs(before.error) && std::abs(last.error) <= std::abs(now.error))
                touch(before.phi, now.phi, last.error);
        }
        before = last;
        last = now;
    }
    if (!std::isfinite(bestLength))
        return false;
    w = best;
    w.fail = Fail::None;
    return true;
}

// Corrects the set-back distance until the final hold matches within 0.001.
// Where a pass stops fitting or 21 passes miss, the search looks for a plan
// before anything is refused or asked; the question after every 21 missed
// passes comes only when no plan matches the hold.
void solve(TwoTurn& w, const IterQuestion& ask) {
    double sb = kRadiusConstant / w.dls2;
    int count = 0;
    bool searched = false;
    for (;;) {
        if (!pass(w, sb)) {
            const Fail failed = w.fail;
            if (!searched && search(w))
                return;
            w.fail = failed;
            return;
        }
        if (std::abs(w.error) <= 0.001)
            return;
        sb -= w.error;
        if (++count <= 20)
            continue;
        if (!searched) {
            searched = true;
            const TwoTurn missed = w;
            if (search(w))
                return;
            w = missed;
        }
        if (!ask) {
            w.fail = Fail::NoMatch;
            return;
        }
        switch (ask(w.error)) {
        case IterAnswer::Yes:
            count = 0;
            break;
        case IterAnswer::No:
            return;
        case IterAnswer::Cancel:
            w.fail = Fail::Cancelled;
            return;
        }
    }
}

QString noMatch(double error) {
    return QStringLiteral("Unable to match final hold length after 20 iterations\rCurrent error is %1")
        .arg(error, 0, 'f', 2);
}

// Solves w; a failure comes back with its message, firstTurn that of a
// first turn that does not fit, and a cancelled question with none.
Status solved(TwoTurn& w, const IterQuestion& ask, const QString& firstTurn) {
    solve(w, ask);
    switch (w.fail) {
    case Fail::None:
        break;
    case Fail::FirstTurn:
        return Status::error(firstTurn);
    case Fail::SecondKick:
        return Status::error(kSecondKick);
    case Fail::NoMatch:
        return Status::error(noMatch(w.error));
    case Fail::Cancelled:
        return Status::error(QString());
    }
    return Status::success();
}

double inclinationOf(Vec3 d) {
    double inc = data::atan2d(std::hypot(d.n, d.e), d.v);
    return inc < 0.0 ? inc + 180.0 : inc;
}

double azimuthOf(Vec3 d) {
    return survey::wrap360(data::atan2d(d.e, d.n));
}

} // namespace

Status calc3da(Auto3d& plan, PlanPath& path, const IterQuestion& ask) {
    Auto3d p = plan;
    if (!(p.br1 > 0.0) || !(p.br2 > 0.0))
        return Status::error(QStringLiteral("Build rates must be above 0"));
    if (p.kop < 0.0)
        return Status::error(QStringLiteral("Kick off depth must not be negative"));
    const Vec3 t{p.tn, p.te, p.tz};
    if (p.tdByDirection) {
        if (!(p.off > 0.0))
            return Status::error(QStringLiteral("Offset must be >0"));
        if (p.offTvd && p.inc2 >= 90.0)
            return Status::error(QStringLiteral("Offset must be in MD for horizontal well"));
        const double dZ = p.offTvd ? p.off : p.off * data::cosd(p.inc2);
        const double h = p.offTvd ? data::tand(p.inc2) * p.off : p.off * data::sind(p.inc2);
        p.dz = p.tz + dZ;
        p.de = p.te + h * data::sind(p.az2);
        p.dn = p.tn + h * data::cosd(p.az2);
    } else {
        const double dZ = p.dz - p.tz;
        const double h = std::hypot(p.dn - p.tn, p.de - p.te);
        p.az2 = survey::wrap360(data::atan2d(p.de - p.te, p.dn - p.tn));
        if (dZ != 0.0) {
            p.inc2 = data::atand(h / dZ);
            if (p.inc2 < 0.0)
                p.inc2 += 180.0;
            p.off = p.offTvd ? dZ : dZ / data::cosd(p.inc2);
        } else {
            p.inc2 = 90.0;
            p.off = h;
            p.offTvd = false;
        }
    }
    const Vec3 d{p.dn, p.de, p.dz};
    const double td = survey::norm(d - t);
    if (!(td > 1e-6) || !std::isfinite(td))
        return Status::error(QStringLiteral("TD must differ from the target to give the final direction"));

    TwoTurn w{.s = {0.0, 0.0, 0.0},
              .t0 = {0.0, 0.0, 1.0},
              .hold1 = p.kop,
              .dls1 = p.br1,
              .t = t,
              .tf = unit(d - t),
              .dls2 = p.br2,
              .hold2 = p.lh};
    if (Status st = solved(w, ask,
                           QStringLiteral("Unable to calculate initial hold angle - Increase initial build rate or "
                                          "Decrease kick off"));
        !st)
        return st;

    const double r1 = kRadiusConstant / p.br1;
    const double r2 = kRadiusConstant / p.br2;
    p.inc1 = w.theta1;
    p.az1 = azimuthOf(w.dir1);
    p.mdeob = p.kop + r1 * data::dtr(w.theta1);
    p.mdkop2 = p.mdeob + w.kb;
    p.mdeoc2 = p.mdkop2 + r2 * data::dtr(w.theta2);
    p.mdt = p.mdeoc2 + w.hb;
    p.mdtd = p.mdt + td;
    p.finalHold = w.hb;
    p.error = w.error;
    if (!std::isfinite(p.mdtd))
        return Status::error(QStringLiteral("Unable to calculate the path"));

    PlanPath out(path.planint());
    out.plpadd(QStringLiteral("Surface"), true, 0.0, 0.0, p.az1, 0.0, 0.0, 0.0);
    out.plpadd(QStringLiteral("Kick off 1"), true, p.kop, 0.0, p.az1, p.kop, 0.0, 0.0);
    out.plpadd(QStringLiteral("End build 1"), true, p.mdeob, p.inc1, p.az1, w.eob1.v, w.eob1.e, w.eob1.n);
    out.plpadd(QStringLiteral("Kick off 2"), true, p.mdkop2, p.inc1, p.az1, w.k2.v, w.k2.e, w.k2.n);
    out.plpadd(QStringLiteral("End build 2"), true, p.mdeoc2, p.inc2, p.az2, w.eob2.v, w.eob2.e, w.eob2.n);
    out.plpadd(QStringLiteral("Target"), true, p.mdt, p.inc2, p.az2, t.v, t.e, t.n);
    out.plpadd(QStringLiteral("TD"), true, p.mdtd, p.inc2, p.az2, d.v, d.e, d.n);
    out.addline(QStringLiteral("Vert Point"), false, 0.0, p.kop, 0.0, p.az1, 0.0, 0.0, 0.0);
    out.addcrv(QStringLiteral("Curve 1"), false, p.kop, 0.0, p.az1, p.kop, 0.0, 0.0, p.mdeob, p.inc1, p.az1, w.eob1.v,
               w.eob1.e, w.eob1.n);
    out.addline(QStringLiteral("Tangent 1"), false, p.mdeob, p.mdkop2, p.inc1, p.az1, w.eob1.v, w.eob1.e, w.eob1.n);
    out.addcrv(QStringLiteral("Curve 2"), false, p.mdkop2, p.inc1, p.az1, w.k2.v, w.k2.e, w.k2.n, p.mdeoc2, p.inc2,
               p.az2, w.eob2.v, w.eob2.e, w.eob2.n);
    out.addline(QStringLiteral("Tangent 2"), false, p.mdeoc2, p.mdt, p.inc2, p.az2, w.eob2.v, w.eob2.e, w.eob2.n);
    out.addline(QStringLiteral("Extension"), false, p.mdt, p.mdtd, p.inc2, p.az2, t.v, t.e, t.n);
    out.aim(QStringLiteral("Kick off 1"), p.kop, 0.0, 0.0, p.kop);
    out.aim(QStringLiteral("End build 1"), p.mdeob, w.eob1.n, w.eob1.e, w.eob1.v);
    out.aim(QStringLiteral("Kick off 2"), p.mdkop2, w.k2.n, w.k2.e, w.k2.v);
    out.aim(QStringLiteral("End build 2"), p.mdeoc2, w.eob2.n, w.eob2.e, w.eob2.v);
    out.aim(QStringLiteral("Target"), p.mdt, t.n, t.e, t.v);
    out.aim(QStringLiteral("TD"), p.mdtd, d.n, d.e, d.v);
    path = std::move(out);
    plan = p;
    return Status::success();
}

Status calc3dd(DoubleTurn& plan, PlanPath& path, const IterQuestion& ask) {
    DoubleTurn p = plan;
    startonpath(path, p.md0, p.inc0, p.azi0, p.tvd0, p.east0, p.north0);
    if (!(p.dls1 > 0.0) || !(p.dls2 > 0.0))
        return Status::error(QStringLiteral("Build/turn rates must be above 0"));
    if (p.hold1 < 0.0)
        return Status::error(QStringLiteral("Hold length before kick off must not be negative"));
    const Vec3 t1{p.n1, p.e1, p.z1};
    double extension = 0.0;
    if (p.bySecondTarget) {
        const Vec3 t2{p.n2, p.e2, p.z2};
        extension = survey::norm(t2 - t1);
        if (!(extension > 1e-6))
            return Status::error(QStringLiteral("The second target must differ from the first"));
        p.azf = azimuthOf(t2 - t1);
        p.incf = p.z2 != p.z1 ? inclinationOf(t2 - t1) : 90.0;
    }
    const Vec3 tf = survey::direction(p.incf, p.azf);

    TwoTurn w{.s = {p.north0, p.east0, p.tvd0},
              .t0 = survey::direction(p.inc0, p.azi0),
              .hold1 = p.hold1,
              .dls1 = p.dls1,
              .t = t1,
              .tf = tf,
              .dls2 = p.dls2,
              .hold2 = p.hold2};
    if (Status st = solved(w, ask,
                           QStringLiteral("Unable to calculate first turn - Increase first build/turn rate or hold "
                                          "length before kick off"));
        !st)
        return st;

    const double r1 = kRadiusConstant / p.dls1;
    const double r2 = kRadiusConstant / p.dls2;
    p.theta1 = w.theta1;
    p.theta2 = w.theta2;
    p.inca = inclinationOf(w.dir1);
    p.aza = azimuthOf(w.dir1);
    p.mdk1 = p.md0 + p.hold1;
    p.mde1 = p.mdk1 + data::dtr(w.theta1) * r1;
    p.mdk2 = p.mde1 + w.kb;
    p.mde2 = p.mdk2 + data::dtr(w.theta2) * r2;
    p.mdt = p.mde2 + w.hb;
    p.mdtd = p.bySecondTarget ? p.mdt + extension : 0.0;
    p.finalHold = w.hb;
    p.error = w.error;
    if (!std::isfinite(p.mdt))
        return Status::error(QStringLiteral("Unable to calculate the path"));

    const QString id = QStringLiteral(" ") + p.id.trimmed();
    const Vec3 s = w.s;
    PlanPath out = path;
    out.beginsection(QStringLiteral("Start section") + id, p.md0, p.inc0, p.azi0, s.v, s.e, s.n);
    out.plpadd(QStringLiteral("Kick off") + id + "a", true, p.mdk1, p.inc0, p.azi0, w.k1.v, w.k1.e, w.k1.n);
    out.plpadd(QStringLiteral("End build") + id + "a", true, p.mde1, p.inca, p.aza, w.eob1.v, w.eob1.e, w.eob1.n);
    out.plpadd(QStringLiteral("Kick off") + id + "b", true, p.mdk2, p.inca, p.aza, w.k2.v, w.k2.e, w.k2.n);
    out.plpadd(QStringLiteral("End build") + id + "b", true, p.mde2, p.incf, p.azf, w.eob2.v, w.eob2.e, w.eob2.n);
    out.plpadd(QStringLiteral("Target") + id, true, p.mdt, p.incf, p.azf, t1.v, t1.e, t1.n);
    out.addline(QStringLiteral("Hold before") + id + "a", false, p.md0, p.mdk1, p.inc0, p.azi0, s.v, s.e, s.n);
    out.addcrv(QStringLiteral("Turn") + id + "a", false, p.mdk1, p.inc0, p.azi0, w.k1.v, w.k1.e, w.k1.n, p.mde1, p.inca,
               p.aza, w.eob1.v, w.eob1.e, w.eob1.n);
    out.addline(QStringLiteral("Tangent") + id + "a", false, p.mde1, p.mdk2, p.inca, p.aza, w.eob1.v, w.eob1.e,
                w.eob1.n);
    out.addcrv(QStringLiteral("Turn") + id + "b", false, p.mdk2, p.inca, p.aza, w.k2.v, w.k2.e, w.k2.n, p.mde2, p.incf,
               p.azf, w.eob2.v, w.eob2.e, w.eob2.n);
    out.addline(QStringLiteral("Tangent") + id + "b", false, p.mde2, p.mdt, p.incf, p.azf, w.eob2.v, w.eob2.e,
                w.eob2.n);
    if (p.bySecondTarget) {
        out.plpadd(QStringLiteral("TD"), true, p.mdtd, p.incf, p.azf, p.z2, p.e2, p.n2);
        out.addline(QStringLiteral("Extension") + id + "b", false, p.mdt, p.mdtd, p.incf, p.azf, t1.v, t1.e, t1.n);
    }
    out.aim(QStringLiteral("Kick off") + id + "a", p.mdk1, w.k1.n, w.k1.e, w.k1.v);
    out.aim(QStringLiteral("End build") + id + "a", p.mde1, w.eob1.n, w.eob1.e, w.eob1.v);
    out.aim(QStringLiteral("Kick off") + id + "b", p.mdk2, w.k2.n, w.k2.e, w.k2.v);
    out.aim(QStringLiteral("End build") + id + "b", p.mde2, w.eob2.n, w.eob2.e, w.eob2.v);
    out.aim(QStringLiteral("Target") + id, p.mdt, t1.n, t1.e, t1.v);
    if (p.bySecondTarget)
        out.aim(QStringLiteral("TD"), p.mdtd, p.n2, p.e2, p.z2);
    path = std::move(out);
    plan = p;
    return Status::success();
}

} // namespace zelkor::pathplan
