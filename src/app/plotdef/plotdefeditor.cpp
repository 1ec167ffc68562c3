/*
 * Runs a window with two panes, the plot headers above and the graphs of the current header below,
 * each editing a copy of its stored table. The panes pass their events to the frame, which loads
 * and stores the copies, checks rows, locks the key fields and removes dependent rows on a delete.
 * Moving to another header reloads the graph pane, so the headers must be loaded first, and
 * headerLoading_ holds that reload back while the frame itself moves the header cursor. Commands
 * that leave the window post both panes first, then pass the plot code on through the shell
 * context. The free functions at the top build the columns, panel fields and lists from which a
 * kind of plot configures the window.
 */
#include "plotdef/plotdefeditor.h"

#include "common/dialogparts.h"

#include "common/controls.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/stylelists.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "plotdef/detaileditor.h"
#include "shell/context.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::DatasetState;
using data::translatetext;

// Builds a two-column dataset, key and text, for a list box. Rows keep the order of the items
// given, as no index is set. The caller has to keep the returned pointer for as long as a control
// uses the list.
std::shared_ptr<Dataset> lookuplist(const QList<QPair<QVariant, QString>>& items, bool integerKeys) {
    auto ds = std::make_shared<Dataset>(QStringLiteral("list"));
    ds->addField(QStringLiteral("key"), integerKeys ? data::FieldType::Integer : data::FieldType::WideString, 40);
    ds->addField(QStringLiteral("text"), data::FieldType::WideString, 80);
    ds->createDataSet();
    for (const auto& [key, text] : items) {
        const int r = ds->appendRaw();
        ds->setCell(r, 0, key);
        ds->setCell(r, 1, text);
    }
    ds->invalidateOrder();
    ds->first();
    return ds;
}

// The factor and decimals are functions, called at each conversion, so a column made once follows
// a later change of unit. The first half turns the stored value into text, the second turns typed
// text back into a stored value.
FieldFormat fixedscaleformat(std::function<double()> factor, std::function<int()> decimals) {
    return {
        [factor, decimals](const QVariant& v, const RowValue&) { return plotdef::scaletext(v, factor(), decimals()); },
        [factor](const QString& t, const RowValue&) {
            // The text is checked as a number before it is scaled, so the conversion below works
            // on numeric input.
            requirenumber(t);
            return plotdef::scalevalue(t, factor());
        }};
}

// The unit is read from another field of the same row, so two rows of one column can show in
// different units. Both directions look it up anew; typing needs the scale alone, showing also the
// decimals.
FieldFormat unitscaleformat(const QString& unitField) {
    return {[unitField](const QVariant& v, const RowValue& row) {
                const plotdef::PlotUnit u = plotdef::plotunit(row(unitField).toInt());
                return plotdef::scaletext(v, u.scale, u.decimals);
            },
            [unitField](const QString& t, const RowValue& row) {
                requirenumber(t);
                return plotdef::scalevalue(t, plotdef::plotunit(row(unitField).toInt()).scale);
            }};
}

DatasetColumn defcolumn(const char* field, const char* caption, int width, bool upper, const FieldFormat& format) {
    DatasetColumn d{QString::fromLatin1(field), QString::fromLatin1(caption), width};
    d.upperCase = upper;
    d.format = format;
    return d;
}

// The plain field from which defscale and deflookup start; they then override the unit type, the
// format or the kind of control.
PanelField deffield(const char* field, const char* caption, int column, int width, bool upper) {
    PanelField p{QString::fromLatin1(field), QString::fromLatin1(caption)};
    p.column = column;
    p.width = width;
    p.unitType = 0;
    p.upperCase = upper;
    return p;
}

PanelField defscale(const char* field, const char* caption, int column, int unitType, const FieldFormat& format) {
    PanelField p = deffield(field, caption, column, 9);
    p.unitType = unitType;
    p.format = format;
    return p;
}

