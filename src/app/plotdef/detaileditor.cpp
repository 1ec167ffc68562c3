/*
 * Edits the detail rows of one graph of a plot in a copy of the stored table, and builds the plot
 * from them on request. The shell context's code picks the plot and graph, and filter_ limits
 * loading and storing to that graph. The table's hooks drive the rest: a posted row goes to the
 * store in the way its kind prescribes, a deleted row may leave the store first, and scrolling
 * redraws. Methods that leave the graph or use its stored rows must post the pending row first,
 * which they do through postPending. The drawing functions at the top serve the previews.
 */
#include "plotdef/detaileditor.h"

#include "common/controls.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/stylelists.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "plot/crossplot.h"
#include "plot/depthplot.h"
#include "plot/hbqplot.h"
#include "plot/pathplot.h"
#include "shell/context.h"
#include "shell/tlfstdcol.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::DatasetState;
using data::translatetext;
using plotdef::DetailKind;
using plotdef::WriteBack;

// --- Previews ---------------------------------------------------------------------

PreviewBox::PreviewBox(QWidget* parent) : QWidget(parent) {
    // Qt does not erase the background of such a widget, so the paint must cover the whole box. A
    // function set as draw has to do that itself; without one the box is filled white.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (draw)
        draw(p, size());
    else
        p.fillRect(rect(), Qt::white);
}

QColor detailcolour(int colour) {
    // A negative colour stands for the first standard colour. Red is in the lowest byte of the
    // value, so 0xFF8040 becomes red 64, green 128 and blue 255.
    const plot::Rgb rgb = colour < 0 ? data::stdcolours[0] : plot::plotrgb(colour);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// A symbol from 1 to 15 draws a marker alone. With other values the line is drawn in the given
// style and thickness.
void drawlinepreview(QPainter& p, const QSize& size, int colour, int style, int thick, int symbol) {
    const int w = size.width(), h = size.height();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, w, h, Qt::white);
    if (symbol >= 1 && symbol <= 15) {
        // The plot's own marker, drawn through the drawing layer on this box.
        plot::PlotCanvas* saved = plot::plotgetcanvas();
        // This canvas lives until the return, so the saved one must be put back before that, or
        // the drawing layer would keep a pointer to a dead object.
        plot::PainterCanvas canvas(&p);
        plot::plotsetcanvas(&canvas);
        const QColor c = detailcolour(colour);
        // Packs the colour again with red in the lowest byte, the order detailcolour unpacks.
        plot::plotpenrgb(plot::Rgb(c.red()) | plot::Rgb(c.green()) << 8 | plot::Rgb(c.blue()) << 16);
        plot::plotmarker(w / 2, h / 2, symbol, thick + 2);
        plot::plotsetcanvas(saved);
        return;
    }
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine,
                                           Qt::DashLine};
    // A style outside 0 to 4 falls back to a solid line, which also keeps the array index in
    // range.
    QPen pen(detailcolour(colour), 1, style >= 0 && style <= 4 ? kStyles[style] : Qt::SolidLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    // The line leaves a tenth of the width free at either end: in a box of 100 by 20 it runs from
    // 10 to 90 at height 10.
    const int x1 = int(0.1 * w), x2 = int(0.9 * w), y = h / 2;
    p.drawLine(x1, y, x2, y);
    // Thickness is built from parallel one-pixel lines on both sides of the middle. A thickness of
    // 3 adds two pairs and gives five lines, while 0 and 1 give the middle line alone.
    for (int i = 1; i <= thick - 1; ++i) {
        p.drawLine(x1, y + i, x2, y + i);
        p.drawLine(x1, y - i, x2, y - i);
    }
}

