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

#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;

namespace zelkor::app {

class PlotPaper;

class Tpfdepth : public QWidget {
    Q_OBJECT
public:
    explicit Tpfdepth(QWidget* parent = nullptr);

    // The handlers of the window's commands (tests call them as clicks do).
    void Timer1Timer();
    void btnplotClick();
    void btnfitwidthClick();
    void btnfitheightClick();
    void btnscaleClick();
    void btnPrinterClick();
    void bbprintClick();
    void btnbitmapClick();
    void btnrecalcClick();
    void btntdClick();
    void btncsgClick();
    void btnmovieClick();
    void btnpauseClick();
    void moviestep(); // one tick of the movie's timer
    void btnhelpClick();
    void btneditorClick(const QString& formName);

    // Prints the page on a printer already set up (the print preview's pages).
    void printon(QPrinter& printer);

    const QString& plotcode() const { return plotcode_; }
    int fitmode() const { return fitmode_; }
    bool ready() const { return !painting_; }
    bool buildfailed() const { return buildfailed_; }
    bool movierunning() const { return movierunning_; }
    bool moviepaused() const { return moviepaused_; }
    double bitdepth() const { return bitdepth_; }
    PlotPaper* paperwidget() const { return paper; }
    QTimer* movietimer() const { return movietimer_; }

    QFrame *pnltop, *pnlbuttons, *pnlprof;
    QPushButton *CancelBtn, *btnplot;
    QToolButton* btnhelp;
    QComboBox* cboplot;
    QPushButton *bbprint, *btnbitmap, *btnPrinter, *btnscale, *btnfitwidth, *btnfitheight, *btncurve, *btnnote,
        *btnline, *btnshade;
    QLineEdit *Editpdep, *editsdep, *editinc;
    QLabel* labdunit;
    QPushButton *btntd, *btncsg, *btnrecalc, *btnmovie, *btnpause;
    QScrollArea* prscroll;
    PlotPaper* paper;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawpage();
    bool build();
    void setscreenscale();
    void setpageorient();
    void fitpaper();
    void requestdrawplot();
    void stopmovie();
    double scenariofield(const char* name) const;

    QString plotcode_;
    double bitdepth_ = 0; // ft, the bit depth this window's plot is built at
    bool painting_ = true;
    bool buildfailed_ = false;
    bool drawplotqueued_ = false;
    int fitmode_ = 1;
    double paperratio_ = 1;
    bool movierunning_ = false;
    bool moviepaused_ = false;
    float movietd_ = 0, moviedepth_ = 0, movieinc_ = 0;
    QTimer* movietimer_;
};

} // namespace zelkor::app
