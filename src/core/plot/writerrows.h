#pragma once

// The row look-ups and the add-or-refresh pattern shared by the standard plot
// definition writers (depth and path plots). Rows are found by their key
// (plot, graph, no) through the key's index, never through a filter made from
// a code.

#include "data/dataset.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"

#include <functional>

namespace zelkor::plot::detail {

using data::Dataset;

inline QString normcode(const QString& code) {
    return data::rtrim(code).toUpper();
}

inline Dataset& ds(const char* name) {
    return data::table(QString::fromLatin1(name));
}

inline QString keyfields(const Dataset& d) {
    if (d.fieldIndex(QStringLiteral("no")) >= 0)
        return QStringLiteral("plot;graph;no");
    if (d.fieldIndex(QStringLiteral("graph")) >= 0)
        return QStringLiteral("plot;graph");
    return QStringLiteral("plot");
}

inline QVariantList key(const QString& code, int graph = -1, int no = -1) {
    QVariantList k{code};
    if (graph >= 0)
        k << graph;
    if (no >= 0)
        k << no;
    return k;
}

// The row of the key, the cursor on it; the key's index is set while looking.
inline bool findrow(Dataset& d, const QVariantList& k) {
    if (d.state() == data::DatasetState::Inactive)
        return false;
    d.postIfNeeded();
    const QString want = keyfields(d);
    if (d.indexFieldNames().compare(want, Qt::CaseInsensitive) != 0)
        d.setIndexFieldNames(want);
    return d.findKey(k);
}

inline void set(Dataset& d, const char* field, const QVariant& v) {
    if (d.findField(QString::fromLatin1(field)))
        d.setValue(QString::fromLatin1(field), v);
}

// The add-or-refresh pattern: false when a user row stops the writer; otherwise
// the row is in edit or insert state, appended ones with their key and defaults.
inline bool addorrefresh(Dataset& d, const QVariantList& k, const std::function<void(Dataset&)>& appendDefaults = {}) {
    if (findrow(d, k)) {
        if (data::vartobool(d.value(QStringLiteral("user"))))
            return false;
        d.edit();
        return true;
    }
    d.append();
    static const char* const names[] = {"plot", "graph", "no"};
    for (int i = 0; i < k.size(); ++i)
        set(d, names[i], k[i]);
    set(d, "user", false);
    if (appendDefaults)
        appendDefaults(d);
    return true;
}

// The set pattern: edits the row when found, whatever its flag.
inline bool setrow(Dataset& d, const QVariantList& k) {
    if (!findrow(d, k))
        return false;
    d.edit();
    return true;
}

// Deletes the header row of the code before its plot is written again. A
// user's own row goes only when the user agrees to "<kind><code> is read
// only. Do you want to delete or overwrite it?" (kind "Depth Plot ", "Path
// Plot "); false, with nothing deleted, when refused.
inline bool removeheader(Dataset& hdr, const QString& code, const char* kind) {
    if (findrow(hdr, key(code))) {
        if (data::vartobool(hdr.value(QStringLiteral("user")))) {
            const QString q = data::translatetext(QString::fromLatin1(kind)) + code +
                              data::translatetext(QStringLiteral(" is read only.")) +
                              data::translatetext(QStringLiteral(" Do you want to delete or overwrite it?"));
            if (!data::askquestion(q))
                return false;
            findrow(hdr, key(code));
        }
        hdr.deleteRecord();
    }
    hdr.mergeChangeLog();
    return true;
}

} // namespace zelkor::plot::detail
