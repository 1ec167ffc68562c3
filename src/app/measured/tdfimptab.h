#pragma once

// "Import Data to Table": a text file into one importable library table
// (measured::importtab), its fields listed from the table definitions with a
// column (and an end for positional files) each, the units of the file per
// quantity the table uses, and the layouts saved as import formats under the
// table's name.

#include "measured/tabimport.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace zelkor::app {

class Tdfimptab : public QDialog {
    Q_OBJECT
public:
    explicit Tdfimptab(QWidget* parent = nullptr);

    void begin();
    int exec() override;

    void chooseTable(const QString& entry);
    void openFile(const QString& fileName);
    void btndisplayClick();
    void btnimportClick();
    void btnloadClick();
    void btnsaveClick();
    void setPreset(bool metric);

    QString table() const { return table_; }

public slots:
    void reject() override;

private:
    wellbore::ImportLayout layout() const;
    QList<measured::ImportColumn> columns() const;
    void setLayoutCaptions();

    QString table_;
    QList<measured::TabField> fields_;
    QComboBox* cbtable_;
    QTableWidget* grid_;
    QList<QComboBox*> units_; // in tabunitlists() order
    QLineEdit *editfile_, *editfirst_, *editwidth_, *editnull_;
    QRadioButton *rbpos_, *rbtab_, *rbcsv_;
    QButtonGroup* layoutGroup_;
    QListWidget* lbfile_;
    QLabel* labstatus_;
    QPushButton *btnimport_, *btncancel_;
    bool busy_ = false;
    bool cancelled_ = false; // Cancel pressed while the import runs
};

} // namespace zelkor::app
