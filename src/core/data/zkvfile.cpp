#include "data/zkvfile.h"

#include "data/datasetcolumn.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <strings.h>
#include <unordered_map>

namespace zelkor::data {

namespace {

// --- Reading ----------------------------------------------------------------

struct PacketField {
    FieldDef def;
    std::string attr;            // the attribute name in ROW elements
    bool singleByteText = false; // bin.hex SUBTYPE Text
};

FieldType typeFromPacket(const std::string& t, const std::string& subtype, bool& known, bool& singleByte) {
    known = true;
    singleByte = false;
    if (t == "string")
        return FieldType::String;
    if (t == "string.uni")
        return FieldType::WideString;
    if (t == "boolean")
        return FieldType::Boolean;
    if (t == "i4" || t == "i2" || t == "i8" || t == "ui1" || t == "ui2" || t == "ui4" || t == "i1")
        return FieldType::Integer;
    if (t == "r8" || t == "r4" || t == "fixed" || t == "fixedFMT")
        return FieldType::Float;
    if (t == "date")
        return FieldType::Date;
    if (t == "dateTime")
        return FieldType::DateTime;
    if (t == "time")
        return FieldType::Time;
    if (t == "bin.hex" && (subtype == "WideText" || subtype == "Text")) {
        singleByte = subtype == "Text";
        return FieldType::Memo;
    }
    known = false;
    return FieldType::Unknown;
}

constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
constexpr qint64 kMsecsPerDay = 86400000;

bool parseDigits(const char*& p, int n, int& out) {
    out = 0;
    for (int i = 0; i < n; ++i) {
        if (*p < '0' || *p > '9')
            return false;
        out = out * 10 + (*p++ - '0');
    }
    return true;
}

// yyyymmdd
bool parseDate(const char*& p, QDate& d) {
    int y, m, dd;
    if (!parseDigits(p, 4, y) || !parseDigits(p, 2, m) || !parseDigits(p, 2, dd))
        return false;
    d = QDate(y, m, dd);
    return d.isValid();
}

// hh:nn:ss[mmm]
bool parseTime(const char*& p, QTime& t) {
    int h, n, s, ms = 0;
    if (!parseDigits(p, 2, h) || *p++ != ':' || !parseDigits(p, 2, n) || *p++ != ':' || !parseDigits(p, 2, s))
        return false;
    if (*p >= '0' && *p <= '9') {
        const char* q = p;
        if (!parseDigits(q, 3, ms))
            ms = 0;
        p = q;
    }
    t = QTime(h, n, s, ms);
    return t.isValid();
}

// A value text into the column; false when it does not read as the field's type.
bool storeValue(Dataset::Column& c, size_t row, const char* v, bool singleByte) {
    size_t len = std::strlen(v);
    switch (c.type) {
    case FieldType::Float: {
        // Numbers are read whole and without regard to locale.
        const char* b = v;
        while (*b == ' ')
            ++b;
        const char* e = v + len;
        while (e > b && e[-1] == ' ')
            --e;
        if (b < e && *b == '+')
            ++b;
        double d = 0;
        auto r = std::from_chars(b, e, d);
        if (r.ec != std::errc() || r.ptr != e)
            return false;
        c.f[row] = d;
        c.null[row] = 0;
        return true;
    }
    case FieldType::Integer: {
        const char* b = v;
        const char* e = v + len;
        if (b < e && *b == '+')
            ++b;
        long long i = 0;
        auto r = std::from_chars(b, e, i);
        if (r.ec != std::errc() || r.ptr != e)
            return false;
        c.n[row] = qint32(i);
        c.null[row] = 0;
        return true;
    }
    case FieldType::Boolean: {
        if (strcasecmp(v, "TRUE") == 0)
            c.n[row] = 1;
        else if (strcasecmp(v, "FALSE") == 0)
            c.n[row] = 0;
        else
            return false;
        c.null[row] = 0;
        return true;
    }
    case FieldType::Date: {
        QDate d;
        const char* p = v;
        if (!parseDate(p, d))
            return false;
        c.n[row] = d.toJulianDay();
        c.null[row] = 0;
        return true;
    }
    case FieldType::DateTime: {
        QDate d;
        QTime t(0, 0);
        const char* p = v;
        if (!parseDate(p, d))
            return false;
        if (*p == 'T' && !parseTime(++p, t))
            return false;
        // Milliseconds since the epoch in UTC, computed directly (no time zone work).
        c.n[row] = (d.toJulianDay() - kEpochJulianDay) * kMsecsPerDay + t.msecsSinceStartOfDay();
        c.null[row] = 0;
        return true;
    }
    case FieldType::Time: {
        QTime t;
        const char* p = v;
        if (!parseTime(p, t))
            return false;
        c.n[row] = t.msecsSinceStartOfDay();
        c.null[row] = 0;
        return true;
    }
    case FieldType::Memo: {
        QByteArray raw = QByteArray::fromBase64(QByteArray(v, int(len)));
        if (singleByte) {
            c.s[row] = QString::fromLatin1(raw);
        } else {
            if (raw.size() % 2 != 0)
                return false;
            c.s[row] = QString(reinterpret_cast<const QChar*>(raw.constData()), raw.size() / 2);
        }
        c.null[row] = 0;
        return true;
    }
    default: {
        // Most texts are plain ASCII: those skip the UTF-8 decoder.
        bool ascii = true;
        for (size_t i = 0; i < len && ascii; ++i)
            ascii = static_cast<unsigned char>(v[i]) < 0x80;
        c.s[row] = ascii ? QString::fromLatin1(v, qsizetype(len)) : QString::fromUtf8(v, qsizetype(len));
        c.null[row] = 0;
        return true;
    }
    }
}

} // namespace

namespace {

constexpr unsigned kParseFlags = pugi::parse_escapes | pugi::parse_eol;

Status damaged(const QString& name, const QString& why) {
    return Status::error(QStringLiteral("The table file %1 is damaged: %2").arg(name, why));
}

// The field list of a packet.
Status readFields(pugi::xml_node packet, const QString& name, std::vector<PacketField>& pf) {
    pugi::xml_node fieldsNode = packet.child("METADATA").child("FIELDS");
    if (!fieldsNode)
        return damaged(name, QStringLiteral("it holds no field list"));
    for (pugi::xml_node f : fieldsNode.children("FIELD")) {
        PacketField p;
        std::string attr = f.attribute("attrname").value();
        std::string fieldname = f.attribute("fieldname").value();
        if (attr.empty())
            return damaged(name, QStringLiteral("a field has no name"));
        p.attr = attr;
        p.def.name = QString::fromUtf8(fieldname.empty() ? attr.c_str() : fieldname.c_str());
        std::string type = f.attribute("fieldtype").value();
        bool known = true;
        p.def.type = typeFromPacket(type, f.attribute("SUBTYPE").value(), known, p.singleByteText);
        if (!known)
            p.def.packetType = QString::fromUtf8(type.c_str());
        int width = f.attribute("WIDTH").as_int(0);
        if (p.def.type == FieldType::WideString)
            width /= 2;
        if (p.def.type == FieldType::String || p.def.type == FieldType::WideString)
            p.def.size = std::max(width, 0);
        pf.push_back(std::move(p));
    }
    return Status::success();
}

// Fills a dataset from ROW elements, one parent (or one chunk) at a time.
class RowReader {
public:
    RowReader(const std::vector<PacketField>& pf, Dataset& ds, const QString& name) : pf_(pf), ds_(ds), name_(name) {
        for (int i = 0; i < int(pf.size()); ++i) {
            byAttr_.emplace(pf_[size_t(i)].attr, i);
            cols_.push_back(&ds.column(i));
        }
    }

