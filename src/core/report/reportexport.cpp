/*
 * Turns a Report into pages, a picture or a file along two paths. Paged output scales the painter
 * and lets the report draw itself; CSV, text and RTF are rebuilt from the bands and the dataset
 * instead. Those three take their columns from reportcolumns, which matches header cells to master
 * cells by position, then look each field up in the dataset and read records numbered from 1. Each
 * public writer calls layout before it reads pages, columns or rows. Files go through QSaveFile,
 * so an early error return leaves the old file in place.
 */
#include "report/reportexport.h"

#include "data/sink.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace zelkor::report {

using data::translatetext;

namespace {

// Accepts all three line endings. The CR LF pair has to be replaced first: otherwise "a\r\nb"
// would give "a", "" and "b" instead of two lines. Empty text gives one empty line, not an empty
// list.
QStringList splitlines(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return t.split(QLatin1Char('\r'));
}

Status cannotwrite(const QString& path) {
    return Status::error(translatetext(QStringLiteral("Cannot write the file ")) + path);
}

// A text file written whole, then put in place of the old one.
Status writewhole(const QString& path, const QByteArray& bytes) {
    // Leaving without a commit discards the temporary file. The byte count is compared so that a
    // short write, as on a full disk, also counts as a failure.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return cannotwrite(path);
    return Status::success();
}

// QPageLayout wants the page size in portrait form and swaps the sides itself for landscape. A
// landscape paper is therefore transposed first; passed as it is, it would be turned twice. Sizes
// go from report units through inches to points, 72 to the inch, and ExactMatch keeps them from
// snapping to a similar standard size.
QPageLayout paperlayout(const Report& r) {
    const QSizeF paper = r.papersize();
    const QSizeF portrait = r.portrait() ? paper : paper.transposed();
    const QPageSize size(portrait * 72.0 / kUnitsPerInch, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, r.portrait() ? QPageLayout::Portrait : QPageLayout::Landscape, QMarginsF(0, 0, 0, 0));
}

// Finds the header cell whose left edge is that of a column, within 0.01 unit since the positions
// are floating point. Stretch cells are passed over because titleof takes its text from them. A
// cell belongs to the unit row when its top lies at unitrowtop; with a unitrowheight of 0 no cell
// does, and asking for the unit gives null. The first match wins.
const Cell* headercell(const Report& r, double left, bool unitrow) {
    if (!r.header())
        return nullptr;
    for (const Cell& c : r.header()->cells) {
        if (c.stretch || std::abs(c.rect.left() - left) > 0.01)
            continue;
        const bool isunit = r.unitrowheight > 0 && std::abs(c.rect.top() - r.unitrowtop) < 0.01;
        if (isunit == unitrow)
            return &c;
    }
    return nullptr;
}

// The title is the text of the first stretch cell in the header, or empty when there is none.
QString titleof(const Report& r) {
    if (r.header())
        for (const Cell& c : r.header()->cells)
            if (c.stretch)
                return c.text;
    return QString();
}

// Cell texts are resolved for the given page, so the result can differ from page to page. A cell
// with several lines adds one entry per line.
QStringList footertexts(const Report& r, int page) {
    QStringList out;
    if (r.footer())
        for (const Cell& c : r.footer()->cells)
            out << splitlines(r.celltext(c, page, 0));
    return out;
}

// Quotes inside the value are doubled, so 5" pipe becomes "5"" pipe". Commas and line breaks need
// no treatment once the value is quoted.
QString csvquoted(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString rtfescaped(const QString& s) {
    QString out;
    out.reserve(s.size() + 8);
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}')
            out += QLatin1Char('\\') + ch;
        else if (ch == u'\r' || ch == u'\n')
            out += QLatin1String("\\line ");
        else if (u < 32)
            continue;
        else if (u < 128)
            out += ch;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

} // namespace

// One column per master cell, even when no header cell stands above it; caption and unit then stay
// empty. Without a master band the list is empty.
std::vector<ReportColumn> reportcolumns(const Report& r) {
    std::vector<ReportColumn> cols;
    if (!r.master())
        return cols;
    for (const Cell& c : r.master()->cells) {
        ReportColumn col;
        col.field = c.field;
        col.align = c.align;
        col.left = c.rect.left();
        col.width = c.rect.width();
        if (const Cell* h = headercell(r, col.left, false))
            col.caption = splitlines(h->text);
        if (const Cell* u = headercell(r, col.left, true))
            col.unit = u->text;
        cols.push_back(std::move(col));
    }
    // Cells need not be stored in visual order. The sort is stable, so cells with the same left
    // edge keep their order in the band.
    std::stable_sort(cols.begin(), cols.end(),
                     [](const ReportColumn& a, const ReportColumn& b) { return a.left < b.left; });
    return cols;
}

Status paintpages(Report& r, QPagedPaintDevice& device, int first, int last) {
    r.layout();
    // A negative last means the final page. With 5 pages, first 3 and last 9 draw pages 3 and 4; a
    // first beyond the end draws nothing and still succeeds.
    last = last < 0 ? r.pagecount() - 1 : std::min(last, r.pagecount() - 1);
    first = std::max(0, first);
    QPainter p;
    if (!p.begin(&device))
        return Status::error(translatetext(QStringLiteral("The report could not be started on this device")));
    // One factor taken from the width serves both axes, which keeps the proportions. It relies on
    // the device page having the shape of the report page.
    const double s = device.width() / r.pagesize().width();
    for (int page = first; page <= last; ++page) {
        // The device already has its first page open after begin, so a new one is started only
        // between pages; otherwise the output would begin with a blank sheet.
        if (page > first)
            device.newPage();
        p.setWorldTransform(QTransform::fromScale(s, s));
        r.drawpage(p, page);
    }
    p.end();
    return Status::success();
}

QImage renderpage(Report& r, int page, double dpi) {
    r.layout();
    const double s = dpi / kUnitsPerInch * r.scale();
    // Rounded up so that a fraction of a pixel at the right or bottom edge is not cut off.
    QImage img(QSize(int(std::ceil(r.pagesize().width() * s)), int(std::ceil(r.pagesize().height() * s))),
               QImage::Format_RGB32);
    // Image resolution is stored in dots per metre: 96 dpi gives 96 / 0.0254, cut to 3779.
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setWorldTransform(QTransform::fromScale(s, s));
    r.drawpage(p, std::clamp(page, 0, r.pagecount() - 1));
    return img;
}

Status writepdf(Report& r, const QString& path) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return cannotwrite(path);
    {
        // The inner block destroys the PDF writer before the commit, so nothing can still write to
        // the file when it replaces the old one. The resolution and page layout must be set before
        // paintpages, which derives its scale from the device width.
        QPdfWriter pdf(&f);
        pdf.setResolution(300);
        pdf.setPageLayout(paperlayout(r));
        pdf.setTitle(titleof(r));
        pdf.setCreator(QStringLiteral("ZELKOR"));
        if (Status st = paintpages(r, pdf); !st)
            return st;
    }
    if (!f.commit())
        return cannotwrite(path);
    return Status::success();
}

