#include "data/zkvfile.h"

#include "data/sink.h"

#include "data/datasetcolumn.h"
#include "data/parallel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelkor::data {

namespace {

// --- Reading ----------------------------------------------------------------

// No table definition holds more fields than this; a packet claiming more is
// damaged (or made to exhaust memory).
constexpr int kMaxFields = 350;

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

// Characters an XML document may carry, as text or as a reference.
bool xmlChar(char32_t c) {
    return c == 9 || c == 10 || c == 13 || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// One reference after "&" at p (p < e); its length through ";" and its
// character, or 0 when the text is no reference (it is then kept as it stands).
size_t reference(const char* p, const char* e, char32_t& c) {
    static const struct {
        const char* text;
        char c;
    } named[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    const size_t left = size_t(e - p);
    for (const auto& n : named) {
        const size_t k = std::strlen(n.text);
        if (left >= k && std::memcmp(p, n.text, k) == 0) {
            c = char32_t(n.c);
            return k;
        }
    }
    if (left < 3 || *p != '#')
        return 0;
    const bool hex = p[1] == 'x';
    const char* q = p + (hex ? 2 : 1);
    const char* digits = q;
    uint64_t v = 0;
    for (; q < e && *q != ';'; ++q) {
        int d;
        if (*q >= '0' && *q <= '9')
            d = *q - '0';
        else if (hex && *q >= 'a' && *q <= 'f')
            d = *q - 'a' + 10;
        else if (hex && *q >= 'A' && *q <= 'F')
            d = *q - 'A' + 10;
        else
            return 0;
        v = v * (hex ? 16 : 10) + uint64_t(d);
        if (v > 0x10FFFF)
            v = 0x110000; // out of range; keeps counting digits without overflow
    }
    if (q == e || q == digits)
        return 0;
    // A reference to a character XML cannot carry (a null, most control
    // characters, a lone surrogate, U+FFFE/U+FFFF) reads as the replacement
    // character, as the writer writes it.
    c = xmlChar(char32_t(v)) ? char32_t(v) : 0xFFFD;
    return size_t(q + 1 - p);
}

// An attribute value as written in the file, with its references decoded and
// its line ends read as "\n". The text itself when there is nothing to decode.
std::string_view decodeValue(std::string_view raw, std::string& buf) {
    size_t i = 0;
    for (; i < raw.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(raw[i]);
        if (ch == '&' || ch < 0x20)
            break;
    }
    if (i == raw.size())
        return raw;
    buf.assign(raw.data(), i);
    const char* e = raw.data() + raw.size();
    for (const char* p = raw.data() + i; p < e; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '&') {
            char32_t c = 0;
            if (size_t k = reference(p + 1, e, c)) {
                appendUtf8(buf, c);
                p += k;
                continue;
            }
            buf += '&';
        } else if (ch == '\r') {
            buf += '\n';
            if (p + 1 < e && p[1] == '\n')
                ++p;
        } else if (ch < 0x20 && ch != '\t' && ch != '\n') {
            appendUtf8(buf, 0xFFFD);
        } else {
            buf += char(ch);
        }
    }
    return buf;
}

bool parseDigits(const char*& p, const char* e, int n, int& out) {
    out = 0;
    for (int i = 0; i < n; ++i) {
        if (p == e || *p < '0' || *p > '9')
            return false;
        out = out * 10 + (*p++ - '0');
    }
    return true;
}

// yyyymmdd as its Julian day. The rows of a log mostly share their date with
// the row before: the last date this thread read is kept with its day.
bool parseDate(const char*& p, const char* e, qint64& day) {
    struct Last {
        char text[8];
        qint64 day = 0;
        bool set = false;
    };
    thread_local Last last;
    if (last.set && e - p >= 8 && std::memcmp(p, last.text, 8) == 0) {
        p += 8;
        day = last.day;
        return true;
    }
    const char* const text = p;
    int y, m, dd;
    if (!parseDigits(p, e, 4, y) || !parseDigits(p, e, 2, m) || !parseDigits(p, e, 2, dd))
        return false;
    const QDate d(y, m, dd);
    if (!d.isValid())
        return false;
    std::memcpy(last.text, text, 8);
    last.day = day = d.toJulianDay();
    last.set = true;
    return true;
}

// hh:nn:ss[mmm] as milliseconds since midnight.
bool parseTime(const char*& p, const char* e, int& msecs) {
    int h, n, s, ms = 0;
    if (!parseDigits(p, e, 2, h) || p == e || *p++ != ':' || !parseDigits(p, e, 2, n) || p == e || *p++ != ':' ||
        !parseDigits(p, e, 2, s))
        return false;
    if (p < e && *p >= '0' && *p <= '9') {
        const char* q = p;
        if (!parseDigits(q, e, 3, ms))
            ms = 0;
        p = q;
    }
    if (h > 23 || n > 59 || s > 59) // digits: never negative; three of them: below 1000
        return false;
    msecs = ((h * 60 + n) * 60 + s) * 1000 + ms;
    return true;
}

bool equalsNoCase(std::string_view v, const char* word) {
    const size_t n = std::strlen(word);
    return v.size() == n && strncasecmp(v.data(), word, n) == 0;
}

inline void setFloat(Dataset::Column& c, size_t row, double d) {
    // "nan" and "inf" (any case, signed) name no value: missing, as the writer
    // writes a value that is not finite.
    c.f[row] = std::isfinite(d) ? d : 0.0;
    c.null[row] = std::isfinite(d) ? 0 : 1;
}

// A number text into a Float column; false when it is no number. Numbers
// are read whole and without regard to locale.
inline bool storeFloat(Dataset::Column& c, size_t row, std::string_view v) {
    const char* b = v.data();
    const char* e = b + v.size();
    while (b < e && *b == ' ')
        ++b;
    while (e > b && e[-1] == ' ')
        --e;
    if (b < e && *b == '+')
        ++b;
    double d = 0;
    auto r = std::from_chars(b, e, d);
    if (r.ec != std::errc() || r.ptr != e)
        return false;
    setFloat(c, row, d);
    return true;
}

// A decoded value text into the column; false when it does not read as the field's type.
bool storeValue(Dataset::Column& c, size_t row, std::string_view v, bool singleByte) {
    const char* const end = v.data() + v.size();
    switch (c.type) {
    case FieldType::Float:
        return storeFloat(c, row, v);
    case FieldType::Integer: {
        const char* b = v.data();
        if (b < end && *b == '+')
            ++b;
        long long i = 0;
        auto r = std::from_chars(b, end, i);
        if (r.ec != std::errc() || r.ptr != end || i < INT32_MIN || i > INT32_MAX)
            return false; // beyond the field's 32 bits: refused, never wrapped
        c.n[row] = qint32(i);
        c.null[row] = 0;
        return true;
    }
    case FieldType::Boolean: {
        if (equalsNoCase(v, "TRUE"))
            c.n[row] = 1;
        else if (equalsNoCase(v, "FALSE"))
            c.n[row] = 0;
        else
            return false;
        c.null[row] = 0;
        return true;
    }
    case FieldType::Date: {
        qint64 day;
        const char* p = v.data();
        if (!parseDate(p, end, day))
            return false;
        c.n[row] = day;
        c.null[row] = 0;
        return true;
    }
    case FieldType::DateTime: {
        qint64 day;
        int ms = 0;
        const char* p = v.data();
        if (!parseDate(p, end, day))
            return false;
        if (p < end && *p == 'T' && !parseTime(++p, end, ms))
            return false;
        // Milliseconds since the epoch in UTC, computed directly (no time zone work).
        c.n[row] = (day - kEpochJulianDay) * kMsecsPerDay + ms;
        c.null[row] = 0;
        return true;
    }
    case FieldType::Time: {
        int ms;
        const char* p = v.data();
        if (!parseTime(p, end, ms))
            return false;
        c.n[row] = ms;
        c.null[row] = 0;
        return true;
    }
    case FieldType::Memo: {
        QByteArray raw = QByteArray::fromBase64(QByteArray(v.data(), qsizetype(v.size())));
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
        for (size_t i = 0; i < v.size() && ascii; ++i)
            ascii = static_cast<unsigned char>(v[i]) < 0x80;
        if (ascii) {
            c.s[row] = QString::fromLatin1(v.data(), qsizetype(v.size()));
        } else {
            QString s = QString::fromUtf8(v.data(), qsizetype(v.size()));
            for (QChar& ch : s)
                if (ch.unicode() >= 0xFFFE)
                    ch = QChar(0xFFFD); // not a character XML may carry
            c.s[row] = std::move(s);
        }
        c.null[row] = 0;
        return true;
    }
    }
}

// The memory a row takes in the column store, for the bound on what a file may claim.
size_t rowBytes(const std::vector<PacketField>& pf) {
    size_t n = sizeof(int); // the row id
    for (const PacketField& p : pf)
        n += 1 + (p.def.type == FieldType::Float ? sizeof(double)
                  : isTextType(p.def.type)       ? sizeof(QString)
                                                 : sizeof(qint64));
    return n;
}

// The most rows a file of this size may hold: a file of a few hundred
// kilobytes must not make the program take gigabytes.
size_t maxRows(const std::vector<PacketField>& pf, size_t fileBytes) {
    const size_t budget = std::max<size_t>(size_t(128) << 20, fileBytes * 64);
    return std::min<size_t>(budget / rowBytes(pf), size_t(std::numeric_limits<int>::max()));
}

Status damaged(const QString& name, const QString& why) {
    return Status::error(data::translatetext(QStringLiteral("The table file %1 is damaged: %2")).arg(name, why));
}

Status tooLarge(const QString& name) {
    return damaged(name, QStringLiteral("its rows would need far more memory than a table of its size"));
}

// References and line ends in attribute values are decoded by decodeValue, the
// same way on every path; no DTD or entity of the file is ever read.
constexpr unsigned kParseFlags = pugi::parse_minimal;

std::string decoded(pugi::xml_attribute a) {
    std::string buf;
    return std::string(decodeValue(a.value(), buf));
}

// The field list of a packet.
Status readFields(pugi::xml_node packet, const QString& name, std::vector<PacketField>& pf) {
    pugi::xml_node fieldsNode = packet.child("METADATA").child("FIELDS");
    if (!fieldsNode)
        return damaged(name, QStringLiteral("it holds no field list"));
    for (pugi::xml_node f : fieldsNode.children("FIELD")) {
        if (pf.size() >= size_t(kMaxFields))
            return damaged(name, QStringLiteral("it has more than %1 fields").arg(kMaxFields));
        PacketField p;
        std::string attr = decoded(f.attribute("attrname"));
        std::string fieldname = decoded(f.attribute("fieldname"));
        if (attr.empty())
            return damaged(name, QStringLiteral("a field has no name"));
        p.attr = attr;
        p.def.name = QString::fromUtf8(fieldname.empty() ? attr.c_str() : fieldname.c_str());
        std::string type = decoded(f.attribute("fieldtype"));
        bool known = true;
        p.def.type = typeFromPacket(type, decoded(f.attribute("SUBTYPE")), known, p.singleByteText);
        if (!known) {
            // Kept as it stands, a leading byte order mark included: dropped, it
            // could make the type a known one when the file is written again.
            const bool bom = type.rfind("\xEF\xBB\xBF", 0) == 0;
            p.def.packetType =
                (bom ? QString(QChar(0xFEFF)) : QString()) + QString::fromUtf8(type.c_str() + (bom ? 3 : 0));
        }
        int width = 0;
        {
            const std::string w = decoded(f.attribute("WIDTH"));
            width = int(std::strtol(w.c_str(), nullptr, 10));
        }
        if (p.def.type == FieldType::WideString)
            width /= 2;
        if (p.def.type == FieldType::String || p.def.type == FieldType::WideString)
            p.def.size = std::max(width, 0);
        pf.push_back(std::move(p));
    }
    return Status::success();
}

void defineLike(const std::vector<PacketField>& pf, Dataset& tmp) {
    tmp.clearFields();
    for (const PacketField& p : pf)
        tmp.addField(p.def);
    tmp.createDataSet();
}

// Finds the field of an attribute name: the field after the last one is tried
// first, as rows list their values in field order.
class FieldLookup {
public:
    explicit FieldLookup(const std::vector<PacketField>& pf) : pf_(pf) {
        for (int i = 0; i < int(pf.size()); ++i)
            byAttr_.emplace(pf_[size_t(i)].attr, i);
    }
    int find(std::string_view an, int hint) const {
        if (hint < int(pf_.size()) && pf_[size_t(hint)].attr == an)
            return hint;
        auto it = byAttr_.find(an);
        return it == byAttr_.end() ? -1 : it->second;
    }

private:
    const std::vector<PacketField>& pf_;
    std::unordered_map<std::string_view, int> byAttr_;
};

// The whole packet as one document: every layout and every damage, with the
// exact message. Reads the ROW elements one after another into tmp.
Status readWhole(QByteArray& bytes, const QString& name, size_t fileBytes, Dataset& tmp) {
    pugi::xml_document doc;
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
    const FieldLookup lookup(pf);
    std::vector<Dataset::Column*> cols;
    for (int i = 0; i < int(pf.size()); ++i)
        cols.push_back(&tmp.column(i));
    const size_t limit = maxRows(pf, fileBytes);
    std::string buf;
    size_t line = 0;
    for (pugi::xml_node r = packet.child("ROWDATA").child("ROW"); r; r = r.next_sibling("ROW")) {
        ++line;
        pugi::xml_attribute a = r.first_attribute();
        // A change log may be kept in the file: deleted rows and the originals of
        // modified rows are not part of the table.
        if (a && std::strcmp(a.name(), "RowState") == 0) {
            if (std::atoi(decoded(a).c_str()) & 3)
                continue;
            a = a.next_attribute();
        }
        if (size_t(tmp.physicalCount()) >= limit)
            return tooLarge(name);
        const int row = tmp.appendRaw();
        int hint = 0;
        for (; a; a = a.next_attribute()) {
            const int fi = lookup.find(a.name(), hint);
            if (fi < 0)
                continue; // RowState elsewhere, or an attribute of no field
            hint = fi + 1;
            const std::string_view v = decodeValue(a.value(), buf);
            if (!storeValue(*cols[size_t(fi)], size_t(row), v, pf[size_t(fi)].singleByteText))
                return damaged(
                    name, QStringLiteral("row %1, field %2 holds \"%3\"")
                              .arg(qint64(line))
                              .arg(pf[size_t(fi)].def.name, QString::fromUtf8(v.data(), qsizetype(v.size())).left(40)));
        }
    }
    return Status::success();
}

// --- The fast reader ----------------------------------------------------------
//
// For the plain layout (what we and the original program write: the metadata,
// then one ROW element after another and nothing else), the rows are read
// without a document tree. The row section is cut into pieces at "<", the
// rows of each piece counted, the columns sized once, and the pieces parsed on
// one thread per core straight into their rows. Whatever is not plain (a
// comment, a change log, a value holding "<", damage of any kind) gives the
// file back to the whole-document reader, so the result never depends on
// which reader read it.

// What a character may be in the markup of a plain file, looked up per byte.
enum : uint8_t { kSpace = 1, kNameStart = 2, kNameChar = 4 };
constexpr std::array<uint8_t, 256> charClasses() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
        const bool name = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
        t[size_t(c)] = uint8_t((space ? kSpace : 0) | (start ? kNameStart : 0) | (name ? kNameChar : 0));
    }
    return t;
}
constexpr std::array<uint8_t, 256> kCharClasses = charClasses();

