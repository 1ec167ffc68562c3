#include "common/datasetmodel.h"

#include "common/messages.h"
#include "data/hbqutils.h"
#include "data/typedinput.h"

#include <QFontMetrics>
#include <QStyleOptionViewItem>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaProperty>
#include <QStyledItemDelegate>

#include <cmath>

namespace zelkor::app {

using data::Dataset;
using data::DatasetState;
using data::FieldType;

bool runGuarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const DatasetError& e) {
        showmessage(e.message());
        return false;
    }
}

QString fieldText(const QVariant& value, FieldType type) {
    if (value.isNull())
        return QString();
    switch (type) {
    case FieldType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return data::formatshortdate(value.toDate());
    case FieldType::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return value.toString();
    }
}

Status setFieldText(data::Field& field, const QString& text, const QString& label) {
    const QString t = text.trimmed();
    try {
        switch (field.type()) {
        case FieldType::Float:
        case FieldType::Integer: {
            if (t.isEmpty()) {
                field.clear();
                break;
            }
            // Read whole, the way every typed number is read (sizes such as
            // "8-1/2" and "9 5/8" included): text that is not one number is
            // refused, never stored cut short or as a silent 0.
            const QString name = label.isEmpty() ? field.name() : label;
            if (field.type() == FieldType::Integer) {
                int v = 0;
                if (Status st = data::typedinteger(t, name, v); !st)
                    return st;
                field.setValue(v);
                break;
            }
            double shown = 0;
            const int unitType = data::fieldunittype(field.dataset().name(), field.name());
            if (Status st = data::typedvalue(t, unitType, name, shown); !st)
                return st;
            field.setValue(shown);
            break;
        }
        case FieldType::Date: {
            if (t.isEmpty()) {
                field.clear();
                break;
            }
            QDate d = data::readshortdate(t);
            if (!d.isValid())
                d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid())
                return Status::error(QStringLiteral("'%1' is not a valid date").arg(text));
            field.setValue(d);
            break;
        }
        case FieldType::Boolean:
            if (t.isEmpty())
                field.clear();
            else
                field.setAsBoolean(QStringList{"TRUE", "T", "YES", "Y", "1"}.contains(t.toUpper()));
            break;
        default:
            field.setAsString(text);
            break;
        }
    } catch (const DatasetError& e) {
        return Status::error(e.message());
    }
    return Status::success();
}

// ---------------------------------------------------------------------------

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

DatasetModel::~DatasetModel() = default;

void DatasetModel::setDataset(Dataset* ds) {
    if (ds == observed())
        return;
    observe(ds);
    resetRows();
    emit stateChanged();
    emit currentRowChanged(currentRow());
}

void DatasetModel::setColumns(const QList<DatasetColumn>& columns) {
    columns_ = columns;
    resetRows();
}

int DatasetModel::columnOfField(const QString& field) const {
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString DatasetModel::fieldAt(int column) const {
    return column >= 0 && column < columns_.size() ? columns_[column].field : QString();
}

void DatasetModel::setColumnReadOnly(const QString& field, bool readOnly) {
    int c = columnOfField(field);
    if (c < 0)
        return;
    columns_[c].readOnly = readOnly;
    if (rows_ > 0)
        emit dataChanged(index(0, c), index(rows_ - 1, c));
}

void DatasetModel::setColumnUnit(int column, const QString& unit, int decimals) {
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].unit = unit;
    columns_[column].decimals = decimals;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rows_ > 0)
        emit dataChanged(index(0, column), index(rows_ - 1, column));
}

void DatasetModel::setTitleColour(int column, const QColor& colour) {
    if (colour.isValid())
        titleColours_.insert(column, colour);
    else
        titleColours_.remove(column);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DatasetModel::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
}

int DatasetModel::countRows() const {
    if (!observed() || !observed()->active())
        return 0;
    return observed()->recordCount() + (observed()->state() == DatasetState::Insert ? 1 : 0);
}

void DatasetModel::resetRows() {
    beginResetModel();
    fieldIndex_.clear();
    for (const DatasetColumn& c : columns_)
        fieldIndex_.push_back(observed() ? observed()->fieldIndex(c.field) : -1);
    rows_ = countRows();
    endResetModel();
}

int DatasetModel::fieldIndex(int column) const {
    return column >= 0 && column < int(fieldIndex_.size()) ? fieldIndex_[size_t(column)] : -1;
}

int DatasetModel::currentRow() const {
    if (!observed() || !observed()->active())
        return -1;
    if (observed()->state() == DatasetState::Insert)
        return observed()->recordCount();
    return observed()->recNo() - 1;
}

