#pragma once

// "Cross plot": one cross plot as a white page in a scroll area, a top bar to
// choose the plot (Close, help, Draw Plot, the plot list of cplhdr) and a
// column of commands: Print, Bitmap, Set Printer, Scale, Width, Height and
// the curve, note and line editors. It draws the plot the engine built last
// (build_crossplot); choosing another plot builds that one. Printing always
// builds afresh; pictures and the paper draw what is built.

#include <QWidget>

class QComboBox;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace zelkor::app {

class PlotPaper;

class Tpfcross : public QWidget {
    Q_OBJECT
public:
    explicit Tpfcross(QWidget* parent = nullptr);
    QString plotcode() const { return plotcode_; }
    PlotPaper* paper() const { return paper_; }
    // Draw Plot: takes the code from the plot list, builds it when the engine
    // holds another plot, fits the paper and draws.
    void drawplot();
    void setfitmode(int mode) { fitmode_ = mode; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillplotlist();
    void fitpaper();
    void openeditor(const QString& form);

    QString plotcode_;
    int fitmode_ = 1; // 0 page width to the window, 1 page height
    bool ready_ = false;
    QComboBox* cboplot_;
    QScrollArea* prscroll_;
    PlotPaper* paper_;
    QTimer* timer_;
};

} // namespace zelkor::app
