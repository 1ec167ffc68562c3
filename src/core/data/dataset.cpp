/*
 * Implements an in-memory table stored by column, with a cursor, an edit buffer, sorting,
 * filtering and observers. The cursor cur_ is a physical row; order_ lists the visible physical
 * rows in display order and pos_ is its inverse. Changes usually just set orderDirty_, and
 * ensureOrder rebuilds both lists when a reader next needs them. Field writes go to buffer_ after
 * edit, append or insert, and reach the columns in post. The raw cell functions bypass the buffer,
 * so a batch of them must end with invalidateOrder.
 */
#include "data/dataset.h"

#include "data/sink.h"

#include "data/datasetcolumn.h"
#include "data/filterexpr.h"
#include "data/zkvfile.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <numeric>

namespace zelkor::data {

namespace {

// Row identities are drawn from one counter for the whole program (datasets
// are filled on worker threads too), so a bookmark names one row of one dataset.
std::atomic<Dataset::Bookmark> nextRowId{1};

// Reserves a block of consecutive identities and returns its first: with the counter at 1, asking
// for 3 returns 1 and the next request starts at 4. Relaxed ordering is enough because only the
// uniqueness of the numbers matters.
Dataset::Bookmark newRowIds(size_t count) {
    return nextRowId.fetch_add(Dataset::Bookmark(count), std::memory_order_relaxed);
}

} // namespace

// ---------------------------------------------------------------------------
// Field types

FieldType fieldTypeFromLetter(const QString& letter, bool wideStrings) {
    // An empty letter is read as F, and an unknown one also ends up as Float through the default.
    // Lower case is accepted.
    QChar c = letter.isEmpty() ? QChar('F') : letter.at(0).toUpper();
    switch (c.unicode()) {
    case 'S':
        return wideStrings ? FieldType::WideString : FieldType::String;
    case 'W':
        return FieldType::WideString;
    case 'B':
        return FieldType::Boolean;
    case 'D':
        return FieldType::Date;
    case 'T':
        return FieldType::DateTime;
    case 'H':
        return FieldType::Time;
    case 'M':
        return FieldType::Memo;
    case 'I':
        return FieldType::Integer;
    default:
        return FieldType::Float;
    }
}

// Not an exact inverse of fieldTypeFromLetter: Unknown is written as S and comes back as a string
// type, and String comes back as WideString when wide strings are asked for.
QChar letterFromFieldType(FieldType type) {
    switch (type) {
    case FieldType::String:
        return 'S';
    case FieldType::WideString:
        return 'W';
    case FieldType::Boolean:
        return 'B';
    case FieldType::Date:
        return 'D';
    case FieldType::DateTime:
        return 'T';
    case FieldType::Time:
        return 'H';
    case FieldType::Memo:
        return 'M';
    case FieldType::Integer:
        return 'I';
    case FieldType::Unknown:
        return 'S';
    case FieldType::Float:
        break;
    }
    return 'F';
}

bool isTextType(FieldType type) {
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo ||
           type == FieldType::Unknown;
}

// ---------------------------------------------------------------------------
// Column storage

// Normalises a value to the field's own type, as the column would store it.
static QVariant normalise(FieldType type, int size, const QVariant& v) {
    // Passing the value through a one-row column applies the column's own conversion, so the edit
    // buffer and search keys hold what a stored cell would hold.
    Dataset::Column c;
    c.type = type;
    c.size = size;
    c.resize(1);
    c.set(0, v);
    return c.get(0);
}

// ---------------------------------------------------------------------------
// Field

const QString& Field::name() const {
    // A Field keeps just its dataset and position and looks the definition up on each call, so it
    // follows a structure replaced by takeFrom.
    return ds_->defs_[index_].name;
}
FieldType Field::type() const {
    return ds_->defs_[index_].type;
}
int Field::size() const {
    return ds_->defs_[index_].size;
}
bool Field::isNull() const {
    return ds_->readField(index_).isNull();
}
QVariant Field::value() const {
    return ds_->readField(index_);
}
void Field::setValue(const QVariant& v) {
    ds_->writeField(index_, v);
}
void Field::clear() {
    ds_->writeField(index_, QVariant());
}

// Null gives an empty string. Dates and times use fixed patterns, so the text does not change with
// the user's locale.
QString Field::asString() const {
    QVariant v = value();
    if (v.isNull())
        return QString();
    switch (type()) {
    case FieldType::Float:
        return formatFloat(v.toDouble());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return v.toString();
    }
}

void Field::setAsString(const QString& s) {
    // Blank input in a number, date or Boolean field means null; in a text field it is kept as the
    // text that was entered.
    if (!isTextType(type()) && s.trimmed().isEmpty()) {
        clear();
        return;
    }
    setValue(s);
}
// Null and unreadable text both give 0, so a caller that must tell them from a real zero has to
// check isNull first. The text " 12.5 " gives 12.5.
double Field::asFloat() const {
    QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (isTextType(type())) {
        bool ok = false;
        double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return v.toDouble();
}
void Field::setAsFloat(double v) {
    setValue(v);
}
int Field::asInteger() const {
    QVariant v = value();
    if (v.isNull())
        return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, while 3e9 is held at 2147483647.
    if (type() == FieldType::Float) // beyond 32 bits: the nearest integer, never a wrapped one
        return int(std::clamp(std::round(v.toDouble()), double(INT_MIN), double(INT_MAX)));
    // Text must be a whole number: "12" gives 12, but "12.5" fails to convert and gives 0, unlike
    // a Float field, which would round it.
    if (isTextType(type())) {
        bool ok = false;
        int i = v.toString().trimmed().toInt(&ok);
        return ok ? i : 0;
    }
    return v.toInt();
}
void Field::setAsInteger(int v) {
    setValue(v);
}
bool Field::asBoolean() const {
    QVariant v = value();
    if (v.isNull())
        return false;
    if (isTextType(type()))
        return parseBool(v.toString());
    return v.toBool();
}
void Field::setAsBoolean(bool v) {
    setValue(v);
}

// ---------------------------------------------------------------------------
// Dataset: structure

Dataset::Dataset(const QString& name) : name_(name) {}

Dataset::~Dataset() {
    // Observers that outlive this dataset (a window's grid destroyed after the
    // window's own table) forget it before it goes.
    const std::vector<DatasetObserver*> left = std::move(observers_);
    observers_.clear();
    for (DatasetObserver* o : left) {
        // Removes the back link, so the observer's own destructor will not call removeObserver on
        // a dataset that is gone.
        std::erase(o->watching_, this);
        if (o->observed_ == this)
            o->observed_ = nullptr;
    }
    // A separate pass: callbacks start once every observer has been unlinked, so none of them
    // finds this dataset still registered in another.
    for (DatasetObserver* o : left)
        o->datasetDestroyed(*this);
}

// Closes first because columns must match the definitions. The filter text is kept, and
// createDataSet parses it again against whatever fields are then defined.
void Dataset::clearFields() {
    if (active())
        close();
    defs_.clear();
    fields_.clear();
    columns_.clear();
    nameIndex_.clear();
    indexNames_.clear();
    indexFields_.clear();
    filterExpr_.reset();
    filterValue_ = nullptr;
    filterColumns_ = nullptr;
}

void Dataset::addField(const QString& name, FieldType type, int size) {
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    addField(d);
}

void Dataset::addField(const FieldDef& def) {
    // Columns are made from the definitions when the dataset opens; a field added later would have
    // no column behind it.
    if (active())
        throw DatasetError(QStringLiteral("Cannot add field %1 to the open dataset %2").arg(def.name, name_));
    defs_.push_back(def);
    rebuildFieldObjects();
    // The first field of a name wins, as in a full rebuild; adding one field
    // must not rebuild the index (a table of thousands of fields would load in
    // time growing with the square of its width).
    const QString key = def.name.toLower();
    if (!nameIndex_.contains(key))
        nameIndex_.insert(key, int(defs_.size()) - 1);
}

// Fields are held by pointer, so growing the vector does not move them and references held by
// callers stay good. Those beyond a shorter definition list are destroyed.
void Dataset::rebuildFieldObjects() {
    // Existing Field objects stay valid for the positions that remain.
    if (fields_.size() > defs_.size())
        fields_.resize(defs_.size());
    for (int i = int(fields_.size()); i < int(defs_.size()); ++i)
        fields_.push_back(std::unique_ptr<Field>(new Field(this, i)));
}

// Keys are lower case, which makes lookup by name case-insensitive. Of duplicate names, the one
// with the lowest index is found.
void Dataset::rebuildNameIndex() {
    nameIndex_.clear();
    for (int i = 0; i < int(defs_.size()); ++i) {
        QString k = defs_[i].name.toLower();
        if (!nameIndex_.contains(k))
            nameIndex_.insert(k, i);
    }
}

// Builds empty columns from the definitions and opens the dataset in Browse state. Rows already
// held are discarded, so calling it on an open dataset empties it.
void Dataset::createDataSet() {
    columns_.clear();
    for (const FieldDef& d : defs_) {
        auto c = std::make_unique<Column>();
        c->type = d.type;
        c->size = d.size;
        columns_.push_back(std::move(c));
    }
    rowIds_.clear();
    rowCount_ = 0;
    cur_ = -1;
    buffer_.clear();
    state_ = DatasetState::Browse;
    // The index survives when its fields still exist.
    setIndexFieldNames(indexNames_);
    if (!filterText_.isEmpty()) {
        // A filter that no longer parses against the present fields is forgotten rather than
        // failing the open.
        if (!setFilter(filterText_))
            filterText_.clear();
    }
    orderDirty_ = true;
    eof_ = bof_ = true;
    notifyReset();
    notifyState();
}

// Drops the rows and any unposted edit without posting it. Definitions, index names and filter
// text remain, so open brings back the same structure with no rows.
void Dataset::close() {
    columns_.clear();
    rowIds_.clear();
    rowOrigins_.clear();
    rowCount_ = 0;
    cur_ = -1;
    buffer_.clear();
    state_ = DatasetState::Inactive;
    orderDirty_ = true;
    order_.clear();
    pos_.clear();
    notifyReset();
    notifyState();
}

void Dataset::open() {
    if (active())
        return;
    createDataSet();
}

Field& Dataset::field(int i) {
    return *fields_.at(size_t(i));
}
const Field& Dataset::field(int i) const {
    return *fields_.at(size_t(i));
}

int Dataset::fieldIndex(const QString& name) const {
    return nameIndex_.value(name.toLower(), -1);
}

Field* Dataset::findField(const QString& name) {
    int i = fieldIndex(name);
    return i < 0 ? nullptr : fields_[size_t(i)].get();
}
const Field* Dataset::findField(const QString& name) const {
    int i = fieldIndex(name);
    return i < 0 ? nullptr : fields_[size_t(i)].get();
}
// Throws for a missing field, where findField returns null; use findField when the field is
// optional.
Field& Dataset::fieldByName(const QString& name) {
    Field* f = findField(name);
    if (!f)
        throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(name_, name));
    return *f;
}
const Field& Dataset::fieldByName(const QString& name) const {
    const Field* f = findField(name);
    if (!f)
        throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(name_, name));
    return *f;
}
QStringList Dataset::fieldNames() const {
    QStringList l;
    for (const FieldDef& d : defs_)
        l << d.name;
    return l;
}

