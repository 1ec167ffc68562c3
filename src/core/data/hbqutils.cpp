#include "data/hbqutils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace zelkor::data {

namespace {

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

bool isBlankChar(QChar c) {
    return c.unicode() <= 32;
}

bool blankText(QStringView s) {
    for (QChar c : s)
        if (!isBlankChar(c))
            return false;
    return true;
}

bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A plain decimal number, read without the locale: optional sign, digits with at
// most one ".", at least one digit, an optional exponent. Nothing else, no blanks.
bool readDecimal(QStringView s, double& out) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        int expDigits = 0;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double d = s.toString().toDouble(&ok); // QString::toDouble is always the C locale
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

// Digits only (after trimming blanks), fitting in 32 bits.
bool readWhole(const QString& s, int& out) {
    const QString t = alltrim(s);
    if (t.isEmpty() || t.size() > 10)
        return false;
    qint64 v = 0;
    for (QChar c : t) {
        if (!isDigit(c))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    if (v > INT_MAX)
        return false;
    out = int(v);
    return true;
}

QString typeName(const QVariant& v) {
    return QString::fromLatin1(v.typeName() ? v.typeName() : "unknown");
}

[[noreturn]] void cannotConvert(const QVariant& v, const char* target) {
    throw ConversionError(QStringLiteral("Could not convert the value \"%1\" (%2) into %3")
                              .arg(v.toString(), typeName(v), QString::fromLatin1(target)));
}

// A date-time as a number: days since 30 December 1899, the time of day as the
// fraction (the usual day serial, so a date field read as a number compares
// and subtracts in days).
double dateSerial(const QDate& d) {
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    return double(d.toJulianDay() - base);
}
double timeFraction(const QTime& t) {
    return t.msecsSinceStartOfDay() / 86400000.0;
}

// Round to a whole number, halves to the even neighbour.
double roundHalfEven(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

int toInt32(double d, const QVariant& v) {
    if (!std::isfinite(d))
        cannotConvert(v, "an integer");
    const double r = roundHalfEven(d);
    if (r < double(INT_MIN) || r > double(INT_MAX))
        cannotConvert(v, "an integer");
    return int(r);
}

// The fixed-point text of x with exactly `decimals` decimals, rounded half away
// from zero on its 15 significant decimal digits (the digits a double holds
// reliably), so 2.675 rounds up as a reader of the number expects.
QString fixedHalfAway(double x, int decimals) {
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const QString e = QString::number(std::fabs(x), 'e', 14); // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(u'e');
    std::string digits;
    for (qsizetype i = 0; i < ePos; ++i)
        if (isDigit(e[i]))
            digits.push_back(char(e[i].unicode()));
    const int exponent = e.mid(ePos + 1).toInt();
    int pointPos = exponent + 1; // digits before the decimal point
    if (pointPos <= 0) {
        digits.insert(0, size_t(1 - pointPos), '0');
        pointPos = 1;
    }
    const size_t keep = size_t(pointPos + decimals);
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = int(keep) - 1;
            while (i >= 0 && digits[size_t(i)] == '9')
                digits[size_t(i--)] = '0';
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(0, 1, '1');
                ++pointPos;
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    std::string intPart = digits.substr(0, size_t(pointPos));
    const size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    const std::string frac = digits.substr(size_t(pointPos));
    QString out;
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (x < 0 && !zero)
        out += u'-';
    out += QString::fromLatin1(intPart.c_str());
    if (decimals > 0) {
        out += u'.';
        out += QString::fromLatin1(frac.c_str());
    }
    return out;
}

// Whether a value for the align functions counts as negative.
bool negativeValue(const QVariant& v, bool asInteger) {
    if (isNullValue(v))
        return false;
    return asInteger ? vartoint(v) < 0 : vartofloat(v) < 0;
}

QString aligned(const QString& trimmed, int width, bool negative) {
    const int missing = width - int(trimmed.size());
    QString out = spaces(2 * missing);
    if (negative)
        out += u' ';
    return out + trimmed;
}

// A year written with one or two digits falls in the hundred years that start
// fifty years before today, as two-digit years have always been read here.
int expandYear(int twoDigits) {
    const int pivot = QDate::currentDate().year() - 50;
    int year = pivot / 100 * 100 + twoDigits;
    if (year < pivot)
        year += 100;
    return year;
}

struct DateOrder {
    int day = 0, month = 1, year = 2; // position of each number in the text
};

DateOrder dateOrder(const QString& format) {
    const QString f = format.toLower();
    struct Pos {
        qsizetype at;
        char what;
    };
    Pos p[3] = {{f.indexOf(u'd'), 'd'}, {f.indexOf(u'm'), 'm'}, {f.indexOf(u'y'), 'y'}};
    // A letter that is missing counts as coming last, in the order day, month, year.
    for (auto& x : p)
        if (x.at < 0)
            x.at = f.size() + (x.what == 'd' ? 0 : x.what == 'm' ? 1 : 2);
    DateOrder o;
    o.day = int((p[0].at > p[1].at) + (p[0].at > p[2].at));
    o.month = int((p[1].at > p[0].at) + (p[1].at > p[2].at));
    o.year = int((p[2].at > p[0].at) + (p[2].at > p[1].at));
    return o;
}

QString formatDate(const QDate& date, const QString& format, bool readableYear) {
    if (!date.isValid())
        return {};
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        if (c != u'd' && c != u'm' && c != u'y') {
            out += format[i++];
            continue;
        }
        qsizetype n = 0;
        while (i < format.size() && format[i].toLower() == c) {
            ++i;
            ++n;
        }
        if (c == u'd') {
            out += n >= 2 ? QString::number(date.day()).rightJustified(2, u'0') : QString::number(date.day());
        } else if (c == u'm') {
            out += n >= 2 ? QString::number(date.month()).rightJustified(2, u'0') : QString::number(date.month());
        } else {
            const int y = date.year();
            const bool twoDigits = n <= 2 && !(readableYear && expandYear(y % 100) != y);
            out += twoDigits ? QString::number(y % 100).rightJustified(2, u'0')
                             : QString::number(y).rightJustified(4, u'0');
        }
    }
    return out;
}

QString gShortDateFormat = QStringLiteral("d/m/yy");

// Digits of s at [from, from + count), or -1 when any is missing or not a digit.
int digitsAt(const QString& s, int from, int count) {
    if (s.size() < from + count)
        return -1;
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        if (!isDigit(s[i]))
            return -1;
        v = v * 10 + (s[i].unicode() - '0');
    }
    return v;
}

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// An angle in degrees brought into [0, 360); the reduction is exact.
long double reduceDegrees(double deg) {
    long double r = std::fmod(static_cast<long double>(deg), 360.0L);
    if (r < 0)
        r += 360.0L;
    return r;
}

// Sine and cosine in degrees with exact values at the quarter turns, so that
// the tangent of 90 meets its cap instead of a huge quotient of rounding noise.
long double sinDeg(double deg) {
    const long double r = reduceDegrees(deg);
    if (r == 0 || r == 180)
        return 0;
    if (r == 90)
        return 1;
    if (r == 270)
        return -1;
    return std::sin(r * kPi / 180.0L);
}

long double cosDeg(double deg) {
    const long double r = reduceDegrees(deg);
    if (r == 90 || r == 270)
        return 0;
    if (r == 0)
        return 1;
    if (r == 180)
        return -1;
    return std::cos(r * kPi / 180.0L);
}

std::uint32_t gRandSeed = 0;

} // namespace

