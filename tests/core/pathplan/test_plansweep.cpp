// A seeded sweep over the 2D planners: every input is built from a profile
// known to reach its target, one quantity is hidden, and the solver must find
// a plan that lands. Each accepted plan is re-surveyed here by minimum
// curvature written apart from the program's own routine.

#include "core/pathplan/landing.h"
#include "pathplan/multitarget.h"
#include "pathplan/sections.h"
#include "pathplan/single.h"
#include "pathplan/solve2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

using namespace zelkor::pathplan;
using zelkor::pathplan::test::aimsHold;

namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) {
    return deg * kPi / 180.0;
}
double sn(double deg) {
    return std::sin(rad(deg));
}
double cs(double deg) {
    return std::cos(rad(deg));
}

struct Point {
    double north = 0, east = 0, tvd = 0;
};

// Positions of every station by minimum curvature from the surface.
std::vector<Point> resurvey(const std::vector<PlanStation>& s) {
    std::vector<Point> out(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) {
        const PlanStation& a = s[i - 1];
        const PlanStation& b = s[i];
        const double dmd = b.depth - a.depth;
        const double c = std::cos(rad(b.inc - a.inc)) - sn(a.inc) * sn(b.inc) * (1.0 - cs(b.azi - a.azi));
        const double dl = std::acos(std::clamp(c, -1.0, 1.0));
        const double f = dl < 1e-9 ? 1.0 : 2.0 / dl * std::tan(dl / 2.0);
        out[i].north = out[i - 1].north + dmd / 2 * (sn(a.inc) * cs(a.azi) + sn(b.inc) * cs(b.azi)) * f;
        out[i].east = out[i - 1].east + dmd / 2 * (sn(a.inc) * sn(a.azi) + sn(b.inc) * sn(b.azi)) * f;
        out[i].tvd = out[i - 1].tvd + dmd / 2 * (cs(a.inc) + cs(b.inc)) * f;
    }
    return out;
}

enum class TdMode { MdLength, TvdLength, Depth };

// A profile drawn forward from its design values, with the target and TD it
// reaches.
struct Geometry {
    Profile2d profile = Profile2d::BuildHold;
    double kop = 0, br1 = 0, inc1 = 0, lt = 0, br2 = 0, inc2 = 0, l = 0, az = 0;
    double tn = 0, te = 0, tz = 0, th = 0;
    TdMode td = TdMode::MdLength;
    double off = 0; // MD beyond the target
    double dn = 0, de = 0, dz = 0;
};

// Returns the shallowest TVD of the path below the kick-off.
double forward(Geometry& g) {
    const double r1 = kRadiusConstant / g.br1;
    double v = g.kop + r1 * sn(g.inc1);
    double h = r1 * (1.0 - cs(g.inc1));
    v += g.lt * cs(g.inc1);
    h += g.lt * sn(g.inc1);
    double top = std::min(g.kop, v);
    double fin = g.inc1;
    if (g.profile != Profile2d::BuildHold) {
        // A drop turns the other way round its centre.
        const double r2 = (g.inc2 > g.inc1 ? 1.0 : -1.0) * kRadiusConstant / g.br2;
        if (g.inc1 > 90.0 && g.inc2 < 90.0) // a drop back through horizontal peaks there
            top = std::min(top, v + r2 * (1.0 - sn(g.inc1)));
        v += r2 * (sn(g.inc2) - sn(g.inc1));
        h += r2 * (cs(g.inc1) - cs(g.inc2));
        top = std::min(top, v);
        v += g.l * cs(g.inc2);
        h += g.l * sn(g.inc2);
        fin = g.inc2;
    }
    g.tz = v;
    g.th = h;
    g.tn = h * cs(g.az);
    g.te = h * sn(g.az);
    g.dz = v + g.off * cs(fin);
    g.dn = (h + g.off * sn(fin)) * cs(g.az);
    g.de = (h + g.off * sn(fin)) * sn(g.az);
    return std::min({top, g.tz, g.dz});
}

