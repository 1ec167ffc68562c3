#pragma once

// The log dialogs that write curves or tables from a log table the data
// window shows: resampling (Tdflogsamp, "Sample log table "), the depth curve
// from a reference log (Tdftimedepth) and the TVD curve from a well path
// (Tdflogtvd). The work is done by the core (logs/logsample.h,
// logs/logcurves.h); these read the controls and show the messages.

#include "data/dataset.h"
#include "data/status.h"
#include "shell/translateform.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QFrame;

namespace zelkor::app {

class DataBinder;
class DatasetGrid;
class DatasetModel;

class Tdflogsamp : public QDialog {
    Q_OBJECT
public:
    explicit Tdflogsamp(QWidget* parent = nullptr);

    QLineEdit* edttarget = nullptr;
    QRadioButton* rbtime = nullptr;
    QRadioButton* rbdepth = nullptr;
    QLineEdit* edtinterval = nullptr;
    QLabel* lblunit = nullptr;
    QLabel* lblstatus = nullptr;
    DatasetGrid* grid = nullptr;
    QFrame* panel = nullptr;
    QRadioButton* rbfn[5] = {}; // Minimum, Maximum, Average, None, Median
    data::Dataset& fieldList() { return fields_; }

    void prepare(const QString& source); // what showing does
    bool sample();                       // "OK"
    void chooseTarget();
    void setFunction(int button);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void syncFunction();
    void showPanel();
    QString source_;
    data::Dataset fields_;
    DataBinder* binder_ = nullptr;
    DatasetModel* model_ = nullptr;
    TranslationMemo translation_;
};

// A dialog that adds a curve to the log table the data window passed: shown,
// it takes that table, clears its status and names the table in its caption.
class LogCurveDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* lblstatus = nullptr;
    void prepare(const QString& table);

protected:
    LogCurveDialog(const char* objectName, const char* title, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // Adds the curve by work: addNote first when the field is to be added,
    // working in the status while it runs, done after. False on a failure
    // (told).
    bool addCurve(bool add, const char* addNote, const char* working, const char* done,
                  const std::function<Status()>& work);
    QString table_;

private:
    TranslationMemo translation_;
};

class Tdftimedepth : public LogCurveDialog {
    Q_OBJECT
public:
    explicit Tdftimedepth(QWidget* parent = nullptr);
    QLineEdit* edtref = nullptr;
    void chooseReference();
    bool run(); // "OK"
};

class Tdflogtvd : public LogCurveDialog {
    Q_OBJECT
public:
    explicit Tdflogtvd(QWidget* parent = nullptr);
    QRadioButton* rbpath = nullptr;
    QRadioButton* rbplan = nullptr;
    QRadioButton* rbactual = nullptr;
    bool run(); // "Process"
};

} // namespace zelkor::app
