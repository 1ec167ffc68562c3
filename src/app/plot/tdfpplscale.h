#pragma once

// "Path Plot title and scaling": the title, subtitle and orientation of the
// path plot built last (pplhdr) and, graph by graph (the first nine), its
// overlay, titles, scales, gridlines, edges, legend and grid flag (pplgph).
// X values are shown in the unit of the graph's type (dogleg for "D", angle
// for "A", depth for the others), Y values always in the depth unit; bounds by
// the display factor, increments by the plot-scale factor. Works on copies;
// OK writes them back and saves both tables; closing rebuilds the plot.

#include "plot/graphscaledialog.h"

namespace zelkor::app {

class Tdfpplscale : public GraphScaleDialog {
    Q_OBJECT
public:
    explicit Tdfpplscale(QWidget* parent = nullptr);
    // The unit category of a graph type's X axis.
    static int xunitof(const QString& type);

protected:
    Shown shown(const QVariantMap& graph, char axis, bool inc) const override;
    void rebuild(const QString& code) override;
};

Tdfpplscale& dfpplscale(QWidget* parent = nullptr);

} // namespace zelkor::app