inline bool isSpace(char c) {
    return kCharClasses[static_cast<unsigned char>(c)] & kSpace;
}
inline bool isNameStart(char c) {
    return kCharClasses[static_cast<unsigned char>(c)] & kNameStart;
}
inline bool isNameChar(char c) {
    return kCharClasses[static_cast<unsigned char>(c)] & kNameChar;
}

// The text of a file and where its parts lie.
struct Plain {
    std::string_view all;
    size_t metaEnd = 0;   // just past "</METADATA>"
    size_t rowsBegin = 0; // just past "<ROWDATA>"
    size_t rowsEnd = 0;   // at "</ROWDATA>"
};

bool findPlain(std::string_view all, Plain& p) {
    // The packet ends in "</ROWDATA>", blanks, "</DATAPACKET>" and blanks:
    // read from the end, so that a file of another kind is not searched through.
    size_t end = all.size();
    while (end > 0 && isSpace(all[end - 1]))
        --end;
    if (end < 13 || all.substr(end - 13, 13) != "</DATAPACKET>")
        return false;
    end -= 13;
    while (end > 0 && isSpace(all[end - 1]))
        --end;
    if (end < 10 || all.substr(end - 10, 10) != "</ROWDATA>")
        return false;
    const size_t rowsEnd = end - 10;
    const size_t meta = all.find("<METADATA");
    const size_t metaEnd = all.find("</METADATA>");
    const size_t rowsTag = all.find("<ROWDATA>");
    if (meta == std::string_view::npos || metaEnd == std::string_view::npos || rowsTag == std::string_view::npos ||
        rowsEnd == std::string_view::npos || !(meta < metaEnd && metaEnd < rowsTag && rowsTag < rowsEnd))
        return false;
    // Before the metadata only a declaration and the packet's tag, in plain
    // ASCII (any other encoding is the document reader's to convert).
    const std::string_view head = all.substr(0, meta);
    const size_t packetOpen = head.find("<DATAPACKET");
    if (packetOpen == std::string_view::npos || head.find("<!") != std::string_view::npos ||
        head.find('<', packetOpen + 1) != std::string_view::npos || head.find("encoding") != std::string_view::npos)
        return false;
    for (size_t i = head.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; i < head.size(); ++i)
        if (static_cast<unsigned char>(head[i]) >= 0x80 || head[i] == 0)
            return false;
    for (size_t i = metaEnd + 11; i < rowsTag; ++i)
        if (!isSpace(all[i]))
            return false;
    p.all = all;
    p.metaEnd = metaEnd + 11;
    p.rowsBegin = rowsTag + 9;
    p.rowsEnd = rowsEnd;
    return true;
}