Status writecsv(Report& r, const QString& path) {
    r.layout();
    const std::vector<ReportColumn> cols = reportcolumns(r);
    QString out;
    auto line = [&](const QStringList& values) { out += values.join(QLatin1Char(',')) + QLatin1String("\r\n"); };
    if (r.header()) {
        QStringList caps, units;
        for (const ReportColumn& c : cols) {
            // Caption lines are joined and runs of blanks collapsed, so a caption on two lines
            // such as "Hole " and "size" becomes "Hole size".
            caps << csvquoted(c.caption.join(QLatin1Char(' ')).simplified());
            units << csvquoted(c.unit);
        }
        line(caps);
        line(units);
    }
    const data::Dataset& ds = r.data();
    const int rows = r.master() && ds.active() ? ds.recordCount() : 0;
    // Field positions are looked up once, not for every record. A field that is not found keeps a
    // negative index and yields empty values, so each row has as many values as there are columns.
    std::vector<int> fields;
    for (const ReportColumn& c : cols)
        fields.push_back(ds.active() ? ds.fieldIndex(c.field) : -1);
    for (int row = 1; row <= rows; ++row) {
        QStringList values;
        for (int f : fields)
            values << csvquoted(f >= 0 ? Report::valuetext(ds.valueAt(row, f)) : QString());
        line(values);
    }
    return writewhole(path, out.toUtf8());
}

