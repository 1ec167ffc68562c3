/*
 * Sets up the path plot editor: one function fills a table of columns, panel fields, notes and
 * unit formats, and the shared plot definition frame builds its grids and panels from that. What
 * is particular to path plots is that the graph type decides the meaning and unit of the X axis.
 * The type is therefore read from the row for each X value shown or typed, and the axis texts are
 * refreshed when a graph is shown or its type is edited. The remaining methods are hooks the frame
 * calls to build the plot and to read or set the current plot code.
 */
#include "plotdef/ttfpplhdr.h"

#include "common/dialogparts.h"

#include "common/forms.h"
#include "data/sink.h"
#include "data/units.h"
#include "plot/pathplot.h"
#include "shell/context.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelkor::app {

using data::translatetext;

namespace {

// Reduces a type to one capital letter, so " plan" and "P" compare equal. Empty text stays empty
// and falls to the last branch of xline and yline.
QString typeOf(const QString& text) {
    return text.trimmed().left(1).toUpper();
}

// X minimum and maximum in the display unit of the graph type's X quantity,
// the X increment in its plot scale unit.
FieldFormat xscale(bool increment) {
    // The unit category is looked up per row and not once, because graphs of different types stand
    // in the same grid. Minimum and maximum use the unit factor, the increment the plot scale
    // factor.
    auto factor = [increment](const RowValue& row) {
        const int cat = plotdef::pathxunit(row(QStringLiteral("type")).toString());
        return increment ? data::unitscale(cat) : data::unitfactor(cat);
    };
    // First the way out, stored value to text, then the way in, text to stored value. Both must
    // use the same factor, or a value would change each time it is shown and saved. The decimals
    // follow the quantity alone, so an increment has as many as its limits.
    return {[factor](const QVariant& v, const RowValue& row) {
                const int cat = plotdef::pathxunit(row(QStringLiteral("type")).toString());
                return plotdef::scaletext(v, factor(row), data::unitdecimals(cat));
            },
            [factor](const QString& t, const RowValue& row) {
                // The check has to come before the scaling, which expects text that is a number.
                requirenumber(t);
                return plotdef::scalevalue(t, factor(row));
            }};
}

// The field names here must match those used elsewhere in the class: the auto scale buttons,
// showType and the constructor all find their controls by these strings.
PlotDefConfig pathConfig() {
    PlotDefConfig c;
    c.kind = plotdef::PlotKind::Path;
    c.formName = QStringLiteral("tfpplhdr");
    c.title = QStringLiteral("Path Plots");
    c.reportCode = QStringLiteral("pph");
    c.helpCode = QStringLiteral("pplhdr");
    c.plotWindow = QStringLiteral("pfpath");
    c.graphEditFocus = QStringLiteral("type");
    c.graphNote = QStringLiteral("A maximum of 9 graphs are allowed per plot.");
    c.details = {{QStringLiteral("btncurves"), QStringLiteral("&Curves"), QStringLiteral("tfpplcrv")}};
    const FieldFormat x = xscale(false), xinc = xscale(true);
    // The Y axis holds a length for each graph type, so its factor needs no row, unlike X. The
    // units are passed as functions that ask data::units() when called, not as numbers fixed here.
    const FieldFormat y = fixedscaleformat([] { return data::units().lnfac(); }, [] { return 2; });
    const FieldFormat yinc = fixedscaleformat([] { return data::units().lnscl(); }, [] { return 2; });

    c.headerColumns = {defcolumn("plot", "Plot code", 10, true),
                       defcolumn("desc", "Description", 24),
                       defcolumn("user", "user"),
                       defcolumn("title", "Title", 30),
                       defcolumn("subtitle", "Subtitle", 24),
                       defcolumn("fonttype", "Font type", 12),
                       defcolumn("fontsize", "Font size", 5),
                       defcolumn("fontstyle", "Font Style", 5, true),
                       defcolumn("fcolour", "Font Colour", 8),
                       defcolumn("orient", "Orientation", 5, true)};
    // Set by position, so the plot code must stay the first header column.
    c.headerColumns[0].readOnly = true;
    c.headerPanel = {deffield("plot", "Plot code", 0, 10, true), deffield("desc", "Description", 0, 30),
                     deffield("user", "User"), deffield("title", "Title", 0, 40),
                     deffield("subtitle", "Subtitle", 0, 40)};
    c.headerPanel += titlefontfields(1);

    c.graphColumns = {defcolumn("graph", "Graph No", 5),
                      defcolumn("user", "User"),
                      defcolumn("type", "Type", 4, true),
                      defcolumn("overlay", "Overlay on", 6),
                      defcolumn("leftpc", "Left %", 6),
                      defcolumn("rightpc", "Right %", 6),
                      defcolumn("botpc", "Bottom %", 6),
                      defcolumn("toppc", "Top %", 6),
                      defcolumn("xtitle", "X Title", 20),
                      defcolumn("xmin", "X MIn", 9, false, x),
                      defcolumn("xmax", "X Max", 9, false, x),
                      defcolumn("xinc", "X Inc", 9, false, xinc),
                      defcolumn("xtick", "X Grd/inc", 6),
                      defcolumn("ytitle", "Y Title", 10),
                      defcolumn("ymin", "Y Min", 9, false, y),
                      defcolumn("ymax", "Y Max", 9, false, y),
                      defcolumn("yinc", "Y Inc", 9, false, yinc),
                      defcolumn("ytick", "Y Grd/Inc", 6),
                      defcolumn("yrev", "Y Reverse"),
                      defcolumn("grid", "Grid"),
                      defcolumn("showcsg", "Casing"),
                      defcolumn("absne", "Abs N/E"),
                      defcolumn("abstvd", "Abs TVD"),
                      defcolumn("legpos", "Leg Pos", 4, true),
                      defcolumn("legrows", "Leg Rows", 5)};
    // Again by position: the graph number must stay first in the list above.
    c.graphColumns[0].readOnly = true;
    PanelField graph = deffield("graph", "Graph no", 0, 2);
    c.graphPanel = {graph,
                    deffield("user", "User added"),
                    deffield("type", "Plot Type", 0, 2, true),
                    deffield("overlay", "Overlay on graph", 0, 3),
                    deffield("leftpc", "Graph Left", 0, 6),
                    deffield("rightpc", "Right", 0, 6),
                    deffield("botpc", "Graph Bottom", 0, 6),
                    deffield("toppc", "Top", 0, 6),
                    deffield("xtitle", "X Axis Title", 1, 30),
                    defscale("xmin", "X Axis Minimum", 1, -1, x),
                    defscale("xmax", "Maximum", 1, -1, x),
                    defscale("xinc", "Increment", 1, -1, xinc),
                    deffield("xtick", "Gridlines/Increment", 1, 4),
                    deffield("ytitle", "Y Axis Title", 1, 10),
                    defscale("ymin", "Y Axis Minimum", 1, 1, y),
                    defscale("ymax", "Maximum", 1, 1, y),
                    defscale("yinc", "Increment", 1, 1, yinc),
                    deffield("ytick", "Gridlines/Increment", 1, 4),
                    deffield("grid", "Grid On", 0),
                    deffield("absne", "Use Absolute values for North/East", 0),
                    deffield("abstvd", "Use Absolute values for TVD", 0)};
    c.graphPanel += legendfields(0);
    // Each note is keyed by the name of its control, "edit" followed by the field name, so
    // renaming a field means renaming its key here too.
    c.graphNotes = {{"edittype", "T=TVD v Horiz / P = Plan N v E  /  3 = 3d / D - Doglegs v MD/ A - angles v MD"},
                    {"edittoppc", "as % of plot height"},
                    {"editytitle", "If blank,  Y Axis labels will be omitted"},
                    {"editabsne", "Plan and 3D plots"},
                    {"editabstvd", "TVD and 3D plots"},
                    {"editlegpos", "Bottom or Side"}};
    return c;
}

} // namespace

