#include "logs/logimport.h"

#include "data/datasetcolumn.h"
#include "data/hbqutils.h"
#include "data/logpool.h"
#include "data/plaindecimal.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/units.h"
#include "logs/logdata.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <bit>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zelkor::logs {

using data::Dataset;
using data::FieldType;

// --- Units --------------------------------------------------------------------------

const std::vector<LogUnitBox>& logunitboxes() {
    static const std::vector<LogUnitBox> boxes = {
        {"cbln", "Depth", 1, "Select depth units", 2, 1},
        {"cbwt", "Weight", 2, "Select weight units", 5, 4},
        {"cbmw", "Mud Weight", 3, "Select mud wt units", 2, 1},
        {"cbaw", "Air Weight", 4, "Select air wt units", 2, 1},
        {"cbtq", "Torque", 5, "Select torque units", 4, 3},
        {"cbdi", "Diameter", 6, "Select diameter units", 2, 1},
        {"cbdl", "Dogleg", 8, "Select dogleg units", 2, 1},
        {"cbts", "String Velocity", 20, "Select string velocity units", 2, 1},
        {"cbrp", "ROP", 17, "Select ROP units", 2, 1},
        {"cbfr", "Flow rate", 11, "Select Flow Rate units", 2, 1},
        {"cbpr", "Pressure", 12, "Select pressure units", 2, 1},
        {"cbvl", "Volume", 18, "Select volume units", 3, 1},
        {"cbdr", "Displacement Rate", 21, "Select displacement rate units", 2, 1},
        {"cbfv", "Flow Velocity", 25, "Select flow velocity units", 2, 1},
        {"cbpt", "Pitch", 26, "Select pitch units", 3, 1},
        {"cbms", "MSE/DSE", 28, "Select MSE/DSE units", 2, 1},
        {"cbyp", "Yield Point", 29, "Select yield point units", 2, 1},
        {"cbsf", "Side Force Length", 19, "Select Side force length units", 2, 1},
    };
    return boxes;
}

LogImportTable logimporttable(const QString& table) {
    LogImportTable t;
    t.name = table;
    Dataset* logfld = data::store().find(QStringLiteral("logfld"));
    if (!logfld || !logfld->active())
        return t;
    const int cT = logfld->fieldIndex("table"), cN = logfld->fieldIndex("no"), cF = logfld->fieldIndex("field"),
              cY = logfld->fieldIndex("type"), cU = logfld->fieldIndex("unittype"), cD = logfld->fieldIndex("desc");
    if (cT < 0 || cF < 0)
        return t;
    const QString want = table.trimmed().toUpper();
    for (int r = 0; r < logfld->physicalCount(); ++r) {
        if (logfld->cellString(r, cT).trimmed().toUpper() != want)
            continue;
        LogImportField f;
        f.field = logfld->cellString(r, cF).trimmed();
        if (f.field.toUpper() == u"TIME") {
            t.timeBased = true;
            continue;
        }
        f.no = cN >= 0 ? logfld->cellFloat(r, cN) : 0.0;
        f.type = cY >= 0 ? logfld->cellString(r, cY).trimmed().toUpper() : QStringLiteral("F");
        f.unittype = cU >= 0 ? int(logfld->cellFloat(r, cU)) : 0;
        f.desc = cD >= 0 ? logfld->cellString(r, cD).trimmed() : QString();
        t.fields.push_back(f);
    }
    std::stable_sort(t.fields.begin(), t.fields.end(),
                     [](const LogImportField& a, const LogImportField& b) { return a.no < b.no; });
    return t;
}

bool logjointneeded(const LogImportTable& table) {
    return std::any_of(table.fields.begin(), table.fields.end(),
                       [](const LogImportField& f) { return f.unittype == kSideForceCategory; });
}

bool logunitboxneeded(const LogImportTable& table, const LogUnitBox& box) {
    if ((box.category == kWeightCategory || box.category == kDepthCategory) && logjointneeded(table))
        return true;
    return std::any_of(table.fields.begin(), table.fields.end(),
                       [&](const LogImportField& f) { return f.unittype == box.category; });
}

Status logunitfactors(const LogImportTable& table, const LogImportSettings& s, std::map<int, double>& factors) {
    factors.clear();
    auto option = [&](int cat) {
        const auto it = s.units.find(cat);
        return it == s.units.end() ? 0 : it->second;
    };
    for (const LogUnitBox& box : logunitboxes()) {
        if (!logunitboxneeded(table, box))
            continue;
        const int opt = option(box.category);
        if (opt <= 0)
            return Status::error(data::translatetext(QString::fromLatin1(box.message)));
        if (box.category != kSideForceCategory) {
            factors[box.category] = data::optionfactor(box.category, opt);
            continue;
        }
        double length = data::optionfactor(kSideForceCategory, opt);
        if (opt == kJointOption) {
            const double joint = data::texttofloat(s.jointLength);
            if (!(joint > 0) || !std::isfinite(joint))
                return Status::error(data::translatetext(QStringLiteral("Enter joint length")));
            // The joint is measured in the file's depth unit; side forces are
            // stored per 100 ft.
            const double depthFactor = factors.count(kDepthCategory) ? factors[kDepthCategory] : 1.0;
            length = joint / depthFactor / 100.0;
        }
        factors[kSideForceCategory] = factors[kWeightCategory] * length;
    }
    return Status::success();
}

// --- Formats --------------------------------------------------------------------------

namespace {

FormatPiece pieceOf(const QString& format, QChar letter) {
    FormatPiece p;
    const qsizetype at = format.indexOf(letter);
    if (at < 0)
        return p;
    p.pos = int(at) + 1;
    qsizetype k = at;
    while (k < format.size() && format[k] == letter)
        ++k;
    p.len = int(k - at);
    return p;
}

} // namespace