Status writetext(Report& r, const QString& path) {
    r.layout();
    const std::vector<ReportColumn> cols = reportcolumns(r);
    const data::Dataset& ds = r.data();
    std::vector<int> fields;
    std::vector<qsizetype> widths;
    int captionlines = 0;
    for (const ReportColumn& c : cols) {
        fields.push_back(ds.active() ? ds.fieldIndex(c.field) : -1);
        // A column starts as wide as its unit or its longest trimmed caption line; the record loop
        // below widens it where a value is longer. All records are measured before any line is
        // built, so columns align across pages.
        qsizetype w = c.unit.size();
        for (const QString& l : c.caption)
            w = std::max(w, l.trimmed().size());
        widths.push_back(w);
        captionlines = std::max(captionlines, int(c.caption.size()));
    }
    const int rows = r.master() && ds.active() ? ds.recordCount() : 0;
    std::vector<QStringList> data(size_t(std::max(0, rows)));
    for (int row = 1; row <= rows; ++row)
        for (size_t i = 0; i < cols.size(); ++i) {
            QString v = fields[i] >= 0 ? Report::valuetext(ds.valueAt(row, fields[i])) : QString();
            widths[i] = std::max(widths[i], v.size());
            data[size_t(row - 1)] << v;
        }
    // Joins one value per column with a blank between, padding on the side opposite to the
    // alignment. With widths 5 and 7, a left "Pipe" and a right "12.50" give "Pipe", four blanks,
    // then "12.50". Missing values count as empty.
    auto padded = [&](const QStringList& values) {
        QString l;
        for (size_t i = 0; i < cols.size(); ++i) {
            const QString v = i < size_t(values.size()) ? values[qsizetype(i)] : QString();
            if (i)
                l += QLatin1Char(' ');
            l += cols[i].align == Align::Right ? v.rightJustified(widths[i]) : v.leftJustified(widths[i]);
        }
        return l;
    };
    QStringList out;
    auto put = [&](const QString& l) {
        if (!l.trimmed().isEmpty())
            out << l;
    };
    const QString title = titleof(r);
    for (int page = 0; page < r.pagecount(); ++page) {
        if (r.header()) {
            put(title);
            // Columns with fewer caption lines than the tallest one are filled with blanks below,
            // so captions are aligned at the top.
            for (int k = 0; k < captionlines; ++k) {
                QStringList v;
                for (const ReportColumn& c : cols)
                    v << (k < c.caption.size() ? c.caption[k].trimmed() : QString());
                put(padded(v));
            }
            QStringList u;
            for (const ReportColumn& c : cols)
                u << c.unit;
            put(padded(u));
        }
        // Row numbers start at 1 and include both ends, while the data vector starts at 0.
        const auto [first, last] = r.pagerows(page);
        for (int row = first; row <= last; ++row)
            put(padded(data[size_t(row - 1)]));
        for (const QString& f : footertexts(r, page))
            put(f);
    }
    QString text;
    for (QString l : out) {
        // Padding of a left-aligned last column would otherwise leave blanks at the line ends.
        while (l.endsWith(u' '))
            l.chop(1);
        text += l + QLatin1String("\r\n");
    }
    return writewhole(path, text.toUtf8());
}

