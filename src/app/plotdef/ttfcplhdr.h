#pragma once

// "Cross Plots": the cross plot headers (cplhdr) and the graphs of the current
// header (cplgph) on the plot definition frame. A graph has two value axes,
// each with its own unit type: the X scales show in the plot scale unit of
// `xunit`, the Y scales in that of `yunit`. Data sources are the apparent-WOB
// table "DFWOB", the result catalogue and the depth-indexed log tables.

#include "plotdef/plotdefeditor.h"

namespace zelkor::app {

class Ttfcplhdr : public PlotDefEditor {
    Q_OBJECT
public:
    explicit Ttfcplhdr(QWidget* parent = nullptr);

    // "Auto scale &X" and "Auto scale &Y": that axis automatic, posted, then the next graph.
    void btnautoxClick();
    void btnautoyClick();

protected:
    bool buildPlot(const QString& code) override;
};

} // namespace zelkor::app
