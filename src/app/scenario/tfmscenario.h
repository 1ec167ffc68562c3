#pragma once

// "Scenario values and calculation parameters": the editor of the current
// scenario's one record and the place its torque-and-drag, hydraulics and
// swab/surge calculations are run from.
//
// The window never edits the stored record directly: it keeps a copy in
// display units (table1), binds every control to it by the field's
// definition, and writes it back in stored units on Save, at the start of a
// calculation and when the window closes. Activating the window again keeps
// unsaved edits; the copy is refreshed only when the stored record changed
// (the survey calculations write it) and the window holds no edits, else the
// user is asked.

#include "data/dataset.h"
#include "scenario/progarray.h"
#include "scenario/tadnotes.h"
#include "scenario/tadplan.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zelkor::app {

class DataBinder;

class Tfmscenario : public QWidget {
    Q_OBJECT
public:
    explicit Tfmscenario(QWidget* parent = nullptr);
    ~Tfmscenario() override;

    data::Dataset& table1() { return table1_; }
    DataBinder* binder() const { return binder_; }
    QTabWidget* pages() const { return pagecontrol1_; }

    // Posts the record (with its checks), stores it in the scenario table and
    // saves "scenario.zkv". False when the check refused it or saving failed.
    bool btnpostClick();
    void btncancelClick();
    // Copies the stored record into the window again.
    void reload();

    // The calculate buttons.
    void btntadcalcClick();
    void btnhydcalcClick();
    void btnsascalcClick();
    // The runs; each saves the record first. False when a run did not run or
    // failed (its message shown); nothing is written after a failure. The
    // planning run of an analysis scenario writes its plots with the
    // measured-data overlays (analysis).
    bool tadplan(bool analysis = false);
    // The standard plots of the computed kinds ("df" ...), after a run that succeeded.
    void tadplots(const QStringList& computed, bool analysis);
    bool tadanal();
    bool hydplan() { return hydrun(false); }
    bool hydanal() { return hydrun(true); }
    bool sasplan();
    // The bottom-hole-assembly model at TD, reported on the progress line
    // (the hidden "&BHA Calculation" button).
    void bhacalc();
    // The standard plots of the last hydraulics or swab/surge run.
    void hydplots(bool analysis) { familyplots(true, analysis); }
    void sasplots(bool analysis) { familyplots(false, analysis); }
    // Adds the fracture, collapse and pore-pressure curves n..n + 2 to a graph
    // of a stored plot and saves the plot definitions.
    void add_prrkm(const QString& code, int graph, int n);
    const QStringList& lastplots() const { return lastPlots_; }
    void btnbhacalcClick() { bhacalc(); }

    // State the runs and plots share.
    bool hindcast() const { return hindcast_; }
    double dtwid() const { return dtwid_; }
    const scenario::ProgList& progarray() const { return prog_; }
    // The result tables the last run wrote ("dfprof", "dfsurf" ...).
    const QStringList& lastresults() const { return lastResults_; }

    // The Plots page. Groups: 0 torque and drag, 1 hydraulics, 2 swab/surge.
    // Enables the group's depth-plot buttons whose code has a definition.
    void rgClick(int group);
    // A depth-plot button (its caption starts with the four letters of the
    // code): looks the plot up, builds it and shows the depth plot window.
    // True when the plot was built.
    bool btnplotClick(int group, const QString& caption);
    // A cross plot button: "DFAWOB" or "RFAWOB".
    bool btncrossClick(const QString& code);
    // A path plot button ("btn3d", "btnplan" ...): the code is the name after
    // "btn". True when the plot was built.
    bool btnpathplotclick(const QString& buttonName);

    // The "&Notes" buttons of the plot tabs: choose and order the note items
    // of the type in the dual-list dialog; "&Process" stores the codes in the
    // window's record.
    void btnnotesClick(scenario::NoteType type);
    // A ticked check box adds its note letter to the torque-and-drag codes.
    void addnote(QChar letter, bool checked);

    // The directions of the last swab/surge run.
    bool runsurge() const { return runsurge_; }
    bool runswab() const { return runswab_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct RadioSet;
    void buildTopBar(QWidget* bar);
    void buildPages();
    QWidget* buildPlotsPage();
    bool showplotwindow(const QString& formName);
    QWidget* buildPage(int page);
    void addItems(QGroupBox* box, QGridLayout* grid, int group);
    QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent);
    void wireButton(QPushButton* b);
    // Runs a calculation with the window busy, its progress on the line beside
    // the buttons (cleared when it ends). False when refused or failed.
    bool runBusy(const std::function<bool(const scenario::TadPlanHooks&)>& run);
    bool hydrun(bool analysis);
    void familyplots(bool hydraulics, bool analysis);
    // Shows the page and the calculation's problems; true when there are any.
    bool refuseProblems(const QStringList& problems, const QString& page, bool tad);
    // The saved depth-track width.
    double storedWidth() const;
    // The start of the hydraulics and swab/surge buttons: false while busy or
    // when the record has problems (shown on the page); else the saved width
    // is taken for the plots.
    bool readyToRun(QStringList (*problems)(const data::Dataset&), const QString& page);

    void formShow();
    void activated();
    void copyRecord();
    QVariantList storedSnapshot() const;
    bool hasEdits() const;
    void setUnitCaptions();
    void setButtonsFromRecord();
    void setPageFromRecord();
    void radioClicked(RadioSet& set, int id);
    void typeChosen(const QString& type);
    void showMeasuredControls(bool analysis);
    void pageChanged(int index);
    void beforePost(data::Dataset& ds);
    void edit();
    bool post();
    void setFields(const QStringList& fields, const QVariant& value);
    void copyThroughText(const QString& from, const QString& to);

    // Tools and input-table buttons.
    void buttonClicked(const QString& name);
    void openEditor(const QString& formName);
    void openDialog(const QString& formName);
    void pathClick();
    void rheologyClick(bool toPvYp);
    void nozzleClick();
    void surfhydClick();
    void printClick(bool print);
    void timerreloadTimer();
    void notAvailable(const QString& what);
    void showPage(const QString& objectName);
    void setResults(const QStringList& codes);
    void wireNotes();
    void showResults();

    data::Dataset table1_{QStringLiteral("table1")};
    DataBinder* binder_ = nullptr;
    QTabWidget* pagecontrol1_ = nullptr;
    QLabel* labcalc_ = nullptr;
    QComboBox* cbbypass_ = nullptr;
    std::vector<std::unique_ptr<RadioSet>> radios_;
    QList<QPointer<QWidget>> measuredControls_;
    QList<QPointer<QWidget>> tripButtons_;
    QTimer timerreload_;
    bool loading_ = false;
    bool shown_ = false;
    bool settingButtons_ = false;
    bool changingPage_ = false;
    bool closeAllowed_ = false;
    bool hindcast_ = false;
    bool runsurge_ = false;
    bool runswab_ = false;
    double dtwid_ = 0;
    scenario::ProgList prog_;
    QStringList lastResults_;
    QStringList lastPlots_;
    QButtonGroup* plotGroups_[3] = {};
    QWidget* plotPanels_[3] = {};
    QVariantList snapshot_; // the stored record as last copied or saved
};

} // namespace zelkor::app
