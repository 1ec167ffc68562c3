/*
 * Runs the log plot definition window: the plot headers on top, the tracks and curves of the
 * current plot below. Each pane edits its own copy of a shared table; a move in the header list
 * reloads both lower copies by plot code, and storeCopy puts a pane's rows back into the shared
 * table and saves it. checkRow, rowInserted, beforeDelete and rowDeleted hold the row rules of the
 * three panes. The lower rows take their plot code from the current header, so the header list
 * must stand on the right row before they are loaded or stored.
 */
#include "logs/ttflplhdr.h"

#include "common/controls.h"
#include "common/dialogparts.h"
#include "common/forms.h"
#include "common/messages.h"
#include "common/stylelists.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdialogs.h"
#include "logs/logplotdefs.h"
#include "plot/logplot.h"
#include "plotdef/detaileditor.h"
#include "plotdef/lookups.h"
#include "shell/context.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace zelkor::app {

using data::Dataset;
using data::translatetext;

namespace {

// The filter that picks the rows of one plot. Trailing blanks are cut first and the dataset does
// the quoting, so the code can stand in a filter expression whatever characters it holds.
QString filterof(const QString& code) {
    return QStringLiteral("plot=") + Dataset::quoted(data::rtrim(code));
}

// The shared table behind a pane; loadCopy and storeCopy both go through here, so a pane is read
// from and written to the same table.
const char* tableof(LogPlotPane::Kind k) {
    return k == LogPlotPane::Header ? "lplhdr" : k == LogPlotPane::Track ? "lpltrk" : "lplcrv";
}

DatasetColumn col(const char* field, const char* caption, int width = 0, bool upper = false,
                  const FieldFormat& format = {}) {
    DatasetColumn d{QString::fromLatin1(field), QString::fromLatin1(caption), width};
    d.upperCase = upper;
    d.format = format;
    return d;
}

PanelField fld(const char* field, const char* caption, int width = 0, bool upper = false,
               const FieldFormat& format = {}) {
    PanelField p{QString::fromLatin1(field), QString::fromLatin1(caption)};
    p.width = width;
    // The panel's own unit type stays 0 for these fields; where a value is shown in other units
    // (ymin, ymax, xmin, xmax) the format passed in converts it both ways.
    p.unitType = 0;
    p.upperCase = upper;
    p.format = format;
    return p;
}

// YMIN / YMAX: dates as typed; depths through the plot-scale factor.
FieldFormat ylimitformat() {
    // The first function turns the stored value into shown text, the second turns typed text back.
    // Both ask the same row for timeplot, so one field can hold a date in one plot and a depth in
    // the next.
    return {[](const QVariant& v, const RowValue& row) {
                const bool timeplot = data::vartobool(row(QStringLiteral("timeplot")));
                // A limit of -999 stands for automatic (autoscaleHeader writes it), so it is shown
                // as it is and not read as a date.
                const QString t = logs::ylimittext(v.toString(), timeplot, data::units().lnscl());
                // The editor shows a time read as a date and time, with its seconds.
                return timeplot && t != QLatin1String("-999") ? data::datetimetext(data::stamptodatetime(t)) : t;
            },
            [](const QString& t, const RowValue& row) -> QVariant {
                // Only a depth has to read as a number; a date is passed on as typed and left to
                // ylimitstored.
                const bool timeplot = data::vartobool(row(QStringLiteral("timeplot")));
                if (!timeplot)
                    requirenumber(t);
                return logs::ylimitstored(t, timeplot, data::units().lnscl());
            }};
}

// XMIN / XMAX through the unit type of the curve.
FieldFormat xscaleformat() {
    // The factor from stored to shown values. A unit type below 1 has no unit category, so such a
    // curve is shown as stored, with a factor of 1.
    const auto factor = [](const RowValue& row) {
        const int ut = row(QStringLiteral("unittype")).toInt();
        return ut >= 1 ? data::unitscale(ut) : 1.0;
    };
    return {[factor](const QVariant& v, const RowValue& row) {
                if (v.isNull())
                    return QString();
                const double d = v.toDouble();
                // -999 marks an automatic limit and must not be scaled. The margin of 0.1 takes in
                // a value that has lost some precision: -999.04 is 0.04 away and still shows as
                // -999.
                if (std::abs(d + 999) < 0.1)
                    return QStringLiteral("-999");
                const int ut = row(QStringLiteral("unittype")).toInt();
                // Without a category the unit type itself carries the decimals as a negative
                // number: -2 gives max(0, 2) = 2 decimals, and 0 gives none.
                const int dec = ut >= 1 ? data::unitdecimals(ut) : std::max(0, -ut);
                return data::floattrim(d * factor(row), 12, dec).trimmed();
            },
            [factor](const QString& t, const RowValue& row) -> QVariant {
                // Caught before the division below: with a factor of 2 the mark would be stored as
                // -499.5 and no longer be known as automatic.
                if (t.trimmed() == QLatin1String("-999"))
                    return -999.0;
                requirenumber(t);
                // The reverse of the display step: with a factor of 2 a stored 5 shows as 10, and
                // a typed 10 goes back as 5.
                return data::texttofloat(t) / factor(row);
            }};
}

// The physical row of a field of a log table in logfld; -1 when it is not registered.
int logfieldrow(const QString& table, const QString& field) {
    // Walks the physical rows, so the search neither moves the current row of logfld nor depends
    // on its order. The cells are trimmed and put in upper case but the arguments are not: callers
    // must pass both names trimmed and in upper case.
    const Dataset* lf = data::store().find(QStringLiteral("logfld"));
    if (!lf || !lf->active() || table.isEmpty() || field.isEmpty())
        return -1;
    const int ct = lf->fieldIndex(QStringLiteral("table")), cf = lf->fieldIndex(QStringLiteral("field"));
    // A missing column gives a negative index, which stops the loop before its first step, and the
    // result is -1.
    for (int r = 0; ct >= 0 && cf >= 0 && r < lf->physicalCount(); ++r)
        if (data::rtrim(lf->cellString(r, ct)).trimmed().toUpper() == table &&
            data::rtrim(lf->cellString(r, cf)).trimmed().toUpper() == field)
            return r;
    return -1;
}

// A value of a row logfieldrow found ("" and 0 for none).
QString logfieldtext(int row, const char* field) {
    if (row < 0)
        return QString();
    // A row of 0 or more means that logfieldrow found logfld open, so the table can be fetched
    // without another check. The row number is meant for use at once, as it is a position and not
    // a key.
    const Dataset& lf = data::table(QStringLiteral("logfld"));
    const int c = lf.fieldIndex(QString::fromLatin1(field));
    return c < 0 ? QString() : data::rtrim(lf.cellString(row, c));
}

// The unit type of a registered field. A missing row and a missing column both give 0, which the
// callers treat like a field without a unit category.
int logfieldunit(int row) {
    if (row < 0)
        return 0;
    const Dataset& lf = data::table(QStringLiteral("logfld"));
    const int c = lf.fieldIndex(QStringLiteral("unittype"));
    return c < 0 ? 0 : int(lf.cellFloat(row, c));
}

// The description of a registered log table; "" when it is not registered.
QString logtabledesc(const QString& table) {
    // Works like logfieldrow: the name must come in upper case, the physical rows are searched,
    // and the first match wins.
    const Dataset* lt = data::store().find(QStringLiteral("logtab"));
    if (!lt || !lt->active() || table.isEmpty())
        return QString();
    const int ct = lt->fieldIndex(QStringLiteral("table")), cd = lt->fieldIndex(QStringLiteral("desc"));
    for (int r = 0; ct >= 0 && cd >= 0 && r < lt->physicalCount(); ++r)
        if (data::rtrim(lt->cellString(r, ct)).trimmed().toUpper() == table)
            return data::rtrim(lt->cellString(r, cd));
    return QString();
}

// What the three panes have in common; the constructor adds the columns, the panel fields and the
// notes to each.
TableEditorConfig paneconfig(const char* name, const char* table) {
    TableEditorConfig c;
    c.formName = QString::fromLatin1(name);
    c.table = QString::fromLatin1(table);
    c.title = QStringLiteral("Log Plots");
    c.reportCode = QStringLiteral("lph");
    c.helpCode = QStringLiteral("lplhdr");
    c.f3DropsDown = true;
    return c;
}

} // namespace

