/*
 * Turns field values into numbers, truth values and texts, and turns typed or imported text back
 * into numbers. Conversions to a number pass through vartoint and vartofloat, which send text to
 * readDecimal, the one strict reader the looser text functions also end in. The column functions
 * build on those two: a value is converted, printed by fixedHalfAway when it is a real, padded to
 * its width, then trimmed or aligned. A null field gives zero, false or blanks, while a value that
 * cannot be converted throws ConversionError; the functions reading typed text report failure by a
 * flag or by 0 instead. Nothing is kept between calls but a constant date base, though the text of
 * a date depends on the program's short date format.
 */
#include "data/hbqdetail.h"
#include "data/hbqutils.h"
#include "data/typedinput.h"

#include <climits>
#include <cmath>
#include <string>

namespace zelkor::data {

using namespace detail;

// Accepts digits only, with blanks around them but no sign, and leaves out untouched on failure.
// The limit of ten characters keeps v below 10^10, far inside 64 bits, so the sum cannot overflow
// before it is compared with INT_MAX.
bool detail::readWhole(const QString& s, int& out) {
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

namespace {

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
    // Digits on both sides of the point count together, so "5." and ".5" pass while "." and a lone
    // sign fail.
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
    // A well-formed number can still be too large for a double: "1e999" passes the scan and is
    // refused here. out is written only after this test, so a failed read leaves it alone.
    if (!ok || !std::isfinite(d))
        return false;
    out = d;
    return true;
}

QString typeName(const QVariant& v) {
    return QString::fromLatin1(v.typeName() ? v.typeName() : "unknown");
}

// Never returns, so callers need no return value after it. The message carries the value, its type
// and the wanted target.
[[noreturn]] void cannotConvert(const QVariant& v, const char* target) {
    throw ConversionError(QStringLiteral("Could not convert the value \"%1\" (%2) into %3")
                              .arg(v.toString(), typeName(v), QString::fromLatin1(target)));
}

// A date-time as a number: days since 30 December 1899, the time of day as the
// fraction (the usual day serial, so a date field read as a number compares
// and subtracts in days).
double dateSerial(const QDate& d) {
    // Day 0 is the base itself: 31 December 1899 is 1, 1 January 1900 is 2, and earlier dates are
    // negative.
    static const qint64 base = QDate(1899, 12, 30).toJulianDay();
    return double(d.toJulianDay() - base);
}
// Milliseconds of the day over those in 24 hours: noon is 43200000 / 86400000 = 0.5.
double timeFraction(const QTime& t) {
    return t.msecsSinceStartOfDay() / 86400000.0;
}

// Round to a whole number, halves to the even neighbour.
double roundHalfEven(double x) {
    // floor, unlike a cast, goes down for negatives too, so diff lies in [0, 1) for either sign.
    // 2.5 gives 2 and 3.5 gives 4; -2.5 has f = -3, which is odd, and gives -2.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// The range is tested after rounding and before the cast, since casting a double outside the int
// range is undefined. 2147483647.4 rounds into range, 2147483647.5 rounds to 2147483648 and
// throws. v is passed only for the message.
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
    // One digit before the point and 14 after make the 15 significant digits. 2.675, held in
    // binary as slightly less, prints as 2.67500000000000e+00; for two decimals the digit after
    // "267" is then a 5, and the result is 2.68.
    const QString e = QString::number(std::fabs(x), 'e', 14); // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(u'e');
    std::string digits;
    for (qsizetype i = 0; i < ePos; ++i)
        if (isDigit(e[i]))
            digits.push_back(char(e[i].unicode()));
    const int exponent = e.mid(ePos + 1).toInt();
    int pointPos = exponent + 1; // digits before the decimal point
    // Below 1 the missing zeros are put in front so that one integer digit always exists. 0.05 has
    // exponent -2, so pointPos is -1 and two zeros are inserted: "005...", read as 0.05.
    if (pointPos <= 0) {
        digits.insert(0, size_t(1 - pointPos), '0');
        pointPos = 1;
    }
    // Digits to keep, counted from the first integer digit; the one at index keep alone decides
    // the rounding.
    const size_t keep = size_t(pointPos + decimals);
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = int(keep) - 1;
            // The carry runs left through the nines. If it runs off the front, a new leading 1
            // moves the point: 9.99 with one decimal keeps "99", becomes "00", then "100" with
            // pointPos 2, which is 10.0.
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
        // Places beyond the 15 digits held are filled with zeros, for many decimals as well as for
        // very large numbers.
        digits.append(keep - digits.size(), '0');
    }
    std::string intPart = digits.substr(0, size_t(pointPos));
    const size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    const std::string frac = digits.substr(size_t(pointPos));
    QString out;
    // Tested on the rounded digits, so a negative number that rounds away loses its sign: -0.004
    // with two decimals is "0.00".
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
    // As an integer the value is rounded first, so -0.4 does not count as negative there, although
    // it does as a real.
    return asInteger ? vartoint(v) < 0 : vartofloat(v) < 0;
}

// trimmed must come without leading blanks, as they would be counted as filled columns. "-5" in
// width 4 misses two columns and gets 2 x 2 + 1 = 5 blanks.
QString aligned(const QString& trimmed, int width, bool negative) {
    const int missing = width - int(trimmed.size());
    QString out = spaces(2 * missing);
    if (negative)
        out += u' ';
    return out + trimmed;
}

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
        // The unsigned test is needed besides the range test: an unsigned 64-bit value above the
        // signed range turns negative in toLongLong, and 2^64 - 1 would pass as -1.
        if (!ok || l < INT_MIN || l > INT_MAX || (v.typeId() == QMetaType::ULongLong && v.toULongLong() > INT_MAX))
            cannotConvert(v, "an integer");
        return int(l);
    }
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        // Dates and times go through the day serial and are rounded, not cut: 2 January 1900 at
        // 18:00 is 3.75 and gives 4, the next day.
        return toInt32(vartofloat(v), v);
    default: {
        double d = 0;
        // Text follows the same rounding as reals, so "2.5" gives 2. Thousands commas and trailing
        // units are not accepted here, unlike in texttoint.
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
        // Text that is neither word may still be a number: "0" is false, "-1" is true, and
        // anything unreadable throws.
        double d = 0;
        if (!readDecimal(t, d))
            cannotConvert(v, "a Boolean");
        return d != 0;
    }
    default:
        // Compared as a real, without rounding, so 0.4 is true although vartoint gives 0 for it.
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
        // Fifteen digits hide binary noise, so 0.1 + 0.2 reads 0.3. Large values switch to
        // exponent form, such as 1e+15, which readDecimal accepts on the way back.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Float:
        // A float holds fewer reliable digits: 0.1f widened to double would show 0.100000001490116
        // at 15 digits, and shows 0.1 at 7.
        return QString::number(double(v.toFloat()), 'g', 7);
    case QMetaType::QDate:
        return formatshortdate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        QString out = formatshortdate(dt.date());
        // A time of exactly midnight is left out, so such a date-time gives the same text as the
        // plain date.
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
    // The test is on the text, so a zero ("0") or a false ("False") is a value and not blank.
    return isNullValue(v) || blankText(vartotext(v));
}

