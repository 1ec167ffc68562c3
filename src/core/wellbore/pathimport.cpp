#include "wellbore/pathimport.h"

#include "data/sink.h"

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"
#include "data/units.h"
#include "wellbore/pathtable.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace zelkor::wellbore {

namespace {

constexpr int kDepthCategory = 1;
constexpr int kMetreOption = 2;
// The survey preview shows this many fields or blocks of ten columns.
constexpr int kSurveyPreviewFields = 20;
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

QString cannotRead(const QString& fileName, const QString& why) {
    return data::translatetext(QStringLiteral("The file %1 cannot be read: %2")).arg(fileName, why);
}

// The lines of an open file, read in blocks: LF, CR LF and a lone CR (older
// exports) end a line.
class LineSource {
public:
    explicit LineSource(QFile& file) : file_(file) {}

    // The next line's bytes, at most limit of them kept (longer tells that
    // there were more); false at the end of the file.
    bool next(QByteArray& line, qsizetype limit, bool& longer) {
        line.clear();
        longer = false;
        if (afterCr_) {
            afterCr_ = false;
            if (pos_ == buf_.size() && !fill())
                return false;
            if (buf_[pos_] == '\n')
                ++pos_;
        }
        bool any = false;
        for (;;) {
            if (pos_ == buf_.size() && !fill())
                return any;
            any = true;
            const char* b = buf_.constData() + pos_;
            const qsizetype n = buf_.size() - pos_;
            qsizetype i = 0;
            while (i < n && b[i] != '\n' && b[i] != '\r')
                ++i;
            const qsizetype keep = std::min(i, limit - line.size());
            line.append(b, keep);
            longer = longer || keep < i;
            pos_ += i;
            if (i < n) {
                afterCr_ = b[i] == '\r';
                ++pos_;
                return true;
            }
        }
    }

private:
    bool fill() {
        buf_ = file_.read(kBlock);
        pos_ = 0;
        return !buf_.isEmpty();
    }
    static constexpr qint64 kBlock = 1 << 16;
    QFile& file_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    bool afterCr_ = false;
};

bool validUtf8(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes); // decoding happens only when the result is taken
    return !utf8.hasError();
}

char16_t codeOf(QChar c) {
    return c.unicode();
}
char16_t codeOf(char c) {
    return char16_t(static_cast<unsigned char>(c));
}

template <class View> bool notANumber(View t) {
    qsizetype b = 0, e = qsizetype(t.size());
    auto blank = [&](qsizetype i) { return t[i] == ' ' || t[i] == '\t'; };
    while (b < e && blank(b))
        ++b;
    while (e > b && blank(e - 1))
        --e;
    if (b < e && (t[b] == '+' || t[b] == '-'))
        ++b;
    static const char* const words[] = {"nan", "inf", "infinity"};
    for (const char* w : words) {
        const qsizetype n = qsizetype(std::strlen(w));
        if (e - b != n)
            continue;
        bool same = true;
        for (qsizetype i = 0; i < n && same; ++i)
            same = (codeOf(t[b + i]) | 0x20) == char16_t(w[i]);
        if (same)
            return true;
    }
    return false;
}

} // namespace

Status opentextfile(QFile& file, const QString& fileName, qint64 maxBytes) {
    if (fileName.isEmpty())
        return Status::error(cannotRead(fileName, data::translatetext(QStringLiteral("no file was chosen"))));
    // Opened without waiting: a pipe in place of the file would otherwise
    // hold the program until some other program writes to it.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::error(cannotRead(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    QString why;
    if (::fstat(fd, &st) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (S_ISDIR(st.st_mode))
        why = data::translatetext(QStringLiteral("it is a folder"));
    else if (!S_ISREG(st.st_mode))
        why = data::translatetext(QStringLiteral("it is not a regular file (a pipe or a device)"));
    else if (maxBytes > 0 && st.st_size > maxBytes)
        why = data::translatetext(QStringLiteral("at %1 MB it is larger than any file this import reads (%2 MB)"))
                  .arg(qint64(st.st_size) >> 20)
                  .arg(maxBytes >> 20);
    if (!why.isEmpty()) {
        ::close(fd);
        return Status::error(cannotRead(fileName, why));
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::error(cannotRead(fileName, file.errorString()));
    }
    return Status::success();
}

bool istextline(QByteArrayView bytes, bool utf8Only) {
    bool high = false;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Tab, form feed and the old end-of-file mark (Ctrl-Z) occur in text.
        if (c < 32 && c != '\t' && c != '\f' && c != 0x1A)
            return false;
        high = high || c >= 0x80;
    }
    return !high || !utf8Only || validUtf8(bytes);
}

QString nottextreason() {
    return data::translatetext(
        QStringLiteral("the line is not text: the file may be UTF-16 or binary; save it as plain text or UTF-8."));
}

QString nottextmessage(int lineNo, const QString& fileName) {
    return data::translatetext(QStringLiteral("Line %1 of %2: ")).arg(lineNo).arg(fileName) + nottextreason() + u'\n' +
           data::translatetext(QStringLiteral("Nothing was imported."));
}

bool startsutf16(QByteArrayView head) {
    return head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
}

QString decodeline(QByteArrayView bytes) {
    return decodeLine(bytes.toByteArray());
}

bool isnotanumbertext(QStringView text) {
    return notANumber(text);
}

bool isnotanumbertext(std::string_view text) {
    return notANumber(text);
}

