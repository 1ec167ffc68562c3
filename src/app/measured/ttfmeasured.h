#pragma once

// The measured-data windows of the scenario, one family on the table editor:
// "Actual Torque and Drag data" (mdtad), "Hydraulics Measured Data" (mdhyd),
// "Surge and Swab Measured Data" (mdsas) and "Rock Mechanics" (rockmech).
// Each has an "&Import" button that opens its text import and reloads the
// table from its file afterwards. The torque-and-drag window refuses a row
// without a depth or with a depth already stored, carries the last row's
// settings into a new row one joint deeper (shallower when tripping out), and
// opens the friction-factor calculation; the others order their rows by a
// click on the depth, date or TVD title; rock mechanics copies its table from
// another scenario.

#include "common/tableeditor.h"

namespace zelkor::app {

class Ttfmeasured : public TableEditor {
    Q_OBJECT
public:
    // table: "mdtad", "mdhyd", "mdsas" or "rockmech".
    explicit Ttfmeasured(const QString& table, QWidget* parent = nullptr);

    // The import dialog modally, then the table again from its file.
    void btnimportClick();
    // "&FF Calculation" (mdtad).
    void btnffClick();
    // "&Copy" (rockmech): the table and the scenario's description from another scenario.
    void btncopyClick();
    // A click on a grid column's title.
    void titleClick(int column);

    // The new-row state of mdtad, read at show.
    bool pullingOut() const { return pullingOut_; }
    double jointLength() const { return jointLen_; }

protected:
    // Empty readings stay empty in the copy and in the table file: a reading
    // not taken is no reading of 0.
    Status loadCopy() override;
    Status storeCopy() override;
    void afterFill() override;
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    void rowInserted() override;
    QString firstPanelField() const override;

private:
    void reload(const std::function<void()>& between);
    void rememberRow();

    bool pullingOut_ = false;
    double jointLen_ = 0; // display depth units
    // The values carried into the next new row; empty: the first row is empty.
    QHash<QString, QVariant> carried_;
};

// The configuration of one of the four windows.
TableEditorConfig measuredConfig(const QString& table);

void registerMeasuredForms();

} // namespace zelkor::app
