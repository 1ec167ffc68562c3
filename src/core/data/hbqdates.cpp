/*
 * Converts dates and times to and from text, in a short format made of the letters d, m and y and
 * in fixed digit forms such as yyyymmdd. formatDate writes the short format, while readshortdate
 * takes the order of the three numbers from it through dateOrder. The overloads without a format,
 * and the text checkdate writes back, use the shared gShortDateFormat. Text that cannot be read
 * gives an invalid date or time, or false from checkdate, so callers must test the result.
 */
#include "data/hbqdetail.h"
#include "data/hbqutils.h"

namespace zelkor::data {

using namespace detail;

namespace {

// A year written with one or two digits falls in the hundred years that start
// fifty years before today, as two-digit years have always been read here.
int expandYear(int twoDigits) {
    const int pivot = QDate::currentDate().year() - 50;
    // With today in 2025 the pivot is 1975: 75 gives 1975, but 74 gives 1974, which lies before
    // the pivot and becomes 2074.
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
    // Each position is the number of letters that come earlier, so "yyyy-mm-dd" gives year 0,
    // month 1, day 2. The three places always differ, missing letters included, so the results are
    // 0, 1 and 2 in some order and can index three pieces.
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
        // A run of one letter is one number, whatever its length: "mmm" still gives a two-digit
        // month, not a name.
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
            // With readableYear a year that two digits would not bring back is written in full: in
            // 2025, 1930 under "d/m/yy" stays 1930, because 30 would be read as 2030.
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
        // Relies on isDigit accepting just 0 to 9, since the value is the distance from '0'.
        v = v * 10 + (s[i].unicode() - '0');
    }
    return v;
}

} // namespace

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
    // A digit at both ends ensures that the first and last pieces are not empty. Between them any
    // single other character separates, so "5.3.24" is read under "d/m/yy" as well.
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
    // The limits on length also keep toInt within range. A year of three digits passes and is
    // taken literally.
    if (pieces[o.day].size() > 2 || pieces[o.month].size() > 2 || pieces[o.year].size() > 4)
        return {};
    day = pieces[o.day].toInt();
    month = pieces[o.month].toInt();
    year = pieces[o.year].toInt();
    if (pieces[o.year].size() <= 2)
        year = expandYear(year);
    // There is no year 0 in QDate; "0000" ends here, while "00" has already become a full year.
    if (year < 1)
        return {};
    return QDate(year, month, day); // invalid when impossible
}

QDate readshortdate(const QString& s) {
    return readshortdate(s, gShortDateFormat);
}

// Rewrites s in the short date format when it holds a valid date, and leaves it untouched when the
// answer is false.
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
    // Asks for a readable year, so that a year outside the hundred-year window is not cut to two
    // digits that mean another one.
    s = formatDate(date, gShortDateFormat, true);
    return true;
}

QDate ymdtodate(const QString& s) {
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 4, 2), d = digitsAt(s, 6, 2);
    // The year test catches both the -1 of unreadable digits and year 0; a month or day of 0 is
    // left to QDate, which makes it invalid. Characters after the eighth are ignored.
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

// Lays the digits of s over 2000-01-01 00:00:00 and skips everything else, so "2024-03-05 14:30"
// becomes 14:30:00 on that day and a text without digits gives the default itself. Digits count by
// position, so each part must be padded with zeros; those after the fourteenth are ignored.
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

} // namespace zelkor::data
