#pragma once

// The language setup dialog ("dflanguage"): names the alternate language in
// English and in itself, switches translation and holds the main window's six
// title lines in that language. It edits a copy of the `language` record; OK
// stores it and saves "language.zkv", Cancel drops it.

#include "data/dataset.h"

#include <QDialog>

namespace zelkor::app {

class DataBinder;

class Tdflanguage : public QDialog {
    Q_OBJECT
public:
    explicit Tdflanguage(QWidget* parent = nullptr);
    data::Dataset& table1() { return table1_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void OKBtnClick();
    data::Dataset table1_;
    DataBinder* binder_;
};

} // namespace zelkor::app