DateTimeLayout analyseformats(const QString& dateFormat, const QString& timeFormat) {
    DateTimeLayout l;
    const QString d = dateFormat.trimmed().toUpper(), t = timeFormat.trimmed().toUpper();
    l.date[0] = pieceOf(d, u'Y');
    l.date[1] = pieceOf(d, u'M');
    l.date[2] = pieceOf(d, u'D');
    l.time[0] = pieceOf(t, u'H');
    l.time[1] = pieceOf(t, u'M');
    l.time[2] = pieceOf(t, u'S');
    return l;
}

namespace {

LogTypeClass typeClassOf(const QString& letter) {
    if (letter == u"F")
        return LogTypeClass::Float;
    if (letter == u"I")
        return LogTypeClass::Integer;
    if (letter == u"T")
        return LogTypeClass::Time;
    return LogTypeClass::Other;
}

int clampColumn(int v) {
    return std::clamp(v, 0, wellbore::kMaxImportColumn);
}

// A date or time start or position as the import takes it: 1 to the last column.
int datePlace(int v) {
    return std::max(clampColumn(v), 1);
}

} // namespace

Status planlogimport(const LogImportTable& table, const LogImportSettings& s, const Dataset& target,
                     LogImportPlan& plan) {
    plan = LogImportPlan();
    if (!target.active())
        return Status::error(data::translatetext(QStringLiteral("The log table %1 is not open")).arg(table.name));
    std::map<int, double> factors;
    if (Status st = logunitfactors(table, s, factors); !st)
        return st;
    plan.layout = s.layout;
    plan.firstLine = std::max(s.firstLine, 1);
    for (const QString& n : s.nulls.split(u';'))
        if (const QString e = data::rtrim(n); !e.isEmpty())
            plan.nulls << e;
    plan.timeBased = table.timeBased;
    if (table.timeBased) {
        plan.timeField = target.fieldIndex(QStringLiteral("TIME"));
        const QString df = s.dateFormat.trimmed().toUpper(), tf = s.timeFormat.trimmed().toUpper();
        plan.pieces = analyseformats(df, tf);
        for (const FormatPiece& p : plan.pieces.date)
            if (p.pos == 0)
                return Status::error(
                    data::translatetext(QStringLiteral("The date format must show the year, month and day as Y, "
                                                       "M and D (as YYYY-MM-DD)")));
        for (const FormatPiece& p : plan.pieces.time)
            if (p.pos == 0)
                return Status::error(
                    data::translatetext(QStringLiteral("The time format must show the hours, minutes and seconds as "
                                                       "H, M and S (as HH:MM:SS)")));
        plan.dateStart = datePlace(s.dateStart);
        plan.dateFirst = datePlace(s.dateFirst);
        plan.dateLength = int(df.size());
        plan.timeStart = datePlace(s.timeStart);
        plan.timeFirst = datePlace(s.timeFirst);
        plan.timeLength = int(tf.size());
    }
    for (const LogImportField& f : table.fields) {
        if (f.spos <= 0)
            continue;
        LogImportEntry e;
        e.field = f.field;
        e.datasetField = target.fieldIndex(f.field);
        if (e.datasetField < 0)
            continue;
        e.start = clampColumn(f.spos);
        e.end = clampColumn(f.epos);
        if (s.layout == ImportLayout::Positional && e.end < e.start)
            return Status::error(data::translatetext(QStringLiteral("Enter the last character of %1 (not before "
                                                                    "its first character %2)"))
                                     .arg(f.field)
                                     .arg(e.start));
        e.unittype = f.unittype;
        e.typeClass = typeClassOf(f.type);
        if (f.unittype > 0) {
            const auto it = factors.find(f.unittype);
            e.factor = it == factors.end() ? 1.0 : it->second;
        }
        if (!(e.factor != 0) || !std::isfinite(e.factor))
            e.factor = 1.0;
        plan.entries.push_back(e);
    }
    return Status::success();
}

// --- Reading ----------------------------------------------------------------------------

namespace {

struct Piece {
    const char* p = nullptr;
    qsizetype n = 0;
};

Piece sub(Piece s, qsizetype from, qsizetype count) {
    if (from < 0 || from >= s.n || count <= 0)
        return {};
    return {s.p + from, std::min(count, s.n - from)};
}

// The bytes below a blank that text holds: tab, form feed and the old
// end-of-file mark (Ctrl-Z). Any other (a byte 0 above all) is no text.
inline bool textControl(unsigned char c) {
    return c == '\t' || c == '\f' || c == 0x1A;
}

// How a line's bytes are read: as they are (plain ASCII), decoded (other
// characters, or quotes that the field splitting must see), or not at all
// (control characters of a UTF-16 or binary file).
enum class LineBytes { Plain, Decoded, NotText };
LineBytes classify(Piece s, bool quotes, bool apostrophes, bool utf8Only) {
    bool control = false, high = false, quoted = false;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the sign bits give the bytes from 0x80 on,
    // and control characters are the other bytes below a blank.
    const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), feed = _mm_set1_epi8('\f'),
                  eof = _mm_set1_epi8(0x1A), quote = _mm_set1_epi8(quotes ? '"' : 0),
                  apostrophe = _mm_set1_epi8(apostrophes ? '\'' : 0);
    for (; i + 16 <= s.n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.p + i));
        const int signs = _mm_movemask_epi8(v);
        const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, feed)),
                                             _mm_cmpeq_epi8(v, eof));
        const int below = _mm_movemask_epi8(_mm_andnot_si128(allowed, _mm_cmplt_epi8(v, blank))) & ~signs;
        const int marks = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, apostrophe)));
        control = control || below != 0;
        high = high || signs != 0;
        // A zero byte matches a quote that is not looked for, and is a control character anyway.
        quoted = quoted || marks != 0;
    }
#endif
    for (; i < s.n; ++i) {
        const unsigned char c = static_cast<unsigned char>(s.p[i]);
        control = control || (c < 32 && !textControl(c));
        high = high || c >= 0x80;
        quoted = quoted || (quotes && c == '"') || (apostrophes && c == '\'');
    }
    if (control)
        return LineBytes::NotText;
    if (high && !wellbore::istextline(QByteArrayView(s.p, s.n), utf8Only))
        return LineBytes::NotText;
    return high || quoted ? LineBytes::Decoded : LineBytes::Plain;
}