Dataset::Column& Dataset::column(int field) {
    return *columns_.at(size_t(field));
}
const Dataset::Column& Dataset::column(int field) const {
    return *columns_.at(size_t(field));
}

void Dataset::requireActive(const char* op) const {
    if (!active())
        throw DatasetError(QStringLiteral("%1: Cannot %2: dataset not open").arg(name_, QString::fromLatin1(op)));
}

// ---------------------------------------------------------------------------
// Values

QVariant Dataset::readField(int field) const {
    if (!active())
        return QVariant();
    // While a row is edited or inserted, fields read the buffer, so unposted values show here
    // although cell() still returns the stored ones.
    if (editing())
        return buffer_[size_t(field)];
    if (cur_ < 0 || cur_ >= rowCount_)
        return QVariant();
    return columns_[size_t(field)]->get(size_t(cur_));
}

void Dataset::writeField(int field, const QVariant& v) {
    if (!editing())
        throw DatasetError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name_));
    const FieldDef& d = defs_[size_t(field)];
    // Normalised before the change handler runs, so the handler reads the value as it will be
    // stored. It may set other fields, but setting its own field calls it again.
    buffer_[size_t(field)] = normalise(d.type, d.size, v);
    Field& f = *fields_[size_t(field)];
    if (f.onChange)
        f.onChange(f);
    notifyField(field);
    // An inserted row has no place in the order until it is posted, so just an edited one is
    // announced as a changed row.
    if (cur_ >= 0 && state_ == DatasetState::Edit)
        notifyRow(cur_);
}

