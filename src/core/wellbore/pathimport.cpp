#include "wellbore/pathimport.h"

#include "data/sink.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"

#include <QFile>
#include <QStringDecoder>

#include <cmath>

namespace zelkor::wellbore {

namespace {

constexpr int kDepthCategory = 1;
constexpr int kMetreOption = 2;
// The preview shows this many fields or blocks of ten columns.
constexpr int kPreviewFields = 20;
constexpr int kDefaultPreviewWidth = 8;
// A preview column wider than this is cut; it only has to show the numbers.
constexpr int kMaxPreviewWidth = 100;

bool isBlank(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 32)
            return false;
    return true;
}

// Files come from other programs: UTF-8 when the bytes are valid UTF-8,
// otherwise the single-byte text of older survey exports.
QString decodeLine(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QString cannotRead(const QString& fileName, const QFile& file) {
    return QStringLiteral("The file %1 cannot be read: %2").arg(fileName, file.errorString());
}

} // namespace

QString decodeline(QByteArrayView bytes) {
    return decodeLine(bytes.toByteArray());
}

Status eachline(const QString& fileName, const std::function<bool(int, const QString&)>& visit) {
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return Status::error(cannotRead(fileName, file));
    int lineNo = 0;
    while (!file.atEnd()) {
        const QByteArray bytes = file.readLine();
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
            return Status::error(cannotRead(fileName, file));
        // Older exports end lines with a lone CR; each of those is a line of its own.
        QByteArrayView rest(bytes);
        if (rest.endsWith('\n'))
            rest.chop(1);
        if (rest.endsWith('\r'))
            rest.chop(1);
        bool more = true;
        for (;;) {
            const qsizetype cr = rest.indexOf('\r');
            if (!visit(++lineNo, decodeLine(rest.first(cr < 0 ? rest.size() : cr).toByteArray()))) {
                more = false;
                break;
            }
            if (cr < 0)
                break;
            rest = rest.sliced(cr + 1);
        }
        if (!more)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        return Status::error(cannotRead(fileName, file));
    return Status::success();
}

namespace {

// Drops "," thousands separators when they group the whole part in threes
// ("12,345.6"); false for a "," anywhere else.
bool dropThousands(QString& t) {
    if (!t.contains(u','))
        return true;
    qsizetype i = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    qsizetype wholeEnd = t.indexOf(u'.');
    if (wholeEnd < 0)
        wholeEnd = t.indexOf(u'e', i, Qt::CaseInsensitive);
    if (wholeEnd < 0)
        wholeEnd = t.size();
    if (t.indexOf(u',', wholeEnd) >= 0)
        return false;
    const QStringView whole = QStringView(t).mid(i, wholeEnd - i);
    const QList<QStringView> groups = whole.split(u',');
    if (groups.front().isEmpty() || groups.front().size() > 3)
        return false;
    for (qsizetype g = 1; g < groups.size(); ++g)
        if (groups[g].size() != 3)
            return false;
    t.remove(u',');
    return true;
}

// A plain decimal number without the locale: sign, digits with at most one
// ".", an optional exponent. Text after the first blank is a unit or a note
// ("1250.5 ft") and is left out.
bool readNumber(const QString& text, double& out) {
    QString t = data::alltrim(text);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].unicode() <= 32) {
            t.truncate(i);
            break;
        }
    }
    if (t.isEmpty() || !dropThousands(t))
        return false;
    qsizetype i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    int digits = 0;
    auto digit = [&](qsizetype k) { return k < t.size() && t[k] >= u'0' && t[k] <= u'9'; };
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    if (i != t.size())
        return false;
    bool ok = false;
    out = t.toDouble(&ok);
    return ok && std::isfinite(out);
}

// The start of a field for a message: a wrong file (binary, or one endless
// line) must not fill a message box.
QString quotedStart(const QString& text) {
    constexpr int kShown = 40;
    QString t = data::alltrim(text);
    if (t.size() > kShown)
        t = t.left(kShown) + QStringLiteral("...");
    for (QChar& c : t)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    return t;
}

} // namespace

QString fieldtext(const QString& line, ImportLayout layout, const ImportColumn& col) {
    if (col.start < 1)
        return QString();
    switch (layout) {
    case ImportLayout::Tabbed:
        return data::tabfield(line, col.start);
    case ImportLayout::Csv:
        return data::csvfield(line, col.start);
    case ImportLayout::Positional:
        break;
    }
    if (col.end < col.start)
        return QString();
    return line.mid(qsizetype(col.start) - 1, qsizetype(col.end) - col.start + 1);
}

namespace {

QStringList splitFields(const QString& line, ImportLayout layout) {
    return line.split(layout == ImportLayout::Tabbed ? u'\t' : u',');
}

} // namespace