// A line of blanks (and tabs and form feeds) only. A line holding another
// byte below a blank is not blank: it is read, and refused as no text.
bool isBlank(Piece s) {
    for (qsizetype i = 0; i < s.n; ++i) {
        const auto c = static_cast<unsigned char>(s.p[i]);
        if (c != ' ' && !textControl(c))
            return false;
    }
    return true;
}

// Where the first byte below a blank that no text holds stands in [p, e); e when none.
const char* firstControl(const char* p, const char* e) {
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), feed = _mm_set1_epi8('\f'),
                  eof = _mm_set1_epi8(0x1A), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (; e - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i allowed = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, feed)), _mm_cmpeq_epi8(v, eof)),
            _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        // Bytes from 0x80 on are negative here: the sign bits leave them out.
        const int below =
            _mm_movemask_epi8(_mm_andnot_si128(allowed, _mm_cmplt_epi8(v, blank))) & ~_mm_movemask_epi8(v);
        if (below != 0)
            return p + std::countr_zero(unsigned(below));
    }
#endif
    for (; p < e; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 32 && !textControl(c) && c != '\n' && c != '\r')
            return p;
    }
    return e;
}

// A number as the import reads it: blanks around it and everything after its
// first inner blank ("12.5 ft") left out, "," thousands separators dropped,
// "." as the decimal point whatever the locale. Blank text reads as 0.
bool readNumber(Piece s, double& out) {
    const char* p = s.p;
    qsizetype n = s.n;
    while (n > 0 && static_cast<unsigned char>(*p) <= 32) {
        ++p;
        --n;
    }
    qsizetype k = 0;
    while (k < n && static_cast<unsigned char>(p[k]) > 32)
        ++k;
    n = k;
    out = 0;
    if (n == 0)
        return true;
    char buf[64];
    if (std::memchr(p, ',', size_t(n))) {
        qsizetype w = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] == ',')
                continue;
            if (w == qsizetype(sizeof buf))
                return false;
            buf[w++] = p[i];
        }
        p = buf;
        n = w;
    }
    if (n > 0 && *p == '+') {
        ++p;
        --n;
        if (n > 0 && *p == '-')
            return false;
    }
    if (n == 0)
        return false;
    const auto r = std::from_chars(p, p + n, out);
    return r.ec == std::errc() && r.ptr == p + n && std::isfinite(out);
}

// Whether the first eight characters of a value, blanks around it removed,
// are one of the null values (the bytes are UTF-8).
bool isNullValue(Piece s, const std::vector<QByteArray>& nulls) {
    if (nulls.empty())
        return false;
    // Leading blanks never count: the right-aligned "  -999" of a
    // fixed-column file is missing as "-999" is.
    while (s.n > 0 && static_cast<unsigned char>(*s.p) <= 32) {
        ++s.p;
        --s.n;
    }
    qsizetype end = 0;
    int chars = 0;
    while (end < s.n) {
        const unsigned char c = static_cast<unsigned char>(s.p[end]);
        if ((c & 0xC0) != 0x80 && ++chars > 8)
            break;
        ++end;
    }
    while (end > 0 && static_cast<unsigned char>(s.p[end - 1]) <= 32)
        --end;
    if (end == 0)
        return false;
    const QByteArrayView head(s.p, end);
    for (const QByteArray& n : nulls)
        if (head == n)
            return true;
    return false;
}

// The pieces of a date or time joined: "yyyymmdd" or "hhnnss" when the
// format and the text agree.
struct Joined {
    char s[64];
    int n = 0;
    QString text() const { return QString::fromUtf8(s, n); }
};
Joined joinPieces(Piece text, const FormatPiece (&pieces)[3]) {
    Joined out;
    for (const FormatPiece& f : pieces) {
        const Piece p = sub(text, qsizetype(f.pos) - 1, f.len);
        const int take = int(std::min<qsizetype>(p.n, qsizetype(sizeof out.s) - out.n));
        // A short or missing column gives no piece at all (and no source to copy from).
        if (take <= 0)
            continue;
        std::memcpy(out.s + out.n, p.p, size_t(take));
        out.n += take;
    }
    return out;
}

bool digitsValue(const Joined& s, int from, int count, int& v) {
    v = 0;
    for (int i = from; i < from + count; ++i) {
        if (s.s[i] < '0' || s.s[i] > '9')
            return false;
        v = v * 10 + (s.s[i] - '0');
    }
    return true;
}

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01

// Milliseconds since the epoch of the day in "yyyymmdd"; false when it is no date.
bool readDate(const Joined& s, qint64& dayMs) {
    int y = 0, m = 0, d = 0;
    if (s.n != 8 || !digitsValue(s, 0, 4, y) || !digitsValue(s, 4, 2, m) || !digitsValue(s, 6, 2, d))
        return false;
    if (y < 1 || !QDate::isValid(y, m, d))
        return false;
    dayMs = (QDate(y, m, d).toJulianDay() - kEpochJulianDay) * kMsPerDay;
    return true;
}

bool readTime(const Joined& s, qint64& ms) {
    int h = 0, n = 0, sec = 0;
    if (s.n != 6 || !digitsValue(s, 0, 2, h) || !digitsValue(s, 2, 2, n) || !digitsValue(s, 4, 2, sec))
        return false;
    if (!QTime::isValid(h, n, sec))
        return false;
    ms = (qint64(h) * 3600 + n * 60 + sec) * 1000;
    return true;
}

QString quotedStart(Piece s) { return data::messagestart(QString::fromUtf8(s.p, s.n)); }

// The line at pos (without its line end) and where the next one starts: LF,
// CR LF or a lone CR ends a line.
struct LineAt {
    Piece line;
    qsizetype next;
};
LineAt lineAt(const char* data, qsizetype pos, qsizetype end) {
    const char* start = data + pos;
    const void* nl = std::memchr(start, '\n', size_t(end - pos));
    const qsizetype lineEnd = nl ? static_cast<const char*>(nl) - data : end;
    qsizetype next = nl ? lineEnd + 1 : end;
    qsizetype stop = lineEnd;
    if (const void* cr = std::memchr(start, '\r', size_t(lineEnd - pos))) {
        stop = static_cast<const char*>(cr) - data;
        if (stop + 1 != lineEnd)
            next = stop + 1;
    }
    return {Piece{start, stop - pos}, next};
}

