#pragma once

// Small helpers shared by the hbqutils source files; not for other callers.

#include <QString>
#include <QStringView>
#include <QVariant>

namespace zelkor::data::detail {

inline bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

inline bool isBlankChar(QChar c) {
    return c.unicode() <= 32;
}

inline bool blankText(QStringView s) {
    for (QChar c : s)
        if (!isBlankChar(c))
            return false;
    return true;
}

inline bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Digits only (after trimming blanks), fitting in 32 bits.
bool readWhole(const QString& s, int& out);

} // namespace zelkor::data::detail