// The field holds a bare pointer to its list, and config.lists owns the list. The config therefore
// has to live as long as the field; moving it is harmless, because the dataset sits on the heap
// and keeps its address.
PanelField deflookup(PlotDefConfig& config, const char* field, const char* caption, const char* name, int column,
                     const QList<QPair<QVariant, QString>>& items, bool integerKeys) {
    config.lists.push_back(lookuplist(items, integerKeys));
    PanelField p = deffield(field, caption, column);
    p.kind = PanelField::Kind::Lookup;
    p.list = config.lists.back().get();
    p.keyField = QStringLiteral("key");
    p.listField = QStringLiteral("text");
    p.name = QString::fromLatin1(name);
    return p;
}

// The unit type becomes the stored key and the item's own text is what the user sees, so the list
// order is that of unitlistitems.
QList<QPair<QVariant, QString>> unitlookupitems() {
    QList<QPair<QVariant, QString>> items;
    for (const QString& i : plotdef::unitlistitems())
        items.push_back({plotdef::unitlisttype(i), i});
    return items;
}

QList<QPair<QVariant, QString>> sourcelookupitems(const QList<plotdef::DataSource>& sources) {
    QList<QPair<QVariant, QString>> items;
    for (const plotdef::DataSource& s : sources)
        items.push_back({s.table, s.text});
    return items;
}

// The control is named with its prefix, as in editorient, not by the bare field name. The label is
// a child of the edit panel, which deletes it.
void panelnote(TableEditor* pane, const char* control, const char* text) {
    auto* l = new QLabel(translatetext(QString::fromLatin1(text)), pane->editPanel());
    l->setStyleSheet(QStringLiteral("color: maroon;"));
    pane->addBesideControl(QString::fromLatin1(control), l);
}

QList<DatasetColumn> titlefontcolumns() {
    return {defcolumn("fonttype", "Font", 12), defcolumn("fontsize", "Size", 5),
            defcolumn("fontstyle", "Style", 5, true), defcolumn("fcolour", "Colour", 8),
            defcolumn("orient", "Orient", 5, true)};
}

// Only the font type goes to the given column; the other four stay in column 1. The field names
// matter elsewhere: the Font button is placed beside editfonttype, and headerFont reads fonttype,
// fontsize and fontstyle by name.
QList<PanelField> titlefontfields(int fontColumn) {
    return {deffield("fonttype", "Title Font Type", fontColumn, 16), deffield("fontsize", "Font Size", 1, 4),
            deffield("fontstyle", "Style", 1, 4, true), deffield("fcolour", "Colour", 1, 10),
            deffield("orient", "Orientation", 1, 2, true)};
}

QList<PanelField> legendfields(int column) {
    return {deffield("legpos", "Legend position", column, 2, true), deffield("legrows", "Rows for legend", column, 4)};
}

// ---------------------------------------------------------------------------
// The panes

PlotDefPane::PlotDefPane(TableEditorConfig config, PlotDefEditor* frame, bool header)
    : FramePane(std::move(config), frame), header_(header) {}

// Keeps whether the row is new, because rowPosted runs after the post and is not told.
QStringList PlotDefPane::checkRow(Dataset& row, bool inserting) {
    inserting_ = inserting;
    return FramePane::checkRow(row, inserting);
}

// The flag is copied before the base class does its work, so a further check started from there
// can't change what the frame is told.
void PlotDefPane::rowPosted() {
    const bool inserted = inserting_;
    TableEditor::rowPosted();
    frame_->rowPosted(this, inserted);
}

void PlotDefPane::panelShown(bool inserting) {
    frame_->panelShown(this, inserting);
}

// For F5 in the graph pane the answer is handled in the grid and not handled in the panel, and
// neither case reaches the base class. F3 is taken just when a list box has the focus; otherwise
// it goes on to the base class.
bool PlotDefPane::handleKey(QKeyEvent* key, bool inPanel) {
    // The graph pane has no search box of its own.
    if (!header_ && key->key() == Qt::Key_F5)
        return !inPanel;
    // F3 drops down the list box that has the focus.
    if (key->key() == Qt::Key_F3 && inPanel)
        if (auto* list = qobject_cast<QComboBox*>(frame_->window()->focusWidget())) {
            list->showPopup();
            return true;
        }
    return TableEditor::handleKey(key, inPanel);
}