// Calls f with each line of [begin, end) until it returns false.
template <class F> void eachLineIn(const char* data, qsizetype begin, qsizetype end, F&& f) {
    qsizetype pos = begin;
    while (pos < end) {
        const LineAt l = lineAt(data, pos, end);
        if (!f(l.line))
            return;
        pos = l.next;
    }
}

// Where a part of the file starting at or after `from` begins a line.
qsizetype lineStartAfter(const char* data, qsizetype from, qsizetype end) {
    if (from >= end)
        return end;
    const void* nl = std::memchr(data + from, '\n', size_t(end - from));
    return nl ? static_cast<const char*>(nl) - data + 1 : end;
}

struct OtherValue {
    int row;
    int field;
    QString text;
};

struct Chunk {
    qsizetype begin = 0, end = 0;
    int lines = 0;
    int records = 0;
    int recordBase = 0;
    bool failed = false;
    bool notText = false; // the count stopped at a line that is no text
    int errorLine = 0;    // within the chunk, from 1
    QString error;     // without the line
    std::vector<OtherValue> others;
};

// Runs work(i) for every chunk on up to `threads` threads while the calling
// thread reports the progress. When no thread can be started the calling
// thread reads the chunks itself, reporting between them.
void runChunks(int count, int threads, const std::function<void(int)>& work, const std::function<void()>& tick) {
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
            work(i);
    };
    const int n = std::clamp(threads, 1, std::max(count, 1));
    std::vector<std::thread> pool;
    std::atomic<int> done{0};
    try {
        for (int t = 0; t < n; ++t)
            pool.emplace_back([&] {
                worker();
                done.fetch_add(1);
            });
    } catch (const std::system_error&) {
        // Fewer threads: those started read every chunk.
    }
    if (pool.empty()) {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            if (tick)
                tick();
            work(i);
        }
        return;
    }
    if (tick) {
        while (done.load() < int(pool.size())) {
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    for (std::thread& t : pool)
        t.join();
}

// The reader of one file by one plan.
class Reader {
public:
    Reader(const LogImportPlan& plan, Dataset& out, bool utf8Only) : plan_(plan), out_(out), utf8Only_(utf8Only) {
        for (const QString& n : plan.nulls)
            nulls_.push_back(n.toUtf8());
        for (const LogImportEntry& e : plan.entries)
            maxColumn_ = std::max(maxColumn_, e.start);
        if (plan.timeBased)
            maxColumn_ = std::max({maxColumn_, plan.dateStart, plan.timeStart});
    }

    // Whether every value goes straight into its column, none kept to be set
    // once all chunks are read.
    bool direct() const {
        for (const LogImportEntry& e : plan_.entries) {
            const Dataset::Column& c = out_.column(e.datasetField);
            const bool number = !c.usesF() && !c.usesS();
            if ((e.typeClass == LogTypeClass::Float && !c.usesF()) ||
                (e.typeClass == LogTypeClass::Integer && !number) || (e.typeClass == LogTypeClass::Other && !c.usesS()))
                return false;
        }
        return true;
    }

    // Counts the lines and records of a chunk.
    void count(const char* data, Chunk& c) {
        eachLineIn(data, c.begin, c.end, [&](Piece line) {
            ++c.lines;
            if (isBlank(line))
                return true;
            ++c.records;
            // A line that is no text stops the count: the read stops there too.
            if (firstControl(line.p, line.p + line.n) != line.p + line.n) {
                c.notText = true;
                return false;
            }
            return true;
        });
    }

    // Reads a chunk's records into the output's rows from c.recordBase on.
    void read(const char* data, Chunk& c, int index, std::atomic<int>& firstFailed, std::atomic<qint64>& bytesDone) {
        Columns cols = columns();
        LineTexts texts;
        int row = c.recordBase;
        int lineNo = 0;
        qsizetype reported = c.begin;
        eachLineIn(data, c.begin, c.end, [&](Piece line) {
            ++lineNo;
            if ((lineNo & 1023) == 0) {
                if (firstFailed.load(std::memory_order_relaxed) < index)
                    return false;
                const qsizetype at = line.p - data;
                bytesDone.fetch_add(at - reported, std::memory_order_relaxed);
                reported = at;
            }
            if (isBlank(line))
                return true;
            QString error;
            if (!readLine(line, row, cols, texts, c.others, error)) {
                c.failed = true;
                c.errorLine = lineNo;
                c.error = error;
                int seen = firstFailed.load();
                while (index < seen && !firstFailed.compare_exchange_weak(seen, index)) {
                }
                return false;
            }
            ++row;
            return true;
        });
        bytesDone.fetch_add(c.end - reported, std::memory_order_relaxed);
    }

private:
    struct Columns {
        std::vector<std::span<double>> f;
        std::vector<std::span<qint64>> n;
        std::vector<std::span<QString>> s;
        std::vector<std::span<uint8_t>> null;
        std::span<qint64> time;
        std::span<uint8_t> timeNull;
    };
    Columns columns() {
        Columns c;
        for (const LogImportEntry& e : plan_.entries) {
            c.f.push_back(data::floatCells(out_, e.datasetField));
            c.n.push_back(data::numberCells(out_, e.datasetField));
            c.s.push_back(data::textCells(out_, e.datasetField));
            c.null.push_back(data::nullCells(out_, e.datasetField));
        }
        if (plan_.timeField >= 0 && out_.fieldDefs()[size_t(plan_.timeField)].type == FieldType::DateTime) {
            c.time = data::numberCells(out_, plan_.timeField);
            c.timeNull = data::nullCells(out_, plan_.timeField);
        }
        return c;
    }

    // The texts of one line: pieces of the line itself, or of the UTF-8 of
    // the decoded line's values when the line is not plain ASCII (where
    // characters and bytes differ) or holds quotes.
    struct LineTexts {
        std::vector<Piece> columns;
        std::vector<Piece> values;
        Piece date, time;
        std::vector<QByteArray> store;
        Joined lastDay; // the last date read, as "yyyymmdd"
        qint64 lastDayMs = 0;
    };

    void splitColumns(Piece line, char sep, LineTexts& t) const {
        t.columns.assign(size_t(maxColumn_) + 1, Piece{});
        if (sep == ',') {
            // Comma separated lines lose their leading blanks first.
            while (line.n > 0 && static_cast<unsigned char>(*line.p) <= 32) {
                ++line.p;
                --line.n;
            }
        }
        qsizetype pos = 0, at = 0;
        int col = 1;
#if defined(__SSE2__)
        // The separators of sixteen bytes at a time, taken one by one.
        const __m128i separator = _mm_set1_epi8(sep);
        for (; at + 16 <= line.n; at += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.p + at));
            for (unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, separator))); hits != 0;
                 hits &= hits - 1) {
                const qsizetype end = at + std::countr_zero(hits);
                t.columns[size_t(col)] = Piece{line.p + pos, end - pos};
                pos = end + 1;
                if (++col > maxColumn_)
                    return;
            }
        }
