#pragma once

// The paper of a plot window: a widget that draws one page through the
// drawing layer whenever it is painted. Put it in the window's scroll area,
// size it to the page (fitpage), and give it the page drawer:
//
//   paper->setdrawer([this] { draw_depthplot(plotcode); });
//   plotinitpage(); plotsetscreenscale(viewport height, plotpageheight());
//   paper->fitpage();   // page inches x the screen's pixels per page inch
//
// Painting is guarded against re-entry: a paint that arrives while a page is
// being drawn (the drawer processes events, or another window draws) is not
// started; the paper paints again once the drawing ends. The mouse position
// is reported in page inches for the coordinate read-out.

#include "plot/plotoutput.h"

#include <QWidget>

namespace zelkor::app {

class PlotPaper : public QWidget {
    Q_OBJECT
public:
    explicit PlotPaper(QWidget* parent = nullptr);
    void setdrawer(plot::PageDrawer draw) { draw_ = std::move(draw); }
    // Resizes the paper to the page at the screen zoom now set in the layer.
    void fitpage();
    // Pages drawn so far (tests, and windows that wait for the first page).
    int pagesdrawn() const { return pages_; }

signals:
    // The mouse over the paper, in page inches.
    void mousemovedinches(double x, double y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    plot::PageDrawer draw_;
    bool repaintpending_ = false;
    int pages_ = 0;
};

} // namespace zelkor::app
