#pragma once

// The depth plot window: one depth plot as a white page at the window's scale,
// with the plot list on top and the command buttons on the left.
//
// Callers build the plot first and open the window only when the build
// succeeded:   if (plot::build_depthplot(code)) showform("pfdepth");
// Every opening makes a new window; it shows the plot the engine built last.
//
// Each window keeps its own plot code, bit depth and paint state: a Draw Plot
// in one window never changes what another draws. When the engine holds
// another window's plot at a paint, the window's own plot is rebuilt at its
// own bit depth first. A plot whose build failed is reported once and left
// undrawn until the next Draw Plot, Recalc or choice of a plot.
//
// Plot choice: picking an item of the list, or Enter in its text, runs Draw
// Plot (not every keystroke). The profile movie steps from a one-second
// timer, so Stop, Pause and the other buttons work between its steps.

#include "plot/plotwindow.h"

class QLabel;
class QLineEdit;
class QPrinter;

namespace zelkor::app {

class Tpfdepth : public PlotWindow {
    Q_OBJECT
public:
    explicit Tpfdepth(QWidget* parent = nullptr);

    // The handlers of the window's commands (tests call them as clicks do).
    void drawplot() override; // Draw Plot
    void btnplotClick() { drawplot(); }
    void btnscaleClick() override;
    void btnPrinterClick() override;
    void bbprintClick() override;
    void btnbitmapClick() override;
    void btnrecalcClick();
    void btntdClick();
    void btncsgClick();
    void btnmovieClick();
    void btnpauseClick();
    void moviestep(); // one tick of the movie's timer
    void btneditorClick(const QString& formName);

    // Prints the page on a printer already set up (the print preview's pages).
    void printon(QPrinter& printer);

    bool buildfailed() const { return buildfailed_; }
    bool movierunning() const { return movierunning_; }
    bool moviepaused() const { return moviepaused_; }
    double bitdepth() const { return bitdepth_; }
    QTimer* movietimer() const { return movietimer_; }

    QFrame* pnlprof;
    QPushButton *btncurve, *btnnote, *btnline, *btnshade;
    QLineEdit *Editpdep, *editsdep, *editinc;
    QLabel* labdunit;
    QPushButton *btntd, *btncsg, *btnrecalc, *btnmovie, *btnpause;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawpage();
    bool build();
    // The plot list: the rows of dplhdr in the table's order, this window's plot chosen.
    void listplots();
    void stopmovie();
    double scenariofield(const char* name) const;

    double bitdepth_ = 0; // ft, the bit depth this window's plot is built at
    bool buildfailed_ = false;
    bool movierunning_ = false;
    bool moviepaused_ = false;
    float movietd_ = 0, moviedepth_ = 0, movieinc_ = 0;
    QTimer* movietimer_;
};

} // namespace zelkor::app
