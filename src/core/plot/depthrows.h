#pragma once

// Reading plot definition rows without moving cursors or filters: the rows of
// one plot (and graph) of a definition table, in key order, read by physical
// row. Shared by the depth builder and drawers.

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/store.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace zelkor::plot::detail {

struct DefRow {
    const data::Dataset* ds = nullptr;
    int phys = -1;
    bool valid() const { return ds && phys >= 0; }
    QVariant v(const char* name) const {
        if (!valid())
            return {};
        const int i = ds->fieldIndex(QString::fromLatin1(name));
        return i < 0 ? QVariant() : ds->cell(phys, i);
    }
    double f(const char* name) const { return toDouble(v(name)); }
    int i(const char* name) const {
        const QVariant x = v(name);
        return x.isNull() || !x.isValid() ? 0 : int(std::lround(toDouble(x)));
    }
    bool b(const char* name) const {
        const QVariant x = v(name);
        if (x.isNull() || !x.isValid())
            return false;
        if (x.typeId() == QMetaType::Bool)
            return x.toBool();
        const QString s = x.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
    }
    QString s(const char* name) const {
        const QVariant x = v(name);
        return x.isNull() || !x.isValid() ? QString() : x.toString();
    }
    // The text of a number field as stored ("-999" for automatic).
    bool isauto(const char* name) const {
        const QVariant x = v(name);
        return !x.isNull() && x.isValid() && toDouble(x) == -999;
    }

private:
    static double toDouble(const QVariant& x) {
        if (x.isNull() || !x.isValid())
            return 0;
        bool ok = false;
        const double d = x.toDouble(&ok);
        return ok ? d : 0;
    }
};

// The rows of table whose `plot` is code (trailing blanks ignored) and, when
// graph >= 0, whose `graph` is graph; ordered by `graph`, then `no`. Rows
// hidden by a filter are included (the definition is the whole table). A log
// plot's tables name their graphs in `track`: graphfield.
inline std::vector<DefRow> plotrows(const QString& table, const QString& code, int graph = -1,
                                    const char* graphfield = "graph") {
    std::vector<DefRow> rows;
    data::Dataset* ds = data::store().find(table);
    if (!ds || !ds->active())
        return rows;
    const int fp = ds->fieldIndex(QStringLiteral("plot")), fg = ds->fieldIndex(QString::fromLatin1(graphfield));
    const int fn = ds->fieldIndex(QStringLiteral("no"));
    if (fp < 0)
        return rows;
    const QString key = data::rtrim(code);
    struct Item {
        int g, n, phys;
    };
    std::vector<Item> items;
    for (int r = 0; r < ds->physicalCount(); ++r) {
        if (data::rtrim(ds->cellString(r, fp)) != key)
            continue;
        const int g = fg >= 0 ? int(std::lround(ds->cellFloat(r, fg))) : 0;
        if (graph >= 0 && g != graph)
            continue;
        items.push_back({g, fn >= 0 ? int(std::lround(ds->cellFloat(r, fn))) : 0, r});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.g != b.g ? a.g < b.g : a.n < b.n; });
    for (const Item& it : items)
        rows.push_back({ds, it.phys});
    return rows;
}

// The row of (code, graph, no), or an invalid row.
inline DefRow plotrow(const QString& table, const QString& code, int graph, int no) {
    for (const DefRow& r : plotrows(table, code, graph))
        if (r.i("no") == no)
            return r;
    return {};
}

} // namespace zelkor::plot::detail