// --- Panes ------------------------------------------------------------------------------

LogPlotPane::LogPlotPane(TableEditorConfig config, Ttflplhdr* frame, Kind kind)
    : FramePane(std::move(config), frame), kind_(kind) {}

// Only the curves need work after a fill, because the handlers that curvesFilled sets hang on the
// fields of the filled dataset.
void LogPlotPane::afterFill() {
    if (kind_ == Curve)
        frame_->curvesFilled();
}
// Puts the cursor in the first box worth typing in. A new header starts at its plot code; an
// existing one starts at the title, since its code is locked.
void LogPlotPane::panelShown(bool inserting) {
    showPanel();
    const char* focus = kind_ == Header ? (inserting ? "plot" : "title") : kind_ == Track ? "track" : "no";
    if (QWidget* w = panelControl(QString::fromLatin1(focus)))
        w->setFocus();
}

// --- Frame ------------------------------------------------------------------------------

Ttflplhdr::Ttflplhdr(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tflplhdr"));
    setWindowTitle(translatetext(QStringLiteral("Log Plots")));
    // The window is deleted once a close is accepted, so a pointer kept elsewhere does not outlive
    // it. A close refused in closeEvent leaves it alive.
    setAttribute(Qt::WA_DeleteOnClose);

    TableEditorConfig h = paneconfig("pnlheader", "lplhdr");
    // ymin and ymax use the same format in the grid and in the panel, so a limit reads alike and
    // is converted alike in both places.
    h.columns = {col("plot", "Plot", 10, true),
                 col("desc", "Description", 20),
                 col("title", "Title", 24),
                 col("subtitle", "Subtitle", 16),
                 col("timeplot", "Time Plot", 5),
                 col("ymin", "Y Min", 19, false, ylimitformat()),
                 col("ymax", "Y Max", 19, false, ylimitformat()),
                 col("yinc", "Y Inc", 7),
                 col("ytick", "Grd/Inc", 5),
                 col("multi", "Multi", 5),
                 col("ypage", "PageRange", 7),
                 col("frequency", "Frequency", 5),
                 col("fonttype", "Font", 10),
                 col("fontsize", "Size", 4),
                 col("fontstyle", "Style", 4, true),
                 col("fcolour", "Colour", 5),
                 col("orient", "Orient", 3, true),
                 col("legpos", "LegPos", 3, true),
                 col("legrows", "LegRows", 4)};
    h.panel = {fld("plot", "Plot code", 10, true),
               fld("title", "Title", 40),
               fld("desc", "Description", 40),
               fld("subtitle", "Subtitle", 40),
               fld("timeplot", "Time and Date as YYYY-MM-DD hh:mm     Unchecked = Depth in"),
               fld("ymin", "Minimum value", 19, false, ylimitformat()),
               fld("ymax", "Maximum", 19, false, ylimitformat()),
               fld("yinc", "Increment", 8),
               fld("ytick", "Gridlines/Increment", 4),
               fld("multi", "Multiple pages"),
               fld("ypage", "Page range", 8),
               fld("frequency", "Plot frequency", 6),
               fld("fonttype", "Title Font Type", 20),
               fld("fontsize", "Font Size", 4),
               fld("fontstyle", "Style", 4, true),
               fld("fcolour", "Colour", 8),
               fld("orient", "Orientation", 1, true),
               fld("legpos", "Legend position", 1, true),
               fld("legrows", "Rows for legend", 4)};
    headers_ = new LogPlotPane(h, this, LogPlotPane::Header);

    TableEditorConfig t = paneconfig("pnltrack", "lpltrk");
    t.columns = {col("track", "Track", 5),    col("leftpc", "Left%", 6),  col("rightpc", "Right%", 6),
                 col("xinc", "No X inc.", 5), col("xtick", "Grd/Inc", 5), col("grid", "Grid", 4)};
    t.panel = {fld("track", "Track no", 4),
               fld("leftpc", "Graph Left", 6),
               fld("rightpc", "Right", 6),
               fld("xinc", "No of  X axis Increments", 4),
               fld("xtick", "Gridlines/Increment", 4),
               fld("grid", "Grid On")};
    // checkRow holds to this limit by refusing a track number above 20.
    t.notes = {QStringLiteral("Maximum of 20 tracks")};
    tracks_ = new LogPlotPane(t, this, LogPlotPane::Track);

    TableEditorConfig c = paneconfig("pnlcurve", "lplcrv");
    c.columns = {col("no", "No", 3),
                 col("track", "Track", 4),
                 col("table", "Log Table", 12, true),
                 col("field", "Field", 10, true),
                 col("unittype", "Unit Type", 4),
                 col("unitdesc", "Unit Desc", 8),
                 col("legend", "Legend", 16),
                 col("xmin", "X Min", 8, true, xscaleformat()),
                 col("xmax", "X Max", 8, true, xscaleformat()),
                 col("symbol", "Symbol", 4),
                 col("colour", "Colour", 6),
                 col("thick", "Thickness", 4),
                 col("style", "Style", 4),
                 col("visible", "Visible", 4)};
    // Counted by position: 4 and 5 are unittype and unitdesc, which come from the field's entry in
    // logfld and are not typed. A column put in before them shifts both numbers.
    c.columns[4].readOnly = true;
    c.columns[5].readOnly = true;
    c.panel = {fld("no", "Number", 4),
               fld("track", "Track no", 4),
               fld("table", "Log Table", 12, true),
               fld("field", "Curve field", 10, true),
               fld("legend", "Legend", 24),
               fld("xmin", "X Axis Minimum", 10, false, xscaleformat()),
               fld("xmax", "X Axis Max", 10, false, xscaleformat()),
               fld("unittype", "Unit type", 4),
               fld("unitdesc", "Unit description", 10),
               fld("symbol", "Symbol"),
               fld("style", "Style"),
               fld("thick", "Line Thickness", 4),
               fld("colour", "Colour", 8),
               fld("visible", "Visible")};
    // Positions again: 7 and 8 are unittype and unitdesc, 9 and 10 are symbol and style. They must
    // be changed along with the order of the list above.
    c.panel[7].readOnly = c.panel[8].readOnly = true;
    // buildCurvePanel fills the lists of these two boxes and uses them as combo boxes without a
    // further check, so their kind has to be set here.
    c.panel[9].kind = c.panel[10].kind = PanelField::Kind::Combo;
    c.notes = {QStringLiteral("Maximum of 20 curves")};
    curves_ = new LogPlotPane(c, this, LogPlotPane::Curve);
    // A click on a title of the curve grid orders the curves: "No" by number,
    // "Track" and "Field" by track and field, "Colour" by track and colour.
    connect(curves_->grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The clicked section is looked up in the configured columns; a title without an order of
        // its own leaves the text empty, and the click does nothing.
        const QString field = section >= 0 && section < curves_->config().columns.size()
                                  ? curves_->config().columns[section].field
                                  : QString();
        const QString order = field == u"no"                           ? QStringLiteral("plot;no;track")
                              : field == u"track" || field == u"field" ? QStringLiteral("plot;track;field")
                              : field == u"colour"                     ? QStringLiteral("plot;track;colour")
                                                                       : QString();
        Dataset& set = curves_->table1();
        // An open edit is posted first, as sorting could move the row away under the user. If the
        // post is refused, or the row is still being edited, the old order stays.
        if (order.isEmpty() || !curves_->postPending() || set.editing())
            return;
        // The chosen order lasts until the next reload, where loadCopy sets plot, track and number
        // again.
        runGuarded([&] { set.setIndexFieldNames(order); });
    });

    // The lower panes keep their navigator, exit and note; one search box above.
    for (LogPlotPane* p : {tracks_, curves_})
        for (const char* name : {"btnhelp", "labgoto", "search"})
            if (QWidget* w = p->findChild<QWidget*>(QString::fromLatin1(name)))
                w->hide();
    if (QWidget* w = tracks_->findChild<QWidget*>(QStringLiteral("btnprint")))
        w->hide();
    if (QWidget* w = tracks_->findChild<QWidget*>(QStringLiteral("btnview")))
        w->hide();

    // Adds a button to a pane's tools. Caption and hint are translated here, so callers pass the
    // plain literals; a null hint leaves the button without a tool tip.
    const auto tool = [this](LogPlotPane* pane, const char* name, const char* caption, const char* hint) {
        QPushButton* b = pane->addButton(QString::fromLatin1(name), translatetext(QString::fromLatin1(caption)));
        if (hint)
            b->setToolTip(translatetext(QString::fromLatin1(hint)));
        return b;
    };
    connect(tool(headers_, "btnplot", "&Plot", nullptr), &QPushButton::clicked, this, &Ttflplhdr::plotClick);
    connect(tool(headers_, "btnauto", "&Auto scale", nullptr), &QPushButton::clicked, this,
            &Ttflplhdr::autoscaleHeader);
    connect(tool(headers_, "btnbigger", "+", "Make bottom grid bigger"), &QPushButton::clicked, this,
            &Ttflplhdr::bigger);
    connect(tool(headers_, "btnsmaller", "-", "Make bottom grid smaller"), &QPushButton::clicked, this,
            &Ttflplhdr::smaller);
    connect(tool(curves_, "btnautocrv", "Auto scale", nullptr), &QPushButton::clicked, this,
            &Ttflplhdr::autoscaleCurve);
    auto* lookup = new QPushButton(translatetext(QStringLiteral("Log Table")), curves_->editPanel());
    lookup->setObjectName(QStringLiteral("btnlogtable"));
    // A button that takes no focus leaves the cursor in the box being edited when it is clicked.
    lookup->setFocusPolicy(Qt::NoFocus);
    curves_->addBesideControl(QStringLiteral("edittable"), lookup);
    connect(lookup, &QPushButton::clicked, this, &Ttflplhdr::tableLookup);
    auto* font = new QPushButton(translatetext(QStringLiteral("&Font")), headers_->editPanel());
    font->setObjectName(QStringLiteral("btnfont"));
    font->setFocusPolicy(Qt::NoFocus);
    headers_->addBesideControl(QStringLiteral("editfonttype"), font);
    connect(font, &QPushButton::clicked, this, &Ttflplhdr::fontClick);
    // The hints beside the header and track boxes.
    const auto hint = [](LogPlotPane* pane, const char* control, const char* text) {
        auto* l = new QLabel(translatetext(QString::fromLatin1(text)), pane->editPanel());
        // The label is named after its control without the leading four letters: "editorient"
        // gives "hintorient".
        l->setObjectName(QStringLiteral("hint") + QString::fromLatin1(control).mid(4));
        pane->addBesideControl(QString::fromLatin1(control), l);
    };
    hint(headers_, "editfontstyle", "[Bold/Italic/Underline/Strikeout]");
    hint(headers_, "editorient", "Portrait or Landscape");
    hint(headers_, "editlegpos", "Top or bottom");
    hint(headers_, "editfrequency", "For large files, set number of records between plot points. (1=all points)");
    hint(tracks_, "editrightpc", "as % of plot width");
    // Called after the curves pane and its Log Table button exist, since it adds the table's
    // description beside the same box.
    buildCurvePanel();
    // The caption of the timeplot box ends in "Depth in"; the unit label next to it completes the
    // sentence with the length unit in use.
    if (auto* unit = headers_->findChild<QLabel*>(QStringLiteral("unit_timeplot")))
        unit->setText(data::units().lnlab());

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    // The height is shared in ten parts, lower_ for the bottom row and the rest for the headers.
    // layoutPanes later sets the same two stretches by position, so the headers must stay item 0
    // and the lower row item 1.
    lay->addWidget(headers_, 10 - lower_);
    auto* lower = new QHBoxLayout;
    lower->setSpacing(2);
    lower->addWidget(tracks_, 2);
    lower->addWidget(curves_, 5);
    lay->addLayout(lower, lower_);

    for (LogPlotPane* p : {headers_, tracks_, curves_})
        p->setPanelArea(this);
    for (LogPlotPane* p : {headers_, tracks_}) {
        // With no receiver given, this drops all connections of the grid's double click. Without
        // it a double click would run what the pane had connected as well as the plot. The curve
        // grid keeps its own.
        disconnect(p->grid(), &QAbstractItemView::doubleClicked, nullptr, nullptr);
        connect(p->grid(), &QAbstractItemView::doubleClicked, this, &Ttflplhdr::plotClick);
    }
    // A move to another header reloads the tracks and curves. While the list is being filled the
    // current row moves as well, so both checks hold the reload back; activated then calls
    // loadDetails once at the end.
    headers_->table1().afterScroll = [this](Dataset&) {
        if (!headerLoading_ && !headers_->loading())
            loadDetails();
    };
    resize(1150, 760);
}

