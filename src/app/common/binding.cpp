#include "common/binding.h"

#include "common/datasetmodel.h"
#include "common/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace zelkor::app {

using data::Dataset;

DataBinder::DataBinder(QObject* parent) : QObject(parent) {}

DataBinder::~DataBinder() {
    if (ds_)
        ds_->removeObserver(this);
}

void DataBinder::setDataset(Dataset* ds) {
    if (ds == ds_)
        return;
    if (ds_)
        ds_->removeObserver(this);
    ds_ = ds;
    if (ds_) {
        ds_->addObserver(this);
        // Changed controls reach their fields before the dataset's own check
        // sees the row. The binder may go first; the dataset then skips it.
        QPointer<DataBinder> self(this);
        auto previous = ds_->beforePost;
        ds_->beforePost = [self, previous](Dataset& d) {
            if (self && self->ds_ == &d && !self->writeAll())
                throw Abort();
            if (previous)
                previous(d);
        };
    }
    refresh();
}

void DataBinder::add(Binding b) {
    bindings_.push_back(std::move(b));
    Binding& nb = bindings_.back();
    if (nb.widget)
        nb.widget->installEventFilter(this);
    show(nb);
}

DataBinder::Binding* DataBinder::find(QObject* widget) {
    for (Binding& b : bindings_)
        if (b.widget == widget)
            return &b;
    return nullptr;
}

void DataBinder::bindEdit(QLineEdit* edit, const QString& field) {
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString&) {
        if (Binding* b = find(edit))
            startEdit(*b);
    });
    add({Kind::Edit, edit, field});
}

void DataBinder::bindCombo(QComboBox* combo, const QString& field) {
    if (combo->isEditable())
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo](const QString&) {
            if (Binding* b = find(combo))
                startEdit(*b);
        });
    connect(combo, &QComboBox::activated, this, [this, combo](int) {
        if (Binding* b = find(combo)) {
            startEdit(*b);
            if (b->modified)
                write(*b);
        }
    });
    add({Kind::Combo, combo, field});
}

void DataBinder::bindLookup(QComboBox* combo, const QString& field, Dataset* list, const QString& keyField,
                            const QString& listField) {
    combo->setEditable(false);
    connect(combo, &QComboBox::activated, this, [this, combo](int) {
        if (Binding* b = find(combo)) {
            startEdit(*b);
            if (b->modified)
                write(*b);
        }
    });
    Binding b{Kind::Lookup, combo, field};
    b.list = list;
    b.keyField = keyField;
    b.listField = listField;
    fillLookup(b);
    add(std::move(b));
}

void DataBinder::bindCheck(QCheckBox* check, const QString& field) {
    connect(check, &QCheckBox::clicked, this, [this, check](bool) {
        if (Binding* b = find(check)) {
            startEdit(*b);
            if (b->modified)
                write(*b);
        }
    });
    add({Kind::Check, check, field});
}

void DataBinder::bindMemo(QPlainTextEdit* memo, const QString& field) {
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
        if (updating_)
            return;
        if (Binding* b = find(memo))
            startEdit(*b);
    });
    add({Kind::Memo, memo, field});
}

QWidget* DataBinder::bindField(const QString& field, QWidget* parent, const QString& prefix, const QString& caption) {
    const data::Field* f = ds_ ? ds_->findField(field) : nullptr;
    if (!f)
        return nullptr;
    const QString name = prefix + field.toLower();
    switch (f->type()) {
    case data::FieldType::Boolean: {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(name);
        bindCheck(c, field);
        return c;
    }
    case data::FieldType::Memo: {
        auto* m = new QPlainTextEdit(parent);
        m->setObjectName(name);
        bindMemo(m, field);
        return m;
    }
    default: {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        if ((f->type() == data::FieldType::String || f->type() == data::FieldType::WideString) && f->size() > 0)
            e->setMaxLength(f->size());
        bindEdit(e, field);
        return e;
    }
    }
}

QList<QWidget*> DataBinder::controls(const QString& field) const {
    QList<QWidget*> out;
    for (const Binding& b : bindings_)
        if (b.widget && b.field.compare(field, Qt::CaseInsensitive) == 0)
            out << b.widget;
    return out;
}