Ttfpplhdr::Ttfpplhdr(QWidget* parent) : PlotDefEditor(pathConfig(), parent) {
    // One digit is enough, as a plot holds at most 9 graphs. The cast gives null if the control is
    // no line edit, and the limit is then left out.
    if (auto* g = qobject_cast<QLineEdit*>(graphs()->panelControl(QStringLiteral("graph"))))
        g->setMaxLength(1);
    // Both labels are children of the edit panel, which deletes them; the class only keeps
    // pointers to change their text.
    xline_ = new QLabel(graphs()->editPanel());
    xline_->setObjectName(QStringLiteral("labxline"));
    graphs()->addPanelWidget(xline_, QString(), 1);
    yline_ = new QLabel(graphs()->editPanel());
    yline_->setObjectName(QStringLiteral("labyline"));
    graphs()->addPanelWidget(yline_, QString(), 1);
    // The type's axes follow what is typed at once.
    if (auto* type = qobject_cast<QLineEdit*>(graphs()->panelControl(QStringLiteral("type"))))
        connect(type, &QLineEdit::textEdited, this, [this](const QString& t) {
            // The row is brought up to date first, because the X formats take the type from the
            // row and not from the control. textEdited comes only from typing, so text set by the
            // program does not lead here.
            graphs()->binder()->writeAll();
            showType(t);
        });
    connect(addGraphButton(QStringLiteral("btnautox"), QStringLiteral("Auto scale X")), &QPushButton::clicked, this,
            &Ttfpplhdr::btnautoxClick);
    connect(addGraphButton(QStringLiteral("btnautoy"), QStringLiteral("Auto scale Y")), &QPushButton::clicked, this,
            &Ttfpplhdr::btnautoyClick);
    // Must follow the creation of both labels, since graphShown writes to them without a null
    // check. It also belongs in this constructor and not in the base one, where the overrides of
    // this class could not be reached yet.
    start();
    // Only the Y columns get a fixed unit in their heading. The X columns can hold depths, angles
    // and doglegs in different rows, so no single unit would fit.
    for (const char* f : {"ymin", "ymax", "yinc"})
        graphs()->model()->setColumnUnit(graphs()->model()->columnOfField(QString::fromLatin1(f)),
                                         data::units().lnlab(), -1);
}

