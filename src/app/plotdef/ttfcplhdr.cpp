/*
 * Describes the cross plot editor as data and leaves the work to the shared plot definition frame.
 * One config lists the grid columns, panel boxes, unit lists and detail buttons; the constructor
 * hands it to the frame, adds the two auto scale buttons and then starts the form. The parts find
 * each other by field name, so a column, its box, its unit list and its auto scale button have to
 * spell the name alike. Building the plot itself is passed on to the plot library.
 */
#include "plotdef/ttfcplhdr.h"

#include "data/sink.h"
#include "plot/crossplot.h"

#include <QPushButton>

namespace zelkor::app {

namespace {

// The parts that depend on a unit come in pairs, one for xunit and one for yunit. The config is
// filled step by step because deflookup takes it as an argument while the graph panel is being
// listed.
PlotDefConfig crossConfig() {
    PlotDefConfig c;
    c.kind = plotdef::PlotKind::Cross;
    c.formName = QStringLiteral("tfcplhdr");
    c.title = QStringLiteral("Cross Plots");
    c.reportCode = QStringLiteral("cph");
    c.helpCode = QStringLiteral("cplhdr");
    c.plotWindow = QStringLiteral("pfcross");
    c.graphEditFocus = QStringLiteral("xunit");
    c.graphNote = QStringLiteral("A maximum of 20 graphs are allowed per plot.");
    // The third name of each entry is the key under which registerPlotDefForms registers the
    // detail editor, so the two must match letter for letter.
    c.details = {{QStringLiteral("btnlines"), QStringLiteral("&Lines"), QStringLiteral("tfcpllin")},
                 {QStringLiteral("btnnotes"), QStringLiteral("&Notes"), QStringLiteral("tfcplnot")},
                 {QStringLiteral("btncurves"), QStringLiteral("&Curves"), QStringLiteral("tfcplcrv")}};
    // Each entry ties a list box to the unit field it sets and to the three scale fields measured
    // in that unit. cbxunit and cbyunit are also given to deflookup below, so a rename has to be
    // made in both places.
    c.unitLists = {{QStringLiteral("cbxunit"),
                    QStringLiteral("xunit"),
                    {QStringLiteral("xmin"), QStringLiteral("xmax"), QStringLiteral("xinc")}},
                   {QStringLiteral("cbyunit"),
                    QStringLiteral("yunit"),
                    {QStringLiteral("ymin"), QStringLiteral("ymax"), QStringLiteral("yinc")}}};
    // A format is bound to a field name, not to one fixed unit. Mixing up x and y in the lists
    // below would show one axis in the unit of the other.
    const FieldFormat x = unitscaleformat(QStringLiteral("xunit"));
    const FieldFormat y = unitscaleformat(QStringLiteral("yunit"));

    c.headerColumns = {defcolumn("plot", "Plot code", 10, true), defcolumn("desc", "Description", 24),
                       defcolumn("user", "User"), defcolumn("title", "Title", 30),
                       defcolumn("subtitle", "Subtitle", 24)};
    c.headerColumns += titlefontcolumns();
    c.headerColumns += {defcolumn("legpos", "LegPos", 5, true), defcolumn("legrows", "LegRows", 6)};
    // Set by position: index 0 must stay the plot column, or another column would be locked in its
    // place.
    c.headerColumns[0].readOnly = true;
    c.headerPanel = {deffield("plot", "Plot Code", 0, 10, true), deffield("desc", "Description", 0, 30),
                     deffield("user", "User changed"), deffield("title", "Title", 0, 40),
                     deffield("subtitle", "Subtitle", 0, 40)};
    c.headerPanel += titlefontfields(0) + legendfields(1);

    c.graphColumns = {defcolumn("graph", "Graph", 5),          defcolumn("user", "User"),
                      defcolumn("overlay", "Overlay", 6),      defcolumn("table", "Table", 12, true),
                      defcolumn("xunit", "X Unit", 5),         defcolumn("yunit", "Y unit", 5),
                      defcolumn("toppc", "TOP %", 6),          defcolumn("botpc", "Bot %", 6),
                      defcolumn("leftpc", "Left %", 6),        defcolumn("rightpc", "Right %", 6),
                      defcolumn("xtitle", "X Title", 20),      defcolumn("xmin", "X Min", 9, false, x),
                      defcolumn("xmax", "X Max", 9, false, x), defcolumn("xinc", "X Inc", 9, false, x),
                      defcolumn("xtick", "X Grd/Inc", 6),      defcolumn("ytitle", "Y Title", 20),
                      defcolumn("ymin", "Y Min", 9, false, y), defcolumn("ymax", "Y Max", 9, false, y),
                      defcolumn("yinc", "Y Inc", 9, false, y), defcolumn("yrev", "Y Rev"),
                      defcolumn("ytick", "Y Grd/Inc", 6),      defcolumn("grid", "Grid")};
    c.graphColumns[0].readOnly = true;
    // The third argument of deffield is the panel column, while that of defcolumn is the width.
    // The graph number thus has width 5 in the grid, but column 0 and width 3 in the panel.
    c.graphPanel = {
        deffield("graph", "Graph no", 0, 3),
        deffield("user", "User added"),
        deflookup(c, "table", "Data source", "cbtable", 0, sourcelookupitems(plotdef::crosssources()), false),
        deffield("overlay", "Overlay on graph", 0, 3),
        deflookup(c, "xunit", "X Unit Type", "cbxunit", 0, unitlookupitems(), true),
        deflookup(c, "yunit", "Y Unit Type", "cbyunit", 0, unitlookupitems(), true),
        deffield("xtitle", "X Axis Title", 0, 30),
        deffield("ytitle", "Y Axis Title", 0, 30),
        deffield("leftpc", "Graph Left", 0, 6),
        deffield("rightpc", "Right", 0, 6),
        deffield("botpc", "Graph Bottom", 1, 6),
        deffield("toppc", "Top", 1, 6),
        defscale("xmin", "X Axis Minimum", 1, -1, x),
        defscale("xmax", "X Axis Max", 1, -1, x),
        defscale("xinc", "X Axis Inc", 1, -1, x),
        deffield("xtick", "Gridlines/Increment", 1, 4),
        defscale("ymin", "Y Axis Minimum", 1, -1, y),
        defscale("ymax", "Y Axis Max", 1, -1, y),
        defscale("yinc", "Y Axis Inc", 1, -1, y),
        deffield("ytick", "Gridlines/Increment", 1, 4),
        deffield("grid", "Grid On", 1)};
    c.graphPanelNotes = {QStringLiteral("If an overlay, unit type and scale with be the same as graph overlaid. Title "
                                        "and grid will not be shown")};
    // Notes are keyed by control name, which is "edit" plus the field name: legpos gives
    // editlegpos.
    c.headerNotes = {{"editlegpos", "Bottom or Side"}};
    c.graphNotes = {{"editxtitle", "Units automatically added to title"},
                    {"editytitle", "Units automatically added to title"},
                    {"edittoppc", "as % of plot height (from bottom up)"}};
    return c;
}

} // namespace

// start() comes last, after both buttons exist. It is called here because virtual calls made while
// the base class is being constructed would not yet reach this class's buildPlot.
Ttfcplhdr::Ttfcplhdr(QWidget* parent) : PlotDefEditor(crossConfig(), parent) {
    connect(addGraphButton(QStringLiteral("btnautox"), QStringLiteral("Auto scale &X")), &QPushButton::clicked, this,
            &Ttfcplhdr::btnautoxClick);
    connect(addGraphButton(QStringLiteral("btnautoy"), QStringLiteral("Auto scale &Y")), &QPushButton::clicked, this,
            &Ttfcplhdr::btnautoyClick);
    start();
}

void Ttfcplhdr::btnautoxClick() {
    autoScaleGraph({QStringLiteral("xmin"), QStringLiteral("xmax"), QStringLiteral("xinc")}, true);
}

void Ttfcplhdr::btnautoyClick() {
    autoScaleGraph({QStringLiteral("ymin"), QStringLiteral("ymax"), QStringLiteral("yinc")}, true);
}

// Needs no preparation, unlike the depth plot, which may first pass on the scenario's depth. The
// builder's result goes back to the caller unchanged.
bool Ttfcplhdr::buildPlot(const QString& code) {
    return plot::build_crossplot(code);
}

} // namespace zelkor::app