    Status read(pugi::xml_node parent) {
        const int nf = int(pf_.size());
        for (pugi::xml_node r = parent.child("ROW"); r; r = r.next_sibling("ROW")) {
            ++line_;
            pugi::xml_attribute a = r.first_attribute();
            // A change log may be kept in the file: deleted rows and the originals of
            // modified rows are not part of the table.
            if (a && std::strcmp(a.name(), "RowState") == 0) {
                int st = a.as_int(0);
                if (st & 3)
                    continue;
                a = a.next_attribute();
            }
            int row = ds_.appendRaw();
            int hint = 0;
            for (; a; a = a.next_attribute()) {
                const char* an = a.name();
                int fi = -1;
                if (hint < nf && pf_[size_t(hint)].attr == an) {
                    fi = hint;
                } else {
                    auto it = byAttr_.find(std::string_view(an));
                    if (it != byAttr_.end())
                        fi = it->second;
                }
                if (fi < 0)
                    continue; // RowState elsewhere, or an attribute of no field
                hint = fi + 1;
                if (!storeValue(*cols_[size_t(fi)], size_t(row), a.value(), pf_[size_t(fi)].singleByteText))
                    return damaged(name_, QStringLiteral("row %1, field %2 holds \"%3\"")
                                              .arg(qint64(line_))
                                              .arg(pf_[size_t(fi)].def.name, QString::fromUtf8(a.value()).left(40)));
            }
        }
        return Status::success();
    }

private:
    const std::vector<PacketField>& pf_;
    Dataset& ds_;
    QString name_;
    std::unordered_map<std::string_view, int> byAttr_;
    std::vector<Dataset::Column*> cols_;
    size_t line_ = 0;
};

void defineLike(const std::vector<PacketField>& pf, Dataset& tmp) {
    tmp.clearFields();
    for (const PacketField& p : pf)
        tmp.addField(p.def);
    tmp.createDataSet();
}

// The whole packet as one document: exact validation, used whenever the file
// is not laid out the plain way the fast reader below expects.
Status readWhole(QByteArray& bytes, const QString& name, Dataset& tmp) {
    pugi::xml_document doc;
    // Character references are decoded; no DTD or entity of the file is ever read.
    pugi::xml_parse_result res = doc.load_buffer_inplace(bytes.data(), size_t(bytes.size()), kParseFlags);
    if (!res)
        return damaged(
            name, QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(res.description())).arg(qint64(res.offset)));
    pugi::xml_node packet = doc.child("DATAPACKET");
    if (!packet)
        return damaged(name, QStringLiteral("it holds no data packet"));
    std::vector<PacketField> pf;
    Status s = readFields(packet, name, pf);
    if (!s)
        return s;
    defineLike(pf, tmp);
    RowReader reader(pf, tmp, name);
    return reader.read(packet.child("ROWDATA"));
}

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    return v;
}

