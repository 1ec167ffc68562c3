#pragma once

// The pieces the engines' node walks share: the profile step sized from the
// node arrays, the survey path extended down to the calculation depth, the
// first node above a depth, the boundaries a section walk moves up through,
// and what the hydraulics and swab/surge loads read alike from a string row.
//
// Every routine does its floating-point operations in the order the engines
// always have, so their results stay the same to the last bit.

#include "calc/calcinputs.h"
#include "data/status.h"
#include "wellbore/pathcalcs.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace zelkor::calc {

// The profile step of a walk over `holes` hole and `strings` string nodes: the
// smallest multiple of first (growstep) that keeps a profile down to depth
// within 2000 points, each node array counting as the capacity it would have
// (100, growing by 100).
double nodestep(double first, double depth, std::size_t holes, std::size_t strings);

// How the straight extension below the last station multiplies: the
// hydraulics and torque and drag take (direction x sin inc) x length, swab and surge
// (length x sin inc) x direction. Each engine keeps its own order.
enum class PathExtension { DirectionFirst, LengthFirst };

// The stations of the inputs as an engine walks them: a station at the
// surface when the first lies below it, every station, then straight on along
// the last station's direction down to depth when the path ends above it. No
// stations, no path.
void loadenginepath(std::vector<wellbore::SurveyPoint>& path, const std::vector<SurveyStation>& stations, double depth,
                    PathExtension order);

// The first node, from the deepest (index 0), whose top (the member `top`)
// lies above depth; the last node when none does. The list is not empty.
template <class Node> int nodeabove(const std::vector<Node>& nodes, double depth, double Node::*top = &Node::depth) {
    const int last = int(nodes.size()) - 1;
    int i = 0;
    while (i < last && !(nodes[std::size_t(i)].*top < depth))
        ++i;
    return i;
}

// A section walk's boundary once the walk has reached `at` (within 0.01 ft):
// the top of the next node up, topOf(index + 1), or the surface after the last
// node; index follows.
template <class Top> void moveboundary(double at, int& index, int last, double& bound, Top topOf) {
    if (at <= bound + 0.01)
        bound = index < last ? topOf(++index) : 0.0;
}

// The five cases min, min + inc ... min + 4 inc.
inline std::array<double, 5> stepseries(double min, double inc) {
    std::array<double, 5> values{};
    for (int k = 0; k < 5; ++k)
        values[std::size_t(k)] = min + k * inc;
    return values;
}

// The mud-weight and rheology factors of the case series (percent changes).
struct MudFactors {
    std::array<double, 5> mw{}, rheo{};
};
MudFactors mudfactors(const std::array<double, 5>& mwSeries, const std::array<double, 5>& rheoSeries);

// Calls f on every node of each list in turn (the hole nodes, then the
// string nodes): a case series or a reset that both lists take.
template <class F, class... Lists> void eachnode(F f, Lists&... lists) {
    auto visit = [&f](auto& nodes) {
        for (auto& n : nodes)
            f(n);
    };
    (visit(lists), ...);
}

// Every node of the lists (hole and string) takes the factors of the mud series.
template <class... Lists>
void applymudseries(const std::array<double, 5>& mwSeries, const std::array<double, 5>& rheoSeries, Lists&... lists) {
    const MudFactors f = mudfactors(mwSeries, rheoSeries);
    eachnode(
        [&f](auto& n) {
            n.mw = f.mw;
            n.rheo = f.rheo;
        },
        lists...);
}

// What a profile point of the hydraulics and swab/surge profiles shows of its
// section's case as it is: the four gradients, the velocities and Reynolds
// numbers of body and tool joint, bore and annulus.
template <class ProfCase, class SectCase> void copysectionflow(ProfCase& c, const SectCase& sc) {
    c.hpa = sc.hpa;
    c.hpp = sc.hpp;
    c.fpa = sc.fpa;
    c.fpp = sc.fpp;
    c.pre = sc.pre;
    c.are = sc.are;
    c.prej = sc.prej;
    c.arej = sc.arej;
    c.pvel = sc.pvel;
    c.avel = sc.avel;
    c.pvelj = sc.pvelj;
    c.avelj = sc.avelj;
}

// A case factor as the engines apply it: 0 or less reads 1.
inline double factorOrOne(double f) {
    return f > 0.0 ? f : 1.0;
}

// An equivalent density of a pressure at a vertical depth; at the surface
// (TVD 0) the mud weight.
inline double equivalentdensity(double pressure, double tvd, double mudWeight) {
    return tvd > 0.0 ? pressure / (0.052 * tvd) : mudWeight;
}

// The share of a string row's length its centralisers take by their mode
// ('T' over the row's length, 'J' per item, 'C' per item by count); 0 for
// any other mode.
double centraliserfraction(QChar mode, int qty, double clen, double length, double itemLength);

// The junk-slot checks of a string row in the hydraulics and swab/surge
// loads: a bladed section needs a junk slot area, a junk slot area needs
// blades, and the bit needs one. name: the row's sequence and description.
Status checkjunkslots(bool bit, double jsa, double bladeFraction, const QString& name);

} // namespace zelkor::calc