// The field list of a plain file: the head and metadata with an empty row
// section, read as a document of their own by the same rules as the whole file.
bool plainFields(const Plain& p, const QString& name, std::vector<PacketField>& pf) {
    std::string skeleton(p.all.substr(0, p.metaEnd));
    skeleton += "<ROWDATA></ROWDATA></DATAPACKET>";
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(skeleton.data(), skeleton.size(), kParseFlags))
        return false;
    pugi::xml_node packet = doc.child("DATAPACKET");
    return packet && readFields(packet, name, pf).ok();
}

// One piece of the row section: [begin, end) of the file, its first row.
struct Piece {
    size_t begin = 0, end = 0;
    size_t rows = 0, firstRow = 0;
};

// The characters that end the run of plain characters in a value quoted with
// " or ': the quote, "<", "&" and control characters.
using StopTable = std::array<bool, 256>;
constexpr StopTable stopTable(char quote) {
    StopTable t{};
    for (int c = 0; c < 0x20; ++c)
        t[size_t(c)] = c != '\t' && c != '\n';
    t[size_t(quote)] = t['<'] = t['&'] = true;
    return t;
}
constexpr StopTable kStopsDouble = stopTable('"');
constexpr StopTable kStopsSingle = stopTable('\'');

// Passes over the plain characters of a value from p: to the first one of
// stops, or to e. Sixteen bytes at a time where the text reaches that far
// (the row section is always followed by the packet's closing tags).
const char* skipPlain(const char* p, const char* e, char quote, const StopTable& stops) {
#if defined(__SSE2__)
    const __m128i q = _mm_set1_epi8(quote), lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&');
    const __m128i ctl = _mm_set1_epi8(0x1F);
    while (e - p >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, q), _mm_cmpeq_epi8(x, lt)),
                         _mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(_mm_max_epu8(x, ctl), ctl)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask == 0) {
            p += 16;
            continue;
        }
        p += __builtin_ctz(unsigned(mask));
        if (stops[static_cast<unsigned char>(*p)])
            return p;
        ++p; // a tab or a line feed: plain after all
    }
#else
    (void)quote;
#endif
    while (p < e && !stops[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// Parses the rows of one piece into their rows of the columns. False when the
// text is not plain rows, or a value does not read.
bool parsePiece(std::string_view text, const Piece& piece, const std::vector<PacketField>& pf,
                const FieldLookup& lookup, const std::vector<Dataset::Column*>& cols) {
    const char* p = text.data() + piece.begin;
    const char* const e = text.data() + piece.end;
    std::string buf;
    const int nf = int(pf.size());
    // Field names that read as one name in the markup (the others are never
    // compared whole: the scan decides what they are); those of up to seven
    // characters as one word.
    struct Name {
        bool whole = false;
        size_t size = 0;
        uint64_t word = 0, mask = 0;
    };
    std::vector<Name> names(pf.size());
    for (size_t i = 0; i < pf.size(); ++i) {
        const std::string& a = pf[i].attr;
        Name& nm = names[i];
        nm.whole = !a.empty() && isNameStart(a[0]) && std::all_of(a.begin(), a.end(), isNameChar);
        nm.size = a.size();
        if (std::endian::native == std::endian::little && nm.whole && a.size() < 8) {
            std::memcpy(&nm.word, a.data(), a.size());
            nm.mask = (uint64_t(1) << (8 * a.size())) - 1;
        }
    }
    size_t row = piece.firstRow;
    const size_t lastRow = piece.firstRow + piece.rows;
    for (;;) {
        while (p < e && isSpace(*p))
            ++p;
        if (p == e)
            break;
        if (e - p < 4 || std::memcmp(p, "<ROW", 4) != 0 || row == lastRow)
            return false;
        p += 4;
        int hint = 0;
        for (;;) {
            if (p == e)
                return false;
            if (*p == '/') {
                if (++p == e || *p != '>')
                    return false;
                ++p;
                break;
            }
            if (!isSpace(*p))
                return false; // attributes are set apart by white space
            while (p < e && isSpace(*p))
                ++p;
            if (p == e)
                return false;
            if (*p == '/')
                continue;
            const char* n = p;
            if (!isNameStart(*p))
                return false;
            // Rows list their values in field order: the name expected next
            // is compared whole before the name is scanned character by character.
            int fi = -1;
            if (hint < nf && names[size_t(hint)].whole) {
                const Name& nm = names[size_t(hint)];
                const size_t k = nm.size;
                bool same;
                if (nm.mask != 0 && e - p >= 8) {
                    uint64_t w;
                    std::memcpy(&w, p, 8);
                    same = (w & nm.mask) == nm.word;
                } else {
                    same = size_t(e - p) > k && std::memcmp(p, pf[size_t(hint)].attr.data(), k) == 0;
                }
                if (same && size_t(e - p) > k && !isNameChar(p[k])) {
                    fi = hint;
                    p += k;
                }
            }
            if (fi < 0)
                while (p < e && isNameChar(*p))
                    ++p;
            const std::string_view an(n, size_t(p - n));
            while (p < e && isSpace(*p))
                ++p;
            if (p == e || *p != '=')
                return false;
            ++p;
            while (p < e && isSpace(*p))
                ++p;
            if (p == e || (*p != '"' && *p != '\''))
                return false;
            const char q = *p++;
            // A number of a Float field (what most rows are made of) is read
            // straight from the file: it ends at the quote or it is read again
            // below like any value.
            if (fi >= 0 && cols[size_t(fi)]->type == FieldType::Float && an != "RowState") {
                double d;
                const auto r = std::from_chars(p, e, d);
                if (r.ec == std::errc() && r.ptr < e && *r.ptr == q) {
                    setFloat(*cols[size_t(fi)], row, d);
                    p = r.ptr + 1;
                    hint = fi + 1;
                    continue;
                }
            }
            const char* v = p;
            // Plain characters are passed over a table look-up at a time.
            const auto& stops = q == '"' ? kStopsDouble : kStopsSingle;
            bool plain = true;
            for (;;) {
                p = skipPlain(p, e, q, stops);
                if (p == e)
                    return false;
                if (*p == q)
                    break;
                if (*p == '<' || *p == 0)
                    return false; // the rows would not be counted right
                plain = false;    // a reference or a control character to decode
                ++p;
            }
            const std::string_view raw(v, size_t(p - v));
            ++p;
            if (an == "RowState")
                return false; // a change log: the document reader sorts it out
            if (fi < 0)
                fi = lookup.find(an, hint);
            if (fi < 0)
                continue;
            hint = fi + 1;
            Dataset::Column& col = *cols[size_t(fi)];
            if (plain && col.type == FieldType::Float) {
                if (!storeFloat(col, row, raw))
                    return false;
            } else if (!storeValue(col, row, plain ? raw : decodeValue(raw, buf), pf[size_t(fi)].singleByteText)) {
                return false;
            }
        }
        ++row;
    }
    return row == lastRow;
}

// Tells the system about a part of a mapped file: it is about to be read (its
// pages are made ready in one call, not faulted in one by one), or it was read
// and may leave memory.
enum class Reading { Begins, Done };
using MapAdvice = std::function<void(size_t begin, size_t end, Reading)>;

// Runs work(i) for i in [0, n) on up to `threads` threads; stops handing out
// work once stop is set.
// Memory running out in a part stops the others and is thrown again here, on
// the calling thread, where the read turns it into a message.
void runParallel(size_t n, int threads, std::atomic<bool>& stop, const std::function<void(size_t)>& work) {
    runPartsOrThrow(n, std::max(threads, 1), stop, work);
}

size_t countRows(std::string_view all, const Piece& piece) {
    size_t rows = 0;
    const char* p = all.data() + piece.begin;
    const char* const e = all.data() + piece.end;
    while ((p = static_cast<const char*>(std::memchr(p, '<', size_t(e - p)))) != nullptr) {
        ++rows;
        ++p;
    }
    return rows;
}

// Makes the column pages of rows [from, to) ready, as far as the columns hold them.
void prepareRows(const std::vector<Dataset::Column*>& cols, size_t from, size_t to) {
    for (Dataset::Column* c : cols) {
        auto prepare = [from, to](const auto& v) {
            const size_t end = std::min(to, v.capacity());
            if (end > from)
                prepareCellPages(v.data() + from, (end - from) * sizeof(v[0]));
        };
        prepare(c->f);
        prepare(c->n);
        prepare(c->null);
    }
}

// One thread reads the pieces in turn, each counted just before it is parsed,
// so that its text comes from memory once and is parsed from the cache. The
// columns are reserved for the rows the first piece lets expect and grow
// further if need be; their pages are made ready a stretch of rows ahead.
bool readInTurn(std::string_view all, std::vector<Piece>& pieces, const std::vector<PacketField>& pf,
                const MapAdvice& advise, Dataset& tmp) {
    constexpr size_t kStretch = size_t(1) << 15; // rows
    const size_t limit = maxRows(pf, all.size());
    const size_t rowsBytes = pieces.empty() ? 0 : pieces.back().end - pieces.front().begin;
    defineLike(pf, tmp);
    std::vector<Dataset::Column*> cols;
    for (int i = 0; i < int(pf.size()); ++i)
        cols.push_back(&tmp.column(i));
    const FieldLookup lookup(pf);
    size_t total = 0, ready = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& piece = pieces[i];
        if (advise)
            advise(piece.begin, piece.end, Reading::Begins);
        piece.rows = countRows(all, piece);
        piece.firstRow = total;
        total += piece.rows;
        if (total > limit)
            return false; // the document reader tells what is wrong
        if (i == 0 && pieces.size() > 1) {
            const double perByte = double(piece.rows) / double(std::max<size_t>(piece.end - piece.begin, 1));
            tmp.reserve(int(std::min<double>(double(limit), perByte * double(rowsBytes) * 1.02 + 16)));
        }
        if (total > ready) {
            ready = total + kStretch;
            prepareRows(cols, piece.firstRow, ready);
        }
        tmp.setPhysicalCount(int(total));
        const bool ok = parsePiece(all, piece, pf, lookup, cols);
        if (advise)
            advise(piece.begin, piece.end, Reading::Done);
        if (!ok)
            return false;
    }
    return true;
}

// --- What a packet may be, seen before it is read whole -------------------------
//
// The document reader needs the file in memory, and pugixml's tree beside it.
// A file that is no packet (a picture, a log, bytes of nothing) is refused at
// the first bytes that show it, so that it is never copied or parsed whole.

// A packet in another encoding than ASCII or UTF-8 (UTF-16 or UTF-32, told by
// its first bytes): pugixml converts those, and the checks below cannot read them.
bool otherEncoding(std::string_view all) {
    const auto at = [&](size_t i) { return i < all.size() ? static_cast<unsigned char>(all[i]) : 0x100u; };
    return (at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) == '<') ||
           (at(0) == '<' && at(1) == 0) || (at(0) == 0 && at(1) == 0 && at(2) == 0 && at(3) == '<') ||
           (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF);
}