Status writertf(Report& r, const QString& path) {
    r.layout();
    const std::vector<ReportColumn> cols = reportcolumns(r);
    const data::Dataset& ds = r.data();
    constexpr double kTwipsPerUnit = 1440.0 / kUnitsPerInch;
    const QSizeF paper = r.papersize();
    // RTF measures in twips, 1440 to the inch. The side margins are written as 0 because cell
    // edges count from the left margin and the column positions already run from the page edge.
    const int margin = int(kPaperMargin * kTwipsPerUnit);
    // Columns keep their positions, scaled as the pages are.
    const double s = kTwipsPerUnit * r.scale();
    QString o;
    o += QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\n");
    o += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt%3\\margb%3\\headery%3\\footery%3%4\n")
             .arg(int(paper.width() * kTwipsPerUnit))
             .arg(int(paper.height() * kTwipsPerUnit))
             .arg(margin)
             .arg(r.portrait() ? QString() : QStringLiteral("\\landscape"));
    const QString title = titleof(r);
    if (!title.isEmpty())
        o += QStringLiteral("{\\header\\pard\\qc\\b\\fs32 %1\\b0\\par}\n").arg(rtfescaped(title));
    if (r.footer()) {
        const std::vector<Cell>& fc = r.footer()->cells;
        o += QStringLiteral("{\\footer\\pard\\ql\\fs20 ");
        // The first two cells share a line, separated by a tab, and the third is centred below. A
        // footer with fewer than three cells gives an empty footer group.
        if (fc.size() >= 3) {
            o += rtfescaped(fc[0].text) + QStringLiteral("\\tab ") + rtfescaped(fc[1].text) + QStringLiteral("\\par");
            QString page = rtfescaped(fc[2].text);
            // The field goes in after escaping, since its own braces and backslashes must reach
            // the file unescaped. The raw cell text is used because the program opening the file
            // numbers the pages.
            page.replace(QLatin1String("[Page]"), QLatin1String("{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"));
            o += QStringLiteral("\\pard\\qc ") + page + QStringLiteral("\\par");
        }
        o += QStringLiteral("}\n");
    }
    // Starts a row and defines its cells, which RTF needs anew for each row. \cellx gives the
    // right edge, not the width: with a scale of 15, a column at 100 that is 60 wide ends at 2400.
    // The number of cells written afterwards must match the number of edges.
    auto rowstart = [&](bool repeat) {
        QString t = QStringLiteral("\\trowd\\trgaph30");
        if (repeat)
            t += QStringLiteral("\\trhdr");
        for (const ReportColumn& c : cols)
            t += QStringLiteral("\\cellx%1").arg(int((c.left + c.width) * s));
        return t + QLatin1Char('\n');
    };
    auto cell = [&](const ReportColumn& c, const QString& text, bool bold) {
        return QStringLiteral("\\pard\\intbl\\fs18%1%2 %3%4\\cell\n")
            .arg(c.align == Align::Right ? QStringLiteral("\\qr") : QStringLiteral("\\ql"))
            .arg(bold ? QStringLiteral("\\b") : QString())
            .arg(rtfescaped(text))
            .arg(bold ? QStringLiteral("\\b0") : QString());
    };
    if (!cols.empty()) {
        if (r.header()) {
            o += rowstart(true);
            for (const ReportColumn& c : cols)
                o += cell(c, c.caption.join(QLatin1Char('\r')), true);
            o += QStringLiteral("\\row\n");
            o += rowstart(true);
            for (const ReportColumn& c : cols)
                o += cell(c, c.unit, true);
            o += QStringLiteral("\\row\n");
        }
        std::vector<int> fields;
        for (const ReportColumn& c : cols)
            fields.push_back(ds.active() ? ds.fieldIndex(c.field) : -1);
        const int rows = r.master() && ds.active() ? ds.recordCount() : 0;
        for (int row = 1; row <= rows; ++row) {
            o += rowstart(false);
            for (size_t i = 0; i < cols.size(); ++i)
                o += cell(cols[i], fields[i] >= 0 ? Report::valuetext(ds.valueAt(row, fields[i])) : QString(), false);
            o += QStringLiteral("\\row\n");
        }
    }
    o += QStringLiteral("\\pard\\par}\n");
    return writewhole(path, o.toLatin1());
}

// The suffix is compared in lower case, so "PDF" works, but without its dot: ".pdf" is an unknown
// format. The error shows the suffix as it was given.
Status exportreport(Report& r, const QString& suffix, const QString& path) {
    const QString s = suffix.toLower();
    if (s == u"pdf")
        return writepdf(r, path);
    if (s == u"rtf")
        return writertf(r, path);
    if (s == u"txt")
        return writetext(r, path);
    if (s == u"csv")
        return writecsv(r, path);
    return Status::error(translatetext(QStringLiteral("Unknown export format ")) + suffix);
}

} // namespace zelkor::report
