#pragma once

// The text imports of the measured-data windows: "Import Torque and Drag
// Data" (mdtad), "Import Hydraulics Data" (mdhyd), "Import Surge and Swab
// Data" (mdsas) and "Import Rock Mechanics Data" (rockmech). One dialog
// configured by its table: the file and its layout, a preview of the first
// lines with the expected places of the values, a start and end box per
// field, the units of the file, what happens to the stored rows, and the
// saved import formats. The import itself is measured::importmd / importrkm;
// it writes the table's file, which the window reloads.

#include "common/importdialog.h"
#include "measured/textimport.h"

#include <QList>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelkor::app {

// The open-file dialog of the measured imports; replaceable by tests.
void setmeasuredfilechooser(std::function<QString(QWidget*)> chooser);

class Tdfimportmd : public TextImportDialog {
    Q_OBJECT
public:
    Tdfimportmd(const QString& table, QWidget* parent = nullptr);

    const QString& table() const { return table_; }
    // The show steps: the file choice opens at once.
    void begin();
    int exec() override;
    // The table's dialog of the program, shown modally.
    static int showfor(const QString& table, QWidget* parent = nullptr);

    void openFile(const QString& fileName);
    // False when a box it reads is refused.
    bool btndisplayClick();
    void btnimportClick();
    void btnloadClick();
    void btnsaveClick();

private:
    bool rockmech() const { return table_ == u"rockmech"; }
    void buildForm();
    void setLayoutCaptions() override;
    void showPreview() override { btndisplayClick(); }
    // The positions of the keys, each box read whole; false (with the box's
    // message) when one does not read.
    bool readColumns(QList<measured::ImportColumn>& c);
    QString formatTitle(bool saving) const;
    void focusField(const QString& field);

    QString table_;
    QList<measured::ImportKey> keys_;
    QList<QLineEdit*> starts_, ends_;
    QList<QLabel*> posLabels_, endLabels_;
    QList<QComboBox*> unitLists_; // mdtad, mdhyd, mdsas: in unitlists() order

    QLineEdit *editfile_, *editwidth_, *editfirst_, *editnull_;
    QRadioButton *rbdel_ = nullptr, *rbnew_ = nullptr, *rbmrg_ = nullptr;
    QButtonGroup* modeGroup_ = nullptr;
    QLineEdit* editminrpm_ = nullptr; // mdtad
    QLineEdit* editdfmt_ = nullptr;   // mdhyd, mdsas
    // rockmech
    QButtonGroup* depthUnits_ = nullptr;
    QButtonGroup* gradUnits_ = nullptr;
    QLineEdit* editmin_ = nullptr;

    QPushButton *btnfile_, *btndisplay_;
};

class Tdfimportmdtad : public Tdfimportmd {
    Q_OBJECT
public:
    explicit Tdfimportmdtad(QWidget* parent = nullptr) : Tdfimportmd(QStringLiteral("mdtad"), parent) {}
};
class Tdfimportmdhyd : public Tdfimportmd {
    Q_OBJECT
public:
    explicit Tdfimportmdhyd(QWidget* parent = nullptr) : Tdfimportmd(QStringLiteral("mdhyd"), parent) {}
};
class Tdfimportmdsas : public Tdfimportmd {
    Q_OBJECT
public:
    explicit Tdfimportmdsas(QWidget* parent = nullptr) : Tdfimportmd(QStringLiteral("mdsas"), parent) {}
};
class Tdfimportrkm : public Tdfimportmd {
    Q_OBJECT
public:
    explicit Tdfimportrkm(QWidget* parent = nullptr) : Tdfimportmd(QStringLiteral("rockmech"), parent) {}
};

} // namespace zelkor::app
