#pragma once

// Path plots: plan views, vertical sections, reach, unwrapped length, doglegs
// and angles against depth, and a three-dimensional view of the scenario's
// well paths (`path` "C", `planpath` "P", `actpath` "A"), up to 20 graphs and
// 50 curves a page. Defined by the scenario tables pplhdr (page), pplgph
// (graphs) and pplcrv (curves); the standard definitions come from
// pathwriters.h.
//
// As every plot of the engine (plotstate.h), in two steps:
//
//   set_3dview(centre, rotation, elevation)   the view of 3-D graphs for the
//                          next build and drawing (kept until changed)
//   build_pathplot(code)   reads the definition, settles every graph's ranges
//                          (automatic ones from the path tables, given ones
//                          rounded to their increments), writes them back into
//                          pplgph (saved) and leaves plot state 2 with current
//                          plot code `code`. False after its one message.
//   draw_pathplot(code)    draws the page (plotbegin ... plotend) on the
//                          drawing layer's current canvas and mode; builds
//                          first unless the engine holds this path plot. Use it
//                          as a PageDrawer: [code] { draw_pathplot(code); }
//
// Graph types (pplgph `type`): "P" plan (east across, north up; the automatic
// ranges are made equal), "3" the 3-D view, "D" dogleg against depth, "A" an
// angle against depth, anything else a horizontal length against TVD.
//
// The 3-D view projects a station obliquely: with r its horizontal distance
// from the well head and theta its direction (atan2 of north over east),
// phi = theta - rotation, x = r cos phi, y = TVD - r sin phi x elevation.
// Rotation 0 puts north up the page; elevation 0 looks from the side (the
// floor rings collapse onto the floor line), 1 looks down so steeply that the
// floor rings are circles.
//
// Definition rows are read by code and graph directly, never through a filter
// made from the code. The path tables are read in depth order without moving
// their cursors or changing their index.

#include "data/dataset.h"

#include <QString>

#include <array>
#include <vector>

namespace zelkor::plot {

inline constexpr int kMaxPathCurves = 50;

// One graph of the built path plot, display units.
struct PathGraph {
    int graph = 0;   // pplgph `graph`
    int overlay = 0; // position of the graph whose frame and scales this one shares; 0 none
    double top = 1, bottom = 0, left = 0, right = 1; // fractions of the graph area
    bool grid = false;
    QString xtitle, ytitle, legpos;
    int legrows = 1, xtick = 0, ytick = 0;
    QString type;                       // upper case
    int firstcurve = 0, lastcurve = -1; // indices into PathPlot::curves
    int xunit = 1;                      // unit category of x: 1 length, 8 dogleg, 9 angle
    double xfactor = 1, xscalefac = 1;
    bool automatic = false;
    double xmin = 0, xmax = 0, xinc = 0, ymin = 0, ymax = 0, yinc = 0;
    double floortvd = 0, radius = 0;  // 3-D: floor depth and outermost ring
    double pathxlo = 0, pathxhi = 0;  // 3-D: the paths' projected extent across the page (before centring)
    double ox = 0, oy = 0, scale = 0; // 3-D: page position of the well head, inches per unit (set by the drawer)
};

struct PathCurve {
    int graph = 0, no = 0;
    QString path; // "C", "P" or "A" (upper case)
    QString xfield, yfield;
    bool visible = false;
};

struct View3d {
    float rot3d = 0;    // degrees
    float elev3d = 0.5; // 0 .. 1
    bool centre3d = false;
};

struct PathPlot {
    int count = 0;                      // graphs read
    std::array<PathGraph, 21> graphs{}; // 1-based
    std::vector<PathCurve> curves;      // at most kMaxPathCurves, in reading order
    int axisfontsize = 10;
    View3d view; // not reset by a build
};

PathPlot& pathplot();

// save false: the settled scales are not written into pplgph (an animation
// builds at every tick and saves once when it stops).
bool build_pathplot(const QString& code, bool save = true);
void draw_pathplot(const QString& code);
void draw_pathcurves(const QString& code);

void set_3dview(bool centre, float rotation, float elevation);
void project_3d(double& x, double& y, double north, double east, double tvd);

// The rows of a path table (path, planpath, actpath) in depth order.
std::vector<int> pathrows(const data::Dataset& ds);
// The path table of a curve's letter ("C", "P", "A", any case here), or nullptr.
data::Dataset* pathtable(const QString& letter);

// Arial at size, made smaller (not below 5) until text fits 98 % of width; the size.
int fit_fontsize(const QString& text, int size, double width);

// The rotation after one animation step: once down by 360 when it reaches 360,
// then once up by 360 when below 0 (a typed 720 + 5 gives 365).
float pathrotation(float rotation, float step);

} // namespace zelkor::plot