// --- Field values -------------------------------------------------------------------

int vartoint(const QVariant& v) {
    if (isNullValue(v))
        return 0;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.toInt();
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong l = v.toLongLong(&ok);
        if (!ok || l < INT_MIN || l > INT_MAX || (v.typeId() == QMetaType::ULongLong && v.toULongLong() > INT_MAX))
            cannotConvert(v, "an integer");
        return int(l);
    }
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return toInt32(vartofloat(v), v);
    default: {
        double d = 0;
        if (!readDecimal(alltrim(v.toString()), d))
            cannotConvert(v, "an integer");
        return toInt32(d, v);
    }
    }
}

double vartofloat(const QVariant& v) {
    if (isNullValue(v))
        return 0.0;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QDate:
        return dateSerial(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dateSerial(dt.date()) + timeFraction(dt.time());
    }
    case QMetaType::QTime:
        return timeFraction(v.toTime());
    default: {
        double d = 0;
        if (!readDecimal(alltrim(v.toString()), d))
            cannotConvert(v, "a number");
        return d;
    }
    }
}

bool vartobool(const QVariant& v) {
    if (isNullValue(v))
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        const QString t = alltrim(v.toString());
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (!readDecimal(t, d))
            cannotConvert(v, "a Boolean");
        return d != 0;
    }
    default:
        return vartofloat(v) != 0;
    }
}

