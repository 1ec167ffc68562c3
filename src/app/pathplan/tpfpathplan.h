#pragma once

// "Well path planning": a wizard that plans the well path of the current
// scenario. The Start page sets the reference of coordinates and depths and
// picks a path type; one page per method takes its inputs; Calculate plans
// into a copy of `planpath`, recomputes it and saves it, and the right side
// shows the planned stations or a plot of them.

#include "data/dataset.h"
#include "pathplan/planrun.h"

#include <QDialog>

#include <functional>
#include <initializer_list>
#include <span>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace zelkor::app {

class Tpfpathplan : public QDialog {
    Q_OBJECT
public:
    explicit Tpfpathplan(QWidget* parent = nullptr);
    ~Tpfpathplan() override;
    // The typed values a window leaves for the next one are forgotten (tests).
    static void forgetTyped();

    // The window's state, shared by its pages and solvers.
    QString plancode;
    double planint = 100.0;
    double vsazi = 0.0;
    bool relcoords = true;
    double northref = 0.0, eastref = 0.0; // stored units
    double tvdref = 0.0;                  // stored units
    QString plotcode;
    double surfnorth = 0.0, surfeast = 0.0;

    pathplan::PlanRefs refs() const;
    // The display copy of the planned path (display units, index "depth"),
    // and the tortuosity sections.
    data::Dataset& path() { return path_; }
    QString pathTable = QStringLiteral("planpath"); // the table path() shows
    data::Dataset& tort() { return tort_; }

    // The pages of the left side and the two sides' pages by name ("tsstart",
    // "ts2d" ..., "tsgrid", "tsplot"); the page shown now.
    QWidget* page(const QString& name) const;
    QWidget* currentPage() const;
    QWidget* tortPage() const { return page(QStringLiteral("tstort")); }
    QWidget* previewPane() const { return page(QStringLiteral("tsplot")); }

    // The buttons' commands.
    bool btnnextClick();
    void btnbackClick();
    bool btncalcClick();
    void showgrid();
    void showplot();
    // The recalculation page, and its way on to the manual page.
    void btnstepsClick();
    void btnextendClick();
    // The start point of a manual section.
    void rb3dsurfClick();
    void rb3dendClick();
    void rb3dmdClick();
    void rb3dtvdClick();
    void rb3duserClick();
    bool btnstartClick();
    // A station of the grid (its row) as the start of a manual section.
    void gridDoubleClick(int row);
    // The key-point filter of the grid.
    void setKeyPointsOnly(bool on);
    // Fills the grid from the display copy, as the references show it.
    void refreshgrid();

    // True (after a message and with the focus in the box) when the box is
    // shown, enabled and blank.
    bool editempty(QLineEdit* edit, const QString& name);
    // Every number box of the page that can be typed in reads whole (a plan's
    // description and turn IDs are text; "=" copies the target row before);
    // otherwise the first that does not is refused with its message, naming
    // the caption beside it, and false is returned.
    bool pageBoxesRead(QWidget* page);
    // The number in the named box read whole (0 when there is no such box);
    // false with the box's message when it does not read.
    bool readBox(const char* name, const QString& caption, double& value, int unitType = 0);

protected:
    // The second, smaller form: no tortuosity page and no preview; the path
    // grid sits below the pages and every method page has its own exit.
    Tpfpathplan(QWidget* parent, bool secondForm);
    bool secondForm() const { return second_; }
    // The buttons of the bottom bar after every page change.
    virtual void setbuttons();
    // After a successful run, once the path is saved and shown.
    virtual void runDone() {}
    // The bottom bar, for the buttons a form adds.
    QHBoxLayout* bar() const { return bar_; }
    QPushButton* nextButton() const { return btnnext_; }
    QCheckBox* keyPointsBox() const { return chkkey_; }
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildStartPage();
    QWidget* buildVertPage();
    QWidget* build2dPage();
    QWidget* build3dAutoPage();
    QWidget* build3dManPage();
    QWidget* buildTangentPage();
    QWidget* buildCurvePage();
    QWidget* buildSinglePage();
    QWidget* buildDoublePage();
    QWidget* buildMultiPage();
    QWidget* buildGridPage();
    QWidget* buildRecalcPage();
    void addStepsButton(const std::function<QPushButton*(const char*, const char*)>& button);
    void addExit(QWidget* page);
    void formShow();
    void showpage(const QString& name);
    void loadpath();
    void fillStart(const pathplan::PlanStation& stored);
    void fillSurfaceBoxes(QLineEdit* north, QLineEdit* east);
    void coordinateClick();
    void depthrefClick();
    bool confirmReplace(const QString& question);

    // Page handlers.
    void enter2d(const QString& code);
    void param2dClick();
    void rb2dtargetClick();
    void target2dModeClick();
    void tvd2dModeClick();
    void td2dModeClick();
    void target3daModeClick();
    void td3daModeClick();
    void single3dsClick();
    void double3ddClick();

    // Checks and runs of the pages.
    bool validvert();
    bool valid2d();
    bool valid3da();
    bool valid3dm();
    bool runvert();
    bool run2d();
    bool run3da();
    bool run3dm();
    bool runmt();
    bool finishRun(const Status& st);

    // Radio buttons in one exclusive group, a click on each calling slot.
    void choice(std::initializer_list<const char*> buttons, void (Tpfpathplan::*slot)());
    // Enables the boxes of the chosen side of a two-way choice (first or
    // second) and disables the other side's; the chosen side's first box
    // takes the focus.
    void chooseBoxes(bool first, std::initializer_list<const char*> firstBoxes,
                     std::initializer_list<const char*> secondBoxes);
    // The boxes of a page's surface location and target.
    struct TargetBoxes {
        const char *surfn, *surfe, *targn, *targe, *depart, *azi;
    };
    // The surface boxes filled in, then the target's offset boxes (byOffset)
    // or coordinate boxes; an offset fills the coordinates from it. False
    // after the message of the first empty box.
    bool validTarget(const TargetBoxes& b, bool byOffset);
    // Every box (name, caption in the message) filled in; false after the
    // message of the first that is empty.
    bool boxesFilled(std::span<const std::pair<const char*, const char*>> boxes);

    QLineEdit* edit(const char* name) const;
    QRadioButton* radio(const char* name) const;
    double num(const char* name) const;
    void setText(const char* name, const QString& text);

    const bool second_ = false;
    data::Dataset path_;
    data::Dataset tort_;
    QTabWidget* pcmain_ = nullptr;
    QTabWidget* pcright_ = nullptr;
    QTabWidget* pc3d_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QCheckBox* chkkey_ = nullptr;
    QPushButton* btnnext_ = nullptr;
    QPushButton* btnback_ = nullptr;
    QPushButton* btncalc_ = nullptr;
    QPushButton* btnstart_ = nullptr;
    QRadioButton* rbplot_ = nullptr;
    QRadioButton* rbtable_ = nullptr;
    QLabel* labunits_ = nullptr;
    QLabel* labrel_ = nullptr;
    QLabel* labreldep_ = nullptr;
    QLabel* lab2dheader_ = nullptr;
    QHBoxLayout* bar_ = nullptr;
    QList<QRadioButton*> pathTypes_;
    bool running_ = false;
};

} // namespace zelkor::app