// The data is loaded at the first show only; started_ keeps later shows from filling the panes
// again and tells event that there is something to refresh.
void Ttflplhdr::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (started_)
        return;
    started_ = true;
    // Held while the headers are filled, ordered and put on the first row, because each of these
    // steps may scroll and the lower panes are not filled yet.
    headerLoading_ = true;
    headers_->fill();
    headers_->table1().setIndexFieldNames(QStringLiteral("plot"));
    headers_->table1().first();
    headerLoading_ = false;
    tracks_->fill();
    curves_->fill();
    // The plot code ties a header to its tracks and curves, so it is locked in both the panel and
    // the grid; rowInserted opens it for a new header.
    headers_->binder()->setFieldReadOnly(QStringLiteral("plot"), true);
    headers_->model()->setColumnReadOnly(QStringLiteral("plot"), true);
    // Reloads the copies and goes to the plot built last, which also brings in the tracks and
    // curves of that plot.
    activated();
}

// Coming back to the window refreshes it, as the shared tables may have changed meanwhile. Before
// the first show has filled the panes there is nothing to refresh, and the event just passes on.
bool Ttflplhdr::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && started_)
        activated();
    return QWidget::event(e);
}

// Pending rows are posted from the curves up to the headers. The first pane that cannot post keeps
// the window open; rows already posted by the panes before it stay posted.
void Ttflplhdr::closeEvent(QCloseEvent* e) {
    for (LogPlotPane* p : {curves_, tracks_, headers_})
        if (!p->postPending()) {
            e->ignore();
            return;
        }
    QWidget::closeEvent(e);
}

