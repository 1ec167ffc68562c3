#pragma once

// The plot definition editor frame: the header and graph editors of depth,
// path and cross plots are one window configured three ways.
//
// Two table editors share the window: the header pane on top holds a copy of
// every header of the kind (dplhdr, pplhdr, cplhdr), the graph pane below it
// the graphs of the current header only (dplgph ...), filtered by the quoted
// code. Both copy without unit conversion; scales are shown and typed through
// formats that apply the plot scale factors. Their floating edit panels float
// over the whole window.
//
// Writing back: a header post writes the header copy into the header table
// and saves it; a graph post replaces the plot's rows of the graph table by
// the graph copy and saves it. Deleting a header deletes its graphs and their
// detail rows (curves, notes, lines, points, shading) exactly by code first;
// deleting a graph its detail rows. Every table a delete touched is saved.
//
// Activation (the window comes to the front) refreshes both copies from the
// global tables and goes to the plot the main window names (`plot`, for path
// plots `pplot`), unless a row is being edited there.
//
// The detail editors (curves, notes, lines, shading) open through
// showdetailform with the detail code: the plot code padded to 10, the graph
// number right-aligned in 2 (detailcode()).

#include "common/framepane.h"
#include "plotdef/plotdefs.h"

#include <QFont>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace zelkor::app {

class PlotDefEditor;

// One of the two panes: a table editor whose copy, checks and write-back the
// frame decides.
class PlotDefPane : public FramePane<PlotDefEditor, PlotDefPane> {
    Q_OBJECT
public:
    PlotDefPane(TableEditorConfig config, PlotDefEditor* frame, bool header);
    bool isHeader() const { return header_; }

protected:
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    void rowPosted() override;
    void panelShown(bool inserting) override;
    bool handleKey(QKeyEvent* key, bool inPanel) override;

private:
    bool header_;
    bool inserting_ = false; // the row being posted was inserted
};

// A button of the tool bar that opens a detail editor.
struct PlotDefDetail {
    QString name;     // the button's object name ("btncurves")
    QString caption;  // "&Curves"
    QString formName; // "tfdplcrv"
};

struct PlotDefConfig {
    plotdef::PlotKind kind = plotdef::PlotKind::Depth;
    QString formName; // "tfdplhdr"
    QString title;    // "Depth Plots"
    QString reportCode, helpCode;
    QString graphNote; // "A maximum of 20 graphs are allowed per plot."
    QList<DatasetColumn> headerColumns, graphColumns;
    QList<PanelField> headerPanel, graphPanel;
    QStringList graphPanelNotes;
    QList<PlotDefDetail> details;
    QString plotWindow;     // "pfdepth"
    QString graphEditFocus; // the graph panel's field focused by an edit
    // Unit lists of the graph panel: the list's object name, the unit type
    // field it sets and the scale fields whose unit label follows it.
    struct UnitList {
        QString list, field;
        QStringList scales;
    };
    QList<UnitList> unitLists;
    // Maroon notes beside panel controls (object name, text) of the kind,
    // after the notes every kind shows (regeneration, title font, overlay).
    QList<std::pair<const char*, const char*>> headerNotes, graphNotes;
    // The rows the look-up lists of the panels offer (kept with the window).
    std::vector<std::shared_ptr<data::Dataset>> lists;
};

// A list for a look-up combo box: fields `key` (integer or text) and `text`.
std::shared_ptr<data::Dataset> lookuplist(const QList<QPair<QVariant, QString>>& items, bool integerKeys);

// --- Parts the kinds configure the frame with ---------------------------------

// A scale shown through a factor of the units in force (header depth scales).
FieldFormat fixedscaleformat(std::function<double()> factor, std::function<int()> decimals);
// A scale shown in the plot scale unit of its row's unit type field.
FieldFormat unitscaleformat(const QString& unitField);
// A grid column and a panel field (no unit label unless unitType is given).
DatasetColumn defcolumn(const char* field, const char* caption, int width = 0, bool upper = false,
                        const FieldFormat& format = {});