// Describes the X values for a type letter; "T", an empty type and an unknown letter all end at
// the TVD text. For example "d" becomes "D" and gives the dogleg text with the label of unit
// category 8.
QString Ttfpplhdr::xline(const QString& type) {
    const QString t = typeOf(type);
    // The sentence is translated without its unit, so one translation serves whatever unit is in
    // use.
    auto unit = [](const char* text, int cat) {
        return translatetext(QString::fromLatin1(text)) + ' ' + data::unitlabel(cat);
    };
    if (t == QLatin1String("3"))
        return unit("X-axis values are Radial distances in", 1);
    if (t == QLatin1String("P"))
        return unit("X-axis values are East distance. Negative values are West in", 1);
    // Degrees are part of the sentence, so no unit label is added.
    if (t == QLatin1String("A"))
        return translatetext(QStringLiteral("X-axis values are Angles in Degrees")) + ' ';
    if (t == QLatin1String("D"))
        return unit("X-axis values are Doglegs in", 8);
    return unit("X-axis values are TVDs in", 1);
}

// Same letters and same fallback as xline, but the unit is the category 1 label throughout.
QString Ttfpplhdr::yline(const QString& type) {
    const QString t = typeOf(type);
    const char* text = t == QLatin1String("3")   ? "Y-axis values are TVD in"
                       : t == QLatin1String("P") ? "Y-axis values are North distance. Negative values are South in"
                       : (t == QLatin1String("A") || t == QLatin1String("D"))
                           ? "Y-axis values are Along Hole Depths in"
                           : "Y-axis values are Horizontal offsets in";
    return translatetext(QString::fromLatin1(text)) + ' ' + data::unitlabel(1);
}

// Changes labels only, never the row, so it can be called while the user is still typing.
void Ttfpplhdr::showType(const QString& type) {
    xline_->setText(xline(type));
    yline_->setText(yline(type));
    const int cat = plotdef::pathxunit(type);
    // Angles get an empty unit label, in line with xline, which already names degrees. A field
    // without a unit label is skipped.
    for (const char* f : {"xmin", "xmax", "xinc"})
        if (QLabel* l = graphs()->unitLabel(QString::fromLatin1(f)))
            l->setText(typeOf(type) == QLatin1String("A") ? QString() : data::unitlabel(cat));
}

// The type is read only when there is a row to read: the set is open and either holds rows or has
// a new one in edit. Otherwise an empty type is passed, which shows the TVD texts.
void Ttfpplhdr::graphShown() {
    PlotDefEditor::graphShown();
    data::Dataset& g = graphSet();
    showType(g.active() && (!g.isEmpty() || g.editing()) ? g.asString(QStringLiteral("type")) : QString());
}

// The three names are the X scale fields of pathConfig; the Y button below does the same with its
// own three.
void Ttfpplhdr::btnautoxClick() {
    autoScaleGraph({QStringLiteral("xmin"), QStringLiteral("xmax"), QStringLiteral("xinc")}, false);
}

void Ttfpplhdr::btnautoyClick() {
    autoScaleGraph({QStringLiteral("ymin"), QStringLiteral("ymax"), QStringLiteral("yinc")}, false);
}

bool Ttfpplhdr::buildPlot(const QString& code) {
    return plot::build_pathplot(code);
}

// This and setContextCode must use the same context field, as it is how the window and the rest of
// the program agree on the current plot.
QString Ttfpplhdr::contextCode() const {
    return shell::context().pplot;
}

void Ttfpplhdr::setContextCode(const QString& code) {
    shell::context().pplot = code;
}

} // namespace zelkor::app