// The header list refilled and put on the plot built last (its automatic
// scales as the build wrote them), else on its first row.
void Ttflplhdr::activated() {
    // No refresh while a row is being edited in any pane: reloading would replace the copy under
    // the edit and lose what was typed.
    if (headers_->table1().editing() || tracks_->table1().editing() || curves_->table1().editing())
        return;
    headerLoading_ = true;
    {
        // The scope lasts to the end of this block, so the loading state is over before
        // loadDetails runs.
        const LoadingGuard loading = headers_->loadingScope();
        showfailure(loadCopy(headers_));
        Dataset& h = headers_->table1();
        const QString code = data::rtrim(shell::context().plot);
        if (code.isEmpty() || !h.findKey({code}))
            h.first();
    }
    headerLoading_ = false;
    // Has to be called directly, because the scroll handler was held back during the refill.
    loadDetails();
}

// The current plot code, trimmed and in upper case, or empty when there is no header. An empty
// list still counts while a header is being inserted, since the code typed so far belongs to that
// new row.
QString Ttflplhdr::headerCode() {
    Dataset& h = headers_->table1();
    if (!h.active() || (h.isEmpty() && !h.editing()))
        return QString();
    return data::rtrim(h.asString(QStringLiteral("plot"))).trimmed().toUpper();
}

// Whether the current plot runs over time; with no header the answer is no, and tableLookup then
// asks for depth tables.
bool Ttflplhdr::timeplot() {
    Dataset& h = headers_->table1();
    return h.active() && !h.isEmpty() && h.asBoolean(QStringLiteral("timeplot"));
}

// Fills the tracks and curves for the header that is current now. An open edit in a lower pane is
// cancelled, not posted, so a caller that wants to keep it must post it first. A pane whose
// dataset is not open yet is passed over.
void Ttflplhdr::loadDetails() {
    for (LogPlotPane* p : {tracks_, curves_}) {
        const LoadingGuard loading = p->loadingScope();
        if (!p->table1().active())
            continue;
        if (p->table1().editing())
            p->table1().cancel();
        showfailure(loadCopy(p));
        p->table1().first();
    }
    // Brings the labels and the sample in line with the new list, also when it is empty and no
    // curve is left to scroll to. The check covers the time before buildCurvePanel has made the
    // sample box.
    if (pbline_)
        curveShown();
}

// Fills a pane's copy from its shared table. The headers are taken whole; tracks and curves are
// limited to the code of the current header, which makes the result depend on where the header
// list stands.
Status Ttflplhdr::loadCopy(LogPlotPane* pane) {
    const QString table = QString::fromLatin1(tableof(pane->kind()));
    Dataset& global = data::table(table);
    Dataset& set = pane->table1();
    if (pane->kind() == LogPlotPane::Header)
        return loadheadercopy(global, set, table);
    const Status st = loaddetailcopy(global, set, table, headerCode(), filterof);
    // The shared table must not stay limited to one plot, or its next user would see the rows of
    // that plot only.
    global.setFiltered(false);
    set.setIndexFieldNames(pane->kind() == LogPlotPane::Track ? QStringLiteral("plot;track")
                                                              : QStringLiteral("plot;track;no"));
    return st;
}