#endif
        for (; at < line.n; ++at) {
            if (line.p[at] != sep)
                continue;
            t.columns[size_t(col)] = Piece{line.p + pos, at - pos};
            pos = at + 1;
            if (++col > maxColumn_)
                return;
        }
        t.columns[size_t(col)] = Piece{line.p + pos, line.n - pos};
    }

    void plainTexts(Piece line, LineTexts& t) const {
        t.values.resize(plan_.entries.size());
        if (plan_.layout == ImportLayout::Positional) {
            for (size_t i = 0; i < plan_.entries.size(); ++i) {
                const LogImportEntry& e = plan_.entries[i];
                t.values[i] = sub(line, qsizetype(e.start) - 1, qsizetype(e.end) - e.start + 1);
            }
            if (plan_.timeBased) {
                t.date = sub(line, qsizetype(plan_.dateStart) + plan_.dateFirst - 2, plan_.dateLength);
                t.time = sub(line, qsizetype(plan_.timeStart) + plan_.timeFirst - 2, plan_.timeLength);
            }
            return;
        }
        splitColumns(line, plan_.layout == ImportLayout::Tabbed ? '\t' : ',', t);
        for (size_t i = 0; i < plan_.entries.size(); ++i)
            t.values[i] = t.columns[size_t(plan_.entries[i].start)];
        if (plan_.timeBased) {
            t.date = sub(t.columns[size_t(plan_.dateStart)], qsizetype(plan_.dateFirst) - 1, 20);
            t.time = sub(t.columns[size_t(plan_.timeStart)], qsizetype(plan_.timeFirst) - 1, 20);
        }
    }

    void decodedTexts(Piece line, LineTexts& t) const {
        const QString text = wellbore::decodeline(QByteArrayView(line.p, line.n));
        t.store.clear();
        t.store.reserve(plan_.entries.size() + 2);
        auto keep = [&](const QString& s) {
            t.store.push_back(s.toUtf8());
            return Piece{t.store.back().constData(), t.store.back().size()};
        };
        const ImportLayout layout = plan_.layout;
        t.values.resize(plan_.entries.size());
        for (size_t i = 0; i < plan_.entries.size(); ++i) {
            const LogImportEntry& e = plan_.entries[i];
            t.values[i] = keep(wellbore::fieldtext(text, layout, {e.start, e.end}));
        }
        if (!plan_.timeBased)
            return;
        if (layout == ImportLayout::Positional) {
            t.date = keep(text.mid(qsizetype(plan_.dateStart) + plan_.dateFirst - 2, plan_.dateLength));
            t.time = keep(text.mid(qsizetype(plan_.timeStart) + plan_.timeFirst - 2, plan_.timeLength));
        } else {
            t.date = keep(wellbore::fieldtext(text, layout, {plan_.dateStart, 0}).mid(plan_.dateFirst - 1, 20));
            t.time = keep(wellbore::fieldtext(text, layout, {plan_.timeStart, 0}).mid(plan_.timeFirst - 1, 20));
        }
    }

    bool readLine(Piece line, int row, Columns& cols, LineTexts& t, std::vector<OtherValue>& others,
                  QString& error) const {
        const LineBytes bytes =
            classify(line, plan_.layout != ImportLayout::Positional, plan_.layout == ImportLayout::Tabbed, utf8Only_);
        if (bytes == LineBytes::NotText) {
            error = wellbore::nottextreason();
            return false;
        }
        if (bytes == LineBytes::Plain)
            plainTexts(line, t);
        else
            decodedTexts(line, t);

        if (plan_.timeBased) {
            const Joined date = joinPieces(t.date, plan_.pieces.date);
            qint64 dayMs = 0, timeMs = 0;
            // Records of a day follow one another: its date is read once.
            if (date.n == 8 && t.lastDay.n == 8 && std::memcmp(date.s, t.lastDay.s, 8) == 0) {
                dayMs = t.lastDayMs;
            } else if (readDate(date, dayMs)) {
                t.lastDay = date;
                t.lastDayMs = dayMs;
            } else {
                error = data::translatetext(QStringLiteral("'%1' is not a valid date.")).arg(date.text());
                return false;
            }
            const Joined time = joinPieces(t.time, plan_.pieces.time);
            if (!readTime(time, timeMs)) {
                error = data::translatetext(QStringLiteral("'%1' is not a valid time.")).arg(time.text());
                return false;
            }
            if (!cols.time.empty()) {
                cols.time[size_t(row)] = dayMs + timeMs;
                cols.timeNull[size_t(row)] = 0;
            }
        }

        for (size_t i = 0; i < plan_.entries.size(); ++i) {
            const LogImportEntry& e = plan_.entries[i];
            const Piece v = t.values[i];
            const bool number = e.typeClass == LogTypeClass::Float || e.typeClass == LogTypeClass::Integer;
            // Most values are plain decimals: read at once, and never "nan".
            double read = 0;
            const bool plain = number && data::readPlainDecimal(v.p, v.p + v.n, read) == v.p + v.n;
            const bool missing = plain ? isNullPlain(v)
                                       : isNullValue(v, nulls_) ||
                                             (number && wellbore::isnotanumbertext(std::string_view(v.p, size_t(v.n))));
            switch (e.typeClass) {
            case LogTypeClass::Float: {
                double d = wellbore::kMissingValue;
                if (!missing) {
                    d = read;
                    if (!plain && !readNumber(v, d)) {
                        error = notNumber(e, v);
                        return false;
                    }
                    if (e.factor != 1.0)
                        d /= e.factor;
                }
                if (!cols.f[i].empty()) {
                    cols.f[i][size_t(row)] = d;
                    cols.null[i][size_t(row)] = 0;
                } else {
                    others.push_back({row, e.datasetField, QString::number(d, 'g', 17)});
                }
                break;
            }
            case LogTypeClass::Integer: {
                double d = wellbore::kMissingValue;
                if (!missing) {
                    d = read;
                    if ((!plain && !readNumber(v, d)) || std::trunc(d) < double(INT_MIN) ||
                        std::trunc(d) > double(INT_MAX)) {
                        error = notNumber(e, v);
                        return false;
                    }
                    d = std::trunc(d);
                }
                if (!cols.n[i].empty()) {
                    cols.n[i][size_t(row)] = qint64(d);
                    cols.null[i][size_t(row)] = 0;
                } else {
                    others.push_back({row, e.datasetField, QString::number(qint64(d))});
                }
                break;
            }
            case LogTypeClass::Time:
                break;
            case LogTypeClass::Other: {
                QString text = missing ? QStringLiteral("-999") : QString::fromUtf8(v.p, v.n);
                if (!cols.s[i].empty()) {
                    cols.s[i][size_t(row)] = std::move(text);
                    cols.null[i][size_t(row)] = 0;
                } else {
                    others.push_back({row, e.datasetField, std::move(text)});
                }
                break;
            }
            }
        }
        return true;
    }

    // isNullValue for a plain decimal (ASCII without blanks): its first
    // eight characters are a null value.
    bool isNullPlain(Piece v) const {
        const qsizetype head = std::min<qsizetype>(v.n, 8);
        for (const QByteArray& n : nulls_)
            if (n.size() == head && std::memcmp(n.constData(), v.p, size_t(head)) == 0)
                return true;
        return false;
    }

    static QString notNumber(const LogImportEntry& e, Piece v) {
        return data::translatetext(QStringLiteral("the %1 value \"%2\" is not a number.")).arg(e.field, quotedStart(v));
    }

    const LogImportPlan& plan_;
    Dataset& out_;
    bool utf8Only_ = false;
    std::vector<QByteArray> nulls_;
    int maxColumn_ = 1;
};

