#pragma once

// The log calculation dialog (caption "Log calculation"): the steps of a
// curve calculation typed, scanned from a formula or loaded from a template,
// and run over the log table named in xcode. The template look-up
// (Tdflulct) and the template editor (Ttflogcalctemp) live here too.

#include "data/dataset.h"
#include "logs/logcalc.h"
#include "shell/translateform.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zelkor::app {

class DatasetGrid;
class DatasetModel;
class DatasetNavigator;

class Tdflogcalc : public QDialog {
    Q_OBJECT
public:
    explicit Tdflogcalc(QWidget* parent = nullptr);

    // Controls, for the window's tests.
    QLineEdit* edtcurve = nullptr;
    QLineEdit* edtdesc = nullptr;
    QComboBox* cbunittype = nullptr;
    QLineEdit* edtunitdesc = nullptr;
    QLineEdit* edtfilter = nullptr;
    QLineEdit* edtformula = nullptr;
    QRadioButton* rbreplace = nullptr;
    QRadioButton* rbappend = nullptr;
    QRadioButton* rbatend = nullptr;
    QRadioButton* rbbefore = nullptr;
    DatasetGrid* grid = nullptr;
    QFrame* panel = nullptr;
    QSpinBox* edtno = nullptr;
    QComboBox* cbfunction = nullptr;
    QLineEdit* edtpar1 = nullptr;
    QLineEdit* edtpar2 = nullptr;
    QLabel* lblstatus = nullptr;

    const QString& tableName() const { return table_; }
    bool structureChanged() const { return structureChanged_; }
    data::Dataset& stepList() { return steps_; }
    logs::CalcSteps steps() const;
    void setSteps(const logs::CalcSteps& steps);

    // The dialog's operations, as its buttons run them.
    void open(const QString& table, const QString& filter); // what showing does
    void scanFormula();
    void insertStep();  // F10: the panel for a new step
    void editStep();    // F2
    bool postStep();    // F12 or the panel's post button
    void cancelStep();  // the panel's "X" or Esc
    void deleteStep();  // F6
    bool validate();
    void calculate();
    void clearOutput();
    void chooseOutput();
    void chooseField(int which);
    void saveTemplate(const QString& code, const QString& desc);
    void loadTemplate(const QString& code);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    bool isField(const QString& name) const;
    void showPanel(bool inserting);

    data::Dataset steps_;
    DatasetModel* model_ = nullptr;
    DatasetNavigator* nav_ = nullptr;
    QString table_;
    QString passedFilter_;
    bool structureChanged_ = false;
    bool inserting_ = false;
    bool editing_ = false;
    int currentNo_ = 0;
    TranslationMemo translation_;
};

// "Lookup Log Calculation template": the templates of lcthdr; OK or a double
// click puts the chosen code into xcode, Cancel leaves it empty.
class Tdflulct : public QDialog {
    Q_OBJECT
public:
    explicit Tdflulct(QWidget* parent = nullptr);
    DatasetGrid* grid = nullptr;
    void fill();
    void choose();

protected:
    void showEvent(QShowEvent* e) override;

private:
    data::Dataset list_;
    DatasetModel* model_ = nullptr;
};

// "Log Calculation Templates": the templates and the steps of the current one.
// Steps come only from the calculation dialog: here they can be edited, not
// inserted or deleted.
class Ttflogcalctemp : public QWidget {
    Q_OBJECT
public:
    explicit Ttflogcalctemp(QWidget* parent = nullptr);
    ~Ttflogcalctemp() override;
    DatasetGrid* hdrGrid = nullptr;
    DatasetGrid* stpGrid = nullptr;
    QLineEdit* edtsearch = nullptr;
    QComboBox* cbunittype = nullptr;
    data::Dataset& headers() { return hdr_; }
    data::Dataset& stepsOf() { return stp_; }
    void search(const QString& text);
    void deleteTemplate();
    bool save();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showSteps();
    void saveSteps();
    data::Dataset hdr_;
    data::Dataset stp_;
    DatasetModel* hdrModel_ = nullptr;
    DatasetModel* stpModel_ = nullptr;
    QString shownCode_;
    bool filling_ = false;
};

} // namespace zelkor::app