// The way back from loadCopy: the pane's rows replace the matching rows of the shared table, which
// is then saved. The header copy holds the whole table and goes back without a filter; tracks and
// curves replace only the rows of the current plot.
Status Ttflplhdr::storeCopy(LogPlotPane* pane) {
    const QString table = QString::fromLatin1(tableof(pane->kind()));
    Dataset& global = data::table(table);
    Status st;
    if (pane->kind() == LogPlotPane::Header) {
        st = data::replacesubset(global, pane->table1(), table, QString());
    } else {
        const QString code = headerCode();
        // Without a header code the rows have no plot to belong to, so the shared table is left
        // untouched and nothing is saved.
        if (code.isEmpty())
            return st;
        st = data::replacesubset(global, pane->table1(), table, filterof(code));
        global.setFiltered(false);
    }
    // A replacement that failed is reported to the caller and not written to the file.
    if (!st)
        return st;
    return data::savescen(global, table);
}

// Checks a row and completes it in one pass: faults come back as texts, while blank fields get
// their defaults straight in the row. The defaults are written even when a fault is found, so they
// show while the user corrects the rest.
QStringList Ttflplhdr::checkRow(LogPlotPane* pane, Dataset& row, bool /*inserting*/) {
    QStringList problems;
    const auto s = [&](const char* f) { return data::rtrim(row.asString(QString::fromLatin1(f))).trimmed(); };
    const auto set = [&](const char* f, const QVariant& v) { row.setValue(QString::fromLatin1(f), v); };
    // A null counts as blank, and so does text made of spaces only.
    const auto blank = [&](const char* f) {
        return row.fieldByName(QString::fromLatin1(f)).isNull() || s(f).isEmpty();
    };
    switch (pane->kind()) {
    case LogPlotPane::Header:
        if (s("plot").isEmpty())
            problems << QStringLiteral("Plot must be entered");
        if (s("title").isEmpty())
            problems << QStringLiteral("Title must be entered");
        if (s("fonttype").isEmpty())
            problems << QStringLiteral("Font type must be entered");
        if (row.asInteger(QStringLiteral("fontsize")) < 1)
            problems << QStringLiteral("Font size must be") + QStringLiteral(" > 0");
        if (s("ymin").isEmpty())
            set("ymin", QStringLiteral("-999"));
        if (s("ymax").isEmpty())
            set("ymax", QStringLiteral("-999"));
        if (blank("yinc"))
            set("yinc", -999.0);
        if (blank("fontstyle"))
            set("fontstyle", QString());
        if (blank("fcolour"))
            set("fcolour", 0);
        // Anything but L ends as P: an empty box or an X becomes P, while L and l are kept. The
        // legend position below works the same way, with T kept and B for the rest.
        if (s("orient").toUpper() != QLatin1String("L"))
            set("orient", QStringLiteral("P"));
        if (s("legpos").toUpper() != QLatin1String("T"))
            set("legpos", QStringLiteral("B"));
        // The code is put in upper case once the row has no faults. headerCode gives the same
        // form, and that is what the tracks and curves store as their link.
        if (problems.isEmpty())
            set("plot", s("plot").toUpper());
        break;
    case LogPlotPane::Track:
        // A row without a plot code is tied to the current header; loadCopy could not find it
        // again otherwise. The curves do the same.
        if (s("plot").isEmpty())
            set("plot", headerCode());
        if (row.asInteger(QStringLiteral("track")) < 1)
            problems << QStringLiteral("Track no must be") + QStringLiteral(" > 0");
        if (row.asInteger(QStringLiteral("track")) > 20)
            problems << QStringLiteral("Track no must be") + QStringLiteral(" <= 20");
        if (blank("leftpc"))
            set("leftpc", 0.0);
        if (blank("rightpc"))
            set("rightpc", 100.0);
        if (blank("xinc"))
            set("xinc", 10);
        if (blank("grid"))
            set("grid", true);
        // Compared after the defaults are in place, so a track with both limits blank counts as 0
        // to 100 and passes, while 50 to 50 is refused.
        if (row.asFloat(QStringLiteral("leftpc")) >= row.asFloat(QStringLiteral("rightpc")))
            problems << QStringLiteral("Left % must be less than Right") + QStringLiteral(" %");
        break;
    case LogPlotPane::Curve: {
        if (s("plot").isEmpty())
            set("plot", headerCode());
        if (row.asInteger(QStringLiteral("no")) < 1)
            problems << QStringLiteral("No must be") + QStringLiteral(" > 0");
        if (s("field").isEmpty())
            problems << QStringLiteral("Curve field must be entered");
        if (blank("symbol"))
            set("symbol", 0);
        if (blank("colour"))
            set("colour", 0);
        // Both an empty thickness and one below 1 become 1.
        if (row.asInteger(QStringLiteral("thick")) < 1)
            set("thick", 1);
        if (blank("style"))
            set("style", 0);
        if (blank("visible"))
            set("visible", true);
        // The field's registry row: legend, unit type and unit text.
        const QString table = s("table").toUpper(), field = s("field").toUpper();
        set("table", table);
        set("field", field);
        // A field registered in logfld sets the unit type and the unit text, over whatever the row
        // held; the text is emptied when there is a unit category. The legend is filled only when
        // blank, cut to 24 characters. An unregistered field leaves all three as they are.
        if (const int r = logfieldrow(table, field); r >= 0) {
            const int ut = logfieldunit(r);
            set("unittype", ut);
            set("unitdesc", ut > 0 ? QString() : logfieldtext(r, "unitdesc"));
            if (s("legend").isEmpty())
                set("legend", logfieldtext(r, "desc").left(24));
        }
        break;
    }
    }
    return problems;
}