// Takes a physical row, not a record number, and does no bounds check; physicalRow converts and
// returns -1 for a record that does not exist.
QVariant Dataset::cell(int physRow, int field) const {
    return columns_[size_t(field)]->get(size_t(physRow));
}
bool Dataset::cellIsNull(int physRow, int field) const {
    return columns_[size_t(field)]->null[size_t(physRow)] != 0;
}
double Dataset::cellFloat(int physRow, int field) const {
    const Column& c = *columns_[size_t(field)];
    if (c.null[size_t(physRow)])
        return 0.0;
    if (c.usesF())
        return c.f[size_t(physRow)];
    return c.get(size_t(physRow)).toDouble();
}
QString Dataset::cellString(int physRow, int field) const {
    const Column& c = *columns_[size_t(field)];
    if (c.null[size_t(physRow)])
        return QString();
    if (c.usesS())
        return c.s[size_t(physRow)];
    if (c.usesF())
        return formatFloat(c.f[size_t(physRow)]);
    return c.get(size_t(physRow)).toString();
}
// Writes straight to the column, without edit state, hooks, notification or a stale-order mark.
// Call invalidateOrder after a batch, or the sort order and the views keep the old values.
void Dataset::setCell(int physRow, int field, const QVariant& v) {
    columns_[size_t(field)]->set(size_t(physRow), v);
}

void Dataset::setCellOrNull(int physRow, int field, const QVariant& v) {
    columns_[size_t(field)]->setOrNull(size_t(physRow), v);
}

// Adds a physical row and returns its index. The cursor does not move and observers hear nothing,
// so a batch of these is also closed with invalidateOrder.
int Dataset::appendRaw() {
    requireActive("append");
    for (auto& c : columns_)
        c->resize(size_t(rowCount_ + 1));
    rowIds_.push_back(newRowIds(1));
    orderDirty_ = true;
    return rowCount_++;
}

void Dataset::setPhysicalCount(int rows) {
    requireActive("resize");
    rows = std::max(rows, 0);
    for (auto& c : columns_)
        c->resize(size_t(rows));
    // Surviving rows keep their identities; growing from 3 to 5 draws one block of two new ones.
    // When shrinking, the loop is skipped and the resize below cuts the tail.
    if (int(rowIds_.size()) < rows)
        for (Bookmark id = newRowIds(size_t(rows) - rowIds_.size()); int(rowIds_.size()) < rows;)
            rowIds_.push_back(id++);
    rowIds_.resize(size_t(rows));
    rowCount_ = rows;
    // Shrinking to no rows brings the cursor to -1, the value for no current row.
    if (cur_ >= rowCount_)
        cur_ = rowCount_ - 1;
    orderDirty_ = true;
}

void Dataset::reserve(int rows) {
    for (auto& c : columns_)
        c->reserve(size_t(rows));
    rowIds_.reserve(size_t(rows));
}

void Dataset::invalidateOrder() {
    orderDirty_ = true;
    if (cur_ >= rowCount_)
        cur_ = rowCount_ - 1;
    // Rows added raw to an empty table leave the cursor unset, so it is placed on the first
    // visible row before the views are told.
    if (cur_ < 0 && rowCount_ > 0) {
        ensureOrder();
        cur_ = order_.empty() ? -1 : order_.front();
    }
    notifyReset();
}

// Record numbers start at 1 and count visible rows in display order. Out-of-range numbers give -1,
// which valueAt turns into a null value.
int Dataset::physicalRow(int recNo) const {
    ensureOrder();
    if (recNo < 1 || recNo > int(order_.size()))
        return -1;
    return order_[size_t(recNo - 1)];
}

QVariant Dataset::valueAt(int recNo, int field) const {
    int p = physicalRow(recNo);
    return p < 0 ? QVariant() : columns_[size_t(field)]->get(size_t(p));
}

// ---------------------------------------------------------------------------
// Index, order and filter

void Dataset::setIndexFieldNames(const QString& names) {
    // Names are separated by semicolons, the leading key first. The text is kept beside the
    // resolved positions because positions go stale when the structure changes.
    indexNames_ = names.trimmed();
    indexFields_.clear();
    if (!indexNames_.isEmpty()) {
        for (const QString& part : indexNames_.split(';', Qt::SkipEmptyParts)) {
            int i = fieldIndex(part.trimmed());
            if (i < 0) {
                if (defs_.empty())
                    continue; // structure not known yet; kept as text
                throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(name_, part.trimmed()));
            }
            indexFields_.push_back(i);
        }
    }
    orderDirty_ = true;
    notifyReset();
}

// Nulls sort before values and are equal to each other. Columns held neither as floating point nor
// as strings compare by their integers in n.
static int compareColumnRows(const Dataset::Column& c, size_t a, size_t b) {
    bool na = c.null[a], nb = c.null[b];
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (c.usesF())
        return c.f[a] < c.f[b] ? -1 : (c.f[a] > c.f[b] ? 1 : 0);
    if (c.usesS())
        return QString::compare(c.s[a], c.s[b], Qt::CaseSensitive);
    return c.n[a] < c.n[b] ? -1 : (c.n[a] > c.n[b] ? 1 : 0);
}

