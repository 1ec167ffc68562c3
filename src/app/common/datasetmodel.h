#pragma once

// A grid over a dataset. The model reads the dataset's rows where they are
// (never a copy), follows it as an observer, and keeps the grid's current row
// and the dataset's cursor together in both directions. A row being inserted
// shows as an extra last row until it is posted or cancelled.

#include "data/dataset.h"
#include "data/status.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QTableView>

#include <functional>

namespace zelkor::app {

// Reads a field of the row a cell belongs to (the pending values while the row
// is edited); a null value for a field the dataset lacks.
using RowValue = std::function<QVariant(const QString& field)>;

// A field shown and typed in other terms than it is stored, where the terms
// depend on the row (a plot scale in the unit of the row's unit type): show
// makes the text of the stored value, read the value to store for typed text.
// Both are given the row, so either may look at its other fields.
struct FieldFormat {
    std::function<QString(const QVariant& value, const RowValue& row)> show{};
    std::function<QVariant(const QString& text, const RowValue& row)> read{};
    explicit operator bool() const { return bool(show) && bool(read); }
};

// One grid column: the field it shows, its title, its width in characters (0:
// from the field's size), whether the grid may change it and whether letters
// typed into it are upper-cased (code columns). `text`, where given, makes the
// text the cell shows: a display format of the field's value, or a column
// calculated from the row (its field then names no field of the dataset, and
// the column is read only). Editing a formatted cell starts from the plain value.
struct DatasetColumn {
    QString field{};
    QString caption{};
    int width = 0;
    bool readOnly = false;
    bool upperCase = false;
    std::function<QString(const RowValue& row)> text{};
    // The unit shown under the caption, and the decimals every number of the
    // column shows (-1: as many as the value has).
    QString unit{};
    int decimals = -1;
    // Shown and typed through this format (display and edit text alike).
    FieldFormat format{};
    // The cells' background (calculated values on pale green); invalid: the grid's own.
    QColor background{};
};

// The text a grid cell or an edit box shows for a value of a field type:
// numbers with "." and up to 15 digits, dates in the program's short date format.
QString fieldText(const QVariant& value, data::FieldType type);
// Writes text typed by the user into a field of the row being edited. Numbers
// take "." as the decimal point and drop "," thousands separators; sizes typed
// with a fraction ("9-5/8") read as `texttofloat` reads them; blank text
// clears a non-text field. Text that is not a value of the field's type is
// refused with the message the user is shown, naming the field by label (its
// name when no label is given).
Status setFieldText(data::Field& field, const QString& text, const QString& label = QString());

// Runs a dataset operation at an event-handler boundary: the silent abort ends
// it quietly, a dataset error is shown to the user. True when it ran through.
bool runGuarded(const std::function<void()>& action);

class DatasetModel : public QAbstractTableModel, public data::DatasetObserver {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr);
    ~DatasetModel() override;

    // nullptr detaches: the grid then shows nothing and stops following.
    void setDataset(data::Dataset* ds);
    data::Dataset* dataset() const { return observed(); }

    void setColumns(const QList<DatasetColumn>& columns);
    const QList<DatasetColumn>& columns() const { return columns_; }
    int columnOfField(const QString& field) const; // -1 when not shown
    QString fieldAt(int column) const;
    void setColumnReadOnly(const QString& field, bool readOnly);
    // The unit under a column's caption and the fixed decimals of its numbers.
    void setColumnUnit(int column, const QString& unit, int decimals);
    // The background of a column's title; an invalid colour: the grid's own.
    void setTitleColour(int column, const QColor& colour);
    // The whole grid read only (cells are still shown).
    void setReadOnly(bool readOnly);
    bool readOnly() const { return readOnly_; }

    // The model row of the dataset's current row (the pending row while
    // inserting); -1 when there is none.
    int currentRow() const;
    // Moves the dataset's cursor to a model row; a pending edit is posted first.
    // False when the move was refused (a row check failed) or impossible.
    bool setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);
    void stateChanged();

private:
    void datasetReset() override;
    void datasetRowChanged(int recNo) override;
    void datasetCursorMoved() override;
    void datasetStateChanged() override;
    void datasetFieldChanged(int field) override;

    int countRows() const;
    void resetRows();
    QVariant valueAt(int row, int field) const;
    RowValue rowReader(int row) const;
    int fieldIndex(int column) const;

    QList<DatasetColumn> columns_;
    std::vector<int> fieldIndex_; // per column, -1 when the dataset lacks the field
    QHash<int, QColor> titleColours_;
    int rows_ = 0;
    bool readOnly_ = false;
};

// The data grid: a table view over a DatasetModel whose current row is the
// dataset's cursor. Boolean fields show as check boxes.
// The number in text shown to as many significant digits as fit the width
// ("###" when none do); other text, and text that fits, as it is.
QString fitnumber(const QString& text, const QFontMetrics& fm, int width);

class DatasetGrid : public QTableView {
    Q_OBJECT
public:
    explicit DatasetGrid(QWidget* parent = nullptr);
    void setDatasetModel(DatasetModel* model);
    DatasetModel* datasetModel() const { return model_; }
    // The field of the grid's current column ("" when none).
    QString selectedField() const;
    // Brings the view's current row to the dataset's cursor.
    void syncToDataset();
    // Writes the text of a cell still open in its editor into the dataset, so
    // a post or a close that follows takes it. False (the editor stays open,
    // the message shown) when the text is not a value of its field.
    bool commitEdit();
    // A cell is open in its editor.
    bool editingCell() const { return state() == QAbstractItemView::EditingState; }
    // The text a cell shows: a number too long for its column to fewer digits.
    QString shownText(const QModelIndex& index) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyWidths();
    DatasetModel* model_ = nullptr;
    bool syncing_ = false;
};

} // namespace zelkor::app
