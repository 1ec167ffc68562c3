#pragma once

// The in-memory table: named typed fields, rows stored by column, an optional
// index, a cursor, a filter, an edit buffer with states and row events.
//
// Columns are typed vectors with a null mask, so a log table of a million rows
// of floats costs little more than its raw values. The visible order (index and
// filter applied) is a vector of physical row numbers rebuilt lazily; the cursor
// is a physical row, so appending rows one after another stays cheap.

#include "data/status.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace zelkor::data {

class FilterExpr;

enum class FieldType {
    String,     // "S": single-byte text of a fixed size
    WideString, // "W": wide text of a fixed size
    Boolean,    // "B"
    Integer,    // "I": 32 bits
    Float,      // "F" and any other letter: 64-bit float
    Date,       // "D"
    DateTime,   // "T"
    Time,       // "H"
    Memo,       // "M": wide text without a size
    Unknown,    // a packet field of a type we do not know: kept as text
};

// The field type a definition letter gives; log tables read "S" as wide text.
FieldType fieldTypeFromLetter(const QString& letter, bool wideStrings = false);
QChar letterFromFieldType(FieldType type);
bool isTextType(FieldType type);

struct FieldDef {
    QString name;
    FieldType type = FieldType::Float;
    int size = 0;       // characters, for String and WideString
    QString packetType; // for Unknown: the packet's own fieldtype, written back as read
};

enum class DatasetState { Inactive, Browse, Edit, Insert };

class Dataset;

// A field of a dataset: reads and writes the current row (or the edit buffer
// while editing or inserting). Obtained from Dataset::fieldByName / field.
class Field {
public:
    const QString& name() const;
    FieldType type() const;
    int size() const;
    int index() const { return index_; }
    Dataset& dataset() const { return *ds_; }

    bool isNull() const;
    QVariant value() const; // null QVariant for null
    void setValue(const QVariant& v);
    void clear(); // set null

    QString asString() const; // "" for null; floats with "." and up to 15 digits
    void setAsString(const QString& s);
    double asFloat() const; // 0 for null
    void setAsFloat(double v);
    int asInteger() const; // 0 for null
    void setAsInteger(int v);
    bool asBoolean() const; // false for null
    void setAsBoolean(bool v);

    // Called after the field's value was set (the platform's OnChange).
    std::function<void(Field&)> onChange;

private:
    friend class Dataset;
    Field(Dataset* ds, int index) : ds_(ds), index_(index) {}
    Dataset* ds_;
    int index_;
};

// Observers hear about changes, so a grid model can follow without copying.
// The link is known at both ends: an observer that goes leaves every dataset it
// observes, and a dataset that goes tells its observers, so neither end ever
// calls the other after its end, whichever of the two is destroyed first.
class DatasetObserver {
public:
    DatasetObserver() = default;
    DatasetObserver(const DatasetObserver&) = delete;
    DatasetObserver& operator=(const DatasetObserver&) = delete;
    virtual ~DatasetObserver();
    virtual void datasetReset() {}                   // structure, order or many rows changed
    virtual void datasetRowChanged(int /*recNo*/) {} // one visible row's values changed
    virtual void datasetCursorMoved() {}
    virtual void datasetStateChanged() {}
    // A field of the row being edited or inserted was written (bound controls follow it).
    virtual void datasetFieldChanged(int /*field*/) {}
    // The dataset is being destroyed; it has already let this observer go.
    virtual void datasetDestroyed(Dataset& /*ds*/) {}

    // The dataset chosen with observe(): nullptr when none, and from the
    // moment that dataset is destroyed.
    Dataset* observed() const { return observed_; }

protected:
    // Follows ds (nullptr: none) in place of the dataset observed before.
    void observe(Dataset* ds);

private:
    friend class Dataset;
    std::vector<Dataset*> watching_; // every dataset this observer is added to
    Dataset* observed_ = nullptr;
};

