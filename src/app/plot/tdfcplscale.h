#pragma once

// "Cross Plot title and scaling": the title, orientation and legend of the
// cross plot built last (cplhdr) and, graph by graph, its overlay, titles,
// edges, grid and X and Y scales (cplgph), each axis in the plot-scale unit of
// its own category. Works on copies; OK writes them back and saves both
// tables; closing (OK or Cancel) rebuilds the plot.

#include "plot/graphscaledialog.h"

namespace zelkor::app {

class Tdfcplscale : public GraphScaleDialog {
    Q_OBJECT
public:
    explicit Tdfcplscale(QWidget* parent = nullptr);

    // The text an X (Y) scale value reads as in its unit category, and back.
    static QString scaletext(double stored, int unit);
    static double scalevalue(const QString& text, int unit);

protected:
    Shown shown(const QVariantMap& graph, char axis, bool inc) const override;
    void rebuild(const QString& code) override;
};

Tdfcplscale& dfcplscale(QWidget* parent = nullptr);

} // namespace zelkor::app
