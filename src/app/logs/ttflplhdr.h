#pragma once

// "Log Plots": the log plot definitions. Three table editors share the window:
// the headers (every lplhdr row) on top, the tracks (lpltrk) lower left and the
// curves (lplcrv) lower right, both of the current header only (filtered by the
// quoted code). Copies are unconverted; YMIN / YMAX show depths through the
// depth plot-scale factor and XMIN / XMAX through the curve's unit type.
//
// Writing back: a header post writes the header copy into lplhdr; a track or
// curve post replaces the plot's rows of its table by the copy; each saves its
// table. Deleting a header deletes its tracks, curves and lplgph rows; deleting
// a track the curves of that track. "&Plot" (and a double click) posts what is
// pending, builds the plot and shows the log plot window.

#include "common/tableeditor.h"

#include <QWidget>

namespace zelkor::app {

class Ttflplhdr;

class LogPlotPane : public TableEditor {
    Q_OBJECT
public:
    enum Kind { Header, Track, Curve };
    LogPlotPane(TableEditorConfig config, Ttflplhdr* frame, Kind kind);
    Kind kind() const { return kind_; }
    using TableEditor::loadingScope;

protected:
    Status loadCopy() override;
    Status storeCopy() override;
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    void rowInserted() override;
    void rowDeleted() override;
    void panelShown(bool inserting) override;
    void closeWindow() override;
    void closing() override {}

private:
    Ttflplhdr* frame_;
    Kind kind_;
};

class Ttflplhdr : public QWidget {
    Q_OBJECT
public:
    explicit Ttflplhdr(QWidget* parent = nullptr);

    LogPlotPane* headers() const { return headers_; }
    LogPlotPane* tracks() const { return tracks_; }
    LogPlotPane* curves() const { return curves_; }
    QString headerCode();
    bool timeplot();

    void plotClick();
    void autoscaleHeader();
    void autoscaleCurve();
    void tableLookup();
    void bigger();
    void smaller();
    int lowerTenths() const { return lower_; }
    void loadDetails(); // tracks and curves of the current header

    Status loadCopy(LogPlotPane* pane);
    Status storeCopy(LogPlotPane* pane);
    QStringList checkRow(LogPlotPane* pane, data::Dataset& row, bool inserting);
    void rowInserted(LogPlotPane* pane);
    void beforeDelete(LogPlotPane* pane);
    void rowDeleted(LogPlotPane* pane);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void layoutPanes();
    void activated();

    LogPlotPane *headers_, *tracks_, *curves_;
    int lower_ = 6; // tenths of the height under the header area (header k = 10 - lower_)
    bool started_ = false;
    bool headerLoading_ = false;
};

} // namespace zelkor::app
