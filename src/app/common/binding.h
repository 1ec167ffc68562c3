#pragma once

// The field-binding layer: plain controls bound to fields of one dataset.
// Typing into a bound control puts the dataset into edit state; the control's
// value is written into its field when the control loses focus or when the row
// is posted (the binder writes every changed control before the dataset's own
// before-post check runs). Controls show the current row again after every
// move, reset or change of the row, and are read only while the dataset cannot
// be edited.

#include "common/datasetmodel.h"
#include "data/dataset.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <vector>

class QWidget;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QPlainTextEdit;

namespace zelkor::app {

class DataBinder : public QObject, public data::DatasetObserver {
    Q_OBJECT
public:
    explicit DataBinder(QObject* parent = nullptr);
    ~DataBinder() override;

    // Binds to a dataset (nullptr detaches). The dataset's beforePost is
    // wrapped so that changed controls are written first: set the dataset's
    // own beforePost before calling this.
    void setDataset(data::Dataset* ds);
    data::Dataset* dataset() const { return ds_; }

    void bindEdit(QLineEdit* edit, const QString& field);
    // A list combo box offers its items only; an editable one takes typed text too.
    void bindCombo(QComboBox* combo, const QString& field);
    // A look-up combo box: lists listField of the rows of list and writes the
    // row's keyField into field.
    void bindLookup(QComboBox* combo, const QString& field, data::Dataset* list, const QString& keyField,
                    const QString& listField);
    void bindCheck(QCheckBox* check, const QString& field);
    // A memo box: several lines of text.
    void bindMemo(QPlainTextEdit* memo, const QString& field);

    // Creates the control that the field's definition calls for and binds it:
    // a check box (captioned) for a Boolean, a memo box for a memo, an edit box
    // for any other type. Its object name is prefix + the field name in lower
    // case. nullptr (nothing created) when the dataset has no such field, so a
    // window laid out from a list of fields binds each one by its definition.
    QWidget* bindField(const QString& field, QWidget* parent, const QString& prefix = QString(),
                       const QString& caption = QString());
    // Every bound control of a field.
    QList<QWidget*> controls(const QString& field) const;

    // A bound control of a field (the first one bound), nullptr when none.
    QWidget* control(const QString& field) const;
    void setFieldReadOnly(const QString& field, bool readOnly);
    void setReadOnly(bool readOnly);
    // The edit boxes and combo boxes of a field show and read its values
    // through format (a combo box selects the item whose text the format shows).
    // A format with only show reads typed text as an unformatted control does.
    void setFieldFormat(const QString& field, const FieldFormat& format);

    // Writes every control whose text the user changed into its field. False
    // (with the message shown) when a text is not a value of its field.
    bool writeAll();
    // True while a control holds a change the user typed that its field lacks.
    bool modified() const;
    // Every control shows the current row (pending changes are dropped).
    void refresh();
    // Refills the items of the look-up combo boxes from their lists.
    void refreshLookups();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Edit, Combo, Lookup, Check, Memo };
    struct Binding {
        Binding(Kind k, QWidget* w, const QString& f) : kind(k), widget(w), field(f) {}
        Kind kind;
        QPointer<QWidget> widget;
        QString field;
        bool readOnly = false;
        bool modified = false;
        data::Dataset* list = nullptr;
        QString keyField, listField;
    };

    void add(Binding b);
    Binding* find(QObject* widget);
    void show(Binding& b);
    void applyReadOnly(Binding& b);
    bool write(Binding& b);
    void startEdit(Binding& b);
    void fillLookup(Binding& b);
    void refreshField(int field);

    void datasetReset() override;
    void datasetCursorMoved() override { refresh(); }
    void datasetStateChanged() override;
    void datasetRowChanged(int recNo) override;
    void datasetFieldChanged(int field) override { refreshField(field); }

    data::Dataset* ds_ = nullptr;
    std::vector<Binding> bindings_;
    QHash<QString, FieldFormat> formats_; // by field, lower case
    RowValue currentRow() const;
    bool readOnly_ = false;
    bool updating_ = false; // the binder itself is setting control values
    bool writing_ = false;
};

} // namespace zelkor::app