// The first key that differs decides. Rows equal in all keys return 0, and the stable sort then
// leaves them in physical order.
int Dataset::compareKeys(int a, int b) const {
    for (int f : indexFields_) {
        int c = compareColumnRows(*columns_[size_t(f)], size_t(a), size_t(b));
        if (c != 0)
            return c;
    }
    return 0;
}

// Compares a row with the first `count` index keys. It must rank nulls, numbers and text exactly
// as compareColumnRows does, because the binary searches rely on the order that function produced.
int Dataset::compareRowToValues(int phys, const QVariantList& values, int count) const {
    for (int k = 0; k < count; ++k) {
        int f = indexFields_[size_t(k)];
        const Column& c = *columns_[size_t(f)];
        QVariant v = normalise(c.type, 0, values[k]);
        bool nr = c.null[size_t(phys)], nv = v.isNull();
        if (nr || nv) {
            if (nr != nv)
                return nr ? -1 : 1;
            continue;
        }
        int r = 0;
        if (c.usesF()) {
            double x = c.f[size_t(phys)], y = v.toDouble();
            r = x < y ? -1 : (x > y ? 1 : 0);
        } else if (c.usesS()) {
            r = QString::compare(c.s[size_t(phys)], v.toString(), Qt::CaseSensitive);
        } else {
            // The wanted value goes through a temporary column of the same type to get the same
            // integer form as the stored cell, whatever that form is for the type.
            Column tmp;
            tmp.type = c.type;
            tmp.resize(1);
            tmp.set(0, v);
            qint64 x = c.n[size_t(phys)], y = tmp.n[0];
            r = x < y ? -1 : (x > y ? 1 : 0);
        }
        if (r != 0)
            return r;
    }
    return 0;
}

// Without an active filter each row is visible. When filterValue_ is set, the filter tests the
// value it returns rather than the stored one.
bool Dataset::rowVisible(int phys) const {
    if (!filtered_ || !filterExpr_)
        return true;
    if (filterValue_)
        return filterExpr_->matches([&](int f) { return filterValue_(f, columns_[size_t(f)]->get(size_t(phys))); });
    return filterExpr_->matches([&](int f) { return columns_[size_t(f)]->get(size_t(phys)); });
}

// The visible rows of a filter that compares numbers only, read from the
// columns; false (rows untouched) for any other filter.
bool Dataset::selectByColumns(std::vector<int>& rows) const {
    // A per-value hook with no column counterpart can be applied row by row only, so rebuildOrder
    // falls back to rowVisible.
    if (filterValue_ && !filterColumns_)
        return false;
    const auto numeric = [this](int f) {
        const FieldType t = defs_[size_t(f)].type;
        return t == FieldType::Float || t == FieldType::Integer || t == FieldType::Boolean;
    };
    if (!filterExpr_->numbersOnly(numeric))
        return false;
    std::vector<FilterExpr::Numbers> cols(defs_.size());
    // Holds converted copies of columns. The pointers in cols may refer into these vectors, so
    // they must live until the row loop ends.
    std::vector<std::vector<double>> shown(defs_.size());
    for (int f : filterExpr_->fields()) {
        const Column& c = *columns_[size_t(f)];
        std::vector<double>& v = shown[size_t(f)];
        // A floating-point column without a hook is read in place, with no copy. With a hook a
        // copy is needed, since the hook gets a writable span and must not alter stored data.
        if (c.usesF() && !filterColumns_) {
            cols[size_t(f)] = {c.f.data(), c.null.data()};
            continue;
        }
        if (c.usesF()) {
            v = c.f;
        } else {
            v.resize(c.n.size());
            const bool boolean = c.type == FieldType::Boolean;
            for (size_t r = 0; r < v.size(); ++r)
                v[r] = boolean ? double(c.n[r] != 0) : double(int(c.n[r]));
        }
        if (filterColumns_)
            filterColumns_(f, std::span<double>(v));
        // Null flags still come from the column itself, so converting or replacing the numbers
        // does not change which cells are null.
        cols[size_t(f)] = {v.data(), c.null.data()};
    }
    for (int r = 0; r < rowCount_; ++r)
        if (filterExpr_->matchesNumbers(cols, size_t(r)))
            rows.push_back(r);
    return true;
}

void Dataset::setFilterValue(FilterValue f, FilterColumnValue columns) {
    filterValue_ = std::move(f);
    // The column form is meaningful just as the bulk version of the per-value hook, so it is
    // dropped when that hook is empty.
    filterColumns_ = filterValue_ ? std::move(columns) : nullptr;
    if (filtered_ && filterExpr_) {
        orderDirty_ = true;
        notifyReset();
    }
}

// Const, yet it may rewrite order_, pos_ and even cur_. Call it before using any of the three,
// after whatever might have marked the order stale.
void Dataset::ensureOrder() const {
    if (orderDirty_)
        rebuildOrder();
}

void Dataset::rebuildOrder() const {
    order_.clear();
    order_.reserve(size_t(rowCount_));
    if (!filtered_ || !filterExpr_) {
        order_.resize(size_t(rowCount_)); // every row
        std::iota(order_.begin(), order_.end(), 0);
    } else if (!selectByColumns(order_)) {
        for (int r = 0; r < rowCount_; ++r)
            if (rowVisible(r))
                order_.push_back(r);
    }
    if (!indexFields_.empty()) {
        // Tables are mostly read in the order of their index (a log by depth
        // or time): one pass finds that out, and the order stands as it is.
        const auto less = [this](int a, int b) { return compareKeys(a, b) < 0; };
        if (!std::is_sorted(order_.begin(), order_.end(), less))
            std::stable_sort(order_.begin(), order_.end(), less);
    }
    // The inverse of order_, with -1 for hidden rows: three rows shown as {2, 0} give {1, -1, 0}.
    pos_.assign(size_t(rowCount_), -1);
    for (size_t i = 0; i < order_.size(); ++i)
        pos_[size_t(order_[i])] = int(i);
    orderDirty_ = false;
    // A cursor on a row that is no longer visible moves to the nearest visible one.
    if (cur_ >= 0 && (cur_ >= rowCount_ || pos_[size_t(cur_)] < 0)) {
        if (order_.empty()) {
            cur_ = -1;
        } else {
            // Takes the first row in display order whose physical number is not below the cursor,
            // else the last one shown. With rows 1, 4 and 7 visible, a cursor on 5 or on 9 goes to
            // 7.
            int best = order_.back();
            for (int r : order_)
                if (r >= cur_) {
                    best = r;
                    break;
                }
            cur_ = best;
        }
    }
}

