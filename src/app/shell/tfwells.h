#pragma once

// The well list: every registered well, with the creation of a new well (its
// directory proposed from the directory format, made when the row is stored,
// and its header file written), the editing of a well's fields, the
// registration of an existing well directory and the choice of the well to
// work on. Rows reach `wells` when a row is deleted and when the list closes.

#include "common/tableeditor.h"

class QLabel;
class QRadioButton;

namespace zelkor::app {

class Ttfwells : public TableEditor {
    Q_OBJECT
public:
    explicit Ttfwells(QWidget* parent = nullptr);

    // The directory proposed for the row being inserted, from the texts of the
    // code, name, field, location and operator boxes; "" when none (a refused
    // token value is shown in a message).
    QString getdefdir();
    void btnuseClick();
    void btnsetClick();
    void btnaddClick();
    void btnselectClick();
    bool newwell() const { return newwell_; }

signals:
    // The list closed: the main window reloads `wells` and makes the well
    // named by the context's wellname current.
    void wellListClosed();

protected:
    QStringList checkRow(data::Dataset& row, bool inserting) override;
    void afterFill() override;
    void rowPosted() override;
    void rowDeleted() override;
    void rowInserted() override;
    void panelShown(bool inserting) override;
    QString firstPanelField() const override;
    void closing() override;

private:
    void storeWells();
    void lockKeyFields();
    void showType();
    void setType(const QString& type);
    void refreshDirfmtLabel();
    void sortBy(int column);
    QString boxText(const char* field) const;

    QLabel* labdirfmt_ = nullptr;
    QPushButton* btnuse_ = nullptr;
    QRadioButton* rbplanning_ = nullptr;
    QRadioButton* rbanalysis_ = nullptr;
    bool newwell_ = false;
};

} // namespace zelkor::app
