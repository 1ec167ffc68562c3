#pragma once

// The log table registry window (caption "Log table definition") and the log
// table template editor ("Log table templates"): the same master-detail
// window over a table list (logtab, lgttab) on the left and the fields of the
// selected table (logfld, lgtfld) on the right, each a display copy edited in
// its grid. The registry writes every posted or deleted record through to its
// scenario table at once; the template editor writes its tables back when it
// closes (only posted fields go through at once).

#include "common/datasetmodel.h"
#include "common/datasetnavigator.h"
#include "data/dataset.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace zelkor::app {

class LogDefWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Registry, Templates };
    LogDefWindow(Kind kind, QWidget* parent = nullptr);
    ~LogDefWindow() override;

    Kind kind() const { return kind_; }
    data::Dataset& tables() { return tab1_; }
    data::Dataset& fields() { return fld1_; }
    DatasetGrid* tableGrid() const { return grid1_; }
    DatasetGrid* fieldGrid() const { return grid2_; }
    QLineEdit* tableGoTo() const { return gotab_; }
    QLineEdit* fieldGoTo() const { return gofld_; }
    QCheckBox* addAtEnd() const { return cbend_; }
    QLabel* fieldsCaption() const { return labfields_; }
    const QString& selected() const { return selected_; }
    bool busy() const { return busy_; }

    // The window's operations, as its buttons and keys run them.
    void reread();
    void selectTable();
    void insertField();
    void renumber();
    void openLog();
    void copyFromLog();
    void copyFromTemplate();
    void copyExistingTable(); // the template editor's copy from a scenario log table
    void registerFiles();
    void createPlot();
    void orderTables(int column);
    void orderFields(int column);
    void searchTables(const QString& text);
    void searchFields(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void hookTables();
    void hookFields();
    // Reads the registry again; from another child window the first table is
    // selected, else the one the user was on stays.
    void activated(bool fromOtherWindow);
    bool postAll();
    void storeTables();
    void storeFields();
    void copyFields(const QString& source, bool fromTemplate);
    double lastFieldNo() const;
    bool handleKey(QKeyEvent* k, bool left, bool gotoBox);

    data::Dataset& storedTables();
    data::Dataset& storedFields();
    Status saveStored(data::Dataset& ds, const QString& name);

    Kind kind_;
    data::Dataset tab1_;
    data::Dataset fld1_;
    QString selected_;
    double remembered_ = 0;
    bool busy_ = false;
    bool shown_ = false;
    bool away_ = false; // another child window was active since this one
    bool closed_ = false;

    DatasetModel* model1_ = nullptr;
    DatasetModel* model2_ = nullptr;
    DatasetGrid* grid1_ = nullptr;
    DatasetGrid* grid2_ = nullptr;
    DatasetNavigator* nav1_ = nullptr;
    DatasetNavigator* nav2_ = nullptr;
    QLineEdit* gotab_ = nullptr;
    QLineEdit* gofld_ = nullptr;
    QCheckBox* cbend_ = nullptr;
    QLabel* labfields_ = nullptr;
    QPushButton* btnplot_ = nullptr;
};

// "tflogdef"
class Ttflogdef : public LogDefWindow {
    Q_OBJECT
public:
    explicit Ttflogdef(QWidget* parent = nullptr) : LogDefWindow(Kind::Registry, parent) {}
};

// "tflogtemp"
class Ttflogtemp : public LogDefWindow {
    Q_OBJECT
public:
    explicit Ttflogtemp(QWidget* parent = nullptr) : LogDefWindow(Kind::Templates, parent) {}
};

} // namespace zelkor::app