// The plain layout (what we and the original program write): the metadata,
// then the rows. The rows are parsed in chunks of a few megabytes as XML
// fragments, so a table of a million rows never needs a document tree of
// twenty million attributes at once. Returns false (without a message) when
// the layout is not the plain one; the caller then reads the whole document.
bool readChunked(QByteArray& bytes, const QString& name, Dataset& tmp, Status& result) {
    const std::string_view all(bytes.constData(), size_t(bytes.size()));
    const size_t meta = all.find("<METADATA");
    const size_t metaEnd = all.find("</METADATA>");
    const size_t rowsTag = all.find("<ROWDATA>");
    const size_t rowsEnd = all.rfind("</ROWDATA>");
    if (meta == std::string_view::npos || metaEnd == std::string_view::npos || rowsTag == std::string_view::npos ||
        rowsEnd == std::string_view::npos || !(meta < metaEnd && metaEnd < rowsTag && rowsTag < rowsEnd))
        return false;
    // Around the pieces only the declaration, the packet's tags and white space may stand.
    const std::string_view head = all.substr(0, meta);
    const size_t packetOpen = head.find("<DATAPACKET");
    if (packetOpen == std::string_view::npos || head.find("<!") != std::string_view::npos ||
        head.find("<", packetOpen + 1) != std::string_view::npos)
        return false;
    if (!trimmed(all.substr(metaEnd + 11, rowsTag - metaEnd - 11)).empty())
        return false;
    if (trimmed(all.substr(rowsEnd + 10)) != "</DATAPACKET>")
        return false;
    const size_t rowsBegin = rowsTag + 9;
    const std::string_view rows = all.substr(rowsBegin, rowsEnd - rowsBegin);
    if (rows.find("<!") != std::string_view::npos || rows.find("<?") != std::string_view::npos)
        return false; // comments or CDATA: leave them to the whole-document reader

    // The metadata alone.
    std::string metaText(all.substr(meta, metaEnd + 11 - meta));
    pugi::xml_document metaDoc;
    if (!metaDoc.load_buffer_inplace(metaText.data(), metaText.size(), kParseFlags))
        return false;
    std::vector<PacketField> pf;
    // readFields expects the packet element: the metadata is its child here.
    {
        pugi::xml_document holder;
        pugi::xml_node packet = holder.append_child("DATAPACKET");
        packet.append_copy(metaDoc.child("METADATA"));
        result = readFields(packet, name, pf);
        if (!result)
            return true;
    }
    defineLike(pf, tmp);
    RowReader reader(pf, tmp, name);

    constexpr size_t kChunk = 4 << 20;
    char* base = bytes.data() + rowsBegin;
    size_t pos = 0;
    while (pos < rows.size()) {
        size_t end = rows.size();
        if (rows.size() - pos > kChunk) {
            size_t cut = rows.find("<ROW", pos + kChunk);
            if (cut != std::string_view::npos)
                end = cut;
        }
        pugi::xml_document chunk;
        pugi::xml_parse_result res =
            chunk.load_buffer_inplace(base + pos, end - pos, kParseFlags | pugi::parse_fragment);
        if (!res) {
            result = damaged(name, QStringLiteral("%1 at offset %2")
                                       .arg(QString::fromUtf8(res.description()))
                                       .arg(qint64(rowsBegin + pos + size_t(res.offset))));
            return true;
        }
        result = reader.read(chunk);
        if (!result)
            return true;
        pos = end;
    }
    result = Status::success();
    return true;
}

} // namespace