bool novalue(const QVariant& v) {
    return isblank(v);
}

QVariant iif(const QVariant& cond, const QVariant& a, const QVariant& b) {
    // A null condition selects b. Both a and b are evaluated by the caller before the choice is
    // made.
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
    // A null field is all blanks in inttext and so becomes an empty text here, not "0".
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
    // The cut takes the right end, where the decimals are. Width 4 with 3 decimals cuts "0.000" to
    // "0.00", leaving two decimals; width 1 leaves "0" and none.
    picture.truncate(width);
    const qsizetype point = picture.indexOf(u'.');
    const int shown = point < 0 ? 0 : int(picture.size() - point - 1);
    // Rounding comes first and cutting to the width second. 12.3456 in width 4 with 3 decimals is
    // rounded to "12.35", then cut to "12.3". The width must hold the integer digits, or the
    // number shown is of another size.
    return fixedHalfAway(vartofloat(v), shown).rightJustified(width, u' ', true);
}

QString floatstr(const QVariant& v, int width, int decimals) {
    return ltrim(floattext(v, width, decimals));
}

QString floattrim(const QVariant& v, int width, int decimals) {
    QString t = floatstr(v, width, decimals);
    // Without a point the zeros belong to the integer part and must stay: "100" is returned whole,
    // while "2.50" becomes "2.5" and "3.00" becomes "3".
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
    // Cutting at the point drops the fraction without rounding: "12.9" gives 12 and "-3.7" gives
    // -3, whereas vartoint rounds.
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
    // A fraction can still arise from an exponent: "125e-1" is 12.5 and gives 12.
    d = std::trunc(d);
    // Beyond 32 bits a number cannot be read as an integer: 0, like any other
    // unreadable text, rather than a wrapped value of the wrong sign.
    if (d < double(INT_MIN) || d > double(INT_MAX))
        return 0;
    return int(d);
}