// The first bytes of a value, for a message: printable ASCII as it stands,
// other bytes in hex.
QString shownBytes(std::string_view all, size_t at) {
    QString out;
    for (size_t i = at; i < all.size() && i < at + 16; ++i) {
        const auto c = static_cast<unsigned char>(all[i]);
        out += c >= 0x20 && c < 0x7F ? QString(QChar(c)) : QStringLiteral("\\x%1").arg(c, 2, 16, QChar('0'));
    }
    return out;
}

Status notAPacketAt(const QString& name, std::string_view all, size_t at, const QString& what) {
    return damaged(name, QStringLiteral("%1 at offset %2 (\"%3\")").arg(what).arg(qint64(at)).arg(shownBytes(all, at)));
}

// Where the declarations, comments and document type before the root element
// end; npos when one of them does not end.
size_t prologEnd(std::string_view all, size_t p) {
    for (;;) {
        while (p < all.size() && isSpace(all[p]))
            ++p;
        if (all.substr(p, 2) == "<?") {
            const size_t e = all.find("?>", p + 2);
            if (e == std::string_view::npos)
                return e;
            p = e + 2;
        } else if (all.substr(p, 4) == "<!--") {
            const size_t e = all.find("-->", p + 4);
            if (e == std::string_view::npos)
                return e;
            p = e + 3;
        } else if (all.substr(p, 9) == "<!DOCTYPE") {
            // An internal subset between brackets may hold ">".
            const size_t gt = all.find('>', p), open = all.find('[', p);
            size_t e = gt;
            if (open != std::string_view::npos && open < gt) {
                const size_t close = all.find(']', open);
                e = close == std::string_view::npos ? close : all.find('>', close);
            }
            if (e == std::string_view::npos)
                return e;
            p = e + 1;
        } else {
            return p;
        }
    }
}

// The file begins as a packet: its root element is DATAPACKET.
Status checkPacketStart(std::string_view all, const QString& name) {
    if (all.empty())
        return damaged(name, QStringLiteral("it is empty"));
    if (otherEncoding(all))
        return Status::success();
    const size_t bom = all.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const size_t root = prologEnd(all, bom);
    if (root == std::string_view::npos)
        return damaged(name, QStringLiteral("its declarations never end"));
    constexpr std::string_view kRoot = "<DATAPACKET";
    if (all.substr(root, kRoot.size()) != kRoot ||
        (root + kRoot.size() < all.size() && !isSpace(all[root + kRoot.size()]) && all[root + kRoot.size()] != '>' &&
         all[root + kRoot.size()] != '/'))
        return notAPacketAt(name, all, root, QStringLiteral("it is not a table file: no data packet begins"));
    return Status::success();
}

