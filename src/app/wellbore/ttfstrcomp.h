#pragma once

// "String Components": the older component library strcomp, keyed by a short
// code, with a fixed list of item types and up to three pressure-loss
// positions; its rows are protected like the other libraries'.

#include "wellbore/ttflibraries.h"

namespace zelkor::app {

class Ttfstrcomp : public LibraryEditor {
    Q_OBJECT
public:
    explicit Ttfstrcomp(QWidget* parent = nullptr);

    void lookupClick(const QString& field);

protected:
    void rowInserted() override;
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    void panelShown(bool inserting) override;

private:
    void typeRule();
};

} // namespace zelkor::app
