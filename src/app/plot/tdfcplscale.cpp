#include "plot/tdfcplscale.h"

#include "common/forms.h"
#include "data/units.h"
#include "plot/crossplot.h"

#include <algorithm>

namespace zelkor::app {

namespace {

GraphScaleDialog::Shown inunit(int unit) {
    return {data::unitscale(unit), 10, std::min(data::unitdecimals(unit), 2), data::unitlabel(unit)};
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

GraphScaleDialog::Shown Tdfcplscale::shown(const QVariantMap& graph, char axis, bool) const {
    return inunit(graph.value(axis == 'x' ? "xunit" : "yunit").toInt());
}

void Tdfcplscale::rebuild(const QString& code) {
    plot::build_crossplot(code);
}

Tdfcplscale& dfcplscale(QWidget* parent) {
    return sharedDialog<Tdfcplscale>(parent);
}

} // namespace zelkor::app