// Past the packet's start, a packet is elements and white space: no text
// between elements, and no byte 0 anywhere. Checked over the mapped file
// before the document reader copies it, so that a file of some other kind
// behind a packet's first line is refused where it begins, and holds no memory.
Status checkMarkupOnly(std::string_view all, const QString& name) {
    if (otherEncoding(all))
        return Status::success();
    const char* const d = all.data();
    const size_t n = all.size();
    const auto zeroAt = [&](size_t at) {
        return notAPacketAt(name, all, at, QStringLiteral("it holds a byte 0, which no table file holds,"));
    };
    const auto zeroIn = [&](size_t from, size_t to) -> size_t {
        const void* z = std::memchr(d + from, 0, to - from);
        return z ? size_t(static_cast<const char*>(z) - d) : std::string_view::npos;
    };
    const size_t bom = all.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    size_t p = prologEnd(all, bom);
    if (p != std::string_view::npos)
        if (const size_t z = zeroIn(0, p); z != std::string_view::npos)
            return zeroAt(z);
    // Past the packet's end the document reader reads nothing (it ends at a
    // byte 0 too): what stands there is its to judge.
    int depth = 0;
    while (p != std::string_view::npos && p < n) {
        if (isSpace(d[p])) {
            ++p;
            continue;
        }
        if (d[p] == 0)
            return zeroAt(p);
        if (d[p] != '<')
            return notAPacketAt(name, all, p, QStringLiteral("it holds text where only elements may stand"));
        const size_t at = p;
        std::string_view end = ">";
        if (all.substr(p, 4) == "<!--")
            end = "-->";
        else if (all.substr(p, 2) == "<?")
            end = "?>";
        else if (all.substr(p, 2) == "<!")
            return notAPacketAt(name, all, p, QStringLiteral("it holds text where only elements may stand"));
        if (end != ">") {
            p = all.find(end, p + 2);
            if (p == std::string_view::npos)
                return notAPacketAt(name, all, at, QStringLiteral("a comment or declaration never ends"));
            if (const size_t z = zeroIn(at, p); z != std::string_view::npos)
                return zeroAt(z);
            p += end.size();
            continue;
        }
        // A tag: to its ">", values in quotes passed over whole.
        const bool closing = p + 1 < n && d[p + 1] == '/';
        for (++p; p < n && d[p] != '>'; ++p) {
            if (d[p] == 0)
                return zeroAt(p);
            if (d[p] == '<')
                return notAPacketAt(name, all, at, QStringLiteral("an element never ends"));
            if (d[p] == '"' || d[p] == '\'') {
                const char q = d[p];
                size_t v = p + 1;
                while (v < n && d[v] != q && d[v] != 0)
                    ++v;
                if (v == n)
                    return notAPacketAt(name, all, p, QStringLiteral("a value never ends"));
                if (d[v] == 0)
                    return zeroAt(v);
                p = v;
            }
        }
        if (p >= n)
            return notAPacketAt(name, all, at, QStringLiteral("an element never ends"));
        depth += closing ? -1 : d[p - 1] == '/' ? 0 : 1;
        ++p;
        if (depth <= 0)
            break;
    }
    return Status::success();
}

// Reads a plain file into tmp. False (tmp in any state) when the file is not
// plain or the fast reader met anything it leaves to the document reader.
bool readFast(std::string_view all, const QString& name, const PacketReadOptions& opt, const MapAdvice& advise,
              Dataset& tmp) {
    Plain plain;
    if (!findPlain(all, plain))
        return false;
    // The rows are held to the plain layout below; the head and the metadata
    // to what the document reader would take.
    if (!checkMarkupOnly(all.substr(0, plain.metaEnd), name))
        return false;
    std::vector<PacketField> pf;
    if (!plainFields(plain, name, pf))
        return false;

    int threads = opt.threads > 0 ? opt.threads : int(std::thread::hardware_concurrency());
    threads = std::max(threads, 1);
    const size_t rowsBytes = plain.rowsEnd - plain.rowsBegin;
    size_t pieceBytes = opt.pieceBytes;
    // On one thread a piece is read twice in a row (counted, then parsed): it
    // is kept small enough to stay in the cache in between.
    if (pieceBytes == 0)
        pieceBytes = threads == 1 ? size_t(1) << 20
                                  : std::clamp<size_t>(rowsBytes / (size_t(threads) * 4), size_t(256) << 10,
                                                       size_t(8) << 20);
    // Pieces begin at a "<" (a row's start in a plain file).
    std::vector<Piece> pieces;
    for (size_t at = plain.rowsBegin; at < plain.rowsEnd;) {
        Piece piece;
        piece.begin = at;
        size_t cut = std::min(plain.rowsEnd, at + pieceBytes);
        if (cut < plain.rowsEnd) {
            const size_t lt = all.find('<', cut);
            cut = lt == std::string_view::npos || lt > plain.rowsEnd ? plain.rowsEnd : lt;
        }
        piece.end = cut;
        pieces.push_back(piece);
        at = cut;
    }

    if (threads == 1 || pieces.size() == 1)
        return readInTurn(all, pieces, pf, advise, tmp);

    // Count the rows of every piece, then size the columns once.
    std::atomic<bool> stop{false};
    runParallel(pieces.size(), threads, stop, [&](size_t i) {
        Piece& piece = pieces[i];
        piece.rows = countRows(all, piece);
        if (advise)
            advise(piece.begin, piece.end, Reading::Done);
    });
    size_t total = 0;
    for (Piece& piece : pieces) {
        piece.firstRow = total;
        total += piece.rows;
    }
    if (total > maxRows(pf, all.size()))
        return false; // the document reader tells what is wrong
    defineLike(pf, tmp);
    std::vector<Dataset::Column*> cols;
    for (int i = 0; i < int(pf.size()); ++i)
        cols.push_back(&tmp.column(i));
    // The columns' pages made ready on every thread: zeroing them is a
    // good part of the memory the read writes.
    for (Dataset::Column* c : cols)
        c->reserve(total);
    runParallel(cols.size(), threads, stop, [&](size_t i) {
        Dataset::Column* c = cols[i];
        prepareCellPages(c->f.data(), c->f.capacity() * sizeof(double));
        prepareCellPages(c->n.data(), c->n.capacity() * sizeof(qint64));
        prepareCellPages(c->null.data(), c->null.capacity());
    });
    tmp.setPhysicalCount(int(total));
    const FieldLookup lookup(pf);

    // Here the pages of a piece are faulted in as it is read: made ready in
    // advance, those of every thread's piece would be held at once.
    runParallel(pieces.size(), threads, stop, [&](size_t i) {
        if (!parsePiece(all, pieces[i], pf, lookup, cols))
            stop = true;
        if (advise)
            advise(pieces[i].begin, pieces[i].end, Reading::Done);
    });
    return !stop.load();
}

// Reads the packet into tmp, a dataset of its own: its fields and rows only.
Status readRows(std::string_view all, QByteArray* owned, const QString& name, const PacketReadOptions& opt,
                const MapAdvice& advise, Dataset& tmp) {
    if (Status s = checkPacketStart(all, name); !s)
        return s;
    bool fast = false;
    if (!opt.documentOnly)
        fast = readFast(all, name, opt, advise, tmp);
    if (opt.tookFastPath)
        *opt.tookFastPath = fast;
    if (!fast) {
        if (Status s = checkMarkupOnly(all, name); !s)
            return s;
        // The document reader parses in place: it needs bytes of its own.
        QByteArray copy;
        if (!owned) {
            copy = QByteArray(all.data(), qsizetype(all.size()));
            owned = &copy;
        }
        Status s = readWhole(*owned, name, all.size(), tmp);
        if (!s)
            return s;
    }
    return Status::success();
}

// The file's bytes, either mapped (read-only) or held in memory, read into ds.
Status readText(std::string_view all, QByteArray* owned, const QString& name, const PacketReadOptions& opt,
                const MapAdvice& advise, Dataset& ds) {
    Dataset tmp(ds.name());
    if (Status s = readRows(all, owned, name, opt, advise, tmp); !s)
        return s;
    // Hand the result over in one step, so a failure above leaves ds untouched.
    ds.takeFrom(tmp);
    return Status::success();
}

PacketReadOptions optionsFromEnvironment(PacketReadOptions o) {
    // For tests that run the whole suite through one reader; a caller's own
    // choice stands.
    if (o.threads != 0 || o.pieceBytes != 0 || o.documentOnly || o.tookFastPath)
        return o;
    if (qEnvironmentVariableIsSet("ZELKOR_ZKV_DOCUMENT_READER"))
        o.documentOnly = true;
    bool ok = false;
    const int piece = qEnvironmentVariableIntValue("ZELKOR_ZKV_PIECE_BYTES", &ok);
    if (ok && piece > 0 && o.pieceBytes == 0)
        o.pieceBytes = size_t(piece);
    return o;
}

} // namespace

