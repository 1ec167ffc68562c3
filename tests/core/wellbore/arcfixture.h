#pragma once

// Reference well paths built from exact geometry, independent of the survey
// code under test: circular arcs in 3D (start point, start tangent, unit
// normal, radius) and straight holds, joined tangent to tangent. A survey
// sampled from such a path must give back the path's positions by minimum
// curvature, whatever the arc's orientation.

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace zelkor::wellbore::test {

using V3 = std::array<double, 3>; // north, east, down

inline constexpr double kRad = std::numbers::pi / 180.0;

inline V3 add(V3 a, V3 b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
inline V3 scale(V3 a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}
inline double dot3(V3 a, V3 b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline V3 tangentOf(double incDeg, double aziDeg) {
    const double i = incDeg * kRad, a = aziDeg * kRad;
    return {std::sin(i) * std::cos(a), std::sin(i) * std::sin(a), std::cos(i)};
}

// The unit normal that turns a tangent of this inclination and azimuth
// towards the given toolface (0 build, 90 right, 180 drop, 270 left).
inline V3 normalOf(double incDeg, double aziDeg, double toolfaceDeg) {
    const double i = incDeg * kRad, a = aziDeg * kRad, tf = toolfaceDeg * kRad;
    const V3 high{std::cos(i) * std::cos(a), std::cos(i) * std::sin(a), -std::sin(i)};
    const V3 right{-std::sin(a), std::cos(a), 0.0};
    return add(scale(high, std::cos(tf)), scale(right, std::sin(tf)));
}

struct RefPoint {
    double md, inc, azi, tvd, north, east;
};

// One piece of a reference path: from md0 over length, a circular arc of the
// given radius in the plane of t0 and n0, or a straight hold when the radius
// is 0.
struct ArcPiece {
    double md0;
    double length;
    V3 p0; // start position
    V3 t0; // unit start tangent
    V3 n0; // unit normal, at right angles to t0
    double radius;

    V3 tangentAt(double s) const {
        if (radius == 0.0)
            return t0;
        const double phi = s / radius;
        return add(scale(t0, std::cos(phi)), scale(n0, std::sin(phi)));
    }
    V3 positionAt(double s) const {
        if (radius == 0.0)
            return add(p0, scale(t0, s));
        const double phi = s / radius;
        return add(p0, add(scale(t0, radius * std::sin(phi)), scale(n0, radius * (1.0 - std::cos(phi)))));
    }
    RefPoint at(double md) const {
        const double s = md - md0;
        const V3 t = tangentAt(s);
        const V3 p = positionAt(s);
        double azi = std::atan2(t[1], t[0]) / kRad;
        if (azi < 0.0)
            azi += 360.0;
        return {md, std::atan2(std::hypot(t[0], t[1]), t[2]) / kRad, azi, p[2], p[0], p[1]};
    }
};

// A path of pieces joined tangent to tangent. Each piece is given by its
// length, its severity (degrees per 100 ft, 0 for a hold) and the toolface at
// its start.
class RefPath {
public:
    RefPath(double md0, double inc0, double azi0, V3 p0 = {0.0, 0.0, 0.0}) : md_(md0), p_(p0) {
        t_ = tangentOf(inc0, azi0);
    }
    // A piece turning with a normal given directly (used where the start
    // tangent is vertical and has no high side).
    RefPath& addWithNormal(double length, double dls, V3 normal) {
        const double radius = dls == 0.0 ? 0.0 : 100.0 / (dls * kRad);
        pieces_.push_back({md_, length, p_, t_, normal, radius});
        const ArcPiece& a = pieces_.back();
        p_ = a.positionAt(length);
        t_ = a.tangentAt(length);
        // Keep the tangent a unit vector over many pieces.
        t_ = scale(t_, 1.0 / std::sqrt(dot3(t_, t_)));
        md_ += length;
        return *this;
    }
    RefPath& add(double length, double dls, double toolface) {
        const double inc = std::atan2(std::hypot(t_[0], t_[1]), t_[2]) / kRad;
        const double azi = std::atan2(t_[1], t_[0]) / kRad;
        return addWithNormal(length, dls, normalOf(inc, azi, toolface));
    }

    double startMd() const { return pieces_.front().md0; }
    double endMd() const { return md_; }

    RefPoint at(double md) const {
        for (const ArcPiece& a : pieces_)
            if (md <= a.md0 + a.length)
                return a.at(md);
        return pieces_.back().at(md);
    }

    // Station depths: every `step` from the start plus every piece boundary,
    // so that each interval lies on one piece.
    std::vector<double> stationDepths(double step) const {
        std::vector<double> mds;
        for (const ArcPiece& a : pieces_) {
            for (int k = 0; k * step < a.length - 1e-9; ++k)
                mds.push_back(a.md0 + k * step);
        }
        mds.push_back(md_);
        return mds;
    }

private:
    std::vector<ArcPiece> pieces_;
    double md_;
    V3 p_;
    V3 t_;
};

// A 20,000 ft well: vertical to 1500, a kick-off and build, a turn across
// north, a hold, a drop, a hold, a build to horizontal and on past it.
inline RefPath longWell() {
    RefPath path(0, 0, 0);
    path.add(1500, 0, 0)
        .addWithNormal(1500, 2.5, tangentOf(90, 320))
        .add(2000, 1.5, 75)
        .add(4000, 0, 0)
        .add(1800, 2.0, 190)
        .add(3000, 0, 0)
        .add(2500, 3.0, 350)
        .add(3700, 0.8, 20);
    return path;
}

} // namespace zelkor::wellbore::test
