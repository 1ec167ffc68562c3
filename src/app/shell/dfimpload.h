#pragma once

// "Load Import format": lists the saved formats of one table (or every log
// import format for "log") and answers with the chosen code in icode, empty
// when cancelled or when there is none.

#include "common/datasetmodel.h"
#include "data/dataset.h"

#include <QDialog>

class QLabel;

namespace zelkor::app {

class Tdfimpload : public QDialog {
    Q_OBJECT
public:
    explicit Tdfimpload(QWidget* parent = nullptr);
    ~Tdfimpload() override;
    void OKBtnClick();
    DatasetGrid* grid() const { return grid_; }

    QString itable, ititle, icode;

protected:
    void showEvent(QShowEvent* e) override;

private:
    data::Dataset table1_;
    DatasetModel* model_ = nullptr;
    DatasetGrid* grid_ = nullptr;
    QLabel* title_ = nullptr;
};

// Shows the dialog for the formats of table, headed title; the code chosen,
// empty when none.
QString chooseimportformat(QWidget* parent, const QString& table, const QString& title);

} // namespace zelkor::app
