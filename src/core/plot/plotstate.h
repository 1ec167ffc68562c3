#pragma once

// The plot engine's shared state: which plot was built last, the bit depth at
// which profile result tables are recalculated, the page settings of the
// plot's header, the 20 graph slots and the pool of 20 data-source datasets.
// Every builder (depth, path, cross, log) fills it and every page drawer reads
// it; the plot windows read the plot state and code through plotstate() and
// current_plotcode() (plotframe.h). One instance for the program
// (plotengine()), used on the user-interface thread only; nothing is saved.
//
// Life of a build:
//   reset_plotstate() once the header is found (state -1, code "");
//   the builder fills the slots and pool (allocatepool() gives every slot a
//   new empty dataset) and, when it succeeds, sets state 1 (depth or cross)
//   or 2 (path) and the current plot code.
// A drawer rebuilds when the state is not its kind or the code differs.

#include "data/dataset.h"

#include <QString>

#include <array>
#include <memory>

namespace zelkor::plot {

inline constexpr int kMaxGraphs = 20;

// One graph of the built plot, in `graph` order; the drawers read it by slot number.
struct GraphSlot {
    int graph = 0;              // dplgph `graph`
    int parent = 0;             // slot this graph overlays; 0: its own frame
    int unittype = 0;           // unit category of the values, 0 or less: none
    double left = 0, right = 1; // horizontal extent, fractions of the plot width
    bool grid = false;
    QString vtitle;
    int vtick = 0;                       // grid lines per value increment
    double vmin = 0, vmax = 0, vinc = 0; // display units after the build
    QString scenario;                    // scenario code whose files feed the graph
    QString table;                       // data source table, lower case
    QString deftable;                    // the table whose field definitions the source uses
    bool log = false;
    int loghandle = -1;     // handle in the log pool, -1 when none
    bool automatic = false; // vmin or vmax of the definition is -999
};

struct PlotEngine {
    int state = -1;      // -1 nothing built; 1 depth or cross plot; 2 path plot
    QString plotcode;    // the plot built last
    bool cross = false;  // state 1 holds a cross plot (not a depth plot of the same code)
    bool profilesused = false;
    // Title block: the current well's row of `wells`.
    QString name, field, operatorname, location, analyst;
    bool landscape = false;
    // Depth axis, display units, after the build.
    double dmin = 0, dmax = 0, dinc = 0;
    int dtick = 0;
    // Depth units taken at the start of the build.
    double lnfac = 1, lnscl = 1;
    QString lnlab;
    // Diameter track and geology column of the header.
    bool dtflag = false;
    double dtwidth = 0;
    bool geoflag = false;
    QString geoside;
    double geothk = 0, geooff = 0;
    // Legend: "S" side or "B" bottom.
    QString legpos;
    int legrows = 0;

    int graphcount = 0;                                                // slots in use, 0..20
    std::array<GraphSlot, kMaxGraphs + 1> graphs{};                    // 1-based; element 0 unused
    std::array<std::unique_ptr<data::Dataset>, kMaxGraphs + 1> pool{}; // slot n's data, display units

    // Slot n (1..20); throws std::out_of_range outside.
    GraphSlot& slot(int n);
    data::Dataset& data(int n);
    // Every slot gets a new empty dataset; the previous build's are released.
    void allocatepool();
};

PlotEngine& plotengine();

// Plot state -1 and no current plot code. Every builder calls it once its
// header has been found; the next draw of any plot then rebuilds it.
void reset_plotstate();
// The depth (ft) at which depth and cross plots recalculate profile tables; 0: the scenario's depth
// (held by the profile calculations, calc::profiledepth()).
void set_bitdepth(double depth);
double bitdepth();
// The last depth or cross plot build recalculated at least one profile table.
bool uses_profiles();

} // namespace zelkor::plot