namespace {

// A whole number, a blank or more, and a fraction: "9 5/8", as sizes are
// printed on casing tallies.
bool readMixedNumber(const QString& whole, const QString& fraction, double& out) {
    const qsizetype slash = fraction.indexOf(u'/');
    int w = 0, num = 0, den = 0;
    // readWhole takes no sign, so neither part can be negative, and the test of den prevents a
    // division by zero. "9 5/8" gives 9 + 5/8 = 9.625.
    if (slash <= 0 || !readWhole(whole, w) || !readWhole(fraction.left(slash), num) ||
        !readWhole(fraction.mid(slash + 1), den) || den <= 0)
        return false;
    out = w + double(num) / den;
    return true;
}

// The whole of t (trimmed, "," removed) as one number; inches is set when it
// is written as whole inches and a fraction.
bool readNumberText(QString t, double& out, bool& inches) {
    inches = false;
    // Plain numbers must be tried first: "-5" and "1e-5" contain a dash that does not separate
    // inches from a fraction.
    if (readDecimal(t, out))
        return true;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (isBlankChar(t[i])) {
            // Once a blank is found no other form is tried. texttofloat has already cut its text
            // at the blank, so only readtypednumber gets here with one, and there "12 ft" is a
            // failed read.
            inches = readMixedNumber(t.left(i), alltrim(t.mid(i)), out);
            return inches;
        }

    // Sizes: whole inches, a dash and a fraction, with or without the slash.
    const int len = int(t.size());
    // Being 1-based, pd is also the 0-based index of the character after the dash, which is why
    // t.mid(pd) starts the fraction. The same holds for ps and the slash.
    const int pd = int(t.indexOf(u'-')) + 1; // 1-based, 0 when absent
    const int ps = int(t.indexOf(u'/')) + 1;
    int whole = 0, num = 0, den = 0;
    // At least one character must stand before the dash, so a leading minus sign is not taken for
    // a separator.
    if (pd >= 2 && ps == 0) {
        const int after = len - pd;
        int denStart = -1; // 0-based
        // The lengths leave at least one digit for the numerator. "13-316" splits into 3 and 16,
        // giving 13.1875, and "9-58" into 5 and 8, giving 9.625. "9-16" has no digit to spare,
        // does not end in 2, 4 or 8, and is read as the decimal 9.16.
        if (after >= 3 && t.endsWith(QLatin1String("16")))
            denStart = len - 2;
        else if (after >= 2 && (t.endsWith(u'2') || t.endsWith(u'4') || t.endsWith(u'8')))
            denStart = len - 1;
        if (denStart >= 0) {
            if (readWhole(t.left(pd - 1), whole) && readWhole(t.mid(pd, denStart - pd), num) &&
                readWhole(t.mid(denStart), den) && den > 0) {
                out = whole + double(num) / den;
                inches = true;
                return true;
            }
        } else {
            t[pd - 1] = u'.'; // 12-5 is 12.5
            return readDecimal(t, out);
        }
    } else if (pd >= 2 && ps > pd && ps < len) {
        if (readWhole(t.left(pd - 1), whole) && readWhole(t.mid(pd, ps - pd - 1), num) && readWhole(t.mid(ps), den) &&
            den > 0) {
            out = whole + double(num) / den;
            inches = true;
            return true;
        }
    }
    return false;
}

} // namespace

double texttofloat(const QString& s) {
    QString t = alltrim(s);
    t.remove(u',');
    // What follows the number is passed over ("12 ft"), unless the number
    // goes on after a blank as a fraction ("9 5/8").
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (isBlankChar(t[i])) {
            // The rest is cut at its own next blank, so a unit after the fraction does no harm: "9
            // 5/8 in" is still 9.625.
            QString rest = ltrim(t.mid(i));
            for (qsizetype k = 0; k < rest.size(); ++k)
                if (isBlankChar(rest[k])) {
                    rest.truncate(k);
                    break;
                }
            double mixed = 0;
            if (readMixedNumber(t.left(i), rest, mixed))
                return mixed;
            t.truncate(i);
            break;
        }
    }
    double d = 0;
    bool inches = false;
    return readNumberText(t, d, inches) ? d : 0;
}

// Stricter than texttofloat: the whole text must be the number, and read tells a typed 0 from text
// that could not be read. An unread text always has the value 0.
TypedNumber readtypednumber(const QString& s) {
    QString t = alltrim(s);
    t.remove(u',');
    TypedNumber n;
    if (!t.isEmpty())
        n.read = readNumberText(t, n.value, n.inches);
    if (!n.read)
        n.value = 0;
    return n;
}

bool isnumber(const QString& s) {
    const QString t = alltrim(s);
    if (t.isEmpty())
        return false;
    // Exponents and commas are refused, so "1e5" and "1,250" are no numbers here although
    // texttofloat reads both.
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
    // After the change to capitals only A to Z count, so a letter such as "é" fails. An empty or
    // wholly blank text passes.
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

// --- Geometry and limits ----------------------------------------------------------------

double vlen2d(double a, double b) {
    // Where long double is wider than double, the squares cannot overflow before the root is
    // taken, as 1e200 squared would in a double.
    const long double la = a, lb = b;
    return double(std::sqrt(la * la + lb * lb));
}

double vlen3d(double a, double b, double c) {
    const long double la = a, lb = b, lc = c;
    return double(std::sqrt(la * la + lb * lb + lc * lc));
}

double segmentinc(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dz = z2 - z1;
    // Avoids a division by zero, and also gives 90 for two identical points. Otherwise a step of
    // (3, 4, 5) has the horizontal length 5 and gives 45, and (3, 4, -5) gives -45.
    if (dz == 0)
        return 90.0;
    return atand(vlen2d(x2 - x1, y2 - y1) / dz);
}

double fmax(double a, double b) {
    // A comparison with NaN is false, so a is returned whenever either argument is NaN; the order
    // of the arguments then matters. fmin behaves alike.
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
    // Starting from the first value rather than 0 keeps the result right when all values are
    // negative.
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
    // NaN fails both comparisons and is returned unchanged, so the result is within the limits
    // only for a real number.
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

} // namespace zelkor::data
