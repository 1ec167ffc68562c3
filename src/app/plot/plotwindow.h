#pragma once

// The frame of a plot window: a top bar (Close, help, Draw Plot and the plot
// list of the plot kind's header table), a column of command buttons on the
// left, and the plot as a white page (PlotPaper) in a scroll area, fitted to
// the window's width or height. The column starts with the buttons every plot
// window has (Print, Bitmap, Set Printer, Scale, Width, Height); a concrete
// window adds its own below them, gives the paper its page drawer and carries
// out Draw Plot and the four commands; the frame does the rest:
//
//   PlotWindow(formname, caption, "pplhdr", "pathplot", parent)
//   addbutton("btncurve", "&Curves") ...        the column below the common buttons
//   fillplotlist(code)                          at show: every plot, code chosen
//   chosencode()                                the code of the plot list's choice
//   readpage(); fitpaper(); paper->update()     the page of the plot printer, fitted
//
// Picking a plot from the list, or Enter in its text, asks for one Draw Plot
// (drawplot(), called once even when both arrive for one Enter). Width and
// Height set the fit mode and draw; Timer1, started when the window shows a
// built plot, ends the painting state and draws for the first time.

#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace zelkor::app {

class PlotPaper;

class PlotWindow : public QWidget {
    Q_OBJECT
public:
    PlotWindow(const QString& formname, const QString& caption, const QString& hdrtable, const QString& helpcode,
               QWidget* parent);

    // Draw Plot.
    virtual void drawplot() = 0;
    // The commands of the common buttons.
    virtual void bbprintClick() = 0;
    virtual void btnbitmapClick() = 0;
    virtual void btnPrinterClick() = 0;
    virtual void btnscaleClick() = 0;
    void btnfitwidthClick();
    void btnfitheightClick();
    void Timer1Timer();

    int fitmode() const { return fitmode_; }
    void setfitmode(int mode) { fitmode_ = mode; }
    PlotPaper* paperwidget() const { return paper; }
    const QString& plotcode() const { return plotcode_; }
    bool ready() const { return !painting_; }

    QFrame *pnltop, *pnlbuttons;
    QPushButton *CancelBtn, *btnplot;
    QPushButton *bbprint, *btnbitmap, *btnPrinter, *btnscale, *btnfitwidth, *btnfitheight;
    QToolButton* btnhelp;
    QComboBox* cboplot;
    QScrollArea* prscroll;
    PlotPaper* paper;
    QTimer* Timer1; // the first drawing, 100 ms after the window is shown

protected:
    QPushButton* addbutton(const char* name, const char* caption);
    // A widget below the buttons of the column (after one empty row).
    void addpanel(QWidget* panel);
    // Fills the plot list from the header table and chooses code.
    void fillplotlist(const QString& code);
    QString chosencode() const;
    // The page of the plot printer now; its width over its height.
    void readpage();
    // The paper at the page's proportions: the viewport's width (fit mode 0)
    // or height (fit mode 1), scrolled to its top-left corner.
    void fitpaper();
    // The screen page at the paper's scale, for the page drawer of a paint.
    void screenpage();
    void requestdrawplot();
    // A Draw Plot asked for and not yet run is dropped.
    void dropqueueddraw() { drawplotqueued_ = false; }

    QString plotcode_;
    bool painting_ = true; // not shown on a built plot yet

private:
    QString hdrtable_;
    QVBoxLayout* column_;
    int fitmode_ = 1;
    double paperratio_ = 1;
    bool drawplotqueued_ = false;
};

} // namespace zelkor::app
