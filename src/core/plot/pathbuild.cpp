/*
 * Turns the stored definition of a path plot into page-ready graphs with settled scales, held in
 * one shared state that the drawing code reads. build_pathplot reads the header, graph and curve
 * rows, and readscales takes the typed limits. build2d or build3d then fills what was left
 * automatic from the path tables and rounds the axes to whole increments. Overlaid graphs end up
 * with the scales of the graph beneath them, and a save writes back the limits that were
 * automatic. The 3-D view lives in the same state and must be set before a build, because
 * project_3d uses it to measure the extents.
 */
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/trigdeg.h"
#include "data/units.h"
#include "plot/buildsteps.h"
#include "plot/depthrows.h"
#include "plot/hbqplot.h"
#include "plot/pathplot.h"
#include "plot/plotframe.h"
#include "plot/plotstate.h"
#include "shell/context.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zelkor::plot {

using detail::DefRow;
using detail::plotrows;

// The one plot state, created on the first call. build_pathplot assigns over it in place, so a
// reference to the state itself stays good across a build, while references to its curves do not.
PathPlot& pathplot() {
    static PathPlot state;
    return state;
}

namespace {

using detail::fail;
using detail::isauto;

// The result goes to data::unitfactor and data::unitscale. The match is case-sensitive, so
// build_pathplot trims and upper-cases the type first; a type other than D or A, the 3-D one
// included, gets 1.
int xunitof(const QString& type) {
    if (type == QLatin1String("D"))
        return 8;
    if (type == QLatin1String("A"))
        return 9;
    return 1;
}

// The bounds start at 0, so an automatic 2-D range takes in zero: values from 500 to 900 give 0 to
// 900.
struct Extents {
    double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
};

// Widens e by the curve's two fields over the whole table (display units).
void curve_extents(const data::Dataset& ds, const PathCurve& c, double xfactor, double lnfac, Extents& e) {
    const int xi = ds.fieldIndex(c.xfield), yi = ds.fieldIndex(c.yfield);
    for (int r = 0; r < ds.physicalCount(); ++r) {
        // The two fields are taken apart: a row with no x value still widens the y range, and a
        // field missing from the table leaves its axis alone.
        if (xi >= 0) {
            const double x = ds.cellFloat(r, xi);
            if (!isauto(x)) {
                e.xlo = std::min(e.xlo, x * xfactor);
                e.xhi = std::max(e.xhi, x * xfactor);
            }
        }
        if (yi >= 0) {
            const double y = ds.cellFloat(r, yi);
            if (!isauto(y)) {
                e.ylo = std::min(e.ylo, y * lnfac);
                e.yhi = std::max(e.yhi, y * lnfac);
            }
        }
    }
}

// The box starts inside out, so the first station counted sets both ends of each range. The floor
// depth and the radius start at 0 and can only grow.
struct Box3d {
    double xlo = 99999, xhi = -99999, ylo = 99999, yhi = -99999;
    double floortvd = 0, radius = 0;
};

// The 3-D extents of one path table: projected stations beyond 1 % of the
// final reach, the deepest TVD and the largest reach.
void path_extents(const data::Dataset& ds, double lnfac, Box3d& b) {
    const int fd = ds.fieldIndex(QStringLiteral("tvd")), fn = ds.fieldIndex(QStringLiteral("north"));
    const int fe = ds.fieldIndex(QStringLiteral("east")), fr = ds.fieldIndex(QStringLiteral("reach"));
    if (fd < 0 || fn < 0 || fe < 0 || fr < 0)
        return;
    const std::vector<int> rows = pathrows(ds);
    if (rows.empty())
        return;
    double deepest = -1e300;
    // This pass comes first because the second one needs the depth of the whole path for its lower
    // bound.
    for (int r : rows)
        deepest = std::max(deepest, ds.cellFloat(r, fd));
    // The next full 1000 below the deepest station, in display units: 2345 gives 3000, and exactly
    // 3000 gives 4000.
    const double T = (std::trunc(deepest * lnfac / 1000) + 1) * 1000;
    // pathrows sorts by depth, so the last row is the end of the path. With a final reach of 2000
    // the stations within 20 of the well are passed over.
    const double threshold = 0.01 * ds.cellFloat(rows.back(), fr) * lnfac;
    for (int r : rows) {
        const double n = ds.cellFloat(r, fn), e = ds.cellFloat(r, fe), t = ds.cellFloat(r, fd),
                     re = ds.cellFloat(r, fr);
        if (isauto(n) || isauto(e) || isauto(t) || isauto(re))
            continue;
        const double north = n * lnfac, east = e * lnfac, tvd = t * lnfac, reach = re * lnfac;
        if (!(reach > threshold))
            continue;
        double X = 0, Y = 0;
        project_3d(X, Y, north, east, tvd);
        b.xlo = std::min(b.xlo, X);
        b.xhi = std::max(b.xhi, X);
        b.ylo = std::min(b.ylo, Y);
        // Y is the station's TVD less its shift up the page, so T - tvd + Y is the same station
        // dropped to depth T. The lower bound therefore holds the path's shadow as well as the
        // path.
        b.yhi = std::max(b.yhi, T - tvd + Y);
        b.floortvd = std::max(b.floortvd, tvd);
        b.radius = std::max(b.radius, reach);
    }
}

// The number of divisions a fraction of the page asks for: 20 across the whole.
int divisions(double fraction) {
    // Half the page gives 10 divisions. A sliver of 0.02 rounds to 0 and is raised to 1, so a
    // caller gets at least one division.
    return std::max(1, int(std::lround(20 * fraction)));
}

// An automatic increment: below -50 from the graph's size, from -50 to 0 the
// number of divisions is -inc; fewer than one division counts as automatic.
double autoincrement(double inc, double fraction, double lo, double hi) {
    if (inc > 0)
        return inc;
    // An increment of -8 asks for 8 divisions and -999 goes by the size of the graph. So does 0,
    // which gives n = 0 and is caught on the next line.
    const int n = inc < -50 ? divisions(fraction) : int(std::lround(-inc));
    return nice_increment(n < 1 ? divisions(fraction) : n, lo, hi);
}

// Moves both ends out to multiples of inc, which must be above zero, so callers settle the
// increment first. With inc 100, -250 to 250 becomes -300 to 300. A negative low end gains a full
// step even when it is already on a multiple: -200 becomes -300.
void roundaxis(double& lo, double& hi, double inc) {
    const double a = lo, b = hi;
    lo = std::trunc(a / inc) * inc;
    if (a < 0)
        lo -= inc;
    else
        lo = std::max(lo, 0.0);
    hi = std::trunc(b / inc) * inc;
    // An overshoot of up to a hundredth of a step adds no division: with inc 100, a top of 200.5
    // stays at 200, while 202 goes to 300.
    if (hi < b - 0.01 * inc)
        hi += inc;
}

void build3d(PathGraph& g, double lnfac) {
    const PathPlot& pp = pathplot();
    Box3d b;
    for (int c = g.firstcurve; c <= g.lastcurve; ++c) {
        const PathCurve& pc = pp.curves[size_t(c)];
        if (!pc.visible)
            continue;
        if (const data::Dataset* ds = pathtable(pc.path))
            path_extents(*ds, lnfac, b);
    }
    g.xmin = b.xlo, g.xmax = b.xhi, g.ymin = b.ylo, g.ymax = b.yhi;
    g.pathxlo = b.xlo, g.pathxhi = b.xhi;
    // The rings and the TVD scale need positive increments: anything else is automatic.
    if (!(g.xinc > 0))
        g.xinc = nice_increment(divisions(g.right - g.left), 0, b.radius);
    if (!(g.yinc > 0))
        g.yinc = nice_increment(divisions(g.top - g.bottom), 0, b.floortvd);
    g.xinc = safe_increment(g.xinc, divisions(g.right - g.left), 0, b.radius);
    g.yinc = safe_increment(g.yinc, divisions(g.top - g.bottom), 0, b.floortvd);
    // The floor lies strictly below the deepest station: with an increment of 500, both 3000 and
    // 3200 give 3500. The radius is stepped past the largest reach in the same way.
    g.floortvd = (std::trunc(b.floortvd / g.yinc) + 1) * g.yinc;
    g.radius = (std::trunc(b.radius / g.xinc) + 1) * g.xinc;
    const double elev = pp.view.elev3d;
    // A centred view is sized by the floor rings instead of the path. Their back edge can rise
    // above the surface: floor 1000, radius 3000 and elevation 0.5 give a top of -500 and a bottom
    // of 2500.
    if (pp.view.centre3d) {
        g.xmin = -g.radius;
        g.xmax = g.radius;
        g.ymin = std::min(g.floortvd - g.radius * elev, 0.0);
        g.ymax = g.floortvd + g.radius * elev;
    } else {
        // Truncation goes towards zero, so a whole step is added outwards to clear the path on
        // either side of zero: with a step of 100, -250 becomes -300, and 250 as a low end becomes
        // 100.
        g.ymin = (std::trunc(g.ymin / g.yinc) - 1) * g.yinc;
        g.xmin = (std::trunc(g.xmin / g.xinc) - 1) * g.xinc;
        g.ymax = (std::trunc(g.ymax / g.yinc) + 1) * g.yinc;
        g.xmax = (std::trunc(g.xmax / g.xinc) + 1) * g.xinc;
    }
}

void build2d(PathGraph& g, double lnfac) {
    const PathPlot& pp = pathplot();
    if (g.automatic) {
        Extents e;
        for (int c = g.firstcurve; c <= g.lastcurve; ++c) {
            const PathCurve& pc = pp.curves[size_t(c)];
            if (!pc.visible)
                continue;
            if (const data::Dataset* ds = pathtable(pc.path))
                curve_extents(*ds, pc, g.xfactor, lnfac, e);
        }
        // Must be read before the bounds are filled in below, since afterwards they no longer show
        // that they were automatic.
        const bool autox = isauto(g.xmin) && isauto(g.xmax);
        if (isauto(g.xmin))
            g.xmin = e.xlo;
        if (isauto(g.xmax))
            g.xmax = e.xhi;
        if (isauto(g.ymin))
            g.ymin = e.ylo;
        if (isauto(g.ymax))
            g.ymax = e.yhi;
        // With no spread in x, as for a path with no sideways movement, the axis would have zero
        // width; 0 to 0 becomes 0 to 100. A limit that was typed in is not widened here.
        if (autox && !(g.xmax > g.xmin)) {
            if (g.xmin > 0)
                g.xmin = 0;
            if (g.xmax < 100)
                g.xmax = 100;
        }
        // Type P gets the same span both ways, so the shorter range grows evenly about its middle:
        // x 0 to 400 with y 0 to 100 gives y -150 to 250. This comes before the increments, which
        // depend on the final ranges.
        if (g.type == QLatin1String("P")) {
            const double dx = g.xmax - g.xmin, dy = g.ymax - g.ymin;
            if (dy < dx) {
                g.ymin -= (dx - dy) * 0.5;
                g.ymax = g.ymin + dx;
            } else {
                g.xmin -= (dy - dx) * 0.5;
                g.xmax = g.xmin + dy;
            }
        }
        g.xinc = autoincrement(g.xinc, g.right - g.left, g.xmin, g.xmax);
        g.yinc = autoincrement(g.yinc, g.top - g.bottom, g.ymin, g.ymax);
    }
    // A typed increment that would give an unbounded axis falls back to an automatic one.
    g.xinc = safe_increment(g.xinc, divisions(g.right - g.left), g.xmin, g.xmax);
    g.yinc = safe_increment(g.yinc, divisions(g.top - g.bottom), g.ymin, g.ymax);
    // Rounding comes last because it works in whole steps of the increment settled just above.
    roundaxis(g.xmin, g.xmax, g.xinc);
    roundaxis(g.ymin, g.ymax, g.yinc);
}

// Needs g.xfactor, so the caller sets the type and its unit first. One open limit or increment is
// enough to make the graph automatic; the limits that were given are still kept by build2d.
void readscales(PathGraph& g, const DefRow& row, const data::UnitSystem& u) {
    const double lnfac = u.lnfac();
    g.automatic = false;
    const auto bound = [&](const char* f, double factor, bool low) {
        const double v = row.f(f);
        if (isauto(v)) {
            g.automatic = true;
            // Marks the bound as open for build2d, which tests for this value; it is not
            // converted, as a factor would spoil the mark.
            return -999.0;
        }
        return low ? given_min(v * factor) : given_max(v * factor);
    };
    const auto increment = [&](const char* f, double factor) {
        const double v = row.f(f);
        if (v <= 0) {
            g.automatic = true;
            // Returned without conversion, because zero or less is a request for a number of
            // divisions and not a length.
            return v;
        }
        return tidy_increment(v * factor);
    };
    // Fixed scales convert by the true factors (plotframe.h).
    g.xmin = bound("xmin", g.xfactor, true);
    g.xmax = bound("xmax", g.xfactor, false);
    g.ymin = bound("ymin", lnfac, true);
    g.ymax = bound("ymax", lnfac, false);
    g.xinc = increment("xinc", g.xfactor);
    g.yinc = increment("yinc", lnfac);
}

void copyscales(PathGraph& to, const PathGraph& from) {
    to.xmin = from.xmin, to.xmax = from.xmax, to.xinc = from.xinc;
    to.ymin = from.ymin, to.ymax = from.ymax, to.yinc = from.yinc;
}

// Runs after the overlays have shared their scales, so the stored numbers are the ones the page
// uses. Once written, they read back as fixed limits on the next build.
void writeback(const QString& code, const data::UnitSystem& u) {
    PathPlot& pp = pathplot();
    data::Dataset* gph = data::store().find(QStringLiteral("pplgph"));
    if (!gph || !gph->active())
        return;
    bool changed = false;
    for (int n = 1; n <= pp.count; ++n) {
        PathGraph& g = pp.graphs[size_t(n)];
        // An overlay has no scales of its own to store: they are saved through the row of the
        // graph it lies on.
        if (g.overlay != 0 || g.graph < 1)
            continue;
        const std::vector<DefRow> rows = plotrows(QStringLiteral("pplgph"), code, g.graph);
        if (rows.empty())
            continue;
        const int r = rows.front().phys;
        // The graph holds display units, so each value is divided by the factor that readscales
        // multiplied it by.
        const std::pair<const char*, double> vals[] = {{"xmin", g.xmin / g.xfactor}, {"xmax", g.xmax / g.xfactor},
                                                       {"xinc", g.xinc / g.xfactor}, {"ymin", g.ymin / u.lnfac()},
                                                       {"ymax", g.ymax / u.lnfac()}, {"yinc", g.yinc / u.lnfac()}};
        // Only what was automatic: a fixed scale keeps its stored numbers, so
        // reading it in another unit system and back gives the same page.
        for (const auto& [f, v] : vals) {
            const int fi = gph->fieldIndex(QString::fromLatin1(f));
            // The second letter separates the increments (xinc, yinc) from the limits (xmin, ymax
            // and so on), which have different marks for automatic.
            const bool increment = f[1] == 'i';
            const bool automatic = fi >= 0 && (increment ? gph->cellFloat(r, fi) <= 0 : isauto(gph->cellFloat(r, fi)));
            if (automatic && gph->cellFloat(r, fi) != v) {
                gph->setCell(r, fi, v);
                changed = true;
            }
        }
        g.automatic = false;
    }
    // A plot whose cells all kept their values is not saved again.
    if (!changed)
        return;
    gph->mergeChangeLog();
    const Status st = data::savescen(*gph, QStringLiteral("pplgph"));
    if (!st)
        data::showmessage(st.message());
}

} // namespace

