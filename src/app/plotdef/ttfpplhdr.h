#pragma once

// "Path Plots": the path plot headers (pplhdr) and the graphs of the current
// header (pplgph) on the plot definition frame. A graph's type decides its
// axes: the X scales show in the depth, angle or dogleg unit of the type, the
// Y scales always in the depth unit; two lines under the scales say what the
// axes hold. The window follows the main window's `pplot`.

#include "plotdef/plotdefeditor.h"

class QLabel;

namespace zelkor::app {

class Ttfpplhdr : public PlotDefEditor {
    Q_OBJECT
public:
    explicit Ttfpplhdr(QWidget* parent = nullptr);

    // "Auto scale X" and "Auto scale Y": that axis automatic; the row stays in edit.
    void btnautoxClick();
    void btnautoyClick();

    // The descriptions of the X and Y values of a graph type.
    static QString xline(const QString& type);
    static QString yline(const QString& type);

protected:
    bool buildPlot(const QString& code) override;
    void graphShown() override;
    QString contextCode() const override;
    void setContextCode(const QString& code) override;

private:
    void showType(const QString& type);
    QLabel* xline_ = nullptr;
    QLabel* yline_ = nullptr;
};

} // namespace zelkor::app
