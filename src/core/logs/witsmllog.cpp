#include "logs/witsmllog.h"

#include "data/datasetcolumn.h"
#include "data/hbqutils.h"
#include "data/parallel.h"
#include "data/sink.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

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

// Powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The plain decimals that make up nearly every log ("-12.345", "2500"): at
// most 19 digits, at most 22 after the point, digits that read as a whole
// number a double holds exactly. Both that number and the power of ten are
// exact, so the one division is rounded once, to the very double a full
// reading gives. Anything else (an exponent, more digits) is left to it.
bool readPlainDecimal(std::string_view s, double& out) {
    size_t i = s.front() == '-';
    uint64_t whole = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 19)
                return false;
            whole = whole * 10 + uint64_t(c - '0');
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || whole > (uint64_t(1) << 53) || decimals > 22)
        return false;
    const double v = decimals ? double(whole) / kExactTens[decimals] : double(whole);
    out = s.front() == '-' ? -v : v;
    return true;
}

// A number read whole and without regard to the locale: an optional sign,
// digits with "." as decimal point, an optional exponent.
bool readNumber(std::string_view s, double& out) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    if (readPlainDecimal(s, out))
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

// Rows are read in parts of this many, side by side on several threads when
// there are a few parts; fewer rows are read on the calling thread alone.
constexpr size_t kRowsPerPart = 8192;

// The non-empty data rows, in order: the text of each and the number of its
// data element (empty elements count, as a message names the element).
struct RowTexts {
    std::vector<const char*> text;
    std::vector<int> element;
    int elements = 0;
};

RowTexts gatherRows(xml_node logData) {
    RowTexts rows;
    for (xml_node d = logData.first_child(); d; d = d.next_sibling()) {
        if (!named(d, "data"))
            continue;
        ++rows.elements;
        const char* line = d.child_value();
        if (*line) {
            rows.text.push_back(line);
            rows.element.push_back(rows.elements);
        }
    }
    return rows;
}