// The result belongs to the store. It is nullptr for an unknown letter and for a table that is
// absent or not active, so callers must test it.
data::Dataset* pathtable(const QString& letter) {
    const QString l = letter.trimmed().toUpper();
    const char* name = l == QLatin1String("C")   ? "path"
                       : l == QLatin1String("P") ? "planpath"
                       : l == QLatin1String("A") ? "actpath"
                                                 : nullptr;
    if (!name)
        return nullptr;
    data::Dataset* ds = data::store().find(QString::fromLatin1(name));
    return ds && ds->active() ? ds : nullptr;
}

// Returns row numbers and leaves the table itself in its own order. The sort is stable, so
// stations at equal depth keep their table order; without a depth field the rows come as stored.
std::vector<int> pathrows(const data::Dataset& ds) {
    std::vector<int> rows(size_t(std::max(0, ds.physicalCount())));
    std::iota(rows.begin(), rows.end(), 0);
    const int fd = ds.fieldIndex(QStringLiteral("depth"));
    if (fd >= 0)
        std::stable_sort(rows.begin(), rows.end(),
                         [&](int a, int b) { return ds.cellFloat(a, fd) < ds.cellFloat(b, fd); });
    return rows;
}

void set_3dview(bool centre, float rotation, float elevation) {
    View3d& v = pathplot().view;
    v.rot3d = rotation;
    // project_3d multiplies the floor's up-page direction by this value: 0 shows the floor edge-on
    // as a line, 1 shows its rings round.
    v.elev3d = data::limitsingle(elevation, 0, 1);
    v.centre3d = centre;
}