QString layoutletter(ImportLayout layout) {
    switch (layout) {
    case ImportLayout::Tabbed:
        return QStringLiteral("T");
    case ImportLayout::Csv:
        return QStringLiteral("C");
    case ImportLayout::Positional:
        break;
    }
    return QStringLiteral("P");
}

ImportLayout layoutfromletter(const QString& letter) {
    const QString l = letter.trimmed().toUpper();
    if (l == u"T")
        return ImportLayout::Tabbed;
    if (l == u"C")
        return ImportLayout::Csv;
    return ImportLayout::Positional;
}

ImportLayout guesslayout(const QString& firstLine) {
    if (firstLine.contains(u'\t'))
        return ImportLayout::Tabbed;
    if (firstLine.contains(u','))
        return ImportLayout::Csv;
    return ImportLayout::Positional;
}

FormatProblem checkformat(const PathImportFormat& f) {
    if (f.unit == DepthUnit::None)
        return {Status::error(data::translatetext(QStringLiteral("Select ft or m for units using in text file"))),
                QStringLiteral("unit")};
    const ImportColumn* cols[] = {&f.depth, &f.inc, &f.azi};
    // A start or position of 0 is no position; a negative one is no more of a column.
    if (f.layout == ImportLayout::Positional) {
        for (const ImportColumn* c : cols)
            if (c->start <= 0 || c->start > kMaxImportColumn)
                return {Status::error(data::translatetext(QStringLiteral("Enter start column for each value"))),
                        QStringLiteral("depthstart")};
        for (const ImportColumn* c : cols)
            if (c->end < c->start || c->end > kMaxImportColumn)
                return {Status::error(
                            data::translatetext(QStringLiteral("Enter end column for each value > start column"))),
                        QStringLiteral("depthend")};
    } else {
        for (const ImportColumn* c : cols)
            if (c->start <= 0 || c->start > kMaxImportColumn)
                return {Status::error(data::translatetext(QStringLiteral("Enter position for each value"))),
                        QStringLiteral("depthstart")};
    }
    // A negative distance would let the depths run backwards and leave the
    // stations out of order.
    if (!(f.minDistance >= 0.0) || !std::isfinite(f.minDistance))
        return {Status::error(data::translatetext(
                    QStringLiteral("The minimum distance between imported points must be 0 or more"))),
                QStringLiteral("min")};
    return {};
}

PathImportResult readpathfile(const QString& fileName, const PathImportFormat& format,
                              const ImportLineProgress& progress) {
    PathImportResult r;
    if (FormatProblem p = checkformat(format); !p.status) {
        r.status = p.status;
        return r;
    }
    const double factor = format.unit == DepthUnit::Metres ? data::optionfactor(kDepthCategory, kMetreOption) : 1.0;
    const int firstLine = std::max(format.firstLine, 1);
    struct Value {
        const ImportColumn* col;
        const char* name;
    };
    const Value values[] = {{&format.depth, "depth"}, {&format.inc, "inclination"}, {&format.azi, "azimuth"}};

    double last = 0.0; // in the file's unit
    Status lineStatus;
    const Status fileStatus = eachline(fileName, [&](int lineNo, const QString& line) {
        r.linesRead = lineNo;
        if (lineNo < firstLine)
            return true;
        if (progress)
            progress(lineNo, line);
        if (isBlank(line))
            return true;
        double read[3] = {0, 0, 0};
        bool missing = false;
        for (int k = 0; k < 3; ++k) {
            const QString text = fieldtext(line, format.layout, *values[k].col);
            if (isBlank(text)) {
                lineStatus = Status::error(
                    data::translatetext(QStringLiteral("Line %1 of %2 has no %3 value.\nNothing was imported."))
                        .arg(lineNo)
                        .arg(fileName, QLatin1String(values[k].name)));
                return false;
            }
            if (!readNumber(text, read[k])) {
                lineStatus = Status::error(
                    data::translatetext(
                        QStringLiteral("Line %1 of %2: the %3 \"%4\" is not a number.\nNothing was imported."))
                        .arg(lineNo)
                        .arg(fileName, QLatin1String(values[k].name), quotedStart(text)));
                return false;
            }
            missing = missing || read[k] == kMissingValue;
        }
        if (missing) {
            ++r.skippedMissing;
            return true;
        }
        const double depth = read[0];
        if (!(depth >= last)) {
            ++r.skippedSpacing;
            return true;
        }
        last = depth + format.minDistance;
        SurveyStation s;
        s.depth = depth / factor;
        s.inc = read[1];
        s.azi = read[2];
        r.stations.push_back(s);
        return true;
    });
    r.status = !fileStatus ? fileStatus : lineStatus;
    if (!r.status)
        r.stations.clear();
    else if (r.stations.empty())
        r.status = Status::error(
            data::translatetext(
                QStringLiteral("No survey stations were found in %1 from line %2 on; the path table was not changed."))
                .arg(fileName)
                .arg(firstLine));
    return r;
}