// A mapped table file that another program shortens while it is read would
// stop the program with SIGBUS at the first page past the new end. While a
// file is read its mapping is registered here; a fault inside it gets a page
// of zeros in place of the missing one and marks the read as failed, so the
// reader finishes on harmless bytes and reports the file. Faults anywhere
// else go to the handler that was there before (or the default one).
namespace {

struct MappedRange {
    std::atomic<uintptr_t> begin{0}, end{0};
    std::atomic<bool> shortened{false};
};
constexpr int kMappedRanges = 64;
MappedRange g_mapped[kMappedRanges];
struct sigaction g_previousBus {};
uintptr_t g_pageSize = 4096;

void onBusError(int sig, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (MappedRange& r : g_mapped) {
        const uintptr_t b = r.begin.load(std::memory_order_acquire), e = r.end.load(std::memory_order_acquire);
        if (b != 0 && at >= b && at < e) {
            void* page = reinterpret_cast<void*>(at & ~(g_pageSize - 1));
            if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
                r.shortened.store(true, std::memory_order_release);
                return;
            }
        }
    }
    if ((g_previousBus.sa_flags & SA_SIGINFO) && g_previousBus.sa_sigaction) {
        g_previousBus.sa_sigaction(sig, info, context);
    } else if (g_previousBus.sa_handler != SIG_DFL && g_previousBus.sa_handler != SIG_IGN) {
        g_previousBus.sa_handler(sig);
    } else {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    }
}

// Registers a mapping for the time of one read.
class MappingGuard {
public:
    MappingGuard(const void* map, size_t size) {
        static std::once_flag installed;
        std::call_once(installed, [] {
            g_pageSize = uintptr_t(::sysconf(_SC_PAGESIZE));
            struct sigaction act {};
            act.sa_sigaction = onBusError;
            act.sa_flags = SA_SIGINFO | SA_NODEFER;
            sigemptyset(&act.sa_mask);
            ::sigaction(SIGBUS, &act, &g_previousBus);
        });
        const auto b = reinterpret_cast<uintptr_t>(map);
        for (MappedRange& r : g_mapped) {
            uintptr_t free = 0;
            if (r.begin.compare_exchange_strong(free, b)) {
                r.shortened.store(false);
                r.end.store(b + size, std::memory_order_release);
                range_ = &r;
                break;
            }
        }
    }
    ~MappingGuard() {
        if (range_) {
            range_->end.store(0);
            range_->begin.store(0, std::memory_order_release);
        }
    }
    MappingGuard(const MappingGuard&) = delete;
    MappingGuard& operator=(const MappingGuard&) = delete;
    // False when the file got shorter while it was read (or, with all ranges
    // taken by other reads, when the read could not be guarded: never here).
    bool shortened() const { return range_ && range_->shortened.load(std::memory_order_acquire); }

private:
    MappedRange* range_ = nullptr;
};

} // namespace

namespace {
Status outOfMemory(const QString& name) {
    return Status::error(
        data::translatetext(QStringLiteral("Cannot read the table file %1: there is not enough memory")).arg(name));
}
} // namespace

Status readPacketBytes(QByteArray bytes, const QString& name, Dataset& ds, const PacketReadOptions& options) {
    const PacketReadOptions opt = optionsFromEnvironment(options);
    try {
        return readText(std::string_view(bytes.constData(), size_t(bytes.size())), &bytes, name, opt, {}, ds);
    } catch (const std::bad_alloc&) {
        return outOfMemory(name); // the dataset is handed the rows only once all are read
    }
}

namespace {

constexpr char kTempSuffix[] = ".zkv.tmp";

// The file a save writes through a link: the one the link names.
QString linkTarget(const QString& path) {
    QString target = path;
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// Removes one temporary file of a save that never ended. A save holds a lock
// on its temporary file while it writes (released however it ends, kill -9
// included), so a file that can be locked is stale; one that cannot is being
// written and stays. Only a regular file is removed, never a link.
void removeIfStale(const QByteArray& name) {
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_ino == st.st_ino &&
        held.st_dev == st.st_dev)
        ::unlink(name.constData());
    ::close(fd);
}

} // namespace

void removestaletemp(const QString& path) {
    if (!path.endsWith(QLatin1String(".zkv"), Qt::CaseInsensitive))
        return;
    removeIfStale(QFile::encodeName(linkTarget(path)) + ".tmp");
}

void removestaletemps(const QString& dir) {
    const QByteArray base = QFile::encodeName(dir.endsWith(u'/') ? dir : dir + u'/');
    QDir d(dir);
    for (const QString& f : d.entryList({QStringLiteral("*") + QLatin1String(kTempSuffix)},
                                        QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive))
        if (f.size() > int(sizeof(kTempSuffix) - 1))
            removeIfStale(base + QFile::encodeName(f));
}

Status readPacket(const QString& path, Dataset& ds, const PacketReadOptions& options) {
    removestaletemp(path);
    const PacketReadOptions opt = optionsFromEnvironment(options);
    auto cannot = [&path](int err) {
        return Status::error(data::translatetext(QStringLiteral("Cannot open the table file %1: %2"))
                                 .arg(path, QString::fromLocal8Bit(std::strerror(err))));
    };
    // Not blocking on a FIFO or a device: only a regular file is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return cannot(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return cannot(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::error(
            data::translatetext(QStringLiteral("Cannot open the table file %1: it is not a regular file")).arg(path));
    }
    const size_t size = size_t(st.st_size);
    if (size == 0) {
        ::close(fd);
        return readText(std::string_view(), nullptr, path, opt, {}, ds);
    }
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    const int mapErr = errno;
    ::close(fd);
    if (map == MAP_FAILED)
        return Status::error(data::translatetext(QStringLiteral("Cannot read the table file %1: %2"))
                                 .arg(path, QString::fromLocal8Bit(std::strerror(mapErr))));
    ::madvise(map, size, MADV_SEQUENTIAL);
    const auto base = reinterpret_cast<uintptr_t>(map);
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // Pages read are let go at once: the file never sits in memory whole.
    const MapAdvice advise = [base, page](size_t begin, size_t end, Reading r) {
        if (r == Reading::Begins) {
#if defined(MADV_POPULATE_READ)
            // Past a shortened file's end this fails without a fault; the
            // read itself then meets the guarded fault.
            const uintptr_t b = (base + begin) & ~(page - 1);
            const uintptr_t e = base + end;
            if (e > b)
                ::madvise(reinterpret_cast<void*>(b), e - b, MADV_POPULATE_READ);
#endif
            return;
        }
        const uintptr_t b = (base + begin + page - 1) & ~(page - 1);
        const uintptr_t e = (base + end) & ~(page - 1);
        if (e > b)
            ::madvise(reinterpret_cast<void*>(b), e - b, MADV_DONTNEED);
    };
    Status s;
    try {
        const MappingGuard guard(map, size);
        if (opt.afterMap)
            opt.afterMap();
        Dataset read(ds.name());
        s = readRows(std::string_view(static_cast<const char*>(map), size), nullptr, path, opt, advise, read);
        if (guard.shortened())
            s = Status::error(
                data::translatetext(QStringLiteral("The table file %1 was shortened by another program while it was read"))
                    .arg(path));
        else if (s)
            ds.takeFrom(read);
    } catch (const std::bad_alloc&) {
        s = outOfMemory(path);
    }
    ::munmap(map, size);
    return s;
}

// --- Writing ----------------------------------------------------------------