// Draws a profile whose target lies 100 to 20,000 ft out; holds short and
// long, kick-offs from the surface to 5,000 ft, rates 0.5 to 12.
Geometry draw(std::mt19937& rng, Profile2d profile) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double azimuths[] = {0.0, 0.01, 90.0, 180.0, 270.0, 359.99};
    auto hold = [&] { return u(rng) < 0.4 ? 20.0 + 300.0 * u(rng) : 300.0 + 8000.0 * u(rng); };
    for (;;) {
        Geometry g;
        g.profile = profile;
        g.kop = u(rng) < 0.1 ? 0.0 : 5000.0 * u(rng);
        g.br1 = 0.5 + 11.5 * u(rng);
        g.br2 = 0.5 + 11.5 * u(rng);
        g.az = azimuths[rng() % 6];
        g.lt = hold();
        g.l = hold();
        const double a = 3.0 + 84.0 * u(rng), b = 3.0 + 84.0 * u(rng);
        if (std::abs(a - b) < 2.0)
            continue;
        if (profile == Profile2d::BuildHold) {
            // Now and then horizontal, or beyond it and rising to the target.
            const double w = u(rng);
            g.inc1 = w < 0.05 ? 90.0 : w < 0.1 ? 90.0 + 30.0 * u(rng) : a;
        } else if (profile == Profile2d::DoubleBuild) {
            g.inc1 = std::min(a, b);
            const double w = u(rng);
            g.inc2 = w < 0.05 ? 90.0 : w < 0.1 ? 90.0 + 30.0 * u(rng) : std::max(a, b);
        } else {
            const double w = u(rng);
            g.inc1 = w < 0.05 ? 90.0 : w < 0.1 ? 90.0 + 30.0 * u(rng) : std::max(a, b);
            g.inc2 = u(rng) < 0.05 ? 0.0 : std::min(a, b);
        }
        const double fin = profile == Profile2d::BuildHold ? g.inc1 : g.inc2;
        if (fin != 90.0 && std::abs(fin - 90.0) < 0.01)
            continue; // horizontal to the planner, not to this geometry
        const int td = static_cast<int>(rng() % 3);
        // No TVD length below a hold at or beyond horizontal; TD by depth
        // below a horizontal hold lies on the target.
        g.td = fin >= 90.0 && td == 1 ? TdMode::MdLength : static_cast<TdMode>(td);
        g.off = (fin == 90.0 && g.td == TdMode::Depth) || u(rng) < 0.1 ? 0.0 : 2000.0 * u(rng);
        // Never above the surface, the target no shallower than 100 ft.
        if (forward(g) >= 0.0 && g.th >= 100.0 && g.th <= 20000.0 && g.tz >= 100.0)
            return g;
    }
}

// The page's inputs for a geometry with `unknown` hidden: the hidden box
// holds a value that must not matter.
Plan2d inputs(const Geometry& g, Unknown2d unknown, bool byCoordinates) {
    Plan2d p;
    p.profile = g.profile;
    p.unknown = unknown;
    p.byCoordinates = byCoordinates;
    p.tn = g.tn;
    p.te = g.te;
    p.th = g.th;
    p.az = g.az;
    p.tz = g.tz;
    p.kop = g.kop;
    p.br1 = g.br1;
    p.inc1 = g.inc1;
    p.lt = g.lt;
    p.l = g.l;
    p.br2 = g.br2;
    p.inc2 = g.inc2;
    const double fin = g.profile == Profile2d::BuildHold ? g.inc1 : g.inc2;
    switch (g.td) {
    case TdMode::MdLength:
        p.off = g.off;
        break;
    case TdMode::TvdLength:
        p.offIsTvd = true;
        p.off = g.off * cs(fin);
        break;
    case TdMode::Depth:
        p.tdByLength = false;
        p.offIsTvd = false;
        p.dz = g.dz;
        break;
    }
    switch (unknown) {
    case Unknown2d::Kickoff:
        p.kop = 777.0;
        break;
    case Unknown2d::Build1:
        p.br1 = 4.321;
        break;
    case Unknown2d::Hold:
        p.inc1 = 33.3;
        break;
    case Unknown2d::Length:
        p.l = 55.5;
        break;
    case Unknown2d::Build2:
        p.br2 = 4.321;
        break;
    case Unknown2d::Final:
        p.inc2 = 44.4;
        break;
    case Unknown2d::Target:
        // The target TVD from the first hold or as typed; north and east
        // follow from the distance and azimuth.
        p.byCoordinates = false;
        // A horizontal hold reaches any TVD-less point: it needs its length.
        p.targetByTangent = byCoordinates || (g.profile == Profile2d::BuildHold && g.inc1 == 90.0);
        if (p.targetByTangent)
            p.tz = 1234.5;
        else
            p.lt = 66.6;
        p.th = 0.0;
        p.tn = p.te = 0.0;
        break;
    }
    return p;
}