// Gives a new row its starting values. A new header gets no plot code, so checkRow refuses it
// until one is typed; tracks and curves take the code of the current header.
void Ttflplhdr::rowInserted(LogPlotPane* pane) {
    Dataset& row = pane->table1();
    const auto set = [&](const char* f, const QVariant& v) { row.setValue(QString::fromLatin1(f), v); };
    const QString code = headerCode();
    switch (pane->kind()) {
    case LogPlotPane::Header:
        set("timeplot", true);
        set("ymin", QStringLiteral("-999"));
        set("ymax", QStringLiteral("-999"));
        set("yinc", -999.0);
        set("ytick", 5);
        set("multi", false);
        set("ypage", 0.0);
        set("frequency", 1);
        set("fonttype", QStringLiteral("Arial"));
        set("fontsize", 14);
        set("fcolour", 0);
        set("orient", QStringLiteral("L"));
        set("legpos", QStringLiteral("T"));
        set("legrows", 5);
        // Undoes the lock set at the first show, in both the panel and the grid, as a new header
        // needs its code typed.
        headers_->binder()->setFieldReadOnly(QStringLiteral("plot"), false);
        headers_->model()->setColumnReadOnly(QStringLiteral("plot"), false);
        break;
    case LogPlotPane::Track: {
        // The new track follows the one with the highest number and begins where that one ends.
        // With track 1 from 0 to 40 and track 2 from 40 to 70, the new row is track 3 from 70 to
        // 100. In an empty list it is track 1 from 0 to 100.
        int last = 0;
        double right = 0;
        // The rows are read by their physical position, which leaves the dataset standing on the
        // row being inserted.
        for (int r = 1; r <= row.recordCount(); ++r) {
            const int phys = row.physicalRow(r);
            if (row.cellFloat(phys, row.fieldIndex(QStringLiteral("track"))) >= last) {
                last = int(row.cellFloat(phys, row.fieldIndex(QStringLiteral("track"))));
                right = row.cellFloat(phys, row.fieldIndex(QStringLiteral("rightpc")));
            }
        }
        set("plot", code);
        set("track", last + 1);
        set("leftpc", right);
        set("rightpc", 100.0);
        set("xinc", 5);
        set("xtick", 5);
        set("grid", true);
        set("log", false);
        break;
    }
    case LogPlotPane::Curve: {
        // The number is one above the highest in use, the track that of the last row in the
        // present order. Curves 1 and 4 on track 1 followed by curve 2 on track 2 give number 5 on
        // track 2; an empty list gives number 1 on track 1.
        int track = 1, no = 0;
        for (int r = 1; r <= row.recordCount(); ++r) {
            const int phys = row.physicalRow(r);
            no = std::max(no, int(row.cellFloat(phys, row.fieldIndex(QStringLiteral("no")))));
            track = int(row.cellFloat(phys, row.fieldIndex(QStringLiteral("track"))));
        }
        // The table of the curve last selected (or looked up) in the editor.
        const QString table = currentTable_;
        set("plot", code);
        set("track", track);
        set("no", no + 1);
        set("table", table);
        set("xmin", -999.0);
        set("xmax", -999.0);
        set("symbol", 0);
        set("colour", 0);
        set("thick", 2);
        set("style", 0);
        set("visible", true);
        if (pbline_)
            pbline_->update();
        break;
    }
    }
}

// A header takes its tracks, curves and lplgph rows; a track the curves of
// that track.
void Ttflplhdr::beforeDelete(LogPlotPane* pane) {
    const QString code = headerCode();
    if (code.isEmpty())
        return;
    if (pane->kind() == LogPlotPane::Header) {
        for (const char* t : {"lpltrk", "lplcrv", "lplgph"}) {
            const QString name = QString::fromLatin1(t);
            Dataset& g = data::table(name);
            // An empty table of the same structure takes the place of the plot's rows, which
            // removes them and leaves the other plots alone.
            Dataset none(name);
            if (!data::definetable(none, name))
                continue;
            // showfailure returns true when there was a failure to show, so the table is saved
            // only after its rows were replaced.
            if (!showfailure(data::replacesubset(g, none, name, filterof(code))))
                showfailure(data::savescen(g, name));
            g.setFiltered(false);
        }
        return;
    }
    if (pane->kind() == LogPlotPane::Track) {
        // A track without a valid number can have no curves to take along.
        const int track = tracks_->table1().asInteger(QStringLiteral("track"));
        if (track < 1)
            return;
        Dataset& crv = curves_->table1();
        {
            const LoadingGuard loading = curves_->loadingScope();
            // The filter narrows the copy to the curves of this track, and deleteVisible removes
            // just those. It has to be lifted again before storeCopy, which must write back the
            // curves of the other tracks too.
            crv.setFilter(QStringLiteral("track=") + QString::number(track));
            crv.setFiltered(true);
            crv.deleteVisible();
            crv.setFiltered(false);
            crv.setFilter(QString());
        }
        // Stored here because rowDeleted will store only the pane that lost the row, which is the
        // tracks pane.
        showfailure(storeCopy(curves_));
    }
}

// Runs once the row is gone from the copy and carries the deletion into the shared table. After a
// header is deleted another one is current, so the lower panes are loaded for that; if storing
// failed they stay as they were.
void Ttflplhdr::rowDeleted(LogPlotPane* pane) {
    if (showfailure(storeCopy(pane)))
        return;
    if (pane->kind() == LogPlotPane::Header)
        loadDetails();
}

// All three panes must post before the plot is built, as build_logplot is given only the code and
// not the rows on screen. One refused post stops the whole action.
void Ttflplhdr::plotClick() {
    for (LogPlotPane* p : {curves_, tracks_, headers_})
        if (!p->postPending())
            return;
    const QString code = headerCode();
    if (code.isEmpty())
        return;
    // The build may write automatic scales into the header, so the panes are refreshed before the
    // plot window is shown. A failed build leaves them unrefreshed.
    if (plot::build_logplot(code)) {
        activated();
        showform(QStringLiteral("pflog"));
    }
    headerLoading_ = true;
    headers_->table1().findNearest({code});
    headerLoading_ = false;
    if (headerCode() != code)
        loadDetails();
}

// The dialog starts from the text in the boxes and not from the row, so a font typed but not yet
// written is already taken up. A cancelled dialog changes nothing.
void Ttflplhdr::fontClick() {
    auto text = [this](const char* field) {
        auto* e = qobject_cast<QLineEdit*>(headers_->panelControl(QString::fromLatin1(field)));
        return e ? e->text() : QString();
    };
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, fontoffields(text("fonttype"), text("fontsize"), text("fontstyle")),
                                              this, translatetext(QStringLiteral("Font")));
    if (ok)
        applyFont(chosen);
}

// Stores a font in the current header. It is apart from the dialog, so it can be run with a font
// from elsewhere; without a header it does nothing.
void Ttflplhdr::applyFont(const QFont& font) {
    Dataset& h = headers_->table1();
    if (h.active() && !h.isEmpty())
        runGuarded([&] { storefont(h, font); });
}

