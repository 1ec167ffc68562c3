/*
 * Turns a dataset into printable pages by collecting cells in a header, a master and a footer band
 * and then painting them at positions computed from the paper size. The building methods share a
 * running left edge and the row heights set by the title and master bands, so both bands must
 * exist before columns are added. layout() then widens text columns, fixes the logical page and
 * derives the body top and rows per page, which pagerows() and drawpage() rely on. The paper is
 * shared by the whole process, while bands, dataset and footer texts belong to one report.
 */
#include "report/report.h"

#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "shell/context.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zelkor::report {

using data::translatetext;

namespace {

constexpr double kLine = 20;         // one caption, unit or data line
constexpr double kFooterHeight = 40; // the page footer band
constexpr double kTitleHeight = 30;
// Taken off both sides of a cell when it is drawn and added back when a column is measured; the
// two uses must agree or a measured column comes out too narrow for its text.
constexpr double kCellPadding = 2;

// An empty optional means that the locale decides. The static lives inside the function, so it is
// created at first use and shared by every report.
std::optional<QSizeF>& paperoverride() {
    static std::optional<QSizeF> paper;
    return paper;
}

// The pair is replaced before the lone return: in the other order "\r\n" would become two breaks
// and leave an empty line.
QString lines(QString text) {
    // Captions break at a carriage return.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int alignflags(Align a) {
    switch (a) {
    case Align::Right:
        return Qt::AlignRight;
    case Align::Centre:
        return Qt::AlignHCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// The text of field name in the row of wells whose code is code.
QString wellvalue(const data::Dataset* wells, int row, const char* name) {
    // A missing dataset, an absent field or row 0 (no matching well) gives empty text, so the
    // footer still prints its labels.
    const int f = wells ? wells->fieldIndex(QLatin1String(name)) : -1;
    return row > 0 && f >= 0 ? wells->valueAt(row, f).toString().trimmed() : QString();
}

} // namespace

// Every system other than the metric one counts as inches. Letter comes to 816 x 1056 units, A4 to
// about 793.7 x 1122.5.
QSizeF localepaper() {
    const bool inches = QLocale().measurementSystem() != QLocale::MetricSystem;
    // Letter 8.5 x 11 in, A4 210 x 297 mm.
    return inches ? QSizeF(8.5 * kUnitsPerInch, 11 * kUnitsPerInch)
                  : QSizeF(210 / 25.4 * kUnitsPerInch, 297 / 25.4 * kUnitsPerInch);
}

QSizeF reportpaper() {
    return paperoverride() ? *paperoverride() : localepaper();
}

// A size without positive width and height removes the override and brings the locale's paper
// back. A report already laid out keeps its logical page until layout() runs again.
void setreportpaper(QSizeF portraitUnits) {
    if (portraitUnits.width() > 0 && portraitUnits.height() > 0)
        paperoverride() = portraitUnits;
    else
        paperoverride().reset();
}

// At 600 dpi, 10 points become 1.6, which the device renders as 13.3 pixels; read as report units
// of 1/96 inch, that is 10 points again. The lower bounds keep the point size positive and the
// divisor away from zero.
QFont reportfont(double points, bool bold, double deviceDpi) {
    QFont f(QStringLiteral("Liberation Sans"));
    // The painter maps report units to the device; the device turns points
    // into its own pixels, so a point on paper is 96/dpi of the device's.
    f.setPointSizeF(std::max(0.5, points * kUnitsPerInch / std::max(1.0, deviceDpi)));
    f.setBold(bold);
    return f;
}

// Expects a font from reportfont() for the same device: its pixel measurements then equal report
// units and can be compared with room directly.
QFont fittedfont(const QFont& font, QPaintDevice* device, const QRectF& room, int flags, const QString& text,
                 bool wrapped) {
    QFont f = font;
    // Down to half size at most, in steps that converge on the room's width.
    const double smallest = font.pointSizeF() / 2;
    for (int step = 0; step < 8; ++step) {
        const QFontMetricsF fm(f, device);
        // The height is left practically open, so the result is the natural height of the wrapped
        // text and can be held against the room.
        const QRectF need = fm.boundingRect(QRectF(room.topLeft(), QSizeF(room.width(), 1e6)), flags, text);
        // A word longer than the room is not wrapped: it is as wide as it is.
        double width = wrapped ? need.width() : fm.horizontalAdvance(text);
        if (wrapped)
            for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                width = std::max(width, fm.horizontalAdvance(word));
        // Text 200 wide in a room of 150 gives 0.75, so 10 points become 7.5. Unwrapped text is
        // judged by width alone.
        const double kw = width > room.width() ? room.width() / width : 1.0;
        const double kh = wrapped && need.height() > room.height() && room.height() > 0 ? room.height() / need.height()
                                                                                       : 1.0;
        const double k = std::min(kw, kh);
        if (k >= 1.0 || f.pointSizeF() <= smallest)
            break;
        // Each step shrinks by at least 3 percent, so a ratio just below 1 still makes progress,
        // and the result is held at the half size, where the next pass stops.
        f.setPointSizeF(std::max(smallest, f.pointSizeF() * std::min(k, 0.97)));
    }
    return f;
}

// The dataset exists from construction on and clear() replaces it at once, so data() can
// dereference it without a check.
Report::Report() : data_(std::make_unique<data::Dataset>(QStringLiteral("cds1"))) {}
Report::~Report() = default;

// The old dataset is destroyed here, so references obtained from data() end with this call. The
// left edge, orientation and footer texts keep their values; call set_margin() before adding
// columns again.
void Report::clear() {
    haspage_ = false;
    header_.reset();
    master_.reset();
    footer_.reset();
    data_ = std::make_unique<data::Dataset>(QStringLiteral("cds1"));
    caption.clear();
    currenttop = 0;
    columngap = 2;
    titleheight = captionheight = unitrowtop = unitrowheight = rowheight = 0;
    reporttype = 0;
    pages_ = 1;
    logical_ = QSizeF();
}

QSizeF Report::papersize() const {
    const QSizeF p = reportpaper();
    return portrait_ ? p : p.transposed();
}

// Looks up the current well by its trimmed code and takes the first match; row stays 0 when there
// is none. The scenario text comes from the dataset's current record, or from record 1 when its
// position is below that.
void Report::readfootertexts() {
    const data::Dataset* wells = data::store().find(QStringLiteral("wells"));
    int row = 0;
    if (wells && wells->active() && wells->fieldIndex(QStringLiteral("code")) >= 0) {
        const int code = wells->fieldIndex(QStringLiteral("code"));
        const QString current = shell::context().wellname.trimmed();
        for (int r = 1; r <= wells->recordCount() && !row; ++r)
            if (wells->valueAt(r, code).toString().trimmed() == current)
                row = r;
    }
    QString scen;
    const data::Dataset* scenario = data::store().find(QStringLiteral("scenario"));
    if (scenario && scenario->active() && scenario->recordCount() > 0) {
        const int f = scenario->fieldIndex(QStringLiteral("desc"));
        if (f >= 0)
            scen = scenario->valueAt(std::max(1, scenario->recNo()), f).toString().trimmed();
    }
    footerwell = translatetext(QStringLiteral("Well/Field")) + QStringLiteral(" : ") + wellvalue(wells, row, "name") +
                 QStringLiteral(" in ") + wellvalue(wells, row, "field") + QLatin1Char('\r') +
                 translatetext(QStringLiteral("Scenario")) + QStringLiteral("   : ") + scen;
    footeranalyst = translatetext(QStringLiteral("Analyst")) + QStringLiteral(" : ") + wellvalue(wells, row, "analyst");
}

// Builds the footer from the texts as they stand. It runs once for the paper width and again in
// layout() for the final width, so the cells spread over a widened page.
void Report::makefooter(double pagewidth) {
    Band b;
    b.height = kFooterHeight;
    b.top = papersize().height() - kFooterHeight;
    auto add = [&](double left, double width, Align align, const QString& text) {
        Cell c;
        c.rect = QRectF(left, 0, width, kFooterHeight);
        c.text = text;
        c.align = align;
        b.cells.push_back(c);
    };
    add(30, 400, Align::Left, footerwell);
    add(pagewidth - 400, 300, Align::Right, footeranalyst);
    add(pagewidth / 2 - 100, 200, Align::Centre, translatetext(QStringLiteral("Page")) + QStringLiteral(" [Page]"));
    footer_ = std::move(b);
}

// The dataset is left alone, so it may be filled before or after this call. The footer texts are
// read before the footer is built because its cells copy them.
void Report::create_page(const QString& orient) {
    header_.reset();
    master_.reset();
    haspage_ = true;
    portrait_ = orient.toLower() == u"p";
    readfootertexts();
    makefooter(papersize().width());
    logical_ = papersize();
}

// With a title, two caption rows and one unit row the heights are 30 + 40 + 20 = 90, and the units
// start at 70 within the band. A blank title takes no height and leaves caption unchanged. The
// position t only serves the returned value: drawing puts the header at the paper margin.
double Report::add_titleband(double t, const QString& title, int nh, int nu) {
    titleheight = data::isblank(title) ? 0 : kTitleHeight;
    captionheight = nh * kLine;
    unitrowtop = titleheight + captionheight;
    unitrowheight = nu * kLine;
    Band b;
    b.top = t;
    b.height = titleheight + captionheight + unitrowheight;
    if (titleheight > 0) {
        Cell c;
        c.rect = QRectF(0, 0, papersize().width(), kTitleHeight);
        c.text = title;
        c.fontSize = 16;
        c.bold = true;
        c.align = Align::Centre;
        c.stretch = true;
        b.cells.push_back(c);
        caption = translatetext(QStringLiteral("Report Preview")) + QStringLiteral(" - ") + title;
    }
    header_ = std::move(b);
    return t + header_->height;
}

void Report::add_masterband(double t, int nd) {
    rowheight = nd * kLine;
    Band b;
    b.top = t;
    b.height = rowheight;
    master_ = std::move(b);
}

// A band that does not exist yet is skipped silently, so add_titleband() and add_masterband() must
// come first. Caption, unit and data cells get the same left edge and width, by which
// fittextcolumns() later recognises them as one column. From left edge 50, a width of 100 and the
// gap of 2 put the next column at 152.
void Report::add_field(const QString& fhdr, const QString& fname, int u, double fwidth, const QString& fjust) {
    const Align align = fjust == u"r" ? Align::Right : Align::Left;
    if (header_ && captionheight > 0) {
        Cell c;
        c.rect = QRectF(currentleft, titleheight, fwidth, captionheight);
        c.text = fhdr;
        c.bold = true;
        c.align = align;
        header_->cells.push_back(c);
    }
    if (header_ && unitrowheight > 0 && u > 0) {
        Cell c;
        c.rect = QRectF(currentleft, unitrowtop, fwidth, unitrowheight);
        c.text = data::unitlabel(u);
        c.bold = true;
        c.align = align;
        header_->cells.push_back(c);
    }
    if (master_) {
        Cell c;
        c.rect = QRectF(currentleft, 0, fwidth, rowheight);
        c.field = fname;
        c.align = align;
        master_->cells.push_back(c);
    }
    currentleft += columngap + fwidth;
}

// No master band is added, so the page prints no rows and layout() counts one page.
void Report::noreport() {
    set_margin(50);
    create_page(QStringLiteral("p"));
    currenttop = 500;
    currenttop = add_titleband(currenttop, translatetext(QStringLiteral("No Report available for this table")), 2, 1);
}

// Columns only grow, measured against their present width, so a repeated layout() on unchanged
// data adds nothing. Numbers and right-aligned columns keep their width and are drawn smaller if
// they do not fit.
void Report::fittextcolumns() {
    if (!master_ || !data_->active())
        return;
    // Text measured as the page draws it: report units are 1/96 inch.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(kUnitsPerInch / 0.0254));
    probe.setDotsPerMeterY(qRound(kUnitsPerInch / 0.0254));
    for (size_t i = 0; i < master_->cells.size(); ++i) {
        const Cell& c = master_->cells[i];
        const int f = c.field.isEmpty() ? -1 : data_->fieldIndex(c.field);
        if (f < 0 || c.align != Align::Left)
            continue;
        const data::FieldType type = data_->fieldDefs()[size_t(f)].type;
        if (type != data::FieldType::String && type != data::FieldType::WideString && type != data::FieldType::Memo)
            continue;
        const QFontMetricsF fm(reportfont(c.fontSize, c.bold, kUnitsPerInch), &probe);
        double widest = 0;
        for (int r = 1; r <= data_->recordCount(); ++r)
            for (const QString& line : lines(valuetext(data_->valueAt(r, f))).split(u'\n'))
                widest = std::max(widest, fm.horizontalAdvance(line));
        // A widest line of 120.4 needs 126 with padding and a spare unit, so a cell of 100 grows
        // by 26.
        const double grow = std::ceil(widest + 2 * kCellPadding + 1) - c.rect.width();
        if (grow <= 0)
            continue;
        // The column and its caption widen; the columns to its right move over.
        const double left = c.rect.left(), right = c.rect.right();
        // The edges are copied first because the loop also changes the cell that c refers to. The
        // tolerance of 0.01 absorbs rounding from earlier shifts.
        for (std::optional<Band>* b : {&header_, &master_})
            if (*b)
                for (Cell& x : (*b)->cells) {
                    if (x.stretch)
                        continue;
                    if (std::abs(x.rect.left() - left) < 0.01 && std::abs(x.rect.right() - right) < 0.01)
                        x.rect.setWidth(x.rect.width() + grow);
                    else if (x.rect.left() >= right - 0.01)
                        x.rect.translate(grow, 0);
                }
        // Keeps the running left edge behind the last column for any column added later.
        currentleft += grow;
    }
}

void Report::layout() {
    fittextcolumns();
    const QSizeF paper = papersize();
    // The title is left out: it is as wide as the page, so counting it would widen the page by
    // another margin at every layout.
    double right = 0;
    for (const std::optional<Band>* b : {&header_, &master_})
        if (*b)
            for (const Cell& c : (*b)->cells)
                if (!c.stretch)
                    right = std::max(right, c.rect.right());
    const double width = std::max(paper.width(), right + kPaperMargin);
    // The height grows in the same ratio as the width, so one scale fits both directions. Columns
    // ending at 1000 on Letter give a page of 1038 x about 1343.
    logical_ = QSizeF(width, paper.height() * width / paper.width());
    makefooter(width);
    // makefooter() places the band at the paper's lower edge; the final place is above the margin
    // of the logical page.
    footer_->top = logical_.height() - kPaperMargin - kFooterHeight;
    if (header_)
        for (Cell& c : header_->cells)
            if (c.stretch)
                c.rect.setWidth(width);
    bodytop_ = kPaperMargin + (header_ ? header_->height : 0);
    const double room = footer_->top - bodytop_;
    const double rowh = master_ ? master_->height : 0;
    // On portrait Letter with a 90 high header the body runs from 128 to 978, so 850 units hold 42
    // rows of 20. At least one row is placed even if it is taller than the room, which also keeps
    // the division below valid.
    rowsperpage_ = rowh > 0 ? std::max(1, int(std::floor(room / rowh))) : 1;
    const int rows = master_ && data_->active() ? data_->recordCount() : 0;
    // Rounds up: 100 rows at 42 per page give 141 / 42 = 3 pages. An empty dataset still gets one
    // page for its header and footer.
    pages_ = std::max(1, (rows + rowsperpage_ - 1) / rowsperpage_);
}

// Uses the rows per page from the last layout(). With 42 per page and 100 rows, page 2 covers 85
// to 100. Without rows to print the range ends before it starts, so loops over it do nothing.
std::pair<int, int> Report::pagerows(int page) const {
    if (!master_ || !data_->active())
        return {1, 0};
    const int first = page * rowsperpage_ + 1;
    const int last = std::min(data_->recordCount(), first + rowsperpage_ - 1);
    return {first, last};
}

QString Report::valuetext(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Very large and non-finite numbers skip the fixed notation, whose digits would run beyond
        // what a double holds.
        if (!std::isfinite(d) || std::abs(d) >= 1e15)
            return QString::number(d, 'g', 15);
        QString t = QString::number(d, 'f', 6);
        // The fixed form always has a decimal point, so 100.000000 loses its decimals but not the
        // zeros of 100. Then a bare point is dropped.
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
        // A tiny negative number rounds to -0.000000 and would otherwise print as a negative zero.
        return t == u"-0" ? QStringLiteral("0") : t;
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// A field cell without a record or without a matching field is empty. The page mark is replaced in
// static text only, so a data value containing it prints unchanged.
QString Report::celltext(const Cell& cell, int page, int recNo) const {
    if (!cell.field.isEmpty()) {
        const int f = data_->active() ? data_->fieldIndex(cell.field) : -1;
        return f >= 0 && recNo > 0 ? valuetext(data_->valueAt(recNo, f)) : QString();
    }
    QString t = cell.text;
    if (t.contains(QLatin1String("[Page]")))
        t.replace(QLatin1String("[Page]"), QString::number(page + 1));
    return t;
}

// Needs layout() first, for the body top, the footer's place and the rows per page. The painter's
// state is saved and restored, so the caller's font, pen and transform survive.
void Report::drawpage(QPainter& p, int page) const {
    const double dpi = p.device() ? p.device()->logicalDpiY() : kUnitsPerInch;
    p.save();
    p.fillRect(QRectF(QPointF(0, 0), logical_), Qt::white);
    p.setPen(Qt::black);
    auto drawband = [&](const Band& b, double top, int recNo) {
        for (const Cell& c : b.cells) {
            const QString text = lines(celltext(c, page, recNo));
            if (text.isEmpty())
                continue;
            // The same padded rectangle serves for fitting and for drawing, so the chosen font
            // size matches the space used.
            const QRectF r = c.rect.translated(0, top).adjusted(kCellPadding, 0, -kCellPadding, 0);
            // Captions wrap within their rows; a value keeps one line. Either
            // is drawn whole: a heading or a number cut at its cell's edge
            // reads as something else, so what does not fit is drawn smaller.
            const bool caption = c.field.isEmpty();
            const int flags = alignflags(c.align) | Qt::AlignTop | (caption ? int(Qt::TextWordWrap) : 0);
            p.setFont(fittedfont(reportfont(c.fontSize, c.bold, dpi), p.device(), r, flags, text, caption));
            p.drawText(r, flags, text);
        }
    };
    if (header_)
        drawband(*header_, kPaperMargin, 0);
    if (master_) {
        const auto [first, last] = pagerows(page);
        double y = bodytop_;
        for (int r = first; r <= last; ++r, y += master_->height)
            drawband(*master_, y, r);
    }
    if (footer_)
        drawband(*footer_, footer_->top, 0);
    p.restore();
}

} // namespace zelkor::report