void drawfillpreview(QPainter& p, const QSize& size, int colour, int style) {
    p.fillRect(0, 0, size.width(), size.height(), Qt::white);
    static const Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,          Qt::BDiagPattern, Qt::FDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern, Qt::HorPattern,   Qt::VerPattern};
    // Style 1 is no brush and leaves the box white. A style outside 0 to 7 is shown as a solid
    // fill.
    const Qt::BrushStyle s = style >= 0 && style <= 7 ? kStyles[style] : Qt::SolidPattern;
    if (s != Qt::NoBrush)
        p.fillRect(0, 0, size.width(), size.height(), QBrush(detailcolour(colour), s));
}

// --- The frame --------------------------------------------------------------------

DetailEditor::DetailEditor(DetailKind kind, TableEditorConfig config, QList<DetailSibling> siblings, QWidget* parent)
    : TableEditor(std::move(config), parent), kind_(kind), siblings_(std::move(siblings)) {
    // The code comes through the shell context, so xcode must be set before the editor is
    // constructed, as opendetaileditor does.
    opening_ = shell::context().xcode;
    const plotdef::DetailCode code = plotdef::parsedetailcode(opening_);
    plot_ = code.plot;
    graph_ = code.graph;
    filter_ = plotdef::detailfilter(plot_, graph_);

    // The stored row goes before the window's copy loses it.
    auto guard = table1_.beforeDelete;
    // The hook already installed is kept and runs first, so if it throws, the stored row is not
    // touched. Deletions made while the copy is being loaded must not reach the stored table,
    // hence the loading test.
    table1_.beforeDelete = [this, guard](Dataset& d) {
        if (guard)
            guard(d);
        if (!loading())
            beforeStoredDelete();
    };
    // While the copy is loading, the scroll events are skipped; afterFill shows the row and draws
    // once at the end.
    table1_.afterScroll = [this](Dataset&) {
        if (!loading()) {
            rowShown();
            redraw();
        }
    };

    // The detail editors have no go-to box.
    for (const char* name : {"labgoto", "search"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();

    // Second row of the top panel: graph stepping, labels, Plot and siblings.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    if (auto* top = qobject_cast<QVBoxLayout*>(topBar()->parentWidget()->layout()))
        top->insertLayout(1, row);
    QWidget* host = topBar()->parentWidget();
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(translatetext(caption), host);
        b->setObjectName(name);
        // A click on these buttons leaves the focus in the box being edited, so the handlers
        // cannot count on a focus change to end the edit and call postPending themselves.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    QPushButton* prev = button(QStringLiteral("btnprevgph"), QStringLiteral("Prev Chart"));
    QPushButton* next = button(QStringLiteral("btnnextgph"), QStringLiteral("Next chart"));
    connect(prev, &QPushButton::clicked, this, [this] { stepGraph(-1); });
    connect(next, &QPushButton::clicked, this, [this] { stepGraph(1); });
    labgraph_ = new QLabel(host);
    labgraph_->setObjectName(QStringLiteral("labgraph"));
    row->addWidget(labgraph_);
    labtable_ = new QLabel(host);
    labtable_->setObjectName(QStringLiteral("labtable"));
    labtable_->setVisible(kind_ == DetailKind::DepthCurves || kind_ == DetailKind::CrossCurves);
    row->addWidget(labtable_);
    row->addSpacing(12);
    QPushButton* plotButton = button(QStringLiteral("btnPlot"), QStringLiteral("&Plot"));
    plotButton->setDefault(true);
    connect(plotButton, &QPushButton::clicked, this, &DetailEditor::plotClick);
    for (const DetailSibling& s : siblings_) {
        QPushButton* b = button(s.name, s.caption);
        // The sibling is captured by value, so the handler does not depend on the loop's
        // reference.
        connect(b, &QPushButton::clicked, this, [this, s] { siblingClick(s); });
    }
    row->addStretch(1);

    // Column titles that order the rows (curves and shading).
    if (kind_ == DetailKind::DepthCurves || kind_ == DetailKind::CrossCurves || kind_ == DetailKind::DepthShading) {
        const QStringList sortable = {QStringLiteral("no"), QStringLiteral("field"), QStringLiteral("colour")};
        for (int c = 0; c < cfg_.columns.size(); ++c)
            if (sortable.contains(cfg_.columns[c].field, Qt::CaseInsensitive) && kind_ != DetailKind::DepthShading)
                model()->setTitleColour(c, QColor(0xA6, 0xCA, 0xF0));
        connect(grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, sortable](int c) {
            // The order is not changed while a row is being edited. A click on the column "colour"
            // sorts by "plot;graph;colour", and clicks on columns outside the list do nothing.
            if (c < 0 || c >= cfg_.columns.size() || table1_.editing())
                return;
            const QString f = cfg_.columns[c].field.toLower();
            if (sortable.contains(f))
                runGuarded([&] { table1_.setIndexFieldNames(QStringLiteral("plot;graph;") + f); });
        });
    }
}

bool DetailEditor::holds(const QString& plot, int graph) const {
    // The argument goes through the same parser that produced plot_, so both sides are compared in
    // the same form.
    return plot_ == plotdef::parsedetailcode(plot).plot && graph_ == graph;
}

// Fills the copy with the rows of filter_ and then clears the index, so an order chosen by a
// column title does not outlast a reload.
Status DetailEditor::loadCopy() {
    Status st = data::showsubset(stored(), table1_, cfg_.definition, filter_);
    table1_.setIndexFieldNames(QString());
    return st;
}

// The scenario is saved after the rows have been stored successfully; a failed store returns its
// status and skips the save.
Status DetailEditor::storeCopy() {
    Status st = data::storesubset(stored(), table1_, cfg_.definition, filter_);
    if (!st)
        return st;
    return data::savescen(stored(), cfg_.table);
}

void DetailEditor::afterFill() {
    setWindowTitle(plotdef::detailcaption(kind_, plot_, graph_));
    labgraph_->setText(translatetext(QStringLiteral("Graph")) + ' ' + data::inttext(graph_, 1));
    labtable_->setText(translatetext(QStringLiteral("Table:")) + ' ' + graphValue(QStringLiteral("table")).toString());
    // last_ is one below the next free number: if the next row would get 4, last_ becomes 3. It
    // starts afresh with each graph filled.
    last_ = plotdef::nextdetailno(table1_) - 1;
    graphOpened();
    rowShown();
    redraw();
}

int DetailEditor::graphRow() const {
    return plotdef::graphrow(data::table(QString::fromLatin1(info().graphTable)), plot_, graph_);
}

// A graph without a header row, or a field the table lacks, gives a null value instead of an
// error.
QVariant DetailEditor::graphValue(const QString& field) const {
    Dataset& g = data::table(QString::fromLatin1(info().graphTable));
    const int r = graphRow();
    const int c = g.fieldIndex(field);
    return r < 0 || c < 0 ? QVariant() : g.cell(r, c);
}

QVariant DetailEditor::rowValue(const QString& field) {
    Dataset& t = table1_;
    // An empty table may still have its first row under insertion, and that row can be read.
    // Otherwise an inactive table, no row or an unknown field gives null.
    if (!t.active() || (t.isEmpty() && !t.editing()) || !t.findField(field))
        return QVariant();
    return t.value(field);
}

bool DetailEditor::setRowValue(const QString& field, const QVariant& value) {
    Dataset& t = table1_;
    if (!t.active())
        return false;
    // The bound controls are written out before the field is set, because writing them afterwards
    // could put an old value over the new one.
    binder()->writeAll();
    return runGuarded([&] {
        t.editIfNeeded();
        t.setValue(field, value);
    });
}

QStringList DetailEditor::checkRow(Dataset& row, bool inserting) {
    // Remembered for rowPosted, which runs after the post and has to know whether to add a row or
    // update one.
    inserting_ = inserting;
    QStringList problems = plotdef::checkdetailrow(kind_, row);
    problems += extraChecks(row);
    // Two rows of a graph with one number would overwrite each other.
    const int no = row.asInteger(QStringLiteral("no"));
    // Records count from 1, so -1 matches no row and an inserted row is compared with them all. An
    // edited row skips itself: changing record 2 to number 3 is refused if another row already has
    // 3. Numbers of 0 or less are not compared here.
    const int self = inserting ? -1 : row.recNo();
    const int cN = row.fieldIndex(QStringLiteral("no"));
    for (int r = 1; no > 0 && cN >= 0 && r <= row.recordCount(); ++r)
        if (r != self && data::vartoint(row.valueAt(r, cN)) == no) {
            problems << translatetext(QStringLiteral("No already exists")) + ' ' + QString::number(no);
            break;
        }
    return problems;
}

void DetailEditor::rowPosted() {
    // The flag is taken and cleared before the writing starts, so it cannot carry over to the next
    // post.
    const bool inserted = inserting_;
    inserting_ = false;
    switch (info().afterPost) {
    case WriteBack::WholeGraph:
        commit();
        break;
    case WriteBack::Row:
        rowWrite(inserted);
        break;
    case WriteBack::Nothing:
        break;
    }
    // last_ can only grow here, so it still holds the highest number posted after that row has
    // been deleted.
    last_ = std::max(last_, table1_.asInteger(QStringLiteral("no")));
    redraw();
}

// Writes the current row alone to the stored table. An edited row is first looked up by its number
// and made current there, while an inserted one needs no lookup.
void DetailEditor::rowWrite(bool inserted) {
    Dataset& st = stored();
    const int no = table1_.asInteger(QStringLiteral("no"));
    if (!inserted) {
        const int r = plotdef::storedrow(st, plot_, graph_, no);
        if (r <= 0) {
            // The number was changed: the stored row carries the old one. The
            // graph is written whole, which touches no other plot or graph.
            commit();
            return;
        }
        st.setRecNo(r);
    }
    // A failure is shown to the user and ends the write, so the scenario is not saved after a
    // record that could not be stored.
    if (showfailure(data::storerecord(st, table1_, cfg_.definition, inserted)))
        return;
    showfailure(data::savescen(st, cfg_.table));
}

// Works for the kinds whose info asks for it. It must run while the copy still has the row, since
// the row's number is the key to the stored one.
void DetailEditor::beforeStoredDelete() {
    if (!info().deleteStored || table1_.isEmpty())
        return;
    Dataset& st = stored();
    const int r = plotdef::storedrow(st, plot_, graph_, table1_.asInteger(QStringLiteral("no")));
    // A row that was never stored has nothing to delete.
    if (r <= 0)
        return;
    st.setRecNo(r);
    st.deleteRecord();
    showfailure(data::savescen(st, cfg_.table));
}

void DetailEditor::rowInserted() {
    if (loading())
        return;
    // last_ goes in beside the table because the rows still present may no longer show the highest
    // number used.
    const int no = plotdef::nextdetailno(table1_, last_);
    // Path curves take their starting values by the type of their graph; the other kinds pass an
    // empty type.
    const QString pathType =
        kind_ == DetailKind::PathCurves ? graphValue(QStringLiteral("type")).toString() : QString();
    plotdef::initdetailrow(kind_, table1_, plot_, graph_, no, pathType);
    initRow();
    rowShown();
    redraw();
}

// Moves to the neighbouring graph in the same window. The order matters: the row is posted and the
// old graph committed while graph_ and filter_ still name it, since storeCopy writes under that
// filter. Without a neighbour nothing but the post has happened.
void DetailEditor::stepGraph(int step) {
    if (!postPending())
        return;
    const int g = plotdef::neighbourgraph(data::table(QString::fromLatin1(info().graphTable)), plot_, graph_, step);
    if (g <= 0)
        return;
    hidePanel();
    commit();
    graph_ = g;
    filter_ = plotdef::detailfilter(plot_, graph_);
    fill();
}

// Puts the plot into the context before building: path plots have their own entry, pplot, and
// depth and cross plots share the other.
bool DetailEditor::build() {
    shell::Context& ctx = shell::context();
    if (kind_ == DetailKind::PathCurves) {
        ctx.pplot = plot_;
        return plot::build_pathplot(plot_);
    }
    ctx.plot = plot_;
    return plotdef::iscross(kind_) ? plot::build_crossplot(plot_) : plot::build_depthplot(plot_);
}

void DetailEditor::plotClick() {
    if (!postPending())
        return;
    // Kinds that write row by row have stored their changes at the post, so the other kinds alone
    // are committed here. This must come before the build.
    if (info().afterPost != WriteBack::Row)
        commit();
    if (!build())
        return;
    showform(kind_ == DetailKind::PathCurves ? QStringLiteral("pfpath")
             : plotdef::iscross(kind_)       ? QStringLiteral("pfcross")
                                             : QStringLiteral("pfdepth"));
}

void DetailEditor::siblingClick(const DetailSibling& sibling) {
    if (!postPending())
        return;
    // A sibling that does not take its code from the row gets the one this window was opened with.
    QString code = opening_;
    if (sibling.fromRow) {
        // The plot and graph of the current row; the window's own without rows.
        const QVariant p = rowValue(QStringLiteral("plot"));
        code = p.isNull() ? plotdef::detailcode(plot_, graph_)
                          : plotdef::detailcode(p.toString(), data::vartoint(rowValue(QStringLiteral("graph"))));
        // Taken from the code just formed, so the context names the same plot as the sibling that
        // is about to open.
        shell::context().plot = plotdef::parsedetailcode(code).plot;
    }
    opendetaileditor(sibling.formName, code);
}

void DetailEditor::pickColour(const QString& field) {
    if (!table1_.active())
        return;
    binder()->writeAll();
    shell::Context& ctx = shell::context();
    // xint carries the colour both ways: the row's value goes in, and what it holds when the
    // dialog returns is written to the row.
    ctx.xint = data::vartoint(rowValue(field));
    ctx.xflag = true;
    execdialog(lfstdcol());
    setRowValue(field, ctx.xint);
    rowShown();
    redraw();
}

TableEditorConfig detailconfig(plotdef::DetailKind kind) {
    const plotdef::DetailInfo& d = plotdef::detailinfo(kind);
    TableEditorConfig c;
    c.formName = QString::fromLatin1(d.formName);
    c.table = QString::fromLatin1(d.table);
    c.title = QString::fromLatin1(d.caption);
    c.reportCode = QString::fromLatin1(d.reportCode);
    // The help code is the name of the table.
    c.helpCode = c.table;
    return c;
}

// Puts several buttons side by side in one panel cell by wrapping them in a widget of their own.
// The buttons come back in the order given, and the caller connects them.
QList<QPushButton*> DetailEditor::addPanelButtonRow(std::initializer_list<std::pair<const char*, const char*>> buttons,
                                                    int column) {
    auto* row = new QWidget(editPanel());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    QList<QPushButton*> made;
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(translatetext(QString::fromLatin1(caption)), row);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
        made << b;
    }
    h->addStretch(1);
    addPanelWidget(row, QString(), column);
    return made;
}