// The file's bytes: mapped when it can be, else read.
struct FileBytes {
    QFile file;
    QByteArray read;
    const char* data = nullptr;
    qsizetype size = 0;
    uchar* mapped = nullptr;
    ~FileBytes() {
        if (mapped)
            file.unmap(mapped);
    }
    Status open(const QString& fileName) {
        // Logs run to gigabytes: no limit on the size, and mapped.
        if (Status st = wellbore::opentextfile(file, fileName, 0); !st)
            return st;
        const qint64 n = file.size();
        if (n > 0 && (mapped = file.map(0, n)) != nullptr) {
            data = reinterpret_cast<const char*>(mapped);
            size = qsizetype(n);
            return Status::success();
        }
        read = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return Status::error(data::translatetext(QStringLiteral("The file %1 cannot be read: %2"))
                                     .arg(fileName, file.errorString()));
        data = read.constData();
        size = read.size();
        return Status::success();
    }
};

// A line that stops the import, by its number.
Status lineFailure(int lineNo, const QString& why) {
    return Status::error(data::translatetext(QStringLiteral("Line %1: ")).arg(lineNo) + why + u'\n' +
                         data::translatetext(QStringLiteral("Nothing was imported; the log table is as it was.")));
}

} // namespace

LogReadResult readlogfile(const QString& fileName, const LogImportPlan& plan, Dataset& out,
                          const LogImportProgress& progress, int threads, const LogReadFollower* follower) {
    LogReadResult r;
    data::RowsInProgress* const following = follower ? follower->rows : nullptr;
    // Told before the rows change, and whenever the reading ends without them.
    auto failed = [following] {
        if (following)
            following->fail();
    };
    struct FailedAtExit {
        std::function<void()> tell;
        bool read = false;
        ~FailedAtExit() {
            if (!read)
                tell();
        }
    } atExit{failed};
    FileBytes bytes;
    if (r.status = bytes.open(fileName); !r.status)
        return r;
    const char* data = bytes.data;
    const qsizetype size = bytes.size;
    qsizetype start = 0;
    // A file that says it is UTF-8 is held to it; one in UTF-16 is not read.
    const bool utf8Only = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    if (utf8Only)
        start = 3;
    if (wellbore::startsutf16(QByteArrayView(data, std::min<qsizetype>(size, 2)))) {
        r.status = Status::error(wellbore::nottextmessage(1, fileName));
        return r;
    }

    // The lines before the first line are counted and passed over.
    int skipped = 0;
    while (skipped + 1 < plan.firstLine && start < size) {
        start = lineAt(data, start, size).next;
        ++skipped;
    }
    // A file that is no text (bytes 0, a binary file) is refused at the first
    // such line of its beginning, before its lines are looked for.
    {
        constexpr qsizetype kHead = qsizetype(64) << 10;
        const char* const headEnd = data + std::min(size, start + kHead);
        if (const char* bad = firstControl(data + start, headEnd); bad != headEnd) {
            int lineNo = skipped + 1;
            for (const char* p = data + start; p < bad; ++p)
                lineNo += *p == '\n' || (*p == '\r' && p[1] != '\n') ? 1 : 0; // p + 1 <= bad: in the file
            r.status = lineFailure(lineNo, wellbore::nottextreason());
            return r;
        }
    }

    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    const qsizetype body = size - start;
    const qsizetype chunkBytes = std::max<qsizetype>(qsizetype(1) << 20, body / (qsizetype(threads) * 8) + 1);
    std::vector<Chunk> chunks;
    for (qsizetype b = start; b < size;) {
        Chunk c;
        c.begin = b;
        c.end = lineStartAfter(data, std::min(size, b + chunkBytes) - 1, size);
        if (c.end <= c.begin)
            c.end = size;
        b = c.end;
        chunks.push_back(std::move(c));
    }

    const qint64 total = qint64(body) * 2;
    std::atomic<qint64> bytesDone{0};
    // A cancel stops the workers as a failure before the first chunk would.
    std::atomic<int> firstFailed{INT_MAX};
    std::atomic<bool> cancelled{false};
    auto tick = [&] {
        if (progress && !cancelled.load() && !progress(bytesDone.load(), total)) {
            cancelled.store(true);
            firstFailed.store(-1);
        }
    };
    Reader reader(plan, out, utf8Only);
    tick(); // a cancel before anything is read is seen however small the file
    // Chunks after one that holds a line of no text are not counted: the
    // read stops at that line.
    std::atomic<int> firstNotText{INT_MAX};
    runChunks(
        int(chunks.size()), threads,
        [&](int i) {
            if (cancelled.load() || firstNotText.load() < i)
                return;
            reader.count(data, chunks[size_t(i)]);
            if (chunks[size_t(i)].notText) {
                int seen = firstNotText.load();
                while (i < seen && !firstNotText.compare_exchange_weak(seen, i)) {
                }
            }
            bytesDone.fetch_add(chunks[size_t(i)].end - chunks[size_t(i)].begin);
        },
        progress ? std::function<void()>(tick) : std::function<void()>());
    if (firstNotText.load() != INT_MAX) {
        // The chunks after it were not counted: none of them is read.
        for (size_t i = size_t(firstNotText.load()) + 1; i < chunks.size(); ++i)
            chunks[i].records = chunks[i].lines = 0;
        firstFailed.store(firstNotText.load());
    }

    qint64 records = 0;
    int lines = skipped;
    for (Chunk& c : chunks) {
        c.recordBase = int(records);
        records += c.records;
        lines += c.lines;
    }
    r.lines = lines;
    if (cancelled.load()) {
        r.status = Status::error(
            data::translatetext(QStringLiteral("Import cancelled. Nothing was imported; the log table is as it was.")));
        return r;
    }
    if (records > INT_MAX / 2) {
        r.status = Status::error(
            data::translatetext(QStringLiteral("The file %1 has too many lines to import.")).arg(fileName));
        return r;
    }
    out.emptyDataSet();
    // Room for the rows, a column on each thread: the time goes in the
    // system's first touch of the pages.
    runChunks(out.fieldCount(), threads, [&](int f) { out.column(f).resize(size_t(records)); }, {});
    out.setPhysicalCount(int(records));
    if (follower && follower->start)
        follower->start();

    // The follower is told of the rows of the chunks read so far from the
    // first on, unless values wait to be set at the end.
    const bool inTurn = following && reader.direct();
    std::mutex readLock;
    std::vector<char> chunkRead(chunks.size(), 0);
    size_t readUpTo = 0;
    runChunks(
        int(chunks.size()), threads,
        [&](int i) {
            if (firstFailed.load() < i)
                return;
            reader.read(data, chunks[size_t(i)], i, firstFailed, bytesDone);
            if (!inTurn || chunks[size_t(i)].failed)
                return;
            const std::lock_guard<std::mutex> held(readLock);
            chunkRead[size_t(i)] = 1;
            const size_t before = readUpTo;
            while (readUpTo < chunks.size() && chunkRead[readUpTo])
                ++readUpTo;
            if (readUpTo > before)
                following->rowsDone(readUpTo < chunks.size() ? chunks[readUpTo].recordBase : int(records));
        },
        progress ? std::function<void()>(tick) : std::function<void()>());

    if (cancelled.load()) {
        r.status = Status::error(
            data::translatetext(QStringLiteral("Import cancelled. Nothing was imported; the log table is as it was.")));
        failed();
        out.emptyDataSet();
        return r;
    }
    int lineBase = skipped;
    for (const Chunk& c : chunks) {
        if (c.failed) {
            r.status = lineFailure(lineBase + c.errorLine, c.error);
            failed();
            out.emptyDataSet();
            return r;
        }
        lineBase += c.lines;
    }
    for (const Chunk& c : chunks)
        for (const OtherValue& v : c.others)
            out.setCellOrNull(v.row, v.field, v.text);
    out.invalidateOrder();
    if (following)
        following->rowsDone(int(records));
    atExit.read = true;
    r.records = int(records);
    if (progress)
        (void)progress(total, total);
    return r;
}

