#pragma once

// The look-up dialogs of the plot definition detail editors: pick a curve or
// line number of a depth plot graph, a float field of a table definition or a
// field of a log table from a list. Each is created once (sharedDialog) and
// answers through the main window's fields:
//
//   Tdflucurve, Tdfluline  in: xstring plot code, xno graph, xint current number
//                          out: xint the chosen `no` (0 for an empty list);
//                          unchanged on Cancel
//   Tdflufield             in: xstring table, xint unit category, xflag only that
//                          category, xcode current field; out: xcode, "" on Cancel
//   Tdflulog               in: xstring log table; out: xcode, "" on Cancel
//
// The lists are copies of the rows: the tables read keep their filter; the
// curve and line tables end ordered by "plot;graph;no", `fields` by "table;no".
// Closing a dialog by its frame is Cancel.

#include "data/dataset.h"
#include "shell/translateform.h"

#include <QDialog>

class QLabel;

namespace zelkor::app {

class DatasetGrid;
class DatasetModel;

class PlotLookup : public QDialog {
    Q_OBJECT
public:
    ~PlotLookup() override;
    // Fills the list from the main window's fields and shows it modally.
    int run();
    // The steps of run, for callers that drive the dialog themselves.
    void prepare();
    void pick();   // OK or a double click: the answer
    void cancel(); // Cancel, Esc or the frame's close button
    data::Dataset& rows() { return rows_; }
    DatasetGrid* grid() const { return grid_; }

protected:
    PlotLookup(const QString& name, const QString& caption, const QString& instruction,
               const QList<QPair<QString, QString>>& columns, QWidget* parent);
    virtual void fill() = 0;
    virtual void answer() = 0;
    virtual void cancelled() = 0;
    // After the dialog closed, whatever the answer.
    virtual void finished() {}
    void reject() override;

    data::Dataset rows_;

private:
    DatasetModel* model_;
    DatasetGrid* grid_;
    TranslationMemo translated_;
};

// Curves (dplcrv) or lines (dpllin) of one depth plot graph.
class Tdflucurve : public PlotLookup {
    Q_OBJECT
public:
    explicit Tdflucurve(QWidget* parent = nullptr);

protected:
    Tdflucurve(const QString& name, const QString& caption, const QString& instruction, const QString& first,
               const QString& table, QWidget* parent);
    void fill() override;
    void answer() override;
    void cancelled() override;
    void finished() override;

private:
    QString table_;
};

class Tdfluline : public Tdflucurve {
    Q_OBJECT
public:
    explicit Tdfluline(QWidget* parent = nullptr);
};

class Tdflufield : public PlotLookup {
    Q_OBJECT
public:
    explicit Tdflufield(QWidget* parent = nullptr);

protected:
    void fill() override;
    void answer() override;
    void cancelled() override;
    void finished() override;
};

class Tdflulog : public PlotLookup {
    Q_OBJECT
public:
    explicit Tdflulog(QWidget* parent = nullptr);

protected:
    void fill() override;
    void answer() override;
    void cancelled() override;
};

Tdflucurve& dflucurve(QWidget* parent = nullptr);
Tdfluline& dfluline(QWidget* parent = nullptr);
Tdflufield& dflufield(QWidget* parent = nullptr);
Tdflulog& dflulog(QWidget* parent = nullptr);

} // namespace zelkor::app
