#pragma once

// "Path Plots": writes the eight standard path plot definitions of the
// scenario for up to three of its paths (calculation, planned, actual), each in
// its own colour, thickness and along-hole labels. Shown modally by the path
// editor and the tortuosity wizard; driven without being shown by the planning
// window and its tortuosity page when a standard plot is missing
// (generatestdpathplots).
//
// The colours, thicknesses, labels, orientation and plot selection are kept
// for the whole session, whichever instance of the dialog the user last
// changed, and so are the path letters of the three rows.

#include "pathplan/stdpathplots.h"
#include "shell/translateform.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

class Tdfpathplots : public QDialog {
    Q_OBJECT
public:
    explicit Tdfpathplots(QWidget* parent = nullptr);
    ~Tdfpathplots() override;

    // The row's letter is the third letter of the name of its radio button
    // checked last ("C", "P", "A", "N"), set whoever checks it.
    void rbcalc1Click(int row, QRadioButton* rb);
    void btncolClick(int row);
    void btnallClick();
    void btnnoneClick();
    void btnrevClick();
    // Rotation and elevation into the scenario record, which is saved; false
    // (after the conversion message) when a box does not hold a number.
    bool btnupdateClick();
    // Generates the selected plots; true when written and saved.
    bool OKBtnClick();

    // The radio buttons of a row (0-2) in the order calculation, planned,
    // actual, none (none only for rows 1 and 2).
    QRadioButton* pathbutton(int row, const QString& letter) const;
    const pathplan::StdPathPlotOptions& options() const;

    std::array<QLineEdit*, 3> editcol{}, editthk{};
    std::array<QCheckBox*, 3> chkah{};
    std::array<QCheckBox*, 8> chkplot{}; // in the order of pathplan::kStdPathPlots
    QCheckBox* chkyaxes = nullptr;
    QRadioButton *rbportrait = nullptr, *rblandscape = nullptr;
    QLineEdit *editrot = nullptr, *editelev = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *btnupdate = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void loadstate();
    void savestate() const;
    // False (with the box's message) when a colour or thickness does not read whole.
    bool readcontrols(pathplan::StdPathPlotOptions& o) const;

    std::array<std::array<QRadioButton*, 4>, 3> rb_{};
    TranslationMemo translation_;
};

// Generates all eight standard path plots without showing the dialog: the 3-D
// boxes from the scenario, row 1 on `first`; rows 2 and 3 on `second` and
// `third` when given, otherwise they keep the path they had last ("none" when
// they never had one). True when the plots were written and saved.
bool generatestdpathplots(const QString& first, const QString& second = QString(), const QString& third = QString());
// A standard path plot (PLAN, 3D ...) whose definitions are missing, as in a
// new scenario, is made with the standard plots before it is built: the paths
// last chosen, the calculation path when none was. True when it is there.
bool ensurestdpathplot(const QString& code);

} // namespace zelkor::app