const char* profileName(Profile2d p) {
    return p == Profile2d::BuildHold ? "build and hold" : p == Profile2d::DoubleBuild ? "double build" : "S shape";
}

std::string describe(const Geometry& g, Unknown2d u) {
    std::ostringstream o;
    o.precision(10);
    o << profileName(g.profile) << ", unknown " << int(u) << ", td mode " << int(g.td) << ": kop " << g.kop << " br1 "
      << g.br1 << " inc1 " << g.inc1 << " lt " << g.lt << " br2 " << g.br2 << " inc2 " << g.inc2 << " l " << g.l
      << " az " << g.az << " target " << g.tn << ", " << g.te << ", " << g.tz << " off " << g.off;
    return o.str();
}

// What an accepted plan must be: key points in order, no section of negative
// length, inclinations within [0, 180], and the target and TD where the
// geometry put them.
std::string faultOf(const Geometry& given, const Plan2d& p, const PlanPath& path) {
    // Where the final angle was solved, another angle may reach the target
    // too: TD then lies along the angle found, by the TD rule typed.
    Geometry g = given;
    const double fin = g.profile == Profile2d::BuildHold ? p.inc1 : p.inc2;
    if (g.td == TdMode::TvdLength)
        g.off = p.off / cs(fin);
    else if (g.td == TdMode::Depth && std::abs(g.dz - g.tz) > 1e-9)
        g.off = (g.dz - g.tz) / cs(fin);
    const double along = fin == 90.0 ? g.off : (g.dz - g.tz) * std::tan(rad(fin));
    if (g.td != TdMode::Depth)
        g.dz = g.tz + g.off * cs(fin);
    const double dh = g.th + (g.td == TdMode::Depth ? along : g.off * sn(fin));
    g.dn = dh * cs(g.az);
    g.de = dh * sn(g.az);
    const std::vector<PlanStation>& s = path.stations();
    const std::vector<Point> at = resurvey(s);
    std::ostringstream o;
    double lastKey = -1e300;
    bool target = false, td = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!(s[i].inc >= 0.0 && s[i].inc <= 180.0))
            o << "inclination " << s[i].inc << " at MD " << s[i].depth << "; ";
        if (i > 0 && !(s[i].depth >= s[i - 1].depth))
            o << "MD " << s[i].depth << " after " << s[i - 1].depth << "; ";
        if (s[i].keypnt) {
            if (s[i].depth < lastKey - 0.01)
                o << s[i].remark.toStdString() << " above the key point before it; ";
            lastKey = s[i].depth;
        }
        auto miss = [&](double n, double e, double z) {
            return std::hypot(std::hypot(at[i].north - n, at[i].east - e), at[i].tvd - z);
        };
        if (s[i].remark == "Target") {
            target = true;
            if (miss(g.tn, g.te, g.tz) > 0.1)
                o << "target missed by " << miss(g.tn, g.te, g.tz) << " ft; ";
        }
        if (s[i].remark == "TD") {
            td = true;
            if (miss(g.dn, g.de, g.dz) > 0.1)
                o << "TD missed by " << miss(g.dn, g.de, g.dz) << " ft; ";
        }
    }
    if (!target || !td)
        o << "no target or TD station; ";
    return o.str();
}

} // namespace

TEST(Plan2dSweep, EveryInputBuiltFromAValidProfileGetsAPlanThatLands) {
    std::mt19937 rng(20261218);
    const Unknown2d all[] = {Unknown2d::Kickoff, Unknown2d::Build1, Unknown2d::Hold,  Unknown2d::Length,
                             Unknown2d::Build2,  Unknown2d::Final,  Unknown2d::Target};
    int solved = 0, reported = 0;
    for (Profile2d prof : {Profile2d::BuildHold, Profile2d::DoubleBuild, Profile2d::SShape}) {
        for (Unknown2d u : all) {
            const bool secondSection = u == Unknown2d::Length || u == Unknown2d::Build2 || u == Unknown2d::Final;
            if (prof == Profile2d::BuildHold && secondSection)
                continue;
            if (prof == Profile2d::SShape && u == Unknown2d::Target)
                continue; // refused by design: the S shape has no relation that gives its target
            for (int n = 0; n < 250; ++n) {
                const Geometry g = draw(rng, prof);
                Plan2d p = inputs(g, u, n % 2 == 0);
                PlanPath path(100.0);
                const zelkor::Status st = solve2d(p, path);
                if (!st) {
                    if (++reported <= 20)
                        ADD_FAILURE() << "refused: " << st.message().toStdString() << "\n  " << describe(g, u);
                    continue;
                }
                ++solved;
                const std::string fault = faultOf(g, p, path) + aimsHold(path, {"Target", "TD"}, n);
                if (!fault.empty() && ++reported <= 20)
                    ADD_FAILURE() << fault << "\n  " << describe(g, u);
            }
        }
    }
    EXPECT_EQ(reported, 0) << "of " << solved << " solved";
}

