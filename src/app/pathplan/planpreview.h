#pragma once

// The plot side of the planning window's preview: one of the standard path
// plots drawn on a paper that keeps the printer page's proportions inside its
// panel, the plot type buttons, Draw Plot and Scale, and the 3-D panel that
// turns the view by a step or animates it from a timer. The plot code is the
// host window's (`plotcode`); the widget only reads and sets it.

#include "plot/viewboxes.h"

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTimer;

namespace zelkor::app {

class PlotPaper;

class PlanPreview : public QWidget, public ViewBoxes {
    Q_OBJECT
public:
    // plotButtons: the plot type buttons are part of the pane (a host may have its own).
    PlanPreview(QString& plotcode, QWidget* parent = nullptr, bool plotButtons = true);

    // Asked before a plot type button draws (the host shows this page).
    std::function<void()> showPlotPage;

    // Draw Plot: the view from the 3-D boxes, the plot built and drawn.
    void btnplotClick();
    // A plot type button by its name ("btnplan", "btnvertsect", "btn3d" ...):
    // the plot code is the name from its fourth letter, upper case.
    void plotbuttonClick(const QString& buttonName);
    void btnscaleClick();
    // One step of the rotation: forward, or backward for Decrease.
    void btnincClick(bool dec);
    void btnanimateClick();
    // The 3-D boxes into the scenario record (posted, not saved).
    void bbsaveClick();
    // The 3-D boxes from the scenario record.
    void loadview();
    // The paper sized to the page's proportions inside its panel.
    void layoutpaper();

    double aspect() const { return aspect_; }
    PlotPaper* paperwidget() const { return paper; }

    QFrame *pnlpaper = nullptr, *pnlrot = nullptr;
    PlotPaper* paper = nullptr;
    QPushButton *btnplot = nullptr, *btnscale = nullptr, *btninc = nullptr, *btndec = nullptr, *btnanimate = nullptr,
                *bbsave = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool build(bool save);
    void drawpage();
    void readaspect();

    QString& plotcode_;
    double aspect_ = 1.0;
    bool built_ = false;
};

} // namespace zelkor::app
