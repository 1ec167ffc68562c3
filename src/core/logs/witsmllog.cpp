#include "logs/witsmllog.h"

#include "data/datasetcolumn.h"
#include "data/hbqutils.h"
#include "data/parallel.h"
#include "data/plaindecimal.h"
#include "data/sink.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace zelkor::logs {

using data::Dataset;
using data::FieldType;

namespace {

using pugi::xml_node;

// Header values keep this many characters, element names this many.
constexpr int kValueSize = 50;
constexpr int kParameterSize = 30;
// Rows between two progress reports.
constexpr int kProgressRows = 4096;
// Larger files are refused before they are read into memory.
constexpr qint64 kMaxFileBytes = qint64(1800) * 1024 * 1024;

QString tr(const char* text) {
    return data::translatetext(QString::fromLatin1(text));
}

const char* localName(xml_node n) {
    const char* name = n.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool named(xml_node n, const char* name) {
    return n.type() == pugi::node_element && std::strcmp(localName(n), name) == 0;
}

xml_node childNamed(xml_node parent, const char* name) {
    for (xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (named(c, name))
            return c;
    return xml_node();
}

bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// The text of an element and everything inside it, pieces joined by a blank,
// up to limit bytes. The walk goes without recursion: outside files may nest
// elements as deep as they like.
std::string textOf(xml_node n, size_t limit = 4096) {
    std::string out;
    auto add = [&out](const char* piece) {
        std::string_view t = trimmed(piece);
        if (t.empty())
            return;
        if (!out.empty())
            out += ' ';
        out.append(t);
    };
    add(n.value()); // an element's own text, where the parser kept it there
    xml_node cur = n.first_child();
    while (cur && out.size() < limit) {
        add(cur.value());
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != n && !cur.next_sibling())
            cur = cur.parent();
        if (!cur || cur == n)
            break;
        cur = cur.next_sibling();
    }
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

QString qtext(xml_node n, const char* child) {
    return QString::fromUtf8(textOf(childNamed(n, child)));
}

// A number read whole and without regard to the locale: an optional sign,
// digits with "." as decimal point, an optional exponent.
bool readNumber(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    if (data::readPlainDecimal(s.data(), s.data() + s.size(), out) == s.data() + s.size())
        return true;
    const char c = s.front() == '-' && s.size() > 1 ? s[1] : s.front();
    if (!(c >= '0' && c <= '9') && c != '.')
        return false; // no "inf" or "nan"
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// One column of the data rows.
struct Column {
    QString mnemonic;
    QString type; // lower case
    bool number = true;
    int curveRow = -1; // row of the curve list
    // The value that marks a missing reading: as text, and as a number when it reads as one.
    std::string nullText;
    bool hasNullNumber = false;
    double nullNumber = 0;
    int count = 0;
    int textSize = 0;
    std::vector<double> values;
    std::vector<QString> texts;
    std::vector<uint8_t> nulls;
};

struct CurveRow {
    QString curve, unit, desc, type, nullValue, columnIndex;
    int column = 0;
    int count = 0;
};

// What a load produces before it replaces the tables.
struct Parsed {
    std::vector<std::pair<QString, QString>> header;
    std::vector<CurveRow> curves;
    std::vector<Column> columns;
    int rows = 0;
};

void setNullValue(Column& col, const QString& text) {
    const QByteArray t = text.trimmed().toUtf8();
    col.nullText = t.toStdString();
    col.hasNullNumber = !t.isEmpty() && readNumber(col.nullText, col.nullNumber);
}

// The log element: the root itself, or the first log in the container (what
// stands before it, a document information element or a comment, is passed over).
xml_node findLog(const pugi::xml_document& doc) {
    xml_node root = doc.document_element();
    if (named(root, "log"))
        return root;
    if (xml_node log = childNamed(root, "log"))
        return log;
    return xml_node();
}

void readHeader(xml_node log, Parsed& p) {
    for (xml_node n = childNamed(log, "nameWell"); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        if (named(n, "logCurveInfo"))
            break;
        p.header.emplace_back(QString::fromUtf8(localName(n)), QString::fromUtf8(textOf(n, 256)));
    }
}

void readCurves(xml_node log, Parsed& p) {
    for (xml_node n = log.first_child(); n; n = n.next_sibling()) {
        if (!named(n, "logCurveInfo"))
            continue;
        CurveRow c;
        c.curve = qtext(n, "mnemonic").trimmed();
        if (c.curve.isEmpty())
            continue;
        c.unit = qtext(n, "unit");
        c.desc = qtext(n, "curveDescription");
        c.type = qtext(n, "typeLogData");
        c.nullValue = qtext(n, "nullValue");
        c.columnIndex = qtext(n, "columnIndex");
        p.curves.push_back(c);
    }
}

// Sort keys list field names separated by ";", so no curve name may hold one.
Status badName(const QString& name) {
    return Status::error(tr("A curve name may not contain \";\"") + QStringLiteral(": ") + name);
}

// The columns of a 1.4.1.1 log: its mnemonic list, empty names passed over.
// A mnemonic that no curve describes gets a curve row of its own, with its unit
// from the unit list.
Status columnsFromList(xml_node logData, const QString& list, Parsed& p) {
    const QStringList units = qtext(logData, "unitList").split(u',');
    const QStringList tokens = list.split(u',');
    QHash<QString, int> seen; // lower case, as field names are looked up
    for (int i = 0; i < tokens.size(); ++i) {
        const QString m = tokens[i].trimmed();
        if (m.isEmpty())
            continue;
        if (int(p.columns.size()) >= kWitsmlMaxCurves)
            return Status::error(tr("The log has more curves than the table holds") + QStringLiteral(" (") +
                                 QString::number(kWitsmlMaxCurves) + u')');
        if (seen.contains(m.toLower()))
            return Status::error(tr("The curve name is listed twice in mnemonicList") + QStringLiteral(": ") + m);
        if (m.contains(u';'))
            return badName(m);
        seen.insert(m.toLower(), i);
        Column col;
        col.mnemonic = m;
        auto it = std::find_if(p.curves.begin(), p.curves.end(), [&m](const CurveRow& c) { return c.curve == m; });
        if (it == p.curves.end()) {
            CurveRow c;
            c.curve = m;
            c.unit = i < units.size() ? units[i].trimmed() : QString();
            p.curves.push_back(c);
            it = p.curves.end() - 1;
        }
        it->column = int(p.columns.size()) + 1;
        col.curveRow = int(it - p.curves.begin());
        p.columns.push_back(std::move(col));
    }
    return Status::success();
}

// The columns of a 1.3.1.1 log: each curve names its column, from 1.
Status columnsFromIndex(Parsed& p) {
    std::vector<int> rowOfColumn;
    for (int r = 0; r < int(p.curves.size()); ++r) {
        CurveRow& c = p.curves[r];
        bool ok = false;
        const int index = c.columnIndex.trimmed().toInt(&ok);
        if (c.columnIndex.trimmed().isEmpty())
            continue;
        if (!ok || index < 1)
            return Status::error(tr("The column index of a curve is not a positive whole number") +
                                 QStringLiteral(": ") + c.curve + QStringLiteral(" (") + c.columnIndex + u')');
        if (index > kWitsmlMaxCurves)
            return Status::error(tr("The log has more curves than the table holds") + QStringLiteral(" (") +
                                 QString::number(kWitsmlMaxCurves) + u')');
        if (int(rowOfColumn.size()) < index)
            rowOfColumn.resize(size_t(index), -1);
        if (rowOfColumn[size_t(index - 1)] >= 0)
            return Status::error(tr("Two curves have the same column index") + QStringLiteral(": ") +
                                 p.curves[size_t(rowOfColumn[size_t(index - 1)])].curve + QStringLiteral(", ") +
                                 c.curve + QStringLiteral(" (") + QString::number(index) + u')');
        rowOfColumn[size_t(index - 1)] = r;
    }
    if (rowOfColumn.empty())
        return Status::error(tr("The log names no curves: its data has no mnemonicList and its curves no columnIndex"));
    QHash<QString, int> seen;
    for (int i = 0; i < int(rowOfColumn.size()); ++i) {
        if (rowOfColumn[size_t(i)] < 0)
            return Status::error(tr("No curve describes column") + u' ' + QString::number(i + 1));
        CurveRow& c = p.curves[size_t(rowOfColumn[size_t(i)])];
        if (seen.contains(c.curve.toLower()))
            return Status::error(tr("The curve name is given to two columns") + QStringLiteral(": ") + c.curve);
        if (c.curve.contains(u';'))
            return badName(c.curve);
        seen.insert(c.curve.toLower(), i);
        c.column = i + 1;
        Column col;
        col.mnemonic = c.curve;
        col.curveRow = rowOfColumn[size_t(i)];
        p.columns.push_back(std::move(col));
    }
    return Status::success();
}

void setColumnTypes(xml_node log, Parsed& p) {
    const QString logNull = qtext(log, "nullValue");
    for (Column& col : p.columns) {
        const CurveRow& c = p.curves[size_t(col.curveRow)];
        col.type = c.type.trimmed().toLower();
        col.number = !(col.type == QLatin1String("string") || col.type.contains(QLatin1String("date")) ||
                       col.type.contains(QLatin1String("time")));
        col.textSize = col.type == QLatin1String("string") ? 20 : 25;
        setNullValue(col, c.nullValue.trimmed().isEmpty() ? logNull : c.nullValue);
    }
}

QString rowMessage(const QString& what, int row) {
    return what + u' ' + tr("in data row") + u' ' + QString::number(row);
}

// Rows are read in parts of about this many, side by side on several threads
// when there are a few parts; fewer rows are read on the calling thread alone.
constexpr size_t kRowsPerPart = 8192;

// What one part of the rows found: values counted and the longest text of
// each column, and the first fault (the worker threads only note it; the
// message is written once all are done).
struct PartResult {
    std::vector<int> count;
    std::vector<int> textSize;
    enum class Fault { None, MoreValues, NotNumber } fault = Fault::None;
    size_t faultElement = 0; // within the part, from 1
    size_t faultColumn = 0;
    std::string faultToken;
};

// One column as the row reader sees it: where its cells go and how a missing
// reading is marked.
struct CellSink {
    bool number = true;
    std::string_view nullText;
    bool hasNullNumber = false;
    double nullNumber = 0;
    double* values = nullptr;
    QString* texts = nullptr;
    uint8_t* nulls = nullptr;
};

std::vector<CellSink> sinksOf(std::vector<Column>& columns) {
    std::vector<CellSink> sinks;
    for (Column& col : columns)
        sinks.push_back({col.number, col.nullText, col.hasNullNumber, col.nullNumber, col.values.data(),
                         col.texts.data(), col.nulls.data()});
    return sinks;
}

// Reads a trimmed token into row r of a number column; false when it is
// neither a number nor the column's null text.
bool readNumberCell(const CellSink& col, std::string_view t, size_t r, int& count) {
    if (t.empty())
        return true; // blanks: missing
    double v = 0;
    if (readNumber(t, v)) {
        // The null text, were it this token, would read as this very number.
        if (!(col.hasNullNumber && v == col.nullNumber)) {
            col.values[r] = v;
            col.nulls[r] = 0;
            ++count;
        }
        return true;
    }
    return !col.nullText.empty() && t == col.nullText;
}

// Reads the rows of one part into their cells. The cells start out missing
// (null, 0, no text): only a reading is written.
class PartReader {
public:
    PartReader(const std::vector<CellSink>& sinks, PartResult& out)
        : sinks_(sinks), out_(out), lastToken_(sinks.size()), lastText_(sinks.size(), nullptr) {
        out.count.assign(sinks.size(), 0);
        out.textSize.assign(sinks.size(), 0);
    }

    // The text of the part's next data element (empty: no row), read into row
    // r when it has one; false at a fault.
    bool element(std::string_view line, size_t r) {
        ++elements_;
        if (line.empty())
            return true;
        const size_t n = sinks_.size();
        const char* p = line.data();
        const char* const end = p + line.size();
        for (size_t k = 0;; ++k) {
            if (p == end)
                return true; // an empty last value: missing
            if (*p == ',') {
                ++p; // an empty value: missing (and blank, should it be one too many)
                continue;
            }
            const char* const begin = p;
            if (k >= n || !sinks_[k].number || !plainNumber(p, end, k, r)) {
                while (p != end && *p != ',')
                    ++p;
                if (!token(std::string_view(begin, size_t(p - begin)), k, r))
                    return false;
            }
            if (p == end)
                return true;
            ++p;
        }
    }

private:
    // The common token read in one pass: a plain decimal standing alone
    // between the commas, read as readNumber reads it. False for any other.
    bool plainNumber(const char*& p, const char* end, size_t k, size_t r) {
        double v = 0;
        const char* const stop = data::readPlainDecimal(p, end, v);
        if (!stop || (stop != end && *stop != ','))
            return false;
        p = stop;
        const CellSink& col = sinks_[k];
        if (!(col.hasNullNumber && v == col.nullNumber)) {
            col.values[r] = v;
            col.nulls[r] = 0;
            ++out_.count[k];
        }
        return true;
    }

    // Any other token of column k (k past the columns: a value too many).
    bool token(std::string_view token, size_t k, size_t r) {
        if (k >= sinks_.size())
            return isBlank(token) || fault(PartResult::Fault::MoreValues, 0, {});
        if (token.empty())
            return true;
        const CellSink& col = sinks_[k];
        const std::string_view t = trimmed(token);
        if (col.number)
            return readNumberCell(col, t, r, out_.count[k]) || fault(PartResult::Fault::NotNumber, k, t);
        if (t.empty() || col.nullText.empty() || t != col.nullText)
            readText(k, token, t, r);
        return true;
    }

    // Kept as it stands, blanks and all; only a text with more than blanks
    // counts. A text repeated from the row before (an activity code, a status)
    // shares the text read there instead of holding a copy of its own.
    void readText(size_t k, std::string_view token, std::string_view t, size_t r) {
        const CellSink& col = sinks_[k];
        QString& cell = col.texts[r];
        if (lastText_[k] && lastToken_[k] == token) {
            cell = *lastText_[k];
        } else {
            cell = QString::fromUtf8(token.data(), qsizetype(token.size()));
            lastToken_[k] = token;
            lastText_[k] = &cell;
        }
        out_.textSize[k] = std::max(out_.textSize[k], int(cell.size()));
        col.nulls[r] = 0;
        out_.count[k] += !t.empty();
    }

    bool fault(PartResult::Fault f, size_t column, std::string_view token) {
        out_.fault = f;
        out_.faultElement = elements_;
        out_.faultColumn = column;
        out_.faultToken.assign(token);
        return false;
    }

    const std::vector<CellSink>& sinks_;
    PartResult& out_;
    size_t elements_ = 0;
    std::vector<std::string_view> lastToken_;
    std::vector<const QString*> lastText_;
};

// Sizes every column to the rows, all cells missing, the columns shared out
// over the threads so that the pages of the cells are cleared side by side.
void sizeColumns(std::vector<Column>& columns, size_t rows, int threads) {
    std::atomic<bool> stop{false};
    data::runParts(columns.size(), threads, stop, [&](size_t i) {
        Column& col = columns[i];
        if (col.number)
            data::sizeCells(col.values, rows, 0.0);
        else
            data::sizeCells(col.texts, rows);
        data::sizeCells(col.nulls, rows, uint8_t(1));
    });
}

// Where the parts of the rows start: the elements and the rows before each.
struct PartStarts {
    std::vector<size_t> elements;
    std::vector<size_t> rows;
    size_t totalElements = 0;
    size_t totalRows = 0;
};

// Reads every part into the columns (parts of a few thousand rows, side by
// side when there are several) and tells the progress on the calling thread.
// read(i, reader) reads part i, element by element, into rows from
// starts.rows[i]; it returns false when its elements are not the ones counted
// before (a file changed meanwhile). The first fault in the order of the rows
// is told as the single-threaded reading told it.
template <typename ReadPart>
Status readParts(const PartStarts& starts, Parsed& p, const WitsmlProgress& progress, const ReadPart& read,
                 bool& changed) {
    const size_t parts = starts.rows.size();
    const size_t total = starts.totalRows;
    const int threads = total < 4 * kRowsPerPart ? 1 : data::partThreads(parts);
    sizeColumns(p.columns, total, threads);
    const std::vector<CellSink> sinks = sinksOf(p.columns);
    std::vector<PartResult> results(parts);
    std::atomic<bool> stop{false};
    std::atomic<bool> differs{false};
    std::atomic<size_t> rowsDone{0};
    const auto report = [&](size_t done) {
        progress(tr("Data Records") + u':' + data::inttext(int(done), 6),
                 done >= total ? int(starts.totalElements) : int(done), int(starts.totalElements));
    };
    size_t reported = 0;
    data::runParts(
        parts, threads, stop,
        [&](size_t i) {
            PartReader reader(sinks, results[i]);
            if (!read(i, reader))
                differs = true;
            if (differs || results[i].fault != PartResult::Fault::None)
                stop = true;
            const size_t end = i + 1 < parts ? starts.rows[i + 1] : total;
            rowsDone.fetch_add(end - starts.rows[i]);
        },
        [&] {
            // Between two parts of its own the calling thread tells how far all have come.
            const size_t done = rowsDone.load();
            if (progress && done < total && done / size_t(kProgressRows) > reported / size_t(kProgressRows)) {
                reported = done;
                report(done);
            }
        });
    // Parts go out in order: the first part with a fault holds the first faulty row.
    for (size_t i = 0; i < parts && !differs; ++i) {
        const PartResult& res = results[i];
        if (res.fault == PartResult::Fault::None)
            continue;
        const int element = int(starts.elements[i] + res.faultElement);
        if (res.fault == PartResult::Fault::MoreValues)
            return Status::error(rowMessage(tr("More values than curves"), element));
        const QString token = QString::fromUtf8(res.faultToken.data(), qsizetype(res.faultToken.size()));
        return Status::error(rowMessage(QStringLiteral("'") + token + QStringLiteral("' ") +
                                            tr("is not a number of curve") + u' ' + p.columns[res.faultColumn].mnemonic,
                                        element));
    }
    changed = differs;
    if (changed)
        return Status::success();
    for (size_t k = 0; k < p.columns.size(); ++k) {
        Column& col = p.columns[k];
        for (const PartResult& res : results) {
            col.count += res.count[k];
            col.textSize = std::max(col.textSize, res.textSize[k]);
        }
    }
    p.rows = int(total);
    if (progress)
        report(total);
    return Status::success();
}

// The data elements of logData in the parsed document, in parts of kRowsPerPart rows.
Status readTreeRows(xml_node logData, Parsed& p, const WitsmlProgress& progress) {
    std::vector<std::string_view> texts; // every data element's, empty ones too
    PartStarts starts;
    for (xml_node d = logData.first_child(); d; d = d.next_sibling()) {
        if (!named(d, "data"))
            continue;
        const std::string_view line = d.child_value();
        if (!line.empty() && starts.totalRows % kRowsPerPart == 0) {
            starts.elements.push_back(texts.size());
            starts.rows.push_back(starts.totalRows);
        }
        texts.push_back(line);
        starts.totalRows += !line.empty();
    }
    starts.totalElements = texts.size();
    if (starts.rows.empty()) { // no rows: one empty part
        starts.elements.push_back(0);
        starts.rows.push_back(0);
    }
    bool changed = false;
    return readParts(
        starts, p, progress,
        [&](size_t i, PartReader& reader) {
            const size_t from = starts.elements[i];
            const size_t to = i + 1 < starts.elements.size() ? starts.elements[i + 1] : texts.size();
            size_t r = starts.rows[i];
            for (size_t e = from; e < to; ++e) {
                if (!reader.element(texts[e], r))
                    return true;
                r += !texts[e].empty();
            }
            return true;
        },
        changed);
}

// --- Rows straight from the bytes ---------------------------------------------
// A long log is nearly all data elements. Parsing them into a tree only to
// read their text again costs more than the rest of the load together, so the
// run of plain data elements (<data>text</data>, with no entity, comment or
// markup in the text) is read straight from the bytes, in chunks side by side,
// and the parser is given the document with that run cut out and one marker
// element in its place. Whatever is not plain, or the marker found anywhere
// but in the log's logData, sends the whole document through the parser.

// The document's bytes, read a window at a time: from memory, or from an open
// file without ever holding the whole of it.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual size_t size() const = 0;
    // Bytes [at, at + len), fewer at the end (or where a file got shorter).
    // The view holds until the same thread asks for another window.
    virtual std::string_view window(size_t at, size_t len) const = 0;
    // The same bytes, copied.
    std::string copy(size_t at, size_t len) const {
        const std::string_view w = window(at, len);
        return std::string(w);
    }
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view all) : all_(all) {}
    size_t size() const override { return all_.size(); }
    std::string_view window(size_t at, size_t len) const override {
        return at >= all_.size() ? std::string_view() : all_.substr(at, len);
    }

private:
    std::string_view all_;
};

class FileSource : public ByteSource {
public:
    FileSource(int fd, size_t size) : fd_(fd), size_(size) {}
    size_t size() const override { return size_; }
    // Lets go of the calling thread's buffer.
    static void releaseBuffer() { std::vector<char>().swap(buffer()); }
    std::string_view window(size_t at, size_t len) const override {
        std::vector<char>& buffer = FileSource::buffer();
        len = at < size_ ? std::min(len, size_ - at) : 0;
        if (buffer.size() < len)
            buffer.resize(len);
        size_t got = 0;
        while (got < len) {
            const ssize_t n = ::pread(fd_, buffer.data() + got, len - got, off_t(at + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
        return std::string_view(buffer.data(), got);
    }

private:
    // Each thread reads into a buffer of its own, kept for its next window.
    static std::vector<char>& buffer() {
        thread_local std::vector<char> b;
        return b;
    }
    int fd_;
    size_t size_;
};

// Rows are read from the bytes in chunks of this many bytes; a row may run
// this far past its chunk's end (a longer one ends the plain run).
constexpr size_t kChunkBytes = size_t(1) << 20;
constexpr size_t kRowOverrun = size_t(64) << 10;
// The data elements are looked for in this much of the document's start.
constexpr size_t kHeadBytes = size_t(4) << 20;
// The element that stands in for the run in the document given to the parser.
constexpr std::string_view kMarkerName = "zelkor-plain-data-rows";

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// The run of plain data elements: where it starts and the tags of its elements.
struct PlainRun {
    size_t begin = 0;
    std::string open, close, empty; // "<Q>", "</Q>", "<Q/>"
    bool wideText = true;           // bytes above 0x7f may stand in the text (the document is UTF-8)
};

// The encoding a document's declaration names, lower case (empty: none named).
std::string declaredEncoding(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        head.remove_prefix(3);
    if (head.substr(0, 5) != "<?xml")
        return {};
    const size_t end = head.find("?>");
    const std::string_view decl = head.substr(0, end);
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos)
        return {};
    size_t q = decl.find_first_of("\"'", at);
    if (q == std::string_view::npos)
        return "?";
    const size_t e = decl.find(decl[q], q + 1);
    if (e == std::string_view::npos)
        return "?";
    std::string name(decl.substr(q + 1, e - q - 1));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// The first data element's start tag in the head: "<data>" or "<prefix:data>".
bool findPlainRun(std::string_view head, PlainRun& run) {
    // Only a document the parser reads as UTF-8 (or ASCII) has its bytes read here.
    if (head.empty() || !(head[0] == '<' || head.substr(0, 3) == "\xEF\xBB\xBF" || isXmlSpace(head[0])))
        return false;
    for (size_t at = head.find("data>"); at != std::string_view::npos; at = head.find("data>", at + 1)) {
        size_t lt = at;
        if (lt > 0 && head[lt - 1] == ':') { // a prefix
            lt -= 1;
            while (lt > 0 && isNameChar(head[lt - 1]))
                --lt;
            if (lt + 1 == at || !(std::isalpha(static_cast<unsigned char>(head[lt])) || head[lt] == '_'))
                continue;
        }
        if (lt == 0 || head[lt - 1] != '<')
            continue;
        const std::string name(head.substr(lt, at + 4 - lt));
        run.begin = lt - 1;
        run.open = '<' + name + '>';
        run.close = "</" + name + '>';
        run.empty = '<' + name + "/>";
        return true;
    }
    return false;
}

// What a chunk of the run holds.
struct ChunkScan {
    size_t elements = 0;
    size_t rows = 0;
    size_t end = 0;    // just past its last element (0: none)
    bool ends = false; // the run ends in this chunk
};

// Scans the elements of the run whose '<' lies in [from, to), calling
// element(text) for each (empty for an empty element) until it returns false.
// The run ends at anything that is not a plain data element, at a row longer
// than the overrun and at the end of the bytes.
template <typename Element>
ChunkScan scanChunk(const ByteSource& src, const PlainRun& run, size_t from, size_t to, const Element& element) {
    ChunkScan scan;
    const std::string_view w = src.window(from, to - from + kRowOverrun);
    const size_t limit = to - from;
    size_t pos = 0;
    if (from != run.begin) {
        // The first start tag at or after the chunk's start (the text holds no '<').
        for (pos = w.find('<'); pos != std::string_view::npos && pos + 1 < w.size() && w[pos + 1] == '/';
             pos = w.find('<', pos + 1)) {
        }
        if (pos == std::string_view::npos || pos + 1 >= w.size() || pos >= limit) {
            scan.ends = true;
            return scan;
        }
    }
    while (pos < limit) {
        const std::string_view rest = w.substr(pos);
        std::string_view text;
        if (rest.starts_with(run.open)) {
            const size_t b = pos + run.open.size();
            const size_t lt = w.find('<', b);
            if (lt == std::string_view::npos)
                break;
            text = w.substr(b, lt - b);
            if (!w.substr(lt).starts_with(run.close) || text.find('&') != std::string_view::npos ||
                text.find('\0') != std::string_view::npos ||
                (!run.wideText && std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; })))
                break;
            pos = lt + run.close.size();
            if (std::all_of(text.begin(), text.end(), isXmlSpace))
                text = {}; // the parser keeps no text of blanks alone
        } else if (rest.starts_with(run.empty)) {
            pos += run.empty.size();
        } else {
            break;
        }
        ++scan.elements;
        scan.rows += !text.empty();
        scan.end = from + pos;
        if (!element(text))
            return scan;
        while (pos < w.size() && isXmlSpace(w[pos]))
            ++pos;
        if (pos >= w.size() || w[pos] != '<')
            break;
        if (pos >= limit) {
            // The next chunk starts at this element: it must be one of the run.
            const std::string_view next = w.substr(pos);
            if (next.starts_with(run.open) || next.starts_with(run.empty))
                return scan;
            break;
        }
    }
    scan.ends = true;
    return scan;
}

// The plain run cut into chunks, counted.
struct PlainRows {
    PlainRun run;
    std::vector<size_t> chunkBegin; // chunk i holds the elements whose '<' is in [chunkBegin[i], chunkBegin[i + 1])
    PartStarts starts;              // per chunk
    size_t end = 0;                 // just past the run
};

bool countPlainRows(const ByteSource& src, PlainRows& rows) {
    std::vector<ChunkScan> scans;
    for (size_t at = rows.run.begin; at < src.size(); at += kChunkBytes)
        rows.chunkBegin.push_back(at);
    scans.resize(rows.chunkBegin.size());
    std::atomic<bool> stop{false};
    data::runParts(rows.chunkBegin.size(), data::partThreads(rows.chunkBegin.size()), stop, [&](size_t i) {
        const size_t to = std::min(src.size(), rows.chunkBegin[i] + kChunkBytes);
        scans[i] = scanChunk(src, rows.run, rows.chunkBegin[i], to, [](std::string_view) { return true; });
        if (scans[i].ends)
            stop = true; // chunks go out in order: every one before is done
    });
    size_t used = 0;
    while (used < scans.size() && !scans[used].ends)
        ++used;
    if (used == scans.size())
        return false; // the bytes end inside the run: the parser tells what is wrong
    rows.chunkBegin.resize(++used);
    for (size_t i = 0; i < used; ++i) {
        rows.starts.elements.push_back(rows.starts.totalElements);
        rows.starts.rows.push_back(rows.starts.totalRows);
        rows.starts.totalElements += scans[i].elements;
        rows.starts.totalRows += scans[i].rows;
        if (scans[i].end)
            rows.end = scans[i].end;
    }
    if (rows.end == 0)
        return false;
    // The run must end where logData does: rows after something that is not
    // plain would be left to the parser, which then reads them all anyway.
    const std::string_view after = src.window(rows.end, kRowOverrun);
    const size_t next = after.find_first_not_of(" \t\r\n");
    return next != std::string_view::npos && after.substr(next).starts_with("</");
}

Status readPlainRows(const ByteSource& src, const PlainRows& rows, Parsed& p, const WitsmlProgress& progress,
                     bool& changed) {
    const size_t chunks = rows.chunkBegin.size();
    return readParts(
        rows.starts, p, progress,
        [&](size_t i, PartReader& reader) {
            const size_t to = i + 1 < chunks ? rows.chunkBegin[i + 1] : src.size();
            const size_t first = rows.starts.rows[i];
            const size_t count = (i + 1 < chunks ? rows.starts.rows[i + 1] : rows.starts.totalRows) - first;
            const size_t elements =
                (i + 1 < chunks ? rows.starts.elements[i + 1] : rows.starts.totalElements) - rows.starts.elements[i];
            size_t r = 0, e = 0;
            bool same = true, fault = false;
            (void)scanChunk(src, rows.run, rows.chunkBegin[i], to, [&](std::string_view text) {
                if (e == elements || (!text.empty() && r == count))
                    return same = false; // not the elements counted before
                ++e;
                if (!reader.element(text, first + r))
                    return !(fault = true);
                r += !text.empty();
                return true;
            });
            return fault || (same && e == elements && r == count);
        },
        changed);
}

// The document given to the parser: the bytes before the run, the marker, the
// bytes after it.
std::string documentWithoutRun(const ByteSource& src, const PlainRows& rows) {
    std::string doc = src.copy(0, rows.run.begin);
    doc += '<';
    doc += kMarkerName;
    doc += "/>";
    doc += src.copy(rows.end, src.size() - rows.end);
    return doc;
}

constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_embed_pcdata;

Status notXml(const pugi::xml_parse_result& res) {
    return Status::error(tr("The file is not a readable XML document") + QStringLiteral(": ") +
                         QString::fromLatin1(res.description()) + QStringLiteral(" (") + tr("at byte") + u' ' +
                         QString::number(res.offset) + u')');
}

// The header, curves and columns of the parsed document; logData is its log's.
Status readLogTree(const pugi::xml_document& doc, Parsed& p, const WitsmlProgress& progress, xml_node& logData) {
    xml_node log = findLog(doc);
    if (!log)
        return Status::error(tr("The file holds no WITSML log"));
    readHeader(log, p);
    readCurves(log, p);
    logData = childNamed(log, "logData");
    if (!logData)
        return Status::error(tr("The log has no logData"));
    if (progress)
        progress(tr("Extracting field names and units"), 0, 0);
    const QString list = qtext(logData, "mnemonicList");
    Status st = list.trimmed().isEmpty() ? columnsFromIndex(p) : columnsFromList(logData, list, p);
    if (!st)
        return st;
    if (p.columns.empty())
        return Status::error(tr("The log names no curves"));
    setColumnTypes(log, p);
    if (progress)
        progress(tr("Creating table"), 0, 0);
    return Status::success();
}

// The marker stands among the log's data and is the only data there.
bool markerHoldsAllRows(xml_node logData) {
    int markers = 0;
    for (xml_node d = logData.first_child(); d; d = d.next_sibling()) {
        if (d.type() != pugi::node_element)
            continue;
        if (named(d, "data"))
            return false;
        markers += kMarkerName == d.name();
    }
    return markers == 1;
}

// The logData of the document's log, if it has one.
xml_node logDataOf(const pugi::xml_document& doc) {
    const xml_node log = findLog(doc);
    return log ? childNamed(log, "logData") : xml_node();
}

// The start of the run of rows, looked for in a growing part of the head.
bool findPlainRun(const ByteSource& src, PlainRun& run) {
    for (size_t len = size_t(64) << 10;; len *= 4) {
        const std::string_view head = src.window(0, std::min(src.size(), len));
        const std::string encoding = declaredEncoding(head);
        run.wideText = encoding.empty() || encoding == "utf-8" || encoding == "utf8";
        if (findPlainRun(head, run))
            return true;
        if (len >= kHeadBytes || len >= src.size())
            return false;
    }
}

// Reads the log with its plain run of rows straight from the bytes; false
// when the document is not of that shape (then nothing is told or decided).
bool readWithPlainRows(const ByteSource& src, Parsed& p, const WitsmlProgress& progress, Status& result) {
    PlainRows rows;
    if (!findPlainRun(src, rows.run))
        return false;
    if (!countPlainRows(src, rows))
        return false;
    std::string doc = documentWithoutRun(src, rows);
    if (doc.find(kMarkerName) != doc.rfind(kMarkerName))
        return false; // the document has a marker of its own
    pugi::xml_document tree;
    if (!tree.load_buffer_inplace(doc.data(), doc.size(), kParseFlags))
        return false; // the whole document is parsed to say what is wrong where
    const xml_node logData = logDataOf(tree);
    if (!logData || !markerHoldsAllRows(logData))
        return false;
    xml_node unused;
    Status st = readLogTree(tree, p, progress, unused);
    if (st) {
        bool changed = false;
        st = readPlainRows(src, rows, p, progress, changed);
        if (changed)
            return false;
    }
    result = st;
    return true;
}

// Reads the whole document through the parser, in place.
Status readWholeTree(char* bytes, size_t size, Parsed& p, const WitsmlProgress& progress) {
    pugi::xml_document doc;
    // No DOCTYPE is read (the parser passes over it and expands no entity of its own).
    pugi::xml_parse_result res = doc.load_buffer_inplace(bytes, size, kParseFlags);
    if (!res)
        return notXml(res);
    xml_node logData;
    Status st = readLogTree(doc, p, progress, logData);
    if (!st)
        return st;
    return readTreeRows(logData, p, progress);
}

void fillHeader(const Parsed& p, Dataset& hdr) {
    hdr.close();
    hdr.clearFields();
    hdr.addField(QStringLiteral("parameter"), FieldType::WideString, kParameterSize);
    hdr.addField(QStringLiteral("value"), FieldType::WideString, kValueSize);
    hdr.createDataSet();
    hdr.setPhysicalCount(int(p.header.size()));
    for (int r = 0; r < int(p.header.size()); ++r) {
        hdr.setCell(r, 0, p.header[size_t(r)].first);
        hdr.setCell(r, 1, p.header[size_t(r)].second);
    }
    hdr.invalidateOrder();
    hdr.first();
}

void fillCurves(const Parsed& p, Dataset& curves) {
    // Names and units are never cut: an export looks curves up by them.
    int nameSize = 20, unitSize = 20;
    for (const CurveRow& c : p.curves) {
        nameSize = std::max(nameSize, int(c.curve.size()));
        unitSize = std::max(unitSize, int(c.unit.size()));
    }
    curves.setFiltered(false);
    (void)curves.setFilter(QString());
    curves.close();
    curves.clearFields();
    curves.addField(QStringLiteral("curve"), FieldType::String, nameSize);
    curves.addField(QStringLiteral("unit"), FieldType::String, unitSize);
    curves.addField(QStringLiteral("desc"), FieldType::String, 50);
    curves.addField(QStringLiteral("type"), FieldType::String, 20);
    curves.addField(QStringLiteral("column"), FieldType::Integer);
    curves.addField(QStringLiteral("count"), FieldType::Integer);
    curves.createDataSet();
    curves.setPhysicalCount(int(p.curves.size()));
    for (int r = 0; r < int(p.curves.size()); ++r) {
        const CurveRow& c = p.curves[size_t(r)];
        curves.setCell(r, 0, c.curve);
        curves.setCell(r, 1, c.unit);
        curves.setCell(r, 2, c.desc);
        curves.setCell(r, 3, c.type);
        curves.setCell(r, 4, c.column);
        curves.setCell(r, 5, 0);
    }
    for (const Column& col : p.columns)
        curves.setCell(col.curveRow, 5, col.count);
    curves.invalidateOrder();
    curves.setIndexFieldNames(QStringLiteral("column"));
    curves.first();
}

void fillData(Parsed& p, Dataset& data) {
    data.setFiltered(false);
    (void)data.setFilter(QString());
    data.close();
    data.clearFields();
    data.setIndexFieldNames(QString());
    for (const Column& col : p.columns) {
        if (col.number)
            data.addField(col.mnemonic, FieldType::Float);
        else
            data.addField(col.mnemonic, FieldType::String, col.textSize);
    }
    data.createDataSet();
    // The cells move in whole; the table then takes their number of rows
    // without clearing a second set of columns.
    for (int i = 0; i < int(p.columns.size()); ++i) {
        Column& col = p.columns[size_t(i)];
        Dataset::Column& dst = data.column(i);
        if (col.number)
            dst.f = std::move(col.values);
        else
            dst.s = std::move(col.texts);
        dst.null = std::move(col.nulls);
    }
    data.setPhysicalCount(p.rows);
    data.invalidateOrder();
    data.setIndexFieldNames(p.columns.front().mnemonic);
    data.first();
}

// The tables replaced by what was read, or the fault told.
Status takeLog(const Status& st, const QString& name, Parsed& p, WitsmlLog& log) {
    if (!st)
        return Status::error(tr("WITSML file") + u' ' + name + QStringLiteral(": ") + st.message() +
                             QStringLiteral(". ") + tr("Nothing was loaded."));
    fillHeader(p, log.hdr);
    fillCurves(p, log.curves);
    fillData(p, log.data);
    return Status::success();
}

} // namespace

Status readWitsmlBytes(QByteArray bytes, const QString& nameForMessages, WitsmlLog& log,
                       const WitsmlProgress& progress) {
    Parsed p;
    Status st;
    if (!readWithPlainRows(MemorySource(std::string_view(bytes.constData(), size_t(bytes.size()))), p, progress, st)) {
        p = Parsed();
        st = readWholeTree(bytes.data(), size_t(bytes.size()), p, progress);
    }
    bytes = QByteArray(); // the document's text is no longer needed
    return takeLog(st, nameForMessages, p, log);
}

Status readWitsmlFile(const QString& path, WitsmlLog& log, const WitsmlProgress& progress) {
    const QFileInfo info(path);
    auto fail = [&path](const QString& why) {
        return Status::error(tr("WITSML file") + u' ' + path + QStringLiteral(": ") + why + QStringLiteral(". ") +
                             tr("Nothing was loaded."));
    };
    if (!info.exists())
        return fail(tr("the file does not exist"));
    if (info.isDir())
        return fail(tr("it is a folder, not a file"));
    // A pipe or a device is never opened: reading one could wait for ever.
    if (!info.isFile())
        return fail(tr("it is not a regular file (a pipe or a device)"));
    if (info.size() > kMaxFileBytes)
        return fail(tr("the file is too large"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(tr("the file cannot be opened") + QStringLiteral(" (") + f.errorString() + u')');
    // The rows are read from the file piece by piece; only a document of
    // another shape is read whole.
    Parsed p;
    Status st;
    const bool plain = f.handle() >= 0 && readWithPlainRows(FileSource(f.handle(), size_t(f.size())), p, progress, st);
    FileSource::releaseBuffer();
    if (!plain) {
        p = Parsed();
        QByteArray bytes = f.seek(0) ? f.readAll() : QByteArray();
        st = readWholeTree(bytes.data(), size_t(bytes.size()), p, progress);
    }
    f.close();
    return takeLog(st, path, p, log);
}

QString witsmlCompletedText(int rows) {
    return tr("Completed") + QStringLiteral(". ") + QString::number(rows) + u' ' + tr("Data Records");
}

QString witsmlCurveLine(int column, const QString& curve, const QString& desc) {
    return data::inttext(column, 4) + u' ' + (curve.size() > 15 ? curve : data::padr(curve, 15)) + u' ' + desc;
}

QString witsmlCurveOfLine(const QString& line) {
    return data::rtrim(line.mid(5, 15));
}

QString witsmlExportName(const QString& code, const QString& witsmlFile) {
    QString name = code + u'-' + data::namepart(QString(witsmlFile).replace(u'\\', u'/'));
    const int dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot + 1);
    else
        name += u'.';
    return name + QStringLiteral("txt");
}

Status writeWitsmlExport(const QString& path, const Dataset& curves, Dataset& data, const QStringList& names) {
    QByteArray out;
    std::vector<int> fields;
    for (const QString& name : names) {
        out += name.toUtf8() + '\t';
        fields.push_back(data.fieldIndex(name));
    }
    out += "\r\n";
    const int curveField = curves.fieldIndex(QStringLiteral("curve"));
    const int unitField = curves.fieldIndex(QStringLiteral("unit"));
    for (const QString& name : names) {
        for (int r = 0; curveField >= 0 && unitField >= 0 && r < curves.physicalCount(); ++r)
            if (curves.cellString(r, curveField) == name) {
                out += curves.cellString(r, unitField).toUtf8();
                break;
            }
        out += '\t';
    }
    out += "\r\n";
    const int rows = data.recordCount();
    QByteArray line;
    for (int rec = 1; rec <= rows; ++rec) {
        const int phys = data.physicalRow(rec);
        line.clear();
        bool any = false;
        for (int f : fields) {
            if (f >= 0 && !data.cellIsNull(phys, f)) {
                const QByteArray text = data.fieldDefs()[size_t(f)].type == FieldType::Float
                                            ? data::formatFloat(data.cellFloat(phys, f)).toUtf8()
                                            : data.cellString(phys, f).toUtf8();
                any = any || !isBlank(std::string_view(text.constData(), size_t(text.size())));
                line += text;
            }
            line += '\t';
        }
        if (any)
            out += line + "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return Status::error(tr("The export file cannot be written") + QStringLiteral(": ") + path +
                             QStringLiteral(" (") + file.errorString() + u')');
    return Status::success();
}

QStringList wexcurves(const Dataset& wexdet, const QString& code) {
    const int codeField = wexdet.fieldIndex(QStringLiteral("code"));
    const int noField = wexdet.fieldIndex(QStringLiteral("no"));
    const int nameField = wexdet.fieldIndex(QStringLiteral("field"));
    if (codeField < 0 || noField < 0 || nameField < 0)
        return {};
    std::vector<std::pair<int, QString>> rows;
    for (int r = 0; r < wexdet.physicalCount(); ++r)
        if (data::rtrim(wexdet.cellString(r, codeField)) == code)
            rows.emplace_back(wexdet.cell(r, noField).toInt(), wexdet.cellString(r, nameField));
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& r : rows)
        out << r.second;
    return out;
}

void wexdeletecurves(Dataset& wexdet, const QString& code) {
    const bool wasFiltered = wexdet.filtered();
    const QString oldFilter = wexdet.filter();
    wexdet.setFiltered(false);
    if (wexdet.setFilter(QStringLiteral("code=") + Dataset::quoted(code))) {
        wexdet.setFiltered(true);
        wexdet.deleteVisible();
    }
    wexdet.setFiltered(false);
    (void)wexdet.setFilter(oldFilter);
    wexdet.setFiltered(wasFiltered);
}

void wexstore(Dataset& wexhdr, Dataset& wexdet, const QString& code, const QString& desc, const QStringList& curves) {
    if (!wexhdr.locate(QStringLiteral("code"), code)) {
        wexhdr.append();
        wexhdr.setValue(QStringLiteral("code"), code);
    } else {
        wexhdr.edit();
    }
    if (!desc.trimmed().isEmpty())
        wexhdr.setValue(QStringLiteral("desc"), desc);
    wexhdr.post();
    wexdeletecurves(wexdet, code);
    int no = 0;
    for (const QString& c : curves) {
        wexdet.append();
        wexdet.setValue(QStringLiteral("code"), code);
        wexdet.setValue(QStringLiteral("no"), ++no);
        wexdet.setValue(QStringLiteral("field"), c);
        wexdet.post();
    }
}

} // namespace zelkor::logs