LogReadResult importlogfile(int handle, const QString& fileName, const LogImportTable& table,
                            const LogImportSettings& settings, const LogImportProgress& progress) {
    LogReadResult r;
    Dataset* pooled = data::logpoolset(handle);
    const QString name = data::logpoolname(handle);
    if (!pooled || !pooled->active()) {
        r.status = Status::error(data::translatetext(QStringLiteral("The log table %1 is not open")).arg(name));
        return r;
    }
    if (r.status = data::checklogname(name); !r.status)
        return r;
    const QString dir = data::store().dirs.scen;
    if (dir.isEmpty()) {
        r.status = Status::error(data::translatetext(QStringLiteral("No scenario is open to save the log table ")) +
                                 name);
        return r;
    }
    LogImportPlan plan;
    if (r.status = planlogimport(table, settings, *pooled, plan); !r.status)
        return r;

    // Reading takes nine tenths of the bar, writing the rest.
    constexpr qint64 kScale = 1000, kReadPart = 900;
    auto readProgress = [&](qint64 done, qint64 total) {
        return !progress || total <= 0 || progress(done * kReadPart / total, kScale);
    };
    Dataset work(pooled->name());
    for (const data::FieldDef& d : pooled->fieldDefs())
        work.addField(d);
    work.createDataSet();

    // The copy is written as it is read: the file is replaced only by a
    // whole table, and the rows in memory only once the file holds them.
    const QString path = QDir(dir).filePath(data::logtablefilename(name));
    data::RowsInProgress rows;
    Status saved;
    std::atomic<bool> finished{false};
    std::thread writer;
    LogReadFollower follower;
    follower.rows = &rows;
    follower.start = [&] {
        try {
            writer = std::thread([&] {
                saved = data::writePacket(work, path, &rows);
                finished.store(true);
            });
        } catch (const std::system_error&) {
            // No thread: the file is written once the rows are read.
        }
    };
    r = readlogfile(fileName, plan, work, progress ? LogImportProgress(readProgress) : LogImportProgress(), 0,
                    &follower);
    if (!r.status) {
        if (writer.joinable())
            writer.join();
        return r;
    }
    // A file read to its end without a record empties the table: the user
    // confirmed that the existing data is to be deleted.
    if (!writer.joinable()) {
        saved = data::writePacket(work, path);
        finished.store(true);
    }
    // The table file is written whole or not at all: no cancel from here on.
    while (progress && !finished.load()) {
        (void)progress(kReadPart, kScale);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (writer.joinable())
        writer.join();
    if (!saved) {
        r.status = saved;
        r.records = 0;
        return r;
    }
    pooled->takeFrom(work);
    pooled->first();
    if (progress)
        (void)progress(kScale, kScale);
    return r;
}

// --- Preview ------------------------------------------------------------------------------

namespace {

constexpr int kPreviewWidthDefault = 8;
constexpr int kPreviewWidthMax = 200;
constexpr int kMarkerMax = 500;
constexpr int kColumnRestMax = 999;

// Writes a label over the characters start..end of the marker (both from 1).
void label(QString& marker, const QString& name, int start, int end) {
    // Nothing is drawn past what the preview shows of a line.
    if (start <= 0 || end <= 0 || end < start || start > wellbore::kPreviewChars)
        return;
    end = std::min(end, wellbore::kPreviewChars);
    const int span = end - start + 1;
    const QString text = span >= 4 ? data::padrchar(name, span, QStringLiteral("-")) : name.left(span);
    // The marker starts with "  |": character c of the line is at index c + 2.
    QString before = marker.left(start + 2);
    if (before.size() < start + 2)
        before += QString(start + 2 - before.size(), u' ');
    marker = before + text + marker.mid(end + 3, kMarkerMax);
}

} // namespace

QStringList logpreviewlines(const QStringList& all, const LogImportTable& table, const LogImportSettings& s) {
    const QStringList lines = wellbore::previewshown(all);
    const bool columns = s.layout != ImportLayout::Positional;
    const QChar sep = s.layout == ImportLayout::Tabbed ? u'\t' : u',';
    int longest = 0, separators = 0;
    for (const QString& l : lines) {
        longest = std::max(longest, int(l.size()));
        if (columns)
            separators = std::max(separators, int(std::min<qsizetype>(l.count(sep), wellbore::kPreviewFields - 1)));
    }
    const int w = std::min(s.width <= 0 ? kPreviewWidthDefault : s.width, kPreviewWidthMax);
    const QString dateFormat = s.dateFormat.trimmed(), timeFormat = s.timeFormat.trimmed();

    QString ruler = QStringLiteral("  |");
    QString marker = QStringLiteral("  |");
    if (!columns) {
        for (int i = 1; i <= (longest + 9) / 10; ++i) {
            const QString number = QString::number(i);
            ruler += QStringLiteral("....:....").left(10 - number.size()) + number;
        }
        marker += QString(longest, u' ');
        if (table.timeBased) {
            // Placed as the import reads them: saved formats may hold any number.
            const int d = datePlace(s.dateStart) + datePlace(s.dateFirst) - 1,
                      t = datePlace(s.timeStart) + datePlace(s.timeFirst) - 1;
            label(marker, dateFormat, d, d + int(dateFormat.size()) - 1);
            label(marker, timeFormat, t, t + int(timeFormat.size()) - 1);
        }
        for (const LogImportField& f : table.fields)
            if (f.spos > 0)
                label(marker, f.field, f.spos, f.epos);
    } else {
        const int count = separators + 1;
        for (int col = 1; col <= count; ++col) {
            ruler += data::padl(QString::number(col), w);
            QString cell;
            if (table.timeBased && (col == s.dateStart || col == s.timeStart)) {
                struct Placed {
                    int at;
                    QString text;
                };
                std::vector<Placed> placed;
                if (col == s.dateStart)
                    placed.push_back({std::clamp(s.dateFirst, 1, kMarkerMax), dateFormat});
                if (col == s.timeStart)
                    placed.push_back({std::clamp(s.timeFirst, 1, kMarkerMax), timeFormat});
                std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.at < b.at; });
                for (const Placed& p : placed) {
                    if (cell.size() < p.at - 1)
                        cell += QString(p.at - 1 - cell.size(), u' ');
                    cell = cell.left(p.at - 1) + p.text;
                }
                if (cell.size() < w)
                    cell += QString(w - cell.size(), u' ');
            }
            for (const LogImportField& f : table.fields)
                if (f.spos == col)
                    cell += f.field;
            marker += data::padl(cell, w);
        }
    }

    QStringList out;
    for (int n = 1; n <= int(lines.size()); ++n) {
        if (n % 5 == 1)
            out << marker << ruler;
        QString text = data::padl(QString::number(n), 2) + u'|';
        const QString& line = lines[n - 1];
        if (columns) {
            for (const QString& piece : wellbore::previewfields(line, sep))
                text += data::padl(piece.left(kColumnRestMax), w);
        } else {
            text += line;
        }
        out << text;
    }
    return out;
}

} // namespace zelkor::logs
