#pragma once

// "Import Data to Table": a text file into one importable library table
// (measured::importtab), its fields listed from the table definitions with a
// column (and an end for positional files) each, the units of the file per
// quantity the table uses, and the layouts saved as import formats under the
// table's name.

#include "common/importdialog.h"
#include "measured/tabimport.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zelkor::app {

class Tdfimptab : public TextImportDialog {
    Q_OBJECT
public:
    explicit Tdfimptab(QWidget* parent = nullptr);

    void begin();
    int exec() override;

    void chooseTable(const QString& entry);
    void openFile(const QString& fileName);
    // False when a box it reads is refused.
    bool btndisplayClick();
    void btnimportClick();
    void btnloadClick();
    void btnsaveClick();
    void setPreset(bool metric);

    QString table() const { return table_; }

private:
    // The positions of the fields, each cell read whole; false (with the
    // cell's message) when one does not read.
    bool readColumns(QList<measured::ImportColumn>& c);
    void setLayoutCaptions() override;
    void showPreview() override { btndisplayClick(); }

    QString table_;
    QList<measured::TabField> fields_;
    QComboBox* cbtable_;
    QTableWidget* grid_;
    QList<QComboBox*> units_; // in tabunitlists() order
    QLineEdit *editfile_, *editfirst_, *editwidth_, *editnull_;
};

} // namespace zelkor::app