namespace {

struct V3 {
    double n, e, v;
};
V3 add(V3 a, V3 b, double k = 1.0) {
    return {a.n + k * b.n, a.e + k * b.e, a.v + k * b.v};
}
V3 dir(double inc, double azi) {
    return {sn(inc) * cs(azi), sn(inc) * sn(azi), cs(inc)};
}
V3 scaled(V3 a, double k) {
    return {a.n * k, a.e * k, a.v * k};
}
double distance(V3 a, V3 b) {
    return std::hypot(std::hypot(a.n - b.n, a.e - b.e), a.v - b.v);
}

// A run of `kick` along the start direction, a turn through theta at `rate`
// towards the toolface tf (measured round the start direction from the side
// below it), and a hold: where it ends and its direction there.
struct Turn {
    V3 target;
    double inc = 0, azi = 0;
};
Turn layTurn(V3 start, double inc0, double azi0, double kick, double theta, double tf, double rate, double hold) {
    const V3 t0 = dir(inc0, azi0);
    // Unit vectors across t0: one in its vertical plane and one to its right.
    const V3 hs = inc0 < 1e-9 ? dir(90.0, azi0) : dir(inc0 - 90.0, azi0);
    const V3 rs = {t0.e * hs.v - t0.v * hs.e, t0.v * hs.n - t0.n * hs.v, t0.n * hs.e - t0.e * hs.n};
    const V3 across = add(scaled(hs, cs(tf)), rs, sn(tf));
    const V3 t1 = add(scaled(t0, cs(theta)), across, sn(theta));
    const double r = kRadiusConstant / rate;
    const V3 k = add(start, t0, kick);
    const V3 eob = add(add(k, t0, r * sn(theta)), across, r * (1.0 - cs(theta)));
    Turn out;
    out.target = add(eob, t1, hold);
    out.inc = std::atan2(std::hypot(t1.n, t1.e), t1.v) * 180.0 / kPi;
    out.azi = std::fmod(std::atan2(t1.e, t1.n) * 180.0 / kPi + 360.0, 360.0);
    return out;
}

} // namespace

