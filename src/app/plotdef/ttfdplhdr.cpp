/*
 * Describes the depth plot editor as data for the shared plot definition frame and adds what is
 * special to depth plots. The header carries the depth scale that its graphs share, and each graph
 * adds one value axis in its own unit. Automatic scaling links two steps: the header button stores
 * a negative maximum depth, and buildPlot recognises it and passes on the scenario's depth before
 * it builds. The list of data sources is used twice, to fill the source list box and later to tell
 * whether a graph's table is a log.
 */
#include "plotdef/ttfdplhdr.h"

#include "common/messages.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "plot/depthplot.h"
#include "plot/plotstate.h"

#include <QPushButton>

namespace zelkor::app {

using data::Dataset;

namespace {

// Takes the sources as an argument because they fill the data source list of the graph panel.
// Everything else is fixed here or asked from the units.
PlotDefConfig depthConfig(const QList<plotdef::DataSource>& sources) {
    PlotDefConfig c;
    c.kind = plotdef::PlotKind::Depth;
    c.formName = QStringLiteral("tfdplhdr");
    c.title = QStringLiteral("Depth Plots");
    c.reportCode = QStringLiteral("dph");
    c.helpCode = QStringLiteral("dplhdr");
    c.plotWindow = QStringLiteral("pfdepth");
    c.graphEditFocus = QStringLiteral("unittype");
    c.graphNote = QStringLiteral("A maximum of 20 graphs are allowed per plot.");
    c.details = {{QStringLiteral("btncurves"), QStringLiteral("&Curves"), QStringLiteral("tfdplcrv")},
                 {QStringLiteral("btnnotes"), QStringLiteral("&Notes"), QStringLiteral("tfdplnot")},
                 {QStringLiteral("btnlines"), QStringLiteral("&Lines"), QStringLiteral("tfdpllin")},
                 {QStringLiteral("btnshading"), QStringLiteral("&Shading"), QStringLiteral("tfdplshd")}};
    // One entry is enough, as a graph has a single value axis. The box name cbunittype must match
    // the one passed to deflookup below.
    c.unitLists = {{QStringLiteral("cbunittype"),
                    QStringLiteral("unittype"),
                    {QStringLiteral("vmin"), QStringLiteral("vmax"), QStringLiteral("vinc")}}};

    // The scales are given as functions rather than numbers, so the units can be asked when a
    // value is formatted. Depths have 2 decimals in any unit, while diameters take their decimals
    // from the units as well.
    const FieldFormat depth = fixedscaleformat([] { return data::units().lnscl(); }, [] { return 2; });
    const FieldFormat diam =
        fixedscaleformat([] { return data::units().discl(); }, [] { return data::units().didec(); });
    // Unlike the two formats above, this one follows a field of the graph, so two graphs of the
    // same plot can show their scales in different units.
    const FieldFormat value = unitscaleformat(QStringLiteral("unittype"));

    c.headerColumns = {defcolumn("plot", "Plot", 10, true),
                       defcolumn("user", "User"),
                       defcolumn("desc", "Description", 24),
                       defcolumn("title", "Title", 30),
                       defcolumn("subtitle", "Subtitle", 24),
                       defcolumn("dmin", "Depth Min", 9, false, depth),
                       defcolumn("dmax", "Depth Max", 9, false, depth),
                       defcolumn("dinc", "Depth Inc", 9, false, depth),
                       defcolumn("dtick", "Grd/Inc", 6),
                       defcolumn("tvdflag", "TVD"),
                       defcolumn("legrows", "LegRows", 6),
                       defcolumn("legpos", "LegPos", 5, true)};
    c.headerColumns += titlefontcolumns();
    c.headerColumns += {defcolumn("dtflag", "Diam Track"), defcolumn("dtwidth", "DT Width", 8, false, diam),
                        defcolumn("geoflag", "Geology"),   defcolumn("geoside", "Side", 4, true),
                        defcolumn("geothk", "Tick", 5),    defcolumn("geooff", "Offset", 6)};
    // Locks by position, so the plot code has to remain the first column.
    c.headerColumns[0].readOnly = true;
    c.headerPanel = {deffield("plot", "Plot code", 0, 10, true),
                     deffield("desc", "Description", 0, 30),
                     deffield("user", "User"),
                     deffield("title", "Title", 0, 40),
                     deffield("subtitle", "Subtitle", 0, 40),
                     defscale("dmin", "Minimum Depth", 0, 1, depth),
                     defscale("dmax", "Max Depth", 0, 1, depth),
                     defscale("dinc", "Depth Inc", 0, 1, depth),
                     deffield("dtick", "Gridlines/Increment", 0, 4)};
    c.headerPanel += titlefontfields(1) + legendfields(1);
    c.headerPanel += {deffield("dtflag", "Diameter track", 1), defscale("dtwidth", "Track Width", 1, 6, diam),
                      deffield("geoflag", "Show Geology", 1),  deffield("geoside", "Side", 1, 2, true),
                      deffield("geothk", "Thickness", 1, 4),   deffield("geooff", "Offset %", 1, 6)};

    c.graphColumns = {defcolumn("graph", "Graph", 5),
                      defcolumn("user", "User"),
                      defcolumn("table", "Table", 12, true),
                      defcolumn("log", "Log"),
                      defcolumn("scen", "Scenario", 10, true),
                      defcolumn("overlay", "Overlay", 6),
                      defcolumn("unittype", "Units", 5),
                      defcolumn("vtitle", "X Axis Title", 24),
                      defcolumn("leftpc", "Left%", 6),
                      defcolumn("rightpc", "Right%", 6),
                      defcolumn("vmin", "X Min", 9, false, value),
                      defcolumn("vmax", "X Max", 9, false, value),
                      defcolumn("vinc", "X Inc", 9, false, value),
                      defcolumn("vtick", "Grd/Inc", 6),
                      defcolumn("grid", "Grid"),
                      defcolumn("ignore", "Ignore")};
    c.graphColumns[0].readOnly = true;
    // Index 3 is the log column, which is locked in the grid here and in the panel just below. A
    // column inserted before it would need this index moved.
    c.graphColumns[3].readOnly = true;
    PanelField log = deffield("log", "Log table");
    log.readOnly = true;
    c.graphPanel = {deffield("graph", "Graph no", 0, 3),
                    deffield("user", "User added"),
                    deflookup(c, "table", "Data source", "cbtable", 0, sourcelookupitems(sources), false),
                    log,
                    deffield("overlay", "Overlay on graph", 0, 3),
                    deflookup(c, "unittype", "Unit Type", "cbunittype", 0, unitlookupitems(), true),
                    deffield("vtitle", "X Axis Title", 0, 30),
                    deffield("leftpc", "Graph Left", 1, 6),
                    deffield("rightpc", "Right", 1, 6),
                    defscale("vmin", "X Axis Minimum", 1, -1, value),
                    defscale("vmax", "X Axis Max", 1, -1, value),
                    defscale("vinc", "X Axis Inc", 1, -1, value),
                    deffield("vtick", "Gridlines/Increment", 1, 4),
                    deffield("grid", "Grid On", 1)};
    c.graphPanelNotes = {QStringLiteral("If an overlay, unit type and scale with be the same as graph overlaid. Title "
                                        "and grid will not be shown")};
    // The keys are control names, "edit" plus the field name, so geoside is reached as
    // editgeoside.
    c.headerNotes = {{"editlegpos", "Bottom or Side"}, {"editgeoside", "[L/R]"}};
    c.graphNotes = {{"editvtitle", "Units automatically added to title"}};
    return c;
}

} // namespace

// The sources are fetched twice because the base class is constructed before the member sources_
// and cannot be given it. sources_ then serves graphSourceIsLog.
Ttfdplhdr::Ttfdplhdr(QWidget* parent)
    : PlotDefEditor(depthConfig(plotdef::depthsources()), parent), sources_(plotdef::depthsources()) {
    connect(headers()->addButton(QStringLiteral("btnautoscale"), QStringLiteral("&Auto scale")), &QPushButton::clicked,
            this, &Ttfdplhdr::btnautoscaleClick);
    connect(addGraphButton(QStringLiteral("btngautoscale"), QStringLiteral("Auto scale")), &QPushButton::clicked, this,
            &Ttfdplhdr::btngautoscaleClick);
    // Called after both buttons are added, and from this constructor so that the overrides of this
    // class are already in effect.
    start();
    // The header grid's scales name their unit under the caption.
    for (const char* f : {"dmin", "dmax", "dinc"})
        headers()->model()->setColumnUnit(headers()->model()->columnOfField(QString::fromLatin1(f)),
                                          data::units().lnlab(), -1);
    // The track width is a diameter, so its caption takes the diameter unit and not the depth unit
    // of the three columns above.
    headers()->model()->setColumnUnit(headers()->model()->columnOfField(QStringLiteral("dtwidth")),
                                      data::units().dilab(), -1);
}

// Marks the depth scale of the current header as automatic by storing -999 in its three fields.
// buildPlot later sees a maximum that is not above 0 and treats the range as automatic.
void Ttfdplhdr::btnautoscaleClick() {
    Dataset& h = headerSet();
    // An empty set is still accepted while it is being edited, which covers a first header that
    // has been started but not yet stored.
    if (!h.active() || (h.isEmpty() && !h.editing()))
        return;
    // The switch to editing and the three writes share one guarded step, so an error in any of
    // them is handled in the same place. The row must be in edit state before the first setValue.
    runGuarded([&] {
        h.editIfNeeded();
        for (const char* f : {"dmin", "dmax", "dinc"})
            h.setValue(QString::fromLatin1(f), -999.0);
    });
}

void Ttfdplhdr::btngautoscaleClick() {
    autoScaleGraph({QStringLiteral("vmin"), QStringLiteral("vmax"), QStringLiteral("vinc")}, true);
}

// Reads the depth range from the current header row, not through the code, so the header set
// should stand on the plot being built. The scenario's depth has to be set before the builder
// runs.
bool Ttfdplhdr::buildPlot(const QString& code) {
    // A plot whose depth range is automatic recalculates at the scenario's depth.
    Dataset& h = headerSet();
    // With dmax at -999 the scenario's depth is passed on; with dmax at 3000 the plot keeps its
    // own range and this block is skipped.
    if (h.active() && !h.isEmpty() && h.asFloat(QStringLiteral("dmax")) <= 0) {
        Dataset* scen = data::store().find(QStringLiteral("scenario"));
        // Without an open scenario that has a row, the bit depth stays at its earlier value and
        // the plot is built all the same.
        if (scen && scen->active() && !scen->isEmpty())
            plot::set_bitdepth(scen->asFloat(QStringLiteral("depth")));
    }
    return plot::build_depthplot(code);
}

// Looks up the current graph's table in the sources. A table that is not listed gives a negative
// index, which must be tested first and counts as no log.
bool Ttfdplhdr::graphSourceIsLog() {
    const int i = plotdef::sourceindex(sources_, graphSet().asString(QStringLiteral("table")));
    return i >= 0 && sources_[i].log;
}

} // namespace zelkor::app