Status readPacketBytes(QByteArray bytes, const QString& name, Dataset& ds) {
    Dataset tmp(ds.name());
    Status s;
    // The chunked reader touches the bytes only once it is sure of the layout;
    // otherwise the whole-document reader gets them as they were.
    if (!readChunked(bytes, name, tmp, s)) {
        s = readWhole(bytes, name, tmp);
    } else if (!s) {
        return s;
    }
    if (!s)
        return s;
    tmp.invalidateOrder();
    // Hand the result over in one step, so a failure above leaves ds untouched.
    ds.takeFrom(tmp);
    return Status::success();
}

Status readPacket(const QString& path, Dataset& ds) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Status::error(QStringLiteral("Cannot open the table file %1: %2").arg(path, f.errorString()));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Status::error(QStringLiteral("Cannot read the table file %1: %2").arg(path, f.errorString()));
    return readPacketBytes(std::move(bytes), path, ds);
}

// --- Writing ----------------------------------------------------------------

namespace {

// An output buffer of one megabyte written through a cursor and handed to a
// sink whenever it fills: a table of a million rows streams to the file
// without a second copy of its text in memory.
class Out {
public:
    using Sink = std::function<bool(const char*, size_t)>;
    explicit Out(Sink sink) : sink_(std::move(sink)) { buf_.resize(kSize); }
    Out& raw(std::string_view s) {
        need(s.size());
        std::memcpy(&buf_[n_], s.data(), s.size());
        n_ += s.size();
        return *this;
    }
    Out& ch(char c) {
        need(1);
        buf_[n_++] = c;
        return *this;
    }
    Out& num(long long v) {
        need(24);
        auto r = std::to_chars(&buf_[n_], &buf_[n_] + 24, v);
        n_ = size_t(r.ptr - buf_.data());
        return *this;
    }
    Out& dbl(double v) {
        need(40);
        char* b = &buf_[n_];
        auto r = std::to_chars(b, b + 40, v); // shortest text that reads back exactly
        for (char* p = b; p < r.ptr; ++p)
            if (*p == 'e')
                *p = 'E';
        n_ = size_t(r.ptr - buf_.data());
        return *this;
    }
    Out& pad(int v, int width) {
        char tmp[16];
        int n = 0;
        bool neg = v < 0;
        unsigned u = neg ? unsigned(-v) : unsigned(v);
        do {
            tmp[n++] = char('0' + u % 10);
            u /= 10;
        } while (u && n < 15);
        while (n < width && n < 15)
            tmp[n++] = '0';
        need(size_t(n) + 1);
        if (neg)
            buf_[n_++] = '-';
        while (n > 0)
            buf_[n_++] = tmp[--n];
        return *this;
    }
    // Text as an attribute value: everything outside printable ASCII as a
    // character reference, so the file is plain ASCII whatever reads it.
    Out& text(const QString& s) {
        const QChar* p = s.constData();
        const qsizetype n = s.size();
        for (qsizetype i = 0; i < n; ++i) {
            char16_t c = p[i].unicode();
            if (c >= 0x20 && c < 0x7f) {
                switch (c) {
                case '&':
                    raw("&amp;");
                    break;
                case '<':
                    raw("&lt;");
                    break;
                case '>':
                    raw("&gt;");
                    break;
                case '"':
                    raw("&quot;");
                    break;
                case '\'':
                    raw("&apos;");
                    break;
                default:
                    ch(char(c));
                }
                continue;
            }
            char32_t cp = c;
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
                cp = QChar::surrogateToUcs4(c, p[i + 1].unicode());
                ++i;
            }
            // XML 1.0 cannot carry most control characters even as references.
            if (cp < 0x20 && cp != 9 && cp != 10 && cp != 13)
                cp = 0xFFFD;
            raw("&#");
            num((long long)cp);
            ch(';');
        }
        return *this;
    }
    // Hands what is buffered to the sink; false once any write failed.
    bool flush() {
        if (n_ > 0 && ok_)
            ok_ = sink_(buf_.data(), n_);
        n_ = 0;
        return ok_;
    }

private:
    static constexpr size_t kSize = 1 << 20;
    void need(size_t k) {
        if (n_ + k <= buf_.size())
            return;
        flush();
        if (k > buf_.size())
            buf_.resize(k);
    }
    Sink sink_;
    std::string buf_;
    size_t n_ = 0;
    bool ok_ = true;
};