// The single turn and hold from a station anywhere (the surface or down a
// hole), built forward from a kick-off run, a turn in a plane at a toolface
// and a hold; one of the run, the hold or the inclination at the target is
// given and the solver finds the rest.
TEST(PlanSingleTurnSweep, EveryInputBuiltFromAValidTurnGetsAPlanThatLands) {
    std::mt19937 rng(551218);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double azimuths[] = {0.0, 0.01, 90.0, 180.0, 270.0, 359.99};
    int solved = 0, reported = 0;
    for (SingleFixed fixed : {SingleFixed::Kick, SingleFixed::Hold, SingleFixed::TargetInc}) {
        for (int n = 0; n < 400; ++n) {
            SingleTurn p;
            const bool surface = n % 3 == 0;
            p.md0 = surface ? 0.0 : 500.0 + 4500.0 * u(rng);
            p.inc0 = surface ? 0.0 : 60.0 * u(rng);
            p.azi0 = azimuths[rng() % 6];
            p.tvd0 = surface ? 0.0 : p.md0 * (0.6 + 0.4 * u(rng));
            p.north0 = surface ? 0.0 : 2000.0 * (u(rng) - 0.5);
            p.east0 = surface ? 0.0 : 2000.0 * (u(rng) - 0.5);
            p.dls = 0.5 + 11.5 * u(rng);
            const double kick = u(rng) < 0.1 ? 0.0 : 5000.0 * u(rng);
            const double hold = u(rng) < 0.4 ? 20.0 + 300.0 * u(rng) : 300.0 + 8000.0 * u(rng);
            // The turn: theta degrees towards the toolface, ending below horizontal.
            const double theta = 3.0 + 80.0 * u(rng);
            const double tf = 360.0 * u(rng);
            const Turn turn = layTurn({p.north0, p.east0, p.tvd0}, p.inc0, p.azi0, kick, theta, tf, p.dls, hold);
            const double inc1 = turn.inc;
            if (!(inc1 > 1.0 && inc1 < 89.0))
                continue;
            p.tn = turn.target.n, p.te = turn.target.e, p.tz = turn.target.v;
            p.fixed = fixed;
            p.kick = fixed == SingleFixed::Kick ? kick : 123.0;
            p.hold = fixed == SingleFixed::Hold ? hold : 123.0;
            p.incT = fixed == SingleFixed::TargetInc ? inc1 : 12.3;
            PlanPath path(100.0);
            path.plpadd("Start", true, p.md0, p.inc0, p.azi0, p.tvd0, p.east0, p.north0);
            const zelkor::Status st = calcsingle(p, path);
            std::ostringstream what;
            what << "fixed " << int(fixed) << " start " << p.md0 << " " << p.inc0 << " " << p.azi0 << " at " << p.north0
                 << ", " << p.east0 << ", " << p.tvd0 << " rate " << p.dls << " kick " << kick << " theta " << theta
                 << " toolface " << tf << " hold " << hold;
            if (!st) {
                if (++reported <= 20)
                    ADD_FAILURE() << "refused: " << st.message().toStdString() << "\n  " << what.str();
                continue;
            }
            ++solved;
            // Re-surveyed from the start station, which keeps its position.
            const std::vector<PlanStation>& s = path.stations();
            std::vector<Point> at = resurvey(s);
            std::ostringstream fault;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double dn = at[i].north + p.north0, de = at[i].east + p.east0, dz = at[i].tvd + p.tvd0;
                if (!(s[i].inc >= 0.0 && s[i].inc <= 180.0))
                    fault << "inclination " << s[i].inc << "; ";
                if (i > 0 && !(s[i].depth > s[i - 1].depth))
                    fault << "MD " << s[i].depth << " after " << s[i - 1].depth << "; ";
                if (s[i].remark == "Target" && std::hypot(std::hypot(dn - p.tn, de - p.te), dz - p.tz) > kAimTolerance)
                    fault << "target missed by " << std::hypot(std::hypot(dn - p.tn, de - p.te), dz - p.tz) << "; ";
            }
            if (p.mdk < p.md0 - 0.001 || p.mde < p.mdk - 0.001 || p.mdt < p.mde - 0.001)
                fault << "key points out of order; ";
            if (fixed == SingleFixed::TargetInc && !(std::abs(p.inc1 - inc1) <= 0.01))
                fault << "inclination at the target " << p.inc1 << " for " << inc1 << "; ";
            fault << aimsHold(path, {"Target"}, n);
            if (!fault.str().empty() && ++reported <= 20)
                ADD_FAILURE() << fault.str() << "\n  " << what.str();
        }
    }
    EXPECT_EQ(reported, 0) << "of " << solved << " solved";
    EXPECT_GT(solved, 900);
}

namespace {

// Positions of the stations by the test's own minimum curvature, from the
// first station's position as given (the surface or a tie-in).
std::vector<V3> placed(const std::vector<PlanStation>& s) {
    const std::vector<Point> rel = resurvey(s);
    std::vector<V3> out;
    const V3 first{s.front().north, s.front().east, s.front().tvd};
    for (const Point& p : rel)
        out.push_back(s.front().depth < 0.1 ? V3{p.north, p.east, p.tvd} : add(first, {p.north, p.east, p.tvd}));
    return out;
}

const PlanStation* named(const std::vector<PlanStation>& s, const QString& remark, std::size_t* at = nullptr) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].remark == remark) {
            if (at)
                *at = i;
            return &s[i];
        }
    return nullptr;
}