// ---------------------------------------------------------------------------
// The frame

PlotDefEditor::PlotDefEditor(PlotDefConfig config, QWidget* parent) : QWidget(parent), cfg_(std::move(config)) {
    setObjectName(cfg_.formName);
    setWindowTitle(translatetext(cfg_.title));
    // An accepted close destroys the window and with it both panes and their copies, so closeEvent
    // has to settle pending rows beforehand.
    setAttribute(Qt::WA_DeleteOnClose);

    // Both panes carry the kind's title, report and help page.
    auto paneconfig = [this](const char* name, const QString& table, const QList<DatasetColumn>& columns,
                             const QList<PanelField>& panel) {
        TableEditorConfig c;
        c.formName = QString::fromLatin1(name);
        c.table = table;
        c.title = cfg_.title;
        c.reportCode = cfg_.reportCode;
        c.helpCode = cfg_.helpCode;
        c.columns = columns;
        c.panel = panel;
        return c;
    };
    TableEditorConfig h =
        paneconfig("pnlheader", plotdef::headertable(cfg_.kind), cfg_.headerColumns, cfg_.headerPanel);
    h.searchCaption = QStringLiteral("Search for");
    // The frame's hooks tell the two panes apart by this header flag, which is true here and false
    // for the graph pane.
    headers_ = new PlotDefPane(h, this, true);

    TableEditorConfig g = paneconfig("pnlgraph", plotdef::graphtable(cfg_.kind), cfg_.graphColumns, cfg_.graphPanel);
    g.panelNotes = cfg_.graphPanelNotes;
    g.notes = {cfg_.graphNote};
    graphs_ = new PlotDefPane(g, this, false);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(headers_, 1);
    lay->addWidget(graphs_);

    // The graph area keeps its exit, navigator and note only.
    for (const char* name : {"btnprint", "btnview", "btnhelp", "labgoto", "search"})
        if (QWidget* w = graphs_->findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();

    // Every tool button goes on the header pane, including the two that resize the graph pane.
    auto tool = [this](const char* name, const QString& caption, const char* hint) {
        QPushButton* b = headers_->addButton(QString::fromLatin1(name), caption);
        b->setToolTip(translatetext(QString::fromLatin1(hint)));
        return b;
    };
    connect(tool("btnbigger", QStringLiteral("+"), "Make bottom grid bigger"), &QPushButton::clicked, this,
            &PlotDefEditor::graphBigger);
    connect(tool("btnsmaller", QStringLiteral("-"), "Make bottom grid smaller"), &QPushButton::clicked, this,
            &PlotDefEditor::graphSmaller);
    for (const PlotDefDetail& d : cfg_.details) {
        // The temporary Latin-1 bytes live until the end of this statement, which is long enough
        // because tool copies them into a QString.
        QPushButton* b = tool(d.name.toLatin1().constData(), d.caption, "");
        // A detail editor that is not part of the program yet is not offered.
        b->setEnabled(formRegistered(d.formName));
        const QString form = d.formName;
        connect(b, &QPushButton::clicked, this, [this, form] { detailClick(form); });
    }
    auto* font = new QPushButton(translatetext(QStringLiteral("&Font")), headers_->editPanel());
    font->setObjectName(QStringLiteral("btnfont"));
    // Without focus of its own, the button leaves the focus in the edit box where the user was
    // typing.
    font->setFocusPolicy(Qt::NoFocus);
    headers_->addBesideControl(QStringLiteral("editfonttype"), font);
    connect(font, &QPushButton::clicked, this, &PlotDefEditor::fontClick);
    QPushButton* plot = tool("btnplot", QStringLiteral("&Plot"), "");
    plot->setDefault(true);
    connect(plot, &QPushButton::clicked, this, &PlotDefEditor::plotClick);

    for (PlotDefPane* p : {headers_, graphs_}) {
        p->setPanelArea(this);
        // A double click shows the plot (the panels open with F2 and the navigator).
        disconnect(p->grid(), &QAbstractItemView::doubleClicked, nullptr, nullptr);
        // The disconnect drops every receiver of the double click, so this connection has to come
        // after it.
        connect(p->grid(), &QAbstractItemView::doubleClicked, this, &PlotDefEditor::plotClick);
    }
    // The search box posts a pending header first.
    headers_->searchBox()->installEventFilter(this);

    for (const PlotDefConfig::UnitList& u : cfg_.unitLists)
        if (auto* list = graphs_->editPanel()->findChild<QComboBox*>(u.list))
            connect(list, &QComboBox::activated, this, [this] { showUnitLabels(); });
    // Moving the header cursor loads that plot's graphs. The two flags keep this from happening
    // while the frame or the pane is filling the headers, when it would load graphs for rows
    // passed on the way.
    headerSet().afterScroll = [this](Dataset&) {
        if (!headerLoading_ && !headers_->loading())
            headerScrolled();
    };
    graphSet().afterScroll = [this](Dataset&) {
        if (!graphs_->loading())
            graphShown();
    };

    // The notes beside the panels' controls: those every kind shows, then the kind's own.
    using Note = std::pair<const char*, const char*>;
    // Each note names the control it stands beside and its text. These are the same for all kinds,
    // so a kind's config lists its additional ones only.
    for (const Note& n :
         {Note{"edituser", "Makes plot read only, not replaced during regeneration"},
          Note{"editfontstyle", "[Bold/Italic/Underline/Strikeout]"}, Note{"editorient", "Portrait or Landscape"}})
        panelnote(headers_, n.first, n.second);
    for (const Note& n : cfg_.headerNotes)
        panelnote(headers_, n.first, n.second);
    if (auto* user = qobject_cast<QAbstractButton*>(graphs_->panelControl(QStringLiteral("user"))))
        user->setText(translatetext(QStringLiteral("not deleted during regeneration")));
    for (const Note& n :
         {Note{"editoverlay", "0 for not overlaid or graph < current no. "}, Note{"editrightpc", "as % of plot width"}})
        panelnote(graphs_, n.first, n.second);
    for (const Note& n : cfg_.graphNotes)
        panelnote(graphs_, n.first, n.second);
    resize(1100, 720);
}

// The headers are filled and placed on a row before the graphs, since the graph copy is chosen by
// the current header's code. Both key fields start read-only, and rowInserted opens them for a new
// row.
void PlotDefEditor::start() {
    headerLoading_ = true;
    headers_->fill();
    headerSet().setIndexFieldNames(QStringLiteral("plot"));
    headerSet().first();
    headerLoading_ = false;
    graphs_->fill();
    headers_->binder()->setFieldReadOnly(QStringLiteral("plot"), true);
    graphs_->binder()->setFieldReadOnly(QStringLiteral("graph"), true);
    loadGraphs();
    headers_->grid()->setFocus();
}

// An empty dataset can still have a first row being inserted, which is why editing counts as
// having a row. An empty result tells callers that no plot is current.
QString PlotDefEditor::headerCode() {
    Dataset& h = headerSet();
    if (!h.active() || (h.isEmpty() && !h.editing()))
        return QString();
    return plotdef::plotcode(h.asString(QStringLiteral("plot")).trimmed());
}

// Gives a fixed layout the detail editors can split by position: plot "AB" with graph 3 becomes
// AB, eight blanks, one blank and 3, twelve characters in all. A longer plot code is cut to 10.
// Without a graph row the result is twelve blanks, so the length stays the same.
QString PlotDefEditor::detailcode() {
    Dataset& g = graphSet();
    if (!g.active() || g.isEmpty())
        return QString(12, QLatin1Char(' '));
    return data::rtrim(g.asString(QStringLiteral("plot"))).leftJustified(10, QLatin1Char(' '), true) +
           QStringLiteral("%1").arg(g.asInteger(QStringLiteral("graph")), 2);
}

QString PlotDefEditor::contextCode() const {
    return shell::context().plot;
}

void PlotDefEditor::setContextCode(const QString& code) {
    shell::context().plot = code;
}

// --- Copies -------------------------------------------------------------------

Status PlotDefEditor::loadCopy(PlotDefPane* pane) {
    // The header pane copies its table without a plot; the graph pane takes the rows of the
    // current header alone. Its index on plot and graph is also what the two-part key search in
    // rowDeleted relies on.
    Dataset& global = data::table(pane->config().table);
    Dataset& set = pane->table1();
    if (pane->isHeader())
        return loadheadercopy(global, set, pane->config().table);
    const Status st = loaddetailcopy(global, set, pane->config().table, headerCode(), plotdef::plotfilter);
    set.setIndexFieldNames(QStringLiteral("plot;graph"));
    return st;
}

// Writes a pane's copy over the matching rows of the global table, then saves that table. The
// graph pane limits the replacement to its own plot, so the graphs of other plots stay as they
// are.
Status PlotDefEditor::storeCopy(PlotDefPane* pane) {
    const QString table = pane->config().table;
    Dataset& global = data::table(table);
    Status st;
    if (pane->isHeader()) {
        st = data::replacesubset(global, pane->table1(), table, QString());
    } else {
        const QString code = headerCode();
        // With no current plot there is nothing to limit the replacement by, so it returns before
        // touching the table.
        if (code.isEmpty())
            return st;
        st = data::replacesubset(global, pane->table1(), table, plotdef::plotfilter(code));
    }
    // A failed replacement is returned before the save, so it never reaches the stored table.
    if (!st)
        return st;
    return data::savescen(global, table);
}

// Tables that are not open are skipped. The first failure is shown and ends the loop, so the user
// gets one message and the later tables are not tried.
void PlotDefEditor::saveTables(const QStringList& tables) {
    for (const QString& t : tables)
        if (Dataset* ds = data::store().find(t); ds && ds->active())
            if (showfailure(data::savescen(*ds, t)))
                return;
}

// Drops a graph row still in edit, then copies the graphs of the current header. Callers that want
// to keep such a row have to post it first, as the commands do through postPending.
void PlotDefEditor::loadGraphs() {
    {
        // Holds back graphShown while the copy loads and the cursor moves; the guard ends with the
        // block, and graphShown then runs once for the final row.
        const LoadingGuard loading = graphs_->loadingScope();
        if (!graphSet().active())
            return;
        if (graphSet().editing())
            graphSet().cancel();
        showfailure(loadCopy(graphs_));
        graphSet().first();
    }
    graphShown();
}

void PlotDefEditor::headerScrolled() {
    loadGraphs();
}

// --- Rows -----------------------------------------------------------------------

QStringList PlotDefEditor::checkRow(PlotDefPane* pane, Dataset& row, bool inserting) {
    if (pane->isHeader()) {
        // Record numbers start at 1, so -1 matches no row and a new header is compared with all of
        // them. An edited header skips itself, or it would collide with its own code.
        const int self = inserting ? -1 : row.recNo();
        const int cP = row.fieldIndex(QStringLiteral("plot"));
        auto taken = [&](const QString& code) {
            for (int r = 1; r <= row.recordCount(); ++r)
                if (r != self && plotdef::plotcode(row.valueAt(r, cP).toString().trimmed()) == code)
                    return true;
            return false;
        };
        return plotdef::checkheader(cfg_.kind, row, taken);
    }
    graphInserted_ = inserting;
    QStringList problems = plotdef::checkgraph(cfg_.kind, row, headerCode(), graphSourceIsLog());
    // Two graphs of one plot with one number would be drawn as one.
    const int self = inserting ? -1 : row.recNo();
    const int cG = row.fieldIndex(QStringLiteral("graph"));
    const int graph = row.asInteger(QStringLiteral("graph"));
    // Numbers of 0 or less are not compared here. With graphs 1, 2 and 3, changing the third to 2
    // meets row 2 and is refused, while row 3 is skipped as the row itself. The loop stops at the
    // first match, so the problem is listed once.
    for (int r = 1; graph > 0 && r <= row.recordCount(); ++r)
        if (r != self && row.valueAt(r, cG).toInt() == graph) {
            problems << QStringLiteral("Graph no already exists");
            break;
        }
    return problems;
}

// Sets the defaults, then opens the key field in both the panel and the grid, as the user has to
// be able to enter it for a new row. rowPosted locks it again. A new graph takes its plot from the
// current header.
void PlotDefEditor::rowInserted(PlotDefPane* pane) {
    if (pane->isHeader()) {
        plotdef::initheader(cfg_.kind, headerSet());
        headers_->binder()->setFieldReadOnly(QStringLiteral("plot"), false);
        headers_->model()->setColumnReadOnly(QStringLiteral("plot"), false);
        return;
    }
    plotdef::initgraph(cfg_.kind, graphSet(), headerCode());
    graphs_->binder()->setFieldReadOnly(QStringLiteral("graph"), false);
    graphs_->model()->setColumnReadOnly(QStringLiteral("graph"), false);
    enablecontrol(graphs_->panelControl(QStringLiteral("graph")), true);
}

// Keeps the code and graph number in members, because the row is gone by the time rowDeleted needs
// them. Dependent rows are removed here and their tables saved in rowDeleted. A graph numbered
// below 1 has no dependent rows removed.
void PlotDefEditor::beforeDelete(PlotDefPane* pane) {
    deletedCode_ = headerCode();
    if (pane->isHeader()) {
        if (!deletedCode_.isEmpty())
            plotdef::deleteplot(cfg_.kind, deletedCode_);
        return;
    }
    deletedGraph_ = graphSet().asInteger(QStringLiteral("graph"));
    if (!deletedCode_.isEmpty() && deletedGraph_ >= 1)
        plotdef::deletegraph(cfg_.kind, deletedCode_, deletedGraph_);
}

void PlotDefEditor::rowDeleted(PlotDefPane* pane) {
    if (pane->isHeader()) {
        // The header table is stored first; if that fails, the detail tables are not saved either.
        if (showfailure(storeCopy(headers_)))
            return;
        saveTables(plotdef::plotdetailtables(cfg_.kind));
        // The cursor goes near the deleted plot instead of jumping to the start. The flag
        // suppresses the reload for that move, and one loadGraphs follows, which also empties the
        // graph pane when no header is left.
        headerLoading_ = true;
        if (!headerSet().isEmpty() && !deletedCode_.isEmpty())
            runGuarded([&] { headerSet().findNearest({deletedCode_}); });
        headerLoading_ = false;
        loadGraphs();
        return;
    }
    if (showfailure(storeCopy(graphs_)))
        return;
    saveTables(plotdef::graphdetailtables(cfg_.kind));
    // The two values follow the index plot;graph, so the search lands near the deleted graph
    // within the same plot.
    if (!graphSet().isEmpty())
        runGuarded([&] { graphSet().findNearest({deletedCode_, deletedGraph_}); });
    graphShown();
}

void PlotDefEditor::panelShown(PlotDefPane* pane, bool inserting) {
    pane->showPanel();
    if (pane->isHeader()) {
        // The plot code can be typed for a new header only, so an existing one puts the focus on
        // the title instead of a locked box.
        headers_->binder()->setFieldReadOnly(QStringLiteral("plot"), !inserting);
        if (QWidget* w = headers_->panelControl(inserting ? QStringLiteral("plot") : QStringLiteral("title")))
            w->setFocus();
        return;
    }
    // A graph without a valid number, 0 or below, may still be given one; from 1 upwards the
    // number is fixed. graphShown applies the same rule when the current row changes.
    const bool numbered = inserting || graphSet().asInteger(QStringLiteral("graph")) <= 0;
    graphs_->binder()->setFieldReadOnly(QStringLiteral("graph"), !numbered);
    enablecontrol(graphs_->panelControl(QStringLiteral("graph")), numbered);
    if (QWidget* w = graphs_->panelControl(inserting ? QStringLiteral("graph") : cfg_.graphEditFocus))
        w->setFocus();
}

// Locks the key again after a post, since graphs and detail rows refer to it.
void PlotDefEditor::rowPosted(PlotDefPane* pane, bool inserted) {
    if (pane->isHeader()) {
        headers_->binder()->setFieldReadOnly(QStringLiteral("plot"), true);
        headers_->model()->setColumnReadOnly(QStringLiteral("plot"), true);
        if (inserted && cfg_.kind != plotdef::PlotKind::Path && headers_->editPanel()->isVisible())
            headers_->hidePanel();
        // The graph pane still shows the plot that was current before the insert, so it is
        // reloaded for the new code. An edited header keeps its code, and its graphs stay valid.
        if (inserted)
            loadGraphs();
        return;
    }
    graphs_->binder()->setFieldReadOnly(QStringLiteral("graph"), true);
    graphs_->model()->setColumnReadOnly(QStringLiteral("graph"), true);
    enablecontrol(graphs_->panelControl(QStringLiteral("graph")), false);
    if (inserted && graphs_->editPanel()->isVisible())
        graphs_->hidePanel();
}

// --- Commands -------------------------------------------------------------------

bool PlotDefEditor::postPending() {
    // The graph row goes first because posting a new header reloads the graphs and would drop a
    // graph row still in edit. If the graph is refused, the header is not tried.
    return graphs_->postPending() && headers_->postPending();
}

void PlotDefEditor::plotClick() {
    if (!postPending())
        return;
    // The code is read after the post, so a header just entered is plotted too.
    const QString code = headerCode();
    if (code.isEmpty())
        return;
    setContextCode(code);
    // After a successful build the headers are loaded again before the plot window opens, so the
    // list shows what the build may have changed.
    if (buildPlot(code)) {
        activated();
        showform(cfg_.plotWindow);
    }
    // Runs whether or not the build succeeded and puts the cursor back on the plot. The graphs are
    // loaded again only if the cursor ended on another code.
    headerLoading_ = true;
    runGuarded([&] { headerSet().findNearest({code}); });
    headerLoading_ = false;
    if (headerCode() != code)
        loadGraphs();
}

void PlotDefEditor::detailClick(const QString& formName) {
    if (!postPending())
        return;
    // Leaves the current plot in the context, where activated looks for it when the user comes
    // back to this window.
    setContextCode(headerCode());
    opendetaileditor(formName, detailcode());
}

// Reads the panel's boxes and not the dataset, so a font typed but not yet posted is what the
// dialog opens with. A missing box counts as empty text.
QFont PlotDefEditor::headerFont() {
    auto text = [this](const char* field) {
        auto* e = qobject_cast<QLineEdit*>(headers_->panelControl(QString::fromLatin1(field)));
        return e ? e->text() : QString();
    };
    return fontoffields(text("fonttype"), text("fontsize"), text("fontstyle"));
}

void PlotDefEditor::applyHeaderFont(const QFont& font) {
    Dataset& h = headerSet();
    if (h.active())
        runGuarded([&] { storefont(h, font); });
}

void PlotDefEditor::fontClick() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, headerFont(), this, translatetext(QStringLiteral("Font")));
    if (ok)
        applyHeaderFont(chosen);
}

