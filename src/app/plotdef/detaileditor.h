#pragma once

// The detail editor frame: the curves, shading, lines or notes of one graph
// of one plot, edited in a table editor of their own.
//
// The window opens on the code in the main window's xcode (the plot code
// padded to 10, the graph number right-aligned in 2), copies the graph's rows
// into its dataset (display units where the definitions give a unit) and
// writes them back in one of two ways: the whole graph (every stored row of
// the plot and graph replaced by the window's rows) or the posted row alone.
// Which one after a post, and whether a delete reaches the stored table at
// once, is the kind's (plotdef::detailinfo). Closing, stepping to another
// graph and Plot always write the whole graph.
//
// A new row gets the next free number of the graph, so two new rows never
// share a key, and a post whose number another row of the graph holds is
// refused.
//
// The eight editors configure the frame: their columns and panel, and the
// hooks below for what only they do (defaults, checks, labels, previews).

#include "common/tableeditor.h"
#include "plotdef/plotdetails.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;

namespace zelkor::app {

// A sibling button: caption and the form it opens; fromRow takes the plot and
// graph of the current row instead of the opening code.
struct DetailSibling {
    QString name;
    QString caption;
    QString formName;
    bool fromRow = false;
};

// A small box whose picture a function draws (line, marker and fill previews).
class PreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBox(QWidget* parent = nullptr);
    std::function<void(QPainter&, const QSize&)> draw;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The colour a colour number previews in: the palette for 0 to 40 (a negative
// number as the palette's first colour), an RGB value above 40.
QColor detailcolour(int colour);
// The line preview: a centred segment from 10 to 90 % of the width in a pen
// style 0 to 4 (any other solid), thick rows of pixels; with a symbol 1 to 15
// the marker of size thick + 2 at the centre instead.
void drawlinepreview(QPainter& p, const QSize& size, int colour, int style, int thick, int symbol);
// The fill preview: the box in the fill style 0 to 7 (any other solid).
void drawfillpreview(QPainter& p, const QSize& size, int colour, int style);

// The frame settings every detail editor starts from: the form, table, caption,
// report and help of its kind.
TableEditorConfig detailconfig(plotdef::DetailKind kind);

class DetailEditor : public TableEditor {
    Q_OBJECT
public:
    DetailEditor(plotdef::DetailKind kind, TableEditorConfig config, QList<DetailSibling> siblings,
                 QWidget* parent = nullptr);

    plotdef::DetailKind kind() const { return kind_; }
    const plotdef::DetailInfo& info() const { return plotdef::detailinfo(kind_); }
    QString openingCode() const { return opening_; }
    QString plotCode() const { return plot_; }
    int graph() const { return graph_; }
    QString filter() const { return filter_; }
    int lastNumber() const { return last_; }
    bool holds(const QString& plot, int graph) const;
    QLabel* graphLabel() const { return labgraph_; }
    QLabel* tableLabel() const { return labtable_; }

    // The window's commands.
    void stepGraph(int step); // -1 "Prev Chart", 1 "Next chart"
    void plotClick();
    void siblingClick(const DetailSibling& sibling);
    // The colour picker for a colour field of the row; the row goes into edit.
    void pickColour(const QString& field);
    // The graph row of the window's plot and graph in its graph table; -1 when none.
    int graphRow() const;
    QVariant graphValue(const QString& field) const;
    // The current row's value of a field (null when there is no row).
    QVariant rowValue(const QString& field);
    // Puts the row into edit and sets a field (false when refused).
    bool setRowValue(const QString& field, const QVariant& value);
    // Redraws the previews.
    virtual void redraw() {}

protected:
    Status loadCopy() override;
    Status storeCopy() override;
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    void rowPosted() override;
    void rowInserted() override;
    void afterFill() override;
    bool handleKey(QKeyEvent* key, bool inPanel) override;

    // Hooks of the editors.
    virtual void graphOpened() {} // unit sets and labels of the opened graph
    virtual void rowShown() {}    // another row became current
    virtual void initRow() {}     // a new row after the frame's defaults
    virtual QStringList extraChecks(data::Dataset&) { return {}; }

    // Writes the posted row into the global table (appended when new).
    void rowWrite(bool inserted);
    // A check box, edit box, combo or button of the panel by object name.
    template <class T> T* panelChild(const char* name) const {
        return editPanel()->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* addPanelButton(const char* name, const char* caption, const QString& besideControl = QString());
    // Beside a position's edit box: the check box of its relative flag (bound
    // to the flag field, named "cb" + flag) and an empty label for its unit
    // ("lab" + position + "unit"), which unit receives.
    QCheckBox* addRelativeFlag(const char* position, const char* flag, const QString& caption, QLabel*& unit);
    // The units of the open graph's two axes: X and Y of a cross plot graph,
    // else the depth (in decimals) and the graph's unit type.
    std::array<plotdef::AxisUnit, 2> graphAxes(int depthDecimals) const;
    // A row of buttons (object name, caption) on the panel, left aligned, in the given column.
    QList<QPushButton*> addPanelButtonRow(std::initializer_list<std::pair<const char*, const char*>> buttons,
                                          int column = 0);
    // The font of three panel fields: family, size in points and style letters (as typed),
    // and the font dialog on them.
    QFont panelFont(const char* family, const char* size, const char* style);
    void setPanelFont(const QFont& font, const char* family, const char* size, const char* style);
    void choosePanelFont(const char* family, const char* size, const char* style);

private:
    void beforeStoredDelete();
    bool build();

    plotdef::DetailKind kind_;
    QList<DetailSibling> siblings_;
    QString opening_;
    QString plot_;
    int graph_ = 0;
    QString filter_;
    int last_ = 0;
    bool inserting_ = false;
    QLabel* labgraph_ = nullptr;
    QLabel* labtable_ = nullptr;
};

// Opens a detail editor on a code (plot padded to 10, graph in 2): an editor
// of that kind already on the same plot and graph is brought forward; one on
// another graph is closed (writing its rows back) and a new one opened.
QWidget* opendetaileditor(const QString& formName, const QString& code);

} // namespace zelkor::app
