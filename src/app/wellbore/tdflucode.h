#pragma once

// "Lookup code": picks a material code from matlib or a grade code from grades.
// The caller sets xstring ("MAT" or "GRD"), xcode (the code in its box) and
// xfilter; the chosen code comes back in xcode, empty when cancelled.

#include "data/dataset.h"

#include <QDialog>

namespace zelkor::app {

class DatasetGrid;
class DatasetModel;

class Tdflucode : public QDialog {
    Q_OBJECT
public:
    explicit Tdflucode(QWidget* parent = nullptr);
    ~Tdflucode() override;

    // Fills the list for the kind in xstring and shows the dialog modally; a
    // kind other than "mat" or "grd" shows nothing (Cancel).
    int run();
    data::Dataset& table1() { return table1_; }
    DatasetGrid* grid() const { return grid_; }

    void pick(); // the current row's code into xcode

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    data::Dataset table1_;
    DatasetModel* model_;
    DatasetGrid* grid_;
};

Tdflucode& dflucode(QWidget* parent = nullptr);
// Runs the look-up over the list and filter the context names, current its
// first code; the code chosen, trimmed, empty when none was.
QString lookupcode(QWidget* parent, const QString& current);

} // namespace zelkor::app
