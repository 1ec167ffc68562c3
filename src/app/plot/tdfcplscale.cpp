/*
 * Adapts the general graph scale dialog to cross plots: it names the tables to edit, supplies the
 * unit conversion of each axis and rebuilds the cross plot when asked. The base class does the
 * editing and calls shown and rebuild; the static text functions use the same conversion as the
 * boxes.
 */
#include "plot/tdfcplscale.h"

#include "common/forms.h"
#include "data/units.h"
#include "plot/crossplot.h"

#include <algorithm>

namespace zelkor::app {

namespace {

// A limit as the plot shows it (absolute temperature with its offset); an
// increment by the factor alone.
GraphScaleDialog::Shown inunit(int unit, bool inc = false) {
    return {data::unitscale(unit), inc ? 0.0 : data::units().offset(unit), 10, std::min(data::unitdecimals(unit), 2),
            data::unitlabel(unit)};
}

} // namespace

Tdfcplscale::Tdfcplscale(QWidget* parent)
    : GraphScaleDialog({"dfcplscale", "Cross Plot title and scaling", "cplhdr", "cplgph", "cplscale", 20, true},
                       parent) {}

QString Tdfcplscale::scaletext(double stored, int unit) {
    return GraphScaleDialog::scaletext(stored, inunit(unit));
}

double Tdfcplscale::scalevalue(const QString& text, int unit) {
    return GraphScaleDialog::scalevalue(text, inunit(unit));
}

GraphScaleDialog::Shown Tdfcplscale::shown(const QVariantMap& graph, char axis, bool inc) const {
    // Any axis letter other than 'x' reads the Y unit.
    return inunit(graph.value(axis == 'x' ? "xunit" : "yunit").toInt(), inc);
}

void Tdfcplscale::rebuild(const QString& code) {
    plot::build_crossplot(code);
}

Tdfcplscale& dfcplscale(QWidget* parent) {
    return sharedDialog<Tdfcplscale>(parent);
}

} // namespace zelkor::app
