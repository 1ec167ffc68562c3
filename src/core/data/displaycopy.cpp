#include "data/displaycopy.h"

#include "data/datasetcolumn.h"
#include "data/hbqutils.h"
#include "data/resultmarks.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/typedinput.h"
#include "data/units.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace zelkor::data {

namespace {

constexpr double kMissing = -999.0;
constexpr int kProgressRows = 2000;
constexpr int kUnitlessDecimals = 6;

// Display decimals of a unit type; -1 for a float without a unit, which keeps
// up to six decimals rather than being rounded to a whole number.
int decimalsFor(int unitType) {
    if (unitType < 0)
        return std::min(-unitType, 15);
    if (unitType == 0 || unitType > kUnitCategoryCount)
        return -1;
    return displayDecimals(unitType);
}

int shownDecimals(int unitType) {
    const int d = decimalsFor(unitType);
    return d < 0 ? kUnitlessDecimals : d;
}

// Rounds half away from zero as the display text does (on the value's fifteen
// significant digits, so 2.675 gives 2.68). Most values are nowhere near a
// tie and take the arithmetic path; ties are settled on the decimal text.
double roundShown(double x, int decimals) {
    if (!std::isfinite(x))
        return x;
    static const double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double p = kPow10[std::clamp(decimals, 0, 15)];
    const double y = x * p;
    const double a = std::fabs(y);
    if (a >= 4.5e15)
        return x; // no fraction left to round
    const double frac = a - std::floor(a);
    if (std::fabs(frac - 0.5) > 1e-9 + a * 1e-14)
        return std::round(y) / p;
    return floatstr(x, 64, decimals).toDouble();
}

// A number of a copy converted by convert, unless it is a mark the copy keeps.
template <class Convert> double convertNumber(double v, bool keepMarks, const Convert& convert) {
    return keepMarks && isresultmark(v) ? v : convert(v);
}

double showNumber(double stored, int unitType) {
    if (stored == kMissing)
        return kMissing;
    return roundShown(toDisplay(unitType, stored), shownDecimals(unitType));
}

QString textForm(const QVariant& v, FieldType from) {
    switch (from) {
    case FieldType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::DateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case FieldType::Time:
        return v.toTime().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

// Assigns a value "as text": the same type takes it as it is; another type
// reads the text form, and text it cannot read leaves the field empty.
void assignText(Dataset& dst, int row, int field, const QVariant& v, FieldType from) {
    if (v.isNull() || from == dst.fieldDefs()[size_t(field)].type) {
        dst.setCell(row, field, v);
        return;
    }
    dst.setCellOrNull(row, field, textForm(v, from));
}

double readNumber(const Dataset& src, int row, int field, bool fromDisplay, int unitType) {
    const FieldType t = src.fieldDefs()[size_t(field)].type;
    if (t == FieldType::Float || t == FieldType::Integer) {
        const double v = src.cellIsNull(row, field) ? 0.0 : src.cell(row, field).toDouble();
        return fromDisplay ? data::fromDisplay(unitType, v) : v;
    }
    const QString text = src.cellString(row, field);
    return fromDisplay ? storevalue(text, unitType) : (text == QLatin1String("-999") ? kMissing : texttofloat(text));
}

void writeNumber(Dataset& dst, int row, int field, double v, int decimalsShown) {
    if (dst.fieldDefs()[size_t(field)].type == FieldType::Float) {
        dst.setCell(row, field, v);
        return;
    }
    const QString text = v == kMissing       ? QStringLiteral("-999")
                         : decimalsShown < 0 ? QString::number(v, 'g', 15)
                                             : floatstr(v, 64, decimalsShown);
    dst.setCellOrNull(row, field, text);
}

struct PlanField {
    int src;
    int dst;
    bool isFloat;
    bool isBool;
    int unitType;
    int decimals;
    bool keepMarks; // a result table's field: the engines' marks are not converted
};

// The one copy window of the program; a copy started while another is shown
// (events are processed under it) runs without one.
bool progressShown = false;

class ProgressScope {
public:
    ProgressScope(bool wanted, int total) {
        const UiSink& s = uiSink();
        active_ = wanted && total > kProgressRows && !progressShown;
        if (!active_)
            return;
        progressShown = true;
        if (s.progressBegin)
            s.progressBegin(translatetext(QStringLiteral("Copying ")) + QString::number(total) +
                                translatetext(QStringLiteral(" records")),
                            total);
    }
    ~ProgressScope() {
        if (!active_)
            return;
        progressShown = false;
        if (uiSink().progressEnd)
            uiSink().progressEnd();
    }
    void step(int done) const {
        if (active_ && uiSink().progressStep)
            uiSink().progressStep(done);
    }

private:
    bool active_ = false;
};

// The caller shows the message: core reports through the status only.
Status fail(const QString& text) {
    return Status::error(text);
}

Status missingDefinition(const QString& table) {
    return fail(translatetext(QStringLiteral("Field definition not found for ")) + table);
}

bool readDefinition(const QString& table, std::vector<FieldRow>& rows) {
    return definitionrows(data::table(QStringLiteral("fields")), table, rows);
}

Status requireActive(const Dataset& ds) {
    if (ds.active())
        return Status::success();
    return fail(QStringLiteral("The table %1 has no fields").arg(ds.name()));
}

// The filter a routine sets, checked before anything is deleted or copied.
Status applyFilter(Dataset& ds, const QString& filter) {
    Status st = ds.setFilter(filter);
    if (!st)
        return fail(st.message());
    ds.setFiltered(true);
    return st;
}

} // namespace

// ---------------------------------------------------------------------------
// Values

bool isresultmark(double v) {
    return v == -999.0 || v == -9999.0 || v == -99999.0 || v == -999999.0 || v == 999999.0 || v == 9999999.0;
}

void marksasmissing(Dataset& ds) {
    for (int f = 0; f < ds.fieldCount(); ++f) {
        if (ds.fieldDefs()[size_t(f)].type != FieldType::Float)
            continue;
        for (int row = 0; row < ds.physicalCount(); ++row)
            if (!ds.cellIsNull(row, f) && isresultmark(ds.cellFloat(row, f)))
                ds.setCell(row, f, kMissingMark);
    }
}

double shownumber(double stored, int unitType) {
    return showNumber(stored, unitType);
}

// The arithmetic of showNumber, with toDisplay's offset and factor read once.
ShowNumbers::ShowNumbers(int unitType)
    : offset_(units().offset(unitType)), factor_(displayFactor(unitType)), decimals_(shownDecimals(unitType)) {}

double ShowNumbers::operator()(double stored) const {
    if (stored == kMissing)
        return kMissing;
    return roundShown((stored - offset_) * factor_, decimals_);
}

int showdecimals(int unitType) {
    return decimalsFor(unitType);
}

QString showvalue(const QVariant& stored, int unitType) {
    const double v = stored.isNull() || !stored.isValid() ? 0.0 : stored.toDouble();
    if (v == kMissing)
        return QStringLiteral("-999");
    const double shown = showNumber(v, unitType);
    const int dec = decimalsFor(unitType);
    return dec < 0 ? floattrim(shown, 64, kUnitlessDecimals) : floatstr(shown, 64, dec);
}

double storevalue(const QString& displayText, int unitType) {
    if (displayText == QLatin1String("-999"))
        return kMissing;
    return fromDisplay(unitType, texttofloat(displayText));
}

int fieldunittype(const QString& table, const QString& field) {
    // Without field definitions (a bare dataset) no field has a unit.
    const Dataset* defs = data::store().find(QStringLiteral("fields"));
    if (!defs || !defs->active())
        return 0;
    std::vector<FieldRow> rows;
    if (!readDefinition(resultdefname(table), rows) && !readDefinition(deftablename(table), rows))
        return 0;
    for (const FieldRow& r : rows)
        if (r.field.compare(field, Qt::CaseInsensitive) == 0)
            return r.unittype;
    return 0;
}

Status typedvalue(const QString& text, int unitType, const QString& label, double& shown) {
    const TypedNumber n = readtypednumber(text);
    if (!n.read)
        return fail(
            translatetext(QStringLiteral("'%1' is not a valid floating point value for %2")).arg(alltrim(text), label));
    shown = n.value;
    const UnitCategory* cat = unitcategory(unitType);
    if (!n.inches || !cat)
        return Status::success();
    if (QLatin1String(cat->options[0].label) != QLatin1String("inches"))
        return fail(translatetext(QStringLiteral("'%1' is a size in inches: type %2 in %3"))
                        .arg(alltrim(text), label, unitlabel(unitType)));
    shown = toDisplay(unitType, n.value);
    return Status::success();
}

Status typedinteger(const QString& text, const QString& label, int& value) {
    const TypedNumber n = readtypednumber(text);
    if (!n.read)
        return fail(translatetext(QStringLiteral("'%1' is not a valid integer value for %2")).arg(alltrim(text), label));
    const double v = std::round(n.value);
    if (!(v >= double(INT_MIN) && v <= double(INT_MAX)))
        return fail(translatetext(QStringLiteral("'%1' is out of range for %2 (%3 to %4)"))
                        .arg(alltrim(text), label)
                        .arg(INT_MIN)
                        .arg(INT_MAX));
    value = int(v);
    return Status::success();
}

// ---------------------------------------------------------------------------
// Building blocks

bool definitionrows(Dataset& defs, const QString& table, std::vector<FieldRow>& rows) {
    rows.clear();
    if (!defs.active() || !defs.findField("table") || !defs.findField("field"))
        return false;
    IndexGuard keep(defs);
    defs.setIndexFieldNames(defs.findField("no") ? QStringLiteral("table;no") : QStringLiteral("table"));
    if (!defs.findKey({table}))
        return false;
    const int cTable = defs.fieldIndex("table"), cField = defs.fieldIndex("field"), cType = defs.fieldIndex("type"),
              cSize = defs.fieldIndex("size"), cUnit = defs.fieldIndex("unittype"),
              cDefault = defs.fieldIndex("default");
    for (int r = defs.recNo(); r <= defs.recordCount(); ++r) {
        if (defs.valueAt(r, cTable).toString() != table)
            break;
        FieldRow row;
        row.field = defs.valueAt(r, cField).toString().trimmed();
        row.type = cType >= 0 ? defs.valueAt(r, cType).toString().trimmed().toUpper() : QStringLiteral("F");
        row.size = cSize >= 0 ? vartoint(defs.valueAt(r, cSize)) : 0;
        row.unittype = cUnit >= 0 ? vartoint(defs.valueAt(r, cUnit)) : 0;
        row.defaultText = cDefault >= 0 ? defs.valueAt(r, cDefault).toString() : QString();
        rows.push_back(row);
    }
    return !rows.empty();
}

namespace {

// The stored form of one unit type, as fromDisplay gives it.
struct StoreColumn {
    double offset, factor;
    explicit StoreColumn(int unitType) : offset(units().offset(unitType)), factor(displayFactor(unitType)) {}
    double operator()(double shown) const {
        if (shown == kMissing)
            return kMissing;
        return (factor != 0 ? shown / factor : shown) + offset;
    }
};

// The stored values of the rows a display copy is written over, for each
// float field of the definition (by its place in the rows): a value the user
// did not change still shows what its stored value shows as, and is written
// back as that stored value, so showing and storing a table changes nothing.
// A display row is compared only with the stored row it was shown from (its
// origin), whatever rows were inserted, deleted or sorted since: another
// row's value that shows the same is not what the user typed (12.5 shows as
// 13, but 13 was typed in a new row).
struct KeptValues {
    std::vector<std::vector<double>> byRow; // by field, then stored row; NaN: none
    std::vector<int> shownFrom;             // by display physical row: its stored row, -1 none
    double operator()(size_t k, size_t displayRow, double shown, double converted, const ShowNumbers& show) const {
        if (k >= byRow.size() || displayRow >= shownFrom.size() || shownFrom[displayRow] < 0)
            return converted;
        const double v = byRow[k][size_t(shownFrom[displayRow])];
        return !std::isnan(v) && show(v) == shown ? v : converted;
    }
};

// The visible rows of stored, read before they are replaced, and the stored
// row each row of display was shown from.
KeptValues keptValues(const Dataset& stored, const Dataset& display, const std::vector<FieldRow>& rows) {
    KeptValues kept;
    if (!stored.active() || !display.active())
        return kept;
    const int total = stored.recordCount();
    std::unordered_map<Dataset::Bookmark, int> storedRow;
    storedRow.reserve(size_t(total));
    for (int i = 0; i < total; ++i)
        storedRow.emplace(stored.rowId(stored.physicalRow(i + 1)), i);
    kept.shownFrom.assign(size_t(display.physicalCount()), -1);
    bool any = false;
    for (int p = 0; p < display.physicalCount(); ++p) {
        const auto it = storedRow.find(display.rowOrigin(display.rowId(p)));
        if (it != storedRow.end()) {
            kept.shownFrom[size_t(p)] = it->second;
            any = true;
        }
    }
    if (!any)
        return kept;
    kept.byRow.resize(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        const int f = stored.fieldIndex(rows[k].field);
        if (rows[k].type != QLatin1String("F") || f < 0 || stored.fieldDefs()[size_t(f)].type != FieldType::Float)
            continue;
        kept.byRow[k].assign(size_t(total), std::nan(""));
        for (int i = 0; i < total; ++i) {
            const int p = stored.physicalRow(i + 1);
            if (!stored.cellIsNull(p, f))
                kept.byRow[k][size_t(i)] = stored.cellFloat(p, f);
        }
    }
    return kept;
}

// The physical rows of ds in visible order.
std::vector<int> visibleRows(const Dataset& ds) {
    std::vector<int> rows(size_t(ds.recordCount()));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = ds.physicalRow(int(i) + 1);
    return rows;
}

// Records that copy's rows copyRows came from source's rows sourceRows, pair by pair.
void noteOrigins(Dataset& copy, const std::vector<int>& copyRows, const Dataset& source,
                 const std::vector<int>& sourceRows) {
    Dataset::RowOrigins origins;
    origins.reserve(copyRows.size());
    for (size_t i = 0; i < copyRows.size() && i < sourceRows.size(); ++i)
        origins.emplace_back(copy.rowId(copyRows[i]), source.rowId(sourceRows[i]));
    std::sort(origins.begin(), origins.end());
    copy.setRowOrigins(std::move(origins));
}

// Rows first.. of ds, count of them.
std::vector<int> rowsFrom(int first, size_t count) {
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

// Copies one field of the rows from[] into dst rows first.. straight between
// the column stores, where both sides have a type the copy reads directly;
// false leaves the field to the value-by-value copy.
bool copyColumn(const Dataset& src, Dataset& dst, const PlanField& f, size_t k, const CopyOptions& options,
                const KeptValues* kept, const std::vector<int>& from, int first) {
    const Dataset::Column& s = src.column(f.src);
    Dataset::Column& d = dst.column(f.dst);
    const size_t n = from.size(), at = size_t(first);
    const bool keepNull = options.keepNulls && (f.isFloat || f.isBool);
    if (f.isFloat && options.kind != CopyKind::Plain) {
        if (d.type != FieldType::Float || (s.type != FieldType::Float && s.type != FieldType::Integer))
            return false;
        const auto number = [&s](size_t r) {
            return s.null[r] ? 0.0 : s.type == FieldType::Float ? s.f[r] : double(s.n[r]);
        };
        const auto fill = [&](const auto& convert) {
            for (size_t i = 0; i < n; ++i) {
                const size_t r = size_t(from[i]);
                if (keepNull && s.null[r])
                    continue; // the new row is null already
                d.f[at + i] = convert(number(r));
                d.null[at + i] = 0;
            }
        };
        const bool keep = f.keepMarks;
        if (options.kind == CopyKind::Store && kept) {
            const StoreColumn store(f.unitType);
            const ShowNumbers show(f.unitType);
            for (size_t i = 0; i < n; ++i) {
                const size_t r = size_t(from[i]);
                if (keepNull && s.null[r])
                    continue;
                const double shown = number(r);
                d.f[at + i] = keep && isresultmark(shown) ? shown
                              : s.null[r]                 ? store(shown)
                                                          : (*kept)(k, r, shown, store(shown), show);
                d.null[at + i] = 0;
            }
        } else if (options.kind == CopyKind::Store) {
            fill([keep, c = StoreColumn(f.unitType)](double v) { return convertNumber(v, keep, c); });
        } else {
            fill([keep, c = ShowNumbers(f.unitType)](double v) { return convertNumber(v, keep, c); });
        }
        return true;
    }
    if (f.isBool && options.boolAsValue && !keepNull) {
        if (s.type != FieldType::Boolean || d.type != FieldType::Boolean)
            return false;
        for (size_t i = 0; i < n; ++i) {
            const size_t r = size_t(from[i]);
            d.n[at + i] = !s.null[r] && s.n[r] != 0;
            d.null[at + i] = 0;
        }
        return true;
    }
    // As it stands: the same type copies the stored value (a narrower text
    // field cuts it, as a value written into it is cut).
    if (s.type != d.type || s.type == FieldType::Unknown)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const size_t r = size_t(from[i]);
        d.null[at + i] = s.null[r];
        if (s.null[r])
            continue;
        if (s.usesF()) {
            d.f[at + i] = s.f[r];
        } else if (!s.usesS()) {
            d.n[at + i] = s.type == FieldType::Boolean ? qint64(s.n[r] != 0) : s.n[r];
        } else {
            QString& t = d.s[at + i];
            t = s.s[r];
            if ((d.type == FieldType::String || d.type == FieldType::WideString) && d.size > 0 && t.size() > d.size)
                t.truncate(d.size);
        }
    }
    return true;
}

// The value-by-value copy of one field into row d.
void copyCell(Dataset& src, Dataset& dst, const PlanField& f, size_t k, size_t, const CopyOptions& options,
              const KeptValues* kept, int s, int d) {
    if (options.keepNulls && (f.isFloat || f.isBool) && src.cellIsNull(s, f.src)) {
        dst.setCell(d, f.dst, QVariant());
    } else if (f.isFloat && options.kind != CopyKind::Plain) {
        const bool store = options.kind == CopyKind::Store;
        const double raw = readNumber(src, s, f.src, false, f.unitType);
        double v = raw;
        if (!(f.keepMarks && isresultmark(raw))) {
            if (!store) {
                v = showNumber(raw, f.unitType);
            } else {
                v = readNumber(src, s, f.src, true, f.unitType);
                if (kept && !src.cellIsNull(s, f.src))
                    v = (*kept)(k, size_t(s), raw, v, ShowNumbers(f.unitType));
            }
        }
        writeNumber(dst, d, f.dst, v, store ? -1 : (f.decimals < 0 ? kUnitlessDecimals : f.decimals));
    } else if (f.isBool && options.boolAsValue) {
        dst.setCell(d, f.dst, src.cellIsNull(s, f.src) ? false : src.cell(s, f.src).toBool());
    } else {
        assignText(dst, d, f.dst, src.cell(s, f.src), src.fieldDefs()[size_t(f.src)].type);
    }
}

} // namespace

namespace {

Status copyRows(Dataset& src, Dataset& dst, const std::vector<FieldRow>& rows, const CopyOptions& options,
                const KeptValues* kept, const QString& table) {
    if (&src == &dst)
        return fail(QStringLiteral("A table cannot be copied onto itself (%1)").arg(table));
    Status st = requireActive(src);
    if (st)
        st = requireActive(dst);
    if (!st)
        return st;
    std::vector<PlanField> plan;
    plan.reserve(rows.size());
    const bool result = isresulttable(table);
    for (const FieldRow& r : rows) {
        const int s = src.fieldIndex(r.field), d = dst.fieldIndex(r.field);
        if (s < 0 || d < 0)
            return fail(QStringLiteral("Field %1 not found in %2").arg(r.field, s < 0 ? src.name() : dst.name()));
        plan.push_back({s, d, r.type == QLatin1String("F"), r.type == QLatin1String("B"), r.unittype,
                        decimalsFor(r.unittype), result});
    }
    postrecord(src);
    postrecord(dst);
    const int total = src.recordCount();
    std::vector<int> from(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
        from[size_t(i)] = src.physicalRow(i + 1);

    // Field by field over all the rows, each field's unit looked up once.
    ProgressScope progress(options.progress, total);
    const int first = dst.physicalCount();
    dst.setPhysicalCount(first + total);
    for (size_t k = 0; k < plan.size(); ++k) {
        const PlanField& f = plan[k];
        if (options.valueByValue || !copyColumn(src, dst, f, k, options, kept, from, first))
            for (int i = 0; i < total; ++i)
                copyCell(src, dst, f, k, size_t(i), options, kept, from[size_t(i)], first + i);
        progress.step(int(qint64(total) * qint64(k + 1) / qint64(plan.size())));
    }
    dst.invalidateOrder();
    dst.first();
    return Status::success();
}

} // namespace

Status copyrows(Dataset& src, Dataset& dst, const std::vector<FieldRow>& rows, const CopyOptions& options,
                const QString& table) {
    return copyRows(src, dst, rows, options, nullptr, table);
}

Status deletefiltered(Dataset& ds, const QString& filter, bool keep) {
    Status st = requireActive(ds);
    if (!st)
        return st;
    postrecord(ds);
    st = applyFilter(ds, filter);
    if (!st)
        return st;
    ds.deleteVisible();
    if (!keep)
        ds.setFiltered(false);
    return st;
}

// ---------------------------------------------------------------------------
// The copy routines

namespace {

// The definition rows of table, or the message.
Status definitionOf(const QString& table, std::vector<FieldRow>& rows) {
    if (!readDefinition(table, rows))
        return missingDefinition(table);
    return Status::success();
}

// Checks that both datasets hold every field before the destination is touched.
Status checkFields(const Dataset& a, const Dataset& b, const std::vector<FieldRow>& rows) {
    for (const Dataset* ds : {&a, &b}) {
        if (!ds->active())
            return fail(QStringLiteral("The table %1 has no fields").arg(ds->name()));
        for (const FieldRow& r : rows)
            if (ds->fieldIndex(r.field) < 0)
                return fail(QStringLiteral("Field %1 not found in %2").arg(r.field, ds->name()));
    }
    return Status::success();
}

Status prepare(Dataset& a, Dataset& b, const QString& table, std::vector<FieldRow>& rows) {
    Status st = definitionOf(table, rows);
    if (st)
        st = checkFields(a, b, rows);
    return st;
}

void emptyTable(Dataset& ds) {
    ds.emptyDataSet();
    ds.mergeChangeLog();
}

// Appends every row of src to dst, a store keeping the stored digits of the
// values the user did not change (kept).
Status storeRows(Dataset& src, Dataset& dst, const std::vector<FieldRow>& rows, bool keepNulls, const KeptValues& kept,
                 const QString& table) {
    CopyOptions options;
    options.kind = CopyKind::Store;
    options.keepNulls = keepNulls;
    const int first = dst.physicalCount();
    Status st = copyRows(src, dst, rows, options, &kept, table);
    // The copy stays open in its window: its rows now come from the rows just stored.
    if (st) {
        const std::vector<int> shown = visibleRows(src);
        noteOrigins(src, shown, dst, rowsFrom(first, shown.size()));
    }
    return st;
}

// Copies one current row field by field into dst's current row or a new one.
Status copyCurrentRow(Dataset& src, Dataset& dst, const std::vector<FieldRow>& rows, CopyKind kind, bool append) {
    if (src.recordCount() == 0 && !src.editing())
        return Status::success();
    // The source row as a one-row dataset, so the row conversion is the table's.
    Dataset one(src.name());
    for (const FieldDef& f : src.fieldDefs())
        one.addField(f);
    one.createDataSet();
    const int r = one.appendRaw();
    for (int i = 0; i < src.fieldCount(); ++i)
        one.setCell(r, i, src.field(i).value());
    one.invalidateOrder();

    Dataset converted(dst.name());
    for (const FieldDef& f : dst.fieldDefs())
        converted.addField(f);
    converted.createDataSet();
    CopyOptions options;
    options.kind = kind;
    Status st = copyrows(one, converted, rows, options, src.name());
    if (!st)
        return st;
    if (append || dst.recordCount() == 0)
        dst.append();
    else
        editrecord(dst);
    converted.first();
    for (const FieldRow& fr : rows) {
        Field& to = dst.fieldByName(fr.field);
        to.setValue(converted.fieldByName(fr.field).value());
    }
    dst.post();
    return st;
}

} // namespace

namespace {

Status showRows(Dataset& stored, Dataset& display, const QString& table, bool keepNulls,
                const QStringList* only) {
    std::vector<FieldRow> rows;
    Status st = prepare(stored, display, resultdefname(table), rows);
    if (!st)
        return st;
    if (only)
        std::erase_if(rows, [only](const FieldRow& r) { return !only->contains(r.field, Qt::CaseInsensitive); });
    display.setFiltered(false);
    emptyTable(display);
    stored.setFiltered(false);
    CopyOptions options;
    options.kind = CopyKind::Show;
    options.boolAsValue = true;
    options.progress = true;
    options.keepNulls = keepNulls;
    st = copyrows(stored, display, rows, options, table);
    if (st && !only) {
        const std::vector<int> from = visibleRows(stored);
        noteOrigins(display, rowsFrom(0, from.size()), stored, from);
    }
    return st;
}

} // namespace

Status showtable(Dataset& stored, Dataset& display, const QString& table, bool keepNulls) {
    return showRows(stored, display, table, keepNulls, nullptr);
}

// A plot reads through this copy: the empty cells of the named fields stay
// empty, since a value not measured is no data, not 0.
Status showfields(Dataset& stored, Dataset& display, const QString& table, const QStringList& fields) {
    return showRows(stored, display, table, true, &fields);
}

namespace {

// Dst := the rows of src that match filter; src's filter is off again after.
Status copyFiltered(Dataset& src, Dataset& dst, const QString& table, const QString& filter, CopyKind kind) {
    std::vector<FieldRow> rows;
    Status st = prepare(src, dst, table, rows);
    if (st)
        st = applyFilter(src, filter);
    if (!st)
        return st;
    emptyTable(dst);
    CopyOptions options;
    options.kind = kind;
    st = copyrows(src, dst, rows, options, table);
    if (st && kind == CopyKind::Show) {
        const std::vector<int> from = visibleRows(src);
        noteOrigins(dst, rowsFrom(0, from.size()), src, from);
    }
    src.setFiltered(false);
    return st;
}

// The rows of dst that match filter are replaced by every row of src.
Status replaceFiltered(Dataset& dst, Dataset& src, const QString& table, const QString& filter, CopyKind kind) {
    std::vector<FieldRow> rows;
    Status st = prepare(src, dst, table, rows);
    if (!st)
        return st;
    KeptValues kept;
    if (kind == CopyKind::Store) {
        postrecord(src);
        postrecord(dst);
        if (st = applyFilter(dst, filter); !st)
            return st;
        kept = keptValues(dst, src, rows);
    }
    st = deletefiltered(dst, filter);
    if (!st)
        return st;
    if (kind == CopyKind::Store)
        return storeRows(src, dst, rows, false, kept, table);
    CopyOptions options;
    options.kind = kind;
    return copyrows(src, dst, rows, options, table);
}

} // namespace

Status showsubset(Dataset& stored, Dataset& display, const QString& table, const QString& filter) {
    return copyFiltered(stored, display, table, filter, CopyKind::Show);
}

Status storetable(Dataset& stored, Dataset& display, const QString& table, bool keepNulls) {
    std::vector<FieldRow> rows;
    Status st = prepare(stored, display, table, rows);
    if (!st)
        return st;
    postrecord(display);
    postrecord(stored);
    const KeptValues kept = keptValues(stored, display, rows);
    emptyTable(stored);
    return storeRows(display, stored, rows, keepNulls, kept, table);
}

Status storesubset(Dataset& stored, Dataset& display, const QString& table, const QString& filter) {
    return replaceFiltered(stored, display, table, filter, CopyKind::Store);
}

Status storerecord(Dataset& stored, Dataset& display, const QString& table, bool append) {
    std::vector<FieldRow> rows;
    Status st = prepare(stored, display, table, rows);
    if (!st)
        return st;
    return copyCurrentRow(display, stored, rows, CopyKind::Store, append);
}

Status copyrecord(Dataset& src, Dataset& dst, const QString& table, bool append) {
    std::vector<FieldRow> rows;
    Status st = prepare(src, dst, table, rows);
    if (!st)
        return st;
    return copyCurrentRow(src, dst, rows, CopyKind::Plain, append);
}

Status copysubset(Dataset& src, Dataset& dst, const QString& table, const QString& filter) {
    return copyFiltered(src, dst, table, filter, CopyKind::Plain);
}

Status replacesubset(Dataset& dst, Dataset& src, const QString& table, const QString& filter) {
    return replaceFiltered(dst, src, table, filter, CopyKind::Plain);
}

bool replacesubsetdef(Dataset& src, Dataset& dst, const QString& table, const QString& filter) {
    std::vector<FieldRow> rows;
    if (!readDefinition(table, rows) && !readDefinition(deftablename(table), rows)) {
        missingDefinition(table);
        return false;
    }
    if (!src.active() || !dst.active()) {
        requireActive(src.active() ? dst : src);
        return false;
    }
    // Fields missing from the destination are left out, fields missing from
    // the source get the definition's default, as a loaded file does.
    bool changed = false;
    std::vector<FieldRow> present;
    std::vector<std::pair<int, QVariant>> defaults;
    for (const FieldRow& r : rows) {
        const int d = dst.fieldIndex(r.field);
        if (d < 0) {
            changed = true;
            continue;
        }
        if (src.fieldIndex(r.field) >= 0) {
            present.push_back(r);
            continue;
        }
        changed = true;
        defaults.emplace_back(d, definitiondefault(r.type, r.defaultText));
    }
    if (!deletefiltered(dst, filter, true))
        return changed;
    const int before = dst.physicalCount();
    copyrows(src, dst, present, CopyOptions{}, table);
    for (int row = before; row < dst.physicalCount(); ++row)
        for (const auto& [field, text] : defaults) {
            dst.setCellOrNull(row, field, text);
        }
    dst.invalidateOrder();
    dst.first();
    return changed;
}

Status showresult(Dataset& stored, Dataset& display, const QString& table) {
    // A table emptied by clearresults is read again from its file.
    if (stored.physicalCount() == 0) {
        Status st = loadscen(stored, table);
        if (!st)
            return st;
    }
    return showtable(stored, display, table);
}

} // namespace zelkor::data
