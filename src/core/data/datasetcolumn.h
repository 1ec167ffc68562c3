#pragma once

// Column storage of a dataset, shared by the dataset and the table file reader
// and writer. Other callers go through Dataset, or through the cell spans at
// the end for bulk readers that fill whole columns.

#include "data/dataset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace zelkor::data {

inline QString formatFloat(double v) {
    if (!std::isfinite(v))
        return QString::number(v);
    QString s = QString::number(v, 'g', 15);
    return s;
}

inline bool parseBool(const QString& s) {
    QString t = s.trimmed().toUpper();
    return t == "TRUE" || t == "T" || t == "YES" || t == "Y" || t == "1";
}

struct Dataset::Column {
    FieldType type = FieldType::Float;
    int size = 0;
    std::vector<double> f;     // Float
    std::vector<qint64> n;     // Integer, Boolean, Date (Julian day), DateTime (ms since epoch), Time (ms)
    std::vector<QString> s;    // text types
    std::vector<uint8_t> null; // 1 = null

    bool usesF() const { return type == FieldType::Float; }
    bool usesS() const { return isTextType(type); }

    void resize(size_t rows) {
        if (usesF())
            f.resize(rows, 0.0);
        else if (usesS())
            s.resize(rows);
        else
            n.resize(rows, 0);
        null.resize(rows, 1);
    }
    void reserve(size_t rows) {
        if (usesF())
            f.reserve(rows);
        else if (usesS())
            s.reserve(rows);
        else
            n.reserve(rows);
        null.reserve(rows);
    }
    void insertAt(size_t at) {
        if (usesF())
            f.insert(f.begin() + at, 0.0);
        else if (usesS())
            s.insert(s.begin() + at, QString());
        else
            n.insert(n.begin() + at, 0);
        null.insert(null.begin() + at, 1);
    }
    void eraseAt(size_t at) {
        if (usesF())
            f.erase(f.begin() + at);
        else if (usesS())
            s.erase(s.begin() + at);
        else
            n.erase(n.begin() + at);
        null.erase(null.begin() + at);
    }
    // Drops the rows marked 1, keeping the others in order.
    void eraseMarked(const std::vector<uint8_t>& mark) {
        auto compact = [&mark](auto& v) {
            size_t w = 0;
            for (size_t r = 0; r < v.size(); ++r)
                if (!mark[r]) {
                    if (w != r)
                        v[w] = std::move(v[r]);
                    ++w;
                }
            v.resize(w);
        };
        if (usesF())
            compact(f);
        else if (usesS())
            compact(s);
        else
            compact(n);
        compact(null);
    }
    void clear() {
        f.clear();
        n.clear();
        s.clear();
        null.clear();
    }

    QVariant get(size_t row) const {
        if (null[row])
            return QVariant();
        switch (type) {
        case FieldType::Float:
            return f[row];
        case FieldType::Integer:
            return int(n[row]);
        case FieldType::Boolean:
            return n[row] != 0;
        case FieldType::Date:
            return QDate::fromJulianDay(n[row]);
        case FieldType::DateTime:
            return QDateTime::fromMSecsSinceEpoch(n[row], Qt::UTC);
        case FieldType::Time:
            return QTime::fromMSecsSinceStartOfDay(int(n[row]));
        default:
            return s[row];
        }
    }

    // The value, or null where it cannot be read as the column's type (a text
    // that is no number, say): copies between definitions lose a bad value,
    // never the row.
    void setOrNull(size_t row, const QVariant& v) {
        try {
            set(row, v);
        } catch (const DatasetError&) {
            set(row, QVariant());
        }
    }

