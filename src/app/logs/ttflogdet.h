#pragma once

// The log data window (caption "Data for log table " and the name): the
// records of one log table, opened through the log-data pool, in a grid that
// reads the pooled rows where they are. Numbers show in display units and are
// converted back only in the cell being edited; the table's file is written
// when the window closes after an edit, and not at all otherwise.

#include "common/datasetmodel.h"
#include "common/datasetnavigator.h"
#include "data/dataset.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace zelkor::app {

// The grid columns of a log table: one per field, showing display units and
// converting typed text back in the cell being edited.
QList<DatasetColumn> logcolumns(const data::Dataset& ds, const std::vector<int>& unitTypes);

class Ttflogdet : public QWidget {
    Q_OBJECT
public:
    explicit Ttflogdet(QWidget* parent = nullptr);
    ~Ttflogdet() override;

    const QString& tableName() const { return name_; }
    int handle() const { return handle_; }
    // The pooled dataset the grid shows (nullptr before opening).
    data::Dataset* dataset() const;
    DatasetModel* model() const { return model_; }
    DatasetGrid* grid() const { return grid_; }
    QLineEdit* searchBox() const { return edtsearch_; }
    QLineEdit* filterBox() const { return edtfilter_; }
    bool edited() const { return edited_; }
    // Columns whose titles are coloured as the order.
    QList<int> orderColumns() const;

    // The window's operations, as its buttons and keys run them.
    void openTable();
    void refill();
    void applyFilter();
    void cancelFilter();
    void orderBy(const QString& fields);
    void multiColumnSort();
    void search(const QString& text);
    void dateToSearch();
    void exportData();
    void saveFiltered();
    void print();
    void runDialog(const QString& form, bool reopen, bool passHandle, bool passName);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void detach();
    void closeTable(bool save);
    void colourTitles();
    bool handleKey(QKeyEvent* k, bool box);

    QString name_;
    int handle_ = 0;
    std::vector<int> units_;
    bool edited_ = false;
    bool shown_ = false;
    bool closed_ = false;

    DatasetModel* model_ = nullptr;
    DatasetGrid* grid_ = nullptr;
    DatasetNavigator* nav_ = nullptr;
    QLineEdit* edtsearch_ = nullptr;
    QLineEdit* edtfilter_ = nullptr;
    QList<QPushButton*> dialogButtons_;
};

} // namespace zelkor::app
