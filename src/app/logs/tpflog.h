#pragma once

// "Log plot": one log plot at a time on the plot window frame. The top bar
// chooses the plot (every lplhdr row); a multi-page plot shows its page panel
// (Top, Page length, Scroll by, up and down); the filter panel filters the
// records of one of the plot's log tables and saves them as a new log table.
// The button column prints, saves a picture, chooses the plot printer, opens
// the title and scaling dialog and fits the page to the width or height.
//
// One window for the program (the plot engine holds one log plot, one record
// filter and one page start). Callers build first and show it when the build
// succeeded:  if (plot::build_logplot(code)) showform("pflog");
// Closing hides it and gives the plot's log tables back to the pool.

#include "plot/plotwindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zelkor::app {

class Tpflog : public PlotWindow {
    Q_OBJECT
public:
    explicit Tpflog(QWidget* parent = nullptr);

    void drawplot() override; // Draw Plot: build, page start, fit, draw
    void startshow();         // the plot the engine built last, drawn 100 ms later
    void chooseplot();        // a plot chosen: filter off, page panel refilled
    void pageclick(bool down);
    void applyfilterClick();
    void clearfilterClick();
    void savefilteredClick();
    void bbprintClick() override;
    void btnbitmapClick() override;
    void btnPrinterClick() override;
    void btnscaleClick() override;

    bool buildok() const { return buildok_; }

    QPushButton* btnhelp2;
    QFrame *pnlmulti, *pnlfilter;
    QLineEdit *edittop, *editpage, *editscroll;
    QLabel* labunit;
    QPushButton *btnup, *btndown;
    QComboBox* cbotable;
    QPlainTextEdit* memcond;
    QPushButton *btnapply, *btnclear, *btnsavelog;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void filltables();
    void filltop();

    bool timeplot_ = true, multi_ = false;
    double pagefactor_ = 1;
    bool buildok_ = false;
};

} // namespace zelkor::app