// Sets both limits and the increment to automatic. ymin and ymax are stored as text, since they
// can hold dates, while yinc is a number, hence the two ways of writing -999. The row is left in
// edit and is not posted here.
void Ttflplhdr::autoscaleHeader() {
    Dataset& h = headers_->table1();
    if (!h.active() || h.isEmpty())
        return;
    h.editIfNeeded();
    h.setValue(QStringLiteral("ymin"), QStringLiteral("-999"));
    h.setValue(QStringLiteral("ymax"), QStringLiteral("-999"));
    h.setValue(QStringLiteral("yinc"), -999.0);
}

// Makes both limits of the curve automatic and steps on, so repeated clicks work down the list. On
// curve 3 of 5 it ends on curve 4; on curve 5 it stays and posts that row.
void Ttflplhdr::autoscaleCurve() {
    Dataset& c = curves_->table1();
    if (!c.active() || c.isEmpty())
        return;
    c.editIfNeeded();
    c.setValue(QStringLiteral("xmin"), -999.0);
    c.setValue(QStringLiteral("xmax"), -999.0);
    // The next curve becomes current, which posts this one; the last one stays.
    if (c.recNo() < c.recordCount())
        c.next();
    else
        curves_->postRow();
}

void Ttflplhdr::tableLookup() {
    Dataset& c = curves_->table1();
    // The look-up is told whether the plot runs over time or depth and starts from the table now
    // in the row. An empty answer leaves the row as it is and does not open an edit.
    const QString chosen = lookuplogtable(false, data::rtrim(c.asString(QStringLiteral("table"))),
                                          timeplot() ? QStringLiteral("TIME") : QStringLiteral("DEPTH"), this);
    if (chosen.trimmed().isEmpty())
        return;
    c.editIfNeeded();
    c.setValue(QStringLiteral("table"), chosen.trimmed().toUpper());
}

// "Curve field": the fields of the curve's table; the chosen one with its unit.
void Ttflplhdr::fieldLookup() {
    Dataset& c = curves_->table1();
    if (!c.active())
        return;
    // Text still standing in the boxes is written to the row first, so the look-up opens for the
    // table as typed.
    curves_->binder()->writeAll();
    shell::Context& ctx = shell::context();
    const QString table = data::rtrim(c.asString(QStringLiteral("table"))).trimmed().toUpper();
    // The dialog talks through the shell context: it finds the table in xstring and the present
    // field in xcode, and the choice is read back from xcode.
    ctx.xstring = table;
    ctx.xcode = data::rtrim(c.asString(QStringLiteral("field")));
    ctx.xint = -99;
    dflulog(this).run();
    const QString field = ctx.xcode.trimmed().toUpper();
    if (field.isEmpty())
        return;
    c.editIfNeeded();
    c.setValue(QStringLiteral("field"), field);
    // A field that is not in logfld gives row -1, and with it unit type 0 and an empty unit text,
    // so no unit of the former field is left behind.
    const int r = logfieldrow(table, field);
    const int ut = logfieldunit(r);
    c.setValue(QStringLiteral("unittype"), ut);
    // A unit text belongs to a field without a unit category only.
    c.setValue(QStringLiteral("unitdesc"), ut > 0 ? QString() : logfieldtext(r, "unitdesc"));
}