QFont DetailEditor::panelFont(const char* family, const char* size, const char* style) {
    // Reads the text in the panel's boxes and not the table row, so values typed but not yet
    // posted count. A control that is missing or is not a line edit gives empty text.
    auto text = [this](const char* f) {
        auto* e = qobject_cast<QLineEdit*>(panelControl(QString::fromLatin1(f)));
        return e ? e->text() : QString();
    };
    return fontoffields(text(family), text(size), text(style));
}

void DetailEditor::setPanelFont(const QFont& font, const char* family, const char* size, const char* style) {
    setRowValue(QString::fromLatin1(family), font.family());
    // Qt returns -1 as the point size of a font set in pixels; such a font is stored with size 8.
    setRowValue(QString::fromLatin1(size), font.pointSize() > 0 ? font.pointSize() : 8);
    setRowValue(QString::fromLatin1(style), fontstyleletters(font));
}

void DetailEditor::choosePanelFont(const char* family, const char* size, const char* style) {
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, panelFont(family, size, style), this, translatetext(QStringLiteral("Font")));
    // Cancelling the dialog leaves the row as it was.
    if (ok)
        setPanelFont(chosen, family, size, style);
}

QPushButton* DetailEditor::addPanelButton(const char* name, const char* caption, const QString& besideControl) {
    auto* b = new QPushButton(translatetext(QString::fromLatin1(caption)), editPanel());
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);
    // Without a named control the button gets a place of its own in the panel; otherwise it sits
    // next to that control.
    if (besideControl.isEmpty())
        addPanelWidget(b);
    else
        addBesideControl(besideControl, b);
    return b;
}