// The size counts tenths of the window height and stays between 2 and 7, so neither pane can be
// squeezed out.
void PlotDefEditor::graphBigger() {
    graphSize_ = std::min(graphSize_ + 1, 7);
    layoutGraphArea();
}

void PlotDefEditor::graphSmaller() {
    graphSize_ = std::max(graphSize_ - 1, 2);
    layoutGraphArea();
}

void PlotDefEditor::layoutGraphArea() {
    // Multiplying before dividing matters in whole numbers, as 4 / 10 alone would give 0. At a
    // height of 720, size 4 gives 288 pixels, and the limits 2 and 7 give 144 and 504.
    graphs_->setFixedHeight(height() * graphSize_ / 10);
}

// Loads both copies anew when the window comes to the front, so changes stored by other windows
// appear. The test of headerLoading_ also keeps a second activation from starting inside the
// first.
void PlotDefEditor::activated() {
    // A row being edited stays as the user left it.
    if (headerLoading_ || headerSet().editing() || graphSet().editing() || !headerSet().active())
        return;
    headerLoading_ = true;
    {
        const LoadingGuard loading = headers_->loadingScope();
        showfailure(loadCopy(headers_));
        // The first row is the fallback for a context code that is empty or not in the table.
        headerSet().first();
        const QString want = plotdef::plotcode(contextCode().trimmed());
        if (!want.isEmpty())
            runGuarded([&] { headerSet().findKey({want}); });
    }
    headerLoading_ = false;
    loadGraphs();
}

