#include "data/hbqdetail.h"
#include "data/hbqutils.h"

namespace zelkor::data {

using namespace detail;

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

QString messagestart(const QString& text) {
    constexpr int kShown = 40;
    QString t = alltrim(text);
    if (t.size() > kShown)
        t = t.left(kShown) + QStringLiteral("...");
    for (QChar& c : t)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    return t;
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

} // namespace zelkor::data