class Dataset {
public:
    explicit Dataset(const QString& name = QString());
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }

    // --- Structure -----------------------------------------------------------
    // Field definitions are changed only while the dataset is inactive.
    void clearFields();
    void addField(const QString& name, FieldType type, int size = 0);
    void addField(const FieldDef& def);
    const std::vector<FieldDef>& fieldDefs() const { return defs_; }
    // Makes the dataset active and empty with the defined fields.
    void createDataSet();
    void close(); // inactive; rows dropped
    void open();  // active with the current fields (keeps rows when already active)
    bool active() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }
    bool editing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }

    int fieldCount() const { return int(defs_.size()); }
    Field& field(int i);
    const Field& field(int i) const;
    Field* findField(const QString& name); // case-insensitive; nullptr when absent
    const Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name); // throws DatasetError when absent
    const Field& fieldByName(const QString& name) const;
    int fieldIndex(const QString& name) const; // -1 when absent
    QStringList fieldNames() const;

    // Shorthands on the current row.
    QVariant value(const QString& f) const { return fieldByName(f).value(); }
    void setValue(const QString& f, const QVariant& v) { fieldByName(f).setValue(v); }
    QString asString(const QString& f) const { return fieldByName(f).asString(); }
    double asFloat(const QString& f) const { return fieldByName(f).asFloat(); }
    int asInteger(const QString& f) const { return fieldByName(f).asInteger(); }
    bool asBoolean(const QString& f) const { return fieldByName(f).asBoolean(); }

    // --- Index ---------------------------------------------------------------
    // ";"-separated field names, ascending; equal keys keep insertion order.
    void setIndexFieldNames(const QString& names);
    const QString& indexFieldNames() const { return indexNames_; }

    // --- Cursor --------------------------------------------------------------
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recordCount() const; // visible rows (filter applied)
    int recNo() const;       // 1-based position among visible rows; 0 when empty
    void setRecNo(int n);
    // Moves to the first row whose leading index fields equal the values.
    bool findKey(const QVariantList& values);
    // Moves to the first row whose key is at or after the values (the last row if none).
    void findNearest(const QVariantList& values);
    // Moves to the first visible row whose field equals the value (string fields exactly).
    bool locate(const QString& fieldName, const QVariant& value);

    // A row's identity that survives sorting, filtering and other rows' deletion.
    // No two rows of any datasets of the program ever have the same one, so a
    // bookmark of another dataset finds nothing here.
    using Bookmark = std::int64_t;
    Bookmark bookmark() const; // -1 when there is no current row
    bool gotoBookmark(Bookmark b);
    Bookmark rowId(int physRow) const; // the bookmark of a physical row

    // Where a copy's rows came from: (row, source row) bookmark pairs, ascending
    // by row. A display copy writes a value the user did not change back as the
    // stored value of the row it was shown from, never of another row.
    using RowOrigins = std::vector<std::pair<Bookmark, Bookmark>>;
    void setRowOrigins(RowOrigins origins) { rowOrigins_ = std::move(origins); }
    Bookmark rowOrigin(Bookmark row) const; // -1 when none

    // --- Filter --------------------------------------------------------------
    // Restricted expressions: comparisons = <> < > <= >=, and, or, not,
    // parentheses, quoted strings (a single * before the closing quote makes a
    // prefix match; ** is a star of the text), numbers, field names. Parsed,
    // never run as code. A bad expression is refused.
    Status setFilter(const QString& expr);
    const QString& filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    // Quotes a value for a filter expression that selects exactly that value:
    // 'it''s', 'A**' (a code ending in a star is not a prefix).
    static QString quoted(const QString& value);
    // Quotes a prefix: selects every text that starts with it ('A*').
    static QString quotedPrefix(const QString& prefix);
    // What the filter compares in place of a stored value (a window that shows
    // numbers in display units filters on what it shows); none: the value as stored.
    using FilterValue = std::function<QVariant(int field, const QVariant& stored)>;
    // The same for a whole column of a number field at once (the stored values,
    // nulls among them, replaced in place by what the filter compares), so a
    // filter of numbers reads columns and no value one by one. Without it a
    // dataset with a FilterValue evaluates its filter row by row.
    using FilterColumnValue = std::function<void(int field, std::span<double> values)>;
    void setFilterValue(FilterValue f, FilterColumnValue columns = nullptr);

    // --- Editing -------------------------------------------------------------
    void append(); // new row at the end (with an index: in key order on post)
    void insert(); // new row before the current one
    void edit();   // on an empty dataset this starts an append
    void post();
    void cancel();
    void deleteRecord(); // the current row
    void emptyDataSet();
    // Deletes every visible row (the filter applied) in one pass, without row
    // events: for bulk work such as replacing a subset of a table.
    void deleteVisible();
    void mergeChangeLog() {} // rows are always merged; kept for callers' symmetry
    // Edit when browsing; post when editing (the dataset helpers' pattern).
    void editIfNeeded() {
        if (!editing())
            edit();
    }
    void postIfNeeded() {
        if (editing())
            post();
    }

    // Row events. A before-event may throw Abort to cancel the operation.
    std::function<void(Dataset&)> beforeInsert, afterInsert, onNewRecord;
    std::function<void(Dataset&)> beforeEdit, afterEdit;
    std::function<void(Dataset&)> beforePost, afterPost;
    std::function<void(Dataset&)> beforeCancel, afterCancel;
    std::function<void(Dataset&)> beforeDelete, afterDelete;
    std::function<void(Dataset&)> afterScroll;

    // Observers and the platform's DisableControls / EnableControls. An
    // observer removed while a change is being told is not told it.
    void addObserver(DatasetObserver* o);
    void removeObserver(DatasetObserver* o);
    void disableControls();
    void enableControls(); // one reset for observers when the count returns to 0
    bool controlsDisabled() const { return disabled_ > 0; }

    // --- Whole-table operations ------------------------------------------------
    // Replaces structure and rows with the packet's (the platform's load-from-file).
    Status loadFromFile(const QString& path);
    // Writes every row (the filter does not reduce it) atomically.
    Status saveToFile(const QString& path) const;
    // Replaces this dataset's structure and rows with a copy of another's.
    void copyFrom(const Dataset& other);
    // The same, taking the other's rows without copying; the other is left empty.
    void takeFrom(Dataset& other);

    // --- Direct access for bulk work (file readers, calculations, models) -----
    // Physical rows in storage order; no events, no cursor movement.
    int physicalCount() const { return rowCount_; }
    QVariant cell(int physRow, int field) const;
    bool cellIsNull(int physRow, int field) const;
    double cellFloat(int physRow, int field) const; // 0 for null
    QString cellString(int physRow, int field) const;
    void setCell(int physRow, int field, const QVariant& v);       // no events
    void setCellOrNull(int physRow, int field, const QVariant& v); // null where v does not read as the type
    int appendRaw();                                               // empty row at the end; returns its physical row
    void setPhysicalCount(int rows);                               // grows with null rows or cuts from the end
    void reserve(int rows);
    // The physical row of visible position recNo (1-based).
    int physicalRow(int recNo) const;
    // Value of field at visible position recNo (1-based), ignoring the edit buffer.
    QVariant valueAt(int recNo, int field) const;
    // Call after bulk changes through setCell/appendRaw.
    void invalidateOrder();

    struct Column; // storage, defined in dataset.cpp
    Column& column(int field);
    const Column& column(int field) const;