// A station to start a section from: the surface, or anywhere down a hole
// (a tie-in) in any direction.
struct Start {
    double md = 0, inc = 0, azi = 0, tvd = 0, north = 0, east = 0;
};
Start drawStart(std::mt19937& rng, bool surface, double incLimit) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double azimuths[] = {0.0, 0.01, 90.0, 180.0, 270.0, 359.99};
    Start s;
    if (surface)
        return s;
    s.md = 1.0 + 5000.0 * u(rng);
    s.inc = incLimit * u(rng);
    s.azi = u(rng) < 0.5 ? azimuths[rng() % 6] : 360.0 * u(rng);
    s.tvd = s.md * u(rng);
    s.north = 4000.0 * (u(rng) - 0.5);
    s.east = 4000.0 * (u(rng) - 0.5);
    return s;
}

template <class Section> void startFrom(Section& c, const Start& s, PlanPath& path) {
    c.md0 = s.md, c.inc0 = s.inc, c.azi0 = s.azi, c.tvd0 = s.tvd, c.north0 = s.north, c.east0 = s.east;
    path.plpadd(s.md < 0.1 ? "Surface" : "Tie-in", true, s.md, s.inc, s.azi, s.tvd, s.east, s.north);
}

const char* limitName(SectionLimit l) {
    const char* names[] = {"MD length", "target MD", "TVD length", "target TVD", "target inclination",
                           "target azimuth"};
    return names[static_cast<int>(l)];
}

} // namespace

// A tangent from the surface or a station anywhere, in any direction (level
// and rising too), limited by a length or a depth laid out from a known
// length: it ends there.
TEST(PlanSectionSweep, EveryTangentEndsWhereItsLimitPutsIt) {
    std::mt19937 rng(20261219);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int solved = 0, reported = 0;
    for (int n = 0; n < 500; ++n) {
        PlanPath path(100);
        Tangent t;
        Start s = drawStart(rng, n % 5 == 0, 180.0);
        if (n % 7 == 1)
            s.inc = 90.0;
        startFrom(t, s, path);
        const double len = 10.0 + 8000.0 * u(rng);
        t.limit = static_cast<SectionLimit>(rng() % (s.inc == 90.0 ? 2 : 4));
        const double dtvd = len * cs(s.inc);
        t.x = t.limit == SectionLimit::LengthMd    ? len
              : t.limit == SectionLimit::TargetMd  ? s.md + len
              : t.limit == SectionLimit::LengthTvd ? dtvd
                                                   : s.tvd + dtvd;
        t.desc = "Tangent 9";
        const V3 end = add({s.north, s.east, s.tvd}, dir(s.inc, s.azi), len);
        std::ostringstream what;
        what << limitName(t.limit) << " " << t.x << " from " << s.md << " " << s.inc << "/" << s.azi << " length "
             << len;
        const zelkor::Status st = calc3dt(t, path);
        if (!st) {
            if (++reported <= 10)
                ADD_FAILURE() << "refused: " << st.message().toStdString() << "\n  " << what.str();
            continue;
        }
        ++solved;
        std::ostringstream fault;
        const std::vector<V3> at = placed(path.stations());
        std::size_t i = 0;
        if (!named(path.stations(), "Tangent 9", &i) || std::abs(path.stations()[i].depth - (s.md + len)) > 1e-6 ||
            distance(at[i], end) > kAimTolerance)
            fault << "no end at " << s.md + len << "; ";
        fault << aimsHold(path, {"Tangent 9"}, n);
        if (!fault.str().empty() && ++reported <= 10)
            ADD_FAILURE() << fault.str() << "\n  " << what.str();
    }
    EXPECT_EQ(reported, 0) << "of " << solved << " solved";
}