// Results are in the units of the input, with y growing down the page. With rotation 0 and
// elevation 0.5, a point 100 north at TVD 1000 has angle 90, so x is 0 and y is 1000 - 100 * 0.5 =
// 950.
void project_3d(double& x, double& y, double north, double east, double tvd) {
    const View3d& v = pathplot().view;
    const double r = std::sqrt(north * north + east * east);
    double theta;
    // Due north and due south are set directly. A point on the well's own axis also comes here;
    // its radius of 0 makes the angle irrelevant.
    if (east == 0)
        theta = north >= 0 ? 90 : 270;
    else
        theta = data::atan2d(north, east);
    const double phi = theta - v.rot3d;
    x = r * data::cosd(phi);
    y = tvd - r * data::sind(phi) * v.elev3d;
}

// Wraps once, so the rotation should already lie in 0 to 360 and the step be smaller than a full
// turn: 350 + 15 gives 5, and 5 - 15 gives 350.
float pathrotation(float rotation, float step) {
    float r = rotation + step;
    if (r >= 360)
        r -= 360;
    if (r < 0)
        r += 360;
    return r;
}

bool build_pathplot(const QString& codeIn, bool save) {
    const QString code = data::rtrim(codeIn);
    PlotEngine& e = plotengine();
    PathPlot& pp = pathplot();
    shell::Context& ctx = shell::context();

    detail::readtitleblock(e);
    // No printer is normal here: the page then comes from the virtual page.
    const data::UnitSystem& u = data::units();
    e.lnfac = u.lnfac();
    e.lnscl = u.lnscl();
    e.lnlab = u.lnlab();
    detail::WaitCursor wait;

    const std::vector<DefRow> hdrs = plotrows(QStringLiteral("pplhdr"), code);
    if (code.isEmpty() || hdrs.empty())
        return fail(data::translatetext(QStringLiteral("Path Plot definition not found for")) + QLatin1Char(' ') +
                    code);
    e.landscape = data::alltrim(hdrs.front().s("orient")) == QLatin1String("L");
    reset_plotstate();
    e.graphcount = 0;
    // The view is the user's setting and not part of the stored definition, so it is carried over
    // the reset. build3d needs it back before the first graph is measured.
    const View3d view = pp.view;
    pp = PathPlot{};
    pp.view = view;

    for (const DefRow& row : plotrows(QStringLiteral("pplgph"), code)) {
        if (pp.count >= kMaxGraphs)
            return fail(data::translatetext(QStringLiteral("Maximum of 20 graphs are allowed per plot")));
        // Graphs are numbered from 1 in row order, and overlay refers to this position, not to the
        // row's graph number.
        const int n = ++pp.count;
        PathGraph& g = pp.graphs[size_t(n)];
        g.graph = row.i("graph");
        if (g.graph < 1) {
            --pp.count; // a row numbered below 1 is no graph
            continue;
        }
        g.overlay = row.i("overlay");
        // An overlay may only point at an earlier graph, whose box and legend are already filled
        // in; anything else becomes a graph in its own right.
        if (g.overlay >= n || g.overlay < 0)
            g.overlay = 0;
        if (g.overlay == 0) {
            g.top = row.f("toppc") / 100, g.bottom = row.f("botpc") / 100;
            g.left = row.f("leftpc") / 100, g.right = row.f("rightpc") / 100;
            g.grid = row.b("grid");
            g.xtitle = row.s("xtitle");
            g.ytitle = row.s("ytitle");
            g.legpos = data::alltrim(row.s("legpos")).toUpper();
            g.legrows = row.i("legrows");
            g.xtick = row.i("xtick");
            g.ytick = row.i("ytick");
        } else {
            const PathGraph& o = pp.graphs[size_t(g.overlay)];
            g.top = o.top, g.bottom = o.bottom, g.left = o.left, g.right = o.right;
            g.legpos = o.legpos, g.legrows = o.legrows;
            g.grid = false;
        }
        // The order matters from here: the type picks the unit, the unit gives the factor, and
        // readscales multiplies by that factor.
        g.type = data::alltrim(row.s("type")).toUpper();
        g.xunit = xunitof(g.type);
        g.xfactor = data::unitfactor(g.xunit);
        g.xscalefac = data::unitscale(g.xunit);
        readscales(g, row, u);
        for (const DefRow& c : plotrows(QStringLiteral("pplcrv"), code, g.graph)) {
            // The curve table holds 50 curves a plot; further rows are not read.
            if (int(pp.curves.size()) >= kMaxPathCurves)
                break;
            pp.curves.push_back({g.graph, c.i("no"), data::alltrim(c.s("path")).toUpper(), data::alltrim(c.s("xfield")),
                                 data::alltrim(c.s("yfield")), c.b("visible")});
            // Curves of the whole plot share one list, and a graph owns the run from firstcurve to
            // lastcurve. The run is unbroken because a graph's rows are read in one go; a last
            // index below the first means no curves yet.
            if (g.lastcurve < g.firstcurve)
                g.firstcurve = int(pp.curves.size()) - 1;
            g.lastcurve = int(pp.curves.size()) - 1;
        }
        if (g.type == QLatin1String("3"))
            build3d(g, u.lnfac());
        else
            build2d(g, u.lnfac());
        // The overlay hands its scales down to its graph, so with several overlays the last row
        // decides for them all.
        if (g.overlay != 0)
            copyscales(pp.graphs[size_t(g.overlay)], g);
    }
    // Overlays share the scales their graph settled last.
    for (int n = 2; n <= pp.count; ++n) {
        PathGraph& g = pp.graphs[size_t(n)];
        if (g.overlay != 0) {
            const PathGraph& o = pp.graphs[size_t(g.overlay)];
            copyscales(g, o);
            g.floortvd = o.floortvd, g.radius = o.radius;
        }
    }
    if (save)
        writeback(code, u);

    e.graphcount = pp.count;
    plotsetorientation(e.landscape ? 1 : 0);
    // Set once the build has succeeded. draw_pathplot compares this state and the plot code to
    // decide whether it can draw without building again.
    e.state = 2;
    e.plotcode = code;
    ctx.pplot = code;
    return true;
}

} // namespace zelkor::plot