    void set(size_t row, const QVariant& v) {
        if (v.isNull() || !v.isValid()) {
            null[row] = 1;
            if (usesS())
                s[row].clear();
            return;
        }
        null[row] = 0;
        switch (type) {
        case FieldType::Float: {
            if (v.typeId() == QMetaType::QString) {
                bool ok = false;
                double d = v.toString().trimmed().toDouble(&ok);
                if (!ok) {
                    if (v.toString().trimmed().isEmpty()) {
                        null[row] = 1;
                        return;
                    }
                    throw DatasetError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
                }
                // Text "nan" or "inf" names no value.
                if (!std::isfinite(d)) {
                    null[row] = 1;
                    return;
                }
                f[row] = d;
            } else {
                f[row] = v.toDouble();
            }
            return;
        }
        case FieldType::Integer: {
            if (v.typeId() == QMetaType::QString) {
                QString t = v.toString().trimmed();
                if (t.isEmpty()) {
                    null[row] = 1;
                    return;
                }
                bool ok = false;
                double d = double(t.toLongLong(&ok));
                if (!ok) {
                    d = std::round(t.toDouble(&ok));
                    if (!ok)
                        throw DatasetError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
                }
                n[row] = checkedInteger(d, v);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                n[row] = checkedInteger(std::round(v.toDouble()), v);
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Bool) {
                n[row] = v.toInt();
            } else {
                n[row] = checkedInteger(double(v.toLongLong()), v);
            }
            return;
        }
        case FieldType::Boolean:
            n[row] = v.typeId() == QMetaType::QString ? parseBool(v.toString()) : v.toBool();
            return;
        case FieldType::Date: {
            QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            if (v.typeId() == QMetaType::QString)
                d = parseDateText(v.toString());
            if (!d.isValid()) {
                null[row] = 1;
                return;
            }
            n[row] = d.toJulianDay();
            return;
        }
        case FieldType::DateTime: {
            QDateTime dt = v.toDateTime();
            if (v.typeId() == QMetaType::QString)
                dt = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
            if (!dt.isValid()) {
                null[row] = 1;
                return;
            }
            n[row] = QDateTime(dt.date(), dt.time(), Qt::UTC).toMSecsSinceEpoch();
            return;
        }
        case FieldType::Time: {
            QTime t = v.toTime();
            if (v.typeId() == QMetaType::QString)
                t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
            if (!t.isValid()) {
                null[row] = 1;
                return;
            }
            n[row] = t.msecsSinceStartOfDay();
            return;
        }
        default: {
            QString t = v.toString();
            if ((type == FieldType::String || type == FieldType::WideString) && size > 0 && t.size() > size)
                t.truncate(size);
            s[row] = t;
            return;
        }
        }
    }

    // An integer field holds 32 bits: a value beyond them is refused, never
    // wrapped into another number.
    static qint32 checkedInteger(double d, const QVariant& v) {
        if (!(d >= double(INT32_MIN) && d <= double(INT32_MAX)))
            throw DatasetError(QStringLiteral("'%1' is out of range for an integer value").arg(v.toString()));
        return qint32(d);
    }

    static QDate parseDateText(const QString& text) {
        QString t = text.trimmed();
        for (const char* fmt : {"yyyy-MM-dd", "yyyyMMdd", "d/M/yyyy", "d/M/yy"}) {
            QDate d = QDate::fromString(t, QString::fromLatin1(fmt));
            if (d.isValid()) {
                if (QString::fromLatin1(fmt).endsWith("yy") && !QString::fromLatin1(fmt).endsWith("yyyy") &&
                    d.year() < 1950)
                    d = d.addYears(100);
                return d;
            }
        }
        return QDate();
    }
};

// The storage of one column, physicalCount() values long, for readers that
// fill many rows at once (from several threads, each on its own rows): the
// floats of a Float field; the whole numbers of an Integer, Boolean, Date
// (Julian day), DateTime (ms since the epoch, UTC) or Time (ms) field; the
// texts of a text field; the null marks (1 = null) of any field. Empty for a
// field of another kind. Call invalidateOrder() when done.
inline std::span<double> floatCells(Dataset& ds, int field) {
    Dataset::Column& c = ds.column(field);
    return c.usesF() ? std::span<double>(c.f) : std::span<double>();
}
inline std::span<qint64> numberCells(Dataset& ds, int field) {
    Dataset::Column& c = ds.column(field);
    return !c.usesF() && !c.usesS() ? std::span<qint64>(c.n) : std::span<qint64>();
}
inline std::span<QString> textCells(Dataset& ds, int field) {
    Dataset::Column& c = ds.column(field);
    return c.usesS() ? std::span<QString>(c.s) : std::span<QString>();
}
inline std::span<uint8_t> nullCells(Dataset& ds, int field) {
    return std::span<uint8_t>(ds.column(field).null);
}

// Has the pages of a large cell buffer, reserved and still untouched, made
// ready in one call, in place of one page fault for every page as the cells
// are first written (about a third less time for a column of megabytes). A
// system that cannot do this faults them in as before.
inline void prepareCellPages(const void* data, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    if (bytes < (size_t(16) << 10))
        return;
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t b = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t e = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
    if (e > b)
        ::madvise(reinterpret_cast<void*>(b), e - b, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

// The cells of a vector sized to rows, each of them value, their pages made
// ready first.
template <typename T> void sizeCells(std::vector<T>& cells, size_t rows, const T& value = T()) {
    cells.reserve(rows);
    prepareCellPages(cells.data() + cells.size(), (rows - std::min(rows, cells.size())) * sizeof(T));
    cells.resize(rows, value);
}

} // namespace zelkor::data
