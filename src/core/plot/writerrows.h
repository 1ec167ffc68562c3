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
#include <initializer_list>
#include <utility>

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

// Field values written in the order listed (a field the table lacks is passed over).
using Values = std::initializer_list<std::pair<const char*, QVariant>>;

inline void setvalues(Dataset& d, Values values) {
    for (const auto& [field, v] : values)
        set(d, field, v);
}

// The row of the key in edit state whatever its flag, or appended with its key,
// `user` false and the defaults of a new row.
inline void editorappend(Dataset& d, const QVariantList& k, const std::function<void(Dataset&)>& appendDefaults = {}) {
    if (findrow(d, k)) {
        d.edit();
        return;
    }
    d.append();
    static const char* const names[] = {"plot", "graph", "no"};
    for (int i = 0; i < k.size() && i < 3; ++i)
        set(d, names[i], k[i]);
    set(d, "user", false);
    if (appendDefaults)
        appendDefaults(d);
}

// The add-or-refresh pattern: false when a user row stops the writer; otherwise
// the row is in edit or insert state, appended ones with their key and defaults.
inline bool addorrefresh(Dataset& d, const QVariantList& k, const std::function<void(Dataset&)>& appendDefaults = {}) {
    if (findrow(d, k) && data::vartobool(d.value(QStringLiteral("user"))))
        return false;
    editorappend(d, k, appendDefaults);
    return true;
}

// The set pattern: edits the row when found, whatever its flag.
inline bool setrow(Dataset& d, const QVariantList& k) {
    if (!findrow(d, k))
        return false;
    d.edit();
    return true;
}

// The set pattern with its values, posted; nothing when the row is missing.
inline bool setrow(Dataset& d, const QVariantList& k, Values values) {
    if (!setrow(d, k))
        return false;
    setvalues(d, values);
    d.post();
    return true;
}

// The header row of a standard plot in edit or insert state with the texts and
// the title font every standard plot has; the caller adds its own and posts.
inline void standardheader(Dataset& hdr, const QString& code, const QString& desc, const QString& title,
                           const QString& subtitle, const std::function<void(Dataset&)>& appendDefaults = {}) {
    editorappend(hdr, key(code), appendDefaults);
    setvalues(hdr, {{"plot", code},
                    {"title", title},
                    {"subtitle", subtitle},
                    {"desc", desc},
                    {"user", false},
                    {"fonttype", QStringLiteral("Arial")},
                    {"fontsize", 14},
                    {"fontstyle", QStringLiteral("B")}});
}

// The legend (cut to 24 characters) and pen of a standard curve, shown, without a symbol.
inline void setcurvepen(Dataset& d, const QString& legend, bool newcol, int colour, int style, int thick) {
    setvalues(d, {{"legend", legend.left(24)},
                  {"newcol", newcol},
                  {"symbol", 0},
                  {"colour", colour},
                  {"style", style},
                  {"thick", thick},
                  {"visible", true}});
}

// The pen of one of a generator's case curves.
struct CasePen {
    int colour = 0, style = 0, thick = 0;
    bool newcol = false;
};

// Calls write(i, pen) for the five cases i = 1..5 of a generator's curves:
// options "C", "S" and "T" step the colour, style and thickness by one a case,
// and only the first case may start a legend column.
template <class Write> void eachcase(CasePen pen, const QString& options, Write&& write) {
    const QString opt = options.toUpper();
    for (int i = 1; i <= 5; ++i) {
        write(i, pen);
        if (opt.contains(QLatin1Char('C')))
            ++pen.colour;
        if (opt.contains(QLatin1Char('S')))
            ++pen.style;
        if (opt.contains(QLatin1Char('T')))
            ++pen.thick;
        pen.newcol = false;
    }
}

// The look of a note a generator writes: left-aligned Arial 8 in black, an
// optional black box of weight 2 with a small margin.
inline void setnotestyle(Dataset& d, const QString& hjust, const QString& vjust, bool box, bool boxtrans) {
    setvalues(d, {{"tjust", QStringLiteral("L")},
                  {"hjust", hjust.toUpper()},
                  {"vjust", vjust.toUpper()},
                  {"fonttype", QStringLiteral("Arial")},
                  {"fontsize", 8},
                  {"fontcol", 0},
                  {"box", box},
                  {"boxmarg", 0.05},
                  {"boxcol", 0},
                  {"boxthk", 2},
                  {"boxtrans", boxtrans}});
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