bool DatasetModel::setCurrentRow(int row) {
    if (!observed() || !observed()->active() || row < 0 || row == currentRow())
        return observed() && row == currentRow();
    if (observed()->state() == DatasetState::Insert && row >= observed()->recordCount())
        return false;
    return runGuarded([&] {
        observed()->postIfNeeded();
        if (row < observed()->recordCount())
            observed()->setRecNo(row + 1);
    });
}

// The value of a cell: the edit buffer for the row being edited or inserted,
// the stored row otherwise.
QVariant DatasetModel::valueAt(int row, int field) const {
    const bool pending = (observed()->state() == DatasetState::Edit && row == observed()->recNo() - 1) ||
                         (observed()->state() == DatasetState::Insert && row == observed()->recordCount());
    if (pending)
        return observed()->field(field).value();
    if (row >= observed()->recordCount())
        return QVariant();
    return observed()->valueAt(row + 1, field);
}

RowValue DatasetModel::rowReader(int row) const {
    return [this, row](const QString& name) {
        const int fi = observed()->fieldIndex(name);
        return fi < 0 ? QVariant() : valueAt(row, fi);
    };
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}
int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!observed() || !observed()->active() || !index.isValid() || index.row() >= rows_ || index.row() >= countRows())
        return QVariant();
    const int f = fieldIndex(index.column());
    const DatasetColumn& col = columns_[index.column()];
    if (col.format && f >= 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
        return col.format.show(valueAt(index.row(), f), rowReader(index.row()));
    if (col.text && (f < 0 || observed()->fieldDefs()[size_t(f)].type != FieldType::Boolean)) {
        if (role == Qt::DisplayRole || (role == Qt::EditRole && f < 0)) {
            return col.text(rowReader(index.row()));
        }
        if (role == Qt::TextAlignmentRole && f < 0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (f < 0)
        return QVariant();
    const FieldType type = observed()->fieldDefs()[size_t(f)].type;
    switch (role) {
    case Qt::DisplayRole: {
        if (type == FieldType::Boolean)
            return QVariant();
        const QVariant v = valueAt(index.row(), f);
        // A column of one unit lines its numbers up at one number of decimals.
        if (type == FieldType::Float && col.decimals >= 0 && !v.isNull())
            return QString::number(v.toDouble(), 'f', col.decimals);
        return fieldText(v, type);
    }
    case Qt::EditRole:
        return fieldText(valueAt(index.row(), f), type);
    case Qt::CheckStateRole:
        if (type != FieldType::Boolean)
            return QVariant();
        return valueAt(index.row(), f).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (type == FieldType::Float || type == FieldType::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    case Qt::BackgroundRole:
        return col.background.isValid() ? QVariant(col.background) : QVariant();
    default:
        return QVariant();
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!observed() || !observed()->active() || !index.isValid() ||
        !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int f = fieldIndex(index.column());
    if (f < 0)
        return false;
    bool written = false;
    runGuarded([&] {
        if (index.row() != currentRow() && !setCurrentRow(index.row()))
            return;
        observed()->editIfNeeded();
        data::Field& field = observed()->field(f);
        if (role == Qt::CheckStateRole) {
            field.setAsBoolean(value.toInt() == Qt::Checked);
            written = true;
            return;
        }
        if (role != Qt::EditRole)
            return;
        const DatasetColumn& col = columns_[index.column()];
        const QString text = col.upperCase ? value.toString().toUpper() : value.toString();
        if (col.format) {
            field.setValue(col.format.read(text, rowReader(currentRow())));
            written = true;
            return;
        }
        Status st = setFieldText(field, text, col.caption.isEmpty() ? QString() : QString(col.caption).remove(u'&'));
        if (!st) {
            showmessage(st.message());
            return;
        }
        written = true;
    });
    if (written)
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return written;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int f = fieldIndex(index.column());
    if (f < 0 || readOnly_ || columns_[index.column()].readOnly)
        return fl;
    if (observed() && observed()->fieldDefs()[size_t(f)].type == FieldType::Boolean)
        return fl | Qt::ItemIsUserCheckable;
    return fl | Qt::ItemIsEditable;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::BackgroundRole && orientation == Qt::Horizontal && titleColours_.contains(section))
        return titleColours_.value(section);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QVariant();
    if (section < 0 || section >= columns_.size())
        return QVariant();
    const DatasetColumn& c = columns_[section];
    const QString caption = c.caption.isEmpty() ? c.field : c.caption;
    return c.unit.isEmpty() ? caption : caption + u'\n' + c.unit;
}

void DatasetModel::datasetReset() {
    resetRows();
    emit currentRowChanged(currentRow());
}

void DatasetModel::datasetRowChanged(int recNo) {
    if (recNo >= 1 && recNo <= rows_ && !columns_.isEmpty())
        emit dataChanged(index(recNo - 1, 0), index(recNo - 1, columnCount() - 1));
}

void DatasetModel::datasetCursorMoved() {
    emit currentRowChanged(currentRow());
}

void DatasetModel::datasetStateChanged() {
    // Starting or ending an insert adds or removes the pending row.
    if (countRows() != rows_)
        resetRows();
    emit stateChanged();
    emit currentRowChanged(currentRow());
}

void DatasetModel::datasetFieldChanged(int /*field*/) {
    const int row = currentRow();
    if (row >= 0 && row < rows_ && !columns_.isEmpty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---------------------------------------------------------------------------

namespace {

// The cell editor of a code column shows its letters in capitals as they are
// typed, not only once the cell is stored.
// Room a cell's text leaves for the cell's own margins and grid line.
constexpr int kCellMargin = 8;

class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A number too long for its cell is shown to fewer digits, never cut:
    // "0.000123456789" elided to "0...." reads as something else.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->features & QStyleOptionViewItem::HasDisplay)
            option->text = fitnumber(option->text, option->fontMetrics, option->rect.width() - kCellMargin);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        const auto* model = qobject_cast<const DatasetModel*>(index.model());
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && model && index.column() >= 0 && index.column() < model->columns().size() &&
            model->columns()[index.column()].upperCase)
            QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString& t) {
                if (t != t.toUpper()) {
                    const int pos = line->cursorPosition();
                    line->setText(t.toUpper());
                    line->setCursorPosition(pos);
                }
            });
        return editor;
    }
};

} // namespace