// A curve of constant toolface from the surface or a station anywhere,
// built forward from a known length: its inclination changes by cos(tf)
// per unit of dogleg and its azimuth by sin(tf) / sin(inc). Whatever limits
// it (a length, an MD, a TVD, an inclination or an azimuth taken from the
// curve's end), the solver writes that curve and ends at that length.
TEST(PlanSectionSweep, EveryCurveEndsOnItsLimit) {
    std::mt19937 rng(20261220);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int solved = 0, reported = 0;
    for (int n = 0; n < 600; ++n) {
        const bool vertical = n % 5 == 0;
        PlanPath path(100);
        ToolfaceCurve c;
        Start s = drawStart(rng, vertical && n % 10 == 0, 179.0);
        if (vertical)
            s.inc = 0.0;
        else
            s.inc = std::max(s.inc, 1.0);
        startFrom(c, s, path);
        const double edges[] = {0.0, 90.0, 180.0, -90.0};
        c.tf = u(rng) < 0.15 ? edges[rng() % 4] : 360.0 * u(rng) - 180.0;
        c.dls = 0.5 + 11.5 * u(rng);
        c.id = "9";
        const double k = c.dls / 100.0; // degrees per foot
        const double len = 20.0 + 6000.0 * u(rng);
        if (k * len > 350.0)
            continue;
        const double ctf = std::abs(cs(c.tf)) < 1e-12 ? 0.0 : cs(c.tf);
        // The curve's direction at md, by its law.
        // (A build from vertical runs on the radius of its rate, 5729.578 / rate.)
        auto incAt = [&](double md) {
            return vertical ? (md - s.md) * c.dls / kRadiusConstant * 180.0 / kPi : s.inc + ctf * k * (md - s.md);
        };
        auto aziAt = [&](double md) {
            if (vertical)
                return c.tf;
            if (ctf == 0.0)
                return s.azi + sn(c.tf) * k * (md - s.md) / sn(s.inc);
            return s.azi + std::tan(rad(c.tf)) * std::log(std::tan(rad(incAt(md)) / 2) / std::tan(rad(s.inc) / 2)) *
                               180.0 / kPi;
        };
        const double incEnd = incAt(s.md + len);
        if (!(incEnd > 0.5 && incEnd < 179.5))
            continue;
        // The stations the curve must write, placed by the test's own survey.
        std::vector<PlanStation> want(1);
        want[0].depth = s.md, want[0].inc = s.inc, want[0].azi = vertical ? c.tf : s.azi;
        want[0].tvd = s.tvd, want[0].north = s.north, want[0].east = s.east;
        for (double md = (std::trunc(s.md / 100.0) + 1.0) * 100.0; md < s.md + len; md += 100.0) {
            PlanStation w;
            w.depth = md, w.inc = incAt(md), w.azi = aziAt(md);
            want.push_back(w);
        }
        PlanStation last;
        last.depth = s.md + len, last.inc = incEnd, last.azi = aziAt(s.md + len);
        want.push_back(last);
        const V3 end = placed(want).back();
        // A limit the curve reaches once only: TVD while it stays below
        // horizontal, inclination where it changes, azimuth where it turns.
        std::vector<SectionLimit> limits{SectionLimit::LengthMd, SectionLimit::TargetMd};
        if (std::max(s.inc, incEnd) < 88.0)
            limits.insert(limits.end(), {SectionLimit::LengthTvd, SectionLimit::TargetTvd});
        if (std::abs(ctf) > 0.05 || vertical)
            limits.push_back(SectionLimit::TargetInc);
        if (!vertical && std::abs(sn(c.tf)) > 0.05 && std::abs(aziAt(s.md + len) - s.azi) > 0.1)
            limits.push_back(SectionLimit::TargetAzi);
        c.limit = limits[rng() % limits.size()];
        switch (c.limit) {
        case SectionLimit::LengthMd:
            c.x = len;
            break;
        case SectionLimit::TargetMd:
            c.x = s.md + len;
            break;
        case SectionLimit::LengthTvd:
            c.x = end.v - s.tvd;
            break;
        case SectionLimit::TargetTvd:
            c.x = end.v;
            break;
        case SectionLimit::TargetInc:
            c.x = incEnd;
            break;
        case SectionLimit::TargetAzi:
            c.x = aziAt(s.md + len); // unwrapped, as typed for a turn past north
            break;
        }
        std::ostringstream what;
        what.precision(10);
        what << limitName(c.limit) << " " << c.x << " from " << s.md << " " << s.inc << "/" << s.azi << " toolface "
             << c.tf << " rate " << c.dls << " length " << len;
        const zelkor::Status st = calc3dtf(c, path);
        if (!st) {
            if (++reported <= 10)
                ADD_FAILURE() << "refused: " << st.message().toStdString() << "\n  " << what.str();
            continue;
        }
        ++solved;
        std::ostringstream fault;
        const QString endName = vertical ? "End turn 9" : "End Turn 9";
        const std::vector<PlanStation>& got = path.stations();
        const std::vector<V3> at = placed(got);
        std::size_t i = 0;
        if (!named(got, endName, &i))
            fault << "no end station; ";
        else if (std::abs(got[i].depth - (s.md + len)) > 0.01 || distance(at[i], end) > kAimTolerance)
            fault << "ends at MD " << got[i].depth << ", " << distance(at[i], end) << " ft from its end; ";
        for (const PlanStation& w : got) {
            const double wrapped = std::remainder(w.azi - aziAt(w.depth), 360.0);
            if (w.depth > s.md && (std::abs(w.inc - incAt(w.depth)) > 1e-6 || std::abs(wrapped) > 1e-6))
                fault << "direction " << w.inc << "/" << w.azi << " at MD " << w.depth << "; ";
        }
        fault << aimsHold(path, {endName}, n);
        if (!fault.str().empty() && ++reported <= 10)
            ADD_FAILURE() << fault.str() << "\n  " << what.str();
    }
    EXPECT_EQ(reported, 0) << "of " << solved << " solved";
    EXPECT_GT(solved, 300);
}

