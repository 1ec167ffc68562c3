/*
 * Fits the shared graph scale dialog to the path plot by giving it the table names, the unit
 * conversion of each axis and the rebuild call.
 */
#include "plot/tdfpplscale.h"

#include "common/forms.h"
#include "data/units.h"
#include "plot/pathplot.h"

#include <algorithm>

namespace zelkor::app {

Tdfpplscale::Tdfpplscale(QWidget* parent)
    : GraphScaleDialog({"dfpplscale", "Path Plot title and scaling", "pplhdr", "pplgph", "pplscale", 9, false},
                       parent) {}

int Tdfpplscale::xunitof(const QString& type) {
    // Case and outer blanks do not count, so " d" gives 8; an empty or unlisted type gives 1, the
    // category the Y axis uses.
    const QString t = type.trimmed().toUpper();
    return t == QLatin1String("D") ? 8 : t == QLatin1String("A") ? 9 : 1;
}

GraphScaleDialog::Shown Tdfpplscale::shown(const QVariantMap& graph, char axis, bool inc) const {
    if (axis == 'y')
        return {inc ? data::unitscale(1) : data::unitfactor(1), 0.0, 10, 2, data::unitlabel(1)};
    const int unit = xunitof(graph.value("type").toString());
    // Caps the decimals at 2: a category with 3 shows 2, one with 1 keeps 1.
    return {inc ? data::unitscale(unit) : data::unitfactor(unit), 0.0, 8, std::min(data::unitdecimals(unit), 2),
            data::unitlabel(unit)};
}

void Tdfpplscale::rebuild(const QString& code) {
    plot::build_pathplot(code);
}

Tdfpplscale& dfpplscale(QWidget* parent) {
    return sharedDialog<Tdfpplscale>(parent);
}

} // namespace zelkor::app