Status eachline(const QString& fileName, const std::function<bool(int, const QString&)>& visit,
                const TextLimits& limits) {
    QFile file;
    if (Status st = opentextfile(file, fileName, limits.fileBytes); !st)
        return st;
    LineSource source(file);
    const qsizetype limit = limits.lineBytes > 0 ? limits.lineBytes : std::numeric_limits<qsizetype>::max();
    QByteArray bytes;
    bool longer = false, utf8Only = false;
    int lineNo = 0;
    while (source.next(bytes, limit, longer)) {
        ++lineNo;
        if (lineNo == 1) {
            if (startsutf16(bytes))
                return Status::error(nottextmessage(lineNo, fileName));
            // A file that says it is UTF-8 is held to it.
            utf8Only = bytes.startsWith("\xEF\xBB\xBF");
        }
        if (longer) {
            if (!limits.cutLines)
                return Status::error(data::translatetext(QStringLiteral("Line %1 of %2 is longer than %3 characters: "
                                                                        "not a file this import reads.\nNothing was "
                                                                        "imported."))
                                         .arg(lineNo)
                                         .arg(fileName)
                                         .arg(limit));
            // A character cut in two is left out.
            qsizetype n = bytes.size();
            while (n > 0 && (static_cast<unsigned char>(bytes[n - 1]) & 0xC0) == 0x80)
                --n;
            if (n > 0 && static_cast<unsigned char>(bytes[n - 1]) >= 0xC0)
                --n;
            bytes.truncate(n);
        }
        if (!istextline(bytes, utf8Only))
            return Status::error(nottextmessage(lineNo, fileName));
        if (!visit(lineNo, decodeLine(bytes)))
            break;
    }
    if (file.error() != QFileDevice::NoError)
        return Status::error(cannotRead(fileName, file.errorString()));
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

} // namespace

bool readimportnumber(const QString& text, double& out) {
    return readNumber(text, out);
}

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
        if (progress && !progress(lineNo, line)) {
            lineStatus = Status::error(data::translatetext(QStringLiteral("Import cancelled. Nothing was imported.")));
            return false;
        }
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
            if (isnotanumbertext(text)) {
                read[k] = kMissingValue;
            } else if (!readNumber(text, read[k])) {
                lineStatus = Status::error(
                    data::translatetext(
                        QStringLiteral("Line %1 of %2: the %3 \"%4\" is not a number.\nNothing was imported."))
                        .arg(lineNo)
                        .arg(fileName, QLatin1String(values[k].name), data::messagestart(text)));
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
    if (!appendstations(ds, stations))
        return Status::error(data::translatetext(QStringLiteral("The path definition lacks DEPTH, INC or AZI")));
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

namespace {

// What a preview reads: any size of file (it stops after its lines), and
// bytes enough for kPreviewChars characters of UTF-8 of each line.
constexpr TextLimits kPreviewText{0, qsizetype(kPreviewChars) * 4, true};

} // namespace

Status readfirstline(const QString& fileName, QString& line) {
    line.clear();
    return eachline(
        fileName,
        [&](int, const QString& text) {
            line = text.left(kPreviewChars);
            return false;
        },
        kPreviewText);
}

Status readlines(const QString& fileName, int maxLines, QStringList& lines) {
    lines.clear();
    if (maxLines <= 0)
        return Status::success();
    return eachline(
        fileName,
        [&](int lineNo, const QString& text) {
            lines << text.left(kPreviewChars);
            return lineNo < maxLines;
        },
        kPreviewText);
}

QStringList previewshown(const QStringList& lines) {
    QStringList out;
    const qsizetype n = std::min<qsizetype>(lines.size(), kPreviewLines);
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        out << lines[i].left(kPreviewChars);
    return out;
}

QStringList previewfields(const QString& line, QChar separator) {
    QStringList out;
    qsizetype from = 0;
    while (out.size() < kPreviewFields) {
        const qsizetype at = line.indexOf(separator, from);
        out << line.mid(from, at < 0 ? -1 : at - from);
        if (at < 0)
            break;
        from = at + 1;
    }
    return out;
}

QStringList previewlines(const QStringList& lines, ImportLayout layout, const ImportColumn& depth,
                         const ImportColumn& inc, const ImportColumn& azi, int width) {
    const int w = width <= 0 ? kDefaultPreviewWidth : std::min(width, kMaxPreviewWidth);
    QString ruler = QStringLiteral("  |");
    QString marker = QStringLiteral("  |");
    if (layout == ImportLayout::Positional) {
        for (int block = 1; block <= kSurveyPreviewFields; ++block)
            ruler += (block < 10 ? QStringLiteral("....:....") : QStringLiteral("....:...")) + QString::number(block);
        auto within = [](int c, const ImportColumn& col) { return c >= col.start && c <= col.end; };
        for (int c = 1; c <= kSurveyPreviewFields * 10; ++c) {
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
        for (int f = 1; f <= kSurveyPreviewFields; ++f) {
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
    const QStringList shown = previewshown(lines);
    for (int n = 1; n <= int(shown.size()); ++n) {
        if (n % 5 == 1)
            out << marker << ruler;
        QString text = data::padl(QString::number(n), 2) + u'|';
        const QString& line = shown[n - 1];
        if (layout == ImportLayout::Positional) {
            text += line;
        } else {
            for (const QString& field : previewfields(line, layout == ImportLayout::Tabbed ? u'\t' : u','))
                text += data::padl(field, w);
        }
        out << text;
    }
    return out;
}

} // namespace zelkor::wellbore