Status Dataset::setFilter(const QString& expr) {
    // The edited row is written before the order changes under the cursor.
    const auto postPending = [this] {
        if (filtered_ && editing())
            post();
    };
    if (expr.trimmed().isEmpty()) {
        postPending();
        filterText_.clear();
        filterExpr_.reset();
        orderDirty_ = true;
        notifyReset();
        return Status::success();
    }
    std::shared_ptr<FilterExpr> e;
    // Parsing comes before any change, so a bad expression leaves the old filter and a pending
    // edit as they were. Names become field positions here, which is why a new structure needs the
    // text parsed again.
    Status s = FilterExpr::parse(
        expr, [this](const QString& n) { return fieldIndex(n); }, e);
    if (!s)
        return s;
    postPending();
    filterText_ = expr;
    filterExpr_ = std::move(e);
    orderDirty_ = true;
    notifyReset();
    return s;
}

void Dataset::setFiltered(bool on) {
    if (filtered_ == on)
        return;
    // The pending row is written while the old order still holds, because the cursor may move when
    // the order is rebuilt.
    if (editing())
        post();
    filtered_ = on;
    orderDirty_ = true;
    if (active()) {
        ensureOrder();
        // Switching off a filter that had hidden all rows leaves no current row, so the cursor
        // goes to the first one now shown.
        if (cur_ < 0 && !order_.empty())
            cur_ = order_.front();
    }
    notifyReset();
}

// Quotes and stars are doubled inside the literal, so the text 5'*2 becomes '5''**2'.
QString Dataset::quoted(const QString& value) {
    QString v = value;
    v.replace(u'\'', QStringLiteral("''"));
    v.replace(u'*', QStringLiteral("**"));
    return u'\'' + v + u'\'';
}

// The star goes in just before the closing quote and after the doubling, so ab becomes 'ab*' with
// a single star, distinct from the doubled stars of the value itself.
QString Dataset::quotedPrefix(const QString& prefix) {
    QString q = quoted(prefix);
    q.insert(q.size() - 1, u'*');
    return q;
}

// ---------------------------------------------------------------------------
// Cursor

int Dataset::recordCount() const {
    if (!active())
        return 0;
    // Without a filter the count needs no order, so asking for it in a loop of raw appends does
    // not cause a sort.
    if (!filtered_ || !filterExpr_)
        return rowCount_;
    ensureOrder();
    return int(order_.size());
}

int Dataset::recNo() const {
    if (!active())
        return 0;
    // A row being inserted has no number yet; 0 also stands for a closed dataset and for no
    // current row.
    if (state_ == DatasetState::Insert)
        return 0;
    ensureOrder();
    if (cur_ < 0 || cur_ >= rowCount_)
        return 0;
    int p = pos_[size_t(cur_)];
    return p < 0 ? 0 : p + 1;
}

// Callers set eof_ and bof_ before calling this, so observers and the afterScroll handler see
// flags that match the new position.
void Dataset::moveTo(int physRow, bool fireScroll) {
    cur_ = physRow;
    if (fireScroll) {
        notifyCursor();
        if (afterScroll)
            afterScroll(*this);
    }
}

void Dataset::setRecNo(int n) {
    requireActive("move");
    // Posting can add a row or change a key, so it must come before ensureOrder; the same sequence
    // opens the other cursor moves.
    postIfNeeded();
    ensureOrder();
    if (order_.empty())
        return;
    n = std::clamp(n, 1, int(order_.size()));
    eof_ = bof_ = false;
    moveTo(order_[size_t(n - 1)]);
}

void Dataset::first() {
    requireActive("move");
    postIfNeeded();
    ensureOrder();
    bof_ = true;
    // On a table with rows, first() clears eof_, which lets a loop of `while (!eof()) next()`
    // start; on an empty one both flags are set.
    eof_ = order_.empty();
    moveTo(order_.empty() ? -1 : order_.front());
}

void Dataset::last() {
    requireActive("move");
    postIfNeeded();
    ensureOrder();
    eof_ = true;
    bof_ = order_.empty();
    moveTo(order_.empty() ? -1 : order_.back());
}

void Dataset::next() {
    requireActive("move");
    postIfNeeded();
    ensureOrder();
    int p = recNo();
    // Moving on from the last row keeps the cursor there and just raises eof_, with no scroll
    // event. That flag is what ends a reading loop.
    if (p == 0 || p >= int(order_.size())) {
        eof_ = true;
        return;
    }
    bof_ = false;
    eof_ = false;
    // p counts from 1 while order_ counts from 0, so order_[p] is already the following row.
    moveTo(order_[size_t(p)]);
}

void Dataset::prior() {
    requireActive("move");
    postIfNeeded();
    ensureOrder();
    int p = recNo();
    if (p <= 1) {
        bof_ = true;
        return;
    }
    eof_ = false;
    bof_ = false;
    // Two less for the same reason: from record 3 this reads order_[1], which is record 2.
    moveTo(order_[size_t(p - 2)]);
}

bool Dataset::eof() const {
    if (!active())
        return true;
    ensureOrder();
    return eof_ || order_.empty();
}
bool Dataset::bof() const {
    if (!active())
        return true;
    ensureOrder();
    return bof_ || order_.empty();
}

// Finds the first row that matches the given leading keys, which may be fewer than the index has.
// On failure it returns false and the cursor stays, though a pending edit has been posted.
bool Dataset::findKey(const QVariantList& values) {
    requireActive("find");
    postIfNeeded();
    if (indexFields_.empty())
        throw DatasetError(QStringLiteral("%1: No index currently active").arg(name_));
    ensureOrder();
    int count = std::min<int>(int(values.size()), int(indexFields_.size()));
    // The 0 is a dummy that the comparison ignores; the keys come from the captured values. The
    // binary search is valid because order_ is sorted by the same index fields.
    auto it = std::lower_bound(order_.begin(), order_.end(), 0,
                               [&](int phys, int) { return compareRowToValues(phys, values, count) < 0; });
    if (it == order_.end() || compareRowToValues(*it, values, count) != 0)
        return false;
    eof_ = bof_ = false;
    moveTo(*it);
    return true;
}