void PlotDefEditor::graphShown() {
    showUnitLabels();
    Dataset& g = graphSet();
    // A row being inserted counts as open for numbering whatever default number it has, so the box
    // isn't locked before the user has confirmed it.
    const bool numbered =
        g.state() == DatasetState::Insert || (g.active() && !g.isEmpty() && g.asInteger(QStringLiteral("graph")) <= 0);
    enablecontrol(graphs_->panelControl(QStringLiteral("graph")), numbered);
}

// The unit label beside the scales follows the unit list, or the row's unit type.
void PlotDefEditor::showUnitLabels() {
    Dataset& g = graphSet();
    const bool row = g.active() && (!g.isEmpty() || g.editing());
    for (const PlotDefConfig::UnitList& u : cfg_.unitLists) {
        // The row's stored unit type applies until the list box has a selection, which then wins:
        // a unit just picked may not have reached the row yet, and the label has to match what the
        // user sees. Without a row or a selection the type is 0.
        int type = row ? g.asInteger(u.field) : 0;
        if (auto* list = graphs_->editPanel()->findChild<QComboBox*>(u.list); list && list->currentIndex() >= 0)
            type = list->currentData().toInt();
        const QString label = plotdef::plotunit(type).label;
        for (const QString& f : u.scales)
            if (QLabel* l = graphs_->unitLabel(f))
                l->setText(label);
    }
}