QString fitnumber(const QString& text, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(text) <= width)
        return text;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return text;
    for (int digits = 15; digits >= 1; --digits) {
        const QString t = QString::number(v, 'g', digits);
        if (fm.horizontalAdvance(t) <= width)
            return t;
    }
    return QStringLiteral("###");
}

QString DatasetGrid::shownText(const QModelIndex& index) const {
    return fitnumber(index.data(Qt::DisplayRole).toString(), fontMetrics(), columnWidth(index.column()) - kCellMargin);
}

DatasetGrid::DatasetGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new GridCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(12);
}

void DatasetGrid::setDatasetModel(DatasetModel* model) {
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    setModel(model);
    if (!model_)
        return;
    connect(model_, &DatasetModel::currentRowChanged, this, [this](int) { syncToDataset(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        syncToDataset();
    });
    applyWidths();
    syncToDataset();
}

QString DatasetGrid::selectedField() const {
    return model_ ? model_->fieldAt(currentIndex().column()) : QString();
}

void DatasetGrid::applyWidths() {
    if (!model_)
        return;
    const int charW = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const auto& cols = model_->columns();
    for (int c = 0; c < cols.size(); ++c) {
        int chars = cols[c].width;
        if (chars <= 0) {
            chars = 10;
            if (data::Dataset* ds = model_->dataset()) {
                int f = ds->fieldIndex(cols[c].field);
                if (f >= 0 && ds->fieldDefs()[size_t(f)].size > 0)
                    chars = std::clamp(ds->fieldDefs()[size_t(f)].size, 4, 40);
            }
        }
        const int title = fontMetrics().horizontalAdvance(cols[c].caption) + 12;
        setColumnWidth(c, std::max(chars * charW + 8, title));
    }
}

void DatasetGrid::syncToDataset() {
    if (!model_ || syncing_)
        return;
    const int row = model_->currentRow();
    syncing_ = true;
    if (row < 0) {
        setCurrentIndex(QModelIndex());
    } else {
        int col = currentIndex().isValid() ? currentIndex().column() : 0;
        QModelIndex idx = model_->index(row, std::max(0, col));
        if (idx.isValid() && idx != currentIndex()) {
            setCurrentIndex(idx);
            scrollTo(idx);
        }
    }
    syncing_ = false;
}

bool DatasetGrid::commitEdit() {
    if (!model_ || state() != QAbstractItemView::EditingState)
        return true;
    const QModelIndex idx = currentIndex();
    // The open editor is the viewport's one shown child; a closed one is hidden
    // until it is deleted.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isHidden())
            continue;
        const QMetaProperty p = editor->metaObject()->userProperty();
        if (p.isValid()) {
            const QVariant v = p.read(editor);
            if (v.toString() != model_->data(idx, Qt::EditRole).toString() && !model_->setData(idx, v))
                return false;
        }
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return true;
}

void DatasetGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !model_ || !current.isValid())
        return;
    if (current.row() != model_->currentRow()) {
        // A refused move (the row check failed) keeps the grid on the dataset's row.
        model_->setCurrentRow(current.row());
        syncToDataset();
    }
}

} // namespace zelkor::app