QWidget* DataBinder::control(const QString& field) const {
    for (const Binding& b : bindings_)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widget;
    return nullptr;
}

void DataBinder::setFieldReadOnly(const QString& field, bool readOnly) {
    for (Binding& b : bindings_)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0) {
            b.readOnly = readOnly;
            applyReadOnly(b);
        }
}

void DataBinder::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    for (Binding& b : bindings_)
        applyReadOnly(b);
}

void DataBinder::applyReadOnly(Binding& b) {
    const bool ro = !ds_ || !ds_->active() || readOnly_ || b.readOnly;
    if (b.kind == Kind::Edit)
        if (auto* e = qobject_cast<QLineEdit*>(b.widget))
            e->setReadOnly(ro);
    if (b.kind == Kind::Combo)
        if (auto* c = qobject_cast<QComboBox*>(b.widget); c && c->isEditable())
            c->lineEdit()->setReadOnly(ro);
    if (b.kind == Kind::Memo)
        if (auto* m = qobject_cast<QPlainTextEdit*>(b.widget))
            m->setReadOnly(ro);
}

// The user started changing a control: the dataset goes into edit state
// (which may be refused: a delivered library row, for example). The typed text
// survives the refresh that starting an append on an empty dataset causes.
void DataBinder::startEdit(Binding& b) {
    if (!b.widget)
        return;
    const bool ro = !ds_ || !ds_->active() || readOnly_ || b.readOnly;
    QWidget* w = b.widget;
    if (ro) {
        show(b);
        return;
    }
    if (ds_->editing()) {
        b.modified = true;
        return;
    }
    QString text;
    int cursor = 0, index = -1;
    bool checked = false;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        text = e->text();
        cursor = e->cursorPosition();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        text = c->currentText();
        index = c->currentIndex();
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        checked = k->isChecked();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        text = m->toPlainText();
    }
    const bool started = runGuarded([&] { ds_->edit(); });
    Binding* again = find(w);
    if (!again)
        return;
    if (!started || !ds_->editing()) {
        show(*again);
        return;
    }
    QSignalBlocker block(w);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        e->setCursorPosition(cursor);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (again->kind == Kind::Lookup || !c->isEditable())
            c->setCurrentIndex(index);
        else
            c->setCurrentText(text);
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        k->setChecked(checked);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        const bool was = updating_;
        updating_ = true;
        m->setPlainText(text);
        m->moveCursor(QTextCursor::End);
        updating_ = was;
    }
    again->modified = true;
}

bool DataBinder::write(Binding& b) {
    if (!b.modified || !b.widget || !ds_ || !ds_->active() || writing_)
        return true;
    if (!ds_->editing()) {
        b.modified = false;
        show(b);
        return true;
    }
    data::Field* f = ds_->findField(b.field);
    if (!f)
        return true;
    writing_ = true;
    Status st;
    runGuarded([&] {
        QWidget* w = b.widget;
        if (b.kind == Kind::Check) {
            f->setAsBoolean(static_cast<QCheckBox*>(w)->isChecked());
        } else if (b.kind == Kind::Lookup) {
            auto* c = static_cast<QComboBox*>(w);
            QVariant key = c->currentIndex() >= 0 ? c->itemData(c->currentIndex()) : QVariant();
            f->setValue(key);
        } else if (b.kind == Kind::Memo) {
            f->setAsString(static_cast<QPlainTextEdit*>(w)->toPlainText());
        } else if (const FieldFormat fmt = formats_.value(b.field.toLower()); fmt.read && b.kind == Kind::Combo) {
            f->setValue(fmt.read(static_cast<QComboBox*>(w)->currentText(), currentRow()));
        } else if (b.kind == Kind::Combo) {
            st = setFieldText(*f, static_cast<QComboBox*>(w)->currentText());
        } else if (const FieldFormat fmt = formats_.value(b.field.toLower()); fmt.read) {
            f->setValue(fmt.read(static_cast<QLineEdit*>(w)->text(), currentRow()));
        } else {
            st = setFieldText(*f, static_cast<QLineEdit*>(w)->text());
        }
    });
    writing_ = false;
    if (!st) {
        showmessage(st.message());
        return false;
    }
    b.modified = false;
    show(b);
    return true;
}

