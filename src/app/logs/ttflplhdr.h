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
//
// The curve panel looks up the table and the field of a curve, shows their
// descriptions and the field's unit, offers the marker symbols and line styles
// as lists and draws a sample of the curve's line or marker.

#include "common/framepane.h"

#include <QWidget>

class QComboBox;

namespace zelkor::app {

class PreviewBox;
class Ttflplhdr;

class LogPlotPane : public FramePane<Ttflplhdr, LogPlotPane> {
    Q_OBJECT
public:
    enum Kind { Header, Track, Curve };
    LogPlotPane(TableEditorConfig config, Ttflplhdr* frame, Kind kind);
    Kind kind() const { return kind_; }

protected:
    void afterFill() override;
    void panelShown(bool inserting) override;

private:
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
    void fieldLookup(); // "Curve field"
    // "&Font": the title font asked from the font dialog, and what OK writes.
    void fontClick();
    void applyFont(const QFont& font);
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
    void curvesFilled();

    // The curve panel's displays.
    QString currentTable() const { return currentTable_; }
    QComboBox* symbolList() const { return cbsymbol_; }
    QComboBox* styleList() const { return cbstyle_; }
    PreviewBox* sample() const { return pbline_; }
    QLabel* thicknessCaption() const { return labthick_; }
    QLabel* tableDesc() const { return labtabledesc_; }
    QLabel* fieldDesc() const { return labfielddesc_; }
    QLabel* unitCategory() const { return labunitcat_; }
    QLabel* unitLabel() const { return labunitlabel_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void layoutPanes();
    void buildCurvePanel();
    void activated();
    void curveShown();            // the curve list moved
    void tableChanged();          // TABLE changed
    void fieldChanged(bool edit); // FIELD changed (edit: the legend and unit text follow)
    void unittypeShown();
    void symbolShown();
    int thickText() const;

    LogPlotPane *headers_, *tracks_, *curves_;
    int lower_ = 6; // tenths of the height under the header area (header k = 10 - lower_)
    bool started_ = false;
    bool headerLoading_ = false;
    QString currentTable_; // of the curve last selected, looked up or typed
    QComboBox *cbsymbol_ = nullptr, *cbstyle_ = nullptr;
    PreviewBox* pbline_ = nullptr;
    QLabel *labthick_ = nullptr, *labtabledesc_ = nullptr, *labfielddesc_ = nullptr;
    QLabel *labunitcat_ = nullptr, *labunitlabel_ = nullptr;
};

} // namespace zelkor::app
