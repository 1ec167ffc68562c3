#pragma once

// A library beside an editor: a read-only grid over the window's own display
// copy of a library table (hole sizes, string components). The user picks the
// highlighted row with a double-click or Enter; rows saved into the copy are
// written back into the library in stored units and its file is saved in the
// start-up directory.

#include "common/datasetmodel.h"
#include "data/dataset.h"
#include "data/status.h"

#include <functional>

namespace zelkor::app {

class LibraryGrid : public DatasetGrid {
    Q_OBJECT
public:
    LibraryGrid(const QString& table, const QList<DatasetColumn>& columns, QWidget* parent = nullptr);
    ~LibraryGrid() override;

    data::Dataset& copy() { return copy_; }
    const QString& table() const { return table_; }
    // Defines the copy from the library's definition and fills it in display units.
    Status fill();
    // Writes the whole copy back into the library and saves the library's file.
    Status store();
    // Saves a row under a key: a row with that key already there is replaced
    // only when the user agrees to overwrite it ("An item with code ...").
    // `write` sets the row's values (display units). False when declined, when
    // the row was refused or when the library could not be saved (after a message).
    bool saveRow(const QString& keyField, const QString& key, const std::function<void(data::Dataset&)>& write);

signals:
    void picked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString table_;
    data::Dataset copy_;
    DatasetModel* model_;
};

} // namespace zelkor::app