bool DataBinder::writeAll() {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (!write(bindings_[i]))
            return false;
    return true;
}

bool DataBinder::modified() const {
    for (const Binding& b : bindings_)
        if (b.modified && b.widget)
            return true;
    return false;
}

void DataBinder::show(Binding& b) {
    if (!b.widget)
        return;
    QWidget* w = b.widget;
    QSignalBlocker block(w);
    updating_ = true;
    const data::Field* f = ds_ && ds_->active() ? ds_->findField(b.field) : nullptr;
    const QVariant v = f ? f->value() : QVariant();
    QString text = f ? fieldText(v, f->type()) : QString();
    if (const FieldFormat fmt = formats_.value(b.field.toLower());
        fmt.show && f && (b.kind == Kind::Edit || b.kind == Kind::Combo))
        text = fmt.show(v, currentRow());
    switch (b.kind) {
    case Kind::Edit:
        static_cast<QLineEdit*>(w)->setText(text);
        static_cast<QLineEdit*>(w)->setCursorPosition(0);
        break;
    case Kind::Combo: {
        auto* c = static_cast<QComboBox*>(w);
        if (c->isEditable())
            c->setCurrentText(text);
        else
            c->setCurrentIndex(c->findText(text));
        break;
    }
    case Kind::Lookup: {
        auto* c = static_cast<QComboBox*>(w);
        int found = -1;
        for (int i = 0; i < c->count() && !v.isNull(); ++i)
            if (c->itemData(i).toString().compare(v.toString(), Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        c->setCurrentIndex(found);
        break;
    }
    case Kind::Check:
        static_cast<QCheckBox*>(w)->setChecked(f && f->asBoolean());
        break;
    case Kind::Memo:
        static_cast<QPlainTextEdit*>(w)->setPlainText(f ? f->asString() : QString());
        break;
    }
    updating_ = false;
    b.modified = false;
    applyReadOnly(b);
}

void DataBinder::setFieldFormat(const QString& field, const FieldFormat& format) {
    formats_.insert(field.toLower(), format);
    for (Binding& b : bindings_)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            show(b);
}

RowValue DataBinder::currentRow() const {
    return [this](const QString& name) {
        const data::Field* f = ds_ && ds_->active() ? ds_->findField(name) : nullptr;
        return f ? f->value() : QVariant();
    };
}

void DataBinder::refresh() {
    for (size_t i = 0; i < bindings_.size(); ++i)
        show(bindings_[i]);
}

// A reset while a row is being edited (a new sort order, a redisplay) leaves
// that row pending: what the user typed into its controls stays for its post.
void DataBinder::datasetReset() {
    const bool editing = ds_ && ds_->editing();
    for (Binding& b : bindings_)
        if (!(editing && b.modified))
            show(b);
}

void DataBinder::refreshField(int field) {
    if (!ds_ || writing_)
        return;
    for (Binding& b : bindings_)
        if (!b.modified && ds_->fieldIndex(b.field) == field)
            show(b);
}

void DataBinder::datasetStateChanged() {
    for (Binding& b : bindings_)
        applyReadOnly(b);
}

void DataBinder::datasetRowChanged(int recNo) {
    if (!ds_ || recNo != ds_->recNo())
        return;
    for (Binding& b : bindings_)
        if (!b.modified)
            show(b);
}

void DataBinder::fillLookup(Binding& b) {
    auto* c = qobject_cast<QComboBox*>(b.widget);
    if (!c || !b.list)
        return;
    QSignalBlocker block(c);
    c->clear();
    if (!b.list->active())
        return;
    const int key = b.list->fieldIndex(b.keyField);
    const int shown = b.list->fieldIndex(b.listField.isEmpty() ? b.keyField : b.listField);
    if (key < 0 || shown < 0)
        return;
    for (int r = 1; r <= b.list->recordCount(); ++r)
        c->addItem(b.list->valueAt(r, shown).toString(), b.list->valueAt(r, key));
}

void DataBinder::refreshLookups() {
    for (Binding& b : bindings_)
        if (b.kind == Kind::Lookup) {
            fillLookup(b);
            show(b);
        }
}

bool DataBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (Binding* b = find(watched); b && b->modified)
            write(*b);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zelkor::app