namespace {

// The shortest text that reads back to v exactly as std::to_chars writes it,
// for the values tables mostly hold (0.001 <= |v| < 2^23 with at most eight
// decimals), without its general algorithm; 0 for any other value.
//
// M = v x 10^8 rounded is below 2^53, so M / 10^8 is one correctly rounded
// division: it gives v back exactly when the decimal M x 10^-8 reads as v.
// Below 2^23 one unit in the last place of v is under 10^-8, so no other
// decimal of at most eight places reads as v: M without its trailing zeros
// is the shortest text, and the only one of its length. Fixed notation is
// never longer than scientific here, but for whole numbers from 100,000 on
// (1e+05), which are left to the general path.
size_t shortDecimal(double v, char* out) {
    const double a = std::fabs(v);
    if (!(a >= 0.001 && a < 8388608.0))
        return 0;
    constexpr double kRound = 4503599627370496.0; // 2^52: adding and taking it rounds to a whole number
    const double m = (a * 1e8 + kRound) - kRound;
    if (m / 1e8 != a)
        return 0;
    const auto whole = uint64_t(m);
    const uint64_t ip = whole / 100000000, fp = whole % 100000000;
    if (fp == 0 && ip >= 100000)
        return 0;
    char* p = out;
    if (v < 0)
        *p++ = '-';
    p = std::to_chars(p, p + 8, ip).ptr;
    if (fp != 0) {
        // The eight decimals two at a time, then the trailing zeros dropped.
        static constexpr auto kPairs = [] {
            std::array<char, 200> t{};
            for (int i = 0; i < 100; ++i) {
                t[size_t(2 * i)] = char('0' + i / 10);
                t[size_t(2 * i + 1)] = char('0' + i % 10);
            }
            return t;
        }();
        const auto hi = uint32_t(fp / 10000), lo = uint32_t(fp % 10000);
        *p++ = '.';
        std::memcpy(p, &kPairs[2 * (hi / 100)], 2);
        std::memcpy(p + 2, &kPairs[2 * (hi % 100)], 2);
        std::memcpy(p + 4, &kPairs[2 * (lo / 100)], 2);
        std::memcpy(p + 6, &kPairs[2 * (lo % 100)], 2);
        p += 8;
        while (p[-1] == '0')
            --p;
    }
    return size_t(p - out);
}

// The shortest text that reads back to v, exponent as E; where it ends. At
// most 24 characters.
char* putDouble(char* p, double v) {
    if (const size_t k = shortDecimal(v, p))
        return p + k;
    const auto r = std::to_chars(p, p + 40, v);
    for (char* c = p; c < r.ptr; ++c)
        if (*c == 'e')
            *c = 'E';
    return r.ptr;
}

// v in decimals, with zeros in front up to `width` digits (at most 15), and a
// minus first when it is negative; where the text ends.
char* padded(char* p, int v, int width) {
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
    if (neg)
        *p++ = '-';
    while (n > 0)
        *p++ = tmp[--n];
    return p;
}

// An output buffer written through a cursor. Given a sink, it holds one
// megabyte and hands it to the sink whenever it fills: a table of a million
// rows streams to the file without a second copy of its text in memory.
// Without one it grows and keeps everything (a block of rows formatted apart).
class Out {
public:
    using Sink = std::function<bool(const char*, size_t)>;
    explicit Out(Sink sink) : sink_(std::move(sink)) { reserve(kSize); }
    Out() = default;
    Out& raw(std::string_view s) {
        need(s.size());
        std::memcpy(buf_.get() + n_, s.data(), s.size());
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
        auto r = std::to_chars(buf_.get() + n_, buf_.get() + n_ + 24, v);
        n_ = size_t(r.ptr - buf_.get());
        return *this;
    }
    // Room for k bytes at the cursor, to be written through the pointer and
    // then taken with took().
    char* room(size_t k) {
        need(k);
        return buf_.get() + n_;
    }
    void took(char* end) { n_ = size_t(end - buf_.get()); }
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
            // XML cannot carry most control characters, a lone surrogate or
            // U+FFFE/U+FFFF even as references: they are written (and read) as
            // the replacement character.
            if (!xmlChar(cp))
                cp = 0xFFFD;
            raw("&#");
            num((long long)cp);
            ch(';');
        }
        return *this;
    }
    // Hands what is buffered to the sink; false once any write failed.
    bool flush() {
        if (n_ > 0 && ok_ && sink_)
            ok_ = sink_(buf_.get(), n_);
        if (sink_)
            n_ = 0;
        return ok_;
    }
    // What a buffer without a sink holds.
    std::string_view held() const { return {buf_.get(), n_}; }
    // Empties a buffer without a sink, keeping its memory for the next block.
    void clear() { n_ = 0; }

private:
    static constexpr size_t kSize = 1 << 20;
    void reserve(size_t k) {
        // Not filled first: every byte is written before it is handed on.
        std::unique_ptr<char[]> b(new char[k]);
        if (n_ > 0)
            std::memcpy(b.get(), buf_.get(), n_);
        buf_ = std::move(b);
        cap_ = k;
    }
    void need(size_t k) {
        if (n_ + k <= cap_)
            return;
        if (!sink_) {
            reserve(std::max({n_ + k, 2 * cap_, kSize}));
            return;
        }
        flush();
        if (k > cap_)
            reserve(k);
    }
    Sink sink_;
    std::unique_ptr<char[]> buf_;
    size_t cap_ = 0;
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

// "hh:nn:ssmmm"; where it ends.
char* putTime(char* p, int msecs) {
    p = padded(p, msecs / 3600000, 2);
    *p++ = ':';
    p = padded(p, msecs / 60000 % 60, 2);
    *p++ = ':';
    p = padded(p, msecs / 1000 % 60, 2);
    return padded(p, msecs % 1000, 3);
}

// The text of a day ("yyyymmdd"), made once for a run of rows on the same day.
struct DayText {
    qint64 day = std::numeric_limits<qint64>::min();
    char text[48];
    size_t n = 0;
    std::string_view of(qint64 julianDay) {
        if (julianDay != day) {
            const QDate d = QDate::fromJulianDay(julianDay);
            char* p = padded(text, d.year(), 4);
            p = padded(p, d.month(), 2);
            n = size_t(padded(p, d.day(), 2) - text);
            day = julianDay;
        }
        return {text, n};
    }
};

} // namespace