QString vartotext(const QVariant& v) {
    if (isNullValue(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Float:
        return QString::number(double(v.toFloat()), 'g', 7);
    case QMetaType::QDate:
        return formatshortdate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        QString out = formatshortdate(dt.date());
        if (dt.time() != QTime(0, 0))
            out += u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
        return out;
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return v.toString();
    }
}

bool isblank(const QVariant& v) {
    return isNullValue(v) || blankText(vartotext(v));
}

bool novalue(const QVariant& v) {
    return isblank(v);
}

QVariant iif(const QVariant& cond, const QVariant& a, const QVariant& b) {
    return vartobool(cond) ? a : b;
}

QString yn(const QVariant& v) {
    return vartobool(v) ? QStringLiteral("Y") : QStringLiteral("N");
}

// --- Numbers in columns ----------------------------------------------------------------

QString inttext(const QVariant& v, int width) {
    if (isNullValue(v))
        return spaces(width);
    return QString::number(vartoint(v)).rightJustified(width, u' ');
}

QString intstr(const QVariant& v, int width) {
    return ltrim(inttext(v, width));
}

QString intalign(const QVariant& v, int width) {
    return aligned(intstr(v, width), width, negativeValue(v, true));
}

QString floattext(const QVariant& v, int width, int decimals) {
    if (isNullValue(v))
        return spaces(width);
    if (width <= 0)
        return {};
    // A column picture: "0" or "0." and the decimals,
    // filled with "#" on the left and cut to the width, so a narrow column
    // drops decimals before it drops integer digits.
    QString picture = decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
    if (picture.size() < width)
        picture = QString(width - picture.size(), u'#') + picture;
    picture.truncate(width);
    const qsizetype point = picture.indexOf(u'.');
    const int shown = point < 0 ? 0 : int(picture.size() - point - 1);
    return fixedHalfAway(vartofloat(v), shown).rightJustified(width, u' ', true);
}

QString floatstr(const QVariant& v, int width, int decimals) {
    return ltrim(floattext(v, width, decimals));
}

QString floattrim(const QVariant& v, int width, int decimals) {
    QString t = floatstr(v, width, decimals);
    if (!t.contains(u'.'))
        return t;
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

QString floatalign(const QVariant& v, int width, int decimals) {
    return aligned(floatstr(v, width, decimals), width, negativeValue(v, false));
}

// --- Reading numbers ------------------------------------------------------------------

int texttoint(const QString& s) {
    QString t = alltrim(s);
    const qsizetype dot = t.indexOf(u'.');
    if (dot >= 0)
        t.truncate(dot);
    t.remove(u',');
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (isBlankChar(t[i])) {
            t.truncate(i);
            break;
        }
    }
    double d = 0;
    if (!readDecimal(t, d))
        return 0;
    d = std::trunc(d);
    // Beyond 32 bits a number cannot be read as an integer: 0, like any other
    // unreadable text, rather than a wrapped value of the wrong sign.
    if (d < double(INT_MIN) || d > double(INT_MAX))
        return 0;
    return int(d);
}

double texttofloat(const QString& s) {
    QString t = alltrim(s);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (isBlankChar(t[i])) {
            t.truncate(i);
            break;
        }
    }
    t.remove(u',');
    double d = 0;
    if (readDecimal(t, d))
        return d;

    // Sizes: whole inches, a dash and a fraction, with or without the slash.
    const int len = int(t.size());
    const int pd = int(t.indexOf(u'-')) + 1; // 1-based, 0 when absent
    const int ps = int(t.indexOf(u'/')) + 1;
    int whole = 0, num = 0, den = 0;
    if (pd >= 2 && ps == 0) {
        const int after = len - pd;
        int denStart = -1; // 0-based
        if (after >= 3 && t.endsWith(QLatin1String("16")))
            denStart = len - 2;
        else if (after >= 2 && (t.endsWith(u'2') || t.endsWith(u'4') || t.endsWith(u'8')))
            denStart = len - 1;
        if (denStart >= 0) {
            if (readWhole(t.left(pd - 1), whole) && readWhole(t.mid(pd, denStart - pd), num) &&
                readWhole(t.mid(denStart), den) && den > 0)
                return whole + double(num) / den;
        } else {
            t[pd - 1] = u'.'; // 12-5 is 12.5
            if (readDecimal(t, d))
                return d;
        }
    } else if (pd >= 2 && ps > pd && ps < len) {
        if (readWhole(t.left(pd - 1), whole) && readWhole(t.mid(pd, ps - pd - 1), num) && readWhole(t.mid(ps), den) &&
            den > 0)
            return whole + double(num) / den;
    }
    return 0;
}

