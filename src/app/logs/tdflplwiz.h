#pragma once

// "Log plot wizard": a single-page log plot definition for one log table (the
// mailbox's xcode) in three pages: the header, the curves grouped into tracks,
// and the track edges. "Create Plot" writes lplhdr, lpltrk and lplcrv (saved)
// and leaves the new code in the mailbox's xstring; Cancel writes nothing.
// Pressing "Create Plot" before the track page was shown gives the plot one
// full-width track row per track of the curve list.

#include "logs/logplotdefs.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace zelkor::app {

class Tdflplwiz : public QDialog {
    Q_OBJECT
public:
    explicit Tdflplwiz(QWidget* parent = nullptr);

    void moveselected(bool toSelected); // ">" and "<"
    void moveall(bool toSelected);      // ">>" and "<<"
    void newtrackClick();
    void moveup();
    void movedown();
    void equalwidthsClick();
    void createplotClick();
    void setpage(int page); // 0 header, 1 curves, 2 tracks (the page checks run)
    const std::vector<logs::WizardTrack>& tracks() const { return tracks_; }

    QTabWidget* pages;
    QLineEdit *editname, *edittitle, *editgap;
    QRadioButton *rbportrait, *rblandscape, *rbtime, *rbdepth, *rbtop, *rbbottom;
    QListWidget *lstavail, *lstsel;
    QTableWidget* grdtracks;
    QPushButton *btncreate, *btncancel;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void pagechanged(int page);
    void filltrackgrid();
    // The track grid and the gap box read whole; false, with the message
    // naming the column or box, while one does not hold one number.
    bool readtrackgrid();
    bool gapread(double& gap);
    void enablemoves();

    QString table_;
    bool trackpageshown_ = false;
    bool filling_ = false;
    std::vector<logs::WizardTrack> tracks_;
};

} // namespace zelkor::app
