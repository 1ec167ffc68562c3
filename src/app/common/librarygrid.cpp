#include "common/librarygrid.h"

#include "common/busy.h"
#include "common/messages.h"
#include "data/displaycopy.h"
#include "data/hbqutils.h"
#include "data/sink.h"
#include "data/store.h"
#include "data/tablecatalog.h"
#include "data/tablesets.h"

#include <QKeyEvent>

namespace zelkor::app {

using data::translatetext;

LibraryGrid::LibraryGrid(const QString& table, const QList<DatasetColumn>& columns, QWidget* parent)
    : DatasetGrid(parent), table_(table), copy_(table), model_(new DatasetModel(this)) {
    model_->setColumns(columns);
    model_->setReadOnly(true);
    model_->setDataset(&copy_);
    setDatasetModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit picked(); });
}

LibraryGrid::~LibraryGrid() {
    model_->setDataset(nullptr);
}

Status LibraryGrid::fill() {
    copy_.close();
    if (!data::definetable(copy_, table_))
        return Status::success(); // the data store has said so already
    const LoadingGuard frozen(nullptr, &copy_);
    Status st = data::showtable(data::table(table_), copy_, table_);
    copy_.first();
    return st;
}

Status LibraryGrid::store() {
    Status st = data::storetable(data::table(table_), copy_, table_);
    if (st)
        st = data::savesys(data::table(table_), table_);
    return st;
}

bool LibraryGrid::saveRow(const QString& keyField, const QString& key,
                          const std::function<void(data::Dataset&)>& write) {
    if (!copy_.active())
        return false;
    bool ok = runGuarded([&] {
        if (copy_.locate(keyField, key)) {
            const QString question = translatetext(QStringLiteral("An item with code")) + ' ' + key + ' ' +
                                     translatetext(QStringLiteral("already exists. Overwrite it")) + '?';
            if (ask(question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
                throw Abort();
            copy_.edit();
        } else {
            copy_.append();
        }
        copy_.setValue(keyField, key);
        write(copy_);
        copy_.post();
    });
    if (!ok) {
        runGuarded([&] { copy_.cancel(); });
        return false;
    }
    Status st = store();
    if (!st) {
        showmessage(st.message());
        return false;
    }
    return true;
}

void LibraryGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit picked();
        return;
    }
    DatasetGrid::keyPressEvent(event);
}

} // namespace zelkor::app