// Puts the row into edit, sets the given fields and, if asked, posts it. Without post the row
// stays in edit, so the user can still change or cancel it.
void PlotDefEditor::autoScaleGraph(const QStringList& fields, bool post) {
    Dataset& g = graphSet();
    if (!g.active() || (g.isEmpty() && !g.editing()))
        return;
    const bool done = runGuarded([&] {
        g.editIfNeeded();
        for (const QString& f : fields)
            g.setValue(f, -999.0);
        if (post)
            g.post();
    });
    // Moves on to the next graph just when the post went through; a row still in edit was refused
    // and has to stay current for correction.
    if (post && done && !g.editing())
        runGuarded([&] { g.next(); });
}

QPushButton* PlotDefEditor::addGraphButton(const QString& name, const QString& caption) {
    return graphs_->addButton(name, caption);
}

// --- Window events --------------------------------------------------------------

void PlotDefEditor::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    layoutGraphArea();
    // The graph height is set at every show, but the steps below connect signals and place the
    // panels, so they run once.
    if (shown_)
        return;
    shown_ = true;
    // Each panel opens over its own grid.
    if (QLayout* l = layout())
        l->activate();
    // The layout is activated first because each panel takes its place from its grid, which has no
    // final geometry until then.
    headers_->placePanelOverGrid();
    graphs_->placePanelOverGrid();
    // The window has its subwindow as parent only after it was added to the main area, so this
    // connection waits for the first show instead of being made in the constructor.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { runGuarded([&] { activated(); }); });
    disableunavailable(this);
}

bool PlotDefEditor::event(QEvent* e) {
    // Without a main window (tests) the window is a top-level window of its own.
    if (e->type() == QEvent::WindowActivate && shown_ && !qobject_cast<QMdiSubWindow*>(parentWidget()))
        runGuarded([&] { activated(); });
    return QWidget::event(e);
}

// Searching moves the header cursor, so a pending header is posted as soon as the box gets the
// focus. The event is passed on, and the box still receives it.
bool PlotDefEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == headers_->searchBox() && event->type() == QEvent::FocusIn)
        headers_->postPending();
    return QWidget::eventFilter(watched, event);
}

void PlotDefEditor::closeEvent(QCloseEvent* e) {
    // A pending row is posted (with its checks); a refused one keeps the window open.
    if (!postPending()) {
        e->ignore();
        return;
    }
    e->accept();
}

// The graph pane has a fixed height, which the layout doesn't scale, so its share is worked out
// again for each new window size.
void PlotDefEditor::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutGraphArea();
}

} // namespace zelkor::app