void Dataset::findNearest(const QVariantList& values) {
    requireActive("find");
    postIfNeeded();
    if (indexFields_.empty())
        throw DatasetError(QStringLiteral("%1: No index currently active").arg(name_));
    ensureOrder();
    if (order_.empty())
        return;
    int count = std::min<int>(int(values.size()), int(indexFields_.size()));
    auto it = std::lower_bound(order_.begin(), order_.end(), 0,
                               [&](int phys, int) { return compareRowToValues(phys, values, count) < 0; });
    eof_ = bof_ = false;
    // Lands on the first row not below the keys, or on the last row when every key in the table is
    // lower. With depths 10, 20 and 30, asking for 15 gives 20 and asking for 40 gives 30.
    moveTo(it == order_.end() ? order_.back() : *it);
}

bool Dataset::locate(const QString& fieldName, const QVariant& value) {
    requireActive("locate");
    postIfNeeded();
    int f = fieldIndex(fieldName);
    if (f < 0)
        throw DatasetError(QStringLiteral("%1: Field '%2' not found").arg(name_, fieldName));
    ensureOrder();
    const FieldDef& d = defs_[size_t(f)];
    QVariant want = normalise(d.type, 0, value);
    // Scans the visible rows in display order, so it needs no index but costs time in proportion
    // to the table. A null request matches a null cell.
    for (int phys : order_) {
        QVariant have = columns_[size_t(f)]->get(size_t(phys));
        if (have == want || (have.isNull() && want.isNull())) {
            eof_ = bof_ = false;
            moveTo(phys);
            return true;
        }
    }
    return false;
}

// During an insert this still names the row that was current before, as cur_ does not change until
// the new row is posted.
Dataset::Bookmark Dataset::bookmark() const {
    if (cur_ < 0 || cur_ >= rowCount_)
        return -1;
    return rowIds_[size_t(cur_)];
}

bool Dataset::gotoBookmark(Bookmark b) {
    requireActive("move");
    postIfNeeded();
    auto it = std::find(rowIds_.begin(), rowIds_.end(), b);
    if (it == rowIds_.end())
        return false;
    int phys = int(it - rowIds_.begin());
    ensureOrder();
    // The row exists but the filter hides it, so the cursor is left where it is and the caller
    // gets false.
    if (pos_[size_t(phys)] < 0)
        return false;
    eof_ = bof_ = false;
    moveTo(phys);
    return true;
}

Dataset::Bookmark Dataset::rowId(int physRow) const {
    return physRow >= 0 && physRow < rowCount_ ? rowIds_[size_t(physRow)] : -1;
}

Dataset::Bookmark Dataset::rowOrigin(Bookmark row) const {
    // The binary search requires rowOrigins_ to be sorted by its first member; a row without an
    // entry gives -1.
    const auto it = std::lower_bound(rowOrigins_.begin(), rowOrigins_.end(), std::pair<Bookmark, Bookmark>(row, 0),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return it != rowOrigins_.end() && it->first == row ? it->second : -1;
}

// ---------------------------------------------------------------------------
// Editing

void Dataset::setState(DatasetState s) {
    if (state_ == s)
        return;
    state_ = s;
    notifyState();
}

// A negative row gives a buffer of nulls, the starting point of a new record.
void Dataset::loadBuffer(int physRow) {
    buffer_.assign(defs_.size(), QVariant());
    if (physRow >= 0)
        for (size_t f = 0; f < defs_.size(); ++f)
            buffer_[f] = columns_[f]->get(size_t(physRow));
}

// Insert state is set before onNewRecord runs, because the handler fills default values through
// fields and writeField refuses them outside an edit. An insertBefore of -1 means the row goes at
// the physical end.
void Dataset::startNewRecord(int insertBefore) {
    requireActive("insert");
    postIfNeeded();
    if (beforeInsert)
        beforeInsert(*this);
    insertAt_ = insertBefore;
    loadBuffer(-1);
    setState(DatasetState::Insert);
    if (onNewRecord) {
        // A row whose setup failed is dropped, or the next move would post it blank.
        try {
            onNewRecord(*this);
        } catch (...) {
            buffer_.clear();
            insertAt_ = -1;
            setState(DatasetState::Browse);
            notifyReset();
            throw;
        }
    }
    notifyReset();
    if (afterInsert)
        afterInsert(*this);
}

void Dataset::append() {
    startNewRecord(-1);
}

void Dataset::insert() {
    // A pending row is posted first, so the new one goes before the row that is then current.
    requireActive("insert");
    postIfNeeded();
    ensureOrder();
    // With an index the sort decides where the row shows, so it is simply added at the end and no
    // columns need shifting.
    startNewRecord(indexFields_.empty() ? cur_ : -1);
}

void Dataset::edit() {
    requireActive("edit");
    if (editing())
        return;
    // With no visible row there is nothing to edit, so a new record is started and the insert
    // hooks run instead of the edit ones.
    if (isEmpty()) {
        append();
        return;
    }
    ensureOrder();
    if (cur_ < 0)
        throw DatasetError(QStringLiteral("%1: No current record").arg(name_));
    // Runs before the buffer is loaded, so a handler that throws leaves the dataset in Browse
    // state.
    if (beforeEdit)
        beforeEdit(*this);
    loadBuffer(cur_);
    setState(DatasetState::Edit);
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::insertPhysical(int at) {
    for (auto& c : columns_)
        c->insertAt(size_t(at));
    rowIds_.insert(rowIds_.begin() + at, newRowIds(1));
    ++rowCount_;
    // Rows at or after the insertion point move down by one, so the cursor follows the row it was
    // on.
    if (cur_ >= at)
        ++cur_;
}

// Leaves cur_ and the order lists alone; the caller must reset them, as deleteRecord does.
void Dataset::erasePhysical(int at) {
    for (auto& c : columns_)
        c->eraseAt(size_t(at));
    rowIds_.erase(rowIds_.begin() + at);
    --rowCount_;
}

void Dataset::post() {
    if (!editing())
        throw DatasetError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name_));
    // A handler that throws here stops the post with buffer and state intact, so the user can
    // correct the row or cancel it.
    if (beforePost)
        beforePost(*this);
    int row;
    bool fastAppend = false;
    if (state_ == DatasetState::Insert) {
        if (insertAt_ >= 0 && insertAt_ < rowCount_) {
            insertPhysical(insertAt_);
            row = insertAt_;
            orderDirty_ = true;
        } else {
            // With a current order, no index and no active filter, a new last row is also last in
            // display order. It can then be added to order_ and pos_ directly, which spares a full
            // rebuild for each row of a long append loop.
            fastAppend = !orderDirty_ && indexFields_.empty() && !(filtered_ && filterExpr_);
            for (auto& c : columns_)
                c->resize(size_t(rowCount_ + 1));
            rowIds_.push_back(newRowIds(1));
            row = rowCount_++;
            if (!fastAppend)
                orderDirty_ = true;
        }
    } else {
        row = cur_;
        orderDirty_ = true;
    }
    for (size_t f = 0; f < defs_.size(); ++f)
        columns_[f]->set(size_t(row), buffer_[f]);
    if (fastAppend) {
        // pos_ had one entry per existing row, so the pushed entry falls exactly at index `row`.
        order_.push_back(row);
        pos_.push_back(int(order_.size()) - 1);
    }
    buffer_.clear();
    insertAt_ = -1;
    cur_ = row;
    eof_ = bof_ = false;
    // Set directly rather than through setState, so observers are told only after the columns,
    // cursor and order flags agree.
    state_ = DatasetState::Browse;
    if (disabled_ == 0) {
        notifyState();
        notifyReset();
    }
    if (afterPost)
        afterPost(*this);
}