// A chain of two to five targets laid out leg by leg from the surface: a run
// along the current direction (none now and then), a turn at the row's rate
// and a hold onto the target. Every chain is planned at the rows' own rates
// through every target, each kept as its own key point.
TEST(PlanMultiTargetSweep, EveryChainBuiltFromValidLegsReachesEveryTarget) {
    std::mt19937 rng(20261221);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int solved = 0, reported = 0;
    for (int n = 0; n < 200; ++n) {
        MultiTarget m;
        const int count = 2 + static_cast<int>(rng() % 4);
        V3 at{0, 0, 0};
        double inc = 0, azi = 0;
        for (int k = 0; k < count; ++k) {
            for (int tries = 0; tries < 100; ++tries) {
                const double kick = u(rng) < 0.25 ? 0.0 : 2000.0 * u(rng);
                const double rate = 0.5 + 11.5 * u(rng);
                const Turn turn =
                    layTurn(at, inc, azi, kick, 3.0 + 80.0 * u(rng), 360.0 * u(rng), rate, 20.0 + 3000.0 * u(rng));
                if (!(turn.inc > 1.0 && turn.inc < 89.0))
                    continue;
                m.rows.push_back({turn.target.n, turn.target.e, turn.target.v, rate, kick});
                at = turn.target;
                inc = turn.inc;
                azi = turn.azi;
                break;
            }
        }
        std::ostringstream what;
        what.precision(10);
        for (const TargetRow& r : m.rows)
            what << "\n  target " << r.north << ", " << r.east << ", " << r.tvd << " rate " << *r.rate << " hold "
                 << *r.kick;
        PlanPath path(100);
        std::vector<LegOutcome> legs;
        const zelkor::Status st = calcmt(m, path, legs);
        if (!st) {
            if (++reported <= 10)
                ADD_FAILURE() << "refused: " << st.message().toStdString() << what.str();
            continue;
        }
        ++solved;
        std::ostringstream fault;
        const std::vector<PlanStation>& s = path.stations();
        const std::vector<V3> pos = placed(s);
        if (s.front().remark != "Surface")
            fault << "no surface; ";
        double lastKey = -1;
        for (const PlanStation& st : s) {
            if (st.keypnt && st.depth < lastKey)
                fault << st.remark.toStdString() << " above the key point before it; ";
            lastKey = st.keypnt ? st.depth : lastKey;
        }
        for (std::size_t k = 0; k < m.rows.size(); ++k) {
            const QString id = QString::number(k + 1);
            std::size_t i = 0;
            const TargetRow& r = m.rows[k];
            if (!named(s, "Target" + id, &i) || !s[i].keypnt)
                fault << "no key point Target" << k + 1 << "; ";
            else if (distance(pos[i], {r.north, r.east, r.tvd}) > kAimTolerance)
                fault << "Target" << k + 1 << " missed by " << distance(pos[i], {r.north, r.east, r.tvd}) << "; ";
            if (legs[k].rate != *r.rate)
                fault << "leg " << k + 1 << " at rate " << legs[k].rate << "; ";
            if (!named(s, "End build" + id) || (*r.kick > 0.0) != (named(s, "Kick off" + id) != nullptr))
                fault << "leg " << k + 1 << " key points; ";
        }
        fault << aimsHold(path, {"Target1", "Target2"}, n);
        if (!fault.str().empty() && ++reported <= 10)
            ADD_FAILURE() << fault.str() << what.str();
    }
    EXPECT_EQ(reported, 0) << "of " << solved << " solved";
}
