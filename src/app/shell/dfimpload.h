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

// "Save text file format": asks for the code (required) and description a
// format is saved under; icode is empty when cancelled. The boxes keep their
// texts from one use to the next.
class Tdfimpsave : public QDialog {
    Q_OBJECT
public:
    explicit Tdfimpsave(QWidget* parent = nullptr);
    void OKBtnClick();

    QString itable, ititle, icode, idesc;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    QLabel* title_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* desc_ = nullptr;
};

} // namespace zelkor::app