bool ispathtable(const QString& table) {
    return table == u"path" || table == u"planpath" || table == u"actpath";
}

Status writepathfile(const QString& table, const std::vector<SurveyStation>& stations) {
    if (!ispathtable(table))
        return Status::error(data::translatetext(QStringLiteral("Invalid path type")));
    if (data::store().dirs.scen.isEmpty())
        return Status::error(data::translatetext(QStringLiteral("No scenario is open; the path was not imported.")));
    if (stations.empty())
        return Status::error(
            data::translatetext(QStringLiteral("No survey stations to import; the path table was not changed.")));
    data::Dataset ds(table);
    if (!data::definetable(ds, QStringLiteral("path")))
        return Status::error(data::translatetext(QStringLiteral("Field definition not found for path")));
    const int fDepth = ds.fieldIndex(QStringLiteral("DEPTH"));
    const int fInc = ds.fieldIndex(QStringLiteral("INC"));
    const int fAzi = ds.fieldIndex(QStringLiteral("AZI"));
    if (fDepth < 0 || fInc < 0 || fAzi < 0)
        return Status::error(data::translatetext(QStringLiteral("The path definition lacks DEPTH, INC or AZI")));
    ds.reserve(int(stations.size()));
    for (const SurveyStation& s : stations) {
        const int row = ds.appendRaw();
        ds.setCell(row, fDepth, s.depth);
        ds.setCell(row, fInc, s.inc);
        ds.setCell(row, fAzi, s.azi);
    }
    ds.invalidateOrder();
    // The file is written to a temporary and renamed, so a failed save keeps the old table.
    return data::savescen(ds, table);
}

PathImportResult importpath(const QString& fileName, const PathImportFormat& format, const QString& table,
                            const ImportLineProgress& progress) {
    if (!ispathtable(table)) {
        PathImportResult r;
        r.status = Status::error(data::translatetext(QStringLiteral("Invalid path type")));
        return r;
    }
    PathImportResult r = readpathfile(fileName, format, progress);
    if (r.status) {
        data::MessageCapture capture;
        r.status = capture.fold(writepathfile(table, r.stations));
    }
    return r;
}

// --- Preview ---------------------------------------------------------------------

Status readfirstline(const QString& fileName, QString& line) {
    line.clear();
    return eachline(fileName, [&](int, const QString& text) {
        line = text;
        return false;
    });
}

Status readlines(const QString& fileName, int maxLines, QStringList& lines) {
    lines.clear();
    if (maxLines <= 0)
        return Status::success();
    return eachline(fileName, [&](int lineNo, const QString& text) {
        lines << text;
        return lineNo < maxLines;
    });
}

QStringList previewlines(const QStringList& lines, ImportLayout layout, const ImportColumn& depth,
                         const ImportColumn& inc, const ImportColumn& azi, int width) {
    const int w = width <= 0 ? kDefaultPreviewWidth : std::min(width, kMaxPreviewWidth);
    QString ruler = QStringLiteral("  |");
    QString marker = QStringLiteral("  |");
    if (layout == ImportLayout::Positional) {
        for (int block = 1; block <= kPreviewFields; ++block)
            ruler += (block < 10 ? QStringLiteral("....:....") : QStringLiteral("....:...")) + QString::number(block);
        auto within = [](int c, const ImportColumn& col) { return c >= col.start && c <= col.end; };
        for (int c = 1; c <= kPreviewFields * 10; ++c) {
            if (within(c, depth))
                marker += u'M';
            else if (within(c, inc))
                marker += u'I';
            else if (within(c, azi))
                marker += u'A';
            else
                marker += u' ';
        }
    } else {
        for (int f = 1; f <= kPreviewFields; ++f) {
            ruler += data::padl(QString::number(f), w);
            QChar mark = u' ';
            if (f == depth.start)
                mark = u'M';
            else if (f == inc.start)
                mark = u'I';
            else if (f == azi.start)
                mark = u'A';
            marker += QString(w, mark);
        }
    }

    QStringList out;
    const int count = std::min(int(lines.size()), kPreviewLines);
    for (int n = 1; n <= count; ++n) {
        if (n % 5 == 1)
            out << marker << ruler;
        QString text = data::padl(QString::number(n), 2) + u'|';
        const QString& line = lines[n - 1];
        if (layout == ImportLayout::Positional) {
            text += line;
        } else {
            for (const QString& field : splitFields(line, layout))
                text += data::padl(field, w);
        }
        out << text;
    }
    return out;
}

} // namespace zelkor::wellbore