// Ties widgets to a position box by name: for a position "x" the box is "editx" and the new label
// "labxunit". The label is created without text and handed back through unit, so the caller fills
// it in.
QCheckBox* DetailEditor::addRelativeFlag(const char* position, const char* flag, const QString& caption,
                                         QLabel*& unit) {
    auto* check = new QCheckBox(caption, editPanel());
    check->setObjectName(QStringLiteral("cb") + QString::fromLatin1(flag));
    binder()->bindCheck(check, QString::fromLatin1(flag));
    const QString editName = QStringLiteral("edit") + QString::fromLatin1(position);
    addBesideControl(editName, check);
    unit = new QLabel(editPanel());
    unit->setObjectName(QStringLiteral("lab") + QString::fromLatin1(position) + QStringLiteral("unit"));
    addBesideControl(editName, unit);
    return check;
}

// Gives the units of the two axes a position refers to. Cross lines and notes take x and then y
// from the graph's header row; the other kinds take the depth axis first and then the graph's own
// unit type.
std::array<plotdef::AxisUnit, 2> DetailEditor::graphAxes(int depthDecimals) const {
    if (kind_ == DetailKind::CrossLines || kind_ == DetailKind::CrossNotes)
        return {plotdef::axisunit(data::vartoint(graphValue(QStringLiteral("xunit")))),
                plotdef::axisunit(data::vartoint(graphValue(QStringLiteral("yunit"))))};
    return {plotdef::depthaxisunit(depthDecimals),
            plotdef::axisunit(data::vartoint(graphValue(QStringLiteral("unittype"))))};
}