namespace {

// Room enough for the text of any value but text and memo.
constexpr size_t kValueRoom = 64;

// The value of row r of a column whose text is bounded (any type but text
// and memo) at p; where it ends.
char* putValue(char* p, const Dataset::Column& c, size_t r, DayText& days) {
    switch (c.type) {
    case FieldType::Float:
        return putDouble(p, c.f[r]);
    case FieldType::Integer:
        return std::to_chars(p, p + 24, c.n[r]).ptr;
    case FieldType::Boolean:
        std::memcpy(p, c.n[r] ? "TRUE" : "FALSE", c.n[r] ? 4 : 5);
        return p + (c.n[r] ? 4 : 5);
    case FieldType::Date: {
        const std::string_view day = days.of(c.n[r]);
        std::memcpy(p, day.data(), day.size());
        return p + day.size();
    }
    case FieldType::DateTime: {
        const qint64 ms = c.n[r];
        const qint64 day = ms >= 0 ? ms / kMsecsPerDay : -((-ms + kMsecsPerDay - 1) / kMsecsPerDay);
        const std::string_view text = days.of(day + kEpochJulianDay);
        std::memcpy(p, text.data(), text.size());
        p += text.size();
        *p++ = 'T';
        return putTime(p, int(ms - day * kMsecsPerDay));
    }
    case FieldType::Time:
        return putTime(p, int(c.n[r]));
    default:
        return p;
    }
}

bool boundedText(FieldType t) {
    return !isTextType(t);
}

// The rows [r0, r1) of a table as ROW elements. A row of values of bounded
// text is written into room made once for it.
void writeRows(Out& o, const std::vector<const Dataset::Column*>& cols, const std::vector<std::string>& attrs, int r0,
               int r1) {
    const size_t nf = cols.size();
    std::vector<DayText> days(nf);
    // ` NAME="` of each field; a name of up to 24 characters is copied as a
    // whole padded piece of 32 bytes.
    struct Head {
        char text[32] = {};
        std::string whole;
    };
    std::vector<Head> heads(nf);
    bool bounded = true;
    size_t rowRoom = 16;
    for (size_t f = 0; f < nf; ++f) {
        heads[f].whole = ' ' + attrs[f] + "=\"";
        if (heads[f].whole.size() <= sizeof heads[f].text)
            std::memcpy(heads[f].text, heads[f].whole.data(), heads[f].whole.size());
        rowRoom += std::max(heads[f].whole.size(), sizeof heads[f].text) + kValueRoom + 1;
        bounded = bounded && boundedText(cols[f]->type);
    }
    auto putHead = [](char* p, const Head& h) {
        if (h.whole.size() <= sizeof h.text)
            std::memcpy(p, h.text, sizeof h.text);
        else
            std::memcpy(p, h.whole.data(), h.whole.size());
        return p + h.whole.size();
    };
    auto written = [](const Dataset::Column& c, size_t r) {
        // A number the packet cannot hold is written as null.
        return !c.null[r] && (c.type != FieldType::Float || std::isfinite(c.f[r]));
    };
    for (size_t r = size_t(r0); r < size_t(r1); ++r) {
        if (bounded) {
            char* p = o.room(rowRoom);
            std::memcpy(p, "<ROW", 4);
            p += 4;
            for (size_t f = 0; f < nf; ++f) {
                const Dataset::Column& c = *cols[f];
                if (!written(c, r))
                    continue;
                p = putValue(putHead(p, heads[f]), c, r, days[f]);
                *p++ = '"';
            }
            std::memcpy(p, "/>\n", 3);
            o.took(p + 3);
            continue;
        }
        o.raw("<ROW");
        for (size_t f = 0; f < nf; ++f) {
            const Dataset::Column& c = *cols[f];
            if (!written(c, r))
                continue;
            o.raw(heads[f].whole);
            if (boundedText(c.type)) {
                o.took(putValue(o.room(kValueRoom), c, r, days[f]));
            } else if (c.type == FieldType::Memo) {
                const QString& s = c.s[r];
                QByteArray raw(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
                o.raw(raw.toBase64().toStdString());
            } else {
                o.text(c.s[r]);
            }
            o.ch('"');
        }
        o.raw("/>\n");
    }
}

// Rows are formatted in blocks on the other cores while the calling thread
// hands the finished blocks to the sink in order, so formatting goes on while
// a block is written. At most a window of blocks is held at once. When no
// thread can be started the calling thread formats the blocks itself.
constexpr int kRowsPerBlock = 8192;

bool writeBlocks(const std::vector<const Dataset::Column*>& cols, const std::vector<std::string>& attrs, int rows,
                 int threads, const Out::Sink& sink, RowsInProgress* filling) {
    const int blocks = (rows + kRowsPerBlock - 1) / kRowsPerBlock;
    const int window = std::min(blocks, threads * 3);
    struct Slot {
        Out text;
        int block = -1; // the block it holds once formatted
    };
    std::vector<Slot> ready(static_cast<size_t>(window));
    std::mutex lock;
    std::condition_variable changed;
    int claimed = 0, written = 0;
    bool stop = false;
    // Under the lock: the next block to format, when its slot is free; -1 if none.
    auto claim = [&] {
        if (stop || claimed >= blocks || claimed >= written + window)
            return -1;
        return claimed++;
    };
    auto format = [&](std::unique_lock<std::mutex>& held, int b) {
        Slot& slot = ready[size_t(b % window)];
        held.unlock();
        slot.text.clear();
        const int r0 = b * kRowsPerBlock, r1 = std::min(rows, r0 + kRowsPerBlock);
        const bool final = !filling || filling->hold(r1);
        if (final) {
            writeRows(slot.text, cols, attrs, r0, r1);
            if (filling)
                filling->release();
        }
        held.lock();
        if (final)
            slot.block = b;
        else
            stop = true;
        changed.notify_all();
    };
    auto worker = [&] {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            changed.wait(held, [&] { return stop || claimed >= blocks || claimed < written + window; });
            const int b = claim();
            if (b < 0)
                return;
            format(held, b);
        }
    };
    std::vector<std::thread> pool;
    try {
        for (int t = 0; t < threads - 1 && t < blocks; ++t)
            pool.emplace_back(worker);
    } catch (const std::system_error&) {
        // Fewer threads: the calling thread does the rest.
    }
    bool ok = true;
    {
        std::unique_lock<std::mutex> held(lock);
        while (written < blocks) {
            if (stop) {
                ok = false;
                break;
            }
            Slot& slot = ready[size_t(written % window)];
            if (slot.block == written) {
                held.unlock();
                ok = sink(slot.text.held().data(), slot.text.held().size());
                held.lock();
                slot.block = -1;
                ++written;
                // A worker may have stopped meanwhile (the filling failed):
                // that stop holds whatever this block did.
                stop = stop || !ok;
                changed.notify_all();
                if (!ok)
                    break;
            } else if (const int b = pool.empty() ? claim() : -1; b >= 0) {
                format(held, b);
            } else {
                changed.wait(held);
            }
        }
        stop = true;
        changed.notify_all();
    }
    for (std::thread& t : pool)
        t.join();
    return ok;
}

bool writeTo(const Dataset& ds, const Out::Sink& sink, RowsInProgress* filling = nullptr) {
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
    const int threads = std::max(1, int(std::thread::hardware_concurrency()));
    if (threads == 1 || rows <= kRowsPerBlock) {
        if (filling && !filling->hold(rows))
            return false;
        writeRows(o, cols, attrs, 0, rows);
        if (filling)
            filling->release();
    } else if (!o.flush() || !writeBlocks(cols, attrs, rows, threads, sink, filling)) {
        return false;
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

namespace {

QString systemReason(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t k = ::write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += k;
        n -= size_t(k);
    }
    return true;
}

constexpr off_t kLargeFile = off_t(8) << 20;

// Closes fd on a thread of its own, or here when none can be started.
void closeLater(int fd) {
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

} // namespace

void RowsInProgress::rowsDone(int rows) {
    const std::lock_guard<std::mutex> held(lock_);
    done_ = std::max(done_, rows);
    changed_.notify_all();
}

void RowsInProgress::fail() {
    std::unique_lock<std::mutex> held(lock_);
    failed_ = true;
    changed_.notify_all();
    changed_.wait(held, [this] { return held_ == 0; });
}

bool RowsInProgress::hold(int end) {
    std::unique_lock<std::mutex> held(lock_);
    changed_.wait(held, [&] { return failed_ || done_ >= end; });
    if (failed_)
        return false;
    ++held_;
    return true;
}

void RowsInProgress::release() {
    const std::lock_guard<std::mutex> held(lock_);
    --held_;
    changed_.notify_all();
}

Status writePacket(const Dataset& ds, const QString& path, RowsInProgress* filling) {
    auto cannot = [&path](const QString& why) {
        return Status::error(data::translatetext(QStringLiteral("Cannot write the table file %1: %2")).arg(path, why));
    };
    // Through a link, the file it names is replaced and the link stays.
    const QString target = linkTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return cannot(QStringLiteral("it is not a regular file"));
    if (exists && ((old.st_mode & 0222) == 0 || ::access(targetName.constData(), W_OK) != 0))
        return cannot(QStringLiteral("it is read-only"));

    const QByteArray tmpName = targetName + ".tmp";
    // A link standing where the temporary file goes is not followed. The lock
    // is held while the file is written: a load or a directory opened
    // meanwhile sees that this temporary file is in use, not left over
    // (removestaletemp); a file removed as stale just before the lock was
    // taken is opened again.
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            return cannot(systemReason(errno));
        // A file system without locks writes unlocked; there no temporary
        // file can be locked by the cleaner either, so none is removed.
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat mine {
        }, named{};
        if (locked == 0 && ::fstat(fd, &mine) == 0 &&
            (::stat(tmpName.constData(), &named) != 0 || mine.st_ino != named.st_ino || mine.st_dev != named.st_dev)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return cannot(QStringLiteral("its temporary file could not be held"));
    int err = 0;
    off_t done = 0, handed = 0;
    const auto toFile = [fd, &err, &done, &handed](const char* p, size_t n) {
        if (!writeAll(fd, p, n)) {
            err = errno;
            return false;
        }
        done += off_t(n);
#if defined(SYNC_FILE_RANGE_WRITE)
        // A large file starts on its way to the disk while the rest is
        // formatted, so the sync at the end has little left to wait for.
        constexpr off_t kStretch = off_t(16) << 20;
        if (done - handed >= kStretch) {
            ::sync_file_range(fd, handed, done - handed, SYNC_FILE_RANGE_WRITE);
            handed = done;
        }
#endif
        return true;
    };
    bool ok = writeTo(ds, toFile, filling);
    if (ok && exists)
        ::fchmod(fd, old.st_mode & 07777); // the new file keeps the old one's permissions
    // On disk before it takes the old file's place: a power cut after a save
    // must not leave an empty table.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmpName.constData());
        return cannot(systemReason(err));
    }
    // Freeing the blocks of a large replaced file takes a while: it is held
    // open over the rename and let go on a thread of its own, so the save
    // does not wait for it.
    const int replaced =
        exists && old.st_size >= kLargeFile ? ::open(targetName.constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (::rename(tmpName.constData(), targetName.constData()) != 0) {
        err = errno;
        if (replaced >= 0)
            ::close(replaced);
        ::unlink(tmpName.constData());
        return Status::error(
            data::translatetext(QStringLiteral("Cannot replace the table file %1: %2")).arg(path, systemReason(err)));
    }
    if (replaced >= 0)
        closeLater(replaced);
    // The rename itself reaches the disk with the directory.
    const QByteArray dirName = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dfd = ::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return Status::success();
}

} // namespace zelkor::data