// The symbol and style lists, the look-up of the field, the descriptions, the
// unit of the field and the sample.
void Ttflplhdr::buildCurvePanel() {
    QWidget* panel = curves_->editPanel();
    DataBinder* binder = curves_->binder();
    cbsymbol_ = qobject_cast<QComboBox*>(curves_->panelControl(QStringLiteral("symbol")));
    cbstyle_ = qobject_cast<QComboBox*>(curves_->panelControl(QStringLiteral("style")));
    fillsymbols(cbsymbol_, 0);
    fillpenstyles(cbstyle_);
    for (QComboBox* list : {cbsymbol_, cbstyle_}) {
        list->setMinimumWidth(200);
        // The row holds symbol and style as numbers; the format translates between the number and
        // the item of the list.
        binder->setFieldFormat(list == cbsymbol_ ? QStringLiteral("symbol") : QStringLiteral("style"),
                               numbereditemformat(list));
    }
    // The caption of the thickness box is found by the box it belongs to and kept, because
    // symbolShown changes its text for markers. If none is found, symbolShown leaves the caption
    // out.
    for (QLabel* l : panel->findChildren<QLabel*>())
        if (l->buddy() == curves_->panelControl(QStringLiteral("thick")))
            labthick_ = l;
    if (labthick_)
        labthick_->setObjectName(QStringLiteral("labthick"));

    const auto label = [panel](const char* name) {
        auto* l = new QLabel(panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(120);
        return l;
    };
    labtabledesc_ = label("labtabledesc");
    curves_->addBesideControl(QStringLiteral("edittable"), labtabledesc_);
    auto* field = new QPushButton(translatetext(QStringLiteral("Curve field")), panel);
    field->setObjectName(QStringLiteral("btnfield"));
    field->setFocusPolicy(Qt::NoFocus);
    curves_->addBesideControl(QStringLiteral("editfield"), field);
    connect(field, &QPushButton::clicked, this, &Ttflplhdr::fieldLookup);
    labfielddesc_ = label("labfielddesc");
    curves_->addBesideControl(QStringLiteral("editfield"), labfielddesc_);
    labunitcat_ = label("labunitcat");
    curves_->addBesideControl(QStringLiteral("editunittype"), labunitcat_);
    labunitlabel_ = label("labunitlabel");
    curves_->addBesideControl(QStringLiteral("editunitdesc"), labunitlabel_);

    pbline_ = new PreviewBox(panel);
    pbline_->setObjectName(QStringLiteral("pbline"));
    pbline_->setFixedSize(166, 24);
    // The sample reads the row at each repaint, so a change needs only an update of the box. With
    // no row all values but the thickness are passed as 0; the thickness comes from thickText,
    // which may be ahead of the row.
    pbline_->draw = [this](QPainter& p, const QSize& size) {
        Dataset& c = curves_->table1();
        const bool row = c.active() && (c.editing() || !c.isEmpty());
        const auto value = [&](const char* f) { return row ? c.asInteger(QString::fromLatin1(f)) : 0; };
        drawlinepreview(p, size, value("colour"), value("style"), thickText(), value("symbol"));
    };
    curves_->addBesideControl(QStringLiteral("editthick"), pbline_);
    // Typing does not change the row at once, so the handler on the field would come too late; the
    // box itself asks for the repaint at each key.
    if (auto* thick = qobject_cast<QLineEdit*>(curves_->panelControl(QStringLiteral("thick"))))
        connect(thick, &QLineEdit::textEdited, pbline_, qOverload<>(&QWidget::update));

    curves_->table1().afterScroll = [this](Dataset&) { curveShown(); };
    // A cancel brings back old values without a move to another row, so it needs a handler of its
    // own to refresh the labels.
    curves_->table1().afterCancel = [this](Dataset&) { curveShown(); };
}

// The field handlers hold while the curve list keeps its fields.
void Ttflplhdr::curvesFilled() {
    Dataset& c = curves_->table1();
    // Sets a handler on a field by name; a field the dataset lacks is passed over.
    const auto on = [&c](const char* name, std::function<void()> f) {
        if (data::Field* field = c.findField(QString::fromLatin1(name)))
            field->onChange = [f](data::Field&) { f(); };
    };
    on("table", [this] { tableChanged(); });
    // True lets fieldChanged fill in the legend and clear the unit text, as here the user has
    // changed the field; curveShown passes false because it only displays.
    on("field", [this] { fieldChanged(true); });
    on("unittype", [this] { unittypeShown(); });
    on("symbol", [this] { symbolShown(); });
    on("colour", [this] { pbline_->update(); });
    on("style", [this] { pbline_->update(); });
    on("thick", [this] { pbline_->update(); });
    // The handlers answer later changes only, so the row that is current now is shown once by
    // hand.
    curveShown();
}

// Refreshes everything the panel derives from the current curve. currentTable_ must be set first,
// because fieldChanged looks the field up in that table.
void Ttflplhdr::curveShown() {
    Dataset& c = curves_->table1();
    const bool row = c.active() && (c.editing() || !c.isEmpty());
    currentTable_ = row ? data::rtrim(c.asString(QStringLiteral("table"))).trimmed().toUpper() : QString();
    labtabledesc_->setText(logtabledesc(currentTable_));
    fieldChanged(false);
    unittypeShown();
    symbolShown();
}

// Keeps currentTable_ in step with the row; fieldChanged needs it for its search, and rowInserted
// gives it to the next new curve.
void Ttflplhdr::tableChanged() {
    currentTable_ = data::rtrim(curves_->table1().asString(QStringLiteral("table"))).trimmed().toUpper();
    labtabledesc_->setText(logtabledesc(currentTable_));
}

// Shows the description of the field and, when edit is true, also adjusts the row. An unknown
// field clears the description.
void Ttflplhdr::fieldChanged(bool edit) {
    Dataset& c = curves_->table1();
    const bool row = c.active() && (c.editing() || !c.isEmpty());
    const QString field = row ? data::rtrim(c.asString(QStringLiteral("field"))).trimmed().toUpper() : QString();
    const int r = logfieldrow(currentTable_, field);
    const QString desc = logfieldtext(r, "desc");
    labfielddesc_->setText(desc);
    // Nothing is written unless the row is already being edited, so merely looking through the
    // curves never changes one.
    if (!edit || r < 0 || !c.editing())
        return;
    // A legend already typed is kept; only a blank one takes the description, cut to 24 characters
    // as in checkRow.
    if (data::rtrim(c.asString(QStringLiteral("legend"))).trimmed().isEmpty())
        c.setValue(QStringLiteral("legend"), desc.left(24));
    // A field with a unit category shows the label of that category, so a leftover text is
    // removed, and the row is touched only if there is one.
    if (logfieldunit(r) > 0 && !data::rtrim(c.asString(QStringLiteral("unitdesc"))).isEmpty())
        c.setValue(QStringLiteral("unitdesc"), QString());
}

void Ttflplhdr::unittypeShown() {
    Dataset& c = curves_->table1();
    const bool row = c.active() && (c.editing() || !c.isEmpty());
    const int ut = row ? c.asInteger(QStringLiteral("unittype")) : 0;
    // Types below 1 have no category to name; the unit, if there is one, is then the text in
    // unitdesc, and the label beside it stays empty.
    labunitcat_->setText(ut < 1 ? translatetext(QStringLiteral("None or fixed")) : data::unitcatname(ut));
    labunitlabel_->setText(ut < 1 ? QString() : data::unitlabel(ut));
}

// A marker has a size and no line style.
void Ttflplhdr::symbolShown() {
    Dataset& c = curves_->table1();
    const bool row = c.active() && (c.editing() || !c.isEmpty());
    // Symbol 0 is a plain line, 1 and above a marker. The thick field serves both, so its caption
    // changes with the symbol, and the style list is switched off for a marker.
    const bool marker = row && c.asInteger(QStringLiteral("symbol")) >= 1;
    if (labthick_)
        labthick_->setText(translatetext(marker ? QStringLiteral("Symbol size") : QStringLiteral("Line Thickness")));
    enablecombo(cbstyle_, !marker);
    pbline_->update();
}

// The thickness as typed in the open panel, else the row's.
int Ttflplhdr::thickText() const {
    // The box counts only while the panel is open; with the panel hidden, the row has the valid
    // number. No row gives 0.
    auto* e = qobject_cast<QLineEdit*>(curves_->panelControl(QStringLiteral("thick")));
    if (e && curves_->editPanel()->isVisible())
        return boxtyped(e).value_or(0); // text that does not read (yet) draws as an empty box
    Dataset& c = curves_->table1();
    return c.active() && (c.editing() || !c.isEmpty()) ? c.asInteger(QStringLiteral("thick")) : 0;
}

void Ttflplhdr::layoutPanes() {
    auto* lay = qobject_cast<QVBoxLayout*>(layout());
    if (!lay)
        return;
    // Applies lower_ to the two areas: at 6 the headers get 4 parts and the lower row 6. The
    // positions follow the order in which the constructor added them.
    lay->setStretch(0, 10 - lower_);
    lay->setStretch(1, lower_);
}

// Each click moves one tenth from the headers to the lower row. From 7 it goes to 8, and further
// clicks change nothing.
void Ttflplhdr::bigger() {
    // The header area shrinks down to two tenths.
    lower_ = std::min(8, lower_ + 1);
    layoutPanes();
}

// The opposite step, stopping at 3, so the tracks and curves keep at least three tenths of the
// height.
void Ttflplhdr::smaller() {
    // The header area grows up to seven tenths.
    lower_ = std::max(3, lower_ - 1);
    layoutPanes();
}

} // namespace zelkor::app