bool isnumber(const QString& s) {
    const QString t = alltrim(s);
    if (t.isEmpty())
        return false;
    qsizetype i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    int points = 0;
    for (; i < t.size(); ++i) {
        if (t[i] == u'.') {
            if (++points > 1)
                return false;
        } else if (!isDigit(t[i])) {
            return false;
        }
    }
    return true;
}

bool isletters(const QString& s, bool allowBlank) {
    const QString t = alltrim(s).toUpper();
    for (QChar c : t) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            continue;
        if (allowBlank && isBlankChar(c))
            continue;
        return false;
    }
    return true;
}

// --- Texts ----------------------------------------------------------------------------

QString ltrim(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && isBlankChar(s[i]))
        ++i;
    return s.mid(i);
}

QString rtrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && isBlankChar(s[n - 1]))
        --n;
    return s.left(n);
}

QString alltrim(const QString& s) {
    return ltrim(rtrim(s));
}

QString rightchars(const QString& s, int n) {
    if (n <= 0)
        return {};
    return n >= s.size() ? s : s.right(n);
}

QString spaces(int n) {
    return n > 0 ? QString(n, u' ') : QString();
}

QString padr(const QString& s, int width) {
    return padrchar(s, width, QStringLiteral(" "));
}

QString padl(const QString& s, int width) {
    return padlchar(s, width, QStringLiteral(" "));
}

QString padrchar(const QString& s, int width, const QString& c) {
    if (width <= 0)
        return {};
    if (c.isEmpty())
        return s.left(width);
    return s.leftJustified(width, c[0], true);
}

QString padlchar(const QString& s, int width, const QString& c) {
    if (width <= 0)
        return {};
    QString out = s;
    if (!c.isEmpty() && out.size() < width)
        out = QString(width - out.size(), c[0]) + out;
    return out.left(width);
}

QString tabfield(const QString& line, int n) {
    if (n <= 0 || blankText(line))
        return {};
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype tab = line.indexOf(u'\t', start);
        if (tab < 0)
            return {};
        start = tab + 1;
    }
    const qsizetype end = line.indexOf(u'\t', start);
    QString field = end < 0 ? line.mid(start) : line.mid(start, end - start);
    if (field.size() >= 2 && field.startsWith(u'\'') && field.endsWith(u'\''))
        field = field.mid(1, field.size() - 2);
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.mid(1, field.size() - 2);
    return field;
}