PanelField deffield(const char* field, const char* caption, int column = 0, int width = 0, bool upper = false);
PanelField defscale(const char* field, const char* caption, int column, int unitType, const FieldFormat& format);
// A look-up list field over rows the config keeps (config.lists).
PanelField deflookup(PlotDefConfig& config, const char* field, const char* caption, const char* name, int column,
                     const QList<QPair<QVariant, QString>>& items, bool integerKeys);
QList<QPair<QVariant, QString>> unitlookupitems();
QList<QPair<QVariant, QString>> sourcelookupitems(const QList<plotdef::DataSource>& sources);
// A maroon note beside a panel control (by object name).
void panelnote(TableEditor* pane, const char* control, const char* text);
// The header grid's title font columns (Font, Size, Style, Colour, Orient).
QList<DatasetColumn> titlefontcolumns();
// The header's title font fields as every kind's panel shows them: the font
// type in column fontColumn, size, style, colour and orientation in column 1.
QList<PanelField> titlefontfields(int fontColumn);
// The legend's position and rows in a panel column.
QList<PanelField> legendfields(int column);

class PlotDefEditor : public QWidget {
    Q_OBJECT
public:
    explicit PlotDefEditor(PlotDefConfig config, QWidget* parent = nullptr);

    const PlotDefConfig& config() const { return cfg_; }
    PlotDefPane* headers() const { return headers_; }
    PlotDefPane* graphs() const { return graphs_; }
    data::Dataset& headerSet() { return headers_->table1(); }
    data::Dataset& graphSet() { return graphs_->table1(); }
    // The current header's code without trailing blanks.
    QString headerCode();
    // The code handed to a detail editor: code padded to 10, graph in 2.
    QString detailcode();
    int graphAreaSize() const { return graphSize_; }

    // The window's commands (buttons, keys and double clicks run these).
    void plotClick();
    void detailClick(const QString& formName);
    void graphBigger();
    void graphSmaller();
    // "&Font": the title font of the header from the font dialog.
    void fontClick();
    // The header's title font as its panel shows it, and a chosen font into
    // the header (the row goes into edit): name, size and style letters in
    // the order B, I, U, S.
    QFont headerFont();
    void applyHeaderFont(const QFont& font);
    // Reloads both copies and goes to the plot named in the main window.
    void activated();

    // The steps of the two panes.
    Status loadCopy(PlotDefPane* pane);
    Status storeCopy(PlotDefPane* pane);
    QStringList checkRow(PlotDefPane* pane, data::Dataset& row, bool inserting);
    void rowInserted(PlotDefPane* pane);
    void beforeDelete(PlotDefPane* pane);
    void rowDeleted(PlotDefPane* pane);
    void panelShown(PlotDefPane* pane, bool inserting);
    void rowPosted(PlotDefPane* pane, bool inserted);
    // Posts the pending graph, then the pending header; false when one was refused.
    bool postPending();

protected:
    // Hooks of the kinds.
    virtual bool buildPlot(const QString& code) = 0;
    // A graph row is shown: lists, unit labels and descriptions follow it.
    virtual void graphShown();
    // The graph's scales of fields automatic; with post, the row is posted and
    // the next graph becomes current.
    void autoScaleGraph(const QStringList& fields, bool post);
    void showUnitLabels();
    // The code the main window names, and what Plot and the detail buttons set.
    virtual QString contextCode() const;
    virtual void setContextCode(const QString& code);
    virtual bool graphSourceIsLog() { return false; }
    // After both panes are built: the kind's own controls.
    // The panes' copies are filled: the last step of a kind's constructor.
    void start();
    QPushButton* addGraphButton(const QString& name, const QString& caption);
    void loadGraphs();

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    PlotDefConfig cfg_;

private:
    void layoutGraphArea();
    void saveTables(const QStringList& tables);
    void headerScrolled();

    PlotDefPane* headers_ = nullptr;
    PlotDefPane* graphs_ = nullptr;
    QLabel* graphNote_ = nullptr;
    int graphSize_ = 4;
    bool shown_ = false;
    bool headerLoading_ = false;
    bool graphInserted_ = false;
    // The rows being deleted: code and graph, to delete their details and to
    // move near them afterwards.
    QString deletedCode_;
    int deletedGraph_ = 0;
};

} // namespace zelkor::app