// Discards the buffer. The cursor was not moved by edit or insert, so a cancelled insert returns
// to the row that was current before.
void Dataset::cancel() {
    if (!editing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    buffer_.clear();
    insertAt_ = -1;
    setState(DatasetState::Browse);
    notifyReset();
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::deleteRecord() {
    requireActive("delete");
    // An unposted new row exists only in the buffer, so deleting it is a cancel and no stored row
    // is removed.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DatasetState::Edit)
        cancel();
    ensureOrder();
    if (order_.empty() || cur_ < 0)
        throw DatasetError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(name_));
    if (beforeDelete)
        beforeDelete(*this);
    // The display position is saved before the erase, since pos_ is rebuilt afterwards.
    int p = pos_[size_t(cur_)];
    erasePhysical(cur_);
    orderDirty_ = true;
    // Unset so that rebuildOrder does not relocate a cursor whose physical number now belongs to
    // another row.
    cur_ = -1;
    rebuildOrder();
    if (!order_.empty())
        cur_ = order_[size_t(std::min<int>(p, int(order_.size()) - 1))];
    eof_ = order_.empty();
    bof_ = order_.empty();
    notifyReset();
    if (afterDelete)
        afterDelete(*this);
    notifyCursor();
    if (afterScroll)
        afterScroll(*this);
}

// Removes the rows, visible or not, and keeps the fields, index and filter. A pending edit is
// cancelled, with its cancel hooks.
void Dataset::emptyDataSet() {
    requireActive("empty");
    if (editing())
        cancel();
    for (auto& c : columns_)
        c->clear();
    rowIds_.clear();
    rowOrigins_.clear();
    rowCount_ = 0;
    cur_ = -1;
    order_.clear();
    pos_.clear();
    // Empty lists are the right order for no rows, so the order counts as current and unsorted
    // appends can take the quick path in post.
    orderDirty_ = false;
    eof_ = bof_ = true;
    notifyReset();
}

// Deletes just the rows that pass the active filter, or the whole content when none is active. The
// beforeDelete and afterDelete hooks are not called for the rows.
void Dataset::deleteVisible() {
    requireActive("delete");
    if (editing())
        cancel();
    ensureOrder();
    if (order_.empty())
        return;
    // Marking first lets the columns and identities be compacted in one pass each, instead of
    // shifting the tail for each deleted row.
    std::vector<uint8_t> mark(size_t(rowCount_), 0);
    for (int r : order_)
        mark[size_t(r)] = 1;
    for (auto& c : columns_)
        c->eraseMarked(mark);
    size_t w = 0;
    // Must drop exactly the rows that eraseMarked drops, or identities would shift onto other
    // rows. Writing in place works because w does not pass r.
    for (size_t r = 0; r < rowIds_.size(); ++r)
        if (!mark[r])
            rowIds_[w++] = rowIds_[r];
    rowIds_.resize(w);
    rowCount_ = int(w);
    cur_ = -1;
    orderDirty_ = true;
    ensureOrder();
    cur_ = order_.empty() ? -1 : order_.front();
    eof_ = bof_ = order_.empty();
    notifyReset();
}

// Copies structure and stored rows, hidden ones included, but not the index or filter of either
// dataset. A closed source gives an open, empty copy.
void Dataset::copyFrom(const Dataset& other) {
    if (active())
        close();
    defs_ = other.defs_;
    rebuildFieldObjects();
    rebuildNameIndex();
    indexNames_.clear();
    indexFields_.clear();
    filterExpr_.reset();
    filterText_.clear();
    filtered_ = false;
    createDataSet();
    if (!other.active())
        return;
    for (size_t f = 0; f < columns_.size(); ++f)
        *columns_[f] = *other.columns_[f];
    rowCount_ = other.rowCount_;
    rowIds_.resize(size_t(rowCount_));
    // Copied rows get new identities, so a bookmark taken in the source does not match a row here.
    for (Bookmark first = newRowIds(rowIds_.size()); auto& id : rowIds_)
        id = first++;
    orderDirty_ = true;
    cur_ = rowCount_ > 0 ? 0 : -1;
    first();
    notifyReset();
}

// ---------------------------------------------------------------------------
// Files

Status Dataset::loadFromFile(const QString& path) {
    return readPacket(path, *this);
}

// Moves the content of tmp in without copying it and leaves tmp closed and without fields. Field
// objects of tmp are destroyed, so pointers to them must not be kept.
void Dataset::takeFrom(Dataset& tmp) {
    if (active())
        close();
    // Saved before the definitions are replaced; the handler check below compares old and new
    // names position by position.
    std::vector<QString> oldNames;
    for (const FieldDef& d : defs_)
        oldNames.push_back(d.name);
    defs_ = std::move(tmp.defs_);
    columns_ = std::move(tmp.columns_);
    rowCount_ = tmp.rowCount_;
    tmp.defs_.clear();
    tmp.columns_.clear();
    tmp.fields_.clear();
    tmp.nameIndex_.clear();
    tmp.rowIds_.clear();
    tmp.rowCount_ = 0;
    tmp.cur_ = -1;
    tmp.state_ = DatasetState::Inactive;
    tmp.orderDirty_ = true;
    // Field objects (and their change handlers) survive where the field stays the same.
    for (size_t i = 0; i < fields_.size() && i < oldNames.size(); ++i)
        if (i >= defs_.size() || defs_[i].name.compare(oldNames[i], Qt::CaseInsensitive) != 0)
            fields_[i]->onChange = nullptr;
    rowIds_.resize(size_t(rowCount_));
    for (Bookmark first = newRowIds(rowIds_.size()); auto& id : rowIds_)
        id = first++;
    rebuildFieldObjects();
    rebuildNameIndex();
    state_ = DatasetState::Browse;
    buffer_.clear();
    // Keep the index and filter where the new structure still has their fields.
    indexFields_.clear();
    // A copy, because indexNames_ is cleared below. The fields are checked first since
    // setIndexFieldNames throws on a missing one; if one is gone, the whole index is dropped.
    QString idx = indexNames_;
    bool idxOk = true;
    for (const QString& part : idx.split(';', Qt::SkipEmptyParts))
        if (fieldIndex(part.trimmed()) < 0)
            idxOk = false;
    indexNames_.clear();
    if (idxOk)
        setIndexFieldNames(idx);
    if (!filterText_.isEmpty() && !setFilter(filterText_)) {
        filterText_.clear();
        filterExpr_.reset();
    }
    orderDirty_ = true;
    cur_ = -1;
    ensureOrder();
    cur_ = order_.empty() ? -1 : order_.front();
    bof_ = true;
    eof_ = order_.empty();
    notifyState();
    notifyReset();
}

Status Dataset::saveToFile(const QString& path) const {
    // Reports a closed table through the Status, unlike the cursor and editing calls, which throw.
    if (!active())
        return Status::error(data::translatetext(QStringLiteral("Cannot save %1: the table is not open")).arg(name_));
    return writePacket(*this, path);
}

// ---------------------------------------------------------------------------
// Observers

DatasetObserver::~DatasetObserver() {
    // Walks a copy of the list because removeObserver erases from watching_ during the loop.
    for (Dataset* ds : std::vector<Dataset*>(watching_))
        ds->removeObserver(this);
}

// Switches the one dataset held in observed_. Datasets registered directly through addObserver are
// not affected, and null just detaches.
void DatasetObserver::observe(Dataset* ds) {
    if (ds == observed_)
        return;
    if (observed_)
        observed_->removeObserver(this);
    observed_ = ds;
    if (ds)
        ds->addObserver(this);
}

void Dataset::addObserver(DatasetObserver* o) {
    if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
        return;
    observers_.push_back(o);
    // Both sides record the link, so whichever is destroyed first can remove itself from the
    // other.
    o->watching_.push_back(this);
}
void Dataset::removeObserver(DatasetObserver* o) {
    const auto at = std::find(observers_.begin(), observers_.end(), o);
    if (at == observers_.end())
        return;
    observers_.erase(at);
    std::erase(o->watching_, this);
    if (o->observed_ == this)
        o->observed_ = nullptr;
}
template <class Tell> void Dataset::tellObservers(Tell tell) {
    if (observers_.empty())
        return;
    // An observer may add or remove observers (a window that closes deletes
    // its grid): each is told only while it is still one.
    const std::vector<DatasetObserver*> now(observers_);
    // The copy keeps the loop valid if the list changes, and the search skips an observer that an
    // earlier callback removed, whose pointer may no longer be valid.
    for (DatasetObserver* o : now)
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end())
            tell(o);
}
void Dataset::disableControls() {
    ++disabled_;
}
void Dataset::enableControls() {
    // Calls nest: after two disableControls, the second enableControls is the one that notifies.
    // Events in between are not queued; one reset and one state message stand in for them. A
    // surplus call does nothing.
    if (disabled_ > 0 && --disabled_ == 0) {
        notifyReset();
        notifyState();
    }
}
void Dataset::notifyReset() {
    if (disabled_ > 0)
        return;
    tellObservers([](DatasetObserver* o) { o->datasetReset(); });
}
void Dataset::notifyRow(int physRow) {
    // Leaving early with no observers also avoids rebuilding the order after each field write. A
    // row the filter hides is not announced.
    if (disabled_ > 0 || observers_.empty())
        return;
    ensureOrder();
    int p = physRow >= 0 && physRow < int(pos_.size()) ? pos_[size_t(physRow)] : -1;
    if (p < 0)
        return;
    tellObservers([p](DatasetObserver* o) { o->datasetRowChanged(p + 1); });
}
void Dataset::notifyCursor() {
    if (disabled_ > 0)
        return;
    tellObservers([](DatasetObserver* o) { o->datasetCursorMoved(); });
}
void Dataset::notifyField(int field) {
    if (disabled_ > 0)
        return;
    tellObservers([field](DatasetObserver* o) { o->datasetFieldChanged(field); });
}
void Dataset::notifyState() {
    if (disabled_ > 0)
        return;
    tellObservers([](DatasetObserver* o) { o->datasetStateChanged(); });
}

} // namespace zelkor::data