const char* packetType(FieldType t) {
    switch (t) {
    case FieldType::String:
        return "string";
    case FieldType::WideString:
        return "string.uni";
    case FieldType::Boolean:
        return "boolean";
    case FieldType::Integer:
        return "i4";
    case FieldType::Float:
        return "r8";
    case FieldType::Date:
        return "date";
    case FieldType::DateTime:
        return "dateTime";
    case FieldType::Time:
        return "time";
    case FieldType::Memo:
        return "bin.hex";
    case FieldType::Unknown:
        break;
    }
    return "string";
}

bool validXmlName(const QString& n) {
    if (n.isEmpty() || !(n[0].isLetter() || n[0] == '_') || n[0].unicode() > 0x7f)
        return false;
    for (QChar c : n)
        if (c.unicode() > 0x7f || !(c.isLetterOrNumber() || c == '_' || c == '-' || c == '.'))
            return false;
    return !n.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

QString encodedName(const QString& n) {
    QString out;
    for (int i = 0; i < n.size(); ++i) {
        QChar c = n[i];
        bool ok = c.unicode() < 0x80 && (c.isLetter() || c == '_' || (i > 0 && (c.isDigit() || c == '-' || c == '.')));
        if (ok)
            out += c;
        else
            out += QStringLiteral("_x%1_").arg(int(c.unicode()), 4, 16, QChar('0'));
    }
    if (out.isEmpty())
        out = QStringLiteral("_x0020_");
    return out;
}

void writeTime(Out& o, int msecs) {
    o.pad(msecs / 3600000, 2).ch(':').pad(msecs / 60000 % 60, 2).ch(':').pad(msecs / 1000 % 60, 2).pad(msecs % 1000, 3);
}

void writeDate(Out& o, const QDate& d) {
    o.pad(d.year(), 4).pad(d.month(), 2).pad(d.day(), 2);
}

} // namespace

