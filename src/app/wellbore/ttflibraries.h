#pragma once

// The small libraries of the start-up directory, each in the table editor:
// hole sizes, pipe grades, materials and cements. Rows delivered with the
// system are protected (except cements); a code is typed only while its row
// is new (hole sizes, materials).

#include "common/tableeditor.h"

namespace zelkor::app {

// A library editor whose code can be typed only into a new row.
class LibraryEditor : public TableEditor {
    Q_OBJECT
public:
    LibraryEditor(TableEditorConfig config, QString index, bool codeOnlyWhenNew, QWidget* parent);

protected:
    void afterFill() override;
    void rowInserted() override;
    void rowPosted() override;
    void lockCode(bool locked);

    QString index_;
    bool codeOnlyWhenNew_;
};

class Ttfholecomp : public LibraryEditor {
    Q_OBJECT
public:
    explicit Ttfholecomp(QWidget* parent = nullptr);
};

class Ttfmatlib : public LibraryEditor {
    Q_OBJECT
public:
    explicit Ttfmatlib(QWidget* parent = nullptr);
};

class Ttfcemlib : public LibraryEditor {
    Q_OBJECT
public:
    explicit Ttfcemlib(QWidget* parent = nullptr);
};

class Ttfgrades : public LibraryEditor {
    Q_OBJECT
public:
    explicit Ttfgrades(QWidget* parent = nullptr);

protected:
    void afterFill() override;
    void rowInserted() override;
    QStringList checkRow(data::Dataset& row, bool inserting) override;
};

} // namespace zelkor::app