// Fields in double quotes may hold commas and doubled quotes (""), which read
// as one quote; text between a closing quote and the next comma is kept. A
// quote that is never closed is dropped and its field ends at the next comma.
QString csvfield(const QString& line, int n) {
    if (n <= 0 || blankText(line))
        return {};
    const QString t = ltrim(line);
    const qsizetype len = t.size();
    qsizetype pos = 0;
    for (int field = 1;; ++field) {
        QString value;
        qsizetype next = -1; // start of the following field; -1 when this one ends the line
        bool quoted = false;
        if (pos < len && t[pos] == u'"') {
            qsizetype i = pos + 1;
            while (i < len) {
                if (t[i] == u'"') {
                    if (i + 1 < len && t[i + 1] == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    quoted = true;
                    ++i;
                    break;
                }
                value += t[i++];
            }
            if (quoted) {
                const qsizetype comma = t.indexOf(u',', i);
                value += comma < 0 ? t.mid(i) : t.mid(i, comma - i);
                next = comma < 0 ? -1 : comma + 1;
            } else {
                ++pos; // the unclosed quote
            }
        }
        if (!quoted) {
            const qsizetype comma = t.indexOf(u',', pos);
            value = comma < 0 ? t.mid(pos) : t.mid(pos, comma - pos);
            next = comma < 0 ? -1 : comma + 1;
        }
        if (field == n)
            return value;
        if (next < 0)
            return {};
        pos = next;
    }
}

// "/" is our separator; "\" is still accepted in paths typed or stored the old
// way, and "X:" counts only as a drive at the start.
QString dirpart(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'/' || c == u'\\')
            return i == 0 ? path.left(1) : path.left(i);
        if (c == u':' && i == 1 && path[0].isLetter())
            return path.left(2);
    }
    return {};
}

QString namepart(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == u'/' || c == u'\\' || (c == u':' && i == 1 && path[0].isLetter()))
            return path.mid(i + 1);
    }
    return path;
}

void inccode(QString& s) {
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const char16_t c = s[i].unicode();
        if ((c >= u'0' && c <= u'8') || (c >= u'A' && c <= u'Y') || (c >= u'a' && c <= u'y')) {
            s[i] = QChar(char16_t(c + 1));
            return;
        }
        if (c == u'9')
            s[i] = u'0';
        else if (c == u'Z')
            s[i] = u'A';
        else if (c == u'z')
            s[i] = u'a';
        // any other character stays and the carry moves left; past the first it is dropped
    }
}

QString propername(const QString& s) {
    QString r = s.toLower();
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t c = r[i].unicode();
        if (c < u'a' || c > u'z')
            continue;
        bool capital = i == 0;
        if (i > 0 && r[i - 1].unicode() < u'A') {
            // After an apostrophe only in names like O'Brien and D'Arcy, not in "it's".
            capital = r[i - 1] != u'\'' || (i >= 2 && (r[i - 2] == u'O' || r[i - 2] == u'D'));
        }
        if (capital)
            r[i] = QChar(char16_t(c - u'a' + u'A'));
    }
    return r;
}

// --- Dates ----------------------------------------------------------------------------

QString shortdateformat() {
    return gShortDateFormat;
}

void setshortdateformat(const QString& format) {
    gShortDateFormat = format;
}

QString formatshortdate(const QDate& date, const QString& format) {
    return formatDate(date, format, false);
}

QString formatshortdate(const QDate& date) {
    return formatshortdate(date, gShortDateFormat);
}

QDate readshortdate(const QString& s, const QString& format) {
    const QString t = alltrim(s);
    if (t.isEmpty() || !isDigit(t.front()) || !isDigit(t.back()))
        return {};
    QList<QString> pieces;
    QString current;
    for (QChar c : t) {
        if (isDigit(c)) {
            current += c;
        } else if (!current.isEmpty()) {
            pieces.append(current);
            current.clear();
        } else {
            return {}; // two separators in a row
        }
    }
    pieces.append(current);
    if (pieces.size() != 3)
        return {};
    const DateOrder o = dateOrder(format);
    int day = 0, month = 0, year = 0;
    if (pieces[o.day].size() > 2 || pieces[o.month].size() > 2 || pieces[o.year].size() > 4)
        return {};
    day = pieces[o.day].toInt();
    month = pieces[o.month].toInt();
    year = pieces[o.year].toInt();
    if (pieces[o.year].size() <= 2)
        year = expandYear(year);
    if (year < 1)
        return {};
    return QDate(year, month, day); // invalid when impossible
}

QDate readshortdate(const QString& s) {
    return readshortdate(s, gShortDateFormat);
}

