// The stiff-string model of the bottom-hole assembly: beam nodes close to the
// bit, a three-dimensional frame stiffness of six degrees of freedom per node,
// the buoyed weight as loads, the lowest node pinned, solved by a banded
// Gauss-Jordan inversion. Everything it computes goes to "bhaprofile.txt".

#include "calc/inputchecks.h"
#include "calc/tadcalcs.h"

#include "data/hbqutils.h"
#include "data/sink.h"

#include <algorithm>
#include <cmath>

namespace zelkor::calc {

using data::floattext;
using data::inttext;

namespace {

// Forty nodes of six degrees of freedom give a 240 by 240 matrix, so the stiffness and its inverse
// hold 57,600 doubles each. modelNodes stops adding nodes at this count and tad_bhacalc clamps the
// requested count to it.
constexpr int kMaxBhaNodes = 40;
// An absolute threshold, compared with stiffness values that elementStiffness has already divided
// by 1e6. Changing that scale changes which columns count as having no pivot.
constexpr double kPivot = 1e-10;
// The matrix dumps grow with the square of the node count; the trace stops here.
constexpr std::size_t kBhaTraceLimit = 10u * 1024u * 1024u;

QString ft(double v, int width, int decimals) {
    return floattext(QVariant(v), width, decimals);
}
QString it(int v, int width) {
    return inttext(QVariant(v), width);
}
QString tr(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

// A square matrix, 1-based as the model numbers its degrees of freedom.
class Matrix {
public:
    // The elements start at zero, which the assembly in tad_bhacalc relies on when it adds to a
    // block. A size of 0 gives an empty matrix and the loops over it do nothing.
    explicit Matrix(int n = 0) : n_(n), v_(size_t(n) * size_t(n), 0.0) {}
    // Rows lie one after another: with n = 240, element (1, 1) is at index 0 and (2, 1) at index
    // 240. Both indices must be in 1..n, since nothing here checks them.
    double& operator()(int r, int c) { return v_[size_t(r - 1) * size_t(n_) + size_t(c - 1)]; }
    double operator()(int r, int c) const { return v_[size_t(r - 1) * size_t(n_) + size_t(c - 1)]; }
    int size() const { return n_; }
    void swapRows(int a, int b) {
        for (int c = 1; c <= n_; ++c)
            std::swap((*this)(a, c), (*this)(b, c));
    }
    static Matrix identity(int n) {
        Matrix m(n);
        for (int i = 1; i <= n; ++i)
            m(i, i) = 1.0;
        return m;
    }

private:
    int n_;
    std::vector<double> v_;
};

// The matrix dumps of a trace: they stop, with a line saying so, once the
// file holds 10 MB; the results after them are always written.
struct DumpGuard {
    TraceFile* out = nullptr;
    bool stopped = false;
    // Once the limit is reached the answer stays true, so the notice is written a single time. It
    // is also true when the trace file is not open, which spares the callers the formatting of
    // large matrices.
    bool full() {
        if (!stopped && out->size() >= kBhaTraceLimit) {
            stopped = true;
            out->line(QStringLiteral("Matrix dumps stopped at 10 MB"));
        }
        return stopped || !out->isOpen();
    }
};

// The working set of one inversion: a is reduced in place while inv, which starts as the identity,
// takes the same row operations. The fixed flags have n + 1 entries because index 0 is unused.
// tad_bhacalc fills the struct by position, so the order of the members matters.
struct Solver {
    Matrix a, inv;
    std::vector<bool> fixed; // 1-based
    TraceFile* out = nullptr;
    DumpGuard* guard = nullptr;

    bool isFixed(int i) const { return fixed[size_t(i)]; }
    void write(const QString& text) {
        if (!guard->full())
            out->line(text);
    }
    // Writes one line per row with a on the left and inv on the right. With marks set, entries in
    // a fixed row or column show as a star, because they are no part of the reduced system.
    void dump(bool marks) {
        const int n = a.size();
        for (int r = 1; r <= n && !guard->full(); ++r) {
            QString l = it(r, 3);
            for (const Matrix* m : {&a, &inv})
                for (int c = 1; c <= n; ++c)
                    l += QLatin1Char('\t') +
                         (marks && (isFixed(r) || isFixed(c)) ? QStringLiteral("*") : ft((*m)(r, c), 12, 4));
            out->line(l);
        }
        write(QString());
    }
};

// Banded Gauss-Jordan inversion of the free degrees of freedom; false, with
// the message text, when a column has no pivot.
bool invert(Solver& s, QString& message) {
    const int n = s.a.size();
    s.write(QStringLiteral("Inversion start"));
    s.dump(false);
    for (int c = 1; c <= n; ++c) {
        s.write(QStringLiteral("Left ") + it(c, 3));
        // A fixed column is never used as a pivot. Free rows are therefore combined with free
        // pivot rows alone, and the free entries of inv come out as if the fixed rows and columns
        // had been struck from the matrix.
        if (s.isFixed(c)) {
            s.dump(true);
            continue;
        }
        // The negated comparison also sends a NaN on the diagonal into the search for another row,
        // where a NaN fails the test again.
        if (!(std::abs(s.a(c, c)) > kPivot)) {
            int found = 0;
            for (int r = c; r <= n && !s.isFixed(r); ++r)
                if (std::abs(s.a(r, c)) > kPivot) {
                    found = r;
                    break;
                }
            if (found == 0) {
                // The trace keeps the text as written; the message is the user's language.
                s.out->line(QStringLiteral("Unable to invert column ") + it(c, 3));
                message = tr("Unable to invert column ") + it(c, 3);
                s.dump(true);
                return false;
            }
            // Both matrices must swap together. inv records the row operations done on a, and a
            // swap in one alone would break the relation between them.
            s.a.swapRows(c, found);
            s.inv.swapRows(c, found);
            s.write(QStringLiteral("Swapped rows ") + it(c, 3) + QStringLiteral(" and ") + it(found, 3));
            s.dump(true);
        }
        // The divisor is copied first because the loop starts at k = c and turns a(c, c) itself
        // into 1. In inv the whole row is divided, since its entries left of the pivot can be
        // nonzero.
        const double pivot = s.a(c, c);
        if (pivot != 1.0) {
            for (int k = c; k <= n; ++k)
                s.a(c, k) /= pivot;
            for (int k = 1; k <= n; ++k)
                s.inv(c, k) /= pivot;
        }
        // The frame couples a node only to its neighbours: twelve rows below the pivot.
        for (int r = c + 1; r <= std::min(c + 12, n); ++r) {
            // The factor is read before the entry is cleared. Within one element the farthest
            // coupling is eleven rows down, from the first freedom of the lower node to the sixth
            // of the upper one, so the window of twelve covers it.
            const double f = s.a(r, c);
            s.a(r, c) = 0.0;
            if (f == 0.0)
                continue;
            for (int k = c + 1; k <= n; ++k)
                s.a(r, k) -= f * s.a(c, k);
            for (int k = 1; k <= n; ++k)
                s.inv(r, k) -= f * s.inv(c, k);
        }
        s.dump(true);
    }
    // The second sweep clears what is left above the pivots. The pivots are already 1, so no
    // division is needed. Entries that a row operation adds to the right of column c are cleared
    // when the sweep reaches their own column.
    for (int c = 1; c <= n; ++c) {
        s.write(QStringLiteral("Right ") + it(c, 3));
        if (!s.isFixed(c)) {
            for (int r = 1; r < c; ++r) {
                const double f = s.a(r, c);
                if (f == 0.0)
                    continue;
                for (int k = c; k <= n; ++k)
                    s.a(r, k) -= f * s.a(c, k);
                for (int k = 1; k <= n; ++k)
                    s.inv(r, k) -= f * s.inv(c, k);
            }
        }
        s.dump(true);
    }
    return true;
}

// Euler-Bernoulli frame element of 12 degrees of freedom (two nodes of six).
void elementStiffness(const TadBhaNode& n, double k[13][13]) {
    for (int r = 0; r <= 12; ++r)
        for (int c = 0; c <= 12; ++c)
            k[r][c] = 0.0;
    // Feet become inches here. With EI = 3e9 and a 3 ft element, L is 36, a = 83.33, b = 13.89 and
    // c = 0.7716. The divisor 1e6 also sets the scale of the inverse, and with it that of the
    // displacements.
    const double L = n.len * 12.0;
    const double a = n.ymd * n.moi / L / 1e6;
    const double b = 6.0 * a / L;
    const double c = 2.0 * b / L; // 12 EI / L^3
    const double ax = n.area * n.ymd / L / 1e6;
    const double t = n.pmi * n.rig / L / 1e6;
    // Freedoms 1 and 2 are lateral, 3 is axial, 4 and 5 are bending rotations and 6 is twist; 7 to
    // 12 repeat them for the upper node. Each coupling is listed as (r, s) and (s, r), which keeps
    // the element symmetric. The two bending planes carry b with opposite signs.
    auto set = [&](std::initializer_list<std::pair<int, int>> at, double v) {
        for (auto [r, s] : at)
            k[r][s] = v;
    };
    set({{1, 1}, {2, 2}, {7, 7}, {8, 8}}, c);
    set({{1, 7}, {7, 1}, {2, 8}, {8, 2}}, -c);
    set({{3, 3}, {9, 9}}, ax);
    set({{3, 9}, {9, 3}}, -ax);
    set({{4, 4}, {5, 5}, {10, 10}, {11, 11}}, 4.0 * a);
    set({{4, 10}, {10, 4}, {5, 11}, {11, 5}}, 2.0 * a);
    set({{6, 6}, {12, 12}}, t);
    set({{6, 12}, {12, 6}}, -t);
    set({{1, 5}, {5, 1}, {1, 11}, {11, 1}, {4, 8}, {8, 4}, {8, 10}, {10, 8}}, b);
    set({{2, 4}, {4, 2}, {2, 10}, {10, 2}, {5, 7}, {7, 5}, {7, 11}, {11, 7}}, -b);
}

// Every hole and string boundary from the bit up to the surface.
void mergedProfile(TadState& s, double depth) {
    s.bhaPoints.clear();
    s.bhaPoints.reserve(s.hole.size() + s.strings.size() + 2);
    TadWalk w = tad_walkstart(s, depth);
    double lastLfb = 0.0;
    // A pass that does not end at the surface stops on a hole or string boundary and moves past
    // it, so the number of passes is limited by the two lists. The bound ends the loop whatever
    // they hold.
    const size_t bound = s.hole.size() + s.strings.size() + 4;
    for (size_t guard = 0; guard < bound; ++guard) {
        const double nd = std::max({w.holeBound, w.strBound, 0.0});
        // The walk has to move first, because interpstation works on the pair of survey stations
        // that tad_walkto selects.
        tad_walkto(s, w, nd);
        const wellbore::SurveyPoint p = s.path.interpstation(nd);
        TadBhaPoint pt;
        pt.depth = nd;
        pt.lfb = depth - nd;
        // The length reaches down to the previous point. For a bit at 10000 with boundaries at
        // 9988 and 9500, lfb is 12 and 500 and the lengths are 12 and 488. The hole and string
        // indices stored with a point belong to that stretch below it.
        pt.len = pt.lfb - lastLfb;
        lastLfb = pt.lfb;
        pt.tvd = p.tvd;
        pt.inc = p.inc;
        pt.azi = p.azi;
        pt.hx = w.hx;
        pt.sx = w.sx;
        s.bhaPoints.push_back(pt);
        if (nd <= 0.0)
            return;
        tad_walkpassed(s, w, depth, nd);
    }
}

// Beam nodes: 3 ft elements up to 12 ft from the bit, then about 20 and 100
// outside diameters, at most 40 nodes.
void modelNodes(TadState& s, double depth) {
    s.bhaNodeList.clear();
    double lfb = 0.0, target = 3.0;
    for (const TadBhaPoint& p : s.bhaPoints) {
        if (int(s.bhaNodeList.size()) >= kMaxBhaNodes)
            break;
        const TadStringNode& n = s.strings[size_t(p.sx)];
        const TadHoleNode& h = s.hole[size_t(p.hx)];
        if (p.lfb <= 12.0)
            target = 3.0;
        else if (p.lfb <= 500.0)
            target = 20.0 * n.pod / 12.0;
        else if (p.lfb <= 3000.0)
            target = 100.0 * n.pod / 12.0;
        // A boundary that coincides with the one below makes no element.
        if (!(p.len > 0.0))
            continue;
        // Truncation makes elements no shorter than the target, apart from a section that is
        // itself shorter. A 488 ft section with an 8 in body has a target of 13.33 ft and gives 36
        // elements of 13.56 ft. A zero diameter gives one element.
        const int count = target > 0.0 ? std::max(1, int(std::trunc(p.len / target))) : 1;
        const double el = p.len / count;
        const double area = 3.14159 / 4.0 * (n.pod * n.pod - n.pid * n.pid);
        // Buoyed weight per ft: the fluid difference acting on the bore plus the steel reduced by
        // the annulus fluid. With 10 ppg on both sides and steel of 65.5 the first term is 0, and
        // 100 lb/ft in air becomes 84.7.
        const double bw = 0.0408 * (n.fmw - h.amw) * n.aid * n.aid + (n.den > 0.0 ? 1.0 - h.amw / n.den : 1.0) * n.awt;
        for (int e = 0; e < count && int(s.bhaNodeList.size()) < kMaxBhaNodes; ++e) {
            lfb += el;
            TadBhaNode m;
            m.lfb = lfb;
            m.depth = depth - lfb;
            m.len = el;
            m.area = area;
            m.ped = std::max(n.tod, n.pod);
            m.ymd = n.ymd;
            m.moi = n.moi;
            m.pmi = 2.0 * n.moi;
            m.rig = n.rig;
            m.bw = bw;
            m.inc = p.inc;
            m.azi = p.azi;
            s.bhaNodeList.push_back(m);
        }
    }
}

} // namespace

// Loads the state for the stiff-string model. The settings are stored before the lists are built
// because tad_loadhole reads the depth and casing and tad_loadstring the joint length. The step is
// set after both lists, whose sizes it needs. The loaded flag is down until the end, so
// tad_bhacalc rejects a state whose load failed.
Status tad_bhaload(TadState& s, const TadInputs& in) {
    s.loaded = false;
    if (Status st = checktables(in, tr); !st)
        return st;
    if (Status st = checkinputs(in); !st)
        return st;
    s.in = in;
    s.hyd.reset();
    s.hydStatus = Status::success();
    s.calcDepth = in.scen.num("depth");
    s.casing = in.scen.num("casing");
    s.jointLen = in.scen.num("jointlen");
    s.central = in.scen.flag("central");
    s.rollers = in.scen.flag("rollers");
    s.hlflow = 0.0;
    s.hlfjet = s.hlfdrag = s.hlfecd = false;
    if (Status st = tad_loadhole(s); !st)
        return st;
    if (Status st = tad_loadstring(s); !st)
        return st;
    // The splits put string boundaries at the distances where modelNodes changes its target
    // length, so one section does not run across two element sizes.
    for (double at : {12.0, 500.0, 3000.0})
        tad_splitstring(s, at);
    tad_setdepth(s, in.scen.num("depth"));
    tad_setstep(s, in.scen.num("tcalcint"));
    if (Status st = tad_loadpath(s); !st)
        return st;
    tad_settorque(s, true);
    s.loaded = true;
    return Status::success();
}

void tad_setbhanodes(TadState& s, int n) {
    s.bhaNodes = n;
}

Status tad_bhacalc(TadState& s, double depth) {
    if (!s.loaded || s.stations.size() < 2 || s.hole.empty() || s.strings.empty())
        return Status::error(tr("No BHA data loaded"));
    if (Status st = checkbitdepth(depth); !st)
        return st;
    mergedProfile(s, depth);
    modelNodes(s, depth);
    const int nodes = std::clamp(s.bhaNodes, 0, kMaxBhaNodes);
    // The matrix is sized by the requested nodes, not by those built. When the string yields
    // fewer, the rows of the absent nodes stay zero and the inversion ends with its error message.
    const int built = std::min(nodes, int(s.bhaNodeList.size()));
    const int n = nodes * 6;

    TraceFile out = s.in.trace.open(QStringLiteral("bhaprofile.txt"));
    DumpGuard guard{&out};
    out.line(QStringLiteral("Merged profile"));
    out.line(QStringLiteral("No\tdepth\tlfb\tlen\ttvd\tinc\tazi\thole\tstring\tPipe OD"));
    for (size_t i = 0; i < s.bhaPoints.size(); ++i) {
        const TadBhaPoint& p = s.bhaPoints[i];
        out.line(it(int(i), 4) + '\t' + ft(p.depth, 8, 2) + '\t' + ft(p.lfb, 8, 2) + '\t' + ft(p.len, 8, 2) + '\t' +
                 ft(p.tvd, 8, 2) + '\t' + ft(p.inc, 8, 3) + '\t' + ft(p.azi, 8, 3) + '\t' + it(p.hx, 4) + '\t' +
                 it(p.sx, 4) + '\t' + ft(s.strings[size_t(p.sx)].pod, 7, 3));
    }
    out.line();
    out.line(QStringLiteral("Nodes"));
    out.line(QStringLiteral("No\tdepth\tlfb\tlen\tYoung mod\tMOI\tPolar MOI\tMod Rig\tbw\tinc\tazi"));
    for (int i = 0; i < nodes; ++i) {
        const TadBhaNode m = i < int(s.bhaNodeList.size()) ? s.bhaNodeList[size_t(i)] : TadBhaNode{};
        out.line(it(i, 4) + '\t' + ft(m.depth, 8, 2) + '\t' + ft(m.lfb, 8, 2) + '\t' + ft(m.len, 8, 2) + '\t' +
                 ft(m.ymd, 8, 0) + '\t' + ft(m.moi, 8, 3) + '\t' + ft(m.pmi, 8, 3) + '\t' + ft(m.rig, 8, 0) + '\t' +
                 ft(m.bw, 8, 2) + '\t' + ft(m.inc, 6, 2) + '\t' + ft(m.azi, 6, 2));
    }
    out.line();

    // Stiffness: the lower node's block accumulates, the rest of the element is set.
    Matrix K(n);
    double k[13][13];
    // Element e joins nodes e - 1 and e and takes its length and section from node e, so the built
    // nodes give one element fewer than their number.
    for (int e = 1; e < built; ++e) {
        elementStiffness(s.bhaNodeList[size_t(e)], k);
        const int p = 6 * (e - 1);
        for (int r = 1; r <= 12; ++r)
            for (int c = 1; c <= 12; ++c) {
                // The block of the lower node already holds the upper end of the element before,
                // so it is added to. Element 2 starts at offset 6 and covers rows 7 to 18, of
                // which 7 to 12 are shared with element 1.
                if (r <= 6 && c <= 6)
                    K(p + r, p + c) += k[r][c];
                else
                    K(p + r, p + c) = k[r][c];
            }
    }
    for (int r = 1; r <= n && !guard.full(); ++r) {
        QString l = it(r, 3);
        for (int c = 1; c <= n; ++c)
            l += QLatin1Char('\t') + (K(r, c) == 0.0 ? QString() : ft(K(r, c), 12, 0));
        out.line(l);
    }

    // Loads: half of each element's buoyed weight at either end, with the
    // fixed-end moment of its lateral part.
    std::vector<double> F(size_t(n) + 1, 0.0);
    for (int e = 1; e < built; ++e) {
        const TadBhaNode& m = s.bhaNodeList[size_t(e)];
        const double lateral = m.bw * m.len * data::sind(m.inc) / 2.0;
        const double axial = m.bw * m.len * data::cosd(m.inc) / 2.0;
        const double moment = lateral * m.len / 6.0;
        for (int node : {e - 1, e}) {
            F[size_t(6 * node + 1)] -= lateral;
            F[size_t(6 * node + 3)] -= axial;
        }
        // The moments at the two ends have opposite signs. At a node between two equal elements
        // they cancel, while the lateral and axial shares of both elements add up.
        F[size_t(6 * (e - 1) + 5)] -= moment;
        F[size_t(6 * e + 5)] += moment;
    }
    // The solver gets a copy of K and reduces it in place. K itself stays whole for the product
    // check further down.
    Solver solver{K, Matrix::identity(n), std::vector<bool>(size_t(n) + 1, false), &out, &guard};
    // The bit is pinned (no movement, no spin about the axis) and the string
    // above the top node holds it laterally in the hole. Pinning the bit's
    // three displacements alone leaves the assembly free to swing and twist
    // about the bit as a rigid body, and the stiffness cannot be inverted.
    if (nodes > 0) {
        for (int d : {1, 2, 3, 6})
            solver.fixed[size_t(d)] = true;
        const int top = 6 * (nodes - 1);
        solver.fixed[size_t(top + 1)] = solver.fixed[size_t(top + 2)] = true;
    }
    QString message;
    ++s.bhaInversions;
    // Zeros are set before the inversion, so fixed freedoms read as no movement and a failed
    // inversion does not leave the displacements of an earlier run.
    s.bhaDisplacement.assign(size_t(n), 0.0);
    if (!invert(solver, message))
        return Status::error(message);

    const Matrix& inv = solver.inv;
    auto mark = [&](int r, int c) { return solver.isFixed(r) || solver.isFixed(c); };
    if (!guard.full())
        out.line(QStringLiteral("Inverse ") + it(s.bhaInversions, 2));
    for (int r = 1; r <= n && !guard.full(); ++r) {
        QString l = it(r, 3);
        for (int c = 1; c <= n; ++c)
            l += QLatin1Char('\t') + (mark(r, c) ? QStringLiteral("*") : ft(inv(r, c), 12, 4));
        out.line(l);
    }
    if (!guard.full()) {
        out.line();
        out.line(QStringLiteral("Product"));
    }
    for (int r = 1; r <= n && !guard.full(); ++r) {
        QString l = it(r, 3);
        for (int c = 1; c <= n; ++c) {
            if (mark(r, c)) {
                l += QStringLiteral("\t*");
                continue;
            }
            // K times the inverse over the free freedoms gives ones on the diagonal and zeros
            // elsewhere when the inversion is accurate, so the trace shows its error directly.
            double sum = 0.0;
            for (int j = 1; j <= n; ++j)
                if (!solver.isFixed(j))
                    sum += K(r, j) * inv(j, c);
            l += QLatin1Char('\t') + ft(sum, 12, 6);
        }
        out.line(l);
    }
    out.line();
    for (int r = 1; r <= n; ++r) {
        if (solver.isFixed(r))
            continue;
        // Displacement is the free part of the inverse times the loads. The matrix and F count
        // from 1 and bhaDisplacement from 0, hence the r - 1 when it is stored.
        double d = 0.0;
        for (int c = 1; c <= n; ++c)
            if (!solver.isFixed(c))
                d += inv(r, c) * F[size_t(c)];
        s.bhaDisplacement[size_t(r - 1)] = d;
    }
    QString calc = QStringLiteral("Calc 1");
    for (int i = 0; i < nodes; ++i)
        calc += QLatin1Char('\t') + QString::number(i);
    out.line(calc);
    const char* loadNames[] = {"Fx", "Fy", "Fz", "Tx", "Ty", "Tz"};
    for (int d = 0; d < 6; ++d) {
        QString l = QString::fromLatin1(loadNames[d]);
        for (int i = 0; i < nodes; ++i)
            l += QLatin1Char('\t') + ft(F[size_t(6 * i + d + 1)], 12, 6);
        out.line(l);
    }
    out.line(QStringLiteral("Output"));
    const char* outNames[] = {"X", "Y", "Z", "ax", "ay", "az"};
    for (int d = 0; d < 6; ++d) {
        QString l = QString::fromLatin1(outNames[d]);
        for (int i = 0; i < nodes; ++i)
            l += QLatin1Char('\t') + ft(s.bhaDisplacement[size_t(6 * i + d)], 12, 6);
        out.line(l);
    }
    out.line();
    return Status::success();
}

} // namespace zelkor::calc