// What one part of the rows found: values counted and the longest text of
// each column, and the first fault (the worker threads only note it; the
// message is written once all are done).
struct PartResult {
    std::vector<int> count;
    std::vector<int> textSize;
    enum class Fault { None, MoreValues, NotNumber } fault = Fault::None;
    size_t faultRow = 0;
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

// Reads rows [from, to) into their cells. The cells start out missing (null,
// 0, no text): only a reading is written.
void readPart(const RowTexts& rows, size_t from, size_t to, const std::vector<CellSink>& sinks, PartResult& out) {
    const size_t n = sinks.size();
    out.count.assign(n, 0);
    out.textSize.assign(n, 0);
    // A text repeated from the row before (an activity code, a status) shares
    // the text read there instead of holding a copy of its own.
    std::vector<std::string_view> lastToken(n);
    std::vector<const QString*> lastText(n, nullptr);
    for (size_t r = from; r < to; ++r) {
        const char* p = rows.text[r];
        for (size_t k = 0;; ++k) {
            const char* const begin = p;
            while (*p && *p != ',')
                ++p;
            const std::string_view token(begin, size_t(p - begin));
            if (k >= n) {
                if (!isBlank(token)) {
                    out.fault = PartResult::Fault::MoreValues;
                    out.faultRow = r;
                    return;
                }
            } else if (!token.empty()) {
                const CellSink& col = sinks[k];
                const std::string_view t = trimmed(token);
                if (col.number) {
                    if (!readNumberCell(col, t, r, out.count[k])) {
                        out.fault = PartResult::Fault::NotNumber;
                        out.faultRow = r;
                        out.faultColumn = k;
                        out.faultToken.assign(t);
                        return;
                    }
                } else if (t.empty() || col.nullText.empty() || t != col.nullText) {
                    // Kept as it stands, blanks and all; only a text with more than blanks counts.
                    QString& cell = col.texts[r];
                    if (lastText[k] && lastToken[k] == token) {
                        cell = *lastText[k];
                    } else {
                        cell = QString::fromUtf8(token.data(), qsizetype(token.size()));
                        lastToken[k] = token;
                        lastText[k] = &cell;
                    }
                    out.textSize[k] = std::max(out.textSize[k], int(cell.size()));
                    col.nulls[r] = 0;
                    out.count[k] += !t.empty();
                }
            }
            if (!*p)
                break;
            ++p;
        }
    }
}

// Sizes every column to the rows, all cells missing, the columns shared out
// over the threads so that the pages of the cells are cleared side by side.
void sizeColumns(std::vector<Column>& columns, size_t rows, int threads) {
    std::atomic<bool> stop{false};
    data::runParts(columns.size(), threads, stop, [&](size_t i) {
        Column& col = columns[i];
        if (col.number)
            col.values.resize(rows, 0.0);
        else
            col.texts.resize(rows);
        col.nulls.resize(rows, 1);
    });
}

Status readRows(xml_node logData, Parsed& p, const WitsmlProgress& progress) {
    const RowTexts rows = gatherRows(logData);
    const size_t total = rows.text.size();
    const size_t parts = std::max<size_t>(1, (total + kRowsPerPart - 1) / kRowsPerPart);
    const int threads = parts < 4 ? 1 : data::partThreads(parts);
    sizeColumns(p.columns, total, threads);
    const std::vector<CellSink> sinks = sinksOf(p.columns);

    std::vector<PartResult> results(parts);
    std::atomic<bool> stop{false};
    std::atomic<size_t> partsDone{0};
    auto report = [&](size_t done) {
        const int element = done >= total ? rows.elements : rows.element[done];
        progress(tr("Data Records") + u':' + data::inttext(int(done), 6), element, rows.elements);
    };
    size_t reported = 0;
    data::runParts(
        parts, threads, stop,
        [&](size_t i) {
            PartResult& res = results[i];
            readPart(rows, i * kRowsPerPart, std::min(total, (i + 1) * kRowsPerPart), sinks, res);
            if (res.fault != PartResult::Fault::None)
                stop = true;
            partsDone.fetch_add(1);
        },
        [&] {
            // Between two parts of its own the calling thread tells how far all have come.
            const size_t done = std::min(total, partsDone.load() * kRowsPerPart);
            if (progress && done < total && done / size_t(kProgressRows) > reported / size_t(kProgressRows)) {
                reported = done;
                report(done);
            }
        });
    // Parts go out in order: the first part with a fault holds the first faulty row.
    for (const PartResult& res : results) {
        if (res.fault == PartResult::Fault::None)
            continue;
        const int element = rows.element[res.faultRow];
        if (res.fault == PartResult::Fault::MoreValues)
            return Status::error(rowMessage(tr("More values than curves"), element));
        const QString token = QString::fromUtf8(res.faultToken.data(), qsizetype(res.faultToken.size()));
        return Status::error(rowMessage(QStringLiteral("'") + token + QStringLiteral("' ") +
                                            tr("is not a number of curve") + u' ' + p.columns[res.faultColumn].mnemonic,
                                        element));
    }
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

Status parseLog(QByteArray& bytes, Parsed& p, const WitsmlProgress& progress) {
    pugi::xml_document doc;
    // No DOCTYPE is read (the parser passes over it and expands no entity of its own).
    const unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_embed_pcdata;
    pugi::xml_parse_result res = doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()), flags);
    if (!res)
        return Status::error(tr("The file is not a readable XML document") + QStringLiteral(": ") +
                             QString::fromLatin1(res.description()) + QStringLiteral(" (") + tr("at byte") + u' ' +
                             QString::number(res.offset) + u')');
    xml_node log = findLog(doc);
    if (!log)
        return Status::error(tr("The file holds no WITSML log"));
    readHeader(log, p);
    readCurves(log, p);
    xml_node logData = childNamed(log, "logData");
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
    return readRows(logData, p, progress);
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

} // namespace

Status readWitsmlBytes(QByteArray bytes, const QString& nameForMessages, WitsmlLog& log,
                       const WitsmlProgress& progress) {
    Parsed p;
    Status st = parseLog(bytes, p, progress);
    if (!st)
        return Status::error(tr("WITSML file") + u' ' + nameForMessages + QStringLiteral(": ") + st.message() +
                             QStringLiteral(". ") + tr("Nothing was loaded."));
    bytes = QByteArray(); // the document's text is no longer needed
    fillHeader(p, log.hdr);
    fillCurves(p, log.curves);
    fillData(p, log.data);
    return Status::success();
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
    QByteArray bytes = f.readAll();
    f.close();
    return readWitsmlBytes(std::move(bytes), path, log, progress);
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