bool DetailEditor::handleKey(QKeyEvent* key, bool inPanel) {
    // No go-to box here.
    if (key->key() == Qt::Key_F5 && !inPanel)
        return true;
    return TableEditor::handleKey(key, inPanel);
}

// --- Opening ----------------------------------------------------------------------

QWidget* opendetaileditor(const QString& formName, const QString& code) {
    // A visible editor of the same form on the same plot and graph is brought to the front and
    // returned, so its unposted edits are kept and no second copy of the rows is opened.
    const plotdef::DetailCode want = plotdef::parsedetailcode(code);
    for (QWidget* w : QApplication::allWidgets()) {
        auto* e = qobject_cast<DetailEditor*>(w);
        if (!e || e->objectName() != formName || !e->isVisible() || !e->holds(want.plot, want.graph))
            continue;
        // A window inside the main window's MDI area is activated through the area, and one
        // standing on its own is raised directly.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(e->parentWidget()); sub && sub->mdiArea()) {
            sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            e->raise();
            e->activateWindow();
        }
        return e;
    }
    // Reached when no visible editor holds this graph. An open editor of the form is closed first,
    // and xcode must be set before showdetailform, because the constructor reads its plot and
    // graph from there.
    closeform(formName);
    shell::context().xcode = code;
    return showdetailform(formName);
}

} // namespace zelkor::app
