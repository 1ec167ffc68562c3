#pragma once

// "Depth Plots": the depth plot headers (dplhdr) and the graphs of the current
// header (dplgph) on the plot definition frame. Depth scales show in the
// depth plot scale unit, graph scales in the plot scale unit of the graph's
// unit type; a graph's data source is a table of the result catalogue or a
// depth-indexed log table.

#include "plotdef/plotdefeditor.h"

namespace zelkor::app {

class Ttfdplhdr : public PlotDefEditor {
    Q_OBJECT
public:
    explicit Ttfdplhdr(QWidget* parent = nullptr);

    // "&Auto scale" of the tool bar: the header's depth scales automatic (the row stays in edit).
    void btnautoscaleClick();
    // "Auto scale" of the graph area: the graph automatic, posted, then the next graph.
    void btngautoscaleClick();

protected:
    bool buildPlot(const QString& code) override;
    bool graphSourceIsLog() override;

private:
    QList<plotdef::DataSource> sources_;
};

} // namespace zelkor::app
