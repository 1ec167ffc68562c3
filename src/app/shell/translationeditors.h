#pragma once

// The translation-table editors: one table editor each for `trmenu`
// ("tftrmenu"), `trcap` ("tftrcap"), `trtext` ("tftrtext") and `trsource`
// ("tftrsource"). A translator types the alternate-language text beside each
// English one; every post writes the table file, and the translation passes
// read the tables at once. "Show missing translations only" lists the rows
// without a translation; a column title orders the rows by that column.

#include "common/tableeditor.h"

class QCheckBox;

namespace zelkor::app {

class TranslationEditor : public TableEditor {
    Q_OBJECT
public:
    // sortable: the fields a column title click orders by.
    TranslationEditor(TableEditorConfig config, QStringList sortable, QWidget* parent = nullptr);
    QCheckBox* missingonly() const { return chkmissing_; }
    // Orders the rows by a field (one of the sortable ones).
    void orderby(const QString& field);

protected:
    Status storeCopy() override;
    bool handleKey(QKeyEvent* key, bool inPanel) override;
    void setmissingfilter();
    void searchfor(const QString& text);

private:
    QStringList sortable_;
    QCheckBox* chkmissing_;
};

class Ttftrmenu : public TranslationEditor {
    Q_OBJECT
public:
    explicit Ttftrmenu(QWidget* parent = nullptr);
};

class Ttftrcap : public TranslationEditor {
    Q_OBJECT
public:
    explicit Ttftrcap(QWidget* parent = nullptr);

protected:
    void afterFill() override;
};

class Ttftrtext : public TranslationEditor {
    Q_OBJECT
public:
    explicit Ttftrtext(QWidget* parent = nullptr);
    // Rows sharing a non-blank translation, saved as "forms/dup.zkv" in the
    // start-up directory (the copy stays ordered by translation).
    Status duplicates();
};

class Ttftrsource : public TranslationEditor {
    Q_OBJECT
public:
    explicit Ttftrsource(QWidget* parent = nullptr);

protected:
    // F5 in the edit panel goes to the search box too; entering it searches.
    bool handleKey(QKeyEvent* key, bool inPanel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

void registerTranslationForms();

} // namespace zelkor::app
