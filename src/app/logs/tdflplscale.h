#pragma once

// "Log  Plot title and scaling": the header and the tracks of the log plot the
// engine built last (its current plot code). The values show as the log plot
// editor shows them (depths through the depth plot-scale factor). OK writes the
// header and the plot's tracks back and saves lplhdr and lpltrk; Cancel writes
// nothing. Either way the plot is built again when the dialog closes.

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zelkor::app {

class Tdflplscale : public QDialog {
    Q_OBJECT
public:
    explicit Tdflplscale(QWidget* parent = nullptr);

    void btnautoClick();
    void trackstep(int delta); // previous (-1) and next (+1) track
    void okClick();
    void cancelClick();
    const QString& plotcode() const { return code_; }

    QLineEdit *editplot, *edittitle, *editsub, *editymin, *editymax, *edityinc, *editytick, *editypage, *editfreq,
        *editlegpos;
    QCheckBox* chkmulti;
    QRadioButton *rbportrait, *rblandscape;
    QLabel *labymin, *labyinc, *labypage;
    QLineEdit *edittrack, *editleft, *editright, *editxinc, *editxtick;
    QCheckBox* chkgrid;
    QPushButton *btnprev, *btnnext, *btnauto, *btnok, *btncancel;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    struct Track {
        int phys = -1, track = 0;
        double leftpc = 0, rightpc = 100;
        int xinc = 5, xtick = 5;
        bool grid = true;
    };
    void load();
    void showtrack();
    // The track's boxes into its copy, and the header's numbers; false, with
    // the box's message, while a box does not hold one number.
    bool readtrack();
    bool readheader(int& ytick, int& frequency);

    QString code_;
    int hdrrow_ = -1;
    bool timeplot_ = true;
    double scale_ = 1;
    std::vector<Track> tracks_;
    int current_ = 0;
};

} // namespace zelkor::app
