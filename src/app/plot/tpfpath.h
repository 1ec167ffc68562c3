#pragma once

// "Path plot": one path plot (plan view, sections, reach, doglegs, the 3-D
// view or a composite of them) on the plot window frame, with the 3-D
// rotation panel for plots that hold a 3-D graph. It stays on top of the
// program's other windows.
//
// Callers build the plot first and open the window only when that succeeded:
//     if (plot::build_pathplot(code)) showform("pfpath");
// Every opening makes a new window on the plot the engine built last. Callers
// that keep their own window open underneath (the tortuosity wizard, path
// planning) set the mailbox's `flag` first: in plan mode the window has no
// Curves button and shrinks to its button column while one of its dialogs is up.
//
// The 3-D view (rotation, elevation, "Centre Z axis") is this window's own: a
// paint while another window's plot is in the engine builds this one again
// with its view. Draw Plot always builds afresh. Inc and Dec turn the view by
// the step; "Animation - Start" turns it every `pause` milliseconds from a
// timer (a pause of 0 never ticks). While the animation runs the settled
// scales are not saved; stopping it saves them once. The save button keeps
// rotation, elevation, step and pause in the scenario record.

#include "plot/plotwindow.h"
#include "plot/viewboxes.h"

class QPrinter;

namespace zelkor::app {

class Tpfpath : public PlotWindow, public ViewBoxes {
    Q_OBJECT
public:
    explicit Tpfpath(QWidget* parent = nullptr);

    void drawplot() override;   // Draw Plot
    void btnincClick(bool dec); // Inc, Dec and each animation tick (as Inc)
    void btnstartClick();
    void bbsaveClick();
    void btnscaleClick() override;
    void btnPrinterClick() override;
    void btnbitmapClick() override;
    void bbprintClick() override;
    void btncurveClick();
    void printon(QPrinter& printer);

    bool planmode() const { return planmode_; }
    // The width the window takes while a dialog is up in plan mode.
    int narrowwidth() const;

    QPushButton* btncurve;
    QWidget* pnlrot;
    QPushButton *bbsave, *btnstart, *btndec, *btninc;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool build(bool save);
    void drawpage();
    // Runs a dialog; in plan mode the window is narrowed to its buttons meanwhile.
    template <typename F> void narrowed(F&& dialog);

    bool buildfailed_ = false;
    bool planmode_ = false;
};

} // namespace zelkor::app