bool checkdate(QString& s) {
    const QString t = alltrim(s);
    if (t.isEmpty() || t.endsWith(u'/'))
        return false;
    const qsizetype p1 = t.indexOf(u'/');
    const qsizetype p2 = p1 < 0 ? -1 : t.indexOf(u'/', p1 + 1);
    if (p2 < 0)
        return false;
    const QString yearText = alltrim(t.mid(p2 + 1));
    int day = 0, month = 0, year = 0;
    // Always day/month/year, as the date boxes say, whatever the short date format.
    if (!readWhole(t.left(p1), day) || !readWhole(t.mid(p1 + 1, p2 - p1 - 1), month) || !readWhole(yearText, year))
        return false;
    if (yearText.size() > 4)
        return false;
    // A short year means what reading it back will make of it: 0 is 2000.
    if (yearText.size() <= 2)
        year = expandYear(year);
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        return false;
    s = formatDate(date, gShortDateFormat, true);
    return true;
}

QDate ymdtodate(const QString& s) {
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 4, 2), d = digitsAt(s, 6, 2);
    if (y < 1 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

QTime hnstotime(const QString& s) {
    const int h = digitsAt(s, 0, 2), n = digitsAt(s, 2, 2), sec = digitsAt(s, 4, 2);
    if (h < 0 || n < 0 || sec < 0)
        return {};
    return QTime(h, n, sec);
}

QString datetoymd(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString datetimetext(const QDateTime& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QDateTime stamptodatetime(const QString& s) {
    QString date = QStringLiteral("20000101");
    QString time = QStringLiteral("000000");
    int taken = 0;
    for (QChar c : s) {
        if (!isDigit(c))
            continue;
        if (taken < 8)
            date[taken] = c;
        else if (taken < 14)
            time[taken - 8] = c;
        else
            break;
        ++taken;
    }
    const QDate d = ymdtodate(date);
    const QTime t = hnstotime(time);
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t, Qt::UTC);
}

// --- Trigonometry -------------------------------------------------------------------------

double dtr(double deg) {
    return double(deg * kPi / 180.0L);
}

double rtd(double rad) {
    return double(rad / kPi * 180.0L);
}

double sind(double deg) {
    return double(sinDeg(deg));
}

double cosd(double deg) {
    return double(cosDeg(deg));
}

double tand(double deg) {
    const long double s = sinDeg(deg);
    const long double c = cosDeg(deg);
    if (c == 0)
        return s >= 0 ? 999999999.99 : -9999999999.99;
    return double(s / c);
}

double asind(double x) {
    if (x >= 1)
        return 90.0;
    if (x <= -1)
        return 270.0;
    const long double lx = x;
    return double(std::atan(lx / std::sqrt(1.0L - lx * lx)) / kPi * 180.0L);
}

double acosd(double x) {
    if (x >= 1)
        return 0.0;
    if (x <= -1)
        return 180.0;
    return double(std::acos(static_cast<long double>(x)) / kPi * 180.0L);
}

double atand(double x) {
    return double(std::atan(static_cast<long double>(x)) / kPi * 180.0L);
}

double atan2d(double y, double x) {
    const double r = double(std::atan2(static_cast<long double>(y), static_cast<long double>(x)) / kPi * 180.0L);
    return r <= -180.0 ? 180.0 : r; // -0 on the negative x axis is still 180
}

// --- Geometry and limits ----------------------------------------------------------------

double vlen2d(double a, double b) {
    const long double la = a, lb = b;
    return double(std::sqrt(la * la + lb * lb));
}

double vlen3d(double a, double b, double c) {
    const long double la = a, lb = b, lc = c;
    return double(std::sqrt(la * la + lb * lb + lc * lc));
}

double segmentinc(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dz = z2 - z1;
    if (dz == 0)
        return 90.0;
    return atand(vlen2d(x2 - x1, y2 - y1) / dz);
}

double fmax(double a, double b) {
    return b > a ? b : a;
}

double fmin(double a, double b) {
    return b < a ? b : a;
}

int imax(int a, int b) {
    return b > a ? b : a;
}

int imin(int a, int b) {
    return b < a ? b : a;
}

double arraymax(std::span<const double> values) {
    if (values.empty())
        return 0.0;
    double m = values[0];
    for (double v : values.subspan(1))
        if (v > m)
            m = v;
    return m;
}

double arraymax(std::initializer_list<double> values) {
    return arraymax(std::span<const double>(values.begin(), values.size()));
}

float limitsingle(float value, float low, float high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

int limitint(int value, int low, int high) {
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

// --- Random numbers -------------------------------------------------------------------------

void randomize() {
    gRandSeed = std::uint32_t(QDateTime::currentMSecsSinceEpoch());
}

void setRandSeed(std::uint32_t seed) {
    gRandSeed = seed;
}

std::uint32_t randSeed() {
    return gRandSeed;
}

double randomUniform() {
    gRandSeed = gRandSeed * 134775813u + 1u; // wraps mod 2^32
    return gRandSeed / 4294967296.0;
}

int randomInt(int range) {
    if (range <= 0)
        return 0;
    gRandSeed = gRandSeed * 134775813u + 1u;
    return int((std::uint64_t(gRandSeed) * std::uint32_t(range)) >> 32);
}

// Leva, "A fast normal random number generator" (1992): ratio of uniforms with
// a quadratic squeeze, in single precision.
float gaussrand(float mean, float stdDev) {
    float u = 1.0f, v = 0.0f;
    // Acceptance is about 73 % a round; the bound only guards against a
    // generator stuck in rejections, which the full-period sequence never is.
    for (int round = 0; round < 10000; ++round) {
        do {
            u = float(randomUniform());
        } while (u == 0.0f);
        v = 1.7156f * (float(randomUniform()) - 0.5f);
        const float x = u - 0.449871f;
        const float y = std::fabs(v) + 0.386595f;
        const float q = x * x + y * (0.196f * y - 0.25472f * x);
        if (q < 0.27597f)
            break;
        if (q > 0.27846f)
            continue;
        if (v * v < -4.0f * std::log(u) * u * u)
            break;
    }
    return mean + stdDev * v / u;
}

// --- Colours ---------------------------------------------------------------------------------

QColor colorFromBgr(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor utilColor(int index) {
    if (index < 0 || index >= int(utilcolours.size()))
        return QColor(Qt::black);
    return colorFromBgr(utilcolours[size_t(index)]);
}

// --- Services ----------------------------------------------------------------------------------

Status filecopy(const QString& source, const QString& dest) {
    if (QFileInfo(source).isDir())
        return Status::error(QStringLiteral("Cannot copy %1: it is a directory").arg(source));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Status::error(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    // Written beside dest and renamed over it at the end: a failed copy leaves an
    // existing dest whole, and copying a file onto itself loses nothing.
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly))
        return Status::error(QStringLiteral("Cannot write %1: %2").arg(dest, out.errorString()));
    constexpr qint64 kBlock = 1 << 20;
    for (;;) {
        const QByteArray block = in.read(kBlock);
        if (block.isEmpty()) {
            if (in.error() != QFileDevice::NoError) {
                out.cancelWriting();
                return Status::error(QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
            }
            break;
        }
        if (out.write(block) != block.size()) {
            const QString why = out.errorString();
            out.cancelWriting();
            return Status::error(QStringLiteral("Cannot write %1: %2").arg(dest, why));
        }
    }
    if (!out.commit())
        return Status::error(QStringLiteral("Cannot write %1: %2").arg(dest, out.errorString()));
    return Status::success();
}

void waitsecs(double seconds) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!(seconds > 0)) {
        if (app)
            QCoreApplication::processEvents();
        return;
    }
    const double msWanted = std::ceil(seconds * 1000.0);
    const int ms = msWanted > double(INT_MAX) ? INT_MAX : int(msWanted);
    if (!app) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QCoreApplication::processEvents();
    // A nested loop sleeps until an event or the deadline comes, instead of
    // spinning on the clock.
    while (!deadline.hasExpired()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(int(std::max<qint64>(1, deadline.remainingTime())));
        loop.exec();
    }
}

} // namespace zelkor::data
