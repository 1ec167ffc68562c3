#pragma once

// The detail rows of plot definitions (curves, shading, lines and notes) as
// their editors keep them: one graph of one plot at a time, opened by a
// 12-character code (the plot code padded to 10, the graph number
// right-aligned in 2), copied into the editor's own dataset and written back
// either as a whole graph or row by row.
//
// This file holds what the eight editors share without a window: the table of
// the kinds, the opening code, the filter (the code always quoted), the
// defaults of a new row and its next free number, the row checks, the
// position texts of lines and notes in their axis units, the vertical and
// horizontal line assignments and the shading references.

#include "data/dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zelkor::plotdef {

enum class DetailKind {
    DepthCurves,
    DepthShading,
    DepthLines,
    DepthNotes,
    PathCurves,
    CrossCurves,
    CrossLines,
    CrossNotes
};

// What an editor writes into the global table after a post.
enum class WriteBack { Nothing, WholeGraph, Row };

struct DetailInfo {
    DetailKind kind;
    const char* formName;   // "tfdplcrv"
    const char* table;      // "dplcrv"
    const char* graphTable; // "dplgph"
    const char* caption;    // the caption words, untranslated
    const char* reportCode;
    WriteBack afterPost;
    bool deleteStored; // a deleted row leaves the stored table at once
};
const DetailInfo& detailinfo(DetailKind kind);
// The kind of a form name; false when it names none.
bool detailkind(const QString& formName, DetailKind& kind);
bool isdepth(DetailKind kind);
bool iscross(DetailKind kind);

// --- The opening code ---------------------------------------------------------------

struct DetailCode {
    QString plot; // upper case, trailing blanks removed
    int graph = 0;
};
DetailCode parsedetailcode(const QString& code);
QString detailcode(const QString& plot, int graph);
// plot='CODE' and graph=N, the code quoted.
QString detailfilter(const QString& plot, int graph);
// "Curves for Depth Plot DFSUHL, Graph 2" (the words translated).
QString detailcaption(DetailKind kind, const QString& plot, int graph);

// The graph number before (step -1) or after (step 1) graph among the rows of
// the plot in the graph table, in number order; 0 when there is none.
int neighbourgraph(const data::Dataset& graphs, const QString& plot, int graph, int step);
// The physical row of the graph in the graph table; -1 when none.
int graphrow(const data::Dataset& graphs, const QString& plot, int graph);

// --- Rows ----------------------------------------------------------------------------

// The next free number among the visible rows (`no`) of rows: one above the
// highest, at least one above floor.
int nextdetailno(const data::Dataset& rows, int floor = 0);
// The current row (just inserted) gets its key, `user` true and the defaults
// of its table. pathType: the `type` of a path plot's graph row.
void initdetailrow(DetailKind kind, data::Dataset& row, const QString& plot, int graph, int no,
                   const QString& pathType = QString());
// The problems of a row being posted (untranslated), after the silent repairs
// (thickness at least 1, blank legends emptied, a cross curve's order field).
// Path curves and lines have none.
QStringList checkdetailrow(DetailKind kind, data::Dataset& row);

// The position (recNo) of the key's row in a global table, whose filter is
// switched off; 0 when there is none.
int storedrow(data::Dataset& stored, const QString& plot, int graph, int no);

// --- Lines and notes -------------------------------------------------------------

// The unit of a positioned axis: factor (display = stored x factor), label, decimals.
struct AxisUnit {
    double factor = 1;
    QString label;
    int decimals = 0;
};
// A graph's unit category (negative counts as 0: no conversion, no label).
AxisUnit axisunit(int category);
AxisUnit depthaxisunit(int decimals);

// The text of a position: relative shows the number as it stands with up to
// relDecimals decimals; absolute the number times the factor at its decimals;
// null shows "".
QString positiontext(const QVariant& stored, bool relative, const AxisUnit& unit, int width, int relDecimals);
// The number to store for typed text (unreadable or empty text stores 0).
double positionvalue(const QString& text, bool relative, const AxisUnit& unit);

// "&Vertical" and "&Horizontal" on the current row (being edited).
void makevertical(DetailKind kind, data::Dataset& row);
void makehorizontal(DetailKind kind, data::Dataset& row);

// --- Shading ---------------------------------------------------------------------------

QStringList shadingtypes();
// The text of a reference number 1 to 6 (1 carries its number), else "Invalid reference".
QString refdesc(int n);
// The selection options of references, numbered as given: "1-Left of plot;2-Right of plot".
QString referenceoptions(const QList<int>& refs);
// The two other references of the same orientation as a; empty outside 1 to 6.
QList<int> samereferences(int a);
// The description of a shading item by its letter ("C", "L", other: reference).
QString itemdesc(const QString& letter, int n, bool second);

} // namespace zelkor::plotdef