namespace {

bool writeTo(const Dataset& ds, const Out::Sink& sink) {
    Out o(sink);
    const int nf = ds.fieldCount();
    const int rows = ds.active() ? ds.physicalCount() : 0;
    o.raw("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">\n<METADATA>\n<FIELDS>\n");
    std::vector<std::string> attrs;
    for (const FieldDef& d : ds.fieldDefs()) {
        bool valid = validXmlName(d.name);
        QString attr = valid ? d.name : encodedName(d.name);
        attrs.push_back(attr.toStdString());
        o.raw("<FIELD attrname=\"").text(attr).ch('"');
        if (!valid)
            o.raw(" fieldname=\"").text(d.name).ch('"');
        o.raw(" fieldtype=\"");
        if (d.type == FieldType::Unknown && !d.packetType.isEmpty())
            o.text(d.packetType);
        else
            o.raw(packetType(d.type));
        o.ch('"');
        if (d.type == FieldType::String)
            o.raw(" WIDTH=\"").num(std::max(d.size, 1)).ch('"');
        else if (d.type == FieldType::WideString)
            o.raw(" WIDTH=\"").num(2LL * std::max(d.size, 1)).ch('"');
        else if (d.type == FieldType::Memo)
            o.raw(" SUBTYPE=\"WideText\"");
        o.raw("/>\n");
    }
    o.raw("</FIELDS>\n<PARAMS/>\n</METADATA>\n<ROWDATA>\n");
    std::vector<const Dataset::Column*> cols;
    for (int f = 0; f < nf; ++f)
        cols.push_back(&ds.column(f));
    for (int r = 0; r < rows; ++r) {
        o.raw("<ROW");
        for (int f = 0; f < nf; ++f) {
            const Dataset::Column& c = *cols[size_t(f)];
            if (c.null[size_t(r)])
                continue;
            if (c.type == FieldType::Float && !std::isfinite(c.f[size_t(r)]))
                continue; // not representable in the packet: written as null
            o.ch(' ').raw(attrs[size_t(f)]).raw("=\"");
            switch (c.type) {
            case FieldType::Float:
                o.dbl(c.f[size_t(r)]);
                break;
            case FieldType::Integer:
                o.num(c.n[size_t(r)]);
                break;
            case FieldType::Boolean:
                o.raw(c.n[size_t(r)] ? "TRUE" : "FALSE");
                break;
            case FieldType::Date:
                writeDate(o, QDate::fromJulianDay(c.n[size_t(r)]));
                break;
            case FieldType::DateTime: {
                qint64 ms = c.n[size_t(r)];
                qint64 days = ms >= 0 ? ms / kMsecsPerDay : -((-ms + kMsecsPerDay - 1) / kMsecsPerDay);
                writeDate(o, QDate::fromJulianDay(days + kEpochJulianDay));
                o.ch('T');
                writeTime(o, int(ms - days * kMsecsPerDay));
                break;
            }
            case FieldType::Time:
                writeTime(o, int(c.n[size_t(r)]));
                break;
            case FieldType::Memo: {
                const QString& s = c.s[size_t(r)];
                QByteArray raw(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
                o.raw(raw.toBase64().toStdString());
                break;
            }
            default:
                o.text(c.s[size_t(r)]);
            }
            o.ch('"');
        }
        o.raw("/>\n");
    }
    o.raw("</ROWDATA>\n</DATAPACKET>\n");
    return o.flush();
}

} // namespace

QByteArray packetBytes(const Dataset& ds) {
    QByteArray out;
    writeTo(ds, [&out](const char* p, size_t n) {
        out.append(p, qsizetype(n));
        return true;
    });
    return out;
}

Status writePacket(const Dataset& ds, const QString& path) {
    const QString tmp = path + QStringLiteral(".tmp");
    {
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Status::error(QStringLiteral("Cannot write the table file %1: %2").arg(path, f.errorString()));
        bool ok = writeTo(ds, [&f](const char* p, size_t n) { return f.write(p, qint64(n)) == qint64(n); });
        ok = ok && f.flush();
        f.close();
        if (!ok || f.error() != QFileDevice::NoError) {
            QFile::remove(tmp);
            return Status::error(QStringLiteral("Cannot write the table file %1: %2").arg(path, f.errorString()));
        }
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tmp);
        return Status::error(QStringLiteral("Cannot replace the table file %1").arg(path));
    }
    return Status::success();
}

} // namespace zelkor::data