private:
    friend class Field;
    void requireActive(const char* op) const;
    void requireBrowseRow(const char* op) const;
    void ensureOrder() const;
    void rebuildOrder() const;
    bool rowVisible(int physRow) const;
    bool selectByColumns(std::vector<int>& rows) const;
    int compareKeys(int physA, int physB) const;
    int compareRowToValues(int phys, const QVariantList& values, int count) const;
    void moveTo(int physRow, bool fireScroll = true);
    void setState(DatasetState s);
    void loadBuffer(int physRow);
    void startNewRecord(int insertBefore);
    void insertPhysical(int at);
    void erasePhysical(int at);
    void notifyReset();
    void notifyRow(int physRow);
    void notifyCursor();
    void notifyState();
    void notifyField(int field);
    // Calls tell on each observer, skipping any removed meanwhile.
    template <class Tell>
    void tellObservers(Tell tell);
    QVariant readField(int field) const;
    void writeField(int field, const QVariant& v);
    void rebuildFieldObjects();
    void rebuildNameIndex();

    QString name_;
    std::vector<FieldDef> defs_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> nameIndex_; // lower-case name -> field
    std::vector<std::unique_ptr<Column>> columns_;
    std::vector<Bookmark> rowIds_;
    RowOrigins rowOrigins_;
    int rowCount_ = 0;

    DatasetState state_ = DatasetState::Inactive;
    mutable int cur_ = -1; // physical row of the cursor, -1 when none
    bool eof_ = true;
    bool bof_ = true;

    // Edit buffer: values of the row being edited or inserted.
    std::vector<QVariant> buffer_;
    int insertAt_ = -1; // physical position the inserted row will take; -1 appends

    QString indexNames_;
    std::vector<int> indexFields_;

    QString filterText_;
    bool filtered_ = false;
    std::shared_ptr<FilterExpr> filterExpr_;
    FilterValue filterValue_;
    FilterColumnValue filterColumns_;

    mutable bool orderDirty_ = true;
    mutable std::vector<int> order_; // visible position -> physical row
    mutable std::vector<int> pos_;   // physical row -> visible position, -1 hidden

    std::vector<DatasetObserver*> observers_;
    int disabled_ = 0;
};

// Gives a dataset its index field list back however a routine ends;
// the second form also sets a new list for the routine's time.
class IndexGuard {
public:
    explicit IndexGuard(Dataset& ds) : ds_(ds), saved_(ds.indexFieldNames()) {}
    IndexGuard(Dataset& ds, const QString& names) : IndexGuard(ds) { ds.setIndexFieldNames(names); }
    ~IndexGuard() {
        try {
            ds_.setIndexFieldNames(saved_);
        } catch (const DatasetError&) {
        }
    }
    IndexGuard(const IndexGuard&) = delete;
    IndexGuard& operator=(const IndexGuard&) = delete;

private:
    Dataset& ds_;
    QString saved_;
};

} // namespace zelkor::data
